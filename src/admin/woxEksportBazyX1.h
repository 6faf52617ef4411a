#pragma once
// The two exports of an X1 store from the store list: the client data of every object as one
// XML text (root named by the store's slug, one element per object named by its class, one
// child per filled client field), and every object written into a JSON file.
//
//     PokazTekst(EksportBazyDoXML(*store), "XML", store->GetNazwaWyswietlana(), false);
#include "mail/woxChilkat.h"

#include <QString>

class TBazaX1;

// The store's XML name: its display name as a slug ("Faktury KSEF" → "faktury-ksef").
QString NazwaXMLBazy(const TBazaX1& store);
// The XML text; an error while building it throws.
QString EksportBazyDoXML(TBazaX1& store);
// The file the JSON export proposes: the program's JSON folder and the store's file name.
QString PlikJSONBazy(const TBazaX1& store);
// Writes the store's objects into FileName as a JSON array.
TExportDataSetResult EksportBazyDoJSON(TBazaX1& store, const QString& fileName);
// The information after the JSON export: saved (the file, its size on disk, the number of
// objects) or not saved (the file and the writer's report). A file may pass 4 GiB.
QString KomunikatEksportuJSON(const QString& fileName, const TExportDataSetResult& result);

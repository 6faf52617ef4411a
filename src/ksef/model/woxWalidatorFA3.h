#pragma once
// Checking an FA(3) invoice against the Ministry's schema that travels with the program.
//
// The schema is compiled once per run (libxml2, through the schema folder's catalog, never
// fetching anything) and reused by every validation. A text is parsed with the safe parser
// options; a bound invoice (the writer's own tree) is checked in place, never parsed again. A bad
// document never raises: every outcome comes back in the result record.
#include "ksef/model/ksefSchema.h"

#include <QString>

struct TWynikWalidatorFA3 {
    bool Wczytany = false;      // the text was well-formed XML
    bool Poprawny = false;      // and valid against the FA(3) schema
    qint32 IloscBledow = 0;
    QString Bledy;              // technical details, lines joined by CR LF
    QString BledneElementy;     // names of the elements concerned, joined by ", "
};

class TwoxWalidatorFA3 {
public:
    TwoxWalidatorFA3();
    ~TwoxWalidatorFA3();
    TwoxWalidatorFA3(const TwoxWalidatorFA3&) = delete;
    TwoxWalidatorFA3& operator=(const TwoxWalidatorFA3&) = delete;

    void WczytajIWaliduj(const QString& Text);
    // Raises when the schema could not be prepared; errors of the document go to the result.
    void Waliduj();
    const TWynikWalidatorFA3& Wynik() const { return wynik_; }

    // The location of an error (steps "/*[local-name()="X" and namespace-uri()="…"][n]") as a
    // short path: Faktura/Fa/[1].
    static QString CzytelnaSciezka(const QString& ErrorXPath);

    static TWynikWalidatorFA3 WalidujXML(const QString& Text);
    // The element Faktura and everything below it, as the tree stands; an unbound root gives the
    // empty result.
    static TWynikWalidatorFA3 WalidujFakture(const TXMLFaktura& Root);
    static void PokazWynik(const TWynikWalidatorFA3& Wynik);

private:
    TWynikWalidatorFA3 wynik_;
    void* doc_ = nullptr;   // xmlDocPtr
};

// True when the schema has been compiled; the first call compiles it (and shows, once per
// run, why it could not be).
bool WalidatorGotowy();

// The schema file: the program's own copy unless one was set. Setting one drops the compiled
// schema, so the next validation compiles it again (a test seam and an administrator's override).
void UstawSchematFA3(const QString& FileName);
QString SchematFA3();

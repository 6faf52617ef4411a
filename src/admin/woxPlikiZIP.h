#pragma once
// What the ZIP windows show: the files of a folder to pack, the entries of an archive, their
// lines and summaries, the default archive name and the browser's file masks.
#include "core/woxTypes.h"
#include "mail/woxChilkat.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TPlikDoZIP {
    QString Sciezka;
    qint64 Rozmiar = 0;
    TDateTime Zmieniony = 0;
};
// Every file under Folder (subfolders too) matching Mask ("*.*" or patterns joined by ";"),
// sorted by path, each once.
QList<TPlikDoZIP> PlikiFolderuDoZIP(const QString& Folder, const QString& Mask);
TPlikDoZIP PlikDoZIP(const QString& Path);
// "dd-mm-yyyy hh:mm · size · path"
QString LiniaPlikuDoZIP(const TPlikDoZIP& File);
// folder · N plików · M wybranych · size
QString PodsumowanieDoZIP(const QString& Folder, int Count, int Ticked, qint64 TickedSize);
// Desktop + folder's own name + "-" + yymmdd_hhmm + ".zip"
QString DomyslnaNazwaZIP(const QString& Desktop, const QString& Folder, TDateTime Now);
// One line of an archive's entry: date · size · path with "\" · packed size · saved share.
QString LiniaWpisuZIP(TDateTime Date, qint64 Size, const QString& Name, qint64 Packed);
QString PodsumowanieArchiwumZIP(int Count, const TChilkatZipResult& Result);
// Whether Folder holds any file, subfolders searched too.
bool FolderMaPliki(const QString& Folder);
// A file name against a mask of patterns joined by ";" ("*.*" matches everything).
bool PasujeDoMaskiZIP(const QString& FileName, const QString& Mask);
// The shares saved by compression as a whole percentage ("-" for an empty file).
QString ProcentKompresjiZIP(qint64 Size, qint64 Packed);

// The browser's "Pokaż tylko" lists: name TAB mask lines of documents (0), archives (1) and
// technical files (2), and the pick dialog's title.
QStringList RodzajePlikowZIP(int Group);
QString TytulRodzajowZIP(int Group);

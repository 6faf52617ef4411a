#pragma once
// What the JPK window does outside its controls: the period's JPK_FA and JPK_MAG, the book's
// JPK_PKPIR and the archival JPK_V7 written through the JPK file objects, the identity's JPK
// folder listed, and one of its files packed as a ZIP (AES-protected when a password is given)
// into a new mail.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The subfolders of the identity's JPK folder (paths with a trailing separator), the last one
// listed first.
QStringList FolderyJPK();

struct TPlikJPK {
    QString Sciezka;
    QString Nazwa;
    TDateTime Data = 0;
    qint64 Rozmiar = 0;
};
// The XML and PDF files of one folder; an empty name gives none.
QList<TPlikJPK> PlikiJPK(const QString& Folder);

// JPK_FA(4) of the period's sales invoices, receipts left out. A period without a start or an
// end stops; an empty list asks first (the period's text on the second line). False: declined.
bool GenerujJPK_FAOkresu(TDateTime Od, TDateTime Do, const QString& OpisOkresu);
// JPK_MAG(1) of the period's warehouse documents, asked and stopped as JPK_FA.
bool GenerujJPK_MAGOkresu(TDateTime Od, TDateTime Do, const QString& OpisOkresu);
// JPK_PKPIR(2) of the book's year item when CalyRok, else of the month of Od.
bool GenerujJPK_PKPIROkresu(TDateTime Od, bool CalyRok);
// The full JPK_V7 with its declaration as a working file of the month of Od, version 2 or 3;
// stops unless the period is one month, asks first. False: declined.
bool GenerujJPK_V7Archiwalny(TDateTime Od, bool JedenMiesiac, int Wersja);

// What one file packed for the mail became.
struct TMailJPK {
    QString Archiwum;
    QString Temat;
    QString Tresc;
    bool ZHaslem = false;
};
// Stops unless a file is chosen and it is an XML file ("Musisz wybrać plik XML.", "Ten rodzaj
// pliku nie może być wysłany mailem.").
void SprawdzPlikJPKDoMaila(const QString& Plik);
// Checks the chosen file (an XML file only) and the two passwords (equal; 6 to 60 characters
// when given), packs the file into the archive beside it (the file's path with ".zip") and
// builds the subject and body. Stops with the reason; nothing is packed then.
TMailJPK SpakujJPKDoMaila(const QString& Plik, const QString& Haslo, const QString& Powtorzone,
                          const QString& DodatkowaTresc);
// The packed archive as a new mail without a recipient, of the default account.
TMailJPK WyslijJPKMailem(const QString& Plik, const QString& Haslo, const QString& Powtorzone,
                         const QString& DodatkowaTresc);

#pragma once
// What a sales document sends to a fiscal printer: Posnet frames and Novitus XML packets of a
// receipt, the short query frames and packets of the printer link, and the shared text forms
// (number text, rate letters, the Mazovia code page). One builder serves both protocols so the
// checks, the line values and the receipt total cannot drift apart between them.
#include "core/woxTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One receipt line as the document gives it.
struct TPozycjaParagonu {
    QString Nazwa;
    QString jm;
    Currency Ilosc;
    Currency CenaPoRabacie;   // gross unit price after the line discount
    Currency StawkaVAT;       // percent, or a negative code (exempt and the like)
};

// The document's part of a receipt.
struct TDaneParagonu {
    QString Numer;
    QString FormaPlatnosci;
    QString NIP;                     // the recipient's NIP as stored
    bool ParagonFiskalny = false;    // a fiscal receipt document: only it carries the buyer's NIP
    bool WgCenBrutto = true;
    bool VATdlaKazdejPozycji = true;
    Currency Brutto;
    QList<TPozycjaParagonu> Pozycje;
};

// The settings and program texts a receipt needs.
struct TUstawieniaParagonu {
    int DlugoscNazwy = 40;          // characters of a goods name; 0 or less keeps the whole name
    bool Mazovia = false;           // Posnet texts in the Mazovia code page
    QString DodatkowyTekst;         // extra footer line of a Posnet receipt
    QString NazwaProgramu;
    QString OpisProgramu;           // one line: name, version, web address
    // The printer's rates A to G as rate texts, shown when a line's rate has no letter: those the
    // printer last reported, else these defaults.
    QStringList StawkiDrukarki = {QStringLiteral("23%"), QStringLiteral("8%"), QStringLiteral("5%"),
                                  QStringLiteral("0%"), QStringLiteral("ZW."), QStringLiteral("0%"),
                                  QStringLiteral("0%")};
};

// ---- Shared text forms ----
// Integer part, a point and, only when there is a fraction, its hundredths rounded half up:
// 12 gives "12.", 12.5 gives "12.50", 2.999 gives "3.00".
QString LiczbaPosnet(Currency Value);
inline QString TekstKwotyFiskalnej(Currency Value) { return LiczbaPosnet(Value); }
// XOR of 255 and every byte after the leading ESC "P", as two upper-case hexadecimal digits.
QString SumaKontrolnaPosnet(const QByteArray& FrameWithoutChecksum);
inline QString PosnetCRC(const QByteArray& FrameWithoutChecksum) { return SumaKontrolnaPosnet(FrameWithoutChecksum); }
// A line's value: quantity times price, rounded once, half up, to grosze.
Currency WartoscPozycjiFiskalnej(const TPozycjaParagonu& Pozycja);
// Text in the Mazovia code page (Polish letters moved from their Windows-1250 places) and back.
QByteArray TekstMazovia(const QString& Text);
QString ZMazovia(const QByteArray& Bytes);
// What a printer sent or was sent, as text: Mazovia when the frames go in it, else Windows-1250.
QString TekstZDrukarki(const QByteArray& Bytes, bool Mazovia);
// Control characters removed: a CR or ESC inside a field would end it or open a frame.
QString BezZnakowSterujacych(const QString& Text);
// Markup characters and quotes written as XML entities, control characters dropped.
QString XmlAtrybut(const QString& Text);

// ---- Posnet ----
extern const char PosnetESC;
// ESC "P" Body [check sum] ESC "\"; Body already in printer bytes.
QByteArray RamkaPosnet(const QByteArray& Body, bool ZSumaKontrolna);
QByteArray RamkaStatusuPosnet();                 // ESC "P#v" ESC "\"
QByteArray RamkaInformacjiFiskalnejPosnet();     // ESC "P23#s" ESC "\"
QByteArray RamkaLogowaniaKasjeraPosnet(const QString& NazwaProgramu);
// The frames of a receipt, in sending order; throws Exception with the user's message when
// the document cannot go to the printer.
QList<QByteArray> RamkiPosnet(const TDaneParagonu& Dane, const TUstawieniaParagonu& Ustawienia);

// ---- Novitus ----
QString PakietLogowaniaKasjeraNovitus(const QString& NazwaProgramu);
QString PakietInfoOgolneNovitus();
QString PakietZasilaniaNovitus();
QString PakietStawekNovitus();
QString PakietInformacjiKasowejNovitus();
// The items of a receipt, each sent as a text of its own; throws Exception like RamkiPosnet.
QStringList PakietyNovitus(const TDaneParagonu& Dane, const TUstawieniaParagonu& Ustawienia);

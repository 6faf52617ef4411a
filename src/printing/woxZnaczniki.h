#pragma once
// The print markup: the preparation that turns shorthand, font-name and indentation tags into
// the inline tags of the mini-HTML renderer, the font tags of the print fonts, and the
// attributes of line-level tags ("<table header=true ...>").
#include <QString>

// A print font as the settings keep it.
struct TCzcionkaWydruku {
    QString Nazwa = QStringLiteral("Arial");
    int Rozmiar = 10;
    bool Pogrubiona = false;
    bool Kursywa = false;
    bool Podkreslona = false;
    qint32 Kolor = 0;
};

enum class RodzajCzcionki {
    Naglowek, Tekst, Opis, Okienko,
    FakturaNaglowek, FakturaTekst, FakturaOpis,
    TabelaTekst, TabelaNaglowek,
};

// The font of a kind read from the settings (defaults when there are none).
TCzcionkaWydruku CzcionkaWydruku(RodzajCzcionki Rodzaj);
// `<font face="..." size="..">` followed by the italic, bold and underline switches.
QString ZnacznikCzcionki(const TCzcionkaWydruku& Font);

// What the preparation needs of the job it prepares for.
struct TKontekstZnacznikow {
    bool Faktura = false;              // a trade-document job: the invoice fonts
    int SzerokoscZadruku = 0;          // printable width in device pixels ("<IND x="50%">")
    int RozdzielczoscX = 96;           // device pixels per inch
    int PikseleEkranu = 96;            // the screen's pixels per inch
};

// Replaces every occurrence ignoring case; when New holds Old only the first one is replaced
// (so "<newpage>" put on a line of its own is not found again forever).
void ZamienWszystko(QString& Text, const QString& Old, const QString& New);

void PrzygotujTekstWydruku(QString& Text, bool JoinLines, bool PipeToBreak, bool StripPictures, bool KeepBreaks,
                           const TKontekstZnacznikow& Kontekst = {});

// The value of an attribute of a line-level tag: quoted, or up to a blank, "," or ">".
QString AtrybutZnacznika(const QString& Line, const QString& Name);
// Yes/no attribute: set when its value is neither empty nor "false".
bool AtrybutTak(const QString& Line, const QString& Name);

// Table flags (one byte) of the table layout.
constexpr int wtNaglowek = 1, wtStopka = 2, wtSeparatorGora = 4, wtSeparatorDol = 8, wtPionowe = 16,
              wtBokiRamki = 32, wtPoziome = 64, wtGoraDolRamki = 128;

struct TAtrybutyTabeli {
    int Flagi = 0;
    int KolumnaAuto = -1;
    int Wyrownanie = 0;   // 0 left, 1 right, 2 centre
    int OdstepKolumn = 5;
    bool JednaLinia = false;
};
TAtrybutyTabeli AtrybutyTabeli(const QString& Line);

// Plain text of a markup text: tags removed, entities decoded.
QString TekstBezZnacznikow(const QString& Text);

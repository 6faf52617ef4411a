#pragma once
// Print styles: named sets of fonts, margins and pictures, one object XML file (UTF-8) per
// style in the style folder, read once at start into one program-wide list. The settings copy
// the chosen style's fonts and margins into the print options; the engine prints from those.
#include "core/woxBaseObject.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class TStyl : public TWoxBaseObject {
    WOX_CLASS(TStyl, TWoxBaseObject)
public:
    explicit TStyl(int mode = 2, TwoxSimpleObject* owner = nullptr);

    // A style read from its file; a file without a style name stops with the error.
    static std::unique_ptr<TStyl> CreateZPliku(const QString& FileName);
    // A factory style made in memory and registered (not written); Tolerant: an existing
    // name makes nothing (nullptr). Margins: left, top, right, bottom in millimetres.
    static TStyl* CreateFabryczny(const QString& Name, const QString& NIP, const QString& FontName, int TitleSize,
                                  int TextSize, int DescriptionSize, const QString& Colour, const QRect& Margins,
                                  bool TitleBold, bool DescriptionItalic, bool Tolerant);
    // A fonts-only factory style of one family: margins 20, 30, 20, 20, bold title, no colour;
    // an existing name makes nothing (nullptr).
    static TStyl* CreateDlaCzcionki(const QString& Name, const QString& FontName, int TitleSize, int TextSize,
                                    int DescriptionSize);
    // A user's style made from this one: a new GUID file beside this one's, written and registered.
    TStyl* NowyNaPodstawie(const QString& Name, const QString& NIP) const;

    void Zarejestruj();
    // Writes the style file at Plik (nothing without one).
    void Commit();
    // Deletes the file and takes the style out of the lists (the caller asked the user).
    void Usun();

    // Published values.
    QString Nazwa() const { return nazwa_; }
    void SetNazwa(const QString& v) { nazwa_ = v; zmiana(); }
    QString NIP_Firmy() const { return nip_; }
    void SetNIP_Firmy(const QString& v) { nip_ = v; }
    bool OK() const;
    bool Fabryczny() const { return fabryczny_; }
    void SetFabryczny(bool v) { fabryczny_ = v; }
    QString Marginesy_pion() const { return tekstMarginesow(pion_); }
    void SetMarginesy_pion(const QString& v) { pion_ = marginesyZTekstu(v); zmiana(); }
    QString Marginesy_poziom() const { return tekstMarginesow(poziom_); }
    void SetMarginesy_poziom(const QString& v) { poziom_ = marginesyZTekstu(v); zmiana(); }
    QString Rozmiar_netto() const;
    QString Rozmiar_poziom_netto() const;
    QString Tlo_plik() const { return tlo_; }
    void SetTlo_plik(const QString& v) { tlo_ = v; zmiana(); }
    bool Tlo_tylkoNaPierwszejStronie() const { return tloPierwsza_; }
    void SetTlo_tylkoNaPierwszejStronie(bool v) { tloPierwsza_ = v; zmiana(); }
    QString Logo_plik() const { return logo_; }
    void SetLogo_plik(const QString& v) { logo_ = v; }
    bool logo_tylkoNaPierwszejStronie() const { return logoPierwsza_; }
    void Setlogo_tylkoNaPierwszejStronie(bool v) { logoPierwsza_ = v; zmiana(); }
    bool logo_Rozciagniete() const { return logoRozciagniete_; }
    void Setlogo_Rozciagniete(bool v) { logoRozciagniete_ = v; zmiana(); }
    int logo_Skalowanie_Procent() const { return logoSkala_; }
    void Setlogo_Skalowanie_Procent(int v) { logoSkala_ = v; zmiana(); }
    bool logo_Centrowanie() const { return logoCentrowanie_; }
    void Setlogo_Centrowanie(bool v) { logoCentrowanie_ = v; zmiana(); }
    QString Czcionka_Tytul_Nazwa() const { return tytul_; }
    void SetCzcionka_Tytul_Nazwa(const QString& v) { tytul_ = v; }
    int Czcionka_Tytul_Rozmiar() const { return tytulRozmiar_; }
    void SetCzcionka_Tytul_Rozmiar(int v);
    bool Czcionka_Tytul_Pogrubiona() const { return tytulPogrubiona_; }
    void SetCzcionka_Tytul_Pogrubiona(bool v) { tytulPogrubiona_ = v; zmiana(); }
    QString Czcionka_Tytul_Kolor() const;
    // "#" and six hexadecimal digits; anything else stops with the error.
    void SetCzcionka_Tytul_Kolor(const QString& v);
    QString Czcionka_Tekst_Nazwa() const { return tekst_; }
    void SetCzcionka_Tekst_Nazwa(const QString& v) { tekst_ = v; }
    int Czcionka_Tekst_Rozmiar() const { return tekstRozmiar_; }
    void SetCzcionka_Tekst_Rozmiar(int v);
    QString Czcionka_Opis_Nazwa() const { return opis_; }
    void SetCzcionka_Opis_Nazwa(const QString& v) { opis_ = v; }
    int Czcionka_Opis_Rozmiar() const { return opisRozmiar_; }
    void SetCzcionka_Opis_Rozmiar(int v);
    bool Czcionka_Opis_Kursywa() const { return opisKursywa_; }
    void SetCzcionka_Opis_Kursywa(bool v) { opisKursywa_ = v; zmiana(); }
    QString opisCzcionki_Tytul() const;
    // The title colour by its name (a RAL entry, a named colour, else "#RRGGBB").
    QString opisKoloruCzcionki_Tytul() const;
    // The title colour as 0xRRGGBB.
    int KolorTytulu() const { return kolor_; }
    QString opisCzcionki_Tekst() const;
    QString opisCzcionki_Opis() const;
    Currency Linie_poziome_mm() const { return liniePoziome_; }
    void SetLinie_poziome_mm(Currency v) { liniePoziome_ = v; zmiana(); }
    Currency Linie_pionowe_mm() const { return liniePionowe_; }
    void SetLinie_pionowe_mm(Currency v) { liniePionowe_ = v; zmiana(); }
    bool DziurkiDziurkacza() const { return dziurki_; }
    void SetDziurkiDziurkacza(bool v) { dziurki_ = v; zmiana(); }
    bool LinieZginania() const { return zginanie_; }
    void SetLinieZginania(bool v) { zginanie_ = v; zmiana(); }
    bool TylkoCzcionki() const { return tylkoCzcionki_; }
    void SetTylkoCzcionki(bool v) { tylkoCzcionki_ = v; }

    // Margins in whole millimetres (left, top, right, bottom as x, y, width, height slots).
    QRect MarginesyPion() const { return pion_; }
    QRect MarginesyPoziom() const { return poziom_; }
    void UstawMarginesyPion(const QRect& m) { pion_ = m; zmiana(); }
    void UstawMarginesyPoziom(const QRect& m) { poziom_ = m; zmiana(); }
    QSize RozmiarNetto() const;
    QSize RozmiarNettoPoziom() const;
    // The portrait printable rectangle in millimetres (left, top) to (210 − right, 297 − bottom).
    QRect ObszarDruku() const;
    QString PlikRozkladu() const;
    QImage ObrazRozkladu();
    QString PlikMiniatury() const { return Plik + QStringLiteral("-miniatura.gif"); }
    // The thumbnail the style window renders: the style file's name and "-miniatura.png" in the
    // user's own style folder, since the program folder may be read-only.
    QString PlikMiniaturyPng() const;

    // The document classes the style is meant for, one a line; held in memory, never in the file.
    QString DostepneKlasyDokumentu() const { return klasyDokumentu_.join(QStringLiteral("\r\n")); }
    void SetDostepneKlasyDokumentu(const QString& v);
    QStringList KlasyDokumentu() const { return klasyDokumentu_; }
    // Who made the style set; fixed, never in the file.
    QString Autorstwo() const;

    QString Plik;
    bool Zmieniony = false;
    // Called after each change while the style window is open.
    std::function<void()> OnZmiana;

    // Margins text: four whole numbers joined by ";"; missing or bad fields count as 0.
    static QRect marginesyZTekstu(const QString& Text);
    static QString tekstMarginesow(const QRect& M);

private:
    void zmiana();

    QString nazwa_, nip_, tlo_, logo_;
    bool fabryczny_ = false, tloPierwsza_ = false, logoPierwsza_ = false, logoRozciagniete_ = false,
         logoCentrowanie_ = false;
    int logoSkala_ = 0;
    QString tytul_ = QStringLiteral("Segoe UI"), tekst_ = QStringLiteral("Segoe UI"), opis_ = QStringLiteral("Segoe UI");
    int tytulRozmiar_ = 12, tekstRozmiar_ = 9, opisRozmiar_ = 8;
    bool tytulPogrubiona_ = true, opisKursywa_ = false;
    int kolor_ = 0;   // 0xRRGGBB
    Currency liniePoziome_, liniePionowe_;
    bool dziurki_ = false, zginanie_ = false, tylkoCzcionki_ = false;
    // All four margins 0 (a default QRect would hold -1 on its right and bottom).
    QRect pion_{QPoint(0, 0), QPoint(0, 0)}, poziom_{QPoint(0, 0), QPoint(0, 0)};
    QImage rozklad_;
    bool rozkladBlad_ = false;
    QStringList klasyDokumentu_;
};

// The loaded styles in load order (the list owns them).
QList<TStyl*>& ListaStylow();
// The style of a name (equal, then ignoring case; the last match wins); nullptr when none, or
// with RaiseIfMissing the error.
TStyl* ZnajdzStyl(const QString& Name, bool RaiseIfMissing);
// Reads every "*.styl" of the folder (the program's "style" folder when empty) into the list.
// A file that cannot be read is skipped, kept on disk and reported; the reports are returned.
QStringList WczytajStyle(const QString& Folder = QString());
void ZwolnijStyle();
// The six standard factory styles; a font family that is not installed stops the series.
void UtworzStyleStandardowe();

// Margins of the margins dialog: each of the four 2 to 100 mm, else the error (with its
// trailing blank) and the silent cancel of the caller's OK.
void SprawdzMarginesy(int Lewy, int Gorny, int Prawy, int Dolny);
// Reads the style folder once per run (later calls do nothing until ZwolnijStyle), then adds a
// fonts-only style "- czcionka <family>" for each of the families that is installed.
void WczytajStyleRaz(const QStringList& RodzinyCzcionek);
// The fonts-only styles (title 16, text 11, description 9) of the installed families among
// these; a name already listed is left as it is.
void DodajStyleCzcionek(const QStringList& Rodziny);

// The cells of a style's row in the style list ("firma" … "opis koloru"; "lp" left out); a
// fonts-only style leaves margins, size, logo, background and layout empty.
QStringList WierszListyStylow(TStyl& Styl);
// The style list's column headers and widths in pixels.
QStringList NaglowkiListyStylow();
QList<int> SzerokosciListyStylow();

#pragma once
// The settings object: options by number (1-236) kept as rows of table "opcje" of the open
// identity's database, created on first read from where older versions kept the value or
// from the option's default, cached until the next write; the published properties that bind
// options by name, and the settings put together from several options.
#include "core/Ustawienia.h"
#include "core/woxBaseObject.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Makes type mismatches, unknown numbers and missing descriptions visible as errors.
extern bool TrybDiagnostyczny;

// Kind of an option path.
enum class TTypOpcji { TakNie, Liczba, Tekst, Ukryty };
TTypOpcji TypSciezkiOpcji(const QString& Sciezka);
bool OpcjaLokalna(const QString& Sciezka);   // ends with "[]": kept per installation

struct TCzcionkaDruku;
class TBazaX1;

// Filled by the printing area: the name of the loaded print style of a name (ignoring case),
// empty when there is none.
extern std::function<QString(const QString& Nazwa)> NazwaStyluWydrukuHook;
// Filled by the window library: the one-line description of a font and its colour.
extern std::function<QString(const QFont& Font, qint32 Kolor)> OpisCzcionkiHook;

class TUstawienia : public TWoxBaseObject, public TUstawieniaBase {
    WOX_CLASS(TUstawienia, TWoxBaseObject)
public:
    TUstawienia();

    bool GetBool(int Option) override;
    int GetInt(int Option) override;
    QString GetStr(int Option) override;
    void SetBool(int Option, bool Value) override;
    void SetInt(int Option, int Value);
    void SetStr(int Option, const QString& Value) override;
    QString GetStrByPath(const QString& Path);
    void SetStrByPath(const QString& Path, const QString& Value);
    bool LocateOption(int Option);
    bool LocateOrCreateRow(const QString& Path);

    // The data module is there and its table is open.
    bool BazaOtwarta() const;
    void WyczyscCache();

    // ---- composite settings ----
    bool FakturyDataWedlugWindows() const;
    void SetFakturyDataWedlugWindows(bool v);
    bool FakturyDlugiFormatDaty() const;
    void SetFakturyDlugiFormatDaty(bool v);
    QString FakturyAktualnyFormatDaty() const;
    QString Faktury_OpisMarginesow() const;
    QString Faktury_OpisCzcionkiNaglowka() const;
    QString Faktury_OpisCzcionkiOpisow() const;
    QString Faktury_OpisCzcionkiTekstu() const;
    QString Faktury_OpisStylu() const;
    bool JestFiskalizacja() const;
    bool Fiskalizacja_Brak() const;
    void SetFiskalizacja_Brak(bool v);
    QString Fiskalizacja_Jak() const;
    QString Fiskalizacja_OstatniaDrukarka() const;
    void SetFiskalizacja_OstatniaDrukarka(const QString& v);
    bool PobierajWersjeBeta() const;
    void SetPobierajWersjeBeta(bool v);
    bool WysylajRaportUzycia() const;
    void SetWysylajRaportUzycia(bool v);
    QString RaportUzyciaZawartosc() const;   // what the usage report holds
    bool NumerowanieWeryfikacja() const { return true; }
    // Facts of this computer and identity, shown read-only by the settings grids.
    QString UstawieniaSkalowania() const;   // scale factor of every screen, joined by ", "
    QString UstawieniaDPI() const;          // DPI of every screen, joined by "; "
    QString AktualnyFolderPDF() const;      // this month's PDF folder of the identity
    bool DostepnyJezykPolski() const;
    QString DostepneGlosy() const;          // the speech voices as the reader lists them, joined with "; "

    // The eleven print fonts, kept in step with their options; owned by the settings object.
    TCzcionkaDruku* GetCzcionkaPrzelewow() { return czcionka(0); }
    TCzcionkaDruku* GetCzcionkaEtykiet() { return czcionka(1); }
    TCzcionkaDruku* GetCzcionkaOpisuFaktury() { return czcionka(2); }
    TCzcionkaDruku* GetCzcionkaTekstuFaktury() { return czcionka(3); }
    TCzcionkaDruku* GetCzcionkaNaglowkaFaktury() { return czcionka(4); }
    TCzcionkaDruku* GetCzcionkaOkienkaAdresowego() { return czcionka(5); }
    TCzcionkaDruku* GetCzcionkaOpisu() { return czcionka(6); }
    TCzcionkaDruku* GetCzcionkaTekstuTabeli() { return czcionka(7); }
    TCzcionkaDruku* GetCzcionkaNaglowkaTabeli() { return czcionka(8); }
    TCzcionkaDruku* GetCzcionkaTekstu() { return czcionka(9); }
    TCzcionkaDruku* GetCzcionkaNaglowka() { return czcionka(10); }
    void SetCzcionkaPrzelewow(const TCzcionkaDruku* f) { ustawCzcionke(0, f); }
    void SetCzcionkaEtykiet(const TCzcionkaDruku* f) { ustawCzcionke(1, f); }
    void SetCzcionkaOpisuFaktury(const TCzcionkaDruku* f) { ustawCzcionke(2, f); }
    void SetCzcionkaTekstuFaktury(const TCzcionkaDruku* f) { ustawCzcionke(3, f); }
    void SetCzcionkaNaglowkaFaktury(const TCzcionkaDruku* f) { ustawCzcionke(4, f); }
    void SetCzcionkaOkienkaAdresowego(const TCzcionkaDruku* f) { ustawCzcionke(5, f); }
    void SetCzcionkaOpisu(const TCzcionkaDruku* f) { ustawCzcionke(6, f); }
    void SetCzcionkaTekstuTabeli(const TCzcionkaDruku* f) { ustawCzcionke(7, f); }
    void SetCzcionkaNaglowkaTabeli(const TCzcionkaDruku* f) { ustawCzcionke(8, f); }
    void SetCzcionkaTekstu(const TCzcionkaDruku* f) { ustawCzcionke(9, f); }
    void SetCzcionkaNaglowka(const TCzcionkaDruku* f) { ustawCzcionke(10, f); }

    // Warehouses 0-27: 0 the main store, 1-27 its sub-stores.
    bool MagazynWylaczony(int n);
    void UstawMagazynWylaczony(int n, bool on);
    QStringList NazwyMagazynow();
    void UstawNazweMagazynu(int i, const QString& nazwa);
    QString NazwaMagazynuZUstawien(int i);
    // The goods store of warehouse i: 0 the main goods store, 1-27 its extra store i-1.
    TBazaX1* BazaMagazynu(int i);
    // Not switched off, with a store that holds records.
    bool MagazynUzywany(int i);
    // The configured name, else the store's display name, else the number.
    QString NazwaMagazynuNr(int i);
    // The configured name of the warehouse whose store this is; empty for none.
    QString NazwaMagazynuBazy(const TBazaX1* Baza);

private:
    TUstawienia& m() const { return const_cast<TUstawienia&>(*this); }
    bool znajdzWiersz(const QString& path, bool utworz, struct TWartoscOpcji* wiersz);
    void bladTypu(int option, const QString& oczekiwany);
    QVariant wartoscWiersza(const QString& path);

    TCzcionkaDruku* czcionka(int i);
    void ustawCzcionke(int i, const TCzcionkaDruku* f);

    std::unique_ptr<TCzcionkaDruku> czcionki_[11];
    QHash<QString, QString> wartosci_;
    QSet<QString> wazne_;
};

// A print font with the colour the options keep beside it.
struct TCzcionkaDruku {
    QFont Font;
    qint32 Kolor = 0;
};

// The first warehouse index (0-27) whose store is this one; -1 for none.
int IndeksMagazynu(const TBazaX1* Baza);

// Registers the settings object, its numbering series and its status text with the core.
void ZarejestrujUstawienia();

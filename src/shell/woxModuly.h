#pragma once
// The module catalogue: every module of the program by number (window class, menu group,
// display name, description, secondary windows), the packages that group modules with the
// X1 stores of their records, and the lookups by number.
//
// A window class is named by its class name ("TeFaktury"); the windows themselves live in the
// areas' ui/ folders and are opened through hooks.
#include "core/woxBaseObject.h"
#include "core/woxTypes.h"

#include <QList>
#include <QObject>
#include <functional>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

constexpr int MaxNumerModulu = 125;

// Named catalogue object.
class TProste : public TWoxBaseObject {
    WOX_CLASS(TProste, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;
    virtual QString Nazwa() const { return QString(); }
    virtual QString Opis() const { return QString(); }
    // The web identifier (a slug of the name) and the description's first sentence.
    QString IdWWW() const;
    QString Short() const;
};

class TModul;

class TOkienko : public TProste {
    WOX_CLASS(TOkienko, TProste)
public:
    TOkienko(const QString& klasa = QString(), TModul* modul = nullptr);
    QString KlasaFormy() const { return klasa_; }
    TModul* Modul() const { return modul_; }
    // The owning module's values, empty without one.
    QString KlasaModulu() const;
    QString IdWWWModulu() const;
    QString NazwaModulu() const;
    QString IdWWWPakietu() const;
    QString NazwaPakietu() const;
    QString RodzajPakietu() const;
    QString Rodzaj() const;

private:
    QString klasa_;
    TModul* modul_;
};

class TOkienko2 : public TOkienko {
    WOX_CLASS(TOkienko2, TOkienko)
public:
    using TOkienko::TOkienko;
    QString Nazwa() const override;
    QString Opis() const override;
};

// One X1 store of a package: its file name and store number.
struct TBazaPakietu {
    QString Plik;
    int Numer = 0;
    bool operator==(const TBazaPakietu&) const = default;
};

class TPakiet2;

// What a module's registry key tells of its last use.
struct TPodsumowanieZRejestru {
    QString Linia;
    QString Info;
    TDateTime OstatnieUzycie = 0;
    int IloscUzyc = 0;
    QString Odnosnik;
};

class TModul : public TProste {
    WOX_CLASS(TModul, TProste)
public:
    explicit TModul(quint8 numer = 0);
    quint8 Numer() const { return numer_; }
    const std::vector<std::unique_ptr<TOkienko>>& Okna() const { return okna_; }
    // Lists show a module under its menu group, numbered by its name.
    TIndeks* BuildIndeks() override;

    virtual QString KlasaOkna() const { return QString(); }
    virtual QString Menu() const { return QString(); }
    virtual QString KluczRejestru() const { return QString(); }
    virtual QString KluczStartu() const { return QString(); }
    virtual bool JestStronaStartowa() const { return false; }
    virtual TPakiet2* PakietModulu() const { return nullptr; }
    virtual void ZbudujOkienka() { okna_.clear(); }

    // The package's values (web identifier, name, kind), empty without a package, and the
    // programs of the suite whose packages hold the module: by web identifier, by name, as a
    // set of program numbers (bit n for program n).
    QString Pakiet() const;
    QString NazwaPakietu() const;
    QString RodzajPakietu() const;
    QStringList Programy() const;
    QStringList NazwyProgramow() const;
    quint32 ZbiorProgramow() const;
    bool NalezyDoProgramu(quint8 Program) const;
    // The class names of the module's windows, the list built when it is not yet.
    QStringList KlasyOkienek();
    // The two lists as published: lines joined with CRLF.
    QString ProgramyTekst() const { return Programy().join(QStringLiteral("\r\n")); }
    QString KlasyOkienekTekst() const { return const_cast<TModul*>(this)->KlasyOkienek().join(QStringLiteral("\r\n")); }

    // The user's flags of the module: the two module lists, the start key and "Ukryty".
    bool JestUlubiony() const;
    bool JestAutomatyczny() const;
    void UstawUlubiony(bool On);
    void UstawAutomatyczny(bool On);
    bool JestNaStarcie() const;
    void UstawNaStarcie(bool On);
    bool JestUkryty() const;
    void UstawUkryty(bool On);
    // The glyph of the module's tab when it is made.
    int IkonaZakladki() const;
    void Podsumowanie(TPodsumowanieZRejestru& Wynik) const;
    QString OpisStanu() const;
    QString OpisModulu() const;
    QString Rodzaj() const;
    virtual QStringList OpisyOkienek() const { return QStringList(); }

protected:
    quint8 numer_;
    std::vector<std::unique_ptr<TOkienko>> okna_;
};

class TModul2 : public TModul {
    WOX_CLASS(TModul2, TModul)
public:
    explicit TModul2(quint8 numer = 0);

    QString Nazwa() const override;
    QString Opis() const override;
    QString KlasaOkna() const override;
    QString Menu() const override;

    // Registry keys of the module's information and of the start flags (raise the silent
    // cancel "Brakuje klasy modułu" for a module without a window class).
    QString KluczInformacji() const;
    QString KluczStartu() const override;
    QString KluczRejestru() const override { return KluczInformacji(); }
    bool JestStartowy() const;
    bool JestStronaStartowa() const override { return JestStartowy(); }
    // The module was open at the last close and reopening the last tabs is on.
    bool OtwartyOstatnio() const;
    // The module's tile on the start page.
    QString KafelekHTML() const;

    // The stores of the module's package, once for each module of the package with this
    // module's window class, and their names joined with ", ".
    QList<TBazaPakietu> BazyModulu() const;
    QString NazwyBazModulu() const;
    TPakiet2* PakietModulu() const override;
    // Opens the module's window as a tab of the main window (or activates its open tab) and
    // counts the start; nullptr when nothing was opened.
    QObject* Uruchom();
    QObject* ZakladkaModulu() const;
    QObject* OknoModulu() const;
    // Counts one start: the run value "modul." + name and "-Data"/"-Ilość" of the information key.
    void ZliczUruchomienie();
    // "name: description" of each window.
    QStringList OpisyOkienek() const override;
    void ZbudujOkienka() override;
};

// A package: a number, its module objects (owned) and its stores; its web identifier, name and
// kind come from the catalogue by its number.
class TPakiet2 {
public:
    explicit TPakiet2(quint8 numer) : numer_(numer) {}
    quint8 Numer() const { return numer_; }
    QString IdWWW() const;
    QString Nazwa() const;
    QString Rodzaj() const;
    const std::vector<std::unique_ptr<TModul2>>& Moduly() const { return moduly_; }
    const QList<TBazaPakietu>& Bazy() const { return bazy_; }
    void DodajModul(std::unique_ptr<TModul2> modul) { moduly_.push_back(std::move(modul)); }
    void DodajBaze(const TBazaPakietu& baza) { bazy_.append(baza); }

private:
    quint8 numer_;
    std::vector<std::unique_ptr<TModul2>> moduly_;
    QList<TBazaPakietu> bazy_;
};

// The program-wide package list, in order of creation.
class TwoxPakietList {
public:
    const std::vector<std::unique_ptr<TPakiet2>>& Pakiety() const { return pakiety_; }
    TPakiet2* WgNumeru(quint8 numer) const;
    TPakiet2* Dodaj(quint8 numer);
    void Wyczysc() { pakiety_.clear(); }

private:
    std::vector<std::unique_ptr<TPakiet2>> pakiety_;
};

TwoxPakietList& Pakiety();
// Builds the package list once per run.
void ZbudujPakiety();
TPakiet2* DodajPakiet(quint8 Numer, const QList<int>& Moduly, const QList<TBazaPakietu>& Bazy);

// The first module of that number in the packages; nullptr when no package holds it.
TModul2* ModulWgNumeru(int Numer);
bool JestModul(int Numer);
// The window class of the module started last in a tab (empty after all tabs were closed).
QString OstatnioUruchomionyModul();
void ZapomnijOstatnioUruchomionyModul();

// Catalogue texts by window class.
QString KlasaOknaModulu(int Numer);
QString MenuModulu(int Numer);
QString NazwaKlasyOkna(const QString& Klasa);
QString OpisKlasyOkna(const QString& Klasa);
QStringList OknaKlasy(const QString& Klasa);

// What starting a module needs of the main window and its page control.
struct TModulyHooks {
    std::function<bool()> JestGlowneOkno;
    // Opens the class in a tab of its own (or activates the open one) with a caption and glyph.
    std::function<QObject*(const QString& klasa, const QString& nazwa, int glif)> OtworzZakladke;
    // Without the main window: the window shown on its own, modally.
    std::function<void(const QString& klasa)> PokazSamodzielnie;
    std::function<QObject*(const QString& klasa)> ZakladkaKlasy;
    std::function<QObject*(const QString& klasa)> OknoKlasy;
    std::function<void(QObject* okno)> PoOtwarciu;   // page control shown, controls in line, fonts
    std::function<void()> Klepsydra;                  // the hourglass until AppHooks.ResetCursor
    std::function<int(const TModul2& modul)> Glif;
};
extern TModulyHooks ModulyHooks;

// The start page's tiles: one per favourite module that has a window, in catalogue order.
QString KafelkiModulow();
// A link of a start-page tile: "wox:" opens the module, "usun:" takes its tile off the page (the
// module leaves the favourites). False for any other link.
bool LinkKafelka(const QString& Link);

// Forgets the packages (tests build them again).
void ZwolnijPakiety();

// The catalogue values of a package by its number: web identifier, name and kind
// ("podstawowy", "branżowy", "dodatkowy" or "techniczny"); empty for a number not in the catalogue.
QString IdWWWPakietu(int Numer);
QString NazwaPakietuNr(int Numer);
QString RodzajPakietuNr(int Numer);

// The kind of a module by its number ("techniczne" for a number in no group).
QString RodzajModulu(int Numer);

#pragma once
// "Ustawienia aplikacji": the identity's settings on pages. Most are property-grid rows that
// store at once; the ordinary controls are stored together by "Zachowaj zmiany".
#include "shell/woxUstawieniaOkna.h"
#include "ui/woxForm.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class TwoxEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TwoxClickableLabel;
class TwoxPageControl;
class QTimeEdit;
class TwoxGrid;
class TwoxPropGrid;
class TUstawienia;
struct TCzcionkaDruku;

class TeUstawienia : public TwoxForm {
    Q_OBJECT
public:
    explicit TeUstawienia(QWidget* owner = nullptr);

    // A page to show alone (its component name), or empty; the page to open first.
    QString TylkoStrona;
    QString Strona;

    void FormShow();
    void bOKClick();
    void bSprawdzCzasClick();
    void bDodajDzienClick();
    void bDodajZakresDatClick();
    void woxClickableLabel11Click();
    void cbCentrujStopkeFirmyClick();
    void lbStylFakturClick();
    void bPokazStylFakturClick();
    void lbStylOgolnyClick();
    void bPokazStylOgolnyClick();
    void lbFakturyMarginesyClick();
    void lbMarginesyClick();
    void lbTabeleMarginesyClick();
    // The eleven font labels share one handler, by their place in CzcionkiOkna().
    void fontClick(int Nr);
    void bKolor_FakturyClick();
    void bKolor_InneClick();
    void bUstawieniaQRClick();
    void bPrzeczytajClick();
    void bSzukajPortuClick();
    void bTestujDrukarkeFiskalnaClick();
    void tsMagazyny1Show();
    void sgNazwyMagazynuClick();
    void bMagazyn_NazwaClick();

    void WczytajUstawienia();
    void ZapiszUstawienia();
    void OdswiezOpisy();
    void ZbudujSiatki();
    void ZbudujSiatke(const QString& Nazwa);
    void DodajWolnyDzien(TDateTime Data);
    void UstawStylFaktur(const TStylWydruku* Styl);
    void UstawStylOgolny(const TStylWydruku* Styl);
    // The warehouse of the grid's current row, -1 for none.
    int WybranyMagazyn() const;
    TwoxPropGrid* Siatka(const QString& Nazwa) const { return siatki_.value(Nazwa); }
    TUstawieniaOkna Wartosci() const;
    void UstawWartosci(const TUstawieniaOkna& O);

    TwoxPageControl* pages;
    QTabWidget* pcDrukowanie;
    QTabWidget* pcMagazyn;
    QWidget* panelDolny;
    QPushButton* bOK;
    TwoxClickableLabel* bSprawdzCzas;
    QPushButton* lbStylFaktur;
    QPushButton* bPokazStylFaktur;
    QPushButton* lbStylOgolny;
    QPushButton* bPokazStylOgolny;
    QPushButton* lbFakturyMarginesy;
    QPushButton* lbMarginesy;
    QPushButton* lbTabeleMarginesy;
    QList<QPushButton*> fonty;   // in the order of CzcionkiOkna()
    QPushButton* bKolor_Faktury;
    QLabel* lbKolor_Faktury;
    QPushButton* bKolor_Inne;
    QLabel* lbKolor_Inne;
    QPushButton* bUstawieniaQR;
    QPushButton* bPrzeczytaj;
    QPushButton* bSzukajPortu;
    QPushButton* bTestujDrukarkeFiskalna;
    QPushButton* bDodajZakresDat;
    QLabel* imageLogo;
    TwoxGrid* sgNazwyMagazynu;
    QPushButton* bMagazyn_Nazwa;
    QComboBox* cbWyswietlaj;
    QPlainTextEdit* eStopkaFaktury;
    QComboBox* cbUkladLogo;
    QCheckBox* cbLogoRozciagnij;
    QCheckBox* cbLogoSkaluj;
    QSpinBox* eSkalowanieLogo;
    QSpinBox* eLogoOdstepPonizej;
    QCheckBox* cbDrukujLogoFirmy;
    TwoxEdit* eLogo;
    QCheckBox* cbLogoNaStronachAdresowych;
    QCheckBox* cbLogoNaZleceniach;
    QCheckBox* cbDrukujStopke;
    QCheckBox* cbCentrujStopkeFirmy;
    QPlainTextEdit* eStopkaFirmy;
    QComboBox* dymoDrukarka;
    QCheckBox* cbDymoPoziomo;
    QCheckBox* cbDymoOkienkoUstawienDruku;
    QCheckBox* cbZbiorowka_KrotkiNumer;
    QCheckBox* cbZbiorowka_KodKreskowy;
    QLineEdit* eNumerUmowyNaZbiorowce;
    QComboBox* cbOkienko;
    QComboBox* cbStronaAdr;
    QCheckBox* cbMiastoWielkimiLiterami;
    QSpinBox* PrzesuniecieStronaAdresowaX;
    QSpinBox* PrzesuniecieStronaAdresowaY;
    QCheckBox* cbPracujeSoboty;
    QTimeEdit* eGodzinyOd;
    QTimeEdit* eGodzinyDo;
    QTimeEdit* eSobotyOd;
    QTimeEdit* eSobotyDo;
    QSpinBox* eUmawiajCo;
    QListWidget* lbWolneDni;
    QLineEdit* eZasysajFakturyDoKsiazkiJako;
    QCheckBox* cbZasysajFakturyDoKsiazkiJakoCos;

private:
    TUstawienia* ustawienia() const;
    QPushButton* klikany(QWidget* rodzic, const QString& nazwa, const QString& tekst = QString());
    void podlacz(QPushButton* b, void (TeUstawienia::*handler)());
    void dodajCzcionki(QFormLayout* f, QWidget* rodzic, int od, int doNr);
    void pokazLogo();
    void edytujMarginesy(const TOpcjeMarginesow& M);
    const TStylWydruku* wybierzStyl(bool Faktur);

    QList<TWierszMagazynu> wierszeMagazynow_;
    QList<TStylWydruku> style_;
    QWidget* strona(const QString& nazwa, const QString& tytul);

    QHash<QString, TwoxPropGrid*> siatki_;
};

// The eleven print fonts of the dialog: the label's name, caption, the allowed sizes and style
// bits of the font chooser (1 bold, 2 italic) and the settings' getter and setter.
struct TCzcionkaOkna {
    QString Nazwa, Podpis;
    int Min, Max;
    quint8 Style;
    TCzcionkaDruku* (TUstawienia::*Czytaj)();
    void (TUstawienia::*Zapisz)(const TCzcionkaDruku*);
};
const QList<TCzcionkaOkna>& CzcionkiOkna();

// The installed printers; the printing area registers it (the label printer list is empty without).
extern std::function<QStringList()> DrukarkiSystemu;
// After a store by "Zachowaj zmiany": the main window refreshes its tabs, panels and status bar.
extern std::function<void()> PoZapisaniuUstawien;

// The window at the page whose component name or caption equals Strona (ignoring case), else
// at the first; true when closed with "Zachowaj zmiany".
bool PokazUstawienia(const QString& Strona = QString());
// Only the page "Faktury" / "Magazyn".
bool PokazUstawieniaFaktur();
bool PokazUstawieniaMagazynu();

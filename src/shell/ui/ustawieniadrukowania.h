#pragma once
// "Ustawienia aplikacji": the identity's settings on pages. Most are property-grid rows that
// store at once; the ordinary controls are stored together by "Zachowaj zmiany".
#include "shell/woxUstawieniaOkna.h"
#include "ui/woxForm.h"

#include <QHash>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class TwoxPropGrid;
class TUstawienia;

class TeUstawienia : public TwoxForm {
    Q_OBJECT
public:
    explicit TeUstawienia(QWidget* owner = nullptr);

    // A page to show alone (its component name), or empty; the page to open first.
    QString TylkoStrona;
    QString Strona;

    void FormShow();
    void bOKClick();
    void bDodajDzienClick();
    void woxClickableLabel11Click();
    void cbCentrujStopkeFirmyClick();

    void WczytajUstawienia();
    void ZapiszUstawienia();
    void ZbudujSiatki();
    void DodajWolnyDzien(TDateTime Data);
    TwoxPropGrid* Siatka(const QString& Nazwa) const { return siatki_.value(Nazwa); }
    TUstawieniaOkna Wartosci() const;
    void UstawWartosci(const TUstawieniaOkna& O);

    QTabWidget* pages;
    QWidget* panelDolny;
    QPushButton* bOK;
    QComboBox* cbWyswietlaj;
    QPlainTextEdit* eStopkaFaktury;
    QComboBox* cbUkladLogo;
    QCheckBox* cbLogoRozciagnij;
    QCheckBox* cbLogoSkaluj;
    QSpinBox* eSkalowanieLogo;
    QSpinBox* eLogoOdstepPonizej;
    QCheckBox* cbDrukujLogoFirmy;
    QLineEdit* eLogo;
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
    QWidget* strona(const QString& nazwa, const QString& tytul);

    QHash<QString, TwoxPropGrid*> siatki_;
};

// The installed printers; the printing area registers it (the label printer list is empty without).
extern std::function<QStringList()> DrukarkiSystemu;

// The window at the page whose component name or caption equals Strona (ignoring case), else
// at the first; true when closed with "Zachowaj zmiany".
bool PokazUstawienia(const QString& Strona = QString());
// Only the page "Faktury" / "Magazyn".
bool PokazUstawieniaFaktur();
bool PokazUstawieniaMagazynu();

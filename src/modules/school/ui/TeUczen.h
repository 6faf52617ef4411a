/*
 * Declares a form that works on a single TUczen held by reference for the form's whole life. The
 * record comes either from the caller or, for the constructor that takes just an owner, from the
 * form's own storage. Public methods are the commands behind the buttons and menus, and Zapisz
 * carries the controls' contents back into that same record.
 */
#pragma once
// The window "Uczeń szkoły": one student's personal data, payer, course and terms, contract,
// settlements with an instalment plan and cash receipts, the final mark and the certificate.
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TUczen;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxIntEdit;

class TeUczen : public TwoxForm {
    Q_OBJECT
public:
    explicit TeUczen(TUczen& uczen, QWidget* owner = nullptr);
    Q_INVOKABLE explicit TeUczen(QWidget* owner = nullptr);
    // TUczen is just forward-declared here, so the destructor, which may delete the owned record,
    // has to be defined where the full type is known.
    ~TeUczen() override;
    static bool Pokaz(TUczen& uczen);

    void FormShow();
    // The window's values into the record.
    void Zapisz();
    void WypelnijRozliczenia();
    void bGotoweClick();
    void bZapiszNaKursClick();
    void bWypiszClick();
    void bWyliczClick();
    void bTrescUmowyClick();
    void bDrukujUmoweClick();
    void bDaneRodzicaClick();
    void bDaneFirmyClick();
    void bSwiadectwoClick();
    void bOpiniaClick();
    // the student's attachments window
    void bZalacznikiClick();
    void DodajPlatnosc();
    void HarmonogramPlatnosci();
    void DrukujKP();
    void DrukujWykaz();

    TWoxPanelDane* frame_kontrahent = nullptr;
    QCheckBox *cbAktywna = nullptr, *cbFirmaPlaci = nullptr, *cbRodzicPlaci = nullptr, *cbIndywidualnie = nullptr,
              *cbRozliczony = nullptr;
    TwoxEdit *cbJezyk = nullptr, *cbPoziom = nullptr, *eNazwaKursu = nullptr, *cbGrupa = nullptr, *cbLektor = nullptr,
             *eKsiazka = nullptr, *cbOcena = nullptr;
    TwoxIntEdit *eIleLekcjiOgolem = nullptr, *eIleRazyWtygodniu = nullptr, *ePoIleLekcji = nullptr, *ePoIleMinut = nullptr;
    TwoxDateEdit *eDataRozpoczecia = nullptr, *eDataZakonczenia = nullptr, *eDataUmowy = nullptr, *eTermin = nullptr,
                 *eDataOceny = nullptr;
    TwoxCalcEdit *eSuma = nullptr, *eCenaLekcji = nullptr, *eWpisowe = nullptr, *ePodrecznik = nullptr;
    QPlainTextEdit *eOpinia = nullptr, *mUwagi = nullptr;
    QLabel* lbGUID_kursu = nullptr;
    QPushButton *bTrescUmowy = nullptr, *bDaneFirmy = nullptr, *bDaneRodzica = nullptr, *bGotowe = nullptr,
                *bRata = nullptr;
    TwoxGrid* sgRozliczenia = nullptr;
    QMenu* pmRozliczenia = nullptr;

private:
    // Must stay declared before u_: members are initialised in declaration order and destroyed in
    // reverse, so u_ can be bound to the object held here. When the caller supplies the record,
    // that record has to outlive the form.
    std::unique_ptr<TUczen> wlasny_;
    TUczen& u_;
};

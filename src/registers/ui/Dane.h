#pragma once
// The party data editor: the modal window of one TDane record (identifier with its kind,
// name, addresses, phones, e-mail, three accounts, registry numbers, KSeF fields) with the
// white-list, VIES and postcode searches. It edits the record in place and writes it only
// when the user confirms; every search fills the edits, never the record.
#include "registers/woxUslugiRejestrow.h"
#include "ui/woxForm.h"

#include <QVector>
#include <functional>

class QCheckBox;
class QMenu;
class QPushButton;
class TDane;
class TKontrahent;
class T_woxEdit;
class TwoxClickableLabel;

class TeDane : public TwoxForm {
    Q_OBJECT
public:
    explicit TeDane(QWidget* owner = nullptr);

    // Locks the record, shows the window modally on it and unlocks; true when confirmed.
    static bool Edytuj(TDane* Dane);
    // Asks for the town, street and house number of the postcode search (tests answer it).
    static std::function<bool(QString& miasto, QString& adres, QString& numer)> PytanieOAdres;

    void Ustaw(TDane* Dane);
    void PokazDane();
    void ZapiszDane();
    // The contractor owning the record; the silent cancel when the owner is none.
    TKontrahent* Kontrahent() const;

    // Handlers.
    void FormShow();
    void bGotoweClick();
    void eNIPExit();
    void SprawdBiaList1Click();
    void lbStatusVATClick();
    void eKodButtonClick(bool korespondencyjny);
    void eKodExit(bool korespondencyjny);
    void WybierzKraj(T_woxEdit* edit, bool unijny);
    void eNumerKontaButtonClick(T_woxEdit* edit);
    void bDanePozaKSEFClick();
    void cbJSTetcClick();

    TDane* Rekord() const { return dane_; }

    T_woxEdit *eFirma, *eNIP, *eKrajUE, *eNIP_UE, *eKrajInny, *eInnyID, *eIdWew, *eAdres, *eKod, *eMiasto, *eKraj;
    T_woxEdit *eKorAdres, *eKorKod, *eKorMiasto, *eKorKraj, *eTelefon, *eTelefon2, *eTelefon3, *eEmail;
    T_woxEdit *eNumerKonta, *eDrugieKonto, *eTrzecieKonto, *eOpisKonta, *eOpisDrugiegoKonta, *eOpisTrzeciegoKonta;
    T_woxEdit *eSWIFT, *eREGON, *eKRS, *eBDO, *eNumerKlienta, *eIDnabywcy;
    QCheckBox *cbUnijny, *cbPozaUE, *cbBrakID, *cbJST, *cbGV;
    QPushButton *bGotowe, *bDanePozaKSEF, *WoxLabel2;
    QMenu* pmZnajdz;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The edits written into a party record (the edited one, or a trial copy for the check).
    void zapiszDo(TDane& d);
    struct Pole {
        T_woxEdit* edit;
        int pole;
    };
    QVector<Pole> pola_;
    TDane* dane_ = nullptr;
    bool gotowy_ = false;
    // Found by the postcode search, written with the rest on confirm.
    TAdresPocztowy kodZnaleziony_;
};

// The party-editor hooks of the lower areas (the party record and the party panel) set to
// this window; the program's start calls it once.
void ZainstalujEdytorDanych();

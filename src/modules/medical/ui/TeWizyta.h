#pragma once
// The visit window "Wizyta": the appointment block and the medical record of one visit or of a
// visit template; prescriptions, referrals and certificates made in the visit, the next visit,
// templates, the sick-leave count, the invoice and the attachments.
#include "ui/woxForm.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QWidget;
class TPacjent;
class TWizyta;
class TWoxLabel;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;

class TeWizyta : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWizyta(TWizyta& wizyta, QWidget* owner = nullptr);
    Q_INVOKABLE explicit TeWizyta(QWidget* owner = nullptr);
    ~TeWizyta() override;
    static bool Pokaz(TWizyta& wizyta);

    void FormShow();
    // Filling from a visit: the visit part (skipped for a template's record) and the record part.
    void WypelnijZWizyty(TWizyta& w, bool zWzorca);
    // The window into a visit; a template takes the record part only.
    void ZapiszDoWizyty(TWizyta& w, bool wzorzec);
    void nOKClick();
    void bReceptaClick();
    void eRpDblClick();
    void lbPacjentClick();
    void bWstawZeWzorcaClick();
    void bZapiszJakoWzorzecClick();
    void woxClickableLabel3Click();
    void woxClickableLabel1Click();
    void bDodajSkierowanieClick();
    void bDodajZaswiadczenieClick();
    void bUmowNowaClick();
    void bZalacznikiClick();

    QWidget* pGorny = nullptr;
    TWoxLabel* lbPacjent = nullptr;
    TwoxDateEdit *eData = nullptr, *eNastepnyKontakt = nullptr, *eDataZgody = nullptr, *eZwolnienieOd = nullptr,
                 *eZwolnienieDo = nullptr;
    QTimeEdit *eGodzina = nullptr, *eCzasTrwania = nullptr, *eNastepnyGodzina = nullptr, *eGodzinaZgody = nullptr;
    TwoxEdit *eLekarz = nullptr, *eFotel = nullptr, *eNazwa = nullptr, *cbProcedury = nullptr, *cbICD9 = nullptr,
             *cbRozpoznanie = nullptr, *cbICD10 = nullptr, *eFakturujJako = nullptr, *eNumerFaktury = nullptr;
    QCheckBox *cbPotwierdzona = nullptr, *cbWykonana = nullptr, *cbAnulowano = nullptr, *cbNastepnyWykonany = nullptr,
              *cbZgoda = nullptr, *cbSprzeciw = nullptr, *cbZabieg = nullptr, *cbVAT = nullptr, *cbBylaFaktura = nullptr,
              *cbZwolnienie = nullptr, *cbMozeChodzic = nullptr;
    QPlainTextEdit *eOpis = nullptr, *ePowiklania = nullptr, *eRozszerzenie = nullptr, *mWywiad = nullptr,
                   *eBadaniePrzedmiotowe = nullptr, *mUwagi = nullptr, *mZalecenia = nullptr;
    TwoxCalcEdit *eMaxKoszt = nullptr, *eCena = nullptr;
    QListWidget* eRp = nullptr;
    QTabWidget* pc = nullptr;
    QWidget *tsZabieg = nullptr, *tsWizyta = nullptr, *tsZalecenia = nullptr;
    QPushButton *bFormularz = nullptr, *bWstawZeWzorca = nullptr, *bZapiszJakoWzorzec = nullptr, *woxClickableLabel1 = nullptr,
                *bZalaczniki = nullptr, *bUmowNowa = nullptr, *bRecepta = nullptr, *woxClickableLabel4 = nullptr,
                *bWznowienie = nullptr, *bDodajSkierowanie = nullptr, *bDodajZaswiadczenie = nullptr,
                *woxClickableLabel3 = nullptr, *bGotowe = nullptr;

private:
    void nowySkierowanie(bool zaswiadczenie);
    void podpisUmowNowa(TWizyta* nastepna);
    TPacjent* pacjent() const { return pacjent_; }
    TWizyta* wlasna_ = nullptr;
    TWizyta& w_;
    TPacjent* pacjent_ = nullptr;
};

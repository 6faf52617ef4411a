#pragma once
// "Faktura do zlecenia": the KSeF invoice of a finished repair order shown as its FA(3)
// visualisation while the payment and content options are set; the XML must be inspected
// before the invoice is issued into the invoices store and the order marked invoiced.
#include "ksef/model/ksefSchema.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFaktura;
class TWarsztat;
class TWizualizacjaKSEFWPanelu;
class TwoxDateEdit;

class TeZlecenie_Faktura : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZlecenie_Faktura(QWidget* owner = nullptr);
    ~TeZlecenie_Faktura() override;

    void Wczytaj(TWarsztat* zlecenie);
    void OdswiezDane();
    void OdswiezWizualizacje();
    void cbZawartoscFaChange();
    void cbZapiszDoWysylkiClick();
    void bDaneXMLClick();
    void bGotoweClick();
    void AktualizujGotowe();
    TFaktura* Faktura() const { return faktura_; }

    QCheckBox* cbNaFakturzeNumerRej = nullptr;
    QCheckBox* cbNaFakturzeResztaDanych = nullptr;
    QCheckBox* cbUkryjKodyIndeksy = nullptr;
    QCheckBox* cbDaneKontaktowePodmiot2 = nullptr;
    QCheckBox* cbWszystkieDanePodmiot1 = nullptr;
    QCheckBox* cbOdwrotneObciazenie = nullptr;
    QCheckBox* cbMPP = nullptr;
    QLineEdit* eFormaPlatnosci = nullptr;
    TwoxDateEdit* eTerminPlatnosci = nullptr;
    QCheckBox* cbOznaczZaplacono = nullptr;
    QPlainTextEdit* mStawkiKSEF = nullptr;
    QCheckBox* cbZapiszDoWysylki = nullptr;
    QLabel* lbOstrzezenie = nullptr;
    QPushButton* bDaneXML = nullptr;
    QPushButton* bGotowe = nullptr;
    QLabel* lbProblemWiz = nullptr;
    QPlainTextEdit* mBledyWalidacji = nullptr;
    QWidget* pWiz = nullptr;

    // Shows the invoice's XML to the user ("Sprawdź poprawność faktury"); the KSeF windows'
    // preview. The XML carries the number the invoice is to get.
    static std::function<void(const TXMLFaktura& xml)> PokazXML;

private:
    void zbuduj();
    TWarsztat* zlecenie_ = nullptr;
    TFaktura* faktura_ = nullptr;
    TWizualizacjaKSEFWPanelu* wiz_ = nullptr;
    TWynikWalidatorFA3 wynik_;
    bool sprawdzony_ = false;
    bool wczytany_ = false;
    bool zapisana_ = false;
};

// Refuses an order that cannot be invoiced (one information box), else opens the window; True
// when an invoice was issued.
bool FakturaDoZlecenia(TWarsztat* zlecenie);

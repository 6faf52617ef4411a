#pragma once
// "Faktury KSEF": the e-invoices other parties issued to the company. The window scans the
// logged metadata packages, makes a record of every new purchase row addressed to the company,
// lists the records, downloads their XML and leads to their acceptance and decree.
#include "ksef/exchange/ui/ksefWierszeKSEF.h"
#include "ui/woxForm.h"

#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QAction;
class QColor;
class TFakturaKSEF;
class TWoxBelkaFiltrujaca;
class TeWizualizacjaFakturyKsefXML;
class TwoxGrid;

class TeFakturyKSEF : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeFakturyKSEF(QWidget* owner = nullptr);
    ~TeFakturyKSEF() override;

    // The package scan; True when a package was processed well or a record made.
    bool PrzetworzPaczki();
    void Refill();
    // The record of the current row; cancels silently without one.
    TFakturaKSEF* WybranaFaktura();

    void sgClick();
    void bPROD_PobierzPodmiot2Click();
    void bPobierzXMLzApiKSEFClick();
    void bDekretacjaClick();
    void UsuXML1Click();
    void bXmlFaOtrzymanyClick();
    void bXmlFaOdtworzonyClick();
    void bXmlFaPowiazanyClick();
    void bAnalizaClick();
    void WprowadfakturrczniezplikuXML1Click();
    void Usupowizania1Click();
    void UsupowizaniaORAZdokumentpowizany1Click();
    void SprawdczyfakturajestwKSEF1Click();
    void bMojeFakturyKSEFClick();
    void Archiwalnawersjamoduu1Click();
    void PowizaniafakturKSEF1Click();
    void bJakToDzialaClick();
    void bKompaktujClick();

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    QComboBox *filtrDekretacja = nullptr, *filtrZrodlo = nullptr;
    QPushButton *bWiecej = nullptr, *bMojeFakturyKSEF = nullptr, *bJakToDziala = nullptr, *bPobierzXMLzApiKSEF = nullptr,
                *bDekretacja = nullptr, *bKompaktuj = nullptr, *bPROD_PobierzPodmiot2 = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QAction *miSynchronizacja = nullptr, *miUsunXML = nullptr;
    QList<QLabel*> sb;   // the six status panels
    QWidget* pWizualizacja = nullptr;
    TeWizualizacjaFakturyKsefXML* Wizualizacja = nullptr;
    int Utworzonych = 0;   // records the scans of this window made

protected:
    void showEvent(QShowEvent* event) override;

private:
    void odswiezWiersz(TFakturaKSEF* f);
    bool FRefilled = false;
    TWierszeKSEF<TFakturaKSEF> wiersze_{QStringLiteral("Zaznacz fakturę KSEF w tabeli.")};
};

// The row colours by decree and the cells that need attention, shared by the KSeF lists;
// the columns of the XML, NIP, net and gross cells are given.
void KolorWierszaKSEF(TFakturaKSEF* f, int col, bool sel, QColor& brush, QColor& pismo, int kolXML, int kolNIP, int kolNetto,
                      int kolBrutto);

void ZarejestrujOknoFakturKSEF();

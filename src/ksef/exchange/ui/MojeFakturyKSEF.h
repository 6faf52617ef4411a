#pragma once
// "Moje faktury KSEF": what KSeF knows of the company's own invoices, row by row against the
// program's sales invoices: their XML, the recording of an invoice issued outside the program,
// the KSeF number written into a program invoice, and the gap check.
#include "ksef/model/ksefSchema.h"
#include "ksef/exchange/ui/ksefWierszeKSEF.h"
#include "ui/woxForm.h"

#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TWoxBelkaFiltrujaca;
class TMetaFaktura;
class TeWizualizacjaFakturyKsefXML;
class TwoxGrid;

class TeMojeFakturyKSEF : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeMojeFakturyKSEF(QWidget* owner = nullptr);
    ~TeMojeFakturyKSEF() override;

    void Refill();
    // The metadata row of the current row; cancels silently without one.
    TMetaFaktura* WybranaMetadana();
    // The row's FA(3) file and its document (unassigned without a readable file); the document
    // read once is kept with the row.
    static QString PlikXML(const TMetaFaktura& Wiersz);
    static TXMLFaktura FakturaXML(const TMetaFaktura& Wiersz);

    void sgClick();
    void bSynchroClick();
    void bPobierzXMLClick();
    void PokaXML1Click();
    void Pokawizualzacjfaktury1Click();
    void Analizarnicowa1Click();
    void Zapisztfakturwprogramie1Click();
    void bSprawdzBrakiClick();
    void bUzupelnijFaktureClick();
    void LinkdopobraniazKSEF1Click();
    void SprawdczyfakturajestwKSEF1Click();
    void bKompaktujClick();

    TWoxBelkaFiltrujaca* belka = nullptr;
    QPushButton *bWiecej = nullptr, *bPobierzXML = nullptr, *bPokazXML = nullptr, *bZapisz = nullptr, *bSprawdzBraki = nullptr,
                *bUzupelnijFakture = nullptr, *bAnaliza = nullptr, *bKompaktuj = nullptr, *bSynchro = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QWidget* pBraki = nullptr;
    QPlainTextEdit* mBraki = nullptr;
    QList<QLabel*> sb;   // the five status panels
    QWidget* pWizualizacja = nullptr;
    TeWizualizacjaFakturyKsefXML* Wizualizacja = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void odswiezWiersz(TMetaFaktura* w);
    bool FRefilled = false;
    TWierszeKSEF<TMetaFaktura> wiersze_{QString()};   // no current row: the actions cancel silently
};

void ZarejestrujOknoMoichFakturKSEF();

#pragma once
// One FA(3) invoice as a page made by one of the three transformations; the user switches the
// transformation, prints the page, saves it as PDF, looks at the XML and opens the transaction
// confirmation. Used modally and embedded as the preview panel of the invoice lists.
#include "ksef/exchange/ksefTransformata.h"
#include "ui/woxForm.h"

class QAction;
class QLabel;
class QMenu;
class TwoxEdge;

class TeWizualizacjaFakturyKsefXML : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWizualizacjaFakturyKsefXML(QWidget* owner = nullptr);
    ~TeWizualizacjaFakturyKsefXML() override;

    static bool Pokaz(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec);
    static bool PokazFakture(const TXMLFaktura& Faktura);

    void SetFaktura(const TXMLFaktura& Faktura);
    void SetNumerDataLink(const TNumerDataLinkKSEF& Rec);
    void Renderuj();
    TTransformataKSEF* Transformata() const { return transformata_; }
    void WybierzTransformate(TTransformataKSEF* T);

    void DrukujClick();
    void ZapiszPDFClick();
    void XMLClick();
    void PotwierdzenieClick();
    // The page printed into the file as A4; Done gets the outcome.
    void DrukujPDFDo(const QString& Plik, std::function<void(bool)> Done);
    // The question before a print or a PDF: the page is no structured invoice.
    static QString OstrzezenieWydruku(const QString& Pytanie);

    TwoxEdge* edge = nullptr;
    QLabel *lbTransformata = nullptr, *lbZapiszPDF = nullptr, *lbDrukuj = nullptr, *lbXML = nullptr,
           *lbPotwierdzenie = nullptr;
    QMenu* pmTransformata = nullptr;
    QAction *miTransformataNowa = nullptr, *miTransformataStara = nullptr, *miTransformataRzadowa = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void edgeActive();
    TXMLFaktura faktura_;
    TNumerDataLinkKSEF rec_;
    TTransformataKSEF* transformata_ = nullptr;
    QString pdf_;
};

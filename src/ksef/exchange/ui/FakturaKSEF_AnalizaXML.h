#pragma once
// "Faktura KSEF - Analiza XML": the source FA(3) of an invoice beside the FA(3) of the sales
// invoice rebuilt from it and of the program document linked to it, each with its per-rate
// sums; on request the source and the rebuilt XML compared field by field.
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefFaktury_Porownanie.h"
#include "ui/woxForm.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TwoxEdge;
class TwoxGrid;

class TeFakturaKSEF_AnalizaXML : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeFakturaKSEF_AnalizaXML(QWidget* owner = nullptr);
    ~TeFakturaKSEF_AnalizaXML() override;

    static bool Pokaz(TFakturaKSEF& Faktura);
    static bool PokazXML(TTypDekretacji Tryb, const TXMLFaktura& Dokument, TDateTime Data, const QString& NumerKSEF);

    // The three documents: the source XML, the linked document (may be none) and the rebuilt
    // invoice made from the source with the mode, date and number.
    void Ustaw(const TXMLFaktura& Zrodlo, TFaktura* Powiazany, TTypDekretacji Tryb, TDateTime Data, const QString& NumerKSEF);
    void PorownajClick();
    void PokazWynik();
    const TPorownajPolaResult& Wynik() const { return wynik_; }
    TFaktura* Odtworzona() const { return odtworzona_.get(); }

    QGroupBox *gbOryginal = nullptr, *gbOdtworzona = nullptr, *gbPowiazana = nullptr;
    TwoxEdge *edgeOryginal = nullptr, *edgeOdtworzona = nullptr, *edgePowiazana = nullptr;
    QPlainTextEdit *mOryginal = nullptr, *mOdtworzona = nullptr, *mPowiazana = nullptr, *mPorownanie = nullptr;
    QLabel* lbOdtworzona = nullptr;
    QPushButton* bPorownaj = nullptr;
    QWidget* pPorownanie = nullptr;
    TwoxGrid* sgPorownanie = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void pokazDokument(TwoxEdge* edge, const QByteArray& xml);
    void rozmiesc();
    TXMLFaktura zrodlo_;
    TFaktura* powiazany_ = nullptr;
    std::unique_ptr<TFaktura> odtworzona_;
    TPorownajPolaResult wynik_;
    QStringList pliki_;
};

#pragma once
// The window "Koszt z dokumentu": a supplier's document file turned into a cost. The data on
// the left in five groups with their states, the PDF on the right (shown by Qt Pdf, its text
// read once automatically and by a rectangle drawn with the mouse).
#include "ui/woxForm.h"
#include "warehouse/woxKosztZDokumentu.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QLineEdit;
class TwoxPodgladPdf;
class QPlainTextEdit;
class QRubberBand;
class QTimer;
class TWoxPanelDane;
class TwoxClickableLabel;

class TeKoszt_Dokumentu : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKoszt_Dokumentu(TFaKosztowa& koszt, QWidget* owner = nullptr);
    ~TeKoszt_Dokumentu() override;
    static bool Pokaz(TFaKosztowa& koszt);

    // The widgets into the values and back; every handler goes through them.
    void Czytaj();
    void Pokaz();
    // The states and descriptions of the five groups.
    void OcenGrupy();
    void bRozpoznajStawkiClick();
    void bWczesniejszyKosztClick();
    void bSrodekTrwalyClick();
    void bGotoweClick();
    void pDaneChange();
    // A click on the status line: the supplier's status looked up again.
    // Button down on the PDF with a selected text: the text is dragged into a field.
    void PrzeciagnijZaznaczenie();
    void lbStatusyClick();
    // The automatic reading of the PDF (the start timer runs it once).
    void timerStartTimer();
    // The texts of the PDF, read on first need.
    const TTekstyPDF& TekstyPDF();
    void PrzejdzDoStrony(int strona);
    // The selection text from a rectangle in points of the current page.
    void UstawZaznaczenie(const QString& tekst);

    TKosztZDokumentu Okno;
    // Dialogs of the automatic reading (tests answer them; the pick dialog otherwise).
    static TDialogiOdczytuPDF DialogiTestowe;

    TWoxPanelDane* pDane = nullptr;
    TwoxClickableLabel* lbStatusy = nullptr;
    QLabel *lbOpisPDF = nullptr, *lbFormat = nullptr;
    QLineEdit *eNumerDokumentu = nullptr, *eKorektaNumer = nullptr, *eKategoria = nullptr;
    QCheckBox* cbKorekta = nullptr;
    QLineEdit *eDataDokumentu = nullptr, *eDataSprzedazy = nullptr, *eOpisZdarzenia = nullptr, *eDataWplywu = nullptr,
              *eNaszaData = nullptr, *eTerminPlatnosci = nullptr, *eDataZaplaty = nullptr, *eFormaPlatnosci = nullptr;
    QCheckBox *cbZaplacono = nullptr, *cbMetodaKasowa = nullptr;
    QLineEdit *eWartoscNetto = nullptr, *eSumaVAT = nullptr, *eWartoscBrutto = nullptr, *eWartoscZW = nullptr;
    QLineEdit *eNetto[LiczbaStawekKosztu] = {}, *eVAT[LiczbaStawekKosztu] = {}, *eBrutto[LiczbaStawekKosztu] = {};
    QCheckBox *cbWgCenBrutto = nullptr, *cbVATdlaPozycji = nullptr;
    QComboBox *eKsiegowanie = nullptr, *eKsiegKsiazka = nullptr, *eKsiegVAT = nullptr;
    QLineEdit *EGTU = nullptr, *eDataPIT = nullptr, *eDataVAT = nullptr;
    QCheckBox* cbNieDotyczyVAT = nullptr;
    QGroupBox *gbFaktura = nullptr, *gbDokument = nullptr, *gbSumy = nullptr, *gbKsiegowanie = nullptr,
              *gbSrodekTrwaly = nullptr;
    QLabel *lbFaktura = nullptr, *lbDokument = nullptr, *lbSumy = nullptr, *lbKsiegowanie = nullptr, *lbSrodekTrwaly = nullptr;
    QLabel* lbRozpoznanie = nullptr;
    QCheckBox *cbZakupSrodkaTrwalego = nullptr, *cbDotyczySamochodu = nullptr;
    QLineEdit *eNaszNumer = nullptr, *eUwagi = nullptr;
    QCheckBox *cbUslugi = nullptr, *cbPowtarzalny = nullptr, *cbBFK = nullptr, *cbOFF = nullptr, *cbDI = nullptr,
              *cbFakturaKSEF = nullptr;
    QPlainTextEdit* eMouseText = nullptr;
    QPushButton *bPagePrev = nullptr, *bPageNext = nullptr;
    TwoxPodgladPdf* pdfView = nullptr;
    QTimer* timerStart = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TFaKosztowa& koszt_;
    std::unique_ptr<TTekstyPDF> teksty_;
    bool wypelnione_ = false;
    bool pdfUzywalny_ = false;
    bool wPokaz_ = false;
    QRubberBand* ramka_ = nullptr;
    QPoint start_;
    QString zaznaczenie_;
};

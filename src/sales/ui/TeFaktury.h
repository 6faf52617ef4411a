#pragma once
// The module window of sales invoices: the list by KSeF tab and filters, issuing, editing,
// cloning, settling, and the road to KSeF (saving into the outbox, completing the KSeF number,
// the folders). Windows of other units are reached through FakturyListaHooks.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;
class TFaktura;
class TPanelWizualizacjiKSEF;
class TWoxBelkaFiltrujaca;
class TWoxMenuLabel;
class TWoxPanelGrida;
class TwoxFiltrEdit;
class TwoxGrid;
class TwoxTabControl;
class TwoxTempList;

// The windows the invoice list opens but other units own; an empty member leaves its action
// disabled.
struct TFakturyListaHooks {
    std::function<void()> ListaWydrukow;        // "Wydruki faktur"
    std::function<void()> ListaKsiegowan;       // "Księgowanie faktur"
    std::function<void()> Brudnopisy;           // "Brudnopisy"
    std::function<void()> KopieElektroniczne;   // "Kopie elektroniczne"
    // Booking of the chosen invoices in the tax books.
    std::function<void(const QList<TFaktura*>& faktury)> Zaksieguj;
};
extern TFakturyListaHooks FakturyListaHooks;

class TeFaktury : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFaktury(QWidget* owner = nullptr);
    ~TeFaktury() override;
    Q_INVOKABLE void Refill();
    TFaktura* Wybrana() const;
    // The invoice a command of the list acts on; without a chosen row the user is told to
    // choose one and the command stops, a row of another kind gets the grid's own refusal.
    TFaktura* WybranaDoPolecenia() const;
    QList<TFaktura*> WybraneDoPolecenia() const;
    QList<TFaktura*> Wybrane() const;
    const QList<TFaktura*>& Lista() const { return faktury_; }
    // How many times the list was filled since the window was made: once per opening.
    int IleWypelnien() const { return ileWypelnien_; }

    void NowaFaktura(bool ksef);
    void Edytuj();
    void Sklonuj();
    void Rozlicz();
    void ZapiszDoOUTBOX();
    void UzupelnijNumer();
    // The KSeF correction: its mode, then the correction dialog; the list refills afterwards.
    void KorektaKSEF();
    // The send-status dialog of the invoice, stored after "Zapisz zmiany".
    void StatusWysylki();
    // "Synchronizacja", "Moje faktury KSEF »": the module window of the own KSeF invoices.
    void MojeFakturyKSEF();

    // ---- Settling, fiscal, booking, prints and the out-of-KSeF actions (TeFakturyAkcje.cpp) ----
    void Fiskalizuj();
    // A payment demand or an interest note of the chosen invoice, made by the receivables area.
    void WezwanieDoZaplaty();
    void NotaOdsetkowa();
    void SMSWystawienia();
    void SMSPrzypomnienia();
    // One chosen invoice: its own formula window; several: the lines' window for all of them.
    void FormulaKsiegowania();
    void RuchyMagazynowe();
    void PapierowaKorekta();
    void Drukuj();
    void PodgladWydruku();
    void ZapiszPDF();
    void WyslijPDF();
    void EksportJPK_FA();
    void EksportJPK_V7M();
    void ImportJPK_FA();
    void WystawWZtke();
    void ListPrzewozowy();
    void StronaAdresowa();
    void EtykietaAdresowa();
    void DrukujWykaz();
    // "Fiskalizuj" of the menu follows the button: shown with it, enabled only while it is shown and enabled.
    void pmPopup();
    QPushButton* bFiskalizuj = nullptr;
    QAction* miFiskalizuj = nullptr;
    // ---- XML, folders, verification and notification of KSeF (TeFaktury_KSEF.cpp) ----
    void PokazXMLKSEF();
    void WizualizacjaKSEF();
    void ZapiszXMLDoPliku();
    void FolderPodmiot1Click();
    void FolderProfiluAPIClick();
    void WeryfikacjaKSEF();
    void PowiadomienieKSEF();

    // Seams of the tests: the period and the text filter instead of the window's own.
    static std::function<bool(TDateTime)> WOkresie;
    static std::function<QString()> TekstFiltru;

    TwoxTabControl* tcKSEF = nullptr;
    TWoxMenuLabel *lbFormaPlatnosci = nullptr, *lbStatusyZaplaty = nullptr, *lbJakiDok = nullptr;
    // The list; its footer sums the listed invoices' amounts.
    TwoxGrid* sg = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxFiltrEdit* filtr = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QPushButton *bFaktura = nullptr, *bInna = nullptr, *bEdytuj = nullptr, *bSklonuj = nullptr, *bRozlicz = nullptr, *bKorekta = nullptr,
                *bWyslijDoKSEF = nullptr, *bUzupelnijFakture = nullptr,
                *bMojeFakturyKSEF = nullptr;
    QMenu *pm = nullptr, *pmZapiszKSEF = nullptr, *pmXML = nullptr;
    QToolButton* bXML = nullptr;
    // The chosen KSeF invoice's visualisation, right of the grid.
    TPanelWizualizacjiKSEF* pWiz = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void wybor();
    // The buttons and, when asked, the visualisation for the invoice of the row (none: hidden,
    // disabled).
    void pokazStan(TFaktura* f, bool wizualizacja);
    QString wybranaForma() const;
    void menuWysylki();
    void menuAkcji();
    void pokazFiskalizacje();
    // The XML button with its menu, the "XML" submenu of pm and the verification entries of pm.
    void zbudujMenuXML(QMenu* pmXMLListy);
    void pokazWizualizacje(TFaktura* f);
    void okresJPK(TDateTime& od, TDateTime& do_);
    // The footer of the row numbers (the count) and of the net, VAT and gross columns (złoty, see Refill).
    bool stopka(int kolumna, QString& tekst) const;
    // The module list the grid shows, made with the window, refilled in place.
    std::unique_ptr<TwoxTempList> lista_;
    QList<TFaktura*> faktury_;
    QStringList formyPlatnosci_;
    Currency stopkaNetto_, stopkaVAT_, stopkaBrutto_;
    TFaktura* zapamietana_ = nullptr;
    bool pokazany_ = false;
    bool wypelniam_ = false;
    int ileWypelnien_ = 0;
};

void ZarejestrujOknoFaktur();

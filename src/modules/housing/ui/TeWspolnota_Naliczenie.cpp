/*
 * Shows one charge for editing on three tabs: its data with the list of components, further data
 * with a free text, and a printout preview. Wczytaj must come first, as it stores the charge and
 * describes the property grids; the first showEvent then builds them and fills the components.
 * Changing tabs carries data as well: zmianaStrony saves the free text on leaving its tab and
 * starts the preview on entering the last one. The window does not own the charge and writes
 * straight into it.
 */
#include "modules/housing/ui/TeWspolnota_Naliczenie.h"

#include "core/woxDefs.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxWizualizacja.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These are tab positions, so they depend on the order of the addTab calls: "Naliczenie" is 0,
// "Więcej" 1 and "Wizualizacja" 2.
constexpr int kStronaWiecej = 1;
constexpr int kStronaWizualizacja = 2;

} // namespace

TeWspolnota_Naliczenie::TeWspolnota_Naliczenie(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Naliczenie"));
    resize(760, 640);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));

    auto* s1 = new QWidget(pc);
    auto* l1 = new QVBoxLayout(s1);
    gNaliczenie = new TwoxPropGrid(s1);
    gNaliczenie->setObjectName(QStringLiteral("gNaliczenie"));
    l1->addWidget(gNaliczenie, 3);
    auto* pasek = new QHBoxLayout;
    WspPrzycisk(pasek, this, QStringLiteral("Nowy składnik"), "bNowySkladnik", [this] { bNowySkladnikClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Edytuj"), "bEdytuj", [this] { bEdytujClick(); });
    pasek->addStretch(1);
    l1->addLayout(pasek);
    sg = new TwoxGrid(s1);
    sg->setObjectName(QStringLiteral("sg"));
    // The position in these lists is the column number used by Refill, from "lp" at 0 to "wartość"
    // at 6.
    WspKolumny(sg,
               {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("tytułem"), QStringLiteral("ile"), QStringLiteral("jm"),
                QStringLiteral("stawka"), QStringLiteral("wartość")},
               {32, 140, 220, 70, 50, 80, 90});
    // quantities in different units and rates do not add up; the values do
    BezSumyWStopce(sg, {3, 5});
    l1->addWidget(sg, 2);
    auto* pm = new QMenu(sg);
    WspPozycja(pm, this, QStringLiteral("Nowy składnik"), [this] { bNowySkladnikClick(); });
    WspPozycja(pm, this, QStringLiteral("Edycja wpisu"), [this] { bEdytujClick(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    WspPrzycisk(dol, this, QStringLiteral("Gotowe"), "bGotowe", [this] { bGotoweClick(); });
    l1->addLayout(dol);
    pc->addTab(s1, QStringLiteral("Naliczenie"));

    auto* s2 = new QWidget(pc);
    auto* l2 = new QVBoxLayout(s2);
    gWiecej = new TwoxPropGrid(s2);
    gWiecej->setObjectName(QStringLiteral("gWiecej"));
    l2->addWidget(gWiecej, 2);
    l2->addWidget(new QLabel(QStringLiteral("Dodatkowy tekst pod naliczeniem:"), s2));
    mTekstPod = new QPlainTextEdit(s2);
    mTekstPod->setObjectName(QStringLiteral("mTekstPod"));
    l2->addWidget(mTekstPod, 1);
    pc->addTab(s2, QStringLiteral("Więcej"));

    auto* s3 = new QWidget(pc);
    auto* l3 = new QVBoxLayout(s3);
    edge = new TwoxEdge(s3);
    edge->setObjectName(QStringLiteral("edge"));
    // the preview is the program's own printout: no scripts run in it
    edge->AutoExtractHtml = true;
    edge->SetScriptEnabled(false);
    edge->Settings.StatusBar = false;
    // Second half of a start made in zmianaStrony: SetActive(true) is called there, and the
    // preview is drawn once the view reports that it is active.
    edge->OnActive = [this](TwoxEdge*) { RunHandler([this] { pokazWizualizacje(); }); };
    l3->addWidget(edge, 1);
    pc->addTab(s3, QStringLiteral("Wizualizacja"));

    uklad->addWidget(pc, 1);
    // Connected after the tabs are in place, because QTabWidget already signals a change when the
    // first tab is added.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) { RunHandler([this, i] { zmianaStrony(i); }); });
}

void TeWspolnota_Naliczenie::Wczytaj(TNaliczenie* n)
{
    n_ = n;
    TwoxPropGrid* g = gNaliczenie;
    // Cleared first so that another call replaces the items instead of adding a second set. The
    // properties are named by strings, so the compiler will not notice a name that no longer
    // matches TNaliczenie.
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("Lokal"));
    g->AddProp(QStringLiteral("Wspólnota"), n, QStringLiteral("NazwaWspolnoty"), pkString, true);
    g->AddProp(QStringLiteral("Lokal"), n, QStringLiteral("NumerLokalu"), pkString, true);
    g->AddProp(QStringLiteral("Lokator"), n, QStringLiteral("NazwaLokatora"), pkString, true);
    g->AddProp(QStringLiteral("E-mail"), n, QStringLiteral("EmailLokatora"), pkString, true);
    g->AddNaglowek(QStringLiteral("Naliczenie"));
    g->AddProp(QStringLiteral("Data"), n, QStringLiteral("Data"), pkDataStosunek, false);
    g->AddProp(QStringLiteral("Numer"), n, QStringLiteral("Numer"), pkString, false);
    g->AddProp(QStringLiteral("Miesięczne"), n, QStringLiteral("Miesieczne"), pkBoolean, false);
    g->AddProp(QStringLiteral("Rok"), n, QStringLiteral("Rok"), pkInteger, true);
    g->AddProp(QStringLiteral("Miesiąc"), n, QStringLiteral("Miesiac"), pkInteger, true);
    g->AddNaglowek(QStringLiteral("Płatności"));
    g->AddProp(QStringLiteral("Numer konta do wpłaty"), n, QStringLiteral("NumerKonta"), pkString, true);
    g->AddProp(QStringLiteral("Termin płatności"), n, QStringLiteral("TerminPlatnosci"), pkDataTermin, false);
    g->AddProp(QStringLiteral("Saldo z dnia naliczenia"), n, QStringLiteral("SaldoNaDzienNaliczenia"), pkZlGr, true);
    // From here g means the grid of the second tab; an item added above this line goes to the
    // first one.
    g = gWiecej;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("Więcej"));
    g->AddProp(QStringLiteral("Opis"), n, QStringLiteral("OpisNaliczenia"), pkString, false);
    g->AddProp(QStringLiteral("Anulowane"), n, QStringLiteral("Anulowane"), pkBoolean, false);
    g->AddProp(QStringLiteral("Dopisek"), n, QStringLiteral("Dopisek"), pkString, false);
    g->AddNaglowek(QStringLiteral("Metody płatności"));
    g->AddProp(QStringLiteral("QR możliwy"), n, QStringLiteral("QRmozliwy"), pkBoolean, true);
    g->AddProp(QStringLiteral("Kod QR"), n, QStringLiteral("KodQR"), pkBoolean, false);
    g->AddProp(QStringLiteral("Przelew możliwy"), n, QStringLiteral("PrzelewMozliwy"), pkBoolean, false);
    g->AddProp(QStringLiteral("Formularz przelewu"), n, QStringLiteral("FormularzPrzelewu"), pkBoolean, false);
    g->AddNaglowek(QStringLiteral("Faktura"));
    g->AddProp(QStringLiteral("Numer faktury"), n, QStringLiteral("NumerFaktury"), pkString, false);
    g->AddProp(QStringLiteral("Data faktury"), n, QStringLiteral("DataFaktury"), pkDataStosunek, false);
    pc->setCurrentIndex(0);
}

void TeWspolnota_Naliczenie::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Later show events must not rebuild the grids. The same flag keeps zmianaStrony idle until
    // the first filling has begun.
    if (wypelniony_)
        return;
    wypelniony_ = true;
    RunHandler([this] {
        gNaliczenie->Rebuild();
        gWiecej->Rebuild();
        Refill();
    });
}

void TeWspolnota_Naliczenie::Refill()
{
    // Without a charge the helper gets a null list. The callback writes columns 1 to 6 and leaves
    // column 0 alone.
    WypelnijTabeleKlasy(&TSkladnik::StaticClass(), sg, n_ ? n_->Skladniki() : nullptr, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* s = dynamic_cast<TSkladnik*>(obj);
                            if (!s)
                                return;
                            g->PutText(row, 1, s->Rodzaj());
                            g->PutText(row, 2, s->Tytulem());
                            g->PutCurrency(row, 3, s->Ilosc(), pfCurrency);
                            g->PutText(row, 4, s->Jm());
                            g->PutCurrency(row, 5, s->Stawka(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 6, s->Wartosc(), pfZlGr);
                        },
                        this);
}

// The memo follows the tab: read when "Więcej" shows, written back when it is left.
void TeWspolnota_Naliczenie::zmianaStrony(int strona)
{
    if (!wypelniony_ || !n_)
        return;
    // strona_ still holds the tab being left, so this test has to come before the assignment
    // below. Going from 1 to 2 saves the text first, and the preview that follows is made from the
    // charge with the new text in it.
    if (strona_ == kStronaWiecej && strona != kStronaWiecej)
        n_->SetTekstPod(mTekstPod->toPlainText());
    strona_ = strona;
    if (strona == kStronaWiecej)
        mTekstPod->setPlainText(n_->TekstPod());
    else if (strona == kStronaWizualizacja) {
        // An active view draws at once. Otherwise it is only started here, and OnActive does the
        // drawing; calling pokazWizualizacje now would return without showing anything.
        if (edge->Active())
            pokazWizualizacje();
        else
            edge->SetActive(true);
    }
}

void TeWspolnota_Naliczenie::pokazWizualizacje()
{
    // Reached from both the tab change and OnActive, so it checks for itself that there is a
    // charge and an active view.
    if (!n_ || !edge->Active())
        return;
    // the charge's printout as a view: its PDF made when there is none yet (never mailed)
    TPrzegladarkaWizualizacji p;
    p.OtworzPdf = [this](const QString& plik) { edge->SetPDF(plik); };
    // The text is plain, while the view takes HTML, so it is escaped: "a < b" goes in as "a &lt;
    // b" and is shown as typed.
    p.PokazTekst = [this](const QString& tekst) { edge->SetBody(tekst.toHtmlEscaped()); };
    TWynikWizualizacji wynik;
    Wizualizacja(*n_, &p, QString(), wynik);
    // An empty path means that there is no file to pass on.
    if (!wynik.Plik.isEmpty())
        SetPlikTymczasowy(wynik.Plik);
}

void TeWspolnota_Naliczenie::bNowySkladnikClick()
{
    if (!n_)
        return;
    // The component is created with the charge as its parent argument. The result is not looked
    // at, and the list is filled again whether or not the entry was accepted.
    DodajIPokaz(sg, n_->Skladniki(), new TSkladnik(0, n_), false);
    Refill();
}

void TeWspolnota_Naliczenie::bEdytujClick()
{
    // The check comes first because EdytujWybrany works on the grid's current object, which may be
    // missing or not a component.
    WspWymagajWiersza(dynamic_cast<TSkladnik*>(sg->CurrentObject()) != nullptr, QStringLiteral("składnik"));
    EdytujWybrany(sg);
    Refill();
    // The grid above shows values read from the same charge, so its texts are read again after a
    // component has been edited.
    gNaliczenie->RefreshTexts();
}

void TeWspolnota_Naliczenie::bGotoweClick()
{
    // Takes in values still held by open editors in both grids; closing without this could lose
    // the last one typed.
    gNaliczenie->ApplyEdits();
    gWiecej->ApplyEdits();
    // Closing fires no tab change, so a text still on show is saved here. If the tab was left
    // earlier, zmianaStrony has saved it already.
    if (n_ && strona_ == kStronaWiecej)
        n_->SetTekstPod(mTekstPod->toPlainText());
    accept();
}

// True only when the window ends through accept, as bGotoweClick does. False does not mean an
// unchanged charge: text saved by a tab change stays in it, and nothing here takes it back.
bool TeWspolnota_Naliczenie::Pokaz(TNaliczenie& naliczenie)
{
    TeWspolnota_Naliczenie okno(TwoxForm::MainForm);
    okno.Wczytaj(&naliczenie);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}

/*
 * Two modal editors write straight into a VAT row or a simple VAT entry through property grids. In
 * both, Pokaz creates the window, Ustaw hands it the object, FormShow fills the grids when the
 * window appears, and Gotowe applies the pending edits, runs the register's check and closes. The
 * object stays the caller's and has to outlive the window, because the grids are bound to it. In
 * the row editor the amount grids depend on the chosen side, and the first page is rebuilt to show
 * new totals. The last function hooks both editors into the register.
 */
#include "tax/ui/TeVAT_Wiersz.h"

#include "core/WoxFiles.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "registers/algo.h"
#include "shell/woxSlowniki.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The money slots by their editor captions; each row edits the slot's published property.
void dodajKolumny(TwoxPropGrid* g, TWierszVAT* w, std::initializer_list<int> kolumny)
{
    // Rows come out in the order of the list, not of the published properties. Each number is
    // matched by kind and Index: for kv10 the first Currency property whose Index is kv10 is
    // added, and break keeps a second match from giving another row. A number with no such
    // property adds nothing and raises no error.
    for (int k : kolumny)
        for (const TPropInfo* p : w->ClassType().Properties())
            if (p->Kind == TPropKind::Currency && p->Index == k) {
                g->AddProp(NazwaKolumnyVAT(k), w, p->Name, pkZlGr, false);
                break;
            }
}

} // namespace

// ===================================================================== TeVAT_Wiersz

TeVAT_Wiersz::TeVAT_Wiersz(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeVAT_Wiersz"));
    setWindowTitle(QStringLiteral("Wiersz ewidencji VAT"));
    resize(720, 640);
    auto* l = new QVBoxLayout(this);
    lbOstrzezenie = new QLabel(QStringLiteral("Możliwość ręcznego wprowadzeni wiersza VAT służy wyłącznie sytuacjom "
                                              "nadzwyczajnym, których nie da się obsłużyć funkcjami automatycznymi. W przypadku "
                                              "sprzedaży, zakupów i kosztów należy wprowadzić dokumenty w modułach źródłowych, a "
                                              "następnie zassać je do miesiąca, który podlega księgowaniu. "),
                               this);
    lbOstrzezenie->setObjectName(QStringLiteral("lbOstrzezenie"));
    lbOstrzezenie->setWordWrap(true);
    l->addWidget(lbOstrzezenie);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    up = new TwoxPropGrid(pc);
    up->setObjectName(QStringLiteral("up"));
    pc->addTab(up, QStringLiteral("Podstawowe dane"));
    auto* kwoty = new QWidget(pc);
    auto* lk = new QVBoxLayout(kwoty);
    tc = new QTabBar(kwoty);
    tc->setObjectName(QStringLiteral("tc"));
    // The tab positions are codes: 0 for the output side, 1 for the input side, 2 for both.
    // FormShow and tcChange use these numbers and bGotoweClick passes them to the register, so the
    // tabs can't be reordered on their own.
    tc->addTab(QStringLiteral("Ewidencja - VAT należny"));
    tc->addTab(QStringLiteral("Ewidencja - VAT naliczony"));
    tc->addTab(QStringLiteral("Obie strony deklaracji"));
    lk->addWidget(tc);
    lk->addWidget(new QLabel(QStringLiteral("Kwoty netto:"), kwoty));
    uf = new TwoxPropGrid(kwoty);
    uf->setObjectName(QStringLiteral("uf"));
    lk->addWidget(uf);
    lk->addWidget(new QLabel(QStringLiteral("Kwoty VAT:"), kwoty));
    ufV = new TwoxPropGrid(kwoty);
    ufV->setObjectName(QStringLiteral("ufV"));
    lk->addWidget(ufV);
    pc->addTab(kwoty, QStringLiteral("Kwoty"));
    l->addWidget(pc, 1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    l->addWidget(bGotowe, 0, Qt::AlignRight);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Connected only after the tabs exist: Qt already emits currentChanged when the first tab is
    // added, and there is no row to show at that point.
    connect(tc, &QTabBar::currentChanged, this, [this](int) { RunHandler([this] { tcChange(); }); });
    // currentChanged comes after the switch, so inside pcChanging currentIndex() is the page just
    // opened, not the one left.
    connect(pc, &QTabWidget::currentChanged, this, [this](int) { RunHandler([this] { pcChanging(); }); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The child grids are deleted later, by the QWidget base destructor. Their rows are dropped here
// first, while the VAT row they are bound to still exists.
TeVAT_Wiersz::~TeVAT_Wiersz()
{
    up->ClearItems();
    uf->ClearItems();
    ufV->ClearItems();
}

// Keeps a bare pointer and shows nothing by itself. FormShow reads it, so it has to be set before
// exec().
void TeVAT_Wiersz::Ustaw(TWierszVAT* wiersz) { wiersz_ = wiersz; }

// Builds the first page from the row's current state. FormShow and pcChanging both call it, and
// clearing the grid first keeps a repeated run from doubling the rows.
void TeVAT_Wiersz::budujPodstawowe()
{
    TWierszVAT* w = wiersz_;
    up->ClearItems();
    up->AddProp(QStringLiteral("Status"), w, QStringLiteral("Status"), pkString, true);
    if (w->JestSklonowany())
        up->AddProp(QStringLiteral("Sklonowany do"), w, QStringLiteral("_GUID_Klonu"), pkString, true);
    if (w->JestWystornowany())
        up->AddProp(QStringLiteral("Wystornowany do"), w, QStringLiteral("_GUID_Storna"), pkString, true);
    up->AddProp(QStringLiteral("ISO"), w, QStringLiteral("KodKrajuISO"), pkString, false);
    up->AddProp(QStringLiteral("NIP (TIN)"), w, QStringLiteral("NrKontrahenta"), pkString, false);
    up->AddProp(QStringLiteral("Nazwa kontrahenta"), w, QStringLiteral("NazwaKontrahenta"), pkString, false);
    up->AddProp(QStringLiteral("Numer dowodu sprzedaży/zakupu"), w, QStringLiteral("DowodSprzedazyZakupu"), pkString, false);
    up->AddPropKind(QStringLiteral("Numer faktury KSEF"), w, QStringLiteral("NumerFakturyKSEF"), pkString, algoFakturaKSEF,
                    false);
    up->AddProp(QStringLiteral("BFK"), w, QStringLiteral("BFK"), pkBoolean, false);
    up->AddProp(QStringLiteral("OFF"), w, QStringLiteral("OFF"), pkBoolean, false);
    up->AddProp(QStringLiteral("DI"), w, QStringLiteral("DI"), pkBoolean, false);
    up->AddProp(QStringLiteral("TP istniejące powiązania"), w, QStringLiteral("TP"), pkBoolean, false);
    up->AddProp(QStringLiteral("MR_T marża - usługi turystyki"), w, QStringLiteral("MR_T"), pkBoolean, false);
    up->AddProp(QStringLiteral("MR_UZ marża - pozostałe"), w, QStringLiteral("MR_UZ"), pkBoolean, false);
    // Both totals depend on amounts edited on the other page, which is why pcChanging rebuilds
    // this grid on the way back to it.
    up->AddProp(QStringLiteral("VAT należny:"), w, QStringLiteral("RazemNalezny"), pkZlGr, true);
    up->AddProp(QStringLiteral("VAT naliczony:"), w, QStringLiteral("RazemNaliczony"), pkZlGr, true);
    up->AddProp(QStringLiteral("Data wystawienia dokumentu"), w, QStringLiteral("DataWystawieniaDokumentu"), pkData, false);
    up->AddProp(QStringLiteral("Data sprzedaży lub zakupu"), w, QStringLiteral("DataSprzedazyZakupu"), pkData, false);
    up->AddProp(QStringLiteral("Zakup: Data wpływu dokumentu"), w, QStringLiteral("DataWplywuDokZakupu"), pkData, false);
    up->AddSlownik(QStringLiteral("GTU i procedury"), w, QStringLiteral("GTU"), SlownikGTU(), false);
    up->AddProp(QStringLiteral("Korekta podstawy opodatkowania"), w, QStringLiteral("KorektaPodstawyOpodt"), pkBoolean, false);
    up->AddProp(QStringLiteral("- termin płatności:"), w, QStringLiteral("Korekta_TerminPlatnosci"), pkDataTermin, false);
    up->AddProp(QStringLiteral("- data zapłaty:"), w, QStringLiteral("Korekta_DataZaplaty"), pkData, false);
    up->AddProp(QStringLiteral("Wiersz automatyczny"), w, QStringLiteral("Automatyczny"), pkBoolean, true);
    up->AddProp(QStringLiteral("GUID dokumentu źródłowego"), w, QStringLiteral("GUID_Dokumentu"), pkString, true);
    up->AddProp(QStringLiteral("Wiersz anulowany"), w, QStringLiteral("Anulowany"), pkBoolean, false);
    up->AddProp(QStringLiteral("Pomiń ten wpis przy generowaniu JPK"), w, QStringLiteral("PominPrzyJPK"), pkBoolean, false);
    up->Rebuild();
}

void TeVAT_Wiersz::FormShow()
{
    if (!wiersz_)
        return;
    lbOstrzezenie->setVisible(wiersz_->HasNoStore());
    budujPodstawowe();
    // Output is tested first, so a row that passes both tests opens on side 0. A row that passes
    // neither opens on 2, with both sides.
    const int strona = wiersz_->WierszNaleznego() ? 0 : wiersz_->WierszNaliczonego() ? 1 : 2;
    // Without the blocker the result would depend on the old tab: going from 0 to 1 would emit
    // currentChanged and build the amount grids twice, while staying on 0 would emit nothing. With
    // the signals held back, the direct call to tcChange builds them once either way.
    const QSignalBlocker blokada(tc);
    tc->setCurrentIndex(strona);
    tcChange();
    // From here on pcChanging may work. The early return above leaves this false when the window
    // is shown without a row.
    pokazane_ = true;
}

void TeVAT_Wiersz::tcChange()
{
    if (!wiersz_)
        return;
    TWierszVAT* w = wiersz_;
    const int t = tc->currentIndex();
    uf->ClearItems();
    ufV->ClearItems();
    // Side 2 passes both this test and the next, so its grids hold the output columns first and
    // the input columns after them. Side 0 takes just this block and side 1 just the next one.
    if (t == 0 || t == 2) {
        uf->AddProp(QStringLiteral("Korekta podstawy opodatkowania"), w, QStringLiteral("KorektaPodstawyOpodt"), pkBoolean,
                    false);
        dodajKolumny(uf, w, {kv10, kv11, kv12, kv13, kv14, kv15, kv17, kv19, kv22, kv23, kv25, kv27, kv29, kvMarzaSprzedaz});
        dodajKolumny(ufV, w, {kv16, kv18, kv20, kv21, kv24, kv26, kv28, kv30, kv32, kv33, kv34, kv35, kv36});
    }
    if (t == 1 || t == 2) {
        dodajKolumny(uf, w, {kv31, kv40, kv42, kvMarzaZakup});
        dodajKolumny(ufV, w, {kv41, kv43, kv44, kv45, kv46, kv47});
    }
    uf->Rebuild();
    ufV->Rebuild();
}

void TeVAT_Wiersz::pcChanging()
{
    if (pokazane_ && pc->currentIndex() == 0) {
        // The edits go into the row before the first page is rebuilt; otherwise its totals would
        // be read without the amount just typed.
        uf->ApplyEdits();
        ufV->ApplyEdits();
        budujPodstawowe();
    }
}

void TeVAT_Wiersz::bGotoweClick()
{
    if (!wiersz_)
        return;
    // All three grids are applied whatever page is open, so a value still being edited on one of
    // them is not left out of the check.
    up->ApplyEdits();
    uf->ApplyEdits();
    ufV->ApplyEdits();
    // The register gets the row together with the chosen side, 0 to 2. If it throws, accept() is
    // not reached and Pokaz does not report success.
    ZatwierdzWierszVAT(*wiersz_, tc->currentIndex());
    accept();
}

// Blocks until the window closes and returns true only after accept(). The row is edited in place,
// so the result tells how the window was closed, not whether the row changed.
bool TeVAT_Wiersz::Pokaz(TWierszVAT& wiersz)
{
    TeVAT_Wiersz okno;
    okno.Ustaw(&wiersz);
    return okno.exec() == QDialog::Accepted;
}

// ===================================================================== TeVAT_Wpis

TeVAT_Wpis::TeVAT_Wpis(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeVAT_Wpis"));
    setWindowTitle(QStringLiteral("Prosty wpis VAT"));
    resize(640, 600);
    auto* l = new QVBoxLayout(this);
    auto* pc = new QTabWidget(this);
    auto* strona = new QWidget(pc);
    auto* ls = new QVBoxLayout(strona);
    ls->addWidget(new QLabel(QStringLiteral("Formuła księgowania do VAT-7:"), strona));
    cbTyp = new QComboBox(strona);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    ls->addWidget(cbTyp);
    auto* jak = new QPushButton(QStringLiteral("BFK/OFF/DI"), strona);
    jak->setObjectName(QStringLiteral("bJakToDziala"));
    jak->setFlat(true);
    ls->addWidget(jak, 0, Qt::AlignLeft);
    uf = new TwoxPropGrid(strona);
    uf->setObjectName(QStringLiteral("uf"));
    ls->addWidget(uf, 1);
    pc->addTab(strona, QStringLiteral("Wpis VAT"));
    zaawansowane = new TwoxPropGrid(pc);
    zaawansowane->setObjectName(QStringLiteral("zaawansowane"));
    pc->addTab(zaawansowane, QStringLiteral("Zaawansowane"));
    l->addWidget(pc, 1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    l->addWidget(bGotowe, 0, Qt::AlignRight);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(jak, &QPushButton::clicked, this, [this] { RunHandler([this] { bJakToDzialaClick(); }); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The same order as in the row editor: the bound rows go first, the grids later with the base
// class.
TeVAT_Wpis::~TeVAT_Wpis()
{
    uf->ClearItems();
    zaawansowane->ClearItems();
}

void TeVAT_Wpis::Ustaw(TWpisVAT* wpis) { wpis_ = wpis; }

void TeVAT_Wpis::FormShow()
{
    if (!wpis_)
        return;
    TWpisVAT* w = wpis_;
    TCustomWoxStrings rodzaje;
    // Each kind comes as a text with a number beside it. The box shows the text and keeps the
    // number as item data, so the position in the list carries no meaning.
    WypelnijRodzajeVAT(rodzaje);
    cbTyp->clear();
    for (int i = 0; i < rodzaje.Count(); ++i)
        cbTyp->addItem(rodzaje.Strings(i), rodzaje.Info(i));
    // The kind is looked up by its number. If the list lacks it, findData gives -1, the box shows
    // no choice, and bGotoweClick then passes 0.
    cbTyp->setCurrentIndex(cbTyp->findData(int(w->Rodzaj())));
    uf->ClearItems();
    uf->AddProp(QStringLiteral("Status wpisu"), w, QStringLiteral("Status"), pkString, true);
    uf->AddProp(QStringLiteral("Z dokumentu"), w, QStringLiteral("RodzajDokumentu"), pkString, true);
    uf->AddProp(QStringLiteral("Numer dokumentu"), w, QStringLiteral("NumerDokumentu"), pkString, false);
    uf->AddPropKind(QStringLiteral("Numer faktury KSEF"), w, QStringLiteral("NumerFakturyKSEF"), pkString, algoFakturaKSEF,
                    false);
    uf->AddProp(QStringLiteral("BFK"), w, QStringLiteral("BFK"), pkBoolean, false);
    uf->AddProp(QStringLiteral("OFF"), w, QStringLiteral("OFF"), pkBoolean, false);
    uf->AddProp(QStringLiteral("DI"), w, QStringLiteral("DI"), pkBoolean, false);
    uf->AddSlownik(QStringLiteral("GTU"), w, QStringLiteral("GTU"), SlownikGTU(), false);
    uf->AddProp(QStringLiteral("Data zakupu/sprzedaży"), w, QStringLiteral("Data"), pkData, false);
    uf->AddProp(QStringLiteral("Data wystawienia"), w, QStringLiteral("DataWystawienia"), pkData, false);
    uf->AddProp(QStringLiteral("Data wpływu"), w, QStringLiteral("DataWplywu"), pkData, false);
    uf->AddProp(QStringLiteral("Tytułem"), w, QStringLiteral("Tytulem"), pkString, false);
    uf->AddProp(QStringLiteral("Kwota netto"), w, QStringLiteral("Netto"), pkZlGr, false);
    uf->AddProp(QStringLiteral("Kwota podatku VAT"), w, QStringLiteral("VAT"), pkZlGr, false);
    uf->AddProp(QStringLiteral("Brutto"), w, QStringLiteral("Brutto"), pkZlGr, true);
    uf->AddProp(QStringLiteral("ISO Kod kraju"), w, QStringLiteral("KodKrajuISO"), pkString, false);
    uf->AddProp(QStringLiteral("Numer NIP/TIN"), w, QStringLiteral("NrKontrahenta"), pkString, false);
    uf->AddProp(QStringLiteral("Nazwa kontrahenta"), w, QStringLiteral("NazwaKontrahenta"), pkString, false);
    uf->AddProp(QStringLiteral("Uwagi"), w, QStringLiteral("Uwagi"), pkString, false);
    uf->Rebuild();
    zaawansowane->ClearItems();
    zaawansowane->AddProp(QStringLiteral("Status wpisu"), w, QStringLiteral("Status"), pkString, true);
    // The source entry of a clone or a storno is named by its GUID: the link is all the entry keeps.
    if (w->JestKlonem())
        zaawansowane->AddProp(QStringLiteral("Wpis, z którego sklonowano - GUID"), w, QStringLiteral("_KlonDo"), pkString, true);
    // Being a storno or a clone and having been reversed or cloned are separate facts. These two
    // rows look back at the source entry, the next two look forward to the entries made from this
    // one.
    if (w->JestStornem())
        zaawansowane->AddProp(QStringLiteral("Wpis, który stornowano - GUID"), w, QStringLiteral("_StornoDo"), pkString, true);
    zaawansowane->AddPropIfSet(QStringLiteral("Sklonowany do"), w, QStringLiteral("_GUID_Klonu"), pkString);
    zaawansowane->AddPropIfSet(QStringLiteral("Wystornowany do"), w, QStringLiteral("_GUID_Storna"), pkString);
    zaawansowane->AddProp(QStringLiteral("Z dokumentu"), w, QStringLiteral("RodzajDokumentu"), pkString, true);
    zaawansowane->AddProp(QStringLiteral("- z bazy danych"), w, QStringLiteral("BazaDokumentu"), pkString, true);
    zaawansowane->AddProp(QStringLiteral("- GUID"), w, QStringLiteral("GUID_Dokumentu"), pkString, true);
    zaawansowane->AddProp(QStringLiteral("Wpis automatyczny"), w, QStringLiteral("Automatyczny"), pkBoolean, true);
    zaawansowane->AddProp(QStringLiteral("Import z obcego JPK"), w, QStringLiteral("JPKimport"), pkBoolean, true);
    zaawansowane->AddProp(QStringLiteral("Nazwa pliku"), w, QStringLiteral("JPKplik"), pkString, true);
    zaawansowane->AddProp(QStringLiteral("Wpis anulowany"), w, QStringLiteral("Anulowany"), pkBoolean, false);
    zaawansowane->AddProp(QStringLiteral("Wynikowa stawka VAT"), w, QStringLiteral("StawkaWynikowa"), pkCurrency, true);
    zaawansowane->Rebuild();
    // An entry that may not be edited can still be opened and looked at; with the button disabled,
    // its changes can't be confirmed here.
    bGotowe->setEnabled(w->MoznaEdytowac());
}

void TeVAT_Wpis::bGotoweClick()
{
    if (!wpis_)
        return;
    uf->ApplyEdits();
    zaawansowane->ApplyEdits();
    // With nothing chosen there is no item data to read, so 0 is passed explicitly. A kind
    // numbered 5 is passed as 5, whatever its place in the list.
    ZatwierdzWpisVAT(*wpis_, cbTyp->currentIndex() < 0 ? 0 : cbTyp->currentData().toInt());
    accept();
}

void TeVAT_Wpis::bJakToDzialaClick()
{
    TePomoc_Aktywna::PokazPDF(QStringLiteral("ksef/modul-vat-miesiac-ksef.pdf"));
}

bool TeVAT_Wpis::Pokaz(TWpisVAT& wpis)
{
    TeVAT_Wpis okno;
    okno.Ustaw(&wpis);
    return okno.exec() == QDialog::Accepted;
}

void ZarejestrujOknaPodatkow()
{
    ZarejestrujRejestrVAT();
    // Through these hooks the register opens the editors without knowing the window classes. The
    // lambdas capture nothing, so they don't depend on the lifetime of an object.
    RejestrVATHooks.EdytujWiersz = [](TWierszVAT& w) { return TeVAT_Wiersz::Pokaz(w); };
    RejestrVATHooks.EdytujWpis = [](TWpisVAT& w) { return TeVAT_Wpis::Pokaz(w); };
    // zaplacony and data work both ways: they give the dialog its starting values and are
    // overwritten only after OK. On cancel the function returns false and the caller's values stay
    // as they were.
    RejestrVATHooks.ZaplataPodatku = [](const QString& tytul, const QString& etykietaZnacznika, bool& zaplacony,
                                        const QString& etykietaDaty, TDateTime& data) {
        TwoxFlexInputBoxArgs a;
        a.Caption = tytul;
        a.CheckLabel1 = etykietaZnacznika;
        a.Check1 = zaplacony;
        a.DateLabel1 = etykietaDaty;
        a.Date1 = data;
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        if (!r.ok)
            return false;
        zaplacony = r.check1;
        data = r.date1;
        return true;
    };
}

/*
 * Builds two windows over complaint records: a modal editor for one TReklamacja and a list of the
 * complaints of a period. The editor binds its property grids to the record by property name,
 * while the client panel and the memos are copied in by Wczytaj and back by Zapisz, so Wczytaj
 * must run before the window is used. Both the confirm button and the preview go through Zapisz
 * first. The list rereads BazaReklamacji() in Refill after its own adds and edits, taking filter
 * and period from static hooks or from the main window.
 */
#include "modules/office/ui/TeReklamacje.h"
#include "modules/office/ui/woxOknaBiura.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "modules/office/woxDef_Reklamacje.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "store/woxWizualizacja.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/woxEdge.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A zero date counts as no date and gives empty text, so a complaint without a deadline gets a
// blank cell instead of the calendar's start day.
QString rekOknoDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

} // namespace

// ---- Complaint window ----

TeReklamacja::TeReklamacja(QWidget* owner) : TwoxForm(owner)
{
    // The order of the addTab calls below is part of the logic: the preview is added fourth, and
    // the currentChanged handler recognises it by index 3. A tab inserted before it means changing
    // that number too.
    setWindowTitle(QStringLiteral("Zgłoszenie reklamacyjne"));
    resize(940, 620);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    auto* s1 = new QWidget(pc);
    auto* l1 = new QHBoxLayout(s1);
    przyjecie = new TwoxPropGrid(s1);
    przyjecie->setObjectName(QStringLiteral("przyjecie"));
    l1->addWidget(przyjecie, 3);
    auto* p1 = new QVBoxLayout;
    frame = new TWoxPanelDane(s1);
    frame->setObjectName(QStringLiteral("frame"));
    // The shared client panel gets its own caption here because in this window the person
    // described is the one making the complaint.
    frame->SetMemoLabelCaption(QStringLiteral("Dane zgłaszającego:"));
    p1->addWidget(frame, 1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), s1);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    p1->addWidget(bGotowe, 0, Qt::AlignRight);
    l1->addLayout(p1, 2);
    pc->addTab(s1, QStringLiteral("Przyjęcie"));

    auto* s2 = new QWidget(pc);
    auto* l2 = new QHBoxLayout(s2);
    uReklamacja = new TwoxPropGrid(s2);
    uReklamacja->setObjectName(QStringLiteral("uReklamacja"));
    l2->addWidget(uReklamacja, 1);
    auto* p2 = new QVBoxLayout;
    p2->addWidget(new QLabel(QStringLiteral("Treść reklamacji:"), s2));
    mTresc = new QPlainTextEdit(s2);
    mTresc->setObjectName(QStringLiteral("mTresc"));
    p2->addWidget(mTresc, 1);
    l2->addLayout(p2, 1);
    pc->addTab(s2, QStringLiteral("Reklamacja"));

    auto* s3 = new QWidget(pc);
    auto* l3 = new QHBoxLayout(s3);
    zalatwienie = new TwoxPropGrid(s3);
    zalatwienie->setObjectName(QStringLiteral("zalatwienie"));
    l3->addWidget(zalatwienie, 1);
    auto* p3 = new QVBoxLayout;
    p3->addWidget(new QLabel(QStringLiteral("Załatwienie reklamacji:"), s3));
    eZalatwiono = new QPlainTextEdit(s3);
    eZalatwiono->setObjectName(QStringLiteral("eZalatwiono"));
    p3->addWidget(eZalatwiono, 1);
    l3->addLayout(p3, 1);
    pc->addTab(s3, QStringLiteral("Załatwienie"));

    auto* s4 = new QWidget(pc);
    auto* l4 = new QVBoxLayout(s4);
    edgeFa = new TwoxEdge(s4);
    edgeFa->setObjectName(QStringLiteral("edgeFa"));
    l4->addWidget(edgeFa);
    pc->addTab(s4, QStringLiteral("Wizualizacja"));

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Rendering waits until the preview tab is opened, so loading a complaint costs no
    // visualisation. The reklamacja_ test covers a tab switch before Wczytaj, when there is no
    // record to save into or draw.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 3 && reklamacja_)
            RunHandler([this] { PokazWizualizacje(); });
    });
    // a read-only preview: HTML taken out after loading, no hints, no scripts
    edgeFa->OnActive = [this](TwoxEdge* e) {
        // These settings are applied on activation, before the first content goes in. The call to
        // PokazWizualizacje then finishes the request that had stopped at SetActive(true).
        e->AutoExtractHtml = true;
        e->SetScriptEnabled(false);
        RunHandler([this] { PokazWizualizacje(); });
    };
}

// Fills the window from r and keeps the bare pointer for the later save. The window does not own
// the record, so the caller must keep it alive as long as the window can still write to it, as
// Edytuj does with its reference.
void TeReklamacja::Wczytaj(TReklamacja* r)
{
    reklamacja_ = r;
    pc->setCurrentIndex(0);
    frame->SetDane(r->Klient());
    mTresc->setPlainText(r->Tresc());
    eZalatwiono->setPlainText(r->Zalatwienie());
    // Ties a grid row to a property of r by its name as text, so the compiler does not check these
    // strings: renaming a property of the record means changing them here too. Rows passing true
    // at the end are read-only, such as the invoice number and date.
    auto prop = [r](TwoxPropGrid* g, const char* napis, const char* pole, TwoxPropKind kind, bool tylkoOdczyt = false) {
        g->AddProp(QString::fromUtf8(napis), r, QString::fromLatin1(pole), kind, tylkoOdczyt);
    };
    // The dictionary name is a separate argument because it may differ from the property:
    // DowodZakupu uses "Dowod Zakupu", giving the key "ZgloszenieReklamacyjne-Dowod Zakupu". It is
    // read as UTF-8 since one name has Polish letters, while property names are plain Latin-1.
    auto slownik = [r](TwoxPropGrid* g, const char* napis, const char* pole, const char* nazwa) {
        g->AddSlownik(QString::fromUtf8(napis), r, QString::fromLatin1(pole),
                      SlownikWgNazwy(QStringLiteral("ZgloszenieReklamacyjne-") + QString::fromUtf8(nazwa)), false);
    };
    // Each of the three grids goes through the same order: old rows out, headings and rows in,
    // then Rebuild once. Clearing first keeps a second Wczytaj from adding its rows to those bound
    // to the previous complaint.
    przyjecie->ClearItems();
    przyjecie->AddNaglowek(r->Nazwa());
    prop(przyjecie, "Numer", "Numer", pkString);
    prop(przyjecie, "- z dnia", "Data", pkData);
    prop(przyjecie, "- uwagi w nagłówku", "Naglowek", pkString);
    przyjecie->AddNaglowek(QStringLiteral("TOWAR"));
    slownik(przyjecie, "Opis towaru", "Towar", "Towar");
    slownik(przyjecie, "- ilość", "Ilosc", "Ilosc");
    prop(przyjecie, "- wartość", "Wartosc", pkZlGr);
    prop(przyjecie, "Towar", "NazwaTowaru", pkString, true);
    przyjecie->AddNaglowek(QStringLiteral("FAKTURA"));
    slownik(przyjecie, "Dowód zakupu", "DowodZakupu", "Dowod Zakupu");
    prop(przyjecie, "- z dnia", "DataZakupu", pkDataStosunek);
    prop(przyjecie, "Faktura", "NumerFaktury", pkString, true);
    prop(przyjecie, "- z dnia", "DataFaktury", pkData, true);
    prop(przyjecie, "Przyjęto", "Przyjeto", pkBoolean);
    prop(przyjecie, "- data przyjęcia", "DataPrzyjecia", pkDataStosunek);
    przyjecie->Rebuild();

    uReklamacja->ClearItems();
    uReklamacja->AddNaglowek(QStringLiteral("TRYB REKLAMACJI"));
    prop(uReklamacja, "Rękojmia", "Rekojmia", pkBoolean);
    prop(uReklamacja, "Gwarancja", "Gwarancja", pkBoolean);
    prop(uReklamacja, "Konsument", "Konsument", pkBoolean);
    prop(uReklamacja, "+ Rzecznik Konsumenta", "RzecznikKonsumenta", pkBoolean);
    uReklamacja->AddNaglowek(QStringLiteral("ŻĄDANIE"));
    slownik(uReklamacja, "Żądanie reklamującego", "ZadanieKlienta", "Żądanie reklamującego");
    prop(uReklamacja, "Termin rozpatrzenia", "Termin", pkDataTermin);
    prop(uReklamacja, "Dodatkowe informacje", "TerminInfo", pkString);
    uReklamacja->AddNaglowek(QStringLiteral("RZECZOZNAWCA"));
    prop(uReklamacja, "Opinia rzeczoznawcy", "OpiniaRzeczoznawcy", pkBoolean);
    prop(uReklamacja, "- z dnia", "DataOpiniiRzeczoznawcy", pkDataStosunek);
    uReklamacja->Rebuild();

    zalatwienie->ClearItems();
    zalatwienie->AddNaglowek(QStringLiteral("ZAŁATWIENIE"));
    prop(zalatwienie, "Załatwione", "Zalatwione", pkBoolean);
    prop(zalatwienie, "- data załatwienia", "DataZalatwienia", pkDataStosunek);
    zalatwienie->AddNaglowek(QStringLiteral("UZNANIE"));
    prop(zalatwienie, "Uznanie", "Uznanie", pkBoolean);
    prop(zalatwienie, "- data uznania", "DataUznania", pkDataStosunek);
    prop(zalatwienie, "Zwrot ceny zakupu", "ZwrotCeny", pkBoolean);
    prop(zalatwienie, "- w kwocie:", "KwotaZwrotuCeny", pkZlGr);
    prop(zalatwienie, "Zwrot innych kosztów", "ZwrotKosztowKlienta", pkBoolean);
    prop(zalatwienie, "- w kwocie:", "KwotaZwrotuKosztow", pkZlGr);
    zalatwienie->AddNaglowek(QStringLiteral("ODMOWA"));
    prop(zalatwienie, "Odmowa", "Odmowa", pkBoolean);
    prop(zalatwienie, "- data odmowy", "DataOdmowy", pkDataStosunek);
    prop(zalatwienie, "Zwrot do klienta", "ZwrotDoKlienta", pkBoolean);
    prop(zalatwienie, "- data zwrotu", "DataZwrotu", pkDataStosunek);
    prop(zalatwienie, "- numer przesyłki", "NumerPrzesylki", pkString);
    zalatwienie->AddNaglowek(QStringLiteral("KOSZTY OBSŁUGI REKLAMACJI"));
    // This row and the next bind the same properties as the two refund amounts under UZNANIE. They
    // repeat those values among the costs and are not separate sums.
    prop(zalatwienie, "- zwrot ceny", "KwotaZwrotuCeny", pkZlGr);
    prop(zalatwienie, "- zwrot innych kosztów", "KwotaZwrotuKosztow", pkZlGr);
    prop(zalatwienie, "- zwrotu towaru do klienta", "KosztZwrotuTowaru", pkZlGr);
    prop(zalatwienie, "- opinia rzeczoznawcy", "KosztOpinii", pkZlGr);
    prop(zalatwienie, "- obsługa reklamacji", "KosztObslugi", pkZlGr);
    zalatwienie->Rebuild();
}

// Brings the record up to date with the screen. The grids come first, through ApplyEdits, so a
// value still being typed is taken over; the panel and the memos are not bound to the record and
// have to be copied by hand.
void TeReklamacja::Zapisz()
{
    przyjecie->ApplyEdits();
    uReklamacja->ApplyEdits();
    zalatwienie->ApplyEdits();
    // Without a client in the panel the record keeps the one it had; an empty panel does not clear
    // it.
    if (frame->Dane())
        reklamacja_->SetOdbiorca(frame->Dane());
    reklamacja_->SetTresc(mTresc->toPlainText());
    reklamacja_->SetZalatwienie(eZalatwiono->toPlainText());
}

// Confirms the window. Zapisz has to come first, because the date check and the test for an empty
// number read the record and not the controls. The number is drawn last, so a number typed into
// the grid is already in the record and stays.
void TeReklamacja::bGotoweClick()
{
    Zapisz();
    WymagajDatyWykazu(reklamacja_->Data(), QStringLiteral("Zgłoszenie z dnia"), QStringLiteral("Reklamacje"));
    // only a new complaint takes a number of the series
    if (reklamacja_->HasNoStore() && reklamacja_->Numer().isEmpty())
        reklamacja_->SetNumer(reklamacja_->GetKolejnyNumer());
    // Makes exec() return Accepted, which Edytuj passes on as true.
    accept();
}

// Works in two passes. While the browser control is inactive it only switches it on and returns;
// the OnActive handler then calls this method again, and that pass draws. Zapisz runs in both, so
// the picture shows what is on the screen at that moment.
void TeReklamacja::PokazWizualizacje()
{
    Zapisz();
    if (!edgeFa->Active()) {
        edgeFa->SetActive(true);
        return;
    }
    TPrzegladarkaWizualizacji p;
    // The visualisation answers through one of these callbacks, with a PDF path or with plain
    // text. The text is escaped because SetBody takes HTML: "a < b" goes in as "a &lt; b" and is
    // shown as typed, not read as a tag.
    p.OtworzPdf = [this](const QString& plik) { edgeFa->SetPDF(plik); };
    p.PokazTekst = [this](const QString& tekst) { edgeFa->SetBody(tekst.toHtmlEscaped()); };
    TWynikWizualizacji wynik;
    Wizualizacja(*reklamacja_, &p, QString(), wynik);
    // An empty Plik means the visualisation left no file to register as temporary.
    if (!wynik.Plik.isEmpty())
        SetPlikTymczasowy(wynik.Plik);
}

// Runs the editor modally over the caller's record. True means it was confirmed with Gotowe;
// closing the window in another way gives false. Storing the record is left to the caller.
bool TeReklamacja::Edytuj(TReklamacja& r)
{
    TeReklamacja w(TwoxForm::MainForm);
    w.Wczytaj(&r);
    return w.exec() == QDialog::Accepted;
}

// Starts from an invoice line the caller already has, so there is nothing to pick. It has no grid
// to show the result in, hence DodajDoListy here and DodajIPokaz in the module window. The result
// of DodajDoListy goes back to the caller.
bool ReklamacjaDlaPozycji(TTowar& pozycja)
{
    return DodajDoListy(BazaReklamacji(), TReklamacja::CreateDlaTowaru(0, nullptr, &pozycja), false);
}

// ---- Module window ----

std::function<QString()> TeReklamacje::TekstFiltru;
// Like TekstFiltru, the two date hooks are static and so shared by all instances of the window. An
// empty function means that Refill falls back to the main window; a set one wins over it.
std::function<TDateTime()> TeReklamacje::DataOd;
std::function<TDateTime()> TeReklamacje::DataDo;

TeReklamacje::TeReklamacje(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Reklamacje"));
    resize(1100, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    auto* bNowa = new QPushButton(QStringLiteral("Zgłoszenie reklamacyjne"), this);
    bNowa->setObjectName(QStringLiteral("bNowa"));
    auto* bDoFaktury = new QPushButton(QStringLiteral("Zgłoszenie do faktury"), this);
    bDoFaktury->setObjectName(QStringLiteral("bDoFaktury"));
    pasek->addWidget(bNowa);
    pasek->addWidget(bDoFaktury);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    tcJakie = new QTabBar(this);
    tcJakie->setObjectName(QStringLiteral("tcJakie"));
    tcJakie->addTab(QStringLiteral("otwarte"));
    tcJakie->addTab(QStringLiteral("załatwione"));
    tcJakie->addTab(QStringLiteral("wszystkie"));
    uklad->addWidget(tcJakie);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Reklamacje"));
    // The column count, the headers, the widths and the column numbers used in Refill and in the
    // colour handler have to agree. Inserting a column shifts all the later numbers, for example 4
    // for the status and 9 for the client.
    sg->SetColCount(16);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("typ"),
                          QStringLiteral("status"), QStringLiteral("termin"), QStringLiteral("towar"),
                          QStringLiteral("data zakupu"), QStringLiteral("wartość"), QStringLiteral("klient"),
                          QStringLiteral("reklamacja"), QStringLiteral("żądanie"), QStringLiteral("załatwienie"),
                          QStringLiteral("uznanie"), QStringLiteral("odmowa"), QStringLiteral("koszt")});
    const int szer[] = {32, 90, 80, 110, 110, 80, 160, 80, 80, 180, 160, 120, 80, 80, 80, 80};
    for (int i = 0; i < 16; ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    auto* pm = new QMenu(this);
    // The action is copied into the slot, since this helper and its arguments are gone when the
    // constructor ends but the menu lives on. Without a third argument the key sequence is empty
    // and the entry has no shortcut.
    auto pozycja = [&](const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = {}) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Zgłoszenie reklamacyjne..."), [this] { bNowaClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Edycja..."), [this] { WymagajWiersza(sg, QStringLiteral("reklamację")); EdytujWybrany(sg); Refill(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj"), [this] { WymagajWiersza(sg, QStringLiteral("reklamację")); sg->PrintSelected(); });
    pozycja(QStringLiteral("Drukuj wykaz"), [this] { DrukujTabele(sg, QString(), 1); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    sg->PopupMenu = pm;
    // the list's print, PDF, mail and list labels, bound to the grid and its menu
    TWoxPanelGrida::NadListe(this, uklad, sg, pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); Refill(); }); };
    // the outcome shows in the status cell, a consumer's complaint in the client's cell
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kolumna, bool zaznaczony, QColor& tlo, QColor&, bool&, QFont&) {
        // A selected row keeps the grid's own colours, as does a row whose object is not a
        // complaint.
        auto* r = dynamic_cast<TReklamacja*>(obj);
        if (!r || zaznaczony)
            return;
        // Refusal is tested before acceptance, so a complaint with both flags set gets the grey of
        // a refusal and not the green.
        if (kolumna == 4 && r->Odmowa())
            tlo = QColor(249, 249, 249);
        else if (kolumna == 4 && r->Uznanie())
            tlo = QColor(224, 234, 181);
        else if (kolumna == 9 && r->Konsument())
            tlo = r->RzecznikKonsumenta() ? QColor(239, 239, 239) : QColor(249, 249, 249);
    };
    connect(bNowa, &QPushButton::clicked, this, [this] { RunHandler([this] { bNowaClick(); }); });
    connect(bDoFaktury, &QPushButton::clicked, this, [this] { RunHandler([this] { bDoFakturyClick(); }); });
    // Connected after the tabs are added, because QTabBar already emits currentChanged when its
    // first tab makes index 0 current.
    connect(tcJakie, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

void TeReklamacje::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Must be set before Refill, which returns at once while it is false. The list is also reread
    // when the window is shown again.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeReklamacje::Refill()
{
    if (!pokazany_)
        return;
    // The order of choice is hook, then main window, then nothing. Without a main window the text
    // stays empty and both dates are 0, so the query below still gets defined values.
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    auto* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
    const TDateTime od = DataOd ? DataOd() : belka ? belka->GetDataOd() : 0;
    const TDateTime doDnia = DataDo ? DataDo() : belka ? belka->GetDataDo() : 0;
    TwoxTempList wszystkie;
    TWoxCommonObject::WybierzZBazy(*BazaReklamacji(), wszystkie, filtr, true, od, doDnia);
    // the tabs keep the open, the resolved or every complaint
    const int zakladka = tcJakie->currentIndex();
    TwoxTempList lista;
    for (int i = 0; i < wszystkie.Count(); ++i) {
        auto* r = dynamic_cast<TReklamacja*>(wszystkie.GetItem(i));
        // Tab 0 compares the flag with false and keeps the open complaints, tab 1 compares it with
        // true and keeps the resolved ones, and tab 2 passes both.
        if (r && (zakladka == 2 || r->Zalatwione() == (zakladka == 1)))
            lista.DodajObiekt(r, false);
    }
    const TDateTime dzis = Date();
    WypelnijTabeleKlasy(&TReklamacja::StaticClass(), sg, &lista, 0, false,
                        [dzis](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* r = dynamic_cast<TReklamacja*>(obj);
                            if (!r)
                                return;
                            g->PutText(row, 1, r->Numer());
                            g->PutDate(row, 2, r->Data());
                            g->PutText(row, 3, r->Typ());
                            g->PutText(row, 4, r->Status());
                            // bold while the deadline of an open complaint is still ahead
                            const bool biezacy = !r->Zalatwione() && std::floor(dzis) < std::floor(r->Termin());
                            // The whole part of a TDateTime is the day, so both sides are floored
                            // to leave the time out. With today at 45000.6, a deadline of 45001.25
                            // is bold, but 45000.9 is still today and stays plain. A zero deadline
                            // is never bold.
                            KomorkaDaty(g, row, 5, r->Termin(),
                                        biezacy ? QStringLiteral("<b>") + rekOknoDzien(r->Termin()) + QStringLiteral("</b>")
                                                : rekOknoDzien(r->Termin()));
                            g->PutText(row, 6, r->Towar());
                            g->PutDate(row, 7, r->DataZakupu());
                            g->PutCurrency(row, 8, r->Wartosc(), pfZlGr);
                            g->PutText(row, 9, SafeDaneText(r->Klient(), 1));
                            g->PutText(row, 10, r->Tresc());
                            g->PutText(row, 11, r->ZadanieKlienta());
                            // This date and the next two are written only when their flag is set,
                            // so a date left in the record after the flag was cleared does not
                            // show as an outcome.
                            if (r->Zalatwione())
                                g->PutDate(row, 12, r->DataZalatwienia());
                            if (r->Uznanie())
                                g->PutDate(row, 13, r->DataUznania());
                            if (r->Odmowa())
                                g->PutDate(row, 14, r->DataOdmowy());
                            g->PutCurrency(row, 15, r->Koszt(), pfZlGr);
                        },
                        this);
}

void TeReklamacje::bNowaClick()
{
    // The outcome of adding is not examined; Refill simply rereads the store. A new complaint
    // therefore appears only if it fits the current tab, filter and period.
    DodajIPokaz(sg, BazaReklamacji(), new TReklamacja(), false);
    Refill();
}

void TeReklamacje::bDoFakturyClick()
{
    TFaktura* f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), 0, 0);
    if (!f)
        return;
    // The names carry the invoice lines as their objects, which is how the pick below gets from a
    // chosen text back to a TTowar.
    std::unique_ptr<TWoxStrings> nazwy = f->ListaNazwPozycji();
    if (!nazwy || nazwy->Count() == 0)
        MsgErrorAbortJoin({QStringLiteral("Ta faktura nie ma żadnych pozycji."), QStringLiteral("\r\n"), f->Numer()});
    TPickResult wynik;
    WybierzZListy(nazwy.get(), QStringLiteral("Wybierz towar z faktury"), f->Numer(), 0, QString(), 0, wynik);
    // A cancelled pick and an object that is not a TTowar both end as null, and no complaint is
    // created.
    auto* towar = wynik.Chosen ? dynamic_cast<TTowar*>(wynik.Object) : nullptr;
    if (!towar)
        return;
    DodajIPokaz(sg, BazaReklamacji(), TReklamacja::CreateDlaTowaru(0, nullptr, towar), false);
    Refill();
}

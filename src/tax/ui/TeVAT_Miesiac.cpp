/*
 * Shows one VAT month as a grid of entries with a second page for correction data, and hands each
 * command on to the month, the selected entry or another window. The month is borrowed by pointer:
 * it is set first, then FormShow fills the pages, and from there Odswiez is the one place that
 * rebuilds the list, the column visibility, the enabled commands, the title and the remarks.
 * Commands that may change the month end by calling it, so the screen is read back from the month
 * and not patched. The Refilled flag keeps the filter and tab signals quiet while the window is
 * being prepared.
 */
#include "tax/ui/TeVAT_Miesiac.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "documents/Wox_dm_Faktury.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "tax/woxDef_WpisVAT.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/ui/TeFiskalne_Analiza.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The position in this list is the grid's column number, and vatmWiersz writes by the same
// numbers. Inserting a heading therefore means renumbering the Put calls and also columns 13 and
// 14, which Odswiez shows or hides. Column 0, "lp", is not written by vatmWiersz.
const QStringList vatmNaglowki{QStringLiteral("lp"),        QStringLiteral("status"),        QStringLiteral("data wyst."),
                               QStringLiteral("data sprz/zak"), QStringLiteral("dokument"),  QStringLiteral("numer KSEF"),
                               QStringLiteral("ozn"),       QStringLiteral("GTU"),           QStringLiteral("data wpływu"),
                               QStringLiteral("kontrahent"), QStringLiteral("kraj"),         QStringLiteral("NIP"),
                               QStringLiteral("podstawa"),  QStringLiteral("należny"),       QStringLiteral("naliczony")};

// Used for the document, contractor and NIP of a full register row, so a gap there is spelled out.
// The TWpisVAT branch writes the same columns without it and leaves an empty value empty.
QString vatmBrak(const QString& s) { return s.isEmpty() ? QStringLiteral("brak") : s; }

// Row callback that Odswiez passes to the grid filler. The object's dynamic type picks the branch,
// because the two kinds of entry offer the same columns through differently named getters. An
// object of neither type leaves its row without text, so a new kind of entry needs its own branch
// here.
void vatmWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    if (auto* r = dynamic_cast<TWierszVAT*>(obj)) {
        g->PutText(row, 1, JoinValues(QStringLiteral(" "), {r->Status(), r->Pola()}));
        g->PutDate(row, 2, r->DataWystawieniaDokumentu());
        g->PutDate(row, 3, r->DataSprzedazyZakupu());
        g->PutText(row, 4, vatmBrak(r->DowodSprzedazyZakupu()));
        g->PutText(row, 5, r->NumerFakturyKSEF());
        g->PutText(row, 6, r->Oznaczenia());
        // Boolean slots 9, 10 and 11 of the row become the marks TP, MR_T and MR_UZ beside the GTU
        // code; a slot that is not set hands an empty string to the join. The other branch shows
        // the GTU code alone.
        g->PutText(row, 7, JoinValues(QStringLiteral(" "), {r->GTU(), r->GetBoolean1(9) ? QStringLiteral("TP") : QString(),
                                                           r->GetBoolean1(10) ? QStringLiteral("MR_T") : QString(),
                                                           r->GetBoolean1(11) ? QStringLiteral("MR_UZ") : QString()}));
        g->PutDate(row, 8, r->DataWplywuDokZakupu());
        g->PutText(row, 9, vatmBrak(r->NazwaKontrahenta()));
        g->PutText(row, 10, r->KodKrajuISO());
        g->PutText(row, 11, vatmBrak(r->NrKontrahenta()));
        g->PutCurrency(row, 12, r->RazemNetto(), pfKwotaBezWaluty);
        g->PutCurrency(row, 13, r->RazemNalezny(), pfKwotaBezWaluty);
        g->PutCurrency(row, 14, r->RazemNaliczony(), pfKwotaBezWaluty);
    } else if (auto* w = dynamic_cast<TWpisVAT*>(obj)) {
        g->PutText(row, 1, w->Status());
        g->PutDate(row, 2, w->DataWystawienia());
        g->PutDate(row, 3, w->Data());
        g->PutText(row, 4, w->NumerDokumentu());
        g->PutText(row, 5, w->NumerFakturyKSEF());
        g->PutText(row, 6, w->Oznaczenia());
        g->PutText(row, 7, w->GTU());
        g->PutDate(row, 8, w->DataWplywu());
        g->PutText(row, 9, w->NazwaKontrahenta());
        g->PutText(row, 10, w->KodKrajuISO());
        g->PutText(row, 11, w->NrKontrahenta());
        g->PutCurrency(row, 12, w->Netto(), pfKwotaBezWaluty);
        g->PutCurrency(row, 13, w->VATNalezny(), pfKwotaBezWaluty);
        g->PutCurrency(row, 14, w->VATNaliczony(), pfKwotaBezWaluty);
    }
}

// Only reorders the arguments for PrzyciskPaska, so that the object name stands next to the window
// in the constructor's calls.
TwoxClickableLabel* vatmPrzycisk(QHBoxLayout* pasek, QWidget* okno, const char* nazwa, const QString& napis, TWoxGlyph glif,
                            std::function<void()> akcja)
{
    return PrzyciskPaska(pasek, okno, napis, glif, std::move(akcja), nazwa);
}

} // namespace

// Sets the form's name, title, size and layout and returns the empty tab widget, to which the
// caller adds pages. The width follows the main form but not below 900: a main form of 1400 gives
// 1400, one of 800 gives 900, and without a main form it is 1100. The tab widget is a child of the
// form, so the caller must not delete it.
QTabWidget* RamaOknaMiesiaca(TwoxForm& okno, const QString& klasa, const QString& tytul)
{
    okno.setObjectName(klasa);
    okno.setWindowTitle(tytul);
    int szerokosc = 1100;
    if (TwoxForm::MainForm)
        szerokosc = qMax(900, TwoxForm::MainForm->width());
    okno.resize(szerokosc, 640);
    auto* uklad = new QVBoxLayout(&okno);
    auto* pc = new QTabWidget(&okno);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);
    return pc;
}

// Builds the widgets and connections only; no month is known yet, so nothing is filled here. The
// lambdas capture this and read miesiac_ when they run, which lets the month be set after
// construction.
TeVAT_Miesiac::TeVAT_Miesiac(QWidget* owner) : TwoxForm(owner)
{
    pc = RamaOknaMiesiaca(*this, QStringLiteral("TeVAT_Miesiac"), QStringLiteral("Rejestr VAT - Miesiąc"));

    auto* tsRejestr = new QWidget(pc);
    auto* rejestr = new QVBoxLayout(tsRejestr);
    auto* pasek = new QHBoxLayout;
    bZassij = vatmPrzycisk(pasek, this, "bZassij", QStringLiteral("Zassij dane"), b_Dodaj, [this] { bZassijClick(); });
    bZassij->setToolTip(QStringLiteral("Użyj tego przycisku, aby automatycznie wypełnić książkę wpisami ze sprzedaży, "
                                       "zakupów, kilometrówki, wynagrodzeń i ZUS."));
    bNowyWiersz = vatmPrzycisk(pasek, this, "bNowyWiersz", QStringLiteral("Wiersz ewidencji VAT"), b_Nowy,
                               [this] { bNowyWierszClick(); });
    bPrzelicz = vatmPrzycisk(pasek, this, "bPrzelicz", QStringLiteral("Przelicz miesiąc"), b_Calc, [this] { bPrzeliczClick(); });
    bWeryfikujKsiegowanie = vatmPrzycisk(pasek, this, "bWeryfikujKsiegowanie", QStringLiteral("Weryfikuj księgowanie"), b_OK,
                                         [this] { bWeryfikujClick(); });
    bJPK = vatmPrzycisk(pasek, this, "bJPK", QStringLiteral("Deklaracja + JPK"), b_XML, [this] { bJPKClick(); });
    pasek->addStretch(1);
    eFiltr = new TwoxFiltrEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->setMinimumWidth(180);
    // Each keystroke rebuilds the list. Before FormShow has finished, Odswiez returns at once, so
    // an early signal does no harm to the half-prepared window.
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Odswiez(); }); });
    pasek->addWidget(eFiltr);
    panelGrida = new TWoxPanelGrida(tsRejestr);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasek->addWidget(panelGrida);
    rejestr->addLayout(pasek);
    tc = new QTabBar(tsRejestr);
    tc->setObjectName(QStringLiteral("tc"));
    tc->addTab(QStringLiteral("Należny i naliczony"));
    tc->addTab(QStringLiteral("Należny"));
    tc->addTab(QStringLiteral("Naliczony"));
    // Connected after the three tabs are added, because adding the first tab to a QTabBar already
    // emits currentChanged, and the grid does not exist at that point. The order of the tabs gives
    // the view numbers 0, 1 and 2 used by Widok and Odswiez.
    connect(tc, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Odswiez(); }); });
    rejestr->addWidget(tc);
    sg = new TwoxGrid(tsRejestr);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(int(vatmNaglowki.size()));
    sg->SetColumnHeaders(vatmNaglowki);
    sg->Loaded();
    rejestr->addWidget(sg, 1);
    // Starts hidden. PokazUwagi and bWeryfikujClick show it when the month's check does not come
    // out as correct.
    mUwagi = new QPlainTextEdit(tsRejestr);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    mUwagi->setReadOnly(true);
    mUwagi->setMaximumHeight(110);
    mUwagi->hide();
    rejestr->addWidget(mUwagi);
    pc->addTab(tsRejestr, QStringLiteral("Rejestr"));

    auto* tsKorekta = new QWidget(pc);
    auto* uk = new QHBoxLayout(tsKorekta);
    mKorektaJPK = new QPlainTextEdit(tsKorekta);
    mKorektaJPK->setObjectName(QStringLiteral("mKorektaJPK"));
    mKorektaJPK->setReadOnly(true);
    uk->addWidget(mKorektaJPK, 1);
    auto* panel = new QVBoxLayout;
    auto* dane = new QLabel(QStringLiteral("Dane przed korektą"), tsKorekta);
    dane->setEnabled(false);
    panel->addWidget(dane);
    korekta = new TwoxPropGrid(tsKorekta);
    korekta->setObjectName(QStringLiteral("korekta"));
    korekta->setMinimumWidth(460);
    panel->addWidget(korekta, 1);
    uk->addLayout(panel, 1);
    pc->addTab(tsKorekta, QStringLiteral("Korekta"));
    // Page 0 is the register and any other index rebuilds the correction page, so a third page
    // would need its own case. The Refilled test makes the setCurrentIndex call in FormShow
    // silent.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (!Refilled())
            return;
        RunHandler([this, i] {
            if (i == 0)
                Odswiez();
            else
                budujKorekte();
        });
    });

    pm = new QMenu(this);
    // Adds a menu item whose action runs through RunHandler, and returns it so that the caller can
    // keep it or give it a shortcut. The callback is copied into the connection, so the temporary
    // lambdas passed below may go out of scope.
    auto pozycja = [this](QMenu* menu, const QString& napis, std::function<void()> akcja) {
        QAction* a = menu->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    aZassij = pozycja(pm, QStringLiteral("Zassij dane..."), [this] { bZassijClick(); });
    pm->addSeparator();
    aNowyWiersz = pozycja(pm, QStringLiteral("Nowy wiersz"), [this] { bNowyWierszClick(); });
    aNowyWiersz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QMenu* zaawansowane = pm->addMenu(QStringLiteral("Zaawasowane"));
    pozycja(zaawansowane, QStringLiteral("Sklonuj wpis jako pełny wiersz"), [this] { SklonujJakoWierszClick(); });
    pm->addSeparator();
    aEdycja = pozycja(pm, QStringLiteral("Edycja"), [this] { EdycjaClick(); });
    aEdycja->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    QMenu* pokaz = pm->addMenu(QStringLiteral("Pokaż"));
    pozycja(pokaz, QStringLiteral("Fakturę źródłową"), [this] { FakturaZrodlowaClick(); });
    pozycja(pokaz, QStringLiteral("Fakturę KSEF"), [this] { FakturaKSEFClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Drukuj rejestr"), [this] { DrukujClick(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    pm->addSeparator();
    QMenu* posortuj = pm->addMenu(QStringLiteral("Posortuj"));
    aSortuj = pozycja(posortuj, QStringLiteral("wg daty wystawienia i numeru"), [this] { SortujClick(); });
    QMenu* przesun = pm->addMenu(QStringLiteral("Przesuń"));
    pozycja(przesun, QStringLiteral("W górę"), [this] { WGoreClick(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    pozycja(przesun, QStringLiteral("W dół"), [this] { WDolClick(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    pm->addSeparator();
    QMenu* kor = pm->addMenu(QStringLiteral("Korekta"));
    pozycja(kor, QStringLiteral("Sklonuj"), [this] { SklonujClick(); });
    pozycja(kor, QStringLiteral("Wystornuj"), [this] { WystornujClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Analiza fiskalna"), [this] { AnalizaFiskalnaClick(); });
    sg->PopupMenu = pm;
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdycjaClick(); }); };
    // Selected cells keep the grid's own colours. KolorKomorkiVAT answering kBialyVAT means "no
    // special colour", and the brush is then left as the grid set it. The month is tested as well,
    // since the grid may ask for colours before UstawMiesiac.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* w = dynamic_cast<TwoxWpisPodatkowy*>(obj);
        if (sel || !w || !miesiac_)
            return;
        const quint32 k = KolorKomorkiVAT(*w, *miesiac_, col);
        if (k != kBialyVAT)
            brush = QColor::fromRgb(k);
    };
}

TeVAT_Miesiac::~TeVAT_Miesiac() = default;

// UstawMiesiac must come before FormShow, which builds both pages from the stored month. The
// window lives on the stack and keeps only a pointer, so the month has to outlive the modal loop,
// as the caller's reference does here.
bool TeVAT_Miesiac::Pokaz(TMiesiacVAT& miesiac)
{
    TeVAT_Miesiac okno;
    okno.AdjustBounds();
    okno.UstawMiesiac(&miesiac);
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

// Accepts null, which hides the import and new row buttons and disables the edit commands. It does
// not fill the list; that waits for FormShow. The visibility of bZassij is decided here, while
// Odswiez later changes only whether it is enabled.
void TeVAT_Miesiac::UstawMiesiac(TMiesiacVAT* miesiac)
{
    miesiac_ = miesiac;
    bZassij->setVisible(miesiac_ && miesiac_->ZasysanieMozliwe());
    const bool edycja = miesiac_ && miesiac_->EdycjaMozliwa();
    bNowyWiersz->setVisible(edycja);
    aNowyWiersz->setEnabled(edycja);
    aEdycja->setEnabled(edycja);
}

// With Refilled off, going back to page 0 triggers no fill. The flag is turned on just before the
// single Odswiez at the end, which would otherwise return without doing anything.
void TeVAT_Miesiac::FormShow()
{
    // the remarks come with the list (Odswiez), not once before it as well
    TOperacjaBaz operacja;
    SetRefilled(false);
    pc->setCurrentIndex(0);
    budujKorekte();
    if (miesiac_)
        sg->SetNazwaTabeli(JoinValues(QStringLiteral(" · "),
                                      {QStringLiteral("Rejestr VAT"), tc->tabText(tc->currentIndex()), miesiac_->NazwaMiesiaca()}));
    SetRefilled(true);
    Odswiez();
}

// Rebuilds the property list from nothing, so it can be called on each visit to the page without
// doubling the items. Items are bound to the month by property name as text: renaming a property
// there is not caught by the compiler. Without a month the list is just left empty.
void TeVAT_Miesiac::budujKorekte()
{
    korekta->ClearItems();
    if (!miesiac_)
        return;
    korekta->AddProp(QStringLiteral("Korekta"), miesiac_, QStringLiteral("Korekta"), pkBoolean, true);
    korekta->AddProp(QStringLiteral("Korygowany"), miesiac_, QStringLiteral("Korygowany"), pkBoolean, true);
    korekta->AddProp(QStringLiteral("Ilość korekt"), miesiac_, QStringLiteral("IleKorekt"), pkInteger, true);
    // a closed month keeps its correction data as they were
    const bool ro = !miesiac_->EdycjaMozliwa();
    korekta->AddProp(QStringLiteral("Data korekty"), miesiac_, QStringLiteral("_DataKorekty"), pkDataStosunek, ro);
    korekta->AddProp(QStringLiteral("Korekta - uzasadnienie przyczyny"), miesiac_,
                     QStringLiteral("jpk_Ordzu_UzasadnieniePrzyczynyKorekty"), pkString, ro);
    korekta->AddProp(QStringLiteral("Data pliku JPK korekty"), miesiac_, QStringLiteral("DataPlikuJPKKorekty"), pkDataStosunek,
                     true);
    korekta->AddProp(QStringLiteral("Data wysyłki korekty JPK"), miesiac_, QStringLiteral("jpk_DataWysylkiKorekty"),
                     pkDataStosunek, true);
    // The reference number and the UPO are passed with false instead of ro, so unlike the date and
    // the reason above they stay editable when the month is closed.
    korekta->AddProp(QStringLiteral("Numer referencyjny korekty"), miesiac_, QStringLiteral("jpk_NumerRefKorekty"), pkString,
                     false);
    korekta->AddProp(QStringLiteral("UPO korekty"), miesiac_, QStringLiteral("jpk_Upo_Korekty"), pkString, false);
    korekta->Rebuild();
    mKorektaJPK->setPlainText(miesiac_->GetMegaString(11));
}

// QTabBar reports -1 when it has no current tab; that is treated as view 0, the one with both
// output and input tax.
int TeVAT_Miesiac::Widok() const { return tc->currentIndex() < 0 ? 0 : tc->currentIndex(); }

// Collects the month's entries into a temporary list, fills the grid from it, then brings the
// commands, title and remarks in line with the month's present state. Returns without any change
// while Refilled is off or no month is set.
void TeVAT_Miesiac::Odswiez()
{
    if (!Refilled() || !miesiac_)
        return;
    TOperacjaBaz operacja;
    const int widok = Widok();
    const QString filtr = eFiltr->text().trimmed();
    auto nowa = std::make_unique<TwoxTempList>(miesiac_->IleWpisow());
    for (int i = 0; i < miesiac_->Wpisy()->Count(); ++i) {
        auto* w = dynamic_cast<TwoxWpisPodatkowy*>(miesiac_->Wpisy()->GetItem(i));
        // An entry has to be a tax entry, belong to the chosen view and match the filter. The
        // filter is trimmed first, so one made of spaces counts as empty and lets everything in
        // the view through.
        if (w && WpisWWidokuVAT(w, widok) && (filtr.isEmpty() || w->PasujeDoFiltra(filtr)))
            nowa->AddItem(w);
    }
    WypelnijTabeleKlasy(&TwoxWpisPodatkowy::StaticClass(), sg, nowa.get(), 0, false, vatmWiersz, this);
    // View 0 shows both amounts, view 1 hides column 14 (naliczony) and view 2 hides column 13
    // (należny).
    sg->ShowColumns(widok != 2, {13});
    sg->ShowColumns(widok != 1, {14});
    // Replaced only after the grid has been filled from the new list. Assigning earlier would
    // destroy the previous list while the grid may still be showing it; the move itself does not
    // change the new list's address.
    lista_ = std::move(nowa);
    bZassij->setEnabled(miesiac_->ZasysanieMozliwe());
    aZassij->setEnabled(miesiac_->ZasysanieMozliwe());
    const bool edycja = miesiac_->EdycjaMozliwa();
    bNowyWiersz->setVisible(edycja);
    aNowyWiersz->setEnabled(edycja);
    aEdycja->setEnabled(edycja);
    aSortuj->setEnabled(edycja);
    setWindowTitle(JoinValues(QStringLiteral(" · "), {QStringLiteral("VAT"), miesiac_->NazwaMiesiaca(), miesiac_->Status()}));
    PokazUwagi();
}

// The quiet form of the check: the result goes only to the remarks box, which disappears again
// once the month is correct. bWeryfikujClick does the same and also reports in a message.
void TeVAT_Miesiac::PokazUwagi()
{
    if (!miesiac_)
        return;
    TPoprawnoscKsiegowania w;
    miesiac_->WeryfikujKsiegowanie(w);
    mUwagi->setPlainText(w.Uwagi);
    mUwagi->setVisible(!w.Poprawne);
}

// Callers use the result without testing it, so this must not return null: with no tax entry
// selected, AbortMsg has to leave by exception.
TwoxWpisPodatkowy* TeVAT_Miesiac::WybranyWpis()
{
    auto* w = dynamic_cast<TwoxWpisPodatkowy*>(sg->CurrentObject());
    if (!w)
        AbortMsg();
    return w;
}

// The old remarks are hidden first, so they do not stand beside the import as if they described
// its result. The list is refreshed before the check, so the message appears over the new entries.
void TeVAT_Miesiac::bZassijClick()
{
    mUwagi->hide();
    miesiac_->PokazZasysanie();
    Odswiez();
    bWeryfikujClick();
}

// SprawdzEdycje stands before Create: when it refuses by exception, no row has been made or added
// yet.
void TeVAT_Miesiac::bNowyWierszClick()
{
    miesiac_->SprawdzEdycje();
    DodajIPokaz(sg, miesiac_->Wpisy(), TWierszVAT::Create(miesiac_), false);
    Odswiez();
}

// Refreshes the stored JPK amounts, and only after the user agrees; a refusal leaves the month as
// it was. It finishes through bJPKClick, so the new amounts are shown at once and the list is
// refreshed when that window closes.
void TeVAT_Miesiac::bPrzeliczClick()
{
    miesiac_->SprawdzEdycje();
    if (!MsgAskJoin({QStringLiteral("Czy zaktualizować kwoty JPK?"), QStringLiteral("\r\n"),
                    QStringLiteral("Aktualizacja następuje automatycznie przy zamykaniu miesiąca.")}))
        return;
    PokazUwagi();
    miesiac_->AktualizujPolaJPK();
    bJPKClick();
}

void TeVAT_Miesiac::bWeryfikujClick()
{
    TPoprawnoscKsiegowania w;
    miesiac_->WeryfikujKsiegowanie(w);
    MsgInfo(TwoxMiesiacPodatkowy::OpisWeryfikacji(w, *miesiac_));
    mUwagi->setPlainText(w.Uwagi);
    mUwagi->setVisible(!w.Poprawne);
}

// The refresh does not depend on how the window was closed, because the month can be closed or
// opened from there, and that changes which commands are allowed here.
void TeVAT_Miesiac::bJPKClick()
{
    miesiac_->PokazJPK();
    Odswiez();
}

// The test of the month is needed even though Odswiez disables aEdycja: a double click on the grid
// calls this method directly and does not pass through the action.
void TeVAT_Miesiac::EdycjaClick()
{
    // entries of a closed month are not edited here; closing is the month's own operation
    if (!miesiac_->EdycjaMozliwa())
        return;
    if (!sg->CurrentObject())
        return;
    EdytujWybrany(sg);
    Odswiez();
}

// The heading is the default user's short data; when there is no such user, the month's name takes
// its place. The grid is printed as it stands, so the current view and filter decide which entries
// appear.
void TeVAT_Miesiac::DrukujClick()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    DrukujTabele(sg, u ? DaneKrotkoHtml(u->Dane()) : miesiac_->NazwaMiesiaca(), 1);
}

// Odswiez enables this command's menu item only while the month can be edited; there is no second
// test here.
void TeVAT_Miesiac::SortujClick()
{
    SortujWpisyVAT(*miesiac_);
    Odswiez();
}

void TeVAT_Miesiac::WGoreClick()
{
    WybranyWpis()->PrzesunWyzej();
    Odswiez();
}

void TeVAT_Miesiac::WDolClick()
{
    WybranyWpis()->PrzesunNizej();
    Odswiez();
}

void TeVAT_Miesiac::SklonujClick()
{
    WybranyWpis()->KlonujDoNastepnego(true);
    Odswiez();
}

void TeVAT_Miesiac::WystornujClick()
{
    WybranyWpis()->Wystornuj();
    Odswiez();
}

// Only a TWpisVAT can be turned into a full row; other entries, including rows that are full
// already, end with the message.
void TeVAT_Miesiac::SklonujJakoWierszClick()
{
    TwoxWpisPodatkowy* w = WybranyWpis();
    if (!dynamic_cast<TWpisVAT*>(w))
        MsgErrorAbortJoin({QStringLiteral("Funkcja zapiszania jako Wiersz VAT dostępna jest wyłącznie dla wpisu VAT.")});
    try {
        // EAbort is passed on before the general handler, so a cancelled operation is not shown as
        // an error text. Any other standard exception becomes a message, and the list is still
        // refreshed afterwards.
        SklonujJakoWierszVAT(w);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MsgInfo(QString::fromUtf8(e.what()));
    }
    Odswiez();
}

// Needs a selected tax entry and then an invoice linked to it; an entry without one ends with a
// message, not with an empty window. Nothing here changes the month, so there is no refresh.
void TeVAT_Miesiac::FakturaZrodlowaClick()
{
    auto* w = dynamic_cast<TwoxWpisPodatkowy*>(sg->RequireObject(&TwoxWpisPodatkowy::StaticClass()));
    if (!w)
        AbortMsg();
    TFaktura* f = w->GetFaktura();
    if (!f)
        MsgErrorAbortJoin({QStringLiteral("Ten wpis nie jest powiązany z fakturą.")});
    f->PokazObiekt();
}

void TeVAT_Miesiac::FakturaKSEFClick()
{
    auto* w = dynamic_cast<TwoxWpisPodatkowy*>(sg->RequireObject(&TwoxWpisPodatkowy::StaticClass()));
    if (!w)
        AbortMsg();
    T_WoxBaseObject* k = w->GetFakturaKSEF();
    if (!k)
        MsgErrorAbortJoin({QStringLiteral("Ten wpis nie jest powiązany z fakturą KSEF.")});
    k->PokazObiekt();
}

// Passes the month as a range of dates, for example the 1st to the 29th for February 2024.
void TeVAT_Miesiac::AnalizaFiskalnaClick()
{
    TeFiskalne_Analiza::Pokaz(StartOfMonth(miesiac_->Miesiac()), EndOfMonth(miesiac_->Miesiac()), this);
}

/*
 * Shows one month of the book in a modal window: its entries, amounts, printed pages and source
 * documents. Pokaz() builds the window, hands it the month through UstawMiesiac() and fills it in
 * FormShow() before running it. Handlers change the month through its own methods and then rebuild
 * the view from it, usually with Odswiez(); the grids hold temporary lists of the month's entries.
 * The Refilled() flag holds back refills until the window is ready. Adding, striking out,
 * renumbering and recalculating ask SprawdzEdycje() first.
 */
#include "tax/ui/TeKsiazka_Miesiac.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxUtils.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/ui/woxStronaPodatkowa.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxStronyKsiag.h"
#include "tax/woxZasysanieKsiazki.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The low byte is red and the third byte blue: 11922144 = 181 * 65536 + 234 * 256 + 224 gives red
// 224, green 234, blue 181.
QColor ksmKolor(qint32 k) { return QColor(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF); }

// Seventeen columns, 0 to 16, in the order in which ksmWiersz() writes them. The colour handler
// also tests two by number, 5 for the document number and 6 for the KSEF number, so an inserted
// heading affects three places.
const QStringList ksmNaglowki{
    QStringLiteral("Lp."),            QStringLiteral("Poz."),           QStringLiteral("Status"),
    QStringLiteral("Data wpisu"),     QStringLiteral("Data zdarzenia"), QStringLiteral("Nr dowodu"),
    QStringLiteral("Numer KSEF"),     QStringLiteral("Opis zdarzenia"), QStringLiteral("Towary i usługi"),
    QStringLiteral("Inne przychody"), QStringLiteral("Suma przychodu"), QStringLiteral("Towary i materiały"),
    QStringLiteral("Koszty uboczne"), QStringLiteral("Wynagrodzenia"),  QStringLiteral("Pozostałe wydatki"),
    QStringLiteral("Suma kosztu"),    QStringLiteral("Inne")};

// "VAT" stands here twice: column 8 is the tax amount on the document, column 11 the percentage of
// it taken to VAT.
const QStringList ksmNaglowkiDok{QStringLiteral("Lp."),     QStringLiteral("Poz."),         QStringLiteral("Dokument"),
                                 QStringLiteral("Numer"),   QStringLiteral("Data wystawienia"), QStringLiteral("Kontrahent"),
                                 QStringLiteral("NIP"),     QStringLiteral("Netto"),        QStringLiteral("VAT"),
                                 QStringLiteral("Brutto"),  QStringLiteral("PIT"),          QStringLiteral("VAT"),
                                 QStringLiteral("Data VAT"), QStringLiteral("W miesiącu")};

void ksmWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWpisKsiazki*>(obj);
    if (!w)
        return;
    // the entry's position in the book: a number to sort by, not to add
    g->PutNumber(row, 1, Currency::fromInt(w->Numer()), pfInteger);
    g->PutText(row, 2, w->Status());
    g->PutDate(row, 3, w->DataWpisu());
    g->PutDate(row, 4, w->DataZdarzenia());
    g->PutText(row, 5, w->NumerDokumentu());
    g->PutText(row, 6, w->NumerFakturyKSEF());
    g->PutText(row, 7, JoinValues(QStringLiteral(" · "), {w->NazwaKontrahenta(), w->OpisZdarzenia()}));
    g->PutCurrency(row, 8, w->SprzedazHandlowa(), pfKwotaBezWaluty);
    g->PutCurrency(row, 9, w->PozostalePrzychody(), pfKwotaBezWaluty);
    g->PutCurrency(row, 10, w->SumaPrzychodu(), pfKwotaBezWaluty);
    g->PutCurrency(row, 11, w->ZakupTowarow(), pfKwotaBezWaluty);
    g->PutCurrency(row, 12, w->KosztUboczny(), pfKwotaBezWaluty);
    g->PutCurrency(row, 13, w->Wynagrodzenia(), pfKwotaBezWaluty);
    g->PutCurrency(row, 14, w->PozostaleWydatki(), pfKwotaBezWaluty);
    g->PutCurrency(row, 15, w->SumaKosztu(), pfKwotaBezWaluty);
    g->PutCurrency(row, 16, w->Inne(), pfKwotaBezWaluty);
}

// Gives a rounded whole percentage: 50.00 of 200.00 is "25%", 1.00 of 3.00 is "33%". A zero base
// gives a dash, which also keeps the division from running with zero.
QString ksmProcent(Currency czesc, Currency podstawa)
{
    if (podstawa.isZero())
        return QStringLiteral("-");
    return QString::number(qRound(czesc.toDouble() * 100.0 / podstawa.toDouble())) + QStringLiteral("%");
}

void ksmWierszDok(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWpisKsiazki*>(obj);
    if (!w)
        return;
    // the entry's position in the book: a number to sort by, not to add
    g->PutNumber(row, 1, Currency::fromInt(w->Numer()), pfInteger);
    g->PutText(row, 2, w->Dokument_Typ());
    g->PutText(row, 3, w->Dokument_Numer());
    g->PutDate(row, 4, w->Dokument_DataWystawienia());
    g->PutText(row, 5, w->Dokument_Kontrahent());
    g->PutText(row, 6, w->Dokument_NIPKontrahenta());
    g->PutCurrency(row, 7, w->Dokument_Netto(), pfKwotaBezWaluty);
    g->PutCurrency(row, 8, w->Dokument_VAT(), pfKwotaBezWaluty);
    g->PutCurrency(row, 9, w->Dokument_Brutto(), pfKwotaBezWaluty);
    // the shares sort by their value and, being of different bases, add up to nothing
    const auto udzial = [g, row](int kolumna, Currency czesc, Currency podstawa) {
        // With a zero base no number is put, and the cell gets just the dash. Otherwise the text
        // is set after the number, so the cell reads "75%" while 75 remains the value to sort by.
        if (!podstawa.isZero())
            g->PutNumber(row, kolumna, Currency::fromInt(qRound(czesc.toDouble() * 100.0 / podstawa.toDouble())));
        row->SetText(kolumna, ksmProcent(czesc, podstawa));
    };
    // The two bases differ: 750.00 for PIT on 1000.00 net gives 75%, and 115.00 of 230.00 tax
    // gives 50%.
    udzial(10, w->Dokument_PIT(), w->Dokument_Netto());
    udzial(11, w->Dokument_KwotaDoVAT(), w->Dokument_VAT());
    g->PutDate(row, 12, w->Dokument_DataDoVAT());
    g->PutText(row, 13, w->Dokument_MiesiacVAT());
}

} // namespace

// miesiac_ is not set yet while this runs, so the page callbacks and button handlers reach it
// through this and read it when they are called. UstawMiesiac() must come before the first of
// them.
TeKsiazka_Miesiac::TeKsiazka_Miesiac(QWidget* owner) : TwoxForm(owner)
{
    pc = RamaOknaMiesiaca(*this, QStringLiteral("TeKsiazka_Miesiac"), QStringLiteral("Książka - Miesiąc"));

    auto* tsWpisy = new QWidget(pc);
    auto* wpisy = new QVBoxLayout(tsWpisy);
    auto* pasek = new QHBoxLayout;
    bZassij = PrzyciskPaska(pasek, this, QStringLiteral("Zassij dane"), b_Dodaj, [this] { Zassijwpisy1Click(); }, "bZassij");
    bNowyWpis = PrzyciskPaska(pasek, this, QStringLiteral("Wpis z ręki"), b_Nowy, [this] { bNowyWpisClick(); }, "bNowyWpis");
    bPrzelicz = PrzyciskPaska(pasek, this, QStringLiteral("Przelicz miesiąc"), b_Calc, [this] { Przeliczmiesic1Click(); },
                              "bPrzelicz");
    bWeryfikujKsiegowanie = PrzyciskPaska(pasek, this, QStringLiteral("Weryfikuj księgowanie"), b_OK,
                                          [this] { bWeryfikujKsiegowanieClick(); }, "bWeryfikujKsiegowanie");
    PrzyciskPaska(pasek, this, QStringLiteral("JPK"), b_XML, [this] { bJPKClick(); }, "bJPK");
    PrzyciskPaska(pasek, this, QStringLiteral("Zapłata podatku"), b_Money, [this] { bZaplataPodatkuClick(); }, "bZaplataPodatku");
    PrzyciskPaska(pasek, this, QStringLiteral("Odśwież"), b_Powtorz, [this] { Odswiez(); }, "bOdswiez");
    pasek->addStretch(1);
    eFiltr = new TwoxFiltrEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->setMinimumWidth(180);
    // Rebuilds the list on every change of the text. Before FormShow() has finished, Odswiez()
    // returns without touching the month.
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Odswiez(); }); });
    pasek->addWidget(eFiltr);
    wpisy->addLayout(pasek);
    sg = new TwoxGrid(tsWpisy);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(int(ksmNaglowki.size()));
    sg->SetColumnHeaders(ksmNaglowki);
    sg->Loaded();
    wpisy->addWidget(sg, 1);
    mUwagi = new QPlainTextEdit(tsWpisy);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    // Placeholder text in a hidden box; bWeryfikujKsiegowanieClick() replaces it and shows the box
    // when the posting is not correct.
    mUwagi->setPlainText(QStringLiteral("mam uwagi do księgowania"));
    mUwagi->setReadOnly(true);
    mUwagi->setMaximumHeight(110);
    mUwagi->hide();
    wpisy->addWidget(mUwagi);
    pc->addTab(tsWpisy, QStringLiteral("Wpisy"));

    auto* tsKwoty = new QWidget(pc);
    auto* uk = new QVBoxLayout(tsKwoty);
    auto* paskK = new QHBoxLayout;
    PrzyciskPaska(paskK, this, QStringLiteral("Zastosuj zmiany"), b_OK, [this] { bZastosujClick(); }, "bZastosuj");
    PrzyciskPaska(paskK, this, QStringLiteral("Zapłata podatku"), b_Money,
                  [this] {
                      // Refreshes the property rows and not the entries grid, because this button
                      // sits on the amounts tab.
                      miesiac_->ZaplataPodatku();
                      tsKwotyShow();
                  },
                  "bZaplataPodatku2");
    paskK->addStretch(1);
    uk->addLayout(paskK);
    kwoty = new TwoxPropGrid(tsKwoty);
    kwoty->setObjectName(QStringLiteral("kwoty"));
    uk->addWidget(kwoty, 1);
    // This page is a local variable, so pcChange() recognises it by its index, 1. A tab added
    // before it would break that test; the other pages are compared by pointer.
    pc->addTab(tsKwoty, QStringLiteral("Kwoty"));

    ksiega = new TwoxStronaPodatkowa(pc, true);
    ksiega->setObjectName(QStringLiteral("ksiega"));
    ksiega->PlikStrony = [this](bool zRozliczeniem) { return ZapiszStroneKsiegi(*miesiac_, zRozliczeniem); };
    ksiega->PlikPdf = [this] { return miesiac_->GetPdfFileName(); };
    pc->addTab(ksiega, QStringLiteral("Księga"));
    rozliczenie = new TwoxStronaPodatkowa(pc, false);
    rozliczenie->setObjectName(QStringLiteral("rozliczenie"));
    // The templates are copied before the page is built from them, as in
    // bDrukujRozliczenieClick().
    rozliczenie->TekstStrony = [this] {
        KopiujSzablonyStrony(QStringLiteral("ksiazka"));
        return miesiac_->HTMLDokumentu(QStringLiteral("ksiazka"), true);
    };
    rozliczenie->PlikPdf = [this] {
        QString plik;
        miesiac_->NazwaPlikuRozliczenia(plik);
        return plik;
    };
    pc->addTab(rozliczenie, QStringLiteral("Rozliczenie miesiąca"));

    sgDok = new TwoxGrid(pc);
    sgDok->setObjectName(QStringLiteral("sgDok"));
    sgDok->SetColCount(int(ksmNaglowkiDok.size()));
    sgDok->SetColumnHeaders(ksmNaglowkiDok);
    sgDok->Loaded();
    sgDok->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sgDokDblClick(); }); };
    pc->addTab(sgDok, QStringLiteral("Dokumenty źródłowe"));
    // The Refilled() test keeps FormShow()'s own switch to the first tab from starting a refill
    // while the window is still being set up.
    connect(pc, &QTabWidget::currentChanged, this, [this] {
        if (Refilled())
            RunHandler([this] { pcChange(); });
    });

    pm = new QMenu(this);
    auto pozycja = [this](QMenu* menu, const QString& napis, std::function<void()> akcja) {
        QAction* a = menu->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pozycja(pm, QStringLiteral("Zassij dane..."), [this] { Zassijwpisy1Click(); });
    // This action and four others are kept in members, because UstawMiesiac() enables them
    // according to the month's state.
    aNowyWpis = pozycja(pm, QStringLiteral("Nowy wpis z ręki"), [this] { bNowyWpisClick(); });
    aNowyWpis->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    aZmien = pozycja(pm, QStringLiteral("Zmień"), [this] { Zmie1Click(); });
    aZmien->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    aWykresl = pozycja(pm, QStringLiteral("Wykreśl"), [this] { Wykrel1Click(); });
    pozycja(pm, QStringLiteral("Pokaż wpis źródłowy"), [this] { Pokawpisrdowy1Click(); });
    pm->addSeparator();
    QMenu* sklonuj = pm->addMenu(QStringLiteral("Sklonuj ten wpis"));
    pozycja(sklonuj, QStringLiteral("do kolejnego miesiąca"), [this] { dokolejnegomiesica1Click(); });
    QMenu* kor = pm->addMenu(QStringLiteral("Korekta"));
    pozycja(kor, QStringLiteral("Sklonuj"), [this] { Sklonuj1Click(); });
    pozycja(kor, QStringLiteral("Wystornuj"), [this] { Wystornuj1Click(); });
    QMenu* przesun = pm->addMenu(QStringLiteral("Przesuń"));
    pozycja(przesun, QStringLiteral("W górę"), [this] { Wgr1Click(); });
    pozycja(przesun, QStringLiteral("W dół"), [this] { Wd1Click(); });
    aSortuj = pozycja(pm, QStringLiteral("Posortuj wg daty i numeru, potem ponumeruj wpisy"), [this] { Przenumerujwpisy1Click(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Odśwież wykaz"), [this] { Odswiez(); });
    aPrzelicz = pozycja(pm, QStringLiteral("Przelicz miesiąc"), [this] { Przeliczmiesic1Click(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Drukuj tabelę"), [this] { bDrukujTabeleClick(); });
    // Both book items lead to the same tab. Changing the tab raises currentChanged, and pcChange()
    // then activates the page.
    pozycja(pm, QStringLiteral("Książka"), [this] { pc->setCurrentWidget(ksiega); });
    pozycja(pm, QStringLiteral("Książka według wzoru z rozporządzenia"), [this] { pc->setCurrentWidget(ksiega); });
    pozycja(pm, QStringLiteral("Drukuj podsumowanie miesiąca"), [this] { bDrukujRozliczenieClick(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Zmie1Click(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* w = dynamic_cast<TWpisKsiazki*>(obj);
        if (sel || !w)
            return;
        // Later assignments win, so the order below is a priority. An invalid KSEF number keeps
        // its yellow cell only when neither of the next two row colours applies; an empty number
        // is not marked.
        if (col == 6 && !w->NumerFakturyKSEF().isEmpty() && !PoprawnyNumerKSEF(w->NumerFakturyKSEF()))
            brush = ksmKolor(4904703);
        const bool zus = w->Koszt_ZUS_spoleczne() || w->Koszt_ZUS_zdrowotne();
        if (zus || !w->Automatyczny() || w->Amortyzacja() || w->Spis_z_Natury())
            brush = ksmKolor(16705221);
        // Manual entries are not asked for a document, so dok is null for them and the class test
        // is skipped.
        TWoxCommonObject* dok = w->Automatyczny() ? w->GetDokument() : nullptr;
        if (dok && JestKlasyONazwieTax(dok, TwoxMiesiacPodatkowy::NazwaKlasyRodzaju(8)))
            brush = ksmKolor(11922144);
        // Marks the document number of an automatic entry whose document cannot be found. ZUS
        // costs are left out, so they may lack a document without being marked.
        if (col == 5 && w->Automatyczny() && !dok && !zus)
            brush = ksmKolor(4904703);
    };
}

// The property rows were added with the month as their object. They are dropped here, while kwoty
// still exists; the base destructor deletes the child widgets afterwards.
TeKsiazka_Miesiac::~TeKsiazka_Miesiac()
{
    kwoty->ClearItems();
}

// The window lives on the stack and keeps just a pointer to the month, so the month has to outlive
// exec(). UstawMiesiac() precedes FormShow(), which already reads the month's amounts. True means
// the dialog was accepted; closing it otherwise gives false.
bool TeKsiazka_Miesiac::Pokaz(TMiesiacKsiazka& miesiac)
{
    TeKsiazka_Miesiac okno;
    okno.AdjustBounds();
    okno.UstawMiesiac(&miesiac);
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

void TeKsiazka_Miesiac::UstawMiesiac(TMiesiacKsiazka* miesiac)
{
    miesiac_ = miesiac;
    setWindowTitle(JoinValues(QStringLiteral(" · "),
                              {QStringLiteral("Książka przychodów i rozchodów"), miesiac_->NazwaMiesiaca(), miesiac_->Status()}));
    // Taking in data has its own test, separate from editing, so the two buttons may differ for
    // one month.
    bZassij->setVisible(miesiac_->ZasysanieMozliwe());
    // Read once, when the month is set. It shapes the buttons and menu, while handlers such as
    // Wykrel1Click() call SprawdzEdycje() again at the moment of the change.
    const bool edycja = miesiac_->EdycjaMozliwa();
    bNowyWpis->setVisible(edycja);
    bPrzelicz->setEnabled(edycja);
    aNowyWpis->setEnabled(edycja);
    aZmien->setEnabled(edycja);
    aWykresl->setEnabled(edycja);
    aSortuj->setEnabled(edycja);
    aPrzelicz->setEnabled(edycja);
}

// The flag is off while the tab and the amounts are set and goes on before the last call, because
// Odswiez() does nothing without it.
void TeKsiazka_Miesiac::FormShow()
{
    SetRefilled(false);
    pc->setCurrentIndex(0);
    ksiega->bPapier->hide();
    ksiega->bPdf->hide();
    // several entries are struck out at once
    sg->SetMultiselect(true);
    tsKwotyShow();
    SetRefilled(true);
    Odswiez();
}

// Fills just the page being shown, so changes made on one tab reach the others when the user
// switches to them. Whatever is not recognised falls through to the entries list.
void TeKsiazka_Miesiac::pcChange()
{
    QWidget* w = pc->currentWidget();
    if (w == ksiega)
        ksiega->Aktywuj();
    else if (w == rozliczenie)
        rozliczenie->Aktywuj();
    else if (w == sgDok)
        sgDokShow();
    else if (pc->currentIndex() == 1)
        tsKwotyShow();
    else
        Odswiez();
}

void TeKsiazka_Miesiac::Odswiez()
{
    if (!Refilled() || !miesiac_)
        return;
    // Trimmed, so a filter of blanks counts as empty and lets every entry through.
    const QString filtr = eFiltr->text().trimmed();
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < miesiac_->Wpisy()->Count(); ++i) {
        auto* w = dynamic_cast<TWpisKsiazki*>(miesiac_->Wpisy()->GetItem(i));
        if (w && (filtr.isEmpty() || w->PasujeDoFiltra(filtr)))
            nowa->AddItem(w);
    }
    // The new list goes into the grid first, and the old one is freed by the assignment
    // afterwards. Entries keep the order they have in the month.
    WypelnijTabeleKlasy(&TWpisKsiazki::StaticClass(), sg, nowa.get(), 0, false, ksmWiersz, this);
    lista_ = std::move(nowa);
}

// Without a current entry AbortMsg() ends the action, so callers chain a method onto the result
// without a null test.
TWpisKsiazki* TeKsiazka_Miesiac::WybranyWpis()
{
    auto* w = dynamic_cast<TWpisKsiazki*>(sg->CurrentObject());
    if (!w)
        AbortMsg();
    return w;
}

// The entry is added, counted and shown before its editor opens. If EdytujProsto() returns false,
// just the second recalculation is skipped; the entry is in the month already.
void TeKsiazka_Miesiac::bNowyWpisClick()
{
    miesiac_->SprawdzEdycje();
    TWpisKsiazki* w = TWpisKsiazki::Create(miesiac_);
    w->SetAutomatyczny(false);
    w->SetDataWpisu(Date());
    w->SetDataZdarzenia(Date());
    miesiac_->Wpisy()->AddItem(w);
    miesiac_->Przelicz();
    Odswiez();
    if (w->EdytujProsto()) {
        // The edit came after the first recalculation, so the month is marked as needing another
        // and recalculated at once.
        miesiac_->SetWymagaPrzeliczenia(true);
        miesiac_->Przelicz();
    }
    Odswiez();
}

// Without a current row it returns quietly. A recalculation follows only when EdytujWybrany()
// returns true, while the list is rebuilt in both cases.
void TeKsiazka_Miesiac::Zmie1Click()
{
    if (!sg->CurrentObject())
        return;
    if (EdytujWybrany(sg)) {
        miesiac_->SetWymagaPrzeliczenia(true);
        miesiac_->Przelicz();
    }
    Odswiez();
}

void TeKsiazka_Miesiac::Wykrel1Click()
{
    miesiac_->SprawdzEdycje();
    QList<TWpisKsiazki*> wpisy;
    // The selection is copied into a list of entries first; objects of other classes are passed
    // over. The question comes up only if something remains.
    for (TWoxBaseObject* o : sg->SelectedObjects())
        if (auto* w = dynamic_cast<TWpisKsiazki*>(o))
            wpisy << w;
    if (wpisy.isEmpty())
        return;
    if (!MsgAsk(QStringLiteral("Czy na pewno anulować zaznaczone wpisy?")))
        return;
    // Entries are marked as cancelled and stay in the month's list. The month is only flagged for
    // recalculation here, under Lock(), and not recalculated by this handler.
    for (TWpisKsiazki* w : wpisy)
        w->SetAnulowany(true);
    miesiac_->Lock();
    miesiac_->SetWymagaPrzeliczenia(true);
    miesiac_->Unlock();
    Odswiez();
}

void TeKsiazka_Miesiac::Pokawpisrdowy1Click() { WybranyWpis()->PokazDokumentZrodlowy(); }

void TeKsiazka_Miesiac::dokolejnegomiesica1Click()
{
    // The argument is what separates this command from "Sklonuj" of the correction menu, which
    // passes false to the same method.
    WybranyWpis()->KlonujDoNastepnego(true);
    Odswiez();
}

void TeKsiazka_Miesiac::Sklonuj1Click()
{
    WybranyWpis()->KlonujDoNastepnego(false);
    Odswiez();
}

void TeKsiazka_Miesiac::Wystornuj1Click()
{
    WybranyWpis()->Wystornuj();
    Odswiez();
}

void TeKsiazka_Miesiac::Wgr1Click()
{
    WybranyWpis()->PrzesunWyzej();
    Odswiez();
}

void TeKsiazka_Miesiac::Wd1Click()
{
    WybranyWpis()->PrzesunNizej();
    Odswiez();
}

// Both refusals, for a month closed to editing and for a correction, come before Lock(), so they
// leave no lock behind.
void TeKsiazka_Miesiac::Przenumerujwpisy1Click()
{
    miesiac_->SprawdzEdycje();
    if (miesiac_->Korekta())
        MsgErrorAbort(QStringLiteral("Sortowanie wpisów dla miesiąca będącego korektą nie jest możliwe."));
    miesiac_->Lock();
    // Sorting has to come first, because the numbers are then given in the new order. If either
    // step throws, the catch block unlocks the month before passing the exception on.
    try {
        miesiac_->Sortuj();
        miesiac_->Przenumeruj();
    } catch (...) {
        miesiac_->Unlock();
        throw;
    }
    miesiac_->Unlock();
    Odswiez();
}

void TeKsiazka_Miesiac::bJPKClick()
{
    miesiac_->GenerujJPK(false);
    Odswiez();
}

// Rebuilds the entries list only; the amounts tab reads the payment anew when it is switched to.
void TeKsiazka_Miesiac::bZaplataPodatkuClick()
{
    miesiac_->ZaplataPodatku();
    Odswiez();
}

void TeKsiazka_Miesiac::Przeliczmiesic1Click()
{
    miesiac_->SprawdzEdycje();
    miesiac_->Przelicz();
    Odswiez();
}

// Remarks from an earlier check are hidden first, since they would not fit the new entries. The
// list is refreshed before the check runs, so the grid already shows what its message is about.
void TeKsiazka_Miesiac::Zassijwpisy1Click()
{
    mUwagi->hide();
    OtworzZasysanieKsiazki(*miesiac_);
    Odswiez();
    bWeryfikujKsiegowanieClick();
}

void TeKsiazka_Miesiac::bWeryfikujKsiegowanieClick()
{
    // Filled by WeryfikujKsiegowanie(). The message appears whatever the result; the remarks box
    // gets its text each time but is visible only when Poprawne is false.
    TPoprawnoscKsiegowania w;
    miesiac_->WeryfikujKsiegowanie(w);
    MsgInfo(TwoxMiesiacPodatkowy::OpisWeryfikacji(w, *miesiac_));
    mUwagi->setPlainText(w.Uwagi);
    mUwagi->setVisible(!w.Poprawne);
}

void TeKsiazka_Miesiac::bDrukujTabeleClick()
{
    // May be null or have no data attached; the third part of the title is then an empty string.
    // The title carries a line-break tag, so it is passed as HTML.
    TUzytkownik* u = DomyslnyUzytkownik();
    DrukujTabele(sg,
                 JoinValues(QStringLiteral(" "), {miesiac_->NazwaMiesiaca(), QStringLiteral("<BR>"),
                                                  u && u->Dane() ? DaneKrotkoHtml(u->Dane()) : QString()}),
                 0);
}

void TeKsiazka_Miesiac::bDrukujRozliczenieClick()
{
    // The month's own print, as "Podsumowanie miesiąca..." of the book's module window.
    KopiujSzablonyStrony(QStringLiteral("ksiazka"));
    miesiac_->DrukujHTML(QStringLiteral("ksiazka"), nullptr, false, 0);
}

// Clears the rows before testing the month, so without a month the grid is left empty. Properties
// are named by strings that the compiler does not check: renaming one in the month class means
// changing it here too.
void TeKsiazka_Miesiac::tsKwotyShow()
{
    kwoty->ClearItems();
    if (!miesiac_)
        return;
    TMiesiacKsiazka* m = miesiac_;
    kwoty->AddNaglowek(m->NazwaMiesiaca());
    kwoty->AddProp(QStringLiteral("Status miesiąca"), m, QStringLiteral("Status"), pkString, true);
    kwoty->AddProp(QStringLiteral("Formuła księgowania"), m, QStringLiteral("FormulaKsiegowania"), pkString, true);
    kwoty->AddProp(QStringLiteral("Przeliczony"), m, QStringLiteral("StanPrzeliczenia"), pkString, true);
    kwoty->AddNaglowek(QStringLiteral("Wpisy"));
    kwoty->AddProp(QStringLiteral("- w tym miesiącu"), m, QStringLiteral("IleWpisow"), pkInteger, true);
    kwoty->AddProp(QStringLiteral("- od początku roku"), m, QStringLiteral("WpisowNarastajaco"), pkInteger, true);
    kwoty->AddNaglowek(QStringLiteral("Spis z natury"));
    kwoty->AddProp(QStringLiteral("- na początek miesiąca"), m, QStringLiteral("Spis_Poczatek"), pkZlGr, false);
    kwoty->AddProp(QStringLiteral("- na początek roku"), m, QStringLiteral("Spis_PoczatekRoku"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("- na koniec miesiąca"), m, QStringLiteral("Spis_Koniec"), pkZlGr, false);
    if (FirmaOsobaPrawna()) {
        // no owner: the figures of an owner's health contribution would mean nothing
        kwoty->AddNaglowek(QStringLiteral("Składka zdrowotna: firma jest osobą prawną, nie opłaca składki właściciela"));
    } else {
        kwoty->AddNaglowek(QStringLiteral("Składka zdrowotna"));
        kwoty->AddProp(QStringLiteral("Dochód netto poprz. miesiąca"), m, QStringLiteral("DochodNettoPoprzedniego"), pkZlGr, true);
        kwoty->AddProp(QStringLiteral("Podstawa składki zdrowotnej"), m, QStringLiteral("PodstawaZdrowotnego"), pkZlGr, true);
        kwoty->AddProp(QStringLiteral("= Składka zdrowotna"), m, QStringLiteral("NoweZdrowotne"), pkZlGr, true);
    }
    // Follows the branch above for both kinds of firm, so a legal person also sees the ZUS costs.
    kwoty->AddNaglowek(QStringLiteral("Koszty ZUS"));
    kwoty->AddProp(QStringLiteral("Ubezpieczenie społeczne:"), m, QStringLiteral("KosztyZUS_spoleczne"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Ubezpieczenie zdrowotne:"), m, QStringLiteral("KosztyZUS_zdrowotne"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("= RAZEM:"), m, QStringLiteral("KosztyZUS_razem"), pkZlGr, true);
    kwoty->AddNaglowek(QStringLiteral("Podatek"));
    kwoty->AddProp(QStringLiteral("Zaliczka do zapłaty"), m, QStringLiteral("ZaliczkaDoZaplaty"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Zapłacono"), m, QStringLiteral("PodatekZaplacony"), pkBoolean, false);
    kwoty->AddProp(QStringLiteral("- data zapłaty"), m, QStringLiteral("DataZaplatyPodatku"), pkDataStosunek, false);
    kwoty->AddProp(QStringLiteral("- kwota zapłacona"), m, QStringLiteral("ZaliczkaZaplacona"), pkZlGr, false);
    kwoty->AddNaglowek(QStringLiteral("Symulacja roczna"));
    kwoty->AddProp(QStringLiteral("Prognozowana kwota do dopłaty"), m, QStringLiteral("PrognozowanaKwotaDoplaty"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Prognozowana kwota zwrotu"), m, QStringLiteral("PrognozowanaKwotaZwrotu"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Uwagi"), m, QStringLiteral("Uwagi"), pkString, false);
    // Called once, after the last row has been added.
    kwoty->Rebuild();
}

// The edit check stands outside the try block, so a refusal leaves the rows as they are. If the
// recalculation throws, the rows are rebuilt from the month's present values before the exception
// goes on.
void TeKsiazka_Miesiac::bZastosujClick()
{
    miesiac_->SprawdzEdycje();
    try {
        miesiac_->Przelicz();
    } catch (...) {
        tsKwotyShow();
        throw;
    }
    tsKwotyShow();
}

// Lists the month's entries without applying eFiltr, so this tab can show more rows than the
// first. Entries without a document are included as well.
void TeKsiazka_Miesiac::sgDokShow()
{
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < miesiac_->Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(miesiac_->Wpisy()->GetItem(i)))
            nowa->AddItem(w);
    WypelnijTabeleKlasy(&TWpisKsiazki::StaticClass(), sgDok, nowa.get(), 0, false, ksmWierszDok, this);
    listaDok_ = std::move(nowa);
}

// Opens the source document, not the entry. An entry without one does nothing, and the grid is not
// refilled after the edit.
void TeKsiazka_Miesiac::sgDokDblClick()
{
    auto* w = dynamic_cast<TWpisKsiazki*>(sgDok->CurrentObject());
    if (!w)
        return;
    if (TWoxCommonObject* d = w->GetDokument())
        d->Edytuj();
}

/*
 * Fills one grid with two kinds of rows, KSeF invoice records and the program's own documents,
 * which share the same 23 columns. Refill asks PowiazaniaKSEF for the objects that match the tab,
 * the period and the filter text, and powWiersz writes a row for each. powKolor is called
 * separately for a cell and works out its amber background or bold type from the object, not from
 * the text shown. Both tell the two kinds apart by dynamic_cast, so a column number must mean the
 * same in the headings, the filling and the colouring. Refill does no work until the first
 * showEvent sets FRefilled.
 */
#include "ksef/exchange/ui/FakturyKSEF_Powiazania.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "core/woxUtils.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefModulyKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Numbers months in one unbroken sequence, so a single comparison covers month and year: December
// 2025 gives 12 + 12 * 2025 = 24312 and January 2026 gives 1 + 12 * 2026 = 24313.
int powMiesiac(TDateTime d) { return MonthOfDate(d) + 12 * YearOfDate(d); }

// A booking description of a document: a purchase or cost document's own (which names mixed
// lines "niejednolite" or "różne", as its other lists do), else the one its lines share.
QString powOpis(TFaktura* d, QString (TFaZakupKoszt::*wlasny)() const, QString (TTowarBazowy::*pozycji)() const)
{
    if (auto* zk = dynamic_cast<TFaZakupKoszt*>(d))
        return (zk->*wlasny)();
    return WspolnyOpisPozycji(*d, pozycji);
}

// The booking columns 11 to 22 of a program document, sales, purchase or cost alike: where it
// stands in the book and the VAT register, read once per row.
void powKsiegowanie(T_WoxGrid* g, TwoxFakeRow* row, TFaktura* d)
{
    const TZaksiegowanieFaktury z = ZaksiegowanieFaktury(*d);
    // Columns 11, 14 and 19 differ in the pair of getters handed to powOpis: the first serves
    // TFaZakupKoszt objects, the second the line items of other documents. Another description
    // column would need both.
    g->PutText(row, 11, ShortenText(16, powOpis(d, &TFaZakupKoszt::OpisZakup, &TTowarBazowy::OpisZakup)));
    g->PutDate(row, 12, z.PlanPIT, pfData);
    g->PutDate(row, 13, z.DataPIT, pfData);
    g->PutText(row, 14, ShortenText(16, powOpis(d, &TFaZakupKoszt::OpisKsiazka, &TTowarBazowy::OpisKsiazka)));
    g->PutCurrency(row, 15, z.PrzychodPIT, pfZlGr);
    g->PutCurrency(row, 16, z.KosztPIT, pfZlGr);
    g->PutDate(row, 17, z.PlanVAT, pfData);
    g->PutDate(row, 18, z.DataVAT, pfData);
    g->PutText(row, 19, ShortenText(16, powOpis(d, &TFaZakupKoszt::OpisVAT, &TTowarBazowy::OpisVAT)));
    g->PutCurrency(row, 20, z.Nalezny, pfZlGr);
    g->PutCurrency(row, 21, z.Naliczony, pfZlGr);
    g->PutCurrency(row, 22, z.NieKsiegowana, pfZlGr);
}

QString powJako(TFaktura* d)
{
    if (dynamic_cast<TFaZakupowa*>(d))
        return QStringLiteral("zakup");
    if (dynamic_cast<TFaKosztowa*>(d))
        return QStringLiteral("koszt");
    // Reached by a TFaZakupKoszt that is neither of the two classes tested above, which then shows
    // its class name. Testing this class earlier could hide the more exact answers.
    if (dynamic_cast<TFaZakupKoszt*>(d))
        return d->ClassName();
    return QStringLiteral("sprzedaż");
}

// A KSeF record fills columns 1 to 8 and 10 from the e-invoice and the rest of its row from the
// linked document. A program document has no KSeF number or date to show, so columns 3 and 4 are
// not written for it.
void powWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    if (auto* f = dynamic_cast<TFakturaKSEF*>(obj)) {
        g->PutText(row, 1, f->NumerFaktury());
        g->PutDate(row, 2, f->DataWystawienia(), pfData);
        g->PutText(row, 3, ShortenText(24, f->NumerKSEF(), false));
        g->PutDate(row, 4, f->DataNadaniaNumeru(), pfData);
        g->PutText(row, 5, f->NazwaKontrahenta());
        g->PutCurrency(row, 6, f->Netto(), pfCurr00);
        g->PutCurrency(row, 7, f->Brutto(), pfCurr00);
        g->PutText(row, 8, f->kodWaluty());
        g->PutText(row, 10, f->OpisDekretacji());
        // Without a linked document there is no booking to describe, and columns 11 to 22 are not
        // written.
        if (TFaktura* l = f->GetDokumentPowiazany())
            powKsiegowanie(g, row, l);
        return;
    }
    auto* d = dynamic_cast<TFaktura*>(obj);
    if (!d)
        return;
    // A purchase or cost document is listed under the supplier's number and date, other documents
    // under their own.
    const bool zk = dynamic_cast<TFaZakupKoszt*>(d) != nullptr;
    // Net and gross are per-rate sums in the document's currency, so they belong with the code in
    // column 8. Column 9 takes VAT() instead, under a heading in złoty.
    const TSumyPozycji s = d->SumaWalutowaStawek();
    g->PutText(row, 1, zk ? d->NrObcegoDokumentu() : d->Numer());
    g->PutDate(row, 2, zk ? d->DataOryginalnejFaktury() : d->DataWystawienia(), pfData);
    const TDane* k = d->Nabywca();
    g->PutText(row, 5, k ? k->Firma() : QString());
    g->PutCurrency(row, 6, s.Netto, pfCurr00);
    g->PutCurrency(row, 7, s.Brutto, pfCurr00);
    g->PutText(row, 8, d->KodWaluty());
    g->PutCurrency(row, 9, d->VAT(), pfCurr00);
    g->PutText(row, 10, powJako(d));
    powKsiegowanie(g, row, d);
}

// A booked amount that departs from the one it should be; an amount not booked (0) is no mark.
bool powInna(Currency zaksiegowana, Currency oczekiwana) { return !zaksiegowana.isZero() && zaksiegowana != oczekiwana; }
// A register date that departs from the KSeF date; no date is no mark.
bool powInnyDzien(TDateTime data, TDateTime dzien) { return data != 0 && std::floor(data) != dzien; }

// Changes brush and font just where something is to be marked; otherwise the cell keeps what the
// caller passed in. The selection state is not known here.
void powKolor(TWoxBaseObject* obj, int col, QColor& brush, QFont& font)
{
    const QColor bursztyn(0xFF, 0xD6, 0x4A);
    // Colours the amount left unbooked: below zero it turns amber, above zero bold, and zero stays
    // plain.
    const auto nieKsiegowana = [&](Currency k) {
        if (k < Currency())
            brush = bursztyn;
        else if (k > Currency())
            font.setBold(true);
    };
    if (auto* f = dynamic_cast<TFakturaKSEF*>(obj)) {
        TFaktura* l = f->GetDokumentPowiazany();
        // An e-invoice with no linked document is amber in every column. The return also protects
        // the code below, which dereferences l without asking again.
        if (!l) {
            brush = bursztyn;
            return;
        }
        // The whole part of a TDateTime is the day and the fraction the time. powInnyDzien rounds
        // down its first argument alone, so this day must already be cut or equal days would
        // differ by their hours.
        const TDateTime dzien = std::floor(f->DataNadaniaNumeru());
        // These columns need no booking summary and return from here, so ZaksiegowanieFaktury is
        // computed just for the columns that fall through to the second switch.
        switch (col) {
        case 1:
            // The decree decides which number of the document must equal the invoice's: its own
            // for a sale, the supplier's otherwise.
            if (f->NumerFaktury() != (f->Dekretacja() == tdSprzedaz ? l->Numer() : l->NrObcegoDokumentu()))
                brush = bursztyn;
            return;
        case 2:
        case 4:
            // An invoice issued on 31 January 2026 and numbered on 1 February gives 24313 against
            // 24314, so both date cells turn bold.
            if (powMiesiac(f->DataWystawienia()) != powMiesiac(f->DataNadaniaNumeru()))
                font.setBold(true);
            return;
        case 6:
            if (l->Netto() != f->Netto())
                brush = bursztyn;
            return;
        case 8:
            if (l->ToJestFakturaWalutowa())
                font.setBold(true);
            return;
        default: break;
        }
        const TZaksiegowanieFaktury z = ZaksiegowanieFaktury(*l);
        switch (col) {
        case 7:
            // Two checks share the cell: the document's gross must equal the invoice's, and once
            // anything is booked the parts must add up to it. For a gross of 123.00, VAT 23.00
            // plus PIT 100.00 plus 0.00 unbooked passes, while PIT 90.00 gives 113.00 and turns
            // amber. A document with neither PIT nor VAT set skips the second check.
            if (l->Brutto() != f->Brutto() || ((z.PIT || z.VAT) && f->Brutto() != z.KwotaVAT + z.KwotaPIT + z.NieKsiegowana))
                brush = bursztyn;
            break;
        case 12:
            if (powInnyDzien(z.PlanPIT, dzien))
                font.setBold(true);
            break;
        case 13:
            if (powInnyDzien(z.DataPIT, dzien))
                font.setBold(true);
            break;
        case 15:
            // Income and cost are both expected to equal the invoice's net. With a net of 100.00,
            // a booked 100.00 or 0 stays plain and 75.00 turns bold, so the side that is not
            // booked raises no mark.
            if (powInna(z.PrzychodPIT, f->Netto()))
                font.setBold(true);
            break;
        case 16:
            if (powInna(z.KosztPIT, f->Netto()))
                font.setBold(true);
            break;
        case 17:
            if (powInnyDzien(z.PlanVAT, dzien))
                font.setBold(true);
            break;
        case 18:
            if (powInnyDzien(z.DataVAT, dzien))
                font.setBold(true);
            break;
        case 20:
            // Output and input VAT are compared with the invoice's VAT in złoty, not in the
            // invoice currency.
            if (powInna(z.Nalezny, f->VATPLN()))
                font.setBold(true);
            break;
        case 21:
            if (powInna(z.Naliczony, f->VATPLN()))
                font.setBold(true);
            break;
        case 22: nieKsiegowana(z.NieKsiegowana); break;
        default: break;
        }
        return;
    }
    auto* d = dynamic_cast<TFaktura*>(obj);
    if (!d)
        return;
    if (col == 8) {
        if (d->ToJestFakturaWalutowa())
            font.setBold(true);
        return;
    }
    // From here a program document is checked against itself: its booking has to agree with its
    // own net, VAT and gross, as there is no e-invoice to compare with.
    const TZaksiegowanieFaktury z = ZaksiegowanieFaktury(*d);
    switch (col) {
    case 6:
        if (powInna(z.KwotaPIT, d->Netto()))
            font.setBold(true);
        break;
    case 7:
        if ((z.PIT || z.VAT) && d->Brutto() != z.KwotaVAT + z.KwotaPIT + z.NieKsiegowana)
            brush = bursztyn;
        break;
    case 9:
        if (powInna(z.KwotaVAT, d->VAT()))
            font.setBold(true);
        break;
    case 15:
        if (powInna(z.PrzychodPIT, d->Netto()))
            font.setBold(true);
        break;
    case 16:
        if (powInna(z.KosztPIT, d->Netto()))
            font.setBold(true);
        break;
    case 20:
        if (powInna(z.Nalezny, d->VAT()))
            font.setBold(true);
        break;
    case 21:
        if (powInna(z.Naliczony, d->VAT()))
            font.setBold(true);
        break;
    case 22: nieKsiegowana(z.NieKsiegowana); break;
    default: break;
    }
}

} // namespace

TeFakturyKSEF_Powiazania::TeFakturyKSEF_Powiazania(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFakturyKSEF_Powiazania"));
    setWindowTitle(QStringLiteral("Powiązania faktur KSEF"));
    resize(1280, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    // KSeF invoices exist from the start of 2026 on
    belka->SetDataMin(EncodeDateTime(2026, 1, 1));
    belka->Loaded();
    belka->UstawOkresBiezacy(1);
    gora->addWidget(belka);
    eFiltr = new QLineEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->setPlaceholderText(QStringLiteral("NIP nazwa podmiotu lub pełny numer KSEF"));
    eFiltr->setMinimumWidth(240);
    gora->addWidget(eFiltr);
    gora->addStretch(1);
    for (const char* napis : {"Dokument powiązany", "Formuły księgowania", "Więcej"}) {
        auto* l = new QLabel(QString::fromUtf8(napis), this);
        l->setEnabled(false);
        gora->addWidget(l);
    }
    uklad->addLayout(gora);
    auto* notka = new QLabel(QStringLiteral("Dokumenty są wyświetlone według daty KSEF. Co do zasady data nadania numeru KSEF jest datą otrzymania "
                                            "faktury. Zasady księgowania poza tym się nie zmieniły."),
                             this);
    notka->setWordWrap(true);
    uklad->addWidget(notka);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    // The position of a tab is the filter number that Refill passes to PowiazaniaKSEF, so the
    // order of these captions must not change on its own.
    for (const char* t : {"- wszystkie", "KSEF zaksięgowane", "KSEF do zaksięgowania", "cała sprzedaż", "całe zakupy", "całe koszty", "tylko KSEF",
                          "tylko BFK"})
        tc->addTab(QString::fromUtf8(t));
    uklad->addWidget(tc);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // The place in this list is the column number used in powWiersz and powKolor, from 0 for lp to
    // 22 for NKUP.
    const QStringList naglowki{QStringLiteral("lp"),        QStringLiteral("Numer faktury"), QStringLiteral("data wyst."),  QStringLiteral("numer KSEF"),
                               QStringLiteral("data KSEF"), QStringLiteral("Kontrahent"),    QStringLiteral("netto"),       QStringLiteral("brutto"),
                               QStringLiteral("waluta"),    QStringLiteral("VAT pln"),       QStringLiteral("jako"),        QStringLiteral("zakup"),
                               QStringLiteral("plan PIT"),  QStringLiteral("data PIT"),      QStringLiteral("formuła PIT"), QStringLiteral("przychód"),
                               QStringLiteral("koszt"),     QStringLiteral("plan VAT"),      QStringLiteral("data VAT"),    QStringLiteral("formuła VAT"),
                               QStringLiteral("należny"),   QStringLiteral("naliczony"),     QStringLiteral("NKUP")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    auto* pm = new QMenu(this);
    QAction* edytuj = pm->addAction(QStringLiteral("Edytuj"));
    connect(edytuj, &QAction::triggered, this, [this] { RunHandler([this] { Edytuj1Click(); }); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Edytuj1Click(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool, QColor& brush, QColor&, bool&, QFont& font) {
        powKolor(obj, col, brush, font);
    };
    // Connected after the tabs were added, because QTabBar emits currentChanged when it receives
    // its first tab.
    connect(tc, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
    // The text filter takes effect on Enter, not while the user is typing.
    connect(eFiltr, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { Refill(); }); });
}

TeFakturyKSEF_Powiazania::~TeFakturyKSEF_Powiazania() = default;

void TeFakturyKSEF_Powiazania::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (FRefilled)
        return;
    // Must be set before the call below, since Refill returns at once while the flag is false.
    // Later shows leave the grid as it was.
    FRefilled = true;
    RunHandler([this] { Refill(); });
}

void TeFakturyKSEF_Powiazania::Refill()
{
    if (!FRefilled)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The new list is built aside and moved into lista_ after the grid has been filled from it.
    // Replacing lista_ sooner would destroy the previous list while the grid still shows its rows.
    auto nowa = std::make_unique<TwoxTempList>();
    for (TWoxBaseObject* o : PowiazaniaKSEF(tc->currentIndex(), belka->GetDataOd(), belka->GetDataDo(), eFiltr->text()))
        nowa->DodajObiekt(o, false);
    sg->BeginUpdate(QStringLiteral("Refill"));
    WypelnijTabele(sg, nowa.get(), 0, false, powWiersz, this);
    sg->EndUpdate(QStringLiteral("Refill"));
    lista_ = std::move(nowa);
    QApplication::restoreOverrideCursor();
}

// The whole list is read again after editing, because a changed document may belong under another
// tab or show a different booking.
void TeFakturyKSEF_Powiazania::Edytuj1Click()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz fakturę w tabeli."));
    sg->EditSelected();
    Refill();
}

void ZarejestrujOknoPowiazanKSEF()
{
    ZarejestrujOkno(QStringLiteral("TeFakturyKSEF_Powiazania"), FormClassOf<TeFakturyKSEF_Powiazania>());
}

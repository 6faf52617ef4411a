/*
 * Lists KSeF invoice records by tab, period and filter text, and offers the actions that link a
 * record to a program document or undo that link. Refill passes the result of
 * ArchiwalneFakturyKSEF to wiersze_, which fills the grid through arWiersz and later gives the
 * selected record back through WybranaFaktura. The menu handlers act on that record and then
 * redraw its row, or refill the grid when the record has been replaced. pmPopup adjusts the menu
 * to the current record each time it opens. Refill does no work until the first showEvent sets
 * FRefilled.
 */
#include "ksef/exchange/ui/FakturyKSEF_archiwalne.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefModulyKSEF.h"
#include "ksef/exchange/ui/FakturaKSEF_ImportXML.h"
#include "ksef/exchange/ui/FakturyKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString arCrlf = QStringLiteral("\r\n");

// Writes one record's row; an object of another type leaves the row unfilled.
void arWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* f = dynamic_cast<TFakturaKSEF*>(obj);
    if (!f)
        return;
    g->PutText(row, 1, f->NumerFaktury());
    g->PutDate(row, 2, f->DataWystawienia(), pfData);
    g->PutText(row, 3, f->NIPkontrahenta());
    g->PutText(row, 4, f->NazwaKontrahenta());
    const bool xml = f->JestXML();
    // A faulty XML takes precedence over the check mark: the word is shown whatever JestXML
    // returned.
    if (f->XmlBledny())
        g->PutText(row, 5, QStringLiteral("błędny"));
    else
        g->PutBool(row, 5, xml, pfCheck);
    g->PutCurrency(row, 6, f->Netto(), pfCurr00);
    g->PutCurrency(row, 7, f->VATwal(), pfCurr00);
    g->PutCurrency(row, 8, f->Brutto(), pfCurr00);
    g->PutText(row, 9, f->kodWaluty());
    g->PutText(row, 10, f->OpisDekretacji());
    // Columns from 11 on describe the linked document and are not written when there is none.
    if (TFaktura* l = f->GetDokumentPowiazany()) {
        g->PutText(row, 11, l->Numer());
        g->PutDate(row, 12, l->DataWystawienia(), pfData);
        g->PutCurrency(row, 13, l->Netto(), pfZlGr00);
        g->PutCurrency(row, 15, l->Brutto(), pfZlGr00);
    }
}

} // namespace

TeFakturyKSEF_archiwalne::TeFakturyKSEF_archiwalne(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFakturyKSEF_archiwalne"));
    setWindowTitle(QStringLiteral("Faktury KSEF - wersja archiwalna"));
    resize(1200, 620);
    auto* uklad = new QVBoxLayout(this);
    auto* notka = new QLabel(QStringLiteral("To jest archiwalna wersja modułu. Korzystaj z nowej wersji i nowych rozwiązań."), this);
    notka->setObjectName(QStringLiteral("lNotka"));
    uklad->addWidget(notka);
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
    auto* bWiecej = new QPushButton(QStringLiteral("Więcej"), this);
    bWiecej->setObjectName(QStringLiteral("bWiecej"));
    gora->addWidget(bWiecej);
    auto* bAkceptuj = new QPushButton(QStringLiteral("Akceptuj lub odrzuć"), this);
    bAkceptuj->setObjectName(QStringLiteral("bAkceptuj"));
    gora->addWidget(bAkceptuj);
    uklad->addLayout(gora);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    // The tab's position is passed to ArchiwalneFakturyKSEF as the filter number, so captions
    // cannot be reordered here alone.
    for (const char* t : {"- wszystkie", "sprzedażowe", "zakupowe", "kosztowe", "ignorowane"})
        tc->addTab(QString::fromUtf8(t));
    tc->setTabIcon(0, QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(b_KSEF2))));
    uklad->addWidget(tc);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // Positions in this list are the column numbers used by arWiersz and by the colour callback,
    // from 0 for lp to 15 for the document's gross.
    const QStringList naglowki{QStringLiteral("lp"),     QStringLiteral("Numer faktury"), QStringLiteral("data wyst."), QStringLiteral("NIP"),
                               QStringLiteral("Kontrahent"), QStringLiteral("XML"),      QStringLiteral("netto"),      QStringLiteral("VAT "),
                               QStringLiteral("brutto"), QStringLiteral("wal"),          QStringLiteral("dekretacja"), QStringLiteral("dokument"),
                               QStringLiteral("z dnia"), QStringLiteral("netto"),        QStringLiteral("vat"),        QStringLiteral("brutto")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    pm = new QMenu(this);
    // Wraps the action in RunHandler and returns the QAction, so that items whose state changes
    // can be kept in members for pmPopup. The action is captured by value because it is called
    // long after the constructor has ended.
    const auto pozycja = [this](QMenu* m, const QString& napis, std::function<void()> akcja) {
        QAction* a = m->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pozycja(pm, QStringLiteral("Wprowadź fakturę ręcznie z pliku XML"), [this] { WprowadfakturrczniezplikuXML1Click(); });
    pozycja(pm, QStringLiteral("Pokaż fakturę XML"), [this] {
        if (TFakturaKSEF* f = WybranaFaktura())
            f->PokazXML();
    });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Weryfikacja i dekretacja"), [this] {
        if (TFakturaKSEF* f = WybranaFaktura()) {
            sg->EditSelected();
            odswiezWiersz(f);
        }
    });
    pm->addSeparator();
    miUtworz = pozycja(pm, QStringLiteral("Utwórz nowy dokument powiązany"), [this] { miPowiaz_UtworzClick(); });
    miPowiaz = pozycja(pm, QStringLiteral("Powiąż z już istniejącym dokumentem"), [this] { miPowiazKlasycznaClick(); });
    pm->addSeparator();
    QMenu* dekretacja = pm->addMenu(QStringLiteral("Dekretacja"));
    miFormuly = pozycja(dekretacja, QStringLiteral("Formuły księgowania"), [this] { bFormulyKsiegowaniaClick(); });
    dekretacja->addSeparator();
    miEdytuj = pozycja(dekretacja, QStringLiteral("Edytuj"), [this] { miPowiaz_EdytujClick(); });
    dekretacja->addSeparator();
    pozycja(dekretacja, QStringLiteral("Usuń powiązania"), [this] { Usupowizania1Click(); });
    pozycja(dekretacja, QStringLiteral("Usuń powiązanie ORAZ dokument powiązany"), [this] { UsupowizaniaORAZdokumentpowizany1Click(); });
    miPokazPowiazany = pozycja(pm, QStringLiteral("Pokaż dokument powiązany"), [this] { miPowiaz_PokazClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Pokaż wizualizację PDF"), [this] {
        if (TFakturaKSEF* f = WybranaFaktura())
            f->PokazWizualizacje();
    });
    // QMenu emits this just before it opens, whether from the grid or from the Więcej button, so
    // the items match the row that is current at that moment.
    connect(pm, &QMenu::aboutToShow, this, [this] { RunHandler([this] { pmPopup(); }); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sg->EditSelected(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&, QFont&) {
        auto* f = dynamic_cast<TFakturaKSEF*>(obj);
        // Runs first and may set both colours; the amber mark for differing amounts is written
        // later and therefore wins on columns 13 and 15.
        KolorWierszaKSEF(f, col, sel, brush, pismo, 5, 3, 6, 8);
        // An ignored record that is not selected keeps the colours set above and is not compared
        // with any document.
        if (!f || (!sel && f->Dekretacja() == tdIgnoruj))
            return;
        if (TFaktura* l = f->GetDokumentPowiazany()) {
            // the record's amounts are the invoice's own currency, as the document's per-rate sums
            const TSumyPozycji wWalucie = l->SumaWalutowaStawek();
            // The cells show the document's złoty amounts, but the comparison uses sums in its own
            // currency. An invoice for 100.00 EUR whose document shows 430.00 zł is not marked as
            // long as the document's currency sum is 100.00 too.
            if ((col == 13 && wWalucie.Netto != f->Netto()) || (col == 15 && wWalucie.Brutto != f->Brutto()))
                brush = QColor(0xFF, 0xD6, 0x4A);
        }
    };
    // QMenu::popup expects screen coordinates, so the button's lower left corner, (0, height), is
    // mapped to them and the menu opens right under the button.
    connect(bWiecej, &QPushButton::clicked, this, [this, bWiecej] { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
    connect(bAkceptuj, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            // The record is fetched before the editor opens, so the row redrawn afterwards is the
            // one that was edited even if the selection moves meanwhile.
            if (TFakturaKSEF* f = WybranaFaktura()) {
                sg->EditSelected();
                odswiezWiersz(f);
            }
        });
    });
    connect(tc, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
    // Every change of the text refills the grid, without waiting for Enter.
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

TeFakturyKSEF_archiwalne::~TeFakturyKSEF_archiwalne() = default;

void TeFakturyKSEF_archiwalne::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (FRefilled)
        return;
    // Goes through the whole store once, before the first fill, and not just through the records
    // the filter will show. Items that are not TFakturaKSEF are skipped.
    for (int i = 0; i < BazaFakturKSEF()->Count(); ++i)
        if (auto* f = dynamic_cast<TFakturaKSEF*>(BazaFakturKSEF()->GetItem(i)))
            f->ZwolnijFakture();
    // Has to come before the Refill call, which returns at once while the flag is false.
    FRefilled = true;
    RunHandler([this] { Refill(); });
}

// The guard keeps signals raised while the form is being built from starting a query; the first
// real fill comes from showEvent.
void TeFakturyKSEF_archiwalne::Refill()
{
    if (!FRefilled)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    wiersze_.Wypelnij(sg, ArchiwalneFakturyKSEF(tc->currentIndex(), belka->GetDataOd(), belka->GetDataDo(), eFiltr->text()), arWiersz, this);
    QApplication::restoreOverrideCursor();
}

TFakturaKSEF* TeFakturyKSEF_archiwalne::WybranaFaktura() { return wiersze_.Wybrany(sg); }

void TeFakturyKSEF_archiwalne::odswiezWiersz(TFakturaKSEF* f) { TWierszeKSEF<TFakturaKSEF>::Odswiez(*this, f); }

void TeFakturyKSEF_archiwalne::UstawPozycjeMenu(QAction* Pozycja, bool Wlaczona, const QString& Notka)
{
    Pozycja->setEnabled(Wlaczona);
    // Cuts off the note left by the previous opening. From "Edytuj", a tab and "FV 1" the section
    // keeps "Edytuj"; without this step the notes would pile up with each opening. QMenu shows the
    // part after the tab in its shortcut column.
    const QString napis = Pozycja->text().section(QLatin1Char('\t'), 0, 0);
    Pozycja->setText(Notka.isEmpty() ? napis : napis + QLatin1Char('\t') + Notka);
}

// Handles three cases in turn: no current record, a record with a linked document, and a record
// without one. Each case sets all five varying items, so no state or note is left over from the
// row shown before.
void TeFakturyKSEF_archiwalne::pmPopup()
{
    // Biezacy is used with a null check, because the menu may open with no record current; that
    // case disables the items.
    TFakturaKSEF* f = TWierszeKSEF<TFakturaKSEF>::Biezacy(sg);
    if (!f) {
        for (QAction* a : {miEdytuj, miPokazPowiazany, miUtworz, miPowiaz, miFormuly})
            UstawPozycjeMenu(a, false, QString());
        return;
    }
    if (TFaktura* l = f->GetDokumentPowiazany()) {
        UstawPozycjeMenu(miEdytuj, true, l->GetSkrot());
        UstawPozycjeMenu(miPokazPowiazany, true, l->GetSkrot());
        UstawPozycjeMenu(miUtworz, false, QString());
        UstawPozycjeMenu(miPowiaz, false, QString());
        auto* zk = dynamic_cast<TFaZakupKoszt*>(l);
        // The three booking descriptions exist on purchase and cost documents. For any other
        // linked document the item stays enabled but carries no note.
        UstawPozycjeMenu(miFormuly, true, zk ? JoinScalarValues({zk->OpisZakup(), zk->OpisKsiazka(), zk->OpisVAT()}) : QString());
        return;
    }
    const QString opis = f->OpisDekretacji();
    UstawPozycjeMenu(miEdytuj, false, QString());
    // Stays enabled without a link, since miPowiaz_PokazClick makes its own decision from the
    // decree. The note warns that the document is just potential, or that the decree is missing.
    UstawPozycjeMenu(miPokazPowiazany, true, opis.isEmpty() ? QStringLiteral("- brak dekretacji!") : JoinScalarValues({QStringLiteral("potencjalnie"), opis}));
    // Creating a document and linking an existing one both require the record's XML. The note on
    // the first shows the decree it would be created under.
    UstawPozycjeMenu(miUtworz, f->JestXML(), opis);
    UstawPozycjeMenu(miPowiaz, f->JestXML(), QString());
    UstawPozycjeMenu(miFormuly, false, QString());
}

void TeFakturyKSEF_archiwalne::miPowiaz_PokazClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    // Stops when there is neither a linked document nor a decree; either one is enough to go on to
    // PokazPowiazanie.
    if (!f->GetDokumentPowiazany() && f->Dekretacja() == td_)
        MsgErrorAbort(QStringLiteral("Brakuje odpowiedniej dekretacji faktury."));
    f->PokazPowiazanie();
}

void TeFakturyKSEF_archiwalne::miPowiaz_UtworzClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    // Saving can leave f outdated, so its state is checked before the row is redrawn from it.
    f->ZapiszJakoDokument();
    // An undone unit handed the record back as its file holds it: the row shows that one.
    if (f->GetNieaktualny()) {
        Refill();
        return;
    }
    odswiezWiersz(f);
}

void TeFakturyKSEF_archiwalne::miPowiazKlasycznaClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFaktura* d = nullptr;
    // Override cursors form a stack in Qt, so each one set must be restored once. The catch does
    // this on failure and then passes the exception on; the normal path restores the cursor before
    // any message appears.
    try {
        d = f->ZnajdzIstniejacyDokument();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // A failed search ends here with the invoice's two numbers in the message, so
    // PowiazZDokumentem below receives a document that was found.
    if (!d)
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem dokumentu powiązanego."), arCrlf, f->NumerFaktury(), f->NumerKSEF()});
    f->PowiazZDokumentem(d, false);
    odswiezWiersz(f);
}

void TeFakturyKSEF_archiwalne::miPowiaz_EdytujClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    TFaktura* l = f->GetDokumentPowiazany();
    // The lines below use l directly and depend on MsgErrorAbort not returning.
    if (!l)
        MsgErrorAbort(QStringLiteral("Nie ma powiązanego dokumentu."));
    l->PokazObiekt();
    odswiezWiersz(f);
}

void TeFakturyKSEF_archiwalne::bFormulyKsiegowaniaClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    TFaktura* l = f->GetDokumentPowiazany();
    if (!l)
        MsgErrorAbort(QStringLiteral("Nie ma powiązanego dokumentu."));
    // The formulas are edited on the linked document, while the row redrawn afterwards belongs to
    // the KSeF record.
    l->EdytujFormulyKsiegowania();
    odswiezWiersz(f);
}

void TeFakturyKSEF_archiwalne::Usupowizania1Click()
{
    TFakturaKSEF* f = WybranaFaktura();
    // The argument says whether the linked document goes too: false removes just the links, and
    // the handler below passes true to remove the document as well.
    f->UsunPowiazania(false);
    odswiezWiersz(f);
}

void TeFakturyKSEF_archiwalne::UsupowizaniaORAZdokumentpowizany1Click()
{
    TFakturaKSEF* f = WybranaFaktura();
    f->UsunPowiazania(true);
    odswiezWiersz(f);
}

void TeFakturyKSEF_archiwalne::WprowadfakturrczniezplikuXML1Click()
{
    std::unique_ptr<TFakturaKSEF> nowa = TeFakturaKSEF_ImportXML::Pokaz();
    // An empty result from the import window ends the action quietly.
    if (!nowa)
        return;
    // The check comes before the record enters the store, and while it is still owned here: if it
    // throws, the unique_ptr deletes the record.
    SprawdzNowaFaktureKSEF(*nowa);
    // The plain pointer has to be taken before release() empties nowa, because the row is redrawn
    // after ownership has passed on.
    TFakturaKSEF* f = nowa.get();
    DodajIPokaz(sg, BazaFakturKSEF(), nowa.release(), true);
    odswiezWiersz(f);
}

// Registers the form under the same string that its constructor sets as the object name.
void ZarejestrujOknoArchiwumKSEF()
{
    ZarejestrujOkno(QStringLiteral("TeFakturyKSEF_archiwalne"), FormClassOf<TeFakturyKSEF_archiwalne>());
}

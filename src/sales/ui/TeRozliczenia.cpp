/*
 * Shows clients with their turnover and arrears, and for the selected one the payment demands,
 * interest notes and a dossier of invoices and payments with a running balance. Refill loads the
 * client rows into wiersze_ and the invoices for the chart into faktury_; a click on a client then
 * fills both lower grids from that row. Collective documents are made from all the listed invoices
 * of the client, single ones from the invoice selected in the dossier. The grids point into the
 * client rows, so they have to be emptied before those rows are freed.
 */
#include "sales/ui/TeRozliczenia.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxListaFaktur.h"
#include "documents/woxWplaty.h"
#include "finance/ui/TeKalkulatorOdsetkowy.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxKalkulatorOdsetkowy.h"
#include "finance/woxWezwania.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxRozliczenia.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString rozlCrlf = QStringLiteral("\r\n");
}

TeRozliczenia::TeRozliczenia(QWidget* owner)
    : TSprzedazOknoListy(owner, QStringLiteral("TeRozliczenia"), QStringLiteral("Rozliczenia i windykacja"), 720, 3),
      wiersze_(new TwoxTempList()), faktury_(new TwoxTempList())
{
    tsJakie = new QTabBar(this);
    tsJakie->setObjectName(QStringLiteral("tsJakie"));
    // The position of a tab is an index into the platnosci table in Refill. A new tab needs an
    // entry at the same place there and a higher upper limit in the clamp.
    for (const char* t : {"przeterminowane", "nierozliczone", "rozliczone", "opłacone po terminie", "wszystkie"})
        tsJakie->addTab(QString::fromUtf8(t));
    uklad->addWidget(tsJakie);
    UlozListe({QStringLiteral("lp"), QStringLiteral("NIP"), QStringLiteral("klient"), QStringLiteral("faktur"),
                      QStringLiteral("obroty"), QStringLiteral("zaległości"), QStringLiteral("%"), QStringLiteral("wezw."),
                      QStringLiteral("noty")});
    sg->SetColWidth(krKlient, 300);
    auto* szczegoly = new QWidget(pcDolny);
    szczegoly->setObjectName(QStringLiteral("tsSzczegoly"));
    auto* dol = new QHBoxLayout(szczegoly);
    auto* lewa = new QVBoxLayout;
    sgWezwania = SiatkaRozliczen(szczegoly, QStringLiteral("sgWezwania"),
                             {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("wezwanie do zapłaty"),
                              QStringLiteral("odsetki"), QStringLiteral("suma wezwania"), QStringLiteral("zapłacono")});
    lewa->addWidget(sgWezwania, 1);
    auto* przyciski = new QHBoxLayout;
    bWezwanie = PrzyciskRozliczen(szczegoly, przyciski, QStringLiteral("bWezwanie"), QStringLiteral("Wezwanie"), [this] { bWezwanieZbiorczeClick(); });
    bNota = PrzyciskRozliczen(szczegoly, przyciski, QStringLiteral("bNota"), QStringLiteral("Nota"), [this] { bNotaZbiorczaClick(); });
    bKorekta = PrzyciskRozliczen(szczegoly, przyciski, QStringLiteral("bKorekta"), QStringLiteral("Korekta"), [this] { bKorektaZbiorcaClick(); });
    przyciski->addStretch(1);
    lewa->addLayout(przyciski);
    // The last sentence, that the balance is seen from the liabilities side, is why pokazDossier
    // negates the balances it shows.
    lbUwaga = new QLabel(QStringLiteral("Prezentowane są wyłącznie naliczenia wymagalne. Data oznacza termin płatności. W przypadku "
                                        "wpłat data oznacza datę zapłaty. Dokumenty uporządkowano chronologicznie. Saldo od "
                                        "strony zobowiązań."),
                         szczegoly);
    lbUwaga->setObjectName(QStringLiteral("lbUwaga"));
    lbUwaga->setWordWrap(true);
    lewa->addWidget(lbUwaga);
    dol->addLayout(lewa, 1);
    auto* prawa = new QVBoxLayout;
    sgDossier = SiatkaRozliczen(szczegoly, QStringLiteral("sgDossier"),
                            {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("dokument"), QStringLiteral("numer"),
                             QStringLiteral("kwota"), QStringLiteral("saldo"), QStringLiteral("odsetki")});
    prawa->addWidget(sgDossier, 1);
    auto* kalk = new QHBoxLayout;
    bKalkulator = PrzyciskRozliczen(szczegoly, kalk, QStringLiteral("bKalkulator"), QStringLiteral("Kalkulator odsetkowy"),
                                [this] { bKalkulatorClick(); });
    kalk->addStretch(1);
    prawa->addLayout(kalk);
    dol->addLayout(prawa, 1);
    pcDolny->addTab(szczegoly, QStringLiteral("Szczegóły"));

    pm = new QMenu(this);
    PozycjaListy(this, pm, QStringLiteral("Kalkulator odsetkowy"), [this] { bKalkulatorClick(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Drukuj wykaz"), [this] { wykazfaktur1Click(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    sg->SetMenu(pm);
    pmWezwania = new QMenu(this);
    PozycjaListy(this, pmWezwania, QStringLiteral("Zmień"), nullptr);
    sgWezwania->SetMenu(pmWezwania);
    pmDossier = new QMenu(this);
    PozycjaListy(this, pmDossier, QStringLiteral("Wezwanie zbiorcze"), [this] { bWezwanieZbiorczeClick(); });
    PozycjaListy(this, pmDossier, QStringLiteral("Nota zbiorcza"), [this] { bNotaZbiorczaClick(); });
    pmDossier->addSeparator();
    PozycjaListy(this, pmDossier, QStringLiteral("Korekta zbiorcza"), [this] { bKorektaZbiorcaClick(); });
    pmDossier->addSeparator();
    PozycjaListy(this, pmDossier, QStringLiteral("Nota odsetkowa do pojedynczej faktury"), [this] { bNotaClick(); });
    PozycjaListy(this, pmDossier, QStringLiteral("Wezwanie do pojedynczej faktury"), [this] { bWezwanieClick(); });
    sgDossier->SetMenu(pmDossier);

    // Connected after the tabs are in place, because adding the first one already emits
    // currentChanged, at a time when the grids Refill works on do not exist yet.
    connect(tsJakie, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sgWezwania->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sgWezwania); }); };
    // payments' data cells get their own background
    sgDossier->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool, QColor& brush, QColor&, bool&, QFont&) {
        // Column 0, the row number, keeps its normal background. A T_WplataNaleznosc that is not a
        // TWplata is an amount due rather than a payment, so it is not coloured.
        if (ACol > 0 && (dynamic_cast<TWplata*>(obj) || dynamic_cast<TPlatnoscKarta*>(obj)))
            brush = QColor(0xE0, 0xEA, 0xB5);
    };
}

TeRozliczenia::~TeRozliczenia()
{
    // The lower grids are emptied first, then the client grid, and only then are the rows freed.
    // Freeing them earlier would leave the grids with pointers to deleted objects.
    TwoxObjectList pusta;
    WypelnijTabele(sgDossier, &pusta, 0, false, nullptr, this);
    WypelnijTabele(sgWezwania, &pusta, 0, false, nullptr, this);
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
    // Frees the client rows themselves; it needs the list still alive, so it precedes the delete
    // of wiersze_.
    ZwolnijRozliczenia(*wiersze_);
    delete wiersze_;
    delete faktury_;
}

TwoxObjectList& TeRozliczenia::ListaWykresu() { return *faktury_; }

// Gives null when no client is selected, or when the row holds another class. Each caller decides
// what that means: sgClick ignores it, the collective documents stop with an abort, and the
// printout leaves the client out of its title.
TRozliczenie* TeRozliczenia::Klient() const { return dynamic_cast<TRozliczenie*>(sg->CurrentObject()); }

void TeRozliczenia::Refill()
{
    if (!Pokazane())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on each way out of Refill, also when loading throws. Qt
    // keeps override cursors on a stack, so each set needs exactly one restore or the wait cursor
    // would stay.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    // Indexed by the tab: 0 "przeterminowane" gives plPrzeterminowane, 1 "nierozliczone" gives
    // plDoZaplaty, and so on to 4 "wszystkie" with plWszystkie.
    static const quint8 platnosci[] = {plPrzeterminowane, plDoZaplaty, plZaplacone, plOplaconePoTerminie, plWszystkie};
    TwoxObjectList pusta;
    // the grids refer to the rows about to be freed
    WypelnijTabele(sgDossier, &pusta, 0, false, nullptr, this);
    WypelnijTabele(sgWezwania, &pusta, 0, false, nullptr, this);
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
    TDateTime od = 0, do_ = 0;
    OkresListy(od, do_);
    // The clamp keeps the index within the five entries; the -1 of a tab bar without a current tab
    // becomes 0, the overdue ones. One call fills both lists, so the grid and the chart come from
    // the same load.
    WczytajRozliczenia(*wiersze_, *faktury_, platnosci[std::clamp(tsJakie->currentIndex(), 0, 4)], od, do_, FiltrListy());
    // The chart reads faktury_ and not the grid, so it can be redrawn before the grid is filled.
    OdswiezWykres();
    WypelnijTabele(sg, wiersze_, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* r = dynamic_cast<TRozliczenie*>(obj);
                       if (!r)
                           return;
                       g->PutText(row, krNIP, r->NIP());
                       g->PutText(row, krKlient, r->Nazwa());
                       // Counts go in as Currency values because PutCurrency takes that type;
                       // pfInteger shows them as whole numbers, so 3 invoices appear as 3 and not
                       // as an amount.
                       g->PutCurrency(row, krFaktur, Currency::fromInt(r->IleFaktur()), pfInteger);
                       g->PutCurrency(row, krObroty, r->Obroty(), pfZlGr);
                       g->PutCurrency(row, krZaleglosci, r->Zaleglosci(), pfZlGr);
                       g->PutCurrency(row, krProcent, r->ProcentZal(), pfProcent);
                       g->PutCurrency(row, krWezwan, Currency::fromInt(r->IleWezwan()), pfInteger);
                       g->PutCurrency(row, krNoty, Currency::fromInt(r->IleNot()), pfInteger);
                   },
                   this);
}

void TeRozliczenia::sgClick()
{
    // Without a client the lower grids are left as they are. After Refill that means empty, since
    // it clears them itself.
    TRozliczenie* r = Klient();
    if (!r)
        return;
    // Demands and interest notes share the base class T_WezwanieBazowe, so one fill function
    // serves both. The numbers 1 to 5 follow the headings given to sgWezwania in the constructor.
    WypelnijTabeleKlasy(&T_WezwanieBazowe::StaticClass(), sgWezwania, r->Wezwania(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* w = dynamic_cast<T_WezwanieBazowe*>(obj);
                            if (!w)
                                return;
                            g->PutDate(row, 1, w->Data(), pfData);
                            g->PutText(row, 2, w->Numer());
                            g->PutCurrency(row, 3, w->KwotaOdsetek(), pfZlGr);
                            g->PutCurrency(row, 4, w->Razem(), pfZlGr);
                            // The "zapłacono" column holds a date, the one from Wykonano, not an
                            // amount.
                            g->PutDate(row, 5, w->Wykonano(), pfData);
                        },
                        this);
    pokazDossier(r);
}

void TeRozliczenia::pokazDossier(TRozliczenie* r)
{
    // The dossier is built only for the client being shown, not for each one during Refill. It has
    // to come first, as the rows from Dossier and the balances from SaldoPo are read below.
    r->ZbudujDossier();
    // the running balance sorts as an amount, shown in its colours; a sum of balances means nothing
    const auto saldo = [](T_WoxGrid* g, TwoxFakeRow* row, Currency kwota) {
        g->PutNumber(row, kdSaldo, kwota, pfZlGr);
        // Must follow PutNumber: the coloured text replaces the plain one in the cell, while the
        // number set before remains for sorting.
        row->SetText(kdSaldo, DiffHtml(kwota));
    };
    // The dossier mixes three kinds of object, told apart by casts; one of any other kind would
    // get an empty row. The lambda holds r and saldo by value, so it does not depend on this
    // method's locals.
    WypelnijTabele(sgDossier, r->Dossier(), 0, false,
                   [r, saldo](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       if (auto* f = dynamic_cast<TFaktura*>(obj)) {
                           g->PutDate(row, kdData, f->TerminPlatnosci(), pfData);
                           g->PutText(row, kdDokument, f->NazwaDokumentu());
                           g->PutText(row, kdNumer, f->Numer());
                           g->PutCurrency(row, kdKwota, f->Brutto(), pfZlGr);
                           // SaldoPo gives the balance after this very document, and its sign is
                           // turned for display: a value of 250 is shown as -250.
                           saldo(g, row, -r->SaldoPo(obj));
                           // Only invoices fill the interest column; for payments and other dues
                           // it stays empty.
                           g->PutCurrency(row, kdOdsetki, f->OdsetkiZaZwloke(), pfZlGr);
                       } else if (auto* w = dynamic_cast<T_WplataNaleznosc*>(obj)) {
                           // Decides both the date and the sign. A payment of 300 appears under
                           // its payment date as -300, while an amount due of 300 appears under
                           // its due date as 300.
                           const bool wplata = dynamic_cast<TWplata*>(obj) != nullptr;
                           g->PutDate(row, kdData, wplata ? w->Data() : w->Termin(), pfData);
                           g->PutText(row, kdDokument, w->Nazwa());
                           g->PutText(row, kdNumer, w->Tytulem());
                           g->PutCurrency(row, kdKwota, wplata ? -w->Kwota() : w->Kwota(), pfZlGr);
                           saldo(g, row, -r->SaldoPo(obj));
                       } else if (auto* k = dynamic_cast<TPlatnoscKarta*>(obj)) {
                           g->PutDate(row, kdData, k->DataOperacji(), pfData);
                           g->PutText(row, kdDokument, k->Typ());
                           g->PutText(row, kdNumer, k->Opis());
                           // Takes the part of the card payment that is credited, with a minus
                           // like any other payment, so that it lowers what the client owes.
                           g->PutCurrency(row, kdKwota, -k->KwotaZaliczana(), pfZlGr);
                           saldo(g, row, -r->SaldoPo(obj));
                       }
                   },
                   this);
}

void TeRozliczenia::bKalkulatorClick() { TeKalkulatorOdsetkowy::Pokaz(); }

// Common course for the collective demand and the collective interest note; nota chooses the class
// to create and the wording of the messages.
void TeRozliczenia::zbiorcze(bool nota)
{
    TRozliczenie* r = Klient();
    // The code counts on MsgErrorAbortJoin not returning: otherwise the message for a demand would
    // follow the one for a note, and r would be used below while null.
    if (!r) {
        if (nota)
            MsgErrorAbortJoin({QStringLiteral("Wybierz z tabeli klienta, dla którego chcesz wystawić zbiorczą notę odsetkową."), rozlCrlf,
                               QStringLiteral("Nie jest możliwe wystawienie noty zbiorczej dla klientów nieprawidłowych.")});
        MsgErrorAbortJoin({QStringLiteral("Wybierz z tabeli klienta, dla którego chcesz wystawić zbiorcze wezwanie do zapłaty."), rozlCrlf,
                           QStringLiteral("Nie jest możliwe wystawienie wezwania zbiorczego dla klientów nieprawidłowych.")});
    }
    // Also protects GetItem(0) below, which needs at least one invoice in the list.
    if (r->IleFaktur() == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie wyświetlono faktur klienta!"), rozlCrlf,
                           nota ? QStringLiteral("Zbiorczą notę odsetkową można wystawić dla konkretnego kontrahenta za konkretny okres.")
                                : QStringLiteral("Zbiorcze wezwanie do zapłaty można wystawić dla konkretnego kontrahenta za "
                                                 "konkretny okres i musi dotyczyć kilku faktur.")});
    // The first invoice stands for the whole set: it supplies the buyer and decides between civil
    // and commercial interest. A single kind is passed for the collective document, even if later
    // invoices are marked otherwise.
    auto* pierwsza = static_cast<TFaktura*>(r->Faktury()->GetItem(0));
    const TwoxClass& klasa = nota ? TNotaOdsetkowa::StaticClass() : TWezwanieDoZaplaty::StaticClass();
    T_WezwanieBazowe* w = T_WezwanieBazowe::CreateZbiorcze(klasa, 0, nullptr, pierwsza->Nabywca(), r->Faktury(),
                                                           pierwsza->OdsetkiCywilne() ? odCywilne : odHandlowe, QString(), true);
    // The new document is stored in BazaWezwan and shown in the client's grid of demands,
    // whichever of the two classes it has.
    DodajIPokaz(sgWezwania, BazaWezwan(), w, false);
}

void TeRozliczenia::bWezwanieZbiorczeClick() { zbiorcze(false); }
void TeRozliczenia::bNotaZbiorczaClick() { zbiorcze(true); }

void TeRozliczenia::bKorektaZbiorcaClick()
{
    TRozliczenie* r = Klient();
    if (!r)
        AbortMsg();
    if (r->IleFaktur() == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie wyświetlono faktur klienta!"), rozlCrlf,
                           QStringLiteral("Zbiorczą fakturę korygującą (korekta prosta) można wystawić dla konkretnego "
                                          "kontrahenta za konkretny okres. "),
                           rozlCrlf,
                           QStringLiteral("Wybierz najpierw okres, a następnie wybierz kontrahenta. Korekta będzie dotyczyć "
                                          "tego okresu i nie może przekraczać wartości tych faktur."),
                           rozlCrlf, QStringLiteral("Kwota korekty zostanie rozliczona według stawek VAT na wybranych fakturach.")});
    Currency brutto;
    // Only the gross total is wanted here, so the other two results are declined with null
    // pointers.
    SumujStawkiFaktur(*r->Faktury(), nullptr, nullptr, &brutto);
    auto* pierwsza = static_cast<TFaktura*>(r->Faktury()->GetItem(0));
    TwoxFlexInputBoxArgs a;
    a.Caption = JoinValues(QStringLiteral(" · "), {r->NIP(), r->Nazwa()});
    // A client with neither NIP nor name gives an empty joined text; the caption is then just
    // "Korekta prosta", without a dangling separator.
    a.Caption = QStringLiteral("Korekta prosta") + (a.Caption.isEmpty() ? QString() : QStringLiteral(" · ") + a.Caption);
    a.Label1 = QStringLiteral("Przyczyna korekty");
    // The total of the invoices, written with a minus, reminds the user how far the correction may
    // go, as the message above also says.
    a.AmountLabel1 = QStringLiteral("Kwota (-") + ZlotyText(false, brutto) + QStringLiteral("?)");
    a.Label2 = QStringLiteral("To jest kwota brutto");
    a.DateLabel1 = QStringLiteral("Data wystawienia");
    a.Date1 = Date();
    TwoxFlexInputBoxResult wynik;
    woxFlexInputBox(a, wynik);
    // Cancelling the dialog ends the method before any correction is created, so nothing has to be
    // undone.
    if (!wynik.ok)
        AbortMsg();
    TDateTime od = 0, do_ = 0;
    // The correction is given the period set for the list, the one by which Refill chose the
    // client's invoices.
    OkresListy(od, do_);
    TFaktura* k = TFaktura::CreateKorektaZbiorcza(*r->Faktury(), true, wynik.amount1, wynik.text1, do_, od, wynik.date1,
                                                  *pierwsza->Nabywca());
    // Without a created document there is nothing to add. The correction is an invoice, so it goes
    // to BazaFaktur and the dossier grid, not among the demands.
    if (k)
        DodajIPokaz(sgDossier, BazaFaktur(), k, false);
}

void TeRozliczenia::bWezwanieClick()
{
    // The dossier also has rows of payments, for which no demand can be made. Asking RequireObject
    // for the TFaktura class is what makes the static_cast valid.
    auto* f = static_cast<TFaktura*>(sgDossier->RequireObject(&TFaktura::StaticClass()));
    // A full Refill follows only if the demand was really added. It frees the client rows and
    // empties the grids, so nothing taken from them may be used after it.
    if (DodajIPokaz(sgWezwania, BazaWezwan(), TWezwanieDoZaplaty::CreateDlaFaktury(0, f, nullptr), false))
        Refill();
}

void TeRozliczenia::bNotaClick()
{
    // As with the single demand, the selected dossier row has to be an invoice, since the interest
    // is charged on that one document.
    auto* f = static_cast<TFaktura*>(sgDossier->RequireObject(&TFaktura::StaticClass()));
    DodajIPokaz(sgWezwania, BazaWezwan(), TNotaOdsetkowa::CreateDlaFaktury(0, f, nullptr), false);
}

void TeRozliczenia::wykazfaktur1Click()
{
    QString tytul = OkresListyTekst();
    // With a client selected the title carries the NIP and name before the period; otherwise the
    // period stands alone. The printed grid is the list of clients in both cases.
    if (TRozliczenie* r = Klient())
        tytul = JoinValues(QStringLiteral(" · "), {r->NIP(), r->Nazwa(), tytul});
    DrukujWykazListy(sg, tytul);
}

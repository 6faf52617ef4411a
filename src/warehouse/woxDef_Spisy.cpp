/*
 * Turns the stock of one warehouse store into a stocktaking count and lays it out for print.
 * SkanujMagazyn walks the store, prices the goods and gathers counters, sums and, unless totals
 * alone are wanted, a list of new positions. UtworzSpis moves those positions into a TSpis, which
 * from then on owns them, streams them after its own fields and adds up their values. The text
 * functions describe a scan result, while HtmlSpisu builds the page of a finished count. Windows
 * and printing are reached through the global SpisyHooks, so the classes here need not know them.
 */
#include "warehouse/woxDef_Spisy.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxUtils.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Ruchy.h"

// Slot numbers run separately for each value type, so string 1, date 1 and integer 1 are different
// fields. They must equal the numbers used by the accessors in the header, as idMagazynu does with
// integer slot 5; renumbering would make stored counts read one field as another.
WOX_DEFINE_CLASS(T_Spis,
    WOX_GENERIC_STRING(NazwaMagazynu, 1),
    WOX_GENERIC_STRING(Numer, 2),
    WOX_GENERIC_STRING(Uwagi, 3),
    WOX_GENERIC_STRING(Sporzadzajacy, 4),
    WOX_GENERIC_STRING(Wlasciciel, 5),
    WOX_GENERIC_STRING(OpisNaGorzeStrony, 6),
    WOX_GENERIC_DATE(DataSporzadzenia, 1),
    WOX_GENERIC_DATE(StanyNaDzien, 2),
    WOX_GENERIC_BOOL(DrukujKody, 1),
    WOX_GENERIC_BOOL(SpisNaZadanie, 2),
    WOX_GENERIC_BOOL(Zaksiegowac, 3),
    WOX_GENERIC_CURRENCY(_c, 1),
    WOX_GENERIC_INTEGER(_i, 1),
    WOX_GENERIC_INTEGER(wzialemPuste, 2),
    WOX_GENERIC_INTEGER(wzialemCenyZakupu, 3),
    WOX_GENERIC_INTEGER(wzialemCenySprzedazy, 4),
    WOX_GENERIC_INTEGER(idMagazynu, 5))
WOX_DEFINE_CLASS(TSpis,
    WOX_PROP_RO(IlePozycji, IlePozycji),
    WOX_PROP_RO(Wartosc, Wartosc),
    WOX_PROP_RO(Ilosc, Ilosc),
    WOX_PROP_RO(Nazwa, Nazwa),
    WOX_PROP_RO(Status, Status),
    WOX_PROP_RO(DrukujCenyZakupu, DrukujCenyZakupu))
WOX_DEFINE_CLASS(T_PozycjaSpisu,
    WOX_GENERIC_STRING(Nazwa, 1),
    WOX_GENERIC_STRING(Jm, 2),
    WOX_GENERIC_STRING(Kod, 3),
    WOX_GENERIC_STRING(GUID, 4),
    WOX_GENERIC_STRING(Uwagi, 5),
    WOX_GENERIC_CURRENCY(Ilosc, 1),
    WOX_GENERIC_CURRENCY(Cena, 2),
    WOX_GENERIC_CURRENCY(CenaZakupu, 3),
    WOX_GENERIC_INTEGER(_i, 1),
    WOX_GENERIC_BOOL(WycenaObnizona, 1),
    WOX_GENERIC_BOOL(zCenyZakupu, 2),
    WOX_GENERIC_BOOL(zCenySprzedazy, 3),
    WOX_GENERIC_DATE(_d, 1))
WOX_DEFINE_CLASS(TPozycjaSpisu,
    WOX_PROP_RO(Wartosc, Wartosc),
    WOX_PROP_RO(CenaZakupuDoDruku, CenaZakupuDoDruku))

TSpisyHooks SpisyHooks;

// Frees the positions no count has taken. UtworzSpis removes each one from Lista as it moves it,
// so a moved position is not freed a second time here. With totals only, Lista is null.
TWynikSpisu::~TWynikSpisu()
{
    if (Lista)
        Lista->FreeAll();
}

// ---- Position ----

Currency TPozycjaSpisu::Wartosc() const { return RoundMoney(Ilosc() * Cena()); }

// Answers false when no window is hooked in, the same as when the window itself returns false.
bool TPozycjaSpisu::EdytujProsto() { return SpisyHooks.OknoPozycji && SpisyHooks.OknoPozycji(*this); }

// ---- Count ----

TSpis::TSpis(int mode, TwoxSimpleObject* owner) : T_Spis(mode, owner), lista_(new TwoxInnerList(this))
{
    BezZmian([&] {
        SetDataSporzadzenia(Date());
        SetStanyNaDzien(Date());
    });
}

// The count owns its positions: they are freed first, while the list can still reach them, and
// then the list itself.
TSpis::~TSpis()
{
    if (lista_) {
        lista_->FreeAll();
        delete lista_;
    }
}

int TSpis::IlePozycji() const { return lista_ ? lista_->Count() : 0; }

// Gives null for an item of another class as well as for a missing list, which is why the loops
// over positions test each pointer.
TPozycjaSpisu* TSpis::Pozycja(int i) const { return lista_ ? dynamic_cast<TPozycjaSpisu*>(lista_->GetItem(i)) : nullptr; }

// Adds values already rounded per position, so the total agrees with the printed rows. Two rows of
// 1.5 at 0.33 make 0.495 each, rounded to 0.50, and a total of 1.00; rounding after the addition
// would give 0.99.
Currency TSpis::Wartosc() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TPozycjaSpisu* p = Pozycja(i))
            s += p->Wartosc();
    return s;
}

// Units play no part: 2 kg and 3 pieces add up to 5.
Currency TSpis::Ilosc() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TPozycjaSpisu* p = Pozycja(i))
            s += p->Ilosc();
    return s;
}

QString TSpis::Status() const { return SpisNaZadanie() ? QStringLiteral("Na żądanie naczelnika US") : QStringLiteral("rutynowy"); }

// One position valued below its purchase price is enough to bring the purchase price column into
// the printout.
bool TSpis::DrukujCenyZakupu() const
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TPozycjaSpisu* p = Pozycja(i); p && p->WycenaObnizona())
            return true;
    return false;
}

// Own fields go first, then the positions. LoadFromStream reads in the same order, so the two must
// be changed together.
void TSpis::SaveToStream(TwoxStream& stream) const
{
    T_Spis::SaveToStream(stream);
    lista_->SaveToStream(stream);
}

void TSpis::LoadFromStream(TwoxStream& stream)
{
    T_Spis::LoadFromStream(stream);
    // Positions held before the load are freed, so that loading replaces the content of a count
    // instead of adding to it.
    if (lista_)
        lista_->FreeAll();
    WczytajListeWewnetrzna(lista_, stream, this, ClassName());
}

TIndeks* TSpis::BuildIndeks()
{
    TIndeks* ix = T_Spis::BuildIndeks();
    ix->Set_items1(lista_);
    // Both tax dates are the day the count was drawn up, not StanyNaDzien, which may be another
    // day or 0.
    ix->SetDataDoPIT(DataSporzadzenia());
    ix->SetDataDoVAT(DataSporzadzenia());
    return ix;
}

TNumerowanie* TSpis::GetNumerowanie()
{
    return NumerowanieWgRegID(QStringLiteral("Spis z natury"));
}

bool TSpis::EdytujProsto() { return SpisyHooks.OknoSpisu && SpisyHooks.OknoSpisu(*this); }

bool TSpis::WybierzWzorzecWydruku() { return SpisyHooks.Drukuj && SpisyHooks.Drukuj(*this); }

// ---- Scan ----

namespace {

// Builds one position from a goods item and the price the scan has chosen; the caller takes
// ownership. Texts and amounts are copied, so a later change to the item leaves the position as it
// was.
TPozycjaSpisu* spPozycja(TTowar& t, Currency ilosc, Currency cena, bool zZakupu, bool zSprzedazy)
{
    auto* p = new TPozycjaSpisu;
    p->SetzCenyZakupu(zZakupu);
    p->SetzCenySprzedazy(zSprzedazy);
    p->SetGUID(t.sGUID());
    p->SetNazwa(t.Nazwa());
    p->SetJm(t.jm());
    // An EAN that is itself GUID text is not taken over: Kod stays empty and the printed code
    // column shows nothing for it.
    if (!IsGUIDText(t.EAN()))
        p->SetKod(t.EAN());
    p->SetIlosc(ilosc);
    p->SetCena(cena);
    // The position is marked as lowered when the purchase price is strictly higher than the
    // valuation: bought at 10.00 and valued at 8.00 sets the mark, valued at 10.00 does not.
    // Without a purchase price the valuation price is stored in its place and the mark stays
    // unset.
    if (t.CenaZakupu() > Currency()) {
        p->SetCenaZakupu(t.CenaZakupu());
        p->SetWycenaObnizona(t.CenaZakupu() > cena);
    } else {
        p->SetCenaZakupu(cena);
    }
    return p;
}

// Day 0 stands for the current stock, so it gives an empty text instead of a calendar date.
QString spDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

} // namespace

// An item is either counted or skipped, so Pozycji plus Pominietych equals IleWMagazynie, and so
// does Uslug plus BezIlosci plus ZCena plus BezCeny. Take 10 items: 1 service, 2 out of stock, 5
// with a registered price and 2 without, one of which is left out. Then 6 are counted and 4
// skipped.
std::unique_ptr<TWynikSpisu> SkanujMagazyn(TBazaX1* baza, const TOpcjeSpisu& o)
{
    auto w = std::make_unique<TWynikSpisu>();
    w->NazwaMagazynu = baza->GetNazwaWyswietlana();
    // This is the place of the store in ListaMagazynow() at the time of the scan, so its meaning
    // depends on the order of that list.
    w->idMagazynu = int(ListaMagazynow().indexOf(baza));
    w->StanyNaDzien = o.Data;
    w->IleWMagazynie = baza->Count();
    if (!o.TylkoSumy)
        w->Lista = std::make_unique<TwoxTempList>();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* t = dynamic_cast<TTowar*>(baza->GetItem(i));
        // A foreign object stops the whole scan, since leaving it out silently would make the sums
        // incomplete. Positions made so far are freed by the destructor of the result.
        if (!t)
            throw Exception(QStringLiteral("Nieprawidłowe rzutowanie typu: obiekt #%1 z bazy %2 nie jest towarem.")
                                .arg(i)
                                .arg(baza->GetNazwaWyswietlana()));
        // Services are sorted out before the stock is looked at, so a service without quantity
        // counts under Uslug and not under BezIlosci.
        if (t->Usluga()) {
            ++w->Uslug;
            ++w->Pominietych;
            continue;
        }
        const Currency ilosc = o.Data != 0 ? StanNaDzien(*t, o.Data) : t->Ilosc();
        // Zero and negative stock are both dropped, and this comes before the prices, so BezCeny
        // counts just goods that are in stock.
        if (ilosc <= Currency()) {
            ++w->BezIlosci;
            ++w->Pominietych;
            continue;
        }
        Currency cena;
        bool zZakupu = false, zSprzedazy = false;
        if (t->CenaEwidencyjna() > Currency()) {
            cena = t->CenaEwidencyjna();
            ++w->ZCena;
        } else {
            ++w->BezCeny;
            // The purchase price is tried before the sale price, and each needs its option and an
            // amount above zero. With both options on, purchase 4.00 and sale 6.00 give 4.00,
            // while purchase 0 and sale 6.00 give 6.00.
            if (o.CenaZakupu && t->CenaZakupu() > Currency()) {
                cena = t->CenaZakupu();
                zZakupu = true;
                ++w->WgCenyZakupu;
            } else if (o.CenaSprzedazy && t->Cena() > Currency()) {
                cena = t->Cena();
                zSprzedazy = true;
                ++w->WgCenySprzedazy;
            } else if (!o.BezCeny) {
                ++w->Pominietych;
                continue;
            }
            // with "Uwzględnij pozycje bez ceny ewidencyjnej" it stays, to be priced by hand
        }
        ++w->Pozycji;
        // Rounded per item, as TPozycjaSpisu::Wartosc does, so the sum shown after the scan agrees
        // with TSpis::Wartosc of the count made from it.
        w->Wartosc += RoundMoney(ilosc * cena);
        w->Ilosc += ilosc;
        if (w->Lista)
            w->Lista->Add(spPozycja(*t, ilosc, cena, zZakupu, zSprzedazy));
    }
    return w;
}

// The caller owns the returned count. A finished result is used as it stands, without reading the
// store or the options again. It can fill one count: afterwards its list is empty but not null, so
// using it again would start no new scan.
TSpis* UtworzSpis(TBazaX1* baza, TWynikSpisu* wynik, const TOpcjeSpisu& opcje)
{
    std::unique_ptr<TWynikSpisu> wlasny;
    // A result with totals only has no positions to move, so it is replaced by a new scan, which
    // wlasny keeps alive until the function ends.
    if (!wynik || !wynik->Lista) {
        wlasny = SkanujMagazyn(baza, opcje);
        wynik = wlasny.get();
    }
    auto spis = std::make_unique<TSpis>();
    spis->SetNumer(QString());
    spis->SetNazwaMagazynu(wynik->NazwaMagazynu);
    spis->SetStanyNaDzien(wynik->StanyNaDzien);
    spis->SetidMagazynu(wynik->idMagazynu);
    // The description is stored as text made from the scan counters; later edits to positions do
    // not update it by themselves.
    spis->SetOpisNaGorzeStrony(OpisNaGorzeSpisu(*wynik));
    spis->SetUwagi(PouczenieSpisu());
    // the positions now belong to the count
    while (wynik->Lista->Count() > 0) {
        // Taking item 0 each time keeps the store order. The position leaves the result before it
        // joins the count, so it never has two owners.
        T_WoxBaseObject* p = wynik->Lista->GetItem(0);
        wynik->Lista->Remove(p);
        spis->Lista()->Add(p);
    }
    return spis.release();
}

// Tells how many positions were valued at a substitute price. The text is empty when there were
// none, and HtmlSpisu then leaves out its paragraph.
QString OpisNaGorzeSpisu(const TWynikSpisu& w)
{
    if (w.WgCenyZakupu <= 0 && w.WgCenySprzedazy <= 0)
        return QString();
    WoxValues v;
    if (w.WgCenyZakupu >= 1)
        v << QStringLiteral(" · ") << w.WgCenyZakupu << QStringLiteral("wycenionych według ceny zakupu");
    if (w.WgCenySprzedazy >= 1)
        v << QStringLiteral(" · ") << w.WgCenySprzedazy << QStringLiteral("wycenionych według ceny sprzedaży");
    v << QStringLiteral("Wykonano zastępczo wycenę niektórych pozycji. Spis może nie być rzetelny.");
    return JoinValues(QStringLiteral(" "), v);
}

QString PouczenieSpisu()
{
    // joined by hand: the text is statutory, its double blank after "takim" stays
    const QString zdanie = QStringLiteral(" \r\n");
    // The parts are divided by CR LF, which HtmlSpisu turns into line breaks when this text is
    // printed from Uwagi.
    return QStringLiteral("Podatkowy spis z natury jest dokumentem wpływającym na zobowiązanie podatkowe.") + zdanie +
           QStringLiteral("\"Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi "
                          "odpowiedzialność przewidziana w przepisach Kodeksu karnego skarbowego.\"") +
           zdanie +
           QStringLiteral("Spis należy sporządzić i wycenić zgodnie z treścią § 25 rozporządzenia MF z dnia 23 grudnia 2019 w "
                          "sprawie prowadzenia podatkowej księgi przychodów i rozchodów. "
                          "Zgodnie z § 26 rozporządzenia, podatnik wycenia materiały i towary handlowe według cen zakupu lub "
                          "nabycia - albo według cen rynkowych z dnia sporządzenia spisu, "
                          "jeżeli są one niższe od cen zakupu lub nabycia, na przykład z powodu uszkodzenia lub wyjścia z mody. "
                          "W takim  wypadku przy poszczególnych pozycjach należy uwidocznić dodatkowo jednostkową cenę zakupu "
                          "(nabycia) lub koszt wytworzenia.");
}

QString PouczenieListySpisow()
{
    // The notice is appended after the join, so JoinValues does not touch its spacing.
    return JoinValues(QStringLiteral(" "),
                      {QStringLiteral("Zawartość, forma i sposób rozliczenia spisu z natury jest określona rozporządzeniem. Spis z "
                                      "natury należy sporządzić wyjątkowo starannie."),
                       QStringLiteral("Wartość określona spisem z natury jest podstawą do naliczenia zobowiązań podatkowych, a w "
                                      "niektórych przypadkach także składki zdrowotnej."),
                       QStringLiteral("\r\n")}) +
           PouczenieSpisu();
}

// Reads counters and sums, not positions, so it also works for a scan with totals only. For the
// current stock the date is empty and just its colon remains.
QString PodsumowanieSpisu(const TWynikSpisu& w)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString kropka = QStringLiteral(" · ");
    return JoinValues(
        QStringLiteral(" "),
        {QStringLiteral("Spis z magazynu"), w.NazwaMagazynu, QString(QLatin1Char('(') + QString::number(w.idMagazynu) + QLatin1Char(')')),
         QStringLiteral("na dzień"), QString(spDzien(w.StanyNaDzien) + QLatin1Char(':')), crlf, w.IleWMagazynie,
         QStringLiteral("pozycji w magazynie"), kropka, QStringLiteral("z tego"), w.ZCena,
         QStringLiteral("prawidłowych pozycji towarowych"), kropka, w.BezCeny, QStringLiteral("pozycji bez ceny ewidencyjnej"),
         kropka, w.BezIlosci, QStringLiteral("pozycji bez ilości"), kropka, w.Uslug, QStringLiteral("usług"), crlf,
         QStringLiteral("spis zawiera"), w.Pozycji, QStringLiteral("pozycji"), kropka, QStringLiteral("wartość netto spisu:"),
         MoneyText(true, w.Wartosc), kropka, QStringLiteral("suma ilości:"), MoneyNumberText(false, w.Ilosc), kropka,
         w.Pominietych, QStringLiteral("pozycji pominąłem"), crlf, OpisNaGorzeSpisu(w)});
}

QString HtmlSpisu(TSpis& s)
{
    // Escaping comes before the line breaks are put in; the other way round the break tags would
    // be escaped too and show up as text.
    auto e = [](const QString& t) { return HtmlEscape(t).replace(QStringLiteral("\r\n"), QStringLiteral("<br>")); };
    auto kwota = [](Currency c) { return HtmlEscape(MoneyText(false, c)); };
    // Both column choices are read once, so that the heading, the rows and the total line have the
    // same columns.
    const bool kody = s.DrukujKody();
    const bool zakupu = s.DrukujCenyZakupu();
    QString h;
    h += QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + e(s.JoinNumer()) + QStringLiteral("</title>");
    h += QStringLiteral("<style>body{font-family:sans-serif;font-size:10pt}table{border-collapse:collapse;width:100%}"
                        "td,th{border:1px solid #888;padding:2px 4px}td.k{text-align:right}p.u{font-size:8pt}</style></head><body>");
    h += QStringLiteral("<h1>Podatkowy spis z natury ") + e(s.Numer()) + QStringLiteral("</h1>");
    h += QStringLiteral("<p>Magazyn: ") + e(s.NazwaMagazynu()) + QStringLiteral("<br>Stany na dzień: ") + e(spDzien(s.StanyNaDzien())) +
         QStringLiteral("<br>Data sporządzenia: ") + e(spDzien(s.DataSporzadzenia())) + QStringLiteral("<br>Status: ") + e(s.Status()) +
         QStringLiteral("</p>");
    if (!s.OpisNaGorzeStrony().isEmpty())
        h += QStringLiteral("<p>") + e(s.OpisNaGorzeStrony()) + QStringLiteral("</p>");
    h += QStringLiteral("<table><tr><th>lp</th>");
    if (kody)
        h += QStringLiteral("<th>kod</th>");
    h += QStringLiteral("<th>nazwa</th><th>jm</th><th>ilość</th><th>cena</th><th>wartość</th>");
    if (zakupu)
        h += QStringLiteral("<th>cena zakupu</th>");
    h += QStringLiteral("</tr>");
    for (int i = 0; i < s.IlePozycji(); ++i) {
        TPozycjaSpisu* p = s.Pozycja(i);
        if (!p)
            continue;
        // The number follows the place in the list, so an item skipped above leaves a gap in the
        // numbering.
        h += QStringLiteral("<tr><td class=\"k\">") + QString::number(i + 1) + QStringLiteral("</td>");
        if (kody)
            h += QStringLiteral("<td>") + e(p->Kod()) + QStringLiteral("</td>");
        h += QStringLiteral("<td>") + e(p->Nazwa()) + QStringLiteral("</td><td>") + e(p->Jm()) + QStringLiteral("</td><td class=\"k\">") +
             HtmlEscape(MoneyNumberText(true, p->Ilosc())) + QStringLiteral("</td><td class=\"k\">") + kwota(p->Cena()) +
             QStringLiteral("</td><td class=\"k\">") + kwota(p->Wartosc()) + QStringLiteral("</td>");
        if (zakupu)
            h += QStringLiteral("<td class=\"k\">") + kwota(p->CenaZakupuDoDruku()) + QStringLiteral("</td>");
        h += QStringLiteral("</tr>");
    }
    // The label spans the columns before the value: number, name, unit, quantity and price make 5,
    // and the code column makes 6. An empty cell closes the line when purchase prices are shown.
    h += QStringLiteral("<tr><th colspan=\"") + QString::number(kody ? 6 : 5) + QStringLiteral("\">Razem</th><th class=\"k\">") +
         kwota(s.Wartosc()) + QStringLiteral("</th>") + (zakupu ? QStringLiteral("<th></th>") : QString()) + QStringLiteral("</tr></table>");
    h += QStringLiteral("<p>Sporządził: ") + e(s.Sporzadzajacy()) + QStringLiteral("<br>Właściciel: ") + e(s.Wlasciciel()) +
         QStringLiteral("</p>");
    h += QStringLiteral("<p class=\"u\">") + e(s.Uwagi()) + QStringLiteral("</p></body></html>");
    return h;
}

// Looks the store up by number first, so the file is created or opened once and later calls get
// the same store.
TBazaX1* BazaSpisow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaSpisowNumer);
    if (!b)
        b = TBazaX1::Create(BazaSpisowNumer, nullptr, false, QStringLiteral("Spisy.wox"));
    return b;
}

void ZarejestrujSpisy()
{
    // A repeated call registers nothing. The classes come before BazaSpisow(), so their ids are
    // known when the store is opened. Positions get an empty store list because they are kept
    // inside a count.
    if (!FindClassById(SpisClassId)) {
        ZarejestrujKlase(TSpis::StaticClass(), SpisClassId, BazaSpisowNumer);
        ZarejestrujKlaseWBazach(TPozycjaSpisu::StaticClass(), PozycjaSpisuClassId, {});
    }
    BazaSpisow();
}

/*
 * Finds source records that wait for a month of the tax book and turns them into its entries. A
 * numeric kind runs through all of it, deciding how a record is recognised and where its date,
 * amount and number are read. KandydaciKsiazki hands these readers as rules to the generic filter
 * ZbierzKandydatow; ZassijDoKsiazki then takes a chosen list, has the entries built and adds those
 * the month lacks, with counts and sums per group for the closing summary. Bills and vouchers are
 * read through hooks of their own area and are not offered until these are set.
 */
#include "tax/woxZasysanieKsiazki.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "core/woxNazwyKlas.h"
#include "store/woxBazaX1.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxSprzedazSrodkaTrwalego.h"
#include "tax/woxdef_Podatki.h"

#include <memory>

TZasysanieHooks ZasysanieHooks;
TZrodlaKsiazkiHooks ZrodlaKsiazkiHooks;

bool OtworzZasysanieKsiazki(TMiesiacKsiazka& miesiac)
{
    // Without an installed window the result is false, the same as when the window itself returns
    // false.
    return ZasysanieHooks.OknoKsiazki && ZasysanieHooks.OknoKsiazki(miesiac);
}

bool OtworzZasysanieRyczaltu(TMiesiacRyczalt& miesiac)
{
    return ZasysanieHooks.OknoRyczaltu && ZasysanieHooks.OknoRyczaltu(miesiac);
}

namespace {

const QString zkLinia = QStringLiteral("\r\n");

// The amount a trade document gives the book: the sum of its lines'.
Currency zkDoKsiazki(const TFaktura& f) { return SumaPozycjiDokumentu(f, &TTowar::DoKsiazki); }

// Kinds seen in this code: 0 sales, 2 KSeF invoices, 3 purchases, 4 costs, 5 bills of a contract,
// 6 bills, 7 RR invoices, 8 till reports, 9 stock-takes, 10 internal vouchers, 11 social and 12
// health contributions. The four tested here are dated by DataKsiegowaniaKPiR.
bool zkDokumentHandlowy(int rodzaj) { return rodzaj == 0 || rodzaj == 3 || rodzaj == 4 || rodzaj == 7; }

// The column of a book kind on the revenue side or on the cost side (0: nothing).
int zkKolumna(int rodzaj, bool sprzedaz)
{
    // Only the low seven bits name the kind. On the revenue side everything except the two named
    // kinds falls into trade sales, so a sale always gets a column.
    rodzaj &= 0x7F;
    if (sprzedaz)
        return rodzaj == rkPozostalePrzychody ? rkPozostalePrzychody : rodzaj == rkInne ? rkInne : rkSprzedazHandlowa;
    // On the cost side the two revenue kinds are treated as purchases of goods; only an unlisted
    // kind gives 0.
    switch (rodzaj) {
    case rkSprzedazHandlowa:
    case rkPozostalePrzychody:
    case rkZakupTowarow: return rkZakupTowarow;
    case rkKosztUboczny: return rkKosztUboczny;
    case rkWynagrodzenia: return rkWynagrodzenia;
    case rkPozostaleWydatki: return rkPozostaleWydatki;
    case rkInne: return rkInne;
    case rkBR: return rkBR;
    default: return 0;
    }
}

// The counterparty's name and address and the store's name, common to entries from documents.
void zkWspolne(TWpisKsiazki& w, TWoxCommonObject& d)
{
    // The source's guid is what m.ZnajdzWpis later searches by to tell that a document is already
    // booked.
    w.SetGUID_Dokumentu(d.sGUID());
    if (TBazaX1* b = d.GetBazaX1())
        w.SetZassanyZ(b->GetNazwaWyswietlana());
    // A document without a counterparty of this type leaves name and address unset.
    if (auto* dane = dynamic_cast<TDane*>(d.GetOdbiorca())) {
        w.SetNazwaKontrahenta(dane->Nazwa());
        // the whole main address block: street with house and flat numbers, postcode and city
        w.SetAdresKontrahenta(AdresWLiniach(*dane, 0));
    }
}

} // namespace

QString TKandydaciZasysania::Tekst() const
{
    WoxValues czesci {TwoxMiesiacPodatkowy::NazwaRodzaju(Rodzaj), QStringLiteral(" · "), QStringLiteral("nowych:"),
                      int(Nowe.size()),
                      ShortenText(64, Numery.join(QStringLiteral(", ")), true, QStringLiteral("\n\r ,.;")),
                      WrapInParentheses(ZlotyText(true, Suma))};
    if (Wczesniejszych > 0)
        czesci << QStringLiteral(" · ") << QStringLiteral("wcześniejszych:") << Wczesniejszych;
    return JoinValues(QStringLiteral(" "), czesci);
}

QList<int> RodzajeZasysaniaKsiazki()
{
    // The order here is the order the kinds are offered in; bills (5, 6) and vouchers (10) appear
    // only when their area has set its hook.
    QList<int> r {0, 2, 7, 8, 9, 3, 4};
    if (ZrodlaKsiazkiHooks.Rachunek)
        r << 5 << 6;
    if (ZrodlaKsiazkiHooks.Dowod)
        r << 10;
    return r << 11 << 12;
}

namespace {

// A bill or a voucher as its area describes it; false for anything else or without the area.
bool zkRachunek(TWoxCommonObject& o, TRachunekDoKsiazki& r)
{
    // Resetting first keeps a failed call from leaving the previous record's values in r; the
    // voucher version below does the same.
    r = TRachunekDoKsiazki();
    return ZrodlaKsiazkiHooks.Rachunek && ZrodlaKsiazkiHooks.Rachunek(o, r);
}

bool zkDowod(TWoxCommonObject& o, TDowodDoKsiazki& d)
{
    d = TDowodDoKsiazki();
    return ZrodlaKsiazkiHooks.Dowod && ZrodlaKsiazkiHooks.Dowod(o, d);
}

bool zkZHakiem(int rodzaj) { return rodzaj == 5 || rodzaj == 6 || rodzaj == 10; }

// The record is of the kind: by its class name, or for bills and vouchers by their area's word.
bool zkRodzajuKsiazki(int rodzaj, TWoxCommonObject* d)
{
    if (!d)
        return false;
    // For bills and vouchers the hook decides, so without it no record is of these kinds.
    if (rodzaj == 5 || rodzaj == 6) {
        TRachunekDoKsiazki r;
        return zkRachunek(*d, r);
    }
    if (rodzaj == 10) {
        TDowodDoKsiazki w;
        return zkDowod(*d, w);
    }
    const char* klasa = TwoxMiesiacPodatkowy::NazwaKlasyRodzaju(rodzaj);
    // A kind without a class name matches nothing.
    return klasa && JestKlasyONazwieTax(d, klasa);
}

// A contract's bills are told apart by their number: each bill of one contract is its own entry,
// though every entry names the contract as its source.
bool zkMaRachunek(const TMiesiacKsiazka& m, const TRachunekDoKsiazki& r)
{
    for (int i = 0; i < m.Wpisy()->Count(); ++i) {
        auto* w = dynamic_cast<TWpisKsiazki*>(m.Wpisy()->GetItem(i));
        // Manual, deleted and cancelled entries do not count, so they do not stop a bill from
        // being booked.
        if (!w || !w->Automatyczny() || w->GetUsuniety() || w->Anulowany())
            continue;
        const QString g = w->GUID_Dokumentu();
        // Source and number must both match. Two bills 1/2025 and 2/2025 of one contract give
        // entries with the same source guid, and only the number shows that the second is still
        // missing.
        if ((g == r.GUID || (!r.GUID_Umowy.isEmpty() && g == r.GUID_Umowy)) && w->NumerDokumentu() == r.Numer)
            return true;
    }
    return false;
}

// The revenue entry of a sold asset's VAT correction falls in the month and is not there yet.
bool zkKorektaDoZassania(TMiesiacKsiazka& m, TFaktura& f)
{
    // The correction entry is built in full just to be compared, and unique_ptr frees it
    // afterwards. A null result means there is no correction for this month.
    std::unique_ptr<TWpisKsiazki> w(WpisKorektyVATSrodka(m, f));
    return w && !JestTakiWpisKsiazki(m, *w);
}

} // namespace

// A date of 0 means "none": the period tests treat it as outside every period, so the record is
// not booked.
TDateTime DataZrodlaKsiazki(int rodzaj, TWoxCommonObject& d)
{
    if (zkDokumentHandlowy(rodzaj)) {
        auto* f = dynamic_cast<TFaBazowa*>(&d);
        return f ? DataKsiegowaniaKPiR(*f) : 0;
    }
    // One contribution record feeds two kinds with different deduction dates, so rodzaj chooses
    // between them.
    if (auto* z = dynamic_cast<TSkladkiZUS*>(&d))
        return rodzaj == 11 ? z->DataOdliczeniaSpolecznego() : z->DataOdliczeniaZdrowotnego();
    switch (rodzaj) {
    // These records are read by field name because their classes are not known here. An empty
    // value converts to 0 and so counts as no date.
    case 2: return PoleRekorduTax(d, "InnaDataDoPIT").toDouble();
    case 5:
    case 6: {
        TRachunekDoKsiazki r;
        return zkRachunek(d, r) ? r.DataZaplaty : 0;
    }
    case 8: return PoleRekorduTax(d, "Data").toDouble();
    case 9: return PoleRekorduTax(d, "StanyNaDzien").toDouble();
    case 10: {
        TDowodDoKsiazki w;
        return zkDowod(d, w) ? w.DataDoPIT : 0;
    }
    default: return d.GetDataIndeksu();
    }
}

Currency KwotaZrodlaKsiazki(int rodzaj, TWoxCommonObject& d)
{
    // Any trade document gives the sum of its lines whatever the kind, so the switch below sees
    // only other records.
    if (auto* f = dynamic_cast<TFaktura*>(&d))
        return zkDoKsiazki(*f);
    // The social amount and the health amount of one record are separate candidates, matching the
    // two dates in DataZrodlaKsiazki.
    if (auto* z = dynamic_cast<TSkladkiZUS*>(&d))
        return rodzaj == 11 ? z->RazemSpoleczneFP() : z->Zdrowotne();
    switch (rodzaj) {
    case 2: return PoleRekorduTax(d, "KwotaDoPIT").value<Currency>();
    case 5:
    case 6: {
        TRachunekDoKsiazki r;
        return zkRachunek(d, r) ? r.DoKsiazki : Currency();
    }
    case 8: return PoleRekorduTax(d, "RazemNetto").value<Currency>();
    case 9: return PoleRekorduTax(d, "Wartosc").value<Currency>();
    case 10: {
        TDowodDoKsiazki w;
        return zkDowod(d, w) ? w.Kwota : Currency();
    }
    default: return Currency();
    }
}

QString NumerZrodlaKsiazki(int rodzaj, TWoxCommonObject& d)
{
    if (auto* z = dynamic_cast<TSkladkiZUS*>(&d))
        return z->Nazwa();
    // Purchases and costs show the supplier's number; sales and RR invoices (0 and 7) show the
    // document's own.
    if (auto* f = dynamic_cast<TFaktura*>(&d))
        return rodzaj != 0 && rodzaj != 7 ? f->NrObcegoDokumentu() : f->Numer();
    // The candidate list shows the KSeF number, while the entry later takes NumerFaktury as its
    // document number.
    if (rodzaj == 2)
        return PoleRekorduTax(d, "NumerKSEF").toString();
    TRachunekDoKsiazki rach;
    if ((rodzaj == 5 || rodzaj == 6) && zkRachunek(d, rach))
        return rach.Numer;
    TDowodDoKsiazki dow;
    if (rodzaj == 10 && zkDowod(d, dow))
        return dow.Numer;
    return PoleRekorduTax(d, "Numer").toString();
}

bool WOkresieKsiazki(const TMiesiacKsiazka& m, TDateTime data)
{
    // Has to come first, or a missing date would be compared as a real day.
    if (data == 0)
        return false;
    // A quarterly book accepts the whole quarter: for May, a date of 10 April is inside.
    return m.Kwartalne() ? IsSameQuarter(data, m.GetMiesiac()) : IsSameMonth(data, m.GetMiesiac());
}

QList<TWoxCommonObject*> RekordyRodzaju(int rodzaj)
{
    QList<TWoxCommonObject*> wszystkie;
    for (TWoxCommonObject* d : RekordyZrodlaPodatkowego(rodzaj)) {
        // Kind 5 starts from contracts, and each one is replaced by its bills. A deleted contract
        // contributes none, and without the hook the list stays empty.
        if (rodzaj == 5) {
            if (ZrodlaKsiazkiHooks.RachunkiUmowy && !d->GetUsuniety())
                wszystkie << ZrodlaKsiazkiHooks.RachunkiUmowy(*d);
        } else {
            wszystkie << d;
        }
    }
    return wszystkie;
}

TKandydaciZasysania ZbierzKandydatow(int rodzaj, const QList<TWoxCommonObject*>& rekordy, const TRegulaKandydatow& r)
{
    TKandydaciZasysania k;
    k.Rodzaj = rodzaj;
    for (TWoxCommonObject* d : rekordy) {
        // Pomijany runs before the amount and date are read, because those readers expect a record
        // of the right kind.
        if (!d || d->GetUsuniety() || (r.Pomijany && r.Pomijany(*d)))
            continue;
        const Currency kwota = r.Kwota(*d);
        if ((!r.ZeroTez && kwota.isZero()) || !r.WOkresie(r.Data(*d)))
            continue;
        // Tested only after the period and amount, so the counter covers booked records of this
        // period alone. Of five matching documents with two already booked, Nowe gets three,
        // Wczesniejszych is 2 and Suma covers the three.
        if (r.Wczesniejszy(*d)) {
            ++k.Wczesniejszych;
            continue;
        }
        // The list only points at the records. Nowe and Numery grow together, so equal indexes
        // belong to the same record.
        k.Nowe << d;
        k.Suma += kwota;
        k.Numery << r.Nazwa(*d);
    }
    return k;
}

TKandydaciZasysania KandydaciKsiazki(TMiesiacKsiazka& m, int rodzaj, const QList<TWoxCommonObject*>* rekordy)
{
    TRegulaKandydatow r;
    r.Pomijany = [rodzaj](TWoxCommonObject& d) {
        // The kind is tested first, so a caller may pass a mixed list in rekordy.
        if (!zkRodzajuKsiazki(rodzaj, &d))
            return true;
        if (auto* f = dynamic_cast<TFaktura*>(&d))
            // Purchases and costs may be duplicates of a lost original; only drafts stay out.
            return f->Brudnopis() || ((rodzaj == 0 || rodzaj == 7) && f->Duplikat());
        TRachunekDoKsiazki rach;
        if ((rodzaj == 5 || rodzaj == 6) && zkRachunek(d, rach))
            return rach.Usuniety;
        // A voucher of type 0 is not booked, and ZaksiegujDowodWKsiazce refuses it as well; both
        // places have to agree.
        TDowodDoKsiazki dow;
        if (rodzaj == 10 && zkDowod(d, dow))
            return dow.Usuniety || dow.Typ == 0;
        // KSeF invoices and stock-takes enter the book only when the record itself is marked for
        // it.
        if (rodzaj == 2)
            return !PoleRekorduTax(d, "KsiegujBezposrednio").toBool();
        if (rodzaj == 9)
            return !PoleRekorduTax(d, "Zaksiegowac").toBool();
        return false;
    };
    r.Data = [rodzaj](TWoxCommonObject& d) { return DataZrodlaKsiazki(rodzaj, d); };
    r.Kwota = [rodzaj](TWoxCommonObject& d) { return KwotaZrodlaKsiazki(rodzaj, d); };
    r.Nazwa = [rodzaj](TWoxCommonObject& d) { return NumerZrodlaKsiazki(rodzaj, d); };
    r.WOkresie = [&m](TDateTime data) { return data != 0 && IsSameMonth(data, m.GetMiesiac()); };
    r.Wczesniejszy = [&m, rodzaj](TWoxCommonObject& d) {
        // One contribution record can stand behind a social and a health entry, so its guid alone
        // would not tell which of them is booked.
        if (rodzaj == 11 || rodzaj == 12)
            return m.WpisSkladki(d.sGUID(), rodzaj == 12) != nullptr;
        TRachunekDoKsiazki rach;
        // A contract's guid is shared by all its bills, so the search by guid used below would
        // take one booked bill for all of them.
        if ((rodzaj == 5 || rodzaj == 6) && zkRachunek(d, rach))
            return zkMaRachunek(m, rach);
        TDowodDoKsiazki dow;
        if (rodzaj == 10 && zkDowod(d, dow))
            return m.ZnajdzWpis(dow.GUID) != nullptr;
        return m.ZnajdzWpis(d.sGUID()) != nullptr;
    };
    // A supplied list saves reading the stores again; a null pointer reads every record of the
    // kind.
    const QList<TWoxCommonObject*> wszystkie = rekordy ? *rekordy : RekordyRodzaju(rodzaj);
    TKandydaciZasysania k = ZbierzKandydatow(rodzaj, wszystkie, r);
    if (rodzaj == 0) {
        // A sold asset's VAT correction is revenue of the month after the sale: the sale comes
        // back as a candidate of that month, so that the correction is booked.
        r.WOkresie = [](TDateTime) { return true; };
        // The second pass switches the period filter off with a constant non-zero date and a test
        // that accepts it. What selects a record is now only whether its correction still has to
        // be booked in this month.
        r.Data = [](TWoxCommonObject&) { return TDateTime(1); };
        // Sales found by the first pass are excluded so that they are not listed twice; booking
        // such a sale also tries its correction.
        r.Wczesniejszy = [&m, &k](TWoxCommonObject& d) {
            auto* f = dynamic_cast<TFaktura*>(&d);
            return k.Nowe.contains(&d) || !f || !zkKorektaDoZassania(m, *f);
        };
        r.ZeroTez = true;
        const TKandydaciZasysania korekty = ZbierzKandydatow(rodzaj, wszystkie, r);
        // Only records and numbers are merged. The second pass sums the sales' amounts, not the
        // corrections', and its "earlier" count holds every other record, so both are dropped.
        k.Nowe << korekty.Nowe;
        k.Numery << korekty.Numery;
    }
    return k;
}

TWpisKsiazki* WpisKsiazkiZDokumentu(TMiesiacKsiazka* m, TFaktura& d, bool sprzedaz)
{
    // This aborts the caller, which is why ZassijDoKsiazki sorts such documents out before it gets
    // here.
    if (sprzedaz && !d.DokSprzedazy())
        MsgErrorAbortJoin({QStringLiteral("To nie jest dokument sprzedaży."), zkLinia, NazwaKlasyPolska(d), d.Numer()});
    // The entry belongs to this function until release() hands it to the caller. It is not in the
    // month's list yet; zkDodaj decides on that.
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(m));
    w->Lock();
    zkWspolne(*w, d);
    w->SetAutomatyczny(true);
    w->SetOpisZdarzenia(ZdarzenieGospodarcze(d));
    // a received document goes by its supplier's number; an RR invoice, which the buyer issues,
    // by its own
    w->SetNumerDokumentu(sprzedaz || d.NrObcegoDokumentu().isEmpty() ? d.Numer() : d.NrObcegoDokumentu());
    w->SetNumerFakturyKSEF(d.NumerFakturyKSEF());
    w->SetUwagi(sprzedaz && d.JestKlasy("TFaVATmarza") ? QStringLiteral("marża") : QString());
    // The book date serves as both entry date and event date; only the document date comes from
    // the evidence itself.
    const TDateTime data = DataKsiegowaniaKPiR(d);
    w->SetDataWpisu(data);
    w->SetDataZdarzenia(data);
    w->SetDataDokumentu(DataWystawieniaDowodu(d));
    // One kind for every line takes the document's amount whole; mixed kinds go line by line.
    int wspolny = -1;
    // -1 means no line seen yet and -2 means mixed, which no later line can undo. Kinds 4, 4 give
    // 4; kinds 4, 6, 6 give -2.
    for (int i = 0; i < d.IlePozycji(); ++i)
        if (TTowar* t = d.Pozycja(i))
            wspolny = wspolny == -1 || wspolny == int(t->RodzajKsiazka()) ? int(t->RodzajKsiazka()) : -2;
    // Mixed lines, a document without lines and a common kind of 0 all go to the line-by-line
    // branch.
    if (wspolny > 0) {
        const int k = zkKolumna(wspolny, sprzedaz);
        w->UstawKolumne(k, w->Kolumna(k) + zkDoKsiazki(d));
    } else {
        for (int i = 0; i < d.IlePozycji(); ++i)
            if (TTowar* t = d.Pozycja(i)) {
                const int k = zkKolumna(t->RodzajKsiazka(), sprzedaz);
                // Different kinds can share one column, so each line is added to what the column
                // already holds.
                w->UstawKolumne(k, w->Kolumna(k) + t->DoKsiazki());
            }
    }
    // The cost of a sold fixed asset, once for the document whatever its lines.
    const Currency kup = KUPSprzedazySrodka(d);
    if (!kup.isZero())
        w->SetPozostaleWydatki(w->PozostaleWydatki() + kup);
    // Rounding comes after all additions, so fractions of single lines are summed before they are
    // cut. The loop relies on the column constants being consecutive from rkSprzedazHandlowa to
    // rkBR.
    for (int k = rkSprzedazHandlowa; k <= rkBR; ++k)
        w->UstawKolumne(k, RoundMoney(w->Kolumna(k)));
    w->Unlock();
    return w.release();
}

TWpisKsiazki* WpisKsiazkiZRaportu(TMiesiacKsiazka* m, TWoxCommonObject& raport)
{
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(m));
    w->Lock();
    zkWspolne(*w, raport);
    w->SetAutomatyczny(true);
    w->SetOpisZdarzenia(PoleRekorduTax(raport, "Miesieczny").toBool() ? QStringLiteral("raport miesięczny z kasy fiskalnej")
                                                                        : QStringLiteral("raport dobowy z kasy fiskalnej"));
    w->SetNumerDokumentu(PoleRekorduTax(raport, "Numer").toString());
    w->SetUwagi(PoleRekorduTax(raport, "Uwagi").toString());
    const TDateTime data = PoleRekorduTax(raport, "Data").toDouble();
    w->SetDataWpisu(data);
    w->SetDataZdarzenia(data);
    w->SetDataDokumentu(data);
    // The report's whole net amount goes to trade sales, without a split by kind.
    w->SetSprzedazHandlowa(RoundMoney(PoleRekorduTax(raport, "RazemNetto").value<Currency>()));
    w->Unlock();
    return w.release();
}

TWpisKsiazki* WpisKsiazkiZFakturyKSEF(TMiesiacKsiazka* m, TWoxCommonObject& k)
{
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(m));
    w->Lock();
    w->SetGUID_Dokumentu(k.sGUID());
    if (TBazaX1* b = k.GetBazaX1())
        w->SetZassanyZ(b->GetNazwaWyswietlana());
    w->SetAutomatyczny(true);
    w->SetNazwaKontrahenta(PoleRekorduTax(k, "NazwaKontrahenta").toString());
    w->SetOpisZdarzenia(PoleRekorduTax(k, "OpisZdarzenia").toString());
    w->SetNumerDokumentu(PoleRekorduTax(k, "NumerFaktury").toString());
    w->SetNumerFakturyKSEF(PoleRekorduTax(k, "NumerKSEF").toString());
    const TDateTime data = PoleRekorduTax(k, "InnaDataDoPIT").toDouble();
    w->SetDataWpisu(data);
    w->SetDataZdarzenia(data);
    w->SetDataDokumentu(PoleRekorduTax(k, "DataWystawienia").toDouble());
    const int rodzaj = PoleRekorduTax(k, "formulaKsiazka").toInt();
    // A kind of 0 leaves every column empty; such an entry sums to zero and zkDodaj then discards
    // it.
    if (rodzaj != 0) {
        // The false argument makes it a cost whatever the kind says, so the rounding below can
        // start at rkZakupTowarow.
        const int kol = zkKolumna(rodzaj, false);
        w->UstawKolumne(kol, w->Kolumna(kol) + PoleRekorduTax(k, "KwotaDoPIT").value<Currency>());
    }
    for (int kol = rkZakupTowarow; kol <= rkBR; ++kol)
        w->UstawKolumne(kol, RoundMoney(w->Kolumna(kol)));
    w->Unlock();
    return w.release();
}

TWpisKsiazki* WpisKsiazkiZeSpisu(TMiesiacKsiazka* m, TWoxCommonObject& spis)
{
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(m));
    w->Lock();
    w->SetGUID_Dokumentu(spis.sGUID());
    if (TBazaX1* b = spis.GetBazaX1())
        w->SetZassanyZ(b->GetNazwaWyswietlana());
    w->SetAutomatyczny(true);
    w->SetInne(PoleRekorduTax(spis, "Wartosc").value<Currency>());
    w->SetOpisZdarzenia(QStringLiteral("spis z natury"));
    w->SetNumerDokumentu(PoleRekorduTax(spis, "Numer").toString());
    // The entry is dated by the day the stock-take was drawn up, the event by the day its stock
    // describes. The period test uses the latter.
    w->SetDataWpisu(PoleRekorduTax(spis, "DataSporzadzenia").toDouble());
    w->SetDataZdarzenia(PoleRekorduTax(spis, "StanyNaDzien").toDouble());
    w->SetSpis_z_Natury(true);
    w->Unlock();
    return w.release();
}

TWpisKsiazki* WpisKsiazkiZRachunku(TMiesiacKsiazka* m, const TRachunekDoKsiazki& r)
{
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(m));
    w->Lock();
    // The contract's guid takes precedence. zkMaRachunek accepts either guid together with the
    // number, so the two have to be changed together.
    w->SetGUID_Dokumentu(r.GUID_Umowy.isEmpty() ? r.GUID : r.GUID_Umowy);
    w->SetZassanyZ(r.ZassanyZ);
    w->SetAutomatyczny(true);
    w->SetNazwaKontrahenta(r.NazwaKontrahenta);
    w->SetAdresKontrahenta(r.AdresKontrahenta);
    w->SetOpisZdarzenia(JoinValues(QStringLiteral(" "), {QStringLiteral("wynagrodzenie"), r.Numer, QStringLiteral("z umowy"),
                                                         r.RodzajUmowy, r.NumerUmowy}));
    w->SetNumerDokumentu(r.Numer);
    w->SetDataWpisu(r.DataZaplaty);
    w->SetDataZdarzenia(r.DataZaplaty);
    w->SetWynagrodzenia(r.DoKsiazki);
    w->Unlock();
    return w.release();
}

TWpisKsiazki* WpisKsiazkiZDowodu(TMiesiacKsiazka* m, const TDowodDoKsiazki& d)
{
    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::Create(m));
    w->Lock();
    w->SetGUID_Dokumentu(d.GUID);
    w->SetZassanyZ(d.ZassanyZ);
    w->SetAutomatyczny(true);
    w->SetDataWpisu(d.DataDoPIT);
    w->SetDataDokumentu(d.DataWystawienia);
    w->SetDataZdarzenia(d.DataZdarzenia);
    // The low seven bits hold the type. Type 1 is depreciation, and its description gets the
    // asset's name added to the title.
    const int typ = d.Typ & 0x7F;
    w->SetOpisZdarzenia(typ == 1 ? JoinValues(QStringLiteral(" "), {d.Tytul, d.NazwaSrodka}) : d.Tytul);
    w->SetNumerDokumentu(d.Numer);
    // The type decides the column: 5 is revenue, 9 to 12 are purchases of goods, 13 goes to Inne
    // and the other listed ones are remaining expenses. An unlisted type sets no amount.
    switch (typ) {
    case 1:
        w->SetAmortyzacja(true);
        // Ties the depreciation entry to its asset besides the link to the voucher.
        w->SetGUID_SrodkaTrwalego(d.GUID_SrodkaTrwalego);
        w->SetPozostaleWydatki(d.Kwota);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8: w->SetPozostaleWydatki(d.Kwota); break;
    case 5: w->SetSprzedazHandlowa(d.Kwota); break;
    case 9:
    case 10:
    case 11:
    case 12: w->SetZakupTowarow(d.Kwota); break;
    case 13: w->SetInne(d.Kwota); break;
    default: break;
    }
    w->Unlock();
    return w.release();
}

bool JestTakiWpisKsiazki(const TMiesiacKsiazka& m, const TWpisKsiazki& w)
{
    for (int i = 0; i < m.Wpisy()->Count(); ++i) {
        auto* inny = dynamic_cast<TWpisKsiazki*>(m.Wpisy()->GetItem(i));
        // Only live automatic entries can be duplicates, so an entry typed in by hand does not
        // block booking. Skipping &w lets an entry already in the list be checked against the
        // others.
        if (inny && inny != &w && inny->Automatyczny() && !inny->GetUsuniety() && w.TakiSamJak(*inny))
            return true;
    }
    return false;
}

int UsunWpisyAutomatyczneKsiazki(TMiesiacKsiazka& m) { return UsunWpisyAutomatyczne(m.Wpisy()); }

namespace {

// Adds the entry unless it is empty or already in the month; the entry or nullptr.
TWpisKsiazki* zkDodaj(TMiesiacKsiazka& m, TWpisKsiazki* nowy, bool pustyTez = false)
{
    // Ownership is taken at once, so an entry refused on the next line is freed. A null argument
    // is accepted too, and callers pass builder results straight in.
    std::unique_ptr<TWpisKsiazki> w(nowy);
    if (!w || (!pustyTez && w->Suma().isZero()) || JestTakiWpisKsiazki(m, *w))
        return nullptr;
    // The pointer is released only after AddItem has returned, so the entry is not lost if adding
    // fails.
    m.Wpisy()->AddItem(w.get());
    return w.release();
}

// Applies to sales only. A pro forma is left out, except that a TParagon passes this test even if
// it reports itself as one.
bool zkPomijany(TFaktura& d)
{
    // An invoice to a receipt (FP) is no revenue of its own: the receipt's was booked.
    return d.Duplikat() || d.Brudnopis() || d.GetUsuniety() || !d.GetBazaX1() ||
           (d.JestProForma() && !d.JestKlasy("TParagon")) || d.JestKlasy("TFaZaliczkowa") ||
           (d.FakturaUnijna() && d.PoleWewnetrzna()) || d.FP_FakturaDoParagonu() ||
           (!d.GTU().isEmpty() && MaOznaczenie(d.GTU(), QStringLiteral("FP")));
}

// A voucher dated after the month its asset was sold or liquidated in should not exist.
bool zkDowodPoSprzedazy(const TDowodDoKsiazki& d)
{
    // The limit is the end of the month of sale or liquidation: for an asset sold on 10 March a
    // voucher of 31 March passes and one of 1 April does not. A date of 0 means that the event has
    // not happened.
    return (d.DataSprzedazySrodka != 0 && d.DataWystawienia > EndOfMonth(d.DataSprzedazySrodka)) ||
           (d.DataLikwidacjiSrodka != 0 && d.DataWystawienia > EndOfMonth(d.DataLikwidacjiSrodka));
}

bool zkSpisOkresu(const TMiesiacKsiazka& m, TWoxCommonObject* d)
{
    return d && !d->GetUsuniety() && JestKlasyONazwieTax(d, "TSpis") && PoleRekorduTax(*d, "Zaksiegowac").toBool() &&
           WOkresieKsiazki(m, PoleRekorduTax(*d, "StanyNaDzien").toDouble());
}

// Stock-takes of the month into column 15, then the month's closing stock when the user agrees.
void zkZassijSpisy(TMiesiacKsiazka& m, const QList<TWoxCommonObject*>& lista, TZassijKsiazka& s)
{
    // Passing true lets a stock-take worth 0 be entered as well.
    for (TWoxCommonObject* d : lista)
        if (zkSpisOkresu(m, d))
            if (TWpisKsiazki* w = zkDodaj(m, WpisKsiazkiZeSpisu(&m, *d), true))
                s.Dodaj(gzSpisy, w->Suma());
    // The closing stock is every stock-take of the period, booked now or before: the new ones
    // alone would offer 0, or one of two, as the closing stock.
    QList<TWoxCommonObject*> spisy = RekordyRodzaju(9);
    // Records given by the caller but absent from the stores are added once; the pointer test
    // prevents counting one twice.
    for (TWoxCommonObject* d : lista)
        if (!spisy.contains(d))
            spisy << d;
    Currency suma;
    int ile = 0;
    for (TWoxCommonObject* d : spisy)
        if (zkSpisOkresu(m, d)) {
            suma += PoleRekorduTax(*d, "Wartosc").value<Currency>();
            ++ile;
        }
    // without a stock-take there is nothing to offer: a closing stock typed in stays
    if (ile == 0 || m.Spis_Koniec() == suma)
        return;
    // Nothing is asked when the sum already equals the stored closing stock. With stock-takes of
    // 1000 and 500, the question shows 2 pieces and 1500 together with the warning that a period
    // should have one; the value changes only on consent.
    if (MsgAskJoin({QStringLiteral("Czy zaktualizować wartość spisu z natury na koniec okresu?"), zkLinia,
                    QStringLiteral("Aktualna wartość spisu:"), ZlotyText(false, m.Spis_Koniec()), zkLinia, m.NazwaMiesiaca(),
                    zkLinia, QString(QStringLiteral("Ilość rozpoznanych spisów z natury: ") + QString::number(ile)), zkLinia,
                    QString(QStringLiteral("Suma spisu do zaksięgowania: ") + MoneyNumberText(false, suma)), zkLinia,
                    ile > 1 ? QStringLiteral("W danym okresie powinien być jeden spis z natury, na koniec tego okresu. "
                                             "Pozostałe wpisy rejestrowane są w kolumnie Inne.")
                            : QString()}))
        m.SetSpis_Koniec(suma);
}

} // namespace

TWpisKsiazki* ZaksiegujFaktureWKsiazce(TMiesiacKsiazka& m, TFaktura& d)
{
    if (zkPomijany(d))
        return nullptr;
    TWpisKsiazki* wynik = nullptr;
    if (WOkresieKsiazki(m, DataKsiegowaniaKPiR(d)))
        wynik = zkDodaj(m, WpisKsiazkiZDokumentu(&m, d, true), true);
    // Tried even when the sale is outside the period, because the correction belongs to a later
    // month. A sale of March processed for April adds only the correction and still returns
    // nullptr, so that result does not mean that nothing was added.
    zkDodaj(m, WpisKorektyVATSrodka(m, d), true);
    return wynik;
}

TWpisKsiazki* ZaksiegujZakupKosztWKsiazce(TMiesiacKsiazka& m, TFaktura& d)
{
    if (!d.GetBazaX1() || d.GetUsuniety() || d.Brudnopis() || !WOkresieKsiazki(m, DataKsiegowaniaKPiR(d)))
        return nullptr;
    // An entry summing to zero is not added here, unlike for sales. Duplicates are not refused,
    // since one may replace a lost original.
    return zkDodaj(m, WpisKsiazkiZDokumentu(&m, d, false));
}

TWpisKsiazki* ZaksiegujFaktureKSEFWKsiazce(TMiesiacKsiazka& m, TWoxCommonObject& k)
{
    if (!k.GetBazaX1() || k.GetUsuniety() || !WOkresieKsiazki(m, PoleRekorduTax(k, "InnaDataDoPIT").toDouble()))
        return nullptr;
    return zkDodaj(m, WpisKsiazkiZFakturyKSEF(&m, k));
}

TWpisKsiazki* ZaksiegujDowodWKsiazce(TMiesiacKsiazka& m, TWoxCommonObject& dowod)
{
    TDowodDoKsiazki d;
    // Vouchers are matched to the month itself, not to the quarter that WOkresieKsiazki would
    // allow in a quarterly book.
    if (!zkDowod(dowod, d) || d.Usuniety || d.Typ == 0 || d.DataDoPIT == 0 || !IsSameMonth(d.DataDoPIT, m.GetMiesiac()))
        return nullptr;
    return zkDodaj(m, WpisKsiazkiZDowodu(&m, d), true);
}

void ZassijDoKsiazki(TMiesiacKsiazka& m, int rodzaj, const QList<TWoxCommonObject*>& lista, TZassijKsiazka& s)
{
    if (rodzaj == 11 || rodzaj == 12) {
        TwoxTempList l;
        for (TWoxCommonObject* d : lista)
            l.DodajObiekt(d, true);
        // The month's own methods do the adding, so the new entries are recognised by position:
        // with 12 entries before and 14 after, indexes 12 and 13 are reported.
        const int przed = m.Wpisy()->Count();
        if (rodzaj == 11)
            m.ZassijSkladkiSpoleczne(l);
        else
            m.ZassijSkladkiZdrowotne(l);
        for (int i = przed; i < m.Wpisy()->Count(); ++i)
            if (auto* w = dynamic_cast<TWpisKsiazki*>(m.Wpisy()->GetItem(i)))
                s.Dodaj(rodzaj == 11 ? gzZUSSpoleczne : gzZUSZdrowotne, w->Suma());
        m.SetDataZassania(Now());
        return;
    }
    if (rodzaj == 9) {
        zkZassijSpisy(m, lista, s);
        m.SetDataZassania(Now());
        return;
    }
    // Returns without setting the date of taking, because nothing could be examined without the
    // area's hook.
    if (zkZHakiem(rodzaj) && !(rodzaj == 10 ? bool(ZrodlaKsiazkiHooks.Dowod) : bool(ZrodlaKsiazkiHooks.Rachunek)))
        return;
    for (TWoxCommonObject* d : lista) {
        if (!d || d->GetUsuniety() || !zkRodzajuKsiazki(rodzaj, d))
            continue;
        TWpisKsiazki* w = nullptr;
        TGrupaZassania g = gzFaktury;
        auto* f = dynamic_cast<TFaktura*>(d);
        switch (rodzaj) {
        case 0:
            // A document on the wrong side is left out by itself, not the whole run with it.
            if (f && !f->DokSprzedazy()) {
                // The continue leaves the switch and goes on with the next document; the check in
                // WpisKsiazkiZDokumentu would abort the whole run.
                MsgInfoJoin({QStringLiteral("Pominąłem dokument, który nie jest dokumentem sprzedaży."), zkLinia,
                             NazwaKlasyPolska(*f), f->Numer()});
                continue;
            }
            if (f && zkPomijany(*f))
                continue;
            w = f ? ZaksiegujFaktureWKsiazce(m, *f) : nullptr;
            break;
        case 2:
            w = ZaksiegujFaktureKSEFWKsiazce(m, *d);
            g = gzKoszty;
            break;
        case 3:
        case 4:
            w = f ? ZaksiegujZakupKosztWKsiazce(m, *f) : nullptr;
            g = rodzaj == 3 ? gzZakupy : gzKoszty;
            break;
        case 5:
        case 6: {
            TRachunekDoKsiazki r;
            g = gzWynagrodzenia;
            // The duplicate test is by source and number instead of the whole entry, so a bill
            // whose amount changed after booking is not added a second time.
            if (zkRachunek(*d, r) && !r.Usuniety && WOkresieKsiazki(m, r.DataZaplaty) && !zkMaRachunek(m, r)) {
                std::unique_ptr<TWpisKsiazki> nowy(WpisKsiazkiZRachunku(&m, r));
                // Added directly, without zkDodaj, so a bill of zero amount is entered as well.
                m.Wpisy()->AddItem(nowy.get());
                w = nowy.release();
            }
            break;
        }
        case 7:
            // An RR invoice is booked on the cost side, and one that sums to zero is dropped.
            if (f && !f->Brudnopis() && WOkresieKsiazki(m, DataKsiegowaniaKPiR(*f)))
                w = zkDodaj(m, WpisKsiazkiZDokumentu(&m, *f, false));
            g = gzFakturyRR;
            break;
        case 8:
            // The true argument enters a report without sales too, so a till report of zero still
            // shows in the book.
            if (WOkresieKsiazki(m, PoleRekorduTax(*d, "Data").toDouble()))
                w = zkDodaj(m, WpisKsiazkiZRaportu(&m, *d), true);
            g = gzRaporty;
            break;
        case 10: {
            TDowodDoKsiazki dow;
            g = gzDowody;
            if (!zkDowod(*d, dow))
                continue;
            // Such a voucher is named to the user and skipped, and the rest of the list is still
            // processed.
            if (zkDowodPoSprzedazy(dow)) {
                MsgInfoJoin({QStringLiteral("Pominąłem dowód wewnętrzny wystawiony po dacie sprzedaży środka trwałego"), zkLinia,
                             QStringLiteral("Taki DW powinien zostać usunięty."), zkLinia, dow.Numer,
                             WoxValue::Date(dow.DataWystawienia), zkLinia, dow.NumerInwentarzowy, dow.NazwaSrodka});
                continue;
            }
            w = ZaksiegujDowodWKsiazce(m, *d);
            break;
        }
        default: continue;
        }
        // Only entries really added are counted; a refused duplicate or a document outside the
        // period leaves w null.
        if (w)
            s.Dodaj(g, w->Suma());
    }
    // The date is set even when no record of the list led to an entry.
    m.SetDataZassania(Now());
}

QString PodsumowanieZasysaniaKsiazki(const TZassijKsiazka& s)
{
    if (!s.Zmieniono)
        return QStringLiteral("Niczego nie zassano.");
    WoxValues czesci {QStringLiteral("Zakończyłem zasysanie."), zkLinia, QStringLiteral("Sprawdź poprawność księgowania.")};
    if (s.Usunieto != 0)
        czesci << zkLinia << QStringLiteral("- usunięto:") << s.Usunieto;
    // The order of this table is the order of lines in the summary. The labels are narrow literals
    // with Polish letters, so they have to be read with fromUtf8.
    static const std::pair<TGrupaZassania, const char*> linie[] = {
        {gzFaktury, "+ faktury:"},        {gzZakupy, "+ zakupy:"},           {gzFakturyRR, "+ zakupy RR:"},
        {gzKoszty, "+ koszty:"},          {gzZUSSpoleczne, "+ ZUS społeczne:"}, {gzZUSZdrowotne, "+ ZUS zdrowotne:"},
        {gzWynagrodzenia, "+ wynagrodzenia:"}, {gzRaporty, "+ kasa fiskalna:"}, {gzSpisy, "+ spist z natury:"},
        {gzDowody, "+ dowody wewnętrzne:"}};
    // Groups that received no entry are left out; a group whose entries sum to zero is still
    // listed, because the count is tested and not the amount.
    for (const auto& [g, etykieta] : linie)
        if (s.Ile[g] > 0)
            czesci << zkLinia << QString::fromUtf8(etykieta) << s.Ile[g] << QStringLiteral("na kwotę") << ZlotyText(false, s.Kwota[g]);
    return JoinValues(QStringLiteral(" "), czesci);
}

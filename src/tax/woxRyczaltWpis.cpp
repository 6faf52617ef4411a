/*
 * Builds and presents one entry of a monthly lump-sum tax register, which holds either revenue
 * split over rate columns or a deduction for paid contributions. Entries are made from a sales
 * document, a fiscal report or a contributions record; each path fills a new object between Lock
 * and Unlock and hands it over to the caller. Totals and net amounts are not stored but computed
 * on request, and a deduction is spread over the columns by the proportions of the owning month.
 * The entry therefore reaches back to its month for both its number and its share of deductions.
 * The K_ methods turn these results into text for the register's columns.
 */
#include "tax/woxRyczalt.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxdef_Podatki.h"

#include <memory>

namespace {

const QString wpisRyczaltuLinia = QStringLiteral("\r\n");
// The option that names the default lump-sum rate code of documents and fiscal reports.
constexpr int opcjaDomyslnegoRyczaltu = 139;

// Gives 0 when there are no settings, the same value that CreateZFaktury reads as "no default
// chosen".
int domyslnyKodRyczaltu()
{
    TUstawieniaBase* u = Ustawienia();
    return u ? u->GetInt(opcjaDomyslnegoRyczaltu) : 0;
}

// The text of the economic event of a sales document: its own, else the default of sales, else
// the document's name.
QString zdarzenieDokumentuRyczaltu(TFaktura& d)
{
    QString opis = d.OpisZdarzenia();
    // The default text from the settings applies to sales documents alone, so another document
    // without its own text goes straight to its name.
    if (opis.isEmpty() && d.DokSprzedazy() && Ustawienia())
        opis = Ustawienia()->GetStr(230);
    // Tested a second time because the default in the settings may be empty too.
    if (opis.isEmpty())
        opis = d.NazwaDokumentu();
    return opis;
}

} // namespace

// Expands once per rate column into a writable revenue property and two read-only computed ones.
// The trailing comma is needed because the column list is followed directly by further properties.
#define TAX_RW_PROPS(k, s)                                                                              \
    WOX_PROP(Przychod_##s, Przychod_##s, SetPrzychod_##s), WOX_PROP_RO(Odliczenie##s, Odliczenie##s), \
        WOX_PROP_RO(PrzychodNetto##s, PrzychodNetto##s),
// The numbers are counted separately for each kind of field, so 1 occurs once among the booleans,
// strings, dates and currencies. A new field needs a number not yet taken within its own kind.
WOX_DEFINE_CLASS(T_WpisRyczalt,
                 WOX_GENERIC_BOOL(_Anulowany, 0),
                 WOX_GENERIC_BOOL(_Automatyczny, 1),
                 WOX_GENERIC_BOOL(ZUS_spoleczne, 2),
                 WOX_GENERIC_BOOL(ZUS_zdrowotne, 3),
                 WOX_GENERIC_BOOL(InneOdliczenie, 4),
                 WOX_GENERIC_STRING(_OpisZdarzenia, 1),
                 WOX_GENERIC_STRING(NumerDokumentu, 2),
                 WOX_GENERIC_STRING(Uwagi, 3),
                 WOX_GENERIC_STRING(_GUID_Dokumentu, 4),
                 WOX_GENERIC_STRING(_KlonDo, 5),
                 WOX_GENERIC_STRING(_StornoDo, 6),
                 WOX_GENERIC_STRING(_GUID_Klonu, 7),
                 WOX_GENERIC_STRING(_GUID_Storna, 8),
                 WOX_GENERIC_STRING(NumerFakturyKSEF, 9),
                 WOX_GENERIC_DATE(DataWpisu, 1),
                 WOX_GENERIC_DATE(DataDokumentu, 2),
                 WOX_GENERIC_DATE(DataPrzychodu, 3),
                 WOX_GENERIC_CURRENCY(WartoscBrutto, 1),
                 WOX_GENERIC_CURRENCY(WartoscNetto, 13))

WOX_DEFINE_CLASS(TWpisRyczalt,
                 TAX_RYCZALT_KOLUMNY(TAX_RW_PROPS)
                 WOX_PROP_RO(Odliczenie, Odliczenie),
                 WOX_PROP_RO(SumaOdliczenia, SumaOdliczenia),
                 WOX_PROP_RO(OdliczeniaBezposrednie, OdliczeniaBezposrednie),
                 WOX_PROP_RO(RazemPrzychod, RazemPrzychod),
                 WOX_PROP_RO(PrzychodPoOdliczeniach, PrzychodPoOdliczeniach),
                 WOX_PROP_RO(RazemPrzychodNetto, RazemPrzychodNetto),
                 WOX_PROP_RO(Rodzaj, Rodzaj),
                 WOX_PROP_RO(NumerWpisu, NumerWpisu),
                 WOX_PROP_RO(Tresc, Tresc),
                 WOX_PROP_RO(K_1, K_1),
                 WOX_PROP_RO(K_2, K_2),
                 WOX_PROP_RO(K_3, K_3),
                 WOX_PROP_RO(K_4, K_4),
                 WOX_PROP_RO(K_5, K_5),
                 WOX_PROP_RO(K_6, K_6),
                 WOX_PROP_RO(K_7, K_7),
                 WOX_PROP_RO(K_8, K_8),
                 WOX_PROP_RO(K_9, K_9),
                 WOX_PROP_RO(K_10, K_10),
                 WOX_PROP_RO(K_11, K_11),
                 WOX_PROP_RO(K_12, K_12),
                 WOX_PROP_RO(K_13, K_13),
                 WOX_PROP_RO(K_14, K_14),
                 WOX_PROP_RO(K_15, K_15))
#undef TAX_RW_PROPS

TWpisRyczalt::TWpisRyczalt(int mode, TwoxSimpleObject* owner) : T_WpisRyczalt(mode, owner)
{
    // Today is only a starting value for the entry and revenue dates: the functions that build an
    // entry from a source overwrite both. DataDokumentu gets no value here.
    BezZmian([&] {
        SetDataWpisu(Date());
        SetDataPrzychodu(Date());
    });
}

// The month is passed as the owner, and MiesiacWpisu later looks for it there. Nothing in this
// call puts the entry on the month's list; that is left to the caller.
TWpisRyczalt* TWpisRyczalt::Create(TMiesiacRyczalt* miesiac) { return new TWpisRyczalt(0, miesiac); }

// Adds up the DoKsiazki amounts of the items by rate column. Items of 100 and 50 at one rate and
// 30 at another give 150 and 30 in two columns. One item without a known rate stops the whole
// entry, so no partly filled entry is returned. The caller takes ownership of the result.
TWpisRyczalt* TWpisRyczalt::CreateZFaktury(TFaktura* d, TMiesiacRyczalt* miesiac)
{
    if (!d)
        AbortMsg();
    std::unique_ptr<TWpisRyczalt> w(Create(miesiac));
    const int domyslny = domyslnyKodRyczaltu();
    w->Lock();
    try {
        w->SetGUID_Dokumentu(d->sGUID());
        w->SetOdbiorca(d->GetOdbiorca());
        w->SetAutomatyczny(true);
        w->SetOpisZdarzenia(zdarzenieDokumentuRyczaltu(*d));
        w->SetNumerDokumentu(d->Numer());
        w->SetNumerFakturyKSEF(d->NumerFakturyKSEF());
        w->SetUwagi(QString());
        w->SetDataWpisu(d->DataWystawienia());
        // A document without a sale date has 0 there, and the issue date then serves as the
        // revenue date.
        w->SetDataPrzychodu(d->DataSprzedazy() != 0 ? d->DataSprzedazy() : d->DataWystawienia());
        w->SetWartoscBrutto(d->Brutto());
        w->SetWartoscNetto(d->Netto());
        for (int i = 0; i < d->IlePozycji(); ++i) {
            TTowar* t = d->Pozycja(i);
            if (!t)
                continue;
            // The item's own rate code wins and 0 means that it has none. When the default is 0 as
            // well, the 0 goes on to the column lookup unchanged.
            int kod = t->RodzajRyczalt();
            if (kod == 0 && domyslny != 0)
                kod = domyslny;
            const int k = KolumnaKoduRyczaltu(kod);
            // A negative column means that the code has no place in the register. The message must
            // not return, because SetPrzychod below needs a valid index; it names the item
            // counting from 1.
            if (k < 0)
                MsgErrorAbortJoin({QStringLiteral("Nie mam określonej stawki ryczałtu."), wpisRyczaltuLinia,
                                   QStringLiteral("Faktura"), d->Numer(), wpisRyczaltuLinia, QStringLiteral("pozycja"), i + 1,
                                   t->Nazwa()});
            // Adds to what earlier items left in the column, since several items may share a rate.
            w->SetPrzychod(k, w->Przychod(k) + t->DoKsiazki());
        }
    } catch (...) {
        // The lock is released before the exception travels on, so the smart pointer deletes an
        // entry that is no longer locked.
        w->Unlock();
        throw;
    }
    w->Unlock();
    return w.release();
}

// Books a whole fiscal report under the default rate, as nothing is read here that would split it
// by rate. The report arrives as a general object, so its fields are fetched by name and a renamed
// field would have to be changed here as well. The caller owns the returned entry.
TWpisRyczalt* TWpisRyczalt::CreateZRaportu(TWoxCommonObject* raport, TMiesiacRyczalt* miesiac)
{
    if (!raport)
        AbortMsg();
    const QString numer = PoleRekorduTax(*raport, "Numer").toString();
    const QString rodzaj = PoleRekorduTax(*raport, "Rodzaj").toString();
    const TDateTime data = PoleRekorduTax(*raport, "Data").toDouble();
    const Currency netto = PoleRekorduTax(*raport, "RazemNetto").value<Currency>();
    const Currency brutto = PoleRekorduTax(*raport, "RazemBrutto").value<Currency>();
    // The column is settled before the entry is created and locked, so a missing default rate
    // stops the work with nothing to undo.
    const int k = KolumnaKoduRyczaltu(domyslnyKodRyczaltu());
    if (k < 0)
        MsgErrorAbortJoin({QStringLiteral("Nie mam określonej domyślnej stawki ryczałtu dla raportu fiskalnego."),
                           wpisRyczaltuLinia, QStringLiteral("Ustaw domyślną stawkę ryczałtu w ustawieniach aplikacji."),
                           wpisRyczaltuLinia, QStringLiteral("Raport fiskalny"), numer, rodzaj});
    std::unique_ptr<TWpisRyczalt> w(Create(miesiac));
    w->Lock();
    w->SetGUID_Dokumentu(raport->sGUID());
    w->SetAutomatyczny(true);
    w->SetOpisZdarzenia(JoinValues(QStringLiteral(" "), {QStringLiteral("Raport fiskalny"), rodzaj}));
    w->SetNumerDokumentu(numer);
    w->SetUwagi(QString());
    w->SetDataWpisu(data);
    w->SetDataPrzychodu(data);
    w->SetWartoscBrutto(brutto);
    w->SetWartoscNetto(netto);
    // The revenue is the net amount. A report of 1000 net and 1230 gross puts 1000 in the one
    // column, and the gross stays as information in WartoscBrutto.
    w->SetPrzychod(k, netto);
    w->Unlock();
    return w.release();
}

// Makes a deduction entry from one contributions record, for either the health or the social part.
// The two months play different roles: sprawdzany is searched for an earlier entry of the same
// kind, while miesiac becomes the owner. The deducted amount goes into WartoscBrutto and no rate
// column is filled.
TWpisRyczalt* TWpisRyczalt::CreateZeSkladek(bool zdrowotne, TSkladkiZUS* z, TMiesiacRyczalt* sprawdzany,
                                            TMiesiacRyczalt* miesiac)
{
    if (!z)
        MsgErrorAbortJoin({QStringLiteral(" Nie ma składki!")});
    // A zero contribution is refused, so that no deduction entry without an amount is made.
    if (zdrowotne && z->Zdrowotne().isZero())
        MsgErrorAbortJoin({QStringLiteral("Nie ma składki zdrowotnej."), wpisRyczaltuLinia, z->sGUID(), z->Nazwa()});
    if (!zdrowotne && z->RazemSpoleczneBezFP().isZero())
        MsgErrorAbortJoin({QStringLiteral("Nie ma składki społecznej."), wpisRyczaltuLinia, z->sGUID(), z->Nazwa()});
    // Without a month to search, the check for duplicates is skipped and preventing them is up to
    // the caller.
    if (sprawdzany)
        for (int i = 0; i < sprawdzany->Wpisy()->Count(); ++i) {
            auto* w = dynamic_cast<TWpisRyczalt*>(sprawdzany->Wpisy()->GetItem(i));
            // The GUID alone cannot reveal a duplicate, because the health and the social entry of
            // one record share it. The flag tells them apart, so each record may yield one of both
            // kinds.
            if (!w || w->GetGUID_Dokumentu() != z->sGUID() || (zdrowotne ? !w->ZUS_zdrowotne() : !w->ZUS_spoleczne()))
                continue;
            MsgErrorAbortJoin({zdrowotne ? QStringLiteral("Już jest to odliczenie zdrowotne.")
                                         : QStringLiteral("Już jest to odliczenie społeczne."),
                               wpisRyczaltuLinia, z->sGUID(), z->Nazwa()});
        }
    std::unique_ptr<TWpisRyczalt> w(Create(miesiac));
    w->Lock();
    w->SetGUID_Dokumentu(z->sGUID());
    w->SetAutomatyczny(true);
    w->SetDataPrzychodu(z->DataZaplaty());
    if (zdrowotne) {
        // Half of the health contribution is deducted, rounded to grosze. For example 300.50 gives
        // 150.25, and the note below keeps the whole calculation for the reader.
        const Currency polowa = RoundMoney(Currency::fromUnits(RoundedMulDiv(z->Zdrowotne().units(), 1, 2)));
        w->SetNumerDokumentu(QStringLiteral("Składka zdrowotna"));
        w->SetOpisZdarzenia(JoinValues(QStringLiteral(" "), {QStringLiteral("Opłacona składka zdrowotna za"), z->Nazwa()}));
        w->SetUwagi(JoinValues(QStringLiteral(" "), {QStringLiteral("Opłacona składka zdrowotna za"), z->Nazwa(),
                                                     QStringLiteral("50% z"), ZlotyText(false, z->Zdrowotne()),
                                                     QStringLiteral("="), ZlotyText(false, polowa)}));
        w->SetZUS_zdrowotne(true);
        w->SetWartoscBrutto(polowa);
        // This date is 0 unless the contributions are paid and the record is set to Liniowy or
        // Ryczalt.
        w->SetDataWpisu(z->DataOdliczeniaZdrowotnego());
    } else {
        w->SetNumerDokumentu(QStringLiteral("Ubezpieczenie społeczne"));
        w->SetOpisZdarzenia(JoinValues(QStringLiteral(" "), {QStringLiteral("Opłacone składki na ubezpieczenie społeczne za"),
                                                             z->Nazwa()}));
        w->SetUwagi(JoinValues(QStringLiteral(" "), {QStringLiteral("Opłacone składki na ubezpieczenie społeczne za"),
                                                     z->Nazwa(), QStringLiteral("="),
                                                     ZlotyText(false, z->RazemSpoleczneBezFP())}));
        w->SetZUS_spoleczne(true);
        // The labour fund contribution is not part of this deduction, hence the sum without FP. It
        // is the same amount that was tested for zero above.
        w->SetWartoscBrutto(z->RazemSpoleczneBezFP());
        w->SetDataWpisu(z->DataOdliczeniaSpolecznego());
    }
    w->Unlock();
    return w.release();
}

// The base class makes the copy and this override shifts its three dates. They are counted from
// this entry's dates, so 15 March cloned by 2 months becomes 15 May.
TwoxWpisPodatkowy* TWpisRyczalt::Klonuj(int miesiecy)
{
    auto* w = dynamic_cast<TWpisRyczalt*>(TwoxWpisPodatkowy::Klonuj(miesiecy));
    w->Lock();
    w->SetDataWpisu(AddMonths(miesiecy, DataWpisu()));
    w->SetDataDokumentu(AddMonths(miesiecy, DataDokumentu()));
    w->SetDataPrzychodu(AddMonths(miesiecy, DataPrzychodu()));
    w->Unlock();
    return w;
}

// Negates the gross, the net and every rate column, so the entry and its reversal add up to zero.
// A column of 500 becomes -500. A new amount field would need the same treatment here.
TwoxWpisPodatkowy* TWpisRyczalt::Storno()
{
    auto* w = dynamic_cast<TWpisRyczalt*>(TwoxWpisPodatkowy::Storno());
    w->Lock();
    w->SetWartoscBrutto(-WartoscBrutto());
    for (int k = 0; k < KolumnRyczaltu; ++k)
        w->SetPrzychod(k, -Przychod(k));
    w->SetWartoscNetto(-WartoscNetto());
    w->Unlock();
    return w;
}

// The contractor is written after the base fields, and LoadFromStream must read in exactly this
// order. The cast yields null when there is no contractor of type TDane.
void TWpisRyczalt::SaveToStream(TwoxStream& stream) const
{
    T_WpisRyczalt::SaveToStream(stream);
    WriteDane(stream, dynamic_cast<const TDane*>(OdbiorcaIfAny()));
}

// Mirrors SaveToStream. The object that was read belongs to the local smart pointer and is gone
// when the method ends.
void TWpisRyczalt::LoadFromStream(TwoxStream& stream)
{
    T_WpisRyczalt::LoadFromStream(stream);
    std::unique_ptr<TDane> dane;
    ReadDane(stream, this, dane);
    SetOdbiorca(dane.get());
}

void TWpisRyczalt::CopyDaneFrom(TWoxBaseObject* source)
{
    T_WpisRyczalt::CopyDaneFrom(source);
    // A source without a contractor leaves the present one in place, and copying from itself
    // changes nothing.
    if (source && source != this && source->OdbiorcaIfAny())
        SetOdbiorca(source->OdbiorcaIfAny());
}

TIndeks* TWpisRyczalt::BuildIndeks()
{
    TIndeks* i = T_WpisRyczalt::BuildIndeks();
    if (i) {
        // The base class may return no index, hence the test. The amount is the revenue before
        // deductions.
        i->Data = DataWpisu();
        i->Numer = NumerDokumentu();
        i->Kwota = RazemPrzychod();
    }
    return i;
}

// Clears what the caller passed in, then fills the net total alone, from revenue before
// deductions.
void TWpisRyczalt::Sumy(TSumy& totals)
{
    totals = TSumy();
    totals.Netto = RazemPrzychod();
}

bool TWpisRyczalt::EdytujProsto()
{
    // The window is supplied through a hook, so this check has to stop the call before an unset
    // hook is used.
    if (!RyczaltHooks.OknoWpisu)
        FunkcjaNiedostepna(QStringLiteral("Wpis ryczałtu"));
    return EdytujZPowrotem([this] { return RyczaltHooks.OknoWpisu(*this); });
}

TMiesiacRyczalt* TWpisRyczalt::MiesiacWpisu() const { return dynamic_cast<TMiesiacRyczalt*>(GetWlasciciel()); }

Currency TWpisRyczalt::RazemPrzychod() const
{
    Currency s;
    for (int k = 0; k < KolumnRyczaltu; ++k)
        s += Przychod(k);
    return s;
}

// Gives the column's share of the deduction, rounded to grosze by itself. With a proportion of
// 0.25 and a deduction of 200.00 the share is 50.00. Revenue entries and entries without a month
// give zero.
Currency TWpisRyczalt::OdliczenieKolumny(int k) const
{
    TMiesiacRyczalt* m = MiesiacWpisu();
    if (!Odliczenie() || !m)
        return Currency();
    return RoundMoney(m->Proporcja(k) * SumaOdliczenia());
}

// Deductions come out negative, so revenue and deduction entries can be added up together.
Currency TWpisRyczalt::PrzychodNettoKolumny(int k) const
{
    return Odliczenie() ? -OdliczenieKolumny(k) : Przychod(k);
}

// Adds the already rounded column amounts, so the total agrees with the columns. Three shares of
// 33.33 give 99.99 even if the deduction was 100.00.
Currency TWpisRyczalt::RazemPrzychodNetto() const
{
    Currency s;
    for (int k = 0; k < KolumnRyczaltu; ++k)
        s += PrzychodNettoKolumny(k);
    return s;
}

// The flags are tested in order and the first one set decides; an entry with none of them is
// revenue.
QString TWpisRyczalt::Rodzaj() const
{
    if (ZUS_spoleczne())
        return QStringLiteral("Składki społeczne");
    if (ZUS_zdrowotne())
        return QStringLiteral("Składka zdrowotna");
    if (InneOdliczenie())
        return QStringLiteral("Inne odliczenie");
    return QStringLiteral("Przychód");
}

// Numbers start at 1 and follow the position in the month's list, so they change when entries
// before this one are added or removed. 0 stands for an entry without a month.
int TWpisRyczalt::NumerWpisu() const
{
    TMiesiacRyczalt* m = MiesiacWpisu();
    return m ? m->Wpisy()->IndexOf(const_cast<TWpisRyczalt*>(this)) + 1 : 0;
}

QString TWpisRyczalt::K_1() const
{
    const int n = NumerWpisu();
    return n > 0 ? QString::number(n) : QString();
}

QString TWpisRyczalt::K_2() const { return DateTimeText(0, DataWpisu()); }
QString TWpisRyczalt::K_3() const { return DateTimeText(0, DataPrzychodu()); }
// The register's order is not the index order: K_5 shows index 3, K_6 to K_10 run down from 9 to
// 5, and K_11 to K_13 from 2 to 0. Each pairing has to stay with its printed heading.
QString TWpisRyczalt::K_5() const { return AmountDotText(false, PrzychodNettoKolumny(3)); }
QString TWpisRyczalt::K_6() const { return AmountDotText(false, PrzychodNettoKolumny(9)); }
QString TWpisRyczalt::K_7() const { return AmountDotText(false, PrzychodNettoKolumny(8)); }
QString TWpisRyczalt::K_8() const { return AmountDotText(false, PrzychodNettoKolumny(7)); }
QString TWpisRyczalt::K_9() const { return AmountDotText(false, PrzychodNettoKolumny(6)); }
QString TWpisRyczalt::K_10() const { return AmountDotText(false, PrzychodNettoKolumny(5)); }
QString TWpisRyczalt::K_11() const { return AmountDotText(false, PrzychodNettoKolumny(2)); }
QString TWpisRyczalt::K_12() const { return AmountDotText(false, PrzychodNettoKolumny(1)); }
QString TWpisRyczalt::K_13() const { return AmountDotText(false, PrzychodNettoKolumny(0)); }
QString TWpisRyczalt::K_14() const { return AmountDotText(false, RazemPrzychodNetto()); }

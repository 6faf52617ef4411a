/*
 * Implements one entry of the revenue-and-expense book: its stored fields, stream form, copies and
 * reversals, JPK_PKPIR texts and the way back to its source document. An entry holds its document
 * by GUID, and the Dokument_ readers resolve it through GetDokument when called; some fall back on
 * the entry's own fields when nothing is found. Amounts sit in numbered money slots shared by the
 * field declarations and the tables of columns, reversal and comparison, so these have to agree.
 * CreateZeSkladki builds a finished cost entry from a ZUS contributions record, after checks
 * against the month and the yearly limit.
 */
#include "tax/woxKsiegaWpis.h"

#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStream.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "core/woxNazwyKlas.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxKsiegaStawki.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QDate>
#include <QFileInfo>

#include <array>

namespace {

const QString ksWpisLinia = QStringLiteral("\r\n");

// The column names in the order of the book, with their money slots.
struct TKolumnaKsiazki {
    int slot;
    const char* nazwa;
};
// The slots match the WOX_GENERIC_CURRENCY declarations below. Slot 5 is used by no field, and
// slot 10 is an amount but not a column of the book, so neither has a name here. NazwaKolumny
// joins names in this order.
const TKolumnaKsiazki ksKolumny[] = {
    {1, "Wartość sprzedanych towarów i usług"},
    {2, "Pozostałe przychody"},
    {3, "Zakup towarów handlowych i materiałów"},
    {4, "Koszty uboczne zakupu"},
    {6, "Wynagrodzenia w gotówce i naturze"},
    {7, "Pozostałe wydatki"},
    {8, "Inne"},
    {9, "Koszty działalności badawczo-rozwojowej"},
};

// The money slots a reversal turns round: every column and the amount left out of the health
// income.
const int ksSlotyStorna[] = {1, 2, 3, 4, 6, 7, 8, 9, 10};
// The slots two manual entries must agree on to be the same booking.
const int ksSlotyPorownania[] = {1, 2, 3, 4, 6, 7, 8, 9};

// The stores searched for an entry's source document to show it, in this order.
const int ksBazyPokazu[] = {baza_FakturyX3, baza_ParagonyFiskalne, baza_ZakupyX3,  baza_Koszty,
                            baza_SrodkiTrwale, baza_Dowodywewnetrzne, baza_Spisy,  baza_KasaFiskalna,
                            baza_SkladkiZUS, baza_FakturyRR,       baza_Umowy, baza_Delegacje};

// The name a store shows, also while it is not open in this process.
QString ksNazwaBazy(int numer)
{
    // An open store gives its display name. Otherwise the name is cut from the file name at the
    // first dot, so "Deklaracje.wox" would give "Deklaracje". The result is also stored in
    // ZassanyZ and compared with it later, so both ways should lead to the same text for a store.
    if (TBazaX1* b = BazaX1WgNumeru(numer))
        return b->GetNazwaWyswietlana();
    const QString plik = QFileInfo(NazwaPlikuBazy(numer)).fileName();
    const int kropka = int(plik.indexOf(QLatin1Char('.')));
    return kropka >= 0 ? plik.left(kropka) : plik;
}

// The flag reaches AmountDotText inverted. The totals K_9 and K_14 pass true, the single columns
// false.
QString ksKwotaJPK(Currency kwota, bool takZero) { return AmountDotText(!takZero, kwota); }

} // namespace

QString NazwaKolumnyKsiazki(int rodzaj)
{
    for (const auto& k : ksKolumny)
        if (k.slot == rodzaj)
            return QString::fromUtf8(k.nazwa);
    // A slot outside the table, such as 5 or 10, has no column name.
    return QString();
}

// The numbers are storage slots, and code below also uses them directly: GetBoolean1(7) for the
// inventory mark, SetString(7) and SetString(8) for the counterparty, and the slot tables for the
// money. A number changed here has to change there too, and entries already stored would be read
// into the wrong fields.
WOX_DEFINE_CLASS(T_WpisKsiazki,
                 WOX_GENERIC_CURRENCY(SprzedazHandlowa, 1),
                 WOX_GENERIC_CURRENCY(PozostalePrzychody, 2),
                 WOX_GENERIC_CURRENCY(ZakupTowarow, 3),
                 WOX_GENERIC_CURRENCY(KosztUboczny, 4),
                 WOX_GENERIC_CURRENCY(Wynagrodzenia, 6),
                 WOX_GENERIC_CURRENCY(PozostaleWydatki, 7),
                 WOX_GENERIC_CURRENCY(Inne, 8),
                 WOX_GENERIC_CURRENCY(KosztyBR, 9),
                 WOX_GENERIC_CURRENCY(PominDlaZdrowotnej, 10),
                 WOX_GENERIC_STRING(_OpisZdarzenia, 1),
                 WOX_GENERIC_STRING(NumerDokumentu, 2),
                 WOX_GENERIC_STRING(Uwagi, 3),
                 WOX_GENERIC_STRING(ZassanyZ, 4),
                 WOX_GENERIC_STRING(_GUID_Dokumentu, 5),
                 WOX_GENERIC_STRING(OpisBR, 6),
                 WOX_GENERIC_STRING(NazwaKontrahenta, 7),
                 WOX_GENERIC_STRING(AdresKontrahenta, 8),
                 WOX_GENERIC_STRING(GUID_SrodkaTrwalego, 9),
                 WOX_GENERIC_STRING(_KlonDo, 10),
                 WOX_GENERIC_STRING(_StornoDo, 11),
                 WOX_GENERIC_STRING(_GUID_Klonu, 12),
                 WOX_GENERIC_STRING(_GUID_Storna, 13),
                 WOX_GENERIC_STRING(NumerFakturyKSEF, 14),
                 WOX_GENERIC_DATE(DataWpisu, 1),
                 WOX_GENERIC_DATE(DataDokumentu, 2),
                 WOX_GENERIC_DATE(DataZdarzenia, 5),
                 WOX_GENERIC_BOOL(_Anulowany, 0),
                 WOX_GENERIC_BOOL(__FakturaVAT, 1),
                 WOX_GENERIC_BOOL(_Automatyczny, 2),
                 WOX_GENERIC_BOOL(ImportJPK, 3),
                 WOX_GENERIC_BOOL(Amortyzacja, 4),
                 WOX_GENERIC_BOOL(Koszt_ZUS_spoleczne, 5),
                 WOX_GENERIC_BOOL(Koszt_ZUS_zdrowotne, 6),
                 WOX_GENERIC_BOOL(_Spis_z_Natury, 7),
                 WOX_GENERIC_INTEGER(Numer, 2))

WOX_DEFINE_CLASS(TWpisKsiazki,
                 WOX_PROP_RO(RazemPrzychod, RazemPrzychod),
                 WOX_PROP_RO(RazemZakupy, RazemZakupy),
                 WOX_PROP_RO(RazemWydatki, RazemWydatki),
                 WOX_PROP_RO(SumaPrzychodu, SumaPrzychodu),
                 WOX_PROP_RO(SumaKosztu, SumaKosztu),
                 WOX_PROP_RO(Suma, Suma),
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
                 WOX_PROP_RO(K_15, K_15),
                 WOX_PROP_RO(K_16A, K_16A),
                 WOX_PROP_RO(K_16B, K_16B),
                 WOX_PROP_RO(K_17, K_17),
                 WOX_PROP_RO(NazwaKolumny, NazwaKolumny),
                 WOX_PROP(Spis_z_Natury, Spis_z_Natury, SetSpis_z_Natury),
                 WOX_PROP_RO(Dokument_Typ, Dokument_Typ),
                 WOX_PROP_RO(Dokument_Numer, Dokument_Numer),
                 WOX_DATE_RO(Dokument_DataWystawienia, Dokument_DataWystawienia),
                 WOX_PROP_RO(Dokument_Kontrahent, Dokument_Kontrahent),
                 WOX_PROP_RO(Dokument_NIPKontrahenta, Dokument_NIPKontrahenta),
                 WOX_PROP_RO(Dokument_Netto, Dokument_Netto),
                 WOX_PROP_RO(Dokument_VAT, Dokument_VAT),
                 WOX_PROP_RO(Dokument_Brutto, Dokument_Brutto),
                 WOX_PROP_RO(Dokument_PIT, Dokument_PIT),
                 WOX_PROP_RO(Dokument_KwotaDoVAT, Dokument_KwotaDoVAT),
                 WOX_DATE_RO(Dokument_DataDoVAT, Dokument_DataDoVAT),
                 WOX_PROP_RO(Dokument_MiesiacVAT, Dokument_MiesiacVAT))

TWpisKsiazki::TWpisKsiazki(int mode, TwoxSimpleObject* owner) : T_WpisKsiazki(mode, owner) {}

// The month is passed as the owner, which is how MiesiacKsiazki finds it again. Both dates start
// as today and DataDokumentu is not set; a caller that knows better dates overwrites them, as
// CreateZeSkladki does.
TWpisKsiazki* TWpisKsiazki::Create(TMiesiacKsiazka* miesiac)
{
    auto* w = new TWpisKsiazki(0, miesiac);
    w->Lock();
    w->SetDataWpisu(Date());
    w->SetDataZdarzenia(Date());
    w->Unlock();
    return w;
}

// ---- Stream ----

void TWpisKsiazki::SaveToStream(TwoxStream& stream) const
{
    // The order is the stored format: base fields, a party record, then 51 bytes. The counterparty
    // now lives in text fields, so the party record is written empty, but its place is kept
    // because LoadFromStream reads one for every entry.
    T_WpisKsiazki::SaveToStream(stream);
    WriteEmptyDane(stream);
    const std::array<char, 51> zapas {};
    stream.WriteBuffer(zapas.data(), qint64(zapas.size()));
}

// Mirrors SaveToStream step by step. The party record is read even when it is not needed, since
// the stream has to move past it.
void TWpisKsiazki::LoadFromStream(TwoxStream& stream)
{
    T_WpisKsiazki::LoadFromStream(stream);
    std::unique_ptr<TDane> dane;
    ReadDane(stream, nullptr, dane);
    // Entries stored with a full party record and no counterparty fields take them from it.
    if (dane && NazwaKontrahenta().isEmpty() && AdresKontrahenta().isEmpty()) {
        // Runs only when both fields are empty, so an entry holding just a name or just an address
        // keeps it as it is. The next save writes the record empty, and the two texts are then the
        // only copy.
        SetString(7, SafeDaneNazwa(dane.get()));
        SetString(8, AdresWLiniach(*dane, 0));
    }
    // Must equal the size of zapas in SaveToStream; with another number whatever follows in the
    // stream would be read from the wrong position.
    stream.Skip(51);
}

// ---- Index, sums ----

TIndeks* TWpisKsiazki::BuildIndeks()
{
    TIndeks* i = T_WpisKsiazki::BuildIndeks();
    if (i) {
        i->Data = DataWpisu();
        // The index carries the number of the document, not the entry's own position in the book,
        // which is Numer and appears in K_1.
        i->Numer = NumerDokumentu();
        i->Kwota = KwotaIndeksu();
    }
    return i;
}

void TWpisKsiazki::Sumy(TSumy& s)
{
    // The sums are reset first, so nothing is left from an earlier use of the same structure. Only
    // Netto is then filled, with the same amount the index shows.
    s = TSumy();
    s.Netto = KwotaIndeksu();
}

bool TWpisKsiazki::EdytujProsto()
{
    if (!KsiazkaHooks.EdytujWpis)
        FunkcjaNiedostepna(QStringLiteral("Wpis Książki"));
    return EdytujZPowrotem([this] { return KsiazkaHooks.EdytujWpis(*this); });
}

// ---- New entry, clone, reversal ----

TwoxWpisPodatkowy* TWpisKsiazki::NowyWpis()
{
    TwoxWpisPodatkowy* w = TwoxWpisPodatkowy::NowyWpis();
    w->Lock();
    w->Unlock();
    return w;
}

// Copies the entry and moves its three dates by the given number of months: with 1, an entry of 15
// January becomes one of 15 February. What ties the original to a fixed asset, to a JPK import or
// to its position in the book is cleared.
TwoxWpisPodatkowy* TWpisKsiazki::Klonuj(int miesiecy)
{
    auto* w = dynamic_cast<TWpisKsiazki*>(TwoxWpisPodatkowy::Klonuj(miesiecy));
    w->Lock();
    w->SetGUID_SrodkaTrwalego(QString());
    w->SetImportJPK(false);
    // A date of 0 means no date and stays 0. Shifted by months it would turn into a real-looking
    // date, and K_2 would no longer fall back from a missing event date to the booking date.
    w->SetDataWpisu(DataWpisu() == 0 ? 0 : AddMonths(miesiecy, DataWpisu()));
    w->SetDataDokumentu(DataDokumentu() == 0 ? 0 : AddMonths(miesiecy, DataDokumentu()));
    w->SetDataZdarzenia(DataZdarzenia() == 0 ? 0 : AddMonths(miesiecy, DataZdarzenia()));
    w->SetNumer(0);
    w->Unlock();
    return w;
}

TwoxWpisPodatkowy* TWpisKsiazki::Storno()
{
    auto* w = dynamic_cast<TWpisKsiazki*>(TwoxWpisPodatkowy::Storno());
    w->Lock();
    // Each amount is taken from this entry and not from the copy, so the sign does not depend on
    // what the base class put there. An expense of 1200.00 becomes -1200.00, and the two cancel
    // out. Slot 10 is turned as well, or the health income would stay changed after the reversal.
    for (int slot : ksSlotyStorna)
        w->SetCurrency(slot, -GetCurrency(slot));
    w->Unlock();
    return w;
}

// ---- The JPK_PKPIR texts ----

QString TWpisKsiazki::K_1() const { return QString::number(Numer()); }

QString TWpisKsiazki::K_2() const
{
    // Without an event date the booking date stands in: the zero date is no date of an event.
    TDateTime d = DataZdarzenia();
    if (d == 0)
        d = DataWpisu();
    // With both dates missing the text is empty; otherwise it has the form 2025-03-07.
    return d == 0 ? QString() : DateTimeToQDate(d).toString(QStringLiteral("yyyy-MM-dd"));
}

QString TWpisKsiazki::K_7() const { return ksKwotaJPK(SprzedazHandlowa(), false); }
QString TWpisKsiazki::K_8() const { return ksKwotaJPK(PozostalePrzychody(), false); }
// The two totals, here and in K_14, ask for the zero to be handled differently from the single
// columns around them.
QString TWpisKsiazki::K_9() const { return ksKwotaJPK(RazemPrzychod(), true); }
QString TWpisKsiazki::K_10() const { return ksKwotaJPK(ZakupTowarow(), false); }
QString TWpisKsiazki::K_11() const { return ksKwotaJPK(KosztUboczny(), false); }
QString TWpisKsiazki::K_12() const { return ksKwotaJPK(Wynagrodzenia(), false); }
QString TWpisKsiazki::K_13() const { return ksKwotaJPK(PozostaleWydatki(), false); }
QString TWpisKsiazki::K_14() const { return ksKwotaJPK(RazemWydatki(), true); }
QString TWpisKsiazki::K_15() const { return ksKwotaJPK(Inne(), false); }
QString TWpisKsiazki::K_16B() const { return ksKwotaJPK(KosztyBR(), false); }

// Lists every column that holds an amount, so an entry with goods in slot 3 and side costs in slot
// 4 shows both names. A reversal shows the same names as its original, since a negative amount is
// not zero either.
QString TWpisKsiazki::NazwaKolumny() const
{
    QStringList nazwy;
    for (const auto& k : ksKolumny)
        if (!GetCurrency(k.slot).isZero())
            nazwy << QString::fromUtf8(k.nazwa);
    return nazwy.join(QStringLiteral(" · "));
}

// The stored mark decides when it is set. Without it an entry still counts as an inventory when it
// is automatic, came from the inventories store and has exactly this description. Changing that
// text or the store's shown name would stop such entries from being recognised.
bool TWpisKsiazki::Spis_z_Natury() const
{
    if (GetBoolean1(7))
        return true;
    return GetAutomatyczny() && ZassanyZ() == ksNazwaBazy(baza_Spisy) &&
           GetOpisZdarzenia() == QStringLiteral("spis z natury");
}

// ---- The source document ----

TFaBazowa* TWpisKsiazki::dokumentHandlowy() const { return dynamic_cast<TFaBazowa*>(ja()->GetDokument()); }

// A trade document gives its own name with its suffix, another object its class name. With nothing
// found, the GUID tells the two cases apart: an empty one means an entry made by hand, a filled
// one a document that could not be reached.
QString TWpisKsiazki::Dokument_Typ() const
{
    TWoxCommonObject* d = ja()->GetDokument();
    if (auto* f = dynamic_cast<TFaBazowa*>(d))
        return JoinValues(QStringLiteral(" "), {f->NazwaDokumentu(), f->DopisekDokumentu()});
    if (d)
        return NazwaKlasyPolska(*d);
    return GetGUID_Dokumentu().isEmpty() ? QStringLiteral("wpis ręczny") : QStringLiteral("dokument nie znaleziony");
}

// Parentheses mark a number taken from the entry itself because the document was not found. A
// document that is found but has no index gives an empty text, without this fallback.
QString TWpisKsiazki::Dokument_Numer() const
{
    if (TWoxCommonObject* d = ja()->GetDokument()) {
        TIndeks* i = d->GetIndeks();
        return i ? i->Numer : QString();
    }
    return NumerDokumentu().isEmpty() ? QString() : QStringLiteral("(") + NumerDokumentu() + QStringLiteral(")");
}

// A trade document is asked directly and other objects give the date of their index. The entry's
// own document date is used only when there is no document.
TDateTime TWpisKsiazki::Dokument_DataWystawienia() const
{
    TWoxCommonObject* d = ja()->GetDokument();
    if (auto* f = dynamic_cast<TFaBazowa*>(d))
        return f->DataWystawienia();
    if (d) {
        TIndeks* i = d->GetIndeks();
        return i ? i->Data : 0;
    }
    return DataDokumentu();
}

// Follows the rule of Dokument_Numer: parentheses show that the name comes from the entry. An
// index whose client is not a party record gives an empty text.
QString TWpisKsiazki::Dokument_Kontrahent() const
{
    if (TWoxCommonObject* d = ja()->GetDokument()) {
        TIndeks* i = d->GetIndeks();
        auto* dane = i ? dynamic_cast<TDane*>(i->Client()) : nullptr;
        return dane ? dane->OpisKrotki() : QString();
    }
    return NazwaKontrahenta().isEmpty() ? QString() : QStringLiteral("(") + NazwaKontrahenta() + QStringLiteral(")");
}

QString TWpisKsiazki::Dokument_NIPKontrahenta() const
{
    if (TWoxCommonObject* d = ja()->GetDokument()) {
        TIndeks* i = d->GetIndeks();
        return i ? i->NIPklienta() : QString();
    }
    // There is nothing to fall back on: the entry stores the counterparty's name and address but
    // no NIP.
    return QString();
}

// Only trade documents have these sums. For another object, or none, the structure stays as
// constructed; Dokument_VAT and Dokument_Brutto work the same way.
Currency TWpisKsiazki::Dokument_Netto() const
{
    TSumy s;
    if (TFaBazowa* f = dokumentHandlowy())
        f->Sumy(s);
    return s.Netto;
}

Currency TWpisKsiazki::Dokument_VAT() const
{
    TSumy s;
    if (TFaBazowa* f = dokumentHandlowy())
        f->Sumy(s);
    return s.Vat;
}

Currency TWpisKsiazki::Dokument_Brutto() const
{
    TSumy s;
    if (TFaBazowa* f = dokumentHandlowy())
        f->Sumy(s);
    return s.Brutto;
}

// Adds up what each line of the invoice puts into the book, so lines of 100.00 and 50.00 give
// 150.00. It can differ from the entry's amount, which is stored separately. Documents other than
// TFaktura give zero.
Currency TWpisKsiazki::Dokument_PIT() const
{
    Currency suma;
    if (auto* f = dynamic_cast<TFaktura*>(ja()->GetDokument()))
        for (int i = 0; i < f->IlePozycji(); ++i)
            if (TTowar* t = f->Pozycja(i))
                suma += t->DoKsiazki();
    return suma;
}

// The same walk as Dokument_PIT, but over the VAT amount of each line.
Currency TWpisKsiazki::Dokument_KwotaDoVAT() const
{
    Currency suma;
    if (auto* f = dynamic_cast<TFaktura*>(ja()->GetDokument()))
        for (int i = 0; i < f->IlePozycji(); ++i)
            if (TTowar* t = f->Pozycja(i))
                suma += t->DoVAT();
    return suma;
}

TDateTime TWpisKsiazki::Dokument_DataDoVAT() const
{
    TFaBazowa* f = dokumentHandlowy();
    // 0 stands for no date when the source is not a trade document.
    return f ? DataDoVATDokumentu(*f) : 0;
}

QString TWpisKsiazki::Dokument_MiesiacVAT() const
{
    TMiesiacVAT* m = MiesiacVAT();
    return m ? m->NazwaMiesiaca() : QString();
}

// Searches the whole VAT register for an entry with this document's GUID. Manual, cancelled and
// deleted book entries belong to no VAT month. The cost grows with all entries of all months,
// which matters when this is called for every row of a list.
TMiesiacVAT* TWpisKsiazki::MiesiacVAT() const
{
    const QString guid = GetGUID_Dokumentu();
    if (guid.isEmpty() || GetAnulowany() || GetUsuniety())
        return nullptr;
    TBazaX1* baza = BazaX1WgNumeru(baza_RejestrVAT);
    if (!baza)
        return nullptr;
    TMiesiacVAT* wynik = nullptr;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* m = dynamic_cast<TMiesiacVAT*>(baza->GetItem(i));
        if (!m)
            continue;
        for (int j = 0; j < m->Wpisy()->Count(); ++j) {
            auto* w = dynamic_cast<TwoxWpisPodatkowy*>(m->Wpisy()->GetItem(j));
            // Both row classes of the register count. The state of the VAT row is not looked at,
            // so a cancelled one still names its month.
            if ((dynamic_cast<TWpisVAT*>(w) || dynamic_cast<TWierszVAT*>(w)) && w->GetGUID_Dokumentu() == guid) {
                wynik = m;
                // Leaves only the entries of this month; the walk over months goes on, so of
                // several months holding the document the last one in the store is returned.
                break;
            }
        }
    }
    return wynik;
}

// Null when the owner is not a book month or there is no owner.
TMiesiacKsiazka* TWpisKsiazki::MiesiacKsiazki() const { return dynamic_cast<TMiesiacKsiazka*>(GetWlasciciel()); }

bool TWpisKsiazki::TakiSamJak(const TWpisKsiazki& inny) const
{
    // With a document behind this entry the GUID alone decides, and differing amounts or dates do
    // not matter. An entry with a document never equals one without, whichever side is asked.
    if (!GetGUID_Dokumentu().isEmpty())
        return inny.GetGUID_Dokumentu() == GetGUID_Dokumentu();
    if (!inny.GetGUID_Dokumentu().isEmpty())
        return false;
    if (KwotaIndeksu() != inny.KwotaIndeksu() || DataWpisu() != inny.DataWpisu() ||
        NumerDokumentu() != inny.NumerDokumentu() || NazwaKontrahenta() != inny.NazwaKontrahenta() ||
        AdresKontrahenta() != inny.AdresKontrahenta() || GetOpisZdarzenia() != inny.GetOpisZdarzenia())
        return false;
    // Two manual entries with equal totals can still sit in different columns: 100.00 of goods is
    // not the same booking as 100.00 of other expenses. Slot 10 is not compared, so a difference
    // only in the amount left out of the health income does not separate them.
    for (int slot : ksSlotyPorownania)
        if (GetCurrency(slot) != inny.GetCurrency(slot))
            return false;
    return true;
}

TWoxCommonObject* TWpisKsiazki::GetDokument()
{
    if (TWoxCommonObject* d = TwoxWpisPodatkowy::GetDokument())
        return d;
    const QString guid = GetGUID_Dokumentu();
    TBazaX1* umowy = ZnajdzBazeWgNumeru(baza_Umowy);
    // The contracts are walked only for an entry with an amount under wages, which spares other
    // entries with an unfound document the long search. Without the store or the hook there is
    // nothing to search.
    if (guid.isEmpty() || Wynagrodzenia().isZero() || !umowy || !ZrodlaKsiazkiHooks.RachunkiUmowy)
        return nullptr;
    // a bill lives in its contract, not in a store of its own
    for (int i = 0; i < umowy->Count(); ++i) {
        auto* umowa = dynamic_cast<TWoxCommonObject*>(umowy->GetItem(i));
        if (!umowa)
            continue;
        for (TWoxCommonObject* rachunek : ZrodlaKsiazkiHooks.RachunkiUmowy(*umowa))
            if (rachunek && rachunek->sGUID() == guid) {
                // Kept in the entry as its source document, as well as returned.
                DokumentZrodlowy = rachunek;
                return rachunek;
            }
    }
    return nullptr;
}

void TWpisKsiazki::PokazDokumentZrodlowy()
{
    const QString guid = GetGUID_Dokumentu();
    // The second line of the message appears only for manual entries; an automatic one without a
    // GUID gets the first sentence alone.
    if (guid.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Ten wpis nie ma powiązanego dokumentu źródłowego."),
                           GetAutomatyczny() ? QString() : ksWpisLinia,
                           GetAutomatyczny() ? QString() : QStringLiteral("To jest wpis ręczny.")});
    T_WoxBaseObject* znaleziony = nullptr;
    // Takes the first store that knows the GUID and passes over stores that are not open. Every
    // miss sets znaleziony back to null, so after the loop it is either a hit or null.
    for (int numer : ksBazyPokazu) {
        TBazaX1* baza = BazaX1WgNumeru(numer);
        if (baza && (znaleziony = baza->ZnajdzWgGUID(guid)))
            break;
    }
    // Comes after the stores because it can also find a bill kept inside a contract, which no
    // store search by GUID would return.
    if (!znaleziony)
        znaleziony = GetDokument();
    if (!znaleziony)
        MsgErrorAbortJoin({QStringLiteral("Nie znaleziono obiektu."), ksWpisLinia, guid, ksWpisLinia, NumerDokumentu(), ksWpisLinia,
                           QStringLiteral("Być może baza danych nie została wczytana do pamięci albo dokument źródłowy nie "
                                          "jest dostępny.")});
    if (auto* o = dynamic_cast<TWoxCommonObject*>(znaleziony))
        o->PokazObiekt();
}

// ---- The cost entry of a ZUS contributions record ----

TWpisKsiazki* TWpisKsiazki::CreateZeSkladki(TMiesiacKsiazka* m, bool zdrowotna, TWoxCommonObject* z, bool pokaz)
{
    // The steps below dereference both pointers, so this check has to stay first. The pokaz flag
    // is handed to the message calls that take it.
    if (!z || !m)
        MsgErrorAbortJoin({QStringLiteral("Nie ma składki!")}, nullptr, pokaz);
    if (zdrowotna && !m->PodatekLiniowy())
        MsgErrorAbortJoin({QStringLiteral("Składka zdrowotna w koszty wyłącznie w podatku liniowym!")}, nullptr, pokaz);
    // Without the hook the contributions stay at their defaults, and the next check ends with the
    // message that there is no contribution.
    const TSkladkiDlaKsiazki s = KsiazkaHooks.SkladkiZUS ? KsiazkaHooks.SkladkiZUS(*z) : TSkladkiDlaKsiazki();
    if (zdrowotna ? s.Zdrowotne.isZero() : s.RazemSpoleczneFP.isZero())
        MsgErrorAbortJoin({zdrowotna ? QStringLiteral("Nie ma składki zdrowotnej.") : QStringLiteral("Nie ma składki społecznej."),
                           ksWpisLinia, z->sGUID(), s.Nazwa}, nullptr, pokaz);
    // The limit is looked up for social contributions too, so a year after the table's last one
    // stops both kinds. A year before 2022 counts as known with a limit of 0, which ends a health
    // contribution further down.
    bool znany = true;
    const Currency limit = LimitZdrowotnejWKoszty(m->RR(), &znany);
    if (!znany)
        AbortJoin({QStringLiteral("Brak potrzebnych danych."), ksWpisLinia, QStringLiteral("Składki ZUS za"), m->RR(), ksWpisLinia,
                   QStringLiteral("Potrzebna jest aktualizacja programu.")});
    // One ZUS record can give two entries, one social and one health, so the search goes by the
    // GUID together with the kind.
    if (m->WpisSkladki(z->sGUID(), zdrowotna))
        MsgErrorAbortJoin({zdrowotna ? QStringLiteral("Już jest to odliczenie zdrowotne.")
                                     : QStringLiteral("Już jest to odliczenie społeczne."),
                           ksWpisLinia, z->sGUID(), s.Nazwa}, nullptr, pokaz);
    Currency kwota = s.RazemSpoleczneFP;
    QString uwagi;
    if (zdrowotna) {
        const Currency wykorzystano = m->KosztyZUS_zdrowotne_OdPoczatkuRoku();
        const Currency zostalo = limit - wykorzystano;
        // The cost is the smaller of the contribution and what is left of the limit. In 2025 the
        // limit is 12900: with 12000 used, 900 is left, so a contribution of 1100 is booked as 900
        // and one of 500 in full, leaving 400.
        kwota = s.Zdrowotne <= zostalo ? s.Zdrowotne : zostalo;
        // Reached when nothing is left or the limit was already exceeded, so no zero or negative
        // cost is booked.
        if (kwota <= Currency())
            MsgErrorAbortJoin({QStringLiteral("Już wykorzystano limit odliczenia składki zdrowotnej!")}, nullptr, pokaz);
        // True only when the contribution fits whole, since kwota is never larger than it. The
        // note then gives the remaining limit; otherwise it explains why the cost is lower than
        // what was paid.
        if (s.Zdrowotne <= kwota)
            uwagi = JoinValues(QStringLiteral(" "), {QStringLiteral("Wcześniej od początku roku wykorzystano"),
                                                     ZlotyText(false, wykorzystano), QStringLiteral("·"),
                                                     QStringLiteral("pozostały limit:"),
                                                     ZlotyText(false, limit - kwota - wykorzystano)});
        else
            uwagi = JoinValues(QStringLiteral(" "),
                               {QStringLiteral("Składka"), ZlotyText(false, s.Zdrowotne), QStringLiteral("·"),
                                QStringLiteral("koszt ograniczony do limitu"), ZlotyText(false, limit), QStringLiteral("·"),
                                QStringLiteral("wcześniej wykorzystano"), ZlotyText(false, wykorzystano)});
    }
    // Held by a smart pointer until it is complete, so an exception while the fields are set does
    // not leak the entry.
    auto w = std::unique_ptr<TWpisKsiazki>(Create(m));
    w->Lock();
    w->SetGUID_Dokumentu(z->sGUID());
    w->SetZassanyZ(ksNazwaBazy(baza_SkladkiZUS));
    w->SetAutomatyczny(true);
    // The event is the payment. The booking date is set separately below from the deduction date
    // of the kind, replacing the current day that Create put in.
    w->SetDataZdarzenia(s.DataZaplaty);
    w->SetNazwaKontrahenta(QStringLiteral("Zakład Ubezpieczeń Społecznych"));
    // Both kinds land in the same column, slot 7, shown as K_13; the mark set in the branches
    // below tells them apart.
    w->SetPozostaleWydatki(kwota);
    if (zdrowotna) {
        w->SetNumerDokumentu(QStringLiteral("Składka zdrowotna"));
        w->SetOpisZdarzenia(JoinValues(QStringLiteral(" "), {QStringLiteral("Opłacona składka zdrowotna za"), s.Nazwa}));
        w->SetUwagi(uwagi);
        w->SetKoszt_ZUS_zdrowotne(true);
        w->SetDataWpisu(s.DataOdliczeniaZdrowotnego);
    } else {
        w->SetNumerDokumentu(QStringLiteral("Ubezpieczenie społeczne"));
        w->SetOpisZdarzenia(JoinValues(
            QStringLiteral(" "),
            {QStringLiteral("Opłacone składki na ubezpieczenie społeczne i Fundusz Pracy za"), s.Nazwa}));
        w->SetKoszt_ZUS_spoleczne(true);
        w->SetDataWpisu(s.DataOdliczeniaSpolecznego);
    }
    w->Unlock();
    // From here the caller is responsible for the entry.
    return w.release();
}

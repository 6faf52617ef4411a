/*
 * Implements one line of the VAT register: its amounts by declaration field, the totals of the
 * output and input side, its markings, and its comparison with the source document. A single
 * column table links storage slots, field numbers and captions, and the lookups, the field summary
 * and the reversal all walk it. Totals feed Sumy(), which in turn feeds the check against the
 * invoice. Cloning and reversing let the base class make the new line and then adjust its dates or
 * amounts. Before a line is accepted, the functions at the end check it and set its side or kind,
 * stopping with a message when something does not fit.
 */
#include "tax/woxDef_WierszVAT.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "registers/algoKSEF.h"
#include "registers/algoPodatkowe.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxDef_WpisVAT.h"

// Starts out empty; the editing window is plugged in from outside, and EdytujProsto() tests for it
// before use.
TRejestrVATHooks RejestrVATHooks;

namespace {

struct TOpisKolumny {
    // The slot says where the amount is stored and is not the field number: the class definition
    // below keeps field 10 under index 1 and field 360 under index 39. A field number of 0 marks a
    // column that is not part of the declaration.
    int slot;
    int pole;
    const char* nazwa;
};
// Table order is also the order in which fields are listed to the user. A new amount column has to
// be added here, or Storno() will not negate it and Pola() will not show it.
const TOpisKolumny kolumnyVAT[] = {
    {kv10, 10, "10 Sprzedaż ZW"}, {kv11, 11, "11 Dostawa usług UE"}, {kv12, 12, "12 Dostawa usług UE"},
    {kv13, 13, "13 Sprzedaż 0%"}, {kv14, 14, "14 Sprzedaż 0% kraj art. 129"}, {kv15, 15, "15 Sprzedaż 5%"},
    {kv16, 16, "16 VAT Sprzedaż 5% "}, {kv17, 17, "17 Sprzedaż 8%"}, {kv18, 18, "18 VAT Sprzedaż 8%"},
    {kv19, 19, "19 Sprzedaż 23%"}, {kv20, 20, "20 VAT Sprzedaż 23%"}, {kv21, 21, "21 WDT sprzedaż UE"},
    {kv22, 22, "22 Sprzedaż eksport"}, {kv23, 23, "23 WNT nabycie UE"}, {kv24, 24, "24 VAT WNT nabycie UE"},
    {kv25, 25, "25 Import proc.upr. "}, {kv26, 26, "26 VAT Import proc.upr. "}, {kv27, 27, "27 Import usług"},
    {kv28, 28, "28 VAT Import usług"}, {kv29, 29, "29 Import usług art. 28b"}, {kv30, 30, "30 VAT Import usług art. 28b"},
    {kv31, 31, "31 Odwrotne obciążenie nabywca "}, {kv32, 32, "32 VAT nabywca "},
    {kv33, 33, "33 VAT Spis z natury należny"}, {kv34, 34, "34 VAT Odliczenie kasy fiskalne"},
    {kv35, 35, "35 VAT Odliczenie środki transportu"}, {kv36, 36, "36 VAT Paliwa"},
    {kv360, 360, "360 VAT od niezwróconych kaucji"},
    {kv40, 40, "40 Zakupy środki trwałe"}, {kv41, 41, "41 VAT Zakupy środki trwałe"},
    {kv42, 42, "42 Zakupy towary pozostałe"}, {kv43, 43, "43 VAT Zakupy towary pozostałe"},
    {kv44, 44, "44 VAT Korekta pod.nal. środki trwałe"}, {kv45, 45, "45 VAT Korekta pod.nal. towary"},
    {kv46, 46, "46 VAT Korekta złe długi art. 81a ust. 1 (-)"}, {kv47, 47, "47 VAT Korekta złe długi art. 81a ust. 4 (+)"},
    {kvMarzaSprzedaz, 0, "Sprzedaż VAT marża (kwota brutto)"}, {kvMarzaZakup, 0, "Zakup VAT marża (kwota brutto)"},
};

// Tests the shape only: 32 digits, 4 hyphens and 2 braces make 38 characters. What stands between
// the braces is not examined.
bool jestTekstemGUID(const QString& t) { return t.size() == 38 && t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')); }

Currency modulKwoty(Currency c) { return c < Currency() ? -c : c; }

bool zgodnaKwotaVAT(Currency v, Currency d)
{
    // Half of the document's VAT rounded to grosze: the deduction of vehicle costs.
    const Currency polowa = RoundMoney(Currency::fromUnits(RoundedMulDiv(d.units(), 1, 2)));
    return modulKwoty(v) == modulKwoty(d) || modulKwoty(v) == modulKwoty(polowa);
}

} // namespace

// A result of 0 means either an unknown slot or one of the margin columns, which have no
// declaration field.
int NumerPolaKolumny(int slot)
{
    for (const auto& k : kolumnyVAT)
        if (k.slot == slot)
            return k.pole;
    return 0;
}

// Expects a real field number, since 0 is shared by the margin columns in the table. A number that
// is not in the table, such as 99, gives 0.
int KolumnaPola(int pole)
{
    for (const auto& k : kolumnyVAT)
        if (k.pole == pole)
            return k.slot;
    return 0;
}

QString NazwaKolumnyVAT(int slot)
{
    for (const auto& k : kolumnyVAT)
        if (k.slot == slot)
            return QString::fromUtf8(k.nazwa);
    return QString();
}

const QVector<int>& KolumnyDeklaracji()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The margin columns are left out because their field number is 0.
    static const QVector<int> kolumny = [] {
        QVector<int> v;
        for (const auto& k : kolumnyVAT)
            if (k.pole != 0)
                v << k.slot;
        return v;
    }();
    return kolumny;
}

bool VATZgodnyZDokumentem(TwoxWpisPodatkowy& wpis, Currency vat)
{
    // With no invoice attached there is nothing to compare, and the line passes.
    TFaktura* f = wpis.GetFaktura();
    if (!f)
        return true;
    TSumy s;
    f->Sumy(s);
    if (!zgodnaKwotaVAT(vat, s.Vat))
        return false;
    // When the KSeF invoice is available as well, both documents must agree with the line. Each is
    // compared separately, so 11.50 passes against an invoice with 23.00 and a KSeF document with
    // 11.50.
    if (auto* ksef = dynamic_cast<TWoxBaseObject*>(wpis.GetFakturaKSEF())) {
        TSumy k;
        ksef->Sumy(k);
        return zgodnaKwotaVAT(vat, k.Vat);
    }
    return true;
}

// The numbers are storage indexes, counted separately for amounts, texts, dates and flags, so the
// same number may appear once in each group. Methods below use some of them directly, such as
// GetString(11) for the event description and GetString(12) for the document's GUID, and have to
// change together with this list.
WOX_DEFINE_CLASS(T_WierszVAT,
                 WOX_GENERIC_CURRENCY(k10_SprzedazNetto_Zw, 1),
                 WOX_GENERIC_CURRENCY(k11_UslugiUE_DostawaPozaTerytoriumKraju, 2),
                 WOX_GENERIC_CURRENCY(k12_UslugiUE_DostawaPozaTerytoriumKraju, 3),
                 WOX_GENERIC_CURRENCY(k13_SprzedazNetto_0, 4),
                 WOX_GENERIC_CURRENCY(k14_kraj_stawka_0_dostawa_towarow_art_129, 5),
                 WOX_GENERIC_CURRENCY(k15_SprzedazNetto_5, 6),
                 WOX_GENERIC_CURRENCY(k16_SprzedazVAT_5, 7),
                 WOX_GENERIC_CURRENCY(k17_SprzedazNetto_8, 8),
                 WOX_GENERIC_CURRENCY(k18_SprzedazVAT_8, 9),
                 WOX_GENERIC_CURRENCY(k19_SprzedazNetto_23, 10),
                 WOX_GENERIC_CURRENCY(k20_SprzedazVAT_23, 11),
                 WOX_GENERIC_CURRENCY(k21_SprzedazNetto_Wspolnotowe, 12),
                 WOX_GENERIC_CURRENCY(k22_SprzedazNetto_Eksport, 13),
                 WOX_GENERIC_CURRENCY(k23_NabycieWspolnotoweNetto, 14),
                 WOX_GENERIC_CURRENCY(k24_NabycieWspolnotoweVat, 15),
                 WOX_GENERIC_CURRENCY(k25_ImportProceduraUproszczonaNetto, 16),
                 WOX_GENERIC_CURRENCY(k26_ImportProceduraUproszczonaVAT, 17),
                 WOX_GENERIC_CURRENCY(k27_ImportUslugNetto, 18),
                 WOX_GENERIC_CURRENCY(k28_ImportUslugVat, 19),
                 WOX_GENERIC_CURRENCY(k29_art28b_ImportUslugNetto, 20),
                 WOX_GENERIC_CURRENCY(k30_art28b_ImportUslugVat, 21),
                 WOX_GENERIC_CURRENCY(k31_OdwrotneObciazenieNabywca_Netto, 22),
                 WOX_GENERIC_CURRENCY(k32_OdwrotneObciazenieNabywca_VAT, 23),
                 WOX_GENERIC_CURRENCY(k33_SpisZnaturyNalezny, 24),
                 WOX_GENERIC_CURRENCY(k34_KasyFiskalne, 25),
                 WOX_GENERIC_CURRENCY(k35_OdliczenieOdSrodkowTransportu, 26),
                 WOX_GENERIC_CURRENCY(k36_Paliwa, 27),
                 WOX_GENERIC_CURRENCY(k40_ZakupySrodkiTrwaleNetto, 28),
                 WOX_GENERIC_CURRENCY(k41_ZakupySrodkiTrwaleVAT, 29),
                 WOX_GENERIC_CURRENCY(k42_ZakupyTowaryPozostaleNetto, 30),
                 WOX_GENERIC_CURRENCY(k43_ZakupyTowaryPozostaleVAT, 31),
                 WOX_GENERIC_CURRENCY(k44_KorektaPodatkuNaliczonegoSrodkiTrwale, 32),
                 WOX_GENERIC_CURRENCY(k45_KorektaPodatkuNaliczonegoTowaru, 33),
                 WOX_GENERIC_CURRENCY(k46_korekta_zle_dlugi_art81a_ust1_ujemne, 34),
                 WOX_GENERIC_CURRENCY(k47_korekta_zle_dlugi_art81a_ust4_dodatnie, 35),
                 WOX_GENERIC_CURRENCY(SprzedazVAT_Marza, 37),
                 WOX_GENERIC_CURRENCY(ZakupVAT_Marza, 38),
                 WOX_GENERIC_CURRENCY(k360_PodatekZaNiezwroconeKaucje, 39),
                 WOX_GENERIC_STRING(GTU, 1),
                 WOX_GENERIC_STRING(KodKrajuISO, 2),
                 WOX_GENERIC_STRING(NrKontrahenta, 3),
                 WOX_GENERIC_STRING(NazwaKontrahenta, 4),
                 WOX_GENERIC_STRING(DowodSprzedazyZakupu, 5),
                 WOX_GENERIC_STRING(_bladPola_OpisZdarzenia_GUID_dokumentu, 6),
                 WOX_GENERIC_STRING(_KlonDo, 7),
                 WOX_GENERIC_STRING(_StornoDo, 8),
                 WOX_GENERIC_STRING(_GUID_Klonu, 9),
                 WOX_GENERIC_STRING(_GUID_Storna, 10),
                 WOX_GENERIC_STRING(_OpisZdarzenia, 11),
                 WOX_GENERIC_STRING(_GUID_Dokumentu, 12),
                 WOX_GENERIC_STRING(NumerFakturyKSEF, 13),
                 WOX_GENERIC_DATE(DataWystawieniaDokumentu, 1),
                 WOX_GENERIC_DATE(DataSprzedazyZakupu, 2),
                 WOX_GENERIC_DATE(DataWplywuDokZakupu, 3),
                 WOX_GENERIC_DATE(Korekta_TerminPlatnosci, 4),
                 WOX_GENERIC_DATE(Korekta_DataZaplaty, 5),
                 WOX_GENERIC_BOOL(_Anulowany, 0),
                 WOX_GENERIC_BOOL(KorektaPodstawyOpodt, 1),
                 WOX_GENERIC_BOOL(WierszNaleznego, 2),
                 WOX_GENERIC_BOOL(WierszNaliczonego, 3),
                 WOX_GENERIC_BOOL(OFF, 4),
                 WOX_GENERIC_BOOL(BFK, 5),
                 WOX_GENERIC_BOOL(DI, 6),
                 WOX_GENERIC_BOOL(_Automatyczny, 7),
                 WOX_GENERIC_BOOL(PominPrzyJPK, 8),
                 WOX_GENERIC_BOOL(TP, 9),
                 WOX_GENERIC_BOOL(MR_T, 10),
                 WOX_GENERIC_BOOL(MR_UZ, 11))

WOX_DEFINE_CLASS(TWierszVAT,
                 WOX_PROP_RO(Oznaczenia, Oznaczenia),
                 WOX_PROP_RO(RazemNetto, RazemNetto),
                 WOX_PROP_RO(RazemNalezny, RazemNalezny),
                 WOX_PROP_RO(RazemNaliczony, RazemNaliczony),
                 WOX_PROP_RO(PodstawaNalezny, PodstawaNalezny),
                 WOX_PROP_RO(PodstawaNaliczony, PodstawaNaliczony),
                 WOX_PROP_RO(Pola, Pola),
                 WOX_PROP_RO(Formula, Formula))

TWierszVAT::TWierszVAT(int mode, TwoxSimpleObject* owner) : T_WierszVAT(mode, owner) {}

TWierszVAT::~TWierszVAT() = default;

// The month argument is not used: the new line has no owner and is not added to the month here.
TWierszVAT* TWierszVAT::Create(TMiesiacVAT*) { return new TWierszVAT(0, nullptr); }

QString TWierszVAT::GetOpisZdarzenia() const
{
    // The legacy field is a single text that may hold either a description or a GUID, and its
    // shape tells which. While it holds anything it takes precedence: "Paliwo" is returned as the
    // description, a braced GUID gives an empty description, and text 11 is read only when the
    // field is empty.
    const QString stare = PoleLegacy();
    if (!stare.isEmpty())
        return jestTekstemGUID(stare) ? QString() : stare;
    return GetString(11);
}

void TWierszVAT::SetOpisZdarzenia(const QString& v)
{
    Lock();
    SetString(11, v);
    SetPoleLegacy(QString());
    Unlock();
}

QString TWierszVAT::GetGUID_Dokumentu() const
{
    // Mirror image of GetOpisZdarzenia(): the legacy text counts here only when it has the shape
    // of a GUID, so one text never appears as both values.
    const QString stare = PoleLegacy();
    if (!stare.isEmpty())
        return jestTekstemGUID(stare) ? stare : QString();
    return GetString(12);
}

void TWierszVAT::SetGUID_Dokumentu(const QString& v)
{
    Lock();
    SetString(12, v);
    SetPoleLegacy(QString());
    Unlock();
}

Currency TWierszVAT::PodstawaNalezny() const
{
    Currency s;
    // Fields 12 and 14 are left out because in the declaration they are parts of 11 and 13 and
    // would be counted twice. With 500 in field 13, of which 200 is in field 14, the base is 500.
    for (int k : {kv10, kv11, kv13, kv15, kv17, kv19, kv21, kv22, kv23, kv25, kv27, kv29, kv31})
        s += Kolumna(k);
    return s;
}

Currency TWierszVAT::PodstawaNaliczony() const { return Kolumna(kv40) + Kolumna(kv42); }

Currency TWierszVAT::RazemNalezny() const
{
    Currency s;
    // An invoice marked FP documents a sale already recorded by the cash register, so its tax in
    // these fields must not be counted again. The fields in the return line below apply either
    // way. With 230 in field 20, 20 in field 33 and 5 in field 36 the total is 245, or 15 with the
    // marking.
    if (!MaOznaczenie(GTU(), QStringLiteral("FP")))
        for (int k : {kv16, kv18, kv20, kv24, kv26, kv28, kv30})
            s += Kolumna(k);
    return s + Kolumna(kv32) + Kolumna(kv33) + Kolumna(kv34) - Kolumna(kv35) - Kolumna(kv36) - Kolumna(kv360);
}

Currency TWierszVAT::RazemNaliczony() const
{
    Currency s;
    // Corrections are added with their own sign, so a reduction in field 46 has to be stored as a
    // negative amount: 100 in field 43 and -23 in field 46 give 77.
    for (int k : {kv41, kv43, kv44, kv45, kv46, kv47})
        s += Kolumna(k);
    return s;
}

QString TWierszVAT::Pola() const
{
    QStringList pola;
    // Lists the numbers of the fields that hold an amount, so a line with 100 in field 19 and 23
    // in field 20 reads "19 · 20". The margin columns do not appear.
    for (int k : KolumnyDeklaracji())
        if (!Kolumna(k).isZero())
            pola << QString::number(NumerPolaKolumny(k));
    return pola.join(QStringLiteral(" · "));
}

QString TWierszVAT::Formula() const
{
    QStringList f;
    if (KorektaPodstawyOpodt())
        f << QStringLiteral("korekta podstawy opodatkowania");
    if (WierszNaleznego())
        f << QStringLiteral("podatek należny");
    if (WierszNaliczonego())
        f << QStringLiteral("podatek naliczony");
    return f.join(QStringLiteral(" · "));
}

QString TWierszVAT::Oznaczenia() const
{
    // A valid KSeF number replaces the other markings. An invalid one is passed over and the flags
    // are shown instead, although OznaczeniaPoprawne() refuses such a line.
    if (!NumerFakturyKSEF().isEmpty() && PoprawnyNumerKSEF(NumerFakturyKSEF()))
        return QStringLiteral("KSEF");
    QStringList o;
    if (BFK())
        o << QStringLiteral("BFK");
    if (OFF())
        o << QStringLiteral("OFF");
    if (DI())
        o << QStringLiteral("DI");
    return o.join(QLatin1Char(' '));
}

bool TWierszVAT::OznaczeniaPoprawne() const
{
    if (!NumerFakturyKSEF().isEmpty())
        return PoprawnyNumerKSEF(NumerFakturyKSEF());
    // Without a KSeF number exactly one of the three flags must be set: none gives 0 and two give
    // 2, and both are refused. When a number is present the flags are not consulted.
    return int(BFK()) + int(OFF()) + int(DI()) == 1;
}

bool TWierszVAT::NIPPoprawny() const
{
    const QString nr = NrKontrahenta();
    const QString kod = KodKrajuISO();
    // The word "brak" and a wholly empty identification both pass, for contractors who have no
    // number.
    if (nr == QStringLiteral("brak"))
        return true;
    if (nr.isEmpty() && kod.isEmpty())
        return true;
    // Foreign numbers need at least 4 characters and must pass the check for their country. A
    // number with the code PL, or with no code at all, is checked as a Polish NIP below.
    if (!kod.isEmpty() && kod != QStringLiteral("PL"))
        return nr.size() >= 4 && SprawdzNumerUE(kod, nr);
    return SprawdzNIP(nr);
}

bool TWierszVAT::TakiSamWiersz(const TWierszVAT& inny) const
{
    // Amounts are not compared, so two lines for the same contractor, document, date and side are
    // the same line even when their sums differ.
    return NrKontrahenta() == inny.NrKontrahenta() && KodKrajuISO() == inny.KodKrajuISO() &&
           DowodSprzedazyZakupu() == inny.DowodSprzedazyZakupu() && DataSprzedazyZakupu() == inny.DataSprzedazyZakupu() &&
           WierszNaleznego() == inny.WierszNaleznego() && WierszNaliczonego() == inny.WierszNaliczonego();
}

TWierszVAT* ZnajdzTakiSamWiersz(TMiesiacVAT* miesiac, const TWierszVAT* wiersz)
{
    if (!miesiac || !wiersz)
        return nullptr;
    // Returns the first match in the month's order, or null. The scan does not skip the given line
    // itself, so a line that is already in the month can come back as its own match.
    for (int i = 0; i < miesiac->Wpisy()->Count(); ++i) {
        auto* w = dynamic_cast<TWierszVAT*>(miesiac->Wpisy()->GetItem(i));
        // Deleted lines and lines that carry either reversal link are passed over, so a document
        // can be entered again after its line was reversed.
        if (w && !w->GetUsuniety() && w->GetStornoDo().isEmpty() && w->GetGUID_Storna().isEmpty() && w->TakiSamWiersz(*wiersz))
            return w;
    }
    return nullptr;
}

void TWierszVAT::Sumy(TSumy& totals)
{
    totals.Netto = RazemNetto();
    totals.Vat = RazemNalezny() + RazemNaliczony();
    totals.Brutto = totals.Netto + totals.Vat;
}

bool TWierszVAT::ZgodnyZDokumentem()
{
    // The general check of the base class comes first; the VAT amounts are compared only when it
    // passes.
    if (!TwoxWpisPodatkowy::ZgodnyZDokumentem())
        return false;
    TSumy s;
    Sumy(s);
    return VATZgodnyZDokumentem(*this, s.Vat);
}

TIndeks* TWierszVAT::BuildIndeks()
{
    TIndeks* i = TwoxWpisPodatkowy::BuildIndeks();
    // The contractor object is made once, belongs to this line and is refilled on each call, even
    // when the base class gives no index.
    if (!dane_)
        dane_ = std::make_unique<TDane>(1, this);
    dane_->SetFirma(NazwaKontrahenta());
    // The country code goes in front of the number; with an empty code the number stands alone.
    dane_->SetNIP(KodKrajuISO() + NrKontrahenta());
    if (i) {
        i->Tytul = JoinValues(QStringLiteral(" "), {GetOpisZdarzenia(), Pola()});
        i->Data = DataSprzedazyZakupu();
        // Output tax less input tax, so 230 and 30 give 200. Sumy() adds the two sides instead.
        i->Kwota = RazemNalezny() - RazemNaliczony();
        i->Numer = DowodSprzedazyZakupu();
        i->KlientNazwa = NazwaKontrahenta();
        i->KlientNIP = KodKrajuISO() + NrKontrahenta();
    }
    return i;
}

TwoxWpisPodatkowy* TWierszVAT::Klonuj(int miesiecy)
{
    // Relies on the base class returning an object of this same class, as the result is used
    // without a test. The three document dates are then moved by the same number of months,
    // counted from this line's dates.
    auto* w = dynamic_cast<TWierszVAT*>(TwoxWpisPodatkowy::Klonuj(miesiecy));
    w->Lock();
    w->SetDataWystawieniaDokumentu(AddMonths(miesiecy, DataWystawieniaDokumentu()));
    w->SetDataSprzedazyZakupu(AddMonths(miesiecy, DataSprzedazyZakupu()));
    w->SetDataWplywuDokZakupu(AddMonths(miesiecy, DataWplywuDokZakupu()));
    w->Unlock();
    return w;
}

TwoxWpisPodatkowy* TWierszVAT::Storno()
{
    auto* w = dynamic_cast<TWierszVAT*>(TwoxWpisPodatkowy::Storno());
    w->Lock();
    // Amounts are taken from this line and written over whatever the new one holds, so the pair
    // adds up to zero in each column: 100 and 23 become -100 and -23. The table includes the
    // margin columns, so they are reversed too.
    for (const auto& k : kolumnyVAT)
        w->UstawKolumne(k.slot, -Kolumna(k.slot));
    w->Unlock();
    return w;
}

bool TWierszVAT::EdytujProsto()
{
    // FunkcjaNiedostepna() has to leave by an exception here, because the empty hook would
    // otherwise be called in the next statement.
    if (!RejestrVATHooks.EdytujWiersz)
        FunkcjaNiedostepna(QStringLiteral("Wiersz ewidencji VAT"));
    return EdytujZPowrotem([this] { return RejestrVATHooks.EdytujWiersz(*this); });
}

// The tab chooses the side: 0 is output tax, 1 is input tax and 2 is both sides. The checks run in
// order and the first that fails ends the call with its message.
void ZatwierdzWierszVAT(TWierszVAT& w, int zakladka)
{
    const QString nl = QStringLiteral("\r\n");
    if (!w.OznaczeniaPoprawne())
        MsgErrorAbortJoin({QStringLiteral("Trzeba ustawić prawidłowo oznaczenia BFF, OFF lub DI."), nl,
                           QStringLiteral("Przeczytaj instrukcję. Błędy w oznaczeniach mogą spowodować sankcje karno-skarbowe w "
                                          "postaci mandatu lub grzywny.")});
    w.Lock();
    // Tab 2 leaves both flags false. The flags are written before the amounts are checked, so a
    // line refused further down already carries them.
    w.SetWierszNaleznego(zakladka == 0);
    w.SetWierszNaliczonego(zakladka == 1);
    w.Unlock();
    // On tab 2 this check and the next one both apply, so a two-sided line needs something on each
    // side.
    if ((zakladka == 1 || zakladka == 2) && w.RazemNaliczony().isZero())
        MsgErrorAbortJoin({QStringLiteral("Wybrałeś wiersz podatku naliczonego, ale suma podatku naliczonego wynosi zero.")});
    // Exempt, 0 %, intra-EU and export sales carry a net amount and no tax: an output side is
    // refused only when it holds neither a base nor a tax.
    if ((zakladka == 0 || zakladka == 2) && w.RazemNalezny().isZero() && w.PodstawaNalezny().isZero())
        MsgErrorAbortJoin({QStringLiteral("Wybrałeś wiersz podatku należnego, ale suma podstawy i podatku należnego wynosi "
                                          "zero.")});
    if (!w.NIPPoprawny())
        MsgErrorAbortJoin({QStringLiteral("Nie podano prawidłowej identyfikacji NIP lub TIN. "), nl,
                           QStringLiteral("Jeśli nie ma numeru identyfikacji kontrahenta, pozostaw pule puste, a program "
                                          "wstawi \"brak\" generując JPK.")});
    const QString trzecia = QStringLiteral("Jeśli Twoim zamiarem było wprowadzenie wiersza dwustronnego, zmień jego typ na "
                                           "\"Obie strony deklaracji\".");
    // A one-sided line must not carry tax of the other side, since that tax would still enter the
    // totals. Tab 2 is exempt from this check and the next.
    if (zakladka == 0 && !w.RazemNaliczony().isZero())
        MsgErrorAbortJoin({QStringLiteral("Wiersz ewidencji VAT został nieprawidłowo przygotowany! Są wypełnione pola w zakresie "
                                          "podatku naliczonego."),
                           nl, QStringLiteral("Sprawdź kwoty w części dotyczącej podatku naliczonego."), nl, trzecia});
    if (zakladka == 1 && !w.RazemNalezny().isZero())
        MsgErrorAbortJoin({QStringLiteral("Wiersz ewidencji VAT został nieprawidłowo przygotowany! Są wypełnione pola w zakresie "
                                          "podatku należnego."),
                           nl, QStringLiteral("Sprawdź kwoty w części dotyczącej podatku należnego."), nl, trzecia});
}

void ZatwierdzWpisVAT(TWpisVAT& w, int rodzaj)
{
    if (!w.OznaczeniaUstawione())
        MsgErrorAbortJoin({QStringLiteral("Trzeba ustawić prawidłowe oznaczenia BFK/OFF/DI.")});
    // A negative kind, as a list without a selection reports it, is taken as kind 0.
    w.UstawRodzaj(rodzaj < 0 ? 0 : rodzaj);
}

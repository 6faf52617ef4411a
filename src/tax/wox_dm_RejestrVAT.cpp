/*
 * Keeps a month's VAT register and turns its entries into the numbered fields of the JPK
 * declaration. A field has a stored value and a computed one: PoleWyliczone derives it from the
 * register and from other fields, AktualizujPolaJPK stores the results, and PolaJPKNiezgodne
 * compares the two. Entries come in two shapes, TWpisVAT with a booking kind and one net and VAT
 * pair, and TWierszVAT with many columns; lookup tables say which fields each shape feeds. For a
 * quarterly payer the closing month adds up the registers of all three months. The stream methods
 * write and read the same fixed layout and must be changed together.
 */
#include "tax/wox_dm_RejestrVAT.h"

#include "core/woxClasses.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "core/woxZnaki.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "core/woxNazwyKlas.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QVarLengthArray>

#include <cstring>
#include <vector>

namespace {

const QString vatLinia = QStringLiteral("\r\n");
// Written at the head of a 128-byte zero-filled block by SaveToStream, so the text has to fit in
// it. LoadFromStream skips the block without comparing it.
const char znakMiesiacaVAT[] = "RR2_TMiesiacVAT_v2023-03-01";

// Where a stored declaration field lives: the fixed amount slots of the month, the growing
// amount store, or the eleven amounts kept in memory and in the month's own block.
enum TMiejscePola { mpMega, mpGeneric, mpPamiec };
// The meaning of indeks depends on miejsce: a mega currency slot, an index of the generic currency
// store, or a position in pamiec_.
struct TPoleZapisane {
    int pole;
    TMiejscePola miejsce;
    int indeks;
};
// The mega and generic indices repeat the slot numbers declared for T_MiesiacVAT below and must
// stay equal to them. Field 39, for instance, is slot 5 here and in p39_Zprzeniesienia; with
// another number the field and its property would read different amounts.
const TPoleZapisane polaZapisane[] = {
    {10, mpPamiec, 0},   {13, mpPamiec, 1},   {14, mpPamiec, 2},   {15, mpPamiec, 3},   {16, mpPamiec, 4},
    {17, mpPamiec, 5},   {18, mpPamiec, 6},   {19, mpPamiec, 7},   {20, mpPamiec, 8},   {21, mpPamiec, 9},
    {22, mpPamiec, 10},  {39, mpMega, 5},     {62, mpMega, 6},     {54, mpMega, 7},     {51, mpMega, 8},
    {33, mpMega, 12},    {48, mpMega, 16},    {49, mpMega, 18},    {50, mpMega, 19},    {37, mpMega, 23},
    {11, mpMega, 24},    {52, mpMega, 27},    {53, mpMega, 30},    {23, mpMega, 31},    {24, mpMega, 32},
    {27, mpMega, 33},    {28, mpMega, 34},    {31, mpMega, 35},    {32, mpMega, 36},    {35, mpMega, 37},
    {38, mpMega, 38},    {12, mpMega, 40},    {40, mpMega, 41},    {41, mpMega, 42},    {42, mpMega, 43},
    {43, mpMega, 44},    {44, mpMega, 49},    {45, mpMega, 50},    {25, mpMega, 54},    {26, mpMega, 55},
    {29, mpMega, 56},    {30, mpMega, 57},    {34, mpMega, 62},    {36, mpMega, 63},    {68, mpMega, 64},
    {69, mpMega, 65},    {360, mpMega, 66},   {60, mpGeneric, 2},  {46, mpGeneric, 3},  {47, mpGeneric, 4},
};

// Gives null for a field number not in the table. PoleZapisane turns that into zero and
// UstawPoleZapisane into no action, so a wrong number passes silently.
const TPoleZapisane* miejscePola(int pole)
{
    for (const auto& p : polaZapisane)
        if (p.pole == pole)
            return &p;
    return nullptr;
}

// The booking kinds that feed a field, and whether with the net (else the VAT). Kinds 29 to 31
// (the fixed-asset forms of 13, 14 and 11) feed every field their register rows carry.
// The entries that feed a declaration field: each kind whose evidence row writes the field,
// with the amount it takes (the net or the VAT), read from the kinds' one table.
struct TZrodloPola {
    struct TRodzaj {
        int rodzaj;
        bool netto;
    };
    QVarLengthArray<TRodzaj, 8> rodzaje;
};

// Turns the table of kinds around, from kind to fields into field to kinds, once at the first
// call. The pointer leads into a static hash that is not altered afterwards, so callers may keep
// it. Null means that no kind writes the field.
const TZrodloPola* zrodloPola(int pole)
{
    static const QHash<int, TZrodloPola> zrodla = [] {
        QHash<int, TZrodloPola> z;
        // Kind 0 is passed over, so an entry of that kind adds to no field.
        for (int r = 1; r < LiczbaKsiegowanVAT7; ++r) {
            const TPolaRodzajuVAT& p = PolaRodzajuVAT(r);
            // A kind can write two sales fields, each with its own choice of net or VAT; a field
            // number of 0 marks an unused place.
            for (int i = 0; i < 2; ++i)
                if (p.Sprzedaz[i])
                    z[p.Sprzedaz[i]].rodzaje.append({r, p.SprzedazZNetto[i]});
            if (p.ZakupNetto)
                z[p.ZakupNetto].rodzaje.append({r, true});
            if (p.ZakupVAT)
                z[p.ZakupVAT].rodzaje.append({r, false});
        }
        return z;
    }();
    const auto it = zrodla.constFind(pole);
    return it == zrodla.constEnd() ? nullptr : &*it;
}

// Accepts null, so the result of a dynamic_cast can be passed straight in, and a true answer also
// proves that the cast succeeded.
bool zywy(const TwoxWpisPodatkowy* w) { return w && !w->GetUsuniety() && !w->GetAnulowany(); }

// The month's flags of the margin schemes (P_64, P_63).
constexpr int mbBylaMarza = 14, mbBylaTurystyka = 15;

Currency nieUjemna(Currency c) { return c < Currency() ? Currency() : c; }

// The creditor's bad-debt corrections of the month (art. 89a ust. 1): the lowered base and tax
// of the rows so marked, which the declaration states again in P_68 and P_69; a row raising
// them back after the payment (ust. 4) is no such correction.
void korektyZlychDlugow(TMiesiacVAT& m, Currency& podstawa, Currency& podatek)
{
    // The totals are added to and not cleared first, which lets the quarter call this for three
    // months in a row with the same two variables.
    for (int i = 0; i < m.Wpisy()->Count(); ++i) {
        auto* r = dynamic_cast<TWierszVAT*>(m.Wpisy()->GetItem(i));
        if (!r || !zywy(r) || !r->KorektaPodstawyOpodt())
            continue;
        // The sign is judged on the sum of the three columns, and separately for base and tax.
        // Columns of -100, 30 and 0 give -70, which is added; 100, -30 and 0 give 70, and the base
        // of that row is left out.
        const Currency n = r->Kolumna(kv15) + r->Kolumna(kv17) + r->Kolumna(kv19);
        const Currency v = r->Kolumna(kv16) + r->Kolumna(kv18) + r->Kolumna(kv20);
        if (n < Currency())
            podstawa += n;
        if (v < Currency())
            podatek += v;
    }
}

QString dzienJPK(TDateTime d) { return DateTimeToQDate(d).toString(QStringLiteral("yyyyMMdd")); }

} // namespace

// Looks the base up by its number first and creates it only when the lookup finds none.
TBazaX1* BazaRejestruVAT()
{
    TBazaX1* b = BazaX1WgNumeru(baza_RejestrVAT);
    if (!b)
        b = TBazaX1::Create(baza_RejestrVAT, nullptr, false, NazwaPlikuBazy(baza_RejestrVAT));
    return b;
}

// Repeated calls do nothing: the month class is registered first, and finding its id ends the
// call.
void ZarejestrujRejestrVAT()
{
    if (FindClassById(MiesiacVATClassId))
        return;
    ZarejestrujKlaseZWzorcami(TMiesiacVAT::StaticClass(), MiesiacVATClassId, StoreSetOf({baza_RejestrVAT}), {});
    // Four stored class ids are all read as the one class TWpisVAT.
    for (quint16 id : {quint16(23180), quint16(23181), quint16(23183), quint16(23185)})
        ZarejestrujKlaseWBazach(TWpisVAT::StaticClass(), id, StoreSetOf({0}));
    ZarejestrujKlaseWBazach(TWierszVAT::StaticClass(), WierszVATClassId, StoreSetOf({0}));
}

// Gives what a single entry adds to a field, before rounding. It applies the same conditions as
// sumaRejestruPrzejsciem, so a list of entries can explain a field's total; a change to one needs
// the same change in the other. An entry that is deleted, cancelled or of another type gives zero.
Currency KwotaPolaWpisu(const T_WoxBaseObject& o, int pole)
{
    if (const auto* w = dynamic_cast<const TWpisVAT*>(&o)) {
        const TZrodloPola* z = zrodloPola(pole);
        if (!z || !zywy(w) || MaOznaczenie(w->GTU(), QStringLiteral("FP")))
            return Currency();
        const int r = w->Rodzaj();
        for (const TZrodloPola::TRodzaj& k : z->rodzaje)
            if (k.rodzaj == r)
                return k.netto ? w->Netto() : w->VAT();
        return Currency();
    }
    // A column number of 0 means that rows do not feed this field.
    if (const auto* r = dynamic_cast<const TWierszVAT*>(&o); r && zywy(r))
        if (const int kolumna = KolumnaPola(pole)) {
            // an invoice to a receipt repeats a sale already reported
            if ((pole < 40 || pole == 360) && MaOznaczenie(r->GTU(), QStringLiteral("FP")))
                return Currency();
            return r->Kolumna(kolumna);
        }
    return Currency();
}

void WypelnijRodzajeVAT(TCustomWoxStrings& lista, const quint32* rodzaje)
{
    lista.Clear();
    // Bit k of the mask admits kind k, so a mask of 6 lists kinds 1 and 2, and a null mask lists
    // them all. The shift needs every kind to be below 32. The kind is stored beside its name,
    // because with a mask the position in the list no longer equals the kind.
    for (int k = 0; k < LiczbaKsiegowanVAT7; ++k)
        if (!rodzaje || (*rodzaje & (1u << k)))
            lista.AddObject(NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(k)), nullptr, k);
}

// The number beside each property is its storage slot. The currency slots are repeated in
// polaZapisane, and the boolean slots 14 and 15 in mbBylaMarza and mbBylaTurystyka, so renumbering
// here means changing those too.
WOX_DEFINE_CLASS(T_MiesiacVAT,
                 WOX_MEGA_BOOL(_Zamkniety, 1),
                 WOX_MEGA_BOOL(_PodatekZaplacony, 4),
                 WOX_MEGA_BOOL(Kwartalny, 12),
                 WOX_MEGA_BOOL(BylaMarza, 14),
                 WOX_MEGA_BOOL(BylaTurystyka, 15),
                 WOX_MEGA_BOOL(p55_ZwrotNaRachunekVAT, 16),
                 WOX_MEGA_BOOL(p56_Zwrot25dni, 17),
                 WOX_MEGA_BOOL(p57_Zwrot60dni, 18),
                 WOX_MEGA_BOOL(p58_Zwrot180dni, 19),
                 WOX_MEGA_BOOL(p59_DoZaliczenia, 20),
                 WOX_MEGA_BOOL(p540_Zwrot15, 21),
                 WOX_MEGA_BOOL(p560_Zwrot40, 22),
                 WOX_MEGA_BOOL(p660_Ulatwial, 23),
                 WOX_MEGA_BOOL(_Korygowany, 24),
                 WOX_MEGA_BOOL(_Korekta, 26),
                 WOX_MEGA_STRING(_Nazwa, 1),
                 WOX_MEGA_STRING(Uwagi, 2),
                 WOX_MEGA_STRING(ZapisanyPlikJPK, 9),
                 WOX_MEGA_STRING(p61_DoZaliczeniaNaCo, 10),
                 WOX_MEGA_STRING(jpk_Ordzu_UzasadnieniePrzyczynyKorekty, 11),
                 WOX_MEGA_STRING(jpk_Upo, 12),
                 WOX_MEGA_STRING(jpk_NumerRefencyjny, 13),
                 WOX_MEGA_STRING(jpk_Upo_Korekty, 14),
                 WOX_MEGA_STRING(jpk_NumerRefKorekty, 15),
                 WOX_MEGA_STRING(_GUID_Korekty, 16),
                 WOX_MEGA_STRING(_GUID_PrzedKorekta, 17),
                 WOX_MEGA_DATE(_Miesiac, 1),
                 WOX_MEGA_DATE(_DataZaplatyPodatku, 3),
                 WOX_MEGA_DATE(_DataZassania, 4),
                 WOX_MEGA_DATE(DataPlikuJPK, 7),
                 WOX_MEGA_DATE(jpk_DataWysylki, 8),
                 WOX_MEGA_DATE(_DataKorekty, 9),
                 WOX_MEGA_DATE(DataPlikuJPKKorekty, 10),
                 WOX_MEGA_DATE(jpk_DataWysylkiKorekty, 11),
                 WOX_MEGA_CURRENCY(p39_Zprzeniesienia, 5),
                 WOX_MEGA_CURRENCY(p62_Doprzeniesienia, 6),
                 WOX_MEGA_CURRENCY(p54_Zwrot, 7),
                 WOX_MEGA_CURRENCY(p51_DoZaplaty, 8),
                 WOX_MEGA_CURRENCY(p33_SpisZnaturyNalezny, 12),
                 WOX_MEGA_CURRENCY(p48_RazemPodatekNaliczony, 16),
                 WOX_MEGA_CURRENCY(p49_ZakupKasyDoOdl, 18),
                 WOX_MEGA_CURRENCY(p50_ZaniechaniePoboru, 19),
                 WOX_MEGA_CURRENCY(p37_PodstawaOpodatkowania, 23),
                 WOX_MEGA_CURRENCY(p11_UslugiUE_DostawaPozaTerytoriumKraju, 24),
                 WOX_MEGA_CURRENCY(p52_ZakupKasyDoZwrotuPrzeniesienia, 27),
                 WOX_MEGA_CURRENCY(p53_NadwyzkaNaliczonego, 30),
                 WOX_MEGA_CURRENCY(p23_NabycieWspolnotoweNetto, 31),
                 WOX_MEGA_CURRENCY(p24_NabycieWspolnotoweVat, 32),
                 WOX_MEGA_CURRENCY(p27_ImportUslugNetto, 33),
                 WOX_MEGA_CURRENCY(p28_ImportUslugVat, 34),
                 WOX_MEGA_CURRENCY(p31_OdwrotneObciazenieNabywca_Netto, 35),
                 WOX_MEGA_CURRENCY(p32_OdwrotneObciazenieNabywca_VAT, 36),
                 WOX_MEGA_CURRENCY(p35_OdliczenieOdSrodkowTransportu, 37),
                 WOX_MEGA_CURRENCY(p38_RazemPodatekNalezny, 38),
                 WOX_MEGA_CURRENCY(p12_UslugiUE_DostawaPozaTerytoriumKraju, 40),
                 WOX_MEGA_CURRENCY(p40_ZakupySrodkiTrwaleNetto, 41),
                 WOX_MEGA_CURRENCY(p41_ZakupySrodkiTrwaleVAT, 42),
                 WOX_MEGA_CURRENCY(p42_ZakupyTowaryPozostaleNetto, 43),
                 WOX_MEGA_CURRENCY(p43_ZakupyTowaryPozostaleVAT, 44),
                 WOX_MEGA_CURRENCY(p44_KorektaPodatkuNaliczonegoSrodkiTrwale, 49),
                 WOX_MEGA_CURRENCY(p45_KorektaPodatkuNaliczonegoTowaru, 50),
                 WOX_MEGA_CURRENCY(p25_ImportProceduraUproszczonaNetto, 54),
                 WOX_MEGA_CURRENCY(p26_ImportProceduraUproszczonaVAT, 55),
                 WOX_MEGA_CURRENCY(p29_art28b_ImportUslugNetto, 56),
                 WOX_MEGA_CURRENCY(p30_art28b_ImportUslugVat, 57),
                 WOX_MEGA_CURRENCY(ProcentVAtodZakupow, 61),
                 WOX_MEGA_CURRENCY(p34_KasyFiskalne, 62),
                 WOX_MEGA_CURRENCY(p36_Paliwa, 63),
                 WOX_MEGA_CURRENCY(p68_SumaKorekt_K15_17_19, 64),
                 WOX_MEGA_CURRENCY(p69_SumaKorekt_K16_18_20, 65),
                 WOX_MEGA_CURRENCY(p360_PodatekZaNiezwroconeKaucje, 66),
                 WOX_GENERIC_CURRENCY(p60_DoZaliczenia, 2),
                 WOX_GENERIC_CURRENCY(p46_korekta_zle_dlugi_art81aUst1_Minus, 3),
                 WOX_GENERIC_CURRENCY(p47_korekta_zle_dlugi_art81aUst4_Plus, 4))

#define TAX_K_PROP(n, Name) WOX_PROP_RO(Name, Name),
#define TAX_P_PROP(n, Name) WOX_PROP(Name, Name, Set##Name),
WOX_DEFINE_CLASS(TMiesiacVAT,
                 TAX_POLA_PAMIEC(TAX_P_PROP)
                 TAX_POLA_K(TAX_K_PROP)
                 WOX_PROP_RO(NazwaJPK, NazwaJPK),
                 WOX_PROP_RO(FolderJPK, FolderJPK),
                 WOX_PROP_RO(PlikFiskalny, PlikFiskalny),
                 WOX_PROP_RO(JestPlikFiskalny, JestPlikFiskalny),
                 WOX_PROP_RO(IleKorekt, IleKorekt),
                 WOX_PROP_RO(SaKorekty, SaKorekty),
                 WOX_PROP_RO(SumaRO, SumaRO),
                 WOX_PROP_RO(Miesieczny_EwidencjaNalezny, Miesieczny_EwidencjaNalezny),
                 WOX_PROP_RO(Miesieczny_PodatekNalezny, Miesieczny_PodatekNalezny),
                 WOX_PROP_RO(Miesieczny_EwidencjaNaliczony, Miesieczny_EwidencjaNaliczony),
                 WOX_PROP_RO(Miesieczny_PodatekNaliczony, Miesieczny_PodatekNaliczony))
#undef TAX_K_PROP
#undef TAX_P_PROP

TMiesiacVAT::TMiesiacVAT(int mode, TwoxSimpleObject* owner) : T_MiesiacVAT(mode, owner) {}

TMiesiacVAT* TMiesiacVAT::Miesiac(TDateTime data)
{
    return dynamic_cast<TMiesiacVAT*>(ZnajdzMiesiac(StaticClass(), BazaRejestruVAT(), data));
}

TMiesiacVAT* TMiesiacVAT::MiesiacRoku(int rok, int miesiac)
{
    // The month goes before the year in this call, the reverse of the method's own parameters.
    return dynamic_cast<TMiesiacVAT*>(ZnajdzMiesiacRoku(StaticClass(), BazaRejestruVAT(), miesiac, rok));
}

// Returns the quarter's three months and then the first month after it: a date in May gives April,
// May, June and July. An element is null when Miesiac finds no month for that date.
std::array<TMiesiacVAT*, 4> TMiesiacVAT::MiesiaceKwartalu(TDateTime data)
{
    const TDateTime start = StartOfQuarter(data);
    return {Miesiac(start), Miesiac(AddMonths(1, start)), Miesiac(AddMonths(2, start)), Miesiac(AddMonths(3, start))};
}

// ---- JPK names ----

TWersjaJPK_V7 TMiesiacVAT::WersjaJPK() const
{
    // The newest start date is tested first, so the first match decides: January 2026 still gives
    // jpkv7_v2 and February 2026 gives jpkv7_v3.
    const TDateTime m = GetMiesiac();
    if (m >= EncodeDateTime(2026, 2, 1))
        return jpkv7_v3;
    if (m >= EncodeDateTime(2020, 1, 1))
        return jpkv7_v2;
    return jpkv7_;
}

QString TMiesiacVAT::GetTypJPK() const
{
    // Months before October 2020 leave here with the plain name, although WersjaJPK already
    // answers jpkv7_v2 from January 2020 on.
    if (GetMiesiac() < EncodeDateTime(2020, 10, 1))
        return QStringLiteral("JPK_VAT");
    // The suffix is part of the file name as well, since PlikFiskalny and plikiKorekt both build
    // on this text. A quarterly month of March 2026 gives "JPK_V7K (3)".
    QString t = Kwartalny() ? QStringLiteral("JPK_V7K") : QStringLiteral("JPK_V7M");
    if (WersjaJPK() == jpkv7_v2)
        t += QStringLiteral(" (2)");
    else if (WersjaJPK() == jpkv7_v3)
        t += QStringLiteral(" (3)");
    return t;
}

QString TMiesiacVAT::FolderJPK() const { return TWoxFolder::PathOf(14, GetMiesiac()); }

QString TMiesiacVAT::PlikFiskalny() const
{
    // The folder is joined without a separator, so it has to end with one. A monthly declaration
    // for May 2024 gives "JPK_V7M (2)_20240501_20240531.xml".
    QString n = FolderJPK() + GetTypJPK() + QLatin1Char('_') + dzienJPK(StartOfMonth(GetMiesiac())) + QLatin1Char('_') +
                dzienJPK(EndOfMonth(GetMiesiac()));
    // Both suffixes can appear in one name, for a correction that has itself been corrected, and
    // always in this order.
    if (GetKorekta())
        n += QStringLiteral("_KOREKTA");
    if (GetKorygowany())
        n += QStringLiteral("_Korygowany");
    return n + QStringLiteral(".xml");
}

bool TMiesiacVAT::JestPlikFiskalny() const
{
    const QString p = PlikFiskalny();
    return !p.isEmpty() && QFileInfo::exists(p);
}

namespace {

QStringList plikiKorekt(const TMiesiacVAT& m)
{
    // QDir matches name filters without regard to case unless told otherwise, so this mask also
    // finds the "_KOREKTA" names that PlikFiskalny builds.
    const QString maska = m.TypJPK() + QLatin1Char('_') + dzienJPK(StartOfMonth(m.Miesiac())) + QLatin1Char('_') +
                          dzienJPK(EndOfMonth(m.Miesiac())) + QStringLiteral("_korekta*.xml");
    QDir d(m.FolderJPK());
    // Stays empty when the folder does not exist.
    QStringList wynik;
    // The names come unsorted, in the order the file system gives them.
    for (const QString& n : d.entryList({maska}, QDir::Files, QDir::NoSort))
        wynik << d.filePath(n);
    return wynik;
}

} // namespace

int TMiesiacVAT::IleKorekt() const { return int(plikiKorekt(*this).size()); }

// Reads the folder again at each call, so an index taken from an earlier IleKorekt holds only
// while the folder is unchanged. An index out of range gives an empty string.
QString TMiesiacVAT::PlikKorekty(int indeks) const
{
    const QStringList p = plikiKorekt(*this);
    return indeks >= 0 && indeks < p.size() ? p[indeks] : QString();
}

Currency TMiesiacVAT::SumaRO() const
{
    Currency s;
    for (int i = 0; i < Wpisy()->Count(); ++i) {
        // Rows give their whole output tax and entries their VAT. When a cast fails, zywy gets
        // null and answers false, so GTU is read only from an object of the right type.
        if (auto* w = dynamic_cast<TWierszVAT*>(Wpisy()->GetItem(i)); zywy(w) && MaOznaczenie(w->GTU(), QStringLiteral("RO")))
            s += w->RazemNalezny();
        else if (auto* e = dynamic_cast<TWpisVAT*>(Wpisy()->GetItem(i)); zywy(e) && MaOznaczenie(e->GTU(), QStringLiteral("RO")))
            s += e->VAT();
    }
    // Rounding happens once, on the total: three amounts of 10.40 are rounded as 31.20, not one by
    // one.
    return ZaokraglijDoZlotych(s);
}

// ---- Dates, neighbours, postings ----

TDateTime TMiesiacVAT::GetTerminRozliczenia() const
{
    // Starts from the 25th of the following month and lets NextWorkingDay settle the day: for
    // December 2024 that is 25 January 2025, a Saturday. As each month has a 25th, adding a month
    // cannot run past a month's end.
    return NextWorkingDay(false, AddMonths(1, EncodeDateTime(GetRR(), GetMM(), 25)));
}

TwoxMiesiacPodatkowy* TMiesiacVAT::PoprzedniMiesiacRoku()
{
    // From 2018 the month before is taken by the calendar, so January 2024 leads to December 2023;
    // earlier years and annual periods keep the inherited rule. Field 39 takes its carried amount
    // from the month found here. The result is null when the register has no such month.
    if (GetRR() < 2018 || GetRoczny())
        return TwoxMiesiacPodatkowy::PoprzedniMiesiacRoku();
    return GetMM() == 1 ? MiesiacRoku(GetRR() - 1, 12) : MiesiacRoku(GetRR(), GetMM() - 1);
}

void TMiesiacVAT::OpisKsiegowania(TWoxCommonObject* d, TKsiegowanieDokumentu& p)
{
    TwoxMiesiacPodatkowy::OpisKsiegowania(d, p);
    // A posting is required only for an invoice or a fiscal report whose VAT is not zero.
    p.Wymagane = (dynamic_cast<TFaktura*>(d) || JestKlasyONazwieTax(d, "TRaportFiskalny")) && !p.VAT.isZero();
    // Cleared before the early returns below, so a document without a usable entry reports both as
    // false.
    p.WTymMiesiacu = false;
    p.KwotyZgodne = false;
    if (!p.Znaleziony)
        return;
    if (auto* w = dynamic_cast<TWpisVAT*>(p.Wpis)) {
        p.VATNaliczony = w->VATNaliczony();
        p.VATNalezny = w->VATNalezny();
        p.KwotyUstalone = 1;
    } else if (auto* r = dynamic_cast<TWierszVAT*>(p.Wpis)) {
        p.VATNaliczony = r->RazemNaliczony();
        p.VATNalezny = r->RazemNalezny();
    } else {
        // An entry of any other type carries no VAT amounts to compare, so it is reported as not
        // found.
        p.Znaleziony = false;
        return;
    }
    // The entry may lie in another month; its amounts above are filled in even then, and only this
    // flag tells the difference.
    p.WTymMiesiacu = p.Wpis->MiesiacLubNic() == this;
    p.KwotyZgodne = p.Wpis->ZgodnyZDokumentem();
}

void TMiesiacVAT::Zamknij()
{
    // The refresh has to come before the inherited closing, because AktualizujPolaJPK returns at
    // once for a closed month.
    if (!GetZamkniety())
        AktualizujPolaJPK();
    TwoxMiesiacPodatkowy::Zamknij();
}

TwoxMiesiacPodatkowy* TMiesiacVAT::Koryguj()
{
    // The result of the cast is used without a test, so the inherited method has to return a
    // TMiesiacVAT.
    auto* kopia = dynamic_cast<TMiesiacVAT*>(TwoxMiesiacPodatkowy::Koryguj());
    // The declaration kept in memory travels with the copy: until it is refreshed the
    // correction shows the corrected month's declaration, not zeros.
    kopia->pamiec_ = pamiec_;
    BazaRejestruVAT()->AddItem(kopia);
    return kopia;
}

// The recount of the register runs only after the inherited check has passed, since && stops at
// the first false.
bool TMiesiacVAT::GetKwotyZgodne() { return TwoxMiesiacPodatkowy::GetKwotyZgodne() && !PolaJPKNiezgodne(); }

// ---- Stored and computed fields ----

Currency TMiesiacVAT::PoleZapisane(int pole) const
{
    const TPoleZapisane* p = miejscePola(pole);
    // An unknown field reads as zero, the same as a known field without an amount.
    if (!p)
        return Currency();
    switch (p->miejsce) {
    case mpMega:
        return GetMegaCurrency(p->indeks);
    case mpGeneric:
        return GetCurrency(p->indeks);
    case mpPamiec:
        return pamiec_[size_t(p->indeks)];
    }
    return Currency();
}

void TMiesiacVAT::UstawPoleZapisane(int pole, Currency v)
{
    const TPoleZapisane* p = miejscePola(pole);
    if (!p)
        return;
    switch (p->miejsce) {
    case mpMega:
        SetMegaCurrency(p->indeks, v);
        break;
    case mpGeneric:
        SetCurrency(p->indeks, v);
        break;
    case mpPamiec:
        // These amounts lie outside the stores that the other two branches write through, so the
        // month is marked as modified here, and only when the value really changes.
        if (pamiec_[size_t(p->indeks)] != v) {
            pamiec_[size_t(p->indeks)] = v;
            SetModified(true);
        }
        break;
    }
}

// While this object lives, sumaRejestru answers for the month from sums taken once. They are not
// refreshed, so no entry may be added, removed or changed in that time.
TMiesiacVAT::TSumyJednymPrzebiegiem::TSumyJednymPrzebiegiem(const TMiesiacVAT& miesiac) : miesiac_(miesiac)
{
    // When an outer object already holds the sums, this one takes nothing and its own sumy_ stays
    // null. That allows nesting, as when one method holding the sums calls another that asks for
    // them too.
    if (miesiac_.sumy_)
        return;
    sumy_ = std::make_unique<QHash<int, Currency>>(miesiac_.sumyRejestru());
    const_cast<TMiesiacVAT&>(miesiac_).sumy_ = sumy_.get();
}

TMiesiacVAT::TSumyJednymPrzebiegiem::~TSumyJednymPrzebiegiem()
{
    // Only the object that set the month's pointer clears it. If an inner one did so, the outer
    // one's remaining reads would go back to a full pass for each field.
    if (sumy_)
        const_cast<TMiesiacVAT&>(miesiac_).sumy_ = nullptr;
}

QHash<int, Currency> TMiesiacVAT::sumyRejestru() const
{
    // Which fields an entry of each kind feeds and which row column each field reads, by the
    // field's place in the declaration: a register of 100 000 rows adds into a plain array.
    const QVector<int>& pola = PolaDeklaracji();
    // Here miejsce is the position in PolaDeklaracji, not the field number: field 13 has position
    // 3.
    struct TCel {
        int miejsce;
        bool netto;
    };
    std::array<QVarLengthArray<TCel, 4>, 32> wgRodzaju;
    QVarLengthArray<QPair<int, int>, 48> kolumny;
    for (int i = 0; i < pola.size(); ++i) {
        if (const TZrodloPola* z = zrodloPola(pola[i]))
            for (const TZrodloPola::TRodzaj& r : z->rodzaje)
                if (r.rodzaj >= 0 && r.rodzaj < int(wgRodzaju.size()))
                    wgRodzaju[size_t(r.rodzaj)].append({i, r.netto});
        if (const int k = KolumnaPola(pola[i]))
            kolumny.append({i, k});
    }
    std::vector<Currency> sumy(size_t(pola.size()));
    static const QString fp = QStringLiteral("FP");
    for (int i = 0; i < Wpisy()->Count(); ++i) {
        T_WoxBaseObject* o = Wpisy()->GetItem(i);
        if (auto* w = dynamic_cast<TWpisVAT*>(o)) {
            if (!zywy(w))
                continue;
            const int rodzaj = w->Rodzaj();
            // Kinds outside the array, and kinds that feed no field, are dropped before any text
            // or amount is read from the entry.
            if (rodzaj < 0 || rodzaj >= int(wgRodzaju.size()) || wgRodzaju[size_t(rodzaj)].isEmpty())
                continue;
            // An entry without markings is no FP invoice: most entries spare the list's reading.
            if (const QString gtu = w->GTU(); !gtu.isEmpty() && MaOznaczenie(gtu, fp))
                continue;
            const Currency netto = w->Netto(), vat = w->VAT();
            for (const TCel& c : wgRodzaju[size_t(rodzaj)])
                sumy[size_t(c.miejsce)] += c.netto ? netto : vat;
        } else if (auto* r = dynamic_cast<TWierszVAT*>(o); zywy(r)) {
            // An invoice to a receipt (FP) repeats a sale its receipt already reported: its sales
            // fields count in no field of the declaration.
            const QString gtu = r->GTU();
            const bool bezSprzedazy = !gtu.isEmpty() && MaOznaczenie(gtu, fp);
            // For an FP row the fields below 40 and field 360 are skipped while the others still
            // count: field 19 gets nothing and field 41 gets its column. The other two methods
            // that apply the FP rule state it the other way round, with the same result.
            for (const auto& [miejsce, kolumna] : kolumny)
                if (!bezSprzedazy || (pola[miejsce] >= 40 && pola[miejsce] != 360))
                    sumy[size_t(miejsce)] += r->Kolumna(kolumna);
        }
    }
    QHash<int, Currency> s;
    s.reserve(pola.size());
    // A key is inserted even for a zero sum, so a lookup of any field in PolaDeklaracji succeeds.
    // Amounts are rounded per field after all entries are added.
    for (int i = 0; i < pola.size(); ++i)
        s.insert(pola[i], ZaokraglijDoZlotych(sumy[size_t(i)]));
    return s;
}

Currency TMiesiacVAT::sumaRejestru(int pole) const
{
    // A field outside PolaDeklaracji, such as 49, is not among the cached sums and falls through
    // to the full pass.
    if (sumy_) {
        const auto it = sumy_->constFind(pole);
        if (it != sumy_->constEnd())
            return *it;
    }
    return sumaRejestruPrzejsciem(pole);
}

// Reads the whole register for one field. Its rules have to match sumyRejestru, or a field's value
// would depend on whether the sums were cached at that moment.
Currency TMiesiacVAT::sumaRejestruPrzejsciem(int pole) const
{
    const TZrodloPola* z = zrodloPola(pole);
    const int kolumna = KolumnaPola(pole);
    Currency s;
    for (int i = 0; i < Wpisy()->Count(); ++i) {
        T_WoxBaseObject* o = Wpisy()->GetItem(i);
        if (auto* w = dynamic_cast<TWpisVAT*>(o)) {
            if (!zywy(w) || !z || MaOznaczenie(w->GTU(), QStringLiteral("FP")))
                continue;
            const int r = w->Rodzaj();
            for (const TZrodloPola::TRodzaj& k : z->rodzaje)
                if (k.rodzaj == r) {
                    s += k.netto ? w->Netto() : w->VAT();
                    break;
                }
        } else if (auto* r = dynamic_cast<TWierszVAT*>(o); zywy(r) && kolumna) {
            if ((pole < 40 || pole == 360) && MaOznaczenie(r->GTU(), QStringLiteral("FP")))
                continue;
            s += r->Kolumna(kolumna);
        }
    }
    return ZaokraglijDoZlotych(s);
}

// Adds tax fields that are already rounded one by one, so the total agrees with the fields as they
// appear in the declaration.
Currency TMiesiacVAT::Miesieczny_EwidencjaNalezny()
{
    Currency s;
    for (int p : {16, 18, 20, 24, 26, 28, 30, 32})
        s += sumaRejestru(p);
    return s;
}

Currency TMiesiacVAT::Miesieczny_PodatekNalezny()
{
    // The quarter states this formula again for field 38 in AktualizujPolaJPK, so both need the
    // same change. With 500 from the tax fields, 40 in field 35, 10 in field 360 and zeros
    // elsewhere, the result is 450.
    return ZaokraglijDoZlotych(Miesieczny_EwidencjaNalezny() + sumaRejestru(33) + sumaRejestru(34) - sumaRejestru(35) -
                               sumaRejestru(36) - sumaRejestru(360));
}

Currency TMiesiacVAT::Miesieczny_EwidencjaNaliczony() { return sumaRejestru(41) + sumaRejestru(43); }

Currency TMiesiacVAT::Miesieczny_PodatekNaliczony()
{
    // Field 39 is read as stored, not worked out here, so a refresh must store 39 before it
    // computes 48 or any field built on 48.
    return ZaokraglijDoZlotych(PoleZapisane(39) + Miesieczny_EwidencjaNaliczony() + sumaRejestru(44) + sumaRejestru(45) +
                               sumaRejestru(46) + sumaRejestru(47));
}

// Computes a field without storing it. Fields 51, 53 and 62 are built from the computed 38 and 48,
// but they take 49, 50, 52 and 54 as stored.
Currency TMiesiacVAT::PoleWyliczone(int pole)
{
    switch (pole) {
    case 37: {
        if (bramka())
            return Currency();
        Currency s;
        // Fields 12 and 14 are left out of the sum. The quarter's formula for field 37 uses the
        // same list, and the two have to stay alike.
        for (int p : {10, 11, 13, 15, 17, 19, 21, 22, 23, 25, 27, 29, 31})
            s += sumaRejestru(p);
        return ZaokraglijDoZlotych(s);
    }
    case 38:
        return bramka() ? Currency() : Miesieczny_PodatekNalezny();
    case 39: {
        // The amount carried over is the stored field 62 of the month before, so that month has to
        // be refreshed before this one; without an earlier month it is zero.
        auto* p = dynamic_cast<TMiesiacVAT*>(PoprzedniMiesiacRoku());
        return p ? p->PoleZapisane(62) : Currency();
    }
    case 48:
        return bramka() ? Currency() : Miesieczny_PodatekNaliczony();
    case 51: {
        // With 1000 in field 38, 700 in field 48, 200 in field 49 and 150 in field 50, the
        // difference of 300 less 350 would be -50, and the field becomes 0.
        const Currency roznica = PoleWyliczone(38) - PoleWyliczone(48);
        if (bramka() || roznica <= Currency())
            return Currency();
        // The schema types P_51 as non-negative: reliefs larger than the tax leave nothing to pay.
        return nieUjemna(roznica - PoleZapisane(49) - PoleZapisane(50));
    }
    case 53: {
        // With 700 in field 38, 1000 in field 48 and 50 in field 52 the surplus is 350. When the
        // two taxes are equal, the field still carries the stored 52.
        const Currency roznica = PoleWyliczone(48) - PoleWyliczone(38);
        return roznica >= Currency() ? roznica + PoleZapisane(52) : Currency();
    }
    case 62: {
        // What is left of the surplus after the refund in field 54: 350 less 100 leaves 250 to
        // carry over. A refund above the surplus gives 0.
        const Currency r = PoleWyliczone(53) - PoleZapisane(54);
        return r >= Currency() ? r : Currency();
    }
    default:
        return sumaRejestru(pole);
    }
}

// The order matters: AktualizujPolaJPK stores the fields in this sequence, and 39 has to come
// before 48, 51, 53 and 62, which depend on its stored value. Fields 49, 50, 52, 54 and 60 are not
// listed, so a refresh leaves them as they are; 68 and 69 are written separately.
const QVector<int>& TMiesiacVAT::PolaDeklaracji()
{
    static const QVector<int> pola = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                      25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 360, 37, 38,
                                      39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 51, 53, 62};
    return pola;
}

void TMiesiacVAT::AktualizujPolaJPK()
{
    if (GetZamkniety())
        return;
    // P_63 and P_64 say the month had sales under the margin schemes of art. 119 (MR_T) and of
    // art. 120 (MR_UZ): a row marked so sets them; a tick of the user's own stays.
    bool turystyka = false, marza = false;
    for (int i = 0; i < Wpisy()->Count(); ++i) {
        auto* w = dynamic_cast<TwoxWpisPodatkowy*>(Wpisy()->GetItem(i));
        if (!zywy(w))
            continue;
        QString gtu;
        if (auto* r = dynamic_cast<TWierszVAT*>(w)) {
            gtu = r->GTU();
            turystyka = turystyka || r->MR_T();
            marza = marza || r->MR_UZ();
        } else if (auto* e = dynamic_cast<TWpisVAT*>(w)) {
            gtu = e->GTU();
        }
        if (!gtu.isEmpty()) {
            turystyka = turystyka || MaOznaczenie(gtu, QStringLiteral("MR_T"));
            marza = marza || MaOznaczenie(gtu, QStringLiteral("MR_UZ"));
        }
    }
    // The month is locked and written only when a flag really has to change from false to true.
    if ((turystyka && !GetMegaBoolean(mbBylaTurystyka)) || (marza && !GetMegaBoolean(mbBylaMarza))) {
        Lock();
        if (turystyka)
            SetMegaBoolean(mbBylaTurystyka, true);
        if (marza)
            SetMegaBoolean(mbBylaMarza, true);
        Unlock();
    }
    // Lives to the end of the method. Storing fields does not alter the entries, so the sums stay
    // valid through all the writes below.
    const TSumyJednymPrzebiegiem sumy(*this);
    if (!Kwartalny()) {
        Currency p68, p69;
        korektyZlychDlugow(*this, p68, p69);
        Lock();
        // Unlock has to run on failure too, or the month would stay locked after the exception;
        // the same pattern guards the other blocks.
        try {
            // Each field is stored before the next is computed, so by the time 48 is reached it
            // reads the new 39.
            for (int pole : PolaDeklaracji())
                UstawPoleZapisane(pole, PoleWyliczone(pole));
            UstawPoleZapisane(68, ZaokraglijDoZlotych(p68));
            UstawPoleZapisane(69, ZaokraglijDoZlotych(p69));
        } catch (...) {
            Unlock();
            throw;
        }
        Unlock();
        return;
    }
    // In the first two months of a quarter the declaration fields are set to zero, apart from the
    // carried amounts 39 and 62; the closing month takes their registers into its own declaration.
    if (!KoniecKwartalu()) {
        const Currency p39 = PoleWyliczone(39);
        Lock();
        try {
            for (int pole : PolaDeklaracji())
                if (pole != 39 && pole != 62)
                    UstawPoleZapisane(pole, Currency());
            UstawPoleZapisane(68, Currency());
            UstawPoleZapisane(69, Currency());
            // Stored before 62 is computed, since field 62 is built on 48, which may read the
            // stored 39.
            UstawPoleZapisane(39, p39);
            UstawPoleZapisane(62, PoleWyliczone(62));
        } catch (...) {
            Unlock();
            throw;
        }
        Unlock();
        return;
    }
    const std::array<TMiesiacVAT*, 4> q = MiesiaceKwartalu(GetMiesiac());
    // The quarter's figures belong only in its third month. The check comes before Lock, so there
    // is nothing to undo when it fails.
    if (q[2] != this)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę przenieść kwot do JPK!"), vatLinia,
                           QStringLiteral("Jest jakiś problem, bieżący miesiąc nie został rozpoznany jako trzeci!")});
    // This month's sums are already held by sumy above; these two spare a pass per field over the
    // other two registers.
    const TSumyJednymPrzebiegiem sumy0(*q[0]), sumy1(*q[1]);
    // Adds three monthly sums that are each rounded already, so the quarter equals the total of
    // its months' rounded figures.
    auto kwartal = [&](int pole) { return q[0]->sumaRejestru(pole) + q[1]->sumaRejestru(pole) + q[2]->sumaRejestru(pole); };
    Lock();
    try {
        for (int pole : PolaDeklaracji())
            if ((pole >= 10 && pole <= 36) || pole == 360)
                UstawPoleZapisane(pole, kwartal(pole));
        // P reads the value stored a moment ago, so the order of the assignments below counts: 37
        // and 38 need 10 to 36 and 360, 48 needs 39 to 47, 51 and 53 need 38 and 48, and 62 needs
        // 53.
        auto P = [&](int pole) { return PoleZapisane(pole); };
        UstawPoleZapisane(37, P(10) + P(11) + P(13) + P(15) + P(17) + P(19) + P(21) + P(22) + P(23) + P(25) + P(27) + P(29) +
                                  P(31));
        UstawPoleZapisane(38, P(16) + P(18) + P(20) + P(24) + P(26) + P(28) + P(30) + P(32) + P(33) + P(34) - P(35) - P(36) -
                                  P(360));
        // Asked of the first month, so the carried amount comes from the month before the quarter
        // and not from within it.
        UstawPoleZapisane(39, q[0]->PoleWyliczone(39));
        Currency p68, p69;
        for (TMiesiacVAT* m : {q[0], q[1], q[2]})
            korektyZlychDlugow(*m, p68, p69);
        UstawPoleZapisane(68, ZaokraglijDoZlotych(p68));
        UstawPoleZapisane(69, ZaokraglijDoZlotych(p69));
        for (int pole = 40; pole <= 47; ++pole)
            UstawPoleZapisane(pole, kwartal(pole));
        UstawPoleZapisane(48, P(39) + P(41) + P(43) + P(44) + P(45) + P(46) + P(47));
        const Currency naleznyMinusNaliczony = P(38) - P(48);
        // At most one of the two differences is positive. With 3000 in field 38, 2600 in 48 and
        // 100 in 49, field 51 is 300 and field 53 is 0. With the two taxes swapped and 52 empty,
        // field 51 is 0 and field 53 is 400.
        UstawPoleZapisane(51, naleznyMinusNaliczony > Currency() ? nieUjemna(naleznyMinusNaliczony - P(49) - P(50)) : Currency());
        UstawPoleZapisane(53, -naleznyMinusNaliczony >= Currency() ? -naleznyMinusNaliczony + P(52) : Currency());
        const Currency p62 = P(53) - P(54);
        UstawPoleZapisane(62, p62 > Currency() ? p62 : Currency());
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

// Compares without storing anything, and goes through all the fields even after the first
// difference so that the list is complete. Field 48 is computed from the stored 39, so an outdated
// 39 can be the only number listed. Fields 68 and 69 are not compared.
bool TMiesiacVAT::PolaJPKNiezgodne(QString* lista)
{
    bool rozne = false;
    if (lista)
        lista->clear();
    const TSumyJednymPrzebiegiem sumy(*this);
    for (int pole : PolaDeklaracji())
        if (PoleWyliczone(pole) != PoleZapisane(pole)) {
            rozne = true;
            if (lista)
                AppendSep(*lista, QString::number(pole), QStringLiteral(", "));
        }
    return rozne;
}

bool TMiesiacVAT::PolaJPKPuste() const
{
    // Fields 39 and 62 are passed over because the first two months of a quarter keep their
    // carried amounts while the rest is zero.
    for (int pole : PolaDeklaracji())
        if (pole != 39 && pole != 62 && !PoleZapisane(pole).isZero())
            return false;
    return true;
}

// ---- Stream, copy, index ----

void TMiesiacVAT::SaveToStream(TwoxStream& stream) const
{
    T_MiesiacVAT::SaveToStream(stream);
    // A non-zero byte tells LoadFromStream that the text block and the twenty amounts follow.
    stream.WriteByte(1);
    QByteArray znak(128, '\0');
    std::memcpy(znak.data(), znakMiesiacaVAT, sizeof(znakMiesiacaVAT) - 1);
    stream.WriteBuffer(znak.constData(), znak.size());
    // Reserved places stay zero: the block keeps the layout of every stored month.
    const int uklad[] = {10, 22, 0, 13, 15, 17, 0, 21, 0, 19, 0, 0, 0, 0, 16, 18, 0, 0, 0, 20};
    // A 0 in the layout is a reserved place and still writes an amount, so the later ones keep
    // their positions. The array in LoadFromStream has to list the same fields in the same order.
    for (int pole : uklad)
        stream.WriteCurrency(pole ? PoleZapisane(pole) : Currency());
    // Field 14 has no place among the twenty and follows them on its own.
    stream.WriteCurrency(PoleZapisane(14));
    const QByteArray zapas(190, '\0');
    stream.WriteBuffer(zapas.constData(), zapas.size());
    const_cast<TwoxInnerList*>(Wpisy())->SaveToStream(stream);
    // The loader expects a second list of entries after the first, so an empty one is written to
    // keep its place.
    TwoxInnerList pusta;
    pusta.SaveToStream(stream);
}

void TMiesiacVAT::LoadFromStream(TwoxStream& stream)
{
    T_MiesiacVAT::LoadFromStream(stream);
    // Cleared first, so no amounts from before the load remain when the block is absent.
    pamiec_ = {};
    if (stream.ReadByte() != 0) {
        stream.Skip(128);
        const int uklad[] = {10, 22, 0, 13, 15, 17, 0, 21, 0, 19, 0, 0, 0, 0, 16, 18, 0, 0, 0, 20};
        for (int pole : uklad) {
            // Read for reserved places as well, since each read moves the stream on to the next
            // amount.
            const Currency v = stream.ReadCurrency();
            // The index is used on pamiec_ without looking at miejsce, so the layout may name only
            // fields kept there.
            if (const TPoleZapisane* p = pole ? miejscePola(pole) : nullptr)
                pamiec_[size_t(p->indeks)] = v;
        }
    }
    // Read whether or not the block above was present, as it lies outside that condition.
    pamiec_[size_t(miejscePola(14)->indeks)] = stream.ReadCurrency();
    stream.Skip(190);
    // The present entries are released first, so loading replaces the register and does not add to
    // it.
    Wpisy()->FreeAll();
    Wpisy()->LoadFromStream(stream, QStringLiteral("Wpisy"));
    TWoxList* druga = new TwoxInnerList(this);
    try {
        druga->LoadFromStream(stream, QStringLiteral("Wpisy 2"));
    } catch (...) {
        // On failure the entries read so far are freed with the list. After success only the list
        // object is deleted, without FreeAll, because its entries were given to DolaczWpisy.
        druga->FreeAll();
        delete druga;
        throw;
    }
    DolaczWpisy(druga);
    delete druga;
}

void TMiesiacVAT::CopyDaneFrom(TWoxBaseObject* source)
{
    Lock();
    try {
        T_MiesiacVAT::CopyDaneFrom(source);
        // A source of another class gives only what the inherited copy takes from it, and no
        // entries are copied here.
        if (auto* z = dynamic_cast<TMiesiacVAT*>(source))
            for (int i = 0; i < z->Wpisy()->Count(); ++i) {
                auto* w = dynamic_cast<TwoxWpisPodatkowy*>(z->Wpisy()->GetItem(i));
                if (!dynamic_cast<TWpisVAT*>(w) && !dynamic_cast<TWierszVAT*>(w))
                    continue;
                // Each entry is made anew from its own class, so the copy holds separate objects
                // and later changes to one month's entries do not reach the other's.
                auto* kopia = dynamic_cast<TwoxWpisPodatkowy*>(w->ClassType().Create(0, nullptr));
                kopia->CopyDaneFrom(w);
                Wpisy()->AddItem(kopia);
            }
        SetModified(true);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

TIndeks* TMiesiacVAT::BuildIndeks()
{
    TIndeks* i = T_MiesiacVAT::BuildIndeks();
    if (i) {
        // Both fields read the same sums: one pass over the register, not one per field.
        const TSumyJednymPrzebiegiem sumy(*this);
        i->Tytul = NazwaMiesiaca();
        // Output tax less input tax, so the sign shows the direction: 1000 against 1200 gives
        // -200, a surplus of input tax.
        i->Kwota = PoleWyliczone(38) - PoleWyliczone(48);
        i->Set_items2(nullptr);
    }
    return i;
}

QString TMiesiacVAT::GetPdfFileName() const
{
    return TWoxFolder::GetPath(20, GetMiesiac()) +
           JoinValues(QStringLiteral(" "), {NazwaKlasyPolska(*this), OnlyAlnumSpace(NazwaMiesiaca())}) + QStringLiteral(".pdf");
}

// The hook works on local values, which are stored only after it returns true; any other outcome
// leaves the month as it was. The amount shown is computed afresh from the register, not taken
// from the stored field 51.
bool TMiesiacVAT::ZaplataPodatku()
{
    if (!RejestrVATHooks.ZaplataPodatku)
        FunkcjaNiedostepna(QStringLiteral("Zapłata podatku"));
    bool zaplacony = GetPodatekZaplacony();
    TDateTime data = GetDataZaplatyPodatku();
    const TDateTime termin = GetTerminRozliczenia();
    if (!RejestrVATHooks.ZaplataPodatku(
            QStringLiteral("Zapłata podatku za ") + NazwaMiesiaca(),
            QStringLiteral("Podatek zapłacony (") + ZlotyText(false, PoleWyliczone(51)) + QStringLiteral(")"), zaplacony,
            QStringLiteral("Data zapłaty (") + DateTimeText(0, termin) + QStringLiteral(")"), data))
        return false;
    Lock();
    try {
        SetPodatekZaplacony(zaplacony);
        // A payment marked without a date (0) gets the settlement deadline: for May 2024 that
        // starts from 25 June 2024. Without the paid mark the date is stored as it came.
        SetDataZaplatyPodatku(zaplacony && data == 0 ? termin : data);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    return true;
}

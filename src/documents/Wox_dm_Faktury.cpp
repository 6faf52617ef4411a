/*
 * Works out what a trade document is worth and keeps the answer until something changes.
 * faktPodsumuj reads the lines in batches into one row per VAT rate, applies discount, VAT and
 * exchange rate, and TFaktura adds the rows up into sumy_. Rows, totals and the paid amount are
 * cached and go stale through Changed and SetWynikiAktualne, so they are read through
 * PodsumowanieStawek, PrzeliczSumy and GetJuzZaplacono. Stock, booking, fiscal and card payment
 * answers come from hooks that may be unset. ZarejestrujFaktury makes the classes, their stores
 * and the invalidation known to the program.
 */
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxZamowienia.h"

#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxNazwyKlas.h"
#include "core/woxRtti.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxVAT.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUslugiRejestrow.h"
#include "store/woxBazaX1.h"
#include "store/woxDef_Items.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxTransakcjaBaz.h"
#include "store/WoxList.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"
#include "warehouse/goods/woxWartosciPozycji.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The fiscal scheme of a sale: the rules belong to the sales, which fill the hooks.
QVariant fkMozeBycFiskalizowana(const TObject& o, const TPropInfo&)
{
    // An unset hook must not be called, so it is tested first and the document then counts as one
    // that cannot be fiscalised. The cast goes unchecked because the property is registered on
    // TFaktura.
    const auto& h = KsiegowaniaFakturyHooks.MozeBycFiskalizowana;
    return h ? h(static_cast<const TFaktura&>(o)) : false;
}
QVariant fkSchematFiskalny(const TObject& o, const TPropInfo&)
{
    // Without the hook the answer is 0, the place of the first name in fkSchemat, "schemat_brak".
    const auto& h = KsiegowaniaFakturyHooks.SchematFiskalny;
    return h ? h(static_cast<const TFaktura&>(o)) : 0;
}
QVariant fkLiteraSchematu(const TObject& o, const TPropInfo&)
{
    const auto& h = KsiegowaniaFakturyHooks.LiteraSchematu;
    return h ? h(static_cast<const TFaktura&>(o)) : QString();
}
QVariant fkOpisSchematu(const TObject& o, const TPropInfo&)
{
    const auto& h = KsiegowaniaFakturyHooks.OpisSchematu;
    return h ? h(static_cast<const TFaktura&>(o)) : QString();
}

// Makes a property that is read through a free function instead of a member, for values that
// TFaktura cannot work out itself.
TPropInfo fkWartosc(const char* nazwa, TPropKind rodzaj, TPropGetter czytaj)
{
    return woxrtti::indexed(nazwa, rodzaj, -1, czytaj, nullptr);
}

// The booking properties: the registers compute them (they sit above the documents); without
// them a document reads as not booked, with no dates and no amounts.
QVariant fkKsiegowanie(const TObject& o, const TPropInfo& p)
{
    // One getter serves the whole booking group. p.Name tells the hook which value is wanted, so a
    // name in the class table has to be one the hook knows.
    const auto& h = KsiegowaniaFakturyHooks.Wlasciwosc;
    QVariant v = h ? h(static_cast<const TFaktura&>(o), p.Name) : QVariant();
    if (v.isValid())
        return v;
    // The default has the type the property declares: a date reads as a number and an amount as a
    // Currency. An invalid answer from a hook that is set ends here as well.
    switch (p.Kind) {
    case TPropKind::Boolean: return false;
    case TPropKind::Integer:
    case TPropKind::Enum: return 0;
    case TPropKind::DateTime: return 0.0;
    case TPropKind::Currency: return QVariant::fromValue(Currency());
    default: return QString();
    }
}

TPropInfo fkKsiegowania(const char* nazwa, TPropKind rodzaj) { return fkWartosc(nazwa, rodzaj, &fkKsiegowanie); }

TPropInfo fkSchemat()
{
    TPropInfo p = fkWartosc("SchematFiskalny", TPropKind::Enum, &fkSchematFiskalny);
    p.TypeName = QStringLiteral("TSchematFiskalny");
    p.EnumNames = {QStringLiteral("schemat_brak"), QStringLiteral("schemat_A_Paragon_bezNIP"),
                   QStringLiteral("schemat_B_Paragon_NIP_do450_FaUpr"), QStringLiteral("schemat_C_Paragon_NIP_ponad450"),
                   QStringLiteral("schemat_D_Faktura_osFiz"), QStringLiteral("schemat_E_Faktura_platnikVAT_bezFisk"),
                   QStringLiteral("schemat_F_Faktura_firma_fiskalizowana"), QStringLiteral("schemat_G_Faktura_do_paragonu_osFiz"),
                   QStringLiteral("schemat_H_Faktura_do_paragonu_zNIP_do450"),
                   QStringLiteral("schemat_J_Faktura_do_paragonu_zNIP_ponad450"), QStringLiteral("schemat_K_Faktura_osFiz_bezFisk")};
    return p;
}

} // namespace

// Some values have two names on one getter: KwotaVAT and VAT, WartoscNetto and Netto,
// WartoscBrutto and Brutto. Changing the getter changes both. The entries made by fk functions
// have no member behind them and go through the hooks.
WOX_DEFINE_CLASS(TFaktura,
    WOX_PROP_RO(Netto, Netto),
    WOX_PROP_RO(Brutto, Brutto),
    WOX_PROP_RO(VAT, VAT),
    WOX_PROP_RO(NettoPrzedKorekta, NettoPrzedKorekta),
    WOX_PROP_RO(BruttoPrzedKorekta, BruttoPrzedKorekta),
    WOX_PROP_RO(VATPrzedKorekta, VATPrzedKorekta),
    WOX_PROP_RO(KwotaVAT, VAT),
    WOX_PROP_RO(PrzedKorektaKwotaVAT, VATPrzedKorekta),
    WOX_PROP_RO(WartoscNetto, Netto),
    WOX_PROP_RO(PrzedKorektaWartoscNetto, NettoPrzedKorekta),
    WOX_PROP_RO(WartoscBrutto, Brutto),
    WOX_PROP_RO(PrzedKorektaWartoscBrutto, BruttoPrzedKorekta),
    WOX_PROP_RO(Ilosc, Ilosc),
    WOX_PROP_RO(IloscPrzedKorekta, IloscPrzedKorekta),
    WOX_PROP_RO(KosztZakupu, KosztZakupu),
    WOX_PROP_RO(WartoscMarzyNetto, WartoscMarzyNetto),
    WOX_PROP_RO(WartoscMarzyBrutto, WartoscMarzyBrutto),
    WOX_PROP_RO(KosztZakupuDoMarzy, KosztZakupuDoMarzy),
    WOX_PROP_RO(WagaNetto, WagaNetto),
    WOX_PROP_RO(WagaBrutto, WagaBrutto),
    WOX_PROP_RO(WagaNettoKg, WagaNettoKg),
    WOX_PROP_RO(WagaBruttoKg, WagaBruttoKg),
    WOX_PROP_RO(IleStopki, IleStopki),
    WOX_PROP_RO(FormulaObliczen, FormulaObliczen),
    WOX_PROP_RO(SposobLiczeniaFaktury, SposobLiczeniaFaktury),
    WOX_PROP_RO(JednolitaJM, JednolitaJM),
    WOX_PROP_RO(JestJednolitaJM, JestJednolitaJM),
    WOX_PROP_RO(IloscJednolita, IloscJednolita),
    WOX_PROP_RO(TypCeny, TypCeny),
    WOX_PROP_RO(DomyslnyTypCeny, DomyslnyTypCeny),
    WOX_PROP_RO(DokSprzedazy, DokSprzedazy),
    WOX_PROP_RO(Faktura, Faktura),
    WOX_PROP_RO(Skrot, Skrot),
    WOX_PROP_RO(KolejnyNumer, KolejnyNumer),
    WOX_PROP_RO(MozeBycKlonowana, MozeBycKlonowana),
    WOX_PROP_RO(BylaKorygowana, BylaKorygowana),
    WOX_PROP_RO(BylaKlonowana, BylaKlonowana),
    WOX_PROP_RO(Przeterminowana, Przeterminowana),
    WOX_PROP_RO(Zaleglosc, Zaleglosc),
    WOX_PROP_RO(OplaconaPoTerminie, OplaconaPoTerminie),
    WOX_PROP_RO(DniOpoznienia, DniOpoznienia),
    WOX_PROP_RO(OdsetkiZaZwloke, OdsetkiZaZwloke),
    WOX_PROP_RO(RazemDoZaplaty, RazemDoZaplaty),
    WOX_PROP_RO(IleRuchowTegoDokumentu, IleRuchowTegoDokumentu),
    WOX_PROP_RO(MaPozycjeMagazynowe, MaPozycjeMagazynowe),
    WOX_PROP_RO(IloscStr, IloscStr),
    WOX_PROP_RO(SumaKosztowZakupuNetto, SumaKosztowZakupuNetto),
    WOX_PROP_RO(SumaKosztowZakupuBrutto, SumaKosztowZakupuBrutto),
    WOX_PROP_RO(IleMarzyNetto, IleMarzyNetto),
    WOX_PROP_RO(MaPozycjezRabatemProcentowym, MaPozycjezRabatemProcentowym),
    WOX_PROP_RO(MaPozycjezRabatemKwotowym, MaPozycjezRabatemKwotowym),
    WOX_PROP_RO(MaPozycjezWaga, MaPozycjezWaga),
    WOX_PROP_RO(MaPozycjezCN, MaPozycjezCN),
    WOX_PROP_RO(MaPozycjezEAN, MaPozycjezEAN),
    WOX_PROP_RO(MaKolumneVAT, MaKolumneVAT),
    WOX_PROP_RO(InformacjaoCenach, InformacjaoCenach),
    WOX_PROP_RO(DrukujCeny, DrukujCeny),
    WOX_PROP_RO(DrukowacSlownie, DrukowacSlownie),
    WOX_PROP_RO(DrukowacKurs, DrukowacKurs),
    WOX_PROP_RO(DrukowacZaplacono, DrukowacZaplacono),
    WOX_PROP_RO(QRcode, QRcode),
    WOX_PROP_RO(ListaPozycji, GetListaPozycji),
    fkWartosc("MozeBycFiskalizowana", TPropKind::Boolean, &fkMozeBycFiskalizowana),
    fkSchemat(),
    fkWartosc("LiteraSchematu", TPropKind::String, &fkLiteraSchematu),
    fkWartosc("OpisSchematu", TPropKind::String, &fkOpisSchematu),
    fkKsiegowania("DataKsiegowaniaKPiR", TPropKind::DateTime),
    fkKsiegowania("DataKsiegowaniaRyczalt", TPropKind::DateTime),
    fkKsiegowania("DataKsiegowaniaVAT", TPropKind::DateTime),
    fkKsiegowania("DataKsiegowaniaPrzychoduzKorektyVAT", TPropKind::DateTime),
    fkKsiegowania("DoKsiazki", TPropKind::Currency),
    fkKsiegowania("DoRyczaltu", TPropKind::Currency),
    fkKsiegowania("DoVAT", TPropKind::Currency),
    fkKsiegowania("DoNieksiegowania", TPropKind::Currency),
    fkKsiegowania("KwotaNieKsiegowana", TPropKind::Currency),
    fkKsiegowania("WspolnyRodzajKsiazka", TPropKind::Integer),
    fkKsiegowania("WspolneKsiegowanieVAT", TPropKind::Integer),
    fkKsiegowania("JednolitaKsiazka", TPropKind::Boolean),
    fkKsiegowania("JednoliteV7", TPropKind::Boolean),
    fkKsiegowania("JednoliteJakKsiegowac", TPropKind::Boolean),
    fkKsiegowania("JednolityRyczalt", TPropKind::Boolean),
    fkKsiegowania("OpisKsiazka", TPropKind::String),
    fkKsiegowania("OpisVAT", TPropKind::String),
    fkKsiegowania("OpisZakup", TPropKind::String),
    fkKsiegowania("OpisRyczalt", TPropKind::String),
    fkKsiegowania("StawkaRyczaltu", TPropKind::String),
    fkKsiegowania("KsiegowanieVAT", TPropKind::String),
    fkKsiegowania("ZaksiegowanyPIT", TPropKind::Boolean),
    fkKsiegowania("ZaksiegowanyVAT", TPropKind::Boolean),
    fkKsiegowania("ZaksiegowanyRyczalt", TPropKind::Boolean),
    fkKsiegowania("DataZaKsiegowaniaPIT", TPropKind::DateTime),
    fkKsiegowania("MiesiacKsiegowaniaPIT", TPropKind::String),
    fkKsiegowania("OpisKsiegowaniaPIT", TPropKind::String),
    fkKsiegowania("PozKsiegowaniaPIT", TPropKind::Integer),
    fkKsiegowania("KwotaKsiegowaniaPIT", TPropKind::Currency),
    fkKsiegowania("KwotaZaKsiegowaniaPITprzychod", TPropKind::Currency),
    fkKsiegowania("KwotaZaKsiegowaniaPITkoszt", TPropKind::Currency),
    fkKsiegowania("DataZaKsiegowaniaVAT", TPropKind::DateTime),
    fkKsiegowania("MiesiacKsiegowaniaVAT", TPropKind::String),
    fkKsiegowania("OpisKsiegowaniaVAT", TPropKind::String),
    fkKsiegowania("KwotaKsiegowaniaVAT", TPropKind::Currency),
    fkKsiegowania("KwotaZaKsiegowaniaVATnalezny", TPropKind::Currency),
    fkKsiegowania("KwotaZaKsiegowaniaVATnaliczony", TPropKind::Currency),
    fkKsiegowania("DataZaKsiegowaniaRyczalt", TPropKind::DateTime),
    fkKsiegowania("MiesiacKsiegowaniaRyczalt", TPropKind::String),
    fkKsiegowania("KwotaKsiegowaniaRyczalt", TPropKind::Currency),
    fkKsiegowania("KUP", TPropKind::Currency),
    fkKsiegowania("KorektaVAT", TPropKind::Currency),
    fkKsiegowania("KorektaVATjakoPrzychod", TPropKind::Currency))
WOX_DEFINE_CLASS(TRachunek)
WOX_DEFINE_CLASS(TFakturaWDT)
WOX_DEFINE_CLASS(TFaEksport)
WOX_DEFINE_CLASS(TKorekta)
WOX_DEFINE_CLASS(TFaVATmarza)

namespace {

// x * (100 - percent) / 100 rounded once to grosze, halves away from zero.
Currency faktPoRabacie(Currency x, Currency procent)
{
    const int64_t sto = 100 * Currency::Scale;
    // 12.35 less 10% is 123500 * 900000 / 100000000 = 1111.5, rounded to 1112 grosze, thus 11.12;
    // the last * 100 turns grosze back into units. A discount of 0% still rounds: 1.2345 becomes
    // 1.23.
    return Currency::fromUnits(RoundedMulDiv(x.units(), sto - procent.units(), sto * 100) * 100);
}

// A document line from its list: the class information answers, as a cast would, without
// searching the class tree by type names for every line of every total.
TTowar* faktLinia(T_WoxBaseObject* o) { return o && o->Is<TTowar>() ? static_cast<TTowar*>(o) : nullptr; }

// The rows of a summary by rate: every row of the list in order (nullptr for an item that is
// no row), and the rates of the rows beside them, looked up per line without a pointer chase.
struct FaktWiersze {
    // Borrowed pointers: the rows belong to the list they were read from or added to.
    QList<TPodsumowanieStawek*> wszystkie;
    std::vector<std::pair<int64_t, TPodsumowanieStawek*>> wgStawki;

    void dodaj(TPodsumowanieStawek* r)
    {
        wszystkie.append(r);
        if (r)
            wgStawki.emplace_back(r->StawkaVAT.units(), r);
    }
};

// The row of a rate: the first of the list's rows with it, or a new one appended to both.
template <class RodzajV7>
TPodsumowanieStawek* faktWiersz(TwoxObjectList& lista, FaktWiersze& wiersze, TFaktura* dok, Currency stawka,
                                const RodzajV7& v7)
{
    // Rates are compared by their exact units, so 8% and 8.5% get rows of their own.
    for (const auto& [s, r] : wiersze.wgStawki)
        if (s == stawka.units())
            return r;
    // v7 is run just when a row is missing, so the new row carries the register kind of the line
    // that first brought its rate.
    auto* r = TPodsumowanieStawek::CreateStawka(dok, v7(), stawka);
    // The row must go into both the list and the side index; left out of the index, the next line
    // with this rate would make a second row.
    lista.Add(r);
    wiersze.dodaj(r);
    return r;
}

// The per-rate rows of the document's lines the filter takes, appended to lista (none without
// it); sumyPozycji, when given, also takes the lines' own sums (SumaNettoPozycji,
// SumaWartosciPrzedKorekta) from the same single reading of each line.
void faktPodsumuj(TFaktura& dok, TwoxObjectList* lista, const std::function<bool(const TTowar&)>& filtr,
                  TSumyDokumentu* sumyPozycji)
{
    // Stays empty without lista, and then steps 2 to 4 have no row to work on: such a call yields
    // the lines' own sums and nothing else.
    FaktWiersze wierszeStawek;
    if (lista) {
        wierszeStawek.wszystkie.reserve(lista->Count() + 8);
        wierszeStawek.wgStawki.reserve(lista->Count() + 8);
        for (int i = 0; i < lista->Count(); ++i)
            wierszeStawek.dodaj(dynamic_cast<TPodsumowanieStawek*>(lista->GetItem(i)));
    }
    // The features every line of the document reads: asked once, not per line and value.
    const TCechyDokumentu cechyDokumentu = dok.CechyDlaPozycji();
    const bool k = dok.Korekta();
    // vatPoz chooses between VAT added up from the lines and VAT worked out on a row's total.
    // brutto tells which side is given by the prices; the other side is derived from it and the
    // VAT.
    const bool vatPoz = dok.VATdlaKazdejPozycji();
    const bool brutto = dok.WgCenBrutto();
    const bool marza = dok.JestKlasy("TFaVATmarza");
    const Currency rabat = dok.GlobalnyRabatProc();
    // The values before the correction are cut by the discount they were given with.
    const Currency rabatPrzed = dok.PoleGlobalnyRabatPrzedKorProc();

    // A line of the document's own list has the list's owner as its document: asked once.
    const TWoxList* pozycje = dok.PozycjeIfAny();
    const TwoxSimpleObject* wlascicielListy = pozycje ? pozycje->GetOwnerObject() : nullptr;
    const TWlascicielPozycji* dokumentListy = wlascicielListy ? wlascicielListy->JakoWlascicielPozycji() : nullptr;

    // The lines as Pozycja() answers them, the class of lines asked once.
    const TwoxClass& klasaLinii = TTowar::StaticClass();
    const TwoxClass* klasaZnana = nullptr;
    auto linia = [&](T_WoxBaseObject* o) -> TTowar* {
        if (!o)
            return nullptr;
        const TwoxClass* klasa = &o->ClassType();
        // The last accepted class is remembered, so a run of lines of one class costs a pointer
        // comparison instead of a walk up the class tree.
        if (klasa != klasaZnana) {
            if (!klasa->InheritsFrom(&klasaLinii))
                return nullptr;
            klasaZnana = klasa;
        }
        return static_cast<TTowar*>(o);
    };

    // 1. Lines into rows by rate (a line that cannot be valued is left out), a batch at a time:
    // first every line's stored values are read in one go, then the values are worked out and
    // summed from those copies, away from the records.
    struct LiniaPorcji {
        // Null when the record is not a line; the passes below skip such a place.
        TTowar* t = nullptr;
        // The document the line answers to. It is compared with dok to choose whose features value
        // the line.
        const TWlascicielPozycji* dokument = nullptr;
        // Tells whether dane can be used. When false, the values are asked from the line itself.
        bool wczytana = false;
        TDanePozycji dane;
        // Empty means not worked out yet, which is different from an amount of zero.
        std::optional<Currency> przed;
    };
    constexpr int wielkoscPorcji = 64;
    // how many records ahead of the one read are asked for from memory
    constexpr int wyprzedzenie = 8;
    std::array<LiniaPorcji, wielkoscPorcji> porcja;
    // Longer than a batch by the look-ahead, so that the first records of the next batch can be
    // asked for while this one is being read.
    std::array<T_WoxBaseObject*, wielkoscPorcji + wyprzedzenie> rekordy{};
    // where a line's values' list lies from its start, the same in every line: known at the first
    std::ptrdiff_t doListyWartosci = -1;
    // The value before a correction is read ahead just where something below will use it: the
    // lines' own sums, or the rows of a correction.
    const bool czytajPrzed = sumyPozycji || (k && lista);
    const int wszystkich = dok.IlePozycji();
    for (int poczatek = 0; poczatek < wszystkich; poczatek += wielkoscPorcji) {
        const int ile = std::min(wielkoscPorcji, wszystkich - poczatek);
        // With 100 lines the first batch has ile 64 and zasieg 72; the second starts at 64 and has
        // 36 for both. No index passes the last line.
        const int zasieg = std::min(ile + wyprzedzenie, wszystkich - poczatek);
        for (int j = 0; j < zasieg; ++j)
            rekordy[size_t(j)] = pozycje->GetItem(poczatek + j);
        // A long document does not fit the caches: the records a few lines ahead are asked for
        // from memory (by their address only) and the values of the batch's lines as each line
        // is known, so that the misses overlap instead of coming one after another.
        for (int j = 0; j < ile; ++j) {
            // of a record only what is read here: its start (class, list) and its values' list
            if (j + wyprzedzenie < zasieg)
                if (const auto* rekord = reinterpret_cast<const char*>(rekordy[size_t(j + wyprzedzenie)])) {
                    __builtin_prefetch(rekord);
                    if (doListyWartosci >= 0)
                        __builtin_prefetch(rekord + doListyWartosci);
                }
            LiniaPorcji& l = porcja[size_t(j)];
            l.t = linia(rekordy[size_t(j)]);
            if (!l.t)
                continue;
            // Measured on the first real line and used for prefetching alone. The cast to the base
            // makes the distance count from the same address that rekordy holds.
            if (doListyWartosci < 0)
                doListyWartosci = reinterpret_cast<const char*>(l.t->AdresListyWartosci()) -
                                  reinterpret_cast<const char*>(static_cast<T_WoxBaseObject*>(l.t));
            l.t->ZapowiedzWartosci();
        }
        for (int j = 0; j < ile; ++j) {
            LiniaPorcji& l = porcja[size_t(j)];
            // porcja is reused from batch to batch: without the reset, the value of an earlier
            // line at this place could be summed for the present one.
            l.przed.reset();
            if (!l.t)
                continue;
            // A line held elsewhere than in the document's list answers for its own document.
            l.dokument = dokumentListy && l.t->ParentList() == pozycje ? dokumentListy : l.t->Dokument();
            l.wczytana = l.dane.Wczytaj(*l.t);
            // The line of an ordinary document has no value before a correction to work out.
            if (l.wczytana && l.dane.BezPrzedKorekty)
                l.przed = Currency();
            else if (czytajPrzed) {
                try {
                    l.przed = l.t->WartoscPrzedKorekta();
                } catch (const std::exception&) {
                    // Asked again where it is summed, and left out there as it fails.
                }
            }
        }
        for (int j = 0; j < ile; ++j) {
            LiniaPorcji& l = porcja[j];
            TTowar* t = l.t;
            // The filter stands before both kinds of sums, so a refused line counts neither in the
            // rows nor in the lines' own sums.
            if (!t || (filtr && !filtr(*t)))
                continue;
            // A line that answers to another document is valued by that document's features. For
            // the usual line this stays empty and the features asked once at the top serve.
            std::optional<TCechyDokumentu> cechyObce;
            if (l.dokument != &dok)
                cechyObce = t->Cechy();
            TWartosciPozycji w(*t, cechyObce ? *cechyObce : cechyDokumentu, l.wczytana ? &l.dane : nullptr);
            // Works the value out at most once per line, however many sums use it. If reading
            // ahead failed, the exception comes up again here, inside the try of the sum that
            // asked.
            auto wartoscPrzedKorekta = [&] {
                if (!l.przed)
                    l.przed = t->WartoscPrzedKorekta();
                return *l.przed;
            };
            if (sumyPozycji) {
                // Kept apart from the try below, so a line that fails in these sums still gets its
                // chance in the rows.
                try {
                    sumyPozycji->SumaWartosciPrzedKorekta += wartoscPrzedKorekta();
                    sumyPozycji->SumaNettoPozycji += w.Netto();
                } catch (const std::exception&) {
                }
            }
            if (!lista)
                continue;
            try {
                // The register kind only names a new row: asked when one is made.
                const auto v7 = [t] { return t->V7(); };
                TPodsumowanieStawek* r =
                    faktWiersz(*lista, wierszeStawek, &dok, l.wczytana ? l.dane.StawkaVAT : t->StawkaVAT(), v7);
                // A correction can change a line's rate: a line moved from 8% to 23% puts its new
                // values into the 23% row and its old ones into the 8% row. With the rate
                // unchanged p and r are the same row.
                TPodsumowanieStawek* p = k ? faktWiersz(*lista, wierszeStawek, &dok, t->StawkaVATPrzedKorekta(), v7) : nullptr;
                // Net, VAT and gross are gathered from the lines in this mode alone; in the other,
                // step 3 sets these fields from the row's sales total.
                if (vatPoz) {
                    r->WalutaNetto += w.Netto();
                    r->WalutaVAT += w.VAT();
                    r->WalutaBrutto += w.Brutto();
                    if (p) {
                        const TSumyPozycji przed = t->SumyPrzedKorekta();
                        p->WalutaNettoPrzedKorekta += przed.Netto;
                        p->WalutaVATPrzedKorekta += przed.VAT;
                        p->WalutaBruttoPrzedKorekta += przed.Brutto;
                    }
                }
                // Counts lines, not the quantity on them.
                r->ilosc += 1;
                r->WalutaSumaCenSprzedazy += w.Wartosc();
                r->WalutaSumaCenZakupu += w.WartoscWgCenyZakupu();
                if (p) {
                    p->WalutaSumaCenSprzedazyPrzedKorekta += wartoscPrzedKorekta();
                    p->WalutaSumaCenZakupuPrzedKorekta += t->WartoscWgCenyZakupuPrzedKorekta();
                }
            } catch (const std::exception&) {
            }
        }
    }

    const Currency kurs = dok.Kurs();
    const int jednostki = dok.JednostkiKursu();
    // A foreign currency without a rate is treated like złoty: the amounts are rounded and not
    // multiplied by zero.
    const bool walutowy = dok.Waluta() != 0 && !kurs.isZero();
    auto naZlote = [&](Currency v) { return walutowy ? KwotaWZlotych(v, kurs, jednostki) : RoundMoney(v); };

    // Each row has its own try, so one that fails does not stop the others. The steps must keep
    // their order: VAT is taken from the discounted sum, and the złoty values are made from the
    // finished currency values.
    for (TPodsumowanieStawek* r : std::as_const(wierszeStawek.wszystkie)) {
        try {
            // 2. The global discount.
            if (!rabat.isZero() || !rabatPrzed.isZero()) {
                // The discount cuts the sales sum and leaves the purchase sum alone, so on a
                // margin document it comes wholly out of the margin.
                r->WalutaSumaCenSprzedazy = faktPoRabacie(r->WalutaSumaCenSprzedazy, rabat);
                if (k)
                    r->WalutaSumaCenSprzedazyPrzedKorekta = faktPoRabacie(r->WalutaSumaCenSprzedazyPrzedKorekta, rabatPrzed);
            }
            if (vatPoz && brutto) {
                // With gross prices VAT and gross are rounded and net is the difference, so the
                // three agree. Gross 123.00 with VAT 23.00 less 10% gives 110.70 and 20.70, net
                // 90.00.
                r->WalutaVAT = faktPoRabacie(r->WalutaVAT, rabat);
                r->WalutaBrutto = faktPoRabacie(r->WalutaBrutto, rabat);
                r->WalutaNetto = r->WalutaBrutto - r->WalutaVAT;
                if (k) {
                    r->WalutaVATPrzedKorekta = faktPoRabacie(r->WalutaVATPrzedKorekta, rabatPrzed);
                    r->WalutaBruttoPrzedKorekta = faktPoRabacie(r->WalutaBruttoPrzedKorekta, rabatPrzed);
                    r->WalutaNettoPrzedKorekta = r->WalutaBruttoPrzedKorekta - r->WalutaVATPrzedKorekta;
                }
            } else if (vatPoz) {
                // With net prices gross is the derived one: net 100.00 and VAT 23.00 less 10% give
                // 90.00 and 20.70, gross 110.70.
                r->WalutaNetto = faktPoRabacie(r->WalutaNetto, rabat);
                r->WalutaVAT = faktPoRabacie(r->WalutaVAT, rabat);
                r->WalutaBrutto = r->WalutaNetto + r->WalutaVAT;
                if (k) {
                    r->WalutaNettoPrzedKorekta = faktPoRabacie(r->WalutaNettoPrzedKorekta, rabatPrzed);
                    r->WalutaVATPrzedKorekta = faktPoRabacie(r->WalutaVATPrzedKorekta, rabatPrzed);
                    r->WalutaBruttoPrzedKorekta = r->WalutaNettoPrzedKorekta + r->WalutaVATPrzedKorekta;
                }
            }
            // 3. VAT on the summary: once per rate, from the row's total.
            if (!vatPoz) {
                // Working on the total can differ from adding up rounded lines: 23% of 0.30 is
                // 0.069, thus 0.07, while three lines of 0.10 rounded one by one would give 0.06.
                const Currency stawka = r->StawkaVAT;
                if (brutto) {
                    // On a margin document VAT is contained in the difference alone. Sale 223.00
                    // and purchase 100.00 leave 123.00, which at 23% holds 23.00 of VAT; gross
                    // stays 223.00 and net is 200.00.
                    const Currency podstawa = marza ? r->WalutaSumaCenSprzedazy - r->WalutaSumaCenZakupu : r->WalutaSumaCenSprzedazy;
                    r->WalutaVAT = VatFromGross(true, stawka, podstawa);
                    r->WalutaBrutto = r->WalutaSumaCenSprzedazy;
                    r->WalutaNetto = r->WalutaBrutto - r->WalutaVAT;
                    if (k) {
                        const Currency przed = marza ? r->WalutaSumaCenSprzedazyPrzedKorekta - r->WalutaSumaCenZakupuPrzedKorekta
                                                     : r->WalutaSumaCenSprzedazyPrzedKorekta;
                        r->WalutaVATPrzedKorekta = VatFromGross(true, stawka, przed);
                        r->WalutaBruttoPrzedKorekta = r->WalutaSumaCenSprzedazyPrzedKorekta;
                        r->WalutaNettoPrzedKorekta = r->WalutaBruttoPrzedKorekta - r->WalutaVATPrzedKorekta;
                    }
                } else {
                    r->WalutaVAT = PercentOf(true, stawka, r->WalutaSumaCenSprzedazy);
                    r->WalutaNetto = r->WalutaSumaCenSprzedazy;
                    r->WalutaBrutto = r->WalutaNetto + r->WalutaVAT;
                    // Done without asking k: on an ordinary document step 1 has added nothing to
                    // the sum this is taken from.
                    r->WalutaVATPrzedKorekta = PercentOf(true, stawka, r->WalutaSumaCenSprzedazyPrzedKorekta);
                    r->WalutaNettoPrzedKorekta = r->WalutaSumaCenSprzedazyPrzedKorekta;
                    r->WalutaBruttoPrzedKorekta = r->WalutaNettoPrzedKorekta + r->WalutaVATPrzedKorekta;
                }
            }
            // 4. Into złoty, each value on its own.
            r->SumaCenSprzedazy = naZlote(r->WalutaSumaCenSprzedazy);
            r->SumaCenZakupu = naZlote(r->WalutaSumaCenZakupu);
            r->Netto = naZlote(r->WalutaNetto);
            r->VAT = naZlote(r->WalutaVAT);
            r->Brutto = naZlote(r->WalutaBrutto);
            if (k) {
                r->PrzedKorektaSumaCenSprzedazy = naZlote(r->WalutaSumaCenSprzedazyPrzedKorekta);
                r->PrzedKorektaSumaCenZakupu = naZlote(r->WalutaSumaCenZakupuPrzedKorekta);
                r->PrzedKorektaNetto = naZlote(r->WalutaNettoPrzedKorekta);
                r->PrzedKorektaVAT = naZlote(r->WalutaVATPrzedKorekta);
                r->PrzedKorektaBrutto = naZlote(r->WalutaBruttoPrzedKorekta);
            }
        } catch (const std::exception&) {
        }
    }
}

} // namespace

// ---- Construction ----

TFaktura::TFaktura(int mode, TwoxSimpleObject* owner) : TFaBazowa(mode, owner)
{
    // The options give starting values and are read at construction, so an option changed later
    // does not reach a document that already exists.
    BezZmian([&] {
        SetDataWystawienia(Date());
        if (OpcjaFlaga(177)) {
            SetMetodaKasowa(true);
            SetGTU(QStringLiteral("MK"));
        }
        SetVATdlaKazdejPozycji(OpcjaFlaga(178));
        SetWgCenBrutto(OpcjaFlaga(175));
        // An empty option leaves the footer as the base constructor made it.
        const QString stopka = OpcjaTekst(220);
        if (!stopka.isEmpty())
            SetStopkaFaktury(stopka);
    });
}

TFaktura::~TFaktura()
{
    // A document dropped before it was ever stored takes its stock movements with it; the
    // removal reports what it did and never stops the destruction.
    if (StanyMagazynoweHooks.UsunRuchyDokumentu) {
        try {
            StanyMagazynoweHooks.UsunRuchyDokumentu(*this);
        } catch (...) {
        }
    }
    // Frees the cached rows, which belong to this object.
    UstawPodsumowanieStawek(nullptr);
}

bool TFaktura::GetDotyczySamochodu() const
{
    // only a sale sells an asset: other documents never look into the asset register
    const auto& h = KsiegowaniaFakturyHooks.SamochodSprzedanegoSrodka;
    // The number has three meanings: below 0 there is no answer and the base decides, 0 is no,
    // above 0 is yes.
    const int samochod = h && GetDokSprzedazy() ? h(*this) : -1;
    return samochod < 0 ? TFaBazowa::GetDotyczySamochodu() : samochod > 0;
}

int TFaktura::KierunekMagazynowy() const
{
    // A working copy moves nothing, and once a WZ or PZ was issued for the document the
    // warehouse document carries its stock effect.
    if (StanyPrzezInnyDokument())
        return 0;
    // Asked before the sale test, because such a document can pass GetDokSprzedazy as well and
    // would then answer 1.
    if (FakturaUnijna() && PoleWewnetrzna())
        return 2;
    return GetDokSprzedazy() ? 1 : 0;
}

void TFaktura::GetStanyDokumentu(TStanyDokumentu& stany) const
{
    // The base fills stany first and the hook then gets the same object, so it can build on what
    // is already there.
    TFaBazowa::GetStanyDokumentu(stany);
    if (StanyMagazynoweHooks.StanyDokumentu)
        StanyMagazynoweHooks.StanyDokumentu(*this, stany);
}

void TFaktura::PokazRuchy()
{
    if (StanyMagazynoweHooks.PokazRuchyDokumentu)
        StanyMagazynoweHooks.PokazRuchyDokumentu(sGUID());
}

int TFaktura::IleRuchowTegoDokumentu() const
{
    // An unset hook reads as no movements at all.
    return StanyMagazynoweHooks.IleRuchowDokumentu ? StanyMagazynoweHooks.IleRuchowDokumentu(*this) : 0;
}

bool TFaktura::MaPozycjeMagazynowe() const
{
    // The first line with a warehouse GUID settles the answer; a document without lines gives
    // false.
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* p = Pozycja(i); p && !p->GUID_Magazynu().isEmpty())
            return true;
    return false;
}

TFaktura* TFaktura::CreateBrudnopis(const TwoxClass& cls)
{
    // Create answers with a general object, so the cast checks that cls really is TFaktura or a
    // descendant. AbortMsg must not return, since f is used right after it.
    auto* f = dynamic_cast<TFaktura*>(cls.Create(0, nullptr));
    if (!f)
        AbortMsg();
    // The flag is set for TFaktura itself; objects of derived classes made here have it off.
    f->BezZmian([&] { f->SetBrudnopis(&f->ClassType() == &TFaktura::StaticClass()); });
    return f;
}

TFaktura* TFaktura::CreateZParagonu(TFaktura* zrodlo)
{
    if (!zrodlo || !zrodlo->JestKlasy("TParagon"))
        AbortMsg();
    const QString crlf = QStringLiteral("\r\n");
    // Held by a unique_ptr until the last line, because several steps below can abort by an
    // exception and the unfinished invoice must then be deleted.
    auto f = std::make_unique<TFaktura>();
    TDane* nabywca = f->Nabywca();
    const QString nip = zrodlo->NIPnabywcy();
    // The receipt's tax number decides the kind of buyer. With one, REGON has to confirm the
    // business, and an ended or struck-off status stops the invoice. Without one, the buyer is a
    // private person and the register is not asked.
    if (!nip.isEmpty()) {
        TRegonResult r;
        if (!PobierzDaneRegonKontrahenta(nip, 0, r) || !r.OK)
            MsgErrorAbortJoin({QStringLiteral("Nie mogę wystawić faktury do tego paragonu."), crlf,
                               QStringLiteral("Nie udało się zweryfikować danych kontrahenta w rejestrze REGON."), crlf,
                               QStringLiteral("NIP:"), nip});
        if (r.Dane.Status == sdZakonczona || r.Dane.Status == sdWykreslona)
            MsgErrorAbortJoin({QStringLiteral("Nie można wystawić faktury dla tego podmiotu."), crlf,
                               r.Dane.Status == sdZakonczona
                                   ? QStringLiteral("Status działalności w REGON: zakończona!")
                                   : QStringLiteral("Status działalności w REGON: wykreślona!")});
        // The register data go in first and the person flag and Teryt after them, so that these
        // two stand whatever the reading has set.
        nabywca->WczytajZRegon(r.Dane);
        nabywca->SetOsobaFizyczna(false);
        nabywca->SetTeryt(r.Dane.Teryt);
    } else {
        nabywca->SetOsobaFizyczna(true);
    }
    // Without the party editor (a run without the registers' windows) the buyer stays as read.
    if (EdytujDaneTDaneProc && !nabywca->Edytuj())
        AbortMsg();

    // The receipt's day becomes the date of sale, the due date and the payment date, while the
    // invoice itself is issued today.
    const TDateTime dzienParagonu = zrodlo->DataWystawienia();
    f->SetGUID_Paragonu(zrodlo->sGUID());
    f->SetNrParagonuFiskalnego(zrodlo->Numer());
    f->SetZafiskalizowana(true);
    // Gross prices with VAT on each line are the mode that FormulaObliczen calls "detal".
    f->SetWgCenBrutto(true);
    f->SetVATdlaKazdejPozycji(true);
    f->SetDataWystawienia(Date());
    f->SetDataSprzedazy(dzienParagonu);
    f->SetNumer(f->KolejnyNumer());
    f->SetGTU(QStringLiteral("FP"));
    f->SetRozliczona(true);
    f->SetFormaPlatnosci(zrodlo->FormaPlatnosci());
    f->SetTerminPlatnosci(dzienParagonu);
    f->SetDataZaplaty(dzienParagonu);
    // The receipt has issued the goods: the copies carry no warehouse link of their own.
    for (int i = 0; i < zrodlo->IlePozycji(); ++i)
        if (const TTowar* p = zrodlo->Pozycja(i))
            f->DodajPozycje(TTowar::CreateKopiaPozycji(*p, f.get()));
    f->SetDoDokumentu(JoinValues(QStringLiteral(" "), {QStringLiteral("Paragon"), zrodlo->Numer(), QStringLiteral("z"),
                                                       DateTimeText(0, dzienParagonu)}));
    // Nothing can abort any more, so the invoice passes to the caller, who owns it from here.
    return f.release();
}

TTowar* TFaktura::Pozycja(int index) const
{
    // Null has three causes: no list, an index out of range, or an item that is not a TTowar. A
    // loop over the lines must therefore test each pointer, as those in this class do.
    TWoxList* l = PozycjeIfAny();
    return l && index >= 0 && index < l->Count() ? faktLinia(l->GetItem(index)) : nullptr;
}

void TFaktura::DodajPozycje(TTowar* pozycja) { Pozycje()->AddItem(pozycja); }

// ---- Change protocol ----

void TFaktura::Changed()
{
    // The caches are marked stale and not recalculated, so a series of changes costs one
    // calculation at the next question. The rows by rate are freed in SetWynikiAktualne.
    TFaBazowa::Changed();
    sumy_.Aktualne = false;
    wplatyAktualne_ = false;
}

void TFaktura::Commit()
{
    // The base must come first: the copy asks OstatniZapisUdany, which has to speak of the save
    // just made.
    TFaBazowa::Commit();
    ZapiszKopiePoZapisie();
}

void TFaktura::ZapiszKopiePoZapisie()
{
    // A copy describes the stored version only: after a failed write there is none to copy.
    if (!OstatniZapisUdany() || BezKopiiElektronicznej || !RegulyDokumentowHooks.KopiaElektroniczna || !GetBazaX1() ||
        GetUsuniety() || !GetDokSprzedazy())
        return;
    // The document is saved already; a copy that cannot be written was reported by the copy.
    const auto zapisz = [](TFaktura& f) {
        // EAbort alone is held back here; another exception goes on to whoever called Commit.
        try {
            RegulyDokumentowHooks.KopiaElektroniczna(f);
        } catch (const EAbort&) {
        }
    };
    // Inside a unit of writes the document is stored only once the unit commits: the copy is
    // made then, once however many versions the unit wrote, and never for an undone save.
    if (TTransakcjaBaz::Trwa()) {
        // A second save in the same unit relies on the callback already waiting, which will copy
        // the document as it stands at the end.
        if (kopiaCzeka_)
            return;
        kopiaCzeka_ = true;
        // Clears the flag also when the unit is undone; left set, it would keep later saves in a
        // unit from getting their copy.
        TTransakcjaBaz::PoZakonczeniu([this] { kopiaCzeka_ = false; });
        TTransakcjaBaz::PoZatwierdzeniu([this, zapisz] {
            kopiaCzeka_ = false;
            // Looked at again because the unit may have gone on to delete the document after this
            // save.
            if (GetBazaX1() && !GetUsuniety() && !GetNieaktualny())
                zapisz(*this);
        });
        return;
    }
    zapisz(*this);
}

void TFaktura::SetWynikiAktualne(bool value)
{
    TFaBazowa::SetWynikiAktualne(value);
    // Frees the rows, so a pointer taken from PodsumowanieStawek or Stawka must not be kept across
    // a change.
    if (!value)
        UstawPodsumowanieStawek(nullptr);
}

void TFaktura::CopyDaneFrom(TWoxBaseObject* source)
{
    // Lock and Unlock have to pair on both ways out, which is why the catch repeats the closing
    // steps before it passes the exception on.
    Lock();
    try {
        TFaBazowa::CopyDaneFrom(source);
        // A source that is not a TFaktura gives just what the base copies. Lines are added as new
        // objects made for this document, so a later change to a source line does not alter its
        // copy.
        if (auto* f = dynamic_cast<TFaktura*>(source)) {
            for (int i = 0; i < f->IlePozycji(); ++i)
                if (TTowar* t = f->Pozycja(i))
                    DodajPozycje(TTowar::CreateKopiaPozycji(*t, this));
            // Rows summed before the lines were added no longer describe the document.
            UstawPodsumowanieStawek(nullptr);
        }
    } catch (...) {
        SetModified(true);
        Unlock();
        throw;
    }
    SetModified(true);
    Unlock();
}

TIndeks* TFaktura::BuildIndeks()
{
    TIndeks* ix = TFaBazowa::BuildIndeks();
    // The two lists go by position: the first list bears the first name. An entry added to one
    // needs its partner in the other.
    ix->ExtraLists = {ListaWplat(true), PodsumowanieStawek()};
    ix->ExtraListNames = {QStringLiteral("Wplaty"), QStringLiteral("Podsumowanie")};
    ix->Kwota = Brutto();
    return ix;
}

// ---- Kind ----

bool TFaktura::GetFaktura() const
{
    // The list names what is not an invoice, so a new document class counts as an invoice until it
    // is added here.
    for (const char* k : {"TParagon", "TZamDostawy", "TFaZakupKoszt", "TFaMagazynowa", "TFaRemanentowa"})
        if (JestKlasy(k))
            return false;
    return true;
}

bool TFaktura::GetDokSprzedazy() const
{
    // The pro forma flag outranks the class: even a plain TFaktura marked so is no sale. TParagon
    // is absent from the names below, so a receipt is a sale here although GetFaktura says it is
    // no invoice. The stock direction and the electronic copy depend on this answer.
    if (PoleProForma())
        return false;
    for (const char* k : {"TZamDostawy", "TFaMagazynowa", "TFaRemanentowa", "TZamowienie", "TOferta", "TProForma",
                          "T_DowodDostawy", "TFaZakupKoszt", "TFakturaRR"})
        if (JestKlasy(k))
            return false;
    return true;
}

TTypCeny TFaktura::DomyslnyTypCeny() const
{
    // The order is the priority: the kind of document, then gross prices, then the buyer's price
    // group, with Cena3 before Cena2. A document without a buyer gets tcCena1.
    if (JestKlasy("TZamDostawy") || JestKlasy("TFaZakupKoszt") || JestKlasy("TFakturaRR"))
        return tcCenaZakupu;
    if (JestKlasy("TFaMagazynowa") || JestKlasy("TFaRemanentowa"))
        return tcCenaEwidencyjna;
    if (WgCenBrutto())
        return tcCenaBrutto;
    const TDane* n = NabywcaIfAny();
    if (n && n->Cena3())
        return tcCena3;
    if (n && n->Cena2())
        return tcCena2;
    return tcCena1;
}

QString TFaktura::GetNazwaDokumentu() const { return TFaBazowa::GetNazwaDokumentu(); }

QString TFaktura::GetSkrot() const
{
    return JoinScalarValues({NazwaDokumentu(), Numer(), QStringLiteral("z"), DataWgUstawien(DataWystawienia())});
}

// ---- Totals ----

Currency TFaktura::KursJednostkowy() const
{
    // No currency or no rate answers 1, so a caller can multiply by the result without a test.
    if (Waluta() == 0 || Kurs().isZero())
        return Currency::fromInt(1);
    // A rate of 2.5000 per 100 units becomes 0.0250. Four decimals are kept, so 2.5555 per 100
    // gives 0.0256; NaZlote passes the full rate and the number of units instead and does not use
    // this rounded value.
    return Currency::fromUnits(RoundedMulDiv(Kurs().units(), 1, JednostkiKursu()));
}

Currency TFaktura::NaZlote(Currency kwota) const
{
    if (Waluta() == 0 || Kurs().isZero())
        return kwota;
    return KwotaWZlotych(kwota, Kurs(), JednostkiKursu());
}

// For a pro forma the price mode decides and the per-line VAT setting is not asked.
bool TFaktura::VATodPozycji() const { return PoleProForma() ? !WgCenBrutto() : VATdlaKazdejPozycji(); }

void TFaktura::UstawPodsumowanieStawek(TwoxObjectList* lista)
{
    // Without this test, passing the list already held would free it and then keep a dead pointer.
    if (lista == stawki_)
        return;
    if (stawki_) {
        // The rows are freed before the list that leads to them. The new list becomes this
        // object's own, so a caller must not delete it.
        stawki_->FreeAll();
        delete stawki_;
    }
    stawki_ = lista;
}

TwoxObjectList* TFaktura::PodsumowanieStawek()
{
    // The totals are asked right after the rows (a list's cells and its footer): both come from
    // one reading of the lines. A correction's totals read the corrected document as well, so
    // its rows are made alone.
    if (!stawki_ && !Korekta() && (!GetWynikiAktualne() || !sumy_.Aktualne)) {
        // The totals in s are thrown away: the call is made because PrzeliczSumy also builds and
        // keeps the rows.
        TSumyDokumentu s;
        PrzeliczSumy(s);
    }
    // Reached for a correction, and when the totals are current but no rows are held.
    if (!stawki_)
        budujStawki();
    return stawki_;
}

TPodsumowanieStawek* TFaktura::Stawka(int index)
{
    TwoxObjectList* l = PodsumowanieStawek();
    // Null for an index outside the rows as well as for an item that is no row.
    return index >= 0 && index < l->Count() ? dynamic_cast<TPodsumowanieStawek*>(l->GetItem(index)) : nullptr;
}

TPodsumowanieStawek* TFaktura::StawkaWgStawkiVAT(Currency stawka)
{
    // Stays null when no line has the rate. The scan runs to the end, but rows made by budujStawki
    // hold a rate just once.
    TPodsumowanieStawek* wynik = nullptr;
    TwoxObjectList* l = PodsumowanieStawek();
    for (int i = 0; i < l->Count(); ++i)
        if (auto* r = dynamic_cast<TPodsumowanieStawek*>(l->GetItem(i)); r && r->StawkaVAT == stawka)
            wynik = r;
    return wynik;
}

void TFaktura::budujStawki()
{
    // The new rows are finished before the old ones are replaced, so an exception frees the new
    // list and leaves the old one in place.
    auto lista = std::make_unique<TwoxObjectList>();
    PodsumujPozycje(*lista, nullptr);
    UstawPodsumowanieStawek(lista.release());
}

void TFaktura::PodsumujPozycje(TwoxObjectList& wiersze, const std::function<bool(const TTowar&)>& filtr)
{
    // Fills the caller's list and leaves the cached rows alone, so a filtered summary can be made
    // beside the full one.
    faktPodsumuj(*this, &wiersze, filtr, nullptr);
}

void TFaktura::PrzeliczSumy(TSumyDokumentu& wynik)
{
    // Two flags guard the cache: GetWynikiAktualne can fall through a change in another document
    // or a goods item, sumy_.Aktualne falls with a change of this one. Either being false forces a
    // new calculation.
    if (!GetWynikiAktualne() || !sumy_.Aktualne) {
        // Something changed since the rows were made (here or in goods elsewhere): the rows
        // are made again too, not only the totals over them.
        if (!GetWynikiAktualne())
            UstawPodsumowanieStawek(nullptr);
        // The new totals are gathered in s and reach sumy_ at the end, so an exception on the way
        // leaves sumy_ untouched.
        TSumyDokumentu s;
        if (!stawki_) {
            // The rows and the lines' own sums from one reading of each line.
            auto lista = std::make_unique<TwoxObjectList>();
            faktPodsumuj(*this, lista.get(), nullptr, &s);
            UstawPodsumowanieStawek(lista.release());
        } else {
            // The rows stand (a caller may hold them): only the lines' own sums, read as above.
            faktPodsumuj(*this, nullptr, nullptr, &s);
        }
        // stawki_ is set by now, so this call hands it back and does not enter PrzeliczSumy again.
        TwoxObjectList* rows = PodsumowanieStawek();
        for (int i = 0; i < rows->Count(); ++i)
            if (auto* r = dynamic_cast<TPodsumowanieStawek*>(rows->GetItem(i))) {
                // Adds the złoty values already rounded in the rows, so the totals agree with the
                // rows to the grosz.
                s.Netto += r->Netto;
                s.Brutto += r->Brutto;
                s.VAT += r->VAT;
            }
        if (Korekta()) {
            // A correction read from an e-invoice states its own before-state, often of the changed
            // lines only: the corrected document's totals are not it.
            TFaktura* korygowana = ImportKSEF() ? nullptr : FakturaKorygowana();
            // A correction without rows takes the other branch, where its state before comes to
            // zero. Read from the corrected invoice instead, it would look like a cancellation of
            // the whole amount.
            if (korygowana && rows->Count() > 0) {
                // Uses the corrected document's own cached totals. FakturaKorygowana does not
                // answer with this very document, so the question cannot come straight back here.
                const TSumyDokumentu k = korygowana->Sumy();
                s.NettoPrzedKorekta = k.Netto;
                s.BruttoPrzedKorekta = k.Brutto;
                s.VATPrzedKorekta = k.VAT;
            } else {
                for (int i = 0; i < rows->Count(); ++i)
                    if (auto* r = dynamic_cast<TPodsumowanieStawek*>(rows->GetItem(i))) {
                        s.NettoPrzedKorekta += r->PrzedKorektaNetto;
                        s.BruttoPrzedKorekta += r->PrzedKorektaBrutto;
                        s.VATPrzedKorekta += r->PrzedKorektaVAT;
                    }
            }
            // Turns the state after the correction into the change: 900.00 after and 1000.00
            // before give -100.00. A collective correction keeps the sums of its rows.
            if (!KorektaZbiorcza()) {
                s.Netto -= s.NettoPrzedKorekta;
                s.Brutto -= s.BruttoPrzedKorekta;
                s.VAT -= s.VATPrzedKorekta;
            }
        }
        // Kept beside the totals as the currency and rate they were worked out with.
        s.Waluta = Waluta();
        s.Kurs = Kurs();
        s.Aktualne = true;
        sumy_ = s;
        // With true the setter leaves the rows in place; false would free what was just built.
        SetWynikiAktualne(true);
    }
    wynik = sumy_;
}

TSumyDokumentu TFaktura::Sumy() const
{
    TSumyDokumentu s;
    // The totals are a cache that may have to be filled even when asked on a const object, and
    // ja2() gives the access for that.
    ja2()->PrzeliczSumy(s);
    return s;
}

void TFaktura::Sumy(TSumy& totals)
{
    const TSumyDokumentu s = Sumy();
    totals.Netto = s.Netto;
    totals.Vat = s.VAT;
    totals.Brutto = s.Brutto;
}

TSumyPozycji TFaktura::SumaWalutowaStawek()
{
    // These sums stay in the document's currency. On a correction they are the state after it, not
    // the change that PrzeliczSumy gives for a single correction.
    TSumyPozycji s;
    TwoxObjectList* rows = PodsumowanieStawek();
    for (int i = 0; i < rows->Count(); ++i)
        if (auto* r = dynamic_cast<TPodsumowanieStawek*>(rows->GetItem(i))) {
            s.Netto += r->WalutaNetto;
            s.VAT += r->WalutaVAT;
            s.Brutto += r->WalutaBrutto;
        }
    return s;
}

TSumyPozycji TFaktura::SumaWalutowaStawekPrzedKorekta()
{
    // The partner of SumaWalutowaStawek: that sum less this one is the change in currency,
    // according to the document's own rows.
    TSumyPozycji s;
    TwoxObjectList* rows = PodsumowanieStawek();
    for (int i = 0; i < rows->Count(); ++i)
        if (auto* r = dynamic_cast<TPodsumowanieStawek*>(rows->GetItem(i))) {
            s.Netto += r->WalutaNettoPrzedKorekta;
            s.VAT += r->WalutaVATPrzedKorekta;
            s.Brutto += r->WalutaBruttoPrzedKorekta;
        }
    return s;
}

QString TFaktura::FormulaObliczen() const
{
    QString s;
    // VAT on each line with net prices reads "netto + pozycje"; a foreign-currency invoice has its
    // code added, as in "od netto, EUR".
    if (VATdlaKazdejPozycji())
        s = WgCenBrutto() ? QStringLiteral("detal") : QStringLiteral("netto + pozycje");
    else
        s = WgCenBrutto() ? QStringLiteral("od brutto") : QStringLiteral("od netto");
    if (ToJestFakturaWalutowa())
        s += QStringLiteral(", ") + KodWaluty();
    return s;
}

bool TFaktura::MaPozycjezRabatemProcentowym() const
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && !t->RabatProcent().isZero())
            return true;
    return false;
}

bool TFaktura::MaPozycjezRabatemKwotowym() const
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && !t->RabatKwotowy().isZero())
            return true;
    return false;
}

QString TFaktura::SposobLiczeniaFaktury() const
{
    return JoinValues(QStringLiteral(" · "),
                      {WgCenBrutto() ? QStringLiteral("ceny brutto") : QStringLiteral("ceny netto"),
                       VATdlaKazdejPozycji() ? QStringLiteral("VAT dla pozycji") : QStringLiteral("VAT w podsumowaniu"),
                       MaPozycjezRabatemProcentowym() ? QStringLiteral("przeliczona cena jednostkowa") : QString(),
                       MaPozycjezRabatemKwotowym() ? QStringLiteral("rabat kwotowy") : QString()});
}

Currency TFaktura::Ilosc() const
{
    // Quantities are added without a look at their units: 2 pieces and 3 kilograms give 5.
    // IloscJednolita answers zero for such a mix.
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            s += t->Ilosc();
    return s;
}

Currency TFaktura::IloscPrzedKorekta() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            s += t->IloscPrzedKorekta();
    return s;
}

Currency TFaktura::GetKosztZakupu()
{
    // The rows' purchase sums are in złoty and not cut by the global discount. Asking for them may
    // build the rows, so this method cannot be const.
    Currency s;
    TwoxObjectList* rows = PodsumowanieStawek();
    for (int i = 0; i < rows->Count(); ++i)
        if (auto* r = dynamic_cast<TPodsumowanieStawek*>(rows->GetItem(i)))
            s += r->SumaCenZakupu;
    return s;
}

Currency TFaktura::GetKosztZakupuDoMarzy() { return GetKosztZakupu(); }

Currency TFaktura::WagaNetto() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            s += t->WagaNetto();
    return s;
}

Currency TFaktura::WagaBrutto() const
{
    // Starts from the document's own tare, which comes on top of the lines' gross weights; a
    // document without lines weighs just its tare.
    Currency s = Tara();
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            s += t->WagaBrutto();
    return s;
}

QString TFaktura::WagaNettoKg() const { return WeightKgText(WagaNetto()); }
QString TFaktura::WagaBruttoKg() const { return WeightKgText(WagaBrutto()); }

bool TFaktura::JestJednolitaJM() const
{
    // One line or none counts as uniform, so JednolitaJM has to look for an empty document itself.
    if (IlePozycji() < 2)
        return true;
    // The first line sets the unit that the others are compared with, so the loop starts at 1 and
    // one difference is enough to answer false.
    const TTowar* pierwsza = Pozycja(0);
    const QString jm = pierwsza ? pierwsza->jm() : QString();
    for (int i = 1; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && !SameTextEx(t->jm(), jm))
            return false;
    return true;
}

QString TFaktura::JednolitaJM() const
{
    // An empty answer has two causes: no lines, or lines in different units.
    if (IlePozycji() == 0 || !JestJednolitaJM())
        return QString();
    const TTowar* pierwsza = Pozycja(0);
    return pierwsza ? pierwsza->jm() : QString();
}

Currency TFaktura::IloscJednolita() const { return JestJednolitaJM() ? Ilosc() : Currency(); }

TFaktura* TFaktura::FakturaKorygowana() const
{
    // An ordinary document and a collective correction have no single invoice to point to; callers
    // must expect null.
    if (!Korekta() || KorektaZbiorcza())
        return nullptr;
    TBazaX1* baza = ZnajdzBazeWgNumeru(BazaFakturNumer);
    if (!baza)
        return nullptr;
    // A GUID decides alone: when it finds nothing, the number and date are not tried. A document
    // that names itself is refused, since PrzeliczSumy would otherwise ask itself without end.
    if (!GUID_FakturyKorygowanej().isEmpty()) {
        auto* f = dynamic_cast<TFaktura*>(baza->ZnajdzWgGUIDW(GUID_FakturyKorygowanej(), &TFaktura::StaticClass(), true));
        return f == this ? nullptr : f;
    }
    // Corrections of older versions name their invoice only by number and date.
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i) {
        // Number and day must both agree. floor drops the time of day, so an invoice issued at
        // 45000.75 matches a correction that names 45000. The first match in the store's order is
        // taken.
        auto* f = dynamic_cast<TFaktura*>(baza->GetItem(i));
        if (f && f != this && f->Numer() == DoDokumentu() &&
            std::floor(f->DataWystawienia()) == std::floor(DataOryginalnejFaktury()))
            return f;
    }
    return nullptr;
}

// ---- Payments ----

TwoxTempList* TFaktura::ZbierzWplaty(bool fundsOnly)
{
    // The caller has to delete the list; GetJuzZaplacono does so through a unique_ptr. The
    // payments in it live on in the document, the store or wherever the hook has them.
    auto* lista = new TwoxTempList();
    // One test for the document's own payments and the store's: inactive ones drop out, and with
    // fundsOnly those without FunduszPromocji too. Card payments from the hook do not pass through
    // it.
    auto pasuje = [&](T_WoxBaseObject* o) {
        auto* w = dynamic_cast<TWplata*>(o);
        return w && w->Aktywna() && (!fundsOnly || w->FunduszPromocji()) ? w : nullptr;
    };
    if (TWoxList* own = ListaWplat(false))
        for (int i = 0; i < own->Count(); ++i)
            if (TWplata* w = pasuje(own->GetItem(i)))
                lista->Add(w);
    // A payment in the document's own list needs no further proof, but the store is shared by many
    // documents and its payments are tied to this one by the GUID.
    const QString guid = sGUID();
    TBazaX1* baza = BazaRozliczen();
    // The store may not have been read yet; counted before that, its payments could be missed.
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i)
        if (TWplata* w = pasuje(baza->GetItem(i)); w && w->GUID_Faktury() == guid)
            lista->Add(w);
    if (!fundsOnly && RegulyDokumentowHooks.PlatnosciKartaDokumentu)
        for (T_WoxBaseObject* karta : RegulyDokumentowHooks.PlatnosciKartaDokumentu(guid))
            lista->Add(karta);
    // Sorted after the sources are joined, since each comes in an order of its own.
    lista->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) { return PorownajDatyZaplaty(a, b); });
    return lista;
}

Currency TFaktura::GetJuzZaplacono()
{
    // The sum holds until Changed or PrzeniesWplatyDoBazy lowers the flag, so repeated questions
    // do not search the store again.
    if (!wplatyAktualne_) {
        std::unique_ptr<TwoxTempList> wplaty(ZbierzWplaty(false));
        sumaWplat_ = SumaKwot(wplaty.get(), 0);
        // Electronic payments come as one amount and not as entries, so they count in this sum but
        // do not appear in the list from ZbierzWplaty.
        if (RegulyDokumentowHooks.PlatnosciElektroniczne)
            sumaWplat_ += RegulyDokumentowHooks.PlatnosciElektroniczne(sGUID());
        wplatyAktualne_ = true;
    }
    return sumaWplat_;
}

Currency TFaktura::GetDoZaplaty()
{
    // The settled flag is no payment: a settled document records its payment when issued.
    return GetDoRozliczenia() - GetJuzZaplacono();
}

void TFaktura::PrzeniesWplatyDoBazy()
{
    TWoxList* own = ListaWplat(false);
    if (!own || own->Count() == 0)
        return;
    const QString guid = sGUID();
    TBazaX1* baza = BazaRozliczen();
    // Runs from the end because each pass removes an item; going forward would skip the one that
    // moves into the freed place.
    for (int i = own->Count() - 1; i >= 0; --i) {
        auto* w = dynamic_cast<TWplata*>(own->GetItem(i));
        // Moved, not copied: ZbierzWplaty reads both the document's list and the store, so a
        // payment present in both would count twice.
        own->RemoveItem(own->GetItem(i));
        if (!w)
            continue;
        // Set before the store takes the payment. The GUID is how ZbierzWplaty finds it there;
        // without it the payment would be lost to this document.
        w->SetGUID_Faktury(guid);
        baza->AddItem(w);
    }
    wplatyAktualne_ = false;
    SetModified(true);
}

bool TFaktura::SameUslugi()
{
    // Stays false for a document without lines, so an empty document does not pass as one with
    // services alone. A single goods line ends the search.
    bool jest = false;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i)) {
            if (!t->GetUsluga())
                return false;
            jest = true;
        }
    return jest;
}

void TFaktura::UstawKsiegowaniePozycji(const TKontrahent& kontrahent)
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i)) {
            // The contractor's settings replace what the line had before, so choices made by hand
            // on the lines do not survive this call.
            t->SetKsiegowanieZakupu(TKsiegowanieZakupu(kontrahent._KsiegowanieZakup()));
            t->SetRodzajKsiazka(TRodzajKsiazka(kontrahent._KsiegowanieKsiazka()));
            t->SetV7(TKsiegowanieVAT7(kontrahent._KsiegowanieV7()));
            t->SetRyczalt(kontrahent._KsiegowanieRyczalt());
        }
}

void PozycjaZElementuGenerycznego(TTowar& linia, const TGenTowarUsluga& element)
{
    // The lock covers the whole group of settings and must be released on both ways out, hence the
    // Unlock in the catch before the exception goes on.
    linia.Lock();
    try {
        linia.SetUsluga(element.Usluga());
        linia.SetNazwa(element.Nazwa());
        linia.Setjm(element.jm());
        linia.SetEAN(element.EAN());
        linia.SetCena(element.Cena());
        linia.SetIlosc(element.Ilosc());
        linia.SetStawkaVAT(element.StawkaVAT());
        linia.SetGUID_Magazynu(element.GUID_Magazyn());
    } catch (...) {
        linia.Unlock();
        throw;
    }
    linia.Unlock();
}

// ---- Stores and registration ----

TBazaX1* BazaTowarow()
{
    // Looked up by number before it is created, so later calls can share the store. BazaFaktur and
    // BazaBrudnopisow follow the same pattern.
    TBazaX1* b = BazaX1WgNumeru(BazaTowarowNumer);
    if (!b)
        b = TBazaX1::Create(BazaTowarowNumer, nullptr, false, NazwaPlikuBazy(BazaTowarowNumer));
    return b;
}

TBazaX1* BazaFaktur()
{
    TBazaX1* b = BazaX1WgNumeru(BazaFakturNumer);
    if (!b)
        b = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
    return b;
}

TBazaX1* BazaBrudnopisow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaBrudnopisowNumer);
    if (!b)
        b = TBazaX1::Create(BazaBrudnopisowNumer, nullptr, false, NazwaPlikuBazy(BazaBrudnopisowNumer));
    return b;
}

void ZarejestrujFaktury()
{
    // wherever the program names a record's kind, a trade document is named by what it is
    DodajNazweWlasnaObiektow([](const TObject& o) {
        const auto* d = dynamic_cast<const TFaBazowa*>(&o);
        return d ? d->NazwaDokumentu() : QString();
    });
    // a document's line is a line of it, a catalogue item a good or a service
    DodajNazweWlasnaObiektow([](const TObject& o) {
        const auto* t = dynamic_cast<const TTowarBazowy*>(&o);
        if (!t)
            return QString();
        // Lines and catalogue items share TTowarBazowy, so the owner tells them apart: an item
        // owned by a trade document is a line of it.
        if (dynamic_cast<const TFaBazowa*>(t->Owner()))
            return QStringLiteral("Pozycja");
        return t->Usluga() ? QStringLiteral("Usługa") : QStringLiteral("Towar");
    });
    ZarejestrujTowary();
    ZarejestrujKlasyRozliczen();
    // an invoice's number is its own field: a series reads it without building the invoice's index
    ZarejestrujPoleNumeru(
        TFaktura::StaticClass(),
        [](TWoxCommonObject& o) {
            auto* f = dynamic_cast<TFaktura*>(&o);
            return f ? f->Numer() : QString();
        },
        [](TWoxCommonObject& o, const QString& numer) {
            if (auto* f = dynamic_cast<TFaktura*>(&o))
                f->SetNumer(numer);
        });
    // One class id stands for the whole group: once TFaktura is known, a repeated call registers
    // none of these classes again.
    if (!FindClassById(FakturaClassId)) {
        ZarejestrujKlaseZWzorcami(TFaktura::StaticClass(), FakturaClassId, StoreSetOf({BazaFakturNumer}),
                                  {QStringLiteral("wzorzec_faktury_invoice.wox"), QStringLiteral("wzorzec_faktury_rechnung.wox"),
                                   QStringLiteral("wzorzec_faktury_rr.wox"), QStringLiteral("wzorzec_faktury_strona_adresowa.wox"),
                                   QStringLiteral("wzorzec_oferta_do_zamowienia.wox"),
                                   QStringLiteral("wzorzec_potwierdzenie_wystawienia_faktury.wox"),
                                   QStringLiteral("wzorzec_potwierdzenie_wysylki.wox"),
                                   QStringLiteral("wzorzec_potwierdzenie_zamowienia.wox"),
                                   QStringLiteral("wzorzec_potwierdzenie_zaplaty.wox"),
                                   QStringLiteral("wzorzec_umowa_abonamentowa.wox")});
        // These kinds share the invoices store, and the class id in an object's marker tells them
        // apart. Changing an id would cut stored documents off from their class.
        ZarejestrujKlase(TKorekta::StaticClass(), KorektaClassId, BazaFakturNumer);
        ZarejestrujKlase(TRachunek::StaticClass(), RachunekClassId, BazaFakturNumer);
        ZarejestrujKlase(TFaEksport::StaticClass(), FaEksportClassId, BazaFakturNumer);
        ZarejestrujKlase(TFakturaWDT::StaticClass(), FakturaWDTClassId, BazaFakturNumer);
        ZarejestrujFakturyMarza();
        ZarejestrujFakturyRR();
        // Any change of a document or of a goods item makes every cached total out of date.
        ZarejestrujKlaseUniewazniajacaWyniki(TFaktura::StaticClass());
        ZarejestrujKlaseUniewazniajacaWyniki(TTowar::StaticClass());
    }
    // The goods store with its shard files and the price list.
    TBazaX1* towary = BazaTowarow();
    // The file list is filled once; without the test a second call would add each name again. The
    // loop gives 26 files, Towary0.wox to Towary25.wox.
    if (towary->PlikiDodatkowe().isEmpty()) {
        for (int i = 0; i <= 25; ++i)
            DodajPlikBazy(towary, QStringLiteral("Towary%1.wox").arg(i), 0);
        DodajPlikBazy(towary, QStringLiteral("Cennik.wox"), 0);
    }
    // The invoices store with the files of other kinds and the yearly archives.
    TBazaX1* faktury = BazaFaktur();
    if (faktury->PlikiDodatkowe().isEmpty()) {
        for (const char* plik : {"Rachunki.wox", "UE.wox", "Eksport.wox", "Marza.wox"})
            DodajPlikBazy(faktury, QString::fromLatin1(plik), 0);
        // The year is taken when this runs, so the file of a new year joins at the first
        // registration in that year. A yearly archive is added with its year, the files of other
        // kinds with 0.
        const int biezacy = DateTimeToQDate(Date()).year();
        for (int rok = ProgramFirstYear; rok <= biezacy; ++rok)
            DodajPlikBazy(faktury, QStringLiteral("Faktury%1.wox").arg(rok, 4, 10, QLatin1Char('0')), rok);
    }
    // Called for its effect alone: it creates the drafts store if it is not there yet.
    BazaBrudnopisow();
    ZarejestrujZamowienia();
}

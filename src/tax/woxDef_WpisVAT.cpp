#include "tax/woxDef_WpisVAT.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxOznaczeniaGTU.h"
#include "core/woxNazwyKlas.h"
#include "documents/woxPodsumowanieStawek.h"
#include "registers/algoKSEF.h"
#include "store/woxBazaX1.h"
#include "registers/algoPodatkowe.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QString wpisLinia = QStringLiteral("\r\n");

// The tax number of a party split into an EU country code and the number: a number written
// with an EU prefix keeps it, a valid Polish NIP gets "PL", anything else gives both empty.
void podzielNumer(const QString& nip, QString& kod, QString& numer)
{
    kod.clear();
    numer.clear();
    QString t = nip.trimmed().toUpper();
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('-'));
    if (t.size() > 2 && t[0].isLetter() && t[1].isLetter() && FormatUEKraju(t.left(2)).Znaleziony) {
        kod = t.left(2);
        numer = t.mid(2);
        if (kod == QStringLiteral("PL") && !SprawdzNIP(numer)) {
            kod.clear();
            numer.clear();
        }
        return;
    }
    if (SprawdzNIP(t)) {
        kod = QStringLiteral("PL");
        numer = t;
    }
}

bool jestZakupemKosztem(const TFaktura& d) { return d.JestKlasy("TFaZakupKoszt"); }
bool jestRR(const TFaktura& d) { return d.JestKlasy("TFakturaRR"); }

// Net and VAT by the purchase booking kind (halves, nothing, the proportion).
void wgKsiegowaniaZakupu(int rodzaj, TFaktura& d, Currency& netto, Currency& vat, QString* uwagi)
{
    switch (rodzaj & 0x7F) {
    case kzZakup50procVAT:
    case kzZakup75procSamochodST:
    case kzZakup20procSamochodPozaST:
    case kzZakupSamochodu50procVAT:
        netto = RoundMoney(Currency::fromUnits(RoundedMulDiv(netto.units(), 1, 2)));
        vat = RoundMoney(Currency::fromUnits(RoundedMulDiv(vat.units(), 1, 2)));
        break;
    case kzBrutto:
    case kzNieKsieguj:
        netto = Currency();
        vat = Currency();
        break;
    case kzProporcja:
        if (d.ProporcjaProcent() != 0) {
            netto = RoundMoney(Currency::fromUnits(RoundedMulDiv(netto.units(), d.ProporcjaProcent(), 100)));
            vat = RoundMoney(Currency::fromUnits(RoundedMulDiv(vat.units(), d.ProporcjaProcent(), 100)));
        } else if (uwagi) {
            AddLine(*uwagi, QStringLiteral("Dla faktury ") + d.Numer() +
                                QStringLiteral(" nie ustawiono wskaźnika proporcji! Ustaw wskaźnik na zakładce Księgowanie "
                                               "tej faktury i powtórz zasysanie!"));
        }
        break;
    default:
        break;
    }
}

} // namespace

const TPolaRodzajuVAT& PolaRodzajuVAT(int r)
{
    static const TPolaRodzajuVAT brak;
    static const std::array<TPolaRodzajuVAT, LiczbaKsiegowanVAT7> tabela = [] {
        std::array<TPolaRodzajuVAT, LiczbaKsiegowanVAT7> t {};
        // the first field from the net, the second from the net or the VAT as given
        const auto sprzedaz = [&t](int kod, int pole1, int pole2, bool drugieZNetto, int znak) {
            t[size_t(kod)].Sprzedaz[0] = pole1;
            t[size_t(kod)].Sprzedaz[1] = pole2;
            t[size_t(kod)].SprzedazZNetto[1] = drugieZNetto;
            t[size_t(kod)].Znak = znak;
        };
        // a field of the tax alone (K_33 to K_36)
        const auto podatek = [&t](int kod, int pole, int znak) {
            t[size_t(kod)].Sprzedaz[0] = pole;
            t[size_t(kod)].SprzedazZNetto[0] = false;
            t[size_t(kod)].Znak = znak;
        };
        const auto zakup = [&t](int kod, int netto, int vat) {
            t[size_t(kod)].ZakupNetto = netto;
            t[size_t(kod)].ZakupVAT = vat;
        };
        sprzedaz(v7_p10_terytorium_kraju_zwolnione_od_podatku, 10, 0, true, 0);
        sprzedaz(v7_p11_poza_terytorium_kraju, 11, 0, true, 0);
        // K_12 is the part of K_11 that the art. 100 services make: both take the net.
        sprzedaz(v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4, 11, 12, true, 0);
        sprzedaz(v7_p13_kraj_stawka_0, 13, 0, true, 0);
        sprzedaz(v7_p13_p14_kraj_stawka_0_dostawa_towarow_art_129, 13, 14, true, 0);
        sprzedaz(v7_p15_p16_kraj_stawka_5, 15, 16, false, 1);
        sprzedaz(v7_p17_p18_kraj_stawka_8, 17, 18, false, 1);
        sprzedaz(v7_p19_p20_kraj_stawka_23, 19, 20, false, 1);
        sprzedaz(v7_WDT, 21, 0, true, 0);
        sprzedaz(v7_p22_Eksport_towarow, 22, 0, true, 0);
        sprzedaz(v7_WNT, 23, 24, false, 1);
        zakup(v7_WNT, 42, 43);
        sprzedaz(v7_p25_p26_Import_towarow_art_33a, 25, 26, false, 1);
        // VAT the buyer settles himself (kinds 12, 15, 20) is also his input tax (art. 86 ust. 2 ustawy o VAT)
        zakup(v7_p25_p26_Import_towarow_art_33a, 42, 43);
        t[size_t(v7_p25_p26_Import_towarow_art_33a)].ZnacznikZakupu = "IMP";
        // K_27/K_28: services imported from anyone but an EU VAT taxpayer under art. 28b;
        // K_29/K_30: from such a taxpayer. Both deductible as other purchases.
        sprzedaz(v7_Import_uslug_bez_art28b, 27, 28, false, 1);
        zakup(v7_Import_uslug_bez_art28b, 42, 43);
        sprzedaz(v7_Import_uslug_od_podatnikow_VAT_art28b, 29, 30, false, 1);
        zakup(v7_Import_uslug_od_podatnikow_VAT_art28b, 42, 43);
        // kind 15 is K_27/K_28, as its caption "27 28 42 43" says
        sprzedaz(v7_import_uslug_naliczony_nalezny, 27, 28, false, 1);
        zakup(v7_import_uslug_naliczony_nalezny, 42, 43);
        zakup(v7_nabycie_srodkow_trwalych, 40, 41);
        zakup(v7_nabycie_pozostale, 42, 43);
        sprzedaz(v7_odwrotne_obciazenie_nabywca, 31, 32, false, 1);
        // the buyer's reverse-charge VAT, deducted like kind 12's
        zakup(v7_odwrotne_obciazenie_nabywca, 42, 43);
        podatek(v7_spis_z_natury, 33, 1);
        podatek(v7_kasy_rejestrujace, 34, 1);
        podatek(v7_srodki_transportu, 35, -1);
        podatek(v7_paliwa_silnikowe, 36, -1);
        zakup(v7_k44_korekta_naliczonego_srodki_trwale, 0, 44);
        zakup(v7_k45_korekta_naliczonego_towary, 0, 45);
        sprzedaz(v7_Import_uslug_bez_art28b_jakoST, 27, 28, false, 1);
        zakup(v7_Import_uslug_bez_art28b_jakoST, 40, 41);
        sprzedaz(v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST, 29, 30, false, 1);
        zakup(v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST, 40, 41);
        sprzedaz(v7_WNT_jakoST, 23, 24, false, 1);
        zakup(v7_WNT_jakoST, 40, 41);
        return t;
    }();
    return r > 0 && r < LiczbaKsiegowanVAT7 ? tabela[size_t(r)] : brak;
}

// The retired kinds 16 and 17 keep the sides they had: stored entries may still hold them.
bool KsiegowanieVAT7Nalezny(int r) { return PolaRodzajuVAT(r).MaSprzedaz() || r == 16 || r == 17; }

bool KsiegowanieVAT7Naliczony(int r) { return PolaRodzajuVAT(r).MaZakup() || r == 17; }

WOX_DEFINE_CLASS(T_WpisVAT,
                 WOX_GENERIC_INTEGER(_VAT7, 0),
                 WOX_GENERIC_INTEGER(JPKnumer, 1),
                 WOX_GENERIC_BOOL(_Automatyczny, 0),
                 WOX_GENERIC_BOOL(_Anulowany, 1),
                 WOX_GENERIC_BOOL(JPKimport, 11),
                 WOX_GENERIC_BOOL(OFF, 12),
                 WOX_GENERIC_BOOL(BFK, 13),
                 WOX_GENERIC_BOOL(DI, 14),
                 WOX_GENERIC_STRING(_OpisZdarzenia, 0),
                 WOX_GENERIC_STRING(NumerDokumentu, 1),
                 WOX_GENERIC_STRING(Uwagi, 2),
                 WOX_GENERIC_STRING(_GUID_dokumentu, 3),
                 WOX_GENERIC_STRING(JPKplik, 4),
                 WOX_GENERIC_STRING(GTU, 5),
                 WOX_GENERIC_STRING(NumerWpisu, 6),
                 WOX_GENERIC_STRING(KodKrajuISO, 7),
                 WOX_GENERIC_STRING(NazwaKontrahenta, 8),
                 WOX_GENERIC_STRING(NrKontrahenta, 9),
                 WOX_GENERIC_STRING(_KlonDo, 10),
                 WOX_GENERIC_STRING(_StornoDo, 11),
                 WOX_GENERIC_STRING(_GUID_Klonu, 12),
                 WOX_GENERIC_STRING(_GUID_Storna, 13),
                 WOX_GENERIC_STRING(NumerFakturyKSEF, 14),
                 WOX_GENERIC_DATE(Data, 0),
                 WOX_GENERIC_DATE(DataWystawienia, 1),
                 WOX_GENERIC_DATE(DataWplywu, 2),
                 WOX_GENERIC_DATE(Korekta_TerminPlatnosci, 3),
                 WOX_GENERIC_DATE(Korekta_DataZaplaty, 4),
                 WOX_GENERIC_CURRENCY(Netto, 1),
                 WOX_GENERIC_CURRENCY(VAT, 3))

WOX_DEFINE_CLASS(TWpisVAT,
                 WOX_PROP_RO(Oznaczenia, Oznaczenia),
                 WOX_PROP_RO(opisV7, opisV7),
                 WOX_PROP_RO(StawkaWynikowa, StawkaWynikowa),
                 WOX_PROP_RO(Brutto, Brutto),
                 WOX_PROP_RO(RodzajDokumentu, RodzajDokumentuP),
                 WOX_PROP_RO(BazaDokumentu, BazaDokumentuP),
                 WOX_PROP(Tytulem, Tytulem, SetTytulem),
                 WOX_PROP_RO(VATNalezny, VATNalezny),
                 WOX_PROP_RO(VATNaliczony, VATNaliczony))

TWpisVAT::TWpisVAT(int mode, TwoxSimpleObject* owner) : T_WpisVAT(mode, owner) {}

TWpisVAT::~TWpisVAT() = default;

TDane* TWpisVAT::Kontrahent() const
{
    if (!dane_)
        dane_ = std::make_unique<TDane>(1, const_cast<TWpisVAT*>(this));
    return dane_.get();
}

TWpisVAT* TWpisVAT::Create(TMiesiacVAT*) { return new TWpisVAT(0, nullptr); }

void TWpisVAT::zDokumentu(TFaktura& d)
{
    SetAutomatyczny(true);
    SetGUID_Dokumentu(d.sGUID());
    // A sale's entry carries the GTU groups of its lines too: the evidence marks the whole
    // document with every group one of its lines is of. The markings the JPK row takes from the
    // document's own flags join the list: a purchase from a cash-method supplier (MK), an RR
    // invoice (VAT_RR), a related party (TP).
    QString gtu = jestZakupemKosztem(d) || jestRR(d) ? d.GTU() : OznaczeniaDokumentuIPozycji(d);
    const auto dodaj = [&gtu](const char* kod) {
        const QString k = QString::fromLatin1(kod);
        if (!MaOznaczenie(gtu, k))
            gtu = JoinValues(QStringLiteral(" "), {gtu, k});
    };
    if (jestRR(d))
        dodaj("VAT_RR");
    else if (jestZakupemKosztem(d) && d.MetodaKasowa())
        dodaj("MK");
    if (d.DokSprzedazy() && d.TP_TransakcjaPowiazana())
        dodaj("TP");
    SetGTU(gtu);
    if (auto* odbiorca = dynamic_cast<TDane*>(d.GetOdbiorca())) {
        SetNazwaKontrahenta(odbiorca->Nazwa());
        QString kod, numer;
        podzielNumer(odbiorca->NIP(), kod, numer);
        SetKodKrajuISO(kod);
        SetNrKontrahenta(numer);
        Kontrahent()->AssignFrom(*odbiorca);
    }
    QString opis = d.OpisZdarzenia();
    if (opis.isEmpty() && d.DokSprzedazy() && Ustawienia())
        opis = Ustawienia()->GetStr(230);
    if (opis.isEmpty())
        opis = d.NazwaDokumentu();
    SetOpisZdarzenia(opis);
    const bool zakup = jestZakupemKosztem(d) || jestRR(d);
    SetNumerDokumentu(zakup && !d.NrObcegoDokumentu().isEmpty() ? d.NrObcegoDokumentu() : d.Numer());
    SetNumerFakturyKSEF(d.NumerFakturyKSEF());
    SetOFF(d.OFF());
    SetBFK(d.BFK());
    SetDI(d.DI());
    // A receipt is another document than an invoice (DI); an invoice outside KSeF is BFK.
    if (d.NumerFakturyKSEF().isEmpty() && !d.OFF() && !d.BFK() && !d.DI()) {
        if (d.JestKlasy("TParagon"))
            SetDI(true);
        else
            SetBFK(true);
    }
    // A received document was issued on the date printed on it; its own DataWystawienia is only
    // the day it was entered here.
    const TDateTime wystawiony =
        jestZakupemKosztem(d) && d.DataOryginalnejFaktury() != 0 ? d.DataOryginalnejFaktury() : d.DataWystawienia();
    // The entry's date is that of the supply itself: the invoice's date of sale (P_6) for a sale
    // however it is booked, the delivery or the service for a purchase, which is the date of
    // sale of a tax the buyer accounts for himself. Without one, the booking date or the issue.
    TDateTime data = zakup ? wystawiony : DataDoVATDokumentu(d);
    if ((zakup || (d.DokSprzedazy() && !d.Korekta())) && d.DataSprzedazy() != 0)
        data = std::floor(d.DataSprzedazy());
    SetData(data);
    SetDataWystawienia(wystawiony);
    SetDataWplywu(d.DataWplywu() == 0 && zakup ? wystawiony : d.DataWplywu());
}

TWpisVAT* TWpisVAT::CreateZPozycji(TMiesiacVAT* miesiac, QString* uwagi, TTowar& pozycja, TFaktura& d)
{
    std::unique_ptr<TWpisVAT> w(Create(miesiac));
    w->Lock();
    w->zDokumentu(d);
    Currency netto = pozycja.NettoNaFakturze();
    Currency vat = pozycja.VATnaFakturze();
    if (d.Korekta()) {
        const TSumyPozycji przed = pozycja.SumyPrzedKorekta();
        netto -= przed.Netto;
        vat -= przed.VAT;
    }
    if (jestZakupemKosztem(d) || jestRR(d)) {
        const int rodzaj = int(pozycja.KsiegowanieZakupu()) & 0x7F;
        if (rodzaj == kzZaliczka_FaKoncowa) {
            if (pozycja.Zaliczka())
                netto = -netto;
        } else {
            wgKsiegowaniaZakupu(rodzaj, d, netto, vat, uwagi);
        }
    }
    netto = d.NaZlote(netto);
    vat = d.NaZlote(vat);
    if (!d.GlobalnyRabatProc().isZero()) {
        netto = LessPercent(true, d.GlobalnyRabatProc(), netto);
        vat = LessPercent(true, d.GlobalnyRabatProc(), vat);
        if (uwagi)
            AddLine(*uwagi, QStringLiteral("Dokument ") + d.Numer() +
                                QStringLiteral(" nie zostanie zaimportowany prawidłowo! Opcja rabatu do całości dokumentu "
                                               "może powodować niezgodności z tytułu zaokrągleń. Zalecamy korzystanie "
                                               "wyłącznie z opcji rabatu do poszczególnych pozycji."));
    }
    w->SetNetto(w->Netto() + netto);
    w->SetVAT(w->VAT() + vat);
    w->UstawRodzaj(pozycja.V7());
    w->Unlock();
    return w.release();
}

TWpisVAT* TWpisVAT::CreateZeStawki(TMiesiacVAT* miesiac, QString* uwagi, TPodsumowanieStawek& s, TFaktura& d)
{
    // Reading the document below may rebuild its per-rate rows, so the row is read first.
    const TKsiegowanieVAT7 v7 = s.V7;
    const Currency stawkaVAT = s.StawkaVAT;
    Currency netto = s.WalutaNetto;
    Currency vat = s.WalutaVAT;
    const Currency nettoPrzed = s.WalutaNettoPrzedKorekta;
    const Currency vatPrzed = s.WalutaVATPrzedKorekta;
    std::unique_ptr<TWpisVAT> w(Create(miesiac));
    w->Lock();
    try {
        w->zDokumentu(d);
        w->UstawRodzaj(int(v7));
        if (v7 == v7_nieznane && uwagi)
            AddLine(*uwagi, QStringLiteral("Jedna z pozycji nie posiadane ustawionej formuły księgowania. Numer faktury: ") +
                                d.Numer() + QStringLiteral(", TPS: ") + VatRateText(stawkaVAT));
        // The row's amounts in the document's currency, taken into złoty by the document's
        // rate as a line's are: a foreign invoice enters the register in złoty.
        if (d.Korekta()) {
            netto -= nettoPrzed;
            vat -= vatPrzed;
        }
        if (jestZakupemKosztem(d)) {
            const int rodzaj = PoleRekorduTax(d, "KsiegowanieZakupu").toInt() & 0x7F;
            if (rodzaj == kzZaliczka_FaZaliczkowa || rodzaj == kzZaliczka_FaKoncowa)
                MsgErrorAbortJoin({QStringLiteral("Nieprawidłowe księgowanie faktury zaliczkowej."), wpisLinia,
                                   QStringLiteral("Faktura zaliczkowa powinna być księgowana z pozycji.")});
            wgKsiegowaniaZakupu(rodzaj, d, netto, vat, uwagi);
        }
        w->SetNetto(w->Netto() + d.NaZlote(netto));
        w->SetVAT(w->VAT() + d.NaZlote(vat));
    } catch (...) {
        w->Unlock();
        throw;
    }
    w->Unlock();
    return w.release();
}

TKsiegowanieVAT7 TWpisVAT::Rodzaj() const
{
    const int r = _VAT7();
    return r > 0 && r < LiczbaKsiegowanVAT7 ? TKsiegowanieVAT7(r) : v7_nieznane;
}

QString TWpisVAT::opisV7() const
{
    const QString t = NazwaKsiegowaniaVAT7(Rodzaj());
    return t.isEmpty() ? QStringLiteral("-- nieobsługiwane!") : t;
}

Currency TWpisVAT::GetVATNalezny() const { return KsiegowanieVAT7Nalezny(Rodzaj()) ? VAT() : Currency(); }
Currency TWpisVAT::GetVATNaliczony() const { return KsiegowanieVAT7Naliczony(Rodzaj()) ? VAT() : Currency(); }

Currency TWpisVAT::StawkaWynikowa() const
{
    if (Netto().isZero())
        return Currency();
    if (VAT().isZero())
        return Currency::fromInt(-2);
    return Currency::fromInt(ZaokraglijInt(VAT().toDouble() * 100.0 / Netto().toDouble()));
}

QString TWpisVAT::RodzajDokumentu()
{
    TWoxCommonObject* d = GetDokument();
    if (!d)
        return QString();
    return NazwaKlasyPolska(*d);
}

QString TWpisVAT::BazaDokumentu()
{
    TWoxCommonObject* d = GetDokument();
    TBazaX1* b = d ? d->GetBazaX1() : nullptr;
    return b ? b->NazwaPliku() : QString();
}

QString TWpisVAT::Oznaczenia() const
{
    QStringList o;
    if (!NumerFakturyKSEF().isEmpty() && PoprawnyNumerKSEF(NumerFakturyKSEF()))
        o << QStringLiteral("KSEF");
    if (BFK())
        o << QStringLiteral("BFK");
    if (OFF())
        o << QStringLiteral("OFF");
    if (DI())
        o << QStringLiteral("DI");
    return o.join(QLatin1Char(' '));
}

bool TWpisVAT::OznaczeniaUstawione() const { return !NumerFakturyKSEF().isEmpty() || DI() || BFK() || OFF(); }

void TWpisVAT::ZaokraglijKwoty()
{
    Lock();
    SetNetto(RoundMoney(Netto()));
    SetVAT(RoundMoney(VAT()));
    Unlock();
}

void TWpisVAT::Sumy(TSumy& totals)
{
    totals.Netto = Currency();
    totals.Vat = VAT();
    totals.Brutto = Currency();
}

TIndeks* TWpisVAT::BuildIndeks()
{
    TIndeks* i = TwoxWpisPodatkowy::BuildIndeks();
    if (i) {
        i->Numer = NumerDokumentu();
        i->Data = DataWplywu() > DataWystawienia() ? DataWplywu() : DataWystawienia();
        i->Kwota = VAT();
        i->KlientNazwa = NazwaKontrahenta();
        i->KlientNIP = KodKrajuISO() + NrKontrahenta();
    }
    return i;
}

bool TWpisVAT::ZgodnyZDokumentem()
{
    if (!TwoxWpisPodatkowy::ZgodnyZDokumentem())
        return false;
    return VATZgodnyZDokumentem(*this, VAT());
}

TwoxWpisPodatkowy* TWpisVAT::NowyWpis()
{
    auto* w = dynamic_cast<TWpisVAT*>(TwoxWpisPodatkowy::NowyWpis());
    w->Lock();
    w->SetBoolean1(11, false);
    w->SetInteger(1, 0);
    w->SetString(4, QString());
    w->Unlock();
    return w;
}

TwoxWpisPodatkowy* TWpisVAT::Klonuj(int miesiecy)
{
    auto* w = dynamic_cast<TWpisVAT*>(TwoxWpisPodatkowy::Klonuj(miesiecy));
    w->Lock();
    w->SetData(AddMonths(miesiecy, Data()));
    w->SetDataWystawienia(AddMonths(miesiecy, DataWystawienia()));
    w->SetDataWplywu(AddMonths(miesiecy, DataWplywu()));
    w->Unlock();
    return w;
}

TwoxWpisPodatkowy* TWpisVAT::Storno()
{
    auto* w = dynamic_cast<TWpisVAT*>(TwoxWpisPodatkowy::Storno());
    w->Lock();
    w->SetNetto(-Netto());
    w->SetVAT(-VAT());
    w->Unlock();
    return w;
}

void TWpisVAT::CopyDaneFrom(TWoxBaseObject* source)
{
    T_WpisVAT::CopyDaneFrom(source);
    auto* z = dynamic_cast<TWpisVAT*>(source);
    if (!z || z == this)
        return;
    if (z->dane_)
        Kontrahent()->AssignFrom(*z->dane_);
    else if (dane_)
        dane_->AssignFrom(TDane());
}

void TWpisVAT::SaveToStream(TwoxStream& stream) const
{
    T_WpisVAT::SaveToStream(stream);
    WriteDane(stream, dane_.get());
    stream.WriteBuffer(blok_.data(), qint64(blok_.size()));
}

void TWpisVAT::LoadFromStream(TwoxStream& stream)
{
    T_WpisVAT::LoadFromStream(stream);
    const bool bylKontrahent = dane_ != nullptr;
    ReadDane(stream, this, dane_);
    stream.ReadBuffer(blok_.data(), qint64(blok_.size()));
    // Entries stored before the counterparty fields existed take them from the party record.
    if (KodKrajuISO().isEmpty() && NazwaKontrahenta().isEmpty() && NrKontrahenta().isEmpty()) {
        QString kod, numer;
        podzielNumer(dane_->NIP(), kod, numer);
        QString cyfry = dane_->NIP();
        cyfry.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        SetKodKrajuISO(kod);
        SetNrKontrahenta(cyfry.isEmpty() ? QStringLiteral("brak") : cyfry);
        SetNazwaKontrahenta(dane_->Nazwa().isEmpty() ? QStringLiteral("brak") : dane_->Nazwa());
    }
    // An empty party is written back the same without its record, which most entries of a
    // month need not hold; a record someone already holds stays.
    if (!bylKontrahent && dane_->RowneDane(TDane()))
        dane_.reset();
}

TWierszVAT* TWpisVAT::JakoWiersz()
{
    const TPolaRodzajuVAT& p = PolaRodzajuVAT(Rodzaj());
    // The reverse charge and the two deductions of K_35/K_36 have no row form.
    const int r = Rodzaj();
    if ((!p.MaSprzedaz() && !p.MaZakup()) || r == v7_odwrotne_obciazenie_nabywca || r == v7_srodki_transportu ||
        r == v7_paliwa_silnikowe)
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe przeniesienie tej formuły księgowania do wiersza VAT."), wpisLinia,
                           opisV7(), wpisLinia, QStringLiteral("netto:"), ZlotyText(false, Netto()), QStringLiteral("·"),
                           QStringLiteral("VAT:"), ZlotyText(false, VAT())});
    std::unique_ptr<TWierszVAT> w(TWierszVAT::Create(dynamic_cast<TMiesiacVAT*>(MiesiacLubNic())));
    w->Lock();
    w->SetAutomatyczny(GetAutomatyczny());
    w->SetAnulowany(GetAnulowany());
    w->SetKlonDo(sGUID());
    w->SetDataSprzedazyZakupu(Data());
    w->SetDataWystawieniaDokumentu(DataWystawienia());
    w->SetDataWplywuDokZakupu(DataWplywu());
    w->SetOpisZdarzenia(GetOpisZdarzenia());
    w->SetDowodSprzedazyZakupu(NumerDokumentu());
    w->SetGUID_Dokumentu(GetGUID_Dokumentu());
    QString gtu = GTU();
    if (p.ZnacznikZakupu && !MaOznaczenie(gtu, QString::fromLatin1(p.ZnacznikZakupu)))
        gtu = JoinValues(QStringLiteral(" "), {gtu, QString::fromLatin1(p.ZnacznikZakupu)});
    w->SetGTU(gtu);
    w->SetNrKontrahenta(NrKontrahenta());
    w->SetKodKrajuISO(KodKrajuISO());
    w->SetNazwaKontrahenta(NazwaKontrahenta());
    // A row of one side only is written on that side alone; one of both sides on both.
    w->SetWierszNaleznego(p.MaSprzedaz() && !p.MaZakup());
    w->SetWierszNaliczonego(p.MaZakup() && !p.MaSprzedaz());
    for (int i = 0; i < 2; ++i)
        if (p.Sprzedaz[i])
            w->UstawKolumne(KolumnaPola(p.Sprzedaz[i]), p.SprzedazZNetto[i] ? Netto() : VAT());
    if (p.ZakupNetto)
        w->UstawKolumne(KolumnaPola(p.ZakupNetto), Netto());
    if (p.ZakupVAT)
        w->UstawKolumne(KolumnaPola(p.ZakupVAT), VAT());
    w->Unlock();
    return w.release();
}

bool TWpisVAT::EdytujProsto()
{
    if (!RejestrVATHooks.EdytujWpis)
        FunkcjaNiedostepna(QStringLiteral("Prosty wpis VAT"));
    return EdytujZPowrotem([this] { return RejestrVATHooks.EdytujWpis(*this); });
}

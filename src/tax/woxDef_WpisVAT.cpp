#include "tax/woxDef_WpisVAT.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxOznaczeniaGTU.h"
#include "core/woxNazwyKlas.h"
#include "documents/woxPodsumowanieStawek.h"
#include "registers/algoKSEF.h"
#include "store/woxBazaX1.h"
#include "registers/algoPodatkowe.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QMap>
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

bool KsiegowanieVAT7Nalezny(int r) { return (r >= 1 && r <= 17) || (r >= 20 && r <= 24) || (r >= 29 && r <= 31); }

bool KsiegowanieVAT7Naliczony(int r)
{
    return r == 11 || r == 13 || r == 15 || r == 17 || r == 18 || r == 19 || r == 30 || r == 31;
}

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
    // document with every group one of its lines is of.
    SetGTU(jestZakupemKosztem(d) || jestRR(d) ? d.GTU() : OznaczeniaDokumentuIPozycji(d));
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
    // An invoice issued before its sale is booked by its issue date, but its row states the
    // date of the sale the invoice gives (the JPK's DataSprzedazy is the invoice's P_6).
    TDateTime data = DataDoVATDokumentu(d);
    if (d.DokSprzedazy() && !d.Korekta() && data != 0 && std::floor(d.DataSprzedazy()) > std::floor(data))
        data = std::floor(d.DataSprzedazy());
    SetData(data);
    // A received document was issued on the date printed on it; its own DataWystawienia is only
    // the day it was entered here.
    const TDateTime wystawiony =
        jestZakupemKosztem(d) && d.DataOryginalnejFaktury() != 0 ? d.DataOryginalnejFaktury() : d.DataWystawienia();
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
            const int rodzaj = d.PropValue(QStringLiteral("KsiegowanieZakupu")).toInt() & 0x7F;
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
    const int r = Rodzaj();
    struct TKolumny {
        int netto1, vat1, netto2, vat2;   // the slots that take the net and the VAT; 0: none
    };
    static const QMap<int, TKolumny> mapa = {
        {1, {kv10, 0, 0, 0}},     {2, {kv11, 0, 0, 0}},          {3, {kv11, 0, kv12, 0}},       {4, {kv13, 0, 0, 0}},
        {5, {kv13, 0, kv14, 0}},  {6, {kv15, kv16, 0, 0}},       {7, {kv17, kv18, 0, 0}},       {8, {kv19, kv20, 0, 0}},
        {9, {kv21, 0, 0, 0}},     {10, {kv22, 0, 0, 0}},         {11, {kv23, kv24, 0, 0}},      {12, {kv25, kv26, 0, 0}},
        {13, {kv27, kv28, 0, 0}}, {14, {kv29, kv30, 0, 0}},      {15, {kv27, kv28, kv42, kv43}}, {18, {kv40, kv41, 0, 0}},
        {19, {kv42, kv43, 0, 0}}, {21, {0, kv33, 0, 0}},         {22, {0, kv34, 0, 0}},         {25, {0, kv44, 0, 0}},
        {26, {0, kv45, 0, 0}},    {29, {kv27, kv28, kv40, kv41}}, {30, {kv29, kv30, kv40, kv41}}, {31, {kv23, kv24, kv40, kv41}},
    };
    if (!mapa.contains(r))
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe przeniesienie tej formuły księgowania do wiersza VAT."), wpisLinia,
                           opisV7(), wpisLinia, QStringLiteral("netto:"), ZlotyText(false, Netto()), QStringLiteral("·"),
                           QStringLiteral("VAT:"), ZlotyText(false, VAT())});
    std::unique_ptr<TWierszVAT> w(TWierszVAT::Create(dynamic_cast<TMiesiacVAT*>(MiesiacLubNic())));
    const TKolumny k = mapa.value(r);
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
    w->SetGTU(GTU());
    w->SetNrKontrahenta(NrKontrahenta());
    w->SetKodKrajuISO(KodKrajuISO());
    w->SetNazwaKontrahenta(NazwaKontrahenta());
    if (k.netto1)
        w->UstawKolumne(k.netto1, Netto());
    if (k.vat1)
        w->UstawKolumne(k.vat1, VAT());
    if (k.netto2)
        w->UstawKolumne(k.netto2, Netto());
    if (k.vat2)
        w->UstawKolumne(k.vat2, VAT());
    w->Unlock();
    return w.release();
}

bool TWpisVAT::EdytujProsto()
{
    if (!RejestrVATHooks.EdytujWpis)
        FunkcjaNiedostepna(QStringLiteral("Prosty wpis VAT"));
    return RejestrVATHooks.EdytujWpis(*this);
}

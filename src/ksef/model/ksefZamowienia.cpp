#include "ksef/model/ksefZamowienia.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxVAT.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxZamowienia.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

WOX_DEFINE_CLASS(T_WierszZamowieniaKSEF,
    WOX_GENERIC_INTEGER(NrWierszaZam, 0),
    WOX_GENERIC_STRING(P_7Z_Nazwa, 0),
    WOX_GENERIC_STRING(IndeksZ, 1),
    WOX_GENERIC_STRING(GTINZ, 2),
    WOX_GENERIC_STRING(PKWiUZ, 3),
    WOX_GENERIC_STRING(CNZ, 4),
    WOX_GENERIC_STRING(PKOBZ, 5),
    WOX_GENERIC_STRING(P_8AZ_Jm, 6),
    WOX_GENERIC_STRING(P_12Z_StawkaVAT, 7),
    WOX_GENERIC_STRING(GTUZ, 8),
    WOX_GENERIC_STRING(ProceduraZ, 9),
    WOX_GENERIC_CURRENCY(P_8BZ_Ilosc, 0),
    WOX_GENERIC_CURRENCY(P_9AZ_CenaJednNetto, 1),
    WOX_GENERIC_CURRENCY(CenaJednBrutto, 2),
    WOX_GENERIC_CURRENCY(P_11NettoZ, 3),
    WOX_GENERIC_CURRENCY(P_11VatZ, 4),
    WOX_GENERIC_CURRENCY(WartoscBrutto, 5),
    WOX_GENERIC_CURRENCY(P_12Z_XII_StawkaOSS, 6),
    WOX_GENERIC_CURRENCY(KwotaAkcyzyZ, 7),
    WOX_GENERIC_BOOL(StanPrzedZ, 0),
    WOX_GENERIC_BOOL(P_12Z_Zal_15, 1))
WOX_DEFINE_CLASS(TWierszZamowieniaKSEF)
WOX_DEFINE_CLASS(T_ZamowienieKSEF,
    WOX_GENERIC_STRING(GUID_klasycznego, 0),
    WOX_GENERIC_STRING(xmlZamowienie, 1),
    WOX_GENERIC_STRING(xmlPodmiot2, 2),
    WOX_GENERIC_STRING(Numer, 3),
    WOX_GENERIC_STRING(GUID_oferty, 4),
    WOX_GENERIC_STRING(GUID_Korygowanego, 5),
    WOX_GENERIC_STRING(NumerKorygowanego, 6),
    WOX_GENERIC_STRING(PowodKorekty, 7),
    WOX_GENERIC_STRING(DodatkowyOpis, 8),
    WOX_GENERIC_STRING(StopkaFaktury, 9),
    WOX_GENERIC_STRING(WalutaISO, 10),
    WOX_GENERIC_CURRENCY(WartoscZamowienia, 0),
    WOX_GENERIC_DATE(DataZamowienia, 0),
    WOX_GENERIC_DATE(RealizacjaOd, 1),
    WOX_GENERIC_DATE(TerminRealizacji, 2),
    WOX_GENERIC_DATE(DataKorygowanego, 3),
    WOX_GENERIC_BOOL(Korekta, 0),
    WOX_GENERIC_BOOL(Zrealizowano, 1),
    WOX_GENERIC_BOOL(CenyBrutto, 2),
    WOX_GENERIC_BOOL(DaneKontaktowe, 3),
    WOX_GENERIC_BOOL(WszystkieDanePodmiot1, 4),
    WOX_GENERIC_BOOL(Konto1Podmiot1, 5),
    WOX_GENERIC_BOOL(Konto2Podmiot1, 6),
    WOX_GENERIC_BOOL(Konto3Podmiot1, 7),
    WOX_GENERIC_BOOL(KontoIndywidPodmiot2, 8))
WOX_DEFINE_CLASS(TZamowienieKSEF)

TZamowieniaKSEFHooks ZamowieniaKSEFHooks;

namespace {

QString zkIso(TDateTime d) { return DateTimeToISO(0, d); }

// Quantity × price on the four-place scale, then to grosze.
Currency zkWartosc(Currency ilosc, Currency cena) { return RoundMoney(ilosc * cena); }

TUzytkownik* zkFirma()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    if (!u || !u->Dane())
        throw Exception(QStringLiteral("Brak danych firmy. Uzupełnij dane użytkownika programu."));
    return u;
}

} // namespace

// ---- Line ----

Currency TWierszZamowieniaKSEF::StawkaZTekstu(const QString& tekst)
{
    return VatRateFromText(tekst, Currency::fromInt(23));
}

void TWierszZamowieniaKSEF::Przelicz()
{
    const Currency stawka = StawkaZTekstu(P_12Z_StawkaVAT());
    if (cenyBrutto_) {
        const Currency brutto = zkWartosc(P_8BZ_Ilosc(), CenaJednBrutto());
        const Currency vat = VatFromGross(true, stawka, brutto);
        SetWartoscBrutto(brutto);
        SetP_11VatZ(vat);
        SetP_11NettoZ(brutto - vat);
    } else {
        const Currency netto = zkWartosc(P_8BZ_Ilosc(), P_9AZ_CenaJednNetto());
        const Currency vat = PercentOf(true, stawka, netto);
        SetP_11NettoZ(netto);
        SetP_11VatZ(vat);
        SetWartoscBrutto(vat + netto);
    }
}

void TWierszZamowieniaKSEF::Sumy(TSumy& totals) { totals = TSumy(); }

bool TWierszZamowieniaKSEF::EdytujProsto()
{
    if (!ZamowieniaKSEFHooks.EdytujWiersz)
        FunkcjaNiedostepna(QStringLiteral("Wiersz zamówienia KSEF"));
    return ZamowieniaKSEFHooks.EdytujWiersz(*this);
}

// ---- Order ----

TZamowienieKSEF::TZamowienieKSEF(int mode, TwoxSimpleObject* owner)
    : T_ZamowienieKSEF(mode, owner), wiersze_(new TwoxInnerList(this))
{
}

TZamowienieKSEF::~TZamowienieKSEF()
{
    if (wiersze_) {
        wiersze_->FreeAll();
        delete wiersze_;
        wiersze_ = nullptr;
    }
}

TZamowienieKSEF* TZamowienieKSEF::CreateZZamowienia(TZamowienie& z)
{
    auto* k = new TZamowienieKSEF();
    k->BezZmian([&] {
        if (TDane* nabywca = z.NabywcaIfAny())
            k->Nabywca()->CopyFrom(nabywca);
        k->SetGUID_klasycznego(z.sGUID());
        k->SetDodatkowyOpis(z.DodatkowyOpis());
        k->SetStopkaFaktury(z.StopkaFaktury());
        k->SetCenyBrutto(z.WgCenBrutto());
        k->SetWartoscZamowienia(z.Brutto());
        k->SetDataZamowienia(z.DataWystawienia());
        k->SetTerminRealizacji(z.DataSprzedazy());
        const bool brutto = z.WgCenBrutto();
        for (int i = 0; i < z.IlePozycji(); ++i) {
            const TTowar* t = z.Pozycja(i);
            if (!t)
                continue;
            auto* w = new TWierszZamowieniaKSEF(0, k);
            {
                w->SetP_7Z_Nazwa(t->Nazwa());
                w->SetIndeksZ(t->Indeks());
                w->SetGTINZ(t->EAN());
                w->SetPKWiUZ(t->PKWiU());
                w->SetCNZ(t->CN());
                w->SetPKOBZ(t->PKOB());
                w->SetP_8AZ_Jm(t->jm());
                w->SetP_12Z_StawkaVAT(t->StawkaVATksef());
                w->SetNrWierszaZam(k->IleWierszy() + 1);
                w->SetP_8BZ_Ilosc(t->Ilosc());
                w->SetCenyBrutto(brutto);
                const Currency cena = t->Cena();
                const Currency stawka = t->StawkaVAT();
                const Currency wartosc = zkWartosc(t->Ilosc(), cena);
                if (brutto) {
                    w->SetCenaJednBrutto(cena);
                    w->SetP_9AZ_CenaJednNetto(NetFromGross(true, stawka, cena));
                    w->SetP_11VatZ(VatFromGross(true, stawka, wartosc));
                    w->SetWartoscBrutto(wartosc);
                    w->SetP_11NettoZ(wartosc - w->P_11VatZ());
                } else {
                    w->SetP_9AZ_CenaJednNetto(cena);
                    w->SetCenaJednBrutto(GrossFromNet(true, stawka, cena));
                    w->SetP_11VatZ(PercentOf(true, stawka, wartosc));
                    w->SetP_11NettoZ(wartosc);
                    w->SetWartoscBrutto(w->P_11VatZ() + wartosc);
                }
            }
            k->wiersze_->DodajObiekt(w, false);
        }
    });
    return k;
}

TDane* TZamowienieKSEF::Nabywca() { return dynamic_cast<TDane*>(GetOdbiorca()); }

int TZamowienieKSEF::IleWierszy() const { return wiersze_ ? wiersze_->Count() : 0; }

TWierszZamowieniaKSEF* TZamowienieKSEF::Wiersz(int i) const
{
    return i >= 0 && i < IleWierszy() ? dynamic_cast<TWierszZamowieniaKSEF*>(wiersze_->GetItem(i)) : nullptr;
}

TWierszZamowieniaKSEF* TZamowienieKSEF::DodajWiersz()
{
    auto* w = new TWierszZamowieniaKSEF(0, this);
    w->SetNrWierszaZam(IleWierszy() + 1);
    w->SetCenyBrutto(CenyBrutto());
    wiersze_->DodajObiekt(w, false);
    return w;
}

Currency TZamowienieKSEF::SumaNetto() const
{
    Currency s;
    for (int i = 0; i < IleWierszy(); ++i)
        if (auto* w = Wiersz(i))
            s += w->P_11NettoZ();
    return s;
}

Currency TZamowienieKSEF::SumaVAT() const
{
    Currency s;
    for (int i = 0; i < IleWierszy(); ++i)
        if (auto* w = Wiersz(i))
            s += w->P_11VatZ();
    return s;
}

Currency TZamowienieKSEF::SumaBrutto() const
{
    Currency s;
    for (int i = 0; i < IleWierszy(); ++i)
        if (auto* w = Wiersz(i))
            s += w->WartoscBrutto();
    return s;
}

void TZamowienieKSEF::Sumy(TSumy& totals)
{
    totals.Netto = SumaNetto();
    totals.Vat = SumaVAT();
    totals.Brutto = SumaBrutto();
}

void TZamowienieKSEF::Changed()
{
    T_ZamowienieKSEF::Changed();
    for (int i = 0; i < IleWierszy(); ++i)
        if (auto* w = Wiersz(i))
            w->SetCenyBrutto(CenyBrutto());
}

void TZamowienieKSEF::SaveToStream(TwoxStream& stream) const
{
    T_ZamowienieKSEF::SaveToStream(stream);
    TDane* dane = const_cast<TZamowienieKSEF*>(this)->Nabywca();
    if (!dane)
        throw Exception(QStringLiteral("Brak danych odbiorcy w obiekcie ") + ClassName());
    stream.WriteDaneFields(*dane);
    wiersze_->SaveToStream(stream);
}

void TZamowienieKSEF::LoadFromStream(TwoxStream& stream)
{
    T_ZamowienieKSEF::LoadFromStream(stream);
    TDane* dane = Nabywca();
    if (!dane)
        throw Exception(QStringLiteral("Brak danych odbiorcy w obiekcie ") + ClassName());
    stream.ReadDaneFields(*dane);
    if (wiersze_)
        wiersze_->FreeAll();
    WczytajListeWewnetrzna(wiersze_, stream, this, ClassName());
}

TIndeks* TZamowienieKSEF::BuildIndeks()
{
    TIndeks* ix = T_ZamowienieKSEF::BuildIndeks();
    ix->Numer = Numer();
    ix->Data = DataZamowienia();
    ix->Kwota = WartoscZamowienia();
    if (TDane* d = Nabywca()) {
        ix->KlientNIP = d->NIP();
        ix->KlientNazwa = d->Nazwa();
        ix->KlientAdres = d->AdresKodMiasto();
    }
    return ix;
}

TNumerowanie* TZamowienieKSEF::GetNumerowanie() { return NumerowanieWgRegID(QStringLiteral("KSEF-ZAM")); }

bool TZamowienieKSEF::EdytujProsto()
{
    if (!ZamowieniaKSEFHooks.EdytujZamowienie)
        FunkcjaNiedostepna(QStringLiteral("Zamówienie KSEF"));
    return ZamowieniaKSEFHooks.EdytujZamowienie(*this);
}

bool TZamowienieKSEF::WybierzWzorzecWydruku()
{
    MsgErrorAbortJoin({QStringLiteral("Zamówienie w trybie KSEF nie jest drukowane."), QStringLiteral("\r\n"),
                       QStringLiteral("To tylko element techniczny do faktur KSEF typu ZAL i ROZ.")});
}

QString TZamowienieKSEF::GetNazwaObiektu()
{
    return JoinScalarValues({QStringLiteral("Zamówienie KSEF"), Numer(), Nabywca() ? Nabywca()->Nazwa() : QString()});
}

TXMLFaktura TZamowienieKSEF::poczatekProjektu(const QString& rodzaj)
{
    TXMLFaktura root = NewFaktura();
    BudujNaglowekKSEF(root);
    TUzytkownik* firma = zkFirma();
    BudujPodmiot1KSEF(root, *firma->Dane(), WszystkieDanePodmiot1());
    BudujPodmiot2KSEF(root, *Nabywca(), DaneKontaktowe(), nullptr);
    TXMLFaNode fa = root.Fa();
    fa.SetText(QStringLiteral("KodWaluty"), WalutaISO());
    fa.SetText(QStringLiteral("P_1"), zkIso(DataZamowienia()));
    fa.SetText(QStringLiteral("P_2"), QStringLiteral("Projekt faktury"));
    fa.SetText(QStringLiteral("RodzajFaktury"), rodzaj);
    if (RealizacjaOd() != 0) {
        TXMLFaNode okres = fa.Node(QStringLiteral("OkresFa"));
        okres.SetText(QStringLiteral("P_6_Od"), zkIso(RealizacjaOd()));
        okres.SetText(QStringLiteral("P_6_Do"), zkIso(TerminRealizacji()));
    } else {
        fa.SetText(QStringLiteral("P_6"), zkIso(TerminRealizacji()));
    }
    BudujDodatkowyOpisKSEF(root, DodatkowyOpis());
    fa.SetDecimal(QStringLiteral("P_15"), WartoscZamowienia());
    return root;
}

TXMLFaktura TZamowienieKSEF::ProjektFakturyVAT()
{
    TXMLFaktura root = poczatekProjektu(QStringLiteral("VAT"));
    TXMLFaList lista = root.Fa().List(QStringLiteral("FaWiersz"));
    for (int i = 0; i < IleWierszy(); ++i) {
        const TWierszZamowieniaKSEF* w = Wiersz(i);
        if (!w)
            continue;
        TXMLFaNode r = lista.Add();
        r.SetText(QStringLiteral("NrWierszaFa"), QString::number(i + 1));
        r.SetText(QStringLiteral("P_7"), w->P_7Z_Nazwa());
        const std::pair<const char*, QString> kody[] = {
            {"Indeks", w->IndeksZ()}, {"GTIN", w->GTINZ()}, {"PKWiU", w->PKWiUZ()}, {"CN", w->CNZ()}, {"PKOB", w->PKOBZ()}};
        for (const auto& [nazwa, wartosc] : kody)
            if (const QString kod = wartosc.trimmed(); !kod.isEmpty())
                r.SetText(QString::fromLatin1(nazwa), kod);
        r.SetText(QStringLiteral("P_8A"), w->P_8AZ_Jm());
        r.SetDecimal(QStringLiteral("P_8B"), w->P_8BZ_Ilosc());
        r.SetDecimal(QStringLiteral("P_9A"), w->P_9AZ_CenaJednNetto());
        r.SetDecimal(QStringLiteral("P_11"), w->P_11NettoZ());
        r.SetDecimal(QStringLiteral("P_11A"), w->WartoscBrutto());
        r.SetDecimal(QStringLiteral("P_11Vat"), w->P_11VatZ());
        r.SetText(QStringLiteral("P_12"), w->P_12Z_StawkaVAT());
        if (!w->P_12Z_XII_StawkaOSS().isZero())
            r.SetDecimal(QStringLiteral("P_12_XII"), w->P_12Z_XII_StawkaOSS());
        if (w->P_12Z_Zal_15())
            r.SetFlag(QStringLiteral("P_12_Zal_15"), 1);
    }
    TUzytkownik* firma = zkFirma();
    BudujRachunkiKSEF(root, *firma->Dane(), Konto1Podmiot1(), Konto2Podmiot1(), Konto3Podmiot1(), Nabywca(),
                      KontoIndywidPodmiot2());
    BudujRejestryKSEF(root, *firma->Dane());
    return root;
}

TXMLFaktura TZamowienieKSEF::ProjektFakturyZAL()
{
    TXMLFaktura root = poczatekProjektu(QStringLiteral("ZAL"));
    TUzytkownik* firma = zkFirma();
    BudujRachunkiKSEF(root, *firma->Dane(), Konto1Podmiot1(), Konto2Podmiot1(), Konto3Podmiot1(), Nabywca(),
                      KontoIndywidPodmiot2());
    TXMLFaNode zam = root.Fa().Node(QStringLiteral("Zamowienie"));
    zam.SetDecimal(QStringLiteral("WartoscZamowienia"), WartoscZamowienia());
    TXMLFaList lista = zam.List(QStringLiteral("ZamowienieWiersz"));
    for (int i = 0; i < IleWierszy(); ++i) {
        const TWierszZamowieniaKSEF* w = Wiersz(i);
        if (!w)
            continue;
        TXMLFaNode r = lista.Add();
        r.SetText(QStringLiteral("NrWierszaZam"), QString::number(i + 1));
        r.SetText(QStringLiteral("P_7Z"), w->P_7Z_Nazwa());
        const std::pair<const char*, QString> kody[] = {
            {"IndeksZ", w->IndeksZ()}, {"GTINZ", w->GTINZ()}, {"PKWiUZ", w->PKWiUZ()}, {"CNZ", w->CNZ()}, {"PKOBZ", w->PKOBZ()}};
        for (const auto& [nazwa, wartosc] : kody)
            if (const QString kod = wartosc.trimmed(); !kod.isEmpty())
                r.SetText(QString::fromLatin1(nazwa), kod);
        r.SetText(QStringLiteral("P_8AZ"), w->P_8AZ_Jm());
        r.SetDecimal(QStringLiteral("P_8BZ"), w->P_8BZ_Ilosc());
        r.SetDecimal(QStringLiteral("P_9AZ"), w->P_9AZ_CenaJednNetto());
        r.SetDecimal(QStringLiteral("P_11NettoZ"), w->P_11NettoZ());
        r.SetDecimal(QStringLiteral("P_11VatZ"), w->P_11VatZ());
        r.SetText(QStringLiteral("P_12Z"), w->P_12Z_StawkaVAT());
        if (!w->P_12Z_XII_StawkaOSS().isZero())
            r.SetDecimal(QStringLiteral("P_12Z_XII"), w->P_12Z_XII_StawkaOSS());
        if (w->P_12Z_Zal_15())
            r.SetFlag(QStringLiteral("P_12Z_Zal_15"), 1);
    }
    BudujRejestryKSEF(root, *firma->Dane());
    return root;
}

// ---- Store ----

TBazaX1* BazaZamowienKSEF()
{
    TBazaX1* b = BazaX1WgNumeru(BazaZamowienKSEFNumer);
    if (!b)
        b = TBazaX1::Create(BazaZamowienKSEFNumer, nullptr, false, NazwaPlikuBazy(BazaZamowienKSEFNumer));
    return b;
}

TZamowienieKSEF* ZamowienieKSEF(int Index)
{
    TBazaX1* b = BazaZamowienKSEF();
    b->WczytajJesliTrzeba();
    return Index >= 0 && Index < b->Count() ? dynamic_cast<TZamowienieKSEF*>(b->GetItem(Index)) : nullptr;
}

void ZarejestrujZamowieniaKSEF()
{
    if (!FindClassById(ZamowienieKSEFClassId)) {
        ZarejestrujKlase(TZamowienieKSEF::StaticClass(), ZamowienieKSEFClassId, BazaZamowienKSEFNumer);
        ZarejestrujKlase(TWierszZamowieniaKSEF::StaticClass(), WierszZamowieniaKSEFClassId, BazaZamowienKSEFNumer);
    }
    BazaZamowienKSEF();
}

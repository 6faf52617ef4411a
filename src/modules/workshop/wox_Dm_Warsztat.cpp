#include "modules/workshop/wox_Dm_Warsztat.h"

#include "modules/workshop/woxPozycjeZlecenia.h"

#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "core/woxVAT.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "documents/woxZamowienia.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "registers/algoPodatkowe.h"
#include "sales/woxParagony.h"
#include "shell/woxNumerowania.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"
#include "store/woxTransakcjaBaz.h"
#include "warehouse/woxDef_Procedury.h"
#include "warehouse/woxDef_Ruchy.h"
#include "warehouse/woxAktualizacjaStanow.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>

namespace {

const QString wsCrlf = QStringLiteral("\r\n");
enum { wsCzesci, wsUslugi, wsKoszty };

QString wsDzien(TDateTime d) { return d ? DateTimeToQDate(d).toString(QStringLiteral("d-MM-yyyy")) : QString(); }

TFaBazowa* wsDokument(int baza, const QString& guid)
{
    if (guid.isEmpty())
        return nullptr;
    TBazaX1* b = BazaX1WgNumeru(baza);
    return b ? dynamic_cast<TFaBazowa*>(b->ZnajdzWgGUID(guid)) : nullptr;
}

QString wsOpisDokumentu(const TFaBazowa* d, const QString& guid)
{
    if (!d)
        return guid;
    return d->Numer().isEmpty() ? QStringLiteral("TAK") : d->Numer();
}

using PozycjeZlecenia::Ile;
using PozycjeZlecenia::Linia;

} // namespace

WOX_DEFINE_CLASS(T_Warsztat,
    WOX_BIG_STRING(Numer, 0), WOX_BIG_STRING(NrRej, 1), WOX_BIG_STRING(Marka, 2), WOX_BIG_STRING(Model, 3),
    WOX_BIG_STRING(_Silnik, 4), WOX_BIG_STRING(VIN, 5), WOX_BIG_STRING(_NumerFaktury, 6),
    WOX_BIG_STRING(Awaria, 7), WOX_BIG_STRING(RodzajPrzegladu, 8), WOX_BIG_STRING(DoWykonania, 12),
    WOX_BIG_STRING(Uwagi, 13), WOX_BIG_STRING(Mechanik, 14), WOX_BIG_STRING(InfoWewnetrzne, 15),
    WOX_BIG_STRING(Ubezpieczyciel, 17), WOX_BIG_STRING(KodRodzaju, 18), WOX_BIG_STRING(Zalaczniki, 19),
    WOX_BIG_STRING(NumerObcy, 20), WOX_BIG_STRING(Stanowisko, 21), WOX_BIG_STRING(GUID_pojazdu, 22),
    WOX_BIG_STRING(GUID_wypozyczenia, 23), WOX_BIG_STRING(NumerSzkody, 24), WOX_BIG_STRING(Faktura1poz, 25),
    WOX_BIG_STRING(Lokalizacja, 26), WOX_BIG_STRING(OpisUszkodzen, 27), WOX_BIG_STRING(_Status, 28),
    WOX_GENERIC_STRING(Rodzaj, 1), WOX_GENERIC_STRING(GTU, 2), WOX_GENERIC_STRING(GUID_Faktury, 3),
    WOX_GENERIC_STRING(GUID_ProFormy, 4), WOX_GENERIC_STRING(GUID_Paragonu, 5),
    WOX_GENERIC_STRING(GUID_Zamowienia, 6), WOX_BIG_DATE(DataZlecenia, 1), WOX_BIG_DATE(TerminWykonania, 2),
    WOX_BIG_DATE(DataWykonania, 3), WOX_BIG_DATE(_DataFaktury, 4), WOX_BIG_DATE(_TerminZaplaty, 5),
    WOX_BIG_DATE(_DataZaplaty, 6), WOX_BIG_DATE(DataGodzinaZgloszenia, 7), WOX_BIG_DATE(DataGodzinaReakcji, 8),
    WOX_BIG_DATE(CzasTrwania, 9), WOX_BIG_CURRENCY(SzacunkowaCena, 1), WOX_BIG_CURRENCY(MaksymalnaCena, 2),
    WOX_BIG_CURRENCY(_RabatProcent, 4), WOX_BIG_INTEGER(StanLicznika, 3), WOX_BIG_INTEGER(_TerminPlatnosci, 4),
    WOX_BIG_INTEGER(RokProdukcji, 5), WOX_BIG_INTEGER(PoziomPaliwaProc, 6), WOX_BIG_BOOL(Zakonczone, 1),
    WOX_BIG_BOOL(_Przelewem, 2), WOX_BIG_BOOL(Gwarancyjna, 3), WOX_BIG_BOOL(_Zaplacone, 4),
    WOX_BIG_BOOL(CzekaNaCzesci, 5), WOX_BIG_BOOL(WystawionoFakture, 6),
    WOX_BIG_BOOL(MoznaWykonacNieZgloszone, 7), WOX_BIG_BOOL(Przeglad, 8), WOX_BIG_BOOL(CenyBrutto, 9),
    WOX_BIG_BOOL(ZgodaNaJazdeProbna, 11), WOX_BIG_BOOL(BezgotowkowoUbezpieczenie, 13), WOX_BIG_BOOL(Brudny, 14),
    WOX_BIG_BOOL(Uszkodzony, 15), WOX_BIG_BOOL(NaLawecie, 16), WOX_BIG_BOOL(AC, 17), WOX_BIG_BOOL(OC, 18),
    WOX_BIG_BOOL(Fakturuj1poz, 19), WOX_BIG_BOOL(InneDaneDoFaktury, 20), WOX_BIG_BOOL(JestAutko, 22),
    WOX_BIG_BOOL(MaBycKSEF, 23), WOX_BIG_BOOL(NaFakturzeNumerRej, 24), WOX_BIG_BOOL(NaFakturzeResztaDanych, 25)
)

WOX_DEFINE_CLASS(TWarsztat,
    WOX_PROP(Status, Status, SetStatus), WOX_PROP_RO(KrotkaTresc, KrotkaTresc),
    WOX_PROP_RO(StandardowySMS, StandardowySMS), WOX_PROP_RO(IlePozycji, IlePozycji),
    WOX_PROP_RO(IleCzesci, IleCzesci), WOX_PROP_RO(IleUslug, IleUslug), WOX_PROP_RO(JestPojazd, JestPojazd),
    WOX_PROP_RO(OpisPojazdu, OpisPojazdu), WOX_PROP_RO(OpisSilnika, OpisSilnika),
    WOX_PROP_RO(OpisRejestracji, OpisRejestracji), WOX_PROP_RO(OpisPrzegladu, OpisPrzegladu),
    WOX_PROP_RO(KolorSamochodu, KolorSamochodu), WOX_PROP_RO(InfoZastepczy, InfoZastepczy),
    WOX_PROP(Wypozyczenie, GetWypozyczenie, SetWypozyczenie), WOX_PROP_RO(ZastepczySamochod, ZastepczySamochod),
    WOX_PROP_RO(ZastepczyWydano, ZastepczyWydano), WOX_PROP_RO(ZastepczyZwrocono, ZastepczyZwrocono),
    WOX_PROP_RO(StatusZastepczego, StatusZastepczego), WOX_PROP_RO(JestFaktura, JestFaktura),
    WOX_PROP_RO(JestWydrukCyfrowyFaktury, JestWydrukCyfrowyFaktury),
    WOX_PROP_RO(JestParagon, JestParagon), WOX_PROP_RO(JestFakturaParagon, JestFakturaParagon),
    WOX_DATE_RO(DataFaktury, DataFaktury), WOX_PROP_RO(NumerFaktury, NumerFaktury),
    WOX_PROP_RO(OpisFaktury, OpisFaktury), WOX_PROP_RO(OpisParagonu, OpisParagonu),
    WOX_PROP_RO(OpisProFormy, OpisProFormy), WOX_PROP_RO(OpisZamowienia, OpisZamowienia),
    WOX_PROP_RO(InfoMechanik, InfoMechanik), WOX_PROP_RO(numerKSEF, numerKSEF),
    WOX_DATE_RO(DataNumeruKSEF, DataNumeruKSEF), WOX_PROP_RO(Przyszle, Przyszle), WOX_PROP_RO(wToku, wToku),
    WOX_DATE_RO(TerminZaplaty, TerminZaplaty), WOX_PROP_RO(Przelewem, Przelewem),
    WOX_PROP(Zaplacone, Zaplacone, SetZaplacone), WOX_DATE(DataZaplaty, DataZaplaty, SetDataZaplaty),
    WOX_PROP_RO(NIPklienta, NIPklienta), WOX_PROP_RO(MaPozycjeMagazynowe, MaPozycjeMagazynowe),
    WOX_PROP_RO(MaPozycjezRabatem, MaPozycjezRabatem), WOX_PROP_RO(MaPozycjezGTU, MaPozycjezGTU),
    WOX_PROP_RO(SumaNetto, SumaNetto), WOX_PROP_RO(SumaBrutto, SumaBrutto), WOX_PROP_RO(SumaCzesci, SumaCzesci),
    WOX_PROP_RO(SumaUslug, SumaUslug), WOX_PROP_RO(SumaKosztow, SumaKosztow),
    WOX_PROP_RO(OpisZlecenia, OpisZlecenia), WOX_PROP_RO(OpisDoDokumentu, OpisDoDokumentu))

// ---- Construction ----

TWarsztat::TWarsztat(int mode, TwoxSimpleObject* owner) : T_Warsztat(mode, owner)
{
    BezZmian([&] {
        SetCenyBrutto(Ustawienia() && Ustawienia()->GetBool(235));
        SetDataZlecenia(std::floor(Date()));
        SetTerminWykonania(std::floor(Date()));
        SetDataGodzinaZgloszenia(Now());
    });
    GetCzesci();
    GetUslugi();
}

TWarsztat::~TWarsztat()
{
    // a new order left without saving must not leave its stock movements behind
    if (!ParentList() && !Owner() && MaPozycjeMagazynowe()) {
        try {
            anulujRuchy();
        } catch (...) {
            // a refused box or a store error must not escape a destructor
        }
    }
    delete czesci_;
    delete uslugi_;
    delete koszty_;
}

TWarsztat* TWarsztat::CreateDlaPojazdu(TPojazd* pojazd)
{
    auto* z = new TWarsztat();
    z->SetPojazd(pojazd);
    return z;
}

TWarsztat* TWarsztat::CreateNaStanowisko(const QString& stanowisko, TDateTime kiedy)
{
    auto* z = new TWarsztat();
    z->SetTerminWykonania(kiedy);
    z->SetStanowisko(stanowisko);
    return z;
}

TWarsztat* TWarsztat::CreateKopia(TWarsztat* zrodlo)
{
    if (!zrodlo)
        AbortMsg();
    bool dane = true, uslugi = false, czesci = false;
    const bool maUslugi = Ile(zrodlo->GetUslugi()) > 0;
    const bool maCzesci = Ile(zrodlo->GetCzesci()) > 0;
    if (!WarsztatHooks.DialogKlonowania)
        FunkcjaNiedostepna(QStringLiteral("Sklonuj zlecenie"));
    if (!WarsztatHooks.DialogKlonowania(QStringLiteral("Sklonuj zlecenie ") + zrodlo->Numer(), dane, maUslugi, uslugi,
                                        maCzesci, czesci))
        AbortMsg();
    auto z = std::make_unique<TWarsztat>();
    z->Lock();
    if (dane) {
        z->SetDaneDoFaktury(nullptr);
        z->Klient()->CopyFrom(zrodlo->Klient());
        if (zrodlo->InneDaneDoFaktury() && zrodlo->InneDane())
            z->SetDaneDoFaktury(zrodlo->InneDane());
    }
    if (czesci && maCzesci)
        for (int i = 0; i < zrodlo->GetCzesci()->Count(); ++i)
            if (TTowar* t = Linia(zrodlo->GetCzesci(), i)) {
                TTowar* k = TTowar::CreateBezMagazynu(*t, z.get());
                (k->Usluga() ? z->GetUslugi() : z->GetCzesci())->Add(k);
            }
    if (uslugi && maUslugi)
        for (int i = 0; i < zrodlo->GetUslugi()->Count(); ++i)
            if (TTowar* t = Linia(zrodlo->GetUslugi(), i)) {
                auto* k = new TUsluga(0, z.get());
                k->CopyDaneFrom(t);
                k->SetUsluga(true);
                z->GetUslugi()->Add(k);
            }
    z->SetNumer(z->KolejnyNumer());
    z->SetDataZlecenia(std::floor(Date()));
    z->SetDataGodzinaZgloszenia(Now());
    z->SetTerminWykonania(std::floor(Date()) + (zrodlo->TerminWykonania() - zrodlo->DataZlecenia()));
    if (TPojazd* p = zrodlo->GetPojazd()) {
        z->SetPojazd(p);
    } else {
        z->SetNrRej(zrodlo->NrRej());
        z->SetMarka(zrodlo->Marka());
        z->SetModel(zrodlo->Model());
        z->SetVIN(zrodlo->VIN());
        z->SetRokProdukcji(zrodlo->RokProdukcji());
    }
#define WS_KOPIUJ(pole) z->Set##pole(zrodlo->pole())
    WS_KOPIUJ(Gwarancyjna);
    WS_KOPIUJ(MoznaWykonacNieZgloszone);
    WS_KOPIUJ(Przeglad);
    WS_KOPIUJ(CenyBrutto);
    WS_KOPIUJ(ZgodaNaJazdeProbna);
    WS_KOPIUJ(BezgotowkowoUbezpieczenie);
    WS_KOPIUJ(Brudny);
    WS_KOPIUJ(Uszkodzony);
    WS_KOPIUJ(NaLawecie);
    WS_KOPIUJ(AC);
    WS_KOPIUJ(OC);
    WS_KOPIUJ(Fakturuj1poz);
    WS_KOPIUJ(Awaria);
    WS_KOPIUJ(RodzajPrzegladu);
    WS_KOPIUJ(DoWykonania);
    WS_KOPIUJ(Uwagi);
    WS_KOPIUJ(Mechanik);
    WS_KOPIUJ(InfoWewnetrzne);
    WS_KOPIUJ(Ubezpieczyciel);
    WS_KOPIUJ(KodRodzaju);
    WS_KOPIUJ(NumerObcy);
    WS_KOPIUJ(Stanowisko);
    WS_KOPIUJ(Faktura1poz);
    WS_KOPIUJ(Lokalizacja);
    WS_KOPIUJ(OpisUszkodzen);
    WS_KOPIUJ(Rodzaj);
    WS_KOPIUJ(GTU);
    WS_KOPIUJ(CzasTrwania);
    WS_KOPIUJ(SzacunkowaCena);
    WS_KOPIUJ(MaksymalnaCena);
    WS_KOPIUJ(_RabatProcent);
#undef WS_KOPIUJ
    z->Unlock();
    return z.release();
}

TCechyDokumentu TWarsztat::CechyDlaPozycji() const
{
    TCechyDokumentu c;
    c.WgCenBrutto = CenyBrutto();
    return c;
}

// ---- Lines and totals ----

TWoxList* TWarsztat::GetCzesci()
{
    if (!czesci_)
        czesci_ = new TwoxInnerList(this);
    return czesci_;
}

TWoxList* TWarsztat::GetUslugi()
{
    if (!uslugi_)
        uslugi_ = new TwoxInnerList(this);
    return uslugi_;
}

void TWarsztat::DodajLinie(TTowar* linia)
{
    (linia->Usluga() ? GetUslugi() : GetCzesci())->Add(linia);
}

bool TWarsztat::WstawProcedure(TProcedura& procedura)
{
    QVector<TPoleEdycji> pola = {
        {QStringLiteral("Nazwa procedury"), procedura.Nazwa()},
        {QStringLiteral("Wstaw jednopozycyjnie jako usługę"), !procedura.Rozwijaj()},
        {QStringLiteral("#Wielokrotność"), 1},
    };
    if (!EdycjaProstaHook)
        FunkcjaNiedostepna(QStringLiteral("Wstaw procedurę"));
    if (!EdycjaProstaHook(QStringLiteral("Wstaw procedurę"), pola))
        return false;
    const int ile = pola[2].Wartosc.toInt();
    if (ile <= 0)
        MsgErrorAbort(QStringLiteral("Wielokrotność procedury musi być większa od zera."));
    // one line "jako usługę" is a service of the order, whatever the procedure's own flag
    const QList<TTowar*> linie = procedura.LinieDoWstawienia(pola[1].Wartosc.toBool(), ile, CenyBrutto(), this, true);
    for (TTowar* t : linie)
        DodajLinie(t);
    return !linie.isEmpty();
}

TWoxList* TWarsztat::UtworzKoszty()
{
    if (!koszty_)
        koszty_ = new TwoxInnerList(this);
    return koszty_;
}

PozycjeZlecenia::Listy TWarsztat::listy() const { return {{czesci_, uslugi_, koszty_}, CenyBrutto(), _RabatProcent()}; }

int TWarsztat::IlePozycji() const { return listy().Ile(); }

TTowar* TWarsztat::Pozycja(int index) const { return listy().Pozycja(index, Numer()); }

int TWarsztat::IleCzesci() const
{
    int n = 0;
    for (int i = 0; i < IlePozycji(); ++i)
        n += Pozycja(i) && !Pozycja(i)->Usluga();
    return n;
}

int TWarsztat::IleUslug() const { return IlePozycji() - IleCzesci(); }

Currency TWarsztat::sumaWartosci(int rodzaj) const
{
    Currency s;
    if (rodzaj == wsKoszty) {
        for (int i = 0; i < Ile(koszty_); ++i)
            if (TTowar* t = Linia(koszty_, i))
                s += t->Wartosc();
    } else {
        for (int i = 0; i < IlePozycji(); ++i)
            if (TTowar* t = Pozycja(i); t && t->Usluga() == (rodzaj == wsUslugi))
                s += t->Wartosc();
    }
    return LessPercent(true, _RabatProcent(), s);
}

// Every position counts in exactly one of these two, cost lines among the parts.
Currency TWarsztat::SumaCzesci() const { return sumaWartosci(wsCzesci); }
Currency TWarsztat::SumaUslug() const { return sumaWartosci(wsUslugi); }
Currency TWarsztat::SumaKosztow() const { return koszty_ ? sumaWartosci(wsKoszty) : Currency(); }

Currency TWarsztat::NettoPozycji(const TTowar& t) const { return listy().Netto(t); }
Currency TWarsztat::BruttoPozycji(const TTowar& t) const { return listy().Brutto(t); }
Currency TWarsztat::SumaNetto() const { return listy().SumaNetto(); }
Currency TWarsztat::SumaBrutto() const { return listy().SumaBrutto(); }

bool TWarsztat::JednaStawkaVAT() const
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && t->StawkaVAT() != Currency::fromInt(23))
            return false;
    return true;
}

namespace {
QString wsOpisPozycji(const TWarsztat& z, bool uslugi)
{
    QStringList s;
    for (int i = 0; i < z.IlePozycji(); ++i) {
        TTowar* t = z.Pozycja(i);
        if (!t || t->Usluga() != uslugi)
            continue;
        s << PozycjeZlecenia::OpisLinii(*t);
    }
    return s.join(QStringLiteral(", "));
}
} // namespace

QString TWarsztat::OpisUslug() const { return wsOpisPozycji(*this, true); }
QString TWarsztat::OpisCzesci() const { return wsOpisPozycji(*this, false); }

bool TWarsztat::MaPozycjeMagazynowe() const { return PozycjeZlecenia::MaMagazynowe(czesci_); }
bool TWarsztat::MaPozycjezRabatem() const { return listy().ZRabatem(); }
bool TWarsztat::MaPozycjezGTU() const { return listy().ZGTU(); }

// ---- Links ----

TPojazd* TWarsztat::GetPojazd() const { return TPojazd::ZnajdzPojazd(GUID_pojazdu()); }

void TWarsztat::SetPojazd(TPojazd* p)
{
    Lock();
    if (!p) {
        SetGUID_pojazdu(QString());
    } else {
        SetGUID_pojazdu(p->sGUID());
        if (NrRej().isEmpty())
            SetNrRej(p->NumerRej());
        if (Marka().isEmpty())
            SetMarka(p->Marka());
        if (Model().isEmpty())
            SetModel(p->Model());
        if (VIN().isEmpty())
            SetVIN(p->VIN());
        if (!RokProdukcji())
            SetRokProdukcji(p->RokProdukcji());
        if (!StanLicznika())
            SetStanLicznika(p->StanLicznika());
        if (Zalaczniki().isEmpty())
            SetZalaczniki(p->Zalaczniki());
        if (OpisUszkodzen().isEmpty())
            SetOpisUszkodzen(p->OpisUszkodzen());
        if (Klient()->Puste() && p->Dane())
            Klient()->CopyFrom(p->Dane());
    }
    Unlock();
}

// The rental record comes with the rental fleet; until then a link reads as no rental.
T_WoxBaseObject* TWarsztat::GetWypozyczenie() const
{
    if (GUID_wypozyczenia().isEmpty())
        return nullptr;
    TBazaX1* b = BazaX1WgNumeru(baza_WarsztatWypozyczalnia);
    return b ? b->ZnajdzWgGUID(GUID_wypozyczenia()) : nullptr;
}

void TWarsztat::SetWypozyczenie(T_WoxBaseObject* w)
{
    auto* o = dynamic_cast<TWoxObject*>(w);
    SetGUID_wypozyczenia(o ? o->sGUID() : QString());
}

TFaktura* TWarsztat::GetFaktura() const
{
    if (GUID_Faktury().isEmpty())
        return nullptr;
    // the cache is checked against the store on every call: a deleted invoice is never handed out
    if (!faktura_ || fakturaGuid_ != GUID_Faktury() || BazaFaktur()->ZnajdzWgGUID(GUID_Faktury()) != faktura_) {
        faktura_ = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(GUID_Faktury()));
        fakturaGuid_ = GUID_Faktury();
    }
    return faktura_;
}

TFaBazowa* TWarsztat::GetParagon() const { return wsDokument(baza_ParagonyFiskalne, GUID_Paragonu()); }
TFaBazowa* TWarsztat::GetProForma() const { return wsDokument(baza_ProFormy, GUID_ProFormy()); }
TFaBazowa* TWarsztat::GetZamowienie() const { return wsDokument(baza_Zamowienia, GUID_Zamowienia()); }

void TWarsztat::UstawFakture(TFaBazowa* f)
{
    Lock();
    if (!f) {
        SetGUID_Faktury(QString());
    } else {
        SetGUID_Faktury(f->sGUID());
        Set_DataFaktury(f->DataWystawienia());
        Set_NumerFaktury(f->Numer());
        Set_TerminZaplaty(f->TerminPlatnosci());
    }
    faktura_ = nullptr;
    Unlock();
}

void TWarsztat::UstawParagon(TFaBazowa* d) { SetGUID_Paragonu(d ? d->sGUID() : QString()); }
void TWarsztat::UstawProForme(TFaBazowa* d) { SetGUID_ProFormy(d ? d->sGUID() : QString()); }
void TWarsztat::UstawZamowienie(TFaBazowa* d) { SetGUID_Zamowienia(d ? d->sGUID() : QString()); }

TDane* TWarsztat::Klient() const { return dynamic_cast<TDane*>(const_cast<TWarsztat*>(this)->GetOdbiorca()); }

TDane* TWarsztat::GetDaneDoFaktury() const
{
    return InneDaneDoFaktury() && inneDane_ ? inneDane_.get() : Klient();
}

void TWarsztat::SetDaneDoFaktury(const TDane* dane)
{
    Lock();
    if (!dane) {
        inneDane_.reset();
        SetInneDaneDoFaktury(false);
    } else {
        if (!inneDane_)
            inneDane_ = std::make_unique<TDane>(0, this);
        inneDane_->CopyFrom(dane);
        SetInneDaneDoFaktury(true);
    }
    Unlock();
}

void TWarsztat::SetObrazek(const QByteArray& png)
{
    obrazek_ = png;
    SetJestAutko(!png.isEmpty());
}

// ---- Computed values ----

QString TWarsztat::GetStatus() const
{
    QStringList s;
    if (Przyszle())
        s << QStringLiteral("przyszłe");
    if (wToku())
        s << QStringLiteral("w toku");
    if (JestFaktura())
        s << QStringLiteral("faktura");
    else if (Zakonczone())
        s << QStringLiteral("zakończone");
    if (JestParagon())
        s << QStringLiteral("paragon");
    if (Zaplacone())
        s << QStringLiteral("zapłacone");
    return s.join(QStringLiteral(" · "));
}

QString TWarsztat::KrotkaTresc() const
{
    auto jedna = [](QString t) { return t.replace(wsCrlf, QStringLiteral(", ")).replace(QLatin1Char('\n'), QStringLiteral(", ")); };
    const QString s = JoinValues(QStringLiteral(" · "), {jedna(Awaria()), jedna(DoWykonania())});
    return ShortenText(200, s, false);
}

QString TWarsztat::StandardowySMS() const
{
    return JoinScalarValues({QStringLiteral("Zapraszamy po odbiór pojazdu"), NrRej(), wsCrlf, QStringLiteral("Zlecenie"),
                             Numer(), Zakonczone() ? QStringLiteral("zakończone") : QString(), wsCrlf,
                             SumaBrutto().isZero() ? QString() : ZlotyText(true, SumaBrutto())});
}

QString TWarsztat::OpisPojazdu() const { TPojazd* p = GetPojazd(); return p ? p->OpisPojazdu() : QString(); }
QString TWarsztat::OpisSilnika() const { TPojazd* p = GetPojazd(); return p ? p->OpisSilnika() : QString(); }
QString TWarsztat::OpisRejestracji() const { TPojazd* p = GetPojazd(); return p ? p->OpisRejestracji() : QString(); }
QString TWarsztat::OpisPrzegladu() const { TPojazd* p = GetPojazd(); return p ? p->OpisPrzegladu() : QString(); }
QString TWarsztat::KolorSamochodu() const { TPojazd* p = GetPojazd(); return p ? p->OpisKoloru() : QString(); }

QString TWarsztat::InfoZastepczy() const
{
    T_WoxBaseObject* w = GetWypozyczenie();
    if (!w)
        return GUID_wypozyczenia().isEmpty() ? QString() : QStringLiteral("nie znaleziono");
    if (WartoscRekordu(*w, QStringLiteral("Zwrocono")).toBool())
        return QString();
    const QString auto_ = WartoscRekordu(*w, QStringLiteral("OpisSamochodu")).toString();
    return auto_.isEmpty() ? WartoscRekordu(*w, QStringLiteral("Numer")).toString() : auto_;
}

QString TWarsztat::ZastepczySamochod() const
{
    T_WoxBaseObject* w = GetWypozyczenie();
    return w ? WartoscRekordu(*w, QStringLiteral("OpisSamochodu")).toString() : QString();
}

namespace {

// The rental's moment of issue or return, only once the car was issued or returned.
QString wsChwilaZastepczego(T_WoxBaseObject* w, const char* znacznik, const char* chwila)
{
    if (!w || !WartoscRekordu(*w, QString::fromLatin1(znacznik)).toBool())
        return QString();
    return DateTimeText(8, WartoscRekordu(*w, QString::fromLatin1(chwila)).toDouble());
}

} // namespace

QString TWarsztat::ZastepczyWydano() const { return wsChwilaZastepczego(GetWypozyczenie(), "Wydano", "Wydanie"); }
QString TWarsztat::ZastepczyZwrocono() const { return wsChwilaZastepczego(GetWypozyczenie(), "Zwrocono", "Zwrot"); }

bool TWarsztat::JestWydrukCyfrowyFaktury() const
{
    TFaktura* f = GetFaktura();
    return f && QFileInfo::exists(f->GetPdfFileName());
}

QString TWarsztat::StatusZastepczego() const
{
    T_WoxBaseObject* w = GetWypozyczenie();
    if (!w)
        return InfoZastepczy();
    return JoinScalarValues({WartoscRekordu(*w, QStringLiteral("Status")).toString(),
                             WartoscRekordu(*w, QStringLiteral("OpisSamochodu")).toString()});
}

TDateTime TWarsztat::DataFaktury() const { TFaktura* f = GetFaktura(); return f ? f->DataWystawienia() : _DataFaktury(); }
QString TWarsztat::NumerFaktury() const { TFaktura* f = GetFaktura(); return f ? f->Numer() : _NumerFaktury(); }
QString TWarsztat::OpisFaktury() const { return wsOpisDokumentu(GetFaktura(), GUID_Faktury()); }
QString TWarsztat::OpisParagonu() const { return wsOpisDokumentu(GetParagon(), GUID_Paragonu()); }
QString TWarsztat::OpisProFormy() const { return wsOpisDokumentu(GetProForma(), GUID_ProFormy()); }
QString TWarsztat::OpisZamowienia() const { return wsOpisDokumentu(GetZamowienie(), GUID_Zamowienia()); }

QString TWarsztat::InfoMechanik() const
{
    QStringList s;
    bool pusty = false;
    for (int i = 0; i < Ile(uslugi_); ++i)
        if (TTowar* t = Linia(uslugi_, i); t && t->Usluga()) {
            if (t->Mechanik().isEmpty()) {
                if (!pusty)
                    s << QString();
                pusty = true;
            } else if (!s.contains(t->Mechanik())) {
                s << t->Mechanik();
            }
        }
    return s.join(QStringLiteral(", "));
}

QString TWarsztat::numerKSEF() const { TFaktura* f = GetFaktura(); return f ? f->NumerFakturyKSEF() : QString(); }
TDateTime TWarsztat::DataNumeruKSEF() const { TFaktura* f = GetFaktura(); return f ? f->DataNumeruKSEF() : 0; }
bool TWarsztat::Przyszle() const { return !Zakonczone() && Now() < TerminWykonania(); }
bool TWarsztat::wToku() const { return !Zakonczone() && Now() > TerminWykonania(); }
TDateTime TWarsztat::TerminZaplaty() const { TFaktura* f = GetFaktura(); return f ? f->TerminPlatnosci() : _TerminZaplaty(); }
bool TWarsztat::Przelewem() const { TFaktura* f = GetFaktura(); return f ? f->Przelew() : _Przelewem(); }

bool TWarsztat::Zaplacone() const
{
    if (TFaktura* f = GetFaktura())
        return f->Zaplacono();
    if (TFaBazowa* p = GetParagon())
        return p->Zaplacono();
    return _Zaplacone();
}

TDateTime TWarsztat::DataZaplaty() const { TFaktura* f = GetFaktura(); return f ? f->DataZaplaty() : _DataZaplaty(); }
QString TWarsztat::NIPklienta() const { return Klient() ? Klient()->NIP() : QString(); }
QString TWarsztat::OpisPojazduWiersz() const { return JoinScalarValues({NrRej(), Marka(), Model(), VIN()}); }

QString TWarsztat::OpisZlecenia() const
{
    QString s = JoinValues(QStringLiteral(" · "), {Awaria(), RodzajPrzegladu(), DoWykonania()});
    s.replace(QStringLiteral(",  · "), QStringLiteral(" · "));
    s.replace(wsCrlf, QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s.trimmed();
}

QString TWarsztat::OpisDoDokumentu() const
{
    QString s = QStringLiteral("Zlecenie ") + Numer() + QStringLiteral(" z dnia ") + DateTimeText(0, DataZlecenia());
    if (!Marka().isEmpty() || !Model().isEmpty())
        s += QStringLiteral(", ") + JoinScalarValues({Marka(), Model()});
    if (!NrRej().isEmpty())
        s += QStringLiteral(", numer rej. ") + NrRej();
    if (!VIN().isEmpty())
        s += QStringLiteral(", VIN ") + VIN();
    return s;
}

// ---- Finishing and issuing ----

void TWarsztat::Zakoncz()
{
    const bool brakKlienta = !Klient() || Klient()->Puste();
    const bool zero = SumaBrutto().isZero();
    if (IlePozycji() == 0 || Ile(uslugi_) == 0 || zero || brakKlienta) {
        WoxValues pytanie {QStringLiteral("Czy na pewno chcesz kończyć to zlecenie?"), wsCrlf, Numer()};
        if (brakKlienta)
            pytanie << wsCrlf << QStringLiteral("Brakuje danych klienta. ");
        if (zero)
            pytanie << wsCrlf << QStringLiteral("Należność wynosi ZERO. ");
        if (Ile(czesci_) == 0)
            pytanie << wsCrlf << QStringLiteral("Nie wprowadzono żadnych części. ");
        if (Ile(uslugi_) == 0)
            pytanie << wsCrlf
                    << QStringLiteral("Nie wprowadzono żadnych usług. Usługa jest obowiązkowa w przypadku zlecenia.");
        if (!MsgAskJoin(pytanie, true))
            AbortMsg();
    }
    bool zakonczone = Zakonczone(), czeka = CzekaNaCzesci();
    QString uwagi = Uwagi();
    if (!WarsztatHooks.DialogZakonczenia)
        FunkcjaNiedostepna(QStringLiteral("Zakończ zlecenie"));
    if (!WarsztatHooks.DialogZakonczenia(QStringLiteral("Zakończ zlecenie ") + Numer(), zakonczone, CzekaNaCzesci(),
                                         czeka, uwagi))
        return;
    Lock();
    SetCzekaNaCzesci(CzekaNaCzesci() && czeka);
    SetZakonczone(zakonczone);
    // a finished order without the day it was done is done today
    if (zakonczone && DataWykonania() == 0)
        SetDataWykonania(std::floor(Date()));
    SetUwagi(uwagi);
    Unlock();
}

void TWarsztat::WypelnijDokument(TFaBazowa& d, bool podglad)
{
    d.SetMaBycKSEF(MaBycKSEF());
    d.SetGUID_Zlecenia(const_cast<TWarsztat*>(this)->sGUID());
    d.SetDoDokumentu(Numer());
    // A one-line document carries the discount in its price already: it is given only once.
    d.SetGlobalnyRabatProc(Fakturuj1poz() ? Currency() : _RabatProcent());
    d.SetTerminPlatnosci(TerminZaplaty());
    d.SetFormaPlatnosci(Przelewem() ? QStringLiteral("przelewem") : QStringLiteral("gotówką"));
    if (Zaplacone()) {
        d.SetRozliczona(true);
        d.SetDataZaplaty(DataZaplaty() ? DataZaplaty() : std::floor(Date()));
    }
    (void)podglad;
    d.SetTekstPrzed(QStringLiteral("Dotyczy: ") + OpisDoDokumentu());
    d.SetWgCenBrutto(CenyBrutto());
    auto* faktura = dynamic_cast<TFaktura*>(&d);
    if (Fakturuj1poz()) {
        // The order's own discounted total in its price mode, each line (cost lines too) once.
        const Currency cena = CenyBrutto() ? SumaBrutto() : SumaNetto();
        TTowarBazowy* jedna = TTowarBazowy::CreateZDanych(Faktura1poz(), Currency::fromInt(1), QStringLiteral("kpl"),
                                                         cena, Currency::fromInt(23), QString(),
                                                         JoinValues(QStringLiteral(", "), {OpisUslug(), OpisCzesci()}),
                                                         Currency(), QString(), false);
        auto* t = new TTowar();
        t->CopyDaneFrom(jedna);
        delete jedna;
        if (faktura)
            faktura->DodajPozycje(t);
        else
            delete t;
    } else if (faktura) {
        for (int i = 0; i < IlePozycji(); ++i)
            if (TTowar* t = Pozycja(i))
                faktura->DodajPozycje(TTowar::CreateBezMagazynu(*t, faktura));
    }
    if (NaFakturzeNumerRej() && !NrRej().isEmpty()) {
        QStringList l {QStringLiteral("Numer rejestracyjny=") + NrRej()};
        if (NaFakturzeResztaDanych()) {
            if (!Marka().isEmpty())
                l << QStringLiteral("Marka=") + Marka();
            if (!Model().isEmpty())
                l << QStringLiteral("Model=") + Model();
            if (!VIN().isEmpty())
                l << QStringLiteral("VIN=") + VIN();
            if (StanLicznika())
                l << QStringLiteral("Stan licznika=") + QString::number(StanLicznika()) + QStringLiteral(" km");
            if (RokProdukcji())
                l << QStringLiteral("Rok produkcji=") + QString::number(RokProdukcji());
            if (TPojazd* p = GetPojazd(); p && !p->OpisSilnika().isEmpty())
                l << QStringLiteral("Silnik=") + p->OpisSilnika();
        }
        d.SetDodatkowyOpis(l.join(wsCrlf));
    }
}

void TWarsztat::sprawdzDokumentySprzedazy(const QString& wystawiono) const
{
    if (WystawionoFakture() || !GUID_Faktury().isEmpty() || !GUID_Paragonu().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Do zlecenia"), Numer(), wystawiono,
                           WystawionoFakture() ? QStringLiteral("Jest aktywne pole WystawionoFakture.") : QString(),
                           wsCrlf, GUID_Faktury().isEmpty() ? QString() : OpisFaktury(),
                           GUID_Paragonu().isEmpty() ? QString() : OpisParagonu()});
}

void TWarsztat::sprawdzJednaStawke(const QString& poczatek) const
{
    if (Fakturuj1poz() && !JednaStawkaVAT())
        MsgErrorAbortJoin({poczatek, Numer(), QStringLiteral("jednopozycyjnie."), wsCrlf,
                           QStringLiteral("Wszystkie pozycje muszą być w jednej stawce VAT.")});
}

bool TWarsztat::pustaListaRozliczenia() const { return Ile(czesci_) == 0 && Ile(uslugi_) == 0; }

namespace {
void wsBrakRozliczenia(const QString& numer)
{
    MsgErrorAbortJoin({QStringLiteral("Uzupełnij rozliczenie zlecenia!"), wsCrlf, QStringLiteral("Zlecenie"), numer,
                       QStringLiteral("nie ma żadnych części, usług ani kosztów.")});
}

// A document the editor refused is gone; a kept one gets the payment of a paid order.
void wsZaplata(bool zaplacone, TFaBazowa& d)
{
    if (!zaplacone)
        return;
    TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, &d);
    w->SetKwota(dynamic_cast<TFaktura&>(d).Brutto());
    w->SetData(d.DataZaplaty() ? d.DataZaplaty() : std::floor(Date()));
    BazaRozliczen()->AddItem(w);
}
} // namespace

TFaktura* TWarsztat::WystawFakture(bool podglad)
{
    if (!podglad)
        sprawdzDokumentySprzedazy(QStringLiteral("wystawiono już dokument sprzedaży!"));
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && t->jm().trimmed().isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Nie można fakturować tego zlecenia!"), wsCrlf, QStringLiteral("Pozycja"),
                               QString::number(i + 1), QString(QStringLiteral("(") + t->Nazwa() + QStringLiteral(")")),
                               QStringLiteral("nie zawiera podanej jednostki miary. To jest obowiązkowe na fakturze."),
                               wsCrlf, QStringLiteral("Uzupełnij dane.")});
    if (!podglad) {
        if (!Zakonczone()) {
            Zakoncz();
            if (!Zakonczone())
                AbortMsg();
        }
        if (pustaListaRozliczenia())
            wsBrakRozliczenia(Numer());
        sprawdzJednaStawke(QStringLiteral("Nie można zafakturować zlecenia"));
    }
    auto f = std::make_unique<TFaktura>();
    f->Lock();
    f->Nabywca()->CopyFrom(GetDaneDoFaktury());
    WypelnijDokument(*f, podglad);
    f->SetFormaPlatnosci(Przelewem() ? QStringLiteral("przelewem") : QStringLiteral("gotówką"));
    f->SetTerminPlatnosci(TerminZaplaty());
    f->Unlock();
    if (podglad)
        return f.release();
    TFaktura* faktura = f.release();
    const bool zaplacone = Zaplacone();
    // Edited first; then the invoice, the order's mark and its payment are one unit, stored
    // together or not at all (the store says why).
    if (!faktura->Edytuj()) {
        delete faktura;
        return nullptr;
    }
    {
        TTransakcjaBaz zapis;
        if (!DodajDoListy(BazaFaktur(), faktura, true))
            return nullptr;
        Lock();
        SetWystawionoFakture(true);
        UstawFakture(faktura);
        Unlock();
        wsZaplata(zaplacone, *faktura);
        if (!zapis.Zatwierdz())
            AbortMsg();
    }
    if (zaplacone && RegulyDokumentowHooks.OknoWplat)
        faktura->EdytujWplaty();
    return faktura;
}

TParFiskalny* TWarsztat::WystawParagon()
{
    if (!CenyBrutto() || Przelewem() || TerminZaplaty() != 0)
        MsgErrorAbortJoin({QStringLiteral("Paragon fiskalny może zostać wystawiony wyłącznie wtedy, gdy:"), wsCrlf,
                           QStringLiteral("- zlecenie jest w cenach brutto"), wsCrlf,
                           QStringLiteral("- zlecenie jest płatne gotówką"), wsCrlf,
                           QStringLiteral("- nie wskazano terminu zapłaty")});
    sprawdzDokumentySprzedazy(QStringLiteral("wystawiano już dokument sprzedaży!"));
    if (!Zakonczone()) {
        Zakoncz();
        if (!Zakonczone())
            AbortMsg();
    }
    if (IlePozycji() == 0)
        wsBrakRozliczenia(Numer());
    sprawdzJednaStawke(QStringLiteral("Nie można wystawić paragonu do zlecenia"));
    const QString gtu = QStringLiteral(
        "W przypadku fakturowania wielopozycyjnego może być konieczne oznakowanie faktury w rejestrze kodami GTU.");
    if (!Fakturuj1poz()
        && !MsgAskJoin({QStringLiteral("Czy chcesz wystawić paragon fiskalny?"), wsCrlf,
                        QStringLiteral("Nie włączyłeś opcji fakturowania jako jednopozycyjna usługa kompleksowa."), wsCrlf, gtu}))
        AbortMsg();
    if (!MsgAskJoin({QStringLiteral("Czy chcesz wystawić paragon fiskalny?"), wsCrlf,
                     QStringLiteral("Paragon fiskalny nie będzie zawierał danych pojazdu ani żadnych szczegółów zlecenia."),
                     wsCrlf, QStringLiteral("Z danych kontrahenta wykorzystany zostanie wyłącznie numer NIP."), wsCrlf,
                     QStringLiteral("Długość nazw pozycji zostanie ograniczona.")}))
        AbortMsg();
    TParFiskalny* p = TParFiskalny::CreateZNIP(GetDaneDoFaktury() ? GetDaneDoFaktury()->NIP() : QString());
    p->Lock();
    p->SetWgCenBrutto(true);
    p->SetVATdlaKazdejPozycji(true);
    WypelnijDokument(*p);
    p->SetFormaPlatnosci(QStringLiteral("gotówką"));
    p->Unlock();
    const bool zaplacone = Zaplacone();
    // As with the invoice: edited first, then the receipt, the order's link and the payment as one unit.
    if (!p->Edytuj()) {
        delete p;
        return nullptr;
    }
    TTransakcjaBaz zapis;
    if (!DodajDoListy(BazaParagonow(), p, true))
        return nullptr;
    UstawParagon(p);
    wsZaplata(zaplacone, *p);
    if (!zapis.Zatwierdz())
        AbortMsg();
    return p;
}

TProForma* TWarsztat::WystawProForme()
{
    const QString gtu = QStringLiteral(
        "W przypadku fakturowania wielopozycyjnego może być konieczne oznakowanie faktury w rejestrze kodami GTU.");
    if (!GUID_ProFormy().isEmpty()
        && !MsgAskJoin({QStringLiteral("Czy chcesz kontynuować?"), wsCrlf, QStringLiteral("Do zlecenia"), Numer(),
                        QStringLiteral("wystawiono już pro-formę!"), wsCrlf, OpisProFormy()}))
        AbortMsg();
    if (pustaListaRozliczenia())
        wsBrakRozliczenia(Numer());
    sprawdzJednaStawke(QStringLiteral("Nie można zafakturować zlecenia"));
    sprawdzDokumentySprzedazy(QStringLiteral("wystawiono już dokument sprzedaży!"));
    if (!Zakonczone()
        && !MsgAskJoin({QStringLiteral("Czy chcesz kontynuować?"), wsCrlf, QStringLiteral("Zlecenie"), Numer(),
                        QStringLiteral("nie zostało jeszcze zakończone!")}))
        AbortMsg();
    if (!Fakturuj1poz()
        && !MsgAskJoin({QStringLiteral("Czy chcesz wystawić pro-formę?"), wsCrlf,
                        QStringLiteral("Nie włączyłeś opcji fakturowania jako jednopozycyjna usługa kompleksowa."), wsCrlf, gtu}))
        AbortMsg();
    auto* p = new TProForma();
    p->Lock();
    p->Nabywca()->CopyFrom(GetDaneDoFaktury());
    WypelnijDokument(*p);
    p->SetFormaPlatnosci(Przelewem() ? QStringLiteral("przelewem") : QStringLiteral("gotówką"));
    p->SetTerminPlatnosci(TerminZaplaty());
    p->Unlock();
    const bool zaplacone = Zaplacone();
    if (!p->Edytuj()) {
        delete p;
        return nullptr;
    }
    TTransakcjaBaz zapis;
    if (!DodajDoListy(BazaProForm(), p, true))
        return nullptr;
    UstawProForme(p);
    wsZaplata(zaplacone, *p);
    if (!zapis.Zatwierdz())
        AbortMsg();
    return p;
}

// ---- Printing and SMS ----

bool TWarsztat::WybierzWzorzecWydruku()
{
    PozycjeZlecenia::ZapewnijWzorzec(QStringLiteral("warsztat_wzorzec_zlecenie.wox"));
    // the user may keep variants of their own beside the shipped template
    return DrukujZWzorca(QStringLiteral("warsztat_wzorzec_zlecenie*.wox"));
}

bool TWarsztat::DrukujDossier()
{
    PozycjeZlecenia::ZapewnijWzorzec(QStringLiteral("warsztat_wzorzec_dossier_zlecenia.wox"));
    return DrukujZWzorca(QStringLiteral("warsztat_wzorzec_dossier_zlecenia*.wox"));
}

bool TWarsztat::WyslijSMS()
{
    const QString komorka = Klient() ? Klient()->komorka() : QString();
    const bool ok = !komorka.isEmpty() && JestNumeremKomorkowym(komorka);
    if (!ok)
        MsgErrorAbortJoin({QStringLiteral("Nie podałeś numeru telefonu komórkowego."), wsCrlf,
                           QStringLiteral("Sprawdź dane klienta.")});
    QString tekst = StandardowySMS();
    if (!WarsztatHooks.DialogSMS)
        FunkcjaNiedostepna(QStringLiteral("Wyślij SMS"));
    if (!WarsztatHooks.DialogSMS(QStringLiteral("Wyślij SMS - ") + komorka, tekst))
        return false;
    return SendSmsToDane(Klient(), tekst);
}

void TWarsztat::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Warsztat::FillPlaceholders(s);
    auto pole = [&s](const char* nazwa, const QString& wartosc) { s.Add(QString::fromUtf8(nazwa) + QLatin1Char('=') + wartosc); };
    auto tak = [&pole](bool warunek, const char* nazwa) {
        if (warunek)
            pole(nazwa, QStringLiteral("TAK"));
    };
    // amounts without the currency word, nothing for zero; texts of several lines as one HTML line
    auto kwota = [](Currency c) { return MoneyNumberText(true, c); };
    auto data = [](TDateTime d) { return DateTimeText(0, d); };
    auto wiersz = [](QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>")); };
    auto tresc = [](TWoxList* lista) {
        QStringList linie;
        for (int i = 0; i < PozycjeZlecenia::Ile(lista); ++i)
            if (TTowar* t = PozycjeZlecenia::Linia(lista, i))
                linie << PozycjeZlecenia::OpisLinii(*t);
        return linie.join(QStringLiteral("<br>"));
    };
    if (Gwarancyjna())
        pole("GWARANCYJNA", QStringLiteral("TAK"));
    else if (!BezgotowkowoUbezpieczenie())
        pole("ODPŁATNA", QStringLiteral("TAK"));
    tak(MoznaWykonacNieZgloszone(), "MOŻNA-WYKONAĆ-NIE-ZGŁOSZONE");
    tak(ZgodaNaJazdeProbna(), "ZGODA-NA-JAZDĘ-PRÓBNĄ");
    TwoxWzorce::DodajPolaDanych(Klient(), QStringLiteral("KLIENT"), s);
    if (WspolneUslugi().WlasnaFirma)
        TwoxWzorce::DodajPolaDanych(dynamic_cast<const TDane*>(WspolneUslugi().WlasnaFirma()), QStringLiteral("WARSZTAT"), s);
    pole("NUMER", Numer());
    pole("DATA-ZLECENIA", DayMonthYearText(DataZlecenia()));
    pole("NUMER-OBCY", NumerObcy());
    tak(AC(), "AC");
    tak(OC(), "OC");
    pole("TERMIN-WYKONANIA", data(TerminWykonania()));
    pole("DATA-WYKONANIA", data(DataWykonania()));
    pole("SAMOCHÓD-MARKA", Marka());
    pole("SAMOCHÓD-MODEL", Model());
    pole("SAMOCHÓD-NUMERREJ", NrRej());
    pole("SAMOCHÓD-SILNIK", _Silnik());
    pole("SAMOCHÓD-NRVIN", VIN());
    pole("SAMOCHÓD-NRNADWOZIA", VIN());
    pole("SAMOCHÓD-STANLICZNIKA", StanLicznika() ? QString::number(StanLicznika()) : QString());
    pole("SAMOCHÓD-POZIOMPALIWA", PoziomPaliwaProc() ? QString::number(PoziomPaliwaProc()) + QLatin1Char('%') : QStringLiteral("nie podano"));
    pole("SAMOCHÓD-ROK-PRODUKCJI", RokProdukcji() ? QString::number(RokProdukcji()) : QString());
    tak(Brudny(), "SAMOCHÓD-BRUDNY");
    tak(Uszkodzony(), "SAMOCHÓD-USZKODZONY");
    tak(NaLawecie(), "SAMOCHÓD-NALAWECIE");
    pole("OPIS-USZKODZEN", OpisUszkodzen());
    if (AC())
        pole("UBEZPIECZENIE", QStringLiteral("AC"));
    if (OC())
        pole("UBEZPIECZENIE", QStringLiteral("OC"));
    tak(BezgotowkowoUbezpieczenie(), "BEZGOTÓWKOWO");
    pole("NUMER-SZKODY", NumerSzkody());
    pole("TOWARZYSTWO", Ubezpieczyciel());
    pole("AWARIA", wiersz(Awaria()));
    pole("UWAGI", wiersz(Uwagi()));
    pole("DOWYKONANIA", wiersz(DoWykonania()));
    tak(Przeglad(), "PRZEGLĄD");
    pole("RODZAJPRZEGLĄDU", RodzajPrzegladu());
    pole("KOSZT-SZACUNKOWY", kwota(SzacunkowaCena()));
    pole("KOSZT-MAKSYMALNY", kwota(MaksymalnaCena()));
    pole("MECHANIK", InfoMechanik());
    tak(PozycjeZlecenia::Ile(czesci_) > 0, "CZĘŚCI");
    pole("CZĘŚCI-SUMA", kwota(SumaCzesci()));
    pole("CZĘŚCI-TREŚĆ", tresc(czesci_));
    tak(PozycjeZlecenia::Ile(uslugi_) > 0, "CZYNNOŚCI");
    pole("CZYNNOŚCI-SUMA", kwota(SumaUslug()));
    pole("CZYNNOŚCI-TREŚĆ", tresc(uslugi_));
    pole("KOSZT", kwota(CenyBrutto() ? SumaBrutto() : SumaNetto()));
    pole("KOSZT-NETTO", kwota(SumaNetto()));
    pole("KOSZT-BRUTTO", kwota(SumaBrutto()));
    tak(Zakonczone(), "ZAKOŃCZONE");
    tak(Przelewem(), "PRZELEWEM");
    tak(Zaplacone(), "ZAPŁACONE");
    tak(CzekaNaCzesci(), "CZEKA-NA-CZĘŚCI");
    tak(WystawionoFakture(), "WYSTAWIONO-FAKTURĘ");
    tak(CenyBrutto(), "CENY-BRUTTO");
    tak(!CenyBrutto(), "CENY-NETTO");
    pole("CENY", CenyBrutto() ? QStringLiteral("brutto") : QStringLiteral("netto"));
    pole("NUMER-FAKTURY", NumerFaktury());
    pole("DATA-FAKTURY", data(DataFaktury()));
    pole("TERMIN-ZAPŁATY", data(TerminZaplaty()));
    pole("DATA-ZAPŁATY", data(DataZaplaty()));
    pole("RABAT-PROCENT", kwota(_RabatProcent()));
    if (auto* zastepczy = dynamic_cast<TwoxCustomCommonObject*>(GetWypozyczenie())) {
        pole("JEST-ZASTEPCZY", QStringLiteral("TAK"));
        pole("ZASTEPCZY", InfoZastepczy());
        zastepczy->FillPlaceholders(s);
    }
    if (TPojazd* p = GetPojazd()) {
        pole("JEST-SAMOCHÓD", QStringLiteral("TAK"));
        p->FillPlaceholders(s);
    } else {
        for (const char* n : {"POJEMNOŚĆ-CCM", "POJEMNOŚĆ-LITRY", "POJEMNOŚĆ", "MOC-SILNIKA-KW", "MOC-SILNIKA-KM", "MOC-SILNIKA",
                              "CIĘŻAROWY", "MOTOCYKL", "ARCHIWALNY", "DIESEL", "BENZYNA", "PALIWO"})
            pole(n, QString());
    }
    pole("NUMER-OBCY", NumerObcy());
    pole("STANOWISKO", Stanowisko());
    pole("LOKALIZACJA", Lokalizacja());
    tak(NaLawecie(), "LAWETA");
    pole("ZGŁOSZENIE", DateTimeText(1, DataGodzinaZgloszenia()));
    pole("REAKCJA", DateTimeText(1, DataGodzinaReakcji()));
    pole("CZAS-TRWANIA", CzasTrwania() != 0 ? DurationText(0, CzasTrwania()) : QString());
    pole("KOD-RODZAJU", KodRodzaju());
    pole("STATUS", Status());
    // the short names the program's own order templates use
    pole("TERMIN", data(TerminWykonania()));
    pole("NUMER-REJ", NrRej());
    pole("MARKA", Marka());
    pole("MODEL", Model());
    pole("VIN", VIN());
    pole("DO-WYKONANIA", DoWykonania());
    pole("STAN-LICZNIKA", StanLicznika() ? QString::number(StanLicznika()) : QString());
    pole("SUMA-CZĘŚCI", MoneyText(true, SumaCzesci()));
    pole("SUMA-USŁUG", MoneyText(true, SumaUslug()));
    pole("NETTO", MoneyText(true, SumaNetto()));
    pole("BRUTTO", MoneyText(true, SumaBrutto()));
}

QString TWarsztat::PrzetworzTekst(const QString& text)
{
    QString t = T_Warsztat::PrzetworzTekst(text);
    PozycjeZlecenia::WypelnijWiersze(t, uslugi_, czesci_);
    return t;
}

void TWarsztat::PrzeniesLicznikDoPojazdu()
{
    TPojazd* p = GetPojazd();
    if (!p || StanLicznika() <= p->StanLicznika())
        return;
    p->Lock();
    p->SetStanLicznika(StanLicznika());
    p->SetStanLicznikaData(DataZlecenia());
    p->Unlock();
}

void TWarsztat::anulujRuchy()
{
    TwoxTempList ruchy;
    if (ListaRuchow(&ruchy) == 0)
        return;
    QStringList linie;
    for (int i = 0; i < ruchy.Count(); ++i) {
        auto* r = dynamic_cast<TRuch*>(ruchy.GetItem(i));
        if (!r)
            continue;
        // one report for all of them below instead of a box per movement
        const bool cicho = r->Quiet;
        r->Quiet = true;
        try {
            r->Lock();
            r->SetUsuniety(true);
            r->SetModified(true);
            r->Unlock();
        } catch (...) {
            r->Quiet = cicho;
            throw;
        }
        r->Quiet = cicho;
        linie << JoinScalarValues({r->OpisTowaru(), NumberText(2, false, QChar(), r->Ilosc().toDouble())});
    }
    MsgInfoJoin({QStringLiteral("Zlecenie"), Numer(), QStringLiteral("zostało anulowane."), wsCrlf,
                 QStringLiteral("Usunąłem powiązane ruchy magazynowe."), QString(QStringLiteral("(") + QString::number(linie.size()) + QStringLiteral(")")),
                 wsCrlf, linie.join(wsCrlf)});
}

int TWarsztat::ListaRuchow(TwoxTempList* lista) const
{
    if (lista)
        lista->Oproznij();
    TBazaX1* b = BazaX1WgNumeru(baza_RuchyTowarow);
    if (!b)
        return 0;
    const QString guid = const_cast<TWarsztat*>(this)->sGUID();
    int n = 0;
    for (int i = 0; i < b->Count(); ++i)
        if (auto* r = dynamic_cast<TRuch*>(b->GetItem(i)); r && !r->GetUsuniety() && r->GUID_Dokumentu() == guid) {
            ++n;
            if (lista)
                lista->Add(r);
        }
    return n;
}

// ---- Search ----

int TWarsztat::WczytajZleceniaWarsztatowe(TwoxTempList* lista, const QString& zapytanie, bool wgTerminu,
                                          TDateTime dataOd, TDateTime dataDo, TPojazd* pojazd, bool tylkoWToku,
                                          bool tylkoZakonczone)
{
    if (!lista)
        return 0;
    const QStringList slowa = SplitQueryWords(zapytanie);
    lista->Oproznij();
    TBazaX1* baza = BazaZlecenWarsztatowych();
    const bool bezZakresu = dataOd == 0 && dataDo == 0;
    auto pasuje = [&](TWarsztat& z) {
        if ((tylkoWToku && z.Zakonczone()) || (tylkoZakonczone && !z.Zakonczone()))
            return false;
        if (!bezZakresu && !DateInRange(false, wgTerminu ? z.TerminWykonania() : z.DataZlecenia(), dataOd, dataDo))
            return false;
        for (const QString& slowo : slowa) {
            bool jest = z.ZawieraTekst(slowo) || (z.Klient() && MatchesDane(slowo, *z.Klient()));
            for (int i = 0; !jest && i < z.IlePozycji(); ++i)
                jest = z.Pozycja(i) && z.Pozycja(i)->ZawieraTekst(slowo);
            if (!jest)
                return false;
        }
        if (pojazd) {
            if (!z.GUID_pojazdu().isEmpty())
                return z.GUID_pojazdu().compare(pojazd->sGUID(), Qt::CaseInsensitive) == 0;
            if (pojazd->NumerRej().isEmpty() && pojazd->VIN().isEmpty())
                return false;
            if (z.NrRej().isEmpty() && z.VIN().isEmpty())
                return false;
            if (!pojazd->NumerRej().isEmpty() && pojazd->NumerRej().compare(z.NrRej(), Qt::CaseInsensitive) != 0)
                return false;
            if (!pojazd->VIN().isEmpty() && pojazd->VIN().compare(z.VIN(), Qt::CaseInsensitive) != 0)
                return false;
        }
        return true;
    };
    auto skanuj = [&](TBazaX1* b) {
        for (int i = 0; b && i < b->Count(); ++i)
            if (auto* z = dynamic_cast<TWarsztat*>(b->GetItem(i)); z && lista->IndexOf(z) < 0 && pasuje(*z))
                lista->Add(z);
    };
    for (const auto& plik : baza->PlikiDodatkowe())
        if (bezZakresu || YearInRange(plik.Tag, dataOd, dataDo))
            skanuj(plik.Baza);
    skanuj(baza);
    return lista->Count();
}

bool TWarsztat::ZawieraTekst(const QString& query)
{
    return T_Warsztat::ZawieraTekst(query) || (Klient() && MatchesDane(query, *Klient()));
}

// ---- Record slots ----

void TWarsztat::SaveToStream(TwoxStream& stream) const
{
    auto* self = const_cast<TWarsztat*>(this);
    self->BezZmian([&] {
        if (obrazek_.isEmpty())
            self->SetJestAutko(false);
        if (!inneDane_)
            self->SetInneDaneDoFaktury(false);
    });
    T_Warsztat::SaveToStream(stream);
    WriteDane(stream, Klient());
    self->GetCzesci()->SaveToStream(stream);
    self->GetUslugi()->SaveToStream(stream);
    if (koszty_) {
        koszty_->SaveToStream(stream);
    } else {
        TwoxInnerList pusta(self);
        pusta.SaveToStream(stream);
    }
    stream.WriteReserved();
    if (InneDaneDoFaktury())
        WriteDane(stream, inneDane_.get());
    if (JestAutko())
        stream.WriteRawString(obrazek_);
}

void TWarsztat::LoadFromStream(TwoxStream& stream)
{
    T_Warsztat::LoadFromStream(stream);
    stream.ReadDaneFields(*Klient());
    if (czesci_)
        czesci_->FreeAll();
    WczytajListeWewnetrzna(czesci_, stream, this, ClassName());
    if (uslugi_)
        uslugi_->FreeAll();
    WczytajListeWewnetrzna(uslugi_, stream, this, ClassName());
    if (koszty_)
        koszty_->FreeAll();
    WczytajListeWewnetrzna(koszty_, stream, this, ClassName());
    if (koszty_ && koszty_->Count() == 0) {
        delete koszty_;
        koszty_ = nullptr;
    }
    stream.ReadReserved();
    if (InneDaneDoFaktury())
        ReadDane(stream, this, inneDane_);
    else
        inneDane_.reset();
    obrazek_ = JestAutko() ? stream.ReadRawString() : QByteArray();
    faktura_ = nullptr;
}

TIndeks* TWarsztat::BuildIndeks()
{
    TIndeks* ix = T_Warsztat::BuildIndeks();
    ix->Kwota = SumaBrutto();
    ix->Data = DataZlecenia();
    ix->Termin = TerminWykonania();
    ix->Numer = Numer();
    ix->Tytul = OpisZlecenia();
    ix->Set_items1(GetCzesci());
    ix->Set_items2(GetUslugi());
    return ix;
}

void TWarsztat::CopyDaneFrom(TWoxBaseObject* source)
{
    Lock();
    T_Warsztat::CopyDaneFrom(source);
    if (auto* z = dynamic_cast<TWarsztat*>(source)) {
        SetDaneDoFaktury(z->InneDaneDoFaktury() ? z->InneDane() : nullptr);
        for (int i = 0; i < Ile(z->czesci_); ++i)
            if (TTowar* t = Linia(z->czesci_, i))
                GetCzesci()->Add(TTowar::CreateZTowaru(*t, this));
        for (int i = 0; i < Ile(z->uslugi_); ++i)
            if (TTowar* t = Linia(z->uslugi_, i))
                GetUslugi()->Add(TTowar::CreateZTowaru(*t, this));
        SetNumer(QString());
        SetDataZlecenia(0);
        SetTerminWykonania(0);
        SetWystawionoFakture(false);
    }
    Changed();
    Unlock();
}

void TWarsztat::CheckCanDelete()
{
    T_Warsztat::CheckCanDelete();
    if (pustaListaRozliczenia() && !Zakonczone() && !WystawionoFakture() && !GetPojazd() && !GetWypozyczenie())
        return;
    if (!AskOrAbortJoin({QStringLiteral("Usuwanie zleceń o niezerowej wartości, które są powiązane ze sprzętem, "
                                        "wypożyczeniem, zafakturowane lub zakończone - nie jest dozwolone.")},
                        QStringLiteral("Usuń mimo wszystko. Rozumiem, że powiązania zostaną utracone, a baza może "
                                       "wykazywać błędy.")))
        AbortMsg();
}

QString TWarsztat::GetZnacznikText() const
{
    return JoinScalarValues({Numer(), DateTimeText(0, DataZlecenia()), DateTimeText(0, TerminWykonania()),
                             QStringLiteral("<br>"), QStringLiteral("netto"), ZlotyText(false, SumaNetto()),
                             QStringLiteral(" · "), QStringLiteral("brutto"), ZlotyText(false, SumaBrutto()),
                             QStringLiteral("<br>"), Klient() ? Klient()->Nazwa() : QString(), QStringLiteral("<br>"),
                             Marka(), Model(), NrRej(), QStringLiteral("<br>"), Awaria()});
}

QString TWarsztat::GetTekstDoCzytania()
{
    QString s;
    if (Ustawienia() && Ustawienia()->GetBool(128)) {
        if (Ile(uslugi_))
            AddLine(s, QStringLiteral("Robocizna: ") + OpisUslug());
        if (Ile(czesci_))
            AddLine(s, QStringLiteral("Części: ") + OpisCzesci());
    } else {
        AddLine(s, QStringLiteral("Robocizna ") + PluralText(Ile(uslugi_), QStringLiteral("pozycja"), QStringLiteral("pozycje"), QStringLiteral("pozycji")));
        AddLine(s, QStringLiteral("Części ") + PluralText(Ile(czesci_), QStringLiteral("pozycja"), QStringLiteral("pozycje"), QStringLiteral("pozycji")));
    }
    QString kwota = MoneyTextNZ(true, SumaBrutto());
    kwota.remove(QLatin1Char(' '));
    kwota.remove(QChar(0xA0));
    return JoinScalarValues({s, QStringLiteral("Razem:"), kwota});
}

QString TWarsztat::GetNazwaObiektu()
{
    // the registration and the client are joined by "," only when both are there
    const QString klient = Klient() ? Klient()->ID() : QString();
    return JoinScalarValues({QStringLiteral("Zlecenie"), Numer(), QString(QStringLiteral("(") + wsDzien(DataZlecenia()) + QStringLiteral(")")),
                             JoinValues(QStringLiteral(", "), {NrRej(), klient})});
}

bool TWarsztat::EdytujProsto()
{
    if (!WarsztatHooks.EdytujZlecenie)
        FunkcjaNiedostepna(QStringLiteral("Zlecenie"));
    return WarsztatHooks.EdytujZlecenie(*this);
}

TNumerowanie* TWarsztat::GetNumerowanie()
{
    return NumerowanieWgRegID(QStringLiteral("Warsztat"));
}

// ---- The KSeF invoice of an order ----

bool SprawdzZlecenieDoFakturyKSEF(TWarsztat& z)
{
    if (!z.Zakonczone())
        AbortJoin({QStringLiteral("Zlecenie musi być zakończone.")});
    if (z.GetCzesci()->Count() == 0 && z.GetUslugi()->Count() == 0)
        AbortJoin({QStringLiteral("Uzupełnij rozliczenie zlecenia!"), wsCrlf,
                   QStringLiteral("Zlecenie nie ma żadnych części, usług ani kosztów.")});
    if (z.WystawionoFakture()) {
        if (TFaktura* f = z.GetFaktura())
            AbortJoin({QStringLiteral("Dla tego zlecenia już wystawiono fakturę!"), wsCrlf, f->Numer(), wsCrlf,
                       f->NumerFakturyKSEF()});
        if (!MsgAskJoin({QStringLiteral("Na pewno chcesz wystawić fakturę do tego zlecenia?"), wsCrlf,
                         QStringLiteral("To zlecenie jest oznaczone jako fakturowane, ale nie mogę odnaleźć powiązanej faktury.")},
                        true))
            return false;
    }
    return true;
}

TFaktura* FakturaKSEFZlecenia(TWarsztat& z)
{
    TFaktura* f = z.WystawFakture(true);
    f->SetMaBycKSEF(true);
    return f;
}

bool ZapiszFaktureZlecenia(TWarsztat& z, TFaktura& f)
{
    f.Lock();
    if (f.Numer().isEmpty())
        f.SetNumer(f.KolejnyNumer());
    if (std::floor(f.DataWystawienia()) == std::floor(Date()))
        f.SetTrzebaWyslacDoKSEF(true);
    f.Unlock();
    // The invoice and the order's mark are one unit.
    TTransakcjaBaz zapis;
    if (!DodajDoListy(BazaFaktur(), &f, true))
        return false;
    z.Lock();
    try {
        z.SetWystawionoFakture(true);
        z.UstawFakture(&f);
    } catch (...) {
        z.Unlock();
        throw;
    }
    z.Unlock();
    return zapis.Zatwierdz();
}

// ---- Stores and registration ----

TBazaX1* BazaZlecenWarsztatowych()
{
    return PozycjeZlecenia::BazaZRocznikami(BazaZlecenWarsztatowychNumer, QStringLiteral("Warszta "));
}

void ZarejestrujWarsztat()
{
    // the stock update compares the parts list's lines with their movements
    ZarejestrujPozycjeZRuchami(TWarsztat::StaticClass(), [](TWoxBaseObject& obiekt) {
        QList<TTowar*> l;
        if (auto* z = dynamic_cast<TWarsztat*>(&obiekt))
            for (int i = 0; i < Ile(z->GetCzesci()); ++i)
                l << Linia(z->GetCzesci(), i);
        return l;
    });
    if (!FindClassById(WarsztatClassId)) {
        ZarejestrujKlaseZWzorcami(TWarsztat::StaticClass(), WarsztatClassId,
                                  StoreSetOf({BazaZlecenWarsztatowychNumer, BazaZlecenSerwisowych2Numer}),
                                  {QStringLiteral("warsztat_wzorzec_dossier_zlecenia.wox"),
                                   QStringLiteral("warsztat_wzorzec_zlecenie.wox")});
        ZarejestrujKlase(TPojazd::StaticClass(), PojazdClassId, BazaPojazdowNumer);
    }
    BazaZlecenWarsztatowych();
    PozycjeZlecenia::Baza(BazaZlecenSerwisowych2Numer);
    BazaPojazdow();
    PowiazaniaHooks.PojazdZlecenia = [](const T_WoxBaseObject& zlecenie, QString& opis, QString& numerRej) {
        auto* z = dynamic_cast<const TWarsztat*>(&zlecenie);
        TPojazd* p = z ? z->GetPojazd() : nullptr;
        if (!z || (!p && z->NrRej().isEmpty()))
            return false;
        opis = p ? p->OpisPojazdu() : JoinScalarValues({z->Marka(), z->Model()});
        numerRej = z->NrRej().isEmpty() && p ? p->NumerRej() : z->NrRej();
        return true;
    };
}

#include "warehouse/woxDef_Magazyn.h"

#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxUtils.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "shell/woxNumerowania.h"
#include "store/Wox_dm.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxTransakcjaBaz.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QDate>

#include <memory>

std::function<TBazaX1*(const QVector<TBazaX1*>& magazyny)> WybierzMagazynDocelowyHook;
std::function<bool(TFaMagazynowa& dokument)> OknoDokumentuMagazynowegoHook;

namespace {

// The production store ("Produkcja.wox") and the remanent store ("Remanenty.wox").
constexpr int BazaProdukcjiNumer = 71;
constexpr int BazaRemanentowNumer = 76;
// Settings "/Magazyn/Drukowanie/Ceny/Na MM", "Na PZ" and "Na WZ".
constexpr int OpcjaDrukujCenyNaMM = 146;
constexpr int OpcjaDrukujCenyNaPZ = 147;
constexpr int OpcjaDrukujCenyNaWZ = 148;

TNumerowanie* seriaMagazynowa(const QString& regId)
{
    return NumerowanieWgRegID(regId);
}

void domyslneMagazynowe(TFaMagazynowa& d, bool wewnetrzny)
{
    d.SetFormaPlatnosci(QString());
    d.SetTerminPlatnosci(Date());
    d.SetPoleex_WZPZ_Wewnetrzne(wewnetrzny);
}

} // namespace

// ---- The family ----

TFaMagazynowa::TFaMagazynowa(int mode, TwoxSimpleObject* owner) : TFaktura(mode, owner) {}

bool TFaMagazynowa::GetWewnetrzny() const { return Poleex_WZPZ_Wewnetrzne(); }

bool TFaMagazynowa::EdytujProsto() { return OknoDokumentuMagazynowegoHook && OknoDokumentuMagazynowegoHook(*this); }

QString TFaMagazynowa::GetNazwaDokumentu() const { return QStringLiteral("Dokument magazynowy"); }

QString TFaMagazynowa::NazwaProduktu() const
{
    const QString g = GUID_Produktu();
    if (g.isEmpty())
        return QString();
    // Products belong to production, above the warehouse: found in their store by class name.
    if (TBazaX1* b = BazaX1WgNumeru(BazaProdukcjiNumer))
        if (T_WoxBaseObject* o = b->ZnajdzWgGUIDW(g, nullptr, true); o && JestKlasyONazwie(*o, QStringLiteral("TProdukt")))
            return WartoscRekordu(*o, QStringLiteral("Nazwa")).toString();
    return g;
}

int TFaMagazynowa::WybierzZWlasnejBazy(TwoxObjectList& wynik, TDateTime od, TDateTime do_) const
{
    TBazaX1* baza = BazaMagazynu();
    baza->WczytajJesliTrzeba();
    return WybierzZListy(ClassType(), *baza, &wynik, od, do_);
}

void TFaMagazynowa::ListaMagazynow(QStringList& lista) const
{
    lista.clear();
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* p = Pozycja(i);
        TTowar* t = p ? TowarMagazynu(*p) : nullptr;
        TBazaX1* b = t ? t->GetBazaX1() : nullptr;
        if (b && !lista.contains(b->GetNazwaWyswietlana()))
            lista << b->GetNazwaWyswietlana();
    }
}

QString TFaMagazynowa::ListaMagazynowTekst() const
{
    QStringList l;
    ListaMagazynow(l);
    return l.join(QStringLiteral(", "));
}

void TFaMagazynowa::SprawdzPoprawnosc(TSprawdzenie& wynik)
{
    TFaktura::SprawdzPoprawnosc(wynik);
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* p = Pozycja(i);
        if (!p || !p->Usluga())
            continue;
        wynik.Ok = false;
        if (!wynik.Powod.isEmpty())
            wynik.Powod += QStringLiteral("\r\n");
        wynik.Powod += JoinScalarValues({p->Nazwa(), QStringLiteral("jest usługą. Na dokumencie magazynowym nie powinno być usług.")});
    }
}

TFaMagazynowa* TFaMagazynowa::CreateZTowarow(const TwoxClass& klasa, const QVector<TTowar*>& towary)
{
    auto* d = dynamic_cast<TFaMagazynowa*>(klasa.Create(0, nullptr));
    if (!d)
        AbortMsg();
    for (TTowar* t : towary)
        if (t)
            d->Pozycje()->AddEdited(TTowar::CreateZMagazynu(Currency(), d, *t, d), true);
    return d;
}

T_WZ::T_WZ(int mode, TwoxSimpleObject* owner) : TFaMagazynowa(mode, owner)
{
    BezZmian([&] { domyslneMagazynowe(*this, false); });
}

TNumerowanie* T_WZ::GetNumerowanie() { return seriaMagazynowa(QStringLiteral("WZ")); }

QString T_WZ::GetNazwaDokumentu() const
{
    return Wewnetrzny() ? QStringLiteral("RW: Rozchód wewnętrzny") : QStringLiteral("WZ: Wydanie na zewnątrz");
}

bool T_WZ::GetDrukujCeny() const { return OpcjaFlaga(OpcjaDrukujCenyNaWZ); }

TWZ::TWZ(int mode, TwoxSimpleObject* owner) : T_WZ(mode, owner)
{
    BezZmian([&] { SetPoleex_WZPZ_Wewnetrzne(false); });
}

TRW::TRW(int mode, TwoxSimpleObject* owner) : T_WZ(mode, owner)
{
    BezZmian([&] { SetPoleex_WZPZ_Wewnetrzne(true); });
}

T_PZ::T_PZ(int mode, TwoxSimpleObject* owner) : TFaMagazynowa(mode, owner)
{
    BezZmian([&] { domyslneMagazynowe(*this, false); });
}

TNumerowanie* T_PZ::GetNumerowanie() { return seriaMagazynowa(QStringLiteral("PZ")); }

QString T_PZ::GetNazwaDokumentu() const
{
    return Wewnetrzny() ? QStringLiteral("PW: Przyjęcie z produkcji") : QStringLiteral("PZ: Przyjęcie z zewnątrz");
}

bool T_PZ::GetDrukujCeny() const { return OpcjaFlaga(OpcjaDrukujCenyNaPZ); }

TPZ::TPZ(int mode, TwoxSimpleObject* owner) : T_PZ(mode, owner)
{
    BezZmian([&] { SetPoleex_WZPZ_Wewnetrzne(false); });
}

TPW::TPW(int mode, TwoxSimpleObject* owner) : T_PZ(mode, owner)
{
    BezZmian([&] { SetPoleex_WZPZ_Wewnetrzne(true); });
}

// ---- MM ----

TNumerowanie* TMMka::GetNumerowanie() { return seriaMagazynowa(QStringLiteral("MM")); }

bool TMMka::GetDrukujCeny() const { return OpcjaFlaga(OpcjaDrukujCenyNaMM); }

void TMMka::SetMagazynDocelowy(TBazaX1* baza)
{
    docelowy_ = baza;
    SetDokadMM(baza ? baza->GetNazwaWyswietlana() : QString());
}

QString TMMka::DrugiGUIDDlaPozycji(const QString& guidTowaru) const
{
    if (!docelowy_ || guidTowaru.isEmpty())
        return {};
    docelowy_->WczytajJesliTrzeba();
    for (int i = 0; i < docelowy_->Count(); ++i)
        if (auto* t = dynamic_cast<TTowar*>(docelowy_->GetItem(i)); t && t->DrugiGUID_Magazynu() == guidTowaru)
            return t->sGUID();
    return {};
}

TMMka* TMMka::CreateDoMagazynu(TBazaX1* baza, const QVector<TTowar*>& towary)
{
    if (!baza)
        baza = WybierzMagazynDocelowyHook ? WybierzMagazynDocelowyHook(::ListaMagazynow()) : nullptr;
    if (!baza)
        AbortMsg();
    // The target comes before the lines: each line looks up its counterpart there, which is
    // where the move books the stock it takes from the source.
    std::unique_ptr<TMMka> mm(new TMMka(0, nullptr));
    mm->SetMagazynDocelowy(baza);
    for (TTowar* t : towary)
        if (t)
            mm->Pozycje()->AddEdited(TTowar::CreateZMagazynu(Currency(), mm.get(), *t, mm.get()), true);
    mm->SetFormaPlatnosci(QString());
    mm->SetTerminPlatnosci(Date());
    return mm.release();
}

void TMMka::SprawdzPoprawnosc(TSprawdzenie& wynik)
{
    TFaMagazynowa::SprawdzPoprawnosc(wynik);
    auto dopisz = [&](const QString& t) {
        wynik.Ok = false;
        if (!wynik.Powod.isEmpty())
            wynik.Powod += QStringLiteral("\r\n");
        wynik.Powod += t;
    };
    if (docelowy_) {
        for (int i = 0; i < IlePozycji(); ++i) {
            TTowar* p = Pozycja(i);
            TTowar* t = p ? TowarMagazynu(*p) : nullptr;
            if (t && t->GetBazaX1() == docelowy_)
                dopisz(JoinScalarValues({QStringLiteral("Towar"), p->Nazwa(),
                                         QStringLiteral("jest z tego samego magazynu. Wykonam tylko podział pozycji.")}));
        }
    }
    QStringList zrodla;
    ListaMagazynow(zrodla);
    if (zrodla.size() != 1)
        dopisz(QStringLiteral("Ilość docelowych magazynów jest inna niż 1. ") + zrodla.join(QStringLiteral(", ")));
}

// ---- Stocktaking document ----

TNumerowanie* TFaRemanentowa::GetNumerowanie() { return seriaMagazynowa(QStringLiteral("Remanent")); }

int TFaRemanentowa::WybierzZWlasnejBazy(TwoxObjectList& wynik, TDateTime od, TDateTime do_) const
{
    TBazaX1* baza = BazaX1WgNumeru(BazaRemanentowNumer);
    if (!baza)
        return 0;
    baza->WczytajJesliTrzeba();
    return WybierzZListy(ClassType(), *baza, &wynik, od, do_);
}

// ---- Stores ----

QVector<TBazaX1*> ListaMagazynow()
{
    QVector<TBazaX1*> l;
    TBazaX1* towary = BazaTowarow();
    l << towary;
    for (const auto& e : towary->PlikiDodatkowe())
        l << e.Baza;
    return l;
}

TBazaX1* BazaMagazynu()
{
    TBazaX1* b = BazaX1WgNumeru(BazaMagazynuNumer);
    if (b)
        return b;
    b = TBazaX1::Create(BazaMagazynuNumer, nullptr, false, NazwaPlikuBazy(BazaMagazynuNumer));
    DodajPlikBazy(b, QStringLiteral("WuZetki.wox"), 0);
    DodajPlikBazy(b, QStringLiteral("DowodyDostawy.wox"), 0);
    // Documents archived per year are found with the store: the current year and ten before.
    const int biezacy = DateTimeToQDate(Date()).year();
    for (int rok = biezacy - 10; rok <= biezacy; ++rok)
        DodajPlikBazy(b, QStringLiteral("Magazyn %1.wox").arg(rok), rok);
    return b;
}

// ---- WZ and PZ of an invoice ----

namespace {

bool wystawDokument(TFaktura& f, const TwoxClass& klasa, const QString& skrot, const QString& tekstDo)
{
    if (!f.GUID_WzPz().isEmpty())
        MsgErrorAbortJoin(WoxValues {QStringLiteral("Do tego dokumentu już wystawiano %1.").arg(skrot),
                                     QStringLiteral("\r\n"), QStringLiteral("Faktura:"), f.Numer(),
                                     QStringLiteral("\r\n"), QString(skrot + QLatin1Char(':')), f.GUID_WzPz()});
    if (!MsgAskJoin(WoxValues {QStringLiteral("Czy na pewno chcesz wydrukować %1?").arg(skrot), QStringLiteral("\r\n"),
                     QStringLiteral("W tej wersji programu magazyn jest obsługiwany automatycznie, a %1 nie jest konieczne.")
                         .arg(skrot + QLatin1Char(' ') + tekstDo),
                     QStringLiteral("%1 będzie dokumentem technicznie pustym.").arg(skrot)}))
        return false;
    auto* d = dynamic_cast<TFaMagazynowa*>(klasa.Create(0, nullptr));
    if (!d)
        AbortMsg();
    for (int i = 0; i < f.IlePozycji(); ++i) {
        TTowar* p = f.Pozycja(i);
        if (!p || p->Usluga())
            continue;
        TTowar* kopia = TTowar::CreateKopiaPozycji(*p, d);
        kopia->SetIlosc(p->Ilosc());
        d->Pozycje()->AddEdited(kopia, true);
    }
    d->SetDoDokumentu(f.Numer());
    d->SetDataOryginalnejFaktury(f.DataWystawienia());
    d->SetDataWystawienia(Date());
    d->SetOdbiorca(f.GetOdbiorca());
    d->SetNadawca(f.GetNadawca());
    d->SetGUID_Faktury_do_tegoDokumentu(f.sGUID());
    d->SetNumerZamowienia(f.NumerZamowienia());
    d->SetNumerUmowy(f.NumerUmowy());
    d->SetDataZamowienia(f.DataZamowienia());
    d->SetTekstPrzed(f.TekstPrzed());
    d->SetTekstPO(f.TekstPO());
    d->SetStopkaFaktury(f.StopkaFaktury());
    d->SetTara(f.Tara());
    // Edited first; then the document and the invoice's link to it are one unit.
    if (!d->Edytuj()) {
        delete d;
        return false;
    }
    TTransakcjaBaz zapis;
    if (!BazaMagazynu()->AddEdited(d, true))
        return false;
    f.SetGUID_WzPz(d->sGUID());
    return zapis.Zatwierdz();
}

} // namespace

bool WystawWZ(TFaktura& f)
{
    return wystawDokument(f, TWZ::StaticClass(), QStringLiteral("WZ"), QStringLiteral("do faktury"));
}

bool WystawPZ(TFaktura& f)
{
    return wystawDokument(f, TPZ::StaticClass(), QStringLiteral("PZ"), QStringLiteral("do faktury zakupowej"));
}

// ---- Production to stock ----

TPW* Wyprodukuj(TTowar& towar, TWoxBaseObject& produkt, QString& raport, const QString& tekst, bool zDokumentem,
                Currency ilosc)
{
    if (towar.GetUsluga())
        return nullptr;
    towar.SetGUID_produktu(produkt.sGUID());
    if (!zDokumentem) {
        auto* c = dynamic_cast<TwoxCustomCommonObject*>(&produkt);
        TRuch::DodajRuch(&towar, &produkt, ilosc, c ? c->GetBazaX1() : nullptr);
        raport += QStringLiteral(", ") +
                  JoinScalarValues({QStringLiteral("Wyprodukowałem na magazyn"), ilosc,
                                    QStringLiteral("produktu"), towar.Nazwa(), QStringLiteral("\t"), produkt.GetClassTitle()});
        return nullptr;
    }
    auto pw = std::make_unique<TPW>();
    if (StoreServices().WlasnaFirma)
        pw->SetOdbiorca(StoreServices().WlasnaFirma());
    pw->SetTekstPrzed(tekst);
    // The product itself, so that the PW names the product it comes from.
    pw->SetGUID_Produktu(produkt.sGUID());
    TTowar* linia = TTowar::CreateZMagazynu(ilosc, pw.get(), towar, pw.get());
    linia->SetGUID_produktu(produkt.sGUID());
    pw->Pozycje()->AddEdited(linia, true);
    pw->SetNumer(pw->GetKolejnyNumer());
    TPW* wynik = pw.get();
    if (BazaMagazynu()->AddItem(wynik) < 0)
        return nullptr;
    pw.release();
    // The stock proposals ask the user: they follow the stored document, after the unit of
    // writes the production may be part of.
    TTransakcjaBaz::PoZatwierdzeniu([wynik] { wynik->AktualizujStany(); });
    return wynik;
}

int NumerObrazkaMagazynowego(const TFaktura& d)
{
    if (d.Is<T_WZ>())
        return 277;
    if (d.Is<T_PZ>())
        return 278;
    return 0;
}

void ZarejestrujDokumentyMagazynowe()
{
    if (!FindClassById(T_WZClassId)) {
        ZarejestrujKlaseWBazach(T_WZ::StaticClass(), T_WZClassId, {});
        ZarejestrujKlaseWBazach(T_PZ::StaticClass(), T_PZClassId, {});
        ZarejestrujKlase(TMMka::StaticClass(), TMMkaClassId, BazaMagazynuNumer);
        ZarejestrujKlase(TWZ::StaticClass(), TWZClassId, BazaMagazynuNumer);
        ZarejestrujKlase(TRW::StaticClass(), TRWClassId, BazaMagazynuNumer);
        ZarejestrujKlase(TPZ::StaticClass(), TPZClassId, BazaMagazynuNumer);
        ZarejestrujKlase(TPW::StaticClass(), TPWClassId, BazaMagazynuNumer);
        ZarejestrujKlase(T_DowodDostawy::StaticClass(), T_DowodDostawyClassId, BazaMagazynuNumer);
        ZarejestrujKlaseUniewazniajacaWyniki(TFaMagazynowa::StaticClass());
    }
    BazaMagazynu();
}

WOX_DEFINE_CLASS(TFaMagazynowa, WOX_PROP_RO(Wewnetrzny, Wewnetrzny), WOX_PROP_RO(NazwaProduktu, NazwaProduktu))
WOX_DEFINE_CLASS(T_WZ)
WOX_DEFINE_CLASS(TWZ)
WOX_DEFINE_CLASS(TRW)
WOX_DEFINE_CLASS(T_DowodDostawy)
WOX_DEFINE_CLASS(T_PZ)
WOX_DEFINE_CLASS(TPZ)
WOX_DEFINE_CLASS(TPW)
WOX_DEFINE_CLASS(TFaRemanentowa)
WOX_DEFINE_CLASS(TMMka, WOX_PROP(skadMM, SkadMM, SetSkadMM), WOX_PROP(dokadMM, DokadMM, SetDokadMM))

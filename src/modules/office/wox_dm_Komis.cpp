/*
 * Carries a consignment item from its agreement to a sale or a return. The flags Sprzedany,
 * Zwrocony and ObnizonoCene decide, in that order, which stored price and which share of the
 * consignor count now, and Marza is the difference. SprzedajNaFakture makes a one-line margin
 * invoice from these values and marks the item sold in the same unit. In a stream the fields of
 * T_Komis come first and the consignor and buyer after them, and loading must follow that order.
 * The free functions find or create the store, search it and register the class.
 */
#include "modules/office/wox_dm_Komis.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaVATmarza.h"
#include "printing/woxPolaWzorca.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxOpisDanych.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxZapisRazem.h"

#include <cmath>

// Each number is a slot within its own kind, so Nazwa, Sprzedany, Wartosc and DataPrzyjecia can
// all have 0. The numbers must agree with those of the accessors in the header, or a name here
// would stand for another value than its getter reads.
WOX_DEFINE_CLASS(T_Komis,
    WOX_GENERIC_STRING(Nazwa, 0),
    WOX_GENERIC_STRING(Uwagi, 1),
    WOX_GENERIC_STRING(PKWiU, 2),
    WOX_GENERIC_STRING(NumerFaktury, 3),
    WOX_GENERIC_STRING(NumerUmowy, 4),
    WOX_GENERIC_BOOL(Sprzedany, 0),
    WOX_GENERIC_BOOL(MoznaObnizycCene, 1),
    WOX_GENERIC_BOOL(VATmarza, 2),
    WOX_GENERIC_BOOL(Zwrocony, 3),
    WOX_GENERIC_BOOL(ObnizonoCene, 4),
    WOX_GENERIC_BOOL(Marza_Uzywane, 5),
    WOX_GENERIC_BOOL(Marza_BiuraPodrozy, 6),
    WOX_GENERIC_BOOL(Marza_DzielaSztuki, 7),
    WOX_GENERIC_BOOL(Marza_Antyki, 8),
    WOX_GENERIC_BOOL(SaDAneNabywcy, 9),
    WOX_GENERIC_CURRENCY(Wartosc, 0),
    WOX_GENERIC_CURRENCY(Cena, 1),
    WOX_GENERIC_CURRENCY(DlaKomitenta, 2),
    WOX_GENERIC_CURRENCY(CenaObnizona, 3),
    WOX_GENERIC_CURRENCY(DlaKomitentaObniozone, 4),
    WOX_GENERIC_CURRENCY(StawkaVAT, 5),
    WOX_GENERIC_CURRENCY(SprzedanoZaCene, 6),
    WOX_GENERIC_CURRENCY(DlaKomitentaZeSprzedazy, 7),
    WOX_GENERIC_DATE(DataPrzyjecia, 0),
    WOX_GENERIC_DATE(TerminUmowy, 1),
    WOX_GENERIC_DATE(DataObnizeniaCeny, 2),
    WOX_GENERIC_DATE(DataSprzedazy, 3),
    WOX_GENERIC_DATE(DataZwrotu, 4),
    WOX_GENERIC_DATE(DataFaktury, 5))
WOX_DEFINE_CLASS(TKomis, WOX_PROP_RO(Nabywca, Nabywca))

TKomisHooks KomisHooks;

namespace {

QString komDzien(TDateTime d) { return d == 0 ? QString() : DayMonthYearText(d); }

QString komZlaczone(const QStringList& czesci)
{
    QStringList t;
    for (const QString& c : czesci)
        if (!c.isEmpty())
            t << c;
    return t.join(QLatin1Char(' '));
}

QString komImieNazwisko(const TDane* d) { return d ? d->Imie() + QLatin1Char(' ') + d->Nazwisko() : QString(); }

} // namespace

TKomis::TKomis(int mode, TwoxSimpleObject* owner) : T_Komis(mode, owner)
{
    BezZmian([&] {
        SetVATmarza(true);
        SetDataPrzyjecia(Date());
    });
}

TKomis::~TKomis() = default;

// The consignor has no member of its own: it is the inherited GetOdbiorca seen as a TDane, and
// null if that is missing or of another type.
TDane* TKomis::Komitent() { return dynamic_cast<TDane*>(GetOdbiorca()); }
const TDane* TKomis::Komitent() const { return const_cast<TKomis*>(this)->Komitent(); }

TDane* TKomis::NabywcaDoEdycji()
{
    // The item keeps ownership of the record it gives out. A record made here and left empty still
    // counts as no buyer, because SaveToStream and SprzedajNaFakture ask IsDaneEmpty and not
    // whether the pointer is set.
    if (!nabywca_)
        nabywca_ = std::make_unique<TDane>(1, this);
    return nabywca_.get();
}

QString TKomis::Nabywca() const { return nabywca_ ? SafeDaneText(nabywca_.get(), 1) : QString(); }

Currency TKomis::BiezacaCena() const
{
    // The order of the tests matters, as a sold item may also carry the mark of a reduction. With
    // Cena 100 and CenaObnizona 80 a reduced item gives 80; once sold for 75 it gives 75.
    if (Sprzedany())
        return SprzedanoZaCene();
    if (Zwrocony())
        return Currency();
    return ObnizonoCene() ? CenaObnizona() : Cena();
}

Currency TKomis::BiezacaKwotaKomitenta() const
{
    // Must test the same flags in the same order as BiezacaCena, or Marza would subtract the share
    // of another state.
    if (Sprzedany())
        return DlaKomitentaZeSprzedazy();
    if (Zwrocony())
        return Currency();
    return ObnizonoCene() ? DlaKomitentaObniozone() : DlaKomitenta();
}

Currency TKomis::Marza() const { return BiezacaCena() - BiezacaKwotaKomitenta(); }

void TKomis::SprawdzSprzedaz() const
{
    if (Sprzedany())
        MsgErrorAbort(QStringLiteral("Towar był już sprzedany!"));
    if (Zwrocony())
        MsgErrorAbort(QStringLiteral("Towar był zwrócony!"));
}

void TKomis::SprawdzZwrot() const
{
    if (Sprzedany())
        MsgErrorAbort(QStringLiteral("Towar był sprzedany!"));
    if (Zwrocony())
        MsgErrorAbort(QStringLiteral("Towar był już zwrócony!"));
}

void TKomis::OdnotujZwrot(TDateTime dzis)
{
    SetDataZwrotu(dzis != 0 ? dzis : Date());
    SetZwrocony(true);
}

bool TKomis::SprzedajNaFakture()
{
    // The checks stand before the invoice is made, so a refusal leaves nothing to clean up. This
    // one must also come before nabywca_ is dereferenced further down.
    if (IsDaneEmpty(nabywca_.get()))
        MsgErrorAbort(QStringLiteral("Najpierw uzupełnij dane nabywcy!"));
    if (!Marza_Uzywane() && !Marza_BiuraPodrozy() && !Marza_DzielaSztuki() && !Marza_Antyki())
        MsgErrorAbortJoin({QStringLiteral("Wybierz rodzaj procedury marży."), QStringLiteral("\r\n"),
                           QStringLiteral("To jest niezbędne dla prawidłowego wystawienia faktury.")});
    if (BiezacaCena().isZero())
        MsgErrorAbort(QStringLiteral("Nie ma ceny sprzedaży!"));
    // the margin invoice of consignment sales: gross-priced, margin procedure, its own series
    auto* f = new T_FaVATKomis();
    auto* t = new TTowar(0, f);
    t->SetNazwa(Nazwa());
    t->SetOpisTowaru(Uwagi());
    t->Setjm(QStringLiteral("szt."));
    // The current price is the sale price and the consignor's share the purchase price, so they
    // differ by Marza(): 80 and 60 leave 20. Both are read before SetSprzedany, which switches
    // them to the values of a finished sale.
    t->SetCena(BiezacaCena());
    t->SetStawkaVAT(StawkaVAT());
    t->SetIlosc(Currency::fromInt(1));
    t->Set_CenaZakupu(BiezacaKwotaKomitenta());
    f->Pozycje()->Add(t);
    f->SetDoDokumentu(NumerUmowy());
    f->Nabywca()->AssignFrom(*nabywca_);
    f->SetMarza_Uzywane_3_1(Marza_Uzywane());
    f->SetMarza_BiurPodrozy_2(Marza_BiuraPodrozy());
    f->SetMarza_DzielaSztuki_3_2(Marza_DzielaSztuki());
    f->SetMarza_KolekcjeAntyki_3_3(Marza_Antyki());
    // Edited first; then the invoice and the item's sold marks are one unit: an invoice kept
    // without the marks would let the item be sold twice (the store says why neither was kept).
    // What the invoice's editor decides for other stores (its payment) goes into the same unit.
    TZapisRazem razem(*f);
    // A cancelled invoice is not in the store yet, so it is deleted here. The transaction is
    // opened only after the editor closes and does not wait on the user.
    if (!f->Edytuj()) {
        delete f;
        return false;
    }
    TTransakcjaBaz zapis;
    if (!DodajDoListy(BazaFaktur(), f, true))
        return false;
    razem.Zapisz();
    Lock();
    // The marks are taken from the invoice and not from the item, because the editor may have
    // changed them: an agreed 80 invoiced as 75 is recorded as 75.
    SetSprzedany(true);
    SetDataSprzedazy(f->DataWystawienia());
    SetNumerFaktury(f->Numer());
    SetSprzedanoZaCene(f->Brutto());
    Unlock();
    return zapis.Zatwierdz();
}

void TKomis::SaveToStream(TwoxStream& stream) const
{
    // the flag says whether a buyer follows; it is set from the buyer's data just before
    // the stores are written
    const bool zNabywca = !IsDaneEmpty(nabywca_.get());
    // Saving is const, yet the flag must be right in the bytes that T_Komis writes next, so it is
    // set through the cast.
    const_cast<TKomis*>(this)->BezZmian([&] { const_cast<TKomis*>(this)->SetSaDAneNabywcy(zNabywca); });
    T_Komis::SaveToStream(stream);
    WriteDane(stream, Komitent());
    stream.WriteReserved();
    stream.WriteReserved();
    // These 201 bytes are passed over by Skip(201) in LoadFromStream. The two numbers must stay
    // equal, or the buyer's record would be read from the wrong place.
    const QByteArray zera(201, '\0');
    stream.WriteBuffer(zera.constData(), zera.size());
    if (zNabywca)
        WriteDane(stream, nabywca_.get());
}

void TKomis::LoadFromStream(TwoxStream& stream)
{
    T_Komis::LoadFromStream(stream);
    stream.ReadDaneFields(*Komitent());
    stream.ReadReserved();
    stream.ReadReserved();
    stream.Skip(201);
    // The flag is already known, as it came with the fields of T_Komis. Without a buyer the old
    // record is dropped, so an object loaded again does not keep the previous one.
    if (SaDAneNabywcy())
        ReadDane(stream, this, nabywca_);
    else
        nabywca_.reset();
}

TIndeks* TKomis::BuildIndeks()
{
    TIndeks* ix = T_Komis::BuildIndeks();
    ix->Kwota = Marza();
    ix->Data = DataPrzyjecia();
    ix->Numer = NumerUmowy();
    ix->Tytul = Nazwa();
    return ix;
}

QString TKomis::GetZnacznikText() const
{
    return komZlaczone({NumerUmowy(), Nazwa(), QStringLiteral("<br>"), Komitent() ? Komitent()->Wizytowka(0) : QString()});
}

void TKomis::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_Komis::FillPlaceholders(strings);
    auto dodaj = [&](const char* klucz, const QString& w) { strings.Add(QString::fromUtf8(klucz) + w); };
    // Adds an amount twice, in figures and in words, under two keys. The keys passed in bring
    // their own equals sign.
    auto kwota = [&](const char* klucz, const char* slownie, Currency c) {
        dodaj(klucz, ZlotyText(false, c));
        dodaj(slownie, KwotaSlownie(c));
    };
    TUzytkownik* u = DomyslnyUzytkownik();
    const TDane* firma = u ? u->Dane() : nullptr;
    QString opisFirmy, opisKlienta;
    OpisDanych(true, firma, false, opisFirmy);
    OpisDanych(true, Komitent(), false, opisKlienta);
    dodaj("DATA-UMOWY=", komDzien(DataPrzyjecia()));
    dodaj("USER-PELNEDANE=", opisFirmy);
    dodaj("USER-IMIENAZWISKO=", komImieNazwisko(firma));
    dodaj("KLIENT-DANEOSOBOWE=", opisKlienta);
    dodaj("NUMER=", NumerUmowy());
    dodaj("NAZWA=", Nazwa());
    kwota("CENA=", "CENA-SLOWNIE=", Cena());
    kwota("CENA-DLAKOMITENTA=", "CENA-DLAKOMITENTA-SLOWNIE=", DlaKomitenta());
    dodaj("DATA-OBNIZENIA=", komDzien(DataObnizeniaCeny()));
    kwota("CENA-OBNIZONA=", "CENA-OBNIZONA-SLOWNIE=", CenaObnizona());
    kwota("CENA-OBNIZONA-DLAKOMITENTA=", "CENA-OBNIZONA-DLAKOMITENTA-SLOWNIE=", DlaKomitentaObniozone());
    dodaj("TERMIN-DO=", komDzien(TerminUmowy()));
    dodaj("USER-IMIENAZWISKO=", komImieNazwisko(firma));
    dodaj("KLIENT-IMIENAZWISKO=", komImieNazwisko(Komitent()));
    TwoxWzorce::DodajPolaDanych(Komitent(), QStringLiteral("KLIENT"), strings);
    TwoxWzorce::DodajPolaDanych(nabywca_.get(), QStringLiteral("NABYWCA"), strings);
    TwoxWzorce::DodajPolaDanych(firma, QStringLiteral("USER"), strings);
}

bool TKomis::EdytujProsto()
{
    // Calling an empty std::function throws std::bad_function_call, so a window that was not
    // filled in is reported first.
    if (!KomisHooks.OknoUmowy)
        FunkcjaNiedostepna(QStringLiteral("Umowa komisowa"));
    return KomisHooks.OknoUmowy(*this);
}

bool TKomis::WybierzWzorzecWydruku() { return DrukujZWzorca(QStringLiteral("wzorzec_umowa_komisu.wox")); }

TNumerowanie* TKomis::GetNumerowanie()
{
    if (TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("Umowa komisowa")))
        return n;
    return T_Komis::GetNumerowanie();
}

TBazaX1* BazaKomisu()
{
    TBazaX1* b = BazaX1WgNumeru(BazaKomisuNumer);
    if (!b)
        b = TBazaX1::Create(BazaKomisuNumer, nullptr, false, NazwaPlikuBazy(BazaKomisuNumer));
    return b;
}

void WczytajKomis(TwoxTempList& lista, const QString& filtr, TDateTime od, TDateTime doDnia)
{
    lista.Oproznij();
    TBazaX1* b = BazaKomisu();
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i) {
        auto* k = dynamic_cast<TKomis*>(b->GetItem(i));
        if (!k || k->GetUsuniety())
            continue;
        if (!filtr.isEmpty() && !k->PasujeDoFiltra(filtr))
            continue;
        // With both dates 0 the period is not tested. The time of day is cut off first, so an item
        // taken in at 17:00 on the last day still falls within it: 45000.7 is compared as 45000.
        if ((od != 0 || doDnia != 0) && !DateInRange(false, std::floor(k->DataPrzyjecia()), od, doDnia))
            continue;
        lista.DodajObiekt(k, false);
    }
}

void ZarejestrujKomis()
{
    if (!FindClassById(KomisClassId))
        ZarejestrujKlaseZWzorcami(TKomis::StaticClass(), KomisClassId, StoreSetOf({BazaKomisuNumer}),
                                  {QStringLiteral("wzorzec_umowa_komisu.wox")});
    BazaKomisu();
}

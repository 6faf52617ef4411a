#include "modules/office/woxDef_Reklamacje.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxOpisDanych.h"

WOX_DEFINE_CLASS(T_Reklamacja,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(Naglowek, 1),
    WOX_GENERIC_STRING(Tresc, 2),
    WOX_GENERIC_STRING(ZadanieKlienta, 5),
    WOX_GENERIC_STRING(TerminInfo, 6),
    WOX_GENERIC_STRING(Towar, 7),
    WOX_GENERIC_STRING(Ilosc, 8),
    WOX_GENERIC_STRING(DowodZakupu, 9),
    WOX_GENERIC_STRING(Zalatwienie, 10),
    WOX_GENERIC_STRING(NumerPrzesylki, 11),
    WOX_GENERIC_STRING(GUID_Faktury, 12),
    WOX_GENERIC_STRING(GUID_Towaru, 13),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_DATE(DataZakupu, 1),
    WOX_GENERIC_DATE(Termin, 2),
    WOX_GENERIC_DATE(DataPrzyjecia, 3),
    WOX_GENERIC_DATE(DataZalatwienia, 4),
    WOX_GENERIC_DATE(DataUznania, 5),
    WOX_GENERIC_DATE(DataOdmowy, 6),
    WOX_GENERIC_DATE(DataOpiniiRzeczoznawcy, 7),
    WOX_GENERIC_DATE(DataZwrotu, 8),
    WOX_GENERIC_CURRENCY(Wartosc, 0),
    WOX_GENERIC_CURRENCY(KosztObslugi, 1),
    WOX_GENERIC_CURRENCY(KwotaZwrotuCeny, 2),
    WOX_GENERIC_CURRENCY(KwotaZwrotuKosztow, 3),
    WOX_GENERIC_CURRENCY(KosztOpinii, 4),
    WOX_GENERIC_CURRENCY(KosztZwrotuTowaru, 5),
    WOX_GENERIC_BOOL(Przyjeto, 0),
    WOX_GENERIC_BOOL(OpiniaRzeczoznawcy, 1),
    WOX_GENERIC_BOOL(Zalatwione, 3),
    WOX_GENERIC_BOOL(Odmowa, 4),
    WOX_GENERIC_BOOL(Uznanie, 5),
    WOX_GENERIC_BOOL(Konsument, 6),
    WOX_GENERIC_BOOL(RzecznikKonsumenta, 7),
    WOX_GENERIC_BOOL(Rekojmia, 8),
    WOX_GENERIC_BOOL(Gwarancja, 9),
    WOX_GENERIC_BOOL(ZwrotCeny, 10),
    WOX_GENERIC_BOOL(ZwrotKosztowKlienta, 11),
    WOX_GENERIC_BOOL(ZwrotDoKlienta, 12))
WOX_DEFINE_CLASS(TReklamacja,
    WOX_PROP_RO(Status, Status),
    WOX_PROP_RO(Typ, Typ),
    WOX_PROP_RO(Koszt, Koszt),
    WOX_PROP_RO(NazwaTowaru, NazwaTowaru),
    WOX_PROP_RO(Nazwa, Nazwa),
    WOX_PROP_RO(NumerFaktury, NumerFaktury),
    WOX_DATE_RO(DataFaktury, DataFaktury))

TReklamacjeHooks ReklamacjeHooks;

namespace {

QString rekDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

QString rekZlaczone(const QStringList& czesci)
{
    QStringList t;
    for (const QString& c : czesci)
        if (!c.isEmpty())
            t << c;
    return t.join(QLatin1Char(' '));
}

} // namespace

TReklamacja::TReklamacja(int mode, TwoxSimpleObject* owner) : T_Reklamacja(mode, owner)
{
    BezZmian([&] {
        const TDateTime dzis = Date();
        SetData(dzis);
        SetTermin(dzis + 14);
        SetPrzyjeto(true);
        SetDataPrzyjecia(dzis);
    });
}

TReklamacja* TReklamacja::CreateDlaTowaru(int mode, TwoxSimpleObject* owner, TTowar* towar)
{
    auto* r = new TReklamacja(mode, owner);
    r->SetFaktura(towar ? towar->DokumentFaktura() : nullptr);
    r->SetTowar(towar);
    return r;
}

TDane* TReklamacja::Klient() { return dynamic_cast<TDane*>(GetOdbiorca()); }
const TDane* TReklamacja::Klient() const { return const_cast<TReklamacja*>(this)->Klient(); }

void TReklamacja::SetFaktura(TFaktura* faktura)
{
    if (!faktura) {
        SetGUID_Faktury(QString());
        return;
    }
    SetGUID_Faktury(faktura->sGUID());
    if (IsDaneEmpty(Klient()) && faktura->Nabywca())
        SetOdbiorca(faktura->Nabywca());
    SetDataZakupu(faktura->DataSprzedazy() != 0 ? faktura->DataSprzedazy() : faktura->DataWystawienia());
    SetDowodZakupu(faktura->GetNazwaDokumentu() + QLatin1Char(' ') + faktura->Numer());
}

void TReklamacja::SetTowar(TTowar* towar)
{
    if (!towar) {
        SetGUID_Towaru(QString());
        return;
    }
    SetGUID_Towaru(towar->GUID_Magazynu());
    SetTowar(towar->Nazwa());
    SetIlosc(towar->IloscStr());
    SetWartosc(towar->BruttoNaFakturze());
}

TFaktura* TReklamacja::GetFaktura() const
{
    if (GUID_Faktury().isEmpty())
        return nullptr;
    auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(GUID_Faktury()));
    return f && !f->GetUsuniety() ? f : nullptr;
}

TTowar* TReklamacja::GetTowar() const
{
    if (GUID_Towaru().isEmpty())
        return nullptr;
    return dynamic_cast<TTowar*>(BazaTowarow()->ZnajdzWgGUID(GUID_Towaru()));
}

QString TReklamacja::Status() const
{
    return rekZlaczone({Zalatwione() ? QStringLiteral("załatwiona") : QStringLiteral("otwarta"),
                        Uznanie() ? QStringLiteral("uznana") : QString(), Odmowa() ? QStringLiteral("odmowa") : QString()});
}

QString TReklamacja::Typ() const
{
    const QString t = rekZlaczone({Gwarancja() ? QStringLiteral("gwarancja") : QString(),
                                   Rekojmia() ? QStringLiteral("rękojmia") : QString(),
                                   Konsument() ? QStringLiteral("konsument") : QString(),
                                   RzecznikKonsumenta() ? QStringLiteral("+ rzecznik") : QString()});
    return t.isEmpty() ? QStringLiteral("umowna") : t;
}

Currency TReklamacja::Koszt() const
{
    return KosztObslugi() + KosztOpinii() + KwotaZwrotuCeny() + KwotaZwrotuKosztow() + KosztZwrotuTowaru();
}

QString TReklamacja::NazwaTowaru() const
{
    TTowar* t = GetTowar();
    return t ? t->Nazwa() : QString();
}

QString TReklamacja::NumerFaktury() const
{
    TFaktura* f = GetFaktura();
    return f ? f->Numer() : QString();
}

TDateTime TReklamacja::DataFaktury() const
{
    TFaktura* f = GetFaktura();
    return f ? f->DataWystawienia() : 0;
}

void TReklamacja::SaveToStream(TwoxStream& stream) const
{
    T_Reklamacja::SaveToStream(stream);
    WriteDane(stream, Klient());
}

void TReklamacja::LoadFromStream(TwoxStream& stream)
{
    T_Reklamacja::LoadFromStream(stream);
    stream.ReadDaneFields(*Klient());
}

TIndeks* TReklamacja::BuildIndeks()
{
    TIndeks* ix = T_Reklamacja::BuildIndeks();
    ix->Data = Data();
    ix->Numer = Numer();
    ix->Tytul = Towar();
    ix->Kwota = Wartosc();
    return ix;
}

QString TReklamacja::GetZnacznikText() const
{
    return rekZlaczone({Nazwa(), Numer(), QStringLiteral("z dnia"), rekDzien(Data()), QStringLiteral("<br>"), Towar(),
                        QStringLiteral("<br>"), Klient() ? Klient()->Wizytowka(0) : QString()});
}

void TReklamacja::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_Reklamacja::FillPlaceholders(strings);
    auto dodaj = [&](const char* klucz, const QString& w) { strings.Add(QString::fromUtf8(klucz) + QLatin1Char('=') + w); };
    auto tak = [&](const char* klucz, bool b) {
        if (b)
            dodaj(klucz, QStringLiteral("TAK"));
    };
    const TUzytkownik* u = DomyslnyUzytkownik();
    const TDane* firma = u ? const_cast<TUzytkownik*>(u)->Dane() : nullptr;
    QString opisFirmy;
    OpisDanychFaktury(firma, opisFirmy);
    dodaj("WYSTAWCA-PEŁNEDANE", opisFirmy);
    dodaj("WYSTAWCA-IMIĘ-NAZWISKO", firma ? ImieNazwiskoDanych(*firma) : QString());
    const TDane* k = Klient();
    QString opisKlienta;
    OpisDanychHTML(k, false, opisKlienta);
    dodaj("KONTRAHENT-DANE", opisKlienta);
    dodaj("KONTRAHENT-NAZWA", SafeDaneNazwa(k));
    dodaj("KONTRAHENT-ADRES", k ? AdresWLiniach(*k, 0) : QString());
    dodaj("KONTRAHENT-NIP", k ? k->NIP() : QString());
    dodaj("KONTRAHENT-IMIĘ-NAZWISKO", k ? ImieNazwiskoDanych(*k) : QString());
    dodaj("KONTRAHENT-TELEFON", k ? k->telefon() : QString());
    dodaj("KONTRAHENT-KOMÓRKA", k ? k->komorka() : QString());
    dodaj("KONTRAHENT-EMAIL", k ? k->email() : QString());
    dodaj("NAZWA", Nazwa());
    dodaj("TRYB", Typ());
    dodaj("NUMER", Numer());
    dodaj("NAGLOWEK", Naglowek());
    dodaj("DATA", rekDzien(Data()));
    dodaj("TOWAR", Towar());
    dodaj("ILOŚĆ", Ilosc());
    dodaj("WARTOŚĆ", ZlotyText(true, Wartosc()));
    dodaj("DATA-ZAKUPU", rekDzien(DataZakupu()));
    dodaj("DOWÓD-ZAKUPU", DowodZakupu());
    tak("FAKTURA", GetFaktura() != nullptr);
    dodaj("FAKTURA-NUMER", NumerFaktury());
    dodaj("FAKTURA-DATA", rekDzien(DataFaktury()));
    dodaj("DATA-PRZYJĘCIA", rekDzien(DataPrzyjecia()));
    dodaj("TREŚĆ", Tresc());
    dodaj("TERMIN", rekDzien(Termin()));
    dodaj("TERMIN-INFO", TerminInfo());
    dodaj("ŻĄDANIE", ZadanieKlienta());
    tak("OPINIA-RZECZOZNAWCY", OpiniaRzeczoznawcy());
    dodaj("DATA-OPINII-RZECZOZNAWCY", rekDzien(DataOpiniiRzeczoznawcy()));
    tak("ZAŁATWIONE", Zalatwione());
    dodaj("DATA-ZAŁATWIENIA", rekDzien(DataZalatwienia()));
    tak("UZNANIE", Uznanie());
    dodaj("DATA-UZNANIA", rekDzien(DataUznania()));
    tak("ZWROT-CENY-ZAKUPU", ZwrotCeny());
    dodaj("KWOTA-ZWROTU-CENY", ZlotyText(false, KwotaZwrotuCeny()));
    tak("ZWROT-KOSZTÓW-KLIENTA", ZwrotKosztowKlienta());
    dodaj("KWOTA-ZWROTU-KOSZTÓW", ZlotyText(false, KwotaZwrotuKosztow()));
    tak("ODMOWA", Odmowa());
    dodaj("DATA-ODMOWY", rekDzien(DataOdmowy()));
    tak("ZWROT-DO-KLIENTA", ZwrotDoKlienta());
    dodaj("DATA-ZWROTU", rekDzien(DataZwrotu()));
    dodaj("NUMER-PRZESYŁKI", NumerPrzesylki());
}

bool TReklamacja::EdytujProsto()
{
    if (!ReklamacjeHooks.OknoReklamacji)
        FunkcjaNiedostepna(QStringLiteral("Zgłoszenie reklamacyjne"));
    return ReklamacjeHooks.OknoReklamacji(*this);
}

bool TReklamacja::WybierzWzorzecWydruku() { return DrukujZWzorca(QStringLiteral("wzorzec_reklamacja.wox")); }

TNumerowanie* TReklamacja::GetNumerowanie()
{
    if (TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("Reklamacja")))
        return n;
    return T_Reklamacja::GetNumerowanie();
}

TBazaX1* BazaReklamacji()
{
    TBazaX1* b = BazaX1WgNumeru(BazaReklamacjiNumer);
    if (!b)
        b = TBazaX1::Create(BazaReklamacjiNumer, nullptr, false, NazwaPlikuBazy(BazaReklamacjiNumer));
    return b;
}

void ZarejestrujReklamacje()
{
    if (!FindClassById(ReklamacjaClassId))
        ZarejestrujKlaseZWzorcami(TReklamacja::StaticClass(), ReklamacjaClassId, StoreSetOf({BazaReklamacjiNumer}),
                                  {QStringLiteral("wzorzec_reklamacja.wox")});
    BazaReklamacji();
}

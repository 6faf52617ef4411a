#include "modules/office/Wox_dm_Korespondencja.h"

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
#include "core/woxStream.h"
#include "core/woxTeksty.h"
#include "modules/office/wox_dm_Poczta.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxTransakcjaBaz.h"

#include <QDate>
#include <cmath>

WOX_DEFINE_CLASS(T_Korespondencja,
    WOX_BIG_STRING(Numer, 1),
    WOX_BIG_STRING(MiejsceSporzadzenia, 2),
    WOX_BIG_STRING(NalepkaR, 3),
    WOX_BIG_STRING(UrzadNadania, 4),
    WOX_BIG_STRING(DodatkoweInfo, 5),
    WOX_BIG_STRING(Dotyczy, 6),
    WOX_BIG_STRING(Grupa, 7),
    WOX_BIG_STRING(Kategoria, 8),
    WOX_BIG_STRING(OsobaOdpowiedzialna, 9),
    WOX_BIG_STRING(OdpowiedzNumer, 10),
    WOX_BIG_STRING(SposobZalatwienia, 11),
    WOX_BIG_STRING(Komentarz, 12),
    WOX_BIG_STRING(Tresc, 13),
    WOX_BIG_STRING(ToOdpowiedzNaNumer, 14),
    WOX_BIG_STRING(ZbiorowkaNumer, 15),
    WOX_BIG_STRING(Zalaczniki, 16),
    WOX_BIG_DATE(DataSporzadzenia, 1),
    WOX_BIG_DATE(DataWplywu, 2),
    WOX_BIG_DATE(DataNadania, 3),
    WOX_BIG_DATE(TerminZalatwienia, 4),
    WOX_BIG_DATE(DataZalatwienia, 5),
    WOX_BIG_DATE(ZbiorowkaZDnia, 6),
    WOX_BIG_CURRENCY(Kwota, 1),
    WOX_BIG_CURRENCY(Oplata, 2),
    WOX_BIG_INTEGER(IleKopii, 1),
    WOX_BIG_INTEGER(intNumer, 2),
    WOX_BIG_INTEGER(PozycjaNaZbiorowce, 3),
    WOX_BIG_BOOL(Zalatwiono, 1),
    WOX_BIG_BOOL(Przychodzaca, 2),
    WOX_BIG_BOOL(Wychodzaca, 3),
    WOX_BIG_BOOL(Pilne, 6),
    WOX_BIG_BOOL(Wazne, 7),
    WOX_BIG_BOOL(Niewazne, 8),
    WOX_BIG_BOOL(Terminowe, 9),
    WOX_BIG_BOOL(Urzedowe, 10),
    WOX_BIG_BOOL(DoZalatwienia, 11),
    WOX_BIG_BOOL(Pozytwnie, 12),
    WOX_BIG_BOOL(Negatywnie, 13),
    WOX_BIG_BOOL(Reklamacja, 14),
    WOX_BIG_BOOL(Zachowac, 15),
    WOX_BIG_BOOL(List, 17),
    WOX_BIG_BOOL(Faks, 18),
    WOX_BIG_BOOL(Email, 19),
    WOX_BIG_BOOL(Paczka, 20),
    WOX_BIG_BOOL(Kurier, 21),
    WOX_GENERIC_BOOL(ByloNaZbiorowce, 6))
WOX_DEFINE_CLASS(TKorespondencja,
    WOX_PROP_RO(Kierunek, Kierunek),
    WOX_PROP_RO(Typ, Typ),
    WOX_PROP(Wewnetrzna, Wewnetrzna, SetWewnetrzna))

TKorespondencjaHooks KorespondencjaHooks;

namespace {

const QString korCrLf = QStringLiteral("\r\n");

QString korDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

// A blank to fill: the value padded to 20 characters, or 20 underscores when empty.
QString korPole(const QString& v) { return v.isEmpty() ? QString(20, QLatin1Char('_')) : v.leftJustified(20, QLatin1Char(' ')); }

QString korZnacznik(bool b, const QString& podpis) { return (b ? QStringLiteral("[X]") : QStringLiteral("[  ]")) + QLatin1Char(' ') + podpis; }

const TDane* korFirma()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    return u ? u->Dane() : nullptr;
}

} // namespace

TKorespondencja::TKorespondencja(int mode, TwoxSimpleObject* owner) : T_Korespondencja(mode, owner)
{
    SetDataSporzadzenia(std::floor(Date()));
    SetModified(false);
}

TDane* TKorespondencja::Strona() { return dynamic_cast<TDane*>(GetOdbiorca()); }
const TDane* TKorespondencja::Strona() const { return const_cast<TKorespondencja*>(this)->Strona(); }

QString TKorespondencja::Kierunek() const
{
    if (Przychodzaca())
        return QStringLiteral("przychodząca");
    if (Wychodzaca())
        return QStringLiteral("wychodząca");
    return QStringLiteral("wewnętrzna");
}

QString TKorespondencja::Typ() const
{
    QStringList s;
    if (List())
        s << QStringLiteral("list");
    if (Faks())
        s << QStringLiteral("faks");
    if (Email())
        s << QStringLiteral("e-mail");
    if (Paczka())
        s << QStringLiteral("paczka");
    if (Kurier())
        s << QStringLiteral("kurier");
    return s.isEmpty() ? QStringLiteral("inna") : s.join(QLatin1Char(' '));
}

void TKorespondencja::SetWewnetrzna(bool v)
{
    if (!v)
        return;
    SetPrzychodzaca(false);
    SetWychodzaca(false);
}

void TKorespondencja::SaveToStream(TwoxStream& stream) const
{
    T_Korespondencja::SaveToStream(stream);
    WriteEmptyDane(stream);
    WriteDane(stream, Strona());
}

void TKorespondencja::LoadFromStream(TwoxStream& stream)
{
    T_Korespondencja::LoadFromStream(stream);
    SkipDane(stream);
    stream.ReadDaneFields(*Strona());
}

TIndeks* TKorespondencja::BuildIndeks()
{
    TIndeks* ix = T_Korespondencja::BuildIndeks();
    ix->Kwota = Kwota();
    ix->Data = DataSporzadzenia();
    ix->Tytul = Tresc();
    ix->Numer = Numer();
    return ix;
}

QString TKorespondencja::GetZnacznikText() const
{
    return JoinScalarValues({Typ(), Kierunek(), QStringLiteral("nr"), Numer(), QStringLiteral("<br>"), QStringLiteral("<br>"),
                             MiejsceSporzadzenia(), QStringLiteral("dnia"), korDzien(DataSporzadzenia()), QStringLiteral("<br>"),
                             QStringLiteral("wysłano:"), korDzien(DataNadania()), QStringLiteral("·"), QStringLiteral("wpłynęło:"),
                             korDzien(DataWplywu()), QStringLiteral("<br>"), SafeDaneText(Strona(), 0), QStringLiteral("<br>"),
                             QStringLiteral("dotyczy:"), Tresc()});
}

bool TKorespondencja::EdytujProsto()
{
    if (!KorespondencjaHooks.OknoKorespondencji)
        FunkcjaNiedostepna(QStringLiteral("Edycja korespondencji"));
    return KorespondencjaHooks.OknoKorespondencji(*this);
}

TNumerowanie* TKorespondencja::GetNumerowanie()
{
    if (TNumerowanie* n = NumerowanieWgRegID(Wychodzaca() ? QStringLiteral("Korespondencja wychodząca") : QStringLiteral("Korespondencja przychodząca")))
        return n;
    return T_Korespondencja::GetNumerowanie();
}

QString TKorespondencja::TekstDotyczy() const
{
    return QStringLiteral("dotyczy: <b>") + Dotyczy() + QStringLiteral("</b><br><br>") + Tresc();
}

TArkuszPrzewodni TKorespondencja::ArkuszPrzewodni() const
{
    TArkuszPrzewodni a;
    a.Tytul = QStringLiteral("Ark przew ") + Numer();
    QString nadanie = QStringLiteral("<opisfont>data nadania: <textfont> %1<br><opisfont>urząd nadania: <textfont> %2<br>"
                                     "<opisfont>numer nadania: <textfont> %3<br>")
                          .arg(korPole(korDzien(DataNadania())), korPole(UrzadNadania()), korPole(NalepkaR()));
    if (Wychodzaca() || Oplata() > Currency())
        nadanie += QStringLiteral("<opisfont>opłata: <textfont>%1<br>").arg(korPole(ZlotyTextNZ(Oplata())));
    const QString adresStrony = AdresNaKoperte(Strona());

    a.Teksty << QStringLiteral("<opisfont>komentarz:<textfont><br>%1<br>").arg(Komentarz());
    a.Teksty << QStringLiteral("<br>") + korZnacznik(Pilne(), QStringLiteral("pilna"));
    QString prawy;
    if (Pilne() && !Zalatwiono())
        prawy += QStringLiteral("<right><titlefont>pilne<textfont><br><left>");
    if (Reklamacja())
        prawy += QStringLiteral("<right><titlefont>reklamacja<textfont><br><left>");
    if (Urzedowe())
        prawy += QStringLiteral("<right><titlefont>urzędowe<textfont><br><left>");
    if (!Wychodzaca())
        prawy += nadanie;
    else
        prawy += QStringLiteral("<opisfont>odbiorca:<br><textfont>%1<br>").arg(adresStrony);
    // the book an entry went on, with its number as the text it is
    if (ByloNaZbiorowce())
        prawy += QStringLiteral("<opisfont>było na zbiorówce<br><textfont>nr %1 z %2, poz. %3<br>")
                     .arg(ZbiorowkaNumer(), korDzien(ZbiorowkaZDnia()), QString::number(PozycjaNaZbiorowce()));
    a.Teksty << prawy;
    QString lewy = QStringLiteral("<opisfont>data i miejsce sporządzenia:<br><textfont>%1, %2<br>")
                       .arg(korDzien(DataSporzadzenia()), korPole(MiejsceSporzadzenia()));
    if (Przychodzaca())
        lewy += QStringLiteral("<opisfont>nadawca:<br><textfont>%1<br>").arg(adresStrony);
    else
        lewy += QStringLiteral("<opisfont>sporządzający:<br><textfont>%1<br>").arg(korFirma() ? ImieNazwiskoDanych(*korFirma()) : QString());
    if (Wychodzaca())
        lewy += nadanie;
    if (DoZalatwienia())
        lewy += QStringLiteral("<br>do załatwienia:");
    a.Teksty << lewy;
    a.Teksty << QStringLiteral("<br><opisfont>treść korespondencji:<textfont><br>%1<br>")
                    .arg(ShortenText(250, Tresc(), true, QStringLiteral("\r\n ,.;")));
    a.Teksty << QStringLiteral("<titlefont>Arkusz przewodni<br><textfont>Rodzaj: <b>%1 %2</b><br>numer: <b>%3</b><br><br>"
                               "<opisfont>dotyczy:<textfont> <b>%4</b><br><opisfont>grupa:<textfont> <b>%5</b><textfont>      "
                               "<opisfont>kategoria:<textfont> <b>%6</b><textfont>")
                    .arg(Typ(), Kierunek(), Numer(), Dotyczy(), korPole(Grupa()), Kategoria());
    if (DoZalatwienia()) {
        a.Wiersze << QStringLiteral("termin załatwienia|osoba odpowiedzialna|data załatwienia|odpowiedź numer|sposób załatwienia");
        a.Wiersze << QStringLiteral("%1|%2|%3|%4|%5").arg(korDzien(TerminZalatwienia()), OsobaOdpowiedzialna(),
                                                          korDzien(DataZalatwienia()), OdpowiedzNumer(),
                                                          SposobZalatwienia() + QStringLiteral("<br>")
                                                              + korZnacznik(Pozytwnie(), QStringLiteral("pozytywnie"))
                                                              + QLatin1Char(' ')
                                                              + korZnacznik(Negatywnie(), QStringLiteral("negatywnie")));
    }
    return a;
}

bool TKorespondencja::DrukujArkuszPrzewodni()
{
    if (!KorespondencjaHooks.DrukujDokument)
        FunkcjaNiedostepna(QStringLiteral("Arkusz przewodni"));
    const TArkuszPrzewodni a = ArkuszPrzewodni();
    return KorespondencjaHooks.DrukujDokument(a.Wiersze, a.Tytul, a.Teksty);
}

bool TKorespondencja::DrukujList()
{
    if (!KorespondencjaHooks.DrukujList)
        FunkcjaNiedostepna(QStringLiteral("Strona adresowa"));
    const bool wychodzaca = Wychodzaca();
    const TDane* adresat = wychodzaca ? Strona() : korFirma();
    const QString nadawca = QStringLiteral("nadawca:<br>") + AdresNaKoperte(wychodzaca ? korFirma() : Strona());
    return KorespondencjaHooks.DrukujList(adresat, QStringLiteral("Korespodencja"), Numer(), nadawca, TekstDotyczy());
}

bool TKorespondencja::DodajDoZbiorowki()
{
    if (!Wychodzaca())
        MsgErrorAbort(QStringLiteral("Nie mogę dodać do bieżącej zbiorówki.") + korCrLf
                      + QStringLiteral("Funkcja dostępna tylko dla korespondencji wychodzącej!"));
    if (ByloNaZbiorowce())
        MsgErrorAbort(QStringLiteral("Już dodano do zbiorówki.") + korCrLf + ZbiorowkaNumer());
    TwoxTempList lista;
    if (TZbiorowka::ZbiorowkiDoWyboru(lista, true, 0, 0) == 0) {
        auto* nowa = new TZbiorowka();
        nowa->SetNumer(nowa->GetKolejnyNumer());
        BazaZbiorowek()->AddItem(nowa);
        TZbiorowka::ZbiorowkiDoWyboru(lista, true, 0, 0);
    }
    if (lista.Count() == 0)
        MsgErrorAbort(QStringLiteral("Nie ma otwartych zbiorówek w module Poczta!") + korCrLf
                      + QStringLiteral("Najpierw utwórz wolną zbiorówkę."));
    QList<TZbiorowka*> zbiorowki;
    for (int i = 0; i < lista.Count(); ++i)
        if (auto* z = dynamic_cast<TZbiorowka*>(lista.GetItem(i)))
            zbiorowki << z;
    TZbiorowka* z = KorespondencjaHooks.WybierzZbiorowke ? KorespondencjaHooks.WybierzZbiorowke(zbiorowki) : zbiorowki.first();
    if (!z)
        return false;
    // The collective book with the entry and the letter's mark are one unit, stored together or
    // not at all (the store says why). Making the entry already changes the book, and its editor
    // saves it again on closing: both belong to the unit (nothing is written while it is open).
    TTransakcjaBaz zapis;
    TPozycjaZbiorowki* p = TPozycjaZbiorowki::CreateZKorespondencji(this, z);
    if (!DodajDoListy(z->Pozycje(), p, false))
        return false;
    z->Lock();
    z->SetModified(true);
    z->Unlock();
    // the entry carries its own item's fee, not the whole book's
    Lock();
    SetByloNaZbiorowce(true);
    SetZbiorowkaZDnia(z->Data());
    SetPozycjaNaZbiorowce(z->NumerPozycji(p));
    SetZbiorowkaNumer(z->Numer());
    SetOplata(p->Oplata());
    Unlock();
    return zapis.Zatwierdz();
}

// ---- Store ----

TBazaX1* BazaKorespondencji()
{
    TBazaX1* b = BazaX1WgNumeru(BazaKorespondencjiNumer);
    if (b)
        return b;
    b = TBazaX1::Create(BazaKorespondencjiNumer, nullptr, false, NazwaPlikuBazy(BazaKorespondencjiNumer));
    const int rok = DateTimeToQDate(Date()).year();
    for (int r = rok - 10; r <= rok; ++r)
        DodajPlikBazyZ(b, r, {QStringLiteral("Korespodencja "), QString::number(r), QStringLiteral(".wox")});
    return b;
}

void WczytajKorespondencje(TwoxObjectList& lista, TDateTime od, TDateTime do_,
                           const std::function<bool(TKorespondencja&)>& pasuje)
{
    TBazaX1* baza = BazaKorespondencji();
    auto skanuj = [&](TBazaX1* b) {
        if (!b)
            return;
        b->WczytajJesliTrzeba();
        for (int i = 0; i < b->Count(); ++i) {
            auto* k = dynamic_cast<TKorespondencja*>(b->GetItem(i));
            if (!k || k->GetUsuniety())
                continue;
            if ((od != 0 || do_ != 0) && !DateInRange(false, k->DataSporzadzenia(), od, do_))
                continue;
            if (!pasuje || pasuje(*k))
                lista.Add(k);
        }
    };
    skanuj(baza);
    const bool bezZakresu = od == 0 && do_ == 0;
    for (const auto& plik : baza->PlikiDodatkowe())
        if (bezZakresu || YearInRange(plik.Tag, od, do_))
            skanuj(plik.Baza);
}

void ZarejestrujKorespondencje()
{
    if (!FindClassById(KorespondencjaClassId))
        ZarejestrujKlase(TKorespondencja::StaticClass(), KorespondencjaClassId, BazaKorespondencjiNumer);
    BazaKorespondencji();
}

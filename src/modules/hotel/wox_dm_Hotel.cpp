/*
 * Models a hotel with its rooms, offers, reservations and restaurant tables, and answers the
 * questions asked of them: who occupies a room on a day, what a stay costs, who eats, which rooms
 * are free. Reservations come from three places, the inner list of a room, the reservation store
 * and the archive, and the day queries of a room bring them together; status texts, colours, meals
 * and linen counts build on those queries. BiezacyHotel supplies prices and hours to the rest.
 * Windows are reached through HotelHooks, so a missing hook counts as a cancelled edit. Save and
 * load methods come in pairs that must keep the same order.
 */
#include "modules/hotel/wox_dm_Hotel.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxSlownie.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "core/woxVAT.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxOpisDanych.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxZapisRazem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

// Within one class no two properties of the same kind share a number, while different kinds may:
// NazwaHotelu and Cena1 both use 0. A new property therefore needs a number that its kind does not
// use yet in that class, and the numbers of the existing ones have to stay as they are for records
// already saved.
WOX_DEFINE_CLASS(T_Hotel,
    WOX_GENERIC_STRING(NazwaHotelu, 0), WOX_GENERIC_STRING(OpisHotelu, 1), WOX_GENERIC_STRING(Kategoryzacja, 2),
    WOX_BIG_STRING(Tekst_PotwierdzeniaRezerwacji, 11), WOX_BIG_STRING(Nazwa_UslugaPodstawowa, 12),
    WOX_BIG_STRING(NazwaRestauracji, 13), WOX_BIG_STRING(TekstNaKWicieKelnerskim, 14), WOX_BIG_STRING(PKWiU, 21),
    WOX_GENERIC_CURRENCY(Cena1, 0), WOX_GENERIC_CURRENCY(Cena2, 4), WOX_BIG_CURRENCY(Cena3, 1),
    WOX_BIG_CURRENCY(Cena4, 5), WOX_BIG_CURRENCY(StawkaVAT, 9), WOX_BIG_CURRENCY(DoplataBB, 11),
    WOX_BIG_CURRENCY(DoplataHB, 12), WOX_BIG_CURRENCY(DoplataFB, 13), WOX_BIG_CURRENCY(CenaDostawki, 14),
    WOX_GENERIC_INTEGER(DobaOd, 1), WOX_GENERIC_INTEGER(DobaDo, 2), WOX_GENERIC_INTEGER(RecznikiCo, 3),
    WOX_GENERIC_INTEGER(PoscielCo, 4), WOX_GENERIC_INTEGER(SprzatanieCo, 5), WOX_BIG_INTEGER(SniadanieOd, 1),
    WOX_BIG_INTEGER(SniadanieDo, 2), WOX_BIG_INTEGER(DrugiPosilekOd, 3), WOX_BIG_INTEGER(DrugiPosilekDo, 4),
    WOX_BIG_INTEGER(TrzeciPosilekOd, 5), WOX_BIG_INTEGER(TrzeciPosilekDo, 6),
    WOX_GENERIC_BOOL(SniadanieZawszeGratis, 1))
WOX_DEFINE_CLASS(THotel)
WOX_DEFINE_CLASS(T_Pokoj,
    WOX_GENERIC_STRING(Numer, 0), WOX_GENERIC_STRING(Nazwa, 1), WOX_GENERIC_STRING(NrTelefonu, 2),
    WOX_GENERIC_STRING(Opis, 3), WOX_GENERIC_STRING(Uwagi, 4), WOX_GENERIC_STRING(Zalaczniki, 5),
    WOX_GENERIC_BOOL(Apartament, 0), WOX_GENERIC_BOOL(LozkoMalzenskie, 1), WOX_GENERIC_BOOL(Balkon, 2),
    WOX_GENERIC_BOOL(Brudny, 3), WOX_GENERIC_BOOL(Remont, 4), WOX_GENERIC_BOOL(Rezerwa, 5),
    WOX_GENERIC_BOOL(MozliwaDostawka, 10), WOX_GENERIC_BOOL(DlaPalacych, 11), WOX_GENERIC_BOOL(DlaNiepelnosprawnych, 12),
    WOX_BIG_BOOL(Salon, 13), WOX_BIG_BOOL(Klima, 19), WOX_BIG_BOOL(Wanna, 23), WOX_BIG_BOOL(Prysznic, 24),
    WOX_BIG_BOOL(Kuchnia, 28), WOX_BIG_BOOL(PokojPremium, 30), WOX_GENERIC_CURRENCY(Cena, 0),
    WOX_GENERIC_INTEGER(IleLozek, 0), WOX_GENERIC_INTEGER(Pietro, 2), WOX_GENERIC_INTEGER(Powierzchnia, 3))
WOX_DEFINE_CLASS(TPokoj)
WOX_DEFINE_CLASS(T_OfertaHotelu,
    WOX_GENERIC_STRING(ID, 0), WOX_GENERIC_STRING(Nazwa, 1), WOX_GENERIC_STRING(Uwagi, 2),
    WOX_GENERIC_BOOL(Jedynki, 1), WOX_GENERIC_BOOL(Dwojki, 2), WOX_GENERIC_BOOL(Trojki, 3), WOX_GENERIC_BOOL(Czworki, 4),
    WOX_GENERIC_BOOL(Premium, 5), WOX_GENERIC_BOOL(Apartament, 6), WOX_GENERIC_BOOL(Przyjazd_Poniedzialek, 11),
    WOX_GENERIC_BOOL(Przyjazd_Wtorek, 12), WOX_GENERIC_BOOL(Przyjazd_Sroda, 13), WOX_GENERIC_BOOL(Przyjazd_Czwartek, 14),
    WOX_GENERIC_BOOL(Przyjazd_Piatek, 15), WOX_GENERIC_BOOL(Przyjazd_Sobota, 16),
    WOX_GENERIC_BOOL(Przyjazd_Niedziela, 17), WOX_GENERIC_CURRENCY(Cena, 0), WOX_GENERIC_DATE(PrzyjazdOd, 0),
    WOX_GENERIC_DATE(PrzyjazdDo, 1), WOX_GENERIC_INTEGER(PobytMin, 0), WOX_GENERIC_INTEGER(PobytMaks, 1),
    WOX_GENERIC_INTEGER(_Serwis, 2))
WOX_DEFINE_CLASS(TOfertaHotelu)
WOX_DEFINE_CLASS(T_Rezerwacja,
    WOX_GENERIC_STRING(Numer, 0), WOX_GENERIC_STRING(Uwagi, 1), WOX_GENERIC_STRING(FakturaNumer, 2),
    WOX_GENERIC_STRING(Skad, 3), WOX_GENERIC_STRING(NrPokoju, 7), WOX_GENERIC_STRING(GUID_grupy, 8),
    WOX_GENERIC_STRING(UwagaDoPosilkow, 9), WOX_GENERIC_STRING(GUID_pokoju, 10), WOX_GENERIC_STRING(GUID_Faktury, 11),
    WOX_GENERIC_BOOL(Potwierdzona, 0), WOX_GENERIC_BOOL(Anulowana, 1), WOX_GENERIC_BOOL(InnyPlatnik, 2),
    WOX_GENERIC_BOOL(_Dziecko, 4), WOX_GENERIC_BOOL(Dostawka, 7), WOX_GENERIC_BOOL(Zamknieta, 8),
    WOX_GENERIC_BOOL(Rozliczona, 9), WOX_GENERIC_BOOL(_SaListy, 10), WOX_GENERIC_BOOL2(Zrealizowana, 0),
    WOX_GENERIC_BOOL2(ZadanaZaliczka, 1), WOX_GENERIC_BOOL2(PlatnoscZgory, 2), WOX_GENERIC_BOOL2(LateCheckOut, 3),
    WOX_GENERIC_BOOL2(BudzenieWykonano, 4), WOX_GENERIC_CURRENCY(CenaZaDobe, 0), WOX_GENERIC_CURRENCY(Doplata, 1),
    WOX_GENERIC_CURRENCY(FakturaBrutto, 2), WOX_GENERIC_CURRENCY(Zaliczka, 3), WOX_GENERIC_DATE(DataPrzyjazdu, 0),
    WOX_GENERIC_DATE(Wprowadzono, 1), WOX_GENERIC_DATE(FakturaZDnia, 2), WOX_GENERIC_DATE(_TerminPlatnosci, 3),
    WOX_GENERIC_DATE(_DataZaplaty, 4), WOX_GENERIC_DATE(DataAnulowania, 5), WOX_GENERIC_DATE(GodzinaPrzyjazdu, 6),
    WOX_GENERIC_DATE(GodzinaWyjazdu, 7), WOX_GENERIC_DATE(GodzinaBudzenia, 8), WOX_GENERIC_DATE(GodzinaSniadania, 9),
    WOX_GENERIC_INTEGER(_Serwis, 0), WOX_GENERIC_INTEGER(IleOsob, 1), WOX_GENERIC_INTEGER(IleDni, 3),
    WOX_GENERIC_INTEGER(IleDzieci, 4))
WOX_DEFINE_CLASS(TRezerwacja)
WOX_DEFINE_CLASS(T_Danie,
    WOX_GENERIC_STRING(Kod, 0), WOX_GENERIC_STRING(Nazwa, 1), WOX_GENERIC_STRING(Opis, 2), WOX_GENERIC_STRING(Dodatki, 3),
    WOX_GENERIC_STRING(Surowki, 4), WOX_GENERIC_STRING(Zalaczniki, 5), WOX_GENERIC_STRING(Grupa, 6),
    WOX_GENERIC_STRING(Sezon, 7), WOX_GENERIC_STRING(Nazwa_wKarcie, 8), WOX_GENERIC_STRING(Opcje, 9),
    WOX_GENERIC_STRING(Uwagi, 10), WOX_GENERIC_BOOL(Napoj, 0), WOX_GENERIC_BOOL(Alkohol, 1),
    WOX_GENERIC_BOOL(Przystawka, 2), WOX_GENERIC_BOOL(Pierwsze, 3), WOX_GENERIC_BOOL(Zupa, 4), WOX_GENERIC_BOOL(Drugie, 5),
    WOX_GENERIC_BOOL(Pizza, 6), WOX_GENERIC_BOOL(Deser, 7), WOX_GENERIC_BOOL(PelnyVAT, 8), WOX_GENERIC_BOOL(Goracy, 9),
    WOX_GENERIC_BOOL(Piwo, 10), WOX_GENERIC_BOOL(Wino, 11), WOX_GENERIC_BOOL(NaWynos, 12), WOX_GENERIC_CURRENCY(Cena, 0),
    WOX_GENERIC_CURRENCY(Ilosc, 1), WOX_GENERIC_INTEGER(Gramatura, 0), WOX_GENERIC_DATE(Zamowione, 0))
WOX_DEFINE_CLASS(TDanie)
WOX_DEFINE_CLASS(TDanieDoKuchni)
WOX_DEFINE_CLASS(T_Stolik,
    WOX_GENERIC_STRING(NumerStolika, 0), WOX_GENERIC_STRING(Kelner, 1), WOX_GENERIC_STRING(Uwagi, 2),
    WOX_GENERIC_STRING(ParagonFaktura, 3), WOX_GENERIC_STRING(NumerFaktury, 4), WOX_GENERIC_BOOL(Rezerwacja, 0),
    WOX_GENERIC_BOOL(Rozliczone, 1), WOX_GENERIC_BOOL(NaZewnatrz, 2), WOX_GENERIC_BOOL(Dostawa, 3),
    WOX_GENERIC_DATE(Data, 0), WOX_GENERIC_DATE(Rozliczono, 1), WOX_GENERIC_DATE(_BonDoKuchni, 2),
    WOX_GENERIC_DATE(_BonKelnerski, 3), WOX_GENERIC_DATE(_SMSdoKuchni, 4), WOX_GENERIC_INTEGER(IleOsob, 0))
WOX_DEFINE_CLASS(TStolik)
WOX_DEFINE_CLASS(T_WzorStolika,
    WOX_GENERIC_STRING(NumerStolika, 0), WOX_GENERIC_STRING(Opis, 1), WOX_GENERIC_BOOL(NaZewnatrz, 0),
    WOX_GENERIC_BOOL(Wirtualny, 1), WOX_GENERIC_BOOL(Okragly, 2), WOX_GENERIC_INTEGER(IleOsob, 0),
    WOX_GENERIC_INTEGER(Col, 1), WOX_GENERIC_INTEGER(Row, 2), WOX_GENERIC_CURRENCY(Kolor, 0))
WOX_DEFINE_CLASS(TWzorStolika)

THotelHooks HotelHooks;

namespace {

// Serves both inside message texts and as an element of the JoinValues lists, where it breaks the
// line between two values.
const QString htNl = QStringLiteral("\r\n");
// White reads the same whether red or blue comes first, so it suits both the HTML colours and the
// row colours.
constexpr int htBialy = 0xFFFFFF;

// Finds the store by its number, creates it under the standard file name when there is none yet,
// and has it loaded if needed. The store accessors below go through here, so their callers can
// walk the records at once without loading them first.
TBazaX1* htBaza(int numer)
{
    TBazaX1* b = BazaX1WgNumeru(numer);
    if (!b)
        b = TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    b->WczytajJesliTrzeba();
    return b;
}

double htDzien(TDateTime d) { return std::floor(d); }

// The records of a list that are of the class and not deleted.
template <class T> QList<T*> htRekordy(const TwoxObjectList* l)
{
    // The result is a separate list of pointers, so a caller may take records out of the source
    // list while it walks the result, as PrzeniesRezerwacjePokoju does. The records still belong
    // to their list. A null list gives an empty result.
    QList<T*> wynik;
    if (!l)
        return wynik;
    for (int i = 0; i < l->Count(); ++i)
        if (auto* o = dynamic_cast<T*>(l->GetItem(i)); o && !o->GetUsuniety())
            wynik << o;
    return wynik;
}

// Rooms can lie inside the hotel record or in the store of rooms. Those of the hotel come first,
// so a search that stops at the first match, such as htPokojWg, prefers them when a number occurs
// in both.
QList<TPokoj*> htPokoje()
{
    QList<TPokoj*> wynik = htRekordy<TPokoj>(BiezacyHotel()->ListaPokoi());
    wynik += htRekordy<TPokoj>(BazaPokoi());
    return wynik;
}

// A date of 0 means that none was entered and prints as nothing instead of the calendar's day
// zero.
QString htDataKrotka(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

// A stay's dates are readable when its arrival is a day of the calendar (years 1 to 9999) and
// its nights are not negative; a damaged record holds anything.
bool htRezerwacjaCzytelna(const TRezerwacja* r)
{
    // The bounds are 1 January of year 1 and 31 December 9999 counted from day zero, 30 December
    // 1899. One day is added to the upper bound because an arrival on the last day may carry a
    // time of day. The finiteness test comes first, as the dates of a damaged record may not be
    // numbers at all.
    constexpr double pierwszyDzien = -693593.0, ostatniDzien = 2958465.0;
    const double przyjazd = r->DataPrzyjazdu();
    return std::isfinite(przyjazd) && przyjazd >= pierwszyDzien && przyjazd <= ostatniDzien + 1 && r->IleDni() >= 0;
}

// Relies on the board constants being consecutive from serwisNocleg to serwisFB. A value read from
// a record may lie outside that range, so it is tested before it is turned into TWyzywienie.
bool htSerwisPoprawny(int s) { return s >= serwisNocleg && s <= serwisFB; }

// Whether a board serves the meal kind (0 any guest, 1 breakfast, 2 second meal, 3 third meal).
bool htSerwisDaje(int serwis, int rodzaj)
{
    // A board outside the range serves nothing, not even kind 0, so such a stay is also missing
    // from IleOsobNaPosilek.
    if (!htSerwisPoprawny(serwis))
        return false;
    // The boards are ordered by how much they include, which lets one comparison cover the richer
    // ones: HB passes the tests for breakfast and the second meal, FB passes all three. A new
    // board has to fit this order or be tested by name.
    switch (rodzaj) {
    case 0:
        return true;
    case 1:
        return serwis >= serwisBB;
    case 2:
        return serwis >= serwisHB;
    case 3:
        return serwis == serwisFB;
    default:
        return false;
    }
}

// One person has a single picture whatever the bed; two to five persons have a second one with M
// for a double bed, so 2 with a double gives H2M. Other counts have no picture, and the callers
// write the number beside it.
QString htIkonaOsob(int n, bool malzenskie)
{
    if (n == 1)
        return QStringLiteral("<IMG SRC=\"RES://H1\"> ");
    if (n >= 2 && n <= 5)
        return QStringLiteral("<IMG SRC=\"RES://H%1%2\"> ").arg(n).arg(malzenskie ? QStringLiteral("M") : QString());
    return QString();
}

// A reservation's stream without the class marker, to move it between stores.
TRezerwacja* htKopiaRezerwacji(TRezerwacja* r)
{
    // The copy is made by saving and loading, so it takes along the client, the payer and the
    // inner lists, which CopyDaneFrom does not all cover. The stream has to be rewound before
    // reading. The caller owns the new reservation until it puts it in a store.
    TwoxStream s;
    r->SaveToStream(s);
    s.Seek(0);
    auto* kopia = new TRezerwacja();
    kopia->LoadFromStream(s);
    return kopia;
}

// Empties a list that does not own its items (FreeAll would free them).
void htWyczysc(TwoxObjectList& l)
{
    // Takes items off the end until none is left. The records themselves stay alive, because they
    // belong to the stores they came from.
    while (l.Count() > 0)
        l.RemoveItem(l.GetItem(l.Count() - 1));
}

// A chart asks about the same room day after day, so one clash is met many times; the IndexOf test
// keeps a reservation from being listed more than once. Entries stay until ZarejestrujHotel
// empties the list.
void htDodajDoListyOverbookingu(TRezerwacja* r)
{
    TwoxTempList& l = ListaOverbookingu();
    if (l.IndexOf(r) < 0)
        l.AddItem(r);
}

} // namespace

// ---- Boards ----

QString SerwisCombo(int serwis)
{
    // The default branch takes in both the plain night and a number outside the range, so a
    // damaged record is shown as BO instead of as an empty text.
    switch (serwis) {
    case serwisBB:
        return QStringLiteral("BB nocleg + śniadanie");
    case serwisHB:
        return QStringLiteral("HB nocleg + 2 posiłki");
    case serwisFB:
        return QStringLiteral("FB nocleg + 3 posiłki");
    default:
        return QStringLiteral("BO tylko nocleg");
    }
}

// Row i describes board i, which lets the position chosen in a combo box serve directly as the
// board number. The order must therefore stay 0 to 3.
QStringList SerwisyCombo() { return {SerwisCombo(0), SerwisCombo(1), SerwisCombo(2), SerwisCombo(3)}; }

QString SerwisKrotki(int serwis)
{
    switch (serwis) {
    case serwisBB:
        return QStringLiteral("BB: śniadanie");
    case serwisHB:
        return QStringLiteral("HB: 2 posiłki");
    case serwisFB:
        return QStringLiteral("FB: pełne wyżywienie");
    default:
        return QStringLiteral("nocleg");
    }
}

// A stay without meals gives an empty text here, unlike the longer descriptions, so the letters
// appear only where a meal is included.
QString SerwisLiterki(int serwis)
{
    switch (serwis) {
    case serwisBB:
        return QStringLiteral("BB");
    case serwisHB:
        return QStringLiteral("HB");
    case serwisFB:
        return QStringLiteral("FB");
    default:
        return QString();
    }
}

// The text ends with a space so that whatever follows the picture in a cell does not touch it.
QString SerwisIkona(int serwis)
{
    switch (serwis) {
    case serwisBB:
        return QStringLiteral("<IMG SRC=\"RES://H_BB\"> ");
    case serwisHB:
        return QStringLiteral("<IMG SRC=\"RES://H_HB\"> ");
    case serwisFB:
        return QStringLiteral("<IMG SRC=\"RES://H_FB\"> ");
    default:
        return QStringLiteral("<IMG SRC=\"RES://H_BO\"> ");
    }
}

QString SerwisOferta(int serwis)
{
    switch (serwis) {
    case serwisBB:
        return QStringLiteral("BB <img src=\"res://h_BB\"> nocleg + śniadanie");
    case serwisHB:
        return QStringLiteral("HB <img src=\"res://h_HB\"> nocleg + 2 posiłki");
    case serwisFB:
        return QStringLiteral("FB <img src=\"res://h_FB\"> nocleg + 3 posiłki");
    default:
        return QStringLiteral("BO <img src=\"res://h_BO\"> tylko nocleg");
    }
}

// ---- THotel ----

THotel::THotel(int mode, TwoxSimpleObject* owner)
    : T_Hotel(mode, owner), pokoje_(new TwoxInnerList(this)), druga_(new TwoxInnerList(this)),
      stoliki_(new TwoxInnerList(this))
{
    // An unreadable store of users ends the construction; the lists made above go with it.
    TUzytkownik* u = nullptr;
    try {
        u = DomyslnyUzytkownik();
    } catch (...) {
        // A constructor that throws gets no destructor call, so these plain pointers have to be
        // deleted by hand. The lists are still empty at this point, which is why FreeAll is not
        // needed first.
        for (TwoxInnerList* l : {pokoje_, druga_, stoliki_})
            delete l;
        throw;
    }
    // A new hotel starts with the company data of the default user. With no user, or a user
    // without such data, the fields stay blank for the user to fill in.
    if (auto* firma = u ? dynamic_cast<TDane*>(u->GetOdbiorca()) : nullptr)
        Dane()->CopyFrom(firma);
    // Hours are whole numbers in the form HHMM, so 1200 is 12:00 and 700 is 7:00; HHMMToTime turns
    // them into a time. The numbers for towels, linen and cleaning are intervals in days: 1 means
    // daily, 3 means every third day.
    SetDobaOd(1200);
    SetDobaDo(1000);
    SetRecznikiCo(1);
    SetPoscielCo(3);
    SetSprzatanieCo(1);
    SetSniadanieOd(700);
    SetSniadanieDo(1000);
    SetDrugiPosilekOd(1200);
    SetDrugiPosilekDo(1500);
    SetTrzeciPosilekOd(1800);
    SetTrzeciPosilekDo(2100);
    // Comes last because the setters above mark the record as changed; defaults alone should not
    // make a fresh hotel look edited.
    SetModified(false);
}

THotel::~THotel()
{
    // The hotel owns what its lists hold, so the records are freed before the lists that lead to
    // them.
    for (TwoxInnerList* l : {pokoje_, druga_, stoliki_}) {
        l->FreeAll();
        delete l;
    }
}

// The hotel's own address data sit in the general recipient object of the record. LoadFromStream
// reads straight into the result, so that object must exist by then.
TDane* THotel::Dane() { return dynamic_cast<TDane*>(GetOdbiorca()); }

void THotel::SaveToStream(TwoxStream& stream) const
{
    // The order is the file format: own fields, company data, rooms, one reserved block, the
    // second list, three reserved blocks, table layouts. LoadFromStream has to follow it step by
    // step; one block more or less on either side shifts everything that is read after it.
    T_Hotel::SaveToStream(stream);
    WriteDane(stream, const_cast<THotel*>(this)->Dane());
    pokoje_->SaveToStream(stream);
    stream.WriteReserved();
    druga_->SaveToStream(stream);
    for (int i = 0; i < 3; ++i)
        stream.WriteReserved();
    stoliki_->SaveToStream(stream);
}

void THotel::LoadFromStream(TwoxStream& stream)
{
    // Mirrors SaveToStream, including the reserved blocks, which carry nothing used here but must
    // be read to reach the next list. The number of reserved blocks may change only in both
    // methods together.
    T_Hotel::LoadFromStream(stream);
    stream.ReadDaneFields(*Dane());
    const QString nazwa = ClassName();
    TWoxList* l = pokoje_;
    WczytajListeWewnetrzna(l, stream, this, nazwa);
    stream.ReadReserved();
    l = druga_;
    WczytajListeWewnetrzna(l, stream, this, nazwa);
    for (int i = 0; i < 3; ++i)
        stream.ReadReserved();
    l = stoliki_;
    WczytajListeWewnetrzna(l, stream, this, nazwa);
}

TIndeks* THotel::BuildIndeks()
{
    TIndeks* ix = T_Hotel::BuildIndeks();
    ix->Tytul = NazwaHotelu();
    return ix;
}

QString THotel::GetNazwaObiektu() { return SafeDaneNazwa(Dane()); }

QString THotel::GetZnacznikText() const
{
    const int pokoi = pokoje_->Count() + BazaPokoi()->Count();
    return JoinValues(QStringLiteral(" "), {NazwaHotelu(), Kategoryzacja(), htNl, OpisHotelu(), htNl,
                                            QStringLiteral("pokoi:"), QString::number(pokoi)});
}

// The window is supplied from outside through HotelHooks, which keeps this code free of the user
// interface. Without a hook the answer is false, the same as when the user cancels; the other
// EdytujProsto methods here follow the same rule.
bool THotel::EdytujProsto() { return HotelHooks.OknoHotelu && HotelHooks.OknoHotelu(*this); }

// The kinds are 0 for any guest, 1 breakfast, 2 the second meal and 3 the third. Adults and
// children are added separately, so the kitchen can ask for either group alone; with both flags
// off the sum is 0. Breakfast is counted from the night before, as naPosilek explains.
int THotel::IlePosilkow(int rodzaj, bool dorosli, bool dzieci, TDateTime data)
{
    if (data == 0)
        return 0;
    int suma = 0;
    for (TPokoj* p : htRekordy<TPokoj>(pokoje_)) {
        if (dorosli)
            suma += p->OsobyNaPosilek(rodzaj, data);
        if (dzieci)
            suma += p->DzieciNaPosilek(rodzaj, data);
    }
    return suma;
}

int THotel::IleOsobNaPosilek(TDateTime data) { return IlePosilkow(0, true, true, data); }

int THotel::RezerwacjeNaDzien(TwoxObjectList* lista, const QString& numerPokoju, bool tylkoBezPokoju, TDateTime data)
{
    // The list is optional: with null the method just counts. A list that is passed gets emptied
    // before the date is tested, so a date of 0 leaves it empty and not with the rows of the
    // previous question.
    if (lista)
        htWyczysc(*lista);
    if (data == 0)
        return 0;
    int ile = 0;
    auto dodaj = [&](TRezerwacja* r) {
        ++ile;
        if (lista)
            lista->Add(r);
    };
    if (!tylkoBezPokoju)
        for (TPokoj* p : htRekordy<TPokoj>(pokoje_)) {
            if (!numerPokoju.isEmpty() && p->Numer() != numerPokoju)
                continue;
            if (TRezerwacja* r = p->RezerwacjaNaDzien(false, data); r && !r->Anulowana())
                dodaj(r);
        }
    const double d = htDzien(data);
    for (TRezerwacja* r : htRekordy<TRezerwacja>(BazaRezerwacji())) {
        if (r->Anulowana())
            continue;
        if (!numerPokoju.isEmpty() && r->NrPokoju() != numerPokoju)
            continue;
        if (tylkoBezPokoju && !r->NrPokoju().isEmpty())
            continue;
        // The day of departure counts here, unlike in ZajmujeDzien: for an arrival on the 10th and
        // two nights, the 10th, 11th and 12th all match. The guest is still in the house that
        // morning, though the room is free for the next night.
        if (htDzien(r->DataPrzyjazdu()) > d || htDzien(r->DataWyjazdu()) < d)
            continue;
        dodaj(r);
    }
    return ile;
}

T_WoxBaseObject* THotel::WzorStolikaWgPozycji(int kolumna, int wiersz, bool tezWgPozycji)
{
    // Numbering starts at 1, so a zero column or row means no place on the plan. Without this
    // test, a layout that has no position yet, with zeros in its fields, would be found for it.
    if (kolumna == 0 || wiersz == 0)
        return nullptr;
    // Col and Row are the saved position, Kolumna and Wiersz a second one that is not among the
    // saved properties; tezWgPozycji lets that one match too. The first layout that fits is
    // returned.
    for (TWzorStolika* w : htRekordy<TWzorStolika>(stoliki_))
        if ((w->Col() == kolumna && w->Row() == wiersz) || (tezWgPozycji && w->Kolumna == kolumna && w->Wiersz == wiersz))
            return w;
    return nullptr;
}

T_WoxBaseObject* THotel::WzorStolikaWgNumeru(const QString& numer)
{
    // An empty number is refused so that it does not match a layout whose number was not filled
    // in.
    if (numer.isEmpty())
        return nullptr;
    for (TWzorStolika* w : htRekordy<TWzorStolika>(stoliki_))
        if (w->NumerStolika() == numer)
            return w;
    return nullptr;
}

// An interval above 1 is written with its days and the rest as daily: towels 1 and linen 3 give
// "ręczniki codziennie, pościel co 3 dni".
QString THotel::OpisHousekeepingu() const
{
    auto co = [](int n, const QString& co) {
        return n > 1 ? QString(co + QStringLiteral(" co ") + QString::number(n) + QStringLiteral(" dni"))
                     : QString(co + QStringLiteral(" codziennie"));
    };
    return co(RecznikiCo(), QStringLiteral("ręczniki")) + QStringLiteral(", ") + co(PoscielCo(), QStringLiteral("pościel")) +
           QStringLiteral(", ") + co(SprzatanieCo(), QStringLiteral("sprzątanie"));
}

// ---- TPokoj ----

TPokoj::TPokoj(int mode, TwoxSimpleObject* owner) : T_Pokoj(mode, owner), rezerwacje_(new TwoxInnerList(this)) {}

// The reservations in the inner list belong to the room and are freed with it, so any that should
// survive have to be moved out first, for instance with PrzeniesRezerwacjePokoju.
TPokoj::~TPokoj()
{
    rezerwacje_->FreeAll();
    delete rezerwacje_;
}

void TPokoj::SaveToStream(TwoxStream& stream) const
{
    // The format is the own fields, one reserved block, the inner reservations and five reserved
    // blocks. LoadFromStream counts the same blocks in the same order.
    T_Pokoj::SaveToStream(stream);
    stream.WriteReserved();
    rezerwacje_->SaveToStream(stream);
    for (int i = 0; i < 5; ++i)
        stream.WriteReserved();
}

void TPokoj::LoadFromStream(TwoxStream& stream)
{
    // The own fields come first for another reason besides the format: the loop at the end
    // compares the inner reservations with Numer, which has to be read by then.
    T_Pokoj::LoadFromStream(stream);
    stream.ReadReserved();
    TWoxList* l = rezerwacje_;
    WczytajListeWewnetrzna(l, stream, this, ClassName());
    for (int i = 0; i < 5; ++i)
        stream.ReadReserved();
    // a reservation kept inside a room belongs to that room's number
    for (TRezerwacja* r : htRekordy<TRezerwacja>(rezerwacje_))
        if (r->NrPokoju() != Numer()) {
            // The correction is made in memory on load and then unmarked, so that merely opening
            // the data does not make these reservations look edited by the user.
            r->SetNrPokoju(Numer());
            r->SetModified(false);
        }
}

TIndeks* TPokoj::BuildIndeks()
{
    TIndeks* ix = T_Pokoj::BuildIndeks();
    ix->Numer = Numer();
    ix->Set_items1(rezerwacje_);
    return ix;
}

QString TPokoj::GetNazwaObiektu()
{
    // Zero and negative floors are the ground floor; the others are written in Roman numerals, so
    // floor 2 becomes "IIp.".
    const QString pietro = Pietro() <= 0 ? QStringLiteral("(parter)") : IntToRoman(Pietro()) + QStringLiteral("p.");
    return JoinValues(QStringLiteral(" "),
                      {Numer(), Apartament() ? QStringLiteral("Apartament") : QStringLiteral("Pokój"), Nazwa(), pietro,
                       Kuchnia() ? QStringLiteral("kuchnia") : QString(), Balkon() ? QStringLiteral("balkon") : QString(),
                       DlaNiepelnosprawnych() ? QStringLiteral("dla niepełnosprawnych") : QString()});
}

QString TPokoj::GetZnacznikText() const
{
    return const_cast<TPokoj*>(this)->GetNazwaObiektu() + htNl + OpisCech();
}

bool TPokoj::EdytujProsto() { return HotelHooks.OknoPokoju && HotelHooks.OknoPokoju(*this); }

QString TPokoj::OpisCech() const
{
    QString s;
    AppendSep(s, Apartament() ? QStringLiteral("Apartament") : QString(), QStringLiteral(", "));
    AppendSep(s, PokojPremium() ? QStringLiteral("Pokój premium") : QString(), QStringLiteral(", "));
    AppendSep(s, DlaPalacych() ? QStringLiteral("dla palących") : QString(), QStringLiteral(", "));
    AppendSep(s, DlaNiepelnosprawnych() ? QStringLiteral("dla niepełnosprawnych") : QString(), QStringLiteral(", "));
    AppendSep(s, OpisWyposazenia(), QStringLiteral(", "));
    return s;
}

QString TPokoj::OpisWyposazenia() const
{
    QString s;
    const std::pair<bool, const char*> cechy[] = {{Wanna(), "wanna"},   {Prysznic(), "prysznic"}, {Kuchnia(), "kuchnia"},
                                                  {Klima(), "klima"},   {Salon(), "salon"},       {Balkon(), "balkon"},
                                                  {DlaNiepelnosprawnych(), "dla niepełnosprawnych"}};
    for (const auto& [jest, nazwa] : cechy)
        if (jest)
            AppendSep(s, QString::fromUtf8(nazwa), QStringLiteral(", "));
    return s;
}

QString TPokoj::StatusHTML()
{
    // Repair outranks occupancy: a room under repair shows just that, without asking about
    // reservations.
    if (Remont())
        return QStringLiteral("<p bgcolor=\"#C41E3A\"><B><font color=\"clWhite\">REMONT");
    // The two questions concern tonight and tomorrow night. Free on both gives "TAK"; free tonight
    // but booked tomorrow gives "czeka"; a stay that ends tomorrow leaves tonight taken and
    // tomorrow free, which gives "zwolni się"; taken on both gives "zajęty".
    const bool dzis = WolnyOd(1, Date());
    const bool jutro = WolnyOd(1, Date() + 1);
    QString s;
    if (dzis && jutro)
        s = QStringLiteral("<p bgcolor=\"#728F45\"><font color=\"clWhite\"><B>TAK");
    else if (dzis)
        s = QStringLiteral("<p bgcolor=\"#652063\"><font color=\"clWhite\"><B>czeka");
    else if (jutro)
        s = QStringLiteral("<p bgcolor=\"#006699\"><font color=\"clWhite\"><B>zwolni się");
    else
        s = QStringLiteral("<p bgcolor=\"#FF8000\"><font color=\"clWhite\"><B>zajęty");
    // The paragraph and font tags are left open above, so these additions take the same colours as
    // the status.
    if (Brudny())
        s += QStringLiteral(" *brudny");
    if (Rezerwa())
        s += QStringLiteral(" rezerwa");
    return s;
}

QString TPokoj::StatusKrotki()
{
    // One state is shown and the first that applies wins: repair, then a dirty room, then
    // occupancy tonight. A dirty free room therefore reads BRUDNY and not OK, because it cannot be
    // handed out yet.
    if (Remont())
        return QStringLiteral("<p bgcolor=\"#C41E3A\"><B><font color=\"clWhite\">REMONT");
    if (Brudny())
        return QStringLiteral("<p bgcolor=\"#666666\"><font color=\"clWhite\">BRUDNY");
    return WolnyOd(1, Date()) ? QStringLiteral("OK") : QStringLiteral("<p bgcolor=\"#FF8000\"><font color=\"clWhite\">zajęty");
}

// Repair and dirt colour the row before anything else. After them the row shows tonight's
// occupancy when asked, or else alternates by floor so that neighbouring floors stand apart;
// comparing the remainder with 0 also works for a negative floor, where it is -1.
int TPokoj::KolorWiersza(bool wgZajetosci)
{
    if (Remont())
        return 0xE4EFEF;
    if (Brudny())
        return 0x3DD9FF;
    if (wgZajetosci)
        return WolnyOd(1, Date()) ? 0xD8E9D4 : 0xD3E6EA;
    return Pietro() % 2 != 0 ? 0xE3F2F0 : htBialy;
}

QString TPokoj::OpisLozek() const
{
    // IleLozek includes the double bed. Three beds with a double are therefore described as one
    // double plus the plural text for 2 single ones, and two beds are called Twin only when
    // neither is a double.
    const int n = IleLozek();
    if (n == 1)
        return LozkoMalzenskie() ? QStringLiteral("Double (1 podwójne)") : QStringLiteral("Single (1 pojedyncze)");
    if (n == 2 && !LozkoMalzenskie())
        return QStringLiteral("Twin (2 pojedyncze)");
    const QString jedno = QStringLiteral("pojedyncze"), wiele = QStringLiteral("pojedynczych");
    if (LozkoMalzenskie())
        return QStringLiteral("1 podwójne +") + PluralText(n - 1, jedno, jedno, wiele);
    return PluralText(n, jedno, jedno, wiele);
}

QString TPokoj::IkonyMiejsc() const
{
    // Places and beds differ: one double bed is one bed but two places, so the picture is H2M and
    // the number 2. The possible extra bed is left out of the number and marked with "+D" instead.
    const int n = MiejscWPokoju(this, false);
    QString s = htIkonaOsob(n, LozkoMalzenskie());
    if (n != 0)
        s += QString::number(n);
    if (MozliwaDostawka())
        s += QStringLiteral("+D");
    return s;
}

bool TPokoj::WolnyOd(int noclegi, TDateTime data)
{
    // Looks at the nights one by one, from the arrival to the last night. For two nights from the
    // 10th these are the 10th and 11th; the 12th is not asked about, so a guest arriving on the
    // day of departure is no obstacle. Zero nights gives true. Repair is not considered here, so
    // callers test it themselves.
    const double d = htDzien(data);
    for (int i = 0; i < noclegi; ++i)
        if (RezerwacjaNaDzien(false, d + i))
            return false;
    return true;
}

TRezerwacja* TPokoj::RezerwacjaNaDzien(bool zArchiwum, TDateTime data)
{
    // Gathers the reservations of this room from the inner list, then the store, then on request
    // the archive. When several occupy the same day the last one found is returned, and the pair
    // that met is noted for the overbooking list. Asking about a day can thus change that list.
    TRezerwacja* wynik = nullptr;
    auto sprawdz = [&](TRezerwacja* r) {
        // Cancelled stays are dropped before the clash test, so a cancelled booking and the one
        // that replaced it do not count as overbooking.
        if (r->Anulowana() || !ZajmujeDzien(r, data))
            return;
        if (wynik) {
            htDodajDoListyOverbookingu(wynik);
            htDodajDoListyOverbookingu(r);
        }
        wynik = r;
    };
    for (TRezerwacja* r : htRekordy<TRezerwacja>(rezerwacje_))
        sprawdz(r);
    for (TRezerwacja* r : htRekordy<TRezerwacja>(BazaRezerwacji()))
        if (r->NrPokoju() == Numer())
            sprawdz(r);
    if (zArchiwum)
        for (TRezerwacja* r : htRekordy<TRezerwacja>(BazaArchiwumRezerwacji())) {
            // An archived reservation that cannot be read is named and passed over: the chart goes on.
            try {
                // The room number is compared first, so a damaged reservation of another room
                // causes no message while this room is being asked about.
                if (r->NrPokoju() != Numer())
                    continue;
                if (htRezerwacjaCzytelna(r))
                    sprawdz(r);
                else
                    MsgErrorJoin({QStringLiteral("Rezerwacja jest uszkodzona."), r->Numer()});
            } catch (const std::exception& e) {
                MsgErrorJoin({QStringLiteral("Rezerwacja jest uszkodzona."), r->Numer()}, &e);
            }
        }
    return wynik;
}

Currency TPokoj::CenaDlaOsob(int osoby, bool dostawka, int serwis)
{
    THotel* h = BiezacyHotel();
    // The room's own price comes first and the hotel's price list is the fallback for a room
    // without one. The fallback is asked without extra bed and without board, because both are
    // added below; passing them on would charge them twice.
    Currency c = Cena();
    if (c.isZero())
        c = CenaZCennika(h, osoby, false, serwisNocleg);
    if (dostawka)
        c += h->CenaDostawki();
    // The board supplement is per person, the room price and the extra bed are not. A room at 200
    // for two persons with an extra bed at 50 and HB at 30 comes to 200 + 50 + 2 x 30 = 310.
    switch (serwis) {
    case serwisBB:
        c += h->DoplataBB() * osoby;
        break;
    case serwisHB:
        c += h->DoplataHB() * osoby;
        break;
    case serwisFB:
        c += h->DoplataFB() * osoby;
        break;
    default:
        break;
    }
    return c;
}

int TPokoj::naPosilek(int rodzaj, TDateTime data, bool dzieci)
{
    if (data == 0)
        return 0;
    // Breakfast belongs to the night before it, the other meals to the day itself. An arrival on
    // the 10th for two nights gets breakfast on the 11th and 12th, and the second and third meals
    // on the 10th and 11th. Without the day's shift the arriving guest would be given a breakfast
    // and the leaving one would not.
    TRezerwacja* r = RezerwacjaNaDzien(false, rodzaj == 1 ? htDzien(data) - 1 : data);
    if (!r || r->Anulowana() || !htSerwisDaje(r->_Serwis(), rodzaj))
        return 0;
    return dzieci ? r->IleDzieci() : r->IleOsob();
}

int TPokoj::OsobyNaPosilek(int rodzaj, TDateTime data) { return naPosilek(rodzaj, data, false); }
int TPokoj::DzieciNaPosilek(int rodzaj, TDateTime data) { return naPosilek(rodzaj, data, true); }

int TPokoj::housekeeping(int co, TDateTime data, bool osoby)
{
    if (data == 0)
        return 0;
    const double d = htDzien(data);
    // Service is due to guests who slept here last night, so the previous night is asked about. On
    // the day of arrival the new guest gets nothing, and on the day of departure the leaving guest
    // is still found.
    TRezerwacja* r = RezerwacjaNaDzien(false, d - 1);
    if (!r)
        return 0;
    // Counts the nights slept by this morning. For an arrival on the 10th and a question about the
    // 13th, the last night was the 12th, so n is 12 - 10 + 1 = 3, and an interval of 3 days falls
    // due.
    const int n = int(d - 1 - htDzien(r->DataPrzyjazdu())) + 1;
    const bool wyjazd = d == htDzien(r->DataWyjazdu());
    // Without persons the result is 1 or 0 for the room, and the day of departure is due whatever
    // the interval. The test for 0 stands first so that the remainder is not taken by zero; here
    // an interval of 0 means every day.
    if (!osoby)
        return co == 0 || n % co == 0 || wyjazd ? 1 : 0;
    // For things handed out per person an interval of 0 means that none are due. This must come
    // before the remainder below, which would otherwise divide by zero.
    if (co == 0)
        return 0;
    return n % co == 0 || wyjazd ? r->IleOsob() : 0;
}

// Cleaning answers per room with 1 or 0, while towels and linen answer with the number of persons
// in IleOsob, so sums over the rooms give rooms to clean and sets to prepare.
int TPokoj::SprzatanieNaDzien(TDateTime data) { return housekeeping(BiezacyHotel()->SprzatanieCo(), data, false); }
int TPokoj::RecznikiNaDzien(TDateTime data) { return housekeeping(BiezacyHotel()->RecznikiCo(), data, true); }
int TPokoj::PoscielNaDzien(TDateTime data) { return housekeeping(BiezacyHotel()->PoscielCo(), data, true); }

// ---- TOfertaHotelu ----

TOfertaHotelu* TOfertaHotelu::CreateKopia(TOfertaHotelu* zrodlo)
{
    // The caller owns the copy. Its ID is cleared so that two offers do not share one, and the
    // name is prefixed so that the copy can be told from its source in a list.
    auto* o = new TOfertaHotelu();
    o->CopyDaneFrom(zrodlo);
    o->SetID(QString());
    o->SetNazwa(QStringLiteral("Kopia ") + zrodlo->Nazwa());
    return o;
}

TWyzywienie TOfertaHotelu::Serwis() const
{
    // A stored number outside the boards becomes a plain night, so callers can use the result as a
    // valid TWyzywienie.
    return htSerwisPoprawny(_Serwis()) ? TWyzywienie(_Serwis()) : serwisNocleg;
}

bool TOfertaHotelu::DzialaDnia(TDateTime data) const
{
    // Both limits include their own day, and a limit of 0 leaves that side open. The time of day
    // is cut off first, or an offer ending today at midnight would already be over in the morning.
    const double d = htDzien(data);
    if (PrzyjazdOd() != 0 && htDzien(PrzyjazdOd()) > d)
        return false;
    if (PrzyjazdDo() != 0 && htDzien(PrzyjazdDo()) < d)
        return false;
    // An offer with no weekday ticked accepts arrivals on any weekday. The flags run from 0 for
    // Monday, while DayOfWeekMondayFirst starts at 1, hence the 1 taken off.
    bool jakis = false;
    for (int i = 0; i < 7; ++i)
        jakis = jakis || PrzyjazdWDniu(i);
    return !jakis || PrzyjazdWDniu(DayOfWeekMondayFirst(d) - 1);
}

void TOfertaHotelu::NajblizszeDaty(TCustomWoxStrings& linie, int n) const
{
    linie.Clear();
    const double dzis = htDzien(Date());
    double poprzedniTydzien = -1;
    // The number n limits both the search and the result: with 14 it looks at today and the 14
    // days after it and stops once 14 lines are found. An offer limited to certain weekdays
    // therefore gives fewer lines.
    for (int i = 0; i <= n && linie.Count() < n; ++i) {
        const double d = dzis + i;
        if (!DzialaDnia(d))
            continue;
        // This is the Monday of the day's week. When it differs from that of the previous line,
        // the text begins with a line break, so each week starts a new row; the starting value -1
        // keeps the break away from the first line.
        const double tydzien = d - (DayOfWeekMondayFirst(d) - 1);
        QString tekst = FormatDatePL(QStringLiteral("ddd, d mmm"), d);
        if (poprzedniTydzien >= 0 && tydzien != poprzedniTydzien)
            tekst = QStringLiteral("<br>") + tekst;
        poprzedniTydzien = tydzien;
        // The day travels with the line as a whole number, a hundred times the date, so day 45000
        // is stored as 4500000 and divided by 100 gives the date back.
        linie.AddObject(tekst, nullptr, qint32(d * 100));
    }
}

bool TOfertaHotelu::EdytujProsto() { return HotelHooks.OknoOferty && HotelHooks.OknoOferty(*this); }

TIndeks* TOfertaHotelu::BuildIndeks()
{
    TIndeks* ix = T_OfertaHotelu::BuildIndeks();
    ix->Numer = ID();
    ix->Tytul = Nazwa();
    ix->Kwota = Cena();
    ix->Data = PrzyjazdOd();
    return ix;
}

QString OpisPokoiOferty(const TOfertaHotelu& o)
{
    QString s;
    const std::pair<bool, const char*> pokoje[] = {{o.Apartament(), "Apartament"}, {o.Jedynki(), "jedynka"},
                                                   {o.Dwojki(), "dwójka"},         {o.Trojki(), "trójka"},
                                                   {o.Czworki(), "czwórka"},       {o.Premium(), "Premium"}};
    for (const auto& [jest, nazwa] : pokoje)
        if (jest)
            AppendSep(s, QString::fromUtf8(nazwa), QStringLiteral(", "));
    // An offer marked neither as apartment nor as premium is for standard rooms, so two-bed rooms
    // alone read "dwójka, standard".
    if (!o.Apartament() && !o.Premium())
        AppendSep(s, QStringLiteral("standard"), QStringLiteral(", "));
    return s;
}

QString DniPrzyjazduOferty(const TOfertaHotelu& o)
{
    // The names follow the numbering of PrzyjazdWDniu, with Monday at 0. No ticked day reads
    // "codziennie", in agreement with DzialaDnia, which accepts any weekday in that case.
    static const char* dni[] = {"poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"};
    QString s;
    for (int i = 0; i < 7; ++i)
        if (o.PrzyjazdWDniu(i))
            AppendSep(s, QString::fromUtf8(dni[i]), QStringLiteral(", "));
    return s.isEmpty() ? QStringLiteral("codziennie") : s;
}

QString OpisPobytuOferty(const TOfertaHotelu& o)
{
    const QString dzien = QStringLiteral("dzień"), dni = QStringLiteral("dni");
    // Zero means no limit on that side. Limits 3 and 7 give "3 do 7 dni", a single limit is
    // introduced by min or max, and with neither the length is "dowolny".
    if (o.PobytMin() && o.PobytMaks())
        return QString::number(o.PobytMin()) + QStringLiteral(" do ") + QString::number(o.PobytMaks()) + QStringLiteral(" dni");
    if (o.PobytMin())
        return QStringLiteral("min ") + PluralText(o.PobytMin(), dzien, dni, dni);
    if (o.PobytMaks())
        return QStringLiteral("max ") + PluralText(o.PobytMaks(), dzien, dni, dni);
    return QStringLiteral("dowolny");
}

// ---- TRezerwacja ----

TRezerwacja::TRezerwacja(int mode, TwoxSimpleObject* owner)
    : T_Rezerwacja(mode, owner), platnik_(std::make_unique<TDane>(this))
{
    // The inner lists are created before anything else, since loading and the sums use them
    // without testing for null.
    for (TwoxInnerList*& l : listy_)
        l = new TwoxInnerList(this);
    // A new booking starts as one person for one night from today. The change mark is cleared at
    // the end because the setters would otherwise make the untouched booking look edited.
    SetDataPrzyjazdu(Date());
    SetWprowadzono(Now());
    SetIleOsob(1);
    SetIleDni(1);
    SetModified(false);
}

TRezerwacja::~TRezerwacja()
{
    for (TwoxInnerList* l : listy_) {
        l->FreeAll();
        delete l;
    }
}

TDane* TRezerwacja::Klient() { return dynamic_cast<TDane*>(GetOdbiorca()); }

void TRezerwacja::SaveToStream(TwoxStream& stream) const
{
    // Saving may have to change a flag of the record itself, which is why the constness is cast
    // away.
    auto* self = const_cast<TRezerwacja*>(this);
    if (!_SaListy()) {
        // the stream always holds the lists, so the flag says so before it is written
        self->Set_SaListy(true);
    }
    // The format is the own fields, the client, the payer, the inner lists in the order of listy_
    // and one reserved block. The order of listy_ is thereby part of the saved format and must not
    // be changed.
    T_Rezerwacja::SaveToStream(stream);
    WriteDane(stream, self->Klient());
    WriteDane(stream, platnik_.get());
    for (TwoxInnerList* l : listy_)
        l->SaveToStream(stream);
    stream.WriteReserved();
}

void TRezerwacja::LoadFromStream(TwoxStream& stream)
{
    T_Rezerwacja::LoadFromStream(stream);
    stream.ReadDaneFields(*Klient());
    ReadDane(stream, this, platnik_);
    // A record saved without the lists ends after the payer, so neither lists nor the reserved
    // block may be read from it. The flag comes from the own fields, which is why it can be asked
    // only after they are loaded.
    if (_SaListy()) {
        const QString nazwa = ClassName();
        for (TwoxInnerList*& l : listy_) {
            TWoxList* w = l;
            WczytajListeWewnetrzna(w, stream, this, nazwa);
        }
        stream.ReadReserved();
    } else {
        // The object may have held other data before loading, so its lists are emptied; setting
        // the flag afterwards makes the record match the format it will be saved in.
        for (TwoxInnerList* l : listy_)
            l->FreeAll();
        Set_SaListy(true);
    }
}

TWyzywienie TRezerwacja::Serwis() const
{
    return htSerwisPoprawny(_Serwis()) ? TWyzywienie(_Serwis()) : serwisNocleg;
}

// The day of departure is the morning after the last night: two nights from the 10th end on the
// 12th. The time of day of the arrival is carried along, so comparisons by day go through htDzien.
// Without an arrival there is no departure either.
TDateTime TRezerwacja::DataWyjazdu() const { return DataPrzyjazdu() == 0 ? 0 : DataPrzyjazdu() + IleDni(); }

bool TRezerwacja::maLozkoMalzenskie()
{
    TPokoj* p = GetPokoj();
    return p && p->LozkoMalzenskie();
}

// For two persons in a double bed with an extra bed and one child the text is the H2M picture,
// "2M", "D" with the picture of one person, and "+1d". The number stays readable even for counts
// that have no picture.
QString TRezerwacja::IkonyOsob()
{
    const bool m = maLozkoMalzenskie();
    QString s = htIkonaOsob(IleOsob(), m);
    if (IleOsob() != 0)
        s += QString::number(IleOsob());
    if (m)
        s += QStringLiteral("M");
    if (Dostawka())
        s += QStringLiteral("D") + htIkonaOsob(1, false);
    if (IleDzieci() > 0)
        s += QStringLiteral("+") + QString::number(IleDzieci()) + QStringLiteral("d");
    return s;
}

QString TRezerwacja::IkonyPosilkow(bool trzeci, bool drugi, bool sniadanie)
{
    // Each board shows the meals it includes, as far as the caller asks for them: FB can show
    // three parts, HB the second meal and breakfast, BB breakfast alone. A plain night or an
    // unknown board gives an empty text.
    const int s = _Serwis();
    auto czesc = [this](const QString& ikona) {
        // One icon a person; a count beyond any group (a damaged record) shows the number alone.
        constexpr int najwiecejIkon = 50;
        const int ikony = IleOsob() > 0 && IleOsob() <= najwiecejIkon ? IleOsob() : 0;
        QString t = QString::number(IleOsob()) + ikona.repeated(ikony);
        if (IleDzieci() > 0)
            t += QStringLiteral("+") + QString::number(IleDzieci()) + QStringLiteral("D");
        return t;
    };
    QString wynik;
    if (trzeci && s == serwisFB)
        AppendSep(wynik, czesc(QStringLiteral("<IMG SRC=\"RES://H_FB\">")), QStringLiteral(", "));
    if (drugi && (s == serwisHB || s == serwisFB))
        AppendSep(wynik, czesc(QStringLiteral("<IMG SRC=\"RES://H_HB\">")), QStringLiteral(", "));
    if (sniadanie && s >= serwisBB && s <= serwisFB)
        AppendSep(wynik, czesc(QStringLiteral("<IMG SRC=\"RES://H_BB\">")), QStringLiteral(", "));
    return wynik;
}

QString TRezerwacja::IkonaSerwisu() const { return SerwisIkona(_Serwis()); }

QString TRezerwacja::ZnacznikGrupy() const
{
    if (GUID_grupy().isEmpty())
        return QString();
    return QStringLiteral("<font color=\"#FFFFFF\" bgcolor=\"") + ColorToHtml(KolorGrupy()) +
           QStringLiteral("\"> grupa </font> ");
}

// A reservation lying in a room's inner list belongs to the owner of that list, whatever its
// fields say. Otherwise the stored GUID decides, and the number is used when there is no GUID. The
// look-ups are told not to insist, so null means no room and callers have to test for it.
TPokoj* TRezerwacja::GetPokoj()
{
    if (auto* lista = dynamic_cast<T_woxList*>(ParentList()))
        if (auto* p = dynamic_cast<TPokoj*>(lista->GetOwnerObject()))
            return p;
    if (!GUID_pokoju().isEmpty())
        return PokojWgGUID(GUID_pokoju(), false);
    if (!NrPokoju().isEmpty())
        return PokojWgNumeru(NrPokoju(), false);
    return nullptr;
}

// The result stays the property of the reservation; callers copy from it and must not delete it.
TDane* TRezerwacja::GetPlatnik() { return InnyPlatnik() ? platnik_.get() : Klient(); }

bool TRezerwacja::PotwierdzMailem()
{
    // The address is tested before the question, so the user is not asked about a mail that cannot
    // be sent. The result is true when the mail was created. The method leaves the confirmed flag
    // alone; that is the task of Potwierdz.
    const QString adres = Klient()->email().trimmed();
    if (!IsValidEmail(adres))
        MsgErrorAbort(QStringLiteral("Nie podano prawidłowego adresu e-mail w danych klienta."));
    if (!MsgAsk(QStringLiteral("Czy potwierdzić rezerwację mailem?") + htNl + adres + htNl + GetZnacznikText()))
        return false;
    return NowyMailDoOdbiorcy(Klient(), QStringLiteral("Potwierdzenie rezerwacji ") + Numer(), TekstPotwierdzenia(), nullptr,
                              QString()) != nullptr;
}

QString TRezerwacja::TekstPotwierdzenia()
{
    // Mail and print take their text from here, so the guest gets the same confirmation both ways.
    TWoxStrings pola;
    FillPlaceholders(pola);
    return TekstWzorcaHotelu(QStringLiteral("hotel_wzorzec_potwierdzenie_rezerwacji.wox"), pola);
}

// The price is per night for the whole room and the supplement is added once: 3 nights at 150 with
// a supplement of 40 make 490. UzgodnijNaleznoscZaPobyt builds the basic due from this value.
Currency TRezerwacja::WartoscPobytu() const { return CenaZaDobe() * IleDni() + Doplata(); }

QString TRezerwacja::OpisSerwisu() const { return SerwisKrotki(_Serwis()); }
QString TRezerwacja::SkrotSerwisu() const { return SerwisLiterki(_Serwis()); }

QString TRezerwacja::TekstKomorki(bool ikony, bool zCena, TDateTime dzien)
{
    // For an arrival on the 10th and four nights the last night is the 13th. With prices on, the
    // 13th shows the value of the stay and the 10th the short description. With prices off, the
    // description appears on both, as the stay is longer than two nights. The cells between stay
    // empty.
    const double d = htDzien(dzien);
    const double przyjazd = htDzien(DataPrzyjazdu());
    const double ostatniaNoc = htDzien(DataWyjazdu()) - 1;
    // The price is tested first, so a stay of one night, whose first and last night are the same
    // cell, shows its value and not the description.
    if (zCena && d == ostatniaNoc)
        return MoneyText(true, WartoscPobytu());
    if (d == przyjazd || (IleDni() > 2 && d == ostatniaNoc))
        return TekstSkrocony(ikony);
    return QString();
}

int TRezerwacja::KolorGrupy() const
{
    if (GUID_grupy().isEmpty())
        return htBialy;
    // The first six decimal digits of the group's GUID are read as a hexadecimal colour, so
    // reservations of one group get the same colour without storing it. A GUID beginning
    // A1B2-3C45-678 has the digits 12345678 and gives 0x123456. With no digits the conversion
    // fails and the colour is white.
    const QString cyfry = OnlyDigits(GUID_grupy()).left(6);
    bool ok = false;
    const int k = cyfry.toInt(&ok, 16);
    return ok ? k : htBialy;
}

int TRezerwacja::KolorRezerwacji() const
{
    // Later tests overrule earlier ones: the confirmation sets the base colour, a stay carried out
    // but not settled replaces it, a group replaces both, and a closed reservation has the last
    // word. Moving a test changes which state the user sees.
    int k = Potwierdzona() ? 0x4A9F93 : 0x18BAEF;
    if (Zrealizowana() && !Rozliczona())
        k = 0x3A1EC4;
    if (!GUID_grupy().isEmpty())
        k = KolorGrupy();
    if (Zamknieta())
        k = Rozliczona() ? 0xB9A888 : ColorDivide(0xE4EFEF, Currency::fromUnits(12500));
    return k;
}

QString TRezerwacja::GetStatus() const
{
    QString s;
    const std::pair<bool, const char*> flagi[] = {{Potwierdzona(), "potwierdzona"}, {Anulowana(), "anulowana"},
                                                  {Zrealizowana(), "zrealizowana"}, {Rozliczona(), "rozliczona"},
                                                  {Zamknieta(), "zamknięta"}};
    for (const auto& [jest, slowo] : flagi)
        if (jest)
            AppendSep(s, QString::fromUtf8(slowo), QStringLiteral(" "));
    return s;
}

QString TRezerwacja::TekstSkrocony(bool ikony)
{
    QString s = ikony ? QString(IkonaSerwisu() + QStringLiteral(" ") + IkonyOsob())
                      : QString(QString::number(IleOsob()) + (maLozkoMalzenskie() ? QStringLiteral("M") : QString()));
    if (!GUID_grupy().isEmpty())
        s = QStringLiteral("G") + s;
    // The strike-through mark is put in front last, so it covers the group letter as well: a
    // cancelled group booking for two reads "<S>G2".
    if (Anulowana())
        s = QStringLiteral("<S>") + s;
    return s;
}

Currency TRezerwacja::SumaNaleznosci() const { return SumaKwotNaleznosci(Naleznosci(), false, 0); }

Currency TRezerwacja::SumaNaleznosciBrutto() const
{
    const Currency n = SumaNaleznosci();
    return n + PercentOf(true, BiezacyHotel()->StawkaVAT(), n);
}

// Invoice lines (TTowar) sold during the stay count too, so the sum is what the invoice will show.
Currency TRezerwacja::SumaTowarowUslug() const
{
    Currency s;
    for (int i = 0; i < TowaryUslugi()->Count(); ++i) {
        T_WoxBaseObject* o = TowaryUslugi()->GetItem(i);
        if (auto* t = dynamic_cast<TTowar*>(o); t && !t->GetUsuniety())
            s += t->Wartosc();
        else if (auto* g = dynamic_cast<TGenTowarUsluga*>(o); g && !g->GetUsuniety())
            s += g->GetWartosc();
    }
    return s;
}

Currency TRezerwacja::SumaWplat() const
{
    // Cancelled payments stay in the list as a record but bring no money, so they are passed over
    // like deleted ones.
    Currency s;
    for (TWplata* w : htRekordy<TWplata>(Wplaty()))
        if (!w->Anulowana())
            s += w->Kwota();
    return s;
}

// Negative means that the guest still owes: with 200 paid against 300 of dues and 50 of goods the
// balance is -150. An overpaid stay is positive.
Currency TRezerwacja::Saldo() const { return SumaWplat() - (SumaNaleznosci() + SumaTowarowUslug()); }

Currency TRezerwacja::DoZaplaty() const
{
    // The same sum as Saldo with the sign turned and cut at zero: a balance of -150 gives 150 to
    // pay, and an overpaid stay gives 0 instead of a negative amount.
    const Currency d = SumaNaleznosci() + SumaTowarowUslug() - SumaWplat();
    return d < Currency() ? Currency() : d;
}

void TRezerwacja::Potwierdz()
{
    // The flag is set without a further condition at the end, so both the refusals and a declined
    // question must leave the method through their abort calls.
    if (Potwierdzona())
        MsgErrorAbort(QStringLiteral("Ta rezerwacja jest już potwierdzona!") + htNl + GetZnacznikText());
    if (Anulowana())
        MsgErrorAbort(QStringLiteral("Nie można potwierdzić anulowanej rezerwacji!") + htNl + GetZnacznikText());
    if (!MsgAsk(QStringLiteral("Czy na pewno oznaczyć tę rezerwację jako potwierdzoną?") + htNl + GetZnacznikText()))
        AbortMsg();
    SetPotwierdzona(true);
}

void TRezerwacja::Anuluj()
{
    // Potwierdz and Anuluj each refuse a reservation that carries the other's flag, so through
    // these two methods a stay cannot become both confirmed and cancelled.
    if (Potwierdzona())
        MsgErrorAbort(QStringLiteral("Nie można anulować potwierdzonej rezerwacji!") + htNl + GetZnacznikText());
    if (Anulowana())
        MsgErrorAbort(QStringLiteral("Ta rezerwacja jest już anulowana!") + htNl + GetZnacznikText());
    if (!MsgAsk(QStringLiteral("Czy na pewno anulować tę rezerwację?") + htNl + GetZnacznikText()))
        AbortMsg();
    SetAnulowana(true);
}

void TRezerwacja::PrzeniesNaInnyPokoj()
{
    if (Zamknieta())
        MsgErrorAbort(QStringLiteral("Nie można przenieść zamkniętej rezerwacji!"));
    if (Rozliczona())
        MsgErrorAbort(QStringLiteral("Nie można przenieść rezerwacji rozliczonej!"));
    // A booking of several rooms keeps their numbers on separate lines. Writing one new number
    // over them would lose the other rooms, so it is refused.
    if (NrPokoju().contains(QLatin1Char('\n')) || NrPokoju().contains(QLatin1Char('\r')))
        MsgErrorAbort(QStringLiteral("To jest rezerwacja multipokojowa, nie można jej przenieść w całości!"));
    TWoxStrings& wolne = SharedStrings1();
    // Asks for a single room that is not under repair, has places for the guests and is free for
    // the nights of this stay, with long texts, without prices and without counting an extra bed.
    // The present room drops out by itself, because this very reservation occupies it.
    ListaWolnychPokoi(wolne, IleDni(), IleOsob(), true, false, true, 1, false, 0, DataPrzyjazdu());
    if (wolne.Count() == 0)
        MsgErrorAbort(QStringLiteral("Nie ma innych wolnych pokoi na ten okres!") + htNl +
                      QStringLiteral("Nie mogę przenieść rezerwacji."));
    // a reservation booked without a room is given one, not moved from one
    const QString tytul = NrPokoju().trimmed().isEmpty() ? QStringLiteral("Wybierz pokój dla rezerwacji")
                                                         : QStringLiteral("Przenieś rezerwację z pokoju ") + NrPokoju();
    TObject* wybrany = HotelHooks.WybierzObiekt ? HotelHooks.WybierzObiekt(wolne, tytul, GetZnacznikText()) : nullptr;
    auto* pokoj = dynamic_cast<TPokoj*>(wybrany);
    // A cancelled choice and a missing hook both end here, before anything has been changed.
    if (!pokoj)
        return;
    // This is the object that lies in the reservation store at the end; it may be a copy. After
    // the branch that removes the original from its list, only cel may be used.
    TRezerwacja* cel = this;
    auto* rodzic = dynamic_cast<T_woxList*>(ParentList());
    if (rodzic != BazaRezerwacji()) {
        // Remove takes the reservation out without freeing it, so the same object can go on to the
        // store, and pointers to it stay good.
        if (rodzic && rodzic->IsInnerList()) {
            // old layout: the reservation leaves the room's own list for the store
            rodzic->Remove(this);
            BazaRezerwacji()->AddItem(this);
        } else if (rodzic) {
            // The copy is added before the original is removed, so a failure while adding leaves
            // the reservation where it was.
            cel = htKopiaRezerwacji(this);
            BazaRezerwacji()->AddItem(cel);
            rodzic->RemoveItem(this);
        }
    }
    // Number and GUID are changed together under one lock. They have to name the same room,
    // because GetPokoj goes by the GUID while the day queries compare the number.
    cel->Lock();
    cel->SetNrPokoju(pokoj->Numer());
    cel->SetGUID_pokoju(pokoj->sGUID());
    cel->Unlock();
}

// A stay booked or changed in its own window is charged as the new-reservation window charges
// it: the basic due first, at nights x price + supplement. A basic due that still holds the
// stay's former value follows the stay; one typed in by hand, or other dues, stay as they are.
// Without it a stay booked here would owe nothing for its nights. A settled or invoiced stay
// keeps its dues: they are what its stored invoice says, and a change of nights after it must
// not make the balance disagree with that invoice.
void TRezerwacja::UzgodnijNaleznoscZaPobyt(Currency poprzednia)
{
    if (Rozliczona() || !FakturaNumer().isEmpty() || !GUID_Faktury().isEmpty())
        return;
    const Currency pobyt = WartoscPobytu();
    const QString tytul = BiezacyHotel()->Nazwa_UslugaPodstawowa();
    // The basic due is recognised by its place and title: the first in the list, named as the
    // hotel's basic service, and not cancelled. The title is compared with the present name, so a
    // due entered under an earlier name counts as another due.
    auto* pierwsza = Naleznosci()->Count() > 0 ? dynamic_cast<TNaleznosc*>(Naleznosci()->GetItem(0)) : nullptr;
    if (pierwsza && pierwsza->Tytulem() == tytul && !pierwsza->Anulowana()) {
        // Suppose the stay was worth 300 and is now worth 450. A due of 300 follows to 450, while
        // one of 280 was set by hand and stays. With an unchanged value there is nothing to carry
        // over.
        if (pierwsza->Kwota() != poprzednia || pobyt == poprzednia)
            return;
        pierwsza->Lock();
        pierwsza->SetKwota(pobyt);
        pierwsza->SetData(DataWyjazdu());
        pierwsza->Unlock();
        return;
    }
    if (pobyt.isZero())
        return;
    // Any other due that still counts shows that the charges were entered separately, so none is
    // added on top of them. Cancelled ones do not stand in the way.
    for (TNaleznosc* inna : htRekordy<TNaleznosc>(Naleznosci()))
        if (!inna->Anulowana())
            return;
    auto* n = new TNaleznosc(0, this);
    n->SetTytulem(tytul);
    n->SetKwota(pobyt);
    n->SetData(DataWyjazdu());
    // It goes in at the front because the next call looks for the basic due in the first place;
    // added at the end behind cancelled dues, it would not be recognised and would not follow the
    // stay. The list owns it from here on.
    Naleznosci()->Wstaw(0, n);
}

bool TRezerwacja::Fakturuj()
{
    // A new hotel has no VAT rate of its accommodation: the invoice would go out at 0 %. The
    // rate is asked for in the hotel's data first; without one no invoice is made.
    THotel* hotel = BiezacyHotel();
    if (hotel->StawkaVAT().isZero()) {
        if (MsgAsk(QStringLiteral("W danych hotelu nie podano stawki VAT usługi noclegowej.") + htNl +
                   QStringLiteral("Czy wprowadzić ją teraz?")) &&
            HotelHooks.OknoHotelu)
            HotelHooks.OknoHotelu(*hotel);
        // The rate is tested again after the window, since the user may have declined or closed it
        // without entering one.
        if (hotel->StawkaVAT().isZero())
            MsgErrorAbort(QStringLiteral("Faktura nie zostanie wystawiona bez stawki VAT usługi noclegowej.") + htNl +
                          QStringLiteral("Podaj ją w danych hotelu: Hotel → Pokoje → Dane hotelu, pole „Stawka VAT %”."));
    }
    // What has to change is noted before the questions and applied after the invoice is kept.
    // Flags that are already set bring no question.
    const bool zrealizowac = !Zrealizowana();
    const bool zamknac = !Zamknieta();
    if (zrealizowac && !MsgAsk(QStringLiteral("Czy oznaczyć rezerwację jako zrealizowaną?")))
        AbortMsg();
    if (zamknac && !MsgAsk(QStringLiteral("Czy zamknąć rezerwację?")))
        AbortMsg();
    if (!FakturaNumer().isEmpty() &&
        !MsgAsk(QStringLiteral("Już wystawiono fakturę do tej rezerwacji! Czy wystawić kolejną?") + htNl +
                QStringLiteral("Program zapamięta dane tylko ostatniej faktury.")))
        AbortMsg();
    if (htRekordy<TNaleznosc>(Naleznosci()).isEmpty() &&
        !MsgAsk(QStringLiteral("Nie wprowadzono żadnych należności za usługi podstawowe. Czy kontynuować?") + htNl +
                QStringLiteral("Wprowadź należności za noclegi i podstawowe usługi w oknie edycji rezerwacji.")))
        AbortMsg();
    if (!MsgAsk(QStringLiteral("Czy wystawić fakturę i rozliczyć tę rezerwację?") + htNl +
                QStringLiteral("Wartość sprzedaży: ") + ZlotyText(false, SumaNaleznosci() + SumaTowarowUslug())))
        AbortMsg();
    // the answers only count once the invoice is kept: a refused one leaves the stay as it was
    const Currency stawka = hotel->StawkaVAT();
    // Until it is handed to the invoice store, the new invoice belongs to this method and has to
    // be deleted on the ways out before that.
    auto* f = new TFaktura();
    try {
        f->Lock();
        f->Nabywca()->CopyFrom(GetPlatnik());
        f->SetDoDokumentu(Numer());
        f->SetGUID_Rezerwacji(sGUID());
        f->SetWgCenBrutto(true);
        // the stay is sold when the guest leaves: that is the sale date, whenever it is invoiced
        if (DataWyjazdu() != 0)
            f->SetDataSprzedazy(std::floor(DataWyjazdu()));
        auto linia = [f](const QString& nazwa, Currency ilosc, const QString& jm, Currency cena, Currency vat) {
            auto* t = new TTowar();
            t->WypelnijZDanych(nazwa, ilosc, jm, cena, vat, QString(), QString(), Currency(), QString(), true);
            f->DodajPozycje(t);
        };
        // Each due that is not cancelled becomes one line with quantity 1 at the hotel's
        // accommodation rate; goods further down keep a VAT rate of their own. Three dues and two
        // goods thus make five lines.
        for (TNaleznosc* n : htRekordy<TNaleznosc>(Naleznosci()))
            if (!n->Anulowana())
                linia(n->Tytulem(), Currency::fromInt(1), QStringLiteral("usł."), n->Kwota(), stawka);
        // goods and services sold during the stay are on the invoice too, so its total is the
        // sale value the question showed
        for (int i = 0; i < TowaryUslugi()->Count(); ++i) {
            T_WoxBaseObject* o = TowaryUslugi()->GetItem(i);
            if (auto* t = dynamic_cast<TTowar*>(o); t && !t->GetUsuniety()) {
                // The invoice gets a copy, because the original remains in the reservation's list
                // and both owners would otherwise free the same object.
                auto* kopia = new TTowar();
                kopia->CopyDaneFrom(t);
                f->DodajPozycje(kopia);
            } else if (auto* g = dynamic_cast<TGenTowarUsluga*>(o); g && !g->GetUsuniety()) {
                linia(g->Nazwa(), g->Ilosc(), g->jm().isEmpty() ? QStringLiteral("szt.") : g->jm(), g->Cena(),
                      g->StawkaVAT());
            }
        }
        f->Unlock();
    } catch (...) {
        delete f;
        throw;
    }
    // Edited first; then the invoice and the stay's settlement are one unit (the store says
    // why neither was kept). What the editor decides for other stores (the payment of an
    // invoice marked paid) goes into the same unit.
    TZapisRazem razem(*f);
    // When the editor is cancelled the invoice is dropped and the reservation keeps its flags,
    // whatever was answered above.
    if (!f->Edytuj()) {
        delete f;
        return false;
    }
    // Begins once the editor is closed, so the transaction does not stay open while the user is
    // typing. Leaving before Zatwierdz means that the unit is not confirmed.
    TTransakcjaBaz zapis;
    if (!DodajDoListy(BazaFaktur(), f, true))
        return false;
    razem.Zapisz();
    // The invoice data are read only now, as number, date and amount could still change in the
    // editor. The lock joins the changes of the reservation into one.
    Lock();
    if (zrealizowac)
        SetZrealizowana(true);
    if (zamknac)
        SetZamknieta(true);
    SetFakturaNumer(f->Numer());
    SetFakturaBrutto(f->Brutto());
    SetFakturaZDnia(f->DataWystawienia());
    SetRozliczona(true);
    SetGUID_Faktury(f->sGUID());
    Unlock();
    // The settlement is finished only when the commit succeeds, so callers must look at the result
    // and not assume an invoice because the editor was accepted.
    return zapis.Zatwierdz();
}

TIndeks* TRezerwacja::BuildIndeks()
{
    TIndeks* ix = T_Rezerwacja::BuildIndeks();
    ix->Numer = Numer();
    ix->Data = DataPrzyjazdu();
    ix->Kwota = WartoscPobytu();
    ix->Tytul = GetNazwaObiektu();
    return ix;
}

QString TRezerwacja::GetNazwaObiektu()
{
    return JoinValues(QStringLiteral(" "),
                      {GetStatus(), SafeDaneNazwa(Klient()),
                       PluralText(IleDni(), QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni")),
                       PluralText(IleOsob(), QStringLiteral("osoba"), QStringLiteral("osoby"), QStringLiteral("osób"))});
}

QString TRezerwacja::GetZnacznikText() const
{
    auto* self = const_cast<TRezerwacja*>(this);
    return JoinValues(QStringLiteral(" "),
                      {self->GetNazwaObiektu(), QStringLiteral("przyjazd"), htDataKrotka(DataPrzyjazdu()),
                       QStringLiteral("wyjazd"), htDataKrotka(DataWyjazdu()), htNl, self->Klient()->Wizytowka(0), htNl,
                       OpisSerwisu(), MoneyText(true, WartoscPobytu())});
}

void TRezerwacja::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Rezerwacja::FillPlaceholders(s);
    auto ustaw = [&s](const QString& k, const QString& v) { s.SetLine(k, v); };
    // A flag writes TAK when it holds and leaves its key alone when it does not, so the key may be
    // absent from the fields.
    auto tak = [&](bool jest, const QString& k) {
        if (jest)
            ustaw(k, QStringLiteral("TAK"));
    };
    auto kwota = [](Currency c) { return MoneyTextNZ(true, c); };
    // There may be no default user; the fields of the HOTEL group are then asked for with null
    // instead of data.
    TUzytkownik* u = DomyslnyUzytkownik();
    TwoxWzorce::DodajPolaDanych(u ? dynamic_cast<TDane*>(u->GetOdbiorca()) : nullptr, QStringLiteral("HOTEL"), s);
    TwoxWzorce::DodajPolaDanych(Klient(), QStringLiteral("KLIENT"), s);
    TwoxWzorce::DodajPolaDanych(GetPlatnik(), QStringLiteral("PŁATNIK"), s);
    ustaw(QStringLiteral("DATA"), FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), Now()));
    QString opis;
    OpisDanychHTML(Klient(), false, opis);
    ustaw(QStringLiteral("DANE"), HtmlToPlainText(opis));
    opis.clear();
    OpisDanychHTML(GetPlatnik(), false, opis);
    ustaw(QStringLiteral("DANE-PLATNIKA"), HtmlToPlainText(opis));
    if (TPokoj* p = GetPokoj())
        ustaw(QStringLiteral("POKOJ"), p->GetZnacznikText());
    ustaw(QStringLiteral("NUMER-POKOJU"), NrPokoju());
    THotel* h = BiezacyHotel();
    ustaw(QStringLiteral("OPIS-HOTELU"), h->GetZnacznikText());
    opis.clear();
    OpisDanychHTML(h->Dane(), false, opis);
    ustaw(QStringLiteral("DANE-HOTELU"), HtmlToPlainText(opis));
    tak(Potwierdzona(), QStringLiteral("POTWIERDZONA"));
    tak(Anulowana(), QStringLiteral("ANULOWANA"));
    tak(InnyPlatnik(), QStringLiteral("INNY-PŁATNIK"));
    tak(IleDzieci() > 0, QStringLiteral("DZIECKO"));
    tak(Dostawka(), QStringLiteral("DOSTAWKA"));
    tak(Zamknieta(), QStringLiteral("ZAMKNIĘTA"));
    tak(Rozliczona(), QStringLiteral("ROZLICZONA"));
    tak(Zrealizowana(), QStringLiteral("ZREALIZOWANA"));
    tak(ZadanaZaliczka(), QStringLiteral("ŻĄDANA-ZALICZKA"));
    ustaw(QStringLiteral("NUMER"), Numer());
    ustaw(QStringLiteral("UWAGI"), Uwagi());
    ustaw(QStringLiteral("FAKTURA"), FakturaNumer());
    ustaw(QStringLiteral("SKĄD"), Skad());
    ustaw(QStringLiteral("ZA-DOBĘ"), kwota(CenaZaDobe()));
    ustaw(QStringLiteral("DOPŁATA"), kwota(Doplata()));
    ustaw(QStringLiteral("FAKTURA-BRUTTO"), kwota(FakturaBrutto()));
    ustaw(QStringLiteral("ZALICZKA"), kwota(Zaliczka()));
    ustaw(QStringLiteral("DATA-PRZYJAZDU"), DataPrzyjazdu() ? LongDateText(DataPrzyjazdu()) : QString());
    ustaw(QStringLiteral("DATA-WYJAZDU"), DataWyjazdu() ? LongDateText(DataWyjazdu()) : QString());
    // The printed hours are the bounds of the hotel's day, not GodzinaPrzyjazdu and GodzinaWyjazdu
    // of the reservation: a DobaOd of 1200 is printed as the time 12:00.
    ustaw(QStringLiteral("GODZINA-PRZYJAZDU"), TimeHHMMText(HHMMToTime(h->DobaOd())));
    ustaw(QStringLiteral("GODZINA-WYJAZDU"), TimeHHMMText(HHMMToTime(h->DobaDo())));
    ustaw(QStringLiteral("WPROWADZONO"), Wprowadzono() ? DayMonthYearText(Wprowadzono()) : QString());
    ustaw(QStringLiteral("DATA-FAKTURY"), htDataKrotka(FakturaZDnia()));
    ustaw(QStringLiteral("SERWIS"), IntToStrNZ(_Serwis()));
    ustaw(QStringLiteral("ILE-OSÓB"), IntToStrNZ(IleOsob()));
    ustaw(QStringLiteral("ILE-DNI"), IntToStrNZ(IleDni()));
    ustaw(QStringLiteral("ILE-DZIECI"), IntToStrNZ(IleDzieci()));
    ustaw(QStringLiteral("STANDARD"), OpisSerwisu());
    ustaw(QStringLiteral("LITERKI"), SkrotSerwisu());
    ustaw(QStringLiteral("STATUS"), GetStatus());
    ustaw(QStringLiteral("SUMA-NALEŻNOŚCI"), kwota(SumaNaleznosci()));
    ustaw(QStringLiteral("SUMA-TOWARY-USŁUGI"), kwota(SumaTowarowUslug()));
    ustaw(QStringLiteral("SUMA-WPŁAT"), kwota(SumaWplat()));
    ustaw(QStringLiteral("SALDO"), kwota(Saldo()));
}

bool TRezerwacja::EdytujProsto() { return HotelHooks.OknoRezerwacji && HotelHooks.OknoRezerwacji(*this); }

bool TRezerwacja::WybierzWzorzecWydruku()
{
    // The text is built before the hook is asked, so a failing template ends the printing before a
    // print window opens.
    const QString tekst = TekstPotwierdzenia();
    return HotelHooks.DrukujTekst && HotelHooks.DrukujTekst(QStringLiteral("Potwierdzenie rezerwacji ") + Numer(), tekst, *this);
}

void TRezerwacja::CopyDaneFrom(TWoxBaseObject* source)
{
    // The lock joins the copied fields and the payer into one change and has to be released on the
    // error path too, or the record would stay locked. It is marked as changed even after an
    // error, since part of the data may already have been copied.
    Lock();
    try {
        T_Rezerwacja::CopyDaneFrom(source);
        // The payer is an object of its own beside the plain fields, so it is replaced here
        // separately. A source of another type has none, and the present payer then stays.
        if (auto* r = dynamic_cast<TRezerwacja*>(source))
            TDane::ReplaceCopy(platnik_, r->Platnik(), false, this);
    } catch (...) {
        SetModified(true);
        Unlock();
        throw;
    }
    SetModified(true);
    Unlock();
}

// ---- Restaurant ----

QString TDanie::RodzajDania() const
{
    // The course flags are tested in menu order and the first one set decides; the finer flag is
    // asked only inside its course, so Zupa without Pierwsze does not make a soup. A beer that is
    // also marked as alcohol reads "piwo", because the general flag comes last among them.
    if (Przystawka())
        return QStringLiteral("przystawka");
    if (Pierwsze())
        return Zupa() ? QStringLiteral("zupa") : QStringLiteral("pierwsze");
    if (Drugie())
        return Pizza() ? QStringLiteral("pizza") : QStringLiteral("drugie");
    if (Deser())
        return QStringLiteral("deser");
    if (Napoj()) {
        if (Goracy())
            return QStringLiteral("napój gorący");
        if (Piwo())
            return QStringLiteral("piwo");
        if (Wino())
            return QStringLiteral("wino");
        if (Alkohol())
            return QStringLiteral("akohol");
        return QStringLiteral("napój zimny");
    }
    return QString();
}

int TDanie::KolejnoscDania() const
{
    // The tens separate the courses and the units order the kinds within one, so soups at 20 come
    // before other first courses at 25. BuildIndeks puts the number at the front of the title,
    // where two digits let a text sort follow the menu; a dish without a course gets 0 and comes
    // first.
    if (Przystawka())
        return 10;
    if (Pierwsze())
        return Zupa() ? 20 : 25;
    if (Drugie())
        return Pizza() ? 35 : 30;
    if (Deser())
        return 40;
    if (Napoj())
        return Piwo() ? 54 : Wino() ? 56 : Alkohol() ? 58 : Goracy() ? 52 : 50;
    return 0;
}

// The same flag decides in SumyStolika which of the two VAT sums a dish goes to, so the rate and
// the split agree.
Currency TDanie::StawkaVATDania() const { return Currency::fromInt(PelnyVAT() ? 23 : 8); }

// Each position is rounded by itself, so a table's total is the sum of the amounts shown and not a
// rounding of the exact sum.
Currency TDanie::WartoscDania() const { return RoundMoney(Cena() * Ilosc()); }

int TDanie::KolorDania() const
{
    int k = htBialy;
    if (Przystawka())
        k = 0xE3F2F0;
    else if (Pierwsze())
        k = 0xD8E9D4;
    else if (Drugie())
        k = 0xD3E6EA;
    else if (Deser())
        k = 0xB9A888;
    else if (Napoj())
        k = 0xE7E9D7;
    // A dish without a finer kind gets another shade of its course's colour, which tells a soup
    // from other first courses in the list.
    if (!Alkohol() && !Zupa() && !Pizza() && !Goracy() && !Piwo() && !Wino())
        k = ColorMultiply(k, Currency::fromUnits(12000));
    return k;
}

// Attachments are kept one to a line and the first is the picture. Asking by value(0) gives an
// empty text when there are none.
QString TDanie::ObrazekDania() const { return Zalaczniki().split(QRegularExpression(QStringLiteral("\r?\n"))).value(0); }

QString TDanie::GramaturaTekst() const
{
    if (Gramatura() == 0)
        return QString();
    // Drinks and soups are measured by volume, the rest by weight: 250 is "250ml" for a soup and
    // "250g" for a main course.
    return QString::number(Gramatura()) + (Napoj() || Zupa() ? QStringLiteral("ml") : QStringLiteral("g"));
}

TIndeks* TDanie::BuildIndeks()
{
    TIndeks* ix = T_Danie::BuildIndeks();
    ix->Tytul = JoinValues(QStringLiteral(" "), {QString::number(KolejnoscDania()), RodzajDania(), Nazwa()});
    ix->Numer = Kod();
    ix->Kwota = Cena();
    return ix;
}

void TDanie::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Danie::FillPlaceholders(s);
    const std::pair<bool, const char*> flagi[] = {{Napoj(), "NAPÓJ"},     {Alkohol(), "ALKOHOL"},   {Goracy(), "GORĄCY"},
                                                  {Piwo(), "PIWO"},       {Wino(), "WINO"},         {Przystawka(), "PRZYSTAWKA"},
                                                  {Pierwsze(), "PIERWSZE"}, {Zupa(), "ZUPA"},       {Drugie(), "DRUGIE"},
                                                  {Pizza(), "PIZZA"},     {Deser(), "DESER"}};
    for (const auto& [jest, klucz] : flagi)
        if (jest)
            s.SetLine(QString::fromUtf8(klucz), QStringLiteral("TAK"));
    s.SetLine(QStringLiteral("KOD"), Kod());
    s.SetLine(QStringLiteral("NAZWA"), Nazwa());
    s.SetLine(QStringLiteral("OPIS"), Opis());
    s.SetLine(QStringLiteral("DODATKI"), Dodatki());
    s.SetLine(QStringLiteral("SURÓWKI"), Surowki());
    s.SetLine(QStringLiteral("OPCJE"), Opcje());
    s.SetLine(QStringLiteral("OBRAZKI"), Zalaczniki());
    s.SetLine(QStringLiteral("GRUPA"), Grupa());
    s.SetLine(QStringLiteral("SEZON"), Sezon());
    s.SetLine(QStringLiteral("KARTA"), Nazwa_wKarcie());
    s.SetLine(QStringLiteral("CENA"), MoneyTextNZ(true, Cena()));
    s.SetLine(QStringLiteral("GRAMATURA"), GramaturaTekst());
    s.SetLine(QStringLiteral("RODZAJ"), RodzajDania());
    s.SetLine(QStringLiteral("KOLEJNOŚĆ"), QString::number(KolejnoscDania()));
}

TStolik::TStolik(int mode, TwoxSimpleObject* owner) : T_Stolik(mode, owner), pozycje_(new TwoxInnerList(this)) {}

TStolik::~TStolik()
{
    // The table owns its positions, so they are freed with it.
    pozycje_->FreeAll();
    delete pozycje_;
}

void TStolik::SaveToStream(TwoxStream& stream) const
{
    T_Stolik::SaveToStream(stream);
    pozycje_->SaveToStream(stream);
}

void TStolik::LoadFromStream(TwoxStream& stream)
{
    T_Stolik::LoadFromStream(stream);
    TWoxList* l = pozycje_;
    WczytajListeWewnetrzna(l, stream, this, ClassName());
}

int TStolik::KolorStolika() const
{
    // Later tests win: an earlier day sets the old colour, a booking whose moment is still to come
    // replaces it, and a settled table overrides both. The booking is compared with the present
    // time and not just the day, so it loses its colour as soon as its hour passes.
    int k = htDzien(Data()) < htDzien(Date()) ? 0xE4EFEF : htBialy;
    if (Rezerwacja() && Data() > Now())
        k = 0xE7E9D7;
    if (Rozliczone())
        k = 0xD8E9D4;
    return k;
}

void TStolik::SumyStolika(bool zNapojami, TSumyStolika& s) const
{
    // Starts from zero, so the caller can use the same structure again without clearing it.
    s = TSumyStolika();
    for (int i = 0; i < pozycje_->Count(); ++i) {
        T_WoxBaseObject* o = pozycje_->GetItem(i);
        // Goods count towards the overall quantity and value only. The two VAT sums and the course
        // sums cover dishes alone, so they need not add up to Wartosc when goods are on the bill.
        if (auto* t = dynamic_cast<TTowar*>(o)) {
            s.Ilosc += t->GetIlosc();
            s.Wartosc += t->Wartosc();
            continue;
        }
        auto* d = dynamic_cast<TDanie*>(o);
        // With drinks left out, a drink is missing from the totals as well as from its course.
        // Positions of any other type are passed over.
        if (!d || (d->Napoj() && !zNapojami))
            continue;
        s.Ilosc += d->Ilosc();
        s.Wartosc += d->WartoscDania();
        (d->PelnyVAT() ? s.WartoscPelnyVAT : s.WartoscObnizonyVAT) += d->WartoscDania();
        auto rodzaj = [d](Currency& ilosc, QString& nazwy) {
            ilosc += d->Ilosc();
            AppendSep(nazwy, d->Nazwa(), QStringLiteral(", "));
        };
        // The order is that of RodzajDania, so a dish with several course flags goes into one
        // group. A dish with none still counts in the totals but appears in no group.
        if (d->Przystawka())
            rodzaj(s.IloscPrzystawek, s.Przystawki);
        else if (d->Pierwsze())
            rodzaj(s.IloscPierwszych, s.Pierwsze);
        else if (d->Drugie())
            rodzaj(s.IloscDrugich, s.Drugie);
        else if (d->Deser())
            rodzaj(s.IloscDeserow, s.Desery);
        else if (d->Napoj())
            rodzaj(s.IloscNapojow, s.Napoje);
    }
}

void TStolik::OznaczZamowione()
{
    // Just the dishes without a time are stamped, so a second order at the same table leaves the
    // time of the first one unchanged.
    for (TDanie* d : htRekordy<TDanie>(pozycje_))
        if (d->Zamowione() == 0)
            d->SetZamowione(Now());
}

void TStolik::DoKuchni(TDanie& danie)
{
    // The kitchen gets a copy with quantity 1, so the ordered dish keeps its own quantity and
    // three portions call for three calls. The copy is handed to the table's list.
    auto* k = new TDanieDoKuchni();
    k->CopyDaneFrom(&danie);
    k->SetIlosc(Currency::fromInt(1));
    DodajDoListy(pozycje_, k, true);
}

QString TWzorStolika::GetNazwaObiektu()
{
    return JoinValues(QStringLiteral(" "), {NumerStolika(), NaZewnatrz() ? QStringLiteral("na zewnątrz") : QString(),
                                            Wirtualny() ? QStringLiteral("wirtualny") : QString(),
                                            IleOsob() ? QString::number(IleOsob()) + QStringLiteral("os.") : QString()});
}

TIndeks* TWzorStolika::BuildIndeks()
{
    TIndeks* ix = T_WzorStolika::BuildIndeks();
    ix->Tytul = GetNazwaObiektu();
    // Column and row are padded to four digits so that sorting them as text gives the order on the
    // plan: column 3, row 12 and table 7 give 0003, a tab and 00127. The table number is free text
    // and goes in last, so a percent sign in it is not taken for a place marker.
    ix->Numer = QStringLiteral("%1\t%2%3")
                    .arg(Col(), 4, 10, QLatin1Char('0'))
                    .arg(Row(), 4, 10, QLatin1Char('0'))
                    .arg(NumerStolika());
    return ix;
}

// ---- Stores and queries ----

void ZarejestrujHotel()
{
    // The address data class comes first because hotels and reservations contain such data. The
    // test on HotelClassId lets the method be called again without registering the other classes
    // twice.
    ZarejestrujKlaseDane();
    if (!FindClassById(HotelClassId)) {
        ZarejestrujKlase(THotel::StaticClass(), HotelClassId, BazaHoteluNumer);
        ZarejestrujKlase(TPokoj::StaticClass(), PokojClassId, BazaPokoiNumer);
        ZarejestrujKlase(TOfertaHotelu::StaticClass(), OfertaHoteluClassId, BazaOfertHoteluNumer);
        ZarejestrujKlaseZWzorcami(TRezerwacja::StaticClass(), RezerwacjaClassId, StoreSetOf({BazaRezerwacjiNumer}),
                                  {QStringLiteral("hotel_wzorzec_potwierdzenie_rezerwacji.wox")});
        ZarejestrujKlase(TDanie::StaticClass(), DanieClassId, 0);
        ZarejestrujKlase(TStolik::StaticClass(), StolikClassId, 0);
        ZarejestrujKlase(TDanieDoKuchni::StaticClass(), DanieDoKuchniClassId, 0);
        ZarejestrujKlase(TWzorStolika::StaticClass(), WzorStolikaClassId, 0);
    }
    // Stands outside the test, so a repeated call also drops the clashes noted so far, whose
    // pointers may belong to reservations read earlier.
    htWyczysc(ListaOverbookingu());
}

TBazaX1* BazaHotelu() { return htBaza(BazaHoteluNumer); }
TBazaX1* BazaArchiwumRezerwacji() { return htBaza(BazaArchiwumRezerwacjiNumer); }
TBazaX1* BazaOfertHotelu() { return htBaza(BazaOfertHoteluNumer); }
TBazaX1* BazaPokoi() { return htBaza(BazaPokoiNumer); }
TBazaX1* BazaRezerwacji() { return htBaza(BazaRezerwacjiNumer); }

TwoxTempList& ListaOverbookingu()
{
    // lives as long as the program: the records it names are freed by their stores
    static auto* lista = new TwoxTempList();
    return *lista;
}

THotel* BiezacyHotel()
{
    // The first hotel that is not deleted is the current one. If there is none, a default hotel is
    // created and given to the store, so the result is not null and callers use it without a test;
    // a mere question about prices can thus add a record.
    TBazaX1* b = BazaHotelu();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* h = dynamic_cast<THotel*>(b->GetItem(i)); h && !h->GetUsuniety())
            return h;
    auto* h = new THotel();
    b->AddItem(h);
    return h;
}

Currency CenaZCennika(THotel* h, int osoby, bool dostawka, int serwis)
{
    if (!h)
        return Currency();
    // The list has prices for one to four persons. Any other count, like a price not filled in,
    // gives zero, and callers treat zero as no price.
    Currency c;
    switch (osoby) {
    case 1:
        c = h->Cena1();
        break;
    case 2:
        c = h->Cena2();
        break;
    case 3:
        c = h->Cena3();
        break;
    case 4:
        c = h->Cena4();
        break;
    default:
        break;
    }
    // Leaves before the supplements, so that a missing room price does not come out as the price
    // of meals alone.
    if (c.isZero())
        return Currency();
    if (dostawka)
        c += h->CenaDostawki();
    // The board is charged per person: a price of 180 for two with HB at 40 gives 180 + 2 x 40 =
    // 260.
    switch (serwis) {
    case serwisBB:
        c += h->DoplataBB() * osoby;
        break;
    case serwisHB:
        c += h->DoplataHB() * osoby;
        break;
    case serwisFB:
        c += h->DoplataFB() * osoby;
        break;
    default:
        break;
    }
    return c;
}

void WszystkiePokoje(TwoxTempList& lista)
{
    htWyczysc(lista);
    for (TPokoj* p : htPokoje())
        lista.AddItem(p);
}

int PrzeniesRezerwacjePokoju(TPokoj* pokoj)
{
    if (!pokoj)
        return 0;
    int ile = 0;
    // Walks a separate list of pointers, because the room's own list shrinks with every
    // reservation moved.
    for (TRezerwacja* r : htRekordy<TRezerwacja>(pokoj->ListaRezerwacji())) {
        try {
            // The reservation leaves the room first and gets its number and GUID before it enters
            // the store, as they are the sole link to the room once it is outside the inner list.
            pokoj->ListaRezerwacji()->Remove(r);
            r->SetNrPokoju(pokoj->Numer());
            r->SetGUID_pokoju(pokoj->sGUID());
            BazaRezerwacji()->AddItem(r);
            ++ile;
        } catch (const std::exception&) {
            // After a failure the reservation may lie in no list at all, and then it is put back
            // into the room so that it is not lost. The loop goes on with the next one; the
            // returned count covers the successful moves, so a caller can tell whether some stayed
            // behind.
            if (pokoj->ListaRezerwacji()->IndexOf(r) < 0 && r->ParentList() == nullptr)
                pokoj->ListaRezerwacji()->AddItem(r);
        }
    }
    return ile;
}

QString PietroTekst(const TPokoj* pokoj)
{
    return !pokoj || pokoj->Pietro() <= 0 ? QStringLiteral("parter") : IntToRoman(pokoj->Pietro());
}

int MiejscWPokoju(const TPokoj* p, bool dostawka)
{
    if (!p)
        return 0;
    // A double bed is one bed for two, so it adds a place: two beds with a double make 3 places,
    // and 4 with the extra bed if the room allows one and the caller wants it counted.
    return p->IleLozek() + (p->LozkoMalzenskie() ? 1 : 0) + (dostawka && p->MozliwaDostawka() ? 1 : 0);
}

void ListaWolnychPokoi(TCustomWoxStrings& linie, int noclegi, int osoby, bool pominNiedostepne, bool zCena,
                       bool dlugiTekst, int ilePokoi, bool dostawka, int lozek, TDateTime przyjazd)
{
    linie.Clear();
    for (TPokoj* p : htPokoje()) {
        if (pominNiedostepne && p->Remont())
            continue;
        // Places and beds are tested when one room is sought. For several rooms the guests can be
        // divided among them, so a small room must stay in the list.
        if (ilePokoi == 1 && (MiejscWPokoju(p, dostawka) < osoby || p->IleLozek() < lozek))
            continue;
        // Without an arrival date the rooms are listed regardless of their reservations.
        if (przyjazd != 0 && !p->WolnyOd(noclegi, przyjazd))
            continue;
        QString tekst = dlugiTekst ? p->GetZnacznikText() : p->GetNazwaObiektu();
        if (zCena)
            tekst += QStringLiteral(" ") + MoneyText(true, p->Cena());
        // The room is attached to its line, and the chooser gives it back as an object, as
        // PrzeniesNaInnyPokoj expects. The pointer is borrowed; the room stays with its own list.
        linie.AddObject(tekst, p);
    }
}

namespace {
TPokoj* htPokojWg(const QString& tekst, bool musiByc, bool wgGUID)
{
    // Compares the whole text exactly and returns the first match. With musiByc the search ends in
    // an error message instead of null, so such callers need no test; without it null means not
    // found.
    for (TPokoj* p : htPokoje())
        if ((wgGUID ? p->sGUID() : p->Numer()) == tekst)
            return p;
    if (musiByc)
        MsgErrorAbort(QStringLiteral("Nie znaleziono pokoju o numerze ") + tekst + QStringLiteral("!") + htNl +
                      QStringLiteral("Być może pokój o takim numerze został już usunięty!"));
    return nullptr;
}
} // namespace

TPokoj* PokojWgGUID(const QString& guid, bool musiByc) { return htPokojWg(guid, musiByc, true); }
TPokoj* PokojWgNumeru(const QString& numer, bool musiByc) { return htPokojWg(numer, musiByc, false); }

bool ZajmujeDzien(const TRezerwacja* r, TDateTime dzien)
{
    // A reservation without an arrival date occupies nothing. Cancelled ones are not singled out
    // here, so callers test for them themselves.
    if (!r || r->DataPrzyjazdu() == 0)
        return false;
    const double d = htDzien(dzien);
    const double od = htDzien(r->DataPrzyjazdu());
    // Nights are counted, and the end is left out: two nights from the 10th occupy the 10th and
    // 11th, while the 12th is free for the next guest. Including the departure day would report
    // each change of guests as overbooking.
    return d >= od && d < od + r->IleDni();
}

void WszystkieRezerwacje(TwoxTempList& lista, bool zArchiwum)
{
    // The list borrows the reservations from the rooms, the store and, on request, the archive. It
    // is emptied without freeing, since the previous records still belong to their owners.
    htWyczysc(lista);
    for (TPokoj* p : htRekordy<TPokoj>(BiezacyHotel()->ListaPokoi()))
        for (TRezerwacja* r : htRekordy<TRezerwacja>(p->ListaRezerwacji()))
            lista.AddItem(r);
    for (TRezerwacja* r : htRekordy<TRezerwacja>(BazaRezerwacji()))
        lista.AddItem(r);
    if (zArchiwum)
        for (TRezerwacja* r : htRekordy<TRezerwacja>(BazaArchiwumRezerwacji()))
            lista.AddItem(r);
}

int SzukajRezerwacji(TwoxTempList& lista, const QString& filtr, const QString& klient, const QString& guidGrupy,
                     bool tylkoGrupowe, bool zPrzeszlymi, bool zeZrealizowanymi, bool zAnulowanymi,
                     bool tylkoNierozliczone, const QString& numerPokoju, const QString& numer, TDateTime okresDo,
                     TDateTime okresOd)
{
    // Starts from the full set and then takes out what does not fit. zPrzeszlymi does two things:
    // it brings in the archive and it lets stays that ended before today pass the test below.
    WszystkieRezerwacje(lista, zPrzeszlymi);
    const double dzis = htDzien(Date());
    // Rejected records are collected first and removed after the loop, because removing inside it
    // would move the next record into the current place and skip it.
    QList<T_WoxBaseObject*> odrzucone;
    for (int i = 0; i < lista.Count(); ++i) {
        auto* r = dynamic_cast<TRezerwacja*>(lista.GetItem(i));
        bool zostaje = false;
        try {
            // An empty text or a date of 0 switches its condition off. A room number has to equal
            // one line of NrPokoju, so bookings of several rooms are found too. A settled stay
            // with a balance other than zero still counts as unsettled. The period takes stays
            // that touch it: arrival on the 10th and departure on the 12th fit a period that
            // begins on the 12th.
            zostaje = r && (!r->Anulowana() || zAnulowanymi) && (htDzien(r->DataWyjazdu()) >= dzis || zPrzeszlymi) &&
                      (!r->Zrealizowana() || zeZrealizowanymi) &&
                      (numerPokoju.isEmpty() ||
                       r->NrPokoju().split(QRegularExpression(QStringLiteral("\r?\n"))).contains(numerPokoju)) &&
                      (!tylkoNierozliczone || !r->Rozliczona() || !r->Saldo().isZero()) &&
                      (klient.isEmpty() || MatchesDane(klient, *r->Klient())) &&
                      (numer.isEmpty() || MatchesAllWords(numer, r->Numer())) && (!tylkoGrupowe || !r->GUID_grupy().isEmpty()) &&
                      (guidGrupy.isEmpty() || r->GUID_grupy() == guidGrupy) &&
                      (okresDo == 0 || htDzien(r->DataPrzyjazdu()) <= htDzien(okresDo)) &&
                      (okresOd == 0 || htDzien(r->DataWyjazdu()) >= htDzien(okresOd)) && r->PasujeDoFiltra(filtr);
        } catch (const std::exception&) {
            // A reservation that cannot be read is left out of the result, so one bad record does
            // not end the whole search.
            zostaje = false;
        }
        if (!zostaje)
            odrzucone << lista.GetItem(i);
    }
    for (T_WoxBaseObject* o : odrzucone)
        lista.RemoveItem(o);
    return lista.Count();
}

int GoscieWOkresie(TwoxTempList& lista, const QString& filtr, TDateTime okresDo, TDateTime okresOd)
{
    // The reservations go into a local list, so the caller's list holds guests alone. The search
    // runs without past stays: departures before today and the archive do not appear, even for an
    // earlier period.
    TwoxTempList rezerwacje;
    SzukajRezerwacji(rezerwacje, QString(), QString(), QString(), false, false, true, true, false, QString(), QString(),
                     okresDo, okresOd);
    htWyczysc(lista);
    for (int i = 0; i < rezerwacje.Count(); ++i) {
        auto* r = dynamic_cast<TRezerwacja*>(rezerwacje.GetItem(i));
        // The search was allowed to return cancelled stays, so they are dropped here; their guests
        // are not expected.
        if (!r || r->Anulowana())
            continue;
        for (TKontrahent* k : htRekordy<TKontrahent>(r->Goscie()))
            if (k->PasujeDoFiltra(filtr))
                lista.AddItem(k);
    }
    return lista.Count();
}

QString TekstWzorcaHotelu(const QString& nazwa, const TCustomWoxStrings& pola)
{
    // A file of that name in one of the template folders comes before the built-in text. The
    // folders only decide whether such a file exists; WypelnijWzorzec gets the bare name and finds
    // it by itself.
    for (const QString& folder : FolderyWzorcow())
        if (QFileInfo::exists(QDir(folder).filePath(nazwa)))
            return WypelnijWzorzec(nazwa, pola, false);
    // the built-in one through the template look-up, so that the user's own copy made in the
    // template list ("moj_...") is printed in its place; a failure has been shown
    const QString tekst = WypelnijWzorzec(QStringLiteral(":/hotel/wzorce/") + nazwa, pola, true);
    // An empty text means that the template failed. Stopping here keeps callers from mailing or
    // printing a blank confirmation.
    if (tekst.isEmpty())
        AbortMsg();
    return tekst;
}

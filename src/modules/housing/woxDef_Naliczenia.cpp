/*
 * Builds charges for premises, prices and totals them, turns them into invoices and renders them
 * as print text and a QR payment code. A TNaliczenie keeps its TSkladnik components in an inner
 * list that is created on first use and streamed right after the charge's own fields. Each
 * component works out its own value, and the charge's totals add these up, leaving out cancelled
 * components. The premises come from the owner or from a stored GUID, and the community comes from
 * the premises, so either can be absent. A change to a component, or to a charge that isn't a
 * forecast, ends in WspolnotyZmienione.
 */
#include "modules/housing/woxDef_Naliczenia.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxVAT.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "printing/qr/woxKodQR.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"

#include <algorithm>
#include <cmath>

// Entries with a number name a stored slot, counted separately for each value type. WOX_PROP_RO
// entries list a getter alone, for values that are computed, and WOX_PROP entries list a getter
// with its setter.
WOX_DEFINE_CLASS(T_starySkladnik,
    WOX_MIKRO_BOOL(Anulowany, 0), WOX_MIKRO_BOOL(_FunduszRem, 1), WOX_MIKRO_BOOL(_Zaliczka, 2),
    WOX_MIKRO_STRING(Tytulem, 0), WOX_MIKRO_STRING(Jm, 1), WOX_MIKRO_CURRENCY(Ilosc, 0), WOX_MIKRO_CURRENCY(Stawka, 1),
    WOX_MIKRO_CURRENCY(_VAT, 2), WOX_MIKRO_INTEGER(_Media, 0), WOX_MIKRO_INTEGER(_intTyp, 1))
WOX_DEFINE_CLASS(TSkladnik,
    WOX_PROP_RO(OkresNaliczenia, OkresNaliczenia), WOX_PROP_RO(NazwaWspolnoty, NazwaWspolnoty),
    WOX_PROP_RO(NazwaLokalu, NazwaLokalu), WOX_PROP_RO(Wartosc, Wartosc), WOX_PROP_RO(Rodzaj, Rodzaj),
    WOX_PROP(TypMediow, TypMediowInt, SetTypMediowInt), WOX_PROP(TypSkladnika, TypSkladnikaInt, SetTypSkladnikaInt),
    WOX_PROP_RO(Media, Media), WOX_PROP_RO(ZaMedia, ZaMedia), WOX_PROP_RO(RodzajLicznika, RodzajLicznika),
    WOX_PROP_RO(ZW, ZW), WOX_PROP_RO(CW, CW), WOX_PROP_RO(CO, CO), WOX_PROP_RO(Scieki, Scieki))
WOX_DEFINE_CLASS(T_stareNaliczenie,
    WOX_MIKRO_BOOL(_res, 0), WOX_MIKRO_BOOL(Anulowane, 1), WOX_MIKRO_BOOL(Miesieczne, 2), WOX_MIKRO_BOOL(_SaSkladniki, 3),
    WOX_MIKRO_BOOL(FormularzPrzelewu, 4), WOX_MIKRO_BOOL(KodQR, 5),
    WOX_MIKRO_STRING(OpisNaliczenia, 0), WOX_MIKRO_STRING(_NumerFaktury, 1), WOX_MIKRO_STRING(Dopisek, 2),
    WOX_MIKRO_STRING(Numer, 3), WOX_MIKRO_STRING(GUID_Lokalu, 4), WOX_MIKRO_STRING(_NumerKonta, 5),
    WOX_MIKRO_STRING(TekstPod, 6), WOX_MIKRO_STRING(GUID_Faktury, 7),
    WOX_MIKRO_CURRENCY(_Kwota, 0), WOX_MIKRO_CURRENCY(VAT, 1),
    WOX_MIKRO_DATE(Data, 0), WOX_MIKRO_DATE(_DataFaktury, 1), WOX_MIKRO_DATE(_TerminPlatnosci, 2),
    WOX_MIKRO_INTEGER(_ZaMiesiacRok, 0))
WOX_DEFINE_CLASS(TNaliczenie,
    WOX_PROP_RO(Za_Media_ZW, Za_Media_ZW), WOX_PROP_RO(Za_Media_CW, Za_Media_CW), WOX_PROP_RO(Za_Media_CO, Za_Media_CO),
    WOX_PROP_RO(Za_Media_Scieki, Za_Media_Scieki), WOX_PROP_RO(Za_MediaRazem, Za_MediaRazem), WOX_PROP_RO(Suma, Suma),
    WOX_PROP_RO(Suma_Eksploatacja, Suma_Eksploatacja), WOX_PROP_RO(Suma_Zaliczki, Suma_Zaliczki),
    WOX_PROP_RO(Suma_Smieci, Suma_Smieci), WOX_PROP_RO(Suma_Inne, Suma_Inne), WOX_PROP_RO(Suma_FunduszRem, Suma_FunduszRem),
    WOX_PROP_RO(NazwaWspolnoty, NazwaWspolnoty), WOX_PROP_RO(OpisLokalu, OpisLokalu), WOX_PROP_RO(NumerLokalu, NumerLokalu),
    WOX_PROP_RO(NazwaLokatora, NazwaLokatora), WOX_PROP_RO(EmailLokatora, EmailLokatora), WOX_PROP_RO(Miesiac, Miesiac),
    WOX_PROP_RO(Rok, Rok), WOX_PROP_RO(RRMM, RRMM), WOX_PROP_RO(ZaOkres, ZaOkres), WOX_PROP_RO(NazwaDokumentu, NazwaDokumentu),
    WOX_PROP_RO(Tytulem, Tytulem), WOX_PROP_RO(Okres, Okres), WOX_DATE(TerminPlatnosci, TerminPlatnosci, SetTerminPlatnosci),
    WOX_PROP(NumerKonta, NumerKonta, SetNumerKonta), WOX_PROP_RO(IleSkladnikow, IleSkladnikow),
    WOX_PROP_RO(NumerFaktury, NumerFaktury), WOX_DATE_RO(DataFaktury, DataFaktury),
    WOX_PROP_RO(SaldoNaDzienNaliczenia, SaldoNaDzienNaliczenia),
    WOX_PROP_RO(DoZaplatyNaDzienNaliczenia, DoZaplatyNaDzienNaliczenia), WOX_PROP_RO(QRmozliwy, QRmozliwy),
    WOX_PROP_RO(PrzelewMozliwy, PrzelewMozliwy))

namespace {

// Counted from 0, so Okres subtracts 1 from the month. The names contain Polish letters and have
// to be read with fromUtf8.
const char* const nalMiesiace[] = {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień",
                                   "wrzesień", "październik", "listopad", "grudzień"};

QString nalData(TDateTime d) { return DateTimeText(0, d); }
QString nalZl(Currency c) { return ZlotyText(false, c); }

// A day of the month, the month's last day when the month is shorter.
TDateTime nalDzienMiesiaca(int rok, int miesiac, int dzien)
{
    // A day setting of 31 gives 30 April, and 28 or 29 February depending on the year. Without the
    // cap EncodeDateTime would be asked for a date that doesn't exist.
    return EncodeDateTime(rok, miesiac, std::min(dzien, DaysInMonth(miesiac, rok)));
}

// Whole numbers without decimals, empty for 0.
QString nalIlosc(Currency c)
{
    if (c.isZero())
        return QString();
    return FormatAmount(c, ExactDecimals(c, 0), false);
}

} // namespace

// ---- TSkladnik ----

TSkladnik::TSkladnik(int mode, TwoxSimpleObject* owner) : T_starySkladnik(mode, owner)
{
    BezZmian([&] {
        // With a quantity of 1, a component that is given only a rate is worth that rate and not
        // zero.
        SetIlosc(Currency::fromInt(1));
        // The value is below zero, so Wartosc adds no VAT until a positive rate is set.
        Set_VAT(Currency::fromInt(-2));
    });
}

// The component is created without an owner and is meant to be handed to a charge's list, as
// NaliczWgStawek does. Its VAT stays at the constructor's default, so its value is the rounded
// product of rate and quantity.
TSkladnik* TSkladnik::CreateZDanymi(const QString& jm, Currency stawka, Currency ilosc, const QString& tytulem,
                                    TTypSkladnika typ)
{
    auto* s = new TSkladnik();
    s->SetJm(jm);
    s->SetStawka(stawka);
    s->SetIlosc(ilosc);
    s->SetTytulem(tytulem);
    s->SetTypSkladnika(typ);
    return s;
}

// Gives null for a component that has no owner or whose owner is something other than a charge;
// the text getters below then return an empty string.
TNaliczenie* TSkladnik::GetNaliczenie() const { return dynamic_cast<TNaliczenie*>(GetWlasciciel()); }
QString TSkladnik::OkresNaliczenia() const { return GetNaliczenie() ? GetNaliczenie()->Okres() : QString(); }
QString TSkladnik::NazwaWspolnoty() const { return GetNaliczenie() ? GetNaliczenie()->NazwaWspolnoty() : QString(); }

QString TSkladnik::NazwaLokalu() const
{
    TLokal* l = GetNaliczenie() ? GetNaliczenie()->GetLokal() : nullptr;
    return l ? JoinScalarValues({l->BudynekKlatkaNumer(), QStringLiteral(" · "), l->NazwaLokatora()}) : QString();
}

Currency TSkladnik::Wartosc() const
{
    const Currency iloczyn = Stawka() * Ilosc();
    return _VAT() > Currency() ? GrossFromNet(true, _VAT(), iloczyn) : RoundMoney(iloczyn);
}

TTypSkladnika TSkladnik::TypSkladnika() const
{
    // A stored type takes precedence over the older flags. Anything negative or above
    // skFunduszCelowy counts as skInne. Zero is both the number of skEksploatacja and the state of
    // a record with no type, so it falls through to the flags below.
    if (_intTyp() != 0)
        return _intTyp() > 0 && _intTyp() <= int(skFunduszCelowy) ? TTypSkladnika(_intTyp()) : skInne;
    // Tested before the medium because a repair fund component has media_NIC as its medium and
    // would otherwise come out as skEksploatacja.
    if (_FunduszRem())
        return skFunduszRemontowy;
    const int m = _Media();
    // With no medium and no stored type, only the title can tell waste collection from general
    // upkeep. Letter case is ignored, but the rest of the title must match exactly.
    if (m == media_NIC)
        return Tytulem().compare(QStringLiteral("wywóz nieczystości stałych"), Qt::CaseInsensitive) == 0 ? skSmieci
                                                                                                            : skEksploatacja;
    // Keeps m - 1 inside the two four-element tables below.
    if (m < 1 || m > 4)
        return skInne;
    // The tables follow the medium numbers 1 to 4. A record with _Media 2 and _Zaliczka set takes
    // zaliczki[1], which is skCW_Zaliczka. The old flags can't express a settlement, so those
    // types come only from _intTyp.
    static const TTypSkladnika zaliczki[] = {skZW_Zaliczka, skCW_Zaliczka, skCO_Zaliczka, skScieki_Zaliczka};
    static const TTypSkladnika zuzycia[] = {skZW_Zuzycie, skCW_Zuzycie, skCO_Zuzycie, skScieki_Zuzycie};
    return _Zaliczka() ? zaliczki[m - 1] : zuzycia[m - 1];
}

// Writes the older flags together with the type, so code reading either form sees the same kind of
// component. For 5, skCW_Zuzycie, the fund and advance flags are cleared and the medium becomes
// media_CW. Type 6 sets the same flags, so only _intTyp tells consumption from settlement.
void TSkladnik::SetTypSkladnika(TTypSkladnika v)
{
    const int k = int(v);
    Lock();
    Set_intTyp(k);
    Set_FunduszRem(k == skFunduszRemontowy);
    // The media types run in groups of three, advance, consumption and settlement, so the advances
    // are the first of each group.
    Set_Zaliczka(k == 1 || k == 4 || k == 7 || k == 10);
    // Each range is one group of three; 0 and everything from 13 up have no medium. A type
    // inserted into the middle of the enum would shift these ranges.
    Set_Media(k >= 1 && k <= 3 ? media_ZW : k >= 4 && k <= 6 ? media_CW : k >= 7 && k <= 9 ? media_CO : k >= 10 && k <= 12 ? media_Scieki : media_NIC);
    Unlock();
}

QString TSkladnik::Media() const { return ZaMedia() ? TStawkaZaMedia::NazwaMedium(_Media()) : QString(); }

// Returns the numbers of TRodzajLicznika. Sewage has no meter kind of its own and gives 0, which
// TLicznik::PasujeDoRodzaju treats as accepting any kind, so a caller should check for 0 before
// using it as a filter.
int TSkladnik::RodzajLicznika() const
{
    switch (TypMediow()) {
    case media_ZW: return 1;
    case media_CW: return 2;
    case media_CO: return 3;
    default: return 0;
    }
}

QString TSkladnik::NazwaTypu(TTypSkladnika typ)
{
    // Indexed by the type's number, from 0 for upkeep to 16 for skFunduszCelowy. A new type needs
    // its text at the same position, and the range check below has to follow the last one.
    static const char* const teksty[] = {"eksploatacja", "ZW zaliczka za zimną wodę", "ZW zużycie zimnej wody",
        "ZW rozliczenie zimnej wody", "CW zaliczka za ciepłą wodę", "CW zużycie ciepłej wody", "CW rozliczenie ciepłej wody",
        "CO zaliczka za ogrzewanie", "CO zużycie ogrzewania", "CO rozliczenie ogrzewania", "zaliczka za ścieki",
        "zużycie ścieków", "rozliczenie ścieków", "opłata za śmieci", "fundusz remontowy", "inne", "fundusz celowy"};
    const int k = int(typ);
    return k >= 0 && k <= int(skFunduszCelowy) ? QString::fromUtf8(teksty[k]) : QString();
}

void TSkladnik::Changed()
{
    T_starySkladnik::Changed();
    WspolnotyZmienione();
}

TIndeks* TSkladnik::BuildIndeks()
{
    TIndeks* ix = T_starySkladnik::BuildIndeks();
    // The index holds the computed value, so it reflects the rate, quantity and VAT at the time it
    // is built.
    ix->Kwota = Wartosc();
    ix->Tytul = Tytulem();
    return ix;
}

bool TSkladnik::EdytujProsto()
{
    // The editor is a hook that may not be installed. The next line calls it without a second
    // check, so this method relies on FunkcjaNiedostepna not returning.
    if (!WspolnotyHooks.Edytor)
        FunkcjaNiedostepna(QStringLiteral("Składnik naliczenia"));
    return WspolnotyHooks.Edytor(*this);
}

// ---- TNaliczenie ----

TNaliczenie::TNaliczenie(int mode, TwoxSimpleObject* owner) : T_stareNaliczenie(mode, owner) {}

TNaliczenie::~TNaliczenie()
{
    // The charge owns its components: they are freed first, then the list that held them. The
    // pointer is still null when nobody asked for the list.
    if (skladniki_) {
        skladniki_->FreeAll();
        delete skladniki_;
    }
}

// Uses the community's charge day, or the 1st when there is no community or the day isn't set.
TDateTime TNaliczenie::DataNaliczeniaMiesiaca(const TWspolnota* w, int rok, int miesiac)
{
    const int dzien = w ? w->DzienNaliczen() : 0;
    return nalDzienMiesiaca(rok, miesiac, dzien > 0 ? dzien : 1);
}

TDateTime TNaliczenie::TerminMiesiaca(const TWspolnota* w, int rok, int miesiac)
{
    const int dzien = w ? w->PlatnoscDo() : 0;
    TDateTime termin = nalDzienMiesiaca(rok, miesiac, dzien > 0 ? dzien : 10);
    // A due date before the charge date moves on by a month. With charges made on the 25th and
    // payment due by the 10th, the March charge is dated 25 March and due on 10 April. Equal dates
    // are left as they are.
    if (termin < DataNaliczeniaMiesiaca(w, rok, miesiac))
        termin = AddMonths(1, termin);
    return termin;
}

// Makes a charge for one month, or a one-off charge dated and due today when the month or the year
// is 0. An inactive premises is refused. A forecast is stopped through AbortMsg without any text,
// while an ordinary charge explains the reason. The result is in no list and has no components
// yet; NaliczWgStawek adds them.
TNaliczenie* TNaliczenie::CreateDlaLokalu(TLokal* lokal, int miesiac, int rok, bool prognoza)
{
    if (!lokal->Aktywny()) {
        if (prognoza)
            AbortMsg();
        MsgErrorAbortJoin({QStringLiteral("Ten lokal jest nieaktywny."), QStringLiteral("\r\n"),
                           QStringLiteral("Nie możesz wprowadzić naliczenia."), QStringLiteral("\r\n"), lokal->GetZnacznikText()});
    }
    const bool okres = miesiac != 0 && rok != 0;
    TWspolnota* w = lokal->GetWspolnota();
    // A premises can have one monthly charge for a given month. One-off charges skip this check.
    if (okres && lokal->MaNaliczenieMiesiaca(rok, miesiac)) {
        if (prognoza)
            AbortMsg();
        MsgErrorAbortJoin({QStringLiteral("Nie można utworzyć kolejnego naliczenia miesięcznego dla tego lokalu."),
                           QStringLiteral("\r\n"), QStringLiteral("Lokal:"), lokal->BudynekKlatkaNumer(), QStringLiteral("\r\n"),
                           SafeDaneText(lokal->Dane(), 1), QStringLiteral("\r\n"), QStringLiteral("Wspólnota:"),
                           w ? w->Nazwa() : QString(), QStringLiteral("\r\n"), QStringLiteral("Okres:"), rok, miesiac});
    }
    auto* n = new TNaliczenie();
    // Set before the other fields because Changed looks at this flag: once it is true, filling in
    // a forecast doesn't report the communities as changed.
    n->prognoza_ = prognoza;
    n->SetLokal(lokal);
    if (okres) {
        n->SetMiesieczne(true);
        // Packs the period into one number: March 2024 becomes 202403.
        n->Set_ZaMiesiacRok(rok * 100 + miesiac);
        n->SetNumer(QString::number(rok) + QLatin1Char('-') + QString::number(miesiac) + QStringLiteral(": ")
                    + MonthYearText(EncodeDateTime(rok, miesiac, 1)));
        n->SetData(DataNaliczeniaMiesiaca(w, rok, miesiac));
        n->Set_TerminPlatnosci(TerminMiesiaca(w, rok, miesiac));
    } else {
        n->SetData(Date());
        n->Set_TerminPlatnosci(Date());
    }
    // The print options are copied, so changing them later on the premises leaves this charge as
    // it was.
    n->SetFormularzPrzelewu(lokal->FormularzPrzelewu());
    n->SetKodQR(lokal->KodQR());
    return n;
}

// An owner that is a premises comes first. Otherwise the stored GUID is looked up once and the
// result kept in lokal_; a lookup that finds nothing leaves null there and is repeated on the next
// call.
TLokal* TNaliczenie::GetLokal() const
{
    if (auto* l = dynamic_cast<TLokal*>(GetWlasciciel()))
        return l;
    if (!lokal_ && !GUID_Lokalu().isEmpty())
        lokal_ = TLokal::WgGUID(GUID_Lokalu());
    return lokal_;
}

void TNaliczenie::SetLokal(TLokal* lokal)
{
    auto* wlasciciel = dynamic_cast<TLokal*>(GetWlasciciel());
    // A charge held by a premises can't be assigned to another one, because GetLokal would go on
    // returning the owner while the stored GUID named someone else.
    if (wlasciciel && lokal != wlasciciel)
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowe przyporządkowanie naliczenia do lokalu.")});
    lokal_ = lokal;
    if (lokal)
        SetGUID_Lokalu(lokal->sGUID());
}

TWspolnota* TNaliczenie::GetWspolnota() const { return GetLokal() ? GetLokal()->GetWspolnota() : nullptr; }

// Creates the list on first use. The totals below read skladniki_ directly and count on
// IleSkladnikow() being 0 while it is null, so they don't have to create it.
TWoxList* TNaliczenie::Skladniki()
{
    if (!skladniki_) {
        skladniki_ = new TwoxInnerList(this);
        // LoadFromStream reads a list only when this flag is set, so it has to be raised as soon
        // as a list exists.
        if (!_SaSkladniki())
            BezZmian([&] { Set_SaSkladniki(true); });
    }
    return skladniki_;
}

// An index out of range, or an item that isn't a component, ends in AbortMsg, so a caller never
// has to test for null.
TSkladnik* TNaliczenie::Skladnik(int index)
{
    auto* s = index >= 0 && index < IleSkladnikow() ? dynamic_cast<TSkladnik*>(skladniki_->GetItem(index)) : nullptr;
    if (!s)
        AbortMsg();
    return s;
}

Currency TNaliczenie::SumaTypow(std::initializer_list<TTypSkladnika> typy) const
{
    Currency s;
    for (int i = 0; i < IleSkladnikow(); ++i) {
        auto* k = dynamic_cast<TSkladnik*>(skladniki_->GetItem(i));
        if (k && !k->Anulowany() && std::find(typy.begin(), typy.end(), k->TypSkladnika()) != typy.end())
            s += k->Wartosc();
    }
    return s;
}

Currency TNaliczenie::Za_Media_ZW() const { return SumaTypow({skZW_Zaliczka, skZW_Zuzycie, skZW_Rozliczenie}); }
Currency TNaliczenie::Za_Media_CW() const { return SumaTypow({skCW_Zaliczka, skCW_Zuzycie, skCW_Rozliczenie}); }
Currency TNaliczenie::Za_Media_CO() const { return SumaTypow({skCO_Zaliczka, skCO_Zuzycie, skCO_Rozliczenie}); }
Currency TNaliczenie::Za_Media_Scieki() const
{
    return SumaTypow({skScieki_Zaliczka, skScieki_Zuzycie, skScieki_Rozliczenie});
}
Currency TNaliczenie::Za_MediaRazem() const { return Za_Media_ZW() + Za_Media_CW() + Za_Media_CO() + Za_Media_Scieki(); }
// Cuts across the per-medium sums above: a cold water advance is counted here and in Za_Media_ZW
// as well, so the two kinds of subtotal must not be added together.
Currency TNaliczenie::Suma_Zaliczki() const { return SumaTypow({skZW_Zaliczka, skCW_Zaliczka, skCO_Zaliczka, skScieki_Zaliczka}); }

Currency TNaliczenie::Suma() const
{
    // The charge's VAT applies only to its own amount. Components bring values that already
    // include any VAT of theirs.
    Currency s = VAT() > Currency() ? GrossFromNet(true, VAT(), _Kwota()) : _Kwota();
    // A cancelled charge stops here and returns its own amount without the components.
    if (Anulowane())
        return s;
    // a cancelled component is no part of the charge
    for (int i = 0; i < IleSkladnikow(); ++i)
        if (auto* k = dynamic_cast<TSkladnik*>(skladniki_->GetItem(i)); k && !k->Anulowany())
            s += k->Wartosc();
    return s;
}

// fakturaSzukana_ records that the search has been made, so a missing invoice is remembered too
// and the store isn't searched on each call. Changed clears the flag.
TFaktura* TNaliczenie::ZnajdzFakture() const
{
    if (!fakturaSzukana_) {
        faktura_ = nullptr;
        if (!GUID_Faktury().isEmpty()) {
            TKlepsydra klepsydra;
            faktura_ = dynamic_cast<TFaktura*>(BazaFakturWspolnot()->ZnajdzWgGUID(GUID_Faktury()));
        }
        fakturaSzukana_ = true;
    }
    return faktura_;
}

QString TNaliczenie::NazwaWspolnoty() const { return GetWspolnota() ? GetWspolnota()->Nazwa() : QString(); }

QString TNaliczenie::OpisLokalu() const
{
    TLokal* l = GetLokal();
    return l ? JoinScalarValues({l->NazwaLokatora(), l->BudynekKlatkaNumer()}, QStringLiteral(" · ")) : QString();
}

QString TNaliczenie::NumerLokalu() const { return GetLokal() ? GetLokal()->BudynekKlatkaNumer() : QString(); }
QString TNaliczenie::NazwaLokatora() const { return GetLokal() ? GetLokal()->NazwaLokatora() : QString(); }
QString TNaliczenie::EmailLokatora() const { return GetLokal() ? GetLokal()->Dane()->email() : QString(); }

QString TNaliczenie::NazwaDokumentu() const
{
    // A charge that sits in no list is presented as a card of fees, whatever its Miesieczne flag
    // says.
    if (!ParentList())
        return QStringLiteral("Karta opłat");
    return Miesieczne() ? QStringLiteral("Naliczenie miesięczne") : QStringLiteral("Naliczenie");
}

QString TNaliczenie::Tytulem() const
{
    if (prognoza_)
        return JoinScalarValues({QStringLiteral("Prognoza"), Okres()});
    return JoinScalarValues({NazwaDokumentu(), Numer(), QStringLiteral("za"), Okres()});
}

// Gives a month name with the year, such as "marzec 2024", the year alone when there is no valid
// month, and an empty string when the year is 0 as well.
QString TNaliczenie::Okres() const
{
    if (Miesiac() >= 1 && Miesiac() <= 12)
        return QString::fromUtf8(nalMiesiace[Miesiac() - 1]) + QLatin1Char(' ') + QString::number(Rok());
    return Rok() == 0 ? QString() : QString::number(Rok());
}

// The charge's own account number comes first, then the separate account of the premises, and last
// the community's account.
QString TNaliczenie::NumerKonta() const
{
    if (!_NumerKonta().isEmpty())
        return _NumerKonta();
    if (TLokal* l = GetLokal(); l && !l->Dane()->InneKontoDoWplat().isEmpty())
        return l->Dane()->InneKontoDoWplat();
    TWspolnota* w = GetWspolnota();
    return w ? w->Konto() : QString();
}

// The invoice itself is preferred, so a number changed there later shows up here. The number and
// date stored on the charge are used when no invoice is found.
QString TNaliczenie::NumerFaktury() const { return ZnajdzFakture() ? ZnajdzFakture()->Numer() : _NumerFaktury(); }
TDateTime TNaliczenie::DataFaktury() const { return ZnajdzFakture() ? ZnajdzFakture()->DataWystawienia() : _DataFaktury(); }

Currency TNaliczenie::SaldoNaDzienNaliczenia() const
{
    TLokal* l = GetLokal();
    if (!l)
        return Currency();
    TPodsumowanieLokatora p;
    l->ObliczPodsumowanie(p, Data());
    return p.Saldo;
}

Currency TNaliczenie::DoZaplatyNaDzienNaliczenia() const
{
    const Currency s = SaldoNaDzienNaliczenia();
    // A negative balance is a debt: -120.50 gives 120.50 to pay, while a zero or positive balance
    // gives 0.
    return s < Currency() ? -s : Currency();
}

// Stricter than PrzelewMozliwy by the check of the community's NIP, because TekstQR puts that
// number into the code.
bool TNaliczenie::QRmozliwy() const
{
    TWspolnota* w = GetWspolnota();
    return w && SprawdzNRB(NumerKonta()) && SprawdzNIP(w->NIP()) && DoZaplatyNaDzienNaliczenia() > Currency();
}

bool TNaliczenie::PrzelewMozliwy() const
{
    return GetWspolnota() && SprawdzNRB(NumerKonta()) && DoZaplatyNaDzienNaliczenia() > Currency();
}

// Adds one component for each fixed rate that applies to the premises. It appends to whatever is
// already there, so a second call would charge the same rates twice. The charge's date must be set
// first, since it decides which rates are in force.
void TNaliczenie::NaliczWgStawek()
{
    TLokal* l = GetLokal();
    TWspolnota* w = l ? l->GetWspolnota() : nullptr;
    if (!w)
        return;
    TwoxTempList* stawki = w->StaleOplaty();
    for (int i = 0; i < stawki->Count(); ++i) {
        auto* s = dynamic_cast<TStawkaOplat*>(stawki->GetItem(i));
        if (!s)
            continue;
        TTaOplata o;
        // the rates in force on the charge's own date, not today's
        s->NaliczDlaLokalu(l, o, Data());
        // The rate itself decides whether it applies to these premises and reports it in Nalicza.
        if (!o.Nalicza)
            continue;
        // the unit the rate applied, so an area is invoiced in m2
        Skladniki()->Add(TSkladnik::CreateZDanymi(o.JM, o.Stawka, o.Ilosc, o.Tytulem, s->TypSkladnika()));
    }
}

// Starts from cleared sums, so earlier contents of the argument are lost. It covers only
// components that aren't cancelled; unlike Suma, it leaves out the charge's own amount.
void TNaliczenie::SumyWgOplat(TSumyWgOplat& sumy) const
{
    sumy = TSumyWgOplat();
    for (int i = 0; i < IleSkladnikow(); ++i) {
        auto* k = dynamic_cast<TSkladnik*>(skladniki_->GetItem(i));
        if (!k || k->Anulowany())
            continue;
        ++sumy.Ilosc;
        sumy.Dodaj(k->TypOplaty(), 0, k->Wartosc());
    }
    // the per-media amounts belong to the forecast and to the premises' totals
    for (Currency& m : sumy.Media4)
        m = Currency();
    // Runs last, so the totals are formed after the per-media amounts have been cleared.
    sumy.Zsumuj();
}

// Goes from checks to a question, then builds the invoice, lets the user edit it and stores it.
// Nothing is written before the transaction near the end, so declining the question or leaving the
// editor uses up no invoice number.
void TNaliczenie::WystawFakture()
{
    if (TFaktura* f = ZnajdzFakture())
        MsgErrorAbortJoin({QStringLiteral("Już wystawiono fakturę do tego naliczenia!"), QStringLiteral("\r\n"), f->Numer(),
                           QStringLiteral(" · "), DateTimeText(0, f->DataWystawienia())});
    TLokal* lokal = GetLokal();
    TWspolnota* w = GetWspolnota();
    if (!lokal || !w)
        MsgErrorAbortJoin({QStringLiteral("Naliczenie nie jest przypisane do lokalu wspólnoty.")});
    if (!w->WystawiacFaktury())
        MsgErrorAbortJoin({QStringLiteral("Wspólnota"), w->Nazwa(), QStringLiteral("nie ma włączonej opcji wystawiania faktur."),
                           QStringLiteral("\r\n"), QStringLiteral("Przejdź do edycji danych wspólnoty i włącz tę opcję."),
                           QStringLiteral("\r\n"),
                           QStringLiteral("Fakturowanie naliczenia ma sens jedynie w przypadku prowadzenia działalności gospodarczej albo najmu komercyjnego. Pozostałe wspólnoty nie wystawiają faktur.")});
    DomyslnyUzytkownik();
    QString przed = w->NumerFaktury_Przed();
    przed.remove(QLatin1Char('"'));
    // The suffix is a date pattern filled in with today's date, not the charge's.
    const QString po = w->NumerFaktury_Po().isEmpty() ? QString() : FormatDatePL(w->NumerFaktury_Po(), Date());
    // With the prefix "FV/", a last number of 41 and a suffix that comes out as "/2024", this
    // gives "FV/42/2024". The counter itself is raised only when the invoice is saved.
    const QString numer = przed + QString::number(w->OstatniNumerFaktury() + 1) + po;
    if (!MsgAskJoin({QStringLiteral("Czy wystawić fakturę dla tego naliczenia?"), QStringLiteral("\r\n"),
                     QStringLiteral("UWAGA: Naliczenia we wspólnotach mieszkaniowych niezwiązane z działalnością gospodarczą wspólnoty nie powinny być fakturowane."),
                     QStringLiteral("\r\n"), QString(QStringLiteral("Numer dokumentu: ") + numer), QStringLiteral("\r\n"),
                     QStringLiteral("Sprzedawca:"), QStringLiteral("\r\n"), SafeDaneText(w->Dane(), 1), QStringLiteral("\r\n"),
                     QStringLiteral("Nabywca:"), QStringLiteral("\r\n"), SafeDaneText(lokal->Dane(), 1)}))
        return;
    auto* f = new TFaktura();
    try {
        f->Lock();
        f->SetGUID_Wspolnoty(w->sGUID());
        f->Sprzedawca()->CopyFrom(w->Dane());
        // The seller's account is set only when the premises have one of their own for payments.
        if (!lokal->Dane()->InneKontoDoWplat().isEmpty())
            f->SetKontoSprzedawcy(lokal->Dane()->InneKontoDoWplat());
        // a number given here is the one the invoice window shows
        f->SetNumer(numer);
        f->Nabywca()->CopyFrom(lokal->Dane());
        f->SetDataWystawienia(Date());
        // The invoice is issued today, but the sale carries the charge's date.
        f->SetDataSprzedazy(Data());
        f->SetTekstPrzed(GetNazwaObiektu());
        auto linia = [&](const QString& nazwa, Currency ilosc, const QString& jm, Currency cena) {
            auto* t = new TTowar();
            t->WypelnijZDanych(nazwa, ilosc, jm, cena, VAT(), QString(), QString(), Currency(), QString(), true);
            f->DodajPozycje(t);
        };
        // The charge's own amount becomes a single line with a quantity of 1, and is left out when
        // it is zero.
        if (!_Kwota().isZero())
            linia(OpisNaliczenia(), Currency::fromInt(1), QStringLiteral("-"), _Kwota());
        for (int i = 0; i < IleSkladnikow(); ++i) {
            auto* k = dynamic_cast<TSkladnik*>(skladniki_->GetItem(i));
            // a cancelled component is not billed
            if (k && !k->Anulowany())
                linia(k->Tytulem(), k->Ilosc(), k->Jm(), k->Stawka());
        }
        f->Unlock();
    } catch (...) {
        // No store holds the invoice yet, so it has to be deleted here before the exception goes
        // on.
        delete f;
        throw;
    }
    // Edited first; then the invoice, the community's last number and the charge's mark are one
    // unit: a file that refuses any of them keeps none (the store says why) and no message of
    // success follows.
    if (!f->Edytuj()) {
        // The user gave up in the editor; the invoice was never stored, and the counter and the
        // charge are still untouched.
        delete f;
        return;
    }
    {
        TTransakcjaBaz zapis;
        if (!DodajDoListy(BazaFakturWspolnot(), f, true))
            return;
        // The counter moves by one even when the user typed a different number in the invoice
        // window.
        w->SetOstatniNumerFaktury(w->OstatniNumerFaktury() + 1);
        Lock();
        // Read from the invoice and not from numer, because the number may have been changed
        // during editing.
        Set_NumerFaktury(f->Numer());
        Set_DataFaktury(f->DataWystawienia());
        // ZnajdzFakture searches by this GUID. The check at the top of the method has already
        // remembered that there was no invoice, and Changed has to drop that result before the new
        // one can be found.
        SetGUID_Faktury(f->sGUID());
        Unlock();
        if (!zapis.Zatwierdz())
            return;
    }
    MsgInfoJoin({QStringLiteral("Wystawiłem fakturę. Znajdziesz ją w danych wspólnoty."), QStringLiteral("\r\n"), f->Numer(),
                 QStringLiteral("\r\n"), DateTimeText(0, f->DataWystawienia()), QStringLiteral("\r\n"), nalZl(f->Brutto())});
}

// Builds the print as marked-up lines joined with CR LF: heading, premises, balance before,
// component table, balance after and payment details. Without a premises or a community it returns
// an empty string.
QString TNaliczenie::TekstWydruku() const
{
    TLokal* l = GetLokal();
    TWspolnota* w = l ? l->GetWspolnota() : nullptr;
    if (!l || !w)
        return QString();
    TPodsumowanieLokatora przed, teraz;
    // Dates are counted in days with the time as a fraction, so this is midnight at the start of
    // the day before: a charge of 10 March 14:30 gives 9 March. The balance before the charge must
    // not include the charge itself.
    l->ObliczPodsumowanie(przed, std::floor(Data()) - 1);
    // Taken without a date, unlike the summary above; the line printed from it names the day it
    // refers to.
    teraz = l->Podsumowanie();
    const QString nl = QStringLiteral("\r\n");
    QStringList linie;
    linie << JoinScalarValues({QStringLiteral("<left><titlefont>"), QString(QLatin1Char('[') + Numer() + QLatin1Char(']')),
                               QStringLiteral("Naliczenie"), QStringLiteral("za"), Okres(),
                               Dopisek().isEmpty() ? QString() : QStringLiteral(" · ") + Dopisek(), QStringLiteral("</font>")});
    linie << JoinScalarValues({QStringLiteral("<right>Naliczenie na dzień:"), nalData(Data())});
    const QString parking = l->MiejscePostojowe().isEmpty()
                                ? QString()
                                : JoinScalarValues({l->IleMiejscPostojowych(), QStringLiteral("MP"), l->MiejscePostojowe()});
    auto m2 = [](Currency c) { return c.isZero() ? QString() : FormatAmount(c, ExactDecimals(c, 0), false) + QStringLiteral(" m2"); };
    const QString pow = JoinScalarValues({m2(l->PowierzchniaLokalu()), m2(l->PowierzchniaPozostale())}, QStringLiteral("+"));
    const QString osob = l->IloscOsob() ? JoinScalarValues({QStringLiteral("osób:"), l->IloscOsob()}) : QString();
    const QString udzial = JoinScalarValues({QStringLiteral("udział:"), QString(FormatAmount(l->UdzialProc(), 2, false) + QLatin1Char('%'))});
    linie << JoinScalarValues({QStringLiteral("Lokal"), QString(QStringLiteral("<B>") + l->BudynekKlatkaNumer() + QStringLiteral("</B>")),
                               JoinScalarValues({parking, pow, osob, udzial}, QStringLiteral(" · "))});
    linie << SafeDaneNazwa(l->Dane());
    QString przedTekst;
    if (przed.JestNaliczenie)
        przedTekst = JoinScalarValues({QStringLiteral("Ostatnie naliczenie"), QStringLiteral(" · "), QStringLiteral("z dnia"),
                                       nalData(przed.DataNaliczenia), QStringLiteral("na kwotę"),
                                       QString(nalZl(przed.KwotaNaliczenia) + QLatin1Char('.'))});
    // Appended to the text about the last charge, so both, either or neither can stand before the
    // balance.
    if (przed.JestWplata)
        przedTekst = JoinScalarValues({przedTekst, QStringLiteral("Ostatnia wpłata"), QStringLiteral(" · "), QStringLiteral("z dnia"),
                                       nalData(przed.DataWplaty), QStringLiteral("na kwotę"), QString(nalZl(przed.KwotaWplaty) + QLatin1Char('.'))});
    linie << JoinScalarValues({przedTekst, QStringLiteral("="), przed.Stan, QStringLiteral("przed naliczeniem - na dzień"),
                               nalData(przed.NaDzien), QStringLiteral("- wynosi"), QString(nalZl(przed.Saldo) + QLatin1Char('.'))});
    QStringList tabela;
    tabela << QStringLiteral("<table autosizecol=2 header=true frame=true>");
    tabela << QStringList{QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("tytułem"), QStringLiteral("ilość"),
                          QStringLiteral("jm"), QStringLiteral("stawka"), QStringLiteral("wartość")}
                  .join(QLatin1Char('|'));
    // Put at the front of the number cells to align them to the right.
    const QString prawo = QStringLiteral("<p align=\"alRight\">");
    for (int i = 0; i < IleSkladnikow(); ++i) {
        auto* k = dynamic_cast<TSkladnik*>(skladniki_->GetItem(i));
        if (!k || k->Anulowany())
            continue;
        // The first column is the position in the list, not a running count of printed rows. If
        // the second of three components is cancelled, the rows are numbered 1 and 3.
        tabela << QStringList{QString::number(i + 1), k->Rodzaj(), k->Tytulem(), prawo + nalIlosc(k->Ilosc()), k->Jm(),
                              prawo + nalZl(k->Stawka()), prawo + nalZl(k->Wartosc())}
                      .join(QLatin1Char('|'));
    }
    tabela << QStringLiteral("</table>");
    linie << tabela.join(nl);
    linie << JoinScalarValues({QStringLiteral("="), QStringLiteral("Po naliczeniu - na dzień"), nalData(teraz.NaDzien),
                               QStringLiteral("-"), teraz.Stan, QString(nalZl(teraz.Saldo) + QLatin1Char('.'))});
    // Payment instructions appear only when there is something to pay.
    if (!teraz.DoZaplaty.isZero()) {
        linie << QStringLiteral("<B>") + JoinScalarValues({QStringLiteral("Do zapłaty"), QString(nalZl(teraz.DoZaplaty) + QLatin1Char('.'))})
                     + QStringLiteral("</B>");
        // A day outside 1 to 31 falls back to the text naming the 10th, the same day
        // TerminMiesiaca uses when none is set.
        if (w->PlatnoscDo() >= 1 && w->PlatnoscDo() <= 31)
            linie << JoinScalarValues({QStringLiteral("Wpłaty należy dokonać z góry do"), w->PlatnoscDo(),
                                       QStringLiteral("dnia danego miesiąca.")});
        else
            linie << QStringLiteral("Zgodnie z ustawą o własności lokali, wpłat dokonuje się z góry do 10 dnia danego miesiąca.");
        const QString inne = l->Dane()->InneKontoDoWplat();
        auto bank = [](const QString& b) { return b.isEmpty() ? QString() : QLatin1Char('(') + b + QLatin1Char(')'); };
        if (inne.isEmpty())
            linie << JoinScalarValues({QStringLiteral("Numer konta wspólnoty mieszkaniowej:"),
                                       QString(QStringLiteral("<B>") + w->Konto() + QStringLiteral("</B>")), bank(w->Bank())});
        else
            linie << JoinScalarValues({QStringLiteral("Indywidualny numer konta do wpłat:"),
                                       QString(QStringLiteral("<B>") + inne + QStringLiteral("</B>")), bank(l->Dane()->InnyBankDoWplat())});
        // Each hint needs both the option on the charge and the means to carry it out. The
        // condition for the QR code is the one WybierzWzorzecWydruku uses, so the text doesn't
        // mention a code that isn't passed to the print.
        const QString uwagi = JoinScalarValues(
            {FormularzPrzelewu() && PrzelewMozliwy() ? QStringLiteral("Można wykorzystać umieszczony niżej formularz wpłaty.") : QString(),
             KodQR() && QRmozliwy()
                 ? QStringLiteral("Umieszczony w górnej części naliczenia kod QR pozwala wykonać szybki przelew bezpośrednio z aplikacji Państwa banku.")
                 : QString()});
        if (!uwagi.isEmpty())
            linie << uwagi;
    }
    if (!TekstPod().isEmpty())
        linie << nl + TekstPod();
    if (!teraz.Nadplata.isZero())
        linie << JoinScalarValues({QStringLiteral("Nadpłatę w kwocie"), nalZl(teraz.Nadplata),
                                   QStringLiteral("można odliczyć od kolejnej wpłaty.")});
    if (Anulowane())
        linie << QStringLiteral("Naliczenie zostało anulowane.");
    return linie.join(nl);
}

QString TNaliczenie::TekstWydrukuBezHTML() const
{
    QString t = HtmlToPlainText(TekstWydruku());
    // The bars separate table columns and are still there once the markup is gone; tabs keep the
    // columns apart in plain text.
    t.replace(QLatin1Char('|'), QLatin1Char('\t'));
    return t;
}

QString TNaliczenie::TekstQR() const
{
    // This check also covers the pointers below: it requires a community, and a community can only
    // be reached through a premises, so both are set from here on.
    if (!QRmozliwy())
        return QString();
    TLokal* l = GetLokal();
    TWspolnota* w = GetWspolnota();
    const QString tytul = JoinScalarValues({Rok(), Miesiac(), Numer(), QStringLiteral("-"), QStringLiteral("/"), l->Budynek(),
                                            l->Klatka(), l->NrLokalu()});
    return ZlozTekstKoduQR(w->NIP(), QStringLiteral("PL"), NumerKonta(), DoZaplatyNaDzienNaliczenia(), w->NazwaDoQR(), tytul);
}

QString TNaliczenie::NadawcaWydruku() const
{
    TWspolnota* w = GetWspolnota();
    if (!w)
        return QString();
    const TDane* d = w->Dane();
    const QString nl = QStringLiteral("\r\n");
    QString s = SafeDaneNazwa(d) + nl + d->Adres() + nl + JoinScalarValues({d->Kod(), d->Miasto()}) + nl
              + JoinScalarValues({QStringLiteral("NIP:"), d->NIP()});
    // Phone and e-mail get a line only when filled in, so the sender block has no blank lines.
    if (!d->telefon().isEmpty())
        s += nl + JoinScalarValues({QStringLiteral("tel."), d->telefon()});
    if (!d->email().isEmpty())
        s += nl + d->email();
    return s;
}

// Lists the delivery channels switched on for the premises: e-mail address, mobile number and a
// mark for the letter box. Without a premises only the document's name remains.
QString TNaliczenie::DopisekOdbiorcy() const
{
    TLokal* l = GetLokal();
    if (!l)
        return NazwaDokumentu();
    return JoinScalarValues({NazwaDokumentu(), l->WyslacMailem() ? l->Dane()->email() : QString(),
                             l->WyslacSMS() ? l->Dane()->komorka() : QString(),
                             l->DoSkrzynki() ? QStringLiteral("[do skrzynki]") : QString()});
}

QString TNaliczenie::OpisWydruku() const
{
    return Miesieczne() ? JoinScalarValues({NazwaDokumentu(), Miesiac(), QStringLiteral("/"), Rok()}) : NazwaDokumentu();
}

bool TNaliczenie::WybierzWzorzecWydruku()
{
    if (!DokumentyOgolneHooks.StronaAdresowa)
        FunkcjaNiedostepna(QStringLiteral("Drukuj"));
    TLokal* l = GetLokal();
    // The address page is passed a null recipient when the charge has no premises, and an empty QR
    // text when the code is switched off or can't be made.
    return DokumentyOgolneHooks.StronaAdresowa(l ? l->Dane() : nullptr, OpisWydruku(),
                                               KodQR() && QRmozliwy() ? TekstQR() : QString(), DopisekOdbiorcy(),
                                               NadawcaWydruku(), TekstWydruku());
}

void TNaliczenie::Changed()
{
    T_stareNaliczenie::Changed();
    // The GUID of the invoice may be among the changed fields, so the remembered search result is
    // dropped.
    fakturaSzukana_ = false;
    if (!prognoza_)
        WspolnotyZmienione();
}

void TNaliczenie::SaveToStream(TwoxStream& stream) const
{
    // Makes sure the list and its flag exist before the charge's own fields are written. Otherwise
    // the flag could be saved as false while a list followed it, and loading would leave that list
    // unread. The cast is needed because the list is created on demand from a const method.
    const_cast<TNaliczenie*>(this)->Skladniki();
    T_stareNaliczenie::SaveToStream(stream);
    skladniki_->SaveToStream(stream);
}

void TNaliczenie::LoadFromStream(TwoxStream& stream)
{
    T_stareNaliczenie::LoadFromStream(stream);
    // Must mirror SaveToStream: own fields first, then the list. A record whose flag is false is
    // taken to have no list after it, so nothing more is read.
    if (_SaSkladniki())
        WczytajListeWewnetrzna(skladniki_, stream, this, ClassName() + QStringLiteral(" w ") + NazwaPlikuBazy(BazaNaliczenNumer));
}

TIndeks* TNaliczenie::BuildIndeks()
{
    TIndeks* ix = T_stareNaliczenie::BuildIndeks();
    ix->Data = Data();
    ix->Numer = Numer();
    ix->Tytul = GetNazwaObiektu();
    // Asking through Skladniki() creates the list if needed, so the index gets a list even for a
    // charge without components.
    ix->Set_items1(Skladniki());
    return ix;
}

QString TNaliczenie::GetNazwaObiektu()
{
    return JoinScalarValues({QStringLiteral("Naliczenie"), Rok(), Miesiac(), QStringLiteral(":"), nalData(Data())});
}

QString TNaliczenie::GetZnacznikText() const
{
    // The cast is needed because GetNazwaObiektu isn't const, although here it only reads the
    // charge.
    return JoinScalarValues({const_cast<TNaliczenie*>(this)->GetNazwaObiektu(), nalZl(Suma())});
}

TWoxBaseObject* TNaliczenie::GetDaneKontrahenta() { return GetLokal() ? GetLokal()->Dane() : nullptr; }

bool TNaliczenie::EdytujProsto()
{
    // As with a component, the editor hook is called right after this check, so FunkcjaNiedostepna
    // is expected not to return.
    if (!WspolnotyHooks.Edytor)
        FunkcjaNiedostepna(QStringLiteral("Naliczenie"));
    return WspolnotyHooks.Edytor(*this);
}

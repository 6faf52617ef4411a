/*
 * Keeps contracts with people (for work, of mandate, of employment) and the bills paid on them,
 * and turns both into printed texts. A contract gathers its bills from its own inner list and from
 * the wage store by GUID; a bill finds its contract through a kept pointer, its owner or that
 * GUID. For printing, the contract fills a set of placeholders, the bill starts from that set and
 * overwrites part of it, and a template is then filled. Dialogs and printing go through
 * UmowyHooks, and period queries select bills by payment date. ZarejestrujUmowy has to run before
 * records are read, since it makes the classes known and opens the stores.
 */
#include "staff/woxUmowy.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKonwersje.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxSlownie.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "shell/woxNumerowania.h"
#include "staff/woxObliczenieWynagrodzenia.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxOpisDanych.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <memory>

WOX_DEFINE_CLASS(T_Umowa,
    WOX_MEGA_BOOL(SaDAneSkarbowe, 0), WOX_MEGA_BOOL(SaRachunki, 1), WOX_MEGA_BOOL(oDzielo, 2),
    WOX_MEGA_BOOL(LiczZus, 3), WOX_MEGA_BOOL(LiczChorobowe, 4), WOX_MEGA_BOOL(LiczWypadkowe, 5),
    WOX_MEGA_BOOL(LiczZdrowotne, 6), WOX_MEGA_BOOL(oPrace, 7), WOX_MEGA_BOOL(OkresProbny, 8),
    WOX_MEGA_BOOL(CzasNieokreslony, 9), WOX_MEGA_BOOL(Przelewem, 10), WOX_MEGA_BOOL(Wykonano, 11),
    WOX_MEGA_BOOL(PPK, 12), WOX_MEGA_BOOL(LiczKwoteWolna, 13), WOX_MEGA_BOOL(LiczFP, 14),
    WOX_MEGA_BOOL(LiczFGSP, 15), WOX_MEGA_BOOL(KosztyRyczaltowo, 16), WOX_MEGA_BOOL(ZaliczkaNaPodatek, 17),
    WOX_MEGA_BOOL(Koszty50proc, 18), WOX_MEGA_BOOL(LiczKosztyUzyskania, 19), WOX_MEGA_BOOL(PrawaAutorskie, 20),
    WOX_MEGA_BOOL(KosztyDojazdy, 21), WOX_MEGA_BOOL(PodatekRyczalt20proc, 22), WOX_MEGA_BOOL(ToJestCiagDalszy, 23),
    WOX_MEGA_BOOL(MaCiagDalszy, 24), WOX_MEGA_BOOL(LiczUlgeDlaPracownikow, 25),
    WOX_MEGA_STRING(Numer, 0), WOX_MEGA_STRING(MiejsceSporzadzenia, 1), WOX_MEGA_STRING(Naglowek, 2),
    WOX_MEGA_STRING(PrzedmiotUmowy, 3), WOX_MEGA_STRING(Dodatkowe, 4), WOX_MEGA_STRING(StanowiskoSluzbowe, 5),
    WOX_MEGA_STRING(MiejscePracy, 6), WOX_MEGA_STRING(WymiarCzasuPracy, 7), WOX_MEGA_STRING(RozpoczeciePracy, 8),
    WOX_MEGA_STRING(OstatniaTresc, 9), WOX_MEGA_STRING(Nazwa, 10),
    WOX_MEGA_DATE(DataSporzadzenia, 0), WOX_MEGA_DATE(TerminOd, 1), WOX_MEGA_DATE(TerminDo, 2),
    WOX_MEGA_DATE(DataPierwszejWyplaty, 3), WOX_MEGA_DATE(OkresProbnyDo, 4), WOX_MEGA_DATE(Wygenerowana, 5),
    WOX_MEGA_DATE(Edytowana, 6),
    WOX_MEGA_CURRENCY(UmowaBrutto, 0), WOX_MEGA_CURRENCY(WypadkoweProc, 1), WOX_MEGA_CURRENCY(PPK_ekstraPracownikProc, 2),
    WOX_MEGA_CURRENCY(PPK_ekstraPracodawcaProc, 3), WOX_MEGA_CURRENCY(KosztyRyczaltowe, 4),
    WOX_MEGA_INTEGER(_IleKopii, 0), WOX_MEGA_INTEGER(WyplataIleDni, 1), WOX_MEGA_INTEGER(StalaKwotaPrzezIleMiesiecy, 2))

WOX_DEFINE_CLASS(TUmowa,
    woxrtti::prop<static_cast<const TDane* (TUmowa::*)() const>(&TUmowa::Wykonawca)>("Wykonawca"),
    woxrtti::prop<static_cast<const TDane* (TUmowa::*)() const>(&TUmowa::Zleceniodawca)>("Zleceniodawca"),
    WOX_PROP_RO(RolaFirmy, RolaFirmy),
    WOX_PROP_RO(RolaWykonawcy, RolaWykonawcy),
    WOX_PROP_RO(IleRachunkow, IleRachunkow),
    WOX_PROP_RO(Opodatkowanie, Opodatkowanie),
    WOX_PROP_RO(Wynagrodzenie, Wynagrodzenie),
    WOX_ENUM(Typ, TypInt, SetTypInt, QStringLiteral("UmowaoDzielo"), QStringLiteral("UmowaZlecenie"), QStringLiteral("UmowaoPrace")),
    WOX_PROP_RO(Rodzaj, Rodzaj),
    WOX_PROP_RO(Zlecenie, Zlecenie),
    WOX_PROP_RO(Aktywna, Aktywna))

WOX_DEFINE_CLASS(T_Wynagrodzenie,
    WOX_GENERIC_BOOL(Przelewem, 0), WOX_GENERIC_BOOL(MalaUmowa, 1), WOX_GENERIC_BOOL(ZmniejszZaliczkeDoKwoty2021, 2),
    WOX_GENERIC_STRING(RachunekTresc, 0), WOX_GENERIC_STRING(Numer, 1), WOX_GENERIC_STRING(GUID_Umowy, 2),
    WOX_GENERIC_DATE(DataRachunku, 0), WOX_GENERIC_DATE(TerminZaplaty, 1), WOX_GENERIC_DATE(DataZaplaty, 2))

#define WOX_WYN_PROP(Name) WOX_PROP(Name, Name, Set##Name)
WOX_DEFINE_CLASS(TWynagrodzenie,
    WOX_PROP_RO(NowyLad, NowyLad), WOX_PROP_RO(NazwaLadu, NazwaLadu), WOX_PROP_RO(NumerUmowy, NumerUmowy),
    WOX_DATE_RO(DataUmowy, DataUmowy), WOX_PROP_RO(RodzajUmowy, RodzajUmowy), WOX_PROP_RO(RolaFirmy, RolaFirmy),
    WOX_PROP_RO(RolaWykonawcy, RolaWykonawcy), WOX_PROP_RO(Wykonawca_Nazwisko, Wykonawca_Nazwisko),
    WOX_PROP_RO(Wykonawca_Imie, Wykonawca_Imie), WOX_PROP_RO(Wykonawca_PESEL, Wykonawca_PESEL),
    WOX_PROP_RO(Wykonawca_Konto, Wykonawca_Konto), WOX_PROP_RO(Wykonawca_US, Wykonawca_US),
    WOX_WYN_PROP(Brutto), WOX_WYN_PROP(Pracownik_Emerytalne), WOX_WYN_PROP(Pracownik_Rentowe),
    WOX_WYN_PROP(Pracownik_Chorobowe), WOX_WYN_PROP(Pracownik_RazemZUS), WOX_WYN_PROP(Pracownik_PPK),
    WOX_WYN_PROP(Firma_Emerytalne), WOX_WYN_PROP(Firma_Rentowe), WOX_WYN_PROP(Firma_Wypadkowe), WOX_WYN_PROP(Firma_FP),
    WOX_WYN_PROP(Firma_FGSP), WOX_WYN_PROP(Firma_RazemZUS), WOX_WYN_PROP(Firma_PPK), WOX_WYN_PROP(Zdrowotne_Podstawa),
    WOX_WYN_PROP(Zdrowotne), WOX_WYN_PROP(KosztyUzyskania), WOX_WYN_PROP(Dochod), WOX_WYN_PROP(KwotaWolna),
    WOX_WYN_PROP(UlgaDlaPracownikow), WOX_WYN_PROP(PodstawaOpodatkowania), WOX_WYN_PROP(StawkaPodatku),
    WOX_WYN_PROP(Podatek), WOX_WYN_PROP(PodatekWg2021), WOX_WYN_PROP(Podatek_OdliczenieZdrowotne),
    WOX_WYN_PROP(Podatek_InnaKwotaZaliczki), WOX_WYN_PROP(Podatek_Zaliczka), WOX_WYN_PROP(Netto), WOX_WYN_PROP(PPK_Razem),
    WOX_PROP_RO(RazemZUS, RazemZUS), WOX_PROP_RO(RazemPIT, RazemPIT), WOX_PROP_RO(KosztRazem, KosztRazem),
    WOX_PROP_RO(ObciazenieProc, ObciazenieProc), WOX_PROP_RO(DoKsiazki, DoKsiazki))
#undef WOX_WYN_PROP

WOX_DEFINE_CLASS(TRozliczenieWynagrodzenia)

TUmowyHooks UmowyHooks;

namespace {

const QString umCrLf = QStringLiteral("\r\n");

// The position in this array is the variant number that the masks of umPresety test. A text
// inserted in the middle would give the variants after it the flags of their neighbours, so add at
// the end or move the bits too.
const char16_t* const umWariantyDziela[] = {
    u"Umowa o dzieło (bez ZUS, standardowe koszty uzyskania)",
    u"Umowa o dzieło autorskie (bez ZUS, koszty uzyskania 50%)",
    u"Umowa o dzieło oskładkowana (składki ZUS, FP, FGŚP, chorobowe, wypadkowe, zdrowotne, PIT z kwotą wolną)",
    u"Umowa o dzieło autorskie oskładkowana (składki ZUS, FP, FGŚP, wypadkowe, chorobowe, zdrowotne, koszty uzyskania "
    u"50%, PIT z kwotą wolną)",
};
const char16_t* const umWariantyZlecenia[] = {
    u"Umowa zlecenie z PPK (składki ZUS, FP, FGŚP, chorobowe, wypadkowe, zdrowotne, PPK, PIT z kwotą wolną)",
    u"Umowa zlecenie bez PPK (składki ZUS, FP, FGŚP, chorobowe, wypadkowe, zdrowotne, PIT z kwotą wolną)",
    u"Umowa zlecenie z uczniem lub studentem do 26 roku życia (bez ZUS, bez PIT)",
    u"Mała umowa (do 200 zł, ryczałtowe koszty uzyskania, składka zdrowotna)",
};
const char16_t* const umWariantyPracy[] = {
    u"Umowa o pracę z PPK (składki ZUS, FP, FGŚP, chorobowe, wypadkowe, zdrowotne, PPK)",
    u"Umowa o pracę bez PPK (składki ZUS, FP, FGŚP, chorobowe, wypadkowe, zdrowotne)",
    u"Umowa o pracę z uczniem lub studentem do 26 roku życia (bez ZUS, bez PIT)",
};

// The variants of each kind that set a flag, as bit masks (bit n: variant n).
struct umPreset {
    // The setter is held as a member pointer, so UstawWariant can run one loop over the flags
    // instead of a branch for each variant.
    void (T_Umowa::*ustaw)(bool);
    unsigned dzielo, zlecenie, praca;
};
// Bits are read from the right. In the row for the 50 % costs, 0b1010 under dzielo marks variants
// 1 and 3, the two authorship contracts, while 0b1100 in the ZUS row marks variants 2 and 3, the
// two with contributions. Variant 1 therefore gets 50 % costs and no ZUS.
const umPreset umPresety[] = {
    {&T_Umowa::SetZaliczkaNaPodatek, 0xF, 0b1011, 0b011},
    {&T_Umowa::SetLiczKwoteWolna, 0b1110, 0xF, 0},
    {&T_Umowa::SetLiczKosztyUzyskania, 0xF, 0b0111, 0b011},
    {&T_Umowa::SetKosztyRyczaltowo, 0, 0b1000, 0b011},
    {&T_Umowa::SetKoszty50proc, 0b1010, 0, 0},
    {&T_Umowa::SetLiczZus, 0b1100, 0b1011, 0b011},
    {&T_Umowa::SetLiczFP, 0b1100, 0b0011, 0b011},
    // A mandate with compulsory pension insurance owes the FGŚP as well (0.10 % on the company).
    {&T_Umowa::SetLiczFGSP, 0b1100, 0b0011, 0b011},
    {&T_Umowa::SetLiczChorobowe, 0b1100, 0b0011, 0b011},
    {&T_Umowa::SetLiczWypadkowe, 0b1100, 0b0011, 0b011},
    {&T_Umowa::SetLiczZdrowotne, 0b1100, 0xF, 0b011},
    {&T_Umowa::SetPPK, 0, 0b0001, 0b001},
};

// Gives nullptr when the service is not set or its object is not a TDane; the contract's
// constructor then leaves the company side and the place as they are.
const TDane* umWlasnaFirma()
{
    if (StoreServices().WlasnaFirma)
        return dynamic_cast<const TDane*>(StoreServices().WlasnaFirma());
    return nullptr;
}

// An unset date prints as empty text instead of the calendar's day zero.
QString umData(TDateTime d) { return d == 0 ? QString() : DayMonthYearText(d); }
QString umDataKrotka(TDateTime d) { return DateTimeText(0, d); }

// Without the service the answer is no, so ListaRachunkow leaves out stored bills marked as
// deleted.
bool umCzytajUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

// The template's text: a copy in the template folders (the user's own first), else the one the
// program carries.
QString umTekstWzorca(const QString& nazwa, const TCustomWoxStrings& pola)
{
    // A template found in a folder is returned as filled, even when the result is empty. Empty
    // text counts as a failure only for the built-in template below, where it ends the operation.
    for (const QString& folder : FolderyWzorcow())
        if (QFileInfo::exists(QDir(folder).filePath(nazwa)))
            return WypelnijWzorzec(nazwa, pola, false);
    // the built-in one through the template look-up, so that the user's own copy made in the
    // template list ("moj_...") is printed in its place; a failure has been shown
    const QString tekst = WypelnijWzorzec(QStringLiteral(":/staff/wzorce/") + nazwa, pola, true);
    if (tekst.isEmpty())
        AbortMsg();
    return tekst;
}

void umUstaw(TCustomWoxStrings& s, const QString& klucz, const QString& wartosc) { s.SetLine(klucz, wartosc); }

// The sums of the first twenty slots of the bills.
std::array<Currency, 20> umSumy(const QList<TWynagrodzenie*>& rachunki)
{
    // The braces start the sums at zero. The result has slots 0 to 19, so LinieRozliczenia may
    // index it only with those; an amount in a higher slot has to be summed on its own.
    std::array<Currency, 20> s{};
    for (TWynagrodzenie* w : rachunki)
        for (int i = 0; i < 20; ++i)
            s[i] += w->Kwota(i);
    return s;
}

QList<TWynagrodzenie*> umRachunki(const TUmowa& u)
{
    QList<TWynagrodzenie*> wynik;
    // The list is freed on return while the bills' pointers go on to the caller, so the list must
    // not own them. They stay the property of the contract's inner list or of the wage store, and
    // the caller must not free them.
    std::unique_ptr<TwoxTempList> l(u.ListaRachunkow());
    for (int i = 0; i < l->Count(); ++i)
        if (auto* w = dynamic_cast<TWynagrodzenie*>(l->GetItem(i)))
            wynik << w;
    return wynik;
}

bool umWOkresie(TDateTime d, TDateTime od, TDateTime doDnia)
{
    // Whole days are compared, so both ends of the period count in full: a payment at 15:30 on the
    // last day is still inside. A bound of 0 leaves that side open.
    const double dzien = std::floor(d);
    return (od == 0 || dzien >= std::floor(od)) && (doDnia == 0 || dzien <= std::floor(doDnia));
}

void umOkresFiltra(TDateTime& od, TDateTime& doDnia)
{
    // The bounds are zeroed first, so without a filter hook the period is open on both sides and
    // each date fits.
    od = 0;
    doDnia = 0;
    if (UmowyHooks.OkresFiltra)
        UmowyHooks.OkresFiltra(od, doDnia);
}

} // namespace

// ---- TUmowa ----

TUmowa::TUmowa(int mode, TwoxSimpleObject* owner) : T_Umowa(mode, owner), wewnetrzna_(new TwoxInnerList(this))
{
    // The defaults are set inside BezZmian so that a contract just made does not count as changed
    // by the user. The own company goes in as sender, which is the party Zleceniodawca() returns.
    BezZmian([&] {
        SetDataSporzadzenia(Date());
        SetTerminOd(Date());
        if (const TDane* firma = umWlasnaFirma()) {
            SetNadawca(firma);
            SetMiejsceSporzadzenia(firma->Miasto());
        }
    });
}

TUmowa::~TUmowa()
{
    // The bills in the inner list belong to the contract and go with it. Bills kept in the wage
    // store are linked by GUID alone and are not touched here.
    if (wewnetrzna_) {
        wewnetrzna_->FreeAll();
        delete wewnetrzna_;
    }
}

QStringList TUmowa::Warianty(TTypUmowy typ)
{
    QStringList l;
    // The lambda is generic because the three arrays differ in length and so in type; taken by
    // reference, they keep the length that the loop needs.
    auto dodaj = [&](const auto& tab) {
        for (const char16_t* s : tab)
            l << QString::fromUtf16(s);
    };
    switch (typ) {
    case UmowaoDzielo: dodaj(umWariantyDziela); break;
    case UmowaoPrace: dodaj(umWariantyPracy); break;
    default: dodaj(umWariantyZlecenia); break;
    }
    return l;
}

void TUmowa::UstawWariant(TTypUmowy typ, int wariant)
{
    SetTyp(typ);
    // Each flag in the table is written, set or cleared, so changing the variant leaves nothing
    // behind from the former one. Fields outside the table, such as WypadkoweProc or
    // PrawaAutorskie, keep their values.
    for (const umPreset& p : umPresety) {
        // A variant with no bit in the mask clears the flag. The range test comes before the shift
        // because shifting a 32-bit value by a negative count or by 32 and more is undefined.
        const unsigned maska = typ == UmowaoDzielo ? p.dzielo : typ == UmowaoPrace ? p.praca : p.zlecenie;
        (this->*p.ustaw)(wariant >= 0 && wariant < 32 && (maska >> wariant) & 1u);
    }
}

TUmowa* TUmowa::CreateWariant(TTypUmowy typ, int wariant)
{
    // The smart pointer frees the new contract when AbortMsg ends the operation after a cancelled
    // choice.
    std::unique_ptr<TUmowa> u(new TUmowa());
    // A negative variant means that the user is to choose. With no hook it stays negative and the
    // creation is aborted, as it is when the answer lies outside the list. A variant given by the
    // caller skips this check and goes straight to UstawWariant.
    if (wariant < 0) {
        const QString tytul = typ == UmowaoDzielo ? QStringLiteral("Umowa o dzieło")
                            : typ == UmowaoPrace  ? QStringLiteral("Umowa o pracę")
                                                  : QStringLiteral("Umowa zlecenie");
        if (UmowyHooks.WybierzWariant)
            wariant = UmowyHooks.WybierzWariant(tytul, Warianty(typ), QStringLiteral("Wybierz wariant umowy."),
                                                QStringLiteral("Parametry umowy będziesz mógł następnie dopasować"));
        if (wariant < 0 || wariant >= Warianty(typ).size())
            AbortMsg();
    }
    u->BezZmian([&] { u->UstawWariant(typ, wariant); });
    return u.release();
}

TUmowa* TUmowa::CreateKlon(TUmowa& zrodlo)
{
    auto* u = new TUmowa();
    const TDateTime dzis = Date();
    const TDateTime data = zrodlo.DataSporzadzenia();
    // Keeps the distance in days from the contract's date. A contract of 1 March ending on 31
    // March, cloned on 10 May, is moved by 70 days and ends on 9 June, so the month's end is not
    // preserved. An unset date stays unset.
    auto przesun = [&](TDateTime d) { return d == 0 ? TDateTime(0) : d - data + dzis; };
    u->BezZmian([&] {
        // The copy has to come first, since the lines after it replace some of the copied values.
        // Done later, it would bring back the source's number, dates and finished mark.
        u->CopyDaneFrom(&zrodlo);
        u->SetDataSporzadzenia(dzis);
        u->SetDataPierwszejWyplaty(przesun(zrodlo.DataPierwszejWyplaty()));
        u->SetWykonano(false);
        u->SetNumer(QString());
        u->SetTerminOd(przesun(zrodlo.TerminOd()));
        u->SetTerminDo(przesun(zrodlo.TerminDo()));
        // The copied flag describes how the source was stored. SaveToStream sets it again from the
        // clone's own inner list.
        u->SetSaRachunki(false);
    });
    return u;
}

// The cast gives nullptr when the party is missing or of another class, which is why the printing
// methods test the result before use.
TDane* TUmowa::Wykonawca() { return dynamic_cast<TDane*>(GetOdbiorca()); }
TDane* TUmowa::Zleceniodawca() { return dynamic_cast<TDane*>(GetNadawca()); }

TTypUmowy TUmowa::Typ() const
{
    // Two flags hold three kinds: neither one means a mandate. Should both be set, the contract
    // for work wins.
    if (oDzielo())
        return UmowaoDzielo;
    return oPrace() ? UmowaoPrace : UmowaZlecenie;
}

void TUmowa::SetTyp(TTypUmowy t)
{
    // Both flags are written together, so the former kind is cleared and a mandate ends up with
    // neither.
    SetoDzielo(t == UmowaoDzielo);
    SetoPrace(t == UmowaoPrace);
}

QString TUmowa::RolaFirmy() const
{
    switch (Typ()) {
    case UmowaoDzielo: return QStringLiteral("Zamawiający dzieło");
    case UmowaoPrace: return QStringLiteral("Pracodawca");
    default: return QStringLiteral("Zleceniodawca");
    }
}

QString TUmowa::RolaWykonawcy() const
{
    switch (Typ()) {
    case UmowaoDzielo: return QStringLiteral("Wykonawca dzieła");
    case UmowaoPrace: return QStringLiteral("Pracownik");
    default: return QStringLiteral("Zleceniobiorca");
    }
}

QString TUmowa::Rodzaj() const
{
    switch (Typ()) {
    case UmowaoDzielo: return QStringLiteral("o dzieło");
    case UmowaoPrace: return QStringLiteral("o pracę");
    default: return QStringLiteral("zlecenie");
    }
}

bool TUmowa::Aktywna() const
{
    // The last day still counts as active, whatever the hour, because whole days are compared. A
    // contract without an end date stays active until it is marked as done.
    if (TerminDo() != 0 && std::floor(Date()) > std::floor(TerminDo()))
        return false;
    return !Wykonano();
}

int TUmowa::IleRachunkow() const
{
    // Counts what ListaRachunkow gathers at this moment, so the number depends on the setting that
    // shows deleted records. The whole wage store is walked for it; avoid calling it in a tight
    // loop.
    std::unique_ptr<TwoxTempList> l(ListaRachunkow());
    return l->Count();
}

QString TUmowa::Opodatkowanie() const
{
    QString s;
    const QString sep = QStringLiteral(", ");
    if (LiczZus())
        AppendSep(s, QStringLiteral("emerytalne i rentowe"), sep);
    if (LiczChorobowe())
        AppendSep(s, QStringLiteral("chorobowe"), sep);
    if (LiczWypadkowe())
        AppendSep(s, QStringLiteral("wypadkowe ") + NumberText(2, true, QChar(' '), WypadkoweProc().toDouble()) + QStringLiteral("%"), sep);
    if (LiczFP())
        AppendSep(s, QStringLiteral("FP"), sep);
    if (LiczFGSP())
        AppendSep(s, QStringLiteral("FGŚP"), sep);
    if (LiczZdrowotne())
        AppendSep(s, QStringLiteral("zdrowotne"), sep);
    // The 50 % rate is tested before the flat rate, so it wins if both flags are set; with
    // neither, the text says 20 %. FillPlaceholders uses the same order, and the two should stay
    // alike so that screen and print agree.
    if (LiczKosztyUzyskania())
        AppendSep(s, QStringLiteral("koszty uzyskania ") + (Koszty50proc()       ? QStringLiteral("50%")
                                                              : KosztyRyczaltowo() ? QStringLiteral("ryczałt")
                                                                                   : QStringLiteral("20%")),
                  sep);
    // The advance is joined with a plus because it is a tax and not one more contribution in the
    // comma list: "emerytalne i rentowe, FP + zaliczka na PIT".
    if (ZaliczkaNaPodatek())
        AppendSep(s, QStringLiteral("zaliczka na PIT"), QStringLiteral(" + "));
    return s.isEmpty() ? QStringLiteral("(nie ustawiono opodatkowania)") : QStringLiteral("Opodatkowanie umowy: ") + s;
}

QString TUmowa::Wynagrodzenie() const
{
    return QStringLiteral("Wynagrodzenie z umowy: ") + MoneyText(true, UmowaBrutto()) + QStringLiteral(", ") +
           QStringLiteral("płatne ") + (Przelewem() ? QStringLiteral("przelewem") : QStringLiteral("gotówką")) +
           QStringLiteral(" w ciągu ") + QString::number(WyplataIleDni()) + QStringLiteral(" dni");
}

TwoxTempList* TUmowa::ListaRachunkow() const
{
    // The caller owns the list that is returned but not the bills in it. The contract's inner
    // bills come first and the stored ones follow in store order.
    auto* l = new TwoxTempList();
    for (int i = 0; wewnetrzna_ && i < wewnetrzna_->Count(); ++i)
        if (auto* w = dynamic_cast<TWynagrodzenie*>(wewnetrzna_->GetItem(i)))
            l->Add(w);
    // The GUID is the only link from a stored bill to its contract, as written by
    // TWynagrodzenie::SetUmowa.
    const QString guid = const_cast<TUmowa*>(this)->sGUID();
    TBazaX1* b = BazaX1WgNumeru(BazaWynagrodzenNumer);
    const bool usuniete = umCzytajUsuniete();
    // The test for an empty GUID matters: without it a contract lacking one would collect each
    // stored bill whose GUID_Umowy is empty, that is, bills tied to no contract.
    for (int i = 0; b && !guid.isEmpty() && i < b->Count(); ++i)
        if (auto* w = dynamic_cast<TWynagrodzenie*>(b->GetItem(i)))
            if (w->GUID_Umowy() == guid && (usuniete || !w->GetUsuniety()))
                l->Add(w);
    return l;
}

void TUmowa::RachunkiWOkresie(QList<TWynagrodzenie*>& lista, bool tylkoMale, TDateTime od, TDateTime doDnia,
                              bool bezMalych) const
{
    // The list is emptied first, so results of several contracts cannot be gathered here;
    // IleRachunkowWOkresie can do that. Asking for small bills only and for none of them at once
    // gives an empty list.
    lista.clear();
    for (TWynagrodzenie* w : umRachunki(*this)) {
        if (bezMalych && w->MalaUmowa())
            continue;
        if (tylkoMale && !w->MalaUmowa())
            continue;
        // A bill is placed in time by its payment date, not by its own date, and both end days are
        // included. A bound of 0 is not tested.
        if (od != 0 && std::floor(w->DataZaplaty()) < std::floor(od))
            continue;
        if (doDnia != 0 && std::floor(w->DataZaplaty()) > std::floor(doDnia))
            continue;
        lista << w;
    }
}

int TUmowa::IleRachunkowWOkresie(QList<TWynagrodzenie*>* lista, bool wyczysc) const
{
    TDateTime od = 0, doDnia = 0;
    umOkresFiltra(od, doDnia);
    // With wyczysc false the found bills are added to what the list already holds, so a caller can
    // go over several contracts with one list. The returned count covers this contract alone.
    if (lista && wyczysc)
        lista->clear();
    int ile = 0;
    for (TWynagrodzenie* w : umRachunki(*this))
        if (umWOkresie(w->DataZaplaty(), od, doDnia)) {
            ++ile;
            if (lista)
                *lista << w;
        }
    return ile;
}

void TUmowa::LoadFromStream(TwoxStream& stream)
{
    // The order of reading is the stored format: the contract's own fields, the company, the
    // contractor, an old tax record if flagged, then the inner bills. The flags tested below come
    // from this first part, so it cannot be moved.
    T_Umowa::LoadFromStream(stream);
    stream.ReadDaneFields(*Zleceniodawca());
    stream.ReadDaneFields(*Wykonawca());
    // Older records carry one more block here. It is read past and dropped; left in place, it
    // would be taken for the start of the bills.
    if (SaDAneSkarbowe())
        SkipOldDaneRecord(stream);
    // Reading into a contract that already has bills must not add to them, so the old ones are
    // freed first.
    if (wewnetrzna_)
        wewnetrzna_->FreeAll();
    // When no bills follow, a missing list is still created, so that later code finds an empty
    // list to add to.
    if (SaRachunki())
        WczytajListeWewnetrzna(wewnetrzna_, stream, this, ClassName());
    else if (!wewnetrzna_)
        wewnetrzna_ = new TwoxInnerList(this);
}

void TUmowa::SaveToStream(TwoxStream& stream) const
{
    auto* self = const_cast<TUmowa*>(this);
    // Taken from the actual list rather than from the stored flag, which may be out of date after
    // bills were added or removed.
    const bool saRachunki = wewnetrzna_ && wewnetrzna_->Count() > 0;
    // The flags describe the layout written now; they are not a change of the contract.
    self->BezZmian([&] {
        // The old tax block is not written here, so its flag has to be cleared; otherwise the next
        // reading would skip bytes that belong to the bills. Both flags are set before the base
        // class writes them out.
        self->SetSaDAneSkarbowe(false);
        self->SetSaRachunki(saRachunki);
    });
    T_Umowa::SaveToStream(stream);
    // The order must match LoadFromStream exactly, because nothing in the stream marks where a
    // party begins.
    stream.WriteDaneFields(*self->Zleceniodawca());
    stream.WriteDaneFields(*self->Wykonawca());
    if (saRachunki)
        wewnetrzna_->SaveToStream(stream);
}

TIndeks* TUmowa::BuildIndeks()
{
    TIndeks* ix = T_Umowa::BuildIndeks();
    ix->Data = DataSporzadzenia();
    // The subject can run over many lines, so the index gets at most 300 characters of it; the
    // last argument lists line breaks, spaces and punctuation for the shortening.
    ix->Tytul = ShortenText(300, PrzedmiotUmowy(), true, QStringLiteral("\r\n ,.;"));
    ix->Numer = Numer();
    ix->Kwota = UmowaBrutto();
    return ix;
}

QString TUmowa::GetZnacznikText() const
{
    // GetNazwaObiektu of a bill puts this same text after its own date, so a change here also
    // shows in the bill's name and in the cash entry made from it.
    const TDane* wyk = Wykonawca();
    return JoinScalarValues({QStringLiteral("Umowa"), Rodzaj(), QStringLiteral("nr"), Numer(), QStringLiteral("z"),
                             umDataKrotka(DataSporzadzenia()), umCrLf,
                             ShortenText(50, PrzedmiotUmowy(), true, QStringLiteral("\r\n ,.;")), umCrLf,
                             wyk ? wyk->Wizytowka(0) : QString()});
}

void TUmowa::FillPlaceholders(TCustomWoxStrings& s)
{
    // The general fields and those of the two parties go in first and the contract's own follow.
    // TWynagrodzenie::FillPlaceholders calls this method and then replaces some keys, so a key
    // added here also reaches the bill's templates.
    T_Umowa::FillPlaceholders(s);
    TwoxWzorce::DodajPolaDanych(Zleceniodawca(), QStringLiteral("ZLECENIODAWCA"), s);
    TwoxWzorce::DodajPolaDanych(Wykonawca(), QStringLiteral("WYKONAWCA"), s);
    const TDane* firma = Zleceniodawca();
    const TDane* wyk = Wykonawca();
    umUstaw(s, QStringLiteral("NAZWA-UMOWY"), Rodzaj());
    umUstaw(s, QStringLiteral("ROLA-FIRMY"), RolaFirmy());
    umUstaw(s, QStringLiteral("ROLA-WYKONAWCY"), RolaWykonawcy());
    umUstaw(s, QStringLiteral("NUMER"), Numer());
    umUstaw(s, QStringLiteral("MIEJSCOWOŚĆ"), firma ? firma->Miasto() : QString());
    umUstaw(s, QStringLiteral("DATA"), umData(DataSporzadzenia()));
    umUstaw(s, QStringLiteral("MIEJSCE-SPORZĄDZENIA"), MiejsceSporzadzenia());
    umUstaw(s, QStringLiteral("URZĄD-SKARBOWY-NAZWA"), wyk ? wyk->UrzadSkarbowy_PIT() : QString());
    umUstaw(s, QStringLiteral("NAGŁÓWEK"), Naglowek());
    umUstaw(s, QStringLiteral("DZIEŁO"), PrzedmiotUmowy());
    umUstaw(s, QStringLiteral("CZYNNOŚCI"), PrzedmiotUmowy());
    umUstaw(s, Typ() == UmowaoDzielo ? QStringLiteral("DZIEŁO") : Typ() == UmowaoPrace ? QStringLiteral("PRACA") : QStringLiteral("ZLECENIE"),
            QStringLiteral("TAK"));
    umUstaw(s, QStringLiteral("TERMIN-OD"), umData(TerminOd()));
    // Only an employment contract without an end date is printed as open-ended. The other kinds
    // print an empty end date.
    umUstaw(s, QStringLiteral("TERMIN-DO"), Typ() == UmowaoPrace && TerminDo() == 0 ? QStringLiteral("na czas nieokreślony") : umData(TerminDo()));
    umUstaw(s, QStringLiteral("WYNAGRODZENIE"), ZlotyText(false, UmowaBrutto()));
    umUstaw(s, QStringLiteral("WYNAGRODZENIE-SŁOWNIE"), KwotaSlownie(UmowaBrutto()));
    umUstaw(s, QStringLiteral("MIEJSCE"), MiejscePracy());
    umUstaw(s, QStringLiteral("WYMIAR"), WymiarCzasuPracy());
    umUstaw(s, QStringLiteral("STANOWISKO"), StanowiskoSluzbowe());
    umUstaw(s, QStringLiteral("ROZPOCZECIE"), RozpoczeciePracy());
    umUstaw(s, QStringLiteral("WYPŁATA-ILEDNI"), QString::number(WyplataIleDni()));
    // The key is left out altogether when the rights are not transferred, unlike PRZELEWEM and
    // GOTÓWKĄ below, which are set to empty text.
    if (PrawaAutorskie())
        umUstaw(s, QStringLiteral("PRAWA-AUTORSKIE"), QStringLiteral("TAK"));
    umUstaw(s, QStringLiteral("KOSZTY-UZYSKANIA-PROCENT"),
            Koszty50proc() ? QStringLiteral("50%") : KosztyRyczaltowo() ? QStringLiteral("RYCZAŁT") : QStringLiteral("20%"));
    // One of the two keys holds TAK and the other is empty, so a template can choose its wording
    // by either.
    umUstaw(s, QStringLiteral("PRZELEWEM"), Przelewem() ? QStringLiteral("TAK") : QString());
    umUstaw(s, QStringLiteral("GOTÓWKĄ"), Przelewem() ? QString() : QStringLiteral("TAK"));
    // Three wordings are possible: cash, a transfer with the account and its bank, and a transfer
    // without a number when the contractor is missing or has no account entered.
    QString jak;
    if (!Przelewem()) {
        jak = QStringLiteral("w gotówce");
    } else if (wyk && !wyk->Konto().isEmpty()) {
        jak = JoinScalarValues({QStringLiteral("w formie przelewu na rachunek bankowy nr"), wyk->Konto(), QStringLiteral("w banku"),
                                OpisBanku(wyk->Konto())});
    } else {
        jak = QStringLiteral("w formie przelewu na rachunek bankowy");
    }
    umUstaw(s, QStringLiteral("WYPŁATA-JAK"), jak);
    umUstaw(s, QStringLiteral("ILE-EGZ"), QStringLiteral("2"));
    // The pair of carriage return and line feed stands first in the pattern so that it counts as
    // one break. Tried singly, it would leave an empty line after each entry.
    QStringList linie = Dodatkowe().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (Dodatkowe().isEmpty())
        linie.clear();
    // Blank lines stay blank and get no section mark: the lines A, blank, B become "[§] A", blank,
    // "[§] B".
    for (QString& l : linie)
        if (!l.isEmpty())
            l = QStringLiteral("[§] ") + l;
    umUstaw(s, QStringLiteral("DODATKOWE"), linie.join(umCrLf));
}

QString TUmowa::GenerujTresc()
{
    // The flags are tested in the same order as in Typ(), so the template fits the kind shown
    // elsewhere.
    const QString wzorzec = oDzielo() ? QStringLiteral("wzorzec_umowa_o_dzielo.wox")
                          : oPrace()  ? QStringLiteral("wzorzec_umowa_o_prace.wox")
                                      : QStringLiteral("wzorzec_umowa_zlecenie.wox");
    TWoxStrings pola;
    FillPlaceholders(pola);
    // The text is returned and not stored. The caller has to put it into OstatniaTresc, which is
    // what WybierzWzorzecWydruku prints.
    return PrzetworzTekst(umTekstWzorca(wzorzec, pola));
}

QString TUmowa::OpisStron() const
{
    const TDane* firma = Zleceniodawca();
    const TDane* wyk = Wykonawca();
    QString opisFirmy;
    OpisDanychHTML(firma, false, opisFirmy);
    const QString br = QStringLiteral("<br>");
    QString kontakt, dowod, urodzenie, urzad, imie, adres;
    // Without a contractor the texts stay empty and the block is still printed, labels included.
    if (wyk) {
        kontakt = JoinScalarValues({PrefixIfValue(QStringLiteral("tel.:"), TelefonyDanych(*wyk)), PrefixIfValue(QStringLiteral("e-mail:"), wyk->email())},
                                   QStringLiteral(" · "));
        dowod = JoinScalarValues({PrefixIfValue(QStringLiteral("PESEL:"), HtmlBoldIf(wyk->PESEL(), true).isEmpty() || wyk->PESEL().isEmpty() ? QString() : HtmlBoldIf(wyk->PESEL(), true)),
                                  PrefixIfValue(QStringLiteral("dowód osobisty:"), wyk->Dowod())},
                                 QStringLiteral(" · "));
        // This line and the tax office line carry their own break inside the text, so an unset one
        // leaves no blank line in the print.
        if (wyk->DataUrodzenia() != 0)
            urodzenie = JoinScalarValues({QStringLiteral("Data urodzenia:"), DateTimeText(0, wyk->DataUrodzenia()), br});
        if (!wyk->UrzadSkarbowy_PIT().isEmpty())
            urzad = JoinScalarValues({QStringLiteral("<opisfont>Urząd skarbowy właściwy w sprawie podatku dochodowego:<textfont>"),
                                      wyk->UrzadSkarbowy_PIT(), br});
        imie = HtmlBoldIf(ImieNazwiskoDanych(*wyk), true);
        adres = HtmlBoldIf(AdresWLiniach(*wyk, 0), true);
    }
    return JoinScalarValues({QStringLiteral("<opisfont>"), QString(RolaFirmy() + QStringLiteral(":")), QStringLiteral("<textfont>"), br, opisFirmy,
                             QStringLiteral("<br><br>"), QStringLiteral("<opisfont>"), QString(RolaWykonawcy() + QStringLiteral(":")),
                             QStringLiteral("<textfont>"), br, QStringLiteral("Imię i nazwisko: "), imie, br, QStringLiteral("Adres:"),
                             adres, br, kontakt, br, urodzenie, dowod, br, urzad});
}

QString TUmowa::NaglowekWydruku(const QString& tytul, const QString& podtytul, TDateTime data) const
{
    // The title line ends in its own break; a rule is drawn below the subtitle only when there is
    // one.
    QString s = JoinScalarValues({QStringLiteral("<titlefont>"), tytul, QStringLiteral("</font>")}) + QStringLiteral("<br>");
    if (!podtytul.isEmpty())
        s += podtytul + QStringLiteral("<hr>");
    // A zero date prints as blanks to be filled in by hand. The text is set to the right for place
    // and date, then back to the left for the parties.
    s += QStringLiteral("<br>") +
         JoinScalarValues({QStringLiteral("<right>"), QString(MiejsceSporzadzenia() + QStringLiteral(", ")),
                           data == 0 ? QStringLiteral("_ _ – _ _ – _ _ _ _r.") : QString(DayMonthYearText(data)), QStringLiteral("<br>"),
                           QStringLiteral("<left>")});
    s += QStringLiteral("<br>") + OpisStron();
    return s;
}

QStringList TUmowa::LinieRozliczenia() const
{
    const QList<TWynagrodzenie*> rachunki = umRachunki(*this);
    // The bills are gathered once and the sums, the list of bills and the contribution totals are
    // made from that same set, so the parts of the print agree with each other.
    const auto s = umSumy(rachunki);
    // In these lines "|" parts the cells of a row. The amount brings its own alignment tag,
    // because the cell itself carries none.
    auto kw = [&](int slot) -> QString { return QStringLiteral("<p align=\"alRight\">") + ZlotyText(false, s[slot]); };
    QStringList l;
    l << NaglowekWydruku(QStringLiteral("Rozliczenie umowy"), QStringLiteral("do umowy %1 nr %2").arg(Rodzaj(), Numer()), DataSporzadzenia());
    // The opening and closing table tags are lines of their own. WydrukNaHTML recognises a table
    // by such lines and would not see one placed inside other text.
    l << QStringLiteral("<table singleline=true header=false frame=false colspacing=20 rowspacing=0>");
    if (!rachunki.isEmpty()) {
        l << QStringLiteral("Wykaz rachunków do umowy:|");
        // The bill's own date and its payment date: the contract's date heads the print already.
        for (TWynagrodzenie* w : rachunki)
            l << QStringLiteral("- %1|z dnia %2 - zapłata: %3").arg(w->Numer(), umDataKrotka(w->DataRachunku()), umDataKrotka(w->DataZaplaty()));
    }
    l << QStringLiteral(" | ") << QStringLiteral("Podsumownie rachunków:| ") << QStringLiteral("Kwota brutto:|") + kw(swBrutto);
    bool saSkladki = false;
    // Decides whether the contributions are printed at all: one total other than zero is enough. A
    // contract without contributions thus goes straight from the gross amount to income, with no
    // rows of zeros.
    for (int slot : {swPracownik_Emerytalne, swPracownik_Rentowe, swZdrowotne, swPodatek_OdliczenieZdrowotne, swPracownik_Chorobowe,
                     swFirma_Emerytalne, swFirma_Rentowe, swFirma_Wypadkowe, swFirma_FP, swFirma_FGSP}) {
        Currency suma;
        for (TWynagrodzenie* w : rachunki)
            suma += w->Kwota(slot);
        saSkladki = saSkladki || !suma.isZero();
    }
    if (saSkladki) {
        // These two are added up from the bills directly instead of through kw and the array of
        // sums.
        Currency fp, fgsp;
        for (TWynagrodzenie* w : rachunki) {
            fp += w->Firma_FP();
            fgsp += w->Firma_FGSP();
        }
        const QString prawo = QStringLiteral("<p align=\"alRight\">");
        l << QStringLiteral("ZUS ze środków Wykonawcy:|") << QStringLiteral("- emerytalne:|") + kw(swPracownik_Emerytalne)
          << QStringLiteral("- rentowe:|") + kw(swPracownik_Rentowe) << QStringLiteral("- zdrowotne:|") + kw(swZdrowotne)
          << QStringLiteral("- - z tego do odliczenia:|") + kw(swPodatek_OdliczenieZdrowotne)
          << QStringLiteral("- chorobowe:|") + kw(swPracownik_Chorobowe) << QStringLiteral("ZUS ze środków Zleceniodawcy:|")
          << QStringLiteral("- emerytalne:|") + kw(swFirma_Emerytalne) << QStringLiteral("- rentowe:|") + kw(swFirma_Rentowe)
          << QStringLiteral("- wypadkowe:|") + kw(swFirma_Wypadkowe) << QStringLiteral("- FP:|") + prawo + ZlotyText(false, fp)
          << QStringLiteral("- FGŚP:|") + prawo + ZlotyText(false, fgsp) << QStringLiteral(" | ");
    }
    // This part is printed with or without contributions, so the settlement ends with income,
    // costs, tax and net in both cases.
    l << QStringLiteral("Dochód:|") + kw(swDochod) << QStringLiteral("Koszty uzyskania:|") + kw(swKosztyUzyskania)
      << QStringLiteral("Podatek:|") + kw(swPodatek) << QStringLiteral("Zaliczka na PIT:|") + kw(swPodatek_Zaliczka) << QStringLiteral(" | ")
      << QStringLiteral("Wypłaty netto:|") + kw(swNetto);
    const TDane* firma = Zleceniodawca();
    l << QStringLiteral("Osoba odpowiedzialna:|") + (firma ? firma->Imie() + QStringLiteral(" ") + firma->Nazwisko() : QString());
    l << QStringLiteral("</table>");
    return l;
}

bool TUmowa::DrukujRozliczenie()
{
    // The string list is shared by the whole program. It has to be emptied before use, or lines
    // left by another caller would be printed too.
    TWoxStrings& s = SharedStrings1();
    s.Clear();
    for (const QString& linia : LinieRozliczenia())
        s.Add(linia);
    // FunkcjaNiedostepna must not return here, because the next line calls the hook without a
    // test.
    if (!UmowyHooks.DrukujTekst)
        FunkcjaNiedostepna(QStringLiteral("Drukuj rozliczenie umowy"));
    return UmowyHooks.DrukujTekst(GetIndeks(), QStringLiteral("Rozliczenie ") + Numer(), s.Lines().join(umCrLf));
}

bool TUmowa::EdytujProsto() { return UmowyHooks.EdytujUmowe && UmowyHooks.EdytujUmowe(*this); }

bool TUmowa::WybierzWzorzecWydruku()
{
    // The stored text is printed, not a fresh one. Later changes to the contract reach the body
    // only after it is generated and stored again, while the block of the parties is built anew at
    // each print.
    if (OstatniaTresc().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę wydrukować tej umowy, nie wygenerowano treści umowy."), umCrLf,
                           QStringLiteral("Przejdź do edycji umowy i wygeneruj treść umowy.")});
    if (!UmowyHooks.DrukujTekst)
        FunkcjaNiedostepna(QStringLiteral("Drukuj umowę"));
    return UmowyHooks.DrukujTekst(GetIndeks(), OpisStron(), OstatniaTresc());
}

TNumerowanie* TUmowa::GetNumerowanie()
{
    // the series may not be made yet (a contract is the first numbered record of a run)
    return NumerowanieWgRegID(QStringLiteral("Umowa"));
}

// ---- T_Wynagrodzenie ----

void T_Wynagrodzenie::SetKwota(int slot, Currency v)
{
    // A slot outside the range is ignored without a message. Setting the value already held does
    // nothing either, so a window that writes back unchanged amounts does not mark the bill as
    // changed.
    if (slot < 0 || slot >= SlotowWynagrodzenia || kwoty_[slot] == v)
        return;
    kwoty_[slot] = v;
    Changed();
}

void T_Wynagrodzenie::LoadFromStream(TwoxStream& stream)
{
    TwoxGenericItem::LoadFromStream(stream);
    // The amounts follow the general part as a plain row of values, with neither count nor names.
    // The number and order of slots are thus part of the stored format: one more slot would make
    // older records read into the data behind them.
    for (Currency& k : kwoty_)
        k = stream.ReadCurrency();
}

void T_Wynagrodzenie::SaveToStream(TwoxStream& stream) const
{
    TwoxGenericItem::SaveToStream(stream);
    // All slots are written, zeros too, since the reader expects the full row.
    for (const Currency& k : kwoty_)
        stream.WriteCurrency(k);
}

void T_Wynagrodzenie::CopyDaneFrom(TWoxBaseObject* source)
{
    // The lock spans the fields and the amounts, so the copy counts as one change. It is released
    // on both ways out: an exception passes through the handler, which unlocks before throwing it
    // on.
    Lock();
    try {
        TwoxGenericItem::CopyDaneFrom(source);
        // A source of another class gives only its general fields and the amounts stay as they
        // were. Copying from itself is skipped.
        if (auto* w = dynamic_cast<T_Wynagrodzenie*>(source); w && w != this)
            kwoty_ = w->kwoty_;
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    SetModified(true);
}

// ---- TWynagrodzenie ----

TWynagrodzenie::TWynagrodzenie(int mode, TwoxSimpleObject* owner) : T_Wynagrodzenie(mode, owner)
{
    BezZmian([&] {
        SetDataRachunku(Date());
        SetTerminZaplaty(Date());
        SetDataZaplaty(Date());
        SetPrzelewem(true);
        // The tax-free amount is that of the day on which the bill is made. Setting another
        // payment date later does not change it here.
        SetKwotaWolna(MiesiecznaKwotaWolna(Date()));
    });
}

TWynagrodzenie* TWynagrodzenie::CreateDoUmowy(TUmowa* umowa)
{
    auto* w = new TWynagrodzenie();
    w->BezZmian([&] {
        // Linking comes first, but with a null contract the bill stays blank except for the
        // constructor's defaults: no number and no amount.
        w->SetUmowa(umowa);
        if (umowa) {
            // The new bill is not among the contract's bills yet, hence the one added: contract 5
            // with two bills gives its third bill the number "5/3".
            w->SetNumer(umowa->Numer() + QStringLiteral("/") + QString::number(umowa->IleRachunkow() + 1));
            w->SetBrutto(umowa->UmowaBrutto());
        }
    });
    return w;
}

// The payment date decides, not the date of the bill: one issued on 31 December 2021 and paid on 3
// January 2022 falls under the new rules. An unpaid bill counts as the old ones.
bool TWynagrodzenie::NowyLad() const { return DataZaplaty() != 0 && std::floor(DataZaplaty()) >= EncodeDateTime(2022, 1, 1); }
QString TWynagrodzenie::NazwaLadu() const { return NowyLad() ? QStringLiteral("Nowy Ład") : QStringLiteral("stary ład"); }

// Makes a getter that reads a value from the bill's contract at each call, so a change in the
// contract shows at once in its bills. Expr is evaluated only when a contract is found; otherwise
// the getter gives Zero.
#define WOX_WYN_Z_UMOWY(Typ, Name, Expr, Zero) \
    Typ TWynagrodzenie::Name() const            \
    {                                           \
        const TUmowa* u = GetUmowa();           \
        return u ? Expr : Zero;                 \
    }
WOX_WYN_Z_UMOWY(QString, NumerUmowy, u->Numer(), QString())
WOX_WYN_Z_UMOWY(TDateTime, DataUmowy, u->DataSporzadzenia(), 0)
WOX_WYN_Z_UMOWY(QString, RodzajUmowy, u->Rodzaj(), QString())
WOX_WYN_Z_UMOWY(QString, RolaFirmy, u->RolaFirmy(), QString())
WOX_WYN_Z_UMOWY(QString, RolaWykonawcy, u->RolaWykonawcy(), QString())
WOX_WYN_Z_UMOWY(QString, Wykonawca_Nazwisko, u->Wykonawca()->Nazwisko(), QString())
WOX_WYN_Z_UMOWY(QString, Wykonawca_Imie, u->Wykonawca()->Imie(), QString())
WOX_WYN_Z_UMOWY(QString, Wykonawca_PESEL, u->Wykonawca()->PESEL(), QString())
WOX_WYN_Z_UMOWY(QString, Wykonawca_Konto, u->Wykonawca()->Konto(), QString())
WOX_WYN_Z_UMOWY(QString, Wykonawca_US, u->Wykonawca()->KodUrzedu_PIT(), QString())
#undef WOX_WYN_Z_UMOWY

Currency TWynagrodzenie::RazemZUS() const
{
    // Adds up both sides, the employee's and the company's, with health insurance and the two
    // funds. PPK is not part of it.
    return Pracownik_Emerytalne() + Firma_Emerytalne() + Pracownik_Rentowe() + Firma_Rentowe() + Pracownik_Chorobowe() +
           Firma_Wypadkowe() + Zdrowotne() + Firma_FP() + Firma_FGSP();
}

Currency TWynagrodzenie::ObciazenieProc() const
{
    // A cost of 6000 with 4200 net gives 1800 × 100 ÷ 6000 = 30, shown as 30 %. Both amounts are
    // in the same units, which cancel out. A zero cost returns 0 before it could become the
    // divisor.
    const Currency razem = KosztRazem();
    if (razem.isZero())
        return {};
    // 1 − net ÷ cost, to hundredths, as a whole percentage.
    const int64_t setne = RoundedMulDiv((razem - Netto()).units(), 100, razem.units());
    return Currency::fromInt(setne);
}

TUmowa* TWynagrodzenie::GetUmowa() const
{
    // Three sources are tried in turn: the contract set or found before, the owner when the bill
    // lies in a contract's inner list, and last the contract store by GUID.
    if (umowa_)
        return umowa_;
    // The owner is remembered for later calls, while a contract found in the store below is not
    // and is searched for again each time.
    if (auto* u = dynamic_cast<TUmowa*>(GetWlasciciel()))
        return umowa_ = u;
    const QString guid = GUID_Umowy();
    if (guid.isEmpty())
        return nullptr;
    // Looked up each time it is missing: the contract may be stored after its bill was read.
    TBazaX1* b = BazaX1WgNumeru(BazaUmowNumer);
    return b ? dynamic_cast<TUmowa*>(b->ZnajdzWgGUID(guid)) : nullptr;
}

void TWynagrodzenie::SetUmowa(TUmowa* umowa)
{
    // The pointer serves this run and the GUID is what gets saved, so the two are changed
    // together. Passing null clears both; a bill owned by a contract will then still find that
    // owner.
    umowa_ = umowa;
    SetGUID_Umowy(umowa ? umowa->sGUID() : QString());
}

bool TWynagrodzenie::JestWsrodRachunkowUmowy() const
{
    // Bills are compared as objects, so a copy with equal data is not a match. A bill without a
    // contract counts as belonging when it lies in some store.
    TUmowa* u = GetUmowa();
    if (!u)
        return GetBazaX1() != nullptr;
    std::unique_ptr<TwoxTempList> l(u->ListaRachunkow());
    for (int i = 0; i < l->Count(); ++i)
        if (l->GetItem(i) == this)
            return true;
    return false;
}

bool TWynagrodzenie::WystawKW()
{
    TUmowa* u = GetUmowa();
    // The entry goes to the current report of cash register 1. Both error calls below must leave
    // the method, since the register and the report are used right after them.
    TKasaX1* kasa = Kasa(1);
    if (!kasa)
        MsgErrorAbort(QStringLiteral("Nie ma kasy, do której można dodać wypłatę."));
    TRaportKasowy* raport = kasa->BiezacyRaport();
    if (!raport)
        AbortMsg();
    // The amount paid out is the net one and the entry is dated with the payment term. Without a
    // contract the entry has no payee.
    TWpisKasowy* kw = TWpisKasowy::CreateZDanymi(TKW::StaticClass(), 0, u ? u->Wykonawca() : nullptr, Netto(), TerminZaplaty(),
                                                 GetNazwaObiektu(), nullptr);
    // not in any store yet: linking it saves nothing
    kw->PowiazZRaportem(raport);
    if (u)
        kw->PowiazZUmowa(u);
    // the cash entry's editor decides; a refused entry is freed by the list
    if (!raport->Wpisy()->AddEdited(kw, false))
        return false;
    // Reached only when the entry was accepted, so a refused one leaves the report unmarked.
    raport->Lock();
    raport->SetModified(true);
    raport->Unlock();
    return true;
}

void TWynagrodzenie::FillPlaceholders(TCustomWoxStrings& s)
{
    // The contract's set goes in first and the lines below replace parts of it: NUMER and DATA
    // become those of the bill, and the contract's are given as NUMER-UMOWY and DATA-UMOWY. Filled
    // the other way round, the bill would be printed with the contract's number.
    TUmowa* u = GetUmowa();
    if (u)
        u->FillPlaceholders(s);
    else
        T_Wynagrodzenie::FillPlaceholders(s);
    // A bill without a contract is described as work done ("czynności"), like one for a mandate.
    const bool dzielo = u && u->Typ() == UmowaoDzielo;
    auto puste = [](Currency k) { return ZlotyText(true, k); };
    umUstaw(s, QStringLiteral("ROLA-FIRMY"), RolaFirmy());
    umUstaw(s, QStringLiteral("ROLA-WYKONAWCY"), RolaWykonawcy());
    umUstaw(s, QStringLiteral("MIEJSCE-SPORZĄDZENIA"), u ? u->MiejsceSporzadzenia() : QString());
    umUstaw(s, QStringLiteral("DATA-UMOWY"), umData(DataUmowy()));
    umUstaw(s, QStringLiteral("DATA"), umData(DataRachunku()));
    umUstaw(s, QStringLiteral("NUMER-UMOWY"), NumerUmowy());
    umUstaw(s, QStringLiteral("NUMER"), Numer());
    umUstaw(s, QStringLiteral("CO-WYKONAŁ"), dzielo ? QStringLiteral("dzieło") : QStringLiteral("czynności"));
    umUstaw(s, QStringLiteral("BRUTTO"), ZlotyText(false, Brutto()));
    umUstaw(s, QStringLiteral("BRUTTO-SŁOWNIE"), KwotaSlownie(Brutto()));
    umUstaw(s, QStringLiteral("POTRĄCENIE-EMERYTALNE"), puste(Pracownik_Emerytalne()));
    umUstaw(s, QStringLiteral("POTRĄCENIE-RENTOWE"), puste(Pracownik_Rentowe()));
    umUstaw(s, QStringLiteral("POTRĄCENIE-CHOROBOWE"), puste(Pracownik_Chorobowe()));
    umUstaw(s, QStringLiteral("POTRĄCENIE-RAZEM-ZUS"), puste(Pracownik_RazemZUS()));
    umUstaw(s, QStringLiteral("POTRĄCENIE-ZDROWOTNE"), puste(Zdrowotne()));
    umUstaw(s, QStringLiteral("POTRĄCENIE-ZALICZKA"), puste(Podatek_Zaliczka()));
    umUstaw(s, QStringLiteral("POTRĄCENIE-PPK"), puste(Pracownik_PPK()));
    // The total is taken as gross less net and not as the sum of the lines above, so it fits the
    // two printed amounts even if a deduction has no line of its own: 1000 gross and 780 net print
    // 220.
    umUstaw(s, QStringLiteral("POTRĄCENIA"), puste(Brutto() - Netto()));
    umUstaw(s, QStringLiteral("POTRĄCENIA-SŁOWNIE"), KwotaSlownie(Brutto() - Netto()));
    umUstaw(s, QStringLiteral("NETTO"), ZlotyText(false, Netto()));
    umUstaw(s, QStringLiteral("NETTO-SŁOWNIE"), KwotaSlownie(Netto()));
    umUstaw(s, QStringLiteral("PRZELEWEM"), Przelewem() ? QStringLiteral("TAK") : QString());
    umUstaw(s, QStringLiteral("GOTÓWKĄ"), Przelewem() ? QString() : QStringLiteral("TAK"));
    umUstaw(s, QStringLiteral("BRAK-TERMINU-ZAPŁATY"), TerminZaplaty() == 0 ? QStringLiteral("TAK") : QString());
    umUstaw(s, QStringLiteral("TERMIN-ZAPŁATY"), umData(TerminZaplaty()));
    umUstaw(s, QStringLiteral("RACHUNEK-DODATKOWA-TREŚĆ"), RachunekTresc());
}

QString TWynagrodzenie::TekstRachunkuIZlecenia()
{
    // One set of fields serves both templates, so the bill and the payment order in the joint
    // print cannot differ in their data.
    TWoxStrings pola;
    FillPlaceholders(pola);
    return umTekstWzorca(QStringLiteral("wzorzec_rachunek_do_umowy.wox"), pola) + umCrLf +
           umTekstWzorca(QStringLiteral("wzorzec_zlecenie_wyplaty_do_umowy_krotkie.wox"), pola);
}

bool TWynagrodzenie::DrukujZlecenieWyplaty(bool razem, TDrukzeWzorca& wynik)
{
    if (!UmowyHooks.DrukujTekst)
        FunkcjaNiedostepna(QStringLiteral("Zlecenie wypłaty"));
    if (razem) {
        // The text is handed back in wynik before printing, so the caller has it even when Sukces
        // comes back false.
        wynik.Tekst = TekstRachunkuIZlecenia();
        wynik.Sukces = UmowyHooks.DrukujTekst(nullptr, QStringLiteral("Rachunek i zlecenie wypłaty") + QStringLiteral(" ") + Numer(), wynik.Tekst);
        return wynik.Sukces;
    }
    TWoxStrings pola;
    FillPlaceholders(pola);
    wynik.Tekst = umTekstWzorca(QStringLiteral("wzorzec_zlecenie_wyplaty_do_umowy.wox"), pola);
    // The separate order is printed with the bill's index, the joint print above with none.
    wynik.Sukces = UmowyHooks.DrukujTekst(GetIndeks(), QStringLiteral("Zlecenie wypłaty ") + Numer(), wynik.Tekst);
    return wynik.Sukces;
}

TIndeks* TWynagrodzenie::BuildIndeks()
{
    TIndeks* ix = T_Wynagrodzenie::BuildIndeks();
    ix->Data = DataRachunku();
    ix->Tytul = RachunekTresc();
    ix->Numer = Numer();
    ix->Kwota = Brutto();
    // The index carries two dates: the bill's own for lists and the payment date for PIT. A bill
    // of 31 December paid on 5 January thus counts for January in PIT.
    ix->SetDataDoPIT(DataZaplaty());
    return ix;
}

void TWynagrodzenie::CopyDaneFrom(TWoxBaseObject* source) { T_Wynagrodzenie::CopyDaneFrom(source); }

void TWynagrodzenie::Sumy(TSumy& sumy)
{
    // A bill carries no VAT, so net and gross are the same figure. It is the amount meant for the
    // book, which need not equal Brutto().
    sumy.Netto = DoKsiazki();
    sumy.Vat = Currency();
    sumy.Brutto = DoKsiazki();
}

QString TWynagrodzenie::GetNazwaObiektu()
{
    TUmowa* u = GetUmowa();
    return JoinScalarValues({QStringLiteral("Rachunek z dnia"), umDataKrotka(DataRachunku()), u ? QStringLiteral("-") : QString(),
                             u ? u->GetZnacznikText() : QString()});
}

bool TWynagrodzenie::EdytujProsto() { return UmowyHooks.EdytujWynagrodzenie && UmowyHooks.EdytujWynagrodzenie(*this); }

bool TWynagrodzenie::WybierzWzorzecWydruku()
{
    if (!UmowyHooks.DrukujTekst)
        FunkcjaNiedostepna(QStringLiteral("Drukuj rachunek"));
    TWoxStrings pola;
    FillPlaceholders(pola);
    return UmowyHooks.DrukujTekst(GetIndeks(), QStringLiteral("Rachunek ") + Numer(),
                                  umTekstWzorca(QStringLiteral("wzorzec_rachunek_do_umowy.wox"), pola));
}

// ---- TRozliczenieWynagrodzenia ----

TRozliczenieWynagrodzenia::TRozliczenieWynagrodzenia(TWynagrodzenie& zrodlo)
{
    BezZmian([&] {
        // The contract is linked separately because CopyDaneFrom takes the stored fields and
        // amounts but not the pointer. This matters for a bill from a contract's inner list, whose
        // GUID field may be empty and whose owner this object does not share.
        SetUmowa(zrodlo.GetUmowa());
        CopyDaneFrom(&zrodlo);
    });
}

bool TRozliczenieWynagrodzenia::WybierzWzorzecWydruku() { return DrukujHTML(QStringLiteral("wynagrodzenie"), nullptr, false, 0); }

// ---- queries ----

QStringList BrakiDanychOsoby(const TDane& osoba)
{
    // Each missing or wrong item adds one message, so the user sees the whole list at once; an
    // empty list means that the data are complete.
    QStringList braki;
    if (osoba.Imie().trimmed().isEmpty())
        braki << QStringLiteral("brak imienia");
    if (osoba.Nazwisko().trimmed().isEmpty())
        braki << QStringLiteral("brak nazwiska");
    // An empty number is reported as missing and only an entered one is checked, so there is one
    // message about it at most.
    if (osoba.PESEL().trimmed().isEmpty())
        braki << QStringLiteral("brak numeru PESEL");
    else if (!SprawdzPESEL(osoba.PESEL()))
        braki << QStringLiteral("nieprawidłowy numer PESEL ") + osoba.PESEL();
    // Town and postal code are required. Beyond them one of three is enough: the street, the house
    // number, or the address kept as a single line, so a place without street names passes.
    if (osoba.Miasto().trimmed().isEmpty() || osoba.Kod().trimmed().isEmpty() ||
        (osoba.Ulica().trimmed().isEmpty() && osoba.NrDomu().trimmed().isEmpty() && osoba.Adres().trimmed().isEmpty()))
        braki << QStringLiteral("niepełny adres zamieszkania (ulica lub miejscowość, numer domu, kod, miejscowość)");
    // Either the office's code or its name will do.
    if (osoba.KodUrzedu_PIT().trimmed().isEmpty() && osoba.UrzadSkarbowy_PIT().trimmed().isEmpty())
        braki << QStringLiteral("brak urzędu skarbowego dla PIT");
    return braki;
}

void UzupelnijDaneOsoby(TDane& osoba)
{
    osoba.SetOsobaFizyczna(true);
    // With both names empty the former company name is kept rather than wiped.
    const QString nazwa = JoinScalarValues({osoba.Imie().trimmed(), osoba.Nazwisko().trimmed()});
    if (!nazwa.isEmpty())
        osoba.SetFirma(nazwa);
    const QString ulica = osoba.Ulica().trimmed();
    QString dom = osoba.NrDomu().trimmed();
    // Nothing was entered in the separate fields, so an address kept as one line is not
    // overwritten.
    if (ulica.isEmpty() && dom.isEmpty())
        return;
    // House 12 with flat 3 becomes "12/3". The street goes in front of it, or the town when no
    // street is given.
    if (!osoba.NrLokalu().trimmed().isEmpty())
        dom += QLatin1Char('/') + osoba.NrLokalu().trimmed();
    // a village without streets is addressed by its name and the house number
    osoba.SetAdres(JoinScalarValues({ulica.isEmpty() ? osoba.Miasto().trimmed() : ulica, dom}));
}

void RozdzielAdresOsoby(TDane& osoba)
{
    // One separate field already filled is enough to stop: the user's entries are not replaced by
    // a guess from the joined line.
    if (!osoba.Ulica().trimmed().isEmpty() || !osoba.NrDomu().trimmed().isEmpty())
        return;
    // "ul. Abc 12a/3" gives street Abc, house 12a and flat 3. The street part is as short as can
    // be, yet the number must close the line, so a street name that itself starts with a digit
    // stays whole. A line without a number at its end does not match.
    static const QRegularExpression adres(QStringLiteral(R"(^\s*(?:ul\.\s*)?(.*?)\s+(\d+[A-Za-z]?)(?:\s*/\s*(\w+))?\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = adres.match(osoba.Adres());
    // A line that holds just a number matches with an empty street; it is left alone, as is one
    // that does not match.
    if (!m.hasMatch() || m.captured(1).isEmpty())
        return;
    osoba.SetUlica(m.captured(1));
    osoba.SetNrDomu(m.captured(2));
    // With no flat in the line the third part is empty, which clears the flat number.
    osoba.SetNrLokalu(m.captured(3));
}

QString WydrukNaHTML(const QString& tekst)
{
    static const QRegularExpression wyrownanie(QStringLiteral("<(center|right|left)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression czcionki(QStringLiteral("</?(?:opisfont|textfont)>"), QRegularExpression::CaseInsensitiveOption);
    QString html;
    bool tabela = false;
    // Works line by line on a copy of the text. Line ends are made uniform first, so no carriage
    // return is left at the end of a line.
    for (QString linia : QString(tekst).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        const QString t = linia.trimmed();
        // The print's own table attributes mean nothing in HTML, so the whole line is replaced by
        // a plain opening tag. Lines up to the closing tag are then rows.
        if (t.startsWith(QLatin1String("<table"), Qt::CaseInsensitive)) {
            html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
            tabela = true;
            continue;
        }
        if (t.compare(QLatin1String("</table>"), Qt::CaseInsensitive) == 0) {
            html += QStringLiteral("</table>");
            tabela = false;
            continue;
        }
        // The two font marks have no counterpart here and are dropped. They go before "</font>" is
        // replaced, which then closes the title's span.
        linia.remove(czcionki);
        linia.replace(QStringLiteral("<titlefont>"), QStringLiteral("<span style=\"font-size:14pt; font-weight:bold\">"), Qt::CaseInsensitive);
        linia.replace(QStringLiteral("</font>"), QStringLiteral("</span>"), Qt::CaseInsensitive);
        if (tabela) {
            html += QStringLiteral("<tr>");
            // A row such as "Kwota brutto:|100,00" becomes two cells, the first to the left and
            // those after it to the right.
            const QStringList komorki = linia.split(QLatin1Char('|'));
            for (int i = 0; i < komorki.size(); ++i)
                html += (i > 0 ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + komorki[i].trimmed() + QStringLiteral("</td>");
            html += QStringLiteral("</tr>");
            continue;
        }
        // The first alignment mark found sets the whole paragraph, and then all such marks are
        // removed. A line without one goes to the left.
        const auto m = wyrownanie.match(linia);
        const QString strona = m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("left");
        linia.remove(wyrownanie);
        // An empty paragraph would collapse, so a blank line gets a hard space to keep its height.
        html += QStringLiteral("<p align=\"") + strona + QStringLiteral("\" style=\"margin:0\">") +
                (linia.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : linia) + QStringLiteral("</p>");
    }
    // Text that ends inside a table still gets its closing tag.
    if (tabela)
        html += QStringLiteral("</table>");
    return html;
}

QString KluczWykonawcy(const TUmowa& umowa)
{
    const TDane* w = umowa.Wykonawca();
    if (!w)
        return {};
    // PESEL tells persons of the same name apart; without it the date of birth takes its place.
    // Contracts fall under one person only when names and this part are equal.
    const QString id = w->PESEL().isEmpty() ? DateTimeText(0, w->DataUrodzenia()) : w->PESEL();
    return JoinScalarValues({w->Nazwisko(), w->Imie(), id});
}

namespace {
template <typename F>
QList<TWynagrodzenie*> umRachunkiUmow(F&& pasuje, TDateTime od, TDateTime doDnia)
{
    QList<TWynagrodzenie*> wynik;
    TBazaX1* b = BazaX1WgNumeru(BazaUmowNumer);
    // The bills are reached through the contracts, so one whose contract is not in the store is
    // not found. For each fitting contract ListaRachunkow walks the whole wage store, so the time
    // grows with contracts times bills.
    for (int i = 0; b && i < b->Count(); ++i) {
        auto* u = dynamic_cast<TUmowa*>(b->GetItem(i));
        if (!u || !pasuje(*u))
            continue;
        for (TWynagrodzenie* w : umRachunki(*u))
            if (umWOkresie(w->DataZaplaty(), od, doDnia))
                wynik << w;
    }
    return wynik;
}
} // namespace

QList<TWynagrodzenie*> RachunkiZaplaconeWOkresie(TDateTime od, TDateTime doDnia)
{
    return umRachunkiUmow([](const TUmowa&) { return true; }, od, doDnia);
}

QList<TWynagrodzenie*> RachunkiOsobyWOkresie(const QString& pesel)
{
    TDateTime od = 0, doDnia = 0;
    umOkresFiltra(od, doDnia);
    // Pass a PESEL that is not empty: an empty one equals that of each contractor who has none,
    // and their bills would come back together.
    return umRachunkiUmow([&](const TUmowa& u) { return u.Wykonawca() && u.Wykonawca()->PESEL() == pesel; }, od, doDnia);
}

QList<TWynagrodzenie*> WszystkieRachunkiWOkresie()
{
    TDateTime od = 0, doDnia = 0;
    // The user's filter sets the period; without the hook both bounds are 0 and no bill is left
    // out because of its date.
    umOkresFiltra(od, doDnia);
    return RachunkiZaplaconeWOkresie(od, doDnia);
}

TBazaX1* BazaUmow()
{
    // The store is looked up by number first and created only when it is not there, so repeated
    // calls do not open it twice.
    TBazaX1* b = BazaX1WgNumeru(BazaUmowNumer);
    if (!b)
        b = TBazaX1::Create(BazaUmowNumer, nullptr, false, NazwaPlikuBazy(BazaUmowNumer));
    return b;
}

TBazaX1* BazaWynagrodzen()
{
    TBazaX1* b = BazaX1WgNumeru(BazaWynagrodzenNumer);
    if (!b)
        b = TBazaX1::Create(BazaWynagrodzenNumer, nullptr, false, NazwaPlikuBazy(BazaWynagrodzenNumer));
    return b;
}

void ZarejestrujUmowy()
{
    // The tests by class id make a repeated call harmless. Both classes are registered before the
    // stores are opened below, so that a store's records meet a class already known.
    if (!FindClassById(UmowaClassId))
        ZarejestrujKlaseZWzorcami(TUmowa::StaticClass(), UmowaClassId, StoreSetOf({BazaUmowNumer}),
                                  {QStringLiteral("wzorzec_umowa_o_dzielo.wox"), QStringLiteral("wzorzec_umowa_o_prace.wox"),
                                   QStringLiteral("wzorzec_umowa_zlecenie.wox")});
    if (!FindClassById(WynagrodzenieClassId))
        ZarejestrujKlase(TWynagrodzenie::StaticClass(), WynagrodzenieClassId, BazaWynagrodzenNumer);
    BazaUmow();
    BazaWynagrodzen();
}

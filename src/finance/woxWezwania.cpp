/*
 * Builds, prints and stores payment demands and interest notes. A demand keeps receivables and
 * payments together in one inner list, wpisy_, and its sums, interest base and grand total are
 * derived from that list and a few stored amounts whenever they are asked for. The factories fill
 * the list from an invoice or a set of items, then sort it; interest is computed afterwards,
 * because it reads the finished list, and is accepted as a separate step. Printing turns the same
 * getters into template fields, a settlement table and a payment QR text. PrzygotujWezwanieFaktury
 * runs the whole path: create, edit, add to the store.
 */
#include "finance/woxWezwania.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/Ustawienia.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxNumeracjaFaktur.h"
#include "documents/woxWplaty.h"
#include "finance/woxPlatnosciKarta.h"
#include "printing/qr/woxKodQR.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "registers/woxdef_Waluty.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxOpisDanych.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

// Some entries are two names for one stored value: Termin and TerminZobowiazania share date 29,
// Kwota and _KwotaGlowna share currency 30. Check the whole table before giving a number to a new
// field, or it will overwrite an existing one. The second table below lists values that are
// read-only here, such as Razem or SumaWplat, which are worked out by getters.
WOX_DEFINE_CLASS(T_Wezwanie,
    WOX_BIG_STRING(ClassID, 30),
    WOX_BIG_STRING(Numer, 29),
    WOX_BIG_STRING(Tytulem, 28),
    WOX_BIG_STRING(Uwagi, 27),
    WOX_BIG_STRING(Opis, 26),
    WOX_BIG_STRING(EAN, 25),
    WOX_BIG_STRING(Lokalizacja, 24),
    WOX_BIG_STRING(Rozmiar, 23),
    WOX_BIG_STRING(Foto, 22),
    WOX_BIG_DATE(Data, 30),
    WOX_BIG_DATE(Termin, 29),
    WOX_BIG_DATE(TerminZobowiazania, 29),
    WOX_BIG_DATE(Wykonano, 28),
    WOX_BIG_CURRENCY(Kwota, 30),
    WOX_BIG_CURRENCY(_KwotaGlowna, 30),
    WOX_BIG_CURRENCY(Ilosc, 29),
    WOX_BIG_CURRENCY(Wartosc, 28),
    WOX_BIG_BOOL(Zalatwione, 30),
    WOX_BIG_BOOL(Specjalne, 29),
    WOX_GENERIC_CURRENCY(_JuzZaplacono, 1),
    WOX_GENERIC_CURRENCY(KosztyWezwania, 2),
    WOX_GENERIC_CURRENCY(KwotaOdsetek, 3),
    WOX_GENERIC_CURRENCY(ZaKolejnyDzien, 4),
    WOX_GENERIC_CURRENCY(_KursEUR, 5),
    WOX_GENERIC_BOOL(Rozliczone, 0),
    WOX_GENERIC_BOOL(DoliczOdsetki, 1),
    WOX_GENERIC_BOOL(_TylkoOdsetki, 2),
    WOX_GENERIC_BOOL(OdsetkiHandlowe, 4),
    WOX_GENERIC_BOOL(Ostateczne, 5),
    WOX_GENERIC_BOOL(KlauzulaoRejestrze, 6),
    WOX_GENERIC_BOOL(Rekompensata, 12),
    WOX_GENERIC_BOOL(_MaObliczenia, 13),
    WOX_GENERIC_STRING(Dodatkowe, 1),
    WOX_GENERIC_STRING(_ListaDokumentow, 2),
    WOX_GENERIC_STRING(GUID_Faktury, 3),
    WOX_GENERIC_STRING(OpisObliczen, 4),
    WOX_GENERIC_DATE(DataOdsetek, 0),
    WOX_GENERIC_DATE(_DataKursuEUR, 1))
WOX_DEFINE_CLASS(T_WezwanieBazowe,
    WOX_PROP_RO(DoFaktury, DoFaktury),
    WOX_PROP_RO(NumerFaktury, NumerFaktury),
    WOX_DATE_RO(DataFaktury, DataFaktury),
    WOX_PROP_RO(Tytul, Tytul),
    WOX_PROP_RO(Nazwa, Nazwa),
    WOX_PROP_RO(IleWplat, IleWplat),
    WOX_PROP_RO(IleNaleznosci, IleNaleznosci),
    WOX_PROP_RO(SumaNaleznosci, SumaNaleznosci),
    WOX_PROP_RO(SumaWplat, SumaWplat),
    WOX_PROP_RO(SumaDoZaplaty, SumaDoZaplaty),
    WOX_PROP_RO(Razem, Razem),
    WOX_PROP_RO(NazwaOdsetek, NazwaOdsetek),
    WOX_PROP_RO(RekompensataEUR, RekompensataEUR),
    WOX_PROP_RO(RekompensataZl, RekompensataZl),
    WOX_PROP_RO(KursEUR, KursEUR),
    WOX_DATE_RO(DataKursuEUR, DataKursuEUR),
    WOX_PROP_RO(OpisKursuEUR, OpisKursuEUR),
    WOX_PROP_RO(QRmozliwy, QRmozliwy))
WOX_DEFINE_CLASS(TWezwanieDoZaplaty)
WOX_DEFINE_CLASS(TNotaOdsetkowa)

TWezwaniaHooks WezwaniaHooks;

namespace {

// Passed to KursWalutyNaDzien as the currency of the compensation rate.
constexpr int wezEUR = 22;
const QString wezCrLf = QStringLiteral("\r\n");

// Gives the date an entry is sorted by: a payment counts on the day it was made, a receivable or
// an invoice on the day it falls due. Anything else, a null pointer included, gives 0 and so sorts
// before real dates.
TDateTime wezDataWpisu(T_WoxBaseObject* o)
{
    if (auto* w = dynamic_cast<TWplata*>(o))
        return w->Data();
    if (auto* n = dynamic_cast<TNaleznosc*>(o))
        return n->Termin();
    if (auto* f = dynamic_cast<TFaktura*>(o))
        return f->TerminPlatnosci();
    return 0;
}

// Template fields travel as NAME=value strings, so a field name must not contain an equals sign.
void wezDodaj(TCustomWoxStrings& s, const QString& nazwa, const QString& wartosc) { s.Add(nazwa + QLatin1Char('=') + wartosc); }

QString wezPrawo(Currency kwota) { return QStringLiteral("<right>") + ZlotyText(false, kwota); }
QString wezPrawoB(Currency kwota) { return QStringLiteral("<right><B>") + ZlotyText(false, kwota) + QStringLiteral("</B>"); }
QString wezNawias(const QString& t) { return QStringLiteral("(%1)").arg(t); }
// An empty cell becomes one space, so a row never has two bars side by side: the cells "x", "" and
// "5" give "x| |5".
QString wezKomorka(const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; }
QString wezWiersz(const QString& a, const QString& b, const QString& c)
{
    return wezKomorka(a) + QLatin1Char('|') + wezKomorka(b) + QLatin1Char('|') + wezKomorka(c);
}

// The program ships its demand and note templates; the user's own copy of the same name wins.
void wezZapewnijWzorce()
{
    for (const char* nazwa : {"wzorzec_wezwanie_do_zaplaty.wox", "wzorzec_nota_odsetkowa.wox"}) {
        const QString plik = QString::fromLatin1(nazwa);
        bool jest = false;
        // A copy in any of the template folders is enough to leave the shipped one alone, so an
        // edited template is not overwritten on the next print.
        for (const QString& folder : FolderyWzorcow())
            jest = jest || QFileInfo::exists(QDir(folder).filePath(plik));
        if (jest)
            continue;
        QFile zrodlo(QStringLiteral(":/finance/wzorce/") + plik);
        QDir().mkpath(FolderWzorcowUzytkownika());
        QFile cel(QDir(FolderWzorcowUzytkownika()).filePath(plik));
        // The target is opened only after the shipped template has opened, so a missing source
        // does not leave an empty file that would count as present next time. Failure is silent
        // here.
        if (zrodlo.open(QIODevice::ReadOnly) && cel.open(QIODevice::WriteOnly))
            cel.write(zrodlo.readAll());
    }
}

// Finds an invoice by its GUID, first among the invoices and then among the advance invoices. An
// empty GUID, as in a collective demand, gives null without touching the stores.
TFaktura* wezFakturaWgGUID(const QString& guid)
{
    if (guid.isEmpty())
        return nullptr;
    for (int numer : {BazaFakturNumer, BazaZaliczekNumer}) {
        TBazaX1* b = BazaX1WgNumeru(numer);
        if (!b)
            continue;
        // The store may not have been read yet, and a search before loading would miss its
        // invoices.
        b->WczytajJesliTrzeba();
        if (auto* f = dynamic_cast<TFaktura*>(b->ZnajdzWgGUIDW(guid, nullptr, true)))
            return f;
    }
    return nullptr;
}

} // namespace

// ---- base ----

T_WezwanieBazowe::T_WezwanieBazowe(int mode, TwoxSimpleObject* owner) : T_Wezwanie(mode, owner), wpisy_(new TwoxInnerList(this))
{
    BezZmian([&] { SetData(Date()); });
}

T_WezwanieBazowe::~T_WezwanieBazowe()
{
    // The list owns its entries, so they are freed before the list itself. The interest
    // computation is owned directly and goes last.
    if (wpisy_) {
        wpisy_->FreeAll();
        delete wpisy_;
    }
    delete obliczenia_;
}

TDane* T_WezwanieBazowe::Odbiorca() { return dynamic_cast<TDane*>(GetOdbiorca()); }

// Returns the payment with index i, counting payments alone and from zero. With the entries
// receivable, payment, receivable, payment, Wplata(1) is the fourth one. Null past the end is what
// stops the loops that walk the payments.
TWplata* T_WezwanieBazowe::Wplata(int i) const
{
    // The order of the two conditions matters: i is counted down only when the cast succeeded, so
    // entries of other kinds do not use up the index.
    for (int k = 0; k < wpisy_->Count(); ++k)
        if (auto* w = dynamic_cast<TWplata*>(wpisy_->GetItem(k)); w && i-- == 0)
            return w;
    return nullptr;
}

// Works as Wplata does, with its own count for receivables; the same entry therefore has one index
// here and another position in wpisy_.
TNaleznosc* T_WezwanieBazowe::Naleznosc(int i) const
{
    for (int k = 0; k < wpisy_->Count(); ++k)
        if (auto* n = dynamic_cast<TNaleznosc*>(wpisy_->GetItem(k)); n && i-- == 0)
            return n;
    return nullptr;
}

// Takes ownership of the computation and deletes the previous one; null clears it. Passing the
// object already held is allowed and does not delete it. The stored flag is set here together with
// the pointer, because LoadFromStream relies on the flag to know whether a computation follows in
// the stream.
void T_WezwanieBazowe::UstawObliczenia(TObliczeniaOdsetek* obliczenia)
{
    if (obliczenia != obliczenia_) {
        delete obliczenia_;
        obliczenia_ = obliczenia;
    }
    SetPoleMaObliczenia(obliczenia_ != nullptr);
}

// Looked up again at each call and not cached, so callers must expect null when the demand has no
// invoice or the invoice is no longer found.
TFaktura* T_WezwanieBazowe::GetFaktura() const { return wezFakturaWgGUID(GUID_Faktury()); }

// The printed title: an interest note is recognised first, and otherwise a demand stays a mild
// "Monit" until it is marked Ostateczne. GetNazwa, used for the object's name, does not make this
// last distinction.
QString T_WezwanieBazowe::GetTytul() const
{
    if (TylkoOdsetki())
        return QStringLiteral("Nota odsetkowa");
    return Ostateczne() ? QStringLiteral("Wezwanie do zapłaty") : QStringLiteral("Monit");
}

QString T_WezwanieBazowe::NumerFaktury() const
{
    TFaktura* f = GetFaktura();
    return f ? f->Numer() : QString();
}

TDateTime T_WezwanieBazowe::DataFaktury() const
{
    TFaktura* f = GetFaktura();
    return f ? f->DataWystawienia() : 0;
}

// Counts by asking for the next payment until null comes back, so it agrees with the indexes that
// Wplata accepts.
int T_WezwanieBazowe::IleWplat() const
{
    int n = 0;
    while (Wplata(n))
        ++n;
    return n;
}

int T_WezwanieBazowe::IleNaleznosci() const
{
    int n = 0;
    while (Naleznosc(n))
        ++n;
    return n;
}

// Adds the main amount stored in the demand to the receivables in the list. An invoice must
// therefore enter one way or the other: with Kwota 1000 and a list entry of 1000 for the same debt
// the sum would be 2000.
Currency T_WezwanieBazowe::GetSumaNaleznosci() const
{
    Currency s = Kwota();
    for (int i = 0; TNaleznosc* n = Naleznosc(i); ++i)
        s += n->Kwota();
    return s;
}

// Adds the amount stored as already paid to the payments in the list, so a payment may be recorded
// in one of the two places but not in both.
Currency T_WezwanieBazowe::GetSumaWplat() const
{
    Currency s = JuzZaplacono();
    for (int i = 0; TWplata* w = Wplata(i); ++i)
        s += w->Kwota();
    return s;
}

// An overpayment counts as nothing due: 1000 owed and 1200 paid gives 0, not -200, so it does not
// reduce the interest and costs that Razem adds.
Currency T_WezwanieBazowe::GetSumaDoZaplaty() const
{
    const Currency r = SumaNaleznosci() - SumaWplat();
    return r < Currency() ? Currency() : r;
}

// The grand total. With 800 still due, 25 of interest and 40 of costs, a demand asks for 865 while
// an interest note asks for 65, since the note leaves the debt itself out.
Currency T_WezwanieBazowe::Razem() const
{
    const Currency dodatki = KwotaOdsetek() + KosztyWezwania() + RekompensataZl();
    return TylkoOdsetki() ? dodatki : SumaDoZaplaty() + dodatki;
}

QString T_WezwanieBazowe::NazwaOdsetek() const
{
    return OdsetkiHandlowe() ? QStringLiteral("dla transakcji handlowych") : QStringLiteral("ustawowe cywilne");
}

Currency RekompensataWgKwoty(Currency suma)
{
    if (suma <= Currency::fromInt(5000))
        return Currency::fromInt(40);
    if (suma < Currency::fromInt(50000))
        return Currency::fromInt(70);
    return Currency::fromInt(100);
}

TDateTime DzienKursuRekompensaty(TDateTime termin)
{
    if (termin == 0)
        return 0;
    // the statutory compensation takes the rate of the last working day of the previous month,
    // which may be its very last day
    const TDateTime ostatni = StartOfMonth(termin) - 1;
    // PrevWorkingDay looks before the day it is given, hence the added day. For a due date of 15
    // June 2026 ostatni is Sunday 31 May, the call gets 1 June, and the result is Friday 29 May.
    return PrevWorkingDay(ostatni + 1);
}

// The bracket is chosen by the whole sum of receivables, so payments already made do not lower the
// compensation.
Currency T_WezwanieBazowe::RekompensataEUR() const { return Rekompensata() ? RekompensataWgKwoty(SumaNaleznosci()) : Currency(); }

TDateTime T_WezwanieBazowe::DataKursuEUR() const
{
    if (!Rekompensata())
        return 0;
    // A date stored in the demand wins over the one derived from the due date.
    if (PoleDataKursuEUR() != 0)
        return PoleDataKursuEUR();
    return DzienKursuRekompensaty(Termin());
}

// Without compensation the rate is zero. A rate stored in the demand comes first, and the exchange
// table is asked only when there is none and a date is known; with no date the result is zero and
// no lookup is made.
Currency T_WezwanieBazowe::KursEUR() const
{
    if (!Rekompensata())
        return Currency();
    if (!PoleKursEUR().isZero())
        return PoleKursEUR();
    const TDateTime d = DataKursuEUR();
    return d == 0 ? Currency() : KursWalutyNaDzien(wezEUR, d);
}

// Converts the compensation to zlotys: 40 euro at 4.25 gives 170. An unknown rate gives zero, and
// then neither Razem nor the settlement table shows any compensation.
Currency T_WezwanieBazowe::RekompensataZl() const
{
    if (!Rekompensata())
        return Currency();
    return RoundMoney(RekompensataEUR() * KursEUR());
}

QString T_WezwanieBazowe::OpisKursuEUR() const
{
    if (!Rekompensata())
        return QString();
    const Currency kurs = KursEUR();
    const TDateTime d = DataKursuEUR();
    // The description is dropped only when both parts are missing; a date without a rate, or a
    // rate without a date, is still described.
    if (kurs.isZero() && d == 0)
        return QString();
    return JoinScalarValues({QStringLiteral("kurs"), kurs.isZero() ? QString() : LiczbaKursu(kurs), QStringLiteral("EUR/PLN"),
                             QStringLiteral("z dnia"), DateTimeText(0, d)});
}

// Gives a private copy of the own company's data, which the caller owns. The account may be
// replaced in it, so the original must not be used directly. The printed fields, the QR code and
// the address page all take the issuer from here, which keeps the account the same on each of
// them.
std::unique_ptr<TDane> T_WezwanieBazowe::Wystawca() const
{
    const TDane* firma = StoreServices().WlasnaFirma ? dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()) : nullptr;
    std::unique_ptr<TDane> w = TDane::CreateCopy(firma);
    auto* ja = const_cast<T_WezwanieBazowe*>(this);
    // A recipient may have a separate account for payments; when it is filled in, it replaces the
    // company's own account on this demand.
    if (TDane* o = ja->Odbiorca(); o && !o->InneKontoDoWplat().isEmpty())
        w->SetKonto(o->InneKontoDoWplat());
    return w;
}

// A payment code needs a total above zero and an issuer whose account and NIP both pass their
// checks. The account tested is the one Wystawca chose, so a wrong separate account of the
// recipient also turns the code off.
bool T_WezwanieBazowe::QRmozliwy() const
{
    if (Razem() <= Currency())
        return false;
    std::unique_ptr<TDane> w = Wystawca();
    return SprawdzNRB(w->Konto()) && SprawdzNIP(w->NIP());
}

QString T_WezwanieBazowe::TekstQR() const
{
    if (!QRmozliwy())
        return QString();
    std::unique_ptr<TDane> w = Wystawca();
    auto cyfry = [](const QString& t) {
        QString r;
        for (QChar c : t)
            if (c.isDigit())
                r += c;
        return r;
    };
    // Spaces, dashes and a leading country code drop out, because only digits are kept. If more
    // than 26 digits remain, the last 26 are taken, which is the length of a Polish account
    // number.
    QString konto = cyfry(w->Konto());
    if (konto.size() > 26)
        konto = konto.right(26);
    return ZlozTekstKoduQR(cyfry(w->NIP()), QStringLiteral("PL"), konto, Razem(), SafeDaneNazwa(w.get()),
                           JoinScalarValues({Nazwa(), Numer()}));
}

// Builds the settlement as text: three cells a row divided by bars, rows divided by CR LF, with
// payments in the middle column and debts in the last. Most rows are left out when their amount is
// zero, but the heading, the interest and the grand total are always written. The "[#]" marks are
// put in as they stand and not numbered here.
QString T_WezwanieBazowe::TabelaRozliczenia(bool* zrobiona) const
{
    QStringList l;
    l << wezWiersz(QStringLiteral("tytułem"), QStringLiteral("uznanie"), QStringLiteral("obciążenie"));
    if (!Kwota().isZero())
        l << wezWiersz(QStringLiteral("[#]. Należność główna"), QString(), wezPrawo(Kwota()));
    for (int i = 0; TNaleznosc* n = Naleznosc(i); ++i)
        l << wezWiersz(JoinScalarValues({QStringLiteral("[#]."), n->Tytulem(), n->NumerDokumentu(),
                                         wezNawias(DateTimeText(0, n->Data()))}),
                       QString(), wezPrawo(n->Kwota()));
    if (!SumaNaleznosci().isZero())
        l << wezWiersz(QStringLiteral("SUMA należności"), QString(), wezPrawoB(SumaNaleznosci()));
    if (!JuzZaplacono().isZero())
        l << wezWiersz(QStringLiteral("[#]. Wpłata główna"), wezPrawo(-JuzZaplacono()), QString());
    for (int i = 0; TWplata* w = Wplata(i); ++i)
        l << wezWiersz(JoinScalarValues({QStringLiteral("[#]. Wpłata"), w->NumerDokumentu(),
                                         wezNawias(DateTimeText(0, w->Data()))}),
                       wezPrawo(w->Kwota()), QString());
    if (!SumaWplat().isZero())
        l << wezWiersz(QStringLiteral("SUMA wpłat"), wezPrawoB(SumaWplat()), QString());
    // An interest note skips this row, because its grand total does not include the debt and the
    // column would not add up to it.
    if (!TylkoOdsetki())
        l << wezWiersz(QStringLiteral("SUMA należna do zapłaty (suma wpłat - suma należności)"), QString(), wezPrawoB(SumaDoZaplaty()));
    l << wezWiersz(JoinScalarValues({QStringLiteral("[#]. ODSETKI"), NazwaOdsetek(), QStringLiteral("za zwłokę"),
                                     wezNawias(DateTimeText(0, DataOdsetek()))}),
                   QString(), wezPrawo(KwotaOdsetek()));
    if (Rekompensata() && !RekompensataZl().isZero())
        l << wezWiersz(JoinScalarValues({QStringLiteral("[#]. REKOMPENSATA ustawowa za opóźnienie w transakcjach handlowych*"),
                                         wezNawias(JoinScalarValues({EuroText(true, RekompensataEUR()), OpisKursuEUR()}))}),
                       QString(), wezPrawo(RekompensataZl()));
    if (!KosztyWezwania().isZero())
        l << wezWiersz(QStringLiteral("[#]. KOSZTY wezwania**"), QString(), wezPrawo(KosztyWezwania()));
    l << wezWiersz(QStringLiteral("= RAZEM DO ZAPŁATY"), QString(), wezPrawoB(Razem()));
    // The flag is optional; callers that pass nothing get just the text.
    if (zrobiona)
        *zrobiona = true;
    return l.join(wezCrLf);
}

// Supplies the values for the print template, after those of the base class. The fields with the
// value TAK work as switches: each conditional one is added when its condition holds and is absent
// otherwise, not set to a "no".
void T_WezwanieBazowe::FillPlaceholders(TCustomWoxStrings& s)
{
    T_Wezwanie::FillPlaceholders(s);
    std::unique_ptr<TDane> wystawca = Wystawca();
    const Currency razem = Razem();
    wezDodaj(s, QStringLiteral("NUMER"), Numer().isEmpty() ? QStringLiteral(" ") : Numer());
    wezDodaj(s, QStringLiteral("DATA"), DateTimeText(0, Data()));
    // KWOTA, DO-ZAPŁATY and SUMA all carry the grand total with interest and costs.
    // SUMA-DO-ZAPŁATY, in spite of its name, carries only the unpaid debt, so the two must not be
    // swapped in a template.
    wezDodaj(s, QStringLiteral("KWOTA"), ZlotyText(false, razem));
    wezDodaj(s, QStringLiteral("SŁOWNIE"), KwotaSlownie(razem));
    TwoxWzorce::DodajPolaDanych(wystawca.get(), QStringLiteral("WYSTAWCA"), s);
    TwoxWzorce::DodajPolaDanych(Odbiorca(), QStringLiteral("ODBIORCA"), s);
    wezDodaj(s, QStringLiteral("KONTO"), wystawca->Konto());
    wezDodaj(s, QStringLiteral("BANK"), OpisBanku(wystawca->Konto()));
    wezDodaj(s, QStringLiteral("NAZWA"), Tytul());
    wezDodaj(s, QStringLiteral("GÓRA"), OpcjaTekst(228));
    // Exactly one of the two tone switches is set, so a template can hold both a polite and a
    // stern wording.
    if (!Ostateczne())
        wezDodaj(s, QStringLiteral("UPRZEJME"), QStringLiteral("TAK"));
    else
        wezDodaj(s, QStringLiteral("GROŹNE"), QStringLiteral("TAK"));
    if (KlauzulaoRejestrze())
        wezDodaj(s, QStringLiteral("KLAUZULA-REJESTR"), QStringLiteral("TAK"));
    wezDodaj(s, QStringLiteral("PODPISANE"), QStringLiteral("TAK"));
    wezDodaj(s, QStringLiteral("KWOTA-GŁÓWNA"), ZlotyText(false, SumaNaleznosci()));
    wezDodaj(s, QStringLiteral("KWOTA-ZAPŁACONO"), ZlotyTextNZ(SumaWplat()));
    if (MaKoszty())
        wezDodaj(s, QStringLiteral("SA-KOSZTY"), QStringLiteral("TAK"));
    wezDodaj(s, QStringLiteral("KOSZTY-WEZWANIA"), ZlotyText(false, KosztyWezwania()));
    wezDodaj(s, QStringLiteral("DO-ZAPŁATY"), ZlotyText(false, razem));
    wezDodaj(s, QStringLiteral("DOTYCZY"), Tytulem());
    wezDodaj(s, QStringLiteral("TERMIN-PŁATNOŚCI"), DayMonthYearText(Termin()));
    wezDodaj(s, QStringLiteral("KIEDY"), ElapsedText(0, Termin()));
    wezDodaj(s, QStringLiteral("RODZAJ-ODSETEK"), NazwaOdsetek());
    wezDodaj(s, QStringLiteral("KWOTA-ODSETEK"), ZlotyTextNZ(KwotaOdsetek()));
    wezDodaj(s, QStringLiteral("DATA-ODSETEK"), DateTimeText(0, DataOdsetek()));
    wezDodaj(s, QStringLiteral("KOLEJNY-DZIEN"), ZlotyText(false, ZaKolejnyDzien()));
    if (Rekompensata()) {
        wezDodaj(s, QStringLiteral("REKOMPENSATA"), QStringLiteral("TAK"));
        wezDodaj(s, QStringLiteral("KURS-EUR"), ZlotyText(false, KursEUR()));
        wezDodaj(s, QStringLiteral("DATA-KURSU-EUR"), DateTimeText(0, DataKursuEUR()));
        wezDodaj(s, QStringLiteral("KWOTA-REKOMPENSATY-EUR"), EuroText(false, RekompensataEUR()));
        wezDodaj(s, QStringLiteral("KWOTA-REKOMPENSATY-ZL"), ZlotyText(false, RekompensataZl()));
    }
    wezDodaj(s, QStringLiteral("SUMA-NALEŻNOŚCI"), ZlotyText(false, SumaNaleznosci()));
    wezDodaj(s, QStringLiteral("SUMA-WPŁAT"), ZlotyText(false, SumaWplat()));
    wezDodaj(s, QStringLiteral("SUMA-DO-ZAPŁATY"), ZlotyText(false, SumaDoZaplaty()));
    wezDodaj(s, QStringLiteral("SUMA"), ZlotyText(false, razem));
    wezDodaj(s, QStringLiteral("SUMA-SŁOWNIE"), KwotaSlownie(razem));
    wezDodaj(s, QStringLiteral("DÓŁ"), OpcjaTekst(227));
    wezDodaj(s, QStringLiteral("DODATKOWE"), Dodatkowe());
    wezDodaj(s, QStringLiteral("LISTA"), ListaDokumentow());
    wezDodaj(s, QStringLiteral("_TABELA"), TabelaRozliczenia());
    wezDodaj(s, QStringLiteral("STRONA-ADRESOWA"), QStringLiteral("TAK"));
    // The text is added together with its switch, under the same condition that TekstQR checks, so
    // the QR field is not handed over empty for lack of a valid account.
    if (QRmozliwy()) {
        wezDodaj(s, QStringLiteral("QR-MOZLIWY"), QStringLiteral("TAK"));
        wezDodaj(s, QStringLiteral("QR"), TekstQR());
    }
}

QString T_WezwanieBazowe::TekstWydruku()
{
    // The templates must be in place before the mask is searched, since on a first run the user's
    // folder may hold none.
    wezZapewnijWzorce();
    return TwoxWzorce::WypelnijWzorzecObiektu(this, MaskaWzorcow());
}

bool T_WezwanieBazowe::WybierzWzorzecWydruku()
{
    // Without the address-page window there is nothing to show, and false is returned before the
    // text is prepared.
    if (!WezwaniaHooks.StronaAdresowa)
        return false;
    const QString tekst = TekstWydruku();
    std::unique_ptr<TDane> wystawca = Wystawca();
    QString opisWystawcy;
    OpisDanychFaktury(wystawca.get(), opisWystawcy);
    return WezwaniaHooks.StronaAdresowa(Odbiorca(), JoinScalarValues({Nazwa(), Numer()}), TekstQR(),
                                        JoinScalarValues({Nazwa(), Numer()}), opisWystawcy, tekst);
}

QString T_WezwanieBazowe::GetNazwaObiektu() { return JoinScalarValues({Nazwa(), Numer()}); }

// Computes interest on the whole sum of receivables from the due date to the date of the demand,
// with the payments passed separately. Nothing in the demand is changed: the result belongs to the
// caller, who checks OK() and then hands it to PrzyjmijObliczenia or drops it.
TObliczeniaOdsetek* T_WezwanieBazowe::ObliczOdsetki(bool szczegoly)
{
    TwoxTempList wplaty;
    for (int i = 0; TWplata* w = Wplata(i); ++i)
        wplaty.Add(w);
    TObliczeniaOdsetek* o = TKalkulatorOdsetkowy::Oblicz(this, RodzajOdsetek(), SumaNaleznosci(), Termin(), Data(), szczegoly,
                                                         wplaty.Count() > 0 ? &wplaty : nullptr, false);
    // The temporary list only borrows payments that belong to wpisy_, so it is emptied before it
    // is destroyed.
    wplaty.Oproznij();
    return o;
}

// Takes over a computation, which must not be null, and copies its interest, end date and
// description into the demand's own fields, where Razem and the print read them.
void T_WezwanieBazowe::PrzyjmijObliczenia(TObliczeniaOdsetek* nowe)
{
    Lock();
    try {
        // Ownership passes first, so the object already belongs to the demand if one of the
        // setters below throws.
        UstawObliczenia(nowe);
        SetKwotaOdsetek(nowe->Odsetki());
        SetDataOdsetek(nowe->DataDo());
        SetOpisObliczen(nowe->Opis());
    } catch (...) {
        // Lock must be matched on the failing path as well, or the object would stay locked after
        // the exception.
        Unlock();
        throw;
    }
    Unlock();
}

void T_WezwanieBazowe::WstawObliczoneOdsetki(bool szczegoly)
{
    std::unique_ptr<TObliczeniaOdsetek> o(ObliczOdsetki(szczegoly));
    // A failed computation is shown with its reason and deleted, and any earlier interest stays as
    // it was.
    if (!o->OK()) {
        MsgErrorJoin({QStringLiteral("Nie udało się obliczyć odsetek. Sprawdź wszystkie dane."), wezCrLf, o->Opis()});
        return;
    }
    WoxValues pytanie{QStringLiteral("Czy wstawić obliczone odsetki?"), wezCrLf, o->Opis()};
    if (MaObliczenia())
        pytanie << wezCrLf << QStringLiteral("UWAGA! Są już obliczenia w tym dokumencie. Nowe obliczenia zastąpią stare.");
    if (!MsgAskJoin(pytanie))
        return;
    PrzyjmijObliczenia(o.release());
}

// Puts the entries in date order and then lets ObliczSalda work through the ordered list. It has
// to run again after entries are added, which is why both factories call it last.
void T_WezwanieBazowe::SortujIPoliczWpisy()
{
    wpisy_->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        const TDateTime da = wezDataWpisu(a), db = wezDataWpisu(b);
        return da < db ? -1 : (da > db ? 1 : 0);
    });
    ObliczSalda(wpisy_);
}

void T_WezwanieBazowe::LoadFromStream(TwoxStream& stream)
{
    // The order is a file format shared with SaveToStream: recipient, entries, own fields, then
    // the computation. The own fields must come before the computation because they carry the flag
    // that says whether one follows.
    stream.ReadDaneFields(*Odbiorca());
    WczytajListeWewnetrzna(wpisy_, stream, this, ClassName());
    T_Wezwanie::LoadFromStream(stream);
    // a stored computation is always read afresh
    delete obliczenia_;
    obliczenia_ = nullptr;
    if (PoleMaObliczenia()) {
        // Held by a smart pointer while being read, so a damaged stream that throws does not leak
        // it or leave a half-read computation in the demand.
        auto o = std::make_unique<TObliczeniaOdsetek>(0, this);
        o->BeginRead();
        o->LoadFromStream(stream);
        o->EndRead();
        obliczenia_ = o.release();
    }
}

void T_WezwanieBazowe::SaveToStream(TwoxStream& stream) const
{
    auto* ja = const_cast<T_WezwanieBazowe*>(this);
    stream.WriteDaneFields(*ja->Odbiorca());
    wpisy_->SaveToStream(stream);
    T_Wezwanie::SaveToStream(stream);
    // The computation goes last and only when the flag is set; a change in the order or the
    // condition must be made in LoadFromStream too.
    if (PoleMaObliczenia() && obliczenia_)
        obliczenia_->SaveToStream(stream);
}

TIndeks* T_WezwanieBazowe::BuildIndeks()
{
    TIndeks* ix = T_Wezwanie::BuildIndeks();
    // The index keeps the grand total as it is now, so lists can show it without recomputing the
    // demand.
    ix->Kwota = Razem();
    ix->Data = Data();
    ix->Numer = Numer();
    ix->Tytul = Tytulem();
    ix->Set_items1(wpisy_);
    return ix;
}

// ---- constructors ----

T_WezwanieBazowe* T_WezwanieBazowe::CreateDlaFaktury(const TwoxClass& klasa, int mode, TFaktura* faktura, TwoxSimpleObject* owner)
{
    // The class passed in decides whether a demand or a note is made; a class of another family
    // raises an error. The smart pointer frees the half-built object if a later step throws.
    std::unique_ptr<T_WezwanieBazowe> w(dynamic_cast<T_WezwanieBazowe*>(klasa.Create(mode, owner)));
    if (!w)
        throw Exception(QStringLiteral("Nieznany rodzaj wezwania."));
    w->SetGUID_Faktury(faktura->sGUID());
    w->SetOdbiorca(faktura->Nabywca());
    w->SetTytulem(faktura->GetSkrot());
    w->SetTermin(faktura->TerminPlatnosci());
    w->SetOdsetkiHandlowe(!faktura->OdsetkiCywilne());
    // Becomes final once more than 60 days have passed since the due date: for 1 July, 30 August
    // is still a reminder and 31 August is final.
    w->SetOstateczne(Date() - 60 > faktura->TerminPlatnosci());
    // The register clause needs a final demand and more than 500 left to pay; exactly 500 does not
    // qualify.
    w->SetKlauzulaoRejestrze(w->Ostateczne() && faktura->DoZaplaty() > Currency::fromInt(500));
    w->wpisy_->FreeAll();
    // The invoice enters as a list entry and Kwota is not set, because GetSumaNaleznosci adds both
    // and would count the debt twice.
    w->wpisy_->Add(TNaleznosc::CreateZFaktury(0, w.get(), faktura));
    // The payments collected here belong to the invoice, so the demand stores copies of its own,
    // and the list is emptied before it is deleted.
    std::unique_ptr<TwoxTempList> wplaty(faktura->ZbierzWplaty(false));
    for (int i = 0; wplaty && i < wplaty->Count(); ++i) {
        T_WoxBaseObject* o = wplaty->GetItem(i);
        if (auto* wp = dynamic_cast<TWplata*>(o))
            w->wpisy_->Add(TWplata::CreateKopia(0, w.get(), wp));
        else if (auto* karta = dynamic_cast<TPlatnoscKarta*>(o))
            // the invoice counts its card payments as paid: so does its demand, by their net amount
            w->wpisy_->Add(TWplata::CreateZDanymi(0, w.get(), QStringLiteral("płatność kartą"), faktura->Numer(),
                                                  karta->KwotaZaliczana(), karta->DataOperacji(), true, false));
    }
    wplaty->Oproznij();
    w->SortujIPoliczWpisy();
    return w.release();
}

T_WezwanieBazowe* T_WezwanieBazowe::CreateZbiorcze(const TwoxClass& klasa, int mode, TwoxSimpleObject* owner, const TDane* odbiorca,
                                                   const TwoxObjectList* pozycje, TRodzajOdsetek rodzaj, const QString& tytul,
                                                   bool zWplatami)
{
    // Makes one demand for many items of one recipient. No invoice GUID is set, so GetFaktura
    // gives null and the invoice number and date stay empty. Items that are neither payments,
    // receivables nor invoices are skipped, and a null list gives a demand without entries.
    std::unique_ptr<T_WezwanieBazowe> w(dynamic_cast<T_WezwanieBazowe*>(klasa.Create(mode, owner)));
    if (!w)
        throw Exception(QStringLiteral("Nieznany rodzaj wezwania."));
    w->SetOdbiorca(odbiorca);
    w->SetTytulem(tytul);
    w->SetOdsetkiHandlowe(rodzaj == odHandlowe);
    // Moves the due date forward only, so it ends as the latest one seen: 10 March followed by 5
    // April and 20 March leaves 5 April. Payments do not take part.
    auto przesunTermin = [&](TDateTime d) {
        if (w->Termin() == 0 || w->Termin() < d)
            w->SetTermin(d);
    };
    for (int i = 0; pozycje && i < pozycje->Count(); ++i) {
        T_WoxBaseObject* o = pozycje->GetItem(i);
        if (auto* wp = dynamic_cast<TWplata*>(o)) {
            w->wpisy_->Add(TWplata::CreateKopia(0, w.get(), wp));
        } else if (auto* n = dynamic_cast<TNaleznosc*>(o)) {
            w->wpisy_->Add(TNaleznosc::CreateKopia(0, w.get(), n));
            przesunTermin(n->Data());
        } else if (auto* f = dynamic_cast<TFaktura*>(o)) {
            w->wpisy_->Add(TNaleznosc::CreateZFaktury(0, w.get(), f));
            // Meant for callers that pass invoices alone; payments that are also listed in pozycje
            // would be counted twice.
            if (zWplatami) {
                std::unique_ptr<TwoxTempList> wplaty(f->ZbierzWplaty(false));
                for (int k = 0; wplaty && k < wplaty->Count(); ++k)
                    if (auto* fw = dynamic_cast<TWplata*>(wplaty->GetItem(k)))
                        w->wpisy_->Add(TWplata::CreateKopia(0, w.get(), fw));
                wplaty->Oproznij();
            }
            przesunTermin(f->TerminPlatnosci());
        }
    }
    w->SortujIPoliczWpisy();
    return w.release();
}

namespace {

// Finds the newest demand or note of an invoice that is not deleted, walking the store from its
// end, so the entry added last wins. Null means there is none.
T_WezwanieBazowe* wezOstatnie(TFaktura& faktura, bool nota)
{
    TBazaX1* b = BazaWezwan();
    b->WczytajJesliTrzeba();
    const QString guid = faktura.sGUID();
    // Entries without an invoice GUID are recognised by number: for invoice 12/2026 a demand must
    // be called "Wezw/12/2026" and a note "Nota/12/2026".
    const QString numer = (nota ? QStringLiteral("Nota/") : QStringLiteral("Wezw/")) + faktura.Numer();
    for (int i = b->Count() - 1; i >= 0; --i) {
        auto* w = dynamic_cast<T_WezwanieBazowe*>(b->GetItem(i));
        if (!w || w->GetUsuniety())
            continue;
        // Demands are compared by exact class name, because a cast would also accept classes
        // derived from TWezwanieDoZaplaty.
        const bool klasa = nota ? dynamic_cast<TNotaOdsetkowa*>(w) != nullptr : w->ClassName() == QLatin1String("TWezwanieDoZaplaty");
        if (!klasa)
            continue;
        if (w->GUID_Faktury().isEmpty() ? w->Numer() == numer : w->GUID_Faktury() == guid)
            return w;
    }
    return nullptr;
}

// Asks before another document is issued for the same invoice and shows the last one. Nothing is
// asked for the first. The callers build the new document right after this call, so they count on
// AbortMsg not returning when the answer is no.
void wezZapytajOKolejne(TFaktura& faktura, bool nota)
{
    T_WezwanieBazowe* ostatnie = wezOstatnie(faktura, nota);
    if (!ostatnie)
        return;
    if (!MsgAskJoin({nota ? QStringLiteral("Czy wystawić kolejną notę odsetkową do tej faktury?")
                          : QStringLiteral("Czy wystawić kolejne wezwanie do tej faktury?"),
                     wezCrLf, nota ? QStringLiteral("Ostatnia:") : QStringLiteral("Ostatnie:"), ostatnie->Numer(),
                     QStringLiteral("z dnia"), DateTimeText(0, ostatnie->Data()), QStringLiteral("na kwotę"),
                     ZlotyText(false, ostatnie->Razem())},
                    true))
        AbortMsg();
}

} // namespace

T_WezwanieBazowe* OstatnieWezwanieFaktury(TFaktura& faktura, bool nota) { return wezOstatnie(faktura, nota); }

TWezwanieDoZaplaty* TWezwanieDoZaplaty::CreateDlaFaktury(int mode, TFaktura* faktura, TwoxSimpleObject* owner)
{
    // Checked before the question about another demand, so the user is not asked about a document
    // that cannot be issued.
    if (faktura->DoZaplaty() <= Currency())
        MsgErrorAbortJoin({QStringLiteral("Nie ma kwoty do zapłaty z tej faktury."), wezCrLf, faktura->Numer(), wezCrLf,
                           QStringLiteral("Wystawienie wezwania nie jest możliwe. Jeśli chodzi o same odsetki, właściwa będzie nota odsetkowa.")});
    wezZapytajOKolejne(*faktura, false);
    return static_cast<TWezwanieDoZaplaty*>(T_WezwanieBazowe::CreateDlaFaktury(StaticClass(), mode, faktura, owner));
}

TNotaOdsetkowa* TNotaOdsetkowa::CreateDlaFaktury(int mode, TFaktura* faktura, TwoxSimpleObject* owner)
{
    // The reverse of the demand's condition: a note needs an invoice with exactly nothing left to
    // pay.
    if (!faktura->DoZaplaty().isZero())
        MsgErrorAbortJoin({QStringLiteral("Faktura"), faktura->Numer(), QStringLiteral("nie jest do końca opłacona."), wezCrLf,
                           QStringLiteral("Nie można przygotować noty odsetkowej. Właściwe będzie wezwanie do zapłaty.")});
    wezZapytajOKolejne(*faktura, true);
    std::unique_ptr<TNotaOdsetkowa> nota(
        static_cast<TNotaOdsetkowa*>(T_WezwanieBazowe::CreateDlaFaktury(StaticClass(), mode, faktura, owner)));
    // a note exists for its interest: counted at once, from the due date to each payment
    std::unique_ptr<TObliczeniaOdsetek> o(nota->ObliczOdsetki(true));
    // When the interest cannot be computed the note is still returned, only without an amount, and
    // the failed result is deleted.
    if (o->OK())
        nota->PrzyjmijObliczenia(o.release());
    return nota.release();
}

QString TWezwanieDoZaplaty::GetNazwa() const
{
    return PoleTylkoOdsetki() ? QStringLiteral("Nota odsetkowa") : QStringLiteral("Wezwanie do zapłaty");
}

// The masks must keep matching the file names in wezZapewnijWzorce and the masks given in
// ZarejestrujWezwania, or the installed templates will not be found.
QString TWezwanieDoZaplaty::MaskaWzorcow() const
{
    return PoleTylkoOdsetki() ? QStringLiteral("wzorzec_nota_odsetkowa*.wox") : QStringLiteral("wzorzec_wezwanie_do_zaplaty*.wox");
}

TNumerowanie* TWezwanieDoZaplaty::GetNumerowanie()
{
    // the series scan the demands' store, so it exists before the series are made
    BazaWezwan();
    return NumerowanieWgRegID(QStringLiteral("Wezwanie do zapłaty"));
}

TNumerowanie* TNotaOdsetkowa::GetNumerowanie()
{
    BazaWezwan();
    return NumerowanieWgRegID(QStringLiteral("Nota odsetkowa"));
}

// A window that is not connected counts as a cancelled edit, so PrzygotujWezwanieFaktury then adds
// nothing to the store.
bool TWezwanieDoZaplaty::EdytujProsto() { return WezwaniaHooks.EdytujWezwanie && WezwaniaHooks.EdytujWezwanie(*this); }
bool TNotaOdsetkowa::EdytujProsto() { return WezwaniaHooks.EdytujNote && WezwaniaHooks.EdytujNote(*this); }

// ---- store and the invoice list's action ----

TBazaX1* BazaWezwan()
{
    // The store is looked up by number and created only when missing, so this may be called freely
    // wherever the store has to exist.
    TBazaX1* b = BazaX1WgNumeru(BazaWezwanNumer);
    if (!b)
        b = TBazaX1::Create(BazaWezwanNumer, nullptr, false, NazwaPlikuBazy(BazaWezwanNumer));
    return b;
}

QString PrzygotujWezwanieFaktury(TFaktura& faktura, bool nota)
{
    // Creating may stop with a message when the invoice does not qualify or the user declines
    // another document. After that the smart pointer owns the new object, so cancelling the edit
    // deletes it and returns an empty number.
    std::unique_ptr<T_WezwanieBazowe> w(nota ? static_cast<T_WezwanieBazowe*>(TNotaOdsetkowa::CreateDlaFaktury(0, &faktura, nullptr))
                                             : TWezwanieDoZaplaty::CreateDlaFaktury(0, &faktura, nullptr));
    if (!w->EdytujProsto())
        return QString();
    TBazaX1* b = BazaWezwan();
    // Ownership moves to the store with AddItem, so the pointer is released first and the number
    // is read from the stored object.
    T_WezwanieBazowe* dodane = w.release();
    b->AddItem(dodane);
    return dodane->Numer();
}

void ZarejestrujWezwania()
{
    // One class identifier stands for both, so the two classes must stay registered together in
    // this block; a repeated call then skips them.
    if (!FindClassById(WezwanieDoZaplatyClassId)) {
        ZarejestrujKlaseZWzorcami(TWezwanieDoZaplaty::StaticClass(), WezwanieDoZaplatyClassId, {BazaWezwanNumer},
                                  {QStringLiteral("wzorzec_wezwanie_do_zaplaty*.wox")});
        ZarejestrujKlaseZWzorcami(TNotaOdsetkowa::StaticClass(), NotaOdsetkowaClassId, {BazaWezwanNumer},
                                  {QStringLiteral("wzorzec_nota_odsetkowa*.wox")});
    }
    // Comes after the registration, so the classes of the stored objects are known by the time the
    // store exists.
    BazaWezwan();
}

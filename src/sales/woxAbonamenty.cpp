/*
 * Keeps recurring service contracts and turns a due period into a sales invoice. TAbonament adds
 * the service lines, the sums and the access to the customer to the stored fields of T_Abonament.
 * Fakturuj checks the contract, has UtworzFakture copy its data into an invoice and stores that
 * together with the moved dates in one transaction; printing and mailing come after it.
 * FakturujAbonamenty runs this over a chosen list and counts the outcomes, while WybierzAbonamenty
 * picks lists from the store. The last invoice is looked up once and remembered until the contract
 * is loaded again or given another invoice.
 */
#include "sales/woxAbonamenty.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxSlownie.h"
#include "core/woxUtils.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "registers/woxBanki.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"
#include "store/woxNumerowanie.h"
#include "store/woxTransakcjaBaz.h"

#include <QFileInfo>
#include <memory>

#include <algorithm>
#include <cmath>

// The number after each name is the slot its getter and setter use in the header, and the two must
// agree. Big and generic slots of one type are numbered apart: big string 8 is InneKonto, generic
// string 8 is GTU.
WOX_DEFINE_CLASS(T_Abonament,
    WOX_BIG_STRING(Nazwa, 0),
    WOX_BIG_STRING(NumerUmowy, 7),
    WOX_BIG_DATE(DataUmowy, 2),
    WOX_GENERIC_STRING(NumerZamowienia, 11),
    WOX_GENERIC_DATE(DataZamowienia, 2),
    WOX_GENERIC_STRING(PrzedmiotUmowy, 10),
    WOX_GENERIC_STRING(Parametry, 7),
    WOX_BIG_STRING(Dopisek, 6),
    WOX_BIG_STRING(InneKonto, 8),
    WOX_BIG_STRING(FormaPlatnosci, 3),
    WOX_GENERIC_STRING(GTU, 8),
    WOX_BIG_STRING(Uwagi, 5),
    WOX_BIG_STRING(_OstatniNumerFaktury, 4),
    WOX_GENERIC_STRING(GUID_Faktury, 9),
    WOX_GENERIC_STRING(GUID_FakturyKSEF, 12),
    WOX_BIG_DATE(DataRozpoczecia, 0),
    WOX_BIG_DATE(DataZakonczenia, 1),
    WOX_BIG_DATE(NastepnaKiedy, 11),
    WOX_BIG_DATE(NastepnaOkresOd, 12),
    WOX_BIG_DATE(NastepnaOkresDo, 13),
    WOX_GENERIC_DATE(DataWypowiedzenia, 1),
    WOX_BIG_DATE(_NastepnaFakturowanieZa, 14),
    WOX_BIG_DATE(_OstatnioFakturowanoZa, 21),
    WOX_BIG_INTEGER(IleMcy, 4),
    WOX_BIG_INTEGER(TerminPlatnosci, 2),
    WOX_BIG_INTEGER(DzienFakturowania, 0),
    WOX_GENERIC_INTEGER(WypowiedzenieMiesiecy, 1),
    WOX_BIG_BOOL(Aktywna, 0),
    WOX_BIG_BOOL(CenyBrutto, 1),
    WOX_BIG_BOOL(VATdlaPozycji, 4),
    WOX_BIG_BOOL(TylkoMiesiacSprzedazy, 5),
    WOX_GENERIC_BOOL(WymagaKSEF, 10),
    WOX_GENERIC_BOOL(FakturaTP, 8),
    WOX_GENERIC_BOOL(PlatnaPrzelewem, 9),
    WOX_GENERIC_BOOL(OdRazuDrukuj, 3),
    WOX_GENERIC_BOOL(OdRazuMailem, 4),
    WOX_GENERIC_BOOL(ZgodaMarketingowa, 5),
    WOX_GENERIC_BOOL(ZgodaNaAutomat, 7),
    WOX_GENERIC_BOOL(ZgodaNaProfilowanie, 6),
    WOX_GENERIC_BOOL(_NowyFormatItems, 1),
    WOX_BIG_BOOL(_NowyFormatNastepne, 3))
WOX_DEFINE_CLASS(TAbonament,
    WOX_PROP_RO(IlePozycji, IlePozycji),
    WOX_PROP_RO(SumaNetto, SumaNetto),
    WOX_PROP_RO(SumaVAT, SumaVAT),
    WOX_PROP_RO(SumaBrutto, SumaBrutto),
    WOX_PROP_RO(KontoDoWplaty, KontoDoWplaty),
    WOX_PROP_RO(BankDoWplaty, BankDoWplaty),
    WOX_PROP_RO(Status, Status),
    // found in the invoice store, not kept with the contract
    WOX_PROP(OstatniaFaktura, OstatniaFaktura, SetOstatniaFaktura).NotStored(),
    WOX_PROP_RO(OstatniNumerFaktury, OstatniNumerFaktury),
    WOX_DATE_RO(OstatniaDataFaktury, OstatniaDataFaktury),
    WOX_PROP_RO(OstatniaKwotaFakturyNetto, OstatniaKwotaFakturyNetto),
    WOX_PROP_RO(OstatniaKwotaFakturyBrutto, OstatniaKwotaFakturyBrutto),
    WOX_PROP_RO(OpisOstatniejFaktury, OpisOstatniejFaktury),
    WOX_PROP_RO(OpisPrzedmiotuUmowy, OpisPrzedmiotuUmowy),
    WOX_PROP_RO(OpisWypowiedzenia, OpisWypowiedzenia),
    WOX_PROP_RO(OkresRozliczeniowy, OkresRozliczeniowy),
    WOX_PROP_RO(OpisDatyZakonczenia, OpisDatyZakonczenia),
    WOX_PROP_RO(OpisDniaFakturowania, OpisDniaFakturowania))

TAbonamentyHooks AbonamentyHooks;

namespace {

const QString abCrLf = QStringLiteral("\r\n");

// A zero date means "not set" and gives an empty text.
QString abDzien(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }

QString abMiesiace(int ile)
{
    return PluralText(ile, QStringLiteral("miesiąc"), QStringLiteral("miesiące"), QStringLiteral("miesięcy"));
}

// A failure's text and the subscription's description on the next line; a silent cancel
// was either shown already or meant to say nothing.
void abPokazBlad(const std::exception& e, const QString& opis)
{
    if (dynamic_cast<const EAbort*>(&e))
        return;
    // Exception carries its text as a QString; other exceptions have only what(), read as UTF-8.
    const auto* ex = dynamic_cast<const Exception*>(&e);
    MsgErrorJoin({ex ? ex->Message() : QString::fromUtf8(e.what()), abCrLf, opis});
}

int abDzienMiesiaca(TDateTime d) { return DayOfDate(d); }
// The whole day of a date; a damaged one beyond the calendar is taken at its nearer end
// (years 1 and 9999), so day counts stay defined.
qint64 abDzienCaly(TDateTime d) { return std::isnan(d) ? 0 : qint64(std::clamp(std::trunc(d), -693593.0, 2958465.0)); }
// Months counted through the years, so neighbouring months differ by one also over New Year:
// December 2023 is 24288 and January 2024 is 24289.
int abMiesiac(TDateTime d) { return YearOfDate(d) * 12 + MonthOfDate(d); }

} // namespace

TAbonament::TAbonament(int mode, TwoxSimpleObject* owner) : T_Abonament(mode, owner), pozycje_(new TwoxInnerList(this))
{
    BezZmian([&] {
        SetAktywna(true);
        SetTerminPlatnosci(14);
        SetDzienFakturowania(abDzienMiesiaca(Date()));
    });
}

TAbonament::~TAbonament()
{
    // The contract owns its lines, so they are freed before the list that holds them.
    if (pozycje_) {
        pozycje_->FreeAll();
        delete pozycje_;
    }
}

// Null when the record has no recipient or one that is not a TDane, so callers check the result.
TDane* TAbonament::Klient() { return dynamic_cast<TDane*>(GetOdbiorca()); }

int TAbonament::IlePozycji() const { return pozycje_ ? pozycje_->Count() : 0; }

TTowar* TAbonament::Pozycja(int i) const
{
    // An index out of range and an item that is not a TTowar both give nullptr, which is why the
    // loops over the lines test each result.
    return i >= 0 && i < IlePozycji() ? dynamic_cast<TTowar*>(pozycje_->GetItem(i)) : nullptr;
}

bool TAbonament::PozycjeZawierajaTekst(const QString& slowo) const
{
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i); t && t->ZawieraTekst(slowo))
            return true;
    return false;
}

TTowar* TAbonament::PierwszaNieUsluga() const
{
    for (int i = 0; i < IlePozycji(); ++i) {
        TTowar* t = Pozycja(i);
        if (!t || !t->Usluga())
            return t ? t : nullptr;
    }
    return nullptr;
}

Currency TAbonament::WartoscPozycji(const TTowar& t)
{
    const Currency sto = Currency::fromInt(100);
    // The percentage is applied before rounding, so a line is rounded once: 49.99 × 3 less 10 % is
    // 149.97 × 90 / 100 = 134.973, which becomes 134.97.
    return RoundMoney(t.Cena() * t.Ilosc() * (sto - t.RabatProcent()) / sto);
}

Currency TAbonament::SumaNetto() const
{
    Currency suma;
    for (int i = 0; i < IlePozycji(); ++i)
        if (const TTowar* t = Pozycja(i)) {
            const Currency w = WartoscPozycji(*t);
            // With gross prices the VAT contained in the line is taken out, with net prices the
            // value already is the net one. SumaBrutto does the reverse, so one of the two sums is
            // always the plain total of the line values. SumaVAT is their difference, which keeps
            // net plus VAT equal to gross.
            suma += CenyBrutto() ? w - VatFromGross(true, t->StawkaVAT(), w) : w;
        }
    return suma;
}

Currency TAbonament::SumaBrutto() const
{
    Currency suma;
    for (int i = 0; i < IlePozycji(); ++i)
        if (const TTowar* t = Pozycja(i)) {
            const Currency w = WartoscPozycji(*t);
            suma += CenyBrutto() ? w : w + PercentOf(true, t->StawkaVAT(), w);
        }
    return suma;
}

QString TAbonament::KontoDoWplaty()
{
    // The most specific account wins: the contract's own, then the one set for the customer, then
    // the default user's. An empty result means that none is known, and UtworzFakture then leaves
    // the seller's account as copied.
    if (!InneKonto().isEmpty())
        return InneKonto();
    if (TDane* k = Klient(); k && !k->InneKontoDoWplat().isEmpty())
        return k->InneKontoDoWplat();
    if (TUzytkownik* u = DomyslnyUzytkownik(); u && u->Dane())
        return u->Dane()->Konto();
    return QString();
}

QString TAbonament::BankDoWplaty() { return OpisBanku(KontoDoWplaty()); }

QString TAbonament::Status() const
{
    QString s;
    // Being due takes precedence over the active state, so an inactive contract with a past date
    // also reads as due. Fakturuj, in contrast, invoices active contracts only.
    if (NastepnaKiedy() != 0 && Date() >= NastepnaKiedy())
        s = QStringLiteral("do zafakturowania");
    else
        s = Aktywna() ? QStringLiteral("aktywny") : QStringLiteral("nieaktywny");
    if (DataWypowiedzenia() != 0)
        s += QStringLiteral(", wypowiedziana");
    return s;
}

TFaktura* TAbonament::OstatniaFaktura()
{
    if (!ostatniaSzukana_) {
        // Set before the search, so a search that finds nothing is remembered too and the invoice
        // store is not scanned again on each call. LoadFromStream clears the flag.
        ostatniaSzukana_ = true;
        ostatnia_ = nullptr;
        const QString guid = sGUID();
        const QString numer = _OstatniNumerFaktury();
        // Without a number there is nothing to match, and the invoice store need not be loaded.
        if (!numer.isEmpty()) {
            TBazaX1* baza = BazaFaktur();
            baza->WczytajJesliTrzeba();
            // Searched from the end, so of several matches the one added last is taken. Both the
            // contract's GUID and the number must agree, since a number alone could belong to an
            // invoice of another contract.
            for (int i = baza->Count() - 1; i >= 0; --i) {
                auto* f = dynamic_cast<TFaktura*>(baza->GetItem(i));
                if (f && f->GUID_Abonamentu() == guid && f->Numer() == numer) {
                    ostatnia_ = f;
                    break;
                }
            }
        }
    }
    return ostatnia_;
}

void TAbonament::SetOstatniaFaktura(TFaktura* f)
{
    if (f) {
        SetGUID_Faktury(f->sGUID());
        Set_OstatniNumerFaktury(f->Numer());
    } else {
        // The stored number stays, and OstatniNumerFaktury falls back on it when there is no
        // invoice object.
        SetGUID_Faktury(QString());
    }
    ostatnia_ = f;
    // The invoice just given counts as the search result, so the next OstatniaFaktura returns it
    // without reading the store. The contract keeps only a pointer and does not own the invoice.
    ostatniaSzukana_ = true;
}

QString TAbonament::OstatniNumerFaktury()
{
    TFaktura* f = OstatniaFaktura();
    return f ? f->Numer() : _OstatniNumerFaktury();
}

TDateTime TAbonament::OstatniaDataFaktury()
{
    TFaktura* f = OstatniaFaktura();
    return f ? f->DataWystawienia() : 0;
}

Currency TAbonament::OstatniaKwotaFakturyNetto()
{
    TFaktura* f = OstatniaFaktura();
    return f ? f->Netto() : Currency();
}

Currency TAbonament::OstatniaKwotaFakturyBrutto()
{
    TFaktura* f = OstatniaFaktura();
    return f ? f->Brutto() : Currency();
}

QString TAbonament::OpisOstatniejFaktury()
{
    TFaktura* f = OstatniaFaktura();
    if (!f)
        return QStringLiteral("- nie znalazłem ostatniej faktury");
    return JoinScalarValues({f->Numer(), QStringLiteral("z dnia"), abDzien(f->DataWystawienia()),
                             WrapInParentheses(ElapsedText(0, f->DataWystawienia())), QStringLiteral(" · "),
                             QStringLiteral("netto"), ZlotyText(false, f->Netto()), QStringLiteral(" · "),
                             QStringLiteral("brutto"), ZlotyText(false, f->Brutto())});
}

QString TAbonament::NazwyPozycji() const
{
    QStringList nazwy;
    for (int i = 0; i < IlePozycji(); ++i)
        if (const TTowar* t = Pozycja(i))
            nazwy << t->Nazwa();
    return nazwy.join(QStringLiteral(", "));
}

QString TAbonament::OpisPrzedmiotuUmowy() const { return PrzedmiotUmowy().isEmpty() ? NazwyPozycji() : PrzedmiotUmowy(); }
QString TAbonament::OpisWypowiedzenia() const
{
    return WypowiedzenieMiesiecy() == 0 ? QString() : abMiesiace(WypowiedzenieMiesiecy());
}
QString TAbonament::OkresRozliczeniowy() const { return IleMcy() == 0 ? QString() : abMiesiace(IleMcy()); }
QString TAbonament::OpisDatyZakonczenia() const
{
    return DataZakonczenia() == 0 ? QStringLiteral("bezterminowo") : abDzien(DataZakonczenia());
}
QString TAbonament::OpisDniaFakturowania() const
{
    // Day 31 stands for the last day of the month, whatever its length.
    return DzienFakturowania() == 31 ? QStringLiteral("ostatniego") : QString::number(DzienFakturowania());
}

Currency TAbonament::MnoznikOkresu() const
{
    // The difference of the two dates, without counting both ends: 1 to 31 January is 30 days and
    // 1 to 28 February is 27, both enough for a full month below.
    const qint64 dni = abDzienCaly(NastepnaOkresDo()) - abDzienCaly(NastepnaOkresOd());
    // Fewer than one month would make the nominal period zero; the editor refuses it, a stored
    // record bills such a period as one month.
    const qint64 miesiace = std::max<qint64>(1, IleMcy());
    // days ≥ months × 0.8 × 30, kept in whole numbers
    if (dni * 10 >= miesiace * 240)
        return Currency::fromUnits(Currency::Scale);
    // An end on or before the start gives a factor of zero, so the invoice lines get no quantity.
    if (dni <= 0)
        return Currency();
    // four places, rounded half up
    const qint64 mianownik = miesiace * 30;
    // Adding half the divisor before a whole division rounds half up; both parts are doubled so
    // that the half stays whole. With 14 days of one month and a Scale of 10000 this is (280000 +
    // 30) / 60 = 4667, a factor of 0.4667.
    return Currency::fromUnits((dni * Currency::Scale * 2 + mianownik) / (2 * mianownik));
}

TDateTime TAbonament::DataSprzedazyNa(TDateTime dzis) const
{
    const TDateTime koniec = NastepnaOkresDo();
    const int mDzis = abMiesiac(dzis), mKonca = abMiesiac(koniec);
    // The sale date is dropped only when the period has ended, in another month than today's, and
    // either today is past the 15th or more than one month has gone by. For a period ending on 31
    // March, an invoice of 10 April still gets 31 March, while one of 16 April or 5 May gets none.
    if (abDzienCaly(dzis) > abDzienCaly(koniec) && mDzis != mKonca && (abDzienMiesiaca(dzis) > 15 || mDzis - 1 != mKonca))
        return 0;
    return koniec;
}

TFaktura* TAbonament::UtworzFakture()
{
    // The factor is worked out from the period still to be invoiced, so this method must run
    // before Fakturuj moves the dates on.
    const Currency mnoznik = MnoznikOkresu();
    // Held by a unique_ptr until the end, so an exception while filling it in does not leak the
    // invoice. The caller takes ownership of the result.
    auto f = std::make_unique<TFaktura>();
    f->SetMaBycKSEF(WymagaKSEF());
    f->SetGUID_Abonamentu(sGUID());
    if (TUzytkownik* u = DomyslnyUzytkownik(); u && u->Dane())
        f->Sprzedawca()->CopyFrom(u->Dane());
    if (TDane* k = Klient())
        f->Nabywca()->CopyFrom(k);
    const QString konto = KontoDoWplaty();
    // Must follow the copying of the seller's data, which would otherwise overwrite the account
    // chosen for this contract.
    if (!konto.isEmpty())
        f->Sprzedawca()->SetKonto(konto);
    const TDateTime dzis = Date();
    f->SetDataWystawienia(dzis);
    f->SetSprzedazOd(NastepnaOkresOd());
    f->SetDataSprzedazy(DataSprzedazyNa(dzis));
    f->SetWgCenBrutto(CenyBrutto());
    f->SetTylkoMiesiacSprzedazy(TylkoMiesiacSprzedazy());
    f->SetVATdlaKazdejPozycji(VATdlaPozycji());
    f->SetNumerUmowy(NumerUmowy());
    f->SetDataUmowy(DataUmowy());
    f->SetNumerZamowienia(NumerZamowienia());
    f->SetDataZamowienia(DataZamowienia());
    f->SetNumer(f->GetKolejnyNumer());
    // Payment is counted from the day of issue, not from the sale date or the end of the period:
    // 14 days on an invoice of 3 March make 17 March.
    f->SetTerminPlatnosci(dzis + TerminPlatnosci());
    f->SetFormaPlatnosci(FormaPlatnosci());
    f->SetStopkaFaktury(JoinScalarValues({Dopisek(), OpcjaTekst(220)}));
    f->SetGTU(GTU());
    for (int i = 0; i < IlePozycji(); ++i)
        if (const TTowar* t = Pozycja(i))
            f->DodajPozycje(TTowar::CreateZTowaruRazy(*t, mnoznik, f.get()));
    return f.release();
}

void TAbonament::Fakturuj(TWynikFakturowania& wynik)
{
    // Cleared first, so a result object used again does not keep the outcome of an earlier
    // contract.
    wynik = TWynikFakturowania();
    // The dates and the lines are checked before the due date, so an incomplete contract raises an
    // error even when it is not due or not active.
    if (NastepnaKiedy() == 0 || NastepnaOkresOd() == 0 || NastepnaOkresDo() == 0)
        MsgErrorAbort(QStringLiteral("Brakuje pełnych informacji o fakturowaniu umowy. Uzupełnij je!"));
    if (TTowar* t = PierwszaNieUsluga())
        MsgErrorAbortJoin({QStringLiteral("Abonament nie może zostać zafakturowany!"), abCrLf,
                           QStringLiteral("Fakturowanie abonamentowe dostępne jest tylko dla usług."), abCrLf,
                           QStringLiteral("Zmień pozycje abonamentu tak, aby były oznaczone jako usługi."), abCrLf,
                           t->GetZnacznikText()});
    // Not an error: the result stays empty, and a batch run counts such a contract neither as
    // invoiced nor as failed.
    if (Date() < NastepnaKiedy() || !Aktywna())
        return;
    if (SumaNetto().isZero() || SumaBrutto().isZero())
        MsgErrorAbort(QStringLiteral("Nie podano kwoty umowy!"));
    // The invoice and the contract's new dates are one unit: both files take their records or
    // neither keeps one (the store showed why), so the same period is invoiced again next time.
    TFaktura* f = nullptr;
    {
        // Opened before the invoice is made and added, so leaving the block without Zatwierdz
        // gives up both the invoice and the new dates.
        TTransakcjaBaz zapis;
        std::unique_ptr<TFaktura> nowa(UtworzFakture());
        if (!BazaFaktur()->DodajZapisany(nowa.get()))
            AbortMsg();
        // The store has taken the invoice over, so the unique_ptr lets go of it. When adding fails
        // it still owns the invoice and frees it.
        f = nowa.release();
        // One version of the contract with all its dates, not one per date.
        Lock();
        try {
            SetOstatniaFaktura(f);
            // All three dates move by the same number of months, and by one period per call: a
            // monthly contract three periods behind needs three runs to catch up.
            SetNastepnaKiedy(AddMonths(IleMcy(), NastepnaKiedy()));
            SetNastepnaOkresDo(AddMonths(IleMcy(), NastepnaOkresDo()));
            SetNastepnaOkresOd(AddMonths(IleMcy(), NastepnaOkresOd()));
        } catch (...) {
            // Unlocked on the error path too, so a failed setter does not leave the contract
            // locked.
            Unlock();
            throw;
        }
        Unlock();
        if (!zapis.Zatwierdz())
            AbortMsg();
    }
    // From here on the invoice is stored. A failure to print or mail is only shown, so it neither
    // withdraws the invoice nor makes a batch run count an error.
    wynik.Zafakturowano = true;
    if (OdRazuDrukuj()) {
        try {
            wynik.Wydrukowano = f->Drukuj();
        } catch (const std::exception& e) {
            abPokazBlad(e, GetZnacznikText());
        }
    }
    if (OdRazuMailem()) {
        try {
            // An existing PDF is used as it is; one is made only when the file is missing. The
            // abort leads to the handler below, which stays silent for it.
            if (!QFileInfo::exists(f->GetPdfFileName()) && !f->MakePdf(QString()))
                AbortMsg();
            wynik.Mail = f->EnsurePdf2(f->GetNazwaObiektu(), OpcjaTekst(44).isEmpty() ? QStringLiteral("Przesyłamy w załączniku plik PDF.")
                                                                                     : OpcjaTekst(44),
                                       f->GetPdfFileName());
        } catch (const std::exception& e) {
            abPokazBlad(e, GetZnacznikText());
        }
    }
}

void TAbonament::SaveToStream(TwoxStream& stream) const
{
    auto* self = const_cast<TAbonament*>(this);
    // The flag has to be set before the base class writes its fields, because LoadFromStream reads
    // the lines only when it finds it set.
    self->BezZmian([&] { self->Set_NowyFormatItems(true); });
    T_Abonament::SaveToStream(stream);
    TDane* dane = self->Klient();
    if (!dane)
        throw Exception(QStringLiteral("Brak danych odbiorcy w obiekcie ") + ClassName());
    // Customer first, then lines: LoadFromStream reads in the same order, and a change to one of
    // the two methods needs the same change in the other.
    stream.WriteDaneFields(*dane);
    pozycje_->SaveToStream(stream);
}

void TAbonament::LoadFromStream(TwoxStream& stream)
{
    T_Abonament::LoadFromStream(stream);
    TDane* dane = Klient();
    if (!dane)
        throw Exception(QStringLiteral("Brak danych odbiorcy w obiekcie ") + ClassName());
    stream.ReadDaneFields(*dane);
    // Loading into an object already in use replaces its lines instead of adding to them.
    if (pozycje_)
        pozycje_->FreeAll();
    if (_NowyFormatItems())
        WczytajListeWewnetrzna(pozycje_, stream, this, ClassName());
    // The loaded record may name another last invoice, so the remembered one is dropped and looked
    // up again on demand.
    ostatniaSzukana_ = false;
    ostatnia_ = nullptr;
}

TIndeks* TAbonament::BuildIndeks()
{
    TIndeks* ix = T_Abonament::BuildIndeks();
    // The index carries the gross sum as its amount and the next invoice date as its term, so both
    // follow the lines and dates at the time of building.
    ix->Kwota = SumaBrutto();
    ix->Data = DataRozpoczecia();
    ix->Termin = NastepnaKiedy();
    ix->Numer = NumerUmowy();
    ix->Set_items1(pozycje_);
    return ix;
}

void TAbonament::CopyDaneFrom(TWoxBaseObject* source)
{
    T_Abonament::CopyDaneFrom(source);
    // Copying from itself is left out, as FreeAll would destroy the very lines about to be copied.
    if (auto* z = dynamic_cast<TAbonament*>(source); z && z != this) {
        pozycje_->FreeAll();
        for (int i = 0; i < z->IlePozycji(); ++i)
            if (const TTowar* t = z->Pozycja(i)) {
                TTowar* n = TTowar::CreateZTowaru(*t, this);
                // The quantity is set separately after CreateZTowaru. Each copied line is also
                // marked as a service, which Fakturuj demands of every line.
                n->SetIlosc(t->Ilosc());
                n->SetUsluga(true);
                pozycje_->DodajObiekt(n, false);
            }
    }
    // The number belongs to an invoice of the source contract, not to this one.
    Set_OstatniNumerFaktury(QString());
}

void TAbonament::Sumy(TSumy& totals)
{
    totals.Netto = SumaNetto();
    totals.Vat = SumaVAT();
    totals.Brutto = SumaBrutto();
}

void TAbonament::FillPlaceholders(TCustomWoxStrings& strings)
{
    T_Abonament::FillPlaceholders(strings);
    // the contract names both parties: the own company and the customer
    if (ZmiennePartiiHook) {
        ZmiennePartiiHook(strings, QStringLiteral("FIRMA"), StoreServices().WlasnaFirma ? StoreServices().WlasnaFirma() : nullptr);
        ZmiennePartiiHook(strings, QStringLiteral("KLIENT"), Klient());
    }
    auto dodaj = [&strings](const QString& klucz, const QString& wartosc) { strings.Add(klucz + u'=' + wartosc); };
    dodaj(QStringLiteral("NAZWA"), Nazwa());
    dodaj(QStringLiteral("OPIS-PRZEDMIOTU-UMOWY"), OpisPrzedmiotuUmowy());
    dodaj(QStringLiteral("OPIS-WYPOWIEDZENIA"), OpisWypowiedzenia());
    dodaj(QStringLiteral("OKRES-ROZLICZENIOWY"), OkresRozliczeniowy());
    dodaj(QStringLiteral("NUMER"), NumerUmowy());
    dodaj(QStringLiteral("KONTO"), KontoDoWplaty());
    dodaj(QStringLiteral("BANK"), BankDoWplaty());
    dodaj(QStringLiteral("DOPISEK"), Dopisek());
    dodaj(QStringLiteral("DATA-UMOWY"), abDzien(DataUmowy()));
    dodaj(QStringLiteral("TERMIN-OD"), abDzien(DataRozpoczecia()));
    dodaj(QStringLiteral("TERMIN-DO"), OpisDatyZakonczenia());
    dodaj(QStringLiteral("DATA-ZAKOŃCZENIA"), abDzien(DataZakonczenia()));
    for (int i = 0; i < IlePozycji(); ++i) {
        const TTowar* t = Pozycja(i);
        if (!t)
            continue;
        // Template names count from 1 by position in the list, so a skipped item leaves a gap. The
        // first line gives JEST1, USŁUGA1 and so on, with the percent sign last in VAT1%.
        const QString n = QString::number(i + 1);
        dodaj(QStringLiteral("JEST") + n, QStringLiteral("TAK"));
        dodaj(QStringLiteral("USŁUGA") + n, t->Nazwa());
        dodaj(QStringLiteral("ILOŚĆ") + n, QtyText(t->Ilosc()));
        dodaj(QStringLiteral("JM") + n, t->jm());
        dodaj(QStringLiteral("STAWKA") + n, ZlotyText(false, t->Cena()));
        dodaj(QStringLiteral("VAT") + n + u'%', FormatAmount(t->StawkaVAT(), 0));
        dodaj(QStringLiteral("WARTOŚĆ") + n, ZlotyText(false, WartoscPozycji(*t)));
    }
    // Exactly one of the two names is defined, so a template can test for its presence. The mail
    // and paper entries below are always defined but empty when off, while the consents say TAK or
    // NIE.
    strings.Add(CenyBrutto() ? QStringLiteral("VAT-BRUTTO=TAK") : QStringLiteral("VAT-NETTO=TAK"));
    dodaj(QStringLiteral("FAKTURA-MAILEM"), OdRazuMailem() ? QStringLiteral("TAK") : QString());
    dodaj(QStringLiteral("FAKTURA-PAPIER"), OdRazuDrukuj() ? QStringLiteral("TAK") : QString());
    dodaj(QStringLiteral("NETTO"), ZlotyText(false, SumaNetto()));
    dodaj(QStringLiteral("VAT"), ZlotyText(false, SumaVAT()));
    dodaj(QStringLiteral("BRUTTO"), ZlotyText(false, SumaBrutto()));
    dodaj(QStringLiteral("NETTO-SŁOWNIE"), KwotaSlownie(SumaNetto()));
    dodaj(QStringLiteral("BRUTTO-SŁOWNIE"), KwotaSlownie(SumaBrutto()));
    dodaj(QStringLiteral("FORMA-PŁATNOŚCI"), FormaPlatnosci());
    dodaj(QStringLiteral("ILEDNI"), QString::number(TerminPlatnosci()));
    dodaj(QStringLiteral("FAKTURA-DZIEŃ"), OpisDniaFakturowania());
    dodaj(QStringLiteral("FAKTURA-COILEMCY"), abMiesiace(IleMcy()));
    const auto takNie = [](bool b) { return b ? QStringLiteral("TAK") : QStringLiteral("NIE"); };
    dodaj(QStringLiteral("ZGODA-MARKETING"), takNie(ZgodaMarketingowa()));
    dodaj(QStringLiteral("ZGODA-AUTOMAT"), takNie(ZgodaNaAutomat()));
    dodaj(QStringLiteral("ZGODA-PROFILOWANIE"), takNie(ZgodaNaProfilowanie()));
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            t->DodajZmienneZPrefiksem(strings, QStringLiteral("TOWAR") + QString::number(i + 1));
}

QString TAbonament::GetZnacznikText() const
{
    auto* self = const_cast<TAbonament*>(this);
    return JoinScalarValues({Nazwa(), NazwyPozycji(), abCrLf, SafeDaneText(self->Klient(), 1), abCrLf, QStringLiteral("Faktura:"),
                             abDzien(NastepnaKiedy()), ZlotyText(false, SumaBrutto())});
}

QString TAbonament::GetNazwaObiektu() { return JoinScalarValues({Nazwa(), NumerUmowy()}); }

TNumerowanie* TAbonament::GetNumerowanie() { return NumerowanieWgRegID(QStringLiteral("Abonament")); }

bool TAbonament::EdytujProsto() { return EdytujAbonament(*this); }

void TAbonament::DodajTekstyWyszukiwania(QString& text)
{
    T_Abonament::DodajTekstyWyszukiwania(text);
    // Makes the contract searchable by the names of its lines too.
    text += NazwyPozycji() + u'\n';
}

bool EdytujAbonament(TAbonament& abonament)
{
    // The editor window is reached through a hook set by the sales windows. Calling an empty
    // std::function would throw std::bad_function_call, hence the check.
    if (!AbonamentyHooks.EdytujAbonament)
        FunkcjaNiedostepna(QStringLiteral("Abonament"));
    return AbonamentyHooks.EdytujAbonament(abonament);
}

TBazaX1* BazaAbonamentow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaAbonamentowNumer);
    // The store is created on first use and found by its number afterwards.
    if (!b)
        b = TBazaX1::Create(BazaAbonamentowNumer, nullptr, false, NazwaPlikuBazy(BazaAbonamentowNumer));
    return b;
}

void ZarejestrujAbonamenty()
{
    // A repeated call does not register the class a second time.
    if (!FindClassById(AbonamentClassId))
        ZarejestrujKlaseZWzorcami(TAbonament::StaticClass(), AbonamentClassId, StoreSetOf({BazaAbonamentowNumer}),
                                  {QStringLiteral("wzorzec_umowa_abonamentowa.wox")});
    BazaAbonamentow();
}

namespace {

bool abPasujeRodzaj(const TAbonament& a, int rodzaj)
{
    const TDateTime dzis = Date();
    switch (rodzaj) {
    case 1: return a.Aktywna();
    case 2: return a.NastepnaKiedy() != 0 && dzis >= a.NastepnaKiedy();
    // Active contracts ending within one billing period, taken as 30-day months: with IleMcy 3 the
    // limit is today plus 90 days. An end date already past also qualifies, a contract without an
    // end date does not.
    case 3: return a.Aktywna() && a.DataZakonczenia() != 0 && a.DataZakonczenia() <= dzis + a.IleMcy() * 30;
    case 4: return !a.Aktywna();
    case 5: return a.WymagaKSEF();
    case 6: return !a.WymagaKSEF();
    default: return true;
    }
}

} // namespace

void WybierzAbonamenty(int rodzaj, const QString& filtr, TwoxTempList& lista)
{
    TBazaX1* baza = BazaAbonamentow();
    baza->WczytajJesliTrzeba();
    const bool usuniete = StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete();
    const QStringList slowa = SplitQueryWords(filtr);
    std::vector<TAbonament*> wybrane;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* a = dynamic_cast<TAbonament*>(baza->GetItem(i));
        if (!a || (a->GetUsuniety() && !usuniete) || !abPasujeRodzaj(*a, rodzaj))
            continue;
        bool pasuje = true;
        // Every word must be found, but each may match in a different place: the contract's text,
        // a line or the customer. An empty filter has no words and lets all through.
        for (const QString& s : slowa)
            if (!a->ZawieraTekst(s) && !a->PozycjeZawierajaTekst(s) && !(a->Klient() && MatchesDane(s, *a->Klient()))) {
                pasuje = false;
                break;
            }
        if (pasuje)
            wybrane.push_back(a);
    }
    // Latest next invoice first, so contracts without a date, stored as 0, come after the dated
    // ones. Equal dates are ordered by index name, descending, and full ties keep the store's
    // order.
    std::stable_sort(wybrane.begin(), wybrane.end(), [](TAbonament* x, TAbonament* y) {
        if (x->NastepnaKiedy() != y->NastepnaKiedy())
            return x->NastepnaKiedy() > y->NastepnaKiedy();
        return x->GetNazwaIndeksu() > y->GetNazwaIndeksu();
    });
    for (TAbonament* a : wybrane)
        lista.DodajObiekt(a, false);
}

QString StanAbonamentow()
{
    TwoxTempList lista;
    // Uses the same rule as the list's "due" tab, so the count agrees with what that tab shows
    // without a filter.
    WybierzAbonamenty(2, QString(), lista);
    return QStringLiteral("Do zafakturowania: ")
           + PluralText(lista.Count(), QStringLiteral("abonament"), QStringLiteral("abonamenty"), QStringLiteral("abonamentów"),
                        QStringLiteral("żadnych abonamentów"));
}

QString TPodsumowanieFakturowania::Raport() const
{
    return JoinScalarValues({QStringLiteral("Zakończyłem fakturowanie abonamentów."), abCrLf, QString(QStringLiteral("Zafakturowano: ") + QString::number(Faktury)), abCrLf, QStringLiteral("- maile:"), QString::number(Maile), abCrLf,
                             QStringLiteral("- wydruki:"), QString::number(Wydruki), abCrLf,
                             QString(QStringLiteral("- błędy: ") + QString::number(Bledy)), abCrLf,
                             QStringLiteral("Wystawione faktury znajdziesz w module Faktury. Faktury w trybie KSEF nie zostaną "
                                            "wysłane automatycznie. Trzeba je sprawdzić i wybrać odpowiedni sposób wysyłki."),
                             QStringLiteral("Maile do wysyłki znajdziesz w buforze poczty.")});
}

TPodsumowanieFakturowania FakturujAbonamenty(const QList<TAbonament*>& wybrane)
{
    TPodsumowanieFakturowania p;
    for (TAbonament* a : wybrane) {
        TWynikFakturowania w;
        try {
            a->Fakturuj(w);
        } catch (const EAbort&) {
            // the error box was shown already (MsgErrorAbort)
            ++p.Bledy;
            continue;
        } catch (const std::exception& e) {
            abPokazBlad(e, a->GetZnacznikText());
            ++p.Bledy;
            continue;
        }
        // An invoice counts even when its mail or printout failed, so the three numbers may
        // differ.
        p.Faktury += w.Zafakturowano ? 1 : 0;
        p.Maile += w.Mail ? 1 : 0;
        p.Wydruki += w.Wydrukowano ? 1 : 0;
    }
    return p;
}

// Subscriptions: the period factor and the sale date of the next invoice, the date move, the
// totals, the refusals of invoicing, the batch run's counts, the stored record and the FA(3) of a
// KSeF subscription's invoice.
#include "SprzedazFixture.h"
#include "AwariaZapisu.h"
#include "AwariePlikow.h"
#include "WartosciOpublikowane.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "sales/woxAbonamenty.h"
#include "store/WoxList.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"


#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

TDateTime dzienAb(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// Text that no packing makes short: a store file that holds it stays as large as the text.
QString tekstBezPowtorzen(int znakow)
{
    QString t;
    t.reserve(znakow);
    // The fixed start value gives the same text on every run, so the file sizes built on it repeat
    // as well.
    quint32 x = 12345;
    for (int i = 0; i < znakow; ++i) {
        // The multiplication is meant to wrap at 32 bits, which is defined for unsigned numbers.
        // The letter is taken from the upper half because the low bits of such a generator repeat
        // after a few steps.
        x = x * 1103515245u + 12345u;
        t += QChar(u'a' + char16_t((x >> 16) % 26));
    }
    return t;
}

// A file that cannot be opened reads as empty, so a comparison of before and after treats a
// missing file and an empty one alike.
QByteArray ZawartoscPliku(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a registered subscription store, the invoice numbering and a complete seller, on
// top of what SprzedazTest prepares. The helpers build a contract that can be invoiced as it
// stands, so a test changes only the one thing it is about.
class AbonamentyTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        ZarejestrujAbonamenty();
        UtworzNumerowania();
        // The own company becomes the seller of the invoices: its NIP is expected on them, the
        // FA(3) check needs its data, and its account is the one the contract's print names.
        TDane* firma = DomyslnyUzytkownik()->Dane();
        firma->SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
        firma->SetAdres(QStringLiteral("ul. Świętokrzyska 12"));
        firma->SetKod(QStringLiteral("00-916"));
        firma->SetMiasto(QStringLiteral("Warszawa"));
        firma->SetKraj(QStringLiteral("Polska"));
        firma->SetNIP(QStringLiteral("5261040828"));
        firma->SetKonto(QStringLiteral("61109010140000071219812874"));
    }
    void TearDown() override
    {
        // The subscription store and the numbering are taken down before the base fixture, so the
        // next test does not meet this one's contracts.
        delete BazaX1WgNumeru(BazaAbonamentowNumer);
        ZapomnijNumerowania();
        SprzedazTest::TearDown();
    }

    // A due, active contract of one service line "Dostęp do internetu" for the period given,
    // with a customer that passes the e-invoice checks.
    std::unique_ptr<TAbonament> abonament(const char* cena = "100", TDateTime od = dzienAb(2026, 5, 1),
                                          TDateTime do_ = dzienAb(2026, 5, 31), int ileMcy = 1)
    {
        auto a = std::make_unique<TAbonament>();
        a->SetNazwa(QStringLiteral("Abonament internetowy"));
        a->SetIleMcy(ileMcy);
        a->SetNastepnaKiedy(dzienAb(2026, 6, 1));
        a->SetNastepnaOkresOd(od);
        a->SetNastepnaOkresDo(do_);
        a->SetFormaPlatnosci(QStringLiteral("przelew"));
        TDane* k = a->Klient();
        k->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
        k->SetAdres(QStringLiteral("ul. Długa 5"));
        k->SetKod(QStringLiteral("80-831"));
        k->SetMiasto(QStringLiteral("Gdańsk"));
        k->SetKraj(QStringLiteral("PL"));
        k->SetNIP(QStringLiteral("7251801126"));
        usluga(*a, "Dostęp do internetu", "1", cena);
        return a;
    }
    // Adds a line at 23% VAT to the contract. With jestUsluga false it is a plain goods line,
    // which invoicing refuses. The returned pointer lets a test change the line after it has been
    // added.
    static TTowar* usluga(TAbonament& a, const char* nazwa, const char* ilosc, const char* cena, bool jestUsluga = true)
    {
        TTowar* t = jestUsluga ? new TUsluga(0, &a) : new TTowar(0, &a);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->Setjm(QStringLiteral("mies."));
        t->SetIlosc(KwotaS(ilosc));
        t->SetCena(KwotaS(cena));
        t->SetStawkaVAT(KwotaS("23"));
        a.Pozycje()->DodajObiekt(t, false);
        return t;
    }
    // The stored subscription (the store owns it).
    TAbonament* zapisany(std::unique_ptr<TAbonament> a)
    {
        // Ownership is let go before the store takes the object, so that it does not end up with
        // two owners. The plain pointer stays usable only as long as the store lives.
        TAbonament* p = a.release();
        EXPECT_TRUE(BazaAbonamentow()->AddEdited(p, true));
        return p;
    }
    // Returns the first message shown when the action ends in EAbort, and an empty text when it
    // does not throw. Messages shown earlier would come first, so the caller clears them
    // beforehand. Other exceptions pass through and fail the test.
    static QString blad(const std::function<void()>& akcja)
    {
        try {
            akcja();
        } catch (const EAbort&) {
            return SprzedazTest::komunikaty().value(0);
        }
        return QString();
    }
};

TEST_F(AbonamentyTest, APeriodShorterThanFourFifthsOfItsMonthsIsBilledByDaysOfThirtyDayMonths)
{
    struct Przypadek {
        TDateTime od, do_;
        int ileMcy;
        const char* mnoznik;
        const char* ilosc;   // of a line of quantity 1
    };
    // The days are the plain difference of the two dates, so 1 to 31 January is 30. Below 0.8 × 30
    // × months the factor is days / (30 × months): 20 / 30 = 0.6667, and for three months 70 is
    // under the bound of 72, so 70 / 90 = 0.7778. From the bound up the factor is 1.
    const Przypadek przypadki[] = {
        {dzienAb(2026, 1, 1), dzienAb(2026, 1, 31), 1, "1", "1"},          // 30 days ≥ 24
        {dzienAb(2026, 1, 1), dzienAb(2026, 1, 21), 1, "0.6667", "0.67"},  // 20 days
        {dzienAb(2026, 1, 1), dzienAb(2026, 1, 25), 1, "1", "1"},          // 24 days: the bound itself
        {dzienAb(2026, 1, 1), dzienAb(2026, 3, 12), 3, "0.7778", "0.78"},  // 70 of 90 days
        {dzienAb(2026, 1, 10), dzienAb(2026, 1, 5), 1, "0", "0"},          // an end before the start bills nothing
    };
    for (const Przypadek& p : przypadki) {
        auto a = abonament("100", p.od, p.do_, p.ileMcy);
        EXPECT_EQ(a->MnoznikOkresu(), KwotaS(p.mnoznik)) << DateTimeText(0, p.do_).toStdString();
        // UtworzFakture hands over an invoice that is in no store, so the test owns it and frees
        // it.
        std::unique_ptr<TFaktura> f(a->UtworzFakture());
        ASSERT_EQ(f->IlePozycji(), 1);
        // The quantity on the invoice is the factor rounded to two decimals, so 0.6667 of one unit
        // is billed as 0.67.
        EXPECT_EQ(f->Pozycja(0)->Ilosc(), KwotaS(p.ilosc)) << DateTimeText(0, p.do_).toStdString();
    }
}

TEST_F(AbonamentyTest, MonthsBelowOneNeitherDivideByZeroNorStopTheFactor)
{
    // Ten days with 0 months are counted as part of one month: 10 / 30 = 0.3333.
    auto a = abonament("100", dzienAb(2026, 1, 1), dzienAb(2026, 1, 11), 0);
    EXPECT_EQ(a->MnoznikOkresu(), KwotaS("0.3333"));
}

TEST_F(AbonamentyTest, TheSaleDateIsThePeriodEndUntilTheFifteenthOfTheNextMonth)
{
    auto a = abonament("100", dzienAb(2026, 1, 1), dzienAb(2026, 1, 31));
    // Each pair holds the day of issue and the sale date expected for a period that ends on 31
    // January; 0 means that no sale date is given. An invoice issued before the period is over, as
    // on 20 January, also gets the period's end.
    const std::pair<TDateTime, TDateTime> przypadki[] = {
        {dzienAb(2026, 2, 10), dzienAb(2026, 1, 31)},
        {dzienAb(2026, 2, 15), dzienAb(2026, 1, 31)},
        {dzienAb(2026, 2, 16), 0},
        {dzienAb(2026, 1, 20), dzienAb(2026, 1, 31)},
        {dzienAb(2026, 3, 10), 0},
        {dzienAb(2027, 1, 10), 0},   // the same month a year later is another month
    };
    for (const auto& [wystawiona, sprzedaz] : przypadki)
        EXPECT_EQ(a->DataSprzedazyNa(wystawiona), sprzedaz) << DateTimeText(0, wystawiona).toStdString();
}

TEST_F(AbonamentyTest, InvoicingStoresTheInvoiceAndMovesTheDatesKeepingTheLastDayOfTheMonth)
{
    // The clock stands on the last day of January in a leap year, so the move of the dates meets
    // 29 February.
    platform::Clock::setFixed(QDateTime(QDate(2028, 1, 31), QTime(9, 0)));
    auto nowy = abonament("100", dzienAb(2028, 1, 1), dzienAb(2028, 1, 31));
    // The helper sets the next invoice to 1 June 2026, so it is moved here to the day the clock
    // shows.
    nowy->SetNastepnaKiedy(dzienAb(2028, 1, 31));
    nowy->SetNumerUmowy(QStringLiteral("UA/1"));
    nowy->SetDopisek(QStringLiteral("Umowa UA/1"));
    nowy->SetTerminPlatnosci(7);
    TAbonament* a = zapisany(std::move(nowy));

    TWynikFakturowania w;
    a->Fakturuj(w);
    ASSERT_TRUE(w.Zafakturowano);
    EXPECT_FALSE(w.Wydrukowano);
    EXPECT_EQ(w.Mail, nullptr);
    // leap year: 31-01 → 29-02, and the last day stays the last day: → 31-03
    EXPECT_EQ(a->NastepnaKiedy(), dzienAb(2028, 2, 29));
    EXPECT_EQ(a->NastepnaOkresOd(), dzienAb(2028, 2, 1));
    EXPECT_EQ(a->NastepnaOkresDo(), dzienAb(2028, 2, 29));
    TFaktura* f = a->OstatniaFaktura();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetBazaX1(), BazaFaktur());
    EXPECT_EQ(f->GUID_Abonamentu(), a->sGUID());
    EXPECT_EQ(f->Nabywca()->NIP(), QStringLiteral("7251801126"));
    EXPECT_EQ(f->Sprzedawca()->NIP(), QStringLiteral("5261040828"));
    // Issued on the day the period ends, the invoice takes that day as its sale date, and seven
    // days of payment term lead to 7 February.
    EXPECT_EQ(f->DataSprzedazy(), dzienAb(2028, 1, 31));
    EXPECT_EQ(f->SprzedazOd(), dzienAb(2028, 1, 1));
    EXPECT_EQ(f->TerminPlatnosci(), dzienAb(2028, 2, 7));
    EXPECT_EQ(f->NumerUmowy(), QStringLiteral("UA/1"));
    EXPECT_EQ(f->StopkaFaktury(), QStringLiteral("Umowa UA/1"));
    EXPECT_FALSE(f->Numer().isEmpty());
    EXPECT_EQ(a->OstatniNumerFaktury(), f->Numer());
    EXPECT_EQ(a->Status(), QStringLiteral("aktywny"));

    platform::Clock::setFixed(QDateTime(QDate(2028, 2, 29), QTime(9, 0)));
    a->Fakturuj(w);
    ASSERT_TRUE(w.Zafakturowano);
    // The next date is 31 March and not 29 March: a contract on the last day of a month follows
    // the month's end and not the day number it had in February.
    EXPECT_EQ(a->NastepnaKiedy(), dzienAb(2028, 3, 31));
    EXPECT_EQ(a->NastepnaOkresDo(), dzienAb(2028, 3, 31));
    EXPECT_EQ(BazaFaktur()->Count(), 2);

    // not due yet: nothing is issued and nothing is said
    a->Fakturuj(w);
    // w still held the success of the second invoice, so false shows that the call sets the result
    // anew even when it issues nothing.
    EXPECT_FALSE(w.Zafakturowano);
    EXPECT_EQ(BazaFaktur()->Count(), 2);
    EXPECT_TRUE(komunikaty().isEmpty());
}

// The invoice's file refuses it: the contract keeps its dates and its last invoice, the store
// holds no invoice only in memory, the batch counts an error, and the next run invoices the
// same period.
TEST_F(AbonamentyTest, AnInvoiceTheFileRefusesLeavesTheDatesForTheNextRun)
{
    platform::Clock::setFixed(QDateTime(QDate(2028, 1, 31), QTime(9, 0)));
    auto nowy = abonament("100", dzienAb(2028, 1, 1), dzienAb(2028, 1, 31));
    nowy->SetNastepnaKiedy(dzienAb(2028, 1, 31));
    TAbonament* a = zapisany(std::move(nowy));
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true)) << "the invoices' file exists, so an invoice is appended";
    const QString plikFaktur = BazaFaktur()->Plik();
    // The bytes are kept to prove that the refused run leaves the file as it was, not just the
    // objects in memory.
    const QByteArray fakturyPrzed = ZawartoscPliku(plikFaktur);
    const QByteArray umowaPrzed = ZawartoscPliku(BazaAbonamentow()->Plik());

    TPodsumowanieFakturowania p;
    {
        // Only writes to the invoices' store are refused. The refusal lasts as long as this
        // object, so the inner block must end before the run that is to succeed.
        AwariaZapisu awaria([](const TBazaX1& b, const T_WoxBaseObject&) { return &b == BazaFaktur(); });
        p = FakturujAbonamenty({a});
        // Exactly one write was refused, which shows that the run got as far as storing the
        // invoice and did not stop earlier.
        EXPECT_EQ(awaria.odmowy(), 1);
    }
    EXPECT_EQ(p.Faktury, 0);
    EXPECT_EQ(p.Bledy, 1);
    EXPECT_TRUE(komunikaty().join(QLatin1Char('\n')).contains(QStringLiteral("Ostatnia zmiana nie została zapisana!")))
        << komunikaty().join(QLatin1Char('\n')).toStdString();
    // The dates may move only after the invoice is stored; had they moved here, January would
    // never be billed.
    EXPECT_EQ(a->NastepnaKiedy(), dzienAb(2028, 1, 31));
    EXPECT_EQ(a->NastepnaOkresOd(), dzienAb(2028, 1, 1));
    EXPECT_EQ(a->NastepnaOkresDo(), dzienAb(2028, 1, 31));
    EXPECT_EQ(a->OstatniaFaktura(), nullptr);
    EXPECT_TRUE(a->OstatniNumerFaktury().isEmpty());
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    EXPECT_EQ(ZawartoscPliku(plikFaktur), fakturyPrzed);
    EXPECT_EQ(ZawartoscPliku(BazaAbonamentow()->Plik()), umowaPrzed) << "the contract's file is untouched";

    // The same contract goes through once the refusal is gone, and its invoice still covers the
    // period from 1 January.
    p = FakturujAbonamenty({a});
    EXPECT_EQ(p.Faktury, 1);
    EXPECT_EQ(p.Bledy, 0);
    EXPECT_EQ(BazaFaktur()->Count(), 1);
    ASSERT_NE(a->OstatniaFaktura(), nullptr);
    EXPECT_EQ(a->OstatniaFaktura()->SprzedazOd(), dzienAb(2028, 1, 1));
    EXPECT_EQ(a->NastepnaKiedy(), dzienAb(2028, 2, 29));
}

// The invoice's file takes it and the contract's file refuses the new dates (a file-size limit
// the larger contracts' file is at): the batch counts an error, the user is told once, after a
// restart both files hold what they held before, and invoicing again issues one invoice for
// the period.
TEST_F(AbonamentyTest, AContractTheFileRefusesAfterItsInvoiceKeepsNeitherAndTheNextRunInvoicesOnce)
{
    platform::Clock::setFixed(QDateTime(QDate(2028, 1, 31), QTime(9, 0)));
    auto nowy = abonament("100", dzienAb(2028, 1, 1), dzienAb(2028, 1, 31));
    nowy->SetNastepnaKiedy(dzienAb(2028, 1, 31));
    // Only the GUID is kept, because restart() below deletes the stores and any pointer to a
    // contract would dangle.
    const QString guid = zapisany(std::move(nowy))->sGUID();
    // A year of contracts: the contracts' file is the larger one.
    auto inny = abonament("50");
    // 400000 characters make the contracts' file far larger than the invoices' file. A limit on
    // the file size can then stop the one and still let the other grow.
    inny->SetUwagi(tekstBezPowtorzen(400000));
    zapisany(std::move(inny));
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true)) << "the invoices' file exists, so an invoice is appended";
    const QString plikFaktur = BazaFaktur()->Plik();
    const QString plikUmow = BazaAbonamentow()->Plik();
    const QByteArray fakturyPrzed = ZawartoscPliku(plikFaktur);
    const QByteArray umowyPrzed = ZawartoscPliku(plikUmow);
    ASSERT_GT(umowyPrzed.size(), 400000);
    // The count of messages below must cover this run alone.
    ScriptedMessages::instance().clear();

    // Looks the contract up afresh at each call, so it works before and after a restart. It gives
    // null when the GUID is not found, which the assertions check before use.
    const auto umowa = [&guid] { return dynamic_cast<TAbonament*>(BazaAbonamentow()->ZnajdzWgGUID(guid)); };
    // Deleting both stores drops what they hold in memory; the next call of BazaFaktur() or
    // BazaAbonamentow() then works from the files.
    const auto restart = [] {
        delete BazaX1WgNumeru(BazaFakturNumer);
        delete BazaX1WgNumeru(BazaAbonamentowNumer);
    };
    TPodsumowanieFakturowania p;
    {
        // The limit equals the present size of the contracts' file: the small invoices' file can
        // still take an invoice, but the contracts' file cannot grow by a single byte. It holds
        // until the block ends.
        LimitRozmiaruPlikow limit(umowyPrzed.size());
        // Without a limit in force the run would simply succeed and the checks below would say
        // nothing about a refused write.
        ASSERT_TRUE(limit.ustawiony());
        p = FakturujAbonamenty({umowa()});
    }
    EXPECT_EQ(p.Faktury, 0);
    EXPECT_EQ(p.Bledy, 1);
    const QString pokazane = komunikaty().join(QLatin1Char('\n'));
    // Two files are involved, but the failure may be reported only once, hence the exact count.
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << "the invoice was written and taken back";
    // Equal bytes show that the invoice already written was removed from the file again, not
    // merely marked or left behind the last record.
    EXPECT_EQ(ZawartoscPliku(plikFaktur), fakturyPrzed);
    EXPECT_EQ(ZawartoscPliku(plikUmow), umowyPrzed);
    EXPECT_EQ(BazaFaktur()->Count(), 0) << "the program's own list holds no invoice either";

    // The checks above looked at the running program; after this they look at what a fresh start
    // finds on the disk.
    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    ASSERT_NE(umowa(), nullptr);
    EXPECT_EQ(umowa()->NastepnaKiedy(), dzienAb(2028, 1, 31));
    EXPECT_EQ(umowa()->NastepnaOkresOd(), dzienAb(2028, 1, 1));
    EXPECT_TRUE(umowa()->OstatniNumerFaktury().isEmpty());

    ScriptedMessages::instance().clear();
    p = FakturujAbonamenty({umowa()});
    EXPECT_EQ(p.Faktury, 1);
    EXPECT_EQ(p.Bledy, 0);
    EXPECT_FALSE(komunikaty().join(QLatin1Char('\n')).contains(QStringLiteral("nie została zapisana")));
    // Another restart, so that the single invoice and the moved dates are proved to be in the
    // files and not only in memory.
    restart();
    ASSERT_EQ(BazaFaktur()->Count(), 1) << "one invoice for the period";
    EXPECT_EQ(dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(0))->SprzedazOd(), dzienAb(2028, 1, 1));
    ASSERT_NE(umowa(), nullptr);
    EXPECT_EQ(umowa()->NastepnaKiedy(), dzienAb(2028, 2, 29));
    EXPECT_EQ(umowa()->NastepnaOkresOd(), dzienAb(2028, 2, 1));
    EXPECT_EQ(FakturujAbonamenty({umowa()}).Faktury, 0) << "the next period is not due yet";
}

// A gross price of 123 at 23% is split into 100 net and 23 VAT. As a net price with a 10% discount
// it gives 110.70, VAT of 25.461 rounded to 25.46, and 136.16 gross.
TEST_F(AbonamentyTest, GrossPricesSplitTheLineValueAndDiscountsLowerIt)
{
    auto a = abonament("123");
    a->SetCenyBrutto(true);
    EXPECT_EQ(a->SumaNetto(), KwotaS("100"));
    EXPECT_EQ(a->SumaVAT(), KwotaS("23"));
    EXPECT_EQ(a->SumaBrutto(), KwotaS("123"));

    a->SetCenyBrutto(false);
    a->Pozycja(0)->SetRabatProcent(KwotaS("10"));
    a->Pozycja(0)->SetRabatKwotowy(KwotaS("5"));   // not applied to a subscription's line
    EXPECT_EQ(a->SumaNetto(), KwotaS("110.70"));
    EXPECT_EQ(a->SumaBrutto(), KwotaS("136.16"));
}

TEST_F(AbonamentyTest, InvoicingRefusesMissingDatesGoodsAndZeroTotalsAndKeepsTheDates)
{
    struct Przypadek {
        const char* opis;
        std::function<void(TAbonament&)> zmiana;
        QString poczatek;
    };
    // Each change spoils one thing in a contract that is otherwise complete: it clears the end of
    // the next period, adds a goods line, or sets the only price to zero. The message can then
    // come only from that change.
    const Przypadek przypadki[] = {
        {"no next date", [](TAbonament& a) { a.SetNastepnaOkresDo(0); },
         QStringLiteral("Brakuje pełnych informacji o fakturowaniu umowy. Uzupełnij je!")},
        {"a goods line", [](TAbonament& a) { usluga(a, "Router", "1", "200", false); },
         QStringLiteral("Abonament nie może zostać zafakturowany!")},
        {"zero totals", [](TAbonament& a) { a.Pozycja(0)->SetCena(Currency()); }, QStringLiteral("Nie podano kwoty umowy!")},
    };
    for (const Przypadek& p : przypadki) {
        // blad() returns the first message shown, so one left by the previous case would be taken
        // for this case's.
        ScriptedMessages::instance().clear();
        auto a = abonament();
        p.zmiana(*a);
        // Kept to show that a refusal does not move the contract on, which would skip a period
        // without an invoice.
        const TDateTime kiedy = a->NastepnaKiedy();
        TWynikFakturowania w;
        EXPECT_TRUE(blad([&] { a->Fakturuj(w); }).startsWith(p.poczatek)) << p.opis;
        EXPECT_FALSE(w.Zafakturowano) << p.opis;
        EXPECT_EQ(a->NastepnaKiedy(), kiedy) << p.opis;
        EXPECT_EQ(BazaFaktur()->Count(), 0) << p.opis;
    }
}

TEST_F(AbonamentyTest, TheBatchRunCountsInvoicesAndErrorsAndSkipsInactiveContracts)
{
    // Four contracts cover the outcomes of a batch: one is invoiced, one is inactive, one falls
    // due only on 1 July, and one has a zero price and fails.
    TAbonament* dobry = zapisany(abonament());
    auto nieaktywny = abonament();
    nieaktywny->SetAktywna(false);
    TAbonament* pominiety = zapisany(std::move(nieaktywny));
    auto niedlugo = abonament();
    niedlugo->SetNastepnaKiedy(dzienAb(2026, 7, 1));
    TAbonament* przyszly = zapisany(std::move(niedlugo));
    auto zly = abonament();
    zly->Pozycja(0)->SetCena(Currency());
    TAbonament* bledny = zapisany(std::move(zly));

    // The failing contract comes last in the list, and the inactive and the future one are passed
    // over without being counted as errors.
    const TPodsumowanieFakturowania p = FakturujAbonamenty({dobry, pominiety, przyszly, bledny});
    EXPECT_EQ(p.Faktury, 1);
    EXPECT_EQ(p.Maile, 0);
    EXPECT_EQ(p.Wydruki, 0);
    EXPECT_EQ(p.Bledy, 1);
    EXPECT_EQ(BazaFaktur()->Count(), 1);
    // The one message belongs to the contract with the zero price; skipped contracts show nothing.
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Nie podano kwoty umowy!")});
    const QString raport = p.Raport();
    EXPECT_TRUE(raport.startsWith(QStringLiteral("Zakończyłem fakturowanie abonamentów.")));
    EXPECT_TRUE(raport.contains(QStringLiteral("Zafakturowano: 1")));
    EXPECT_TRUE(raport.contains(QStringLiteral("- błędy: 1")));

    // the list's tabs: due ones, latest next invoice first
    TwoxTempList lista;
    // The run has moved the good contract to 1 July, so it is no longer among those due.
    WybierzAbonamenty(2, QString(), lista);
    EXPECT_EQ(lista.Count(), 2);   // the inactive and the erroneous one, still due
    TwoxTempList wszystkie;
    WybierzAbonamenty(0, QString(), wszystkie);
    // The assertion comes first because the loop below reads entries 0 and 1. The order of two
    // contracts with the same date is left open, so either may stand first.
    ASSERT_EQ(wszystkie.Count(), 4);
    // the two whose next invoice is on 1 July come before the two due on 1 June
    for (int i : {0, 1})
        EXPECT_TRUE(wszystkie.GetItem(i) == dobry || wszystkie.GetItem(i) == przyszly) << i;
    TwoxTempList szukane;
    // The words are found in different places, one in the customer's name and one in the line's
    // name, and the lower-case "gęśla" matches "Gęśla". All four contracts share both texts.
    WybierzAbonamenty(0, QStringLiteral("gęśla internetu"), szukane);
    EXPECT_EQ(szukane.Count(), 4);
    EXPECT_EQ(StanAbonamentow(), QStringLiteral("Do zafakturowania: 2 abonamenty"));
}

TEST_F(AbonamentyTest, TheStoredRecordKeepsItsCustomerAndLines)
{
    auto a = abonament("49.99");
    // A second line with its own quantity and price shows that the number, the order and the
    // content of the lines survive.
    usluga(*a, "Telewizja", "2", "30");
    a->SetWymagaKSEF(true);
    a->SetIleMcy(3);
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(a.get(), true));
    EXPECT_TRUE(a->_NowyFormatItems());
    // with WOX_ZAPISZ_ZIARNA set the record becomes the fuzz harness's seed
    if (qEnvironmentVariableIsSet("WOX_ZAPISZ_ZIARNA")) {
        QFile z(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/abonament/abonament_z_uslugami"));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write(s.Data());
    }
    // A new stream over the written bytes starts reading at their beginning and shares nothing
    // with the one that wrote them.
    TwoxStream r(s.Data());
    // The object comes back as the base type, so the cast below also checks that the stream
    // rebuilt a subscription.
    std::unique_ptr<T_WoxBaseObject> o = r.ReadObject(nullptr);
    auto* wczytany = dynamic_cast<TAbonament*>(o.get());
    ASSERT_NE(wczytany, nullptr);
    TAbonament& b = *wczytany;
    EXPECT_EQ(b.Nazwa(), a->Nazwa());
    EXPECT_EQ(b.IleMcy(), 3);
    EXPECT_TRUE(b.WymagaKSEF());
    EXPECT_EQ(b.Klient()->NIP(), QStringLiteral("7251801126"));
    ASSERT_EQ(b.IlePozycji(), 2);
    EXPECT_EQ(b.Pozycja(1)->Nazwa(), QStringLiteral("Telewizja"));
    EXPECT_TRUE(b.Pozycja(0)->Usluga());
    // The gross total depends on price, quantity and VAT rate of both lines, so one comparison
    // covers them all.
    EXPECT_EQ(b.SumaBrutto(), a->SumaBrutto());
}

TEST_F(AbonamentyTest, AKsefSubscriptionsInvoiceWritesAValidFa3)
{
    auto a = abonament("100");
    a->SetWymagaKSEF(true);
    a->SetNumerUmowy(QStringLiteral("UA/7/2026"));
    a->SetDataUmowy(dzienAb(2026, 1, 2));
    std::unique_ptr<TFaktura> f(a->UtworzFakture());
    EXPECT_TRUE(f->MaBycKSEF());
    // The invoice has its number already when it is created, before any store has taken it.
    EXPECT_TRUE(f->Numer().startsWith(QStringLiteral("KSeF/VAT/"))) << f->Numer().toStdString();
    QString blad;
    // When the XML cannot be built the root stays unassigned and blad holds the reason. This local
    // text hides the fixture's helper of the same name.
    const TXMLFaktura root = BudujXMLKSEF(*f, blad);
    ASSERT_TRUE(root.Przypisany()) << blad.toStdString();
    // The validator runs on the built tree; the contract number is then looked for in the written
    // text, because a valid document alone would not show that it was carried over.
    const TWynikWalidatorFA3 wynik = TwoxWalidatorFA3::WalidujFakture(root);
    EXPECT_TRUE(wynik.Poprawny) << wynik.Bledy.toStdString();
    EXPECT_TRUE(QString::fromUtf8(root.Xml()).contains(QStringLiteral("<NrUmowy>UA/7/2026</NrUmowy>")));
}

} // namespace

// The contract's last invoice and the account to pay to, as the contract's print reads them.
TEST_F(AbonamentyTest, TheLastInvoiceAndTheAccountArePublished)
{
    platform::Clock::setFixed(QDateTime(QDate(2028, 1, 31), QTime(9, 0)));
    // A real invoice has to be issued first, since the published values about the last invoice are
    // read from it.
    auto nowy = abonament("100", dzienAb(2028, 1, 1), dzienAb(2028, 1, 31));
    nowy->SetNastepnaKiedy(dzienAb(2028, 1, 31));
    TAbonament* a = zapisany(std::move(nowy));
    TWynikFakturowania w;
    a->Fakturuj(w);
    ASSERT_TRUE(w.Zafakturowano);
    TFaktura* f = a->OstatniaFaktura();
    ASSERT_NE(f, nullptr);
    // Each row gives a property's name, its kind and the value expected from it. The invoice is
    // cast to TObject* because a QVariant remembers the exact pointer type, and one made from
    // TFaktura* would not match.
    SprawdzOpublikowane(*a, {
        {"KontoDoWplaty", TPropKind::String, a->KontoDoWplaty()},
        {"BankDoWplaty", TPropKind::String, a->BankDoWplaty()},
        {"OstatniaFaktura", TPropKind::Object, QVariant::fromValue(static_cast<TObject*>(f))},
        {"OstatniNumerFaktury", TPropKind::String, f->Numer()},
        {"OstatniaDataFaktury", TPropKind::DateTime, f->DataWystawienia()},
        {"OstatniaKwotaFakturyNetto", TPropKind::Currency, QVariant::fromValue(f->Netto())},
        {"OstatniaKwotaFakturyBrutto", TPropKind::Currency, QVariant::fromValue(f->Brutto())},
        {"OpisOstatniejFaktury", TPropKind::String, a->OpisOstatniejFaktury()},
    });
    // The table compares the account with the contract's own getter, which would agree for an
    // empty text as well, so it is checked here that there is one.
    EXPECT_FALSE(a->KontoDoWplaty().isEmpty()) << "the own company's account";
}

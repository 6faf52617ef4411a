/*
 * Gives each sales test its own application state and small builders for amounts and invoices.
 * SetUp points the store at a folder named after the running test, fixes the clock, replaces the
 * settings and registers the classes; TearDown deletes the bases and resets the clock and
 * settings. All of this state is process-wide, so a base or hook added to one of them usually
 * needs its counterpart in the other.
 */
#include "SprzedazFixture.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/woxWplaty.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "sales/woxLaczeFiskalne.h"
#include "sales/woxParagony.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>

// Works on integers throughout, so no rounding enters. "-2.5" loses its sign, gives 2 whole units
// times the scale, pads "5" to "5000" and is negated at the end. Taking the sign off first keeps
// "-0.5" negative.
Currency KwotaS(const char* text)
{
    QString t = QString::fromLatin1(text);
    const bool minus = t.startsWith(u'-');
    if (minus)
        t.remove(0, 1);
    const QStringList parts = t.split(u'.');
    int64_t units = parts[0].toLongLong() * Currency::Scale;
    if (parts.size() > 1)
        units += parts[1].leftJustified(4, u'0').toLongLong();
    return Currency::fromUnits(minus ? -units : units);
}

void SprzedazTest::SetUp()
{
    AppHooks.HasMainWindow = [] { return true; };
    ScriptedMessages::instance().clear();
    const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    folder = testenv::makeDir(name) + u'/';
    const QString f = folder;
    StoreServices().FolderTozsamosci = [f] { return f; };
    StoreServices().NazwaTozsamosci = [name] { return name; };
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    SprzedazUstawienia::wartosci.clear();
    opcja(200, 40);
    UstawieniaHooks.Create = [] { return new SprzedazUstawienia(); };
    // The cached settings are dropped after the factory is set, so the next use builds the test's
    // own.
    ReleaseUstawienia();
    UstawieniaCached = TUstawieniaCache();
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujFaktury();
    ZarejestrujParagony();
    nazwaProgramu = WoxApplication()->NazwaProgramu();
    WoxApplication()->SetNazwaProgramu(QStringLiteral("WoxVelto"));
    DaneDrukarkiFiskalnej().Wyczysc();
    // The own company exists before a case counts its messages: made on first use, its one-time
    // notice would land in whichever case ran first.
    ZarejestrujKlaseUzytkownika();
    DomyslnyUzytkownik();
    ScriptedMessages::instance().clear();
}

void SprzedazTest::TearDown()
{
    WoxApplication()->SetNazwaProgramu(nazwaProgramu);
    // Each base is deleted by number, so the next test does not meet this one's items.
    for (int numer : {BazaFakturNumer, BazaBrudnopisowNumer, BazaTowarowNumer, BazaRozliczenNumer, int(baza_ParagonyFiskalne),
                      int(baza_KasaFiskalna)})
        delete BazaX1WgNumeru(numer);
    ReleaseUstawienia();
    UstawieniaHooks.Create = nullptr;
    UstawieniaCached = TUstawieniaCache();
    platform::Clock::reset();
    DaneDrukarkiFiskalnej().Wyczysc();
    ScriptedMessages::instance().clear();
}

std::unique_ptr<TFaktura> SprzedazTest::faktura(const TwoxClass& klasa)
{
    auto f = std::unique_ptr<TFaktura>(dynamic_cast<TFaktura*>(klasa.Create(0, nullptr)));
    f->SetNumer(QStringLiteral("FV 7/2026"));
    f->SetDataWystawienia(Date());
    f->SetFormaPlatnosci(QStringLiteral("gotówka"));
    f->SetWgCenBrutto(true);
    f->SetVATdlaKazdejPozycji(true);
    linia(*f, "Żółta kreda", "3", "3.33", "23");
    linia(*f, "Tusz", "2", "6.15", "8");
    return f;
}

// The line is complete before it joins the invoice.
TTowar* SprzedazTest::linia(TFaktura& f, const char* nazwa, const char* ilosc, const char* cena, const char* stawka)
{
    auto* t = new TTowar(0, &f);
    t->SetNazwa(QString::fromUtf8(nazwa));
    t->Setjm(QStringLiteral("szt"));
    t->SetIlosc(KwotaS(ilosc));
    t->SetCena(KwotaS(cena));
    t->SetStawkaVAT(KwotaS(stawka));
    f.DodajPozycje(t);
    return t;
}

QStringList SprzedazTest::komunikaty()
{
    QStringList out;
    // the store's note that no SQL database backs these tests is not the behaviour under test
    for (const platform::MessageRequest& r : ScriptedMessages::instance().shown)
        if (!r.text.startsWith(QStringLiteral("Baza SQL nie jest aktywna.")))
            out << r.text;
    return out;
}

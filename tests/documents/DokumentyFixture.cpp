/*
 * Gives each document test surroundings of its own and takes them down again. SetUp points the
 * store services at a folder named after the test, fixes the clock and swaps in settings answered
 * from a table; the tests then build documents through the helpers. The hooks, cache and clock are
 * shared by the whole process, so TearDown puts them back after dropping the stores.
 */
#include "DokumentyFixture.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxLiczby.h"
#include "documents/woxWplaty.h"
#include "platform/Clock.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>

QMap<int, QVariant> DokUstawienia::wartosci;

// The minus is taken off first and put back on the total, because "-0" read as a number loses its
// sign: "-0.76" gives 0 + 7600 units, then -7600.
Currency Kw(const char* text)
{
    const QString s = QString::fromLatin1(text);
    const bool minus = s.startsWith(QLatin1Char('-'));
    const QStringList czesci = s.mid(minus ? 1 : 0).split(QLatin1Char('.'));
    qint64 units = czesci[0].toLongLong() * Currency::Scale;
    // The fraction is padded or cut to four digits: "5" counts as 5000, and digits past the fourth
    // are dropped without rounding.
    if (czesci.size() > 1)
        units += czesci[1].leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
    return Currency::fromUnits(minus ? -units : units);
}

void DokumentyTest::SetUp()
{
    AppHooks.HasMainWindow = [] { return true; };
    ScriptedMessages::instance().clear();
    const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    folder = testenv::makeDir(name) + QLatin1Char('/');
    const QString f = folder;
    // Both hooks capture by value, since they outlive the locals of SetUp.
    StoreServices().FolderTozsamosci = [f] { return f; };
    StoreServices().NazwaTozsamosci = [name] { return name; };
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    // An option left out of the table reads as false, 0 or an empty text.
    DokUstawienia::wartosci.clear();
    UstawieniaHooks.Create = [] { return new DokUstawienia(); };
    ReleaseUstawienia();
    UstawieniaCached = TUstawieniaCache();
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujFaktury();
}

void DokumentyTest::TearDown()
{
    // Every store this case opened goes, with the objects it holds.
    for (int numer : {BazaFakturNumer, BazaBrudnopisowNumer, BazaTowarowNumer, BazaRozliczenNumer, 104, 105, 59, 69, 7})
        delete BazaX1WgNumeru(numer);
    ReleaseUstawienia();
    UstawieniaHooks.Create = nullptr;
    UstawieniaCached = TUstawieniaCache();
    platform::Clock::reset();
    ScriptedMessages::instance().clear();
}

TTowar* DokumentyTest::linia(TFaktura& dok, const char* ilosc, const char* cena, const char* stawka)
{
    auto* t = new TTowar(0, &dok);
    t->SetIlosc(Kw(ilosc));
    t->SetCena(Kw(cena));
    t->SetStawkaVAT(Kw(stawka));
    dok.DodajPozycje(t);
    return t;
}

std::unique_ptr<TFaktura> DokumentyTest::nowy(const TwoxClass& cls)
{
    return std::unique_ptr<TFaktura>(dynamic_cast<TFaktura*>(cls.Create(0, nullptr)));
}

void DokumentyTest::opcja(int numer, const QVariant& wartosc) { DokUstawienia::wartosci[numer] = wartosc; }

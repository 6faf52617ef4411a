/*
 * Builds a small warehouse for one test and takes it down again. SetUp puts hooks, folder,
 * settings and a fixed clock in place before it registers the warehouse and creates the numbering
 * series. A test then adds goods with towar, builds documents with dokument and linia, and reads
 * the outcome with ruchy or ostatniKomunikat. Settings, clock and messages are shared by the whole
 * process, so both ends put them into a known state.
 */
#include "MagazynFixture.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "platform/Clock.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/woxDef_Opakowania.h"
#include "warehouse/woxDef_Procedury.h"
#include "warehouse/woxDef_Remanenty.h"
#include "warehouse/woxDef_Spisy.h"
#include "warehouse/woxMagazynStart.h"
#include "warehouse/wox_dm_Produkcja.h"

#include <QDate>

QMap<int, QVariant> MagUstawienia::wartosci;

// Works on the text alone, with no floating point. The sign is taken off first, because "-0" would
// read as plain 0 and lose it: "-0.125" gives 0 whole units plus "1250", negated to -1250. Digits
// after the fourth decimal are cut, not rounded.
Currency Ilo(const char* text)
{
    const QString s = QString::fromLatin1(text);
    const bool minus = s.startsWith(QLatin1Char('-'));
    const QStringList czesci = s.mid(minus ? 1 : 0).split(QLatin1Char('.'));
    qint64 units = czesci[0].toLongLong() * Currency::Scale;
    if (czesci.size() > 1)
        units += czesci[1].leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
    return Currency::fromUnits(minus ? -units : units);
}

void MagazynTest::SetUp()
{
    AppHooks.HasMainWindow = [] { return true; };
    ScriptedMessages::instance().clear();
    const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    folder = testenv::makeDir(name) + QLatin1Char('/');
    const QString f = folder;
    // The lambdas hold copies of the strings, not the fixture, so they stay valid after the test
    // object is gone.
    StoreServices().FolderTozsamosci = [f] { return f; };
    StoreServices().NazwaTozsamosci = [name] { return name; };
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    MagUstawienia::wartosci.clear();
    UstawieniaHooks.Create = [] { return new MagUstawienia(); };
    // With the hook set, the old settings object and the cached values are dropped, so the next
    // read goes to MagUstawienia.
    ReleaseUstawienia();
    UstawieniaCached = TUstawieniaCache();
    // The class registry outlives a test, so this registration runs only when the class is not
    // there yet.
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujMagazyn();
    UtworzNumerowania();
}

void MagazynTest::TearDown()
{
    ZapomnijNumerowania();
    // Documents first: freeing one may still look into the movement store.
    for (int numer : {BazaFakturNumer, BazaBrudnopisowNumer, BazaMagazynuNumer, BazaRemanentuNumer, BazaSpisowNumer, int(baza_ZakupyX3),
                      int(baza_Koszty), BazaOpakowanNumer, BazaProcedurNumer, BazaProduktowNumer, BazaTowarowNumer, BazaRuchowNumer})
        delete BazaX1WgNumeru(numer);
    WykazRuchow().Uniewaznij();
    ReleaseUstawienia();
    UstawieniaHooks.Create = nullptr;
    UstawieniaCached = TUstawieniaCache();
    platform::Clock::reset();
    ScriptedMessages::instance().clear();
}

TTowar* MagazynTest::towar(const QString& nazwa, const char* start, bool usluga, TBazaX1* baza)
{
    auto* t = new TTowar();
    t->SetNazwa(nazwa);
    t->SetUsluga(usluga);
    t->Setjm(QStringLiteral("szt."));
    // Set before the item joins a store: a start quantity leaves no movement behind, and tests
    // count only the later ones.
    t->SetIlosc(Ilo(start));
    (baza ? baza : BazaTowarow())->AddItem(t);
    return t;
}

TTowar* MagazynTest::linia(TFaktura& dok, TTowar* magazyn, const char* ilosc, const char* cena)
{
    auto* t = new TTowar(0, &dok);
    if (magazyn) {
        t->SetGUID_Magazynu(magazyn->sGUID());
        t->SetNazwa(magazyn->Nazwa());
        t->SetUsluga(magazyn->Usluga());
    } else {
        t->SetNazwa(QStringLiteral("bez magazynu"));
    }
    t->SetIlosc(Ilo(ilosc));
    t->SetCena(Ilo(cena));
    dok.DodajPozycje(t);
    return t;
}

std::unique_ptr<TFaktura> MagazynTest::dokument(const TwoxClass& cls)
{
    return std::unique_ptr<TFaktura>(dynamic_cast<TFaktura*>(cls.Create(0, nullptr)));
}

QList<Currency> MagazynTest::ruchy(const QString& guidTowaru)
{
    QList<Currency> wynik;
    // The empty first argument leaves the document open, so the item alone selects the movements.
    std::unique_ptr<TwoxTempList> l(TRuch::WybierzRuchy(QString(), guidTowaru));
    for (int i = 0; i < l->Count(); ++i)
        wynik << dynamic_cast<TRuch*>(l->GetItem(i))->Ilosc();
    return wynik;
}

QString MagazynTest::ostatniKomunikat() const
{
    const auto& s = ScriptedMessages::instance().shown;
    return s.isEmpty() ? QString() : s.last().text;
}

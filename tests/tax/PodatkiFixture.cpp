/*
 * Gives each case a clean, repeatable world and builds the records it works on. SetUp redirects
 * messages, settings, the clock and the identity folder before it registers the classes and
 * stores, and TearDown undoes most of that after closing the stores. The builders fill a record
 * first and only then add it to its month or store. Messages and settings sit in static objects
 * that outlive a case, so SetUp empties them.
 */
#include "PodatkiFixture.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/woxDef_Towary.h"
#include "platform/Clock.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>

QMap<int, QVariant> PodatkiUstawienia::wartosci;

WOX_DEFINE_CLASS(TFaZakupKoszt)

Currency Zl(const char* text)
{
    // The sign is taken off first because "-0" parses to plain 0, so "-0.76" would otherwise come
    // out positive.
    const QString s = QString::fromLatin1(text);
    const bool minus = s.startsWith(QLatin1Char('-'));
    const QStringList czesci = s.mid(minus ? 1 : 0).split(QLatin1Char('.'));
    qint64 units = czesci[0].toLongLong() * Currency::Scale;
    // The fraction is padded to four digits, then cut: "2.3" gives "3000" and "0.6667" gives
    // "6667", while a fifth digit is dropped without rounding.
    if (czesci.size() > 1)
        units += czesci[1].leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
    return Currency::fromUnits(minus ? -units : units);
}

bool PodatkiKomunikaty::show(const platform::MessageRequest& request)
{
    // Returning before the append keeps these notices out of the message counts and out of
    // ostatniKomunikat().
    if (request.text.startsWith(QStringLiteral("Baza SQL nie jest aktywna.")))
        return true;
    shown << request;
    if (request.kind != platform::MessageKind::Question)
        return true;
    // Answers are used up in the order given; an unexpected question counts as declined.
    return odpowiedzi.isEmpty() ? false : odpowiedzi.takeFirst();
}

PodatkiKomunikaty& PodatkiKomunikaty::instance()
{
    static PodatkiKomunikaty k;
    return k;
}

void PodatkiTest::SetUp()
{
    PodatkiKomunikaty::instance().shown.clear();
    PodatkiKomunikaty::instance().odpowiedzi.clear();
    platform::setMessageUi(&PodatkiKomunikaty::instance());
    AppHooks.HasMainWindow = [] { return true; };
    ScriptedMessages::instance().clear();
    const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    folder = testenv::makeDir(name) + QLatin1Char('/');
    // The lambdas below hold copies, not the fixture, because TearDown leaves them in place after
    // this object is gone.
    const QString f = folder;
    StoreServices().FolderTozsamosci = [f] { return f; };
    StoreServices().NazwaTozsamosci = [name] { return name; };
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    PodatkiUstawienia::wartosci.clear();
    UstawieniaHooks.Create = [] { return new PodatkiUstawienia(); };
    ReleaseUstawienia();
    UstawieniaCached = TUstawieniaCache();
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujFaktury();
    ZarejestrujRejestrVAT();
    RejestrVATHooks = TRejestrVATHooks();
}

void PodatkiTest::TearDown()
{
    platform::setMessageUi(&ScriptedMessages::instance());
    RejestrVATHooks = TRejestrVATHooks();
    // Deleting by number closes the stores used here, so the next case opens its own from its new
    // folder.
    for (int numer : {int(baza_RejestrVAT), BazaFakturNumer, BazaBrudnopisowNumer, BazaTowarowNumer, 104, 105, 59, 69, 7, 77})
        delete BazaX1WgNumeru(numer);
    // and every store a case reached on the way (a booking state looks into the lump-sum record
    // too): the next case, in its own folder, must never find one still open on this one's files
    ZwolnijBazyX1();
    ReleaseUstawienia();
    UstawieniaHooks.Create = nullptr;
    UstawieniaCached = TUstawieniaCache();
    platform::Clock::reset();
    ScriptedMessages::instance().clear();
}

TMiesiacVAT* PodatkiTest::miesiac(int rok, int mm) { return TMiesiacVAT::MiesiacRoku(rok, mm); }

TWpisVAT* PodatkiTest::wpis(TMiesiacVAT* m, int rodzaj, const char* netto, const char* vat, const QString& gtu)
{
    auto* w = new TWpisVAT();
    w->Lock();
    w->UstawRodzaj(rodzaj);
    w->SetNetto(Zl(netto));
    w->SetVAT(Zl(vat));
    w->SetGTU(gtu);
    w->SetBFK(true);
    w->Unlock();
    m->Wpisy()->AddItem(w);
    return w;
}

TWierszVAT* PodatkiTest::wiersz(TMiesiacVAT* m, std::initializer_list<std::pair<int, const char*>> kwoty, const QString& gtu)
{
    auto* w = new TWierszVAT();
    w->Lock();
    for (const auto& [slot, kwota] : kwoty)
        w->UstawKolumne(slot, Zl(kwota));
    w->SetGTU(gtu);
    w->Unlock();
    m->Wpisy()->AddItem(w);
    return w;
}

TFaktura* PodatkiTest::faktura(TDateTime data, const char* cena, const char* stawka, TKsiegowanieVAT7 v7)
{
    auto* f = new TFaktura();
    // Numbers follow the store's count, so the first invoice is FV/1/2026; the year stays 2026
    // whatever date is passed.
    f->SetNumer(QStringLiteral("FV/%1/2026").arg(BazaFaktur()->Count() + 1));
    f->SetDataWystawienia(data);
    f->SetDataSprzedazy(data);
    f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
    f->Nabywca()->SetNIP(QStringLiteral("526-000-12-46"));
    auto* t = new TTowar(0, f);
    t->SetIlosc(Zl("1"));
    t->SetCena(Zl(cena));
    t->SetStawkaVAT(Zl(stawka));
    t->SetV7(v7);
    f->DodajPozycje(t);
    BazaFaktur()->AddItem(f);
    return f;
}

int PodatkiTest::ileMiesiecy() const { return BazaRejestruVAT()->Count(); }

QString PodatkiTest::ostatniKomunikat() const
{
    const auto& shown = PodatkiKomunikaty::instance().shown;
    // Questions are kept in the same list, so right after a declined one this returns the
    // question's text.
    return shown.isEmpty() ? QString() : shown.last().text;
}

// Settings put together from several options: the catalogue's types and per-installation
// marks, today's date in the document style, font and style descriptions, the warehouses and
// their goods stores, and the program line on prints.
#include "ShellFixtures.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDrukowany.h"
#include "core/woxStylDaty.h"
#include "platform/Clock.h"
#include "shell/woxAplikacja.h"
#include "shell/woxUstawienia.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QFile>
#include <QLocale>

namespace {

TUstawienia* ustawieniaZlozone() { return dynamic_cast<TUstawienia*>(Ustawienia()); }

// Makes a store's file non-empty; only its size matters, not the bytes. It returns void because
// ASSERT_TRUE needs that, and a failure there ends this helper but not the calling test.
void zapiszBajtyMagazynu(const QString& plik, int ile)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << plik.toStdString();
    f.write(QByteArray(ile, 'x'));
}

} // namespace

TEST(OptionCatalogue, EveryNumberHasAPathWithItsTypeAndWorkstationMark)
{
    int takNie = 0, liczby = 0, teksty = 0, ukryte = 0, lokalne = 0;
    // Numbers run from 1 without gaps: an empty path for any of them stops the test.
    for (int n = 1; n <= MaxOptionNumber; ++n) {
        const QString sciezka = OptionPath(n);
        ASSERT_FALSE(sciezka.isEmpty()) << n;
        switch (TypSciezkiOpcji(sciezka)) {
        case TTypOpcji::TakNie: ++takNie; break;
        case TTypOpcji::Liczba: ++liczby; break;
        case TTypOpcji::Tekst: ++teksty; break;
        case TTypOpcji::Ukryty: ++ukryte; break;
        }
        lokalne += OpcjaLokalna(sciezka) ? 1 : 0;
    }
    // These totals describe the whole catalogue, and the four types add up to 236. Adding an
    // option means raising the total of its type, and also the 54 if the option is kept per
    // installation.
    EXPECT_EQ(takNie, 153);
    EXPECT_EQ(liczby, 42);
    EXPECT_EQ(teksty, 38);
    EXPECT_EQ(ukryte, 3);
    EXPECT_EQ(lokalne, 54);

    const struct { int n; TTypOpcji typ; bool lokalna; } przypadki[] = {
        {3, TTypOpcji::Tekst, true}, {16, TTypOpcji::TakNie, true}, {18, TTypOpcji::Ukryty, true},
        {48, TTypOpcji::Liczba, false}, {138, TTypOpcji::Tekst, false}, {135, TTypOpcji::TakNie, false},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(TypSciezkiOpcji(OptionPath(p.n)), p.typ) << p.n;
        EXPECT_EQ(OpcjaLokalna(OptionPath(p.n)), p.lokalna) << p.n;
    }
    // the type prefix is found anywhere in the path and in any case
    EXPECT_EQ(TypSciezkiOpcji(QStringLiteral("/A/I:B")), TTypOpcji::Liczba);
    EXPECT_EQ(TypSciezkiOpcji(QStringLiteral("/A/h:B[]")), TTypOpcji::Ukryty);
    // Here "i:" follows a letter and not a slash, so it is part of the name and the path counts as
    // a yes/no option.
    EXPECT_EQ(TypSciezkiOpcji(QStringLiteral("A/Bi:C")), TTypOpcji::TakNie);
}

TEST(DocumentDateStyle, TheFirstSwitchSetWins)
{
    const TDateTime d = QDateToDateTime(QDate(2026, 6, 5));
    // The switches are listed from strongest to weakest. In the first row all four are set and the
    // official style wins; in the second the numeric style beats the short one; with none set the
    // month is written in words. The two system styles are compared with LocaleDateText, because
    // their text depends on the machine's locale.
    const struct { bool urz, cyf, krotki, dlugi; QString oczekiwane; } przypadki[] = {
        {true, true, true, true, QStringLiteral("2026-06-05")},
        {false, true, true, false, QStringLiteral("5-06-2026")},
        {false, false, true, true, LocaleDateText(true, d)},
        {false, false, false, true, LocaleDateText(false, d)},
        {false, false, false, false, QStringLiteral("5 czerwca 2026")},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(DataWStylu(StylDatyZPrzelacznikow(p.urz, p.cyf, p.krotki, p.dlugi), d), p.oczekiwane)
            << p.oczekiwane.toStdString();
    // The date value 0 stands for no date and gives an empty text in each of these styles.
    for (TStylDaty s : {TStylDaty::Urzedowy, TStylDaty::Slowny, TStylDaty::KrotkiSystemowy})
        EXPECT_EQ(DataWStylu(s, 0), QString()) << "no date writes nothing";
}

TEST_F(UstawieniaTest, TodaysDateFollowsTheDateSwitchesOfTheSettings)
{
    // The expected texts name a fixed day, so the clock is stopped; it is reset at the end because
    // the setting would otherwise reach later tests.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 30)));
    TUstawienia* u = ustawieniaZlozone();
    // a fresh database has only the official style set
    EXPECT_EQ(u->FakturyAktualnyFormatDaty(), QStringLiteral("2026-06-15"));
    EXPECT_EQ(DataWgUstawienDokumentow(Now()), QStringLiteral("2026-06-15"));
    // Switching the long format on moves the result from the official style to the month in words.
    // Switching it off again leads to the numeric "15-06-2026", not back to the official style the
    // test began with.
    u->SetFakturyDlugiFormatDaty(true);
    EXPECT_EQ(u->FakturyAktualnyFormatDaty(), QStringLiteral("15 czerwca 2026"));
    u->SetFakturyDlugiFormatDaty(false);
    EXPECT_EQ(u->FakturyAktualnyFormatDaty(), QStringLiteral("15-06-2026"));
    // The same text must be reachable by property name, not only through the method.
    EXPECT_EQ(u->GetPropValueText(QStringLiteral("FakturyAktualnyFormatDaty")), QStringLiteral("15-06-2026"));
    platform::Clock::reset();
}

TEST_F(UstawieniaTest, FontAndStyleDescriptionsComeFromTheirProviders)
{
    TUstawienia* u = ustawieniaZlozone();
    // without the window library or the printing area there is nothing to describe
    OpisCzcionkiHook = nullptr;
    // With either hook null the descriptions are empty texts, even when a style name is set as it
    // is below.
    NazwaStyluWydrukuHook = nullptr;
    EXPECT_EQ(u->Faktury_OpisCzcionkiNaglowka(), QString());
    u->SetStr(35, QStringLiteral("klasyczny"));
    EXPECT_EQ(u->Faktury_OpisStylu(), QString());

    OpisCzcionkiHook = [](const QFont& f, qint32 kolor) -> QString {
        return f.family() + QStringLiteral(" (") + QString::number(f.pointSize()) + QStringLiteral(")")
               + (f.bold() ? QStringLiteral(" pogrubiona") : QString()) + (f.italic() ? QStringLiteral(" kursywa") : QString())
               + QStringLiteral(" #") + QString::number(kolor, 16);
    };
    u->SetStr(64, QStringLiteral("Fira Sans"));
    u->SetInt(75, 14);
    u->SetInt(82, 0xff);
    u->SetBool(88, true);
    EXPECT_EQ(u->Faktury_OpisCzcionkiNaglowka(), QStringLiteral("Fira Sans (14) pogrubiona #ff"));
    u->SetStr(62, QStringLiteral("IBM Plex Sans"));
    u->SetInt(73, 8);
    u->SetBool(85, true);
    // Bold is absent because only the italic option 85 was set, and "#0" is the colour that was
    // left untouched.
    EXPECT_EQ(u->Faktury_OpisCzcionkiOpisow(), QStringLiteral("IBM Plex Sans (8) kursywa #0"));
    u->SetStr(63, QStringLiteral("Montserrat"));
    u->SetInt(74, 10);
    EXPECT_EQ(u->Faktury_OpisCzcionkiTekstu(), QStringLiteral("Montserrat (10) #0"));

    QStringList pytania;
    // The lambda keeps a reference to the local list, so the hook must be cleared before the test
    // returns. It compares without regard to case and returns its own spelling, which is why
    // "klasyczny" is described as "Klasyczny".
    NazwaStyluWydrukuHook = [&pytania](const QString& nazwa) {
        pytania << nazwa;
        return nazwa.compare(QStringLiteral("KLASYCZNY"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Klasyczny") : QString();
    };
    EXPECT_EQ(u->Faktury_OpisStylu(), QStringLiteral("Klasyczny"));
    u->SetStr(35, QStringLiteral("usunięty"));
    EXPECT_EQ(u->Faktury_OpisStylu(), QString());
    u->SetStr(35, QString());
    EXPECT_EQ(u->Faktury_OpisStylu(), QString());
    // An unknown style is still asked about and gives an empty text, while an empty style name
    // ends before the hook; hence two questions for three calls after the hook was set.
    EXPECT_EQ(pytania, (QStringList{QStringLiteral("klasyczny"), QStringLiteral("usunięty")})) << "no style named, nothing asked";
    OpisCzcionkiHook = nullptr;
    NazwaStyluWydrukuHook = nullptr;
}

TEST_F(UstawieniaTest, WarehousesAreTheGoodsStoreAndItsExtraStores)
{
    TUstawienia* u = ustawieniaZlozone();
    // no goods store yet: names fall back to the number
    EXPECT_EQ(u->BazaMagazynu(0), nullptr);
    EXPECT_EQ(u->NazwaMagazynuNr(5), QStringLiteral("5"));
    EXPECT_FALSE(u->MagazynUzywany(0));

    // Creating the goods store is enough for the settings to find it as warehouse 0; nothing is
    // passed to them.
    std::unique_ptr<TBazaX1> towary(TBazaX1::Create(baza_Towary, nullptr, false, NazwaPlikuBazy(baza_Towary)));
    // Fills every place: Towary0 to Towary25 become warehouses 1 to 26 and Cennik becomes 27. The
    // warehouse number is the list index plus one, so dodatkowe[4] is warehouse 5.
    QList<TBazaX1*> dodatkowe;
    for (int i = 0; i < 26; ++i)
        dodatkowe << DodajPlikBazy(towary.get(), QStringLiteral("Towary") + QString::number(i) + QStringLiteral(".wox"), 0);
    dodatkowe << DodajPlikBazy(towary.get(), QStringLiteral("Cennik.wox"), 0);

    EXPECT_EQ(u->BazaMagazynu(0), towary.get());
    EXPECT_EQ(u->BazaMagazynu(1), dodatkowe[0]);
    EXPECT_EQ(u->BazaMagazynu(27), dodatkowe[26]);
    EXPECT_EQ(u->BazaMagazynu(28), nullptr);
    EXPECT_EQ(u->BazaMagazynu(-1), nullptr);
    EXPECT_EQ(IndeksMagazynu(towary.get()), 0);
    EXPECT_EQ(IndeksMagazynu(dodatkowe[4]), 5);
    EXPECT_EQ(IndeksMagazynu(dodatkowe[26]), 27);
    EXPECT_EQ(IndeksMagazynu(nullptr), -1);
    // A store of another kind gives -1, the same as null, so it is not mistaken for the goods
    // store, whose index is 0.
    std::unique_ptr<TBazaX1> obca(TBazaX1::Create(baza_Kontrahenci, nullptr, false, NazwaPlikuBazy(baza_Kontrahenci)));
    EXPECT_EQ(IndeksMagazynu(obca.get()), -1);

    // names: the configured one, else the store's display name
    u->UstawNazweMagazynu(5, QStringLiteral("Hurtownia"));
    EXPECT_EQ(u->NazwaMagazynuNr(5), QStringLiteral("Hurtownia"));
    // Warehouse 6 has no configured name, so the display name of its store is used, "Towary5"; the
    // digit is one lower because the files are numbered from 0.
    EXPECT_EQ(u->NazwaMagazynuNr(6), QStringLiteral("Towary5"));
    EXPECT_EQ(u->NazwaMagazynuNr(0), QStringLiteral("Towary"));
    EXPECT_EQ(u->NazwaMagazynuBazy(dodatkowe[4]), QStringLiteral("Hurtownia"));
    // Asked by store instead of by number, only a configured name is returned, without falling
    // back to the display name.
    EXPECT_EQ(u->NazwaMagazynuBazy(dodatkowe[5]), QString());
    EXPECT_EQ(u->NazwaMagazynuBazy(obca.get()), QString());

    // in use: switched on, with a store that holds records; the last one cannot be switched off
    zapiszBajtyMagazynu(dodatkowe[4]->Plik(), 708);
    zapiszBajtyMagazynu(dodatkowe[26]->Plik(), 708);
    EXPECT_TRUE(u->MagazynUzywany(5));
    EXPECT_TRUE(u->MagazynUzywany(27));
    EXPECT_FALSE(u->MagazynUzywany(6)) << "an empty store is not in use";
    u->UstawMagazynWylaczony(5, true);
    // This call has no effect, because only 1 to 26 can be switched off, and so 27 remains in use
    // while 5 does not.
    u->UstawMagazynWylaczony(27, true);
    EXPECT_FALSE(u->MagazynUzywany(5));
    EXPECT_TRUE(u->MagazynUzywany(27));
}

TEST_F(ShellTest, ThePrintLineDescribesARecordPrintedFromTheAdministration)
{
    // Fixed to the second, because the time of printing is the last part of the extended line.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 30, 5)));
    TWoxApplication* a = WoxApplication();
    const QString zwykla = a->WydrukInfo();
    EXPECT_EQ(zwykla, a->ProgInfo());

    TWoxObject rekord;
    rekord.SetsGUID(QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}"));
    rekord.Znacznik().Ver = 7;
    rekord.Znacznik().Stamp = QDateTimeToDateTime(QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
    {
        // The object announces the printed record for as long as it lives, so each case has its
        // own block and ends its print on leaving it.
        TDrukowanieObiektu druk(&rekord);
        EXPECT_EQ(a->WydrukInfo(), zwykla) << "an ordinary print keeps the plain line";
    }
    {
        // The second argument marks a print from the administration. The plain line is then
        // followed by the class name, the identifier, the version 7, the record's stamp and the
        // current time.
        TDrukowanieObiektu druk(&rekord, true);
        EXPECT_EQ(a->WydrukInfo(), zwykla + QStringLiteral(" · TWoxObject · {01234567-89AB-CDEF-0123-456789ABCDEF} · 7 · "
                                                           "2026-06-01T08:00:00 · 2026-06-15T10:30:05"));
    }
    // The end of the block must clear both globals; otherwise the next ordinary print would still
    // describe this record.
    EXPECT_FALSE(DrukZAdministracji);
    EXPECT_EQ(DrukowanyObiekt, nullptr);
    EXPECT_EQ(a->WydrukInfo(), zwykla);
    platform::Clock::reset();
}

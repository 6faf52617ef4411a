// The settings object over table "opcje": rows made on first read with the catalogue default
// or the value older versions kept, served from the cache afterwards, per-installation rows
// for "[]" options, hidden texts never stored in the clear, and the errors of a missing table.
#include "ShellFixtures.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxSystem.h"
#include "core/woxZnaki.h"
#include "platform/Registry.h"
#include "platform/Secrets.h"
#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxUstawienia.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

namespace {

// A test that calls ReleaseUstawienia() must call this again, because the pointer it took earlier
// belongs to the released object. The cast is there because Ustawienia() is used through its
// concrete class in these tests.
TUstawienia* U() { return dynamic_cast<TUstawienia*>(Ustawienia()); }

// Joins the identity root, the company name and the section with backslashes. The sections passed
// here keep their leading dash, as in "-Druki", the same spelling the ini section uses.
QString kluczSRA(const QString& sekcja) { return KluczTozsamosciWOX + QStringLiteral("\\") + NazwaFirmy() + QStringLiteral("\\") + sekcja; }

} // namespace

TEST_F(UstawieniaTest, FirstReadAddsTheRowWithTheDefaultAndALogLineSecondReadAsksNothing)
{
    TUstawienia* u = U();
    // Zeroed only after U(), so that any query made while the settings object is built is not
    // counted as part of the first read.
    tabela->odczyty = tabela->dodania = tabela->zmiany = 0;
    EXPECT_EQ(u->GetInt(48), 15);
    const TSurowyWiersz w = SurowyWiersz(polaczenie, QStringLiteral("/Drukowanie/Dokumenty/Margines/i:Dolny"));
    ASSERT_TRUE(w.jest);
    // Option 48 is a number, so only the integer column is filled and the yes/no and text columns
    // stay NULL.
    EXPECT_EQ(w.i.toInt(), 15);
    EXPECT_TRUE(w.b.isNull());
    EXPECT_TRUE(w.s.isNull());
    // The mark is false because the value is the catalogue default; a value taken over from an
    // older place sets it to true.
    EXPECT_FALSE(w.retro.toBool());
    EXPECT_EQ(tabela->dodania, 1);
    // The total is remembered instead of compared with a fixed number, so the test does not depend
    // on how many queries a first read takes.
    const int poPierwszym = tabela->Zapytania();

    EXPECT_EQ(u->GetInt(48), 15);
    EXPECT_EQ(tabela->Zapytania(), poPierwszym) << "the second read must come from the cache";

    QFile log(LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray tresc = log.readAll();
    EXPECT_EQ(tresc.count(": /Drukowanie/Dokumenty/Margines/i:Dolny"), 1) << "one log line for the new row, none for the cached read";
}

TEST_F(UstawieniaTest, FreshDatabaseReadsTheCatalogueDefaults)
{
    // The type of the expected value picks the getter: 12 goes to GetInt, true to GetBool and
    // anything else to GetStr. A literal must therefore have the type of its option; writing 1 for
    // option 5 would call GetInt on a yes/no option, which gives 0.
    struct { int opcja; QVariant oczekiwane; } przypadki[] = {
        {4, 12}, {140, 14}, {138, QStringLiteral("gotówką")}, {221, QStringLiteral("Dziękujemy, zapraszamy ponownie.")},
        {183, QString()}, {5, true}, {1, false}, {181, 1900}, {182, 900}, {212, 1700}, {213, 900},
    };
    TUstawienia* u = U();
    for (const auto& p : przypadki) {
        switch (p.oczekiwane.typeId()) {
        case QMetaType::Int: EXPECT_EQ(u->GetInt(p.opcja), p.oczekiwane.toInt()) << p.opcja; break;
        case QMetaType::Bool: EXPECT_EQ(u->GetBool(p.opcja), p.oczekiwane.toBool()) << p.opcja; break;
        default: EXPECT_EQ(u->GetStr(p.opcja), p.oczekiwane.toString()) << p.opcja; break;
        }
    }
    EXPECT_EQ(TeksyKomunikatow(), QString());
}

TEST_F(UstawieniaTest, WorkstationOptionsKeepOneRowPerInstallation)
{
    TUstawienia* u = U();
    u->SetStr(3, QStringLiteral("TeFaktury;TeKasa"));
    u->SetStr(138, QStringLiteral("przelewem"));
    // For a per-installation option the row key ends with "@" and the installation number, so two
    // workstations never meet in one row. Option 138 has no such mark and its key is the bare
    // path.
    const QString mojKlucz = QStringLiteral("/Program/Zakładki/s:Ostatnio@") + InstallationID();
    EXPECT_TRUE(SurowyWiersz(polaczenie, mojKlucz).jest);
    EXPECT_EQ(SurowyWiersz(polaczenie, mojKlucz).stanowisko.toString(), InstallationID());
    EXPECT_TRUE(SurowyWiersz(polaczenie, QStringLiteral("/Faktury/Domyślnie/s:Forma-płatności")).jest);

    // a second installation on the same database: its own row for "[]", the shared one otherwise
    ReleaseUstawienia();
    // Set between the release and the next U(), so the new object starts with an empty cache and
    // works under the other installation number from its first read.
    InstallationIdHook = [] { return QStringLiteral("M0000-11111-22222-33333"); };
    u = U();
    // This read finds no row for the second installation and adds one with the empty default,
    // which the check of the key ending in 33333 confirms. The first installation's row must keep
    // its text.
    EXPECT_EQ(u->GetStr(3), QString());
    EXPECT_EQ(u->GetStr(138), QStringLiteral("przelewem"));
    EXPECT_TRUE(SurowyWiersz(polaczenie, QStringLiteral("/Program/Zakładki/s:Ostatnio@M0000-11111-22222-33333")).jest);
    EXPECT_EQ(SurowyWiersz(polaczenie, mojKlucz).s.toString(), QStringLiteral("TeFaktury;TeKasa"));
}

TEST_F(UstawieniaTest, AnOldValueIsTakenOverOnceAndTheRegistryWinsOverTheIni)
{
    // SRA: identity value in the registry and in the identity's wox.ini
    platform::Registry::currentUser().write(kluczSRA(QStringLiteral("-Druki")), QStringLiteral("DolnyMargines"),
                                            platform::Registry::Value::ofString(QStringLiteral("31")));
    // DolnyMargines stands in both places with different numbers, so reading 31 and not 44 shows
    // which one wins. LewyMargines stands only in the ini file, so 27 shows that the ini is still
    // asked when the registry has nothing.
    IniWriteString(IdentityIniFileName(), QStringLiteral("-Druki"), QStringLiteral("DolnyMargines"), QStringLiteral("44"));
    IniWriteString(IdentityIniFileName(), QStringLiteral("-Druki"), QStringLiteral("LewyMargines"), QStringLiteral("27"));
    // REG: the old options key
    RejestrZapiszTekst(QStringLiteral("Software\\WOX\\Opcje"), QStringLiteral("opDymoDrukarka"), QStringLiteral("DYMO 450"));
    // EXE: the program's own ini file
    IniWriteString(ProgramIniFileName(), QStringLiteral("Opcje"), QStringLiteral("KodyOnline"), QStringLiteral("0"));

    // All old values have to be in place before the first read of their options, since that read
    // creates the row and settles the value.
    TUstawienia* u = U();
    EXPECT_EQ(u->GetInt(48), 31);
    EXPECT_EQ(u->GetInt(49), 27);
    EXPECT_EQ(u->GetStr(31), QStringLiteral("DYMO 450"));
    // The ini file holds the text "0", which a yes/no option takes over as false.
    EXPECT_FALSE(u->GetBool(27));
    EXPECT_TRUE(SurowyWiersz(polaczenie, QStringLiteral("/Drukowanie/Dokumenty/Margines/i:Dolny")).retro.toBool());

    // the old place changing later no longer matters: the row holds the value
    platform::Registry::currentUser().write(kluczSRA(QStringLiteral("-Druki")), QStringLiteral("DolnyMargines"),
                                            platform::Registry::Value::ofString(QStringLiteral("99")));
    // Releasing drops the cache, so the 31 read next can come only from the row: the registry now
    // says 99.
    ReleaseUstawienia();
    EXPECT_EQ(U()->GetInt(48), 31);
}

TEST_F(UstawieniaTest, ItalicAndBoldComeFromTheOldStyleEntriesNotTheFontName)
{
    const QString druki = kluczSRA(QStringLiteral("-Druki"));
    const QString faktury = kluczSRA(QStringLiteral("-Faktury"));
    // Writes one text value under the given key; the entry name is plain Latin-1, so a narrow
    // literal is enough.
    auto zapisz = [](const QString& k, const char* n, const QString& v) {
        platform::Registry::currentUser().write(k, QString::fromLatin1(n), platform::Registry::Value::ofString(v));
    };
    zapisz(druki, "CzerwoneDruki", QStringLiteral("Arial"));
    // The style lives in its own entry, named after the font entry with "_Style" added. Two
    // spellings are covered: a set in brackets such as "[fsItalic]", and the bare "1", which is
    // read as bold.
    zapisz(druki, "CzerwoneDruki_Style", QStringLiteral("[fsItalic]"));
    zapisz(faktury, "TitleFont", QStringLiteral("Tahoma"));
    zapisz(faktury, "TitleFont_Style", QStringLiteral("1"));
    // Only the style is written here, without a font name, so the result for option 86 depends on
    // the style entry alone.
    zapisz(druki, "OpisFont_Style", QStringLiteral("[fsBold]"));

    TUstawienia* u = U();
    EXPECT_EQ(u->GetStr(60), QStringLiteral("Arial"));
    EXPECT_TRUE(u->GetBool(84));    // italic of the transfer font
    EXPECT_TRUE(u->GetBool(88));    // bold of the invoice header
    EXPECT_FALSE(u->GetBool(86));   // bold alone does not make italic
    EXPECT_FALSE(u->GetBool(89));   // no style entry
}

TEST_F(UstawieniaTest, WritesOnlyChangesAndEmptyTheCache)
{
    TUstawienia* u = U();
    EXPECT_TRUE(u->GetBool(5));
    // Taken after the first read, which has already added the row, so from here on the counter
    // moves only for updates.
    const int przed = tabela->zmiany;
    u->SetBool(5, true);
    EXPECT_EQ(tabela->zmiany, przed) << "an unchanged value is not written";
    // Taken after SetBool, so whatever that call asked is left out and the next read must cost no
    // query at all.
    const int zapytania = tabela->Zapytania();
    EXPECT_TRUE(u->GetBool(5));
    EXPECT_EQ(tabela->Zapytania(), zapytania) << "and the cache stays";

    // A real change gives exactly one update, and the read that follows must return the new value
    // and not the cached true.
    u->SetBool(5, false);
    EXPECT_EQ(tabela->zmiany, przed + 1);
    EXPECT_FALSE(u->GetBool(5));

    u->SetStr(39, QString());
    // The text is set first so that emptying it is a real change. An empty text is stored as NULL
    // and reads back as an empty string.
    u->SetStr(44, QStringLiteral("Dzień dobry"));
    u->SetStr(44, QString());
    EXPECT_TRUE(SurowyWiersz(polaczenie, QStringLiteral("/Email/Wysyłanie/s:Tekst-przewodni")).s.isNull());
    EXPECT_EQ(u->GetStr(44), QString());

    u->SetInt(212, 1400);
    u->SetInt(213, 1000);
    // Without the release the two numbers could be served from memory, and the test would not show
    // that they were stored.
    ReleaseUstawienia();
    EXPECT_EQ(U()->GetInt(212), 1400);
    EXPECT_EQ(U()->GetInt(213), 1000);
}

TEST_F(UstawieniaTest, HiddenTextsAreSealedAndAnOldScrambledValueIsSealedOnRead)
{
    TUstawienia* u = U();
    u->SetStr(18, QStringLiteral("tajne hasło"));
    // The "h:" prefix marks a hidden text, and the "@" ending shows that this option is also kept
    // per installation.
    const QString klucz = QStringLiteral("/Kopie-zapasowe/Hasło/h:Hasło@") + InstallationID();
    const QString zapisane = SurowyWiersz(polaczenie, klucz).s.toString();
    EXPECT_FALSE(zapisane.contains(QStringLiteral("tajne")));
    EXPECT_TRUE(platform::Secrets::isSealed(zapisane));
    EXPECT_EQ(u->GetStr(18), QStringLiteral("tajne hasło"));

    // a value scrambled by an older version reads back and is stored sealed from then on
    ASSERT_TRUE(tabela->Zmien(klucz, QStringLiteral("_string"), PercentEncode(Scramble(QStringLiteral("stare")))));
    // The row was changed directly through the table, behind the settings object, whose cache may
    // still hold the earlier password. A new object has to read the row.
    ReleaseUstawienia();
    EXPECT_EQ(U()->GetStr(18), QStringLiteral("stare"));
    // No SetStr was called in between: the read alone replaced the scrambled text in the row with
    // a sealed one.
    EXPECT_TRUE(platform::Secrets::isSealed(SurowyWiersz(polaczenie, klucz).s.toString()));
}

TEST_F(UstawieniaTest, RowsHoldingNullReadAsEmptyValues)
{
    // One row for each kind of value: a path without a prefix is a yes/no option, "i:" a number
    // and "s:" a text. An empty TWartoscOpcji leaves all the value columns NULL.
    struct { const char16_t* klucz; int opcja; } wiersze[] = {
        {u"/Faktury/Zawartość/QR", 45}, {u"/Faktury/Zawartość/QR/i:Jakość-kodu", 46}, {u"/Drukowanie/Styl/s:Styl-faktur", 35},
    };
    TUstawienia* u = U();
    for (const auto& w : wiersze)
        ASSERT_TRUE(tabela->Dodaj(QString::fromUtf16(w.klucz), TWartoscOpcji{}, false));
    // Counted after the three inserts, so the reads below must leave the number as it is.
    const int wierszy = LiczbaWierszy(polaczenie);
    EXPECT_FALSE(u->GetBool(45));
    EXPECT_EQ(u->GetInt(46), 0);
    EXPECT_EQ(u->GetStr(35), QString());
    EXPECT_EQ(LiczbaWierszy(polaczenie), wierszy) << "a NULL row is a row: nothing is added";
}

TEST_F(UstawieniaTest, WrongTypesAndUnknownNumbersAreQuietOutsideDiagnosticMode)
{
    TUstawienia* u = U();
    // Neither value is converted: option 48 defaults to 15 and option 5 to true, yet the wrong
    // getter gives false and 0, not true and 1.
    EXPECT_FALSE(u->GetBool(48));
    EXPECT_EQ(u->GetInt(5), 0);
    EXPECT_FALSE(u->LocateOption(29));
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("Nieznana opcja")));
    // Cleared so that the message checked below can come only from the diagnostic part.
    Komunikaty().clear();

    // In this mode the same wrong-type read shows a message naming the expected type and throws
    // EAbort. The flag is global, so it must be switched back before the test ends.
    TrybDiagnostyczny = true;
    EXPECT_THROW(u->GetBool(48), EAbort);
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("ma niewłaściwy typ (oczekiwano B)!")));
    TrybDiagnostyczny = false;
}

TEST_F(UstawieniaTest, WithoutTheTableReadsAreEmptyAndWritesStop)
{
    TUstawienia* u = U();
    // Closing the table is not enough, because cached values would still answer; the cache is
    // emptied so that every read has to look for the table.
    tabela->otwarta = false;
    u->WyczyscCache();
    // The catalogue defaults do not step in here: options 5, 4 and 138 would otherwise give true,
    // 12 and "gotówką".
    EXPECT_FALSE(u->GetBool(5));
    EXPECT_EQ(u->GetInt(4), 0);
    EXPECT_EQ(u->GetStr(138), QString());
    EXPECT_THROW(u->SetBool(5, false), EAbort);
    EXPECT_TRUE(TeksyKomunikatow().contains(QStringLiteral("Ustawienia nie zostały zainicjowane poprawnie (B)")));
    EXPECT_THROW(u->SetInt(4, 3), EAbort);
    EXPECT_THROW(u->SetStr(138, QStringLiteral("x")), EAbort);
}

// The database refuses the UPDATE (as when it is locked or read-only): the write stops with the
// error of an option that cannot be set and the old value reads back; while the program closes
// nothing is shown.
TEST_F(UstawieniaTest, AWriteTheDatabaseRefusesStopsAndKeepsTheOldValue)
{
    // Each case carries its own setter and getter, since these differ by type: yes/no, number,
    // plain text and hidden text. The expected message differs too, giving either the display name
    // or the path of the option.
    struct Przypadek {
        int opcja;
        std::function<void(TUstawienia*)> zapisz;
        std::function<QVariant(TUstawienia*)> czytaj;
        QVariant stare;
        QString blad;
    };
    const std::vector<Przypadek> przypadki = {
        {5, [](TUstawienia* u) { u->SetBool(5, false); }, [](TUstawienia* u) { return QVariant(u->GetBool(5)); }, true,
         QStringLiteral("Nie mogę ustawić opcji 5 ") + OptionDisplayName(5)},
        {48, [](TUstawienia* u) { u->SetInt(48, 30); }, [](TUstawienia* u) { return QVariant(u->GetInt(48)); }, 15,
         QStringLiteral("Nie mogę ustawić opcji ") + OptionDisplayName(48) + QStringLiteral("!")},
        {138, [](TUstawienia* u) { u->SetStr(138, QStringLiteral("przelewem")); }, [](TUstawienia* u) { return QVariant(u->GetStr(138)); },
         QStringLiteral("gotówką"), QStringLiteral("Nie mogę ustawić opcji ") + OptionPath(138)},
        {18, [](TUstawienia* u) { u->SetStr(18, QStringLiteral("nowe hasło")); }, [](TUstawienia* u) { return QVariant(u->GetStr(18)); },
         QString(), QStringLiteral("Nie mogę ustawić opcji ") + OptionPath(18)},
    };
    TUstawienia* u = U();
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(p.czytaj(u).toString(), p.stare.toString()) << p.opcja;   // the rows exist before the refusal
    // Has to come after the reads above, which may still add rows; from here on updates fail.
    OdmawiajZmianOpcji(polaczenie);
    for (const Przypadek& p : przypadki) {
        // Cleared on each pass, so the single message counted below belongs to this write.
        Komunikaty().clear();
        EXPECT_THROW(p.zapisz(u), EAbort) << p.opcja;
        ASSERT_EQ(Komunikaty().shown.size(), 1) << p.opcja;
        EXPECT_EQ(Komunikaty().shown[0].text, p.blad) << p.opcja;
        // Read twice: first from the same object, which must not keep the refused value in its
        // cache, then from a new one, which has to ask the table.
        EXPECT_EQ(p.czytaj(u).toString(), p.stare.toString()) << p.opcja;
        ReleaseUstawienia();
        u = U();
        EXPECT_EQ(p.czytaj(u).toString(), p.stare.toString()) << p.opcja << ": and so it is stored";
    }

    // With this global flag set, the same refused write neither throws nor shows a message, but
    // the stored value still stays true. It is reset before the checks so that later code runs
    // normally.
    ProgramClosing = true;
    Komunikaty().clear();
    EXPECT_NO_THROW(u->SetBool(5, false));
    ProgramClosing = false;
    EXPECT_TRUE(Komunikaty().shown.isEmpty());
    EXPECT_TRUE(u->GetBool(5));
}

TEST_F(UstawieniaTest, PathsWithBlanksAndSpecialCharactersAreBoundNotPasted)
{
    TUstawienia* u = U();
    u->SetBool(16, true);
    EXPECT_TRUE(SurowyWiersz(polaczenie, QStringLiteral("/Kopie-zapasowe/Po-wykonaniu/Wyślij-do-chmury@") + InstallationID()).b.toBool());
    // a text with quotes and SQL in it is kept as it was typed
    const QString tekst = QStringLiteral("O'Brien'); DROP TABLE opcje; --");
    u->SetStr(220, tekst);
    // Makes the next read fetch the text from the table, so the comparison covers both the write
    // and the read.
    ReleaseUstawienia();
    EXPECT_EQ(U()->GetStr(220), tekst);
    // Pasted into a statement, the apostrophe after the O would end the SQL text early and let the
    // DROP run; rows still being there shows that the table survived.
    EXPECT_GT(LiczbaWierszy(polaczenie), 0);
}

TEST_F(UstawieniaTest, PublishedPropertiesReadAndWriteTheirOptions)
{
    TUstawienia* u = U();
    const TwoxClass& cls = u->ClassType();
    // Properties are found by name in the class description and read through it, so a renamed
    // property fails on the null check. The values are the defaults of a fresh database.
    struct { const char* nazwa; QVariant wartosc; } przypadki[] = {
        {"DomyslnyTerminPlatnosci", 14}, {"DomyslnaFormaPlatnosci", QStringLiteral("gotówką")}, {"TabeleLiniePionowe", true},
        {"Faktura_QRjakosc", 3}, {"ZleceniawTerminarzu", true},
    };
    for (const auto& p : przypadki) {
        const TPropInfo* prop = cls.FindProperty(QString::fromLatin1(p.nazwa));
        ASSERT_NE(prop, nullptr) << p.nazwa;
        EXPECT_EQ(prop->Read(*u), p.wartosc) << p.nazwa;
    }
    // Writing goes the same way: the property started at 14, and the 30 must arrive in option 140.
    cls.FindProperty(QStringLiteral("DomyslnyTerminPlatnosci"))->Write(*u, 30);
    EXPECT_EQ(u->GetInt(140), 30);
}

TEST_F(UstawieniaTest, CompositeDateAndFiscalSettings)
{
    TUstawienia* u = U();
    EXPECT_FALSE(u->FakturyDlugiFormatDaty());
    // The long format has no value checked directly here: choosing it clears switch 135, and the
    // getter then reports true.
    u->SetFakturyDlugiFormatDaty(true);
    EXPECT_FALSE(u->GetBool(135));
    EXPECT_TRUE(u->FakturyDlugiFormatDaty());

    // Choosing the Windows style sets 137 and clears 134, so the earlier style does not take
    // precedence.
    u->SetFakturyDataWedlugWindows(true);
    EXPECT_TRUE(u->GetBool(137));
    EXPECT_FALSE(u->GetBool(134));

    u->SetBool(144, true);
    u->SetBool(207, true);
    u->SetBool(219, true);
    u->SetStr(183, QStringLiteral("10.0.0.5"));
    u->SetStr(206, QStringLiteral("6001"));
    u->SetBool(179, true);
    EXPECT_EQ(u->Fiskalizacja_Jak(), QStringLiteral("Posnet Thermal (Mazovia) · IP 10.0.0.5 : 6001 (wolniej)"));

    u->SetBool(144, false);
    u->SetBool(142, true);
    u->SetStr(206, QString());
    u->SetStr(143, QStringLiteral("COM3"));
    // With 144 off and 142 on, the port name COM3 in option 143 is not enough to count as a fiscal
    // printer being present.
    EXPECT_FALSE(u->JestFiskalizacja());
}

TEST_F(UstawieniaTest, WarehousesOneToTwentySixCanBeSwitchedOffAndTheLastStaysOn)
{
    TUstawienia* u = U();
    // Number 27 is accepted without an error but has no effect, while 26 and 3 are recorded.
    u->UstawMagazynWylaczony(27, true);
    u->UstawMagazynWylaczony(26, true);
    u->UstawMagazynWylaczony(3, true);
    EXPECT_FALSE(u->MagazynWylaczony(27));
    EXPECT_TRUE(u->MagazynWylaczony(26));
    EXPECT_TRUE(u->MagazynWylaczony(3));
    EXPECT_FALSE(u->MagazynWylaczony(0));
    EXPECT_FALSE(u->MagazynWylaczony(28));
    u->UstawMagazynWylaczony(3, false);
    // Option 92 keeps the switched-off numbers as text, so after 3 is switched on again only "26"
    // is left.
    EXPECT_EQ(u->GetStr(92), QStringLiteral("26"));

    u->UstawNazweMagazynu(2, QStringLiteral("Hurtownia"));
    // The list covers warehouses 0 to 27, hence 28 entries; asking for number 28 gives an empty
    // name instead of failing.
    EXPECT_EQ(u->NazwyMagazynow().size(), 28);
    EXPECT_EQ(u->NazwaMagazynuZUstawien(2), QStringLiteral("Hurtownia"));
    EXPECT_EQ(u->NazwaMagazynuZUstawien(28), QString());
}

TEST_F(UstawieniaTest, RegistryKeptSettings)
{
    TUstawienia* u = U();
    EXPECT_FALSE(u->PobierajWersjeBeta());
    u->SetPobierajWersjeBeta(true);
    // Read directly from the registry to show where the setting is kept and that true is written
    // as the text "1".
    EXPECT_EQ(RejestrCzytajTekst(KluczWOX, QStringLiteral("PobierajWersjeBeta"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(u->PobierajWersjeBeta());
    u->SetFiskalizacja_OstatniaDrukarka(QStringLiteral("Novitus Deon"));
    EXPECT_EQ(u->Fiskalizacja_OstatniaDrukarka(), QStringLiteral("Novitus Deon"));
}

TEST_F(UstawieniaTest, PrintFontsFollowTheirOptionsBothWays)
{
    TUstawienia* u = U();
    TCzcionkaDruku* naglowek = u->GetCzcionkaNaglowkaFaktury();
    EXPECT_EQ(naglowek->Font.family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(naglowek->Font.pointSize(), 12);
    EXPECT_FALSE(naglowek->Font.bold());
    EXPECT_EQ(u->GetCzcionkaNaglowkaFaktury(), naglowek) << "one object per font, owned by the settings";

    // A separate local object: the setter spreads its family, size, colour and weight over options
    // 64, 75, 82 and 88, and the next getter call builds the font from them.
    TCzcionkaDruku nowa;
    nowa.Font = QFont(QStringLiteral("IBM Plex Sans"), 14);
    nowa.Font.setBold(true);
    nowa.Kolor = 255;
    u->SetCzcionkaNaglowkaFaktury(&nowa);
    EXPECT_EQ(u->GetStr(64), QStringLiteral("IBM Plex Sans"));
    EXPECT_EQ(u->GetInt(75), 14);
    EXPECT_EQ(u->GetInt(82), 255);
    EXPECT_TRUE(u->GetBool(88));
    EXPECT_TRUE(u->GetCzcionkaNaglowkaFaktury()->Font.bold());

    const int zmiany = tabela->zmiany;
    u->SetCzcionkaEtykiet(nullptr);
    EXPECT_EQ(tabela->zmiany, zmiany) << "no font: nothing written";
}

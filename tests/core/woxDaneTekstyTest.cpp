/*
 * Checks the texts and glyphs derived from a TDane party, such as its visiting card, summary,
 * envelope, address lines, identifiers and payment terms, along with helpers for flags, address
 * splitting, capitals and booking names. The tests fill a party through its setters and compare
 * mostly whole strings, so separators, labels, tabs and CRLF are part of what is fixed. Many go on
 * changing the same object, so an expectation depends on the setters above it. Where a bank name
 * is expected, a DaneHooksScope is open.
 */
#include "CoreFixtures.h"
#include "DaneHooks.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"

#include <gtest/gtest.h>

namespace {

// A company with both a tax number and a PESEL, so tests can see which of them a text picks. The
// address is one text in Adres, with Ulica and NrDomu left empty. The caller owns the party and
// may change it.
std::unique_ptr<TDane> daneCompany()
{
    auto d = std::make_unique<TDane>();
    d->SetFirma(QStringLiteral("Alfa Sp. z o.o."));
    d->SetAdres(QStringLiteral("ul. Długa 5"));
    d->SetKod(QStringLiteral("80-001"));
    d->SetMiasto(QStringLiteral("Gdańsk"));
    d->SetNIP(QStringLiteral("5260250274"));
    d->SetPESEL(QStringLiteral("44051401359"));
    d->Setemail(QStringLiteral("biuro@alfa.pl"));
    return d;
}

} // namespace

TEST(TDaneTexts, CardOfCompanyAndPerson)
{
    auto d = daneCompany();
    // With 0 the card takes its default set: name, town, tax number and e-mail. The street is left
    // out, and so is the PESEL although it is filled.
    EXPECT_EQ(d->Wizytowka(0), QStringLiteral("Alfa Sp. z o.o.\r\n80-001 Gdańsk\r\nNIP\t 5260250274\r\ne-mail:\t biuro@alfa.pl"));
    d->SetOsobaFizyczna(true);
    // For a natural person the default card drops the tax number line.
    EXPECT_EQ(d->Wizytowka(0), QStringLiteral("Alfa Sp. z o.o.\r\n80-001 Gdańsk\r\ne-mail:\t biuro@alfa.pl"));
    // Bit 2 asks for the street and bit 4 for the identifier, which for a person is the PESEL. The
    // shift binds tighter than the bar, so the mask is 16 + 4 = 20.
    EXPECT_EQ(d->Wizytowka(1 << 4 | 1 << 2), QStringLiteral("ul. Długa 5\r\nPESEL\t 44051401359"));

    TDane phones;
    phones.Settelefon(QStringLiteral("58 111"));
    phones.Setkomorka(QStringLiteral("600 100"));
    EXPECT_EQ(phones.Wizytowka(1 << 7), QStringLiteral("tel.\t 58 111 \t kom.\t 600 100"));
    // With one number gone, its label and the separator must go too.
    phones.Settelefon(QString());
    EXPECT_EQ(phones.Wizytowka(1 << 7), QStringLiteral("kom.\t 600 100"));

    TDane person;
    person.SetImie(QStringLiteral("Jan"));
    person.SetNazwisko(QStringLiteral("Kowalski"));
    person.SetUlica(QStringLiteral("Krótka"));
    person.SetNrDomu(QStringLiteral("7"));
    // The mask is 5, name and street. With no company name the person's name is used, and with
    // Adres empty the street is put together from Ulica and NrDomu.
    EXPECT_EQ(person.Wizytowka(1 | 1 << 2), QStringLiteral("Jan Kowalski\r\nKrótka 7"));

    TDane longName;
    longName.SetFirma(QString(120, QLatin1Char('x')));
    // A name of 120 characters is cut to at most 96, ellipsis included.
    EXPECT_LE(longName.Wizytowka(1).size(), 96);
    EXPECT_TRUE(longName.Wizytowka(1).endsWith(EllipsisChar));

    // Opened before the account card, whose second line is the name of the bank found for the
    // number.
    DaneHooksScope hooks;
    TDane account;
    account.SetKonto(QStringLiteral("61 1020 1026"));
    EXPECT_EQ(account.Wizytowka(1 << 5 | 1 << 6), QStringLiteral("konto:\t 61 1020 1026\r\n\t PKO BP"));
}

TEST(TDaneTexts, OneLineSummary)
{
    TDane empty;
    // With 2 a blank party gives an empty text, with 0 a placeholder.
    EXPECT_EQ(empty.OpisJednoliniowy(2), QString());
    EXPECT_EQ(empty.OpisJednoliniowy(0), QStringLiteral("(brak danych)"));
    EXPECT_EQ(SafeDaneText(nullptr, 0), QString());

    auto d = daneCompany();
    EXPECT_EQ(d->OpisJednoliniowy(0), QStringLiteral("Alfa Sp. z o.o. · Gdańsk"));
    // Option 4 changes the separator from a middle dot to a comma.
    EXPECT_EQ(d->OpisJednoliniowy(4), QStringLiteral("Alfa Sp. z o.o., Gdańsk"));
    const QString withMail = d->OpisKrotki();
    // Only the start and the end are compared, so what stands inside the link is left open.
    EXPECT_TRUE(withMail.startsWith(QStringLiteral("<A HREF=\"mailto:biuro@alfa.pl\">"))) << withMail.toStdString();
    EXPECT_TRUE(withMail.endsWith(QStringLiteral("</A> Alfa Sp. z o.o. · Gdańsk")));
    d->SetOsobaFizyczna(true);
    EXPECT_EQ(d->OpisJednoliniowy(4), QStringLiteral("Alfa Sp. z o.o., Gdańsk, os.fiz."));
    // A text that is no e-mail address must not become a mailto link, so the summary below begins
    // with the name.
    d->Setemail(QStringLiteral("to nie adres"));
    EXPECT_EQ(d->OpisJednoliniowy(1), QStringLiteral("Alfa Sp. z o.o. · Gdańsk, os.fiz."));
}

TEST(TDaneTexts, EnvelopeAndShortHtml)
{
    TDane d;
    d.Setzwrot(QStringLiteral("Pan"));
    d.SetImie(QStringLiteral("Jan"));
    d.SetNazwisko(QStringLiteral("Nowak"));
    d.SetFirma(QStringLiteral("Alfa"));
    d.SetDzial(QStringLiteral("Kadry"));
    d.SetAdres(QStringLiteral("Długa 5"));
    d.SetKod(QStringLiteral("80-001"));
    d.SetMiasto(QStringLiteral("Gdańsk"));
    d.SetKraj(QStringLiteral("Polska"));
    // The home country is left out, and the town goes to capitals, Polish letters included.
    EXPECT_EQ(AdresNaKoperte(&d), QStringLiteral("Pan Jan Nowak<br>Alfa · Kadry<br>Długa 5<br><B>80-001 GDAŃSK</B>"));
    d.SetAdresWysylki(QStringLiteral("Hauptstr. 1"));
    d.SetKodWysylki(QStringLiteral("10115"));
    d.SetMiastoWysylki(QStringLiteral("Berlin"));
    // Capitals must not make the home country look foreign, so no country line is expected yet.
    d.SetKrajWysylki(QStringLiteral("POLSKA"));
    EXPECT_EQ(AdresNaKoperte(&d), QStringLiteral("Pan Jan Nowak<br>Alfa · Kadry<br>Hauptstr. 1<br><B>10115 BERLIN</B>"));
    d.SetKrajWysylki(QStringLiteral("Niemcy"));
    // Another recipient replaces both the person's line and the company line. The foreign country
    // now gets a line of its own.
    d.SetInnyOdbiorca(QStringLiteral("Magazyn"));
    EXPECT_EQ(AdresNaKoperte(&d), QStringLiteral("Magazyn<br>Hauptstr. 1<br><B>10115 BERLIN</B><br>Niemcy"));

    // A null party is allowed and gives a short mark.
    EXPECT_EQ(DaneKrotkoHtml(nullptr), QStringLiteral("(-)"));
    TDane city;
    city.SetImie(QStringLiteral("Ewa"));
    city.SetMiasto(QStringLiteral("Gdynia"));
    EXPECT_EQ(DaneKrotkoHtml(&city), QStringLiteral("Ewa<br>,  Gdynia"));
    city.SetNIP(QStringLiteral("123"));
    EXPECT_EQ(DaneKrotkoHtml(&city), QStringLiteral("Ewa<br>,  Gdynia<br>NIP: 123"));

    auto c = daneCompany();
    c->SetRegon(QStringLiteral("123456785"));
    c->SetKraj(QStringLiteral("Niemcy"));
    // Identifiers come without labels, in the order tax number, REGON, PESEL. The country follows
    // the town because it is not the home one.
    EXPECT_EQ(DaneWLiniach(c.get()),
              QStringLiteral("Alfa Sp. z o.o.\r\nul. Długa 5\r\n80-001 Gdańsk Niemcy\r\n5260250274 123456785 44051401359"));
}

TEST(TDaneTexts, IdentifiersAndShippingAddress)
{
    DaneHooksScope hooks;
    TDane d;
    d.SetPESEL(QStringLiteral("44051401359"));
    d.SetNIP(QStringLiteral("PL 526-025-02-74"));
    EXPECT_EQ(PeselLubNip(&d), QStringLiteral("44051401359"));
    // The check digit decides. For 4405140135 the weights 1, 3, 7, 9 repeated give 101, so the
    // last digit must be 9. With 8 the PESEL is rejected and the tax number is used, without its
    // prefix and dashes.
    d.SetPESEL(QStringLiteral("44051401358"));
    EXPECT_EQ(PeselLubNip(&d), QStringLiteral("5260250274"));
    // The weighted sum of the first nine digits is 169, and 169 mod 11 is 4. The last digit 5 is
    // therefore wrong, and with both numbers rejected the result is empty.
    d.SetNIP(QStringLiteral("5260250275"));
    EXPECT_EQ(PeselLubNip(&d), QString());

    TDane s;
    s.SetAdres(QStringLiteral("A 1"));
    s.SetKod(QStringLiteral("00-001"));
    s.SetMiasto(QStringLiteral("Warszawa"));
    s.SetAdresWysylki(QStringLiteral("A 1"));
    s.SetKodWysylki(QStringLiteral("00-001"));
    // Street and postcode alone do not make a shipping address.
    EXPECT_FALSE(MaOsobnyAdresWysylki(&s)) << "shipping city missing";
    s.SetMiastoWysylki(QStringLiteral("Warszawa"));
    EXPECT_FALSE(MaOsobnyAdresWysylki(&s));
    // The comparison is case-sensitive, so a town differing only in its first letter counts as a
    // separate address.
    s.SetMiastoWysylki(QStringLiteral("warszawa"));
    EXPECT_TRUE(MaOsobnyAdresWysylki(&s));
}

TEST(TDaneTexts, PersonGlyphs)
{
    DaneHooksScope hooks;
    // The company flag wins over everything. Then the tenth digit of the PESEL decides, odd for a
    // man and even for a woman: 5 gives b_On in spite of Anna, 4 gives b_Ona in spite of Jan.
    // Without a PESEL the last letter of the first name decides, in either case, which is why KUBA
    // gives b_Ona.
    struct Case {
        const char* pesel;
        const char* imie;
        bool company;
        TWoxGlyph glyph;
    } cases[] = {
        {"44051401359", "Anna", true, b_Oni_Biznes},
        {"44051401359", "Anna", false, b_On},
        {"85123102442", "Jan", false, b_Ona},
        {"", "", false, b_Oni},
        {"12345678901", " Ola ", false, b_Ona},
        {"", "KUBA", false, b_Ona},
        {"", "Piotr", false, b_On},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonGlyph(QString::fromLatin1(c.pesel), QString::fromLatin1(c.imie), c.company), c.glyph) << c.imie;

    TDane d;
    EXPECT_EQ(DaneGridGlyphTag(&d), QStringLiteral("<IMG src=\"res://GRID_ONI\"> "));
    d.SetImie(QStringLiteral("Maria"));
    EXPECT_EQ(DaneGridGlyphTag(&d), QStringLiteral("<IMG src=\"res://GRID_ONA\"> "));
    // A company name is enough for the company glyph, even with a first name filled and no flag
    // set.
    d.SetFirma(QStringLiteral("X"));
    EXPECT_EQ(DaneGlyph(&d), b_Oni_Biznes);
    EXPECT_EQ(DaneGridGlyphTag(&d), QStringLiteral("<IMG src=\"res://GRID_ONI_BIZNES\"> "));
}

TEST(TDaneTexts, CountryAndLanguageFlags)
{
    // A country is recognised at the start of a longer text (Niemcy, Berlin), in capitals, or by
    // the ending of a web address. Some names count only as the whole text: anglia gives a flag,
    // Anglia Wschodnia does not.
    struct Case {
        const char* text;
        TWoxGlyph glyph;
    } cases[] = {
        {"Niemcy, Berlin", flaga_DE},
        {"BUŁGARIA", flaga_BG},
        {"www.example.com", FLAGA_US},
        {"sklep.cat", flaga_ES},
        {"anglia", flaga_UK},
        {"Anglia Wschodnia", b_None},
        {"Wielka Brytania", flaga_UK},
        {"ue", FLAGA_UE},
        {"firma.eu", FLAGA_UE},
        {"Kanada", FLAGA_CA},
        {"Stany Zjednoczone Ameryki", FLAGA_US},
        {"Szwajcaria", FLAGA_CH},
        {"Peru", b_None},
        {"", b_None},
    };
    // The cases hold Polish letters in UTF-8, so fromLatin1 would garble them and the names would
    // not match.
    for (const Case& c : cases)
        EXPECT_EQ(CountryFlagGlyph(QString::fromUtf8(c.text)), c.glyph) << c.text;
    EXPECT_EQ(CountryFlagTag(QStringLiteral("Polska")), QStringLiteral("<IMG src=\"res://FLAGA_PL\"> "));
    // No flag means no tag at all, so the text is not left with an image that has no name.
    EXPECT_EQ(CountryFlagTag(QStringLiteral("Peru")), QString());

    EXPECT_EQ(LanguageFlagGlyph(QStringLiteral("Węgierski")), flaga_HU);
    EXPECT_EQ(LanguageFlagGlyph(QStringLiteral("angielski")), flaga_UK);
    // A language also has to match as a whole; a word added to angielski gives no flag.
    EXPECT_EQ(LanguageFlagGlyph(QStringLiteral("angielski brytyjski")), b_None);
    EXPECT_EQ(LanguageFlagTag(QStringLiteral("łaciński")), QString());

    // The hook is global and replaces the resource name for a glyph number.
    GlyphResourceNameHook = [](int glyph) { return QStringLiteral("R%1").arg(glyph); };
    EXPECT_EQ(TwoxGly::ImgTag(flaga_PL), QStringLiteral("<IMG src=\"res://R%1\"> ").arg(int(flaga_PL)));
    // Must be put back, or later tests in the same process would get R names instead of the real
    // ones.
    GlyphResourceNameHook = nullptr;
    EXPECT_EQ(TwoxGly::ImgTag(b_None), QString());
    // Ties the last glyph to the last name, so a glyph added without its name, or a name without
    // its glyph, shows here.
    EXPECT_EQ(GlyphEnumName(WoxGlyphCount - 1), QStringLiteral("b_QR"));
}

TEST(TDaneTexts, NamesPhonesAndIdentifiers)
{
    TDane d;
    EXPECT_TRUE(IsDaneEmpty(nullptr));
    EXPECT_TRUE(IsDaneEmpty(&d));
    // The second argument asks for a placeholder when there is nothing to show.
    EXPECT_EQ(NazwaWLinii(&d, true), QStringLiteral("(brak danych)"));
    EXPECT_EQ(NazwaWLinii(nullptr, false), QString());
    d.SetImie(QStringLiteral("Jan"));
    d.SetNazwisko(QStringLiteral("Nowak"));
    EXPECT_EQ(FirmaLubImieNazwisko(d), QStringLiteral("Jan Nowak"));
    EXPECT_EQ(NazwiskoImieDanych(d), QStringLiteral("Nowak Jan"));
    // A company name may hold a line break. FirmaLubImieNazwisko keeps it, while NazwaWLinii turns
    // CRLF into one space.
    d.SetFirma(QStringLiteral("Alfa\r\nGdańsk"));
    EXPECT_EQ(FirmaLubImieNazwisko(d), QStringLiteral("Alfa\r\nGdańsk"));
    EXPECT_EQ(NazwaWLinii(&d, true), QStringLiteral("Alfa Gdańsk"));

    EXPECT_EQ(TelefonyHtml(d), QString());
    d.Settelefon(QStringLiteral("58 1"));
    d.Setkomorka(QStringLiteral("600"));
    EXPECT_EQ(TelefonyDanych(d), QStringLiteral("58 1 600"));
    // The order differs from the plain text above: here the mobile number comes first and the
    // parts are joined with a middle dot.
    EXPECT_EQ(TelefonyHtml(d), QStringLiteral("<IMG src=\"res://GRID_PHONE\"> 600 · 58 1"));

    TDane ids;
    ids.SetPESEL(QStringLiteral("44051401359"));
    ids.SetRegon(QStringLiteral("123456785"));
    // The first switch adds the REGON and the second the PESEL. The REGON is filled here but not
    // asked for, and the missing tax number leaves no label behind.
    EXPECT_EQ(IdentyfikatoryDanych(ids, false, true), QStringLiteral("PESEL 44051401359"));
    ids.SetNIP(QStringLiteral("5260250274"));
    EXPECT_EQ(IdentyfikatoryDanych(ids, true, true),
              QStringLiteral("NIP 5260250274 · REGON 123456785 · PESEL 44051401359"));
    EXPECT_EQ(IdentyfikatoryDanych(ids, false, false), QStringLiteral("NIP 5260250274"));

    // Each of these spellings counts as the home country, which is not worth printing.
    for (const char* home : {"POLSKA", "polska", "PL", "pol"}) {
        ids.SetKraj(QString::fromLatin1(home));
        EXPECT_EQ(KrajZagraniczny(ids), QString()) << home;
    }
    ids.SetKraj(QStringLiteral("Czechy"));
    EXPECT_EQ(KrajZagraniczny(ids), QStringLiteral("Czechy"));
}

TEST(TDaneTexts, AddressLines)
{
    TDane d;
    d.SetAdres(QStringLiteral("Długa 5"));
    d.SetKod(QStringLiteral("80-001"));
    d.SetMiasto(QStringLiteral("Gdańsk"));
    d.SetKraj(QStringLiteral("polska"));
    // Kind 0 is the party's own address and kind 1 the shipping one. The home country is omitted
    // again.
    EXPECT_EQ(AdresWLiniach(d, 0), QStringLiteral("Długa 5\r\n80-001 Gdańsk"));
    d.SetKraj(QStringLiteral("Niemcy"));
    EXPECT_EQ(AdresWLiniach(d, 0), QStringLiteral("Długa 5\r\n80-001 Gdańsk Niemcy"));
    d.SetInnyOdbiorca(QStringLiteral("Magazyn"));
    // Only the town of the shipping address is set. Street, postcode and country are taken from
    // the main address field by field, so the result mixes Długa 5 with Sopot.
    d.SetMiastoWysylki(QStringLiteral("Sopot"));
    EXPECT_EQ(AdresWLiniach(d, 1), QStringLiteral("Magazyn\r\nDługa 5\r\n80-001 Sopot Niemcy"));
    // An unknown kind gives an empty text and does not raise.
    EXPECT_EQ(AdresWLiniach(d, 7), QString());

    TDane s;
    s.SetUlica(QStringLiteral("Krótka"));
    s.SetNrDomu(QStringLiteral("7"));
    s.SetNrLokalu(QStringLiteral("2"));
    s.SetKod(QStringLiteral("81-300"));
    // The post office town stands beside the postcode in place of the town, so Gdynia is printed
    // and Chylonia is not.
    s.SetPoczta(QStringLiteral("Gdynia"));
    s.SetMiasto(QStringLiteral("Chylonia"));
    EXPECT_EQ(AdresWLiniach(s, 0), QStringLiteral("Krótka 7 2\r\n81-300 Gdynia"));
    EXPECT_EQ(AdresWLiniach(s, 0), AdresWLiniach(s, 2));
}

TEST(TDaneTexts, PaymentTermsAndAge)
{
    TDane d;
    EXPECT_EQ(WarunkiPlatnosci(d), QString());
    d.SetTerminPlatnosci(1);
    // One day needs the singular form; 14 below takes the plural.
    EXPECT_EQ(WarunkiPlatnosci(d), QStringLiteral("1 dzień"));
    d.SetTerminPlatnosci(14);
    d.SetCena3(true);
    // 25000 units are 2.5 percent. The expected text is built with NumberText so that it follows
    // the same number format as the code under test.
    d.SetRabat(Currency::fromUnits(25000));
    EXPECT_EQ(WarunkiPlatnosci(d),
              QStringLiteral("14 dni · Cena 3 · Rabat ") + NumberText(2, false, QChar(), 2.5) + QLatin1Char('%'));
    // A term of -1 means payment in advance, while 0 further down prints no term at all.
    d.SetTerminPlatnosci(-1);
    d.SetPrzelew(true);
    d.SetInneKontoDoWplat(QStringLiteral("99"));
    // Clearing the discount and the price level must remove their parts together with the
    // separators.
    d.SetRabat(Currency());
    d.SetCena3(false);
    EXPECT_EQ(WarunkiPlatnosci(d),
              QStringLiteral("<IMG src=\"res://GRID_PRZELEW\"> przelew · zapłata z góry · Konto"));
    DaneHooksScope hooks;
    // Within the hooks scope the account number yields a bank name, which is added in brackets.
    // The 99 above, used before the scope was opened, gave the bare word.
    d.SetInneKontoDoWplat(QStringLiteral("1020"));
    d.SetTerminPlatnosci(0);
    d.SetPrzelew(false);
    d.SetGotowka(true);
    EXPECT_EQ(WarunkiPlatnosci(d), QStringLiteral("<IMG src=\"res://GRID_KP\"> gotówka · Konto (PKO BP)"));

    const QDate today = DateTimeToQDate(Date());
    TDane p;
    EXPECT_EQ(AgeTextDanych(p), QString());
    // Dates are counted from today, so the expected ages do not depend on when the test runs.
    p.SetDataUrodzenia(QDateToDateTime(today.addYears(-30)));
    EXPECT_EQ(AgeTextDanych(p), QStringLiteral("30L"));
    // The birthday is tomorrow, so the thirtieth year is not complete yet.
    p.SetDataUrodzenia(QDateToDateTime(today.addYears(-30).addDays(1)));
    EXPECT_EQ(AgeTextDanych(p), QStringLiteral("29L"));
    // At 101 years the age is left out and the text is empty.
    p.SetDataUrodzenia(QDateToDateTime(today.addYears(-101)));
    EXPECT_EQ(AgeTextDanych(p), QString());
}

TEST(TDaneTexts, SplitAddress)
{
    struct Case {
        const char* text;
        const char* ulica;
        const char* numer;
        int numerDomu;
        const char* nrDomu;
        const char* nrLokalu;
    } cases[] = {
        {"ul. Długa 15/3", "Długa", "15/3", 15, "15", "3"},
        {"Al. Jerozolimskie 12a", "Jerozolimskie", "12a", 12, "12a", ""},
        {"ul. Polna", "Polna", "", 0, "", ""},
        {"Polna 5 A", "Polna", "5 A", 5, "5 A", ""},
        {"ul Leśna 3", "Leśna", "3", 3, "3", ""},
        {"pl. Wolności 1/2/3", "Wolności", "1/2/3", 1, "1", "2/3"},
        {"Kolonia", "Kolonia", "", 0, "", ""},
        {"", "", "", 0, "", ""},
    };
    for (const Case& c : cases) {
        // The street prefix is dropped, with or without its dot. In pl. Wolności 1/2/3 the first
        // slash ends the house number, leaving 1 and the flat 2/3. NumerDomu keeps only the
        // leading digits, so 12a gives 12, and it is 0 when there is no number.
        const TAdresRec r = SplitAddress(QString::fromUtf8(c.text));
        EXPECT_EQ(r.Ulica, QString::fromUtf8(c.ulica)) << c.text;
        EXPECT_EQ(r.Numer, QString::fromUtf8(c.numer)) << c.text;
        EXPECT_EQ(r.NumerDomu, c.numerDomu) << c.text;
        EXPECT_EQ(r.NrDomu, QString::fromUtf8(c.nrDomu)) << c.text;
        EXPECT_EQ(r.NrLokalu, QString::fromUtf8(c.nrLokalu)) << c.text;
    }
}

TEST(TDaneTexts, CapitalizeWords)
{
    // Words of one or two letters, such as w, z and ma, stay small, and so do abbreviations ending
    // in a dot. A hyphen starts a new word, the letter after a house number is raised (12A), and
    // text in capitals is lowered after each first letter.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"JAN KOWALSKI", "Jan Kowalski"},
        {"dom w lesie z ogrodem", "Dom w Lesie z Ogrodem"},
        {"ul. długa 12a gdańsk", "ul. Długa 12A Gdańsk"},
        {"sp. z o.o. warszawa", "sp. z o.o. Warszawa"},
        {"św. marcina", "św. Marcina"},
        {"jan-paweł", "Jan-Paweł"},
        {"ab", "ab"},
        {"x", "x"},
        {"ala ma", "Ala ma"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapitalizeWords(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(TDaneTexts, BookingKindNames)
{
    EXPECT_EQ(NazwaKsiegowaniaVAT7(v7_nieznane), QStringLiteral("- nie ustawiono"));
    EXPECT_EQ(NazwaKsiegowaniaVAT7(v7_WDT), QStringLiteral("21 WDT sprzedaż UE"));
    EXPECT_EQ(NazwaKsiegowaniaVAT7(v7_WNT_jakoST), QStringLiteral("23 24 40 41 WNT nabycie UE jako ŚT"));
    // The numeric values are fixed here, so inserting a kind before these two would show as a
    // shift.
    EXPECT_EQ(int(v7_WNT_jakoST), 31);
    EXPECT_EQ(int(v7_nabycie_srodkow_trwalych), 18);
    // Retired kinds keep their places in the enumeration, so the later ones do not move, but they
    // share a single text.
    for (TKsiegowanieVAT7 retired : {__ex_v7_odwrotne_obciazenie_sprzedawca, __ex_v7_odwrotne_obciazenie_nabywca,
                                     __ex_v7_k46_korekta_zle_dlugi_nabywca, __ex_v7_k47_korekta_zle_dlugi_sprzedawca})
        EXPECT_EQ(NazwaKsiegowaniaVAT7(retired), QStringLiteral("-- nieobsługiwane!"));
    QSet<QString> names;
    for (int k = 0; k < LiczbaKsiegowanVAT7; ++k)
        names.insert(NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(k)));
    // The four retired kinds add one shared name instead of four, so the set is three smaller than
    // the number of kinds. Two live kinds with the same name would make it smaller still.
    EXPECT_EQ(names.size(), LiczbaKsiegowanVAT7 - 3) << "every live kind has a name of its own";
}

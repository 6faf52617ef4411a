/*
 * Pins down the text cards built from a party record and the remarks produced when its fields are
 * checked. The tests fill a TDane through its setters and pass it to a card function, which leaves
 * its text in the caller's string, or to SprawdzDane, which leaves an OK flag and CRLF-separated
 * remarks in a TSprawdzDane. Both sides consult global hooks, so a test has to install them before
 * the call and clear them afterwards. The last test reaches the record through its owner document,
 * which creates and copies it once the class is registered.
 */
#include "DaneHooks.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "store/woxOpisDanych.h"

#include <gtest/gtest.h>

namespace {

// Joins fields that share one line of a card, while separate lines are divided by br tags. The
// dash is U+2013 with two ordinary spaces on either side.
const QString sepDash = QStringLiteral("  \u2013  ");

// Holds the global DrukujeFakture hook for its own lifetime. The lambda captures the flag by
// value, so it stays valid after the constructor returns. The destructor sets the hook to nullptr
// instead of restoring an earlier one, so two of these must not be nested.
struct InvoicePrinting {
    explicit InvoicePrinting(bool on) { DrukujeFakture = [on] { return on; }; }
    ~InvoicePrinting() { DrukujeFakture = nullptr; }
};

} // namespace

TEST(OpisDanych, CardOfACompany)
{
    DaneHooksScope hooks;
    TDane d;
    QString t;
    OpisDanych(true, &d, false, t);
    EXPECT_EQ(t, QString()) << "an empty party prints nothing";
    OpisDanych(true, nullptr, false, t);
    EXPECT_EQ(t, QString());

    d.SetFirma(QStringLiteral("Alfa GmbH"));
    d.SetAdres(QStringLiteral("Hauptstr. 1"));
    d.SetKod(QStringLiteral("10115"));
    d.SetMiasto(QStringLiteral("Berlin"));
    d.SetKraj(QStringLiteral("Niemcy"));
    d.SetNIP(QStringLiteral("DE123456789"));
    d.SetBDO(QStringLiteral("000001"));
    d.SetPESEL(QStringLiteral("44051401359"));
    d.Setkomorka(QStringLiteral("600 100 200"));
    d.Setemail(QStringLiteral("a@alfa.de"));
    d.Setwww(QStringLiteral("alfa.de"));
    d.SetKonto(QStringLiteral("61 1020 0000"));
    // The second account repeats the first number while the third differs. The full card therefore
    // prints "konto" and "konto 3", with no line for the second.
    d.SetDrugieKonto(QStringLiteral("61 1020 0000"));
    d.SetTrzecieKonto(QStringLiteral("22 3333"));
    d.SetSWIFT(QStringLiteral("BPKOPLPW"));
    d.SetSamochod(QStringLiteral("GD 12345"));

    // With false as the first argument the card stops after the NIP: PESEL, BDO, contacts,
    // accounts and vehicle are all set but stay out.
    OpisDanych(false, &d, false, t);
    EXPECT_EQ(t, QStringLiteral("<textfont></I><B>Alfa GmbH</B><br>Hauptstr. 1, 10115 Berlin, Niemcy<br>NIP DE123456789<br>"));

    // Stays in force to the end of the test and switches the tags to fakturatextfont and
    // fakturaopisfont. Without the hook, the full card of the next test gets textfont and
    // opisfont.
    InvoicePrinting invoice(true);
    OpisDanych(true, &d, false, t);
    const QChar nb(0xA0);
    // The string still holds the previous card, so an exact match also proves that the text is
    // replaced and not appended to. The bank name after the first account was never set on the
    // record; the card adds it, and the third account gets none. The spaces around the e-mail and
    // web addresses are U+00A0, which does not compare equal to an ordinary space.
    EXPECT_EQ(t, QStringLiteral("<fakturatextfont></I><B>Alfa GmbH</B><br>Hauptstr. 1, 10115 Berlin, Niemcy<br>") +
                     QStringLiteral("NIP DE123456789") + sepDash + QStringLiteral("PESEL 44051401359") + sepDash +
                     QStringLiteral("BDO 000001<br>") + QStringLiteral("<fakturaopisfont>kom.: 600 100 200<br>") +
                     QStringLiteral("e-mail:") + nb + QStringLiteral("a@alfa.de") + sepDash + nb +
                     QStringLiteral("alfa.de<br>") + QStringLiteral("konto: 61 1020 0000 (PKO BP)") +
                     QStringLiteral("<br>konto 3: 22 3333") + QStringLiteral("<br>SWIFT: BPKOPLPW") +
                     QStringLiteral("<br><br>numer rejestracyjny pojazdu: GD 12345"));

    // True as the third argument drops the PESEL and the vehicle number but keeps the BDO.
    OpisDanych(true, &d, true, t);
    EXPECT_FALSE(t.contains(QStringLiteral("PESEL")));
    EXPECT_FALSE(t.contains(QStringLiteral("pojazdu")));
    EXPECT_TRUE(t.contains(QStringLiteral("BDO 000001")));
}

TEST(OpisDanych, PolishCompanyAndPhones)
{
    TDane d;
    d.SetImie(QStringLiteral("Jan"));
    d.SetNazwisko(QStringLiteral("Nowak"));
    d.SetMiasto(QStringLiteral("Gdańsk"));
    // The home country is left out of the card, unlike "Niemcy" in the previous test. With no
    // company name set, first name and surname form the heading.
    d.SetKraj(QStringLiteral("POLSKA"));
    d.SetDowod(QStringLiteral("ABC123456"));
    d.SetDowodWystawca(QStringLiteral("Prezydent"));
    d.Settelefon(QStringLiteral("58 111 22 33"));
    d.Setkomorka(QStringLiteral("600"));
    QString t;
    OpisDanych(true, &d, false, t);
    EXPECT_EQ(t, QStringLiteral("<textfont></I><B>Jan Nowak</B><br>Gdańsk<br>Dowód osobisty ABC123456 Prezydent<br>") +
                     QStringLiteral("<opisfont>tel.: 58 111 22 33") + sepDash + QStringLiteral("kom.: 600<br>"));

    // This hook decides whether the seller's contact block appears on the invoice card: false ends
    // the card after the town, true adds the phones.
    OpcjaPelneDaneSprzedawcy = [] { return false; };
    OpisDanychFaktury(&d, t);
    EXPECT_EQ(t, QStringLiteral("<textfont></I><B>Jan Nowak</B><br>Gdańsk<br>"));
    OpcjaPelneDaneSprzedawcy = [] { return true; };
    OpisDanychFaktury(&d, t);
    EXPECT_TRUE(t.contains(QStringLiteral("<opisfont>tel.: ")));
    EXPECT_FALSE(t.contains(QStringLiteral("Dowód"))) << "the invoice card is the shortened one";
    // The hook is global, so leaving it set would change the invoice cards of later tests in the
    // same process.
    OpcjaPelneDaneSprzedawcy = nullptr;
}

TEST(OpisDanych, ShortHtmlCard)
{
    TDane d;
    d.SetFirma(QStringLiteral("Alfa"));
    d.SetAdres(QStringLiteral("Długa 5"));
    d.SetKod(QStringLiteral("80-001"));
    d.SetMiasto(QStringLiteral("Gdańsk"));
    d.Settelefon(QStringLiteral("58 1"));
    d.SetNIP(QStringLiteral("5260250274"));
    d.SetRegon(QStringLiteral("123456785"));
    QString t;
    OpisDanychHTML(&d, true, t);
    // This card has no font tags and no phone label, and the Regon set above does not appear. The
    // second argument only controls the bold tags around the name.
    EXPECT_EQ(t, QStringLiteral("<B>Alfa</B><br>Długa 5<br>80-001 Gdańsk<br>58 1<br>NIP 5260250274"));
    OpisDanychHTML(&d, false, t);
    EXPECT_TRUE(t.startsWith(QStringLiteral("Alfa<br>")));
}

TEST(SprawdzDane, DomesticParty)
{
    DaneHooksScope hooks;
    TSprawdzDane w;
    TDane empty;
    SprawdzDane(&empty, true, w);
    EXPECT_TRUE(w.OK);
    EXPECT_EQ(w.Uwagi, QString());

    TDane d;
    d.Settelefon(QStringLiteral("12"));
    SprawdzDane(&d, false, w);
    EXPECT_FALSE(w.OK);
    EXPECT_EQ(w.Uwagi, QStringLiteral("12: Numer telefonu musi mieć przynajmniej 7 cyfr."));

    // Nine digits satisfy the phone check, so this field leaves no line in the list below.
    d.Settelefon(QStringLiteral("58 111 22 33"));
    d.SetNIP(QStringLiteral("526-025-02-75"));
    d.Setfaks(QStringLiteral("1"));
    d.Setkomorka(QStringLiteral("600 1"));
    d.SetKonto(QStringLiteral("61 1020"));
    d.SetTrzecieKonto(QStringLiteral("12345678901234567890123456"));
    d.SetRegon(QStringLiteral("12"));
    d.SetPESEL(QStringLiteral("44051401359"));
    // The PESEL begins with 440514, which encodes 14 May 1944. A birth date one day later triggers
    // the last remark, and the missing surname triggers another for the same number.
    d.SetDataUrodzenia(QDateToDateTime(QDate(1944, 5, 15)));
    d.Setemail(QStringLiteral("zly adres"));
    SprawdzDane(&d, true, w);
    const QStringList expected{
        QStringLiteral("526-025-02-75: NIP powinien składać się wyłącznie z 10 cyfr."),
        QStringLiteral("1: Numer faksu musi mieć przynajmniej 7 cyfr."),
        QStringLiteral("600 1: Numer telefonu komórkowego musi mieć przynajmniej 9 cyfr."),
        QStringLiteral("61 1020: Numer konta musi być zapisany w nowym 26-cyfrowym formacie IBAN (NRB), z poprawnie wpisaną liczbą kontrolną."),
        QStringLiteral("12: Nieprawidłowo zapisany numer Regon."),
        QStringLiteral("44051401359: podano numer PESEL, musi być podane nazwisko."),
        QStringLiteral("zly adres: Nieprawidłowo zapisany adres email."),
        QStringLiteral("15-05-1944: Jeśli podano numer PESEL, data urodzenia musi być z nim zgodna."),
    };
    // Compares order as well as content. The earlier remark about phone "12" is gone, so a new
    // check starts from empty remarks.
    EXPECT_EQ(w.Uwagi.split(QStringLiteral("\r\n")), expected);

    // With false as the second argument the bad account number is no longer reported.
    SprawdzDane(&d, false, w);
    EXPECT_FALSE(w.Uwagi.contains(QStringLiteral("Numer konta")));
}

TEST(SprawdzDane, ForeignPartyGetsOnlyTheEuCheck)
{
    DaneHooksScope hooks;
    TDane d;
    d.SetKraj(QStringLiteral("Niemcy"));
    d.SetNIP(QStringLiteral("DE12"));
    d.Settelefon(QStringLiteral("1"));
    TSprawdzDane w;
    SprawdzDane(&d, true, w);
    // The one-digit phone would fail the domestic check, yet the tax number is the only thing
    // reported for a foreign party.
    EXPECT_EQ(w.Uwagi, QStringLiteral("DE12: Numer TIN (NIP UE) nie wygląda na prawidłowy. Kontrahent jest zza granicy."));

    d.SetNIP(QStringLiteral("DE123456789"));
    SprawdzDane(&d, true, w);
    EXPECT_TRUE(w.OK);

    d.SetNIP(QStringLiteral("5260250274"));
    SprawdzDane(&d, true, w);
    EXPECT_EQ(w.Uwagi, QStringLiteral("1: Numer telefonu musi mieć przynajmniej 7 cyfr.")) << "a Polish NIP is checked as domestic";

    // "pl" in lower case counts as domestic, so DE12 now gets the domestic NIP remark despite its
    // prefix.
    d.SetKraj(QStringLiteral("pl"));
    d.SetNIP(QStringLiteral("DE12"));
    SprawdzDane(&d, true, w);
    EXPECT_TRUE(w.Uwagi.startsWith(QStringLiteral("DE12: NIP powinien")));
}

TEST(SprawdzDane, CharactersInNames)
{
    DaneHooksScope hooks;
    TDane d;
    d.SetFirma(QStringLiteral("Alfa\tBeta"));
    d.SetImie(QStringLiteral("J*n<"));
    d.SetNazwisko(QStringLiteral("Nowak"));
    TSprawdzDane w;
    SprawdzDane(&d, false, w);
    const QStringList lines = w.Uwagi.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Alfa\tBeta: Firma zawiera niedopuszczalne znaki albo białe znaki (tabulator)."));
    EXPECT_EQ(lines[1], QStringLiteral("J*n<: Imię zawiera niedopuszczalne znaki albo białe znaki (gwiazdka, mniejsze niż)."));

    // CR and LF are each shown as a space, hence the two spaces before the colon. Otherwise
    // splitting on CRLF would break this remark in two.
    d.SetFirma(QStringLiteral(" Alfa\r\n"));
    d.SetImie(QStringLiteral("Jan"));
    SprawdzDane(&d, false, w);
    const QStringList two = w.Uwagi.split(QStringLiteral("\r\n"));
    ASSERT_EQ(two.size(), 2) << "a line break in the value does not split its line";
    EXPECT_EQ(two[0], QStringLiteral(" Alfa  : Firma zawiera niedopuszczalne znaki albo białe znaki (nowa linia CR, nowa linia LF)."));
    EXPECT_EQ(two[1], QStringLiteral(" Alfa  : Firma zawiera zbędne białe znaki na początku lub końcu tekstu."));
}

TEST(SprawdzDane, MissingServicesAreLeftOut)
{
    TDane d;
    d.SetNIP(QStringLiteral("zły"));
    d.Settelefon(QStringLiteral("1"));
    TSprawdzDane w;
    // No hook scope exists here, so a bad NIP and a one-digit phone pass without remarks.
    SprawdzDane(&d, true, w);
    EXPECT_TRUE(w.OK);
}

TEST(TDaneInStore, OwnerCreatesRealPartyRecords)
{
    ZarejestrujKlaseDane();
    // The second registration must change nothing. The cast below then shows that the owner
    // creates a TDane and not a plainer base record.
    ZarejestrujKlaseDane();
    TWoxBaseObject doc(1, nullptr);
    auto* odbiorca = dynamic_cast<TDane*>(doc.GetOdbiorca());
    ASSERT_NE(odbiorca, nullptr);
    odbiorca->SetFirma(QStringLiteral("Alfa"));
    odbiorca->SetDaneGUID(QStringLiteral("{g}"));
    TWoxBaseObject other(1, nullptr);
    other.SetOdbiorca(odbiorca);
    auto* copied = dynamic_cast<TDane*>(other.GetOdbiorca());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->RowneDane(*odbiorca)) << "the unpublished fields travel too";
    // SetOdbiorca copies the contents into a record belonging to the receiving document, so the
    // source record stays with its own owner.
    EXPECT_EQ(copied->Owner(), &other);
}

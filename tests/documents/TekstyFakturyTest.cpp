// Texts a document gives about itself and its messages to the buyer: caption, reference,
// marker HTML, list of lines, line description, read-aloud text, the SMS texts and the mail.
#include "TekstyWydrukuFixture.h"
#include "core/woxWspolne.h"
#include "documents/woxWplaty.h"
#include "store/Wox_dm.h"

TEST_F(TekstyWydrukuTest, PodpisySkrotIOpis)
{
    auto f = faktura();
    // The caption joins its parts with a middle dot and writes the date in digits, while the short
    // reference spells the month out in its inflected form.
    EXPECT_EQ(f->GetNazwaObiektu(), QStringLiteral("Faktura · FV/7/2026 · 15-06-2026 · Kowalski & Syn"));
    EXPECT_EQ(f->Skrot(), QStringLiteral("Faktura FV/7/2026 z 15 czerwca 2026"));
    TListRec rec;
    f->OpisDokumentu(rec);
    // The strings are read only once the record is reported as ready; otherwise the test stops
    // before touching them.
    ASSERT_TRUE(rec.Ready);
    EXPECT_EQ(rec.Strings->Strings(0), QStringLiteral("Faktura"));
    EXPECT_EQ(rec.Strings->Strings(1), QStringLiteral("wg cen netto"));
}

TEST_F(TekstyWydrukuTest, ZnacznikHtmlPokazujeNazwyDoslownie)
{
    auto f = faktura();
    f->Pozycja(0)->SetNazwa(QStringLiteral("Śruba <b>M6</b> & nakrętka"));
    const QString html = f->GetZnacznikText();
    EXPECT_TRUE(html.contains(QStringLiteral("Śruba &lt;b&gt;M6&lt;/b&gt; &amp; nakrętka"))) << html.toStdString();
    // The check above could pass even if the name also appeared raw elsewhere in the text, so the
    // unescaped form is ruled out separately.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>M6"))) << "a name's markup must not become markup";
    EXPECT_TRUE(html.contains(QStringLiteral("Kowalski &amp; Syn")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("Faktura FV/7/2026 · 15-06-2026 · 34,77 zł <br>"))) << html.toStdString();

    TTowar* t = f->Pozycja(0);
    t->SetOpisTowaru(QStringLiteral("opis <i>x</i>"));
    // This local text hides the fixture's linia() helper for the rest of the test, so no more
    // lines can be added below by that name.
    const QString linia = t->GetZnacznikText();
    // The tags around the name, rate and quantity belong to the marker itself and must stay real
    // markup; only what the user typed is escaped, here the name and, at the end, the description.
    EXPECT_TRUE(linia.startsWith(QStringLiteral("<b>Śruba &lt;b&gt;M6&lt;/b&gt; &amp; nakrętka</b><br>10,00 zł/szt, VAT <b>23%</b>, <B>2</B>")))
        << linia.toStdString();
    EXPECT_TRUE(linia.endsWith(QStringLiteral("<br>opis &lt;i&gt;x&lt;/i&gt;"))) << linia.toStdString();
}

TEST_F(TekstyWydrukuTest, ListaPozycjiSzescIReszta)
{
    struct Case {
        int linii;
        int wierszy;
        const char* ostatni;
    };
    // Up to six lines are listed in full. From the seventh on, one closing row counts the rest, so
    // 7 and 9 lines both give seven rows. The noun follows the Polish plural: 1 pozycja, 3
    // pozycje.
    const Case przypadki[] = {
        {0, 0, ""},
        {6, 6, "L6 · 1 szt"},
        {7, 7, "...i jeszcze 1 pozycja"},
        {9, 7, "...i jeszcze 3 pozycje"},
    };
    for (const Case& p : przypadki) {
        auto d = nowy();
        for (int i = 1; i <= p.linii; ++i) {
            TTowar* t = linia(*d, "1", "1.00");
            t->SetNazwa(QStringLiteral("L%1").arg(i));
            t->Setjm(QStringLiteral("szt"));
        }
        const QString lista = d->ListaPozycji();
        // Splitting an empty text gives a list with one empty element, not an empty list, so a
        // document without lines needs its own branch to count as zero rows.
        const QStringList wiersze = lista.isEmpty() ? QStringList() : lista.split(QStringLiteral("\r\n"));
        EXPECT_EQ(wiersze.size(), p.wierszy) << p.linii;
        // last() must not be called on an empty list, hence the second branch for the case without
        // lines.
        EXPECT_EQ(wiersze.isEmpty() ? QString() : wiersze.last(), QString::fromUtf8(p.ostatni)) << p.linii;
    }
}

TEST_F(TekstyWydrukuTest, OpisPozycjiICzytanie)
{
    auto f = faktura();
    // A quantity of one is not written out: "Nakrętka" stands without a bracket below, while the
    // other two lines show theirs.
    f->Pozycja(2)->SetIlosc(Kw("1"));
    f->Pozycja(1)->SetEAN(QStringLiteral("5901234123457"));
    f->Pozycja(1)->SetOpisTowaru(QStringLiteral("ocynk"));
    EXPECT_EQ(f->OpisPozycji(true, true, false),
              QStringLiteral("Śruba M6  (2 szt)\r\nDrut [5901234123457]  (1,5 kg)\r\nocynk\r\nNakrętka"));
    // With the first two switches off, codes and quantities disappear but the description "ocynk"
    // stays. The last switch joins everything on one line with commas instead of line breaks.
    EXPECT_EQ(f->OpisPozycji(false, false, true), QStringLiteral("Śruba M6, Drut, ocynk, Nakrętka"));

    // The nut now counts once, so the gross total is 24,60 + 6,48 + 1,23 = 32,31 zł.
    EXPECT_EQ(f->GetTekstDoCzytania(), QStringLiteral("3 pozycje \r\n32,31zł"));
    // With option 128 the lines themselves are read out before the total. The product code is left
    // out, unlike in the line description above.
    opcja(128, true);
    EXPECT_TRUE(f->GetTekstDoCzytania().startsWith(QStringLiteral("Śruba M6 (2 szt)\r\nDrut (1,5 kg)"))) << f->GetTekstDoCzytania().toStdString();
    EXPECT_TRUE(f->GetTekstDoCzytania().contains(QStringLiteral("Razem:")));
    // The option is switched off again so that the empty document is checked in the short form.
    opcja(128, false);
    auto pusty = nowy();
    EXPECT_EQ(pusty->GetTekstDoCzytania(), QStringLiteral("dokument jest pusty \r\n"));
}

TEST_F(TekstyWydrukuTest, TekstySMS)
{
    auto f = faktura();
    // Nothing paid: only the amount due.
    EXPECT_EQ(f->TrescSMSWystawienia(), QStringLiteral("Wystawiono fakturę FV/7/2026 do zapłaty 34,77 zł termin 29-06-2026 "
                                                       "konto 49102010260000120201234567"));
    EXPECT_EQ(f->TrescSMSZaleglosci(), QStringLiteral("Przypominamy o zaległości 34,77 zł faktura FV/7/2026 konto "
                                                      "49102010260000120201234567"));

    // Paid in part: the gross amount and what is still due.
    f->ListaWplat(true)->AddItem(
        TWplata::CreateZDanymi(2, nullptr, QStringLiteral("zaliczka"), f->Numer(), Kw("10"), Date(), false, false));
    // The payment went straight into the list, so the document refreshes its payments before the
    // text is read: 34,77 - 10,00 leaves 24,77 zł.
    f->OdswiezWplaty();
    EXPECT_EQ(f->TrescSMSWystawienia(), QStringLiteral("Wystawiono fakturę FV/7/2026 brutto 34,77 zł do zapłaty 24,77 zł "
                                                       "termin 29-06-2026 konto 49102010260000120201234567"));
    // Paid in full: no amount due, only the gross.
    f->ListaWplat(true)->AddItem(
        TWplata::CreateZDanymi(2, nullptr, QStringLiteral("reszta"), f->Numer(), Kw("24.77"), Date(), false, false));
    // The two payments add up to exactly 34,77 zł. With nothing left to pay, the term and the
    // account drop out of the text together with the amount due.
    f->OdswiezWplaty();
    EXPECT_EQ(f->TrescSMSWystawienia(), QStringLiteral("Wystawiono fakturę FV/7/2026 brutto 34,77 zł"));
    TWoxStrings z;
    f->FillPlaceholders(z);
    EXPECT_EQ(z.Value(QStringLiteral("ZAPŁACONO")), QStringLiteral("TAK"));
    EXPECT_EQ(f->GetQRcode(), QString()) << "nothing due: no payment code";

    auto pusty = nowy();
    // The document gets a number, so the reminder is refused because nothing is due and not
    // because the number is missing.
    pusty->SetNumer(QStringLiteral("FV/8/2026"));
    EXPECT_THROW(pusty->TrescSMSZaleglosci(), EAbort) << "nothing due: no reminder";
    // The message box script is one shared instance, so anything this test left in it is emptied
    // at the end.
    ScriptedMessages::instance().clear();
}

TEST_F(TekstyWydrukuTest, SMSIdzieNaKomorkeNabywcy)
{
    auto f = faktura();
    QString numer, tekst;
    // The prompt is answered as confirmed with its texts untouched, so the gateway should receive
    // exactly the text that the document proposed.
    MegaInputBoxHook = [](const QString&, const QString&, QString&, const QString&, QString&) { return true; };
    // The hook keeps references to the two local texts above, so it must not stay installed after
    // this test ends.
    SmsGatewayHook = [&](const QString& n, const QString& t) {
        numer = n;
        tekst = t;
        TSmsWynik w;
        w.Ok = true;
        return w;
    };
    EXPECT_TRUE(f->TekstSMSWystawienia());
    EXPECT_EQ(numer, QStringLiteral("600100200"));
    EXPECT_EQ(tekst, f->TrescSMSWystawienia());
    // The same prompt now reports a cancel, and the command must return false.
    MegaInputBoxHook = [](const QString&, const QString&, QString&, const QString&, QString&) { return false; };
    EXPECT_FALSE(f->TekstSMSZaleglosci()) << "a cancelled prompt sends nothing";
    // Both hooks are global, and the gateway one would point at locals that no longer exist, so
    // they are removed before the test returns.
    MegaInputBoxHook = nullptr;
    SmsGatewayHook = nullptr;
    ScriptedMessages::instance().clear();
}

TEST_F(TekstyWydrukuTest, MailDoKlienta)
{
    auto f = faktura();
    auto& box = ScriptedMessages::instance();
    const QString temat = QStringLiteral("Faktura FV/7/2026"), tresc = QStringLiteral("W załączeniu faktura.");

    // The third argument decides whether the user is involved. For the same bad address the result
    // is false both times, but a message appears only when it is true.
    f->Nabywca()->Setemail(QStringLiteral("to nie adres"));
    EXPECT_FALSE(f->WyslijMailemDoKlienta(temat, tresc, false, QString()));
    EXPECT_TRUE(box.shown.isEmpty()) << "without asking an invalid address is refused silently";
    EXPECT_FALSE(f->WyslijMailemDoKlienta(temat, tresc, true, QString()));
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_TRUE(box.shown[0].text.contains(QStringLiteral("Nie podano prawidłowego adresu e-mail")));

    // The earlier message is cleared, so the count of one below refers to the question alone.
    box.clear();
    f->Nabywca()->Setemail(QStringLiteral("biuro@kowalski.pl"));
    // The answer is queued before the call, since the question is asked inside it. Refusing makes
    // the command return false, and the question must name both the address and the subject.
    box.answer({false});
    EXPECT_FALSE(f->WyslijMailemDoKlienta(temat, tresc, true, QString()));
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_TRUE(box.shown[0].text.startsWith(QStringLiteral("Czy wysłać mail do klienta?")));
    EXPECT_TRUE(box.shown[0].text.contains(QStringLiteral("biuro@kowalski.pl")));
    EXPECT_TRUE(box.shown[0].text.contains(temat));

    // No mail account: the mail unit says so and the command ends silently.
    box.clear();
    // The address is valid here and no question is asked, so the call gets as far as the mail
    // account. It then ends with EAbort, not with false as in the refusals above.
    EXPECT_THROW(f->WyslijMailemDoKlienta(temat, tresc, false, QString()), EAbort);
    box.clear();
}

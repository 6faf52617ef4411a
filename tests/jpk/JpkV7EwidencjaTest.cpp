// The records part of a JPK_V7 file: which entries and rows go to which side, the K_ fields of
// every booking kind, the control sums, the KSeF part of version 3 and the cleaning of texts.
#include "JpkFixture.h"

#include "core/woxDane.h"
#include "registers/woxUzytkownik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Turns booked entries and register rows into JPK_V7 files and reads the XML back row by row.
// SetUp keeps the company in uzytkownik, so a test can change its data before generating. Most
// checks go through plik, which makes a records-only draft, and then through polaWiersza and
// kwoty, which reduce one row to name=value pairs. Tests that need a path, a fiscal file or the
// messages shown call generuj directly, and queue the user's answers with odpowiedzi beforehand.
// The totals and the count of replaced characters are read from the TEksport_JPK result.
class JpkEwidencja : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        uzytkownik = firma();
    }

    // The silent draft of the month (records only): its text, or the stop's message.
    QString plik(TMiesiacVAT* m, TWersjaJPK_V7 wersja = jpkv7_v3, QString* blad = nullptr)
    {
        // The path stays empty, so the draft is only kept as text in the result.
        QString p;
        wynik = TEksport_JPK();
        if (!generuj(m, wersja, false, rpv7TylkoEwidencja, p, true, wynik, blad))
            return {};
        return wynik.TrescXML;
    }
    // The elements of the n-th row of the side ("SprzedazWiersz" or "ZakupWiersz"), name=value.
    static QStringList polaWiersza(const QString& xml, const QString& strona, int n)
    {
        // The lazy group ends at the first closing tag; a greedy one would swallow all rows of the
        // side as a single match. The dot must also match line breaks, because a row spans several
        // lines.
        const QRegularExpression re(QStringLiteral("<%1>(.*?)</%1>").arg(strona), QRegularExpression::DotMatchesEverythingOption);
        auto it = re.globalMatch(xml);
        // Rows are counted from 0 in document order. When there is no n-th row the loop runs out
        // and the list is empty, so a check for a field in it fails instead of reading past the
        // end.
        for (int i = 0; it.hasNext(); ++i) {
            const QString tresc = it.next().captured(1);
            if (i != n)
                continue;
            QStringList pola;
            // Matches only elements that hold plain text and no attributes: the value may not
            // contain another tag, and the closing name must repeat the opening one.
            static const QRegularExpression el(QStringLiteral("<([A-Za-z0-9_]+)>([^<]*)</\\1>"));
            for (auto e = el.globalMatch(tresc); e.hasNext();) {
                const auto m = e.next();
                pola << m.captured(1) + QLatin1Char('=') + m.captured(2);
            }
            return pola;
        }
        return {};
    }
    static QStringList kwoty(const QStringList& pola)
    {
        // The order of the document is kept, so comparing the joined list also checks the order of
        // the K_ fields.
        QStringList k;
        for (const QString& p : pola)
            if (p.startsWith(QStringLiteral("K_")))
                k << p;
        return k;
    }
    static int ile(const QString& xml, const QString& strona) { return int(xml.count(QStringLiteral("<%1>").arg(strona))); }

    TUzytkownik* uzytkownik = nullptr;
    TEksport_JPK wynik;
};

TEST_F(JpkEwidencja, EachBookingKindWritesItsFieldsOnItsSidesAndMovesTheTotals)
{
    struct Przypadek {
        int rodzaj;
        const char* sprzedaz;  // K_ fields of the sales row, "" for none
        const char* zakup;     // K_ fields of the purchase row, "" for none
        const char* nalezny;   // the output tax the entry adds
        const char* naliczony;
    };
    // Every case books 1000 net and 50 tax. Kind 11, for example, writes a sales row and a
    // purchase row and adds 50 to both totals. Kinds 23 and 24 write a positive 50 in K_35 or
    // K_36, yet lower the output tax by it, hence -50. Kinds 21 and 23 to 26 write the tax alone
    // and leave the 1000 out, and kind 16 writes no row at all.
    const Przypadek tabela[] = {
        {1, "K_10=1000", "", "0", "0"},
        {3, "K_11=1000 K_12=1000", "", "0", "0"},
        {5, "K_13=1000 K_14=1000", "", "0", "0"},
        {6, "K_15=1000 K_16=50", "", "50", "0"},
        {8, "K_19=1000 K_20=50", "", "50", "0"},
        {11, "K_23=1000 K_24=50", "K_42=1000 K_43=50", "50", "50"},
        // an import of goods under art. 33a is deducted with it, marked IMP on the purchase side
        {12, "K_25=1000 K_26=50", "K_42=1000 K_43=50", "50", "50"},
        // services imported from outside the EU (K_27/K_28), from EU taxpayers under art. 28b
        // (K_29/K_30): both deducted as other purchases
        {13, "K_27=1000 K_28=50", "K_42=1000 K_43=50", "50", "50"},
        {14, "K_29=1000 K_30=50", "K_42=1000 K_43=50", "50", "50"},
        {15, "K_27=1000 K_28=50", "K_42=1000 K_43=50", "50", "50"},
        {18, "", "K_40=1000 K_41=50", "0", "50"},
        {19, "", "K_42=1000 K_43=50", "0", "50"},
        // the buyer's reverse charge, deducted with it
        {20, "K_31=1000 K_32=50", "K_42=1000 K_43=50", "50", "50"},
        {21, "K_33=50", "", "50", "0"},
        {23, "K_35=50", "", "-50", "0"},
        {24, "K_36=50", "", "-50", "0"},
        {25, "", "K_44=50", "0", "50"},
        {26, "", "K_45=50", "0", "50"},
        // the fixed-asset forms: the sales fields of 13, 14 and 11, and K_40/K_41 on the purchase side
        {29, "K_27=1000 K_28=50", "K_40=1000 K_41=50", "50", "50"},
        {30, "K_29=1000 K_30=50", "K_40=1000 K_41=50", "50", "50"},
        {31, "K_23=1000 K_24=50", "K_40=1000 K_41=50", "50", "50"},
        {16, "", "", "0", "0"},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.rodzaj);
        TMiesiacVAT* m = miesiac(2026, 3);
        // All cases share March 2026, and the counts below allow one row per side at most, so
        // entries of the preceding case must go first.
        m->Wpisy()->FreeAll();
        wpis(m, p.rodzaj, "1000", "50");
        const QString xml = plik(m);
        ASSERT_FALSE(xml.isEmpty());
        const QString s = QString::fromLatin1(p.sprzedaz), z = QString::fromLatin1(p.zakup);
        // An empty expectation means that the side must have no row, not a row without amounts.
        EXPECT_EQ(ile(xml, QStringLiteral("SprzedazWiersz")), s.isEmpty() ? 0 : 1);
        EXPECT_EQ(ile(xml, QStringLiteral("ZakupWiersz")), z.isEmpty() ? 0 : 1);
        if (!s.isEmpty())
            EXPECT_EQ(kwoty(polaWiersza(xml, QStringLiteral("SprzedazWiersz"), 0)).join(QLatin1Char(' ')), s);
        if (!z.isEmpty())
            EXPECT_EQ(kwoty(polaWiersza(xml, QStringLiteral("ZakupWiersz"), 0)).join(QLatin1Char(' ')), z);
        // The IMP marker belongs to kind 12 alone; the other kinds with a purchase row must not
        // carry it.
        if (!z.isEmpty())
            EXPECT_EQ(polaWiersza(xml, QStringLiteral("ZakupWiersz"), 0).contains(QStringLiteral("IMP=1")), p.rodzaj == 12);
        EXPECT_EQ(wynik.PodatekNalezny, JpkZl(p.nalezny));
        EXPECT_EQ(wynik.PodatekNaliczony, JpkZl(p.naliczony));
        // The control sum in the file has to agree with the result object, and it uses the short
        // form: 50, not 50.00.
        EXPECT_TRUE(xml.contains(QStringLiteral("<PodatekNalezny>%1</PodatekNalezny>").arg(QString::fromLatin1(p.nalezny))));
    }
}

TEST_F(JpkEwidencja, RowsGoToTheirSidesBothFlagsCountTwiceAndSkippedRowsNowhere)
{
    TMiesiacVAT* m = miesiac(2026, 3);
    wiersz(m, {{kv19, "100"}, {kv20, "23"}}, true, false);
    wiersz(m, {{kv42, "200"}, {kv43, "46"}}, false, true);
    wiersz(m, {{kv31, "300"}, {kv32, "69"}, {kv42, "300"}, {kv43, "69"}}, true, true);
    // A row with neither flag set is treated like one with both: its 92 enters the output and the
    // input tax, and it is written on both sides.
    wiersz(m, {{kv19, "400"}, {kv20, "92"}, {kv42, "400"}, {kv43, "92"}}, false, false);
    // Were this row and the cancelled one below counted, the output tax would be 184 + 9 + 8 = 201
    // and the sales side would have six rows.
    TWierszVAT* pominiety = wiersz(m, {{kv19, "9"}, {kv20, "9"}}, true, true);
    pominiety->SetPominPrzyJPK(true);
    TWierszVAT* anulowany = wiersz(m, {{kv19, "8"}, {kv20, "8"}}, true, true);
    anulowany->SetAnulowany(true);
    TWpisVAT* fp = wpis(m, 8, "1000", "230", QStringLiteral("FP"));
    (void)fp;
    const QString xml = plik(m);
    ASSERT_FALSE(xml.isEmpty());
    // Four sales rows: 100, 300 and 400 from the register rows, then the FP entry. The purchase
    // side gets 200, 300 and 400.
    EXPECT_EQ(ile(xml, QStringLiteral("SprzedazWiersz")), 4);
    EXPECT_EQ(ile(xml, QStringLiteral("ZakupWiersz")), 3);
    EXPECT_EQ(wynik.PodatekNalezny, JpkZl("184")) << "23 + 69 + 92; the FP entry is written but not counted";
    EXPECT_EQ(wynik.PodatekNaliczony, JpkZl("207")) << "46 + 69 + 92";
    // Index 3 is the fourth sales row: the entry comes after the three register rows.
    EXPECT_TRUE(polaWiersza(xml, QStringLiteral("SprzedazWiersz"), 3).contains(QStringLiteral("TypDokumentu=FP")));
    EXPECT_TRUE(polaWiersza(xml, QStringLiteral("SprzedazWiersz"), 3).contains(QStringLiteral("K_20=230")));
    // The declared row count includes the FP row, although its 230 is left out of the tax sum.
    EXPECT_TRUE(xml.contains(QStringLiteral("<LiczbaWierszySprzedazy>4</LiczbaWierszySprzedazy>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<LiczbaWierszyZakupow>3</LiczbaWierszyZakupow>")));
}

TEST_F(JpkEwidencja, VersionThreeNeedsAValidKsefNumberOrExactlyOneMarker)
{
    struct Przypadek {
        const char* numer;
        bool off, bfk, di;
        const char* wynik;  // the element written, or the beginning of the stop
    };
    // A valid number wins over the markers: the first case has OFF and BFK set and still writes
    // NrKSeF alone. A number that fails the check stops the file even with one proper marker set;
    // the last case differs from the first number only in its final two characters, 00 for AF.
    const Przypadek tabela[] = {
        {"5265877635-20250826-0100001AF629-AF", true, true, false, "NrKSeF=5265877635-20250826-0100001AF629-AF"},
        {"", false, false, true, "DI=1"},
        {"", false, true, false, "BFK=1"},
        {"", true, false, false, "OFF=1"},
        {"", false, false, false, "Nieprawidłowa kombinacja oznaczeń w ewidencji!"},
        {"", true, true, false, "Nieprawidłowa kombinacja oznaczeń w ewidencji!"},
        {"5265877635-20250826-0100001AF629-00", false, true, false, "Nieprawidłowy numer faktury KSEF w ewidencji!"},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.wynik);
        TMiesiacVAT* m = miesiac(2026, 3);
        m->Wpisy()->FreeAll();
        TWierszVAT* w = wiersz(m, {{kv42, "10"}, {kv43, "2.30"}}, false, true);
        w->SetNumerFakturyKSEF(QString::fromLatin1(p.numer));
        w->SetOFF(p.off);
        w->SetBFK(p.bfk);
        w->SetDI(p.di);
        QString blad;
        const QString xml = plik(m, jpkv7_v3, &blad);
        const QString oczekiwany = QString::fromUtf8(p.wynik);
        // Both stop messages begin with this stem, "Nieprawidłowa" and "Nieprawidłowy", while the
        // element names do not, so it tells the refused cases from the written ones.
        if (oczekiwany.startsWith(QStringLiteral("Nieprawidłow"))) {
            EXPECT_TRUE(xml.isEmpty());
            EXPECT_TRUE(blad.startsWith(oczekiwany)) << blad.toStdString();
            // The message points to the row by side and position, and positions count from 1.
            EXPECT_TRUE(blad.endsWith(QStringLiteral("Ewidencja zakupów poz. 1"))) << blad.toStdString();
            EXPECT_FALSE(wynik.Wygenerowany);
        } else {
            const QStringList pola = polaWiersza(xml, QStringLiteral("ZakupWiersz"), 0);
            EXPECT_TRUE(pola.contains(oczekiwany)) << pola.join(QLatin1Char(' ')).toStdString();
            // Finding the expected element is not enough, since a second marker beside it would
            // break the rule; the four are counted together and must give one.
            int znacznikow = 0;
            for (const QString& pole : pola)
                znacznikow += pole.startsWith(QStringLiteral("NrKSeF=")) || pole == QStringLiteral("OFF=1") ||
                              pole == QStringLiteral("BFK=1") || pole == QStringLiteral("DI=1");
            EXPECT_EQ(znacznikow, 1);
        }
        // Version 2 knows none of it: the same row is written without any of the four.
        TMiesiacVAT* s = miesiac(2026, 1);
        s->Wpisy()->FreeAll();
        TWierszVAT* k = wiersz(s, {{kv42, "10"}, {kv43, "2.30"}}, false, true);
        k->SetNumerFakturyKSEF(QString::fromLatin1(p.numer));
        k->SetOFF(p.off);
        k->SetBFK(p.bfk);
        k->SetDI(p.di);
        const QString v2 = plik(s, jpkv7_v2);
        // Version 2 has to succeed even for the combinations that stop version 3, such as a wrong
        // number or no marker.
        ASSERT_FALSE(v2.isEmpty());
        for (const char* el : {"<NrKSeF>", "<OFF>", "<BFK>", "<DI>"})
            EXPECT_FALSE(v2.contains(QString::fromLatin1(el)));
    }
}

TEST_F(JpkEwidencja, TextsAreCleanedCutAndCountedAndTheFileStaysValid)
{
    struct Przypadek {
        QString wejscie;
        QString wynik;
        int zamienionych;
    };
    const QString dlugi = QString(300, QLatin1Char('x'));
    // Replaced characters become spaces, then runs of spaces shrink to one and the ends are
    // trimmed, while the count keeps the replacements: "A\t|B" gives "A B" with 2. A CR LF pair
    // counts once, so "A\r\nB\nC" also gives 2. Characters escaped for XML and the tulip outside
    // the basic plane count as 0. The cut adds what it removes: 300 - 255 = 45.
    const Przypadek tabela[] = {
        {QStringLiteral("Firma \"Żak\""), QStringLiteral("Firma Żak"), 2},
        {QStringLiteral("A\r\nB\nC"), QStringLiteral("A B C"), 2},
        {QStringLiteral("A\t|B"), QStringLiteral("A B"), 2},
        {QStringLiteral("O'Brien `x`"), QStringLiteral("O Brien x"), 3},
        {QStringLiteral("Tom & Jerry <sp>"), QStringLiteral("Tom &amp; Jerry &lt;sp&gt;"), 0},
        {QStringLiteral("zły\x01znak"), QStringLiteral("zły znak"), 1},
        {QStringLiteral("Kwiaciarnia \U0001F337 Róża"), QStringLiteral("Kwiaciarnia \U0001F337 Róża"), 0},
        {dlugi, QString(255, QLatin1Char('x')), 45},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.wejscie.left(20).toStdString());
        TMiesiacVAT* m = miesiac(2026, 3);
        m->Wpisy()->FreeAll();
        TWpisVAT* w = wpis(m, 19, "10", "2.30");
        w->SetNazwaKontrahenta(p.wejscie);
        // The schema check reads a file, so this draft goes to disk as well as into the text.
        QString plikNaDysku = folder + QStringLiteral("tekst.xml");
        wynik = TEksport_JPK();
        ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7TylkoEwidencja, plikNaDysku, true, wynik));
        EXPECT_TRUE(wynik.TrescXML.contains(QStringLiteral("<NazwaDostawcy>") + p.wynik + QStringLiteral("</NazwaDostawcy>")));
        EXPECT_EQ(wynik.ZamienioneZnaki, p.zamienionych);
        EXPECT_TRUE(zgodnyZeSchematem(plikNaDysku));
    }
}

TEST_F(JpkEwidencja, ACompanyNameOf300CharactersIsCutTo255With45ReplacedCharactersReported)
{
    uzytkownik->SetJPK_NazwaPelna(QString(300, QChar(u'Ż')));
    TMiesiacVAT* m = miesiac(2026, 3);
    wpis(m, 8, "100", "23");
    // The full kind includes the declaration, so the stored fields are brought up to date before
    // generating.
    m->AktualizujPolaJPK();
    QString p = folder + QStringLiteral("nazwa.xml");
    TEksport_JPK e;
    // This run is not silent, because the message about the replaced characters is what the checks
    // below read.
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, p, false, e));
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<PelnaNazwa>") + QString(255, QChar(u'Ż')) + QStringLiteral("</PelnaNazwa>")));
    EXPECT_EQ(e.ZamienioneZnaki, 45);
    ASSERT_FALSE(teksty().isEmpty());
    EXPECT_TRUE(teksty()[0].startsWith(QStringLiteral("Zamieniłem 45 znaków na bezpieczną spację. \r\n"))) << teksty()[0].toStdString();
    EXPECT_TRUE(teksty()[0].endsWith(QStringLiteral("na przykład Firma USŁUGOWA Jan Kowalski.")));
}

TEST_F(JpkEwidencja, ANaturalPersonDraftAndItsFiscalStops)
{
    uzytkownik->SetJPK_OsobaNiefizyczna(false);
    uzytkownik->Dane()->SetImie(QStringLiteral("Łucja"));
    uzytkownik->Dane()->SetNazwisko(QStringLiteral("Żmuda"));
    TMiesiacVAT* m = miesiac(2026, 3);
    wpis(m, 8, "100", "23");
    zamknij(m);
    QString p;
    TEksport_JPK e;
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, p, true, e));
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<etd:ImiePierwsze>Łucja</etd:ImiePierwsze>")));
    // The date 1899-12-30 is day zero of the date type and stands for a birth date never entered.
    // The draft writes it as it is; the fiscal run below stops on it.
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<etd:DataUrodzenia>1899-12-30</etd:DataUrodzenia>")));

    QString blad;
    // The assignment empties p and passes it on in one step, so a path left by an earlier run is
    // not used again.
    EXPECT_FALSE(generuj(m, jpkv7_v3, true, rpv7Pelny, p = QString(), false, e, &blad));
    EXPECT_EQ(blad, QStringLiteral("Nie jest możliwe wygenerowanie fiskalnego pliku JPK_V7! \r\nNie podałeś daty urodzenia w "
                                   "danych do JPK. Zrób to w nowym oknie JPK VAT."));
    uzytkownik->Dane()->SetDataUrodzenia(EncodeDateTime(1980, 5, 17));
    // An address without the @ sign gets the same stop as an absent one. The birth date is now
    // given, so the checks go on to the e-mail.
    uzytkownik->Dane()->SetEmailDlaUrzedu(QStringLiteral("bez-malpy"));
    EXPECT_FALSE(generuj(m, jpkv7_v3, true, rpv7Pelny, p = QString(), false, e, &blad));
    EXPECT_TRUE(blad.endsWith(QStringLiteral("Nie podałeś adresu e-mail dla urzędu. Zrób to w nowym oknie JPK VAT.")));
    EXPECT_FALSE(QFileInfo::exists(m->PlikFiskalny()));

    uzytkownik->Dane()->SetEmailDlaUrzedu(QStringLiteral("lucja@zmuda.pl"));
    // The queued answer is "no" to the question about the notice, which is asked only once the
    // birth date and the e-mail have passed.
    odpowiedzi({false});
    EXPECT_FALSE(generuj(m, jpkv7_v3, true, rpv7Pelny, p = QString(), false, e, &blad));
    EXPECT_EQ(blad, QStringLiteral("Nie jest możliwe wygenerowanie JPK_V7 z deklaracją bez akceptacji pouczenia."));
    EXPECT_FALSE(QFileInfo::exists(m->PlikFiskalny()));
    // Hidden files are listed too, as a temporary file could otherwise escape the check by its
    // name.
    EXPECT_TRUE(QDir(m->FolderJPK()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no temporary file is left";

    odpowiedzi({true});
    ASSERT_TRUE(generuj(m, jpkv7_v3, true, rpv7Pelny, p = QString(), false, e, &blad)) << blad.toStdString();
    // After a fiscal run p holds the path of the written file, which the schema check opens.
    EXPECT_TRUE(zgodnyZeSchematem(p));
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<etd:DataUrodzenia>1980-05-17</etd:DataUrodzenia>")));
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<Pouczenia>1</Pouczenia>")));

    // A silent fiscal file asks the notice question all the same, and writes it on "TAK!".
    ASSERT_TRUE(QFile::remove(m->PlikFiskalny()));
    // Messages from the earlier runs are dropped, so the count of one below covers this run alone.
    JpkKomunikaty::instance().shown.clear();
    odpowiedzi({true});
    TEksport_JPK cicho;
    ASSERT_TRUE(generuj(m, jpkv7_v3, true, rpv7Pelny, p = QString(), true, cicho, &blad)) << blad.toStdString();
    EXPECT_TRUE(cicho.Wygenerowany) << cicho.TrescBledu.toStdString();
    EXPECT_TRUE(cicho.TrescXML.contains(QStringLiteral("<Pouczenia>1</Pouczenia>")));
    ASSERT_EQ(teksty().size(), 1);
    EXPECT_TRUE(teksty()[0].startsWith(QStringLiteral("Czy zrozumiałeś pouczenie?"))) << teksty()[0].toStdString();
}

} // namespace

TEST_F(JpkEwidencja, ACompanyFilesFromItsCompanyDataAndIsAskedForItsOffice)
{
    // Nothing ticked for the JPK: the legal form in the name says "osoba niefizyczna" and the
    // name is the full name. The company's own e-mail does not stand in for the office's.
    uzytkownik->SetJPK_OsobaNiefizyczna(false);
    uzytkownik->SetJPK_NazwaPelna(QString());
    uzytkownik->Dane()->SetFirma(QStringLiteral("Żuraw i Wspólnicy sp. z o.o."));
    uzytkownik->Dane()->SetEmailDlaUrzedu(QString());
    uzytkownik->Dane()->Setemail(QStringLiteral("biuro@zuraw.pl"));
    TMiesiacVAT* m = miesiac(2026, 3);
    wpis(m, 8, "100", "23");
    zamknij(m);
    QString p;
    TEksport_JPK e;
    QString bladEmail;
    EXPECT_FALSE(generuj(m, jpkv7_v3, true, rpv7Pelny, p, false, e, &bladEmail));
    EXPECT_TRUE(bladEmail.endsWith(QStringLiteral("Nie podałeś adresu e-mail dla urzędu. Zrób to w nowym oknie JPK VAT.")))
        << bladEmail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m->PlikFiskalny()));
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, p = QString(), true, e));
    // An empty element may be written in either form, and both mean the same in XML.
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<Email></Email>")) || e.TrescXML.contains(QStringLiteral("<Email/>")))
        << "a draft carries the empty office address";

    uzytkownik->Dane()->SetEmailDlaUrzedu(QStringLiteral("us@zuraw.pl"));
    // The notice must be accepted here too, as the file is fiscal and carries the declaration.
    odpowiedzi({true});
    ASSERT_TRUE(generuj(m, jpkv7_v3, true, rpv7Pelny, p = QString(), false, e));
    EXPECT_TRUE(zgodnyZeSchematem(p));
    for (const char* czesc : {"<OsobaNiefizyczna>", "<PelnaNazwa>Żuraw i Wspólnicy sp. z o.o.</PelnaNazwa>",
                              "<Email>us@zuraw.pl</Email>"})
        EXPECT_TRUE(e.TrescXML.contains(QString::fromUtf8(czesc))) << czesc;

    // Without the office the file is not written and the user is told where to pick it.
    uzytkownik->Dane()->SetKodUrzedu_VAT(QString());
    TEksport_JPK cicho;
    // A silent run returns true even though nothing was generated: the failure shows only in
    // Wygenerowany and TrescBledu. The same stop in a run with messages returns false and fills
    // blad, as checked below.
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, p = QString(), true, cicho));
    EXPECT_FALSE(cicho.Wygenerowany);
    EXPECT_TRUE(cicho.TrescBledu.startsWith(QStringLiteral("Nie wybrano urzędu skarbowego dla VAT"))) << cicho.TrescBledu.toStdString();
    QString blad;
    odpowiedzi({false});   // "Czy otworzyć teraz dane firmy?"
    EXPECT_FALSE(generuj(m, jpkv7_v3, false, rpv7Pelny, p = QString(), false, e, &blad));
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie jest możliwe wygenerowanie pliku JPK_V7!"))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("„Urząd skarbowy dla VAT”"))) << blad.toStdString();
}

// A register far longer than the slices the text goes to the file in: the file holds the kept
// text whole, the file written without keeping the text is the same, and letters outside
// Latin-1 (Polish ones, and pairs of surrogates) come through every slice unbroken.
TEST_F(JpkEwidencja, ALongRegisterIsWrittenWholeWithAndWithoutTheKeptText)
{
    TMiesiacVAT* m = miesiac(2026, 3);
    m->Wpisy()->FreeAll();
    constexpr int wpisow = 1500;
    const QString dlugo = QString(150, QChar(u'ł'));
    // Lock is held while the 1500 entries are added and has to be released by Unlock before the
    // month is exported.
    m->Lock();
    // The i % 7 extra letters vary the row length from 0 to 6, so that slice borders fall at
    // different places in the text, also within letters of several bytes and surrogate pairs.
    for (int i = 0; i < wpisow; ++i)
        wpis(m, 19, "10", "2.30")->SetNazwaKontrahenta(QStringLiteral("Żółć %1 ").arg(i) + dlugo + QString(i % 7, QChar(u'ę')) +
                                                      QStringLiteral("\U0001F600"));
    m->Unlock();
    // The two files are generated one after the other and may differ in their creation time, so
    // that element is cut out before comparing.
    const auto bezDaty = [](QString xml) {
        static const QRegularExpression data(QStringLiteral("<DataWytworzeniaJPK>[^<]*</DataWytworzeniaJPK>"));
        return xml.remove(data);
    };
    // A file that cannot be opened reads as empty text, which then fails the comparison.
    const auto czytaj = [](const QString& sciezka) {
        QFile f(sciezka);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    QString zTekstem = folder + QStringLiteral("z_tekstem.xml");
    TEksport_JPK e;
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7TylkoEwidencja, zTekstem, true, e));
    ASSERT_TRUE(e.Wygenerowany);
    ASSERT_GT(e.TrescXML.size(), 600000) << "the text spans several slices";
    // The bytes are decoded before comparing: a letter split wrongly between slices would come
    // back as a replacement character and differ from the kept text.
    EXPECT_EQ(czytaj(zTekstem), e.TrescXML);
    EXPECT_TRUE(e.TrescXML.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    EXPECT_EQ(ile(e.TrescXML, QStringLiteral("ZakupWiersz")), wpisow);
    EXPECT_EQ(e.TrescXML.count(QStringLiteral("\U0001F600</NazwaDostawcy>")), wpisow);
    // The last entry is number 1499, and 1499 % 7 is 1, hence a single "ę" before the emoji.
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<NazwaDostawcy>Żółć 1499 ") + dlugo +
                                    QStringLiteral("ę\U0001F600</NazwaDostawcy>")));
    EXPECT_TRUE(zgodnyZeSchematem(zTekstem));

    QString bezTekstu = folder + QStringLiteral("bez_tekstu.xml");
    TEksport_JPK b;
    // The switch is read from the result object passed in, so it has to be set before generuj is
    // called.
    b.BezTresciXML = true;
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7TylkoEwidencja, bezTekstu, true, b));
    ASSERT_TRUE(b.Wygenerowany);
    EXPECT_TRUE(b.TrescXML.isEmpty());
    EXPECT_EQ(bezDaty(czytaj(bezTekstu)), bezDaty(e.TrescXML));
    // The totals must come out the same whether or not the text is kept.
    EXPECT_EQ(b.PodatekNaliczony, e.PodatekNaliczony);
}

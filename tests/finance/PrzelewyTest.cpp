// Transfers: the Elixir-O and Videotel lines as the bank reads them (Windows-1250, CR LF), the
// quick tax payments with a fixed clock, the split-payment rules and copies of transfers.
#include "FinanseFixture.h"
#include "ScriptedMessages.h"
#include "WartosciOpublikowane.h"

#include "core/woxDane.h"
#include "core/woxStrings.h"
#include "finance/woxPrzelewy.h"
#include "platform/CodePages.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

// Most tests start from one ready transfer built by the fixture, change a single thing in it and
// compare the text made for the bank. Elixir-O lines come from ElixirORekord through linia and are
// split back into fields by polaElixir, so a wrong field is reported by its position. The tax
// payment tests fix the clock first, because periods and due dates are counted from today. The
// remaining tests cover the split-payment checks, copying, the stream and the properties published
// by name.
const QString kontoNadawcyPrz = QStringLiteral("48 1090 1014 0000 0001 2345 6789");
// The sender's number is written with blanks and this one without, while both leave in the line as
// bare digits. Digits 3 to 10 are the bank's sort code, which the line repeats in fields of its
// own: 10901014 for the sender and 11402004 here.
const QString kontoOdbiorcyPrz = QStringLiteral("57114020040000300201234567");

class PrzelewyTest : public FinanseTest {
protected:
    void SetUp() override
    {
        FinanseTest::SetUp();
        ZarejestrujPrzelewy();
    }
    void TearDown() override
    {
        // The store created for the transfers is removed before the base fixture takes down what
        // it was built on.
        delete BazaX1WgNumeru(BazaPrzelewowNumer);
        FinanseTest::TearDown();
    }
    // Builds the usual transfer: the sender is a company with no personal name, the recipient a
    // person with no company. That way both forms of the name field appear in one line. The tests
    // change the parties afterwards through Nadawca() and Odbiorca().
    std::unique_ptr<TPrzelew> przelew(const char* kwota, TDateTime data, const QString& tytul)
    {
        auto p = std::make_unique<TPrzelew>();
        TDane n;
        n.SetFirma(QStringLiteral("Firma Łódź sp. z o.o."));
        n.SetAdres(QStringLiteral("ul. Długa 5"));
        n.SetKod(QStringLiteral("90-001"));
        n.SetMiasto(QStringLiteral("Łódź"));
        n.SetKonto(kontoNadawcyPrz);
        p->SetNadawca(&n);
        TDane o;
        o.SetImie(QStringLiteral("Jan"));
        o.SetNazwisko(QStringLiteral("Kowalski"));
        o.SetAdres(QStringLiteral("Polna 1"));
        o.SetKod(QStringLiteral("00-950"));
        o.SetMiasto(QStringLiteral("Warszawa"));
        o.SetKonto(kontoOdbiorcyPrz);
        p->SetOdbiorca(&o);
        p->SetKwota(Kw(kwota));
        p->SetData(data);
        p->SetTytulem(tytul);
        return p;
    }
    // Takes the line straight from the record's fields, without a file, so it carries no CR LF;
    // DopiszElixirO adds that when it writes.
    static QString linia(TPrzelew& p)
    {
        return ElixirORekord(p.Nadawca(), p.Odbiorca(), p.Tytulem(), p.Data(), p.Kwota(), p.Split(), p.VAT(), p.NIP(), p.Faktura());
    }
};

// Fields of an Elixir-O line: commas outside quotes separate them.
QStringList polaElixir(const QString& l)
{
    QStringList pola;
    QString biezace;
    bool cudzyslow = false;
    for (QChar c : l) {
        // A quote switches the state and is still added to the field, so the expected texts in the
        // tables include their quotes.
        if (c == QLatin1Char('"'))
            cudzyslow = !cudzyslow;
        // A comma inside quotes falls to the other branch and stays in the text: 1,"a,b" gives two
        // fields, 1 and "a,b".
        if (c == QLatin1Char(',') && !cudzyslow) {
            pola << biezace;
            biezace.clear();
        } else {
            biezace += c;
        }
    }
    // The last field has no comma after it, so it is added here; an empty line therefore gives one
    // empty field.
    pola << biezace;
    return pola;
}

TEST_F(PrzelewyTest, PlainTransferLineIsByteExactInWindows1250WithCrLf)
{
    auto p = przelew("1234.56", EncodeDateTime(2026, 3, 5), QStringLiteral("Zapłata za fakturę FV 1/2026"));
    // plain letters in every text, every blank written as "_"
    const QString oczekiwana = QStringLiteral(
        "110,20260305,123456,10901014,0,\"48109010140000000123456789\",\"57114020040000300201234567\","
        "\"Firma_Lodz_sp._z_o.o.||ul._Dluga_5|90-001_Lodz\",\"Jan_Kowalski||Polna_1|00-950_Warszawa\",0,11402004,"
        "\"Zaplata_za_fakture_FV_1/2026|||\",\"\",\"\",\"51\"");
    // The amount goes out in grosze without a separator, 1234.56 as 123456. The empty part between
    // two bars keeps its place, so the address is third whether or not the name needs a second
    // slice.
    EXPECT_EQ(linia(*p), oczekiwana);
    // The process number in the name keeps test runs going on at the same time out of each other's
    // file.
    const QString plik = QDir::temp().filePath(QStringLiteral("przelewy_test_%1.xir").arg(QCoreApplication::applicationPid()));
    // Lines are appended, so a file left by an earlier run would add to the bytes compared below.
    QFile::remove(plik);
    p->DopiszElixirO(plik);
    p->DopiszElixirO(plik);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bajty = f.readAll();
    f.close();
    QFile::remove(plik);
    // The expected line holds plain ASCII only, so its Latin-1 bytes are the same as those of
    // Windows-1250.
    const QByteArray jedna = oczekiwana.toLatin1() + "\r\n";
    EXPECT_EQ(bajty, jedna + jedna) << "appended, each line ended by CR LF";
}

// A transfer with Polish names and a title longer than a line, field by field: names and titles
// are cut into fixed slices of 35 characters joined by "|", in plain letters, blanks as "_"; the
// recipient is first name (10) and surname (24), then the company, address and town.
TEST_F(PrzelewyTest, ElixirTransferWithPolishNamesFollowsTheFormatFieldByField)
{
    auto p = przelew("1495.80", EncodeDateTime(2026, 12, 17),
                     QStringLiteral("Zapłata za fakturę VAT nr FV/2026/12/000123 z dnia 10-12-2026 oraz korektę KOR/2026/12/000004"));
    // The parties are changed in place through the transfer's own objects, so the account numbers
    // set by the helper stay as they were.
    TDane* n = p->Nadawca();
    n->SetFirma(QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe Żuraw Sp. z o.o."));
    n->SetAdres(QStringLiteral("ul. Świętokrzyska 12/34"));
    n->SetKod(QStringLiteral("00-916"));
    n->SetMiasto(QStringLiteral("Warszawa"));
    TDane* o = p->Odbiorca();
    // Thirteen letters, three more than the first name may take, so it is cut to "Maksymilia".
    o->SetImie(QStringLiteral("Maksymilianek"));
    o->SetNazwisko(QStringLiteral("Brzęczyszczykiewicz-Chrząszczewski"));
    // The typographic quotes are not the ASCII quote that encloses a field, so they stay in the
    // text while the letters lose their accents.
    o->SetFirma(QStringLiteral("Usługi Ślusarskie „Żelazko” Maksymilian Brzęczyszczykiewicz"));
    o->SetAdres(QStringLiteral("Chrząszczyżewoszyce 5"));
    o->SetKod(QStringLiteral("99-999"));
    o->SetMiasto(QStringLiteral("Łękołody"));
    const QStringList pola = polaElixir(linia(*p));
    // The rows below index into the list, so a wrong number of fields has to stop the test here.
    ASSERT_EQ(pola.size(), 15) << linia(*p).toStdString();
    const QString q = QStringLiteral("\"");
    const struct {
        int pole;   // from 1, as the format counts
        QString oczekiwane;
    } tabela[] = {
        {1, QStringLiteral("110")},
        {2, QStringLiteral("20261217")},
        {3, QStringLiteral("149580")},
        {4, QStringLiteral("10901014")},
        {5, QStringLiteral("0")},
        {6, q + QStringLiteral("48109010140000000123456789") + q},
        {7, q + QStringLiteral("57114020040000300201234567") + q},
        // characters 1-35 (the 35th is the blank) and 36-70 of the name
        {8, q + QStringLiteral("Przedsiebiorstwo_Handlowo-Uslugowe_|Zuraw_Sp._z_o.o.|ul._Swietokrzyska_12/34|00-916_Warszawa") + q},
        // "Maksymilia" (10) and "Brzeczyszczykiewicz-Chrz" (24); the company cut at 35
        {9, q + QStringLiteral("Maksymilia_Brzeczyszczykiewicz-Chrz|Uslugi_Slusarskie_„Zelazko”_Maksymi|Chrzaszczyzewoszyce_5|99-999_Lekolody") + q},
        {10, QStringLiteral("0")},
        {11, QStringLiteral("11402004")},
        // slices 1-35, 36-70, 71-93 and an empty fourth, cut inside words
        {12, q + QStringLiteral("Zaplata_za_fakture_VAT_nr_FV/2026/1|2/000123_z_dnia_10-12-2026_oraz_kor|ekte_KOR/2026/12/000004|") + q},
        {13, q + q},
        {14, q + q},
        {15, q + QStringLiteral("51") + q},
    };
    // The table counts fields from 1 and the list from 0, hence the minus one.
    for (const auto& c : tabela)
        EXPECT_EQ(pola[c.pole - 1], c.oczekiwane) << "field " << c.pole;
    // Checked on the whole line, so a blank left in a field that has no row of its own would show
    // up too.
    EXPECT_FALSE(linia(*p).contains(QLatin1Char(' ')));
}

TEST_F(PrzelewyTest, ElixirFieldsKeepTheirPlacesAndFormsByCase)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void(TPrzelew&)> ustaw;
        // Unlike the table of the previous test, this one counts from 0 and is used as the index
        // directly.
        int pole;   // from 0
        QString oczekiwane;
    };
    // Four parts of 35 hold 140 characters, so the last ten are dropped.
    const QString tytul150 = QString(150, QLatin1Char('a'));
    // fromUnits counts ten-thousandths: 1234550 is 123.4550, sent as 12345 grosze, where rounding
    // would give 12346.
    const Przypadek tabela[] = {
        {"half a grosz is cut", [](TPrzelew& p) { p.SetKwota(Currency::fromUnits(1234550)); }, 2, QStringLiteral("12345")},
        {"a title of 150 keeps 140 in four parts", [&](TPrzelew& p) { p.SetTytulem(tytul150); }, 11,
         QStringLiteral("\"%1|%1|%1|%1\"").arg(QString(35, QLatin1Char('a')))},
        {"split title", [](TPrzelew& p) {
             // A split payment builds its title from tagged parts: the VAT with a decimal comma,
             // the NIP without its dashes, the invoice number, then the typed title. This text is
             // not cut into slices, so it has no bars although it is longer than 35 characters.
             p.SetSplit(true);
             p.SetVAT(Kw("230"));
             p.SetNIP(QStringLiteral("123-456-32-18"));
             p.SetFaktura(QStringLiteral("FV 1/2026"));
             p.SetTytulem(QStringLiteral("Zapłata"));
         }, 11, QStringLiteral("\"/VAT/230,00/IDC/1234563218/INV/FV_1/2026/TXT/Zaplata\"")},
        {"split is classified 53", [](TPrzelew& p) { p.SetSplit(true); p.SetVAT(Kw("1")); }, 14, QStringLiteral("\"53\"")},
        // whole złote and the fraction taken apart would read 12,9951 as "12,100"
        {"split VAT rounded to grosze first", [](TPrzelew& p) { p.SetSplit(true); p.SetVAT(Kw("12.9951")); }, 11,
         QStringLiteral("\"/VAT/13,00/IDC//INV//TXT/Test\"")},
        {"a quote, a comma and a line break in a name keep the fields", [](TPrzelew& p) {
             // The quotes are dropped, since they would close the field early, and CR LF turns
             // into a single blank. The comma may stay because the field is quoted.
             p.Odbiorca()->SetFirma(QStringLiteral("\"Kowal, syn\"\r\nsp.j."));
         }, 8, QStringLiteral("\"Jan_Kowalski|Kowal,_syn_sp.j.|Polna_1|00-950_Warszawa\"")},
        {"a company has its own part after an empty first name and surname", [](TPrzelew& p) {
             // The blank between first name and surname is written even when both are empty, so
             // the first part is "_" and the company still comes second.
             p.Odbiorca()->SetImie(QString());
             p.Odbiorca()->SetNazwisko(QString());
             p.Odbiorca()->SetFirma(QStringLiteral("Dostawca Wód"));
         }, 8, QStringLiteral("\"_|Dostawca_Wod|Polna_1|00-950_Warszawa\"")},
        // word-wrapped lines would lose the last word; fixed slices keep it
        {"a title of 140 characters is kept whole", [](TPrzelew& p) {
             // 34 letters, a blank, "bb" and 103 letters make exactly 140. The slices are 34 + 1,
             // 2 + 33, 35 and 35, with nothing left over.
             p.SetTytulem(QString(34, QLatin1Char('a')) + QStringLiteral(" bb") + QString(103, QLatin1Char('c')));
         }, 11, QStringLiteral("\"%1_|bb%2|%3|%4\"").arg(QString(34, QLatin1Char('a')), QString(33, QLatin1Char('c')),
                                                       QString(35, QLatin1Char('c')), QString(35, QLatin1Char('c')))},
        {"a bar in a title does not make a line", [](TPrzelew& p) { p.SetTytulem(QStringLiteral("FV 1|2026")); }, 11,
         QStringLiteral("\"FV_1/2026|||\"")},
    };
    for (const Przypadek& c : tabela) {
        SCOPED_TRACE(c.nazwa);
        // Each row gets a fresh transfer, because its change would otherwise carry over into the
        // next one.
        auto p = przelew("100", EncodeDateTime(2026, 3, 5), QStringLiteral("Test"));
        c.ustaw(*p);
        const QStringList pola = polaElixir(linia(*p));
        ASSERT_EQ(pola.size(), 15) << linia(*p).toStdString();
        EXPECT_EQ(pola[c.pole], c.oczekiwane);
    }
}

TEST_F(PrzelewyTest, VideotelFieldsMarkLinesAndShortenWithAnEllipsis)
{
    const QString osiemdziesiat = QString(80, QLatin1Char('x'));
    const QString pole = PoleVideotel(3, 34, osiemdziesiat);
    // markers before the 34th and the 68th character of the growing text
    EXPECT_EQ(pole, QStringLiteral("\"") + QString(33, QLatin1Char('X')) + QStringLiteral("???") + QString(31, QLatin1Char('X')) +
                        QStringLiteral("???") + QString(16, QLatin1Char('X')) + QStringLiteral("\""));
    // The limit is 10 characters: "ABC DEF " is 8, and with the ellipsis the text takes 9.
    const QString dlugi = PoleVideotel(1, 10, QStringLiteral("abc def ghijkl \"mn\" ?"));
    EXPECT_EQ(dlugi, QStringLiteral("\"ABC DEF \u2026\"")) << "cut at a blank within four characters, ellipsis added";
    // The ellipsis is one byte in the bank's code page, so it takes one place in the field, where
    // three dots would take three.
    EXPECT_EQ(platform::encode(QStringLiteral("\u2026"), platform::CodePage::Windows1250), QByteArray("\x85"));
    // Tags, apostrophes and the tilde are dropped, while Polish letters stay and are only raised
    // to capitals; the Elixir line turns them into plain ones.
    EXPECT_EQ(PoleVideotel(1, 35, QStringLiteral("<b>Łódź</b> 'a'~")), QStringLiteral("\"ŁÓDŹ A\""));

    auto p = przelew("1234.5", EncodeDateTime(2026, 3, 5), QStringLiteral("Faktura 12"));
    const QString l = p->RekordVideotel();
    EXPECT_TRUE(l.contains(QStringLiteral("\"57114020040000300201234567\" 75 1234.50 "))) << l.toStdString();
    EXPECT_TRUE(l.endsWith(QStringLiteral(" \"N\" \"\" \"N\""))) << l.toStdString();
    // The surname comes first here, the reverse of the order in the Elixir line.
    EXPECT_TRUE(l.contains(QStringLiteral("\"FAKTURA 12\" \"PLN\" \"KOWALSKI JAN\""))) << l.toStdString();
}

TEST_F(PrzelewyTest, QuickTaxPaymentsFollowTheCalendar)
{
    struct Przypadek {
        QDate dzis;
        int kod;
        QDate termin;
        const char* rok;
        const char* okres;
        const char* formularz;
        const char* zaOkres;
    };
    // The quarterly row shows that a due date may already have passed: in June the last closed
    // quarter is the first, due on 25 April 2026, a Saturday, so Monday the 27th. In the last two
    // rows the date is simply today.
    const Przypadek tabela[] = {
        {QDate(2026, 6, 3), 150, QDate(2026, 6, 25), "2026", "M05", "VAT-7", "26M05"},
        {QDate(2026, 6, 3), 151, QDate(2026, 4, 27), "2026", "K01", "VAT-7K", "26K01"},
        // the 20th is a Sunday: Monday; 20 April 2025 is Easter Sunday, its Monday a holiday: Tuesday
        {QDate(2026, 9, 3), 170, QDate(2026, 9, 21), "2026", "M08", "PIT", "26M08"},
        {QDate(2025, 4, 3), 170, QDate(2025, 4, 22), "2025", "M03", "PIT", "25M03"},
        {QDate(2026, 6, 3), 192, QDate(2026, 6, 3), "2026", "M05", "CIT", "26M05"},
        {QDate(2026, 6, 3), 999, QDate(2026, 6, 3), "2026", "M05", "", "26M05"},
    };
    for (const Przypadek& c : tabela) {
        SCOPED_TRACE(c.kod);
        // The clock has to be set before the call, which works out the period and the due date
        // from the current day.
        platform::Clock::setFixed(QDateTime(c.dzis, QTime(9, 0)));
        const TSzybkaPlatnoscPodatki s = SzybkaPlatnoscPodatki(c.kod);
        // Also true for 999, a code that has no form: it gets an empty form name, today's date and
        // the previous month.
        EXPECT_TRUE(s.Ok);
        EXPECT_EQ(DateTimeToQDate(s.Termin), c.termin);
        EXPECT_EQ(s.Rok, QString::fromLatin1(c.rok));
        EXPECT_EQ(s.Okres, QString::fromLatin1(c.okres));
        EXPECT_EQ(s.Formularz, QString::fromLatin1(c.formularz));
        // This call is given only the code and the due date and must reach the same period, with a
        // two-digit year in front: 151 and 27 April 2026 give 26K01.
        EXPECT_EQ(OkresSzybkiejPlatnosci(c.kod, s.Termin), QString::fromLatin1(c.zaOkres));
    }
    TWoxStrings lista;
    ListaSzybkichPlatnosci(lista);
    ASSERT_EQ(lista.Count(), 8);
    EXPECT_EQ(lista.Strings(5), QStringLiteral("VAT-7"));
    // Each entry carries its payment code next to its text, and this is the same 150 that the
    // table above uses for VAT-7.
    EXPECT_EQ(lista.Info(5), 150);
    EXPECT_EQ(TytulPrzelewuPodatkowego(QStringLiteral("VAT-7"), QStringLiteral("26M05"), QStringLiteral("N"), QStringLiteral("1234563218")),
              QStringLiteral("VAT-7 26M05 N 1234563218"));
}

TEST_F(PrzelewyTest, SplitPaymentRulesRefuseWithTheirMessage)
{
    struct Przypadek {
        const char* tytul;
        const char* kwota;
        const char* vat;
        const char* faktura;
        const char* nip;
        const char* blad;   // nullptr: passes
    };
    // An empty title marks a split payment, which needs an invoice number, a valid NIP and a VAT
    // amount of no more than half the total: 500.00 of 1000 passes and 500.01 does not. The NIP
    // ending in 9 fails its check digit: the weighted sum of the first nine digits is 118, and 118
    // mod 11 is 8. A typed title together with an invoice number is refused with the other
    // message.
    const Przypadek tabela[] = {
        {"Czynsz", "1000", "0", "", "", nullptr},
        {"", "1000.00", "500.00", "FV 1", "1234563218", nullptr},
        {"", "1000.00", "500.01", "FV 1", "1234563218", "musisz podać kwotę VAT"},
        {"", "-1", "0", "", "", "musisz podać kwotę VAT"},
        {"", "1000", "0", "FV 1", "", "musisz podać kwotę VAT"},
        {"", "1000", "100", "", "1234563218", "musisz podać kwotę VAT"},
        {"", "1000", "100", "FV 1", "1234563219", "musisz podać kwotę VAT"},
        {"Czynsz", "1000", "0", "FV 1", "", "tytuł przelewu jest ustalany automatycznie"},
    };
    for (const Przypadek& c : tabela) {
        SCOPED_TRACE(c.kwota + std::string(" ") + c.vat + " " + c.faktura);
        auto sprawdz = [&] { SprawdzPrzelew(QString::fromUtf8(c.tytul), Kw(c.kwota), Kw(c.vat), QString::fromUtf8(c.faktura), QString::fromUtf8(c.nip)); };
        // Rows without an expected message must pass, and they leave the loop round before the
        // part that waits for an exception.
        if (!c.blad) {
            EXPECT_NO_THROW(sprawdz());
            continue;
        }
        try {
            sprawdz();
            // Reached only when nothing was thrown; without it a missing refusal would go
            // unnoticed.
            ADD_FAILURE() << "passed";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.blad))) << e.Message().toStdString();
        }
    }
}

TEST_F(PrzelewyTest, CopiesStayOfTheirKindDatedTodayAndStoreBothParties)
{
    // Fixed well after the source's date of 2 January, so a copied date can be told from today's.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    TPrzelewPodatki p;
    p.SetpodFormularz(QStringLiteral("VAT-7"));
    p.SetpodOkres(QStringLiteral("26M05"));
    p.SetData(EncodeDateTime(2026, 1, 2));
    // Both marks are set on the source so that the copy has something to lose; left at their
    // defaults, the checks below would prove nothing.
    p.SetZrealizowany(true);
    p.SetPlanowany(true);
    TDane o;
    o.SetFirma(QStringLiteral("Urząd Skarbowy"));
    o.SetKonto(kontoOdbiorcyPrz);
    p.SetOdbiorca(&o);
    std::unique_ptr<TPrzelewPodatki> k(TPrzelew::CreateKopiaPodatkowa(0, &p, nullptr));
    EXPECT_EQ(k->ClassName(), QStringLiteral("TPrzelewPodatki"));
    EXPECT_EQ(k->podFormularz(), QStringLiteral("VAT-7"));
    EXPECT_EQ(k->Odbiorca()->Konto(), kontoOdbiorcyPrz);
    EXPECT_EQ(k->Data(), EncodeDateTime(2026, 6, 15));
    EXPECT_FALSE(k->Zrealizowany());
    EXPECT_FALSE(k->Planowany());
    // Five different values show the order of the Videotel title: identifier, its type, period,
    // form, obligation. The title made by TytulPrzelewuPodatkowego begins with the form instead.
    k->SetpodID(QStringLiteral("1234563218"));
    k->SetpodTypID(QStringLiteral("N"));
    k->SetpodZobowiazanie(QStringLiteral("Z1"));
    EXPECT_EQ(k->TytulVideotel(), QStringLiteral("1234563218 N 26M05 VAT-7 Z1"));

    // stored and read back: the sender and the recipient in their order
    TBazaX1* baza = BazaPrzelewow();
    // release() empties k, so from here on the record is reached through the store.
    baza->AddItem(k.release());
    TwoxStream s;
    baza->GetItem(baza->Count() - 1)->SaveToStream(s);
    // Writing leaves the position at the end of the stream, so it must go back to the start before
    // reading.
    s.Seek(0);
    TPrzelewPodatki odczyt;
    odczyt.LoadFromStream(s);
    EXPECT_EQ(odczyt.Odbiorca()->Firma(), QStringLiteral("Urząd Skarbowy"));
    EXPECT_EQ(odczyt.podOkres(), QStringLiteral("26M05"));
    // yearly files from ten years back are attached to the store
    EXPECT_EQ(baza->PlikiDodatkowe().size(), 11);
    // With 2026 as the current year, 2016 to 2026 inclusive makes the 11 files, the oldest first.
    EXPECT_EQ(baza->PlikiDodatkowe().front().Tag, 2016);
}

// A copy ("Sklonuj") takes the contents only: never the source's entry into circulation, and
// no box about removing an entry that the copy never had.
TEST_F(PrzelewyTest, ACopyIsNeverInCirculationAndTellsNothing)
{
    // The second round, with a source that was never in circulation, checks that copying gives the
    // same result and stays silent there too.
    for (const bool wObrocie : {true, false}) {
        SCOPED_TRACE(wObrocie);
        auto p = przelew("120.50", EncodeDateTime(2026, 3, 2), QStringLiteral("Faktura FV 1/2026"));
        if (wObrocie)
            p->SetWprowadzonyDoObrotu(true);
        // Cleared after the mark is set and just before the copy, so only messages from the
        // copying itself are counted.
        ScriptedMessages::instance().clear();
        std::unique_ptr<TPrzelew> k(TPrzelew::CreateKopia(0, p.get(), nullptr));
        EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty())
            << ScriptedMessages::instance().shown.value(0).text.toStdString();
        EXPECT_FALSE(k->GetWprowadzonyDoObrotu());
        // Zero is the empty date, so the copy keeps no trace of when its source entered
        // circulation.
        EXPECT_EQ(k->GetDataWprowadzeniaDoObrotu(), 0);
        EXPECT_EQ(k->Tytulem(), QStringLiteral("Faktura FV 1/2026"));
        EXPECT_EQ(k->Kwota(), Kw("120.50"));
    }
}

} // namespace

// The sender and the recipient as the transfer's print and the table export read them by name.
TEST_F(PrzelewyTest, SenderAndRecipientArePublished)
{
    auto p = przelew("12.50", QDateToDateTime(QDate(2026, 3, 2)), QStringLiteral("Faktura 7"));
    // The parties are compared as TObject pointers, so the property must give the transfer's own
    // object and not another one with equal contents.
    SprawdzOpublikowane(*p, {
        {"Nadawca", TPropKind::Object, QVariant::fromValue(static_cast<TObject*>(p->Nadawca()))},
        {"Odbiorca", TPropKind::Object, QVariant::fromValue(static_cast<TObject*>(p->Odbiorca()))},
        {"NazwaOdbiorcy", TPropKind::String, p->NazwaOdbiorcy()},
    });
    const TPropInfo* n = p->ClassType().FindProperty(QStringLiteral("Nadawca"));
    ASSERT_NE(n, nullptr);
    // Read gives a QVariant holding the base type, so the party's fields can be reached only after
    // a cast back, which yields null for an object of another class.
    auto* dane = dynamic_cast<TDane*>(n->Read(*p).value<TObject*>());
    ASSERT_NE(dane, nullptr);
    EXPECT_EQ(dane->Miasto(), QStringLiteral("Łódź"));
}

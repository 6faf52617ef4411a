/*
 * Tests the queries to the white list of VAT taxpayers at three levels: flattening a JSON answer
 * to path=value lines, reading an answer with TBialaLista, and whole queries against a test
 * server. The plain tests feed in texts and file names; those built on BialaListaPeer also look at
 * the log of requests sent. A query runs through Zapytaj, which returns the path of the answer
 * file, and TBialaLista then reads that file; CreateZapytanie gives the finished object at once.
 * Expected file names carry the date 2026-06-15. Shown messages are shared between tests, so they
 * are cleared before being counted.
 */
#include "RejestryPeer.h"
#include "core/woxDane.h"
#include "core/woxJson.h"
#include "registers/BialaLista.h"

using rejestrytest::RejestryPeer;

namespace {

// The number has to pass its checksum or Zapytaj refuses it: the first nine digits weighted by 6,
// 5, 7, 2, 3, 4, 5, 6, 7 sum to 169, which leaves 4 modulo 11, the last digit.
const QString kNipBialej = QStringLiteral("5260250274");
const QString kKontoBialej = QStringLiteral("61109010140000071219812874");

class BialaListaPeer : public RejestryPeer {
protected:
    // Counts only the search and check calls, told apart by the first letter after the api folder,
    // so other requests in the log do not disturb the totals.
    int zapytaniaWL() const
    {
        int n = 0;
        for (const auto& r : requests())
            if (r.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/api/s"))
                || r.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/api/c")))
                ++n;
        return n;
    }
};

} // namespace

TEST(BialaLista, FlattensValuesObjectsAndArrays)
{
    const TwoxJson j = TwoxJson::Parse(R"({"a":"x","n":12.50,"t":true,"f":false,"z":null,"o":{},"l":["p",{"q":1}]})");
    TWoxStrings lines;
    FlattenJson(QStringLiteral("r"), j, lines);
    // The line ending in # holds the number of members or elements. The null and the empty object
    // are counted among the seven but give no line of their own; a number keeps its written form
    // 12.50, true becomes TAK and false becomes 0. Array elements are numbered from 0.
    const QStringList expected = {QStringLiteral("r/#=7"), QStringLiteral("r/a=x"), QStringLiteral("r/n=12.50"),
                                  QStringLiteral("r/t=TAK"), QStringLiteral("r/f=0"), QStringLiteral("r/l/#=2"),
                                  QStringLiteral("r/l/0=p"), QStringLiteral("r/l/1/#=1"), QStringLiteral("r/l/1/q=1")};
    QStringList got;
    for (int i = 0; i < lines.Count(); ++i)
        got << lines.Strings(i);
    EXPECT_EQ(got, expected);
}

TEST(BialaLista, NamesOfTheAnswerNeverSetTheNumberOfAccounts)
{
    // Names that look like the flattening's count lines set no count (a peer's
    // "accountNumbers/#" of two billion would otherwise hold the program in the account loop).
    const TBialaLista b(QStringLiteral(R"({"result":{"subject":{"name":"X","accountNumbers/#":"7",)"
                                       R"("accountNumbers":["61109010140000071219812874"],"#":"900000000"}}})"),
                        QString());
    // The array holds one account, whatever the 7 and the 900000000 in the answer claim.
    EXPECT_EQ(b.IloscKont(), 1);
    EXPECT_EQ(b.ListaKont(), QStringList{kKontoBialej});
    EXPECT_EQ(b.Nazwa(), QStringLiteral("X"));
}

TEST(BialaLista, RecognisesTheQueryFromTheFileName)
{
    struct Case {
        QString file;
        TTypWeryfikacji typ;
        QString nip, regon, konto;
    } cases[] = {
        {QStringLiteral("/x/API/search-nip-5260250274-2026-06-15.json"), wgNIP, kNipBialej, {}, {}},
        {QStringLiteral("check-nip-5260250274-bank-account-61109010140000071219812874-2026-06-15.json"), wgNIP_iKonta, kNipBialej, {}, kKontoBialej},
        {QStringLiteral("check-regon-000002217-bank-account-61109010140000071219812874-2026-06-15.json"), wgREGON_iKonta, {},
         QStringLiteral("000002217"), kKontoBialej},
        {QStringLiteral("search-bank-account-61109010140000071219812874-2026-06-15.json"), wgKonta, {}, {}, kKontoBialej},
        {QStringLiteral("search-nip-1234-2026-06-15.json"), wgDowolny, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Declared anew for each case, so that a value left by the previous file cannot pass for a
        // recognised one.
        QString nip, konto, regon;
        // The account comes before the REGON in this call, while the cases list the REGON first.
        // In the last case 1234 is too short for a NIP, so the type falls back to wgDowolny and
        // the three outputs stay empty.
        EXPECT_EQ(TBialaLista::RozpoznajPlik(c.file, nip, konto, regon), c.typ) << qPrintable(c.file);
        EXPECT_EQ(nip, c.nip);
        EXPECT_EQ(regon, c.regon);
        EXPECT_EQ(konto, c.konto);
    }
}

TEST(BialaLista, AnswerWithoutResultIsEmptyAndNothingIsRefused)
{
    const TBialaLista b(QStringLiteral(R"({"code":"WL-103","message":"x"})"), QString());
    EXPECT_EQ(b.Count(), 0);
    EXPECT_FALSE(b.ReqOK());
    // An error answer must not be read as a taxpayer missing from the list: the query failed, so
    // nothing is known about the taxpayer.
    EXPECT_FALSE(b.BrakNaLiscie());
    EXPECT_TRUE(b.PusteDane());
    // not JSON at all reads the same way
    const TBialaLista n(QStringLiteral("<html>502 Bad Gateway</html>"), QString());
    EXPECT_TRUE(n.PusteDane());
    ScriptedMessages::instance().clear();
    // With neither a text nor a file there is nothing to read: the constructor shows one message
    // and cancels.
    EXPECT_THROW(TBialaLista(QString(), QString()), EAbort);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.first().text.startsWith(
        QStringLiteral("Nie jest możliwe utworzenie obiektu Białej Listy.")));
    // Leaves no message behind for the tests that follow.
    ScriptedMessages::instance().clear();
}

TEST_F(BialaListaPeer, SearchByNipIsStoredReadAndReusedForAWeek)
{
    // The country prefix, the space and the dashes are dropped before the number goes into the
    // file name and the request.
    const QString plik = TBialaLista::Zapytaj(QStringLiteral("PL 526-025-02-74"), QString(), QString(), 0);
    EXPECT_TRUE(plik.endsWith(QLatin1String("/API/search-nip-5260250274-2026-06-15.json"))) << qPrintable(plik);
    ASSERT_EQ(zapytaniaWL(), 1);
    EXPECT_EQ(requests().first().value(QStringLiteral("path")).toString(), QStringLiteral("/api/search/nip/5260250274"));
    EXPECT_EQ(requests().first().value(QStringLiteral("query")).toString(), QStringLiteral("date=2026-06-15"));

    // With an empty text the answer is read from the file, and the kind of query is taken from the
    // file's name.
    const TBialaLista b(QString(), plik);
    EXPECT_EQ(b.Typ(), wgNIP);
    EXPECT_EQ(b.NIP(), kNipBialej);
    EXPECT_EQ(b.Firma(), QStringLiteral("PRZYKŁADOWA spółka z o.o."));
    EXPECT_EQ(b.Ulica(), QStringLiteral("ul. Prosta 1"));
    EXPECT_EQ(b.Kod(), QStringLiteral("00-001"));
    EXPECT_EQ(b.Miasto(), QStringLiteral("Warszawa"));
    EXPECT_TRUE(b.Czynny());
    EXPECT_FALSE(b.Wykreslony());
    EXPECT_EQ(b.IloscKont(), 2);
    EXPECT_EQ(b.ListaKont().first(), kKontoBialej);
    EXPECT_TRUE(b.ReqOK());
    EXPECT_EQ(b.ReqData(), EncodeDateTime(2026, 6, 15, 14, 22, 11));
    EXPECT_EQ(b.DataRejestracji(), EncodeDateTime(2001, 5, 10));
    EXPECT_TRUE(b.Tekst().contains(QStringLiteral("Status VAT: Czynny")));
    EXPECT_TRUE(b.Tekst().contains(QStringLiteral("Ilość rachunków bankowych: 2")));
    EXPECT_TRUE(b.Html().contains(QStringLiteral("zielony_jasny_Velto t_bialy B")));

    // The same NIP written plainly leads to the same file, so no second request is sent.
    TBialaLista::Zapytaj(kNipBialej, QString(), QString(), 0);
    EXPECT_EQ(zapytaniaWL(), 1);
    // Six days old counting from June 15, so the stored answer is still used. The age is taken
    // from the file's time, as its name keeps the date of June 15.
    ustawCzasPliku(plik, QDateTime(QDate(2026, 6, 9), QTime(10, 0)));
    TBialaLista::Zapytaj(kNipBialej, QString(), QString(), 0);
    EXPECT_EQ(zapytaniaWL(), 1);
    // Eight days old, past the week, so the list is asked again.
    ustawCzasPliku(plik, QDateTime(QDate(2026, 6, 7), QTime(10, 0)));
    TBialaLista::Zapytaj(kNipBialej, QString(), QString(), 0);
    EXPECT_EQ(zapytaniaWL(), 2);
}

TEST_F(BialaListaPeer, BadNumbersAreRefusedBeforeAnyRequest)
{
    // Wrong numbers in the first rows differ from valid ones in the last digit only. For the REGON
    // beginning 00000221 the weighted sum is 29, which leaves 7 modulo 11, so the ending 8 fails.
    // The row with both a NIP and a REGON uses valid numbers, so that only their being given
    // together can cause the refusal.
    struct Case {
        QString nip, regon, konto, message;
    } cases[] = {
        {QStringLiteral("5260250275"), {}, {}, QStringLiteral("Nieprawidłowy NIP!")},
        {{}, QStringLiteral("000002218"), {}, QStringLiteral("Nieprawidłowy Regon!")},
        {{}, {}, QStringLiteral("61109010140000071219812875"), QStringLiteral("Nieprawidłowy numer konta!")},
        // a valid Hungarian IBAN: the list knows Polish accounts only
        {{}, {}, QStringLiteral("HU42117730161111101800000000"), QStringLiteral("Nieprawidłowy numer konta!")},
        {{}, {}, QStringLiteral("HU42 1177 3016 1111 1018 0000 0000"), QStringLiteral("Nieprawidłowy numer konta!")},
        {kNipBialej, QStringLiteral("000002217"), {}, QStringLiteral("Nie można podać jednocześnie NIP i REGON.")},
        {{}, {}, {}, QStringLiteral("Do wyszukiwania na Białej Liście trzeba podać NIP., REGON albo numer rachunku bankowego. "
                                    "Podaj po prostu dobry NIP płatnika VAT.")},
    };
    for (const Case& c : cases) {
        try {
            TBialaLista::Zapytaj(c.nip, c.regon, c.konto, 0);
            // Reached only when nothing was thrown; the failure is recorded and the loop goes on
            // with the next case.
            ADD_FAILURE() << qPrintable(c.message);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // Checked once after all the cases: not one of them may have reached the server.
    EXPECT_EQ(zapytaniaWL(), 0);
}

TEST_F(BialaListaPeer, AccountCheckAndSearchByAccount)
{
    // The arguments run from the account through the REGON to the NIP, the reverse of Zapytaj; all
    // three are strings, so a swapped order would still compile.
    auto check = TBialaLista::CreateZapytanie(wgNIP_iKonta, 0, kKontoBialej, QString(), kNipBialej);
    EXPECT_EQ(requests().last().value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/check/nip/5260250274/bank-account/61109010140000071219812874"));
    EXPECT_TRUE(check->TylkoCheck());
    EXPECT_TRUE(check->KontoOK());
    // A check confirms only the account number, and must not be reported as a taxpayer missing
    // from the list.
    EXPECT_FALSE(check->BrakNaLiscie());
    EXPECT_TRUE(check->Tekst().contains(QStringLiteral("Zweryfikowano wyłącznie numer rachunku")));
    EXPECT_TRUE(check->Tekst().contains(QStringLiteral("Rachunek zweryfikowany pozytywnie.")));
    EXPECT_TRUE(check->Tekst().contains(kKontoBialej + QStringLiteral(" należy do podatnika o numerze ") + kNipBialej));

    // The type decides which query is sent: the NIP is passed too, but the request goes by the
    // account alone.
    auto search = TBialaLista::CreateZapytanie(wgKonta, 0, kKontoBialej, QString(), kNipBialej);
    EXPECT_EQ(requests().last().value(QStringLiteral("path")).toString(),
              QStringLiteral("/api/search/bank-account/61109010140000071219812874"));
    // A search by account answers with an array of taxpayers, so the fields are read from its
    // first element.
    EXPECT_EQ(search->SubjectPrefix(), QStringLiteral("subjects/0/"));
    EXPECT_EQ(search->NIP(), kNipBialej);
    EXPECT_TRUE(search->Czynny());
}

TEST_F(BialaListaPeer, UnknownTaxpayerRemovedAndRestoredAndPeerTextEscaped)
{
    auto brak = TBialaLista::CreateZapytanie(wgNIP, 0, QString(), QString(), QStringLiteral("7740001454"));
    EXPECT_TRUE(brak->BrakNaLiscie());
    EXPECT_TRUE(brak->Tekst().contains(QStringLiteral("Brak podatnika na Białej Liście!")));

    auto b = TBialaLista::CreateZapytanie(wgNIP, 0, QString(), QString(), QStringLiteral("1132853869"));
    // Not active and not removed at the same time: the two states are not opposites, so one cannot
    // be derived from the other.
    EXPECT_FALSE(b->Czynny());
    EXPECT_FALSE(b->Wykreslony());   // restored after the removal
    EXPECT_EQ(b->Kod(), QString());  // "3-400" is no postcode
    EXPECT_EQ(b->Miasto(), QString());
    EXPECT_TRUE(b->SWRK());
    // The name in the answer contains bold tags. They have to be escaped, or the name would change
    // the markup of the report page.
    EXPECT_TRUE(b->Html().contains(QStringLiteral("JAN KOWALSKI &lt;b&gt;SKLEP&lt;/b&gt;")));
    EXPECT_FALSE(b->Html().contains(QStringLiteral("<b>SKLEP")));
}

TEST_F(BialaListaPeer, FailedDownloadCancelsAndLeavesNoFile)
{
    bezSerwera(SerwisBialaLista);
    // The user sees the message first, then the operation is cancelled with EAbort.
    EXPECT_THROW(TBialaLista::Zapytaj(kNipBialej, QString(), QString(), 0), EAbort);
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Pobranie danych nie było możliwe!")));
    // Builds the path the answer would have had today. A file left by a failed download would be
    // taken for a stored answer and reused for a week.
    EXPECT_FALSE(QFileInfo::exists(TBialaLista::NazwaPliku(QStringLiteral("search/nip/5260250274"), Date())));
}

TEST_F(BialaListaPeer, RecognitionHookFillsThePartyRecordFieldsAndShowsErrors)
{
    ZainstalujBialaLista();
    // The hook is called right below, so the test stops here if it was not installed.
    ASSERT_TRUE(bool(RozpoznajBialaListaProc));
    TRozpoznajBialaLista r;
    RozpoznajBialaListaProc(kNipBialej, r);
    EXPECT_TRUE(r.Znaleziono);
    EXPECT_TRUE(r.Czynny);
    EXPECT_EQ(r.Firma, QStringLiteral("PRZYKŁADOWA spółka z o.o."));
    EXPECT_EQ(r.Konto, kKontoBialej);
    EXPECT_EQ(r.DrugieKonto, QStringLiteral("27114020040000300201355387"));
    // The answer lists two accounts, so the third field stays empty.
    EXPECT_EQ(r.TrzecieKonto, QString());
    EXPECT_EQ(r.ReqOK, QStringLiteral("TAK"));
    EXPECT_EQ(r.ReqData, QStringLiteral("2026-06-15T14:22:11"));

    ScriptedMessages::instance().clear();
    // The record still holds the taxpayer found above, so a failed query has to reset Znaleziono.
    // The error does not leave the hook as an exception; it is shown as a message instead.
    RozpoznajBialaListaProc(QStringLiteral("123"), r);
    EXPECT_FALSE(r.Znaleziono);
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty().first().startsWith(QStringLiteral("Weryfikacja Białej Listy nie była możliwa.")));
    EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("Nieprawidłowy NIP!")));
    // an error box that closes itself after 15 s
    EXPECT_EQ(ScriptedMessages::instance().shown.first().kind, platform::MessageKind::Error);
    EXPECT_TRUE(ScriptedMessages::instance().shown.first().options & 2);
    // The hook is global, so it is taken down before other tests run. The function called next
    // works without it.
    OdinstalujBialaLista();
    EXPECT_FALSE(bool(RozpoznajBialaListaProc));

    auto d = TBialaLista::DaneZBialejListy(kNipBialej);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Firma(), QStringLiteral("PRZYKŁADOWA spółka z o.o."));
    EXPECT_EQ(d->Kod(), QStringLiteral("00-001"));
    EXPECT_EQ(d->KRS(), QStringLiteral("0000012345"));
    EXPECT_EQ(d->DrugieKonto(), QStringLiteral("27114020040000300201355387"));
    // A taxpayer missing from the list gives an empty pointer, which callers have to test before
    // use.
    EXPECT_FALSE(TBialaLista::DaneZBialejListy(QStringLiteral("7740001454")));
}

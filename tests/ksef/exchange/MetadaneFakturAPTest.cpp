// The web application's metadata answer as its download log reads it: page and filters, the
// rows with their numbers and sums, the parties against the own company (another company's
// rows warn), the summary line, and one row given on its own.
#include "WymianaFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxTypes.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/exchange/daneKsefMetadaneFaktur.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

using namespace wymiana;

namespace {

// The paging and sorting are read from this address, not from the request body: pageOffset,
// pageSize and sortOrder are checked against it below.
const QString mdfAdres = QStringLiteral("https://ap.example/webs/api/v2/invoices/query/metadata?pageOffset=1&pageSize=10&sortOrder=Desc");

// The amounts are pasted in without quotes, so the caller decides what JSON they make: 100.00 is a
// number, while NaN breaks the whole text. All six values go through a single arg() call, which
// does not expand markers inside inserted values. A netto given as "%1" therefore survives as a
// marker to be filled later.
QString mdfWiersz(const QString& ksef, const QString& sprzedawca, const QString& nabywca, const char* netto, const char* vat,
                  const char* brutto)
{
    return QString::fromUtf8(R"({"ksefNumber":"%1","invoiceNumber":"FV/%1","issueDate":"2026-03-05","seller":{"nip":"%2","name":"S"},)"
                          R"("buyer":{"identifier":{"type":"Nip","value":"%3"},"name":"N"},"netAmount":%4,"vatAmount":%5,"grossAmount":%6,)"
                          R"("currency":"PLN","invoiceType":"Vat","formCode":{"systemCode":"FA_3","schemaVersion":"1-0E","value":"FA"}})")
        .arg(ksef, sprzedawca, nabywca, QLatin1String(netto), QLatin1String(vat), QLatin1String(brutto));
}

// Adds nothing to the shared fixture. It gives these tests a suite name of their own while keeping
// its set-up.
class MetadaneFakturAP : public WymianaTest {};

} // namespace

// Two rows are enough to show the own purchase next to a stranger's invoice. The test follows one
// answer from the address, request and response texts to the parsed fields, the sums and the texts
// of the log.
TEST_F(MetadaneFakturAP, OdpowiedzZapytaniaZakupowZeSumamiIPodmiotami)
{
    const QString zapytanie =
        QString::fromUtf8(R"({"subjectType":"Subject2","dateRange":{"from":"2026-03-01","to":"2026-03-31","dateType":"PermanentStorage"}})");
    // hasMore is given as the text "True" here and isTruncated as a real boolean, so both ways of
    // writing a flag are read.
    const QString odpowiedz = QString::fromUtf8(R"({"hasMore":"True","isTruncated":false,"invoices":[%1,%2]})")
                                  .arg(mdfWiersz(numerKSEF(1), kSprzedawca, kNabywca, "100.00", "23.00", "123.00"),
                                       mdfWiersz(numerKSEF(2, QStringLiteral("8888888888")), QStringLiteral("8888888888"),
                                                 QStringLiteral("2222222222"), "50.50", "11.62", "62.12"));
    // the class of the metadata endpoint is the exchange's, put in place by its registration
    std::unique_ptr<TDaneKSEF> d = TDaneKSEF::Utworz(akInvoicesMetadata, mdfAdres, zapytanie, odpowiedz);
    // Utworz returns the base type, so the cast also checks that the class was registered for this
    // endpoint. A null here means another class was created.
    auto* m = dynamic_cast<TMetadaneFaktur*>(d.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->pageOffset, 1);
    EXPECT_EQ(m->pageSize, 10);
    // Desc in the address is read as 2, and PermanentStorage in the request body is read as date
    // kind 4 further down.
    EXPECT_EQ(m->sortOrder, 2);
    EXPECT_EQ(m->subjectType, int(tpSubject2));
    EXPECT_EQ(DateTimeToQDate(m->dateFrom), QDate(2026, 3, 1));
    EXPECT_EQ(m->dateType, 4);
    EXPECT_TRUE(m->hasMore);   // "True" counts
    // Stops the test when a row was dropped, since the sums and party texts below would then fail
    // without showing why.
    ASSERT_EQ(m->invoices.size(), 2u);

    Currency netto, vat, brutto;
    ASSERT_TRUE(m->Sumy(netto, vat, brutto));
    // Units are ten-thousandths: 100.00 + 50.50 = 150.50 gives 1505000. In the same way VAT is
    // 23.00 + 11.62 = 34.62 and gross is 123.00 + 62.12 = 185.12.
    EXPECT_EQ(netto, Currency::fromUnits(1505000));
    EXPECT_EQ(vat, Currency::fromUnits(346200));
    EXPECT_EQ(brutto, Currency::fromUnits(1851200));

    // the own purchase and another company's row: the latter warns
    EXPECT_EQ(m->KontekstTekst(), QStringLiteral("Podmiot2: mój zakup obcy Podmiot2"));
    // Raised by the second row, in which neither the seller nor the buyer is the own company. The
    // first row is the company's own purchase.
    EXPECT_TRUE(m->Ostrzezenie);
    // The four party entries of the two rows give three numbers, because the own NIP, buyer of the
    // first row, is left out of the list.
    EXPECT_EQ(m->TekstNumerowNIP(), QStringList({QStringLiteral("2222222222"), QStringLiteral("8888888888"), kSprzedawca}).join(QStringLiteral("\r\n")));
    EXPECT_EQ(m->IleNumerowKSEF(), 2);
    EXPECT_EQ(m->IleNumerowFaktur(), 2);
    const QString opis = m->OpisTekst();
    // Pages are counted from zero, so pageOffset 1 is described as part II. The last piece comes
    // from hasMore.
    for (const char* kawalek : {"2 faktury", "część II", "- jest jeszcze!"})
        EXPECT_TRUE(opis.contains(QString::fromUtf8(kawalek))) << opis.toStdString();
    EXPECT_FALSE(opis.contains(QStringLiteral("obcięta")));
}

// Shows that an unreadable request or an empty answer is not treated as an error: the object is
// still made, describes an empty page and gives zero sums.
TEST_F(MetadaneFakturAP, PustaStronaINieczytelneCzesci)
{
    // The first two cases differ in isTruncated, which alone adds the note about a cut list. The
    // third pairs an unknown subject name with an empty answer.
    const struct {
        const char* zapytanie;
        const char* odpowiedz;
        const char* opis;
    } przypadki[] = {
        {"", R"({"hasMore":false,"invoices":[]})", "żadnych faktur - koniec"},
        {"nie JSON", R"({"hasMore":false,"isTruncated":true})", "żadnych faktur - koniec *** lista obcięta ***"},
        {R"({"subjectType":"Pesel"})", "", "żadnych faktur - koniec"},
    };
    for (const auto& p : przypadki) {
        // This address has no query part, so paging and sorting have nothing to be read from
        // either.
        std::unique_ptr<TDaneKSEF> d = TDaneKSEF::Utworz(akInvoicesMetadata, QStringLiteral("https://ap.example/x"),
                                                         QString::fromUtf8(p.zapytanie), QString::fromUtf8(p.odpowiedz));
        auto* m = dynamic_cast<TMetadaneFaktur*>(d.get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->OpisTekst(), QString::fromUtf8(p.opis)) << p.odpowiedz;
        // 0 stands for an unknown subject. It comes out alike for a missing request, one that is
        // not JSON and a name that is not recognised.
        EXPECT_EQ(m->subjectType, 0);
        EXPECT_FALSE(m->Ostrzezenie);
        EXPECT_EQ(m->IleNumerowNIP(), 0);
        // netto starts at 1 so that a zero afterwards proves Sumy wrote the result. Zero rows
        // still return true, which sets an empty page apart from a rejected answer.
        Currency netto(Currency::fromInt(1)), vat, brutto;
        EXPECT_TRUE(m->Sumy(netto, vat, brutto));
        EXPECT_TRUE(netto.isZero());
    }
}

TEST_F(MetadaneFakturAP, JedenWierszZJSON)
{
    TMetadaneFaktury meta;
    // Reads a bare row object without the surrounding answer. The result goes into meta, which the
    // loop below then uses again.
    TMetadaneFaktur::MetadaneZJSON(mdfWiersz(numerKSEF(3), kSprzedawca, kNabywca, "10.00", "2.30", "12.30"), meta);
    EXPECT_EQ(meta.NumerKSEF, numerKSEF(3));
    EXPECT_EQ(meta.NipSprzedawcy, kSprzedawca);
    EXPECT_EQ(meta.IdNabywcy, kNabywca);
    EXPECT_EQ(meta.Brutto, Currency::fromUnits(123000));
    EXPECT_EQ(meta.KodFormularza, QStringLiteral("FA"));
    // An empty text, an array, broken JSON and a bare string: none of them is an object. meta
    // still holds the good row when the first one is read, so the empty number and zero gross show
    // that old values are cleared and not kept.
    for (const char* zly : {"", "[1,2]", "{nie json", "\"tekst\""}) {
        TMetadaneFaktur::MetadaneZJSON(QString::fromUtf8(zly), meta);
        EXPECT_TRUE(meta.NumerKSEF.isEmpty()) << zly;
        EXPECT_TRUE(meta.Brutto.isZero()) << zly;
    }
}

// What came in place of a metadata answer is said to be so, with its reason: not "żadnych
// faktur - koniec", no rows and no sums, and no amount read as 0 zł.
TEST_F(MetadaneFakturAP, OdpowiedzKtoraNieJestMetadanymiJestOdrzuconaZPowodem)
{
    // The net amount is left as a marker, so the cases below can put in a value that is valid JSON
    // but no usable amount, or one that is not JSON at all.
    const QString wiersz = mdfWiersz(numerKSEF(4), kSprzedawca, kNabywca, "%1", "2.30", "12.30");
    // The reasons are found at different stages. HTML is recognised as a page and the million
    // brackets fail on nesting. 1e308 is a valid JSON number, so it gets as far as the amount and
    // is reported with its field and invoice. NaN is not a JSON value and spoils the whole text.
    const struct {
        const char* nazwa;
        QString odpowiedz;
        QString powod;
    } przypadki[] = {
        {"strona HTML", QStringLiteral("<!DOCTYPE html><html><body>502 Bad Gateway</body></html>"),
         QStringLiteral("odpowiedź jest stroną lub dokumentem, a nie danymi JSON")},
        {"JSON głęboki na milion", QStringLiteral("{\"invoices\":") + QString(1000000, QLatin1Char('[')) + QString(1000000, QLatin1Char(']')) +
                                       QLatin1Char('}'),
         QStringLiteral("zbyt głębokie zagnieżdżenie")},
        {"1e308", QStringLiteral("{\"hasMore\":false,\"invoices\":[%1]}").arg(wiersz.arg(QStringLiteral("1e308"))),
         QStringLiteral("nieczytelna kwota netAmount faktury ") + numerKSEF(4) + QStringLiteral(" \"1e308\"")},
        {"NaN", QStringLiteral("{\"hasMore\":false,\"invoices\":[%1]}").arg(wiersz.arg(QStringLiteral("NaN"))),
         QStringLiteral("Nieprawidłowy tekst JSON")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        std::unique_ptr<TDaneKSEF> d = TDaneKSEF::Utworz(akInvoicesMetadata, mdfAdres, QString(), p.odpowiedz);
        auto* m = dynamic_cast<TMetadaneFaktur*>(d.get());
        // A rejected answer still yields an object of the usual class. The rejection is carried in
        // Blad and not by a null or an exception.
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->Blad.contains(p.powod)) << m->Blad.toStdString();
        EXPECT_TRUE(m->OpisTekst().startsWith(QStringLiteral("odpowiedź odrzucona: "))) << m->OpisTekst().toStdString();
        EXPECT_FALSE(m->OpisTekst().contains(QStringLiteral("koniec")));
        EXPECT_TRUE(m->invoices.empty());
        Currency netto, vat, brutto;
        // False is how a caller tells "no sums known" from the zero sums of an empty page, for
        // which Sumy returns true.
        EXPECT_FALSE(m->Sumy(netto, vat, brutto));
    }
}

// The program's own metadata queries, read back as the download log reads them: each date kind
// it sends is one the official API description names (InvoiceQueryDateType), and it reads back
// as the kind it was sent as.
TEST_F(MetadaneFakturAP, TheProgramsOwnQueriesUseTheApisDateKindsAndReadBack)
{
    // The directory is fixed when the tests are built. Without the file the test fails at once
    // instead of passing with nothing to compare.
    QFile opis(QStringLiteral(WOX_TEST_REFERENCE "/ksef-api/open-api.json"));
    ASSERT_TRUE(opis.open(QIODevice::ReadOnly));
    // Qt returns an empty object or array for a missing key, so a changed path in the description
    // does not crash here but is caught by the emptiness check below.
    const QJsonArray rodzaje = QJsonDocument::fromJson(opis.readAll())
                                   .object()
                                   .value(QStringLiteral("components"))
                                   .toObject()
                                   .value(QStringLiteral("schemas"))
                                   .toObject()
                                   .value(QStringLiteral("InvoiceQueryDateType"))
                                   .toObject()
                                   .value(QStringLiteral("enum"))
                                   .toArray();
    ASSERT_FALSE(rodzaje.isEmpty());
    const TDateTime od = EncodeDateTime(2026, 3, 1, 0, 0, 0), doDnia = EncodeDateTime(2026, 3, 31, 23, 59, 59);
    // An empty number asks for a range of days and sends the permanent storage kind. A given
    // invoice number switches the query to the issue date.
    const struct {
        const char* nazwa;
        QString numer;
        int rodzaj;
    } przypadki[] = {
        {"a range of days", QString(), int(rdPermanentStorage)},
        {"one invoice by its number", QStringLiteral("FV/7/2026"), int(rdIssue)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString zapytanie = TGotoKSEF::ZapytanieMetadanych(int(tpSubject2), p.numer, od, doDnia);
        // Takes the name as it stands in the text to be sent, independently of the program's own
        // reader, so an error shared by writer and reader would still show against the API list.
        const QString wyslany = QJsonDocument::fromJson(zapytanie.toUtf8())
                                    .object()
                                    .value(QStringLiteral("dateRange"))
                                    .toObject()
                                    .value(QStringLiteral("dateType"))
                                    .toString();
        EXPECT_TRUE(rodzaje.contains(QJsonValue(wyslany))) << wyslany.toStdString();
        // The same request is fed back with an empty page as its answer, since only the request
        // part matters here.
        std::unique_ptr<TDaneKSEF> d =
            TDaneKSEF::Utworz(akInvoicesMetadata, mdfAdres, zapytanie, QStringLiteral(R"({"hasMore":false,"invoices":[]})"));
        auto* m = dynamic_cast<TMetadaneFaktur*>(d.get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->dateType, p.rodzaj);
    }
}

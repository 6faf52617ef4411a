// The metadata query against the KSeF stand-in: its bodies byte for byte, paging until
// "hasMore" is false, the restart after KSeF's 10 000-row cap without counting a row twice,
// the question before a second query on one day; and an invoice's XML found on disk or in a
// download of the last 7 days before anything is fetched, else saved under Podmiot2.
#include "KsefPeer.h"
#include "Zasoby.h"
#include "ksef/client/ksefApi.h"

#include "core/woxFolder.h"
#include "registers/algoKSEF.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

using namespace ksefpeer;

namespace {

QString numerKSEF(int i)
{
    const QString s = QStringLiteral("5265877635-20260610-%1").arg(i, 12, 16, QChar(u'0')).toUpper();
    return s + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(s);
}

QJsonObject faktura(int i, const QString& przechowanie)
{
    return QJsonObject{{QStringLiteral("ksefNumber"), numerKSEF(i)},
                       {QStringLiteral("invoiceNumber"), QStringLiteral("FV/%1").arg(i)},
                       {QStringLiteral("issueDate"), QStringLiteral("2026-06-10")},
                       {QStringLiteral("permanentStorageDate"), przechowanie},
                       {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), QStringLiteral("5265877635")}}},
                       {QStringLiteral("netAmount"), 100.5},
                       {QStringLiteral("grossAmount"), 123.62},
                       {QStringLiteral("vatAmount"), 23.12},
                       {QStringLiteral("currency"), QStringLiteral("PLN")}};
}

// One answer page: rows first..first+ile-1, storage times going back a minute per row.
QJsonObject strona(int pierwsza, int ile, bool hasMore, bool isTruncated = false)
{
    QJsonArray f;
    for (int i = pierwsza; i < pierwsza + ile; ++i)
        f << faktura(i, QDateTime(QDate(2026, 6, 14), QTime(23, 0)).addSecs(-60 * i).toString(Qt::ISODate));
    return QJsonObject{{QStringLiteral("hasMore"), hasMore},
                       {QStringLiteral("isTruncated"), isTruncated},
                       {QStringLiteral("invoices"), f}};
}

QJsonArray odpowiedzi(const QList<QJsonObject>& strony)
{
    QJsonArray a;
    for (const QJsonObject& s : strony)
        a << QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), s}};
    return a;
}

class KsefMetadane : public KsefPeer {
protected:
    void SetUp() override
    {
        KsefPeer::SetUp();
        if (IsSkipped())
            return;
        zaloguj(srPROD, 30);
    }
};

} // namespace

// The dates of a query are RFC 3339 date-times with the offset of the Polish time they mean:
// +01:00 in winter, +02:00 in summer (from 29 March 2026, 02:00 CET, to 25 October 2026, 03:00
// CEST), whatever zone this computer is in; the hour skipped in spring is the next one.
TEST(KsefZapytanieMetadanych, BodiesAreByteExact)
{
    const TDateTime d = QDateTimeToDateTime(QDateTime(QDate(2026, 5, 20), QTime(0, 0)));
    EXPECT_EQ(TGotoKSEF::ZapytanieMetadanych(tpSubject2, QString(), d, 0),
              QStringLiteral("{\"subjectType\":\"Subject2\",\"dateRange\":{\"from\":\"2026-05-20T00:00:00+02:00\","
                             "\"dateType\":\"PermanentStorage\",\"restrictToPermanentStorageHwmDate\":true}}"));
    EXPECT_EQ(TGotoKSEF::ZapytanieMetadanych(tpSubject1, QString(), d + 0.5, d + 2),
              QStringLiteral("{\"subjectType\":\"Subject1\",\"dateRange\":{\"from\":\"2026-05-20T12:00:00+02:00\","
                             "\"to\":\"2026-05-22T00:00:00+02:00\",\"dateType\":\"PermanentStorage\","
                             "\"restrictToPermanentStorageHwmDate\":true}}"));
    EXPECT_EQ(TGotoKSEF::ZapytanieMetadanych(tpSubject3, QStringLiteral("FV \"7\"\\x"), d, d + 1),
              QStringLiteral("{\"subjectType\":\"Subject3\",\"dateRange\":{\"from\":\"2026-05-19T00:00:00+02:00\","
                             "\"to\":\"2026-05-21T00:00:00+02:00\",\"dateType\":\"Issue\"},\"invoiceNumber\":\"FV \\\"7\\\"\\\\x\"}"));

    struct Chwila {
        QDateTime polska;   // as the dialog or the default range gives it
        QString tekst;
    };
    const Chwila chwile[] = {
        {QDateTime(QDate(2026, 1, 15), QTime(0, 0)), QStringLiteral("2026-01-15T00:00:00+01:00")},
        {QDateTime(QDate(2026, 3, 29), QTime(1, 59)), QStringLiteral("2026-03-29T01:59:00+01:00")},
        {QDateTime(QDate(2026, 3, 29), QTime(2, 30)), QStringLiteral("2026-03-29T03:30:00+02:00")},
        {QDateTime(QDate(2026, 3, 29), QTime(3, 0)), QStringLiteral("2026-03-29T03:00:00+02:00")},
        {QDateTime(QDate(2026, 10, 25), QTime(3, 0)), QStringLiteral("2026-10-25T03:00:00+01:00")},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QStringLiteral("2026-12-31T23:59:59+01:00")},
    };
    for (const Chwila& c : chwile) {
        SCOPED_TRACE(c.tekst.toStdString());
        const QString body = TGotoKSEF::ZapytanieMetadanych(tpSubject1, QString(), QDateTimeToDateTime(c.polska), 0);
        EXPECT_TRUE(body.contains(QStringLiteral("\"from\":\"") + c.tekst + QLatin1Char('"'))) << body.toStdString();
        // and read back as the same Polish moment
        EXPECT_NEAR(CzasZKSEF(c.tekst), QDateTimeToDateTime(c.polska) + (c.polska.time() == QTime(2, 30) ? 1.0 / 24 : 0), 1e-7);
    }
}

// An answer's stamps are read as Polish time: with their offset turned into Polish time, without
// one as Polish time already (the API's rule for a time without offset), a date as that day.
TEST(KsefZapytanieMetadanych, AnswerStampsAreReadAsPolishTime)
{
    struct Stempel {
        QString tekst;
        QDateTime polska;
    };
    const Stempel stemple[] = {
        {QStringLiteral("2026-06-10T08:00:00.123+00:00"), QDateTime(QDate(2026, 6, 10), QTime(10, 0, 0, 123))},
        {QStringLiteral("2026-06-10T08:00:00Z"), QDateTime(QDate(2026, 6, 10), QTime(10, 0))},
        {QStringLiteral("2026-01-10T23:30:00Z"), QDateTime(QDate(2026, 1, 11), QTime(0, 30))},
        {QStringLiteral("2026-03-29T00:59:59Z"), QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59))},
        {QStringLiteral("2026-03-29T01:00:00Z"), QDateTime(QDate(2026, 3, 29), QTime(3, 0))},
        {QStringLiteral("2026-06-10T12:00:00+05:00"), QDateTime(QDate(2026, 6, 10), QTime(9, 0))},
        {QStringLiteral("2026-06-10T12:00:00"), QDateTime(QDate(2026, 6, 10), QTime(12, 0))},
        {QStringLiteral("2026-06-10"), QDateTime(QDate(2026, 6, 10), QTime(0, 0))},
    };
    for (const Stempel& s : stemple) {
        SCOPED_TRACE(s.tekst.toStdString());
        EXPECT_NEAR(CzasZKSEF(s.tekst), QDateTimeToDateTime(s.polska), 1e-8);
    }
    EXPECT_EQ(CzasZKSEF(QStringLiteral("10-06-2026")), 0.0);
    EXPECT_EQ(CzasZKSEF(QString()), 0.0);
}

TEST_F(KsefMetadane, PagesUntilHasMoreIsFalseAndDefaultsTheDates)
{
    skrypt({{QStringLiteral("POST /invoices/query/metadata"),
             odpowiedzi({strona(0, 250, true), strona(250, 250, true), strona(500, 10, false)})}});
    TGoToKsefResult r;
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject2, srPROD, r, QString(), 0, 0, profil.get());
    EXPECT_EQ(r.Faktur, 510);
    EXPECT_EQ(r.Paczki.size(), 3);
    EXPECT_EQ(r.Netto, Currency::fromUnits(1005000) * 510);
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(z[i].value(QStringLiteral("path")).toString(),
                  QStringLiteral("/v2/invoices/query/metadata?pageOffset=%1&pageSize=250&sortOrder=Desc").arg(i));
        // Today 15 June: three months back plus a day, and no "to".
        EXPECT_EQ(z[i].value(QStringLiteral("body")).toString(),
                  QStringLiteral("{\"subjectType\":\"Subject2\",\"dateRange\":{\"from\":\"2026-03-16T00:00:00+01:00\","
                                 "\"dateType\":\"PermanentStorage\",\"restrictToPermanentStorageHwmDate\":true}}"));
    }
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Ilość faktur: 510")))
        << ScriptedMessages::instance().shown.last().text.toStdString();
    // Each page is its own package with its own summary.
    EXPECT_EQ(r.Paczki[2]->Pozycji(), 10);
    EXPECT_TRUE(r.Paczki[2]->jestWynikPaczki());
}

TEST_F(KsefMetadane, ATruncatedAnswerGoesOnFromTheOldestDateWithoutDuplicates)
{
    // Page 0 reaches the cap; the new range ends at the oldest row and KSeF repeats the two
    // rows at that border.
    skrypt({{QStringLiteral("POST /invoices/query/metadata"),
             odpowiedzi({strona(0, 250, true, true), strona(248, 100, false)})}});
    TGoToKsefResult r;
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject1, srPROD, r, QString(), 0, 0, profil.get());
    EXPECT_EQ(r.Faktur, 348);
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 2);
    EXPECT_TRUE(z[1].value(QStringLiteral("path")).toString().contains(QStringLiteral("pageOffset=0&")));
    // The oldest row of page 0 was stored at 14 June 18:51 Polish time (a stamp without offset);
    // the new range ends a second after it, in summer time.
    EXPECT_TRUE(z[1].value(QStringLiteral("body")).toString().contains(QStringLiteral("\"to\":\"2026-06-14T18:51:01+02:00\"")))
        << z[1].value(QStringLiteral("body")).toString().toStdString();
}

TEST_F(KsefMetadane, MembersNamedLikeACountLineBuildNoRows)
{
    // 30 bytes of "#" once made the reader build 100 000 000 rows (a minute, over a gigabyte);
    // the rows are the invoices that arrived, and a third-subject count is the subjects there.
    QJsonObject strona2 = strona(0, 2, false);
    QJsonArray faktury = strona2.value(QStringLiteral("invoices")).toArray();
    QJsonObject pierwsza = faktury.at(0).toObject();
    pierwsza[QStringLiteral("thirdSubjects")] = QJsonObject{{QStringLiteral("#"), QStringLiteral("2000000000")}};
    faktury[0] = pierwsza;
    strona2[QStringLiteral("invoices")] = faktury;
    strona2[QStringLiteral("invoices/#")] = QStringLiteral("100000000");
    skrypt({{QStringLiteral("POST /invoices/query/metadata"),
             QJsonArray{QJsonObject{{QStringLiteral("status"), 200},
                                    {QStringLiteral("body"), QStringLiteral(R"({"hasMore":false,"invoices":{"#":"100000000"}})")},
                                    {QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Content-Type"),
                                                                                      QStringLiteral("application/json")}}}},
                        QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), strona2}}}}});
    QElapsedTimer t;
    t.start();
    const qint64 przed = testzasoby::szczytPamieci();
    TGoToKsefResult pusta;
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject2, srPROD, pusta, QString(), 0, 0, profil.get());
    EXPECT_EQ(pusta.Faktur, 0);
    ASSERT_EQ(pusta.Paczki.size(), 1);
    EXPECT_EQ(pusta.Paczki[0]->Pozycji(), 0);

    ScriptedMessages::instance().answer({true});   // a second query on one day asks first
    TGoToKsefResult dwie;
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject2, srPROD, dwie, QString(), 0, 0, profil.get());
    EXPECT_EQ(dwie.Faktur, 2);
    ASSERT_EQ(dwie.Paczki.size(), 1);
    auto* lista = dynamic_cast<TMetaFaktury*>(dwie.Paczki[0]->Wyniki());
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->Ile(), 2);
    EXPECT_EQ(lista->Wiersz(0)->GetInteger(2), 0);
    EXPECT_EQ(lista->Wiersz(0)->numerKSEF(), numerKSEF(0));
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_LT(testzasoby::szczytPamieci() - przed, 64 * 1024 * 1024);
}

TEST_F(KsefMetadane, ASecondQueryOnOneDayAsksFirst)
{
    skrypt({{QStringLiteral("POST /invoices/query/metadata"), odpowiedzi({strona(0, 1, false), strona(1, 1, false)})}});
    TGoToKsefResult r;
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject2, srPROD, r, QString(), 0, 0, profil.get());
    ScriptedMessages::instance().clear();
    EXPECT_THROW(TGotoKSEF::PobierzMetadaneFaktur(tpSubject2, srPROD, r, QString(), 0, 0, profil.get()), EAbort);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    const QString pytanie = ScriptedMessages::instance().shown[0].text;
    EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Czy pobrać metadane faktur zakupowych? Już dziś były pobierane.")))
        << pytanie.toStdString();
    EXPECT_FALSE(pytanie.contains(QStringLiteral("UZUPEŁNIJ NUMER KSEF")));
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Ostatnia paczka jest z: 15-06-2026 10:00")));
    EXPECT_EQ(zapytania().size(), 1);
    // Agreed, it asks again.
    ScriptedMessages::instance().answer({true});
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject2, srPROD, r, QString(), 0, 0, profil.get());
    EXPECT_EQ(zapytania().size(), 2);
    // A request whose go flag is off does nothing.
    TPobierzMetadaneFakturKSEF wg;
    EXPECT_THROW(TGotoKSEF::PobierzMetadaneWg(wg, profil.get(), r), EAbort);
    EXPECT_EQ(zapytania().size(), 2);
}

TEST_F(KsefMetadane, AnInvoiceIsTakenFromDiskOrARecentDownloadBeforeItIsFetched)
{
    QFile wzor(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/") +
               QDir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples")).entryList({QStringLiteral("*.xml")}).value(0));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    const QByteArray xml = wzor.readAll();
    TMetadaneFaktury m;
    m.NumerKSEF = numerKSEF(7);
    m.DataWystawienia = QDateTimeToDateTime(QDateTime(QDate(2026, 5, 28), QTime(0, 0)));
    const QString plik = TGotoKSEF::PlikFaktury(2, m);
    EXPECT_TRUE(plik.endsWith(QStringLiteral("/KSEF/Podmiot2/2026-05/") + m.NumerKSEF + QStringLiteral(".xml"))) << plik.toStdString();
    EXPECT_EQ(TGotoKSEF::PlikFaktury(4, m), QString());

    // Downloaded: saved under Podmiot2 and the month of issue.
    skrypt({{QStringLiteral("GET /invoices/ksef/{ksefNumber}"),
             QJsonArray{QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), QString::fromUtf8(xml)},
                                    {QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Content-Type"),
                                                                                       QStringLiteral("application/xml")}}}}}}});
    ScriptedMessages::instance().answer({true});
    TXMLFaktura dok;
    EXPECT_TRUE(TGotoKSEF::DajFakture(2, srPROD, dok, m, profil.get()));
    EXPECT_TRUE(dok.Przypisany());
    EXPECT_TRUE(QFileInfo::exists(plik));
    ASSERT_EQ(zapytania().size(), 1);
    EXPECT_EQ(zapytania()[0].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/invoices/ksef/") + m.NumerKSEF);

    // On disk: no call, no question.
    ScriptedMessages::instance().clear();
    EXPECT_TRUE(TGotoKSEF::DajFakture(2, srPROD, dok, m, profil.get()));
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    // Gone from disk but in the package of today: taken from it, the file written back.
    QFile::remove(plik);
    EXPECT_TRUE(TGotoKSEF::DajFakture(2, srPROD, dok, m, profil.get()));
    EXPECT_TRUE(QFileInfo::exists(plik));
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.contains(QStringLiteral("Przy okazji uzupełniłem plik na dysku.")))
        << ScriptedMessages::instance().shown[0].text.toStdString();
    EXPECT_EQ(zapytania().size(), 1);

    // Eight days later the package no longer counts: KSeF is asked (declined here).
    QFile::remove(plik);
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 23), QTime(10, 0, 0)));
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(TGotoKSEF::DajFakture(2, srPROD, dok, m, profil.get()));
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Czy pobrać z KSEF fakturę XML?")))
        << ScriptedMessages::instance().shown[0].text.toStdString();
    EXPECT_EQ(zapytania().size(), 1);
}

// An invoice found in a recent package while its file on disk cannot be read (and the user keeps
// it): the found XML is used, the unreadable file stays as it was, and the message does not
// claim the file was completed.
TEST_F(KsefMetadane, AFoundInvoiceClaimsNoFileItDidNotWrite)
{
    QFile wzor(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/") +
               QDir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples")).entryList({QStringLiteral("*.xml")}).value(0));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    const QByteArray xml = wzor.readAll();
    TMetadaneFaktury m;
    m.NumerKSEF = numerKSEF(8);
    m.DataWystawienia = QDateTimeToDateTime(QDateTime(QDate(2026, 5, 28), QTime(0, 0)));
    const QString plik = TGotoKSEF::PlikFaktury(2, m);
    skrypt({{QStringLiteral("GET /invoices/ksef/{ksefNumber}"),
             QJsonArray{QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), QString::fromUtf8(xml)},
                                    {QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Content-Type"),
                                                                                       QStringLiteral("application/xml")}}}}}}});
    ScriptedMessages::instance().answer({true});
    TXMLFaktura dok;
    ASSERT_TRUE(TGotoKSEF::DajFakture(2, srPROD, dok, m, profil.get()));
    ASSERT_TRUE(QFileInfo::exists(plik));

    const QByteArray zepsuty("<Faktura>nie do odczytu");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(zepsuty);
    }
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});   // "Ukryć go?": no, the file stays
    EXPECT_TRUE(TGotoKSEF::DajFakture(2, srPROD, dok, m, profil.get()));
    EXPECT_TRUE(dok.Przypisany());
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 2);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.contains(QStringLiteral("istnieje, ale nie można go odczytać")));
    const QString info = ScriptedMessages::instance().shown[1].text;
    EXPECT_TRUE(info.startsWith(QStringLiteral("Zlokalizowałem dane XML faktury KSEF"))) << info.toStdString();
    EXPECT_FALSE(info.contains(QStringLiteral("uzupełniłem"))) << info.toStdString();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), zepsuty) << "nothing was written over the file";
    EXPECT_EQ(zapytania().size(), 1);
}

// A downloaded e-invoice is stored as the server sent it: CR LF line ends and the line break
// inside the root's start tag included, so the file's SHA-256 is the hash KSeF holds. Reading
// the stored file and saving it again keeps the bytes too.
TEST_F(KsefMetadane, ADownloadedInvoiceIsStoredByteForByte)
{
    for (const QString& plikWzoru : {QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_15.xml"),
                                     QStringLiteral(WOX_SOURCE_DIR "/tests/common/fa3/rachunek_P11.xml")}) {
        SCOPED_TRACE(plikWzoru.toStdString());
        QFile wzor(plikWzoru);
        ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
        const QByteArray wyslane = wzor.readAll();
        ASSERT_TRUE(wyslane.contains("\r\n"));
        const qsizetype korzen = wyslane.indexOf("<Faktura");
        ASSERT_TRUE(wyslane.mid(korzen, wyslane.indexOf('>', korzen) - korzen).contains("\r\n"));
        const QByteArray skrot = QCryptographicHash::hash(wyslane, QCryptographicHash::Sha256);
        TMetadaneFaktury m;
        m.NumerKSEF = numerKSEF(plikWzoru.endsWith(u"15.xml") ? 51 : 52);
        m.DataWystawienia = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        skrypt({{QStringLiteral("GET /invoices/ksef/{ksefNumber}"),
                 QJsonArray{QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), QString::fromUtf8(wyslane)},
                                        {QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Content-Type"),
                                                                                           QStringLiteral("application/xml")}}}}}}});
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true});
        TXMLFaktura dok;
        ASSERT_TRUE(TGotoKSEF::DajFakture(2, srPROD, dok, m, profil.get()));
        QFile zapisany(TGotoKSEF::PlikFaktury(2, m));
        ASSERT_TRUE(zapisany.open(QIODevice::ReadOnly));
        EXPECT_EQ(QCryptographicHash::hash(zapisany.readAll(), QCryptographicHash::Sha256).toHex(), skrot.toHex());
        zapisany.close();

        const TXMLFaktura wczytana = LoadFaktura(zapisany.fileName());
        EXPECT_FALSE(wczytana.Fa().Text(QStringLiteral("P_2")).isEmpty());
        const QString kopia = folder + QStringLiteral("kopia faktury.xml");
        wczytana.SaveToFile(kopia);
        QFile k(kopia);
        ASSERT_TRUE(k.open(QIODevice::ReadOnly));
        EXPECT_EQ(QCryptographicHash::hash(k.readAll(), QCryptographicHash::Sha256).toHex(), skrot.toHex());
    }
}

// KSeF's 10 000-row cap twice in a row: each new range ends a second after the oldest row
// reached, read from the answer's UTC stamps as Polish time and written back with its offset;
// the three pages are the API's requests (the stand-in refuses any other) and no row counts twice.
TEST_F(KsefMetadane, TheCapContinuationGoesOverThreePagesInTheApisDateTimes)
{
    auto stronaUtc = [](int pierwsza, int ile, bool hasMore, bool isTruncated) {
        QJsonArray f;
        for (int i = pierwsza; i < pierwsza + ile; ++i)
            f << faktura(i, QDateTime(QDate(2026, 6, 14), QTime(21, 0), Qt::UTC).addSecs(-600 * i).toString(Qt::ISODateWithMs));
        return QJsonObject{{QStringLiteral("hasMore"), hasMore}, {QStringLiteral("isTruncated"), isTruncated}, {QStringLiteral("invoices"), f}};
    };
    skrypt({{QStringLiteral("POST /invoices/query/metadata"),
             odpowiedzi({stronaUtc(0, 100, true, true), stronaUtc(99, 100, true, true), stronaUtc(198, 50, false, false)})}});
    TGoToKsefResult r;
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject1, srPROD, r, QString(), 0, 0, profil.get());
    EXPECT_EQ(r.Faktur, 248) << "rows 99 and 198 came twice";
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 3);
    // Row 99 was stored at 14 June 21:00 UTC less 990 minutes: 04:30 UTC, 06:30 in Poland;
    // row 198 at 14 June 21:00 UTC less 1980 minutes: 13 June 12:00 UTC, 14:00 in Poland.
    const QString poczatek = QStringLiteral("{\"subjectType\":\"Subject1\",\"dateRange\":{\"from\":\"2026-03-16T00:00:00+01:00\"");
    EXPECT_EQ(z[0].value(QStringLiteral("body")).toString(),
              poczatek + QStringLiteral(",\"dateType\":\"PermanentStorage\",\"restrictToPermanentStorageHwmDate\":true}}"));
    EXPECT_EQ(z[1].value(QStringLiteral("body")).toString(),
              poczatek + QStringLiteral(",\"to\":\"2026-06-14T06:30:01+02:00\",\"dateType\":\"PermanentStorage\","
                                        "\"restrictToPermanentStorageHwmDate\":true}}"));
    EXPECT_EQ(z[2].value(QStringLiteral("body")).toString(),
              poczatek + QStringLiteral(",\"to\":\"2026-06-13T14:00:01+02:00\",\"dateType\":\"PermanentStorage\","
                                        "\"restrictToPermanentStorageHwmDate\":true}}"));
    for (const QJsonObject& q : z)
        EXPECT_TRUE(q.value(QStringLiteral("path")).toString().endsWith(QStringLiteral("?pageOffset=0&pageSize=250&sortOrder=Desc")));
    // the rows keep their Polish storage time
    auto* lista = dynamic_cast<TMetaFaktury*>(r.Paczki[0]->Wyniki());
    ASSERT_TRUE(lista);
    EXPECT_EQ(DateTimeToQDateTime(lista->Wiersz(0)->dataWodowskazu()), QDateTime(QDate(2026, 6, 14), QTime(23, 0)));
}

// The query by invoice number, as the sales invoice's "Uzupełnij numer KSEF" makes it: the issue
// day less two days to two days after, as whole Polish days with their offset.
TEST_F(KsefMetadane, TheQueryByNumberAsksForPolishDaysTheApiTakes)
{
    skrypt({{QStringLiteral("POST /invoices/query/metadata"), odpowiedzi({strona(0, 1, false)})}});
    const TDateTime dzien = QDateTimeToDateTime(QDateTime(QDate(2026, 3, 28), QTime(0, 0)));
    TGoToKsefResult r;
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject1, srPROD, r, QStringLiteral("FV/0"), dzien + 2, dzien - 1, profil.get());
    EXPECT_EQ(r.Faktur, 1);
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 1);
    // 26 March is still winter time, 30 March already summer time
    EXPECT_EQ(z[0].value(QStringLiteral("body")).toString(),
              QStringLiteral("{\"subjectType\":\"Subject1\",\"dateRange\":{\"from\":\"2026-03-26T00:00:00+01:00\","
                             "\"to\":\"2026-03-30T00:00:00+02:00\",\"dateType\":\"Issue\"},\"invoiceNumber\":\"FV/0\"}"));
}

#include "MailFixtures.h"
#include "core/woxStrings.h"
#include "mail/woxChilkat.h"
#include "mail/woxChilkatJson.h"
#include "core/woxObjectList.h"

#include <QFileInfo>
#include <QList>
#include <functional>

namespace {

// A small published object: the kinds the dump writes, in declaration order.
class TJsonProbe : public TwoxSimpleObject {
    WOX_CLASS(TJsonProbe, TwoxSimpleObject)
public:
    QString Numer() const { return numer; }
    void SetNumer(const QString& v) { numer = v; }
    TDateTime Data() const { return data; }
    void SetData(TDateTime v) { data = v; }
    Currency Kwota() const { return kwota; }
    void SetKwota(Currency v) { kwota = v; }
    Currency Zaliczka() const { return zaliczka; }
    void SetZaliczka(Currency v) { zaliczka = v; }
    Currency Cena() const { return cena; }
    void SetCena(Currency v) { cena = v; }
    Currency Rabat() const { return rabat; }
    void SetRabat(Currency v) { rabat = v; }
    bool Zaplacona() const { return zaplacona; }
    void SetZaplacona(bool v) { zaplacona = v; }
    int Pozycji() const { return pozycji; }
    void SetPozycji(int v) { pozycji = v; }
    QString Uwagi() const { return uwagi; }
    void SetUwagi(const QString& v) { uwagi = v; }
    QString Dane_base64() const { return QStringLiteral("AAAA"); }
    QString Wyliczone() const { return QStringLiteral("tylko do odczytu"); }

    QString numer, uwagi;
    TDateTime data = 0;
    Currency kwota, zaliczka, cena, rabat;
    bool zaplacona = false;
    int pozycji = 0;
};

WOX_DEFINE_CLASS(TJsonProbe,
    WOX_PROP(Numer, Numer, SetNumer),
    WOX_DATE(Data, Data, SetData),
    WOX_PROP(Kwota, Kwota, SetKwota),
    WOX_PROP(Zaliczka, Zaliczka, SetZaliczka),
    WOX_PROP(Cena, Cena, SetCena),
    WOX_PROP(Rabat, Rabat, SetRabat),
    WOX_PROP(Zaplacona, Zaplacona, SetZaplacona),
    WOX_PROP(Pozycji, Pozycji, SetPozycji),
    WOX_PROP(Uwagi, Uwagi, SetUwagi),
    WOX_PROP_RO(Dane_base64, Dane_base64),
    WOX_PROP_RO(Wyliczone, Wyliczone))

TJsonProbe probe()
{
    TJsonProbe p;
    p.numer = QStringLiteral("FV/1/2026 \"ż\"");
    p.data = EncodeDateTime(2026, 6, 15);
    p.kwota = Currency::fromInt(12);
    p.zaliczka = Currency::fromUnits(125000);
    p.cena = Currency::fromUnits(123456);
    p.rabat = Currency::fromUnits(-5000);
    p.pozycji = 3;
    return p;
}

} // namespace

TEST(JsonExport, DumpKeepsMemberOrderSecondsAndAmounts)
{
    TJsonProbe p = probe();
    QString text;
    TWoxChilkat::ObiektDoJSON(&p, 0, text);
    const QString golden = QStringLiteral(
        "{\r\n"
        "  \"Numer\": \"FV/1/2026 \\\"ż\\\"\",\r\n"
        "  \"Data\": \"2026-06-15T00:00:00\",\r\n"
        "  \"Data-u\": 1781481600,\r\n"
        "  \"Kwota\": 12,\r\n"
        "  \"Zaliczka\": 12.50,\r\n"
        "  \"Cena\": 12.3456,\r\n"
        "  \"Rabat\": -0.50,\r\n"
        "  \"Zaplacona\": false,\r\n"
        "  \"Pozycji\": 3,\r\n"
        "  \"Uwagi\": \"\",\r\n"
        "  \"Wyliczone\": \"tylko do odczytu\"\r\n"
        "}");
    EXPECT_EQ(text, golden);
}

TEST(JsonExport, FlagsLeaveOutEmptyAndReadOnlyValues)
{
    TJsonProbe p = probe();
    p.uwagi = QStringLiteral("<p>Płatne <b>przelewem</b></p>");
    auto node = TWoxChilkat::ObiektDoObiektuJSON(&p, jfBezPustych | jfBezTylkoDoOdczytu, QString());
    EXPECT_EQ(node->Member(QStringLiteral("Zaplacona")), nullptr);
    EXPECT_EQ(node->Member(QStringLiteral("Wyliczone")), nullptr);
    EXPECT_EQ(node->Member(QStringLiteral("Dane_base64")), nullptr);
    ASSERT_NE(node->Member(QStringLiteral("Uwagi")), nullptr);
    EXPECT_FALSE(node->Member(QStringLiteral("Uwagi"))->Text().contains(QLatin1Char('<')));
    EXPECT_TRUE(node->Member(QStringLiteral("Uwagi"))->Text().contains(QStringLiteral("Płatne")));
}

TEST(JsonExport, FileExportIsUtf8)
{
    TJsonProbe p = probe();
    const QString file = testenv::makeDir(QStringLiteral("json")) + QStringLiteral("/obiekt.json");
    TExportDataSetResult r;
    TWoxChilkat::ObiektDoPlikuJSON(&p, file, r);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Komunikaty, QStringLiteral("Zapisałem plik."));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(r.Rozmiar, bytes.size());
    EXPECT_TRUE(bytes.contains("FV/1/2026 \\\"\xc5\xbc\\\""));
}

// Both file exports run under the hourglass and make a folder that is not there yet, as the
// program's text writer does.
TEST(JsonExport, FileExportsShowTheHourglassAndMakeTheirFolder)
{
    TJsonProbe a = probe();
    TwoxObjectList lista;   // an empty list still writes its array
    const struct {
        const char* eksport;
        std::function<void(const QString&, TExportDataSetResult&)> zapisz;
    } cases[] = {
        {"ObiektDoPlikuJSON", [&a](const QString& f, TExportDataSetResult& r) { TWoxChilkat::ObiektDoPlikuJSON(&a, f, r); }},
        {"ListaDoJSON", [&lista](const QString& f, TExportDataSetResult& r) { TWoxChilkat::ListaDoJSON(&lista, f, r); }},
    };
    QList<bool> klepsydra;
    AppHooks.Hourglass = [&klepsydra](bool on) { klepsydra << on; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eksport);
        klepsydra.clear();
        const QString file = testenv::makeDir(QStringLiteral("json eksport")) + QStringLiteral("/nowy folder ") +
                             QString::fromLatin1(c.eksport) + QStringLiteral("/dane.json");
        TExportDataSetResult r;
        c.zapisz(file, r);
        EXPECT_TRUE(r.Ok);
        EXPECT_TRUE(r.Komunikaty.startsWith(QStringLiteral("Zapisałem plik."))) << r.Komunikaty.toStdString();
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(r.Rozmiar, QFileInfo(file).size());
        EXPECT_EQ(klepsydra, (QList<bool>{true, false}));
    }
    AppHooks.Hourglass = nullptr;
}

TEST(JsonPaths, AnswersFlattenIntoPathLines)
{
    TWynikJSON r;
    TWoxChilkat::ParsujTabliceJSON(QStringLiteral(R"([{"certificate":"MIIB","usage":["KsefTokenEncryption"]},
                                                     {"certificate":"MIIC","usage":["SymmetricKeyEncryption"]}])"),
                                   r);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Lista->JoinLines(QStringLiteral("\n")),
              QStringLiteral("/#=2\n/0/certificate=MIIB\n/0/usage/#=1\n/0/usage/0=KsefTokenEncryption\n"
                             "/1/certificate=MIIC\n/1/usage/#=1\n/1/usage/0=SymmetricKeyEncryption"));

    TWoxChilkat::ParsujJSON(QStringLiteral(R"({"dateRange":{"from":"2026-06-01"},"ok":true})"), r);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Lista->JoinLines(QStringLiteral("\n")), QStringLiteral("dateRange/from=2026-06-01\nok=true"));

    TWoxChilkat::ParsujJSON(QString(), r);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Lista, nullptr);
    TWoxChilkat::ParsujJSON(QStringLiteral("to nie JSON"), r);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Lista->Count(), 0);
}

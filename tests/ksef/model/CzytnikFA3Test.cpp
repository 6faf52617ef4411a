// A document from a received FA(3) invoice: every official sample read and written again with
// the same sums, the refusal lines of amounts and rates that disagree, and the rules of rows,
// parties, currency and payment.
#include "FakturyKsefFixture.h"
#include "core/woxClasses.h"
#include "core/WoxFiles.h"
#include "ksef/model/ksefImportFA3.h"
#include "ksef/model/ksefSekcjeFA3.h"

#include <QDir>
#include <QFile>

namespace {

using CzytnikFA3 = FakturyKsefTest;

QString probkaFA3(const QString& nazwa)
{
    QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/") + nazwa);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString zamienRaz(QString tekst, const QString& z, const QString& na)
{
    const qsizetype at = tekst.indexOf(z);
    EXPECT_GE(at, 0) << z.toStdString();
    if (at >= 0)
        tekst.replace(at, z.size(), na);
    return tekst;
}

std::unique_ptr<TFaktura> importuj(const QString& xml, TWynikImportuFakturyKSEF& w, TTypDekretacji dekretacja = tdSprzedaz,
                                   const TwoxClass& klasa = TFaktura::StaticClass())
{
    return CreateZXMLKSEF(klasa, dekretacja, false, w, QStringLiteral("{5B1C0F4E-0000-4000-8000-000000000001}"),
                          EncodeDateTime(2026, 6, 14), QStringLiteral("5261040828-20260614-0A1B2C3D4E5F-00"), xml);
}

QStringList liniePorownania(const TWynikImportuFakturyKSEF& w)
{
    QStringList out;
    for (const QString& l : w.Komunikaty.split(QStringLiteral("\r\n")))
        if (l.startsWith(QStringLiteral("Faktura nie zgrała się")))
            out << l.section(QStringLiteral(". Wyszło"), 0, 0);
    return out;
}

// The refusal lines of the rate check with the elements each compares.
struct PolaStawki {
    const char* linia;
    std::vector<const char*> pola;
};
const PolaStawki polaStawek[] = {
    {"Faktura nie zgrała się w kwotach", {"P_15"}},
    {"Faktura nie zgrała się w stawce 23%", {"P_13_1", "P_14_1"}},
    {"Faktura nie zgrała się w stawce 8%", {"P_13_2", "P_14_2"}},
    {"Faktura nie zgrała się w stawce 5%", {"P_13_3", "P_14_3"}},
    {"Faktura nie zgrała się w stawce taxi.", {"P_13_4", "P_14_4"}},
    {"Faktura nie zgrała się w stawce 0 KR.", {"P_13_6_1"}},
    {"Faktura nie zgrała się w stawce 0 WDT.", {"P_13_6_2"}},
    {"Faktura nie zgrała się w stawce 0 EX.", {"P_13_6_3"}},
    {"Faktura nie zgrała się w stawce zw.", {"P_13_7"}},
    {"Faktura nie zgrała się w stawce np I.", {"P_13_8"}},
    {"Faktura nie zgrała się w stawce np II.", {"P_13_9"}},
    {"Faktura nie zgrała się w stawce OO.", {"P_13_10"}},
    {"Faktura nie zgrała się w stawce OSS.", {"P_13_5"}},
};

TEST_F(CzytnikFA3, EverySampleReadAndWrittenAgain)
{
    // Samples whose own sums are not those of their rows as a sale imports them: corrections
    // (only the rows after correction come in), advance invoices (order rows, no invoice
    // rows), settlements (the total less the advances), rows without unit prices, a row
    // discount that the sample counts per unit, and sample 1, whose P_15 is a grosz above its
    // own net and VAT sums. Three samples carry rows without a rate (margin and a quantity-only
    // correction) and one a buyer without an address: the writer refuses those.
    struct Case {
        const char* plik;
        QStringList niezgodne;  // refusal lines of the reader
        const char* odmowa;     // the start of the writer's refusal; nullptr: written
    };
    const QString kw = QStringLiteral("Faktura nie zgrała się w kwotach");
    const QString s23 = QStringLiteral("Faktura nie zgrała się w stawce 23%");
    const QString s8 = QStringLiteral("Faktura nie zgrała się w stawce 8%");
    const QString bezStawki = QStringLiteral("Dla pozycji z VAT 0 lub zw trzeba podać ID techniczny stawki KSEF");
    const Case cases[] = {
        {"FA_3_Przykład_1.xml", {kw}, nullptr},         {"FA_3_Przykład_10.xml", {kw, s23}, nullptr},
        {"FA_3_Przykład_11.xml", {s23, s8}, nullptr},   {"FA_3_Przykład_13.xml", {}, nullptr},
        {"FA_3_Przykład_15.xml", {kw, s23}, "Adres kontrahenta jest obowiązkowy."},
        {"FA_3_Przykład_2.xml", {kw, s23}, nullptr},    {"FA_3_Przykład_21.xml", {}, nullptr},
        {"FA_3_Przykład_22.xml", {}, nullptr},          {"FA_3_Przykład_23.xml", {}, nullptr},
        {"FA_3_Przykład_25.xml", {kw, s23}, nullptr},   {"FA_3_Przykład_26.xml", {}, nullptr},
        {"FA_3_Przykład_4.xml", {kw, s23}, nullptr},    {"FA_3_Przykład_5.xml", {}, nullptr},
        {"FA_3_Przykład_6.xml", {kw, s23}, nullptr},    {"FA_3_Przykład_7.xml", {kw, s23}, "Dla pozycji"},
        {"FA_3_Przykład_8.xml", {}, "Dla pozycji"},     {"FA_3_Przykład_9.xml", {}, nullptr},
        {"Fa_3_Przykład_14.xml", {kw, s23, s8}, nullptr}, {"Fa_3_Przykład_17.xml", {kw, s23, s8}, nullptr},
        {"Fa_3_Przykład_18.xml", {kw, s23, s8}, nullptr}, {"Fa_3_Przykład_19.xml", {s23}, "Dla pozycji"},
    };
    const QDir dir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples"));
    ASSERT_EQ(dir.entryList({QStringLiteral("*.xml")}, QDir::Files).size(), int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plik);
        const QString xml = probkaFA3(QString::fromUtf8(c.plik));
        TWynikImportuFakturyKSEF w;
        auto d = importuj(xml, w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(w.OK);
        EXPECT_EQ(liniePorownania(w), c.niezgodne) << w.Komunikaty.toStdString();
        const TXMLFaktura probka = LoadFakturaXML(xml);
        const QString logPrzed = ReadLogLines(LogFileName()).join(u'\n');
        const TXMLFaktura zapis = BudujXMLKSEF(*d, true);
        if (c.odmowa) {
            EXPECT_FALSE(zapis.Przypisany());
            const QString log = ReadLogLines(LogFileName()).join(u'\n').mid(logPrzed.size());
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.odmowa))) << log.toStdString();
            continue;
        }
        oczekujPoprawnej(zapis);
        // An element differs between the sample and the document written again exactly when
        // the reader named its rate (or the total) as not agreeing.
        for (const PolaStawki& p : polaStawek) {
            bool rozne = false;
            for (const char* pole : p.pola)
                rozne = rozne || probka.Fa().Decimal(QString::fromLatin1(pole)) != zapis.Fa().Decimal(QString::fromLatin1(pole));
            EXPECT_EQ(rozne, c.niezgodne.contains(QString::fromUtf8(p.linia))) << p.linia;
        }
    }
}

} // namespace

// Processing a logged metadata query into the store of its subject: new rows are added once,
// known ones (same KSeF number, or same seller NIP and invoice number) are counted, and a
// package is processed only once.
#include "WymianaFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace wymiana;

namespace {

QJsonObject wierszMeta(const QString& numer, const QString& numerFa, const QString& nip = kSprzedawca)
{
    return QJsonObject{{QStringLiteral("ksefNumber"), numer},
                       {QStringLiteral("invoiceNumber"), numerFa},
                       {QStringLiteral("issueDate"), QStringLiteral("2026-02-15")},
                       {QStringLiteral("acquisitionDate"), QStringLiteral("2026-02-16T09:00:00")},
                       {QStringLiteral("permanentStorageDate"), QStringLiteral("2026-02-16T09:05:00")},
                       {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), nip}, {QStringLiteral("name"), QStringLiteral("ABC")}}},
                       {QStringLiteral("buyer"), QJsonObject{{QStringLiteral("identifier"), QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")},
                                                                                                       {QStringLiteral("value"), kNabywca}}}}},
                       {QStringLiteral("netAmount"), 100},
                       {QStringLiteral("grossAmount"), 123},
                       {QStringLiteral("vatAmount"), 23},
                       {QStringLiteral("currency"), QStringLiteral("PLN")},
                       {QStringLiteral("invoiceType"), QStringLiteral("Vat")}};
}

// A logged metadata call of Subject2 whose answer holds the rows.
std::unique_ptr<TNawigacjaKSEF> paczka(const QJsonArray& wiersze, int podmiot = tpSubject2)
{
    auto n = std::make_unique<TNawigacjaKSEF>();
    n->SetTypNawigacji(tkInvoicesQueryMetadata);
    n->SetSrodowisko(1);
    n->SetDataCzas(Now());
    n->SetApiPars_postReq(QStringLiteral("{\"subjectType\":\"Subject%1\"}").arg(podmiot));
    n->SethttpSuccess(true);
    n->SethttpStatus(200);
    n->SetContentType(QStringLiteral("application/json"));
    n->SetwideBODY(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("hasMore"), false},
                                                               {QStringLiteral("isTruncated"), false},
                                                               {QStringLiteral("invoices"), wiersze}})
                                         .toJson(QJsonDocument::Compact)));
    return n;
}

} // namespace

TEST_F(WymianaTest, APackageIsProcessedOnceIntoItsSubjectsStore)
{
    const QJsonArray trzy{wierszMeta(numerKSEF(1), QStringLiteral("FV/1")), wierszMeta(numerKSEF(2), QStringLiteral("FV/2")),
                          wierszMeta(numerKSEF(3), QStringLiteral("FV/3"))};
    auto p = paczka(trzy);
    const TWynikPrzetworzeniaPaczki w = PrzetworzPaczkeMetadanych(*p);
    EXPECT_TRUE(w.Zrobione);
    EXPECT_EQ(w.Wierszy, 3);
    EXPECT_EQ(w.Nowych, 3);
    EXPECT_TRUE(w.Bledy.isEmpty()) << w.Bledy.toStdString();
    EXPECT_TRUE(w.Opis.startsWith(QStringLiteral("Przetworzyłem 3 metadane faktur KSEF."))) << w.Opis.toStdString();
    EXPECT_TRUE(p->Przetworzoona());
    EXPECT_EQ(p->OpisPrzetwarzania(), w.Opis);
    TBazaX1* b2 = BazaMetaFakturKSEF(tpSubject2);
    ASSERT_EQ(b2->Count(), 3);
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject1)->Count(), 0);
    const TMetaFaktura* r = ZnajdzMetaWgNumeruKSEF(b2, numerKSEF(2));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numerFa(), QStringLiteral("FV/2"));
    EXPECT_EQ(r->bruttoWaluta(), Currency::fromInt(123));
    EXPECT_NE(r, p->Wyniki() ? static_cast<TMetaFaktury*>(p->Wyniki())->Wiersz(1) : nullptr) << "the store owns its own row";

    const TWynikPrzetworzeniaPaczki jeszcze = PrzetworzPaczkeMetadanych(*p);
    EXPECT_FALSE(jeszcze.Zrobione);
    EXPECT_EQ(jeszcze.Nowych, 0);
    EXPECT_TRUE(jeszcze.Bledy.startsWith(QStringLiteral("Ta paczka"))) << jeszcze.Bledy.toStdString();
    EXPECT_TRUE(jeszcze.Bledy.contains(QStringLiteral("została już przetworzona")));
    EXPECT_EQ(b2->Count(), 3);
}

TEST_F(WymianaTest, KnownRowsAreCountedNotAdded)
{
    PrzetworzPaczkeMetadanych(*paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/1"))}));
    // the same number; and another number with the same seller and invoice number
    auto p = paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/9")), wierszMeta(QStringLiteral("zly-numer"), QStringLiteral("FV/1"))});
    const TWynikPrzetworzeniaPaczki w = PrzetworzPaczkeMetadanych(*p);
    EXPECT_TRUE(w.Zrobione);
    EXPECT_EQ(w.Nowych, 0);
    EXPECT_EQ(w.Znanych, 2);
    EXPECT_TRUE(w.Opis.contains(QStringLiteral("Żadnych nowych"))) << w.Opis.toStdString();
    EXPECT_TRUE(w.Opis.contains(QStringLiteral("2 już mam w bazie")));
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject2)->Count(), 1);
}

TEST_F(WymianaTest, OtherOperationsAndSubjectsAreLeftAlone)
{
    auto inna = paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/1"))});
    inna->SetTypNawigacji(tkInvoicesQueryMetadata + 1);
    EXPECT_FALSE(PrzetworzPaczkeMetadanych(*inna).Zrobione);
    EXPECT_FALSE(inna->Przetworzoona());
    auto bez = paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/1"))}, 0);
    EXPECT_FALSE(PrzetworzPaczkeMetadanych(*bez).Zrobione);
    EXPECT_FALSE(bez->Przetworzoona());
    auto p3 = paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/1"))}, tpSubject3);
    EXPECT_TRUE(PrzetworzPaczkeMetadanych(*p3).Zrobione);
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject3)->Count(), 1);
}

// A malformed KSeF number or seller NIP identifies nothing: a row that shares one with a stored
// row (and nothing else) is a new invoice.
TEST_F(WymianaTest, MalformedNumbersAndNipsMatchNoStoredRow)
{
    const struct {
        const char* przypadek;
        int podmiot;   // each case in a store of its own
        QJsonObject wBazie, nowy;
    } przypadki[] = {
        {"the same malformed KSeF number", tpSubject2, wierszMeta(QStringLiteral("zly-numer"), QStringLiteral("FV/1")),
         wierszMeta(QStringLiteral("zly-numer"), QStringLiteral("FV/2"))},
        {"the same invoice number under the same malformed NIP", tpSubject3, wierszMeta(numerKSEF(5), QStringLiteral("FV/5"), QStringLiteral("123")),
         wierszMeta(numerKSEF(6), QStringLiteral("FV/5"), QStringLiteral("123"))},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        TBazaX1* b = BazaMetaFakturKSEF(p.podmiot);
        ASSERT_TRUE(PrzetworzPaczkeMetadanych(*paczka({p.wBazie}, p.podmiot)).Zrobione);
        ASSERT_EQ(b->Count(), 1);
        const TWynikPrzetworzeniaPaczki w = PrzetworzPaczkeMetadanych(*paczka({p.nowy}, p.podmiot));
        EXPECT_EQ(w.Nowych, 1);
        EXPECT_EQ(w.Znanych, 0);
        EXPECT_EQ(b->Count(), 2);
    }
    EXPECT_EQ(ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject2), QStringLiteral("zly-numer")), nullptr);
}

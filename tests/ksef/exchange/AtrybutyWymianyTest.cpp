// A received e-invoice whose <Fa> carries 100 000 attributes: the checks before a document is
// made refuse it at once and say why, instead of keeping the reader busy for minutes.
#include "WymianaFixture.h"

#include <QElapsedTimer>

using namespace wymiana;

TEST_F(WymianaTest, AReceivedInvoiceWithTooManyAttributesIsRefusedWithItsReason)
{
    QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const qsizetype at = xml.indexOf(QStringLiteral("<Fa>"));
    ASSERT_GE(at, 0);
    const int linia = int(xml.left(at).count(QLatin1Char('\n'))) + 1;
    QString atrybuty;
    for (int i = 0; i < 100000; ++i)
        atrybuty += QStringLiteral(" a%1=\"1\"").arg(i);
    xml.insert(at + 3, atrybuty);

    const QString numer = numerKSEF(60);
    auto* f = TFakturaKSEF::CreateZMetadanych(metadane(numer)).release();
    BazaFakturKSEF()->DodajObiekt(f, true);
    ASSERT_TRUE(f->ZapiszXML(xml));
    f->SetZAKUP(true);
    ScriptedMessages::instance().clear();
    QElapsedTimer t;
    t.start();
    const QStringList powody = f->PowodyOdmowyImportu();
    EXPECT_LT(t.elapsed(), 2000) << "the checks took " << t.elapsed() << " ms";
    EXPECT_FALSE(powody.isEmpty());
    // The stored file is read for the checks: the user is told why it cannot be.
    QStringList shown;
    for (const auto& r : ScriptedMessages::instance().shown)
        shown << r.text;
    EXPECT_TRUE(shown.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Nie wczytuję tego dokumentu XML: element <Fa> w linii %1 ma więcej niż 256 "
                                             "atrybutów, a program czyta elementy najwyżej z 256 atrybutami.")
                                  .arg(linia)))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_THROW(f->ZapiszJakoDokumentBezEdycji(), std::exception);
    EXPECT_LT(t.elapsed(), 4000);
}

// A received FA(3) with an element of very many attributes is refused at once, with the reason;
// an invoice file that is a link to a device or a pipe is refused before a byte is read.
#include "FakturyKsefFixture.h"
#include "TestEnv.h"
#include "core/woxTypes.h"
#include "ksef/model/ksefImportFA3.h"
#include "ksef/model/ksefSchema.h"

#include <QElapsedTimer>
#include <QFile>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using AtrybutyFA3 = FakturyKsefTest;

// Gives the sample with n attributes a0, a1 and so on added to its Fa element. The names differ
// because XML forbids repeating one within an element.
QString probkaZAtrybutami(int n)
{
    QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_1.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    QString atrybuty;
    for (int i = 0; i < n; ++i)
        atrybuty += QStringLiteral(" a%1=\"1\"").arg(i);
    const qsizetype at = xml.indexOf(QStringLiteral("<Fa>"));
    EXPECT_GE(at, 0);
    // Three characters past the match is just behind "<Fa", so n = 2 gives <Fa a0="1" a1="1">. The
    // search text includes the closing bracket, which keeps it from matching <Faktura.
    xml.insert(at + 3, atrybuty);
    return xml;
}

TEST_F(AtrybutyFA3, AReceivedInvoiceWithTooManyAttributesOnFaIsRefusedAtOnce)
{
    const QString xml = probkaZAtrybutami(100000);
    const int linia = int(xml.left(xml.indexOf(QStringLiteral("<Fa "))).count(QLatin1Char('\n'))) + 1;
    const QString powod = QStringLiteral("Nie wczytuję tego dokumentu XML: element <Fa> w linii %1 ma więcej niż 256 atrybutów, "
                                         "a program czyta elementy najwyżej z 256 atrybutami.")
                              .arg(linia);
    QElapsedTimer t;
    t.start();
    try {
        LoadFakturaXML(xml);
        ADD_FAILURE() << "read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), powod);
    }
    // The document maker takes it for a text that is no invoice, as any other.
    TWynikImportuFakturyKSEF w;
    EXPECT_THROW(CreateZXMLKSEF(TFaktura::StaticClass(), tdZakup, false, w, QStringLiteral("{5B1C0F4E-0000-4000-8000-000000000002}"),
                                EncodeDateTime(2026, 6, 14), QStringLiteral("5261040828-20260614-0A1B2C3D4E5F-01"), xml),
                 EAbort);
    // The timer has run since before the first read, so this one limit covers both LoadFakturaXML
    // and CreateZXMLKSEF.
    EXPECT_LT(t.elapsed(), 2000) << "the reader took " << t.elapsed() << " ms";

    // The same file opened as a file.
    const QString plik = folder + QStringLiteral("faktura źdźbło.xml");
    {
        // The inner scope closes the file, which flushes it to disk before LoadFaktura opens it.
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
    }
    t.restart();
    try {
        LoadFaktura(plik);
        ADD_FAILURE() << "read";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ma więcej niż 256 atrybutów"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(plik));
    }
    EXPECT_LT(t.elapsed(), 2000);
}

// args: invoice file, result file.
WOX_TEST_CHILD(fa3_plik_z_zewnatrz)
{
#if !defined(__SANITIZE_ADDRESS__)
    // Caps the child's address space at 4 GiB, so that reading an endless device would run out of
    // memory here instead of exhausting the machine. AddressSanitizer builds skip it because they
    // reserve far more address space than that.
    const rlimit lim{rlim_t(4) << 30, rlim_t(4) << 30};
    ::setrlimit(RLIMIT_AS, &lim);
#endif
    QString out;
    try {
        LoadFaktura(args.value(0));
        out = QStringLiteral("wczytana");
    } catch (const Exception& e) {
        // A refusal is also a normal result: the child returns 0 and the parent judges the text.
        // Only an unwritable result file gives 2.
        out = e.Message();
    }
    QFile f(args.value(1));
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(out.toUtf8());
    return 0;
}

// Each path is opened in a child process, since a pipe without a writer blocks its reader and
// /dev/zero never ends; either could hang the test run itself.
TEST_F(AtrybutyFA3, AnInvoiceFileThatIsADeviceOrAPipeIsNotRead)
{
    const QString zero = folder + QStringLiteral("zero.xml");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    const QString potok = folder + QStringLiteral("potok faktur.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(potok).constData(), 0600), 0);
    for (const QString& plik : {zero, potok}) {
        SCOPED_TRACE(plik.toStdString());
        const QString wynik = folder + QStringLiteral("wynik.txt");
        // Without this, the pipe's round could find the result left by the device's round.
        QFile::remove(wynik);
        ASSERT_EQ(testenv::runChild(QStringLiteral("fa3_plik_z_zewnatrz"), {plik, wynik}, 20000), 0) << "did not come back";
        QFile f(wynik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()),
                  QStringLiteral("Nie można otworzyć pliku faktury %1: to nie jest zwykły plik (urządzenie, potok lub gniazdo), "
                                 "program go nie czyta")
                      .arg(plik));
    }
}

} // namespace

// Writing and validating a large invoice against validating the same file alone. The goal is
// at most twice the time of the check alone; the test stops a writer that grows faster than
// the invoice (writing once took over a hundred times the check) and prints the ratio.
#include "FakturyKsefFixture.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxWalidatorFA3.h"

#include <QElapsedTimer>
#include <iostream>

namespace {

using WydajnoscFA3 = FakturyKsefTest;

TEST_F(WydajnoscFA3, ThousandLinesWrittenAndValidated)
{
    auto d = faktura();
    d->SetVATdlaKazdejPozycji(true);
    const char* stawki[] = {"23", "8", "5"};
    for (int i = 0; i < 1000; ++i) {
        TTowar* t = linia(*d, "3", "12.34", stawki[i % 3]);
        t->SetNazwa(QStringLiteral("Pozycja nr %1 – łożysko kulkowe").arg(i + 1));
        t->SetIndeks(QStringLiteral("IDX-%1").arg(i + 1));
    }
    ASSERT_TRUE(WalidatorGotowy());  // the schema is compiled once per run, outside both timings

    // Each side is the best of five runs, so a busy machine does not decide the ratio.
    qint64 pisanie = std::numeric_limits<qint64>::max();
    qint64 walidacja = std::numeric_limits<qint64>::max();
    QByteArray xml;
    for (int proba = 0; proba < 5; ++proba) {
        QElapsedTimer zegar;
        zegar.start();
        const TXMLFaktura root = XMLKSEF(*d);
        ASSERT_TRUE(root.Przypisany());
        const TWynikWalidatorFA3 w = TwoxWalidatorFA3::WalidujFakture(root);
        pisanie = std::min(pisanie, zegar.nsecsElapsed());
        ASSERT_TRUE(w.Poprawny) << w.Bledy.toStdString();
        xml = root.XmlElementu();

        zegar.restart();
        const TWynikWalidatorFA3 sama = TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(xml));
        walidacja = std::min(walidacja, zegar.nsecsElapsed());
        ASSERT_TRUE(sama.Poprawny);
    }
    EXPECT_EQ(LoadFakturaXML(xml).Fa().List(QStringLiteral("FaWiersz")).Count(), 1000);
    const double razy = double(pisanie) / double(std::max<qint64>(walidacja, 1));
    std::cout << "[ FA(3) ] 1000 lines: written and validated " << pisanie / 1000000 << " ms, validated alone "
              << walidacja / 1000000 << " ms, ratio " << razy << "\n";
    RecordProperty("zapis_i_walidacja_ms", int(pisanie / 1000000));
    RecordProperty("sama_walidacja_ms", int(walidacja / 1000000));
    // The aim is at most twice the check alone (about three times here on a quiet machine); the
    // bound only catches writing that grows with the square of the lines again (it was 127 times),
    // with room for a loaded test machine.
    EXPECT_LE(razy, 15.0);
}

} // namespace

// The fiscal sales analysis window offscreen: the period it is given reaches the analysis and
// the period label, one grid row per fiscal scheme with the "FP/RO" column empty, a change of
// the bar's period builds a new analysis, and the window opens by its registered name as the
// fiscal reports list opens it.
#include "PodatkiFixture.h"

#include "core/woxDaty.h"
#include "core/woxKalendarz.h"
#include "shell/ui/woxRejestrOkien.h"
#include "tax/ui/TeFiskalne_Analiza.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"

#include <QLabel>
#include <memory>

namespace {

// Takes year, month, day. Period ends below are the last day itself, such as 30 April, not the
// first day after.
TDateTime Da(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// Replaces the analysis with a stub through the global hook, so the tests see which periods the
// window asks for and control what it gets back.
class OknoAnalizyFiskalnejTest : public PodatkiTest {
protected:
    void SetUp() override
    {
        PodatkiTest::SetUp();
        AnalizaFiskalnaHooks.Analiza = [this](TDateTime od, TDateTime do_) {
            // Recorded before the result is built, so the size already counts this call: the first
            // analysis returns 3 in Ilosc, the second 6. The figure tells which call produced the
            // rows on show.
            okresy << qMakePair(od, do_);
            QList<TElementAnalizyFiskalnej> r;
            TElementAnalizyFiskalnej a;
            a.Litera = QStringLiteral("A");
            a.Opis = QStringLiteral("Paragon bez NIP");
            a.JestRO = true;
            a.Ilosc = a.Ile_RO = int(okresy.size()) * 3;
            a.DoVAT = Zl("23");
            a.DoPIT = Zl("100");
            r << a;
            TElementAnalizyFiskalnej f;
            f.Litera = QStringLiteral("F");
            f.Opis = QStringLiteral("Faktura dla firmy, fiskalizowana");
            f.JestRO = f.JestFP = f.JestJPK = true;
            // Filled FP and JPK counts here, and an RO count in the first scheme, make the check
            // for an empty "FP/RO" column meaningful.
            f.Ilosc = f.Ile_FP = f.Ile_JPK = 1;
            f.DoNK = Zl("4.56");
            r << f;
            return r;
        };
    }
    void TearDown() override
    {
        // The stub captures this fixture, so it must be gone before the fixture is destroyed. The
        // window name is removed after both tests, though just one of them registers it.
        AnalizaFiskalnaHooks = TAnalizaFiskalnaHooks();
        WyrejestrujOkno(QStringLiteral("TeFiskalne_Analiza"));
        PodatkiTest::TearDown();
    }
    QList<QPair<TDateTime, TDateTime>> okresy;
};

TEST_F(OknoAnalizyFiskalnejTest, OkresWierszeINowaAnalizaPoZmianie)
{
    TeFiskalne_Analiza okno;
    okno.SetDataOd(Da(2026, 4, 1));
    okno.SetDataDo(Da(2026, 4, 30));
    EXPECT_TRUE(okresy.isEmpty()) << "nothing is analysed before the window shows";
    okno.FormShow();
    // Stops the test here if no analysis ran, since the next line reads the first element.
    ASSERT_EQ(okresy.size(), 1) << "the whole period once, not its start alone";
    EXPECT_EQ(okresy[0], qMakePair(Da(2026, 4, 1), Da(2026, 4, 30)));
    EXPECT_EQ(okno.lbOkres->text(), PeriodText(true, Da(2026, 4, 1), Da(2026, 4, 30)));
    EXPECT_TRUE(okno.lbOkres->text().contains(QStringLiteral("kwiecień"))) << okno.lbOkres->text().toStdString();
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Analiza fiskalna sprzedaży"));

    ASSERT_EQ(okno.GetAnaliza().size(), 2);
    // Data starts below the header rows, so r0 is scheme A and r0 + 1 is scheme F, in the order
    // the stub returned them.
    const int r0 = okno.sg->FixedRows();
    EXPECT_EQ(okno.sg->GetCellText(1, r0, true), QStringLiteral("A"));
    EXPECT_EQ(okno.sg->GetCellText(6, r0, true), QStringLiteral("Paragon bez NIP"));
    EXPECT_EQ(okno.sg->GetCellText(7, r0, true), QStringLiteral("3"));
    EXPECT_EQ(okno.sg->GetCellText(6, r0 + 1, true), QStringLiteral("Faktura dla firmy, fiskalizowana"));
    for (int r = r0; r < r0 + 2; ++r)
        EXPECT_TRUE(okno.sg->GetCellText(4, r, true).isEmpty()) << "FP/RO stays empty, row " << r;

    // The bar's change to May analyses May anew.
    okno.belka->SetDataOd(Da(2026, 5, 1));
    // Each of the two setters may start an analysis of its own, so the checks below take at least
    // two calls and look at the last one, which must have both May dates.
    okno.belka->SetDataDo(Da(2026, 5, 31));
    ASSERT_GE(okresy.size(), 2);
    EXPECT_EQ(okresy.last(), qMakePair(Da(2026, 5, 1), Da(2026, 5, 31)));
    EXPECT_TRUE(okno.lbOkres->text().contains(QStringLiteral("maj"))) << okno.lbOkres->text().toStdString();
    // Scaled by the number of calls so far: 6 after two, 9 after three. Rows kept from April would
    // still show 3.
    EXPECT_EQ(okno.GetAnaliza()[0].Ilosc, int(okresy.size()) * 3) << "the shown analysis is the new one";
    EXPECT_EQ(okno.DataOd(), Da(2026, 5, 1));
}

TEST_F(OknoAnalizyFiskalnejTest, OtwieraneWedlugNazwyZOkresem)
{
    ZarejestrujAnalizeFiskalna();
    const TFormClass klasa = FormaKlasy(QStringLiteral("TeFiskalne_Analiza"));
    ASSERT_TRUE(bool(klasa));
    // Created without a parent, so the pointer here is the sole owner.
    std::unique_ptr<TwoxForm> okno(klasa.create(nullptr));
    // The dates go in by property name because the caller holds just the base form type. A name
    // the class does not declare would become a dynamic property and the period would not reach
    // the analysis, which the last check would catch.
    okno->setProperty("DataOd", Da(2026, 3, 1));
    okno->setProperty("DataDo", Da(2026, 3, 31));
    auto* a = qobject_cast<TeFiskalne_Analiza*>(okno.get());
    ASSERT_NE(a, nullptr);
    a->FormShow();
    ASSERT_EQ(okresy.size(), 1);
    EXPECT_EQ(okresy[0], qMakePair(Da(2026, 3, 1), Da(2026, 3, 31)));
}

} // namespace

// The warehouse window's "Tabela dokumentu" as the program opens it: the document's print
// table in the program's grid, the quantity never summed in the footer (two lines of one unit
// included), and the name column carrying the footer's label and the spare width.
#include "GlowneOknoWTescie.h"

#include "core/woxTypes.h"
#include "documents/woxDef_Towary.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "warehouse/ui/TeMagazyn.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class TabelaDokumentuPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    TabelaDokumentuPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Tabel"), QStringLiteral("Tabela Łódź sp. z o.o.")) {}
};

TEST_F(TabelaDokumentuPoStarcie, IloscBezSumyANazwaNiesieStopke)
{
    auto* wz = new TWZ();
    wz->SetNumer(QStringLiteral("WZ 2/2026"));
    // Dating the document at the start of the bar's own range ties it to that range instead of to
    // the day the test runs.
    wz->SetDataWystawienia(GlownaBelka->GetDataOd());
    const struct {
        const char* nazwa;
        int ilosc;
    } linie[] = {{"Wiertarka", 2}, {"Wkrętarka", 3}};
    // Both lines share the unit, price and VAT rate, so 2 + 3 = 5 would be a meaningful total; the
    // empty footer checked below therefore can't be put down to mixed units.
    for (const auto& l : linie) {
        auto* t = new TTowar(0, wz);
        t->SetNazwa(QString::fromUtf8(l.nazwa));
        t->SetIlosc(Currency::fromInt(l.ilosc));
        t->Setjm(QStringLiteral("szt."));
        t->SetCena(Currency::fromInt(10));
        t->SetStawkaVAT(Currency::fromInt(23));
        wz->DodajPozycje(t);
    }
    BazaMagazynu()->AddItem(wz);

    auto* m = qobject_cast<TeMagazyn*>(okno->OtworzZakladke(QStringLiteral("TeMagazyn"), QStringLiteral("Magazyn"), 0));
    ASSERT_NE(m, nullptr);
    // The call goes by name through the meta-object, so a renamed or non-invokable Refill compiles
    // but returns false and stops the test here.
    ASSERT_TRUE(QMetaObject::invokeMethod(m, "Refill"));
    m->sg->SelectObject(wz);
    ASSERT_EQ(m->sg->CurrentObject(), wz) << komunikaty().toStdString();
    m->pcDolny->setCurrentWidget(m->sgTabela);
    m->PokazDolny();
    QCoreApplication::processEvents();
    TwoxGrid* g = m->sgTabela;
    ASSERT_EQ(g->DataRowCount(), 2);
    const QStringList naglowki = g->ColumnHeaders();
    const int nazwa = int(naglowki.indexOf(QStringLiteral("nazwa towaru lub usługi")));
    const int ilosc = int(naglowki.indexOf(QStringLiteral("ilość")));
    // indexOf gives -1 for a missing header, and the strict comparison also rejects column 0; the
    // failure message lists the headers found.
    ASSERT_GT(nazwa, 0) << naglowki.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(ilosc, 0) << naglowki.join(QLatin1Char('|')).toStdString();
    // The second data row holds the quantity 3, which proves the index points at quantities before
    // the footer is read; matching only the prefix leaves room for decimals or a unit.
    EXPECT_TRUE(g->GetCellText(ilosc, g->FirstDataRow() + 1, true).startsWith(QLatin1Char('3')));
    EXPECT_EQ(g->FooterText(ilosc), QString()) << "the print's sum row never sums a quantity, and neither does the grid";
    EXPECT_EQ(g->MaxCol(), nazwa) << "the name column is the footer's label column";
}

} // namespace

// Extra and hidden columns kept per window class in the registry, and the summary record of
// the object last added or edited in a module.
#include "GridFixtures.h"

#include "core/woxReg.h"

#include <QMainWindow>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The key ends in the window's class; the values under it start with the grid's object name, as in
// sgFaktury:Ukryte, so several grids of one window can share the key.
const QString kGridColumnsKey = QStringLiteral("SOFTWARE\\WOX\\TGridWindow");

QString gridRegString(const QString& key, const QString& name) { return TwoxReg(key).GetString(name); }

} // namespace

// Runs a full round trip: the first grid writes its choices when it is destroyed, and a second one
// of the same window class must pick them up while it is being built.
TEST(GridColumns, ChoicesAreSavedAndRestoredPerWindowClass)
{
    {
        GridFixture f;
        f.keepChoices = true;
        // Items may carry a second part after a bar; it is not kept, so "Licznik|liczba" reads
        // back as "Licznik".
        f.grid->SetExtraColumnsText(QStringLiteral("Uwagi\r\nLicznik|liczba"));
        // A hidden column is recorded as index and header together, here 3|Kwota, which lets a
        // later load notice that the header has changed.
        f.grid->SetColumnVisible(3, false);
        EXPECT_EQ(f.grid->ExtraColumnsText(), QStringLiteral("Uwagi\r\nLicznik"));
        EXPECT_EQ(f.grid->HiddenColumnsText(), QStringLiteral("3|Kwota"));
    } // destroyed: saved
    EXPECT_EQ(gridRegString(kGridColumnsKey, QStringLiteral("sgFaktury:Dodatkowe")), QStringLiteral("Uwagi\r\nLicznik"));
    EXPECT_EQ(gridRegString(kGridColumnsKey, QStringLiteral("sgFaktury:Ukryte")), QStringLiteral("3|Kwota"));

    // Nothing is loaded explicitly here. Six own columns and two extra ones make 8, so the extras
    // have the indexes 6 and 7.
    GridFixture again;
    EXPECT_EQ(again.grid->ColCount(), 8);
    EXPECT_EQ(again.grid->OwnColumnCount(), 6);
    EXPECT_EQ(again.grid->GetColumnHeader(6), QStringLiteral("Uwagi"));
    EXPECT_EQ(again.grid->GetColumnHeader(7), QStringLiteral("Licznik"));
    EXPECT_FALSE(again.grid->IsColumnVisible(3));
    // The last argument is the counter shown by extra column 7, which is why the cell read below
    // holds 4.
    again.add(QStringLiteral("1"), 0, Currency(), 4);
    again.fill();
    EXPECT_EQ(again.grid->ColCount(), 8) << "filling keeps the extra columns";
    EXPECT_EQ(again.grid->GetCellText(7, 1, true), QStringLiteral("4"));
}

TEST(GridColumns, HiddenItemsAcceptSemicolonsAndSkipRenamedHeaders)
{
    // Written before the fixture exists, since the grid reads its choices while being built. Items
    // 3 and 5 match their headers. Item 1 carries another header, "x" is no index, and 9 is beyond
    // the six columns; these three must hide nothing.
    TwoxReg(kGridColumnsKey).SetString(QStringLiteral("sgFaktury:Ukryte"), QStringLiteral("3|Kwota;5|Zapłacony;1|Stary numer;x|Data;9|Nic"));
    GridFixture f;
    EXPECT_FALSE(f.grid->IsColumnVisible(3));
    EXPECT_FALSE(f.grid->IsColumnVisible(5));
    EXPECT_TRUE(f.grid->IsColumnVisible(1)) << "a renamed header stays visible";
    // Column 2 is the one the "x|Data" item names, so a header without a valid index is not enough
    // to hide it.
    EXPECT_TRUE(f.grid->IsColumnVisible(2));
}

TEST(GridColumns, RemovingTheLastExtraColumnDeletesTheValue)
{
    {
        GridFixture f;
        f.keepChoices = true;
        f.grid->SetExtraColumnsText(QStringLiteral("Uwagi"));
        // Saves at once to prove that the value was there; without this step the check after the
        // block would also pass if nothing had ever been stored.
        f.grid->SaveColumnChoices();
        EXPECT_TRUE(TwoxReg(kGridColumnsKey).ValueExists(QStringLiteral("sgFaktury:Dodatkowe")));
        // An empty list must remove the stored value when the grid is destroyed, not leave an
        // empty one behind.
        f.grid->SetExtraColumnsText(QString());
        EXPECT_EQ(f.grid->ColCount(), 6);
    }
    EXPECT_FALSE(TwoxReg(kGridColumnsKey).ValueExists(QStringLiteral("sgFaktury:Dodatkowe")));
    EXPECT_FALSE(TwoxReg(kGridColumnsKey).ValueExists(QStringLiteral("sgFaktury:Ukryte")));
}

TEST(GridColumns, GridWithoutNameKeepsNoChoices)
{
    GridFixture f;
    TwoxGrid anonymous(f.window.get());
    TMoznaZapisacKolumny rec;
    // The key is filled in even when writing is refused, so a caller has to look at MayWrite and
    // not at Key.
    anonymous.MayWriteColumns(rec);
    EXPECT_FALSE(rec.MayWrite);
    EXPECT_EQ(rec.Key, kGridColumnsKey);
    // The same record is reused on purpose: each call must set MayWrite afresh, from false to true
    // and back to false.
    f.grid->MayWriteColumns(rec);
    EXPECT_TRUE(rec.MayWrite);
    TwoxGrid alone;
    alone.setObjectName(QStringLiteral("sgX"));
    alone.MayWriteColumns(rec);
    EXPECT_FALSE(rec.MayWrite) << "no owner window";
}

TEST(GridSummary, WrittenUnderTheIdentityWithEmptyClientValues)
{
    GridFixture f;
    TGridDoc* doc = f.add(QStringLiteral("FV/7/2025"), QDateToDateTime(QDate(2025, 3, 4)), Currency::fromInt(150));
    f.fill();
    // The summary describes the current object, so the document has to be selected before saving.
    f.grid->SelectObject(doc);
    f.grid->SaveCurrentSummary(nullptr);
    const QString key = QStringLiteral("Software\\WOX\\Tożsamości\\Firma\\Moduły\\TGridWindow");
    EXPECT_FALSE(TwoxReg::KeyExists(key)) << "no identity source: nothing written";

    // The hook is static and so shared by all grids. The name it returns becomes a part of the
    // registry path, between Tożsamości and Moduły.
    TwoxGrid::IdentityNameHook = [] { return QStringLiteral("Firma"); };
    f.grid->SaveCurrentSummary(nullptr);
    TwoxReg reg(key);
    EXPECT_EQ(reg.GetString(QStringLiteral("Class")), QStringLiteral("TGridDoc"));
    EXPECT_EQ(reg.GetString(QStringLiteral("Klient")), QString());
    // Reading an empty string does not show that the value was written, so its existence is
    // checked separately.
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Klient")));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("NIP")));
    EXPECT_EQ(reg.GetString(QStringLiteral("GUID")), doc->sGUID());
}

// A module's form sits in a tab of the main window: its grid keeps the summary and the column
// choices under the module's own class, which the module's tile and the next opening read.
TEST(GridSummary, AModuleInTheMainWindowWritesUnderItsOwnClass)
{
    GridFixture f;
    QMainWindow glowne;
    QTabWidget zakladki(&glowne);
    glowne.setCentralWidget(&zakladki);
    zakladki.addTab(f.window.get(), QStringLiteral("Faktury"));
    // Adding the tab gives the form a new parent, so window() now returns the main window. The
    // test depends on this: a grid that took its class name from window() would write under
    // QMainWindow.
    ASSERT_EQ(f.grid->window(), &glowne);
    TGridDoc* doc = f.add(QStringLiteral("FV/8/2025"), QDateToDateTime(QDate(2025, 3, 5)), Currency::fromInt(90));
    f.fill();
    f.grid->SelectObject(doc);
    TwoxGrid::IdentityNameHook = [] { return QStringLiteral("Firma"); };
    f.grid->SaveCurrentSummary(nullptr);
    const QString klucz = QStringLiteral("Software\\WOX\\Tożsamości\\Firma\\Moduły\\");
    EXPECT_EQ(TwoxReg(klucz + QStringLiteral("TGridWindow")).GetString(QStringLiteral("Numer")), QStringLiteral("FV/8/2025"));
    EXPECT_FALSE(TwoxReg::KeyExists(klucz + QStringLiteral("QMainWindow")));
    TMoznaZapisacKolumny rec;
    f.grid->MayWriteColumns(rec);
    EXPECT_EQ(rec.Key, kGridColumnsKey);
    // the tab goes before the main window does: the form is the fixture's
    zakladki.removeTab(0);
    // removeTab takes the page out of the tabs but leaves it a child of their inner widget.
    // Without this line the main window, destroyed before the fixture, would delete a form that
    // the fixture still owns.
    f.window->setParent(nullptr);
}

// Actions on the selected object: the guard that refuses stale, skipped and deleted objects,
// deleting with its question and report, adding through a store, editing, and the menu and its keys.
#include "ScriptedMessages.h"
#include "GridFixtures.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Gives an empty string when nothing was shown, so a missing message fails the comparison instead
// of calling last() on an empty list.
QString gridLastText() { return ScriptedMessages::instance().shown.isEmpty() ? QString() : ScriptedMessages::instance().shown.last().text; }

} // namespace

// One object is put into one refused state after another. Each flag is cleared before the next is
// set, so a refusal can be put down to a single cause.
TEST(GridRequire, RefusesWrongClassStaleSkippedAndDeleted)
{
    GridFixture f;
    TGridDoc* doc = f.add(QStringLiteral("1"), 0, Currency());
    f.fill();
    f.grid->SelectObject(doc);
    EXPECT_EQ(f.grid->RequireObject(&TGridDoc::StaticClass()), doc);

    // The object is a TGridDoc, so asking for another class fails, and the message names both the
    // wanted and the actual class.
    EXPECT_THROW(f.grid->RequireObject(&TWoxStaticRow::StaticClass()), EAbort);
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("Funkcja wymaga, aby w tabeli był zaznaczony obiekt typu TWoxStaticRow.")));
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("Zaznaczony obiekt typu TGridDoc nie spełnia tego wymogu.")));

    doc->SetNieaktualny(true);
    EXPECT_THROW(f.grid->PrintSelected(), EAbort);
    EXPECT_EQ(doc->prints, 0) << "a stale object cannot be printed";
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("Obiekt w tabeli Faktury Faktury jest nieaktualny i wymaga synchronizacji z SQL.")));
    doc->SetNieaktualny(false);

    doc->Znacznik().Pominiety = 1;
    EXPECT_THROW(f.grid->EditSelected(), EAbort);
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("jest oznaczony jako pominięty.")));
    doc->Znacznik().Pominiety = 0;

    doc->SetUsuniety(true);
    // nullptr asks for no particular class, yet the state of the object is still checked.
    EXPECT_THROW(f.grid->RequireObject(nullptr), EAbort);
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("jest oznaczony jako usunięty.")));
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("Naciśnij F5, aby odświeżyć tabelę na ekranie.")));
}

TEST(GridRequire, EmptyRowIsASilentCancel)
{
    GridFixture f;
    f.fill();
    // The count is taken first because messages from earlier tests may still be in the shared
    // record; what matters is that none is added.
    const int before = int(ScriptedMessages::instance().shown.size());
    EXPECT_THROW(f.grid->RequireObject(nullptr), EAbort);
    EXPECT_EQ(ScriptedMessages::instance().shown.size(), before);
    EXPECT_THROW(f.grid->UpdateMenuCaption(), EAbort) << "no menu on the empty row";
}

TEST(GridDelete, ThreeObjectsOfAStoreAreMarkedAfterTheQuestion)
{
    // The documents and their store outlive the grid that shows them.
    TGridStore store;
    std::vector<std::unique_ptr<TGridDoc>> docs;
    GridFixture f;
    for (int i = 0; i < 3; ++i) {
        docs.push_back(std::make_unique<TGridDoc>(0, nullptr));
        docs.back()->inStore = true;
        // The qualified call runs TObjectList's own Add instead of an override in a derived class,
        // and the parent list is then set by hand.
        store.TObjectList::Add(docs.back().get());
        docs.back()->SetParentList(&store);
    }
    f.grid->SetMultiselect(true);
    f.grid->Fill(&TGridDoc::StaticClass(), &store, f.rowProc(), 0, false);
    // The first call starts a new selection at row 1; the second passes false and extends it to
    // row 3, which takes in row 2 and makes three objects. Multiselect has to be on before this.
    f.grid->FocusCell(1, 1, true);
    f.grid->FocusCell(1, 3, false);
    ASSERT_EQ(f.grid->SelectedObjects().size(), 3);

    // The answer is scripted in advance, because the question is asked and answered inside
    // DeleteSelected.
    ScriptedMessages::instance().answer({false});
    f.grid->DeleteSelected(true);
    EXPECT_FALSE(docs[0]->GetUsuniety()) << "answered no";

    ScriptedMessages::instance().answer({true});
    f.grid->DeleteSelected(true);
    const auto& shown = ScriptedMessages::instance().shown;
    ASSERT_GE(shown.size(), 2);
    // After a yes, the report follows the question, so the question is the last message but one.
    const QString question = shown[shown.size() - 2].text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("Czy jesteś pewien, że chcesz usunąć 3 pozycji z tej tabeli?"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Faktury Faktury")));
    EXPECT_TRUE(question.contains(QStringLiteral("Obiekty oznaczono jako usunięte pozostają w bazie danych.")));
    EXPECT_TRUE(shown.last().text.contains(QStringLiteral("Ilość obiektów usuniętych: 3")));
    EXPECT_TRUE(shown.last().text.contains(QStringLiteral("Naciśnij F5, aby odświeżyć tabelę i ukryć elementy usunięte.")));
    EXPECT_EQ(shown.last().options & 2, 2) << "the report closes by itself";
    for (auto& d : docs)
        EXPECT_TRUE(d->GetUsuniety());
    EXPECT_EQ(f.grid->DataRowCount(), 3) << "soft-deleted rows stay until the list is shown again";
}

TEST(GridDelete, PlainListLosesTheObjectAndErrorsAreCounted)
{
    // The objects outlive the grid and the lists that show them.
    T_woxList owner;
    auto aKept = std::make_unique<TGridDoc>(0, nullptr);
    // Belongs to no owning list, in contrast to a, which sits in owner. Deleting both removes a
    // from its owner and from the grid, while the orphan becomes the single counted error.
    TGridDoc orphan(0, nullptr);
    GridFixture f;
    TGridDoc* a = aKept.get();
    owner.Add(a);
    TwoxObjectList shown;
    shown.Add(a);
    shown.Add(&orphan);
    f.grid->SetMultiselect(true);
    f.grid->Fill(&TGridDoc::StaticClass(), &shown, f.rowProc(), 0, false);
    f.grid->FocusCell(1, 1, true);
    f.grid->FocusCell(1, 2, false);
    f.grid->DeleteSelected(false);
    EXPECT_EQ(owner.IndexOf(a), -1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Ilość błędów: 1")));
    EXPECT_EQ(f.grid->RowOfObject(a), -1);
}

// The checks come in a fixed order: the class first, then the store number, then the store itself.
// Each of the first three calls gets one step further than the one before and fails with its own
// message.
TEST(GridAdd, NeedsClassAndStoreAndCancelLeavesTheList)
{
    std::unique_ptr<T_WoxBaseObject> addedKept;   // outlives the grid that shows it
    GridFixture f;
    f.fill();
    EXPECT_THROW(f.grid->AddNewObject(nullptr, 3), EAbort);
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("Nie określono klasy obiektu.")));
    EXPECT_THROW(f.grid->AddNewObject(&TGridDoc::StaticClass(), 0), EAbort);
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("Nie określono typu bazy.")));
    TwoxGrid::StoreFileNameHook = [](int) { return QStringLiteral("Faktury.wox"); };
    EXPECT_THROW(f.grid->AddNewObject(&TGridDoc::StaticClass(), 3), EAbort);
    EXPECT_TRUE(gridLastText().contains(QStringLiteral("Nie znalazłem bazy Faktury.wox")));

    // A store whose editor refuses the new object.
    class RefusingStore : public TGridStore {
    public:
        // The store has already deleted the object when it returns false, so the grid must not
        // touch it afterwards; it returns nullptr and row 1 stays empty.
        bool AddEdited(T_WoxBaseObject* item, bool) override { delete item; return false; }
    } store;
    TwoxGrid::StoreByNumberHook = [&](int) -> T_woxList* { return &store; };
    EXPECT_EQ(f.grid->AddNewObject(&TGridDoc::StaticClass(), 3), nullptr);
    EXPECT_EQ(f.grid->GetObject(1), nullptr);

    class AcceptingStore : public TGridStore {
    public:
        explicit AcceptingStore(std::unique_ptr<T_WoxBaseObject>& k) : kept(k) {}
        // The object goes into the list, but its ownership goes through the reference to
        // addedKept, declared before the fixture. It therefore outlives both this store and the
        // grid that shows it.
        bool AddEdited(T_WoxBaseObject* item, bool) override { TObjectList::Add(item); kept.reset(item); return true; }
        std::unique_ptr<T_WoxBaseObject>& kept;
    } good(addedKept);
    TwoxGrid::StoreByNumberHook = [&](int) -> T_woxList* { return &good; };
    TWoxBaseObject* added = f.grid->AddNewObject(&TGridDoc::StaticClass(), 3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(f.grid->GetObject(1), added);
    EXPECT_EQ(f.grid->CurrentObject(), added);
}

TEST(GridEdit, EditorErrorIsShownAndTheRowIsWrittenAgain)
{
    class FailingDoc : public TGridDoc {
    public:
        using TGridDoc::TGridDoc;
        // EditedFrom knows the grid only while the editor runs, so it is recorded here before the
        // throw. After the failed edit it must give nullptr again, which shows that the exception
        // does not leave the link behind.
        bool Edytuj() override
        {
            seenGrid = TwoxGrid::EditedFrom(this);
            throw Exception(QStringLiteral("Nie można edytować"));
        }
        TwoxGrid* seenGrid = nullptr;
    };
    FailingDoc doc(0, nullptr);   // outlives the grid and the list that show it
    GridFixture f;
    // Goes into the list directly, as the test needs its own subclass and f.add returns a plain
    // TGridDoc.
    f.list.Add(&doc);
    f.fill();
    f.grid->SelectObject(&doc);
    // Reading the cell first makes sure the row text has been produced before the counter is
    // noted. If the next read after the failed edit raises it by exactly one, the old text was
    // dropped and the row procedure ran again.
    f.grid->GetCellText(1, 1, true);
    const qint64 calls = f.grid->RowProcCalls();
    // The editor's exception stops here: the user sees its text and the caller gets false.
    EXPECT_FALSE(f.grid->EditSelected());
    EXPECT_EQ(doc.seenGrid, f.grid);
    EXPECT_EQ(TwoxGrid::EditedFrom(&doc), nullptr);
    EXPECT_EQ(gridLastText(), QStringLiteral("Nie można edytować"));
    f.grid->GetCellText(1, 1, true);
    EXPECT_EQ(f.grid->RowProcCalls(), calls + 1);
}

TEST(GridMenu, CaptionNamesTheObjectAndItemsAct)
{
    GridFixture f;
    TGridDoc* doc = f.add(QStringLiteral("1"), 0, Currency());
    f.fill();
    f.grid->SelectObject(doc);
    QMenu* menu = f.grid->GetMenu();
    // The entries are addressed by position below, so inserting or moving one means changing those
    // indexes. Together, entries 4, 5 and 2 must cause one edit, one print and one show.
    ASSERT_EQ(menu->actions().size(), 7);
    EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("Funkcje"));
    f.grid->UpdateMenuCaption();
    EXPECT_TRUE(menu->actions()[0]->text().startsWith(QStringLiteral("1 · "))) << menu->actions()[0]->text().toStdString();
    EXPECT_FALSE(menu->actions()[0]->text().contains(QStringLiteral("TGridDoc"))) << "no class name is shown";
    menu->actions()[4]->trigger();
    menu->actions()[5]->trigger();
    menu->actions()[2]->trigger();
    EXPECT_EQ(doc->edits, 1);
    EXPECT_EQ(doc->prints, 1);
    EXPECT_EQ(doc->shows, 1);

    int printed = 0;
    // without the print engine nothing prints, and the user is told the part is not there yet
    ScriptedMessages::instance().clear();
    EXPECT_EQ(f.grid->DrukujTabele(QStringLiteral("T"), 1), 0);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.first().text.contains(QStringLiteral("nie jest jeszcze dostępna")));
    // The hook returns 7 only when it is given the table's own name and not the "T" passed to
    // DrukujTabele. The 7 therefore proves two things: which name is handed over, and that the
    // hook's result comes back unchanged.
    TwoxGrid::TablePrintHook = [&](TwoxGrid*, const QString& nazwa, const QString&, int) {
        ++printed;
        return nazwa == QStringLiteral("Faktury Faktury") ? 7 : 0;
    };
    EXPECT_EQ(f.grid->DrukujTabele(QStringLiteral("T"), 1), 7);
}

// The keys of the grid's popup menu reach their items while the grid has the focus, the items of
// a submenu too; a disabled item and a key no item has do nothing.
TEST(GridMenu, KeysReachTheItemsOfThePopupAndItsSubmenus)
{
    GridFixture f;
    f.fill();
    QMenu pm;
    QStringList wywolane;
    // Builds an item with a shortcut that appends its own label to wywolane when triggered, so the
    // list shows which items ran and how often.
    auto pozycja = [&](QMenu* m, const char* napis, const char* skrot) {
        QAction* a = m->addAction(QString::fromUtf8(napis));
        a->setShortcut(QKeySequence(QString::fromLatin1(skrot)));
        QObject::connect(a, &QAction::triggered, [&wywolane, napis] { wywolane << QString::fromUtf8(napis); });
        return a;
    };
    pozycja(&pm, "Nowe", "Ctrl+N");
    QMenu* wiecej = pm.addMenu(QStringLiteral("Więcej"));
    pozycja(wiecej, "Dossier", "Ctrl+D");
    pozycja(wiecej, "Wyłączona", "Ctrl+W")->setEnabled(false);
    f.grid->PopupMenu = &pm;
    const struct {
        Qt::Key klawisz;
        const char* pozycja;   // nullptr: nothing runs
    } przypadki[] = {{Qt::Key_N, "Nowe"}, {Qt::Key_D, "Dossier"}, {Qt::Key_W, nullptr}, {Qt::Key_Q, nullptr}};
    for (const auto& p : przypadki) {
        wywolane.clear();
        // The menu is never opened, and a key press sent straight to the widget does not pass
        // through Qt's shortcut handling. An item can therefore run only because the grid itself
        // looks the key up in PopupMenu.
        QKeyEvent klawisz(QEvent::KeyPress, p.klawisz, Qt::ControlModifier);
        QApplication::sendEvent(f.grid, &klawisz);
        // Compares the whole list, so an item that ran twice, or a second item answering the same
        // key, fails too.
        EXPECT_EQ(wywolane, p.pozycja ? QStringList {QString::fromUtf8(p.pozycja)} : QStringList()) << p.klawisz;
    }
}

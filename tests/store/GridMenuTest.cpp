// The module grids' standard popup menu and shared operations: the items a right click on a
// row offers with their tags, attaching twice, the captions fitted to the current record,
// the window's own handler, deleting a selection of store records, and the record commands'
// errors and outcome shown to the user.
#include "AwariaZapisu.h"
#include "CommonFixtures.h"

#include "core/woxStatus.h"
#include "core/woxTypes.h"
#include "store/woxBazaUslugi.h"
#include "store/ui/Wox_dmMenu.h"
#include "store/ui/Wox_dmOkna.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxOperacjeTabel.h"

#include <algorithm>
#include <QAction>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QPointer>
#include <QWidget>

namespace {

struct MenuItem {
    QString caption;
    int tag;
};

QList<MenuItem> menuItems(QMenu* menu)
{
    QList<MenuItem> out;
    for (QAction* a : menu->actions())
        out << MenuItem{a->isSeparator() ? QStringLiteral("-") : a->text(), a->data().toInt()};
    return out;
}

class GridMenuTest : public ApkaRecordTest {
protected:
    void SetUp() override
    {
        ApkaRecordTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(700, 400);
        grid = new TwoxGrid(window.get());
        grid->setGeometry(0, 0, 700, 400);
        grid->SetColCount(2);
        grid->SetColumnHeaders({QStringLiteral("#"), QStringLiteral("Numer")});
        grid->Loaded();
        for (int i = 1; i <= 4; ++i)
            docs << newDok(QStringLiteral("FV %1/2026").arg(i));
    }
    void TearDown() override
    {
        window.reset();
        ApkaRecordTest::TearDown();
    }
    void fill()
    {
        WypelnijTabeleKlasy(&TApkaDok::StaticClass(), grid, store.get(), 0, false,
                            [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                                if (auto* d = dynamic_cast<TApkaDok*>(obj))
                                    g->PutText(row, 1, d->Numer());
                            });
        window->show();
    }
    void rightClick(int row)
    {
        const QPoint p = grid->CellRect(1, row).center();
        QMouseEvent press(QEvent::MouseButtonPress, p, grid->viewport()->mapToGlobal(p), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
    }

    std::unique_ptr<QWidget> window;
    TwoxGrid* grid = nullptr;
    QList<TApkaDok*> docs;
};

} // namespace

TEST_F(GridMenuTest, RightClickOnARowOffersTheStandardItems)
{
    auto* own = new QMenu(window.get());
    own->addAction(QStringLiteral("Nowa faktura"));
    int ownCalls = 0;
    UstawObslugePopup(own, [&ownCalls](QObject*) { ++ownCalls; });
    grid->PopupMenu = own;
    fill();
    grid->SetRow(grid->RowOfObject(docs[1]));
    rightClick(grid->RowOfObject(docs[1]));
    ASSERT_TRUE(own->isVisible()) << "the right click opens the grid's menu";
    own->hide();

    const QList<MenuItem> top = menuItems(own);
    ASSERT_EQ(top.size(), 6);
    // an undated record; its kind by its Polish name ("Obiekt" for a kind without one), never its class
    EXPECT_EQ(top[0].caption, QStringLiteral("Funkcje standardowe · FV 2/2026 ·...\tObiekt")) << "an undated record";
    EXPECT_EQ(top[0].tag, TagFunkcjeObiektu);
    EXPECT_EQ(top[1].caption, QStringLiteral("Więcej..."));
    EXPECT_EQ(top[1].tag, TagObiekt);
    EXPECT_EQ(top[2].caption, QStringLiteral("-"));
    EXPECT_EQ(top[3].caption, QStringLiteral("Nowa faktura")) << "the window's own items stay";
    EXPECT_EQ(top[4].caption, QStringLiteral("-"));
    EXPECT_EQ(top[5].caption, QStringLiteral("Tabela (4 wiersze)") + QChar(0x2026));
    EXPECT_EQ(top[5].tag, TagTabela);
    EXPECT_EQ(ownCalls, 1) << "the window's own handler runs after the standard preparation";

    QMenu* sub = own->actions()[1]->menu();
    ASSERT_NE(sub, nullptr);
    QStringList captions;
    for (const MenuItem& m : menuItems(sub))
        captions << m.caption;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Edytuj"), QStringLiteral("-"), QStringLiteral("Podgląd i wydruk"), QStringLiteral("-"),
                                     QStringLiteral("Pokaż PDF"), QStringLiteral("Wyślij mailem PDF"), QStringLiteral("-"),
                                     QStringLiteral("Oznacz jako wprowadzony do obrotu"), QStringLiteral("-"), QStringLiteral("Usuń"),
                                     QStringLiteral("-"), QStringLiteral("Przeczytaj na głos"), QStringLiteral("Obiekt nie obsługuje załączników"),
                                     QStringLiteral("-"), QStringLiteral("XML..."), QStringLiteral("JSON..."), QStringLiteral("-"),
                                     QStringLiteral("Synchronizuj z SQL...")}));
    QAction* attachments = sub->actions()[12];
    EXPECT_EQ(attachments->data().toInt(), TagZalaczniki);
    EXPECT_FALSE(attachments->isEnabled());
    EXPECT_EQ(sub->actions()[9]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Del")));

    // Attaching again adds nothing.
    TqWox_dmMenu::Instance().PodlaczMenuTabeli(grid);
    EXPECT_EQ(own->actions().size(), 6);
}

TEST_F(GridMenuTest, AttachmentsCaptionAndStaticGrids)
{
    fill();
    struct Case {
        int count;
        QString caption;
        bool enabled;
    } cases[] = {{0, QStringLiteral("Załączniki..."), true}, {1, QStringLiteral("1 załącznik"), true},
                 {3, QStringLiteral("3 załączniki"), true}, {12, QStringLiteral("12 załączników"), true},
                 {-1, QStringLiteral("Obiekt nie obsługuje załączników"), false}};
    for (const Case& c : cases) {
        WspolneUslugi().IleZalacznikow = [&c](TWoxCommonObject&) { return c.count; };
        TqWox_dmMenu::Instance()._sgPopupMenuPopup(grid->PopupMenu);
        QAction* a = grid->PopupMenu->actions()[1]->menu()->actions()[12];
        EXPECT_EQ(a->text(), c.caption);
        EXPECT_EQ(a->isEnabled(), c.enabled);
    }

    auto* plain = new TwoxGrid(window.get());
    WypelnijTabeleTekstami(plain, 12, {QStringLiteral("Nazwa")}, false, nullptr);
    ASSERT_NE(plain->PopupMenu, nullptr);
    const QList<MenuItem> items = menuItems(plain->PopupMenu);
    ASSERT_EQ(items.size(), 1) << "a static grid gets only the table item";
    TqWox_dmMenu::Instance()._sgPopupMenuPopup(plain->PopupMenu);
    EXPECT_EQ(plain->PopupMenu->actions()[0]->text(), QStringLiteral("Tabela (12 wierszy)") + QChar(0x2026));
}

TEST_F(GridMenuTest, TextTableRowsAreNumberedFromTheFirstRowOfTheTable)
{
    // windows fill such tables from their own lists: the first text belongs in the first data row
    const QStringList teksty{QStringLiteral("pierwszy"), QStringLiteral("drugi"), QStringLiteral("trzeci")};
    auto* tabela = new TwoxGrid(window.get());
    QList<int> indeksy;
    WypelnijTabeleTekstami(tabela, int(teksty.size()), {QStringLiteral("Nazwa")}, false,
                           [&](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
                               indeksy << i;
                               g->PutText(row, 1, teksty.value(i));
                           });
    for (int i = 0; i < teksty.size(); ++i)
        EXPECT_EQ(tabela->GetCellText(1, tabela->FirstDataRow() + i, true), teksty[i]);
    std::sort(indeksy.begin(), indeksy.end());
    indeksy.erase(std::unique(indeksy.begin(), indeksy.end()), indeksy.end());
    EXPECT_EQ(indeksy, (QList<int>{0, 1, 2}));
}

TEST_F(GridMenuTest, DeleteAndRestoreThreeSelectedRecords)
{
    fill();
    grid->SetMultiselect(true);
    grid->SetRow(grid->FirstDataRow());
    grid->FocusCell(1, grid->FirstDataRow() + 2, false);
    const QList<TWoxBaseObject*> chosen = grid->SelectedObjects();
    ASSERT_EQ(chosen.size(), 3);
    const int before = RecordsInFile(QStringLiteral("apka.wox"));
    QList<qint32> versions;
    for (TWoxBaseObject* o : chosen)
        versions << o->Znacznik_Ver();

    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    UsunZaznaczone(grid, true);
    const auto& shown = ScriptedMessages::instance().shown;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Czy jesteś pewien, że chcesz usunąć 3 pozycji z tej tabeli? \r\nObiekty oznaczono jako usunięte "
                             "pozostają w bazie danych. W razie potrzeby można je odtworzyć za pomocą narzędzi administracyjnych."));
    EXPECT_EQ(shown[1].text, QStringLiteral("Ilość obiektów usuniętych: 3 \r\nNaciśnij F5, aby odświeżyć tabelę i ukryć elementy usunięte."));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(chosen[i]->GetUsuniety());
        EXPECT_GT(chosen[i]->Znacznik_Ver(), versions[i]);
    }
    EXPECT_FALSE(docs[3]->GetUsuniety());
    EXPECT_EQ(RecordsInFile(QStringLiteral("apka.wox")), before + 3) << "one new version of each record";
    EXPECT_EQ(grid->List().Items().size(), 4) << "deleted rows stay until F5";

    // Restoring writes a version again and a reloaded store sees them live.
    for (TWoxBaseObject* o : chosen)
        o->SetUsuniety(false);
    EXPECT_EQ(RecordsInFile(QStringLiteral("apka.wox")), before + 6);
    auto reread = NewStore(QStringLiteral("apka.wox"));
    reread->Wczytaj();
    int live = 0;
    for (int i = 0; i < reread->Count(); ++i)
        live += reread->GetItem(i) && !reread->GetItem(i)->GetUsuniety();
    EXPECT_EQ(live, 4);
}

// A delete the store file refuses (a full disk) is an error in the report, and the record
// stays live as the file holds it; once the disk has room the same delete works, once.
TEST_F(GridMenuTest, ADeleteTheFileRefusesIsCountedAsAnError)
{
    struct Case {
        const char* name;
        std::function<void(TwoxGrid*)> remove;
    };
    const Case cases[] = {
        {"the module grids' delete", [](TwoxGrid* g) { UsunZaznaczone(g, true); }},
        {"the grid's own delete", [](TwoxGrid* g) { g->DeleteSelected(true); }},
    };
    fill();
    grid->SetMultiselect(true);
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TApkaDok* refused = docs[2 * k];
        TApkaDok* taken = docs[2 * k + 1];
        ++k;
        grid->SetRow(grid->RowOfObject(refused));
        grid->FocusCell(1, grid->RowOfObject(taken), false);
        ASSERT_EQ(grid->SelectedObjects().size(), 2);
        const int before = RecordsInFile(QStringLiteral("apka.wox"));
        const qint32 version = refused->Znacznik_Ver();
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true});
        {
            AwariaZapisu awaria([refused](const TBazaX1&, const T_WoxBaseObject& o) { return &o == refused; });
            c.remove(grid);
            EXPECT_EQ(awaria.odmowy(), 1) << "tried once";
        }
        const auto& shown = ScriptedMessages::instance().shown;
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last().text, QStringLiteral("Ilość obiektów usuniętych: 1 \r\nIlość błędów: 1 \r\nNaciśnij F5, aby "
                                                    "odświeżyć tabelę i ukryć elementy usunięte."));
        EXPECT_FALSE(refused->GetUsuniety());
        EXPECT_FALSE(refused->IsModified()) << "no later change commits the refused delete";
        EXPECT_EQ(refused->Znacznik_Ver(), version);
        EXPECT_TRUE(taken->GetUsuniety());
        EXPECT_EQ(RecordsInFile(QStringLiteral("apka.wox")), before + 1);

        ScriptedMessages::instance().clear();
        grid->SetRow(grid->RowOfObject(refused));
        UsunZaznaczone(grid, false);
        EXPECT_TRUE(refused->GetUsuniety());
        EXPECT_EQ(RecordsInFile(QStringLiteral("apka.wox")), before + 2);
    }
}

TEST_F(GridMenuTest, DeleteWithoutAskingAndMixedSelections)
{
    fill();
    ScriptedMessages::instance().clear();
    grid->SetRow(grid->RowOfObject(docs[0]));
    UsunZaznaczone(grid, false);
    EXPECT_TRUE(docs[0]->GetUsuniety());
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty()) << "no question and no report when nothing failed";

    // A record of a plain list and an object that is not a record.
    TWoxList plain;
    auto* line = new TApkaDok(1, nullptr);
    plain.AddItem(line);
    TWoxBaseObject notRecord(1, nullptr);
    const TWynikUsuwania result = UsunObiekty({line, &notRecord});
    EXPECT_EQ(result.Usuniete, 1);
    EXPECT_EQ(result.Bledy, 1);
    EXPECT_EQ(plain.Count(), 0);
    EXPECT_EQ(RaportUsuwania(result, false),
              QStringLiteral("Ilość obiektów usuniętych: 1 \r\nIlość błędów: 1 \r\nNaciśnij F5, aby odświeżyć tabelę i ukryć elementy usunięte."));
    delete line;
}

TEST_F(GridMenuTest, FillingAThousandAndOneObjectsShowsTheStatus)
{
    // the status bar the program's status texts go to; an ended status shows as an empty text
    QStringList statuses;
    const TStatusHooks saved = StatusHooks;
    const auto restoreHooks = qScopeGuard([saved] { StatusHooks = saved; });
    StatusHooks = {};
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [&statuses](const QString& s) { statuses << s; };
    StatusHooks.UkryjPostep = [&statuses] {
        if (!statuses.isEmpty() && !statuses.last().isEmpty())
            statuses << QString();
    };
    TWoxList many;
    // the grid lets go of the lines before they are freed
    const auto freeLines = qScopeGuard([this, &many] {
        grid->SetList(nullptr);
        many.FreeAll();
    });
    for (int i = 0; i < 1000; ++i)
        many.AddItem(new TApkaPozycja(1, nullptr));
    WypelnijTabeleKlasy(&TApkaPozycja::StaticClass(), grid, &many, 0, false, nullptr);
    EXPECT_TRUE(statuses.isEmpty());
    many.AddItem(new TApkaPozycja(1, nullptr));
    WypelnijTabeleKlasy(&TApkaPozycja::StaticClass(), grid, &many, 0, false, nullptr);
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Wypełniam tabelę (1001)"), QString()}));
}

TEST_F(GridMenuTest, GridBehindAMenuCommand)
{
    fill();
    QMenu* menu = grid->PopupMenu;
    QAction* edit = menu->actions()[1]->menu()->actions()[0];
    EXPECT_EQ(GridZNadawcy(edit), grid) << "an item of the submenu finds the grid of the top menu";
    EXPECT_EQ(GridZNadawcy(menu), grid);
    EXPECT_EQ(GridZNadawcy(grid), grid);
    EXPECT_EQ(GridZNadawcy(window.get()), nullptr);

    // the menu belongs to the window and outlives a grid that is rebuilt: opening it then must
    // not reach the freed grid
    QPointer<QMenu> zostaje = menu;
    delete grid;
    grid = nullptr;
    ASSERT_TRUE(zostaje);
    EXPECT_EQ(GridZNadawcy(zostaje.data()), nullptr);
    Q_EMIT zostaje->aboutToShow();
}

namespace {
class TeZamowienia_Klientow : public TwoxForm {
public:
    explicit TeZamowienia_Klientow(QWidget* owner) : TwoxForm(owner)
    {
        QTimer::singleShot(0, this, [this] { done(answer); });
    }
    static inline int answer = QDialog::Accepted;
};
} // namespace

TEST(PokazOknoTest, StatusTextAndTheDialogsAnswer)
{
    EXPECT_EQ(StatusOkna(QStringLiteral("TeZamowienia_Klientow")), QStringLiteral("Zamowienia Klientow\r\nTrwa uruchamianie"));
    TFormClass cls{&TwoxForm::staticMetaObject, [](QWidget* owner) -> TwoxForm* { return new TeZamowienia_Klientow(owner); }};
    TeZamowienia_Klientow::answer = QDialog::Accepted;
    EXPECT_TRUE(PokazOkno(cls));
    TeZamowienia_Klientow::answer = QDialog::Rejected;
    EXPECT_FALSE(PokazOkno(cls));
}

// The record commands run inside the window's error handling: an error of the record's own
// operation is shown in Polish and never escapes the menu; synchronising a record whose store
// has no SQL database says so instead of doing nothing.
TEST_F(GridMenuTest, RecordCommandsShowTheirErrorsAndTheirOutcome)
{
    fill();
    grid->SetRow(grid->RowOfObject(docs[2]));
    QMenu* sub = grid->PopupMenu->actions()[1]->menu();
    ASSERT_NE(sub, nullptr);
    const auto saved = StoreServices().Powiedz;
    const auto restore = qScopeGuard([saved] { StoreServices().Powiedz = saved; });
    QString read;
    StoreServices().Powiedz = [&read](const QString& text, bool, bool) {
        read = text;
        throw Exception(QStringLiteral("Nie można nic powiedzieć. \r\nGłos polski w Windows nie został zainstalowany."));
    };
    ScriptedMessages::instance().clear();
    QAction* czytaj = sub->findChild<QAction*>(QStringLiteral("Przeczytaj1"));
    ASSERT_NE(czytaj, nullptr);
    EXPECT_NO_THROW(czytaj->trigger());
    EXPECT_TRUE(read.contains(QStringLiteral("FV 3/2026"))) << read.toStdString();
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Nie można nic powiedzieć.")));

    ScriptedMessages::instance().clear();
    QAction* sync = sub->findChild<QAction*>(QStringLiteral("SynchronizujzSQL1"));
    ASSERT_NE(sync, nullptr);
    EXPECT_NO_THROW(sync->trigger());
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(
        QStringLiteral("Synchronizacja została zakończona. Baza SQL nie jest prawidłowo podłączona.")))
        << ScriptedMessages::instance().shown[0].text.toStdString();
    EXPECT_EQ(grid->CurrentObject(), docs[2]) << "the row keeps its record";
    ScriptedMessages::instance().clear();
}

// "Pokaż PDF" opens the record's PDF under the record's own name: the file is named after its
// class for the folder, which is no caption for a person.
TEST_F(GridMenuTest, ShowPdfNamesTheRecordNotItsFile)
{
    fill();
    grid->SetRow(grid->RowOfObject(docs[2]));
    const QString pdf = docs[2]->GetPdfFileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pdf).absolutePath()));
    QFile plik(pdf);
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    plik.write("%PDF-1.4");
    plik.close();
    const auto saved = UslugiTabel().PokazPDF;
    const auto restore = qScopeGuard([saved] { UslugiTabel().PokazPDF = saved; });
    QString pokazany, tytul;
    UslugiTabel().PokazPDF = [&](const QString& p, const QString& t) {
        pokazany = p;
        tytul = t;
    };
    QAction* pokaz = grid->PopupMenu->actions()[1]->menu()->findChild<QAction*>(QStringLiteral("PokaPDF1"));
    ASSERT_NE(pokaz, nullptr);
    pokaz->trigger();
    EXPECT_EQ(pokazany, pdf);
    // its kind in Polish and its number: neither the class-made file name nor the store's name
    EXPECT_EQ(tytul, QStringLiteral("Obiekt · FV 3/2026"));
    EXPECT_FALSE(tytul.contains(QFileInfo(pdf).completeBaseName())) << tytul.toStdString();
}

#include "ui/woxMultiSelCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"
#include "ui/woxPickDlg.h"
#include "ui/woxListBox.h"

#include "ScriptedMessages.h"
#include "core/woxDefs.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxLabel.h"
#include "platform/Clock.h"
#include "core/woxGly.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

struct Pick : ::testing::Test {
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ScriptedMessages::instance().clear();
    }
    void TearDown() override { AppHooks = TAppHooks(); }

    template <class Dlg> static void drive(std::function<void(Dlg*)> steps)
    {
        QTimer::singleShot(0, [steps] {
            auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            steps(dlg);
            if (dlg->isVisible())
                dlg->reject();
        });
    }
    // The filter refills the list once the typing pauses.
    static void poPrzerwie(TePickDlg* dlg)
    {
        QElapsedTimer czas;
        czas.start();
        while (dlg->eFiltruj->ChangeTimerRunning() && czas.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static QStringList shown(QListWidget* lb)
    {
        QStringList out;
        for (int i = 0; i < lb->count(); ++i)
            out << lb->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(Pick, OneItemAtOnceOrInTheDialog)
{
    TWoxStrings list;
    TWoxStrings obj;
    list.AddObject(QStringLiteral("jedyny"), &obj);
    TPickResult r;
    WybierzZListy(&list, QStringLiteral("Wybór"), {}, -1, {}, pdSingleAtOnce, r);
    EXPECT_TRUE(r.Chosen);
    EXPECT_EQ(r.Index, 0);
    EXPECT_EQ(r.Object, &obj);

    QStringList items;
    drive<TePickDlg>([&](TePickDlg* dlg) {
        items = shown(dlg->lb);
        dlg->close();
    });
    WybierzZListy(&list, QStringLiteral("Wybór"), {}, -1, {}, 0, r);
    EXPECT_EQ(items, QStringList{QStringLiteral("jedyny")});
    EXPECT_FALSE(r.Chosen);
    EXPECT_EQ(r.Index, -1);

    // with flag 1 a close without a choice stops the operation silently
    drive<TePickDlg>([](TePickDlg* dlg) { dlg->close(); });
    EXPECT_THROW(WybierzZListy(&list, QStringLiteral("Wybór"), {}, -1, {}, pdAbortWhenNone, r), EAbort);
}

TEST_F(Pick, EmptyListsAndMissingLists)
{
    TWoxStrings empty;
    TPickResult r;
    WybierzZListy(&empty, QStringLiteral("Wybór"), {}, 0, {}, 0, r);
    EXPECT_FALSE(r.Chosen);
    EXPECT_EQ(r.Index, -1);
    WybierzZListy(nullptr, QStringLiteral("Wybór"), {}, 0, {}, pdAbortWhenNone, r);
    EXPECT_FALSE(r.Chosen);
    try {
        WybierzZListy(&empty, QStringLiteral("Wybór"), QStringLiteral("Magazyny"), 0, {}, pdAbortWhenNone, r);
        FAIL();
    } catch (const EAbort& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Niestety, nie ma z czego wybierać. Lista jest pusta!")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Magazyny")));
    }
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}

TEST_F(Pick, FilterAndNamesOnly)
{
    TWoxStrings list;
    for (const char* line : {"Kowalski Jan=12", "Nowak Anna=7", "Jan Nowak=3", "=bez nazwy"})
        list.Add(QString::fromUtf8(line));
    QStringList start, oneWord, twoWords;
    drive<TePickDlg>([&](TePickDlg* dlg) {
        start = shown(dlg->lb);
        EXPECT_EQ(dlg->lb->currentRow(), 1);
        dlg->lb->setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
        QApplication::sendEvent(dlg->lb, &key);
        EXPECT_EQ(dlg->eFiltruj->text(), QStringLiteral("j"));
        poPrzerwie(dlg);
        oneWord = shown(dlg->lb);
        dlg->eFiltruj->setText(QStringLiteral("nowak jan"));
        poPrzerwie(dlg);
        twoWords = shown(dlg->lb);
        dlg->lb->setCurrentRow(0);
        dlg->bOK->click();
    });
    TPickResult r;
    WybierzZListy(&list, QStringLiteral("Osoba"), {}, 1, {}, pdNamesOnly, r);
    EXPECT_EQ(start, (QStringList{"Kowalski Jan", "Nowak Anna", "Jan Nowak", "=bez nazwy"}));
    EXPECT_EQ(oneWord, (QStringList{"Kowalski Jan", "Jan Nowak"}));
    EXPECT_EQ(twoWords, QStringList{"Jan Nowak"});
    EXPECT_TRUE(r.Chosen);
    EXPECT_EQ(r.Index, 2);
    EXPECT_EQ(r.Text, QStringLiteral("Jan Nowak=3"));
}

TEST_F(Pick, TextsAndArraysAndTheCoreHook)
{
    TWoxStrings list;
    list.Add(QStringLiteral("A"));
    list.Add(QStringLiteral("B"));
    drive<TePickDlg>([](TePickDlg* dlg) {
        EXPECT_EQ(dlg->SelectedIndex(), 1);
        dlg->bOK->click();
    });
    QString chosen;
    WybierzTekst(&list, QStringLiteral("Litera"), QStringLiteral("B"), chosen);
    EXPECT_EQ(chosen, QStringLiteral("B"));

    drive<TePickDlg>([](TePickDlg* dlg) {
        EXPECT_FALSE(dlg->DolneInfo->isHidden());
        dlg->lb->setCurrentRow(2);
        Q_EMIT dlg->lb->itemDoubleClicked(dlg->lb->item(2));
    });
    TPickResult r;
    WybierzZTablicy({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, QStringLiteral("T"), {}, -1,
                    QStringLiteral("na dole"), r);
    EXPECT_EQ(r.Index, 2);
    EXPECT_EQ(r.Text, QStringLiteral("z"));

    RegisterWoxPickDialog();
    ASSERT_TRUE(PickHook);
    drive<TePickDlg>([](TePickDlg* dlg) { dlg->bOK->click(); });
    r = PickHook({QStringLiteral("p"), QStringLiteral("q")}, 0, QStringLiteral("Hak"), {});
    EXPECT_TRUE(r.Chosen);
    EXPECT_EQ(r.Text, QStringLiteral("p"));
    PickHook = nullptr;
}

TEST_F(Pick, MultiSelectTicksAndLimits)
{
    TWoxStrings source, target;
    TWoxStrings o1, o2;
    source.AddObject(QStringLiteral("<b>Delta</b>"), &o1, kMultiSelMarked);
    source.AddObject(QStringLiteral("Alfa"), &o2);
    source.AddObject(QStringLiteral("Gamma"), nullptr, kMultiSelMarked);
    source.AddObject(QStringLiteral("Beta"), nullptr);
    target.Add(QStringLiteral("stare"));

    QStringList ticked, sorted;
    drive<TeWoxMultiSelCheckBox>([&](TeWoxMultiSelCheckBox* dlg) {
        for (int i = 0; i < dlg->lb->count(); ++i)
            if (dlg->lb->item(i)->checkState() == Qt::Checked)
                ticked << dlg->lb->item(i)->text();
        dlg->ZaznaczWszystko(true);
        dlg->bOK->click();   // four ticked, three allowed
        EXPECT_TRUE(dlg->isVisible());
        dlg->ZaznaczWszystko(false);
        dlg->bOK->click();   // none ticked
        EXPECT_TRUE(dlg->isVisible());
        dlg->Sortuj();
        sorted = shown(dlg->lb);
        dlg->lb->item(2)->setCheckState(Qt::Checked);   // Delta
        dlg->lb->item(0)->setCheckState(Qt::Checked);   // Alfa
        dlg->SkopiujDoSchowka();
        dlg->bOK->click();
    });
    const bool ok = TeWoxMultiSelCheckBox::Wybierz(&source, &target, QStringLiteral("Wybierz"), QStringLiteral("Które?"),
                                                   false, 3, true);
    EXPECT_EQ(ticked, (QStringList{"Delta", "Gamma"}));
    const auto& shownMsgs = ScriptedMessages::instance().shown;
    ASSERT_EQ(shownMsgs.size(), 2);
    EXPECT_EQ(shownMsgs[0].text, QStringLiteral("Możesz wybrać najwyżej 3 elementów. Wybierz mniej elementów z listy!"));
    EXPECT_EQ(shownMsgs[1].text, QStringLiteral("Wybierz przynajmniej jeden element z listy!"));
    EXPECT_EQ(sorted, (QStringList{"Alfa", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Alfa\nBeta\nDelta\nGamma"));
    EXPECT_TRUE(ok);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Strings(0), QStringLiteral("Alfa"));
    EXPECT_EQ(target.Objects(0), &o2);
    EXPECT_EQ(target.Objects(1), &o1);

    // a cancelled choice leaves no list and the caller's target as it was
    TwoxMultiSelResult res;
    drive<TeWoxMultiSelCheckBox>([](TeWoxMultiSelCheckBox* dlg) { dlg->reject(); });
    TeWoxMultiSelCheckBox::WybierzObiekty(&source, QStringLiteral("W"), res, false, 0, true, {});
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.list, nullptr);

    TWoxStrings empty;
    EXPECT_THROW(TeWoxMultiSelCheckBox::Wybierz(&empty, &target, QStringLiteral("W"), {}, false, 0, false), EAbort);
    EXPECT_FALSE(TeWoxMultiSelCheckBox::Wybierz(&source, nullptr, QStringLiteral("W"), {}, false, 0, false));
}

// The pick dialog's filter is the library's filter field with its glyph and refills the list
// only when the typing pauses, on the program clock; the multi-select list is the library's
// check list, where a long item wraps into a taller row. Both confirm with the green button.
TEST_F(Pick, TheFilterWaitsForAPauseAndTheCheckListWrapsLongItems)
{
    TWoxStrings list;
    for (const char* line : {"Kowalski Jan", "Nowak Anna", "Jan Nowak"})
        list.Add(QString::fromUtf8(line));
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    QStringList typed, paused;
    TWoxGlyph glyph = b_None;
    TColor pickColour = 0;
    drive<TePickDlg>([&](TePickDlg* dlg) {
        glyph = dlg->eFiltruj->Glyph();
        pickColour = dlg->bOK->Color();
        dlg->eFiltruj->setText(QStringLiteral("nowak"));
        typed = shown(dlg->lb);
        platform::Clock::advance(dlg->eFiltruj->ChangeTimerInterval());
        dlg->eFiltruj->CheckChangeTimer();
        paused = shown(dlg->lb);
        dlg->reject();
    });
    TPickResult r;
    WybierzZListy(&list, QStringLiteral("Osoba"), {}, -1, {}, 0, r);
    platform::Clock::reset();
    EXPECT_EQ(glyph, b_Filtruj);
    EXPECT_EQ(typed, (QStringList{"Kowalski Jan", "Nowak Anna", "Jan Nowak"})) << "no refill while typing";
    EXPECT_EQ(paused, (QStringList{"Nowak Anna", "Jan Nowak"}));
    EXPECT_EQ(pickColour, TColor(6017209));

    TWoxStrings source;
    source.Add(QStringLiteral("Krótki"));
    source.Add(QString(40, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("bardzo długa pozycja ")));
    bool checkList = false;
    int shortRow = 0, longRow = 0;
    TColor multiColour = 0;
    drive<TeWoxMultiSelCheckBox>([&](TeWoxMultiSelCheckBox* dlg) {
        auto* lista = qobject_cast<TWoxCheckListBox*>(dlg->findChild<QListWidget*>());
        checkList = lista != nullptr;
        if (lista) {
            QCoreApplication::processEvents();
            shortRow = lista->visualItemRect(lista->item(0)).height();
            longRow = lista->visualItemRect(lista->item(1)).height();
        }
        multiColour = dlg->bOK->Color();
        dlg->reject();
    });
    TWoxStrings target;
    TeWoxMultiSelCheckBox::Wybierz(&source, &target, QStringLiteral("Wybierz"), {}, false, 0, false);
    EXPECT_TRUE(checkList);
    EXPECT_GT(longRow, shortRow) << "a long item takes more than one line";
    EXPECT_EQ(multiColour, TColor(6017209));
}

// Items in mini-markup are drawn formatted (the postcode choice's town in bold), and the filter
// reads the text the user sees: a tag's letters match nothing.
TEST_F(Pick, MarkedUpItemsAreDrawnFormattedAndFilteredByTheirText)
{
    TWoxStrings list;
    list.Add(QStringLiteral("<b>Kraków</b> 30-001"));
    list.Add(QStringLiteral("Gdańsk 80-001"));
    bool html = false;
    QStringList start, poTagu, poMiescie;
    drive<TePickDlg>([&](TePickDlg* dlg) {
        auto* lista = dynamic_cast<TwoxListbox*>(dlg->lb);
        ASSERT_NE(lista, nullptr);
        html = lista->HTML();
        start = shown(dlg->lb);
        dlg->eFiltruj->setText(QStringLiteral("b"));
        poPrzerwie(dlg);
        poTagu = shown(dlg->lb);
        dlg->eFiltruj->setText(QStringLiteral("krak"));
        poPrzerwie(dlg);
        poMiescie = shown(dlg->lb);
    });
    TPickResult r;
    WybierzZListy(&list, QStringLiteral("Kod pocztowy"), {}, 0, {}, 0, r);
    EXPECT_TRUE(html);
    EXPECT_EQ(start, (QStringList{"<b>Kraków</b> 30-001", "Gdańsk 80-001"}));
    EXPECT_TRUE(poTagu.isEmpty()) << poTagu.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(poMiescie, QStringList{"<b>Kraków</b> 30-001"});
}

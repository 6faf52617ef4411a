/*
 * Drives the font dialog from opening to result. TeCzcionka::Wybierz blocks while the dialog is
 * open, so czcionkaRun queues the steps first and they run inside the modal loop, against the
 * active dialog. The steps act as a user would, on the family and size lists, the style boxes and
 * the OK button, and the returned record shows what was accepted. The preview follows a timer, so
 * the tests that look at it process events until it arrives.
 */
#include "ui/Czcionka.h"
#include "ui/woxListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"

#include "ScriptedMessages.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxPageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The dialogs run inside a started program: a refusal is an error box, not the end of it.
struct CzcionkaApp {
    CzcionkaApp() { AppHooks.HasMainWindow = [] { return true; }; }
    // Puts the whole hook table back to its defaults, not just the one set above, so hooks
    // installed before a run do not survive it.
    ~CzcionkaApp() { AppHooks = TAppHooks(); }
};

// Runs the dialog with the given steps and returns its record. The style argument is a set of
// flags: 1 shows the bold box and leaves italic hidden, 0 hides the bold box. A size limit of 0
// sets no bound of the caller's own.
TCzcionka czcionkaRun(const TCzcionka& initial, int minSize, quint8 styles, int maxSize,
                      std::function<void(TeCzcionka*)> steps)
{
    CzcionkaApp app;
    // Must be queued before Wybierz is called, since that call does not return until the dialog
    // closes. The steps are captured by value.
    QTimer::singleShot(0, [steps] {
        auto* dlg = qobject_cast<TeCzcionka*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        steps(dlg);
        // Steps that leave the dialog open end in a cancel, otherwise Wybierz would not return.
        if (dlg->isVisible())
            dlg->reject();
    });
    return TeCzcionka::Wybierz(initial, minSize, styles, maxSize);
}

QStringList czcionkaItems(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void czcionkaClick(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    // A failed ASSERT leaves just this function, so the caller's remaining steps still run.
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
    // Changing the current item in code does not emit itemClicked, so the signal is raised by hand
    // for the dialog to react as to a mouse click.
    Q_EMIT list->itemClicked(found.first());
}

void czcionkaWait(int msecs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msecs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Waits for a condition the dialog's timer brings about, with room for a slow machine.
bool czcionkaWaitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before events are processed, so one that already holds costs no
    // wait. The limit is ten seconds.
    while (!done() && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so a condition met in the last round still counts.
    return done();
}

} // namespace

TEST(Czcionka, CallerRangeAndRefusals)
{
    // The message log is shared between tests; clearing it makes the first entry below the one
    // from this dialog.
    ScriptedMessages::instance().clear();
    const TCzcionka initial{false, QStringLiteral("Red Hat Text"), 14, true, false};
    QStringList sizes;
    bool stayedOpen = false;
    // The starting size 14 lies above the limit of 12, so the dialog opens with no size selected,
    // which sets up the refusal.
    const TCzcionka r = czcionkaRun(initial, 8, 1, 12, [&](TeCzcionka* dlg) {
        sizes = czcionkaItems(dlg->rozmiar);
        EXPECT_EQ(dlg->rozmiar->currentItem(), nullptr);   // 14 is outside the range
        EXPECT_EQ(dlg->lb->currentItem()->text(), QStringLiteral("Red Hat Text"));
        EXPECT_FALSE(dlg->cbPogrubiona->isHidden());
        EXPECT_TRUE(dlg->cbKursywa->isHidden());
        // With no size chosen, OK shows a message and leaves the dialog open; the state is noted
        // at once, before a size is picked.
        dlg->bOK->click();
        stayedOpen = dlg->isVisible();
        czcionkaClick(dlg->rozmiar, QStringLiteral("11"));
        dlg->cbPogrubiona->SetChecked(!dlg->cbPogrubiona->Checked());   // clears bold
        dlg->bOK->click();
    });
    // Both ends of the range are included.
    EXPECT_EQ(sizes, (QStringList{"8", "9", "10", "11", "12"}));
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_EQ(ScriptedMessages::instance().shown.first().text, QStringLiteral("Trzeba wybrać rozmiar czcionki!"));
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Nazwa, QStringLiteral("Red Hat Text"));
    EXPECT_EQ(r.Rozmiar, 11);
    EXPECT_FALSE(r.Pogrubiona);
    EXPECT_FALSE(r.Kursywa);
}

TEST(Czcionka, HiddenBoxesKeepTheStartingStylesAndCancelGivesNothing)
{
    const TCzcionka initial{false, QStringLiteral("IBM Plex Sans"), 9, true, true};
    // With both limits at 0 the full list of 13 sizes is offered.
    const TCzcionka r = czcionkaRun(initial, 0, 0, 0, [](TeCzcionka* dlg) {
        EXPECT_EQ(dlg->rozmiar->count(), 13);
        EXPECT_EQ(dlg->rozmiar->currentItem()->text(), QStringLiteral("9"));
        EXPECT_TRUE(dlg->cbPogrubiona->isHidden());
        dlg->bOK->click();
    });
    EXPECT_TRUE(r.Ok);
    // The user had no box to change them with, so bold and italic come back as they were passed
    // in.
    EXPECT_TRUE(r.Pogrubiona);
    EXPECT_TRUE(r.Kursywa);

    QFont font(QStringLiteral("Red Hat Mono"), 10);
    TCzcionka result;
    // WybierzCzcionke is called directly here, not through czcionkaRun, so the Escape key needs
    // its own queued step.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TeCzcionka*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dlg, &esc);
    });
    // A cancel leaves the record at its defaults and the font as it was, which the checks below
    // compare with the starting values.
    TeCzcionka::WybierzCzcionke(font, 8, result, 3, 12);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Nazwa.isEmpty());
    EXPECT_EQ(font.family(), QStringLiteral("Red Hat Mono"));
    EXPECT_EQ(font.pointSize(), 10);
}

TEST(Czcionka, TabsSelectTheStartingFamily)
{
    // Takes the first family on this machine; value(0) gives an empty string when there is none,
    // and the next line stops on that.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    czcionkaRun({false, installed, 10, false, false}, 0, 3, 0, [&](TeCzcionka* dlg) {
        EXPECT_EQ(czcionkaItems(dlg->lb), CzcionkiInstalatora());
        // The first tab lists the installer's fonts. Whether the machine's first family is among
        // them varies, so the empty selection is checked just when it is not.
        if (!CzcionkiInstalatora().contains(installed)) {
            EXPECT_EQ(dlg->lb->currentItem(), nullptr);
        }
        dlg->tc->setCurrentIndex(1);
        // The change handler is called by hand, so that the refill of the list does not depend on
        // the tab switch raising it.
        if (dlg->tc->OnChange)
            dlg->tc->OnChange(dlg->tc);
        ASSERT_NE(dlg->lb->currentItem(), nullptr);
        EXPECT_EQ(dlg->lb->currentItem()->text(), installed);
        dlg->lb->setCurrentItem(nullptr);
        dlg->bOK->click();   // no family: refused
        EXPECT_TRUE(dlg->isVisible());
    });
}

TEST(Czcionka, QuickClicksGiveOneDelayedPreview)
{
    czcionkaRun({false, QStringLiteral("Red Hat Text"), 10, false, false}, 0, 3, 0, [](TeCzcionka* dlg) {
        // Waits out the preview that follows opening; otherwise it could be taken for the one
        // caused by the clicks.
        ASSERT_TRUE(czcionkaWaitFor([dlg] { return dlg->PreviewCount > 0; }));   // the preview after showing
        const int before = dlg->PreviewCount;
        // Emptied so that the text found later must have been put there by the new preview.
        dlg->przyklad->setPlainText(QString());
        // No events are processed between the four clicks, so the timer cannot fire among them,
        // and the last size, 14, is the one previewed.
        for (const char* size : {"11", "12", "13", "14"})
            czcionkaClick(dlg->rozmiar, QString::fromLatin1(size));
        EXPECT_EQ(dlg->PreviewCount, before);   // the clicks only set the time of the preview
        ASSERT_TRUE(czcionkaWaitFor([dlg, before] { return dlg->PreviewCount > before; }));
        // Long enough for a stray second preview to show up in the count.
        czcionkaWait(300);   // and no second preview comes after it
        EXPECT_EQ(dlg->PreviewCount, before + 1);
        EXPECT_EQ(dlg->przyklad->toPlainText(), QStringLiteral("Zażółć gęślą jaźń... albo wpisz inny tekst"));
        EXPECT_EQ(dlg->przyklad->font().pointSize(), 14);
    });
}

TEST(Czcionka, Description)
{
    QFont segoe(QStringLiteral("Segoe UI"), 9);
    EXPECT_EQ(TeCzcionka::OpisCzcionki(segoe), QStringLiteral("Segoe UI (9) czarny"));
    QFont redHat(QStringLiteral("Red Hat Text"), 12);
    redHat.setBold(true);
    redHat.setItalic(true);
    // The order is fixed: name, size in brackets, italic before bold, then the colour.
    EXPECT_EQ(TeCzcionka::OpisCzcionki(redHat), QStringLiteral("Red Hat Text (12) kursywa pogrubiona czarny"));

    TCzcionka rec = FontToCzcionka(redHat);
    EXPECT_EQ(rec.Rozmiar, 12);
    EXPECT_TRUE(rec.Kursywa);
    rec.Kursywa = false;
    rec.Rozmiar = 16;
    QFont target;
    // Underline has no place in the record, so it is set beforehand to show that the conversion
    // leaves it alone.
    target.setUnderline(true);
    CzcionkaToFont(rec, target);
    EXPECT_EQ(target.pointSize(), 16);
    EXPECT_FALSE(target.italic());
    EXPECT_TRUE(target.underline());   // other style flags stay
}

// The user resizes the family list against the sizes and the lists against the sample; every
// family carries its mark, the style boxes are the green switches and "Wybierz!" is green.
TEST(Czcionka, SplittersResizeTheListsAndTheSample)
{
    const TCzcionka initial{false, QStringLiteral("Red Hat Text"), 12, true, false};
    czcionkaRun(initial, 0, 3, 0, [&](TeCzcionka* dlg) {
        ASSERT_NE(dlg->Splitter1, nullptr);
        ASSERT_NE(dlg->Splitter2, nullptr);
        EXPECT_EQ(dlg->Splitter1->handleWidth(), 8);
        EXPECT_EQ(dlg->Splitter2->handleWidth(), 8);
        const int rozmiarPrzed = dlg->rozmiar->width();
        const int przykladPrzed = dlg->przyklad->height();
        EXPECT_NEAR(rozmiarPrzed, 115, 2);
        EXPECT_NEAR(przykladPrzed, 106, 2);
        const QList<int> s1 = dlg->Splitter1->sizes();
        // Moves 60 pixels from the first pane to the second. The total stays the same, so the
        // splitter has nothing to share out again and the size list grows by exactly 60.
        dlg->Splitter1->setSizes({s1[0] - 60, s1[1] + 60});
        const QList<int> s2 = dlg->Splitter2->sizes();
        dlg->Splitter2->setSizes({s2[0] - 40, s2[1] + 40});
        // Lets pending layout events run before the new sizes are read.
        QApplication::processEvents();
        EXPECT_EQ(dlg->rozmiar->width(), rozmiarPrzed + 60);
        EXPECT_EQ(dlg->przyklad->height(), przykladPrzed + 40);

        // An empty list would pass the loop below without checking anything.
        ASSERT_GT(dlg->lb->count(), 0);
        // every family shows the mark in the list's glyph column, not as an icon before its name
        for (int i = 0; i < dlg->lb->count(); ++i) {
            EXPECT_EQ(dlg->lb->ItemGlyph(i), b_Uwaga) << dlg->lb->item(i)->text().toStdString();
            EXPECT_TRUE(dlg->lb->item(i)->icon().isNull()) << dlg->lb->item(i)->text().toStdString();
        }
        EXPECT_TRUE(dlg->lb->Bands());
        // The starting font is bold and not italic, so one switch shows on and the other off.
        EXPECT_EQ(dlg->cbPogrubiona->CurrentGlyph(), Green_switch_On);
        EXPECT_EQ(dlg->cbKursywa->CurrentGlyph(), Green_switch_Off);
        EXPECT_EQ(dlg->bOK->Color(), TColor(6017209));
    });
}

// The memo's secret mode (a "#" caption) and the flat frame the boxes share.
#include "ui/woxMemo.h"

#include "ui/woxLabel.h"
#include "ui/woxTextDraw.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct MemoForm {
    QWidget form;
    TwoxMemo* memo;
    explicit MemoForm(const QString& caption, const QString& text)
    {
        form.resize(300, 160);
        memo = new TwoxMemo(&form);
        memo->setGeometry(10, 40, 220, 80);
        memo->SetLabeled(true);
        memo->SetLabelCaption(caption);
        memo->setPlainText(text);
        form.show();
    }
    // Without a caret, which blinks and belongs to whichever window is active.
    QImage shot()
    {
        if (QWidget* f = form.focusWidget())
            f->clearFocus();
        return memo->grab().toImage();
    }
};

} // namespace

TEST(Memo, SecretCaptionHidesTheTextAndShowsTheCaptionWithoutHash)
{
    MemoForm m(QStringLiteral("#Hasło skrzynki"), QStringLiteral("tajne123"));
    ASSERT_TRUE(m.memo->Secret());
    EXPECT_EQ(m.memo->CaptionLabel()->Caption(), QStringLiteral("Hasło skrzynki"));
    QLineEdit* e = m.memo->SecretEdit();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(e->displayText().contains(QStringLiteral("tajne")));

    // What is typed reaches the memo's text; a text set from outside reaches the field.
    e->setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(e, &key);
    EXPECT_EQ(m.memo->toPlainText(), QStringLiteral("tajne123x"));
    m.memo->setPlainText(QStringLiteral("inne"));
    EXPECT_EQ(e->text(), QStringLiteral("inne"));

    // Nothing of it can be copied out of the memo itself.
    QApplication::clipboard()->setText(QStringLiteral("przed"));
    m.memo->selectAll();
    m.memo->copy();
    EXPECT_FALSE(QApplication::clipboard()->text().contains(QStringLiteral("inne")));
}

TEST(Memo, SecretIsNeverDrawnInTheClear)
{
    // Two secrets of one length look the same; two open texts do not.
    MemoForm a(QStringLiteral("#PIN"), QStringLiteral("ABCD"));
    MemoForm b(QStringLiteral("#PIN"), QStringLiteral("WXYZ"));
    EXPECT_EQ(a.shot(), b.shot());
    MemoForm c(QStringLiteral("PIN"), QStringLiteral("ABCD"));
    MemoForm d(QStringLiteral("PIN"), QStringLiteral("WXYZ"));
    EXPECT_NE(c.shot(), d.shot());
}

TEST(Memo, DroppingTheHashShowsTheTextAgain)
{
    MemoForm m(QStringLiteral("#Klucz"), QStringLiteral("wartość"));
    m.memo->SetLabelCaption(QStringLiteral("Klucz"));
    EXPECT_FALSE(m.memo->Secret());
    EXPECT_EQ(m.memo->SecretEdit(), nullptr);
    EXPECT_EQ(m.memo->toPlainText(), QStringLiteral("wartość"));
    EXPECT_FALSE(m.memo->isReadOnly()) << "the memo can be edited again";
    m.memo->selectAll();
    m.memo->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("wartość"));
}

TEST(Memo, SecretWorksWithoutACaptionLabel)
{
    QWidget form;
    TwoxMemo memo(&form);
    memo.SetLabelCaption(QStringLiteral("#Hasło"));
    EXPECT_FALSE(memo.Labeled());
    EXPECT_TRUE(memo.Secret());
    EXPECT_NE(memo.SecretEdit(), nullptr);
}

TEST(BoxFrame, RoundedFramePaintsTheCornersInTheBoxColour)
{
    struct Case {
        int radius;
        QColor corner;
    };
    const QColor back(Qt::white), border(0xC0, 0xC0, 0xC0);
    for (const Case c : {Case{4, back}, Case{0, border}}) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter p(&img);
            DrawRoundedFrame(p, img.rect(), clWhite, clSilver, c.radius, true);
        }
        EXPECT_EQ(QColor(img.pixel(0, 0)), c.corner) << "radius " << c.radius;
        EXPECT_EQ(QColor(img.pixel(20, 0)), border) << "radius " << c.radius;
        EXPECT_EQ(QColor(img.pixel(20, 1)), back) << "the inner ring, radius " << c.radius;
    }
}

// An inner caption stands in the memo's own top or bottom band, which grows by its height, and
// the text starts below it; switched off, the caption goes back above the memo.
TEST(Memo, AnInnerCaptionIsShownInsideItsBand)
{
    MemoForm f(QStringLiteral("Uwagi"), QStringLiteral("tekst"));
    TWoxLabel* l = f.memo->CaptionLabel();
    ASSERT_NE(l, nullptr);
    const int pasekPrzed = f.memo->EffectiveBorderTop();
    f.memo->SetLabelInner(true);
    QApplication::processEvents();
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->y(), f.memo->y()) << "at the top of the memo";
    EXPECT_EQ(f.memo->EffectiveBorderTop(), pasekPrzed + l->height());
    EXPECT_GE(f.memo->viewport()->y(), l->height()) << "the text starts below the caption";
    f.memo->SetLabelPosition(lpBelow);
    QApplication::processEvents();
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->geometry().bottom() + 1, f.memo->geometry().bottom() + 1);
    f.memo->SetLabelPosition(lpAbove);
    f.memo->SetLabelInner(false);
    QApplication::processEvents();
    EXPECT_TRUE(l->isVisible());
    EXPECT_LT(l->y(), f.memo->y());
}

// Enter in the order windows' edits: a scanner's Enter runs the barcode handler once and never
// reaches the window's default button, an error of the handler is shown and the window stays;
// Enter in a memo moves to the next control while Shift+Enter still breaks the line.
#include "ui/woxEnter.h"

#include "ScriptedMessages.h"
#include "core/woxTypes.h"
#include "ui/woxEdit.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Uses sendEvent, which delivers straight to the widget and returns after the handlers have run,
// so the caller can check results on the next line. Key_Return carries the text "\r" while
// Key_Enter is sent with empty text, so the keypad cases rest on the key code alone.
void nacisnij(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST(EnterTest, AScannersEnterRunsTheCodeAndLeavesTheWindowOpen)
{
    struct Case {
        const char* name;
        int key;
        std::function<void()> handler;
        // Empty when no message is expected; otherwise the text the last shown message must equal.
        QString message;
    } cases[] = {
        {"Return", Qt::Key_Return, [] {}, QString()},
        {"keypad Enter", Qt::Key_Enter, [] {}, QString()},
        {"unknown code", Qt::Key_Return, [] { throw Exception(QStringLiteral("Nie znaleziono towaru o tym kodzie.")); },
         QStringLiteral("Nie znaleziono towaru o tym kodzie.")},
    };
    for (const Case& c : cases) {
        // The message record is one object shared by the whole process, so without this the
        // isEmpty check could see a message from an earlier case.
        ScriptedMessages::instance().clear();
        QDialog okno;
        auto* uklad = new QVBoxLayout(&okno);
        auto* kod = new QLineEdit(&okno);
        auto* gotowe = new QPushButton(QStringLiteral("Gotowe"), &okno);
        // QDialog clicks its default button when an unhandled Enter climbs up to it, and a plain
        // QLineEdit lets Enter climb. The click slot below calls accept(), so a leaked Enter would
        // show up twice: klikniec becomes 1 and the window is hidden.
        gotowe->setDefault(true);
        uklad->addWidget(kod);
        uklad->addWidget(gotowe);
        int klikniec = 0, wywolan = 0;
        QObject::connect(gotowe, &QPushButton::clicked, &okno, [&] {
            ++klikniec;
            okno.accept();
        });
        // The counter goes up before the handler runs, so the throwing case still counts as one
        // call. The exception has to be caught on the way out of this callback, because the test
        // expects a shown message and not a throw out of sendEvent.
        PodlaczCzytnik(kod, [&] {
            ++wywolan;
            c.handler();
        });
        okno.show();
        kod->setText(QStringLiteral("5901234123457"));
        nacisnij(kod, c.key);
        EXPECT_EQ(wywolan, 1) << c.name;
        EXPECT_EQ(klikniec, 0) << c.name;
        EXPECT_TRUE(okno.isVisible()) << c.name;
        const auto& shown = ScriptedMessages::instance().shown;
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << c.name;
        else
            EXPECT_TRUE(!shown.isEmpty() && shown.last().text == c.message) << c.name;
    }
    ScriptedMessages::instance().clear();
}

TEST(EnterTest, EnterInAMemoMovesOnShiftEnterBreaksTheLine)
{
    QDialog okno;
    auto* uklad = new QVBoxLayout(&okno);
    auto* pierwszy = new QPlainTextEdit(&okno);
    // Qt's default tab order is the order of creation, so this control stands between the two
    // memos and Enter has to step over it.
    auto* wylaczony = new QLineEdit(&okno);
    wylaczony->setEnabled(false);
    auto* drugi = new QPlainTextEdit(&okno);
    // The casts give the braced list a single element type; with different pointer types the loop
    // could not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(pierwszy), static_cast<QWidget*>(wylaczony), static_cast<QWidget*>(drugi)})
        uklad->addWidget(w);
    EnterPrzechodziDalej(pierwszy);
    okno.show();
    // hasFocus is true only inside the active window, so without this the setFocus below would not
    // take effect at once.
    QApplication::setActiveWindow(&okno);
    pierwszy->setFocus();
    ASSERT_TRUE(pierwszy->hasFocus());

    nacisnij(pierwszy, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(pierwszy->hasFocus()) << "Shift+Enter stays in the memo";
    EXPECT_FALSE(pierwszy->toPlainText().isEmpty()) << "Shift+Enter breaks the line";

    // The memo already holds the break from Shift+Enter, so plain Enter is compared with this
    // snapshot and not with an empty text.
    const QString przed = pierwszy->toPlainText();
    nacisnij(pierwszy, Qt::Key_Return);
    EXPECT_EQ(pierwszy->toPlainText(), przed) << "Enter adds no line";
    EXPECT_TRUE(drugi->hasFocus()) << "a disabled control is passed over";
}

// The program's labelled edits keep Enter from the window's default button, but the form's
// own Enter handler (a barcode field's, a search field's) still runs, once per key.
TEST(EnterTest, TheLabelledEditsHandEnterToTheirForm)
{
    const struct {
        const char* name;
        // Returns the common base so that one loop can drive the different edits. The dialog is
        // passed as parent and therefore owns the edit, which is why nothing deletes it.
        std::function<T_woxEdit*(QWidget*)> make;
        int key;
    } cases[] = {
        {"text edit", [](QWidget* p) { return new TwoxEdit(p); }, Qt::Key_Return},
        {"barcode edit", [](QWidget* p) { return new TwoxCzytnikEdit(p); }, Qt::Key_Return},
        {"barcode edit, keypad Enter", [](QWidget* p) { return new TwoxCzytnikEdit(p); }, Qt::Key_Enter},
        {"amount edit", [](QWidget* p) { return new TwoxCalcEdit(p); }, Qt::Key_Return},
    };
    for (const auto& c : cases) {
        QDialog okno;
        auto* uklad = new QVBoxLayout(&okno);
        T_woxEdit* pole = c.make(&okno);
        auto* gotowe = new QPushButton(QStringLiteral("Gotowe"), &okno);
        gotowe->setDefault(true);
        uklad->addWidget(pole);
        uklad->addWidget(gotowe);
        int klikniec = 0, wywolan = 0;
        QObject::connect(gotowe, &QPushButton::clicked, &okno, [&] {
            ++klikniec;
            okno.accept();
        });
        // returnPressed stands in for the form's own Enter handler. Expecting exactly 1 catches an
        // edit that swallows the key as well as one that reports it twice.
        QObject::connect(pole, &QLineEdit::returnPressed, &okno, [&] { ++wywolan; });
        okno.show();
        pole->setText(QStringLiteral("5901234123457"));
        nacisnij(pole, c.key);
        EXPECT_EQ(wywolan, 1) << c.name;
        EXPECT_EQ(klikniec, 0) << c.name;
        EXPECT_TRUE(okno.isVisible()) << c.name;
    }
}

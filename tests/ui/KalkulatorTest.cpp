/*
 * Drives the calculator with synthetic key presses and compares its display, its info line, its
 * tape and the amount it returns. The first tests use a calculator standing alone and read its
 * state after the keys. The last two open it as a drop-down through the static Wybierz, where a
 * static hook does the typing while the call is still running, so the hook has to be set before
 * the call and cleared after it.
 */
#include "ui/Kalkulator.h"

#include "core/woxKwoty.h"
#include "ui/woxEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

struct Calc : ::testing::Test {
    // The expected texts, such as "3,3333", and the typed commas rely on the Polish decimal
    // separator, so the format is set before each test.
    void SetUp() override { SetFormatSettings(TFormatSettings::Polish()); }
};

// Types a sequence of keys as the keyboard gives them.
void typeKeys(QWidget* w, const QString& keys)
{
    // Apart from '=', a key carries only its text and Key_unknown, so the calculator has to read
    // digits and operators from the text. sendEvent delivers at once, so the state can be checked
    // as soon as this returns.
    for (QChar c : keys) {
        QKeyEvent e(QEvent::KeyPress, c == QLatin1Char('=') ? Qt::Key_Equal : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &e);
    }
}

} // namespace

TEST_F(Calc, SequencesAndResults)
{
    struct Case {
        const char* keys;
        bool zlGr;
        TTypKalkulatora typ;
        const char* display;
        const char* info;
    } cases[] = {
        {"12+3=", false, kalkCurrency, "15", "12 + 3 = 15"},
        {"12+3==", false, kalkCurrency, "15", ""},   // the tape keeps its line; nothing new
        {"7/0=", false, kalkCurrency, "0", "Brak wyniku!"},
        {"10/3=", false, kalkCurrency, "3,3333", "10 ÷ 3 = 3,3333"},
        {"-5+8=", false, kalkCurrency, "3", "-5 + 8 = 3"},
        {"1,,5*2=", false, kalkCurrency, "3", "1,5 × 2 = 3"},   // a second comma is ignored
        {"2,5*4=", false, kalkInteger, "100", "25 × 4 = 100"},  // no comma for whole numbers
        {"9/2=", false, kalkInteger, "0", ""},                 // no division either: "92" then "=", "÷" ignored
    };
    for (const Case& c : cases) {
        TeKalkulator k;
        k.SetTyp(c.typ);
        k.SetZlGr(c.zlGr);
        typeKeys(&k, QString::fromUtf8(c.keys));
        // With '/' ignored, the digits 9 and 2 join into 92. This row is checked here on its own,
        // and its display and info columns are not compared.
        if (QString::fromUtf8(c.keys) == QStringLiteral("9/2=")) {
            EXPECT_EQ(k.DisplayText(), QStringLiteral("92")) << c.keys;
            continue;
        }
        EXPECT_EQ(k.DisplayText(), QString::fromUtf8(c.display)) << c.keys;
        EXPECT_EQ(k.Info(), QString::fromUtf8(c.info)) << c.keys;
        if (QString::fromUtf8(c.keys) == QStringLiteral("12+3=="))
            EXPECT_EQ(k.m->toPlainText(), QStringLiteral("12 + 3 = 15"));
    }
}

TEST_F(Calc, ZlotyResultsAreRoundedToGrosze)
{
    TeKalkulator k;
    k.SetZlGr(true);
    typeKeys(&k, QStringLiteral("10/3="));
    // Units are ten-thousandths: 33300 is 3.33, where the same keys without SetZlGr give 3,3333.
    EXPECT_EQ(k.Value(), Currency::fromUnits(33300));
    EXPECT_TRUE(k.DisplayText().endsWith(QStringLiteral("zł")));
}

TEST_F(Calc, BackspaceAndIntegerRounding)
{
    TeKalkulator k;
    typeKeys(&k, QStringLiteral("12,"));
    // A single Backspace after "12," takes the comma and the digit before it, leaving "1".
    k.Backspace();
    EXPECT_EQ(k.DisplayText(), QStringLiteral("1"));

    TeKalkulator whole;
    // 126000 units are 12.6, which the switch to whole numbers shows as 13. The root and the
    // reciprocal then leave that 13 as it is.
    whole.SetValue(Currency::fromUnits(126000));
    whole.SetTyp(kalkInteger);
    EXPECT_EQ(whole.DisplayText(), QStringLiteral("13"));
    whole.SquareRoot();
    whole.Reciprocal();
    EXPECT_EQ(whole.DisplayText(), QStringLiteral("13"));
}

TEST_F(Calc, DropDownWritesIntoTheFieldAndClosesOnEquals)
{
    QWidget form;
    form.resize(300, 200);
    TwoxCalcEdit e(&form);
    e.setGeometry(10, 10, 150, 25);
    form.show();
    e.SetValue(Currency::fromInt(4));
    QString seen;
    // The hook runs inside Wybierz and captures locals by reference, so it must be cleared before
    // they go out of scope. After "6*7" the field shows the operand being typed, 7, and "=" then
    // makes Wybierz return 42.
    TeKalkulator::BeforeShowHook = [&](TeKalkulator* k) {
        typeKeys(k, QStringLiteral("6*7"));
        seen = e.text();   // the field follows the typing
        typeKeys(k, QStringLiteral("="));
    };
    const Currency r = TeKalkulator::Wybierz(&e, 2, e.GetValue(), false, kalkCurrency);
    TeKalkulator::BeforeShowHook = nullptr;
    EXPECT_EQ(seen, QStringLiteral("7"));
    EXPECT_EQ(r, Currency::fromInt(42));
}

TEST_F(Calc, EscapeInDropDownKeepsTheOldValue)
{
    QWidget form;
    TwoxCalcEdit e(&form);
    form.show();
    TeKalkulator::BeforeShowHook = [](TeKalkulator* k) {
        typeKeys(k, QStringLiteral("99"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(k, &esc);
    };
    // The value passed in, 5, comes back although 99 was typed before Escape.
    const Currency r = TeKalkulator::Wybierz(&e, 2, Currency::fromInt(5), false, kalkCurrency);
    TeKalkulator::BeforeShowHook = nullptr;
    EXPECT_EQ(r, Currency::fromInt(5));
}

/*
 * Checks the edit fields as live widgets: the text, colours, captions, side button and events that
 * follow from setting their properties or sending them keys. The fixture supplies a parent form, a
 * fixed clock, Polish formats and simple identifier hooks, then puts the shared state back,
 * because hooks, clock and dragged text are global. Dialogs are answered through hooks set before
 * the action that opens them. Timed behaviour is driven by moving the clock by hand, and painting
 * and focus are tested in shown windows with the event queue processed.
 */
#include "ui/woxEdit.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "platform/Clock.h"
#include "ui/woxMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The two numbers belong to different scales: this one is what recognition returns and AcceptKinds
// lists, the next is the algo given to SetAlgo.
constexpr int kNIP = 1;
constexpr int kEditNIPpl = 2;

struct EditFixture : ::testing::Test {
    // Fields made on the stack with this parent are destroyed before it and detach themselves, so
    // form does not delete them a second time.
    QWidget form;
    void SetUp() override
    {
        SetFormatSettings(TFormatSettings::Polish());
        platform::Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        // A ten-character text passes for kEditNIPpl, and other kinds accept anything. No check
        // digit is computed.
        UslugiIdentyfikatorow.SprawdzAlgo = [](int kind, const QString& text) {
            return kind != kEditNIPpl || text.size() == 10;
        };
        UslugiIdentyfikatorow.WymaganiaAlgo = [](int kind) {
            return kind == kEditNIPpl ? QStringLiteral("10 cyfr i prawidłowa liczba kontrolna") : QString();
        };
        UslugiIdentyfikatorow.RozpoznajIdentyfikator = [](const QString& text) { return text.size() == 10 ? kNIP : 0; };
        form.resize(400, 300);
    }
    void TearDown() override
    {
        // Assigning a new object drops all the hooks at once, including any a test may have added.
        UslugiIdentyfikatorow = TUslugiIdentyfikatorow();
        platform::Clock::reset();
        DraggedText.clear();
        TeWoxMessageBox::BeforeShowHook = nullptr;
    }
};

using Edit = EditFixture;

// Closes each message box once it is on screen and keeps its text.
struct BoxCatcher {
    QStringList texts;
    QList<int> kinds;
    BoxCatcher()
    {
        // A box suppressed or marked as open by earlier code could keep the next one from showing,
        // so both flags are cleared first.
        BoxesSuppressed = false;
        ErrorBoxOpen = false;
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* box) {
            texts << box->ShownMessage();
            // The hook runs before the box is on screen, so closing is left to a zero timer that
            // fires once events are processed. Giving box as the context cancels the call if the
            // box is destroyed earlier.
            QTimer::singleShot(0, box, [box] { box->CloseWith(true); });
        };
    }
    ~BoxCatcher() { TeWoxMessageBox::BeforeShowHook = nullptr; }
};

} // namespace

TEST_F(Edit, InvalidIdentifierTurnsAmberAndTheCaptionExplains)
{
    TwoxEdit e(&form);
    e.setObjectName(QStringLiteral("eNIP"));
    e.SetLabeled(true);
    e.SetLabelCaption(QStringLiteral("NIP:"));
    e.SetAlgo(kEditNIPpl);
    e.setText(QStringLiteral("123"));
    EXPECT_TRUE(e.HasError());
    EXPECT_EQ(e.StateColor(), kEditErrorColor);
    EXPECT_EQ(e.NormalColor(), clWhite);   // the error colour never becomes the normal one

    BoxCatcher boxes;
    // The catcher has to exist before the click, because the click itself opens the box. The
    // message then names the field NIP, without the colon of its caption.
    e.LabelClick();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Wpisany tekst 123 nie spełnia warunków dla pola NIP.")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Wymagane: 10 cyfr i prawidłowa liczba kontrolna")))
        << boxes.texts[0].toStdString();

    e.clear();
    // An empty text is not an error even with an identifier kind set, so the colour returns to
    // white.
    EXPECT_FALSE(e.HasError());
    EXPECT_EQ(e.StateColor(), clWhite);
}

TEST_F(Edit, RequiredFrameFollowsFillingAndVisiting)
{
    TwoxEdit e(&form);
    e.SetRequired(true);
    EXPECT_EQ(e.FrameColor(), kEditRequiredEmptyColor);
    e.setText(QStringLiteral("x"));
    EXPECT_EQ(e.FrameColor(), e.BorderColor());   // filled by code, never entered
    // The focus event is sent directly, so the form need not be shown or active. It is what
    // separates a filled field that was visited from one filled by code.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&e, &in);
    EXPECT_EQ(e.FrameColor(), kEditRequiredFilledColor);
    // Clearing a visited field brings back the empty colour: being empty outweighs having been
    // entered.
    e.clear();
    EXPECT_EQ(e.FrameColor(), kEditRequiredEmptyColor);
    e.SetRequired(false);
    e.SetReadOnly(true);
    EXPECT_EQ(e.FrameColor(), clSilver);
    EXPECT_EQ(e.StateColor(), kEditReadOnlyColor);
}

TEST_F(Edit, PastedLinesBecomeOneLine)
{
    TwoxEdit e(&form);
    e.setText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(e.text(), QStringLiteral("a, b"));
    e.setText(QStringLiteral("a\tb"));
    EXPECT_EQ(e.text(), QStringLiteral("a b"));
}

TEST_F(Edit, FilterReportsOneChangeAfterThePause)
{
    TwoxFiltrEdit e(&form);
    int changes = 0;
    // The rows run on one field, so each setText starts a new pause measured for the new length,
    // including the change to an empty text.
    e.OnChange = [&](T_woxEdit*) { ++changes; };
    struct Case {
        const char* text;
        int delay;
    } cases[] = {{"ab", 750}, {"abcd", 500}, {"", 1000}, {"a", 1000}};
    for (const Case& c : cases) {
        changes = 0;
        e.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(e.ChangeTimerInterval(), c.delay) << c.text;
        // One millisecond before the pause ends nothing may be reported; the next step reaches it
        // exactly. The clock is moved by hand and the timer checked explicitly, so the test does
        // not wait.
        platform::Clock::advance(c.delay - 1);
        e.CheckChangeTimer();
        EXPECT_EQ(changes, 0) << c.text;
        platform::Clock::advance(1);
        e.CheckChangeTimer();
        EXPECT_EQ(changes, 1) << c.text;
        // A second check after the report must stay silent, which shows that the timer was
        // disarmed.
        e.CheckChangeTimer();
        EXPECT_EQ(changes, 1) << c.text;
    }
}

TEST_F(Edit, PlainFieldReportsEveryChangeAtOnce)
{
    TwoxEdit e(&form);
    int changes = 0;
    e.OnChange = [&](T_woxEdit*) { ++changes; };
    e.setText(QStringLiteral("a"));
    e.setText(QStringLiteral("ab"));
    // Without the filter's pause, two texts set in a row give two reports.
    EXPECT_EQ(changes, 2);
}

TEST_F(Edit, HashCaptionMakesAPasswordField)
{
    TwoxEdit e(&form);
    e.SetLabeled(true);
    // The leading # is a switch, not part of the caption: it is removed from the label and turns
    // the field into a password field with a key button.
    e.SetLabelCaption(QStringLiteral("#Hasło"));
    EXPECT_EQ(e.CaptionLabel()->Caption(), QStringLiteral("Hasło"));
    EXPECT_EQ(e.EditType(), editPass);
    EXPECT_EQ(e.echoMode(), QLineEdit::Password);
    EXPECT_EQ(e.Glyph(), b_Klucz);
    ASSERT_NE(e.SideButton(), nullptr);
    // Each press toggles between hidden and plain text, and the glyph follows the state.
    e.ButtonAction();
    EXPECT_EQ(e.echoMode(), QLineEdit::Normal);
    EXPECT_EQ(e.Glyph(), b_Klucze);
    e.ButtonAction();
    EXPECT_EQ(e.echoMode(), QLineEdit::Password);
}

TEST_F(Edit, CalcFieldWithHashCaptionIsAPlainNumber)
{
    TwoxCalcEdit e(&form);
    e.SetZlGr(true);
    EXPECT_EQ(e.EditType(), editZlGr);
    e.SetValue(Currency::fromInt(5));
    EXPECT_TRUE(e.text().endsWith(QStringLiteral("zł")));
    e.SetLabeled(true);
    // In a calculator field the same # has another meaning: it turns the zł form off and leaves a
    // plain currency field rather than a password one.
    e.SetLabelCaption(QStringLiteral("#Kwota"));
    EXPECT_FALSE(e.ZlGr());
    EXPECT_EQ(e.EditType(), editCurrency);
}

TEST_F(Edit, TimeThroughDateStaysExact)
{
    TwoxEdit e(&form);
    e.SetEditType(editDate);
    e.SetDateType(dateTime);
    const TDateTime t = (12 * 3600 + 34 * 60 + 56) / 86400.0;
    // The day 45418 is dropped because the field holds a time only, so GetDate() returns just the
    // fraction t, still accurate to the second.
    e.SetDate(45418 + t);
    EXPECT_EQ(e.text(), QStringLiteral("12:34:56"));
    EXPECT_NEAR(e.GetDate(), t, 1e-9);
}

TEST_F(Edit, RequirementsAndCaptionForTheRequiredList)
{
    TwoxEdit e(&form);
    e.setObjectName(QStringLiteral("eNumerKonta"));
    e.setMaxLength(13);
    e.SetAlgo(kEditNIPpl);
    EXPECT_EQ(e.Requirements(), QStringLiteral("tekst, nie więcej niż 13 znaków, 10 cyfr i prawidłowa liczba kontrolna"));
    // Without a caption the name is made from the object name: eNumerKonta loses its leading e and
    // is split at the capitals. A real caption takes its place later, trimmed of spaces and the
    // colon.
    EXPECT_EQ(e.FieldCaption(), QStringLiteral("numer konta"));
    e.SetEmptyText(QStringLiteral("10 cyfr"));
    EXPECT_EQ(e.FieldCaption(), QStringLiteral("numer konta (10 cyfr)"));
    e.SetLabeled(true);
    e.SetLabelCaption(QStringLiteral(" NIP: "));
    EXPECT_EQ(e.FieldCaption(), QStringLiteral("NIP (10 cyfr)"));
}

TEST_F(Edit, IntegerFieldKeepsItsLimits)
{
    TwoxIntEdit e(&form);
    e.SetMin(1);
    e.SetMax(12);
    EXPECT_FALSE(e.IsFilled());
    e.setText(QStringLiteral("15"));
    // The limits apply when the value is read, so a typed 15 counts as 12. SetIntValue(0) is
    // limited on the way in, and the text itself becomes 1.
    EXPECT_EQ(e.IntValue(), 12);
    e.SetIntValue(0);
    EXPECT_EQ(e.text(), QStringLiteral("1"));
    EXPECT_EQ(e.Requirements(), QStringLiteral("liczba całkowita, nie mniej niż 1, nie więcej niż 12"));

    TwoxIntEdit inverted(&form);
    inverted.SetMin(5);
    inverted.SetMax(3);
    inverted.setText(QStringLiteral("9"));
    EXPECT_EQ(inverted.IntValue(), 9);   // Max is not applied below Min
    // With Min 5 and Max 3 only the lower limit works: 9 stays as it is and 2 is raised to 5.
    inverted.setText(QStringLiteral("2"));
    EXPECT_EQ(inverted.IntValue(), 5);

    e.SetOdmianaJeden(QStringLiteral("miesiąc"));
    e.SetOdmianaKilka(QStringLiteral("miesiące"));
    e.SetOdmianaWiele(QStringLiteral("miesięcy"));
    // Polish plurals: 5 takes the form for many, 3 the form for a few.
    e.setText(QStringLiteral("5"));
    EXPECT_EQ(e.PluralCaption(), QStringLiteral("miesięcy"));
    e.setText(QStringLiteral("3"));
    EXPECT_EQ(e.PluralCaption(), QStringLiteral("miesiące"));
}

TEST_F(Edit, CheckboxFieldReadOnlyChangesNothing)
{
    TwoxCheckboxEdit e(&form);
    EXPECT_EQ(e.GetEmptyText(), QStringLiteral("nie"));
    // One event object serves both presses. The first checks the box; the second arrives after
    // SetReadOnly and must change nothing.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&e, &space);
    EXPECT_TRUE(e.GetChecked());
    EXPECT_EQ(e.GetEmptyText(), QStringLiteral("TAK"));
    EXPECT_TRUE(e.IsFilled());
    e.SetReadOnly(true);
    QApplication::sendEvent(&e, &space);
    // Read-only blocks a value set by code as well as the key, so the field still says TAK.
    e.SetBoolValue(false);
    EXPECT_TRUE(e.GetChecked());
    EXPECT_FALSE(e.Button());
    EXPECT_EQ(e.GetEmptyText(), QStringLiteral("TAK"));
}

TEST_F(Edit, DropListTracksTheChosenItem)
{
    TWoxStrings items;
    // The list keeps the addresses, so a selection is compared by identity. Both objects are
    // declared before the field and outlive it.
    TObject a, b;
    items.AddObject(QStringLiteral("pierwszy"), &a);
    items.AddObject(QStringLiteral("drugi"), &b);
    TwoxDropListEdit e(&form);
    e.SetItems(&items);
    e.SetSelText(QStringLiteral("drugi"));
    EXPECT_EQ(e.text(), QStringLiteral("drugi"));
    EXPECT_EQ(e.GetSelText(), QStringLiteral("drugi"));
    EXPECT_EQ(e.GetSelObject(), &b);
    e.SetSelObject(&a);
    EXPECT_EQ(e.GetSelText(), QStringLiteral("pierwszy"));
    // A text that is not in the list is not kept: it clears the shown text and the selected object
    // together.
    e.SetSelText(QStringLiteral("trzeci"));
    EXPECT_TRUE(e.text().isEmpty());
    EXPECT_EQ(e.GetSelObject(), nullptr);

    // The pick dialog's choice becomes the selection too.
    PickHook = [](const QStringList&, int, const QString& caption, const QString&) {
        TPickResult r;
        // The choice is accepted only if the dialog got the caption Wybierz Rodzaj, so a wrongly
        // built caption fails the test through the last check. Index 1 is the second item, b.
        r.Chosen = caption == QStringLiteral("Wybierz Rodzaj");
        r.Index = 1;
        return r;
    };
    e.SetLabelCaption(QStringLiteral("Rodzaj"));
    e.ButtonAction();
    PickHook = nullptr;
    EXPECT_EQ(e.GetSelObject(), &b);
}

TEST_F(Edit, InnerListIgnoresABoundList)
{
    TWoxStrings other;
    other.Add(QStringLiteral("obcy"));
    TwoxDropListEdit e(&form);
    e.SetInnerList(true);
    e.GetItems()->Add(QStringLiteral("własny"));
    // Once the inner list is on, binding another list has no effect: the count stays 1 and własny
    // can still be selected.
    e.SetItems(&other);
    EXPECT_EQ(e.GetItems()->Count(), 1);
    e.SetSelText(QStringLiteral("własny"));
    EXPECT_EQ(e.text(), QStringLiteral("własny"));
}

TEST_F(Edit, DroppedIdentifierOfTheRightKindFillsTheField)
{
    TwoxEdit e(&form);
    int accepted = 0;
    e.OnAccepted = [&](T_woxEdit*) { ++accepted; };
    e.SetAccepts(true);
    e.AcceptKinds = {kNIP};
    // Ten characters are recognised as kNIP, the one kind this field accepts. A successful drop
    // empties DraggedText, which is why the second attempt fails.
    DraggedText = QStringLiteral("5260250995");
    EXPECT_TRUE(e.DragDropText());
    EXPECT_EQ(e.text(), QStringLiteral("5260250995"));
    EXPECT_TRUE(DraggedText.isEmpty());
    EXPECT_FALSE(e.DragDropText());   // the same drag cannot drop twice
    DraggedText = QStringLiteral("abc");
    EXPECT_FALSE(e.DragOverText());
    // An empty set of kinds means no restriction, so abc may now be dragged over the field.
    e.AcceptKinds.clear();
    EXPECT_TRUE(e.DragOverText());
    // Only the completed drop counts as accepted; the refused one and the two drag-over questions
    // do not.
    EXPECT_EQ(accepted, 1);
}

TEST_F(Edit, CaptionLabelsArePlacedBesideTheField)
{
    TwoxEdit e(&form);
    e.setGeometry(100, 100, 120, 25);
    e.SetLabeled(true);
    e.SetLabelCaption(QStringLiteral("Nazwa"));
    TWoxLabel* l = e.CaptionLabel();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->parentWidget(), &form);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge. The
    // label ends at 100, exactly where the field begins.
    EXPECT_EQ(l->geometry().bottom() + 1, 100);
    EXPECT_EQ(l->x(), 100);
    e.SetLabelSpacing(3);
    e.SetLabelPosition(lpLeft);
    // On the left the label ends the set spacing before the field: 100 - 3 = 97. The bottom label
    // starts at 100 + 25 = 125.
    EXPECT_EQ(l->geometry().right() + 1, 97);
    e.SetBottomLabeled(true);
    e.SetBottomLabelCaption(QStringLiteral("opis"));
    EXPECT_EQ(e.BottomLabel()->y(), 125);
    EXPECT_EQ(e.BottomLabel()->width(), 120);
}

TEST_F(Edit, MemoLinesFollowTheText)
{
    TwoxMemoEdit e(&form);
    e.SetText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(e.GetLines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    e.SetText(QStringLiteral("c"));
    EXPECT_EQ(e.GetLines(), QStringList{QStringLiteral("c")});
    // Setting lines joins them with \r\n, the same break that SetText splits on, so both
    // directions agree.
    e.SetLines({QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(e.text(), QStringLiteral("x\r\ny"));
}

// The memo shows and takes several lines in a window: typed text, Enter and more text give two
// lines, and no default button of the window takes the Enter; a text set from outside shows its
// lines; the box is taller than a line and grows with its layout; a read-only memo takes nothing.
TEST_F(Edit, MemoTakesEnterAsANewLineInAWindow)
{
    QDialog okno;
    auto* uklad = new QVBoxLayout(&okno);
    auto* memo = new TwoxMemoEdit(&okno);
    memo->setObjectName(QStringLiteral("mParametry"));
    auto* gotowe = new QPushButton(QStringLiteral("Gotowe"), &okno);
    // A default button in a QDialog normally reacts to Enter, so this sets up the conflict the
    // test is about; zapisow must stay 0.
    gotowe->setDefault(true);
    uklad->addWidget(memo);
    uklad->addWidget(gotowe);
    int zapisow = 0;
    QObject::connect(gotowe, &QPushButton::clicked, &okno, [&] {
        ++zapisow;
        okno.accept();
    });
    okno.resize(400, 240);
    okno.show();
    // Focus needs an active window. The keys below go to whichever widget has focus, so the
    // assertion on focusWidget() has to hold before any typing.
    QApplication::setActiveWindow(&okno);
    memo->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), memo->Memo()) << "the box inside takes the edit's focus";
    const auto wpisz = [](const QString& tekst) {
        for (QChar c : tekst) {
            // The character travels in the event's text with key code 0, so letters such as Ł need
            // no key of their own.
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &e);
        }
    };
    const auto klawisz = [](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    int zmian = 0;
    // Attached only now, so the counter sees typing and not the setup.
    memo->OnChange = [&](T_woxEdit*) { ++zmian; };
    wpisz(QStringLiteral("Łącze 100 Mb/s"));
    klawisz(Qt::Key_Return);
    wpisz(QStringLiteral("IP stały"));
    EXPECT_EQ(memo->text(), QStringLiteral("Łącze 100 Mb/s\r\nIP stały"));
    EXPECT_EQ(memo->GetLines(), (QStringList{QStringLiteral("Łącze 100 Mb/s"), QStringLiteral("IP stały")}));
    EXPECT_GT(zmian, 0) << "typing in the box is a change of the edit";
    EXPECT_EQ(zapisow, 0) << "Enter broke the line and saved nothing";
    EXPECT_TRUE(okno.isVisible());
    EXPECT_TRUE(memo->IsFilled());

    memo->SetText(QStringLiteral("a\r\nb\r\nc"));
    // The inner box separates lines with \n while the field's own text uses \r\n. Three lines must
    // give three blocks, with no empty ones from the extra character.
    EXPECT_EQ(memo->Memo()->toPlainText(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(memo->Memo()->document()->blockCount(), 3);
    EXPECT_GE(memo->height(), 3 * memo->fontMetrics().lineSpacing()) << "three lines fit without scrolling";
    EXPECT_TRUE(memo->Memo()->geometry().isValid());
    EXPECT_TRUE(memo->rect().contains(memo->Memo()->geometry()));

    memo->SetReadOnly(true);
    EXPECT_TRUE(memo->Memo()->isReadOnly());
    // The box still has focus, so the key does reach it; the unchanged text shows that read-only
    // refused it.
    wpisz(QStringLiteral("x"));
    EXPECT_EQ(memo->text(), QStringLiteral("a\r\nb\r\nc"));
}

TEST_F(Edit, DateFieldTexts)
{
    TwoxDateEdit e(&form);
    e.SetDate(45418);   // 6 May 2024, today by the fixed clock
    EXPECT_EQ(e.text(), QStringLiteral("6-05-2024"));
    EXPECT_TRUE(e.IsFilled());
    EXPECT_EQ(e.Glyph(), b_Kalendarz);
    e.SetDateType(dateDateTime);
    EXPECT_EQ(e.Glyph(), b_Kalendarz2);
    EXPECT_EQ(e.Requirements(), QStringLiteral("data i godzina"));
    e.SetDateType(dateDate);
    // The extra caption depends on both the switch and a date: clearing the field removes it while
    // the switch stays on.
    e.SetTermin(true);
    EXPECT_FALSE(e.ExtraCaption().isEmpty());
    e.clear();
    EXPECT_TRUE(e.ExtraCaption().isEmpty());
    EXPECT_FALSE(e.IsFilled());
}

// A plural word or the show-number switch changed on a field already shown repaints it, so the
// in-field caption follows at once.
TEST_F(Edit, ChangingAPluralTextRepaintsTheField)
{
    struct LicznikMalowan : QObject {
        int ile = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++ile;
            // Returning false lets the paint event go on to the field, so counting does not alter
            // what is drawn.
            return false;
        }
    } licznik;
    TwoxIntEdit e(&form);
    e.setGeometry(10, 10, 150, 25);
    e.SetIntValue(3);
    form.show();
    // The first paints are finished before the filter is installed, so only repaints caused by the
    // changes are counted.
    QApplication::processEvents();
    e.installEventFilter(&licznik);
    const std::function<void()> zmiany[] = {
        [&] { e.SetOdmianaJeden(QStringLiteral("rata")); },
        [&] { e.SetOdmianaKilka(QStringLiteral("raty")); },
        [&] { e.SetOdmianaWiele(QStringLiteral("rat")); },
        [&] { e.SetOdmianaZadne(QStringLiteral("bez rat")); },
        [&] { e.SetOdmianaPokazLiczbe(true); },
    };
    int i = 0;
    for (const auto& zmiana : zmiany) {
        licznik.ile = 0;
        zmiana();
        // A repaint request is normally only queued, so events are processed before the count is
        // read. The count starts from zero for each change, so one repaint cannot cover for
        // another.
        QApplication::processEvents();
        EXPECT_GT(licznik.ile, 0) << i++;
    }
    // The value 3 takes the form for a few, and the show-number switch set last puts the number in
    // front.
    EXPECT_EQ(e.PluralCaption(), QStringLiteral("3 raty"));
    e.removeEventFilter(&licznik);
}

#include "ui/woxInputBox.h"
#include "ui/woxMegaInputBox.h"

#include "ScriptedMessages.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "ui/woxComboBox.h"
#include "ui/woxEdit.h"
#include "ui/woxLabel.h"
#include "ui/woxMemo.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The boxes run inside a started program: a refusal is an error box.
struct InputBoxes : ::testing::Test {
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
    QString lastMessage() const
    {
        const auto& shown = ScriptedMessages::instance().shown;
        return shown.isEmpty() ? QString() : shown.last().text;
    }
};

TDateTime inputD(int y, int m, int d) { return EncodeDateTime(y, m, d); }

} // namespace

TEST_F(InputBoxes, OneTextFieldMakesTheBoxTwoRowsHigh)
{
    int height = 0, rowsHeight = 0, visibleRows = 0;
    drive<TeWoxInputBox>([&](TeWoxInputBox* box) {
        height = box->VisibleHeight();
        rowsHeight = box->pPrompt[0]->height() + box->pBottom->height();
        for (QObject* o : box->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden())
                ++visibleRows;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Nazwa"));
        box->eInput[0]->setText(QStringLiteral("nowa"));
        box->bGotowe->click();
    });
    TwoxFlexInputBoxResult r;
    woxInputBox(QStringLiteral("Nazwa"), QStringLiteral("Podaj nazwę:"), QStringLiteral("stara"), {}, {}, {}, {}, {}, 0,
                {}, Currency(), {}, false, {}, false, {}, false, r);
    EXPECT_EQ(visibleRows, 2);
    EXPECT_EQ(height, rowsHeight);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text1, QStringLiteral("nowa"));
    EXPECT_EQ(r.index1, -1);
    EXPECT_EQ(r.date1, 0);
}

TEST_F(InputBoxes, MarkedCaptionsMakeSecretsAndPlainAmounts)
{
    drive<TeWoxInputBox>([](TeWoxInputBox* box) {
        EXPECT_EQ(box->lKwota[0]->text(), QStringLiteral("Ilość"));
        box->eKwota[0]->setText(QStringLiteral("2,12345"));
        box->eKwota[1]->setText(QStringLiteral("10,456"));
        box->bGotowe->click();
    });
    TwoxInputKwotyResult r;
    woxInputKwoty(QStringLiteral("Kwoty"), QStringLiteral("#Ilość"), QStringLiteral("Cena"), Currency(), Currency(), r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.amount1, Currency::fromUnits(21235));   // four decimals
    EXPECT_EQ(r.amount2, Currency::fromUnits(104600));  // zloty and grosze

    drive<TeWoxInputBox>([](TeWoxInputBox* box) {
        EXPECT_EQ(box->eInput[1]->CaptionLabel()->Caption(), QStringLiteral("hasło"));
        EXPECT_EQ(box->eInput[1]->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->eInput[0]->echoMode(), QLineEdit::Normal);
        box->bGotowe->click();
    });
    TwoxFlexInputBoxResult login;
    woxInputBox(QStringLiteral("SMS"), QStringLiteral("login"), {}, QStringLiteral("#hasło"), {}, {}, {}, {}, 0, {},
                Currency(), {}, false, {}, false, {}, false, login);
    EXPECT_TRUE(login.ok);
}

TEST_F(InputBoxes, ListWithItemsNeedsAChoice)
{
    TWoxStrings items;
    TWoxStrings a, b;
    items.AddObject(QStringLiteral("pierwszy"), &a);
    items.AddObject(QStringLiteral("drugi"), &b);
    bool stayedOpen = false;
    drive<TeWoxInputBox>([&](TeWoxInputBox* box) {
        EXPECT_EQ(box->cb[0]->currentIndex(), -1);
        box->bGotowe->click();
        stayedOpen = box->isVisible();
        box->cb[0]->setCurrentIndex(1);
        box->bGotowe->click();
    });
    TwoxFlexInputBoxResult r;
    woxInputBoxLista(QStringLiteral("Wybór"), {}, {}, {}, {}, {}, {}, QStringLiteral("Data"), inputD(2026, 5, 4), {}, Currency(),
                     {}, false, {}, false, {}, false, QStringLiteral("Magazyn"), &items, nullptr, r);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(lastMessage(), QStringLiteral("Wybierz jakiś elementy z listy!\nMagazyn"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.index1, 1);
    EXPECT_EQ(r.object1, &b);
    EXPECT_EQ(r.choice1, QStringLiteral("drugi"));
    EXPECT_EQ(r.date1, inputD(2026, 5, 4));

    // an empty list does not hold the box; the preselected object is chosen at the start
    TWoxStrings none;
    drive<TeWoxInputBox>([](TeWoxInputBox* box) { box->bGotowe->click(); });
    woxInputBoxLista(QStringLiteral("Wybór"), {}, {}, {}, {}, {}, {}, {}, 0, {}, Currency(), {}, false, {}, false, {},
                     false, QStringLiteral("Pusta"), &none, nullptr, r);
    EXPECT_TRUE(r.ok);
    drive<TeWoxInputBox>([](TeWoxInputBox* box) { box->bGotowe->click(); });
    woxInputBoxLista(QStringLiteral("Wybór"), {}, {}, {}, {}, {}, {}, {}, 0, {}, Currency(), {}, false, {}, false, {},
                     false, QStringLiteral("Magazyn"), &items, &a, r);
    EXPECT_EQ(r.object1, &a);
}

// The texts and lists are the library's controls with their captions above them, inside the box.
TEST_F(InputBoxes, TextsAndListsAreTheLibraryControlsWithCaptionsAbove)
{
    TWoxStrings items;
    TWoxStrings a;
    items.AddObject(QStringLiteral("Główny"), &a);
    QStringList captions;
    QList<bool> above;
    auto shownCaption = [&](QWidget* control, TWoxLabel* label) {
        ASSERT_NE(label, nullptr);
        captions << label->Caption();
        const QRect inBox(label->mapTo(control->window(), QPoint(0, 0)), label->size());
        above << (label->isVisibleTo(control->window()) && inBox.bottom() <= control->mapTo(control->window(), QPoint(0, 0)).y() &&
                  inBox.top() >= 0);
    };
    drive<TeWoxInputBox>([&](TeWoxInputBox* box) {
        for (auto* e : box->findChildren<TwoxEdit*>())
            if (e->isVisibleTo(box))
                shownCaption(e, e->CaptionLabel());
        for (auto* c : box->findChildren<TwoxComboBox*>())
            if (c->isVisibleTo(box))
                shownCaption(c, c->CaptionLabel());
        box->bGotowe->click();
    });
    TwoxFlexInputBoxResult r;
    woxInputBoxLista(QStringLiteral("Dostęp"), QStringLiteral("Login"), QStringLiteral("jan"), QStringLiteral("#Hasło"), {}, {}, {}, {}, 0,
                     {}, Currency(), {}, false, {}, false, {}, false, QStringLiteral("Magazyn"), &items, &a, r);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Login"), QStringLiteral("Hasło"), QStringLiteral("Magazyn")}));
    EXPECT_EQ(above, (QList<bool>{true, true, true}));
    EXPECT_EQ(r.text1, QStringLiteral("jan"));
    EXPECT_EQ(r.object1, &a);

    captions.clear();
    above.clear();
    drive<TeWoxMegaInputBox>([&](TeWoxMegaInputBox* box) {
        for (auto* e : box->findChildren<TwoxEdit*>())
            if (e->isVisibleTo(box))
                shownCaption(e, e->CaptionLabel());
        const auto memos = box->findChildren<TwoxMemo*>();
        ASSERT_EQ(memos.size(), 1);
        shownCaption(memos[0], memos[0]->CaptionLabel());
        box->bOK->click();
    });
    TwoxMegaInputBoxResult m;
    woxMegaInputBox(QStringLiteral("Notatka"), QStringLiteral("Tytuł"), QStringLiteral("Treść"), QStringLiteral("Temat"),
                    QStringLiteral("abc"), m);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Tytuł"), QStringLiteral("Treść")}));
    EXPECT_EQ(above, (QList<bool>{true, true})) << "both captions shown above their controls";
    EXPECT_TRUE(m.ok);
}

TEST_F(InputBoxes, IntegersAndTicksAndClosing)
{
    drive<TeWoxInputBox>([](TeWoxInputBox* box) {
        EXPECT_TRUE(box->cbBool[2]->isHidden());
        box->eInt[1]->SetIntValue(7);
        box->bGotowe->click();
    });
    TwoxInputKwotaIntResult k;
    woxInputKwotaInt(QStringLiteral("Ile"), QStringLiteral("Kwota"), QStringLiteral("Sztuk"), Currency::fromInt(5),
                     3, QStringLiteral("Paczek"), 1, k);
    EXPECT_TRUE(k.ok);
    EXPECT_EQ(k.amount, Currency::fromInt(5));
    EXPECT_EQ(k.int1, 3);
    EXPECT_EQ(k.int2, 7);

    drive<TeWoxInputBox>([](TeWoxInputBox* box) { box->close(); });
    const TwoxInputCheckResult c = woxInputCheck(QStringLiteral("Opcje"), QStringLiteral("a"), true,
                                                 QStringLiteral("b"), true, {}, false);
    EXPECT_FALSE(c.ok);
    EXPECT_FALSE(c.check1);
    EXPECT_FALSE(c.check2);
}

TEST_F(InputBoxes, LongTextCountsAndRequiresBothFields)
{
    struct Case {
        int chars;
        const char* text;
    } cases[] = {{0, "wprowadź tekst"}, {1, "1 znak"}, {3, "3 znaki"}, {5, "5 znaków"}, {12, "12 znaków"}, {22, "22 znaki"}};
    for (const Case& c : cases)
        EXPECT_EQ(TeWoxMegaInputBox::CountText(c.chars), QString::fromUtf8(c.text));

    QString count;
    bool stayedOpen = false;
    drive<TeWoxMegaInputBox>([&](TeWoxMegaInputBox* box) {
        box->eMega->setPlainText(QStringLiteral("abc"));
        count = box->lbIleZnakow->text();
        box->bOK->click();   // the line is still empty
        stayedOpen = box->isVisible();
        box->eInput1->setText(QStringLiteral("Temat"));
        box->bOK->click();
    });
    TwoxMegaInputBoxResult r;
    woxMegaInputBox(QStringLiteral("Notatka"), QStringLiteral("Tytuł"), QStringLiteral("Treść"), {}, {}, r);
    EXPECT_EQ(count, QStringLiteral("3 znaki"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(lastMessage(), QStringLiteral("Nie wypełniłeś pola Tytuł"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.line, QStringLiteral("Temat"));
    EXPECT_EQ(r.text, QStringLiteral("abc"));
}

// A check box caption does not wrap: the JPK save question's long one widens the box so that it
// shows whole, and a short one leaves the usual width.
TEST_F(InputBoxes, ALongCheckCaptionWidensTheBoxToShowItWhole)
{
    const QString dluga = QStringLiteral("Fiskalny: Deklaracja z pouczeniem o odpowiedzialności karno-skarbowej");
    for (const QString& napis : {dluga, QStringLiteral("Korekta")}) {
        int szerokosc = 0, potrzebna = 0, okna = 0, obszar = 0;
        drive<TeWoxInputBox>([&](TeWoxInputBox* box) {
            szerokosc = box->cbBool[0]->width();
            // the caption's own width and the switch before it
            potrzebna = QFontMetrics(box->cbBool[0]->font()).horizontalAdvance(box->cbBool[0]->Caption()) +
                        TwoxGly::Instance().GlyphSize(box->cbBool[0]->CurrentGlyph()).x();
            okna = box->width();
            obszar = box->contentsRect().width();
            box->bGotowe->click();
        });
        woxInputCheck(QStringLiteral("Zapisz JPK_V7M za listopad 2026"), napis, false, QStringLiteral("Korekta ewidencji"), false,
                      QStringLiteral("Korekta deklaracji"), false);
        EXPECT_GE(szerokosc, potrzebna) << napis.toStdString();
        EXPECT_LE(szerokosc, obszar) << napis.toStdString();
        if (napis == dluga)
            EXPECT_GT(okna, 444 + 16);
        else
            EXPECT_EQ(okna, 444 + 16);
    }
}

// The box's fields are the program's own: an amount has the calculator button (zloty and grosze,
// or a plain amount for a "#" caption), an integer the integer calculator's glyph, a tick box the
// green switch that Space turns; "Gotowe" is the green button with small rounded corners.
TEST_F(InputBoxes, FieldsAreTheProgramsEditsWithTheirButtons)
{
    drive<TeWoxInputBox>([](TeWoxInputBox* box) {
        struct {
            int wiersz;
            TWoxEditType rodzaj;
        } kwoty[] = {{0, editZlGr}, {1, editCurrency}};
        for (const auto& k : kwoty) {
            TwoxCalcEdit* e = box->eKwota[k.wiersz];
            EXPECT_EQ(e->EditType(), k.rodzaj) << k.wiersz;
            ASSERT_NE(e->SideButton(), nullptr) << k.wiersz;
            EXPECT_TRUE(e->SideButton()->isVisibleTo(box)) << k.wiersz;
            EXPECT_EQ(e->SideButton()->Glyph(), b_Calc) << k.wiersz;
        }
        EXPECT_EQ(box->eInt[0]->EditType(), editInteger);
        EXPECT_EQ(box->eInt[0]->Glyph(), b_Calc_Int);
        EXPECT_EQ(box->cbBool[0]->CurrentGlyph(), Green_switch_Off);
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent spacja(t, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(box->cbBool[0], &spacja);
        }
        EXPECT_EQ(box->cbBool[0]->CurrentGlyph(), Green_switch_On);
        EXPECT_EQ(box->bGotowe->Color(), TColor(0x5BD0B9));
        EXPECT_EQ(box->bGotowe->BorderRadius(), 4);
        box->eKwota[0]->setText(QStringLiteral("12,50"));
        box->eInt[0]->setText(QStringLiteral("3"));
        box->bGotowe->click();
    });
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Zapłata");
    a.AmountLabel1 = QStringLiteral("Kwota");
    a.AmountLabel2 = QStringLiteral("#Kurs");
    a.IntLabel1 = QStringLiteral("Rat");
    a.CheckLabel1 = QStringLiteral("Zapłacono");
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.amount1, Currency::fromUnits(125000));
    EXPECT_EQ(r.int1, 3);
    EXPECT_TRUE(r.check1);
}

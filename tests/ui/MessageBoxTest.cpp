#include "ui/woxMessageBox.h"

#include "core/woxTypes.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "ui/woxMessageCore.h"
#include "ui/woxCheckBox.h"
#include "ui/woxColor.h"
#include "ui/woxLabel.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives each box from the moment it is shown: the action runs once the box is on screen.
struct BoxDriver {
    std::function<void(TeWoxMessageBox*)> action;
    QList<TeWoxMessageBox*> shown;
    BoxDriver()
    {
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* box) {
            shown << box;
            QTimer::singleShot(0, box, [this, box] { action(box); });
        };
    }
    ~BoxDriver() { TeWoxMessageBox::BeforeShowHook = nullptr; }
};

struct Fixture : ::testing::Test {
    void SetUp() override
    {
        platform::Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        BoxesSuppressed = false;
        ErrorBoxOpen = false;
    }
    void TearDown() override
    {
        platform::Clock::reset();
        SetBoxMessageHook(nullptr);
    }
};

using MessageBox = Fixture;

} // namespace

TEST_F(MessageBox, QuestionOrInformationByTextAndFlags)
{
    struct Case {
        const char* text;
        unsigned char flags;
        bool question;
        bool noIsDefault;
    } cases[] = {
        {"Czy usunąć?", 0, true, false},
        {"Plik? zapisany", 0, true, false},
        {"Zapisano.", 0, false, false},
        {"Usunąć pozycję", 4, true, true},
        {"Usunąć pozycję", 8, false, false},   // KomunikatTekst asks only for "?" or bit 2
    };
    for (const auto& c : cases) {
        BoxDriver driver;
        bool wasQuestion = false, noDefault = false;
        driver.action = [&](TeWoxMessageBox* box) {
            wasQuestion = box->bTAK->isVisibleTo(box) && !box->bOK->isVisibleTo(box);
            noDefault = box->bNie->isDefault();
            // Enter presses the default button
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
        };
        const bool answer = KomunikatTekst(QString::fromUtf8(c.text), c.flags);
        ASSERT_EQ(driver.shown.size(), 1) << c.text;
        EXPECT_EQ(wasQuestion, c.question) << c.text;
        EXPECT_EQ(noDefault, c.noIsDefault) << c.text;
        EXPECT_EQ(answer, !c.noIsDefault) << c.text;
    }
}

TEST_F(MessageBox, TickBoxMustBeTickedBeforeYes)
{
    BoxDriver driver;
    bool yesEnabledBefore = true, yesEnabledAfter = false;
    QString tickCaption;
    driver.action = [&](TeWoxMessageBox* box) {
        yesEnabledBefore = box->bTAK->isEnabled();
        tickCaption = box->cbMimoWszystko->Caption();
        box->cbMimoWszystko->SetChecked(true);
        yesEnabledAfter = box->bTAK->isEnabled();
        box->bTAK->click();
    };
    EXPECT_TRUE(TeWoxMessageBox::Pytanie(QStringLiteral("Wysłać mimo błędów?"), 8, QStringLiteral("rozumiem ryzyko")));
    EXPECT_FALSE(yesEnabledBefore);
    EXPECT_TRUE(yesEnabledAfter);
    EXPECT_EQ(tickCaption, QStringLiteral("rozumiem ryzyko"));
}

TEST_F(MessageBox, YesIsThePaletteGreenOfEveryDoneButton)
{
    BoxDriver driver;
    TColor face = 0, border = 0;
    TwoxColor named = c_Nieznany;
    driver.action = [&](TeWoxMessageBox* box) {
        face = box->bTAK->Color();
        border = box->bTAK->BorderColor();
        named = box->bTAK->woxColor();
        box->bTAK->click();
    };
    EXPECT_TRUE(TeWoxMessageBox::Pytanie(QStringLiteral("Zapisać zmiany?")));
    EXPECT_EQ(face, TColor(6017209));
    EXPECT_EQ(border, TColor(6017209));
    EXPECT_EQ(named, ColorToWoxColor(6017209)) << "the green is one of the house palette";
    EXPECT_NE(named, c_Nieznany);
}

TEST_F(MessageBox, CountdownTextsUseThePluralForms)
{
    struct Case {
        qint64 msecs;
        const char* tail;
    } cases[] = {
        {14900, " 14 sekund"}, {5000, " 5 sekund"}, {4999, " 4 sekundy"}, {2500, " 2 sekundy"},
        {1999, " 1 sekundę"}, {999, " zaraz"}, {0, " zaraz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TeWoxMessageBox::CountdownText(c.msecs),
                  QStringLiteral("Jeśli nic nie naciśniesz, okienko zamknie się automatycznie za") + QString::fromUtf8(c.tail));
}

TEST_F(MessageBox, CountdownRunsDownAndClosesWithTheDefaultAnswer)
{
    struct Case {
        unsigned char flags;
        bool expected;
    } cases[] = {
        {2, true},       // "TAK!" is the default: the countdown answers it
        {2 | 4, false},  // "Nie" is the default: the countdown never says yes
        {2 | 8, false},
    };
    for (const auto& c : cases) {
        BoxDriver driver;
        QStringList texts;
        driver.action = [&](TeWoxMessageBox* box) {
            for (int step = 0; step < 32 && box->isVisible(); ++step) {
                platform::Clock::advance(500);
                box->timerAutoCloseTimer();
                if (box->isVisible())
                    texts << box->AutoCloseText().section(QLatin1Char(' '), -2);
            }
        };
        EXPECT_EQ(TeWoxMessageBox::Pytanie(QStringLiteral("Kontynuować?"), c.flags), c.expected) << int(c.flags);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), QStringLiteral("14 sekund"));
        EXPECT_TRUE(texts.contains(QStringLiteral("2 sekundy")));
        EXPECT_TRUE(texts.contains(QStringLiteral("1 sekundę")));
        EXPECT_EQ(texts.last(), QStringLiteral("za zaraz"));
    }
}

TEST_F(MessageBox, InformationCountdownAnswersOk)
{
    BoxDriver driver;
    driver.action = [&](TeWoxMessageBox* box) {
        platform::Clock::advance(15000);
        box->timerAutoCloseTimer();
    };
    EXPECT_TRUE(TeWoxMessageBox::Informacja(QStringLiteral("Zapisałem okienko."), 2));
}

TEST_F(MessageBox, SizesFollowTheMessage)
{
    struct Case {
        QString text;
        int clientHeight;
    } cases[] = {
        {QStringLiteral("OK"), 112},
        {QString(QStringLiteral("Bardzo długi komunikat o błędzie. ")).repeated(400), 656},
    };
    for (const auto& c : cases) {
        BoxDriver driver;
        int height = 0, width = 0;
        driver.action = [&](TeWoxMessageBox* box) {
            height = box->height();
            width = box->width();
            box->bOK->click();
        };
        TeWoxMessageBox::Informacja(c.text, 0);
        EXPECT_EQ(height, c.clientHeight);
        EXPECT_EQ(width, 553);
    }
}

TEST_F(MessageBox, SentencesGoOnePerLineAndBlanksBeforeStopsVanish)
{
    TeWoxMessageBox one(TeWoxMessageBox::kInfo, QString(), QStringLiteral("Brak danych . Uzupełnij NIP. Potem zapisz."));
    EXPECT_EQ(one.ShownMessage(), QStringLiteral("Brak danych.\r\nUzupełnij NIP.\r\nPotem zapisz."));
    TeWoxMessageBox kept(TeWoxMessageBox::kInfo, QString(), QStringLiteral("Pierwsza. Druga\r\nTrzecia"));
    EXPECT_EQ(kept.ShownMessage(), QStringLiteral("Pierwsza. Druga\r\nTrzecia"));
}

TEST_F(MessageBox, NothingShowsWhileSuppressed)
{
    BoxDriver driver;
    driver.action = [](TeWoxMessageBox* box) { box->bOK->click(); };
    BoxesSuppressed = true;
    EXPECT_FALSE(Komunikat({QStringLiteral("Czy zamknąć"), QStringLiteral("program?")}));
    EXPECT_FALSE(TeWoxMessageBox::Informacja(QStringLiteral("x")));
    EXPECT_FALSE(TeWoxMessageBox::Pytanie(QStringLiteral("x?")));
    EXPECT_FALSE(TeWoxMessageBox::Blad(QStringLiteral("x"), nullptr));
    EXPECT_TRUE(driver.shown.isEmpty());
    BoxesSuppressed = false;
}

TEST_F(MessageBox, ErrorBoxTitleDetailsAndSilentCancel)
{
    BoxDriver driver;
    QString title;
    bool linkShown = false;
    driver.action = [&](TeWoxMessageBox* box) {
        title = box->windowTitle();
        linkShown = box->bExtraInfo->isVisibleTo(box);
        box->bOK->click();
    };
    const Exception error(QStringLiteral("Zły format"));
    EXPECT_TRUE(TeWoxMessageBox::Blad(QStringLiteral("Nie udało się."), &error));
    EXPECT_EQ(title, QStringLiteral("Wystąpił problem!")) << "no English class name in a Polish title";
    EXPECT_TRUE(linkShown);

    const EAbort cancel;
    driver.shown.clear();
    EXPECT_FALSE(TeWoxMessageBox::Blad(QStringLiteral("Przerwano!"), &cancel, QString(), 0));
    EXPECT_TRUE(driver.shown.isEmpty());
    EXPECT_TRUE(TeWoxMessageBox::Blad(QStringLiteral("Przerwano!"), &cancel, QString(), 1));
    EXPECT_EQ(driver.shown.size(), 1);
}

TEST_F(MessageBox, SecondErrorWhileOneIsOpenIsLoggedNotShown)
{
    QStringList logged;
    SetBoxMessageHook([&](const QString& text, const std::exception*) { logged << text; });
    BoxDriver driver;
    bool inner = true;
    driver.action = [&](TeWoxMessageBox* box) {
        if (driver.shown.size() == 1)
            inner = TeWoxMessageBox::Blad(QStringLiteral("Drugi błąd"), nullptr);
        box->bOK->click();
    };
    EXPECT_TRUE(TeWoxMessageBox::Blad(QStringLiteral("Pierwszy błąd"), nullptr, QString(), 16));
    EXPECT_FALSE(inner);
    EXPECT_EQ(driver.shown.size(), 1);
    EXPECT_EQ(logged, (QStringList{QStringLiteral("MSG ERROR\tPierwszy błąd"), QStringLiteral("MSG ERROR\tDrugi błąd")}));
    EXPECT_FALSE(ErrorBoxOpen);
}

TEST_F(MessageBox, RegisteredAsTheMessageInterface)
{
    // the scripted answers of the other tests come back afterwards
    platform::MessageUi* przedtem = platform::messageUi();
    RegisterWoxMessageBox();
    BoxDriver driver;
    driver.action = [](TeWoxMessageBox* box) { box->bNie->click(); };
    platform::MessageRequest q;
    q.kind = platform::MessageKind::Question;
    q.text = QStringLiteral("Usunąć?");
    EXPECT_FALSE(platform::showMessage(q));
    EXPECT_EQ(driver.shown.size(), 1);
    platform::setMessageUi(przedtem);
}

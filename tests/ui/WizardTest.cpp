#include "ui/woxWizard.h"

#include "ScriptedMessages.h"
#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "ui/woxLabel.h"
#include "ui/woxSeparator.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Wizard : ::testing::Test {
    Wizard()
    {
        wizard = new TwoxWizard(&form);
        for (const char* caption : {"Firma", "Adres", "Konto"}) {
            auto* sheet = TwoxTabSheet::CreateCaptioned(wizard, 0, QString::fromUtf8(caption));
            wizard->AddSheet(sheet);
            sheets << sheet;
        }
        prev = new QPushButton(&form);
        next = new QPushButton(&form);
        label = new TWoxLabel(&form);
        bar = new TwoxSeparator(&form);
        wizard->SetbtnPrev(prev);
        wizard->SetbtnNext(next);
        wizard->SetlbProgress(label);
        wizard->SetbarProgress(bar);
        wizard->Loaded();
    }
    QDialog form;
    TwoxWizard* wizard = nullptr;
    QList<TwoxTabSheet*> sheets;
    QPushButton *prev = nullptr, *next = nullptr;
    TWoxLabel* label = nullptr;
    TwoxSeparator* bar = nullptr;
};

} // namespace

TEST_F(Wizard, ButtonsBreadcrumbAndProgressFollowThePage)
{
    struct Step {
        const char* prev;
        const char* next;
        int progress;
        const char* crumb;
    } steps[] = {{"Anuluj", "Dalej »", 33, " FIRMA "},
                 {"« Wstecz", "Dalej »", 67, "Firma »  ADRES "},
                 {"« Wstecz", "Gotowe", 100, "Firma » Adres »  KONTO "}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wizard->currentIndex(), i);
        EXPECT_EQ(prev->text(), QString::fromUtf8(steps[i].prev));
        EXPECT_EQ(next->text(), QString::fromUtf8(steps[i].next));
        EXPECT_EQ(bar->Progress(), steps[i].progress);
        EXPECT_EQ(label->Caption(), QString::fromUtf8(steps[i].crumb));
        if (i < 2)
            next->click();
    }
    prev->click();
    EXPECT_EQ(wizard->currentIndex(), 1);
    EXPECT_TRUE(wizard->tabBar()->isHidden());
}

TEST_F(Wizard, PageCheckHoldsTheWizard)
{
    sheets[0]->OnTabCheck = [](TwoxTabSheet*, bool& ok) { ok = false; };
    next->click();
    EXPECT_EQ(wizard->currentIndex(), 0);
    int asked = 0;
    wizard->OnTabCheck = [&](TwoxWizard*, QWidget* tab, int index, bool& ok) {
        ++asked;
        EXPECT_EQ(tab, sheets[0]);
        EXPECT_EQ(index, 0);
        EXPECT_FALSE(ok);
        ok = true;
    };
    next->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(wizard->currentIndex(), 1);
}

TEST_F(Wizard, CancelAndFinishCloseTheForm)
{
    int cancelled = 0, finished = 0;
    wizard->OnAnuluj = [&](TwoxWizard*) { ++cancelled; };
    wizard->OnGotowe = [&](TwoxWizard*) { ++finished; };
    QTimer::singleShot(0, [this] { prev->click(); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(cancelled, 1);

    QTimer::singleShot(0, [this] {
        next->click();
        next->click();
        next->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(finished, 1);
}

TEST_F(Wizard, TheFinishHandlerDecidesBeforeTheFormEnds)
{
    // The handler runs while the form is open; an error keeps the wizard on its last page, a
    // refusal through the form's result ends it with Cancel.
    struct Case {
        const char* name;
        std::function<void()> handler;
        bool staysOpen;
        int result;
        QString message;
    } cases[] = {
        {"done", [] {}, false, QDialog::Accepted, QString()},
        {"error", [] { throw Exception(QStringLiteral("Nie udało się zapisać naliczeń.")); }, true, QDialog::Rejected,
         QStringLiteral("Nie udało się zapisać naliczeń.")},
        {"silent cancel", [] { AbortMsg(); }, true, QDialog::Rejected, QString()},
        {"refused", [this] { form.setResult(QDialog::Rejected); }, false, QDialog::Rejected, QString()},
    };
    for (const Case& c : cases) {
        ScriptedMessages::instance().clear();
        wizard->setCurrentIndex(0);
        bool openDuringHandler = false;
        wizard->OnGotowe = [&](TwoxWizard*) {
            openDuringHandler = form.isVisible();
            c.handler();
        };
        bool stillOpen = false;
        int page = -1;
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < 3; ++i)
                next->click();
            stillOpen = form.isVisible();
            page = wizard->currentIndex();
            if (stillOpen)
                form.reject();
        });
        EXPECT_EQ(form.exec(), c.result) << c.name;
        EXPECT_TRUE(openDuringHandler) << c.name;
        EXPECT_EQ(stillOpen, c.staysOpen) << c.name;
        EXPECT_EQ(page, 2) << c.name;
        const auto& shown = ScriptedMessages::instance().shown;
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << c.name;
        else
            EXPECT_TRUE(!shown.isEmpty() && shown.last().text == c.message) << c.name;
    }
}

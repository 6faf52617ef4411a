#include "ui/Slownik.h"
#include "ui/woxEdit.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"
#include "ui/edycjabazytekstowej.h"

#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "ui/woxLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

struct TextWindows : ::testing::Test {
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ScriptedMessages::instance().clear();
        RegisterWoxTextWindows();
    }
    void TearDown() override
    {
        AppHooks = TAppHooks();
        ::EdytujLinie = nullptr;
        ::TeSlownikPokaz = nullptr;
        ::EdytujSlownikWartosc = nullptr;
    }
    // Steps run on the next modal window; a window still open afterwards is rejected.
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
    // A dictionary over a word file in the test's own folder.
    std::unique_ptr<T_Slownik> slownik(const QStringList& words)
    {
        const QString file = testenv::makeDir(QStringLiteral("slowniki")) + QStringLiteral("/Jednostki_miary.txt");
        auto s = std::make_unique<T_Slownik>(2, false, file, nullptr);
        s->ListaSlownika()->Assign(words);
        return s;
    }
};

QStringList textWindowsItems(QListWidget* lb)
{
    QStringList out;
    for (int i = 0; i < lb->count(); ++i)
        out << lb->item(i)->text();
    return out;
}

} // namespace

TEST_F(TextWindows, ReadOnlyTextCopiesPlainTextAndClosesWithEnter)
{
    drive<TeBaza_Tekstowa>([](TeBaza_Tekstowa* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Opis"));
        EXPECT_EQ(w->lbCaption->Caption(), QStringLiteral("etykieta"));
        EXPECT_TRUE(w->bWklej->isHidden());
        EXPECT_TRUE(w->bSortuj->isHidden());
        w->pmPopup();
        EXPECT_EQ(w->miIloscLinii->text(), QStringLiteral("Linii: 2"));
        EXPECT_FALSE(w->miIloscLinii->isEnabled());
        EXPECT_TRUE(w->miKopiuj->isEnabled());
        EXPECT_FALSE(w->miWklej->isEnabled());
        EXPECT_FALSE(w->miSortuj->isEnabled());
        w->woxClickableLabel1->Click();   // nothing selected: the whole text
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        EXPECT_FALSE(w->isVisible());
    });
    PokazTekst(QStringLiteral("<b>Gruby</b> tekst\ndruga"), QStringLiteral("Opis"), QStringLiteral("etykieta"), false);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Gruby tekst\ndruga"));

    PokazLinie(nullptr, QStringLiteral("Nic"), {}, false);   // nothing shown
}

TEST_F(TextWindows, LineEditorSortsPastesAndSavesOnlyOnGotowe)
{
    TWoxStringList list;
    list.SetBezPliku(true);
    list.Assign({QStringLiteral("gruszka"), QStringLiteral("Jabłko"), QStringLiteral("agrest")});
    drive<TeBaza_Tekstowa>([](TeBaza_Tekstowa* w) { w->close(); });
    EXPECT_FALSE(TeBaza_Tekstowa::EdytujLinie(&list, QStringLiteral("Owoce")));
    EXPECT_EQ(list.Lines(), (QStringList{"agrest", "gruszka", "Jabłko"}));

    QApplication::clipboard()->setText(QStringLiteral("banan"));
    drive<TeBaza_Tekstowa>([](TeBaza_Tekstowa* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Edycja"));
        EXPECT_FALSE(w->bWklej->isHidden());
        w->pmPopup();
        EXPECT_FALSE(w->miKopiuj->isEnabled());
        w->mBaza->moveCursor(QTextCursor::End);
        w->mBaza->insertPlainText(QStringLiteral("\n"));
        w->bWklej->Click();
        w->bSortuj->Click();
        EXPECT_EQ(w->mBaza->toPlainText(), QStringLiteral("agrest\nbanan\ngruszka\nJabłko"));
        w->bGotowe->click();
    });
    ASSERT_TRUE(::EdytujLinie);
    EXPECT_TRUE(::EdytujLinie(&list, QStringLiteral("Owoce")));
    EXPECT_TRUE(list.Lines().contains(QStringLiteral("banan")));
    EXPECT_FALSE(TeBaza_Tekstowa::EdytujLinie(nullptr, {}));
}

TEST_F(TextWindows, DictionaryPickMode)
{
    auto s = slownik({QStringLiteral("kg"), QStringLiteral("szt"), QStringLiteral("litr")});
    QString caption;
    QStringList words;
    drive<TeSlownik>([&](TeSlownik* w) {
        caption = w->windowTitle();
        words = textWindowsItems(w->lb);
        EXPECT_TRUE(w->mSlownik->isHidden());
        EXPECT_EQ(w->bGotowe->text(), QStringLiteral("Wybierz"));
        EXPECT_EQ(w->GetWybrany(), QStringLiteral("szt"));   // matched ignoring case
        Q_EMIT w->lb->itemDoubleClicked(w->lb->item(2));
    });
    TPickResult r;
    TeSlownik::EdytujSlownikWartosc(s.get(), QStringLiteral("SZT"), {}, nullptr, r);
    EXPECT_EQ(caption, QStringLiteral("Jednostki miary · Wybierz ze słownika"));
    EXPECT_TRUE(r.Chosen);
    EXPECT_EQ(r.Text, words.value(2));

    drive<TeSlownik>([](TeSlownik* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Jednostka"));
        EXPECT_EQ(w->GetWybrany(), QString());
        w->bGotowe->click();
    });
    TeSlownik::EdytujSlownikWartosc(s.get(), QStringLiteral("metr"), QStringLiteral("Jednostka"), nullptr, r);
    EXPECT_TRUE(r.Chosen);
    EXPECT_TRUE(r.Text.isEmpty());

    EXPECT_THROW(TeSlownik::EdytujSlownikWartosc(nullptr, {}, {}, nullptr, r), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Nie wskazano słownika!"));
}

// An edit made in a nested dictionary window survives the outer window's "Gotowe".
TEST_F(TextWindows, NestedEditIsNotOverwritten)
{
    auto s = slownik({QStringLiteral("kg"), QStringLiteral("szt")});
    QString outerCaption;
    drive<TeSlownik>([&](TeSlownik* outer) {
        outerCaption = outer->windowTitle();
        EXPECT_FALSE(outer->mSlownik->isHidden());
        drive<TeSlownik>([](TeSlownik* inner) {
            inner->mSlownik->setPlainText(QStringLiteral("kg\nszt\nmb"));
            inner->bGotowe->click();
        });
        outer->bEdytuj->Click();
        EXPECT_EQ(outer->mSlownik->toPlainText(), QStringLiteral("kg\nmb\nszt"));
        outer->bGotowe->click();
    });
    EXPECT_TRUE(TeSlownik::Pokaz(s.get()));
    EXPECT_EQ(outerCaption, QStringLiteral("Słownik · Jednostki miary"));
    EXPECT_TRUE(s->ListaSlownika()->Lines().contains(QStringLiteral("mb")));
}

TEST_F(TextWindows, PickWindowHangsUnderItsControl)
{
    QWidget host;
    host.setGeometry(100, 100, 400, 300);
    auto* edit = new QWidget(&host);
    edit->setGeometry(50, 40, 120, 25);
    host.show();
    TeSlownik w;
    w.resize(300, 200);
    w.PositionAt(edit);
    const QPoint corner = edit->mapToGlobal(QPoint(edit->width(), edit->height()));
    EXPECT_EQ(w.x(), corner.x() - w.width());
    EXPECT_EQ(w.y(), corner.y());
    w.move(0, 0);
    w.PositionAt(edit);   // the same control again moves nothing
    EXPECT_EQ(w.pos(), QPoint(0, 0));
}

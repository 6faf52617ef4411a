#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"

#include "ScriptedMessages.h"
#include "core/woxDefs.h"
#include "ui/woxLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <functional>
#include <utility>

namespace {

std::unique_ptr<TDane> panelDaneFirma(const QString& firma, const QString& nip)
{
    auto d = std::make_unique<TDane>(2, nullptr);
    d->SetFirma(firma);
    d->SetNIP(nip);
    d->SetKod(QStringLiteral("00-001"));
    d->SetMiasto(QStringLiteral("Warszawa"));
    d->Setemail(QStringLiteral("biuro@przyklad.pl"));
    return d;
}

// The panel as a window shows it: made, maybe adjusted by the window, shown with it; nobody
// finishes its set-up by hand.
struct PanelDane : ::testing::Test {
    void SetUp() override
    {
        ScriptedMessages::instance().clear();
        okno.resize(320, 160);
        okno.show();
        panel.OnChange = [this](QObject* sender) { events << (sender ? QStringLiteral("change:panel") : QStringLiteral("change")); };
        panel.OnWybierz = [this](QObject*) { events << QStringLiteral("wybierz"); };
        panel.OnWyszukaj = [this](QObject*) { events << QStringLiteral("wyszukaj"); };
        panel.OnEdytuj = [this](QObject*) { events << QStringLiteral("edytuj"); };
    }
    void TearDown() override
    {
        ProceduraEdycji = nullptr;
        ProceduraWyboru = nullptr;
        ProceduraDodawania = nullptr;
        ProceduraWyszukiwania = nullptr;
    }
    void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(target, &e);
    }
    QWidget okno;
    TWoxPanelDane& panel = *new TWoxPanelDane(&okno);
    QStringList events;
};

} // namespace

TEST_F(PanelDane, ChoosingAndClearing)
{
    int picks = 0;
    ProceduraWyboru = [&](TWynikWyboru& w) {
        ++picks;
        w.OK = true;
        w.Dane = panelDaneFirma(QStringLiteral("Alfa sp. z o.o."), QStringLiteral("5260001246"));
    };
    panel.Wybierz();
    EXPECT_EQ(events, (QStringList{"change", "change:panel", "wybierz"}));
    EXPECT_TRUE(panel.Memo()->toPlainText().contains(QStringLiteral("Alfa sp. z o.o.")));
    EXPECT_TRUE(panel.Memo()->toPlainText().contains(QStringLiteral("5260001246")));
    EXPECT_TRUE(panel.Modified());

    events.clear();
    panel.Wyczysc();
    EXPECT_EQ(events, (QStringList{"change", "change:panel", "wybierz"}));
    EXPECT_EQ(panel.Memo()->toPlainText(), QStringLiteral("(dane puste)"));
    EXPECT_EQ(panel.MemoColor(), clSilver);

    // F8 and a letter typed into the memo both open the picker
    key(&panel, Qt::Key_F8);
    key(panel.Memo(), Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    EXPECT_EQ(picks, 3);
}

TEST_F(PanelDane, MissingProceduresGiveMessages)
{
    panel.Wybierz();
    panel.Edytuj();
    panel.Dodaj();
    panel.WyszukajPoNIP();   // search is off: nothing at all
    panel.SetWyszukuj(true);
    panel.WyszukajPoNIP();
    QStringList texts;
    for (const auto& m : ScriptedMessages::instance().shown)
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{"Brakuje procedury wyboru kontrahenta.", "Brakuje procedury edycji danych.",
                                  "Brakuje procedury dodawania nowego kontrahenta.",
                                  "Brakuje procedury wyszukiwania kontrahenta."}));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(PanelDane, SearchByNip)
{
    QString asked;
    ProceduraWyszukiwania = [&](const QString& nip, int mode, TWynikWyboru& w) {
        asked = nip;
        EXPECT_EQ(mode, 0);
        w.OK = nip == QStringLiteral("5260001246");
        if (w.OK)
            w.Dane = panelDaneFirma(QStringLiteral("Beta"), nip);
    };
    key(&panel, Qt::Key_F8, Qt::ShiftModifier);   // search off: nothing
    EXPECT_TRUE(asked.isEmpty());
    panel.SetWyszukuj(true);
    panel.show();
    EXPECT_FALSE(panel.PoleNIP()->isHidden());
    // the program's filter edit, waiting for the typing to stop, its button searching
    auto* pole = qobject_cast<TwoxFiltrEdit*>(panel.PoleNIP());
    ASSERT_NE(pole, nullptr);
    EXPECT_EQ(pole->placeholderText(), QStringLiteral("Wyszukaj po NIP"));
    EXPECT_TRUE(pole->TimerMode());
    EXPECT_EQ(pole->Algo(), 1) << "the NIP kind";
    pole->setText(QStringLiteral("77"));
    pole->ButtonClick();
    EXPECT_EQ(asked, QStringLiteral("77"));
    panel.PoleNIP()->setText(QStringLiteral("123"));
    key(panel.PoleNIP(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(asked, QStringLiteral("123"));
    EXPECT_TRUE(events.isEmpty());   // nothing found: nothing changes
    panel.PoleNIP()->setText(QStringLiteral("5260001246"));
    panel.WyszukajPoNIP();
    EXPECT_TRUE(panel.PoleNIP()->text().isEmpty());
    EXPECT_TRUE(panel.Memo()->hasFocus() || QApplication::focusWidget() == panel.Memo() || !panel.isActiveWindow());
    EXPECT_EQ(events.last(), QStringLiteral("wyszukaj"));
}

TEST_F(PanelDane, EditInPlaceAndKeys)
{
    ProceduraEdycji = [](TDane* d) {
        d->SetFirma(QStringLiteral("Gamma"));
        return true;
    };
    key(panel.Memo(), Qt::Key_Return);
    EXPECT_EQ(events, (QStringList{"change:panel", "edytuj"}));
    EXPECT_TRUE(panel.Memo()->toPlainText().startsWith(QStringLiteral("Gamma")));
    ProceduraEdycji = [](TDane*) { return false; };
    events.clear();
    panel.Edytuj();
    EXPECT_TRUE(events.isEmpty());

    QApplication::clipboard()->clear();
    panel.Skopiuj();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Gamma")));
}

TEST_F(PanelDane, ButtonsLayoutAndMenu)
{
    panel.SetButtonWybierz(false);
    panel.SetButtonsVisible(false);   // changes nothing
    EXPECT_FALSE(panel.ButtonWybierz());
    EXPECT_TRUE(panel.ButtonEdytuj());
    EXPECT_TRUE(panel.PrzyciskWybierz()->isHidden());
    EXPECT_FALSE(panel.PrzyciskEdytuj()->isHidden());
    EXPECT_LE(panel.Memo()->geometry().bottom(), panel.PrzyciskEdytuj()->geometry().top());
    panel.RefreshMenu();
    const auto actions = panel.Menu()->actions();
    auto find = [&](const QString& t) {
        for (QAction* a : actions)
            if (a->text() == t)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_FALSE(find(QStringLiteral("Wybierz kontrahenta"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("Dodaj nowego"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("Wyczyść dane"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("Skopiuj do Schowka"))->isEnabled());
    EXPECT_EQ(find(QStringLiteral("Wyszukaj po NIP"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));

    panel.SetButtonsVisible(true);
    EXPECT_TRUE(panel.ButtonWybierz());
    panel.SetMartwy(true);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_TRUE(panel.PrzyciskEdytuj()->isHidden());
}

TEST_F(PanelDane, KsefLayout)
{
    panel.SetTrybKSEF(true);
    EXPECT_EQ(panel.Memo()->toPlainText(), QStringLiteral("BRAK DANYCH"));
    EXPECT_EQ(panel.MemoColor(), TColor(0x1A3FCB));
    auto d = panelDaneFirma(QStringLiteral("Delta"), QStringLiteral("5260001246"));
    d->SetKraj(QStringLiteral("PL"));
    panel.SetDane(d.get());
    panel.ShowDane();
    const QStringList lines = panel.Memo()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("5260001246"));
    EXPECT_EQ(lines[1], QStringLiteral("Delta"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("PL ")));
    EXPECT_EQ(lines[3], QStringLiteral("biuro@przyklad.pl"));
}

// A window that never finishes the panel's set-up still shows "Wybierz" and "Edytuj", live once
// the program's procedures are there; what the window turned off before showing stays off.
TEST(PanelDaneWOknie, ButtonsComeWithThePanel)
{
    ProceduraWyboru = [](TWynikWyboru&) {};
    ProceduraEdycji = [](TDane*) { return false; };
    const struct {
        const char* name;
        std::function<void(TWoxPanelDane&)> setUp;
        bool wybierz, edytuj;
    } cases[] = {
        {"untouched", [](TWoxPanelDane&) {}, true, true},
        {"caption and search only",
         [](TWoxPanelDane& p) {
             p.SetMemoLabelCaption(QStringLiteral("Dane klienta:"));
             p.SetWyszukuj(true);
         },
         true, true},
        {"seller without choosing", [](TWoxPanelDane& p) { p.SetButtonWybierz(false); }, false, true},
        {"no editing", [](TWoxPanelDane& p) { p.SetButtonEdytuj(false); }, true, false},
        {"dead", [](TWoxPanelDane& p) { p.SetMartwy(true); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget okno;
        auto* panel = new TWoxPanelDane(&okno);
        c.setUp(*panel);
        okno.resize(320, 160);
        panel->resize(297, 137);
        okno.show();
        ASSERT_NE(panel->PrzyciskWybierz(), nullptr);
        ASSERT_NE(panel->PrzyciskEdytuj(), nullptr);
        EXPECT_EQ(panel->PrzyciskWybierz()->Caption(), QStringLiteral("Wybierz"));
        EXPECT_EQ(panel->PrzyciskEdytuj()->Caption(), QStringLiteral("Edytuj"));
        EXPECT_EQ(panel->PrzyciskWybierz()->isVisible(), c.wybierz);
        EXPECT_EQ(panel->PrzyciskEdytuj()->isVisible(), c.edytuj);
        if (c.wybierz)
            EXPECT_TRUE(panel->PrzyciskWybierz()->isEnabled());
        if (c.edytuj)
            EXPECT_TRUE(panel->PrzyciskEdytuj()->isEnabled());
        // the buttons sit inside the panel, under the memo
        for (auto [button, shown] : {std::pair{panel->PrzyciskWybierz(), c.wybierz}, std::pair{panel->PrzyciskEdytuj(), c.edytuj}})
            if (shown) {
                EXPECT_TRUE(panel->rect().contains(button->geometry()));
                EXPECT_LE(panel->Memo()->geometry().bottom(), button->geometry().top());
            }
    }
    ProceduraWyboru = nullptr;
    ProceduraEdycji = nullptr;

    // without the program's procedures the buttons are there but greyed
    QWidget okno;
    auto* panel = new TWoxPanelDane(&okno);
    okno.show();
    EXPECT_TRUE(panel->PrzyciskWybierz()->isVisible());
    EXPECT_FALSE(panel->PrzyciskWybierz()->isEnabled());
    EXPECT_FALSE(panel->PrzyciskEdytuj()->isEnabled());
}

// An emptied set of kinds shows the default card once the window is shown.
TEST(PanelDaneWOknie, EmptyKindsShowTheDefaultCard)
{
    QWidget okno;
    auto* panel = new TWoxPanelDane(&okno);
    panel->SetDaneTyp(0);
    auto d = panelDaneFirma(QStringLiteral("Epsilon"), QStringLiteral("5260001246"));
    panel->SetDane(d.get());
    okno.show();
    EXPECT_EQ(panel->DaneTyp(), TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail}));
    EXPECT_TRUE(panel->Memo()->toPlainText().contains(QStringLiteral("Epsilon")));
    EXPECT_TRUE(panel->Memo()->toPlainText().contains(QStringLiteral("5260001246")));
}

// The memo's caption is the panel's menu button: a click drops the action menu down (not on a
// dead panel); its glyph and inner border are the panel's own settings, and the caption is laid
// out with them.
TEST_F(PanelDane, TheMemoCaptionDropsTheActionMenuDown)
{
    QApplication::processEvents();
    TWoxLabel* podpis = panel.MemoLabel();
    ASSERT_NE(podpis, nullptr);
    EXPECT_EQ(podpis->Caption(), QStringLiteral("Dane kontrahenta:"));
    podpis->Click();
    EXPECT_TRUE(panel.Menu()->isVisible());
    panel.Menu()->hide();

    EXPECT_EQ(panel.MemoLabelGlyph(), b_None);
    const int szerokosc = podpis->width();
    panel.SetMemoLabelGlyph(b_Baza);
    EXPECT_EQ(podpis->Glyph(), b_Baza);
    panel.SetMemoLabelInnerBorder(6);
    EXPECT_EQ(podpis->InnerBorder(), 6);
    EXPECT_GT(podpis->width(), szerokosc) << "the caption makes room for its glyph";

    panel.SetMartwy(true);
    EXPECT_EQ(podpis->DropDownMenu(), nullptr);
    podpis->Click();
    EXPECT_FALSE(panel.Menu()->isVisible());
}

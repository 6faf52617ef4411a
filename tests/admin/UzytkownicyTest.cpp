// The users list: who may not be deleted, deleted users listed only with the setting, the
// country cell that holds no code, and the default mark moving to the chosen user.
#include "KontrahenciAdmina.h"
#include "admin/ui/Uzytkownicy.h"
#include "admin/woxUzytkownicy.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxPanelGrida.h"

#include <QApplication>

#include <QPushButton>
#include <functional>

namespace {

class Uzytkownicy : public ::testing::Test, protected admintest::KontrahenciAdmina {
protected:
    void SetUp() override
    {
        start();
        usuniete_ = StoreServices().OdczytajUsuniete;
        ZarejestrujKlaseUzytkownika();
        ZapomnijDomyslnegoUzytkownika();
    }
    // the stores read through the service after this test: it goes back as it was
    void TearDown() override
    {
        StoreServices().OdczytajUsuniete = usuniete_;
        ZapomnijDomyslnegoUzytkownika();
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);
        stop();
    }
    std::function<bool()> usuniete_;
    static TUzytkownik* uzytkownik(const QString& firma, const QString& kraj)
    {
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(firma);
        u->Dane()->SetNIP(QStringLiteral("5260250274"));
        u->Dane()->SetKraj(kraj);
        BazaUzytkownikow()->AddItem(u);
        return u;
    }
    static QStringList firmy(bool withDeleted)
    {
        TwoxTempList l;
        WybierzUzytkownikow(*BazaUzytkownikow(), QString(), withDeleted, l);
        QStringList out;
        for (int i = 0; i < l.ItemCount(); ++i)
            out << static_cast<TUzytkownik*>(l.GetItem(i))->Dane()->Firma();
        l.Oproznij();
        return out;
    }
};

} // namespace

TEST_F(Uzytkownicy, TheOnlyAndTheDefaultUserCannotBeDeleted)
{
    TUzytkownik* jedyny = uzytkownik(QStringLiteral("Jedyna Sp. z o.o."), QStringLiteral("PL"));
    try {
        SprawdzUsuniecieUzytkownika(*BazaUzytkownikow(), *jedyny);
        ADD_FAILURE() << "the only user was let go";
    } catch (const EAbort&) {
    }
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie możesz usunąć jedynego użytkownika!")));

    TUzytkownik* drugi = uzytkownik(QStringLiteral("Druga S.A."), QStringLiteral("PL"));
    jedyny->SetDomyslny(true);
    ScriptedMessages::instance().clear();
    EXPECT_THROW(SprawdzUsuniecieUzytkownika(*BazaUzytkownikow(), *jedyny), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie możesz usunąć domyślnego użytkownika.")));
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Najpierw ustaw innego użytkownika jako domyślnego.")));
    EXPECT_NO_THROW(SprawdzUsuniecieUzytkownika(*BazaUzytkownikow(), *drugi));
}

TEST_F(Uzytkownicy, ADeletedUserIsListedOnlyWithTheSettingAndTheDefaultMarkMoves)
{
    TUzytkownik* a = uzytkownik(QStringLiteral("Alfa"), QStringLiteral("PL"));
    TUzytkownik* b = uzytkownik(QStringLiteral("Beta"), QStringLiteral("Polska"));
    TUzytkownik* c = uzytkownik(QStringLiteral("Gamma"), QStringLiteral("DE"));
    c->Quiet = true;
    c->SetUsuniety(true);
    c->Quiet = false;
    EXPECT_EQ(firmy(false), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));
    EXPECT_EQ(firmy(true), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));

    // a full country name is no code: its cell is coloured
    EXPECT_FALSE(KrajDoPoprawy(a->Dane()->Kraj()));
    EXPECT_TRUE(KrajDoPoprawy(b->Dane()->Kraj()));
    EXPECT_FALSE(KrajDoPoprawy(QString()));

    a->SetDomyslny(true);
    EXPECT_EQ(WierszUzytkownika(*a).first(), QStringLiteral("tak"));
    EXPECT_EQ(WierszUzytkownika(*b).first(), QStringLiteral("nie"));

    StoreServices().OdczytajUsuniete = [] { return false; };
    TeUzytkownicy w;
    w.show();
    EXPECT_EQ(w.sg->List().Items().size(), 2);
    // the row of Beta: make it the default from the window
    for (int row = w.sg->FixedRows(); row < w.sg->RowCount(); ++row)
        if (w.sg->GetObject(row) == b)
            w.sg->SetRow(row);
    ASSERT_EQ(w.sg->CurrentObject(), b);
    w.sgClick();
    EXPECT_TRUE(w.bDomyslny->isEnabled());
    w.UstawDomyslnego();
    EXPECT_TRUE(b->Domyslny());
    EXPECT_FALSE(a->Domyslny());
    EXPECT_EQ(WierszUzytkownika(*a).first(), QStringLiteral("nie"));
    for (int row = w.sg->FixedRows(); row < w.sg->RowCount(); ++row)
        if (w.sg->GetObject(row) == b)
            w.sg->SetRow(row);
    w.sgClick();
    EXPECT_FALSE(w.bDomyslny->isEnabled());

    StoreServices().OdczytajUsuniete = [] { return true; };
    w.Refiff();
    EXPECT_EQ(w.sg->List().Items().size(), 3);
}

// A selection of several rows is deleted whole, so the default user inside it, though not on
// the current row, stops the delete and every user stays.
TEST_F(Uzytkownicy, ASelectionHoldingTheDefaultUserIsNotDeleted)
{
    TUzytkownik* a = uzytkownik(QStringLiteral("Alfa"), QStringLiteral("PL"));
    TUzytkownik* b = uzytkownik(QStringLiteral("Beta"), QStringLiteral("PL"));
    uzytkownik(QStringLiteral("Gamma"), QStringLiteral("PL"));
    a->SetDomyslny(true);
    StoreServices().OdczytajUsuniete = [] { return false; };
    TeUzytkownicy w;
    w.show();
    w.sg->SetMultiselect(true);
    const auto wiersz = [&w](TUzytkownik* u) {
        for (int row = w.sg->FixedRows(); row < w.sg->RowCount(); ++row)
            if (w.sg->GetObject(row) == u)
                return row;
        return -1;
    };
    ASSERT_GE(wiersz(a), 0);
    ASSERT_GE(wiersz(b), 0);
    // from the default user's row, shift-extended to Beta's: Beta is the current row
    w.sg->SetRow(wiersz(a));
    w.sg->FocusCell(w.sg->Col(), wiersz(b), false);
    ASSERT_EQ(w.sg->CurrentObject(), b);
    ASSERT_TRUE(w.sg->SelectedObjects().contains(a));
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    EXPECT_THROW(w.Usun(), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Nie możesz usunąć domyślnego użytkownika."))) << pokazane().toStdString();
    EXPECT_FALSE(a->GetUsuniety());
    EXPECT_FALSE(b->GetUsuniety());
    EXPECT_EQ(firmy(false).size(), 3);
}

// The users list's top bar carries the grid panel after "Ustaw jako domyślnego": print, PDF,
// send, list and "Więcej" with the list's own menu, each label whole inside the panel.
TEST_F(Uzytkownicy, TheTopBarHasTheGridPanelOfTheList)
{
    uzytkownik(QStringLiteral("Alfa"), QStringLiteral("PL"));
    TeUzytkownicy w;
    w.resize(1000, 600);
    w.show();
    QApplication::processEvents();
    ASSERT_NE(w.panelGrida, nullptr);
    EXPECT_EQ(w.panelGrida->Grid(), w.sg);
    EXPECT_EQ(w.panelGrida->Menu(), w.pm);
    EXPECT_GT(w.panelGrida->x(), w.bDomyslny->x());
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej}) {
        TWoxLabel* l = w.panelGrida->FindLabel(t);
        ASSERT_NE(l, nullptr) << int(t);
        EXPECT_TRUE(l->isVisibleTo(&w)) << int(t);
        EXPECT_TRUE(w.panelGrida->rect().contains(l->geometry())) << l->Caption().toStdString();
    }
}

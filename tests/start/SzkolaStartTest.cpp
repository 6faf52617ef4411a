// The school as the program runs it, offscreen through its own start on a fresh identity:
// "Szkoła / Kursy" opens from the main menu and takes a new course; a course with three students
// shows them and its free places; a student's instalment plan becomes settlements and one of
// them a cash receipt in the current report, linked to the student with the payer as its party;
// "Plan Zajęć" takes a lesson, its attendance list once and refuses a copy onto 11 November;
// "Książki" lends a copy to a student; "Zapisz ucznia" over the group limit is refused.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "finance/ui/TeKasa_Wpis.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "modules/school/ui/TeBiblioteka.h"
#include "modules/school/ui/TeNaleznosc_Raty.h"
#include "modules/school/ui/TeSzkola_Kurs.h"
#include "modules/school/ui/TeSzkola_Kursy.h"
#include "modules/school/ui/TeSzkola_PlanZajec.h"
#include "modules/school/ui/TeSzkola_Zajecia.h"
#include "modules/school/ui/TeUczen.h"
#include "modules/school/ui/TeUczniowie.h"
#include "modules/school/wox_dm_Szkola.h"
#include "printing/ui/woxWydruk.h"
#include "sales/ui/TeSzkola_Platnosci.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxHtml.h"
#include "ui/woxInputBox.h"
#include "ui/woxLabel.h"
#include "ui/woxPanelGrida.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxPickDlg.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <functional>
#include <algorithm>

namespace {

// Answers each modal window of the given class once it shows, in the order given; anything
// else is closed so that a test never hangs on it.
class OdpowiedzOknuSzkoly {
public:
    // Queues a step for the next window whose class is, or derives from, klasa. Steps for one
    // class are used in the order they were added, while steps for different classes may be met in
    // any order, because the timer searches the whole list. A running step may call this itself to
    // prepare for a window it is about to open.
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    // Polling starts with construction, so the object must exist before the call that opens a
    // modal window: that call does not return until the window closes, and only the timer, which
    // keeps ticking in the window's own event loop, can reach it by then.
    OdpowiedzOknuSzkoly()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // With nested dialogs this is the topmost one, so a step that opens a second window
            // gets that one answered while the first is still open and waiting.
            QWidget* w = QApplication::activeModalWidget();
            // a box made again may stand where a closed one stood: only a live one counts as answered
            if (!w || !w->isVisible()
                || std::any_of(obsluzone_.cbegin(), obsluzone_.cend(), [w](const QPointer<QWidget>& p) { return p == w; }))
                return;
            // The match goes through Qt's meta-object, so a base class name also fits. The first
            // fitting step wins, whatever steps for other classes stand before it.
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    // Marked as answered before its step runs. A step can last much longer than
                    // the 5 ms tick, and without the mark a later tick would spend another step of
                    // the same class on this window, or reject it as unexpected.
                    obsluzone_ << w;
                    // The step leaves the queue before it runs, so it can append new steps and
                    // Pozostalo() no longer counts it. The zero delay lets this timeout slot
                    // return first, which frees the timer to fire again while the step itself sits
                    // in a nested window. With w as the context object, the step is dropped if the
                    // window is destroyed in the meantime.
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
            if (auto* d = qobject_cast<QDialog*>(w)) {
                obsluzone_ << w;
                // The class names gathered here go into the failure messages of the tests, where
                // they tell which window came up instead of the expected one.
                nieoczekiwane << QString::fromLatin1(w->metaObject()->className());
                QTimer::singleShot(0, d, [d] { d->reject(); });
            }
        });
        timer_.start();
    }
    // Counts the steps that were not started. Zero after the tested action means that each
    // expected window appeared; it does not say that a step succeeded, so the tests check the
    // results separately.
    int Pozostalo() const { return int(kroki_.size()); }
    QStringList nieoczekiwane;

private:
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QList<QPointer<QWidget>> obsluzone_;
    // Declared last and therefore destroyed first: its lambda captures this and uses the lists
    // above, so the ticks must end before those lists go.
    QTimer timer_;
};

// Finds an item directly under the top-level "Szkoła" menu by its caption. Mnemonic ampersands are
// removed before comparing, so pozycja is given without them. Submenus are not searched, and the
// result is nullptr when the menu bar, the menu or the item is not there.
QAction* szkolaMenu(TeMain_WOX& okno, const QString& pozycja)
{
    if (!okno.MainMenu1)
        return nullptr;
    for (QAction* a : okno.MainMenu1->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Szkoła") && a->menu())
            for (QAction* b : a->menu()->actions())
                if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                    return b;
    return nullptr;
}

// Counts only rows that carry an object, so a blank row that a grid keeps for an empty list does
// not count. The range includes the last row; if it lies before the first, the result is 0.
int szkolaWiersze(TwoxGrid* sg)
{
    int n = 0;
    for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
        n += ObiektWiersza(sg, r) != nullptr;
    return n;
}

// Selects the row of o as a user would before pressing a button that works on the current row. It
// returns false both when o has no row and when the grid did not make it the current object, so
// callers assert on it before going on.
bool szkolaZaznacz(TwoxGrid* sg, TWoxBaseObject* o)
{
    for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
        if (ObiektWiersza(sg, r) == o) {
            sg->SelectObject(o);
            return sg->CurrentObject() == o;
        }
    return false;
}

// Two ways of preparing data meet in this fixture: uczen() writes a record straight into the
// students' base, while otworz() goes through the menu as a user does. A list opened earlier may
// need Refill() to show records added directly.
class SzkolaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    SzkolaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Szkoła Lingwa"), QStringLiteral("Szkoła Językowa Lingwa")) {}
    // Makes an active student and adds him to the base. The returned pointer is for further setup
    // and comparison; the tests never delete it.
    static TUczen* uczen(const QString& imie, const QString& nazwisko)
    {
        auto* u = new TUczen();
        u->Dane()->SetImie(imie);
        u->Dane()->SetNazwisko(nazwisko);
        u->SetAktywny(true);
        BazaUczniowSzkoly()->AddItem(u);
        return u;
    }
    // Triggers the menu item and then looks for a T among the main window's children, so it works
    // only for windows that the main window owns. A nullptr means that either the item or the
    // window was not found, and callers must assert on it.
    template <class T> T* otworz(const QString& pozycja)
    {
        QAction* a = szkolaMenu(*okno, pozycja);
        if (!a)
            return nullptr;
        a->trigger();
        // Lets events posted by the menu action run before the search, so that a window finished
        // through the event loop is found too.
        QCoreApplication::processEvents();
        return okno->findChild<T*>();
    }
};

TEST_F(SzkolaPoStarcie, KursyUczenRatyIKP)
{
    auto* kursy = otworz<TeSzkola_Kursy>(QStringLiteral("Kursy"));
    ASSERT_NE(kursy, nullptr) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();

    // a new course through its window
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeSzkola_Kurs", [](QWidget* w) {
            auto* k = qobject_cast<TeSzkola_Kurs*>(w);
            k->eNazwa->setText(QStringLiteral("Angielski B1"));
            k->eJezyk->setText(QStringLiteral("angielski"));
            // The limit of 7 is what the caption checked further down depends on: with three
            // students enrolled, "Zapisz kolejną" must carry the number 4.
            k->eMaksOsob->SetIntValue(7);
            k->eIleRazyWtygodniu->SetIntValue(2);
            k->ePoIleLekcji->SetIntValue(1);
            k->eCzasLekcji->SetIntValue(45);
            k->eIloscLekcji->SetIntValue(30);
            k->eCenaKursu->SetValue(Currency::fromInt(1200));
            k->bGotowe->click();
        });
        kursy->bNowyKursClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    // The course must have reached the base through the window alone, since nothing in this test
    // adds one directly. The rest of the test works on this record.
    ASSERT_EQ(BazaOfertySzkoly()->Count(), 1);
    auto* kurs = dynamic_cast<TKurs*>(BazaOfertySzkoly()->GetItem(0));
    ASSERT_NE(kurs, nullptr);
    EXPECT_EQ(kurs->Nazwa(), QStringLiteral("Angielski B1"));
    EXPECT_EQ(szkolaWiersze(kursy->sg), 1);

    // three students on the course: the window names them and offers the fourth place of seven
    QList<TUczen*> uczniowie;
    for (const char* n : {"Kos", "Wrona", "Sowa"}) {
        uczniowie << uczen(QStringLiteral("Jan"), QString::fromLatin1(n));
        uczniowie.last()->ZapiszNaKurs(kurs);
    }
    {
        // The window is built on the stack and never shown; its captions and rows are read
        // straight after construction, so they must be filled from the course there and not on
        // first display.
        TeSzkola_Kurs okienko(*kurs);
        EXPECT_EQ(okienko.lbOsobyZapisane->text(), QStringLiteral("3 osoby zapisane na ten kurs:"));
        EXPECT_EQ(okienko.bZapiszNaTenKurs->text(), QStringLiteral("Zapisz kolejną (4)"));
        EXPECT_EQ(szkolaWiersze(okienko.sg), 3);
    }

    // the student window: an instalment plan of three and a cash receipt of the first
    TUczen* u = uczniowie.first();
    // The parent becomes the payer before the receipt is made. He has a different first name from
    // the student, Marek against Jan, and so the receipt's party at the end can be told apart from
    // the student.
    u->SetRodzicPlaci(true);
    u->Rodzic()->SetImie(QStringLiteral("Marek"));
    u->Rodzic()->SetNazwisko(QStringLiteral("Kos"));
    TWpisKasowy* kp = nullptr;
    {
        TeUczen okienko(*u);
        // This total is what the plan divides: 900 in 3 instalments gives the 300 expected for the
        // first settlement and for the receipt.
        okienko.eSuma->SetValue(Currency::fromInt(900));
        okienko.eDataRozpoczecia->SetDate(Date());
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeNaleznosc_Raty", [](QWidget* w) {
            auto* r = qobject_cast<TeNaleznosc_Raty*>(w);
            // the four inputs of the plan are required fields
            for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{r->eSuma, r->eData, r->eIleRat, r->eCoIle})
                EXPECT_TRUE(e->Required()) << e->objectName().toStdString();
            r->eIleRat->SetIntValue(3);
            // Setting the number of instalments from code is followed by an explicit calculation,
            // so that the plan is up to date before bWprowadz enters it.
            r->Oblicz();
            r->bWprowadz->click();
        });
        // The yes has to be scripted before the handler starts, because the question comes up
        // inside it and the test has no turn until it returns.
        ScriptedMessages::instance().answer({true});
        RunHandler([&] { okienko.HarmonogramPlatnosci(); });
        ASSERT_EQ(u->ListaRozliczen().size(), 3) << komunikaty().toStdString();
        EXPECT_EQ(u->ListaRozliczen().at(0)->Kwota(), Currency::fromInt(300));
        // Index 2 is the third settlement: the list counts from 0 while the description counts
        // from 1.
        EXPECT_EQ(u->ListaRozliczen().at(2)->OpisRozliczenia(), QStringLiteral("Rata 3 z 3"));
        EXPECT_EQ(szkolaWiersze(okienko.sgRozliczenia), 3);

        // The receipt is made for the selected settlement, so the first instalment is selected
        // beforehand and the expected amount is its 300.
        ASSERT_TRUE(szkolaZaznacz(okienko.sgRozliczenia, u->ListaRozliczen().at(0)));
        // Added only now to the responder that already served the instalment plan. The first step
        // is used up by this point, so the final count of 0 covers both windows.
        odp.Dodaj("TeKasa_Wpis", [](QWidget* w) { qobject_cast<TeKasa_Wpis*>(w)->bGotowe->click(); });
        RunHandler([&] { okienko.DrukujKP(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        // The receipt is looked up in the current report of cash desk 1 by the student's GUID.
        // Entries of other classes are passed over, and with several matches the last would be
        // kept. The report holds the entry, so kp stays usable after the student window is
        // destroyed at the end of this block.
        TRaportKasowy* raport = Kasa(1)->BiezacyRaport();
        ASSERT_NE(raport, nullptr);
        for (int i = 0; i < raport->Wpisy()->Count(); ++i)
            if (auto* w = dynamic_cast<TWpisKasowy*>(raport->Wpisy()->GetItem(i)); w && w->GUID_Ucznia() == u->sGUID())
                kp = w;
    }
    ASSERT_NE(kp, nullptr) << komunikaty().toStdString();
    EXPECT_TRUE(kp->InheritsFrom(TKP::StaticClass()));
    EXPECT_EQ(kp->Kwota(), Currency::fromInt(300));
    // the cash entry's editor keeps one blank where the title had two
    EXPECT_EQ(kp->Tytulem().simplified(), SafeDaneNazwa(u->Dane()) + QStringLiteral(" - wpłata za kurs: angielski"));
    ASSERT_NE(kp->Dane(), nullptr);
    // Marek is the paying parent; finding Jan here would mean that the receipt was made out to the
    // student instead.
    EXPECT_EQ(kp->Dane()->Imie(), QStringLiteral("Marek"));

    // the school payments list now lists the settlements of the main window's period: this
    // month's first instalment at least
    auto* platnosci = qobject_cast<TeSzkola_Platnosci*>(okno->OtworzZakladke(QStringLiteral("TeSzkola_Platnosci"), QStringLiteral("Płatności szkoły"), 0));
    ASSERT_NE(platnosci, nullptr);
    QCoreApplication::processEvents();
    platnosci->Refill();
    EXPECT_GE(szkolaWiersze(platnosci->sg), 1) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Moduł szkoły nie jest jeszcze dostępny")));
}

// "Dodaj rozliczenie" in the school payments list: the student picked, the settlement entered in
// its box, and the new settlement stands in the list at once, selected, its amount under "kwota".
TEST_F(SzkolaPoStarcie, NowaPlatnoscSzkolyStoiOdRazuWLiscie)
{
    TUczen* u = uczen(QStringLiteral("Ewa"), QStringLiteral("Źrebiec"));
    auto* platnosci = qobject_cast<TeSzkola_Platnosci*>(okno->OtworzZakladke(QStringLiteral("TeSzkola_Platnosci"), QStringLiteral("Płatności szkoły"), 0));
    ASSERT_NE(platnosci, nullptr);
    QCoreApplication::processEvents();
    platnosci->Refill();
    // The student exists but owes nothing yet. Starting from an empty list means that a row found
    // later can come only from the settlement entered in this test.
    ASSERT_EQ(szkolaWiersze(platnosci->sg), 0);
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TePickDlg", [](QWidget* d) {
            auto* p = qobject_cast<TePickDlg*>(d);
            // The test's identity is fresh and holds one student, so row 0 of the picker must be
            // Ewa.
            p->lb->setCurrentRow(0);
            p->accept();
        });
        odp.Dodaj("TeWoxInputBox", [](QWidget* w) {
            auto* b = qobject_cast<TeWoxInputBox*>(w);
            // The input box keeps its fields in one array per kind, each counted from 0: eInput
            // for texts, eKwota for amounts, and in other tests eInt, cbBool, deData and cb. An
            // index is therefore the position among fields of the same kind, not the position in
            // the box.
            b->eInput[0]->setText(QStringLiteral("Czesne za maj"));
            b->eKwota[0]->setText(QStringLiteral("250"));
            b->bGotowe->click();
        });
        RunHandler([platnosci] { platnosci->bDodajRozliczenieClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    // The student's own collection is checked before the grid, so a failure tells whether the
    // settlement was not stored or merely not shown.
    ASSERT_EQ(u->Rozliczenia()->Count(), 1) << komunikaty().toStdString();
    auto* r = dynamic_cast<TRozliczenieSzkoly*>(u->Rozliczenia()->GetItem(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Kwota(), Currency::fromInt(250));
    TwoxGrid* sg = platnosci->sg;
    EXPECT_EQ(sg->CurrentObject(), r) << "the new settlement is selected in the list";
    const int w = sg->RowOfObject(r);
    // A row below FixedRows() would be a header, or no row at all, and reading its cell would say
    // nothing about the settlement.
    ASSERT_GE(w, sg->FixedRows());
    // The column is found by its caption, which keeps the test working when columns are added or
    // moved. The value -1 stays if no header reads "kwota" and stops the test at the assertion.
    int kwota = -1;
    for (int k = 0; k < sg->ColCount(); ++k)
        if (sg->GetColumnHeader(k).trimmed() == QStringLiteral("kwota"))
            kwota = k;
    ASSERT_GE(kwota, 0);
    // Only the start is compared, because the cell formats the amount and may follow the 250 with
    // decimals.
    EXPECT_TRUE(sg->GetCellText(kwota, w, true).startsWith(QStringLiteral("250"))) << sg->GetCellText(kwota, w, true).toStdString();
}

// A course of 3 lessons at 400 (1 200 in all) and a student entered as the windows take a
// person, the whole name in the party's one name field: enrolled from the student window he
// gets the course's lessons and keeps his own (empty) price, "Wylicz należność" gives 1 200, three instalments of
// 400 leave 800, 400 and 0 (never a negative rest), and the school's lists name him.
TEST_F(SzkolaPoStarcie, ZapisNaKursCenaRatyINazwiskoUcznia)
{
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeSzkola_Kurs", [](QWidget* w) {
            auto* k = qobject_cast<TeSzkola_Kurs*>(w);
            k->eNazwa->setText(QStringLiteral("Niemiecki A1"));
            k->eJezyk->setText(QStringLiteral("niemiecki"));
            k->eIloscLekcji->SetIntValue(3);
            k->eCenaLekcji->SetValue(Currency::fromInt(400));
            // Multiplies instead of typing the total: 3 lessons at 400 must give the 1 200 that is
            // read from the stored course below.
            k->bWyliczSumeClick();
            k->bGotowe->click();
        });
        auto* kursy = otworz<TeSzkola_Kursy>(QStringLiteral("Kursy"));
        ASSERT_NE(kursy, nullptr) << komunikaty().toStdString();
        kursy->bNowyKursClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaOfertySzkoly()->Count(), 1);
    auto* kurs = dynamic_cast<TKurs*>(BazaOfertySzkoly()->GetItem(0));
    ASSERT_NE(kurs, nullptr);
    EXPECT_EQ(kurs->CenaZaCalyKurs(), Currency::fromInt(1200));

    TeUczniowie lista(okno.get());
    lista.show();
    QCoreApplication::processEvents();
    // These variables carry values out of the student window, which is closed before the checks
    // run. Reading inside the step and checking outside it also matters because a failed ASSERT in
    // a lambda would leave only the lambda and not the test.
    QList<Currency> zostaje;
    Currency suma, wyliczona;
    int lekcji = 0;
    Currency zaLekcje;
    {
        OdpowiedzOknuSzkoly odp;
        // This step runs while the student window is open and captures odp by reference to queue
        // the nested windows as it goes. Each nested step must be added before the handler that
        // opens its window, since the handler blocks until that window is closed.
        odp.Dodaj("TeUczen", [&](QWidget* w) {
            auto* okienko = qobject_cast<TeUczen*>(w);
            // The whole name goes into the single firm field; the first and last name are left
            // empty. The students list is expected to split it later into "Anna" and "Nowak".
            okienko->frame_kontrahent->Dane()->SetFirma(QStringLiteral("Anna Nowak"));
            odp.Dodaj("TePickDlg", [](QWidget* d) {
                auto* p = qobject_cast<TePickDlg*>(d);
                p->lb->setCurrentRow(0);
                p->accept();
            });
            RunHandler([okienko] { okienko->bZapiszNaKursClick(); });
            lekcji = okienko->eIleLekcjiOgolem->IntValue();
            zaLekcje = okienko->eCenaLekcji->GetValue();
            // Read before bWyliczClick() on purpose: enrolment has to leave the sum at 0, and only
            // the calculation that follows raises it to 3 × 400 = 1 200. Reading later would hide
            // which of the two set the price.
            suma = okienko->eSuma->GetValue();
            RunHandler([okienko] { okienko->bWyliczClick(); });
            wyliczona = okienko->eSuma->GetValue();
            okienko->eDataRozpoczecia->SetDate(Date());
            odp.Dodaj("TeNaleznosc_Raty", [](QWidget* r) {
                auto* raty = qobject_cast<TeNaleznosc_Raty*>(r);
                raty->eIleRat->SetIntValue(3);
                raty->Oblicz();
                raty->bWprowadz->click();
            });
            ScriptedMessages::instance().answer({true});
            RunHandler([okienko] { okienko->HarmonogramPlatnosci(); });
            // The remaining amounts are taken from the rows' objects in display order, so the
            // later comparison covers the order of the instalments as well as their values.
            for (int r = okienko->sgRozliczenia->FirstDataRow(); r <= okienko->sgRozliczenia->LastDataRow(); ++r)
                if (auto* roz = dynamic_cast<TRozliczenieSzkoly*>(ObiektWiersza(okienko->sgRozliczenia, r)))
                    zostaje << roz->Pozostaje();
            // Closes the window through its accept button. The test expects exactly one student in
            // the base afterwards, so the record has to be kept on this path.
            okienko->bGotowe->click();
        });
        RunHandler([&lista] { lista.bNowyClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaUczniowSzkoly()->Count(), 1) << komunikaty().toStdString();
    auto* u = dynamic_cast<TUczen*>(BazaUczniowSzkoly()->GetItem(0));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(lekcji, 3);
    EXPECT_EQ(zaLekcje, Currency::fromInt(400));
    EXPECT_EQ(suma, Currency()) << "enrolment leaves the price; \"Wylicz należność za kurs\" counts it";
    EXPECT_EQ(wyliczona, Currency::fromInt(1200));
    // The rest runs down the plan: 1 200 − 400 = 800, 800 − 400 = 400, 400 − 400 = 0. The last
    // value must be exactly zero.
    EXPECT_EQ(zostaje, (QList<Currency>{Currency::fromInt(800), Currency::fromInt(400), Currency()}));
    EXPECT_EQ(u->CenaKursu(), Currency::fromInt(1200));
    // Entering a plan is not a payment, so the amount due is still the whole 1 200.
    EXPECT_EQ(u->DoZaplaty(), Currency::fromInt(1200));
    EXPECT_EQ(u->GUID_Kursu(), kurs->sGUID());

    // the lists name the student: the students list's first and last name, the course's list
    lista.Refill();
    bool jest = false;
    for (int r = lista.sg->FirstDataRow(); r <= lista.sg->LastDataRow(); ++r)
        if (ObiektWiersza(lista.sg, r) == u) {
            jest = true;
            // The firm name "Anna Nowak" has to appear here divided over two columns, the first
            // name in column 1 and the surname in column 2.
            EXPECT_TRUE(lista.sg->GetCellText(1, r, true).contains(QStringLiteral("Anna"))) << lista.sg->GetCellText(1, r, true).toStdString();
            EXPECT_EQ(lista.sg->GetCellText(2, r, true).trimmed(), QStringLiteral("Nowak"));
        }
    EXPECT_TRUE(jest);
    TeSzkola_Kurs okienkoKursu(*kurs);
    ASSERT_EQ(szkolaWiersze(okienkoKursu.sg), 1);
    EXPECT_TRUE(okienkoKursu.sg->GetCellText(1, okienkoKursu.sg->FirstDataRow(), true).contains(QStringLiteral("Anna Nowak")))
        << okienkoKursu.sg->GetCellText(1, okienkoKursu.sg->FirstDataRow(), true).toStdString();

    // the contract and the certificate print from the templates the program carries
    struct PrzywrocWydruk {
        // The print state is shared by the whole program, so it is put back to its defaults in a
        // destructor. This also runs when an ASSERT leaves the test early, and later tests do not
        // inherit the PDF path and the suppressed question.
        ~PrzywrocWydruk() { StanWydruku() = TStanWydruku(); }
    } przywroc;
    // Directs the next print to a PDF with no question asked, and returns its path. It changes
    // shared state, so it must be called before each print; otherwise the certificate would go to
    // the contract's file.
    auto doPdf = [](const QString& nazwa) {
        const QString plik = testenv::makeDir(QStringLiteral("szkola-wydruki")) + QLatin1Char('/') + nazwa;
        TStanWydruku& st = StanWydruku();
        st.Podglad = true;
        st.WyjsciePDF = true;
        st.PlikPDF = plik;
        st.PominPytanie = true;
        return plik;
    };
    // Returns the text of a PDF, or an empty string when pdftotext is not installed. Callers skip
    // the content checks on an empty text, so the printing itself is still tested without the
    // tool. The "fi" ligature is written out as two letters so that plain words can be found.
    auto tekstPdf = [](const QString& plik) {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            return QString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {plik, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xFB01), QStringLiteral("fi"));
    };
    const QString umowa = doPdf(QStringLiteral("umowa.pdf"));
    ASSERT_TRUE(u->WybierzWzorzecWydruku()) << komunikaty().toStdString();
    EXPECT_TRUE(u->TrescUmowy().contains(QStringLiteral("UMOWA O NAUKĘ"))) << u->TrescUmowy().toStdString();
    const QString tekstUmowy = tekstPdf(umowa);
    if (!tekstUmowy.isEmpty())
        for (const char* pole : {"UMOWA O NAUKĘ", "Anna Nowak", "Niemiecki A1", "1 200,00", "Szkoła Językowa Lingwa"})
            EXPECT_TRUE(tekstUmowy.contains(QString::fromUtf8(pole))) << pole << "\n" << tekstUmowy.toStdString();
    // Set before the certificate is printed, since the mark must appear in its text.
    u->SetOcenaKoncowa(QStringLiteral("bardzo dobry"));
    const QString swiadectwo = doPdf(QStringLiteral("zaswiadczenie.pdf"));
    ASSERT_TRUE(u->DrukujZaswiadczenie()) << komunikaty().toStdString();
    const QString tekstSwiadectwa = tekstPdf(swiadectwo);
    if (!tekstSwiadectwa.isEmpty())
        for (const char* pole : {"ZAŚWIADCZENIE", "Anna Nowak", "Niemiecki A1", "bardzo dobry"})
            EXPECT_TRUE(tekstSwiadectwa.contains(QString::fromUtf8(pole))) << pole << "\n" << tekstSwiadectwa.toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Nie znalazłem pliku wzorca"))) << komunikaty().toStdString();
}

TEST_F(SzkolaPoStarcie, ZapiszUczniaPonadLimitGrupy)
{
    auto* kurs = new TKurs();
    kurs->SetNazwa(QStringLiteral("Niemiecki A1"));
    kurs->SetAktywna(true);
    // With a limit of 1 and one student enrolled just below, the group is exactly full. This is
    // the boundary case: the next enrolment is the first that must be refused.
    kurs->SetMaksimumGrupy(1);
    BazaOfertySzkoly()->AddItem(kurs);
    uczen(QStringLiteral("Ewa"), QStringLiteral("Lis"))->ZapiszNaKurs(kurs);
    auto* kursy = otworz<TeSzkola_Kursy>(QStringLiteral("Kursy"));
    ASSERT_NE(kursy, nullptr);
    kursy->Refill();
    ASSERT_TRUE(szkolaZaznacz(kursy->sg, kurs));
    const int przed = BazaUczniowSzkoly()->Count();
    // No window responder is set up here, because the refusal has to come before a student window
    // opens. A modal window at this point would wait with nobody to close it.
    RunHandler([&] { kursy->bZapiszUczniaClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Osiągnięto już maksimum grupy!"))) << komunikaty().toStdString();
    // The message alone is not enough: the count shows that no half-made student was left in the
    // base.
    EXPECT_EQ(BazaUczniowSzkoly()->Count(), przed);
}

TEST_F(SzkolaPoStarcie, PlanZajecObecnosciIDzienWolny)
{
    // The student is tied to the lesson only through the teacher's name. Here it is "Anna Lis"
    // while the lesson is entered with "anna lis", so the single attendance expected later
    // requires a match that ignores letter case.
    uczen(QStringLiteral("Ola"), QStringLiteral("Wrona"))->SetLektor(QStringLiteral("Anna Lis"));
    auto* plan = otworz<TeSzkola_PlanZajec>(QStringLiteral("Plan Zajęć"));
    ASSERT_NE(plan, nullptr) << komunikaty().toStdString();
    // A week after 4 November 2026 is 11 November, a public holiday in Poland. It falls on a
    // Wednesday that year, so the refusal comes from the holiday and not from a weekend.
    const TDateTime czwartyListopada = EncodeDateTime(2026, 11, 4);
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeSzkola_Zajecia", [czwartyListopada](QWidget* w) {
            auto* z = qobject_cast<TeSzkola_Zajecia*>(w);
            z->eData->SetDate(czwartyListopada);
            // Time is a fraction of a day here: 17/24 is 17:00. The lesson keeps it as an integer,
            // hours times 100 plus minutes, hence the 1700 checked below.
            z->eGodzina->SetTime(17.0 / 24);
            z->eProwadzacy->setText(QStringLiteral("anna lis"));
            z->bGotowe->click();
        });
        RunHandler([&] { plan->bNoweClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaPlanuSzkoly()->Count(), 1);
    auto* z = dynamic_cast<TZajecia*>(BazaPlanuSzkoly()->GetItem(0));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Godzina(), 1700);

    ScriptedMessages::instance().answer({true});
    RunHandler([&] { DodajListeObecnosci(*z); });
    EXPECT_EQ(z->Obecnosci()->Count(), 1);
    // The second call must leave the list as it is: the count stays at 1 and no student is entered
    // twice.
    RunHandler([&] { DodajListeObecnosci(*z); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Już dodano listę obecności!")));
    EXPECT_EQ(z->Obecnosci()->Count(), 1);
    {
        // the attendance marks show as letters and sort as numbers
        TeSzkola_Zajecia okienko(*z);
        okienko.show();
        QCoreApplication::processEvents();
        const QStringList h = okienko.sg->ColumnHeaders();
        for (const QString& kol : {QStringLiteral("O"), QStringLiteral("U")}) {
            const int k = int(h.indexOf(kol));
            ASSERT_GE(k, 0) << h.join(QLatin1Char('|')).toStdString();
            // The headers are single letters, but the column must have the integer sort kind;
            // sorting it as text would order the marks by their displayed characters.
            EXPECT_EQ(okienko.sg->ColumnSortKind(k), ptInteger) << kol.toStdString();
        }
    }

    ScriptedMessages::instance().answer({true});
    // The copy would fall on 11 November, so it is refused even though the question was answered
    // with yes. The plan keeps just the lesson of 4 November.
    RunHandler([&] { PowtorzZajeciaZaTydzien(*z); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("to dzień wolny od pracy!"))) << komunikaty().toStdString();
    EXPECT_EQ(BazaPlanuSzkoly()->Count(), 1);
}

TEST_F(SzkolaPoStarcie, KsiazkiWypozyczenie)
{
    TUczen* u = uczen(QStringLiteral("Piotr"), QStringLiteral("Sowa"));
    auto* k = new TKsiazka();
    k->SetTytul(QStringLiteral("Lalka"));
    k->SetISBN(QStringLiteral("83-01-00000-7"));
    k->SetNumer(QStringLiteral("B-1"));
    BazaBiblioteki()->AddItem(k);
    auto* ksiazki = otworz<TeBiblioteka>(QStringLiteral("Książki"));
    ASSERT_NE(ksiazki, nullptr) << komunikaty().toStdString();
    ksiazki->Refill();
    ASSERT_TRUE(szkolaZaznacz(ksiazki->sg, k));
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* w) {
            auto* b = qobject_cast<TeWoxInputBox*>(w);
            // The box offers the borrower in a combo box. Only one student exists in this
            // identity, so index 0 is Piotr.
            b->cb[0]->setCurrentIndex(0);
            b->bGotowe->click();
        });
        ScriptedMessages::instance().answer({true});
        RunHandler([&] { ksiazki->bWypozyczClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(k->Wypozyczona()) << komunikaty().toStdString();
    // The borrower is kept as the name text, which is why it is compared with the formatted name
    // and not with the student's record or GUID.
    EXPECT_EQ(k->Wypozyczyl(), SafeDaneNazwa(u->Dane()));
    // Lending the same copy again must stop at the message. The responder of the first loan is
    // already gone, so no window may open on this path.
    RunHandler([&] { ksiazki->bWypozyczClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Książka jest już wypożyczona!")));
}

// The simple edits of a settlement, a mark and an attendance, through the program's own boxes:
// each box shows the record, Anuluj leaves it as it was, OK writes every changed answer back.
TEST_F(SzkolaPoStarcie, ProsteEdycjeRozliczeniaOcenyObecnosci)
{
    const TDateTime wrzesien = EncodeDateTime(2026, 9, 1);
    // The three records live on the stack and belong to no base. The edit boxes work on the record
    // itself, so nothing has to be registered or cleaned up.
    TRozliczenieSzkoly r;
    r.SetOpisRozliczenia(QStringLiteral("Rata 1 z 3"));
    r.SetKwota(Currency::fromInt(300));
    r.SetData(wrzesien);
    TOcenaSzkoly o;
    o.SetOcena(QStringLiteral("4"));
    o.SetPunkty(12);
    o.SetData(wrzesien);
    TObecnosc ob;
    ob.SetImie(QStringLiteral("Ola"));
    ob.SetNazwisko(QStringLiteral("Wrona"));
    ob.SetObecny(true);
    // Joins a record's fields into one string, so that a single comparison covers them all and a
    // failure prints the whole record.
    auto pola = [](const WoxValues& v) { return JoinScalarValues(v, QStringLiteral("|"), true); };
    auto tak = [](bool b) { return b ? QStringLiteral("tak") : QStringLiteral("nie"); };
    // One case of the table: edytuj opens the record's box, stan reads the record as text, wpisz
    // fills in the box and poZmianie is the state expected after OK. The functions hold references
    // to the records above, which must therefore outlive the table.
    struct Przypadek {
        const char* nazwa;
        std::function<bool()> edytuj;
        std::function<QString()> stan;
        std::function<void(TeWoxInputBox*)> wpisz;
        QString poZmianie;
    };
    const QList<Przypadek> przypadki{
        {"rozliczenie", [&] { return r.EdytujProsto(); },
         [&] { return pola({r.OpisRozliczenia(), MoneyText(false, r.Kwota()), DateTimeText(0, r.Data()), tak(r.Zaplacono()), tak(r.BylaFaktura())}); },
         [](TeWoxInputBox* b) {
             b->eInput[0]->setText(QStringLiteral("Rata 1 z 3, korekta"));
             b->eKwota[0]->setText(QStringLiteral("250"));
             // Only the first check box is set, the one for paid. The second, for the invoice, is
             // left alone, so the expected state ends with "tak" and then "nie".
             b->cbBool[0]->SetChecked(true);
         },
         pola({QStringLiteral("Rata 1 z 3, korekta"), MoneyText(false, Currency::fromInt(250)), DateTimeText(0, wrzesien), QStringLiteral("tak"), QStringLiteral("nie")})},
        {"ocena", [&] { return o.EdytujProsto(); },
         [&] { return pola({o.Ocena(), o.ZaCo(), o.Punkty(), DateTimeText(0, o.Data()), tak(o.Egzamin())}); },
         [](TeWoxInputBox* b) {
             b->eInput[0]->setText(QStringLiteral("5"));
             b->eInput[1]->setText(QStringLiteral("dyktando"));
             b->eInt[0]->SetIntValue(15);
             b->cbBool[0]->SetChecked(true);
         },
         pola({QStringLiteral("5"), QStringLiteral("dyktando"), 15, DateTimeText(0, wrzesien), QStringLiteral("tak")})},
        {"obecność", [&] { return ob.EdytujProsto(); },
         [&] { return pola({ob.Imie(), ob.Nazwisko(), ob.Uwagi(), tak(ob.Obecny()), tak(ob.Usprawiedliwiony())}); },
         [](TeWoxInputBox* b) {
             // Index 2 is the remark, after first name and surname. The first check box already
             // shows the attendance as present, so only the second, for excused, is changed.
             b->eInput[2]->setText(QStringLiteral("spóźniona"));
             b->cbBool[1]->SetChecked(true);
         },
         pola({QStringLiteral("Ola"), QStringLiteral("Wrona"), QStringLiteral("spóźniona"), QStringLiteral("tak"), QStringLiteral("tak")})},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString przed = p.stan();
        {
            OdpowiedzOknuSzkoly odp;
            // The first pass types all the changes and then rejects the box. A box that wrote to
            // the record while typing, instead of on OK, would be caught by the state comparison
            // that follows.
            odp.Dodaj("TeWoxInputBox", [wpisz = p.wpisz](QWidget* w) {
                wpisz(qobject_cast<TeWoxInputBox*>(w));
                qobject_cast<QDialog*>(w)->reject();
            });
            EXPECT_FALSE(p.edytuj());
            EXPECT_EQ(odp.Pozostalo(), 0);
        }
        EXPECT_EQ(p.stan(), przed);
        {
            OdpowiedzOknuSzkoly odp;
            // The second pass makes the same entries from the unchanged record, so the difference
            // between the two passes lies only in how the box is closed.
            odp.Dodaj("TeWoxInputBox", [wpisz = p.wpisz](QWidget* w) {
                wpisz(qobject_cast<TeWoxInputBox*>(w));
                qobject_cast<TeWoxInputBox*>(w)->bGotowe->click();
            });
            EXPECT_TRUE(p.edytuj()) << komunikaty().toStdString();
            EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
        }
        EXPECT_EQ(p.stan(), p.poZmianie);
    }
}

// An instalment's date typed as a user types it in "Zmień rozliczenie": the field selected
// whole, the date typed, Tab; what was typed is stored, day, month and year. Escape closes the
// box and leaves the date as it was.
TEST_F(SzkolaPoStarcie, DataRatyWpisanaZKlawiatury)
{
    TRozliczenieSzkoly r;
    r.SetOpisRozliczenia(QStringLiteral("Rata 2 z 3"));
    r.SetKwota(Currency::fromInt(450));
    // The starting date differs from each typed one in month and year. The first case keeps the
    // same day, 18, so a field that took over only the day would leave the date unchanged and
    // fail.
    const TDateTime przed = EncodeDateTime(2026, 12, 18);
    struct Przypadek {
        const char* wpisane;
        TDateTime data;
    } przypadki[] = {
        {"18-01-2027", EncodeDateTime(2027, 1, 18)},
        {"15-03-2027", EncodeDateTime(2027, 3, 15)},
        {"1-02-2027", EncodeDateTime(2027, 2, 1)},
    };
    // Sends real key events instead of setting the text, so the date field's own keyboard handling
    // is tested. Ctrl+A first makes the typed text replace the old date rather than mix with it.
    auto wpisz = [](TeWoxInputBox* b, const char* tekst) {
        TwoxDateEdit* e = b->deData[0];
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::fromLatin1(tekst));
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.wpisane);
        // Put back before each case, because the previous one has stored its own date in the same
        // record.
        r.SetData(przed);
        QString widoczna;
        {
            OdpowiedzOknuSzkoly odp;
            odp.Dodaj("TeWoxInputBox", [&](QWidget* w) {
                auto* b = qobject_cast<TeWoxInputBox*>(w);
                wpisz(b, c.wpisane);
                // Tab moves the focus on, as a user leaving the field would. The visible text is
                // read after that and serves only the failure message.
                QTest::keyClick(b->deData[0], Qt::Key_Tab);
                widoczna = b->deData[0]->text();
                b->bGotowe->click();
            });
            EXPECT_TRUE(r.EdytujProsto()) << komunikaty().toStdString();
            EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
        }
        EXPECT_EQ(r.Data(), c.data) << DateTimeText(0, r.Data()).toStdString() << " shown " << widoczna.toStdString();
    }

    r.SetData(przed);
    bool zamkniete = false;
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeWoxInputBox", [&](QWidget* w) {
            auto* b = qobject_cast<TeWoxInputBox*>(w);
            wpisz(b, "18-01-2027");
            QTest::keyClick(b->deData[0], Qt::Key_Escape);
            // Escape is handled inside the key event, so the box must already be hidden here. If
            // it is not, the step rejects it itself: the test then fails on its check instead of
            // waiting forever.
            zamkniete = !b->isVisible();
            if (!zamkniete)
                static_cast<QDialog*>(w)->reject();
        });
        EXPECT_FALSE(r.EdytujProsto());
    }
    EXPECT_TRUE(zamkniete) << "Escape closes the box";
    EXPECT_EQ(r.Data(), przed);
}

// The label's two barcodes as the print engine draws them: the EAN-13 of a 10-digit ISBN and the
// Code 128 of the inventory number, both read back by zbar.
TEST_F(SzkolaPoStarcie, NalepkaKodyCzytaZbar)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    TKsiazka k;
    k.SetISBN(QStringLiteral("83-01-00000-7"));
    k.SetNumer(QStringLiteral("BIB/0042-a"));
    k.SetTytul(QStringLiteral("Lalka"));
    k.SetAutor(QStringLiteral("Bolesław Prus"));
    QImage obraz(1400, 600, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    {
        QPainter p(&obraz);
        // The painter lives in its own block so that drawing on the image has ended before the
        // image is scaled and saved.
        HtmlDrawAt(p, k.TekstNalepki(), QRect(60, 40, 1300, 520), -1, -1);
    }
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("nalepka.png"));
    // Enlarged three times, from 1400 × 600 to 4200 × 1800, which gives the reader more pixels for
    // each bar.
    ASSERT_TRUE(obraz.scaled(obraz.size() * 3).save(png));
    QProcess p;
    p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    ASSERT_TRUE(p.waitForFinished(60000));
    QStringList kody = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both lists are sorted because the order in which the reader reports the codes is not part of
    // what is tested.
    kody.sort();
    // the inventory number keeps its letters, digits, "-", "." and "_"
    QStringList oczekiwane{Isbn13Text(k.ISBN()), QStringLiteral("BIB0042-a")};
    oczekiwane.sort();
    EXPECT_EQ(kody, oczekiwane) << k.TekstNalepki().toStdString();
}

} // namespace

// A right click on a settlement opens the settlements' menu with its own items: "Dodaj
// płatność" keeps its caption (the row's title never takes its place) and the rest are there.
TEST_F(SzkolaPoStarcie, MenuPlatnosciUczniaPodPrawymPrzyciskiem)
{
    TUczen* u = uczen(QStringLiteral("Ola"), QStringLiteral("Wróbel"));
    u->DodajRozliczenie(QStringLiteral("Rata 1 z 1"), Currency::fromInt(900), Date(), false);
    TeUczen okienko(*u);
    okienko.show();
    QCoreApplication::processEvents();
    // The loop further down climbs from this grid to the window and brings each enclosing tab page
    // to the front. A page's parent is the tab widget's internal stack, which is why the tab
    // widget itself is looked for two levels up.
    TwoxGrid* sg = okienko.sgRozliczenia;
    ASSERT_EQ(szkolaWiersze(sg), 1);
    // the page of the settlements in front, as a user opens it
    for (QWidget* w = sg; w && w != &okienko; w = w->parentWidget())
        if (auto* karty = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr); karty && karty->indexOf(w) >= 0)
            karty->setCurrentWidget(w);
    // Lets the page change and its layout take effect, since the cell's position is needed next.
    QCoreApplication::processEvents();
    sg->SetRow(sg->FirstDataRow());
    const QPoint p = sg->CellRect(1, sg->FirstDataRow()).center();
    // The press goes directly to the viewport, where the grid receives its mouse input, with the
    // position in both local and screen coordinates. The menu must open without blocking, because
    // the test goes on to read it after sendEvent() returns.
    QMouseEvent nacisk(QEvent::MouseButtonPress, p, sg->viewport()->mapToGlobal(p), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(sg->viewport(), &nacisk);
    QMenu* menu = okienko.pmRozliczenia;
    ASSERT_TRUE(menu->isVisible()) << "the right click opens the settlements' menu";
    // Separators have no caption of interest and are left out. The captions are copied before the
    // menu is closed.
    QStringList pozycje;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            pozycje << a->text();
    menu->close();
    for (const char* pozycja : {"Dodaj płatność", "Wprowadź harmonogram płatności", "Edytuj tę płatność", "Drukuj KP", "Drukuj wykaz"})
        EXPECT_TRUE(pozycje.contains(QString::fromUtf8(pozycja))) << pozycja << ": " << pozycje.join(QLatin1Char('|')).toStdString();
}

// Each school list opens its popup on a right click on a row with its own items (the first one
// never takes the row's title), and the list's keys reach those items: the edit key opens the
// record's window.
TEST_F(SzkolaPoStarcie, MenuListSzkolyIIchKlawisze)
{
    auto* k = new TKurs();
    k->SetNazwa(QStringLiteral("Angielski B1"));
    k->SetAktywna(true);
    BazaOfertySzkoly()->AddItem(k);
    uczen(QStringLiteral("Ola"), QStringLiteral("Wróbel"));
    auto* z = new TZajecia();
    z->SetData(Date());
    z->SetGodzina(1700);
    z->SetKurs(k->Nazwa());
    BazaPlanuSzkoly()->AddItem(z);
    auto* b = new TKsiazka();
    b->SetTytul(QStringLiteral("Lalka"));
    b->SetNumer(QStringLiteral("B-1"));
    BazaBiblioteki()->AddItem(b);

    using Okno = std::pair<TeListaOkresu*, QMenu*>;
    const struct {
        const char* nazwa;
        // Creates the list and returns it with its popup menu. The menu is taken here, while the
        // concrete class is known; the loop below handles the four lists through their common
        // base.
        std::function<Okno()> utworz;
        const char* pierwsza;
        // The edit key differs between the lists: Alt+Enter for courses and lessons, Ctrl+Enter
        // for students.
        QKeyCombination klawisz;
        const char* edytor;   // nullptr: the list names no edit key
    } listy[] = {
        {"oferta", [] { auto* w = new TeSzkola_Kursy(); return Okno(w, w->pm); }, "Nowy kurs", Qt::ALT | Qt::Key_Return, "TeSzkola_Kurs"},
        {"uczniowie", [] { auto* w = new TeUczniowie(); return Okno(w, w->pm); }, "Nowy...", Qt::CTRL | Qt::Key_Return, "TeUczen"},
        {"plan zajęć", [] { auto* w = new TeSzkola_PlanZajec(); return Okno(w, w->pm); }, "Nowy wpis", Qt::ALT | Qt::Key_Return, "TeSzkola_Zajecia"},
        {"biblioteka", [] { auto* w = new TeBiblioteka(); return Okno(w, w->pm); }, "Nowa ksiązka", QKeyCombination(), nullptr},
    };
    for (const auto& l : listy) {
        SCOPED_TRACE(l.nazwa);
        const auto [forma, pm] = l.utworz();
        // The form has no parent, so the test owns it. The pointer frees it at the end of each
        // round and also when an ASSERT leaves the test.
        std::unique_ptr<TeListaOkresu> wlasne(forma);
        forma->show();
        forma->Refill();
        QCoreApplication::processEvents();
        TwoxGrid* sg = forma->sg;
        ASSERT_GE(szkolaWiersze(sg), 1);
        sg->SetRow(sg->FirstDataRow());
        const QPoint p = sg->CellRect(1, sg->FirstDataRow()).center();
        QMouseEvent nacisk(QEvent::MouseButtonPress, p, sg->viewport()->mapToGlobal(p), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(sg->viewport(), &nacisk);
        ASSERT_NE(pm, nullptr);
        EXPECT_TRUE(pm->isVisible()) << "the right click opens the list's menu";
        QStringList pozycje;
        for (QAction* a : pm->actions())
            if (!a->isSeparator())
                pozycje << a->text();
        // The popup is closed before the keyboard part; while open it would hold the input that is
        // meant for the grid.
        pm->close();
        EXPECT_TRUE(pozycje.contains(QString::fromUtf8(l.pierwsza))) << pozycje.join(QLatin1Char('|')).toStdString();
        if (!l.edytor)
            continue;
        OdpowiedzOknuSzkoly odp;
        // The record's window only has to appear, so it is rejected at once and the record stays
        // as it was.
        odp.Dodaj(l.edytor, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        sg->setFocus();
        // The key acts on the row made current before the right click, which is a row with an
        // object.
        QKeyEvent klawisz(QEvent::KeyPress, l.klawisz.key(), l.klawisz.keyboardModifiers());
        QApplication::sendEvent(sg, &klawisz);
        QCoreApplication::processEvents();
        EXPECT_EQ(odp.Pozostalo(), 0) << "the edit key opens " << l.edytor << "; " << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
}

// "Załączniki" in the student window opens the student's attachments window.
TEST_F(SzkolaPoStarcie, ZalacznikiUcznia)
{
    TUczen* u = uczen(QStringLiteral("Ola"), QStringLiteral("Wróbel"));
    TeUczen okienko(*u);
    // Found by its object name and pressed through click(), so the test covers the button's
    // connection and not only the handler behind it.
    auto* b = okienko.findChild<QPushButton*>(QStringLiteral("bZalaczniki"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QStringLiteral("Załączniki"));
    OdpowiedzOknuSzkoly odp;
    odp.Dodaj("TeZalaczniki", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    b->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
}

// A course entered without its dates: the student keeps the start day shown in his window when
// enrolled through "Zapisz na kurs", the contract prints its day, the course's span and a title
// (the PDF's suggested name) made of the contract and the student, not of the record's summary.
TEST_F(SzkolaPoStarcie, UmowaPoZapisieNaKursBezDatKursuMaDatyITytul)
{
    auto* kurs = new TKurs();
    kurs->SetNazwa(QStringLiteral("Angielski B1"));
    kurs->SetIloscLekcjiKursu(30);
    kurs->SetIloscDniWtygodniu(2);
    kurs->SetPoIleLekcji(1);
    kurs->SetCenaZaLekcje(Currency::fromInt(45));
    kurs->SetAktywna(true);
    BazaOfertySzkoly()->AddItem(kurs);
    // Guards the premise of the test: 0 is the empty date, and a course that had a start of its
    // own could pass it on to the student.
    ASSERT_EQ(kurs->DataRozpoczecia(), 0);
    TUczen* u = uczen(QStringLiteral("Oliwia"), QStringLiteral("Kamińska"));
    const TDateTime start = EncodeDateTime(2027, 1, 18);
    u->SetDataRozpoczecia(start);

    TDateTime wOknie = 0;
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeUczen", [&](QWidget* w) {
            auto* okienko = qobject_cast<TeUczen*>(w);
            odp.Dodaj("TePickDlg", [](QWidget* d) {
                auto* p = qobject_cast<TePickDlg*>(d);
                p->lb->setCurrentRow(0);
                p->accept();
            });
            RunHandler([okienko] { okienko->bZapiszNaKursClick(); });
            // Read after the enrolment and before the window closes, which separates what the
            // enrolment did to the field from what accepting the window stored.
            wOknie = okienko->eDataRozpoczecia->GetDate();
            okienko->bGotowe->click();
        });
        TeUczen::Pokaz(*u);
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    EXPECT_EQ(u->GUID_Kursu(), kurs->sGUID());
    // A date is a number of days with the time as its fraction, so floor() leaves only the day and
    // a time of day cannot upset the comparison.
    EXPECT_EQ(std::floor(wOknie), start) << "enrolment keeps the start day the window showed";
    EXPECT_EQ(std::floor(u->DataRozpoczecia()), start);
    EXPECT_NE(u->DataUmowy(), 0) << "the contract is dated on enrolment";
    // Only the order is tested, not the exact last day: an end counted from the course's empty
    // start would not come after the student's start.
    EXPECT_GT(u->DataZakonczenia(), start) << "the course's span counted from the student's start";

    struct PrzywrocWydruk {
        ~PrzywrocWydruk() { StanWydruku() = TStanWydruku(); }
    } przywroc;
    const QString plik = testenv::makeDir(QStringLiteral("szkola-umowa-daty")) + QStringLiteral("/umowa.pdf");
    TStanWydruku& st = StanWydruku();
    st.Podglad = true;
    st.WyjsciePDF = true;
    st.PlikPDF = plik;
    st.PominPytanie = true;
    ASSERT_TRUE(u->WybierzWzorzecWydruku()) << komunikaty().toStdString();
    ASSERT_TRUE(QFile::exists(plik));
    // Placed after the checks on the record and the PDF file, so without the tool only the text
    // checks are left out, and the results above still count.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    auto uruchomProgram = [](const QString& program, const QStringList& argumenty) {
        QProcess p;
        p.start(program, argumenty);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Line breaks and runs of blanks become single spaces, so a phrase that the layout splits over
    // two lines can still be found.
    const QString tekst = uruchomProgram(QStringLiteral("pdftotext"), {plik, QStringLiteral("-")}).simplified();
    const QString dzien = DayMonthYearText(start).toLower();
    const QString umowy = DayMonthYearText(u->DataUmowy()).toLower();
    for (const QString& pole : {QString(QStringLiteral("data: ") + umowy), QString(QStringLiteral("zawarta w dniu ") + umowy),
                                QString(QStringLiteral("od ") + dzien + QStringLiteral(" do ") +
                                        DayMonthYearText(u->DataZakonczenia()).toLower())})
        EXPECT_TRUE(tekst.contains(pole)) << pole.toStdString() << "\n" << tekst.toStdString();
    // This is what the sentence about the course's span would shrink to if both dates were printed
    // empty.
    EXPECT_FALSE(tekst.contains(QStringLiteral("od do"))) << tekst.toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        const QString info = uruchomProgram(QStringLiteral("pdfinfo"), {plik});
        EXPECT_TRUE(info.contains(QStringLiteral("Umowa Oliwia Kamińska Angielski B1"))) << info.toStdString();
        // The currency sign would show that the title was taken from the record's summary, which
        // contains an amount.
        EXPECT_FALSE(info.contains(QStringLiteral("zł"))) << info.toStdString();
    }
}

// "Zapisz ucznia" in the courses list makes a student of a course without dates: he keeps the
// start day he is made with (today), his end is counted from it and the contract is dated.
TEST_F(SzkolaPoStarcie, NowyUczenKursuBezDatMaDatyUmowy)
{
    auto* kurs = new TKurs();
    kurs->SetNazwa(QStringLiteral("Angielski B1"));
    kurs->SetAktywna(true);
    kurs->SetIloscLekcjiKursu(30);
    kurs->SetIloscDniWtygodniu(2);
    kurs->SetPoIleLekcji(1);
    BazaOfertySzkoly()->AddItem(kurs);
    auto* kursy = otworz<TeSzkola_Kursy>(QStringLiteral("Kursy"));
    ASSERT_NE(kursy, nullptr) << komunikaty().toStdString();
    kursy->Refill();
    ASSERT_TRUE(szkolaZaznacz(kursy->sg, kurs));
    TDateTime wOknie = 0;
    {
        // There is no step for a course picker: the course is the one selected in the list, and a
        // picker turning up would be recorded as unexpected.
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeUczen", [&wOknie](QWidget* w) {
            auto* okienko = qobject_cast<TeUczen*>(w);
            okienko->frame_kontrahent->Dane()->SetFirma(QStringLiteral("Oliwia Kamińska"));
            // Read without touching the field, so it is the start day the new student was made
            // with.
            wOknie = okienko->eDataRozpoczecia->GetDate();
            okienko->bGotowe->click();
        });
        const int przed = BazaUczniowSzkoly()->Count();
        RunHandler([&] { kursy->bZapiszUczniaClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        ASSERT_EQ(BazaUczniowSzkoly()->Count(), przed + 1) << komunikaty().toStdString();
    }
    // The new student is taken from the end of the base; the count checked just before has grown
    // by exactly one.
    auto* u = dynamic_cast<TUczen*>(BazaUczniowSzkoly()->GetItem(BazaUczniowSzkoly()->Count() - 1));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(std::floor(wOknie), std::floor(Date()));
    EXPECT_EQ(std::floor(u->DataRozpoczecia()), std::floor(Date()));
    EXPECT_GT(u->DataZakonczenia(), u->DataRozpoczecia());
    EXPECT_NE(u->DataUmowy(), 0);
}

// The student's party box shows the street above the postcode and city, whether typed as the
// address line or kept as street and house number (as a register fills them).
TEST_F(SzkolaPoStarcie, RamkaDanychUczniaPokazujeUlice)
{
    struct Przypadek {
        const char* adres;
        const char* ulica;
        const char* numer;
        const char* oczekiwana;
    } przypadki[] = {
        {"Lipowa 7", "", "", "Lipowa 7"},
        {"", "Klonowa", "12", "Klonowa 12"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.oczekiwana);
        TUczen* u = uczen(QStringLiteral("Oliwia"), QStringLiteral("Kamińska"));
        u->Dane()->SetAdres(QString::fromUtf8(c.adres));
        u->Dane()->SetUlica(QString::fromUtf8(c.ulica));
        u->Dane()->SetNrDomu(QString::fromUtf8(c.numer));
        u->Dane()->SetKod(QStringLiteral("82-300"));
        u->Dane()->SetMiasto(QStringLiteral("Elbląg"));
        QString ramka;
        {
            OdpowiedzOknuSzkoly odp;
            odp.Dodaj("TeUczen", [&ramka](QWidget* w) {
                auto* okienko = qobject_cast<TeUczen*>(w);
                // The text is taken from the box's memo as the user sees it, and the window is
                // then rejected so that the record is not rewritten.
                ramka = okienko->frame_kontrahent->Memo()->toPlainText();
                okienko->reject();
            });
            TeUczen::Pokaz(*u);
            EXPECT_EQ(odp.Pozostalo(), 0);
        }
        // A run of line ends counts as one separator, so blank lines between the address parts do
        // not shift the indexes.
        const QStringList wiersze = ramka.split(QRegularExpression(QStringLiteral("[\r\n]+")));
        const int ulica = int(wiersze.indexOf(QString::fromUtf8(c.oczekiwana)));
        const int miasto = int(wiersze.indexOf(QStringLiteral("82-300 Elbląg")));
        EXPECT_GE(ulica, 0) << ramka.toStdString();
        // The city must stand directly under the street. The check above is needed as well: with
        // the street not found, ulica is -1, and a city on the first line would satisfy this
        // comparison alone.
        EXPECT_EQ(miasto, ulica + 1) << ramka.toStdString();
    }
}

// A course of 30 lessons at 45,00 entered in its window and a student enrolled on it from the
// student window: the course costs 1 350,00, the plan of three instalments is 450,00 each and
// leaves 900, 450 and 0; the student owes 1 350,00.
TEST_F(SzkolaPoStarcie, Kurs30LekcjiPo45WTrzechRatach)
{
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeSzkola_Kurs", [](QWidget* w) {
            auto* k = qobject_cast<TeSzkola_Kurs*>(w);
            k->eNazwa->setText(QStringLiteral("Angielski B1"));
            k->eJezyk->setText(QStringLiteral("angielski"));
            k->eIloscLekcji->SetIntValue(30);
            k->eCenaLekcji->SetValue(Currency::fromInt(45));
            // Works out 30 × 45 = 1 350 in the course window, so the total is never typed in this
            // test.
            k->bWyliczSumeClick();
            k->bGotowe->click();
        });
        auto* kursy = otworz<TeSzkola_Kursy>(QStringLiteral("Kursy"));
        ASSERT_NE(kursy, nullptr) << komunikaty().toStdString();
        kursy->bNowyKursClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaOfertySzkoly()->Count(), 1);
    auto* kurs = dynamic_cast<TKurs*>(BazaOfertySzkoly()->GetItem(0));
    ASSERT_NE(kurs, nullptr);

    TeUczniowie lista(okno.get());
    lista.show();
    QCoreApplication::processEvents();
    QList<Currency> raty, zostaje;
    Currency suma;
    int lekcji = 0;
    {
        OdpowiedzOknuSzkoly odp;
        odp.Dodaj("TeUczen", [&](QWidget* w) {
            auto* okienko = qobject_cast<TeUczen*>(w);
            okienko->frame_kontrahent->Dane()->SetFirma(QStringLiteral("Oliwia Kamińska"));
            odp.Dodaj("TePickDlg", [](QWidget* d) {
                auto* p = qobject_cast<TePickDlg*>(d);
                p->lb->setCurrentRow(0);
                p->accept();
            });
            RunHandler([okienko] { okienko->bZapiszNaKursClick(); });
            // Enrolment on its own does not set the sum, so the calculation has to run before
            // eSuma is read and before the plan divides it.
            RunHandler([okienko] { okienko->bWyliczClick(); });
            lekcji = okienko->eIleLekcjiOgolem->IntValue();
            suma = okienko->eSuma->GetValue();
            okienko->eDataRozpoczecia->SetDate(Date());
            odp.Dodaj("TeNaleznosc_Raty", [](QWidget* r) {
                // Inside this step okno is the instalment dialog and hides the fixture's main
                // window of the same name.
                auto* okno = qobject_cast<TeNaleznosc_Raty*>(r);
                okno->eIleRat->SetIntValue(3);
                // Divides 1 350 by 3, which gives 450 with nothing left to round.
                okno->Oblicz();
                okno->bWprowadz->click();
            });
            ScriptedMessages::instance().answer({true});
            RunHandler([okienko] { okienko->HarmonogramPlatnosci(); });
            for (int r = okienko->sgRozliczenia->FirstDataRow(); r <= okienko->sgRozliczenia->LastDataRow(); ++r)
                if (auto* roz = dynamic_cast<TRozliczenieSzkoly*>(ObiektWiersza(okienko->sgRozliczenia, r))) {
                    raty << roz->Kwota();
                    zostaje << roz->Pozostaje();
                }
            okienko->bGotowe->click();
        });
        RunHandler([&lista] { lista.bNowyClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaUczniowSzkoly()->Count(), 1) << komunikaty().toStdString();
    auto* u = dynamic_cast<TUczen*>(BazaUczniowSzkoly()->GetItem(0));
    ASSERT_NE(u, nullptr);
    // Puts a label on each amount, so a failure tells which of the four places, from the course to
    // the amount due, departs from 1 350.
    struct Kwota {
        const char* co;
        Currency ma, oczekiwana;
    } kwoty[] = {
        {"cena kursu", kurs->CenaZaCalyKurs(), Currency::fromInt(1350)},
        {"suma w oknie ucznia", suma, Currency::fromInt(1350)},
        {"cena kursu ucznia", u->CenaKursu(), Currency::fromInt(1350)},
        {"do zapłaty", u->DoZaplaty(), Currency::fromInt(1350)},
    };
    for (const Kwota& k : kwoty)
        EXPECT_EQ(k.ma, k.oczekiwana) << k.co << " " << k.ma.toDouble();
    EXPECT_EQ(lekcji, 30);
    const Currency rata = Currency::fromInt(450);
    EXPECT_EQ(raty, (QList<Currency>{rata, rata, rata}));
    // The rest after each instalment: 1 350 − 450 = 900, 900 − 450 = 450, 450 − 450 = 0.
    EXPECT_EQ(zostaje, (QList<Currency>{Currency::fromInt(900), rata, Currency()}));
}

// The students list in the main window has the grid panel bound to its grid and popup,
// with the list's print, PDF, mail, list and more labels.
TEST_F(SzkolaPoStarcie, ListaUczniowMaPanelTabeli)
{
    TeUczniowie okienko(okno.get());
    // Shown before the checks, because a label reports itself as visible only when its window is
    // shown.
    okienko.show();
    QCoreApplication::processEvents();
    TeUczniowie* lista = &okienko;
    ASSERT_NE(lista->panelGrida, nullptr);
    // The panel's labels act on the grid and menu it is bound to, so these must be the very
    // objects of this list and not just of the same type.
    EXPECT_EQ(lista->panelGrida->Grid(), lista->sg);
    EXPECT_EQ(lista->panelGrida->Menu(), lista->pm);
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej}) {
        ASSERT_NE(lista->panelGrida->FindLabel(t), nullptr) << int(t);
        EXPECT_TRUE(lista->panelGrida->FindLabel(t)->isVisible()) << int(t);
    }
}

// The student window's settlements: a cancelled settlement has no row (empty or not), the others
// stand with their amounts.
TEST_F(SzkolaPoStarcie, OknoUczniaPomijaAnulowaneRozliczenie)
{
    auto* u = new TUczen();
    u->Dane()->SetImie(QStringLiteral("Ola"));
    u->Dane()->SetNazwisko(QStringLiteral("Wilk"));
    BazaUczniowSzkoly()->AddItem(u);
    TRozliczenieSzkoly* otwarta = u->DodajRozliczenie(QStringLiteral("Rata 1"), Currency::fromInt(300), Date(), false);
    // The second settlement is cancelled right after it is added. Its amount, 500, differs from
    // the first one's 300, so the amounts printed on failure tell which row is there.
    u->DodajRozliczenie(QStringLiteral("Rata 2"), Currency::fromInt(500), Date() + 30, false)->SetAnulowane(true);
    TeUczen w(*u, okno.get());
    w.show();
    QCoreApplication::processEvents();
    TwoxGrid* g = w.sgRozliczenia;
    const int kwota = int(g->ColumnHeaders().indexOf(QStringLiteral("kwota")));
    ASSERT_GE(kwota, 0) << g->ColumnHeaders().join(QLatin1Char('|')).toStdString();
    QStringList kwoty;
    QList<TWoxBaseObject*> obiekty;
    // Walks through all data rows, including any without an object. A blank row left for the
    // cancelled settlement would add a null here and break the comparison, whereas szkolaWiersze()
    // would pass over it.
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r) {
        kwoty << g->GetCellText(kwota, r, true).trimmed();
        obiekty << g->GetObject(r);
    }
    EXPECT_EQ(obiekty, (QList<TWoxBaseObject*>{otwarta})) << kwoty.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(kwoty.size(), 1);
    EXPECT_FALSE(kwoty.first().isEmpty());
}

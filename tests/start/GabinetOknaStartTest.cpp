// The medical office's windows as the program runs them, offscreen through its own start on a
// fresh identity: the patient list and picker, the patient window, the visit schedule with its
// refusals and double-click rules, the visit window with templates, prescriptions, referrals and
// the invoice of a locked visit, the documents and templates windows, and the office's road from
// "Gabinet / Pacjenci" to the invoiced visit listed in "Gabinet / Wizyty".
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxStrings.h"
#include "core/woxStringList.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "modules/medical/ui/TeGabinet_Dokumenty.h"
#include "modules/medical/ui/TeGabinet_Skierowanie.h"
#include "modules/medical/ui/TeGabinet_Wzorce.h"
#include "modules/medical/ui/TePacjenci.h"
#include "modules/medical/ui/TePacjenci_Wybierz.h"
#include "modules/medical/ui/TePacjent.h"
#include "modules/medical/ui/TeRecepta.h"
#include "modules/medical/ui/TeRecepty.h"
#include "modules/medical/ui/TeWizyta.h"
#include "modules/medical/ui/TeWizyta_Umawianie.h"
#include "modules/medical/ui/TeWizyty.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "platform/Clock.h"
#include "printing/ui/woxWydruk.h"
#include "printing/ui/Zalaczniki.h"
#include "registers/algo.h"
#include "registers/algoKody.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxLabel.h"
#include "ui/woxPickDlg.h"
#include "printing/ui/Obrazek.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <utility>

namespace {

// A window's button pressed once the window runs its own loop.
void kliknijPozniej(QWidget* okno, QPushButton* b)
{
    // The zero timer queues the click, so it runs only once an event loop is turning, which for a
    // modal window is its own exec loop; clicking at once would come before that loop exists.
    // Passing okno as the context object means the lambda is dropped if the window is destroyed
    // first, so the captured pointers are not used after that.
    QTimer::singleShot(0, okno, [okno, b] {
        b->click();
        // A click the window refuses leaves it open, and its modal loop would then hold the test
        // for good. A window still visible after the click is therefore rejected; one that
        // accepted the click is already hidden and keeps its result.
        if (okno->isVisible())
            if (auto* d = qobject_cast<QDialog*>(okno))
                d->reject();
    });
}

// Reads a column from the first to the last data row, both included, so header rows stay out. A
// row with a blank cell still gives an empty string: one row without text yields a list holding
// one empty string, while a grid without data rows yields an empty list, and the tests tell these
// two apart.
QStringList kolumna(TwoxGrid* g, int kol)
{
    QStringList t;
    // With the last argument true the grid gives the plain text of the cell; with false a cell may
    // come back with its markup, as the GUID link test further down shows. Trimming keeps padding
    // out of the comparisons.
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
        t << g->GetCellText(kol, r, true).trimmed();
    return t;
}

// Counts just the rows that carry an object, so an empty row that stands for "everybody" adds
// nothing. The comparison gives a bool, which adds 0 or 1 to the sum.
int ileObiektow(TwoxGrid* g)
{
    int n = 0;
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
        n += g->GetObject(r) != nullptr;
    return n;
}

// Compares pointers, so the row must hold the very object given and not an equal copy. The answer
// -1 means the grid does not list it; callers rely on this both to require a row (at least 0) and
// to prove one absent (below 0).
int wierszObiektu(TwoxGrid* g, const TWoxBaseObject* obj)
{
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
        if (g->GetObject(r) == obj)
            return r;
    return -1;
}

// The pick dialog answered with the entry ending with the text (else the first containing it).
bool wybierzZDialogu(QWidget* o, const QString& tekst)
{
    // A window of another class gives false without being touched, which lets callers chain this
    // helper with others by || inside one answering callback.
    auto* d = qobject_cast<TePickDlg*>(o);
    if (!d)
        return false;
    // The choice waits for the dialog's own loop, since accept has no loop to end before exec has
    // started. The text is captured by value because this function has returned by the time the
    // timer fires.
    QTimer::singleShot(0, d, [d, tekst] {
        int wybrany = -1;
        // The ending is tried first so that a short name can be told from a longer one holding the
        // same word: for "USG", the entries "USG jamy brzusznej" and "USG" both contain it, but
        // the ending matches just the second. Without a break in the loop, the last such entry
        // wins.
        for (const auto& it : d->Items)
            if (it.shown.trimmed().endsWith(tekst))
                wybrany = it.index;
        // The fallback runs only while nothing has been chosen, and the test on wybrany inside the
        // condition also makes the first containing entry win, the opposite of the loop above.
        for (const auto& it : d->Items)
            if (wybrany < 0 && it.shown.contains(tekst))
                wybrany = it.index;
        d->Select(wybrany);
        d->accept();
    });
    return true;
}

// Gives the newest recorded message, or an empty string when none was shown. The record keeps
// growing until it is cleared, so a test that checks one action clears it just before, or it could
// read the message of an earlier one.
QString ostatniKomunikat()
{
    const auto& s = ScriptedMessages::instance().shown;
    return s.isEmpty() ? QString() : s.last().text;
}

// The base class starts the main window and offers it as okno. Many tests declare a local window
// under the same name, which hides the main window for the rest of that scope. The static helpers
// put records straight into the stores, and the tests keep using the returned pointers without
// deleting them.
class GabinetOknaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    GabinetOknaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Gabinet Okna"), QStringLiteral("Gabinet Okna s.c.")) {}
    void TearDown() override
    {
        // The hook goes back before the base class takes the program down. One test installs a
        // lambda that captures this, and leaving it in place would let a later call reach a
        // fixture that no longer exists.
        GabinetHooks.PodajTekst = dawnyPodajTekst_;
        // Filter text left behind by one test would narrow the lists of the next. The pointer is
        // tested first because the filter may not exist, for instance when the start did not get
        // that far.
        if (GlownyFiltr)
            GlownyFiltr->clear();
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    void SetUp() override
    {
        // The base start runs first, so the hook saved on the next line is the one in force once
        // the program is up. TearDown undoes the two steps in the reverse order.
        GlowneOknoNaNowejTozsamosci::SetUp();
        dawnyPodajTekst_ = GabinetHooks.PodajTekst;
    }

    // The address is the same for all patients made here; only the names and the PESEL vary, and a
    // PESEL left out is stored as an empty string. The record is filled before it is added, so the
    // store receives it complete.
    static TPacjent* pacjent(const QString& imie, const QString& nazwisko, const QString& pesel = QString())
    {
        auto* p = new TPacjent();
        p->Odbiorca()->SetImie(imie);
        p->Odbiorca()->SetNazwisko(nazwisko);
        p->Odbiorca()->SetPESEL(pesel);
        p->Odbiorca()->SetAdres(QStringLiteral("Słoneczna 8"));
        p->Odbiorca()->SetKod(QStringLiteral("90-001"));
        p->Odbiorca()->SetMiasto(QStringLiteral("Łódź"));
        BazaPacjentow()->AddItem(p);
        return p;
    }
    // The visit is tied to its patient by GUID and not by pointer. The date is a day number whose
    // fraction is the time of day, so a whole day plus 10.0 / 24 means ten o'clock.
    static TWizyta* wizyta(TPacjent* p, TDateTime data, const QString& nazwa)
    {
        auto* w = new TWizyta();
        w->Set_GUIDPacjenta(p->sGUID());
        w->SetData(data);
        w->SetNazwa(nazwa);
        w->SetLekarz(QStringLiteral("Zięba"));
        BazaWizyt()->AddItem(w);
        return w;
    }
    // The office's card with an address, which the e-invoice requires of the seller.
    static void adresGabinetu()
    {
        // This changes the default user's own card in place, so a test has to call it before it
        // issues an invoice.
        TDane* gabinet = DomyslnyUzytkownik()->Dane();
        gabinet->SetAdres(QStringLiteral("Piotrkowska 12"));
        gabinet->SetKod(QStringLiteral("90-001"));
        gabinet->SetMiasto(QStringLiteral("Łódź"));
    }
    // The program's invoice window saved as it comes.
    static bool zapiszFakture(QWidget* okno)
    {
        // Two invoice window classes can appear, and each has its own way to save: this one by its
        // handler, the other by its button. A window of neither class returns false, so the
        // caller's other answers still apply.
        if (auto* k = qobject_cast<TeFakturaKlasyczna*>(okno)) {
            QTimer::singleShot(0, k, [k] {
                // The handler is called directly inside the queued lambda, and a window that stays
                // open is rejected as in kliknijPozniej. The method reject is virtual, so the call
                // through QDialog still runs an override of the window's class.
                k->bGotoweClick();
                if (k->isVisible())
                    static_cast<QDialog*>(k)->reject();
            });
            return true;
        }
        if (auto* f = qobject_cast<TeFaktura*>(okno)) {
            kliknijPozniej(f, f->bZapisz);
            return true;
        }
        return false;
    }

    // The name that the replaced text prompt will "type". The hook reads it at the moment of the
    // call, so one hook serves several saves with a new value set before each.
    QString nazwaWzorca;

private:
    // The text prompt hook as it stood after the start, kept so that TearDown can put it back
    // whatever the test installed.
    std::function<bool(const QString&, const QString&, QString&)> dawnyPodajTekst_;
};

} // namespace

// Three patients are put into the store before the list is opened from the menu. The same open tab
// is then driven through its letters and the filter field, with Refiff called after each change so
// that the grid reflects it.
TEST_F(GabinetOknaPoStarcie, ListaPacjentowLiteryFiltrIFirma)
{
    TPacjent* kowalska = pacjent(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("02070803628"));
    pacjent(QStringLiteral("Adam"), QStringLiteral("Nowak"));
    pacjent(QStringLiteral("Xawery"), QStringLiteral("Xiński"));
    // The employer's data is attached here without raising the flag that says the patient has an
    // employer. The end of the test depends on that: the column stays blank at first and fills
    // once SetJestPracodawca(true) is called.
    TDane firma;
    firma.SetFirma(QStringLiteral("Huta Szkła"));
    kowalska->SetPracodawca(&firma);

    QAction* a = PozycjaMenuGlownego(QStringLiteral("Pacjenci"));
    ASSERT_TRUE(a) << "Gabinet / Pacjenci";
    a->trigger();
    // Lets the work queued by the menu action finish before the main window is searched for the
    // new tab.
    QCoreApplication::processEvents();
    auto* lista = okno->findChild<TePacjenci*>();
    ASSERT_TRUE(lista) << komunikaty().toStdString();
    // the grid panel over the list, bound to its grid and popup
    ASSERT_NE(lista->panelGrida, nullptr);
    EXPECT_EQ(lista->panelGrida->Grid(), lista->sg);
    EXPECT_EQ(lista->panelGrida->Menu(), lista->pm);
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej}) {
        ASSERT_NE(lista->panelGrida->FindLabel(t), nullptr) << int(t);
        EXPECT_TRUE(lista->panelGrida->FindLabel(t)->isVisible()) << int(t);
    }

    // "*" and A to Z without X
    ASSERT_EQ(lista->ts->count(), 26);
    // The captions are collected so that a tab can later be found by its letter. The expected
    // count is one "*" plus 26 letters less X, that is 1 + 26 - 1 = 26.
    QStringList zakladki;
    for (int i = 0; i < lista->ts->count(); ++i)
        zakladki << lista->ts->tabText(i);
    EXPECT_EQ(zakladki.first(), QStringLiteral("*"));
    EXPECT_FALSE(zakladki.contains(QStringLiteral("X")));
    EXPECT_EQ(lista->ts->currentIndex(), 0);

    // Fixed positions of the surname and employer columns in this grid; inserting or moving a
    // column before them means changing these numbers too. The lambda on the next line goes by
    // caption instead, so the order of the tabs does not matter to it.
    constexpr int kolNazwisko = 5, kolFirma = 14;
    auto zakladka = [&](const QString& litera) { lista->ts->setCurrentIndex(int(zakladki.indexOf(litera))); };
    struct Przypadek {
        QString litera, filtr;
        QStringList nazwiska;
    } przypadki[] = {
        {QStringLiteral("*"), QString(), {QStringLiteral("Kowalska"), QStringLiteral("Nowak"), QStringLiteral("Xiński")}},
        {QStringLiteral("K"), QString(), {QStringLiteral("Kowalska")}},
        {QStringLiteral("N"), QString(), {QStringLiteral("Nowak")}},
        // the filter text goes over the tab: the X patient is found by it
        {QStringLiteral("K"), QStringLiteral("Xawery"), {QStringLiteral("Xiński")}},
        // cleared, the tab is in force again
        {QStringLiteral("K"), QString(), {QStringLiteral("Kowalska")}},
    };
    // The cases run in order on one window, so each sets both the tab and the filter, even when
    // the filter is empty. The fourth stays on tab K, yet "Xawery" brings up Xiński; the fifth is
    // the same tab with the filter cleared and must give Kowalska again.
    for (const auto& c : przypadki) {
        zakladka(c.litera);
        GlownyFiltr->setText(c.filtr);
        lista->Refiff();
        QStringList nazwiska = kolumna(lista->sg, kolNazwisko);
        // The order of the grid's rows is not under test, so the surnames are sorted before they
        // are compared. The expected lists are written in that sorted order for the same reason.
        nazwiska.sort();
        EXPECT_EQ(nazwiska, c.nazwiska) << c.litera.toStdString() << " " << c.filtr.toStdString();
    }

    // the employer is shown only while the patient has one
    zakladka(QStringLiteral("K"));
    // The last case left the filter empty, so tab K now holds Kowalska alone and the whole column
    // is one cell. The expected list with one empty string means "one row, no employer", which
    // differs from a list with no rows.
    lista->Refiff();
    EXPECT_EQ(kolumna(lista->sg, kolFirma), QStringList{QString()});
    kowalska->SetJestPracodawca(true);
    lista->Refiff();
    EXPECT_EQ(kolumna(lista->sg, kolFirma), QStringList{QStringLiteral("Huta Szkła")});
}

// Each part opens a window on the same record in its own block, saves by calling the handler and
// then reads the record. The windows are never shown, which decides how visibility can be tested
// here.
TEST_F(GabinetOknaPoStarcie, OknoPacjentaZachowujeUwagiIZgodyNaSMS)
{
    TPacjent* p = pacjent(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("02070803628"));
    // a remark longer than the memo's old cut survives an edit and a save
    QString uwagi;
    // The loop has no bound on i; it ends when the text has reached 3000 characters. The last
    // piece may overshoot, so the text is then cut to exactly 3000, and the later check of the
    // length has a known number.
    for (int i = 0; uwagi.size() < 3000; ++i)
        uwagi += QStringLiteral("uwaga %1; ").arg(i);
    uwagi.truncate(3000);
    p->SetUwagi(uwagi);
    {
        TePacjent okno(*p);
        EXPECT_EQ(okno.windowTitle(), SafeDaneNazwa(p->Odbiorca()));
        // A different field is edited and the long remark is left alone, so the save has to carry
        // it through the window and back without loss.
        okno.eAlergie->setText(QStringLiteral("penicylina"));
        okno.bGotoweClick();
    }
    EXPECT_EQ(p->Uwagi(), uwagi);
    EXPECT_EQ(p->Uwagi().size(), 3000);
    EXPECT_EQ(p->Alergie(), QStringLiteral("penicylina"));

    // the consent to SMS and mail is stored only from a ticked box the user could use
    struct Przypadek {
        // The columns are the box ticked, the box enabled, and the consent expected in the record.
        // In the third row a ticked but disabled box must store false, so a save from it withdraws
        // a consent that stood before.
        bool zaznaczony, dostepny, zapisany;
    } przypadki[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : przypadki) {
        // The record starts with the opposite of the expected value, so a save that left the field
        // alone would fail. For {true, false, false} it starts as true and has to end as false.
        p->SetChceSMS(!c.zapisany);
        p->SetChceMaile(!c.zapisany);
        TePacjent okno(*p);
        okno.cbChceSMS->setChecked(c.zaznaczony);
        okno.cbChceSMS->setEnabled(c.dostepny);
        okno.cbChceMaile->setChecked(c.zaznaczony);
        okno.cbChceMaile->setEnabled(c.dostepny);
        okno.bGotoweClick();
        EXPECT_EQ(p->ChceSMS(), c.zapisany) << c.zaznaczony << c.dostepny;
        EXPECT_EQ(p->ChceMaile(), c.zapisany) << c.zaznaczony << c.dostepny;
    }

    // the employer's panel shows with its box; a hidden panel changes nothing
    TDane firma;
    firma.SetFirma(QStringLiteral("Huta Szkła"));
    p->SetPracodawca(&firma);
    {
        TePacjent okno(*p);
        // The test asks isHidden and not isVisible because the window itself is never shown: every
        // child would then count as not visible, whatever its own state. isHidden tells whether
        // the widget itself has been hidden.
        EXPECT_TRUE(okno.frame_pracodawca->isHidden());
        EXPECT_TRUE(okno.bSkopiujPacjenta->isHidden());
        okno.cbPracodawca->setChecked(true);
        EXPECT_FALSE(okno.frame_pracodawca->isHidden());
        // The copy button and the family panel appear with this box, so it has to be ticked before
        // the patient's data is copied. The surname Kowalska found later on the authorised person
        // comes from that copy, as the test types no name there.
        okno.cbUpowaznienie->setChecked(true);
        EXPECT_FALSE(okno.bSkopiujPacjenta->isHidden());
        EXPECT_FALSE(okno.frame_rodzina->isHidden());
        okno.bSkopiujPacjentaClick();
        okno.bGotoweClick();
    }
    EXPECT_TRUE(p->JestPracodawca());
    ASSERT_TRUE(p->Pracodawca());
    EXPECT_EQ(p->Pracodawca()->Firma(), QStringLiteral("Huta Szkła"));
    ASSERT_TRUE(p->Upowazniony());
    EXPECT_EQ(p->Upowazniony()->Nazwisko(), QStringLiteral("Kowalska"));

    // a new patient's window is captioned so
    TPacjent nowy;
    // The caption comes from the record given, here a blank one that was never put into the store,
    // while the first window in this test was captioned with the patient's name.
    TePacjent okno(nowy);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Nowy pacjent"));
}

TEST_F(GabinetOknaPoStarcie, WyborPacjentaFiltrIWybierz)
{
    pacjent(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("02070803628"));
    TPacjent* x = pacjent(QStringLiteral("Xawery"), QStringLiteral("Xiński"));
    TPacjent* wybrany = nullptr;
    {
        // The helper hands each modal window to the callback and notes its class name in otwarte.
        // A callback that returns true has arranged the answer itself; false leaves it to the
        // helper, which closes the window. The block ends this helper's life before the second one
        // is created.
        OdpowiedzOknomModalnym odp([](QWidget* okno) {
            if (auto* w = qobject_cast<TePacjenci_Wybierz*>(okno)) {
                QTimer::singleShot(0, w, [w] {
                    // The text "Xiń" fits only the second patient, so after filtering the first
                    // data row is his. Without the filter the first row would depend on how the
                    // list is sorted.
                    w->eFiltr->setText(QStringLiteral("Xiń"));
                    w->sg->SetRow(w->sg->FirstDataRow());
                    w->sgClick();
                    w->bWybierz->click();
                });
                return true;
            }
            return false;
        });
        wybrany = GabinetHooks.WybierzPacjenta();
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TePacjenci_Wybierz")});
    }
    // Pointers are compared: the picker must hand back the very object held in the store, since
    // its callers go on to work with it.
    EXPECT_EQ(wybrany, x);
    // a cancelled picker gives no patient
    OdpowiedzOknomModalnym anuluj(nullptr);
    EXPECT_EQ(GabinetHooks.WybierzPacjenta(), nullptr);
}

// "Pokaż obrazki" of a visit in the visits' module window: the viewer's info line gives the
// picture's size, its file's time with how long ago that was and its place in the list; the list
// draws each picture at the list's width and a missing file by its name; opening the menu ticks
// the list's item as the panel stands.
TEST_F(GabinetOknaPoStarcie, ObrazkiWizytyWPrzegladarceObrazkow)
{
    TPacjent* p = pacjent(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("02070803628"));
    TWizyta* w = wizyta(p, std::floor(Now()) + 10.0 / 24, QStringLiteral("Kontrola"));
    const QString folder = testenv::makeDir(QStringLiteral("zdjecia-wizyty"));
    QStringList pliki;
    // Two pictures of the same size are written and differ in colour and name. The names hold a
    // space and a Polish letter, so the path has to survive both on its way through the
    // attachments text.
    for (int i = 0; i < 2; ++i) {
        QImage obraz(800, 600, QImage::Format_RGB32);
        obraz.fill(QColor(40 * i, 120, 200));
        pliki << folder + QStringLiteral("/ząb %1.png").arg(i + 1);
        ASSERT_TRUE(obraz.save(pliki.last()));
    }
    // This path is added to the list but the file is never created. It still counts as the third
    // entry, so the viewer's info line must say "1 z 3".
    pliki << folder + QStringLiteral("/usunięty.png");
    // The attachments are one text with a path on each line, separated by CR LF. The change is
    // made between Lock and Unlock, with the record marked as modified before it is released.
    w->Lock();
    w->SetZalaczniki(pliki.join(QStringLiteral("\r\n")));
    w->SetModified(true);
    w->Unlock();
    auto* wizyty = dynamic_cast<TeWizyty*>(okno->OtworzZakladke(QStringLiteral("TeWizyty"), QStringLiteral("Wizyty"), 0));
    ASSERT_NE(wizyty, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    const int r = wierszObiektu(wizyty->sg, w);
    ASSERT_GE(r, wizyty->sg->FirstDataRow());
    // The menu action works on the grid's current row, so the visit's row has to be selected
    // before the action is triggered.
    wizyty->sg->SetRow(r);
    QAction* pokaz = nullptr;
    for (QAction* a : wizyty->pm->actions())
        if (a->text() == QStringLiteral("Pokaż obrazki"))
            pokaz = a;
    ASSERT_NE(pokaz, nullptr);
    QString info;
    QList<int> wysokosci;
    int szerokosc = 0;
    bool listaZaznaczona = false, listaWMenu = false;
    {
        // This helper answers windows in the order they were queued. The lambda may capture locals
        // by reference because the viewer is modal: it opens and closes inside trigger(), while
        // they are still alive. Pozostalo() at 0 afterwards proves that the viewer did open.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeObrazek", [&](QWidget* o) {
            auto* v = qobject_cast<TeObrazek*>(o);
            // Lets the layout settle before anything is measured; the row heights depend on the
            // width of the list, so both have to be read from the same finished state.
            QCoreApplication::processEvents();
            info = v->lbInfo->text();
            szerokosc = v->lb->viewport()->width();
            for (int i = 0; i < v->lb->count(); ++i)
                wysokosci << v->lb->visualItemRect(v->lb->item(i)).height();
            // The signal is sent by hand to run what the menu does just before it opens, without a
            // popup on the screen. The visibility and the tick of the list's item are read after
            // that.
            Q_EMIT v->pm->aboutToShow();
            listaWMenu = v->aLista->isVisible();
            listaZaznaczona = v->aLista->isChecked();
            v->reject();
        });
        pokaz->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    // The megapixels use 1024 × 1024 as the unit: 800 × 600 = 480000, and 480000 / 1048576 =
    // 0.4578, shown as 0,46. With a plain million it would be 0,48.
    EXPECT_TRUE(info.startsWith(QStringLiteral("0,46 Mpx — 800×600 — "))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("\r\nprzed chwilą — "))) << "how long ago the file was written: " << info.toStdString();
    EXPECT_TRUE(info.endsWith(QStringLiteral(" — 1 z 3"))) << info.toStdString();
    ASSERT_EQ(wysokosci.size(), 3);
    ASSERT_GT(szerokosc, 0);
    // 600/800 of the list's width, halves up
    EXPECT_EQ(wysokosci[0], (2 * szerokosc * 600 + 800) / 1600);
    EXPECT_EQ(wysokosci[1], wysokosci[0]);
    EXPECT_EQ(wysokosci[2], 32) << "a missing file: its name only";
    EXPECT_TRUE(listaWMenu);
    EXPECT_TRUE(listaZaznaczona);
}

TEST_F(GabinetOknaPoStarcie, GrafikWizytOdmowyIPodwojneKlikniecie)
{
    TPacjent* p = pacjent(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("02070803628"));
    // floor(Now()) is today's midnight, so these are ten o'clock tomorrow and ten o'clock
    // yesterday. A full day's step keeps one in the future and the other in the past at whatever
    // hour the test runs.
    const TDateTime jutro = std::floor(Now()) + 1 + 10.0 / 24;
    const TDateTime wczoraj = std::floor(Now()) - 1 + 10.0 / 24;
    TWizyta* w = wizyta(p, jutro, QStringLiteral("Kontrola"));

    TeWizyty okno;
    // The patient is set before the window is shown, as the choice of columns depends on it: the
    // second window below gets no patient and must hide both of them.
    okno.UstawPacjenta(p);
    okno.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(wierszObiektu(okno.sg, w), okno.sg->FirstDataRow());
    // "pacjent" and "wiek" only for one patient
    EXPECT_TRUE(okno.sg->IsColumnVisible(TeWizyty::kPacjent));
    EXPECT_TRUE(okno.sg->IsColumnVisible(TeWizyty::kWiek));
    {
        TeWizyty wszystkie;
        wszystkie.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(wszystkie.sg->IsColumnVisible(TeWizyty::kPacjent));
        EXPECT_FALSE(wszystkie.sg->IsColumnVisible(TeWizyty::kWiek));
    }
    // The handlers called below act on the selected row, and the visit is the only one in the
    // list, so its row is selected once for all the cases.
    okno.sg->SetRow(okno.sg->FirstDataRow());

    // refusals: the visit stays as it was
    struct Odmowa {
        // Each row gives a starting state, the handler to call as a pointer to member, and the
        // full text of the refusal. A cancelled visit cannot be locked even when it is done, and a
        // locked one cannot be locked again; both get the same text as a visit not done.
        const char* opis;
        bool anulowana, wykonana, zablokowana;
        void (TeWizyty::*akcja)();
        QString blad;
    } odmowy[] = {
        {"anulowana jako wykonana", true, false, false, &TeWizyty::OznaczWykonanaClick, QStringLiteral("Nie mogę oznaczyć wizyty jako wykonanej.")},
        {"wykonana jako wykonana", false, true, false, &TeWizyty::OznaczWykonanaClick, QStringLiteral("Nie mogę oznaczyć wizyty jako wykonanej.")},
        {"niewykonana blokowana", false, false, false, &TeWizyty::ZablokujClick, QStringLiteral("Nie mogę oznaczyć wizyty jako zablokowanej.\r\nWizyta musi być wykonana.")},
        {"anulowana wykonana blokowana", true, true, false, &TeWizyty::ZablokujClick, QStringLiteral("Nie mogę oznaczyć wizyty jako zablokowanej.\r\nWizyta musi być wykonana.")},
        {"zablokowana blokowana", false, true, true, &TeWizyty::ZablokujClick, QStringLiteral("Nie mogę oznaczyć wizyty jako zablokowanej.\r\nWizyta musi być wykonana.")},
        {"zablokowana anulowana", false, true, true, &TeWizyty::AnulujClick, QStringLiteral("Wizyta została zablokowana.")},
        {"zablokowana przekładana", false, true, true, &TeWizyty::ZmienTerminClick, QStringLiteral("Wizyta została zablokowana.")},
        {"zablokowana zmienia rodzaj", false, true, true, &TeWizyty::ZmienRodzajClick, QStringLiteral("Wizyta została zablokowana.")},
    };
    for (const auto& o : odmowy) {
        // The state and the date are written anew for every row, so a case does not depend on what
        // the one before it left behind.
        w->SetAnulowana(o.anulowana);
        w->SetWykonana(o.wykonana);
        w->SetZablokowana(o.zablokowana);
        w->SetData(jutro);
        ScriptedMessages::instance().clear();
        // With no callback the helper would close whatever window opened and note its name. The
        // empty list checked below proves that the refusal comes first: no booking or choice
        // window may open for a visit that cannot be changed.
        OdpowiedzOknomModalnym odp(nullptr);
        RunHandler([&] { (okno.*o.akcja)(); });
        EXPECT_EQ(ostatniKomunikat(), o.blad) << o.opis;
        EXPECT_TRUE(odp.otwarte.isEmpty()) << o.opis << " " << odp.otwarte.join(QLatin1Char(',')).toStdString();
        // The three flags and the date are compared with the values set at the start of the pass,
        // so a handler that changed something before refusing would be caught. The date is
        // compared exactly because it should not have been written at all.
        EXPECT_EQ(w->Anulowana(), o.anulowana) << o.opis;
        EXPECT_EQ(w->Wykonana(), o.wykonana) << o.opis;
        EXPECT_EQ(w->Zablokowana(), o.zablokowana) << o.opis;
        EXPECT_EQ(w->Data(), jutro) << o.opis;
    }

    // the way through: done, then locked after the question
    w->SetAnulowana(false);
    w->SetWykonana(false);
    w->SetZablokowana(false);
    ScriptedMessages::instance().clear();
    RunHandler([&] { okno.OznaczWykonanaClick(); });
    EXPECT_TRUE(w->Wykonana()) << komunikaty().toStdString();
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    RunHandler([&] { okno.ZablokujClick(); });
    EXPECT_TRUE(w->Zablokowana());
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Dokonywanie żadnych zmian nie będzie już możliwe.")));

    // double click: the booking window for the term columns, and for other columns of a future visit not done
    struct Klik {
        // The day and hour columns lead to booking even for yesterday's visit already done. The
        // doctor column does so only when the visit is both ahead and not done, which its three
        // rows show one condition at a time. The kind and name columns open the visit window even
        // then.
        int kolumna;
        TDateTime data;
        bool wykonana;
        QString okno;
    } kliki[] = {
        {TeWizyty::kDzien, wczoraj, true, QStringLiteral("TeWizyta_Umawianie")},
        {TeWizyty::kGodz, wczoraj, false, QStringLiteral("TeWizyta_Umawianie")},
        {TeWizyty::kLekarz, jutro, false, QStringLiteral("TeWizyta_Umawianie")},
        {TeWizyty::kLekarz, jutro, true, QStringLiteral("TeWizyta")},
        {TeWizyty::kLekarz, wczoraj, false, QStringLiteral("TeWizyta")},
        {TeWizyty::kRodzaj, jutro, false, QStringLiteral("TeWizyta")},
        {TeWizyty::kNazwa, jutro, false, QStringLiteral("TeWizyta")},
    };
    // The visit is still locked from the step before, and changing the term of a locked visit is
    // refused, so the booking window would not open for the first three rows.
    w->SetZablokowana(false);
    for (const auto& k : kliki) {
        w->SetData(k.data);
        w->SetWykonana(k.wykonana);
        // Whatever opens is closed without an answer, so the visit is not changed and the recorded
        // name alone decides the case.
        OdpowiedzOknomModalnym odp(nullptr);
        RunHandler([&] { okno.KomorkaDblClick(k.kolumna); });
        EXPECT_EQ(odp.otwarte, QStringList{k.okno}) << k.kolumna << " " << k.wykonana;
    }

    // with "tylko nie wykonane" a cancelled visit not done stays in the schedule
    w->SetData(jutro);
    w->SetWykonana(false);
    w->SetAnulowana(true);
    // A second visit of the same patient, done, at 0.1 of a day or 2 h 24 min after the first, so
    // at 12:24. The pair shows that the filter looks at the done flag: the cancelled visit stays
    // and this one goes.
    TWizyta* wykonana = wizyta(p, jutro + 0.1, QStringLiteral("Wykonana"));
    wykonana->SetWykonana(true);
    TeWizyty grafik;
    grafik.show();
    QCoreApplication::processEvents();
    grafik.cbTylkoNieWykonane->setChecked(true);
    grafik.Refill();
    EXPECT_GE(wierszObiektu(grafik.sg, w), 0);
    EXPECT_LT(wierszObiektu(grafik.sg, wykonana), 0);
}

// One visit goes through the whole test: it is saved, used as the source of templates, filled from
// a template and finally invoiced while locked. The order matters, because the template "USG" made
// early on is edited and then inserted back later.
TEST_F(GabinetOknaPoStarcie, OknoWizytyWzorceIFakturaZablokowanej)
{
    TPacjent* p = pacjent(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("02070803628"));
    TWizyta* w = wizyta(p, std::floor(Now()) + 10.0 / 24, QStringLiteral("Ból głowy"));

    // "sprzeciw" and the VAT box share a flag: the VAT box, saved last, decides
    {
        // The two boxes are given opposite values, so the flag they share shows which of them was
        // written last: VAT() is false although "sprzeciw" was ticked.
        TeWizyta okno(*w);
        EXPECT_EQ(okno.windowTitle(), w->RodzajWizyty());
        EXPECT_FALSE(okno.pGorny->isHidden());
        okno.cbSprzeciw->setChecked(true);
        okno.cbVAT->setChecked(false);
        okno.nOKClick();
        EXPECT_FALSE(w->VAT());
    }

    // templates are saved under names of their own: a name that only shares words is new
    GabinetHooks.PodajTekst = [this](const QString&, const QString&, QString& tekst) {
        // Stands for a user who typed nazwaWzorca and confirmed: the text goes out through the
        // reference and true means accepted. No prompt window opens.
        tekst = nazwaWzorca;
        return true;
    };
    struct Zapis {
        QString nazwa;
        bool zapisany;
    } zapisy[] = {
        {QStringLiteral("USG jamy brzusznej"), true},
        {QStringLiteral("USG"), true},
        {QStringLiteral(" usg "), false},
    };
    {
        TeWizyta okno(*w);
        okno.mWywiad->setPlainText(QStringLiteral("ból od tygodnia"));
        okno.cbICD10->setText(QStringLiteral("R51"));
        for (const auto& z : zapisy) {
            nazwaWzorca = z.nazwa;
            // The count is taken before every save, so each case is judged by its own change: one
            // more template, or none for the refused name.
            const int przed = BazaWzorcowGabinetu()->Count();
            ScriptedMessages::instance().clear();
            // Two yes answers stand ready for questions the save may ask. For the refused name the
            // first message recorded has to be the refusal, so the messages are cleared before
            // each save.
            ScriptedMessages::instance().answer({true, true});
            RunHandler([&] { okno.bZapiszJakoWzorzecClick(); });
            EXPECT_EQ(BazaWzorcowGabinetu()->Count(), przed + (z.zapisany ? 1 : 0)) << z.nazwa.toStdString();
            if (!z.zapisany)
                EXPECT_EQ(ScriptedMessages::instance().shown.first().text, QStringLiteral("Już istnieje wzorzec o takiej nazwie."));
        }
    }
    // look-ups still match word by word, in any order
    EXPECT_EQ(ZnajdzWzorzec(QStringLiteral("brzusznej USG"), false).isEmpty(), false);
    TWizyta* wzorzec = nullptr;
    // The template is looked for by its exact name and not by the word search, because "USG" as a
    // word fits both saved templates.
    for (int i = 0; i < BazaWzorcowGabinetu()->Count(); ++i)
        if (auto* t = dynamic_cast<TWizyta*>(BazaWzorcowGabinetu()->GetItem(i)); t && t->Nazwa() == QStringLiteral("USG"))
            wzorzec = t;
    ASSERT_TRUE(wzorzec);
    // The template takes over the medical content typed in the window but neither the patient nor
    // the date: the GUID is empty and the date is 0, which stands for no date.
    EXPECT_EQ(wzorzec->Wywiad(), QStringLiteral("ból od tygodnia"));
    EXPECT_EQ(wzorzec->ICD10(), QStringLiteral("R51"));
    EXPECT_EQ(wzorzec->_GUIDPacjenta(), QString());
    EXPECT_EQ(wzorzec->Data(), 0);

    // a template's window: its caption, no appointment block, and none saved
    {
        TeWizyta okno(*wzorzec);
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Wzorzec - Wizyta lekarska"));
        EXPECT_TRUE(okno.pGorny->isHidden());
        EXPECT_TRUE(okno.bZapiszJakoWzorzec->isHidden());
        // The name and the date belong to a part that a template's window does not save. Both are
        // changed here on purpose, next to a recommendation that must be saved, so the checks
        // below tell the two kinds of field apart.
        okno.eNazwa->setText(QStringLiteral("Inna nazwa"));
        okno.eData->SetDate(std::floor(Now()));
        okno.mZalecenia->setPlainText(QStringLiteral("odpoczynek"));
        okno.nOKClick();
    }
    EXPECT_EQ(wzorzec->Nazwa(), QStringLiteral("USG"));
    EXPECT_EQ(wzorzec->Data(), 0);
    EXPECT_EQ(wzorzec->Zalecenia(), QStringLiteral("odpoczynek"));

    // "Wstaw ze wzorca" fills the record part only
    {
        TeWizyta okno(*w);
        // The text ends both with "USG" and within a longer name elsewhere, so the helper's
        // preference for an entry ending with it picks the template that holds "odpoczynek".
        OdpowiedzOknomModalnym odp([](QWidget* o) { return wybierzZDialogu(o, QStringLiteral("USG")); });
        okno.bWstawZeWzorcaClick();
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TePickDlg")});
        // The recommendation comes from the template, while the visit keeps its own name "Ból
        // głowy". The window is then destroyed without a save, so the visit itself is not altered
        // by this step.
        EXPECT_EQ(okno.mZalecenia->toPlainText(), QStringLiteral("odpoczynek"));
        EXPECT_EQ(okno.eNazwa->text(), QStringLiteral("Ból głowy"));
    }

    // a locked visit: no confirm, and its invoice keeps every field but the invoice marks
    adresGabinetu();
    // The price, the interview and both flags are written straight to the record, so the visit is
    // locked before its window is built and the window has to open in its locked form.
    w->SetNaleznosc(Currency::fromInt(120));
    w->SetWywiad(QStringLiteral("zapisany wywiad"));
    w->SetWykonana(true);
    w->SetZablokowana(true);
    {
        TeWizyta okno(*w);
        EXPECT_FALSE(okno.bGotowe->isEnabled());
        // These edits are bait: the interview and the price in the window now differ from the
        // record. If invoicing saved the window as a whole, the locked visit would end with
        // "zmieniony wywiad" and 999 in place of the stored text and 120.
        okno.mWywiad->setPlainText(QStringLiteral("zmieniony wywiad"));
        okno.eCena->SetValue(Currency::fromInt(999));
        OdpowiedzOknomModalnym odp([](QWidget* o) { return zapiszFakture(o); });
        RunHandler([&] { okno.woxClickableLabel1Click(); });
        // The window has to pick up the invoice marks from the record and drop the unsaved edits,
        // so after the invoice the memo shows the stored interview again.
        EXPECT_TRUE(okno.cbBylaFaktura->isChecked()) << komunikaty().toStdString();
        EXPECT_EQ(okno.eNumerFaktury->text(), w->NumerFaktury());
        EXPECT_EQ(okno.mWywiad->toPlainText(), QStringLiteral("zapisany wywiad"));
    }
    EXPECT_TRUE(w->BylaFaktura()) << komunikaty().toStdString();
    EXPECT_FALSE(w->NumerFaktury().isEmpty()) << komunikaty().toStdString();
    EXPECT_EQ(w->Wywiad(), QStringLiteral("zapisany wywiad"));
    EXPECT_EQ(w->Naleznosc(), Currency::fromInt(120));
}

TEST_F(GabinetOknaPoStarcie, SkierowaniaDokumentyIWzorceSkierowan)
{
    TPacjent* p = pacjent(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QStringLiteral("02070803628"));
    TPacjent* q = pacjent(QStringLiteral("Adam"), QStringLiteral("Nowak"));

    // the certificate rule: caption and the kind and clinic fields, their texts kept
    TSkierowanie s(0, p);
    s.Set_GUIDPacjenta(p->sGUID());
    s.SetRodzaj(QStringLiteral("USG"));
    s.SetPoradnia(QStringLiteral("Chirurgia"));
    {
        TeGabinet_Skierowanie okno(s);
        // No date was set on the referral, so today's date in the field is the window's own
        // default.
        EXPECT_EQ(okno.eData->GetDate(), Date());
        // The certificate box alone decides whether this is a referral. The consultation box
        // changes the caption only together with it: {true, true} gives "Konsultacja
        // specjalistyczna", while {false, true} is still "Skierowanie".
        struct Regula {
            bool zaswiadczenie, konsultacja;
            QString tytul, tresc;
        } reguly[] = {
            {false, false, QStringLiteral("Skierowanie"), QStringLiteral("Treść skierowania:")},
            {true, false, QStringLiteral("Zaświadczenie lekarskie"), QStringLiteral("Treść zaświadczenia:")},
            {true, true, QStringLiteral("Konsultacja specjalistyczna"), QStringLiteral("Treść konsultacji:")},
            {false, true, QStringLiteral("Skierowanie"), QStringLiteral("Treść skierowania:")},
        };
        for (const auto& r : reguly) {
            okno.cbZaswiadczenie->setChecked(r.zaswiadczenie);
            okno.cbKonsultacja->setChecked(r.konsultacja);
            // The rule is run after both boxes have been set, so it is judged on their final
            // combination and not on the state between the two changes.
            okno.RegulaZaswiadczenia();
            EXPECT_EQ(okno.windowTitle(), r.tytul);
            // the text's label names what the window holds
            EXPECT_EQ(okno.lbTresc->text(), r.tresc);
            EXPECT_EQ(okno.cbRodzaj->isHidden(), r.zaswiadczenie);
            EXPECT_EQ(okno.cbPoradnia->isHidden(), r.zaswiadczenie);
        }
        // The fields were hidden and shown again during the loop, and their texts have to come
        // through unchanged: hiding them must not clear the kind or the clinic.
        EXPECT_EQ(okno.cbRodzaj->text(), QStringLiteral("USG"));
        EXPECT_EQ(okno.cbPoradnia->text(), QStringLiteral("Chirurgia"));

        // a template takes the body only
        okno.eLekarz->setText(QStringLiteral("Zięba"));
        okno.cbCITO->setChecked(true);
        okno.cbWykonana->setChecked(true);
        okno.eTresc->setPlainText(QStringLiteral("Proszę o badanie"));
        const int przed = BazaWzorcowGabinetu()->Count();
        ScriptedMessages::instance().answer({true});
        okno.bZapiszJakoWzorzecClick();
        ASSERT_EQ(BazaWzorcowGabinetu()->Count(), przed + 1);
    }
    // New items go to the end of the store, so the template just saved is the last one. The count
    // checked above makes sure that one was added.
    auto* wzorzec = dynamic_cast<TSkierowanie*>(BazaWzorcowGabinetu()->GetItem(BazaWzorcowGabinetu()->Count() - 1));
    ASSERT_TRUE(wzorzec);
    EXPECT_EQ(wzorzec->Tresc(), QStringLiteral("Proszę o badanie"));
    EXPECT_EQ(wzorzec->Rodzaj(), QStringLiteral("USG"));
    EXPECT_EQ(wzorzec->LEkarz(), QString());
    EXPECT_FALSE(wzorzec->Cito());
    EXPECT_FALSE(wzorzec->Wykonane());
    EXPECT_EQ(wzorzec->Data(), 0);
    {
        TeGabinet_Skierowanie okno(*wzorzec);
        EXPECT_TRUE(okno.bWstawZeWzorca->isHidden());
        EXPECT_TRUE(okno.bZapiszJakoWzorzec->isHidden());
    }

    // the documents window for one patient: his documents only, new ones for him without asking
    auto* innego = new TSkierowanie(0, q);
    innego->Set_GUIDPacjenta(q->sGUID());
    innego->SetRodzaj(QStringLiteral("RTG"));
    q->ListaDokumentow()->AddItem(innego);
    {
        TeGabinet_Dokumenty okno;
        // Setting the patient before the window is shown hides the patient list on the left, and a
        // new referral goes to him: the only window recorded below is the referral's, with no
        // picker before it.
        okno.UstawPacjenta(p);
        okno.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(okno.pLewy->isHidden());
        EXPECT_EQ(ileObiektow(okno.sg), 0);
        OdpowiedzOknomModalnym odp([](QWidget* o) {
            if (auto* r = qobject_cast<TeGabinet_Skierowanie*>(o)) {
                r->cbRodzaj->setText(QStringLiteral("USG"));
                kliknijPozniej(r, r->nOK);
                return true;
            }
            return false;
        });
        okno.bSkierowanieNoweClick();
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TeGabinet_Skierowanie")});
        ASSERT_EQ(p->ListaDokumentow()->Count(), 1);
        EXPECT_EQ(ileObiektow(okno.sg), 1);
        // The grid row and the patient's list have to hold the same object, so that editing from
        // the window reaches the stored document and not a copy.
        EXPECT_EQ(okno.sg->GetObject(okno.sg->FirstDataRow()), p->ListaDokumentow()->GetItem(0));
    }
    // the module window: the empty first row stands for every patient
    {
        TeGabinet_Dokumenty okno;
        okno.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(okno.pLewy->isHidden());
        // The first row carries no patient, so the choice gives nullptr and the grid lists the
        // documents of both: the other patient's "RTG" and the referral made a moment ago, 2 in
        // all.
        okno.sgPacjenci->SetRow(okno.sgPacjenci->FirstDataRow());
        okno.sgPacjenciClick();
        EXPECT_EQ(okno.Pacjent(), nullptr);
        EXPECT_EQ(ileObiektow(okno.sg), 2);
    }

    // "Nowy z tego wzorca": a referral for the picked patient in store 19, found by his GUID
    TeGabinet_Wzorce wzorce;
    wzorce.show();
    QCoreApplication::processEvents();
    const int wiersz = wierszObiektu(wzorce.sg, wzorzec);
    ASSERT_GE(wiersz, 0);
    EXPECT_EQ(wzorce.sg->GetCellText(1, wiersz, true), QStringLiteral("Skierowanie"));
    wzorce.sg->SetRow(wiersz);
    TWoxBaseObject* nowe = nullptr;
    {
        // Two windows come one after the other, and the callback tells them apart by class. The
        // PESEL is used as the filter because only the first patient has one, so the first data
        // row is surely his.
        OdpowiedzOknomModalnym odp([p](QWidget* o) {
            if (auto* w = qobject_cast<TePacjenci_Wybierz*>(o)) {
                QTimer::singleShot(0, w, [w, p] {
                    w->eFiltr->setText(p->Odbiorca()->PESEL());
                    w->sg->SetRow(w->sg->FirstDataRow());
                    w->bWybierz->click();
                });
                return true;
            }
            if (auto* r = qobject_cast<TeGabinet_Skierowanie*>(o)) {
                kliknijPozniej(r, r->nOK);
                return true;
            }
            return false;
        });
        RunHandler([&] { nowe = wzorce.NowyZWzorca(); });
        // The expected list stands in extra parentheses because the preprocessor would take the
        // comma between the braces as a separator of macro arguments. The order counts too: the
        // patient is picked before the referral opens.
        EXPECT_EQ(odp.otwarte, (QStringList{QStringLiteral("TePacjenci_Wybierz"), QStringLiteral("TeGabinet_Skierowanie")}));
    }
    auto* skierowanie = dynamic_cast<TSkierowanie*>(nowe);
    ASSERT_TRUE(skierowanie);
    // A referral made from a template goes to the common documents store and not to the patient's
    // own list, unlike the one made in the documents window above. It finds its patient through
    // the GUID, and it gets a date although the template had none.
    EXPECT_EQ(skierowanie->GetBazaX1(), BazaDokumentowGabinetu());
    EXPECT_EQ(p->ListaDokumentow()->IndexOf(skierowanie), -1);
    EXPECT_EQ(skierowanie->GetPacjent(false), p);
    EXPECT_EQ(skierowanie->Tresc(), QStringLiteral("Proszę o badanie"));
    EXPECT_NE(skierowanie->Data(), 0);
    bool znaleziony = false;
    for (int i = 0; i < BazaDokumentowGabinetu()->Count(); ++i)
        if (auto* d = dynamic_cast<TSkierowanie*>(BazaDokumentowGabinetu()->GetItem(i)); d && d->_GUIDPacjenta() == p->sGUID())
            znaleziony = true;
    EXPECT_TRUE(znaleziony);
}

TEST_F(GabinetOknaPoStarcie, StronaZalacznikowZnikaPoZamknieciu)
{
    TPacjent* p = pacjent(QStringLiteral("Anna"), QStringLiteral("Kowalska"));
    TWizyta* w = wizyta(p, Now(), QStringLiteral("Kontrola"));
    const QString folder = testenv::makeDir(QStringLiteral("zalaczniki wizyty"));
    QFile maly(folder + QStringLiteral("/wynik.txt"));
    ASSERT_TRUE(maly.open(QIODevice::WriteOnly));
    maly.write("wynik badania");
    // The file is closed before its path is attached, so its content has been written out by the
    // time the page is built.
    maly.close();
    w->SetZalaczniki(maly.fileName());
    QString strona;
    {
        // The window builds the page as a file on disk, and the block ends the window's life. The
        // path is kept outside it so that the test can see the file exist while the window lives
        // and be gone afterwards.
        TeZalaczniki okno;
        okno.UstawObiekt(w);
        okno.Zbuduj();
        strona = okno.PlikStrony();
        ASSERT_TRUE(QFile::exists(strona));
        // The page may be read and written by its owner only. Masking the permissions with the
        // group and other bits must leave nothing.
        EXPECT_EQ(QFile::permissions(strona) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFileDevice::Permissions());
    }
    EXPECT_FALSE(QFile::exists(strona));
}

TEST_F(GabinetOknaPoStarcie, DrogaGabinetuOdPacjentaDoFaktury)
{
    adresGabinetu();
    // a referral template and a prescription number in the pool
    auto* wzorzecSkierowania = new TSkierowanie();
    wzorzecSkierowania->SetRodzaj(QStringLiteral("USG"));
    wzorzecSkierowania->SetPoradnia(QStringLiteral("Pracownia USG"));
    BazaWzorcowGabinetu()->AddItem(wzorzecSkierowania);
    // "10" followed by 7 padded with zeros to 19 digits makes 21 characters, which the helper
    // turns into the finished number. The same value is expected on the visit near the end.
    const QString numer = UzupelnijNumerRecepty(QStringLiteral("10") + QString::number(7).rightJustified(19, QLatin1Char('0')));
    TSlownik* pula = SlownikGabinetu(QStringLiteral("Gabinet-Numery22"));
    ASSERT_TRUE(pula);
    // Assign replaces the whole pool, so this number is the only one in it. That is why the count
    // of numbers left must be 0 once one prescription has been issued.
    pula->ListaSlownika()->Assign(QStringList{numer});
    pula->ListaSlownika()->SaveIfNeeded();

    // "Gabinet / Pacjenci" → "Nowy pacjent"
    QAction* a = PozycjaMenuGlownego(QStringLiteral("Pacjenci"));
    ASSERT_TRUE(a);
    a->trigger();
    QCoreApplication::processEvents();
    auto* lista = okno->findChild<TePacjenci*>();
    ASSERT_TRUE(lista) << komunikaty().toStdString();
    {
        OdpowiedzOknomModalnym odp([](QWidget* o) {
            if (auto* p = qobject_cast<TePacjent*>(o)) {
                TDane d;
                d.SetImie(QStringLiteral("Zofia"));
                d.SetNazwisko(QStringLiteral("Żak"));
                d.SetPESEL(QStringLiteral("02070803628"));
                d.SetAdres(QStringLiteral("Słoneczna 8"));
                d.SetKod(QStringLiteral("90-001"));
                d.SetMiasto(QStringLiteral("Łódź"));
                // The data is put into the party panel while the callback runs, and the confirming
                // click is queued until the window has its loop, so the window is complete when it
                // is confirmed.
                p->frame_pacjent->SetDane(&d);
                p->eNFZ->setText(QStringLiteral("05"));
                kliknijPozniej(p, p->bGotowe);
                return true;
            }
            return false;
        });
        lista->bNowyPacjent->click();
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TePacjent")});
    }
    // The window returns nothing to the test, so the new record is looked up in the store by its
    // surname, which no other patient here has.
    TPacjent* p = nullptr;
    for (int i = 0; i < BazaPacjentow()->Count(); ++i)
        if (auto* x = dynamic_cast<TPacjent*>(BazaPacjentow()->GetItem(i)); x && x->Odbiorca()->Nazwisko() == QStringLiteral("Żak"))
            p = x;
    ASSERT_TRUE(p) << komunikaty().toStdString();
    EXPECT_EQ(p->NFZ(), QStringLiteral("05"));
    // The test does not refresh the list itself; the row has to be there because saving the new
    // patient updated the grid. Booking below acts on the selected row.
    const int wiersz = wierszObiektu(lista->sg, p);
    ASSERT_GE(wiersz, 0);
    lista->sg->SetRow(wiersz);

    // "Umów wizytę": the booking window books, the visit window opens after it
    {
        OdpowiedzOknomModalnym odp([](QWidget* o) {
            if (auto* u = qobject_cast<TeWizyta_Umawianie*>(o)) {
                u->eNazwa->setText(QStringLiteral("Ból gardła"));
                u->eLekarz->setText(QStringLiteral("Zięba"));
                kliknijPozniej(u, u->bGotowe);
                return true;
            }
            // The visit window that opens after the booking is not handled here, so the helper
            // closes it. The check looks just at the first name recorded, and value(0) gives an
            // empty text instead of failing when nothing was opened.
            return false;
        });
        lista->bUmowWziyte->click();
        EXPECT_EQ(odp.otwarte.value(0), QStringLiteral("TeWizyta_Umawianie"));
    }
    TWizyta* w = NastepnaWizyta(p, nullptr);
    ASSERT_TRUE(w) << komunikaty().toStdString();
    EXPECT_EQ(w->Nazwa(), QStringLiteral("Ból gardła"));

    // the visit window: interview, ICD-10, a prescription from the pool, a referral from the
    // template, the invoice, then "Gotowe"
    {
        // One callback serves windows nested in each other. The visit window's lambda clicks a
        // button, that click opens another modal window, and the same helper answers it; the next
        // click runs after that window has closed.
        OdpowiedzOknomModalnym odp([](QWidget* o) {
            if (auto* r = qobject_cast<TeRecepta*>(o)) {
                QTimer::singleShot(0, r, [r] {
                    r->ePWZ->setText(QStringLiteral("1234567"));
                    r->eRegon->setText(QStringLiteral("123456785"));
                    r->eLek[0]->setText(QStringLiteral("Apap"));
                    r->bOK->click();
                    if (r->isVisible())
                        static_cast<QDialog*>(r)->reject();
                });
                return true;
            }
            if (auto* s = qobject_cast<TeGabinet_Skierowanie*>(o)) {
                QTimer::singleShot(0, s, [s] {
                    // This click opens the template picker, which the last line of the callback
                    // answers with "USG". The referral is therefore already filled when nOK is
                    // clicked.
                    s->bWstawZeWzorca->click();
                    s->nOK->click();
                    if (s->isVisible())
                        static_cast<QDialog*>(s)->reject();
                });
                return true;
            }
            if (auto* wz = qobject_cast<TeWizyta*>(o)) {
                QTimer::singleShot(0, wz, [wz] {
                    // The record part is typed before the buttons are used and "Gotowe" comes
                    // last, so one save has to keep the typed texts together with what the
                    // prescription, the referral and the invoice added meanwhile.
                    wz->mWywiad->setPlainText(QStringLiteral("ból gardła od 3 dni"));
                    wz->cbICD10->setText(QStringLiteral("J02"));
                    wz->cbRozpoznanie->setText(QStringLiteral("Ostre zapalenie gardła"));
                    wz->eCena->SetValue(Currency::fromInt(150));
                    wz->bRecepta->click();
                    wz->bDodajSkierowanie->click();
                    wz->woxClickableLabel1->click();
                    wz->bGotowe->click();
                    if (wz->isVisible())
                        static_cast<QDialog*>(wz)->reject();
                });
                return true;
            }
            // Covers the windows left over, the template picker and the invoice window. Each
            // helper returns false for a window that is not its own, so false at the end hands the
            // window back to the general helper.
            return wybierzZDialogu(o, QStringLiteral("USG")) || zapiszFakture(o);
        });
        EXPECT_TRUE(w->EdytujProsto()) << komunikaty().toStdString() << odp.otwarte.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(odp.otwarte.contains(QStringLiteral("TeRecepta"))) << odp.otwarte.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(odp.otwarte.contains(QStringLiteral("TeGabinet_Skierowanie"))) << odp.otwarte.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_EQ(w->Wywiad(), QStringLiteral("ból gardła od 3 dni"));
    EXPECT_EQ(w->ICD10(), QStringLiteral("J02"));
    // The visit carries the number from the pool and the pool is now empty, so the number was used
    // up and not just copied. The prescription itself is found by that number and points back to
    // the visit and the patient by GUID.
    EXPECT_EQ(w->Recepta(), numer);
    EXPECT_EQ(IleNumerowRecept(), 0);
    TRecepta* r = ZnajdzRecepte(numer);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->_GUIDWizyty(), w->sGUID());
    EXPECT_EQ(r->_GUIDPacjenta(), p->sGUID());
    // The prescription and the referral each add a line to the recommendations. The texts are only
    // searched for, so other content may stand around them.
    EXPECT_TRUE(w->Zalecenia().contains(QStringLiteral("* Rp. Apap"))) << w->Zalecenia().toStdString();
    EXPECT_TRUE(w->Zalecenia().contains(QStringLiteral("* Skierowanie USG Pracownia USG"))) << w->Zalecenia().toStdString();
    ASSERT_EQ(p->ListaDokumentow()->Count(), 1);
    auto* skierowanie = dynamic_cast<TSkierowanie*>(p->ListaDokumentow()->GetItem(0));
    ASSERT_TRUE(skierowanie);
    // the template gave the body, the visit the doctor and the patient
    EXPECT_EQ(skierowanie->Rodzaj(), QStringLiteral("USG"));
    EXPECT_EQ(skierowanie->LEkarz(), QStringLiteral("Zięba"));
    EXPECT_EQ(skierowanie->_GUIDPacjenta(), p->sGUID());
    EXPECT_TRUE(w->BylaFaktura()) << komunikaty().toStdString();
    EXPECT_FALSE(w->NumerFaktury().isEmpty());

    // "Gabinet / Wizyty" lists the visit in its colour
    QAction* wizyty = PozycjaMenuGlownego(QStringLiteral("Wizyty"));
    ASSERT_TRUE(wizyty);
    wizyty->trigger();
    QCoreApplication::processEvents();
    auto* grafik = okno->findChild<TeWizyty*>();
    ASSERT_TRUE(grafik) << komunikaty().toStdString();
    grafik->Refill();
    const int rzad = wierszObiektu(grafik->sg, w);
    ASSERT_GE(rzad, 0);
    EXPECT_EQ(grafik->sg->GetCellText(TeWizyty::kNazwa, rzad, true).trimmed(), QStringLiteral("Ból gardła"));
    // The colour handler is called directly with variables that it fills in. The background starts
    // as white, so the check also shows that the handler gave the row the visit's own colour when
    // that is not white.
    QColor tlo(Qt::white), pismo;
    bool pogrubienie = false;
    QFont font;
    grafik->sg->OnGetCellColor3(grafik->sg, w, TeWizyty::kLekarz, false, tlo, pismo, pogrubienie, font);
    EXPECT_EQ(tlo, w->KolorWiersza());
}

// The visits of one patient are a dialog over the patient's window: the procedures price list
// and the visit templates named in their menu come up over it, not as tabs of the main window
// hidden behind both dialogs.
TEST_F(GabinetOknaPoStarcie, CennikIWzorceZWizytPacjentaPonadOknem)
{
    TPacjent* p = pacjent(QStringLiteral("Ewa"), QStringLiteral("Zając"));
    // The number of tabs before anything opens; the same number at the end proves that neither
    // module window was added as a tab.
    const int zakladek = okno->pc->count();
    QStringList pozycje;
    OdpowiedzOknomModalnym odp([&pozycje](QWidget* w) {
        if (auto* pac = qobject_cast<TePacjent*>(w)) {
            QTimer::singleShot(0, pac, [pac] {
                // The visits window opens inside this click and is answered by the same callback,
                // so the click returns only when the visits and everything opened over them have
                // closed. The patient's window is then rejected.
                pac->bWizyty->click();
                if (pac->isVisible())
                    static_cast<QDialog*>(pac)->reject();
            });
            return true;
        }
        if (auto* wiz = qobject_cast<TeWizyty*>(w)) {
            QTimer::singleShot(0, wiz, [wiz, &pozycje] {
                // The entries are matched by how their text begins, so a longer caption still
                // fits. Each trigger blocks until the window it opened is closed, and collecting
                // the texts lets the test require that both entries were there.
                for (QAction* a : wiz->pm->actions())
                    if (a->text().startsWith(QStringLiteral("Cennik procedur")) || a->text().startsWith(QStringLiteral("Wzorce wizyt"))) {
                        pozycje << a->text();
                        a->trigger();
                    }
                // Nothing in the loop above closes the visits window, so it is rejected here
                // without asking whether it is still visible.
                static_cast<QDialog*>(wiz)->reject();
            });
            return true;
        }
        // the module windows are seen and closed
        return false;
    });
    p->EdytujProsto();
    EXPECT_EQ(pozycje.size(), 2) << pozycje.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(odp.otwarte.contains(QStringLiteral("TeProcedury"))) << odp.otwarte.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(odp.otwarte.contains(QStringLiteral("TeGabinet_Wzorce"))) << odp.otwarte.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(okno->pc->count(), zakladek);
}

// "Ustal godziny pracy" opens the settings on the page that holds the appointment hours.
TEST_F(GabinetOknaPoStarcie, UstalGodzinyPracyOtwieraStroneZGodzinamiPracy)
{
    TeWizyta_Umawianie umawianie;
    umawianie.show();
    QCoreApplication::processEvents();
    QString strona;
    {
        OdpowiedzOknomModalnym odp([&](QWidget* o) {
            // The page is read while the callback has the settings window at hand, because it is
            // closed right after the false below. The page is named by its object name, so the
            // check does not depend on the order of the pages.
            if (auto* u = qobject_cast<TeUstawienia*>(o); u && u->pages->currentWidget())
                strona = u->pages->currentWidget()->objectName();
            return false;
        });
        umawianie.woxClickableLabel1->click();
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TeUstawienia")}) << komunikaty().toStdString();
    }
    EXPECT_EQ(strona, QStringLiteral("tsProgram"));
}

// Booking: the doctor, chair and name fields offer the visit window's dictionaries, and choosing
// another patient keeps what is already typed for the visit.
TEST_F(GabinetOknaPoStarcie, UmawianieSlownikiIZmianaPacjentaZachowujeWpisane)
{
    TPacjent* pierwszy = pacjent(QStringLiteral("Anna"), QStringLiteral("Kos"), QStringLiteral("02070803628"));
    TPacjent* drugi = pacjent(QStringLiteral("Jan"), QStringLiteral("Wrona"), QStringLiteral("44051401458"));
    TeWizyta_Umawianie umawianie;
    // The patient is set first, then FormShow is called by hand and the window shown; the
    // dictionaries and the icon are checked only after these steps.
    umawianie.Ustaw(pierwszy, nullptr);
    umawianie.FormShow();
    umawianie.show();
    QCoreApplication::processEvents();
    const struct {
        TwoxEdit* pole;
        const char* slownik;
    } slowniki[] = {{umawianie.eLekarz, "Gabinet-Lekarze"}, {umawianie.eFotel, "Gabinet-Fotele"}, {umawianie.eNazwa, "Gabinet-Nazwy"}};
    for (const auto& s : slowniki) {
        ASSERT_TRUE(s.pole);
        // Each field must hold the same dictionary object that the office gives out under the
        // name. The check against nullptr is needed beside it, because two missing dictionaries
        // would also compare as equal.
        EXPECT_EQ(s.pole->Slownik(), SlownikGabinetu(QString::fromLatin1(s.slownik))) << s.slownik;
        EXPECT_NE(s.pole->Slownik(), nullptr) << s.slownik;
    }
    EXPECT_FALSE(umawianie.lbPacjent->icon().isNull());

    umawianie.eLekarz->setText(QStringLiteral("Dr Zięba"));
    umawianie.eFotel->setText(QStringLiteral("Fotel 2"));
    umawianie.eNazwa->setText(QStringLiteral("Przegląd"));
    umawianie.mUwagi->setPlainText(QStringLiteral("Po 15:00"));
    // Three days after the day proposed, so the day kept after the change of patient cannot be
    // mistaken for the default. The time is given as a fraction of a day: 11:30 is 690 minutes,
    // 690 / 1440.
    const TDateTime dzien = std::floor(umawianie.eData->GetDate()) + 3;
    umawianie.eData->SetDate(dzien);
    umawianie.eGodzina->SetTime((11 * 60 + 30) / 1440.0);
    {
        OdpowiedzOknomModalnym odp([drugi](QWidget* o) {
            if (auto* w = qobject_cast<TePacjenci_Wybierz*>(o)) {
                QTimer::singleShot(0, w, [w, drugi] {
                    // Both patients have a PESEL, and filtering by the second one's leaves him in
                    // the first data row.
                    w->eFiltr->setText(drugi->Odbiorca()->PESEL());
                    w->sg->SetRow(w->sg->FirstDataRow());
                    w->bWybierz->click();
                });
                return true;
            }
            return false;
        });
        umawianie.lbPacjent->click();
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TePacjenci_Wybierz")});
    }
    EXPECT_TRUE(umawianie.lbPacjent->text().startsWith(QStringLiteral("Jan Wrona"))) << umawianie.lbPacjent->text().toStdString();
    EXPECT_EQ(umawianie.eLekarz->text(), QStringLiteral("Dr Zięba"));
    EXPECT_EQ(umawianie.eFotel->text(), QStringLiteral("Fotel 2"));
    EXPECT_EQ(umawianie.eNazwa->text(), QStringLiteral("Przegląd"));
    EXPECT_EQ(umawianie.mUwagi->toPlainText(), QStringLiteral("Po 15:00"));
    EXPECT_EQ(umawianie.eData->GetDate(), dzien);
    // The time comes back as a fraction of a day and may differ in the last binary digits, so it
    // is rounded to whole minutes before it is compared with 690.
    EXPECT_EQ(std::lround(umawianie.eGodzina->GetTime() * 1440), 11 * 60 + 30);
}

// The documents window's patient list: each patient's name and PESEL stand under their headers.
TEST_F(GabinetOknaPoStarcie, DokumentyListaPacjentowPodNaglowkami)
{
    TPacjent* p = pacjent(QStringLiteral("Anna"), QStringLiteral("Kos"), QStringLiteral("02070803628"));
    p->Odbiorca()->SetID(QStringLiteral("P-17"));
    TeGabinet_Dokumenty okno;
    okno.show();
    QCoreApplication::processEvents();
    TwoxGrid* g = okno.sgPacjenci;
    const QStringList h = g->ColumnHeaders();
    // The columns are found by their headers and the cells are then read by those numbers, so the
    // test fails when a header and its data drift apart, but not when columns are moved together.
    const int nazwisko = int(h.indexOf(QStringLiteral("Nazwisko i imię")));
    const int pesel = int(h.indexOf(QStringLiteral("PESEL")));
    ASSERT_GE(nazwisko, 0) << h.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(pesel, 0);
    // Exactly one numbering header is expected, in either spelling, so the two counts are added.
    EXPECT_EQ(h.count(QStringLiteral("Lp")) + h.count(QStringLiteral("lp")), 1) << h.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(kolumna(g, nazwisko).contains(QStringLiteral("Kos Anna"))) << kolumna(g, nazwisko).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(kolumna(g, pesel).contains(p->Odbiorca()->PESEL())) << kolumna(g, pesel).join(QLatin1Char('|')).toStdString();
    // the party ID stands in the first column, where the rows would be numbered
    EXPECT_TRUE(kolumna(g, 0).contains(QStringLiteral("P-17"))) << kolumna(g, 0).join(QLatin1Char('|')).toStdString();
}

// The paper prescriptions: one patient's list, opened from his window, shows "pacjent" and
// "PESEL"; the module's list of everybody's prescriptions does not. The payer takes two typed
// characters, while a chosen branch keeps its whole name.
TEST_F(GabinetOknaPoStarcie, ReceptyKolumnyPacjentaIKodPlatnika)
{
    TPacjent* p = pacjent(QStringLiteral("Anna"), QStringLiteral("Kos"), QStringLiteral("02070803628"));
    // Reports two columns at once, looked up by header, so the same question can be put to the
    // patient's window and to the module's window and the pairs compared.
    auto widoczne = [](TwoxGrid* g) {
        const QStringList h = g->ColumnHeaders();
        return std::pair{g->IsColumnVisible(int(h.indexOf(QStringLiteral("pacjent")))),
                         g->IsColumnVisible(int(h.indexOf(QStringLiteral("PESEL"))))};
    };
    // Starts with both false, the opposite of what is expected, so the check fails if the
    // prescriptions window never opened and the lambda never ran.
    std::pair<bool, bool> dlaPacjenta{false, false};
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeRecepty", [&](QWidget* w) {
            // The columns are read while the window is open, then it is rejected. The click on the
            // prescriptions button waits for that, so the result is ready on the line after it.
            dlaPacjenta = widoczne(qobject_cast<TeRecepty*>(w)->sg);
            static_cast<QDialog*>(w)->reject();
        });
        TePacjent okno(*p);
        okno.bReceptyClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_EQ(dlaPacjenta, std::pair(true, true));
    TeRecepty modul;
    modul.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(widoczne(modul.sg), std::pair(false, false));

    TRecepta r;
    TeRecepta okno(r);
    okno.show();
    QCoreApplication::processEvents();
    okno.eNFZ->setEditText(QString());
    // Four characters are sent as real key strokes to the combo's inner edit and only the first
    // two stay. The branch below is chosen by index, and its text is far longer than two
    // characters, so the limit must not cut a chosen entry.
    QTest::keyClicks(okno.eNFZ->lineEdit(), QStringLiteral("0712"));
    EXPECT_EQ(okno.eNFZ->currentText(), QStringLiteral("07"));
    const int lodz = okno.eNFZ->findText(QStringLiteral("05: Łódzki ONFZ w Łodzi"));
    ASSERT_GE(lodz, 0);
    okno.eNFZ->setCurrentIndex(lodz);
    EXPECT_EQ(okno.eNFZ->currentText(), QStringLiteral("05: Łódzki ONFZ w Łodzi"));
}

// A visit whose patient record is gone names him in "pacjent" by the stored GUID as a link.
TEST_F(GabinetOknaPoStarcie, WizytaBezKartyPacjentaPokazujeLinkGUID)
{
    auto* w = new TWizyta();
    // No patient with this GUID is put into the store, so the grid has just the text kept in the
    // visit to show.
    const QString guid = QStringLiteral("{0BADF00D-0000-4000-8000-000000000001}");
    w->Set_GUIDPacjenta(guid);
    w->SetData(std::floor(Now()) + 10.0 / 24);
    w->SetNazwa(QStringLiteral("Kontrola"));
    BazaWizyt()->AddItem(w);
    TeWizyty okno;
    okno.show();
    QCoreApplication::processEvents();
    okno.Refill();
    const int rzad = wierszObiektu(okno.sg, w);
    ASSERT_GE(rzad, 0);
    const int kol = int(okno.sg->ColumnHeaders().indexOf(QStringLiteral("pacjent")));
    ASSERT_GE(kol, 0);
    // The same cell is read in two ways: with false the grid gives the link markup with the GUID
    // both as the target and as the text, with true only the GUID that a reader sees.
    EXPECT_EQ(okno.sg->GetCellText(kol, rzad, false).trimmed(), QStringLiteral("<a href=\"%1\">%1</a>").arg(guid));
    EXPECT_EQ(okno.sg->GetCellText(kol, rzad, true).trimmed(), guid);
}

namespace {

// The patient "Jan Wrona" (PESEL 44051401458: born 14 May 1944) entered through "Gabinet /
// Pacjenci" → "Nowy pacjent" and its window.
TPacjent* nowyPacjentZOkna(TeMain_WOX& glowne, TePacjenci*& lista)
{
    // Every failure ends in nullptr and leaves the report to the caller's ASSERT_TRUE, because the
    // ASSERT macros return without a value and cannot be used in a function that returns one. The
    // main window comes in as a parameter, as a free function does not see the fixture's member.
    QAction* a = PozycjaMenuGlownego(QStringLiteral("Pacjenci"));
    if (!a)
        return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    lista = glowne.findChild<TePacjenci*>();
    if (!lista)
        return nullptr;
    OdpowiedzOknomModalnym odp([](QWidget* o) {
        if (auto* p = qobject_cast<TePacjent*>(o)) {
            TDane d;
            d.SetImie(QStringLiteral("Jan"));
            d.SetNazwisko(QStringLiteral("Wrona"));
            d.SetPESEL(QStringLiteral("44051401458"));
            d.SetAdres(QStringLiteral("Lipowa 3"));
            d.SetKod(QStringLiteral("90-002"));
            d.SetMiasto(QStringLiteral("Łódź"));
            p->frame_pacjent->SetDane(&d);
            kliknijPozniej(p, p->bGotowe);
            return true;
        }
        return false;
    });
    lista->bNowyPacjent->click();
    // The new record is searched for by surname, so this helper is meant for a test that has no
    // other patient called Wrona. The list stays open and reaches the caller through the
    // reference.
    for (int i = 0; i < BazaPacjentow()->Count(); ++i)
        if (auto* x = dynamic_cast<TPacjent*>(BazaPacjentow()->GetItem(i)); x && x->Odbiorca()->Nazwisko() == QStringLiteral("Wrona"))
            return x;
    return nullptr;
}

// Keys typed over what the field holds, as a user selects it and types.
void wpiszKlawiszami(QWidget* pole, const QString& tekst)
{
    // The focus and the select-all key come first, so the first character typed replaces the old
    // content instead of being added to it.
    pole->setFocus();
    QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pole, tekst);
}

} // namespace

// The patient's card, entered through the party panel with a PESEL only: the patients' list
// gives the age counted from the PESEL's birth date (on 28-12-2026 he is 82), and the patient's
// window heads the number with "PESEL", not a placeholder heading.
TEST_F(GabinetOknaPoStarcie, PacjentZPESELMaWiekIPodpisanyNumer)
{
    // The clock is fixed before the patient is entered, so everything that asks the program's
    // clock for today sees the same day. The birthday, 14 May, has passed by then, which makes the
    // age 2026 - 1944 = 82.
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
    // Its destructor puts the real clock back at the end of the test, also when an ASSERT leaves
    // the function early. Without it the fixed date would reach the tests that follow.
    struct Zegar {
        ~Zegar() { platform::Clock::reset(); }
    } zegar;
    TePacjenci* lista = nullptr;
    TPacjent* p = nowyPacjentZOkna(*okno, lista);
    ASSERT_TRUE(p) << komunikaty().toStdString();
    ASSERT_TRUE(lista);
    lista->Refiff();
    const int wiersz = wierszObiektu(lista->sg, p);
    ASSERT_GE(wiersz, 0);
    int kWiek = -1;
    // The age column is found by its header. The check after the loop demands more than 0, so a
    // missing header (-1) and the first column are both refused.
    for (int k = 0; k < lista->sg->ColCount(); ++k)
        if (lista->sg->GetColumnHeader(k).trimmed() == QStringLiteral("wiek"))
            kWiek = k;
    ASSERT_GT(kWiek, 0);
    EXPECT_EQ(lista->sg->GetCellText(kWiek, wiersz, true).trimmed(), QStringLiteral("82L"));
    EXPECT_EQ(p->Wiek(), 82);

    QString naglowek;
    {
        OdpowiedzOknomModalnym odp([&naglowek](QWidget* o) {
            if (auto* okienko = qobject_cast<TePacjent*>(o)) {
                // The heading is read before the window is closed and kept in a variable outside.
                // The window is then rejected in its own loop, so nothing is saved by looking at
                // it.
                naglowek = okienko->lbNazwa->text();
                QTimer::singleShot(0, okienko, [okienko] { okienko->reject(); });
                return true;
            }
            return false;
        });
        p->EdytujProsto();
    }
    EXPECT_EQ(naglowek, QStringLiteral("Jan Wrona\nPESEL 44051401458"));
    EXPECT_FALSE(naglowek.contains(QStringLiteral("NUMER")));
}

// A visit booked with the day and the hour typed as a user types them ("12.01.2027", "9:30")
// takes them; the visit priced 150,00 zł without VAT and 123,00 zł with it, invoiced from its
// window: exempt "zw" 150,00 net = gross, VAT 0; at 23 % from the gross price 100,00 + 23,00.
TEST_F(GabinetOknaPoStarcie, WizytaWpisanaGodzinaIFakturaZwolnionaIZVAT)
{
    adresGabinetu();
    TePacjenci* lista = nullptr;
    TPacjent* p = nowyPacjentZOkna(*okno, lista);
    ASSERT_TRUE(p) << komunikaty().toStdString();
    // The amounts are in grosze. In the second case the price of 123 zł is gross: 12300 / 1.23 =
    // 10000 net, and 12300 - 10000 = 2300 is the VAT. In the exempt case the net equals the gross,
    // 15000.
    const struct {
        const char *dzien, *godzina;
        TDateTime termin;
        int cena;
        bool vat;
        int64_t netto, podatek, brutto;   // grosze
        const char* stawka;
    } przypadki[] = {
        {"12.01.2027", "9:30", EncodeDateTime(2027, 1, 12, 9, 30), 150, false, 15000, 0, 15000, "zw"},
        {"13-01-2027", "14:45", EncodeDateTime(2027, 1, 13, 14, 45), 123, true, 10000, 2300, 12300, "23"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.dzien);
        // Both cases use the same patient and the same open list, so it is refreshed and his row
        // selected again before each booking, which works on the selected row.
        lista->Refiff();
        const int wiersz = wierszObiektu(lista->sg, p);
        ASSERT_GE(wiersz, 0);
        lista->sg->SetRow(wiersz);
        ScriptedMessages::instance().answer({true});   // another visit for a booked patient: yes
        {
            OdpowiedzOknomModalnym odp([&c](QWidget* o) {
                if (auto* u = qobject_cast<TeWizyta_Umawianie*>(o)) {
                    QTimer::singleShot(0, u, [u, &c] {
                        // The day comes in two notations, with dots and with dashes, and the hour
                        // once without a leading zero. They go in as key strokes, so the fields'
                        // own reading of typed text is tested and not their setters.
                        wpiszKlawiszami(u->eData, QString::fromLatin1(c.dzien));
                        wpiszKlawiszami(u->eGodzina, QString::fromLatin1(c.godzina));
                        u->eNazwa->setText(QStringLiteral("Konsultacja"));
                        u->eLekarz->setText(QStringLiteral("Jan Zięba"));
                        u->bGotowe->click();
                        if (u->isVisible())
                            u->reject();
                    });
                    return true;
                }
                return false;
            });
            lista->bUmowWziyte->click();
            EXPECT_EQ(odp.otwarte.value(0), QStringLiteral("TeWizyta_Umawianie"));
        }
        TWizyta* w = nullptr;
        // The visit is recognised by its patient and by having no invoice yet. In the second pass
        // the first visit is already invoiced, so only the new one fits.
        for (int i = 0; i < BazaWizyt()->Count(); ++i)
            if (auto* x = dynamic_cast<TWizyta*>(BazaWizyt()->GetItem(i)); x && x->_GUIDPacjenta() == p->sGUID() && !x->BylaFaktura())
                w = x;
        ASSERT_TRUE(w) << komunikaty().toStdString();
        EXPECT_DOUBLE_EQ(w->Data(), c.termin) << DateTimeText(1, w->Data()).toStdString();

        // the visit window: its price and VAT box, then the invoice
        {
            OdpowiedzOknomModalnym odp([&c](QWidget* o) {
                if (auto* wz = qobject_cast<TeWizyta*>(o)) {
                    QTimer::singleShot(0, wz, [wz, &c] {
                        // The price and the VAT box are set before the invoice is asked for, since
                        // the invoice is made from them while the visit window is still open.
                        // "Gotowe" comes last.
                        wz->eCena->SetValue(Currency::fromInt(c.cena));
                        wz->cbVAT->setChecked(c.vat);
                        wz->woxClickableLabel1->click();
                        wz->bGotowe->click();
                        if (wz->isVisible())
                            static_cast<QDialog*>(wz)->reject();
                    });
                    return true;
                }
                return zapiszFakture(o);
            });
            EXPECT_TRUE(w->EdytujProsto()) << komunikaty().toStdString() << odp.otwarte.join(QLatin1Char(',')).toStdString();
        }
        ASSERT_TRUE(w->BylaFaktura()) << komunikaty().toStdString();
        TFaktura* f = nullptr;
        // The visit keeps the GUID of its invoice, and the document is found by it, so the amounts
        // checked are surely those of this visit's invoice.
        for (int i = 0; i < BazaFaktur()->Count(); ++i)
            if (auto* x = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); x && x->sGUID() == w->GUID_Faktury())
                f = x;
        ASSERT_TRUE(f);
        // Currency counts in ten-thousandths of a złoty, so grosze are multiplied by 100: 15000 gr
        // becomes 1500000 units, which is 150.0000 zł.
        EXPECT_EQ(f->Netto(), Currency::fromUnits(c.netto * 100));
        EXPECT_EQ(f->VAT(), Currency::fromUnits(c.podatek * 100));
        EXPECT_EQ(f->Brutto(), Currency::fromUnits(c.brutto * 100));
        ASSERT_EQ(f->Pozycje()->Count(), 1);
        auto* linia = dynamic_cast<TTowar*>(f->Pozycje()->GetItem(0));
        ASSERT_TRUE(linia);
        EXPECT_EQ(linia->idTypuStawkiKSEF(), QString::fromLatin1(c.stawka));
        EXPECT_EQ(f->Nabywca()->Nazwisko(), QStringLiteral("Wrona"));
    }
}

// A paper prescription entered in its window from "Gabinet / Recepty" prints the doctor's name
// over the licence number in the doctor's box of the form.
TEST_F(GabinetOknaPoStarcie, ReceptaDrukujeNazwiskoLekarza)
{
    QAction* a = PozycjaMenuGlownego(QStringLiteral("Recepty"));
    // The menu entry may carry either of two captions, so the second is tried when the first is
    // not found.
    if (!a)
        a = PozycjaMenuGlownego(QStringLiteral("Recepty papierowe"));
    ASSERT_TRUE(a);
    a->trigger();
    QCoreApplication::processEvents();
    auto* recepty = okno->findChild<TeRecepty*>();
    ASSERT_TRUE(recepty) << komunikaty().toStdString();
    const int przed = BazaRecept()->Count();
    // The yes answers are queued before the window is opened, because questions asked during the
    // save are met inside the modal loop.
    ScriptedMessages::instance().answer({true, true, true});
    {
        OdpowiedzOknomModalnym odp([](QWidget* o) {
            if (auto* r = qobject_cast<TeRecepta*>(o)) {
                QTimer::singleShot(0, r, [r] {
                    r->eLekarz->setText(QStringLiteral("Jan Zięba"));
                    r->ePWZ->setText(QStringLiteral("1234567"));
                    r->eRegon->setText(QStringLiteral("123456785"));
                    r->ePESEL->setText(QStringLiteral("44051401458"));
                    r->eLek[0]->setText(QStringLiteral("Apap"));
                    r->bOK->click();
                    if (r->isVisible())
                        static_cast<QDialog*>(r)->reject();
                });
                return true;
            }
            return false;
        });
        recepty->bNowaClick();
        EXPECT_TRUE(odp.otwarte.contains(QStringLiteral("TeRecepta"))) << odp.otwarte.join(QLatin1Char(',')).toStdString();
    }
    // The count must grow by one, which then allows the last item of the store to be taken as the
    // new prescription.
    ASSERT_EQ(BazaRecept()->Count(), przed + 1) << komunikaty().toStdString();
    auto* r = dynamic_cast<TRecepta*>(BazaRecept()->GetItem(BazaRecept()->Count() - 1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Lekarz(), QStringLiteral("Jan Zięba"));
    // The skip stands after the checks of the stored record, so those still run on a machine
    // without the tool; only the reading of the printed page is left out.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The print state is shared by the whole program. The guard resets it when the test ends, also
    // after a failed ASSERT, so a later print does not go to this PDF file. It is declared before
    // the first change to that state.
    struct PrzywrocWydruk {
        ~PrzywrocWydruk() { StanWydruku() = TStanWydruku(); }
    } przywroc;
    const QString plik = testenv::makeDir(QStringLiteral("recepta-lekarz")) + QStringLiteral("/recepta.pdf");
    TStanWydruku& st = StanWydruku();
    // The printing is sent to the given PDF file without a question, so the print call can run
    // with nobody to answer it.
    st.Podglad = true;
    st.WyjsciePDF = true;
    st.PlikPDF = plik;
    st.PominPytanie = true;
    ASSERT_TRUE(r->WybierzWzorzecWydruku()) << komunikaty().toStdString();
    QProcess proces;
    // The option -layout keeps the text in its place on the page, and the dash sends it to
    // standard output, where the process object can read it.
    proces.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
    ASSERT_TRUE(proces.waitForFinished(60000));
    const QString tekst = QString::fromUtf8(proces.readAllStandardOutput());
    // In text that keeps the layout, what stands higher on the page comes earlier. Comparing the
    // positions of two texts therefore tells which is above the other: the heading of the box,
    // then the name, then the licence number.
    const qsizetype lekarz = tekst.indexOf(QStringLiteral("Jan Zięba"));
    const qsizetype pwz = tekst.indexOf(QStringLiteral("PWZ: 1234567"));
    ASSERT_GE(lekarz, 0) << tekst.toStdString();
    ASSERT_GE(pwz, 0) << tekst.toStdString();
    EXPECT_LT(lekarz, pwz) << "the name stands over the licence number";
    EXPECT_GT(lekarz, tekst.indexOf(QStringLiteral("Dane ident. i podpis lekarza"))) << tekst.toStdString();
}

// Reading the visits' store, the status bar names it in words ("Gabinet Wizyty"), not by its
// file's name with the underscore of a table name.
TEST_F(GabinetOknaPoStarcie, StatusWczytywaniaWizytBezNazwyTabeli)
{
    TePacjenci* lista = nullptr;
    TPacjent* p = nowyPacjentZOkna(*okno, lista);
    ASSERT_TRUE(p) << komunikaty().toStdString();
    lista->Refiff();
    lista->sg->SetRow(wierszObiektu(lista->sg, p));
    {
        OdpowiedzOknomModalnym odp([](QWidget* o) {
            if (auto* u = qobject_cast<TeWizyta_Umawianie*>(o)) {
                // The booking is confirmed with the fields as the window filled them, since this
                // test only needs one visit in the store.
                kliknijPozniej(u, u->bGotowe);
                return true;
            }
            return false;
        });
        lista->bUmowWziyte->click();
    }
    ASSERT_GT(BazaWizyt()->Count(), 0) << komunikaty().toStdString();
    QStringList statusy;
    // The current hook is copied, and the replacement notes each text and passes it on, so the
    // program's status bar still works. The copy also lets the hook be put back two steps later.
    const auto dawny = StoreServices().PokazStatus;
    StoreServices().PokazStatus = [&statusy, dawny](const QString& t) {
        statusy << t;
        if (dawny)
            dawny(t);
    };
    BazaWizyt()->Wczytaj();   // the store read again from its file, as at the next start
    // The replacement holds a reference to the local list, so it has to be removed before the test
    // ends. There is no ASSERT between setting and removing it that could leave early.
    StoreServices().PokazStatus = dawny;
    const QString wszystkie = statusy.join(QLatin1Char('\n'));
    // Both forms are checked: the name with a space must appear, and the name with an underscore
    // must appear nowhere in the collected texts.
    EXPECT_TRUE(wszystkie.contains(QStringLiteral("Wczytuję obiekty z bazy Gabinet Wizyty"))) << wszystkie.toStdString();
    EXPECT_FALSE(wszystkie.contains(QStringLiteral("Gabinet_Wizyty"))) << wszystkie.toStdString();
}

// The prescription's REGON and PESEL are typed identifier edits. By hand: REGON 123456785 has
// the check digit (8·1 + 9·2 + 2·3 + 3·4 + 4·5 + 5·6 + 6·7 + 7·8) mod 11 = 192 mod 11 = 5, PESEL
// 44051401458 the digit 10 − (102 mod 10) = 8; the same numbers with the last digit changed are
// wrong, and the edit marks them itself.
TEST_F(GabinetOknaPoStarcie, ReceptaRegonIPeselToPolaIdentyfikatorow)
{
    TRecepta r;
    TeRecepta okno(r);
    okno.show();
    QCoreApplication::processEvents();
    // Each row pairs a field's object name with the kind of check it must use and with two numbers
    // that differ only in the last digit, so just the check digit can tell them apart.
    const struct {
        const char* pole;
        TAlgoKind rodzaj;
        const char *dobry, *zly;
    } przypadki[] = {
        {"eRegon", algoREGON, "123456785", "123456786"},
        {"ePESEL", algoPESEL, "44051401458", "44051401459"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pole);
        // The search by QLineEdit finds the field whatever its exact class, and the cast then asks
        // for the identifier edit. A plain edit under the same name thus gives nullptr and fails
        // with the message below.
        auto* e = qobject_cast<T_woxEdit*>(okno.findChild<QLineEdit*>(QString::fromLatin1(p.pole)));
        ASSERT_NE(e, nullptr) << "a plain edit, not an identifier edit";
        EXPECT_EQ(e->Algo(), p.rodzaj);
        // The field is cleared before each number, so the digits typed do not join the earlier
        // ones. The good number is typed first and the bad one after it, which shows the mark
        // being set by the typing itself.
        e->clear();
        QTest::keyClicks(e, QString::fromLatin1(p.dobry));
        EXPECT_FALSE(e->HasError());
        e->clear();
        QTest::keyClicks(e, QString::fromLatin1(p.zly));
        EXPECT_TRUE(e->HasError());
    }
}

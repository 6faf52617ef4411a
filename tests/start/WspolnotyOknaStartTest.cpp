// The communities' windows as the program runs them, offscreen through its own start: the
// module window from "Lokator / Wspólnoty" on an empty store, a community made by NIP against
// the local register peer, the editor, the rates window, the invoices window with a
// correction refused and accepted, and the costs windows with a PDF made here.
#include "GlowneOknoWTescie.h"
#include "LocalPeer.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxFolder.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "modules/housing/ui/TeWspolnota.h"
#include "modules/housing/ui/TeWspolnota_Dokumenty.h"
#include "modules/housing/ui/TeWspolnota_Faktury.h"
#include "modules/housing/ui/TeWspolnota_Koszty.h"
#include "modules/housing/ui/TeWspolnota_Koszty_Dokumenty.h"
#include "modules/housing/ui/TeWspolnota_Oplata.h"
#include "modules/housing/ui/TeWspolnota_Stawka.h"
#include "modules/housing/ui/TeWspolnota_Stawki.h"
#include "modules/housing/ui/TeWspolnoty.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "registers/woxRegon.h"
#include "registers/woxSerwisyOnline.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/Slownik.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxGrid.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPropGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Answers each modal window of the given class once it shows, in the order given; anything
// else is closed so that a test never hangs on it.
class OdpowiedzOknuWspolnot {
public:
    // The timer fires inside the nested event loop that a modal window's exec() runs, so the
    // helper has to exist, with its steps added, before the call that opens the window. That call
    // blocks, and nothing after it runs until a step has closed the window.
    OdpowiedzOknuWspolnot()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // A window stays the active modal one over many ticks of 5 ms. The property marks it
            // as handled, so a step is not taken for it twice while the first answer is still
            // queued.
            if (!w || !w->isVisible() || w->property("wspOdpowiedziano").isValid())
                return;
            w->setProperty("wspOdpowiedziano", true);
            // The first step whose class fits wins, and inherits() also accepts base classes. A
            // step for "QDialog" therefore takes whatever dialog comes up, and a step for a
            // narrower class has to be added before it to get its own window.
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    // The step leaves the list as soon as it is queued, and it runs after this
                    // slot has returned. Polling can then go on while the step itself opens a
                    // further modal window. With w as the context object, a step whose window has
                    // been destroyed meanwhile is dropped instead of running on a dead pointer.
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
            // No step fits this window. Its class name is kept for the failure text, and the
            // dialog is rejected so that the blocked caller returns. A modal widget that is not a
            // QDialog is marked but left open.
            if (auto* d = qobject_cast<QDialog*>(w)) {
                nieoczekiwane << QString::fromLatin1(w->metaObject()->className());
                QTimer::singleShot(0, d, [d] { d->reject(); });
            }
        });
        timer_.start();
    }
    // May also be called from inside a running step, since that step has already been taken off
    // the list. The test of a new charge uses this to prepare for a window opened from within
    // another one.
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    // Zero after the blocking call means that a window turned up for each added step. It doesn't
    // tell whether the steps did their work, so the tests check the results separately.
    int Pozostalo() const { return int(kroki_.size()); }
    QStringList nieoczekiwane;

private:
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QTimer timer_;
};

// Finds a menu item by the texts a user sees, two levels deep. The "&" that marks a shortcut
// letter is removed from a copy of the text, so the action itself keeps it. Returns null when the
// menu bar, the menu or the item is absent.
QAction* wspMenu(TeMain_WOX& okno, const QString& gora, const QString& pozycja)
{
    if (!okno.MainMenu1)
        return nullptr;
    for (QAction* a : okno.MainMenu1->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == gora && a->menu())
            for (QAction* b : a->menu()->actions())
                if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                    return b;
    return nullptr;
}

// Counts the rows that carry an object, starting below row 0. A blank row of an empty grid is not
// counted, so the result can be 0 even where RowCount() is above 1.
int wspWiersze(TwoxGrid* sg)
{
    int n = 0;
    for (int r = 1; r < sg->RowCount(); ++r)
        if (ObiektWiersza(sg, r))
            ++n;
    return n;
}

QString wspPython()
{
    // The fixed path comes before the search on PATH, so it wins when both exist. findExecutable()
    // gives an empty string when it finds nothing, hence the isEmpty() check.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    return QString();
}

void wspCzekaj(int ms)
{
    // Waits in an event loop instead of sleeping, so timers and queued calls of the windows under
    // test go on running during the wait.
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec();
}

// Ready to be passed as a step for windows whose confirming button has the object name "bGotowe".
// The button is not checked for null, so it must not be used for a window without one.
void wspGotowe(QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click(); }

class WspolnotyOknaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    WspolnotyOknaPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Zarządca Wspólnot Okna"), QStringLiteral("Zarządca Nieruchomości sp. z o.o."))
    {
    }
    // The service addresses are set through free functions and would outlast the fixture object,
    // so they are cleared here, whether or not the test started the peer. It happens before the
    // base class takes its own state down.
    void TearDown() override
    {
        UstawAdresSerwisu(SerwisRegon, QString());
        UstawAdresSerwisu(SerwisBialaLista, QString());
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    // The local register peer behind the REGON service.
    bool uruchomRejestry()
    {
        // Returns false both when there is no Python and when the peer doesn't start; the callers
        // skip the rest of their test in either case.
        const QString python = wspPython();
        if (python.isEmpty())
            return false;
        // The port is chosen first because it is needed in three places: as an argument of the
        // script, as the port given to start(), and in the service addresses set below.
        const quint16 port = testpeer::freeTcpPort();
        const QString log = testenv::makeDir(QStringLiteral("rejestry")) + QStringLiteral("/requests.jsonl");
        if (!rejestry_.start(python, {QStringLiteral(WOX_SOURCE_DIR "/tests/registers/data/rejestry_peer.py"), QString::number(port), log},
                             port))
            return false;
        // The addresses are changed only once the peer has started. Both services share its port:
        // REGON is reached under /bir, the white list at the root.
        UstawAdresSerwisu(SerwisRegon, QStringLiteral("http://127.0.0.1:%1/bir").arg(port));
        UstawAdresSerwisu(SerwisBialaLista, QStringLiteral("http://127.0.0.1:%1").arg(port));
        UstawKluczRegon(QStringLiteral("abcde12345abcde12345"));
        return true;
    }
    TeWspolnoty* otworzModul()
    {
        // Opens the module through its menu action, the way a user does, and lets pending events
        // run before looking for the window among the main window's children. Null means either
        // that the menu item is absent or that triggering it made no window.
        QAction* a = wspMenu(*okno, QStringLiteral("Lokator"), QStringLiteral("Wspólnoty"));
        if (!a)
            return nullptr;
        a->trigger();
        QCoreApplication::processEvents();
        return okno->findChild<TeWspolnoty*>();
    }
    static TWspolnota* wgNIP(const QString& nip)
    {
        // Objects marked as deleted can still be in the store, so they are passed over. The
        // comparison is exact text, so the NIP has to be given as it is stored: digits without
        // dashes.
        TBazaX1* b = BazaWspolnot();
        for (int i = 0; i < b->Count(); ++i)
            if (auto* w = dynamic_cast<TWspolnota*>(b->GetItem(i)); w && !w->GetUsuniety() && w->NIP() == nip)
                return w;
        return nullptr;
    }

    // Held by the fixture and not by uruchomRejestry(), so the process object is still there when
    // the windows send their requests.
    testpeer::LocalProcess rejestry_;
};

} // namespace

TEST_F(WspolnotyOknaPoStarcie, ModulZMenuIWspolnotaWedlugNIPZRejestru)
{
    TeWspolnoty* modul = otworzModul();
    ASSERT_NE(modul, nullptr) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
    // On an empty store, opening the module adds one community by itself. That is the single row
    // expected here, and the reason why the later counts are 2 after one community is made by NIP.
    EXPECT_EQ(komunikaty().count(QStringLiteral("Dodałem nową wspólnotę")), 1) << komunikaty().toStdString();
    EXPECT_EQ(wspWiersze(modul->sgW), 1);
    // Placed after the menu checks, so these still run on a machine without Python.
    if (!uruchomRejestry())
        GTEST_SKIP() << "python3 is not installed: no local register peer";

    // by NIP: the register's name cut to 16 characters, the editor's first "Gotowe" sets the numbering
    {
        // Two windows follow one another from a single click: the box asking for the NIP, then the
        // editor. Both steps are added before click(), which returns only when both windows are
        // done.
        OdpowiedzOknuWspolnot odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* w) {
            auto* box = static_cast<TeWoxInputBox*>(w);
            // Typed with dashes on purpose: the community is looked up below as "5260250274", so
            // the window has to store the digits alone.
            box->eInput[0]->setText(QStringLiteral("526-025-02-74"));
            box->bGotowe->click();
        });
        odp.Dodaj("TeWspolnota", wspGotowe);
        modul->findChild<QPushButton*>(QStringLiteral("bNowaNIP"))->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    TWspolnota* w = wgNIP(QStringLiteral("5260250274"));
    ASSERT_NE(w, nullptr) << komunikaty().toStdString();
    // Sixteen characters would end inside the second word, at "PRZYKŁADOWA SPÓŁ". The expected
    // short name keeps the whole first word and an ellipsis, while the full name stays in
    // Dane()->Firma().
    EXPECT_EQ(w->Nazwa(), QStringLiteral("PRZYKŁADOWA…"));
    EXPECT_EQ(w->Dane()->Firma(), QStringLiteral("PRZYKŁADOWA SPÓŁKA Z O.O."));
    EXPECT_TRUE(w->zREGON());
    EXPECT_NE(w->SprawdzonoRegon(), 0);
    EXPECT_EQ(w->NumerFaktury_Przed(), QStringLiteral("FV/"));
    EXPECT_EQ(w->NumerFaktury_Po(), QStringLiteral("/yyyy"));
    EXPECT_EQ(wspWiersze(modul->sgW), 2);

    // the same NIP again, a NIP failing its check, and a NIP the register has no data of ("Nie")
    const struct {
        // The last digit of a NIP is the sum of the first nine, weighted 6, 5, 7, 2, 3, 4, 5, 6,
        // 7, modulo 11. For 526025027 the sum is 169, which leaves 4, so the number ending in 5
        // fails. For 123456321 it is 118, which leaves 8, so 1234563218 passes the check and gets
        // as far as the register.
        const char* nip;
        const char* tekst;
    } odmowy[] = {
        {"5260250274", "W bazie już istnieje wspólnota o takim numerze NIP."},
        {"5260250275", "Podany numer NIP nie jest prawidłowy."},
        {"1234563218", "Czy chcesz utworzyć wspólnotę ręcznie?"},
    };
    for (const auto& o : odmowy) {
        // Cleared before each case, so that a text found below comes from this case and not from
        // an earlier one. The number of communities has to stay at 2 all through the loop.
        pudelka.clear();
        ScriptedMessages::instance().clear();
        RunHandler([&] { modul->NowaWedlugNIP(QString::fromLatin1(o.nip)); });
        EXPECT_TRUE(komunikaty().contains(QString::fromUtf8(o.tekst))) << o.nip << "\n" << komunikaty().toStdString();
        EXPECT_EQ(TWspolnota::IleWspolnot(), 2) << o.nip;
    }
}

TEST_F(WspolnotyOknaPoStarcie, EdytorOdmawiaNazwyStawkiIFakturyZKorekta)
{
    auto* a = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Lipowa"));
    BazaWspolnot()->AddItem(a);
    auto* b = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Klonowa"));
    // This community already has a numbering of its own: the prefix "FW/", no suffix, and 7 as the
    // last number. The rest of the test relies on it: the editor must leave the suffix empty, and
    // an accepted correction must make the last number 8.
    b->SetWystawiacFaktury(true);
    b->SetNumerFaktury_Przed(QStringLiteral("FW/"));
    b->SetOstatniNumerFaktury(7);
    BazaWspolnot()->AddItem(b);

    // the editor refuses an empty name and another community's name in other letter case
    for (const QString& nazwa : {QString(), QStringLiteral("WSPÓLNOTA LIPOWA")}) {
        pudelka.clear();
        ScriptedMessages::instance().clear();
        TeWspolnota ed;
        ed.Wczytaj(b);
        // The names are changed on the object after it was loaded, not typed into the editor. The
        // refusal therefore shows that bGotoweClick() checks the values the object has at that
        // moment.
        b->SetNazwa(nazwa);
        b->Dane()->SetFirma(nazwa);
        RunHandler([&] { ed.bGotoweClick(); });
        // A dialog that was never finished has the result Rejected, so a refusal shows as the
        // absence of Accepted.
        EXPECT_NE(ed.result(), QDialog::Accepted) << nazwa.toStdString();
        EXPECT_TRUE(komunikaty().contains(nazwa.isEmpty() ? QStringLiteral("Musisz podać nazwę wspólnoty.")
                                                          : QStringLiteral("W bazie jest już inna wspólnota o takiej nazwie.")))
            << komunikaty().toStdString();
    }
    // The loop above left this community with the other one's name in capitals. Without this line
    // the next editor would be refused for the same reason.
    b->SetNazwa(QStringLiteral("Wspólnota Klonowa"));
    {
        TeWspolnota ed;
        ed.Wczytaj(b);
        // "Kod PKD" is chosen from the PKD classification in its own window; the code is kept
        int pkd = -1;
        // The row is looked up by its label, so the test doesn't depend on the order of rows in
        // the sheet.
        for (int r = 0; r < ed.gRegon->Count(); ++r)
            if (ed.gRegon->CellText(0, r) == QStringLiteral("Kod PKD"))
                pkd = r;
        ASSERT_GE(pkd, 0);
        int pozycji = 0;
        QString podpis;
        {
            OdpowiedzOknuWspolnot odp;
            odp.Dodaj("TeSlownik", [&](QWidget* w) {
                auto* s = static_cast<TeSlownik*>(w);
                podpis = s->windowTitle();
                pozycji = s->lb->count();
                for (int i = 0; i < s->lb->count(); ++i)
                    if (s->lb->item(i)->text().startsWith(QStringLiteral("68.32.Z="))) {
                        // Emitting the signal by hand selects nothing, unlike a real double click,
                        // so the current item and the selection are set first.
                        s->lb->setCurrentItem(s->lb->item(i));
                        s->lb->item(i)->setSelected(true);
                        Q_EMIT s->lb->itemDoubleClicked(s->lb->item(i));
                    }
            });
            // The choice action belongs to the cell being edited, so the editor has to be shown on
            // the PKD row before the action is checked and triggered. trigger() then blocks until
            // the step above has chosen a code.
            ed.gRegon->ShowEditor(pkd);
            ASSERT_NE(ed.gRegon->EditorChoice(), nullptr);
            ASSERT_TRUE(ed.gRegon->EditorChoice()->isVisible());
            ed.gRegon->EditorChoice()->trigger();
            EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
        }
        EXPECT_EQ(pozycji, 654);
        EXPECT_TRUE(podpis.contains(QStringLiteral("Wybierz klasyfikację"))) << podpis.toStdString();
        EXPECT_EQ(b->Dane()->PKD(), QStringLiteral("68.32.Z"));
        EXPECT_EQ(ed.gRegon->CellText(1, pkd), QStringLiteral("68.32.Z"));
        RunHandler([&] { ed.bGotoweClick(); });
        EXPECT_EQ(ed.result(), QDialog::Accepted);
        // In the first test the editor gives a new community the suffix "/yyyy". Here it must not,
        // because this one already issues invoices under "FW/".
        EXPECT_EQ(b->NumerFaktury_Po(), QString()) << "a community with invoices keeps its numbering";
    }

    // two media price lists, one ended: "tylko aktywne" lists only the current one
    auto* stara = new TStawkaZaMedia(0, b);
    stara->SetNazwa(QStringLiteral("Ceny 2020"));
    stara->SetWaznaOd(EncodeDateTime(2020, 1, 1));
    b->StawkiZaMedia()->Add(stara);
    auto* biezaca = new TStawkaZaMedia(0, b);
    biezaca->SetNazwa(QStringLiteral("Ceny bieżące"));
    // Counted back from the current day, so this list is in force whenever the test runs and the
    // one from 2020 has already been replaced by it.
    biezaca->SetWaznaOd(Date() - 30);
    biezaca->SetCena_ZW(Currency::fromInt(12));
    b->StawkiZaMedia()->Add(biezaca);
    b->SetModified(true);
    int wszystkie = -1, aktywne = -1;
    // each page's grid panel (list and more) and the window's two table prints name the community
    QStringList wydruki;
    // The hook is static and so shared by all grids. The lambda refers to the local list wydruki,
    // so the former hook must be put back before this test ends; that is done right after the
    // window closes.
    const auto dawnyWydruk = TwoxGrid::TablePrintHook;
    TwoxGrid::TablePrintHook = [&](TwoxGrid*, const QString& nazwa, const QString& tytul, int) {
        wydruki << nazwa + QLatin1Char('|') + tytul;
        return 1;
    };
    {
        OdpowiedzOknuWspolnot odp;
        // The step does all the work in the rates window and ends with reject(). Without that,
        // EdytujStawkiZaMedia() would not return. The row counts are taken before and after the
        // click on the check box: first 2, then 1.
        odp.Dodaj("TeWspolnota_Stawki", [&](QWidget* w) {
            auto* s = static_cast<TeWspolnota_Stawki*>(w);
            wszystkie = wspWiersze(s->sgMedia);
            s->cbAktywneMedia->click();
            aktywne = wspWiersze(s->sgMedia);
            for (auto [panel, siatka] : {std::pair{s->pgMedia, s->sgMedia}, std::pair{s->pgOplaty, s->sgOplaty}}) {
                EXPECT_EQ(panel->Grid(), siatka);
                EXPECT_EQ(panel->LabelTypeSet(), (TwoxLabelTypeSet{ltWykaz, ltWiecej}));
                EXPECT_TRUE(panel->IsLabelActive(ltWiecej)) << "the panel's more menu is the grid's pop-up";
                EXPECT_EQ(panel->Menu(), siatka->PopupMenu);
            }
            // The order of these three prints gives the indexes checked below: 0 is the panel's
            // own list, 1 the media prices, 2 the fixed charges. In the recorded text the part
            // after "|" is the title.
            s->pgMedia->DoAction(ltWykaz);
            s->DrukujStawkiZaMedia();
            s->DrukujStaleOplaty();
            s->reject();
        });
        RunHandler([&] { b->EdytujStawkiZaMedia(); });
    }
    TwoxGrid::TablePrintHook = dawnyWydruk;
    EXPECT_EQ(wszystkie, 2);
    EXPECT_EQ(aktywne, 1);
    ASSERT_EQ(wydruki.size(), 3) << wydruki.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(wydruki[0].contains(b->GetZnacznikText())) << wydruki[0].toStdString();
    EXPECT_TRUE(wydruki[1].endsWith(QLatin1Char('|') + b->GetZnacznikText())) << wydruki[1].toStdString();
    EXPECT_EQ(wydruki[2], QStringLiteral("Wykaz stałych opłat|") + b->GetZnacznikText());

    // an invoice of the community: a correction refused leaves the last number, accepted raises it
    auto* f = new TFaktura();
    // The GUID ties the invoice to the community. Its number FW/7 agrees with the last number 7
    // set at the start, so a correction has to become number 8.
    f->SetGUID_Wspolnoty(b->sGUID());
    f->SetNumer(QStringLiteral("FW/7"));
    f->SetDataWystawienia(Date());
    f->Sprzedawca()->CopyFrom(b->Dane());
    f->Nabywca()->SetFirma(QStringLiteral("Jan Kowalski"));
    auto* t = new TTowar();
    t->WypelnijZDanych(QStringLiteral("Najem garażu"), Currency::fromInt(1), QStringLiteral("mies."), Currency::fromInt(200),
                       Currency::fromInt(23), QString(), QString(), Currency(), QString(), true);
    f->DodajPozycje(t);
    BazaFakturWspolnot()->AddItem(f);
    TeWspolnota_Faktury faktury(okno.get());
    faktury.Ustaw(b);
    faktury.show();
    QCoreApplication::processEvents();
    // The period is widened to everything, so whether the invoice is listed doesn't depend on the
    // period the window opens with.
    faktury.belka->SetTypOkresu(tzWszystko);
    faktury.Refill();
    ASSERT_EQ(wspWiersze(faktury.sg), 1);
    // The refusal comes first on purpose: the last number must still be 7 after it, so the 8 after
    // the second round can come only from the accepted correction.
    for (bool przyjmij : {false, true}) {
        OdpowiedzOknuWspolnot odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* w) { static_cast<TeWoxInputBox*>(w)->bGotowe->click(); });
        // This step fits whatever dialog opens as the invoice editor, since there are two editor
        // classes with different ways to confirm. It is added after the input box's step, so it
        // can't take that window first.
        odp.Dodaj("QDialog", [przyjmij](QWidget* w) {
            if (!przyjmij)
                static_cast<QDialog*>(w)->reject();
            else if (auto* k = qobject_cast<TeFakturaKlasyczna*>(w))
                k->bGotoweClick();
            else if (auto* e = qobject_cast<TeFaktura*>(w))
                e->bZapisz->click();
            else
                static_cast<QDialog*>(w)->accept();
        });
        faktury.sg->SetRow(1);
        RunHandler([&] { faktury.bKorektaClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        EXPECT_EQ(b->OstatniNumerFaktury(), przyjmij ? 8 : 7) << komunikaty().toStdString();
    }
    // The original and the accepted correction. A third row would mean that the refused one had
    // been kept.
    EXPECT_EQ(wspWiersze(faktury.sg), 2);
    faktury.close();
}

TEST_F(WspolnotyOknaPoStarcie, KosztZPDFRazIFolderyKwartalu)
{
    auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Dębowa"));
    BazaWspolnot()->AddItem(w);
    // a cost without a community is never listed
    auto* bezWspolnoty = TFaKosztowa::CreateDlaWspolnoty(QString());
    bezWspolnoty->SetNumer(QStringLiteral("K/0"));
    // Dated today like an ordinary cost, so a missing community is what has to keep it off the
    // list checked at the end.
    bezWspolnoty->SetDataWplywu(Date());
    BazaKosztow()->AddItem(bezWspolnoty);

    // the cost window checks the supplier's NIP on the white list: the local peer answers
    if (!uruchomRejestry())
        GTEST_SKIP() << "python3 is not installed: no local register peer";
    // Replaces the choice dialog: a preselected option is confirmed, and with none preselected the
    // first one is taken. So 2 gives 2, and -1 gives 0.
    TeKoszt_Dokumentu::DialogiTestowe.Wybierz = [](const QStringList&, const QString&, const QString&, int zazn) {
        return zazn >= 0 ? zazn : 0;
    };
    TeKoszt_Dokumentu::DialogiTestowe.WczesniejszyKoszt = [] {};
    // The replaced dialogs are static and would carry over into later tests. A destructor puts
    // them back even when an ASSERT leaves the test early.
    struct Sprzatanie {
        ~Sprzatanie() { TeKoszt_Dokumentu::DialogiTestowe = {}; }
    } sprzatanie;
    TeWspolnota_Koszty_Dokumenty dok(okno.get());
    dok.Ustaw(w);
    dok.show();
    QCoreApplication::processEvents();
    dok.belka->SetTypOkresu(tzKwartal);
    // Despite its name this is not the current day but the start of the period plus 14 days: for a
    // quarter that begins on 1 January, 15 January. The folder therefore belongs to the first
    // month of the quarter, and must be one of the three that Foldery() lists.
    const TDateTime dzis = dok.belka->GetDataOd() + 14;
    const QString folder = TWoxFolder::GetPath(15, dzis);
    const QString pdf = folder + QStringLiteral("Faktura za wywóz śmieci.pdf");
    {
        // The inner block matters: the painter is destroyed first, then the writer, and only then
        // is the PDF complete on disk for the window to read.
        QPdfWriter pisarz(pdf);
        QPainter p(&pisarz);
        QFont czcionka = p.font();
        czcionka.setPointSize(11);
        p.setFont(czcionka);
        int y = 400;
        const QString wystawiona = QStringLiteral("Data wystawienia: ") + DateTimeToQDate(Date()).toString(QStringLiteral("dd.MM.yyyy"));
        // Text that can be read back from the page as an invoice: number, supplier's NIP, date of
        // issue and amounts. The lines are drawn at heights 400, 800 and so on to 2000, so they
        // don't overlap. The NIP is a valid one: its weighted sum is 185, which leaves 9 modulo
        // 11, the last digit.
        for (const QString& linia : {QStringLiteral("Faktura VAT FV 12/06/2026"), QStringLiteral("NIP: 113-285-38-69"), wystawiona,
                                     QStringLiteral("Razem netto: 100,00 zł"), QStringLiteral("Do zapłaty: 123,00 zł")}) {
            p.drawText(400, y, linia);
            y += 400;
        }
    }
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(dok.Foldery().size(), 3) << dok.Foldery().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dok.Foldery().contains(folder)) << folder.toStdString() << " | " << dok.Foldery().join(QLatin1Char('|')).toStdString()
                                                << " | " << dok.belka->GetOkresTekst().toStdString();
    dok.Refill();
    ASSERT_EQ(wspWiersze(dok.sg), 1);
    dok.sg->SetRow(1);
    {
        OdpowiedzOknuWspolnot odp;
        odp.Dodaj("TeKoszt_Dokumentu", [](QWidget* okno) {
            auto* k = static_cast<TeKoszt_Dokumentu*>(okno);
            // Called directly instead of waiting for the window's timer, so that its work is done
            // before the fields below are filled in.
            k->timerStartTimer();
            k->eOpisZdarzenia->setText(QStringLiteral("Wywóz nieczystości"));
            // A number the window has already found is left alone; the typed one is a fallback
            // with the same value as in the PDF.
            if (k->eNumerDokumentu->text().isEmpty())
                k->eNumerDokumentu->setText(QStringLiteral("FV 12/06/2026"));
            k->cbBFK->setChecked(true);
            // A local object given by pointer. It lives to the end of this step, so it is still
            // there for Czytaj() and bGotoweClick().
            TDane dostawca;
            dostawca.SetFirma(QStringLiteral("Miejskie Przedsiębiorstwo Oczyszczania"));
            dostawca.SetNIP(QStringLiteral("1132853869"));
            k->pDane->SetDane(&dostawca);
            k->Czytaj();
            RunHandler([k] { k->bGotoweClick(); });
            // If the window refused to save, it is still open and would block bZapiszClick() for
            // good. Rejecting it lets the test go on and fail at the search for the cost below.
            if (k->isVisible())
                k->reject();
        });
        RunHandler([&] { dok.bZapiszClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    TFaKosztowa* koszt = TFaKosztowa::ZnajdzWgPliku(pdf);
    ASSERT_NE(koszt, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(koszt->GUID_Wspolnoty(), w->sGUID());
    pudelka.clear();
    ScriptedMessages::instance().clear();
    // The same row with the same file once more: saving must be refused with a message instead of
    // making a second cost for one PDF.
    dok.sg->SetRow(1);
    RunHandler([&] { dok.bZapiszClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ten koszt został już zapisany!"))) << komunikaty().toStdString();
    dok.close();

    TeWspolnota_Koszty koszty(okno.get());
    koszty.Ustaw(w);
    koszty.show();
    QCoreApplication::processEvents();
    koszty.belka->SetTypOkresu(tzWszystko);
    koszty.Refill();
    // One row, although the store also holds the cost "K/0", which has no community.
    ASSERT_EQ(wspWiersze(koszty.sg), 1);
    EXPECT_EQ(ObiektWiersza(koszty.sg, 1), koszt);
    koszty.close();
}

TEST_F(WspolnotyOknaPoStarcie, PasekOkresuOdswiezaDokumentyIPolecenieBezWierszaMowi)
{
    auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Grabowa"));
    BazaWspolnot()->AddItem(w);
    auto* d = TDokument::CreateDlaLokalu(0, nullptr, w, nullptr);
    d->SetNazwa(QStringLiteral("Zawiadomienie o zebraniu"));
    // More than two years back, so the document is outside the current month and shows up only
    // when the bar is set to everything.
    d->SetData(Date() - 800);
    BazaDokumentowWspolnot()->AddItem(d);

    // the documents window: a change of the bar alone refills the list
    TeWspolnota_Dokumenty dok(okno.get());
    dok.Ustaw(w);
    dok.show();
    QCoreApplication::processEvents();
    dok.belka->SetTypOkresu(tzMiesiac);
    QCoreApplication::processEvents();
    EXPECT_EQ(wspWiersze(dok.sg), 0);
    dok.belka->SetTypOkresu(tzWszystko);
    // The refill after a change of the bar may come with a delay, so the list is polled for up to
    // 50 times 10 ms, about half a second, and the loop ends as soon as a row appears. The text
    // filter below is checked without waiting.
    for (int i = 0; i < 50 && wspWiersze(dok.sg) == 0; ++i)
        wspCzekaj(10);
    EXPECT_EQ(wspWiersze(dok.sg), 1) << "the bar refills without a change of the text filter";
    dok.eFiltr->setText(QStringLiteral("nie ma takiego"));
    EXPECT_EQ(wspWiersze(dok.sg), 0);
    dok.eFiltr->clear();
    EXPECT_EQ(wspWiersze(dok.sg), 1);
    dok.close();

    // the costs window without a cost: the row commands say so and make nothing
    TeWspolnota_Koszty koszty(okno.get());
    koszty.Ustaw(w);
    koszty.show();
    QCoreApplication::processEvents();
    // Taken before the buttons are clicked, so the comparison after the loop shows that none of
    // the three commands added a cost.
    const int kosztow = BazaKosztow()->Count();
    for (const char* przycisk : {"bSklonuj", "bKorekta", "bRozlicz"}) {
        pudelka.clear();
        ScriptedMessages::instance().clear();
        koszty.findChild<QPushButton*>(QString::fromLatin1(przycisk))->click();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zaznacz koszt w tabeli."))) << przycisk << komunikaty().toStdString();
    }
    EXPECT_EQ(BazaKosztow()->Count(), kosztow);
    koszty.close();

    // the cost documents window: "Odśwież" finds a file put into the folder meanwhile
    TeWspolnota_Koszty_Dokumenty kd(okno.get());
    kd.Ustaw(w);
    kd.show();
    QCoreApplication::processEvents();
    kd.belka->SetTypOkresu(tzWszystko);
    kd.Refill();
    EXPECT_EQ(wspWiersze(kd.sg), 0);
    pudelka.clear();
    ScriptedMessages::instance().clear();
    RunHandler([&] { kd.bZapiszClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zaznacz dokument w tabeli."))) << komunikaty().toStdString();
    {
        // The file goes into the folder for the current day after the window has read an empty
        // list. The inner block closes it, so its content is on disk before "Odśwież" is clicked.
        QFile f(TWoxFolder::GetPath(15, Date()) + QStringLiteral("rachunek.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n%%EOF\n");
    }
    kd.findChild<QPushButton*>(QStringLiteral("bOdswiez"))->click();
    EXPECT_EQ(wspWiersze(kd.sg), 1);
    kd.close();
}

TEST_F(WspolnotyOknaPoStarcie, EdytoryStawekZapisujaWyboryIWiersze)
{
    auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Jesionowa"));
    BazaWspolnot()->AddItem(w);
    // This rate is never added to the store, so the test owns it. It is declared before the editor
    // and so destroyed after it, which keeps the pointer given to Wczytaj() valid for the editor's
    // whole life.
    std::unique_ptr<TStawkaOplat> s(TStawkaOplat::CreateDlaWspolnoty(w));
    s->SetTytulem(QStringLiteral("Garaż"));
    TeWspolnota_Oplata ed;
    ed.Wczytaj(s.get());
    ed.show();
    ed.pc->setCurrentIndex(1);
    ed.clNaliczanie->SetCheckedAt(int(zaGaraz), true);
    // Goes through all items so that exactly one stays checked, whatever the editor had ticked
    // from the rate's initial values. The loop for the multiplier does the same.
    for (int i = 0; i < ed.clNaliczanie->count(); ++i)
        ed.clNaliczanie->SetCheckedAt(i, i == int(zaGaraz));
    for (int i = 0; i < ed.clMnoznik->count(); ++i)
        ed.clMnoznik->SetCheckedAt(i, i == int(razyIleGarazy));
    // The choices are made on page 1 and the rate is checked after the return to page 0, so by
    // then they must have reached the object, without "Gotowe" having been clicked.
    ed.pc->setCurrentIndex(0);
    EXPECT_EQ(s->Naliczanie(), zaGaraz);
    EXPECT_EQ(s->Mnoznik(), razyIleGarazy);
    EXPECT_EQ(s->OpisNaliczania(), QStringLiteral("za garaż"));
    EXPECT_EQ(s->OpisMnoznika(), QStringLiteral("ilość garaży"));
    ed.pc->setCurrentIndex(1);
    QStringList teksty;
    for (int r = 0; r < ed.gObliczanie->Count(); ++r)
        teksty << ed.gObliczanie->CellText(1, r);
    EXPECT_TRUE(teksty.contains(QStringLiteral("za garaż"))) << teksty.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(teksty.contains(QStringLiteral("ilość garaży"))) << teksty.join(QLatin1Char('|')).toStdString();
    ed.pc->setCurrentIndex(0);
    ed.bGotoweClick();
    EXPECT_EQ(ed.result(), QDialog::Accepted);

    // a złoty rate shows "Stawka opłaty:" and no currency row
    QStringList podpisy;
    for (int r = 0; r < ed.gOplata->Count(); ++r)
        podpisy << ed.gOplata->CellText(0, r);
    EXPECT_TRUE(podpisy.contains(QStringLiteral("Stawka opłaty:"))) << podpisy.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(podpisy.contains(QStringLiteral("- waluta")));

    // a price list with a successor shows "Ważna do"; the last one does not
    auto* stara = new TStawkaZaMedia(0, w);
    stara->SetWaznaOd(EncodeDateTime(2025, 1, 1));
    w->StawkiZaMedia()->Add(stara);
    auto* nowa = new TStawkaZaMedia(0, w);
    nowa->SetWaznaOd(EncodeDateTime(2026, 1, 1));
    w->StawkiZaMedia()->Add(nowa);
    // Both price lists are in place before either editor opens, because "Ważna do" depends on a
    // later list: the one from 2025 ends with the start of the one from 2026, which has none after
    // it.
    for (auto [stawka, maDo] : {std::pair{stara, true}, std::pair{nowa, false}}) {
        TeWspolnota_Stawka m;
        m.Wczytaj(stawka);
        QStringList wiersze;
        for (int r = 0; r < m.g->Count(); ++r)
            wiersze << m.g->CellText(0, r);
        EXPECT_EQ(wiersze.contains(QStringLiteral("Ważna do")), maDo) << wiersze.join(QLatin1Char('|')).toStdString();
    }
}

// Choosing a community in the module window carries its old invoices and documents over once:
// of three invoices one is already in the store, so two move and the report names the earlier
// one; choosing it again moves nothing.
TEST_F(WspolnotyOknaPoStarcie, WyborWspolnotyPrzenosiStareFakturyIDokumentyRaz)
{
    auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Wiązowa"));
    // Makes an invoice without a community and outside any store; the caller hands it to one of
    // the lists. The number is what tells the invoices apart here, since date, buyer and amount
    // are the same.
    auto faktura = [&](const char* numer, int kwota) {
        auto* f = new TFaktura();
        f->SetNumer(QString::fromLatin1(numer));
        f->SetDataWystawienia(EncodeDateTime(2024, 3, 1));
        f->Nabywca()->SetFirma(QStringLiteral("Anna Wiąz"));
        auto* t = new TTowar();
        t->WypelnijZDanych(QStringLiteral("Najem sali"), Currency::fromInt(1), QStringLiteral("szt."), Currency::fromInt(kwota),
                           Currency::fromInt(23), QString(), QString(), Currency(), QString(), true);
        f->DodajPozycje(t);
        return f;
    };
    // Has the same number as the first of the three old invoices and is already tied to the
    // community. That makes it the one reported as moved earlier, so 3 old ones give 2 moved, and
    // 1 + 2 = 3 in the store.
    TFaktura* juz = faktura("FV/1/2024", 100);
    juz->SetGUID_Wspolnoty(w->sGUID());
    BazaFakturWspolnot()->AddItem(juz);
    w->StareFaktury()->Add(faktura("FV/1/2024", 100));
    w->StareFaktury()->Add(faktura("FV/2/2024", 100));
    w->StareFaktury()->Add(faktura("FV/3/2024", 100));
    for (const char* nazwa : {"Zawiadomienie o zebraniu", "Uchwała nr 1"}) {
        auto* d = new TDokument();
        d->SetNazwa(QString::fromUtf8(nazwa));
        w->StareDokumenty()->Add(d);
    }
    BazaWspolnot()->AddItem(w);
    // Two premises, so that the count in column 5 of the module's grid has a known value, checked
    // below as "2".
    for (const char* nr : {"1", "2"}) {
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(QString::fromLatin1(nr));
        BazaLokali()->AddItem(l);
    }

    // the window may select its first row as it opens: the report counts from before it opens
    pudelka.clear();
    ScriptedMessages::instance().clear();
    TeWspolnoty* modul = otworzModul();
    ASSERT_NE(modul, nullptr) << komunikaty().toStdString();
    int wiersz = -1;
    // The row is found by its object, so the test doesn't depend on how the grid sorts the
    // communities.
    for (int r = 1; r < modul->sgW->RowCount(); ++r)
        if (ObiektWiersza(modul->sgW, r) == w)
            wiersz = r;
    ASSERT_GT(wiersz, 0);
    for (int wybor = 0; wybor < 2; ++wybor) {
        // The first round keeps its messages, because the move may already have happened while the
        // window was opening. Before the second round they are cleared, so any report found then
        // would mean a second move.
        if (wybor > 0) {
            pudelka.clear();
            ScriptedMessages::instance().clear();
        }
        modul->sgW->SetRow(wiersz);
        ASSERT_TRUE(modul->sgW->OnClick);
        // The handler is called by hand after the row is set, so the choice is repeated in the
        // second round although the row is already the current one.
        modul->sgW->OnClick(modul->sgW);
        const QString k = komunikaty();
        if (wybor == 0) {
            EXPECT_TRUE(k.contains(QStringLiteral("Ilość przeniesionych faktur: 2"))) << k.toStdString();
            EXPECT_TRUE(k.contains(QStringLiteral("Wcześniej przeniesione faktury: 1"))) << k.toStdString();
            EXPECT_TRUE(k.contains(QStringLiteral("Ilość przeniesionych dokumentów: 2"))) << k.toStdString();
        } else {
            EXPECT_FALSE(k.contains(QStringLiteral("Przenios")) || k.contains(QStringLiteral("przeniesionych"))) << k.toStdString();
        }
        EXPECT_EQ(w->IleFaktur(), 3) << wybor;
        EXPECT_EQ(w->IleDokumentow(), 2) << wybor;
        // Empty old lists are what leaves the second choice with nothing to move, and the totals
        // of 3 invoices and 2 documents unchanged.
        EXPECT_EQ(w->StareFaktury()->Count(), 0);
        EXPECT_EQ(w->StareDokumenty()->Count(), 0);
        EXPECT_TRUE(modul->mWspolnota->toPlainText().contains(QStringLiteral("Wspólnota Wiązowa")));
        // the refreshed row still shows its community, and the other rows theirs; counts are numbers
        EXPECT_EQ(ObiektWiersza(modul->sgW, wiersz), w) << wybor;
        EXPECT_EQ(modul->sgW->GetCellDisplayText(5, wiersz), QStringLiteral("2")) << wybor;
        for (int i = 0; i < BazaWspolnot()->Count(); ++i)
            EXPECT_GE(modul->sgW->RowOfObject(dynamic_cast<TWoxBaseObject*>(BazaWspolnot()->GetItem(i))), 0) << i;
    }
}

// The rates window's "Nowa opłata dla całej wspólnoty" as a user fills it: the title typed into
// "Tytułem" and Enter moves on in the sheet (the window stays and keeps the title); choosing
// "ilość osób" on "Obliczanie" renames "Opis mnożnika" at once; the list then counts the
// persons whole ("5", not the money text "5,–").
TEST_F(WspolnotyOknaPoStarcie, NowaOplataEnterWTytuleMnoznikOsobIIloscWWykazie)
{
    auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Lipowa"));
    BazaWspolnot()->AddItem(w);
    // Two persons in one premises and three in the other: the total of 5 is what the list must
    // show for a charge multiplied by persons.
    for (auto [numer, osob] : {std::pair{"1", 2}, std::pair{"2", 3}}) {
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(QString::fromLatin1(numer));
        l->SetPowierzchniaLokalu(Currency::fromInt(50));
        l->SetIloscOsob(osob);
        BazaLokali()->AddItem(l);
    }
    // the rubbish charge by persons, in force
    auto* smieci = TStawkaOplat::CreateDlaWspolnoty(w);
    smieci->SetTytulem(QStringLiteral("Śmieci"));
    smieci->SetStawka(Currency::fromInt(12));
    smieci->SetNaliczanie(zaWszystkich);
    smieci->SetMnoznik(razyIleOsob);
    smieci->SetWlaczona(true);
    smieci->SetWaznaOd(0);
    BazaStawekOplat()->AddItem(smieci);
    // Sends the text one character at a time to the widget that has the focus at that moment. The
    // focus is asked for again at each character, because the first one may open a cell editor
    // that takes over the rest. The given widget is used when nothing has the focus.
    auto wpisz = [](QWidget* cel, const QString& tekst) {
        for (const QChar c : tekst) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : cel, &e);
        }
    };
    auto klawisz = [](QWidget* cel, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : cel, &e);
    };
    bool otwartePoEnter = false;
    QString opisMnoznika, iloscWWykazie;
    {
        OdpowiedzOknuWspolnot odp;
        odp.Dodaj("TeWspolnota_Stawki", [&](QWidget* okienko) {
            auto* s = static_cast<TeWspolnota_Stawki*>(okienko);
            // Added from inside the step for the rates window, since the charge editor opens from
            // there. The helper is polling again by then, so it finds the inner window while
            // bNowaOplataClick() is blocked.
            odp.Dodaj("TeWspolnota_Oplata", [&](QWidget* o) {
                auto* ed = static_cast<TeWspolnota_Oplata*>(o);
                o->activateWindow();
                int tytul = -1;
                for (int r = 0; r < ed->gOplata->RowCount(); ++r)
                    if (ed->gOplata->CellText(0, r) == QStringLiteral("Tytułem"))
                        tytul = r;
                ASSERT_GE(tytul, 0);
                ed->gOplata->setFocus();
                ed->gOplata->FocusCell(1, tytul, true);
                wpisz(ed->gOplata, QStringLiteral("Wywóz śmieci"));
                klawisz(ed->gOplata, Qt::Key_Return);
                QCoreApplication::processEvents();
                // Read after pending events have run, so that a close queued by Enter would show
                // here as well.
                otwartePoEnter = ed->isVisible() && ed->result() != QDialog::Accepted;
                ed->pc->setCurrentIndex(1);
                const int wszyscy = 1;   // "dla wszystkich"
                ed->clNaliczanie->setCurrentRow(wszyscy);
                // The tick is set on the item itself, after making it current, so the window has
                // to react to the list's own change signals, as it does for a user.
                ed->clNaliczanie->item(wszyscy)->setCheckState(Qt::Checked);
                const int osoby = int(razyIleOsob);
                ed->clMnoznik->setCurrentRow(osoby);
                ed->clMnoznik->item(osoby)->setCheckState(Qt::Checked);
                // Read before the page is changed and before "Gotowe", since the description has
                // to change at the moment of the choice.
                for (int r = 0; r < ed->gObliczanie->RowCount(); ++r)
                    if (ed->gObliczanie->CellText(0, r) == QStringLiteral("Opis mnożnika"))
                        opisMnoznika = ed->gObliczanie->CellText(1, r);
                ed->pc->setCurrentIndex(0);
                ed->bGotoweClick();
            });
            s->pc->setCurrentIndex(1);
            RunHandler([s] { s->bNowaOplataClick(); });
            // The list is read after the editor has closed, on the row of the rubbish charge made
            // beforehand and not on the new one. Column 9 has to show its number of persons, 2 + 3
            // = 5.
            for (int r = s->sgOplaty->FirstDataRow(); r <= s->sgOplaty->LastDataRow(); ++r)
                if (auto* st = dynamic_cast<TStawkaOplat*>(ObiektWiersza(s->sgOplaty, r));
                    st && st->Tytulem() == QStringLiteral("Śmieci"))
                    iloscWWykazie = s->sgOplaty->GetCellDisplayText(9, r);
            s->reject();
        });
        RunHandler([&] { w->EdytujStaleOplaty(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    EXPECT_TRUE(otwartePoEnter) << "Enter in the sheet never closes the window";
    TStawkaOplat* nowa = nullptr;
    // The new charge is the one that belongs to this community and is not the charge the test
    // added itself.
    for (int i = 0; i < BazaStawekOplat()->Count(); ++i)
        if (auto* st = dynamic_cast<TStawkaOplat*>(BazaStawekOplat()->GetItem(i)); st && st->GetWspolnota() == w && st != smieci)
            nowa = st;
    ASSERT_NE(nowa, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(nowa->Tytulem(), QStringLiteral("Wywóz śmieci"));
    EXPECT_EQ(nowa->Mnoznik(), razyIleOsob);
    EXPECT_EQ(opisMnoznika, QStringLiteral("ilość osób"));
    EXPECT_EQ(iloscWWykazie.trimmed(), QStringLiteral("5"));
}

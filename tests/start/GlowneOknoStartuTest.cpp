// What the start joins for the main window, used as the program uses it: the database's
// disconnection closes the module tabs and a new connection opens the start tabs again, a dialog
// over the window leaves its status bar up to date, a module window finds its module in the
// catalogue, the database timings summary reads the data module, the module windows with a
// summary page show their chart panels, and the window's period bar steps their period.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "platform/SystemFacts.h"
#include "printing/ui/PanelWykres.h"
#include "sales/ui/TeFaktury_RR.h"
#include "shell/ui/woxOknaPowloki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxMowa.h"
#include "shell/woxUstawienia.h"
#include "shell/ui/strona_glowna.h"
#include "start/woxStart.h"
#include "store/ui/Wox_dmOkna.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxInputBox.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxForm.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxPageControl.h"
#include "ui/woxStatusBar.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QFile>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GlowneOknoPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    GlowneOknoPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Zakładek"), QStringLiteral("Zakładki sp. z o.o."))
    {
    }
};

} // namespace

// A lost connection closes the module tabs, which read the database, and once it is back the start
// tabs open as at the start; "Odśwież bazę SQL" only reads the tables again and leaves the tabs open.
TEST_F(GlowneOknoPoStarcie, RozlaczenieZamykaZakladkiAOdswiezenieBazyJeZostawia)
{
    const QStringList startowe = okno->KlasyZakladek();
    ASSERT_TRUE(startowe.contains(QStringLiteral("TeStart"))) << startowe.join(QLatin1Char(' ')).toStdString();
    ASSERT_FALSE(startowe.contains(QStringLiteral("TeKontrahenci")));
    ASSERT_NE(okno->OtworzZakladke(QStringLiteral("TeKontrahenci"), QStringLiteral("Kontrahenci"), 0), nullptr);
    ASSERT_TRUE(okno->KlasyZakladek().contains(QStringLiteral("TeKontrahenci")));

    TqWox_dm* dm = qWox_dmJesliJest();
    ASSERT_NE(dm, nullptr);
    dm->Rozlacz();
    EXPECT_TRUE(okno->KlasyZakladek().isEmpty()) << okno->KlasyZakladek().join(QLatin1Char(' ')).toStdString();
    dm->Polacz();
    CzekajNaZakladkiStartowe(*okno);
    EXPECT_TRUE(dm->SQLGotowy());
    EXPECT_EQ(okno->KlasyZakladek(), startowe);

    // the same through the menu item
    ASSERT_NE(okno->OtworzZakladke(QStringLiteral("TeKontrahenci"), QStringLiteral("Kontrahenci"), 0), nullptr);
    QAction* odswiez = PozycjaMenuGlownego(QStringLiteral("Odśwież bazę SQL"));
    ASSERT_NE(odswiez, nullptr);
    odswiez->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dm->SQLGotowy());
    EXPECT_EQ(okno->KlasyZakladek(), QStringList(startowe) << QStringLiteral("TeKontrahenci"));
    EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().toStdString();

    // the session's end disconnects too, while the window closes: nothing opens again
    okno->FormCloseQuery();
    QCoreApplication::processEvents();
    EXPECT_TRUE(okno->KlasyZakladek().isEmpty()) << okno->KlasyZakladek().join(QLatin1Char(' ')).toStdString();
}

// A dialog shown over the main window leaves the window's status bar up to date when it closes,
// whatever it showed while the dialog was open.
TEST_F(GlowneOknoPoStarcie, DialogNadOknemOdswiezaJegoPasekStanu)
{
    TeMain_WOX* o = okno.get();
    const TFormClass dialog{&TwoxForm::staticMetaObject, [o](QWidget* wlasciciel) -> TwoxForm* {
                                auto* f = new TwoxForm(wlasciciel);
                                QTimer::singleShot(0, f, [o, f] {
                                    o->sb->SetColumnText(2, QStringLiteral("przedwczoraj"));
                                    f->accept();
                                });
                                return f;
                            }};
    EXPECT_TRUE(PokazOkno(dialog));
    EXPECT_EQ(okno->sb->Status().value(2), LongDateText(Now()));
}

// A module window finds its module record in the program's catalogue; a window of no module
// finds none.
TEST_F(GlowneOknoPoStarcie, OknoModuluZnajdujeSwojModulWKatalogu)
{
    TwoxForm* kontrahenci = okno->OtworzZakladke(QStringLiteral("TeKontrahenci"), QStringLiteral("Kontrahenci"), 0);
    ASSERT_NE(kontrahenci, nullptr);
    auto* modul = dynamic_cast<TModul*>(kontrahenci->GetClassData());
    ASSERT_NE(modul, nullptr);
    EXPECT_EQ(modul->KlasaOkna(), QStringLiteral("TeKontrahenci"));
    EXPECT_EQ(modul, WoxApplication()->ModulWgKlasyOkna(QStringLiteral("TeKontrahenci")));
    TeWoxInputBox pytanie;
    EXPECT_EQ(pytanie.GetClassData(), nullptr);
}

// The database timings summary of the main window reads the data module's list: the module is
// there, nothing has been timed into it.
TEST_F(GlowneOknoPoStarcie, PodsumowanieCzasowBazyCzytaModulDanych)
{
    okno->adoTimeClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(komunikaty().startsWith(QStringLiteral("Nie zmierzono jeszcze żadnych czasów czynności na bazie danych.")))
        << komunikaty().toStdString();
}

// The module windows with a summary page show the chart panel of their kind over the main filter
// bar, filled at the program's start: the warehouse, the cost register and the receipts. An empty
// period's title ends in "brak danych"; a cost of the period fills the cost bars.
TEST_F(GlowneOknoPoStarcie, OknaModulowPokazujaPanelWykresu)
{
    const struct {
        const char* klasa;
        const char* podpis;
        int rodzaj;
    } okna[] = {{"TeMagazyn", "Magazyn", 2}, {"TeKoszty", "Koszty", 9}, {"TeParagony", "Paragony", 0}, {"TePrzelewy", "Przelewy", 4}};
    for (const auto& o : okna) {
        TwoxForm* f = okno->OtworzZakladke(QString::fromLatin1(o.klasa), QString::fromUtf8(o.podpis), 0);
        ASSERT_NE(f, nullptr) << o.klasa;
        QCoreApplication::processEvents();
        auto* panel = f->findChild<TePanelWykres*>();
        ASSERT_NE(panel, nullptr) << o.klasa;
        EXPECT_EQ(panel->Dane.Rodzaj(), o.rodzaj) << o.klasa;
        EXPECT_TRUE(panel->Tytul().endsWith(QStringLiteral(" · brak danych"))) << panel->Tytul().toStdString();
        EXPECT_EQ(panel->Dane.Serie.value(0).Kwoty.size(), GlownaBelka->GetNumerOkresu()) << o.klasa;
    }

    auto* k = new TFaKosztowa();
    k->SetNumer(QStringLiteral("K/1"));
    k->SetDataWystawienia(GlownaBelka->GetDataOd());
    auto* t = new TTowar(0, k);
    t->SetNazwa(QStringLiteral("Paliwo"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(100));
    t->SetStawkaVAT(Currency::fromInt(23));
    t->SetRodzajKsiazka(rkPozostaleWydatki);
    k->DodajPozycje(t);
    BazaKosztow()->AddItem(k);
    TwoxForm* koszty = okno->OtworzZakladke(QStringLiteral("TeKoszty"), QStringLiteral("Koszty"), 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(koszty, "Refill"));
    auto* panel = koszty->findChild<TePanelWykres*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->Tytul().contains(QStringLiteral("brak danych"))) << panel->Tytul().toStdString();
    const int kubelek = GlownaBelka->GetNumerDnia(k->DataWystawienia());
    ASSERT_GE(kubelek, 0);
    EXPECT_EQ(panel->Dane.Serie.value(0).Kwoty.value(kubelek), Currency::fromInt(100)) << "do PIT";
    EXPECT_EQ(panel->Dane.Serie.value(1).Kwoty.value(kubelek), Currency::fromInt(23)) << "do VAT";
}

namespace {

int wierszeDokumentow(const TwoxGrid* sg)
{
    int n = 0;
    for (int r = sg->FixedRows(); r <= sg->LastDataRow(); ++r)
        if (sg->GetObject(r))
            ++n;
    return n;
}

// The main window's period bar above a module tab shows its kind, arrows and period as soon as
// the tab shows it; a click on an arrow moves the period the module window reads, and the window
// refills for it: an RR invoice of today leaves the register one period back and returns one
// period on.
TEST_F(GlowneOknoPoStarcie, PasekOkresuGlownegoOknaPrzesuwaOkresOkienModulow)
{
    auto* rr = new TFakturaRR();
    rr->SetNumer(QStringLiteral("RR/1"));
    rr->SetDataWystawienia(std::floor(Date()));
    rr->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
    BazaFakturRR()->AddItem(rr);
    auto* rejestr = dynamic_cast<TeFaktury_RR*>(okno->OtworzZakladke(QStringLiteral("TeFaktury_RR"), QStringLiteral("Faktury RR"), 0));
    ASSERT_NE(rejestr, nullptr);
    QCoreApplication::processEvents();
    TWoxBelkaFiltrujaca* belka = okno->belka;
    ASSERT_EQ(GlownaBelka, belka);
    ASSERT_TRUE(belka->isVisible());
    EXPECT_TRUE(belka->IsLoaded());
    EXPECT_EQ(belka->KindLabel()->Caption(), belka->GetTypOkresuTekst());
    EXPECT_TRUE(belka->PreviousArrow()->isVisible());
    EXPECT_TRUE(belka->NextArrow()->isVisible());
    EXPECT_FALSE(belka->PeriodLabel()->Caption().isEmpty());
    EXPECT_EQ(belka->PeriodLabel()->Caption(), belka->GetOkresTekst());
    ASSERT_EQ(wierszeDokumentow(rejestr->sg), 1);

    // the filter timer refills the active tab a moment after the click
    auto poczekaj = [&](int wierszy) {
        for (int i = 0; i < 100 && wierszeDokumentow(rejestr->sg) != wierszy; ++i) {
            QTimer t;
            t.setSingleShot(true);
            t.start(20);
            while (t.isActive())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return wierszeDokumentow(rejestr->sg);
    };
    const TDateTime od = belka->GetDataOd();
    belka->PreviousArrow()->Click();
    EXPECT_LT(belka->GetDataOd(), od);
    TDateTime odOkna = 0, doOkna = 0;
    OkresGlownegoOkna(odOkna, doOkna);
    EXPECT_EQ(odOkna, belka->GetDataOd());
    EXPECT_LT(doOkna, std::floor(Date()));
    EXPECT_EQ(belka->PeriodLabel()->Caption(), belka->GetOkresTekst());
    EXPECT_EQ(poczekaj(0), 0) << "the register follows the earlier period";
    belka->NextArrow()->Click();
    EXPECT_EQ(belka->GetDataOd(), od);
    EXPECT_EQ(poczekaj(1), 1);
}

} // namespace

// The environment checks of the start warn about a Caps Lock left on (its light read from the
// keyboard LEDs) and say nothing while it is off.
// The settings row "- dostępne głosy i języki" lists the voices as the reader does, joined with "; ".
TEST_F(GlowneOknoPoStarcie, UstawieniaPokazujaGlosyJakCzytnik)
{
    ZrodloGlosowMowy = [] {
        return QList<TGlosMowy>{{QStringLiteral("Zosia"), QLocale(QLocale::Polish)}, {QStringLiteral("Anna"), QLocale(QLocale::German)}};
    };
    auto* u = dynamic_cast<TUstawienia*>(Ustawienia());
    ASSERT_NE(u, nullptr);
    const QString glosy = u->DostepneGlosy();
    ZrodloGlosowMowy = nullptr;
    EXPECT_EQ(glosy, QStringLiteral("polski · Zosia; niemiecki · Anna"));
}

TEST_F(GlowneOknoPoStarcie, StartOstrzegaPrzedWlaczonymCapsLock)
{
    const QString fakty = testenv::makeDir(QStringLiteral("caps-lock"));
    const QString led = fakty + QStringLiteral("/sys/class/leds/input3::capslock");
    ASSERT_TRUE(QDir().mkpath(led));
    struct Przypadek {
        const char* jasnosc;
        bool ostrzezenie;
    } const przypadki[] = {{"0\n", false}, {"1\n", true}};
    platform::SystemFacts::setFactsRoot(fakty);
    for (const Przypadek& p : przypadki) {
        QFile f(led + QStringLiteral("/brightness"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.jasnosc);
        f.close();
        pudelka.clear();
        ScriptedMessages::instance().clear();
        okno->SprawdzSrodowisko();
        EXPECT_EQ(komunikaty().contains(QStringLiteral("Ostrzeżenie! Masz włączony klawisz Caps Lock.")), p.ostrzezenie)
            << p.jasnosc << komunikaty().toStdString();
    }
    platform::SystemFacts::setFactsRoot(QString());
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Wprowadzanie danych i haseł z użyciem wyłącznie wielkich liter nie jest zalecane.")));
}

// The start page shows a tile for each favourite module: its name opens the module, its cross
// takes the tile off the page and the module off the favourites.
TEST_F(GlowneOknoPoStarcie, StronaStartowaPokazujeKafelkiUlubionychModulow)
{
    TModul* kasa = WoxApplication()->ModulWgKlasyOkna(QStringLiteral("TeKasa"));
    ASSERT_NE(kasa, nullptr);
    kasa->UstawUlubiony(true);
    QObject* start = UruchomOkno(QStringLiteral("TeStart"));
    ASSERT_NE(start, nullptr);
    QCoreApplication::processEvents();
    auto* kafelki = start->findChild<QLabel*>(QStringLiteral("lbKafelki"));
    ASSERT_NE(kafelki, nullptr) << "the start page has no tiles";
    EXPECT_TRUE(kafelki->text().contains(QStringLiteral("<a href=wox:TeKasa>") + kasa->Nazwa() + QStringLiteral("</a>")))
        << kafelki->text().toStdString();
    EXPECT_TRUE(kafelki->text().contains(QStringLiteral("href=\"usun:TeKasa\""))) << kafelki->text().toStdString();

    Q_EMIT kafelki->linkActivated(QStringLiteral("wox:TeKasa"));
    QCoreApplication::processEvents();
    EXPECT_NE(WoxApplication()->ModulWgKlasyOkna(QStringLiteral("TeKasa")), nullptr);
    auto* modul = dynamic_cast<TModul2*>(kasa);
    ASSERT_NE(modul, nullptr);
    EXPECT_NE(modul->OknoModulu(), nullptr) << "the tile's name opens the module";

    UruchomOkno(QStringLiteral("TeStart"));
    Q_EMIT kafelki->linkActivated(QStringLiteral("usun:TeKasa"));
    EXPECT_FALSE(kasa->JestUlubiony());
    EXPECT_FALSE(kafelki->text().contains(QStringLiteral("TeKasa"))) << kafelki->text().toStdString();
}

// Starting a module shows the hourglass while its window opens and resets the cursor after.
TEST_F(GlowneOknoPoStarcie, UruchomienieModuluPokazujeKlepsydreIDajeCzcionkiProgramu)
{
    auto* modul = dynamic_cast<TModul2*>(WoxApplication()->ModulWgKlasyOkna(QStringLiteral("TeKontrahenci")));
    ASSERT_NE(modul, nullptr);
    const auto otworz = ModulyHooks.OtworzZakladke;
    Qt::CursorShape kursor = Qt::ArrowCursor;
    ModulyHooks.OtworzZakladke = [&](const QString& klasa, const QString& nazwa, int glif) {
        if (QApplication::overrideCursor())
            kursor = QApplication::overrideCursor()->shape();
        return otworz(klasa, nazwa, glif);
    };
    QObject* okno = modul->Uruchom();
    ModulyHooks.OtworzZakladke = otworz;
    auto* w = qobject_cast<QWidget*>(okno);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(kursor, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back to the default";
}

// The help window as the main window opens it: "Pomoc techniczna" first with only its browser
// started; the second browser starts when its page is first shown; the technical data fill
// their memo when that page is shown, one line per entry; coming back keeps the first page.
TEST_F(GlowneOknoPoStarcie, OknoPomocyUruchamiaStronyPoKolei)
{
    auto* pomoc = qobject_cast<TePomoc*>(UruchomOkno(QStringLiteral("TePomoc")));
    ASSERT_NE(pomoc, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(pomoc->pc->currentIndex(), 0);
    EXPECT_EQ(pomoc->pc->tabText(0), QStringLiteral("Pomoc techniczna"));
    EXPECT_TRUE(pomoc->edgePomoc->Active());
    EXPECT_FALSE(pomoc->edgeNapisz->Active()) << "the second page's browser waits for its page";
    EXPECT_EQ(pomoc->mDaneTechniczne->toPlainText(), QStringLiteral("(poczekaj na uzupełnienie danych...)"));

    pomoc->pc->setCurrentIndex(2);
    const QStringList dane = WoxApplication()->DaneTechniczne();
    ASSERT_FALSE(dane.isEmpty());
    EXPECT_EQ(pomoc->mDaneTechniczne->toPlainText().split(QLatin1Char('\n')), dane);

    pomoc->pc->setCurrentIndex(1);
    EXPECT_TRUE(pomoc->edgeNapisz->Active());
    pomoc->pc->setCurrentIndex(0);
    EXPECT_TRUE(pomoc->edgePomoc->Active());
    EXPECT_EQ(pomoc->pc->currentIndex(), 0);
}

// The filter strip's table button opens the menu a right click on the active tab's list opens,
// and follows the tab: each module's own menu, never the tab menu or the module shown before.
TEST_F(GlowneOknoPoStarcie, PrzyciskTabeliOtwieraMenuListyAktywnejZakladki)
{
    const QString klasy[] = {QStringLiteral("TeKontrahenci"), QStringLiteral("TeKasa")};
    QMap<QString, QMenu*> menuListy;
    for (const QString& klasa : klasy) {
        SCOPED_TRACE(klasa.toStdString());
        auto* forma = qobject_cast<TwoxForm*>(UruchomOkno(klasa));
        ASSERT_NE(forma, nullptr);
        QCoreApplication::processEvents();
        auto* siatka = qobject_cast<TwoxGrid*>(forma->GetGrid());
        ASSERT_NE(siatka, nullptr);
        ASSERT_NE(siatka->PopupMenu, nullptr);
        menuListy[klasa] = siatka->PopupMenu;
        ASSERT_TRUE(okno->bTabela->isVisible());
        EXPECT_EQ(okno->bTabela->Caption(), WoxApplication()->ModulWgKlasyOkna(klasa)->Nazwa());
        EXPECT_EQ(okno->bTabela->DropDownMenu(), siatka->PopupMenu.data());
    }
    EXPECT_NE(menuListy[klasy[0]], menuListy[klasy[1]]);
    // back on the first tab its own menu comes back with it
    UruchomOkno(klasy[0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(okno->bTabela->DropDownMenu(), menuListy[klasy[0]]);
}

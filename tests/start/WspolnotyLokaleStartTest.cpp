// The premises windows as the program runs them, offscreen through its own start: "Lokator /
// Lokale" and "Lokator / Budynki" from the main menu, the buildings page of a fixture community
// checked as HTML with a link click, the premises editor's statement, password and meters, the
// premises list's old-format mark, fee tab, payment demand and new payment, and the CSV import.
#include "DrukPrzezDialog.h"
#include "GlowneOknoWTescie.h"
#include "ScriptedMessages.h"
#include "TekstNaStroniePdf.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "finance/woxWezwania.h"
#include "printing/ui/woxWydruk.h"
#include "modules/housing/ui/TeBudynki.h"
#include "modules/housing/ui/TeLokal.h"
#include "modules/housing/ui/TeLokal_Naliczenia.h"
#include "modules/housing/ui/TeLokale.h"
#include "modules/housing/ui/TeWspolnota_Liczniki.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "platform/CodePages.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMultiSelCheckBox.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <QDate>
#include <functional>

namespace {

// Runs the step on the first modal window of the class that shows; any other modal dialog is
// closed, so that a test never hangs.
class OknoModalneLokali {
public:
    // The class name is kept as a bare pointer, so the caller passes a literal. A null step is
    // allowed: the matching window is then closed like the rest, so "QDialog" with nullptr refuses
    // whatever dialog comes up. Create the object before the call that opens the window, because
    // that call does not return until the window closes.
    OknoModalneLokali(const char* klasa, std::function<void(QDialog*)> krok) : klasa_(klasa), krok_(std::move(krok))
    {
        timer_.setInterval(5);
        // A modal dialog runs its own event loop inside the call under test, and this timer keeps
        // firing in that loop, which is how the test gets a turn while its own code is blocked.
        // The lambda holds this, and the timer is a member, so the polling ends with the object.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d->property("lokOdpowiedziano").isValid())
                return;
            // The mark is set before the answer is queued. The timer ticks again after 5 ms,
            // possibly with the dialog still open, and without the mark the same window would be
            // answered twice.
            d->setProperty("lokOdpowiedziano", true);
            // The name is recorded for foreign dialogs too, so a test that compares the list also
            // notices a window it did not expect.
            otwarte << QString::fromLatin1(d->metaObject()->className());
            // inherits also accepts subclasses of the named class.
            if (d->inherits(klasa_) && krok_) {
                // The step is queued rather than run here, so the timer's handler returns first
                // and a step that opens a further modal window does not block the polling. With d
                // as the context the call is dropped if the dialog is destroyed before it runs.
                QTimer::singleShot(0, d, [this, d] { krok_(d); });
                return;
            }
            QTimer::singleShot(0, d, [d] { d->reject(); });
        });
        timer_.start();
    }
    // Class names of the dialogs met so far, in the order they appeared; it stays empty when no
    // modal dialog was opened.
    QStringList otwarte;

private:
    const char* klasa_;
    std::function<void(QDialog*)> krok_;
    QTimer timer_;
};

// Finds an entry one level below a main menu heading by its visible text, with the "&" shortcut
// marks removed from a copy of it. Returns null when the menu, the heading or the entry is
// missing, so callers assert on it before triggering.
QAction* lokMenu(TeMain_WOX& okno, const QString& gora, const QString& pozycja)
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

// Counts the rows that carry a record. Row 0 is skipped as the header, and rows without an object,
// such as a blank line in an empty table, do not count.
int lokWiersze(TwoxGrid* sg)
{
    int n = 0;
    for (int r = 1; r < sg->RowCount(); ++r)
        if (ObiektWiersza(sg, r))
            ++n;
    return n;
}

// The search starts below the header, so a found row is at least 1 and -1 means absent; that is
// why callers test for greater than 0. Records are compared by pointer, not by content.
int lokWierszObiektu(TwoxGrid* sg, TWoxBaseObject* o)
{
    for (int r = 1; r < sg->RowCount(); ++r)
        if (ObiektWiersza(sg, r) == o)
            return r;
    return -1;
}

// A failed assertion here leaves this helper but not the calling test. Only the current row is
// moved; a test that needs the details of the chosen premises calls sgClick afterwards.
void lokZaznacz(TwoxGrid* sg, TWoxBaseObject* o)
{
    const int r = lokWierszObiektu(sg, o);
    ASSERT_GT(r, 0);
    sg->SetRow(r);
}

class LokaleOknaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    LokaleOknaPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Zarządca Lokali Okna"), QStringLiteral("Administrator Lokali sp. z o.o."))
    {
    }
    TWspolnota* wspolnota(const QString& nazwa)
    {
        auto* w = TWspolnota::CreateZNazwa(nazwa);
        BazaWspolnot()->AddItem(w);
        return w;
    }
    // The area is preset to 50 and the premises is active; a test that depends on shares or
    // per-area rates sets its own area afterwards. A negative floor stands for the cellar.
    TLokal* lokal(TWspolnota* w, const QString& numer, const QString& budynek, const QString& klatka, int pietro,
                  const QString& nazwisko)
    {
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(numer);
        l->SetBudynek(budynek);
        l->SetKlatka(klatka);
        l->SetPietro(pietro);
        l->SetAktywny(true);
        l->SetPowierzchniaLokalu(Currency::fromInt(50));
        l->Dane()->SetNazwisko(nazwisko);
        BazaLokali()->AddItem(l);
        return l;
    }
    // The charge has a single component of price times quantity 1, so its total is exactly the
    // given amount: 120 gives 120,00. The change is announced after the record is in the base, not
    // before.
    TNaliczenie* naliczenie(TLokal* l, TDateTime data, int kwota)
    {
        auto* n = TNaliczenie::CreateDlaLokalu(l, 0, 0, false);
        n->SetData(data);
        n->SetOpisNaliczenia(QStringLiteral("Opłaty za lokal"));
        n->Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("lok."), Currency::fromInt(kwota), Currency::fromInt(1),
                                                     QStringLiteral("Eksploatacja"), skEksploatacja));
        BazaNaliczen()->AddItem(n);
        WspolnotyZmienione();
        return n;
    }
    // The amount is positive and works against the charges: 100 charged and 60 paid leave a
    // balance of -40.
    TLokatorWplata* wplata(TLokal* l, TDateTime data, int kwota)
    {
        auto* p = TLokatorWplata::CreateDlaLokalu(l, data, Currency::fromInt(kwota));
        p->SetTytulem(QStringLiteral("czynsz"));
        BazaWplat()->AddItem(p);
        WspolnotyZmienione();
        return p;
    }
    // Called before a step whose messages are checked, so that a text left by an earlier step
    // can't satisfy the check.
    void wyczysc()
    {
        pudelka.clear();
        ScriptedMessages::instance().clear();
    }
};

} // namespace

TEST_F(LokaleOknaPoStarcie, MenuLokatoraOtwieraLokaleIBudynki)
{
    // The first pair is written out in full so that the list gets its element type from it; the
    // second can then be plain braces.
    for (const auto& [pozycja, klasa] : {std::pair{"Lokale", "TeLokale"}, {"Budynki", "TeBudynki"}}) {
        wyczysc();
        QAction* a = lokMenu(*okno, QStringLiteral("Lokator"), QString::fromUtf8(pozycja));
        ASSERT_NE(a, nullptr) << pozycja;
        a->trigger();
        QCoreApplication::processEvents();
        bool jest = false;
        // The form is looked for by class among the main window's descendants, since the menu
        // action hands back no pointer to what it opened.
        for (TwoxForm* f : okno->findChildren<TwoxForm*>())
            jest = jest || f->inherits(klasa);
        EXPECT_TRUE(jest) << pozycja << "\n" << komunikaty().toStdString();
        // An entry that merely reports that the function is not available yet would also react to
        // the click, so that message is ruled out separately.
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
    }
}

TEST_F(LokaleOknaPoStarcie, StronaBudynkowZSaldamiPiwnicaIEscapowaniem)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota <Różana>"));
    // The page is expected to hold "Kowalski<BR>", so the first name must be left out there.
    TLokal* dluznik = lokal(w, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"), 1, QStringLiteral("Kowalski Jan"));
    TLokal* nadplata = lokal(w, QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("Nowak"));
    TLokal* zero = lokal(w, QStringLiteral("3"), QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("Zieliński"));
    // The surname carries markup and a script element, to show that record text reaches the page
    // escaped. Floor -1 puts the premises in the cellar.
    TLokal* piwnica = lokal(w, QStringLiteral("P1"), QStringLiteral("A"), QStringLiteral("1"), -1,
                            QStringLiteral("<b>Wiśniewska</b><script>alert(1)</script>"));
    // These two records give the balances checked below: 0 - 120 = -120,00 for the first premises
    // and +45,00 for the second, while the other two have neither charge nor payment and stay at
    // zero.
    naliczenie(dluznik, Date() - 5, 120);
    wplata(nadplata, Date() - 3, 45);

    TeBudynki b(okno.get());
    // The community tabs are filled before the page is built, because the page is drawn for the
    // community of the current tab. With one community in the base there is exactly one tab.
    b.WypelnijZakladki();
    ASSERT_EQ(b.tcWspolnota->count(), 1);
    b.Buduj();
    const QString strona = b.edge->Body();
    // The form itself is not shown in this test, so isVisible would be false; isVisibleTo tells
    // whether the browser would appear once its form does.
    EXPECT_TRUE(b.edge->isVisibleTo(&b));
    EXPECT_EQ(b.edge->H1(), QStringLiteral("Wspólnota &lt;Różana&gt;"));
    // the page runs no scripts: a record text shows as text
    EXPECT_FALSE(b.edge->ScriptEnabled());
    EXPECT_FALSE(strona.contains(QStringLiteral("<script")));
    EXPECT_FALSE(strona.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(strona.contains(QStringLiteral("&lt;b&gt;Wiśniewska&lt;/b&gt;&lt;script&gt;alert(1)&lt;/script&gt;"))) << strona.toStdString();
    // a debt white on red, an overpayment green with "+", nothing for a zero balance
    EXPECT_TRUE(strona.contains(QStringLiteral("Kowalski<BR><span class=whiteOnRed>-120,00</span>"))) << strona.toStdString();
    EXPECT_TRUE(strona.contains(QStringLiteral("Nowak<BR><span class=green>+45,00</span>"))) << strona.toStdString();
    EXPECT_TRUE(strona.contains(QStringLiteral("Zieliński<BR><span></span>"))) << strona.toStdString();
    // floors from the top down, the cellar too, below the ground floor
    const int pietro1 = strona.indexOf(QStringLiteral("<label> Ip. </label>"));
    const int parter = strona.indexOf(QStringLiteral("<label> parter </label>"));
    const int piwn = strona.indexOf(QStringLiteral("<label> piwnica </label>"));
    // indexOf gives -1 for a missing label. Asserting the first position is enough, since a
    // missing later label would then fail its "less than" comparison.
    ASSERT_GE(pietro1, 0);
    EXPECT_LT(pietro1, parter);
    EXPECT_LT(parter, piwn);
    // The link has to come after the cellar label, which proves that the premises is listed under
    // that floor and not merely somewhere on the page.
    EXPECT_GT(strona.indexOf(QStringLiteral("href=lokal:") + piwnica->sGUID()), piwn);
    EXPECT_TRUE(b.edge->CSS().contains(QStringLiteral(".whiteOnRed {color: white; background-color: #CB3F1A")));
    (void)zero;

    // a click on a premises opens its editor, then the page is drawn again
    {
        // The number is changed on the record itself while the editor is open, then the editor is
        // closed through its own button. The cast is valid because the helper passes on only
        // windows of the class named here.
        OknoModalneLokali odp("TeLokal", [dluznik](QDialog* d) {
            dluznik->SetNrLokalu(QStringLiteral("77"));
            static_cast<TeLokal*>(d)->bGotowe->click();
        });
        // Set by the handler: true means that it dealt with the link itself and the browser must
        // stay on the page.
        bool anuluj = false;
        // as the browser hands it: the braces percent-encoded
        b.NawigacjaStart(QUrl(QStringLiteral("LOKAL:") + QString::fromLatin1(QUrl::toPercentEncoding(dluznik->sGUID()))), anuluj);
        EXPECT_TRUE(anuluj);
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TeLokal")}) << komunikaty().toStdString();
        // The page is read afresh after the click; the earlier text in strona is a copy and would
        // still show number 1.
        EXPECT_TRUE(b.edge->Body().contains(QStringLiteral("<span class=nrLokalu>77</span>")));
    }
    // any other target navigates as usual
    bool anuluj = false;
    b.NawigacjaStart(QUrl(QStringLiteral("https://example.com/")), anuluj);
    EXPECT_FALSE(anuluj);
}

TEST_F(LokaleOknaPoStarcie, LokaleBezPolozeniaWJednymPudleParter)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Bez Planu"));
    // Building and staircase are empty and the floor is 0 for all three premises, so they agree on
    // every part of the position and must be grouped together.
    for (const QString& n : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
        lokal(w, n, QString(), QString(), 0, QStringLiteral("Lokator ") + n);
    TeBudynki b(okno.get());
    b.WypelnijZakladki();
    b.Buduj();
    const QString strona = b.edge->Body();
    // One building, one staircase and one floor are expected, with three links inside; a box per
    // premises would give a count of 3 here.
    EXPECT_EQ(strona.count(QStringLiteral("<div class=budynek>")), 1) << strona.toStdString();
    EXPECT_EQ(strona.count(QStringLiteral("<div class=klatka>")), 1);
    EXPECT_EQ(strona.count(QStringLiteral("<div class=pietro>")), 1);
    EXPECT_TRUE(strona.contains(QStringLiteral("<label> parter </label>")));
    EXPECT_EQ(strona.count(QStringLiteral("class=refLokal>")), 3);
    // The page also tells the user what to fill in to get a proper plan.
    EXPECT_TRUE(strona.contains(QStringLiteral("należy określić budynek, piętro i klatkę.")));
}

TEST_F(LokaleOknaPoStarcie, EdytorLokaluKartotekaHasloILiczniki)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Edytora"));
    TLokal* l = lokal(w, QStringLiteral("4"), QStringLiteral("A"), QStringLiteral("1"), 2, QStringLiteral("Kamińska"));
    // The old password has 11 characters, so a new one of 8 can't be mistaken for it.
    l->SetOnlineHaslo(QStringLiteral("stare-haslo"));
    // The dates set the order of the statement: 40 days ago 100 is charged, 30 days ago 60 is
    // paid, 10 days ago 100 is charged again. The balances run -100, -100 + 60 = -40, -40 - 100 =
    // -140.
    TNaliczenie* n1 = naliczenie(l, Date() - 40, 100);
    TLokatorWplata* p = wplata(l, Date() - 30, 60);
    TNaliczenie* n2 = naliczenie(l, Date() - 10, 100);

    TeLokal ed(okno.get());
    // The premises is loaded before any other call, since the statement, the password and the
    // meters below all work on it.
    ed.Wczytaj(l);
    EXPECT_EQ(ed.pc->currentIndex(), 0);
    EXPECT_TRUE(ed.lWspolnota->text().contains(QStringLiteral("Wspólnota Edytora")));
    RunHandler([&] { ed.WypelnijKartoteke(); });
    ASSERT_EQ(lokWiersze(ed.sgR), 3);
    // running balances in date order: -100, -40, -140
    const struct {
        TWoxBaseObject* o;
        const char* saldo;
        bool czerwone;
    } wiersze[] = {{n1, "-100,–", true}, {p, "-40,–", true}, {n2, "-140,–", true}};
    for (const auto& wz : wiersze) {
        // The row is found through its record, so the check holds whichever way the statement is
        // sorted on screen.
        const int r = lokWierszObiektu(ed.sgR, wz.o);
        ASSERT_GT(r, 0);
        // Column 5 is the running balance. Whole amounts are shown with a dash in place of the
        // grosze, hence "-100,–" and not "-100,00".
        EXPECT_EQ(ed.sgR->GetCellText(5, r, true).trimmed(), QString::fromUtf8(wz.saldo));
        QColor tlo, pismo;
        bool wlasne = false;
        QFont font;
        // The grid's colour callback is called directly, as the grid would call it while painting,
        // and it returns its choice through the colour and font arguments.
        ed.sgR->OnGetCellColor3(ed.sgR, wz.o, 5, false, tlo, pismo, wlasne, font);
        // Colour and weight are tested together: a negative balance must be both red and bold. The
        // colour 203, 63, 26 is the #CB3F1A of the buildings page.
        EXPECT_EQ(pismo == QColor(203, 63, 26) && font.bold(), wz.czerwone) << wz.saldo;
    }
    EXPECT_TRUE(ed.sgR->GetCellText(2, lokWierszObiektu(ed.sgR, p), true).contains(QStringLiteral("czynsz")));
    EXPECT_TRUE(ed.sgR->NazwaTabeli().contains(QStringLiteral("Rozliczenia lokalu")));

    // "Nowe hasło" answered "Nie" keeps the password, "Tak" sets a start password of 8 characters
    wyczysc();
    // The answer is queued before the click, because the question is asked and answered inside the
    // handler.
    ScriptedMessages::instance().answer({false});
    RunHandler([&] { ed.bNoweHasloClick(); });
    EXPECT_EQ(l->OnlineHaslo(), QStringLiteral("stare-haslo"));
    ScriptedMessages::instance().answer({true});
    RunHandler([&] { ed.bNoweHasloClick(); });
    EXPECT_EQ(l->OnlineHaslo().size(), 8);
    EXPECT_NE(l->OnlineHaslo(), QStringLiteral("stare-haslo"));

    // no meters: an empty tab; a new meter refused in its editor leaves it empty
    RunHandler([&] { ed.WypelnijLiczniki(); });
    EXPECT_EQ(lokWiersze(ed.sgLiczniki), 0);
    {
        // Any dialog is refused here, so the new meter's editor closes without being accepted.
        OknoModalneLokali odp("QDialog", nullptr);
        RunHandler([&] { ed.bNowyLicznikClick(); });
    }
    EXPECT_EQ(lokWiersze(ed.sgLiczniki), 0);
    // The record is checked besides the grid: a meter added before the editor opened and not taken
    // back would show up here.
    EXPECT_EQ(l->Licznikow(), 0);

    // "Gotowe" writes the remarks and closes with OK
    ed.mUwagi->setPlainText(QStringLiteral("klucz u sąsiada"));
    RunHandler([&] { ed.bGotoweClick(); });
    // The editor was not run as a modal window, so its outcome is read from result().
    EXPECT_EQ(ed.result(), QDialog::Accepted);
    EXPECT_EQ(l->Uwagi(), QStringLiteral("klucz u sąsiada"));
    // A field that was not touched has to come through the save unchanged.
    EXPECT_EQ(l->Dane()->Nazwisko(), QStringLiteral("Kamińska"));
}

// The rent's VAT rate is a whole number in the premises editor, though the field keeps money.
TEST_F(LokaleOknaPoStarcie, EdytorLokaluStawkaVATCzynszuLiczbaCalkowita)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota VAT"));
    TLokal* l = lokal(w, QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("7"), 1, QStringLiteral("Nowak"));
    l->SetCzynsz_StawkaVAT(Currency::fromInt(23));
    TeLokal ed(okno.get());
    ed.Wczytaj(l);
    TPS* stawka = nullptr;
    // The property has no member of its own in the editor, so it is looked up by its caption. If
    // the caption changes, the pointer stays null and the assertion below stops the test before it
    // is used.
    for (int i = 0; i < ed.uOplaty->Count(); ++i)
        if (ed.uOplaty->GetPS(i)->DisplayName() == QStringLiteral("- stawka VAT"))
            stawka = ed.uOplaty->GetPS(i);
    ASSERT_NE(stawka, nullptr);
    EXPECT_EQ(stawka->Kind(), pkInteger);
    EXPECT_EQ(stawka->GetValueText(), QStringLiteral("23"));
    // The value is written as an integer, the type the property declares, and must arrive in the
    // money field as 8 whole units, with no scaling by hundredths.
    stawka->WriteValue(qlonglong(8));
    EXPECT_EQ(l->Czynsz_StawkaVAT(), Currency::fromInt(8));
    EXPECT_EQ(stawka->GetValueText(), QStringLiteral("8"));
}

TEST_F(LokaleOknaPoStarcie, ListaLokaliStaryFormatOplatyWezwanieIWplata)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Listy"));
    TLokal* a = lokal(w, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("Adamska"));
    TLokal* b = lokal(w, QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("Bielski"));
    // a copy still held in the community's old inner list
    auto* stary = new TLokal(0, w);
    // The shared identifier is what makes this object a copy of the first premises; the second has
    // no such twin and must stay unmarked.
    stary->SetsGUID(a->sGUID());
    w->StareLokale()->Add(stary);
    // fee rates: active, inactive, b's own, a's own
    auto stawka = [w](const QString& tytul, TDateTime do_, TLokal* dla) {
        // A null premises gives a rate for the whole community, otherwise the rate belongs to that
        // one premises.
        TStawkaOplat* s = dla ? TStawkaOplat::CreateDlaLokalu(dla) : TStawkaOplat::CreateDlaWspolnoty(w);
        s->SetTytulem(tytul);
        s->SetStawka(Currency::fromInt(10));
        s->SetWlaczona(true);
        s->SetWaznaOd(Date() - 400);
        // A date of 0 leaves the rate without an end, so it still counts as active, whereas one
        // that ended 100 days ago is inactive although it is switched on.
        s->SetWaznaDo(do_);
        BazaStawekOplat()->AddItem(s);
        return s;
    };
    stawka(QStringLiteral("Eksploatacja"), 0, nullptr);
    stawka(QStringLiteral("Stara opłata"), Date() - 100, nullptr);
    stawka(QStringLiteral("Garaż Bielskiego"), 0, b);
    stawka(QStringLiteral("Ogródek Adamskiej"), 0, a);
    // 300 charged and 100 paid give the balance of -200 shown in the list and used by the payment
    // demand below.
    naliczenie(a, Date() - 20, 300);
    wplata(a, Date() - 15, 100);

    TeLokale lista(okno.get());
    lista.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(lokWiersze(lista.sg), 2);
    EXPECT_TRUE(lista.sg->GetCellText(5, lokWierszObiektu(lista.sg, a), true).startsWith(QStringLiteral("stary format! ")));
    EXPECT_FALSE(lista.sg->GetCellText(5, lokWierszObiektu(lista.sg, b), true).contains(QStringLiteral("stary format!")));
    // Column 19 is the balance, 100 - 300 = -200.
    EXPECT_EQ(lista.sg->GetCellText(19, lokWierszObiektu(lista.sg, a), true).trimmed(), QStringLiteral("-200,–"));

    // the fee tab: "tylko aktywne" hides the old rate, another premises' own rate never shows
    lokZaznacz(lista.sg, a);
    // Moving the row from code does not stand in for a user's click, so the click handler is run
    // by hand to bring up the details of the chosen premises.
    RunHandler([&] { lista.sgClick(); });
    EXPECT_TRUE(lista.pcL->isVisibleTo(&lista));
    // the embedded charges view shows the chosen premises
    ASSERT_NE(lista.naliczenia, nullptr);
    EXPECT_EQ(lista.naliczenia->Lokal(), a);
    EXPECT_EQ(lista.naliczenia->parentWidget(), lista.tsNaliczenia);
    lista.pcL->setCurrentIndex(2);
    // Collects the titles in column 2 from rows that carry a record. They are sorted so that the
    // comparison does not depend on the order of the grid.
    auto tytuly = [&lista] {
        QStringList t;
        for (int r = 1; r < lista.sgO->RowCount(); ++r)
            if (ObiektWiersza(lista.sgO, r))
                t << lista.sgO->GetCellText(2, r, true).trimmed();
        t.sort();
        return t;
    };
    EXPECT_TRUE(lista.cbTylkoAktywne->isChecked());
    EXPECT_EQ(tytuly(), (QStringList{QStringLiteral("Eksploatacja"), QStringLiteral("Ogródek Adamskiej")}));
    // Unticking the box has to refill the grid by itself; no handler is called here.
    lista.cbTylkoAktywne->setChecked(false);
    EXPECT_EQ(tytuly(), (QStringList{QStringLiteral("Eksploatacja"), QStringLiteral("Ogródek Adamskiej"), QStringLiteral("Stara opłata")}));

    // the payment demand: refused at a zero balance, otherwise made of the charges and payments
    T_WezwanieBazowe* zrobione = nullptr;
    Currency naleznosci, wplaty;
    int ileN = 0, ileW = 0;
    // The hook is shared by the whole program, so the previous one is kept and put back after the
    // two demands. The replacement refers to local variables of this test and must not outlive it.
    const auto dawny = WezwaniaHooks.EdytujWezwanie;
    WezwaniaHooks.EdytujWezwanie = [&](TWezwanieDoZaplaty& wz) {
        // The figures are copied out while the demand exists. The pointer is kept only to tell
        // whether the hook ran and is not dereferenced later, since a refused demand need not
        // survive the call.
        zrobione = &wz;
        naleznosci = wz.SumaNaleznosci();
        wplaty = wz.SumaWplat();
        ileN = wz.IleNaleznosci();
        ileW = wz.IleWplat();
        // False plays the user who closes the demand's editor without accepting it.
        return false;
    };
    lokZaznacz(lista.sg, b);
    wyczysc();
    RunHandler([&] { lista.WezwanieDoZaplaty(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ten lokal nie ma ujemnego salda."))) << komunikaty().toStdString();
    // The refusal must come before the editor, so the hook has not been called at this point.
    EXPECT_EQ(zrobione, nullptr);
    lokZaznacz(lista.sg, a);
    const int wezwanPrzed = BazaWezwan()->Count();
    RunHandler([&] { lista.WezwanieDoZaplaty(); });
    WezwaniaHooks.EdytujWezwanie = dawny;
    EXPECT_NE(zrobione, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(ileN, 1);
    EXPECT_EQ(ileW, 1);
    // The demand keeps both sides apart, 300 due and 100 paid, and does not reduce them to the
    // difference of 200.
    EXPECT_EQ(naleznosci, Currency::fromInt(300));
    EXPECT_EQ(wplaty, Currency::fromInt(100));
    // refused in its editor: not stored
    EXPECT_EQ(BazaWezwan()->Count(), wezwanPrzed);

    // a new payment for a premises that owes nothing asks first; "Nie" adds nothing
    lokZaznacz(lista.sg, b);
    RunHandler([&] { lista.sgClick(); });
    // No answer is scripted after this, and the question must then lead to no payment.
    wyczysc();
    const int wplatPrzed = b->IleWplat();
    RunHandler([&] { lista.NowaWplata(); });
    // An assertion is used because the lines below read the first message by index.
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.contains(QStringLiteral("Czy chcesz wykonać nadpłatę?")));
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.contains(QStringLiteral("Bielski")));
    EXPECT_EQ(b->IleWplat(), wplatPrzed);
    // "Tak" opens the new payment's dialog
    wyczysc();
    ScriptedMessages::instance().answer({true});
    {
        OknoModalneLokali odp("QDialog", nullptr);
        RunHandler([&] { lista.NowaWplata(); });
        EXPECT_EQ(odp.otwarte.size(), 1) << komunikaty().toStdString();
    }
    // The dialog did open but was refused, so the number of payments still equals the one taken
    // before both attempts.
    EXPECT_EQ(b->IleWplat(), wplatPrzed);
}

// "Karta opłat" of the premises list printed as a user prints it: the preview, "Drukuj", the
// print dialog's file entry and its print button. The PDF holds the card on its page.
TEST_F(LokaleOknaPoStarcie, KartaOplatPrzezOknoDrukowaniaDoPliku)
{
    // The PDF is read back with an external tool; without it the test is skipped rather than
    // failed.
    if (!testpdf::MaPoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Karty"));
    TLokal* a = lokal(w, QStringLiteral("7"), QStringLiteral("B"), QStringLiteral("2"), 1, QStringLiteral("Zielińska"));
    naliczenie(a, Date() - 20, 223);
    wplata(a, Date() - 10, 150);
    TeLokale lista(okno.get());
    lista.show();
    QCoreApplication::processEvents();
    lokZaznacz(lista.sg, a);
    // The folder has spaces and the file name a space and a Polish letter, so the path is also
    // tested on its way through the print dialog.
    const QString plik = testenv::makeDir(QStringLiteral("karta z dialogu")) + QStringLiteral("/karta opłat.pdf");
    {
        // The helper is set up before the card is printed, since it has to answer the windows that
        // open during that call. Its scope ends before the file is read.
        DrukujDoPlikuPrzezDialog dialog(plik);
        RunHandler([&lista] { lista.KartaOplat(); });
        EXPECT_TRUE(dialog.bylPlik) << dialog.otwarte.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    // StanWydruku gives access to shared print state, so it is put back to its defaults. This is
    // done before the assertion, which could otherwise leave the test with the state changed.
    StanWydruku() = TStanWydruku();
    ASSERT_TRUE(QFileInfo::exists(plik)) << komunikaty().toStdString();
    const QString tekst = testpdf::TekstNaStronie(plik);
    // Words are looked for one by one, since text taken from a PDF may be split or spaced
    // differently from the printed lines.
    for (const char* slowo : {"Karta", "opłat", "Zielińska", "Wspólnota", "Karty"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(slowo))) << slowo << "\n" << tekst.toStdString();
}

// The month's charges of three premises, 225 + 285 + 165 = 675, one of them paid 200: the list's
// count columns ("osób", "nal", "wpł", "MP") hold counts, not byte sizes, and the balance is -25.
TEST_F(LokaleOknaPoStarcie, ListaLokaliLiczyOsobyNaliczeniaIWplaty)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Liczb"));
    struct Przypadek {
        const char* numer;
        int osob, miejsc, kwota, wplata;
        const char* saldo;
    } przypadki[] = {
        {"1", 3, 2, 225, 200, "-25,–"},
        {"2", 1, 0, 285, 0, "-285,–"},
        {"3", 4, 1, 165, 0, "-165,–"},
    };
    // Filled in the same order as the table of cases, so one index serves both in the checks
    // below.
    QList<TLokal*> lokale;
    for (const Przypadek& c : przypadki) {
        TLokal* l = lokal(w, QString::fromLatin1(c.numer), QStringLiteral("A"), QStringLiteral("1"), 1,
                          QStringLiteral("Lokator ") + QString::fromLatin1(c.numer));
        l->SetIloscOsob(c.osob);
        l->SetIleMiejscPostojowych(c.miejsc);
        naliczenie(l, Date() - 20, c.kwota);
        // A zero means that no payment is recorded, not a payment of 0, so the count column stays
        // blank for that premises.
        if (c.wplata)
            wplata(l, Date() - 10, c.wplata);
        lokale << l;
    }

    TeLokale lista(okno.get());
    lista.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(lokWiersze(lista.sg), 3);
    Currency naliczone;
    for (int i = 0; i < 3; ++i) {
        const Przypadek& c = przypadki[i];
        const int r = lokWierszObiektu(lista.sg, lokale[i]);
        ASSERT_GT(r, 0);
        auto komorka = [&](int kol) { return lista.sg->GetCellText(kol, r, true).trimmed(); };
        EXPECT_EQ(komorka(6), QString::number(c.osob)) << c.numer;
        // A zero count is shown as an empty cell, as for the second premises with no parking
        // places, and not as "0".
        EXPECT_EQ(komorka(9), c.miejsc ? QString::number(c.miejsc) : QString()) << c.numer;
        EXPECT_EQ(komorka(11), QStringLiteral("1")) << c.numer;
        EXPECT_EQ(komorka(15), c.wplata ? QStringLiteral("1") : QString()) << c.numer;
        EXPECT_EQ(komorka(19), QString::fromUtf8(c.saldo)) << c.numer;
        // A count formatted like a file size would carry this unit; the four columns checked are
        // the ones that hold plain counts.
        for (int kol : {6, 9, 11, 15})
            EXPECT_FALSE(komorka(kol).contains(QStringLiteral("kB"))) << c.numer << " " << kol;
        // The total is taken from the records' summaries, not from the cell texts: 225 + 285 + 165
        // = 675.
        naliczone += lokale[i]->Podsumowanie().SumaNaliczen;
    }
    EXPECT_EQ(naliczone, Currency::fromInt(675));
    EXPECT_EQ(lokale[0]->Saldo(), Currency::fromInt(-25));
}

TEST_F(LokaleOknaPoStarcie, ImportCSVDlaPustejWspolnoty)
{
    TWspolnota* pelna = wspolnota(QStringLiteral("Wspólnota Pełna"));
    lokal(pelna, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1"), 0, QStringLiteral("Adamski"));
    TWspolnota* pusta = wspolnota(QStringLiteral("Wspólnota Pusta"));

    TeLokale lista(okno.get());
    lista.show();
    QCoreApplication::processEvents();
    // a community with premises is refused before the file dialog
    for (int t = 0; t < lista.tcWspolnota->count(); ++t)
        if (lista.tcWspolnota->tabText(t) == pelna->Nazwa())
            lista.tcWspolnota->setCurrentIndex(t);
    ASSERT_EQ(lista.Wspolnota(), pelna);
    wyczysc();
    {
        OknoModalneLokali odp("QDialog", nullptr);
        RunHandler([&] { lista.ImportCSV(); });
        // An empty list shows that no modal dialog was opened, so the refusal came before a file
        // could be chosen.
        EXPECT_TRUE(odp.otwarte.isEmpty());
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Import jest możliwy wyłącznie dla wspólnoty, w której nie ma jeszcze lokali! ")));

    const QString plik = testenv::makeDir(QStringLiteral("lokale-csv")) + QStringLiteral("/lokale.csv");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written in the Windows-1250 code page with CRLF line ends, and one first-name
    // field is quoted. Reading it as UTF-8 would spoil the Polish letters that the checks below
    // look for.
    f.write(platform::encode(QStringLiteral("Budynek,Klatka,Piętro,Lokal,Nazwisko,Imiona,Powierzchnia\r\n"
                                            "A,1,2,5,Żółkiewska,\"Anna Maria\",54\r\n"
                                            "A,1,1,6,Łęcki,Stanisław,40\r\n"),
                             platform::CodePage::Windows1250));
    // Closing flushes the content to disk before the import opens the same path.
    f.close();

    // nothing ticked: the choice closed adds no premises
    wyczysc();
    {
        OknoModalneLokali odp("TeWoxMultiSelCheckBox", [](QDialog* d) { d->reject(); });
        // The import is called with the file and the community given outright, which leaves out
        // the file dialog; the list still has the other community selected, so the argument
        // decides where the premises go.
        RunHandler([&] { lista.ImportujPlik(pusta, plik); });
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TeWoxMultiSelCheckBox")});
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Dodanych lokali: 0"))) << komunikaty().toStdString();
    // The file has three lines, but the header is not counted, so two entries are reported even
    // though none was added.
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Było pozycji w pliku: 2"))) << komunikaty().toStdString();
    EXPECT_EQ(pusta->IleLokali(), 0);

    // one ticked: that one is stored, with its Polish names read right
    wyczysc();
    {
        OknoModalneLokali odp("TeWoxMultiSelCheckBox", [](QDialog* d) {
            auto* m = static_cast<TeWoxMultiSelCheckBox*>(d);
            // One of the two entries is ticked, found by its surname; if the text had been decoded
            // wrongly nothing would match and no premises would be added.
            for (int i = 0; i < m->lb->count(); ++i)
                if (m->lb->item(i)->text().contains(QStringLiteral("Żółkiewska")))
                    m->lb->item(i)->setCheckState(Qt::Checked);
            RunHandler([m] { m->bOKClick(); });
        });
        RunHandler([&] { lista.ImportujPlik(pusta, plik); });
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Dodanych lokali: 1"))) << komunikaty().toStdString();
    ASSERT_EQ(pusta->IleLokali(), 1);
    // The community hands out its premises through a more general type, so the cast is checked
    // before the fields are read.
    auto* l = dynamic_cast<TLokal*>(pusta->Lokal(0));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Dane()->Nazwisko(), QStringLiteral("Żółkiewska"));
    // The quotes around the field belong to the file format and must not end up in the name.
    EXPECT_EQ(l->Dane()->Imie(), QStringLiteral("Anna Maria"));
    // From the line "A,1,2,5" the third field is the floor; swapping it with the staircase would
    // give 1 here.
    EXPECT_EQ(l->Pietro(), 2);
}

namespace {

// Turns hundredths into Currency, whose unit is one ten-thousandth: 1345 becomes 134500 units,
// that is 13,45. The test uses it for areas as well, 4364 being 43,64 m².
Currency grosze(int64_t g) { return Currency::fromUnits(g * 100); }

// The column of the grid whose header reads so; -1 when there is none.
int kolumnaPod(TwoxGrid* sg, const QString& naglowek)
{
    // Headers are compared without surrounding spaces and the first match wins. Callers require a
    // result above 0, so a hit in column 0 would be refused as well.
    for (int k = 0; k < sg->ColCount(); ++k)
        if (sg->GetColumnHeader(k).trimmed() == naglowek)
            return k;
    return -1;
}

} // namespace

// A community of two premises walked with its month: the repair fund per m² (0,50), rubbish per
// person (20,00) and cold water by meter at 13,45 zł/m³ (13,5 m³ and 14,02 m³ read). The shares
// 42,21 / 57,79 % come from the areas 43,64 and 59,74 m²; the month's charges are 223,40 and
// 238,44; a payment of 150,00 on the first leaves -73,40. The premises list shows it so.
TEST_F(LokaleOknaPoStarcie, DwaLokaleUdzialyNaliczeniaWodaIWplata)
{
    TWspolnota* w = wspolnota(QStringLiteral("Wspólnota Lipowa 12"));
    // The water price is kept in the community's own list and not in a separate base, so the
    // community is marked as modified after the change. It is valid from 400 days ago, well before
    // the reading that uses it.
    auto* ceny = new TStawkaZaMedia(0, w);
    ceny->SetNazwa(QStringLiteral("Ceny wody"));
    ceny->SetWaznaOd(Date() - 400);
    ceny->SetCena_ZW(grosze(1345));
    ceny->SetJM_ZW(QStringLiteral("m3"));
    w->StawkiZaMedia()->Add(ceny);
    w->SetModified(true);
    auto stawka = [w](const QString& tytul, Currency kwota, TMnoznik mnoznik) {
        TStawkaOplat* s = TStawkaOplat::CreateDlaWspolnoty(w);
        s->SetTytulem(tytul);
        s->SetStawka(kwota);
        s->SetMnoznik(mnoznik);
        s->SetWlaczona(true);
        s->SetWaznaOd(Date() - 400);
        BazaStawekOplat()->AddItem(s);
    };
    // Per premises these rates give 0,50 × 43,64 = 21,82 and 0,50 × 59,74 = 29,87 for the repair
    // fund, and 20,00 × 1 person for rubbish.
    stawka(QStringLiteral("Fundusz remontowy"), grosze(50), razyPowierzchnia);
    stawka(QStringLiteral("wywóz nieczystości stałych"), grosze(2000), razyIleOsob);

    // The charge is made for the current month, so the test gives the same amounts whenever it is
    // run.
    const QDate dzis = QDate::currentDate();
    // The expected amounts are kept twice, as integers for the records and as texts for the grid,
    // so a formatting error can be told from a calculation error.
    struct Przypadek {
        const char* numer;
        const char* nazwisko;
        int64_t powierzchnia, osob, stanPoczatkowy, stanOdczytu; // area in grosze, states in 1/1000 m³
        int64_t zuzycie, woda, naliczenie, wplata, saldo;       // m³/1000, then grosze
        const char *udzial, *naliczenieTekst, *wplataTekst, *saldoTekst, *zuzycieTekst, *wodaTekst;
    } przypadki[] = {
        {"1", "Zielińska", 4364, 1, 100000, 113500, 13500, 18158, 22340, 15000, -7340, "42,21", "223,40", "150,–", "-73,40", "13,5", "181,58"},
        {"2", "Nowicki", 5974, 1, 200000, 214020, 14020, 18857, 23844, 0, -23844, "57,79", "238,44", "", "-238,44", "14,02", "188,57"},
    };
    QList<TLokal*> lokale;
    QList<TLicznik*> liczniki;
    for (const Przypadek& c : przypadki) {
        TLokal* l = lokal(w, QString::fromLatin1(c.numer), QStringLiteral("A"), QStringLiteral("1"), 1, QString::fromUtf8(c.nazwisko));
        // Replaces the fixture's area of 50. Both premises need their real areas, as a share is
        // the area over the sum: 43,64 / 103,38 = 42,21 %.
        l->SetPowierzchniaLokalu(grosze(c.powierzchnia));
        l->SetIloscOsob(int(c.osob));
        TLicznik* m = TLicznik::CreateDlaLokalu(l, rlZW);
        m->SetCzynny(true);
        m->SetDataMontazu(Date() - 60);
        // States are in thousandths, so a factor of 10 leads to Currency units: 100000 becomes
        // 1000000 units, that is 100 m³. The reading of 113,5 then gives a consumption of 13,5.
        m->SetStanPoczatkowy(Currency::fromUnits(c.stanPoczatkowy * 10));
        auto* o = TOdczytLicznika::CreateDlaLicznika(m);
        o->SetDataOdczytu(Date() - 1);
        o->SetStan(Currency::fromUnits(c.stanOdczytu * 10));
        // The reading is attached to the meter before the meter goes into the base.
        m->ListaOdczytow()->Add(o);
        BazaLicznikow()->AddItem(m);
        liczniki << m;
        EXPECT_EQ(m->Zuzycie(), Currency::fromUnits(c.zuzycie * 10)) << c.numer;
        // The meter is given no price of its own here; it has to find the one from the community's
        // price list.
        EXPECT_EQ(m->DomyslnaStawka(), grosze(1345)) << c.numer;

        // the month's charge from the rates, the water by the meter's reading
        auto* n = TNaliczenie::CreateDlaLokalu(l, dzis.month(), dzis.year(), false);
        // The rates give two components, the fund and the rubbish. Water is added by hand below as
        // the third, with price before quantity, which is why three are expected.
        n->NaliczWgStawek();
        n->Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("m3"), m->DomyslnaStawka(), m->Zuzycie(),
                                                     QStringLiteral("Woda zimna"), skZW_Zuzycie));
        BazaNaliczen()->AddItem(n);
        // The product is rounded to whole grosze: 13,45 × 13,5 = 181,575 becomes 181,58, and 13,45
        // × 14,02 = 188,569 becomes 188,57. With the two rates the totals are 21,82 + 20,00 +
        // 181,58 = 223,40 and 29,87 + 20,00 + 188,57 = 238,44.
        EXPECT_EQ(n->Za_Media_ZW(), grosze(c.woda)) << c.numer;
        EXPECT_EQ(n->IleSkladnikow(), 3) << c.numer;
        if (c.wplata) {
            auto* p = TLokatorWplata::CreateDlaLokalu(l, Date(), grosze(c.wplata));
            p->SetTytulem(QStringLiteral("opłaty za lokal"));
            BazaWplat()->AddItem(p);
        }
        WspolnotyZmienione();
        lokale << l;
    }

    TeLokale lista(okno.get());
    lista.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(lokWiersze(lista.sg), 2);
    // Columns are located by their headers here, so this test keeps working when a column is
    // inserted or moved.
    const int kUdzial = kolumnaPod(lista.sg, QStringLiteral("udział"));
    const int kNaliczenia = kolumnaPod(lista.sg, QStringLiteral("naliczenia"));
    const int kKwota = kolumnaPod(lista.sg, QStringLiteral("kwota"));
    const int kWplaty = kolumnaPod(lista.sg, QStringLiteral("wpłaty"));
    const int kSaldo = kolumnaPod(lista.sg, QStringLiteral("saldo"));
    for (int k : {kUdzial, kNaliczenia, kKwota, kWplaty, kSaldo})
        ASSERT_GT(k, 0);
    for (int i = 0; i < 2; ++i) {
        const Przypadek& c = przypadki[i];
        const int r = lokWierszObiektu(lista.sg, lokale[i]);
        ASSERT_GT(r, 0);
        auto komorka = [&](int kol) { return lista.sg->GetCellText(kol, r, true).trimmed(); };
        // Only the beginning is compared, which leaves room for further digits or a sign after the
        // two decimals.
        EXPECT_TRUE(komorka(kUdzial).startsWith(QString::fromLatin1(c.udzial))) << c.numer << " " << komorka(kUdzial).toStdString();
        EXPECT_EQ(komorka(kNaliczenia), QString::fromUtf8(c.naliczenieTekst)) << c.numer;
        EXPECT_EQ(komorka(kKwota), QString::fromUtf8(c.naliczenieTekst)) << c.numer;
        // The premises without a payment must show an empty cell, not a zero.
        EXPECT_EQ(komorka(kWplaty), QString::fromUtf8(c.wplataTekst)) << c.numer;
        EXPECT_EQ(komorka(kSaldo), QString::fromUtf8(c.saldoTekst)) << c.numer;
        EXPECT_EQ(lokale[i]->Podsumowanie().SumaNaliczen, grosze(c.naliczenie)) << c.numer;
        // The balance is payments less charges: 150,00 - 223,40 = -73,40, and for the unpaid one 0
        // - 238,44.
        EXPECT_EQ(lokale[i]->Saldo(), grosze(c.saldo)) << c.numer;
    }

    // "Lokator / Liczniki": each meter's consumption and its price under "zużycie" and "wycena"
    QAction* pozycja = lokMenu(*okno, QStringLiteral("Lokator"), QStringLiteral("Liczniki"));
    ASSERT_NE(pozycja, nullptr);
    pozycja->trigger();
    QCoreApplication::processEvents();
    // The form opened from the menu is found by its type among the main window's descendants; null
    // means that the menu entry did not open it.
    auto* listaLicznikow = okno->findChild<TeWspolnota_Liczniki*>();
    ASSERT_NE(listaLicznikow, nullptr) << komunikaty().toStdString();
    const int kZuzycie = kolumnaPod(listaLicznikow->sg, QStringLiteral("zużycie"));
    const int kWycena = kolumnaPod(listaLicznikow->sg, QStringLiteral("wycena"));
    ASSERT_GT(kZuzycie, 0);
    ASSERT_GT(kWycena, 0);
    for (int i = 0; i < 2; ++i) {
        const Przypadek& c = przypadki[i];
        const int r = lokWierszObiektu(listaLicznikow->sg, liczniki[i]);
        ASSERT_GT(r, 0) << c.numer;
        // The cell is compared by its beginning, so a unit or more decimals after "13,5" do not
        // matter.
        EXPECT_TRUE(listaLicznikow->sg->GetCellText(kZuzycie, r, true).trimmed().startsWith(QString::fromLatin1(c.zuzycieTekst)))
            << c.numer << " " << listaLicznikow->sg->GetCellText(kZuzycie, r, true).toStdString();
        // The valuation must equal the water component of the charge, for instance 181,58 for the
        // first meter, so the two places may not round differently.
        EXPECT_EQ(listaLicznikow->sg->GetCellText(kWycena, r, true).trimmed(), QString::fromLatin1(c.wodaTekst)) << c.numer;
    }
}

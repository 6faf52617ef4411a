// The office records as the program runs them, offscreen through its own start on a fresh
// identity: "Dokumenty / Dokumenty" opens "Polisy", where a policy is entered with generated
// instalments and renewed; "Reklamacje" takes a complaint for a line of a chosen invoice, and
// the classic invoice editor does the same for its line; "Komis" takes an item under an
// agreement, cuts its price and sells it on a margin invoice that validates as FA(3) and that
// "Marża" lists.
#include "AwariePlikow.h"
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxWplaty.h"
#include "documents/ui/woxPanelPlatnosci.h"
#include "ui/woxCheckBox.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/ui/TeDokumenty.h"
#include "documents/ui/TePotwierdzenieSalda.h"
#include "ui/WoxPanelDane.h"
#include "modules/office/ui/TeKomis.h"
#include "modules/office/ui/TeKorespondencje.h"
#include "modules/office/ui/TeMarza.h"
#include "modules/office/ui/TePolisy.h"
#include "modules/office/ui/TeReklamacje.h"
#include "modules/office/ui/TeSprawy.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/office/woxDef_Reklamacje.h"
#include "modules/office/wox_dm_Komis.h"
#include "modules/office/wox_dm_polisy.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxWizualizacja.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "platform/MessageBoxes.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPNG.h"
#include "ui/woxPanel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxEdit.h"
#include "ui/woxInputBox.h"
#include "ui/woxLabel.h"
#include "ui/woxMenuDat.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPickDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTimer>
#include <QColor>
#include <QFont>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The main menu's item under its top menu.
QAction* biuroMenu(const QString& gora, const QString& pozycja)
{
    // Gives null when there is no main window or menu yet. Captions are compared without "&",
    // which marks the shortcut letter, and a top entry without a submenu is passed over. Only two
    // levels are searched.
    TeMain_WOX* okno = GlowneOkno();
    if (!okno || !okno->MainMenu1)
        return nullptr;
    for (QAction* a : okno->MainMenu1->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == gora && a->menu())
            for (QAction* b : a->menu()->actions())
                if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                    return b;
    return nullptr;
}

// Triggers the menu item, lets pending events run so the tab can be built, and returns the first T
// found anywhere under the main window. Null means either a missing menu item or a window that did
// not open, so callers assert the result.
template <class T> T* biuroOtworz(TeMain_WOX& okno, const QString& gora, const QString& pozycja)
{
    QAction* a = biuroMenu(gora, pozycja);
    if (!a)
        return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    return okno.findChild<T*>();
}

// A queued answer for a choice window: takes the first entry and accepts. It leaves any other kind
// of window alone.
void biuroWybierzPierwszy(QWidget* w)
{
    auto* d = qobject_cast<TePickDlg*>(w);
    if (!d)
        return;
    d->lb->setCurrentRow(0);
    d->accept();
}

// Fills one party of a document. The address is the same for all of them; only the name and the
// NIP vary, and an empty NIP serves for a party that has none.
void biuroStrona(TDane& d, const char* firma, const char* nip)
{
    d.SetFirma(QString::fromUtf8(firma));
    d.SetNIP(QString::fromLatin1(nip));
    d.SetAdres(QStringLiteral("Piotrkowska 1"));
    d.SetKod(QStringLiteral("90-001"));
    d.SetMiasto(QStringLiteral("Łódź"));
}

// The text of a PDF the program made (empty without pdftotext).
QString biuroTekstPdf(const QString& plik)
{
    // An empty result stands for "no tool here", so callers check the text only when there is some
    // and the tests still run without pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess p;
    // The final "-" sends the text to standard output, where it is read after the process ends;
    // the wait is limited to a minute.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class BiuroPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    BiuroPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Biuro Żuraw"), QStringLiteral("Biuro Żuraw sp. z o.o.")) {}
    // True only for the question that starts with these words; any other text gets false.
    bool odpowiedz(const QString& tresc) override { return tresc.startsWith(QStringLiteral("Czy odnotować zwrot")); }
};

TEST_F(BiuroPoStarcie, DokumentyPolisyRatyIWznowienie)
{
    auto* dokumenty = biuroOtworz<TeDokumenty>(*okno, QStringLiteral("Dokumenty"), QStringLiteral("Dokumenty"));
    ASSERT_NE(dokumenty, nullptr) << komunikaty().toStdString();
    // The comparison is exact: with no policy stored there is no tab for policies yet. The end of
    // this test expects that tab once one is stored.
    EXPECT_EQ(dokumenty->Zakladki(),
              (QStringList{QStringLiteral("Wszystkie"), QStringLiteral("Dokumenty"), QStringLiteral("Noty korygujące")}));
    dokumenty->bPolisy->click();
    QCoreApplication::processEvents();
    auto* polisy = okno->findChild<TePolisy*>();
    ASSERT_NE(polisy, nullptr) << komunikaty().toStdString();

    const TDateTime od = EncodeDateTime(2026, 1, 1);
    {
        OdpowiedzKolejnymOknom odp;
        // The queue is captured by reference because this step adds another one: the instalments
        // box opens from inside the policy window, while this step is still running.
        odp.Dodaj("TePolisa", [&odp, od](QWidget* w) {
            auto* okno = qobject_cast<TePolisa*>(w);
            TPolisa* p = okno->Polisa();
            p->SetNumer(QStringLiteral("PZU/2026/1"));
            p->SetTowarzystwo(QStringLiteral("PZU"));
            p->SetSprzedana(true);
            p->SetDataWystawienia(Date());
            p->SetTerminOd(od);
            p->SetTerminDo(EncodeDateTime(2026, 12, 31));
            // The values were set on the policy object, so the window loads them into its fields
            // before anything is confirmed there.
            okno->Wczytaj(p);
            odp.Dodaj("TeWoxInputBox", [od](QWidget* b) {
                // Four instalments, three months apart, 250,00 each, the first due on 31 January
                // 2026 and marked as paid. The checks after the window closes follow from these
                // entries.
                auto* box = qobject_cast<TeWoxInputBox*>(b);
                box->eInt[0]->SetIntValue(4);
                box->eInt[1]->SetIntValue(3);
                box->eKwota[0]->setText(QStringLiteral("250,00"));
                box->deData[0]->SetDate(EncodeDateTime(2026, 1, 31));
                box->cbBool[0]->SetChecked(true);
                box->bGotoweClick();
            });
            RunHandler([okno] { okno->bRatyClick(false); });
            okno->eTresc->setPlainText(QStringLiteral("OC i AC"));
            okno->bGotoweClick();
        });
        polisy->bNowaClick();
        // Zero steps left means both the policy window and the box opened inside it; a failure
        // prints the windows nobody expected.
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaPolis()->Count(), 1) << komunikaty().toStdString();
    auto* p = dynamic_cast<TPolisa*>(BazaPolis()->GetItem(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Tresc(), QStringLiteral("OC i AC"));
    ASSERT_EQ(p->Raty()->Count(), 4) << komunikaty().toStdString();
    // The three-month step counts from the first date and is cut to the length of the month: 31
    // January gives 30 April, but then 31 July and 31 October. Stepping from the shortened April
    // date would give 30 July instead.
    const QDate daty[] = {QDate(2026, 1, 31), QDate(2026, 4, 30), QDate(2026, 7, 31), QDate(2026, 10, 31)};
    for (int i = 0; i < 4; ++i) {
        auto* n = dynamic_cast<TNaleznosc*>(p->Raty()->GetItem(i));
        EXPECT_EQ(n->Data(), EncodeDateTime(daty[i].year(), daty[i].month(), daty[i].day()));
        // The titles run from "1/4" to "4/4", and only the first instalment is paid, as ticked in
        // the box.
        EXPECT_EQ(n->Tytulem(), QStringLiteral("%1/4").arg(i + 1));
        EXPECT_EQ(n->Zaplacona(), i == 0);
    }
    // the unpaid instalments refuse the renewal; once paid it opens the new policy's window
    polisy->sg->SelectObject(p);
    // The click handler is called by hand after the row is selected, so the buttons follow the new
    // selection.
    polisy->sgClick();
    EXPECT_TRUE(polisy->bWznow->isEnabled());
    // The button is enabled although three instalments are unpaid; the refusal comes as a message
    // when it is pressed.
    RunHandler([polisy] { polisy->bWznowClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie opłacono wszystkich składek tej polisy!"))) << komunikaty().toStdString();
    // Starts at 1 because the first instalment was paid from the beginning.
    for (int i = 1; i < 4; ++i)
        dynamic_cast<TNaleznosc*>(p->Raty()->GetItem(i))->SetZaplacona(true);
    {
        OdpowiedzKolejnymOknom odp;
        // Only the number is entered for the renewed policy. Its period has to come from the old
        // one: 1 January to 31 December 2026 becomes the same days of 2027.
        odp.Dodaj("TePolisa", [](QWidget* w) {
            auto* okno = qobject_cast<TePolisa*>(w);
            okno->Polisa()->SetNumer(QStringLiteral("PZU/2027/1"));
            okno->bGotoweClick();
        });
        polisy->bWznowClick();
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    ASSERT_EQ(BazaPolis()->Count(), 2) << komunikaty().toStdString();
    // The renewal is added after the original, so it is the second item of the store.
    auto* nowa = dynamic_cast<TPolisa*>(BazaPolis()->GetItem(1));
    EXPECT_EQ(nowa->TerminOd(), EncodeDateTime(2027, 1, 1));
    EXPECT_EQ(nowa->TerminDo(), EncodeDateTime(2027, 12, 31));
    EXPECT_EQ(nowa->NumerWznowiony(), QStringLiteral("PZU/2026/1"));
    // The two policies name each other by number. The old one counts as renewed from now on, and
    // its button is disabled, so it cannot be renewed twice.
    EXPECT_TRUE(p->BylaWznowiona());
    EXPECT_EQ(p->WznowionaNumerem(), QStringLiteral("PZU/2027/1"));
    polisy->sg->SelectObject(p);
    polisy->sgClick();
    EXPECT_FALSE(polisy->bWznow->isEnabled());

    // the policies' tab appears in the documents once a policy is stored
    dokumenty->Refill();
    EXPECT_TRUE(dokumenty->Zakladki().contains(QStringLiteral("Polisy ubezpieczeniowe")));
}

// A policy's component or object without a title is named in its list by its kind, in Polish.
TEST_F(BiuroPoStarcie, PolisaNazywaPozycjeBezTytuluPoPolsku)
{
    TPolisa p;
    auto* skladnik = new TMikroSkladnik();
    skladnik->SetStalaKwota(Currency::fromInt(120));
    p.Skladniki()->Add(skladnik);
    auto* obiekt = new TObiektPolisy();
    p.Obiekty()->Add(obiekt);
    auto* nazwany = new TObiektPolisy();
    nazwany->SetNazwa(QStringLiteral("Dom w Żyrardowie"));
    p.Obiekty()->Add(nazwany);
    // Declared after the policy it shows, so the window is destroyed first, while the policy still
    // exists.
    TePolisa okienko;
    okienko.Wczytaj(&p);
    TwoxGrid* sg = okienko.sg;
    ASSERT_GE(sg->RowOfObject(skladnik), sg->FirstDataRow());
    EXPECT_EQ(sg->GetCellText(3, sg->RowOfObject(skladnik), true), QStringLiteral("Składnik"));
    EXPECT_EQ(sg->GetCellText(3, sg->RowOfObject(obiekt), true), QStringLiteral("Obiekt"));
    // The object with a name of its own is the counter-case: the name of the kind may stand in
    // only where the title is empty.
    EXPECT_EQ(sg->GetCellText(3, sg->RowOfObject(nazwany), true), QStringLiteral("Dom w Żyrardowie"));
}

// The tab "Wszystkie" names each row's kind in Polish, as its own tab does, not by its class.
TEST_F(BiuroPoStarcie, DokumentyWszystkieNazywajaRodzajPoPolsku)
{
    auto* pismo = new TDokument();
    pismo->SetNazwa(QStringLiteral("Pismo do urzędu"));
    BazaDokumentow()->AddItem(pismo);
    auto* zamowienie = new TZamowienieOgolne();
    zamowienie->SetNumer(QStringLiteral("ZO/1"));
    zamowienie->SetData(Date());
    BazaZamowienOgolnych()->AddItem(zamowienie);
    auto* dokumenty = biuroOtworz<TeDokumenty>(*okno, QStringLiteral("Dokumenty"), QStringLiteral("Dokumenty"));
    ASSERT_NE(dokumenty, nullptr) << komunikaty().toStdString();
    // The first tab is "Wszystkie". Rodzaj() gives -1 there, since the tab stands for no single
    // kind.
    dokumenty->tc->setCurrentIndex(0);
    dokumenty->Refill();
    ASSERT_EQ(dokumenty->Rodzaj(), -1);
    TwoxGrid* sg = dokumenty->sg;
    ASSERT_GE(sg->RowOfObject(pismo), sg->FirstDataRow());
    ASSERT_GE(sg->RowOfObject(zamowienie), sg->FirstDataRow());
    EXPECT_EQ(sg->GetCellText(1, sg->RowOfObject(pismo), true), QStringLiteral("Dokument"));
    EXPECT_EQ(sg->GetCellText(1, sg->RowOfObject(zamowienie), true), QStringLiteral("Zamówienie ogólne"));
}

// The documents list's menu item "Potwierdzenie salda" opens the balance confirmation window,
// its contractor panel with both of its buttons.
TEST_F(BiuroPoStarcie, PotwierdzenieSaldaZMenuDokumentow)
{
    auto* dokumenty = biuroOtworz<TeDokumenty>(*okno, QStringLiteral("Dokumenty"), QStringLiteral("Dokumenty"));
    ASSERT_NE(dokumenty, nullptr) << komunikaty().toStdString();
    QAction* menuPotwierdzenie = nullptr;
    // The item is found by its caption in the grid's context menu; the pointer stays null when no
    // item has it.
    for (QAction* a : dokumenty->sg->PopupMenu->actions())
        if (a->text() == QStringLiteral("Potwierdzenie salda"))
            menuPotwierdzenie = a;
    ASSERT_NE(menuPotwierdzenie, nullptr);
    ASSERT_TRUE(menuPotwierdzenie->isEnabled());
    menuPotwierdzenie->trigger();
    QCoreApplication::processEvents();
    auto* potwierdzenie = okno->findChild<TePotwierdzenieSalda*>();
    ASSERT_NE(potwierdzenie, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(potwierdzenie->windowTitle(), QStringLiteral("Potwierdzenie salda"));
    for (const char* przycisk : {"bWybierz", "bEdytuj"}) {
        auto* b = potwierdzenie->frame->findChild<QWidget*>(QString::fromLatin1(przycisk));
        ASSERT_NE(b, nullptr) << przycisk;
        // isVisible() is true only when the button and everything around it are on screen, so this
        // also proves that the window itself was shown.
        EXPECT_TRUE(b->isVisible()) << przycisk;
    }
}

// A policy made from the documents list's menu "Polisa" with its issue date left empty is refused
// with a message naming the field (the lists show policies by that date: it would be in none);
// with the date it is kept, listed and stored with its SQL row. The office's other record
// windows whose lists go by a date refuse an empty one the same way.
TEST_F(BiuroPoStarcie, PolisaZMenuDokumentowBezDatyWystawienia)
{
    auto* dokumenty = biuroOtworz<TeDokumenty>(*okno, QStringLiteral("Dokumenty"), QStringLiteral("Dokumenty"));
    ASSERT_NE(dokumenty, nullptr) << komunikaty().toStdString();
    QAction* menuPolisa = nullptr;
    for (QAction* a : dokumenty->sg->PopupMenu->actions())
        if (a->text() == QStringLiteral("Polisa"))
            menuPolisa = a;
    ASSERT_NE(menuPolisa, nullptr);
    QString odmowa;
    bool zostaloOtwarte = false;
    {
        OdpowiedzKolejnymOknom odp;
        // One step makes both attempts in the same window: first without the issue date, which has
        // to be refused, then with today's date, which has to close it. The outcome of the first
        // is kept in the captured variables.
        odp.Dodaj("TePolisa", [&](QWidget* w) {
            auto* okno = qobject_cast<TePolisa*>(w);
            TPolisa* p = okno->Polisa();
            p->SetNumer(QStringLiteral("WAR/2026/77"));
            p->SetTowarzystwo(QStringLiteral("Warta"));
            // Zero is the empty date. It is set explicitly so the case does not depend on what a
            // new policy starts with.
            p->SetDataWystawienia(0);
            okno->Wczytaj(p);
            pudelka.clear();
            ScriptedMessages::instance().clear();
            // Run through RunHandler() so that the refusal ends this click and not the whole step;
            // the second attempt below still has to happen.
            RunHandler([okno] { okno->bGotoweClick(); });
            odmowa = komunikaty();
            zostaloOtwarte = okno->isVisible();
            p->SetDataWystawienia(Date());
            // The date was changed on the object, so the window has to load it again before the
            // second click.
            okno->Wczytaj(p);
            okno->bGotoweClick();
        });
        menuPolisa->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(odmowa.contains(QStringLiteral("Uzupełnij pole „data wystawienia”."))) << odmowa.toStdString();
    EXPECT_TRUE(zostaloOtwarte) << "the refused policy stays in its window";
    // One policy and not two: the refused attempt must have stored nothing.
    ASSERT_EQ(BazaPolis()->Count(), 1) << komunikaty().toStdString();
    auto* p = dynamic_cast<TPolisa*>(BazaPolis()->GetItem(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Numer(), QStringLiteral("WAR/2026/77"));
    dokumenty->Refill();
    bool naLiscie = false;
    for (int r = dokumenty->sg->FirstDataRow(); r <= dokumenty->sg->LastDataRow(); ++r)
        naLiscie = naLiscie || dokumenty->sg->GetObject(r) == p;
    EXPECT_TRUE(naLiscie) << "the documents list shows the policy";
    // Read from the database by the policy's identifier, so this looks at the stored row and not
    // at the object in memory.
    QSqlQuery& q = qWox_dm()->SzybkieZapytanie(QStringLiteral("SELECT \"_numer\" FROM dane WHERE \"_guid\"=?"), {p->sGUID()});
    ASSERT_TRUE(q.next()) << "the policy has its SQL row";
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("WAR/2026/77"));

    // the other windows: a record without its list date is refused and the window stays open
    struct Okno {
        // The label of the field exactly as the refusal quotes it; it also identifies the case in
        // failure messages.
        const char* pole;
        // Windows of different classes are handled through QDialog, so each case brings its own
        // way to open its window and its own way to press "Gotowe".
        std::function<QDialog*()> otworz;
        std::function<void(QDialog*)> gotowe;
    };
    // These records are held by the test and not by a store, and they outlive the windows opened
    // over them in the loop. Each gets an empty date so that the window has something to refuse.
    std::unique_ptr<TKomis> komis(new TKomis());
    komis->SetDataPrzyjecia(0);
    std::unique_ptr<TReklamacja> reklamacja(new TReklamacja());
    reklamacja->SetData(0);
    std::unique_ptr<TKorespondencja> pismo(new TKorespondencja());
    pismo->SetDataSporzadzenia(0);
    std::unique_ptr<TSprawa> sprawa(new TSprawa());
    sprawa->SetDataWplywu(0);
    const Okno okna[] = {
        {"Data przyjęcia", [&] { auto* o = new TeKomis_Umowa(okno.get()); o->Wczytaj(komis.get()); return static_cast<QDialog*>(o); },
         [](QDialog* o) { static_cast<TeKomis_Umowa*>(o)->bGotoweClick(); }},
        {"Zgłoszenie z dnia", [&] { auto* o = new TeReklamacja(okno.get()); o->Wczytaj(reklamacja.get()); return static_cast<QDialog*>(o); },
         [](QDialog* o) { static_cast<TeReklamacja*>(o)->bGotoweClick(); }},
        {"Data sporządzenia", [&] { auto* o = new TeKorespondencja(okno.get()); o->Wczytaj(pismo.get()); return static_cast<QDialog*>(o); },
         [](QDialog* o) { static_cast<TeKorespondencja*>(o)->bGotoweClick(); }},
        {"Data wpływu", [&] { auto* o = new TeSprawa(okno.get()); o->Wczytaj(sprawa.get()); return static_cast<QDialog*>(o); },
         [](QDialog* o) { static_cast<TeSprawa*>(o)->bGotoweClick(); }},
    };
    // a field to fill is said in the plain box, never in the error box with its technical details
    QStringList wBledzie;
    // The hook is shared by all message boxes, so the one already installed is kept, called from
    // the new one and put back at the end. The new hook also refers to a local list and must not
    // outlive this test.
    const auto dawnyPokaz = TeWoxMessageBox::BeforeShowHook;
    TeWoxMessageBox::BeforeShowHook = [&wBledzie, dawnyPokaz](TeWoxMessageBox* b) {
        // isHidden() is used because the hook runs before the box is shown: isVisible() would be
        // false for every part of it, including those about to appear.
        if ((b->iError && !b->iError->isHidden()) || (b->pTech && !b->pTech->isHidden()))
            wBledzie << b->ShownMessage();
        if (dawnyPokaz)
            dawnyPokaz(b);
    };
    for (const Okno& c : okna) {
        // The window has the main window as its parent but is owned here, so it is deleted at the
        // end of each pass; Qt then takes it off the parent's list by itself.
        std::unique_ptr<QDialog> o(c.otworz());
        pudelka.clear();
        ScriptedMessages::instance().clear();
        wBledzie.clear();
        RunHandler([&] { c.gotowe(o.get()); });
        EXPECT_NE(o->result(), QDialog::Accepted) << c.pole;
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Uzupełnij pole „") + QString::fromUtf8(c.pole) + QStringLiteral("”.")))
            << c.pole << ": " << komunikaty().toStdString();
        EXPECT_TRUE(wBledzie.isEmpty()) << c.pole << ": " << wBledzie.join(QStringLiteral("\n")).toStdString();
        // Messages can also arrive through the scripted channel, so the same rule is checked
        // there: no error kind and no technical details.
        for (const auto& r : ScriptedMessages::instance().shown) {
            EXPECT_NE(r.kind, platform::MessageKind::Error) << c.pole << ": " << r.text.toStdString();
            EXPECT_TRUE(r.details.isEmpty()) << c.pole << ": " << r.details.toStdString();
        }
    }
    TeWoxMessageBox::BeforeShowHook = dawnyPokaz;
}

TEST_F(BiuroPoStarcie, ReklamacjaDoPozycjiFakturyZListyIZEdytora)
{
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/12/2026"));
    f->SetDataWystawienia(Date());
    // Two days before the issue date, so that the purchase date of the complaint shows which of
    // the two dates it was taken from.
    f->SetDataSprzedazy(Date() - 2);
    biuroStrona(*f->Nabywca(), "Sklep Ćma", "7740001454");
    auto* t = new TTowar(0, f);
    t->SetNazwa(QStringLiteral("Odkurzacz"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(500));
    t->SetStawkaVAT(Currency::fromInt(23));
    f->DodajPozycje(t);
    BazaFaktur()->AddItem(f);

    auto* lista = biuroOtworz<TeReklamacje>(*okno, QStringLiteral("Zamówienia"), QStringLiteral("Reklamacje"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp;
        // Two choices in a row, the invoice and then its line. With one invoice of one line
        // stored, the first entry is the right one both times.
        odp.Dodaj("TePickDlg", biuroWybierzPierwszy);
        odp.Dodaj("TePickDlg", biuroWybierzPierwszy);
        odp.Dodaj("TeReklamacja", [](QWidget* w) { qobject_cast<TeReklamacja*>(w)->bGotoweClick(); });
        lista->bDoFakturyClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaReklamacji()->Count(), 1) << komunikaty().toStdString();
    auto* r = dynamic_cast<TReklamacja*>(BazaReklamacji()->GetItem(0));
    EXPECT_TRUE(r->Numer().startsWith(QStringLiteral("ZR/"))) << r->Numer().toStdString();
    EXPECT_EQ(r->Klient()->Firma(), QStringLiteral("Sklep Ćma"));
    EXPECT_EQ(r->DataZakupu(), f->DataSprzedazy());
    // One piece at 500 net with 23% VAT: 500 + 115 = 615, so the complaint carries the gross
    // value.
    EXPECT_EQ(r->Wartosc(), Currency::fromInt(615));
    // The deadline is fourteen days after the date of the complaint itself, not of the purchase.
    EXPECT_EQ(r->Termin(), r->Data() + 14);

    // from the classic editor of the stored invoice
    TeFakturaKlasyczna edytor;
    edytor.Ustaw(f);
    // The lines are put into the grid before one of them is selected, because the menu action
    // below works on the selected line.
    edytor.OdswiezPozycje();
    edytor.sg->SelectObject(t);
    QAction* przyjmij = nullptr;
    for (QAction* a : edytor.findChildren<QAction*>())
        if (a->text() == QStringLiteral("Przyjmij reklamację..."))
            przyjmij = a;
    ASSERT_NE(przyjmij, nullptr);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeReklamacja", [](QWidget* w) {
            auto* okno = qobject_cast<TeReklamacja*>(w);
            okno->mTresc->setPlainText(QStringLiteral("Nie ssie"));
            okno->bGotoweClick();
        });
        przyjmij->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaReklamacji()->Count(), 2) << komunikaty().toStdString();
    auto* druga = dynamic_cast<TReklamacja*>(BazaReklamacji()->GetItem(1));
    EXPECT_EQ(druga->Tresc(), QStringLiteral("Nie ssie"));
    EXPECT_EQ(druga->Towar(), QStringLiteral("Odkurzacz"));
    EXPECT_EQ(druga->Klient()->Firma(), QStringLiteral("Sklep Ćma"));
    // The second complaint for the same line has to get a number of its own.
    EXPECT_NE(druga->Numer(), r->Numer());

    // its view ("Wizualizacja") is a PDF made from the complaint template the program carries
    {
        const QString plik = testenv::makeDir(QStringLiteral("reklamacja")) + QStringLiteral("/podglad.pdf");
        QStringList otwarte, teksty;
        // The viewer's two outlets are replaced with recorders, so no outside program opens.
        // Exactly one PDF at the expected path must arrive, and any text shown instead is printed
        // with the failure.
        TPrzegladarkaWizualizacji przegladarka;
        przegladarka.OtworzPdf = [&otwarte](const QString& pdf) { otwarte << pdf; };
        przegladarka.PokazTekst = [&teksty](const QString& t) { teksty << t; };
        TWynikWizualizacji wynik;
        ScriptedMessages::instance().clear();
        pudelka.clear();
        Wizualizacja(*druga, &przegladarka, plik, wynik);
        ASSERT_EQ(otwarte, QStringList{plik}) << teksty.join(QLatin1Char('|')).toStdString() << komunikaty().toStdString();
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("Nie znalazłem pliku wzorca"))) << komunikaty().toStdString();
        const QString tekst = biuroTekstPdf(plik);
        if (!tekst.isEmpty()) {
            for (const QString& pole : QStringList{QStringLiteral("ZGŁOSZENIE REKLAMACYJNE nr ") + druga->Numer(), QStringLiteral("Odkurzacz"),
                                        QStringLiteral("Nie ssie"), QStringLiteral("Sklep Ćma"), QStringLiteral("FV/12/2026"),
                                        QStringLiteral("Biuro Żuraw sp. z o.o.")})
                EXPECT_TRUE(tekst.contains(pole)) << pole.toStdString() << "\n" << tekst.toStdString();
            // A bracket left in the text is taken as a template field that was not filled in.
            EXPECT_FALSE(tekst.contains(QLatin1Char('['))) << tekst.toStdString();
        }
    }

    // the tabs: open, resolved, all
    r->SetZalatwione(true);
    // One complaint is resolved and the other is still open, so the tabs show 1, 1 and 2 rows.
    const int wiersze[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        lista->tcJakie->setCurrentIndex(i);
        lista->Refill();
        EXPECT_EQ(lista->sg->DataRowCount(), wiersze[i]) << i;
    }
}

// The complaints list colours the outcome and the consumer's complaints and sums its amounts in
// the footer row.
TEST_F(BiuroPoStarcie, ReklamacjeKoloryKomorekIWierszSum)
{
    // The record is handed to the store, and the returned pointer serves only to identify its row.
    // The four flags are, in order: refused, accepted, consumer, consumer ombudsman.
    auto reklamacja = [](const char* numer, int wartosc, int koszt, bool odmowa, bool uznanie, bool konsument, bool rzecznik) {
        auto* r = new TReklamacja();
        r->SetNumer(QString::fromLatin1(numer));
        r->SetTowar(QStringLiteral("Czajnik"));
        r->SetWartosc(Currency::fromInt(wartosc));
        r->SetKosztObslugi(Currency::fromInt(koszt));
        r->SetOdmowa(odmowa);
        r->SetUznanie(uznanie);
        r->SetKonsument(konsument);
        r->SetRzecznikKonsumenta(rzecznik);
        BazaReklamacji()->AddItem(r);
        return r;
    };
    // Refused and accepted at once, to show which one decides the colour; the expected grey says
    // the refusal does. The ombudsman's flag likewise gives the darker grey in place of the plain
    // consumer one.
    TReklamacja* odmowa = reklamacja("ZR/1", 100, 10, true, true, true, true);
    TReklamacja* uznana = reklamacja("ZR/2", 250, 5, false, true, true, false);
    TReklamacja* zwykla = reklamacja("ZR/3", 40, 0, false, false, false, false);
    auto* lista = biuroOtworz<TeReklamacje>(*okno, QStringLiteral("Zamówienia"), QStringLiteral("Reklamacje"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    ASSERT_EQ(lista->sg->DataRowCount(), 3) << komunikaty().toStdString();
    // Asks the grid's colour callback directly, without painting. The colour starts as white, so
    // white in the result means the callback left the cell alone.
    auto tlo = [&](TReklamacja* r, int kolumna) {
        QColor kolor(Qt::white), pismo;
        bool sciemnij = false;
        QFont f;
        lista->sg->OnGetCellColor3(lista->sg, r, kolumna, false, kolor, pismo, sciemnij, f);
        return kolor;
    };
    const QColor bialy(Qt::white), szary(249, 249, 249), jasny(239, 239, 239), zielony(224, 234, 181);
    const struct {
        TReklamacja* r;
        QColor status, klient;
    } przypadki[] = {{odmowa, szary, jasny}, {uznana, zielony, szary}, {zwykla, bialy, bialy}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.r->Numer().toStdString());
        EXPECT_EQ(tlo(p.r, 4), p.status);
        EXPECT_EQ(tlo(p.r, 9), p.klient);
        // An ordinary column stays white in all three rows: the colours belong to single cells and
        // must not spread over the row.
        EXPECT_EQ(tlo(p.r, 1), bialy);
    }
    // a selected row keeps the grid's own colours
    QColor wybrany(Qt::blue), pismo;
    bool sciemnij = false;
    QFont f;
    lista->sg->OnGetCellColor3(lista->sg, odmowa, 4, true, wybrany, pismo, sciemnij, f);
    // The callback was told the row is selected, so it must hand back the blue it was given, even
    // though this very cell is grey when not selected.
    EXPECT_EQ(wybrany, QColor(Qt::blue));
    ASSERT_EQ(lista->sg->FixedFooters(), 1);
    // The values add up to 100 + 250 + 40 = 390 and the handling costs to 10 + 5 + 0 = 15.
    EXPECT_EQ(lista->sg->FooterText(8), ZlotyText(false, Currency::fromInt(390)));
    EXPECT_EQ(lista->sg->FooterText(15), ZlotyText(false, Currency::fromInt(15)));
}

TEST_F(BiuroPoStarcie, KomisUmowaObnizkaSprzedazIMarza)
{
    auto* komis = biuroOtworz<TeKomis>(*okno, QStringLiteral("Sprzedaż"), QStringLiteral("Komis"));
    ASSERT_NE(komis, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeKomis_Umowa", [](QWidget* w) {
            auto* u = qobject_cast<TeKomis_Umowa*>(w);
            TKomis* k = u->Komis();
            k->SetCena(Currency::fromInt(1000));
            k->SetDlaKomitenta(Currency::fromInt(800));
            k->SetStawkaVAT(Currency::fromInt(23));
            // Amounts set on the object reach the fields through this call. The name is typed
            // after it, so that loading the record cannot replace it.
            u->Wczytaj(k);
            u->eNazwa->setText(QStringLiteral("Zegar stojący"));
            TDane komitent, nabywca;
            biuroStrona(komitent, "Jan Zegarmistrz", "");
            biuroStrona(nabywca, "Antyki Łódź", "7740001454");
            u->frame->SetDane(&komitent);
            u->frameNabywca->SetDane(&nabywca);
            u->bGotoweClick();
        });
        komis->bNowaClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaKomisu()->Count(), 1) << komunikaty().toStdString();
    auto* k = dynamic_cast<TKomis*>(BazaKomisu()->GetItem(0));
    EXPECT_TRUE(k->NumerUmowy().startsWith(QStringLiteral("KOMIS/"))) << k->NumerUmowy().toStdString();
    EXPECT_TRUE(k->Marza_Uzywane());
    EXPECT_EQ(k->Komitent()->Firma(), QStringLiteral("Jan Zegarmistrz"));
    // The margin is the price less the consignor's share: 1000 - 800 = 200.
    EXPECT_EQ(k->Marza(), Currency::fromInt(200));

    // the agreement prints from the template the program carries
    {
        const QString plik = testenv::makeDir(QStringLiteral("komis")) + QStringLiteral("/umowa.pdf");
        ASSERT_TRUE(k->MakePdf(plik)) << komunikaty().toStdString();
        const QString tekst = biuroTekstPdf(plik);
        if (!tekst.isEmpty()) {
            for (const QString& pole : QStringList{QStringLiteral("UMOWA KOMISU nr ") + k->NumerUmowy(), QStringLiteral("Zegar stojący"),
                                        QStringLiteral("Jan Zegarmistrz"), QStringLiteral("1 000,00"), QStringLiteral("800,00")})
                EXPECT_TRUE(tekst.contains(pole)) << pole.toStdString() << "\n" << tekst.toStdString();
            EXPECT_FALSE(tekst.contains(QLatin1Char('['))) << tekst.toStdString();
        }
    }

    // the price cut in the agreement window
    komis->sg->SelectObject(k);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeKomis_Umowa", [](QWidget* w) {
            auto* u = qobject_cast<TeKomis_Umowa*>(w);
            TKomis* k = u->Komis();
            // Both reduced amounts are set along with the flag that puts them in force. The margin
            // then counts from them: 900 - 750 = 150.
            k->SetCenaObnizona(Currency::fromInt(900));
            k->SetDlaKomitentaObniozone(Currency::fromInt(750));
            k->SetObnizonoCene(true);
            u->Wczytaj(k);
            u->bGotoweClick();
        });
        // The list's double-click handler is called directly; it opens the agreement of the row
        // selected above.
        komis->sg->OnDblClick(komis->sg);
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    EXPECT_EQ(k->Marza(), Currency::fromInt(150));

    // the sale through the program's invoice window
    komis->sg->SelectObject(k);
    {
        OdpowiedzKolejnymOknom odp;
        // The program opens either the classic or the newer invoice window, so an answer is queued
        // for both. Only one of them appears, which is why exactly one step has to be left over.
        odp.Dodaj("TeFakturaKlasyczna", [](QWidget* w) { qobject_cast<TeFakturaKlasyczna*>(w)->bGotoweClick(); });
        odp.Dodaj("TeFaktura", [](QWidget* w) { qobject_cast<TeFaktura*>(w)->bZapisz->click(); });
        ScriptedMessages::instance().answer({true, true, true});
        komis->bSprzedajClick();
        EXPECT_EQ(odp.Pozostalo(), 1) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_TRUE(k->Sprzedany()) << komunikaty().toStdString();
    // The invoice is picked out by its class; other invoices in the store are passed over.
    T_FaVATKomis* f = nullptr;
    for (int i = 0; i < BazaFaktur()->Count(); ++i)
        if (auto* x = dynamic_cast<T_FaVATKomis*>(BazaFaktur()->GetItem(i)))
            f = x;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(k->NumerFaktury(), f->Numer());
    EXPECT_TRUE(f->Numer().startsWith(QStringLiteral("FM/"))) << f->Numer().toStdString();
    EXPECT_TRUE(f->Marza_Uzywane_3_1());
    // The sale takes the reduced price of 900, and the line keeps the reduced consignor's share of
    // 750 as its purchase price.
    EXPECT_EQ(f->Brutto(), Currency::fromInt(900));
    EXPECT_EQ(k->SprzedanoZaCene(), Currency::fromInt(900));
    EXPECT_EQ(f->Pozycja(0)->CenaZakupu(), Currency::fromInt(750));
    // the fixture's company has no address, which FA(3) requires of the seller
    f->Sprzedawca()->SetAdres(QStringLiteral("Piotrkowska 2"));
    f->Sprzedawca()->SetKod(QStringLiteral("90-001"));
    f->Sprzedawca()->SetMiasto(QStringLiteral("Łódź"));
    QString blad;
    const TXMLFaktura xml = BudujXMLKSEF(*f, blad);
    const TWynikWalidatorFA3 wynik = TwoxWalidatorFA3::WalidujFakture(xml);
    EXPECT_TRUE(wynik.Poprawny) << blad.toStdString() << wynik.Bledy.toStdString();

    // sold: selling again and returning are refused
    pudelka.clear();
    ScriptedMessages::instance().clear();
    komis->sg->SelectObject(k);
    // The two refusals differ in wording, and neither text contains the other, so the messages
    // need not be cleared between the two clicks.
    RunHandler([komis] { komis->bSprzedajClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Towar był już sprzedany!"))) << komunikaty().toStdString();
    RunHandler([komis] { komis->bZwrocClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Towar był sprzedany!"))) << komunikaty().toStdString();

    // the margin register lists the sale
    auto* marza = biuroOtworz<TeMarza>(*okno, QStringLiteral("Sprzedaż"), QStringLiteral("Marża"));
    ASSERT_NE(marza, nullptr) << komunikaty().toStdString();
    marza->Refill();
    ASSERT_EQ(marza->sg->DataRowCount(), 1);
    // Row 1 is the first one under the header, and it has to hold the very invoice object of the
    // sale.
    EXPECT_EQ(marza->sg->GetObject(1), f);
}

// The sale and the item's sold marks are one unit: with the consignment file refusing every
// write (made immutable) the invoice window's Gotowe leaves no invoice, the item unsold and
// every store file as it was, and the user is told once. With the file writable again the item
// sells once.
TEST_F(BiuroPoStarcie, SprzedazKomisuOdrzuconaPrzezPlikKomisuNieZostawiaFaktury)
{
    auto* komis = biuroOtworz<TeKomis>(*okno, QStringLiteral("Sprzedaż"), QStringLiteral("Komis"));
    ASSERT_NE(komis, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeKomis_Umowa", [](QWidget* w) {
            auto* u = qobject_cast<TeKomis_Umowa*>(w);
            TKomis* k = u->Komis();
            k->SetCena(Currency::fromInt(500));
            k->SetDlaKomitenta(Currency::fromInt(400));
            k->SetStawkaVAT(Currency::fromInt(23));
            u->Wczytaj(k);
            u->eNazwa->setText(QStringLiteral("Komoda dębowa"));
            TDane komitent, nabywca;
            biuroStrona(komitent, "Anna Meblarska", "");
            biuroStrona(nabywca, "Meble Łódź", "7740001454");
            u->frame->SetDane(&komitent);
            u->frameNabywca->SetDane(&nabywca);
            u->bGotoweClick();
        });
        komis->bNowaClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaKomisu()->Count(), 1) << komunikaty().toStdString();
    auto* k = dynamic_cast<TKomis*>(BazaKomisu()->GetItem(0));
    ASSERT_NE(k, nullptr);
    // The identifier is kept because the item is looked up again after the refused sale instead of
    // trusting the old pointer.
    const QString guid = k->sGUID();
    // Counts the consignment invoices that are not marked as deleted; a deleted one can still be
    // among the items of the store.
    const auto fakturyKomisu = [](TBazaX1* baza) {
        int n = 0;
        for (int i = 0; i < baza->Count(); ++i)
            if (dynamic_cast<T_FaVATKomis*>(baza->GetItem(i)) && !baza->GetItem(i)->GetUsuniety())
                ++n;
        return n;
    };
    // what a restart reads: the files read by stores of their own
    const auto zPliku = [](TBazaX1* baza) {
        // A separate store object is pointed at the same file and reads it anew, so it shows what
        // was written and not what the running program holds in memory. The caller owns it, and
        // its items live only as long as it does.
        std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
        b->SetPlik(baza->Plik());
        b->WczytajJesliTrzeba();
        return b;
    };
    const QString folderFaktur = QFileInfo(BazaFaktur()->Plik()).absolutePath();
    const QString folderKomisu = QFileInfo(BazaKomisu()->Plik()).absolutePath();
    // The contents of both folders are recorded before the attempt, so the refused sale can be
    // compared byte by byte.
    const auto fakturyPrzed = BajtyPlikowBaz(folderFaktur);
    const auto komisPrzed = BajtyPlikowBaz(folderKomisu);
    const auto wplat = [] {
        int n = 0;
        for (int i = 0; i < BazaRozliczen()->Count(); ++i)
            if (dynamic_cast<TWplata*>(BazaRozliczen()->GetItem(i)) && !BazaRozliczen()->GetItem(i)->GetUsuniety())
                ++n;
        return n;
    };
    const int wplatPrzed = wplat();
    // sold on an invoice marked paid: its payment belongs to the same unit
    const auto sprzedaj = [komis, &k] {
        komis->sg->SelectObject(k);
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeFakturaKlasyczna", [](QWidget* w) {
            auto* e = qobject_cast<TeFakturaKlasyczna*>(w);
            // Marking the invoice as paid brings in a third kind of record, the payment, which has
            // to disappear together with the rest when the sale is refused.
            e->pPlatnosc->cbZaplacono()->SetChecked(true);
            e->bGotoweClick();
        });
        odp.Dodaj("TeFaktura", [](QWidget* w) { qobject_cast<TeFaktura*>(w)->bZapisz->click(); });
        ScriptedMessages::instance().answer({true, true, true});
        RunHandler([komis] { komis->bSprzedajClick(); });
    };
    pudelka.clear();
    ScriptedMessages::instance().clear();
    {
        // The file is locked only inside this block; the second sale below needs it writable
        // again.
        NiezmiennyPlik niezmienny(BazaKomisu()->Plik());
        // Not every system or user can make a file immutable. Without it the write would succeed
        // and the checks would mean nothing, so the test is skipped.
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "no immutable files here: " << niezmienny.blad();
        sprzedaj();
    }
    const QString pokazane = komunikaty();
    // Counted, not just searched for: a message from each store involved would make it more than
    // one.
    EXPECT_EQ(pokazane.count(QStringLiteral("nie została zapisana")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_EQ(fakturyKomisu(BazaFaktur()), 0) << "the program's invoices";
    // Memory and file are checked separately, as undoing the sale in one of them does not prove
    // the other. The temporary store lives until the end of this statement, long enough for the
    // count.
    EXPECT_EQ(fakturyKomisu(zPliku(BazaFaktur()).get()), 0) << "the invoices' file";
    EXPECT_EQ(wplat(), wplatPrzed) << "no payment of the refused invoice";
    EXPECT_TRUE(BajtyPlikowBaz(folderFaktur) == fakturyPrzed) << "the invoices' folder as before";
    EXPECT_TRUE(BajtyPlikowBaz(folderKomisu) == komisPrzed) << "the consignment folder as before";
    // Found again by its identifier; the lambda for the second sale sees this new pointer.
    k = dynamic_cast<TKomis*>(BazaKomisu()->ZnajdzWgGUID(guid));
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->Sprzedany());
    EXPECT_TRUE(k->NumerFaktury().isEmpty());

    // the file writable again: one sale, one invoice, the marks in the file
    pudelka.clear();
    ScriptedMessages::instance().clear();
    sprzedaj();
    ASSERT_TRUE(k->Sprzedany()) << komunikaty().toStdString();
    EXPECT_EQ(fakturyKomisu(BazaFaktur()), 1);
    EXPECT_EQ(fakturyKomisu(zPliku(BazaFaktur()).get()), 1);
    EXPECT_EQ(wplat(), wplatPrzed + 1) << "the paid invoice's payment";
    const auto komisZPliku = zPliku(BazaKomisu());
    // Taken from the freshly read store, which is kept in a variable so that the item stays valid
    // for the checks below.
    auto* zapisany = dynamic_cast<TKomis*>(komisZPliku->ZnajdzWgGUIDW(guid, nullptr, false));
    ASSERT_NE(zapisany, nullptr);
    EXPECT_TRUE(zapisany->Sprzedany());
    EXPECT_EQ(zapisany->NumerFaktury(), k->NumerFaktury());
    // No reduced price was agreed here, so the item sells for its full 500.
    EXPECT_EQ(zapisany->SprzedanoZaCene(), Currency::fromInt(500));
    EXPECT_FALSE(k->NumerFaktury().isEmpty());
}

} // namespace

// "Dokumenty" from the menu: the grid panel carries the period labels (other dates, taken from
// the main bar), and the period chosen in the panel's menu is the list's; a document without a
// date opens with an empty date field and is saved without a date, not with today's.
TEST_F(BiuroPoStarcie, DokumentyOkresPaneluIDokumentBezDaty)
{
    // One document for today, one from years back and one without a date, zero being the empty
    // date. floor() drops the time of day.
    const struct {
        const char* nazwa;
        TDateTime data;
    } pisma[] = {{"Pismo dzisiejsze", std::floor(Date())}, {"Pismo sprzed lat", EncodeDateTime(2019, 3, 4)}, {"Pismo bez daty", 0}};
    for (const auto& p : pisma) {
        auto* d = new TDokument();
        d->SetNazwa(QString::fromUtf8(p.nazwa));
        d->SetData(p.data);
        BazaDokumentow()->AddItem(d);
    }
    auto* dokumenty = biuroOtworz<TeDokumenty>(*okno, QStringLiteral("Dokumenty"), QStringLiteral("Dokumenty"));
    ASSERT_NE(dokumenty, nullptr) << komunikaty().toStdString();
    ASSERT_NE(dokumenty->panelGrida, nullptr);
    for (TwoxLabelType t : {ltData, ltWczesniej, ltPozniej}) {
        TWoxLabel* l = dokumenty->panelGrida->FindLabel(t);
        ASSERT_NE(l, nullptr) << int(t);
        EXPECT_TRUE(l->isVisibleTo(dokumenty)) << int(t);
    }
    EXPECT_EQ(dokumenty->panelGrida->DatyTyp(), tzInnaData);
    EXPECT_EQ(dokumenty->panelGrida->GetDataOd(), GlownaBelka->GetDataOd()) << "the panel starts on the main bar's period";
    EXPECT_EQ(dokumenty->panelGrida->GetDataDo(), GlownaBelka->GetDataDo());
    // The names now in the grid, sorted. Rows that hold another kind of record are passed over by
    // the cast.
    auto nazwy = [dokumenty] {
        QStringList n;
        for (int r = dokumenty->sg->FirstDataRow(); r <= dokumenty->sg->LastDataRow(); ++r)
            if (auto* d = dynamic_cast<TDokument*>(dokumenty->sg->GetObject(r)))
                n << d->Nazwa();
        n.sort();
        return n;
    };
    // Checked before the period is changed, otherwise finding the old document later would not
    // show that the menu had any effect.
    EXPECT_FALSE(nazwy().contains(QStringLiteral("Pismo sprzed lat"))) << nazwy().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(nazwy().contains(QStringLiteral("Pismo dzisiejsze"))) << nazwy().join(QLatin1Char('|')).toStdString();
    // "wszystko" in the panel's period menu: every document of the store
    TWoxMenuDat* okres = dokumenty->panelGrida->ExistingPeriodMenu();
    ASSERT_NE(okres, nullptr);
    // The item is clicked through the panel's own menu, so the whole way from the menu to the
    // refilled list is covered.
    okres->KindItemClick(tzWszystko);
    QCoreApplication::processEvents();
    EXPECT_TRUE(nazwy().contains(QStringLiteral("Pismo sprzed lat"))) << nazwy().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(nazwy().contains(QStringLiteral("Pismo bez daty"))) << nazwy().join(QLatin1Char('|')).toStdString();

    // the undated document through its window, as the list opens it
    TDokument* bezDaty = nullptr;
    for (int i = 0; i < BazaDokumentow()->Count(); ++i)
        if (auto* d = dynamic_cast<TDokument*>(BazaDokumentow()->GetItem(i)); d && d->Nazwa() == QStringLiteral("Pismo bez daty"))
            bezDaty = d;
    ASSERT_NE(bezDaty, nullptr);
    dokumenty->sg->SelectObject(bezDaty);
    // EdytujWybrany() is given only the grid, so the right document has to be the current one
    // first.
    ASSERT_EQ(dokumenty->sg->CurrentObject(), bezDaty);
    // A marker that no date field would show: it keeps a window that never opened apart from one
    // that opened with an empty date.
    QString pokazanaData = QStringLiteral("(nie pokazano)");
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeDokument", [&pokazanaData](QWidget* w) {
            auto* o = qobject_cast<TeDokument*>(w);
            pokazanaData = o->eData->text();
            o->eTresc->setPlainText(QStringLiteral("Treść bez daty"));
            o->bGotoweClick();
        });
        RunHandler([dokumenty] { EdytujWybrany(dokumenty->sg); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    EXPECT_EQ(pokazanaData, QString()) << "no date shown for a document without one";
    EXPECT_EQ(bezDaty->Tresc(), QStringLiteral("Treść bez daty"));
    // Zero went in as the empty date, so it has to come back as exactly zero even after the window
    // has saved the rest.
    EXPECT_EQ(bezDaty->Data(), 0.0) << "saved without a date";
}

// The start page's tile of "Dokumenty" sums up the record last edited there: its date as the
// program writes dates, not as the registry keeps it.
TEST_F(BiuroPoStarcie, KafelekModuluPodajeDateRekorduPoPolsku)
{
    auto* d = new TDokument();
    d->SetNazwa(QStringLiteral("Pismo do urzędu"));
    d->SetData(EncodeDateTime(2026, 1, 5));
    BazaDokumentow()->AddItem(d);
    // The period is set before the list opens, because its panel starts on the main bar's period.
    // The document of 5 January 2026 is then listed whatever the current date is.
    GlownaBelka->UstawOkres(EncodeDateTime(2026, 1, 1), EncodeDateTime(2026, 1, 31));
    auto* dokumenty = biuroOtworz<TeDokumenty>(*okno, QStringLiteral("Dokumenty"), QStringLiteral("Dokumenty"));
    ASSERT_NE(dokumenty, nullptr) << komunikaty().toStdString();
    RunHandler([dokumenty] { dokumenty->Refill(); });
    dokumenty->sg->SelectObject(d);
    ASSERT_EQ(dokumenty->sg->CurrentObject(), d);
    {
        // Opening the document and confirming it unchanged is enough to make it the last record
        // edited in this module.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeDokument", [](QWidget* w) { qobject_cast<TeDokument*>(w)->bGotoweClick(); });
        RunHandler([dokumenty] { EdytujWybrany(dokumenty->sg); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    TModul2* modul = nullptr;
    // The module is found by the class of the window it opens, not by its caption.
    for (TModul* m : WoxApplication()->ListaModulow())
        if (auto* m2 = dynamic_cast<TModul2*>(m); m2 && m2->KlasaOkna() == QStringLiteral("TeDokumenty"))
            modul = m2;
    ASSERT_NE(modul, nullptr);
    const QString kafelek = modul->KafelekHTML();
    // The day has no leading zero and the month has one: 5 January 2026 reads 5-01-2026. The next
    // check rules out the year-first form.
    EXPECT_TRUE(kafelek.contains(QStringLiteral("5-01-2026"))) << kafelek.toStdString();
    EXPECT_FALSE(kafelek.contains(QStringLiteral("2026-01-05"))) << kafelek.toStdString();
    EXPECT_TRUE(kafelek.contains(QStringLiteral("Pismo do urzędu"))) << kafelek.toStdString();
}

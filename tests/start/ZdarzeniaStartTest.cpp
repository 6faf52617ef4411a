// The scheduler's entry window and events list as the program runs them, offscreen through its
// own start on a fresh identity with a fixed clock (Wednesday 16 December 2026, 10:07): the
// window's repetition rules, end time, export mark, contractor and the next allowed time; the
// mail button's refusals; the list's period, filter, other modules' records, deletion and
// today's reminders.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxRun.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/ui/PlanDnia.h"
#include "modules/office/ui/Zdarzenia.h"
#include "modules/office/ui/edycjanotatki.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "platform/Clock.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCheckBox.h"
#include "ui/woxComboBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxMemo.h"
#include "ui/woxStatusBar.h"
#include "shell/woxPostep.h"
#include "shell/woxSlowniki.h"
#include "core/woxStringList.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TDateTime zdDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }
TDateTime zdGodz(int h, int m) { return (h * 60 + m) / 1440.0; }

// Minutes of a time of day, so that a time read back from an edit compares whole.
int zdMinuty(TDateTime t) { return int(std::lround((t - std::floor(t)) * 1440.0)) % 1440; }

class ZdarzeniaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    ZdarzeniaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Terminarz Żuraw"), QStringLiteral("Kancelaria Żuraw")) {}
    void SetUp() override
    {
        GlowneOknoNaNowejTozsamosci::SetUp();
        platform::Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 7)));
        dawnyWybor_ = WybierzKontrahentaProc;
        dawneOtwieranie_ = DesktopOpenHook;
        dawnyWydruk_ = TwoxGrid::TablePrintHook;
    }
    void TearDown() override
    {
        WybierzKontrahentaProc = dawnyWybor_;
        DesktopOpenHook = dawneOtwieranie_;
        TwoxGrid::TablePrintHook = dawnyWydruk_;
        platform::Clock::reset();
        if (UstawieniaHooks.Create)
            Ustawienia()->SetBool(236, true);
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    // A stored entry.
    TTerminarz* wpis(const QString& co, TDateTime kiedy)
    {
        auto* t = TTerminarz::CreateNaDzien(0, kiedy, nullptr);
        t->SetCo(co);
        BazaTerminarza()->AddItem(t);
        return t;
    }
    // The rows' objects of a grid in order.
    static QList<TWoxBaseObject*> wiersze(TwoxGrid* sg)
    {
        QList<TWoxBaseObject*> l;
        for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
            if (TWoxBaseObject* o = sg->GetObject(r))
                l << o;
        return l;
    }
    static QString komorka(TwoxGrid* sg, TWoxBaseObject* o, int kolumna)
    {
        return sg->GetCellText(kolumna, sg->RowOfObject(o), true);
    }
    std::unique_ptr<TeZdarzenia> lista()
    {
        auto w = std::make_unique<TeZdarzenia>(okno.get());
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    decltype(WybierzKontrahentaProc) dawnyWybor_;
    decltype(DesktopOpenHook) dawneOtwieranie_;
    decltype(TwoxGrid::TablePrintHook) dawnyWydruk_;
};

// ---- Entry window ----

TEST_F(ZdarzeniaPoStarcie, OknoZdarzeniaRegulyKoniecIEksport)
{
    TTerminarz t;
    t.SetData(zdDzien(2026, 12, 18) + zdGodz(23, 0));
    t.SetCzasTrwania(zdGodz(1, 30));
    t.SetJakPowtarzac(9);   // "co roku" of an older record
    t.Set_Eksport(true);
    t.SetKomentarz(QStringLiteral("pierwsza\r\ndruga"));
    TeZdarzenie okno;
    okno.Wczytaj(&t);
    EXPECT_EQ(t.JakPowtarzac(), 0);
    EXPECT_EQ(okno.cbJakPowtarzac->GetSelText(), QStringLiteral("(nie powtarzaj)"));
    EXPECT_EQ(okno.cbJakPowtarzac->count(), 10);
    EXPECT_EQ(zdMinuty(okno.ceKoniec->GetTime()), 30);
    EXPECT_TRUE(okno.cbEksport->Checked());

    okno.cbJakPowtarzac->SetItemIndex(9);
    okno.cbEksport->SetChecked(false);
    okno.eCo->setText(QStringLiteral("Rozprawa apelacyjna"));
    okno.eKto->setText(QStringLiteral("Sędzia Żuraw"));
    okno.ceCzas->SetTime(zdGodz(9, 30));
    okno.ceCzasTrwania->SetTime(zdGodz(1, 15));
    okno.ceCzasChange();
    EXPECT_EQ(zdMinuty(okno.ceKoniec->GetTime()), 10 * 60 + 45);
    okno.bOKClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(t.JakPowtarzac(), 0);
    EXPECT_FALSE(t._Eksport());
    EXPECT_EQ(std::floor(t.Data()), zdDzien(2026, 12, 18));
    EXPECT_EQ(zdMinuty(t.Data()), 9 * 60 + 30);
    EXPECT_EQ(zdMinuty(t.CzasTrwania()), 75);
    EXPECT_EQ(t.Komentarz(), QStringLiteral("pierwsza\r\ndruga"));
    // the words typed go to the scheduler's dictionaries (the catalogue names them after their files)
    TSlownik* co = SlownikWgNazwy(QStringLiteral("Terminarz Co"));
    TSlownik* kto = SlownikWgNazwy(QStringLiteral("Terminarz Kto"));
    ASSERT_TRUE(co && kto);
    EXPECT_GE(co->ListaSlownika()->IndexOf(QStringLiteral("Rozprawa apelacyjna")), 0);
    EXPECT_GE(kto->ListaSlownika()->IndexOf(QStringLiteral("Sędzia Żuraw")), 0);
    EXPECT_EQ(okno.eCo->Slownik(), co);

    // a weekly rule is kept, the box sets the mark, "Anuluj" leaves the entry as it was
    TeZdarzenie drugie;
    drugie.Wczytaj(&t);
    drugie.cbJakPowtarzac->SetItemIndex(6);
    drugie.cbEksport->SetChecked(true);
    drugie.bOKClick();
    EXPECT_EQ(t.JakPowtarzac(), 6);
    EXPECT_TRUE(t._Eksport());
    TeZdarzenie trzecie;
    trzecie.Wczytaj(&t);
    trzecie.eCo->setText(QStringLiteral("zmienione"));
    trzecie.cbEksport->SetChecked(false);
    trzecie.Anuluj1Click();
    EXPECT_EQ(trzecie.result(), QDialog::Rejected);
    EXPECT_TRUE(t._Eksport());
    EXPECT_NE(t.Co(), QStringLiteral("zmienione"));
}

// "» później" with the clock at 10:07 on a Wednesday, a step of 15 minutes and working hours
// 9:00 to 17:00.
TEST_F(ZdarzeniaPoStarcie, PozniejProponujeKolejnyDozwolonyTermin)
{
    struct Przypadek {
        const char* opis;
        TDateTime od;
        TDateTime oczekiwany;
    } przypadki[] = {
        {"in the past: from now, up to the step", zdDzien(2026, 12, 16) + zdGodz(10, 0), zdDzien(2026, 12, 16) + zdGodz(10, 15)},
        {"on a step: the next step", zdDzien(2026, 12, 22) + zdGodz(12, 0), zdDzien(2026, 12, 22) + zdGodz(12, 15)},
        {"at the day's end (19:00 unless set): the next working morning", zdDzien(2026, 12, 22) + zdGodz(18, 50),
         zdDzien(2026, 12, 23) + zdGodz(9, 0)},
    };
    for (const Przypadek& p : przypadki) {
        TTerminarz t;
        t.SetData(p.od);
        TeZdarzenie okno;
        okno.Wczytaj(&t);
        okno.bPozniejClick();
        EXPECT_EQ(okno.eData->GetDate(), std::floor(p.oczekiwany)) << p.opis;
        EXPECT_EQ(zdMinuty(okno.ceCzas->GetTime()), zdMinuty(p.oczekiwany)) << p.opis;
    }
}

TEST_F(ZdarzeniaPoStarcie, WstawKontrahentaWypelniaOsobe)
{
    TDane d;
    d.SetFirma(QStringLiteral("Łódzka Spółdzielnia"));
    d.SetMiasto(QStringLiteral("Łódź"));
    d.SetAdres(QStringLiteral("Piotrkowska 1"));
    d.Setemail(QStringLiteral("biuro@lodzka.pl"));
    d.Settelefon(QStringLiteral("42 123 45 67"));
    d.Setkomorka(QStringLiteral("600 100 200"));
    WybierzKontrahentaProc = [&d](const QString&, int) { return TWybranyKontrahent{true, &d}; };
    TTerminarz t;
    TeZdarzenie okno;
    okno.Wczytaj(&t);
    okno.bWstawKontrahentClick();
    EXPECT_EQ(okno.eKto->text(), QStringLiteral("Łódzka Spółdzielnia"));
    EXPECT_EQ(okno.eGdzie->text(), QStringLiteral("Łódź, Piotrkowska 1"));
    EXPECT_EQ(okno.eEmail->text(), QStringLiteral("biuro@lodzka.pl"));
    EXPECT_EQ(okno.eTelefon->text(), QStringLiteral("42 123 45 67, 600 100 200"));

    // without a telephone only the mobile, and a cancelled choice changes nothing
    d.Settelefon(QString());
    okno.bWstawKontrahentClick();
    EXPECT_EQ(okno.eTelefon->text(), QStringLiteral("600 100 200"));
    WybierzKontrahentaProc = [](const QString&, int) { return TWybranyKontrahent{}; };
    okno.bWstawKontrahentClick();
    EXPECT_EQ(okno.eKto->text(), QStringLiteral("Łódzka Spółdzielnia"));
    okno.bOKClick();
    EXPECT_EQ(t.Kto(), QStringLiteral("Łódzka Spółdzielnia"));
    EXPECT_EQ(t.Email(), QStringLiteral("biuro@lodzka.pl"));
}

TEST_F(ZdarzeniaPoStarcie, PrzyciskEmailOtwieraTylkoZwyklyAdres)
{
    QStringList otwarte;
    DesktopOpenHook = [&otwarte](const QString& u) {
        otwarte << u;
        return true;
    };
    TTerminarz t;
    TeZdarzenie okno;
    okno.Wczytaj(&t);
    okno.eEmail->setText(QStringLiteral("jan.kowalski@example.pl"));
    okno.eEmailButtonClick();
    ASSERT_EQ(otwarte.size(), 1);
    EXPECT_EQ(otwarte[0], QStringLiteral("mailto:jan.kowalski@example.pl"));

    okno.eEmail->setText(QStringLiteral("jan@example.pl?attach=/etc/passwd"));
    EXPECT_ANY_THROW(okno.eEmailButtonClick());
    EXPECT_EQ(otwarte.size(), 1);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("To nie jest prawidłowy adres e-mail."))) << komunikaty().toStdString();
}

// Only one plain address reaches the desktop's opener, percent-encoded as the path.
TEST(AdresMailtoZdarzenia, TylkoJedenZwyklyAdres)
{
    struct Przypadek {
        const char* adres;
        const char* url;
    } przypadki[] = {
        {"jan.kowalski@example.pl", "mailto:jan.kowalski@example.pl"},
        {"  o'brien+biuro@example.pl ", "mailto:o'brien+biuro@example.pl"},
        {"żaneta@łódź.pl", "mailto:%C5%BCaneta@%C5%82%C3%B3d%C5%BA.pl"},
        {"jan@example.pl?subject=x&body=y", ""},
        {"jan@example.pl&cc=obcy@example.pl", ""},
        {"jan@example.pl,obcy@example.pl", ""},
        {"jan@example.pl%0D%0ABcc:obcy@example.pl", ""},
        {"jan@example.pl\r\nBcc: obcy@example.pl", ""},
        {"jan@example.pl#x", ""},
        {"jan@obcy@example.pl", ""},
        {"javascript:alert(1)//@example.pl", ""},
        {"nie adres", ""},
        {"", ""},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(AdresMailtoZdarzenia(QString::fromUtf8(p.adres)), QString::fromUtf8(p.url)) << p.adres;
}

// ---- Events list ----

TEST_F(ZdarzeniaPoStarcie, ListaOkresuFiltrIInneModuly)
{
    TTerminarz* codzienny = wpis(QStringLiteral("Kawa"), zdDzien(2026, 11, 2) + zdGodz(8, 0));
    codzienny->SetPowtarzanie(true);
    codzienny->SetJakPowtarzac(1);
    TTerminarz* zrobiony = wpis(QStringLiteral("Rozprawa w sądzie"), zdDzien(2026, 12, 15) + zdGodz(9, 30));
    zrobiony->SetCzasTrwania(zdGodz(1, 15));
    zrobiony->SetZrobione(true);
    zrobiony->SetKto(QStringLiteral("Jan Żuraw"));
    zrobiony->SetEmail(QStringLiteral("jan@zuraw.pl"));
    TTerminarz* bezDaty = wpis(QStringLiteral("Kiedyś"), 0);
    TTerminarz* poza = wpis(QStringLiteral("Po okresie"), zdDzien(2027, 1, 20));
    auto* sprawa = new TSprawa();
    sprawa->SetOpis(QStringLiteral("Spadek po Nowaku"));
    sprawa->SetTermin(zdDzien(2026, 12, 17) + zdGodz(11, 0));
    sprawa->SetStawkaMiesieczna(Currency::fromInt(500));
    sprawa->Klient()->SetFirma(QStringLiteral("Nowak i Syn"));
    sprawa->Klient()->Settelefon(QStringLiteral("42 600 00 00"));
    BazaSpraw()->AddItem(sprawa);
    auto* zlecenie = new TWarsztat();
    zlecenie->SetNumer(QStringLiteral("W/7"));
    zlecenie->SetTerminWykonania(zdDzien(2026, 12, 18) + zdGodz(13, 0));
    zlecenie->Klient()->SetFirma(QStringLiteral("Auto-Żuk"));
    zlecenie->Klient()->SetMiasto(QStringLiteral("Kutno"));
    BazaZlecenWarsztatowych()->AddItem(zlecenie);

    auto w = lista();
    w->belka->UstawOkres(zdDzien(2026, 12, 14), zdDzien(2026, 12, 20));
    QList<TWoxBaseObject*> l = wiersze(w->sg);
    EXPECT_EQ(l.count(codzienny), 1);
    EXPECT_TRUE(l.contains(zrobiony));
    EXPECT_TRUE(l.contains(sprawa));
    EXPECT_FALSE(l.contains(bezDaty));
    EXPECT_FALSE(l.contains(poza));
    EXPECT_EQ(komorka(w->sg, zrobiony, 2), QStringLiteral("09:30 do 10:45"));
    EXPECT_EQ(komorka(w->sg, zrobiony, 4), QStringLiteral("Jan Żuraw"));
    EXPECT_TRUE(komorka(w->sg, zrobiony, 7).contains(QStringLiteral("jan@zuraw.pl")));
    EXPECT_EQ(komorka(w->sg, sprawa, 3), QStringLiteral("Spadek po Nowaku"));
    EXPECT_EQ(komorka(w->sg, sprawa, 2), QStringLiteral("11:00"));
    EXPECT_TRUE(komorka(w->sg, sprawa, 4).contains(QStringLiteral("Nowak i Syn")));
    EXPECT_EQ(komorka(w->sg, sprawa, 6), QStringLiteral("42 600 00 00"));
    EXPECT_TRUE(komorka(w->sg, sprawa, 8).contains(QStringLiteral("500")));
    // another module's record speaks through its index entry and its client
    ASSERT_TRUE(l.contains(zlecenie));
    EXPECT_EQ(komorka(w->sg, zlecenie, 4), QStringLiteral("Auto-Żuk"));
    EXPECT_EQ(komorka(w->sg, zlecenie, 5), QStringLiteral("Kutno"));
    EXPECT_FALSE(komorka(w->sg, zlecenie, 3).contains(QStringLiteral("TWarsztat"))) << komorka(w->sg, zlecenie, 3).toStdString();
    EXPECT_EQ(w->lbTenDzien->text(), LongDateText(zdDzien(2026, 12, 14)));
    // the print: the list's table titled with the period's start and the day caption
    QStringList wydruki;
    TwoxGrid::TablePrintHook = [&wydruki](TwoxGrid*, const QString& nazwa, const QString& tytul, int opcja) {
        wydruki << nazwa + QLatin1Char('|') + tytul + QLatin1Char('|') + QString::number(opcja);
        return 1;
    };
    w->bDrukujClick();
    EXPECT_EQ(wydruki, QStringList{QStringLiteral("Wykaz zdarzeń|") + LongDateText(zdDzien(2026, 12, 14)) + QLatin1Char(' ') +
                                   LongDateText(zdDzien(2026, 12, 14)) + QStringLiteral("|0")});

    // the filter keeps the matching entries; the setting off leaves the cases out
    w->eFiltr->setText(QStringLiteral("rozprawa"));
    w->Fill();
    l = wiersze(w->sg);
    EXPECT_TRUE(l.contains(zrobiony));
    EXPECT_FALSE(l.contains(codzienny));
    w->eFiltr->setText(QString());
    Ustawienia()->SetBool(236, false);
    w->Fill();
    l = wiersze(w->sg);
    EXPECT_FALSE(l.contains(sprawa));
    EXPECT_TRUE(l.contains(codzienny));

    // "all" lists every entry, also one without a date
    w->belka->SetTypOkresu(tzWszystko);
    w->Fill();
    l = wiersze(w->sg);
    EXPECT_TRUE(l.contains(bezDaty));
    EXPECT_TRUE(l.contains(poza));
}

TEST_F(ZdarzeniaPoStarcie, KolorDniaINowyTermin)
{
    struct Przypadek {
        TDateTime dzien;
        TColor kolor;
    } przypadki[] = {
        {zdDzien(2026, 12, 16), clBlack},      // Wednesday
        {zdDzien(2026, 12, 19), clGray},       // Saturday
        {zdDzien(2026, 12, 20), 0x000080u},    // Sunday
        {zdDzien(2026, 11, 11), 0x000080u},    // a holiday on a Wednesday
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(KolorDniaZdarzen(p.dzien), p.kolor) << p.dzien;
    // a period of today starts now; another day at its start, moved to the working hours
    EXPECT_EQ(TerminNowegoZdarzenia(zdDzien(2026, 12, 16)), zdDzien(2026, 12, 16) + zdGodz(10, 15));
    EXPECT_EQ(TerminNowegoZdarzenia(zdDzien(2026, 12, 22)), zdDzien(2026, 12, 22) + zdGodz(9, 0));
}

TEST_F(ZdarzeniaPoStarcie, NoweIZmienioneZdarzeniePrzezOknoWpisu)
{
    auto w = lista();
    w->belka->UstawOkres(zdDzien(2026, 12, 16), zdDzien(2026, 12, 16));
    const int przed = BazaTerminarza()->Count();
    {
        // a refused entry stays out of the store
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZdarzenie", [](QWidget* okno) { qobject_cast<TeZdarzenie*>(okno)->Anuluj1Click(); });
        w->bNowyClick();
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    EXPECT_EQ(BazaTerminarza()->Count(), przed);
    TDateTime proponowany = 0;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZdarzenie", [&proponowany](QWidget* okno) {
            auto* z = qobject_cast<TeZdarzenie*>(okno);
            proponowany = z->eData->GetDate() + z->ceCzas->GetTime();
            z->eCo->setText(QStringLiteral("Narada"));
            z->bOKClick();
        });
        w->bNowyClick();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    // the period is today: the entry starts at the next allowed time from now
    EXPECT_EQ(std::floor(proponowany), zdDzien(2026, 12, 16));
    EXPECT_EQ(zdMinuty(proponowany), 10 * 60 + 15);
    ASSERT_EQ(BazaTerminarza()->Count(), przed + 1);
    TTerminarz* nowy = nullptr;
    for (TWoxBaseObject* o : wiersze(w->sg))
        if (auto* t = dynamic_cast<TTerminarz*>(o); t && t->Co() == QStringLiteral("Narada"))
            nowy = t;
    ASSERT_NE(nowy, nullptr);

    // "Zmień..." on its row edits it in the same window
    w->sg->SetRow(w->sg->RowOfObject(nowy));
    OdpowiedzKolejnymOknom odp;
    odp.Dodaj("TeZdarzenie", [](QWidget* okno) {
        auto* z = qobject_cast<TeZdarzenie*>(okno);
        EXPECT_EQ(z->eCo->text(), QStringLiteral("Narada"));
        z->eGdzie->setText(QStringLiteral("Sala 2"));
        z->bOKClick();
    });
    w->bZmienDzisClick();
    EXPECT_EQ(odp.Pozostalo(), 0);
    EXPECT_EQ(nowy->Gdzie(), QStringLiteral("Sala 2"));
    EXPECT_EQ(komorka(w->sg, nowy, 5), QStringLiteral("Sala 2"));
}

TEST_F(ZdarzeniaPoStarcie, UsunTylkoWpisyTerminarza)
{
    TTerminarz* t = wpis(QStringLiteral("Do usunięcia"), zdDzien(2026, 12, 16) + zdGodz(12, 0));
    auto* sprawa = new TSprawa();
    sprawa->SetOpis(QStringLiteral("Sprawa zostaje"));
    sprawa->SetTermin(zdDzien(2026, 12, 16) + zdGodz(13, 0));
    BazaSpraw()->AddItem(sprawa);
    auto w = lista();
    w->belka->UstawOkres(zdDzien(2026, 12, 16), zdDzien(2026, 12, 16));
    ASSERT_TRUE(wiersze(w->sg).contains(sprawa));

    w->sg->SetRow(w->sg->RowOfObject(sprawa));
    EXPECT_ANY_THROW(w->bUsunDzisClick());
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Tego obiektu nie można usunąć!"))) << komunikaty().toStdString();
    EXPECT_FALSE(sprawa->GetUsuniety());

    // Ctrl+Del on the entry's row deletes it
    w->sg->SetRow(w->sg->RowOfObject(t));
    QAction* usun = nullptr;
    for (QAction* a : w->pmDzis->actions())
        if (a->text() == QStringLiteral("Usuń"))
            usun = a;
    ASSERT_NE(usun, nullptr);
    EXPECT_EQ(usun->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ScriptedMessages::instance().answer({true});
    usun->trigger();
    EXPECT_TRUE(t->GetUsuniety()) << komunikaty().toStdString();
    EXPECT_FALSE(wiersze(w->sg).contains(t));
}

// A weekly entry that started a week ago is listed on today's row; "Zmień..." and "Usuń" of the
// list's menu on that row reach the stored entry: its window opens on it, and the deletion asks
// and removes the entry with all its repetitions.
TEST_F(ZdarzeniaPoStarcie, MenuListyNaPowtorzeniuWpisuTygodniowego)
{
    TTerminarz* narada = wpis(QStringLiteral("Narada zespołu"), zdDzien(2026, 12, 9) + zdGodz(8, 0));
    narada->SetPowtarzanie(true);
    narada->SetJakPowtarzac(jpCoTydzien);
    auto w = lista();
    w->belka->UstawOkres(zdDzien(2026, 12, 16), zdDzien(2026, 12, 16));
    ASSERT_EQ(wiersze(w->sg), QList<TWoxBaseObject*>{narada});
    auto pozycja = [&w](const QString& napis) -> QAction* {
        for (QAction* a : w->pmDzis->actions())
            if (a->text() == napis)
                return a;
        return nullptr;
    };
    QAction* zmien = pozycja(QStringLiteral("Zmień..."));
    QAction* usun = pozycja(QStringLiteral("Usuń"));
    ASSERT_NE(zmien, nullptr);
    ASSERT_NE(usun, nullptr);
    // the row is chosen as the crawl and a user choose it, then the menu's item is pressed
    w->sg->SetRow(w->sg->FirstDataRow());
    {
        OdpowiedzKolejnymOknom odp;
        QString co;
        odp.Dodaj("TeZdarzenie", [&co](QWidget* okno) {
            auto* z = qobject_cast<TeZdarzenie*>(okno);
            co = z->eCo->text();
            z->eGdzie->setText(QStringLiteral("Sala 3"));
            z->bOKClick();
        });
        zmien->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
        EXPECT_EQ(co, QStringLiteral("Narada zespołu"));
    }
    EXPECT_EQ(narada->Gdzie(), QStringLiteral("Sala 3"));
    EXPECT_EQ(narada->Data(), zdDzien(2026, 12, 9) + zdGodz(8, 0)) << "the entry keeps its first day";
    ASSERT_EQ(wiersze(w->sg), QList<TWoxBaseObject*>{narada});
    EXPECT_EQ(komorka(w->sg, narada, 5), QStringLiteral("Sala 3"));

    // on a day it does not fall on the list holds no row: both items say what to choose instead
    // of doing nothing
    w->belka->UstawOkres(zdDzien(2026, 12, 17), zdDzien(2026, 12, 17));
    ASSERT_TRUE(wiersze(w->sg).isEmpty());
    for (QAction* a : {zmien, usun}) {
        const QString zaznacz = QStringLiteral("Zaznacz zdarzenie w tabeli.");
        const qsizetype przed = komunikaty().count(zaznacz);
        OdpowiedzKolejnymOknom odp;
        a->trigger();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(komunikaty().count(zaznacz), przed + 1) << a->text().toStdString();
    }

    w->belka->UstawOkres(zdDzien(2026, 12, 16), zdDzien(2026, 12, 16));
    w->sg->SetRow(w->sg->FirstDataRow());
    ScriptedMessages::instance().answer({true});
    usun->trigger();
    EXPECT_TRUE(narada->GetUsuniety()) << komunikaty().toStdString();
    EXPECT_TRUE(wiersze(w->sg).isEmpty());
}

TEST_F(ZdarzeniaPoStarcie, PrzypomnieniaNaDzisWPlanieDnia)
{
    auto w = lista();
    // the main window takes over the status line a moment after it opens, as a user sees it
    QElapsedTimer czekanie;
    czekanie.start();
    while (!SaCelePostepu() && czekanie.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(SaCelePostepu());
    {
        // none for today: no window, the status line says so
        OdpowiedzKolejnymOknom odp;
        w->PokazPrzypomnienia();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(okno->sb->Status().join(QLatin1Char('|')).contains(QStringLiteral("Nie ma przypomnień na dziś.")));
    }
    TTerminarz* przypomnij = wpis(QStringLiteral("Zadzwoń do sądu"), zdDzien(2026, 12, 16) + zdGodz(14, 0));
    przypomnij->SetPrzypomnij(true);
    TTerminarz* zrobione = wpis(QStringLiteral("Wysłane pismo"), zdDzien(2026, 12, 16) + zdGodz(8, 0));
    zrobione->SetPrzypomnij(true);
    zrobione->SetZrobione(true);
    TTerminarz* zwykly = wpis(QStringLiteral("Bez przypomnienia"), zdDzien(2026, 12, 16) + zdGodz(9, 0));
    TTerminarz* jutro = wpis(QStringLiteral("Jutro"), zdDzien(2026, 12, 17) + zdGodz(9, 0));
    jutro->SetPrzypomnij(true);

    QList<TWoxBaseObject*> pokazane;
    QString tytul;
    bool trybPrzypomnien = false;
    OdpowiedzKolejnymOknom odp;
    odp.Dodaj("TePlanDnia", [&](QWidget* okno) {
        auto* plan = qobject_cast<TePlanDnia*>(okno);
        pokazane = wiersze(plan->sg);
        tytul = plan->windowTitle();
        trybPrzypomnien = plan->TrybPrzypomnien();
        plan->reject();
    });
    // the drop-down's item runs it, as the user reaches it
    QAction* pozycja = nullptr;
    for (QAction* a : w->pm->actions())
        if (a->text() == QStringLiteral("Przypomnienia na dziś"))
            pozycja = a;
    ASSERT_NE(pozycja, nullptr);
    pozycja->trigger();
    EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    EXPECT_TRUE(trybPrzypomnien);
    EXPECT_TRUE(tytul.endsWith(QStringLiteral(": Przypomnienia na dziś"))) << tytul.toStdString();
    EXPECT_EQ(pokazane, QList<TWoxBaseObject*>{przypomnij});
    // the done entry and the one without the mark are still in the list
    w->belka->UstawOkres(zdDzien(2026, 12, 16), zdDzien(2026, 12, 16));
    const QList<TWoxBaseObject*> l = wiersze(w->sg);
    EXPECT_TRUE(l.contains(zrobione));
    EXPECT_TRUE(l.contains(zwykly));

    // "Plan dnia" of the same drop-down opens the day plan as a tab of the main window
    for (QAction* a : w->pm->actions())
        if (a->text() == QStringLiteral("Plan dnia"))
            a->trigger();
    QCoreApplication::processEvents();
    EXPECT_NE(okno->findChild<TePlanDnia*>(), nullptr) << komunikaty().toStdString();
}

} // namespace

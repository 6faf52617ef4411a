// A law office's cases as the program runs them, offscreen through its own start on a fresh
// identity: "Terminarz / Sprawy" lists the cases received in the main window's period (archived
// ones too) with their counts of letters and deadlines; a new case takes the next number of its
// series unless one was typed; the case window adds deadlines through the scheduler's entry
// window and letters through the document window, and they are stored with the case.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ScriptedMessages.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/ui/TeDokumenty.h"
#include "modules/office/ui/TeSprawy.h"
#include "modules/office/ui/edycjanotatki.h"
#include "modules/office/woxDef_Sprawy.h"
#include "shell/woxUstawienia.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The row of the grid that shows the object, or -1.
int sprWiersz(TwoxGrid* g, TWoxBaseObject* o)
{
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
        if (g->GetObject(r) == o)
            return r;
    return -1;
}

class SprawyZMenu : public GlowneOknoNaNowejTozsamosci {
protected:
    SprawyZMenu() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Kancelaria Żbik"), QStringLiteral("Kancelaria Żbik sp.k.")) {}

    TeSprawy* otworzSprawy()
    {
        QAction* pozycja = nullptr;
        for (QAction* a : okno->MainMenu1->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Terminarz") && a->menu())
                for (QAction* b : a->menu()->actions())
                    if (QString(b->text()).remove(QLatin1Char('&')) == QStringLiteral("Sprawy"))
                        pozycja = b;
        if (!pozycja) {
            ADD_FAILURE() << "no menu item Terminarz / Sprawy";
            return nullptr;
        }
        pozycja->trigger();
        QCoreApplication::processEvents();
        return okno->findChild<TeSprawy*>();
    }

    static TSprawa* dodajSprawe(const QString& opis, TDateTime wplyw)
    {
        auto* s = new TSprawa();
        s->SetOpis(opis);
        s->SetDataWplywu(wplyw);
        BazaSpraw()->AddItem(s);
        return s;
    }
};

TEST_F(SprawyZMenu, WykazSprawOkresuZArchiwalnymiILiczbamiPismITerminow)
{
    const TDateTime dzis = Date();
    TSprawa* archiwalna = dodajSprawe(QStringLiteral("Spadek po Łucji"), dzis);
    archiwalna->SetArchiwalna(true);
    TSprawa* zTerminami = dodajSprawe(QStringLiteral("Zapłata za węgiel"), dzis);
    zTerminami->SetZakonczona(true);
    zTerminami->SetApelacja(true);
    zTerminami->SetOplata(Currency::fromInt(1500));
    for (int i = 1; i <= 2; ++i)
        zTerminami->Terminy()->Add(TTerminarz::CreateNaDzien(1, dzis + i, zTerminami));
    TSprawa* dawna = dodajSprawe(QStringLiteral("Sprawa sprzed lat"), dzis - 800);

    TeSprawy* sprawy = otworzSprawy();
    ASSERT_NE(sprawy, nullptr) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
    TwoxGrid* sg = sprawy->sg;
    EXPECT_GE(sprWiersz(sg, archiwalna), 0) << "an archived case of the period is listed";
    EXPECT_LT(sprWiersz(sg, dawna), 0) << "a case received long before the period is not";
    const int r = sprWiersz(sg, zTerminami);
    ASSERT_GE(r, 0);
    const struct {
        int kolumna;
        const char* tekst;
    } komorki[] = {{4, "Zapłata za węgiel"}, {8, "0"}, {9, "2"}, {10, "0"}};
    for (const auto& k : komorki)
        EXPECT_EQ(sg->GetCellText(k.kolumna, r, true), QString::fromUtf8(k.tekst)) << "column " << k.kolumna;
    const QString status = sg->GetCellText(12, r, true);
    EXPECT_TRUE(status.contains(QStringLiteral("zakończona")) && status.contains(QStringLiteral("apelacja"))) << status.toStdString();
    EXPECT_TRUE(sg->GetCellText(13, r, true).startsWith(QStringLiteral("1"))) << sg->GetCellText(13, r, true).toStdString();
}

// The list's menu works on the chosen case: "Edycja" opens the case window each time it is
// pressed and "Drukuj" the case's print; with no case chosen both say so.
TEST_F(SprawyZMenu, MenuListyDzialaNaWybranejSprawie)
{
    TeSprawy* sprawy = otworzSprawy();
    ASSERT_NE(sprawy, nullptr) << komunikaty().toStdString();
    TwoxGrid* sg = sprawy->sg;
    const auto pozycja = [sg](const QString& napis) -> QAction* {
        for (QAction* a : sg->PopupMenu->actions())
            if (a->text() == napis)
                return a;
        ADD_FAILURE() << "no list menu item " << napis.toStdString();
        return nullptr;
    };
    ASSERT_EQ(sg->CurrentObject(), nullptr) << "no cases yet";
    for (const QString& napis : {QStringLiteral("Edycja"), QStringLiteral("Drukuj")}) {
        ScriptedMessages::instance().clear();
        pozycja(napis)->trigger();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zaznacz sprawę w tabeli."))) << napis.toStdString() << ": " << komunikaty().toStdString();
    }

    TSprawa* s = dodajSprawe(QStringLiteral("Zasiedzenie"), Date());
    sprawy->Refill();
    sg->SetRow(sprWiersz(sg, s));
    ASSERT_EQ(sg->CurrentObject(), s);
    for (int i = 0; i < 2; ++i) {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeSprawa", [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        pozycja(QStringLiteral("Edycja"))->trigger();
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TeSprawa")}) << "press " << i << komunikaty().toStdString();
    }
    const int przed = int(ScriptedMessages::instance().shown.size());
    OdpowiedzKolejnymOknom odp;
    pozycja(QStringLiteral("Drukuj"))->trigger();
    EXPECT_TRUE(!odp.nieoczekiwane.isEmpty() || ScriptedMessages::instance().shown.size() > przed) << komunikaty().toStdString();
}

// A new case through "Nowa sprawa": a typed number stays, an empty one comes from the series.
TEST_F(SprawyZMenu, NowaSprawaBierzeNumerZSeriiGdyGoNieWpisano)
{
    TeSprawy* sprawy = otworzSprawy();
    ASSERT_NE(sprawy, nullptr) << komunikaty().toStdString();
    const struct {
        const char* wpisany;
        const char* opis;
    } przypadki[] = {{"K/7/2026", "Rozwód"}, {"", "Zasiedzenie działki"}};
    for (const auto& p : przypadki) {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeSprawa", [&p](QWidget* w) {
            auto* okno = qobject_cast<TeSprawa*>(w);
            okno->Sprawa()->SetNumer(QString::fromUtf8(p.wpisany));
            okno->eOpis->setPlainText(QString::fromUtf8(p.opis));
            okno->bGotoweClick();
        });
        const int przed = BazaSpraw()->Count();
        sprawy->bNowaClick();
        ASSERT_EQ(BazaSpraw()->Count(), przed + 1) << p.opis << "\n" << komunikaty().toStdString();
        auto* s = dynamic_cast<TSprawa*>(BazaSpraw()->GetItem(przed));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Opis(), QString::fromUtf8(p.opis));
        if (*p.wpisany)
            EXPECT_EQ(s->Numer(), QString::fromUtf8(p.wpisany));
        else
            EXPECT_FALSE(s->Numer().isEmpty()) << "an empty number is filled from the series";
        EXPECT_GE(sprWiersz(sprawy->sg, s), 0);
    }
}

// The case window: a letter through the document window goes into the case's list and its
// grid, a refused one adds nothing; the memos reach the case on "Gotowe".
TEST_F(SprawyZMenu, OknoSprawyDodajePismo)
{
    TSprawa* s = dodajSprawe(QStringLiteral("Odszkodowanie"), Date());
    // the letter's text takes the settings' document text font
    auto* ustawienia = dynamic_cast<TUstawienia*>(Ustawienia());
    ASSERT_NE(ustawienia, nullptr);
    TCzcionkaDruku czcionka;
    czcionka.Font = QFont(QStringLiteral("Gentium Book Plus"), 15);
    ustawienia->SetCzcionkaTekstu(&czcionka);
    TeSprawa w(okno.get());
    w.Wczytaj(s);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeDokument", [](QWidget* d) {
            auto* okno = qobject_cast<TeDokument*>(d);
            EXPECT_EQ(okno->eTresc->font().family(), QStringLiteral("Gentium Book Plus"));
            EXPECT_EQ(okno->eTresc->font().pointSize(), 15);
            okno->eNazwa->setText(QStringLiteral("Wezwanie do zapłaty"));
            okno->bGotoweClick();
        });
        w.bNowePismoClick();
    }
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeDokument", [](QWidget* d) { qobject_cast<QDialog*>(d)->reject(); });
        w.bNowePismoClick();
    }
    ASSERT_EQ(s->IlePism(), 1);
    const int r = w.sgPisma->FirstDataRow();
    EXPECT_EQ(w.sgPisma->GetCellText(3, r, true), QStringLiteral("Wezwanie do zapłaty"));

    w.eUwagi->setPlainText(QStringLiteral("Klient dzwoni po 16"));
    w.bGotoweClick();
    EXPECT_EQ(s->Uwagi(), QStringLiteral("Klient dzwoni po 16"));
}

// "Nowy termin": an entry owned by the case, proposed from now on, goes through the entry window
// into the case's deadlines and their grid; a cancelled one adds nothing.
TEST_F(SprawyZMenu, NowyTerminPrzezOknoZdarzenia)
{
    TSprawa* s = dodajSprawe(QStringLiteral("Odszkodowanie za zalanie"), Date());
    TeSprawa w(okno.get());
    w.Wczytaj(s);
    const TDateTime przed = Now();
    for (const bool zatwierdz : {true, false}) {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZdarzenie", [zatwierdz](QWidget* z) {
            auto* okno = qobject_cast<TeZdarzenie*>(z);
            if (!zatwierdz) {
                okno->Anuluj1Click();
                return;
            }
            okno->eCo->setText(QStringLiteral("Rozprawa główna"));
            okno->eGdzie->setText(QStringLiteral("Sąd Okręgowy"));
            okno->bOKClick();
        });
        w.bNowyTerminClick();
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TeZdarzenie")}) << komunikaty().toStdString();
    }
    ASSERT_EQ(s->IleTerminow(), 1) << komunikaty().toStdString();
    auto* t = dynamic_cast<TTerminarz*>(s->Terminy()->GetItem(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Owner(), s);
    EXPECT_EQ(t->Co(), QStringLiteral("Rozprawa główna"));
    // the proposed moment is never before the click (within the minute the edits keep)
    EXPECT_GE(t->Data(), przed - 1.0 / 1440);
    const int r = sprWiersz(w.sgTerminy, t);
    ASSERT_EQ(r, w.sgTerminy->FirstDataRow());
    EXPECT_EQ(w.sgTerminy->GetCellText(3, r, true), QStringLiteral("Rozprawa główna Sąd Okręgowy"));
}

// The case window's two property pages: their rows in order, each bound to its field (the monthly
// rate shows the fee, which it shares), and no row for a description of the power of attorney,
// which the case does not keep.
TEST_F(SprawyZMenu, StronyWlasciwosciSprawyPokazujaSwojePola)
{
    TSprawa* s = dodajSprawe(QStringLiteral("Podział majątku"), EncodeDateTime(2026, 3, 2));
    s->SetNumer(QStringLiteral("K/1"));
    s->SetSygnatura(QStringLiteral("II C 7/26"));
    s->SetOplata(Currency::fromInt(1500));
    s->SetStawkaGodzinowa(Currency::fromInt(250));
    s->SetArchiwalna(true);
    s->SetUmowaDo(EncodeDateTime(2026, 12, 31));
    TeSprawa w(okno.get());
    w.Wczytaj(s);
    auto wiersze = [](TwoxPropGrid* g) {
        QStringList w;
        for (int r = 0; r < g->RowCount(); ++r)
            if (TPS* ps = g->GetPS(r))
                w << ps->DisplayName() + QStringLiteral("=") + g->CellText(1, r);
        return w;
    };
    const QStringList sprawa = wiersze(w.uf);
    const QStringList wiecej = wiersze(w.uwiecej);
    const QStringList podpisySprawy = {QStringLiteral("Numer"), QStringLiteral("Sygnatura"), QStringLiteral("Data wpływu"),
                                       QStringLiteral("Rozpoczęto"), QStringLiteral("Termin"), QStringLiteral("Zakończona"),
                                       QStringLiteral("Pozytywnie"), QStringLiteral("Data zakończenia"), QStringLiteral("Opłata"),
                                       QStringLiteral("Rozliczono")};
    const QStringList podpisyWiecej = {QStringLiteral("Z urzędu"), QStringLiteral("Apelacja"), QStringLiteral("Będzie apelacja"),
                                       QStringLiteral("Umorzona"), QStringLiteral("Archiwalna"), QStringLiteral("Przedsiębiorca"),
                                       QStringLiteral("Konsument"), QStringLiteral("Jest pełnomocnictwo"), QStringLiteral("Stała umowa"),
                                       QStringLiteral("Umowa od"), QStringLiteral("Umowa do"), QStringLiteral("Stawka miesięczna"),
                                       QStringLiteral("Stawka godzinowa"), QStringLiteral("Stawka za zdarzenie")};
    auto podpisy = [](const QStringList& w) {
        QStringList p;
        for (const QString& l : w)
            p << l.section(QLatin1Char('='), 0, 0);
        return p;
    };
    EXPECT_EQ(podpisy(sprawa), podpisySprawy) << sprawa.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(podpisy(wiecej), podpisyWiecej) << wiecej.join(QLatin1Char('\n')).toStdString();
    const struct {
        const QStringList* strona;
        const char* wiersz;
        const char* fragment;
    } wartosci[] = {{&sprawa, "Numer", "K/1"},           {&sprawa, "Sygnatura", "II C 7/26"},
                    {&sprawa, "Data wpływu", "2026"},    {&sprawa, "Opłata", "500,"},
                    {&wiecej, "Umowa do", "31"},         {&wiecej, "Stawka miesięczna", "500,"},
                    {&wiecej, "Stawka godzinowa", "250"}, {&wiecej, "Stawka za zdarzenie", ""}};
    for (const auto& v : wartosci) {
        const QStringList znalezione = v.strona->filter(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(v.wiersz) + QStringLiteral("=")));
        ASSERT_EQ(znalezione.size(), 1) << v.wiersz;
        const QString wartosc = znalezione.constFirst().section(QLatin1Char('='), 1);
        if (*v.fragment)
            EXPECT_TRUE(wartosc.contains(QString::fromUtf8(v.fragment))) << v.wiersz << ": " << wartosc.toStdString();
        else
            EXPECT_TRUE(wartosc.isEmpty()) << v.wiersz << ": " << wartosc.toStdString();
    }
    const QString archiwalna = wiecej.filter(QStringLiteral("Archiwalna=")).value(0);
    const QString umorzona = wiecej.filter(QStringLiteral("Umorzona=")).value(0);
    EXPECT_NE(archiwalna.section(QLatin1Char('='), 1), umorzona.section(QLatin1Char('='), 1)) << "a set flag reads unlike a clear one";
}

} // namespace

// The period bar in the windows the program opens from its menus, offscreen through its own
// start: a window that lists the twelve months of a year shows the year on its bar whatever
// period the user picked, and the API packages window opens on the current week with arrows
// that step by weeks.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"

#include "core/woxKalendarz.h"
#include "ksef/client/ui/PaczkiApiKSEF.h"
#include "modules/housing/ui/TeLokal_Naliczenia.h"
#include "modules/housing/ui/TeLokale.h"
#include "modules/housing/ui/TeWspolnota_Koszty.h"
#include "modules/housing/ui/TeWspolnota_Koszty_Dokumenty.h"
#include "modules/housing/ui/TeWspolnoty.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGetOkres.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <cmath>

namespace {

class BelkaOkresuPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    BelkaOkresuPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Zarządca Okresów"), QStringLiteral("Administrator Okresów sp. z o.o."))
    {
    }
    // The first form of that class the main window holds (a module tab).
    template <class Okno> Okno* forma()
    {
        for (TwoxForm* f : okno->findChildren<TwoxForm*>())
            if (auto* o = qobject_cast<Okno*>(f))
                return o;
        return nullptr;
    }
    QAction* menu(const QString& gora, const QString& pozycja)
    {
        for (QAction* a : okno->MainMenu1->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == gora && a->menu())
                for (QAction* b : a->menu()->actions())
                    if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                        return b;
        return nullptr;
    }
    // The bar's own menu item of that caption, as the menu offers it when it opens.
    static QAction* pozycjaBelki(TWoxBelkaFiltrujaca* belka, const QString& napis)
    {
        belka->RebuildMenu();
        for (QAction* a : belka->Menu()->actions())
            if (a->text() == napis)
                return a;
        return nullptr;
    }
    static void wybierzGrid(TwoxGrid* sg, TWoxBaseObject* o)
    {
        for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
            if (ObiektWiersza(sg, r) == o)
                sg->SetRow(r);
    }
    // What the bar shows and what the window lists, read while the window is open.
    struct Stan {
        TwoxTypOkresu typ = tzWszystko;
        QString rodzaj, okres;
        TDateTime od = 0, do_ = 0;
        int wierszy = -1;
    };
    static Stan stan(TWoxBelkaFiltrujaca* belka, int wierszy)
    {
        return {belka->TypOkresu(), belka->KindLabel()->Caption(), belka->PeriodLabel()->Caption(), belka->GetDataOd(),
                belka->GetDataDo(), wierszy};
    }
};

// The premises' charges list the twelve months of a year: after "- inna data..." the bar turns
// to that year and says so, instead of naming the chosen dates above a year of rows.
TEST_F(BelkaOkresuPoStarcie, NaliczeniaLokaluNaWybraneDatyPokazujaRokNaBelce)
{
    auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Klonowa"));
    BazaWspolnot()->AddItem(w);
    auto* l = TLokal::CreateWeWspolnocie(w);
    l->SetNrLokalu(QStringLiteral("4"));
    l->SetAktywny(true);
    l->Dane()->SetNazwisko(QStringLiteral("Mazur"));
    BazaLokali()->AddItem(l);
    WspolnotyZmienione();

    QAction* lokale = menu(QStringLiteral("Lokator"), QStringLiteral("Lokale"));
    ASSERT_NE(lokale, nullptr);
    lokale->trigger();
    QCoreApplication::processEvents();
    auto* lista = forma<TeLokale>();
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    wybierzGrid(lista->sg, l);
    auto* link = lista->findChild<T_woxLabel*>(QStringLiteral("lNaliczenia"));
    ASSERT_NE(link, nullptr);

    const int rok = DateTimeToQDate(Date()).year();
    Stan po;
    OdpowiedzKolejnymOknom odpowiedzi;
    odpowiedzi.Dodaj("TeLokal_Naliczenia", [&](QWidget* o) {
        auto* n = static_cast<TeLokal_Naliczenia*>(o);
        if (QAction* inna = pozycjaBelki(n->belka, QStringLiteral("- inna data...")))
            inna->trigger();
        po = stan(n->belka, n->sg->DataRowCount());
        n->reject();
    });
    odpowiedzi.Dodaj("TeWOXGetOkres", [rok](QWidget* o) {
        auto* d = static_cast<TeWOXGetOkres*>(o);
        d->SetStart(EncodeDateTime(rok, 3, 15));
        d->SetEnd(EncodeDateTime(rok, 5, 20));
        d->bOK->click();
    });
    link->Click();
    EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << odpowiedzi.Pozostale().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(po.typ, tzRok);
    EXPECT_EQ(po.rodzaj, QStringLiteral("rok"));
    EXPECT_EQ(po.okres, QStringLiteral("rok %1").arg(rok));
    EXPECT_EQ(po.od, EncodeDateTime(rok, 1, 1));
    EXPECT_EQ(po.do_, EncodeDateTime(rok, 12, 31));
    EXPECT_EQ(po.wierszy, 12) << "one row for each month of the year shown";
}

// The cost documents are kept in folders by month and listed for the months of one year: a week
// picked on the bar turns it to that week's year, with its twelve folders.
TEST_F(BelkaOkresuPoStarcie, DokumentyKosztoweNaTydzienPokazujaRokNaBelce)
{
    auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Lipowa"));
    BazaWspolnot()->AddItem(w);
    WspolnotyZmienione();

    QAction* wspolnoty = menu(QStringLiteral("Lokator"), QStringLiteral("Wspólnoty"));
    ASSERT_NE(wspolnoty, nullptr);
    wspolnoty->trigger();
    QCoreApplication::processEvents();
    auto* modul = forma<TeWspolnoty>();
    ASSERT_NE(modul, nullptr) << komunikaty().toStdString();
    wybierzGrid(modul->sgW, w);
    auto* koszty = modul->findChild<QPushButton*>(QStringLiteral("bKoszty"));
    ASSERT_NE(koszty, nullptr);

    const TDateTime dzis = std::floor(Date());
    Stan po;
    int folderow = -1;
    OdpowiedzKolejnymOknom odpowiedzi;
    odpowiedzi.Dodaj("TeWspolnota_Koszty", [](QWidget* o) {
        auto* k = static_cast<TeWspolnota_Koszty*>(o);
        k->findChild<QPushButton*>(QStringLiteral("bDokumenty"))->click();
        k->reject();
    });
    odpowiedzi.Dodaj("TeWspolnota_Koszty_Dokumenty", [&](QWidget* o) {
        auto* d = static_cast<TeWspolnota_Koszty_Dokumenty*>(o);
        if (QAction* tydzien = pozycjaBelki(d->belka, QStringLiteral("tydzień")))
            tydzien->trigger();
        po = stan(d->belka, d->sg->DataRowCount());
        folderow = int(d->Foldery().size());
        d->reject();
    });
    koszty->click();
    EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << odpowiedzi.Pozostale().join(QLatin1Char(',')).toStdString();
    // the bar opens on this year; "tydzień" takes the week of its 1 January, whose Monday may lie
    // in the year before, and that Monday's year is the one listed
    const int rok = DateTimeToQDate(StartOfWeek(EncodeDateTime(DateTimeToQDate(dzis).year(), 1, 1))).year();
    EXPECT_EQ(po.typ, tzRok);
    EXPECT_EQ(po.rodzaj, QStringLiteral("rok"));
    EXPECT_EQ(po.od, EncodeDateTime(rok, 1, 1));
    EXPECT_EQ(po.do_, EncodeDateTime(rok, 12, 31));
    EXPECT_EQ(folderow, 12);
}

// "Paczki danych z API KSEF" opens on the current week, Monday to Sunday, as a week: the arrows
// step by seven days.
TEST_F(BelkaOkresuPoStarcie, PaczkiApiKSEFOtwierajaBiezacyTydzien)
{
    QAction* a = PozycjaMenuGlownego(QStringLiteral("Paczki danych z API KSEF"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    QCoreApplication::processEvents();
    auto* paczki = forma<TePaczkiApiKSEF>();
    ASSERT_NE(paczki, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    TWoxBelkaFiltrujaca* b = paczki->belka;
    const TDateTime poniedzialek = StartOfWeek(std::floor(Date()));
    EXPECT_EQ(b->TypOkresu(), tzTydzien);
    EXPECT_EQ(b->KindLabel()->Caption(), QStringLiteral("tydzień"));
    EXPECT_EQ(b->GetDataOd(), poniedzialek);
    EXPECT_EQ(b->GetDataDo(), poniedzialek + 6);
    ASSERT_TRUE(b->PreviousArrow()->isVisibleTo(b));
    b->PreviousArrow()->Click();
    EXPECT_EQ(b->GetDataOd(), poniedzialek - 7);
    EXPECT_EQ(b->GetDataDo(), poniedzialek - 1);
    b->NextArrow()->Click();
    EXPECT_EQ(b->GetDataOd(), poniedzialek);
    EXPECT_EQ(b->TypOkresu(), tzTydzien);
}

} // namespace

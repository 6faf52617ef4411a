// The scheduler as the program runs it, offscreen through its own start on a fresh identity:
// the "Terminarz" menu opens the events list, the calendar and the cases; an entry made in
// "Zdarzenia" through the entry window shows in the day plan beside a visit's next contact and
// an open repair order of their own areas, falls into its hour of the calendar's day view, is
// among today's reminders and is written to an iCalendar file in UTC.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ScriptedMessages.h"
#include "TerminarzWTescie.h"
#include "TestEnv.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/ui/PlanDnia.h"
#include "modules/office/ui/TeSprawy.h"
#include "modules/office/ui/Terminarz.h"
#include "modules/office/ui/Zdarzenia.h"
#include "modules/office/ui/edycjanotatki.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxMemo.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The rows of a grid as their texts, one line per row, the columns from 1 on joined by " | ".
QStringList terWiersze(TwoxGrid* g)
{
    QStringList w;
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r) {
        QStringList k;
        for (int c = 1; c < g->ColCount(); ++c)
            k << g->GetCellText(c, r, true);
        w << k.join(QStringLiteral(" | "));
    }
    return w;
}

bool terJestWiersz(TwoxGrid* g, TWoxBaseObject* o)
{
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
        if (g->GetObject(r) == o)
            return true;
    return false;
}

QAction* terAkcja(QMenu* m, const QString& napis)
{
    for (QAction* a : m->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == napis)
            return a;
    return nullptr;
}

// The moment as an iCalendar UTC time.
QString terUTC(TDateTime d)
{
    return DateTimeToQDateTime(d).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

class TerminarzPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    TerminarzPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Terminarz Źrebięcia"), QStringLiteral("Biuro Źrebię sp. z o.o.")) {}

    // The window a "Terminarz" menu item opens as a tab.
    template <class T> T* zMenu(const QString& pozycja)
    {
        QAction* akcja = nullptr;
        for (QAction* a : okno->MainMenu1->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Terminarz") && a->menu())
                akcja = terAkcja(a->menu(), pozycja);
        if (!akcja) {
            ADD_FAILURE() << "no menu item Terminarz / " << pozycja.toStdString();
            return nullptr;
        }
        akcja->trigger();
        QCoreApplication::processEvents();
        return okno->findChild<T*>();
    }
};

TEST_F(TerminarzPoStarcie, MenuOtwieraZdarzeniaTerminarzISprawy)
{
    EXPECT_NE(zMenu<TeZdarzenia>(QStringLiteral("Zdarzenia")), nullptr) << komunikaty().toStdString();
    EXPECT_NE(zMenu<TeTerminarz>(QStringLiteral("Terminarz")), nullptr) << komunikaty().toStdString();
    EXPECT_NE(zMenu<TeSprawy>(QStringLiteral("Sprawy")), nullptr) << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
}

// The main road: an entry of today through "Zdarzenia", the day plan with the other areas'
// records, the calendar's day view, today's reminders and the iCalendar file.
TEST_F(TerminarzPoStarcie, OdWpisuPrzezPlanDniaKalendarzIPrzypomnieniaDoICal)
{
    const TDateTime dzis = Date();
    // a visit of today with its next contact, and a repair order due today, each of its area
    WizytaDzisiaj(dzis, 15.5);
    auto* pojazd = new TPojazd();
    pojazd->SetNumerRej(QStringLiteral("EL 4711K"));
    pojazd->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    BazaPojazdow()->AddItem(pojazd);
    auto* zlecenie = TWarsztat::CreateDlaPojazdu(pojazd);
    zlecenie->SetNumer(QStringLiteral("W/7"));
    zlecenie->SetTerminWykonania(dzis + 13.0 / 24);
    BazaZlecenWarsztatowych()->AddItem(zlecenie);
    auto* zakonczone = TWarsztat::CreateDlaPojazdu(pojazd);
    zakonczone->SetNumer(QStringLiteral("W/8"));
    zakonczone->SetTerminWykonania(dzis + 12.0 / 24);
    zakonczone->SetZakonczone(true);
    BazaZlecenWarsztatowych()->AddItem(zakonczone);

    // "Terminarz / Zdarzenia": a new entry through the entry window, marked for the export
    auto* zdarzenia = zMenu<TeZdarzenia>(QStringLiteral("Zdarzenia"));
    ASSERT_NE(zdarzenia, nullptr) << komunikaty().toStdString();
    const TDateTime start = dzis + 10.5 / 24;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZdarzenie", [start](QWidget* w) {
            auto* z = qobject_cast<TeZdarzenie*>(w);
            z->eData->SetDate(std::floor(start));
            z->ceCzas->SetTime(start - std::floor(start));
            z->ceCzasTrwania->SetTime(1.0 / 24);
            z->eCo->setText(QStringLiteral("Umowa, aneks; podpis"));
            z->eKto->setText(QStringLiteral("Żaneta Łęcka"));
            z->eGdzie->setText(QStringLiteral("Gdańsk"));
            z->eKomentarz->setPlainText(QStringLiteral("Zabrać pieczątkę\r\nEND:VEVENT"));
            z->cbPrzypomnij->SetChecked(true);
            z->cbEksport->SetChecked(true);
            z->bOKClick();
        });
        zdarzenia->bNowyClick();
        ASSERT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaTerminarza()->Count(), 1) << komunikaty().toStdString();
    auto* wpis = dynamic_cast<TTerminarz*>(BazaTerminarza()->GetItem(0));
    ASSERT_NE(wpis, nullptr);
    EXPECT_DOUBLE_EQ(std::round(wpis->Data() * 1440), std::round(start * 1440));
    EXPECT_TRUE(wpis->_Eksport());

    // "Plan dnia" of today: the entry, the visit's next contact and the open order, in time order
    QAction* plan = terAkcja(zdarzenia->pm, QStringLiteral("Plan dnia"));
    ASSERT_NE(plan, nullptr);
    plan->trigger();
    QCoreApplication::processEvents();
    auto* planDnia = okno->findChild<TePlanDnia*>();
    ASSERT_NE(planDnia, nullptr) << komunikaty().toStdString();
    const QStringList wiersze = terWiersze(planDnia->sg);
    ASSERT_EQ(wiersze.size(), 3) << wiersze.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(wiersze[0].startsWith(QStringLiteral("10:30 do 11:30 | Żaneta Łęcka | Umowa, aneks; podpis Gdańsk")))
        << wiersze[0].toStdString();
    EXPECT_TRUE(wiersze[1].contains(QStringLiteral("W/7"))) << wiersze[1].toStdString();
    EXPECT_TRUE(wiersze[2].startsWith(QStringLiteral("15:30 |"))) << wiersze[2].toStdString();
    EXPECT_TRUE(wiersze[2].contains(QStringLiteral("Kontakt po wizycie z"))) << wiersze[2].toStdString();
    EXPECT_TRUE(wiersze[2].contains(QStringLiteral("Świątek"))) << wiersze[2].toStdString();
    EXPECT_FALSE(wiersze.join(QLatin1Char('\n')).contains(QStringLiteral("W/8")));

    // "Terminarz / Terminarz" in the day view: the entry in the row of 10:00, the order in 13:00's
    auto* kalendarz = zMenu<TeTerminarz>(QStringLiteral("Terminarz"));
    ASSERT_NE(kalendarz, nullptr) << komunikaty().toStdString();
    kalendarz->belka->SetTypOkresu(tzDzien);
    kalendarz->belka->UstawOkres(dzis, dzis);
    kalendarz->OdswiezKalendarz();
    ASSERT_EQ(kalendarz->DataKomorki(2, 11), dzis + 10.0 / 24);
    EXPECT_TRUE(kalendarz->sg->GetCellText(2, 11, true).contains(QStringLiteral("(1)")))
        << kalendarz->sg->GetCellText(2, 11, true).toStdString();
    EXPECT_TRUE(kalendarz->sg->GetCellText(2, 14, true).contains(QStringLiteral("W/7")))
        << kalendarz->sg->GetCellText(2, 14, true).toStdString();
    EXPECT_FALSE(kalendarz->sg->GetCellText(2, 13, true).contains(QStringLiteral("W/8")))
        << "a finished order stays out of the calendar";

    // today's reminders: the day plan in its reminders mode, modal, with the entry among its rows
    {
        OdpowiedzKolejnymOknom odp;
        QStringList przypomnienia;
        bool tryb = false;
        odp.Dodaj("TePlanDnia", [&](QWidget* w) {
            auto* p = qobject_cast<TePlanDnia*>(w);
            tryb = p->TrybPrzypomnien() && p->lbPrzypomnieniaInfo->isVisible() && !p->pToolbar->isVisible()
                   && p->windowTitle().endsWith(QStringLiteral(": Przypomnienia na dziś"));
            przypomnienia = terWiersze(p->sg);
            p->close();
        });
        QAction* a = terAkcja(zdarzenia->pm, QStringLiteral("Przypomnienia na dziś"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
        EXPECT_TRUE(tryb);
        EXPECT_TRUE(przypomnienia.join(QLatin1Char('\n')).contains(QStringLiteral("Umowa, aneks; podpis")))
            << przypomnienia.join(QLatin1Char('\n')).toStdString();
    }

    // "Eksport do iCal" of the day plan: the proposed name kept, in a folder chosen in the dialog
    const QString folder = testenv::makeDir(QStringLiteral("eksport Żółty"));
    {
        OdpowiedzKolejnymOknom odp(OdpowiedzKolejnymOknom::Zostaw);
        odp.Dodaj("QFileDialog", [folder](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            d->setDirectory(folder);
            static_cast<QDialog*>(d)->accept();
        });
        QAction* a = terAkcja(planDnia->pm, QStringLiteral("Eksport do iCal"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    const QStringList pliki = QDir(folder).entryList({QStringLiteral("iCal_*.ics")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1) << komunikaty().toStdString();
    const QString plik = folder + QLatin1Char('/') + pliki.constFirst();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Eksport zakończony."))) << komunikaty().toStdString();
    EXPECT_TRUE(komunikaty().contains(plik)) << "the message names the file written";
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
    const QString tekst = QString::fromUtf8(f.readAll());
    // content lines unfolded: a line break followed by a blank continues the line before
    const QStringList linie = QString(tekst).replace(QStringLiteral("\r\n "), QString()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(linie.value(0), QStringLiteral("BEGIN:VCALENDAR")) << tekst.toStdString();
    EXPECT_EQ(linie.count(QStringLiteral("BEGIN:VEVENT")), 1) << tekst.toStdString();
    EXPECT_EQ(linie.count(QStringLiteral("END:VEVENT")), 1) << "a comment's line break adds no event";
    EXPECT_TRUE(linie.contains(QStringLiteral("DTSTART:") + terUTC(start))) << tekst.toStdString();
    EXPECT_TRUE(linie.contains(QStringLiteral("SUMMARY:Umowa\\, aneks\\; podpis"))) << tekst.toStdString();
    EXPECT_TRUE(linie.contains(QStringLiteral("DESCRIPTION:Umowa\\, aneks\\; podpis\\nŻaneta Łęcka\\nGdańsk\\nZabrać pieczątkę\\nEND:VEVENT")))
        << tekst.toStdString();
    EXPECT_EQ(linie.filter(QRegularExpression(QStringLiteral("^UID:.+"))).size(), 1) << tekst.toStdString();
}

} // namespace

namespace {

// The month view of "Terminarz / Terminarz": an open medical visit at 10:30 and an open repair
// order due at 10:00, each of its own area, in the cells of their days; once the visit is done
// and the order finished they leave the calendar.
TEST_F(TerminarzPoStarcie, MiesiacPokazujeWizyteIZlecenieWDniachIchTerminow)
{
    const QDate d = DateTimeToQDate(std::floor(Date()));
    const TDateTime pierwszy = EncodeDateTime(d.year(), d.month(), 1);
    const TDateTime dzienWizyty = pierwszy + 2, dzienZlecenia = pierwszy + 4;
    TWizyta* wizyta = WizytaDzisiaj(dzienWizyty, 11);
    wizyta->SetData(dzienWizyty + 10.5 / 24);
    auto* pojazd = new TPojazd();
    pojazd->SetNumerRej(QStringLiteral("EL 1234A"));
    BazaPojazdow()->AddItem(pojazd);
    auto* zlecenie = TWarsztat::CreateDlaPojazdu(pojazd);
    zlecenie->SetNumer(QStringLiteral("W/18/2026"));
    zlecenie->SetTerminWykonania(dzienZlecenia + 10.0 / 24);
    BazaZlecenWarsztatowych()->AddItem(zlecenie);

    auto* kalendarz = zMenu<TeTerminarz>(QStringLiteral("Terminarz"));
    ASSERT_NE(kalendarz, nullptr) << komunikaty().toStdString();
    kalendarz->belka->SetTypOkresu(tzMiesiac);
    kalendarz->belka->UstawOkres(pierwszy, pierwszy + d.daysInMonth() - 1);
    auto komorka = [kalendarz](TDateTime dzien) {
        kalendarz->OdswiezKalendarz();
        for (int k = 2; k < kalendarz->sg->ColCount(); ++k)
            for (int r = 1; r <= 7; ++r)
                if (kalendarz->DataKomorki(k, r) == dzien)
                    return kalendarz->sg->GetCellText(k, r, true);
        return QString();
    };
    EXPECT_TRUE(komorka(dzienWizyty).contains(QStringLiteral("(1) Wizyta Kontrola"))) << komorka(dzienWizyty).toStdString();
    EXPECT_TRUE(komorka(dzienZlecenia).contains(QStringLiteral("W/18/2026"))) << komorka(dzienZlecenia).toStdString();
    wizyta->SetWykonana(true);
    zlecenie->SetZakonczone(true);
    EXPECT_FALSE(komorka(dzienWizyty).contains(QStringLiteral("Wizyta"))) << komorka(dzienWizyty).toStdString();
    EXPECT_FALSE(komorka(dzienZlecenia).contains(QStringLiteral("W/18/2026"))) << komorka(dzienZlecenia).toStdString();
}

} // namespace

// A workshop's last days of December as the program runs them, offscreen through its own start
// on a fresh identity, every record made in the windows the main menu opens: a vehicle recorded
// in the picker with its first order; "Warsztat / Grafik stanowisk" and its 14:00 cell making an
// order whose typed registration number finds that vehicle; the order drawn in its cell and
// counted under the vehicle's "zleceń"; a patient's visit booked in "Umów nową wizytę"; and
// "Terminarz / Terminarz" in the month view showing the order and the visit on their days; the
// calendar and the schedule kept open show an order made later; and an order of parts from
// stock and labour to its invoice and stock, by hand.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "ZleceniaWTescie.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "ksef/model/ksefSchema.h"
#include "modules/workshop/ui/TeZlecenie_Faktura.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxInputBox.h"
#include "warehouse/ui/TeMagazyn.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "modules/medical/ui/TePacjent.h"
#include "modules/medical/ui/TePacjenci.h"
#include "modules/medical/ui/TeWizyta_Umawianie.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/ui/Terminarz.h"
#include "modules/workshop/ui/TePojazd.h"
#include "modules/workshop/ui/TePojazd_Wybierz.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/TeWarsztat_Grafik.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/ui/TeZlecenie.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "platform/Clock.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// "Now" is Monday 28 December 2026, 10:00, for the whole test.
struct GrudzienZegar {
    // The fixed time lasts as long as this object does: the constructor sets it and the destructor
    // gives the clock back, so a later test in the same process doesn't inherit December 2026.
    GrudzienZegar() { platform::Clock::setFixed(QDateTime(QDate(2026, 12, 28), QTime(10, 0))); }
    ~GrudzienZegar() { platform::Clock::reset(); }
};

// Fixture for the three tests below. It starts the program on a new identity under the fixed clock
// and adds the helpers that find menu items, buttons, labels, grid rows and columns by the text a
// user sees. A caption changed in the program therefore has to be changed here as well.
class WarsztatKoncaRoku : public GlowneOknoNaNowejTozsamosci {
protected:
    WarsztatKoncaRoku() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Warsztat Grudzień"), QStringLiteral("Warsztat Grudzień sp. z o.o.")) {}
    void SetUp() override
    {
        // The clock is fixed before the base class starts the program, so whatever the start reads
        // as today is already 28 December.
        zegar_ = std::make_unique<GrudzienZegar>();
        GlowneOknoNaNowejTozsamosci::SetUp();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the program is closed while the time is still fixed, and only
        // then does the real clock return.
        GlowneOknoNaNowejTozsamosci::TearDown();
        zegar_.reset();
    }
    // The window the main menu's item under its top menu opens as a tab.
    template <class F> F* zMenu(const QString& gora, const QString& pozycja)
    {
        // Both texts are compared with their '&' mnemonic marks removed. The loops don't stop at a
        // hit, so with two items of the same name the last one is triggered.
        QAction* znaleziona = nullptr;
        for (QAction* a : okno->MainMenu1->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == gora && a->menu())
                for (QAction* b : a->menu()->actions())
                    if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                        znaleziona = b;
        // ADD_FAILURE records the failure without leaving the test, so the nullptr returned here
        // has to be checked by the caller.
        if (!znaleziona) {
            ADD_FAILURE() << "no menu item " << gora.toStdString() << " / " << pozycja.toStdString();
            return nullptr;
        }
        znaleziona->trigger();
        // Events still queued by the trigger are handled before the search, so a window that
        // finishes opening through the event loop is found too.
        QCoreApplication::processEvents();
        // The search goes by type through the main window's children. A tab that is already open
        // is returned again as the same pointer, and the second test relies on that.
        return okno->findChild<F*>();
    }
    static QPushButton* przycisk(QWidget* w, const QString& napis)
    {
        // The caption is compared whole and, unlike in zMenu, no '&' is removed. Children at any
        // depth are searched, the first match wins, and nullptr means there is none.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == napis)
                return b;
        return nullptr;
    }
    // Fills one row of a property grid, found by the label in column 0, through the grid's own
    // line editor and not by writing to the object behind it.
    static void wpiszWSiatke(TwoxPropGrid* g, const QString& etykieta, const QString& tekst)
    {
        for (int r = 0; r < g->RowCount(); ++r)
            if (g->CellText(0, r) == etykieta) {
                g->ShowEditor(r);
                QLineEdit* e = g->Editor();
                // ASSERT in a helper returns from the helper only; the calling answer goes on to
                // its next row with the failure already recorded.
                ASSERT_NE(e, nullptr) << etykieta.toStdString();
                e->setText(tekst);
                // Applied row by row, so the text has left the editor before the next call opens
                // it on another row.
                g->ApplyEdits();
                return;
            }
        ADD_FAILURE() << "no row " << etykieta.toStdString();
    }
    // The clickable label of that caption clicked, as the window's own button; false without one.
    static bool kliknijEtykiete(QWidget* w, const QString& napis)
    {
        for (TwoxClickableLabel* l : w->findChildren<TwoxClickableLabel*>())
            if (l->Caption() == napis) {
                l->Click();
                return true;
            }
        ADD_FAILURE() << "no label " << napis.toStdString();
        return false;
    }
    // Columns are looked up by header text, so the tests don't depend on column order. The result
    // is -1 when no header matches, which the range checks after most calls turn into a failure.
    static int kolumna(TwoxGrid* sg, const QString& naglowek)
    {
        for (int k = 0; k < sg->ColCount(); ++k)
            if (sg->GetColumnHeader(k).trimmed() == naglowek)
                return k;
        return -1;
    }
    // Held by pointer so that the fixed time begins in SetUp and ends in TearDown, at the chosen
    // point around the base class's own steps.
    std::unique_ptr<GrudzienZegar> zegar_;
};

// A line typed into the line editor as a user types it: name, quantity, unit, net price, 23 %.
void wpiszLinie(QWidget* w, const QString& nazwa, const char* ilosc, const QString& jm, const char* cena, bool usluga)
{
    // The answer receives a plain QWidget; a window of another class gives nullptr here and ends
    // the helper before any field is touched.
    auto* o = qobject_cast<TeFaktura_PozycjazReki*>(w);
    ASSERT_NE(o, nullptr);
    o->eNazwa->setText(nazwa);
    // Quantity and price pass through ParseMoney as text with a decimal comma, so "1,5" is one and
    // a half. The rate below is a whole number of percent, 23 and not 0,23.
    o->eIlosc->SetValue(ParseMoney(QString::fromLatin1(ilosc), Currency()));
    o->eJm->setText(jm);
    o->eCena->SetValue(ParseMoney(QString::fromLatin1(cena), Currency()));
    o->eStawkaVAT->SetValue(Currency::fromInt(23));
    // The click handler is called by hand after the box is set, so that the editor reacts as it
    // would to a user. When the box already has the wanted state, neither step is done.
    if (o->cbUsluga->Checked() != usluga) {
        o->cbUsluga->SetChecked(usluga);
        o->cbUslugaClick();
    }
    o->bGotowe->click();
    // An editor still visible after "Gotowe" has not accepted the line. It is rejected so that the
    // modal window closes and the test can go on to report the failure instead of waiting in it
    // for ever.
    if (o->isVisible()) {
        ADD_FAILURE() << "the line editor refused " << nazwa.toStdString();
        o->reject();
    }
}

} // namespace

// One story in order: vehicle and first order, second order from the schedule, vehicle list,
// patient and visit, calendar. Each part uses the records left by the one before, so the parts
// can't be moved or run alone; ASSERT guards what later steps need and EXPECT the plain results.
TEST_F(WarsztatKoncaRoku, ZlecenieZGrafikuZnajdujePojazdIJestWGrafikuIKalendarzu)
{
    const TDateTime poniedzialek = EncodeDateTime(2026, 12, 28);
    // Checks that the program's own Date() follows the fixed clock; floor drops any part of a day,
    // leaving the whole day number to compare with.
    ASSERT_EQ(std::floor(Date()), poniedzialek);

    // the vehicle recorded in the picker of "Zlecenie dla pojazdu", with its first order
    auto* lista = zMenu<TeZlecenia>(QStringLiteral("Warsztat"), QStringLiteral("Zlecenia"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    {
        // The answers are registered before the click, because a modal window holds up the code
        // that opened it. Each one names the class of the window it serves and runs while that
        // window is open.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePojazd_Wybierz", [](QWidget* w) {
            auto* wybor = qobject_cast<TePojazd_Wybierz*>(w);
            // The vehicle window opens inside this call and is answered by the "TePojazd" entry
            // below, so when the call returns the new vehicle is in the base and can be selected.
            RunHandler([wybor] { wybor->bNowyClick(); });
            // If the vehicle was not saved, nullptr is selected instead of reading item 0 of an
            // empty base; the count checked after the block then reports it.
            wybor->grid->SelectObject(BazaPojazdow()->Count() ? dynamic_cast<TWoxBaseObject*>(BazaPojazdow()->GetItem(0)) : nullptr);
            przycisk(wybor, QStringLiteral("Wybierz!"))->click();
        });
        odp.Dodaj("TePojazd", [](QWidget* w) {
            auto* p = qobject_cast<TePojazd*>(w);
            wpiszWSiatke(p->info, QStringLiteral("Marka"), QStringLiteral("Škoda"));
            wpiszWSiatke(p->info, QStringLiteral("Model"), QStringLiteral("Octavia"));
            wpiszWSiatke(p->info, QStringLiteral("Numer rejestracyjny"), QStringLiteral("EL 4711K"));
            wpiszWSiatke(p->info, QStringLiteral("Numer VIN"), QStringLiteral("1M8GDM9AXKP042788"));
            // The owner is written straight into the frame's own data through the pointer it
            // returns. The order made later from the schedule gets its client from here.
            TDane* d = p->frame_kontrahent->Dane();
            d->SetFirma(QStringLiteral("Jan Kowalski"));
            d->SetMiasto(QStringLiteral("Elbląg"));
            przycisk(p, QStringLiteral("Gotowe"))->click();
        });
        odp.Dodaj("TeZlecenie", [](QWidget* w) {
            auto* z = qobject_cast<TeZlecenie*>(w);
            z->eNumerZlecenia->setText(QStringLiteral("W/1/2026"));
            przycisk(z, QStringLiteral("Gotowe"))->click();
        });
        przycisk(lista, QStringLiteral("Zlecenie dla pojazdu"))->click();
        // An answer left over means its window never opened, and the message lists the names. An
        // empty list shows that picker, vehicle and order windows all appeared.
        EXPECT_TRUE(odp.Pozostale().isEmpty()) << odp.Pozostale().join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaPojazdow()->Count(), 1) << komunikaty().toStdString();
    auto* pojazd = dynamic_cast<TPojazd*>(BazaPojazdow()->GetItem(0));
    ASSERT_NE(pojazd, nullptr);
    ASSERT_EQ(pojazd->NumerRej(), QStringLiteral("EL 4711K"));

    // "Grafik stanowisk": a workshop without stations has one row, named so
    auto* grafik = zMenu<TeWarsztat_Grafik>(QStringLiteral("Warsztat"), QStringLiteral("Grafik stanowisk"));
    ASSERT_NE(grafik, nullptr) << komunikaty().toStdString();
    ASSERT_EQ(grafik->Stanowiska().size(), 1);
    // The grid row counts the header rows too. KliknijKomorke wants the data index instead, hence
    // the DataIndex conversion further down.
    const int wiersz = grafik->gridDzien->FirstDataRow();
    EXPECT_EQ(grafik->gridDzien->GetCellText(1, wiersz, true).trimmed(), QStringLiteral("bez stanowiska"));
    const int kol14 = kolumna(grafik->gridDzien, QStringLiteral("14"));
    // Column 1 holds the station's name, so an hour column has to lie beyond it; the same test
    // rejects the -1 of a header that wasn't found.
    ASSERT_GT(kol14, 1);
    // These are filled inside the answers and checked after the windows have closed, when their
    // widgets can no longer be read.
    QString tytul, marka, model, vin, nowePozycja;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePickDlg", [&](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            tytul = d->windowTitle();
            // The last entry of the list is the one that makes a new order, so it is picked by
            // position; its text is kept to check that it ends with the window's title.
            nowePozycja = d->lb->item(d->lb->count() - 1)->text();
            d->lb->setCurrentRow(d->lb->count() - 1);
            d->accept();
        });
        odp.Dodaj("TeZlecenie", [&](QWidget* w) {
            auto* z = qobject_cast<TeZlecenie*>(w);
            z->eNumerZlecenia->setText(QStringLiteral("W/2/2026"));
            // typed as a person types it, then on to the next field
            z->eNumerRej->setFocus();
            z->eNumerRej->setText(QStringLiteral("el 4711k"));
            // In Qt, setText does not emit editingFinished, so the signal is sent by hand. It sets
            // off the search for the vehicle, and make, model and VIN are read right after it. The
            // number is typed in lower case although "EL 4711K" was recorded, so the search has to
            // ignore case.
            Q_EMIT z->eNumerRej->editingFinished();
            marka = z->eMarka->text();
            model = z->eModel->text();
            vin = z->eVIN->text();
            przycisk(z, QStringLiteral("Gotowe"))->click();
        });
        // The call returns only after the list and the order window have been answered, so the
        // results can be checked directly after this block.
        RunHandler([&] { grafik->KliknijKomorke(false, kol14, grafik->gridDzien->DataIndex(wiersz)); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    // the caption names the row and the day and hour of the cell
    EXPECT_EQ(tytul, QStringLiteral("bez stanowiska na 28-12-2026 godzina 14"));
    EXPECT_TRUE(nowePozycja.endsWith(tytul)) << nowePozycja.toStdString();
    EXPECT_EQ(marka, QStringLiteral("Škoda"));
    EXPECT_EQ(model, QStringLiteral("Octavia"));
    EXPECT_EQ(vin, QStringLiteral("1M8GDM9AXKP042788"));
    TWarsztat* nowe = nullptr;
    // The base already holds W/1/2026 from the picker, so the new order is found by its number and
    // not by its position.
    for (int i = 0; i < BazaZlecenWarsztatowych()->Count(); ++i)
        if (auto* z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(i)); z && z->Numer() == QStringLiteral("W/2/2026"))
            nowe = z;
    ASSERT_NE(nowe, nullptr) << komunikaty().toStdString();
    // The order must point to the vehicle record itself; equal make, model and VIN texts alone
    // would not prove the link.
    EXPECT_EQ(nowe->GUID_pojazdu(), pojazd->sGUID());
    // No client was typed in this order's window, so the name can only have come with the vehicle
    // that was found.
    EXPECT_EQ(nowe->Klient()->Firma(), QStringLiteral("Jan Kowalski"));
    // A TDateTime counts days, and the hour is its fraction: 14:00 is 14/24, about 0,583 of a day,
    // added to Monday's whole number.
    EXPECT_EQ(nowe->TerminWykonania(), poniedzialek + 14.0 / 24);
    // drawn in the 14:00 cell of the schedule, as the window shows it after the order
    EXPECT_TRUE(grafik->gridDzien->GetCellText(kol14, wiersz, true).contains(QStringLiteral("4711"))) << grafik->gridDzien->GetCellText(kol14, wiersz, true).toStdString();

    // "Pojazdy / Pojazdy": the vehicle's two orders under "zleceń"
    auto* pojazdy = zMenu<TePojazdy>(QStringLiteral("Pojazdy"), QStringLiteral("Pojazdy"));
    ASSERT_NE(pojazdy, nullptr) << komunikaty().toStdString();
    const int kZlecen = kolumna(pojazdy->sgPojazdy, QStringLiteral("zleceń"));
    ASSERT_GT(kZlecen, 0);
    const int wPojazdu = pojazdy->sgPojazdy->RowOfObject(pojazd);
    ASSERT_GE(wPojazdu, 0);
    // Two orders: W/1/2026 made through the picker and W/2/2026 made from the schedule, the second
    // counted only if its link to the vehicle was saved.
    EXPECT_EQ(pojazdy->sgPojazdy->GetCellText(kZlecen, wPojazdu, true).trimmed(), QStringLiteral("2"));

    // a patient recorded in "Gabinet / Pacjenci" and her visit booked for Tuesday 29 December, 9:30
    QAction* pacjenci = PozycjaMenuGlownego(QStringLiteral("Pacjenci"));
    ASSERT_NE(pacjenci, nullptr);
    pacjenci->trigger();
    QCoreApplication::processEvents();
    auto* listaPacjentow = okno->findChild<TePacjenci*>();
    ASSERT_NE(listaPacjentow, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePacjent", [](QWidget* w) {
            auto* p = qobject_cast<TePacjent*>(w);
            TDane d;
            d.SetImie(QStringLiteral("Zofia"));
            d.SetNazwisko(QStringLiteral("Żak"));
            p->frame_pacjent->SetDane(&d);
            p->bGotowe->click();
        });
        listaPacjentow->bNowyPacjent->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaPacjentow()->Count(), 1) << komunikaty().toStdString();
    // The booking button further down works from this list, so the patient's row is selected
    // before it is pressed.
    listaPacjentow->sg->SelectObject(dynamic_cast<TWoxBaseObject*>(BazaPacjentow()->GetItem(0)));
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWizyta_Umawianie", [](QWidget* w) {
            auto* u = qobject_cast<TeWizyta_Umawianie*>(w);
            u->eData->SetDate(EncodeDateTime(2026, 12, 29));
            // Half past nine as a fraction of a day: 9,5 / 24, about 0,396. The date goes into its
            // own field, and the saved visit must hold the sum of the two.
            u->eGodzina->SetTime(9.5 / 24);
            u->eNazwa->setText(QStringLiteral("Kontrola"));
            u->bGotowe->click();
        });
        listaPacjentow->bUmowWziyte->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_GE(BazaWizyt()->Count(), 1) << komunikaty().toStdString();
    auto* wizyta = dynamic_cast<TWizyta*>(BazaWizyt()->GetItem(BazaWizyt()->Count() - 1));
    ASSERT_NE(wizyta, nullptr);
    EXPECT_EQ(wizyta->Data(), EncodeDateTime(2026, 12, 29) + 9.5 / 24);

    // "Terminarz / Terminarz", the month of December
    auto* kalendarz = zMenu<TeTerminarz>(QStringLiteral("Terminarz"), QStringLiteral("Terminarz"));
    ASSERT_NE(kalendarz, nullptr) << komunikaty().toStdString();
    kalendarz->belka->SetTypOkresu(tzMiesiac);
    kalendarz->belka->UstawOkres(EncodeDateTime(2026, 12, 1), EncodeDateTime(2026, 12, 31));
    // Finds a day by the date each cell reports, not by a computed position, so it doesn't matter
    // in which column the month puts it. The scan covers columns from 2 and rows 1 to 7. A day not
    // shown gives "(brak dnia)", which then appears in the failure message.
    auto komorka = [kalendarz](TDateTime dzien) {
        for (int k = 2; k < kalendarz->sg->ColCount(); ++k)
            for (int r = 1; r <= 7; ++r)
                if (kalendarz->DataKomorki(k, r) == dzien)
                    return kalendarz->sg->GetCellText(k, r, true);
        return QStringLiteral("(brak dnia)");
    };
    EXPECT_TRUE(komorka(poniedzialek).contains(QStringLiteral("W/2/2026"))) << komorka(poniedzialek).toStdString();
    // Monday plus one whole day is Tuesday the 29th, the day of the visit.
    EXPECT_TRUE(komorka(poniedzialek + 1).contains(QStringLiteral("Kontrola"))) << komorka(poniedzialek + 1).toStdString();
}

// The calendar and the schedule kept open in their tabs while the order is made in another: back
// on their tabs they show it.
TEST_F(WarsztatKoncaRoku, OtwartyKalendarzIGrafikPokazujaZlecenieDodanePozniej)
{
    const TDateTime poniedzialek = EncodeDateTime(2026, 12, 28);
    // The calendar and the schedule are opened first, while there are no orders yet. What they
    // show at the end can therefore only come from a refresh after the order was made.
    auto* kalendarz = zMenu<TeTerminarz>(QStringLiteral("Terminarz"), QStringLiteral("Terminarz"));
    ASSERT_NE(kalendarz, nullptr) << komunikaty().toStdString();
    kalendarz->belka->SetTypOkresu(tzMiesiac);
    kalendarz->belka->UstawOkres(EncodeDateTime(2026, 12, 1), EncodeDateTime(2026, 12, 31));
    auto* grafik = zMenu<TeWarsztat_Grafik>(QStringLiteral("Warsztat"), QStringLiteral("Grafik stanowisk"));
    ASSERT_NE(grafik, nullptr) << komunikaty().toStdString();
    auto* lista = zMenu<TeZlecenia>(QStringLiteral("Warsztat"), QStringLiteral("Zlecenia"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZlecenie", [](QWidget* w) {
            auto* z = qobject_cast<TeZlecenie*>(w);
            z->eNumerZlecenia->setText(QStringLiteral("W/3/2026"));
            z->eMarka->setText(QStringLiteral("Opel"));
            // The field is switched to date with time before it gets its value, because the value
            // carries the hour 14:00 and the schedule's 14:00 cell is checked for this order.
            z->eTerminWykonania->SetDateType(dateDateTime);
            z->eTerminWykonania->SetDate(EncodeDateTime(2026, 12, 28) + 14.0 / 24);
            przycisk(z, QStringLiteral("Gotowe"))->click();
        });
        przycisk(lista, QStringLiteral("Zlecenie z ręki"))->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    // The identity is new for each test, so the order just made is the only one and item 0 is
    // certain to be it.
    ASSERT_EQ(BazaZlecenWarsztatowych()->Count(), 1) << komunikaty().toStdString();
    ASSERT_EQ(dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(0))->TerminWykonania(), poniedzialek + 14.0 / 24);

    // back to the calendar's tab, as the menu brings it forward
    ASSERT_EQ(zMenu<TeTerminarz>(QStringLiteral("Terminarz"), QStringLiteral("Terminarz")), kalendarz);
    QString dzien;
    // The same search by date as in the first test; if the day isn't found the text stays empty
    // and the check below fails.
    for (int k = 2; k < kalendarz->sg->ColCount(); ++k)
        for (int r = 1; r <= 7; ++r)
            if (kalendarz->DataKomorki(k, r) == poniedzialek)
                dzien = kalendarz->sg->GetCellText(k, r, true);
    EXPECT_TRUE(dzien.contains(QStringLiteral("W/3/2026"))) << dzien.toStdString();
    // and to the schedule's
    ASSERT_EQ(zMenu<TeWarsztat_Grafik>(QStringLiteral("Warsztat"), QStringLiteral("Grafik stanowisk")), grafik);
    // The cell is recognised by the make, as this order has no registration number typed in.
    const int kol14 = kolumna(grafik->gridDzien, QStringLiteral("14"));
    EXPECT_TRUE(grafik->gridDzien->GetCellText(kol14, grafik->gridDzien->FirstDataRow(), true).contains(QStringLiteral("Opel")))
        << grafik->gridDzien->GetCellText(kol14, grafik->gridDzien->FirstDataRow(), true).toStdString();
}

namespace {

// A goods item recorded in the warehouse from a PZ's "Dopisz do magazynu i wstaw": its name,
// unit and net sale price at 23 % in the item's window, then the received quantity at its
// purchase price in the PZ's line.
void przyjmijNaMagazyn(OdpowiedzKolejnymOknom& odp, const QString& nazwa, const QString& jm, const char* cena,
                       const char* ilosc, const char* cenaZakupu)
{
    // Registers two answers for the same window class, used up in order: first the item's own
    // window with its sale price, then the line on the PZ. For the filter that is 52,50 and then 5
    // at 30. The lambdas copy their values because they run after this function has returned, and
    // the char pointers must therefore be string literals.
    odp.Dodaj("TeFaktura_PozycjazReki", [=](QWidget* w) {
        auto* t = qobject_cast<TeFaktura_PozycjazReki*>(w);
        t->eNazwa->setText(nazwa);
        t->eJm->setText(jm);
        t->eCena->SetValue(ParseMoney(QString::fromLatin1(cena), Currency()));
        t->eStawkaVAT->SetValue(Currency::fromInt(23));
        t->bGotowe->click();
        if (t->isVisible()) {
            ADD_FAILURE() << "the goods window refused " << nazwa.toStdString();
            t->reject();
        }
    });
    odp.Dodaj("TeFaktura_PozycjazReki", [=](QWidget* w) {
        auto* o = qobject_cast<TeFaktura_PozycjazReki*>(w);
        // The name is already in the line, taken from the item just recorded; only the quantity
        // and the purchase price are typed over.
        o->eIlosc->SetValue(ParseMoney(QString::fromLatin1(ilosc), Currency()));
        o->eCena->SetValue(ParseMoney(QString::fromLatin1(cenaZakupu), Currency()));
        o->bGotowe->click();
        if (o->isVisible()) {
            ADD_FAILURE() << "the PZ line editor refused " << nazwa.toStdString();
            o->reject();
        }
    });
}

TTowar* towarMagazynu(const QString& nazwa)
{
    // Items marked as deleted are passed over, and the first live one with exactly this name is
    // returned, or nullptr. The tests keep the pointer and read the stock from it again after each
    // step.
    for (int i = 0; i < BazaTowarow()->Count(); ++i)
        if (auto* t = dynamic_cast<TTowar*>(BazaTowarow()->GetItem(i)); t && !t->GetUsuniety() && t->Nazwa() == nazwa)
            return t;
    return nullptr;
}

} // namespace

// The money road of a repair order, by hand: an oil filter from stock, 1 szt x 52,50; oil from
// stock, 4,5 l x 40,00 = 180,00; labour typed in, 1,5 rbh x 140,00 = 210,00. Net 442,50; VAT at
// 23 % of it 101,775, to the grosz 101,78; gross 544,28. Stock received: 5 filters, 20 l of oil;
// after the order 4 filters and 15,5 l, and the invoice of the order takes nothing more.
TEST_F(WarsztatKoncaRoku, ZlecenieZMagazynuIRobociznaDoFakturyIStanow)
{
    // 100 units make one grosz, so amounts and quantities alike can be written as exact whole
    // multiples: grosz * 450 is 4,50 and grosz * 44250 is 442,50, with no floating-point value in
    // between.
    const Currency grosz = Currency::fromUnits(100);
    // the stock received on a PZ from "Magazyn"
    QAction* magazynMenu = PozycjaMenuGlownego(QStringLiteral("Magazyn"));
    ASSERT_NE(magazynMenu, nullptr);
    auto* magazyn = zMenu<TeMagazyn>(QStringLiteral("Magazyn"), QStringLiteral("Magazyn"));
    ASSERT_NE(magazyn, nullptr) << komunikaty().toStdString();
    {
        OdpowiedzKolejnymOknom odp;
        // The queue is captured by reference because this answer adds further answers to it while
        // the PZ window is open. Each pair is added just before the click that uses it, which
        // keeps the filter's answers apart from the oil's.
        odp.Dodaj("TeWzPz", [&odp](QWidget* w) {
            auto* pz = qobject_cast<TeWzPz*>(w);
            TDane dostawca;
            dostawca.SetFirma(QStringLiteral("Hurtownia Motor sp. z o.o."));
            dostawca.SetNIP(QStringLiteral("7740001454"));
            dostawca.SetAdres(QStringLiteral("Składowa 2"));
            dostawca.SetKod(QStringLiteral("82-300"));
            dostawca.SetMiasto(QStringLiteral("Elbląg"));
            pz->pNabywca->SetDane(&dostawca);
            przyjmijNaMagazyn(odp, QStringLiteral("Filtr oleju"), QStringLiteral("szt"), "52,50", "5", "30");
            kliknijEtykiete(pz, QStringLiteral("Dopisz do magazynu i wstaw Ins"));
            przyjmijNaMagazyn(odp, QStringLiteral("Olej 5W30"), QStringLiteral("l"), "40", "20", "25");
            kliknijEtykiete(pz, QStringLiteral("Dopisz do magazynu i wstaw Ins"));
            przycisk(pz, QStringLiteral("Gotowe"))->click();
            // A PZ that was not accepted is closed, so the click that opened it can return and the
            // checks below can report what went wrong.
            if (pz->isVisible())
                pz->reject();
        });
        kliknijEtykiete(magazyn, QStringLiteral("PZ Przyjęcie"));
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Pozostale().join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        // Checked besides the leftover count: that one catches windows that never came, this one
        // windows that came without an answer.
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    TTowar* filtr = towarMagazynu(QStringLiteral("Filtr oleju"));
    TTowar* olej = towarMagazynu(QStringLiteral("Olej 5W30"));
    ASSERT_TRUE(filtr && olej) << komunikaty().toStdString();
    // The starting stock is fixed here, so that the 4 and 15,5 expected later can only be the
    // result of the order.
    EXPECT_EQ(filtr->Ilosc(), Currency::fromInt(5));
    EXPECT_EQ(olej->Ilosc(), Currency::fromInt(20));

    // the order from the schedule's 14:00 cell: both from the warehouse, the labour by hand
    auto* grafik = zMenu<TeWarsztat_Grafik>(QStringLiteral("Warsztat"), QStringLiteral("Grafik stanowisk"));
    ASSERT_NE(grafik, nullptr) << komunikaty().toStdString();
    const int kol14 = kolumna(grafik->gridDzien, QStringLiteral("14"));
    // The totals are read while the order window is open and compared after it has closed.
    QString stopkaIlosci, stopkaNetto, stawki;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePickDlg", [](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            d->lb->setCurrentRow(d->lb->count() - 1);
            d->accept();
        });
        odp.Dodaj("TeZlecenie", [&](QWidget* w) {
            auto* z = qobject_cast<TeZlecenie*>(w);
            z->eNumerZlecenia->setText(QStringLiteral("W/5/2026"));
            z->eNumerRej->setText(QStringLiteral("EL 5550A"));
            TDane klient;
            klient.SetFirma(QStringLiteral("Jan Kowalski"));
            klient.SetAdres(QStringLiteral("Łąkowa 5"));
            klient.SetKod(QStringLiteral("82-300"));
            klient.SetMiasto(QStringLiteral("Elbląg"));
            z->frame_kontrahent->SetDane(&klient);
            // The parts picker and the line editors open while the order window is being answered,
            // so their answers join the same queue before the handler that opens them is called.
            odp.Dodaj("TeTowary_Wybierz", [filtr, olej](QWidget* okno) {
                auto* wybor = qobject_cast<TeTowary_Wybierz*>(okno);
                // Rows are matched by the item's pointer, not by name or position, so other rows
                // and the sorting of the list don't matter.
                for (int i = 0; i < wybor->IleWierszy(); ++i)
                    if (wybor->TowarWiersza(i) == filtr || wybor->TowarWiersza(i) == olej)
                        wybor->DodajWiersz(i);
                wybor->bGotowe->click();
                if (wybor->isVisible())
                    wybor->reject();
            });
            // One line editor comes for each of the two parts. Their order isn't assumed: each
            // answer looks at the name and enters 4,5 for the oil, otherwise 1.
            for (int i = 0; i < 2; ++i)
                odp.Dodaj("TeFaktura_PozycjazReki", [grosz](QWidget* okno) {
                    auto* o = qobject_cast<TeFaktura_PozycjazReki*>(okno);
                    o->eIlosc->SetValue(o->eNazwa->text() == QStringLiteral("Olej 5W30") ? grosz * 450 : Currency::fromInt(1));
                    o->bGotowe->click();
                    if (o->isVisible()) {
                        ADD_FAILURE() << "the order's line editor refused " << o->eNazwa->text().toStdString();
                        o->reject();
                    }
                });
            RunHandler([z] { z->bTowar_zMagazynuClick(); });
            // Added only after the parts handler has returned. It has the same window class as the
            // two part lines, and queued earlier it could be mixed up with them.
            odp.Dodaj("TeFaktura_PozycjazReki", [](QWidget* okno) {
                wpiszLinie(okno, QStringLiteral("Robocizna"), "1,5", QStringLiteral("rbh"), "140", true);
            });
            RunHandler([z] { z->bPozycjazRekiClick(); });
            // The totals stand in the last row of the grid, so its index is taken after all three
            // lines are in.
            const int stopka = z->sg->RowCount() - 1;
            stopkaIlosci = z->sg->GetCellText(kolumna(z->sg, QStringLiteral("ilość")), stopka, true).trimmed();
            stopkaNetto = z->sg->GetCellText(kolumna(z->sg, QStringLiteral("netto")), stopka, true).trimmed();
            stawki = z->mStawkiKSEF->toPlainText();
            // the stock the order's parts take, confirmed as the program proposes it
            odp.Dodaj("TeRuch_Aktualizacja", [](QWidget* okno) {
                auto* a = qobject_cast<TeRuch_Aktualizacja*>(okno);
                a->bZaktualizuj->click();
                if (a->isVisible())
                    a->reject();
            });
            // Saving the order opens the stock update, which is why its answer is registered just
            // above.
            przycisk(z, QStringLiteral("Gotowe"))->click();
        });
        // The single row "bez stanowiska" has data index 0, so it is passed directly instead of
        // being converted from the grid row.
        RunHandler([&] { grafik->KliknijKomorke(false, kol14, 0); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.Pozostale().join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaZlecenWarsztatowych()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(0));
    ASSERT_NE(z, nullptr);
    // The service flag set by wpiszLinie for "Robocizna" decides this split: two lines count as
    // parts and one as labour.
    EXPECT_EQ(z->IleCzesci(), 2);
    EXPECT_EQ(z->IleUslug(), 1);
    // 1 szt, 4,5 l and 1,5 rbh make no sum under "ilość"; the money does
    EXPECT_EQ(stopkaIlosci, QString());
    EXPECT_EQ(stopkaNetto, QStringLiteral("442,50"));
    // The columns of the rate summary are separated by tabs. VAT worked out line by line comes to
    // the same amount: 12,08 + 41,40 + 48,30 = 101,78.
    EXPECT_TRUE(stawki.contains(QStringLiteral("RAZEM\t442,50 zł\t101,78 zł\t544,28 zł"))) << stawki.toStdString();
    // One row of a check table: a label for the message, the amount found and the amount expected.
    // The invoice's table below uses the type again.
    struct Kwota {
        const char* co;
        Currency ma, oczekiwana;
    } zlecenie[] = {
        {"netto", z->SumaNetto(), grosz * 44250},
        {"VAT", z->SumaBrutto() - z->SumaNetto(), grosz * 10178},
        {"brutto", z->SumaBrutto(), grosz * 54428},
        {"stan filtrów", filtr->Ilosc(), Currency::fromInt(4)},
        {"stan oleju", olej->Ilosc(), grosz * 1550},
    };
    // EXPECT inside the loop lets every amount be compared, so one run shows all that differ, each
    // with its label.
    for (const Kwota& k : zlecenie)
        EXPECT_EQ(k.ma, k.oczekiwana) << k.co << " " << k.ma.toDouble();

    // finished and invoiced from the orders list
    const auto wizualizacja = WizualizacjaKSEFHooks.UtworzWPanelu;
    // The KSeF preview panel and the XML display are switched off for the invoicing steps, so they
    // don't open in the offscreen run.
    WizualizacjaKSEFHooks.UtworzWPanelu = nullptr;
    const auto pokazXML = TeZlecenie_Faktura::PokazXML;
    TeZlecenie_Faktura::PokazXML = [](const TXMLFaktura&) {};
    // Both hooks are shared by the whole process, so the old values have to come back on every way
    // out. The destructor does it even when an ASSERT returns early, and for that reason no ASSERT
    // stands between the replacement and this object.
    struct Przywroc {
        decltype(wizualizacja) w;
        std::function<void(const TXMLFaktura&)> x;
        ~Przywroc()
        {
            WizualizacjaKSEFHooks.UtworzWPanelu = w;
            TeZlecenie_Faktura::PokazXML = x;
        }
    } przywroc{wizualizacja, pokazXML};
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    // The seller's address is filled in before the invoice is made, with the change enclosed
    // between Lock and Unlock.
    u->Lock();
    u->Dane()->SetAdres(QStringLiteral("Mechaników 3"));
    u->Dane()->SetKod(QStringLiteral("82-300"));
    u->Dane()->SetMiasto(QStringLiteral("Elbląg"));
    u->Unlock();
    auto* lista = zMenu<TeZlecenia>(QStringLiteral("Warsztat"), QStringLiteral("Zlecenia"));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    // "Zakończ" is pressed on the list, so the order's row has to be selected first.
    lista->sg->SelectObject(z);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWoxInputBox", [](QWidget* w) {
            auto* b = qobject_cast<TeWoxInputBox*>(w);
            b->cbBool[0]->SetChecked(true);
            b->bGotowe->click();
        });
        przycisk(lista, QStringLiteral("Zakończ"))->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    // Invoicing is tried only on a finished order; if it isn't finished, the test stops here with
    // the program's messages.
    ASSERT_TRUE(z->Zakonczone()) << komunikaty().toStdString();
    // Selected again after the finishing step, so "Faktura" acts on this order whatever the list
    // has done with its selection meanwhile.
    lista->sg->SelectObject(z);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZlecenie_Faktura", [](QWidget* w) {
            auto* f = qobject_cast<TeZlecenie_Faktura*>(w);
            f->bDaneXML->click();
            f->bGotowe->click();
            if (f->isVisible())
                f->reject();
        });
        // Message boxes are answered from this script and not from the window queue, so the
        // replies have to be ready before the click.
        ScriptedMessages::instance().answer({true, true, true, true});
        przycisk(lista, QStringLiteral("Faktura"))->click();
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_TRUE(z->WystawionoFakture()) << komunikaty().toStdString();
    TFaktura* f = z->GetFaktura();
    ASSERT_NE(f, nullptr);
    // The invoice must repeat the order's amounts to the grosz. The stock must stay as the order
    // left it, 5 - 1 = 4 and 20 - 4,5 = 15,5; a second withdrawal would show as 3 and 11.
    const Kwota faktura[] = {
        {"netto faktury", f->Netto(), grosz * 44250},
        {"VAT faktury", f->VAT(), grosz * 10178},
        {"brutto faktury", f->Brutto(), grosz * 54428},
        {"stan filtrów po fakturze", filtr->Ilosc(), Currency::fromInt(4)},
        {"stan oleju po fakturze", olej->Ilosc(), grosz * 1550},
    };
    for (const Kwota& k : faktura)
        EXPECT_EQ(k.ma, k.oczekiwana) << k.co << " " << k.ma.toDouble();
}

/*
 * Shows the lessons of a period in a grid and starts the work on them: a new lesson, an edit, a
 * copy for the next week, an attendance list and a printout. The cbJakie label chooses which
 * lessons Wczytaj asks for, and a change of it refills the grid. WypelnijWiersz writes one lesson
 * into the columns, while the colour callback tints the row by its weekday. Buttons and menu items
 * lead to the same click methods, which take the current lesson from wybrane() where they need
 * one.
 */
#include "modules/school/ui/TeSzkola_PlanZajec.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "modules/school/wox_dm_Szkola.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMenuLabel.h"

#include <QDate>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Day colours of the timetable, Monday first.
QColor planKolorDnia(TDateTime d)
{
    static const QColor kolory[7] = {QColor(0xF2, 0xF1, 0xBF), QColor(0xF7, 0xF7, 0xEF), QColor(0xFF, 0xF0, 0xC2),
                                     QColor(0xD4, 0xE9, 0xD8), QColor(0xF0, 0xF2, 0xE3), QColor(0xD7, 0xE9, 0xE7),
                                     QColor(0xEF, 0xEB, 0xE8)};
    // Qt numbers the days from Monday as 1 to Sunday as 7, so Wednesday, 3, takes kolory[2]. An
    // invalid date has day 0 and ends as an invalid QColor instead of an index of -1.
    const int dzien = DateTimeToQDate(d).dayOfWeek();
    return dzien >= 1 && dzien <= 7 ? kolory[dzien - 1] : QColor();
}
} // namespace

TeSzkola_PlanZajec::TeSzkola_PlanZajec(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeSzkola_PlanZajec"), QStringLiteral("Szkoła - Plan zajęć"), 1200, 600)
{
    DodajPrzycisk(QStringLiteral("Nowe zajęcia"), [this] { bNoweClick(); })->setObjectName(QStringLiteral("bNowe"));
    DodajPrzycisk(QStringLiteral("Drukuj"), [this] { bDrukujClick(); })->setObjectName(QStringLiteral("bDrukuj"));
    // a lesson is marked done in its own window: the button opens it for the selected lesson
    DodajPrzycisk(QStringLiteral("Zrealizowane"), [this] { bEdycjaClick(); })->setObjectName(QStringLiteral("bZrealizowane"));
    DodajPrzycisk(QStringLiteral("Kolejne tydzień później"), [this] { bKolejneClick(); })->setObjectName(QStringLiteral("bKolejne"));
    DodajPrzycisk(QStringLiteral("Obecności"), [this] { bObecnosciClick(); })->setObjectName(QStringLiteral("bObecnosci"));
    cbJakie = new TWoxMenuLabel(this);
    cbJakie->setObjectName(QStringLiteral("cbJakie"));
    cbJakie->SetCaption(QStringLiteral("tylko nie zrealizowane"));
    // The order of these entries is tied to Wczytaj, which reads the choice by its index: 0 not
    // done, 1 done, 2 everything. The caption set above agrees with index 0.
    cbJakie->FillMenuFromArray({QStringLiteral("nie zrealizowane"), QStringLiteral("zrealizowane"), QStringLiteral("wszystkie")}, 0,
                               QString(), [this](T_WoxMenuLabel*) { RunHandler([this] { Refill(); }); });
    Uklad()->addWidget(cbJakie);
    UtworzTabele(QStringLiteral("Plan zajęć"),
                 {QStringLiteral("data"), QStringLiteral("dzień"), QStringLiteral("godz"), QStringLiteral("lekcji"),
                  QStringLiteral("osób"), QStringLiteral("obecnych"), QStringLiteral("zrealizowano"), QStringLiteral("grupa"),
                  QStringLiteral("kurs"), QStringLiteral("prowadzący"), QStringLiteral("przedmiot"), QStringLiteral("sala"),
                  QStringLiteral("uwagi")},
                 [this] { bEdycjaClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    sg->SetColWidth(1, 130);
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* z = dynamic_cast<TZajecia*>(obj);
        // A lesson with no date keeps the colour the grid gave it, and so does the selected row.
        if (z && !sel && z->Data() != 0)
            brush = planKolorDnia(z->Data());
    };
    pm = new QMenu(this);
    auto akcja = [this](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    akcja(QStringLiteral("Nowy wpis"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { bNoweClick(); });
    akcja(QStringLiteral("Edycja"), QKeySequence(Qt::ALT | Qt::Key_Return), [this] { bEdycjaClick(); });
    akcja(QStringLiteral("Kolejne zajęcia tydzień później"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { bKolejneClick(); });
    akcja(QStringLiteral("Drukuj wykaz zajęć"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { bDrukujClick(); });
    akcja(QStringLiteral("Dodaj listę obecności"), QKeySequence(Qt::CTRL | Qt::Key_L), [this] { bObecnosciClick(); });
    // the form's popup: a right click keeps the items' captions and the keys reach them
    sg->PopupMenu = pm;
}

const TwoxClass& TeSzkola_PlanZajec::KlasaListy() const { return TZajecia::StaticClass(); }

void TeSzkola_PlanZajec::Wczytaj(TDateTime od, TDateTime do_, const QString&, TwoxTempList& lista)
{
    const int wybor = cbJakie ? cbJakie->GetMenuIndex() : 0;
    // The last two arguments ask for done lessons only and for not done lessons only. Index 0
    // gives false and true, 1 gives true and false, and 2 gives false twice, which leaves both
    // kinds in. A negative index, or a missing label, behaves like 0.
    WczytajZajecia(BazaPlanuSzkoly(), lista, od, do_, wybor == 1, wybor <= 0);
}

void TeSzkola_PlanZajec::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* z = dynamic_cast<TZajecia*>(obj);
    if (!z)
        return;
    g->PutDate(row, 1, z->Data(), pfDataCzas);
    // The cell gets the date itself beside the weekday name it shows, so the Mondays of two weeks
    // remain different values.
    KomorkaDaty(g, row, 2, z->Data(), z->Data() != 0 ? FormatDatePL(QStringLiteral("dddd"), z->Data()) : QString());
    // The hour is kept as a number in HHMM form: 1530 stands for 15:30.
    g->PutDate(row, 3, HHMMToTime(z->Godzina()), pfCzas);
    g->PutCurrency(row, 4, Currency::fromInt(z->IleLekcji()), pfInteger);
    // This column counts the lesson's attendance entries, whether present or not; the next one
    // counts only those present.
    g->PutCurrency(row, 5, Currency::fromInt(z->Obecnosci()->Count()), pfInteger);
    g->PutCurrency(row, 6, Currency::fromInt(z->IluObecnych()), pfInteger);
    g->PutBool(row, 7, z->Zrealizowane(), pfCheck);
    g->PutText(row, 8, z->Grupa());
    g->PutText(row, 9, z->Kurs());
    g->PutText(row, 10, z->Lektor());
    g->PutText(row, 11, z->Jezyk());
    g->PutText(row, 12, z->Sala());
    g->PutText(row, 13, z->Uwagi());
}

// Gives the lesson of the current grid row. Two callers dereference the result at once, so
// MsgErrorAbort must not return when no lesson is selected.
TZajecia* TeSzkola_PlanZajec::wybrane()
{
    auto* z = dynamic_cast<TZajecia*>(sg->CurrentObject());
    if (!z)
        MsgErrorAbort(QStringLiteral("Zaznacz zajęcia w tabeli."));
    return z;
}

void TeSzkola_PlanZajec::bNoweClick()
{
    auto* z = new TZajecia();
    // The date and a count of one are set before the lesson is handed to DodajIPokaz; the hour is
    // left unset here.
    z->SetData(Date());
    z->SetIleLekcji(1);
    DodajIPokaz(sg, BazaPlanuSzkoly(), z, false);
    Refill();
}

void TeSzkola_PlanZajec::bEdycjaClick()
{
    // Only the check matters here; EdytujWybrany finds the row through the grid on its own.
    wybrane();
    EdytujWybrany(sg);
    Refill();
}

void TeSzkola_PlanZajec::bKolejneClick()
{
    // The grid is reloaded only when the call reports true, so otherwise it stays as it is.
    if (PowtorzZajeciaZaTydzien(*wybrane()))
        Refill();
}

void TeSzkola_PlanZajec::bDrukujClick() { DrukujTabele(sg, QString(), 0); }

void TeSzkola_PlanZajec::bObecnosciClick()
{
    if (DodajListeObecnosci(*wybrane()))
        Refill();
}

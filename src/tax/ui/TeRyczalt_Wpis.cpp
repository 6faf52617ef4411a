/*
 * Edits one entry of the lump-sum record through two property grids: dates and revenue per rate on
 * the first page, document data and remarks on the second. FormShow builds both pages, and
 * switching tabs later rebuilds the page being shown. bGotoweClick applies the edits of both grids
 * to the entry, checks the required fields and accepts. Whether editing is possible depends on the
 * entry's month, not on the entry itself.
 */
#include "tax/ui/TeRyczalt_Wpis.h"

#include "core/woxDefs.h"
#include "registers/algo.h"
#include "tax/woxRyczalt.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TeRyczalt_Wpis::TeRyczalt_Wpis(TWpisRyczalt& wpis, QWidget* owner) : TwoxForm(owner), wpis_(wpis)
{
    setObjectName(QStringLiteral("TeRyczalt_Wpis"));
    setWindowTitle(QStringLiteral("Wpis ryczałtu"));
    resize(620, 560);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uWpis = new TwoxPropGrid(pc);
    uWpis->setObjectName(QStringLiteral("uWpis"));
    pc->addTab(uWpis, QStringLiteral("Wpis ewidencji"));
    uZaawansowane = new TwoxPropGrid(pc);
    uZaawansowane->setObjectName(QStringLiteral("uZaawansowane"));
    pc->addTab(uZaawansowane, QStringLiteral("Zaawansowane"));
    uklad->addWidget(pc, 1);
    auto* pasek = new QHBoxLayout;
    pasek->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    pasek->addWidget(bGotowe);
    uklad->addLayout(pasek);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Connected after both pages were added, so adding them does not reach this handler. The flag
    // holds it back until FormShow has built the pages.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (!wypelnione_)
            return;
        RunHandler([this, i] { i == 0 ? BudujWpis() : BudujZaawansowane(); });
    });
}

// The items refer to the entry, which belongs to the caller, and are released while the grids
// still exist; Qt deletes the grids later, in the base class destructor.
TeRyczalt_Wpis::~TeRyczalt_Wpis()
{
    uWpis->ClearItems();
    uZaawansowane->ClearItems();
}

bool TeRyczalt_Wpis::Pokaz(TWpisRyczalt& wpis)
{
    TeRyczalt_Wpis okno(wpis);
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

// An entry that has no month yet counts as editable; otherwise a closed month blocks it.
bool TeRyczalt_Wpis::EdycjaMozliwa() const
{
    TwoxMiesiacPodatkowy* m = wpis_.MiesiacLubNic();
    return !m || !m->Zamkniety();
}

// An entry of a closed month can be viewed, but both grids and the button are disabled. Both pages
// are built at once because bGotoweClick applies both, even if the second tab was not visited.
void TeRyczalt_Wpis::FormShow()
{
    pc->setCurrentIndex(0);
    const bool edycja = EdycjaMozliwa();
    bGotowe->setEnabled(edycja);
    uWpis->setEnabled(edycja);
    uZaawansowane->setEnabled(edycja);
    BudujWpis();
    BudujZaawansowane();
    wypelnione_ = true;
}

void TeRyczalt_Wpis::BudujWpis()
{
    TWpisRyczalt* w = &wpis_;
    uWpis->ClearItems();
    uWpis->AddProp(QStringLiteral("Wpis automatyczny"), w, QStringLiteral("Automatyczny"), pkBoolean, true);
    uWpis->AddProp(QStringLiteral("Rodzaj"), w, QStringLiteral("Rodzaj"), pkString, true);
    uWpis->AddProp(QStringLiteral("Data wpisu"), w, QStringLiteral("DataWpisu"), pkData, false);
    uWpis->AddProp(QStringLiteral("Data przychodu"), w, QStringLiteral("DataPrzychodu"), pkDataStosunek, false);
    static const QList<QPair<QString, QString>> stawki{
        {QStringLiteral("30"), QStringLiteral("3,0%")},   {QStringLiteral("55"), QStringLiteral("5,5%")},
        {QStringLiteral("85"), QStringLiteral("8,5%")},   {QStringLiteral("10"), QStringLiteral("10%")},
        {QStringLiteral("120"), QStringLiteral("12,0%")}, {QStringLiteral("125"), QStringLiteral("12,5%")},
        {QStringLiteral("14"), QStringLiteral("14%")},    {QStringLiteral("15"), QStringLiteral("15%")},
        {QStringLiteral("17"), QStringLiteral("17%")}};
    // The code completes the property name and the second text completes the caption: "125" gives
    // Przychod_125, shown with "12,5%". A rate added to the list needs a property of that name in
    // the entry.
    for (const auto& s : stawki)
        uWpis->AddProp(QStringLiteral("Przychód objęty ryczałtem ") + s.second, w, QStringLiteral("Przychod_") + s.first, pkZlGr,
                       false);
    uWpis->Rebuild();
}

// Builds the second page from the entry's present values. The old items are cleared first, so a
// repeated call on a tab change does not double the rows.
void TeRyczalt_Wpis::BudujZaawansowane()
{
    TWpisRyczalt* w = &wpis_;
    uZaawansowane->ClearItems();
    uZaawansowane->AddProp(QStringLiteral("Numer dokumentu"), w, QStringLiteral("NumerDokumentu"), pkString, false);
    // The KSEF number is added with its own kind, algoFakturaKSEF, unlike the plain texts around
    // it.
    uZaawansowane->AddPropKind(QStringLiteral("Numer faktury KSEF"), w, QStringLiteral("NumerFakturyKSEF"), pkString,
                               algoFakturaKSEF, false);
    uZaawansowane->AddProp(QStringLiteral("GUID dokumentu"), w, QStringLiteral("GUID_Dokumentu"), pkString, true);
    uZaawansowane->AddProp(QStringLiteral("Treść"), w, QStringLiteral("Tresc"), pkString, true);
    uZaawansowane->AddProp(QStringLiteral("Wartość netto"), w, QStringLiteral("WartoscNetto"), pkZlGr, true);
    uZaawansowane->AddProp(QStringLiteral("Wartość brutto"), w, QStringLiteral("WartoscBrutto"), pkZlGr, true);
    uZaawansowane->AddProp(QStringLiteral("Odliczenie ZUS społeczne"), w, QStringLiteral("ZUS_spoleczne"), pkBoolean, true);
    uZaawansowane->AddProp(QStringLiteral("Odliczenie ZUS zdrowotne"), w, QStringLiteral("ZUS_zdrowotne"), pkBoolean, true);
    uZaawansowane->AddProp(QStringLiteral("Odliczenie - inne"), w, QStringLiteral("InneOdliczenie"), pkBoolean, true);
    uZaawansowane->AddProp(QStringLiteral("Uwagi"), w, QStringLiteral("Uwagi"), pkString, false);
    uZaawansowane->Rebuild();
}

void TeRyczalt_Wpis::bGotoweClick()
{
    // Repeats the test behind the disabled button, so a direct call cannot change an entry of a
    // closed month either.
    if (!EdycjaMozliwa())
        MsgErrorAbort(QStringLiteral("Nie można edytować wpisów zamkniętego miesiąca!"));
    // The checks below read the entry, not the grids, so both pages have to be applied first;
    // otherwise they would judge the values from before the edit.
    uWpis->ApplyEdits();
    uZaawansowane->ApplyEdits();
    // A date equal to 0 is an unset one, and a document number made of spaces counts as empty
    // because it is trimmed. One missing value is enough to abort before accept, which leaves the
    // dialog open.
    if (wpis_.DataWpisu() == 0 || wpis_.DataPrzychodu() == 0 || wpis_.NumerDokumentu().trimmed().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zaakceptować tego wpisu."), QStringLiteral("\r\n"),
                           QStringLiteral("Wypełnij przynajmniej datę wpisu, datę przychodu, numer dokumentu oraz kwoty! ")});
    accept();
}

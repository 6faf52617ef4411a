/*
 * Hosts the workshop reports as tabs and builds a report when its tab is first entered. Showing
 * the window sets which tabs are visible and then calls pcChange, which creates the current tab's
 * form or refills the one already there. The flag pokazany_ holds back loading until the first
 * show.
 */
#include "modules/workshop/ui/Warsztat_Raporty.h"

#include "modules/workshop/ui/Warsztat_Klienci.h"
#include "modules/workshop/ui/Warsztat_Mechanicy.h"
#include "shell/woxAplikacja.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

TeWarsztat_Raporty::TeWarsztat_Raporty(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Warsztat: Raporty"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    tsMechanicy = new TwoxTabSheet(pc);
    tsMechanicy->setObjectName(QStringLiteral("tsMechanicy"));
    pc->addTab(tsMechanicy, QStringLiteral("Raport mechaników"));
    tsKlienci = new TwoxTabSheet(pc);
    tsKlienci->setObjectName(QStringLiteral("tsKlienci"));
    pc->addTab(tsKlienci, QStringLiteral("Raport klientów"));
    tsRaporty = new TwoxTabSheet(pc);
    tsRaporty->setObjectName(QStringLiteral("tsRaporty"));
    pc->addTab(tsRaporty, QStringLiteral("Raporty"));
    uklad->addWidget(pc);
    // Before the first show a tab change must not load a report, since the visible tabs are not
    // settled yet.
    connect(pc, &QTabWidget::currentChanged, this, [this] {
        if (pokazany_)
            RunHandler([this] { pcChange(); });
    });
}

void TeWarsztat_Raporty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    pc->setTabVisible(pc->indexOf(tsRaporty), false);
    // the clients report goes over repair orders, which the service-orders program has none of
    pc->setTabVisible(pc->indexOf(tsKlienci), BiezacyProgram() != ProgramSerwisowy);
    // Set after the tabs are hidden, so a change of current tab caused by the hiding does not load
    // a report during the first show; the call below does it once.
    pokazany_ = true;
    RunHandler([this] { pcChange(); });
}

void TeWarsztat_Raporty::Refill()
{
    if (pokazany_)
        pcChange();
}

void TeWarsztat_Raporty::pcChange()
{
    // A tab keeps its form once created, so coming back to it reloads the data in the same form.
    auto wejdz = [](TwoxTabSheet* ts, const TFormClass& klasa) {
        if (ts->Form())
            ts->RefillForm();
        else
            ts->CreateForm(klasa);
    };
    // The tab tsRaporty has no branch: nothing is created for it.
    if (pc->currentWidget() == tsMechanicy)
        wejdz(tsMechanicy, FormClassOf<TeMechanicy>());
    else if (pc->currentWidget() == tsKlienci)
        wejdz(tsKlienci, FormClassOf<TeWarsztat_Klienci>());
}

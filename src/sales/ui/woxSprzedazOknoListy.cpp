/*
 * Base of the sales list windows: a column with optional button bars, then a splitter holding the
 * list above and the tabs with the chart below. A derived window calls PasekPrzyciskow and
 * UlozListe while it is being built, and the layout follows the order of those calls. Each show
 * then refills the list, and the first one also prepares the chart.
 */
#include "sales/ui/woxSprzedazOknoListy.h"

#include "printing/ui/PanelWykres.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TSprzedazOknoListy::TSprzedazOknoListy(QWidget* owner, const QString& nazwa, const QString& tytul, int wysokosc, int wykres)
    : TwoxForm(owner), wykres_(wykres)
{
    setObjectName(nazwa);
    setWindowTitle(tytul);
    resize(1200, wysokosc);
    uklad = new QVBoxLayout(this);
}

QHBoxLayout* TSprzedazOknoListy::PasekPrzyciskow()
{
    auto* pasek = new QHBoxLayout;
    uklad->addLayout(pasek);
    return pasek;
}

void TSprzedazOknoListy::UlozListe(const QStringList& naglowki)
{
    auto* podzial = new QSplitter(Qt::Vertical, this);
    uklad->addWidget(podzial, 1);
    sg = SiatkaRozliczen(podzial, QStringLiteral("sg"), naglowki);
    podzial->addWidget(sg);
    pcDolny = new QTabWidget(podzial);
    pcDolny->setObjectName(QStringLiteral("pcDolny"));
    pWykres = new QWidget(pcDolny);
    pWykres->setObjectName(QStringLiteral("Wykres"));
    pcDolny->addTab(pWykres, QStringLiteral("Podsumowanie"));
    podzial->addWidget(pcDolny);
    // Only clicks on data cells reach sgClick; other grid areas, such as headers, are ignored.
    sg->OnCellClick = [this](TwoxGrid*, TwoxGridCellType area, int, int, TWoxBaseObject*, TwoxMouseButton, bool, bool&) {
        if (area == gcCell)
            RunHandler([this] { sgClick(); });
    };
}

void TSprzedazOknoListy::OdswiezWykres()
{
    // isHidden is true only for a chart hidden itself, so one on a tab not in front is still
    // reloaded.
    if (Wykres && !Wykres->isHidden())
        Wykres->WczytajListe(ListaWykresu(), true);
}

void TSprzedazOknoListy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Read before the flag is set, otherwise no show would count as the first.
    const bool pierwszy = !pokazane_;
    pokazane_ = true;
    PrzedWypelnieniem(pierwszy);
    RunHandler([this] { Refill(); });
    if (pierwszy) {
        // Needs pWykres from UlozListe. It comes after Refill, so the chart is loaded at once from
        // the records already listed.
        TePanelWykres::Przygotuj(pWykres, GlownaBelka, wykres_, Wykres);
        OdswiezWykres();
    }
}

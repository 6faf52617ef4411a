/*
 * Fills one grid with a row for each registered class and colours the size column by how large the
 * class is. The first show event triggers Wypelnij, which takes a fresh class list, writes the
 * cells from it and then maps each row object to its index in that list. The colouring callback
 * looks sizes up through that map, so the list and the map have to be renewed together.
 */
#include "admin/ui/AdministratorX1_Obiekty.h"

#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QVBoxLayout>

TeAdministratorX1_Obiekty::TeAdministratorX1_Obiekty(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("AdministratorX1 - Zarejestrowane obiekty"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("Zarejestrowane obiekty"));
    sg->Loaded();
    uklad->addWidget(sg, 1);
    // Only column 3, the size, is coloured, and a selected row keeps its own colours. Both limits
    // are exclusive: 1024 stays plain, 1025 to 10240 turn yellow, 10241 and up turn red with white
    // text.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor& font, bool&,
                                 QFont&) {
        const int i = wiersze_.value(obj, -1);
        if (i < 0 || i >= klasy_.size() || sel || ACol != 3)
            return;
        const qint64 size = klasy_.at(i).Rozmiar;
        if (size > 10240) {
            brush = QColor(203, 63, 26);
            font = Qt::white;
        } else if (size > 1024) {
            brush = QColor(255, 214, 74);
        }
    };
}

TeAdministratorX1_Obiekty::~TeAdministratorX1_Obiekty() = default;

void TeAdministratorX1_Obiekty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    // Set before the fill, so later show events keep the rows already there.
    pokazane_ = true;
    RunHandler([this] { Wypelnij(); });
}

void TeAdministratorX1_Obiekty::Wypelnij()
{
    klasy_ = ZarejestrowaneKlasy();
    WypelnijTabeleTekstami(
        sg, int(klasy_.size()),
        {QStringLiteral("ID"), QStringLiteral("klasa"), QStringLiteral("rozmiar"), QStringLiteral("wyst"), QStringLiteral("baz"),
         QStringLiteral("bazy"), QStringLiteral("wczyt"), QStringLiteral("pozycji"), QStringLiteral("zajmuja"),
         QStringLiteral("wzorce")},
        false, [this](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
            if (i < 0 || i >= klasy_.size())
                return;
            const TKlasaX1& k = klasy_.at(i);
            g->PutFloat(row, 1, double(k.ID), pfInteger);
            g->PutText(row, 2, k.Klasa);
            g->PutFloat(row, 3, double(k.Rozmiar), pfKMG);
            g->PutBool(row, 4, k.Wystawiany, pfCheck);
            g->PutFloat(row, 5, double(k.Baz), pfInteger);
            g->PutText(row, 6, k.Bazy);
            g->PutFloat(row, 7, double(k.Wczyt), pfInteger);
            g->PutFloat(row, 8, double(k.Pozycji), pfInteger);
            g->PutFloat(row, 9, double(k.Zajmuja), pfKMG);
            if (k.Wzorce > 0)
                g->PutFloat(row, 10, double(k.Wzorce), pfInteger);
        });
    // Relies on the grid list holding the rows in the order of klasy_. Old keys are dropped
    // because the refill may have replaced the row objects; a row missing from the map gets no
    // colour.
    wiersze_.clear();
    const QList<T_WoxBaseObject*>& rows = sg->List().Items();
    for (int i = 0; i < rows.size(); ++i)
        if (auto* r = dynamic_cast<TWoxBaseObject*>(rows.at(i)))
            wiersze_.insert(r, i);
    sg->SetColWidth(6, 360);
    // "bazy" takes the width the other columns leave
    sg->SetMaxCol(6);
}

/*
 * Lists the numbering series in a grid and lets the user edit one or ask for its next number.
 * Showing the window refills the grid from ListaNumeracji, and so does a successful edit. The
 * button, the menu and the double click all act on the row that WybraneNumerowanie returns, inside
 * RunHandler. Two small functions at the end only tell the user that a Windows control panel
 * applet is not available.
 */
#include "shell/ui/Numerowania.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxObjectList.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxNumerowanieFormat.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxNumerowanie.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Grid column indexes in the order of the headers. Column 0 is "Lp" and has no name here, so
// counting starts at 1 and knTypCeny comes out as 8, the last of the nine columns.
enum KolumnyNumerowan { knID = 1, knRuviro, knOpis, knPrefiks, knWzorzec, knSufiks, knNumer, knTypCeny };

} // namespace

TeNumerowania::TeNumerowania(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Numerowanie i ceny dla dokumentów"));
    SetBorderWidth(8);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bZmien = new TwoxClickableLabel(this);
    bZmien->SetCaption(QStringLiteral("Zmień"));
    bZmien->SetButton(true);
    bZmien->SetColor(RGBToColor(185, 208, 91));
    bZmien->SetGlyph(b_Zmien);
    bZmien->setFixedSize(96, 25);
    pasek->addWidget(bZmien);
    pasek->addStretch(1);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->SetLabelTypeSet({ltWykaz, ltWiecej});
    pasek->addWidget(panelGrida);
    uklad->addLayout(pasek);

    sgN = new TwoxGrid(this);
    sgN->setObjectName(QStringLiteral("sgN"));
    // The count, the headers, the widths and KolumnyNumerowan describe the same nine columns;
    // adding or moving one means changing all four, and the loop bound below as well.
    sgN->SetColCount(9);
    sgN->SetColumnHeaders({QStringLiteral("Lp"), QStringLiteral("ID"), QStringLiteral("Ruviro"), QStringLiteral("Opis"),
                           QStringLiteral("Prefiks"), QStringLiteral("Wzorzec"), QStringLiteral("Sufiks"),
                           QStringLiteral("Numer bieżący"), QStringLiteral("Typ ceny")});
    const int szerokosci[] = {32, 32, 56, 908, 64, 72, 56, 112, 72};
    for (int i = 0; i < 9; ++i)
        sgN->SetColWidth(i, szerokosci[i]);
    sgN->SetDefaultRowHeight(31);
    sgN->SetFixedRowHeight(27);
    sgN->SetColorBands(true);
    sgN->SetFixedFooters(1);
    sgN->Loaded();
    uklad->addWidget(sgN, 1);

    pm = new QMenu(this);
    miZmien = pm->addAction(QStringLiteral("Zmień"));
    miZmien->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    miKolejnyNumer = pm->addAction(QStringLiteral("Pokaż kolejny numer"));
    miKolejnyNumer->setShortcut(QKeySequence(Qt::Key_Space));
    sgN->PopupMenu = pm;
    panelGrida->SetGrid(sgN);
    panelGrida->SetMenu(pm);

    // One handler serves the button, the menu item and the double click, so the three cannot drift
    // apart. It is copied into each lambda because the local variable is gone once the constructor
    // ends.
    auto edytuj = [this] { RunHandler([this] { sgNDblClick(); }); };
    bZmien->OnClick = [edytuj](T_woxLabel*) { edytuj(); };
    connect(miZmien, &QAction::triggered, this, edytuj);
    connect(miKolejnyNumer, &QAction::triggered, this, [this] { RunHandler([this] { PokazKolejnyNumer(); }); });
    sgN->OnDblClick = [edytuj](TwoxGrid*) { edytuj(); };
    // Called for the look of a single cell. An object that is not a numbering series keeps the
    // grid's own look.
    sgN->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&,
                              QFont& styl) {
        auto* n = dynamic_cast<TNumerowanie*>(obj);
        if (!n)
            return;
        if (n->KSEF())
            styl.setBold(true);
        // The prefix and the pattern are judged as a pair, so both cells are marked even if just
        // one of them is at fault. A selected row keeps its selection colour.
        if (!sel && (ACol == knPrefiks || ACol == knWzorzec) &&
            !FormatNumerowaniaPoprawny(n->Prefiks(), n->WzorzecSufiksu()))
            brush = QColor(255, 214, 74);
    };
    OnShow = [this](TwoxForm*) { FormShow(); };
}

void TeNumerowania::FormShow() { WypelnijNumerowania(); }

// Rebuilds the whole grid rather than one row, so the suffixes, price types and format marks all
// follow the present state of the series.
void TeNumerowania::WypelnijNumerowania()
{
    // The grid keeps its own references: the temporary list only gathers the series.
    TwoxObjectList lista;
    TwoxObjectList& wszystkie = ListaNumeracji();
    // Entries of another class are skipped here, and the row callback below checks the class again
    // before using an object.
    for (int i = 0; i < wszystkie.Count(); ++i)
        if (auto* n = dynamic_cast<TNumerowanie*>(wszystkie[i]))
            lista.Add(n);
    WypelnijTabeleKlasy(&TNumerowanie::StaticClass(), sgN, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* n = dynamic_cast<TNumerowanie*>(obj);
                            if (!n)
                                return;
                            g->PutText(row, knID, n->RegID());
                            g->PutText(row, knRuviro, NazwaPakietuNr(n->Ruviro()));
                            g->PutText(row, knOpis, OpisNumerowaniaNaLiscie(*n));
                            g->PutText(row, knPrefiks, n->Prefiks());
                            g->PutText(row, knWzorzec, n->WzorzecSufiksu());
                            g->PutText(row, knSufiks, n->Sufiks());
                            // Left blank on purpose of the layout: the number is worked out on
                            // request by PokazKolejnyNumer, not for every row at each refill.
                            g->PutText(row, knNumer, QString());
                            // A series without price types shows an empty cell instead of a type
                            // that would have no effect.
                            g->PutText(row, knTypCeny, n->ObslugujeTypCeny() ? n->NazwaTypuCeny() : QString());
                        },
                        this);
}

// Null when no row is current or when its object is of another class; callers must test it.
TNumerowanie* TeNumerowania::WybraneNumerowanie() const
{
    return dynamic_cast<TNumerowanie*>(sgN->CurrentObject());
}

void TeNumerowania::sgNDblClick()
{
    if (!WybraneNumerowanie())
        MsgErrorAbort(QStringLiteral("Wybierz numerowanie!"));
    // Refilled only when the edit reports success, so a cancelled edit leaves the grid untouched.
    if (sgN->EditSelected())
        WypelnijNumerowania();
}

void TeNumerowania::PokazKolejnyNumer()
{
    TNumerowanie* n = WybraneNumerowanie();
    // The lines below use n without another test, so they rely on MsgErrorAbort leaving the method
    // by an exception.
    if (!n)
        MsgErrorAbort(QStringLiteral("Wybierz numerowanie!"));
    MsgInfo(TekstKolejnegoNumeru(n->GetKolejnyNumer(), n->Nazwa()));
}

// Starts nothing; the applet's name is appended on its own line so the user sees which one was
// meant.
void UruchomAplet(const QString& Applet)
{
    MsgInfoJoin({QStringLiteral("Panel sterowania systemu Windows nie jest dostępny w tym systemie."), QStringLiteral("\r\n"),
                 Applet});
}

void UstawieniaODBC() { UruchomAplet(QStringLiteral("ODBCCP32.CPL")); }

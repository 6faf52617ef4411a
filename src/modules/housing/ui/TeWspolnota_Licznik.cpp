/*
 * Edits one meter in a modal window: its kind, its properties in three property grids and its list
 * of readings. Wczytaj stores the meter's pointer, then fills the kind menu, the property rows and
 * the readings, which all read from it. The window works on the meter itself and not on a copy;
 * zapiszWOknie writes the edited rows and the kind back. That happens on "Gotowe" and also before
 * a reading is added or changed, because a reading takes its values from the meter. EdytujLicznik
 * runs the whole sequence for a caller.
 */
#include "modules/housing/ui/TeWspolnota_Licznik.h"

#include "core/woxDefs.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMenuLabel.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The editor's kinds: the four of the meters and two more that read as undetermined elsewhere.
const QStringList& rodzajeEdytora()
{
    // The position in this list is the number kept in the meter: Wczytaj selects by _intRodzaj()
    // and zapiszWOknie writes the chosen index back. "CO ciepło" is 3, for example, so a kind
    // inserted before it would make existing heat meters read as something else. New kinds belong
    // at the end.
    static const QStringList r = {QStringLiteral("nieokreślony"), QStringLiteral("ZW zimna woda"),
                                  QStringLiteral("CW ciepła woda"), QStringLiteral("CO ciepło"),
                                  QStringLiteral("EE energia elektryczna"), QStringLiteral("G gaz")};
    return r;
}

} // namespace

TeWspolnota_Licznik::TeWspolnota_Licznik(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Licznik"));
    resize(620, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* naglowek = new QHBoxLayout;
    naglowek->addWidget(new QLabel(QStringLiteral("Rodzaj licznika:"), this));
    lbRodzaj = new TWoxMenuLabel(this);
    lbRodzaj->setObjectName(QStringLiteral("lbRodzaj"));
    lbRodzaj->SetCaption(QStringLiteral("(Rodzaj licznika)"));
    naglowek->addWidget(lbRodzaj, 1);
    uklad->addLayout(naglowek);

    uf = new TwoxPropGrid(this);
    uf->setObjectName(QStringLiteral("uf"));
    uklad->addWidget(uf, 2);

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    auto* sOdczyty = new QWidget(pc);
    auto* lOdczyty = new QVBoxLayout(sOdczyty);
    sgOdczyty = new TwoxGrid(sOdczyty);
    sgOdczyty->setObjectName(QStringLiteral("sgOdczyty"));
    // Columns count from 0 here as in the handlers below: "stan" is 2, "dni" is 4 and "30-dniowe"
    // is 5. The footer rule, the darkening and RefillOdczyty all use these numbers.
    WspKolumny(sgOdczyty,
               {QStringLiteral("lp"), QStringLiteral("data odczytu"), QStringLiteral("stan"), QStringLiteral("zużycie"),
                QStringLiteral("dni"), QStringLiteral("30-dniowe")},
               {32, 90, 90, 90, 50, 80});
    // a meter's states and its 30-day averages are read, not added
    BezSumyWStopce(sgOdczyty, {2, 5});
    lOdczyty->addWidget(sgOdczyty, 1);
    auto* przyciski = new QHBoxLayout;
    WspPrzycisk(przyciski, this, QStringLiteral("Nowy odczyt"), "bNowyOdczyt", [this] { bNowyOdczytClick(); });
    WspPrzycisk(przyciski, this, QStringLiteral("Zmień"), "bZmien", [this] { bZmienClick(); });
    przyciski->addStretch(1);
    lOdczyty->addLayout(przyciski);
    pc->addTab(sOdczyty, QStringLiteral("Odczyty"));
    // Builds a tab holding a single property grid and returns that grid for the member that keeps
    // it. Tabs appear in the order of the calls, after "Odczyty", which was added first and is
    // therefore the index 0 that Wczytaj selects.
    auto strona = [this](const QString& nazwa, const char* siatka) {
        auto* s = new QWidget(pc);
        auto* l = new QVBoxLayout(s);
        auto* g = new TwoxPropGrid(s);
        g->setObjectName(QString::fromLatin1(siatka));
        l->addWidget(g, 1);
        pc->addTab(s, nazwa);
        return g;
    };
    uMontaz = strona(QStringLiteral("Montaż"), "uMontaz");
    uTechniczne = strona(QStringLiteral("Dane techniczne"), "uTechniczne");
    uklad->addWidget(pc, 3);

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bGotowe = WspPrzycisk(dol, this, QStringLiteral("Gotowe"), "bGotowe", [this] { bGotoweClick(); });
    uklad->addLayout(dol);

    sgOdczyty->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    // days and the 30-day rate are derived: drawn darkened
    sgOdczyty->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject*, int kol, bool, QColor&, QColor&, bool& sciemnij, QFont&) {
        if (kol == 4 || kol == 5)
            sciemnij = true;
    };
}

// The pointer has to be set first, since every step below reads the meter through it. The window
// does not own the meter, which must outlive it.
void TeWspolnota_Licznik::Wczytaj(TLicznik* licznik)
{
    l_ = licznik;
    pc->setCurrentIndex(0);
    lbRodzaj->FillMenuFromArray(rodzajeEdytora(), l_->_intRodzaj(), QString(), nullptr);
    przebuduj();
    RefillOdczyty();
}

// Builds the rows of the three grids anew from the meter's present state. It runs once for each
// Wczytaj, so rows that depend on a condition, such as "Rozliczony" or "Import automatyczny",
// follow the state at loading and do not come or go while the user edits.
void TeWspolnota_Licznik::przebuduj()
{
    TLicznik* l = l_;
    for (TwoxPropGrid* g : {uf, uMontaz, uTechniczne})
        g->ClearItems();
    uf->AddNaglowek(QStringLiteral("STATUS"));
    // A row is tied to the meter by the property's name given as text. A property renamed in the
    // meter has to be renamed here as well, and the compiler will not point it out.
    uf->AddProp(QStringLiteral("Czynny"), l, QStringLiteral("Czynny"), pkBoolean, false);
    uf->AddNaglowek(QStringLiteral("STAN POCZĄTKOWY"));
    uf->AddProp(QStringLiteral("Stan początkowy"), l, QStringLiteral("StanPoczatkowy"), pkCurrency, false);
    uf->AddProp(QStringLiteral("Jednostka miary"), l, QStringLiteral("JednostkaMiary"), pkString, false);
    uf->AddNaglowek(QStringLiteral("ROZLICZENIE"));
    if (l->Rozliczony())
        uf->AddProp(QStringLiteral("Rozliczony"), l, QStringLiteral("Rozliczony"), pkBoolean, true);
    uf->AddProp(QStringLiteral("- data rozliczenia"), l, QStringLiteral("DataRozliczenia"), pkDataStosunek, false);
    uf->AddProp(QStringLiteral("- stan rozliczony"), l, QStringLiteral("StanRozliczony"), pkCurrency, false);
    uf->AddProp(QStringLiteral("- według odczytu z"), l, QStringLiteral("RozliczonaDataOdczytu"), pkDataStosunek, false);

    TwoxPropGrid* g = uMontaz;
    g->AddNaglowek(QStringLiteral("LOKALIZACJA"));
    g->AddPropIfSet(QStringLiteral("Wspólnota"), l, QStringLiteral("NazwaWspolnoty"), pkString);
    g->AddPropIfSet(QStringLiteral("Lokal"), l, QStringLiteral("NazwaLokalu"), pkString);
    g->AddPropIfSet(QStringLiteral("Budynek"), l, QStringLiteral("NazwaBudynku"), pkString);
    g->AddProp(QStringLiteral("Zbiorczy"), l, QStringLiteral("Zbiorczy"), pkBoolean, false);
    g->AddNaglowek(QStringLiteral("MONTAŻ"));
    g->AddProp(QStringLiteral("Data montażu"), l, QStringLiteral("DataMontazu"), pkDataStosunek, false);
    if (l->_Import())
        g->AddProp(QStringLiteral("Import automatyczny"), l, QStringLiteral("_Import"), pkBoolean, true);
    g->AddNaglowek(QStringLiteral("WYMIANA"));
    g->AddProp(QStringLiteral("Wymieniony?"), l, QStringLiteral("Wymieniony"), pkBoolean, false);
    g->AddProp(QStringLiteral("- data wymiany"), l, QStringLiteral("DataWymiany"), pkDataStosunek, false);
    g->AddProp(QStringLiteral("- rozliczony"), l, QStringLiteral("WymianaRozliczona"), pkBoolean, false);

    g = uTechniczne;
    g->AddNaglowek(QStringLiteral("JEDNOSTKA MIARY"));
    // The unit already has a row in the upper grid; it is repeated among the technical data only
    // when the meter had one at loading.
    if (!l->JednostkaMiary().isEmpty())
        g->AddProp(QStringLiteral("Jednostka miary"), l, QStringLiteral("JednostkaMiary"), pkString, true);
    g->AddProp(QStringLiteral("ZW bezodpływowa (bez ścieków)"), l, QStringLiteral("ZW_Bezodplywowa"), pkBoolean, false);
    g->AddNaglowek(QStringLiteral("PRODUCENT"));
    g->AddProp(QStringLiteral("Producent"), l, QStringLiteral("Producent"), pkString, false);
    g->AddProp(QStringLiteral("Typ"), l, QStringLiteral("Typ"), pkString, false);
    g->AddProp(QStringLiteral("Numer"), l, QStringLiteral("Numer"), pkString, false);
    g->AddProp(QStringLiteral("Legalizacja do"), l, QStringLiteral("LegalizacjaDo"), pkDataTermin, true);
    // The grids are redrawn once, after all their rows have been added.
    for (TwoxPropGrid* s : {uf, uMontaz, uTechniczne})
        s->Rebuild();
}

void TeWspolnota_Licznik::RefillOdczyty()
{
    // This is the meter's own list, so sorting changes the order of the readings in the meter and
    // not just in the grid. Readings with equal dates compare as 0.
    TWoxList* lista = l_->ListaOdczytow();
    // oldest first, whatever order the readings were added in
    lista->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        const TDateTime da = static_cast<TOdczytLicznika*>(a)->DataOdczytu();
        const TDateTime db = static_cast<TOdczytLicznika*>(b)->DataOdczytu();
        return da < db ? -1 : (da > db ? 1 : 0);
    });
    WypelnijTabele(sgOdczyty, lista, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* o = dynamic_cast<TOdczytLicznika*>(obj);
                       if (!o)
                           return;
                       g->PutDate(row, 1, o->DataOdczytu(), pfData);
                       g->PutCurrency(row, 2, o->Stan(), pfCurrency);
                       g->PutCurrency(row, 3, o->Zuzycie(), pfCurrency);
                       // The number of days is a whole number, but the cell is written as an
                       // amount, so it is converted first and shown in the integer format.
                       g->PutCurrency(row, 4, Currency::fromInt(o->DniZuzycia()), pfInteger);
                       g->PutCurrency(row, 5, o->Zuz30dniowe(), pfCurrency);
                   },
                   this);
}

void TeWspolnota_Licznik::zapiszWOknie()
{
    // Values still being typed in a grid are taken over first, in all three grids, so that none is
    // lost when a button is pressed in the middle of an edit.
    for (TwoxPropGrid* g : {uf, uMontaz, uTechniczne})
        g->ApplyEdits();
    // A negative index, which would mean that no kind is chosen, is raised to 0, "nieokreślony".
    l_->Set_intRodzaj(std::max(0, lbRodzaj->MenuIndex()));
}

void TeWspolnota_Licznik::bNowyOdczytClick()
{
    // the reading is named and valued by the meter as the window shows it: its kind, start
    // state and installation day chosen here count already
    zapiszWOknie();
    DodajIPokaz(sgOdczyty, l_->ListaOdczytow(), TOdczytLicznika::CreateDlaLicznika(l_), false);
}

void TeWspolnota_Licznik::bZmienClick()
{
    // The row is checked before anything is written, so pressing "Zmień" without a reading leaves
    // the meter as it was.
    WspWymagajWiersza(dynamic_cast<TOdczytLicznika*>(sgOdczyty->CurrentObject()) != nullptr, QStringLiteral("odczyt"));
    zapiszWOknie();
    EdytujWybrany(sgOdczyty);
    // The date of the reading may have changed, so the list is sorted and filled again to put it
    // in its new place.
    RefillOdczyty();
}

void TeWspolnota_Licznik::bGotoweClick()
{
    zapiszWOknie();
    accept();
}

// The window lives only for this call, and exec() blocks until it is closed. It is loaded before
// AdjustBounds(), and the meter is used by reference without being copied.
bool EdytujLicznik(TLicznik& licznik)
{
    TeWspolnota_Licznik okno(TwoxForm::MainForm);
    okno.Wczytaj(&licznik);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}

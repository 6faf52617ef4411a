/*
 * Edits one internal voucher in two property grids: its particulars on the left, and on the right
 * the data of a business trip or a fixed asset, when the voucher has them, above its posting.
 * Ustaw binds the rows to the caller's TDowodWewnetrzny by property name and picks them by what
 * the voucher says about itself. From then on the window keeps only a pointer, so the voucher must
 * outlive it. ZmienTypClick writes a new type straight into the voucher, while bGotoweClick brings
 * in the pending edits, confirms the voucher and closes the window. Edytuj wraps all this in one
 * modal call.
 */
#include "staff/ui/TeDowodWewnetrzny.h"

#include "core/woxGly.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "staff/woxDowodWewnetrzny.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Offers the values of a named dictionary for the property. When SlownikWgNazwy finds none, the
// row becomes a plain text field, so the property can be edited either way.
void dwOknoSlownik(TwoxPropGrid* g, const QString& podpis, TDowodWewnetrzny* d, const QString& prop, const QString& slownik)
{
    if (TSlownik* sl = SlownikWgNazwy(slownik))
        g->AddSlownik(podpis, d, prop, sl, false);
    else
        g->AddProp(podpis, d, prop, pkString, false);
}

} // namespace

TeDowodWewnetrzny::TeDowodWewnetrzny(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDowodWewnetrzny"));
    setWindowTitle(QStringLiteral("Dowód wewnętrzny"));
    resize(820, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Zmień typ dowodu"), b_Otworz, [this] { ZmienTypClick(); }, "lbZmienTyp");
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    auto* siatki = new QHBoxLayout;
    pgSzczegoly = new TwoxPropGrid(this);
    pgSzczegoly->setObjectName(QStringLiteral("pgSzczegoly"));
    siatki->addWidget(pgSzczegoly, 1);
    pgKsiegowanie = new TwoxPropGrid(this);
    pgKsiegowanie->setObjectName(QStringLiteral("pgKsiegowanie"));
    siatki->addWidget(pgKsiegowanie, 1);
    uklad->addLayout(siatki, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
}

TeDowodWewnetrzny::~TeDowodWewnetrzny()
{
    // The rows are bound to a voucher this window does not own, so they are dropped here, before
    // Qt deletes the grids as children of the window.
    pgSzczegoly->ClearItems();
    pgKsiegowanie->ClearItems();
}

// Needs a real voucher: d is dereferenced at once to choose the rows. Both grids are cleared
// before being filled, so the method can be called again for another voucher.
void TeDowodWewnetrzny::Ustaw(TDowodWewnetrzny* d)
{
    dowod_ = d;
    TwoxPropGrid* g = pgSzczegoly;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("Dowód wewnętrzny"));
    g->AddProp(QStringLiteral("Data wystawienia"), d, QStringLiteral("DataWystawienia"), pkData, false);
    g->AddProp(QStringLiteral("Data zdarzenia"), d, QStringLiteral("DataZdarzenia"), pkData, false);
    // The value is entered in one of two ways: as quantity and price, or as a single amount in
    // Kwota. In the first case the voucher itself supplies the caption of the price through
    // NazwaCeny.
    if (d->IloscCenaWartosc()) {
        g->AddProp(QStringLiteral("Ilość"), d, QStringLiteral("Ilosc"), pkCurrency, false);
        g->AddProp(d->NazwaCeny(), d, QStringLiteral("Cena"), pkZlGr, false);
    } else {
        g->AddProp(QStringLiteral("Wartość"), d, QStringLiteral("Kwota"), pkZlGr, false);
    }
    // The last argument is the key the dictionary is looked up by, not a text for the user; a
    // changed key that matches no dictionary would turn the row into plain text.
    dwOknoSlownik(g, QStringLiteral("Opis zdarzenia"), d, QStringLiteral("Tytul"), QStringLiteral("Zakupy-OpisZdarzeniaGosp"));
    g->AddProp(QStringLiteral("Numer"), d, QStringLiteral("Numer"), pkString, false);
    g->AddProp(QStringLiteral("Rodzaj"), d, QStringLiteral("Rodzaj"), pkString, true);
    g->AddProp(QStringLiteral("Nazwa"), d, QStringLiteral("Nazwa"), pkString, true);
    g->AddProp(QStringLiteral("Uwagi"), d, QStringLiteral("Uwagi"), pkString, false);
    g->AddProp(QStringLiteral("Obcy dowód księgowy"), d, QStringLiteral("ObcyDowodKsiegowy"), pkString, false);
    g->AddProp(QStringLiteral("Imię i nazwisko wystawcy"), d, QStringLiteral("ImieNazwiskoWystawcy"), pkString, false);
    g->AddProp(QStringLiteral("GUID dokumentu powiązanego"), d, QStringLiteral("GUID_Dokumentu"), pkString, true);
    dwOknoSlownik(g, QStringLiteral("Kategoria"), d, QStringLiteral("Kategoria"), QStringLiteral("Koszty-Kategorie"));
    g->Rebuild();

    // The same variable now points to the right-hand grid, so the rows below go there. The left
    // one has already been rebuilt.
    g = pgKsiegowanie;
    g->ClearItems();
    // This test and the one for Amortyzacja are independent, not alternatives: either section can
    // appear without the other. With neither, the grid starts at the posting heading, which is
    // added for every voucher.
    if (d->Diety()) {
        g->AddNaglowek(QStringLiteral("Dieta w podróży służbowej"));
        g->AddProp(QStringLiteral("Cel podróży"), d, QStringLiteral("CelPodrozy"), pkString, false);
        g->AddProp(QStringLiteral("Miejscowość docelowa"), d, QStringLiteral("MiejscowoscDocelowa"), pkString, false);
        // Departure and return are pkDataCzas rows, with the hour as well as the day, unlike the
        // pkData dates elsewhere in the window.
        g->AddProp(QStringLiteral("Data godzina wyjazdu"), d, QStringLiteral("DataGodzinaWyjazdu"), pkDataCzas, false);
        g->AddProp(QStringLiteral("Data godzina powrotu"), d, QStringLiteral("DataGodzinaPowrotu"), pkDataCzas, false);
    }
    if (d->Amortyzacja()) {
        g->AddNaglowek(QStringLiteral("Środek trwały"));
        g->AddProp(QStringLiteral("Nazwa środka trwałego"), d, QStringLiteral("NazwaSrodkaTrwalego"), pkString, true);
        g->AddProp(QStringLiteral("KST"), d, QStringLiteral("KST"), pkString, true);
        g->AddProp(QStringLiteral("Numer inwentarzowy"), d, QStringLiteral("NumerInwentarzowy"), pkString, true);
        g->AddProp(QStringLiteral("Rok"), d, QStringLiteral("Rok"), pkInteger, true);
        g->AddProp(QStringLiteral("Miesiąc"), d, QStringLiteral("Miesiac"), pkInteger, true);
    }
    g->AddNaglowek(QStringLiteral("Księgowanie dowodu"));
    g->AddProp(QStringLiteral("Inna data do PIT"), d, QStringLiteral("InnaDataDoPIT"), pkData, false);
    g->AddProp(QStringLiteral("Data do PIT"), d, QStringLiteral("DataDoPIT"), pkData, true);
    g->AddProp(QStringLiteral("Zaksięgowany"), d, QStringLiteral("Zaksiegowany"), pkBoolean, true);
    g->AddProp(QStringLiteral("- data"), d, QStringLiteral("DataKsiegowania"), pkData, true);
    g->AddProp(QStringLiteral("- kwota"), d, QStringLiteral("KwotaKsiegowania"), pkZlGr, true);
    g->AddProp(QStringLiteral("- opis"), d, QStringLiteral("OpisKsiegowania"), pkString, true);
    g->Rebuild();
}

void TeDowodWewnetrzny::ZmienTypClick()
{
    // The chooser starts from the present type and whatever it returns is stored at once, without
    // waiting for "Gotowe". The type is set past the grid, so its texts have to be read again.
    dowod_->SetTypInt(TDowodWewnetrzny::WybierzTyp(dowod_->TypInt()));
    pgSzczegoly->RefreshTexts();
}

void TeDowodWewnetrzny::bGotoweClick()
{
    // Both grids hand over their pending edits before Zatwierdz, which would otherwise work on old
    // values. accept comes last: if Zatwierdz throws, the window is not closed as accepted.
    pgSzczegoly->ApplyEdits();
    pgKsiegowanie->ApplyEdits();
    dowod_->Zatwierdz();
    accept();
}

bool TeDowodWewnetrzny::Edytuj(TDowodWewnetrzny& dowod)
{
    TeDowodWewnetrzny okno(TwoxForm::MainForm);
    okno.Ustaw(&dowod);
    // True only after bGotoweClick has reached accept; closing the window in another way gives
    // false.
    return okno.exec() == QDialog::Accepted;
}

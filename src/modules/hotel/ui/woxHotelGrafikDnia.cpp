/*
 * Runs a one-day chart of rooms whose content the derived class decides. The derived constructor
 * is expected to call UlozGrafik, which makes the grid and connects the bar; the first show then
 * sets today and fills. Wypelnij gathers the rooms, asks NaGrafiku about each and lets
 * WypelnijWiersz write the row, which may add reservation links through linki.
 */
#include "modules/hotel/ui/woxHotelGrafikDnia.h"

#include "core/woxDaty.h"
#include "core/woxStringList.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// The bar offers single days only. Its OnChange stays unset until UlozGrafik, since a fill needs
// the grid.
THotelGrafikDnia::THotelGrafikDnia(QWidget* owner, const QString& nazwa, const QString& tytul)
    : TwoxForm(owner), pokojeDoWyboru_(std::make_unique<TWoxStrings>()), pokoje_(std::make_unique<TwoxTempList>())
{
    setObjectName(nazwa);
    setWindowTitle(tytul);
    resize(1100, 600);
    uklad = new QVBoxLayout(this);
    gora = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowRok(false);
    belka->SetAllowMiesiac(false);
    belka->SetAllowDzien(true);
    belka->Loaded();
    gora->addWidget(belka, 1);
    uklad->addLayout(gora);
}

// The grid is a child widget, deleted by the base class after this class's members are gone.
// Clearing it first keeps it from holding rooms of a list that no longer exists.
THotelGrafikDnia::~THotelGrafikDnia()
{
    if (sg)
        sg->Clear();
}

void THotelGrafikDnia::DodajPrzyciskDrukuj()
{
    bDrukuj = new QPushButton(QStringLiteral("Drukuj grafik"), this);
    bDrukuj->setObjectName(QStringLiteral("bDrukuj"));
    bDrukuj->setFlat(true);
    gora->addWidget(bDrukuj);
    connect(bDrukuj, &QPushButton::clicked, this, [this] { RunHandler([this] { DrukujClick(); }); });
}

void THotelGrafikDnia::UlozGrafik(const QStringList& naglowki, const QString& nazwaTabeli, const QList<int>& kolumnyLiczb)
{
    kolumnyLiczb_ = kolumnyLiczb;
    sg = TabelaListy(this, QStringLiteral("sg"), naglowki);
    sg->SetNazwaTabeli(nazwaTabeli);
    uklad->addWidget(sg, 1);
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Wypelnij(); }); };
    linki.Podlacz(sg, [this] { Wypelnij(); });
}

void THotelGrafikDnia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    // Set before filling, so showing the window again keeps the day the user chose.
    pokazany_ = true;
    RunHandler([this] {
        UstawBelkeNaDzis(belka);
        Wypelnij();
    });
}

void THotelGrafikDnia::Wypelnij()
{
    // A bar without a date gives 0 and means today.
    dzien_ = belka->GetDataOd() ? std::floor(belka->GetDataOd()) : Date();
    const double d = dzien_;
    ListaWolnychPokoi(*pokojeDoWyboru_, 1, 0, true, false, false, 0, false, 0, 0);
    // Link numbers are positions in this list, so it is emptied before the rows hand out new ones
    // from 0.
    linki.Wyczysc();
    auto nowe = std::make_unique<TwoxTempList>();
    for (int i = 0; i < pokojeDoWyboru_->Count(); ++i)
        if (auto* p = dynamic_cast<TPokoj*>(pokojeDoWyboru_->Objects(i)); p && NaGrafiku(*p, d))
            nowe->AddItem(p);
    WypelnijTabele(sg, nowe.get(), 0, false, [this, d](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        if (auto* p = dynamic_cast<TPokoj*>(obj))
            WypelnijWiersz(g, *p, row, d);
    });
    // The previous list is released only now, when the grid has been filled from the new one.
    pokoje_ = std::move(nowe);
    for (int k : kolumnyLiczb_)
        sg->SetColumnType(k, ctInteger);
    sg->InvalidateGrid();
}

QString THotelGrafikDnia::TytulWydruku() const { return belka->GetOkresTekst(); }

void THotelGrafikDnia::DrukujClick() { DrukujTabele(sg, TytulWydruku(), 1); }

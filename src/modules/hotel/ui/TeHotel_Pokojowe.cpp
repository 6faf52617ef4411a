#include "modules/hotel/ui/TeHotel_Pokojowe.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
enum { hkPokoj = 1, hkPietro, hkOsob, hkGosc, hkSprzatanie, hkReczniki, hkPosciel, hkPrzyjazd };
} // namespace

QString OpisGosciaHotelu(TRezerwacja& r, bool zOsobami)
{
    return JoinValues(QStringLiteral(" "), {r.ZnacznikGrupy().trimmed(), zOsobami ? r.IkonyOsob() : QString(), SafeDaneNazwa(r.Klient())});
}

TeHotel_Pokojowe::TeHotel_Pokojowe(QWidget* owner) : TwoxForm(owner), pokoje_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeHotel_Pokojowe"));
    setWindowTitle(QStringLiteral("Hotel - Housekeeping"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowRok(false);
    belka->SetAllowMiesiac(false);
    belka->SetAllowDzien(true);
    belka->Loaded();
    gora->addWidget(belka, 1);
    bDrukuj = new QPushButton(QStringLiteral("Drukuj grafik"), this);
    bDrukuj->setObjectName(QStringLiteral("bDrukuj"));
    bDrukuj->setFlat(true);
    bWiecej = new QPushButton(QStringLiteral("Więcej"), this);
    bWiecej->setObjectName(QStringLiteral("bWiecej"));
    bWiecej->setFlat(true);
    gora->addWidget(bDrukuj);
    gora->addWidget(bWiecej);
    uklad->addLayout(gora);
    sg = TabelaListy(this, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("pokój"), QStringLiteral("piętro"), QStringLiteral("osób"),
                      QStringLiteral("gość"), QStringLiteral("sprzątanie"), QStringLiteral("ręczniki"), QStringLiteral("pościel"),
                      QStringLiteral("przyjazd")});
    sg->SetNazwaTabeli(QStringLiteral("Dzienny grafik pokojowych"));
    sg->SetColWidth(hkGosc, 240);
    sg->SetColWidth(hkPrzyjazd, 240);
    uklad->addWidget(sg, 1);
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        if (auto* p = dynamic_cast<TPokoj*>(obj); p && !sel)
            tlo = ToQColor(p->KolorWiersza(false));
    };
    // "Więcej" opens the window's menu
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    QAction* drukuj = pm->addAction(QStringLiteral("Drukuj grafik"));
    addAction(drukuj);
    connect(drukuj, &QAction::triggered, this, [this] { RunHandler([this] { DrukujClick(); }); });
    sg->PopupMenu = pm;
    connect(bWiecej, &QPushButton::clicked, this, [this] { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
    connect(bDrukuj, &QPushButton::clicked, this, [this] { RunHandler([this] { DrukujClick(); }); });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Wypelnij(); }); };
}

TeHotel_Pokojowe::~TeHotel_Pokojowe()
{
    if (sg)
        sg->Clear();
}

void TeHotel_Pokojowe::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    pokazany_ = true;
    RunHandler([this] {
        UstawBelkeNaDzis(belka);
        Wypelnij();
    });
}

void TeHotel_Pokojowe::Wypelnij()
{
    dzien_ = belka->GetDataOd() ? std::floor(belka->GetDataOd()) : Date();
    const double d = dzien_;
    TWoxStrings linie;
    ListaWolnychPokoi(linie, 1, 0, true, false, false, 0, false, 0, 0);
    auto nowe = std::make_unique<TwoxTempList>();
    for (int i = 0; i < linie.Count(); ++i)
        if (auto* p = dynamic_cast<TPokoj*>(linie.Objects(i));
            p && (p->Brudny() || p->RezerwacjaNaDzien(false, d - 1) || p->RezerwacjaNaDzien(false, d)))
            nowe->AddItem(p);
    WypelnijTabele(sg, nowe.get(), 0, false, [d](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* p = dynamic_cast<TPokoj*>(obj);
        if (!p)
            return;
        g->PutText(row, hkPokoj, p->Numer());
        g->PutText(row, hkPietro, PietroTekst(p));
        g->PutText(row, hkOsob, p->IkonyMiejsc());
        // a row that cannot be filled (a damaged reservation) stays partly empty
        try {
            TRezerwacja* r1 = p->RezerwacjaNaDzien(false, d - 1);
            TRezerwacja* r2 = p->RezerwacjaNaDzien(false, d);
            if (r1) {
                g->PutText(row, hkGosc, OpisGosciaHotelu(*r1, true));
                row->SetInt64(hkGosc, r1->IleOsob() + r1->IleDzieci());
                if (p->SprzatanieNaDzien(d))
                    g->PutText(row, hkSprzatanie,
                               d == std::floor(r1->DataWyjazdu()) ? QStringLiteral("<B>WYJAZD") : QStringLiteral("bieżące"));
                else if (p->Brudny())
                    g->PutText(row, hkSprzatanie, QStringLiteral("* BRUDNY"));
                const int reczniki = p->RecznikiNaDzien(d), posciel = p->PoscielNaDzien(d);
                g->PutText(row, hkReczniki, reczniki ? QString::number(reczniki) : QString());
                row->SetInt64(hkReczniki, reczniki);
                g->PutText(row, hkPosciel, posciel ? QString::number(posciel) : QString());
                row->SetInt64(hkPosciel, posciel);
            }
            if (r2 && r2 != r1) {
                g->PutText(row, hkPrzyjazd, OpisGosciaHotelu(*r2, true));
                row->SetInt64(hkPrzyjazd, r2->IleOsob() + r2->IleDzieci());
            }
        } catch (const std::exception&) {
        }
    });
    pokoje_ = std::move(nowe);
    for (int k : {hkGosc, hkReczniki, hkPosciel, hkPrzyjazd})
        sg->SetColumnType(k, ctInteger);
    sg->InvalidateGrid();
}

void TeHotel_Pokojowe::DrukujClick() { DrukujTabele(sg, belka->GetOkresTekst(), 1); }

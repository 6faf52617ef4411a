#include "modules/hotel/ui/TeHotel_Posilki.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStringList.h"
#include "modules/hotel/ui/TeHotel_Pokojowe.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
enum { hmPokoj = 1, hmOsob, hmGosc, hmObiad, hmKolacja, hmSniadanie, hmWyjezdza, hmUwagi };
} // namespace

TeHotel_Posilki::TeHotel_Posilki(QWidget* owner)
    : TwoxForm(owner), pokojeDoWyboru_(std::make_unique<TWoxStrings>()), pokoje_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeHotel_Posilki"));
    setWindowTitle(QStringLiteral("Hotel - Posiłki"));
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
    lbSniadanie = new QLabel(QStringLiteral("(śniadanie na dzień następny)"), this);
    lbSniadanie->setObjectName(QStringLiteral("lbSniadanie"));
    gora->addWidget(lbSniadanie);
    bDrukuj = new QPushButton(QStringLiteral("Drukuj grafik"), this);
    bDrukuj->setObjectName(QStringLiteral("bDrukuj"));
    bDrukuj->setFlat(true);
    gora->addWidget(bDrukuj);
    uklad->addLayout(gora);
    sg = TabelaListy(this, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("pokój"), QStringLiteral("osób"), QStringLiteral("gość"),
                      QStringLiteral("obiad"), QStringLiteral("kolacja"), QStringLiteral("śniadanie (D+1)"),
                      QStringLiteral("wyjeżdża"), QStringLiteral("uwagi")});
    sg->SetNazwaTabeli(QStringLiteral("Dzienny grafik posiłków"));
    sg->SetColWidth(hmGosc, 260);
    sg->SetColWidth(hmSniadanie, 140);
    uklad->addWidget(sg, 1);
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        if (auto* p = dynamic_cast<TPokoj*>(obj); p && !sel)
            tlo = ToQColor(p->Pietro() % 2 != 0 ? 0xE3F2F0 : 0xFFFFFF);
    };
    connect(bDrukuj, &QPushButton::clicked, this, [this] { RunHandler([this] { DrukujClick(); }); });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Wypelnij(); }); };
}

TeHotel_Posilki::~TeHotel_Posilki()
{
    if (sg)
        sg->Clear();
}

void TeHotel_Posilki::showEvent(QShowEvent* event)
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

void TeHotel_Posilki::Wypelnij()
{
    dzien_ = belka->GetDataOd() ? std::floor(belka->GetDataOd()) : Date();
    const double d = dzien_;
    ListaWolnychPokoi(*pokojeDoWyboru_, 1, 0, true, false, false, 0, false, 0, 0);
    auto nowe = std::make_unique<TwoxTempList>();
    for (int i = 0; i < pokojeDoWyboru_->Count(); ++i)
        if (auto* p = dynamic_cast<TPokoj*>(pokojeDoWyboru_->Objects(i)); p && p->RezerwacjaNaDzien(false, d))
            nowe->AddItem(p);
    WypelnijTabele(sg, nowe.get(), 0, false, [d](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* p = dynamic_cast<TPokoj*>(obj);
        if (!p)
            return;
        g->PutText(row, hmPokoj, p->Numer());
        // a row that cannot be filled (a damaged reservation) stays partly empty
        try {
            TRezerwacja* r = p->RezerwacjaNaDzien(false, d);
            if (!r)
                return;
            const int osob = r->IleOsob() + r->IleDzieci();
            auto wartosc = [&](int kolumna, const QString& tekst) {
                g->PutText(row, kolumna, tekst);
                row->SetInt64(kolumna, osob);
            };
            wartosc(hmOsob, QString::number(r->IleOsob()) +
                                (r->IleDzieci() > 0 ? QStringLiteral("+") + QString::number(r->IleDzieci()) + QStringLiteral("D")
                                                    : QString()));
            g->PutText(row, hmGosc, JoinValues(QStringLiteral(" "), {OpisGosciaHotelu(*r, false), r->UwagaDoPosilkow()}));
            const int serwis = r->_Serwis();
            if (serwis == serwisFB)
                wartosc(hmObiad, r->IkonyPosilkow(true, false, false));
            if (serwis == serwisHB || serwis == serwisFB)
                wartosc(hmKolacja, r->IkonyPosilkow(false, true, false));
            if (serwis >= serwisBB && serwis <= serwisFB)
                wartosc(hmSniadanie, JoinValues(QStringLiteral(" "), {r->IkonyPosilkow(false, false, true),
                                                                      r->GodzinaSniadania() != 0 ? TimeHHMMText(r->GodzinaSniadania()) : QString()}));
            g->PutText(row, hmWyjezdza, std::floor(r->DataWyjazdu()) == d + 1 ? QStringLiteral("<B>TAK")
                                                                                 : FormatDatePL(QStringLiteral("d-mm-yyyy"), r->DataWyjazdu()));
        } catch (const std::exception&) {
        }
    });
    pokoje_ = std::move(nowe);
    for (int k : {hmOsob, hmObiad, hmKolacja, hmSniadanie})
        sg->SetColumnType(k, ctInteger);
    sg->InvalidateGrid();
}

QString TeHotel_Posilki::TytulWydruku() const
{
    return belka->GetOkresTekst() + QStringLiteral(" ") + WrapInParentheses(QStringLiteral("śniadanie: ") + LongDateText(dzien_ + 1));
}

void TeHotel_Posilki::DrukujClick() { DrukujTabele(sg, TytulWydruku(), 1); }

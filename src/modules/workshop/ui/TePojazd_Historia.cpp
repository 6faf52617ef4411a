/*
 * Shows one vehicle's repair orders in an upper grid and the lines of the current order in a lower
 * one. UstawPojazd stores the vehicle and calls Refill, which reloads the upper grid for the
 * period of the filter bar and ends in sgClick, which fills the lower grid. The form runs modally
 * through Pokaz or sits in a page through PokazHistorieWZakladce. It keeps a plain pointer to the
 * vehicle, which must stay valid for as long as the form can refill.
 */
#include "modules/workshop/ui/TePojazd_Historia.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TePojazd_Historia::TePojazd_Historia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Historia pojazdu"));
    // The lambda reads sg when it is called, not here, so it must not run before sg is assigned
    // below.
    const THistoriaZlecen h = ZbudujHistorieZlecen(this, QStringLiteral("lbSamochod"), QStringLiteral("[Dane pojazdu]"),
                                                   [this]() -> TWoxList* {
                                                       auto* z = dynamic_cast<TWarsztat*>(sg->CurrentObject());
                                                       return z ? z->GetUslugi() : nullptr;
                                                   });
    belka = h.belka;
    lbSamochod = h.etykieta;
    sg = h.sg;
    sgDolny = h.sgDolny;
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
}

void TePojazd_Historia::UstawPojazd(TPojazd* p)
{
    pojazd_ = p;
    // A null vehicle is allowed: the label says so and Refill then shows an empty list.
    lbSamochod->setText(p ? JoinValues(QStringLiteral(" · "), {p->NumerRej(), p->Marka(), p->Model(), SafeDaneText(p->Dane(), 1)})
                          : QStringLiteral("nie ustawiono pojazdu"));
    Refill();
}

void TePojazd_Historia::Refill()
{
    TKlepsydra klepsydra;
    TwoxTempList lista;
    if (pojazd_) {
        TWarsztat::WczytajZleceniaWarsztatowe(&lista, QString(), false, belka->GetDataOd(), belka->GetDataDo(), pojazd_,
                                              false, false);
        // Newest order first: for 5 May against 3 May the comparison gives -1, so 5 May comes up;
        // equal dates give 0.
        lista.Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
            const TDateTime da = static_cast<TWarsztat*>(a)->DataZlecenia(), db = static_cast<TWarsztat*>(b)->DataZlecenia();
            return da > db ? -1 : da < db ? 1 : 0;
        });
    }
    WypelnijTabeleKlasy(&TWarsztat::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TWarsztat*>(obj);
                            if (!z)
                                return;
                            g->PutText(row, 1, z->Numer());
                            g->PutDate(row, 2, z->DataZlecenia());
                            g->PutCurrency(row, 3, Currency::fromInt(z->StanLicznika()), pfInteger);
                            g->PutText(row, 4, z->KrotkaTresc());
                            g->PutCurrency(row, 5, z->SumaNetto(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 6, z->SumaBrutto(), pfKwotaBezWaluty);
                            g->PutText(row, 7, z->NumerFaktury());
                            g->PutDate(row, 8, z->DataFaktury());
                        },
                        this);
    // The refilled grid may have another current order or none, so the lower grid is brought in
    // line here; otherwise it could keep lines of an order no longer listed.
    sgClick();
}

void TePojazd_Historia::sgClick()
{
    auto* z = dynamic_cast<TWarsztat*>(sg->CurrentObject());
    PokazLinieHistorii(sgDolny, z ? z->GetCzesci() : nullptr, z ? z->GetUslugi() : nullptr, z != nullptr, this);
}

void TePojazd_Historia::Pokaz(TPojazd& pojazd)
{
    TePojazd_Historia w(TwoxForm::MainForm);
    // The period is set before the vehicle, because UstawPojazd loads at once with the dates the
    // bar holds then.
    w.belka->SetTypOkresu(tzWszystko);
    w.UstawPojazd(&pojazd);
    w.exec();
}

void PokazHistorieWZakladce(QWidget* strona, TPojazd* pojazd)
{
    // A form already in the page is only refilled and pojazd is not passed on, so one page has to
    // stay with one vehicle.
    if (TwoxForm::RefillEmbedded(&TePojazd_Historia::staticMetaObject, strona))
        return;
    auto* h = TwoxForm::CreateEmbedded<TePojazd_Historia>(strona, 0, 0);
    h->belka->SetTypOkresu(tzWszystko);
    h->UstawPojazd(pojazd);
}

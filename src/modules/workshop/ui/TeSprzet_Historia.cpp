#include "modules/workshop/ui/TeSprzet_Historia.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TeSprzet_Historia::TeSprzet_Historia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Historia sprzętu"));
    const THistoriaZlecen h = ZbudujHistorieZlecen(this, QStringLiteral("lbSprzet"), QStringLiteral("nie ustawiono sprzętu"),
                                                   [this]() -> TWoxList* {
                                                       auto* z = dynamic_cast<TSerwis*>(sg->CurrentObject());
                                                       return z ? z->GetUslugi() : nullptr;
                                                   });
    belka = h.belka;
    lbSprzet = h.etykieta;
    sg = h.sg;
    sgDolny = h.sgDolny;
    belka->SetTypOkresu(tzWszystko);
    h.wykaz->setMinimumSize(h.wykaz->sizeHint().width() + 16, 22);
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
}

void TeSprzet_Historia::UstawSprzet(TSprzet* s)
{
    sprzet_ = s;
    lbSprzet->setText(s ? JoinValues(QStringLiteral(" · "), {s->Marka(), s->Model(), s->OpisWlasciciela()})
                        : QStringLiteral("nie ustawiono sprzętu"));
    Refill();
}

void TeSprzet_Historia::Refill()
{
    TwoxTempList lista;
    if (sprzet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            TSerwis::WczytajZleceniaSprzetu(&lista, sprzet_, belka->GetDataOd(), belka->GetDataDo());
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    }
    WypelnijTabeleKlasy(&TSerwis::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TSerwis*>(obj);
                            if (!z)
                                return;
                            g->PutText(row, 1, z->Numer());
                            g->PutDate(row, 2, z->DataZlecenia());
                            g->PutCurrency(row, 3, Currency::fromInt(z->Przebieg()), pfInteger);
                            g->PutText(row, 4, JoinScalarValues({z->Awaria(), z->DoWykonania()}));
                            g->PutCurrency(row, 5, z->SumaNetto(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 6, z->SumaBrutto(), pfKwotaBezWaluty);
                            g->PutText(row, 7, z->NumerFaktury());
                            g->PutDate(row, 8, z->DataFaktury());
                        },
                        this);
    sgClick();
}

void TeSprzet_Historia::sgClick()
{
    auto* z = dynamic_cast<TSerwis*>(sg->CurrentObject());
    PokazLinieHistorii(sgDolny, z ? z->GetCzesci() : nullptr, z ? z->GetUslugi() : nullptr, z != nullptr, this);
}

void HistoriaSprzetu(TSprzet* sprzet)
{
    TeSprzet_Historia w(TwoxForm::MainForm);
    w.UstawSprzet(sprzet);
    w.exec();
}

#include "modules/workshop/ui/TeSprzet_Historia.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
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

namespace {
void tshKolumny(TwoxGrid* g, const QStringList& naglowki, const QList<int>& szerokosci)
{
    g->SetColCount(naglowki.size());
    g->SetColumnHeaders(naglowki);
    for (int i = 0; i < szerokosci.size(); ++i)
        g->SetColWidth(i, szerokosci[i]);
    g->Loaded();
}
} // namespace

TeSprzet_Historia::TeSprzet_Historia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Historia sprzętu"));
    resize(960, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetTypOkresu(tzWszystko);
    gora->addWidget(belka, 1);
    auto* wykaz = new TwoxClickableLabel(this);
    wykaz->SetCaption(QStringLiteral("Wykaz"));
    wykaz->setMinimumSize(wykaz->sizeHint().width() + 16, 22);
    wykaz->OnClick = [this](T_woxLabel*) { RunHandler([this] { DrukujTabele(sg, lbSprzet->text(), 1); }); };
    gora->addWidget(wykaz);
    uklad->addLayout(gora);
    lbSprzet = new QLabel(QStringLiteral("nie ustawiono sprzętu"), this);
    lbSprzet->setObjectName(QStringLiteral("lbSprzet"));
    uklad->addWidget(lbSprzet);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    tshKolumny(sg, {QStringLiteral("lp"), QStringLiteral("zlecenie"), QStringLiteral("data"), QStringLiteral("przebieg"),
                    QStringLiteral("tytułem"), QStringLiteral("netto"), QStringLiteral("brutto"), QStringLiteral("faktura"),
                    QStringLiteral("z dnia")},
               {32, 96, 80, 70, 260, 80, 80, 100, 80});
    uklad->addWidget(sg, 2);
    sgDolny = new TwoxGrid(this);
    sgDolny->setObjectName(QStringLiteral("sgDolny"));
    tshKolumny(sgDolny, {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("GTU"), QStringLiteral("nazwa"),
                         QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("cena"), QStringLiteral("VAT"),
                         QStringLiteral("rabat"), QStringLiteral("wartość")},
               {32, 90, 50, 260, 60, 40, 80, 50, 50, 80});
    sgDolny->hide();
    sgDolny->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        auto* z = dynamic_cast<TSerwis*>(sg->CurrentObject());
        if (!sel && t && (t->Usluga() || (z && z->GetUslugi()->IndexOf(t) >= 0)))
            tlo = QColor(224, 234, 181);
    };
    uklad->addWidget(sgDolny, 1);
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
                            g->PutText(row, 2, DateTimeText(0, z->DataZlecenia()));
                            g->PutText(row, 3, z->Przebieg() ? QString::number(z->Przebieg()) : QString());
                            g->PutText(row, 4, JoinScalarValues({z->Awaria(), z->DoWykonania()}));
                            g->PutText(row, 5, MoneyText(false, z->SumaNetto()));
                            g->PutText(row, 6, MoneyText(false, z->SumaBrutto()));
                            g->PutText(row, 7, z->NumerFaktury());
                            g->PutText(row, 8, z->DataFaktury() ? DateTimeText(0, z->DataFaktury()) : QString());
                        },
                        this);
    sgClick();
}

void TeSprzet_Historia::sgClick()
{
    auto* z = dynamic_cast<TSerwis*>(sg->CurrentObject());
    sgDolny->setVisible(z != nullptr);
    if (!z)
        return;
    TwoxTempList linie;
    for (TWoxList* l : {z->GetCzesci(), z->GetUslugi()})
        for (int i = 0; i < l->Count(); ++i)
            linie.DodajObiekt(l->GetItem(i), false);
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sgDolny, &linie, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, 1, t->EANstr());
                            g->PutText(row, 2, t->GTU());
                            g->PutText(row, 3, t->Nazwa());
                            g->PutText(row, 4, t->IloscStr());
                            g->PutText(row, 5, t->jm());
                            g->PutText(row, 6, MoneyText(false, t->Cena()));
                            g->PutText(row, 7, t->StawkaVATstr());
                            g->PutText(row, 8, t->RabatStr());
                            g->PutText(row, 9, MoneyText(false, t->Wartosc()));
                        },
                        this);
}

void HistoriaSprzetu(TSprzet* sprzet)
{
    TeSprzet_Historia w(TwoxForm::MainForm);
    w.UstawSprzet(sprzet);
    w.exec();
}

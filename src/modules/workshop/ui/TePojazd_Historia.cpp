#include "modules/workshop/ui/TePojazd_Historia.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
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

namespace {
void tphKolumny(TwoxGrid* g, const QStringList& naglowki, const QList<int>& szerokosci)
{
    g->SetColCount(naglowki.size());
    g->SetColumnHeaders(naglowki);
    for (int i = 0; i < szerokosci.size(); ++i)
        g->SetColWidth(i, szerokosci[i]);
    g->Loaded();
}
} // namespace

TePojazd_Historia::TePojazd_Historia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Historia pojazdu"));
    resize(960, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    gora->addWidget(belka, 1);
    auto* wykaz = new TwoxClickableLabel(this);
    wykaz->SetCaption(QStringLiteral("Wykaz"));
    wykaz->OnClick = [this](T_woxLabel*) {
        RunHandler([this] { DrukujTabele(sg, lbSamochod->text(), 1); });
    };
    gora->addWidget(wykaz);
    uklad->addLayout(gora);
    lbSamochod = new QLabel(QStringLiteral("[Dane pojazdu]"), this);
    lbSamochod->setObjectName(QStringLiteral("lbSamochod"));
    uklad->addWidget(lbSamochod);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    tphKolumny(sg, {QStringLiteral("lp"), QStringLiteral("zlecenie"), QStringLiteral("data"), QStringLiteral("przebieg"),
                    QStringLiteral("tytułem"), QStringLiteral("netto"), QStringLiteral("brutto"), QStringLiteral("faktura"),
                    QStringLiteral("z dnia")},
               {32, 96, 80, 70, 260, 80, 80, 100, 80});
    uklad->addWidget(sg, 2);
    sgDolny = new TwoxGrid(this);
    sgDolny->setObjectName(QStringLiteral("sgDolny"));
    tphKolumny(sgDolny, {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("GTU"), QStringLiteral("nazwa"),
                         QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("cena"), QStringLiteral("VAT"),
                         QStringLiteral("rabat"), QStringLiteral("wartość")},
               {32, 90, 50, 260, 60, 40, 80, 50, 50, 80});
    sgDolny->hide();
    sgDolny->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        auto* z = dynamic_cast<TWarsztat*>(sg->CurrentObject());
        if (!sel && t && (t->Usluga() || (z && z->GetUslugi()->IndexOf(t) >= 0)))
            tlo = QColor(0xE0, 0xEA, 0xB5);
    };
    uklad->addWidget(sgDolny, 1);
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
}

void TePojazd_Historia::UstawPojazd(TPojazd* p)
{
    pojazd_ = p;
    lbSamochod->setText(p ? JoinValues(QStringLiteral(" · "), {p->NumerRej(), p->Marka(), p->Model(), SafeDaneText(p->Dane(), 1)})
                          : QStringLiteral("nie ustawiono pojazdu"));
    Refill();
}

void TePojazd_Historia::Refill()
{
    TwoxTempList lista;
    if (pojazd_) {
        TWarsztat::WczytajZleceniaWarsztatowe(&lista, QString(), false, belka->GetDataOd(), belka->GetDataDo(), pojazd_,
                                              false, false);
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
                            g->PutText(row, 2, DateTimeText(0, z->DataZlecenia()));
                            g->PutText(row, 3, z->StanLicznika() ? QString::number(z->StanLicznika()) : QString());
                            g->PutText(row, 4, z->KrotkaTresc());
                            g->PutText(row, 5, MoneyText(false, z->SumaNetto()));
                            g->PutText(row, 6, MoneyText(false, z->SumaBrutto()));
                            g->PutText(row, 7, z->NumerFaktury());
                            g->PutText(row, 8, DateTimeText(0, z->DataFaktury()));
                        },
                        this);
    sgClick();
}

void TePojazd_Historia::sgClick()
{
    auto* z = dynamic_cast<TWarsztat*>(sg->CurrentObject());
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

void TePojazd_Historia::Pokaz(TPojazd& pojazd)
{
    TePojazd_Historia w(TwoxForm::MainForm);
    w.belka->SetTypOkresu(tzWszystko);
    w.UstawPojazd(&pojazd);
    w.exec();
}

void PokazHistorieWZakladce(QWidget* strona, TPojazd* pojazd)
{
    if (TwoxForm::RefillEmbedded(&TePojazd_Historia::staticMetaObject, strona))
        return;
    auto* h = TwoxForm::CreateEmbedded<TePojazd_Historia>(strona, 0, 0);
    h->belka->SetTypOkresu(tzWszystko);
    h->UstawPojazd(pojazd);
}

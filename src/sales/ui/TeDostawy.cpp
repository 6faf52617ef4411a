#include "sales/ui/TeDostawy.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "documents/woxZamowienia.h"
#include "sales/woxListyModulow.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelFiltrow.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPanelObiektu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

TeDostawy::TeDostawy(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDostawy"));
    setWindowTitle(QStringLiteral("Dostawy"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    filtry = new TWoxPanelFiltrow(this);
    filtry->setObjectName(QStringLiteral("filtry"));
    filtry->SetOpcje({filtrData, filtrTekst, filtr_opisDaty});
    filtry->SetDatyDozwolone({tzRok, tzKwartal, tzMiesiac, tzTydzien, tzDzien, tzInnaData, tzWszystko});
    filtry->Loaded();
    uklad->addWidget(filtry);
    auto* pasek = new QHBoxLayout;
    WoxPanelObiektu1 = new TWoxPanelObiektu(this);
    WoxPanelObiektu1->setObjectName(QStringLiteral("WoxPanelObiektu1"));
    pasek->addWidget(WoxPanelObiektu1);
    pasek->addStretch(1);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasek->addWidget(panelGrida);
    uklad->addLayout(pasek);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // the title of the list's print and export
    sg->SetNazwaTabeli(QStringLiteral("Zamówienia dla dostawców"));
    const QStringList naglowki{QStringLiteral("lp"),    QStringLiteral("data"),     QStringLiteral("numer"),  QStringLiteral("dostawca"),
                               QStringLiteral("dostawa"), QStringLiteral("termin d."), QStringLiteral("netto"), QStringLiteral("brutto"),
                               QStringLiteral("zaliczki"), QStringLiteral("do zapłaty"), QStringLiteral("termin"), QStringLiteral("treść")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == zdLp ? 32 : i == zdDostawca || i == zdTresc ? 220 : 85);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, QKeySequence klawisz, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        if (!klawisz.isEmpty())
            a->setShortcut(klawisz);
        addAction(a);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Nowe zamówienie..."), QKeySequence(), [this] { bNoweClick(); });
    pozycja(QStringLiteral("Edytuj"), QKeySequence(), [this] { bZmienClick(); });
    pozycja(QStringLiteral("Drukuj zamówienie..."), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { bDrukujZamowienieClick(); });
    pozycja(QStringLiteral("Drukuj wykaz..."), QKeySequence(), [this] { bDrukujWykazClick(); });
    sg->SetMenu(pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    // both panels act through their own standard actions on the grid's current order
    panelGrida->SetLabelTypeSet({ltWykaz, ltWiecej});
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    WoxPanelObiektu1->SetLabelTypeSet({ltZmien, ltDrukuj, ltPDF, ltWyslij, ltDodaj2});
    WoxPanelObiektu1->SetCaptionDodaj2(QStringLiteral("Nowe zamówienie dostawy"));
    WoxPanelObiektu1->SetTypBazy(baza_DostawcyZamowienia);
    WoxPanelObiektu1->SetGrid(sg);
    WoxPanelObiektu1->Loaded();
    filtry->OnFiltruj = [this](TwoxLabelPanel*) { RunHandler([this] { Odswiez(); }); };
}

TeDostawy::~TeDostawy()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
}

void TeDostawy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    SetRefilled(true);
    RunHandler([this] { Odswiez(); });
}

void TeDostawy::Odswiez()
{
    if (!Refilled())
        return;
    TwoxTempList lista(BazaZamowienDostawcow()->Count());
    for (TZamDostawy* z : ZamowieniaDostawWOkresie(filtry->GetDataOd(), filtry->GetDataDo(), filtry->GetFiltrText()))
        lista.DodajObiekt(z, false);
    WypelnijTabeleKlasy(&TZamDostawy::StaticClass(), sg, &lista, -1, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TZamDostawy*>(obj);
                            if (!z)
                                return;
                            g->PutDate(row, zdData, z->DataZamowienia());
                            g->PutText(row, zdNumer, z->Numer());
                            g->PutText(row, zdDostawca, SafeDaneText(z->Nabywca(), 1));
                            g->PutText(row, zdDostawa, z->FormaDostawy());
                            g->PutDate(row, zdTerminD, z->DataWysylkiWZ_PrzyjeciaPZ());
                            g->PutCurrency(row, zdNetto, z->Netto(), pfKwotaBezWaluty);
                            g->PutCurrency(row, zdBrutto, z->Brutto(), pfKwotaBezWaluty);
                            g->PutCurrency(row, zdZaliczki, z->JuzZaplacono(), pfKwotaBezWaluty);
                            g->PutCurrency(row, zdDoZaplaty, z->DoZaplaty(), pfKwotaBezWaluty);
                            g->PutDate(row, zdTermin, z->TerminPlatnosci());
                            g->PutText(row, zdTresc, z->ListaPozycji());
                        },
                        this);
}

void TeDostawy::bNoweClick() { DodajIPokaz(sg, BazaZamowienDostawcow(), new TZamDostawy(), false); }

void TeDostawy::bZmienClick()
{
    if (!sg->CurrentObject()) {
        // an empty choice is told, not passed over in silence
        MsgInfo(QStringLiteral("Najpierw wybierz pozycję na liście."));
        throw EAbort();
    }
    EdytujWybrany(sg);
}

void TeDostawy::bDrukujZamowienieClick()
{
    if (!sg->CurrentObject()) {
        // an empty choice is told, not passed over in silence
        MsgInfo(QStringLiteral("Najpierw wybierz pozycję na liście."));
        throw EAbort();
    }
    sg->RequireObject(&TZamDostawy::StaticClass());
    sg->PrintSelected();
}

void TeDostawy::bDrukujWykazClick() { sg->DrukujTabele(QString(), 1); }

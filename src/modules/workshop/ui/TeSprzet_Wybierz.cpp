#include "modules/workshop/ui/TeSprzet_Wybierz.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "modules/workshop/ui/TeSprzet_Historia.h"
#include "modules/workshop/ui/woxOknaWspolne.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TeSprzet_Wybierz::TeSprzet_Wybierz(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz sprzęt"));
    const TOknoWyboru w = ZbudujOknoWyboru(
        this, QStringLiteral("sg"),
        {QStringLiteral("lp"), QStringLiteral("numer ew."), QStringLiteral("nr seryjny"), QStringLiteral("typ"),
         QStringLiteral("nazwa marka model"), QStringLiteral("rok prod."), QStringLiteral("zleceń"), QStringLiteral("ostatnie")},
        {32, 80, 110, 90, 280, 60, 60, 80},
        [this](QHBoxLayout* pasek) {
            auto* bHistoria = new QPushButton(QStringLiteral("Historia"), this);
            bHistoria->setObjectName(QStringLiteral("bHistoria"));
            connect(bHistoria, &QPushButton::clicked, this, [this] { RunHandler([this] { bHistoriaClick(); }); });
            pasek->addWidget(bHistoria);
        },
        [this] { bWybierzClick(); }, [this] { Refill(); });
    eFiltr = w.eFiltr;
    sg = w.grid;
    BezSumyWStopce(sg, {5});

    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, const QString& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    pozycja(QStringLiteral("Nowy"), QStringLiteral("Ctrl+N"), [this] { bNowyClick(); });
    pozycja(QStringLiteral("&Edycja"), QStringLiteral("Alt+Return"), [this] {
        if (Wybrany()) {
            EdytujWybrany(sg);
            Refill();
        }
    });
    pozycja(QStringLiteral("Usuń"), QStringLiteral("Ctrl+Del"), [this] { UsunZaznaczone(sg, true); Refill(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Historia napraw"), QStringLiteral("Ctrl+D"), [this] { bHistoriaClick(); });
    sg->PopupMenu = pm;
}

void TeSprzet_Wybierz::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { Refill(); });
}

void TeSprzet_Wybierz::Refill()
{
    TwoxTempList lista;
    WypelnijListeSprzetu(&lista, eFiltr->text());
    WypelnijTabeleKlasy(&TSprzet::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* s = dynamic_cast<TSprzet*>(obj);
                            if (!s)
                                return;
                            g->PutText(row, 1, s->NumerEwidencyjny());
                            g->PutText(row, 2, s->NumerSeryjny());
                            g->PutText(row, 3, s->Typ());
                            g->PutText(row, 4, JoinValues(QStringLiteral(" · "), {s->Nazwa(), s->Marka(), s->Model()}));
                            g->PutCurrency(row, 5, Currency::fromInt(s->RokProdukcji()), pfInteger);
                            g->PutCurrency(row, 6, Currency::fromInt(s->IleZlecen()), pfInteger);
                            g->PutDate(row, 7, s->DataOstatniegoZlecenia());
                        },
                        this);
}

TSprzet* TeSprzet_Wybierz::Wybrany() const { return dynamic_cast<TSprzet*>(sg->CurrentObject()); }

void TeSprzet_Wybierz::bWybierzClick()
{
    if (Wybrany())
        accept();
}

void TeSprzet_Wybierz::bNowyClick()
{
    DodajIPokaz(sg, BazaSprzetow(), new TSprzet(), false);
    Refill();
}

void TeSprzet_Wybierz::bHistoriaClick()
{
    if (TSprzet* s = Wybrany())
        HistoriaSprzetu(s);
}

TSprzet* WybierzSprzet()
{
    TeSprzet_Wybierz w(TwoxForm::MainForm);
    if (w.exec() != QDialog::Accepted || !w.Wybrany())
        AbortMsg();
    return w.Wybrany();
}

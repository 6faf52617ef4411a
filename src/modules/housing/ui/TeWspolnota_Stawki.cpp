#include "modules/housing/ui/TeWspolnota_Stawki.h"

#include "core/woxDefs.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Active rows light green while every row is listed; inactive ones in grey.
void stwKolory(TwoxGrid* sg, QCheckBox* tylkoAktywne, std::function<bool(TWoxBaseObject*, bool&)> aktywna)
{
    sg->OnGetCellColor3 = [tylkoAktywne, aktywna](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor& pismo,
                                                  bool&, QFont&) {
        bool jest = false;
        const bool a = aktywna(obj, jest);
        if (sel || !jest || tylkoAktywne->isChecked())
            return;
        if (a)
            tlo = QColor(224, 234, 181);
        else
            pismo = QColor(128, 128, 128);
    };
}

} // namespace

TeWspolnota_Stawki::TeWspolnota_Stawki(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Stawki opłat"));
    resize(1000, 520);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    // each page: its two commands, the tick box, the grid panel (list and more) and the grid
    // with a pop-up of the same commands
    auto strona = [this](const QString& nazwa, const QString& nowa, const char* nazwaNowej, std::function<void()> nowaAkcja,
                         const char* nazwaZmien, std::function<void()> zmien, QCheckBox*& aktywne, const char* nazwaAktywne,
                         TwoxGrid*& sg, const char* nazwaSiatki, TWoxPanelGrida*& panel, const char* nazwaPanelu) {
        auto* s = new QWidget(pc);
        auto* l = new QVBoxLayout(s);
        auto* pasek = new QHBoxLayout;
        WspPrzycisk(pasek, this, nowa, nazwaNowej, nowaAkcja);
        WspPrzycisk(pasek, this, QStringLiteral("Zmień"), nazwaZmien, zmien);
        aktywne = new QCheckBox(QStringLiteral("tylko aktywne"), s);
        aktywne->setObjectName(QString::fromLatin1(nazwaAktywne));
        pasek->addWidget(aktywne);
        pasek->addStretch(1);
        panel = new TWoxPanelGrida(s);
        panel->setObjectName(QString::fromLatin1(nazwaPanelu));
        panel->SetLabelTypeSet({ltWykaz, ltWiecej});
        pasek->addWidget(panel);
        l->addLayout(pasek);
        sg = new TwoxGrid(s);
        sg->setObjectName(QString::fromLatin1(nazwaSiatki));
        l->addWidget(sg, 1);
        auto* pm = new QMenu(sg);
        WspPozycja(pm, this, nowa + QStringLiteral("..."), nowaAkcja);
        WspPozycja(pm, this, QStringLiteral("Zmień..."), zmien);
        sg->PopupMenu = pm;
        panel->SetGrid(sg);
        panel->SetMenu(pm);
        panel->Loaded();
        pc->addTab(s, nazwa);
    };
    strona(QStringLiteral("Stawki za media"), QStringLiteral("Nowa stawka za media"), "bNowaMedia", [this] { bNowaMediaClick(); },
           "bZmienMedia", [this] { bZmienMediaClick(); }, cbAktywneMedia, "cbAktywneMedia", sgMedia, "sgMedia", pgMedia,
           "pgMedia");
    strona(QStringLiteral("Opłaty stałe"), QStringLiteral("Nowa opłata dla całej wspólnoty"), "bNowaOplata",
           [this] { bNowaOplataClick(); }, "bZmienOplate", [this] { bZmienOplateClick(); }, cbAktywneOplaty,
           "cbAktywneOplaty", sgOplaty, "sgOplaty", pgOplaty, "pgOplaty");
    sgOplaty->SetNazwaTabeli(QStringLiteral("Wykaz stałych opłat"));
    // "razem" adds the charges of the premises, each rounded to the grosz: it can differ by a
    // grosz or two from the rate times the summed quantity, and says so
    lbRazem = new QLabel(QStringLiteral("Razem: suma opłat naliczonych poszczególnym lokalom, każda zaokrąglona do grosza."),
                         pc->widget(1));
    lbRazem->setObjectName(QStringLiteral("lbRazem"));
    lbRazem->setWordWrap(true);
    if (auto* l = qobject_cast<QVBoxLayout*>(pc->widget(1)->layout()))
        l->addWidget(lbRazem);
    uklad->addWidget(pc);
    WspKolumny(sgMedia,
               {QStringLiteral("lp"), QStringLiteral("ważna od"), QStringLiteral("ważna do"), QStringLiteral("nazwa stawki"),
                QStringLiteral("aktywna"), QStringLiteral("ZW"), QStringLiteral("jm"), QStringLiteral("CW"), QStringLiteral("jm"),
                QStringLiteral("ścieki"), QStringLiteral("CO"), QStringLiteral("jm")},
               {32, 80, 80, 200, 60, 70, 40, 70, 40, 70, 70, 40});
    WspKolumny(sgOplaty,
               {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("ważna od"), QStringLiteral("ważna do"),
                QStringLiteral("aktywna"), QStringLiteral("tytułem"), QStringLiteral("naliczanie"), QStringLiteral("mnożnik"),
                QStringLiteral("kwota"), QStringLiteral("ilość"), QStringLiteral("razem")},
               {32, 140, 80, 80, 60, 180, 120, 100, 70, 60, 80});
    // prices and rates, and quantities counted per m² or per person, do not add up
    BezSumyWStopce(sgMedia, {5, 7, 9, 10});
    BezSumyWStopce(sgOplaty, {8, 9});
    stwKolory(sgMedia, cbAktywneMedia, [](TWoxBaseObject* o, bool& jest) {
        auto* s = dynamic_cast<TStawkaZaMedia*>(o);
        jest = s != nullptr;
        return s && s->Aktywna();
    });
    stwKolory(sgOplaty, cbAktywneOplaty, [](TWoxBaseObject* o, bool& jest) {
        auto* s = dynamic_cast<TStawkaOplat*>(o);
        jest = s != nullptr;
        return s && s->Aktywna();
    });
    sgMedia->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienMediaClick(); }); };
    connect(cbAktywneMedia, &QCheckBox::clicked, this, [this] {
        if (wypelniony_)
            RunHandler([this] { RefillMedia(); });
    });
    connect(cbAktywneOplaty, &QCheckBox::clicked, this, [this] {
        if (wypelniony_)
            RunHandler([this] { RefillOplaty(); });
    });
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (!wypelniony_)
            return;
        RunHandler([this, i] { i == 0 ? RefillMedia() : RefillOplaty(); });
    });
}

void TeWspolnota_Stawki::Ustaw(TWspolnota* w, int strona)
{
    w_ = w;
    pc->setCurrentIndex(strona == 1 ? 1 : 0);
    // the panels' printed lists name the community as the window's own prints do
    const QString znacznik = w ? w->GetZnacznikText() : QString();
    pgMedia->OpisWykazu = znacznik;
    pgOplaty->OpisWykazu = znacznik;
}

void TeWspolnota_Stawki::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    wypelniony_ = true;
    RunHandler([this] { Refill(); });
}

void TeWspolnota_Stawki::Refill()
{
    RefillMedia();
    RefillOplaty();
}

void TeWspolnota_Stawki::RefillMedia()
{
    TwoxTempList lista;
    if (w_)
        for (int i = 0; i < w_->StawkiZaMedia()->Count(); ++i) {
            auto* s = dynamic_cast<TStawkaZaMedia*>(w_->StawkiZaMedia()->GetItem(i));
            if (s && !s->GetUsuniety() && (!cbAktywneMedia->isChecked() || s->Aktywna()))
                lista.Add(s);
        }
    WypelnijTabeleKlasy(&TStawkaZaMedia::StaticClass(), sgMedia, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* s = dynamic_cast<TStawkaZaMedia*>(obj);
                            if (!s)
                                return;
                            g->PutDate(row, 1, s->WaznaOd());
                            g->PutDate(row, 2, s->WaznaDo());
                            g->PutText(row, 3, s->Nazwa());
                            g->PutBool(row, 4, s->Aktywna(), pfCheck);
                            g->PutCurrency(row, 5, s->Cena_ZW(), pfCurrency);
                            g->PutText(row, 6, s->JM_ZW());
                            g->PutCurrency(row, 7, s->Cena_CW(), pfCurrency);
                            g->PutText(row, 8, s->JM_CW());
                            g->PutCurrency(row, 9, s->Cena_Scieki(), pfCurrency);
                            g->PutCurrency(row, 10, s->Cena_CO(), pfCurrency);
                            g->PutText(row, 11, s->JM_CO());
                        },
                        this);
}

void TeWspolnota_Stawki::RefillOplaty()
{
    TwoxTempList lista;
    if (w_) {
        TwoxTempList* stale = w_->StaleOplaty();
        for (int i = 0; i < stale->Count(); ++i) {
            auto* s = dynamic_cast<TStawkaOplat*>(stale->GetItem(i));
            if (s && !s->GetUsuniety() && (!cbAktywneOplaty->isChecked() || s->Aktywna()))
                lista.Add(s);
        }
    }
    WypelnijTabele(sgOplaty, &lista, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* s = dynamic_cast<TStawkaOplat*>(obj);
                       if (!s)
                           return;
                       g->PutText(row, 1, s->Rodzaj());
                       g->PutDate(row, 2, s->WaznaOd());
                       g->PutDate(row, 3, s->WaznaDo());
                       g->PutBool(row, 4, s->Aktywna(), pfCheck);
                       g->PutText(row, 5, s->Tytulem());
                       g->PutText(row, 6, s->OpisNaliczania());
                       g->PutText(row, 7, s->OpisMnoznika());
                       g->PutCurrency(row, 8, s->Stawka(), pfCurrency);
                       // persons, premises or meters are counted whole; an area keeps its decimals
                       const Currency ilosc = s->SumaIlosci();
                       g->PutCurrency(row, 9, ilosc, ilosc.units() % Currency::Scale == 0 ? pfInteger : pfCurrency);
                       g->PutCurrency(row, 10, s->Razem(), pfCurrency);
                   },
                   this);
}

void TeWspolnota_Stawki::bNowaMediaClick()
{
    auto* s = new TStawkaZaMedia(0, w_);
    s->SetGUID_Wspolnoty(w_->sGUID());
    if (DodajIPokaz(sgMedia, w_->StawkiZaMedia(), s, false)) {
        w_->SetModified(true);
    }
    RefillMedia();
}

void TeWspolnota_Stawki::bNowaOplataClick()
{
    DodajIPokaz(sgOplaty, BazaStawekOplat(), TStawkaOplat::CreateDlaWspolnoty(w_), false);
    RefillOplaty();
}

void TeWspolnota_Stawki::bZmienMediaClick()
{
    WspWymagajWiersza(dynamic_cast<TStawkaZaMedia*>(sgMedia->CurrentObject()) != nullptr, QStringLiteral("stawkę"));
    if (EdytujWybrany(sgMedia)) {
        w_->SetModified(true);
    }
    RefillMedia();
}

void TeWspolnota_Stawki::bZmienOplateClick()
{
    WspWymagajWiersza(dynamic_cast<TStawkaOplat*>(sgOplaty->CurrentObject()) != nullptr, QStringLiteral("opłatę"));
    sgOplaty->EditSelected();
    RefillOplaty();
}

int TeWspolnota_Stawki::DrukujStawkiZaMedia() { return DrukujTabele(sgMedia, w_ ? w_->GetZnacznikText() : QString(), 1); }

int TeWspolnota_Stawki::DrukujStaleOplaty() { return DrukujTabele(sgOplaty, w_ ? w_->GetZnacznikText() : QString(), 1); }

bool PokazStawkiWspolnoty(TWspolnota& wspolnota, int strona)
{
    TeWspolnota_Stawki okno(TwoxForm::MainForm);
    okno.Ustaw(&wspolnota, strona);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}

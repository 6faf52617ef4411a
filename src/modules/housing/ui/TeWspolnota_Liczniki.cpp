#include "modules/housing/ui/TeWspolnota_Liczniki.h"

#include "core/woxDefs.h"
#include "core/woxStrings.h"
#include "modules/housing/ui/TeWspolnota_Liczniki_Instalacja.h"
#include "modules/housing/ui/TeWspolnota_Liczniki_Odczyty.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/housing/woxImportLicznikow.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>


namespace {

QColor podziel(const QColor& c, double przez)
{
    return QColor(int(c.red() / przez), int(c.green() / przez), int(c.blue() / przez));
}

} // namespace

TeWspolnota_Liczniki::TeWspolnota_Liczniki(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Liczniki"));
    resize(1200, 620);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    tcRodzaj = new QTabBar(this);
    tcRodzaj->setObjectName(QStringLiteral("tcRodzaj"));
    for (int rodzaj = 0; rodzaj <= 3; ++rodzaj) {
        const int i = tcRodzaj->addTab(NazwaRodzajuLicznika(rodzaj));
        tcRodzaj->setTabData(i, rodzaj);
    }
    gora->addWidget(tcRodzaj);
    gora->addStretch(1);
    eFiltr = new QLineEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->setPlaceholderText(QStringLiteral("Szukaj"));
    eFiltr->setFixedWidth(200);
    gora->addWidget(eFiltr);
    uklad->addLayout(gora);

    auto* przyciski = new QHBoxLayout;
    WspPrzycisk(przyciski, this, QStringLiteral("Licznik dla lokalu"), "bLicznikLokalu", [this] { bLicznikLokaluClick(); });
    WspPrzycisk(przyciski, this, QStringLiteral("Zbiorczy licznik dla budynku"), "bLicznikBudynku",
                [this] { bLicznikBudynkuClick(); });
    WspPrzycisk(przyciski, this, QStringLiteral("Zbiorczy licznik dla wspólnoty"), "bLicznikWspolnoty",
                [this] { bLicznikWspolnotyClick(); });
    WspPrzycisk(przyciski, this, QStringLiteral("Odczyt licznika"), "bOdczyt", [this] { bOdczytClick(); });
    WspPrzycisk(przyciski, this, QStringLiteral("Odczyty liczników"), "bOdczyty", [this] { bOdczytyClick(); });
    WspPrzycisk(przyciski, this, QStringLiteral("Wymiana liczników"), "bWymiana", [this] { bWymianaClick(); });
    przyciski->addStretch(1);
    uklad->addLayout(przyciski);
    // the import's caption names how many old readings wait: a row of its own keeps it whole
    auto* import = new QHBoxLayout;
    import->addStretch(1);
    bImportStarych = WspPrzycisk(import, this, QStringLiteral("Wykonaj import"), "bImportStarych",
                                 [this] { bImportStarychClick(); });
    bImportStarych->setVisible(false);
    uklad->addLayout(import);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    WspKolumny(sg,
               {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("lokal"), QStringLiteral("lokator"),
                QStringLiteral("numer"), QStringLiteral("założony"), QStringLiteral("legalizacja do"), QStringLiteral("czynny"),
                QStringLiteral("odczytów"), QStringLiteral("ostatni"), QStringLiteral("stan"), QStringLiteral("jedn."),
                QStringLiteral("rozliczony"), QStringLiteral("dnia"), QStringLiteral("ze stanem"), QStringLiteral("zużycie"),
                QStringLiteral("stawka"), QStringLiteral("jm"), QStringLiteral("wycena"), QStringLiteral("30-dniowe")},
               {32, 140, 110, 150, 90, 75, 85, 50, 60, 75, 70, 45, 65, 75, 70, 65, 60, 40, 65, 70});
    // meter states, usages in each meter's own unit, prices and averages do not add up
    BezSumyWStopce(sg, {10, 14, 15, 16, 19});
    uklad->addWidget(sg, 1);

    auto* pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    WspPozycja(pm, this, QStringLiteral("Licznik indywidualny dla lokalu"), [this] { bLicznikLokaluClick(); });
    WspPozycja(pm, this, QStringLiteral("Licznik zbiorczy dla budynku"), [this] { bLicznikBudynkuClick(); });
    WspPozycja(pm, this, QStringLiteral("Licznik zbiorczy dla wspólnoty"), [this] { bLicznikWspolnotyClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Nowy odczyt tego licznika"), [this] { bOdczytClick(); }, QKeySequence(Qt::CTRL | Qt::Key_O));
    WspPozycja(pm, this, QStringLiteral("Nowe liczniki dla wszystkich lokali"), [this] { bWymianaClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Zmień"), [this] { bZmienClick(); });
    WspPozycja(pm, this, QStringLiteral("Drukuj wykaz"), [this] { bDrukujClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Importuj odczyty starego typu"), [this] { bImportStarychClick(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool& sciemnij, QFont&) {
        if (kol >= 4 && kol <= 7)
            tlo = podziel(tlo, 1.05);
        if (kol == 16 || kol == 17)
            sciemnij = true;
        auto* l = dynamic_cast<TLicznik*>(obj);
        // a unit that differs from the community's for the kind
        if (!sel && l && (kol == 11 || kol == 17) && l->JednostkaMiary() != l->DomyslnaJM())
            tlo = QColor(255, 214, 74);
    };
    connect(tcRodzaj, &QTabBar::currentChanged, this, [this] {
        if (pokazany_)
            RunHandler([this] { Refill(); });
    });
    connect(eFiltr, &QLineEdit::textChanged, this, [this] {
        if (pokazany_)
            RunHandler([this] { Refill(); });
    });
}

void TeWspolnota_Liczniki::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    pokazany_ = true;
    RunHandler([this] {
        if (!w_)
            w_ = WybierzWspolnote(QStringLiteral("Liczniki"));
        if (w_)
            setWindowTitle(QStringLiteral("Liczniki - ") + w_->Nazwa());
        Refill();
    });
}

TWspolnota* TeWspolnota_Liczniki::WybierzWspolnote(const QString& tytul)
{
    TWoxStrings nazwy;
    TWspolnota::ListaNazw(nazwy);
    if (nazwy.Count() == 1)
        return static_cast<TWspolnota*>(nazwy.Objects(0));
    if (nazwy.Count() > 1 && WspolnotyHooks.WybierzZListy)
        return dynamic_cast<TWspolnota*>(WspolnotyHooks.WybierzZListy(nazwy, tytul, QStringLiteral("Wybierz wspólnotę")));
    return nullptr;
}

void TeWspolnota_Liczniki::Refill()
{
    const int ile = w_ ? w_->IleStarychOdczytow() : 0;
    bImportStarych->setVisible(ile > 0);
    if (ile > 0)
        bImportStarych->setText(JoinScalarValues({QStringLiteral("Wykonaj import"), ile, QStringLiteral("odczytów starego formatu!")}));
    TwoxTempList lista;
    if (w_) {
        const int rodzaj = tcRodzaj->currentIndex() < 0 ? 0 : tcRodzaj->tabData(tcRodzaj->currentIndex()).toInt();
        TLicznik::WypelnijListeLicznikow(w_->sGUID(), lista, eFiltr->text().trimmed(), rodzaj);
    }
    WypelnijTabele(sg, &lista, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* l = dynamic_cast<TLicznik*>(obj);
                       if (!l)
                           return;
                       g->PutText(row, 1, l->Opis());
                       g->PutText(row, 2, l->NazwaLokalu());
                       g->PutText(row, 3, l->NazwaLokatora());
                       g->PutText(row, 4, l->Numer());
                       g->PutDate(row, 5, l->DataMontazu(), pfData);
                       g->PutDate(row, 6, l->LegalizacjaDo(), pfData);
                       g->PutBool(row, 7, l->Czynny(), pfCheck);
                       g->PutCurrency(row, 8, Currency::fromInt(l->IleOdczytow()), pfInteger);
                       g->PutDate(row, 9, l->DataOdczytu(), pfData);
                       g->PutCurrency(row, 10, l->StanOdczytu(), pfCurrency);
                       g->PutText(row, 11, l->JednostkaMiary());
                       g->PutBool(row, 12, l->Rozliczony(), pfCheck);
                       g->PutDate(row, 13, l->DataRozliczenia(), pfData);
                       g->PutCurrency(row, 14, l->StanRozliczony(), pfCurrency);
                       g->PutCurrency(row, 15, l->Zuzycie(), pfCurrency);
                       g->PutCurrency(row, 16, l->DomyslnaStawka(), pfKwotaBezWaluty);
                       g->PutText(row, 17, l->DomyslnaJM());
                       g->PutCurrency(row, 18, l->WycenaZuzycia(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 19, l->Zuzycie30dni(), pfCurrency);
                   },
                   this);
}

TWspolnota* TeWspolnota_Liczniki::wymagajWspolnoty()
{
    if (!w_)
        MsgErrorAbort(QStringLiteral("Nie wybrano wspólnoty."));
    return w_;
}

void TeWspolnota_Liczniki::dodaj(TLicznik* licznik)
{
    DodajIPokaz(sg, BazaLicznikow(), licznik, false);
    Refill();
}

TLokal* TeWspolnota_Liczniki::wybierzLokal()
{
    TWspolnota* w = wymagajWspolnoty();
    // with no premises there is nothing to pick from: said rather than a silent stop
    if (w->IleLokali() == 0)
        MsgErrorAbortJoin({QStringLiteral("Ta wspólnota nie ma żadnych lokali."), QStringLiteral("\r\n"), w->Nazwa()});
    return w->WybierzLokal();
}

void TeWspolnota_Liczniki::bLicznikLokaluClick()
{
    TLokal* l = wybierzLokal();
    dodaj(TLicznik::CreateDlaLokalu(l, rlNieznany));
}

void TeWspolnota_Liczniki::bLicznikBudynkuClick()
{
    TLokal* l = wybierzLokal();
    dodaj(TLicznik::CreateDlaBudynku(w_, rlNieznany, l->Budynek()));
}

void TeWspolnota_Liczniki::bLicznikWspolnotyClick() { dodaj(TLicznik::CreateDlaWspolnoty(wymagajWspolnoty(), rlNieznany)); }

void TeWspolnota_Liczniki::bOdczytClick()
{
    auto* l = dynamic_cast<TLicznik*>(sg->CurrentObject());
    WspWymagajWiersza(l != nullptr, QStringLiteral("licznik"));
    // the meter is stored with its new reading
    l->Lock();
    try {
        if (DodajIPokaz(nullptr, l->ListaOdczytow(), TOdczytLicznika::CreateDlaLicznika(l), false))
            l->Changed();
    } catch (...) {
        l->Unlock();
        Refill();
        throw;
    }
    l->Unlock();
    Refill();
}

void TeWspolnota_Liczniki::bOdczytyClick()
{
    TeWspolnota_Liczniki_Odczyty::Pokaz(*wymagajWspolnoty());
    Refill();
}

void TeWspolnota_Liczniki::bWymianaClick()
{
    const int rodzaj = tcRodzaj->currentIndex() < 0 ? 0 : tcRodzaj->tabData(tcRodzaj->currentIndex()).toInt();
    if (rodzaj == 0)
        MsgErrorAbort(QStringLiteral("Aby wprowadzić serię liczników, musisz wybrać rodzaj medium."));
    TeWspolnota_Liczniki_Instalacja::Pokaz(*wymagajWspolnoty(), rodzaj);
    Refill();
}

void TeWspolnota_Liczniki::bZmienClick()
{
    WspWymagajWiersza(dynamic_cast<TLicznik*>(sg->CurrentObject()) != nullptr, QStringLiteral("licznik"));
    EdytujWybrany(sg);
    Refill();
}

void TeWspolnota_Liczniki::bDrukujClick() { DrukujTabele(sg, w_ ? w_->Nazwa() : QString(), 1); }

void TeWspolnota_Liczniki::bImportStarychClick()
{
    TWspolnota* w = wymagajWspolnoty();
    const TImportStarychOdczytow p = PoliczStareOdczyty(*w);
    if (p.RazemOdczytow() == 0)
        MsgErrorAbortJoin({QStringLiteral("W tej wspólnocie nie ma żadnych odczytów starego typu, które wymagałyby importu."),
                           QStringLiteral("\r\n"), w->Nazwa()});
    const QString nl = QStringLiteral("\r\n");
    if (!MsgAskJoin({QStringLiteral("Czy wykonać import odczytów starego typu?"), nl,
                     QStringLiteral("Zostaną utworzone liczniki dla tych odczytów. Liczniki zostaną następnie wyłączone."),
                     QStringLiteral("Nierozliczony dotąd stan tych liczników zostanie uwzględniony w kolejnym rozliczeniu mediów."), nl,
                     QStringLiteral("Odczytów:"), QStringLiteral("- ZW"), p.Odczytow[1], QStringLiteral(" · "), QStringLiteral("CW"),
                     p.Odczytow[2], QStringLiteral("CO"), p.Odczytow[3], nl, QStringLiteral("- liczników:"), QStringLiteral("- ZW"),
                     p.Licznikow[1], QStringLiteral(" · "), QStringLiteral("CW"), p.Licznikow[2], QStringLiteral("CO"),
                     p.Licznikow[3]}))
        return;
    const TImportStarychOdczytow wynik = ImportujStareOdczyty(*w);
    // The store has told why nothing was kept; no summary follows it.
    if (!wynik.Zapisany) {
        Refill();
        return;
    }
    MsgInfoJoin({QStringLiteral("Zakończyłem import."), nl, QStringLiteral("Ilość lokali:"), wynik.Lokali, nl,
                 QStringLiteral("Dodanych liczników:"), wynik.RazemLicznikow(), nl, QStringLiteral("Przeniesionych odczytów:"),
                 wynik.RazemOdczytow()});
    if (!wynik.Bledy.isEmpty())
        MsgErrorJoin({QStringLiteral("Nie wszystko zostało przeniesione:"), nl, wynik.Bledy.join(nl)});
    Refill();
}

void TeWspolnota_Liczniki::Pokaz(TWspolnota& wspolnota)
{
    TeWspolnota_Liczniki okno(TwoxForm::MainForm);
    okno.Ustaw(&wspolnota);
    okno.AdjustBounds();
    okno.exec();
}

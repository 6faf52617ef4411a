#include "modules/workshop/ui/TeSerwisy.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "modules/workshop/ui/TeSprzet_Wybierz.h"
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "printing/ui/PanelWykres.h"
#include "registers/ui/Dane_Kontaktowe.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString tssCrlf = QStringLiteral("\r\n");
constexpr TColor tssZolty = 4904703; // RGB(255,214,74)
} // namespace

TeSerwisy::TeSerwisy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Serwis"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    for (const char* t : {"wszystkie", "w toku", "zakończone", "zapłacone", "nieopłacone"})
        tc->addTab(QString::fromUtf8(t));
    uklad->addWidget(tc);
    auto* pasek = new QHBoxLayout;
    auto* bNoweZlecenie = new QPushButton(QStringLiteral("Nowe zlecenie"), this);
    bNoweZlecenie->setObjectName(QStringLiteral("bNoweZlecenie"));
    connect(bNoweZlecenie, &QPushButton::clicked, this, [this] { RunHandler([this] { bNoweZlecenieClick(); }); });
    pasek->addWidget(bNoweZlecenie);
    auto etykieta = [&](const QString& napis, const char* nazwa, std::function<void()> f) {
        auto* b = new TwoxClickableLabel(this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->SetCaption(napis);
        b->setMinimumSize(b->sizeHint().width() + 16, 25);
        b->OnClick = [f](T_woxLabel*) { RunHandler(f); };
        pasek->addWidget(b);
    };
    etykieta(QStringLiteral("Sklonuj"), "bSklonuj", [this] { bSklonujClick(); });
    etykieta(QStringLiteral("Zlecenie dla sprzętu"), "bNoweDlaSprzetu", [this] { bNoweDlaSprzetuClick(); });
    etykieta(QStringLiteral("Dane kontaktowe"), "bKontakt", [this] { bKontaktClick(); });
    auto* bFaktura = new QPushButton(QStringLiteral("Wystaw fakturę"), this);
    bFaktura->setObjectName(QStringLiteral("bFaktura"));
    connect(bFaktura, &QPushButton::clicked, this, [this] { RunHandler([this] { bFakturaClick(); }); });
    pasek->addWidget(bFaktura);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // the grid panel's six labels take a row of their own above the list: beside the buttons
    // they would not fit a module tab of an ordinary screen
    panelGrida = TWoxPanelGrida::WeWlasnymWierszu(this, uklad);

    // the list with the selected order's lines beside it; the chart of the listed orders below
    auto* pionowy = new QSplitter(Qt::Vertical, this);
    auto* podzial = new QSplitter(pionowy);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Zlecenia serwisowe"));
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("termin"),
                               QStringLiteral("status"), QStringLiteral("wykonano"), QStringLiteral("sprzęt"),
                               QStringLiteral("klient"), QStringLiteral("netto"), QStringLiteral("brutto")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    const int szer[] = {32, 90, 76, 76, 120, 76, 200, 220, 80, 80};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    sg->OnGetCellColor3 = [kolumny](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* z = dynamic_cast<TSerwis*>(obj);
        if (sel || !z || kol < 0 || kol >= kolumny.size())
            return;
        const TColor k = KolorKomorkiSerwisu(*z, kolumny.at(kol), Date());
        if (k != clNone)
            tlo = ToQColor(k);
    };
    pPrawy = PanelLiniiZlecenia(podzial, sgDolny, [this]() -> TWoxList* {
        auto* z = dynamic_cast<TSerwis*>(sg->CurrentObject());
        return z ? z->GetUslugi() : nullptr;
    });
    podzial->setStretchFactor(0, 4);
    podzial->setStretchFactor(1, 1);
    pWykres = new QWidget(pionowy);
    pWykres->setObjectName(QStringLiteral("Wykres"));
    pionowy->setStretchFactor(0, 3);
    pionowy->setStretchFactor(1, 1);
    uklad->addWidget(pionowy, 1);

    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, const QString& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    pozycja(QStringLiteral("Nowe zlecenie"), QStringLiteral("Ctrl+Ins"), [this] { bNoweZlecenieClick(); });
    pozycja(QStringLiteral("Edycja"), QStringLiteral("Alt+Return"), [this] { Wybrane(); EdytujWybrany(sg); Refill(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Sklonuj zlecenie"), QString(), [this] { bSklonujClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj zlecenie..."), QStringLiteral("Ctrl+P"), [this] { akcja([](TSerwis& z) { z.WybierzWzorzecWydruku(); }); });
    pozycja(QStringLiteral("Drukuj krótkie zlecenie..."), QStringLiteral("Ctrl+R"), [this] { akcja([](TSerwis& z) { z.DrukujKrotkieZlecenie(); }); });
    pozycja(QStringLiteral("Drukuj dossier zlecenia..."), QString(), [this] { akcja([](TSerwis& z) { z.DrukujDossier(); }); });
    pm->addSeparator();
    pozycja(QStringLiteral("Przypisz sprzęt..."), QString(), [this] { PrzypiszSprzet(); });
    pozycja(QStringLiteral("Usuń przypisanie"), QString(), [this] { UsunPrzypisanie(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Zakończ zlecenie..."), QStringLiteral("Ctrl+Z"), [this] { akcja([](TSerwis& z) { z.Zakoncz(); }); });
    pozycja(QStringLiteral("Wystaw fakturę..."), QStringLiteral("Ctrl+F"), [this] { bFakturaClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj gwarancję..."), QStringLiteral("Ctrl+G"), [this] { akcja([](TSerwis& z) { z.DrukujGwarancje(); }); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj wykaz..."), QString(), [this] { DrukujWykazZlecen(sg); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Wybrane(); EdytujWybrany(sg); Refill(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    // print, PDF, send, list, table and more: "Więcej" drops down the grid's menu
    panelGrida->SetLabelTypeSet({ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltTabela, ltWiecej});
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    connect(tc, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

void TeSerwisy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    const bool pierwszy = !pokazany_;
    pokazany_ = true;
    RunHandler([this, pierwszy] {
        if (pierwszy)
            TePanelWykres::Przygotuj(pWykres, GlownaBelka, 11, Wykres, QStringLiteral("Serwis"));
        Refill();
    });
}

void TeSerwisy::Refill()
{
    if (!pokazany_)
        return;
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    TwoxTempList lista;
    TSerwis::WczytajZleceniaWgFiltra(&lista, tc->currentIndex(), GlownyFiltr ? GlownyFiltr->text() : QString(), od, do_,
                                     QString(), QString());
    WypelnijTabeleKlasy(&TSerwis::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TSerwis*>(obj);
                            if (!z)
                                return;
                            g->PutText(row, 1, z->Numer());
                            g->PutDate(row, 2, z->DataZlecenia());
                            g->PutDate(row, 3, std::floor(z->TerminWykonania()));
                            g->PutText(row, 4, z->Status());
                            g->PutDate(row, 5, z->DataWykonania());
                            g->PutText(row, 6, JoinScalarValues({z->NazwaSprzetu(), z->Marka(), z->Model()}));
                            g->PutText(row, 7, SafeDaneText(z->Klient(), 1));
                            g->PutCurrency(row, 8, z->SumaNetto(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 9, z->SumaBrutto(), pfKwotaBezWaluty);
                        },
                        this);
    if (Wykres)
        Wykres->WczytajListe(lista, true);
    sgClick();
}

TSerwis* TeSerwisy::Wybrane() const
{
    // no row chosen: the action cancels without a word, as every list does
    return static_cast<TSerwis*>(sg->RequireObject(&TSerwis::StaticClass()));
}

void TeSerwisy::akcja(const std::function<void(TSerwis&)>& f)
{
    TSerwis* z = Wybrane();
    f(*z);
    Refill();
}

void TeSerwisy::bNoweZlecenieClick()
{
    DodajIPokaz(sg, BazaZlecenSerwisowych(), new TSerwis(), false);
    Refill();
}

void TeSerwisy::bSklonujClick()
{
    TSerwis* z = Wybrane();
    DodajIPokaz(sg, BazaZlecenSerwisowych(), TSerwis::CreateKopia(z), false);
    Refill();
}

void TeSerwisy::bNoweDlaSprzetuClick()
{
    TSprzet* s = WybierzSprzet();
    DodajIPokaz(sg, BazaZlecenSerwisowych(), TSerwis::CreateDlaSprzetu(s), false);
    s->OdswiezStatystyki();
    Refill();
}

void TeSerwisy::bKontaktClick() { akcja([](TSerwis& z) { EdytujDaneKontaktowe(z.Klient()); }); }
void TeSerwisy::bFakturaClick() { akcja([](TSerwis& z) { z.WystawFakture(); }); }

void TeSerwisy::PrzypiszSprzet()
{
    TSerwis* z = Wybrane();
    if (TSprzet* s = z->GetSprzet())
        MsgErrorAbortJoin({QStringLiteral("To zlecenie ma już przypisany sprzęt!"), tssCrlf, z->GetZnacznikText(), tssCrlf,
                           s->GetZnacznikText()});
    TSprzet* s = WybierzSprzet();
    z->Lock();
    z->SetSprzet(s);
    z->Unlock();
    s->OdswiezStatystyki();
    Refill();
}

void TeSerwisy::UsunPrzypisanie()
{
    TSerwis* z = Wybrane();
    TSprzet* s = z->GetSprzet();
    if (!s)
        MsgErrorAbortJoin({QStringLiteral("To zlecenie nie ma przypisanego sprzętu!")});
    if (!MsgAskJoin({QStringLiteral("Czy usunąć przypisany sprzęt?"), tssCrlf, s->GetZnacznikText()}))
        return;
    z->Lock();
    z->SetSprzet(nullptr);
    z->Unlock();
    s->OdswiezStatystyki();
    Refill();
}

void TeSerwisy::sgClick()
{
    auto* z = dynamic_cast<TSerwis*>(sg->CurrentObject());
    pPrawy->setVisible(z != nullptr);
    sgDolny->setVisible(z != nullptr);
    PokazLinieZlecenia(sgDolny, z ? z->GetCzesci() : nullptr, z ? z->GetUslugi() : nullptr, this);
}

TColor KolorKomorkiSerwisu(const TSerwis& zlecenie, const QString& kolumna, TDateTime dzis)
{
    if (zlecenie.Zakonczone())
        return clNone;
    if (kolumna == QLatin1String("status"))
        return tssZolty;
    if (kolumna == QLatin1String("termin") && std::floor(zlecenie.TerminWykonania()) < std::floor(dzis))
        return tssZolty;
    return clNone;
}

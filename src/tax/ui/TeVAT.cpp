#include "tax/ui/TeVAT.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxNazwyKlas.h"
#include "printing/ui/PanelWykres.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "tax/ui/TeVAT_JPK.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/woxOknaRejestruVAT.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxCellGrid.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Colours of the register are kept as the program stores them: blue in the high byte.
QColor vatKolor(qint32 tkolor) { return QColor(tkolor & 0xFF, (tkolor >> 8) & 0xFF, (tkolor >> 16) & 0xFF); }

QColor vatPrzyciemnij(const QColor& c)
{
    return QColor(int(c.red() / 1.05), int(c.green() / 1.05), int(c.blue() / 1.05));
}

TwoxClickableLabel* vatLink(QHBoxLayout* pasek, QWidget* okno, const char* nazwa, const QString& napis, TWoxGlyph glif,
                            std::function<void()> akcja)
{
    return PrzyciskPaska(pasek, okno, napis, glif, std::move(akcja), nazwa);
}

const QStringList vatNaglowkiMiesiecy{
    QStringLiteral("lp"),          QStringLiteral("okres"),       QStringLiteral("status"),     QStringLiteral("pozycji"),
    QStringLiteral("należ."),      QStringLiteral("nalicz."),     QStringLiteral("inne"),       QStringLiteral("VAT należny"),
    QStringLiteral("VAT nalicz."), QStringLiteral("zgodne"),      QStringLiteral("JPK z p."),   QStringLiteral("JPK należny"),
    QStringLiteral("JPK nalicz."), QStringLiteral("JPK do p."),   QStringLiteral("data JPK"),   QStringLiteral("UPO"),
    QStringLiteral("do zapłaty"),  QStringLiteral("termin zapł."), QStringLiteral("zapłacono")};

void vatWierszMiesiaca(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* m = dynamic_cast<TMiesiacVAT*>(obj);
    if (!m)
        return;
    try {
        g->PutText(row, 1, m->NazwaMiesiaca());
        g->PutText(row, 2, m->Status());
        g->PutText(row, 3,
                   m->WpisowRecznych() != 0
                       ? QString::number(m->WpisowAutomatycznych()) + QLatin1Char('+') + QString::number(m->WpisowRecznych())
                       : QString::number(m->WpisowAutomatycznych()));
        g->PutCurrency(row, 4, Currency::fromInt(m->WpisowNalezny()), pfInteger);
        g->PutCurrency(row, 5, Currency::fromInt(m->WpisowNaliczony()), pfInteger);
        g->PutCurrency(row, 6, Currency::fromInt(m->WpisowInnych()), pfInteger);
        g->PutCurrency(row, 7, m->Miesieczny_PodatekNalezny(), pfKwotaBezWaluty);
        g->PutCurrency(row, 8, m->Miesieczny_PodatekNaliczony(), pfKwotaBezWaluty);
        g->PutBool(row, 9, m->KwotyZgodne(), pfCheck);
        g->PutCurrency(row, 10, m->PoleZapisane(39), pfKwotaBezWaluty);
        g->PutCurrency(row, 11, m->PoleZapisane(38), pfKwotaBezWaluty);
        g->PutCurrency(row, 12, m->PoleZapisane(48), pfKwotaBezWaluty);
        g->PutCurrency(row, 13, m->PoleZapisane(62), pfKwotaBezWaluty);
        g->PutDate(row, 14, m->GetMegaDateTime(7));
        g->PutBool(row, 15, !m->GetMegaString(12).isEmpty(), pfCheck);
        g->PutCurrency(row, 16, m->PoleZapisane(51), pfKwotaBezWaluty);
        // the due date's colour (an unpaid tax due soon or overdue) is the cell's, not markup
        g->PutDate(row, 17, m->TerminRozliczenia());
        row->SetText(17, IsoDateText(m->TerminRozliczenia()));
        g->PutDate(row, 18, m->DataZaplatyPodatku());
    } catch (const std::exception& e) {
        MsgErrorJoin({QStringLiteral("Problem ze strukturą danych. Skontaktuj się z pomocą techniczną."),
                      QStringLiteral("\r\n"), m->NazwaMiesiaca(), QStringLiteral("\r\n"), NazwaKlasyPolska(*m), m->sGUID()},
                     &e);
    }
}

} // namespace

TeVAT::TeVAT(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeVAT"));
    setWindowTitle(QStringLiteral("Miesiące VAT"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    belkaR = new TWoxBelkaFiltrujaca(this);
    belkaR->setObjectName(QStringLiteral("belkaR"));
    // one year at a time: the register is kept in months of a year
    belkaR->SetAllowMiesiac(false);
    belkaR->SetAllowRok(true);
    belkaR->Loaded();
    belkaR->SetTypOkresu(tzRok);
    belkaR->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
    pasek->addWidget(belkaR);
    vatLink(pasek, this, "bOdswiez", QStringLiteral("Odśwież"), b_Powtorz, [this] { Refill(); });
    vatLink(pasek, this, "bZaplata", QStringLiteral("Zapłata podatku"), b_Money, [this] { bZaplataClick(); });
    vatLink(pasek, this, "bJPK", QStringLiteral("JPK z deklaracją"), b_XML, [this] { bJPKClick(); });
    bBFK = vatLink(pasek, this, "bBFK", QStringLiteral("BFK/OFF/DI"), b_Help,
                   [] { TePomoc_Aktywna::PokazPDF(QStringLiteral("ksef/modul-vat-miesiac-ksef.pdf")); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);
    sgMiesiace = new TwoxGrid(pc);
    sgMiesiace->setObjectName(QStringLiteral("sgMiesiace"));
    sgMiesiace->SetColCount(int(vatNaglowkiMiesiecy.size()));
    sgMiesiace->SetColumnHeaders(vatNaglowkiMiesiecy);
    sgMiesiace->Loaded();
    pc->addTab(sgMiesiace, QStringLiteral("Miesiące"));
    pPodsumowanie = new QWidget(pc);
    pPodsumowanie->setObjectName(QStringLiteral("pPodsumowanie"));
    pc->addTab(pPodsumowanie, QStringLiteral("Podsumowanie"));
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { wypelnijPodsumowanie(); }); });

    pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    QAction* edycja = pozycja(QStringLiteral("Edycja..."), [this] { EdycjaClick(); });
    edycja->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    pm->addSeparator();
    pozycja(QStringLiteral("Zamknij"), [this] { ZamknijClick(); });
    pozycja(QStringLiteral("Otwórz z powrotem"), [this] { OtworzClick(); });
    pm->addSeparator();
    QMenu* korekta = pm->addMenu(QStringLiteral("Korekta"));
    connect(korekta->addAction(QStringLiteral("Przygotuj korektę tego miesiąca")), &QAction::triggered, this,
            [this] { RunHandler([this] { KorektaClick(); }); });
    aKwartalny = pozycja(QStringLiteral("Kwartalny"), [this] { KwartalnyClick(); });
    aKwartalny->setCheckable(true);
    pm->addSeparator();
    pozycja(QStringLiteral("JPK z deklaracją"), [this] { bJPKClick(); });
    connect(pm, &QMenu::aboutToShow, this, [this] { sgClick(); });
    sgMiesiace->PopupMenu = pm;
    sgMiesiace->OnClick = [this](QObject*) { sgClick(); };
    sgMiesiace->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sgMiesiace);
            Refill();
        });
    };
    sgMiesiace->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&,
                                     QFont& font) {
        auto* m = dynamic_cast<TMiesiacVAT*>(obj);
        if (sel || !m)
            return;
        TKoloryWiersza k;
        m->KoloryWiersza(k);
        font.setBold(k.Pogrubienie);
        font.setItalic(k.Kursywa);
        if (k.Tlo >= 0)
            brush = vatKolor(k.Tlo);
        if (!m->Kwartalny()) {
            if ((col == 11 && m->PoleZapisane(38) != m->Miesieczny_PodatekNalezny()) ||
                (col == 12 && m->PoleZapisane(48) != m->Miesieczny_PodatekNaliczony()))
                brush = vatKolor(4904703);
        }
        if (col >= 9 && col <= 15)
            brush = vatPrzyciemnij(brush.isValid() ? brush : QColor(Qt::white));
        if (col == 17 && !m->PodatekZaplacony() && m->TerminRozliczenia() != 0) {
            const double dzien = std::trunc(m->TerminRozliczenia());
            if (dzien < Date())
                pismo = QColor(0xA6, 0x1A, 0x32);
            else if (dzien - 14 < Date())
                pismo = QColor(Qt::darkBlue);
            if (dzien - 14 < Date())
                font.setBold(true);
        }
    };
}

TeVAT::~TeVAT() = default;

void TeVAT::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    bBFK->setVisible(Rok() == 2026);
    wypelnione_ = true;
    // the chart of "Podsumowanie" is made with the window, so each refill can load it
    RunHandler([this] { TePanelWykres::Przygotuj(pPodsumowanie, belkaR, 7, panel_, QStringLiteral("Rejestr VAT")); });
    RunHandler([this] { Refill(); });
}

int TeVAT::Rok()
{
    const TDateTime od = belkaR->GetDataOd();
    return od != 0 ? DateTimeToQDate(od).year() : DateTimeToQDate(Date()).year();
}

void TeVAT::Refill()
{
    if (!wypelnione_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        auto nowa = std::make_unique<TwoxTempList>();
        for (TMiesiacVAT* m : MiesiaceVATRoku(Rok()))
            nowa->AddItem(m);
        WypelnijTabeleKlasy(&TMiesiacVAT::StaticClass(), sgMiesiace, nowa.get(), 0, false, vatWierszMiesiaca, this);
        lista_ = std::move(nowa);
        wypelnijPodsumowanie();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    sgClick();
}

void TeVAT::wypelnijPodsumowanie()
{
    // the year's months as bars of the tax due and the tax deducted, month by month; a panel
    // the user hid stays hidden
    if (lista_ && panel_ && !panel_->isHidden())
        panel_->WczytajListe(*lista_, true);
}

TMiesiacVAT* TeVAT::Wybrany()
{
    auto* m = dynamic_cast<TMiesiacVAT*>(sgMiesiace->RequireObject(&TMiesiacVAT::StaticClass()));
    if (!m)
        AbortMsg();
    return m;
}

void TeVAT::sgClick()
{
    auto* m = dynamic_cast<TMiesiacVAT*>(sgMiesiace->CurrentObject());
    aKwartalny->setEnabled(m && !m->Zamkniety());
    aKwartalny->setChecked(m && m->Kwartalny());
}

void TeVAT::bZaplataClick()
{
    Wybrany()->ZaplataPodatku();
    Refill();
}

void TeVAT::bJPKClick()
{
    Wybrany()->PokazJPK();
    Refill();
}

void TeVAT::EdycjaClick()
{
    Wybrany();
    sgMiesiace->EditSelected();
    Refill();
}

void TeVAT::ZamknijClick()
{
    Wybrany()->Zamknij();
    Refill();
}

void TeVAT::OtworzClick()
{
    Wybrany()->Otworz();
    Refill();
}

void TeVAT::KorektaClick()
{
    Wybrany()->Koryguj();
    Refill();
}

void TeVAT::KwartalnyClick()
{
    TMiesiacVAT* m = Wybrany();
    PrzelaczRozliczenieKwartalne(*m);
    sgMiesiace->InvalidateGrid();
    sgClick();
}

// ---- Start ----

void ZarejestrujOknaRejestruVAT()
{
    ZarejestrujRejestrVAT();
    ZarejestrujOkno(QStringLiteral("TeVAT"), FormClassOf<TeVAT>());
    MiesiacVATHooks.OknoMiesiaca = [](TMiesiacVAT& m) { return TeVAT_Miesiac::Pokaz(m); };
    MiesiacVATHooks.OknoJPK = [](TMiesiacVAT& m) { return TeVAT_JPK::Pokaz(m); };
}

/*
 * Shows the patients in a modal window and hands the chosen one back to the caller of Wybierz(),
 * or null on cancel. A change of the letter tab or of the filter text leads to Refill, which loads
 * a fresh list, fills the grid from it, keeps it in lista_ and lets sgClick redraw the card on the
 * right. The grid's current object is the one record of the choice: the card, the editor and the
 * result read it from there. Grid and lista_ belong together, so neither is replaced alone.
 */
#include "modules/medical/ui/TePacjenci_Wybierz.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "modules/medical/ui/TePacjenci.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/ui/woxGabinetWspolne.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

TePacjenci_Wybierz::TePacjenci_Wybierz(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TePacjenci_Wybierz"));
    setWindowTitle(QStringLiteral("Wybierz pacjenta"));
    resize(860, 560);
    auto* uklad = new QVBoxLayout(this);
    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    ZakladkiLiterPacjentow(ts);
    uklad->addWidget(ts);
    auto* filtr = new QHBoxLayout;
    filtr->addWidget(new QLabel(QStringLiteral("Filtruj: "), this));
    eFiltr = new TwoxFiltrEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    filtr->addWidget(eFiltr, 1);
    uklad->addLayout(filtr);
    auto* srodek = new QHBoxLayout;
    uklad->addLayout(srodek, 1);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Pacjenci"));
    // The column order is shared: the captions, the widths, the cell indices 1 to 4 in Refill, the
    // footer rule for column 3 and the colour rule for column 1 have to change together.
    sg->SetColCount(5);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("nazwisko imię"), QStringLiteral("PESEL"), QStringLiteral("wiek"),
                          QStringLiteral("miasto")});
    const int szerokosci[] = {32, 200, 100, 50, 120};
    for (int i = 0; i < 5; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    BezSumyWStopce(sg, {3});
    srodek->addWidget(sg, 3);
    auto* prawa = new QVBoxLayout;
    lbNazwa = new QLabel(this);
    lbNazwa->setObjectName(QStringLiteral("lbNazwa"));
    lbNazwa->setWordWrap(true);
    lbNazwa->installEventFilter(this);
    prawa->addWidget(lbNazwa);
    lbDane = new QPlainTextEdit(this);
    lbDane->setObjectName(QStringLiteral("lbDane"));
    lbDane->setReadOnly(true);
    // A text edit gets its mouse events on its viewport, so a filter on lbDane itself would miss
    // the double click.
    lbDane->viewport()->installEventFilter(this);
    prawa->addWidget(lbDane, 1);
    bWybierz = new QPushButton(QStringLiteral("Wybierz"), this);
    bWybierz->setObjectName(QStringLiteral("bWybierz"));
    bWybierz->setDefault(true);
    connect(bWybierz, &QPushButton::clicked, this, [this] { RunHandler([this] { bWybierzClick(); }); });
    prawa->addWidget(bWybierz);
    srodek->addLayout(prawa, 1);

    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bWybierzClick(); }); };
    // The name column is pale yellow unless its cell is selected; the current object's row is
    // written in 11 points, selected or not.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor&, bool&, QFont& font) {
        if (obj && !sel && kol == 1)
            brush = QColor(255, 240, 194);
        if (obj && obj == sg->CurrentObject())
            font.setPointSize(11);
    };
    // Connected after ZakladkiLiterPacjentow has filled the tabs, so adding them starts no reload;
    // the first load waits for showEvent.
    connect(ts, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refill(); }); });

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    auto akcja = [this](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        DodajAkcjeMenu(this, pm, napis, skrot, std::move(f));
    };
    akcja(QStringLiteral("&Nowy pacjent"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { bNowyPacjentClick(); });
    akcja(QStringLiteral("Edycja"), QKeySequence(Qt::ALT | Qt::Key_Return), [this] { EdycjaClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Drukuj kartę pacjenta"), QKeySequence(Qt::CTRL | Qt::Key_P),
          [this] { static_cast<TPacjent*>(sg->RequireObject(&TPacjent::StaticClass()))->WybierzWzorzecWydruku(); });
    akcja(QStringLiteral("Drukuj wykaz pacjentów"), QKeySequence(), nullptr);
    akcja(QStringLiteral("Umów wizytę"), QKeySequence(Qt::CTRL | Qt::Key_T), nullptr);
    pm->addSeparator();
    akcja(QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    sg->PopupMenu = pm;
}

// The grid is a child widget and is deleted by the base class, after lista_ has gone. Filling it
// with an empty list first keeps it from holding rows of a list that no longer exists.
TePacjenci_Wybierz::~TePacjenci_Wybierz()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

TPacjent* TePacjenci_Wybierz::Wybierz()
{
    TePacjenci_Wybierz okno;
    if (okno.exec() != QDialog::Accepted)
        return nullptr;
    // Read while okno still stands, because its destructor empties the grid.
    return okno.Wybrany();
}

void TePacjenci_Wybierz::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { Refill(); });
}

void TePacjenci_Wybierz::Refill()
{
    auto nowa = std::make_unique<TwoxTempList>();
    WczytajPacjentow(*nowa, eFiltr->text().trimmed(), LiteraZakladki(ts));
    WypelnijTabeleKlasy(&TPacjent::StaticClass(), sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* p = dynamic_cast<TPacjent*>(obj);
        if (!p)
            return;
        const TDane* d = p->Odbiorca();
        g->PutText(row, 1, d->Nazwisko() + QLatin1Char(' ') + d->Imie());
        g->PutText(row, 2, d->PESEL());
        KomorkaLiczby(g, row, 3, p->Wiek(), WiekTekst(p));
        g->PutText(row, 4, d->Miasto());
    });
    // The old list is released here, once the grid has been filled from the new one; released
    // earlier, it would leave the grid on rows already gone.
    lista_ = std::move(nowa);
    sgClick();
}

TPacjent* TePacjenci_Wybierz::Wybrany() const { return dynamic_cast<TPacjent*>(sg->CurrentObject()); }

void TePacjenci_Wybierz::sgClick()
{
    TPacjent* p = Wybrany();
    if (!p) {
        lbNazwa->clear();
        lbDane->clear();
        return;
    }
    const TDane* d = p->Odbiorca();
    // The picture tag and the line break make this label rich text, so name and PESEL are escaped:
    // a name with "<" would otherwise be read as markup. lbDane takes plain text and needs no
    // escaping.
    lbNazwa->setText(TwoxGly::ImgTag(DaneGlyph(d)) + QLatin1Char(' ') + QString(d->Imie() + QLatin1Char(' ') + d->Nazwisko()).toHtmlEscaped() +
                     QStringLiteral("<br>") + d->PESEL().toHtmlEscaped());
    lbDane->setPlainText(DaneWLiniach(d));
}

void TePacjenci_Wybierz::bWybierzClick()
{
    // Called for its check alone, the result is dropped. It stands before accept(), so an error
    // raised here leaves the window open.
    sg->RequireObject(&TPacjent::StaticClass());
    accept();
}

void TePacjenci_Wybierz::bNowyPacjentClick()
{
    DodajIPokaz(sg, BazaPacjentow(), new TPacjent(), false);
    sgClick();
}

void TePacjenci_Wybierz::EdycjaClick()
{
    sg->RequireObject(&TPacjent::StaticClass());
    TWoxBaseObject* biezacy = sg->CurrentObject();
    EdytujWybrany(sg);
    Refill();
    // Refill rebuilds the rows, so the edited patient is looked up again by object. A changed
    // surname may have moved the patient out of the letter tab; the row is then negative and the
    // selection stays as Refill left it.
    const int wiersz = sg->RowOfObject(biezacy);
    if (wiersz >= 0)
        sg->SetRow(wiersz);
    // Refill has drawn the card for its own current row; it is drawn again for the row just set.
    sgClick();
}

bool TePacjenci_Wybierz::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (obj == lbNazwa || obj == lbDane->viewport())) {
        RunHandler([this] { EdycjaClick(); });
        // The double click is used up here, so the text edit does not also select the word under
        // the mouse.
        return true;
    }
    return TwoxForm::eventFilter(obj, event);
}

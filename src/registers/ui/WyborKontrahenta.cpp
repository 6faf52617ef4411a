/*
 * Finds a contractor for the rest of the program, by number, by text or from a grid the user
 * filters, and installs these searches as the hooks of the party panel. WybierzKontrahenta first
 * tries a valid NIP or PESEL directly and opens the dialog only when that doesn't give exactly one
 * match. In the dialog, the text, letter and kind filters all lead to Odswiez, which refills the
 * grid through wyborFiltruj; editing, deleting and adding end in the same refill. The chosen
 * contractor is read from the grid after the dialog is accepted, and a search without a choice
 * ends in AbortMsg.
 */
#include "registers/ui/WyborKontrahenta.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStrings.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxKontrahent.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

namespace {

// Drops everything but digits, so "12-34 5" and "12345" compare as equal.
QString wyborCyfry(const QString& text)
{
    QString d;
    for (QChar c : text)
        if (c.isDigit())
            d += c;
    return d;
}

// Cuts text longer than max and adds an ellipsis, so the result can be max + 1 characters long.
// With slowa it cuts at the last break at or before max, or at max if there is none. For "ul.
// Długa 15" and max 8 that gives "ul…", and without slowa "ul. Dług…".
QString wyborSkroc(const QString& text, int max, bool slowa)
{
    if (text.size() <= max)
        return text;
    int cut = max;
    if (slowa) {
        static const QString breaks = QStringLiteral("\r\n ,.;");
        // Starting at max itself is in range, because the text is longer than max here, and lets a
        // word that ends exactly there stay whole. Stopping above 0 keeps a leading break from
        // emptying the text.
        for (int i = max; i > 0; --i)
            if (breaks.contains(text.at(i))) {
                cut = i;
                break;
            }
    }
    QString head = text.left(cut);
    // Removes the separators left at the cut, so the ellipsis follows a letter or digit directly.
    while (!head.isEmpty() && (head.back().isSpace() || QStringLiteral(",.;").contains(head.back())))
        head.chop(1);
    return head + QChar(0x2026);
}

// A NIP or PESEL is looked for by its digits, so one typed with dashes finds one stored
// without them; any other text goes to the full-text filter.
void wyborFiltruj(const QString& text, const QString& initial, int kind, TWynikFiltrowania& w)
{
    if (!SprawdzNIP(text) && !SprawdzPESEL(text)) {
        TKontrahent::Filtruj(text, initial, w, QString(), kind);
        return;
    }
    const QString wanted = wyborCyfry(text);
    TWynikFiltrowania all;
    // The empty text asks for all contractors of the given letter and kind; the number is then
    // compared here, digits against digits.
    TKontrahent::Filtruj(QString(), initial, all, QString(), kind);
    w.Znaleziono = true;
    // The list is created even when nothing matches, so the caller gets an empty list, which
    // clears the grid, and not a null one, which leaves the old rows.
    w.Lista = std::make_unique<TwoxTempList>();
    for (int i = 0; all.Lista && i < all.Lista->Count(); ++i)
        if (auto* k = dynamic_cast<TKontrahent*>(all.Lista->GetItem(i));
            k && (wyborCyfry(k->Dane()->NIP()) == wanted || wyborCyfry(k->Dane()->PESEL()) == wanted))
            w.Lista->AddItem(k);
}

// Adds a contractor through its editor; refused ones are freed.
TKontrahent* wyborDodajNowego()
{
    auto* k = new TKontrahent(0, nullptr);
    // The party data takes the GUID of its contractor before the editor opens on it.
    k->Dane()->SetDaneGUID(k->sGUID());
    // Until AddItem the new object belongs to this function alone, so a refused one has to be
    // deleted here. After AddItem the base holds it, and callers must not free the returned
    // pointer.
    if (!k->Edytuj()) {
        delete k;
        return nullptr;
    }
    BazaKontrahentow()->AddItem(k);
    return k;
}

} // namespace

// The star comes first, so it is the entry selected when FormShow fills the box; the 25 letters
// after it leave out X.
QStringList LiteryFiltru()
{
    QStringList l{QStringLiteral("*")};
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'X')
            l << QString(QLatin1Char(c));
    return l;
}

TeKontrahenci_Wybierz::TeKontrahenci_Wybierz(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz kontrahenta"));
    resize(900, 520);
    auto* lay = new QGridLayout(this);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("'Kontrahenci"));
    sg->SetColCount(5);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("NIP"), QStringLiteral("nazwa"), QStringLiteral("adres"),
                          QStringLiteral("miasto")});
    const int widths[5] = {32, 40, 677, 56, 64};
    for (int i = 0; i < 5; ++i)
        sg->SetColWidth(i, widths[i]);
    sg->Loaded();
    // The grid spans eight rows, one for each control in the right column; another control there
    // needs a larger span.
    lay->addWidget(sg, 0, 0, 8, 1);

    lbEdycja1 = new QPushButton(QStringLiteral("Edycja"), this);
    lbUsu1 = new QPushButton(QStringLiteral("Usuń"), this);
    bDodajNowego = new QPushButton(QStringLiteral("Dodaj nowego Ctrl+N"), this);
    auto* lbInfo = new QPushButton(QStringLiteral("Więcej"), this);
    filtrLitera = new QComboBox(this);
    filtrLitera->setToolTip(QStringLiteral("- na literę"));
    filtrRodzaj = new QComboBox(this);
    filtrRodzaj->setToolTip(QStringLiteral("- wszyscy"));
    eFiltr = new TwoxFiltrEdit(this);
    eFiltr->setToolTip(QStringLiteral("Wyszukaj według NIP lub fragmentu nazwy"));
    bGotowe = new QPushButton(QStringLiteral("Wybierz"), this);
    bGotowe->setDefault(true);
    int r = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{lbEdycja1, lbUsu1, bDodajNowego, lbInfo, filtrLitera, filtrRodzaj, eFiltr, bGotowe})
        lay->addWidget(w, r++, 1);

    auto* pm = new QMenu(this);
    QAction* wybierz = pm->addAction(QStringLiteral("Wybierz tego"));
    wybierz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    pm->addSeparator();
    QAction* dodaj = pm->addAction(QStringLiteral("Dodaj nowego"));
    dodaj->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* edycja = pm->addAction(QStringLiteral("&Edycja"));
    edycja->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    QAction* usun = pm->addAction(QStringLiteral("Usuń"));
    usun->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pm->addSeparator();
    QAction* zamknij = pm->addAction(QStringLiteral("Zamknij"));
    zamknij->setShortcut(QKeySequence(Qt::Key_Escape));
    // Adding the actions to the window as well makes their shortcuts work while the menu is
    // closed.
    addActions(pm->actions());
    sg->PopupMenu = pm;
    lbInfo->setMenu(pm);

    // Wraps a method as a slot that runs inside RunHandler, so a button and its menu entry take
    // the same path and exceptions are handled there, not thrown into Qt.
    auto run = [this](void (TeKontrahenci_Wybierz::*m)()) { return [this, m] { RunHandler([this, m] { (this->*m)(); }); }; };
    connect(bGotowe, &QPushButton::clicked, this, run(&TeKontrahenci_Wybierz::bGotoweClick));
    connect(wybierz, &QAction::triggered, this, run(&TeKontrahenci_Wybierz::bGotoweClick));
    connect(lbEdycja1, &QPushButton::clicked, this, run(&TeKontrahenci_Wybierz::lbEdycjaClick));
    connect(edycja, &QAction::triggered, this, run(&TeKontrahenci_Wybierz::lbEdycjaClick));
    connect(lbUsu1, &QPushButton::clicked, this, run(&TeKontrahenci_Wybierz::bUsunClick));
    connect(usun, &QAction::triggered, this, run(&TeKontrahenci_Wybierz::bUsunClick));
    connect(bDodajNowego, &QPushButton::clicked, this, run(&TeKontrahenci_Wybierz::Dodajnowego1Click));
    connect(dodaj, &QAction::triggered, this, run(&TeKontrahenci_Wybierz::Dodajnowego1Click));
    connect(zamknij, &QAction::triggered, this, &QDialog::reject);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bGotoweClick(); }); };
    eFiltr->OnChange = [this](T_woxEdit*) { RunHandler([this] { Odswiez(); }); };
    connect(filtrLitera, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { Odswiez(); }); });
    connect(filtrRodzaj, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { Odswiez(); }); });
    // Colours only the name column, and leaves selected rows alone so the selection stays visible.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* k = dynamic_cast<TKontrahent*>(obj);
        if (!k || sel || ACol != 2)
            return;
        const QColor c = KolorNazwy(*k->Dane());
        if (c.isValid())
            brush = c;
    };
}

// A missing Firma is tested first, so such a row is green even if its name also has a forbidden
// character. A name such as "ABC*" or one with a line break gives amber; an invalid colour means
// the cell keeps its normal background.
QColor TeKontrahenci_Wybierz::KolorNazwy(const TDane& Dane)
{
    if (Dane.Firma().isEmpty())
        return QColor(0xE0, 0xEA, 0xB5);
    static const QString bad = QStringLiteral("`*$<>\r\n\t");
    const QString name = Dane.Nazwa();
    for (QChar c : bad)
        if (name.contains(c))
            return QColor(0xFF, 0xD6, 0x4A);
    return QColor();
}

// The order must follow the column headers from NIP on, because Odswiez puts text c into column c
// + 1 and leaves column 0, "lp", alone. The address is shortened at a word break, the town at
// exactly 48 characters.
QStringList TeKontrahenci_Wybierz::TekstyWiersza(const TDane& Dane)
{
    return {Dane.NIP(), Dane.Nazwa(), wyborSkroc(Dane.Adres(), 48, true), wyborSkroc(Dane.Miasto(), 48, false)};
}

void TeKontrahenci_Wybierz::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The filters are filled on the first show only; doing it again would reset what the user has
    // chosen. The focus goes to the grid on each show.
    if (!pokazany_) {
        pokazany_ = true;
        RunHandler([this] { FormShow(); });
    }
    sg->setFocus();
}

void TeKontrahenci_Wybierz::FormShow()
{
    // Clearing and filling the boxes changes their current index, and each change would call
    // Odswiez. The flag holds these calls back, and one refill follows at the end.
    odswiezaj_ = false;
    filtrRodzaj->clear();
    // The position in this list is the kind number passed to the filter, from 0 for everyone to 3
    // for employees, so the order can't be changed on its own.
    filtrRodzaj->addItems({QStringLiteral("- wszyscy"), QStringLiteral("nabywcy"), QStringLiteral("dostawcy"),
                           QStringLiteral("pracownicy")});
    filtrLitera->clear();
    filtrLitera->addItems(LiteryFiltru());
    odswiezaj_ = true;
    Odswiez();
}

void TeKontrahenci_Wybierz::Odswiez()
{
    if (!odswiezaj_)
        return;
    // Override cursors are stacked, so each one set must be restored once on both ways out. The
    // exception is passed on after that.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TWynikFiltrowania w;
        // A box with no selection has index -1, which counts here as 0, everyone.
        wyborFiltruj(eFiltr->text(), filtrLitera->currentText(), qMax(0, filtrRodzaj->currentIndex()), w);
        if (w.Lista) {
            sg->Fill(&TKontrahent::StaticClass(), w.Lista.get(),
                     [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                         auto* k = dynamic_cast<TKontrahent*>(obj);
                         if (!k)
                             return;
                         const QStringList t = TekstyWiersza(*k->Dane());
                         for (int c = 0; c < t.size(); ++c)
                             g->PutText(row, c + 1, t[c]);
                     },
                     0, false);
        }
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
}

TKontrahent* TeKontrahenci_Wybierz::Wybrany() const
{
    return dynamic_cast<TKontrahent*>(sg->RequireObject(&TKontrahent::StaticClass()));
}

void TeKontrahenci_Wybierz::bGotoweClick()
{
    // The contractor isn't stored here: WybierzKontrahenta reads the current row from the grid
    // after the dialog closes.
    Wybrany();
    accept();
}

void TeKontrahenci_Wybierz::lbEdycjaClick()
{
    TKontrahent* k = Wybrany();
    // The refill is needed because an edited contractor may no longer match the filters or may
    // show other texts.
    if (k->Edytuj())
        Odswiez();
}

void TeKontrahenci_Wybierz::bUsunClick()
{
    sg->DeleteSelected(true);
    Odswiez();
}

void TeKontrahenci_Wybierz::Dodajnowego1Click()
{
    if (TKontrahent* k = wyborDodajNowego()) {
        // The refill comes first, since the new contractor has no row to select until then.
        Odswiez();
        sg->SelectObject(k);
    }
}

void WybierzKontrahenta(const QString& Text, const QString& Caption, TWynikWyboruKontrahenta& Result)
{
    Result = TWynikWyboruKontrahenta();
    // A single match is returned without opening the dialog. With none or several, the same text
    // becomes the dialog's filter and the user decides.
    if (SprawdzNIP(Text) || SprawdzPESEL(Text)) {
        TWynikFiltrowania w;
        wyborFiltruj(Text, QString(), 0, w);
        if (w.Lista && w.Lista->Count() == 1) {
            Result.OK = true;
            Result.Kontrahent = dynamic_cast<TKontrahent*>(w.Lista->GetItem(0));
            return;
        }
    }
    {
        // The dialog lives in its own block: the contractor is read while the grid still exists,
        // and the window is gone before AbortMsg runs.
        TeKontrahenci_Wybierz w;
        w.eFiltr->setText(Text);
        if (!Caption.isEmpty())
            w.setWindowTitle(Caption);
        if (w.exec() == QDialog::Accepted) {
            Result.Kontrahent = dynamic_cast<TKontrahent*>(w.sg->CurrentObject());
            Result.OK = Result.Kontrahent != nullptr;
        }
    }
    // wyborWybierzDane uses the contractor right after this call without a test, so it depends on
    // AbortMsg not returning.
    if (!Result.OK)
        AbortMsg();
}

namespace {

void wyborWybierzDane(TWynikWyboru& wynik)
{
    wynik = TWynikWyboru();
    TWynikWyboruKontrahenta r;
    WybierzKontrahenta(QString(), QString(), r);
    wynik.OK = true;
    // The panel receives a copy of the party data, not the object that belongs to the contractor
    // in the base.
    wynik.Dane = TDane::CreateCopy(r.Kontrahent->Dane());
}

void wyborDodajDane(TWynikWyboru& wynik)
{
    wynik = TWynikWyboru();
    // A refused editor leaves the result as it was reset above. A confirmed contractor stays in
    // the base whatever the panel does with the copy.
    if (TKontrahent* k = wyborDodajNowego()) {
        wynik.OK = true;
        wynik.Dane = TDane::CreateCopy(k->Dane());
    }
}

// The party panel's search by NIP: an invalid NIP is refused; the white list, the REGON register
// and the contractor base are offered together, the official data first.
void wyborZnajdz(const QString& tekst, int mode, TWynikWyboru& wynik)
{
    wynik = TWynikWyboru();
    TWynikDanych d;
    TKontrahent::DaneWgNIP(tekst.trimmed(), quint16(mode), d);
    wynik.OK = d.OK;
    // The data found is handed over, not copied, so d no longer holds it.
    wynik.Dane = std::move(d.Dane);
}

} // namespace

// Must run before a party panel or document editor uses these global hooks.
void ZainstalujWyborKontrahenta()
{
    ProceduraWyboru = wyborWybierzDane;
    ProceduraDodawania = wyborDodajDane;
    ProceduraWyszukiwania = wyborZnajdz;
    WybierzKontrahentaProc = [](const QString& search, int) {
        TWybranyKontrahent w;
        TWynikWyboruKontrahenta r;
        WybierzKontrahenta(search, QString(), r);
        w.Znaleziony = r.OK;
        // Unlike the panel hooks, this one gives out the contractor's own party data, so the
        // receiver must not free it and may use it only while the contractor exists.
        w.Dane = r.Kontrahent ? r.Kontrahent->Dane() : nullptr;
        return w;
    };
}

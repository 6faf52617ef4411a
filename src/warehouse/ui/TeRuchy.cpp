/*
 * Shows warehouse movements and lets the user change them: a single movement, those of one
 * document or one item, the whole set split by how well it is linked, and proposed corrections to
 * stock. The list windows share one cycle: Refill gathers objects into a temporary list,
 * WypelnijTabele loads the grid from it, and only then does the new list replace the one kept in a
 * member, so the grid does not refer to a freed list. Edits and deletions go through the grid and
 * end in another Refill. Typed quantities pass through CzytajIlosc before they are stored. Other
 * code reaches several of these windows through hooks, which ZarejestrujOknaMagazynu has to set
 * first.
 */
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/ui/TeMagazyn.h"
#include "warehouse/ui/TeOpakowanie.h"
#include "warehouse/ui/TeProcedury.h"
#include "warehouse/ui/TeProdukcja.h"
#include "warehouse/ui/TeRemanenty.h"
#include "warehouse/ui/TeSpisy.h"
#include "warehouse/ui/TeTowar.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "warehouse/ui/TeTowary.h"

#include "core/woxDefs.h"
#include "core/woxUtils.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxLiczby.h"
#include "core/woxStrings.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/Wox_dm_Faktury.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/woxBazy.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/woxAktualizacjaStanow.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

namespace {

// The table starts with no rows and takes its column count from the headings, so a caller sets the
// row count before it writes with ustawWiersz.
QTableWidget* nowaTabela(QWidget* parent, const QStringList& naglowki)
{
    auto* t = new QTableWidget(0, naglowki.size(), parent);
    t->setHorizontalHeaderLabels(naglowki);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Writes texts from column 0 on. Texts beyond the last column are dropped, and columns with no
// text keep what they had. The row must already exist. The table owns the new items and deletes
// those they replace.
void ustawWiersz(QTableWidget* t, int wiersz, const QStringList& teksty)
{
    for (int k = 0; k < teksty.size() && k < t->columnCount(); ++k)
        t->setItem(wiersz, k, new QTableWidgetItem(teksty[k]));
}

// A zero date stands for no date and gives an empty text; formatted, it would show as a day in
// 1899.
QString dataCzas(TDateTime d) { return d == 0 ? QString() : DateTimeToQDateTime(d).toString(QStringLiteral("yyyy-MM-dd hh:mm")); }
QString tekstDaty(TDateTime d) { return d == 0 ? QString() : DateTimeToQDateTime(d).toString(QStringLiteral("yyyy-MM-dd")); }

// The description of a document and its client, as the movement windows head them.
void opisDokumentu(TWoxBaseObject* d, QString& opis, QString& kontrahent)
{
    // Invoices are asked directly for their name, number, date and buyer; other documents are
    // described from their index entry below. In both cases JoinValues puts the parts together
    // with the same separator.
    if (auto* f = dynamic_cast<TFaBazowa*>(d)) {
        opis = JoinValues(QStringLiteral(" · "), {f->NazwaDokumentu(), f->Numer(), tekstDaty(f->DataWystawienia())});
        kontrahent = JoinValues(QStringLiteral(" · "), {f->NIPnabywcy(), f->NazwaNabywcy()});
        return;
    }
    TIndeks* ix = d->GetIndeks();
    // The class name serves as the kind of document, without its leading T: TZamowienie would read
    // as Zamowienie. A name that starts otherwise is shown whole.
    QString k = d->ClassName();
    opis = JoinValues(QStringLiteral(" · "), {k.startsWith(QLatin1Char('T')) ? k.mid(1) : k, ix->Numer, tekstDaty(ix->Data)});
    kontrahent = JoinValues(QStringLiteral(" · "), {ix->NIPklienta(), ix->NazwaKlienta()});
}

// A Windows colour keeps red in its lowest byte, so the number cannot be handed to QColor as it
// is. For example 4904703 is 4AD6FF in hexadecimal, which gives red 255, green 214, blue 74.
QColor kolorWin(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// The movement list's own period bar: day, week, month, quarter, year, another date or all.
TWoxBelkaFiltrujaca* belkaRuchow(QWidget* parent)
{
    auto* b = new TWoxBelkaFiltrujaca(parent);
    b->SetAllowKazdyOkres();
    b->Loaded();
    return b;
}

// The layout only places the button; parent owns it, so callers may keep the returned pointer for
// as long as the window lives.
QPushButton* przycisk(QLayout* l, QWidget* parent, const QString& tekst)
{
    auto* b = new QPushButton(tekst, parent);
    l->addWidget(b);
    return b;
}

} // namespace

// Turns typed text into a quantity using whole numbers only, so no rounding creeps in. For "-1
// 234,5" the text becomes "-1234.5", the whole part 1234, the fraction 5000, together 12345000
// units, negated at the end. On false wynik is left as it was, because it is assigned only after
// the checks have passed.
bool CzytajIlosc(const QString& tekst, Currency& wynik)
{
    QString t = tekst.trimmed();
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    // The sign is taken off and remembered apart from the digits. In "-0,5" the whole part is 0,
    // which cannot carry a minus, so reading it with its sign would give plus one half.
    const bool minus = t.startsWith(QLatin1Char('-'));
    if (minus || t.startsWith(QLatin1Char('+')))
        t = t.mid(1);
    const QStringList czesci = t.split(QLatin1Char('.'));
    // A second separator is refused, and so is a missing whole part: ",5" fails, while "5," passes
    // and means 5.
    if (czesci.size() > 2 || czesci[0].isEmpty())
        return false;
    bool ok = true;
    qint64 calosc = czesci[0].toLongLong(&ok);
    // The limit is checked before the multiplication by Scale. At the limit itself the product is
    // 9000000000000000, well inside 64 bits.
    if (!ok || calosc > 900000000000LL)
        return false;
    qint64 ulamek = 0;
    if (czesci.size() == 2) {
        // A fifth decimal is refused rather than rounded, so the stored quantity is what the user
        // typed.
        if (czesci[1].size() > 4)
            return false;
        // Padding on the right turns the decimals into units of the fourth place: "5" becomes
        // 5000, "25" becomes 2500 and "05" becomes 0500, that is 500.
        ulamek = czesci[1].isEmpty() ? 0 : czesci[1].leftJustified(4, QLatin1Char('0')).toLongLong(&ok);
        if (!ok)
            return false;
    }
    const qint64 j = calosc * Currency::Scale + ulamek;
    wynik = Currency::fromUnits(minus ? -j : j);
    return true;
}

QString TekstIlosci(Currency c) { return CurrMinDotText(c); }

QColor KolorRuchuRecznego() { return QColor(255, 250, 225); }
// Amber, the program's mark of a missing value (Windows colour 4904703).
QColor KolorBraku() { return kolorWin(4904703); }
QColor KolorNazwanegoWPozycji() { return kolorWin(clGray); }

// ---- TeRuch ----

TeRuch::TeRuch(TRuch& ruch, QWidget* owner) : TwoxForm(owner), ruch_(ruch)
{
    // Most rows here are labels to read. Four fields can be changed, and they are what Zapisz
    // writes back: the date, the quantity, the remarks and the conditional mark.
    setWindowTitle(QStringLiteral("Ruch towaru"));
    auto* glowny = new QVBoxLayout(this);
    auto* zakladki = new QTabWidget(this);
    glowny->addWidget(zakladki);
    auto* strona = new QWidget(zakladki);
    auto* f = new QFormLayout(strona);
    f->addRow(new QLabel(QStringLiteral("RUCH MAGAZYNOWY"), strona));
    eData = new QDateTimeEdit(DateTimeToQDateTime(ruch.Data()), strona);
    eData->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    f->addRow(QStringLiteral("Data"), eData);
    eIlosc = new QLineEdit(TekstIlosci(ruch.Ilosc()), strona);
    f->addRow(QStringLiteral("Ilość"), eIlosc);
    f->addRow(new QLabel(QStringLiteral("TOWAR"), strona));
    f->addRow(QStringLiteral("Nazwa towaru"), new QLabel(ruch.NazwaTowaru(), strona));
    f->addRow(QStringLiteral("- kod"), new QLabel(ruch.KodTowaru(), strona));
    f->addRow(QStringLiteral("- jednostka miary"), new QLabel(ruch.JmTowaru(), strona));
    f->addRow(new QLabel(QStringLiteral("DOKUMENT"), strona));
    f->addRow(QStringLiteral("Dokument"), new QLabel(ruch.RodzajDokumentu(), strona));
    f->addRow(QStringLiteral("- numer"), new QLabel(ruch.NumerDokumentu(), strona));
    f->addRow(QStringLiteral("- z dnia"), new QLabel(tekstDaty(ruch.DataDokumentu()), strona));
    f->addRow(QStringLiteral("Kontrahent"), new QLabel(ruch.NazwaKontrahenta(), strona));
    f->addRow(QStringLiteral(" - NIP"), new QLabel(ruch.NIPKontrahenta(), strona));
    zakladki->addTab(strona, QStringLiteral("Ruch magazynowy"));

    auto* wiecej = new QWidget(zakladki);
    auto* g = new QFormLayout(wiecej);
    g->addRow(new QLabel(QStringLiteral("TRYB"), wiecej));
    if (ruch.Nieaktualny())
        g->addRow(QStringLiteral("Nieaktualny"), new QLabel(QStringLiteral("tak"), wiecej));
    if (ruch.Wewnetrzny())
        g->addRow(QStringLiteral("Ruch wewnętrzny dokumentu"), new QLabel(QStringLiteral("tak"), wiecej));
    // The box is created in either case because Zapisz reads it. For a movement that is not
    // conditional it stays unchecked and hidden, so saving writes false again. The mark can
    // therefore be taken off in this window but not put on.
    cbWarunkowy = new QCheckBox(wiecej);
    cbWarunkowy->setChecked(ruch._Warunkowy());
    if (ruch._Warunkowy())
        g->addRow(QStringLiteral("Warunkowy"), cbWarunkowy);
    else
        cbWarunkowy->hide();
    eUwagi = new QLineEdit(ruch.Uwagi(), wiecej);
    g->addRow(QStringLiteral("Uwagi"), eUwagi);
    g->addRow(new QLabel(QStringLiteral("TOWAR"), wiecej));
    g->addRow(QStringLiteral("GUID towaru"), new QLabel(ruch.GUID_Towaru(), wiecej));
    g->addRow(QStringLiteral("- z bazy"), new QLabel(ruch.BazaTowaru(), wiecej));
    if (ruch.TowarNieIstnieje())
        g->addRow(QStringLiteral("Brak towaru"), new QLabel(QStringLiteral("tak"), wiecej));
    g->addRow(new QLabel(QStringLiteral("RUCH"), wiecej));
    g->addRow(QStringLiteral("Przyszło"), new QLabel(TekstIlosci(ruch.Przyszlo()), wiecej));
    g->addRow(QStringLiteral("Wyszło"), new QLabel(TekstIlosci(ruch.Wyszlo()), wiecej));
    g->addRow(QStringLiteral("Stan aktualny"), new QLabel(TekstIlosci(ruch.IloscTowaruMagazyn()), wiecej));
    g->addRow(new QLabel(QStringLiteral("DOKUMENT"), wiecej));
    g->addRow(QStringLiteral("GUID dokumentu"), new QLabel(ruch.GUID_Dokumentu(), wiecej));
    g->addRow(QStringLiteral("- z bazy"), new QLabel(ruch.BazaDokumentu(), wiecej));
    if (ruch.DokumentNieIstnieje())
        g->addRow(QStringLiteral("Brak dokumentu"), new QLabel(QStringLiteral("tak"), wiecej));
    zakladki->addTab(wiecej, QStringLiteral("Więcej"));

    auto* przyciski = new QHBoxLayout();
    glowny->addLayout(przyciski);
    bPokazTowar = przycisk(przyciski, this, QStringLiteral("Pokaż towar"));
    bPokazDokument = przycisk(przyciski, this, QStringLiteral("Pokaż dokument"));
    przyciski->addStretch();
    bGotowe = przycisk(przyciski, this, QStringLiteral("Gotowe"));
    // Enter presses this button, so it saves and closes like a click.
    bGotowe->setDefault(true);
    // The item is looked up at the click, not when the window opens, so the button stays enabled
    // even for a movement whose item cannot be found and then says so.
    connect(bPokazTowar, &QPushButton::clicked, this, [this] {
        if (TTowar* t = ruch_.GetTowar())
            t->PokazObiekt();
        else
            MsgInfoJoin({QStringLiteral("Dla tego ruchu magazynowego nie znalazłem powiązanego towaru.")});
    });
    connect(bPokazDokument, &QPushButton::clicked, this, [this] {
        // The cast gives null both when there is no document and when the object found is not a
        // TWoxCommonObject, so the two cases end in the same message.
        if (auto* d = dynamic_cast<TWoxCommonObject*>(ruch_.GetDokument()))
            d->PokazObiekt();
        else
            MsgInfoJoin({QStringLiteral("Dla tego ruchu magazynowego nie znalazłem dokumentu źródłowego.")});
    });
    connect(bGotowe, &QPushButton::clicked, this, [this] { bGotoweClick(); });
}

// Returns false only for an unreadable quantity. The text is read before the movement is touched,
// so on false none of the four fields has changed.
bool TeRuch::Zapisz()
{
    Currency ilosc;
    if (!CzytajIlosc(eIlosc->text(), ilosc))
        return false;
    // The four changes are made under one lock. The catch block releases it before passing the
    // exception on, so a setter that throws does not leave the movement locked.
    ruch_.Lock();
    try {
        ruch_.SetData(QDateTimeToDateTime(eData->dateTime()));
        ruch_.SetIlosc(ilosc);
        ruch_.SetUwagi(eUwagi->text());
        ruch_.Set_Warunkowy(cbWarunkowy->isChecked());
    } catch (...) {
        ruch_.Unlock();
        throw;
    }
    ruch_.Unlock();
    return true;
}

void TeRuch::bGotoweClick()
{
    // A bad quantity keeps the window open with the user's text in it. Reaching accept is what
    // makes the caller of exec see the change as confirmed.
    if (!Zapisz()) {
        MsgInfoJoin({QStringLiteral("Ilość musi być liczbą.")});
        return;
    }
    accept();
}

// ---- TeRuchy_Dokumentu ----

namespace {

// The lines of a document: the goods lines of the three lists of its index entry.
QList<TTowar*> linieDokumentu(TWoxBaseObject* d)
{
    // Lines come in the order of the three lists, and a line found in more than one of them is
    // taken once, compared by address. A null document or one with no index entry gives an empty
    // result, so callers need not check first. The pointers are borrowed from the document.
    QList<TTowar*> l;
    TIndeks* ix = d ? d->GetIndeks() : nullptr;
    if (!ix)
        return l;
    // Each of the three lists may be null; the loop condition then ends at once. Objects that are
    // not goods are passed over.
    for (TwoxObjectList* lista : {ix->_items1(), ix->_items2(), ix->_items3()})
        for (int i = 0; lista && i < lista->Count(); ++i)
            if (auto* t = dynamic_cast<TTowar*>(lista->GetItem(i)); t && !l.contains(t))
                l << t;
    return l;
}

// A quantity cell: sorts and sums as a number, reads as the quantity is typed.
void komorkaIlosci(T_WoxGrid* g, TwoxFakeRow* row, int kol, Currency ilosc) { KomorkaKwoty(g, row, kol, ilosc, TekstIlosci(ilosc)); }

// The footer of the quantity columns: the sum of the rows not deleted (a deleted movement
// moves nothing), written as a quantity.
void sumyIlosci(TwoxGrid* g, const QList<int>& kolumny)
{
    // The column list is captured by value because the handler is called long after this function
    // has returned. For a column outside the list it returns false and leaves tekst alone.
    g->OnFooterText = [kolumny](TwoxGrid* grid, int kol, QString& tekst) {
        if (!kolumny.contains(kol))
            return false;
        Currency suma;
        for (int r = grid->FirstDataRow(); r <= grid->LastDataRow(); ++r)
            if (TWoxBaseObject* o = grid->GetObject(r); o && !o->GetUsuniety())
                suma += grid->GetRowFor(o, r)->GetCurrency(kol);
        // A zero sum is left blank, so an empty footer can mean no rows as well as movements that
        // cancel out, such as 5 and -5.
        tekst = suma.isZero() ? QString() : TekstIlosci(suma);
        return true;
    };
}

// A deleted movement struck out (the grid's own mark), a conditional one in italics, a manual
// one on its background; the document columns in the missing colour when its document is not
// found.
void koloryRuchow(TwoxGrid* g, const QList<int>& kolumnyDokumentu, std::function<void(TRuch&, int, QColor&)> pismo = nullptr)
{
    // Called for single cells while the grid paints, so the work done here should stay small. The
    // column list and the extra function are copied into the handler, since they must last as long
    // as the grid.
    g->OnGetCellColor3 = [kolumnyDokumentu, pismo](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor& font,
                                                   bool&, QFont& f) {
        auto* r = dynamic_cast<TRuch*>(obj);
        if (!r)
            return;
        if (r->_Warunkowy())
            f.setItalic(true);
        // the current row keeps the selection's background, not its marks
        if (r->Recznie() && !sel)
            brush = KolorRuchuRecznego();
        // Only a movement that holds a document GUID can have lost its document. One written by
        // hand without any GUID is not marked as missing.
        if (kolumnyDokumentu.contains(kol) && IsGUIDText(r->GUID_Dokumentu()) && !r->GetDokument())
            font = KolorBraku();
        // The window's own rule runs last, so the text colour it sets wins over the
        // missing-document colour.
        if (pismo)
            pismo(*r, kol, font);
    };
}

// The list's popup on its grid: each item presses its button; the shortcuts act anywhere in
// the window.
QMenu* popupSiatki(TwoxGrid* sg, QWidget* okno, const QList<std::tuple<QString, QKeySequence, QPushButton*>>& pozycje)
{
    // The window owns the menu and with it the actions, which go when the window goes.
    auto* pm = new QMenu(okno);
    pm->setObjectName(QStringLiteral("pm"));
    for (const auto& [tekst, skrot, przycisk] : pozycje) {
        QAction* a = pm->addAction(tekst);
        if (!skrot.isEmpty()) {
            // A shortcut of an action that sits only in a closed popup does not fire. The action
            // is therefore also added to the window itself, which makes the keys work wherever the
            // focus is inside it.
            a->setShortcut(skrot);
            a->setShortcutContext(Qt::WindowShortcut);
            okno->addAction(a);
        }
        // Going through the button keeps one place for the work and for the enabled state: an item
        // whose button is disabled does nothing. The button is also the context of the connection,
        // which ends when the button is destroyed.
        QObject::connect(a, &QAction::triggered, przycisk, [przycisk] {
            if (przycisk->isEnabled())
                przycisk->click();
        });
    }
    sg->PopupMenu = pm;
    return pm;
}

const QColor kolorUslugi(0xE0, 0xEA, 0xB5);

} // namespace

// The upper grid lists the document's lines with expected and recorded quantities, the lower one
// the movements of the current line. Only the GUID of the document is kept for good; the object
// behind it is found again at each Refill.
TeRuchy_Dokumentu::TeRuchy_Dokumentu(const QString& guid, QWidget* owner)
    : TwoxForm(owner), guid_(guid), lista_(std::make_unique<TwoxTempList>()), ruchyLista_(std::make_unique<TwoxTempList>())
{
    setWindowTitle(QStringLiteral("Ruchy magazynowe"));
    resize(1000, 620);
    auto* l = new QVBoxLayout(this);
    lbOpisDok = new QLabel(this);
    lbKontrahent = new QLabel(this);
    lbJakStany = new QLabel(this);
    l->addWidget(lbOpisDok);
    l->addWidget(lbKontrahent);
    l->addWidget(lbJakStany);
    sgPozycje = TwoxGrid::Utworz(this, QStringLiteral("sgPozycje"),
                                 {QStringLiteral("lp"), QStringLiteral("mag"), QStringLiteral("m2"), QStringLiteral("kod"),
                                  QStringLiteral("towar"), QStringLiteral("dokument"), QStringLiteral("ruchy"),
                                  QStringLiteral("różnica"), QStringLiteral("OK"), QStringLiteral("ruchy2"),
                                  QStringLiteral("różnica"), QStringLiteral("OK")},
                                 90);
    sgPozycje->SetColWidth(4, 240);
    sgRuchy = TwoxGrid::Utworz(this, QStringLiteral("sgRuchy"), {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("ruch")}, 120);
    sgRuchy->SetMultiselect(true);
    // Column 2 holds the quantity, so the footer gives the net movement of the chosen line.
    sumyIlosci(sgRuchy, {2});
    l->addWidget(sgPozycje, 3);
    l->addWidget(sgRuchy, 1);
    auto* przyciski = new QHBoxLayout();
    l->addLayout(przyciski);
    bEdytujDokument = przycisk(przyciski, this, QStringLiteral("Edytuj dokument"));
    bEdytujRuch = przycisk(przyciski, this, QStringLiteral("Edytuj ruch"));
    bUsun = przycisk(przyciski, this, QStringLiteral("Usuń"));
    przyciski->addStretch();
    connect(bEdytujDokument, &QPushButton::clicked, this, [this] {
        // RunHandler wraps the whole action, and the code after the test relies on MsgErrorAbort
        // not coming back. Refill follows whatever Edytuj returns, since the lines may have
        // changed.
        RunHandler([this] {
            if (!dokument_)
                MsgErrorAbort(QStringLiteral("Nie znalazłem dokumentu tych ruchów."));
            dokument_->Edytuj();
            Refill();
        });
    });
    // the placeholder rows struck out; service lines on their own background; a line with no
    // warehouse link light grey, one whose warehouse item is gone grey; the document's quantity
    // and the differences in bold
    sgPozycje->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor& font, bool&,
                                        QFont& f) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        // The bold columns are set before the placeholder test, because that branch returns early
        // and would otherwise leave those cells in normal weight.
        if (kol == 5 || kol == 7 || kol == 10)
            f.setBold(true);
        // A placeholder stands for no line of the document, so the service and warehouse-link
        // colours below do not apply to it.
        if (Zastepczy(t)) {
            f.setStrikeOut(true);
            return;
        }
        if (t->GetUsluga() && !sel)
            brush = kolorUslugi;
        if (!IsGUIDText(t->GUID_Magazynu()))
            font = kolorWin(clSilver);
        else if (!TowarMagazynu(*t))
            font = kolorWin(clGray);
    };
    sgPozycje->OnClick = [this](QObject*) { RunHandler([this] { PokazRuchyPozycji(); }); };
    sgPozycje->OnDblClick = [](TwoxGrid*) {};
    // The button and a double click share this action. Refill runs only when EditSelected reports
    // a change, so a cancelled edit keeps the rows as they are.
    const auto edytuj = [this] {
        RunHandler([this] {
            if (!sgRuchy->CurrentObject())
                return;
            if (sgRuchy->EditSelected())
                Refill();
        });
    };
    connect(bEdytujRuch, &QPushButton::clicked, this, edytuj);
    sgRuchy->OnDblClick = [edytuj](TwoxGrid*) { edytuj(); };
    connect(bUsun, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (!sgRuchy->CurrentObject())
                return;
            sgRuchy->DeleteSelected(true);
            Refill();
        });
    });
    // The first fill comes last in the constructor because it uses the labels, both grids and
    // their handlers.
    Refill();
}

// The members are destroyed after this body, and the grids, as child widgets, later still in the
// base class. Without emptying them here they would outlive the lists and placeholders they point
// at. OnClick is cleared first so that nothing set off by the emptying can call PokazRuchyPozycji.
TeRuchy_Dokumentu::~TeRuchy_Dokumentu()
{
    // the grids refer to the lines, the placeholders and the movements: they let go first
    sgPozycje->OnClick = nullptr;
    TwoxObjectList pusta;
    WypelnijTabele(sgPozycje, &pusta, 0, false, nullptr);
    WypelnijTabele(sgRuchy, &pusta, 0, false, nullptr);
}

// Compares addresses, not contents. It answers correctly only for the set now held in zastepcze_,
// which is why Refill swaps in the new set before it fills the grid.
bool TeRuchy_Dokumentu::Zastepczy(const TTowar* t) const
{
    for (const auto& z : zastepcze_)
        if (z.get() == t)
            return true;
    return false;
}

void TeRuchy_Dokumentu::Refill()
{
    // The document is searched for anew on each call, so dokument_ is not a pointer left from
    // before an edit. It is null when nothing is found, and the edit button tests for that.
    const TZnajdzDokument z = TRuch::ZnajdzDokument(guid_, QString());
    dokument_ = z.Obiekt;
    QList<TTowar*> wiersze;
    int kierunek = 0;
    if (dokument_) {
        QString opis, kontrahent;
        opisDokumentu(dokument_, opis, kontrahent);
        lbOpisDok->setText(opis);
        lbKontrahent->setText(kontrahent);
        kierunek = dokument_->KierunekMagazynowy();
        lbJakStany->setText(OpisKierunkuMagazynowego(kierunek));
        lbKontrahent->show();
        lbJakStany->show();
        wiersze = linieDokumentu(dokument_);
    } else {
        // With no document the window still works: there are no lines, so the goods named by the
        // movements below each get a placeholder row.
        lbOpisDok->setText(JoinValues(QStringLiteral(" · "), {QStringLiteral("dokument nieznaleziony"), guid_}));
        lbKontrahent->hide();
        lbJakStany->hide();
    }
    // Movements of the document for goods that no line names get a struck-out row of their own.
    QSet<QString> nazwane;
    // A line can name two warehouse items, and a movement for either of them belongs to that line.
    for (TTowar* p : wiersze)
        nazwane << p->GUID_Magazynu() << p->DrugiGUID_Magazynu();
    std::vector<std::unique_ptr<TTowar>> zastepcze;
    // The temporary list is only needed to walk through the movements and is freed on leaving the
    // function.
    std::unique_ptr<TwoxTempList> ruchy(TRuch::WybierzRuchy(guid_, QString()));
    for (int i = 0; i < ruchy->Count(); ++i) {
        auto* r = dynamic_cast<TRuch*>(ruchy->GetItem(i));
        if (!r || nazwane.contains(r->GUID_Towaru()))
            continue;
        // Adding the GUID to the set keeps one row per item: three movements for the same unnamed
        // goods give a single placeholder.
        nazwane << r->GUID_Towaru();
        auto t = std::make_unique<TTowar>();
        // The name of a placeholder holds the goods GUID. It is what the user sees in the row, and
        // the fill below passes it to SumyRuchowDokumentu as the GUID, so any other text here
        // would break the sum.
        t->SetNazwa(r->GUID_Towaru());
        // The row list takes the bare address, and ownership goes to zastepcze. Moving the
        // unique_ptr does not move the object, so the address stays valid.
        wiersze << t.get();
        zastepcze.push_back(std::move(t));
    }
    auto lista = std::make_unique<TwoxTempList>();
    for (TTowar* p : wiersze)
        lista->AddItem(p);
    // the old placeholders stay until the grid holds the new rows
    std::swap(zastepcze_, zastepcze);
    const bool przenosi = kierunek == 3;
    WypelnijTabele(sgPozycje, lista.get(), 0, false, [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* p = dynamic_cast<TTowar*>(obj);
        if (!p)
            return;
        // A placeholder has no warehouse item and no expected quantity, so the lookups are skipped
        // and default details are used in their place.
        const bool zastepczy = Zastepczy(p);
        TTowar* m1 = zastepczy ? nullptr : TowarMagazynu(*p);
        TTowar* m2 = zastepczy ? nullptr : DrugiTowarMagazynu(*p);
        const TSzczegolyRuchu s1 = zastepczy ? TSzczegolyRuchu() : SzczegolyRuchu(*p);
        const TSzczegolyRuchu s2 = zastepczy ? TSzczegolyRuchu() : SzczegolyRuchuDrugiego(*p);
        // A line already knows its recorded quantity from its details. For a placeholder the
        // movements of this document are summed by the GUID kept in its name.
        const Currency ruchy1 = zastepczy ? TRuch::SumyRuchowDokumentu(guid_, p->Nazwa()).Suma : s1.Zapisane;
        g->PutText(row, 1, m1 ? NazwaMagazynu(*m1) : QStringLiteral("- brak"));
        g->PutText(row, 2, m2 ? NazwaMagazynu(*m2) : QStringLiteral("- brak"));
        g->PutText(row, 3, p->EANstr());
        g->PutText(row, 4, p->Nazwa());
        komorkaIlosci(g, row, 5, zastepczy ? Currency() : p->Ilosc());
        komorkaIlosci(g, row, 6, ruchy1);
        // The difference is recorded minus expected: with -5 expected and -3 recorded the cell
        // shows 2.
        komorkaIlosci(g, row, 7, ruchy1 - s1.Oczekiwane);
        g->PutText(row, 8, s1.Roznica.isZero() ? QStringLiteral("✓") : QString());
        komorkaIlosci(g, row, 9, s2.Zapisane);
        komorkaIlosci(g, row, 10, s2.Zapisane - s2.Oczekiwane);
        g->PutText(row, 11, s2.Roznica.isZero() ? QStringLiteral("✓") : QString());
    });
    // The four columns about the second warehouse item belong to direction 3. Without a document
    // the direction stays 0, so they are not asked for then.
    sgPozycje->ShowColumns(przenosi, {2, 9, 10, 11});
    // The old list is released here, after the grid has taken the new rows. Replacing it earlier
    // would leave the grid with a freed list during the fill.
    lista_ = std::move(lista);
    zastepcze.clear();
    // The lower grid has to follow, because the current line may now be another object or none.
    PokazRuchyPozycji();
}

// Runs on a click in the upper grid and at the end of Refill. With no current line, or with a
// placeholder, the lower grid is simply emptied.
void TeRuchy_Dokumentu::PokazRuchyPozycji()
{
    auto* p = dynamic_cast<TTowar*>(sgPozycje->CurrentObject());
    // Either branch yields a list that this function owns. It is held in a local until the grid is
    // filled and handed to ruchyLista_ afterwards, which frees the previous one.
    auto lista = std::unique_ptr<TwoxTempList>(p && !Zastepczy(p) ? TRuch::ListaRuchowPozycji(*p, true) : new TwoxTempList);
    WypelnijTabele(sgRuchy, lista.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* r = dynamic_cast<TRuch*>(obj);
        if (!r)
            return;
        g->PutDate(row, 1, r->Data(), pfDataCzas);
        komorkaIlosci(g, row, 2, r->Ilosc());
    });
    ruchyLista_ = std::move(lista);
}

// ---- TeRuchy_Towaru ----

Currency DomyslnaIloscRecznego(Currency stan) { return stan < Currency() ? -stan : Currency(); }

// The window is tied to one goods GUID, not to an item object, so it can show movements even when
// the item itself is no longer found.
TeRuchy_Towaru::TeRuchy_Towaru(const QString& guid, QWidget* owner) : TwoxForm(owner), guid_(guid), lista_(std::make_unique<TwoxTempList>())
{
    setWindowTitle(QStringLiteral("Ruchy towaru"));
    resize(1000, 560);
    auto* l = new QVBoxLayout(this);
    belka = belkaRuchow(this);
    // The handler is attached after belkaRuchow has loaded the bar. Loading can therefore not call
    // Refill at a moment when the grid does not exist yet.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Refill(); };
    l->addWidget(belka);
    sg = TwoxGrid::Utworz(this, QStringLiteral("sg"),
                          {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("dokument"), QStringLiteral("numer"),
                           QStringLiteral("z dnia"), QStringLiteral("klient"), QStringLiteral("NIP"),
                           QStringLiteral("+ przyszło"), QStringLiteral("- wyszło"), QStringLiteral("status")},
                          100);
    sg->SetMultiselect(true);
    // Deleted movements stay visible, but the footer set on the next line leaves them out, so the
    // totals count only movements still in force.
    sg->SetPokazujUsuniete(true);
    sumyIlosci(sg, {7, 8});
    koloryRuchow(sg, {2, 3, 4});
    l->addWidget(sg);
    auto* przyciski = new QHBoxLayout();
    l->addLayout(przyciski);
    bDopisz = przycisk(przyciski, this, QStringLiteral("Dopisz ruch z ręki"));
    bZmien = przycisk(przyciski, this, QStringLiteral("Zmień"));
    bUsun = przycisk(przyciski, this, QStringLiteral("Usuń ten ruch"));
    bRuchyDokumentu = przycisk(przyciski, this, QStringLiteral("Ruchy dokumentu"));
    przyciski->addStretch();
    connect(bDopisz, &QPushButton::clicked, this, [this] { DopiszRuchZRekiClick(); });
    pm = popupSiatki(sg, this, {{QStringLiteral("Zmień"), QKeySequence(Qt::ALT | Qt::Key_Return), bZmien},
                                {QStringLiteral("Usuń ten ruch"), QKeySequence(Qt::CTRL | Qt::Key_Delete), bUsun},
                                {QStringLiteral("Ruchy dokumentu"), QKeySequence(), bRuchyDokumentu}});
    // "Ruchy dokumentu" only for a movement whose document was found.
    sg->OnClick = [this](QObject*) {
        TRuch* r = Wybrany();
        bRuchyDokumentu->setEnabled(r && r->GetDokument());
    };
    connect(bZmien, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (!Wybrany())
                MsgInfoJoin({QStringLiteral("Zaznacz ruch, który chcesz zmienić.")});
            else if (sg->EditSelected())
                Refill();
        });
    });
    // A double click with no movement under it stays silent, whereas the button explains that a
    // movement must be chosen first.
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            if (Wybrany() && sg->EditSelected())
                Refill();
        });
    };
    connect(bUsun, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (!Wybrany()) {
                MsgInfoJoin({QStringLiteral("Zaznacz ruch, który chcesz usunąć.")});
                return;
            }
            sg->DeleteSelected(true);
            Refill();
        });
    });
    connect(bRuchyDokumentu, &QPushButton::clicked, this, [this] {
        TRuch* r = Wybrany();
        // The document is tested again at the click, because it may have gone since the button was
        // last enabled.
        if (!r || !r->GetDokument()) {
            MsgErrorJoin({QStringLiteral("Nie zaznaczyłeś ruchu, powiązanego z dokumentem albo dokument nie został znaleziony.")});
            return;
        }
        PokazRuchyDokumentu(r->GUID_Dokumentu());
    });
    Refill();
}

// The click handler is dropped before the grid is emptied, since it works on the current row and
// on a button. The emptying itself has to happen while lista_ is still alive.
TeRuchy_Towaru::~TeRuchy_Towaru()
{
    sg->OnClick = nullptr;
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

// Gives null when the grid has no current object or when that object is not a movement, so callers
// test the result before using it.
TRuch* TeRuchy_Towaru::Wybrany() const { return dynamic_cast<TRuch*>(sg->CurrentObject()); }

// Reads the whole movement database and keeps those of this item that fall in the period of the
// bar. It runs again after a change of period, an edit, a deletion or an addition.
void TeRuchy_Towaru::Refill()
{
    QList<TRuch*> ruchy;
    // Deleted movements stay in the list, struck out, so that the user sees what went.
    TBazaX1* baza = BazaRuchow();
    for (int i = baza->Count() - 1; i >= 0; --i)
        if (auto* r = dynamic_cast<TRuch*>(baza->GetItem(i)); r && r->GUID_Towaru() == guid_ && belka->WOkresie(r->Data()))
            ruchy << r;
    // Newest first. The database was read from its end and the sort is stable, so of two movements
    // with the same time the one with the higher index comes first: 7 before 4.
    std::stable_sort(ruchy.begin(), ruchy.end(), [](TRuch* a, TRuch* b) { return a->Data() > b->Data(); });
    auto lista = std::make_unique<TwoxTempList>();
    for (TRuch* r : ruchy)
        lista->AddItem(r);
    WypelnijTabele(sg, lista.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* r = dynamic_cast<TRuch*>(obj);
        if (!r)
            return;
        g->PutDate(row, 1, r->Data(), pfDataCzas);
        // Only the document column says that the document is unknown. The number, date and client
        // are still asked of the movement.
        g->PutText(row, 2, r->GetDokument() ? r->NazwaDokumentu() : QStringLiteral("nieznany"));
        g->PutText(row, 3, r->NumerDokumentu());
        g->PutDate(row, 4, r->DataDokumentu(), pfData);
        g->PutText(row, 5, r->NazwaKontrahenta());
        g->PutText(row, 6, r->NIPKontrahenta());
        komorkaIlosci(g, row, 7, r->Przyszlo());
        komorkaIlosci(g, row, 8, r->Wyszlo());
        g->PutText(row, 9, r->OpisTrybu());
    });
    lista_ = std::move(lista);
    // Filling the grid is not a click, so the button state is set here as well; otherwise it would
    // describe a row from before the refill.
    TRuch* r = Wybrany();
    bRuchyDokumentu->setEnabled(r && r->GetDokument());
}

// Adds a movement for this window's item and returns it, or returns null when the user declines to
// add a zero one. The question comes before anything is created, so a refusal leaves nothing to
// undo.
TRuch* TeRuchy_Towaru::DopiszRecznie(const QString& uwagi, bool recznie, Currency ilosc, const QString& numer,
                                     const QString& rodzaj)
{
    if (ilosc.isZero() && !MsgAskJoin({QStringLiteral("Na pewno dodać ruch zerowy?")}, true))
        return nullptr;
    auto* r = new TRuch();
    r->SetGUID_Towaru(guid_);
    r->SetRecznie(recznie);
    r->SetUwagi(uwagi);
    r->Set_NumerDokumentu(numer);
    r->Set_KlasaDokumentu(rodzaj);
    r->SetIlosc(ilosc);
    // The movement is filled in before it is added, so the database does not hold it half set.
    // From here on the caller's pointer is only borrowed.
    BazaRuchow()->AddItem(r);
    // The new movement appears in the grid only if its date lies in the period chosen on the bar.
    Refill();
    return r;
}

void TeRuchy_Towaru::DopiszRuchZRekiClick()
{
    // The item may not be found, and then t is null. The dialog still opens, because the movement
    // needs only the GUID.
    TTowar* t = TRuch::ZnajdzTowar(guid_).Obiekt;
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Dopisz ruch ręczny"));
    auto* f = new QFormLayout(&d);
    auto* eUwagi = new QLineEdit(&d);
    auto* cbReczny = new QCheckBox(QStringLiteral("ruch ręczny"), &d);
    cbReczny->setChecked(true);
    // The suggested quantity brings a negative stock back to zero: a stock of -3 offers 3, while a
    // stock of 7 or a missing item offers 0.
    auto* eIlosc = new QLineEdit(TekstIlosci(DomyslnaIloscRecznego(t ? t->Ilosc() : Currency())), &d);
    auto* eData = new QDateTimeEdit(DateTimeToQDateTime(Date()), &d);
    auto* eNumer = new QLineEdit(&d);
    auto* eRodzaj = new QLineEdit(&d);
    f->addRow(QStringLiteral("Uwagi"), eUwagi);
    f->addRow(cbReczny);
    f->addRow(QStringLiteral("Ilość"), eIlosc);
    f->addRow(QStringLiteral("Data"), eData);
    f->addRow(QStringLiteral("Numer dokumentu"), eNumer);
    f->addRow(QStringLiteral("Rodzaj dokumentu"), eRodzaj);
    auto* ok = new QPushButton(QStringLiteral("OK"), &d);
    f->addRow(ok);
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    // Leaving the dialog in any way other than OK adds nothing.
    if (d.exec() != QDialog::Accepted)
        return;
    Currency ilosc;
    if (!CzytajIlosc(eIlosc->text(), ilosc)) {
        MsgInfoJoin({QStringLiteral("Ilość musi być liczbą.")});
        return;
    }
    DopiszRecznie(eUwagi->text(), cbReczny->isChecked(), ilosc, eNumer->text(), eRodzaj->text());
}

// ---- TeRuchy ----

namespace {

// The line of the movement's document that still names its goods GUID, if any.
TTowar* liniaNazywajaca(TRuch& r)
{
    // The first matching line is returned, and either of its two GUIDs may match. A movement
    // without a document yields no lines and so ends in null.
    for (TTowar* p : linieDokumentu(r.GetDokument()))
        if (p->GUID_Magazynu() == r.GUID_Towaru() || p->DrugiGUID_Magazynu() == r.GUID_Towaru())
            return p;
    return nullptr;
}

} // namespace

TeRuchy::TeRuchy(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setWindowTitle(QStringLiteral("Ruchy magazynowe według towarów na dokumentach"));
    auto* l = new QVBoxLayout(this);
    belka = belkaRuchow(this);
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Refill(); };
    l->addWidget(belka);
    tabs = new QTabBar(this);
    // The order of the tabs is the numbering used by Powiazanie: Refill compares that number with
    // the index of the current tab. Moving or inserting a tab means changing both.
    for (const char* t : {"pełne powiązanie", "dokument bez towaru", "towar bez dokumentu", "niepowiązane"})
        tabs->addTab(QString::fromUtf8(t));
    l->addWidget(tabs);
    sg = TwoxGrid::Utworz(this, QStringLiteral("sg"),
                          {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("mag"), QStringLiteral("kod"),
                           QStringLiteral("towar"), QStringLiteral("+ przyszło"), QStringLiteral("- wyszło"),
                           QStringLiteral("dokument"), QStringLiteral("baza"), QStringLiteral("numer"),
                           QStringLiteral("z dnia"), QStringLiteral("status"), QStringLiteral("ver")},
                          100);
    sg->SetPokazujUsuniete(true);
    sumyIlosci(sg, {5, 6});
    // the goods columns of a movement without its item: grey when a document line still names
    // it, else the missing colour
    koloryRuchow(sg, {7, 8, 9, 10}, [this](TRuch& r, int kol, QColor& font) {
        // These are the warehouse, code and name columns. The set was prepared by Refill, so
        // painting a cell costs one lookup and does not search the document's lines.
        if ((kol == 2 || kol == 3 || kol == 4) && !r.GetTowar())
            font = nazwaneWPozycji_.contains(&r) ? KolorNazwanegoWPozycji() : KolorBraku();
    });
    l->addWidget(sg);
    auto* przyciski = new QHBoxLayout();
    l->addLayout(przyciski);
    QPushButton* bZmien = przycisk(przyciski, this, QStringLiteral("Zmień"));
    QPushButton* bUsun = przycisk(przyciski, this, QStringLiteral("Usuń ten ruch"));
    QPushButton* bSzczegoly = przycisk(przyciski, this, QStringLiteral("Szczegóły dokumentu"));
    QPushButton* bRuchy = przycisk(przyciski, this, QStringLiteral("Ruchy dokumentu"));
    przyciski->addStretch();
    // Connected only now because adding the first tab already changes the current index. An
    // earlier connection would call Refill before the grid was created.
    connect(tabs, &QTabBar::currentChanged, this, [this] { Refill(); });
    pm = popupSiatki(sg, this, {{QStringLiteral("Zmień"), QKeySequence(Qt::ALT | Qt::Key_Return), bZmien},
                                {QStringLiteral("Usuń ten ruch"), QKeySequence(Qt::CTRL | Qt::Key_Delete), bUsun},
                                {QStringLiteral("Szczegóły dokumentu"), QKeySequence(), bSzczegoly},
                                {QStringLiteral("Ruchy dokumentu"), QKeySequence(), bRuchy}});
    connect(bUsun, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            TRuch* r = Wybrany();
            // Deleted movements remain visible in this list and can be selected, so they are
            // turned away here together with an empty selection.
            if (!r || r->GetUsuniety()) {
                MsgInfoJoin({QStringLiteral("Zaznacz ruch, który chcesz usunąć.")});
                return;
            }
            sg->DeleteSelected(true);
            Refill();
        });
    });
    connect(bSzczegoly, &QPushButton::clicked, this, [this] {
        TRuch* r = Wybrany();
        TWoxBaseObject* d = r ? r->GetDokument() : nullptr;
        if (!d) {
            MsgErrorJoin({QStringLiteral("Nie zaznaczyłeś ruchu, powiązanego z dokumentem albo dokument nie został znaleziony.")});
            return;
        }
        // An edit may change what the document's lines name, and with it the links and the
        // colours, so the list is rebuilt when Edytuj reports a change.
        if (d->Edytuj())
            Refill();
    });
    const auto zmien = [this] {
        RunHandler([this] {
            if (!Wybrany())
                MsgInfoJoin({QStringLiteral("Zaznacz ruch, który chcesz zmienić.")});
            else if (sg->EditSelected())
                Refill();
        });
    };
    connect(bZmien, &QPushButton::clicked, this, zmien);
    sg->OnDblClick = [zmien](TwoxGrid*) { zmien(); };
    connect(bRuchy, &QPushButton::clicked, this, [this] {
        TRuch* r = Wybrany();
        if (!r || !r->GetDokument()) {
            MsgErrorJoin({QStringLiteral("Nie zaznaczyłeś ruchu, powiązanego z dokumentem albo dokument nie został znaleziony.")});
            return;
        }
        PokazRuchyDokumentu(r->GUID_Dokumentu());
    });
}

// The grid is emptied while lista_ still exists, because as a child widget it is destroyed after
// the members.
TeRuchy::~TeRuchy()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

// Gives 0 when both the document and the item are found, 1 for the document alone, 2 for the item
// alone and 3 for neither. A movement whose item was lost but whose document remains gets 1 and so
// lands on the second tab.
int TeRuchy::Powiazanie(TRuch& r)
{
    const bool dok = r.GetDokument() != nullptr;
    const bool tow = r.GetTowar() != nullptr;
    return dok ? (tow ? 0 : 1) : (tow ? 2 : 3);
}

TRuch* TeRuchy::Wybrany() const { return dynamic_cast<TRuch*>(sg->CurrentObject()); }

void TeRuchy::Refill()
{
    QList<TRuch*> ruchy;
    TBazaX1* baza = BazaRuchow();
    // The period is tested before Powiazanie, so movements outside it are dropped without looking
    // for their document and item.
    for (int i = baza->Count() - 1; i >= 0; --i)
        if (auto* r = dynamic_cast<TRuch*>(baza->GetItem(i));
            r && belka->WOkresie(r->Data()) && Powiazanie(*r) == tabs->currentIndex())
            ruchy << r;
    std::stable_sort(ruchy.begin(), ruchy.end(), [](TRuch* a, TRuch* b) { return a->Data() > b->Data(); });
    auto lista = std::make_unique<TwoxTempList>();
    // the lost items a line still names, looked up once rather than at every paint
    nazwaneWPozycji_.clear();
    // The set has to be complete before the grid is filled, since the colour handler reads it. It
    // holds plain pointers and is rebuilt each time, so none stays from an earlier list.
    for (TRuch* r : ruchy) {
        lista->AddItem(r);
        if (!r->GetTowar() && liniaNazywajaca(*r))
            nazwaneWPozycji_ << r;
    }
    WypelnijTabele(sg, lista.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* r = dynamic_cast<TRuch*>(obj);
        if (!r)
            return;
        TTowar* t = r->GetTowar();
        const bool dok = r->GetDokument() != nullptr;
        QString mag = t ? NazwaMagazynu(*t) : QString(), kod = r->KodTowaru(), nazwa = r->NazwaTowaru();
        if (!t) {
            // With the item lost, its GUID stands in for the name. If a line of the document still
            // refers to it, the name and code of that line are shown instead, with a star to mark
            // them as borrowed: an item "Deska" reads "*Deska".
            nazwa = r->GUID_Towaru();
            // A line of the document may still name the lost item.
            if (TTowar* p = liniaNazywajaca(*r)) {
                mag = QStringLiteral("- nieznany");
                nazwa = QStringLiteral("*") + p->Nazwa();
                kod = QStringLiteral("*") + p->EANstr();
            }
        }
        g->PutDate(row, 1, r->Data(), pfDataCzas);
        g->PutText(row, 2, mag);
        g->PutText(row, 3, kod);
        g->PutText(row, 4, nazwa);
        komorkaIlosci(g, row, 5, r->Przyszlo());
        komorkaIlosci(g, row, 6, r->Wyszlo());
        // Without its document the row falls back on what the movement itself carries: the
        // document's GUID in place of its name, and the stored database and number.
        g->PutText(row, 7, dok ? r->NazwaDokumentu() : r->GUID_Dokumentu());
        g->PutText(row, 8, dok ? r->BazaDokumentu() : r->_Baza_Dokumentu());
        g->PutText(row, 9, dok ? r->NumerDokumentu() : r->_NumerDokumentu());
        g->PutDate(row, 10, r->DataDokumentu(), pfData);
        g->PutText(row, 11, r->OpisTrybu());
        KomorkaLiczby(g, row, 12, r->wersjaProgramu(), QString::number(r->wersjaProgramu()));
    });
    // The version column holds numbers, but a total of version numbers would mean nothing.
    BezSumyWStopce(sg, {12});
    lista_ = std::move(lista);
}

// ---- TeRuch_Aktualizacja ----

TeRuch_Aktualizacja::TeRuch_Aktualizacja(TPropozycjeStanow& p, QWidget* owner) : TwoxForm(owner), propozycje_(p)
{
    setWindowTitle(QStringLiteral("Aktualizacja stanów magazynowych"));
    auto* l = new QVBoxLayout(this);
    lbOpisDok = new QLabel(this);
    l->addWidget(lbOpisDok);
    auto* panel = new QHBoxLayout();
    l->addLayout(panel);
    QPushButton* bZmien = przycisk(panel, this, QStringLiteral("Zmień"));
    QPushButton* bWiecej = przycisk(panel, this, QStringLiteral("Więcej"));
    panel->addStretch();
    sg = nowaTabela(this, {QStringLiteral("lp"), QStringLiteral("poz."), QStringLiteral("pozycja dokumentu"),
                           QStringLiteral("powiązanie"), QStringLiteral("ma być"), QStringLiteral("jest"),
                           QStringLiteral("korekta"), QStringLiteral("ręczny")});
    l->addWidget(sg);
    lbKontrahent = new QLabel(this);
    l->addWidget(lbKontrahent);
    bZaktualizuj = new QPushButton(QStringLiteral("Zaktualizuj stany magazynowe"), this);
    bZaktualizuj->setDefault(true);
    l->addWidget(bZaktualizuj);
    QString opis, kontrahent;
    // The object comes as a reference, so there is a document to describe even when there are no
    // proposals.
    opisDokumentu(&p.Obiekt(), opis, kontrahent);
    lbOpisDok->setText(opis);
    lbKontrahent->setText(kontrahent);
    connect(bZmien, &QPushButton::clicked, this, [this] { ZmienRuch(sg->currentRow()); });
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this](int r) { ZmienRuch(r); });
    connect(bZaktualizuj, &QPushButton::clicked, this, [this] { ZaktualizujClick(); });
    pm = new QMenu(this);
    // The first two items are disabled and serve as headings. They start empty and get their texts
    // each time the menu is about to show.
    miDokument = pm->addAction(QString());
    miDokument->setEnabled(false);
    miKontrahent = pm->addAction(QString());
    miKontrahent->setEnabled(false);
    pm->addSeparator();
    pm->addAction(QStringLiteral("Zmień ruch"), this, [this] { RunHandler([this] { ZmienRuch(sg->currentRow()); }); });
    pm->addAction(QStringLiteral("Pokaż towar powiązany"), this,
                  [this] { RunHandler([this] { PokazTowarPowiazany(sg->currentRow()); }); });
    // The menu opens either by a right click or by the second button; hooking its own signal
    // covers both.
    connect(pm, &QMenu::aboutToShow, this, [this] { OpiszPopup(); });
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget the point is given relative to the viewport, not the widget, so it
    // must be mapped from there. Otherwise the menu would be shifted by the header.
    connect(sg, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(sg->viewport()->mapToGlobal(p)); });
    // The point at the button's left edge and full height puts the menu directly beneath it.
    connect(bWiecej, &QPushButton::clicked, this, [this, bWiecej] { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
    Wypelnij();
}

void TeRuch_Aktualizacja::OpiszPopup()
{
    TWoxBaseObject* d = &propozycje_.Obiekt();
    QString numer, opis, nip, nazwa;
    if (auto* f = dynamic_cast<TFaBazowa*>(d)) {
        numer = f->Numer();
        opis = JoinValues(QStringLiteral(" · "), {f->NazwaDokumentu(), tekstDaty(f->DataWystawienia())});
        nip = f->NIPnabywcy();
        nazwa = f->NazwaNabywcy();
    } else {
        TIndeks* ix = d->GetIndeks();
        numer = ix->Numer;
        opis = JoinValues(QStringLiteral(" · "), {d->ClassName(), tekstDaty(ix->Data)});
        nip = ix->NIPklienta();
        nazwa = ix->NazwaKlienta();
    }
    // Text after a tab goes into the menu's shortcut column, so the number stands on the left and
    // the description is lined up on the right.
    miDokument->setText(numer + QLatin1Char('\t') + opis);
    miKontrahent->setText(nip.isEmpty() && nazwa.isEmpty() ? QStringLiteral("- brak kontrahenta") : nip + QLatin1Char('\t') + nazwa);
}

void TeRuch_Aktualizacja::PokazTowarPowiazany(int wiersz)
{
    // The row number is used directly as the index of the proposal, so the table must keep the
    // order in which Wypelnij wrote it. With no current row the number is -1 and nothing happens.
    if (wiersz < 0 || wiersz >= propozycje_.Count())
        return;
    TTowar* t = TRuch::ZnajdzTowar(propozycje_.Propozycja(wiersz)->Szczegoly().GUID).Obiekt;
    // The last line dereferences the item, which relies on MsgErrorAbort leaving the function
    // here.
    if (!t)
        MsgErrorAbort(QStringLiteral("Ta pozycja nie ma powiązania."));
    TeTowar::Edytuj(*t);
}

// Rewrites the whole table from the proposals, row i from proposal i. It is called once at the
// start and again after each accepted change.
void TeRuch_Aktualizacja::Wypelnij()
{
    sg->setRowCount(propozycje_.Count());
    for (int i = 0; i < propozycje_.Count(); ++i) {
        TRuch* r = propozycje_.Propozycja(i);
        const TSzczegolyRuchu& s = r->Szczegoly();
        TTowar* t = TRuch::ZnajdzTowar(s.GUID).Obiekt;
        // The link column has three outcomes: the database name when the item is found, "utracone"
        // when there is a GUID but no item in a database behind it, and "- brak" when there was no
        // GUID at all.
        QString powiazanie = QStringLiteral("- brak");
        if (t && t->GetBazaX1())
            powiazanie = t->GetBazaX1()->GetNazwaWyswietlana();
        else if (!s.GUID.isEmpty())
            powiazanie = QStringLiteral("utracone");
        // The stored position counts from 0 and is shown from 1, so index 2 reads 3. A proposal
        // with no line gets an empty name.
        ustawWiersz(sg, i,
                    {QString::number(i + 1), QString::number(s.IndeksPozycji + 1), s.Pozycja ? s.Pozycja->Nazwa() : QString(),
                     powiazanie, TekstIlosci(s.Oczekiwane), TekstIlosci(s.Zapisane), TekstIlosci(s.Roznica),
                     r->Recznie() ? QStringLiteral("✓") : QString()});
    }
}

void TeRuch_Aktualizacja::ZmienRuch(int wiersz)
{
    // Guards the index for both callers, the button and the double click: with nothing selected
    // the row is -1.
    if (wiersz < 0 || wiersz >= propozycje_.Count())
        return;
    TRuch* r = propozycje_.Propozycja(wiersz);
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Ruch korygujący"));
    auto* f = new QFormLayout(&d);
    auto* eUwagi = new QLineEdit(r->Uwagi(), &d);
    auto* cbReczny = new QCheckBox(QStringLiteral("- oznacz jako ręczny"), &d);
    cbReczny->setChecked(r->Recznie());
    // The field starts with the proposed correction, not with the expected or the recorded
    // quantity.
    auto* eIlosc = new QLineEdit(TekstIlosci(r->Szczegoly().Roznica), &d);
    f->addRow(QStringLiteral("Uwagi"), eUwagi);
    f->addRow(cbReczny);
    f->addRow(QStringLiteral("Ilość"), eIlosc);
    auto* ok = new QPushButton(QStringLiteral("OK"), &d);
    f->addRow(ok);
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    if (d.exec() != QDialog::Accepted)
        return;
    Currency ilosc;
    if (!CzytajIlosc(eIlosc->text(), ilosc))
        return;
    // Reached only after OK and a readable quantity; otherwise the proposal stays as it was. The
    // change goes straight into the proposal, so closing the main window later does not take it
    // back. The stock itself waits for ZaktualizujClick.
    TPropozycjeStanow::Zmien(*r, eUwagi->text(), cbReczny->isChecked(), ilosc);
    Wypelnij();
}

void TeRuch_Aktualizacja::ZaktualizujClick()
{
    // The update comes before accept, so if it throws, the window is not closed as though the
    // stock had been brought up to date.
    propozycje_.Zaktualizuj();
    accept();
}

// ---- A grid of movements ----

void WypelnijTabeleRuchow(QTableWidget* grid, TwoxObjectList* lista, bool zwolnijListe, TWoxBaseObject* wlasciciel)
{
    // With zwolnijListe the function owns the list from its first line, so it is freed on every
    // way out, even when there is no grid. The table takes only texts, so freeing the list leaves
    // nothing in it dangling.
    std::unique_ptr<TwoxObjectList> doZwolnienia(zwolnijListe ? lista : nullptr);
    if (!grid)
        return;
    QList<TRuch*> ruchy;
    // A null list is allowed and leaves the table with headings and no rows.
    if (lista) {
        // Only a temporary list gives up its deleted movements: from any other list removing
        // would free them.
        if (auto* tymczasowa = dynamic_cast<TwoxTempList*>(lista))
            for (int i = tymczasowa->Count() - 1; i >= 0; --i)
                if (auto* r = dynamic_cast<TRuch*>(tymczasowa->GetItem(i)); r && r->GetUsuniety())
                    tymczasowa->RemoveItem(r);
        // Deleted movements are tested for once more, because lists that are not temporary still
        // contain them.
        for (int i = 0; i < lista->Count(); ++i)
            if (auto* r = dynamic_cast<TRuch*>(lista->GetItem(i)); r && !r->GetUsuniety())
                ruchy << r;
    }
    // For an item its own name would be the same in each row, so the two middle columns describe
    // the document. For a document, or with no owner given, they describe the goods.
    const bool towar = dynamic_cast<TTowar*>(wlasciciel) != nullptr;
    // Clearing also removes the headings, so the columns and their labels have to be set again
    // after it.
    grid->clear();
    grid->setColumnCount(5);
    grid->setHorizontalHeaderLabels(towar ? QStringList {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"),
                                                         QStringLiteral("dokument"), QStringLiteral("ilość")}
                                          : QStringList {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("kod"),
                                                         QStringLiteral("towar"), QStringLiteral("ilość")});
    grid->setRowCount(int(ruchy.size()));
    for (int i = 0; i < ruchy.size(); ++i) {
        TRuch* r = ruchy[i];
        const QString trzecia = towar ? r->NumerDokumentu() : r->KodTowaru();
        const QString czwarta = towar ? JoinScalarValues({r->NazwaDokumentu(), r->NazwaKontrahenta()}) : r->NazwaTowaru();
        ustawWiersz(grid, i, {QString::number(i + 1), dataCzas(r->Data()), trzecia, czwarta, TekstIlosci(r->Ilosc())});
    }
}

// ---- Opening and registration ----

void PokazRuchyDokumentu(const QString& guid)
{
    // The window has no owner and lives on the stack; the function returns only after the user has
    // closed it.
    TeRuchy_Dokumentu okno(guid);
    okno.exec();
}

void PokazRuchyTowaru(const QString& guid)
{
    TeRuchy_Towaru okno(guid);
    okno.exec();
}

void ZarejestrujOknaMagazynu()
{
    // The result is true only when the window was accepted, which for this window means that
    // Zapisz has already written the values into the movement.
    OknoRuchuHook = [](TRuch& r) {
        TeRuch okno(r);
        return okno.exec() == QDialog::Accepted;
    };
    // True here means that the proposals have been applied, since ZaktualizujClick is what accepts
    // the window.
    OknoAktualizacjiStanowHook = [](TPropozycjeStanow& p) {
        TeRuch_Aktualizacja okno(p);
        return okno.exec() == QDialog::Accepted;
    };
    // These hooks let other code open the windows or update stock without including the window
    // classes. Calling the registration again just assigns them anew.
    WspolneUslugi().AktualizujStany = [](TWoxCommonObject& o) { AktualizujStanyDokumentu(o); };
    StanyMagazynoweHooks.PokazRuchyTowaru = [](const QString& guid) { PokazRuchyTowaru(guid); };
    StanyMagazynoweHooks.PokazRuchyDokumentu = [](const QString& guid) { PokazRuchyDokumentu(guid); };
    WybierzMagazynDocelowyHook = [](const QVector<TBazaX1*>& magazyny) -> TBazaX1* {
        // each under its name on the warehouse list, with its count
        const TWoxStrings& lista = ListaMagazynow(true);
        QStringList nazwy;
        for (TBazaX1* b : magazyny) {
            // The database's own display name is the fallback for one that is not on the warehouse
            // list. Entries are matched by the address of the database, and a later match would
            // replace an earlier one.
            QString nazwa = b->GetNazwaWyswietlana();
            for (int i = 0; i < lista.Count(); ++i)
                if (lista.Objects(i) == b)
                    nazwa = lista.Strings(i);
            nazwy << nazwa;
        }
        TPickResult w;
        WybierzZTablicy(nazwy, QStringLiteral("Do którego magazynu przenieść?"),
                        QStringLiteral("Wybierz magazyn docelowy. Przeniesiesz do niego towary, które wybierzesz później."),
                        -1, QString(), w);
        // One name was added per database in the same order, so the chosen index fits both lists.
        // Null tells the caller that no warehouse was chosen.
        return w.Chosen && w.Index >= 0 && w.Index < magazyny.size() ? magazyny[w.Index] : nullptr;
    };
    // This window is registered under its name, with its class, so that it can be created on
    // request; the item and document windows above need a GUID and go through hooks instead.
    ZarejestrujOkno(QStringLiteral("TeRuchy"), FormClassOf<TeRuchy>());
    ZarejestrujOknoWyboruTowarow();
    ZarejestrujOknaDokumentowMagazynowych();
    ZarejestrujOknaTowarow();
    ZarejestrujOknoFormulyKsiegowania();
    ZarejestrujOknaSpisow();
    ZarejestrujOknaRemanentow();
    ZarejestrujOknaProdukcji();
    ZarejestrujOknaProcedur();
    ZarejestrujOknoOpakowania();
    ZarejestrujOkno(QStringLiteral("TeDossier"), FormClassOf<TeDossier>());
}

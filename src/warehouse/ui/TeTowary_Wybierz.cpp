/*
 * Shows a modal window in which the user picks goods and services and hands the ticked records
 * back to the caller. Ustaw stores the document and mode before the window is shown, the first
 * show builds the warehouse tabs, and from then on every change of tab, letter or filter rebuilds
 * the grid through Refiff. Double-clicked rows gather in a checklist whose items carry the record
 * pointers, and the result is read from that checklist, not from the grid. WybierzTowary and
 * WybierzTowaryTablica wrap this sequence, and the former is also registered as a hook for the
 * document editors.
 */
#include "warehouse/ui/TeTowary_Wybierz.h"

#include "documents/woxPozycjazReki.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxPozycjazReki.h"
#include "store/WoxList.h"
#include "store/WoxGenericList.h"
#include "store/woxNumerowanie.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxCellGrid.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabelPanel.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The item's data beside the grid as the user knows them: the record's technical lines (its list
// and store, GUID, version marks) and values that are the program's own codes stay out.
QString OpisTowaruWyboru(TTowar& t)
{
    // Matches values that start like a class name: "TTowar" passes because of its "TTo".
    static const QRegularExpression klasa(QStringLiteral("^T[A-Z][a-z]"));
    // Matches one to three small letters followed by a capital, digit or underscore and then word
    // characters only, so "pfZlGr" is dropped while "szt" or a text with spaces stays.
    static const QRegularExpression kod(QStringLiteral("^[a-z]{1,3}[A-Z0-9_][A-Za-z0-9_]*$"));
    QStringList linie;
    for (const QString& l : t.DisplayLines()) {
        // A line without the colon and tab gives -1: left(-1) then returns the whole line as the
        // name and the value stays empty, so such a line is judged by its name alone.
        const qsizetype dwukropek = l.indexOf(QStringLiteral(":\t"));
        const QString nazwa = l.left(dwukropek).toLower().remove(QLatin1Char(' '));
        const QString wartosc = dwukropek < 0 ? QString() : l.mid(dwukropek + 2).trimmed();
        if (nazwa.startsWith(QStringLiteral("parent")) || nazwa.contains(QStringLiteral("guid")) ||
            nazwa.startsWith(QStringLiteral("znacznik")) || klasa.match(wartosc).hasMatch() || kod.match(wartosc).hasMatch())
            continue;
        linie << l;
    }
    return linie.join(QLatin1Char('\n'));
}

// Option "/Magazyn/Towary/Wyświetlanie/Tylko dostępne[]".
constexpr int opcjaTylkoDostepne = 93;
// Holds the TTowar pointer of a checklist item as void*. It is written from a TTowar* and must be
// cast back to exactly that type.
constexpr int rolaTowaru = Qt::UserRole + 1;

// Counts from 1 because column 0 is "lp"; the order must match the header texts given to the grid
// in the constructor.
enum WyborKolumna { wkKod = 1, wkIndeks, wkNazwa, wkJm, wkCena, wkStan };

} // namespace

TeTowary_Wybierz::TeTowary_Wybierz(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz towary i usługi"));
    auto* l = new QVBoxLayout(this);
    ts = new QTabBar(this);
    l->addWidget(ts);
    auto* filtry = new QHBoxLayout();
    l->addLayout(filtry);
    bKolumny = new TwoxClickableLabel(this);
    bKolumny->setObjectName(QStringLiteral("bKolumny"));
    bKolumny->SetCaption(QStringLiteral("Kolumny"));
    bKolumny->OnClick = [this](T_woxLabel*) {
        RunHandler([this] {
            if (!TableWindowHook)
                FunkcjaNiedostepna(QStringLiteral("Tabela"));
            TableWindowHook(sg, sg->CurrentObject());
        });
    };
    filtry->addWidget(bKolumny);
    eFiltr = new TwoxFiltrEdit(this);
    eFiltr->setPlaceholderText(QStringLiteral("filtr"));
    filtry->addWidget(eFiltr);
    tcCo = new QTabBar(this);
    // The tab index itself is the selection mode: FormShow sets it from tryb_ and Refiff passes it
    // to TowaryDoWyboru, so the order of these four texts is fixed.
    for (const char* t : {"wszystko", "tylko towary", "tylko towary dostępne", "tylko usługi"})
        tcCo->addTab(QString::fromUtf8(t));
    filtry->addWidget(tcCo);
    tsLitery = new QTabBar(this);
    // Refiff finds a tab by its index in LiteryWyboru(), so the tabs must keep exactly that list
    // and order.
    for (const QString& t : LiteryWyboru())
        tsLitery->addTab(t);
    tsLitery->setExpanding(false);
    l->addWidget(tsLitery);
    auto* srodek = new QHBoxLayout();
    l->addLayout(srodek, 1);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList naglowki{QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("indeks"), QStringLiteral("nazwa"),
                               QStringLiteral("jm"),  QStringLiteral("cena"), QStringLiteral("stan")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    sg->SetMultiselect(true);
    // a price and a stock of different goods add up to nothing
    sg->SetColumnSummed(wkCena, false);
    sg->SetColumnSummed(wkStan, false);
    sg->Loaded();
    // The rules run from weak to strong and later ones overwrite earlier ones: current row,
    // service row, low stock cell. The shade truncates at each step, so a channel of 255 goes to
    // 242, 230 and then 219.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool biezacy, QColor& tlo, QColor& pismo, bool&,
                             QFont& styl) {
        // the current row: the grid's colour a shade darker, each channel divided by 1.05 three times
        if (biezacy)
            for (int i = 0; i < 3; ++i)
                tlo = QColor(int(tlo.red() / 1.05), int(tlo.green() / 1.05), int(tlo.blue() / 1.05));
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        // The decimal in the remark is the same colour with blue in the highest byte: 11922144 is
        // 0xB5EAE0. The low stock colour below follows the same pattern, 1720267 being 0x1A3FCB.
        if (t->Usluga())
            tlo = QColor(0xE0, 0xEA, 0xB5);   // 11922144: service rows
        // The comparison is strict: with a minimum of 5, a stock of 4 is marked and a stock of 5
        // is not.
        if (kol == wkStan && !t->Usluga() && t->Ilosc() < t->StanMinimum()) {
            tlo = QColor(0xCB, 0x3F, 0x1A);   // 1720267: below the minimum
            pismo = Qt::white;
            styl.setBold(true);
        }
    };
    srodek->addWidget(sg, 3);
    auto* prawa = new QVBoxLayout();
    srodek->addLayout(prawa, 1);
    lista = new TWoxCheckListBox(this);
    prawa->addWidget(lista);
    mProps = new QPlainTextEdit(this);
    mProps->setReadOnly(true);
    prawa->addWidget(mProps);
    lbWybrano = new QLabel(QStringLiteral("Wybierz pozycję z bazy i naciśnij Wybierz. Kliknij dwukrotnie, aby dodać "
                                          "pozycje do listy i wstawić całą listę."),
                           this);
    lbWybrano->setWordWrap(true);
    l->addWidget(lbWybrano);
    bGotowe = new QPushButton(QStringLiteral("Wybierz!"), this);
    bGotowe->setDefault(true);
    l->addWidget(bGotowe);

    eFiltr->OnChange = [this](T_woxEdit*) { Refiff(); };
    connect(tcCo, &QTabBar::currentChanged, this, [this] { Refiff(); });
    connect(tsLitery, &QTabBar::currentChanged, this, [this] { Refiff(); });
    connect(ts, &QTabBar::currentChanged, this, [this] { Refiff(); });
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { DodajWiersz(sg->CurrentDataIndex()); }); };
    sg->OnClick = [this](QObject*) {
        TTowar* t = TowarWiersza(sg->CurrentDataIndex());
        mProps->setPlainText(t ? OpisTowaruWyboru(*t) : QString());
    };
    // Ticking or unticking an item by hand changes it too, so the summary label follows without a
    // separate handler.
    connect(lista, &QListWidget::itemChanged, this, [this] { PoliczZaznaczone(); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    pm = new QMenu(this);
    pm->addAction(QStringLiteral("Nowy towar..."), this, [this] { RunHandler([this] { NowaPozycja(false); }); });
    pm->addAction(QStringLiteral("Nowa usługa..."), this, [this] { RunHandler([this] { NowaPozycja(true); }); });
    sg->PopupMenu = pm;
}

// wiersze_ is a member and dies right after this body, whereas child widgets are deleted later, in
// the QWidget base destructor. Without the explicit delete the grid would outlive the list it
// shows.
TeTowary_Wybierz::~TeTowary_Wybierz()
{
    // the grid lets go of the list before the list goes
    delete sg;
}

void TeTowary_Wybierz::NowaPozycja(bool usluga)
{
    TBazaX1* baza = biezacyMagazyn();
    if (!baza)
        baza = BazaTowarow();
    TTowar* t = usluga ? new TUsluga() : new TTowar();
    if (!usluga)
        t->SetStawkaVAT(Currency::fromInt(23));
    if (!DodajIPokaz(nullptr, baza, t, false))
        return;
    // The new record has no row until the grid is refilled, so the refill must come before the
    // selection.
    Refiff();
    sg->SelectObject(t);
}

// Call before the window is shown: FormShow works out the mode and title from these values only
// once.
void TeTowary_Wybierz::Ustaw(TWoxBaseObject* dokument, int tryb, bool pojedynczy)
{
    dokument_ = dokument;
    tryb_ = tryb;
    pojedynczy_ = pojedynczy;
}

void TeTowary_Wybierz::showEvent(QShowEvent* event)
{
    // A window can receive several show events; pokazany_ keeps the tabs and the chosen mode from
    // being rebuilt on later ones.
    TwoxForm::showEvent(event);
    if (!pokazany_)
        FormShow();
}

void TeTowary_Wybierz::FormShow()
{
    // Removing and adding tabs and setting the mode emit currentChanged, which leads to Refiff.
    // The flag holds those calls off, so the grid is filled once, by the call at the end, after
    // both flags have been switched.
    wypelniam_ = true;
    // a tab for each warehouse in use, as the goods list shows them, under its name from the
    // settings and with its count once read: the empty, unnamed files of the goods store get none
    magazyny_.clear();
    while (ts->count() > 0)
        ts->removeTab(0);
    for (const auto& [nazwa, baza] : MagazynyZakladek())
        if (baza && !magazyny_.contains(baza)) {
            // Tab and vector entry are added together, so tab i stands for magazyny_[i];
            // biezacyMagazyn depends on this. Null stores and repeated ones get neither.
            magazyny_ << baza;
            ts->addTab(baza->Wczytano() ? JoinValues(QStringLiteral(" · "), {nazwa, QString::number(baza->Count())}) : nazwa);
        }
    tryb_ = TrybWyboruDla(tryb_, dokument_, OpcjaFlaga(opcjaTylkoDostepne));
    // A mode outside 0 to 3 falls back to the first tab, "wszystko".
    tcCo->setCurrentIndex(tryb_ >= 0 && tryb_ <= 3 ? tryb_ : 0);
    // for a document: its numbering series and the series' price type, whose prices the list shows
    if (auto* f = dynamic_cast<TFaktura*>(dokument_))
        if (TNumerowanie* n = f->GetNumerowanie())
            setWindowTitle(JoinValues(QStringLiteral(" · "), {QStringLiteral("Wybierz towary i usługi"), n->Nazwa(), n->NazwaTypuCeny()}));
    wypelniam_ = false;
    pokazany_ = true;
    Refiff();
}

TBazaX1* TeTowary_Wybierz::biezacyMagazyn() const
{
    // Without tabs the index is -1 and the goods store from BazaTowarow() is used.
    const int i = ts->currentIndex();
    return i >= 0 && i < magazyny_.size() ? magazyny_[i] : BazaTowarow();
}

TTowar* TeTowary_Wybierz::TowarWiersza(int wiersz) const
{
    // Takes a data index, not a grid row, and converts it before asking the grid. Gives null when
    // nothing is filled yet, when the index is out of range or when the object is not a TTowar.
    return wiersz >= 0 && wiersz < IleWierszy() ? dynamic_cast<TTowar*>(sg->GetObject(sg->RowOfDataIndex(wiersz))) : nullptr;
}

int TeTowary_Wybierz::IleWierszy() const { return wiersze_ ? wiersze_->Count() : 0; }

void TeTowary_Wybierz::Refiff()
{
    // Selecting a letter tab below emits currentChanged and calls this method again; wypelniam_
    // makes that inner call return at once.
    if (!pokazany_ || wypelniam_)
        return;
    wypelniam_ = true;
    // a large warehouse takes a while to read and fill
    TKlepsydra klepsydra;
    const QString filtr = eFiltr->text();
    // A filter text moves the letter tab to match it. Clearing the text returns to the first tab,
    // but only on the change from filled to empty: with no text before or now, the letter the user
    // clicked stays.
    if (!filtr.isEmpty())
        tsLitery->setCurrentIndex(LiteryWyboru().indexOf(LiteraFiltruTowarow(filtr)));
    else if (!poprzedniFiltr_.isEmpty())
        tsLitery->setCurrentIndex(0);
    poprzedniFiltr_ = filtr;
    const QString litera = tsLitery->tabText(tsLitery->currentIndex());
    auto nowa = std::make_unique<TwoxTempList>();
    for (TTowar* t : TowaryDoWyboru(biezacyMagazyn(), tcCo->currentIndex(), filtr, litera))
        nowa->DodajObiekt(t, false);
    // Null when there is no document or it is not a TWlascicielPozycji; the price lookup then gets
    // null and the pfZlGr format applies.
    auto* f = dynamic_cast<TWlascicielPozycji*>(dokument_);
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, nowa.get(), 0, false,
                        [f](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, wkKod, t->EANstr());
                            g->PutText(row, wkIndeks, t->Indeks());
                            g->PutText(row, wkNazwa, t->Nazwa());
                            g->PutText(row, wkJm, t->jm());
                            // for a document in its own figures, else in złoty and grosze
                            g->PutCurrency(row, wkCena, t->CenaWgTypuCeny(f), f ? pfKwotaBezWaluty : pfZlGr);
                            // the stock sorts as a quantity, read as "usługa", the quantity or "brak"
                            g->PutCurrency(row, wkStan, t->Usluga() ? Currency() : t->Ilosc(), pfCurr00);
                            // Comes after PutCurrency on the same cell, so that the words are what
                            // remains as its text.
                            row->SetText(wkStan, StanTowaruTekst(*t));
                        },
                        this);
    // the old list goes once the grid shows the new one
    wiersze_ = std::move(nowa);
    wypelniam_ = false;
}

void TeTowary_Wybierz::DodajWiersz(int wiersz)
{
    TTowar* t = TowarWiersza(wiersz);
    if (!t)
        return;
    // Duplicates are recognised by record pointer, and unticked items count as well: an item the
    // user unticked has to be ticked again, not added again.
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(rolaTowaru).value<void*>() == t) {
            MsgInfoJoin({QStringLiteral("Ten towar już został dodany do listy!")});
            return;
        }
    auto* it = new QListWidgetItem(t->Nazwa(), lista);
    // The pointer goes in before the tick, because setCheckState triggers PoliczZaznaczone, which
    // reads it to tell a service from goods.
    it->setData(rolaTowaru, QVariant::fromValue<void*>(t));
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
    PoliczZaznaczone();
    if (pojedynczy_)
        accept();
}

void TeTowary_Wybierz::PoliczZaznaczone()
{
    // With two goods and one service ticked and another item unticked, the label is built from 2
    // and 1.
    int towary = 0, uslugi = 0;
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* it = lista->item(i);
        if (it->checkState() != Qt::Checked)
            continue;
        auto* t = static_cast<TTowar*>(it->data(rolaTowaru).value<void*>());
        (t && t->Usluga() ? uslugi : towary)++;
    }
    lbWybrano->setText(OpisWybranychTowarow(towary, uslugi));
}

QVector<TTowar*> TeTowary_Wybierz::Zaznaczone() const
{
    QVector<TTowar*> w;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            w << static_cast<TTowar*>(lista->item(i)->data(rolaTowaru).value<void*>());
    return w;
}

void TeTowary_Wybierz::bGotoweClick()
{
    // With an empty checklist the current row is taken, so one selected row is enough. Once the
    // checklist has items, the current row is ignored.
    if (lista->count() == 0 && TowarWiersza(sg->CurrentDataIndex())) {
        const bool byl = pojedynczy_;
        // Single mode is suspended for this call because DodajWiersz would otherwise accept the
        // window itself, and accept() follows below anyway.
        pojedynczy_ = false;
        DodajWiersz(sg->CurrentDataIndex());
        pojedynczy_ = byl;
    }
    accept();
}

QVector<TTowar*> WybierzTowary(TWoxBaseObject* dokument, int tryb, bool& ok)
{
    TeTowary_Wybierz okno;
    okno.Ustaw(dokument, tryb, false);
    ok = okno.exec() == QDialog::Accepted;
    // An empty result can mean a cancelled window or one accepted with nothing ticked; ok tells
    // them apart.
    return ok ? okno.Zaznaczone() : QVector<TTowar*>();
}

bool WybierzTowaryTablica(TWoxBaseObject* dokument, int tryb, bool pojedynczy, QVector<TTowar*>& tablica)
{
    // Cleared first, so a cancelled window leaves the caller with an empty array and not the
    // previous content.
    tablica.clear();
    TeTowary_Wybierz okno;
    okno.Ustaw(dokument, tryb, pojedynczy);
    if (okno.exec() != QDialog::Accepted)
        return false;
    // Sized by all checklist items, ticked or not, then filled from the front with the ticked
    // ones. Four items with three ticked give four entries, the last one null, so callers must
    // expect nulls at the end. In single mode only entry 0 is filled.
    tablica.resize(okno.lista->count(), nullptr);
    const QVector<TTowar*> zaznaczone = okno.Zaznaczone();
    for (int i = 0; i < zaznaczone.size() && i < tablica.size(); ++i) {
        tablica[i] = zaznaczone[i];
        if (pojedynczy)
            break;
    }
    return true;
}

void ZarejestrujOknoWyboruTowarow()
{
    // the documents' own editors (orders, offers, the line editor) pick through this window too
    PozycjeHooks.WybierzTowary = [](TWoxBaseObject* dokument, int tryb, bool& ok) { return WybierzTowary(dokument, tryb, ok); };
}

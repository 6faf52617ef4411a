/*
 * Lists the objects of an X1 store in a grid, one row per object, with columns taken from its
 * index, its marker and, on request, its SQL row. Wypelnij() is the centre: it turns the filter
 * controls into a TFiltrPorownania, lets WybierzDoPorownania() fill lista_, has the grid built
 * from that list and then shows or hides the column groups. The first fill comes from showEvent();
 * later filter changes go through zmiana() and the timer, so a burst of edits ends in one refill.
 * The buttons act on the grid's current object and throw EAbort when there is none.
 */
#include "admin/ui/BazaX1_SQL_Porownanie.h"

#include "admin/ui/EdycjaBazyDanych.h"
#include "core/woxDefs.h"
#include "core/woxDrukowany.h"
#include "core/woxIndeks.h"
#include "core/woxStringList.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Grid column numbers for the three column-group boxes; they must follow the header order set in
// the constructor and the numbers used in Wypelnij(). Columns 0, 1, 10 and 11 are in no set, so no
// box hides them.
const QSet<int> kPorObiekt{2, 3, 4, 5, 6};
const QSet<int> kPorZnacznik{7, 8, 9};
const QSet<int> kPorSQL{12, 13, 14, 15, 16, 17, 18};

// Tied to scope so that the cursor is restored even when a fill throws. Qt keeps override cursors
// on a stack, so each set needs exactly one restore.
struct PorKursor {
    PorKursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PorKursor() { QApplication::restoreOverrideCursor(); }
};

// Keeps a missing list apart from an empty one: a null list gives "-", a list without items gives
// 0.
void porLista(T_WoxGrid* g, TwoxFakeRow* row, int col, TwoxObjectList* list)
{
    if (list)
        g->PutFloat(row, col, double(list->Count()), pfInteger);
    else
        g->PutText(row, col, QStringLiteral("-"));
}

} // namespace

TeAdministratorX1_BazaX1_PorownanieSQL::TeAdministratorX1_BazaX1_PorownanieSQL(TBazaX1* store, QWidget* owner)
    : TwoxForm(owner), store_(store)
{
    // Stands only until the first show, when showEvent() puts the store's display name here.
    setWindowTitle(QStringLiteral("Porównaj bazę X1 z SQL"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* filtry = new QHBoxLayout;
    cbDoSynchronizacji = new QCheckBox(QStringLiteral("do synchronizacji"), this);
    filtry->addWidget(cbDoSynchronizacji);
    eFiltr = new QLineEdit(this);
    eFiltr->setClearButtonEnabled(true);
    filtry->addWidget(eFiltr, 1);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->SetAllowInnaData(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowWszystko(true);
    belka->Loaded();
    belka->SetTypOkresu(tzWszystko);
    filtry->addWidget(belka, 2);
    // Starts unticked, so the first fill does not ask for the SQL status of every object.
    cbSQL = new QCheckBox(QStringLiteral("SQL"), this);
    cbZnacznik = new QCheckBox(QStringLiteral("znacznik"), this);
    cbZnacznik->setChecked(true);
    cbObiekt = new QCheckBox(QStringLiteral("obiekt"), this);
    cbObiekt->setChecked(true);
    for (QCheckBox* c : {cbSQL, cbZnacznik, cbObiekt})
        filtry->addWidget(c);
    uklad->addLayout(filtry);

    auto* pasek = new QHBoxLayout;
    // The actions throw EAbort or other exceptions, and Qt does not support exceptions leaving a
    // slot, so a click goes through RunHandler() and does not call the action directly.
    auto przycisk = [&](const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, this);
        pasek->addWidget(b);
        connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { RunHandler(handler); });
    };
    przycisk(QStringLiteral("Zmień"), [this] { Zmien(); });
    przycisk(QStringLiteral("Lista I"), [this] { PokazListe(1); });
    przycisk(QStringLiteral("Lista II"), [this] { PokazListe(2); });
    przycisk(QStringLiteral("XML"), [this] { PokazXML(); });
    przycisk(QStringLiteral("Wydruk"), [this] { Wydruk(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    auto* podzial = new QSplitter(Qt::Horizontal, this);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("Porównanie X1 z SQL"));
    // The count, the headers, the widths array and its loop bound all have to say 19; a new column
    // in the middle also shifts the kPor sets and the cell numbers in Wypelnij().
    sg->SetColCount(19);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("Klasa"), QStringLiteral("Data"), QStringLiteral("Numer"),
                          QStringLiteral("Tytułem"), QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("z-ver"),
                          QStringLiteral("z-stamp"), QStringLiteral("długość"), QStringLiteral("U"), QStringLiteral("P"),
                          QStringLiteral("SQL"), QStringLiteral("s-ver"), QStringLiteral("s-stamp"), QStringLiteral("s-Data"),
                          QStringLiteral("s-Numer"), QStringLiteral("s-Kwota"), QStringLiteral("s-NIP")});
    const int szerokosci[19] = {40, 100, 72, 100, 260, 32, 32, 50, 120, 60, 24, 24, 36, 50, 140, 120, 100, 80, 100};
    for (int i = 0; i < 19; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    sg->SetPokazujUsuniete(true);
    uf = new T_woxMemo(podzial);
    uf->setReadOnly(true);
    // Stays hidden until PokazWlasciwosci() has an object to describe.
    uf->setVisible(false);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 1);
    uklad->addWidget(podzial, 1);
    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazWlasciwosci(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Zmien(); }); };
    // Tints the marker columns only: column 8 of an unselected row turns light blue, column 10
    // keeps its colour. Selected rows are left out so that the selection stays visible.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (obj && !sel && ACol >= 7 && ACol <= 9)
            brush = QColor(197, 230, 254);
    };

    // The change handlers are connected last, after the boxes and the period have their starting
    // values, so setting those values starts nothing.
    connect(cbDoSynchronizacji, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            // the two column groups that show why an object needs synchronising
            const QSignalBlocker a(cbSQL), b(cbZnacznik);
            // With their signals blocked the two boxes do not call zmiana() themselves. Unticking
            // the synchronising box later leaves both as they are.
            cbSQL->setChecked(true);
            cbZnacznik->setChecked(true);
        }
        // Outside the block, so that both ticking and unticking lead to a refill.
        zmiana();
    });
    // These boxes refill the grid as well as showing columns, because cbSQL decides whether the
    // SQL cells get any data.
    for (QCheckBox* c : {cbSQL, cbZnacznik, cbObiekt})
        connect(c, &QCheckBox::toggled, this, [this] { zmiana(); });
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { zmiana(); });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { zmiana(); };
    timer = new QTimer(this);
    // Each zmiana() restarts the interval: edits at 0 and 300 ms give a single fill at about 800
    // ms.
    timer->setInterval(500);
    connect(timer, &QTimer::timeout, this, [this] {
        // A timeout that finds a change younger than 200 ms leaves the timer running and waits for
        // the next interval.
        if (QDateTime::currentMSecsSinceEpoch() - zmiana_ < 200)
            return;
        // The timer repeats by default; without this stop the grid would be rebuilt every half
        // second.
        timer->stop();
        RunHandler([this] { Wypelnij(); });
    });
}

TeAdministratorX1_BazaX1_PorownanieSQL::~TeAdministratorX1_BazaX1_PorownanieSQL() = default;

// The window keeps a plain pointer to the store, so the store must stay alive until exec()
// returns.
bool TeAdministratorX1_BazaX1_PorownanieSQL::Execute(TBazaX1* store)
{
    if (!store)
        return false;
    TeAdministratorX1_BazaX1_PorownanieSQL w(store);
    return w.exec() == QDialog::Accepted;
}

// Qt sends a show event again whenever the window reappears; pokazane_ limits the title and the
// first fill to one time and also opens the gate in zmiana().
void TeAdministratorX1_BazaX1_PorownanieSQL::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    pokazane_ = true;
    if (store_)
        setWindowTitle(store_->GetNazwaWyswietlana());
    RunHandler([this] { Wypelnij(); });
}

void TeAdministratorX1_BazaX1_PorownanieSQL::zmiana()
{
    // Changes made before the first show need no refill of their own, since the first fill reads
    // all the filters anyway.
    if (!pokazane_)
        return;
    zmiana_ = QDateTime::currentMSecsSinceEpoch();
    timer->start();
}

// Rebuilds everything from the current filters. Without a store the list stays empty and the grid
// is filled from that empty list.
void TeAdministratorX1_BazaX1_PorownanieSQL::Wypelnij()
{
    PorKursor kursor;
    lista_.Oproznij();
    if (store_) {
        TFiltrPorownania f;
        f.Tekst = eFiltr->text();
        f.Od = belka->GetDataOd();
        f.Do = belka->GetDataDo();
        f.DoSynchronizacji = cbDoSynchronizacji->isChecked();
        f.PokazPostep = cbSQL->isChecked();
        WybierzDoPorownania(*store_, f, lista_);
    }
    // Read once and captured by value, so the cells that get filled and the columns shown below
    // follow the same state of the box.
    const bool sql = cbSQL->isChecked();
    WypelnijTabeleKlasy(&TWoxCommonObject::StaticClass(), sg, &lista_, 0, false,
                        [sql](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* o = dynamic_cast<TWoxCommonObject*>(obj);
                            if (!o)
                                return;
                            g->PutText(row, 1, o->ClassName());
                            try {
                                // An object without an index leaves columns 2 to 6 blank. If
                                // reading the index throws, the message takes the title column and
                                // the row still goes on to its marker data.
                                if (TIndeks* ix = o->GetIndeks()) {
                                    g->PutDate(row, 2, ix->Data, pfData);
                                    g->PutText(row, 3, ix->Numer);
                                    g->PutText(row, 4, ix->Tytul);
                                    porLista(g, row, 5, ix->_items1());
                                    porLista(g, row, 6, ix->_items2());
                                }
                            } catch (const Exception& e) {
                                g->PutText(row, 4, e.Message());
                            }
                            const TZnacznik& m = o->Znacznik();
                            g->PutFloat(row, 7, double(m.Ver), pfInteger);
                            g->PutDate(row, 8, m.Stamp, pfDataCzas);
                            g->PutFloat(row, 9, double(m.Length), pfKMG);
                            g->PutBool(row, 10, o->GetUsuniety(), pfCheck);
                            g->PutBool(row, 11, o->GetPominiety(), pfCheck);
                            // Leaves before GetStatusSQL(), which would otherwise be called for
                            // every row although its columns are hidden.
                            if (!sql)
                                return;
                            TStatusADO s;
                            try {
                                // A failed query leaves columns 12 to 18 blank, while a row that
                                // was not found still gets an explicit false in column 12.
                                o->GetStatusSQL(s);
                            } catch (const std::exception&) {
                                return;
                            }
                            g->PutBool(row, 12, s.Znaleziony, pfCheck);
                            if (!s.Znaleziony)
                                return;
                            g->PutFloat(row, 13, double(s.Wersja), pfInteger);
                            g->PutText(row, 14, s.IsoStamp);
                            g->PutDate(row, 15, s.Data, pfDataCzas);
                            g->PutText(row, 16, s.Numer);
                            g->PutCurrency(row, 17, s.Kwota, pfZlGr);
                            g->PutText(row, 18, s.KlientID);
                        });
    sg->ShowColumns(cbObiekt->isChecked(), kPorObiekt);
    sg->ShowColumns(cbZnacznik->isChecked(), kPorZnacznik);
    sg->ShowColumns(sql, kPorSQL);
    // The refill may have changed the current row, so the side panel has to be brought into line
    // with it.
    PokazWlasciwosci();
}

// Gives null both for no current row and for an object of another class, so callers need a single
// test.
TWoxCommonObject* TeAdministratorX1_BazaX1_PorownanieSQL::BiezacyObiekt() const
{
    return dynamic_cast<TWoxCommonObject*>(sg->CurrentObject());
}

int TeAdministratorX1_BazaX1_PorownanieSQL::WierszyDanych() const { return int(sg->List().Items().size()); }

void TeAdministratorX1_BazaX1_PorownanieSQL::PokazWlasciwosci()
{
    TWoxCommonObject* o = BiezacyObiekt();
    if (!o) {
        uf->setVisible(false);
        return;
    }
    try {
        TWoxStrings lines;
        o->ListProperties(lines, 1024, QString(), QString());
        uf->setPlainText(lines.Text());
        uf->setVisible(true);
    } catch (const std::exception&) {
        // Hides the panel on failure so that it does not go on showing the properties of the
        // previously chosen object.
        uf->setVisible(false);
    }
}

void TeAdministratorX1_BazaX1_PorownanieSQL::Zmien()
{
    if (!BiezacyObiekt())
        throw EAbort();
    // Refills after a reported edit because the changed object may show other values or no longer
    // match the filter.
    if (EdytujWybrany(sg))
        Wypelnij();
}

// 1 stands for the first list and any other value for the second. No index and no list end in the
// same message, which names the class of the object.
void TeAdministratorX1_BazaX1_PorownanieSQL::PokazListe(int which)
{
    TWoxCommonObject* o = BiezacyObiekt();
    if (!o)
        throw EAbort();
    TIndeks* ix = o->GetIndeks();
    TwoxObjectList* list = ix ? (which == 1 ? ix->_items1() : ix->_items2()) : nullptr;
    if (!list)
        throw Exception((which == 1 ? QStringLiteral("Ten obiekt nie oferuje zagnieżdżonej listy!")
                                    : QStringLiteral("Ten obiekt nie oferuje zagnieżdżonej listy II!")) +
                        QStringLiteral("\r\n") + o->GetClassTitle());
    ShowObjectList(list, o->GetClassTitle(), which == 1 ? QStringLiteral("Lista I") : QStringLiteral("Lista II"), true, true);
}

void TeAdministratorX1_BazaX1_PorownanieSQL::PokazXML()
{
    TWoxCommonObject* o = BiezacyObiekt();
    if (!o)
        throw EAbort();
    PokazTekst(o->GetXML(), QStringLiteral("EksportXML"), o->GetClassTitle(), false);
}

void TeAdministratorX1_BazaX1_PorownanieSQL::Wydruk()
{
    TWoxCommonObject* o = BiezacyObiekt();
    if (!o)
        throw EAbort();
    // a print from the store administration: the side text names the record
    TDrukowanieObiektu druk(o, true);
    // druk must live until this call returns; as an unnamed temporary it would be destroyed before
    // the printing began.
    o->DrukujRoboczy();
}

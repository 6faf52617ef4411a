/*
 * Builds the modal window over one X1 store and runs its commands on the object in the grid's
 * current row. Filtr turns the controls into a selection, Wypelnij collects the matching objects
 * into lista_ and writes them to the grid, and PokazWlasciwosci then shows the properties of the
 * current one. Nothing is read until the first showEvent, which sets pokazane_; from then on a
 * filter change refills the grid directly. The list, the grid and the property pane must stay in
 * step, so commands that change objects end with a refill.
 */
#include "admin/ui/BazaX1.h"

#include "admin/ui/EdycjaBazyDanych.h"

#include "core/woxDefs.h"
#include "core/woxDrukowany.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxProperties.h"
#include "core/woxStringList.h"
#include "store/WoxGenericList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaInfo.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString bazaX1Crlf = QStringLiteral("\r\n");
// Columns of the object's index entry, shown only while "obiekt" is ticked.
const QSet<int> kBazaX1KolumnyObiektu{2, 3, 4, 5, 6, 7};
// Column numbers of the stored marker's version, stamp and length. They must match the header list
// in the constructor and stay adjacent, because the cell colouring tests the whole range from
// kBazaX1ZVer to kBazaX1Dlugosc.
constexpr int kBazaX1ZVer = 8, kBazaX1ZStamp = 9, kBazaX1Dlugosc = 10;

// Wait cursor for the length of a scope. Qt stacks override cursors, so each one set needs its own
// restore; the destructor gives it on early returns and exceptions too.
struct BazaX1Kursor {
    BazaX1Kursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BazaX1Kursor() { QApplication::restoreOverrideCursor(); }
};

// Tells a missing list from an empty one: null gives "-", a list without items gives 0.
void bazaX1Lista(T_WoxGrid* g, TwoxFakeRow* row, int col, TwoxObjectList* list)
{
    if (list)
        g->PutFloat(row, col, double(list->Count()), pfInteger);
    else
        g->PutText(row, col, QStringLiteral("-"));
}

} // namespace

TeAdministratorX1_BazaX1::TeAdministratorX1_BazaX1(TBazaX1* store, QWidget* owner) : TwoxForm(owner), store_(store)
{
    setWindowTitle(QStringLiteral("Baza danych"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);

    auto* filtry = new QHBoxLayout;
    eFiltr = new QLineEdit(this);
    eFiltr->setClearButtonEnabled(true);
    eFiltr->setPlaceholderText(QStringLiteral("szukaj"));
    filtry->addWidget(eFiltr, 1);
    cbBledne = new QCheckBox(QStringLiteral("błędne"), this);
    cbUsuniete = new QCheckBox(QStringLiteral("usunięte"), this);
    filtry->addWidget(cbBledne);
    filtry->addWidget(cbUsuniete);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->SetAllowInnaData(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowWszystko(true);
    belka->Loaded();
    // OnChange is attached at the end of the constructor, so setting the starting period here does
    // not start a fill.
    belka->SetTypOkresu(tzWszystko);
    filtry->addWidget(belka, 2);
    cbObiekt = new QCheckBox(QStringLiteral("obiekt"), this);
    cbObiekt->setChecked(true);
    filtry->addWidget(cbObiekt);
    uklad->addLayout(filtry);

    auto* pBaza = new QHBoxLayout;
    // The outer lambda captures by reference and is called only inside the constructor. The click
    // handler outlives it, so it holds its own copy of the action.
    auto przycisk = [&](const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, this);
        pBaza->addWidget(b);
        connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { RunHandler(handler); });
        return b;
    };
    bZmien = przycisk(QStringLiteral("Zmień"), [this] { Zmien(); });
    przycisk(QStringLiteral("Lista I"), [this] { PokazListe(1); });
    przycisk(QStringLiteral("Lista II"), [this] { PokazListe(2); });
    przycisk(QStringLiteral("Lista III"), [this] { PokazListe(3); });
    przycisk(QStringLiteral("XML"), [this] { PokazXML(); });
    przycisk(QStringLiteral("Wydruk"), [this] { Wydruk(); });
    pBaza->addStretch(1);
    przycisk(QStringLiteral("Odśwież dane"), [this] { OdswiezDane(); });
    bPrzywroc = przycisk(QStringLiteral("Przywróć"), [this] { Przywroc(); });
    bOznacz = przycisk(QStringLiteral("Oznacz administracyjnie jako usunięty"), [this] { OznaczJakoUsuniety(); });
    // Deleting for good stays off: a restore must always remain possible.
    bUsunNaZawsze = przycisk(QStringLiteral("Usuń na zawsze"), [] {});
    bUsunNaZawsze->setEnabled(false);
    uklad->addLayout(pBaza);

    auto* podzial = new QSplitter(Qt::Horizontal, this);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("Obiekty bazy X1"));
    sg->SetColCount(14);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("Klasa"), QStringLiteral("Data"), QStringLiteral("Numer"),
                          QStringLiteral("Tytułem"), QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                          QStringLiteral("z-ver"), QStringLiteral("z-stamp"), QStringLiteral("długość"),
                          QStringLiteral("U"), QStringLiteral("P"), QStringLiteral("SQL")});
    const int szerokosci[14] = {40, 110, 72, 110, 320, 32, 32, 32, 56, 140, 64, 24, 24, 40};
    for (int i = 0; i < 14; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    // the list is chosen here, deleted records included when they are asked for
    sg->SetPokazujUsuniete(true);
    uf = new T_woxMemo(podzial);
    uf->setReadOnly(true);
    uf->SetTabWidth(64);
    uf->setVisible(false);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 1);
    uklad->addWidget(podzial, 1);

    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (obj && !sel && ACol >= kBazaX1ZVer && ACol <= kBazaX1Dlugosc)
            brush = QColor(197, 230, 254);
    };
    sg->OnClick = [this](QObject*) { PokazWlasciwosci(); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Zmien(); }); };

    // Each filter change, typed characters included, refills at once. The flag keeps signals
    // raised before the first show from reading the store.
    const auto zmiana = [this] {
        if (pokazane_)
            RunHandler([this] { Wypelnij(); });
    };
    connect(eFiltr, &QLineEdit::textChanged, this, zmiana);
    for (QCheckBox* c : {cbBledne, cbUsuniete, cbObiekt})
        connect(c, &QCheckBox::toggled, this, zmiana);
    belka->OnChange = [zmiana](TWoxBelkaFiltrujaca*) { zmiana(); };
}

TeAdministratorX1_BazaX1::~TeAdministratorX1_BazaX1() = default;

bool TeAdministratorX1_BazaX1::Execute(TBazaX1* store)
{
    if (!store)
        return false;
    TeAdministratorX1_BazaX1 w(store);
    return w.exec() == QDialog::Accepted;
}

// A window can receive more than one show event, for example after being hidden, so the title and
// the first fill are done once. Later shows keep the rows and the selection as they were.
void TeAdministratorX1_BazaX1::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    pokazane_ = true;
    if (store_)
        setWindowTitle(store_->GetNazwaWyswietlana());
    RunHandler([this] { Wypelnij(); });
}

TFiltrObiektowX1 TeAdministratorX1_BazaX1::Filtr() const
{
    TFiltrObiektowX1 f;
    f.Tekst = eFiltr->text();
    f.Usuniete = cbUsuniete->isChecked();
    f.Bledne = cbBledne->isChecked();
    f.Od = belka->GetDataOd();
    f.Do = belka->GetDataDo();
    return f;
}

// Rebuilds lista_ from the filters and then the grid from lista_. The rows stand for objects of
// that list, so once it is emptied the grid must be refilled before anything asks for the current
// object. With a null store the grid is filled from an empty list.
void TeAdministratorX1_BazaX1::Wypelnij()
{
    BazaX1Kursor kursor;
    const bool usuniete = cbUsuniete->isChecked();
    // One button replaces the other: restoring is offered while deleted records are requested,
    // marking as deleted otherwise.
    bPrzywroc->setVisible(usuniete);
    bOznacz->setVisible(!usuniete);
    lista_.Oproznij();
    if (store_)
        WybierzObiektyBazy(*store_, Filtr(), lista_);
    const bool obiekt = cbObiekt->isChecked();
    WypelnijTabeleKlasy(&TWoxCommonObject::StaticClass(), sg, &lista_, 0, false,
                        [obiekt](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            if (!obj)
                                return;
                            g->PutText(row, 1, obj->ClassName());
                            const TZnacznik& m = obj->Znacznik();
                            g->PutFloat(row, kBazaX1ZVer, double(m.Ver), pfInteger);
                            // A zero stamp means no time was recorded; it gives an empty cell
                            // instead of the zero date.
                            g->PutText(row, kBazaX1ZStamp,
                                       m.Stamp == 0 ? QString()
                                                    : DateTimeToQDateTime(m.Stamp).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
                            g->PutFloat(row, kBazaX1Dlugosc, double(m.Length), pfInteger);
                            g->PutBool(row, 11, obj->GetUsuniety(), pfCheck);
                            g->PutBool(row, 12, obj->GetPominiety(), pfCheck);
                            // Without the tick the index is not asked for at all, and ShowColumns
                            // below hides columns 2 to 7, which would stay blank. Class, marker
                            // and flag columns are already written by this point.
                            if (!obiekt)
                                return;
                            // An index that cannot be obtained must not stop the whole fill. The
                            // error text goes to column 4, the title, and cells written before the
                            // failure stay.
                            try {
                                TIndeks* ix = obj->GetIndeks();
                                g->PutDate(row, 2, ix->Data, pfData);
                                g->PutText(row, 3, ix->Numer);
                                g->PutText(row, 4, ix->Tytul);
                                bazaX1Lista(g, row, 5, ix->_items1());
                                bazaX1Lista(g, row, 6, ix->_items2());
                                bazaX1Lista(g, row, 7, ix->_items3());
                            } catch (const Exception& e) {
                                g->PutText(row, 4, e.Message());
                            } catch (const std::exception& e) {
                                g->PutText(row, 4, QString::fromUtf8(e.what()));
                            }
                        });
    sg->ShowColumns(obiekt, kBazaX1KolumnyObiektu);
    PokazWlasciwosci();
}

// Null when there is no current row or its object is of another class, so callers have to check
// the result.
TWoxCommonObject* TeAdministratorX1_BazaX1::BiezacyObiekt() const
{
    return dynamic_cast<TWoxCommonObject*>(sg->CurrentObject());
}

// Counts the items held by the grid, not those in lista_.
int TeAdministratorX1_BazaX1::WierszyDanych() const { return int(sg->List().Items().size()); }

// Hides the pane when there is no object or its properties cannot be listed. It handles
// std::exception itself because OnClick calls it without RunHandler.
void TeAdministratorX1_BazaX1::PokazWlasciwosci()
{
    TWoxCommonObject* obj = BiezacyObiekt();
    if (!obj) {
        uf->clear();
        uf->setVisible(false);
        return;
    }
    try {
        TWoxStrings lines;
        obj->ListProperties(lines, plWordLines, QString(), QString());
        uf->setPlainText(lines.Text());
        uf->setVisible(true);
    } catch (const std::exception&) {
        uf->setVisible(false);
    }
}

// Refills only when EdytujWybrany returns true, so otherwise the rows and the current position are
// left alone.
void TeAdministratorX1_BazaX1::Zmien()
{
    if (EdytujWybrany(sg))
        Wypelnij();
}

// Opens a nested list of the current object: 1 takes _items1, 2 takes _items2, and any other value
// falls through to _items3. A null list raises a message naming the class, while an empty one is
// still opened. The grid is refilled afterwards without asking whether the list was changed.
void TeAdministratorX1_BazaX1::PokazListe(int which)
{
    TWoxCommonObject* obj = BiezacyObiekt();
    if (!obj)
        throw EAbort();
    TIndeks* ix = obj->GetIndeks();
    TwoxObjectList* list = which == 1 ? ix->_items1() : which == 2 ? ix->_items2() : ix->_items3();
    if (!list) {
        const QString what = which == 1 ? QStringLiteral("Ten obiekt nie oferuje zagnieżdżonej listy!")
                             : which == 2 ? QStringLiteral("Ten obiekt nie oferuje zagnieżdżonej listy II!")
                                          : QStringLiteral("Ten obiekt nie oferuje zagnieżdżonej listy III!");
        throw Exception(what + bazaX1Crlf + obj->GetClassTitle());
    }
    const QString title = which == 1 ? QStringLiteral("Lista I") : which == 2 ? QStringLiteral("Lista II") : QStringLiteral("Lista III");
    ShowObjectList(list, obj->GetClassTitle(), title, true, true);
    Wypelnij();
}

void TeAdministratorX1_BazaX1::PokazXML()
{
    TWoxCommonObject* obj = BiezacyObiekt();
    if (!obj)
        throw EAbort();
    PokazTekst(obj->GetXML(), QStringLiteral("Eksport XML"), obj->GetClassTitle(), false);
}

void TeAdministratorX1_BazaX1::Wydruk()
{
    TWoxCommonObject* obj = BiezacyObiekt();
    if (!obj)
        throw EAbort();
    // Has to stay in scope until Drukuj returns, so it is a named local and not a temporary.
    TDrukowanieObiektu druk(obj, true);
    obj->Drukuj();
}

// Refreshes the store's information before selecting again. Wypelnij alone does not do this; it
// selects from what the store already holds.
void TeAdministratorX1_BazaX1::OdswiezDane()
{
    if (store_)
        store_->GetBazaInfo()->Odswiez(2);
    Wypelnij();
}

void TeAdministratorX1_BazaX1::Przywroc()
{
    PrzywrocObiekt(BiezacyObiekt(), true);
    Wypelnij();
}

// Goes through OdswiezDane, not plain Wypelnij as Przywroc does, so the store's information is
// refreshed before the rows are rebuilt.
void TeAdministratorX1_BazaX1::OznaczJakoUsuniety()
{
    OznaczAdministracyjnieJakoUsuniety(BiezacyObiekt(), true);
    OdswiezDane();
}

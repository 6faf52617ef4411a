/*
 * Shows the program's SQL database on four pages: stored objects, settings, free SQL and the times
 * of past operations. The first show runs Pokaz, which needs a connection, fills the filter lists
 * and loads the rows; from then on a filter change reloads them through OdswiezDane. The grids are
 * filled from wiersze_, opcje_ and wynikSQL_, and a grid row is turned into an index of these
 * lists before use. zapytanie_ keeps the query behind the rows, so export and synchronisation work
 * with the same filter. Moves and reloads end in pokazPola or pokazOpcje, which also set the
 * navigator buttons.
 */
#include "admin/ui/wox_DB.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "store/Wox_dm.h"
#include "shell/woxPostep.h"
#include "store/defBaza.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace {

const QString kDbCrLf = QStringLiteral("\r\n");
// Long values (the packed objects) are cut in the grid; the labels and the export keep them whole.
constexpr int kDbTekstKomorki = 120;

// Shows the wait cursor for the length of a scope and takes it back on any exit, an exception
// included. Qt keeps override cursors on a stack, so scopes may nest. In the try blocks below the
// cursor is already restored when the catch part shows its message.
struct DbKursorZajety {
    DbKursorZajety() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~DbKursorZajety() { QApplication::restoreOverrideCursor(); }
};

QString dbTekstKomorki(const QVariant& v)
{
    // A text of 120 characters stays whole; one of 121 becomes its first 120 and an ellipsis.
    const QString t = v.toString();
    return t.size() > kDbTekstKomorki ? QString(t.left(kDbTekstKomorki) + QChar(0x2026)) : t;
}

void dbWypelnijCombo(QComboBox* combo, const QStringList& items)
{
    // The blank first item stands for no restriction. Clearing and filling change the current
    // index and so fire the combo's signal, which is why Pokaz raises wypelnianie_ around these
    // calls.
    combo->clear();
    combo->addItem(QString());
    combo->addItems(items);
}

// A record navigator: first, prior, next, last, delete, refresh, each a button with its tip.
QList<QToolButton*> dbNawigator(QWidget* parent, QHBoxLayout* pasek, const std::function<void(int)>& przejdz,
                                const std::function<void()>& usun, const std::function<void()>& odswiez)
{
    // The order matters: ustawNawigator finds the four steps under their nk values and then delete
    // at 4 and refresh at 5.
    const struct {
        const char* znak;
        const char* podpowiedz;
        std::function<void()> akcja;
    } przyciski[] = {{"|◀", "Pierwszy", [przejdz] { przejdz(TeAdministratorVelto::nkPierwszy); }},
                     {"◀", "Poprzedni", [przejdz] { przejdz(TeAdministratorVelto::nkPoprzedni); }},
                     {"▶", "Następny", [przejdz] { przejdz(TeAdministratorVelto::nkNastepny); }},
                     {"▶|", "Ostatni", [przejdz] { przejdz(TeAdministratorVelto::nkOstatni); }},
                     {"−", "Usuń", usun},
                     {"↻", "Odśwież", odswiez}};
    QList<QToolButton*> out;
    for (const auto& p : przyciski) {
        auto* b = new QToolButton(parent);
        b->setText(QString::fromUtf8(p.znak));
        b->setToolTip(QString::fromUtf8(p.podpowiedz));
        // The action is copied into the slot because the table of buttons ends with this function.
        QObject::connect(b, &QToolButton::clicked, parent, [akcja = p.akcja] { RunHandler(akcja); });
        pasek->addWidget(b);
        out << b;
    }
    return out;
}

// The grid row a step leads to over Wierszy data rows.
int dbWierszKroku(const TwoxGrid* g, int wierszy, int krok)
{
    const int pierwszy = g->FirstDataRow();
    // With the first data row at 1 and five rows, the last is 5. Callers leave the call out when
    // there are no rows, as the last row would then lie before the first.
    const int ostatni = pierwszy + wierszy - 1;
    switch (krok) {
    case TeAdministratorVelto::nkPierwszy:
        return pierwszy;
    case TeAdministratorVelto::nkOstatni:
        return ostatni;
    case TeAdministratorVelto::nkPoprzedni:
        // Held within the data rows, so a step back from the first row stays on it.
        return qBound(pierwszy, g->Row() - 1, ostatni);
    default:
        return qBound(pierwszy, g->Row() + 1, ostatni);
    }
}

} // namespace

// Builds the four pages and joins their signals; it asks for no rows itself, this waits for Pokaz.
// The order of the addTab calls fixes the page numbers used in the currentChanged slot.
TeAdministratorVelto::TeAdministratorVelto(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Administrator Velto"));
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc);

    // "Dane"
    auto* dane = new QWidget(pc);
    auto* ukladDane = new QVBoxLayout(dane);
    auto* gora = new QHBoxLayout;
    cbTyp = new QComboBox(dane);
    cbBaza = new QComboBox(dane);
    cbCombo = new QComboBox(dane);
    for (QComboBox* c : {cbTyp, cbBaza, cbCombo}) {
        c->setMinimumWidth(140);
        gora->addWidget(c);
    }
    eFiltr = new QLineEdit(dane);
    eFiltr->setClearButtonEnabled(true);
    eFiltr->setMaxLength(DlugoscFiltraSQL);
    gora->addWidget(eFiltr, 1);
    lbCzas = new QLabel(QStringLiteral("---"), dane);
    gora->addWidget(lbCzas);
    ukladDane->addLayout(gora);
    auto* pasek = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(dane);
    belka->SetAllowInnaData(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowWszystko(true);
    belka->Loaded();
    // OnChange is assigned further down, so this starting choice causes no reload.
    belka->SetTypOkresu(tzWszystko);
    pasek->addWidget(belka, 1);
    // dbNawigator passes the step as a plain int, and the lambda turns it back into
    // TKrokNawigatora.
    nawigatorDanych = dbNawigator(
        dane, pasek, [this](int krok) { PrzejdzWDanych(TKrokNawigatora(krok)); }, [this] { UsunBiezacyWierszDanych(); },
        [this] { OdswiezDaneNaWierszu(); });
    auto* bOdswiez = new QPushButton(QStringLiteral("Odśwież"), dane);
    pasek->addWidget(bOdswiez);
    cbWgRozmiaru = new QCheckBox(QStringLiteral("według rozmiaru"), dane);
    cbUsuniete = new QCheckBox(QStringLiteral("usunięte"), dane);
    pasek->addWidget(cbWgRozmiaru);
    pasek->addWidget(cbUsuniete);
    ukladDane->addLayout(pasek);
    auto* podzial = new QSplitter(Qt::Vertical, dane);
    dg = new TwoxGrid(podzial);
    dg->Loaded();
    auto* dol = new QWidget(podzial);
    auto* ukladDol = new QHBoxLayout(dol);
    lbPola = new QLabel(dol);
    lbPola->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbPola->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    mXML = new QPlainTextEdit(dol);
    mXML->setReadOnly(true);
    ukladDol->addWidget(lbPola);
    ukladDol->addWidget(mXML, 1);
    ukladDane->addWidget(podzial, 1);
    pc->addTab(dane, QStringLiteral("Dane"));

    pmDane = new QMenu(this);
    pmDane->addAction(QStringLiteral("Zobacz ten obiekt w XML"), this, [this] { PokazXML(); });
    pmDane->addAction(QStringLiteral("Zobacz obiekt..."), this, [this] { PokazObiekt(); });
    pmDane->addSeparator();
    pmDane->addAction(QStringLiteral("Eksport listy do XML..."), this, [this] { EksportListyDoXML(); });
    pmDane->addSeparator();
    // Runs in RunHandler because SynchronizujDoX1 passes exceptions on after hiding the progress
    // display.
    pmDane->addAction(QStringLiteral("Synchronizuj do X1"), this, [this] { RunHandler([this] { SynchronizujDoX1(); }); });
    pmDane->addSeparator();
    pmDane->addAction(QStringLiteral("Odśwież"), this, [this] { OdswiezDane(); });
    dg->PopupMenu = pmDane;

    // "Ustawienia"
    auto* ustawienia = new QWidget(pc);
    auto* ukladUst = new QVBoxLayout(ustawienia);
    auto* szukaj = new QHBoxLayout;
    szukaj->addWidget(new QLabel(QStringLiteral("Szukaj:"), ustawienia));
    eFiltrUstawien = new QLineEdit(ustawienia);
    szukaj->addWidget(eFiltrUstawien, 1);
    nawigatorUstawien = dbNawigator(
        ustawienia, szukaj, [this](int krok) { PrzejdzWUstawieniach(TKrokNawigatora(krok)); }, [this] { UsunBiezacaOpcje(); },
        [this] { OdswiezOpcjeNaWierszu(); });
    ukladUst->addLayout(szukaj);
    dgOpcje = new TwoxGrid(ustawienia);
    dgOpcje->Loaded();
    // a double click edits the row's value in a dialog of its kind
    dgOpcje->OnDblClick = [this](TwoxGrid* g) {
        // Turns the grid row into a position in opcje_; a double click outside the data rows gives
        // an index that the next test rejects.
        const int i = g->DataIndex(g->Row());
        if (i < 0 || i >= opcje_.size())
            return;
        // The list is read again only when the edit reports true.
        if (qWox_dm()->edytujTeOpcje(opcje_.at(i).Sciezka))
            OdswiezOpcje();
    };
    ukladUst->addWidget(dgOpcje, 1);
    lbOpcja = new QLabel(ustawienia);
    lbOpcja->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbOpcja->setWordWrap(true);
    ukladUst->addWidget(lbOpcja);
    // A click changes the current row, so the description below and the navigator buttons have to
    // follow.
    dgOpcje->OnClick = [this](QObject*) { pokazOpcje(); };
    pc->addTab(ustawienia, QStringLiteral("Ustawienia"));

    // "SQL"
    auto* sql = new QWidget(pc);
    auto* ukladSQL = new QVBoxLayout(sql);
    mSQL = new QPlainTextEdit(sql);
    mSQL->setMaximumHeight(140);
    ukladSQL->addWidget(mSQL);
    auto* przyciski = new QHBoxLayout;
    bWykonaj = new QPushButton(QStringLiteral("Wykonaj"), sql);
    bOstatnie = new QPushButton(QStringLiteral("Ostatnie wewnętrzne zapytanie"), sql);
    przyciski->addWidget(bWykonaj);
    przyciski->addWidget(bOstatnie);
    przyciski->addStretch(1);
    ukladSQL->addLayout(przyciski);
    DBGrid2 = new TwoxGrid(sql);
    DBGrid2->Loaded();
    ukladSQL->addWidget(DBGrid2, 1);
    pc->addTab(sql, QStringLiteral("SQL"));

    // "Timery"
    lbTimery = new QListWidget(pc);
    pc->addTab(lbTimery, QStringLiteral("Timery"));

    const auto zmiana = [this] {
        // Without the first flag the filling of the three combos in Pokaz would start a query for
        // each change; the second blocks reloads until the first load is due.
        if (!wypelnianie_ && pokazane_)
            OdswiezDane();
    };
    for (QComboBox* c : {cbTyp, cbBaza, cbCombo})
        connect(c, &QComboBox::currentIndexChanged, this, zmiana);
    connect(eFiltr, &QLineEdit::textChanged, this, zmiana);
    connect(cbWgRozmiaru, &QCheckBox::toggled, this, zmiana);
    connect(cbUsuniete, &QCheckBox::toggled, this, zmiana);
    belka->OnChange = [zmiana](TWoxBelkaFiltrujaca*) { zmiana(); };
    connect(bOdswiez, &QPushButton::clicked, this, [this] { OdswiezDane(); });
    // a click in a row shows that row's object as XML, as the menu and a double click do; a row
    // without a readable object leaves the pane empty, the previous row's object goes
    dg->OnClick = [this](QObject*) {
        pokazPola();
        // False keeps a plain click quiet when the row has no readable object; a double click or
        // the menu says so in a message.
        PokazXML(false);
    };
    dg->OnDblClick = [this](TwoxGrid*) { PokazXML(); };
    dg->OnGetCellColor = [this](T_WoxGrid* g, int ARow, int ACol, unsigned state, QColor& brush, QFont&) {
        const int i = g->DataIndex(ARow);
        // The selected row keeps its selection colour, and column 0 and rows outside the data are
        // left alone. Data columns start at 1.
        if ((state & gdSelected) || ACol < 1 || i < 0 || i >= wiersze_.Wiersze.size())
            return;
        // The columns are looked up by name in the present result; if either is missing, no row is
        // coloured.
        const int u = int(wiersze_.Kolumny.indexOf(QStringLiteral("_usuniety")));
        const int w = int(wiersze_.Kolumny.indexOf(QStringLiteral("_wersja")));
        if (u >= 0 && w >= 0 && WierszNieaktualny(wiersze_.Wiersze[i][u], wiersze_.Wiersze[i][w]))
            brush = QColor(255, 214, 74);
    };
    connect(eFiltrUstawien, &QLineEdit::textChanged, this, [this] { OdswiezOpcje(); });
    connect(bWykonaj, &QPushButton::clicked, this, [this] { Wykonaj(); });
    // The pick is opened with pdAbortWhenNone, so leaving it without a choice may raise EAbort; it
    // is caught here and the editor keeps its text.
    connect(bOstatnie, &QPushButton::clicked, this, [this] {
        try {
            OstatnieZapytanie();
        } catch (const EAbort&) {
        }
    });
    connect(pc, &QTabWidget::currentChanged, this, [this](int index) {
        if (!pokazane_)
            return;
        // Pages count from 0 in the order they were added: 1 is the settings, 3 the timers. Both
        // are read anew at each visit, while the data and SQL pages keep their last result.
        if (index == 1)
            OdswiezOpcje();
        else if (index == 3)
            OdswiezTimery();
    });
    resize(1000, 700);
}

TeAdministratorVelto::~TeAdministratorVelto() = default;

void TeAdministratorVelto::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The flag is set only near the end of Pokaz, so a show without a connection or with a failed
    // read is tried again at the next one.
    if (!pokazane_)
        Pokaz();
}

QSqlDatabase* TeAdministratorVelto::baza() { return BazaAdministratora(); }

int TeAdministratorVelto::WierszyDanych() const { return dg->List().Count(); }
int TeAdministratorVelto::WierszyUstawien() const { return dgOpcje->List().Count(); }
int TeAdministratorVelto::WierszySQL() const { return DBGrid2->List().Count(); }

void TeAdministratorVelto::Pokaz()
{
    QSqlDatabase* db = baza();
    if (!db) {
        MsgInfo(QStringLiteral("Baza SQL nie jest podłączona.") + kDbCrLf + QStringLiteral("Administrator Velto nie jest dostępny."));
        // Without a database the pages are hidden as a whole; a later show that finds a connection
        // makes them visible again below.
        pc->setVisible(false);
        return;
    }
    pc->setVisible(true);
    pc->setCurrentIndex(0);
    // Holds back the reload that the combo signals would start; both ways out of the try block
    // lower it again.
    wypelnianie_ = true;
    try {
        dbWypelnijCombo(cbBaza, ListyDanych(*db));
        dbWypelnijCombo(cbCombo, KlasyIListyDanych(*db));
        dbWypelnijCombo(cbTyp, KlasyDanych(*db));
    } catch (const Exception& e) {
        // pokazane_ stays false on this path, so filter changes load nothing and the next show
        // starts over.
        wypelnianie_ = false;
        MsgBox(e.Message(), mkError);
        return;
    }
    wypelnianie_ = false;
    // Set after the combos are filled and just before the first load; from here on a filter change
    // reloads the rows.
    pokazane_ = true;
    OdswiezDane();
}

TFiltrDanych TeAdministratorVelto::filtr() const
{
    // Takes one snapshot of the controls. The blank first item of a combo comes out as an empty
    // string.
    TFiltrDanych f;
    f.Tekst = eFiltr->text();
    f.Baza = cbBaza->currentText();
    f.Typ = cbTyp->currentText();
    f.Combo = cbCombo->currentText();
    f.DataOd = belka->GetDataOd();
    f.DataDo = belka->GetDataDo();
    f.WgRozmiaru = cbWgRozmiaru->isChecked();
    f.Usuniete = cbUsuniete->isChecked();
    return f;
}

void TeAdministratorVelto::wypelnij(TwoxGrid* grid, const TWynikZapytania& wynik, int wyrozniony)
{
    Q_UNUSED(wyrozniony);
    const QStringList naglowki = wynik.Kolumny;
    // Is -1 when the result has no such column; c starts at 0, so no cell is then treated as an
    // amount.
    const int kwota = int(naglowki.indexOf(QStringLiteral("_kwota")));
    // The callback keeps a pointer, not a copy, so callers pass the members wiersze_ and wynikSQL_
    // and not a local result.
    const TWynikZapytania* dane = &wynik;
    grid->FillStatic(int(wynik.Wiersze.size()), &naglowki,
                     [dane, kwota](T_WoxGrid* g, TWoxBaseObject*, int ARow, TwoxFakeRow* row) {
                         const int i = g->DataIndex(ARow);
                         if (i < 0 || i >= dane->Wiersze.size())
                             return;
                         const QVector<QVariant>& w = dane->Wiersze[i];
                         for (int c = 0; c < w.size(); ++c) {
                             // Result column c goes to grid column c + 1, as column 0 holds no
                             // data. A null amount takes the text branch and stays an empty cell
                             // instead of showing as zero.
                             if (c == kwota && !w[c].isNull())
                                 g->PutCurrency(row, c + 1, KwotaZSql(w[c]), pfCurrency);
                             else
                                 g->PutText(row, c + 1, dbTekstKomorki(w[c]));
                         }
                     },
                     0, false);
}

void TeAdministratorVelto::OdswiezDane()
{
    QSqlDatabase* db = baza();
    if (!db)
        return;
    try {
        // Kept as a member because export and synchronisation are given this query later, not the
        // rows on screen.
        zapytanie_ = ZapytanieDanych(filtr());
        DbKursorZajety kursor;
        wiersze_ = WczytajWiersze(*db, zapytanie_.Sql, zapytanie_.Wartosci);
    } catch (const Exception& e) {
        // Rows and query are dropped together, so after a failed read no later command works with
        // a query whose rows are not shown.
        wiersze_ = TWynikZapytania();
        zapytanie_ = TZapytanieDanych();
        MsgBox(QStringLiteral("Nie udało się odczytać wierszy tabeli dane.") + kDbCrLf + e.Message(), mkError);
    }
    // Runs after a failure too, and then empties the grid.
    wypelnij(dg, wiersze_, -1);
    pokazPola();
}

QString TeAdministratorVelto::GUIDBiezacegoWiersza() const
{
    const int i = dg->CurrentDataIndex();
    // Looks the column up by name. No current row, or a result without that column, gives an empty
    // string, which the callers take as no object.
    const int g = int(wiersze_.Kolumny.indexOf(QStringLiteral("_guid")));
    if (g < 0 || i < 0 || i >= wiersze_.Wiersze.size())
        return QString();
    return wiersze_.Wiersze[i][g].toString();
}

void TeAdministratorVelto::pokazPola()
{
    // The fixed list sets the order of the lines. A field the query did not return, or the lack of
    // a current row, leaves its value blank but keeps its label.
    static const char* const pola[] = {"_guid", "_wersja", "_iso_stamp", "_classID", "_class", "_id_listy",
                                       "_base64_size", "_klient_id", "_klient_guid", "_klient_nazwa", "_numer",
                                       "_kwota", "_data", "_termin", "_nazwa", "_usuniety"};
    const int i = dg->CurrentDataIndex();
    QStringList linie;
    const bool jest = i >= 0 && i < wiersze_.Wiersze.size();
    for (const char* pole : pola) {
        const int c = int(wiersze_.Kolumny.indexOf(QLatin1String(pole)));
        QString wartosc;
        if (jest && c >= 0)
            wartosc = wiersze_.Wiersze[i][c].toString();
        linie << QLatin1String(pole) + QStringLiteral(": ") + wartosc;
    }
    lbPola->setText(linie.join(QLatin1Char('\n')));
    // Done here so that the callers, after a click, a step or a reload, need not set the buttons
    // themselves.
    ustawNawigator(nawigatorDanych, dg, int(wiersze_.Wiersze.size()));
}

void TeAdministratorVelto::ustawNawigator(const QList<QToolButton*>& nawigator, TwoxGrid* grid, int wierszy)
{
    if (nawigator.size() != 6)
        return;
    // As a data set's navigator: no step past either end, nothing to delete without rows;
    // a refresh can always bring rows added meanwhile.
    const int wiersz = grid->Row();
    // Asks whether the grid stands on a data row. With the first at 1 and three rows, rows 1 to 3
    // pass, while row 0 and row 4 do not.
    const bool jest = wierszy > 0 && wiersz >= grid->FirstDataRow() && wiersz < grid->FirstDataRow() + wierszy;
    // Off the data both this and naKoncu are true, which disables all four steps. On row 1 of
    // three only next and last are enabled, on row 3 only first and prior.
    const bool naPoczatku = !jest || wiersz == grid->FirstDataRow();
    const bool naKoncu = !jest || wiersz == grid->FirstDataRow() + wierszy - 1;
    nawigator.at(nkPierwszy)->setEnabled(wierszy > 0 && !naPoczatku);
    nawigator.at(nkPoprzedni)->setEnabled(wierszy > 0 && !naPoczatku);
    nawigator.at(nkNastepny)->setEnabled(wierszy > 0 && !naKoncu);
    nawigator.at(nkOstatni)->setEnabled(wierszy > 0 && !naKoncu);
    // Delete needs a current data row, not just some rows.
    nawigator.at(4)->setEnabled(jest);
    nawigator.at(5)->setEnabled(true);
}

void TeAdministratorVelto::PokazXML(bool Powiedz)
{
    QSqlDatabase* db = baza();
    if (!db)
        return;
    QString xml;
    bool odczytany = false;
    const TDateTime start = Now();
    {
        // The inner scope ends the wait cursor before a message box can open.
        DbKursorZajety kursor;
        odczytany = XMLObiektuWiersza(*db, GUIDBiezacegoWiersza(), xml);
    }
    if (!odczytany) {
        mXML->clear();
        // Powiedz only decides about the message; the pane is cleared in both cases.
        if (Powiedz)
            powiedzBrakObiektu();
        return;
    }
    mXML->setPlainText(xml);
    // Written only after a successful read and covers the reading and setting of the text; a
    // failed read leaves the former time.
    lbCzas->setText(DurationText(1, Now() - start));
}

void TeAdministratorVelto::PokazObiekt()
{
    QSqlDatabase* db = baza();
    if (!db)
        return;
    // Draws on the same GUID as PokazXML, so an empty selection ends in the same message.
    if (!PokazObiektWiersza(*db, GUIDBiezacegoWiersza()))
        powiedzBrakObiektu();
}

// A row the list cannot turn into a record (none chosen, or its stored object missing or
// unreadable) is said, not passed over in silence.
void TeAdministratorVelto::powiedzBrakObiektu()
{
    const QString guid = GUIDBiezacegoWiersza();
    // An empty GUID means there is no row to work on, so the user is asked to select one.
    // Otherwise the object itself could not be read, and its GUID is added to the message.
    if (guid.isEmpty())
        MsgInfo(QStringLiteral("Zaznacz wiersz obiektu w tabeli."));
    else
        MsgInfo(QStringLiteral("Nie udało się odczytać obiektu z tego wiersza: jego zapis w bazie SQL jest pusty albo uszkodzony.")
                + kDbCrLf + guid);
}

void TeAdministratorVelto::EksportListyDoXML()
{
    QString plik;
    try {
        // Leaving the dialog raises EAbort, which ends the command quietly; a chosen path goes on
        // to EksportDoPliku, which shows no dialog of its own for it.
        SaveAsDialog(QStringLiteral("Zapisz do XML"), NazwaPlikuEksportuSQL(Now()), QStringLiteral("Pliki XML|*.xml"), false,
                     false, plik);
    } catch (const EAbort&) {
        return;
    }
    EksportDoPliku(plik);
}

void TeAdministratorVelto::SynchronizujDoX1()
{
    QSqlDatabase* db = baza();
    if (!db)
        return;
    // The question names the number of rows loaded now, while the work itself is given the query.
    const int ile = int(wiersze_.Wiersze.size());
    if (!MsgAskJoin({QStringLiteral("Czy dodać"), PluralText(ile, QStringLiteral("obiekt"), QStringLiteral("obiekty"), QStringLiteral("obiektów")),
                     QStringLiteral("do baz X1?"), QStringLiteral("\r\n"),
                     QStringLiteral("Dodam tylko obiekty obecne w SQL, a nieobecne w X1. Nie sprawdzam wersji.")}))
        return;
    TWynikSynchronizacjiX1 wynik;
    try {
        DbKursorZajety kursor;
        // The leading :: selects the free function; without it the name would mean this method.
        wynik = ::SynchronizujDoX1(*db, zapytanie_, [](int i, int n) { PokazPostepTekst(i, n, QStringLiteral("Sprawdzam SQL")); });
    } catch (...) {
        // The progress display has to go on both paths: here before the exception is passed on,
        // below after success.
        UkryjPostep();
        throw;
    }
    UkryjPostep();
    MsgInfo(OpisSynchronizacjiX1(wynik));
}

void TeAdministratorVelto::EksportDoPliku(const QString& path)
{
    QSqlDatabase* db = baza();
    if (!db || path.isEmpty())
        return;
    try {
        DbKursorZajety kursor;
        // Passes the saved query, so the file follows the filter of the last load and not the
        // shortened cell texts.
        EksportujWierszeXML(*db, zapytanie_, path);
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError);
    }
}

void TeAdministratorVelto::Wykonaj()
{
    QSqlDatabase* db = baza();
    if (!db)
        return;
    try {
        DbKursorZajety kursor;
        // The result replaces the member the grid is filled from, so the refill after it must
        // follow on each path.
        wynikSQL_ = WykonajSQL(*db, mSQL->toPlainText());
    } catch (const Exception& e) {
        // The grid is emptied before the message, so rows of an earlier statement do not stand
        // beside the one that failed.
        wynikSQL_ = TWynikZapytania();
        wypelnij(DBGrid2, wynikSQL_, -1);
        MsgBox(e.Message(), mkError);
        return;
    }
    wypelnij(DBGrid2, wynikSQL_, -1);
}

void TeAdministratorVelto::OstatnieZapytanie()
{
    const QStringList zapytania = OstatnieZapytaniaSQL();
    TWoxStrings lista;
    for (const QString& linia : zapytania)
        lista.Add(linia);
    TPickResult wynik;
    WybierzZListy(&lista, QStringLiteral("Ostatnie zapytania"), QStringLiteral("Wybierz ostatnie zapytanie SQL"), 0,
                  QString(), pdAbortWhenNone, wynik);
    // The pick list was filled in the order of zapytania, so its index fits both. The statement is
    // only put in the editor; running it is left to the button.
    if (wynik.Index >= 0 && wynik.Index < zapytania.size())
        mSQL->setPlainText(ZapytanieZHistorii(zapytania.at(wynik.Index)));
}

void TeAdministratorVelto::OdswiezOpcje()
{
    // Replaces the list the grid callback and the row lookups use; the grid is refilled right
    // after it to match.
    opcje_ = WierszeUstawien(eFiltrUstawien->text());
    // The table's columns under their captions, then the columns the data module computes.
    QStringList naglowki;
    // These seven captions and the four after them must stand in the same order as the eleven
    // values in komorki below, because headings and cells are paired by position alone.
    for (const char* pole : {"_xml_path", "_bool", "_string", "_integer", "_stanowisko", "_stamp", "_retro"})
        naglowki << TqWox_dm::TabelaOpcje().Pole(QLatin1String(pole))->Etykieta;
    naglowki << QStringLiteral("Opcja") << QStringLiteral("Ustawienie") << QStringLiteral("Rodzaj") << QStringLiteral("Kto");
    const QVector<TWierszUstawien>* rows = &opcje_;
    dgOpcje->FillStatic(int(opcje_.size()), &naglowki,
                        [rows](T_WoxGrid* g, TWoxBaseObject*, int ARow, TwoxFakeRow* row) {
                            const int i = g->DataIndex(ARow);
                            if (i < 0 || i >= rows->size())
                                return;
                            const TWierszUstawien& w = rows->at(i);
                            const QString komorki[] = {w.Sciezka, w.Logiczna, dbTekstKomorki(w.Tekst), w.Liczba,
                                                       w.Stanowisko, w.Ustawiono, w.Retro, w.Opcja,
                                                       w.Ustawienie, w.Rodzaj, w.Kto};
                            int kolumna = 0;
                            // The counter is raised before use, so the first value goes to grid
                            // column 1.
                            for (const QString& k : komorki)
                                g->PutText(row, ++kolumna, k);
                        },
                        0, false);
    pokazOpcje();
}

void TeAdministratorVelto::pokazOpcje()
{
    const int i = dgOpcje->DataIndex(dgOpcje->Row());
    // With no valid row an empty record is used, so the labels remain and their values go blank.
    const TWierszUstawien w = i >= 0 && i < opcje_.size() ? opcje_.at(i) : TWierszUstawien();
    const std::pair<const char*, QString> pola[] = {{"_string", w.Tekst},       {"_bool", w.Logiczna},
                                                    {"_integer", w.Liczba},     {"_xml_path", w.Sciezka},
                                                    {"_stamp", w.Ustawiono},    {"_stanowisko", w.Stanowisko},
                                                    {"_retro", w.Retro}};
    QStringList linie;
    for (const auto& [pole, wartosc] : pola)
        linie << TqWox_dm::TabelaOpcje().Pole(QLatin1String(pole))->Etykieta + QStringLiteral(": ") + wartosc;
    lbOpcja->setText(linie.join(QStringLiteral("   ")));
    ustawNawigator(nawigatorUstawien, dgOpcje, int(opcje_.size()));
}

int TeAdministratorVelto::biezacaOpcja() const
{
    const int i = dgOpcje->CurrentDataIndex();
    // Gives -1 for no row or a row outside the list; callers test for it before using the index.
    return i >= 0 && i < opcje_.size() ? i : -1;
}

void TeAdministratorVelto::PrzejdzWDanych(TKrokNawigatora krok)
{
    // The step helper needs at least one row. pokazPola runs in any case and sets the buttons to
    // match.
    if (!wiersze_.Wiersze.isEmpty())
        dg->SetRow(dbWierszKroku(dg, int(wiersze_.Wiersze.size()), krok));
    pokazPola();
}

void TeAdministratorVelto::PrzejdzWUstawieniach(TKrokNawigatora krok)
{
    if (!opcje_.isEmpty())
        dgOpcje->SetRow(dbWierszKroku(dgOpcje, int(opcje_.size()), krok));
    // Follows the step so that the description and the buttons match the new row.
    pokazOpcje();
}

void TeAdministratorVelto::OdswiezDaneNaWierszu()
{
    // the row the user stood on stays current when it is still there, else the one in its place
    const QString guid = GUIDBiezacegoWiersza();
    // GUID and row number are both taken before the reload, which replaces the rows they come
    // from.
    const int wiersz = dg->Row();
    OdswiezDane();
    const int g = int(wiersze_.Kolumny.indexOf(QStringLiteral("_guid")));
    int cel = -1;
    // Stops at the first match. With no GUID beforehand, or no such column after the reload, cel
    // stays -1 and the old row number is used.
    for (int i = 0; g >= 0 && !guid.isEmpty() && i < wiersze_.Wiersze.size() && cel < 0; ++i)
        if (wiersze_.Wiersze[i][g].toString() == guid)
            cel = i;
    // After deleting row 4 of five, with the first data row at 1, row 4 of the remaining four is
    // chosen, which is the former fifth. After deleting row 5 the number is held at 4.
    if (!wiersze_.Wiersze.isEmpty())
        dg->SetRow(cel >= 0 ? dg->RowOfDataIndex(cel)
                            : qBound(dg->FirstDataRow(), wiersz, dg->FirstDataRow() + int(wiersze_.Wiersze.size()) - 1));
    pokazPola();
}

void TeAdministratorVelto::OdswiezOpcjeNaWierszu()
{
    const int i = biezacaOpcja();
    // The path serves as the key here, as the GUID does for the data rows.
    const QString klucz = i >= 0 ? opcje_.at(i).Sciezka : QString();
    const int wiersz = dgOpcje->Row();
    OdswiezOpcje();
    int cel = -1;
    for (int j = 0; !klucz.isEmpty() && j < opcje_.size() && cel < 0; ++j)
        if (opcje_.at(j).Sciezka == klucz)
            cel = j;
    // Falls back on the old row number, held within the new list; an empty list sets no row.
    if (!opcje_.isEmpty())
        dgOpcje->SetRow(cel >= 0 ? dgOpcje->RowOfDataIndex(cel)
                                 : qBound(dgOpcje->FirstDataRow(), wiersz, dgOpcje->FirstDataRow() + int(opcje_.size()) - 1));
    pokazOpcje();
}

void TeAdministratorVelto::UsunBiezacyWierszDanych()
{
    QSqlDatabase* db = baza();
    // Read before the question, so the row deleted is the one that was current when the command
    // began.
    const QString guid = GUIDBiezacegoWiersza();
    if (!db || guid.isEmpty())
        return;
    if (!MsgAsk(QStringLiteral("Usunąć rekord?"), true))
        return;
    UsunWierszDanych(*db, guid);
    // the next row takes the deleted one's place
    OdswiezDaneNaWierszu();
}

void TeAdministratorVelto::UsunBiezacaOpcje()
{
    const int i = biezacaOpcja();
    if (i < 0)
        return;
    // A copy of the path, needed after the question for the deletion and for the message.
    const QString klucz = opcje_.at(i).Sciezka;
    if (!MsgAsk(QStringLiteral("Usunąć rekord?"), true))
        return;
    // A false result is reported with the path of the setting; the reload below belongs to the
    // successful case.
    if (!qWox_dm()->UsunOpcje(klucz))
        MsgErrorAbort(QStringLiteral("Nie udało się usunąć ustawienia.") + kDbCrLf + klucz);
    OdswiezOpcjeNaWierszu();
}

void TeAdministratorVelto::OdswiezTimery()
{
    // The data module's timed operations, the latest first: the milliseconds and what it was.
    TKlepsydra klepsydra;
    lbTimery->clear();
    // A reference to the data module's own list, so nothing is copied.
    const auto& czasy = qWox_dm()->CzasyOperacji();
    // Counts down with a signed type: an empty list starts at -1 and skips the loop, and the test
    // for 0 can end it. simplified() reduces runs of white space, so a description with line
    // breaks takes one line.
    for (qsizetype i = czasy.size() - 1; i >= 0; --i)
        lbTimery->addItem(JoinScalarValues({QString::number(czasy.at(i).Ms), QStringLiteral("ms"), QStringLiteral("·"),
                                            czasy.at(i).Opis}).simplified());
}

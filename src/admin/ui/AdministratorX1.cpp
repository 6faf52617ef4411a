/*
 * Shows the stores picked by the filter as grid rows and runs administrative actions on the store
 * of the current row. Wypelnij rebuilds the store list and the map from row objects to positions
 * in it; WybranaBaza and the cell colours depend on these two staying in step. The actions take
 * their store from WybranaBaza, end with EAbort when there is none, and run through RunHandler.
 * Filter clicks reach Wypelnij through a timer.
 */
#include "admin/ui/AdministratorX1.h"

#include "admin/ui/AdministratorX1_AnalizaPlikuBazy.h"
#include "admin/ui/BazaX1.h"
#include "admin/ui/BazaX1_SQL.h"
#include "admin/ui/BazaX1_SQL_Porownanie.h"
#include "admin/woxEksportBazyX1.h"
#include "core/WoxFiles.h"
#include "core/woxFileInfo.h"
#include "core/woxJednostki.h"
#include "core/woxTeksty.h"
#include "ui/edycjabazytekstowej.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaInfo.h"
#include "store/woxBazaX1.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A change of a check box refills only once the user has stopped clicking for a moment.
constexpr int kAdmX1Odstep = 200;
// Ten binary megabytes (10 * 1024 * 1024): the file size at which the shading of the size cell
// reaches its full colour.
constexpr qint64 kAdmX1Szaroscia = 10485760;

// Qt keeps override cursors on a stack, so each set needs its own restore. Tying the restore to
// the destructor keeps the pair matched when the guarded work throws.
struct AdmX1Kursor {
    AdmX1Kursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~AdmX1Kursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Only the widgets and the stored filter are set up here; the rows come with the first showEvent.
TeAdministratorX1::TeAdministratorX1(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Administrator"));
    auto* uklad = new QVBoxLayout(this);

    auto* pBaza = new QHBoxLayout;
    // The helper refers to the local layout and is used only while the constructor runs, but the
    // connected slot outlives it and therefore holds its own copy of the handler.
    auto przycisk = [&](const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, this);
        pBaza->addWidget(b);
        connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { RunHandler(handler); });
        return b;
    };
    przycisk(QStringLiteral("Analiza i odbudowa"), [this] { Analiza(); });
    przycisk(QStringLiteral("Pokaż zawartość"), [this] { PokazZawartosc(); });
    przycisk(QStringLiteral("Weryfikacja i metadane"), [this] { Weryfikacja(); });
    przycisk(QStringLiteral("Porównanie X1 z SQL"), [this] { Porownanie(); });
    bKompaktuj = przycisk(QStringLiteral("Kompaktuj bazę danych"), [this] { Kompaktuj(); });
    bKompaktuj->setVisible(false);
    pBaza->addStretch(1);
    // Created with an empty handler because the menu does not exist yet; the click that opens it
    // is connected further down, once pm is filled.
    auto* bWiecej = przycisk(QStringLiteral("Więcej"), [] {});
    uklad->addLayout(pBaza);

    auto* podzial = new QSplitter(Qt::Horizontal, this);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("Bazy X1"));
    sg->Loaded();
    mInfo = new T_woxMemo(podzial);
    mInfo->setReadOnly(true);
    mInfo->SetFontIBMPlexSans(true);
    mInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    mInfo->SetTabWidth(120);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);
    uklad->addWidget(podzial, 1);

    auto* dol = new QHBoxLayout;
    const TFiltrBazX1 f = CzytajFiltrBazX1();
    cbUkryjNieWczytane = new QCheckBox(QStringLiteral("ukryj nie wczytane"), this);
    cbUkryjNieWczytane->setChecked(f.UkryjNieWczytane);
    cbUkryjPuste = new QCheckBox(QStringLiteral("ukryj puste"), this);
    cbUkryjPuste->setChecked(f.UkryjPuste);
    cbPokazArchiwa = new QCheckBox(QStringLiteral("pokaż archiwa"), this);
    cbPokazArchiwa->setChecked(f.PokazArchiwa);
    for (QCheckBox* c : {cbUkryjNieWczytane, cbUkryjPuste, cbPokazArchiwa}) {
        dol->addWidget(c);
        // clicked fires for the user's own clicks and not for setChecked, so setting a box from
        // code neither saves the filter nor starts the timer.
        connect(c, &QCheckBox::clicked, this, [this] { zmianaFiltra(); });
    }
    dol->addStretch(1);
    uklad->addLayout(dol);

    pm = new QMenu(this);
    auto pozycja = [&](QMenu* menu, const QString& caption, const QKeySequence& key, std::function<void()> handler) {
        QAction* a = menu->addAction(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [handler = std::move(handler)] { RunHandler(handler); });
        return a;
    };
    pozycja(pm, QStringLiteral("Pokaż zawartość"), QKeySequence(Qt::Key_Return), [this] { PokazZawartosc(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Analiza i odbudowa"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { Analiza(); });
    pozycja(pm, QStringLiteral("Weryfikacja i metadane"), QKeySequence(Qt::CTRL | Qt::Key_W), [this] { Weryfikacja(); });
    pozycja(pm, QStringLiteral("Porównanie X1 z SQL"), {}, [this] { Porownanie(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Odśwież informacje"), QKeySequence(Qt::Key_Space), [this] { OdswiezInformacje(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Kompaktuj..."), {}, [this] { Kompaktuj(); });
    QMenu* zaawansowane = pm->addMenu(QStringLiteral("Zaawansowane"));
    pozycja(zaawansowane, QStringLiteral("Sprawdź zawartość"), QKeySequence(Qt::CTRL | Qt::Key_Space),
            [this] { SprawdzZawartosc(); });
    zaawansowane->addSeparator();
    pozycja(zaawansowane, QStringLiteral("Ustaw hasło..."), QKeySequence(Qt::CTRL | Qt::Key_H), [this] { UstawHaslo(); });
    zaawansowane->addSeparator();
    QMenu* eksportuj = zaawansowane->addMenu(QStringLiteral("Eksportuj"));
    pozycja(eksportuj, QStringLiteral("Eksport do XML"), {}, [this] { EksportXML(); });
    pozycja(eksportuj, QStringLiteral("JSON..."), {}, [this] { EksportJSON(); });
    // The shortcuts work only when their actions also belong to the window, since the popup menu
    // itself is normally closed. pm->actions() holds just the entry that opens a submenu, not what
    // is inside it, so the submenus are added separately.
    addActions(zaawansowane->actions());
    addActions(eksportuj->actions());
    addActions(pm->actions());
    sg->PopupMenu = pm;
    connect(bWiecej, &QPushButton::clicked, this, [this, bWiecej] { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazInformacje(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { PokazZawartosc(); }); };
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor& font, bool&,
                                 QFont& style) {
        // Rows missing from wiersze_ keep their default look, which also covers painting between
        // the clearing of the map and its refill in Wypelnij.
        const int i = wiersze_.value(obj, -1);
        if (i < 0 || i >= bazy_.size() || !bazy_.at(i).Baza)
            return;
        TBazaX1& b = *bazy_.at(i).Baza;
        if (b.Rodzic())
            style.setItalic(true);
        if (b.JestPusta())
            font = Qt::gray;
        if (ACol == 4 && !sel) {
            const qint64 size = b.RozmiarPliku();
            if (size <= kAdmX1Szaroscia) {
                // The colour is a straight blend from white at size 0 to (32, 114, 174) at 10 MiB.
                // A 5 MiB file gives t = 0.5 and, after truncation, (143, 184, 214). Larger files
                // skip this branch and keep the brush they came with.
                const double t = double(size) / double(kAdmX1Szaroscia);
                brush = QColor(int(255 + (32 - 255) * t), int(255 + (114 - 255) * t), int(255 + (174 - 255) * t));
            }
        }
    };

    timer = new QTimer(this);
    timer->setInterval(500);
    connect(timer, &QTimer::timeout, this, [this] {
        // Each filter click restarts the 500 ms interval and sets zmiana_, so a quick series of
        // clicks ends in one refill. The timer repeats, so it has to be stopped before that
        // refill.
        if (QDateTime::currentMSecsSinceEpoch() - zmiana_ < kAdmX1Odstep)
            return;
        timer->stop();
        RunHandler([this] { Wypelnij(); });
    });
}

TeAdministratorX1::~TeAdministratorX1() = default;

// The first show fills the grid; showing the window again leaves the rows as they were.
void TeAdministratorX1::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    pokazane_ = true;
    RunHandler([this] { Wypelnij(); });
}

// The choice is saved at once, but until the timer fires the rows still follow the previous
// filter.
void TeAdministratorX1::zmianaFiltra()
{
    TFiltrBazX1 f;
    f.UkryjNieWczytane = cbUkryjNieWczytane->isChecked();
    f.UkryjPuste = cbUkryjPuste->isChecked();
    f.PokazArchiwa = cbPokazArchiwa->isChecked();
    ZapiszFiltrBazX1(f);
    zmiana_ = QDateTime::currentMSecsSinceEpoch();
    timer->start();
}

void TeAdministratorX1::Wypelnij()
{
    if (!pokazane_)
        return;
    AdmX1Kursor kursor;
    TFiltrBazX1 f;
    f.UkryjNieWczytane = cbUkryjNieWczytane->isChecked();
    f.UkryjPuste = cbUkryjPuste->isChecked();
    f.PokazArchiwa = cbPokazArchiwa->isChecked();
    bazy_ = WybierzBazyX1(f);
    // The old map is keyed by the previous rows and its indices belong to the previous bazy_, so
    // it is emptied before any new row is made.
    wiersze_.clear();
    WypelnijTabeleTekstami(
        sg, int(bazy_.size()),
        {QStringLiteral("baza"), QStringLiteral("plik"), QStringLiteral("data"), QStringLiteral("rozmiar"),
         QStringLiteral("wczyt"), QStringLiteral("pakuj")},
        false, [this](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
            // the rows are filled as they are made, before the row map below exists: the
            // table's own index names the store
            if (i < 0 || i >= bazy_.size() || !bazy_.at(i).Baza)
                return;
            TBazaX1& b = *bazy_.at(i).Baza;
            g->PutText(row, 1, bazy_.at(i).Tekst);
            // A store that throws an Exception while its values are read gets the message in its
            // first column, and the remaining rows are still filled.
            try {
                g->PutText(row, 2, QFileInfo(b.Plik()).fileName());
                g->PutDate(row, 3, b.GetBazaInfo()->Data(), pfDataCzas);
                g->PutFloat(row, 4, double(b.RozmiarPliku()), pfKMG);
                g->PutBool(row, 5, b.Wczytano(), pfCheck);
                if (b.Wczytano())
                    g->PutBool(row, 6, b.ZalecaneZipowanie() || b.ZalecaneKompaktowanie(), pfCheck);
            } catch (const Exception& e) {
                g->PutText(row, 1, b.NazwaPliku() + QLatin1Char(' ') + e.Message());
            }
        });
    // the static rows stand for the stores in the order they were made
    const QList<T_WoxBaseObject*>& rows = sg->List().Items();
    // An item of another type is skipped but still counts in i, so the stored index stays the
    // position in bazy_.
    for (int i = 0; i < rows.size(); ++i)
        if (auto* r = dynamic_cast<TWoxBaseObject*>(rows.at(i)))
            wiersze_.insert(r, i);
    sg->SetColWidth(1, 260);
    // "baza" takes the width the other columns leave
    sg->SetMaxCol(1);
    PokazInformacje();
}

TBazaX1* TeAdministratorX1::WybranaBaza() const
{
    // An unknown or missing row object gives -1, which the range check turns into nullptr.
    const int i = wiersze_.value(sg->CurrentObject(), -1);
    return i >= 0 && i < bazy_.size() ? bazy_.at(i).Baza : nullptr;
}

void TeAdministratorX1::PokazInformacje()
{
    TBazaX1* b = WybranaBaza();
    if (!b) {
        mInfo->clear();
        bKompaktuj->setVisible(false);
        return;
    }
    // The advice on compaction is asked only of a store that is in memory.
    bKompaktuj->setVisible(b->Wczytano() && b->ZalecaneKompaktowanie());
    if (!b->Wczytano()) {
        mInfo->setPlainText(QStringLiteral("Baza nie została wczytana do pamięci."));
        return;
    }
    TWoxStrings lines;
    b->GetBazaInfo()->WypiszWlasciwosci(lines);
    mInfo->setPlainText(lines.Text());
}

void TeAdministratorX1::PokazZawartosc()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    b->Administruj(b->GetNazwaWyswietlana());
    Wypelnij();
}

void TeAdministratorX1::OdswiezInformacje()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    // Loading comes first so that the refill, which ends in PokazInformacje, can print the
    // refreshed diagnostics instead of the text for a store not loaded.
    b->WczytajJesliTrzeba();
    b->GetBazaInfo()->Odswiez(2);
    Wypelnij();
}

void TeAdministratorX1::Kompaktuj()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    // The analysis already held by the store's diagnostics is handed to the compaction. That work
    // changes what the analysis describes, so Odswiez follows before the grid is filled again.
    TWoxBazaInfo* info = b->GetBazaInfo();
    b->Kompaktuj(&info->Analiza(), false);
    info->Odswiez(2);
    Wypelnij();
}

void TeAdministratorX1::Analiza()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    // The dialog works on the file path and not on the store object. Its result is ignored: the
    // refill runs whether or not the file was rebuilt.
    TeAdministratorX1_AnalizaOdbudowa::Execute(b->Plik());
    Wypelnij();
}

void TeAdministratorX1::Weryfikacja()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    b->GetBazaInfo()->Odswiez(2);
    b->GetBazaInfo()->PorownajZSQL();
    TeAdministratorX1_Weryfikacja_Metadane::Execute(b);
}

void TeAdministratorX1::Porownanie()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    b->WczytajJesliTrzeba();
    TeAdministratorX1_BazaX1_PorownanieSQL::Execute(b);
    b->GetBazaInfo()->Odswiez(2);
    Wypelnij();
}

void TeAdministratorX1::UstawHaslo()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    if (!MsgAskJoin({QStringLiteral("Czy chcesz ustawić hasło do bazy danych?"), QStringLiteral("\r\n"),
                     b->GetNazwaWyswietlana(), QStringLiteral("\r\n"),
                     QStringLiteral("Ustawienie hasła spowoduje przy okazji przebudowę bazy danych.")},
                    true))
        return;
    b->UstawHaslo();
    b->GetBazaInfo()->Odswiez(2);
    // Only a repaint: unlike after Wypelnij, the rows, the map and the selection stay.
    sg->update();
}

void TeAdministratorX1::SprawdzZawartosc()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    // The failure is reported here and not passed on, so the refresh and refill below run after a
    // failed check too.
    try {
        TSprawdzenieZawartosci r;
        {
            // The inner block takes the wait cursor away before the message appears.
            AdmX1Kursor kursor;
            r = SprawdzZawartoscBazy(*b);
        }
        MsgInfoNaChwile({TekstSprawdzeniaZawartosci(*b, r)});
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Są błędy."), QStringLiteral("\r\n"), e.Message(), QStringLiteral("\r\n"),
                      b->GetNazwaWyswietlana()},
                     &e);
    }
    b->GetBazaInfo()->Odswiez(2);
    Wypelnij();
}

void TeAdministratorX1::EksportXML()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    QString text;
    {
        AdmX1Kursor kursor;
        text = EksportBazyDoXML(*b);
    }
    PokazTekst(text, QStringLiteral("XML"), b->GetNazwaWyswietlana(), false);
}

void TeAdministratorX1::EksportJSON()
{
    TBazaX1* b = WybranaBaza();
    if (!b)
        throw EAbort();
    QString plik;
    SaveAsDialog(QStringLiteral("Zapisz bazę"), PlikJSONBazy(*b), QStringLiteral("Pliki JSON|*.json"), false, false, plik);
    // An empty path means that no file was chosen, and the export stops before anything is
    // written.
    if (plik.isEmpty())
        throw EAbort();
    try {
        TExportDataSetResult r;
        {
            AdmX1Kursor kursor;
            r = EksportBazyDoJSON(*b, plik);
        }
        MsgInfo(KomunikatEksportuJSON(plik, r));
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Plik JSON nie został zapisany."), QStringLiteral("\r\n"), plik, QStringLiteral("\r\n"),
                      e.Message()},
                     &e);
    }
}

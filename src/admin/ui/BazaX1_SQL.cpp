/*
 * Compares the markers stored in an X1 file with those known from SQL, lists the result by GUID
 * and lets the administrator inspect or edit one marker. Wypelnij runs the comparison into wynik_
 * and builds the filtered list, with pozycje_ mapping list rows to results. PokazGUID copies the
 * markers of the chosen GUID to wiersze_ and shows them in the grid, and obiektyWierszy_ leads
 * from a grid row back to its marker. The details, XML, print and edit commands start from
 * ZnacznikWiersza and use the marker to reach the object in the file. After an edit wynik_ is
 * patched in memory and the grid redrawn.
 */
#include "admin/ui/BazaX1_SQL.h"

#include "core/woxBaseObject.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxDrukowany.h"
#include "core/woxFilters.h"
#include "core/woxIndeks.h"
#include "core/woxStringList.h"
#include "shell/woxRejestr.h"
#include "store/WoxGenericList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaInfo.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxMemo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

// Holds one boolean for each of the three check boxes, read in the constructor and written on each
// click.
const QString KluczWeryfikacjiX1 = QStringLiteral("Software\\WOX\\Administrator X1\\Weryfikacja");

namespace {

// Grid columns here count from 1, with "offset" in column 1. This set therefore runs from "Klasa"
// (2) to "z-stamp" (7); the deleted, skipped and SQL agreement columns (8 to 10) belong to neither
// set and are not switched.
const QSet<int> kWerKolumnyZnacznika{2, 3, 4, 5, 6, 7};
// From "Data" (11) to "lista 3" (18): the cells that need the object itself to be loaded.
const QSet<int> kWerKolumnyDanych{11, 12, 13, 14, 15, 16, 17, 18};
const QString werCrlf = QStringLiteral("\r\n");

// Restores the cursor when the scope ends, also by an exception. EdytujMetadane relies on this
// with inner blocks, so that its message boxes appear under the normal cursor.
struct WerKursor {
    WerKursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WerKursor() { QApplication::restoreOverrideCursor(); }
};

// A missing list counts as 0, the same as an empty one.
int werLista(TwoxObjectList* l) { return l ? l->Count() : 0; }

} // namespace

TeAdministratorX1_Weryfikacja_Metadane::TeAdministratorX1_Weryfikacja_Metadane(TBazaX1* store, QWidget* owner)
    : TwoxForm(owner), store_(store)
{
    setWindowTitle(QStringLiteral("Weryfikacja i metadane"));
    resize(1200, 680);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    eGUID = new QLineEdit(this);
    eGUID->setReadOnly(true);
    lewa->addWidget(eGUID);
    auto* filtr = new QHBoxLayout;
    eFiltr = new QLineEdit(this);
    eFiltr->setClearButtonEnabled(true);
    filtr->addWidget(eFiltr, 1);
    cbPominZgodne = new QCheckBox(QStringLiteral("pomiń zgodne"), this);
    filtr->addWidget(cbPominZgodne);
    lewa->addLayout(filtr);
    lbGUIDy = new TWoxCheckListBox(this);
    lewa->addWidget(lbGUIDy, 1);
    uklad->addLayout(lewa, 1);

    auto* prawa = new QVBoxLayout;
    auto* gora = new QHBoxLayout;
    lbCzas = new QLabel(this);
    gora->addWidget(lbCzas);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->SetAllowInnaData(true);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowWszystko(true);
    belka->Loaded();
    belka->SetTypOkresu(tzWszystko);
    gora->addWidget(belka, 1);
    cbZnacznik = new QCheckBox(QStringLiteral("znacznik w bazie"), this);
    cbDane = new QCheckBox(QStringLiteral("dane obiektu"), this);
    gora->addWidget(cbZnacznik);
    gora->addWidget(cbDane);
    prawa->addLayout(gora);
    auto* pasek = new QHBoxLayout;
    auto przycisk = [&](const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, this);
        pasek->addWidget(b);
        connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { RunHandler(handler); });
        return b;
    };
    przycisk(QStringLiteral("Wydruk"), [this] { Wydruk(); });
    przycisk(QStringLiteral("XML"), [this] { PokazXML(); });
    pasek->addStretch(1);
    przycisk(QStringLiteral("Edytuj metadane"), [this] { EdytujMetadane(); });
    prawa->addLayout(pasek);
    auto* podzial = new QSplitter(Qt::Vertical, this);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("Metadane"));
    sg->SetNazwaTabeli(QStringLiteral("Metadane"));
    sg->Loaded();
    mSzczegoly = new T_woxMemo(podzial);
    mSzczegoly->setReadOnly(true);
    mSzczegoly->setVisible(false);
    prawa->addWidget(podzial, 1);
    uklad->addLayout(prawa, 3);

    auto* pm = new QMenu(this);
    connect(pm->addAction(QStringLiteral("Edytuj metadane...")), &QAction::triggered, this,
            [this] { RunHandler([this] { EdytujMetadane(); }); });
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("XML...")), &QAction::triggered, this, [this] { RunHandler([this] { PokazXML(); }); });
    connect(pm->addAction(QStringLiteral("Wydruk...")), &QAction::triggered, this, [this] { RunHandler([this] { Wydruk(); }); });
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("Drukuj tabelę")), &QAction::triggered, this,
            [this] { RunHandler([this] { DrukujTabele(); }); });
    sg->PopupMenu = pm;
    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazSzczegoly(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { PokazXML(); }); };
    // The range equals kWerKolumnyZnacznika; change the two together if columns are added or
    // moved.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (obj && !sel && ACol >= 2 && ACol <= 7)
            brush = QColor(197, 230, 254);
    };

    // Restored before the handlers are connected, so loading the settings neither writes them back
    // nor schedules a fill.
    cbZnacznik->setChecked(RejestrCzytajBool(KluczWeryfikacjiX1, QStringLiteral("Znacznik"), false));
    cbDane->setChecked(RejestrCzytajBool(KluczWeryfikacjiX1, QStringLiteral("Dane"), false));
    cbPominZgodne->setChecked(RejestrCzytajBool(KluczWeryfikacjiX1, QStringLiteral("Pomiń zgodne"), false));
    const std::pair<QCheckBox*, QString> pola[] = {{cbZnacznik, QStringLiteral("Znacznik")},
                                                   {cbDane, QStringLiteral("Dane")},
                                                   {cbPominZgodne, QStringLiteral("Pomiń zgodne")}};
    // The signal is clicked and not toggled, so only a user's action is saved, not a setChecked
    // call. The names c and nazwa are copied into the closure, because it outlives the local
    // array.
    for (const auto& [c, nazwa] : pola)
        connect(c, &QCheckBox::clicked, this, [this, c = c, nazwa = nazwa](bool on) {
            RejestrZapiszBool(KluczWeryfikacjiX1, nazwa, on);
            zmiana();
        });
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { zmiana(); });
    // A new period refills at once, without the delay that zmiana gives to typing and ticks.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) {
        if (pokazane_)
            RunHandler([this] { Wypelnij(); });
    };
    connect(lbGUIDy, &QListWidget::currentRowChanged, this, [this] { RunHandler([this] { PokazGUID(); }); });

    timer = new QTimer(this);
    timer->setInterval(500);
    connect(timer, &QTimer::timeout, this, [this] {
        if (QDateTime::currentMSecsSinceEpoch() - zmiana_ < 200)
            return;
        // The timer repeats, so it is stopped before the fill; one burst of changes then gives one
        // fill.
        timer->stop();
        RunHandler([this] { Wypelnij(); });
    });
}

TeAdministratorX1_Weryfikacja_Metadane::~TeAdministratorX1_Weryfikacja_Metadane() = default;

bool TeAdministratorX1_Weryfikacja_Metadane::Execute(TBazaX1* store)
{
    if (!store)
        return false;
    TeAdministratorX1_Weryfikacja_Metadane w(store);
    return w.exec() == QDialog::Accepted;
}

void TeAdministratorX1_Weryfikacja_Metadane::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    pokazane_ = true;
    RunHandler([this] { Wypelnij(); });
}

// Puts off the refill while changes keep coming. QTimer::start restarts a running timer, so with
// keystrokes at 0 ms and 300 ms the 500 ms interval begins again at 300 and a single fill follows
// at about 800 ms.
void TeAdministratorX1_Weryfikacja_Metadane::zmiana()
{
    zmiana_ = QDateTime::currentMSecsSinceEpoch();
    timer->start();
}

// Repeats the whole verification, even when only the text filter changed. The order matters: the
// information is refreshed, then compared with SQL, and only then are its analysis and SQL markers
// passed to ZweryfikujMetadane.
void TeAdministratorX1_Weryfikacja_Metadane::Wypelnij()
{
    if (!store_)
        return;
    WerKursor kursor;
    QElapsedTimer zegar;
    zegar.start();
    TWoxBazaInfo* info = store_->GetBazaInfo();
    info->Odswiez(2);
    info->PorownajZSQL();
    wynik_ = ZweryfikujMetadane(info->Analiza(), info->ZnacznikiSQL(), belka->GetDataOd(), belka->GetDataDo());
    // The read-only field remembers the selected GUID across the rebuild, since row numbers may
    // change with the filters.
    const QString wybrany = eGUID->text();
    // Signals stay blocked while the list and pozycje_ are out of step. Otherwise
    // currentRowChanged would call PokazGUID against a half-built map; the call at the end of this
    // method replaces the blocked ones.
    lbGUIDy->blockSignals(true);
    lbGUIDy->clear();
    pozycje_.clear();
    int doWybrania = -1;
    for (int i = 0; i < wynik_.Pozycje.size(); ++i) {
        const TGUIDznacznik& e = wynik_.Pozycje.at(i);
        if (e.Zgodny && cbPominZgodne->isChecked())
            continue;
        const QString text = TekstPozycjiWeryfikacji(e);
        // An entry stays if all the words are found in its text or all are found in its GUID. The
        // two are tested separately, so a match cannot be pieced together from both.
        if (!eFiltr->text().trimmed().isEmpty() && !MatchesAllWords(eFiltr->text(), text) &&
            !MatchesAllWords(eFiltr->text(), e.GUID))
            continue;
        lbGUIDy->AddItem(text, nullptr, e.Zgodny);
        // Taken before the append, so the size is the list row this entry is about to get. If
        // result 1 of 0, 1 and 2 is filtered out, pozycje_ becomes 0, 2 and result 2 is row 1.
        if (e.GUID == wybrany)
            doWybrania = int(pozycje_.size());
        pozycje_ << i;
    }
    // Stays -1 when the remembered GUID was filtered out or is gone, which leaves nothing
    // selected.
    lbGUIDy->setCurrentRow(doWybrania);
    lbGUIDy->blockSignals(false);
    // Converts milliseconds to a fraction of a day, so 43200000 ms would give 0.5. The measured
    // time covers the comparison and the building of the list.
    lbCzas->setText(PodsumowanieWeryfikacji(wynik_, double(zegar.elapsed()) / 86400000.0));
    PokazGUID();
}

// Shows the markers of the selected GUID. Without a valid selection it clears the GUID field, so
// the next Wypelnij has nothing to reselect, and hides the grid.
void TeAdministratorX1_Weryfikacja_Metadane::PokazGUID()
{
    const int item = lbGUIDy->currentRow();
    if (item < 0 || item >= pozycje_.size()) {
        eGUID->clear();
        sg->setVisible(false);
        return;
    }
    const TGUIDznacznik& e = wynik_.Pozycje.at(pozycje_.at(item));
    eGUID->setText(e.GUID);
    wiersze_ = e.Znaczniki;
    // Adds one row when the entry is not in agreement and MaWiersz is true. With two markers the
    // grid gets three rows; the callback leaves index 2 blank because it lies beyond wiersze_.
    const bool extra = !e.Zgodny && e.MaWiersz();
    const QString plik = store_->Plik();
    const bool dane = cbDane->isChecked();
    const int zgodny = e.IndeksZgodnego;
    WypelnijTabeleTekstami(
        sg, int(wiersze_.size()) + (extra ? 1 : 0),
        {QStringLiteral("offset"), QStringLiteral("Klasa"), QStringLiteral("z-data"), QStringLiteral("z-numer"),
         QStringLiteral("z-kwota"), QStringLiteral("z-ver"), QStringLiteral("z-stamp"), QStringLiteral("Usunięty"),
         QStringLiteral("Pominięty"), QStringLiteral("zgodny z SQL"), QStringLiteral("Data"), QStringLiteral("Numer"),
         QStringLiteral("NIP"), QStringLiteral("Tytułem"), QStringLiteral("Kwota"), QStringLiteral("lista 1"),
         QStringLiteral("lista 2"), QStringLiteral("lista 3")},
        false, [this, plik, dane, zgodny](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
            if (i < 0 || i >= wiersze_.size())
                return;
            const TZnacznik& m = wiersze_.at(i);
            g->PutFloat(row, 1, double(m.Position), pfInteger);
            g->PutText(row, 2, ClassNameOfTypeId(m.ClassId));
            g->PutDate(row, 3, m.DataDokumentu, pfData);
            g->PutText(row, 4, m.NumerText());
            g->PutCurrency(row, 5, m.Amount(), pfZlGr);
            g->PutFloat(row, 6, double(m.Ver), pfInteger);
            g->PutDate(row, 7, m.Stamp, pfDataCzas);
            g->PutBool(row, 8, m.IsDeleted(), pfCheck);
            g->PutBool(row, 9, m.IsSkipped(), pfCheck);
            if (i == zgodny)
                g->PutText(row, 10, QStringLiteral("OK"));
            // Below this point the object is loaded for each row, so the cost is paid only when
            // its columns are shown.
            if (!dane)
                return;
            QString error;
            // The object lives just for this row, so everything taken from its index must be
            // written to the grid before the callback returns. A failed load leaves the data cells
            // blank; PokazSzczegoly is where the error text is shown.
            std::unique_ptr<T_WoxBaseObject> obj(ObiektZnacznika(plik, m, &error));
            auto* o = dynamic_cast<TWoxBaseObject*>(obj.get());
            if (!o)
                return;
            try {
                if (TIndeks* ix = o->GetIndeks()) {
                    g->PutDate(row, 11, ix->Data, pfData);
                    g->PutText(row, 12, ix->Numer);
                    const QString nip = ix->NIPklienta();
                    g->PutText(row, 13, nip);
                    g->PutText(row, 14, ix->Tytul);
                    g->PutCurrency(row, 15, ix->Kwota, pfZlGr);
                    g->PutFloat(row, 16, double(werLista(ix->_items1())), pfInteger);
                    g->PutFloat(row, 17, double(werLista(ix->_items2())), pfInteger);
                    g->PutFloat(row, 18, double(werLista(ix->_items3())), pfInteger);
                }
            } catch (const Exception& ex) {
                // The message takes the place of the title, and the marker cells of the row stay
                // usable.
                g->PutText(row, 14, ex.Message());
            }
        });
    // Ties each row object to its index in wiersze_, so a marker is found by object and not by its
    // position on screen. It must be rebuilt after every fill, because the row objects belong to
    // that fill.
    obiektyWierszy_.clear();
    const QList<T_WoxBaseObject*>& rows = sg->List().Items();
    for (int i = 0; i < rows.size(); ++i)
        if (auto* r = dynamic_cast<TWoxBaseObject*>(rows.at(i)))
            obiektyWierszy_.insert(r, i);
    // "Tytułem" takes the width the other columns leave
    sg->SetMaxCol(14);
    sg->ShowColumns(cbZnacznik->isChecked(), kWerKolumnyZnacznika);
    sg->ShowColumns(dane, kWerKolumnyDanych);
    sg->setVisible(true);
}

// Returns null without a known current row and for the added blank row, whose index equals the
// size of wiersze_. The pointer leads into wiersze_, so it must not be kept across PokazGUID,
// which assigns that container anew.
const TZnacznik* TeAdministratorX1_Weryfikacja_Metadane::ZnacznikWiersza() const
{
    const int i = obiektyWierszy_.value(sg->CurrentObject(), -1);
    return i >= 0 && i < wiersze_.size() ? &wiersze_.at(i) : nullptr;
}

void TeAdministratorX1_Weryfikacja_Metadane::PokazSzczegoly()
{
    const TZnacznik* m = ZnacznikWiersza();
    if (!m) {
        mSzczegoly->setVisible(false);
        return;
    }
    QString error;
    std::unique_ptr<T_WoxBaseObject> obj(ObiektZnacznika(store_->Plik(), *m, &error));
    auto* o = dynamic_cast<TwoxSimpleObject*>(obj.get());
    // When no usable object comes back, the pane shows the load error, or is hidden if there is no
    // text to show.
    if (!o) {
        mSzczegoly->setPlainText(error);
        mSzczegoly->setVisible(!error.isEmpty());
        return;
    }
    try {
        TWoxStrings lines;
        o->ListProperties(lines, 100, QString(), QString());
        mSzczegoly->setPlainText(lines.Text());
    } catch (const Exception& e) {
        mSzczegoly->setPlainText(e.Message());
    }
    mSzczegoly->setVisible(true);
}

// Needs a TWoxCommonObject. If the load gives none, the load error is raised, or the general
// message when that error is empty.
void TeAdministratorX1_Weryfikacja_Metadane::PokazXML()
{
    const TZnacznik* m = ZnacznikWiersza();
    if (!m)
        throw Exception(QStringLiteral("Nie znalazłem obiektu w tym miejscu."));
    QString error;
    std::unique_ptr<T_WoxBaseObject> obj(ObiektZnacznika(store_->Plik(), *m, &error));
    auto* o = dynamic_cast<TWoxCommonObject*>(obj.get());
    if (!o)
        throw Exception(error.isEmpty() ? QStringLiteral("Nie znalazłem obiektu w tym miejscu.") : error);
    PokazTekst(o->GetXML(), QStringLiteral("XML"), o->GetNazwaObiektu(), false);
}

void TeAdministratorX1_Weryfikacja_Metadane::Wydruk()
{
    const TZnacznik* m = ZnacznikWiersza();
    if (!m)
        throw Exception(QStringLiteral("Nie znalazłem obiektu w tym miejscu."));
    QString error;
    std::unique_ptr<T_WoxBaseObject> obj(ObiektZnacznika(store_->Plik(), *m, &error));
    T_WoxBaseObject* o = obj.get();
    if (!o)
        throw Exception(error);
    // Declared after obj, so it is destroyed first, while the object it was given still exists.
    TDrukowanieObiektu druk(o, true);
    o->Drukuj();
}

void TeAdministratorX1_Weryfikacja_Metadane::DrukujTabele()
{
    // With nothing ticked the title comes from the selected entry, otherwise from the ticked ones.
    const QString title = lbGUIDy->CheckedCount() == 0 ? lbGUIDy->GetSelText() : lbGUIDy->GetCheckedText();
    ::DrukujTabele(sg, title, 1);
}

// Edits one marker in the file: check, input, confirmation, write. Each way out after the check,
// whether refused, cancelled, declined, failed or done, redraws the grid through PokazGUID.
void TeAdministratorX1_Weryfikacja_Metadane::EdytujMetadane()
{
    const TZnacznik* row = ZnacznikWiersza();
    if (!row)
        throw EAbort();
    // A copy, because the pointer leads into wiersze_ and the old values are needed to the end,
    // for the question, the file position and the update in memory.
    const TZnacznik old = *row;
    QString refused;
    {
        WerKursor kursor;
        // An empty result allows the edit; any other text is the reason for refusal and is shown
        // to the user.
        refused = SprawdzZnacznikDoEdycji(store_->Plik(), old);
    }
    if (!refused.isEmpty()) {
        MsgInfo(refused);
        PokazGUID();
        return;
    }
    const TNoweMetadane v = MetadaneZnacznika(old);
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Metadane ") + old.GuidString();
    a.Label1 = QStringLiteral("Numer obiektu");
    a.Text1 = v.Numer;
    a.CheckLabel1 = QStringLiteral("Pominięty");
    a.Check1 = v.Pominiety;
    a.CheckLabel2 = QStringLiteral("Usunięty");
    a.Check2 = v.Usuniety;
    a.CheckLabel3 = QStringLiteral("Wprowadzony do obrotu");
    a.Check3 = v.WObrocie;
    a.AmountLabel1 = QStringLiteral("Kwota obiektu");
    a.Amount1 = v.Kwota;
    a.DateLabel1 = QStringLiteral("Data obiektu");
    a.Date1 = v.Data;
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok) {
        PokazGUID();
        return;
    }
    TNoweMetadane nowe;
    nowe.Numer = r.text1;
    nowe.Pominiety = r.check1;
    nowe.Usuniety = r.check2;
    nowe.WObrocie = r.check3;
    nowe.Kwota = r.amount1;
    nowe.Data = r.date1;
    // Starts from the old marker and applies the entered values with the current time. Nothing is
    // written yet, so the question below can show the old and new lines in the same format.
    const TZnacznik neu = NowyZnacznikMetadanych(old, nowe, Now());
    const QString oldLine = ZnacznikJakoTekst(old, QStringLiteral(" · "));
    const QString newLine = ZnacznikJakoTekst(neu, QStringLiteral(" · "));
    if (MsgAskJoin({QStringLiteral("Czy zapisać zmienione metadane?"), werCrlf, QString(QStringLiteral("stary: ") + oldLine), werCrlf,
                    QString(QStringLiteral("nowy: ") + newLine)},
                   true)) {
        QString errors;
        bool ok = false;
        {
            WerKursor kursor;
            // The new marker is written at the old one's position in the file, so that position
            // must still be the one read with the marker.
            ok = PoprawZnacznikWPliku(store_->Plik(), old.Position, neu, &errors);
        }
        if (ok) {
            MsgInfoJoin({QStringLiteral("Metadane zostały zmienione."), werCrlf, newLine, werCrlf,
                         QStringLiteral("Jak najszybciej zamknij aplikację.")});
            // Updates the results in memory by file position, since one GUID can have several
            // markers. This spares a full Wypelnij, but the comparison with SQL is not repeated
            // until the next one.
            for (TGUIDznacznik& e : wynik_.Pozycje)
                for (TZnacznik& m : e.Znaczniki)
                    if (m.Position == old.Position)
                        m = neu;
        } else {
            MsgInfoJoin({QStringLiteral("Nie można było zmienić metadanych."), werCrlf, newLine, werCrlf, errors});
        }
    }
    PokazGUID();
}

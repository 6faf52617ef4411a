/*
 * Leads the user through one reading of a community's meters: choose the date, type the states in
 * a grid, confirm the totals, save. Ustaw fills lokale_ and odczyty_ side by side, and the grid,
 * the painting and the saving all reach them by the same premises index and a medium from 0 to 2.
 * Typed states stay in readings held by the window, and wykonaj is the step that hands these to
 * the meters. SprawdzStrone sets the order by tying the date check, the summary and the saving
 * each to one page.
 */
#include "modules/housing/ui/TeWspolnota_Liczniki_Odczyty.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "modules/housing/ui/TeWspolnota_Stawka.h"
#include "modules/housing/ui/TeWspolnota_Liczniki.h"
#include "modules/housing/ui/TeWspolnota_Stawki.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"
#include "ui/woxMultiGrid.h"
#include "ui/woxSeparator.h"
#include "ui/woxWizard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString nowaLinia = QStringLiteral("\n");

// "ZW 1 · CW 0 · CO 2"
QString trzy(const WoxValue& zw, const WoxValue& cw, const WoxValue& co)
{
    return JoinScalarValues({QStringLiteral("ZW"), zw, QStringLiteral(" · "), QStringLiteral("CW"), cw, QStringLiteral(" · "),
                             QStringLiteral("CO"), co});
}

// Column of the state cell for a medium: 0 gives 4, 1 gives 7, 2 gives 10. The callbacks turn it
// back with (kol - 4) / 3, so both formulas and the caption list in wypelnijSiatke have to change
// together.
constexpr int kolumnaStanu(int medium) { return 4 + 3 * medium; }

} // namespace

TeWspolnota_Liczniki_Odczyty::TeWspolnota_Liczniki_Odczyty(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Odczyty liczników"));
    resize(1000, 620);
    auto* uklad = new QVBoxLayout(this);
    // wiz and lbWspolnota are null up to here; the helper sets them and returns the first page.
    // The cast that follows is unchecked, so that page must keep a QVBoxLayout.
    QWidget* s1 = WspZacznijKreator(uklad, this, lbPostep, wiz, lbWspolnota, QStringLiteral("lbWspolnota"));
    auto* l1 = static_cast<QVBoxLayout*>(s1->layout());
    auto* info = new QLabel(QStringLiteral("Stawki za media potrzebne będą przy rozliczeniu. Możesz je zaktualizować teraz, "
                                           "możesz to zrobić później."),
                            s1);
    info->setWordWrap(true);
    l1->addWidget(info);
    mStawki = new QPlainTextEdit(s1);
    mStawki->setObjectName(QStringLiteral("mStawki"));
    mStawki->setReadOnly(true);
    l1->addWidget(mStawki, 1);
    auto* dolStrony = new QHBoxLayout;
    dolStrony->addWidget(new QLabel(QStringLiteral("Data odczytu:"), s1));
    eData = new TwoxDateEdit(s1);
    eData->setObjectName(QStringLiteral("eData"));
    dolStrony->addWidget(eData);
    dolStrony->addStretch(1);
    lbEdytujStawki = new QPushButton(QStringLiteral("Edytuj stawki za media"), s1);
    lbEdytujStawki->setObjectName(QStringLiteral("lbEdytujStawki"));
    auto* menu = new QMenu(lbEdytujStawki);
    connect(menu->addAction(QStringLiteral("Nowa stawka")), &QAction::triggered, this, [this] { RunHandler([this] { NowaStawka(); }); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Bieżąca stawka")), &QAction::triggered, this,
            [this] { RunHandler([this] { BiezacaStawka(); }); });
    connect(menu->addAction(QStringLiteral("Stawki tej wspólnoty")), &QAction::triggered, this,
            [this] { RunHandler([this] { StawkiWspolnoty(); }); });
    lbEdytujStawki->setMenu(menu);
    dolStrony->addWidget(lbEdytujStawki);
    l1->addLayout(dolStrony);
    // SprawdzStrone tells pages apart by index, so the order of adding matters: this page is 0,
    // the grid of states is 1 and the closing page is 2.
    wiz->addTab(s1, QStringLiteral("Lokale"));

    auto* s2 = new QWidget(wiz);
    auto* l2 = new QVBoxLayout(s2);
    auto* opis = new QLabel(
        QStringLiteral("Wprowadź stany liczników dla poszczególnych lokali na wskazany dzień odczytu.\n"
                       "• Pola czerwone - jest czynny licznik, zainstalowany później, niż data odczytu. Nie możesz wprowadzić "
                       "odczytu wstecznego w tym miejscu.\n"
                       "• Pola szare - brak licznika. Wpisanie odczytu w takim polu spowoduje dodanie licznika danego typu. "
                       "Liczniki będą bez wskazania daty legalizacji, producenta, typu i stanu początkowego. Datą instalacji "
                       "będzie data odczytów. Uzupełnij te dane później!"),
        s2);
    opis->setWordWrap(true);
    l2->addWidget(opis);
    mg = new TwoxMultiGrid(s2);
    mg->setObjectName(QStringLiteral("mg"));
    l2->addWidget(mg, 1);
    wiz->addTab(s2, QStringLiteral("Stany liczników"));

    const WspKoniecKreatora koniec = WspZakonczKreator(uklad, this, wiz, lbPostep, [this](int strona) { SprawdzStrone(strona); });
    mGotowe = koniec.mGotowe;
    bWstecz = koniec.bWstecz;
    bDalej = koniec.bDalej;
    connect(eData, &QLineEdit::textChanged, this, [this] {
        // textChanged also fires when code sets the date. Ustaw keeps w_ null while it does so,
        // which stops a refresh over half-prepared data.
        if (w_)
            RunHandler([this] {
                OdswiezStawki();
                // the red cells follow the date
                mg->update();
            });
    });

    mg->OnIsEditableCell = [this](TwoxMultiGrid* g, int kol, int wiersz) {
        const int i = g->DataIndex(wiersz);
        return i >= 0 && i < IleLokali() && (kol == kolumnaStanu(0) || kol == kolumnaStanu(1) || kol == kolumnaStanu(2));
    };
    mg->OnGetEditorType = [](TwoxMultiGrid*, int, int) { return geCalc; };
    mg->OnEditor_Get = [this](TwoxMultiGrid* g, int kol, int wiersz) {
        TOdczytLicznika* o = Odczyt(g->DataIndex(wiersz), (kol - 4) / 3);
        return o ? QVariant::fromValue(o->Stan()) : QVariant();
    };
    mg->OnEditor_Set = [this](TwoxMultiGrid* g, int kol, int wiersz, const QVariant& wartosc) {
        UstawStan(g->DataIndex(wiersz), (kol - 4) / 3, wartosc.value<Currency>());
    };
    mg->OnGetCellColor2 = [this](T_WoxGrid*, int wiersz, int kol, unsigned, QColor& tlo, QColor&, QFont&) {
        // The column test must come before the division: a consumption cell in column 5 also gives
        // (5 - 4) / 3 = 0 and would turn red together with its state cell.
        if (kol != kolumnaStanu(0) && kol != kolumnaStanu(1) && kol != kolumnaStanu(2))
            return;
        if (mg->EditorVisible() && mg->Row() == wiersz && mg->Col() == kol)
            return;
        if (CzerwonaKomorka(mg->DataIndex(wiersz), (kol - 4) / 3))
            tlo = QColor(203, 63, 26);
    };
}

// Defined here because the header only forward-declares TOdczytLicznika, and destroying the
// unique_ptr items of odczyty_ needs the full type.
TeWspolnota_Liczniki_Odczyty::~TeWspolnota_Liczniki_Odczyty() = default;

void TeWspolnota_Liczniki_Odczyty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // opened by its name from the main window: the community is picked first
    if (!w_)
        RunHandler([this] {
            // When no community is chosen the window stays open without one, the rate actions
            // abort on their own w_ checks, and the next show asks again.
            if (TWspolnota* w = TeWspolnota_Liczniki::WybierzWspolnote(windowTitle()))
                Ustaw(w);
        });
}

void TeWspolnota_Liczniki_Odczyty::Ustaw(TWspolnota* wspolnota)
{
    w_ = nullptr;
    lokale_.clear();
    for (auto& lista : odczyty_)
        lista.clear();
    TwoxTempList* lokale = wspolnota->Lokale();
    // Deleted premises are left out, so an index into lokale_ is not an index into the community's
    // own list. With A, a deleted B and C, C is 1 here and 2 there.
    for (int i = 0; i < lokale->Count(); ++i)
        if (auto* l = dynamic_cast<TLokal*>(lokale->GetItem(i)); l && !l->GetUsuniety())
            lokale_ << l;
    // Every premises gets one reading per medium, with or without a meter, which keeps
    // odczyty_[m][i] in step with lokale_[i]. Meter kinds count from 1 and media from 0, hence m +
    // 1.
    for (TLokal* l : lokale_)
        for (int m = 0; m < 3; ++m)
            odczyty_[m].emplace_back(TOdczytLicznika::CreateDlaLicznika(TLicznik::CzynnyLicznikLokalu(l, m + 1)));
    lbWspolnota->setText(JoinScalarValues({QStringLiteral("wspólnota:"), wspolnota->Nazwa()}));
    eData->SetDate(Date());
    w_ = wspolnota;
    wiz->setCurrentIndex(0);
    OdswiezStawki();
    wypelnijSiatke();
}

TOdczytLicznika* TeWspolnota_Liczniki_Odczyty::Odczyt(int lokal, int medium) const
{
    // medium is tested first because the last test uses it to index odczyty_. The result is also
    // null for a slot whose reading wykonaj has already released.
    if (medium < 0 || medium > 2 || lokal < 0 || lokal >= int(odczyty_[medium].size()))
        return nullptr;
    return odczyty_[medium][size_t(lokal)].get();
}

TLicznik* TeWspolnota_Liczniki_Odczyty::czynny(int lokal, int medium) const
{
    // The meter comes from the prepared reading, but its service and deleted flags are read at
    // each call, so a meter withdrawn while the window is open counts as none from then on.
    TOdczytLicznika* o = Odczyt(lokal, medium);
    TLicznik* l = o ? o->Licznik() : nullptr;
    return l && l->Czynny() && !l->GetUsuniety() ? l : nullptr;
}

void TeWspolnota_Liczniki_Odczyty::UstawStan(int lokal, int medium, Currency stan)
{
    if (TOdczytLicznika* o = Odczyt(lokal, medium))
        o->SetStan(stan);
    // The consumption and the NOWY mark depend on the state, so the whole row is renewed and not
    // just the typed cell.
    mg->RenewRow(mg->RowOfDataIndex(lokal));
}

bool TeWspolnota_Liczniki_Odczyty::CzerwonaKomorka(int lokal, int medium) const
{
    TLicznik* l = czynny(lokal, medium);
    // Whole days are compared: for a reading at 45000.0 a meter mounted at 45000.7 is not red, and
    // one mounted at 45001.0 is. Without a meter in service the cell is never red, since the new
    // meter takes the reading date as its mounting date.
    return l && std::floor(l->DataMontazu()) > std::floor(eData->GetDate());
}

void TeWspolnota_Liczniki_Odczyty::wypelnijSiatke()
{
    WypelnijTabeleTekstami(
        mg, IleLokali(),
        {QStringLiteral("lokal"), QStringLiteral("lokator"), QStringLiteral("licznik ZW"),
         QStringLiteral("stan"), QStringLiteral("zużycie"), QStringLiteral("licznik CW"), QStringLiteral("stan"),
         QStringLiteral("zużycie"), QStringLiteral("licznik CO"), QStringLiteral("stan"), QStringLiteral("zużycie")},
        false,
        [this](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
            if (i < 0 || i >= IleLokali())
                return;
            TLokal* l = lokale_[i];
            g->PutText(row, 1, l->BudynekKlatkaNumer());
            g->PutText(row, 2, l->NazwaLokatora());
            for (int m = 0; m < 3; ++m) {
                TOdczytLicznika* o = Odczyt(i, m);
                // k is the meter column and k + 1 equals kolumnaStanu(m): m = 2 gives 9, then 10
                // for the state and 11 for the consumption.
                const int k = 3 + 3 * m;
                // A tick marks a meter in service. Without one, a non-zero consumption shows NOWY,
                // a notice that saving will make a meter, and zero shows a dash.
                if (czynny(i, m))
                    g->PutBool(row, k, true, pfCheck);
                else
                    g->PutText(row, k, o->Zuzycie() != Currency() ? QStringLiteral("NOWY") : QStringLiteral("-"));
                g->PutCurrency(row, k + 1, o->Stan(), pfCurrency);
                g->PutCurrency(row, k + 2, o->Zuzycie(), pfCurrency);
            }
        },
        this);
}

void TeWspolnota_Liczniki_Odczyty::OdswiezStawki()
{
    if (!w_)
        return;
    const TDateTime data = eData->GetDate();
    QStringList t;
    t << QStringLiteral("Wspólnota:\t") + w_->Nazwa();
    t << JoinScalarValues({QStringLiteral("Budynków:"), w_->IleBudynkow(), QStringLiteral(" · "), QStringLiteral("Klatek:"),
                           w_->IleRazemKlatek(), QStringLiteral(" · "), QStringLiteral("Lokali:"), w_->IleLokali()});
    t << JoinScalarValues({QStringLiteral("Liczników:"), w_->IleLicznikow()});
    if (data != 0) {
        const QString dzien = QStringLiteral("(") + DateTextNZ(data) + QStringLiteral(")");
        TStawkaZaMedia* s = w_->StawkaZaMediaNaDzien(data);
        if (!s)
            t << JoinScalarValues({QStringLiteral("Na dzień odczytu"), dzien, QStringLiteral("nie ma aktywnej stawki za media.")});
        else if (!s->Prawidlowa())
            t << QStringLiteral("W tej wspólnocie są nieprawidłowe stawki. Uzupełnij te dane.");
        else {
            t << JoinScalarValues({QStringLiteral("Stawki na dzień odczytu"), QString(dzien + QStringLiteral(":"))});
            // A WaznaDo of 0 means the rate has no end date. The rate was picked for the reading
            // day while Aktywna tells its state now, so a rate listed here can still read "nie".
            t << JoinScalarValues({QStringLiteral("- nazwa stawki:"), s->Nazwa(), QStringLiteral(" · "), QStringLiteral("ważna od"),
                                   WoxValue::Date(s->WaznaOd()), QStringLiteral(" · "),
                                   s->WaznaDo() != 0 ? JoinScalarValues({QStringLiteral("ważna do"), WoxValue::Date(s->WaznaDo())})
                                                     : QStringLiteral("bezterminowo"),
                                   QStringLiteral(" · "), QStringLiteral("teraz aktywna:"),
                                   s->Aktywna() ? QStringLiteral("TAK") : QStringLiteral("nie")});
            auto cena = [&](const QString& podpis, Currency c, const QString& jm) {
                t << podpis + QLatin1Char('\t') + JoinScalarValues({MoneyText(true, c), QStringLiteral("za"), jm});
            };
            cena(QStringLiteral("- ZW zimna woda:"), s->Cena_ZW(), s->JM_ZW());
            cena(QStringLiteral("- CW ciepła woda:"), s->Cena_CW(), s->JM_CW());
            cena(QStringLiteral("- CO ogrzewanie:"), s->Cena_CO(), s->JM_CO());
            cena(QStringLiteral("- SC ścieki (ZW+CW)"), s->Cena_Scieki(), s->JM_ZW());
        }
    }
    mStawki->setPlainText(t.join(nowaLinia));
}

void TeWspolnota_Liczniki_Odczyty::NowaStawka()
{
    if (!w_)
        AbortMsg();
    const TDateTime data = eData->GetDate();
    TStawkaZaMedia* biezaca = w_->StawkaZaMediaNaDzien(data);
    // Starts from a copy of the rate in force on the reading date; when there is none, the new
    // rate begins blank.
    TStawkaZaMedia* s = biezaca ? TStawkaZaMedia::CreateKopia(biezaca) : new TStawkaZaMedia();
    s->SetGUID_Wspolnoty(w_->sGUID());
    // The new rate begins the day after the reading, so it does not claim the reading day itself:
    // 45000.5 gives 45001. With no date the start stays as created.
    if (data != 0)
        s->SetWaznaOd(std::floor(data) + 1);
    if (DodajIPokaz(nullptr, w_->StawkiZaMedia(), s, false))
        w_->SetModified(true);
    OdswiezStawki();
}

void TeWspolnota_Liczniki_Odczyty::BiezacaStawka()
{
    if (!w_)
        AbortMsg();
    const TDateTime data = eData->GetDate();
    TStawkaZaMedia* s = w_->StawkaZaMediaNaDzien(data);
    if (!s)
        MsgErrorAbortJoin({QStringLiteral("Na dzień odczytu"), QString(QStringLiteral("(") + DateTextNZ(data) + QStringLiteral(")")),
                           QStringLiteral("nie ma aktywnej stawki za media.")});
    // The community is locked before the rate and unlocked after it. The catch block repeats the
    // unlocking so that an abort from the editor leaves neither locked, and then passes the
    // exception on.
    w_->Lock();
    s->Lock();
    try {
        if (EdytujStawkeZaMedia(*s))
            w_->SetModified(true);
    } catch (...) {
        s->Unlock();
        w_->Unlock();
        OdswiezStawki();
        throw;
    }
    s->Unlock();
    w_->Unlock();
    OdswiezStawki();
}

void TeWspolnota_Liczniki_Odczyty::StawkiWspolnoty()
{
    if (!w_)
        AbortMsg();
    PokazStawkiWspolnoty(*w_, 0);
    OdswiezStawki();
}

void TeWspolnota_Liczniki_Odczyty::SprawdzStrone(int strona)
{
    if (strona == 0) {
        const TDateTime data = eData->GetDate();
        // Today is accepted and tomorrow is not. The time of day is cut off on both sides, so a
        // date that carries an hour still counts as today.
        if (data == 0 || std::floor(data) > std::floor(Date()))
            MsgErrorAbortJoin({QStringLiteral("Podaj prawidłową datę odczytu."), QStringLiteral("\r\n"),
                               QStringLiteral("Data powinna być późniejsza, niż data poprzednich odczytów.")});
        mg->update();
    } else if (strona == 1) {
        // Takes in the value still held by the open cell editor; without this the last typed state
        // could be missing from the totals.
        mg->ApplyEdits();
        podsumujStanyLicznikow();
    } else if (strona == 2)
        wykonaj();
}

void TeWspolnota_Liczniki_Odczyty::podsumujStanyLicznikow()
{
    const TDateTime data = std::floor(eData->GetDate());
    // Per medium: readings typed, meters to make, readings to add. Five typed, of which one has no
    // meter and one is dated before its meter was mounted, give 5, 1 and 4, with wczesniejszych at
    // 1.
    int wpisanych[3] = {0, 0, 0}, nowychLicznikow[3] = {0, 0, 0}, doDodania[3] = {0, 0, 0}, wczesniejszych = 0;
    Currency sumy[3];
    for (int i = 0; i < IleLokali(); ++i) {
        // One try per premises: an exception drops the remaining media of that premises and the
        // loop goes on with the next. An abort passes silently, other errors are shown.
        try {
            for (int m = 0; m < 3; ++m) {
                TOdczytLicznika* o = Odczyt(i, m);
                const Currency z = o->Zuzycie();
                if (!(z > Currency()))
                    continue;
                sumy[m] = sumy[m] + z;
                ++wpisanych[m];
                if (TLicznik* l = czynny(i, m)) {
                    // The rule of CzerwonaKomorka from the other side, so a reading counted in
                    // wczesniejszych is also a red cell. One such reading stops the whole batch
                    // below.
                    if (data >= std::floor(l->DataMontazu()))
                        ++doDodania[m];
                    else
                        ++wczesniejszych;
                } else {
                    ++nowychLicznikow[m];
                    ++doDodania[m];
                }
            }
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            MsgInfo(QString::fromUtf8(e.what()));
        }
    }
    if (wczesniejszych > 0)
        MsgErrorAbortJoin({QStringLiteral("Przynajmniej jeden odczyt jest sprzed daty instalacji licznika."), QStringLiteral("\r\n"),
                           QStringLiteral("Ten odczyt jest podświetlony w tabeli na czerwono. Usuń go, aby kontynuować."),
                           QStringLiteral("\r\n"),
                           QStringLiteral("Dla danego lokalu odczyt musisz wprowadzić ręcznie do właściwego licznika.")});
    QStringList t;
    t << QStringLiteral("Wpisałeś nowych odczytów:\t") + trzy(wpisanych[0], wpisanych[1], wpisanych[2]);
    t << QStringLiteral("- utworzę nowe liczniki:\t") + trzy(nowychLicznikow[0], nowychLicznikow[1], nowychLicznikow[2]);
    t << QString() << QStringLiteral("Data odczytu:\t") + DateTextNZ(data);
    t << QStringLiteral("- dodam odczyty:\t") + trzy(doDodania[0], doDodania[1], doDodania[2]);
    t << QString() << QStringLiteral("Sumy zużycia:\t") + trzy(QtyText(sumy[0]), QtyText(sumy[1]), QtyText(sumy[2]));
    // Kept in a field because wykonaj shows the same text again in its own question.
    podsumowanie_ = t.join(nowaLinia);
    mGotowe->setPlainText(podsumowanie_);
    if (!MsgAskJoin({QStringLiteral("Czy wszystko jest w porządku?"), QStringLiteral("\r\n"), QStringLiteral("Odczyty na dzień:"),
                     WoxValue::Date(data), QStringLiteral("\r\n"), podsumowanie_},
                    true))
        AbortMsg();
}

void TeWspolnota_Liczniki_Odczyty::wykonaj()
{
    if (!MsgAskJoin({QStringLiteral("Gotowe? Zacznę pracę. To chwilę potrwa."), QStringLiteral("\r\n"), podsumowanie_}, true))
        AbortMsg();
    const TDateTime data = std::floor(eData->GetDate());
    for (int m = 0; m < 3; ++m)
        DodanychLicznikow[m] = DodanychOdczytow[m] = 0;
    for (int i = 0; i < IleLokali(); ++i) {
        try {
            for (int m = 0; m < 3; ++m) {
                // Taken by reference so that release empties the slot itself. A repeated run then
                // skips the readings already handed over instead of adding them twice.
                std::unique_ptr<TOdczytLicznika>& o = odczyty_[m][size_t(i)];
                if (!o || o->Zuzycie() == Currency())
                    continue;
                o->SetDataOdczytu(data);
                // czynny finds the meter through the reading in the slot, so it has to run before
                // release empties that slot.
                if (TLicznik* l = czynny(i, m)) {
                    l->Lock();
                    l->ListaOdczytow()->Add(o.release());
                    l->Changed();
                    l->Unlock();
                } else {
                    // The unique_ptr owns the new meter until the last step, so an exception
                    // during its setup frees it.
                    std::unique_ptr<TLicznik> nowy(TLicznik::CreateDlaLokalu(lokale_[i], m + 1));
                    nowy->SetRodzaj(TRodzajLicznika(m + 1));
                    nowy->SetZbiorczy(false);
                    nowy->SetCzynny(true);
                    nowy->SetDataMontazu(data);
                    nowy->ListaOdczytow()->Add(o.release());
                    // Added last, when the kind, the flags, the mounting date and the first
                    // reading are already in place.
                    BazaLicznikow()->AddItem(nowy.release());
                    ++DodanychLicznikow[m];
                }
                ++DodanychOdczytow[m];
            }
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            MsgInfo(QString::fromUtf8(e.what()));
        }
    }
    MsgInfo(WspWierszeTekstu({QStringLiteral("Zakończyłem pracę."), nowaLinia,
                   QString(QStringLiteral("Dodanych liczników:\t") + trzy(DodanychLicznikow[0], DodanychLicznikow[1], DodanychLicznikow[2])), nowaLinia,
                   QString(QStringLiteral("Dodanych odczytów:\t") + trzy(DodanychOdczytow[0], DodanychOdczytow[1], DodanychOdczytow[2]))}));
}

bool TeWspolnota_Liczniki_Odczyty::Pokaz(TWspolnota& wspolnota)
{
    if (wspolnota.IleLokali() == 0)
        MsgErrorAbortJoin({QStringLiteral("Ta wspólnota nie ma żadnych lokali. Nie można spisać liczników."), QStringLiteral("\r\n"),
                           wspolnota.Nazwa()});
    // The window lives on the stack, so readings not handed to a meter are destroyed on return.
    // Ustaw has to come before exec, otherwise showEvent would ask for a community.
    TeWspolnota_Liczniki_Odczyty okno(TwoxForm::MainForm);
    okno.Ustaw(&wspolnota);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}

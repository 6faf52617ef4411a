/*
 * Lets the user edit one packaging deposit case in a modal window that works on the caller's
 * record through a reference. Wczytaj copies the record into the controls and Zapisz copies them
 * back, so between the two calls typed values exist in the controls alone. The commands that
 * issue, fill or print therefore save first, and those that can change the record read it again
 * afterwards. The packaging items take another path: they are changed in the record at once, and
 * WypelnijSklad redraws the grid from it. The rest of the program reaches the window through a
 * hook that ZarejestrujOknoOpakowania has to set beforehand.
 */
#include "warehouse/ui/TeOpakowanie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxDef_Items.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeOpakowanie::TeOpakowanie(TOpakowanie& opakowanie, QWidget* owner)
    : TwoxForm(owner), op_(opakowanie), sklad_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeOpakowanie"));
    setWindowTitle(QStringLiteral("Opakowanie"));
    resize(980, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    uklad->addLayout(gora);
    auto* lewa = new QVBoxLayout;
    gora->addLayout(lewa, 1);
    // the panel heads itself "Dane kontrahenta:"
    frame_kontrahent = new TWoxPanelDane(this);
    frame_kontrahent->setObjectName(QStringLiteral("frame_kontrahent"));
    frame_kontrahent->setMinimumHeight(120);
    lewa->addWidget(frame_kontrahent);
    lewa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    eUwagi = new QLineEdit(this);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    lewa->addWidget(eUwagi);
    lewa->addStretch(1);

    auto* siatka = new QGridLayout;
    gora->addLayout(siatka, 2);
    int wiersz = 0;
    // A field takes two layout rows: the caption at w * 2 and the control right below it at w * 2
    // + 1. With w = 1 the caption lands in layout row 2 and the edit in row 3, so wiersz must grow
    // by one between lines of fields or they would overlap.
    auto tekst = [this, siatka](const QString& etykieta, const char* nazwa, int w, int k) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        siatka->addWidget(new QLabel(etykieta, this), w * 2, k);
        siatka->addWidget(e, w * 2 + 1, k);
        return e;
    };
    auto data = [this, siatka](const QString& etykieta, const char* nazwa, int w, int k) {
        auto* e = new TwoxDateEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        siatka->addWidget(new QLabel(etykieta, this), w * 2, k);
        siatka->addWidget(e, w * 2 + 1, k);
        return e;
    };
    auto kwota = [this, siatka](const QString& etykieta, const char* nazwa, int w, int k) {
        auto* e = new TwoxCalcEdit(this);
        e->SetZlGr(true);
        e->setObjectName(QString::fromLatin1(nazwa));
        siatka->addWidget(new QLabel(etykieta, this), w * 2, k);
        siatka->addWidget(e, w * 2 + 1, k);
        return e;
    };
    // A checkbox carries its own caption, so it goes straight into the control row and leaves the
    // caption cell of column 3 free. The link label of the charge line uses that free cell.
    auto znacznik = [this, siatka](const QString& napis, const char* nazwa, int w) {
        auto* c = new QCheckBox(napis, this);
        c->setObjectName(QString::fromLatin1(nazwa));
        siatka->addWidget(c, w * 2 + 1, 3);
        return c;
    };
    eNumerFaktury = tekst(QStringLiteral("Numer faktury:"), "eNumerFaktury", wiersz, 0);
    eDataFaktury = data(QStringLiteral("Data faktury:"), "eDataFaktury", wiersz, 1);
    eKwotaFaktury = kwota(QStringLiteral("Kwota faktury:"), "eKwotaFaktury", wiersz, 2);
    ++wiersz;
    eNumerObciazenia = tekst(QStringLiteral("Numer obciążenia:"), "eNumerObciazenia", wiersz, 0);
    eDataObciazenia = data(QStringLiteral("Data obciążenia:"), "eDataObciazenia", wiersz, 1);
    eKwotaObciazenia = kwota(QStringLiteral("Kwota obciążenia:"), "eKwotaObciazenia", wiersz, 2);
    cbObciazono = znacznik(QStringLiteral("obciążono"), "cbObciazono", wiersz);
    // drawn as a link, as in the other document windows; it explains nothing yet, so it acts on nothing
    auto* skad = new QLabel(QStringLiteral("Skąd ta kwota?"), this);
    skad->setObjectName(QStringLiteral("lbSkadKwota"));
    skad->setStyleSheet(QStringLiteral("color: #0645AD; text-decoration: underline;"));
    siatka->addWidget(skad, wiersz * 2, 3);
    ++wiersz;
    // The deadline stands alone in column 1 to keep it under the other dates; columns 0 and 2 stay
    // empty in layout rows 4 and 5.
    eTerminRozliczenia = data(QStringLiteral("Termin rozliczenia:"), "eTerminRozliczenia", wiersz, 1);
    ++wiersz;
    eNumerUznania = tekst(QStringLiteral("Numer uznania:"), "eNumerUznania", wiersz, 0);
    eDataUznania = data(QStringLiteral("Data uznania:"), "eDataUznania", wiersz, 1);
    eKWotaUznania = kwota(QStringLiteral("Kwota uznania:"), "eKWotaUznania", wiersz, 2);
    cbUznano = znacznik(QStringLiteral("uznano"), "cbUznano", wiersz);
    ++wiersz;
    eNumerRozliczenia = tekst(QStringLiteral("Numer faktury:"), "eNumerRozliczenia", wiersz, 0);
    eDataRozliczenia = data(QStringLiteral("Data rozliczenia:"), "eDataRozliczenia", wiersz, 1);
    eKwotaRozliczenia = kwota(QStringLiteral("Kwota brutto:"), "eKwotaRozliczenia", wiersz, 2);
    cbRozliczono = znacznik(QStringLiteral("rozliczono"), "cbRozliczono", wiersz);

    auto* pasek = new QHBoxLayout;
    uklad->addLayout(pasek);
    // Each command works on the record as the window shows it, then shows the result.
    auto zRekordem = [this](std::function<void()> f) {
        // f is captured by copy because the returned function outlives this constructor. Without
        // Zapisz the command would work on old values and Wczytaj would then wipe what the user
        // had typed. Without Wczytaj the command's results would stay unseen, and the next Zapisz
        // would write the old control values over them.
        return [this, f] {
            Zapisz();
            f();
            Wczytaj();
        };
    };
    // The three item buttons do without Zapisz and Wczytaj: they change the record's item list and
    // redraw the grid alone, so text typed but not yet saved stays in the other controls.
    bDodajSklad = PrzyciskListy(pasek, this, QStringLiteral("Dodaj"), [this] {
        DodajIPokaz(sg, op_.Lista(), new TGenTowarUsluga, false);
        WypelnijSklad();
    });
    bZmienSklad = PrzyciskListy(pasek, this, QStringLiteral("Zmień"), [this] {
        EdytujWybrany(sg);
        WypelnijSklad();
    });
    bUsunSklad = PrzyciskListy(pasek, this, QStringLiteral("Usuń"), [this] {
        UsunZaznaczone(sg, true);
        WypelnijSklad();
    });
    bUsunSklad->setObjectName(QStringLiteral("woxClickableLabel15"));
    pasek->addStretch(1);
    bWstawFakture = PrzyciskListy(pasek, this, QStringLiteral("Wstaw dane faktury"), zRekordem([this] { op_.WstawFakture(nullptr); }));
    bObciaz = PrzyciskListy(pasek, this, QStringLiteral("Wystaw notę obciązeniową"), zRekordem([this] { op_.WystawObciazenie(); }));
    bUznaj = PrzyciskListy(pasek, this, QStringLiteral("Wystaw notę uznaniową"), zRekordem([this] { op_.WystawUznanie(); }));
    bWstawFakture->setObjectName(QStringLiteral("bWstawFakture"));
    bObciaz->setObjectName(QStringLiteral("bObciaz"));
    bUznaj->setObjectName(QStringLiteral("bUznaj"));

    sg = TabelaListy(this, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("wartość"), QStringLiteral("kaucja")});
    // Column 1 is the name. Column 0 (lp) is left alone by the row callback in WypelnijSklad,
    // which starts writing at 1.
    sg->SetColWidth(1, 360);
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            WypelnijSklad();
        });
    };
    uklad->addWidget(sg, 1);

    auto* dol = new QHBoxLayout;
    uklad->addLayout(dol);
    // Printing works from the record, so the controls are saved first or the note would show the
    // values from before the last edits.
    bDrukujNoteObciazeniowa = PrzyciskListy(dol, this, QStringLiteral("Drukuj notę obciążeniową"), [this] {
        Zapisz();
        op_.DrukujNoteObciazeniowa();
    });
    bDrukujNoteUznaniowa = PrzyciskListy(dol, this, QStringLiteral("Drukuj notę uznaniową"), [this] {
        Zapisz();
        op_.DrukujNoteUznaniowa();
    });
    dol->addStretch(1);
    // Saving comes before accept, so the caller receives the filled record together with the
    // accepted result. Closing the window another way saves nothing at that moment, but whatever
    // an earlier command wrote to the record stays in it.
    bGotowe = PrzyciskListy(dol, this, QStringLiteral("Gotowe"), [this] {
        Zapisz();
        accept();
    });
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    // Has to come last: Wczytaj writes to the controls and the grid without null tests, so they
    // must all exist by now.
    Wczytaj();
}

TeOpakowanie::~TeOpakowanie()
{
    // The grid is a child widget, destroyed by the base class after the members, so it would
    // outlive sklad_, the list it was filled from. Filling it from an empty list makes it let go
    // of those items first; with no rows to draw, no row callback is needed.
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

void TeOpakowanie::Wczytaj()
{
    // The panel receives the buyer and the record itself. Zapisz has no matching step, so the
    // buyer is not written back from here.
    frame_kontrahent->ShowDane(op_.GetOdbiorca(), &op_);
    eNumerFaktury->setText(op_.NumerFaktury());
    eDataFaktury->SetDate(op_.DataFaktury());
    eKwotaFaktury->SetValue(op_.KwotaFaktury());
    eNumerObciazenia->setText(op_.NumerObciazenia());
    eDataObciazenia->SetDate(op_.DataObciazenia());
    eKwotaObciazenia->SetValue(op_.KwotaObciazenia());
    eTerminRozliczenia->SetDate(op_.TerminRozliczenia());
    eNumerUznania->setText(op_.NumerUznania());
    eDataUznania->SetDate(op_.DataUznania());
    eKWotaUznania->SetValue(op_.KwotaUznania());
    eNumerRozliczenia->setText(op_.NumerRozliczenia());
    eDataRozliczenia->SetDate(op_.DataRozliczenia());
    eKwotaRozliczenia->SetValue(op_.KwotaRozliczenia());
    cbObciazono->setChecked(op_.Obciazono());
    cbUznano->setChecked(op_.Uznano());
    cbRozliczono->setChecked(op_.Rozliczono());
    eUwagi->setText(op_.Uwagi());
    WypelnijSklad();
}

// Mirrors Wczytaj field by field. A control filled there but left out here would lose its edit at
// the next command, because zRekordem reads the record back after saving. A new setter belongs
// between Lock and Unlock with the others.
void TeOpakowanie::Zapisz()
{
    op_.Lock();
    op_.SetNumerFaktury(eNumerFaktury->text());
    op_.SetDataFaktury(eDataFaktury->GetDate());
    op_.SetKwotaFaktury(eKwotaFaktury->GetValue());
    op_.SetNumerObciazenia(eNumerObciazenia->text());
    op_.SetDataObciazenia(eDataObciazenia->GetDate());
    op_.SetKwotaObciazenia(eKwotaObciazenia->GetValue());
    op_.SetTerminRozliczenia(eTerminRozliczenia->GetDate());
    op_.SetNumerUznania(eNumerUznania->text());
    op_.SetDataUznania(eDataUznania->GetDate());
    op_.SetKwotaUznania(eKWotaUznania->GetValue());
    op_.SetNumerRozliczenia(eNumerRozliczenia->text());
    op_.SetDataRozliczenia(eDataRozliczenia->GetDate());
    op_.SetKwotaRozliczenia(eKwotaRozliczenia->GetValue());
    op_.SetObciazono(cbObciazono->isChecked());
    op_.SetUznano(cbUznano->isChecked());
    op_.SetRozliczono(cbRozliczono->isChecked());
    op_.SetUwagi(eUwagi->text());
    op_.Unlock();
}

// Collects the record's items afresh instead of patching single rows, so the same call fits after
// adding, editing and deleting. A case without items gives an empty grid.
void TeOpakowanie::WypelnijSklad()
{
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < op_.IlePozycji(); ++i)
        nowa->AddItem(op_.Pozycja(i));
    WypelnijTabele(sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* p = dynamic_cast<TGenTowarUsluga*>(obj);
        if (!p)
            return;
        g->PutText(row, 1, p->Nazwa());
        g->PutCurrency(row, 2, p->Cena(), pfZlGr);
        g->PutCurrency(row, 3, p->GetWartosc(), pfZlGr);
    });
    // The old list is replaced once the grid has moved to the new one. Assigning earlier would
    // free a list the grid was still filled from, and leaving nowa to go out of scope would do the
    // same to the new one.
    sklad_ = std::move(nowa);
}

void ZarejestrujOknoOpakowania()
{
    // The window lives on the stack and exec blocks until it closes, so the record has to stay
    // alive just for the length of the call. The result is true when the window was accepted,
    // which is what "Gotowe" does.
    OpakowaniaHooks.OknoOpakowania = [](TOpakowanie& o) {
        TeOpakowanie okno(o);
        return okno.exec() == QDialog::Accepted;
    };
}

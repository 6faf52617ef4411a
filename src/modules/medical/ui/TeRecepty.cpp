/*
 * Lists paper prescriptions in a grid, with the same actions on buttons and in the popup menu.
 * Wczytaj picks the records, either those of one patient or those in the common store that fit the
 * period and the search text, and WypelnijWiersz turns each record into a row. The handlers that
 * change records call Refill afterwards, so the grid is built again from the store. UstawPacjenta
 * belongs before the window is shown, because showEvent sets up the columns according to the
 * patient.
 */
#include "modules/medical/ui/TeRecepty.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QColor trKolumnaWyrozniona(255, 240, 194);

// The static cast leans on RequireObject being given the TRecepta class, so keep the two in step.
TRecepta* trWybrana(TwoxGrid* sg)
{
    // no row chosen: the action cancels without a word, as every list does
    auto* r = static_cast<TRecepta*>(sg->RequireObject(&TRecepta::StaticClass()));
    return r;
}
// Columns count from 1, in the order of the headings given to UtworzTabele. WypelnijWiersz writes
// by the same positions as plain numbers, so moving a column means changing all three places.
constexpr int trKolNumer = 1;
constexpr int trKolPacjent = 4;
constexpr int trKolPesel = 5;
} // namespace

TeRecepty::TeRecepty(QWidget* owner) : TeListaOkresu(owner, QStringLiteral("TeRecepty"), QStringLiteral("Recepty papierowe"), 1000, 600)
{
    WoxLabel1 = new QLabel(
        QStringLiteral("Funkcjonalność recept papierowych została zachowana wyłącznie jako rozwiązanie awaryjne. "
                       "Recepty wystawia się obecnie bezpośrednio w systemie e-recepty (https://pacjent.gov.pl)."),
        this);
    WoxLabel1->setObjectName(QStringLiteral("WoxLabel1"));
    WoxLabel1->setWordWrap(true);
    Uklad()->addWidget(WoxLabel1);
    bNowy = DodajPrzycisk(QStringLiteral("Nowa recepta bez wizyty"), [this] { bNowaClick(); });
    bNowy->setObjectName(QStringLiteral("bNowy"));
    DodajPrzycisk(QStringLiteral("Zmień..."), [this] { bZmienClick(); })->setObjectName(QStringLiteral("bZmien"));
    DodajPrzycisk(QStringLiteral("Usuń..."), [this] { bUsunClick(); })->setObjectName(QStringLiteral("bUsun"));
    DodajPrzycisk(QStringLiteral("Drukuj"), [this] { bDrukujClick(); })->setObjectName(QStringLiteral("bDrukuj"));
    DodajPrzycisk(QStringLiteral("Drukuj wykaz..."), [this] { bDrukujWykazClick(); })->setObjectName(QStringLiteral("bDrukujWykaz"));
    // This caption lasts only until the first show, when OdswiezPule replaces it with the
    // description of the pool.
    lbIleRecept = DodajPrzycisk(QStringLiteral("Dodaj numery recept"), [this] { lbIleReceptClick(); });
    lbIleRecept->setObjectName(QStringLiteral("lbIleRecept"));
    lbIleRecept->setFlat(true);
    UtworzTabele(QStringLiteral("Recepty"),
                 {QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("realizacja"), QStringLiteral("pacjent"),
                  QStringLiteral("PESEL"), QStringLiteral("NFZ"), QStringLiteral("Upr"), QStringLiteral("Rp"),
                  QStringLiteral("wystawca")},
                 [this] { bZmienClick(); }, [](TWoxBaseObject*) { return false; }, QColor());
    sg->SetColWidth(trKolNumer, 190);
    sg->SetColWidth(trKolPacjent, 200);
    sg->SetColWidth(8, 220);
    // Tints the number and patient columns. A selected row is left out so that it keeps its
    // selection colour, and a row without an object is left alone.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (obj && !sel && (kol == trKolNumer || kol == trKolPacjent))
            brush = trKolumnaWyrozniona;
    };
    // the grid's popup carries the list's actions and their keys
    DodajPozycjeMenu(QStringLiteral("&Nowa..."), [this] { bNowaClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    DodajPozycjeMenu(QStringLiteral("Zmień..."), [this] { bZmienClick(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    DodajPozycjeMenu(QStringLiteral("Usuń..."), [this] { bUsunClick(); }, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    pm->addSeparator();
    DodajPozycjeMenu(QStringLiteral("&Drukuj"), [this] { bDrukujClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    DodajPozycjeMenu(QStringLiteral("Drukuj w&ykaz..."), [this] { bDrukujWykazClick(); }, QKeySequence());
}

// Only stores the pointer, without reloading anything. The patient stays the caller's and must
// outlive this window.
void TeRecepty::UstawPacjenta(TPacjent* pacjent) { pacjent_ = pacjent; }

void TeRecepty::showEvent(QShowEvent* event)
{
    // The columns are settled before the base class handles the event. The pool caption is read
    // again on each show, since numbers may have been used or added meanwhile.
    const bool dlaPacjenta = pacjent_ != nullptr;
    sg->ShowColumns(dlaPacjenta, {trKolPacjent, trKolPesel});
    TeListaOkresu::showEvent(event);
    OdswiezPule();
}

void TeRecepty::OdswiezPule() { lbIleRecept->setText(OpisPuliRecept()); }

const TwoxClass& TeRecepty::KlasaListy() const { return TRecepta::StaticClass(); }

void TeRecepty::Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista)
{
    // With a patient set, the period and the search text play no part: the whole result of
    // ReceptyPacjenta is listed.
    if (pacjent_) {
        QList<TRecepta*> l;
        ReceptyPacjenta(pacjent_, l);
        for (TRecepta* r : l)
            lista.AddItem(r);
        return;
    }
    TBazaX1* b = BazaRecept();
    // The store loads on demand, so this has to come before Count.
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i) {
        auto* r = dynamic_cast<TRecepta*>(b->GetItem(i));
        if (!r || r->GetUsuniety())
            continue;
        // Whole days are compared, so the time of day can't push a record out of the period:
        // 45000.6 becomes 45000 and still fits a period ending on day 45000. A limit of 0 leaves
        // that end open.
        const TDateTime d = std::floor(r->GetDataIndeksu());
        if ((od != 0 && d < std::floor(od)) || (do_ != 0 && d > std::floor(do_)))
            continue;
        if (!filtr.isEmpty() && !r->ZawieraTekst(filtr))
            continue;
        lista.AddItem(r);
    }
}

void TeRecepty::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* r = dynamic_cast<TRecepta*>(obj);
    if (!r)
        return;
    g->PutText(row, 1, r->Numer());
    g->PutDate(row, 2, r->Data());
    g->PutDate(row, 3, r->RealizacjaOd());
    g->PutText(row, 4, r->Pacjent());
    g->PutText(row, 5, r->PESEL());
    g->PutText(row, 6, r->NFZ());
    g->PutText(row, 7, r->Uprawnienia());
    g->PutText(row, 8, r->ListaLekow());
    g->PutText(row, 9, QString());
}

void TeRecepty::bNowaClick()
{
    // The patient comes from the list itself or else from the picker. Only when both give none
    // does the question appear, and a yes goes on with a prescription that has no patient.
    TPacjent* p = pacjent_;
    if (!p) {
        if (GabinetHooks.WybierzPacjenta)
            p = GabinetHooks.WybierzPacjenta();
        if (!p &&
            !MsgAsk(QStringLiteral("Czy wystawić receptę bez zarejestrowania wizyty i wytworzenia dokumentacji medycznej?\r\n"
                                   "Wybierz TAK tylko wtedy, jeśli prowadzisz dokumentację medyczną w innej formie. "
                                   "W każdym innym wypadku wybierz pacjenta, utwórz dla niego wizytę i przygotuj nową "
                                   "receptę w ramach wizyty.")))
            return;
    }
    auto* r = new TRecepta();
    if (p)
        UstawPacjentaRecepty(r, p);
    DodajIPokaz(sg, BazaRecept(), r, false);
    Refill();
    OdswiezPule();
}

void TeRecepty::bZmienClick()
{
    // The result is dropped on purpose: the call is here for its check, which ends the action when
    // no row is chosen.
    trWybrana(sg);
    EdytujWybrany(sg);
    Refill();
    OdswiezPule();
}

void TeRecepty::bUsunClick()
{
    trWybrana(sg);
    UsunZaznaczone(sg, true);
    Refill();
}

void TeRecepty::bDrukujClick()
{
    trWybrana(sg)->Drukuj();
}

void TeRecepty::bDrukujWykazClick()
{
    // The title stays empty when the service is not set or returns something other than TDane; the
    // table is printed either way.
    QString tytul;
    if (StoreServices().WlasnaFirma)
        if (const auto* f = dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()))
            tytul = f->OpisJednoliniowy(0);
    DrukujTabele(sg, tytul, 1);
}

void TeRecepty::lbIleReceptClick()
{
    if (TSlownik* s = SlownikGabinetu(QStringLiteral("Gabinet-Numery22")))
        s->Edytuj();
    // Runs even when the dictionary was not found, so the caption shows the current state of the
    // pool.
    OdswiezPule();
}

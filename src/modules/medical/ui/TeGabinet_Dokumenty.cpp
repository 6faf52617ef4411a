/*
 * Shows patients' documents in a grid beside a filterable patient list and creates new documents
 * for the patient in hand. Refill rebuilds the patient list and ends by loading the documents of
 * its current row; when UstawPacjenta has set a patient, it goes straight to that patient's
 * documents. Pacjent() settles who is in hand, and the creating actions fall back on a picker when
 * it gives null. A grid row finds its patient through the same index in pacjenci_, so the list and
 * sgPacjenci have to be refilled together.
 */
#include "modules/medical/ui/TeGabinet_Dokumenty.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

// Builds the widgets and wires the handlers but loads no data; the first Refill comes from
// showEvent, which leaves the caller time to use UstawPacjenta.
TeGabinet_Dokumenty::TeGabinet_Dokumenty(QWidget* owner) : TwoxForm(owner), dokumenty_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeGabinet_Dokumenty"));
    setWindowTitle(QStringLiteral("Gabinet - Dokumenty"));
    resize(1000, 600);
    auto* uklad = new QHBoxLayout(this);
    pLewy = new QWidget(this);
    pLewy->setObjectName(QStringLiteral("pLewy"));
    auto* lewy = new QVBoxLayout(pLewy);
    lewy->setContentsMargins(0, 0, 0, 0);
    lewy->addWidget(new QLabel(QStringLiteral("<b>Pacjenci</b>"), pLewy));
    eFiltr = new TwoxFiltrEdit(pLewy);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    lewy->addWidget(eFiltr);
    sgPacjenci = new TwoxGrid(pLewy);
    sgPacjenci->setObjectName(QStringLiteral("sgPacjenci"));
    sgPacjenci->SetNazwaTabeli(QStringLiteral("Pacjenci"));
    lewy->addWidget(sgPacjenci, 1);
    uklad->addWidget(pLewy, 1);

    auto* prawy = new QVBoxLayout;
    lbPac = new TWoxLabel(this);
    lbPac->setObjectName(QStringLiteral("lbPac"));
    prawy->addWidget(lbPac);
    auto* linki = new QHBoxLayout;
    // LinkGabinetu returns the button, so one expression stores it in its field and places it in
    // the row; the lambda is what a click runs.
    linki->addWidget(bSkierowanieNowe = LinkGabinetu(this, QStringLiteral("Skierowanie"), QStringLiteral("bSkierowanieNowe"),
                                                     [this] { bSkierowanieNoweClick(); }));
    linki->addWidget(bNoweZaswiadczenie = LinkGabinetu(this, QStringLiteral("Zaświadczenie"), QStringLiteral("bNoweZaswiadczenie"),
                                                       [this] { bNoweZaswiadczenieClick(); }));
    linki->addWidget(bDrukZgody = LinkGabinetu(this, QStringLiteral("Zgoda na leczenie"), QStringLiteral("bDrukZgody"),
                                               [this] { bDrukZgodyClick(); }));
    linki->addWidget(bKartaDanych = LinkGabinetu(this, QStringLiteral("Karta danych"), QStringLiteral("bKartaDanych"),
                                                 [this] { bKartaDanychClick(); }));
    linki->addStretch(1);
    prawy->addLayout(linki);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Dokumenty"));
    sg->SetColCount(3);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("dokument")});
    sg->SetColWidth(0, 32);
    sg->SetColWidth(1, 120);
    sg->SetColWidth(2, 360);
    sg->Loaded();
    prawy->addWidget(sg, 1);
    uklad->addLayout(prawy, 2);

    // the first column carries the patient's party ID where the grid would number the rows
    sgPacjenci->OnGetCellDisplayText = [this](T_WoxGrid*, int kol, int wiersz, QString& tekst) {
        if (kol != 0 || wiersz < sgPacjenci->FirstDataRow() || wiersz > sgPacjenci->LastDataRow())
            return;
        // QList::value gives null for an index outside the list as well as for the row that stands
        // for no patient, and in both cases the cell stays blank.
        const TPacjent* p = pacjenci_.value(sgPacjenci->DataIndex(wiersz));
        tekst = p ? p->Odbiorca()->ID() : QString();
    };
    sgPacjenci->OnClick = [this](QObject*) { RunHandler([this] { sgPacjenciClick(); }); };
    // The row without a patient has nothing to edit and is passed over. The list is reloaded just
    // when EdytujProsto returns true.
    sgPacjenci->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            if (TPacjent* p = Pacjent(); p && p->EdytujProsto())
                Refill();
        });
    };
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            // Ends the handler when no document is selected, before EdytujWybrany needs one. The
            // reload afterwards picks up a changed date or title.
            sg->RequireObject(nullptr);
            EdytujWybrany(sg);
            PokazDokumenty(Pacjent());
        });
    };
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

// The members are destroyed before the base class deletes the child widgets, so the grid outlives
// dokumenty_. Filling it with an empty list first takes away the rows that show objects from that
// list.
TeGabinet_Dokumenty::~TeGabinet_Dokumenty()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

// The left panel is shown or hidden here alone, so UstawPacjenta has to come before the window is
// shown; a later call changes the documents at the next Refill but not the panel.
void TeGabinet_Dokumenty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    pLewy->setVisible(pacjent_ == nullptr);
    RunHandler([this] { Refill(); });
}

void TeGabinet_Dokumenty::Refill()
{
    if (pacjent_) {
        PokazDokumenty(pacjent_);
        return;
    }
    const QString filtr = eFiltr->text().trimmed();
    pacjenci_.clear();
    // Without a filter the list opens with a null entry, whose row shows the documents of all
    // patients. For patients A and B pacjenci_ is {null, A, B}, so A has index 1; with a filter
    // that both match, A has index 0. Look patients up through pacjenci_ and assume no fixed
    // offset.
    if (filtr.isEmpty())
        pacjenci_ << nullptr;
    QList<TPacjent*> l;
    ListaPacjentow(l, filtr, QString());
    pacjenci_ << l;
    WypelnijTabeleTekstami(sgPacjenci, int(pacjenci_.size()),
                           {QStringLiteral("lp"), QStringLiteral("Nazwisko i imię"), QStringLiteral("PESEL")}, false,
                           [this](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
                               TPacjent* p = pacjenci_.value(i);
                               if (!p)
                                   return;
                               const TDane* d = p->Odbiorca();
                               g->PutText(row, 1, d->Nazwisko() + QLatin1Char(' ') + d->Imie());
                               g->PutText(row, 2, d->PESEL());
                           });
    sgPacjenci->SetColWidth(0, 70);
    sgPacjenci->SetColWidth(1, 200);
    sgPacjenci->SetColWidth(2, 100);
    // The rows have changed under the selection, so the documents are loaded again for whichever
    // patient is current now.
    sgPacjenciClick();
}

TPacjent* TeGabinet_Dokumenty::Pacjent() const
{
    if (pacjent_)
        return pacjent_;
    return pacjenci_.value(sgPacjenci->CurrentDataIndex());
}

void TeGabinet_Dokumenty::sgPacjenciClick() { PokazDokumenty(Pacjent()); }

// Puts the documents into a fresh list, shows that list in the grid and then keeps it in
// dokumenty_. A null patient is a valid argument and asks for everyone's documents.
void TeGabinet_Dokumenty::PokazDokumenty(TPacjent* pacjent)
{
    QList<TWoxCommonObject*> l;
    DokumentyPacjenta(pacjent, l);
    auto nowa = std::make_unique<TwoxTempList>();
    for (TWoxCommonObject* o : l)
        nowa->AddItem(o);
    WypelnijTabele(sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        TIndeks* ix = obj->GetIndeks();
        if (!ix)
            return;
        const TDateTime d = ix->Data;
        // A TDateTime counts days, with the time of day as the fraction: 45000.5 is noon and gets
        // hours and minutes, 45000.0 gets the date alone. A time of exactly midnight therefore
        // shows no hour, and 0 stands for no date and gives an empty text.
        const bool zGodzina = d != std::floor(d);
        KomorkaDaty(g, row, 1, d, d == 0 ? QString() : FormatDatePL(zGodzina ? QStringLiteral("dd-mm-yyyy hh:nn") : QStringLiteral("d-mm-yyyy"), d));
        g->PutText(row, 2, ix->Tytul);
    });
    // The assignment destroys the previous list, so it has to follow WypelnijTabele, when the grid
    // already shows the new one.
    dokumenty_ = std::move(nowa);
    QString tekst;
    OpisPacjentaHTML(pacjent, lbPac, true, tekst);
}

// Asks the user for a patient when neither the window nor the list gives one. The callers
// dereference the result at once, so they count on getting a patient back.
TPacjent* TeGabinet_Dokumenty::pacjentDoDokumentu()
{
    if (TPacjent* p = Pacjent())
        return p;
    TPacjent* p = WybierzPacjenta();
    // Selects the picked patient's row so that Pacjent() agrees with the choice: in {null, A, B}
    // picking B gives index 2. A patient outside the current filter gives -1 and the selection
    // stays as it was.
    const int i = int(pacjenci_.indexOf(p));
    if (i >= 0)
        sgPacjenci->SetRow(sgPacjenci->RowOfDataIndex(i));
    return p;
}

// Referrals and certificates are the same class, told apart by one flag. The patient's GUID and
// the flag are set before DodajDoListy receives the document.
void TeGabinet_Dokumenty::nowyDokument(bool zaswiadczenie)
{
    TPacjent* p = pacjentDoDokumentu();
    auto* s = new TSkierowanie(0, p);
    s->Lock();
    s->Set_GUIDPacjenta(p->sGUID());
    s->SetZaswiadczenie(zaswiadczenie);
    s->Unlock();
    DodajDoListy(p->ListaDokumentow(), s, false);
    // Pacjent() is still null when the picked patient is not in the filtered list; falling back on
    // p then shows his documents instead of everyone's.
    PokazDokumenty(Pacjent() ? Pacjent() : p);
}

void TeGabinet_Dokumenty::bSkierowanieNoweClick() { nowyDokument(false); }
void TeGabinet_Dokumenty::bNoweZaswiadczenieClick() { nowyDokument(true); }

void TeGabinet_Dokumenty::bDrukZgodyClick()
{
    TPacjent* p = pacjentDoDokumentu();
    p->UtworzZgode();
    PokazDokumenty(Pacjent() ? Pacjent() : p);
}

void TeGabinet_Dokumenty::bKartaDanychClick()
{
    TPacjent* p = pacjentDoDokumentu();
    p->UtworzKarteDanych();
    PokazDokumenty(Pacjent() ? Pacjent() : p);
}

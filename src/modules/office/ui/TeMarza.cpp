/*
 * Shows the margin invoices of one period in a grid and reloads that grid after the commands that
 * may change them. The constructor wires the button, the menu and the double click, and runs their
 * actions through RunHandler. Adding, editing and payments end in Refill, which reads the invoices
 * of the period from the store and writes one row for each. Refill does nothing until the first
 * showEvent has set pokazany_. The period comes from the two static functions when they are set,
 * otherwise from the main window's filter bar.
 */
#include "modules/office/ui/TeMarza.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFaVATmarza.h"
#include "modules/office/ui/woxOknaBiura.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Each bound is replaced separately: with only DataOd set, Refill takes the start from it and
// still takes the end from the filter bar.
std::function<TDateTime()> TeMarza::DataOd;
std::function<TDateTime()> TeMarza::DataDo;

TeMarza::TeMarza(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Rejestr marży"));
    resize(1100, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    auto* bNowa = new QPushButton(QStringLiteral("Nowa faktura VAT marża"), this);
    bNowa->setObjectName(QStringLiteral("bNowa"));
    pasek->addWidget(bNowa);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Rejestr marży"));
    sg->SetColCount(14);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("dokument"), QStringLiteral("numer"),
                          QStringLiteral("data wyst."), QStringLiteral("d. sprzedaży"), QStringLiteral("nabywca"),
                          QStringLiteral("NIP"), QStringLiteral("faktura brutto"), QStringLiteral("cena zakupu"),
                          QStringLiteral("marża brutto"), QStringLiteral("kwota VAT"), QStringLiteral("marża netto"),
                          QStringLiteral("faktura netto"), QStringLiteral("procedura")});
    // One width per column, in header order. The column count, the headers, this array and the
    // loop bound must stay at the same 14, because a shorter array would be read past its end.
    const int szer[] = {32, 120, 100, 80, 80, 200, 100, 90, 90, 90, 80, 90, 90, 160};
    for (int i = 0; i < 14; ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    auto* pm = new QMenu(this);
    // The helper captures by reference and is called only while the constructor runs. The
    // connected lambda outlives it, so that one holds its own copy of akcja.
    auto pozycja = [&](const QString& napis, std::function<void()> akcja, const QKeySequence& skrot = {}) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Nowa faktura VAT marża"), [this] { bNowaClick(); });
    pozycja(QStringLiteral("Zmień..."), [this] { WymagajWiersza(sg, QStringLiteral("fakturę")); EdytujWybrany(sg); Refill(); });
    pozycja(QStringLiteral("Wpłaty do faktury..."), [this] { bWplatyClick(); });
    pozycja(QStringLiteral("Drukuj fakturę"), [this] { WymagajWiersza(sg, QStringLiteral("fakturę")); sg->PrintSelected(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    pozycja(QStringLiteral("Drukuj wykaz"), [this] {
        DrukujTabele(sg, GlowneOkno() && GlowneOkno()->belka ? GlowneOkno()->belka->GetOkresTekst() : QString(), 1);
    }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    sg->PopupMenu = pm;
    // the list's print, PDF, mail and list labels, bound to the grid and its menu
    TWoxPanelGrida::NadListe(this, uklad, sg, pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); Refill(); }); };
    connect(bNowa, &QPushButton::clicked, this, [this] { RunHandler([this] { bNowaClick(); }); });
}

void TeMarza::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The flag has to be set before Refill, which would otherwise return at once. Every later show
    // reloads the list too.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeMarza::Refill()
{
    if (!pokazany_)
        return;
    auto* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
    // The first source that exists wins: the static function, then the filter bar, then 0 when
    // there is no main window or no bar.
    const TDateTime od = DataOd ? DataOd() : belka ? belka->GetDataOd() : 0;
    const TDateTime doDnia = DataDo ? DataDo() : belka ? belka->GetDataDo() : 0;
    TwoxTempList lista;
    TFaktura::WczytajListe(TFaVATmarza::StaticClass(), BazaFaktur(), lista, QString(), 0, 0, QString(), od, doDnia);
    // The row function addresses columns by index, so the numbers must follow the header order of
    // the constructor. It writes 1 to 13 and leaves column 0, "lp", alone.
    WypelnijTabeleKlasy(&TFaktura::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* f = dynamic_cast<TFaktura*>(obj);
                            if (!f)
                                return;
                            g->PutText(row, 1, f->GetNazwaDokumentu());
                            g->PutText(row, 2, f->Numer());
                            g->PutDate(row, 3, f->DataWystawienia());
                            g->PutDate(row, 4, f->DataSprzedazy());
                            g->PutText(row, 5, SafeDaneText(f->Nabywca(), 1));
                            // An invoice may have no buyer, and the NIP cell is then empty.
                            g->PutText(row, 6, f->Nabywca() ? f->Nabywca()->NIP() : QString());
                            g->PutCurrency(row, 7, f->Brutto(), pfZlGr);
                            g->PutCurrency(row, 8, f->GetKosztZakupuDoMarzy(), pfZlGr);
                            g->PutCurrency(row, 9, f->GetWartoscMarzyBrutto(), pfZlGr);
                            g->PutCurrency(row, 10, f->VAT(), pfZlGr);
                            g->PutCurrency(row, 11, f->GetWartoscMarzyNetto(), pfZlGr);
                            g->PutCurrency(row, 12, f->Netto(), pfZlGr);
                            g->PutText(row, 13, f->GetDopisekDokumentu());
                        },
                        this);
}

// Gives null when no row is current or the row's object is not an invoice, so callers must check.
TFaktura* TeMarza::Wybrana() const { return dynamic_cast<TFaktura*>(sg->CurrentObject()); }

void TeMarza::bNowaClick()
{
    DodajIPokaz(sg, BazaFaktur(), new TFaVATmarza(), false);
    Refill();
}

void TeMarza::bWplatyClick()
{
    // Without a selected invoice the user gets a message and the list is not reloaded.
    TFaktura* f = Wybrana();
    if (!f) {
        MsgInfo(QStringLiteral("Zaznacz na liście fakturę."));
        return;
    }
    f->EdytujWplaty();
    Refill();
}

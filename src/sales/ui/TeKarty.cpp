/*
 * Shows electronic payments for the period and text filter of the main window and lets the user
 * add, edit and print them. Refill rebuilds the list from PlatnosciKartaWOkresie, at every show
 * and after an edit. New payments, blank or made from a chosen invoice, go through DodajIPokaz
 * into the store of electronic payments. The link on the toolbar, the menu and a double click lead
 * to the same handler methods.
 */
#include "sales/ui/TeKarty.h"

#include "documents/woxDokumentyWybor.h"
#include "finance/woxPlatnosciKarta.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "sales/woxListyModulow.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

TeKarty::TeKarty(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKarty"));
    setWindowTitle(QStringLiteral("Karty płatnicze"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bPlatnoscKarta = new TwoxClickableLabel(this);
    bPlatnoscKarta->setObjectName(QStringLiteral("bPlatnoscKarta"));
    bPlatnoscKarta->SetCaption(QStringLiteral("Płatność kartą"));
    bPlatnoscKarta->setMinimumWidth(130);
    lbWiecej = new TwoxClickableLabel(this);
    lbWiecej->setObjectName(QStringLiteral("lbWiecej"));
    lbWiecej->SetCaption(QStringLiteral("Więcej"));
    lbWiecej->setMinimumWidth(80);
    pasek->addWidget(bPlatnoscKarta);
    pasek->addWidget(lbWiecej);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // the title of the list's print and export
    sg->SetNazwaTabeli(QStringLiteral("Płatności elektroniczne"));
    // The ten headings must keep the order of the kp... enum, since the rows are written by those
    // constants: kpKwota is 5 and falls under "kwota".
    const QStringList naglowki{QStringLiteral("lp"),    QStringLiteral("data"),   QStringLiteral("brand"),      QStringLiteral("numer"),
                               QStringLiteral("opis"),  QStringLiteral("kwota"),  QStringLiteral("waluta"),     QStringLiteral("rozliczono"),
                               QStringLiteral("wyciąg"), QStringLiteral("prowizja")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // Widths are 32 for the row number, 240 for the description and 90 for the eight others, 992
    // in total, which fits the initial window width of 1100.
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == kpLp ? 32 : i == kpOpis ? 240 : 90);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    auto* pm = new QMenu(this);
    // The form gets the action too, not just the menu; otherwise Ctrl+P would not work while the
    // menu is closed.
    auto pozycja = [&](const QString& napis, QKeySequence klawisz, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        if (!klawisz.isEmpty())
            a->setShortcut(klawisz);
        addAction(a);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Płatność kartą"), QKeySequence(), [this] { bPlatnoscKartaClick(); });
    pozycja(QStringLiteral("Płatność kartą do faktury"), QKeySequence(), [this] { Patnodofaktury1Click(); });
    pozycja(QStringLiteral("Zmień"), QKeySequence(), [this] { miZmienClick(); });
    pozycja(QStringLiteral("Drukuj wykaz"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { miDrukujWykazClick(); });
    sg->SetMenu(pm);
    bPlatnoscKarta->OnClick = [this](T_woxLabel*) { RunHandler([this] { bPlatnoscKartaClick(); }); };
    // Opens the same menu as the grid's, with its corner at the lower left of the label. The menu
    // is a child of the form, so the captured pointer stays valid as long as the label can be
    // clicked.
    lbWiecej->OnClick = [this, pm](T_woxLabel*) { pm->popup(lbWiecej->mapToGlobal(QPoint(0, lbWiecej->height()))); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { miZmienClick(); }); };
}

// Clears the grid before the form is taken apart; the grid widget itself is deleted later, by the
// QWidget destructor.
TeKarty::~TeKarty()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
}

// There is no first-show flag here: the list is read again whenever the window is shown, so
// payments added elsewhere in the meantime can appear.
void TeKarty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { Refill(); });
}

void TeKarty::Refill()
{
    // With no main bar both limits stay 0, and with no filter box the search text is empty.
    TDateTime od = 0, do_ = 0;
    if (GlownaBelka) {
        od = GlownaBelka->GetDataOd();
        do_ = GlownaBelka->GetDataDo();
    }
    TwoxTempList lista(BazaPlatnosciElektronicznych()->Count());
    for (TPlatnoscKarta* p : PlatnosciKartaWOkresie(od, do_, GlownyFiltr ? GlownyFiltr->text() : QString()))
        lista.DodajObiekt(p, false);
    WypelnijTabeleKlasy(&TPlatnoscKarta::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* p = dynamic_cast<TPlatnoscKarta*>(obj);
                            if (!p)
                                return;
                            g->PutDate(row, kpData, p->DataOperacji());
                            g->PutText(row, kpBrand, p->Brand());
                            g->PutText(row, kpNumer, p->Numer());
                            g->PutText(row, kpOpis, p->Opis());
                            g->PutCurrency(row, kpKwota, p->KwotaOperacji(), pfCurrency);
                            // A payment in zlotys gets the fixed text "PLN"; for others the stored
                            // currency code is shown.
                            g->PutText(row, kpWaluta, p->Zloty() ? QStringLiteral("PLN") : p->KodWaluty());
                            // The settlement date and the statement are written for settled
                            // payments only, so an open payment gets no text in those two columns.
                            if (p->Rozliczono()) {
                                g->PutDate(row, kpRozliczono, p->DataRozliczenia());
                                g->PutText(row, kpWyciag, p->Wyciag());
                            }
                            g->PutCurrency(row, kpProwizja, p->Prowizja(), pfCurrency);
                        },
                        this);
}

void TeKarty::bPlatnoscKartaClick() { DodajIPokaz(sg, BazaPlatnosciElektronicznych(), new TPlatnoscKarta(), false); }

void TeKarty::Patnodofaktury1Click()
{
    // Offers invoices from the last 365 days up to today; TDateTime counts in days, so plain
    // subtraction is enough.
    TFaktura* f = WybierzFakture(1, 0, QStringLiteral("Wybierz fakturę"), Date() - 365, Date());
    // With no invoice chosen the method ends before a payment object is made, so there is nothing
    // to remove from the store.
    if (!f)
        return;
    DodajIPokaz(sg, BazaPlatnosciElektronicznych(), TPlatnoscKarta::CreateDlaDokumentu(0, f, nullptr), false);
}

void TeKarty::miZmienClick()
{
    // The selection is checked before the editor opens. After the edit the list is read again,
    // because a changed date or description can take the payment out of the period or the filter.
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz płatność w tabeli."));
    EdytujWybrany(sg);
    Refill();
}

void TeKarty::miDrukujWykazClick()
{
    // The printout is headed by the period of the main bar, or by "wszystko" when there is no bar.
    sg->DrukujTabele(GlownaBelka ? GlownaBelka->GetOkresTekst() : QStringLiteral("wszystko"), 1);
}

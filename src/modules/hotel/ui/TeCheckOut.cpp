/*
 * Checks a guest out: it shows the stay's charges, sales and payments with the amount due, lets
 * the user change them or issue an invoice, and stores the departure. WymeldujGoscia finds the
 * reservation, if needed among today's departures, and Pokaz runs the window for it. Wypelnij
 * brings the widgets, the grid and the totals in line with r_, and most actions end with it.
 * Zastosuj is the way back: it saves in a transaction and returns false after a refusal, and its
 * callers must then stop. r_ may point to another object after such a failure.
 */
#include "modules/hotel/ui/TeCheckOut.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "modules/hotel/ui/TeCheckIn.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString coNl = QStringLiteral("\r\n");

// A flat button with a hand cursor serves as a link, so it keeps the ordinary clicked signal. The
// parent w owns it.
QPushButton* coLink(QWidget* w, const QString& napis, const char* nazwa)
{
    auto* b = new QPushButton(napis, w);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

TeCheckOut::TeCheckOut(TRezerwacja* rezerwacja, QWidget* owner)
    : TwoxForm(owner), r_(rezerwacja), pozycje_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeCheckOut"));
    setWindowTitle(QStringLiteral("Check-out: Wyjazd gościa"));
    resize(980, 640);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    auto* prawa = new QVBoxLayout;
    uklad->addLayout(lewa, 1);
    uklad->addLayout(prawa, 1);
    lbRez = coLink(this, QString(), "lbRez");
    lbRez->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold;"));
    lewa->addWidget(lbRez);
    lbInfo = new QTextBrowser(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setMaximumHeight(90);
    lewa->addWidget(lbInfo);
    lewa->addWidget(new QLabel(QStringLiteral("Faktura na:"), this));
    lbfakturaNa = coLink(this, QString(), "lbfakturaNa");
    lbfakturaNa->setStyleSheet(QStringLiteral("text-align: left;"));
    lewa->addWidget(lbfakturaNa);
    auto* faktura = new QHBoxLayout;
    cbInnyPlatnik = new QCheckBox(QStringLiteral("inny płatnik"), this);
    cbInnyPlatnik->setObjectName(QStringLiteral("cbInnyPlatnik"));
    woxClickableLabel2 = coLink(this, QStringLiteral("Dane do faktury"), "woxClickableLabel2");
    woxClickableLabel3 = coLink(this, QStringLiteral("Wystaw fakturę"), "woxClickableLabel3");
    faktura->addWidget(cbInnyPlatnik);
    faktura->addWidget(woxClickableLabel2);
    faktura->addWidget(woxClickableLabel3);
    faktura->addStretch(1);
    lewa->addLayout(faktura);
    cbRozliczona = new QCheckBox(QStringLiteral("rezerwacja rozliczona"), this);
    cbRozliczona->setObjectName(QStringLiteral("cbRozliczona"));
    cbPokojBrudny = new QCheckBox(QStringLiteral("oznacz pokój jako brudny"), this);
    cbPokojBrudny->setObjectName(QStringLiteral("cbPokojBrudny"));
    cbPokojBrudny->setChecked(true);
    lewa->addWidget(cbRozliczona);
    lewa->addWidget(cbPokojBrudny);
    auto* czas = new QHBoxLayout;
    eGodzinaWyjazdu = new TwoxTimeEdit(this);
    eGodzinaWyjazdu->setObjectName(QStringLiteral("eGodzinaWyjazdu"));
    czas->addWidget(new QLabel(QStringLiteral("Wyjazd:"), this));
    czas->addWidget(eGodzinaWyjazdu);
    czas->addStretch(1);
    lewa->addLayout(czas);
    lewa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    mUwagi = new QPlainTextEdit(this);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    lewa->addWidget(mUwagi, 1);

    auto* akcje = new QHBoxLayout;
    bDodajNaleznosci = coLink(this, QStringLiteral("Usługi"), "bDodajNaleznosci");
    bDodajTowaryUslugi = coLink(this, QStringLiteral("Sprzedaż"), "bDodajTowaryUslugi");
    bDodajZaliczkiWplaty = coLink(this, QStringLiteral("Wpłata"), "bDodajZaliczkiWplaty");
    bWstawNaleznosc = coLink(this, QStringLiteral("Wstaw"), "bWstawNaleznosc");
    woxClickableLabel1 = coLink(this, QStringLiteral("Więcej"), "woxClickableLabel1");
    for (QPushButton* b : {bDodajNaleznosci, bDodajTowaryUslugi, bDodajZaliczkiWplaty, bWstawNaleznosc, woxClickableLabel1})
        akcje->addWidget(b);
    akcje->addStretch(1);
    prawa->addLayout(akcje);
    sg = TabelaListy(this, QStringLiteral("sg"), {QStringLiteral("lp"), QStringLiteral("tytułem"), QStringLiteral("wartość")});
    sg->SetColWidth(1, 300);
    sg->SetColWidth(2, 120);
    prawa->addWidget(sg, 1);
    lbDoZaplaty = coLink(this, QString(), "lbDoZaplaty");
    lbDoZaplaty->setToolTip(QStringLiteral("Kwota nie uwzględnia jeszcze nie zaakceptowanych zmian."));
    prawa->addWidget(lbDoZaplaty);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    // One place binds a menu entry to its handler through a member pointer, and f is captured by
    // value because the connection outlives this call.
    auto akcja = [this](const QString& napis, void (TeCheckOut::*f)()) {
        QAction* a = pm->addAction(napis);
        // an entry without an action is shown disabled rather than doing nothing
        if (f)
            connect(a, &QAction::triggered, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
        else
            a->setEnabled(false);
        return a;
    };
    akcja(QStringLiteral("Dodaj usługi noclegowe"), &TeCheckOut::bDodajNaleznosciClick);
    akcja(QStringLiteral("Dodaj sprzedaż towaru z ręki"), &TeCheckOut::bDodajTowaryUslugiClick);
    akcja(QStringLiteral("Dodaj towary z bazy towarów"), nullptr);
    akcja(QStringLiteral("Dodaj wpłatę lub zaliczkę"), &TeCheckOut::bDodajZaliczkiWplatyClick);
    akcja(QStringLiteral("Edytuj..."), &TeCheckOut::EdytujClick);
    akcja(QStringLiteral("Usuń..."), &TeCheckOut::UsunClick);

    auto klik = [this](QPushButton* b, void (TeCheckOut::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
    };
    klik(bGotowe, &TeCheckOut::bGotoweClick);
    klik(lbRez, &TeCheckOut::lbRezClick);
    klik(woxClickableLabel2, &TeCheckOut::DaneDoFakturyClick);
    klik(lbfakturaNa, &TeCheckOut::DaneDoFakturyClick);
    klik(woxClickableLabel3, &TeCheckOut::WystawFaktureClick);
    klik(bDodajNaleznosci, &TeCheckOut::bDodajNaleznosciClick);
    klik(bDodajTowaryUslugi, &TeCheckOut::bDodajTowaryUslugiClick);
    klik(bDodajZaliczkiWplaty, &TeCheckOut::bDodajZaliczkiWplatyClick);
    // Both buttons open the shared menu, placed at the button's lower left corner.
    for (QPushButton* b : {bWstawNaleznosc, woxClickableLabel1})
        connect(b, &QPushButton::clicked, this, [this, b] { pm->popup(b->mapToGlobal(QPoint(0, b->height()))); });
    // the stay's lines are edited and deleted from the grid's menu as well
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    // The filling needs the grid and the labels built above, so it comes last. Without a
    // reservation the window stays blank and showEvent closes it.
    if (r_)
        Wypelnij();
}

TeCheckOut::TeCheckOut(QWidget* owner) : TeCheckOut(nullptr, owner) {}

TeCheckOut::~TeCheckOut()
{
    // the grid refers to the listed items; it lets go first
    if (sg)
        sg->Clear();
}

bool TeCheckOut::Pokaz(TRezerwacja& rezerwacja)
{
    TeCheckOut okno(&rezerwacja, TwoxForm::MainForm);
    return okno.exec() == QDialog::Accepted;
}

void TeCheckOut::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!r_ && !pokazane_) {
        pokazane_ = true;
        // Closing from inside the show event would come while the dialog is still opening, so it
        // is left to the event loop.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

// Overwrites the remarks, the boxes for settlement and payer, and the payer's text with the
// reservation's values, and sets the departure to the current time of day. The box for a dirty
// room is not touched, so the user's choice there survives a refresh.
void TeCheckOut::Wypelnij()
{
    TRezerwacja& r = *r_;
    // Room numbers are kept one per line; "12" and "14" show as "12, 14" to fit the single-line
    // heading.
    lbRez->setText(JoinValues(QStringLiteral(" "), {QStringLiteral("Rezerwacja"), r.Numer(), r.NrPokoju().split(QStringLiteral("\r\n")).join(QStringLiteral(", ")),
                                                    SafeDaneNazwa(r.Klient())}));
    mUwagi->setPlainText(r.Uwagi());
    cbRozliczona->setChecked(r.Rozliczona());
    eGodzinaWyjazdu->SetTime(Now() - std::floor(Now()));
    cbInnyPlatnik->setChecked(r.InnyPlatnik());
    lbfakturaNa->setText(DaneWLiniach(r.GetPlatnik()).replace(coNl, QStringLiteral("\n")));
    // The call finishes before the assignment destroys the previous list, so the grid can take
    // over the new items while the old ones still exist. pozycje_ must be kept as long as the grid
    // shows them.
    pozycje_ = WypelnijPozycjeRezerwacji(sg, r);
    Kwoty();
}

// The amounts come from the reservation, nothing is added up here. The amount due is shown even
// when it is zero, while each part below it appears only if its list has an entry. A stay with
// charges and no payments therefore shows two lines.
void TeCheckOut::Kwoty()
{
    TRezerwacja& r = *r_;
    QString t = QStringLiteral("Do zapłaty: ") + MoneyText(true, r.DoZaplaty());
    if (r.Naleznosci()->Count() > 0)
        t += QStringLiteral("\nUsługa hotelarska: ") + MoneyText(true, r.SumaNaleznosci());
    if (r.TowaryUslugi()->Count() > 0)
        t += QStringLiteral("\nSprzedaż towarów i usług: ") + MoneyText(true, r.SumaTowarowUslug());
    if (r.Wplaty()->Count() > 0)
        t += QStringLiteral("\n- Wpłaty i zaliczki: ") + MoneyText(true, r.SumaWplat());
    lbDoZaplaty->setText(t);
}

bool TeCheckOut::Zastosuj()
{
    TRezerwacja& r = *r_;
    // The stay's departure and its room's mark (kept in the hotel's record) are one unit: a
    // file that refuses either keeps neither, and the window shows the stay as it is stored.
    {
        // A failed confirmation leaves this block and destroys zapis before the state of r_ is
        // examined below; success returns from inside it.
        TTransakcjaBaz zapis;
        r.Lock();
        r.SetGodzinaWyjazdu(eGodzinaWyjazdu->GetTime());
        r.SetInnyPlatnik(cbInnyPlatnik->isChecked());
        r.SetRozliczona(cbRozliczona->isChecked());
        r.SetUwagi(mUwagi->toPlainText());
        r.Unlock();
        // The box can only set the mark: when it is not ticked, the room keeps the state it had. A
        // stay without a room skips this step.
        if (cbPokojBrudny->isChecked())
            if (TPokoj* p = r.GetPokoj()) {
                p->Lock();
                p->SetBrudny(true);
                p->Unlock();
            }
        if (zapis.Zatwierdz())
            return true;
    }
    // The refused save may have left r_ outdated, so the object is fetched again by its GUID
    // before the fields are refilled. Going on with the old one would show and edit a reservation
    // that is no longer the stored one.
    if (r_->GetNieaktualny())
        if (auto* zapisana = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->ZnajdzWgGUID(r_->sGUID())))
            r_ = zapisana;
    Wypelnij();
    return false;
}

void TeCheckOut::bGotoweClick()
{
    // After a refused save the window stays open, already refilled by Zastosuj.
    if (!r_ || !Zastosuj())
        return;
    accept();
}

void TeCheckOut::lbRezClick()
{
    // Saving first lets the editor start from the values typed here. A refusal keeps the editor
    // closed.
    if (!r_ || !Zastosuj())
        return;
    if (r_->EdytujProsto())
        Wypelnij();
}

void TeCheckOut::DaneDoFakturyClick()
{
    if (!r_)
        return;
    // The box has to reach the reservation first, because the next line reads InnyPlatnik() to
    // choose between the separate payer's data and the customer's.
    r_->SetInnyPlatnik(cbInnyPlatnik->isChecked());
    if (TDane* d = r_->InnyPlatnik() ? r_->Platnik() : r_->Klient())
        d->Edytuj();
    Wypelnij();
}

void TeCheckOut::WystawFaktureClick()
{
    if (!r_)
        return;
    // The number is checked before anything is saved, so a stay that already has an invoice is not
    // written to by this click.
    if (!r_->FakturaNumer().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Już wystawiono fakturę!"), coNl, r_->FakturaNumer()});
    // The invoice is made from the reservation, so the payer and settlement set in the window must
    // be stored before Fakturuj runs.
    if (!Zastosuj())
        return;
    r_->Fakturuj();
    // An invoice whose unit was undone hands the stay back as its file holds it: the window
    // shows that one.
    if (r_->GetNieaktualny())
        if (auto* zapisana = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->ZnajdzWgGUID(r_->sGUID())))
            r_ = zapisana;
    Wypelnij();
}

// The new item is created for this reservation and handed over with the list it belongs to. The
// refill afterwards rebuilds the rows and the totals; the sales and payment handlers below work
// the same way with their own lists.
void TeCheckOut::bDodajNaleznosciClick()
{
    DodajIPokaz(sg, r_->Naleznosci(), new TNaleznosc(0, r_), false);
    Wypelnij();
}

void TeCheckOut::bDodajTowaryUslugiClick()
{
    DodajIPokaz(sg, r_->TowaryUslugi(), new TGenTowarUsluga(0, r_), false);
    Wypelnij();
}

void TeCheckOut::bDodajZaliczkiWplatyClick()
{
    DodajIPokaz(sg, r_->Wplaty(), new TWplata(0, r_), false);
    Wypelnij();
}

// Reached from the menu and by a double click, which can both happen with no row selected. The
// totals depend on the edited line, hence the refill.
void TeCheckOut::EdytujClick()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz pozycję w tabeli."));
    EdytujWybrany(sg);
    Wypelnij();
}

// Deleting changes the sums as well as the rows, so the whole window is refilled and not just the
// grid.
void TeCheckOut::UsunClick()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz pozycję w tabeli."));
    UsunZaznaczone(sg, true);
    Wypelnij();
}

bool WymeldujGoscia(TRezerwacja* rezerwacja)
{
    // Without a reservation the user picks one of today's departures; no pick gives false, the
    // same as a window closed without "Gotowe".
    if (!rezerwacja)
        rezerwacja = WybierzWyjazdDzis();
    if (!rezerwacja)
        return false;
    return TeCheckOut::Pokaz(*rezerwacja);
}

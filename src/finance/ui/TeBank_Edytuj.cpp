/*
 * Shows bank accounts in one grid and the transactions of the selected account in another, with
 * commands on buttons, menus and double clicks. Control runs one way: PokazKonta fills the
 * accounts, sgKontaClick settles which one is current, WybierzKonto stores it in konto_,
 * PokazTransakcje fills the second grid and sgClick sets its buttons. Commands that change data
 * end with PokazKonta, so the whole chain runs again. Nothing is filled before the first show,
 * which sets pokazane_.
 */
#include "finance/ui/TeBank_Edytuj.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "finance/woxKontaBankowe.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// A title's position is the column number used by the row callback in PokazKonta: 1 is the name, 3
// the balance. A column added in the middle means renumbering the Put calls there.
const QStringList bankNaglowkiKont{QStringLiteral("lp"), QStringLiteral("konto"), QStringLiteral("T"),
                                   QStringLiteral("saldo"), QStringLiteral("wal")};
// The positions match the column numbers in PokazTransakcje. The title "wpłata" occurs twice:
// column 6 is the amount paid in, column 11 the date of payment.
const QStringList bankNaglowki{QStringLiteral("lp"),      QStringLiteral("data"),    QStringLiteral("numer"),
                               QStringLiteral("W"),       QStringLiteral("księg."),  QStringLiteral("tytułem"),
                               QStringLiteral("wpłata"),  QStringLiteral("wypłata"), QStringLiteral("saldo"),
                               QStringLiteral("faktura"), QStringLiteral("z dnia"),  QStringLiteral("wpłata"),
                               QStringLiteral("KP")};

// Accounts in złoty, and a null account, use the złoty format; an account in another currency uses
// the currency format.
TPutFormat bankFormat(const TKontoBankowe* k) { return k && !k->Zloty() ? pfCurrency : pfZlGr; }

// The column count comes from the header list, so the two cannot drift apart. The window given as
// parent owns the grid.
TwoxGrid* bankSiatka(QWidget* okno, const char* nazwa, const QStringList& naglowki)
{
    auto* g = new TwoxGrid(okno);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(int(naglowki.size()));
    g->SetColumnHeaders(naglowki);
    g->Loaded();
    return g;
}

TwoxCheckBox* bankZnacznik(QWidget* okno, const char* nazwa)
{
    auto* c = new TwoxCheckBox(okno);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->SetCaption(QStringLiteral("usunięte"));
    c->SetAutoSize(true);
    // The size reached after the caption is set becomes the minimum, so the layout cannot squeeze
    // the caption.
    c->setMinimumSize(c->size());
    return c;
}

} // namespace

// Builds both panels and connects the commands; no data is read here. The button, menu entry and
// double click for one action call the same method, so a change of behaviour belongs in that
// method.
TeBank_Edytuj::TeBank_Edytuj(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeBank_Edytuj"));
    setWindowTitle(QStringLiteral("Bank"));
    resize(1100, 600);
    auto* uklad = new QHBoxLayout(this);

    pKonta = new QWidget(this);
    pKonta->setObjectName(QStringLiteral("pKonta"));
    auto* lk = new QVBoxLayout(pKonta);
    auto* pasekKont = new QHBoxLayout;
    PrzyciskPaska(pasekKont, pKonta, QStringLiteral("Zmień"), b_Nowy, [this] { konto_zmienClick(); }, "bKonto_Zmien");
    PrzyciskPaska(pasekKont, pKonta, QStringLiteral("Dodaj konto "), b_Nowy, [this] { konto_noweClick(); }, "bKonto_Dodaj");
    lk->addLayout(pasekKont);
    sgKonta = bankSiatka(pKonta, "sgKonta", bankNaglowkiKont);
    lk->addWidget(sgKonta, 1);
    auto* dolKont = new QHBoxLayout;
    bKonto_Usun = PrzyciskPaska(dolKont, pKonta, QStringLiteral("Usuń"), b_Usun, [this] { konto_usunClick(); }, "bKonto_Usun");
    bKonto_Przywroc =
        PrzyciskPaska(dolKont, pKonta, QStringLiteral("Przywróć"), b_OK, [this] { konto_przywrocClick(); }, "bKonto_Przywroc");
    cbKonta_Usuniete = bankZnacznik(pKonta, "cbKonta_Usuniete");
    // The handlers go through RunHandler, and so should a new one, so that errors raised in a
    // command are dealt with in the same way everywhere in this window.
    cbKonta_Usuniete->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { PokazKonta(); }); };
    dolKont->addWidget(cbKonta_Usuniete);
    lk->addLayout(dolKont);
    uklad->addWidget(pKonta, 2);

    pTransakcje = new QWidget(this);
    pTransakcje->setObjectName(QStringLiteral("pTransakcje"));
    auto* lt = new QVBoxLayout(pTransakcje);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, pTransakcje, QStringLiteral("Zmień"), b_Nowy, [this] { bTransakcjaZmienClick(); }, "bTransakcjaZmien");
    PrzyciskPaska(pasek, pTransakcje, QStringLiteral("Wykaz"), b_Drukuj_Wykaz, [this] { bDrukujTransakcjeClick(); },
                  "bDrukujTransakcje");
    PrzyciskPaska(pasek, pTransakcje, QStringLiteral("Transakcja"), b_Nowy, [this] { bNowaTransakcjaClick(); },
                  "bNowaTransakcja");
    pasek->addStretch(1);
    lt->addLayout(pasek);
    auto* filtry = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(pTransakcje);
    belka->setObjectName(QStringLiteral("belka"));
    belka->Loaded();
    // A change reported while the window is still being built does no harm to the grid below,
    // which does not exist yet: PokazTransakcje returns at once as long as pokazane_ is false.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { PokazTransakcje(); }); };
    filtry->addWidget(belka);
    eFiltr = new TwoxFiltrEdit(pTransakcje);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { PokazTransakcje(); }); });
    filtry->addWidget(eFiltr, 1);
    lt->addLayout(filtry);
    sg = bankSiatka(pTransakcje, "sg", bankNaglowki);
    lt->addWidget(sg, 1);
    auto* dol = new QHBoxLayout;
    bTransakcja_Usun =
        PrzyciskPaska(dol, pTransakcje, QStringLiteral("Usuń"), b_Usun, [this] { bTransakcjaUsunClick(); }, "bTransakcja_Usun");
    bTransakcia_PRzywroc = PrzyciskPaska(dol, pTransakcje, QStringLiteral("Przywróć"), b_OK,
                                         [this] { transakcja_przywrocClick(); }, "bTransakcia_PRzywroc");
    cbTransakcje_Usuniete = bankZnacznik(pTransakcje, "cbTransakcje_Usuniete");
    cbTransakcje_Usuniete->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { PokazTransakcje(); }); };
    dol->addWidget(cbTransakcje_Usuniete);
    lt->addLayout(dol);
    uklad->addWidget(pTransakcje, 5);
    // The transactions stay hidden until WybierzKonto gets an account.
    pTransakcje->setVisible(false);

    auto* pmKonta = new QMenu(this);
    // The action is captured by value, so it outlives this constructor and is still there when the
    // menu entry is used.
    auto pozycja = [this](QMenu* m, const QString& napis, std::function<void()> akcja) {
        QAction* a = m->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pozycja(pmKonta, QStringLiteral("Nowe konto"), [this] { konto_noweClick(); });
    pozycja(pmKonta, QStringLiteral("Zmień"), [this] { konto_zmienClick(); });
    pozycja(pmKonta, QStringLiteral("Usuń konto"), [this] { konto_usunClick(); });
    pozycja(pmKonta, QStringLiteral("Przywróć"), [this] { konto_przywrocClick(); });
    sgKonta->PopupMenu = pmKonta;
    sgKonta->OnClick = [this](QObject*) { RunHandler([this] { sgKontaClick(); }); };
    sgKonta->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { konto_zmienClick(); }); };

    pm = new QMenu(this);
    pozycja(pm, QStringLiteral("Nowa transakcja..."), [this] { bNowaTransakcjaClick(); });
    pozycja(pm, QStringLiteral("Zmień..."), [this] { bTransakcjaZmienClick(); });
    pozycja(pm, QStringLiteral("Usuń"), [this] { bTransakcjaUsunClick(); });
    pozycja(pm, QStringLiteral("Przywróć"), [this] { transakcja_przywrocClick(); });
    pozycja(pm, QStringLiteral("Sklonuj"), [this] { bKopiujClick(); });
    pozycja(pm, QStringLiteral("Drukuj..."), [this] { bDrukujTransakcjeClick(); });
    // the balance follows the transactions by itself: nothing to update by hand
    aZaktualizujSaldo = pm->addAction(QStringLiteral("Zaktualizuj saldo..."));
    aZaktualizujSaldo->setEnabled(false);
    sg->PopupMenu = pm;
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bTransakcjaZmienClick(); }); };
}

TeBank_Edytuj::~TeBank_Edytuj() = default;

// Only the first show fills the window; showing it again after hiding keeps the rows and the
// selection.
void TeBank_Edytuj::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    RunHandler([this] { FormShow(); });
}

void TeBank_Edytuj::FormShow()
{
    // The flag has to be set before the call, because PokazKonta returns without doing anything
    // while it is false.
    pokazane_ = true;
    PokazKonta();
}

// Reads the accounts again, refills the grid and then passes the selection on to the transactions.
// Deleted accounts are taken only while "usunięte" is checked.
void TeBank_Edytuj::PokazKonta()
{
    if (!pokazane_)
        return;
    TBazaX1* baza = BazaKontBankowych();
    baza->WczytajJesliTrzeba();
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* k = dynamic_cast<TKontoBankowe*>(baza->GetItem(i)); k && (cbKonta_Usuniete->Checked() || !k->GetUsuniety()))
            nowa->Add(k);
    // The grid has its own filter for deleted records, so the check box has to reach it as well as
    // the loop above; with only one of them set, deleted accounts would not appear.
    sgKonta->SetPokazujUsuniete(cbKonta_Usuniete->Checked());
    WypelnijTabeleKlasy(&TKontoBankowe::StaticClass(), sgKonta, nowa.get(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* k = dynamic_cast<TKontoBankowe*>(obj);
                            if (!k)
                                return;
                            g->PutText(row, 1, k->Nazwa());
                            g->PutCurrency(row, 2, Currency::fromInt(k->ListaTransakcji()->Count()), pfInteger);
                            g->PutCurrency(row, 3, k->Saldo(), bankFormat(k));
                            g->PutText(row, 4, k->KodWaluty());
                        },
                        this);
    // The old list is released only after the grid has been filled from the new one; keep this
    // order.
    konta_ = std::move(nowa);
    // The selected account may have dropped out of the list, for example when it was deleted and
    // "usunięte" is off. Forgetting it here keeps the transaction panel from showing an account
    // that the grid no longer has.
    if (konto_ && konta_->IndexOf(konto_) < 0)
        konto_ = nullptr;
    sgKontaClick();
}

// Null hides the transaction panel; PokazTransakcje then returns early and leaves the grid's rows
// as they were.
void TeBank_Edytuj::WybierzKonto(TKontoBankowe* konto)
{
    konto_ = konto;
    pTransakcje->setVisible(konto_ != nullptr);
    PokazTransakcje();
}

void TeBank_Edytuj::sgKontaClick()
{
    auto* k = dynamic_cast<TKontoBankowe*>(sgKonta->CurrentObject());
    // After a refill the grid may have no current row. The previous account is kept then, provided
    // it is still in the list.
    if (!k && konto_ && konta_ && konta_->IndexOf(konto_) >= 0)
        k = konto_;
    // At most one of the two buttons is visible: restore for a deleted account, delete for a live
    // one, neither when no account is selected.
    bKonto_Przywroc->setVisible(k && k->GetUsuniety());
    bKonto_Usun->setVisible(k && !k->GetUsuniety());
    WybierzKonto(k);
}

void TeBank_Edytuj::PokazTransakcje()
{
    if (!pokazane_ || !konto_)
        return;
    // The returned total is dropped; the call matters because the row callback below reads each
    // transaction's Saldo field, so it has to come before the fill.
    konto_->Saldo();   // the running balances of the rows
    // The account hands over a new list already narrowed by text, deleted state and the period of
    // the bar; the unique_ptr frees it if the fill throws.
    std::unique_ptr<TwoxTempList> nowa(
        konto_->Transakcje(eFiltr->text(), cbTransakcje_Usuniete->Checked(), belka->GetDataOd(), belka->GetDataDo()));
    // A local copy lets the callback capture the account by value, without reaching through the
    // window.
    TKontoBankowe* k = konto_;
    // the grid leaves deleted records out unless told: "usunięte" is what tells it
    sg->SetPokazujUsuniete(cbTransakcje_Usuniete->Checked());
    WypelnijTabeleKlasy(&TTransakcja::StaticClass(), sg, nowa.get(), 0, false,
                        [k](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTransakcja*>(obj);
                            if (!t)
                                return;
                            g->PutDate(row, 1, t->Data());
                            g->PutText(row, 2, t->Numer());
                            g->PutText(row, 3, QString());
                            g->PutDate(row, 4, t->DataKsiegowania());
                            g->PutText(row, 5, JoinScalarValues({t->Tytulem(), SafeDaneText(t->Dane(), 2)}));
                            // Ma goes to the column of payments in and Winien to the column of
                            // payments out.
                            g->PutCurrency(row, 6, t->Ma(), bankFormat(k));
                            g->PutCurrency(row, 7, t->Winien(), bankFormat(k));
                            // a deleted transaction moves no balance: it has no running balance of its own
                            if (t->GetUsuniety())
                                g->PutText(row, 8, QString());
                            else
                                g->PutCurrency(row, 8, t->Saldo, bankFormat(k));
                            g->PutText(row, 9, t->NumerFaktury());
                            g->PutDate(row, 10, t->DataFaktury());
                            g->PutDate(row, 11, t->DataWplaty());
                            g->PutText(row, 12, t->NumerKPWplaty());
                        },
                        this);
    // As with the accounts, the former list goes only after the grid has its new rows.
    transakcje_ = std::move(nowa);
    sgClick();
}

void TeBank_Edytuj::sgClick()
{
    auto* t = dynamic_cast<TTransakcja*>(sg->CurrentObject());
    bTransakcia_PRzywroc->setVisible(t && t->GetUsuniety());
    bTransakcja_Usun->setVisible(t && !t->GetUsuniety());
}

void TeBank_Edytuj::konto_noweClick()
{
    DodajIPokaz(sgKonta, BazaKontBankowych(), new TKontoBankowe(), false);
    PokazKonta();
}

// No return follows MsgErrorAbort, so the method counts on that call not coming back when nothing
// is selected.
void TeBank_Edytuj::konto_zmienClick()
{
    if (!sgKonta->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz konto w tabeli."));
    EdytujWybrany(sgKonta);
    PokazKonta();
}

void TeBank_Edytuj::konto_usunClick()
{
    UsunZaznaczone(sgKonta, true);
    PokazKonta();
}

void TeBank_Edytuj::konto_przywrocClick()
{
    if (auto* k = dynamic_cast<TKontoBankowe*>(sgKonta->CurrentObject()))
        k->SetUsuniety(false);
    PokazKonta();
}

// A new transaction starts without a source to copy, hence the null second argument; bKopiujClick
// passes the selected one there.
void TeBank_Edytuj::bNowaTransakcjaClick()
{
    if (!konto_)
        return;
    TTransakcja* t = TTransakcja::CreateWKoncie(0, nullptr, konto_, nullptr);
    // Only an accepted transaction marks the account as changed, and SetModified is called between
    // Lock and Unlock.
    if (DodajDoListy(konto_->ListaTransakcji(), t, false)) {
        konto_->Lock();
        konto_->SetModified(true);
        konto_->Unlock();
    }
    // The accounts are refilled, not just the transactions, because their grid also shows the
    // transaction count and the balance.
    PokazKonta();
}

void TeBank_Edytuj::bKopiujClick()
{
    if (!sg->CurrentObject()) {
        MsgInfo(QStringLiteral("Zaznacz w tabeli transakcję, którą mam sklonować."));
        return;
    }
    // The clone is made from the selected transaction but placed in the current account, so both
    // have to be present.
    auto* zrodlo = dynamic_cast<TTransakcja*>(sg->RequireObject(&TTransakcja::StaticClass()));
    if (!zrodlo || !konto_)
        return;
    if (DodajIPokaz(sg, konto_->ListaTransakcji(), TTransakcja::CreateWKoncie(0, zrodlo, konto_, nullptr), false)) {
        konto_->Lock();
        konto_->SetModified(true);
        konto_->Unlock();
    }
    PokazKonta();
}

void TeBank_Edytuj::bTransakcjaZmienClick()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz transakcję w tabeli."));
    // The account is marked only when the edit reports success; a cancelled one leaves it
    // unmarked.
    if (EdytujWybrany(sg) && konto_) {
        konto_->Lock();
        konto_->SetModified(true);
        konto_->Unlock();
    }
    PokazKonta();
}

void TeBank_Edytuj::bTransakcjaUsunClick()
{
    UsunZaznaczone(sg, true);
    // The account is marked before PokazKonta runs, since that call may change konto_.
    if (konto_) {
        konto_->Lock();
        konto_->SetModified(true);
        konto_->Unlock();
    }
    PokazKonta();
}

void TeBank_Edytuj::transakcja_przywrocClick()
{
    if (auto* t = dynamic_cast<TTransakcja*>(sg->CurrentObject())) {
        // Once the flag is cleared, the refill at the end gives the row its running balance again,
        // which a deleted transaction shows as blank.
        t->SetUsuniety(false);
        if (konto_) {
            konto_->Lock();
            konto_->SetModified(true);
            konto_->Unlock();
        }
    }
    PokazKonta();
}

// Prints the transaction grid as it is filled now, filters included, under a heading made of the
// period and the account's description.
void TeBank_Edytuj::bDrukujTransakcjeClick()
{
    if (!konto_)
        return;
    DrukujTabele(sg, JoinScalarValues({belka->GetOkresTekst(), QStringLiteral("<br>"), konto_->GetZnacznikText()}), 1);
}

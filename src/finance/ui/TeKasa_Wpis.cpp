/*
 * Shows and edits one cash entry in a modal window. Edytuj hands the entry to the window, showing
 * it runs FormShow, which copies the entry into the fields, and "Gotowe" checks the input, writes
 * it back and closes. Five title and amount rows run through everything: index i here is row i + 1
 * of the entry. PokazWiersze follows each change of text in them, while the detail grid and the
 * party panel are attached to the entry itself. The window does not own the entry and detaches
 * from it when destroyed.
 */
#include "finance/ui/TeKasa_Wpis.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "registers/ui/Waluta.h"
#include "registers/woxdef_Waluty.h"
#include "ui/woxClickableLabel.h"
#include "shell/woxSlowniki.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxEditKinds.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Parts the lines of a message, and a picked title from the text already in the first row.
const QString wpisCrlf = QStringLiteral("\r\n");

// Only a TKW entry takes the withdrawal titles; an entry of any other kind falls to the deposit
// ones. bSlownikClick picks from the same dictionary that bGotoweClick adds to.
QString wpisSlownik(const TWpisKasowy& w) { return w.Is<TKW>() ? QStringLiteral("TytulyKW") : QStringLiteral("TytulyKP"); }

} // namespace

// Builds the widgets only. No entry is known yet, so the fields are filled later through OnShow,
// once Ustaw has been called.
TeKasa_Wpis::TeKasa_Wpis(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKasa_Wpis"));
    setWindowTitle(QStringLiteral("Kasa - Wpis kasowy"));
    resize(900, 560);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    auto* wiersze = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        // Both kinds of edit are kept as T_woxEdit pointers, so the loops elsewhere treat all five
        // rows alike; zapiszKwotyITytuly asks the edit itself whether it is multiline.
        if (i == 0)
            eTytulem[i] = new TwoxMemoEdit(this);
        else
            eTytulem[i] = new TwoxEdit(this);
        eTytulem[i]->setObjectName(QStringLiteral("eTytulem%1").arg(i + 1));
        eKwota[i] = new TwoxCalcEdit(this);
        eKwota[i]->setObjectName(QStringLiteral("eKwota%1").arg(i + 1));
        eKwota[i]->setMinimumWidth(130);
        // textChanged also fires when the program sets the text, so FormShow reaches PokazWiersze
        // too. That method uses lbRazem and lbSlownie, created further down: setting a text before
        // they exist would reach null labels.
        connect(eTytulem[i], &QLineEdit::textChanged, this, [this] { PokazWiersze(); });
        connect(eKwota[i], &QLineEdit::textChanged, this, [this] { PokazWiersze(); });
    }
    wiersze->addWidget(new QLabel(QStringLiteral("Tytułem:"), this), 0, 0);
    wiersze->addWidget(new QLabel(QStringLiteral("Kwota:"), this), 0, 1);
    wiersze->addWidget(eTytulem[0], 1, 0);
    wiersze->addWidget(eKwota[0], 1, 1);
    wiersze->addWidget(new QLabel(QStringLiteral("Pozycje dodatkowe:"), this), 2, 0);
    for (int i = 1; i < 5; ++i) {
        // The caption sits in grid row 2, so the further rows take 3 to 6: i = 1 gives 3 and i = 4
        // gives 6.
        wiersze->addWidget(eTytulem[i], 2 + i, 0);
        wiersze->addWidget(eKwota[i], 2 + i, 1);
    }
    wiersze->setColumnStretch(0, 1);
    lewa->addLayout(wiersze);
    auto* razem = new QHBoxLayout;
    razem->addWidget(new QLabel(QStringLiteral("RAZEM:"), this));
    lbRazem = new QLabel(this);
    lbRazem->setObjectName(QStringLiteral("lbRazem"));
    razem->addWidget(lbRazem);
    razem->addStretch(1);
    lewa->addLayout(razem);
    lbSlownie = new QLabel(this);
    lbSlownie->setObjectName(QStringLiteral("lbSlownie"));
    lbSlownie->setWordWrap(true);
    lewa->addWidget(lbSlownie);
    auto* waluta = new QHBoxLayout;
    lbWaluta = new TwoxClickableLabel(this);
    lbWaluta->setObjectName(QStringLiteral("lbWaluta"));
    waluta->addWidget(lbWaluta, 1);
    auto* bZmien = new QPushButton(QStringLiteral("Zmień"), this);
    bZmien->setObjectName(QStringLiteral("bZmienWalute"));
    connect(bZmien, &QPushButton::clicked, this, [this] { RunHandler([this] { bZmienWaluteClick(); }); });
    waluta->addWidget(bZmien);
    auto* bSlownik = new QPushButton(QStringLiteral("Wstaw ze słownika"), this);
    bSlownik->setObjectName(QStringLiteral("bSlownik"));
    connect(bSlownik, &QPushButton::clicked, this, [this] { RunHandler([this] { bSlownikClick(); }); });
    waluta->addWidget(bSlownik);
    lewa->addLayout(waluta);
    // the party panel carries its own caption "Dane kontrahenta:"
    pDane = new TWoxPanelDane(this);
    pDane->setObjectName(QStringLiteral("pDane"));
    lewa->addWidget(pDane, 1);
    uklad->addLayout(lewa, 3);

    auto* prawa = new QVBoxLayout;
    szczegoly = new TwoxPropGrid(this);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    prawa->addWidget(szczegoly, 1);
    auto* dol = new QHBoxLayout;
    bNarzedzia = new QToolButton(this);
    bNarzedzia->setObjectName(QStringLiteral("bNarzedzia"));
    bNarzedzia->setText(QStringLiteral("Narzędzia"));
    // The button has no action of its own; pressing it opens the menu at once.
    bNarzedzia->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(bNarzedzia);
    connect(menu->addAction(QStringLiteral("Powiąż z raportem...")), &QAction::triggered, this,
            [this] { RunHandler([this] { PowiazZRaportemClick(); }); });
    connect(menu->addAction(QStringLiteral("Powiąż z fakturą...")), &QAction::triggered, this,
            [this] { RunHandler([this] { PowiazZFakturaClick(); }); });
    bNarzedzia->setMenu(menu);
    dol->addWidget(bNarzedzia);
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 2);
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

TeKasa_Wpis::~TeKasa_Wpis()
{
    // The grid's properties point at the entry. Both are let go here because the child widgets
    // still exist in this body; Qt deletes them afterwards, in the base destructor.
    szczegoly->ClearItems();
    // the entry outlives the window: it must not keep reporting to a freed panel
    if (wpis_)
        wpis_->AttachOdbiorcaPanel(nullptr);
}

// Keeps a bare pointer: the entry stays the caller's and must outlive the window, whose destructor
// still calls it. Must come before the window is shown, since FormShow leaves the fields untouched
// without an entry.
void TeKasa_Wpis::Ustaw(TWpisKasowy* wpis) { wpis_ = wpis; }

// Copies the entry into the window. It runs on showing and again after an invoice is linked, so it
// must be repeatable, and it replaces whatever was typed and not yet written.
void TeKasa_Wpis::FormShow()
{
    if (!wpis_)
        return;
    TWpisKasowy* w = wpis_;
    QString tytul = w->Is<TKW>()   ? QStringLiteral("KW Wypłata z kasy")
                    : w->Is<TKP>() ? QStringLiteral("KP Wpłata do kasy")
                                   : QStringLiteral("Wpis kasowy");
    // The cast gives null for an entry in no list or in a list that is not a TKasaX1, and the cash
    // desk is then left out of the title. With both parts the title reads "KP Wpłata do kasy, w
    // kasie ..., w raporcie ...".
    if (auto* k = dynamic_cast<TKasaX1*>(w->ParentList()))
        tytul += QStringLiteral(", w kasie ") + k->GetNazwaWyswietlana();
    if (TRaportKasowy* r = w->Raport())
        tytul += QStringLiteral(", w raporcie ") + r->GetNazwaObiektu();
    setWindowTitle(tytul);
    // Each value set here can run PokazWiersze on half-filled rows; the call at the end of the
    // method settles visibility and total.
    for (int i = 0; i < 5; ++i) {
        eKwota[i]->SetZlGr(w->Zloty());
        eKwota[i]->SetValue(w->KwotaN(i + 1));
        eTytulem[i]->setText(w->TytulemN(i + 1));
        eTytulem[i]->deselect();
    }
    w->AttachOdbiorcaPanel(pDane);
    // Without clearing, a second run would add the same properties again.
    szczegoly->ClearItems();
    szczegoly->AddProp(QStringLiteral("Numer"), w, QStringLiteral("Numer"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Data wystawienia"), w, QStringLiteral("Data"), pkData, false);
    szczegoly->AddProp(QStringLiteral("Konto Winien"), w, QStringLiteral("KontoWn"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Konto Ma"), w, QStringLiteral("KontoMa"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Raport kasowy"), w, QStringLiteral("OpisRaportu"), pkString, true);
    szczegoly->AddProp(QStringLiteral("Dokument"), w, QStringLiteral("OpisFaktury"), pkString, true);
    // The row appears only on an entry that is already cancelled, so this window offers a way to
    // lift the mark but none to set it.
    if (w->Anulowany())
        szczegoly->AddProp(QStringLiteral("Anulowany (tylko wyłącz)"), w, QStringLiteral("Anulowany"), pkBoolean, false);
    szczegoly->Rebuild();
    pokazWalute();
    PokazWiersze();
}

// Runs after the entry's currency may have changed, and reads the rate text and the glyph from the
// entry, not from the fields.
void TeKasa_Wpis::pokazWalute()
{
    if (!wpis_)
        return;
    // złoty has its own glyph; a foreign currency shows its country's flag
    const TWaluta* w = wpis_->Zloty() ? nullptr : wpis_->Waluta();
    // A foreign currency for which the entry returns no TWaluta gets b_None instead of a flag.
    lbWaluta->SetCaptionAndGlyph(OpisKursuRekordu(*wpis_), wpis_->Zloty() ? TWoxGlyph(243) : w ? w->GetGlyphFlagi() : b_None);
}

void TeKasa_Wpis::PokazWiersze()
{
    Currency suma;
    // A row counts as filled by its amount or its title alone.
    auto wypelniony = [this](int i) { return !eKwota[i]->GetValue().isZero() || !eTytulem[i]->text().isEmpty(); };
    // Hidden rows are summed as well, which changes nothing: a row is hidden only when its amount
    // is zero and its title empty.
    for (int i = 0; i < 5; ++i)
        suma += eKwota[i]->GetValue();
    bool widoczny[5] = {true, true, false, false, false};
    // From the third row on, a row shows when it or the one above is filled, so an empty row waits
    // below the last filled one. With rows 1 and 2 filled, row 3 shows and 4 and 5 stay hidden.
    // With only row 4 filled, rows 4 and 5 show and row 3 does not.
    widoczny[2] = wypelniony(2) || wypelniony(1);
    widoczny[3] = wypelniony(3) || wypelniony(2);
    widoczny[4] = wypelniony(4) || wypelniony(3);
    for (int i = 0; i < 5; ++i) {
        eKwota[i]->setVisible(widoczny[i]);
        eTytulem[i]->setVisible(widoczny[i]);
    }
    lbRazem->setText(MoneyText(true, suma));
    lbSlownie->setText(KwotaSlownie(suma));
}

void TeKasa_Wpis::bZmienWaluteClick()
{
    // False means no rate was chosen, and the window stays as it is.
    if (!WybierzKursRekordu(*wpis_))
        return;
    // Only the edits' złoty mode follows the new currency; the typed amounts are not converted
    // here.
    for (int i = 0; i < 5; ++i)
        eKwota[i]->SetZlGr(wpis_->Zloty());
    pokazWalute();
    PokazWiersze();
}

void TeKasa_Wpis::bSlownikClick()
{
    TSlownik* slownik = SlownikWgNazwy(wpisSlownik(*wpis_));
    if (!slownik)
        return;
    TPickResult wynik;
    slownik->Pick(QString(), wpis_->Is<TKW>() ? QStringLiteral("Wybierz tytuł wypłaty") : QStringLiteral("Wybierz tytuł wpłaty"),
                  wynik, QString());
    // The picked title is added below what the first row holds, not put in its place: "A" with "B"
    // picked becomes two lines. The entry gets it only when the edits are written.
    if (wynik.Chosen && !wynik.Text.isEmpty())
        eTytulem[0]->setText(JoinScalarValues({eTytulem[0]->text(), wynik.Text}, wpisCrlf));
}

void TeKasa_Wpis::PowiazZRaportemClick()
{
    TKasaX1* kasa = wpis_->Kasa();
    if (!kasa)
        return;
    // There is no return after the message: refusing a second link relies on MsgErrorAbortJoin
    // leaving the method. An entry counts as linked only when it has both a report and a report
    // GUID.
    if (TRaportKasowy* r = wpis_->Raport(); r && !wpis_->GUID_Raportu().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę ustawić powiązania!"), wpisCrlf,
                           QStringLiteral("Ten wpis już jest powiązany z raportem kasowym."), wpisCrlf, r->GetNazwaObiektu()});
    TWoxStrings raporty;
    // The report travels with its name, so the chosen index leads back to the right one even if
    // two names are equal.
    for (TRaportKasowy* r : kasa->Raporty())
        raporty.AddObject(r->GetNazwaObiektu(), r);
    TPickResult wynik;
    WybierzZListy(&raporty, QStringLiteral("Wybierz raport"), QStringLiteral("Do którego raportu kasowego dowiązać ten wpis?"), 0,
                  QString(), 0, wynik);
    // An index outside the list means nothing was picked.
    if (wynik.Index < 0 || wynik.Index >= raporty.Count())
        return;
    auto* r = dynamic_cast<TRaportKasowy*>(raporty.Objects(wynik.Index));
    if (!r)
        return;
    // The link is kept as the report's GUID. Choosing a report also ends the editing: bGotoweClick
    // then writes everything else and closes the window.
    wpis_->SetGUID_Raportu(r->sGUID());
    bGotoweClick();
}

// Unlike linking a report, this leaves the window open and shows what the invoice brought in.
void TeKasa_Wpis::PowiazZFakturaClick()
{
    if (!wpis_->Kasa())
        return;
    if (TFaktura* f = wpis_->Dokument())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę ustawić powiązania!"), wpisCrlf,
                           QStringLiteral("Ten wpis już jest powiązany z fakturą."), wpisCrlf, f->Numer()});
    TFaktura* f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), 0, 0);
    if (!f)
        return;
    // the window is filled again from the entry: what was typed goes into it first, so the
    // link fills only what is still empty
    wpis_->Lock();
    // Unlock must match Lock on both ways out; the exception is passed on so that the click's
    // RunHandler still gets it.
    try {
        zapiszEdycje();
        wpis_->PowiazZDokumentem(f);
    } catch (...) {
        wpis_->Unlock();
        throw;
    }
    wpis_->Unlock();
    FormShow();
}

// Writes the edits without closing. The amounts are checked first, before anything reaches the
// entry; the rate is not checked here, only in bGotoweClick.
void TeKasa_Wpis::zapiszEdycje()
{
    SprawdzKwotyOkna(this);
    szczegoly->ApplyEdits();
    zapiszKwotyITytuly();
}

// The part of writing shared by zapiszEdycje and bGotoweClick. Both check the amounts first and
// call it with the entry locked.
void TeKasa_Wpis::zapiszKwotyITytuly()
{
    for (int i = 0; i < 5; ++i) {
        wpis_->SetKwotaN(i + 1, eKwota[i]->GetValue());
        // a one-line row shows a stored title's line breaks as ", "; left as shown, the title
        // keeps its lines
        const QString stary = wpis_->TytulemN(i + 1);
        // A stored "A" and "B" on two lines shows as "A, B" in a one-line row. Equal to that form,
        // the title is not written; changed to "A, C", it replaces the stored one and the line
        // break is gone.
        if (eTytulem[i]->text() != EditNormalizeText(stary, eTytulem[i]->Multiline(), eTytulem[i]->WantReturns()))
            wpis_->SetTytulemN(i + 1, eTytulem[i]->text());
    }
    // An empty panel leaves the entry's party as it was.
    if (pDane->Dane())
        wpis_->SetOdbiorca(pDane->Dane());
}

void TeKasa_Wpis::bGotoweClick()
{
    // the grid edits the entry as it goes; the rate is checked before the amounts, titles and
    // party are written, so a refused entry keeps what it had
    SprawdzKwotyOkna(this);
    szczegoly->ApplyEdits();
    wpis_->SprawdzKurs();
    wpis_->Lock();
    try {
        zapiszKwotyITytuly();
        // Only an entry that is in no list and has no number yet gets the next one, so editing a
        // stored entry never renumbers it.
        if (wpis_->ParentList() == nullptr && wpis_->Numer().isEmpty())
            wpis_->SetNumer(wpis_->GetKolejnyNumer());
    } catch (...) {
        wpis_->Unlock();
        throw;
    }
    wpis_->Unlock();
    // Titles enter the dictionary only after the entry has been written, read back from it, so
    // they go in as stored. Empty rows are skipped.
    if (TSlownik* slownik = SlownikWgNazwy(wpisSlownik(*wpis_)))
        for (int i = 1; i <= 5; ++i)
            if (!wpis_->TytulemN(i).isEmpty())
                DodajDoSlownika(slownik, wpis_->TytulemN(i));
    accept();
}

// Returns true only after "Gotowe". False does not promise an untouched entry: an invoice linked
// earlier in the same session has already been written.
bool TeKasa_Wpis::Edytuj(TWpisKasowy& wpis)
{
    TeKasa_Wpis okno(TwoxForm::MainForm);
    okno.Ustaw(&wpis);
    return okno.exec() == QDialog::Accepted;
}

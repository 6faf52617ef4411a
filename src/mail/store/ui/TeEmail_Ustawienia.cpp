/*
 * Manages the mail accounts and the general mail options in one window. The grid rows hold the
 * account objects themselves, so the grid must be emptied before the accounts are freed and filled
 * again afterwards. Toolbar, menu and double click lead to the same handlers, which act on the
 * current row and then refill the grid where the accounts may have changed. The options have no
 * cancel: a click on a check box or leaving a text field saves them all together. The flag
 * pokazane_ holds back both filling and saving until the window has been shown.
 */
#include "mail/store/ui/TeEmail_Ustawienia.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxObjectList.h"
#include "mail/Email.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid columns, in the order of the headers. They start at 1 because column 0 is the row number
// "lp", which makes kkKompletne 7 and the column count 8.
enum KolumnyKont { kkKonto = 1, kkNadawca, kkEmail, kkSMTP, kkIMAP, kkAktywne, kkKompletne };

// Keys of the settings, read in FormShow and written in bZastosujClick. The numbers identify
// stored values, so renumbering would make existing settings unreadable under their old meaning.
enum OpcjeMaila {
    omKopiaBCC = 38,
    omAdresBCC = 39,
    omNumeruj = 40,
    omEMLWyslane = 41,
    omEMLBledne = 42,
    omEdytujPrzed = 43,
    omTekstPrzewodni = 44
};

// Limit in QString units (UTF-16), applied while typing and once more on saving.
constexpr int maksTekstPrzewodni = 250;

QString takNieUstawien(bool b)
{
    return b ? QStringLiteral("tak") : QStringLiteral("nie");
}

} // namespace

TeEmail_Ustawienia::TeEmail_Ustawienia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Ustawienia e-mail"));
    setObjectName(QStringLiteral("TeEmail_Ustawienia"));
    resize(900, 620);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    // Makes a toolbar button for a member function and returns it for the matching field. Bar and
    // handler are captured by value, because the lambda's locals end with the constructor.
    auto przycisk = [this, pasek](const QString& caption, void (TeEmail_Ustawienia::*handler)()) {
        auto* b = new QPushButton(caption, this);
        connect(b, &QPushButton::clicked, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
        pasek->addWidget(b);
        return b;
    };
    bDodaj = przycisk(QStringLiteral("Nowe konto"), &TeEmail_Ustawienia::bDodajClick);
    bZmien = przycisk(QStringLiteral("Zmień"), &TeEmail_Ustawienia::bZmienClick);
    bUsun = przycisk(QStringLiteral("Usuń"), &TeEmail_Ustawienia::bUsunClick);
    bDomyslne = przycisk(QStringLiteral("Ustaw jako domyślne"), &TeEmail_Ustawienia::bDomyslneClick);
    bWyslij = przycisk(QStringLiteral("Wyślij e-mail"), &TeEmail_Ustawienia::bWyslijClick);
    pasek->addStretch(1);
    lbInfo = new QLabel(QStringLiteral("<a href=\"#\">Więcej</a>"), this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    pasek->addWidget(lbInfo);
    uklad->addLayout(pasek);
    // the same actions as the toolbar, for a window made narrow
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    const auto pozycja = [this](const QString& caption, void (TeEmail_Ustawienia::*handler)()) {
        connect(pm->addAction(caption), &QAction::triggered, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    pozycja(QStringLiteral("Nowe konto"), &TeEmail_Ustawienia::bDodajClick);
    pozycja(QStringLiteral("Zmień"), &TeEmail_Ustawienia::bZmienClick);
    pozycja(QStringLiteral("Ustaw jako domyślne konto e-mail dla tej tożsamości"), &TeEmail_Ustawienia::bDomyslneClick);
    pozycja(QStringLiteral("Usuń"), &TeEmail_Ustawienia::bUsunClick);
    pozycja(QStringLiteral("Wyślij e-mail"), &TeEmail_Ustawienia::bWyslijClick);
    connect(lbInfo, &QLabel::linkActivated, this, [this] { pm->popup(lbInfo->mapToGlobal(lbInfo->rect().bottomLeft())); });

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(8);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("konto"), QStringLiteral("nadawca"), QStringLiteral("e-mail"),
                          QStringLiteral("SMTP"), QStringLiteral("IMAP"), QStringLiteral("aktywne"), QStringLiteral("kompletne")});
    const int szerokosci[] = {32, 160, 160, 200, 56, 56, 64, 72};
    // The 8 here has to agree with the column count, the headers and the width table.
    for (int i = 0; i < 8; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    mSzczegoly = new QPlainTextEdit(this);
    mSzczegoly->setReadOnly(true);
    mSzczegoly->setMaximumHeight(120);
    uklad->addWidget(mSzczegoly);

    auto* dol = new QHBoxLayout;
    auto* pEML = new QGroupBox(QStringLiteral("Zachowuj na dysku pełne pliki EML:"), this);
    auto* eml = new QVBoxLayout(pEML);
    auto* nota = new QLabel(QStringLiteral("Zapisywanie EML normalnie jest zbędne. Ma znaczenie tylko dla celów dowodowych albo "
                                           "do weryfikacji błędu."),
                            pEML);
    nota->setWordWrap(true);
    eml->addWidget(nota);
    cbZachowujEMLwyslane = new QCheckBox(QStringLiteral("wysłanych wiadomości"), pEML);
    cbZachowujEMLjesliBlad = new QCheckBox(QStringLiteral("wiadomości, których nie udało się wysłać"), pEML);
    cbEmail_Edytowanie = new QCheckBox(QStringLiteral("Edytuj i potwierdzaj każdy mail (zalecane!)"), pEML);
    cbNumerujMaile = new QCheckBox(QStringLiteral("Numerowanie maili (działa tylko z opcją edycji)"), pEML);
    for (QCheckBox* c : {cbZachowujEMLwyslane, cbZachowujEMLjesliBlad, cbEmail_Edytowanie, cbNumerujMaile})
        eml->addWidget(c);
    bZastosuj = new QPushButton(QStringLiteral("Zapisz ustawienia"), pEML);
    eml->addWidget(bZastosuj);
    dol->addWidget(pEML, 1);

    auto* pTekst = new QGroupBox(QStringLiteral("Tekst przewodni, dołączany w treści wiadomości:"), this);
    auto* tekst = new QVBoxLayout(pTekst);
    auto* nota2 = new QLabel(QStringLiteral("Ten tekst dołączony będzie do wiadomości przed podpisem. Dotyczy wyłącznie "
                                            "e-maili generowanych automatycznie."),
                             pTekst);
    nota2->setWordWrap(true);
    tekst->addWidget(nota2);
    eEmail_TekstPrzewodni = new QPlainTextEdit(pTekst);
    tekst->addWidget(eEmail_TekstPrzewodni);
    cbKopiaDoMnie = new QCheckBox(QStringLiteral("wyślij ukrytą kopię (BCC) każdego maila na adres:"), pTekst);
    tekst->addWidget(cbKopiaDoMnie);
    auto* bcc = new QHBoxLayout;
    bcc->addWidget(new QLabel(QStringLiteral("Adres dla kopii BCC:"), pTekst));
    eEmailBCCAdres = new QLineEdit(pTekst);
    eEmailBCCAdres->setPlaceholderText(QStringLiteral("puste = wyślij do siebie"));
    bcc->addWidget(eEmailBCCAdres, 1);
    tekst->addLayout(bcc);
    dol->addWidget(pTekst, 1);
    uklad->addLayout(dol);

    auto zastosuj = [this] { RunHandler([this] { bZastosujClick(); }); };
    connect(bZastosuj, &QPushButton::clicked, this, zastosuj);
    // The signal is clicked and not toggled: setChecked in FormShow does not emit it, so loading
    // the options cannot save them half-filled.
    for (QCheckBox* c : {cbKopiaDoMnie, cbNumerujMaile, cbZachowujEMLwyslane, cbZachowujEMLjesliBlad, cbEmail_Edytowanie})
        connect(c, &QCheckBox::clicked, this, zastosuj);
    // The text fields save when they lose focus, which eventFilter watches for.
    eEmailBCCAdres->installEventFilter(this);
    eEmail_TekstPrzewodni->installEventFilter(this);
    // the covering text is kept to its limit as it is typed
    connect(eEmail_TekstPrzewodni, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the text raises textChanged again. Pasting 300 characters cuts them to 250, and
        // the second pass finds 250 > 250 false, so the recursion ends there.
        const QString t = eEmail_TekstPrzewodni->toPlainText();
        if (t.size() > maksTekstPrzewodni)
            eEmail_TekstPrzewodni->setPlainText(t.left(maksTekstPrzewodni));
    });
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    // Colours the cells of one row. A selected row keeps the grid's own look, the active account
    // is bold on a green ground across the row, and for other accounts the e-mail cell alone turns
    // bold when ZgodnyUzytkownik holds.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&, QFont& style) {
        const auto* k = dynamic_cast<const TKontoPocztowe*>(obj);
        if (!k || sel)
            return;
        if (k->AktywneWybrane()) {
            style.setBold(true);
            brush = QColor(224, 234, 181);
        } else if (ACol == kkEmail && k->ZgodnyUzytkownik()) {
            style.setBold(true);
        }
    };
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The flag is set first, because PokazKonta at the end returns at once while it is false.
void TeEmail_Ustawienia::FormShow()
{
    pokazane_ = true;
    TUstawieniaBase* u = Ustawienia();
    cbKopiaDoMnie->setChecked(u->GetBool(omKopiaBCC));
    eEmailBCCAdres->setText(u->GetStr(omAdresBCC));
    cbEmail_Edytowanie->setChecked(u->GetBool(omEdytujPrzed));
    cbNumerujMaile->setChecked(u->GetBool(omNumeruj));
    cbZachowujEMLwyslane->setChecked(u->GetBool(omEMLWyslane));
    cbZachowujEMLjesliBlad->setChecked(u->GetBool(omEMLBledne));
    eEmail_TekstPrzewodni->setPlainText(u->GetStr(omTekstPrzewodni));
    PokazKonta();
}

// Refills the grid from the current list of accounts and renews the details below it. Handlers
// call it after a change, as the rows show texts copied at filling time.
void TeEmail_Ustawienia::PokazKonta()
{
    if (!pokazane_)
        return;
    WypelnijTabeleKlasy(&TKontoPocztowe::StaticClass(), sg, &TKontoPocztowe::Konta(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            const auto* k = dynamic_cast<const TKontoPocztowe*>(obj);
                            if (!k)
                                return;
                            g->PutText(row, kkKonto, k->Nazwa());
                            g->PutText(row, kkNadawca, k->Nadawca());
                            g->PutText(row, kkEmail, k->Email());
                            g->PutText(row, kkSMTP, takNieUstawien(k->KompletnySMTP()));
                            // "tak" needs both IMAP switched on and its data complete; complete
                            // data with IMAP off reads "nie".
                            g->PutText(row, kkIMAP, takNieUstawien(k->IMAP && k->KompletnyIMAP()));
                            g->PutText(row, kkAktywne, takNieUstawien(k->AktywneWybrane()));
                            g->PutText(row, kkKompletne, takNieUstawien(k->Kompletne()));
                        },
                        this);
    sgClick();
}

// Makes the grid let go of its accounts by filling it from an empty list. Called before the
// accounts are freed, or the rows would point to destroyed objects.
void TeEmail_Ustawienia::zwolnijSiatke()
{
    TwoxObjectList pusta;
    WypelnijTabeleKlasy(&TKontoPocztowe::StaticClass(), sg, &pusta, 0, false, nullptr, this);
}

// Null when there is no current row or its object is not an account, so callers test it. The
// pointer is borrowed and stops being valid once the accounts are freed.
TKontoPocztowe* TeEmail_Ustawienia::WybraneKonto() const
{
    return dynamic_cast<TKontoPocztowe*>(sg->CurrentObject());
}

void TeEmail_Ustawienia::bDodajClick()
{
    // The new account is written by its window; the list reads it from there.
    TKontoPocztowe nowe{QString()};
    // The temporary object only serves the edit window. If it was confirmed, the loaded accounts
    // are dropped, grid first, so that PokazKonta gets a list including the new one.
    if (nowe.EdytujProsto()) {
        zwolnijSiatke();
        TKontoPocztowe::ZwolnijKonta();
    }
    PokazKonta();
}

void TeEmail_Ustawienia::bZmienClick()
{
    TKontoPocztowe* k = WybraneKonto();
    if (!k)
        return;
    // Works on the account in the list itself, so nothing has to be freed and refilling the grid
    // is enough, whatever the edit window returned.
    k->EdytujProsto();
    PokazKonta();
}

void TeEmail_Ustawienia::bUsunClick()
{
    // Fetched before the grid is emptied, since afterwards there is no current row to take it
    // from.
    TKontoPocztowe* k = WybraneKonto();
    if (!k)
        return;
    // the account clears the identity's choice of itself when it goes; the list of accounts
    // is freed with it, so the grid lets go of them first
    zwolnijSiatke();
    // a delete the registry refuses stops with its message; the accounts are still there and
    // the grid shows them again
    try {
        k->Usun();
    } catch (...) {
        PokazKonta();
        throw;
    }
    PokazKonta();
}

void TeEmail_Ustawienia::bDomyslneClick()
{
    if (TKontoPocztowe* k = WybraneKonto())
        k->SetAktywneWybrane(true);
    // The whole grid is refilled, because choosing one account can change the "aktywne" mark in
    // another row.
    PokazKonta();
}

void TeEmail_Ustawienia::bWyslijClick()
{
    TKontoPocztowe* k = WybraneKonto();
    if (!k)
        return;
    // Passes the selected account's name and address on, so the new mail is sent from it and not
    // from the default account.
    const TKontoMaila konto{k->Nazwa(), k->Email()};
    NowyMail(QString(), QString(), QString(), &konto, QString(), QString());
}

// Shows the details of the current account, or clears the panel when there is none.
void TeEmail_Ustawienia::sgClick()
{
    const TKontoPocztowe* k = WybraneKonto();
    mSzczegoly->setPlainText(k ? k->Szczegoly() : QString());
}

// Saves the options when either text field loses focus. The event is still passed on, so the field
// handles the loss of focus as usual.
bool TeEmail_Ustawienia::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && pokazane_
        && (watched == eEmailBCCAdres || watched == eEmail_TekstPrzewodni))
        RunHandler([this] { bZastosujClick(); });
    return TwoxForm::eventFilter(watched, event);
}

// Writes all the options at once, whichever control caused the call.
void TeEmail_Ustawienia::bZastosujClick()
{
    if (!pokazane_)
        return;
    // Checked before the first write, so a wrong address leaves every stored option as it was. An
    // empty address is accepted, and the field's placeholder tells what it stands for.
    const QString adres = eEmailBCCAdres->text().trimmed();
    if (!adres.isEmpty() && !IsValidEmail(adres))
        MsgErrorAbortJoin({QStringLiteral("To nie jest prawidłowy adres e-mail!"), QStringLiteral("\r\n"), adres});
    TUstawieniaBase* u = Ustawienia();
    u->SetBool(omKopiaBCC, cbKopiaDoMnie->isChecked());
    u->SetStr(omAdresBCC, adres);
    u->SetBool(omEMLWyslane, cbZachowujEMLwyslane->isChecked());
    u->SetBool(omEMLBledne, cbZachowujEMLjesliBlad->isChecked());
    u->SetBool(omEdytujPrzed, cbEmail_Edytowanie->isChecked());
    u->SetBool(omNumeruj, cbNumerujMaile->isChecked());
    u->SetStr(omTekstPrzewodni, eEmail_TekstPrzewodni->toPlainText().left(maksTekstPrzewodni));
    // The options are already stored at this point, so a failure while refreshing the account
    // details is not reported as a failed save.
    try {
        sgClick();
    } catch (const std::exception&) {
    }
}

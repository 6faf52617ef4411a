/*
 * Edits one contract in a modal dialog whose tabs hold the header, the stored text, the making of
 * a new text, the settlement settings and a visualisation. Pokaz creates the window, Ustaw hands
 * it the caller's contract and FormShow fills the fields; nearly every other method dereferences
 * umowa_, so Ustaw has to run first. The property grids work on the contract itself, while the
 * subject and the additional terms live in memos as copies that reach the contract only through
 * ZapiszTeksty. The window never owns the contract, and its destructor unhooks the grids and
 * panels from it.
 */
#include "staff/ui/TeUmowa.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "core/woxTeksty.h"
#include "documents/ui/woxWizualizacjaDokumentu.h"
#include "shell/woxSlowniki.h"
#include "staff/ui/TeDaneOsoby.h"
#include "staff/woxUmowy.h"
#include "store/woxNumerowanie.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxHandlers.h"
#include "ui/woxMegaInputBox.h"
#include "ui/woxPropGrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The parent given here owns the memo, so nobody deletes it by hand. The name is read as Latin-1
// and therefore has to stay plain ASCII.
QPlainTextEdit* umowaMemo(QWidget* rodzic, const char* nazwa)
{
    auto* m = new QPlainTextEdit(rodzic);
    m->setObjectName(QString::fromLatin1(nazwa));
    return m;
}

} // namespace

// Only builds and wires the widgets; no contract is known yet. The lambdas capture the window and
// read umowa_ when they run, which is why they can be connected before Ustaw.
TeUmowa::TeUmowa(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeUmowa"));
    setWindowTitle(QStringLiteral("Nowa umowa"));
    resize(980, 640);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    tsNaglowek = new QWidget(pc);
    tsNaglowek->setObjectName(QStringLiteral("tsNaglowek"));
    auto* nag = new QHBoxLayout(tsNaglowek);
    uf = new TwoxPropGrid(tsNaglowek);
    uf->setObjectName(QStringLiteral("uf"));
    nag->addWidget(uf, 1);
    auto* strony = new QVBoxLayout;
    pWystawca = new TWoxPanelDane(tsNaglowek);
    pWystawca->setObjectName(QStringLiteral("pWystawca"));
    pWystawca->setMinimumHeight(140);
    pWystawca->Loaded();
    pKontrahent = new TWoxPanelDane(tsNaglowek);
    pKontrahent->setObjectName(QStringLiteral("pKontrahent"));
    pKontrahent->setMinimumHeight(140);
    pKontrahent->Loaded();
    // the person of a contract is a natural person: names, PESEL, home address, tax office
    pKontrahent->EdycjaDanych = [](TDane* d) { return d && TeDaneOsoby::EdytujOsobe(*d); };
    strony->addWidget(pWystawca, 1);
    strony->addWidget(pKontrahent, 1);
    nag->addLayout(strony, 1);
    pc->addTab(tsNaglowek, QStringLiteral("Nagłówek"));

    tsTresc = new QWidget(pc);
    tsTresc->setObjectName(QStringLiteral("tsTresc"));
    auto* tr = new QVBoxLayout(tsTresc);
    lbWygenerowana = new QLabel(tsTresc);
    lbWygenerowana->setObjectName(QStringLiteral("lbWygenerowana"));
    lbWygenerowana->setWordWrap(true);
    tr->addWidget(lbWygenerowana);
    mZapisanaTresc = umowaMemo(tsTresc, "mZapisanaTresc");
    // The memo shows a plain text rendering of stored HTML, so typing into it could not be written
    // back. Editing goes through the double click instead, on the HTML itself.
    mZapisanaTresc->setReadOnly(true);
    // The filter goes on the viewport because a scroll area receives its mouse events there; on
    // the memo itself eventFilter would not see the double click.
    mZapisanaTresc->viewport()->installEventFilter(this);
    tr->addWidget(mZapisanaTresc, 1);
    pc->addTab(tsTresc, QStringLiteral("Treść umowy"));

    tsNowaTresc = new QWidget(pc);
    tsNowaTresc->setObjectName(QStringLiteral("tsNowaTresc"));
    auto* nt = new QVBoxLayout(tsNowaTresc);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, tsNowaTresc, QStringLiteral("Wygeneruj treść umowy"), b_Powtorz, [this] { bOdswiezTrescClick(); }, "bOdswiezTresc");
    pasek->addStretch(1);
    nt->addLayout(pasek);
    nt->addWidget(new QLabel(QStringLiteral("Przedmiot umowy:"), tsNowaTresc));
    mPrzedmiot = umowaMemo(tsNowaTresc, "mPrzedmiot");
    nt->addWidget(mPrzedmiot, 1);
    nt->addWidget(new QLabel(QStringLiteral("Postanowienia dodatkowe (jedno w linii):"), tsNowaTresc));
    mdodatkowe = umowaMemo(tsNowaTresc, "mdodatkowe");
    nt->addWidget(mdodatkowe, 1);
    mTrescUmowy = umowaMemo(tsNowaTresc, "mTrescUmowy");
    // A result view only: bOdswiezTrescClick fills it, and the text that counts is the one kept in
    // the contract.
    mTrescUmowy->setReadOnly(true);
    nt->addWidget(mTrescUmowy, 2);
    pc->addTab(tsNowaTresc, QStringLiteral("Nowa treść"));

    tsRozliczenia = new QWidget(pc);
    tsRozliczenia->setObjectName(QStringLiteral("tsRozliczenia"));
    auto* rz = new QVBoxLayout(tsRozliczenia);
    uR = new TwoxPropGrid(tsRozliczenia);
    uR->setObjectName(QStringLiteral("uR"));
    rz->addWidget(uR, 1);
    pc->addTab(tsRozliczenia, QStringLiteral("Rozliczenia"));

    tsWizualizacja = new QWidget(pc);
    tsWizualizacja->setObjectName(QStringLiteral("tsWizualizacja"));
    auto* wz = new QVBoxLayout(tsWizualizacja);
    wz->setContentsMargins(0, 0, 0, 0);
    edgeFa = new TwoxEdge(tsWizualizacja);
    edgeFa->setObjectName(QStringLiteral("edgeFa"));
    wz->addWidget(edgeFa, 1);
    pc->addTab(tsWizualizacja, QStringLiteral("Wizualizacja"));
    // the contract's visualisation, made after the window's texts went into the contract
    PodlaczStroneWizualizacji(
        *this, *pc, *tsWizualizacja, *edgeFa, [this]() -> TWoxCommonObject* { return umowa_; }, [this] { return wypelnione_; },
        [this] { ZapiszTeksty(); });

    // Connected after all tabs were added, so the change of current page that the first addTab
    // causes does not reach the handler while umowa_ is still null. The stored text is read again
    // on each entry to its tab, since a generation on the next tab may have replaced it.
    connect(pc, &QTabWidget::currentChanged, this, [this](int) {
        RunHandler([this] {
            if (pc->currentWidget() == tsTresc)
                tsTrescShow();
        });
    });

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bDrukujUmoweClick(); }); });
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
}

// The contract outlives the window, so it must not keep pointers to panels that are about to be
// destroyed. This body runs before the base class deletes the child widgets, so the grids and
// panels still exist here. The test covers a window that was created but never given a contract.
TeUmowa::~TeUmowa()
{
    uf->ClearItems();
    uR->ClearItems();
    if (umowa_) {
        umowa_->AttachNadawcaPanel(nullptr);
        umowa_->AttachOdbiorcaPanel(nullptr);
    }
}

// The contract must not be null, because FormShow uses it without a test, and it must live at
// least as long as the window.
void TeUmowa::Ustaw(TUmowa* umowa)
{
    umowa_ = umowa;
    FormShow();
}

// Loads the whole window from the contract. Both grids are cleared before rows are added, so a
// second call replaces the rows instead of doubling them.
void TeUmowa::FormShow()
{
    TUmowa* u = umowa_;
    pc->setCurrentIndex(0);
    pWystawca->SetMemoLabelCaption(u->RolaFirmy() + QStringLiteral(":"));
    pKontrahent->SetMemoLabelCaption(u->RolaWykonawcy() + QStringLiteral(":"));
    // From here until the destructor the contract knows both panels, and ApplyDanePanelsIf in
    // ZapiszTeksty depends on this link.
    u->AttachNadawcaPanel(pWystawca);
    u->AttachOdbiorcaPanel(pKontrahent);
    const bool praca = u->oPrace();
    TwoxPropGrid* g = uf;
    g->ClearItems();
    // A row is tied to the contract by the property's name as text. Renaming a property therefore
    // means changing the string here too, as the compiler will not notice the difference.
    g->AddProp(QStringLiteral("Numer umowy"), u, QStringLiteral("Numer"), pkString, false);
    g->AddProp(QStringLiteral("Rodzaj"), u, QStringLiteral("Rodzaj"), pkString, true);
    // The name is offered from a dictionary when there is one; without it the row is a plain text
    // field, so the contract can still be named.
    if (TSlownik* sl = SlownikWgNazwy(QStringLiteral("Umowy-Nazwy")))
        g->AddSlownik(QStringLiteral("Nazwa"), u, QStringLiteral("Nazwa"), sl, false);
    else
        g->AddProp(QStringLiteral("Nazwa"), u, QStringLiteral("Nazwa"), pkString, false);
    g->AddProp(QStringLiteral("Data sporządzenia"), u, QStringLiteral("DataSporzadzenia"), pkData, false);
    g->AddProp(QStringLiteral("Miejsce sporządzenia"), u, QStringLiteral("MiejsceSporzadzenia"), pkString, false);
    g->AddProp(QStringLiteral("- wygenerowana"), u, QStringLiteral("Wygenerowana"), pkDataStosunek, false);
    g->AddProp(QStringLiteral("- edytowana"), u, QStringLiteral("Edytowana"), pkDataStosunek, false);
    g->AddProp(QStringLiteral("Aktywna"), u, QStringLiteral("Aktywna"), pkBoolean, true);
    g->AddProp(QStringLiteral("Termin od"), u, QStringLiteral("TerminOd"), pkData, false);
    g->AddProp(QStringLiteral("Termin do"), u, QStringLiteral("TerminDo"), pkData, false);
    if (praca) {
        g->AddProp(QStringLiteral("Okres próbny"), u, QStringLiteral("OkresProbny"), pkBoolean, false);
        g->AddProp(QStringLiteral("- okres próbny do:"), u, QStringLiteral("OkresProbnyDo"), pkData, false);
        g->AddProp(QStringLiteral("Umowa na czas nieokreślony"), u, QStringLiteral("CzasNieokreslony"), pkBoolean, false);
        g->AddProp(QStringLiteral("Stanowisko służbowe"), u, QStringLiteral("StanowiskoSluzbowe"), pkString, false);
        g->AddProp(QStringLiteral("Miejsce pracy"), u, QStringLiteral("MiejscePracy"), pkString, false);
        g->AddProp(QStringLiteral("Wymiar czasu pracy"), u, QStringLiteral("WymiarCzasuPracy"), pkString, false);
        g->AddProp(QStringLiteral("Rozpoczęcie pracy"), u, QStringLiteral("RozpoczeciePracy"), pkString, false);
    } else {
        g->AddProp(QStringLiteral("Umowa wykonana"), u, QStringLiteral("Wykonano"), pkBoolean, false);
    }
    g->AddProp(QStringLiteral("Wypłata przelewem"), u, QStringLiteral("Przelewem"), pkBoolean, false);
    g->AddProp(QStringLiteral("Termin płatności (dni)"), u, QStringLiteral("WyplataIleDni"), pkInteger, false);
    g->Rebuild();

    // The same local pointer now means the settlement grid; rows added below this line go to the
    // "Rozliczenia" tab.
    g = uR;
    g->ClearItems();
    g->AddProp(QStringLiteral("Wynagrodzenie brutto"), u, QStringLiteral("UmowaBrutto"), pkZlGr, false);
    g->AddProp(QStringLiteral("Składki ZUS"), u, QStringLiteral("LiczZus"), pkBoolean, false);
    g->AddProp(QStringLiteral("Ubezpieczenie chorobowe"), u, QStringLiteral("LiczChorobowe"), pkBoolean, false);
    g->AddProp(QStringLiteral("Ubezpieczenie wypadkowe"), u, QStringLiteral("LiczWypadkowe"), pkBoolean, false);
    g->AddProp(QStringLiteral("Składka na Fundusz Pracy"), u, QStringLiteral("LiczFP"), pkBoolean, false);
    g->AddProp(QStringLiteral("Składka na FGŚP"), u, QStringLiteral("LiczFGSP"), pkBoolean, false);
    g->AddProp(QStringLiteral("Składka zdrowotna"), u, QStringLiteral("LiczZdrowotne"), pkBoolean, false);
    g->AddProp(QStringLiteral("PPK"), u, QStringLiteral("PPK"), pkBoolean, false);
    g->AddProp(QStringLiteral("- ekstra % PPK pracownik"), u, QStringLiteral("PPK_ekstraPracownikProc"), pkCurrency, false);
    g->AddProp(QStringLiteral("- ekstra % PPK pracodawca"), u, QStringLiteral("PPK_ekstraPracodawcaProc"), pkCurrency, false);
    g->AddProp(QStringLiteral("Koszty uzyskania"), u, QStringLiteral("LiczKosztyUzyskania"), pkBoolean, false);
    if (praca) {
        g->AddProp(QStringLiteral("- z dojazdami"), u, QStringLiteral("KosztyDojazdy"), pkBoolean, false);
        g->AddProp(QStringLiteral("Ulga dla pracowników"), u, QStringLiteral("LiczUlgeDlaPracownikow"), pkBoolean, false);
    } else {
        g->AddProp(QStringLiteral("- 50% prawa autorskie"), u, QStringLiteral("Koszty50proc"), pkBoolean, false);
        g->AddProp(QStringLiteral("- koszty ryczałtowe"), u, QStringLiteral("KosztyRyczaltowo"), pkBoolean, false);
        g->AddProp(QStringLiteral("- ryczałtowe"), u, QStringLiteral("KosztyRyczaltowe"), pkZlGr, false);
    }
    g->AddProp(QStringLiteral("Zaliczka PIT"), u, QStringLiteral("ZaliczkaNaPodatek"), pkBoolean, false);
    g->AddProp(QStringLiteral("- ryczałtowa 20%"), u, QStringLiteral("PodatekRyczalt20proc"), pkBoolean, false);
    g->AddProp(QStringLiteral("Kwota zmniejszająca podatek"), u, QStringLiteral("LiczKwoteWolna"), pkBoolean, false);
    g->Rebuild();

    // The other party of a contract is always treated as a natural person, in line with the person
    // editor hooked to its panel in the constructor. A contract may have no such party yet.
    if (TDane* w = u->Wykonawca())
        w->SetOsobaFizyczna(true);
    // These are copies: typing in the memos changes nothing in the contract until ZapiszTeksty
    // runs.
    mPrzedmiot->setPlainText(u->PrzedmiotUmowy());
    mdodatkowe->setPlainText(u->Dodatkowe());
    // Set last, once every field is loaded. The visualisation page asks for this flag, and calling
    // ZapiszTeksty before this point would overwrite the contract's texts with empty memos.
    wypelnione_ = true;
}

// Moves the panels' data and both memos into the contract. Generating a text and the visualisation
// page use it as well as "Gotowe", so the contract may already carry new texts before the dialog
// is accepted.
void TeUmowa::ZapiszTeksty()
{
    umowa_->ApplyDanePanelsIf(1);
    umowa_->SetPrzedmiotUmowy(mPrzedmiot->toPlainText());
    umowa_->SetDodatkowe(mdodatkowe->toPlainText());
}

// Closes the dialog with acceptance; nothing is printed here. The order matters: pending edits go
// into the contract, then the person is checked, then a number is given, and any refusal on the
// way leaves the window open.
void TeUmowa::bDrukujUmoweClick()
{
    // A cell still being edited has not reached the contract yet; without these calls the last
    // typed value could be missing from the checks and from the result.
    uf->ApplyEdits();
    uR->ApplyEdits();
    ZapiszTeksty();
    // A contract, its bills and PIT-11 name the person: gaps are said before it is saved.
    if (const TDane* w = umowa_->Wykonawca()) {
        // An empty list asks nothing. Declining the question returns before the numbering below,
        // so no number is taken for a contract the user goes back to complete. A contract without
        // a person skips this check altogether.
        const QStringList braki = BrakiDanychOsoby(*w);
        if (!braki.isEmpty() &&
            !MsgAskJoin({QString(QStringLiteral("Dane osoby (") + umowa_->RolaWykonawcy() + QStringLiteral(") są niepełne:")), QStringLiteral("\r\n"),
                         braki.join(QStringLiteral("\r\n")), QStringLiteral("\r\n"),
                         QStringLiteral("Uzupełnisz je przyciskiem Edytuj w danych osoby. Czy zapisać umowę mimo to?")}))
            return;
    }
    // only a contract not yet in any list is new; a stored one keeps an empty number
    if (umowa_->HasNoStore() && umowa_->Numer().isEmpty())
        if (TNumerowanie* n = umowa_->GetNumerowanie())
            umowa_->SetNumer(n->GetKolejnyNumer());
    accept();
}

// Replaces the contract's text with a freshly generated one after a single question. The question
// is put together from parts, so it names the dates of the text that would be lost.
void TeUmowa::bOdswiezTrescClick()
{
    TUmowa* u = umowa_;
    // Whether a text exists decides the wording: with none the user is asked only "Czy wygenerować
    // treść umowy?", with one the words "na nowo", its generation date and a warning are added.
    const bool jest = !u->OstatniaTresc().isEmpty();
    WoxValues pytanie{QStringLiteral("Czy wygenerować")};
    if (jest)
        pytanie.push_back(QStringLiteral("na nowo"));
    pytanie.push_back(QStringLiteral("treść umowy? Sprawdź najpierw wszystkie parametry umowy."));
    pytanie.push_back(QStringLiteral("\r\n"));
    if (jest) {
        pytanie.push_back(QStringLiteral("Umowa ma już wygenerową treść."));
        pytanie.push_back(DateTimeText(1, u->Wygenerowana()));
        pytanie.push_back(QStringLiteral("Ponowne wygenerowanie może zmienić treść umowy."));
        pytanie.push_back(QStringLiteral("\r\n"));
    }
    // Zero means never edited by hand. This is tested apart from the existence of a text, so the
    // warning depends on the date alone.
    if (u->Edytowana() != 0) {
        pytanie.push_back(QStringLiteral("Umowa była ręcznie edytowana."));
        pytanie.push_back(DateTimeText(1, u->Edytowana()));
    }
    if (!MsgAskJoin(pytanie))
        return;
    // Must come before GenerujTresc, which works from the contract and not from the memos;
    // otherwise the subject and terms just typed would be left out of the new text.
    ZapiszTeksty();
    u->SetOstatniaTresc(u->GenerujTresc());
    // Generating stamps one date and clears the other, and mZapisanaTrescDblClick does the
    // reverse, so after either action only one of the two tells where the current text came from.
    u->SetWygenerowana(Now());
    u->SetEdytowana(0);
    mTrescUmowy->setPlainText(HtmlToPlainText(u->OstatniaTresc()));
    // The header grid shows both dates just changed, so its cells have to be read again.
    uf->RefreshTexts();
}

// Refreshes the memo and the line above it. It runs on entering the tab and again after a manual
// edit, when the tab is already current and no tab change would trigger it.
void TeUmowa::tsTrescShow()
{
    TUmowa* u = umowa_;
    mZapisanaTresc->setPlainText(HtmlToPlainText(u->OstatniaTresc()));
    WoxValues opis{QStringLiteral("To jest aktualna treść tej umowy.")};
    // Adds a line with the moment and the time passed since, or nothing for a zero date. After a
    // generation, for example, Edytowana is 0 and only the "Wygenerowana:" line appears.
    auto chwila = [&](const QString& slowo, TDateTime kiedy) {
        if (kiedy == 0)
            return;
        opis.push_back(QStringLiteral("\r\n"));
        opis.push_back(slowo);
        opis.push_back(DateTimeText(1, kiedy));
        opis.push_back(QString(QStringLiteral("(") + ElapsedText(1, kiedy) + QStringLiteral(").")));
    };
    chwila(QStringLiteral("Wygenerowana:"), u->Wygenerowana());
    chwila(QStringLiteral("Edytowana:"), u->Edytowana());
    opis.push_back(QStringLiteral("\r\n"));
    opis.push_back(QStringLiteral("Kliknij dwukrotnie, aby edytować tę treść."));
    // The parts use the line ends of the message texts; the label needs bare line feeds.
    lbWygenerowana->setText(JoinScalarValues(opis).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Opens the stored HTML, not the plain text visible in the memo, so the markup survives the edit.
// Cancelling the box or refusing the confirmation leaves text and dates as they were.
void TeUmowa::mZapisanaTrescDblClick()
{
    TwoxMegaInputBoxResult r;
    woxMegaInputBox(QStringLiteral("Edycja treści umowy"), QString(), QStringLiteral("Treść umowy"), QString(), umowa_->OstatniaTresc(), r);
    if (!r.ok || !MsgAsk(QStringLiteral("Czy ustawić nową treść?"), true))
        return;
    umowa_->SetOstatniaTresc(r.text);
    umowa_->SetEdytowana(Now());
    // The text no longer is what the generator produced, so its generation date is cleared along
    // with setting the edit date.
    umowa_->SetWygenerowana(0);
    tsTrescShow();
}

// Returning true consumes the double click, so the memo does not also select the word under the
// cursor. Everything else goes on to the base class.
bool TeUmowa::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mZapisanaTresc->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        RunHandler([this] { mZapisanaTrescDblClick(); });
        return true;
    }
    return TwoxForm::eventFilter(watched, event);
}

// Blocks until the window closes and returns true only after "Gotowe" went through. The window is
// a local object, so its destructor has already detached the panels when the caller gets the
// contract back.
bool TeUmowa::Pokaz(TUmowa& umowa)
{
    TeUmowa okno(TwoxForm::MainForm);
    okno.Ustaw(&umowa);
    return okno.exec() == QDialog::Accepted;
}

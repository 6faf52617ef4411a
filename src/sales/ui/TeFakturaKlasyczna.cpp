/*
 * Edits one sales document in its traditional, non-KSeF form, in a modal window that works
 * straight on the caller's TFaktura. Edytuj creates the window, hands it the document through
 * Ustaw and runs it; FormShow then fills the controls and takes a snapshot of the document's
 * state. Property grids and party panels are bound to the document, while the text fields reach it
 * through ZapiszPola. Changes to lines or currency go into the document at once, after which
 * OdswiezPozycje refills the grid and the sums from it. Both closing buttons and reject first run
 * ZapiszPola, and reject compares the result with the snapshot.
 */
#include "sales/ui/TeFakturaKlasyczna.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/woxPanelPlatnosci.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxZamowienia.h"
#include "printing/qr/ui/TeQR.h"
#include "registers/algo.h"
#include "registers/woxdef_Waluty.h"
#include "sales/ui/woxKontrolkiEdytora.h"
#include "sales/ui/woxPozycjeEdytora.h"
#include "sales/woxAnalizaFiskalna.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxLaczeFiskalne.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxOdswiezPoWyjsciu.h"
#include "ui/woxPageControl.h"
#include "ui/woxPanelObiektu.h"
#include "ui/woxPropGrid.h"
#include "warehouse/woxDef_Procedury.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// the settings' option: invoices are fiscalised on an outside device
constexpr int OpcjaFiskalizacjaZewnetrzna = 145;

// Column numbers of the lines grid sg, counted from fkkLp = 0 to fkkBrutto = 16. The list of
// headers in zbuduj has the same 17 entries in the same order, and OdswiezPozycje, the footer and
// the colouring address cells by these names. A column added or moved here must be added or moved
// in the headers too, or values land under the wrong caption.
enum KolumnyKlasyczne {
    fkkLp, fkkMag, fkkGTU, fkkCN, fkkNazwa, fkkIlosc, fkkRuch, fkkRuchy, fkkBrakuje, fkkJm, fkkCena, fkkVAT, fkkRabatProc,
    fkkCenaJedn, fkkRabat, fkkNetto, fkkBrutto
};

// Marks used by the cell colouring in zbuduj: yellow is the background of a missing amount, red
// serves as its font or as the background of a stock shortage, and blue is the font for procedure
// lines and for goods with no warehouse link.
const QColor kolorBrakuKl(255, 214, 74);
const QColor kolorCzerwonyKl(203, 63, 26);
const QColor kolorNiebieskiKl(32, 114, 174);

// The movement a goods line of this document should make: + for a receipt, - otherwise.
Currency oczekiwanyRuch(const TFaktura& dok, const TTowar& t)
{
    // Only direction 2 keeps the sign. With any other direction a quantity of 5 becomes -5, and a
    // negative quantity of -2 becomes +2, so goods coming back on such a document count as a
    // receipt.
    return dok.KierunekMagazynowy() == 2 ? t.Ilosc() : -t.Ilosc();
}

} // namespace

// The widgets are built before any document is known, so zbuduj may create and wire them but not
// read dok_. Filling waits for OnShow, by which time Ustaw has been called.
TeFakturaKlasyczna::TeFakturaKlasyczna(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFakturaKlasyczna"));
    setWindowTitle(QStringLiteral("Faktura"));
    setMinimumSize(1180, 700);
    zbuduj();
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The document outlives this window, so each panel it was given has to be taken back here, before
// the base class destroys the child widgets. Otherwise the document would keep pointers to panels
// that no longer exist.
TeFakturaKlasyczna::~TeFakturaKlasyczna()
{
    // Filling the lines grid from an empty list leaves it with no rows standing for the document's
    // lines while the window is being taken apart.
    TwoxObjectList pusta;
    if (sg)
        WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &pusta, 0, false, nullptr, this);
    // dok_ stays null when the window was created but never given a document; there is nothing to
    // detach then.
    if (dok_) {
        dok_->AttachNadawcaPanel(nullptr);
        dok_->AttachOdbiorcaPanel(nullptr);
        dok_->PodlaczPanelOdbiorcy(nullptr);
        dok_->PodlaczPanelPlatnika(nullptr);
        dok_->PodlaczPanelPlatnosci(nullptr);
    }
    // the books grid reads the booking view, which goes before the grid does
    if (ksiegi)
        ksiegi->ClearItems();
}

// Creates all the pages whether or not they suit the document, since that is not known yet;
// FormShow hides those that do not apply. The handlers wired at the end run later, and the ones
// that filling itself can set off test wypelniony_ first.
void TeFakturaKlasyczna::zbuduj()
{
    auto* uklad = new QVBoxLayout(this);
    auto* podzial = new QSplitter(Qt::Vertical, this);
    uklad->addWidget(podzial, 1);

    pcF = new TwoxPageControl(podzial);
    pcF->setObjectName(QStringLiteral("pcF"));
    tsFaktura = new QWidget(pcF);
    auto* f = new QVBoxLayout(tsFaktura);
    lbNumer = LinkEdytora(tsFaktura, QString(), "lbNumer");
    f->addWidget(lbNumer);
    auto* fr = new QHBoxLayout;
    pNabywca = PanelDanychEdytora(tsFaktura, QStringLiteral("Dane kontrahenta:"), "pNabywca", 110);
    pNabywca->SetWyszukuj(true);
    fr->addWidget(pNabywca, 1);
    uf = SiatkaEdytora(tsFaktura, "uf");
    fr->addWidget(uf, 1);
    f->addLayout(fr, 1);
    lbBaner = new QLabel(QStringLiteral("Faktura klasyczna nie zawiera danych wymaganych do KSEF.\n"
                                        "Nie będzie mogła być wykorzystana w KSEF ani zamieniona na fakturę KSEF."),
                         tsFaktura);
    lbBaner->setObjectName(QStringLiteral("lbBaner"));
    f->addWidget(lbBaner);
    pcF->addTab(tsFaktura, QStringLiteral("Faktura"));

    tsKOR = new QWidget(pcF);
    kor = SiatkaEdytora(tsKOR, "kor");
    // The correction page only shows data. Its grid is disabled and is also left out of the grids
    // that ZapiszPola applies, so a row made editable here would need both changed.
    kor->setEnabled(false);
    (new QVBoxLayout(tsKOR))->addWidget(kor);
    pcF->addTab(tsKOR, QStringLiteral("KOR"));

    tsDane = new QWidget(pcF);
    auto* d = new QHBoxLayout(tsDane);
    pSprzedawca = PanelDanychEdytora(tsDane, QStringLiteral("Dane wystawcy:"), "pSprzedawca", 110);
    pSprzedawca->SetButtonWybierz(false);
    pOdbiorca = PanelDanychEdytora(tsDane, QStringLiteral("Inny odbiorca?"), "pOdbiorca", 110);
    pPlatnik = PanelDanychEdytora(tsDane, QStringLiteral("Inny płatnik?"), "pPlatnik", 110);
    for (TWoxPanelDane* p : {pSprzedawca, pOdbiorca, pPlatnik})
        d->addWidget(p);
    pcF->addTab(tsDane, QStringLiteral("Dane"));

    tsOpisy = new QWidget(pcF);
    auto* o = new QVBoxLayout(tsOpisy);
    eTekstPrzed = TwoxEdit::Opisany(tsOpisy, QStringLiteral("Opis faktury:"));
    eTekstPrzed->setObjectName(QStringLiteral("eTekstPrzed"));
    eTekstPo = TwoxEdit::Opisany(tsOpisy, QStringLiteral("Opis po fakturze:"));
    eTekstPo->setObjectName(QStringLiteral("eTekstPo"));
    eStopka = TwoxEdit::Opisany(tsOpisy, QStringLiteral("Tekst na dole dokumentu:"));
    eStopka->setObjectName(QStringLiteral("eStopka"));
    for (TwoxEdit* e : {eTekstPrzed, eTekstPo, eStopka})
        o->addWidget(e);
    o->addStretch(1);
    pcF->addTab(tsOpisy, QStringLiteral("Opisy"));

    tsUmowa = new QWidget(pcF);
    auto* um = new QVBoxLayout(tsUmowa);
    lbZalaczniki = LinkEdytora(tsUmowa, QStringLiteral("Załączniki"), "lbZalaczniki");
    um->addWidget(lbZalaczniki);
    umowa = SiatkaEdytora(tsUmowa, "umowa");
    um->addWidget(umowa, 1);
    pcF->addTab(tsUmowa, QStringLiteral("Umowa"));

    tsOpcje = new QWidget(pcF);
    auto* op = new QHBoxLayout(tsOpcje);
    opcje = SiatkaEdytora(tsOpcje, "opcje");
    op->addWidget(opcje, 2);
    auto* waluta = new QVBoxLayout;
    // the currency panel: every field read-only, the currency's own button chooses it
    auto poleWaluty = [this](const QString& napis, const char* nazwa) {
        TwoxEdit* e = TwoxEdit::Opisany(tsOpcje, napis);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetReadOnly(true);
        return e;
    };
    eWaluta = poleWaluty(QStringLiteral("Waluta:"), "eWaluta");
    eWaluta->SetAlgo(algoWalutaISO);
    eWaluta->SetButton(true);
    eNazwaWaluty = poleWaluty(QStringLiteral("Nazwa waluty:"), "eNazwaWaluty");
    eDataKursu = poleWaluty(QStringLiteral("na dzień:"), "eDataKursu");
    eKurs = poleWaluty(QStringLiteral("Kurs do złotego:"), "eKurs");
    eTabela = poleWaluty(QStringLiteral("według tabeli:"), "eTabela");
    eJednostki = poleWaluty(QStringLiteral("za jednostkę:"), "eJednostki");
    lbWybierzWalute = LinkEdytora(tsOpcje, QStringLiteral("Wybierz walutę"), "lbWybierzWalute");
    lbKursZReki = LinkEdytora(tsOpcje, QStringLiteral("Kurs z ręki"), "lbKursZReki");
    for (TwoxEdit* e : {eWaluta, eNazwaWaluty, eDataKursu, eKurs, eTabela, eJednostki})
        waluta->addWidget(e);
    waluta->addWidget(lbWybierzWalute);
    waluta->addWidget(lbKursZReki);
    waluta->addStretch(1);
    op->addLayout(waluta, 1);
    pcF->addTab(tsOpcje, QStringLiteral("Opcje"));

    tsPlatnosc = new QWidget(pcF);
    platnosc = SiatkaEdytora(tsPlatnosc, "platnosc");
    (new QVBoxLayout(tsPlatnosc))->addWidget(platnosc);
    pcF->addTab(tsPlatnosc, QStringLiteral("Płatność"));

    tsKsiegi = new QWidget(pcF);
    auto* k = new QVBoxLayout(tsKsiegi);
    lbFormula = LinkEdytora(tsKsiegi, QStringLiteral("Formuła księgowania"), "lbFormula");
    k->addWidget(lbFormula);
    ksiegi = SiatkaEdytora(tsKsiegi, "ksiegi");
    k->addWidget(ksiegi, 1);
    pcF->addTab(tsKsiegi, QStringLiteral("Księgi"));

    // ---- lower part ----
    auto* dol = new QWidget(podzial);
    auto* l = new QVBoxLayout(dol);
    auto* pasek = new QHBoxLayout;
    bTowar = LinkEdytora(dol, QStringLiteral("Towar z magazynu"), "bTowar");
    bUsluga = LinkEdytora(dol, QStringLiteral("Usługa"), "bUsluga");
    bProcedura = LinkEdytora(dol, QStringLiteral("Procedura"), "bProcedura");
    eCzytnik = new TwoxCzytnikEdit(dol);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    eCzytnik->setMaximumWidth(180);
    cbRuchy = new QCheckBox(QStringLiteral("Ruchy"), dol);
    cbRuchy->setObjectName(QStringLiteral("cbRuchy"));
    pObiekt = new TWoxPanelObiektu(dol);
    pObiekt->setObjectName(QStringLiteral("pObiekt"));
    lbSuma = new QLabel(dol);
    lbSuma->setObjectName(QStringLiteral("lbSuma"));
    for (QWidget* w : std::initializer_list<QWidget*>{bTowar, bUsluga, bProcedura, eCzytnik, cbRuchy, pObiekt})
        pasek->addWidget(w);
    pasek->addStretch(1);
    pasek->addWidget(lbSuma);
    l->addLayout(pasek);
    sg = new TwoxGrid(dol);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList naglowki{QStringLiteral("lp"),     QStringLiteral("mag"),     QStringLiteral("GTU"),   QStringLiteral("CN"),
                               QStringLiteral("nazwa"),  QStringLiteral("ilość"),   QStringLiteral("ruch"),  QStringLiteral("ruchy"),
                               QStringLiteral("brakuje"), QStringLiteral("jm"),     QStringLiteral("cena"),  QStringLiteral("VAT"),
                               QStringLiteral("rabat %"), QStringLiteral("cena jedn."), QStringLiteral("rabat"), QStringLiteral("netto"),
                               QStringLiteral("brutto")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // The name column gets 260 pixels and the line number 32; the others start at 70 and are shown
    // or hidden later by OdswiezPozycje according to what the lines contain.
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == fkkNazwa ? 260 : i == fkkLp ? 32 : 70);
    sg->Loaded();
    BezSumyCenJednostkowych(sg, {fkkCena, fkkCenaJedn});
    // Under the lines stand the invoice's own totals (VAT by rate on the sums): a column of
    // line nets worked back from gross prices may add up a grosz apart.
    sg->OnFooterText = [this](TwoxGrid*, int kol, QString& tekst) {
        // Example: three lines of 9.99 gross at 23% show a net of 8.12 each, which adds up to
        // 24.36, while the net of the 29.97 total is 24.37. The footer shows the document's
        // figure. For an empty document, for a correction and for the other columns the function
        // returns false and leaves the text alone.
        if (!dok_ || dok_->IlePozycji() == 0)
            return false;
        if ((kol == fkkNetto || kol == fkkBrutto) && !dok_->Korekta()) {
            tekst = FormatAmount(kol == fkkNetto ? dok_->Netto() : dok_->Brutto(), 2);
            return true;
        }
        return false;
    };
    IloscSumowanaWJednejMierze(sg, fkkIlosc);
    // the panel's add and change work on the document's lines, which live in no store of their own
    pObiekt->SetGrid(sg);
    pObiekt->On_Dodaj = [this](TwoxGrid*, TWoxBaseObject*) { RunHandler([this] { DodajZRekiClick(); }); };
    pObiekt->On_Zmien = [this](TwoxGrid*, TWoxBaseObject*) { RunHandler([this] { ZmienPozycjeClick(); }); };
    // a line added by mistake must be removable before the document is stored
    pObiekt->SetLabelTypeSet({ltDodaj, ltZmien, ltUsun});
    pObiekt->On_Usun = [this](TwoxGrid*, TWoxBaseObject*) { RunHandler([this] { UsunPozycjeClick(); }); };
    pObiekt->Loaded();
    l->addWidget(sg, 1);
    auto* sumy = new QHBoxLayout;
    sgSumy = new TwoxGrid(dol);
    sgSumy->setObjectName(QStringLiteral("sgSumy"));
    sgSumyKorekty = new TwoxGrid(dol);
    sgSumyKorekty->setObjectName(QStringLiteral("sgSumyKorekty"));
    sumy->addWidget(sgSumy, 2);
    sumy->addWidget(sgSumyKorekty, 2);
    pPlatnosc = new TWoxPanelPlatnosci(dol);
    pPlatnosc->setObjectName(QStringLiteral("pPlatnosc"));
    pPlatnosc->Loaded();
    // Beside the sums, so the document's header keeps its room on a low screen; the panel
    // places its fields itself and asks for the height its last line needs.
    pPlatnosc->setMinimumWidth(360);
    // The height limit is read once, after pPlatnosc->Loaded(), because the panel's size hint
    // depends on the fields it has placed. Moving this loop above that call would cap the two sum
    // grids by an unfinished panel.
    for (TwoxGrid* g : {sgSumy, sgSumyKorekty})
        g->setMaximumHeight(pPlatnosc->minimumSizeHint().height());
    sumy->addWidget(pPlatnosc, 3);
    l->addLayout(sumy);
    auto* linki = new QHBoxLayout;
    lbSchemat = new QLabel(dol);
    lbSchemat->setObjectName(QStringLiteral("lbSchemat"));
    lbQR = LinkEdytora(dol, QStringLiteral("QR do płatności mobilnej"), "lbQR");
    lbPrzelicz = LinkEdytora(dol, QStringLiteral("Przelicz fakturę"), "lbPrzelicz");
    lbWaluta2 = LinkEdytora(dol, QStringLiteral("Wybierz walutę"), "lbWaluta2");
    lbRuchy = LinkEdytora(dol, QStringLiteral("Ruchy magazynowe"), "lbRuchy");
    linki->addWidget(lbSchemat);
    for (QWidget* w : std::initializer_list<QWidget*>{lbQR, lbPrzelicz, lbWaluta2, lbRuchy})
        linki->addWidget(w);
    linki->addStretch(1);
    bWystawZBrudnopisu = new QPushButton(QStringLiteral("Wystaw fakturę z tego brudnopisu"), dol);
    bWystawZBrudnopisu->setObjectName(QStringLiteral("bWystawZBrudnopisu"));
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), dol);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    // As the dialog's default button this one is pressed by Enter whenever the focused control
    // does not take the key for itself, so Enter in a plain text field runs bGotoweClick.
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(110);
    linki->addWidget(bWystawZBrudnopisu);
    linki->addWidget(bGotowe);
    l->addLayout(linki);
    podzial->setStretchFactor(0, 2);
    podzial->setStretchFactor(1, 3);

    // ---- actions ----
    auto akcja = [this](const QString& caption, QKeySequence klawisz, std::function<void()> handler) {
        auto* a = new QAction(caption, this);
        if (!klawisz.isEmpty())
            a->setShortcut(klawisz);
        connect(a, &QAction::triggered, this, [handler] { RunHandler(handler); });
        sg->addAction(a);
        addAction(a);
    };
    // With this policy Qt builds the grid's context menu from its list of actions, so the order of
    // the akcja calls below is the order of the menu.
    sg->setContextMenuPolicy(Qt::ActionsContextMenu);
    akcja(QStringLiteral("Dodaj pozycję z ręki"), QKeySequence(Qt::Key_Insert), [this] { DodajZRekiClick(); });
    akcja(QStringLiteral("Dodaj pozycję z magazynu"), QKeySequence(Qt::Key_F3), [this] { DodajZMagazynuClick(false); });
    akcja(QStringLiteral("Dodaj usługę"), QKeySequence(), [this] { DodajZMagazynuClick(true); });
    // the code in the reader edit, as its Enter and its button take it
    akcja(QStringLiteral("Wstaw do faktury"), QKeySequence(), [this] { CzytnikClick(); });
    akcja(QStringLiteral("Zmień tę pozycję"), QKeySequence(), [this] { ZmienPozycjeClick(); });
    akcja(QStringLiteral("W górę"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { PrzesunClick(-1); });
    akcja(QStringLiteral("W dół"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { PrzesunClick(1); });
    // The grid is refilled only when a line is selected and UsunPowiazanieMagazynowe returned
    // true; otherwise nothing on the screen has to change.
    akcja(QStringLiteral("Usuń powiązanie magazynowe"), QKeySequence(), [this] {
        if (TTowar* t = wybrana(); t && UsunPowiazanieMagazynowe(*t))
            OdswiezPozycje();
    });
    akcja(QStringLiteral("Przyjmij reklamację..."), QKeySequence(), [this] {
        // The code below counts on MsgErrorAbortJoin and FunkcjaNiedostepna not returning: after
        // them wybrana() is dereferenced and the hook is called with no further test. The same
        // holds for the formula action, which calls its hook right after the check.
        if (nowy_ || !wybrana())
            MsgErrorAbortJoin({QStringLiteral("Reklamację można wystawić wyłącznie do towaru z faktury, która została już wystawiona."),
                               QStringLiteral("\r\n"), QStringLiteral("To jest nowa faktura.")});
        if (!ReklamacjaPozycjiHook)
            FunkcjaNiedostepna(QStringLiteral("Reklamacje"));
        if (ReklamacjaPozycjiHook(*wybrana()))
            MsgInfo(QStringLiteral("Wystawioną reklamację znajdziesz w module Reklamacje. "));
    });
    akcja(QStringLiteral("Formuła księgowania tej pozycji"), QKeySequence(Qt::CTRL | Qt::Key_K), [this] {
        if (TTowar* t = wybrana()) {
            if (!PozycjeHooks.EdytujFormuleKsiegowania)
                FunkcjaNiedostepna(QStringLiteral("Formuła księgowania"));
            PozycjeHooks.EdytujFormuleKsiegowania(*t);
            OdswiezPozycje();
        }
    });
    akcja(QStringLiteral("Waluta..."), QKeySequence(), [this] { WalutaClick(); });
    akcja(QStringLiteral("Usuń pozycję"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { UsunPozycjeClick(); });

    // Gives a link its click handler. The handler is copied into the closure, so it stays valid
    // after zbuduj returns, and it runs through RunHandler like the other commands of the window.
    auto klik = [](T_woxLabel* lb, std::function<void()> handler) {
        lb->OnClick = [handler](T_woxLabel*) { RunHandler(handler); };
    };
    klik(lbNumer, [this] { lbNumerClick(); });
    klik(bTowar, [this] { DodajZMagazynuClick(false); });
    klik(bUsluga, [this] { DodajZMagazynuClick(true); });
    // The document is told of the change only if a procedure was really inserted, but the grid is
    // refilled either way.
    klik(bProcedura, [this] {
        if (WstawProcedureDoDokumentu(*dok_))
            dok_->Changed();
        OdswiezPozycje();
    });
    klik(lbWybierzWalute, [this] { WalutaClick(); });
    eWaluta->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { WalutaClick(); }); };
    klik(lbWaluta2, [this] { WalutaClick(); });
    klik(lbKursZReki, [this] { KursRecznyClick(); });
    klik(lbQR, [this] { QRClick(); });
    // Recalculating needs no code of its own: OdswiezPozycje asks the document again for the
    // amounts of the lines and for the totals.
    klik(lbPrzelicz, [this] { OdswiezPozycje(); });
    klik(lbRuchy, [this] { dok_->PokazRuchy(); });
    klik(lbZalaczniki, [this] { dok_->PokazZalaczniki(); });
    // The booking page is rebuilt at once because the tab handler below does not rebuild it when
    // it is opened, so changed formulas would stay out of sight.
    klik(lbFormula, [this] {
        if (dok_->EdytujFormulyKsiegowania())
            zbudujKsiegi();
    });
    // The reader's button, its own accepted event and Enter all lead to CzytnikClick, which
    // empties the field as it reads it. Should two of these events come from one scan, the second
    // finds no code left.
    eCzytnik->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { CzytnikClick(); }); };
    eCzytnik->OnAccepted = [this](T_woxEdit*) { RunHandler([this] { CzytnikClick(); }); };
    connect(eCzytnik, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { CzytnikClick(); }); });
    connect(cbRuchy, &QCheckBox::clicked, this, [this] {
        if (wypelniony_)
            RunHandler([this] { OdswiezPozycje(); });
    });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(bWystawZBrudnopisu, &QPushButton::clicked, this, [this] { RunHandler([this] { bWystawZBrudnopisuClick(); }); });
    sg->OnClick = [this](QObject*) { RunHandler([this] { OdswiezSumy(); }); };
    OdswiezPoWyjsciu(sg, [this] {
        if (wypelniony_)
            OdswiezPozycje();
    });
    // What Edytuj reports is not looked at, so the grid is refilled also when the line's window
    // was dismissed. With no line selected this is just a refresh.
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            if (TTowar* t = wybrana())
                t->Edytuj();
            OdswiezPozycje();
        });
    };
    // Decides the colours of one cell; later tests override earlier ones. Rows whose object is not
    // a TTowar keep the grid's own look, as does the whole grid before a document is set.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool, QColor& brush, QColor& font, bool& bold, QFont&) {
        const auto* t = dynamic_cast<const TTowar*>(obj);
        if (!t || !dok_)
            return;
        if (!t->GUID_Procedury().isEmpty())
            font = kolorNiebieskiKl;
        // A service gets one background across its row and leaves here, so the quantity and
        // zero-amount warnings below concern goods only. The blue font of a procedure line, set
        // just above, remains.
        if (t->Usluga()) {
            brush = KolorUslugiEdytora;
            return;
        }
        // The tests run from the gravest down, and only for a document not stored yet. Quantity 0
        // or less gives red on yellow, whatever the stock. Quantity 3 with 2 in the linked
        // warehouse gives bold white on red. A quantity of goods without a warehouse link is just
        // bold blue, as there is no stock to compare with.
        if (kol == fkkIlosc && nowy_) {
            if (t->Ilosc() <= Currency()) {
                brush = kolorBrakuKl;
                font = kolorCzerwonyKl;
            } else if (!t->GUID_Magazynu().isEmpty() && t->AktualnyStanTowaruMagazynu() < t->Ilosc()) {
                brush = kolorCzerwonyKl;
                font = Qt::white;
                bold = true;
            } else if (t->GUID_Magazynu().isEmpty()) {
                font = kolorNiebieskiKl;
                bold = true;
            }
        }
        // These marks apply to stored documents too: a zero price, net or gross is highlighted in
        // its own cell only. In a correction the amounts tested are those shown on the invoice for
        // that line.
        if ((kol == fkkCena && t->Cena().isZero()) || (kol == fkkNetto && t->NettoNaFakturze().isZero()) ||
            (kol == fkkBrutto && t->BruttoNaFakturze().isZero())) {
            brush = kolorBrakuKl;
            font = kolorCzerwonyKl;
        }
    };
    // The document must learn of the new buyer first, because the payment panel is then filled
    // from dok_->Nabywca(). Without the wypelniony_ test, FormShow loading the panel could be
    // taken for a change made by the user.
    pNabywca->OnChange = [this](QObject*) {
        RunHandler([this] {
            if (!wypelniony_)
                return;
            dok_->PanelNotify(pNabywca);
            if (!pPlatnosc->isHidden())
                pPlatnosc->Pokaz(dok_->Nabywca());
        });
    };
    // Works like the buyer's handler, but passes on only the issuer's account, read from the
    // document after it has taken over the panel's data.
    pSprzedawca->OnChange = [this](QObject*) {
        RunHandler([this] {
            if (!wypelniony_)
                return;
            dok_->PanelNotify(pSprzedawca);
            if (!pPlatnosc->isHidden())
                pPlatnosc->SetKonto(dok_->Sprzedawca()->Konto());
        });
    };
    // An emptied panel means there is no separate recipient, so null is passed instead of a blank
    // set of data. The payer's handler below follows the same rule.
    pOdbiorca->OnChange = [this](QObject*) {
        RunHandler([this] {
            if (wypelniony_)
                dok_->UstawOdbiorce(pOdbiorca->IsEmpty() ? nullptr : pOdbiorca->Dane());
        });
    };
    pPlatnik->OnChange = [this](QObject*) {
        RunHandler([this] {
            if (wypelniony_)
                dok_->UstawPlatnika(pPlatnik->IsEmpty() ? nullptr : pPlatnik->Dane());
        });
    };
    // Pages are rebuilt from the document each time they are opened, so they show values changed
    // meanwhile on other pages or in other windows. FormShow moves tabs about and so raises this
    // signal itself; the wypelniony_ test keeps those early signals from building pages before
    // their time.
    connect(pcF, &QTabWidget::currentChanged, this, [this](int) {
        RunHandler([this] {
            if (!wypelniony_)
                return;
            QWidget* w = pcF->currentWidget();
            if (w == tsFaktura)
                zbudujUf();
            else if (w == tsUmowa)
                zbudujUmowe();
            else if (w == tsOpcje)
                zbudujOpcje();
            else if (w == tsPlatnosc)
                zbudujPlatnosc();
        });
    });
}

// Returns true only when the window closed through accept(). After false the document need not be
// as it was: reject has already written the fields into it, lines are edited in place, and this
// window does not put earlier values back.
bool TeFakturaKlasyczna::Edytuj(TFaktura& dokument)
{
    TeFakturaKlasyczna okno;
    okno.Ustaw(&dokument);
    return okno.exec() == QDialog::Accepted;
}

// Has to be called before the window is shown. nowy_ is settled here, once: it tells whether the
// document had no store when editing began, and the number link, the reader, the payment panel and
// the saving all depend on it.
void TeFakturaKlasyczna::Ustaw(TFaktura* dokument)
{
    dok_ = dokument;
    nowy_ = dok_ && dok_->HasNoStore();
}

// Fills the window from the document, in an order that matters: handlers are muted, panels
// attached, the kind of payment page chosen, the tabs arranged and the grids built. Only then are
// the handlers enabled and the starting state recorded. Without a document it does nothing, and
// wypelniony_ stays false.
void TeFakturaKlasyczna::FormShow()
{
    if (!dok_)
        return;
    wypelniony_ = false;
    bWystawZBrudnopisu->setVisible(dok_->Brudnopis());
    setWindowTitle(JoinScalarValues({dok_->NazwaDokumentu(), dok_->DopisekDokumentu()}));
    eTekstPrzed->setText(dok_->TekstPrzed());
    eTekstPo->setText(dok_->TekstPO());
    eStopka->setText(dok_->StopkaFaktury());
    pcF->setCurrentIndex(0);
    lbNumer->setVisible(!dok_->Brudnopis());
    // The names mislead here: the document's AttachOdbiorcaPanel takes the buyer's panel, while
    // the separate recipient of the goods goes to PodlaczPanelOdbiorcy a few lines below. Swapping
    // the two would put one party's data in place of the other's.
    dok_->AttachNadawcaPanel(pSprzedawca);
    dok_->AttachOdbiorcaPanel(pNabywca);
    // An existing recipient is shown before the panel is connected to the document; with none, the
    // panel stays as it was built. The payer is treated the same way.
    if (TDane* o = dok_->OdbiorcaTowaru())
        pOdbiorca->ShowDane(o, dok_);
    dok_->PodlaczPanelOdbiorcy(pOdbiorca);
    if (TDane* p = dok_->Platnik())
        pPlatnik->ShowDane(p, dok_);
    dok_->PodlaczPanelPlatnika(pPlatnik);
    PokazWalute();
    // Payment is edited in one of two places. A new document with no receipt behind it uses the
    // panel beside the sums; any other uses the grid on the payment tab, which is hidden in the
    // first case.
    if (nowy_ && dok_->GUID_Paragonu().isEmpty()) {
        pPlatnosc->setVisible(true);
        dok_->PodlaczPanelPlatnosci(pPlatnosc);
    } else {
        pPlatnosc->setVisible(false);
        dok_->PodlaczPanelPlatnosci(nullptr);
    }
    // Together with the line that hides the link for drafts, this leaves lbNumer visible only on a
    // new document that is not a draft. A stored one shows its number as a row built by zbudujUf,
    // and it also loses the barcode field.
    if (nowy_) {
        pokazNumer();
    } else {
        lbNumer->setVisible(false);
        eCzytnik->setVisible(false);
    }
    // a page that does not apply goes last, its tab hidden
    auto ukryj = [this](QWidget* strona, bool widoczna) {
        if (widoczna)
            return;
        // removeTab does not delete the page widget, so it can be added again at the end. The
        // title has to be given anew, and the expression knows just the three pages passed below;
        // another page would get the payment title.
        pcF->removeTab(pcF->indexOf(strona));
        pcF->addTab(strona, strona == tsKOR ? QStringLiteral("KOR") : strona == tsKsiegi ? QStringLiteral("Księgi") : QStringLiteral("Płatność"));
        pcF->setTabVisible(pcF->indexOf(strona), false);
    };
    // The first two pages exclude each other: a correction shows its own page and hides the
    // booking one, any other document does the opposite.
    ukryj(tsKOR, dok_->Korekta());
    ukryj(tsKsiegi, !dok_->Korekta());
    // isHidden reports the choice made above, whether or not the window is on the screen yet.
    // isVisible would also depend on the parents and could be false for a panel that is to be
    // shown.
    ukryj(tsPlatnosc, pPlatnosc->isHidden());
    pcF->setCurrentIndex(0);
    zbudujUf();
    zbudujUmowe();
    zbudujOpcje();
    if (pPlatnosc->isHidden())
        zbudujPlatnosc();
    if (dok_->Korekta())
        zbudujKorekte();
    else
        zbudujKsiegi();
    // From here on the handlers treat changes as the user's, so this stands after the last grid is
    // built.
    wypelniony_ = true;
    OdswiezPozycje();
    // Writing the untouched controls back may itself alter the document, so it is done once before
    // the snapshot. With the order reversed, closing an unchanged window could look like
    // abandoning changes.
    ZapiszPola();
    stanPoczatkowy_ = StanDokumentu(*dok_);
}

// A number already in the document counts as imposed; without one, the number that would come next
// is shown together with the invitation to click. The numbers are escaped because the caption is
// rich text: a "<" typed into a number would otherwise be read as markup.
void TeFakturaKlasyczna::pokazNumer()
{
    if (!dok_->Numer().isEmpty())
        lbNumer->SetCaption(QStringLiteral("Narzucony numer: <b>") + dok_->Numer().toHtmlEscaped() + QStringLiteral("</b>"));
    else
        lbNumer->SetCaption(QStringLiteral("Przewidywany numer: <b>") + dok_->KolejnyNumer().toHtmlEscaped() +
                            QStringLiteral("</b> Kliknij, aby narzucić inny numer."));
}

// The box opens with the next free number as its suggestion, while the imposed one, if any, stands
// in the caption. Cancelling changes nothing. After acceptance pokazNumer reads the document
// again, so the link shows what was really stored.
void TeFakturaKlasyczna::lbNumerClick()
{
    if (dok_->Brudnopis())
        return;
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Narzuć numer faktury ") + dok_->Numer();
    a.Label1 = QStringLiteral("Numer faktury");
    a.Text1 = dok_->KolejnyNumer();
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return;
    dok_->SetNumer(r.text1);
    pokazNumer();
}

// Builds the header rows of the first page. Rows name the document's properties as text, which the
// compiler does not check, so renaming a property means searching for its name in this and the
// other zbuduj methods.
void TeFakturaKlasyczna::zbudujUf()
{
    TFaktura* d = dok_;
    uf->ClearItems();
    uf->AddNaglowek(JoinScalarValues({d->NazwaDokumentu(), d->DopisekDokumentu()}));
    // A new document has no number row, since its number is shown and set through lbNumer. In a
    // draft the number and the issue date are passed as locked; both are given when the invoice is
    // issued from it.
    if (!nowy_)
        uf->AddProp(QStringLiteral("Numer faktury"), d, QStringLiteral("Numer"), pkString, d->Brudnopis());
    uf->AddProp(QStringLiteral("Data wystawienia"), d, QStringLiteral("DataWystawienia"), pkData, d->Brudnopis());
    uf->AddProp(QStringLiteral("- miejsce wystawienia"), d, QStringLiteral("MiejsceWystawienia"), pkString, false);
    uf->AddNaglowek(QStringLiteral("SPRZEDAŻ"));
    uf->AddProp(QStringLiteral("Data sprzedaży"), d, QStringLiteral("DataSprzedazy"), pkData, false);
    TPS* brutto = uf->AddProp(QStringLiteral("Ceny brutto"), d, QStringLiteral("WgCenBrutto"), pkBoolean, false);
    TPS* vat = uf->AddProp(QStringLiteral("VAT dla każdej pozycji"), d, QStringLiteral("VATdlaKazdejPozycji"), pkBoolean, false);
    uf->AddSlownik(QStringLiteral("GTU"), d, QStringLiteral("GTU"), SlownikGTU(), false);
    // The handler recognises its rows by the pointers returned by AddProp. ClearItems makes those
    // worthless, so the handler must be assigned again on each rebuild, as happens here. These two
    // settings bear on the amounts of all lines, hence the refill of the whole grid.
    uf->OnCellUpdated = [this, brutto, vat](TwoxPropGrid*, TPS* item, int, const QVariant&) {
        if (item == brutto || item == vat)
            RunHandler([this] { OdswiezPozycje(); });
    };
    uf->Rebuild();
}

void TeFakturaKlasyczna::zbudujUmowe()
{
    TFaktura* d = dok_;
    // When the document comes from an order object, the order's number and date belong to that
    // order and their rows are locked; otherwise they may be typed in by hand.
    const bool zZamowienia = d->Zamowienie() && d->Zamowienie()->JestKlasy("TZamowienie");
    umowa->ClearItems();
    umowa->AddNaglowek(QStringLiteral("POWIĄZANIA"));
    umowa->AddProp(QStringLiteral("Do dokumentu nr"), d, QStringLiteral("DoDokumentu"), pkString, false);
    umowa->AddProp(QStringLiteral("- z dnia"), d, QStringLiteral("DataOryginalnejFaktury"), pkDataStosunek, false);
    umowa->AddPropIfSet(QStringLiteral("Do zlecenia"), d, QStringLiteral("OpisZlecenia"), pkString);
    umowa->AddPropIfSet(QStringLiteral("- pojazd"), d, QStringLiteral("NumerPojazdu"), pkString);
    umowa->AddPropIfSet(QStringLiteral("- opis"), d, QStringLiteral("OpisPojazdu"), pkString);
    umowa->AddPropIfSet(QStringLiteral("Do zamówienia"), d, QStringLiteral("OpisZamowienia"), pkString);
    umowa->AddProp(QStringLiteral("Numer zamówienia"), d, QStringLiteral("NumerZamowienia"), pkString, zZamowienia);
    umowa->AddProp(QStringLiteral("- z dnia"), d, QStringLiteral("DataZamowienia"), pkDataStosunek, zZamowienia);
    WierszJesliTak(umowa, QStringLiteral("Wystawiono z brudnopisu"), d, QStringLiteral("WystawionozBrudnopisu"));
    umowa->AddNaglowek(QStringLiteral("UMOWA"));
    umowa->AddProp(QStringLiteral("Numer umowy"), d, QStringLiteral("NumerUmowy"), pkString, false);
    umowa->AddSlownik(QStringLiteral("Handlowiec"), d, QStringLiteral("Handlowiec"), SlownikWgNazwy(QStringLiteral("Handlowcy")), false);
    umowa->AddNaglowek(QStringLiteral("DOSTAWA"));
    umowa->AddProp(QStringLiteral("Data dostawy"), d, QStringLiteral("DataWysylkiWZ_PrzyjeciaPZ"), pkDataStosunek, false);
    umowa->AddSlownik(QStringLiteral("Forma dostawy"), d, QStringLiteral("FormaDostawy"), SlownikWgNazwy(QStringLiteral("Formy dostawy")),
                      false);
    umowa->AddSlownik(QStringLiteral("- kurier"), d, QStringLiteral("Kurier"), SlownikWgNazwy(QStringLiteral("Kurierzy")), false);
    umowa->AddProp(QStringLiteral("- numer listu przewozowego"), d, QStringLiteral("NrListuPrzewozowego"), pkString, false);
    umowa->AddProp(QStringLiteral("- waga opakowania (tara) g"), d, QStringLiteral("Tara"), pkInteger, false);
    umowa->Rebuild();
}

void TeFakturaKlasyczna::zbudujOpcje()
{
    TFaktura* d = dok_;
    opcje->ClearItems();
    opcje->AddNaglowek(QStringLiteral("SPRZEDAŻ"));
    opcje->AddProp(QStringLiteral("Sprzedaż od"), d, QStringLiteral("SprzedazOd"), pkData, false);
    opcje->AddProp(QStringLiteral("- pełny miesiąc (usługi ciągłe)"), d, QStringLiteral("TylkoMiesiacSprzedazy"), pkBoolean, false);
    opcje->AddProp(QStringLiteral("Nazwa pola daty sprzedaży"), d, QStringLiteral("InnaNazwaDatySprzedazy"), pkString, false);
    opcje->AddNaglowek(QStringLiteral("STATUS"));
    WierszJesliTak(opcje, QStringLiteral("Oznaczona"), d, QStringLiteral("Oznaczona"));
    WierszJesliTak(opcje, QStringLiteral("Dokument oczekujący"), d, QStringLiteral("_Oczekujaca"));
    // One of three conditions is enough: the document is already fiscalised, a device is
    // configured, or outside fiscalisation is switched on. An invoice fiscalised earlier therefore
    // keeps showing its receipt data after the device is removed from the settings.
    if (d->Zafiskalizowana() || TUstawieniaLacza::Czytaj().JestFiskalizacja() || OpcjaFlaga(OpcjaFiskalizacjaZewnetrzna)) {
        opcje->AddNaglowek(QStringLiteral("FISKALIZACJA"));
        opcje->AddProp(QStringLiteral("Zafiskalizowano"), d, QStringLiteral("Zafiskalizowana"), pkBoolean, false);
        opcje->AddProp(QStringLiteral("- dzień i godzina"), d, QStringLiteral("DataGodzinaFiskalizacji"), pkDataCzas, false);
        opcje->AddProp(QStringLiteral("- numer paragonu"), d, QStringLiteral("NrParagonuFiskalnego"), pkString, false);
    }
    opcje->AddNaglowek(QStringLiteral("TYP DOKUMENTU"));
    // The rows on the document's type appear only when they hold, and then locked: they tell what
    // the document is and are not a way to convert it.
    if (d->JestProForma())
        opcje->AddProp(QStringLiteral("Pro-forma"), d, QStringLiteral("_ProForma"), pkBoolean, true);
    if (d->Brudnopis())
        opcje->AddProp(QStringLiteral("Brudnopis"), d, QStringLiteral("Brudnopis"), pkBoolean, true);
    if (d->Duplikat())
        opcje->AddProp(QStringLiteral("Duplikat"), d, QStringLiteral("Duplikat"), pkBoolean, true);
    if (d->FakturaUnijna())
        opcje->AddProp(QStringLiteral("Faktura unijna"), d, QStringLiteral("FakturaUnijna"), pkBoolean, true);
    if (d->OdwrotneObciazenie())
        opcje->AddProp(QStringLiteral("Odwrotne obciążenie"), d, QStringLiteral("OdwrotneObciazenie"), pkBoolean, true);
    opcje->AddPropIfSet(QStringLiteral("- sklonowana z"), d, QStringLiteral("OpisFakturyKlonowanej"), pkString);
    WierszJesliTak(opcje, QStringLiteral("- zamykająca zaliczki"), d, QStringLiteral("ZamykajacaZaliczki"));
    opcje->AddProp(QStringLiteral("MPP Podzielona płatność"), d, QStringLiteral("MPP"), pkBoolean, false);
    WierszJesliTak(opcje, QStringLiteral("Usługi"), d, QStringLiteral("Uslugi"));
    if (d->PoleWewnetrzna())
        opcje->AddProp(QStringLiteral("WEW Dokument wewnętrzny"), d, QStringLiteral("_Wewnetrzna"), pkBoolean, true);
    // The margin kinds are offered only for documents of the TFaVATmarza class or one derived from
    // it; elsewhere these rows would have no meaning.
    if (d->InheritsFrom(TFaVATmarza::StaticClass())) {
        opcje->AddProp(QStringLiteral("MR_T dla biur podróży"), d, QStringLiteral("Marza_BiurPodrozy_2"), pkBoolean, false);
        opcje->AddProp(QStringLiteral("MR_UZ dzieła sztuki"), d, QStringLiteral("Marza_DzielaSztuki_3_2"), pkBoolean, false);
        opcje->AddProp(QStringLiteral("MR_UZ kolekcje i antyki"), d, QStringLiteral("Marza_KolekcjeAntyki_3_3"), pkBoolean, false);
        opcje->AddProp(QStringLiteral("MR_UZ towary używane"), d, QStringLiteral("Marza_Uzywane_3_1"), pkBoolean, false);
    }
    opcje->AddSlownik(QStringLiteral("Kategoria"), d, QStringLiteral("Kategoria"), SlownikWgNazwy(QStringLiteral("Faktury-Kategorie")),
                      false);
    opcje->Rebuild();
}

// Serves documents that do not use the payment panel. The interest, the total due and the term in
// days are locked because they follow from other data; being rebuilt when the tab is opened, the
// page shows them up to date.
void TeFakturaKlasyczna::zbudujPlatnosc()
{
    TFaktura* d = dok_;
    platnosc->ClearItems();
    platnosc->AddNaglowek(QStringLiteral("PŁATNOŚĆ"));
    platnosc->AddSlownik(QStringLiteral("Forma płatności"), d, QStringLiteral("FormaPlatnosci"),
                         SlownikWgNazwy(QStringLiteral("Formy platnosci")), false);
    platnosc->AddPropKind(QStringLiteral("Konto"), d, QStringLiteral("KontoSprzedawcy"), pkString, algoIBAN, true);
    platnosc->AddProp(QStringLiteral("- w banku"), d, QStringLiteral("BankSprzedawcy"), pkString, true);
    platnosc->AddProp(QStringLiteral("Termin płatności"), d, QStringLiteral("TerminPlatnosci"), pkDataTermin, false);
    platnosc->AddProp(QStringLiteral("- w dniach"), d, QStringLiteral("TerminDni"), pkInteger, true);
    platnosc->AddNaglowek(QStringLiteral("ZAPŁATA"));
    platnosc->AddProp(QStringLiteral("Odsetki za zwłokę"), d, QStringLiteral("OdsetkiZaZwloke"), pkZlGr, true);
    platnosc->AddProp(QStringLiteral("- nie naliczaj"), d, QStringLiteral("NieNaliczajOdsetekZaZwloke"), pkBoolean, false);
    platnosc->AddProp(QStringLiteral("Razem do zapłaty"), d, QStringLiteral("RazemDoZaplaty"), pkZlGr, true);
    WierszJesliTak(platnosc, QStringLiteral("Faktura rozliczona"), d, QStringLiteral("Rozliczona"));
    platnosc->AddProp(QStringLiteral("- data zapłaty"), d, QStringLiteral("DataZaplaty"), pkDataStosunek, false);
    platnosc->Rebuild();
}

void TeFakturaKlasyczna::zbudujKsiegi()
{
    TFaktura* d = dok_;
    ksiegi->ClearItems();
    ksiegi->AddNaglowek(QStringLiteral("KSIĄŻKA"));
    ksiegi->AddSlownik(QStringLiteral("Opis zdarzenia gosp."), d, QStringLiteral("OpisZdarzenia"),
                       SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego")), false);
    // The booking view is created once and kept, as the grid's rows refer to it and formulas may
    // cause several rebuilds. Replacing it while old rows still exist would leave them pointing at
    // a deleted object, so it is reused for the life of the window.
    if (!ksiegiDokumentu_)
        ksiegiDokumentu_ = std::make_unique<TKsiegiFaktury>(d);
    TKsiegiFaktury* k = ksiegiDokumentu_.get();
    ksiegi->AddPropIfSet(QStringLiteral("Formuła księgowania"), k, QStringLiteral("OpisKsiazka"), pkString);
    ksiegi->AddProp(QStringLiteral("- zaksięgowany"), k, QStringLiteral("ZaksiegowanyPIT"), pkBoolean, true);
    ksiegi->AddProp(QStringLiteral("- w kwocie"), k, QStringLiteral("KwotaKsiegowaniaPIT"), pkZlGr, true);
    ksiegi->AddNaglowek(QStringLiteral("VAT"));
    ksiegi->AddPropIfSet(QStringLiteral("Formuła księgowania"), k, QStringLiteral("OpisVAT"), pkString);
    ksiegi->AddProp(QStringLiteral("- zaksięgowany"), k, QStringLiteral("ZaksiegowanyVAT"), pkBoolean, true);
    ksiegi->AddProp(QStringLiteral("- w kwocie"), k, QStringLiteral("KwotaKsiegowaniaVAT"), pkZlGr, true);
    ksiegi->AddNaglowek(QStringLiteral("Oznaczenia KSEF"));
    // For these markings the caption and the property name are the same text, and they belong to
    // the document, not to the booking view used by the rows above.
    for (const char* z : {"BFK", "OFF", "DI"})
        ksiegi->AddProp(QString::fromLatin1(z), d, QString::fromLatin1(z), pkBoolean, false);
    ksiegi->Rebuild();
}

void TeFakturaKlasyczna::zbudujKorekte()
{
    TFaktura* d = dok_;
    kor->ClearItems();
    kor->AddPropIfSet(QStringLiteral("Faktura korygowana"), d, QStringLiteral("OpisFakturyKorygowanej"), pkString);
    kor->AddProp(QStringLiteral("Korekta"), d, QStringLiteral("Korekta"), pkBoolean, true);
    WierszJesliTak(kor, QStringLiteral("- zbiorcza"), d, QStringLiteral("KorektaZbiorcza"));
    // The corrected invoice may be unavailable as an object; then only its description, if set, is
    // shown. The two rows here are bound to that other invoice, so they must stay locked.
    if (TFaktura* k = d->FakturaKorygowana()) {
        kor->AddProp(QStringLiteral("Numer faktury korygowanej"), k, QStringLiteral("Numer"), pkString, true);
        kor->AddProp(QStringLiteral("- z dnia"), k, QStringLiteral("DataWystawienia"), pkDataStosunek, true);
    }
    // The reason for a correction is kept in the same property that the booking page calls the
    // description of the business event. The two pages are not shown for the same document, so
    // they do not compete for it.
    kor->AddProp(QStringLiteral("Przyczyna korekty"), d, QStringLiteral("OpisZdarzenia"), pkString, true);
    kor->Rebuild();
}

// Copies the currency data into read-only fields, which do not follow the document by themselves;
// call it after each change of currency or rate. Currency 0 is the złoty, and a currency without
// an object gets no flag. A zero rate is shown as an empty field, not as 0 with four decimal
// places.
void TeFakturaKlasyczna::PokazWalute()
{
    eWaluta->setText(dok_->KodWaluty());
    // złoty has its own glyph; a foreign currency shows its country's flag
    const TWaluta* waluta = dok_->Waluta() == 0 ? nullptr : dok_->ObiektWaluty();
    eWaluta->SetGlyph(dok_->Waluta() == 0 ? TWoxGlyph(243) : waluta ? waluta->GetGlyphFlagi() : b_None);
    eNazwaWaluty->setText(dok_->NazwaWaluty());
    eDataKursu->setText(DateTextNZ(dok_->DataKursu()));
    eKurs->setText(dok_->Kurs().isZero() ? QString() : FormatAmount(dok_->Kurs(), 4));
    eTabela->setText(dok_->Tabela());
    eJednostki->setText(QString::number(dok_->JednostkiKursu()));
}

void TeFakturaKlasyczna::ZmienPozycjeClick()
{
    if (TTowar* t = wybrana())
        t->Edytuj();
    OdswiezPozycje();
}

void TeFakturaKlasyczna::UsunPozycjeClick()
{
    sg->DeleteSelected(true);
    OdswiezPozycje();
}

// Gives null when no row is selected or the row does not stand for a line, so callers have to test
// the result.
TTowar* TeFakturaKlasyczna::wybrana() const { return dynamic_cast<TTowar*>(sg->CurrentObject()); }

// Refills the grid from the document's list of lines, then the sums. It is the common last step
// after an operation on lines, prices or currency, and it may be called also when nothing has
// changed.
void TeFakturaKlasyczna::OdswiezPozycje()
{
    if (!dok_)
        return;
    // The selection is remembered as an object, not as a row number, since refilling may change
    // the rows. Before it is selected again below, it is looked up in the document's list, because
    // the line may be gone by then.
    TTowar* wybranaPoz = wybrana();
    TFaktura* d = dok_;
    const bool ruchy = cbRuchy->isChecked();
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, dok_->Pozycje(), 0, false,
                        [d, ruchy](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            const auto* t = dynamic_cast<const TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, fkkMag, t->GUID_Magazynu().isEmpty() ? QString() : t->MagazynTowaruMagazynu());
                            g->PutText(row, fkkGTU, t->GTU());
                            g->PutText(row, fkkCN, t->CN());
                            g->PutText(row, fkkNazwa, t->Nazwa());
                            g->PutCurrency(row, fkkIlosc, t->Ilosc(), pfCurrency);
                            // The movement is given only with the box ticked and only for goods
                            // linked to a warehouse; for services and unlinked goods the cell
                            // stays empty, which is not the same as a movement of 0.
                            if (ruchy && !t->Usluga() && !t->GUID_Magazynu().isEmpty())
                                g->PutCurrency(row, fkkRuch, oczekiwanyRuch(*d, *t), pfCurrency);
                            g->PutText(row, fkkJm, t->jm());
                            g->PutCurrency(row, fkkCena, t->Cena(), pfKwotaBezWaluty);
                            g->PutText(row, fkkVAT, VatRateText(t->StawkaVAT()));
                            g->PutCurrency(row, fkkRabatProc, t->RabatProcent(), pfProcent);
                            g->PutCurrency(row, fkkCenaJedn, t->CenaPoRabacie(), pfKwotaBezWaluty);
                            g->PutCurrency(row, fkkRabat, t->RabatKwotowy(), pfKwotaBezWaluty);
                            // a line's value is money: to the grosz, also when worked back from gross
                            g->PutCurrency(row, fkkNetto, RoundMoney(t->NettoNaFakturze()), pfKwotaBezWaluty);
                            g->PutCurrency(row, fkkBrutto, RoundMoney(t->BruttoNaFakturze()), pfKwotaBezWaluty);
                        },
                        this);
    // A single line with a GTU or CN code is enough to show that column for the whole invoice;
    // with none, the column is hidden to save room. The discount and warehouse columns follow the
    // same idea through the document's own tests.
    bool gtu = false, cn = false;
    for (int i = 0; i < dok_->IlePozycji(); ++i)
        if (TTowar* t = dok_->Pozycja(i)) {
            gtu = gtu || !t->GTU().isEmpty();
            cn = cn || !t->CN().isEmpty();
        }
    sg->ShowColumns(dok_->MaPozycjeMagazynowe(), {fkkMag});
    sg->ShowColumns(gtu, {fkkGTU});
    sg->ShowColumns(cn, {fkkCN});
    sg->ShowColumns(ruchy, {fkkRuch, fkkRuchy, fkkBrakuje});
    sg->ShowColumns(dok_->MaPozycjezRabatemProcentowym(), {fkkRabatProc, fkkCenaJedn});
    sg->ShowColumns(dok_->MaPozycjezRabatemKwotowym(), {fkkRabat});
    if (wybranaPoz && dok_->Pozycje()->IndexOf(wybranaPoz) >= 0)
        sg->SelectObject(wybranaPoz);
    OdswiezSumy();
}

// Shows the totals under the lines, the fiscal scheme and the summary by VAT rate. It does not
// test dok_, so it may run only once a document is set; OdswiezPozycje makes sure of that before
// calling it.
void TeFakturaKlasyczna::OdswiezSumy()
{
    const bool sa = dok_->IlePozycji() > 0;
    lbSuma->setText(sa ? JoinScalarValues({dok_->GetIloscStr(), ZlotyText(false, dok_->Netto()), ZlotyText(false, dok_->VAT()),
                                           ZlotyText(false, dok_->Brutto())},
                                          QStringLiteral(" · "))
                       : QString());
    // The scheme is worked out only for a gross total other than zero; otherwise the label is
    // cleared, so that the result for earlier lines does not linger.
    if (!dok_->Brutto().isZero()) {
        const int s = SchematFiskalny(*dok_);
        lbSchemat->setText(JoinScalarValues({QStringLiteral("Schemat fiskalizacji:"), QString(QStringLiteral("<b>") + LiteraSchematu(s) + QStringLiteral("</b>")),
                                             OpisSchematu(s)}));
    } else {
        lbSchemat->setText(QString());
    }
    TwoxObjectList* stawki = dok_->PodsumowanieStawek();
    // the grid's own "Lp" is the rates' first column
    const QStringList naglowki{QStringLiteral("stawka"),    QStringLiteral("pozycji"),
                               QStringLiteral("stawka VAT"), QStringLiteral("suma netto"), QStringLiteral("kwota VAT"),
                               QStringLiteral("suma brutto")};
    WypelnijTabeleTekstami(sgSumy, stawki->Count(), naglowki, false,
                           [stawki](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                               auto* s = dynamic_cast<TPodsumowanieStawek*>(stawki->GetItem(r));
                               if (!s)
                                   return;
                               g->PutText(row, 1, s->LiteraVAT());
                               g->PutCurrency(row, 2, Currency::fromInt(s->ilosc), pfInteger);
                               g->PutText(row, 3, VatRateText(s->StawkaVAT));
                               g->PutCurrency(row, 4, s->Netto, pfKwotaBezWaluty);
                               g->PutCurrency(row, 5, s->VAT, pfKwotaBezWaluty);
                               g->PutCurrency(row, 6, s->Brutto, pfKwotaBezWaluty);
                           },
                           this);
    // A correction without lines has nothing to compare, so the second grid is hidden for it as
    // well as for ordinary invoices. Both grids read the same list of rates, so a given row means
    // the same rate in each: the corrected sums on one side, those before the correction on the
    // other.
    const bool korekta = dok_->Korekta() && sa;
    sgSumyKorekty->setVisible(korekta);
    if (korekta) {
        QStringList n = naglowki;
        n[2] = QStringLiteral("stawka VAT - przed korektą");
        WypelnijTabeleTekstami(sgSumyKorekty, stawki->Count(), n, false,
                               [stawki](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                                   auto* s = dynamic_cast<TPodsumowanieStawek*>(stawki->GetItem(r));
                                   if (!s)
                                       return;
                                   g->PutText(row, 1, s->LiteraVAT());
                                   g->PutCurrency(row, 2, Currency::fromInt(s->ilosc), pfInteger);
                                   g->PutText(row, 3, VatRateText(s->StawkaVAT));
                                   g->PutCurrency(row, 4, s->PrzedKorektaNetto, pfKwotaBezWaluty);
                                   g->PutCurrency(row, 5, s->PrzedKorektaVAT, pfKwotaBezWaluty);
                                   g->PutCurrency(row, 6, s->PrzedKorektaBrutto, pfKwotaBezWaluty);
                               },
                               this);
    }
}

// The new line is selected after the refill, which by itself would return to the line selected
// before. When no line was added, the result is null and the earlier selection stays.
void TeFakturaKlasyczna::DodajZRekiClick()
{
    TTowar* t = DodajPozycjeZReki(*dok_, true);
    OdswiezPozycje();
    if (t)
        sg->SelectObject(t);
}

void TeFakturaKlasyczna::DodajZMagazynuClick(bool uslugi)
{
    DodajZKataloguOkno(*dok_, uslugi ? 3 : 1, uslugi);
    OdswiezPozycje();
}

// The code is read and the field cleared before the line is looked for, so the field is ready for
// the next scan even if the search opens a window or breaks off.
void TeFakturaKlasyczna::CzytnikClick()
{
    const QString kod = eCzytnik->text();
    eCzytnik->clear();
    DodajPoKodzieOkno(*dok_, kod, 1);
    OdswiezPozycje();
}

// krok is -1 for up and 1 for down. The place is taken from the document's list and not from the
// grid's row; moving the third line up thus passes index 2 and step -1. What happens at either end
// of the list is left to PrzesunPozycje.
void TeFakturaKlasyczna::PrzesunClick(int krok)
{
    TTowar* t = wybrana();
    if (!t)
        return;
    PrzesunPozycje(*dok_, dok_->Pozycje()->IndexOf(t), krok);
    OdswiezPozycje();
    sg->SelectObject(t);
}

void TeFakturaKlasyczna::WalutaClick()
{
    // The command can also come from the link below the lines or from the menu, so the page with
    // the currency fields is brought forward first. This happens even if the choice is then
    // cancelled; in that case the fields and lines are left as they are.
    pcF->setCurrentWidget(tsOpcje);
    if (!WybierzWaluteOkno(*dok_))
        return;
    PokazWalute();
    OdswiezPozycje();
}

// Does the same as WalutaClick for a rate typed in by hand, without changing the page, since its
// link already stands on the options page.
void TeFakturaKlasyczna::KursRecznyClick()
{
    if (!KursRecznyOkno(*dok_))
        return;
    PokazWalute();
    OdswiezPozycje();
}

void TeFakturaKlasyczna::QRClick()
{
    // An empty text means the document lacks something the payment code needs. The message then
    // ends the handler, so TeQR is opened only with a code to show.
    const QString tekst = dok_->GetQRcode();
    if (tekst.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wygenerowanie kodu QR do płatności."), QStringLiteral("\r\n"),
                           QStringLiteral("Sprawdź numer NIP i numer konta sprzedawcy, numer dokumentu i kwotę do zapłaty.")});
    TeQR::Pokaz(tekst);
}

// Brings the document up to date with the controls: pending edits in the property grids, then the
// party panels, then the three texts. Lines and currency are not here because their windows write
// into the document directly. Anything that judges, saves or compares the document must call this
// first, or it would work on older values.
void TeFakturaKlasyczna::ZapiszPola()
{
    for (TwoxPropGrid* g : {uf, umowa, opcje, platnosc, ksiegi})
        g->ApplyEdits();
    dok_->ApplyDanePanels();
    dok_->SetTekstPrzed(eTekstPrzed->text());
    dok_->SetTekstPO(eTekstPo->text());
    dok_->SetStopkaFaktury(eStopka->text());
}

// The fields are written first, as finishing works on the document and not on the controls. If
// ZakonczFaktureKlasyczna returns false, the window stays open with the user's entries in place.
void TeFakturaKlasyczna::bGotoweClick()
{
    ZapiszPola();
    // the save may set the split-payment mark: its row shows it, also when the save stops later
    const auto pokazMPP = qScopeGuard([this] { opcje->RefreshTexts(); });
    if (!ZakonczFaktureKlasyczna(*dok_, nowy_))
        return;
    accept();
}

void TeFakturaKlasyczna::bWystawZBrudnopisuClick()
{
    // The button is hidden for other documents, but the test keeps the rule in the method itself,
    // whoever calls it.
    if (!dok_->Brudnopis())
        return;
    // A date of 0 means that none is set; it gives an empty text in the question instead of a
    // formatted meaningless day.
    const QString sprzedaz = dok_->DataSprzedazy() == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), dok_->DataSprzedazy());
    if (!MsgAskJoin({QStringLiteral("Czy wystawić fakturę na podstawie tego brudnopisu? Czy data sprzedaży jest prawidłowa?"),
                     QStringLiteral("\r\n"), QStringLiteral("- podana data sprzedaży:"), sprzedaz,
                     DateTextOpt(false, false, dok_->DataSprzedazy()), QStringLiteral("\r\n"),
                     QStringLiteral("Faktura otrzyma bieżącą datę wystawienia i numer."), QStringLiteral("\r\n"),
                     QStringLiteral("- data wystawienia:"), FormatDatePL(QStringLiteral("d-mm-yyyy"), Date()), QStringLiteral("\r\n"),
                     QStringLiteral("- numer:"), QString(QStringLiteral("(") + dok_->KolejnyNumer() + u')')},
                    true))
        return;
    // This comes after the question, so answering no leaves both the document and the window as
    // they were. If AkceptujBrudnopis fails, the window also stays open, but the fields have by
    // then been written.
    ZapiszPola();
    if (dok_->AkceptujBrudnopis())
        accept();
}

// Escape and the window's close button arrive here as well as a plain cancel. Closing goes on only
// if MoznaZamknacBezZapisu agrees; otherwise the window stays open.
void TeFakturaKlasyczna::reject()
{
    // A window that was never filled has no starting state to compare with, so it closes without a
    // question.
    if (dok_ && wypelniony_) {
        // The controls are applied before the comparison, or text typed and not yet written would
        // go unnoticed. What counts is the resulting state: a text changed and then typed back as
        // it was makes no difference.
        ZapiszPola();
        if (!MoznaZamknacBezZapisu(*dok_, nowy_, StanDokumentu(*dok_) != stanPoczatkowy_))
            return;
    }
    TwoxForm::reject();
}

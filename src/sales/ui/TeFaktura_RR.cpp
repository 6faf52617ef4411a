/*
 * The window for one RR invoice: farmer and issuer panels, a grid of lines, payment, side property
 * grids and a preview page. EdytujFaktureRR passes the document through Ustaw and runs the window
 * modally; the first FormShow attaches the panels, fills the controls and builds the property
 * grids. Handlers that change lines then call OdswiezPozycje, which refills the grid and the sums.
 * Payment entered in the panel stays in the controls until Platnosc gathers it for
 * ZakonczFaktureRR, whose answer decides whether bGotoweClick closes the window. ustawiam_ mutes
 * change handlers while code sets controls; pokazany_ marks the first filling as done.
 */
#include "sales/ui/TeFaktura_RR.h"

#include "core/Ustawienia.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDane.h"
#include "core/woxGly.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxVAT.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxZamowienia.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxRegulyDokumentow.h"
#include "registers/algo.h"
#include "registers/ui/woxBankiKonta.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/woxKontrolkiEdytora.h"
#include "sales/ui/woxPozycjeEdytora.h"
#include "documents/ui/woxWizualizacjaDokumentu.h"
#include "sales/woxEdytorFaktury.h"
#include "shell/woxMowa.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPageControl.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace {

} // namespace

// Builds and wires the controls without touching a document: dok_ is set later by Ustaw, so the
// handlers capture this and look the document up when they run. Filling is left to FormShow.
TeFaktura_RR::TeFaktura_RR(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFaktura_RR"));
    setWindowTitle(QStringLiteral("Faktura RR"));
    setMinimumSize(1200, 720);
    auto* uklad = new QVBoxLayout(this);
    auto* podzial = new QSplitter(Qt::Horizontal, this);
    uklad->addWidget(podzial, 1);

    pc = new TwoxPageControl(podzial);
    pc->setObjectName(QStringLiteral("pc"));
    tsFaktura = new QWidget(pc);
    auto* f = new QVBoxLayout(tsFaktura);
    lbUwaga = new QLabel(QStringLiteral("Towary muszą mieć odpowiedni kod CN, by naliczyły się fundusze.\n"
                                        "W najbliższym okresie zostanie wdrożona FA_RR KSEF."),
                         tsFaktura);
    lbUwaga->setObjectName(QStringLiteral("lbUwaga"));
    f->addWidget(lbUwaga);
    auto* numer = new QHBoxLayout;
    lbPrzewidywanyNumer = LinkEdytora(tsFaktura, QStringLiteral("Numer dokumentu zostanie nadany w momencie akceptacji."), "lbPrzewidywanyNumer");
    bDaneDodatkowe = LinkEdytora(tsFaktura, QStringLiteral("Dane dodatkowe"), "bDaneDodatkowe");
    numer->addWidget(lbPrzewidywanyNumer);
    numer->addStretch(1);
    numer->addWidget(bDaneDodatkowe);
    // One container for the currency link and the two check boxes, so that FormShow can hide them
    // together for a stored document.
    pGTUBruttoVAT = new QWidget(tsFaktura);
    pGTUBruttoVAT->setObjectName(QStringLiteral("pGTUBruttoVAT"));
    auto* gb = new QHBoxLayout(pGTUBruttoVAT);
    gb->setContentsMargins(0, 0, 0, 0);
    lbWaluta = LinkEdytora(pGTUBruttoVAT, QStringLiteral("złoty polski"), "lbWaluta");
    cbVATdlaPozycji = ZnacznikEdytora(pGTUBruttoVAT, QStringLiteral("VAT dla pozycji"), "cbVATdlaPozycji");
    cbCenyBrutto = ZnacznikEdytora(pGTUBruttoVAT, QStringLiteral("ceny brutto"), "cbCenyBrutto");
    gb->addWidget(lbWaluta);
    gb->addWidget(cbVATdlaPozycji);
    gb->addWidget(cbCenyBrutto);
    numer->addWidget(pGTUBruttoVAT);
    f->addLayout(numer);
    auto* strony = new QHBoxLayout;
    pNabywca = PanelDanychEdytora(tsFaktura, QStringLiteral("Kontrahent - Rolnik ryczałtowy:"), "pNabywca", 120);
    pNabywca->SetWyszukuj(true);
    // a farmer is mostly a person: the PESEL identifies them, the account takes the payment
    pNabywca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneKonto}));
    pSprzedawca = PanelDanychEdytora(tsFaktura, QStringLiteral("Wystawca - Nabywca:"), "pSprzedawca", 120);
    pSprzedawca->SetButtonWybierz(false);
    pSprzedawca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP}));
    strony->addWidget(pNabywca, 1);
    strony->addWidget(pSprzedawca, 1);
    f->addLayout(strony);
    auto* linki = new QHBoxLayout;
    bDopiszzReki = LinkEdytora(tsFaktura, QStringLiteral("Dopisz z ręki Ins"), "bDopiszzReki");
    bMagazyn = LinkEdytora(tsFaktura, QStringLiteral("Towar z magazynu F3"), "bMagazyn");
    bPlodyWgCN = LinkEdytora(tsFaktura, QStringLiteral("Płody rolne wg CN"), "bPlodyWgCN");
    eCzytnik = new TwoxCzytnikEdit(tsFaktura);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    eCzytnik->setMaximumWidth(180);
    lbSuma = new QLabel(tsFaktura);
    lbSuma->setObjectName(QStringLiteral("lbSuma"));
    for (QWidget* w : std::initializer_list<QWidget*>{bDopiszzReki, bMagazyn, bPlodyWgCN, eCzytnik})
        linki->addWidget(w);
    linki->addStretch(1);
    linki->addWidget(lbSuma);
    f->addLayout(linki);
    sg = new TwoxGrid(tsFaktura);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList naglowki{QStringLiteral("lp"),     QStringLiteral("GTU"),     QStringLiteral("CN"),         QStringLiteral("nazwa"),
                               QStringLiteral("ilość"),  QStringLiteral("jm"),      QStringLiteral("cena"),       QStringLiteral("ZZP"),
                               QStringLiteral("rabat %"), QStringLiteral("cena jedn."), QStringLiteral("rabat"),   QStringLiteral("netto"),
                               QStringLiteral("brutto"), QStringLiteral("fundusz")};
    // The cells are later written by the kr constants, so the order of these headings has to match
    // them; a heading inserted here without its constant would shift the captions against the
    // data.
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == krNazwa ? 240 : i == krLp ? 32 : i == krFundusz ? 120 : 70);
    sg->Loaded();
    BezSumyCenJednostkowych(sg, {krCena, krCenaJedn});
    f->addWidget(sg, 1);

    pPlatnosc = new QWidget(tsFaktura);
    pPlatnosc->setObjectName(QStringLiteral("pPlatnosc"));
    auto* pl = new QHBoxLayout(pPlatnosc);
    pl->setContentsMargins(0, 0, 0, 0);
    cbZaplacono = ZnacznikEdytora(pPlatnosc, QStringLiteral("zapłacono"), "cbZaplacono");
    eDataZaplaty = DataEdytora(pPlatnosc, QStringLiteral("Data zapłaty:"), "eDataZaplaty");
    eFormaPlatnosci = TwoxEdit::Opisany(pPlatnosc, QStringLiteral("Forma płatności:"));
    eFormaPlatnosci->setObjectName(QStringLiteral("eFormaPlatnosci"));
    eFormaPlatnosci->SetSlownik(SlownikWgNazwy(QStringLiteral("Formy platnosci")));
    auto* lbDni = new QLabel(QStringLiteral("Dni:"), pPlatnosc);
    eIleDni = new QSpinBox(pPlatnosc);
    eIleDni->setObjectName(QStringLiteral("eIleDni"));
    // setValue clamps to this range, so a term 4000 days away appears as 3650. The term date
    // itself is not altered by that, because eIleDniChange is muted while code sets the days.
    eIleDni->setRange(-1, 3650);
    eTerminPlatnosci = DataEdytora(pPlatnosc, QStringLiteral("Termin płatności:"), "eTerminPlatnosci");
    auto* lbKonto = new QLabel(QStringLiteral("Numer konta do wpłaty:"), pPlatnosc);
    // logikaZaplacono finds this caption by its object name, as it is only a local variable here.
    // Under another name the caption would stay visible when the account combo is hidden.
    lbKonto->setObjectName(QStringLiteral("lbKonto"));
    eKonto = new QComboBox(pPlatnosc);
    eKonto->setObjectName(QStringLiteral("eKonto"));
    eKonto->setEditable(true);
    // the account is typed or picked as an IBAN: a malformed one is marked as in any IBAN edit
    auto* kontoIBAN = new TwoxEdit(eKonto);
    kontoIBAN->SetAlgo(algoIBAN);
    // The combo takes ownership of this edit and drops the default one that setEditable made.
    eKonto->setLineEdit(kontoIBAN);
    eKonto->setMinimumWidth(260);
    lbBank = new QLabel(QStringLiteral("(bank)"), pPlatnosc);
    lbBank->setObjectName(QStringLiteral("lbBank"));
    for (QWidget* w : std::initializer_list<QWidget*>{cbZaplacono, eDataZaplaty, eFormaPlatnosci, lbDni, eIleDni, eTerminPlatnosci, lbKonto,
                                                      eKonto, lbBank})
        pl->addWidget(w);
    pl->addStretch(1);
    f->addWidget(pPlatnosc);
    pc->addTab(tsFaktura, QStringLiteral("Faktura"));

    tsWizualizacja = new QWidget(pc);
    auto* wz = new QVBoxLayout(tsWizualizacja);
    edgeFa = new TwoxEdge(tsWizualizacja);
    edgeFa->setObjectName(QStringLiteral("edgeFa"));
    wz->addWidget(edgeFa, 1);
    pc->addTab(tsWizualizacja, QStringLiteral("Wizualizacja"));

    pcF = new TwoxPageControl(podzial);
    pcF->setObjectName(QStringLiteral("pcF"));
    Podstawy = new QWidget(pcF);
    uFaktura = SiatkaEdytora(Podstawy, "uFaktura");
    (new QVBoxLayout(Podstawy))->addWidget(uFaktura);
    pcF->addTab(Podstawy, QStringLiteral("Faktura RR"));
    tsOpcje = new QWidget(pcF);
    auto* op = new QVBoxLayout(tsOpcje);
    eUwagi = TwoxEdit::Opisany(tsOpcje, QStringLiteral("Stopka faktury:"));
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    op->addWidget(eUwagi);
    opcje = SiatkaEdytora(tsOpcje, "opcje");
    op->addWidget(opcje, 1);
    pcF->addTab(tsOpcje, QStringLiteral("Opcje"));
    tsPlatnosc = new QWidget(pcF);
    platnosc = SiatkaEdytora(tsPlatnosc, "platnosc");
    (new QVBoxLayout(tsPlatnosc))->addWidget(platnosc);
    pcF->addTab(tsPlatnosc, QStringLiteral("Płatność"));
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 1);

    auto* dol = new QHBoxLayout;
    lbOdswiez = LinkEdytora(this, QString(), "lbOdswiez");
    lbOdswiez->SetCaption(QStringLiteral("↻"));
    lbOdswiez->setToolTip(QStringLiteral("Odśwież"));
    lbCzytaj = LinkEdytora(this, QString(), "lbCzytaj");
    lbCzytaj->SetCaption(QStringLiteral("🔊"));
    lbCzytaj->setToolTip(QStringLiteral("Przeczytaj na głos"));
    lbZalaczniki = LinkEdytora(this, QStringLiteral("Załączniki"), "lbZalaczniki");
    cbBrudnopis = ZnacznikEdytora(this, QStringLiteral("brudnopis"), "cbBrudnopis");
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(110);
    for (QWidget* w : std::initializer_list<QWidget*>{lbOdswiez, lbCzytaj, lbZalaczniki})
        dol->addWidget(w);
    dol->addStretch(1);
    dol->addWidget(cbBrudnopis);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    // Makes one action do two jobs: on sg it becomes an entry of the context menu, which
    // ActionsContextMenu builds from the widget's own actions, and on the window it keeps the
    // shortcut alive while the grid's page is hidden. An empty key leaves the action without a
    // shortcut.
    auto akcja = [this](const QString& caption, QKeySequence klawisz, std::function<void()> handler) {
        auto* a = new QAction(caption, this);
        if (!klawisz.isEmpty())
            a->setShortcut(klawisz);
        connect(a, &QAction::triggered, this, [handler] { RunHandler(handler); });
        sg->addAction(a);
        addAction(a);
    };
    sg->setContextMenuPolicy(Qt::ActionsContextMenu);
    akcja(QStringLiteral("Dodaj pozycję z ręki"), QKeySequence(Qt::Key_Insert), [this] { bDopiszzRekiClick(); });
    akcja(QStringLiteral("Dodaj towar z magazynu"), QKeySequence(Qt::Key_F3), [this] { bMagazynClick(); });
    akcja(QStringLiteral("Wstaw do faktury"), QKeySequence(), [this] { CzytnikClick(); });
    akcja(QStringLiteral("Zmień"), QKeySequence(), [this] {
        sg->EditSelected();
        OdswiezPozycje();
    });
    akcja(QStringLiteral("Przesuń tę pozycję w górę"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { PrzesunClick(-1); });
    akcja(QStringLiteral("Przesuń tę pozycję w dół"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { PrzesunClick(1); });
    akcja(QStringLiteral("Formuła księgowania tej pozycji"), QKeySequence(Qt::CTRL | Qt::Key_K), [this] {
        TTowar* t = wybrana();
        if (!t)
            return;
        if (!PozycjeHooks.EdytujFormuleKsiegowania)
            FunkcjaNiedostepna(QStringLiteral("Formuła księgowania"));
        PozycjeHooks.EdytujFormuleKsiegowania(*t);
        OdswiezPozycje();
    });
    // When the currency window returns false, grid and link are left as they are; otherwise both
    // are redrawn, as with a click on lbWaluta.
    akcja(QStringLiteral("Waluta..."), QKeySequence(), [this] {
        if (!WybierzWaluteOkno(*dok_))
            return;
        OdswiezPozycje();
        PokazWalute();
    });

    // Routes a link's click through RunHandler. The handler is captured by copy, because the
    // argument of this lambda is long gone when the click comes.
    auto klik = [](T_woxLabel* lb, std::function<void()> handler) { lb->OnClick = [handler](T_woxLabel*) { RunHandler(handler); }; };
    klik(bDopiszzReki, [this] { bDopiszzRekiClick(); });
    klik(bMagazyn, [this] { bMagazynClick(); });
    klik(bPlodyWgCN, [this] { bPlodyWgCNClick(); });
    klik(lbPrzewidywanyNumer, [this] { lbPrzewidywanyNumerClick(); });
    // The hook edits the Nabywca data in place, so the panel has to be drawn again afterwards or
    // it would keep showing the old values.
    klik(bDaneDodatkowe, [this] {
        if (!EdytujDanePozaKSEFProc)
            FunkcjaNiedostepna(QStringLiteral("Dane poza KSEF"));
        EdytujDanePozaKSEFProc(*dok_->Nabywca());
        pNabywca->ShowDane(dok_->Nabywca(), dok_);
    });
    klik(lbWaluta, [this] {
        if (!WybierzWaluteOkno(*dok_))
            return;
        OdswiezPozycje();
        PokazWalute();
    });
    klik(lbOdswiez, [this] { OdswiezPozycje(); });
    klik(lbCzytaj, [this] {
        CzytajNaGlos({dok_->NazwaDokumentu(), dok_->Numer(), QStringLiteral("razem"), ZlotyText(false, dok_->Brutto())}, false, false);
    });
    klik(lbZalaczniki, [this] { dok_->PokazZalaczniki(); });
    // The reader field has three triggers: its accept callback, Enter and its button. CzytnikClick
    // empties the field before it looks the code up, so a second trigger for the same scan no
    // longer sees that code.
    eCzytnik->OnAccepted = [this](T_woxEdit*) { RunHandler([this] { CzytnikClick(); }); };
    connect(eCzytnik, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { CzytnikClick(); }); });
    eCzytnik->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { CzytnikClick(); }); };
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(cbBrudnopis, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbBrudnopisClick(); }); });
    // clicked comes only from the user and not from setChecked, so FormShow can preset the box
    // without writing back. The visibility test limits this shortcut to new documents, because
    // FormShow hides the box for a stored one; there the same setting sits in the grid of options.
    connect(cbVATdlaPozycji, &QCheckBox::clicked, this, [this](bool v) {
        if (pokazany_ && cbVATdlaPozycji->isVisible()) {
            dok_->SetVATdlaKazdejPozycji(v);
            OdswiezSume();
        }
    });
    connect(cbCenyBrutto, &QCheckBox::clicked, this, [this](bool v) {
        if (pokazany_ && cbCenyBrutto->isVisible()) {
            dok_->SetWgCenBrutto(v);
            OdswiezSume();
        }
    });
    // valueChanged also fires when code sets the value. The ustawiam_ test keeps FormShow and
    // eTerminPlatnosciChange from setting off eIleDniChange, which would calculate the term anew.
    connect(eIleDni, &QSpinBox::valueChanged, this, [this] {
        if (!ustawiam_)
            RunHandler([this] { eIleDniChange(); });
    });
    eTerminPlatnosci->OnChange = [this](T_woxEdit*) {
        if (!ustawiam_)
            RunHandler([this] { eTerminPlatnosciChange(); });
    };
    // The icon follows each text change, including the one made by FormShow. Only the visibility
    // logic waits while ustawiam_ is set, and FormShow calls it itself afterwards.
    connect(eFormaPlatnosci, &QLineEdit::textChanged, this, [this] {
        // the label shows a transfer, a card or cash as the form says
        eFormaPlatnosci->SetLabelGlyph(TWoxGlyph(GlifFormyPlatnosci(eFormaPlatnosci->text())));
        if (!ustawiam_)
            RunHandler([this] { logikaZaplacono(); });
    });
    // No ustawiam_ test is needed here, since setChecked does not emit clicked.
    connect(cbZaplacono, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbZaplaconoClick(); }); });
    // Runs for typed, picked and preset accounts alike, so the bank is already described when
    // FormShow puts the document's account in. Without the hook, or with a blank account, the
    // neutral caption comes back.
    connect(eKonto, &QComboBox::currentTextChanged, this, [this](const QString& k) {
        if (OpisBankuKonta && !k.trimmed().isEmpty())
            lbBank->setText(OpisBankuKonta(k.trimmed()));
        else
            lbBank->setText(QStringLiteral("(bank)"));
    });
    sg->OnClick = [this](QObject*) { RunHandler([this] { OdswiezSume(); }); };
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            sg->EditSelected();
            OdswiezPozycje();
        });
    };
    // Colours the background of service lines. A selected row is left alone, so that the selection
    // stays recognisable.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (const auto* t = dynamic_cast<const TTowar*>(obj); t && t->Usluga() && !sel)
            brush = KolorUslugiEdytora;
    };
    // leaving the grid (not for its own popup) refills it, as the link does
    OdswiezPoWyjsciu(sg, [this] { OdswiezPozycje(); });
    // The document and the shown flag are handed over as functions, since at this point dok_ is
    // not set and pokazany_ is still false; plain values would be frozen in that state. The last
    // function copies the footer from its edit into the document, so the page can use the text as
    // typed before bGotoweClick stores it.
    PodlaczStroneWizualizacji(*this, *pc, *tsWizualizacja, *edgeFa, [this] { return dok_; }, [this] { return pokazany_; },
                              [this] { dok_->SetStopkaFaktury(eUwagi->text()); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Draws the preview on request. It hands over the same footer write as the page set up in the
// constructor, because eUwagi is not bound to the document and its text would otherwise be missing
// until then.
void TeFaktura_RR::PokazWizualizacje()
{
    WizualizacjaDokumentu(*this, *edgeFa, *dok_, [this] { dok_->SetStopkaFaktury(eUwagi->text()); });
}

// Cuts the ties between document and window while the child widgets still exist. The document
// belongs to the caller and outlives a window run by EdytujFaktureRR, so it must not keep pointers
// to the two panels, and the grids are emptied of rows that refer to the document and its lines.
TeFaktura_RR::~TeFaktura_RR()
{
    TwoxObjectList pusta;
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &pusta, 0, false, nullptr, this);
    for (TwoxPropGrid* g : {uFaktura, opcje, platnosc})
        g->ClearItems();
    if (dok_) {
        dok_->AttachNadawcaPanel(nullptr);
        dok_->AttachOdbiorcaPanel(nullptr);
    }
}

// Runs the window modally on the caller's document itself, not on a copy, and gives true only when
// it was accepted.
bool TeFaktura_RR::EdytujFaktureRR(TFakturaRR& dokument)
{
    TeFaktura_RR okno;
    okno.Ustaw(&dokument);
    return okno.exec() == QDialog::Accepted;
}

void TeFaktura_RR::Ustaw(TFakturaRR* dokument)
{
    dok_ = dokument;
    // Decided once, before anything is shown, and kept while the window is open: FormShow and
    // zbudujSiatki choose their controls by it, and bGotoweClick passes it on to ZakonczFaktureRR.
    nowy_ = dok_ && dok_->HasNoStore();
}

// Null when the grid's current object is missing or is not a TTowar, so callers have to test the
// result.
TTowar* TeFaktura_RR::wybrana() const { return dynamic_cast<TTowar*>(sg->CurrentObject()); }

// Fills the window once; later shows return at the top, so what the user has entered is not
// overwritten. ustawiam_ is on during the filling because setting the days, term or form fires
// change signals that would recalculate the very values being loaded. The order matters: the
// visibility of the payment panel is settled before zbudujSiatki, which reads it, and pokazany_ is
// set last.
void TeFaktura_RR::FormShow()
{
    if (!dok_ || pokazany_)
        return;
    TFakturaRR* d = dok_;
    ustawiam_ = true;
    pc->setCurrentIndex(0);
    pcF->setCurrentIndex(0);
    // The issuer's panel serves the Nadawca side of the document and the farmer's panel the
    // Odbiorca side. The destructor has to detach both.
    d->AttachNadawcaPanel(pSprzedawca);
    d->AttachOdbiorcaPanel(pNabywca);
    // The draft box shows only for a new document or one that is still a draft, so a stored
    // invoice that is no draft cannot be marked as one through it.
    cbBrudnopis->setVisible(nowy_ || d->Brudnopis());
    cbBrudnopis->setChecked(d->Brudnopis());
    // Offers the default user's accounts and then the document's own, leaving out empty and
    // repeated ones. User accounts A, empty and A with document account B give the list A, B.
    QStringList konta;
    if (TUzytkownik* u = DomyslnyUzytkownik())
        for (const QString& k : {u->Dane()->Konto(), u->Dane()->DrugieKonto(), u->Dane()->TrzecieKonto()})
            if (!k.isEmpty() && !konta.contains(k))
                konta << k;
    if (!d->KontoSprzedawcy().isEmpty() && !konta.contains(d->KontoSprzedawcy()))
        konta << d->KontoSprzedawcy();
    eKonto->clear();
    eKonto->addItems(konta);
    // Adding items to an empty combo makes the first one current. This puts the document's own
    // account back, even an empty one, so that the user's first account is not taken over unasked.
    eKonto->setEditText(d->KontoSprzedawcy());
    bool platnoscWidoczna = false;
    // A stored document has its payment on the side page, because platnoscWidoczna stays false in
    // this branch.
    if (!nowy_) {
        for (QWidget* w : std::initializer_list<QWidget*>{lbPrzewidywanyNumer, pGTUBruttoVAT, eCzytnik})
            w->setVisible(false);
    } else {
        setWindowTitle(JoinScalarValues({d->NazwaDokumentu(), d->DopisekDokumentu()}));
        cbVATdlaPozycji->setChecked(d->VATdlaKazdejPozycji());
        cbCenyBrutto->setChecked(d->WgCenBrutto());
        // Three cases for a new document. A payment form and term already set are shown as they
        // are. Otherwise defaults are worked out from the settings, unless the document has a
        // GUID_Paragonu or is of class TFaZaliczkowa; then the panel stays hidden and the side
        // page takes its place.
        if (!d->FormaPlatnosci().isEmpty() && d->TerminPlatnosci() != 0) {
            platnoscWidoczna = true;
            eFormaPlatnosci->setText(d->FormaPlatnosci());
            eTerminPlatnosci->SetDate(d->TerminPlatnosci());
            eIleDni->setValue(DniDoTerminuRR(d->DataWystawienia(), d->TerminPlatnosci()));
        } else if (d->GUID_Paragonu().isEmpty() && !d->JestKlasy("TFaZaliczkowa")) {
            platnoscWidoczna = true;
            TPlatnoscRR p;
            // UstawDniRR starts from the issue date and the default days. The controls are filled
            // from p afterwards, not from the setting, and p may also come back marked as paid.
            UstawDniRR(p, d->DataWystawienia(), Ustawienia()->GetInt(140));
            eIleDni->setValue(p.Dni);
            eFormaPlatnosci->setText(Ustawienia()->GetStr(138));
            eTerminPlatnosci->SetDate(p.Termin);
            if (p.Zaplacono) {
                cbZaplacono->setChecked(true);
                eDataZaplaty->SetDate(p.DataZaplaty);
            }
        }
        // A settled document overrides the choice above; when it has no payment date, today is put
        // in the field.
        if (d->Rozliczona()) {
            cbZaplacono->setChecked(true);
            eDataZaplaty->SetDate(d->DataZaplaty() != 0 ? d->DataZaplaty() : Date());
        }
    }
    pPlatnosc->setVisible(platnoscWidoczna);
    // Payment is shown in exactly one of two places: the panel under the lines or this side page.
    pcF->setTabVisible(pcF->indexOf(tsPlatnosc), !platnoscWidoczna);
    eUwagi->setText(d->StopkaFaktury());
    zbudujSiatki();
    PokazWalute();
    lbWaluta->setVisible(nowy_);
    const QString pdf = d->GetPdfFileName();
    // When a stored document has its PDF on disk, the preview tab carries the time that file was
    // last modified.
    if (!nowy_ && !pdf.isEmpty() && QFileInfo::exists(pdf))
        pc->setTabText(pc->indexOf(tsWizualizacja),
                       QStringLiteral("Wydruk faktury z dnia ") + FormatDatePL(QStringLiteral("d-mm-yyyy hh:nn"), QDateTimeToDateTime(QFileInfo(pdf).lastModified())));
    ustawiam_ = false;
    // The form's text was set while ustawiam_ was on, so its handler skipped the visibility logic
    // and it has to be called by hand.
    if (platnoscWidoczna)
        logikaZaplacono();
    OdswiezPozycje();
    pokazany_ = true;
}

// Binds grid rows to document properties by name, so a property renamed in the document has to be
// renamed here as well. Each grid is cleared first and rebuilt after its last row is added. Which
// rows exist depends on the state at the time of the call, such as new or stored, a correction or
// not; later changes do not add or remove rows by themselves.
void TeFaktura_RR::zbudujSiatki()
{
    TFakturaRR* d = dok_;
    uFaktura->ClearItems();
    uFaktura->AddProp(QStringLiteral("Numer"), d, QStringLiteral("Numer"), pkString, false);
    uFaktura->AddProp(QStringLiteral("Nazwa dokumentu"), d, QStringLiteral("NazwaDokumentu"), pkString, true);
    uFaktura->AddProp(QStringLiteral("Data wystawienia"), d, QStringLiteral("DataWystawienia"), pkData, false);
    uFaktura->AddProp(QStringLiteral("Data sprzedaży"), d, QStringLiteral("DataSprzedazy"), pkData, false);
    uFaktura->AddSlownik(QStringLiteral("Forma dostawy"), d, QStringLiteral("FormaDostawy"), SlownikWgNazwy(QStringLiteral("Formy dostawy")),
                         false);
    uFaktura->AddProp(QStringLiteral("Data dostawy"), d, QStringLiteral("DataWysylkiWZ_PrzyjeciaPZ"), pkDataStosunek, false);
    uFaktura->AddProp(QStringLiteral("Numer umowy"), d, QStringLiteral("NumerUmowy"), pkString, false);
    uFaktura->AddProp(QStringLiteral("Numer zamówienia"), d, QStringLiteral("NumerZamowienia"), pkString, false);
    uFaktura->AddProp(QStringLiteral("Data zamówienia"), d, QStringLiteral("DataZamowienia"), pkData, false);
    uFaktura->AddNaglowek(QStringLiteral("TEKSTY DODATKOWE"));
    uFaktura->AddProp(QStringLiteral("Opis tej faktury"), d, QStringLiteral("TekstPrzed"), pkString, false);
    uFaktura->AddSlownik(QStringLiteral("Tekst po fakturze"), d, QStringLiteral("TekstPO"), SlownikWgNazwy(QStringLiteral("Faktury-TekstyPo")),
                         false);
    uFaktura->AddProp(QStringLiteral("Uwagi"), d, QStringLiteral("Uwagi"), pkString, false);
    uFaktura->AddSlownik(QStringLiteral("GTU"), d, QStringLiteral("GTU"), SlownikGTU(), false);
    uFaktura->Rebuild();

    opcje->ClearItems();
    opcje->AddProp(QStringLiteral("Duplikat"), d, QStringLiteral("Duplikat"), pkBoolean, false);
    if (d->Korekta()) {
        opcje->AddProp(QStringLiteral("Korekta"), d, QStringLiteral("Korekta"), pkBoolean, true);
        opcje->AddProp(QStringLiteral("Korekta zbiorcza"), d, QStringLiteral("KorektaZbiorcza"), pkBoolean, false);
    }
    opcje->AddProp(QStringLiteral("Do dokumentu nr"), d, QStringLiteral("DoDokumentu"), pkString, false);
    opcje->AddProp(QStringLiteral("Data dok. oryginalnego"), d, QStringLiteral("DataOryginalnejFaktury"), pkDataStosunek, false);
    if (!d->DopisekDokumentu().isEmpty())
        opcje->AddProp(QStringLiteral("Dopisek"), d, QStringLiteral("DopisekDokumentu"), pkString, true);
    opcje->AddProp(QStringLiteral("Opis zdarzenia gosp."), d, QStringLiteral("OpisZdarzenia"), pkString, false);
    opcje->AddProp(QStringLiteral("Sprzedaż od"), d, QStringLiteral("SprzedazOd"), pkData, false);
    opcje->AddProp(QStringLiteral("Nazwa pola sprzedaży"), d, QStringLiteral("InnaNazwaDatySprzedazy"), pkString, false);
    if (!nowy_) {
        // The issue date may carry a time of day, which floor removes. For an invoice issued on
        // the 10th at 14:00 the flag is false throughout the 10th and true from the 11th.
        const bool po = Date() > std::floor(d->DataWystawienia());
        opcje->AddProp(QStringLiteral("Ceny brutto"), d, QStringLiteral("WgCenBrutto"), pkBoolean, po);
        opcje->AddProp(QStringLiteral("VAT dla każdej pozycji"), d, QStringLiteral("VATdlaKazdejPozycji"), pkBoolean, po);
    }
    opcje->Rebuild();

    platnosc->ClearItems();
    // isHidden tells whether the panel itself was switched off. isVisible would also be false
    // because of a parent that is not shown, and the payment rows would then appear beside the
    // panel. FormShow must therefore set the panel's visibility first.
    if (pPlatnosc->isHidden()) {
        platnosc->AddSlownik(QStringLiteral("Forma płatności"), d, QStringLiteral("FormaPlatnosci"),
                             SlownikWgNazwy(QStringLiteral("Formy platnosci")), false);
        platnosc->AddPropKind(QStringLiteral("Konto"), d, QStringLiteral("KontoSprzedawcy"), pkString, algoIBAN, false);
        platnosc->AddProp(QStringLiteral("Bank"), d, QStringLiteral("BankSprzedawcy"), pkString, true);
        platnosc->AddProp(QStringLiteral("Termin płatności"), d, QStringLiteral("TerminPlatnosci"), pkDataTermin, false);
        platnosc->AddProp(QStringLiteral("Termin w dniach"), d, QStringLiteral("TerminDni"), pkInteger, true);
        // Amounts due, interest and settlement are listed only for a stored document.
        if (!nowy_) {
            platnosc->AddProp(QStringLiteral("Pozostaje do zapłaty"), d, QStringLiteral("DoZaplaty"), pkZlGr, true);
            platnosc->AddProp(QStringLiteral("Odsetki za zwłokę"), d, QStringLiteral("OdsetkiZaZwloke"), pkZlGr, true);
            platnosc->AddProp(QStringLiteral("- nie naliczaj"), d, QStringLiteral("NieNaliczajOdsetekZaZwloke"), pkBoolean, false);
            platnosc->AddProp(QStringLiteral("Razem do zapłaty"), d, QStringLiteral("RazemDoZaplaty"), pkZlGr, true);
            platnosc->AddProp(QStringLiteral("Rozliczona"), d, QStringLiteral("Rozliczona"), pkBoolean, true);
            platnosc->AddProp(QStringLiteral("- Data zapłaty"), d, QStringLiteral("DataZaplaty"), pkDataStosunek, false);
        }
    }
    platnosc->Rebuild();
}

// Draws the currency link: name, rate and rate date when a currency is set, the zloty otherwise.
// The flag goes by the first two letters of the currency code, so USD gives US and EUR gives EU.
void TeFaktura_RR::PokazWalute()
{
    if (dok_->Waluta() != 0) {
        lbWaluta->SetCaption(JoinScalarValues({dok_->NazwaWaluty(), FormatAmount(dok_->Kurs(), 2),
                                               FormatDatePL(QStringLiteral("d mmm"), dok_->DataKursu())},
                                              QStringLiteral(" · ")));
        lbWaluta->SetGlyph(CountryFlagGlyph(dok_->KodWaluty().left(2)));
    } else {
        lbWaluta->SetCaption(QStringLiteral("PLN · złoty"));
        lbWaluta->SetGlyph(CountryFlagGlyph(QStringLiteral("PL")));
    }
}

// Refills the grid from the document's lines and then the sums. A caller that wants a certain row
// to be current selects it after this call, not before.
void TeFaktura_RR::OdswiezPozycje()
{
    if (!dok_)
        return;
    // One pass finds out which optional columns have content in at least one line. If only the
    // second line has a 5% discount, both krRabatProc and krCenaJedn are shown; with no percentage
    // discount at all, neither is needed.
    bool rabatProc = false, rabat = false, gtu = false, cn = false;
    for (int i = 0; i < dok_->IlePozycji(); ++i)
        if (TTowar* t = dok_->Pozycja(i)) {
            rabatProc = rabatProc || !t->RabatProcent().isZero();
            rabat = rabat || !t->RabatKwotowy().isZero();
            gtu = gtu || !t->GTU().isEmpty();
            cn = cn || !t->CN().isEmpty();
        }
    sg->ShowColumns(rabatProc, {krRabatProc, krCenaJedn});
    sg->ShowColumns(rabat, {krRabat});
    sg->ShowColumns(gtu, {krGTU});
    sg->ShowColumns(cn, {krCN});
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, dok_->Pozycje(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            const auto* t = dynamic_cast<const TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, krGTU, t->GTU());
                            g->PutText(row, krCN, t->CN());
                            g->PutText(row, krNazwa, t->Nazwa());
                            g->PutCurrency(row, krIlosc, t->Ilosc(), pfCurrency);
                            g->PutText(row, krJm, t->jm());
                            g->PutCurrency(row, krCena, t->Cena(), pfKwotaBezWaluty);
                            g->PutText(row, krZZP, VatRateText(t->StawkaVAT()));
                            g->PutCurrency(row, krRabatProc, t->RabatProcent(), pfProcent);
                            g->PutCurrency(row, krCenaJedn, t->CenaPoRabacie(), pfKwotaBezWaluty);
                            g->PutCurrency(row, krRabat, t->RabatKwotowy(), pfKwotaBezWaluty);
                            g->PutCurrency(row, krNetto, t->NettoNaFakturze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, krBrutto, t->BruttoNaFakturze(), pfKwotaBezWaluty);
                            g->PutText(row, krFundusz, t->NazwaFunduszuPromocjiText());
                        },
                        this);
    OdswiezSume();
}

// Puts quantity, net, VAT and gross into one text, or an empty text for a document without lines.
// It is called on its own when the two price boxes change, which does not refill the grid.
void TeFaktura_RR::OdswiezSume()
{
    lbSuma->setText(dok_->IlePozycji() > 0 ? JoinScalarValues({dok_->GetIloscStr(), ZlotyText(false, dok_->Netto()),
                                                               ZlotyText(false, dok_->VAT()), ZlotyText(false, dok_->Brutto())},
                                                              QStringLiteral(" · "))
                                           : QString());
}

// Takes a snapshot of the payment controls and changes nothing. Pokazana relies on isHidden, so it
// stays true while the preview page covers the panel; isVisible would be false then. Form and
// account are trimmed, so blanks alone count as empty.
TPlatnoscRR TeFaktura_RR::Platnosc() const
{
    TPlatnoscRR p;
    p.Pokazana = !pPlatnosc->isHidden();
    p.Zaplacono = cbZaplacono->isChecked();
    p.DataZaplaty = eDataZaplaty->GetDate();
    p.Termin = eTerminPlatnosci->GetDate();
    p.Dni = eIleDni->value();
    p.Forma = eFormaPlatnosci->text().trimmed();
    p.Konto = eKonto->currentText().trimmed();
    return p;
}

void TeFaktura_RR::PokazPlatnosc() { logikaZaplacono(); }

// Shows the payment date when the invoice is marked as paid, and the days and term when it is not.
// The account, its bank and its caption appear together, as KontoWidoczneRR decides. Only
// visibility is changed here, not values, so calling it again does no harm.
void TeFaktura_RR::logikaZaplacono()
{
    const TPlatnoscRR p = Platnosc();
    const bool konto = KontoWidoczneRR(p);
    eKonto->setVisible(konto);
    lbBank->setVisible(konto);
    if (auto* l = pPlatnosc->findChild<QLabel*>(QStringLiteral("lbKonto")))
        l->setVisible(konto);
    eDataZaplaty->setVisible(p.Zaplacono);
    eIleDni->setVisible(!p.Zaplacono);
    eTerminPlatnosci->setVisible(!p.Zaplacono);
}

// Runs when the user changes the days. UstawDniRR derives the term, the paid flag and the payment
// date, and all three go back to the controls. ustawiam_ stops the new term from calling
// eTerminPlatnosciChange, which would set the days once more. logikaZaplacono comes last and by
// hand, because setChecked emits no clicked signal.
void TeFaktura_RR::eIleDniChange()
{
    TPlatnoscRR p = Platnosc();
    UstawDniRR(p, dok_->DataWystawienia(), eIleDni->value());
    ustawiam_ = true;
    eTerminPlatnosci->SetDate(p.Termin);
    cbZaplacono->setChecked(p.Zaplacono);
    eDataZaplaty->SetDate(p.DataZaplaty);
    ustawiam_ = false;
    logikaZaplacono();
}

// The opposite direction: the days follow the term the user entered, counted from the issue date.
// Without ustawiam_ the spin box would run eIleDniChange and rewrite that term. The paid box is
// not touched.
void TeFaktura_RR::eTerminPlatnosciChange()
{
    ustawiam_ = true;
    eIleDni->setValue(DniDoTerminuRR(dok_->DataWystawienia(), eTerminPlatnosci->GetDate()));
    ustawiam_ = false;
}

// UstawZaplaconoRR settles the payment date for the new state of the box, and that date is the
// only value written back to the controls.
void TeFaktura_RR::cbZaplaconoClick()
{
    TPlatnoscRR p = Platnosc();
    UstawZaplaconoRR(p, cbZaplacono->isChecked());
    eDataZaplaty->SetDate(p.DataZaplaty);
    logikaZaplacono();
}

// Passes an empty code and name, as nothing has been picked yet. DodajPozycjeRR may give back no
// line; a new one is selected only after the refill, when the grid has a row for it.
void TeFaktura_RR::bDopiszzRekiClick()
{
    TTowar* t = DodajPozycjeRR(*dok_, QString(), QString());
    OdswiezPozycje();
    if (t)
        sg->SelectObject(t);
}

void TeFaktura_RR::bMagazynClick()
{
    DodajZKataloguOkno(*dok_, 1, false);
    OdswiezPozycje();
}

// Adds a line for a farm product picked by its CN code. If DodajPozycjeRR reports the line as
// refused but still returns it, the line is first shown in the grid and then offered for deletion,
// so the user has the last word.
void TeFaktura_RR::bPlodyWgCNClick()
{
    TPickResult w;
    WybierzZListy(PlodyRolneCN(), QStringLiteral("Płody rolne"), QStringLiteral("Wybierz rodzaj płodu rolnego wg CN"), -1, QString(), 0, w);
    TWoxStrings* plody = PlodyRolneCN();
    // The index is checked against the same list the picker was given, so the text read below
    // belongs to the chosen entry.
    if (!w.Chosen || w.Index < 0 || w.Index >= plody->Count())
        return;
    const auto [kod, nazwa] = RozdzielPlodRolny(plody->Strings(w.Index));
    TTowar* t = nullptr;
    bool odmowiona = false;
    try {
        t = DodajPozycjeRR(*dok_, kod, nazwa, &odmowiona);
    } catch (...) {
        // The lines may have changed before the exception, so the grid is brought up to date
        // before the exception goes on.
        OdswiezPozycje();
        throw;
    }
    OdswiezPozycje();
    if (!t)
        return;
    // Has to come before DeleteSelected below, which works on the grid's selection.
    sg->SelectObject(t);
    // a refused produce line goes through the grid's deletion question
    if (odmowiona) {
        sg->DeleteSelected(true);
        // the lines list lets go of a line it drops without freeing it
        if (dok_->Pozycje()->IndexOf(t) < 0) {
            // Reached only when the line has left the list. If the user kept it, IndexOf finds it
            // and it must not be freed, as the document still uses it. After this t is dangling,
            // and the refill below takes the grid back to the remaining lines.
            delete t;
            dok_->Changed();
        }
        OdswiezPozycje();
    }
}

void TeFaktura_RR::CzytnikClick()
{
    // The code is taken out and the field emptied first, so the reader can send the next code even
    // if the lookup throws.
    const QString kod = eCzytnik->text();
    eCzytnik->clear();
    DodajPoKodzieOkno(*dok_, kod, 1);
    OdswiezPozycje();
}

// krok is -1 for up and 1 for down: Ctrl+Up on the line at index 3 passes 3 and -1 to
// PrzesunPozycje. The line is selected again after the refill, so pressing the keys repeatedly
// keeps moving the same line.
void TeFaktura_RR::PrzesunClick(int krok)
{
    TTowar* t = wybrana();
    if (!t)
        return;
    PrzesunPozycje(*dok_, dok_->Pozycje()->IndexOf(t), krok);
    dok_->Changed();
    OdswiezPozycje();
    sg->SelectObject(t);
}

// Lets the user impose a number, with KolejnyNumer offered as the starting text. It goes into the
// document as soon as the box is confirmed, not with bGotoweClick; on cancel the document and the
// caption stay as they were.
void TeFaktura_RR::lbPrzewidywanyNumerClick()
{
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Narzuć numer faktury ") + dok_->Numer();
    a.Label1 = QStringLiteral("Numer faktury");
    a.Text1 = dok_->KolejnyNumer();
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return;
    dok_->SetNumer(r.text1);
    // The caption contains markup for bold text, so the typed number is escaped; an ampersand or
    // angle bracket in it would otherwise be read as markup.
    lbPrzewidywanyNumer->SetCaption(QStringLiteral("Narzucony numer: <b>") + r.text1.toHtmlEscaped() + QStringLiteral("</b>"));
}

// Only explains what a draft means, and only when the box is being ticked. The document is not
// changed here: bGotoweClick reads the box.
void TeFaktura_RR::cbBrudnopisClick()
{
    if (!pokazany_ || !cbBrudnopis->isChecked())
        return;
    MsgInfoJoin({QStringLiteral("Faktura oznaczona jako brudnopis nie będzie miała daty wystawienia ani numeru. "),
                 QStringLiteral("Aby domknąć taką fakturę, kliknij na niej dwukrotnie i wyłącz opcję brudnopisu."), QStringLiteral("\r\n"),
                 QStringLiteral("Pamiętaj, że rozliczenia dla faktury brudnopis nie są dostępne. "),
                 QStringLiteral("Stany magazynowe obsługiwane są normalnie. Ewentualne usunięcie brudnopisu nie przywróci stanów "
                                "magazynowych.")});
}

// ApplyEdits and ApplyDanePanels come first, so that values still held in cell editors and panels
// reach the document before it is checked. The earlier draft state is read before ZakonczFaktureRR
// gets the document, so the old and the new state can be passed side by side. A hidden draft box
// counts as unticked. On false the window stays open with everything the user entered.
void TeFaktura_RR::bGotoweClick()
{
    for (TwoxPropGrid* g : {uFaktura, opcje, platnosc})
        g->ApplyEdits();
    dok_->ApplyDanePanels();
    const bool brudnopisPrzed = dok_->Brudnopis();
    dok_->SetStopkaFaktury(eUwagi->text());
    if (!ZakonczFaktureRR(*dok_, nowy_, brudnopisPrzed, cbBrudnopis->isVisible() && cbBrudnopis->isChecked(), Platnosc()))
        return;
    accept();
}

// Plugs the window into the document rules through a hook, so the rules can open it without
// including it. It has to run before the hook is first used. A document that is not a TFakturaRR
// gives false and opens no window, the same answer as a cancelled edit.
void ZarejestrujEdytorFakturyRR()
{
    RegulyDokumentowHooks.OknoFakturyRR = [](TFaktura& d) {
        auto* rr = dynamic_cast<TFakturaRR*>(&d);
        return rr && TeFaktura_RR::EdytujFaktureRR(*rr);
    };
}

/*
 * Builds and runs the modal window that edits one cost document: details, booking, line items and
 * attachments on tabs, with the linked PDF beside them. The constructor creates the widgets and
 * wires their handlers, Ustaw supplies the document, and the first show fills everything from it,
 * so the document must be set before the window is executed. Property rows are bound to the
 * document by property name and handlers write straight into it, after which the affected grid or
 * total is rebuilt from the document. Finishing pushes pending edits into the document and closes
 * the window if the final step agrees. The window does not own the document, so its destructor
 * detaches everything that refers to it.
 */
#include "sales/ui/TeKoszt.h"

#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "core/woxVAT.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "printing/qr/ui/TeQR.h"
#include "sales/ui/woxKontrolkiEdytora.h"
#include "ui/woxOdswiezPoWyjsciu.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxEdytorZakupu.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"
#include "ui/woxPickDlg.h"
#include "ui/web/woxPodgladPdf.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/woxRejestryZakupowKosztow.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QColor kolorZaliczkiKosztu(197, 230, 254);
const QColor kolorNumeruKosztu(255, 214, 74);

// A row only for a property the document publishes; the booking marks of later areas come in
// with their properties.
} // namespace

// The base class paints first and this override then replaces the background, so the order
// matters. The row is recognised by comparing its item with NumerObcy, which ZbudujSzczegoly sets
// on each rebuild. The current row is left out and keeps the base class colours, and the check
// runs on the text currently held by the row, so the mark follows the value.
void TSzczegolyKosztu::DrawDataCell(int ACol, int ARow, unsigned state, QColor& brush, QColor& fontColor, QFont& font)
{
    TwoxPropGrid::DrawDataCell(ACol, ARow, state, brush, fontColor, font);
    TPS* ps = GetPS(ARow);
    if (ps && ps == NumerObcy && ARow != Row() && NumerObcyDoPoprawy(ps->GetValueText()))
        brush = kolorNumeruKosztu;
}

// Needs no document: dok_ is read inside the handlers when they run, not while the widgets are
// being built. Any new code added directly to this body must not touch dok_, because Edytuj calls
// Ustaw after construction.
TeKoszt::TeKoszt(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKoszt"));
    setWindowTitle(QStringLiteral("Koszt"));
    // This minimum can exceed a small screen; FormShow lowers it once the screen is known.
    setMinimumSize(1100, 680);
    auto* uklad = new QVBoxLayout(this);
    auto* podzial = new QSplitter(Qt::Horizontal, this);
    uklad->addWidget(podzial, 1);

    pc = new TwoxPageControl(podzial);
    pc->setObjectName(QStringLiteral("pc"));
    tsKoszt = new QWidget(pc);
    auto* f = new QHBoxLayout(tsKoszt);
    frame = new TWoxPanelDane(tsKoszt);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumHeight(150);
    frame->SetMemoLabelCaption(QStringLiteral("Dane kontrahenta:"));
    frame->SetWyszukuj(true);
    frame->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneKonto, daneKSEF}));
    szczegoly = new TSzczegolyKosztu(tsKoszt);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    f->addWidget(frame, 1);
    f->addWidget(szczegoly, 2);
    pc->addTab(tsKoszt, QStringLiteral("Faktura"));

    tsKsiegowanie = new QWidget(pc);
    auto* k = new QVBoxLayout(tsKsiegowanie);
    auto* kl = new QHBoxLayout;
    woxClickableLabel2 = LinkEdytora(tsKsiegowanie, QStringLiteral("Formuła księgowania"), "woxClickableLabel2");
    bJakToDziala = LinkEdytora(tsKsiegowanie, QStringLiteral("BFK/OFF/DI"), "bJakToDziala");
    kl->addWidget(woxClickableLabel2);
    kl->addWidget(bJakToDziala);
    kl->addStretch(1);
    k->addLayout(kl);
    uk = new TwoxPropGrid(tsKsiegowanie);
    uk->setObjectName(QStringLiteral("uk"));
    k->addWidget(uk, 1);
    pc->addTab(tsKsiegowanie, QStringLiteral("Księgowanie"));

    tsPozycje = new QWidget(pc);
    auto* p = new QVBoxLayout(tsPozycje);
    lbUwaga = new QLabel(QStringLiteral("W przypadku faktur kosztowych nie ma potrzeby przepisywania wszystkich pozycji faktury, "
                                        "jeśli mają tę samą formułę księgowania. Wystarczy, że przepiszesz stopkę faktury z "
                                        "podsumowania stawek. Ważne, żeby zgadzały się kwoty podatku VAT według stawek."),
                         tsPozycje);
    lbUwaga->setWordWrap(true);
    p->addWidget(lbUwaga);
    auto* pl = new QHBoxLayout;
    bDopiszzReki = LinkEdytora(tsPozycje, QStringLiteral("Dopisz pozycję Ins"), "bDopiszzReki");
    bOdswiez = PrzyciskEdytora(tsPozycje, QStringLiteral("↻"), "bOdswiez");
    bOdswiez->setToolTip(QStringLiteral("Odśwież"));
    cbVATdlaPozycji = new QCheckBox(QStringLiteral("VAT dla każdej pozycji"), tsPozycje);
    cbVATdlaPozycji->setObjectName(QStringLiteral("cbVATdlaPozycji"));
    cbCenyBrutto = new QCheckBox(QStringLiteral("ceny brutto"), tsPozycje);
    cbCenyBrutto->setObjectName(QStringLiteral("cbCenyBrutto"));
    lbSuma = new QLabel(tsPozycje);
    lbSuma->setObjectName(QStringLiteral("lbSuma"));
    // The element type is spelled out because the list mixes labels, a button and check boxes, and
    // a braced list of different pointer types has no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{bDopiszzReki, bOdswiez, cbVATdlaPozycji, cbCenyBrutto})
        pl->addWidget(w);
    pl->addStretch(1);
    pl->addWidget(lbSuma);
    p->addLayout(pl);
    sg = new TwoxGrid(tsPozycje);
    sg->setObjectName(QStringLiteral("sg"));
    // The order here has to agree with the kk column constants, since the cells are filled and the
    // columns hidden by those constants. Inserting a header in the middle without moving the
    // constants would put values under the wrong captions.
    const QStringList naglowki{QStringLiteral("lp"),  QStringLiteral("GTU"),   QStringLiteral("nazwa"),   QStringLiteral("netto"),
                               QStringLiteral("st"),  QStringLiteral("VAT"),   QStringLiteral("zakup"),   QStringLiteral("książka"),
                               QStringLiteral("do PIT"), QStringLiteral("V7"), QStringLiteral("do VAT")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // With the eleven headers above, the name column gets 220, the ordinal 32 and the other nine
    // 80 each, which makes 972 pixels in total.
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == kkNazwa ? 220 : i == kkLp ? 32 : 80);
    sg->Loaded();
    p->addWidget(sg, 1);
    pc->addTab(tsPozycje, QStringLiteral("Szczegóły"));

    tsPozaKSEF1 = new QWidget(pc);
    auto* pk = new QVBoxLayout(tsPozaKSEF1);
    bPDF = LinkEdytora(tsPozaKSEF1, QStringLiteral("Powiąż z plikiem PDF"), "bPDF");
    lbPanelObrazkow = LinkEdytora(tsPozaKSEF1, QStringLiteral("Inne załączniki"), "lbPanelObrazkow");
    pk->addWidget(bPDF);
    pk->addWidget(lbPanelObrazkow);
    pk->addStretch(1);
    pc->addTab(tsPozaKSEF1, QStringLiteral("Poza KSEF"));

    pPDF = new QWidget(podzial);
    pPDF->setObjectName(QStringLiteral("pPDF"));
    auto* pp = new QVBoxLayout(pPDF);
    pp->setContentsMargins(0, 0, 0, 0);
    edge = new TwoxPodgladPdf(pPDF);
    edge->setObjectName(QStringLiteral("edge"));
    pp->addWidget(edge);
    // Hidden until PokazPDF finds a linked file that exists, so a cost without a PDF gives the
    // whole width to the tabs.
    pPDF->setVisible(false);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bPokazQR = PrzyciskEdytora(this, QStringLiteral("QR do płatności mobilnej"), "bPokazQR");
    bSrodekTrwaly = PrzyciskEdytora(this, QStringLiteral("Środek trwały"), "bSrodekTrwaly");
    bGotowe = PrzyciskEdytora(this, QStringLiteral("Gotowe"), "bGotowe");
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(110);
    for (QWidget* w : std::initializer_list<QWidget*>{bPokazQR, bSrodekTrwaly, bGotowe})
        dol->addWidget(w);
    uklad->addLayout(dol);

    // Each action is added twice on purpose. On the grid it becomes an entry of the context menu,
    // which is built from the grid's actions; on the window it keeps the shortcut working while
    // the grid sits on a hidden tab, because Qt ignores a shortcut whose widgets are all
    // invisible. An empty key sequence means a menu entry without a shortcut.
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
    // The grid is refilled even when nothing was selected, which costs little and keeps a single
    // path after the edit.
    akcja(QStringLiteral("Zmień"), QKeySequence(), [this] {
        if (TTowar* t = wybrana())
            t->Edytuj();
        OdswiezPozycje();
    });
    akcja(QStringLiteral("Formuła księgowania tej pozycji"), QKeySequence(), [this] {
        TTowar* t = wybrana();
        if (!t)
            return;
        // The hook is called unconditionally on the next line, so this relies on
        // FunkcjaNiedostepna leaving by an exception when no formula editor is registered.
        if (!PozycjeHooks.EdytujFormuleKsiegowania)
            FunkcjaNiedostepna(QStringLiteral("Formuła księgowania"));
        PozycjeHooks.EdytujFormuleKsiegowania(*t);
        OdswiezPozycje();
    });

    // Adapts a plain handler to the label's OnClick signature and passes it through RunHandler, as
    // the buttons and menu actions do. New links should be wired with it too, because several
    // handlers here leave by an exception.
    auto klik = [](T_woxLabel* lb, std::function<void()> handler) { lb->OnClick = [handler](T_woxLabel*) { RunHandler(handler); }; };
    klik(bDopiszzReki, [this] { bDopiszzRekiClick(); });
    klik(woxClickableLabel2, [this] {
        // the booking grid shows the document as it is, also after a failed formula window
        try {
            dok_->EdytujFormulyKsiegowania();
        } catch (...) {
            ZbudujKsiegowanie();
            throw;
        }
        ZbudujKsiegowanie();
    });
    klik(bJakToDziala, [] { TePomoc_Aktywna::PokazPDF(QStringLiteral("ksef/modul-vat-miesiac-ksef.pdf")); });
    klik(bPDF, [this] { bPDFClick(); });
    klik(lbPanelObrazkow, [this] { dok_->PokazZalaczniki(); });
    connect(bOdswiez, &QPushButton::clicked, this, [this] { RunHandler([this] { OdswiezPozycje(); }); });
    OdswiezPoWyjsciu(sg, [this] { OdswiezPozycje(); });
    connect(bPokazQR, &QPushButton::clicked, this, [this] { RunHandler([this] { bPokazQRClick(); }); });
    connect(bSrodekTrwaly, &QPushButton::clicked, this, [this] { RunHandler([this] { bSrodekTrwalyClick(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // The clicked signal comes from the user and not from setChecked, so loading the box in
    // FormShow does not write back through here. Just the total is recomputed; the rows are
    // refilled on the next OdswiezPozycje, and the read-only copy of this flag in the details grid
    // is renewed when that tab is opened again.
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
    sg->OnClick = [this](QObject*) { RunHandler([this] { OdswiezSume(); }); };
    // The edit may change amounts, texts or the colour of the line, so the whole grid is refilled
    // afterwards and not just the total.
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            sg->EditSelected();
            OdswiezPozycje();
        });
    };
    // the line colours stand only in cells drawn without a state of their own
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        const auto* t = dynamic_cast<const TTowar*>(obj);
        if (!t || sel)
            return;
        // The advance is tested first, so a line that is both an advance and a service gets the
        // advance colour. Selected rows have already returned above and keep their selection
        // colours.
        if (t->Zaliczka())
            brush = kolorZaliczkiKosztu;
        else if (t->Usluga())
            brush = KolorUslugiEdytora;
    };
    szczegoly->OnCellUpdated = [this](TwoxPropGrid*, TPS* item, int, const QVariant& v) {
        // a recurring cost gets its recurrence GUID at once
        if (item && item->PropName() == QLatin1String("Powtarzalna") && v.toBool())
            dok_->SetPowtarzalna(true);
    };
    // Each page is rebuilt when it is entered, which is how a change made on one tab reaches the
    // others. FormShow itself switches and hides tabs before pokazany_ is set, and the check below
    // keeps those signals from building pages too early. The attachments tab has nothing to
    // rebuild, so just the PDF is refreshed for it.
    connect(pc, &QTabWidget::currentChanged, this, [this](int) {
        RunHandler([this] {
            if (!pokazany_)
                return;
            PokazPDF();
            QWidget* w = pc->currentWidget();
            if (w == tsKoszt)
                ZbudujSzczegoly();
            else if (w == tsKsiegowanie)
                ZbudujKsiegowanie();
            else if (w == tsPozycje)
                OdswiezPozycje();
        });
    });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Everything that points into the document is released here, because the document outlives the
// window. Filling the grid from an empty list drops its references to the lines, clearing both
// property grids drops the bound rows, and detaching the panel keeps the document from holding a
// frame that is about to be destroyed. The check on dok_ covers a window that never received a
// document.
TeKoszt::~TeKoszt()
{
    TwoxObjectList pusta;
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &pusta, 0, false, nullptr, this);
    szczegoly->ClearItems();
    uk->ClearItems();
    if (dok_)
        dok_->AttachOdbiorcaPanel(nullptr);
}

// True means that bGotoweClick got through ZakonczKoszt and accepted the window; closing it any
// other way gives false. The handlers write into the document while the user works, and nothing
// here rolls those writes back on false, so a caller cannot take false to mean an unchanged
// document.
bool TeKoszt::Edytuj(TFaKosztowa& dokument)
{
    TeKoszt okno;
    okno.Ustaw(&dokument);
    return okno.exec() == QDialog::Accepted;
}

// Whether the document is new is decided once, before editing starts. Both the lock on the
// duplicate row and the final ZakonczKoszt use this answer, even if the document gains a store in
// the meantime.
void TeKoszt::Ustaw(TFaKosztowa* dokument)
{
    dok_ = dokument;
    nowy_ = dok_ && dok_->HasNoStore();
}

// A cost belongs to a community when it carries a community GUID. The answer steers three things:
// the booking tab, some rows of the details grid and the booking columns of the line items.
bool TeKoszt::wspolnota() const { return dok_ && !dok_->GUID_Wspolnoty().isEmpty(); }

// Gives nullptr both when no row is current and when the row's object is not a TTowar, so callers
// have to test the result.
TTowar* TeKoszt::wybrana() const { return dynamic_cast<TTowar*>(sg->CurrentObject()); }

// Runs its work once: a repeated show returns at the first check and keeps the user's tab and
// edits. The flag pokazany_ is raised after the pages are filled, so the tab and check box
// handlers stay quiet during loading. PokazPDF follows explicitly, because the tab handler that
// would normally call it has been held back.
void TeKoszt::FormShow()
{
    if (!dok_ || pokazany_)
        return;
    // the pages, their grids and the PDF take a while on a large cost
    TKlepsydra klepsydra;
    pc->setCurrentIndex(0);
    // on a screen narrower than the window the window is narrowed to it
    if (QScreen* ekran = screen()) {
        // On a screen with 1024 usable pixels the minimum drops from 1100 to 1024 and the window
        // is then resized to 1024. The minimum has to go first, since Qt does not resize a widget
        // below it. The height is left as it is.
        const int szerokosc = ekran->availableGeometry().width();
        if (minimumWidth() > szerokosc)
            setMinimumWidth(szerokosc);
        if (width() > szerokosc)
            resize(szerokosc, height());
    }
    // Links the contractor panel with the document; bGotoweClick later applies the panel's data
    // through ApplyDanePanels, and the destructor undoes the link.
    dok_->AttachOdbiorcaPanel(frame);
    cbVATdlaPozycji->setChecked(dok_->VATdlaKazdejPozycji());
    cbCenyBrutto->setChecked(dok_->WgCenBrutto());
    if (nowy_) {
        dok_->SetVATdlaKazdejPozycji(cbVATdlaPozycji->isChecked());
        dok_->SetWgCenBrutto(cbCenyBrutto->isChecked());
    }
    // a community cost is not booked by the company: no booking page
    pc->setTabVisible(pc->indexOf(tsKsiegowanie), !wspolnota());
    ZbudujSzczegoly();
    ZbudujKsiegowanie();
    OdswiezPozycje();
    pokazany_ = true;
    PokazPDF();
}

// Binds each caption to a document property by its name, so renaming a property means changing the
// string here as well. The last argument makes a row read-only: rows given ksef are locked on an
// imported invoice and editable on one typed in by hand. The old rows are cleared first, and
// Rebuild comes last, after the complete set has been added.
void TeKoszt::ZbudujSzczegoly()
{
    TFaKosztowa* d = dok_;
    const bool ksef = d->ImportKSEF();
    const bool wsp = wspolnota();
    TwoxPropGrid* g = szczegoly;
    g->ClearItems();
    if (ksef)
        g->AddProp(QStringLiteral("Importowana z KSEF"), d, QStringLiteral("ImportKSEF"), pkBoolean, true);
    g->AddProp(QStringLiteral("Numer faktury KSEF"), d, QStringLiteral("NumerFakturyKSEF"), pkString, ksef);
    g->AddProp(QStringLiteral("Data przyjęcia do KSEF"), d, QStringLiteral("DataNumeruKSEF"), pkData, ksef);
    if (wsp)
        g->AddProp(QStringLiteral("Wspólnota"), d, QStringLiteral("OpisWspolnoty"), pkString, true);
    g->AddProp(QStringLiteral("Numer nasz"), d, QStringLiteral("Numer"), pkString, false);
    // The returned item is kept for DrawDataCell and has to be renewed on every rebuild, since
    // ClearItems has just discarded the previous one.
    szczegoly->NumerObcy = g->AddProp(QStringLiteral("Numer obcego dokumentu"), d, QStringLiteral("NrObcegoDokumentu"), pkString, ksef);
    g->AddProp(QStringLiteral("Data dok. oryginalnego"), d, QStringLiteral("DataOryginalnejFaktury"), pkDataStosunek, ksef);
    g->AddProp(QStringLiteral("Data wystawienia"), d, QStringLiteral("DataWystawienia"), pkData, ksef);
    g->AddProp(QStringLiteral("Data sprzedaży"), d, QStringLiteral("DataSprzedazy"), pkData, ksef);
    g->AddProp(QStringLiteral("Data wpływu"), d, QStringLiteral("DataWplywu"), pkDataStosunek, ksef);
    g->AddProp(QStringLiteral("Koszt powtarzalny"), d, QStringLiteral("Powtarzalna"), pkBoolean, false);
    g->AddSlownik(QStringLiteral("Kategoria"), d, QStringLiteral("Kategoria"), SlownikWgNazwy(QStringLiteral("Koszty-Kategorie")), false);
    g->AddProp(QStringLiteral("Dotyczy środka trwałego"), d, QStringLiteral("OpisSrodkaTrwalegoKosztu"), pkString, true);
    if (!wsp) {
        // Locked in one case out of four: a document that is already stored and was not imported.
        // A new document and an imported one can both be marked as a duplicate.
        g->AddProp(QStringLiteral("Duplikat"), d, QStringLiteral("Duplikat"), pkBoolean, !nowy_ && !ksef);
        g->AddProp(QStringLiteral("MPP Podzielona płatność"), d, QStringLiteral("MPP"), pkBoolean, false);
    }
    // An imported invoice shows the form of payment as fixed text, while a manual one offers the
    // dictionary of payment forms for the same property.
    if (ksef)
        g->AddProp(QStringLiteral("Forma płatności"), d, QStringLiteral("FormaPlatnosci"), pkString, true);
    else
        g->AddSlownik(QStringLiteral("Forma płatności"), d, QStringLiteral("FormaPlatnosci"),
                      SlownikWgNazwy(QStringLiteral("Formy platnosci")), false);
    g->AddProp(QStringLiteral("Termin płatności"), d, QStringLiteral("TerminPlatnosci"), pkDataTermin, ksef);
    g->AddProp(QStringLiteral("Do zapłaty"), d, QStringLiteral("RazemDoZaplaty"), pkZlGr, true);
    g->AddProp(QStringLiteral("Data zapłaty"), d, QStringLiteral("DataZaplaty"), pkDataStosunek, ksef);
    g->AddProp(QStringLiteral("Zapłacono"), d, QStringLiteral("Rozliczona"), pkBoolean, false);
    // These two flags are shown for information; they are changed with the check boxes on the line
    // items tab.
    g->AddProp(QStringLiteral("Ceny brutto"), d, QStringLiteral("WgCenBrutto"), pkBoolean, true);
    g->AddProp(QStringLiteral("VAT dla każdej pozycji"), d, QStringLiteral("VATdlaKazdejPozycji"), pkBoolean, true);
    g->Rebuild();
}

// Works like ZbudujSzczegoly, with the amounts and the traces of past bookings read-only and the
// choices that steer booking editable. It is run again after the formula window, because the
// scheme, formula and book descriptions shown here are read from the document.
void TeKoszt::ZbudujKsiegowanie()
{
    TFaKosztowa* d = dok_;
    TwoxPropGrid* g = uk;
    g->ClearItems();
    g->AddSlownik(QStringLiteral("Opis zdarzenia gosp."), d, QStringLiteral("OpisZdarzenia"),
                  SlownikWgNazwy(QStringLiteral("Zakupy-OpisZdarzeniaGosp")), false);
    g->AddProp(QStringLiteral("Schemat fiskalny"), d, QStringLiteral("OpisSchematu"), pkString, true);
    g->AddProp(QStringLiteral("Formuła obliczeń"), d, QStringLiteral("FormulaObliczen"), pkString, true);
    g->AddProp(QStringLiteral("Netto"), d, QStringLiteral("Netto"), pkZlGr, true);
    g->AddProp(QStringLiteral("VAT"), d, QStringLiteral("VAT"), pkZlGr, true);
    g->AddProp(QStringLiteral("Brutto"), d, QStringLiteral("Brutto"), pkZlGr, true);
    g->AddSlownik(QStringLiteral("GTU"), d, QStringLiteral("GTU"), SlownikGTU(), false);
    g->AddProp(QStringLiteral("B+R"), d, QStringLiteral("BplusR"), pkBoolean, false);
    g->AddSlownik(QStringLiteral("Nazwa projektu B+R"), d, QStringLiteral("ProjektBR"),
                  SlownikWgNazwy(QStringLiteral("Projekty badawczo-rozwojowe")), false);
    g->AddProp(QStringLiteral("Wskaźnik % VAT zakupu"), d, QStringLiteral("ProporcjaProcent"), pkInteger, false);
    // For these three flags the caption and the property name are the same text, so one loop
    // serves both.
    for (const char* z : {"BFK", "OFF", "DI"})
        g->AddProp(QString::fromLatin1(z), d, QString::fromLatin1(z), pkBoolean, false);
    g->AddProp(QStringLiteral("Księgowanie do Książki"), d, QStringLiteral("OpisKsiazka"), pkString, true);
    g->AddProp(QStringLiteral("Zaksięgowano do Książki"), d, QStringLiteral("ZaksiegowanyPIT"), pkBoolean, true);
    g->AddProp(QStringLiteral("- data"), d, QStringLiteral("DataZaKsiegowaniaPIT"), pkData, true);
    g->AddProp(QStringLiteral("- kwota"), d, QStringLiteral("KwotaKsiegowaniaPIT"), pkZlGr, true);
    g->AddProp(QStringLiteral("- opis"), d, QStringLiteral("OpisKsiegowaniaPIT"), pkString, true);
    g->AddProp(QStringLiteral("Zaksięgowano do VAT"), d, QStringLiteral("ZaksiegowanyVAT"), pkBoolean, true);
    g->AddProp(QStringLiteral("- data"), d, QStringLiteral("DataZaKsiegowaniaVAT"), pkData, true);
    g->AddProp(QStringLiteral("- kwota"), d, QStringLiteral("KwotaKsiegowaniaVAT"), pkZlGr, true);
    g->AddProp(QStringLiteral("- opis"), d, QStringLiteral("OpisKsiegowaniaVAT"), pkString, true);
    g->AddProp(QStringLiteral("Uwagi"), d, QStringLiteral("Uwagi"), pkString, false);
    g->AddProp(QStringLiteral("Dokument PDF"), d, QStringLiteral("ZalacznikPDF"), pkString, true);
    g->Rebuild();
}

// Refills the grid from the document's lines and then the total, so callers need not call
// OdswiezSume themselves. It may run before a document is set and then does nothing. Any pointer
// to a grid row taken earlier should be treated as stale afterwards.
void TeKoszt::OdswiezPozycje()
{
    if (!dok_)
        return;
    TFaKosztowa* d = dok_;
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, d->Pozycje(), 0, false,
                        [d](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            const auto* t = dynamic_cast<const TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, kkGTU, t->GTU());
                            g->PutText(row, kkNazwa, t->Nazwa());
                            // the amounts in the document's currency words, summing as amounts
                            g->PutCurrency(row, kkNetto, t->NettoNaFakturze(), pfKwotaBezWaluty);
                            // Has to follow PutCurrency: the amount stays in the cell for summing
                            // while its displayed text is replaced. In the opposite order the
                            // plain number format would overwrite the currency text. The VAT
                            // column below does the same.
                            row->SetText(kkNetto, d->TekstKwoty(t->NettoNaFakturze()));
                            g->PutText(row, kkSt, VatRateText(t->StawkaVAT()));
                            g->PutCurrency(row, kkVAT, t->VATnaFakturze(), pfKwotaBezWaluty);
                            row->SetText(kkVAT, d->TekstKwoty(t->VATnaFakturze()));
                            g->PutText(row, kkZakup, ShortenText(20, t->OpisZakup()));
                            g->PutText(row, kkKsiazka, ShortenText(20, t->OpisKsiazka()));
                            g->PutCurrency(row, kkDoPIT, t->DoKsiazki(), pfKwotaBezWaluty);
                            g->PutText(row, kkV7, ShortenText(20, t->OpisVAT()));
                            g->PutCurrency(row, kkDoVAT, t->DoVAT(), pfKwotaBezWaluty);
                        },
                        this);
    // For a community cost the seven listed columns disappear, leaving the ordinal, GTU, name and
    // net amount.
    sg->ShowColumns(!wspolnota(), {kkSt, kkVAT, kkZakup, kkKsiazka, kkDoPIT, kkV7, kkDoVAT});
    OdswiezSume();
}

// Shows the count, net, VAT and gross separated by dots, or nothing when the document has no
// lines. Unlike OdswiezPozycje it does not test dok_, so it needs a document to be set.
void TeKoszt::OdswiezSume()
{
    lbSuma->setText(dok_->IlePozycji() > 0 ? JoinScalarValues({dok_->GetIloscStr(), ZlotyText(false, dok_->Netto()),
                                                               ZlotyText(false, dok_->VAT()), ZlotyText(false, dok_->Brutto())},
                                                              QStringLiteral(" · "))
                                           : QString());
}

// A link alone is not enough; the file must also exist, otherwise the panel is hidden and the
// viewer closed. A viewer that is already showing a file is not reopened, which avoids reloading
// on every tab change but also means that code linking a different file must close the viewer
// first, as bPDFClick does.
void TeKoszt::PokazPDF()
{
    const QString plik = dok_->ZalacznikPDF();
    const bool jest = !plik.isEmpty() && QFileInfo::exists(plik);
    pPDF->setVisible(jest);
    if (!jest) {
        edge->Zamknij();
        return;
    }
    if (!edge->Gotowy())
        edge->Otworz(plik);
}

// The grid is refilled before the selection, because the new line has no row until then. A null
// result means no line was added, and the selection is left alone.
void TeKoszt::bDopiszzRekiClick()
{
    TTowar* t = DodajPozycjeZReki(*dok_, false);
    OdswiezPozycje();
    if (t)
        sg->SelectObject(t);
}

// One link serves both directions: with an existing linked file it offers to unlink, otherwise it
// asks for a file. A link whose file has vanished counts as missing, so the user can point to a
// new one without unlinking first.
void TeKoszt::bPDFClick()
{
    const QString plik = dok_->ZalacznikPDF();
    if (plik.isEmpty() || !QFileInfo::exists(plik)) {
        TFileDialogRequest r;
        r.title = QStringLiteral("Powiąż z załącznikiem PDF");
        r.folder = TWoxFolder::GetPath(FolderKosztow, Date());
        r.fileName = QStringLiteral("*.pdf");
        r.filter = QStringLiteral("Pliki PDF|*.pdf");
        r.mustExist = true;
        // Without a registered file dialog the result is empty and is handled like a cancelled
        // choice. AbortMsg has to end the handler here, since the value is dereferenced right
        // after it.
        const std::optional<QString> wybrany = FileDialogHook ? FileDialogHook(r) : std::nullopt;
        if (!wybrany || wybrany->isEmpty())
            AbortMsg();
        dok_->SetZalacznikPDF(*wybrany);
        // Closes the viewer so that PokazPDF below opens the newly linked file and does not keep
        // the earlier one.
        edge->Zamknij();
    } else {
        if (!MsgAskJoin({QStringLiteral("Czy usunąć powiązanie z załącznikiem PDF?"), QStringLiteral("\r\n"), plik}, true))
            return;
        dok_->SetZalacznikPDF(QString());
    }
    PokazPDF();
}

void TeKoszt::bPokazQRClick()
{
    const QString tekst = dok_->GetQRcode();
    // An empty text means that the document cannot give a payment code. The message call is
    // expected to end the handler, so the code window is not opened with nothing to show.
    if (tekst.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wygenerowanie kodu QR do płatności."), QStringLiteral("\r\n"),
                           QStringLiteral("Sprawdź numer NIP i numer konta kontrahenta, numer dokumentu i kwotę do zapłaty.")});
    TeQR::Pokaz(tekst);
}

// Works in two steps: it offers to remove the current asset link, then offers the list whatever
// the answer was. Declining the removal and picking nothing keeps the old link, while picking an
// asset replaces it. The details grid is rebuilt on failure as well, because the link may already
// have been removed when a later step throws; the exception is then passed on.
void TeKoszt::bSrodekTrwalyClick()
{
    try {
        if (dok_->SrodekTrwaly() &&
            MsgAskJoin({QStringLiteral("Czy usunąć aktualne powiązanie ze środkiem trwałym?"), QStringLiteral("\r\n"),
                        dok_->OpisSrodkaTrwalegoKosztu()},
                       true))
            dok_->SetSrodekTrwaly(nullptr);
        // With no hook registered the list is empty, and the user gets the same message as when no
        // asset matches.
        const QList<TSrodekTrwalyKosztu> srodki =
            ZakupyKosztyHooks.ListaSrodkowTrwalych ? ZakupyKosztyHooks.ListaSrodkowTrwalych() : QList<TSrodekTrwalyKosztu>();
        if (srodki.isEmpty()) {
            MsgInfoJoin({QStringLiteral("Nie znalazłem żadnych pasujących środków trwałych.")});
        } else {
            QStringList teksty;
            for (const auto& s : srodki)
                teksty << JoinScalarValues({s.NumerKST, s.NumerInwentarzowy, s.Nazwa}, QStringLiteral(" · "));
            TPickResult w;
            WybierzZTablicy(teksty, QStringLiteral("Wybierz środek trwały"), QString(), -1, QString(), w);
            // The texts were built in the order of srodki, so the chosen index fits both lists.
            // With three assets, indexes 0 to 2 are accepted, while -1 or 3 leaves the link
            // untouched.
            if (w.Chosen && w.Index >= 0 && w.Index < srodki.size())
                dok_->SetSrodekTrwaly(&srodki[w.Index]);
        }
    } catch (...) {
        ZbudujSzczegoly();
        throw;
    }
    ZbudujSzczegoly();
}

// The order matters: a value still being typed in either property grid is applied first, then the
// contractor panel, and ZakonczKoszt sees the document after that. When it returns false the
// window stays open with the data in place, so the user can correct it and try again.
void TeKoszt::bGotoweClick()
{
    for (TwoxPropGrid* g : {static_cast<TwoxPropGrid*>(szczegoly), uk})
        g->ApplyEdits();
    dok_->ApplyDanePanels();
    if (!ZakonczKoszt(*dok_, nowy_))
        return;
    accept();
}

// Plugs this window into the warehouse hooks, so code there can open the cost editor without
// depending on the window class. It has to run before the first cost is opened through OknoKosztu.
void ZarejestrujEdytorKosztu()
{
    ZakupyKosztyHooks.OknoKosztu = [](TFaKosztowa& d) { return TeKoszt::Edytuj(d); };
}

#include "documents/ui/TeZaliczka.h"
#include "documents/ui/woxPolaDokumentu.h"
#include "documents/ui/woxWizualizacjaDokumentu.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"
#include "documents/woxPodsumowanieStawek.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "documents/woxPozycjazReki.h"
#include "printing/qr/ui/TeQR.h"
#include "registers/algo.h"
#include "registers/ui/Waluta.h"
#include "registers/ui/woxBankiKonta.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/web/woxEdge.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"
#include "ui/woxPropGrid.h"
#include "ui/woxcolorbutton.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int opcjaFormaPlatnosciZal = 138;
constexpr int opcjaTerminDniZal = 140;
const QColor kolorUslugiZal(224, 234, 181);
const QColor kolorBrakuZal(255, 214, 74);
const QColor kolorProceduryZal(32, 114, 174);

enum KolumnyZaliczki { zalkGTU = 1, zalkCN, zalkNazwa, zalkIlosc, zalkJm, zalkCena, zalkVAT, zalkRabatProc, zalkCenaJedn, zalkRabat, zalkNetto, zalkBrutto };

TwoxClickableLabel* etykietaZal(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* l = new TwoxClickableLabel(parent);
    l->setObjectName(QString::fromLatin1(nazwa));
    l->SetCaption(caption);
    // short captions keep their whole text; long ones wrap in their layout
    if (!caption.isEmpty() && caption.size() < 40)
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(caption) + 12);
    return l;
}

TwoxPropGrid* siatkaZal(QWidget* parent, const char* nazwa)
{
    auto* g = new TwoxPropGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    return g;
}

} // namespace

TeZaliczka::TeZaliczka(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZaliczka"));
    setWindowTitle(QStringLiteral("Faktura zaliczkowa"));
    setMinimumSize(1200, 600);
    zbuduj();
    PodlaczStroneWizualizacji(*this, *pc, *tsWizualizacja, *edgeFa, [this] { return dok_; }, [this] { return odswiezone_; },
                              [this] { dok_->SetStopkaFaktury(eUwagi->toPlainText()); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

TeZaliczka::~TeZaliczka()
{
    TwoxObjectList pusta;
    if (sg)
        WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &pusta, 0, false, nullptr, this);
    if (dok_) {
        dok_->AttachNadawcaPanel(nullptr);
        dok_->AttachOdbiorcaPanel(nullptr);
        dok_->PodlaczPanelOdbiorcy(nullptr);
        dok_->PodlaczPanelPlatnika(nullptr);
        // closed without OK: nothing of the window stays in the document
        if (stan_ && result() != QDialog::Accepted)
            stan_->Przywroc();
    }
}

void TeZaliczka::zbuduj()
{
    auto* uklad = new QVBoxLayout(this);
    auto* podzial = new QSplitter(Qt::Horizontal, this);
    uklad->addWidget(podzial, 1);

    // ---- main area ----
    pc = new TwoxPageControl(podzial);
    pc->setObjectName(QStringLiteral("pc"));
    tsFaktura = new QWidget(pc);
    auto* f = new QVBoxLayout(tsFaktura);
    lbFunduszePromocji =
        etykietaZal(tsFaktura, QStringLiteral("(informacja o funduszach albo o schemacie fiskalizacji)"), "lbFunduszePromocji");
    f->addWidget(lbFunduszePromocji);
    auto* pasek = new QHBoxLayout;
    bDopiszzReki = etykietaZal(tsFaktura, QStringLiteral("Dodaj pozycję do faktury"), "bDopiszzReki");
    pasek->addWidget(bDopiszzReki);
    pasek->addStretch(1);
    lbSuma = etykietaZal(tsFaktura, QStringLiteral("(suma)"), "lbSuma");
    pasek->addWidget(lbSuma);
    f->addLayout(pasek);
    sg = new TwoxGrid(tsFaktura);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList naglowki{QStringLiteral("lp"),    QStringLiteral("GTU"),     QStringLiteral("CN"),         QStringLiteral("nazwa"),
                               QStringLiteral("ilość"), QStringLiteral("jm"),      QStringLiteral("cena"),       QStringLiteral("VAT"),
                               QStringLiteral("rabat %"), QStringLiteral("cena jedn."), QStringLiteral("rabat"), QStringLiteral("netto"),
                               QStringLiteral("brutto")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == zalkNazwa ? 260 : i == 0 ? 32 : 72);
    sg->Loaded();
    f->addWidget(sg, 1);
    sgSumy = new TwoxGrid(tsFaktura);
    sgSumy->setObjectName(QStringLiteral("sgSumy"));
    const QStringList sumy{QStringLiteral("-"), QStringLiteral("stawka"), QStringLiteral("pozycji"), QStringLiteral("stawka VAT"),
                           QStringLiteral("suma netto"), QStringLiteral("kwota VAT"), QStringLiteral("suma brutto")};
    sgSumy->SetColCount(int(sumy.size()));
    sgSumy->SetColumnHeaders(sumy);
    sgSumy->Loaded();
    sgSumy->setMinimumHeight(120);
    f->addWidget(sgSumy);

    pPlatnosc = new QWidget(tsFaktura);
    pPlatnosc->setObjectName(QStringLiteral("pPlatnosc"));
    auto* p = new QHBoxLayout(pPlatnosc);
    p->setContentsMargins(0, 0, 0, 0);
    cbZaplacono = new TwoxCheckBox(pPlatnosc);
    cbZaplacono->setObjectName(QStringLiteral("cbZaplacono"));
    cbZaplacono->SetAutoSize(true);
    cbZaplacono->setMinimumWidth(180);
    cbZaplacono->SetCaption(QStringLiteral("zapłacono"));
    eDataZaplaty = new TwoxDateEdit(pPlatnosc);
    eDataZaplaty->setObjectName(QStringLiteral("eDataZaplaty"));
    eDataZaplaty->SetLabeled(true);
    eDataZaplaty->SetLabelCaption(QStringLiteral("Data zapłaty:"));
    eFormaPlatnosci = TwoxEdit::Opisany(pPlatnosc, QStringLiteral("Forma płatności:"));
    eFormaPlatnosci->setObjectName(QStringLiteral("eFormaPlatnosci"));
    eIleDni = new TwoxIntEdit(pPlatnosc);
    eIleDni->setObjectName(QStringLiteral("eIleDni"));
    eIleDni->SetLabeled(true);
    eIleDni->SetLabelCaption(QStringLiteral("Dni:"));
    eTerminPlatnosci = new TwoxDateEdit(pPlatnosc);
    eTerminPlatnosci->setObjectName(QStringLiteral("eTerminPlatnosci"));
    eTerminPlatnosci->SetLabeled(true);
    eTerminPlatnosci->SetLabelCaption(QStringLiteral("Termin płatności:"));
    eKonto = new TwoxDropListEdit(pPlatnosc);
    eKonto->setObjectName(QStringLiteral("eKonto"));
    eKonto->SetLabeled(true);
    eKonto->SetLabelCaption(QStringLiteral("Numer konta do wpłaty:"));
    eKonto->SetInnerList(true);
    lbBank = etykietaZal(pPlatnosc, QStringLiteral("(bank)"), "lbBank");
    lbSkorygowanoKwoty = etykietaZal(pPlatnosc, QStringLiteral("(informacja o zaokrągleniu)"), "lbSkorygowanoKwoty");
    p->addWidget(cbZaplacono);
    p->addWidget(eDataZaplaty);
    p->addWidget(eFormaPlatnosci);
    p->addWidget(eIleDni);
    p->addWidget(eTerminPlatnosci);
    auto* konto = new QVBoxLayout;
    konto->addWidget(eKonto);
    konto->addWidget(lbBank);
    konto->addWidget(lbSkorygowanoKwoty);
    p->addLayout(konto, 1);
    f->addWidget(pPlatnosc);

    auto* dol = new QHBoxLayout;
    bOdswiez = etykietaZal(tsFaktura, QString(), "bOdswiez");
    bOdswiez->setToolTip(QStringLiteral("Odśwież"));
    bMegafon = etykietaZal(tsFaktura, QString(), "bMegafon");
    bMegafon->setToolTip(QStringLiteral("Przeczytaj na głos"));
    lbZalaczniki = etykietaZal(tsFaktura, QStringLiteral("Załączniki"), "lbZalaczniki");
    lbFormulaKsiegowania = etykietaZal(tsFaktura, QStringLiteral("Formuła księgowania"), "lbFormulaKsiegowania");
    bPokazQR = etykietaZal(tsFaktura, QStringLiteral("QR do płatności mobilnej"), "bPokazQR");
    for (TwoxClickableLabel* l : {bOdswiez, bMegafon, lbZalaczniki, lbFormulaKsiegowania, bPokazQR})
        dol->addWidget(l);
    dol->addStretch(1);
    bGotowe = new TwoxButton(tsFaktura);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setText(QStringLiteral("Gotowe"));
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(110);
    dol->addWidget(bGotowe);
    f->addLayout(dol);
    pc->addTab(tsFaktura, QStringLiteral("Faktura zaliczkowa"));

    tsWizualizacja = new QWidget(pc);
    auto* w = new QVBoxLayout(tsWizualizacja);
    edgeFa = new TwoxEdge(tsWizualizacja);
    edgeFa->setObjectName(QStringLiteral("edgeFa"));
    w->addWidget(edgeFa, 1);
    pc->addTab(tsWizualizacja, QStringLiteral("Wizualizacja"));

    // ---- side area ----
    pcF = new TwoxPageControl(podzial);
    pcF->setObjectName(QStringLiteral("pcF"));
    Podstawy = new QWidget(pcF);
    auto* z = new QVBoxLayout(Podstawy);
    lbWaluta = etykietaZal(Podstawy, QStringLiteral("złoty polski"), "lbWaluta");
    z->addWidget(lbWaluta);
    pNabywca = new TWoxPanelDane(Podstawy);
    pNabywca->setObjectName(QStringLiteral("pNabywca"));
    pNabywca->setMinimumHeight(120);
    pNabywca->SetMemoLabelCaption(QStringLiteral("Dane kontrahenta:"));
    pNabywca->SetWyszukuj(true);
    z->addWidget(pNabywca);
    uf = siatkaZal(Podstawy, "uf");
    z->addWidget(uf, 1);
    pcF->addTab(Podstawy, QStringLiteral("Zaliczka"));

    tsDane = new QWidget(pcF);
    auto* d = new QVBoxLayout(tsDane);
    pSprzedawca = new TWoxPanelDane(tsDane);
    pSprzedawca->setObjectName(QStringLiteral("pSprzedawca"));
    pSprzedawca->setMinimumHeight(120);
    pSprzedawca->SetMemoLabelCaption(QStringLiteral("Dane wystawcy:"));
    pSprzedawca->SetButtonWybierz(false);
    pSprzedawca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneKonto, daneTelef, daneEmail, daneKSEF}));
    pPlatnik = new TWoxPanelDane(tsDane);
    pPlatnik->setObjectName(QStringLiteral("pPlatnik"));
    pPlatnik->setMinimumHeight(120);
    pPlatnik->SetMemoLabelCaption(QStringLiteral("Inny płatnik?"));
    pPlatnik->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail, daneKSEF}));
    pOdbiorca = new TWoxPanelDane(tsDane);
    pOdbiorca->setObjectName(QStringLiteral("pOdbiorca"));
    pOdbiorca->setMinimumHeight(120);
    pOdbiorca->SetMemoLabelCaption(QStringLiteral("Inny odbiorca?"));
    pOdbiorca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail, daneKSEF}));
    for (TWoxPanelDane* x : {pSprzedawca, pPlatnik, pOdbiorca})
        d->addWidget(x);
    d->addStretch(1);
    pcF->addTab(tsDane, QStringLiteral("Dane"));

    tsUmowa = new QWidget(pcF);
    umowa = siatkaZal(tsUmowa, "umowa");
    (new QVBoxLayout(tsUmowa))->addWidget(umowa);
    pcF->addTab(tsUmowa, QStringLiteral("Umowa"));

    tsOpcje = new QWidget(pcF);
    auto* o = new QVBoxLayout(tsOpcje);
    opcje = siatkaZal(tsOpcje, "opcje");
    o->addWidget(opcje, 1);
    o->addWidget(etykietaZal(tsOpcje, QStringLiteral("Stopka faktury KSEF:"), "lbStopka"));
    eUwagi = new QPlainTextEdit(tsOpcje);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    eUwagi->setMaximumHeight(90);
    o->addWidget(eUwagi);
    pcF->addTab(tsOpcje, QStringLiteral("Opcje"));

    tsPlatnosc = new QWidget(pcF);
    platnosc = siatkaZal(tsPlatnosc, "platnosc");
    (new QVBoxLayout(tsPlatnosc))->addWidget(platnosc);
    pcF->addTab(tsPlatnosc, QStringLiteral("Płatność"));

    tsWaluta = new QWidget(pcF);
    waluta = siatkaZal(tsWaluta, "waluta");
    (new QVBoxLayout(tsWaluta))->addWidget(waluta);
    pcF->addTab(tsWaluta, QStringLiteral("Waluta"));
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);
    podzial->setSizes({720, 480});

    // ---- menu ----
    pm = new QMenu(this);
    // The first five items have always been there without an action; they stay inert.
    pm->addAction(QStringLiteral("Nabywca z bazy kontrahentów"))->setShortcut(QKeySequence(Qt::Key_F8));
    pm->addAction(QStringLiteral("Nabywca z ręki"));
    pm->addAction(QStringLiteral("Edytuj nabywcę"));
    pm->addSeparator();
    pm->addAction(QStringLiteral("Odbiorca..."));
    pm->addAction(QStringLiteral("Płatnik..."));
    pm->addSeparator();
    auto akcja = [this](const QString& caption, QKeySequence klawisz, std::function<void()> handler) {
        QAction* a = pm->addAction(caption);
        if (!klawisz.isEmpty()) {
            a->setShortcut(klawisz);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, [handler] { RunHandler(handler); });
    };
    akcja(QStringLiteral("Dodaj pozycję"), QKeySequence(Qt::Key_Insert), [this] { bDodajClick(); });
    akcja(QStringLiteral("Zmień tę pozycję"), QKeySequence(), [this] { bEdytujPozycjeClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Waluta..."), QKeySequence(), [this] { lbWalutaClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Formuła księgowania tej pozycji"), QKeySequence(Qt::CTRL | Qt::Key_K), [this] {
        auto* t = dynamic_cast<TTowar*>(sg->CurrentObject());
        if (!t)
            return;
        // the line's booking formula, not its editor
        if (!PozycjeHooks.EdytujFormuleKsiegowania)
            FunkcjaNiedostepna(QStringLiteral("Formuła księgowania"));
        if (PozycjeHooks.EdytujFormuleKsiegowania(*t))
            OdswiezPozycje();
    });
    // the grids show this menu on a row in place of their general one
    for (TwoxGrid* g : {sg, sgSumy})
        g->PopupMenu = pm;

    // ---- events ----
    auto klik = [this](T_woxLabel* l, std::function<void()> handler) {
        l->OnClick = [handler](T_woxLabel*) { RunHandler(handler); };
    };
    klik(bDopiszzReki, [this] { bDodajClick(); });
    klik(bOdswiez, [this] { OdswiezPozycje(); });
    klik(bMegafon, [this] { bMegafonClick(); });
    klik(lbZalaczniki, [this] { lbZalacznikiClick(); });
    klik(bPokazQR, [this] { bPokazQRClick(); });
    klik(lbFormulaKsiegowania, [this] {
        if (dok_)
            dok_->EdytujFormulyKsiegowania();
    });
    // leaving the line grid shows the lines as they are now
    sg->installEventFilter(this);
    klik(lbWaluta, [this] { lbWalutaClick(); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    eIleDni->OnChange = [this](T_woxEdit*) {
        if (eIleDni->hasFocus())
            RunHandler([this] { eIleDniChange(); });
    };
    eTerminPlatnosci->OnChange = [this](T_woxEdit*) {
        if (eTerminPlatnosci->hasFocus())
            RunHandler([this] { eTerminPlatnosciChange(); });
    };
    eFormaPlatnosci->OnChange = [this](T_woxEdit*) { RunHandler([this] { eFormaPlatnosciChange(); }); };
    eKonto->OnChange = [this](T_woxEdit*) { RunHandler([this] { eKontoChange(); }); };
    cbZaplacono->OnClick = [this](QObject*) { RunHandler([this] { cbZaplaconoClick(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujPozycjeClick(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool, QColor& brush, QColor& font, bool&, QFont&) {
        const auto* t = dynamic_cast<const TTowar*>(obj);
        if (!t)
            return;
        if (!t->GUID_Procedury().isEmpty())
            font = kolorProceduryZal;
        if (t->Usluga()) {
            brush = kolorUslugiZal;
            return;
        }
        const bool brak = (kol == zalkIlosc && t->Ilosc() <= Currency()) || (kol == zalkCena && t->Cena().isZero()) ||
                          (kol == zalkNetto && t->NettoNaFakturze().isZero()) ||
                          (kol == zalkBrutto && t->BruttoNaFakturze().isZero());
        if (brak)
            brush = kolorBrakuZal;
    };
    connect(pcF, &QTabWidget::currentChanged, this, [this](int) { RunHandler([this] { pcFChange(); }); });
    for (TWoxPanelDane* x : {pNabywca, pSprzedawca, pPlatnik, pOdbiorca})
        x->OnChange = [this, x](QObject*) {
            RunHandler([this, x] {
                if (!dok_)
                    return;
                if (x == pNabywca)
                    pNabywcaZmiana();
                else
                    dok_->PanelNotify(x);
            });
        };
}

bool TeZaliczka::Pokaz(TFaZaliczkowa& zaliczka)
{
    TeZaliczka okno;
    okno.Ustaw(&zaliczka);
    return okno.exec() == QDialog::Accepted;
}

void TeZaliczka::Ustaw(TFaZaliczkowa* zaliczka)
{
    dok_ = zaliczka;
    stan_ = dok_ ? std::make_unique<TStanDokumentu>(*dok_) : nullptr;
}

void TeZaliczka::FormShow()
{
    if (!dok_)
        return;
    odswiezone_ = false;
    pc->setCurrentIndex(0);
    pcF->setCurrentIndex(0);
    dok_->AttachNadawcaPanel(pSprzedawca);
    dok_->AttachOdbiorcaPanel(pNabywca);
    if (TDane* o = dok_->OdbiorcaTowaru())
        pOdbiorca->ShowDane(o, dok_);
    else
        pOdbiorca->Wyczysc();
    dok_->PodlaczPanelOdbiorcy(pOdbiorca);
    if (TDane* p = dok_->Platnik())
        pPlatnik->ShowDane(p, dok_);
    else
        pPlatnik->Wyczysc();
    dok_->PodlaczPanelPlatnika(pPlatnik);
    KontaSprzedawcyDoWyboru(*dok_, *eKonto);
    eKonto->setText(dok_->KontoSprzedawcy());

    const bool nowa = dok_->HasNoStore();
    if (nowa) {
        setWindowTitle(JoinScalarValues({dok_->NazwaDokumentu(), dok_->DopisekDokumentu()}));
        eFormaPlatnosci->SetSlownik(SlownikWgNazwy(QStringLiteral("Formy platnosci")));
        if (!dok_->FormaPlatnosci().isEmpty() && dok_->TerminPlatnosci() != 0) {
            pPlatnosc->setVisible(true);
            eFormaPlatnosci->setText(dok_->FormaPlatnosci());
            eTerminPlatnosci->SetDate(dok_->TerminPlatnosci());
            eTerminPlatnosciChange();
        } else {
            pPlatnosc->setVisible(dok_->GUID_Paragonu().isEmpty());
            if (!pPlatnosc->isHidden()) {
                eIleDni->SetIntValue(Ustawienia()->GetInt(opcjaTerminDniZal));
                eFormaPlatnosci->setText(Ustawienia()->GetStr(opcjaFormaPlatnosciZal));
                eIleDniChange();
                eFormaPlatnosciChange();
            }
        }
        if (dok_->Rozliczona())
            cbZaplacono->SetChecked(true);
        cbZaplaconoClick();
    } else {
        setWindowTitle(dok_->Skrot());
        pPlatnosc->setVisible(false);
    }

    zbudujUf();
    zbudujUmowe();
    const bool panel = !pPlatnosc->isHidden();
    pcF->setTabVisible(pcF->indexOf(tsPlatnosc), !panel);
    if (!panel)
        zbudujPlatnosc();
    pcF->setTabVisible(pcF->indexOf(tsWaluta), !nowa);
    if (!nowa)
        zbudujWalute();
    zbudujOpcje();
    eUwagi->setPlainText(dok_->StopkaFaktury());
    PokazWalute();
    lbWaluta->setVisible(nowa);
    // only a stored invoice has a printout of its own
    if (const QString pdf = nowa ? QString() : dok_->GetPdfFileName(); !pdf.isEmpty() && QFileInfo::exists(pdf))
        pc->setTabText(pc->indexOf(tsWizualizacja),
                       QStringLiteral("Wydruk faktury z dnia ") + FormatDatePL(QStringLiteral("d-mm-yyyy"), QDateTimeToDateTime(QFileInfo(pdf).lastModified())));
    odswiezone_ = true;
    OdswiezPozycje();
}

void TeZaliczka::PokazWizualizacje()
{
    WizualizacjaDokumentu(*this, *edgeFa, *dok_, [this] { dok_->SetStopkaFaktury(eUwagi->toPlainText()); });
}

void TeZaliczka::zbudujUf()
{
    uf->ClearItems();
    uf->AddNaglowek(JoinScalarValues({dok_->NazwaDokumentu(), dok_->DopisekDokumentu()}));
    uf->AddProp(QStringLiteral("Numer"), dok_, QStringLiteral("Numer"), pkString, false);
    uf->AddSlownik(QStringLiteral("GTU"), dok_, QStringLiteral("GTU"), SlownikGTU(), false);
    uf->AddPropIfTrue(QStringLiteral("- duplikat"), dok_, QStringLiteral("Duplikat"));
    uf->AddProp(QStringLiteral("Data wystawienia"), dok_, QStringLiteral("DataWystawienia"), pkData, false);
    uf->AddProp(QStringLiteral("Miejsce wystawienia"), dok_, QStringLiteral("MiejsceWystawienia"), pkString, false);
    uf->AddProp(dok_->NazwaDatySprzedazy(), dok_, QStringLiteral("DataSprzedazy"), pkDataStosunek, false);
    if (dok_->Korekta()) {
        uf->AddNaglowek(QStringLiteral("KOREKTA"));
        uf->AddPropIfTrue(QStringLiteral("Korekta"), dok_, QStringLiteral("Korekta"));
        uf->AddPropIfTrue(QStringLiteral("- zbiorcza"), dok_, QStringLiteral("KorektaZbiorcza"));
        uf->AddPropIfSet(QStringLiteral("Faktura korygowana"), dok_, QStringLiteral("OpisFakturyKorygowanej"), pkString);
        if (TFaktura* k = dok_->FakturaKorygowana()) {
            uf->AddProp(QStringLiteral("Numer faktury korygowanej"), k, QStringLiteral("Numer"), pkString, true);
            uf->AddProp(QStringLiteral("- z dnia"), k, QStringLiteral("DataWystawienia"), pkDataStosunek, true);
        }
        uf->AddProp(QStringLiteral("Przyczyna korekty"), dok_, QStringLiteral("OpisZdarzenia"), pkString, false);
    }
    if (dok_->DokSprzedazy()) {
        uf->AddProp(QStringLiteral("Zafiskalizowano"), dok_, QStringLiteral("Zafiskalizowana"), pkBoolean, false);
        uf->AddProp(QStringLiteral("Nr paragonu fiskalnego"), dok_, QStringLiteral("NrParagonuFiskalnego"), pkString, false);
    }
    uf->AddSlownik(QStringLiteral("Kategoria"), dok_, QStringLiteral("Kategoria"), SlownikWgNazwy(QStringLiteral("Faktury-Kategorie")),
                   false);
    uf->AddNaglowek(QStringLiteral("TEKSTY DODATKOWE"));
    uf->AddProp(QStringLiteral("Opis tej faktury"), dok_, QStringLiteral("TekstPrzed"), pkString, false);
    uf->AddSlownik(QStringLiteral("Tekst po fakturze"), dok_, QStringLiteral("TekstPO"),
                   SlownikWgNazwy(QStringLiteral("Faktury-TekstyPo")), false);
    uf->AddProp(QStringLiteral("Uwagi"), dok_, QStringLiteral("Uwagi"), pkString, false);
    uf->Rebuild();
}

void TeZaliczka::zbudujUmowe()
{
    umowa->ClearItems();
    umowa->AddProp(QStringLiteral("Numer umowy"), dok_, QStringLiteral("NumerUmowy"), pkString, false);
    umowa->AddProp(QStringLiteral("- numer"), dok_, QStringLiteral("NumerZamowienia"), pkString, false);
    umowa->AddProp(QStringLiteral("- z dnia"), dok_, QStringLiteral("DataZamowienia"), pkDataStosunek, false);
    umowa->AddProp(QStringLiteral("Do zamówienia"), dok_, QStringLiteral("OpisZamowienia"), pkString, true);
    if (dok_->DokSprzedazy())
        umowa->AddSlownik(QStringLiteral("Handlowiec"), dok_, QStringLiteral("Handlowiec"), SlownikWgNazwy(QStringLiteral("Handlowcy")),
                          false);
    umowa->Rebuild();
}

void TeZaliczka::zbudujOpcje()
{
    opcje->ClearItems();
    opcje->AddProp(QStringLiteral("Do dokumentu nr"), dok_, QStringLiteral("DoDokumentu"), pkString, false);
    if (!dok_->Korekta())
        opcje->AddProp(QStringLiteral("Opis zdarzenia gosp."), dok_, QStringLiteral("OpisZdarzenia"), pkString, false);
    opcje->AddProp(QStringLiteral("MPP Podzielona płatność"), dok_, QStringLiteral("MPP"), pkBoolean, false);
    opcje->AddPropIfTrue(QStringLiteral("Faktura unijna"), dok_, QStringLiteral("FakturaUnijna"));
    opcje->AddPropIfTrue(QStringLiteral("Usługi"), dok_, QStringLiteral("Uslugi"));
    opcje->AddPropIfTrue(QStringLiteral("Odwrotne obciążenie"), dok_, QStringLiteral("OdwrotneObciazenie"));
    if (dok_->Oznaczona())
        opcje->AddProp(QStringLiteral("Oznaczona (tylko wyłączenie)"), dok_, QStringLiteral("Oznaczona"), pkBoolean, false);
    opcje->AddNaglowek(QStringLiteral("SPRZEDAŻ"));
    opcje->AddProp(QStringLiteral("- sprzedaż od"), dok_, QStringLiteral("SprzedazOd"), pkData, false);
    opcje->AddProp(QStringLiteral("- pełny miesiąc sprzedaży (usługi ciągłe)"), dok_, QStringLiteral("TylkoMiesiacSprzedazy"),
                   pkBoolean, false);
    opcje->AddProp(QStringLiteral("- nazwa pola daty sprzedaży"), dok_, QStringLiteral("InnaNazwaDatySprzedazy"), pkString, false);
    opcje->AddProp(QStringLiteral("Ceny brutto"), dok_, QStringLiteral("WgCenBrutto"), pkBoolean, true);
    TPS* vat = opcje->AddProp(QStringLiteral("VAT dla każdej pozycji"), dok_, QStringLiteral("VATdlaKazdejPozycji"), pkBoolean,
                              false);
    opcje->OnCellUpdated = [this, vat](TwoxPropGrid*, TPS* item, int, const QVariant&) {
        if (item == vat)
            RunHandler([this] { sgClick(); });
    };
    opcje->Rebuild();
}

void TeZaliczka::zbudujPlatnosc()
{
    platnosc->ClearItems();
    platnosc->AddSlownik(QStringLiteral("Forma płatności"), dok_, QStringLiteral("FormaPlatnosci"),
                         SlownikWgNazwy(QStringLiteral("Formy platnosci")), false);
    platnosc->AddPropKind(QStringLiteral("Konto"), dok_, QStringLiteral("KontoSprzedawcy"), pkString, algoIBAN, false);
    platnosc->AddProp(QStringLiteral("Bank"), dok_, QStringLiteral("BankSprzedawcy"), pkString, true);
    platnosc->AddProp(QStringLiteral("Termin płatności"), dok_, QStringLiteral("TerminPlatnosci"), pkDataTermin, false);
    platnosc->AddProp(QStringLiteral("Termin w dniach"), dok_, QStringLiteral("TerminDni"), pkInteger, true);
    if (!dok_->HasNoStore()) {
        platnosc->AddProp(QStringLiteral("Pozostaje do zapłaty"), dok_, QStringLiteral("DoZaplaty"), pkZlGr, true);
        platnosc->AddProp(QStringLiteral("Odsetki za zwłokę"), dok_, QStringLiteral("OdsetkiZaZwloke"), pkZlGr, true);
        platnosc->AddProp(QStringLiteral("- nie naliczaj"), dok_, QStringLiteral("NieNaliczajOdsetekZaZwloke"), pkBoolean, false);
        platnosc->AddProp(QStringLiteral("Razem do zapłaty"), dok_, QStringLiteral("RazemDoZaplaty"), pkZlGr, true);
        platnosc->AddProp(QStringLiteral("Rozliczona"), dok_, QStringLiteral("Rozliczona"), pkBoolean, true);
        platnosc->AddProp(QStringLiteral("- data zapłaty"), dok_, QStringLiteral("DataZaplaty"), pkDataStosunek, false);
    }
    platnosc->Rebuild();
}

void TeZaliczka::zbudujWalute()
{
    waluta->ClearItems();
    waluta->AddProp(QStringLiteral("Waluta"), dok_, QStringLiteral("KodWaluty"), pkString, true);
    waluta->AddProp(QStringLiteral("Kurs"), dok_, QStringLiteral("Kurs"), pkZlGr, false);
    waluta->AddProp(QStringLiteral("Data kursu"), dok_, QStringLiteral("DataKursu"), pkDataStosunek, false);
    waluta->AddProp(QStringLiteral("Tabela kursów"), dok_, QStringLiteral("Tabela"), pkString, false);
    waluta->Rebuild();
}

void TeZaliczka::pcFChange()
{
    if (!odswiezone_ || !dok_)
        return;
    QWidget* w = pcF->currentWidget();
    if (w == Podstawy)
        zbudujUf();
    else if (w == tsUmowa)
        zbudujUmowe();
    else if (w == tsOpcje)
        zbudujOpcje();
    else if (w == tsPlatnosc && !pPlatnosc->isVisibleTo(this))
        zbudujPlatnosc();
    else if (w == tsWaluta && !dok_->HasNoStore())
        zbudujWalute();
}

bool TeZaliczka::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sg && event->type() == QEvent::FocusOut && dok_)
        RunHandler([this] { OdswiezPozycje(); });
    return TwoxForm::eventFilter(watched, event);
}

void TeZaliczka::OdswiezPozycje()
{
    if (!dok_)
        return;
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, dok_->Pozycje(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            const auto* t = dynamic_cast<const TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, zalkGTU, t->GTU());
                            g->PutText(row, zalkCN, t->CN());
                            g->PutText(row, zalkNazwa, t->Nazwa());
                            g->PutCurrency(row, zalkIlosc, t->Ilosc(), pfCurrency);
                            g->PutText(row, zalkJm, t->jm());
                            g->PutCurrency(row, zalkCena, t->Cena(), pfKwotaBezWaluty);
                            g->PutCurrency(row, zalkVAT, t->StawkaVAT(), pfStawkaVAT);
                            g->PutCurrency(row, zalkRabatProc, t->RabatProcent(), pfProcent);
                            g->PutCurrency(row, zalkCenaJedn, t->CenaPoRabacie(), pfKwotaBezWaluty);
                            g->PutCurrency(row, zalkRabat, t->RabatKwotowy(), pfKwotaBezWaluty);
                            g->PutCurrency(row, zalkNetto, t->NettoNaFakturze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, zalkBrutto, t->BruttoNaFakturze(), pfKwotaBezWaluty);
                        },
                        this);
    bool gtu = false, cn = false;
    for (int i = 0; i < dok_->IlePozycji(); ++i)
        if (TTowar* t = dok_->Pozycja(i)) {
            gtu = gtu || !t->GTU().isEmpty();
            cn = cn || !t->CN().isEmpty();
        }
    const bool procent = dok_->MaPozycjezRabatemProcentowym();
    sg->ShowColumns(procent, {zalkRabatProc, zalkCenaJedn});
    sg->ShowColumns(dok_->MaPozycjezRabatemKwotowym(), {zalkRabat});
    sg->ShowColumns(gtu, {zalkGTU});
    sg->ShowColumns(cn, {zalkCN});
    sgClick();
}

void TeZaliczka::sgClick()
{
    if (!dok_)
        return;
    lbSuma->SetCaption(TekstSumyDokumentu(*dok_));
    // The fiscal scheme's letter and description come with the fiscal printers' unit.
    QString schemat;
    if (dok_->Brutto() != Currency() && KsiegowaniaFakturyHooks.LiteraSchematu && KsiegowaniaFakturyHooks.OpisSchematu)
        schemat = JoinScalarValues({QStringLiteral("Schemat fiskalizacji:"),
                                    HtmlBoldIf(KsiegowaniaFakturyHooks.LiteraSchematu(*dok_), true),
                                    KsiegowaniaFakturyHooks.OpisSchematu(*dok_)});
    lbFunduszePromocji->SetCaption(schemat);
    const bool sa = dok_->IlePozycji() > 0;
    sgSumy->setVisible(sa);
    if (!sa)
        return;
    TwoxObjectList* stawki = dok_->PodsumowanieStawek();
    // the grid's own "Lp" is the rates' first column
    QStringList naglowki{QStringLiteral("stawka"), QStringLiteral("pozycji"), QStringLiteral("stawka VAT"),
                         QStringLiteral("suma netto"), QStringLiteral("kwota VAT"), QStringLiteral("suma brutto")};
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
}

void TeZaliczka::bDodajClick()
{
    auto* t = new TTowar(0, dok_);
    dok_->DodajPozycje(t);
    OdswiezPozycje();
    sg->SelectObject(t);
    bool ok = false;
    try {
        ok = t->Edytuj();
    } catch (...) {
        // the grid lets go of the line before it is freed
        dok_->Pozycje()->RemoveItem(t);
        OdswiezPozycje();
        delete t;
        throw;
    }
    // A cancelled editor takes the new line back out: the list is left as it was.
    if (!ok) {
        dok_->Pozycje()->RemoveItem(t);
        OdswiezPozycje();
        delete t;
        dok_->Changed();
    }
    OdswiezPozycje();
}

void TeZaliczka::bEdytujPozycjeClick()
{
    EdytujWybrany(sg);
    OdswiezPozycje();
}

void TeZaliczka::eIleDniChange()
{
    const int dni = eIleDni->IntValue();
    eTerminPlatnosci->SetDate(TerminZDni(dok_->DataWystawienia(), dni));
    if (dni < 0)
        eDataZaplaty->SetDate(Date());
    cbZaplacono->SetChecked(dni < 0);
    cbZaplaconoClick();
}

void TeZaliczka::eTerminPlatnosciChange()
{
    eIleDni->SetIntValue(DniDoTerminu(dok_->DataWystawienia(), eTerminPlatnosci->GetDate()));
}

void TeZaliczka::eFormaPlatnosciChange()
{
    eFormaPlatnosci->SetGlyph(TWoxGlyph(GlifFormyPlatnosci(eFormaPlatnosci->text())));
    cbZaplaconoClick();
}

void TeZaliczka::eKontoChange() { PokazBankKonta(lbBank, eKonto->text()); }

void TeZaliczka::cbZaplaconoClick()
{
    const bool zaplacono = cbZaplacono->Checked();
    eDataZaplaty->SetDate(zaplacono ? Date() : 0);
    const bool konto = !zaplacono && eFormaPlatnosci->text().contains(QStringLiteral("przelew"), Qt::CaseInsensitive);
    eKonto->setVisible(konto);
    lbBank->setVisible(konto);
    if (konto)
        eKontoChange();
    eDataZaplaty->setVisible(zaplacono);
    eIleDni->setVisible(!zaplacono);
    eTerminPlatnosci->setVisible(!zaplacono);
}

void TeZaliczka::pNabywcaZmiana()
{
    dok_->PanelNotify(pNabywca);
    if (pPlatnosc->isHidden())
        return;
    PlatnoscOdNabywcy(*dok_, {eIleDni, eFormaPlatnosci, eKonto, [this] { eIleDniChange(); },
                              [this] { eFormaPlatnosciChange(); }});
}

void TeZaliczka::PokazWalute()
{
    PokazWaluteDokumentu(*lbWaluta, *dok_);
}

void TeZaliczka::lbWalutaClick()
{
    if (!WybierzKursDokumentu(*dok_))
        return;
    OdswiezPozycje();
    PokazWalute();
}

void TeZaliczka::lbZalacznikiClick() { dok_->PokazZalaczniki(); }

void TeZaliczka::bMegafonClick() { dok_->CzytajNaGlos(); }

void TeZaliczka::bPokazQRClick()
{
    const QString tekst = dok_->GetQRcode();
    if (tekst.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wygenerowanie kodu QR do płatności."), QStringLiteral("\r\n"),
                           QStringLiteral("Sprawdź numer NIP i numer konta sprzedawcy, numer dokumentu i kwotę do zapłaty.")});
    TeQR::Pokaz(tekst);
}

TPlatnoscOkna TeZaliczka::Platnosc() const
{
    TPlatnoscOkna p;
    p.Widoczny = !pPlatnosc->isHidden();
    p.Zaplacono = cbZaplacono->Checked();
    p.DataZaplaty = eDataZaplaty->GetDate();
    p.FormaPlatnosci = eFormaPlatnosci->text();
    p.TerminPlatnosci = eTerminPlatnosci->GetDate();
    p.KontoWidoczne = !eKonto->isHidden();
    p.Konto = eKonto->text();
    return p;
}

void TeZaliczka::bGotoweClick()
{
    for (TwoxPropGrid* g : {uf, umowa, opcje, platnosc, waluta})
        g->ApplyEdits();
    AkceptujZaliczke(*dok_, eUwagi->toPlainText(), Platnosc());
    accept();
}

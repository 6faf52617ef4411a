/*
 * Edits one TFaktura in a modal window, with an FA(3) picture drawn beside the fields when the
 * invoice is a KSeF one. Ustaw must hand over the document before the window is shown; FormShow
 * then fills the controls, attaches the party panels and raises wypelniony_, which the change
 * handlers test before they act. Values travel from document to controls in wypelnijPola and back
 * in zapiszPola, while the line, currency and payment actions work on the document directly and
 * then refresh the grid, the sums and the picture. Saving goes through ZakonczFaktureKSEF, and
 * closing without saving compares the document with the snapshot taken at the end of FormShow. The
 * document belongs to the caller and outlives the window, so the destructor detaches the panels
 * from it.
 */
#include "sales/ui/TeFaktura.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/ksefKodyRozne.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "sales/ui/TeKsefDodatkowyOpis.h"
#include "sales/ui/woxKontrolkiEdytora.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "ui/woxOdswiezPoWyjsciu.h"
#include "sales/ui/woxPozycjeEdytora.h"
#include "sales/woxAkcjeKSEF.h"
#include "sales/woxEdytorFaktury.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Column indexes of the line grid. Their order must match the header list in zbuduj, where "VAT"
// occurs twice: fkRodzajVAT (4) is the rate name and fkVAT (8) the amount. A column added in one
// place alone shifts the widths, colours and values of the columns after it.
enum KolumnyKSEF { fkLp, fkNazwa, fkIlosc, fkJm, fkRodzajVAT, fkCenaJedn, fkRabat, fkNetto, fkVAT, fkBrutto, fkVATzl };

// Cell colours used by OnGetCellColor3: the first three are backgrounds, the last one is a font
// colour.
const QColor kolorUslugiKSEF(224, 234, 181);
const QColor kolorBrakuKSEF(255, 214, 74);
const QColor kolorCzerwonyKSEF(203, 63, 26);
const QColor kolorProceduryKSEF(32, 114, 174);


// The object name is set together with the caption, so each field can be found by the same name as
// its member.
TwoxEdit* tekstKSEF(QWidget* parent, const QString& caption, const char* nazwa, int maxLen = 0)
{
    TwoxEdit* e = TwoxEdit::Opisany(parent, caption, 0, maxLen);
    e->setObjectName(QString::fromLatin1(nazwa));
    return e;
}

// The line VAT in złoty: rate × VAT over the currency's units, rounded to grosze.
Currency vatWZlotych(const TFaktura& dok, const TTowar& t)
{
    // An invoice in złoty, or a line whose rate is zero or negative, has nothing to convert, so
    // its VAT is returned as it stands.
    if (!dok.ToJestFakturaWalutowa() || t.StawkaVAT() <= Currency())
        return t.VATnaFakturze();
    // Both factors are held in units of 1/Scale, so their product carries Scale twice and one of
    // them is divided out together with the currency's units. VAT of 23.00 at a rate of 4.3215 for
    // 1 unit gives 99.3945, so 99.39; VAT of 2700.00 at 1.1000 for 100 units gives 29.70.
    // RoundedMulDiv does the multiplication and the division in one call, before the rounding to
    // grosze.
    return RoundMoney(Currency::fromUnits(RoundedMulDiv(t.VATnaFakturze().units(), dok.Kurs().units(),
                                                        Currency::Scale * dok.JednostkiKursu())));
}

} // namespace

// Builds the controls without touching a document, because dok_ arrives later through Ustaw. The
// filling waits for OnShow.
TeFaktura::TeFaktura(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFaktura"));
    setWindowTitle(QStringLiteral("Faktura KSEF"));
    setMinimumSize(1180, 680);
    zbuduj();
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Cuts the links between the window and the document while the child widgets still exist; Qt
// deletes them only after this body has run. The document lives on with the caller, so a panel
// pointer left in it would dangle.
TeFaktura::~TeFaktura()
{
    // Filling the grid from an empty list takes the invoice lines out of its rows before the grid
    // itself is destroyed.
    TwoxObjectList pusta;
    if (sg)
        WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &pusta, 0, false, nullptr, this);
    if (dok_) {
        dok_->AttachNadawcaPanel(nullptr);
        dok_->AttachOdbiorcaPanel(nullptr);
        dok_->PodlaczPanelOdbiorcy(nullptr);
        dok_->PodlaczPanelPlatnika(nullptr);
    }
}

// Creates the tabs, the picture panel, the bottom bar and the menus, then connects the events. It
// runs once, from the constructor, when there is no document yet, so the handlers set here must
// check wypelniony_ or dok_ if they can fire before FormShow has finished. Widgets are owned by
// their Qt parents and are not deleted by hand.
void TeFaktura::zbuduj()
{
    auto* uklad = new QVBoxLayout(this);
    auto* podzial = new QSplitter(Qt::Horizontal, this);
    podzial->setObjectName(QStringLiteral("spPrawy"));
    uklad->addWidget(podzial, 1);
    pc = new TwoxPageControl(podzial);
    pc->setObjectName(QStringLiteral("pc"));

    // ---- "Faktura" ----
    tsFaktura = new QWidget(pc);
    auto* f = new QVBoxLayout(tsFaktura);
    auto* gora = new QHBoxLayout;
    pNabywca = PanelDanychEdytora(tsFaktura, QStringLiteral("Kontrahent - Podmiot2:"), "pNabywca", 110);
    pNabywca->SetWyszukuj(true);
    pNabywca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneTelef, daneEmail, daneKSEF}));
    gora->addWidget(pNabywca, 2);
    auto* daty = new QGridLayout;
    eNumer = tekstKSEF(tsFaktura, QStringLiteral("Numer kolejny faktury:"), "eNumer");
    eDataWystawienia = DataEdytora(tsFaktura, QStringLiteral("Data wystawienia:"), "eDataWystawienia");
    eDataWystawienia->SetRequired(true);
    eMiejsce = tekstKSEF(tsFaktura, QStringLiteral("Miejsce wyst."), "eMiejsce");
    eDataSprzedazy = DataEdytora(tsFaktura, QStringLiteral("Data sprzedaży:"), "eDataSprzedazy");
    eSprzedazOd = DataEdytora(tsFaktura, QStringLiteral("Sprzedaż od:"), "eSprzedazOd");
    eDataKursu = DataEdytora(tsFaktura, QStringLiteral("Data kursu:"), "eDataKursu");
    // The rate date, the rate and the currency are read-only because they change through the two
    // links below, whose dialogs write to the document; pokazWalute then shows the result here.
    eDataKursu->SetReadOnly(true);
    eKurs = tekstKSEF(tsFaktura, QStringLiteral("Kurs do PLN:"), "eKurs");
    eKurs->SetReadOnly(true);
    eWaluta = tekstKSEF(tsFaktura, QStringLiteral("Waluta:"), "eWaluta");
    eWaluta->SetReadOnly(true);
    eWaluta->SetRequired(true);
    daty->addWidget(eNumer, 0, 0);
    daty->addWidget(eDataWystawienia, 0, 1);
    daty->addWidget(eMiejsce, 0, 2);
    daty->addWidget(eDataSprzedazy, 1, 0);
    daty->addWidget(eSprzedazOd, 1, 1);
    daty->addWidget(eWaluta, 1, 2);
    daty->addWidget(eKurs, 2, 0);
    daty->addWidget(eDataKursu, 2, 1);
    lbWaluta = new QLabel(tsFaktura);
    lbWaluta->setObjectName(QStringLiteral("lbWaluta"));
    lbWybierzWalute = LinkEdytora(tsFaktura, QStringLiteral("Wybierz walutę"), "lbWybierzWalute");
    // Enabled: without it an invoice in a currency cannot be issued while the NBP table cannot be
    // read.
    lbKursUmowny = LinkEdytora(tsFaktura, QStringLiteral("Kurs umowny"), "lbKursUmowny");
    auto* linkiWaluty = new QHBoxLayout;
    linkiWaluty->addWidget(lbWaluta);
    linkiWaluty->addStretch(1);
    linkiWaluty->addWidget(lbWybierzWalute);
    linkiWaluty->addWidget(lbKursUmowny);
    daty->addLayout(linkiWaluty, 3, 0, 1, 3);
    gora->addLayout(daty, 5);
    f->addLayout(gora);

    auto* pasek = new QHBoxLayout;
    cbTP = ZnacznikEdytora(tsFaktura, QStringLiteral("TP powiązania"), "cbTP");
    cbFP = ZnacznikEdytora(tsFaktura, QStringLiteral("FP do paragonu"), "cbFP");
    lbPozycjaZBazy = LinkEdytora(tsFaktura, QStringLiteral("Pozycja z bazy"), "lbPozycjaZBazy");
    lbPozycjaZReki = LinkEdytora(tsFaktura, QStringLiteral("Pozycja z ręki"), "lbPozycjaZReki");
    eCzytnik = new TwoxCzytnikEdit(tsFaktura);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    eCzytnik->setMaximumWidth(180);
    cbCenyBrutto = ZnacznikEdytora(tsFaktura, QStringLiteral("ceny brutto"), "cbCenyBrutto");
    cbVATdlaPozycji = ZnacznikEdytora(tsFaktura, QStringLiteral("VAT dla pozycji"), "cbVATdlaPozycji");
    // The element type is spelled out because the controls have different classes, and a plain
    // brace list of mixed pointers would not compile. The lists of check boxes further down need
    // no such help.
    for (QWidget* w : std::initializer_list<QWidget*>{cbTP, cbFP, lbPozycjaZBazy, lbPozycjaZReki, eCzytnik})
        pasek->addWidget(w);
    pasek->addStretch(1);
    pasek->addWidget(cbCenyBrutto);
    pasek->addWidget(cbVATdlaPozycji);
    f->addLayout(pasek);

    sg = new TwoxGrid(tsFaktura);
    sg->setObjectName(QStringLiteral("sg"));
    // The order of the captions must follow KolumnyKSEF, since the grid is addressed by these
    // indexes from here on.
    const QStringList naglowki{QStringLiteral("lp"),    QStringLiteral("nazwa"),  QStringLiteral("ilość"),  QStringLiteral("jm"),
                               QStringLiteral("VAT"),   QStringLiteral("cena jedn."), QStringLiteral("rabat"), QStringLiteral("netto"),
                               QStringLiteral("VAT"),   QStringLiteral("brutto"), QStringLiteral("VAT zł")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // The name column gets 280, the line number 32 and the others 78.
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == fkNazwa ? 280 : i == fkLp ? 32 : 78);
    sg->Loaded();
    BezSumyCenJednostkowych(sg, {fkCenaJedn});
    IloscSumowanaWJednejMierze(sg, fkIlosc);
    f->addWidget(sg, 1);

    auto* dol = new QHBoxLayout;
    auto* platnosc = new QGridLayout;
    eTerminPlatnosci = DataEdytora(tsFaktura, QStringLiteral("Termin płatności:"), "eTerminPlatnosci");
    eFormaPlatnosci = tekstKSEF(tsFaktura, QStringLiteral("Forma płatności:"), "eFormaPlatnosci", 30);
    eFormaPlatnosci->setMaxLength(30);
    eFormaPlatnosci->SetButton(true);
    lbSumaWplat = new QLabel(tsFaktura);
    lbSumaWplat->setObjectName(QStringLiteral("lbSumaWplat"));
    lbDoZaplaty = new QLabel(tsFaktura);
    lbDoZaplaty->setObjectName(QStringLiteral("lbDoZaplaty"));
    lbWplaty = LinkEdytora(tsFaktura, QStringLiteral("Rozlicz wpłaty"), "lbWplaty");
    platnosc->addWidget(eTerminPlatnosci, 0, 0);
    platnosc->addWidget(eFormaPlatnosci, 0, 1);
    platnosc->addWidget(lbSumaWplat, 1, 0);
    platnosc->addWidget(lbDoZaplaty, 1, 1);
    platnosc->addWidget(lbWplaty, 2, 0);
    platnosc->setRowStretch(3, 1);
    dol->addLayout(platnosc, 2);
    mStawki = new QPlainTextEdit(tsFaktura);
    mStawki->setObjectName(QStringLiteral("mStawki"));
    mStawki->setReadOnly(true);
    mStawki->setMaximumHeight(100);
    mStawki->setTabStopDistance(90);
    dol->addWidget(mStawki, 3);
    f->addLayout(dol);
    pc->addTab(tsFaktura, QStringLiteral("Faktura"));

    // ---- "Więcej" ----
    tsWiecej = new QWidget(pc);
    auto* w = new QGridLayout(tsWiecej);
    pPlatnik = PanelDanychEdytora(tsWiecej, QStringLiteral("Inny płatnik - Podmiot3:"), "pPlatnik", 110);
    pPlatnik->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail, daneKSEF}));
    pOdbiorca = PanelDanychEdytora(tsWiecej, QStringLiteral("Inny odbiorca - Podmiot3:"), "pOdbiorca", 110);
    pOdbiorca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail, daneKSEF}));
    pSprzedawca = PanelDanychEdytora(tsWiecej, QStringLiteral("Wystawca - Podmiot1:"), "pSprzedawca", 110);
    pSprzedawca->SetButtonWybierz(false);
    // The seller's panel is the one of the four that also carries the bank account (daneKonto).
    pSprzedawca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneKonto, daneTelef, daneEmail, daneKSEF}));
    w->addWidget(pPlatnik, 0, 0);
    w->addWidget(pOdbiorca, 0, 1);
    auto* znaczniki = new QVBoxLayout;
    cbP16 = ZnacznikEdytora(tsWiecej, QStringLiteral("P_16: metoda kasowa"), "cbP16");
    cbP17 = ZnacznikEdytora(tsWiecej, QStringLiteral("P_17: samofakturowanie"), "cbP17");
    cbP18 = ZnacznikEdytora(tsWiecej, QStringLiteral("P_18: jest odwrotne obciążenie"), "cbP18");
    cbP18A = ZnacznikEdytora(tsWiecej, QStringLiteral("P_18A: mech. podzielonej płatności"), "cbP18A");
    cbP23 = ZnacznikEdytora(tsWiecej, QStringLiteral("P_23: faktura WE uproszczona"), "cbP23");
    for (QCheckBox* c : {cbP16, cbP17, cbP18, cbP18A, cbP23})
        znaczniki->addWidget(c);
    eZwolnienieUstawa = tekstKSEF(tsWiecej, QStringLiteral("P_19A: zwolnienie według ustawy:"), "eZwolnienieUstawa");
    eZwolnienieDyrektywa = tekstKSEF(tsWiecej, QStringLiteral("P_19B: zwolnienie według dyrektywy:"), "eZwolnienieDyrektywa");
    eZwolnienieInny = tekstKSEF(tsWiecej, QStringLiteral("P_19C: ...według innego przepisu:"), "eZwolnienieInny");
    for (QWidget* e : std::initializer_list<QWidget*>{eZwolnienieUstawa, eZwolnienieDyrektywa, eZwolnienieInny})
        znaczniki->addWidget(e);
    w->addLayout(znaczniki, 1, 0);
    auto* ksef = new QVBoxLayout;
    eNumerKSEF = tekstKSEF(tsWiecej, QStringLiteral("Numer KSEF:"), "eNumerKSEF");
    eDataNumeruKSEF = DataEdytora(tsWiecej, QStringLiteral("Data numeru KSEF:"), "eDataNumeruKSEF");
    eNumerZamowienia = tekstKSEF(tsWiecej, QStringLiteral("Nr zamówienia:"), "eNumerZamowienia");
    eDataZamowienia = DataEdytora(tsWiecej, QStringLiteral("Data zamówienia:"), "eDataZamowienia");
    eNumerUmowy = tekstKSEF(tsWiecej, QStringLiteral("Numer umowy:"), "eNumerUmowy");
    eDataUmowy = DataEdytora(tsWiecej, QStringLiteral("Data umowy:"), "eDataUmowy");
    for (QWidget* e : std::initializer_list<QWidget*>{eNumerKSEF, eDataNumeruKSEF, eNumerZamowienia, eDataZamowienia,
                                                       eNumerUmowy, eDataUmowy})
        ksef->addWidget(e);
    cbMarza2 = ZnacznikEdytora(tsWiecej, QStringLiteral("marża 2: dla biur podróży"), "cbMarza2");
    cbMarza31 = ZnacznikEdytora(tsWiecej, QStringLiteral("marża 3_1: towary używane"), "cbMarza31");
    cbMarza32 = ZnacznikEdytora(tsWiecej, QStringLiteral("marża 3_2: dzieła sztuki"), "cbMarza32");
    cbMarza33 = ZnacznikEdytora(tsWiecej, QStringLiteral("marża 3_3: kolekcjonerskie i antyki"), "cbMarza33");
    for (QCheckBox* c : {cbMarza2, cbMarza31, cbMarza32, cbMarza33})
        ksef->addWidget(c);
    lbPokazWizualizacje = LinkEdytora(tsWiecej, QStringLiteral("Pokaż wizualizację"), "lbPokazWizualizacje");
    ksef->addWidget(lbPokazWizualizacje);
    w->addLayout(ksef, 1, 1);
    w->addWidget(pSprzedawca, 2, 0, 1, 2);
    pc->addTab(tsWiecej, QStringLiteral("Więcej"));

    // ---- "Opisy i dane" ----
    tsOpisy = new QWidget(pc);
    auto* o = new QVBoxLayout(tsOpisy);
    // Each row of the list below is one "key=value" entry. The whole list is stored in the
    // document as a single text, one entry to a line.
    o->addWidget(new QLabel(QStringLiteral("Dodatkowy opis (do 10 tys. pozycji...)"), tsOpisy));
    auto* opisy = new QHBoxLayout;
    lbOpisy = new QListWidget(tsOpisy);
    lbOpisy->setObjectName(QStringLiteral("lbOpisy"));
    opisy->addWidget(lbOpisy, 1);
    auto* linkiOpisu = new QVBoxLayout;
    lbOpisDodaj = LinkEdytora(tsOpisy, QStringLiteral("Dodaj"), "lbOpisDodaj");
    lbOpisZmien = LinkEdytora(tsOpisy, QStringLiteral("Zmień"), "lbOpisZmien");
    lbOpisUsun = LinkEdytora(tsOpisy, QStringLiteral("Usuń"), "lbOpisUsun");
    for (QWidget* l : std::initializer_list<QWidget*>{lbOpisDodaj, lbOpisZmien, lbOpisUsun})
        linkiOpisu->addWidget(l);
    linkiOpisu->addStretch(1);
    opisy->addLayout(linkiOpisu);
    o->addLayout(opisy, 1);
    eStopka = tekstKSEF(tsOpisy, QStringLiteral("Stopka faktury:"), "eStopka");
    o->addWidget(eStopka);
    auto* grupy = new QHBoxLayout;
    auto* gDane = new QGroupBox(QStringLiteral("Dane na fakturze:"), tsOpisy);
    auto* gd = new QVBoxLayout(gDane);
    cbUkryjKody = ZnacznikEdytora(gDane, QStringLiteral("ukryj kody EAN/GTIN oraz indeksy"), "cbUkryjKody");
    gd->addWidget(cbUkryjKody);
    auto* gP1 = new QGroupBox(QStringLiteral("Dane wystawcy - Podmiot1:"), tsOpisy);
    auto* g1 = new QVBoxLayout(gP1);
    cbWszystkieDane1 = ZnacznikEdytora(gP1, QStringLiteral("wszystkie dane kontaktowe Podmiot1"), "cbWszystkieDane1");
    cbUkryjKonto1 = ZnacznikEdytora(gP1, QStringLiteral("pomiń rachunek bankowy 1 z Podmiot1"), "cbUkryjKonto1");
    cbUkryjKonto2 = ZnacznikEdytora(gP1, QStringLiteral("pomiń rachunek bankowy 2 z Podmiot1"), "cbUkryjKonto2");
    cbUkryjKonto3 = ZnacznikEdytora(gP1, QStringLiteral("pomiń rachunek bankowy 3 z Podmiot1"), "cbUkryjKonto3");
    for (QCheckBox* c : {cbWszystkieDane1, cbUkryjKonto1, cbUkryjKonto2, cbUkryjKonto3})
        g1->addWidget(c);
    auto* gP2 = new QGroupBox(QStringLiteral("Dane nabywcy - Podmiot2 i inne:"), tsOpisy);
    auto* g2 = new QVBoxLayout(gP2);
    cbKontaktowe2 = ZnacznikEdytora(gP2, QStringLiteral("dane kontaktowe Podmiot2 (zbędne)"), "cbKontaktowe2");
    cbKontaktowe3 = ZnacznikEdytora(gP2, QStringLiteral("dane kontaktowe Podmiot3 (zbędne)"), "cbKontaktowe3");
    cbUkryjKontoInd = ZnacznikEdytora(gP2, QStringLiteral("pomiń indywidualne konto do wpłat z Podmiot2"), "cbUkryjKontoInd");
    for (QCheckBox* c : {cbKontaktowe2, cbKontaktowe3, cbUkryjKontoInd})
        g2->addWidget(c);
    for (QGroupBox* g : {gDane, gP1, gP2})
        grupy->addWidget(g);
    o->addLayout(grupy);
    pc->addTab(tsOpisy, QStringLiteral("Opisy i dane"));

    // ---- "Dane poza KSEF" ----
    tsPozaKSEF = new QWidget(pc);
    auto* p = new QVBoxLayout(tsPozaKSEF);
    // The controls of this tab are built for both kinds of invoice; FormShow hides the tab later
    // for a KSeF one.
    lbZalaczniki = LinkEdytora(tsPozaKSEF, QStringLiteral("Załączniki"), "lbZalaczniki");
    p->addWidget(lbZalaczniki);
    pozaKSEF = new TwoxPropGrid(tsPozaKSEF);
    pozaKSEF->setObjectName(QStringLiteral("pozaKSEF"));
    p->addWidget(pozaKSEF, 1);
    eTekstPrzed = tekstKSEF(tsPozaKSEF, QStringLiteral("Opis faktury:"), "eTekstPrzed");
    eTekstPo = tekstKSEF(tsPozaKSEF, QStringLiteral("Opis po fakturze:"), "eTekstPo");
    p->addWidget(eTekstPrzed);
    p->addWidget(eTekstPo);
    pc->addTab(tsPozaKSEF, QStringLiteral("Dane poza KSEF"));

    // ---- the FA(3) panel ----
    pPrawy = new QWidget(podzial);
    pPrawy->setObjectName(QStringLiteral("pPrawy"));
    auto* r = new QVBoxLayout(pPrawy);
    lbWizualizacja = new QLabel(QStringLiteral("Wprowadź pierwsze dane, aby zobaczyć wizualizację faktury."), pPrawy);
    lbWizualizacja->setObjectName(QStringLiteral("lbWizualizacja"));
    lbWizualizacja->setWordWrap(true);
    r->addWidget(lbWizualizacja);
    // the live FA(3) picture; its browser module loads with the first invoice it shows
    pWiz = new TPanelWizualizacjiKSEF(pPrawy);
    pWiz->setObjectName(QStringLiteral("pWiz"));
    r->addWidget(pWiz, 1);
    // The stretch factors govern how extra width is shared when the window is resized, 3 to 1. The
    // starting widths are set in FormShow.
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 1);

    // ---- bottom bar ----
    auto* belka = new QHBoxLayout;
    lbInstrukcja = LinkEdytora(this, QStringLiteral("Instrukcja"), "lbInstrukcja");
    lbPokazXML = LinkEdytora(this, QStringLiteral("Pokaż XML"), "lbPokazXML");
    belka->addWidget(lbInstrukcja);
    belka->addWidget(lbPokazXML);
    belka->addStretch(1);
    bZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    bZapisz->setObjectName(QStringLiteral("bZapisz"));
    bZapisz->setDefault(true);
    bZapisz->setMinimumWidth(120);
    belka->addWidget(bZapisz);
    uklad->addLayout(belka);

    // ---- line menu ----
    pm = new QMenu(this);
    // Adds a menu item whose handler runs inside RunHandler, like the window's other events. The
    // handler is copied into the connection, so the short-lived lambdas passed below stay valid
    // after zbuduj returns, and "this" as context drops the connection with the window.
    auto akcja = [this](QMenu* m, const QString& caption, std::function<void()> handler) {
        QAction* a = m->addAction(caption);
        connect(a, &QAction::triggered, this, [handler] { RunHandler(handler); });
        return a;
    };
    akcja(pm, QStringLiteral("Towar lub usługa z bazy"), [this] { PozycjaZBazyClick(); });
    akcja(pm, QStringLiteral("Towar lub usługa z ręki"), [this] { PozycjaZRekiClick(); });
    pm->addSeparator();
    akcja(pm, QStringLiteral("Zmień tę pozycję"), [this] { EdytujPozycjeClick(); });
    akcja(pm, QStringLiteral("Pełna edycja pozycji..."), [this] {
        EdytujWybrany(sg);
        PoZmianie();
    });
    QMenu* przesun = pm->addMenu(QStringLiteral("Przesuń pozycję"));
    // The argument is the step in the line list: -1 moves the line towards the start, 1 towards
    // the end.
    akcja(przesun, QStringLiteral("W górę"), [this] { PrzesunPozycjeClick(-1); });
    akcja(przesun, QStringLiteral("W dół"), [this] { PrzesunPozycjeClick(1); });
    QMenu* dlaPozycji = pm->addMenu(QStringLiteral("Dla tej pozycji"));
    akcja(dlaPozycji, QStringLiteral("Usuń powiązanie magazynowe"), [this] { UsunPowiazanieClick(); });
    akcja(pm, QStringLiteral("Formuła księgowania tej pozycji"), [this] { FormulaPozycjiClick(); });
    pm->addSeparator();
    akcja(pm, QStringLiteral("Usuń pozycję"), [this] { UsunPozycjeClick(); });
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    // popup returns at once, so the menu must outlive this call; that is why pm is a child of the
    // window and not a local object.
    connect(sg, &QWidget::customContextMenuRequested, this, [this](const QPoint& pt) { pm->popup(sg->mapToGlobal(pt)); });
    auto* pmOpisy = new QMenu(this);
    akcja(pmOpisy, QStringLiteral("Dodaj"), [this] { OpisDodajClick(); });
    akcja(pmOpisy, QStringLiteral("Zmień"), [this] { OpisZmienClick(); });
    akcja(pmOpisy, QStringLiteral("Usuń"), [this] { OpisUsunClick(); });
    lbOpisy->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbOpisy, &QWidget::customContextMenuRequested, this,
            [this, pmOpisy](const QPoint& pt) { pmOpisy->popup(lbOpisy->mapToGlobal(pt)); });

    // ---- events ----
    auto klik = [](T_woxLabel* l, std::function<void()> handler) {
        l->OnClick = [handler](T_woxLabel*) { RunHandler(handler); };
    };
    klik(lbWybierzWalute, [this] { lbWalutaClick(); });
    klik(lbKursUmowny, [this] { lbKursUmownyClick(); });
    klik(lbPozycjaZBazy, [this] { PozycjaZBazyClick(); });
    klik(lbPozycjaZReki, [this] { PozycjaZRekiClick(); });
    klik(lbWplaty, [this] { lbWplatyClick(); });
    klik(lbPokazXML, [this] { PokazXMLClick(); });
    klik(lbPokazWizualizacje, [this] { PokazWizualizacjeClick(); });
    klik(lbInstrukcja, [] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://ksef.podatki.gov.pl/informacje-ogolne-ksef-20/broszura-informacyjna-dotyczaca-struktury-logicznej-fa-3/")));
    });
    klik(lbZalaczniki, [this] {
        // This link has no wypelniony_ test, so it checks the document itself; the window can be
        // constructed without one.
        if (dok_)
            dok_->PokazZalaczniki();
    });
    klik(lbOpisDodaj, [this] { OpisDodajClick(); });
    klik(lbOpisZmien, [this] { OpisZmienClick(); });
    klik(lbOpisUsun, [this] { OpisUsunClick(); });
    connect(lbOpisy, &QListWidget::itemDoubleClicked, this, [this] { RunHandler([this] { OpisZmienClick(); }); });
    connect(bZapisz, &QPushButton::clicked, this, [this] { RunHandler([this] { bZapiszClick(); }); });
    eFormaPlatnosci->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { bFormaPlatnosciClick(); }); };
    eCzytnik->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { CzytnikClick(); }); };
    eCzytnik->OnAccepted = [this](T_woxEdit*) { RunHandler([this] { CzytnikClick(); }); };
    connect(eCzytnik, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { CzytnikClick(); }); });
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujPozycjeClick(); }); };
    // The callback refills the grid and redraws the picture, but not before FormShow has finished
    // filling, because OdswiezPozycje run too early would work on a half-prepared window.
    OdswiezPoWyjsciu(sg, [this] {
        if (wypelniony_) {
            OdswiezPozycje();
            OdswiezWizualizacje();
        }
    });
    // editingFinished comes from the user's leaving the field or pressing Enter, not from setText,
    // so filling the fields in wypelnijPola starts no refresh. For the same reason code that sets
    // one of these fields later has to ask for the refresh itself, as bFormaPlatnosciClick does.
    // The read-only currency fields and the barcode field are left out on purpose: they are not
    // written by zapiszPola.
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eNumer, eMiejsce, eDataWystawienia, eDataSprzedazy, eSprzedazOd,
                                                           eTerminPlatnosci, eFormaPlatnosci, eZwolnienieUstawa,
                                                           eZwolnienieDyrektywa, eZwolnienieInny, eNumerKSEF, eDataNumeruKSEF,
                                                           eNumerZamowienia, eDataZamowienia, eNumerUmowy, eDataUmowy, eStopka,
                                                           eTekstPrzed, eTekstPo})
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { PoZmianie(); }); });
    // clicked is emitted for the user's action and not for setChecked, so neither wypelnijPola nor
    // the tick restored after a save triggers PoZmianie. With toggled instead, filling the window
    // would raise a signal for each tick that changes.
    for (QCheckBox* c : {cbTP, cbFP, cbP16, cbP17, cbP18, cbP18A, cbP23, cbMarza2, cbMarza31, cbMarza32, cbMarza33, cbUkryjKody,
                         cbWszystkieDane1, cbUkryjKonto1, cbUkryjKonto2, cbUkryjKonto3, cbKontaktowe2, cbKontaktowe3,
                         cbUkryjKontoInd})
        connect(c, &QCheckBox::clicked, this, [this] { RunHandler([this] { PoZmianie(); }); });
    // These two ticks stand apart because they change how lines are priced and which columns are
    // shown. Their values must reach the document first, since OdswiezPozycje reads WgCenBrutto
    // and VATdlaKazdejPozycji from it and not from the check boxes.
    for (QCheckBox* c : {cbCenyBrutto, cbVATdlaPozycji})
        connect(c, &QCheckBox::clicked, this, [this] {
            RunHandler([this] {
                // wypelniony_ is raised in FormShow only when there is a document, so this one
                // test also covers a null dok_.
                if (!wypelniony_)
                    return;
                dok_->SetWgCenBrutto(cbCenyBrutto->isChecked());
                dok_->SetVATdlaKazdejPozycji(cbVATdlaPozycji->isChecked());
                OdswiezPozycje();
                PoZmianie();
            });
        });
    // Colours a cell by the state of its line. The tests run in order and a later one may
    // overwrite the brush or the font of an earlier one, for example the procedure colour gives
    // way to white on a red cell.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool, QColor& brush, QColor& font, bool& bold, QFont&) {
        const auto* t = dynamic_cast<const TTowar*>(obj);
        if (!t || !dok_)
            return;
        if (!t->GUID_Procedury().isEmpty())
            font = kolorProceduryKSEF;
        // A service gets its own background in all columns and leaves here, so it is not checked
        // for quantity, stock, rate type or zero amounts.
        if (t->Usluga()) {
            brush = kolorUslugiKSEF;
            return;
        }
        // Quantity is checked against stock only while the invoice is new. A quantity of zero or
        // less is yellow; with a warehouse link, 5 ordered against a stock of 3 turns red with
        // bold white text; with no link the number is bold and blue.
        if (kol == fkIlosc && nowy_) {
            if (t->Ilosc() <= Currency())
                brush = kolorBrakuKSEF;
            else if (!t->GUID_Magazynu().isEmpty() && t->AktualnyStanTowaruMagazynu() < t->Ilosc()) {
                brush = kolorCzerwonyKSEF;
                font = Qt::white;
                bold = true;
            } else if (t->GUID_Magazynu().isEmpty()) {
                font = kolorProceduryKSEF;
                bold = true;
            }
        }
        // A line with rate type 0 stands out in red, since its rate name is what the FA(3) sums
        // are grouped by on the form.
        if (kol == fkRodzajVAT && t->TypStawkiKSEF() == 0) {
            brush = kolorCzerwonyKSEF;
            font = Qt::white;
        }
        // Either a zero price or a discount that brings the price down to zero marks the cell.
        if (kol == fkCenaJedn && (t->Cena().isZero() || t->CenaPoRabacie().isZero()))
            brush = kolorBrakuKSEF;
        if ((kol == fkNetto && t->NettoNaFakturze().isZero()) || (kol == fkBrutto && t->BruttoNaFakturze().isZero()))
            brush = kolorBrakuKSEF;
    };
    // The document is notified before PoWyborzeNabywcy, which reads the payment terms from
    // dok_->Nabywca(). A null sender is taken as the choice of a buyer and leads to the questions
    // about terms; a change with a sender only redraws the picture.
    pNabywca->OnChange = [this](QObject* sender) {
        RunHandler([this, sender] {
            if (!wypelniony_)
                return;
            dok_->PanelNotify(pNabywca);
            if (!sender)
                PoWyborzeNabywcy();
            OdswiezWizualizacje();
        });
    };
    // Like the buyer's handler, but without any questions about payment.
    pSprzedawca->OnChange = [this](QObject*) {
        RunHandler([this] {
            if (!wypelniony_)
                return;
            dok_->PanelNotify(pSprzedawca);
            OdswiezWizualizacje();
        });
    };
    // An emptied panel is passed on as null, so clearing it removes the separate recipient from
    // the document instead of leaving a blank one.
    pOdbiorca->OnChange = [this](QObject*) {
        RunHandler([this] {
            if (!wypelniony_)
                return;
            dok_->UstawOdbiorce(pOdbiorca->IsEmpty() ? nullptr : pOdbiorca->Dane());
            OdswiezWizualizacje();
        });
    };
    // Works like the recipient's handler: an empty panel means that there is no separate payer.
    pPlatnik->OnChange = [this](QObject*) {
        RunHandler([this] {
            if (!wypelniony_)
                return;
            dok_->UstawPlatnika(pPlatnik->IsEmpty() ? nullptr : pPlatnik->Dane());
            OdswiezWizualizacje();
        });
    };
}

// Runs the window modally and returns true only when it was accepted. The fields are written into
// dokument while the window is open, not just at the end, so a caller must not read false as "the
// object was never touched".
bool TeFaktura::Edytuj(TFaktura& dokument)
{
    TeFaktura okno;
    okno.Ustaw(&dokument);
    return okno.exec() == QDialog::Accepted;
}

// Keeps a pointer without taking ownership, so the document must stay alive as long as the window.
// The KSeF and new flags are read once here and steer the whole session; they are not worked out
// again if the document changes.
void TeFaktura::Ustaw(TFaktura* dokument)
{
    dok_ = dokument;
    ksef_ = dok_ && dok_->JestKSEFowa();
    // A document that has no store yet counts as new.
    nowy_ = dok_ && dok_->HasNoStore();
}

// Prepares the window for the document. The order matters: fields first, then panels, then
// wypelniony_, then the grid and the picture, and the snapshot last. The seller and the buyer are
// used without a null test, so the document must have both.
void TeFaktura::FormShow()
{
    if (!dok_)
        return;
    // Lowered for the time of filling, so that handlers fired by the panels and fields do not
    // write half-loaded values back to the document.
    wypelniony_ = false;
    // the FA(3) panel takes a third of the window at most, and at least room for its text
    if (auto* podzial = qobject_cast<QSplitter*>(pPrawy->parentWidget())) {
        // A quarter of the width, but not less than 260: the minimum width of 1180 gives 295 on
        // the right and 885 on the left.
        const int prawy = std::max(260, width() / 4);
        podzial->setSizes({std::max(0, width() - prawy), prawy});
    }
    pc->setCurrentIndex(0);
    // Exactly one side is hidden: a KSeF invoice loses the "Dane poza KSEF" tab, any other invoice
    // loses the picture and the XML link.
    if (ksef_) {
        pc->setTabVisible(pc->indexOf(tsPozaKSEF), false);
        setWindowTitle(nowy_ ? QStringLiteral("Faktura KSEF - nowa") : QStringLiteral("Faktura KSEF"));
    } else {
        pPrawy->setVisible(false);
        lbPokazXML->setVisible(false);
        setWindowTitle(QStringLiteral("Faktura tradycyjna - poza KSEF"));
    }
    eNumer->SetLabelCaption(EtykietaNumeruKSEF(*dok_, nowy_));
    // the predicted number is read in full
    eNumer->setMinimumWidth(eNumer->fontMetrics().horizontalAdvance(eNumer->LabelCaption()) + 16);
    pc->setTabText(0, JoinScalarValues({dok_->NazwaDokumentu(), dok_->DopisekDokumentu()}));
    wypelnijPola();
    dok_->AttachNadawcaPanel(pSprzedawca);
    dok_->AttachOdbiorcaPanel(pNabywca);
    // The recipient and, below, the payer are optional. Their data is shown first and the panel is
    // connected to the document afterwards, so the link starts from the data already in the
    // document.
    if (TDane* o = dok_->OdbiorcaTowaru())
        pOdbiorca->ShowDane(o, dok_);
    dok_->PodlaczPanelOdbiorcy(pOdbiorca);
    if (TDane* p = dok_->Platnik())
        pPlatnik->ShowDane(p, dok_);
    dok_->PodlaczPanelPlatnika(pPlatnik);
    for (TWoxPanelDane* p : {pSprzedawca, pNabywca, pOdbiorca, pPlatnik})
        p->SetTrybKSEF(ksef_);
    TDane* s = dok_->Sprzedawca();
    // A tick for leaving out an account makes sense only if that account exists. Hidden ticks
    // still keep the document's value, because wypelnijPola has set them and zapiszPola reads them
    // all the same.
    cbUkryjKonto1->setVisible(!s->Konto().isEmpty());
    cbUkryjKonto2->setVisible(!s->DrugieKonto().isEmpty());
    cbUkryjKonto3->setVisible(!s->TrzecieKonto().isEmpty());
    cbUkryjKontoInd->setVisible(!dok_->Nabywca()->InneKontoDoWplat().isEmpty());
    pokazWalute();
    // For a new document this replaces the title set above. The barcode field is offered for new
    // documents only.
    if (nowy_)
        setWindowTitle(JoinScalarValues({dok_->NazwaDokumentu(), dok_->DopisekDokumentu()}));
    else
        eCzytnik->setVisible(false);
    // filled in both modes; KSeF mode only hides its tab
    zbudujPozaKSEF();
    OdswiezSumy();
    // Must be raised before the calls below, because OdswiezWizualizacje returns at once while it
    // is false.
    wypelniony_ = true;
    OdswiezPozycje();
    // A new invoice without lines gets no picture yet, so the label inviting the user to enter
    // data stays visible instead of a message about what is missing.
    if (!nowy_ || dok_->IlePozycji() > 0)
        OdswiezWizualizacje();
    // The controls are written back before the snapshot, so any change made merely by passing a
    // value through a control is already in it. reject does the same write before comparing, and
    // an untouched window therefore compares equal. zapiszPola is called rather than Zastosuj, so
    // an issue date that would be refused cannot stop the window from opening.
    zapiszPola();
    stanPoczatkowy_ = StanDokumentu(*dok_);
}

// Copies the document into the controls; zapiszPola is the way back. A field added here and not
// there is lost on saving, and one added only there overwrites the document with an empty control.
void TeFaktura::wypelnijPola()
{
    TFaktura& d = *dok_;
    eNumer->setText(d.Numer());
    eDataWystawienia->SetDate(d.DataWystawienia());
    eMiejsce->setText(d.MiejsceWystawienia());
    eDataSprzedazy->SetDate(d.DataSprzedazy());
    eSprzedazOd->SetDate(d.SprzedazOd());
    cbTP->setChecked(d.TP_TransakcjaPowiazana());
    cbFP->setChecked(d.FP_FakturaDoParagonu());
    cbCenyBrutto->setChecked(d.WgCenBrutto());
    cbVATdlaPozycji->setChecked(d.VATdlaKazdejPozycji());
    // The two price ticks are locked for an invoice read from KSeF, whose amounts came with it.
    cbCenyBrutto->setEnabled(!d.ImportKSEF());
    cbVATdlaPozycji->setEnabled(!d.ImportKSEF());
    eTerminPlatnosci->SetDate(d.TerminPlatnosci());
    eFormaPlatnosci->setText(d.FormaPlatnosci());
    cbP16->setChecked(d.MetodaKasowa());
    cbP17->setChecked(d.Samofakturowanie());
    cbP18->setChecked(d.OdwrotneObciazenie());
    cbP18A->setChecked(d.MPP());
    cbP23->setChecked(d.WeUproszczona());
    eZwolnienieUstawa->setText(d.Zwolnienie_Ustawa());
    eZwolnienieDyrektywa->setText(d.Zwolnienie_Dyrektywa());
    eZwolnienieInny->setText(d.Zwolnienie_InnyPrzepis());
    eNumerKSEF->setText(d.NumerFakturyKSEF());
    eDataNumeruKSEF->SetDate(d.DataNumeruKSEF());
    eNumerZamowienia->setText(d.NumerZamowienia());
    eDataZamowienia->SetDate(d.DataZamowienia());
    eNumerUmowy->setText(d.NumerUmowy());
    eDataUmowy->SetDate(d.DataUmowy());
    cbMarza2->setChecked(d.Marza_BiurPodrozy_2());
    cbMarza31->setChecked(d.Marza_Uzywane_3_1());
    cbMarza32->setChecked(d.Marza_DzielaSztuki_3_2());
    cbMarza33->setChecked(d.Marza_KolekcjeAntyki_3_3());
    lbOpisy->clear();
    const QString opis = d.DodatkowyOpis();
    // Accepts both CRLF and LF and drops empty lines: "A=1", an empty line and "B=2" give two
    // rows. zapiszPola joins them with CRLF again.
    if (!opis.isEmpty())
        lbOpisy->addItems(opis.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts));
    eStopka->setText(d.StopkaFaktury());
    cbUkryjKody->setChecked(d.ukryjKodyIndeksy());
    cbWszystkieDane1->setChecked(d.WszystkieDanePodmiot1());
    cbUkryjKonto1->setChecked(d.ukryjKonto1Podmiot1());
    cbUkryjKonto2->setChecked(d.ukryjKonto2Podmiot1());
    cbUkryjKonto3->setChecked(d.ukryjKonto3Podmiot1());
    cbKontaktowe2->setChecked(d.DaneKontaktowePodmiot2());
    cbKontaktowe3->setChecked(d.DaneKontaktowePodmiot3());
    cbUkryjKontoInd->setChecked(d.ukryjKontoIndPodmiot2());
    eTekstPrzed->setText(d.TekstPrzed());
    eTekstPo->setText(d.TekstPO());
}

// The step used for the picture, the XML and the save. The date check comes first, so when it
// throws, nothing has been written to the document.
void TeFaktura::Zastosuj()
{
    SprawdzDateWystawienia(eDataWystawienia->GetDate());
    zapiszPola();
}

// Copies the controls into the document with no date check, which is why FormShow and reject can
// use it directly. The currency and the rate are absent because their dialogs set them on the
// document.
void TeFaktura::zapiszPola()
{
    TFaktura& d = *dok_;
    d.SetNumer(eNumer->text());
    d.SetDataWystawienia(eDataWystawienia->GetDate());
    d.SetMiejsceWystawienia(eMiejsce->text());
    d.SetDataSprzedazy(eDataSprzedazy->GetDate());
    d.SetSprzedazOd(eSprzedazOd->GetDate());
    d.SetNumerZamowienia(eNumerZamowienia->text());
    d.SetDataZamowienia(eDataZamowienia->GetDate());
    d.SetNumerUmowy(eNumerUmowy->text());
    d.SetDataUmowy(eDataUmowy->GetDate());
    d.SetWgCenBrutto(cbCenyBrutto->isChecked());
    d.SetVATdlaKazdejPozycji(cbVATdlaPozycji->isChecked());
    d.SetZwolnienie_Ustawa(eZwolnienieUstawa->text());
    d.SetZwolnienie_Dyrektywa(eZwolnienieDyrektywa->text());
    d.SetZwolnienie_InnyPrzepis(eZwolnienieInny->text());
    d.SetMetodaKasowa(cbP16->isChecked());
    d.SetSamofakturowanie(cbP17->isChecked());
    d.SetOdwrotneObciazenie(cbP18->isChecked());
    d.SetMPP(cbP18A->isChecked());
    d.SetWeUproszczona(cbP23->isChecked());
    d.SetTP_TransakcjaPowiazana(cbTP->isChecked());
    d.SetFP_FakturaDoParagonu(cbFP->isChecked());
    // The party data goes through the attached panels rather than through single fields of this
    // window.
    d.ApplyDanePanels();
    d.SetTekstPrzed(eTekstPrzed->text());
    d.SetTekstPO(eTekstPo->text());
    d.SetStopkaFaktury(eStopka->text());
    d.SetNumerFakturyKSEF(eNumerKSEF->text());
    d.SetDataNumeruKSEF(eDataNumeruKSEF->GetDate());
    // Rebuilds the description text from the rows in their present order; an empty list gives an
    // empty text.
    QStringList opisy;
    for (int i = 0; i < lbOpisy->count(); ++i)
        opisy << lbOpisy->item(i)->text();
    d.SetDodatkowyOpis(opisy.join(QStringLiteral("\r\n")));
    d.SetWszystkieDanePodmiot1(cbWszystkieDane1->isChecked());
    d.SetukryjKonto1Podmiot1(cbUkryjKonto1->isChecked());
    d.SetukryjKonto2Podmiot1(cbUkryjKonto2->isChecked());
    d.SetukryjKonto3Podmiot1(cbUkryjKonto3->isChecked());
    d.SetDaneKontaktowePodmiot2(cbKontaktowe2->isChecked());
    d.SetDaneKontaktowePodmiot3(cbKontaktowe3->isChecked());
    d.SetukryjKontoIndPodmiot2(cbUkryjKontoInd->isChecked());
    d.SetFormaPlatnosci(eFormaPlatnosci->text());
    d.SetTerminPlatnosci(eTerminPlatnosci->GetDate());
    d.SetukryjKodyIndeksy(cbUkryjKody->isChecked());
    d.SetMarza_BiurPodrozy_2(cbMarza2->isChecked());
    d.SetMarza_Uzywane_3_1(cbMarza31->isChecked());
    d.SetMarza_DzielaSztuki_3_2(cbMarza32->isChecked());
    d.SetMarza_KolekcjeAntyki_3_3(cbMarza33->isChecked());
}

// Redraws the FA(3) picture from the current controls. It is more than a display step: Zastosuj
// writes the fields into the document first. It does nothing before filling has finished or for an
// invoice outside KSeF, whose fields wait for the save.
void TeFaktura::OdswiezWizualizacje()
{
    if (!wypelniony_ || !ksef_ || !dok_)
        return;
    try {
        // the refusal of the apply step only reaches the hint, not a box
        if (std::floor(eDataWystawienia->GetDate()) > std::floor(Date()))
            throw Exception(QStringLiteral("Data wystawienia nie może być z przyszłości."));
        Zastosuj();
        // a new document keeps no number: the picture carries the next one of its series
        pWiz->Pokaz(XmlFA3Dokumentu(*dok_), MetadaneKSEF(*dok_));
        // Reached only when the XML was built and shown. After a failure the panel keeps its last
        // picture, with the reason in the label above it.
        lbWizualizacja->setVisible(false);
    } catch (const Exception& e) {
        lbWizualizacja->setText(JoinScalarValues({QStringLiteral("Nie mogę przygotować wizualizacji faktury KSEF. Trzeba uzupełnić braki."),
                                                  QStringLiteral("\r\n"), e.Message()}));
        lbWizualizacja->setVisible(true);
    }
}

// The common last step after an edit: sums first, then the picture. Handlers that change the lines
// call OdswiezPozycje before it, because this method does not refill the grid.
void TeFaktura::PoZmianie()
{
    if (!wypelniony_)
        return;
    OdswiezSumy();
    OdswiezWizualizacje();
}

void TeFaktura::OdswiezSumy()
{
    mStawki->setPlainText(TekstSumStawekKSEF(*dok_));
    // what is still due follows the lines as they are entered, not only the window's opening
    OdswiezWplaty();
}

// Reads the paid and due amounts from the document. It is separate from OdswiezSumy so that
// lbWplatyClick can refresh the payments without rebuilding the VAT summary.
void TeFaktura::OdswiezWplaty()
{
    lbSumaWplat->setText(QStringLiteral("Suma wpłat: ") + ZlotyText(false, dok_->JuzZaplacono()));
    lbDoZaplaty->setText(QStringLiteral("Pozostaje do zapłaty: ") + ZlotyText(false, dok_->DoZaplaty()));
    lbWplaty->SetCaption(EtykietaWplat(*dok_));
}

// Shows the document's currency and rate. Call it after anything that changes them, as these
// fields have no other source.
void TeFaktura::pokazWalute()
{
    const QString kod = dok_->DopisekWaluty();
    eWaluta->setText(kod);
    eWaluta->SetGlyph(TWoxGlyph(dok_->Waluta() == 0 ? 243 : 0));
    // A missing rate is shown as an empty field and not as a zero; otherwise it is written with
    // four decimals.
    eKurs->setText(dok_->Kurs().isZero() ? QString() : FormatAmount(dok_->Kurs(), 4));
    eDataKursu->SetDate(dok_->DataKursu());
    lbWaluta->setText(dok_->ToJestFakturaWalutowa() ? QStringLiteral("Faktura walutowa w ") + kod
                                                    : QStringLiteral("Faktura złotówkowa ") + kod);
}

// Refills the grid from the document, shows the columns that fit the pricing mode and restores the
// selection. It also refreshes the sums, so FormShow and the line actions get them up to date even
// where PoZmianie does not follow.
void TeFaktura::OdswiezPozycje()
{
    if (!dok_)
        return;
    TTowar* wybrana = wybranaPozycja();
    // A local copy of the pointer lets the row callback capture the document without capturing the
    // window.
    TFaktura* d = dok_;
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, dok_->Pozycje(), 0, false,
                        [d](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            const auto* t = dynamic_cast<const TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, fkNazwa, t->Nazwa());
                            g->PutCurrency(row, fkIlosc, t->Ilosc(), pfCurrency);
                            g->PutText(row, fkJm, t->jm());
                            g->PutText(row, fkRodzajVAT, TStawkaKSEF::Nazwa(t->TypStawkiKSEF()));
                            // The price shown is the one after the discount, and the discount
                            // amount has its own column beside it; the two must not be subtracted
                            // again.
                            g->PutCurrency(row, fkCenaJedn, t->CenaPoRabacie(), pfKwotaBezWaluty);
                            g->PutCurrency(row, fkRabat, t->RabatKwotowy(), pfKwotaBezWaluty);
                            g->PutCurrency(row, fkNetto, t->NettoNaFakturze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, fkVAT, t->VATnaFakturze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, fkBrutto, t->BruttoNaFakturze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, fkVATzl, vatWZlotych(*d, *t), pfKwotaBezWaluty);
                        },
                        this);
    // With net prices and no VAT per line only the net column is shown, with gross prices only the
    // gross one. With VAT per line both appear together with the rate and the VAT amount, and the
    // VAT in złoty is added for a currency invoice.
    const bool brutto = dok_->WgCenBrutto(), vat = dok_->VATdlaKazdejPozycji();
    sg->ShowColumns(vat, {fkRodzajVAT, fkVAT});
    sg->ShowColumns(dok_->MaPozycjezRabatemKwotowym(), {fkRabat});
    sg->ShowColumns(!brutto || vat, {fkNetto});
    sg->ShowColumns(brutto || vat, {fkBrutto});
    sg->ShowColumns(vat && dok_->ToJestFakturaWalutowa(), {fkVATzl});
    // The old selection is looked up by pointer and may have left the list, for example after a
    // deletion, so it is not used until the list confirms it.
    if (wybrana && dok_->Pozycje()->IndexOf(wybrana) >= 0)
        sg->SelectObject(wybrana);
    OdswiezSumy();
}

// Returns null when no row is selected or the row holds something other than an invoice line, so
// callers must test the result.
TTowar* TeFaktura::wybranaPozycja() const { return dynamic_cast<TTowar*>(sg->CurrentObject()); }

// The grid is refilled whether or not a line was returned. A new line can be selected only after
// that, because before the refill the grid has no row for it.
void TeFaktura::PozycjaZRekiClick()
{
    if (TTowar* t = DodajPozycjeZReki(*dok_, false)) {
        OdswiezPozycje();
        sg->SelectObject(t);
    } else {
        OdswiezPozycje();
    }
    PoZmianie();
}

void TeFaktura::PozycjaZBazyClick()
{
    DodajZKataloguOkno(*dok_, 0, false);
    OdswiezPozycje();
    PoZmianie();
}

void TeFaktura::CzytnikClick()
{
    // The field is cleared before the lookup, so it is ready for the next code even if adding this
    // one fails.
    const QString kod = eCzytnik->text();
    eCzytnik->clear();
    DodajPoKodzieOkno(*dok_, kod, 0);
    OdswiezPozycje();
    PoZmianie();
}

// Used by the menu and by a double click on the grid. Without a selected line it only refreshes.
void TeFaktura::EdytujPozycjeClick()
{
    if (TTowar* t = wybranaPozycja())
        t->Edytuj();
    OdswiezPozycje();
    PoZmianie();
}

void TeFaktura::UsunPozycjeClick()
{
    sg->DeleteSelected(true);
    OdswiezPozycje();
    PoZmianie();
}

void TeFaktura::PrzesunPozycjeClick(int krok)
{
    TTowar* t = wybranaPozycja();
    if (!t)
        return;
    PrzesunPozycje(*dok_, dok_->Pozycje()->IndexOf(t), krok);
    OdswiezPozycje();
    // The refill rebuilds the rows, so the moved line is selected again explicitly; repeated moves
    // then keep acting on the same line.
    sg->SelectObject(t);
    PoZmianie();
}

// Only the grid is refilled. On a new invoice this matters for the quantity cell, whose colour
// depends on whether the line has a warehouse link.
void TeFaktura::UsunPowiazanieClick()
{
    if (TTowar* t = wybranaPozycja(); t && UsunPowiazanieMagazynowe(*t))
        OdswiezPozycje();
}

void TeFaktura::FormulaPozycjiClick()
{
    if (TTowar* t = wybranaPozycja()) {
        // The editor is supplied from elsewhere through a hook that may be empty. The call below
        // relies on FunkcjaNiedostepna not returning, because calling an empty hook would throw.
        if (!PozycjeHooks.EdytujFormuleKsiegowania)
            FunkcjaNiedostepna(QStringLiteral("Formuła księgowania"));
        PozycjeHooks.EdytujFormuleKsiegowania(*t);
        OdswiezPozycje();
    }
}

// A cancelled choice leaves everything as it was. After a change the grid needs a refill too,
// since the złoty VAT column depends on the currency and its rate.
void TeFaktura::lbWalutaClick()
{
    if (!WybierzWaluteOkno(*dok_))
        return;
    pokazWalute();
    OdswiezPozycje();
    PoZmianie();
}

void TeFaktura::lbKursUmownyClick()
{
    // the rate date is proposed from the dates as typed, also before their edit is left
    dok_->SetDataWystawienia(eDataWystawienia->GetDate());
    dok_->SetDataSprzedazy(eDataSprzedazy->GetDate());
    if (!KursUmownyOkno(*dok_))
        return;
    pokazWalute();
    OdswiezPozycje();
    PoZmianie();
}

// Offers the KSeF forms of payment with the current one preselected. A text that is not on the
// list gives index -1, which is raised to 0, so the first row is marked.
void TeFaktura::bFormaPlatnosciClick()
{
    const QStringList formy = FormyPlatnosciKSEF().Lines();
    TPickResult r;
    WybierzZTablicy(formy, QStringLiteral("Formy płatności według KSEF"), QString(),
                    std::max<int>(0, int(formy.indexOf(eFormaPlatnosci->text()))), QString(), r);
    // An index outside the list means that nothing was picked; AbortMsg has to leave the handler
    // here, as the index is used right after it.
    if (r.Index < 0 || r.Index >= formy.size())
        AbortMsg();
    eFormaPlatnosci->setText(formy.at(r.Index));
    // setText does not raise editingFinished, so the refresh is called by hand.
    PoZmianie();
}

// Offers the buyer's own payment terms, each behind a separate question. The answers go into the
// controls and not into the document; the redraw that follows in the buyer's handler, or the save,
// carries them over. If the buyer has both the transfer and the cash mark, both questions are
// asked and the last "yes" wins.
void TeFaktura::PoWyborzeNabywcy()
{
    TDane* n = dok_->Nabywca();
    const QString uwaga = QStringLiteral("Kontrahent ma ustawioną taką formę płatności.");
    if (n->Przelew() && MsgAskJoin({QStringLiteral("Czy ustawić formę płatności na przelew?"), QStringLiteral("\r\n"), uwaga}))
        eFormaPlatnosci->setText(QStringLiteral("przelew"));
    if (n->Gotowka() && MsgAskJoin({QStringLiteral("Czy ustawić formę płatności jako gotówka?"), QStringLiteral("\r\n"), uwaga}))
        eFormaPlatnosci->setText(QStringLiteral("gotówka"));
    // The term counts from today and not from the issue date: 14 days accepted on the 1st give the
    // 15th. Zero or less asks nothing.
    const int dni = n->TerminPlatnosci();
    if (dni > 0 && MsgAskJoin({QStringLiteral("Czy ustawić termin płatności"), QString::number(dni), QStringLiteral("dni?"),
                               QStringLiteral("\r\n"), QStringLiteral("Kontrahent ma ustawione takie warunki.")}))
        eTerminPlatnosci->SetDate(std::floor(Date()) + dni);
}

void TeFaktura::lbWplatyClick()
{
    // The payments window works on the document, so the form and the term as typed must be there
    // before it opens.
    dok_->SetFormaPlatnosci(eFormaPlatnosci->text());
    dok_->SetTerminPlatnosci(eTerminPlatnosci->GetDate());
    dok_->EdytujWplaty();
    OdswiezWplaty();
    OdswiezWizualizacje();
}

// Works on a copy of the rows, so cancelling leaves the list as it was. The index -1 tells the
// entry dialog that this is a new entry. UstawWpisOpisu changes the copy as a whole, hence the
// list is cleared and filled again instead of gaining one row.
void TeFaktura::OpisDodajClick()
{
    QStringList linie;
    for (int i = 0; i < lbOpisy->count(); ++i)
        linie << lbOpisy->item(i)->text();
    TKsefDodatkowyOpisRec r;
    TeKsefDodatkowyOpis::EdytujWpis(linie, -1, r);
    if (!r.OK)
        return;
    UstawWpisOpisu(linie, r.Klucz, r.Wartosc);
    lbOpisy->clear();
    lbOpisy->addItems(linie);
    OdswiezWizualizacje();
}

// The dialog gets all the rows and the index of the edited one. The result is written back to the
// same row as "key=value", for example "Kolor=czerwony", so the order of the entries does not
// change.
void TeFaktura::OpisZmienClick()
{
    const int i = lbOpisy->currentRow();
    if (i < 0 || lbOpisy->item(i)->text().isEmpty())
        return;
    QStringList linie;
    for (int k = 0; k < lbOpisy->count(); ++k)
        linie << lbOpisy->item(k)->text();
    TKsefDodatkowyOpisRec r;
    TeKsefDodatkowyOpis::EdytujWpis(linie, i, r);
    if (!r.OK)
        return;
    lbOpisy->item(i)->setText(r.Klucz + u'=' + r.Wartosc);
    OdswiezWizualizacje();
}

void TeFaktura::OpisUsunClick()
{
    const int i = lbOpisy->currentRow();
    if (i < 0 || lbOpisy->item(i)->text().isEmpty())
        return;
    if (!MsgAskJoin({QStringLiteral("Usunąć?"), QStringLiteral("\r\n"), lbOpisy->item(i)->text()}))
        return;
    // takeItem only removes the row from the list and hands its ownership to the caller, so it has
    // to be deleted here.
    delete lbOpisy->takeItem(i);
    OdswiezWizualizacje();
}

// Shows the XML of the invoice as it stands on the screen, unsaved edits included. Unlike the
// picture, a refused date or missing data is not caught here; it ends the action and goes to
// RunHandler.
void TeFaktura::PokazXMLClick()
{
    Zastosuj();
    const QByteArray xml = XmlFA3Dokumentu(*dok_);
    // A viewer installed in the hook replaces the simple read-only dialog below.
    if (FakturaKSEFHooks.PokazXML) {
        FakturaKSEFHooks.PokazXML(QString::fromUtf8(xml));
        return;
    }
    QDialog okno(this);
    okno.setObjectName(QStringLiteral("TePodgladXML"));
    okno.setWindowTitle(QStringLiteral("XML faktury KSEF"));
    okno.resize(900, 640);
    auto* u = new QVBoxLayout(&okno);
    auto* m = new QPlainTextEdit(&okno);
    m->setReadOnly(true);
    m->setPlainText(QString::fromUtf8(xml));
    u->addWidget(m);
    okno.exec();
}

void TeFaktura::PokazWizualizacjeClick()
{
    // the linked KSeF invoice's own FA(3), with that record's KSeF number, date and link
    auto* ksef = dynamic_cast<TFakturaKSEF*>(dok_->FakturaKSEF());
    // The cast gives null both for no linked invoice and for an object of another class.
    // MsgErrorAbort must not return, because the pointer is used on the next line.
    if (!ksef)
        MsgErrorAbort(QStringLiteral("Ta faktura nie ma powiązania z fakturą KSEF."));
    ksef->PokazWizualizacje();
}

// Binds the rows to properties of the document by name, so a renamed property has to be changed in
// these strings as well. Edits stay in the property grid until ApplyEdits, which bZapiszClick and
// reject call first.
void TeFaktura::zbudujPozaKSEF()
{
    TFaktura* d = dok_;
    // FormShow may run again for the same window, so the old rows are removed before new ones are
    // added.
    pozaKSEF->ClearItems();
    pozaKSEF->AddNaglowek(QStringLiteral("POWIĄZANIA"));
    pozaKSEF->AddProp(QStringLiteral("Do dokumentu nr"), d, QStringLiteral("DoDokumentu"), pkString, false);
    pozaKSEF->AddProp(QStringLiteral("- z dnia"), d, QStringLiteral("DataOryginalnejFaktury"), pkDataStosunek, false);
    pozaKSEF->AddPropIfSet(QStringLiteral("Do zlecenia"), d, QStringLiteral("OpisZlecenia"), pkString);
    pozaKSEF->AddPropIfSet(QStringLiteral("- pojazd"), d, QStringLiteral("NumerPojazdu"), pkString);
    pozaKSEF->AddPropIfSet(QStringLiteral("- opis"), d, QStringLiteral("OpisPojazdu"), pkString);
    pozaKSEF->AddNaglowek(QStringLiteral("DOSTAWA"));
    pozaKSEF->AddPropIfSet(QStringLiteral("Do zamówienia dostawy"), d, QStringLiteral("OpisDostawy"), pkString);
    pozaKSEF->AddProp(QStringLiteral("Data dostawy"), d, QStringLiteral("DataWysylkiWZ_PrzyjeciaPZ"), pkDataStosunek, false);
    pozaKSEF->AddSlownik(QStringLiteral("Forma dostawy"), d, QStringLiteral("FormaDostawy"),
                         SlownikWgNazwy(QStringLiteral("Formy dostawy")), false);
    pozaKSEF->AddProp(QStringLiteral("- numer listu przewozowego"), d, QStringLiteral("NrListuPrzewozowego"), pkString, false);
    pozaKSEF->AddProp(QStringLiteral("- waga opakowania (tara) g"), d, QStringLiteral("Tara"), pkInteger, false);
    // This mark, the reverse charge and the internal document get a row only when they are set,
    // which keeps the list short for ordinary invoices.
    if (d->FakturaUnijna())
        WierszJesliTak(pozaKSEF, QStringLiteral("Faktura unijna"), d, QStringLiteral("FakturaUnijna"));
    if (d->OdwrotneObciazenie())
        WierszJesliTak(pozaKSEF, QStringLiteral("Odwrotne obciążenie"), d, QStringLiteral("OdwrotneObciazenie"));
    WierszJesliTak(pozaKSEF, QStringLiteral("- zamykająca zaliczki"), d, QStringLiteral("ZamykajacaZaliczki"));
    if (d->PoleWewnetrzna())
        WierszJesliTak(pozaKSEF, QStringLiteral("WEW Dokument wewnętrzny"), d, QStringLiteral("_Wewnetrzna"));
    pozaKSEF->AddNaglowek(QStringLiteral("FISKALIZACJA"));
    pozaKSEF->AddProp(QStringLiteral("Zafiskalizowano"), d, QStringLiteral("Zafiskalizowana"), pkBoolean, false);
    pozaKSEF->AddProp(QStringLiteral("- dzień i godzina"), d, QStringLiteral("DataGodzinaFiskalizacji"), pkDataCzas, false);
    pozaKSEF->AddProp(QStringLiteral("- numer paragonu"), d, QStringLiteral("NrParagonuFiskalnego"), pkString, false);
    pozaKSEF->AddNaglowek(QStringLiteral("Oznaczenia KSEF"));
    // For these marks the property name is also the caption.
    for (const char* z : {"BFK", "OFF", "DI"})
        pozaKSEF->AddProp(QString::fromLatin1(z), d, QString::fromLatin1(z), pkBoolean, false);
    pozaKSEF->AddSlownik(QStringLiteral("GTU"), d, QStringLiteral("GTU"), SlownikGTU(), false);
    // an invoice read from KSeF keeps the margin procedure and the correction reason it came with
    const bool zKSEF = d->ImportKSEF();
    // The margin rows belong to margin invoices only; other classes skip them.
    if (d->InheritsFrom(TFaVATmarza::StaticClass())) {
        pozaKSEF->AddProp(QStringLiteral("MR_T dla biur podróży"), d, QStringLiteral("Marza_BiurPodrozy_2"), pkBoolean, zKSEF);
        pozaKSEF->AddProp(QStringLiteral("MR_UZ dzieła sztuki"), d, QStringLiteral("Marza_DzielaSztuki_3_2"), pkBoolean, zKSEF);
        pozaKSEF->AddProp(QStringLiteral("MR_UZ kolekcje i antyki"), d, QStringLiteral("Marza_KolekcjeAntyki_3_3"), pkBoolean, zKSEF);
        pozaKSEF->AddProp(QStringLiteral("MR_UZ towary używane"), d, QStringLiteral("Marza_Uzywane_3_1"), pkBoolean, zKSEF);
    }
    pozaKSEF->AddSlownik(QStringLiteral("Kategoria"), d, QStringLiteral("Kategoria"),
                         SlownikWgNazwy(QStringLiteral("Faktury-Kategorie")), false);
    pozaKSEF->AddSlownik(QStringLiteral("Handlowiec"), d, QStringLiteral("Handlowiec"), SlownikWgNazwy(QStringLiteral("Handlowcy")),
                         false);
    if (d->Korekta()) {
        pozaKSEF->AddPropIfSet(QStringLiteral("Faktura korygowana"), d, QStringLiteral("OpisFakturyKorygowanej"), pkString);
        pozaKSEF->AddProp(QStringLiteral("Korekta"), d, QStringLiteral("Korekta"), pkBoolean, true);
        WierszJesliTak(pozaKSEF, QStringLiteral("- zbiorcza"), d, QStringLiteral("KorektaZbiorcza"));
        // These two rows are bound to the corrected invoice and not to the one being edited, so
        // they are added as read-only. They are skipped when that invoice is not available.
        if (TFaktura* k = d->FakturaKorygowana()) {
            pozaKSEF->AddProp(QStringLiteral("Numer faktury korygowanej"), k, QStringLiteral("Numer"), pkString, true);
            pozaKSEF->AddProp(QStringLiteral("- z dnia"), k, QStringLiteral("DataWystawienia"), pkDataStosunek, true);
        }
        pozaKSEF->AddProp(QStringLiteral("Przyczyna korekty"), d, QStringLiteral("OpisZdarzenia"), pkString, zKSEF);
    }
    pozaKSEF->Rebuild();
}

// Edits of the property grid are applied first, so that ZakonczFaktureKSEF finds them in the
// document. The remaining fields come through the Zastosuj callback, at the moment chosen by the
// save. A false result keeps the window open for corrections.
void TeFaktura::bZapiszClick()
{
    pozaKSEF->ApplyEdits();
    // the save may set the split-payment mark: the tick shows it, also when the save stops later
    const auto pokazMPP = qScopeGuard([this] { cbP18A->setChecked(dok_->MPP()); });
    if (!ZakonczFaktureKSEF(*dok_, nowy_, [this] { Zastosuj(); }))
        return;
    accept();
}

// Handles Cancel, Esc and closing the window. The pending edits are written to the document first,
// because the comparison with stanPoczatkowy_ is made on the document and not on the controls.
// zapiszPola is used instead of Zastosuj, so a refused date cannot block closing. A window that
// was never filled has no snapshot and closes without a question.
void TeFaktura::reject()
{
    if (dok_ && wypelniony_) {
        pozaKSEF->ApplyEdits();
        zapiszPola();
        // A refusal returns before the base call, so the window stays open with its fields intact.
        if (!MoznaZamknacBezZapisu(*dok_, nowy_, StanDokumentu(*dok_) != stanPoczatkowy_))
            return;
    }
    TwoxForm::reject();
}

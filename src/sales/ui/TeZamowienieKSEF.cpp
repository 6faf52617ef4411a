/*
 * Runs a modal editor over one KSeF order. Ustaw loads the header fields into the controls and
 * Zapisz copies them back, while the buyer panel is attached to the order and the grid works
 * directly on the order's own lines. Adding, changing or deleting a line, or switching the price
 * mode, ends in bPrzeliczClick, which recalculates the lines, then the totals, then the grid. The
 * preview buttons also pass through Zapisz, because the invoice projects are built from the order
 * and not from the controls. The order is borrowed: Ustaw must come before the click handlers, and
 * the order must outlive the window.
 */
#include "sales/ui/TeZamowienieKSEF.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "documents/woxZamowienia.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/ksefKodyWalut.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/ksefZamowienia.h"
#include "registers/algo.h"
#include "sales/ui/TeZamowienieKSEF_Wiersz.h"
#include "sales/ui/woxKontrolkiEdytora.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxNumerowanie.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "ui/woxcolorbutton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString zkLinia = QStringLiteral("\r\n");

// Double clicks of an edit reach the window's handler.
class PodwojneKlikniecie : public QObject {
public:
    // The filter is a child of the window passed as rodzic, so Qt deletes it together with the
    // window and nobody has to keep the pointer.
    PodwojneKlikniecie(QObject* rodzic, std::function<void()> akcja) : QObject(rodzic), akcja_(std::move(akcja)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Returning true swallows the double click, so the edit does not also do its usual word
        // selection. Other events go on to the edit as normal.
        if (e->type() == QEvent::MouseButtonDblClick) {
            RunHandler(akcja_);
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> akcja_;
};

// The next number from the "KSEF-ZAM" numbering, or an empty string when that numbering is not
// found. It serves both as the hint in a new order's number field and as the number offered on a
// double click.
QString zkNastepnyNumer()
{
    TNumerowanie* n = NumerowanieWgRegID(QStringLiteral("KSEF-ZAM"));
    return n ? n->GetKolejnyNumer() : QString();
}

} // namespace

// Builds the controls and connects the handlers, but loads no data: zam_ is still null here, and
// Ustaw fills the fields. FormShow copes with that, since OdswiezWiersze returns at once without
// an order.
TeZamowienieKSEF::TeZamowienieKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZamowienieKSEF"));
    setWindowTitle(QStringLiteral("Zamówienie KSEF"));
    setMinimumSize(1150, 680);
    auto* uklad = new QVBoxLayout(this);

    auto* gora = new QHBoxLayout;
    auto* dane = new QGridLayout;
    // The number is not marked as required here. Ustaw decides that, because an order not yet
    // stored may leave it blank.
    eNumerZamowienia = TwoxEdit::Opisany(this, QStringLiteral("Numer zamówienia:"));
    eNumerZamowienia->setObjectName(QStringLiteral("eNumerZamowienia"));
    eNumerZamowienia->installEventFilter(new PodwojneKlikniecie(this, [this] { eNumerZamowieniaDblClick(); }));
    eDataZamowienia = DataPolaEdytora(this, QStringLiteral("Data zamówienia:"), "eDataZamowienia", true);
    eWalutaISO = TwoxEdit::Opisany(this, QStringLiteral("Waluta:"), algoWalutaISO);
    eWalutaISO->setObjectName(QStringLiteral("eWalutaISO"));
    eWalutaISO->SetRequired(true);
    eWalutaISO->SetButton(true);
    eRealizacjaOd = DataPolaEdytora(this, QStringLiteral("Realizacja od:"), "eRealizacjaOd", false);
    eTermin = DataPolaEdytora(this, QStringLiteral("Termin realizacji:"), "eTermin", true);
    cbZarealizowano = PoleWyboruEdytora(this, QStringLiteral("zrealizowano"), "cbZarealizowano");
    dane->addWidget(eNumerZamowienia, 0, 0);
    dane->addWidget(eDataZamowienia, 0, 1);
    dane->addWidget(eWalutaISO, 0, 2);
    dane->addWidget(eRealizacjaOd, 1, 0);
    dane->addWidget(eTermin, 1, 1);
    dane->addWidget(cbZarealizowano, 1, 2);
    gora->addLayout(dane, 1);
    pNabywca = new TWoxPanelDane(this);
    pNabywca->setObjectName(QStringLiteral("pNabywca"));
    pNabywca->setMinimumHeight(120);
    pNabywca->setMinimumWidth(380);
    pNabywca->SetMemoLabelCaption(QStringLiteral("Kontrahent - Podmiot2:"));
    pNabywca->SetWyszukuj(true);
    pNabywca->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, daneTelef, daneEmail, daneKSEF}));
    gora->addWidget(pNabywca, 1);
    uklad->addLayout(gora);

    auto* pasek = new QHBoxLayout;
    bDodaj = PrzyciskOpisanyEdytora(this, QStringLiteral("Dodaj"), "bDodaj");
    bZmien = PrzyciskOpisanyEdytora(this, QStringLiteral("Zmień"), "bZmien");
    bUsun = PrzyciskOpisanyEdytora(this, QStringLiteral("Usuń"), "bUsun");
    pasek->addWidget(bDodaj);
    pasek->addWidget(bZmien);
    pasek->addWidget(bUsun);
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    // The captions must stay in the order of the enum kLp..kBrutto, since OdswiezWiersze addresses
    // the cells by those values. Note that kVAT (4) is the rate and kVat (7) the amount; they
    // differ just in letter case. A column added in one place has to be added in the other, and in
    // the width function if 90 does not suit it.
    sg = SiatkaPozycjiEdytora(this,
                              {QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("jm"),
                               QStringLiteral("VAT"), QStringLiteral("cena"), QStringLiteral("netto"), QStringLiteral("vat"),
                               QStringLiteral("brutto")},
                              [](int i) { return i == kLp ? 32 : i == kNazwa ? 280 : i == kJm || i == kVAT ? 50 : 90; });
    // The column given here is the unit price, for which a total across different goods would mean
    // nothing.
    BezSumyCenJednostkowych(sg, {kCena});
    uklad->addWidget(sg, 1);

    auto* dol = new QHBoxLayout;
    auto* lewy = new QVBoxLayout;
    eStopka = new TwoxMemoEdit(this);
    eStopka->setObjectName(QStringLiteral("eStopka"));
    eStopka->SetLabeled(true);
    eStopka->SetLabelCaption(QStringLiteral("Stopka faktury KSEF:"));
    eStopka->setMinimumHeight(50);
    lewy->addWidget(eStopka);
    cbWszystkieDanePodmiot1 = PoleWyboruEdytora(this, QStringLiteral("wszystkie dane kontaktowe Podmiot1"), "cbWszystkieDanePodmiot1");
    cbDaneKontaktowePodmiot2 = PoleWyboruEdytora(this, QStringLiteral("dane kontaktowe Podmiot2 (zbędne)"), "cbDaneKontaktowePodmiot2");
    lewy->addWidget(cbWszystkieDanePodmiot1);
    lewy->addWidget(cbDaneKontaktowePodmiot2);
    dol->addLayout(lewy, 1);
    auto* srodek = new QVBoxLayout;
    cbCenyBrutto = PoleWyboruEdytora(this, QStringLiteral("ceny brutto"), "cbCenyBrutto");
    eWartoscNetto = KwotaEdytora(this, QStringLiteral("Wartość netto:"), "eWartoscNetto", 120);
    eWartoscBrutto = KwotaEdytora(this, QStringLiteral("Wartość brutto:"), "eWartoscBrutto", 120);
    // Required here, and bGotoweClick additionally demands a value above zero.
    eWartoscBrutto->SetRequired(true);
    bPrzelicz = PrzyciskOpisanyEdytora(this, QStringLiteral("Przelicz"), "bPrzelicz");
    srodek->addWidget(cbCenyBrutto);
    srodek->addWidget(eWartoscNetto);
    srodek->addWidget(eWartoscBrutto);
    srodek->addWidget(bPrzelicz);
    dol->addLayout(srodek);
    auto* prawy = new QGridLayout;
    bWizFaVAT = PrzyciskOpisanyEdytora(this, QStringLiteral("FA VAT wizualizacja faktury "), "bWizFaVAT");
    bXmlVAT = PrzyciskOpisanyEdytora(this, QStringLiteral("XML"), "bXmlVAT");
    bWizFaZAL = PrzyciskOpisanyEdytora(this, QStringLiteral("FA ZAL wizualizacja zaliczki "), "bWizFaZAL");
    bXmlZal = PrzyciskOpisanyEdytora(this, QStringLiteral("XML"), "bXmlZal");
    bInstrukcja = PrzyciskOpisanyEdytora(this, QStringLiteral("Instrukcja wypełniania"), "bInstrukcja");
    bJakToDziala = PrzyciskOpisanyEdytora(this, QStringLiteral("Jak to działa?"), "bJakToDziala");
    bGotowe = PrzyciskOpisanyEdytora(this, QStringLiteral("Gotowe"), "bGotowe");
    // As the dialog's default button it also answers Enter.
    bGotowe->setDefault(true);
    prawy->addWidget(bWizFaVAT, 0, 0);
    prawy->addWidget(bXmlVAT, 0, 1);
    prawy->addWidget(bWizFaZAL, 1, 0);
    prawy->addWidget(bXmlZal, 1, 1);
    prawy->addWidget(bInstrukcja, 2, 0);
    prawy->addWidget(bJakToDziala, 2, 1);
    prawy->addWidget(bGotowe, 3, 0, 1, 2);
    dol->addLayout(prawy);
    uklad->addLayout(dol);

    KlikEdytora(this, bDodaj, &TeZamowienieKSEF::bDodajClick);
    KlikEdytora(this, bZmien, &TeZamowienieKSEF::bZmienClick);
    KlikEdytora(this, bUsun, &TeZamowienieKSEF::bUsunClick);
    KlikEdytora(this, bPrzelicz, &TeZamowienieKSEF::bPrzeliczClick);
    KlikEdytora(this, bWizFaVAT, &TeZamowienieKSEF::bWizFaVATClick);
    KlikEdytora(this, bXmlVAT, &TeZamowienieKSEF::bXmlVATClick);
    KlikEdytora(this, bWizFaZAL, &TeZamowienieKSEF::bWizFaZALClick);
    KlikEdytora(this, bXmlZal, &TeZamowienieKSEF::bXmlZalClick);
    KlikEdytora(this, bInstrukcja, &TeZamowienieKSEF::bInstrukcjaClick);
    KlikEdytora(this, bJakToDziala, &TeZamowienieKSEF::bJakToDzialaClick);
    KlikEdytora(this, bGotowe, &TeZamowienieKSEF::bGotoweClick);
    // These callbacks belong to the controls rather than to a button click, so they are wrapped in
    // RunHandler by hand, just as the double click filter does it.
    cbCenyBrutto->OnClick = [this](QObject*) { RunHandler([this] { cbCenyBruttoClick(); }); };
    eWalutaISO->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eWalutaISOButtonClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Breaks the links to the order before the controls go. The grid and the panel are child widgets,
// which the base class destroys after this body, so both still exist here. The order belongs to
// the caller and lives on, therefore its panel pointer has to be cleared or it would point at a
// destroyed widget.
TeZamowienieKSEF::~TeZamowienieKSEF()
{
    if (sg) {
        TwoxObjectList pusta;
        WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
    }
    if (zam_)
        zam_->AttachOdbiorcaPanel(nullptr);
}

// Returns true after bGotoweClick has accepted the window, and false when it is closed in another
// way. The window is a local object, so its destructor has already detached the panel from the
// order when the caller gets the result.
bool TeZamowienieKSEF::Edytuj(TZamowienieKSEF& zamowienie)
{
    TeZamowienieKSEF okno;
    okno.Ustaw(&zamowienie);
    return okno.exec() == QDialog::Accepted;
}

// Loads the order into the controls and keeps the pointer without taking ownership. With null the
// controls stay as they were. The panel is attached first, and the rows are filled last.
void TeZamowienieKSEF::Ustaw(TZamowienieKSEF* zamowienie)
{
    zam_ = zamowienie;
    if (!zam_)
        return;
    zam_->AttachOdbiorcaPanel(pNabywca);
    // An order without a store gets the next number as a hint and PLN when it has no currency yet.
    // A stored order must have a number, and its currency is shown as it is, even when blank; the
    // currency field is required, so the blank does not pass as a valid entry.
    if (zam_->HasNoStore()) {
        eNumerZamowienia->SetEmptyText(zkNastepnyNumer());
        eWalutaISO->setText(zam_->WalutaISO().isEmpty() ? QStringLiteral("PLN") : zam_->WalutaISO());
    } else {
        eNumerZamowienia->SetRequired(true);
        eWalutaISO->setText(zam_->WalutaISO());
    }
    eNumerZamowienia->setText(zam_->Numer());
    eDataZamowienia->SetDate(zam_->DataZamowienia());
    eRealizacjaOd->SetDate(zam_->RealizacjaOd());
    eTermin->SetDate(zam_->TerminRealizacji());
    cbZarealizowano->SetChecked(zam_->Zrealizowano());
    cbWszystkieDanePodmiot1->SetChecked(zam_->WszystkieDanePodmiot1());
    cbDaneKontaktowePodmiot2->SetChecked(zam_->DaneKontaktowe());
    // bound to the order: its lines take their price mode from it whenever it changes
    cbCenyBrutto->SetChecked(zam_->CenyBrutto());
    eStopka->SetText(zam_->StopkaFaktury());
    // The net value comes from the lines, but the gross value is the one kept in the order. The
    // two need not agree with each other until bPrzeliczClick replaces both with the sums of the
    // lines.
    eWartoscNetto->SetValue(zam_->SumaNetto());
    eWartoscBrutto->SetValue(zam_->WartoscZamowienia());
    OdswiezWiersze();
}

void TeZamowienieKSEF::FormShow() { OdswiezWiersze(); }

// Refills the grid from the order's lines. It shows the amounts the lines hold and calculates
// nothing, so a caller that changed quantities, rates or prices has to recalculate first or call
// bPrzeliczClick, which does both.
void TeZamowienieKSEF::OdswiezWiersze()
{
    if (!zam_)
        return;
    WypelnijTabeleKlasy(&TWierszZamowieniaKSEF::StaticClass(), sg, zam_->Wiersze(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // The fill helper hands over the base type, so the row is skipped if
                            // the object is not an order line.
                            auto* w = dynamic_cast<TWierszZamowieniaKSEF*>(obj);
                            if (!w)
                                return;
                            g->PutText(row, kNazwa, w->P_7Z_Nazwa());
                            g->PutCurrency(row, kIlosc, w->P_8BZ_Ilosc(), pfCurrency);
                            g->PutText(row, kJm, w->P_8AZ_Jm());
                            g->PutText(row, kVAT, w->P_12Z_StawkaVAT());
                            g->PutCurrency(row, kCena, w->P_9AZ_CenaJednNetto(), pfCurr00);
                            g->PutCurrency(row, kNetto, w->P_11NettoZ(), pfCurr00);
                            g->PutCurrency(row, kVat, w->P_11VatZ(), pfCurr00);
                            g->PutCurrency(row, kBrutto, w->WartoscBrutto(), pfCurr00);
                        },
                        this);
}

// Copies the header controls into the order without checking them; zam_ must be set. The net value
// is not written, as it is derived from the lines, and neither are the buyer and the lines, which
// do not pass through this method.
void TeZamowienieKSEF::Zapisz()
{
    zam_->SetWalutaISO(eWalutaISO->text());
    zam_->SetNumer(eNumerZamowienia->text());
    zam_->SetDataZamowienia(eDataZamowienia->GetDate());
    zam_->SetRealizacjaOd(eRealizacjaOd->GetDate());
    zam_->SetTerminRealizacji(eTermin->GetDate());
    // The field's value is stored even if it differs from the lines: with 120.00 in the field and
    // lines totalling 123.00, the order gets 120.00.
    zam_->SetWartoscZamowienia(eWartoscBrutto->GetValue());
    zam_->SetZrealizowano(cbZarealizowano->GetChecked());
    zam_->SetStopkaFaktury(eStopka->text());
    zam_->SetWszystkieDanePodmiot1(cbWszystkieDanePodmiot1->GetChecked());
    zam_->SetDaneKontaktowe(cbDaneKontaktowePodmiot2->GetChecked());
    zam_->SetCenyBrutto(cbCenyBrutto->GetChecked());
}

// All checks come before Zapisz, so a refused order is not overwritten by this click and the
// window stays open. The error calls leave the method by raising, which is why no return follows
// them.
void TeZamowienieKSEF::bGotoweClick()
{
    SprawdzWymagane(nullptr);
    if (zam_->IleWierszy() == 0)
        MsgErrorAbortJoin({QStringLiteral("Zamówienie musi mieć przynajmniej 1 pozycję.")});
    // Currency() is zero, so 0.00 is refused as well as a negative value.
    if (eWartoscBrutto->GetValue() <= Currency())
        MsgErrorAbortJoin({QStringLiteral("Zamówienie musi wartość.")});
    Zapisz();
    accept();
}

// Creates a line belonging to the order and numbers it one past the current count, so with two
// lines the new one gets 3. The totals are recalculated whatever DodajIPokaz returns.
void TeZamowienieKSEF::bDodajClick()
{
    auto* w = new TWierszZamowieniaKSEF(0, zam_);
    w->SetNrWierszaZam(zam_->IleWierszy() + 1);
    // The line must know the price mode before its editor loads it, because the editor reads this
    // flag to decide which unit price can be entered.
    w->SetCenyBrutto(cbCenyBrutto->GetChecked());
    DodajIPokaz(sg, zam_->Wiersze(), w, false);
    bPrzeliczClick();
}

// The cast result is used directly, so the method counts on RequireObject to deliver an order line
// or not to return. The price mode is passed on again before editing, for the same reason as with
// a new line.
void TeZamowienieKSEF::bZmienClick()
{
    auto* w = dynamic_cast<TWierszZamowieniaKSEF*>(sg->RequireObject(&TWierszZamowieniaKSEF::StaticClass()));
    w->SetCenyBrutto(cbCenyBrutto->GetChecked());
    EdytujWybrany(sg);
    OdswiezWiersze();
    bPrzeliczClick();
}

// Deletes the marked rows and then takes the totals again, as they would otherwise still include
// the removed lines.
void TeZamowienieKSEF::bUsunClick()
{
    UsunZaznaczone(sg, true);
    OdswiezWiersze();
    bPrzeliczClick();
}

// The lines go first, because the sums are meant to see their new amounts, and the grid goes last.
// The gross field is overwritten: 120.00 entered against lines worth 123.00 becomes 123.00. The
// order's own value does not change until Zapisz.
void TeZamowienieKSEF::bPrzeliczClick()
{
    for (int i = 0; i < zam_->IleWierszy(); ++i)
        if (auto* w = zam_->Wiersz(i))
            w->Przelicz();
    eWartoscNetto->SetValue(zam_->SumaNetto());
    eWartoscBrutto->SetValue(zam_->SumaBrutto());
    OdswiezWiersze();
}

// The flag goes into the order at once, without waiting for Zapisz, and before the recalculation,
// so that the lines are counted in the new mode.
void TeZamowienieKSEF::cbCenyBruttoClick()
{
    zam_->SetCenyBrutto(cbCenyBrutto->GetChecked());
    bPrzeliczClick();
}

// Offers a number when the field is blank, so an existing one is not replaced. Declining leaves
// the field blank.
void TeZamowienieKSEF::eNumerZamowieniaDblClick()
{
    if (!eNumerZamowienia->text().isEmpty())
        return;
    const QString numer = zkNastepnyNumer();
    if (MsgAskJoin({QStringLiteral("Nadać kolejny numer?"), zkLinia, numer}))
        eNumerZamowienia->setText(numer);
}

// Nothing chosen leaves the currency unchanged. From an entry with an equals sign the part before
// it is taken, so "EUR=euro" gives "EUR"; an entry without the sign is taken whole.
void TeZamowienieKSEF::eWalutaISOButtonClick()
{
    QString wybrana;
    WybierzTekst(&KodyWalutKSEF(), QStringLiteral("Waluty KSEF"), eWalutaISO->text(), wybrana);
    if (wybrana.isEmpty())
        return;
    const int rowna = wybrana.indexOf(u'=');
    eWalutaISO->setText(rowna >= 0 ? wybrana.left(rowna) : wybrana);
}

// Builds the ZAL project when zal is true, otherwise the VAT one, and returns its XML.
// MsgErrorAbort must not return, as no value follows it. Exceptions of other types pass through
// unchanged.
QByteArray XmlProjektuZamowieniaKSEF(TZamowienieKSEF& zamowienie, bool zal)
{
    try {
        const TXMLFaktura root = zal ? zamowienie.ProjektFakturyZAL() : zamowienie.ProjektFakturyVAT();
        return root.Xml();
    } catch (const TFakturaKsefError& e) {
        // the builders stop quietly; here nothing else would tell the user why nothing shows
        MsgErrorAbort(e.Message());
    }
}

// Shared by the four preview buttons. Zapisz runs first so that the project reflects what the
// window shows, without the checks made by bGotoweClick. The XML is built before the hook is
// tested, so a builder's refusal is reported ahead of a missing viewer.
void TeZamowienieKSEF::pokazProjekt(bool zal, bool xml)
{
    Zapisz();
    const QString tekst = QString::fromUtf8(XmlProjektuZamowieniaKSEF(*zam_, zal));
    if (xml) {
        // The hook may be unset. FunkcjaNiedostepna has to leave by raising, since the hook is
        // called right after it.
        if (!FakturaKSEFHooks.PokazXML)
            FunkcjaNiedostepna(QStringLiteral("Podgląd XML"));
        FakturaKSEFHooks.PokazXML(tekst);
    } else {
        if (!FakturaKSEFHooks.PokazWizualizacje)
            FunkcjaNiedostepna(QStringLiteral("Wizualizacja faktury KSEF"));
        // The viewer gets blank metadata, because the project has nothing but its XML text.
        FakturaKSEFHooks.PokazWizualizacje(TMetadaneFaktury(), tekst, nullptr);
    }
}

// The first argument picks ZAL over VAT, the second picks XML over the visualisation.
void TeZamowienieKSEF::bWizFaVATClick() { pokazProjekt(false, false); }
void TeZamowienieKSEF::bWizFaZALClick() { pokazProjekt(true, false); }
void TeZamowienieKSEF::bXmlVATClick() { pokazProjekt(false, true); }
void TeZamowienieKSEF::bXmlZalClick() { pokazProjekt(true, true); }

void TeZamowienieKSEF::bInstrukcjaClick() { TePomoc_Aktywna::PokazStrone(QString::fromLatin1(InstrukcjaFA3Url)); }

void TeZamowienieKSEF::bJakToDzialaClick() { TePomoc_Aktywna::PokazPDF(QStringLiteral("ksef/modul-zamowienia-ksef.pdf")); }

TZamowienieKSEF* ZamowienieKSEFZKlasycznego(TZamowienie& zamowienie)
{
    auto* k = TZamowienieKSEF::CreateZZamowienia(zamowienie);
    // The same object goes to the list and back to the caller, so the result is the list's order
    // and not a copy. After a refusal k is not used here again.
    if (!DodajDoListy(BazaZamowienKSEF(), k, false))
        return nullptr;
    return k;
}

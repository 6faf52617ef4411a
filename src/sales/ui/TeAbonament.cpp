/*
 * Modal editor of one subscription contract: the constructor builds the window, Ustaw copies the
 * contract into the controls, and Zapisz copies the controls back. The header fields stay in the
 * controls until Zapisz runs, while the service lines are added, edited and removed directly in
 * the contract held by ab_. OdswiezPozycje redraws the lines and totals from ab_, so a changed
 * price flag has to be written there first. Ustaw must come before any button is used, since most
 * handlers use ab_ unchecked. bGotoweClick checks, saves and accepts; the two KSEF previews also
 * save, then build a temporary invoice.
 */
#include "sales/ui/TeAbonament.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "registers/algo.h"
#include "sales/woxAbonamenty.h"
#include "sales/ui/woxKontrolkiEdytora.h"
#include "sales/woxAkcjeKSEF.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "ui/woxcolorbutton.h"
#include "warehouse/ui/TeTowary_Wybierz.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

// Line break put between the parts of the messages given to MsgErrorAbortJoin.
const QString abLinia = QStringLiteral("\r\n");

// Makes a captioned edit whose object name is nazwa, read as Latin-1, so Polish letters in UTF-8
// would come out garbled there. A field with a special format passes its own algo, such as
// algoIBAN; the others keep 0.
TwoxEdit* abEdit(QWidget* p, const QString& caption, const char* nazwa, int algo = 0)
{
    TwoxEdit* e = TwoxEdit::Opisany(p, caption, algo);
    e->setObjectName(QString::fromLatin1(nazwa));
    return e;
}

} // namespace

TeAbonament::TeAbonament(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeAbonament"));
    setWindowTitle(QStringLiteral("Abonament"));
    setMinimumSize(1180, 720);
    auto* uklad = new QHBoxLayout(this);

    // ---- left: customer, contract, lines ----
    auto* lewa = new QVBoxLayout;
    // Unlike the edits below, this panel is tied to the contract by AttachOdbiorcaPanel in Ustaw,
    // which is why Zapisz copies nothing from it.
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMinimumHeight(130);
    frame->SetMemoLabelCaption(QStringLiteral("Dane kontrahenta:"));
    frame->SetWyszukuj(true);
    frame->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneTelef, daneEmail, daneKSEF}));
    lewa->addWidget(frame);

    auto* umowa = new QGridLayout;
    eNazwaHandlowa = abEdit(this, QStringLiteral("Nazwa handlowa usługi:"), "eNazwaHandlowa");
    eNazwaHandlowa->SetRequired(true);
    eNazwaHandlowa->SetEmptyText(QStringLiteral("np. abonament"));
    eDataRozpoczecia = DataPolaEdytora(this, QStringLiteral("Data rozpoczęcia:"), "eDataRozpoczecia", true);
    cbAktywna = PoleWyboruEdytora(this, QStringLiteral("aktywny"), "cbAktywna");
    eDataZakonczenia = DataPolaEdytora(this, QStringLiteral("Data zakończenia:"), "eDataZakonczenia", false);
    eNumerUmowy = abEdit(this, QStringLiteral("Numer umowy:"), "eNumerUmowy", algoNumerDok);
    eNumerZamowienia = abEdit(this, QStringLiteral("Numer zamówienia:"), "eNumerZamowienia", algoNumerDok);
    eDataUmowy = DataPolaEdytora(this, QStringLiteral("Data umowy:"), "eDataUmowy", false);
    eDataZamowienia = DataPolaEdytora(this, QStringLiteral("Data zamówienia:"), "eDataZamowienia", false);
    ePrzedmiotUmowy = abEdit(this, QStringLiteral("Przedmiot umowy:"), "ePrzedmiotUmowy");
    umowa->addWidget(eNazwaHandlowa, 0, 0, 1, 2);
    umowa->addWidget(eDataRozpoczecia, 0, 2);
    umowa->addWidget(cbAktywna, 0, 3);
    umowa->addWidget(eNumerUmowy, 1, 0);
    umowa->addWidget(eNumerZamowienia, 1, 1);
    umowa->addWidget(eDataUmowy, 1, 2);
    umowa->addWidget(eDataZamowienia, 1, 3);
    umowa->addWidget(ePrzedmiotUmowy, 2, 0, 1, 2);
    umowa->addWidget(eDataZakonczenia, 2, 2);
    lewa->addLayout(umowa);

    auto* przyciski = new QHBoxLayout;
    bDodajZBazy = PrzyciskOpisanyEdytora(this, QStringLiteral("Dodaj z bazy usług"), "bDodajZBazy");
    bDopiszZReki = PrzyciskOpisanyEdytora(this, QStringLiteral("Dopisz z ręki"), "bDopiszZReki");
    bPrzelicz = PrzyciskOpisanyEdytora(this, QStringLiteral("Przelicz"), "bPrzelicz");
    for (QWidget* w : {static_cast<QWidget*>(bDodajZBazy), static_cast<QWidget*>(bDopiszZReki), static_cast<QWidget*>(bPrzelicz)})
        przyciski->addWidget(w);
    przyciski->addStretch(1);
    lewa->addLayout(przyciski);

    // each value stands under its own header: price, discount, then net, VAT and gross
    sg = SiatkaPozycjiEdytora(this,
                              {QStringLiteral("lp"), QStringLiteral("opis usługi"), QStringLiteral("cena jedn."), QStringLiteral("rabat"),
                               QStringLiteral("netto"), QStringLiteral("VAT"), QStringLiteral("brutto")},
                              [](int i) { return i == kLp ? 32 : i == kOpis ? 260 : 90; });
    // Adding up unit prices would give a number with no meaning: lines of 2 x 50 and 1 x 30 are
    // worth 130, not 80. The headers above must keep the order of the k... column constants,
    // because OdswiezPozycje places its values by them.
    BezSumyCenJednostkowych(sg, {kCena});
    lewa->addWidget(sg, 1);

    auto* sumy = new QHBoxLayout;
    cbCenyBrutto = PoleWyboruEdytora(this, QStringLiteral("ceny brutto"), "cbCenyBrutto");
    cbVATdlaPozycji = PoleWyboruEdytora(this, QStringLiteral("VAT dla pozycji"), "cbVATdlaPozycji");
    // The three totals are only shown: odswiezSumy fills them from the contract and Zapisz never
    // reads them.
    eRazemNetto = KwotaEdytora(this, QStringLiteral("Razem netto:"), "eRazemNetto", 110);
    eKwotaVAT = KwotaEdytora(this, QStringLiteral("+ VAT:"), "eKwotaVAT", 110);
    eRazemBrutto = KwotaEdytora(this, QStringLiteral("= Brutto:"), "eRazemBrutto", 110);
    sumy->addWidget(cbCenyBrutto);
    sumy->addWidget(cbVATdlaPozycji);
    sumy->addStretch(1);
    sumy->addWidget(eRazemNetto);
    sumy->addWidget(eKwotaVAT);
    sumy->addWidget(eRazemBrutto);
    lewa->addLayout(sumy);

    auto* dol = new QHBoxLayout;
    // bGotoweClick refuses the contract while this edit reports an error.
    eNumerKonta = abEdit(this, QStringLiteral("Indywidualny numer konta:"), "eNumerKonta", algoIBAN);
    eStopkaFaktury = abEdit(this, QStringLiteral("Stała stopka faktury:"), "eStopkaFaktury");
    dol->addWidget(eNumerKonta, 1);
    dol->addWidget(eStopkaFaktury, 1);
    lewa->addLayout(dol);
    mParametry = new TwoxMemoEdit(this);
    mParametry->setObjectName(QStringLiteral("mParametry"));
    mParametry->SetLabeled(true);
    mParametry->SetLabelCaption(QStringLiteral("Parametry łącza i dodatkowe postanowienia:"));
    mParametry->setMinimumHeight(60);
    lewa->addWidget(mParametry);
    // Stretch 3 here and 2 for the right column: of 1000 spare pixels the left gets 600 and the
    // right 400, as far as the minimum sizes allow.
    uklad->addLayout(lewa, 3);

    // ---- right: the next invoice and the options ----
    auto* prawa = new QVBoxLayout;
    eNastepnaFaktura = DataPolaEdytora(this, QStringLiteral("Najbliższa faktura:"), "eNastepnaFaktura", true);
    eNastepnaOd = DataPolaEdytora(this, QStringLiteral("Za okres od:"), "eNastepnaOd", true);
    eNastepnaDo = DataPolaEdytora(this, QStringLiteral("Za okres do:"), "eNastepnaDo", true);
    eCoIleMiesiecy = new TwoxIntEdit(this);
    eCoIleMiesiecy->setObjectName(QStringLiteral("eCoIleMiesiecy"));
    eCoIleMiesiecy->SetLabeled(true);
    eCoIleMiesiecy->SetLabelCaption(QStringLiteral("Kolejna faktura za..."));
    // Polish needs three forms after a number: 1 miesiąc, 3 miesiące, 5 miesięcy.
    eCoIleMiesiecy->SetOdmianaJeden(QStringLiteral("miesiąc"));
    eCoIleMiesiecy->SetOdmianaKilka(QStringLiteral("miesiące"));
    eCoIleMiesiecy->SetOdmianaWiele(QStringLiteral("miesięcy"));
    // a period of no months would never move on
    eCoIleMiesiecy->SetMin(1);
    eCoIleMiesiecy->SetMax(120);
    eCoIleMiesiecy->SetRequired(true);
    eTerminDni = new TwoxIntEdit(this);
    eTerminDni->setObjectName(QStringLiteral("eTerminDni"));
    eTerminDni->SetLabeled(true);
    eTerminDni->SetLabelCaption(QStringLiteral("Termin płatności:"));
    eTerminDni->SetOdmianaJeden(QStringLiteral("dzień"));
    // For days the second and third forms are the same word: 3 dni, 14 dni.
    eTerminDni->SetOdmianaKilka(QStringLiteral("dni"));
    eTerminDni->SetOdmianaWiele(QStringLiteral("dni"));
    cbPrzelewem = PoleWyboruEdytora(this, QStringLiteral("płatna przelewem"), "cbPrzelewem");
    cbFakturaTP = PoleWyboruEdytora(this, QStringLiteral("faktura TP"), "cbFakturaTP");
    cbWymagaKSEF = PoleWyboruEdytora(this, QStringLiteral("faktura KSEF"), "cbWymagaKSEF");
    // The casts give the braced list one element type; with the different control classes the loop
    // would not compile.
    for (QWidget* w : {static_cast<QWidget*>(eNastepnaFaktura), static_cast<QWidget*>(eNastepnaOd),
                       static_cast<QWidget*>(eNastepnaDo), static_cast<QWidget*>(eCoIleMiesiecy), static_cast<QWidget*>(eTerminDni),
                       static_cast<QWidget*>(cbPrzelewem), static_cast<QWidget*>(cbFakturaTP), static_cast<QWidget*>(cbWymagaKSEF)})
        prawa->addWidget(w);
    eOstatniaFaktura = abEdit(this, QStringLiteral("Ostatnia faktura:"), "eOstatniaFaktura");
    eOstatniaFaktura->SetReadOnly(true);
    prawa->addWidget(eOstatniaFaktura);
    auto* faktura = new QHBoxLayout;
    bPokazFakture = PrzyciskOpisanyEdytora(this, QStringLiteral("Pokaż fakturę"), "bPokazFakture");
    bWizualizacja = PrzyciskOpisanyEdytora(this, QStringLiteral("Wizualizacja"), "bWizualizacja");
    bXML = PrzyciskOpisanyEdytora(this, QStringLiteral("XML"), "bXML");
    faktura->addWidget(bPokazFakture);
    faktura->addWidget(bWizualizacja);
    faktura->addWidget(bXML);
    prawa->addLayout(faktura);
    szczegoly = new TwoxPropGrid(this);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    szczegoly->setMinimumHeight(190);
    prawa->addWidget(szczegoly, 1);
    bGotowe = PrzyciskOpisanyEdytora(this, QStringLiteral("Gotowe"), "bGotowe");
    bGotowe->setDefault(true);
    prawa->addWidget(bGotowe, 0, Qt::AlignRight);
    uklad->addLayout(prawa, 2);

    KlikEdytora(this, bGotowe, &TeAbonament::bGotoweClick);
    KlikEdytora(this, bDodajZBazy, &TeAbonament::bDodajZBazyClick);
    KlikEdytora(this, bDopiszZReki, &TeAbonament::bDopiszZRekiClick);
    KlikEdytora(this, bPrzelicz, &TeAbonament::bPrzeliczClick);
    KlikEdytora(this, bPokazFakture, &TeAbonament::bPokazFaktureClick);
    KlikEdytora(this, bWizualizacja, &TeAbonament::bWizualizacjaClick);
    KlikEdytora(this, bXML, &TeAbonament::bXMLClick);
    cbCenyBrutto->OnClick = [this](QObject*) { RunHandler([this] { cbCenyBruttoClick(); }); };
    // Redraws whether or not the edit was confirmed; the rows are read afresh from the contract,
    // so an unchanged line simply shows the same values.
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            OdswiezPozycje();
        });
    };
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The contract must outlive the window. Both links to it are cut here, before the base class
// destructor deletes the child controls: the grid is refilled from an empty list, so that no row
// refers to a contract line, and the contract lets go of the customer panel.
TeAbonament::~TeAbonament()
{
    if (sg) {
        TwoxObjectList pusta;
        WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
    }
    // ab_ is null when Ustaw was not called or was given null.
    if (ab_)
        ab_->AttachOdbiorcaPanel(nullptr);
}

// Edits the caller's object in place and returns true only when bGotoweClick accepted it. False
// means the window was closed another way, not that nothing changed: lines added or edited
// meanwhile are already in the contract.
bool TeAbonament::Edytuj(TAbonament& abonament)
{
    TeAbonament okno;
    okno.Ustaw(&abonament);
    return okno.exec() == QDialog::Accepted;
}

// Keeps the pointer without owning it; null leaves the controls as they are. A header field added
// here needs its counterpart in Zapisz, or its edits are lost.
void TeAbonament::Ustaw(TAbonament* abonament)
{
    ab_ = abonament;
    if (!ab_)
        return;
    eNazwaHandlowa->setText(ab_->Nazwa());
    eDataRozpoczecia->SetDate(ab_->DataRozpoczecia());
    cbAktywna->SetChecked(ab_->Aktywna());
    eDataZakonczenia->SetDate(ab_->DataZakonczenia());
    eNumerUmowy->setText(ab_->NumerUmowy());
    eNumerZamowienia->setText(ab_->NumerZamowienia());
    eDataUmowy->SetDate(ab_->DataUmowy());
    eDataZamowienia->SetDate(ab_->DataZamowienia());
    ePrzedmiotUmowy->setText(ab_->PrzedmiotUmowy());
    cbCenyBrutto->SetChecked(ab_->CenyBrutto());
    cbVATdlaPozycji->SetChecked(ab_->VATdlaPozycji());
    eNumerKonta->setText(ab_->InneKonto());
    mParametry->SetText(ab_->Parametry());
    eStopkaFaktury->setText(ab_->Dopisek());
    eNastepnaFaktura->SetDate(ab_->NastepnaKiedy());
    eNastepnaOd->SetDate(ab_->NastepnaOkresOd());
    eNastepnaDo->SetDate(ab_->NastepnaOkresDo());
    // Keeps the value within the edit's minimum: a stored 0 is shown as 1, a stored 3 stays 3. The
    // next Zapisz writes the shown value to the contract.
    eCoIleMiesiecy->SetIntValue(ab_->IleMcy() < 1 ? 1 : ab_->IleMcy());
    eTerminDni->SetIntValue(ab_->TerminPlatnosci());
    // Not read from the contract and not saved by Zapisz; the tick only serves the KSEF check in
    // bGotoweClick.
    cbPrzelewem->SetChecked(true);
    cbFakturaTP->SetChecked(ab_->FakturaTP());
    cbWymagaKSEF->SetChecked(ab_->WymagaKSEF());
    eOstatniaFaktura->setText(ab_->OpisOstatniejFaktury());
    // OstatniaFaktura is null when there is no last invoice, and then there is nothing to show.
    bPokazFakture->setEnabled(ab_->OstatniaFaktura() != nullptr);
    ab_->AttachOdbiorcaPanel(frame);
    // Emptied first, so that a second call does not double the rows. The rows name their
    // properties as text, so a misspelt or renamed property is not caught by the compiler. Their
    // edits are taken over by ApplyEdits in Zapisz.
    szczegoly->ClearItems();
    szczegoly->AddProp(QStringLiteral("Wypowiedzenie (m-cy)"), ab_, QStringLiteral("WypowiedzenieMiesiecy"), pkInteger, false);
    szczegoly->AddProp(QStringLiteral("- data wypowiedzenia"), ab_, QStringLiteral("DataWypowiedzenia"), pkData, false);
    szczegoly->AddProp(QStringLiteral("Zgoda na marketing"), ab_, QStringLiteral("ZgodaMarketingowa"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("- za pomocą automatu"), ab_, QStringLiteral("ZgodaNaAutomat"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("- na profilowanie"), ab_, QStringLiteral("ZgodaNaProfilowanie"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("Wyślij mailem"), ab_, QStringLiteral("OdRazuMailem"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("- wydruk papierowy"), ab_, QStringLiteral("OdRazuDrukuj"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("Uwagi"), ab_, QStringLiteral("Uwagi"), pkString, false);
    szczegoly->Rebuild();
    OdswiezPozycje();
}

void TeAbonament::FormShow() { OdswiezPozycje(); }

// Refills the grid from the contract's lines and then the totals. The null check matters because
// FormShow also comes here, possibly with no contract set.
void TeAbonament::OdswiezPozycje()
{
    if (!ab_)
        return;
    // Taken from the contract, not from the check box. The row function captures it by value, so
    // it does not depend on this local variable.
    const bool brutto = ab_->CenyBrutto();
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, ab_->Pozycje(), 0, false,
                        [brutto](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            // A row whose object is null or not a TTowar gets no texts or amounts.
                            if (!t)
                                return;
                            // The line's value is read as gross or net according to the contract's
                            // flag. At 23% a value of 123.00 in gross mode holds 23.00 VAT,
                            // leaving 100.00 net; a value of 100.00 in net mode gets 23.00 VAT
                            // added, giving 123.00 gross.
                            const Currency w = TAbonament::WartoscPozycji(*t);
                            const Currency vat = brutto ? VatFromGross(true, t->StawkaVAT(), w) : PercentOf(true, t->StawkaVAT(), w);
                            g->PutText(row, kOpis, t->Nazwa());
                            g->PutCurrency(row, kCena, t->Cena(), pfCurrency);
                            g->PutText(row, kRabat, t->RabatStr());
                            // One side is the value itself and the other is derived with the same
                            // VAT, so net + VAT equals gross in each row even after rounding:
                            // 10.00 gross at 23% gives 1.87 and 8.13.
                            g->PutCurrency(row, kNetto, brutto ? w - vat : w, pfCurrency);
                            g->PutCurrency(row, kVAT, vat, pfCurrency);
                            g->PutCurrency(row, kBrutto, brutto ? w : w + vat, pfCurrency);
                        },
                        this);
    // The totals come from the contract's own sums, not from the amounts computed for the rows.
    odswiezSumy();
}

// Needs a contract; OdswiezPozycje has checked that before calling.
void TeAbonament::odswiezSumy()
{
    eRazemNetto->SetValue(ab_->SumaNetto());
    eKwotaVAT->SetValue(ab_->SumaVAT());
    eRazemBrutto->SetValue(ab_->SumaBrutto());
}

// Copies without checking anything, since the checks belong to bGotoweClick. The lines are left
// out because they are edited in the contract itself.
void TeAbonament::Zapisz()
{
    // Brings the values typed in the property grid into the contract along with the other fields.
    szczegoly->ApplyEdits();
    ab_->SetNazwa(eNazwaHandlowa->text());
    ab_->SetDataRozpoczecia(eDataRozpoczecia->GetDate());
    ab_->SetAktywna(cbAktywna->GetChecked());
    ab_->SetDataZakonczenia(eDataZakonczenia->GetDate());
    ab_->SetNumerUmowy(eNumerUmowy->text());
    ab_->SetNumerZamowienia(eNumerZamowienia->text());
    ab_->SetDataUmowy(eDataUmowy->GetDate());
    ab_->SetDataZamowienia(eDataZamowienia->GetDate());
    ab_->SetPrzedmiotUmowy(ePrzedmiotUmowy->text());
    ab_->SetCenyBrutto(cbCenyBrutto->GetChecked());
    ab_->SetVATdlaPozycji(cbVATdlaPozycji->GetChecked());
    ab_->SetInneKonto(eNumerKonta->text());
    ab_->SetParametry(mParametry->text());
    ab_->SetDopisek(eStopkaFaktury->text());
    ab_->SetNastepnaKiedy(eNastepnaFaktura->GetDate());
    ab_->SetNastepnaOkresOd(eNastepnaOd->GetDate());
    ab_->SetNastepnaOkresDo(eNastepnaDo->GetDate());
    ab_->SetIleMcy(eCoIleMiesiecy->IntValue());
    ab_->SetTerminPlatnosci(eTerminDni->IntValue());
    ab_->SetFakturaTP(cbFakturaTP->GetChecked());
    ab_->SetWymagaKSEF(cbWymagaKSEF->GetChecked());
}

// All checks come before Zapisz, so a refusal leaves the header fields of the contract as they
// were. Each check relies on the abort call not returning; otherwise the code would go on to save
// and accept.
void TeAbonament::bGotoweClick()
{
    SprawdzWymagane(nullptr);
    // the edit shows a value below its minimum as the minimum; what was typed counts
    if (eCoIleMiesiecy->text().trimmed().toInt() < 1)
        MsgErrorAbort(QStringLiteral("Kolejna faktura musi obejmować co najmniej 1 miesiąc."));
    // Both values are read from the check boxes, because the contract does not have the new ones
    // until Zapisz.
    if (cbWymagaKSEF->GetChecked() && !cbPrzelewem->GetChecked())
        MsgErrorAbort(QStringLiteral("Faktura KSEF musi być płatna przelewem."));
    // the account goes onto every invoice of the contract: a wrong one is not taken
    if (eNumerKonta->HasError())
        MsgErrorAbortJoin({QStringLiteral("Indywidualny numer konta nie jest prawidłowym numerem rachunku:"), abLinia,
                           eNumerKonta->text()});
    // Null means no offending line was found; otherwise the message names the first one.
    if (TTowar* t = ab_->PierwszaNieUsluga())
        MsgErrorAbortJoin({QStringLiteral("Ten abonament nie może być fakturowany!"), abLinia,
                           QStringLiteral("Abonamament może zawierać wyłącznie usługi. Jedna z pozycji nie jest usługą."), abLinia,
                           t->GetZnacznikText()});
    Zapisz();
    // Must follow Zapisz, which has just put the typed number into the contract. Only a contract
    // not yet in a store gets the next number: a typed one is kept, and a stored contract whose
    // number was cleared stays without one.
    if (ab_->NumerUmowy().isEmpty() && ab_->HasNoStore())
        ab_->SetNumerUmowy(ab_->GetKolejnyNumer());
    ab_->Set_NowyFormatNastepne(true);
    accept();
}

// Each chosen service is copied into a new line, so the item picked from the list is not the one
// edited. With three chosen and the second cancelled, two lines are added.
void TeAbonament::bDodajZBazyClick()
{
    bool ok = false;
    for (TTowar* z : WybierzTowary(nullptr, twUslugi, ok)) {
        if (!z)
            continue;
        std::unique_ptr<TTowar> t(TTowar::CreateZTowaru(*z, ab_));
        // Marks the copy as a service, as PierwszaNieUsluga requires of the lines when the
        // contract is accepted.
        t->SetUsluga(true);
        // The list takes the line over only after a confirmed edit; on a cancel or an exception
        // the unique_ptr deletes it.
        if (t->Edytuj())
            ab_->Pozycje()->DodajObiekt(t.release(), false);
    }
    OdswiezPozycje();
}

// Works the other way round from bDodajZBazyClick: the new line joins the contract and the grid
// before it is edited, so a cancel or an exception has to take it out again.
void TeAbonament::bDopiszZRekiClick()
{
    auto* t = new TUsluga(0, ab_);
    ab_->Pozycje()->DodajObiekt(t, false);
    OdswiezPozycje();
    bool ok = false;
    try {
        ok = t->Edytuj();
    } catch (...) {
        // Taken off the list before it is deleted, so the list never holds a dead pointer. The
        // grid is then redrawn before the exception goes on, as it still has a row for that line.
        ab_->Pozycje()->RemoveItem(t);
        delete t;
        OdswiezPozycje();
        throw;
    }
    // Cancelled: same order as above, with the redraw left to the common call at the end.
    if (!ok) {
        ab_->Pozycje()->RemoveItem(t);
        delete t;
    }
    OdswiezPozycje();
}

// Recomputes from the contract alone; header values still waiting in the controls do not count.
void TeAbonament::bPrzeliczClick() { OdswiezPozycje(); }

void TeAbonament::cbCenyBruttoClick()
{
    ab_->SetCenyBrutto(cbCenyBrutto->GetChecked());
    ab_->SetVATdlaPozycji(cbVATdlaPozycji->GetChecked());
    OdswiezPozycje();
}

// The invoice is borrowed from the contract and must not be deleted here, unlike the temporary
// ones below.
void TeAbonament::bPokazFaktureClick()
{
    TFaktura* f = ab_->OstatniaFaktura();
    if (!f)
        MsgErrorAbort(QStringLiteral("Nie znalazłem ostatniej faktury."));
    f->DrukujRoboczy();
}

// Saves first, so that the invoice is built from what the window shows now. The checks of
// bGotoweClick are not run, and the contract keeps the saved fields even if the window is then
// closed without accepting.
void TeAbonament::bWizualizacjaClick()
{
    Zapisz();
    // The invoice belongs to this method and is deleted when it ends, so nothing may hold on to it
    // after the preview returns.
    std::unique_ptr<TFaktura> f(ab_->UtworzFakture());
    WizualizacjaKSEF(*f);
}

// Same path as the visualization, with the invoice shown as XML: save, build, show, delete.
void TeAbonament::bXMLClick()
{
    Zapisz();
    std::unique_ptr<TFaktura> f(ab_->UtworzFakture());
    PokazXMLKSEF(*f);
}

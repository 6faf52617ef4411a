/*
 * Runs a modal editor over one order line. Ustaw loads the line, Przelicz derives the other unit
 * price and the net, VAT and gross amounts from the controls, and bGotoweClick writes everything
 * back. Until then the line is just read, so cancelling leaves it as it was. The line's price mode
 * decides whether the net or the gross price is the input, and it cannot be changed in this
 * window.
 */
#include "sales/ui/TeZamowienieKSEF_Wiersz.h"

#include "core/woxVAT.h"
#include "core/woxKwoty.h"
#include "ksef/model/ksefZamowienia.h"
#include "registers/algo.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxcolorbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Also used by the order window. A const pointer at namespace scope is local to its source file by
// default, so the included header must keep declaring it extern.
const char* const InstrukcjaFA3Url =
    "https://ksef.podatki.gov.pl/informacje-ogolne-ksef-20/broszura-informacyjna-dotyczaca-struktury-logicznej-fa-3/";

namespace {

// The object name repeats the member's name, so the control can be found by it. The algo argument
// picks the field's content type; fields that pass none get 0.
TwoxEdit* wkEdit(QWidget* p, const QString& caption, const char* nazwa, int algo = 0)
{
    TwoxEdit* e = TwoxEdit::Opisany(p, caption, algo);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setMinimumWidth(140);
    return e;
}

TwoxCalcEdit* wkKwota(QWidget* p, const QString& caption, const char* nazwa, bool tylkoOdczyt)
{
    auto* e = new TwoxCalcEdit(p);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetLabeled(true);
    e->SetLabelCaption(caption);
    e->SetReadOnly(tylkoOdczyt);
    e->setMinimumWidth(120);
    return e;
}

// The minimum width is measured from the caption in the button's own font, plus 24 pixels for the
// margins, so a longer caption is not cut.
TwoxButton* wkPrzycisk(QWidget* p, const QString& caption, const char* nazwa)
{
    auto* b = new TwoxButton(p);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setText(caption);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 24);
    return b;
}

} // namespace

// Builds the controls and connects the handlers. Both unit prices start out editable; Ustaw
// disables one of them once the line's price mode is known.
TeZamowienieKSEF_Wiersz::TeZamowienieKSEF_Wiersz(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZamowienieKSEF_Wiersz"));
    setWindowTitle(QStringLiteral("Wiersz zamówienia KSEF"));
    setMinimumSize(720, 420);
    auto* uklad = new QVBoxLayout(this);
    auto* siatka = new QGridLayout;
    eNazwa = wkEdit(this, QStringLiteral("Nazwa:"), "eNazwa");
    eNazwa->SetRequired(true);
    eIndeks = wkEdit(this, QStringLiteral("Indeks:"), "eIndeks");
    eEAN = wkEdit(this, QStringLiteral("Kod EAN / GTIN:"), "eEAN", algoEAN13);
    ePKWiU = wkEdit(this, QStringLiteral("PKWiU:"), "ePKWiU", algoPKWIU);
    eCN = wkEdit(this, QStringLiteral("CN:"), "eCN", algoCN);
    ePKOB = wkEdit(this, QStringLiteral("PKOB:"), "ePKOB");
    eJm = wkEdit(this, QStringLiteral("Miara:"), "eJm");
    eJm->SetRequired(true);
    eJm->SetEmptyText(QStringLiteral("szt."));
    eStawkaVAT = wkEdit(this, QStringLiteral("VAT:"), "eStawkaVAT");
    eStawkaVAT->SetRequired(true);
    eStawkaVAT->SetEmptyText(QStringLiteral("23"));
    eGTU = wkEdit(this, QStringLiteral("GTU:"), "eGTU", algoGTU);
    eProcedura = wkEdit(this, QStringLiteral("Procedura:"), "eProcedura", algoProcedura);
    eIlosc = wkKwota(this, QStringLiteral("Ilość:"), "eIlosc", false);
    eIlosc->SetRequired(true);
    eCenaNetto = wkKwota(this, QStringLiteral("Cena netto:"), "eCenaNetto", false);
    eCenaBrutto = wkKwota(this, QStringLiteral("Cena brutto:"), "eCenaBrutto", false);
    eKwotaAkcyzy = wkKwota(this, QStringLiteral("Kwota akcyzy:"), "eKwotaAkcyzy", false);
    // These three are read-only because Przelicz calculates them. They are still marked as
    // required, so the check in bGotoweClick covers the results too.
    eWartoscNetto = wkKwota(this, QStringLiteral("Wartość netto:"), "eWartoscNetto", true);
    eKwotaVAT = wkKwota(this, QStringLiteral("Kwota VAT:"), "eKwotaVAT", true);
    eWartoscBrutto = wkKwota(this, QStringLiteral("Wartość brutto:"), "eWartoscBrutto", true);
    for (TwoxCalcEdit* e : {eWartoscNetto, eKwotaVAT, eWartoscBrutto}) {
        e->SetZlGr(true);
        e->SetRequired(true);
    }
    siatka->addWidget(eNazwa, 0, 0, 1, 3);
    siatka->addWidget(eIndeks, 1, 0);
    siatka->addWidget(eEAN, 1, 1);
    siatka->addWidget(ePKWiU, 1, 2);
    siatka->addWidget(eCN, 2, 0);
    siatka->addWidget(ePKOB, 2, 1);
    siatka->addWidget(eGTU, 2, 2);
    siatka->addWidget(eJm, 3, 0);
    siatka->addWidget(eStawkaVAT, 3, 1);
    siatka->addWidget(eProcedura, 3, 2);
    siatka->addWidget(eIlosc, 4, 0);
    siatka->addWidget(eCenaNetto, 4, 1);
    siatka->addWidget(eCenaBrutto, 4, 2);
    siatka->addWidget(eKwotaAkcyzy, 5, 0);
    siatka->addWidget(eWartoscNetto, 6, 0);
    siatka->addWidget(eKwotaVAT, 6, 1);
    siatka->addWidget(eWartoscBrutto, 6, 2);
    uklad->addLayout(siatka);
    uklad->addStretch(1);
    auto* dol = new QHBoxLayout;
    bInstrukcja = wkPrzycisk(this, QStringLiteral("Instrukcja wypełniania"), "bInstrukcja");
    bJakToDziala = wkPrzycisk(this, QStringLiteral("Jak to działa?"), "bJakToDziala");
    // no help page of its own
    bJakToDziala->setEnabled(false);
    bGotowe = wkPrzycisk(this, QStringLiteral("Gotowe"), "bGotowe");
    bGotowe->setDefault(true);
    dol->addWidget(bInstrukcja);
    dol->addWidget(bJakToDziala);
    dol->addStretch(1);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(bInstrukcja, &QPushButton::clicked, this, [this] { RunHandler([this] { bInstrukcjaClick(); }); });
    // These four fields are the inputs of Przelicz; the excise amount takes no part in it and is
    // not connected. editingFinished comes on Enter or when the field loses focus, not with each
    // key. The casts give the two control classes one common type, which the braced list needs.
    for (T_woxEdit* e : {static_cast<T_woxEdit*>(eIlosc), static_cast<T_woxEdit*>(eStawkaVAT),
                         static_cast<T_woxEdit*>(eCenaNetto), static_cast<T_woxEdit*>(eCenaBrutto)})
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { Przelicz(); }); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Returns true when the line was written by bGotoweClick, and false when the window was cancelled
// and the line left alone.
bool TeZamowienieKSEF_Wiersz::Edytuj(TWierszZamowieniaKSEF& wiersz)
{
    TeZamowienieKSEF_Wiersz okno;
    okno.Ustaw(&wiersz);
    return okno.exec() == QDialog::Accepted;
}

// Loads the line and keeps a borrowed pointer to it; null leaves the controls untouched. The saved
// net, VAT and gross amounts are not loaded: Przelicz, called last when its inputs are in place,
// works them out anew.
void TeZamowienieKSEF_Wiersz::Ustaw(TWierszZamowieniaKSEF* wiersz)
{
    w_ = wiersz;
    if (!w_)
        return;
    eNazwa->setText(w_->P_7Z_Nazwa());
    eIndeks->setText(w_->IndeksZ());
    eEAN->setText(w_->GTINZ());
    ePKWiU->setText(w_->PKWiUZ());
    eCN->setText(w_->CNZ());
    ePKOB->setText(w_->PKOBZ());
    eJm->setText(w_->P_8AZ_Jm());
    eStawkaVAT->setText(w_->P_12Z_StawkaVAT());
    eGTU->setText(w_->GTUZ());
    eProcedura->setText(w_->ProceduraZ());
    eIlosc->SetValue(w_->P_8BZ_Ilosc());
    eCenaNetto->SetValue(w_->P_9AZ_CenaJednNetto());
    eCenaBrutto->SetValue(w_->CenaJednBrutto());
    eKwotaAkcyzy->SetValue(w_->KwotaAkcyzyZ());
    // One unit price is open and required, the other is locked and filled by Przelicz. With gross
    // prices the gross field is the input, otherwise the net one.
    const bool brutto = w_->CenyBrutto();
    eCenaBrutto->setEnabled(brutto);
    eCenaBrutto->SetRequired(brutto);
    eCenaNetto->setEnabled(!brutto);
    eCenaNetto->SetRequired(!brutto);
    Przelicz();
}

void TeZamowienieKSEF_Wiersz::FormShow() { Przelicz(); }

// Recalculates the controls without touching the line. The rate comes from the field, so a change
// counts at once, while the price mode comes from the line. The value is rounded before VAT is
// taken from it, and the third amount is a difference or a sum, so net plus VAT always equals
// gross.
void TeZamowienieKSEF_Wiersz::Przelicz()
{
    if (!w_)
        return;
    const Currency stawka = TWierszZamowieniaKSEF::StawkaZTekstu(eStawkaVAT->text());
    const Currency ilosc = eIlosc->GetValue();
    if (w_->CenyBrutto()) {
        const Currency cena = eCenaBrutto->GetValue();
        eCenaNetto->SetValue(NetFromGross(true, stawka, cena));
        // The value starts from the gross price, not from the derived net one. For 3 pieces at
        // 9.99 and 23% the gross is 29.97, the VAT 5.60 and the net 24.37, whereas a net price
        // rounded to 8.12 times 3 would give 24.36.
        const Currency brutto = RoundMoney(ilosc * cena);
        const Currency vat = VatFromGross(true, stawka, brutto);
        eWartoscBrutto->SetValue(brutto);
        eKwotaVAT->SetValue(vat);
        eWartoscNetto->SetValue(brutto - vat);
    } else {
        const Currency cena = eCenaNetto->GetValue();
        eCenaBrutto->SetValue(GrossFromNet(true, stawka, cena));
        // For 3 pieces at 10.00 net and 23% the net is 30.00, the VAT 6.90 and the gross 36.90.
        const Currency netto = RoundMoney(ilosc * cena);
        const Currency vat = PercentOf(true, stawka, netto);
        eWartoscNetto->SetValue(netto);
        eKwotaVAT->SetValue(vat);
        eWartoscBrutto->SetValue(vat + netto);
    }
}

// Recalculates first, so that the required check and the line both get amounts matching the
// current inputs. The check comes before the first setter, so a refused entry leaves the line
// unchanged. A line must have been given to Ustaw, as w_ is used here without a test.
void TeZamowienieKSEF_Wiersz::bGotoweClick()
{
    Przelicz();
    SprawdzWymagane(nullptr);
    w_->SetP_7Z_Nazwa(eNazwa->text());
    w_->SetIndeksZ(eIndeks->text());
    w_->SetGTINZ(eEAN->text());
    w_->SetPKWiUZ(ePKWiU->text());
    w_->SetCNZ(eCN->text());
    w_->SetPKOBZ(ePKOB->text());
    w_->SetP_8AZ_Jm(eJm->text());
    w_->SetP_12Z_StawkaVAT(eStawkaVAT->text());
    w_->SetGTUZ(eGTU->text());
    w_->SetProceduraZ(eProcedura->text());
    w_->SetKwotaAkcyzyZ(eKwotaAkcyzy->GetValue());
    w_->SetP_8BZ_Ilosc(eIlosc->GetValue());
    // Both unit prices are stored, the entered and the derived one, together with the amounts
    // calculated from them, so the line holds one consistent set.
    w_->SetP_9AZ_CenaJednNetto(eCenaNetto->GetValue());
    w_->SetCenaJednBrutto(eCenaBrutto->GetValue());
    w_->SetP_11NettoZ(eWartoscNetto->GetValue());
    w_->SetP_11VatZ(eKwotaVAT->GetValue());
    w_->SetWartoscBrutto(eWartoscBrutto->GetValue());
    accept();
}

void TeZamowienieKSEF_Wiersz::bInstrukcjaClick() { TePomoc_Aktywna::PokazStrone(QString::fromLatin1(InstrukcjaFA3Url)); }

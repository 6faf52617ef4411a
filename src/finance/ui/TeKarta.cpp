/*
 * Edits one card payment in a modal window, the main fields through separate controls and the
 * details through a property grid bound to the payment by property name. pokaz loads both from the
 * payment and zapiszEdycje writes both back. Assigning an invoice saves first, links, then
 * reloads, so those edits are in the payment before the window is confirmed. The closing button
 * also checks the exchange rate and remembers the description in a dictionary.
 */
#include "finance/ui/TeKarta.h"

#include "core/woxDaty.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "finance/woxPlatnosciKarta.h"
#include "registers/ui/Waluta.h"
#include "registers/woxdef_Waluty.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "core/woxStringList.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// E must offer the label setters. The window becomes the parent and so deletes the field; nazwa
// should stay ASCII because it is read as Latin-1.
template <class E>
E* kartaEdycja(QWidget* okno, const QString& podpis, const char* nazwa)
{
    auto* e = new E(okno);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetLabeled(true);
    e->SetLabelCaption(podpis);
    e->setMinimumWidth(200);
    return e;
}

// The caption and auto-size come first because the resulting size is then fixed as the minimum,
// which stops the layout from clipping the text.
TwoxCheckBox* kartaZnacznik(QWidget* okno, const QString& podpis, const char* nazwa)
{
    auto* c = new TwoxCheckBox(okno);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->SetCaption(podpis);
    c->SetAutoSize(true);
    c->setMinimumSize(c->size());
    return c;
}

} // namespace

TeKarta::TeKarta(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKarta"));
    setWindowTitle(QStringLiteral("Transakcja elektroniczna"));
    resize(820, 520);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    eKwota = kartaEdycja<TwoxCalcEdit>(this, QStringLiteral("Kwota:"), "eKwota");
    eNumer = kartaEdycja<TwoxEdit>(this, QStringLiteral("Numer transakcji, zamówienia, paragonu:"), "eNumer");
    // The button inside the number field is a second way to assign a sales invoice, with the same
    // handler as the lbSprzedaz link.
    eNumer->SetButton(true);
    eNumer->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { PrzypiszSprzedazClick(); }); };
    eOpis = kartaEdycja<TwoxEdit>(this, QStringLiteral("Opis transakcji:"), "eOpis");
    // Offers descriptions used before; bGotoweClick adds new ones to the same dictionary. Without
    // the dictionary the field takes free text only.
    if (TSlownik* opisy = SlownikWgNazwy(QStringLiteral("KartyOpisTransakcji")))
        eOpis->SetSlownik(opisy);
    eDataOperacji = kartaEdycja<TwoxDateEdit>(this, QStringLiteral("Data operacji:"), "eDataOperacji");
    eDataOperacji->setToolTip(QStringLiteral("Data zapłaty"));
    eDataRozliczenia = kartaEdycja<TwoxDateEdit>(this, QStringLiteral("Data rozliczenia"), "eDataRozliczenia");
    // The casts give the list one element type, which the loop needs because the fields are of
    // different classes. The order here is the order on screen.
    for (QWidget* e : {static_cast<QWidget*>(eKwota), static_cast<QWidget*>(eNumer), static_cast<QWidget*>(eOpis),
                       static_cast<QWidget*>(eDataOperacji), static_cast<QWidget*>(eDataRozliczenia)})
        lewa->addWidget(e);
    cbRozliczono = kartaZnacznik(this, QStringLiteral("rozliczono"), "cbRozliczono");
    cbMOTO = kartaZnacznik(this, QStringLiteral("transakcja MOTO, bez fizycznej obecności karty"), "cbMOTO");
    cbCVC = kartaZnacznik(this, QStringLiteral("transakcja internetowa, użyto CVC"), "cbCVC");
    cbBlik = kartaZnacznik(this, QStringLiteral("BLIK"), "cbBlik");
    for (QWidget* c : {cbRozliczono, cbMOTO, cbCVC, cbBlik})
        lewa->addWidget(c);
    // the BLIK mark is kept as it came; the box is not offered here
    cbBlik->setVisible(false);
    auto* waluta = new QHBoxLayout;
    waluta->addWidget(new QLabel(QStringLiteral("Waluta:"), this));
    lbWaluta = new TwoxClickableLabel(this);
    lbWaluta->setObjectName(QStringLiteral("lbWaluta"));
    waluta->addWidget(lbWaluta, 1);
    auto* bZmien = new QPushButton(QStringLiteral("Zmień"), this);
    bZmien->setObjectName(QStringLiteral("bZmienWalute"));
    connect(bZmien, &QPushButton::clicked, this, [this] { RunHandler([this] { bZmienWaluteClick(); }); });
    waluta->addWidget(bZmien);
    lewa->addLayout(waluta);
    auto* linki = new QHBoxLayout;
    lbSprzedaz = PrzyciskPaska(linki, this, QStringLiteral("Przypisz fakturę sprzedaży"), b_Nowy,
                               [this] { PrzypiszSprzedazClick(); }, "lbSprzedaz");
    lbZakup = PrzyciskPaska(linki, this, QStringLiteral("Przypisz fakturę zakupu"), b_Nowy,
                            [this] { PrzypiszZakupClick(); }, "lbZakup");
    linki->addStretch(1);
    lewa->addLayout(linki);
    lewa->addStretch(1);
    uklad->addLayout(lewa, 1);
    auto* prawa = new QVBoxLayout;
    szczegoly = new TwoxPropGrid(this);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    prawa->addWidget(szczegoly, 1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    prawa->addWidget(bGotowe, 0, Qt::AlignRight);
    uklad->addLayout(prawa, 1);
    // The payment is set after construction, so loading has to wait until the window is shown.
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The grid's items were given a pointer to the payment, which belongs to the caller. They are
// dropped here, before Qt deletes the grid as a child of the window.
TeKarta::~TeKarta() { szczegoly->ClearItems(); }

// Refills the grid and all controls from the payment, so it can be called again after any change
// to it. Clearing first keeps the rows from doubling.
void TeKarta::pokaz()
{
    TPlatnoscKarta* p = platnosc_;
    szczegoly->ClearItems();
    // The brand is picked from a dictionary when there is one; otherwise the same property is
    // edited as plain text.
    if (TSlownik* marki = SlownikWgNazwy(QStringLiteral("KartyBrand")))
        szczegoly->AddSlownik(QStringLiteral("Brand płatności (typ)"), p, QStringLiteral("Brand"), marki, false);
    else
        szczegoly->AddProp(QStringLiteral("Brand płatności (typ)"), p, QStringLiteral("Brand"), pkString, false);
    // Properties are named by strings here and below, so the compiler will not notice when one is
    // renamed in TPlatnoscKarta; the names must be kept in step by hand.
    szczegoly->AddProp(QStringLiteral("BIN karty (6 cyfr)"), p, QStringLiteral("BIN"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Końcówka numeru"), p, QStringLiteral("Last6"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Preautoryzacja"), p, QStringLiteral("Preautoryzacja"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("Data preaut."), p, QStringLiteral("DataPreautoryzacji"), pkData, false);
    szczegoly->AddProp(QStringLiteral("Autoryzacja"), p, QStringLiteral("Autoryzacja"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("Data autoryzacji"), p, QStringLiteral("DataAutoryzacji"), pkData, false);
    szczegoly->AddProp(QStringLiteral("Kod autoryzacji"), p, QStringLiteral("AUTH"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Numer wyciągu"), p, QStringLiteral("Wyciag"), pkString, false);
    // A payment in złoty needs no exchange rate, so these rows are considered only for a foreign
    // currency.
    if (!p->Zloty()) {
        szczegoly->AddPropIfSet(QStringLiteral("Kurs waluty"), p, QStringLiteral("Kurs"), pkCurrency);
        szczegoly->AddPropIfSet(QStringLiteral("- kurs z dnia"), p, QStringLiteral("DataKursu"), pkData);
        szczegoly->AddPropIfSet(QStringLiteral("- tabela kursów"), p, QStringLiteral("Tabela"), pkString);
    }
    szczegoly->AddPropIfSet(QStringLiteral("Kwota w złotych"), p, QStringLiteral("NaZlote"), pkZlGr);
    szczegoly->AddPropIfSet(QStringLiteral("Prowizja"), p, QStringLiteral("Prowizja"), pkZlGr);
    szczegoly->AddPropIfSet(QStringLiteral("- efektywna %"), p, QStringLiteral("ProwizjaEfektywna"), pkProcent);
    // Not the amount in the eKwota field: that one holds KwotaOperacji, while this row shows the
    // separate property Kwota as the net value.
    szczegoly->AddPropIfSet(QStringLiteral("Transakcja netto"), p, QStringLiteral("Kwota"), pkZlGr);
    szczegoly->AddPropIfSet(QStringLiteral("Faktura"), p, QStringLiteral("OpisFaktury"), pkString);
    szczegoly->Rebuild();
    eKwota->SetZlGr(p->Zloty());
    eKwota->SetValue(p->KwotaOperacji());
    eNumer->setText(p->Numer());
    eOpis->setText(p->Opis());
    eDataOperacji->SetDate(p->DataOperacji());
    eDataRozliczenia->SetDate(p->DataRozliczenia());
    cbRozliczono->SetChecked(p->Rozliczono());
    cbMOTO->SetChecked(p->MOTO());
    cbCVC->SetChecked(p->CVC());
    cbBlik->SetChecked(p->Blik());
    // Both links are offered only while the payment has no invoice. After a successful assignment
    // the reload finds the invoice's GUID and hides them.
    lbSprzedaz->setVisible(p->GUID_Faktury().isEmpty());
    lbZakup->setVisible(p->GUID_Faktury().isEmpty());
    // złoty has its own glyph; a foreign currency shows its country's flag
    const TWaluta* w = p->Zloty() ? nullptr : p->Waluta();
    // A foreign payment whose currency is not found leaves w null and gets no glyph, so the flag
    // is asked for only on a real object.
    lbWaluta->SetCaptionAndGlyph(OpisKursuRekordu(*p), p->Zloty() ? TWoxGlyph(243) : w ? w->GetGlyphFlagi() : b_None);
}

// Without a payment the window keeps its first title and stays unfilled, since pokaz uses the
// pointer without a test.
void TeKarta::FormShow()
{
    if (!platnosc_)
        return;
    setWindowTitle(QStringLiteral("Płatność kartą"));
    pokaz();
}

// Writes the controls and the grid back to the payment, which must be set. The amounts are checked
// first, so an exception there leaves the payment unchanged.
void TeKarta::zapiszEdycje()
{
    SprawdzKwotyOkna(this);
    szczegoly->ApplyEdits();
    platnosc_->Lock();
    platnosc_->SetKwotaOperacji(eKwota->GetValue());
    platnosc_->SetNumer(eNumer->text());
    platnosc_->SetOpis(eOpis->text());
    platnosc_->SetDataOperacji(eDataOperacji->GetDate());
    platnosc_->SetDataRozliczenia(eDataRozliczenia->GetDate());
    platnosc_->SetRozliczono(cbRozliczono->Checked());
    platnosc_->SetMOTO(cbMOTO->Checked());
    platnosc_->SetCVC(cbCVC->Checked());
    // The box is hidden, so this returns the value that pokaz loaded into it and the mark survives
    // the edit.
    platnosc_->SetBlik(cbBlik->Checked());
    platnosc_->Unlock();
}

// Reloads only after a rate was chosen, because the currency decides the caption, the glyph, the
// amount format and the rate rows in the grid.
void TeKarta::bZmienWaluteClick()
{
    if (WybierzKursRekordu(*platnosc_))
        pokaz();
}

// Saves before choosing, since the reload at the end would otherwise put the payment's old values
// over what the user typed. The save stands outside the try: if it fails there is no reload, and
// the typed values stay in view for correction.
void TeKarta::PrzypiszSprzedazClick()
{
    zapiszEdycje();
    try {
        // A null result means no invoice was chosen; the payment is then left unlinked and merely
        // reloaded.
        if (TFaktura* f = WybierzFakture(1, 0, QStringLiteral("Wybierz fakturę"), 0, 0))
            platnosc_->PowiazZDokumentem(f);
    } catch (...) {
        // Shows what the payment really holds after a failed assignment, then passes the error on.
        pokaz();
        throw;
    }
    pokaz();
}

// Same course as for a sales invoice: save, choose, link, reload.
void TeKarta::PrzypiszZakupClick()
{
    zapiszEdycje();
    try {
        // The purchase picker is a hook that may be unset, so it is tested before the call. The
        // test sits inside the try, so an exception raised here also leads to a reload.
        if (!PlatnosciKartaHooks.WybierzZakup)
            FunkcjaNiedostepna(QStringLiteral("Przypisz fakturę zakupu"));
        if (TFaktura* f = PlatnosciKartaHooks.WybierzZakup())
            platnosc_->PowiazZDokumentem(f);
    } catch (...) {
        pokaz();
        throw;
    }
    pokaz();
}

void TeKarta::bGotoweClick()
{
    // a payment refused for its rate keeps what it had: checked before the edits are written
    SprawdzKwotyOkna(this);
    szczegoly->ApplyEdits();
    // Takes the date from the field because the payment still holds its former one until
    // zapiszEdycje. An exception here skips both the saving of the fields and accept.
    platnosc_->SprawdzKursNaDzien(eDataOperacji->GetDate());
    zapiszEdycje();
    // Runs after the save, so the description is read from the payment. An empty one is not added,
    // and a missing dictionary does not stop the window from closing.
    if (TSlownik* s = SlownikWgNazwy(QStringLiteral("KartyOpisTransakcji")); s && !platnosc_->Opis().isEmpty())
        DodajDoSlownika(s, platnosc_->Opis());
    accept();
}

// Works on the caller's payment directly, so it must outlive the call. True means that
// bGotoweClick ran to its end.
bool TeKarta::Edytuj(TPlatnoscKarta& platnosc)
{
    TeKarta okno(TwoxForm::MainForm);
    okno.Ustaw(&platnosc);
    return okno.exec() == QDialog::Accepted;
}

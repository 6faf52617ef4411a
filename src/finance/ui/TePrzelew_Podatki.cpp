/*
 * Edits a tax transfer and proposes most of a new one. For a transfer not yet stored, the sender's
 * NIP gives the tax account, office and identifier, and the chosen kind of payment gives the form,
 * due date and period; a stored one is shown as it was saved. Przelicz keeps interest and total in
 * step with tax, dates and check boxes. The flag wypelnianie_ is up while the program fills
 * fields, so that their change signals do not start calculations halfway. bGotoweClick checks the
 * input and writes it back.
 */
#include "finance/ui/TePrzelew_Podatki.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "finance/ui/TeKalkulatorOdsetkowy.h"
#include "finance/woxKalkulatorOdsetkowy.h"
#include "finance/woxPrzelewy.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "shell/woxSlowniki.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

// Builds the widgets, then fills the two lists. The order at the end matters: fields are filled
// under wypelnianie_, and the signal of cbRodzaj is connected last.
TePrzelew_Podatki::TePrzelew_Podatki(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePrzelew_Podatki"));
    setWindowTitle(QStringLiteral("Przelew podatkowy"));
    resize(920, 600);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    pNadawca = new TWoxPanelDane(this);
    pNadawca->setObjectName(QStringLiteral("pNadawca"));
    pNadawca->SetMemoLabelCaption(QStringLiteral("Dane wystawcy:"));
    pNadawca->OnChange = [this](QObject*) { RunHandler([this] { NadawcaZmieniony(); }); };
    lewa->addWidget(pNadawca, 1);
    auto* id = new QFormLayout;
    eTypID = new TwoxEdit(this);
    eTypID->setObjectName(QStringLiteral("eTypID"));
    eTypID->setMaxLength(1);
    id->addRow(QStringLiteral("Typ ID:"), eTypID);
    eID = new TwoxEdit(this);
    eID->setObjectName(QStringLiteral("eID"));
    eID->setMaxLength(12);
    id->addRow(QStringLiteral("Identyfikator:"), eID);
    eRachunek = new TwoxEdit(this);
    eRachunek->setObjectName(QStringLiteral("eRachunek"));
    id->addRow(QStringLiteral("Indywidualny rachunek podatkowy:"), eRachunek);
    cbUrzad = new QComboBox(this);
    cbUrzad->setObjectName(QStringLiteral("cbUrzad"));
    // Editable, so that an office missing from the list can be typed, and one proposed by
    // NadawcaZmieniony can be shown even if the list lacks it.
    cbUrzad->setEditable(true);
    id->addRow(QStringLiteral("Urząd skarbowy:"), cbUrzad);
    lbBrakUrzedu = new QLabel(this);
    lbBrakUrzedu->setObjectName(QStringLiteral("lbBrakUrzedu"));
    lbBrakUrzedu->setWordWrap(true);
    lbBrakUrzedu->setStyleSheet(QStringLiteral("color: #C41E3A;"));
    lbBrakUrzedu->setVisible(false);
    id->addRow(lbBrakUrzedu);
    lewa->addLayout(id);
    uklad->addLayout(lewa, 1);

    auto* prawa = new QVBoxLayout;
    lbKalkulator = LinkEdytora(this, QStringLiteral("Kalkulator"), "lbKalkulator");
    lbKalkulator->OnClick = [](T_woxLabel*) { RunHandler([] { TeKalkulatorOdsetkowy::Pokaz(); }); };
    prawa->addWidget(lbKalkulator);
    auto* pola = new QFormLayout;
    lbRodzaj = new QLabel(QStringLiteral("Wybierz rodzaj płatności:"), this);
    cbRodzaj = new QComboBox(this);
    cbRodzaj->setObjectName(QStringLiteral("cbRodzaj"));
    pola->addRow(lbRodzaj, cbRodzaj);
    // Makes an amount field that recalculates on typing. Qt does not emit textEdited for text set
    // by the program, so the results Przelicz writes do not call it again.
    auto kwota = [this, pola](const QString& napis, const char* nazwa) {
        auto* e = new TwoxCalcEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        pola->addRow(napis, e);
        connect(e, &QLineEdit::textEdited, this, [this] { RunHandler([this] { Przelicz(); }); });
        return e;
    };
    // Makes a date field that recalculates on every change of text, also one made by the program.
    // That is why code setting these dates raises wypelnianie_ first.
    auto data = [this, pola](const QString& napis, const char* nazwa) {
        auto* e = new TwoxDateEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        pola->addRow(napis, e);
        connect(e, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Przelicz(); }); });
        return e;
    };
    ePodatek = kwota(QStringLiteral("Kwota podatku:"), "ePodatek");
    eTermin = data(QStringLiteral("Termin:"), "eTermin");
    eData = data(QStringLiteral("Data płatności:"), "eData");
    auto* odsetki = new QHBoxLayout;
    cbOdsetki = new QCheckBox(QStringLiteral("odsetki"), this);
    cbOdsetki->setObjectName(QStringLiteral("cbOdsetki"));
    cb50 = new QCheckBox(QStringLiteral("50%"), this);
    cb50->setObjectName(QStringLiteral("cb50"));
    for (QCheckBox* c : {cbOdsetki, cb50}) {
        connect(c, &QCheckBox::toggled, this, [this] { RunHandler([this] { Przelicz(); }); });
        odsetki->addWidget(c);
    }
    odsetki->addStretch(1);
    pola->addRow(odsetki);
    eOdsetki = kwota(QStringLiteral("Odsetki:"), "eOdsetki");
    // Made without the helper, so typing here recalculates nothing. The typed total is what gets
    // saved, but the next run of Przelicz replaces it.
    eRazem = new TwoxCalcEdit(this);
    eRazem->setObjectName(QStringLiteral("eRazem"));
    pola->addRow(QStringLiteral("Razem wpłata:"), eRazem);
    eFormularz = new TwoxEdit(this);
    eFormularz->setObjectName(QStringLiteral("eFormularz"));
    eFormularz->setMaxLength(7);
    pola->addRow(QStringLiteral("Formularz:"), eFormularz);
    eZobowiazanie = new TwoxEdit(this);
    eZobowiazanie->setObjectName(QStringLiteral("eZobowiazanie"));
    eZobowiazanie->setMaxLength(20);
    eZobowiazanie->SetSlownik(SlownikWgNazwy(QStringLiteral("ZobowiazaniaPodatkowe")));
    pola->addRow(QStringLiteral("Zobowiązanie:"), eZobowiazanie);
    eOkres = new TwoxEdit(this);
    eOkres->setObjectName(QStringLiteral("eOkres"));
    pola->addRow(QStringLiteral("Za okres:"), eOkres);
    prawa->addLayout(pola);
    cbPlanowany = new QCheckBox(QStringLiteral("planowany"), this);
    cbPlanowany->setObjectName(QStringLiteral("cbPlanowany"));
    prawa->addWidget(cbPlanowany);
    cbZrealizowany = new QCheckBox(QStringLiteral("zrealizowany"), this);
    cbZrealizowany->setObjectName(QStringLiteral("cbZrealizowany"));
    prawa->addWidget(cbZrealizowany);
    prawa->addStretch(1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 1);

    wypelnianie_ = true;
    eData->SetDate(Date());
    TWoxStrings urzedy;
    ListaUrzedowSkarbowych(urzedy);
    for (int i = 0; i < urzedy.Count(); ++i)
        cbUrzad->addItem(urzedy.Strings(i));
    // A combo box selects the first item added to it; without this reset an office nobody chose
    // would appear as the choice.
    cbUrzad->setCurrentIndex(-1);
    TWoxStrings platnosci;
    ListaSzybkichPlatnosci(platnosci);
    // The payment's code travels as item data; SzybkaPlatnosc reads it back from the selected
    // item.
    for (int i = 0; i < platnosci.Count(); ++i)
        cbRodzaj->addItem(platnosci.Strings(i), platnosci.Info(i));
    cbRodzaj->setCurrentIndex(-1);
    wypelnianie_ = false;
    // Connected only now, so that filling the list above does not count as choosing a payment.
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { SzybkaPlatnosc(); }); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

TePrzelew_Podatki::~TePrzelew_Podatki() = default;

// Decides between proposing values and keeping the saved ones. Without a transfer it is false, so
// nothing is proposed.
bool TePrzelew_Podatki::Nowy() const { return przelew_ && !przelew_->IsInX1Store(); }

// Fills the window in two stages: first the transfer's own values under the flag, then, for a new
// transfer only, the proposals.
void TePrzelew_Podatki::FormShow()
{
    if (!przelew_)
        return;
    wypelnianie_ = true;
    pNadawca->SetDane(przelew_->Nadawca());
    // A new transfer gets its identifier from the sender's NIP in NadawcaZmieniony, so only a
    // stored one is read here.
    if (!Nowy()) {
        const QString typ = przelew_->podTypID().left(1);
        // Only the first character of the type counts, and a missing type shows as "N".
        eTypID->setText(typ.isEmpty() ? QStringLiteral("N") : typ);
        eID->setText(przelew_->podID());
    }
    eFormularz->setText(przelew_->podFormularz());
    eZobowiazanie->setText(przelew_->podZobowiazanie());
    eOkres->setText(przelew_->podOkres());
    eData->SetDate(przelew_->Data());
    // The saved amount is the total. It goes straight into the total field, as the transfer does
    // not tell how much of it was tax.
    eRazem->SetValue(przelew_->Kwota());
    cbPlanowany->setChecked(przelew_->Planowany());
    cbZrealizowany->setChecked(przelew_->Zrealizowany());
    lbRodzaj->setVisible(Nowy());
    cbRodzaj->setVisible(Nowy());
    // Must be lowered before the calls below: SzybkaPlatnosc does nothing while it is up.
    wypelnianie_ = false;
    if (Nowy()) {
        NadawcaZmieniony();
        // Replaces the form and period set above with those of the selected payment, and
        // recalculates the total.
        SzybkaPlatnosc();
    }
}

// Derives the account, office and identifier from the sender. A stored transfer is left alone, so
// changing its sender does not alter the saved identifier.
void TePrzelew_Podatki::NadawcaZmieniony()
{
    if (!Nowy())
        return;
    TDane* d = pNadawca->Dane();
    if (!d)
        return;
    const QString nip = d->NIP();
    // A NIP that fails the check gives an empty account, which bGotoweClick later refuses for a
    // new transfer.
    eRachunek->setText(SprawdzNIP(nip) ? MikrorachunekPodatkowy(nip, false) : QString());
    const QString urzad = UrzadNadawcy(*d);
    cbUrzad->setCurrentText(urzad);
    // without the office from the company data and without a list of offices by NIP the user
    // must pick it: the window says why nothing is proposed
    if (urzad.isEmpty())
        lbBrakUrzedu->setText(UrzedyPrefiksy().Count() == 0
                                  ? QStringLiteral("Nie rozpoznałem urzędu skarbowego: program nie ma wykazu urzędów według numeru NIP. "
                                                   "Wybierz urząd z listy albo podaj kod urzędu skarbowego w danych firmy.")
                                  : QStringLiteral("Nie rozpoznałem urzędu skarbowego: wykaz urzędów według numeru NIP nie zna tego "
                                                   "numeru. Wybierz urząd z listy albo podaj kod urzędu skarbowego w danych firmy."));
    // The label follows the result each time, so a warning about an earlier sender disappears once
    // an office is found.
    lbBrakUrzedu->setVisible(urzad.isEmpty());
    eTypID->setText(QStringLiteral("N"));
    QString cyfry;
    // Separators and letters are dropped: "123-45-67-890" becomes "1234567890", which fits the
    // field's limit of 12.
    for (QChar c : nip)
        if (c.isDigit())
            cyfry += c;
    eID->setText(cyfry);
}

// Returns an empty text when no source gives an office, and NadawcaZmieniony then shows its
// warning.
QString TePrzelew_Podatki::UrzadNadawcy(const TDane& Nadawca)
{
    // the office the company data name, else the one of the office code they hold (the
    // official list of codes ships with the program), else the one of the NIP's first digits
    for (const auto& [nazwa, kod] : {std::pair{Nadawca.UrzadSkarbowy_PIT(), Nadawca.KodUrzedu_PIT()},
                                     std::pair{Nadawca.UrzadSkarbowy_VAT(), Nadawca.KodUrzedu_VAT()}}) {
        // The PIT pair is tried in full before the VAT pair, so a PIT code that is recognised wins
        // over a VAT office given by name.
        if (!nazwa.trimmed().isEmpty())
            return nazwa.trimmed();
        if (!kod.trimmed().isEmpty()) {
            const QString zKodu = UrzedyKody().Value(kod.trimmed());
            // An unknown code does not end the search: the next pair is tried, then the NIP.
            if (!zKodu.isEmpty())
                return zKodu;
        }
    }
    QString wgNIP;
    UrzadSkarbowyWgNIP(Nadawca.NIP(), wgNIP);
    return wgNIP;
}

// Applies the chosen kind of payment to the due date, form, payment date and period, then
// recalculates once.
void TePrzelew_Podatki::SzybkaPlatnosc()
{
    if (!Nowy() || wypelnianie_)
        return;
    // With nothing selected, code 0 is used.
    const int kod = cbRodzaj->currentIndex() < 0 ? 0 : cbRodzaj->currentData().toInt();
    const TSzybkaPlatnoscPodatki p = SzybkaPlatnoscPodatki(kod);
    // Setting the dates would otherwise start Przelicz after each of them, on a mix of old and new
    // values.
    wypelnianie_ = true;
    eTermin->SetDate(p.Termin);
    eFormularz->setText(p.Formularz);
    // The payment date is only ever moved later. With the due date on the 20th, a payment on the
    // 5th moves to the 20th, while one on the 25th stays and can bear interest.
    if (eData->GetDate() < p.Termin)
        eData->SetDate(p.Termin);
    eOkres->setText(OkresSzybkiejPlatnosci(kod, p.Termin));
    // Lowered before Przelicz, which returns at once while the flag is up.
    wypelnianie_ = false;
    Przelicz();
}

// Recomputes the interest and the total from the tax, both dates and the check boxes.
void TePrzelew_Podatki::Przelicz()
{
    // a stored transfer keeps no tax amount: filling its edits must not overwrite its total
    if (wypelnianie_)
        return;
    Currency odsetki;
    // The 50% box only selects the kind of interest; ticked without "odsetki" it has no effect and
    // the interest stays zero.
    if (cbOdsetki->isChecked())
        odsetki = TKalkulatorOdsetkowy::KwotaOdsetek(cb50->isChecked() ? odPodatkowe50 : odPodatkowe, false, ePodatek->GetValue(),
                                                     eTermin->GetDate(), eData->GetDate(), nullptr, true);
    const bool stare = wypelnianie_;
    wypelnianie_ = true;
    eOdsetki->SetValue(odsetki);
    // A tax of 1000 with interest of 12 gives 1012; without interest the total equals the tax.
    eRazem->SetValue(ePodatek->GetValue() + odsetki);
    wypelnianie_ = stare;
}

void TePrzelew_Podatki::bGotoweClick()
{
    if (!przelew_)
        return;
    SprawdzKwotyOkna(this);
    // Only a new transfer needs these two, because only then is the recipient built from the
    // office and account fields. The checks stand before Lock, so a refusal writes nothing.
    if (Nowy()) {
        if (cbUrzad->currentText().trimmed().isEmpty())
            MsgErrorAbort(QStringLiteral("Wybierz urząd skarbowy!"));
        if (eRachunek->text().trimmed().isEmpty())
            MsgErrorAbort(QStringLiteral("Nie jest możliwe wykonanie wpłaty podatkowej.") + QStringLiteral("\r\n") +
                          QStringLiteral("Wpłat dokonuje się na indywidualne konto podatkowe, oznaczone wg numeru NIP."));
    }
    przelew_->Lock();
    try {
        if (pNadawca->Dane())
            przelew_->SetNadawca(pNadawca->Dane());
        // The recipient is the tax office with the individual account. A stored transfer keeps the
        // recipient it has, whatever these two fields show.
        if (Nowy()) {
            TDane urzad;
            urzad.SetFirma(cbUrzad->currentText().trimmed());
            urzad.SetKonto(eRachunek->text().trimmed());
            przelew_->SetOdbiorca(&urzad);
        }
        przelew_->SetpodTypID(eTypID->text());
        przelew_->SetpodID(eID->text());
        przelew_->SetpodFormularz(eFormularz->text());
        przelew_->SetpodZobowiazanie(eZobowiazanie->text());
        przelew_->SetpodOkres(eOkres->text());
        // The title is not typed by the user: it is composed from the same form, period, type and
        // identifier that are written above.
        przelew_->SetTytulem(TytulPrzelewuPodatkowego(eFormularz->text(), eOkres->text(), eTypID->text(), eID->text()));
        przelew_->SetData(eData->GetDate());
        // What is saved is the total, including interest; this window writes no separate tax or
        // interest amount.
        przelew_->SetKwota(eRazem->GetValue());
        // These two have no field here: finishing marks the transfer as not in cash and as
        // printing its date.
        przelew_->SetGotowkowy(false);
        przelew_->SetDrukujDate(true);
        przelew_->SetPlanowany(cbPlanowany->isChecked());
        przelew_->SetZrealizowany(cbZrealizowany->isChecked());
    } catch (...) {
        // Unlocks on failure too, then passes the error on, so the window stays open with the
        // input still in it.
        przelew_->Unlock();
        throw;
    }
    przelew_->Unlock();
    accept();
}

// True only after "Gotowe"; leaving the window any other way writes nothing to the transfer.
bool TePrzelew_Podatki::Edytuj(TPrzelewPodatki& przelew)
{
    TePrzelew_Podatki okno(TwoxForm::MainForm);
    okno.Ustaw(&przelew);
    return okno.exec() == QDialog::Accepted;
}

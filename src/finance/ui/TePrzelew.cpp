/*
 * Edits one plain transfer in a modal window. FormShow copies the transfer into the fields, and
 * nothing goes back until bGotoweClick has checked the input and writes all of it between Lock and
 * Unlock. Meanwhile two links between fields are live: a change of recipient replaces the NIP, and
 * the split box shows or hides its panel. The window only borrows the transfer, set through Ustaw
 * before showing.
 */
#include "finance/ui/TePrzelew.h"

#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "finance/ui/TeKalkulatorOdsetkowy.h"
#include "finance/woxPrzelewy.h"
#include "shell/woxSlowniki.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One dictionary serves both ways: it is attached to the title field, and bGotoweClick adds the
// finished title to it.
const QString przelewSlownik = QStringLiteral("TytulyPrzelewu");
}

TePrzelew::TePrzelew(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePrzelew"));
    setWindowTitle(QStringLiteral("Przelew"));
    resize(900, 560);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    pOdbiorca = new TWoxPanelDane(this);
    pOdbiorca->setObjectName(QStringLiteral("pOdbiorca"));
    pOdbiorca->OnChange = [this](QObject*) { RunHandler([this] { OdbiorcaZmieniony(); }); };
    lewa->addWidget(pOdbiorca, 1);
    pNadawca = new TWoxPanelDane(this);
    pNadawca->setObjectName(QStringLiteral("pNadawca"));
    pNadawca->SetMemoLabelCaption(QStringLiteral("Dane wystawcy:"));
    lewa->addWidget(pNadawca, 1);
    uklad->addLayout(lewa, 1);

    auto* prawa = new QVBoxLayout;
    lbKalkulator = LinkEdytora(this, QStringLiteral("Kalkulator odsetkowy"), "lbKalkulator");
    lbKalkulator->OnClick = [](T_woxLabel*) { RunHandler([] { TeKalkulatorOdsetkowy::Pokaz(); }); };
    prawa->addWidget(lbKalkulator);
    auto* pola = new QFormLayout;
    eTytul = new TwoxEdit(this);
    eTytul->setObjectName(QStringLiteral("eTytul"));
    eTytul->SetSlownik(SlownikWgNazwy(przelewSlownik));
    pola->addRow(QStringLiteral("Tytuł przelewu:"), eTytul);
    eKwota = new TwoxCalcEdit(this);
    eKwota->setObjectName(QStringLiteral("eKwota"));
    pola->addRow(QStringLiteral("Kwota:"), eKwota);
    eData = new TwoxDateEdit(this);
    eData->setObjectName(QStringLiteral("eData"));
    pola->addRow(QStringLiteral("Data przelewu:"), eData);
    prawa->addLayout(pola);
    // Makes a named check box and appends it to the right column, so the order of the calls is the
    // order on screen.
    auto znacznik = [this, prawa](const QString& napis, const char* nazwa) {
        auto* c = new QCheckBox(napis, this);
        c->setObjectName(QString::fromLatin1(nazwa));
        prawa->addWidget(c);
        return c;
    };
    cbPlanowany = znacznik(QStringLiteral("planowany"), "cbPlanowany");
    cbZrealizowany = znacznik(QStringLiteral("zrealizowany"), "cbZrealizowany");
    cbSplit = znacznik(QStringLiteral("Przelew Split - podzielona płatność"), "cbSplit");
    // Qt reports a toggle only when the state changes, so this alone would not hide the panel for
    // a transfer without split; FormShow calls PokazSplit itself for that.
    connect(cbSplit, &QCheckBox::toggled, this, [this] { PokazSplit(); });
    cbDrukujDate = znacznik(QStringLiteral("drukuj datę"), "cbDrukujDate");
    cbGotowkowy = znacznik(QStringLiteral("wpłata gotówkowa"), "cbGotowkowy");
    // The three fields share one container, so they and their captions appear and vanish together.
    pSplit = new QWidget(this);
    pSplit->setObjectName(QStringLiteral("pSplit"));
    auto* split = new QFormLayout(pSplit);
    eVAT = new TwoxCalcEdit(pSplit);
    eVAT->setObjectName(QStringLiteral("eVAT"));
    split->addRow(QStringLiteral("W tym VAT:"), eVAT);
    eFaktura = new TwoxEdit(pSplit);
    eFaktura->setObjectName(QStringLiteral("eFaktura"));
    split->addRow(QStringLiteral("Numer faktury:"), eFaktura);
    eNIP = new TwoxEdit(pSplit);
    eNIP->setObjectName(QStringLiteral("eNIP"));
    split->addRow(QStringLiteral("NIP odbiorcy:"), eNIP);
    prawa->addWidget(pSplit);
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
    // Today's date is only a default; FormShow replaces it with the transfer's own.
    eData->SetDate(Date());
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

TePrzelew::~TePrzelew() = default;

void TePrzelew::FormShow()
{
    if (!przelew_)
        return;
    // The recipient goes in before the NIP: should the panel report this as a change, the NIP
    // stored in the transfer still wins over the one from the recipient's data.
    pOdbiorca->SetDane(przelew_->Odbiorca());
    pNadawca->SetDane(przelew_->Nadawca());
    eData->SetDate(przelew_->Data());
    eTytul->setText(przelew_->Tytulem());
    eKwota->SetValue(przelew_->Kwota());
    eVAT->SetValue(przelew_->VAT());
    eNIP->setText(przelew_->NIP());
    eFaktura->setText(przelew_->Faktura());
    cbSplit->setChecked(przelew_->Split());
    cbDrukujDate->setChecked(przelew_->DrukujDate());
    cbPlanowany->setChecked(przelew_->Planowany());
    cbZrealizowany->setChecked(przelew_->Zrealizowany());
    cbGotowkowy->setChecked(przelew_->Gotowkowy());
    PokazSplit();
}

void TePrzelew::PokazSplit() { pSplit->setVisible(cbSplit->isChecked()); }

// Overwrites a NIP typed by hand as soon as the recipient changes. With no recipient data the
// field keeps its text.
void TePrzelew::OdbiorcaZmieniony()
{
    if (TDane* d = pOdbiorca->Dane())
        eNIP->setText(d->NIP());
}

void TePrzelew::bGotoweClick()
{
    if (!przelew_)
        return;
    SprawdzKwotyOkna(this);
    // The split box is not passed on: the VAT, invoice number and NIP are checked, and later
    // written, even while their panel is hidden. Both checks come before Lock, so refused input
    // leaves the transfer as it was.
    SprawdzPrzelew(eTytul->text(), eKwota->GetValue(), eVAT->GetValue(), eFaktura->text(), eNIP->text());
    przelew_->Lock();
    try {
        // An empty panel keeps the party the transfer already has; the same goes for the sender.
        if (pOdbiorca->Dane())
            przelew_->SetOdbiorca(pOdbiorca->Dane());
        if (pNadawca->Dane())
            przelew_->SetNadawca(pNadawca->Dane());
        przelew_->SetTytulem(eTytul->text());
        przelew_->SetKwota(eKwota->GetValue());
        przelew_->SetVAT(eVAT->GetValue());
        przelew_->SetNIP(eNIP->text());
        przelew_->SetFaktura(eFaktura->text());
        przelew_->SetData(eData->GetDate());
        przelew_->SetSplit(cbSplit->isChecked());
        przelew_->SetPlanowany(cbPlanowany->isChecked());
        przelew_->SetGotowkowy(cbGotowkowy->isChecked());
        przelew_->SetDrukujDate(cbDrukujDate->isChecked());
        przelew_->SetZrealizowany(cbZrealizowany->isChecked());
        // The window has no field for this: finishing turns the printing of the amount on.
        przelew_->SetDrukujKwote(true);
    } catch (...) {
        // The transfer must not stay locked after a failed write; the error then goes on to the
        // caller.
        przelew_->Unlock();
        throw;
    }
    przelew_->Unlock();
    accept();
    // accept only closes the dialog, which lives on in Edytuj, so the title can still be read.
    // Coming last, this adds titles of written transfers only.
    DodajDoSlownika(SlownikWgNazwy(przelewSlownik), eTytul->text());
}

// The window lives just for this call. Ustaw has to precede exec, because showing the window fills
// it from the transfer.
bool TePrzelew::Edytuj(TPrzelew& przelew)
{
    TePrzelew okno(TwoxForm::MainForm);
    okno.Ustaw(&przelew);
    return okno.exec() == QDialog::Accepted;
}

/*
 * Edits one bank account in a modal dialog. Edytuj hands the account over and runs the dialog,
 * FormShow copies the account into the fields, and bZastosujClick writes the fields back under the
 * account's lock and closes with acceptance. While the number is typed, eNumerChange suggests the
 * bank's name and colours the field by NumerKontaPoprawny.
 */
#include "finance/ui/TeBank_Konto.h"

#include "core/woxDane.h"
#include "core/woxStrings.h"
#include "finance/woxKontaBankowe.h"
#include "registers/algoKonta.h"
#include "registers/woxBanki.h"
#include "registers/woxdef_Waluty.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// E has to offer the labelled-edit methods used here; text, date and amount fields share them.
template <class E>
E* kontoEdycja(QWidget* okno, const QString& podpis, const char* nazwa)
{
    auto* e = new E(okno);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetLabeled(true);
    e->SetLabelCaption(podpis);
    e->setMinimumWidth(220);
    return e;
}

} // namespace

// An empty number, or one of blanks alone, counts as correct, so an account may be left without a
// number. Otherwise passing either the account check or the card check is enough.
bool NumerKontaPoprawny(const QString& numer)
{
    QString cyfry = numer;
    cyfry.remove(QLatin1Char(' '));
    // a card number may be typed with blanks or dashes, as the shared check reads it
    return cyfry.isEmpty() || SprawdzNRB(numer) || SprawdzKarte(numer);
}

TeBank_Konto::TeBank_Konto(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeBank_Konto"));
    setWindowTitle(QStringLiteral("Konto"));
    resize(608, 292);
    auto* uklad = new QHBoxLayout(this);
    posiadacz = new TWoxPanelDane(this);
    posiadacz->setObjectName(QStringLiteral("posiadacz"));
    uklad->addWidget(posiadacz, 1);
    auto* prawa = new QVBoxLayout;
    eNazwa = kontoEdycja<TwoxEdit>(this, QStringLiteral("Nazwa:"), "eNazwa");
    eNumer = kontoEdycja<TwoxEdit>(this, QStringLiteral("Numer konta:"), "eNumer");
    eNumer->setToolTip(QStringLiteral("Kliknij dwukrotnie, aby automatycznie wstawić nazwę banku."));
    connect(eNumer, &QLineEdit::textChanged, this, [this] { RunHandler([this] { eNumerChange(); }); });
    eBank = kontoEdycja<TwoxEdit>(this, QStringLiteral("Instytucja prowadząca:"), "eBank");
    prawa->addWidget(eNazwa);
    prawa->addWidget(eNumer);
    prawa->addWidget(eBank);
    auto* waluta = new QHBoxLayout;
    waluta->addWidget(new QLabel(QStringLiteral("Waluta rachunku:"), this));
    luWaluta = new QComboBox(this);
    luWaluta->setObjectName(QStringLiteral("luWaluta"));
    waluta->addWidget(luWaluta, 1);
    prawa->addLayout(waluta);
    eDataOtwarcia = kontoEdycja<TwoxDateEdit>(this, QStringLiteral("Data otwarcia:"), "eDataOtwarcia");
    eSaldoPoczatkowe = kontoEdycja<TwoxCalcEdit>(this, QStringLiteral("Saldo początkowe:"), "eSaldoPoczatkowe");
    prawa->addWidget(eDataOtwarcia);
    prawa->addWidget(eSaldoPoczatkowe);
    prawa->addStretch(1);
    bZastosuj = new QPushButton(QStringLiteral("Gotowe"), this);
    bZastosuj->setObjectName(QStringLiteral("bZastosuj"));
    bZastosuj->setDefault(true);
    connect(bZastosuj, &QPushButton::clicked, this, [this] { RunHandler([this] { bZastosujClick(); }); });
    prawa->addWidget(bZastosuj, 0, Qt::AlignRight);
    uklad->addLayout(prawa, 1);
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

void TeBank_Konto::FormShow()
{
    if (!konto_)
        return;
    if (konto_->HasNoStore())
        setWindowTitle(QStringLiteral("Nowe konto"));
    posiadacz->SetDane(konto_->Dane());
    eNazwa->setText(konto_->Nazwa());
    eNumer->setText(konto_->Nr());
    eBank->setText(konto_->Bank());
    TWoxStrings waluty;
    WypelnijListeWalut(waluty);
    luWaluta->clear();
    // If the account's currency is not in the list, the first entry stays selected.
    int wybrana = 0;
    for (int i = 0; i < waluty.Count(); ++i) {
        const int numer = waluty.Info(i);
        luWaluta->addItem(waluty.Strings(i), numer);
        if (numer == konto_->Waluta())
            wybrana = i;
    }
    luWaluta->setCurrentIndex(wybrana);
    eDataOtwarcia->SetDate(konto_->DataOtwarcia());
    eSaldoPoczatkowe->SetValue(konto_->SaldoPoczatkowe());
    // Called directly because setting an empty number in an empty field emits no textChanged, and
    // because the bank's name was filled in only after the number.
    eNumerChange();
}

void TeBank_Konto::eNumerChange()
{
    // the name follows the number while the box holds no text of the user's: a number typed so
    // far without its whole settlement number names no bank yet (no "()" or "-" left behind)
    if (eBank->text().isEmpty() || eBank->text() == bankZNumeru_) {
        // Remembering the last suggestion tells it apart from the user's own text, which is never
        // overwritten. A bank part of 8 digits gives a name; with 5 digits typed the suggestion
        // becomes empty and the box is cleared again.
        bankZNumeru_ = RozbierzNRB(eNumer->text()).NumerBanku.size() == 8 ? OpisBanku(eNumer->text()) : QString();
        eBank->setText(bankZNumeru_);
    }
    QPalette p = eNumer->palette();
    // Yellow marks a number that fails the check; bZastosujClick does not read the colour.
    p.setColor(QPalette::Base, NumerKontaPoprawny(eNumer->text()) ? QColor(Qt::white) : QColor(Qt::yellow));
    eNumer->setPalette(p);
}

void TeBank_Konto::bZastosujClick()
{
    // The amounts are checked before the lock is taken, so a refusal here leaves no lock behind.
    SprawdzKwotyOkna(this);
    konto_->Lock();
    try {
        // When the panel has no data, the account keeps the holder it had.
        if (posiadacz->Dane())
            konto_->SetOdbiorca(posiadacz->Dane());
        konto_->SetNazwa(eNazwa->text());
        konto_->SetNr(eNumer->text());
        konto_->SetBank(eBank->text());
        konto_->SetWaluta(luWaluta->currentData().toInt());
        konto_->SetDataOtwarcia(eDataOtwarcia->GetDate());
        konto_->SetSaldoPoczatkowe(eSaldoPoczatkowe->GetValue());
    } catch (...) {
        // The lock is released before the error goes on, and accept is not reached, so the dialog
        // stays open.
        konto_->Unlock();
        throw;
    }
    konto_->Unlock();
    accept();
}

bool TeBank_Konto::Edytuj(TKontoBankowe& konto)
{
    TeBank_Konto okno(TwoxForm::MainForm);
    // The account has to be set before exec, because FormShow leaves the fields blank without one.
    okno.Ustaw(&konto);
    return okno.exec() == QDialog::Accepted;
}

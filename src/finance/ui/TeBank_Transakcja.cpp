/*
 * Edits one bank transaction in a modal window. Edytuj hands the caller's object to the window
 * before exec, FormShow copies its fields into the controls, and bOKClick copies the editable ones
 * back between Lock and Unlock, then accepts the dialog. Until that click the setters are not
 * called. The flag pokazane_ is set once loading is done, so that the date handler reacts only to
 * a filled window.
 */
#include "finance/ui/TeBank_Transakcja.h"

#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "core/woxDaty.h"
#include "finance/woxKontaBankowe.h"
#include "shell/woxSlowniki.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a captioned field of type E, which must offer the label setters and setReadOnly. The
// window becomes its parent, so Qt deletes it with the window. Captions come as QString because
// they hold Polish letters, while object names go through fromLatin1 and should stay plain ASCII.
template <class E>
E* transakcjaEdycja(QWidget* okno, const QString& podpis, const char* nazwa, bool tylkoOdczyt = false)
{
    auto* e = new E(okno);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetLabeled(true);
    e->SetLabelCaption(podpis);
    e->setMinimumWidth(140);
    if (tylkoOdczyt)
        e->setReadOnly(true);
    return e;
}

// A zero date means "no date" here: it gives an empty text, so a transaction without an invoice
// date shows a blank field and not the text of day zero.
QString transakcjaDzien(TDateTime d) { return d != 0 ? DateTimeText(0, d) : QString(); }

} // namespace

TeBank_Transakcja::TeBank_Transakcja(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeBank_Transakcja"));
    setWindowTitle(QStringLiteral("Transakcja"));
    resize(628, 424);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    lbKonto = new TwoxClickableLabel(this);
    lbKonto->setObjectName(QStringLiteral("lbKonto"));
    // the account's name, number and bank make a long line: it wraps within the column
    lbKonto->SetAutoSize(false);
    lbKonto->SetWordWrap(true);
    lewa->addWidget(lbKonto);
    posiadacz = new TWoxPanelDane(this);
    posiadacz->setObjectName(QStringLiteral("posiadacz"));
    lewa->addWidget(posiadacz, 1);
    uklad->addLayout(lewa, 1);
    auto* prawa = new QGridLayout;
    eData = transakcjaEdycja<TwoxDateEdit>(this, QStringLiteral("Data operacji:"), "eData");
    eDataKsiegowania = transakcjaEdycja<TwoxDateEdit>(this, QStringLiteral("Data księgowania:"), "eDataKsiegowania");
    eMa = transakcjaEdycja<TwoxCalcEdit>(this, QStringLiteral("Ma (wpłata):"), "eMa");
    eWinien = transakcjaEdycja<TwoxCalcEdit>(this, QStringLiteral("Winien (wypłata):"), "eWinien");
    eTytulem = transakcjaEdycja<TwoxEdit>(this, QStringLiteral("Tytułem:"), "eTytulem");
    eNumer = transakcjaEdycja<TwoxEdit>(this, QStringLiteral("Numer:"), "eNumer");
    // Qt emits editingFinished on Enter as well as on leaving the field, so eDataExit can run
    // several times for one entry. A repeat changes nothing once the booking date is filled.
    connect(eData, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { eDataExit(); }); });
    prawa->addWidget(eData, 0, 0);
    prawa->addWidget(eDataKsiegowania, 0, 1);
    prawa->addWidget(eMa, 1, 0);
    prawa->addWidget(eWinien, 1, 1);
    prawa->addWidget(eTytulem, 2, 0, 1, 2);
    prawa->addWidget(eNumer, 3, 0);
    prawa->addWidget(new QLabel(QStringLiteral("Dodatkowy opis:"), this), 4, 0);
    eOpis = new TwoxMemo(this);
    eOpis->setObjectName(QStringLiteral("eOpis"));
    eOpis->setMaximumHeight(60);
    prawa->addWidget(eOpis, 5, 0, 1, 2);
    cbPotwierdzona = new TwoxCheckBox(this);
    cbPotwierdzona->setObjectName(QStringLiteral("cbPotwierdzona"));
    cbPotwierdzona->SetCaption(QStringLiteral("potwierdzona wyciągiem"));
    cbPotwierdzona->SetAutoSize(true);
    // The size is read after the caption and auto-size are set and becomes the lower limit, so the
    // grid layout cannot squeeze the box below it.
    cbPotwierdzona->setMinimumSize(cbPotwierdzona->size());
    prawa->addWidget(cbPotwierdzona, 6, 0, 1, 2);
    // This field and the next four are for reading only: FormShow fills them and bOKClick does not
    // write them back. The two dates among them are plain text fields, which lets them stay blank.
    eNumerFaktury = transakcjaEdycja<TwoxEdit>(this, QStringLiteral("Dotyczy faktury numer:"), "eNumerFaktury", true);
    eDataFaktury = transakcjaEdycja<TwoxEdit>(this, QStringLiteral("z dnia:"), "eDataFaktury", true);
    eTytulWplaty = transakcjaEdycja<TwoxEdit>(this, QStringLiteral("Opis wpłaty:"), "eTytulWplaty", true);
    eDataWplaty = transakcjaEdycja<TwoxEdit>(this, QStringLiteral("z dnia:"), "eDataWplaty", true);
    eNumerKP = transakcjaEdycja<TwoxEdit>(this, QStringLiteral("Numer KP:"), "eNumerKP", true);
    prawa->addWidget(eNumerFaktury, 7, 0);
    prawa->addWidget(eDataFaktury, 7, 1);
    prawa->addWidget(eTytulWplaty, 8, 0);
    prawa->addWidget(eDataWplaty, 8, 1);
    prawa->addWidget(eNumerKP, 9, 0);
    // shown as the window always had them; nothing fills or reads them
    eSaldo = transakcjaEdycja<TwoxCalcEdit>(this, QStringLiteral("Saldo operacji:"), "eSaldo");
    prawa->addWidget(eSaldo, 9, 1);
    cbDodajJakoWplate = new TwoxCheckBox(this);
    cbDodajJakoWplate->setObjectName(QStringLiteral("cbDodajJakoWplate"));
    cbDodajJakoWplate->SetCaption(QStringLiteral("dodaj jako wpłatę do tej faktury"));
    cbDodajJakoWplate->SetAutoSize(true);
    cbDodajJakoWplate->setMinimumSize(cbDodajJakoWplate->size());
    prawa->addWidget(cbDodajJakoWplate, 10, 0);
    bOK = new QPushButton(QStringLiteral("Gotowe"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    connect(bOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bOKClick(); }); });
    prawa->addWidget(bOK, 11, 1, Qt::AlignRight);
    uklad->addLayout(prawa, 1);
    // Loading waits for the show event because the constructor runs before Ustaw, when there is no
    // transaction to read yet.
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Loads the controls from the transaction. With none set it returns early and pokazane_ stays
// false, which also keeps eDataExit idle.
void TeBank_Transakcja::FormShow()
{
    TTransakcja* t = transakcja_;
    if (!t)
        return;
    posiadacz->SetDane(t->Dane());
    if (TSlownik* s = SlownikWgNazwy(QStringLiteral("MK Tytułem")))
        eTytulem->SetSlownik(s);
    TKontoBankowe* k = t->Konto();
    lbKonto->SetCaptionAndGlyph(k ? k->GetNazwaObiektu() : QString(), k ? TWoxGlyph(k->NumerObrazkaBanku()) : b_None);
    // Both amount fields follow the account's currency. A transaction with no account is treated
    // as being in złoty.
    eWinien->SetZlGr(!k || k->Zloty());
    eMa->SetZlGr(!k || k->Zloty());
    eData->SetDate(t->Data());
    eDataKsiegowania->SetDate(t->DataKsiegowania());
    eMa->SetValue(t->Ma());
    eWinien->SetValue(t->Winien());
    eTytulem->setText(t->Tytulem());
    eNumer->setText(t->Numer());
    eOpis->setPlainText(t->Opis());
    cbPotwierdzona->SetChecked(t->Potwierdzona());
    eNumerFaktury->setText(t->NumerFaktury());
    eDataFaktury->setText(transakcjaDzien(t->DataFaktury()));
    eNumerKP->setText(t->NumerKPWplaty());
    eTytulWplaty->setText(t->TytulWplaty());
    eDataWplaty->setText(transakcjaDzien(t->DataWplaty()));
    pokazane_ = true;
}

// Proposes the operation date as the booking date, only for a transaction with no parent list and
// only when the booking date is empty. An operation date of the 5th fills an empty booking date
// with the 5th; a booking date of the 6th stays.
void TeBank_Transakcja::eDataExit()
{
    if (!pokazane_ || !transakcja_ || transakcja_->ParentList())
        return;
    if (eData->GetDate() != 0 && eDataKsiegowania->GetDate() == 0)
        eDataKsiegowania->SetDate(eData->GetDate());
}

// Writes the window back to the transaction, which must have been set. The amounts are checked
// before Lock, so an exception from that check leaves the transaction untouched and nothing to
// unlock.
void TeBank_Transakcja::bOKClick()
{
    SprawdzKwotyOkna(this);
    TTransakcja* t = transakcja_;
    t->Lock();
    try {
        // An empty panel does not clear the counterparty: the transaction keeps the one it had.
        if (posiadacz->Dane())
            t->SetOdbiorca(posiadacz->Dane());
        t->SetData(eData->GetDate());
        t->SetDataKsiegowania(eDataKsiegowania->GetDate());
        t->SetMa(eMa->GetValue());
        t->SetWinien(eWinien->GetValue());
        t->SetTytulem(eTytulem->text());
        t->SetNumer(eNumer->text());
        t->SetOpis(eOpis->toPlainText());
        t->SetPotwierdzona(cbPotwierdzona->Checked());
    } catch (...) {
        // Keeps Lock and Unlock paired when a setter throws. The rethrow also skips accept, so the
        // dialog does not report success.
        t->Unlock();
        throw;
    }
    t->Unlock();
    accept();
}

// The transaction is borrowed for the length of exec. The result is true only when the dialog was
// accepted, which bOKClick does after a complete write.
bool TeBank_Transakcja::Edytuj(TTransakcja& transakcja)
{
    TeBank_Transakcja okno(TwoxForm::MainForm);
    okno.Ustaw(&transakcja);
    return okno.exec() == QDialog::Accepted;
}

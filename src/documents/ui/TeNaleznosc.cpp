/*
 * Opens a modal window for one receivable and writes the changes into it when "Gotowe" is pressed.
 * EdytujNaleznosc hands the receivable to Ustaw, which makes a working copy; showing the window
 * runs FormShow, which binds the grid rows to that copy and fills the four edits from the
 * receivable itself. bOKClick then brings both halves together in the receivable. Ustaw has to
 * come before the window is shown, since FormShow and bOKClick return at once without a receivable
 * and its copy.
 */
#include "documents/ui/TeNaleznosc.h"

#include "documents/woxWplaty.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"
#include "ui/woxPropGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TeNaleznosc::TeNaleznosc(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeNaleznosc"));
    setWindowTitle(QStringLiteral("Należność"));
    SetBorderWidth(8);
    resize(640, 340);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(8, 8, 8, 8);
    g->setVerticalSpacing(22);
    eTytulem = TwoxEdit::Opisany(this, QStringLiteral("Tytułem:"));
    eTytulem->setObjectName(QStringLiteral("eTytulem"));
    g->addWidget(eTytulem, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Uwagi:"), this), 1, 0, 1, 2);
    eUwagi = new TwoxMemo(this);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    g->addWidget(eUwagi, 2, 0, 1, 2);
    eKwota = new TwoxCalcEdit(this);
    eKwota->setObjectName(QStringLiteral("eKwota"));
    eKwota->SetLabeled(true);
    eKwota->SetLabelCaption(QStringLiteral("Kwota:"));
    eKwota->SetZlGr(true);
    eKwota->SetButton(true);
    eData = new TwoxDateEdit(this);
    eData->setObjectName(QStringLiteral("eData"));
    eData->SetLabeled(true);
    eData->SetLabelCaption(QStringLiteral("Data:"));
    g->addWidget(eKwota, 3, 0);
    g->addWidget(eData, 3, 1);
    szczegoly = new TwoxPropGrid(this);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    szczegoly->setMinimumWidth(200);
    g->addWidget(szczegoly, 0, 2, 5, 1);
    bOK = new QPushButton(QStringLiteral("Gotowe"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    g->addWidget(bOK, 4, 1);
    g->setColumnStretch(2, 1);
    connect(bOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bOKClick(); }); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The rows were given the copy's address, and kopia_ is freed before Qt deletes the child widgets.
// The rows are dropped here so that the grid does not outlive the object they refer to.
TeNaleznosc::~TeNaleznosc() { szczegoly->ClearItems(); }

void TeNaleznosc::Ustaw(TNaleznosc* naleznosc)
{
    naleznosc_ = naleznosc;
    // Replaces the copy of an earlier call; FormShow has to run afterwards to bind the rows to the
    // new one.
    kopia_.reset(naleznosc ? TNaleznosc::CreateKopia(0, nullptr, naleznosc) : nullptr);
}

void TeNaleznosc::FormShow()
{
    if (!naleznosc_ || !kopia_)
        return;
    TNaleznosc* k = kopia_.get();
    // Emptied first, so that showing the window again does not double the rows.
    szczegoly->ClearItems();
    szczegoly->AddNaglowek(QStringLiteral("Należność"));
    szczegoly->AddProp(QStringLiteral("Odsetki za zwłokę"), k, QStringLiteral("ToSaOdsetki"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("Zapłacona"), k, QStringLiteral("Zaplacona"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("- kwota zapłacona"), k, QStringLiteral("Zaplacono"), pkZlGr, false);
    szczegoly->AddProp(QStringLiteral("- data zapłaty"), k, QStringLiteral("DataZaplaty"), pkDataStosunek, false);
    szczegoly->AddProp(QStringLiteral("Numer dokumentu"), k, QStringLiteral("NumerDokumentu"), pkString, false);
    szczegoly->AddProp(QStringLiteral("- faktura"), k, QStringLiteral("NumerFaktury"), pkString, true);
    szczegoly->AddProp(QStringLiteral("- z dnia"), k, QStringLiteral("DataFaktury"), pkDataStosunek, true);
    szczegoly->AddProp(QStringLiteral("- termin płatności"), k, QStringLiteral("Termin"), pkDataTermin, false);
    szczegoly->Rebuild();
    eTytulem->setText(naleznosc_->Tytulem());
    eUwagi->setPlainText(naleznosc_->Uwagi());
    eKwota->SetValue(naleznosc_->Kwota());
    eData->SetDate(naleznosc_->Data());
}

void TeNaleznosc::bOKClick()
{
    if (!naleznosc_ || !kopia_)
        return;
    // Has to precede CopyDaneFrom: it moves the values typed in the rows into the copy, which is
    // then copied as a whole.
    szczegoly->ApplyEdits();
    naleznosc_->Lock();
    try {
        naleznosc_->CopyDaneFrom(kopia_.get());
        // The edits are written after the copy because the copy does not know them: with an amount
        // changed from 100 to 120, kopia_ still carries 100, and eKwota must have the last word.
        naleznosc_->SetTytulem(eTytulem->text());
        naleznosc_->SetUwagi(eUwagi->toPlainText());
        naleznosc_->SetKwota(eKwota->GetValue());
        naleznosc_->SetData(eData->GetDate());
    } catch (...) {
        // Balances Lock on failure; the rethrow also keeps accept() from being reached.
        naleznosc_->Unlock();
        throw;
    }
    naleznosc_->Unlock();
    accept();
}

bool EdytujNaleznosc(TNaleznosc* naleznosc)
{
    if (!naleznosc)
        return false;
    TeNaleznosc okno;
    okno.Ustaw(naleznosc);
    return okno.exec() == QDialog::Accepted;
}

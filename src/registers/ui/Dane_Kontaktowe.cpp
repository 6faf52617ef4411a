#include "registers/ui/Dane_Kontaktowe.h"

#include "core/woxDane.h"
#include "registers/algo.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QGridLayout>
#include <QPushButton>

TeDane_Kontaktowe::TeDane_Kontaktowe(TDane* Dane, QWidget* owner) : TwoxForm(owner), dane_(Dane)
{
    setWindowTitle(QStringLiteral("Dane kontaktowe"));
    auto* grid = new QGridLayout(this);
    eImie = TwoxEdit::Opisany(this, QStringLiteral("Imię:"));
    eNazwisko = TwoxEdit::Opisany(this, QStringLiteral("Nazwisko:"));
    eTelefon = TwoxEdit::Opisany(this, QStringLiteral("Telefon:"), algoTelefon);
    eTelefon2 = TwoxEdit::Opisany(this, QStringLiteral("Telefon 2 - komórka:"), algoTelefon);
    eTelefon3 = TwoxEdit::Opisany(this, QStringLiteral("Telefon 3 - dodatkowy:"), algoTelefon);
    eEmail = TwoxEdit::Opisany(this, QStringLiteral("Email:"), algoEmail);
    int row = 0;
    for (T_woxEdit* e : {eImie, eNazwisko, eTelefon, eTelefon2, eTelefon3, eEmail})
        grid->addWidget(e, row++, 0);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setDefault(true);
    grid->addWidget(bGotowe, row, 0, Qt::AlignRight);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    PokazDane();
}

void TeDane_Kontaktowe::PokazDane()
{
    eImie->setText(dane_->Imie());
    eNazwisko->setText(dane_->Nazwisko());
    eTelefon->setText(dane_->telefon());
    eTelefon2->setText(dane_->komorka());
    eTelefon3->setText(dane_->faks());
    eEmail->setText(dane_->email());
}

void TeDane_Kontaktowe::bGotoweClick()
{
    dane_->SetImie(eImie->text());
    dane_->SetNazwisko(eNazwisko->text());
    dane_->Settelefon(eTelefon->text());
    dane_->Setkomorka(eTelefon2->text());
    dane_->Setfaks(eTelefon3->text());
    dane_->Setemail(eEmail->text());
    accept();
}

bool EdytujDaneKontaktowe(TDane* Dane)
{
    if (!Dane)
        return false;
    Dane->Lock();
    bool ok = false;
    try {
        TeDane_Kontaktowe w(Dane);
        ok = w.exec() == QDialog::Accepted;
    } catch (...) {
        Dane->Unlock();
        throw;
    }
    Dane->Unlock();
    return ok;
}

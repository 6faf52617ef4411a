/*
 * Edits the payment date, the paid mark and the imposed yearly turnover of one year record in a
 * modal dialog. FormShow copies the record into the fields, and bGotoweClick checks them and
 * writes them back in one step before accepting. Until then the record is untouched, so leaving
 * the dialog another way changes nothing.
 */
#include "tax/ui/TeRyczalt_Rok.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxProperties.h"
#include "tax/woxRyczalt.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Keeps a reference to the year, so the record must outlive the dialog. The fields stay without
// the record's values until FormShow is called.
TeRyczalt_Rok::TeRyczalt_Rok(TRokRyczalt& rok, QWidget* owner) : TwoxForm(owner), rok_(rok)
{
    setObjectName(QStringLiteral("TeRyczalt_Rok"));
    setWindowTitle(QStringLiteral("Ryczałt - Rok"));
    resize(520, 240);
    auto* uklad = new QVBoxLayout(this);
    auto* formularz = new QFormLayout;
    // The program's date and amount fields: a wrong text is marked while it is typed.
    eDataZaplaty = new TwoxDateEdit(this);
    eDataZaplaty->setObjectName(QStringLiteral("eDataZaplaty"));
    eDataZaplaty->Loaded();
    formularz->addRow(QStringLiteral("Data zapłaty:"), eDataZaplaty);
    cbZaplacono = new QCheckBox(QStringLiteral("podatek zapłacono"), this);
    cbZaplacono->setObjectName(QStringLiteral("cbZaplacono"));
    formularz->addRow(QString(), cbZaplacono);
    cbNarzuc = new QCheckBox(QStringLiteral("chcę płacić składkę zdrowotną od innych obrotów rocznych:"), this);
    cbNarzuc->setObjectName(QStringLiteral("cbNarzuc"));
    formularz->addRow(QString(), cbNarzuc);
    eObroty = new TwoxCalcEdit(this);
    eObroty->setObjectName(QStringLiteral("eObroty"));
    eObroty->SetZlGr(true);
    eObroty->Loaded();
    formularz->addRow(QStringLiteral("Obroty roczne:"), eObroty);
    uklad->addLayout(formularz);
    uklad->addStretch(1);
    auto* pasek = new QHBoxLayout;
    pasek->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    pasek->addWidget(bGotowe);
    uklad->addLayout(pasek);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// True comes from the accept at the end of bGotoweClick, so it means that the values were written
// to the year.
bool TeRyczalt_Rok::Pokaz(TRokRyczalt& rok)
{
    TeRyczalt_Rok okno(rok);
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

void TeRyczalt_Rok::FormShow()
{
    setWindowTitle(rok_.NazwaMiesiaca());
    eDataZaplaty->SetDate(rok_.DataZaplatyPodatku());
    cbZaplacono->setChecked(rok_.PodatekZaplacony());
    cbNarzuc->setChecked(rok_.NarzucPodstaweZdrowotnego());
    eObroty->SetValue(rok_.NarzuconeObrotyRoczne());
}

void TeRyczalt_Rok::bGotoweClick()
{
    // A closed year can still be opened and viewed here; the refusal comes on confirming. This and
    // the two field checks abort before the first setter, so a refused form leaves the record as
    // it was.
    if (rok_.Zamkniety())
        MsgErrorAbortJoin({QStringLiteral("Nie można zmieniać parametrów roku."), QStringLiteral("\r\n"), rok_.NazwaMiesiaca()});
    if (eDataZaplaty->HasError())
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa data zapłaty:"), eDataZaplaty->text()});
    // The turnover text must be valid even when the box for imposing it is not ticked, because the
    // amount is stored in both cases.
    if (eObroty->HasError())
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa kwota obrotów rocznych:"), eObroty->text()});
    const TDateTime data = eDataZaplaty->GetDate();
    const Currency obroty = eObroty->GetValue();
    rok_.Lock();
    rok_.SetDataZaplatyPodatku(data);
    rok_.SetPodatekZaplacony(cbZaplacono->isChecked());
    rok_.SetNarzucPodstaweZdrowotnego(cbNarzuc->isChecked());
    rok_.SetNarzuconeObrotyRoczne(obroty);
    rok_.Unlock();
    accept();
}

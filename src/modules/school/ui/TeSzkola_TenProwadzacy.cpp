/*
 * Edits one teacher in a modal dialog. The constructor builds the controls and ends with FormShow,
 * which copies the teacher p_ into them; bGotoweClick checks the name, copies the controls back
 * and accepts. Text typed in the controls therefore reaches the teacher only through Gotowe. The
 * teacher belongs to the caller, or to the window itself when the constructor without a teacher
 * made it.
 */
#include "modules/school/ui/TeSzkola_TenProwadzacy.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "modules/school/ui/woxSzkolaOkna.h"
#include "modules/school/wox_dm_Szkola.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeSzkola_TenProwadzacy::TeSzkola_TenProwadzacy(TProwadzacy& prowadzacy, QWidget* owner) : TwoxForm(owner), p_(prowadzacy)
{
    setObjectName(QStringLiteral("TeSzkola_TenProwadzacy"));
    setWindowTitle(QStringLiteral("Prowadzący"));
    resize(760, 560);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    uklad->addLayout(lewa, 1);
    cbAktywny = new QCheckBox(QStringLiteral("aktywny"), this);
    cbAktywny->setObjectName(QStringLiteral("cbAktywny"));
    lewa->addWidget(cbAktywny);
    frame_dane = new TWoxPanelDane(this);
    frame_dane->setObjectName(QStringLiteral("frame_dane"));
    frame_dane->SetMemoLabelCaption(QStringLiteral("Dane prowadzącego:"));
    frame_dane->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, danePESEL, daneKonto, daneTelef, daneEmail}));
    lewa->addWidget(frame_dane, 1);
    auto* prawa = new QGridLayout;
    uklad->addLayout(prawa, 1);
    eJezyk = new TwoxEdit(this);
    eJezyk->setObjectName(QStringLiteral("eJezyk"));
    eJezyk->SetSlownik(SlownikSzkoly(QStringLiteral("Szkoła-Języki")));
    WierszSzkoly(prawa, 0, 0, QStringLiteral("Przedmiot / język:"), eJezyk);
    eStawkaGrupowa = new TwoxCalcEdit(this);
    eStawkaGrupowa->setObjectName(QStringLiteral("eStawkaGrupowa"));
    WierszSzkoly(prawa, 1, 0, QStringLiteral("Stawka grupowa:"), eStawkaGrupowa);
    eStawkaIndywidualna = new TwoxCalcEdit(this);
    eStawkaIndywidualna->setObjectName(QStringLiteral("eStawkaIndywidualna"));
    WierszSzkoly(prawa, 2, 0, QStringLiteral("Indywidualna:"), eStawkaIndywidualna);
    prawa->addWidget(new QLabel(QStringLiteral("Kwalifikacje, uprawnienia, certyfikaty:"), this), 3, 0, 1, 2);
    mKwalifikacje = new QPlainTextEdit(this);
    mKwalifikacje->setObjectName(QStringLiteral("mKwalifikacje"));
    prawa->addWidget(mKwalifikacje, 4, 0, 1, 2);
    prawa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this), 5, 0, 1, 2);
    mUwagi = new QPlainTextEdit(this);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    prawa->addWidget(mUwagi, 6, 0, 1, 2);
    auto* dol = new QHBoxLayout;
    bZalaczniki = new QPushButton(QStringLiteral("Załączniki"), this);
    bZalaczniki->setObjectName(QStringLiteral("bZalaczniki"));
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bZalaczniki);
    dol->addStretch(1);
    dol->addWidget(bGotowe);
    prawa->addLayout(dol, 7, 0, 1, 2);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // The attachments open on the teacher object directly; what has been typed in the fields is
    // not stored first.
    connect(bZalaczniki, &QPushButton::clicked, this, [this] { RunHandler([this] { p_.PokazZalaczniki(); }); });
    // Comes last because FormShow writes into the controls created above.
    FormShow();
}

// The new teacher is first bound to p_ by the other constructor and only then given to wlasny_,
// which deletes it with the window. With a caller's teacher wlasny_ stays empty, so that object
// outlives the dialog.
TeSzkola_TenProwadzacy::TeSzkola_TenProwadzacy(QWidget* owner) : TeSzkola_TenProwadzacy(*new TProwadzacy(), owner)
{
    wlasny_.reset(&p_);
}

// Defined here and not in the header because unique_ptr needs the full TProwadzacy to delete it,
// and the header only declares that class by name.
TeSzkola_TenProwadzacy::~TeSzkola_TenProwadzacy() = default;

// Runs the dialog until it closes and gives true only when it was accepted, which bGotoweClick
// does. The teacher must outlive the call.
bool TeSzkola_TenProwadzacy::Pokaz(TProwadzacy& prowadzacy)
{
    TeSzkola_TenProwadzacy okno(prowadzacy);
    return okno.exec() == QDialog::Accepted;
}

void TeSzkola_TenProwadzacy::FormShow()
{
    cbAktywny->setChecked(p_.Aktywny());
    // Marks the record as a natural person before the panel receives it in SetDane.
    if (TDane* d = p_.Dane())
        d->SetOsobaFizyczna(true);
    frame_dane->SetDane(p_.Dane());
    eJezyk->setText(p_.Jezyk());
    mUwagi->setPlainText(p_.Uwagi());
    eStawkaGrupowa->SetValue(p_.StawkaGrupowa());
    eStawkaIndywidualna->SetValue(p_.StawkaIndywidualna());
    mKwalifikacje->setPlainText(p_.Kwalifikacje());
    setWindowTitle(JoinTwo(p_.ImieNazwisko(), QStringLiteral("Edycja danych"), QStringLiteral(" - ")));
}

void TeSzkola_TenProwadzacy::bGotoweClick()
{
    // The check comes before Lock, so a missing or blank name leaves the teacher unchanged and the
    // dialog open.
    if (!frame_dane->Dane() || frame_dane->Dane()->Nazwa().trimmed().isEmpty())
        MsgErrorAbort(QStringLiteral("Musisz podać imię i nazwisko lektora"));
    // The setters run between Lock and Unlock; a new field of the dialog belongs inside the pair,
    // with its counterpart in FormShow.
    p_.Lock();
    p_.Dane()->CopyFrom(frame_dane->Dane());
    p_.SetAktywny(cbAktywny->isChecked());
    p_.SetJezyk(eJezyk->text().trimmed());
    p_.SetUwagi(mUwagi->toPlainText());
    p_.SetStawkaGrupowa(eStawkaGrupowa->GetValue());
    p_.SetStawkaIndywidualna(eStawkaIndywidualna->GetValue());
    p_.SetKwalifikacje(mKwalifikacje->toPlainText());
    p_.Unlock();
    // The subject is read back from the teacher, so the dictionary gets the trimmed text that was
    // stored. Without a dictionary the step is skipped.
    if (T_Slownik* s = SlownikSzkoly(QStringLiteral("Szkoła-Języki")))
        DodajDoSlownika(s, p_.Jezyk());
    accept();
}

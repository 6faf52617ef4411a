/*
 * Turns an amount, a first date, a number of instalments and a step in months into a list of
 * receivables with a readable plan. PodzielNaRaty presets the fields and runs the dialog; showing
 * it triggers the first Oblicz, and finishing an edit or pressing the button repeats it. Each run
 * replaces the objects in Wynik, which the dialog owns until an accepted result is handed to the
 * caller.
 */
#include "modules/school/ui/TeNaleznosc_Raty.h"

#include "documents/woxWplaty.h"
#include "modules/school/ui/woxSzkolaOkna.h"
#include "modules/school/wox_dm_Szkola.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

// Deletes the receivables and empties the list, so a second call does nothing. Copying the struct
// copies only pointers, so just one of the copies may call this.
void TNaleznoscRatyResult::Zwolnij()
{
    qDeleteAll(Raty);
    Raty.clear();
}

TeNaleznosc_Raty::TeNaleznosc_Raty(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeNaleznosc_Raty"));
    setWindowTitle(QStringLiteral("Wprowadź raty"));
    resize(720, 420);
    auto* uklad = new QVBoxLayout(this);
    auto* siatka = new QGridLayout;
    uklad->addLayout(siatka);
    eSuma = new TwoxCalcEdit(this);
    eSuma->setObjectName(QStringLiteral("eSuma"));
    eData = new TwoxDateEdit(this);
    eData->setObjectName(QStringLiteral("eData"));
    eIleRat = new TwoxIntEdit(this);
    eIleRat->setObjectName(QStringLiteral("eIleRat"));
    eIleRat->SetEmptyText(QStringLiteral("ilość rat"));
    eCoIle = new TwoxIntEdit(this);
    eCoIle->setObjectName(QStringLiteral("eCoIle"));
    eCoIle->SetEmptyText(QStringLiteral("ilość miesięcy"));
    // Both counts accept 0 to 120.
    for (TwoxIntEdit* e : {eIleRat, eCoIle}) {
        e->SetMin(0);
        e->SetMax(120);
    }
    // the plan needs all four: each shows the required field's colour until filled
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eSuma, eData, eIleRat, eCoIle})
        e->SetRequired(true);
    WierszSzkoly(siatka, 0, 0, QStringLiteral("Suma należności:"), eSuma);
    WierszSzkoly(siatka, 0, 2, QStringLiteral("Pierwsza wpłata:"), eData);
    WierszSzkoly(siatka, 1, 0, QStringLiteral("Podziel na ile rat?"), eIleRat);
    WierszSzkoly(siatka, 1, 2, QStringLiteral("Co ile miesięcy?"), eCoIle);
    bOblicz = new QPushButton(QStringLiteral("Oblicz raty »"), this);
    bOblicz->setObjectName(QStringLiteral("bOblicz"));
    siatka->addWidget(bOblicz, 2, 3);
    mPlan = new QPlainTextEdit(QStringLiteral("- raty"), this);
    mPlan->setObjectName(QStringLiteral("mPlan"));
    mPlan->setReadOnly(true);
    mPlan->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    uklad->addWidget(mPlan, 1);
    bWprowadz = new QPushButton(QStringLiteral("Wprowadź te raty"), this);
    bWprowadz->setObjectName(QStringLiteral("bWprowadz"));
    uklad->addWidget(bWprowadz, 0, Qt::AlignRight);
    connect(bOblicz, &QPushButton::clicked, this, [this] { RunHandler([this] { Oblicz(); }); });
    connect(bWprowadz, &QPushButton::clicked, this, [this] { RunHandler([this] { bWprowadzClick(); }); });
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{eSuma, eData, eIleRat, eCoIle})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // Fields may be preset before the window appears, and no plan is wanted until all of
            // them are in.
            if (pokazany_)
                RunHandler([this] { Oblicz(); });
        });
}

// Frees the instalments still held here; after an accepted PodzielNaRaty the list is already
// empty.
TeNaleznosc_Raty::~TeNaleznosc_Raty() { Wynik.Zwolnij(); }

void TeNaleznosc_Raty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Set before the call because Oblicz returns at once while this is false.
    pokazany_ = true;
    RunHandler([this] { Oblicz(); });
}

void TeNaleznosc_Raty::Oblicz()
{
    if (!pokazany_)
        return;
    // Each run creates new receivables, so the previous ones are deleted first.
    Wynik.Zwolnij();
    QString plan;
    // ObliczRaty runs once, before the first pass of the loop, and fills plan along the way; each
    // instalment's date is passed for both date arguments.
    for (const TRataPlanu& r : ObliczRaty(eSuma->GetValue(), eData->GetDate(), eIleRat->IntValue(), eCoIle->IntValue(), &plan))
        Wynik.Raty << TNaleznosc::CreateZDanymi(0, nullptr, false, r.Tytul, QString(), r.Kwota, r.Data, r.Data);
    Wynik.Plan = plan;
    mPlan->setPlainText(plan);
}

void TeNaleznosc_Raty::bWprowadzClick()
{
    // PodzielNaRaty checks this flag as well as the dialog's result code, so it must be set before
    // accept().
    Wynik.Zaakceptowane = true;
    accept();
}

void PodzielNaRaty(Currency suma, TDateTime data, int ileRat, int coIleMiesiecy, TNaleznoscRatyResult& wynik)
{
    // The old receivables are deleted before the struct is reset, since the reset alone would lose
    // their pointers. A cancelled dialog therefore leaves the caller an empty, unaccepted result.
    wynik.Zwolnij();
    wynik = TNaleznoscRatyResult();
    TeNaleznosc_Raty okno;
    okno.eSuma->SetValue(suma);
    okno.eData->SetDate(data);
    okno.eIleRat->SetIntValue(ileRat);
    okno.eCoIle->SetIntValue(coIleMiesiecy);
    if (okno.exec() != QDialog::Accepted || !okno.Wynik.Zaakceptowane)
        return;
    wynik.Zaakceptowane = true;
    wynik.Plan = okno.Wynik.Plan;
    // Ownership passes to the caller here. Without the clear() that follows, the dialog's
    // destructor would delete the objects the caller has just received.
    wynik.Raty = okno.Wynik.Raty;
    okno.Wynik.Raty.clear();
}

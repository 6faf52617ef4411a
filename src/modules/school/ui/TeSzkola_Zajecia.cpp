/*
 * Edits one lesson and its attendance list in a modal dialog. FormShow copies the lesson z_ into
 * the controls, and bGotoweClick checks the date and hour, writes the controls back and accepts.
 * bWstawZOfertyClick only prefills the controls from a chosen course, so its values wait for
 * Gotowe like typed ones. Attendance entries take another road: they are added to and edited in
 * the lesson's own list at once, and WypelnijObecnosci redraws the grid after each such step.
 */
#include "modules/school/ui/TeSzkola_Zajecia.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxStringList.h"
#include "modules/school/ui/woxSzkolaOkna.h"
#include "modules/school/wox_dm_Szkola.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TeSzkola_Zajecia::TeSzkola_Zajecia(TZajecia& zajecia, QWidget* owner) : TwoxForm(owner), z_(zajecia)
{
    setObjectName(QStringLiteral("TeSzkola_Zajecia"));
    setWindowTitle(QStringLiteral("Zajęcia"));
    resize(860, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* siatka = new QGridLayout;
    uklad->addLayout(siatka);
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    auto edit = [&](const char* n) { auto* e = new TwoxEdit(this); nazwij(e, n); return e; };
    eData = new TwoxDateEdit(this);
    nazwij(eData, "eData");
    eGodzina = new TwoxTimeEdit(this);
    nazwij(eGodzina, "eGodzina");
    eIleLekcji = new TwoxIntEdit(this);
    nazwij(eIleLekcji, "eIleLekcji");
    eIleLekcji->SetMin(1);
    eIleLekcji->SetMax(12);
    lbData = new QLabel(this);
    nazwij(lbData, "lbData");
    // The current grid row, raised by the last item placed in it: Godzina uses row 1 and leaves w
    // alone, then Ilość lekcji uses row 1 and moves w to 2.
    int w = 0;
    WierszSzkoly(siatka, w, 0, QStringLiteral("Data:"), eData);
    siatka->addWidget(lbData, w++, 2, 1, 2);
    WierszSzkoly(siatka, w, 0, QStringLiteral("Godzina:"), eGodzina);
    WierszSzkoly(siatka, w++, 2, QStringLiteral("Ilość lekcji:"), eIleLekcji);
    WierszSzkoly(siatka, w, 0, QStringLiteral("Grupa:"), cbGrupa = edit("cbGrupa"));
    WierszSzkoly(siatka, w++, 2, QStringLiteral("Sala:"), cbSala = edit("cbSala"));
    WierszSzkoly(siatka, w, 0, QStringLiteral("Prowadzący:"), eProwadzacy = edit("eProwadzacy"));
    WierszSzkoly(siatka, w++, 2, QStringLiteral("Przedmiot / język:"), cbJezyk = edit("cbJezyk"));
    WierszSzkoly(siatka, w, 0, QStringLiteral("Kurs:"), cbKurs = edit("cbKurs"));
    bWstawZOferty = new QPushButton(QStringLiteral("Wstaw z oferty"), this);
    nazwij(bWstawZOferty, "bWstawZOferty");
    siatka->addWidget(bWstawZOferty, w++, 3);
    auto* flagi = new QHBoxLayout;
    cbZrealizowane = new QCheckBox(QStringLiteral("zrealizowane"), this);
    nazwij(cbZrealizowane, "cbZrealizowane");
    cbIndywidualne = new QCheckBox(QStringLiteral("indywidualne"), this);
    nazwij(cbIndywidualne, "cbIndywidualne");
    cbOdwolane = new QCheckBox(QStringLiteral("odwołane"), this);
    nazwij(cbOdwolane, "cbOdwolane");
    for (QCheckBox* c : {cbZrealizowane, cbIndywidualne, cbOdwolane})
        flagi->addWidget(c);
    flagi->addStretch(1);
    siatka->addLayout(flagi, w++, 0, 1, 4);
    WierszSzkoly(siatka, w++, 0, QStringLiteral("Uwagi:"), eUwagi = edit("eUwagi"), 3);
    sg = new TwoxGrid(this);
    nazwij(sg, "sg");
    sg->SetColCount(5);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("imię i nazwisko"), QStringLiteral("O"), QStringLiteral("U"),
                          QStringLiteral("uwagi")});
    sg->SetColWidth(0, 32);
    sg->SetColWidth(1, 240);
    sg->SetColWidth(2, 40);
    sg->SetColWidth(3, 40);
    sg->SetColWidth(4, 240);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    auto* dol = new QHBoxLayout;
    bDodajObecnosc = new QPushButton(QStringLiteral("Dodaj do listy obecności"), this);
    nazwij(bDodajObecnosc, "bDodajObecnosc");
    dol->addWidget(bDodajObecnosc);
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    nazwij(bGotowe, "bGotowe");
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    // The key of the room dictionary is written without Polish letters, unlike the one for
    // languages. Both must match the keys used in bGotoweClick, or new entries would go to another
    // dictionary than the one offered here.
    cbSala->SetSlownik(SlownikSzkoly(QStringLiteral("Szkola-Sale")));
    cbJezyk->SetSlownik(SlownikSzkoly(QStringLiteral("Szkoła-Języki")));
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(bWstawZOferty, &QPushButton::clicked, this, [this] { RunHandler([this] { bWstawZOfertyClick(); }); });
    connect(bDodajObecnosc, &QPushButton::clicked, this, [this] { RunHandler([this] { bDodajObecnoscClick(); }); });
    eData->OnChange = [this](T_woxEdit*) { RunHandler([this] { eDataChange(); }); };
    // The double click edits the entry itself, and the refill then shows its new marks and
    // remarks.
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            WypelnijObecnosci();
        });
    };
    FormShow();
}

// The lesson made here is bound to z_ first and then owned by wlasne_, so it is deleted with the
// window; a caller's lesson is not.
TeSzkola_Zajecia::TeSzkola_Zajecia(QWidget* owner) : TeSzkola_Zajecia(*new TZajecia(), owner) { wlasne_.reset(&z_); }

// Swaps the grid's content for an empty list while the lesson still exists. The body runs before
// wlasne_ is destroyed, and the grid, a child widget, goes even later, so without this it would
// hold rows of deleted entries.
TeSzkola_Zajecia::~TeSzkola_Zajecia()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

bool TeSzkola_Zajecia::Pokaz(TZajecia& zajecia)
{
    TeSzkola_Zajecia okno(zajecia);
    return okno.exec() == QDialog::Accepted;
}

void TeSzkola_Zajecia::FormShow()
{
    eData->SetDate(z_.Data());
    eGodzina->SetTime(HHMMToTime(z_.Godzina()));
    // A lesson with a count of zero or less is shown as 1, the lowest value the field is set to
    // accept.
    eIleLekcji->SetIntValue(z_.IleLekcji() > 0 ? z_.IleLekcji() : 1);
    cbGrupa->setText(z_.Grupa());
    cbSala->setText(z_.Sala());
    eProwadzacy->setText(z_.Lektor());
    cbJezyk->setText(z_.Jezyk());
    cbKurs->setText(z_.Kurs());
    cbZrealizowane->setChecked(z_.Zrealizowane());
    cbIndywidualne->setChecked(z_.Indywidualne());
    cbOdwolane->setChecked(z_.Odwolane());
    eUwagi->setText(z_.Uwagi());
    // Called directly, so the label beside the date does not depend on SetDate raising OnChange.
    eDataChange();
    WypelnijObecnosci();
}

void TeSzkola_Zajecia::WypelnijObecnosci()
{
    WypelnijTabeleKlasy(&TObecnosc::StaticClass(), sg, z_.Obecnosci(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* o = dynamic_cast<TObecnosc*>(obj);
                            if (!o)
                                return;
                            g->PutText(row, 1, o->Imie() + QLatin1Char(' ') + o->Nazwisko());
                            // the marks sort as numbers: the present (excused) ones come together
                            KomorkaLiczby(g, row, 2, o->Obecny() ? 1 : 0, o->Obecny() ? QStringLiteral("O") : QString());
                            KomorkaLiczby(g, row, 3, o->Usprawiedliwiony() ? 1 : 0,
                                          o->Usprawiedliwiony() ? QStringLiteral("U") : QString());
                            g->PutText(row, 4, o->Uwagi());
                        });
}

void TeSzkola_Zajecia::eDataChange()
{
    // A date of 0 means that the field holds no usable date, and the label then asks for one
    // instead of naming a weekday.
    const TDateTime d = eData->GetDate();
    lbData->setText(d == 0 ? QStringLiteral("- wpisz poprawną datę!")
                           : FormatDatePL(QStringLiteral("dddd"), d) + QStringLiteral(" - ") + ElapsedText(0, d));
}

void TeSzkola_Zajecia::bWstawZOfertyClick()
{
    // Leaving the choice without a course changes nothing. Otherwise the course replaces what the
    // matching controls held, but the date, hour, remarks and the other two flags stay as they
    // were.
    TKurs* k = WybierzKurs();
    if (!k)
        return;
    cbIndywidualne->setChecked(k->Indywidualne());
    cbKurs->setText(k->Nazwa());
    cbJezyk->setText(k->Jezyk());
    eProwadzacy->setText(k->Lektor());
    cbGrupa->setText(k->Grupa());
    cbSala->setText(k->Sala());
    eIleLekcji->SetIntValue(k->PoIleLekcji());
}

void TeSzkola_Zajecia::bDodajObecnoscClick()
{
    // The entry is created for this lesson and goes to the lesson's own list, so it does not wait
    // for Gotowe.
    DodajIPokaz(sg, z_.Obecnosci(), new TObecnosc(0, &z_), false);
    WypelnijObecnosci();
}

void TeSzkola_Zajecia::bGotoweClick()
{
    // Checked before the first setter, so a refusal leaves the lesson as it was. The hour is
    // compared in HHMM form: 8:30 gives 830, while 0:00 gives 0 and is refused like an empty
    // field.
    RaiseIf(eData->GetDate() == 0 || TimeToHHMM(eGodzina->GetTime()) == 0, QStringLiteral("Musisz podać datę i godzinę zajęć!"));
    z_.Lock();
    z_.SetData(eData->GetDate());
    z_.SetGodzina(TimeToHHMM(eGodzina->GetTime()));
    z_.SetIleLekcji(eIleLekcji->IntValue());
    z_.SetGrupa(cbGrupa->text().trimmed());
    z_.SetSala(cbSala->text().trimmed());
    z_.SetLektor(eProwadzacy->text().trimmed());
    z_.SetJezyk(cbJezyk->text().trimmed());
    z_.SetKurs(cbKurs->text().trimmed());
    z_.SetZrealizowane(cbZrealizowane->isChecked());
    z_.SetIndywidualne(cbIndywidualne->isChecked());
    z_.SetOdwolane(cbOdwolane->isChecked());
    z_.SetUwagi(eUwagi->text());
    z_.Unlock();
    accept();
    // accept() only sets the result and hides the dialog, so the code after it still runs. The
    // dictionaries get the trimmed texts read back from the lesson.
    if (T_Slownik* s = SlownikSzkoly(QStringLiteral("Szkola-Sale")))
        DodajDoSlownika(s, z_.Sala());
    if (T_Slownik* s = SlownikSzkoly(QStringLiteral("Szkoła-Języki")))
        DodajDoSlownika(s, z_.Jezyk());
}

/*
 * Edits one person's TDane in two property grids whose rows are bound to the record by property
 * name. EdytujOsobe is the usual way in: it locks the record, Ustaw prepares the address and has
 * Zbuduj make the rows, and the modal loop runs until the window closes. The tax office can be
 * typed in its rows or picked from a list by bUrzadClick. bGotoweClick is the only path here that
 * accepts the window, after it has checked and completed the record. The window works on the
 * caller's record itself, so the record must outlive it.
 */
#include "staff/ui/TeDaneOsoby.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "registers/algo.h"
#include "registers/woxBanki.h"
#include "staff/woxUmowy.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TeDaneOsoby::TeDaneOsoby(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDaneOsoby"));
    setWindowTitle(QStringLiteral("Dane osoby"));
    setMinimumSize(820, 520);
    auto* uklad = new QVBoxLayout(this);
    auto* siatki = new QHBoxLayout;
    sgOsoba = new TwoxPropGrid(this);
    sgOsoba->setObjectName(QStringLiteral("sgOsoba"));
    sgAdres = new TwoxPropGrid(this);
    sgAdres->setObjectName(QStringLiteral("sgAdres"));
    for (TwoxPropGrid* g : {sgOsoba, sgAdres}) {
        g->setMinimumWidth(380);
        siatki->addWidget(g, 1);
    }
    uklad->addLayout(siatki, 1);
    auto* uwaga = new QLabel(QStringLiteral("Imię, nazwisko, PESEL, adres zamieszkania i urząd skarbowy trafiają do umowy, "
                                            "rachunku i informacji PIT-11."),
                             this);
    uwaga->setWordWrap(true);
    uklad->addWidget(uwaga);
    auto* dol = new QHBoxLayout;
    bUrzad = new QPushButton(QStringLiteral("Wybierz urząd skarbowy dla PIT"), this);
    bUrzad->setObjectName(QStringLiteral("bUrzad"));
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(110);
    dol->addWidget(bUrzad);
    dol->addStretch(1);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
    connect(bUrzad, &QPushButton::clicked, this, [this] { RunHandler([this] { bUrzadClick(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

TeDaneOsoby::~TeDaneOsoby()
{
    // The rows are dropped while the grids still exist: Qt deletes the child widgets only after
    // this body has run.
    for (TwoxPropGrid* g : {sgOsoba, sgAdres})
        g->ClearItems();
}

// Null is allowed and leaves both grids empty. For a real record the address is prepared before
// Zbuduj, so that the rows start from the result.
void TeDaneOsoby::Ustaw(TDane* dane)
{
    dane_ = dane;
    if (dane_)
        RozdzielAdresOsoby(*dane_);
    Zbuduj();
}

void TeDaneOsoby::Zbuduj()
{
    TDane* d = dane_;
    // Cleared before anything is added, so a second call replaces the rows instead of doubling
    // them, and a null record does not leave rows of the previous one.
    sgOsoba->ClearItems();
    sgAdres->ClearItems();
    if (!d)
        return;
    sgOsoba->AddNaglowek(QStringLiteral("OSOBA"));
    sgOsoba->AddProp(QStringLiteral("Imię"), d, QStringLiteral("Imie"), pkString, false);
    sgOsoba->AddProp(QStringLiteral("Nazwisko"), d, QStringLiteral("Nazwisko"), pkString, false);
    // Rows made with AddPropKind also name the kind of number or address they hold (PESEL, NIP,
    // e-mail, IBAN); plain AddProp rows carry no such kind.
    sgOsoba->AddPropKind(QStringLiteral("PESEL"), d, QStringLiteral("PESEL"), pkString, algoPESEL, false);
    sgOsoba->AddProp(QStringLiteral("Data urodzenia"), d, QStringLiteral("DataUrodzenia"), pkData, false);
    sgOsoba->AddProp(QStringLiteral("Numer dowodu osobistego"), d, QStringLiteral("Dowod"), pkString, false);
    sgOsoba->AddPropKind(QStringLiteral("NIP (gdy prowadzi firmę)"), d, QStringLiteral("NIP"), pkString, algoNIP, false);
    sgOsoba->AddNaglowek(QStringLiteral("KONTAKT I WYPŁATA"));
    sgOsoba->AddProp(QStringLiteral("Telefon"), d, QStringLiteral("telefon"), pkString, false);
    sgOsoba->AddPropKind(QStringLiteral("E-mail"), d, QStringLiteral("email"), pkString, algoEmail, false);
    sgOsoba->AddPropKind(QStringLiteral("Numer konta"), d, QStringLiteral("Konto"), pkString, algoIBAN, false);
    sgOsoba->Rebuild();

    sgAdres->AddNaglowek(QStringLiteral("ADRES ZAMIESZKANIA"));
    // Caption first, then the property name in TDane, in the order of display. The two can differ:
    // "Miejscowość" edits Miasto and "Kod pocztowy" edits Kod, so a caption may be reworded freely
    // while the second string must stay a property name.
    const QList<QPair<QString, QString>> adres{{QStringLiteral("Kraj"), QStringLiteral("Kraj")},
                                               {QStringLiteral("Województwo"), QStringLiteral("Wojewodztwo")},
                                               {QStringLiteral("Powiat"), QStringLiteral("Powiat")},
                                               {QStringLiteral("Gmina"), QStringLiteral("Gmina")},
                                               {QStringLiteral("Ulica"), QStringLiteral("Ulica")},
                                               {QStringLiteral("Numer domu"), QStringLiteral("NrDomu")},
                                               {QStringLiteral("Numer lokalu"), QStringLiteral("NrLokalu")},
                                               {QStringLiteral("Kod pocztowy"), QStringLiteral("Kod")},
                                               {QStringLiteral("Miejscowość"), QStringLiteral("Miasto")},
                                               {QStringLiteral("Poczta"), QStringLiteral("Poczta")}};
    for (const auto& [podpis, pole] : adres)
        sgAdres->AddProp(podpis, d, pole, pkString, false);
    sgAdres->AddNaglowek(QStringLiteral("URZĄD SKARBOWY"));
    sgAdres->AddProp(QStringLiteral("Urząd skarbowy dla PIT"), d, QStringLiteral("UrzadSkarbowy_PIT"), pkString, false);
    sgAdres->AddProp(QStringLiteral("- kod urzędu"), d, QStringLiteral("KodUrzedu_PIT"), pkString, false);
    sgAdres->Rebuild();
}

void TeDaneOsoby::bUrzadClick()
{
    TWybierzUrzad w;
    // The present code and name go in as the starting choice, and the answer comes back in w.
    // Needs a record set by Ustaw, as dane_ is dereferenced without a test.
    WybierzUrzadSkarbowy(QStringLiteral("Wybierz urząd skarbowy dla PIT"), dane_->KodUrzedu_PIT(), dane_->UrzadSkarbowy_PIT(), w);
    if (!w.OK)
        return;
    // Code and name are written together so that they describe the same office. The record changes
    // behind the grid's back here, hence the refresh of its texts.
    dane_->SetKodUrzedu_PIT(w.Kod);
    dane_->SetUrzadSkarbowy_PIT(w.Nazwa);
    sgAdres->RefreshTexts();
}

void TeDaneOsoby::bGotoweClick()
{
    // Comes first, so that a value still being typed in a row is in the record before the checks
    // read it.
    for (TwoxPropGrid* g : {sgOsoba, sgAdres})
        g->ApplyEdits();
    // Trimmed, so a name of spaces alone counts as missing.
    if (dane_->Imie().trimmed().isEmpty() || dane_->Nazwisko().trimmed().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Podaj imię i nazwisko osoby.")});
    // Runs before BrakiDanychOsoby, which therefore judges the completed record. The refresh shows
    // the result in case the window stays open.
    UzupelnijDaneOsoby(*dane_);
    sgOsoba->RefreshTexts();
    sgAdres->RefreshTexts();
    const QStringList braki = BrakiDanychOsoby(*dane_);
    // The question is asked only when something is lacking, with one line for each item. Answering
    // no returns without accept, so the window stays open for corrections.
    if (!braki.isEmpty() &&
        !MsgAskJoin({QStringLiteral("Czy chcesz kontynuować? Niektóre dane mogą nie być prawidłowe."), QStringLiteral("\r\n"),
                     braki.join(QStringLiteral("\r\n"))}))
        return;
    accept();
}

bool TeDaneOsoby::EdytujOsobe(TDane& dane)
{
    // Each Lock is paired with one Unlock on both ways out; the catch unlocks and passes the
    // exception on.
    dane.Lock();
    bool ok = false;
    try {
        // Lives inside the try block, so the window and its rows are gone before the record is
        // unlocked.
        TeDaneOsoby okno(TwoxForm::MainForm);
        okno.Ustaw(&dane);
        ok = okno.exec() == QDialog::Accepted;
    } catch (...) {
        dane.Unlock();
        throw;
    }
    dane.Unlock();
    return ok;
}

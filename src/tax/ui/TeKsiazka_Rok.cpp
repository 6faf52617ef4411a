/*
 * Shows one book year as rows of a property grid and, on confirmation, copies its tax parameters
 * down to the months. FormShow binds the rows to the year item by property name, bOKClick writes
 * pending edits into that item, and PrzekazParametryRoku then reads them back from it, so the
 * edits must be applied first. The yearly export finishes through the same confirmation. The year
 * is held by reference and must outlive the window.
 */
#include "tax/ui/TeKsiazka_Rok.h"

#include "shell/woxAplikacja.h"
#include "tax/woxMiesiacKsiazka.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void PrzekazParametryRoku(TMiesiacKsiazka& rok)
{
    // Leaving here also skips the recalculation, of the year as well as of the months.
    if (!rok.RokWszystkieOtwarte())
        return;
    rok.Lock();
    rok.SetWymagaPrzeliczenia(true);
    rok.Unlock();
    for (int mm = 1; mm <= 12; ++mm) {
        // A month that does not exist yet is skipped; the others and the year are still processed.
        TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(rok.RR(), mm);
        if (!m)
            continue;
        m->Lock();
        // A setter that throws must not leave the month locked. The exception goes on to the
        // caller, so later months keep their old parameters while earlier ones already have the
        // new ones.
        try {
            m->SetJestStalaZaliczka(rok.JestStalaZaliczka());
            m->SetStalaZaliczka(rok.StalaZaliczka());
            m->SetPodatekLiniowy(rok.PodatekLiniowy());
            m->SetStrataZeszlegoRoku(rok.StrataZeszlegoRoku());
            m->Set_Kwartalne(rok._Kwartalne());
            m->SetWymagaPrzeliczenia(true);
            // Cleared in each month rather than copied from the year, unlike the parameters above.
            m->SetMegaBoolean(10, false);   // x_PlacicMaleZaliczki
        } catch (...) {
            m->Unlock();
            throw;
        }
        m->Unlock();
        // Runs after Unlock, with the new parameters in place. The year follows after the loop,
        // once its months are recalculated.
        m->Przelicz();
    }
    rok.Przelicz();
}

TeKsiazka_Rok::TeKsiazka_Rok(TMiesiacKsiazka& rok, QWidget* owner) : TwoxForm(owner), rok_(rok)
{
    setObjectName(QStringLiteral("TeKsiazka_Rok"));
    setWindowTitle(QStringLiteral("Rok"));
    resize(520, 520);
    auto* uklad = new QVBoxLayout(this);
    uf = new TwoxPropGrid(this);
    uf->setObjectName(QStringLiteral("uf"));
    uklad->addWidget(uf, 1);
    auto* pasek = new QHBoxLayout;
    bJPK = new QPushButton(QStringLiteral("JPK_PKPiR roczny"), this);
    bJPK->setObjectName(QStringLiteral("bJPK"));
    pasek->addWidget(bJPK);
    pasek->addStretch(1);
    bOK = new QPushButton(QStringLiteral("Gotowe"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    pasek->addWidget(bOK);
    uklad->addLayout(pasek);
    connect(bOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bOKClick(); }); });
    connect(bJPK, &QPushButton::clicked, this, [this] { RunHandler([this] { bJPKClick(); }); });
}

// The rows point at the year item, so they are dropped while the grid, a child widget deleted
// later by the base class, still exists.
TeKsiazka_Rok::~TeKsiazka_Rok() { uf->ClearItems(); }

bool TeKsiazka_Rok::Pokaz(TMiesiacKsiazka& rok)
{
    TeKsiazka_Rok okno(rok);
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

void TeKsiazka_Rok::FormShow()
{
    setWindowTitle(rok_.NazwaMiesiaca());
    uf->ClearItems();
    // Read once for the whole build: locked rows stay as they are until FormShow runs again.
    const bool parametry = rok_.MoznaZmienicParametry();
    TMiesiacKsiazka* r = &rok_;
    uf->AddProp(QStringLiteral("Rok"), r, QStringLiteral("NazwaMiesiaca"), pkString, true);
    uf->AddProp(QStringLiteral("Zamknięty?"), r, QStringLiteral("Zamkniety"), pkBoolean, true);
    uf->AddProp(QStringLiteral("- wszystkie miesiące otwarte"), r, QStringLiteral("RokWszystkieOtwarte"), pkBoolean, true);
    uf->AddProp(QStringLiteral("- wszystkie miesiące zamknięte"), r, QStringLiteral("RokWszystkieZamkniete"), pkBoolean, true);
    uf->AddProp(QStringLiteral("Można zmienić parametry podatkowe?"), r, QStringLiteral("MoznaZmienicParametry"), pkBoolean, true);
    uf->AddProp(QStringLiteral("Wymaga przeliczenia?"), r, QStringLiteral("WymagaPrzeliczenia"), pkBoolean,
                rok_.RokWszystkieZamkniete());
    // Both quarterly rows appear only if the year already has _Kwartalne set; only the second can
    // be edited, and it is the value handed to the months.
    if (rok_._Kwartalne()) {
        uf->AddProp(QStringLiteral("Rozliczenie kwartalne?"), r, QStringLiteral("Kwartalne"), pkBoolean, true);
        uf->AddProp(QStringLiteral("- Kwartalne?"), r, QStringLiteral("_Kwartalne"), pkBoolean, !parametry);
    }
    uf->AddProp(QStringLiteral("Podatek liniowy"), r, QStringLiteral("PodatekLiniowy"), pkBoolean, !parametry);
    uf->AddProp(QStringLiteral("Narzuć stałą zaliczkę"), r, QStringLiteral("JestStalaZaliczka"), pkBoolean, !parametry);
    uf->AddProp(QStringLiteral("- stała zaliczka:"), r, QStringLiteral("StalaZaliczka"), pkZlGr, !parametry);
    // Follows the closed state of the year, not the parametry flag that governs the rows around
    // it.
    uf->AddProp(QStringLiteral("Strata zeszłego roku:"), r, QStringLiteral("StrataZeszlegoRoku"), pkZlGr, rok_.Zamkniety());
    uf->AddProp(QStringLiteral("Spis z natury na początek roku:"), r, QStringLiteral("Spis_PoczatekRoku"), pkZlGr, !parametry);
    uf->AddProp(QStringLiteral("Podatek zapłacono"), r, QStringLiteral("PodatekZaplacony"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Data zapłaty podatku"), r, QStringLiteral("DataZaplatyPodatku"), pkDataStosunek, false);
    uf->AddProp(QStringLiteral("Uwagi"), r, QStringLiteral("Uwagi"), pkString, false);
    uf->Rebuild();
}

void TeKsiazka_Rok::bOKClick()
{
    uf->ApplyEdits();
    PrzekazParametryRoku(rok_);
    accept();
}

void TeKsiazka_Rok::bJPKClick()
{
    const TwoxInputCheckResult r =
        woxInputCheck(QStringLiteral("Eksport rocznego JPK_PKPIR"), QStringLiteral("Fiskalny"), false, QString(), false, QString(), false);
    // Cancelling the question leaves the year untouched and the window open.
    if (!r.ok)
        return;
    rok_.GenerujJPK(r.check1);
    bOKClick();
    hide();
    UruchomOkno(QStringLiteral("TeJPK"));
}

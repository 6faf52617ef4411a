/*
 * Edits one book entry in four property grids bound directly to the entry's properties. FormShow
 * must run before the window is shown, because it fills the grids and sets the state of the button
 * and the warning; Pokaz does this. The month's open or closed state is checked there and again in
 * bGotoweClick, which applies all the grids before accepting. The entry is held by reference and
 * must outlive the window.
 */
#include "tax/ui/TeKsiazka_Wpis.h"

#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "registers/algo.h"
#include "shell/woxSlowniki.h"
#include "tax/woxMiesiacKsiazka.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TeKsiazka_Wpis::TeKsiazka_Wpis(TWpisKsiazki& wpis, QWidget* owner) : TwoxForm(owner), wpis_(wpis)
{
    setObjectName(QStringLiteral("TeKsiazka_Wpis"));
    setWindowTitle(QStringLiteral("Wpis Książki"));
    resize(1180, 600);
    auto* uklad = new QVBoxLayout(this);
    bUwaga = new QLabel(this);
    bUwaga->setObjectName(QStringLiteral("bUwaga"));
    bUwaga->setWordWrap(true);
    // The text is fixed here, while FormShow decides for each entry whether the label is visible.
    bUwaga->setText(QStringLiteral("To jest wpis automatyczny.\nTen wpis zostanie automatycznie zmieniony podczas zasysania. "
                                   "Jeśli chcesz poprawić dane, popraw raczej dane źródłowe, które były podstawą stworzenia "
                                   "tego wpisu. Kliknij, aby mimo wszystko edytować ten wpis."));
    bUwaga->setStyleSheet(QStringLiteral("background:#fff3c4; padding:4px;"));
    bUwaga->hide();
    uklad->addWidget(bUwaga);
    auto* siatka = new QGridLayout;
    // Each grid gets the window as its parent, which deletes it; the object name matches the field
    // name.
    auto grid = [this](const char* nazwa) {
        auto* g = new TwoxPropGrid(this);
        g->setObjectName(QString::fromLatin1(nazwa));
        return g;
    };
    uWpis = grid("uWpis");
    uPrzychody = grid("uPrzychody");
    uKoszty = grid("uKoszty");
    uDodatki = grid("uDodatki");
    // Three columns: the entry on the left and the extras on the right span both rows, with income
    // above costs in the middle. Only row 1 has a stretch factor, so spare height goes to the
    // longer cost grid.
    siatka->addWidget(uWpis, 0, 0, 2, 1);
    siatka->addWidget(uPrzychody, 0, 1);
    siatka->addWidget(uKoszty, 1, 1);
    siatka->addWidget(uDodatki, 0, 2, 2, 1);
    siatka->setRowStretch(1, 2);
    uklad->addLayout(siatka, 1);
    auto* pasek = new QHBoxLayout;
    pasek->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    pasek->addWidget(bGotowe);
    uklad->addLayout(pasek);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// The rows of all four grids refer to the entry, so they are cleared here, before the base class
// destroys the grids as child widgets.
TeKsiazka_Wpis::~TeKsiazka_Wpis()
{
    for (TwoxPropGrid* g : {uWpis, uPrzychody, uKoszty, uDodatki})
        g->ClearItems();
}

// Blocks until the window closes and returns true only after bGotoweClick has reached accept;
// closing the window in another way gives false.
bool TeKsiazka_Wpis::Pokaz(TWpisKsiazki& wpis)
{
    TeKsiazka_Wpis okno(wpis);
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

// An entry without a month counts as open, so it can be edited and confirmed. Callers that need
// the month itself must still check the pointer for null.
bool TeKsiazka_Wpis::MiesiacOtwarty() const
{
    TwoxMiesiacPodatkowy* m = wpis_.MiesiacLubNic();
    return !m || !m->Zamkniety();
}

// Rebuilds everything from the entry's present state. Each grid is cleared before its rows are
// added, so calling this again does not double them. Which rows exist and which are locked is
// decided here and does not follow later edits until the next call.
void TeKsiazka_Wpis::FormShow()
{
    TWpisKsiazki* w = &wpis_;
    TwoxMiesiacPodatkowy* m = wpis_.MiesiacLubNic();
    const bool otwarty = MiesiacOtwarty();
    uWpis->ClearItems();
    if (m) {
        uWpis->AddNaglowek(QStringLiteral("Nagłówek"));
        // The number exists only within a month, so an entry without one has no such row. It can
        // be typed over only when the month is a correction; otherwise it is shown read-only.
        uWpis->AddProp(QStringLiteral("[1] Lp Numer wpisu w Książce"), w, QStringLiteral("Numer"), pkInteger, !m->Korekta());
    }
    uWpis->AddNaglowek(QStringLiteral("Zdarzenie"));
    uWpis->AddProp(QStringLiteral("[2] Data zdarzenia gospodarczego"), w, QStringLiteral("DataZdarzenia"), pkDataStosunek, false);
    uWpis->AddProp(QStringLiteral("[3] Nr dowodu księgowego"), w, QStringLiteral("NumerDokumentu"), pkString, false);
    uWpis->AddPropKind(QStringLiteral("Numer faktury KSEF"), w, QStringLiteral("NumerFakturyKSEF"), pkString, algoFakturaKSEF,
                       false);
    uWpis->AddProp(QStringLiteral("[4] Kontrahent: imię i nazwisko (firma)"), w, QStringLiteral("NazwaKontrahenta"), pkString, false);
    uWpis->AddProp(QStringLiteral("[5] Kontrahent: adres"), w, QStringLiteral("AdresKontrahenta"), pkString, false);
    uWpis->AddSlownik(QStringLiteral("[6] Opis zdarzenia gospodarczego"), w, QStringLiteral("OpisZdarzenia"),
                      SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego")), false);
    uWpis->AddNaglowek(QStringLiteral("Podsumowanie"));
    // The test is on the sum, not on its parts: with 100.00 in [7] and 0.00 in [8] the row shows
    // 100.00, while 50.00 and -50.00 cancel out and hide it. The purchases row below works the
    // same way, but [14] is shown even at zero.
    if (!w->SumaPrzychodu().isZero())
        uWpis->AddProp(QStringLiteral("[9] Przychód: razem przychód (7+8)"), w, QStringLiteral("SumaPrzychodu"), pkZlGr, true);
    if (!w->RazemZakupy().isZero())
        uWpis->AddProp(QStringLiteral("Razem zakupy (10+11)"), w, QStringLiteral("RazemZakupy"), pkZlGr, true);
    uWpis->AddProp(QStringLiteral("[14] Razem wydatki (12+13)"), w, QStringLiteral("RazemWydatki"), pkZlGr, true);
    uWpis->Rebuild();

    uPrzychody->ClearItems();
    uPrzychody->AddNaglowek(QStringLiteral("Przychody"));
    uPrzychody->AddProp(QStringLiteral("[7] Wartość sprzedanych towarów i usług"), w, QStringLiteral("SprzedazHandlowa"), pkZlGr, false);
    uPrzychody->AddProp(QStringLiteral("[8] Pozostałe przychody"), w, QStringLiteral("PozostalePrzychody"), pkZlGr, false);
    uPrzychody->Rebuild();

    uKoszty->ClearItems();
    uKoszty->AddNaglowek(QStringLiteral("Koszty"));
    uKoszty->AddProp(QStringLiteral("[10] Zakup towarów handlowych i materiałów"), w, QStringLiteral("ZakupTowarow"), pkZlGr, false);
    uKoszty->AddProp(QStringLiteral("[11] Koszty uboczne zakupu"), w, QStringLiteral("KosztUboczny"), pkZlGr, false);
    uKoszty->AddNaglowek(QStringLiteral("Wydatki"));
    uKoszty->AddProp(QStringLiteral("[12] Wynagrodzenia w gotówce i w naturze"), w, QStringLiteral("Wynagrodzenia"), pkZlGr, false);
    uKoszty->AddProp(QStringLiteral("[13] Pozostałe wydatki"), w, QStringLiteral("PozostaleWydatki"), pkZlGr, false);
    uKoszty->AddProp(QStringLiteral("[15] Inne"), w, QStringLiteral("Inne"), pkZlGr, false);
    uKoszty->AddNaglowek(QStringLiteral("Koszty działalności badawczo-rozwojowej"));
    uKoszty->AddProp(QStringLiteral("[16A] B+R: opis kosztu"), w, QStringLiteral("OpisBR"), pkString, false);
    uKoszty->AddProp(QStringLiteral("[16B] B+R: wartość kosztu"), w, QStringLiteral("KosztyBR"), pkZlGr, false);
    uKoszty->Rebuild();

    uDodatki->ClearItems();
    uDodatki->AddNaglowek(QStringLiteral("Uwagi"));
    uDodatki->AddProp(QStringLiteral("[17] Uwagi"), w, QStringLiteral("Uwagi"), pkString, false);
    uDodatki->AddNaglowek(QStringLiteral("Podstawa wpisu"));
    // Both dates are locked in a closed month. The other rows do not look at this state; there the
    // disabled button and the check in bGotoweClick stop the confirmation.
    uDodatki->AddProp(QStringLiteral("Data wpisu:"), w, QStringLiteral("DataWpisu"), pkDataStosunek, !otwarty);
    uDodatki->AddProp(QStringLiteral("Data dokumentu"), w, QStringLiteral("DataDokumentu"), pkDataStosunek, !otwarty);
    // The row exists only while the entry is automatic, so the mark can be taken off in this
    // window but not put on.
    if (w->Automatyczny())
        uDodatki->AddProp(QStringLiteral("Automatyczny"), w, QStringLiteral("Automatyczny"), pkBoolean, false);
    uDodatki->AddPropIfSet(QStringLiteral("Zassany z:"), w, QStringLiteral("ZassanyZ"), pkString);
    uDodatki->AddPropIfSet(QStringLiteral("GUID dokumentu"), w, QStringLiteral("GUID_Dokumentu"), pkString);
    uDodatki->AddNaglowek(QStringLiteral("Dodatkowe"));
    // Holds an amount, not a yes or no like the rows that follow it.
    uDodatki->AddProp(QStringLiteral("Pomiń przy obliczaniu składki zdrowotnej"), w, QStringLiteral("PominDlaZdrowotnej"), pkZlGr, false);
    uDodatki->AddProp(QStringLiteral("Spis z natury"), w, QStringLiteral("Spis_z_Natury"), pkBoolean, false);
    uDodatki->AddProp(QStringLiteral("Typ kosztu: Ubezpieczenie społeczne"), w, QStringLiteral("Koszt_ZUS_spoleczne"), pkBoolean, false);
    uDodatki->AddProp(QStringLiteral("Typ kosztu: Ubezpieczenie zdrowotne"), w, QStringLiteral("Koszt_ZUS_zdrowotne"), pkBoolean, false);
    uDodatki->AddProp(QStringLiteral("Amortyzacja"), w, QStringLiteral("Amortyzacja"), pkBoolean, false);
    uDodatki->Rebuild();

    // The button follows the month and the warning follows the entry, independently: an automatic
    // entry in an open month shows the warning and can still be confirmed.
    bGotowe->setEnabled(otwarty);
    bUwaga->setVisible(w->Automatyczny());
}

void TeKsiazka_Wpis::bGotoweClick()
{
    // Checked again because this method is public and can be called without the button. No return
    // follows the message, so the refusal relies on MsgErrorAbortJoin not coming back; otherwise
    // the edits below would be applied and accepted.
    if (!MiesiacOtwarty()) {
        TwoxMiesiacPodatkowy* m = wpis_.MiesiacLubNic();
        MsgErrorAbortJoin({QStringLiteral("Zmiany nie mogą zostać zaakceptowane!"), QStringLiteral("\r\n"),
                           m ? m->GetZnacznikText() : QString()});
    }
    // Edits still pending in any of the grids must reach the entry before accept ends the dialog.
    // If one grid throws, accept is not reached, but grids handled earlier have already written
    // their values.
    for (TwoxPropGrid* g : {uWpis, uPrzychody, uKoszty, uDodatki})
        g->ApplyEdits();
    accept();
}

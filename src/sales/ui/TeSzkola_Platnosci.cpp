/*
 * Lists settlements in a grid without knowing their class: the records, the text of each row and
 * the two link actions come from functions in SzkolaPlatnosciHooks. Refill passes the period, the
 * filter text and the chosen menu index to the list hook and shows what it returns. An unset list
 * hook gives an empty grid, while an unset action hook ends the click with a message. Refill waits
 * for SetRefilled(true), which showEvent calls once the menu exists.
 */
#include "sales/ui/TeSzkola_Platnosci.h"

#include "core/woxDefs.h"
#include "sales/woxListyModulow.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMenuLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {


// The callers go straight on to call the hook they have just found unset, so this must never
// return; the attribute holds only as long as MsgErrorAbortJoin does not return.
[[noreturn]] void szkolaNiedostepna()
{
    MsgErrorAbortJoin({QStringLiteral("Moduł szkoły nie jest jeszcze dostępny w tej wersji programu."), QStringLiteral("\r\n"),
                       QStringLiteral("Rozliczenia uczniów pojawią się razem z nim.")});
}

} // namespace

TeSzkola_Platnosci::TeSzkola_Platnosci(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeSzkola_Platnosci"));
    setWindowTitle(QStringLiteral("Szkoła - Płatności"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    cbJakie = new TWoxMenuLabel(this);
    cbJakie->setObjectName(QStringLiteral("cbJakie"));
    cbJakie->SetCaption(QStringLiteral("wszystkie płatności"));
    bDodajRozliczenie = LinkEdytora(this, QStringLiteral("Dodaj rozliczenie"), "bDodajRozliczenie");
    bKP = LinkEdytora(this, QStringLiteral("KP"), "bKP");
    lbFaktura = LinkEdytora(this, QStringLiteral("Faktura"), "lbFaktura");
    lbFaktura->setEnabled(false);
    // The element type is spelled out because the widgets have different classes and the compiler
    // could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{cbJakie, bDodajRozliczenie, bKP, lbFaktura})
        pasek->addWidget(w);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // the title of the list's print and export
    sg->SetNazwaTabeli(QStringLiteral("Wykaz płatności"));
    const QStringList naglowki{QStringLiteral("lp"),       QStringLiteral("data"),   QStringLiteral("kwota"),     QStringLiteral("OK"),
                               QStringLiteral("pozostaje"), QStringLiteral("imię"),  QStringLiteral("nazwisko"),  QStringLiteral("wiek"),
                               QStringLiteral("język"),    QStringLiteral("grupa"),  QStringLiteral("cena"),      QStringLiteral("do zapłaty"),
                               QStringLiteral("termin"),   QStringLiteral("płatnik")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // Of the 14 columns, numbered 0 to 13, the narrow one is "lp" and the wide one is "płatnik".
    // The widths go by position, so moving a header means changing the numbers here.
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == 0 ? 32 : i == 13 ? 200 : 85);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    bDodajRozliczenie->OnClick = [this](T_woxLabel*) { RunHandler([this] { bDodajRozliczenieClick(); }); };
    bKP->OnClick = [this](T_woxLabel*) { RunHandler([this] { bKPClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            // The edit may change what the row shows or whether it still matches the filter, so
            // the list is read again afterwards.
            EdytujWybrany(sg);
            Refill();
        });
    };
}

// Empties the grid before the window goes; the grid itself is destroyed later, with the other
// child widgets.
TeSzkola_Platnosci::~TeSzkola_Platnosci()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
}

void TeSzkola_Platnosci::showEvent(QShowEvent* event)
{
    // This runs on each show. The menu is built only when there is none yet, so the user's choice
    // is not reset, but the list is read again each time.
    TwoxForm::showEvent(event);
    // no item chosen yet: the caption stays "wszystkie płatności" and every settlement is listed
    if (!cbJakie->DropDownMenu())
        cbJakie->FillMenuFromArray({QStringLiteral("wszystkie rozliczenia"), QStringLiteral("nie zapłacone"), QStringLiteral("zaległości"),
                                    QStringLiteral("zapłacone")},
                                   -1, QString(), [this](T_WoxMenuLabel*) { RunHandler([this] { Refill(); }); });
    // Has to come before Refill, which returns while Refilled() is false.
    SetRefilled(true);
    RunHandler([this] { Refill(); });
}

void TeSzkola_Platnosci::Refill()
{
    if (!Refilled())
        return;
    // Stays empty when the list hook is unset; the fill below still runs and so clears rows left
    // from before.
    TwoxTempList lista;
    if (SzkolaPlatnosciHooks.Rozliczenia) {
        TDateTime od = 0, do_ = 0;
        if (GlownaBelka) {
            od = GlownaBelka->GetDataOd();
            do_ = GlownaBelka->GetDataDo();
        }
        // The menu index is passed on as it is and the hook turns it into a kind of settlement.
        // The order of the four texts in showEvent is therefore part of the agreement with the
        // hook.
        for (TWoxBaseObject* r : SzkolaPlatnosciHooks.Rozliczenia(od, do_, GlownyFiltr ? GlownyFiltr->text() : QString(),
                                                                  cbJakie->GetMenuIndex()))
            lista.DodajObiekt(r, false);
    }
    WypelnijTabele(sg, &lista, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       // The row hook is separate from the list hook, so it is tested on its own;
                       // without it the row gets no cell values.
                       if (obj && SzkolaPlatnosciHooks.Wiersz)
                           SzkolaPlatnosciHooks.Wiersz(g, *obj, row);
                   },
                   this);
}

void TeSzkola_Platnosci::bDodajRozliczenieClick()
{
    if (!SzkolaPlatnosciHooks.DodajRozliczenie)
        szkolaNiedostepna();
    SzkolaPlatnosciHooks.DodajRozliczenie(sg);
}

// The hook is tested before the selection, so an unset hook is reported even when no row is
// chosen.
void TeSzkola_Platnosci::bKPClick()
{
    if (!SzkolaPlatnosciHooks.WystawKP)
        szkolaNiedostepna();
    TWoxBaseObject* r = sg->CurrentObject();
    // r is dereferenced just below, so the message call has to leave the method.
    if (!r)
        MsgErrorAbort(QStringLiteral("Zaznacz rozliczenie w tabeli."));
    SzkolaPlatnosciHooks.WystawKP(*r);
}

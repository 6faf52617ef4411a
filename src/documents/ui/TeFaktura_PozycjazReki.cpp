/*
 * Builds and runs a modal window that edits one TTowar, usually a line of a document. The
 * constructor lays out and wires the widgets, FormShow fills them from the item through wczytaj,
 * eChange keeps the totals and hints in step with typing, and bGotoweClick checks the input before
 * zapisz writes it back. Ustaw has to come before the window is shown. The flag wczytano_ ties
 * this together: while it is false, changes in the fields are ignored. Typed values wait in the
 * widgets until zapisz, but picking goods or a promotion fund changes the item at once.
 */
#include "documents/ui/TeFaktura_PozycjazReki.h"

#include "core/woxTekstPola.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "core/woxStringList.h"
#include "core/woxTeksty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaVATmarza.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"
#include "shell/woxSlowniki.h"
#include "ui/woxCheckBox.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGroupBox.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Parts the heading from the details in the messages that bGotoweClick puts together.
const QString pozOknoCrlf = QStringLiteral("\r\n");
// All three bytes are equal, so the value means the same grey whichever order TColor keeps red and
// blue in.
constexpr TColor pozKolorSzary = 0xF9F9F9;   // RGB 249, 249, 249

// The parent owns the new edit, so callers keep a bare pointer and do not delete it. The name is
// read as Latin-1 and cannot carry letters such as "ł"; captions come as QString and can.
template <class E> E* pozEdit(QWidget* parent, const QString& caption, const char* name)
{
    auto* e = new E(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetLabeled(true);
    e->SetLabelCaption(caption);
    return e;
}

// When no dictionary is found under the name, the edit stays as it is and no error is raised, so a
// misspelt name shows up only as a field without its list.
void pozSlownik(T_woxEdit* e, const QString& nazwa)
{
    if (TSlownik* s = SlownikWgNazwy(nazwa))
        e->SetSlownik(s);
}

// A grid inside a group box, below its caption.
QGridLayout* pozSiatka(QWidget* box)
{
    auto* g = new QGridLayout(box);
    // The order is left, top, right, bottom: the 40 at the top is the room kept for the caption,
    // the other sides get 8.
    g->setContentsMargins(8, 40, 8, 8);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(22);
    return g;
}

} // namespace

// Only builds and wires: no item is known yet, so pozycja_ must not be read here and visibility
// that depends on the document is left to FormShow. The event filter goes on at the very end,
// because findChildren finds just the widgets that exist by then; a field created later would keep
// Enter, Esc and F3 to itself.
TeFaktura_PozycjazReki::TeFaktura_PozycjazReki(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFaktura_PozycjazReki"));
    setWindowTitle(QStringLiteral("Pozycja dokumentu"));
    auto* lay = new QVBoxLayout(this);
    lay->setSpacing(10);

    gbPodstawy = new TwoxGroupBox(this);
    gbPodstawy->setObjectName(QStringLiteral("gbPodstawy"));
    gbPodstawy->SetCaption(QStringLiteral("Pola zwązane z KSEF:"));
    QGridLayout* g = pozSiatka(gbPodstawy);
    eNazwa = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("Nazwa:"), "eNazwa");
    // QLineEdit applies the limit to setText as well as to typing, so a name loaded from the item
    // is held to 255 characters too.
    eNazwa->setMaxLength(255);
    g->addWidget(eNazwa, 0, 0, 1, 6);
    eIlosc = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Ilość:"), "eIlosc");
    eJm = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("Miara:"), "eJm");
    eCena = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Cena jednostkowa:"), "eCena");
    eRabatProc = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Rabat %"), "eRabatProc");
    eRabatProc->SetEmptyText(QStringLiteral("%"));
    eRabatKwotowy = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Rabat kwotowy:"), "eRabatKwotowy");
    eWartosc = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("Wartość:"), "eWartosc");
    // Output of eChange, not input: zapisz does not store it.
    eWartosc->SetReadOnly(true);
    eWartosc->SetAlignment(taRightJustify);
    g->addWidget(eIlosc, 1, 0);
    g->addWidget(eJm, 1, 1);
    g->addWidget(eCena, 1, 2);
    g->addWidget(eRabatProc, 1, 3);
    g->addWidget(eRabatKwotowy, 1, 4);
    g->addWidget(eWartosc, 1, 5);
    ePrzedKorekta_Ilosc = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Ilość przed korektą:"), "ePrzedKorekta_Ilosc");
    ePrzedKorekta_Ilosc->SetEmptyText(QStringLiteral("z ręki"));
    ePrzedKorekta_Cena = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Cena przed korektą:"), "ePrzedKorekta_Cena");
    ePrzedKorekta_Rabat = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("- przed korektą:"), "ePrzedKorekta_Rabat");
    ePrzedKorekta_Rabat->SetEmptyText(QStringLiteral("%"));
    eRabatPrzedKorektaKwotowy =
        pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Rabat kw. przed kor.:"), "eRabatPrzedKorektaKwotowy");
    // Columns 1 and 5 stay empty in this row so that each value from before the correction stands
    // right under its current counterpart: quantity in column 0, price in 2, percentage discount
    // in 3, discount amount in 4.
    g->addWidget(ePrzedKorekta_Ilosc, 2, 0);
    g->addWidget(ePrzedKorekta_Cena, 2, 2);
    g->addWidget(ePrzedKorekta_Rabat, 2, 3);
    g->addWidget(eRabatPrzedKorektaKwotowy, 2, 4);
    // Created by hand because its constructor takes the edit kind as a second argument, which
    // pozEdit does not pass.
    eStawkaVAT = new T_woxEdit(gbPodstawy, editStawkaVAT);
    eStawkaVAT->setObjectName(QStringLiteral("eStawkaVAT"));
    eStawkaVAT->SetLabeled(true);
    eStawkaVAT->SetLabelCaption(QStringLiteral("VAT:"));
    eIdStawkiKSEF = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("ID stawki KSEF:"), "eIdStawkiKSEF");
    eIdStawkiKSEF->setMaxLength(5);
    eIdStawkiKSEF->SetButton(true);
    bWstawStawkeKSEF = new QPushButton(QStringLiteral("Stawka KSEF"), gbPodstawy);
    bWstawStawkeKSEF->setObjectName(QStringLiteral("bWstawStawkeKSEF"));
    // Left empty here: pmStawkiKSEFPopup fills it whenever it is about to open. The button is its
    // parent and deletes it.
    pmStawkiKSEF = new QMenu(bWstawStawkeKSEF);
    bWstawStawkeKSEF->setMenu(pmStawkiKSEF);
    eKwotaAkcyzy = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Kwota akcyzy:"), "eKwotaAkcyzy");
    eKursWaluty = pozEdit<TwoxCalcEdit>(gbPodstawy, QStringLiteral("Kurs waluty:"), "eKursWaluty");
    eKursWaluty->SetReadOnly(true);
    g->addWidget(eStawkaVAT, 3, 0);
    g->addWidget(eIdStawkiKSEF, 3, 1);
    g->addWidget(bWstawStawkeKSEF, 3, 2);
    g->addWidget(eKwotaAkcyzy, 3, 3);
    g->addWidget(eKursWaluty, 3, 4);
    eNetto = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("Netto:"), "eNetto");
    eVAT = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("VAT:"), "eVAT");
    eBrutto = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("Brutto:"), "eBrutto");
    // These three show what eChange computes from price, quantity, discounts and rate; they are
    // not read back when saving.
    for (TwoxEdit* e : {eNetto, eVAT, eBrutto}) {
        e->SetReadOnly(true);
        e->SetAlignment(taRightJustify);
    }
    bMagazyn = new QPushButton(QStringLiteral("Wybierz » F3"), gbPodstawy);
    bMagazyn->setObjectName(QStringLiteral("bMagazyn"));
    g->addWidget(eNetto, 4, 0);
    g->addWidget(eVAT, 4, 1);
    g->addWidget(eBrutto, 4, 2);
    g->addWidget(bMagazyn, 4, 5);
    eEAN = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("Kod EAN / GTIN:"), "eEAN");
    ePKWiU = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("PKWiU:"), "ePKWiU");
    eCN = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("CN:"), "eCN");
    ePKOB = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("PKOB:"), "ePKOB");
    eGTU = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("GTU:"), "eGTU");
    eIndeks = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("Indeks:"), "eIndeks");
    g->addWidget(eEAN, 5, 0);
    g->addWidget(ePKWiU, 5, 1);
    g->addWidget(eCN, 5, 2);
    g->addWidget(ePKOB, 5, 3);
    g->addWidget(eGTU, 5, 4);
    g->addWidget(eIndeks, 5, 5);
    eOpis = pozEdit<TwoxEdit>(gbPodstawy, QStringLiteral("Dodatkowy opis pozycji:"), "eOpis");
    eOpis->setMaxLength(255);
    g->addWidget(eOpis, 6, 0, 1, 6);
    lay->addWidget(gbPodstawy);

    auto* pasek = new QHBoxLayout;
    cbUsluga = new TwoxCheckBox(this);
    cbUsluga->setObjectName(QStringLiteral("cbUsluga"));
    cbUsluga->SetCaption(QStringLiteral("to jest usługa"));
    cbZaliczkaMinus = new TwoxCheckBox(this);
    cbZaliczkaMinus->setObjectName(QStringLiteral("cbZaliczkaMinus"));
    cbZaliczkaMinus->SetCaption(QStringLiteral("zaliczka in minus"));
    cbZapiszDoMagazynu = new TwoxCheckBox(this);
    cbZapiszDoMagazynu->setObjectName(QStringLiteral("cbZapiszDoMagazynu"));
    cbZapiszDoMagazynu->SetCaption(QStringLiteral("do magazynu"));
    bRuchy = new QPushButton(QStringLiteral("Ruchy"), this);
    bRuchy->setObjectName(QStringLiteral("bRuchy"));
    bKsiegowanie = new QPushButton(QStringLiteral("Księgowanie"), this);
    bKsiegowanie->setObjectName(QStringLiteral("bKsiegowanie"));
    for (TwoxCheckBox* cb : {cbUsluga, cbZaliczkaMinus, cbZapiszDoMagazynu}) {
        // The box sizes itself to its caption; the row's layout keeps that size.
        cb->SetAutoSize(true);
        // Has to follow SetAutoSize, since size() is read at this moment and would otherwise
        // freeze the size the box had before it fitted its caption.
        cb->setMinimumSize(cb->size());
    }
    // The element type is spelled out because check boxes and buttons have different pointer
    // types, from which the compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{cbUsluga, cbZaliczkaMinus, cbZapiszDoMagazynu, bRuchy, bKsiegowanie})
        pasek->addWidget(w);
    pasek->addStretch(1);
    lay->addLayout(pasek);

    gbPozaKSEF = new TwoxGroupBox(this);
    gbPozaKSEF->setObjectName(QStringLiteral("gbPozaKSEF"));
    gbPozaKSEF->SetCaption(QStringLiteral("Pola niedostępne w KSEF"));
    QGridLayout* p = pozSiatka(gbPozaKSEF);
    eCenaZakupuMarza = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Cena zakupu:"), "eCenaZakupuMarza");
    eCenaEwid = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Cena ewidencyjna"), "eCenaEwid");
    eCena2 = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Cena 2:"), "eCena2");
    eCena3 = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Cena 3:"), "eCena3");
    eCenaEUR = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Cena EUR:"), "eCenaEUR");
    eSztywnaCenaBrutto = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Sztywna cena brutto:"), "eSztywnaCenaBrutto");
    p->addWidget(eCenaZakupuMarza, 0, 0);
    p->addWidget(eCenaEwid, 0, 1);
    p->addWidget(eCena2, 0, 2);
    p->addWidget(eCena3, 0, 3);
    p->addWidget(eCenaEUR, 0, 4);
    p->addWidget(eSztywnaCenaBrutto, 0, 5);
    eMechanik = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Mechanik:"), "eMechanik");
    eKolczyk = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Kolczyk:"), "eKolczyk");
    eDataUboju = pozEdit<TwoxDateEdit>(gbPozaKSEF, QStringLiteral("Data uboju:"), "eDataUboju");
    eFundusz = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Fundusz Promocji:"), "eFundusz");
    // Read-only but with a button: the user cannot type a fund, just pick one from the list that
    // eFunduszButtonClick opens.
    eFundusz->SetReadOnly(true);
    eFundusz->SetButton(true);
    eKGO = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("KGO:"), "eKGO");
    eKrajPochodzenia = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Kraj pochodzenia:"), "eKrajPochodzenia");
    eKrajPochodzenia->SetReadOnly(true);
    p->addWidget(eMechanik, 1, 0);
    p->addWidget(eKolczyk, 1, 1);
    p->addWidget(eDataUboju, 1, 2);
    p->addWidget(eFundusz, 1, 3);
    p->addWidget(eKGO, 1, 4);
    p->addWidget(eKrajPochodzenia, 1, 5);
    eOpakowanie = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Opakowanie:"), "eOpakowanie");
    eIndeksDostawcy = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Indeks dostawcy:"), "eIndeksDostawcy");
    eMarka = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Marka:"), "eMarka");
    eDostawca = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Dostawca:"), "eDostawca");
    eGrupa = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Grupa:"), "eGrupa");
    eSN = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Numer seryjny:"), "eSN");
    p->addWidget(eOpakowanie, 2, 0);
    p->addWidget(eIndeksDostawcy, 2, 1);
    p->addWidget(eMarka, 2, 2);
    p->addWidget(eDostawca, 2, 3);
    p->addWidget(eGrupa, 2, 4);
    p->addWidget(eSN, 2, 5);
    eSprzedazOd = pozEdit<TwoxDateEdit>(gbPozaKSEF, QStringLiteral("Sprzedaż od:"), "eSprzedazOd");
    eSprzedazDo = pozEdit<TwoxDateEdit>(gbPozaKSEF, QStringLiteral("Sprzedaż do:"), "eSprzedazDo");
    eWagaJednostkowa = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Waga jedn. (g)"), "eWagaJednostkowa");
    eWagaOpakowania = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Waga opak. (g):"), "eWagaOpakowania");
    eIloscStartowa = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Ilość startowa:"), "eIloscStartowa");
    eIloscMinimum = pozEdit<TwoxCalcEdit>(gbPozaKSEF, QStringLiteral("Stan minimalny:"), "eIloscMinimum");
    p->addWidget(eSprzedazOd, 3, 0);
    p->addWidget(eSprzedazDo, 3, 1);
    p->addWidget(eWagaJednostkowa, 3, 2);
    p->addWidget(eWagaOpakowania, 3, 3);
    p->addWidget(eIloscStartowa, 3, 4);
    p->addWidget(eIloscMinimum, 3, 5);
    eUwagi = pozEdit<TwoxEdit>(gbPozaKSEF, QStringLiteral("Uwagi wewnętrzne:"), "eUwagi");
    p->addWidget(eUwagi, 4, 0, 1, 6);
    lay->addWidget(gbPozaKSEF);

    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    dol->addWidget(bGotowe);
    lay->addLayout(dol);

    // Every amount, the unit and the rate kind recompute the preview.
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eCena, eIlosc, eStawkaVAT, eJm, eRabatProc, eRabatKwotowy,
                                                         eCenaZakupuMarza, eIdStawkiKSEF, eKwotaAkcyzy, eCena2, eCena3,
                                                         eCenaEUR, eSztywnaCenaBrutto})
        e->OnChange = [this](T_woxEdit*) { RunHandler([this] { eChange(); }); };
    // Handlers here are run through RunHandler instead of being connected directly. Some of them
    // leave by an exception, as bGotoweClick does with EAbort, and Qt does not support exceptions
    // passing out of a slot, so wrap a new handler the same way.
    cbUsluga->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { cbUslugaClick(); }); };
    connect(bMagazyn, &QPushButton::clicked, this, [this] { RunHandler([this] { bMagazynClick(); }); });
    connect(bRuchy, &QPushButton::clicked, this, [this] { RunHandler([this] { bRuchyClick(); }); });
    connect(bKsiegowanie, &QPushButton::clicked, this, [this] { RunHandler([this] { bKsiegowanieClick(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // aboutToShow comes before every opening, so the tick in the menu follows what the two rate
    // fields hold at that moment.
    connect(pmStawkiKSEF, &QMenu::aboutToShow, this, [this] { RunHandler([this] { pmStawkiKSEFPopup(); }); });
    eFundusz->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eFunduszButtonClick(); }); };
    eIdStawkiKSEF->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eIdStawkiKSEFButtonClick(); }); };
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
    // The window sees Enter, Esc and F3 before the field holding the focus: an edit would
    // otherwise take Enter for itself and "Gotowe" would never run from the keyboard.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Keeps bare pointers and takes no ownership: the item and its owner must outlive the window.
// Clearing wczytano_ makes the next FormShow load the new item; without an item FormShow does
// nothing and the fields stay blank.
void TeFaktura_PozycjazReki::Ustaw(TTowar* pozycja, TwoxSimpleObject* wlasciciel)
{
    pozycja_ = pozycja;
    wlasciciel_ = wlasciciel;
    wczytano_ = false;
}

// Worked out anew on each call instead of being stored, so the flags follow the item after
// bMagazynClick has copied goods into it. Without an item the caller gets a default context, not
// an error.
TKontekstPozycji TeFaktura_PozycjazReki::Kontekst() const
{
    return pozycja_ ? KontekstPozycji(*pozycja_, wlasciciel_) : TKontekstPozycji();
}

// isVisibleTo asks whether the widget would show if the window did, so the answer does not depend
// on the window being on screen. isEnabled also counts the parents: on a correction gbPozaKSEF is
// disabled, and with it every field inside, even one that was enabled by itself.
bool TeFaktura_PozycjazReki::uzywalny(QWidget* w) const
{
    return w->isVisibleTo(this) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// Read-only is a separate state from disabled. The EAN of a linked item, for example, is enabled
// but read-only, so it fails here and zapisz leaves it alone.
bool TeFaktura_PozycjazReki::edytowalny(T_woxEdit* e) const { return uzywalny(e) && !e->ReadOnly(); }

// Prepares the window in a fixed order: what the context shows, hides and locks, then the values,
// then the visibility that depends on the service box, and last one computation of the totals.
void TeFaktura_PozycjazReki::FormShow()
{
    // A second show of the same item must not load again, or it would overwrite what the user has
    // typed. If loading fails, the flag stays false and the next show starts afresh.
    if (!pozycja_ || wczytano_)
        return;
    const TKontekstPozycji k = Kontekst();
    const bool korekta = k.Korekta;
    for (QWidget* w : std::initializer_list<QWidget*>{ePrzedKorekta_Ilosc, ePrzedKorekta_Cena, ePrzedKorekta_Rabat,
                                                     eRabatPrzedKorektaKwotowy})
        w->setVisible(korekta);
    eNazwa->SetRequired(true);
    eJm->SetRequired(true);
    // Quantity and price are demanded just on a line of a document that is not a correction. On a
    // correction, or on an item without a document, either may stay empty and still pass
    // SprawdzWymagane.
    eIlosc->SetRequired(k.Dokument && !korekta);
    eCena->SetRequired(k.Dokument && !korekta);
    eIdStawkiKSEF->setText(pozycja_->IdStawkiKSEF());
    // Qt keeps override cursors on a stack, so this call needs exactly one restoreOverrideCursor
    // on every way out, including the one through an exception.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        eFundusz->setText(pozycja_->NazwaFunduszuPromocjiText());
        for (QWidget* w : std::initializer_list<QWidget*>{eFundusz, eKolczyk, eDataUboju})
            w->setVisible(k.RR);
        bMagazyn->setVisible(!k.Powiazany);
        bKsiegowanie->setVisible(k.Ksiegowanie);
        eMechanik->setVisible(k.Warsztat);
        if (k.Warsztat)
            pozSlownik(eMechanik, QStringLiteral("Warsztat-Mechanicy"));
        cbZaliczkaMinus->setVisible(k.ZaliczkaMinus);
        pozSlownik(eJm, QStringLiteral("Towary-JM"));
        pozSlownik(eGrupa, QStringLiteral("Grupy"));
        pozSlownik(eOpakowanie, QStringLiteral("Towary-Opakowania"));
        pozSlownik(eDostawca, QStringLiteral("Towary-Producenci"));
        if (TSlownik* gtu = SlownikGTU())
            eGTU->SetSlownik(gtu);
        if (TKlasyfikacja* cn = KlasyfikacjaCN())
            eCN->SetKlasyfikacja(cn);
        eKwotaAkcyzy->SetValue(pozycja_->KwotaAkcyzy());
        // dynamic_cast gives null both for a document of another class and for no document at all,
        // so one test hides the exchange rate in either case.
        TFaktura* wlasny = dynamic_cast<TFaktura*>(pozycja_->Dokument());
        eKursWaluty->setVisible(wlasny != nullptr);
        if (wlasny)
            eKursWaluty->SetValue(wlasny->Kurs());
        if (k.Dokument) {
            // The fields that hold money in the document's currency carry its code as their empty
            // text, so an empty price still tells the currency.
            const QString kod = k.Dokument->KodWaluty();
            for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eCena, eRabatKwotowy, eRabatPrzedKorektaKwotowy,
                                                                 ePrzedKorekta_Cena, eCenaZakupuMarza})
                e->SetEmptyText(kod);
        }
        if (korekta) {
            // Disabling leaves the loaded texts in place, which matters because zapisz writes most
            // of these fields back without asking whether they are enabled. Those it does ask
            // about, such as eEAN and cbUsluga, are not written at all.
            for (QWidget* w : std::initializer_list<QWidget*>{eNazwa, eVAT, eIdStawkiKSEF, eJm, eEAN, eIndeks, eCN,
                                                             ePKWiU, eGTU, bMagazyn, cbZaliczkaMinus, cbUsluga,
                                                             bKsiegowanie, bRuchy, gbPozaKSEF})
                w->setEnabled(false);
            eIdStawkiKSEF->SetButton(false);
        }
        wczytaj();
        // Reads the state of cbUsluga, so it has to come after wczytaj has set the box.
        cbUslugaClick();
        // Must precede eChange, which returns at once while the flag is false. Changes fired by
        // the loading above were ignored for the same reason, so the totals are computed once,
        // from a complete set of values.
        wczytano_ = true;
        eChange();
    } catch (...) {
        // Without this the wait cursor would stay over the whole application after a failed load.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// Copies the item into the fields and sets the states that depend on it. It serves both the first
// show and the reload after goods are picked, so every state set here has to be right in both
// directions and not rely on how the window looked before.
void TeFaktura_PozycjazReki::wczytaj()
{
    TTowar& t = *pozycja_;
    const TKontekstPozycji k = Kontekst();
    // On the first load the flag is false and stays so until FormShow raises it; on a reload it is
    // true and is put back at the end. In between it is down, so half-loaded values do not reach
    // the preview.
    const bool bylo = wczytano_;
    wczytano_ = false;
    eNazwa->setText(ToOneLine(t.Nazwa()));
    eIlosc->SetValue(t.Ilosc());
    eJm->setText(t.jm());
    eCena->SetValue(t.Cena());
    eStawkaVAT->SetValue(t.StawkaVAT());
    eIdStawkiKSEF->setText(t.IdStawkiKSEF());
    eKwotaAkcyzy->SetValue(t.KwotaAkcyzy());
    eRabatKwotowy->SetValue(t.RabatKwotowy());
    eRabatProc->SetValue(t.RabatProcent());
    eEAN->setText(t.EAN());
    ePKWiU->setText(t.PKWiU());
    eCN->setText(t.CN());
    // PKOB, Kolczyk and Marka are kept as named properties. The same three names are used in
    // zapisz, and a change on one side alone would make the value look lost.
    ePKOB->setText(t.PropValue(QStringLiteral("PKOB")).toString());
    eGTU->setText(t.GTU());
    eIndeks->setText(t.Indeks());
    cbUsluga->SetChecked(t.Usluga());
    // A TUsluga is a service by its class, so its box cannot be changed. The test for a correction
    // is needed although FormShow has already disabled the box: this call comes later and would
    // enable it again.
    cbUsluga->setEnabled(!dynamic_cast<TUsluga*>(&t) && !k.Korekta);
    cbZaliczkaMinus->SetChecked(t.Zaliczka());
    eOpis->setText(ToOneLine(t.OpisTowaru()));
    eMechanik->setText(t.Mechanik());
    eKolczyk->setText(t.PropValue(QStringLiteral("Kolczyk")).toString());
    eDataUboju->SetDate(t.DataUboju());
    eFundusz->setText(t.NazwaFunduszuPromocjiText());
    eCenaEwid->SetValue(t.CenaEwidencyjna());
    eKGO->SetValue(t.KGO());
    eOpakowanie->setText(t.Opakowanie());
    eIndeksDostawcy->setText(t.IndeksDostawcy());
    eMarka->setText(t.PropValue(QStringLiteral("Marka")).toString());
    eUwagi->setText(t.Uwagi());
    eDostawca->setText(t.Dostawca());
    eGrupa->setText(t.Grupa());
    eSN->setText(t.SN());
    eKrajPochodzenia->setText(t.KrajPochodzenia());
    eCena2->SetValue(t.Cena2());
    eCena3->SetValue(t.Cena3());
    eCenaEUR->SetValue(t.CenaEUR());
    eSztywnaCenaBrutto->SetValue(t.SztywnaCenaBrutto());
    eSprzedazOd->SetDate(t.SprzedazOd());
    eSprzedazDo->SetDate(t.SprzedazDo());
    eWagaJednostkowa->SetValue(t.WagaJednostkowa());
    eWagaOpakowania->SetValue(t.WagaOpakowania());
    eIloscStartowa->SetValue(t._Ilosc_Startowa());
    eIloscStartowa->setVisible(k.RekordMagazynu);
    // Shown for information on a goods record; zapisz has no write for it.
    eIloscStartowa->SetReadOnly(true);
    eIloscStartowa->setEnabled(false);
    eIloscMinimum->SetValue(t.StanMinimum());
    eIlosc->SetEmptyText(PodpowiedzIlosci(t));
    // zapisz writes these four under the same condition, so on other documents the hidden,
    // unloaded fields do not overwrite anything.
    if (k.Korekta) {
        ePrzedKorekta_Ilosc->SetValue(t.IloscPrzedKorekta());
        ePrzedKorekta_Cena->SetValue(t.CenaPrzedKorekta());
        ePrzedKorekta_Rabat->SetValue(t.RabatPrzedKorektaProc());
        eRabatPrzedKorektaKwotowy->SetValue(t.RabatPrzedKorektaKwotowy());
    }
    setWindowTitle(TytulEdytoraPozycji(t, k));
    // The purchase price is typed on margin invoices, procedures and products; elsewhere it
    // follows the goods item.
    if (k.Marza || k.Procedura || k.Produkt)
        eCenaZakupuMarza->setEnabled(true);
    else
        eCenaZakupuMarza->setEnabled(!(k.Powiazany || t.Usluga()));
    // The price is shown even when the field has just been disabled. In that case edytowalny fails
    // for it and zapisz leaves the item's purchase price untouched.
    eCenaZakupuMarza->SetValue(t.CenaZakupu());
    // Both branches set all the same properties, because the item may have become linked between
    // two loads of one window. Making the EAN read-only also keeps zapisz from writing it.
    if (k.Powiazany) {
        bMagazyn->setVisible(false);
        eEAN->SetReadOnly(true);
        eEAN->SetColor(pozKolorSzary);
        cbZapiszDoMagazynu->setVisible(false);
    } else {
        bMagazyn->setVisible(true);
        eEAN->SetReadOnly(false);
        eEAN->SetColor(clWhite);
        cbZapiszDoMagazynu->setVisible(OferujDoMagazynu(t, k));
    }
    wczytano_ = bylo;
}

// Refreshes what follows from the edits: the suggested ID, the totals, the hints and the colours.
// It reads the values from the widgets and writes nothing to the item, so leaving with Esc
// discards its results.
void TeFaktura_PozycjazReki::eChange()
{
    if (!wczytano_ || !pozycja_)
        return;
    const TKontekstPozycji k = Kontekst();
    const Currency stawka = eStawkaVAT->GetValue();
    eIdStawkiKSEF->setVisible(true);
    // A code that only one KSeF kind carries gives its ID at once: exempt is "zw", reverse
    // charge "oo"; "np" and 0 % have several kinds and stay for the user to choose.
    if (eIdStawkiKSEF->text().trimmed().isEmpty()) {
        // Filled in just when the field is empty, so an ID typed or picked by the user is kept.
        // Should setting the text call eChange again, the nested pass finds the field filled and
        // stops there.
        if (stawka == Currency::fromInt(-1))
            eIdStawkiKSEF->setText(TStawkaKSEF::KodSpecjalny(skZwolniony));
        else if (stawka == Currency::fromInt(-4))
            eIdStawkiKSEF->setText(TStawkaKSEF::KodSpecjalny(skOdwrotneKraj));
    }
    // An ordinary rate such as 23 makes the ID optional, while 0 and the negative special values,
    // such as -1 for exempt, make it required, since the number alone does not fully name the
    // kind.
    eIdStawkiKSEF->SetRequired(stawka <= Currency());
    // A service kept as a goods record has no quantity to multiply by; cbUslugaClick hides the
    // quantity and the value in the same case. Keep the two conditions alike.
    if (!(cbUsluga->Checked() && k.RekordMagazynu)) {
        const TPodgladPozycji p = PodgladPozycji(eCena->GetValue(), eIlosc->GetValue(), eRabatProc->GetValue(),
                                                 eRabatKwotowy->GetValue(), stawka, k.CenyBrutto);
        // When no result is reported, the four fields keep the texts they had.
        if (p.Policzono) {
            eNetto->setText(ZlotyText(false, p.Netto));
            eVAT->setText(ZlotyText(false, p.VAT));
            eBrutto->setText(ZlotyText(false, p.Brutto));
            eWartosc->setText(TekstWartosciPozycji(k, p.Wartosc));
        }
    }
    // eJm and eCena both call eChange, so these hints follow the typing at once.
    eIloscMinimum->SetEmptyText(eJm->text());
    eCena2->SetEmptyText(eCena->text());
    eCena3->SetEmptyText(eCena->text());
    // The ID and the rate are judged as a pair, which is why both fields get the same colour:
    // either of them may be the one to correct.
    const bool rozpoznana = TStawkaKSEF::Rozpoznaj(eIdStawkiKSEF->text(), stawka) != sk_;
    // White when recognised: the group's grey would read as a field that cannot be edited.
    const TColor tlo = rozpoznana ? clWhite : WoxColorToColor(cZolty_Velto);
    eStawkaVAT->SetColor(tlo);
    eIdStawkiKSEF->SetColor(tlo);
}

// Sets visibility alone, yet that decides more than looks: a hidden EAN or purchase price fails
// edytowalny and is not saved, and a hidden purchase price is also exempt from the margin check in
// bGotoweClick.
void TeFaktura_PozycjazReki::cbUslugaClick()
{
    if (!pozycja_)
        return;
    const TKontekstPozycji k = Kontekst();
    const bool usluga = cbUsluga->Checked();
    eEAN->setVisible(!usluga);
    bRuchy->setVisible(!usluga);
    // A service on an invoice line keeps its quantity; it disappears just for a service that is
    // itself a goods record.
    const bool ukryjIlosc = usluga && k.RekordMagazynu;
    eIlosc->setVisible(!ukryjIlosc);
    eWartosc->setVisible(!ukryjIlosc);
    // Goods always show the purchase price. A service shows it when the item is not linked and
    // belongs to a product or a procedure, so a plain service on a margin invoice has the field
    // hidden.
    eCenaZakupuMarza->setVisible(usluga ? (!k.Powiazany && (k.Produkt || k.Procedura)) : true);
    eCenaEwid->setVisible(k.RekordMagazynu && !pozycja_->Usluga());
    eNazwa->SetEmptyText(PodpowiedzNazwy(k, usluga));
}

void TeFaktura_PozycjazReki::bMagazynClick()
{
    if (!pozycja_)
        return;
    const TKontekstPozycji k = Kontekst();
    // F3 gets here without regard to the button, so hiding the button is not enough and a linked
    // item has to be turned away here as well.
    if (k.Powiazany) {
        bMagazyn->setVisible(false);
        return;
    }
    // An empty list means nothing was picked and leaves item and fields as they are. When several
    // goods come back, the first one is used.
    const QList<TTowar*> wybrane = WybierzTowary(0, k.Dokument);
    if (wybrane.isEmpty())
        return;
    // The item itself is changed here, before "Gotowe", so a later Esc does not bring back its
    // former content. The cast passes null when the owner is not a TWlascicielPozycji.
    pozycja_->KopiujZTowaru(*wybrane.first(), dynamic_cast<TWlascicielPozycji*>(wlasciciel_));
    // Refills every field from the item, so unsaved typing gives way to what the item holds. The
    // service box may have changed, hence cbUslugaClick next, and eChange last to compute the
    // totals from the new values.
    wczytaj();
    cbUslugaClick();
    eChange();
}

void TeFaktura_PozycjazReki::bRuchyClick()
{
    if (pozycja_)
        pozycja_->PokazRuchy();
}

void TeFaktura_PozycjazReki::bKsiegowanieClick()
{
    if (!pozycja_)
        return;
    // The editor of the formula is plugged in from outside through a hook; calling it unset would
    // fail, so the user gets a message instead.
    if (!PozycjeHooks.EdytujFormuleKsiegowania) {
        MsgInfo(QStringLiteral("Formuła księgowania pozycji nie jest jeszcze dostępna w tym programie."));
        return;
    }
    // Receives the item, not the fields: values typed here but not yet saved by zapisz are not
    // visible to it.
    PozycjeHooks.EdytujFormuleKsiegowania(*pozycja_);
}

void TeFaktura_PozycjazReki::eFunduszButtonClick()
{
    if (!pozycja_)
        return;
    TWoxStrings linie;
    // Row numbers must equal fund numbers, because the picked index is cast straight to
    // TFunduszPromocji below: row 2 holds the name of fund 2 and gives back fund 2. Sorting or
    // skipping rows would store the wrong fund.
    for (int f = 0; f < LiczbaFunduszyPromocji; ++f)
        linie.Add(NazwaFunduszuPromocji(f));
    TPickResult wynik;
    linie.Pick(NazwaFunduszuPromocji(pozycja_->FunduszPromocji()), QStringLiteral("Fundusz promocji"), wynik, QString());
    if (!wynik.Chosen || wynik.Index < 0)
        return;
    // Stored at once, since zapisz has no write for the fund; closing the window with Esc does not
    // undo it.
    pozycja_->SetFunduszPromocji(TFunduszPromocji(wynik.Index));
    eFundusz->setText(pozycja_->NazwaFunduszuPromocjiText());
}

void TeFaktura_PozycjazReki::eIdStawkiKSEFButtonClick()
{
    if (!PozycjeHooks.StawkiVATKSEF) {
        MsgInfo(QStringLiteral("Lista stawek VAT według KSEF nie jest dostępna w tym programie."));
        return;
    }
    TWoxStrings linie;
    QString biezaca;
    for (const QString& l : PozycjeHooks.StawkiVATKSEF()) {
        linie.Add(l);
        // The ID is the part before the first "=", so a line "zw=opis" matches a field holding
        // "zw". The first match becomes the preselected line; with an empty field none is.
        if (biezaca.isEmpty() && !eIdStawkiKSEF->text().isEmpty() && l.section(QLatin1Char('='), 0, 0) == eIdStawkiKSEF->text())
            biezaca = l;
    }
    TPickResult wynik;
    linie.Pick(biezaca, QStringLiteral("Stawki VAT według KSEF"), wynik, QString());
    if (!wynik.Chosen)
        return;
    // Changes the ID alone. The rate keeps its value, unlike in WybierzStawkeKSEF, and if the two
    // do not fit together eChange shows it by the colour.
    eIdStawkiKSEF->setText(wynik.Text.section(QLatin1Char('='), 0, 0));
}

void TeFaktura_PozycjazReki::pmStawkiKSEFPopup()
{
    // Deletes the actions of the previous opening together with their connections, so entries do
    // not pile up and a click runs one handler.
    pmStawkiKSEF->clear();
    const int biezacy = TStawkaKSEF::Rozpoznaj(eIdStawkiKSEF->text(), eStawkaVAT->GetValue());
    // Starts from 1, so kind 0 gets no entry. The handler captures r by value because the click
    // comes long after the loop has ended.
    for (int r = 1; r < LiczbaStawekKSEF; ++r) {
        QAction* a = pmStawkiKSEF->addAction(OpisStawkiKSEF(r));
        a->setCheckable(true);
        a->setChecked(r == biezacy);
        connect(a, &QAction::triggered, this, [this, r] { RunHandler([this, r] { WybierzStawkeKSEF(r); }); });
    }
}

// Sets the rate and its ID together after the user confirms; a refusal leaves both fields as they
// were.
void TeFaktura_PozycjazReki::WybierzStawkeKSEF(int rodzaj)
{
    if (!MsgAsk(PytanieOStawkeKSEF(rodzaj)))
        return;
    eStawkaVAT->SetValue(TStawkaKSEF::Stawka(rodzaj));
    eIdStawkiKSEF->setText(TStawkaKSEF::KodSpecjalny(rodzaj));
    // A change fired between the two writes may have seen the new rate beside the old ID. This
    // last pass judges the finished pair.
    eChange();
}

// Passes three gates before anything is written: required fields, the purchase price on a margin
// invoice, and a question about a loss. A gate that fails has to leave by an exception, which
// skips both zapisz and accept and keeps the window open with the typed values. The calls to
// MsgErrorAbortJoin have no return after them, so the code depends on their not coming back.
void TeFaktura_PozycjazReki::bGotoweClick()
{
    if (!pozycja_)
        return;
    QString brakujace;
    if (!SprawdzWymagane(&brakujace))
        MsgErrorAbortJoin({QStringLiteral("Uzupełnij wymagane pola!"), pozOknoCrlf, brakujace.trimmed()});
    const TKontekstPozycji k = Kontekst();
    // A service on a margin invoice has no purchase price to give (its edit is hidden), so only
    // goods lines are held to it.
    if (k.Marza && eCenaZakupuMarza->isVisibleTo(this) && eCenaZakupuMarza->GetValue().isZero())
        MsgErrorAbortJoin({QStringLiteral("Uzupełnij wymagane pola!"), pozOknoCrlf,
                           QStringLiteral("Trzeba podać cenę zakupu towaru dla faktury VAT marża.")});
    // The item still holds the old values at this point, so the name, quantity, unit and price are
    // taken from the edits. An empty text means there is nothing to ask.
    const QString pytanie = PytanieOStracie(*pozycja_, k, ToOneLine(eNazwa->text()), eIlosc->GetValue(), eJm->text(),
                                            eCena->GetValue());
    if (!pytanie.isEmpty() && !MsgAsk(pytanie, true))
        throw EAbort(QString());
    // accept comes after the write, so an exception in zapisz leaves the window open instead of
    // reporting success.
    zapisz();
    accept();
}

// Writes the fields to the item in one locked block. Fields the user could not change in this
// context are skipped where their hidden or disabled content must not replace what the item has;
// the rest are written unconditionally.
void TeFaktura_PozycjazReki::zapisz()
{
    TTowar& t = *pozycja_;
    const TKontekstPozycji k = Kontekst();
    // What each edit shows now is read before the first write: a write may fire the change
    // protocol of the document, and the order of the writes is the one the stock relies on.
    const bool uslugaUzywalna = uzywalny(cbUsluga);
    const bool eanEdytowalny = edytowalny(eEAN);
    const bool zaliczkaUzywalna = uzywalny(cbZaliczkaMinus);
    const bool mechanikEdytowalny = edytowalny(eMechanik);
    // All three are needed: a purchase document, a box the user can reach, and the tick. A tick
    // left in a box that has since been hidden does not count.
    const bool doMagazynu = k.Zakup && uzywalny(cbZapiszDoMagazynu) && cbZapiszDoMagazynu->Checked();
    const bool zakupEdytowalny = edytowalny(eCenaZakupuMarza);
    const bool ewidEdytowalna = edytowalny(eCenaEwid);
    // what the fields hold is stored without blanks at their ends: a blank alone is no value
    const auto tekst = [](const QLineEdit* e) { return TekstPola(e->text()); };
    // Every way out has to unlock: the catch does it before passing the exception on, the last
    // line does it on success. A return added in between would leave the item locked.
    t.Lock();
    try {
        t.SetIdStawkiKSEF(tekst(eIdStawkiKSEF));
        t.SetCena(eCena->GetValue());
        t.SetCena2(eCena2->GetValue());
        t.SetCena3(eCena3->GetValue());
        t.SetCenaEUR(eCenaEUR->GetValue());
        t.SetSztywnaCenaBrutto(eSztywnaCenaBrutto->GetValue());
        t.SetRabatProcent(eRabatProc->GetValue());
        t.SetRabatKwotowy(eRabatKwotowy->GetValue());
        t.SetNazwa(ToOneLine(tekst(eNazwa)));
        t.Setjm(tekst(eJm));
        t.SetStawkaVAT(eStawkaVAT->GetValue());
        t.SetOpisTowaru(tekst(eOpis));
        t.SetGrupa(tekst(eGrupa));
        t.SetUwagi(tekst(eUwagi));
        t.SetKwotaAkcyzy(eKwotaAkcyzy->GetValue());
        // Matches the condition under which wczytaj filled these fields; without it, empty edits
        // would overwrite the item on ordinary documents.
        if (k.Korekta) {
            t.SetIloscPrzedKorekta(ePrzedKorekta_Ilosc->GetValue());
            t.SetCenaPrzedKorekta(ePrzedKorekta_Cena->GetValue());
            t.SetRabatPrzedKorektaProc(ePrzedKorekta_Rabat->GetValue());
            t.SetRabatPrzedKorektaKwotowy(eRabatPrzedKorektaKwotowy->GetValue());
        }
        t.SetCN(tekst(eCN));
        t.SetPKWiU(tekst(ePKWiU));
        t.SetPropText(QStringLiteral("PKOB"), tekst(ePKOB));
        t.SetGTU(tekst(eGTU));
        t.SetPropText(QStringLiteral("Marka"), tekst(eMarka));
        t.SetDostawca(tekst(eDostawca));
        t.SetIndeksDostawcy(tekst(eIndeksDostawcy));
        t.SetSN(tekst(eSN));
        t.SetIndeks(tekst(eIndeks));
        t.SetKGO(eKGO->GetValue());
        t.SetWagaJednostkowa(eWagaJednostkowa->GetValue());
        t.SetWagaOpakowania(eWagaOpakowania->GetValue());
        t.SetOpakowanie(tekst(eOpakowanie));
        t.SetSprzedazOd(eSprzedazOd->GetDate());
        t.SetSprzedazDo(eSprzedazDo->GetDate());
        if (uslugaUzywalna)
            t.SetUsluga(cbUsluga->Checked());
        if (eanEdytowalny)
            t.SetEAN(tekst(eEAN));
        if (k.ZaliczkaMinus && zaliczkaUzywalna)
            t.SetZaliczka(cbZaliczkaMinus->Checked());
        if (k.Warsztat && mechanikEdytowalny)
            t.SetMechanik(tekst(eMechanik));
        // Outside this kind of document FormShow hides both fields, and the item keeps its values.
        if (k.RR) {
            t.SetPropText(QStringLiteral("Kolczyk"), tekst(eKolczyk));
            t.SetDataUboju(eDataUboju->GetDate());
        }
        // A goods record made here receives the stock movements of the quantity set below.
        if (doMagazynu)
            DodajDoMagazynu(t);
        t.SetIloscProp(eIlosc->GetValue());
        t.SetStanMinimum(eIloscMinimum->GetValue());
        // On a linked ordinary line the field is disabled, for instance, and the price the item
        // already has stays.
        if (zakupEdytowalny)
            t.Set_CenaZakupu(eCenaZakupuMarza->GetValue());
        if (ewidEdytowalna)
            t.SetCenaEwidencyjna(eCenaEwid->GetValue());
    } catch (...) {
        t.Unlock();
        throw;
    }
    t.Unlock();
}

namespace {

// The keys the window acts on itself; they go no further.
bool klawiszOkna(const QKeyEvent* event)
{
    // Keep this list in step with the switch in keyPressEvent. A key added here but not there
    // would fall to the base class and then be swallowed by eventFilter, so the field with the
    // focus would never receive it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_F3:
        return true;
    default:
        return false;
    }
}

} // namespace

// Reached in two ways: from Qt when the key arrives at the window itself, and from eventFilter
// when one of its fields has the focus. Enter saves, Esc closes without zapisz, F3 picks goods.
void TeFaktura_PozycjazReki::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RunHandler([this] { bGotoweClick(); });
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F3:
        RunHandler([this] { bMagazynClick(); });
        return;
    default:
        TwoxForm::keyPressEvent(event);
    }
}

// Takes the window's keys before the focused widget sees them: Enter pressed in eCena goes to
// bGotoweClick and not to the edit.
bool TeFaktura_PozycjazReki::eventFilter(QObject* watched, QEvent* event)
{
    // Only the window's own fields: a popup (a calculator, a dictionary list) keeps its keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // The cast is valid because the event type was tested above.
        auto* key = static_cast<QKeyEvent*>(event);
        if (klawiszOkna(key)) {
            keyPressEvent(key);
            // True ends the delivery, also when the handler refused to save, so a failed Enter
            // does not act a second time in the field.
            return true;
        }
    }
    return TwoxForm::eventFilter(watched, event);
}

// Blocks until the window closes and returns true just after a successful save. False does not
// prove that the item is unchanged, since goods or a fund picked before Esc have already been
// stored in it. The owner is not checked here and goes on to the context as given.
bool EdytujPozycjeDokumentu(TTowar* pozycja, QObject* grid, TwoxSimpleObject* wlasciciel)
{
    Q_UNUSED(grid);
    if (!pozycja)
        return false;
    TeFaktura_PozycjazReki okno;
    okno.Ustaw(pozycja, wlasciciel);
    return okno.exec() == QDialog::Accepted;
}

// The variant for an invoice line: the invoice itself becomes the owner, and unlike above a
// missing one ends the call with false before any window opens.
bool EdytujPozycjeFaktury(TTowar* pozycja, TFaktura* dokument, QObject* grid)
{
    if (!pozycja || !dokument)
        return false;
    return EdytujPozycjeDokumentu(pozycja, grid, dokument);
}

/*
 * Handles paper mail in three windows: the list of posting books, one book with its items, and one
 * item, with shared dialogs that fill and use up a pool of R numbers. ZarejestrujOknaPoczty puts
 * the two editors and the dialogs into hooks, through which code outside the windows can open
 * them. An editor works directly on the object given to Wczytaj, which must be called before its
 * buttons are used. Handlers call ApplyEdits before they read that object and refresh the display
 * after changing it. Code after MsgErrorAbort relies on that call not returning.
 */
#include "modules/office/ui/TePoczta_Papierowa.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "core/woxGly.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/ui/woxOknaBiura.h"
#include "modules/office/wox_dm_Poczta.h"
#include "modules/office/woxPocztaNumery.h"
#include "modules/office/woxSledzeniePP.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Line break for the multi-line messages below.
const QString pocCrLf = QStringLiteral("\r\n");

void pocEdytujSlownikNumerow()
{
    SlownikPuliNumerow(false)->Edytuj();
}

} // namespace

// ---- Pool dialogs ----

void NowaPulaNumerow()
{
    TwoxFlexInputBoxResult w;
    // Both number fields start with the same ten digits, which leaves 9 or 10 to type for a number
    // of 19 or 20.
    woxInputBox(QStringLiteral("Nowa rolka lub pula numerów"), QStringLiteral("Numery od (19 lub 20 cyfr, tak jak podaje pismo z Poczty)"),
                QStringLiteral("0015900773"), QStringLiteral("Numer do (19 lub 20 cyfr)"), QStringLiteral("0015900773"), QString(),
                QString(), QString(), 0, QString(), Currency(), QString(), false, QString(), false, QString(), false, w);
    if (!w.ok)
        return;
    // a refused roll is an error: shown in the error box, and nothing is added
    TRolkaNumerowR r;
    // Handlers are tried in order, so EAbort stands first and passes on as it is. Any other
    // Exception becomes an error message, and the pool is not touched because the roll is added
    // only further down.
    try {
        r = SprawdzRolkeNumerow(w.text1, w.text2);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        MsgErrorAbort(e.Message());
    }
    // Both ends are shown as the checked roll formats them, together with the count, so the user
    // confirms what was understood rather than what was typed.
    if (!MsgAsk(QStringLiteral("Czy wprowadzić nowe numery R?") + pocCrLf + QStringLiteral("Pierwszy numer: ") + r.Numer(r.Od) + pocCrLf
                + QStringLiteral("Ostatni numer: ") + r.Numer(r.Do) + pocCrLf + QStringLiteral("Ilość numerów: ")
                + QString::number(r.Ilosc()) + pocCrLf + QStringLiteral("Duplikaty zostaną automatycznie zignorowane.")))
        return;
    // DodajRolkeNumerow fills in the pool size before and after. As duplicates are skipped, the
    // growth can be smaller than the roll: 100 numbers of which 10 are already among 500 give 500
    // and 590.
    int przed = 0, po = 0;
    DodajRolkeNumerow(r, przed, po);
    MsgInfo(QStringLiteral("Wprowadziłem numery.") + pocCrLf + QStringLiteral("Było pozycji: ") + QString::number(przed) + pocCrLf
            + QStringLiteral("Po dodaniu jest: ") + QString::number(po));
}

QString WybierzNumerZPuli(int Rodzaj)
{
    // Returns a number already taken out of the pool, or an empty string when the user picks
    // nothing or declines. An empty pool ends in an error instead.
    QStringList numery;
    if (IleNumerowWPuli(Rodzaj, &numery) == 0) {
        // numbers of the other kind are not for this consignment: say so rather than "none"
        const int inne = IleNumerowWPuli(Rodzaj == kPrzesylkaPaczka ? kPrzesylkaList : kPrzesylkaPaczka);
        // For a parcel, inne counts the letter numbers; for any other kind it counts the parcel
        // numbers. A parcel with no parcel numbers but 12 letter numbers gets the message ending
        // in "12.", and the general message below is reached only when inne is 0.
        if (inne > 0)
            MsgErrorAbort(QStringLiteral("Nie ma żadnych numerów do wykorzystania!") + pocCrLf +
                          (Rodzaj == kPrzesylkaPaczka
                               ? QStringLiteral("Ta przesyłka jest paczką, a w puli są tylko numery listów poleconych: ")
                               : QStringLiteral("Ta przesyłka jest listem poleconym, a w puli są tylko numery paczek: ")) +
                          QString::number(inne) + QStringLiteral("."));
        MsgErrorAbort(QStringLiteral("Nie ma żadnych numerów do wykorzystania!"));
    }
    TWoxStrings lista;
    for (const QString& n : numery)
        lista.Add(n);
    QString numer;
    // Offering the first number needs a list that is not empty, which the count check above has
    // ensured.
    WybierzTekst(&lista, QStringLiteral("Wybierz numer R"), numery.first(), numer);
    if (numer.isEmpty())
        return {};
    if (!MsgAsk(QStringLiteral("Czy chcesz wykorzystać numer ") + numer + QStringLiteral(" dla tej przesyłki?") + pocCrLf
                + QStringLiteral("Operacja jest nieodwracalna.")))
        return {};
    // The number is used up only after the confirmation and before it is returned. If the pool
    // refuses it, the error stops the caller from receiving a number it could not reserve.
    if (!WykorzystajNumerZPuli(numer))
        MsgErrorAbort(QStringLiteral("Nie ma żadnych numerów do wykorzystania!"));
    return numer;
}

// ---- Module window ----

TePoczta_Papierowa::TePoczta_Papierowa(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Poczta"));
    resize(960, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    EtykietaBiura(this, pasek, "bNowy", QStringLiteral("Nowa zbiorówka"), b_Dodaj, [this] { bNowyClick(); });
    EtykietaBiura(this, pasek, "bEtykieta", QStringLiteral("Etykiety"), b_Drukuj, [this] { bEtykietaClick(); });
    // Adding numbers does not alter the list of books, but Refill also renews the pool
    // description, so the pool commands call it too.
    EtykietaBiura(this, pasek, "bNowyBloczek", QStringLiteral("Nowa pula numerów"), b_Dodaj, [this] {
        NowaPulaNumerow();
        Refill();
    });
    EtykietaBiura(this, pasek, "bPulaNumerow", QStringLiteral("Numery R "), b_Zmien, [this] {
        pocEdytujSlownikNumerow();
        Refill();
    });
    pasek->addStretch(1);
    cbTylkoNieWyslane = new QCheckBox(QStringLiteral("tylko nie wysłane"), this);
    cbTylkoNieWyslane->setObjectName(QStringLiteral("cbTylkoNieWyslane"));
    pasek->addWidget(cbTylkoNieWyslane);
    uklad->addLayout(pasek);
    // This text stands only until the first Refill, which replaces it with the current state of
    // the pool.
    lbPulaNumerow = new QLabel(QStringLiteral("Wprowadź numery R do wykorzystania. Numery otrzymasz od operatora."), this);
    lbPulaNumerow->setObjectName(QStringLiteral("lbPulaNumerow"));
    uklad->addWidget(lbPulaNumerow);

    pm = new QMenu(this);
    PozycjaBiura(this, pm, QStringLiteral("Nowa zbiorówka"), [this] { bNowyClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    PozycjaBiura(this, pm, QStringLiteral("Edytuj"), [this] { bEdytujClick(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pm->addSeparator();
    PozycjaBiura(this, pm, QStringLiteral("Etykiety adresowe"), [this] { bEtykietaClick(); });
    PozycjaBiura(this, pm, QStringLiteral("Drukuj zbiorówkę"), [this] { bDrukujClick(); });
    PozycjaBiura(this, pm, QStringLiteral("Drukuj wykaz zbiorówek"), [this] { bWykazClick(); });

    // Headers and widths are matched by position, seven of each, and Refill writes its cells by
    // the same indexes.
    sg = TabelaBiura(this, "sg",
                     {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("ile"),
                      QStringLiteral("pozycje"), QStringLiteral("suma"), QStringLiteral("wysłana")},
                     {32, 110, 90, 50, 380, 90, 70});
    sg->SetNazwaTabeli(QStringLiteral("Zbiorówki pocztowe"));
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    uklad->addWidget(sg, 1);
    connect(cbTylkoNieWyslane, &QCheckBox::toggled, this, [this] { RunHandler([this] { Refill(); }); });
}

void TePoczta_Papierowa::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Set before Refill, which ignores calls made while the window has not yet been shown.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TePoczta_Papierowa::Refill()
{
    if (!pokazany_)
        return;
    // The period stays 0 to 0 unless OkresGlownegoOkna fills it in. It limits the books together
    // with the check box for those not yet sent.
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    TwoxTempList lista;
    TZbiorowka::ZbiorowkiDoWyboru(lista, cbTylkoNieWyslane->isChecked(), od, do_);
    WypelnijTabeleKlasy(&TZbiorowka::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TZbiorowka*>(obj);
                            if (!z)
                                return;
                            g->PutText(row, 1, z->Numer());
                            g->PutDate(row, 2, z->Data());
                            // The count is passed twice, as a number and as the text to display.
                            KomorkaLiczby(g, row, 3, z->IlePozycji(), QString::number(z->IlePozycji()));
                            g->PutText(row, 4, z->ListaNumerowR());
                            g->PutCurrency(row, 5, z->Suma(), pfZlGr);
                            g->PutText(row, 6, z->Wyslana() ? QStringLiteral("tak") : QString());
                        },
                        this);
    lbPulaNumerow->setText(OpisPuliNumerow());
}

// Returns null without a message when no book is selected. The method of the same name in
// TeZbiorowka raises an error instead, so the callers here do their own check.
TZbiorowka* TePoczta_Papierowa::Wybrana() const { return dynamic_cast<TZbiorowka*>(sg->CurrentObject()); }

void TePoczta_Papierowa::bNowyClick()
{
    DodajIPokaz(sg, BazaZbiorowek(), new TZbiorowka(), false);
    Refill();
}

void TePoczta_Papierowa::bEdytujClick()
{
    if (!Wybrana())
        MsgErrorAbort(QStringLiteral("Zaznacz zbiorówkę w tabeli."));
    // The list is reloaded after the editor closes, whether the change was accepted or not,
    // because the result is not used.
    EdytujWybrany(sg);
    Refill();
}

void TePoczta_Papierowa::bEtykietaClick()
{
    TZbiorowka* z = Wybrana();
    if (!z)
        MsgErrorAbort(QStringLiteral("Zaznacz zbiorówkę w tabeli."));
    if (!MsgAsk(QStringLiteral("Czy wydrukować etykiety adresowe?") + pocCrLf + QStringLiteral("Ilość etykiet: ")
                + QString::number(z->IlePozycji())))
        return;
    // A position for which the book returns null is skipped, and the labels of the others are
    // still printed.
    for (int i = 0; i < z->IlePozycji(); ++i)
        if (TPozycjaZbiorowki* p = z->Pozycja(i))
            p->DrukujEtykiete();
}

void TePoczta_Papierowa::bDrukujClick()
{
    TZbiorowka* z = Wybrana();
    if (!z)
        MsgErrorAbort(QStringLiteral("Zaznacz zbiorówkę w tabeli."));
    z->WybierzWzorzecWydruku();
}

void TePoczta_Papierowa::bWykazClick() { DrukujTabele(sg, QStringLiteral("Zbiorówki pocztowe"), 1); }

// ---- Book window ----

TeZbiorowka::TeZbiorowka(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Zbiorówka"));
    resize(980, 600);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    szczegoly = new TwoxPropGrid(this);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    szczegoly->setMinimumWidth(300);
    lewa->addWidget(szczegoly, 2);
    lewa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    mUwagi = new QPlainTextEdit(this);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    lewa->addWidget(mUwagi, 1);
    uklad->addLayout(lewa, 2);

    auto* prawa = new QVBoxLayout;
    auto* pasek = new QHBoxLayout;
    // The menu is created first because the entries below are added to it. The "Więcej" label
    // reads pm only when clicked and opens the menu at the cursor.
    pm = new QMenu(this);
    EtykietaBiura(this, pasek, "bNowaPozycja", QStringLiteral("Dopisz pozycję"), b_Dodaj, [this] { bNowaPozycjaClick(); });
    EtykietaBiura(this, pasek, "bWstawFakture", QStringLiteral("Wstaw z faktury"), b_Dodaj, [this] { bWstawFaktureClick(); });
    EtykietaBiura(this, pasek, "bEtykieta", QStringLiteral("Etykieta"), b_Drukuj, [this] { bEtykietaClick(); });
    EtykietaBiura(this, pasek, "bStatusPP", QStringLiteral("Status przesyłki pocztowej"), b_Szukaj, [this] { bStatusPPClick(); });
    EtykietaBiura(this, pasek, "bDrukuj", QStringLiteral("Więcej"), b_Dalej, [this] { pm->popup(QCursor::pos()); });
    pasek->addStretch(1);
    prawa->addLayout(pasek);
    PozycjaBiura(this, pm, QStringLiteral("Drukuj etykietę adresową..."), [this] { bEtykietaClick(); });
    PozycjaBiura(this, pm, QStringLiteral("Drukuj stronę adresową..."), [this] {
        if (TPozycjaZbiorowki* p = Wybrana())
            p->DrukujStroneAdresowaPozycji();
    });
    PozycjaBiura(this, pm, QStringLiteral("Drukuj zbiorówkę..."), [this] { zbiorowka_->WybierzWzorzecWydruku(); });
    // Prints for the whole book whatever is selected in the grid, going through the items in book
    // order.
    PozycjaBiura(this, pm, QStringLiteral("Drukuj nalepki dla całej zbiorówki..."), [this] {
        for (int i = 0; i < zbiorowka_->IlePozycji(); ++i)
            if (TPozycjaZbiorowki* p = zbiorowka_->Pozycja(i))
                p->DrukujEtykietePozycji();
    });
    pm->addSeparator();
    PozycjaBiura(this, pm, QStringLiteral("Zapisz do pliku UPS"), [this] {
        if (TPozycjaZbiorowki* p = Wybrana())
            p->ZapiszDoPlikuUPS();
    });
    PozycjaBiura(this, pm, QStringLiteral("Zapisz do pliku GLS"), [this] {
        if (TPozycjaZbiorowki* p = Wybrana())
            p->ZapiszDoPlikuGLS();
    });

    sg = TabelaBiura(this, "sg",
                     {QStringLiteral("lp"), QStringLiteral("numer R"), QStringLiteral("adresat"), QStringLiteral("waga"),
                      QStringLiteral("SML"), QStringLiteral("gab."), QStringLiteral("opłata")},
                     {32, 170, 220, 70, 40, 40, 80});
    // A double click with no item selected ends in the error from Wybrana, so the editor opens
    // only for a real item. The grid is rebuilt afterwards to show the new values.
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            if (Wybrana()) {
                EdytujWybrany(sg);
                Odswiez();
            }
        });
    };
    prawa->addWidget(sg, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    uklad->addLayout(prawa, 5);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// Keeps the pointer and not a copy, so the book must outlive the window. The property rows are
// tied to the book by property name as text, which the compiler does not check: renaming a
// property means changing the string here. Clearing first keeps a second call from doubling the
// rows.
void TeZbiorowka::Wczytaj(TZbiorowka* z)
{
    zbiorowka_ = z;
    mUwagi->setPlainText(z->Uwagi());
    szczegoly->ClearItems();
    szczegoly->AddNaglowek(QStringLiteral("Zbiorówka"));
    szczegoly->AddProp(QStringLiteral("Numer"), z, QStringLiteral("Numer"), pkString, false);
    szczegoly->AddProp(QStringLiteral("- na dzień"), z, QStringLiteral("Data"), pkData, false);
    szczegoly->AddProp(QStringLiteral("Dopisek"), z, QStringLiteral("Dopisek"), pkString, false);
    szczegoly->AddProp(QStringLiteral("Wysłano"), z, QStringLiteral("Wyslana"), pkBoolean, false);
    szczegoly->Rebuild();
    Odswiez();
}

void TeZbiorowka::Odswiez()
{
    TwoxTempList lista;
    // Items marked as deleted remain in the book but are left out of the grid. With items 0, 1 and
    // 2 and item 1 deleted, the second row shows item 2, so a grid row must not be used as an
    // index into the book; Wybrana goes by the row's object.
    for (int i = 0; i < zbiorowka_->IlePozycji(); ++i)
        if (TPozycjaZbiorowki* p = zbiorowka_->Pozycja(i); p && !p->GetUsuniety())
            lista.DodajObiekt(p, false);
    WypelnijTabele(sg, &lista, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* p = dynamic_cast<TPozycjaZbiorowki*>(obj);
                       if (!p)
                           return;
                       g->PutText(row, 1, p->NumerR());
                       g->PutText(row, 2, SafeDaneNazwa(p->Adresat()));
                       g->PutCurrency(row, 3, p->_Waga(), pfGramy);
                       g->PutText(row, 4, p->SML());
                       g->PutText(row, 5, p->GabarytB() ? QStringLiteral("B") : QString());
                       g->PutCurrency(row, 6, p->Oplata(), pfZlGr);
                   },
                   this);
}

// Does not return null to its callers: with no item selected it ends in an error message, which is
// why they use the result directly.
TPozycjaZbiorowki* TeZbiorowka::Wybrana() const
{
    auto* p = dynamic_cast<TPozycjaZbiorowki*>(sg->CurrentObject());
    if (!p)
        MsgErrorAbort(QStringLiteral("Zaznacz pozycję zbiorówki w tabeli."));
    return p;
}

void TeZbiorowka::bNowaPozycjaClick()
{
    // The new item is given its book at creation and is offered to that book's own list of items.
    DodajIPokaz(sg, zbiorowka_->Pozycje(), new TPozycjaZbiorowki(0, zbiorowka_), false);
    Odswiez();
}

void TeZbiorowka::bWstawFaktureClick()
{
    // Offers the invoices of the last 365 days up to today; choosing none leaves the book as it
    // was.
    TFaktura* f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), Date() - 365, Date());
    if (!f)
        return;
    TPozycjaZbiorowki* p = TPozycjaZbiorowki::CreateZFaktury(f, zbiorowka_);
    // The invoice is marked as sent only if the new item was accepted. Its number is read after
    // the dialog because the user may type it or draw it from the pool there. Both changes are
    // made between one Lock and Unlock.
    if (DodajIPokaz(sg, zbiorowka_->Pozycje(), p, false)) {
        f->Lock();
        f->SetNrListuPrzewozowego(p->NumerR());
        f->SetDataWysylkiWZ_PrzyjeciaPZ(Date());
        f->Unlock();
    }
    Odswiez();
}

void TeZbiorowka::bEtykietaClick()
{
    const QList<TWoxBaseObject*> wybrane = sg->SelectedObjects();
    // With one row or none the work goes to Wybrana, which also gives the error when nothing is
    // selected. Two or more rows need a confirmation showing their count.
    if (wybrane.size() <= 1) {
        Wybrana()->DrukujEtykietePozycji();
        return;
    }
    if (!MsgAsk(QStringLiteral("Czy wydrukować kolejno adresowe?") + pocCrLf + QStringLiteral("Ilość: ") + QString::number(wybrane.size())))
        return;
    for (TWoxBaseObject* o : wybrane)
        if (auto* p = dynamic_cast<TPozycjaZbiorowki*>(o))
            p->DrukujEtykietePozycji();
}

void TeZbiorowka::bStatusPPClick()
{
    // Tekst is shown in both cases: as a text display after a successful check, as a plain message
    // after a failed one.
    const TSledzenie s = Wybrana()->SprawdzStatusPP();
    if (s.Sukces)
        KomunikatTekst(s.Tekst);
    else
        MsgInfo(s.Tekst);
}

void TeZbiorowka::bGotoweClick()
{
    // Grid edits are applied first so that a number just typed is seen by the test below. Only a
    // book that has no store yet and no number gets the next one; a stored book with an empty
    // number keeps it empty.
    szczegoly->ApplyEdits();
    zbiorowka_->SetUwagi(mUwagi->toPlainText());
    if (zbiorowka_->HasNoStore() && zbiorowka_->Numer().isEmpty())
        zbiorowka_->SetNumer(zbiorowka_->GetKolejnyNumer());
    accept();
}

bool TeZbiorowka::Edytuj(TZbiorowka& z)
{
    // The window lives on the stack and runs modally, so the pointer it holds to z stays valid. It
    // edits z itself, and the result tells only whether it was closed with acceptance.
    TeZbiorowka w(TwoxForm::MainForm);
    w.Wczytaj(&z);
    return w.exec() == QDialog::Accepted;
}

// ---- Item window ----

TeZbiorowka_Pozycja::TeZbiorowka_Pozycja(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Pozycja zbiorówki"));
    resize(860, 560);
    auto* uklad = new QHBoxLayout(this);
    frame = new TWoxPanelDane(this);
    frame->setObjectName(QStringLiteral("frame"));
    uklad->addWidget(frame, 3);
    auto* prawa = new QVBoxLayout;
    szczegoly = new TwoxPropGrid(this);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    szczegoly->setMinimumWidth(320);
    prawa->addWidget(szczegoly, 1);
    lbWolneNumery = new QLabel(this);
    lbWolneNumery->setObjectName(QStringLiteral("lbWolneNumery"));
    lbWolneNumery->setWordWrap(true);
    prawa->addWidget(lbWolneNumery);
    auto* pasek = new QHBoxLayout;
    EtykietaBiura(this, pasek, "bWyliczOplate", QStringLiteral("Wylicz opłatę"), b_Zmien, [this] { bWyliczOplateClick(); });
    EtykietaBiura(this, pasek, "bWstawNumer", QStringLiteral("Wstaw numer z puli"), b_Dodaj, [this] { bWstawNumerClick(); });
    prawa->addLayout(pasek);
    auto* pasek2 = new QHBoxLayout;
    // Here only the pool description is renewed, as the item does not change when the pool is
    // edited.
    EtykietaBiura(this, pasek2, "bPulaNumerow", QStringLiteral("Numery R"), b_Zmien, [this] {
        pocEdytujSlownikNumerow();
        lbWolneNumery->setText(OpisPuliNumerow());
    });
    EtykietaBiura(this, pasek2, "bNowyBloczek", QStringLiteral("Nowa rolka"), b_Dodaj, [this] {
        NowaPulaNumerow();
        lbWolneNumery->setText(OpisPuliNumerow());
    });
    pasek2->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    pasek2->addWidget(bGotowe);
    prawa->addLayout(pasek2);
    uklad->addLayout(prawa, 2);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// Builds the property rows for the current item. The rows from AddPropIfSet depend on the item's
// own values, so the grid is built anew for each item loaded.
void TeZbiorowka_Pozycja::budujSiatke()
{
    TPozycjaZbiorowki* p = pozycja_;
    szczegoly->ClearItems();
    // Captions contain Polish letters and are read as UTF-8; the property names are plain ASCII.
    // The names must match the item's properties exactly.
    auto s = [&](const char* napis, const char* pole, TwoxPropKind kind) {
        szczegoly->AddProp(QString::fromUtf8(napis), p, QString::fromLatin1(pole), kind, false);
    };
    szczegoly->AddNaglowek(QStringLiteral("Przesyłka"));
    s("Numer R", "NumerR", pkString);
    s("Waga (g)", "Waga", pkInteger);
    szczegoly->AddNaglowek(QStringLiteral("Rodzaj przesyłki"));
    s("Paczka", "Paczka", pkBoolean);
    s("List polecony", "ListPolecony", pkBoolean);
    s(" - S/M/L?", "SML", pkString);
    s("- gabaryt B", "GabarytB", pkBoolean);
    szczegoly->AddNaglowek(QStringLiteral("Usługi dodatkowe"));
    s("Priorytet", "Priorytet", pkBoolean);
    s("ZPO Potwierdzenie odbioru", "ZPO", pkBoolean);
    szczegoly->AddNaglowek(QStringLiteral("Opłata"));
    s("Opłata za przesyłkę", "Oplata", pkCurrency);
    szczegoly->AddNaglowek(QStringLiteral("Dotyczy"));
    s("Numer transakcji", "NrTransakcji", pkString);
    szczegoly->AddPropIfSet(QStringLiteral("Numer faktury"), p, QStringLiteral("NumerFaktury"), pkString);
    szczegoly->AddPropIfSet(QStringLiteral("- z dnia"), p, QStringLiteral("DataFaktury"), pkData);
    szczegoly->AddPropIfSet(QStringLiteral("Korespondencja"), p, QStringLiteral("NumerKorespondencji"), pkString);
    szczegoly->AddPropIfSet(QStringLiteral("- z dnia"), p, QStringLiteral("DataKorespondencji"), pkData);
    s("Opis pozycji", "OpisPozycji", pkString);
    szczegoly->Rebuild();
}

void TeZbiorowka_Pozycja::Wczytaj(TPozycjaZbiorowki* p)
{
    pozycja_ = p;
    frame->SetDane(p->Adresat());
    budujSiatke();
    // An item made from a document gets its fee worked out on opening, while a hand-made one keeps
    // the fee it has. The rows were built before this, so the texts are refreshed to show the new
    // amount.
    if (p->ZDokumentu())
        p->WyliczOplate();
    szczegoly->RefreshTexts();
    lbWolneNumery->setText(OpisPuliNumerow());
}

void TeZbiorowka_Pozycja::bWyliczOplateClick()
{
    // A weight or size just typed has to reach the item before the fee is calculated from it; the
    // refresh then brings the result back to the grid.
    szczegoly->ApplyEdits();
    pozycja_->WyliczOplate();
    szczegoly->RefreshTexts();
}

void TeZbiorowka_Pozycja::bWstawNumerClick()
{
    szczegoly->ApplyEdits();
    // An item that already has a number is refused before the pool is opened, since drawing a
    // number cannot be undone and the old one would be overwritten.
    if (!pozycja_->NumerR().isEmpty())
        MsgErrorAbort(QStringLiteral("Już wprowadzono numer R!") + pocCrLf + pozycja_->NumerR());
    // The kind is read after ApplyEdits, so ticking "Paczka" just before the click already selects
    // parcel numbers. An empty result means the user backed out, and the item stays without a
    // number.
    const QString n = WybierzNumerZPuli(pozycja_->TypPrzesylki());
    if (!n.isEmpty())
        pozycja_->SetNumerR(n);
    szczegoly->RefreshTexts();
    lbWolneNumery->setText(OpisPuliNumerow());
}

void TeZbiorowka_Pozycja::bGotoweClick()
{
    szczegoly->ApplyEdits();
    // A registered letter must have size S, M or L. The error comes before accept, so the window
    // stays open for the correction.
    if (pozycja_->ListPolecony() && !JestRozmiaremSML(pozycja_->SML()))
        MsgErrorAbort(QStringLiteral("Dla listu poleconego musisz określić rozmiar - S, M albo L."));
    // Fills in only a missing fee. With weight 350 and fee 0 it is calculated; a fee of 12.50
    // entered by hand is kept, and with weight 0 the fee stays 0.
    if (pozycja_->Oplata() == Currency() && pozycja_->Waga() != 0)
        pozycja_->WyliczOplate();
    // The recipient is replaced only when the address panel holds one, so an empty panel does not
    // clear the existing recipient.
    if (frame->Dane())
        pozycja_->SetOdbiorca(frame->Dane());
    accept();
}

bool TeZbiorowka_Pozycja::Edytuj(TPozycjaZbiorowki& p)
{
    // Works on p itself in a modal window, and returns true only when it was closed through
    // accept.
    TeZbiorowka_Pozycja w(TwoxForm::MainForm);
    w.Wczytaj(&p);
    return w.exec() == QDialog::Accepted;
}

// ---- Joins ----

namespace {

// Fills the dialog from d and writes back only after OK, so a cancelled dialog leaves d unchanged
// and returns false. The item is not needed here, but the hook passes it.
bool pocDialogGLS(TPozycjaZbiorowki&, TDaneGLS& d)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Przesyłka GLS");
    a.Label1 = QStringLiteral("Referencja");
    a.Text1 = d.Referencja;
    a.AmountLabel1 = QStringLiteral("#Waga w kg");
    a.Amount1 = d.WagaKg;
    a.DateLabel1 = QStringLiteral("Data nadania");
    a.Date1 = d.DataNadania;
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (!w.ok)
        return false;
    d.Referencja = w.text1;
    d.WagaKg = w.amount1;
    d.DataNadania = w.date1;
    return true;
}

bool pocDialogUPS(TPozycjaZbiorowki&, TDaneUPS& d)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Przesyłka UPS");
    a.Label1 = QStringLiteral("Kod rodzaju przesyłki: (11 std / 65 express)");
    // Each text field comes back under the same number, so the assignments after OK must keep this
    // order: 1 service code, 2 weight, 3 packaging code. The weight is text here, unlike in the
    // GLS dialog, where it is an amount.
    a.Text1 = d.KodUslugi;
    a.Label2 = QStringLiteral("Waga w kg");
    a.Text2 = d.WagaKg;
    a.Label3 = QStringLiteral("Kod opakowania (2 inne, 1 koperta UPS)");
    a.Text3 = d.KodOpakowania;
    a.AmountLabel1 = QStringLiteral("Wartość");
    a.Amount1 = d.Wartosc;
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (!w.ok)
        return false;
    d.KodUslugi = w.text1;
    d.WagaKg = w.text2;
    d.KodOpakowania = w.text3;
    d.Wartosc = w.amount1;
    return true;
}

// Every text in the list carries its book as the attached object, so the choice comes back as a
// pointer and two books with the same text are not confused. The result is null when no book comes
// back.
TZbiorowka* pocWybierzZbiorowke(const QList<TZbiorowka*>& zbiorowki)
{
    TWoxStrings lista;
    for (TZbiorowka* z : zbiorowki)
        lista.AddObject(z->GetZnacznikText(), z);
    return dynamic_cast<TZbiorowka*>(WybierzObiekt(&lista, QStringLiteral("Wybierz zbiorówkę"), QString(), nullptr));
}

} // namespace

void ZarejestrujOknaPoczty()
{
    // The document classes are registered first, then the hooks are filled. Until this has run,
    // the hooks set here do not lead to these windows and dialogs.
    ZarejestrujPoczte();
    ZarejestrujKorespondencje();
    PocztaHooks.OknoZbiorowki = [](TZbiorowka& z) { return TeZbiorowka::Edytuj(z); };
    PocztaHooks.OknoPozycji = [](TPozycjaZbiorowki& p) { return TeZbiorowka_Pozycja::Edytuj(p); };
    PocztaHooks.DialogGLS = pocDialogGLS;
    PocztaHooks.DialogUPS = pocDialogUPS;
    // The print function takes more texts than the hook supplies, so two of them are passed empty.
    // The order matters, because all are strings and a swap would still compile.
    PocztaHooks.StronaAdresowa = [](const TDane* adresat, const QString& tytul, const QString& opis, const QString& kod) {
        return TStronaAdresowa::Drukuj(adresat, tytul, QString(), opis, QString(), kod);
    };
    PocztaHooks.Etykieta = [](const QStringList& tytul, const QString& adres) { return DrukujEtykieteWartosci(tytul, adres, false); };
    KorespondencjaHooks.WybierzZbiorowke = pocWybierzZbiorowke;
    SledzenieHooks.Sledz = SledzPrzesylkePP;
}

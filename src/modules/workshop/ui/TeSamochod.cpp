/*
 * Builds the window for one fleet car and moves its data in and out. The constructor only creates
 * and wires widgets; Wczytaj then binds a car, and that has to happen before bGotoweClick, which
 * works on the stored pointer. Three property grids are tied to the car by property name, while
 * colour, equipment, remarks and owner sit in separate editors filled by Wczytaj. bGotoweClick
 * flushes the grids first, copies the editors into the car, closes the window and finally feeds
 * the equipment dictionary.
 */
#include "modules/workshop/ui/TeSamochod.h"

#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "modules/workshop/ui/woxOknaWspolne.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "registers/algo.h"
#include "shell/woxSlowniki.h"
#include "ui/Slownik.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxColor.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"
#include "ui/woxRAL.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// One grid row written as a literal. The last two fields have defaults, so a plain row stops after
// ro. When filled, slownik is tested before algo, so a row that sets both becomes a dictionary
// row.
struct TWierszSamochodu {
    const char* tytul;
    const char* pole;
    TwoxPropKind rodzaj;
    bool ro;
    const char* slownik = nullptr;
    int algo = 0;
};

// Turns a table of rows into grid rows bound to s; the order in the list is the order on screen.
// "Marka" names a dictionary and goes to AddSlownik, "VIN" has none but carries algoVIN and goes
// to AddPropKind as long as that is not 0, and "Rok produkcji" has neither and goes to AddProp.
void smWiersze(TwoxPropGrid* g, TSamochod* s, std::initializer_list<TWierszSamochodu> wiersze)
{
    // Without this a second Wczytaj in the same window would append its rows to those of the
    // previous car.
    g->ClearItems();
    for (const TWierszSamochodu& w : wiersze) {
        // Titles carry Polish letters and need UTF-8; property names are plain ASCII. A misspelt
        // property name is not caught by the compiler, since the binding is by text.
        const QString tytul = QString::fromUtf8(w.tytul), pole = QString::fromLatin1(w.pole);
        // a dictionary the identity lacks leaves a plain text row
        if (w.slownik)
            g->AddSlownik(tytul, s, pole, SlownikWgNazwy(QString::fromUtf8(w.slownik)), w.ro);
        else if (w.algo)
            g->AddPropKind(tytul, s, pole, w.rodzaj, w.algo, w.ro);
        else
            g->AddProp(tytul, s, pole, w.rodzaj, w.ro);
    }
    g->Rebuild();
}
} // namespace

TeSamochod::TeSamochod(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Samochód"));
    resize(900, 620);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    // Creates the first page and sets both ogolne and frame_kontrahent, which are null until this
    // call. The returned layout is the column that the remarks are added to below.
    QVBoxLayout* prawa = StronaPojazdu(pc, QStringLiteral("Samochód"), ogolne, QStringLiteral("ogolne"), frame_kontrahent,
                                       QStringLiteral("Właściciel:"), TypyDanych({daneNazwa, daneAdres, daneNIP, daneTelef, daneEmail}));
    // The helper does not hand back the page itself, so it is reached as the parent of the owner
    // panel. The remarks widgets need it as their parent to appear on that page.
    QWidget* sSamochod = frame_kontrahent->parentWidget();
    prawa->addWidget(new QLabel(QStringLiteral("Uwagi:"), sSamochod));
    mUwagi = new QPlainTextEdit(sSamochod);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    mUwagi->setMaximumHeight(100);
    prawa->addWidget(mUwagi);

    auto* sDane = new QWidget(pc);
    auto* ld = new QHBoxLayout(sDane);
    auto* siatki = new QVBoxLayout;
    szczegoly = new TwoxPropGrid(sDane);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    przeglady = new TwoxPropGrid(sDane);
    przeglady->setObjectName(QStringLiteral("przeglady"));
    siatki->addWidget(szczegoly, 1);
    siatki->addWidget(przeglady, 1);
    ld->addLayout(siatki, 3);
    auto* pk = new QVBoxLayout;
    pk->addWidget(new QLabel(QStringLiteral("Kolor:"), sDane));
    eKolor = new QLineEdit(sDane);
    eKolor->setObjectName(QStringLiteral("eKolor"));
    pk->addWidget(eKolor);
    eRAL = new QPushButton(QStringLiteral("Wybierz!"), sDane);
    eRAL->setObjectName(QStringLiteral("eRAL"));
    eRAL->setMinimumHeight(36);
    pk->addWidget(eRAL);
    auto* bSlownik = new QPushButton(QStringLiteral("Dodaj ze słownika"), sDane);
    bSlownik->setObjectName(QStringLiteral("bSlownik"));
    bSlownik->setFlat(true);
    pk->addWidget(bSlownik, 0, Qt::AlignLeft);
    pk->addWidget(new QLabel(QStringLiteral("Wyposażenie:"), sDane));
    mWyposazenie = new QPlainTextEdit(sDane);
    mWyposazenie->setObjectName(QStringLiteral("mWyposazenie"));
    pk->addWidget(mWyposazenie, 1);
    ld->addLayout(pk, 2);
    pc->addTab(sDane, QStringLiteral("Szczegółowe dane"));

    auto* dol = new QHBoxLayout;
    auto* bZalaczniki = new QPushButton(QStringLiteral("Załączniki"), this);
    bZalaczniki->setObjectName(QStringLiteral("bZalaczniki"));
    bZalaczniki->setFlat(true);
    dol->addWidget(bZalaczniki);
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    // textChanged also fires when code sets the text, so the button follows typing, loading and
    // the colour picker alike.
    connect(eKolor, &QLineEdit::textChanged, this, [this] { eKolorChange(); });
    connect(eRAL, &QPushButton::clicked, this, [this] { RunHandler([this] { eRALClick(); }); });
    connect(bSlownik, &QPushButton::clicked, this, [this] { RunHandler([this] { bSlownikClick(); }); });
    connect(bZalaczniki, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            // The button works from the moment the window is built, so a click before Wczytaj
            // finds no car and does nothing.
            if (samochod_)
                samochod_->PokazZalaczniki();
        });
    });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // The pages show properties of the same car, so all three grids reread their texts on a page
    // change and none keeps a value that was changed on the other page. Connected after both
    // addTab calls, so building the window does not trigger it.
    connect(pc, &QTabWidget::currentChanged, this, [this] {
        for (TwoxPropGrid* g : {ogolne, szczegoly, przeglady})
            g->RefreshTexts();
    });
}

// Binds the window to s, which must not be null and must outlive the editing, because only the
// pointer is kept. It can be called again for another car: every grid is cleared and every editor
// overwritten.
void TeSamochod::Wczytaj(TSamochod* s)
{
    samochod_ = s;
    pc->setCurrentIndex(0);
    // The rows with true as the fourth field, such as Powiat or Paliwo, are display only.
    smWiersze(ogolne, s,
              {{"Własna nazwa", "Nazwa", pkString, false},
               {"Numer rejestracyjny", "NumerRej", pkString, false, nullptr, algoNumerRej},
               {"- powiat", "Powiat", pkString, true},
               {"VIN", "VIN", pkString, false, nullptr, algoVIN},
               {"Marka", "Marka", pkSlownikString, false, "Samochody-Marki"},
               {"Model", "Model", pkSlownikString, false, "Samochody-Modele"},
               {"Rok produkcji", "RokProdukcji", pkInteger, false},
               {"- rodzaj", "Rodzaj", pkString, true},
               {"- paliwo", "Paliwo", pkString, true},
               {"- skrzynia", "Skrzynia", pkString, true},
               {"Grupa", "Grupa", pkSlownikString, false, "Samochody-Grupy"},
               {"Użytkowany", "Uzywany", pkBoolean, false},
               {"Wypożyczany", "Wypozyczany", pkBoolean, false},
               {"- Stawka za dobę", "StawkaZaDobe", pkCurrency, false},
               {"- Stawka za km", "StawkaZaKm", pkCurrency, false},
               {"Stan pojazdu", "StanPojazdu", pkString, false},
               {"Stan licznika", "StanLicznika", pkInteger, false},
               {"- z dnia", "StanLicznikaData", pkData, false},
               {"Archiwalny", "Archiwalny", pkBoolean, false}});
    // Deadlines (technical inspection, next service, insurance) use pkDataTermin, while dates of
    // past events use pkData. Keep the distinction when adding a date.
    smWiersze(przeglady, s,
              {{"Środek trwały", "SrodekTrwaly", pkBoolean, false},
               {"- opis", "OpisSrodkaTrwalego", pkString, true},
               {"Data nabycia", "DataNabycia", pkData, false},
               {"Data rejestracji", "DataRejestracji", pkData, false},
               {"Badanie techn. do", "BadanieTechdo", pkDataTermin, false},
               {"Ostatni przegląd", "OstatniPrzeglad", pkData, false},
               {"- następny do", "PrzegladDo", pkDataTermin, false},
               {"- co ile kilometrów?", "PrzegladyCoKm", pkInteger, false},
               {"- co ile miesięcy?", "PrzegladyCoMcy", pkInteger, false},
               {"Ubezpieczenie do", "UbezpieczenieDo", pkDataTermin, false},
               {"- tylko OC", "TylkoOC", pkBoolean, false},
               {"- suma polisy AC", "SumaPolisyAC", pkCurrency, false},
               {"Sprzedany", "Sprzedany", pkBoolean, false},
               {"Data sprzedaży", "DataSprzedazy", pkData, false}});
    smWiersze(szczegoly, s,
              {{"Nadwozie", "Nadwozie", pkString, false},
               {"- wariant nadwozia", "Wariant", pkString, false},
               {"- typ nadwozia", "Typ", pkString, false},
               {"- motocykl", "Motocykl", pkBoolean, false},
               {"osobowy", "Osobowy", pkBoolean, false},
               {"- ile osób", "IleOsob", pkInteger, false},
               {"Ciężarowy", "Ciezarowy", pkBoolean, false},
               {"- ładowność", "LadownoscKg", pkInteger, false},
               {"Pojemność silnika cm3", "PojemnoscSilnika", pkInteger, false},
               {"- typ silnika", "Silnik", pkString, false},
               {"- moc silnika kW", "MocSilnikaKW", pkInteger, false},
               {"- benzyna", "Benzyna", pkBoolean, false},
               {"- diesel", "Diesel", pkBoolean, false},
               {"- elektryczny", "Elektryczny", pkBoolean, false},
               {"- LPG", "LPG", pkBoolean, false},
               {"Skrzynia automatyczna", "Automat", pkBoolean, false}});
    // From here on the editors hold copies. This window writes them back only in bGotoweClick.
    mUwagi->setPlainText(s->Uwagi());
    mWyposazenie->setPlainText(s->Wyposazenie());
    eKolor->setText(s->Kolor());
    // Needed despite the signal: textChanged is not emitted when the new text equals the old one.
    // For a car without a colour in a fresh window setText changes nothing, and only this call
    // sets up the button.
    eKolorChange();
    frame_kontrahent->SetDane(s->Dane());
}

void TeSamochod::bGotoweClick()
{
    // Must come first, so that a value still being typed in a cell reaches the car before the
    // window closes.
    for (TwoxPropGrid* g : {ogolne, szczegoly, przeglady})
        g->ApplyEdits();
    samochod_->Lock();
    samochod_->SetKolor(eKolor->text());
    samochod_->SetWyposazenie(mWyposazenie->toPlainText());
    samochod_->SetUwagi(mUwagi->toPlainText());
    // An owner panel without data leaves the car's present owner as it is.
    if (frame_kontrahent->Dane())
        samochod_->Dane()->CopyFrom(frame_kontrahent->Dane());
    samochod_->Unlock();
    accept();
    // Runs after accept(), which hides the dialog but does not destroy it on the spot, so the memo
    // can still be read. If the dictionary does not exist, this step is skipped and the car is
    // already filled in.
    if (TSlownik* sl = SlownikWgNazwy(QStringLiteral("Samochody-Wyposażenie")))
        DodajDoSlownika(sl, mWyposazenie->toPlainText());
}

bool TeSamochod::Edytuj(TSamochod& samochod) { return EdytujWOknie<TeSamochod>(samochod); }

void TeSamochod::eKolorChange() { PokazKolorRAL(eKolor, eRAL); }

// Needs no refresh of its own: a new text put into eKolor raises textChanged and so runs
// eKolorChange.
void TeSamochod::eRALClick() { WybierzKolorRAL(eKolor, eRAL); }

void TeSamochod::bSlownikClick()
{
    // Has to name the same dictionary that bGotoweClick adds to, so that equipment entered for one
    // car can be picked for the next.
    DopiszZeSlownika(mWyposazenie, QStringLiteral("Samochody-Wyposażenie"), QStringLiteral("Wybierz element wyposażenia"));
}

/*
 * Edits one vehicle in a tabbed window: identity and owner, technical details, inspection dates
 * and order history. Wczytaj ties the form to a vehicle and fills the controls; bGotoweClick
 * writes them back, so Wczytaj has to come first. Data travels two ways: the three property grids
 * are bound to the vehicle by property name and commit through ApplyEdits, while the memos, the
 * colour and the owner's data are copied by hand between Lock and Unlock. The history is fetched
 * only when its tab is opened.
 */
#include "modules/workshop/ui/TePojazd.h"

#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "modules/workshop/ui/TePojazd_Historia.h"
#include "modules/workshop/ui/woxOknaWspolne.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "registers/algo.h"
#include "shell/woxSlowniki.h"
#include "ui/Slownik.h"
#include "ui/WoxPanelDane.h"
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

#include <tuple>

namespace {
// Puts a label and a text box under each other in the given layout and returns the box, which its
// parent widget owns. The height limit of 80 keeps several boxes on one page; a caller can raise
// it afterwards.
QPlainTextEdit* tpMemo(QWidget* parent, QVBoxLayout* l, const QString& etykieta)
{
    l->addWidget(new QLabel(etykieta, parent));
    auto* m = new QPlainTextEdit(parent);
    m->setMaximumHeight(80);
    l->addWidget(m);
    return m;
}
} // namespace

TePojazd::TePojazd(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Pojazd"));
    resize(900, 600);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);

    // This call sets info and frame_kontrahent and returns the layout of the right-hand side. It
    // has to come first, because the memos below take their parent from frame_kontrahent.
    QVBoxLayout* prawa = StronaPojazdu(pc, QStringLiteral("Pojazd"), info, QStringLiteral("info"), frame_kontrahent,
                                       QStringLiteral("Dane właściciela:"),
                                       TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneTelef, daneEmail}));
    mStan = tpMemo(frame_kontrahent->parentWidget(), prawa, QStringLiteral("Stan pojazdu:"));
    mUwagi = tpMemo(frame_kontrahent->parentWidget(), prawa, QStringLiteral("Uwagi:"));

    auto* sSzczegoly = new QWidget(pc);
    auto* ls = new QHBoxLayout(sSzczegoly);
    szczegoly = new TwoxPropGrid(sSzczegoly);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    ls->addWidget(szczegoly, 3);
    auto* ps = new QVBoxLayout;
    ps->addWidget(new QLabel(QStringLiteral("Kolor:"), sSzczegoly));
    eKolor = new QLineEdit(sSzczegoly);
    ps->addWidget(eKolor);
    eRAL = new QPushButton(QStringLiteral("Wybierz!"), sSzczegoly);
    eRAL->setObjectName(QStringLiteral("eRAL"));
    eRAL->setMinimumHeight(36);
    ps->addWidget(eRAL);
    // textChanged also fires when the program sets the text, so loading a vehicle with another
    // colour updates the button without a separate call. Both eKolor and eRAL must exist before
    // this connection, as the handler uses the two.
    connect(eKolor, &QLineEdit::textChanged, this, [this] { eKolorChange(); });
    connect(eRAL, &QPushButton::clicked, this, [this] { RunHandler([this] { eRALClick(); }); });
    auto* zeSlownika = new QPushButton(QStringLiteral("ze słownika"), sSzczegoly);
    zeSlownika->setObjectName(QStringLiteral("bSlownik"));
    zeSlownika->setFlat(true);
    connect(zeSlownika, &QPushButton::clicked, this, [this] { RunHandler([this] { bSlownikClick(); }); });
    ps->addWidget(zeSlownika, 0, Qt::AlignLeft);
    mWyposazenie = tpMemo(sSzczegoly, ps, QStringLiteral("Wyposażenie:"));
    // Lifts the limit of 80 set by tpMemo, so the equipment list can take the free height of this
    // column.
    mWyposazenie->setMaximumHeight(QWIDGETSIZE_MAX);
    ls->addLayout(ps, 2);
    pc->addTab(sSzczegoly, QStringLiteral("Szczegóły"));

    przeglad = new TwoxPropGrid(pc);
    przeglad->setObjectName(QStringLiteral("przeglad"));
    pc->addTab(przeglad, QStringLiteral("Przeglądy"));
    tsHistoria = new QWidget(pc);
    tsHistoria->setObjectName(QStringLiteral("tsHistoria"));
    new QVBoxLayout(tsHistoria);
    pc->addTab(tsHistoria, QStringLiteral("Historia zleceń"));
    // Loads the history each time its tab is opened and skips it while no vehicle is set. The
    // connection follows the addTab calls, so building the tabs does not trigger it.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (pc->widget(i) == tsHistoria && pojazd_)
            RunHandler([this] { PokazHistorieWZakladce(tsHistoria, pojazd_); });
    });

    auto* dol = new QHBoxLayout;
    auto* bZalaczniki = new QPushButton(QStringLiteral("Załączniki"), this);
    bZalaczniki->setObjectName(QStringLiteral("bZalaczniki"));
    bZalaczniki->setFlat(true);
    dol->addWidget(bZalaczniki);
    connect(bZalaczniki, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (pojazd_)
                pojazd_->PokazZalaczniki();
        });
    });
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

// Requires a vehicle, which is dereferenced without a check. The form keeps the pointer and the
// grids are bound to the same object, so the vehicle must outlive the editing. The grids are
// cleared before being filled, so a second call does not double their rows.
void TePojazd::Wczytaj(TPojazd* p)
{
    pojazd_ = p;
    // Leaving the history tab here means the user has to open it again, and that fires
    // currentChanged and loads the history of this vehicle, not of the previous one. pojazd_ is
    // set beforehand for the same reason.
    pc->setCurrentIndex(0);
    frame_kontrahent->SetDane(p->Dane());
    info->ClearItems();
    // The third argument is the property's name as text. Renaming a property of the vehicle
    // therefore gives no compile error here, and these strings have to be changed by hand.
    info->AddProp(QStringLiteral("Własna nazwa"), p, QStringLiteral("Nazwa"), pkString, false);
    info->AddProp(QStringLiteral("Pojazd"), p, QStringLiteral("OpisPojazdu"), pkString, true);
    // make and model come from their dictionaries; one the identity lacks leaves a plain text row
    for (const auto& [tytul, pole, slownik] : {std::tuple{"Marka", "Marka", "Samochody-Marki"}, {"Model", "Model", "Samochody-Modele"}}) {
        if (TSlownik* sl = SlownikWgNazwy(QString::fromUtf8(slownik)))
            info->AddSlownik(QString::fromUtf8(tytul), p, QString::fromUtf8(pole), sl, false);
        else
            info->AddProp(QString::fromUtf8(tytul), p, QString::fromUtf8(pole), pkString, false);
    }
    info->AddProp(QStringLiteral("Rodzaj"), p, QStringLiteral("Rodzaj"), pkString, true);
    info->AddProp(QStringLiteral("Silnik"), p, QStringLiteral("OpisSilnika"), pkString, true);
    info->AddProp(QStringLiteral("- paliwo"), p, QStringLiteral("Paliwo"), pkString, true);
    info->AddProp(QStringLiteral("- skrzynia"), p, QStringLiteral("Skrzynia"), pkString, true);
    info->AddProp(QStringLiteral("Przegląd"), p, QStringLiteral("OpisPrzegladu"), pkString, true);
    // The registration number and the VIN go through AddPropKind because their rows also carry an
    // algorithm, algoNumerRej or algoVIN, which plain AddProp has no argument for.
    info->AddPropKind(QStringLiteral("Numer rejestracyjny"), p, QStringLiteral("NumerRej"), pkString, algoNumerRej, false);
    info->AddPropKind(QStringLiteral("Numer VIN"), p, QStringLiteral("VIN"), pkString, algoVIN, false);
    info->AddProp(QStringLiteral("- marka"), p, QStringLiteral("OpisVIN"), pkString, true);
    info->AddProp(QStringLiteral("- rejestracja"), p, QStringLiteral("OpisRejestracji"), pkString, true);
    info->AddProp(QStringLiteral("- powiat"), p, QStringLiteral("Powiat"), pkString, true);
    info->AddProp(QStringLiteral("Stan licznika"), p, QStringLiteral("StanLicznika"), pkInteger, false);
    info->AddProp(QStringLiteral("- z dnia"), p, QStringLiteral("StanLicznikaData"), pkData, false);
    info->AddProp(QStringLiteral("Archiwalny"), p, QStringLiteral("Archiwalny"), pkBoolean, false);
    info->AddProp(QStringLiteral("Ilość zleceń"), p, QStringLiteral("IleZlecen"), pkInteger, true);
    info->Rebuild();
    szczegoly->ClearItems();
    // the rows in the order of the vehicle card: year, registration, kind, load, body, seats, engine
    szczegoly->AddProp(QStringLiteral("Rok produkcji"), p, QStringLiteral("RokProdukcji"), pkInteger, false);
    szczegoly->AddProp(QStringLiteral("Data rejestracji"), p, QStringLiteral("DataRejestracji"), pkData, false);
    // In each pair the caption comes first and the property name second: "Ciężarowy" is shown and
    // "Ciezarowy" is looked up. Only the first entry names std::pair; the element type is deduced
    // from it, so it must stay written out if the entries are reordered.
    for (const auto& [c, n] : {std::pair{"Osobowy", "Osobowy"}, {"Ciężarowy", "Ciezarowy"}, {"Motocykl", "Motocykl"}})
        szczegoly->AddProp(QString::fromUtf8(c), p, QString::fromUtf8(n), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("Ładowność"), p, QStringLiteral("LadownoscKg"), pkInteger, false);
    for (const auto& [c, n] : {std::pair{"Nadwozie", "Nadwozie"}, {"Typ nadwozia", "Typ"}, {"Wariant nadwozia", "Wariant"}})
        szczegoly->AddProp(QString::fromUtf8(c), p, QString::fromUtf8(n), pkString, false);
    szczegoly->AddProp(QStringLiteral("Ile osób"), p, QStringLiteral("IleOsob"), pkInteger, false);
    szczegoly->AddProp(QStringLiteral("Typ silnika"), p, QStringLiteral("Silnik"), pkString, false);
    for (const auto& [c, n] : {std::pair{"Pojemność silnika cm3", "PojemnoscSilnika"}, {"Moc silnika kW", "MocSilnikaKW"}})
        szczegoly->AddProp(QString::fromUtf8(c), p, QString::fromUtf8(n), pkInteger, false);
    for (const auto& [c, n] : {std::pair{"Benzyna", "Benzyna"}, {"Diesel", "Diesel"}, {"Elektryczny", "Elektryczny"},
                               {"LPG", "LPG"}, {"Skrzynia automatyczna", "Automat"}})
        szczegoly->AddProp(QString::fromUtf8(c), p, QString::fromUtf8(n), pkBoolean, false);
    szczegoly->Rebuild();
    przeglad->ClearItems();
    // In this grid, dates that run out use pkDataTermin, and the date of the last inspection,
    // which is past, uses pkData.
    przeglad->AddProp(QStringLiteral("Badanie techn. do"), p, QStringLiteral("BadanieTechdo"), pkDataTermin, false);
    przeglad->AddProp(QStringLiteral("Ostatni przegląd"), p, QStringLiteral("OstatniPrzeglad"), pkData, false);
    przeglad->AddProp(QStringLiteral("Następny przegląd do"), p, QStringLiteral("PrzegladDo"), pkDataTermin, false);
    przeglad->AddProp(QStringLiteral("- co ile km"), p, QStringLiteral("PrzegladyCoKM"), pkInteger, false);
    przeglad->AddProp(QStringLiteral("- co ile miesięcy"), p, QStringLiteral("PrzegladyCoMcy"), pkInteger, false);
    przeglad->AddProp(QStringLiteral("Podlega TDT"), p, QStringLiteral("TDT"), pkBoolean, false);
    przeglad->AddProp(QStringLiteral("Przegląd DT do"), p, QStringLiteral("TDTdo"), pkDataTermin, false);
    przeglad->AddProp(QStringLiteral("Ubezpieczenie do"), p, QStringLiteral("UbezpieczenieDo"), pkDataTermin, false);
    przeglad->Rebuild();
    // These fields are not rows of a property grid, so ApplyEdits does not cover them. A field
    // added here also needs its setter in bGotoweClick, or its changes are lost.
    mStan->setPlainText(p->StanPojazdu());
    mUwagi->setPlainText(p->Uwagi());
    mWyposazenie->setPlainText(p->Wyposazenie());
    eKolor->setText(p->Kolor());
}

// Saves and closes. The grids are applied first; if one of them throws, the rest is skipped,
// accept() is not reached and the window stays open with the user's input.
void TePojazd::bGotoweClick()
{
    info->ApplyEdits();
    szczegoly->ApplyEdits();
    przeglad->ApplyEdits();
    pojazd_->Lock();
    pojazd_->SetKolor(eKolor->text());
    pojazd_->SetWyposazenie(mWyposazenie->toPlainText());
    pojazd_->SetStanPojazdu(mStan->toPlainText());
    pojazd_->SetUwagi(mUwagi->toPlainText());
    // Copies the values into the vehicle's existing owner record instead of replacing the record.
    // If the frame holds no data, the owner stays as it was.
    if (frame_kontrahent->Dane())
        pojazd_->Dane()->CopyFrom(frame_kontrahent->Dane());
    // Released before accept(), so the vehicle is no longer locked when the window closes.
    pojazd_->Unlock();
    accept();
    // Runs after accept(), which closes the dialog but does not leave this method. The equipment
    // text is offered to the dictionary that bSlownikClick picks from; without that dictionary the
    // step is skipped and the vehicle is already saved.
    if (TSlownik* sl = SlownikWgNazwy(QStringLiteral("Samochody-Wyposażenie")))
        DodajDoSlownika(sl, mWyposazenie->toPlainText());
}

// Opening the window is left to the EdytujWOknie template, and its result is passed on unchanged.
bool TePojazd::Edytuj(TPojazd& pojazd) { return EdytujWOknie<TePojazd>(pojazd); }

void TePojazd::eKolorChange() { PokazKolorRAL(eKolor, eRAL); }

// Any new text this puts into eKolor comes back through textChanged to eKolorChange. The vehicle
// itself gets the colour only in bGotoweClick.
void TePojazd::eRALClick() { WybierzKolorRAL(eKolor, eRAL); }

// Changes only the memo; the vehicle receives the text when bGotoweClick runs. The dictionary name
// must match the one used there, or newly typed equipment would not turn up in this choice.
void TePojazd::bSlownikClick()
{
    DopiszZeSlownika(mWyposazenie, QStringLiteral("Samochody-Wyposażenie"), QStringLiteral("Wybierz element wyposażenia"));
}

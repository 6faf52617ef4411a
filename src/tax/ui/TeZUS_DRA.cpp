/*
 * Shows one DRA declaration as three property grids and as XML, working on the caller's object
 * through a reference rather than on a copy. The constructor only lays out the widgets; Buduj
 * fills the grids, so Pokaz calls FormShow before exec. Typed values go from the grids to the
 * declaration through ApplyEdits, which runs before accepting, recomputing or refilling. What the
 * declaration then holds comes back to the screen when Buduj makes the rows anew, or when pcChange
 * asks for the XML.
 */
#include "tax/ui/TeZUS_DRA.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "tax/woxDef_ZUS_DRA.h"
#include "tax/woxSkladkiZUS.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The declaration is held by reference and has to outlive the window. Nothing is read from it
// here: the grids stay empty until Buduj runs.
TeZUS_DRA::TeZUS_DRA(TZUS_DRA& deklaracja, QWidget* owner) : TwoxForm(owner), d_(deklaracja)
{
    setObjectName(QStringLiteral("TeZUS_DRA"));
    setWindowTitle(QStringLiteral("ZUS DRA"));
    resize(1100, 620);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    auto* dane = new QWidget(pc);
    auto* ud = new QHBoxLayout(dane);
    // The page is the parent of each grid, so the grids are deleted along with it and need no
    // clean-up of their own beyond ClearItems in the destructor.
    auto siatka = [dane](const char* nazwa) {
        auto* g = new TwoxPropGrid(dane);
        g->setObjectName(QString::fromLatin1(nazwa));
        return g;
    };
    uDane = siatka("uDane");
    uSpoleczne = siatka("uSpoleczne");
    uZdrowotne = siatka("uZdrowotne");
    ud->addWidget(uDane, 1);
    ud->addWidget(uSpoleczne, 1);
    ud->addWidget(uZdrowotne, 1);
    pc->addTab(dane, QStringLiteral("Dane"));
    auto* xml = new QWidget(pc);
    auto* ux = new QVBoxLayout(xml);
    // the program's notice first, then what this declaration holds, said plainly
    uwaga = new QLabel(QStringLiteral("W tej wersji DRA nie jest jeszcze kompletny do złożenia. Pamiętaj o aktualizacji!") +
                           QLatin1Char('\n') + (FirmaOsobaPrawna() ? UwagaSkladekOsobyPrawnej() : UwagaDRA()),
                       xml);
    uwaga->setObjectName(QStringLiteral("lbUwaga"));
    uwaga->setWordWrap(true);
    ux->addWidget(uwaga);
    mXML = new QPlainTextEdit(xml);
    mXML->setObjectName(QStringLiteral("mXML"));
    // The text is generated from the declaration and replaced whenever the page is entered;
    // nothing reads it back, so typing here would have no effect.
    mXML->setReadOnly(true);
    ux->addWidget(mXML, 1);
    pc->addTab(xml, QStringLiteral("XML"));
    pc->addTab(new QWidget(pc), QStringLiteral("Wydruk"));
    uklad->addWidget(pc, 1);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Przelicz deklarację"), b_Calc, [this] { PrzeliczClick(); }, "bPrzelicz");
    PrzyciskPaska(pasek, this, QStringLiteral("Wstaw ze składek ZUS"), b_Wstaw, [this] { WstawZeSkladekClick(); }, "bWstaw");
    pasek->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    pasek->addWidget(bGotowe);
    uklad->addLayout(pasek);
    // The grids' edits are applied before accept: if one of them ends in an exception, accept is
    // not reached and the window stays open with the typed values.
    connect(bGotowe, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            for (TwoxPropGrid* g : {uDane, uSpoleczne, uZdrowotne})
                g->ApplyEdits();
            accept();
        });
    });
    // Connected only after the pages are in: adding the first page to a QTabWidget already emits
    // currentChanged, which would run Buduj in the middle of construction.
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });
}

// The rows were given the declaration's address, so they are dropped here, while the grids still
// exist. The grids themselves go later, when the base class deletes its child widgets.
TeZUS_DRA::~TeZUS_DRA()
{
    for (TwoxPropGrid* g : {uDane, uSpoleczne, uZdrowotne})
        g->ClearItems();
}

// True means the window was closed with Gotowe. The declaration is changed in place, so a false
// result does not take back what the recompute or refill buttons have already put into it; a
// caller who needs the old state must keep its own copy.
bool TeZUS_DRA::Pokaz(TZUS_DRA& deklaracja)
{
    TeZUS_DRA okno(deklaracja);
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

// Buduj is called outright because selecting page 0 when it is already current emits no signal,
// and the grids would stay empty on the first showing.
void TeZUS_DRA::FormShow()
{
    Buduj();
    pc->setCurrentIndex(0);
}

// The indexes follow the order of the addTab calls in the constructor. The XML is taken from the
// declaration and not from the grids' cells, and is generated again on each entry, so it follows
// any change made in between.
void TeZUS_DRA::pcChange()
{
    if (pc->currentIndex() == 0)
        Buduj();
    else if (pc->currentIndex() == 1)
        mXML->setPlainText(d_.GetXML());
}

// Fills all three grids from scratch. Each row ties a caption to a property of the declaration by
// its name as text, so the compiler does not notice a renamed property: the strings here have to
// be changed with it.
void TeZUS_DRA::Buduj()
{
    TZUS_DRA* d = &d_;
    // Buduj runs on showing, on each return to the first page and after both actions; without
    // clearing first, every run would add the same rows again.
    uDane->ClearItems();
    uDane->AddProp(QStringLiteral("Numer"), d, QStringLiteral("_Numer"), pkInteger, false);
    uDane->AddProp(QStringLiteral("Rok"), d, QStringLiteral("_Rok"), pkInteger, false);
    uDane->AddProp(QStringLiteral("Miesiąc"), d, QStringLiteral("_Miesiac"), pkInteger, false);
    // The caption repeats that of the first row, but the property is another one: _Numer above is
    // an integer, Ip2p1_NN a text. Tell rows apart by property name, not by caption.
    uDane->AddPropIfSet(QStringLiteral("Numer"), d, QStringLiteral("Ip2p1_NN"), pkString);
    uDane->AddPropIfSet(QStringLiteral("Identyfikator dokumentu"), d, QStringLiteral("idDokumentu"), pkString);
    uDane->AddProp(QStringLiteral("Termin"), d, QStringLiteral("_Termin"), pkInteger, false);
    uDane->AddPropIfSet(QStringLiteral("Rok miesiąc"), d, QStringLiteral("Ip2p2_RRRRMM"), pkString);
    // Built once and shared by all windows, which works because it holds only captions and
    // property names and nothing of a particular declaration. The order of the list is the order
    // of the rows.
    static const QList<QPair<QString, QString>> teksty{
        {QStringLiteral("NIP"), QStringLiteral("_NIP")},           {QStringLiteral("REGON"), QStringLiteral("_REGON")},
        {QStringLiteral("PESEL"), QStringLiteral("_PESEL")},       {QStringLiteral("Rodzaj dowodu"), QStringLiteral("_RodzajDowodu")},
        {QStringLiteral("Numer dowodu"), QStringLiteral("_NumerDowodu")}, {QStringLiteral("Nazwa skrócona"), QStringLiteral("_NazwaSkrocona")},
        {QStringLiteral("Nazwisko"), QStringLiteral("_Nazwisko")}, {QStringLiteral("Imię"), QStringLiteral("_Imie")}};
    for (const auto& t : teksty)
        uDane->AddProp(t.first, d, t.second, pkString, false);
    uDane->AddProp(QStringLiteral("Data urodzenia"), d, QStringLiteral("_DataUrodzenia"), pkDataStosunek, false);
    uDane->AddProp(QStringLiteral("Ubezpieczonych"), d, QStringLiteral("_Ubezpieczonych"), pkInteger, false);
    uDane->AddProp(QStringLiteral("Kod tytułu cz. 1 (05 10)"), d, QStringLiteral("_KodTytulu1"), pkString, false);
    uDane->AddProp(QStringLiteral("Kod tytułu cz. 2 (0)"), d, QStringLiteral("_KodTytulu2"), pkString, false);
    uDane->AddProp(QStringLiteral("Kod tytułu cz. 3 (0)"), d, QStringLiteral("_KodTytulu3"), pkString, false);
    uDane->AddProp(QStringLiteral("Decyzja pokontrolna"), d, QStringLiteral("_Decyzja"), pkString, false);
    uDane->AddPropIfSet(QStringLiteral("Razem do zapłaty"), d, QStringLiteral("IXp2_DoZaplaty"), pkZlGr);
    uDane->AddProp(QStringLiteral("Data utworzenia"), d, QStringLiteral("_DataUtworzenia"), pkDataStosunek, false);
    uDane->AddProp(QStringLiteral("Data wypełnienia"), d, QStringLiteral("_DataWypelnienia"), pkDataStosunek, false);
    uDane->AddPropIfSet(QStringLiteral("UPO"), d, QStringLiteral("UPO"), pkString);
    uDane->AddPropIfSet(QStringLiteral("Data UPO"), d, QStringLiteral("DataUPO"), pkDataStosunek);
    uDane->AddProp(QStringLiteral("Deklaracja zamknięta"), d, QStringLiteral("Zamknieta"), pkBoolean, false);
    uDane->Rebuild();

    uSpoleczne->ClearItems();
    uSpoleczne->AddProp(QStringLiteral("Podstawa wym. emerytalne i rent."), d, QStringLiteral("_PodstawaWymiaruEmerytalneRentowe"), pkZlGr, false);
    uSpoleczne->AddProp(QStringLiteral("Przekroczono roczną podstawę em-r"), d, QStringLiteral("_PrzekroczonoRocznaPodstaweER"), pkBoolean, false);
    uSpoleczne->AddProp(QStringLiteral("Emerytalne"), d, QStringLiteral("_EmerytalneUbezpieczony"), pkZlGr, false);
    // Emerytalne, Rentowe, Chorobowe and Wypadkowe each come twice under one caption: first the
    // property ending in Ubezpieczony, then the numbered field of part IV.
    uSpoleczne->AddPropIfSet(QStringLiteral("Emerytalne"), d, QStringLiteral("IVp1_Emerytalne"), pkZlGr);
    uSpoleczne->AddProp(QStringLiteral("Rentowe"), d, QStringLiteral("_RentoweUbezpieczony"), pkZlGr, false);
    uSpoleczne->AddPropIfSet(QStringLiteral("Rentowe"), d, QStringLiteral("IVp2_Rentowe"), pkZlGr);
    uSpoleczne->AddProp(QStringLiteral("Podstawa wymiaru chorobowe"), d, QStringLiteral("_PodstawaWymiaruChorobowe"), pkZlGr, false);
    uSpoleczne->AddProp(QStringLiteral("Chorobowe"), d, QStringLiteral("_ChoroboweUbezpieczony"), pkZlGr, false);
    uSpoleczne->AddPropIfSet(QStringLiteral("Chorobowe"), d, QStringLiteral("IVp19_Chorobowe"), pkZlGr);
    uSpoleczne->AddProp(QStringLiteral("Podstawa wymiaru wypadkowe"), d, QStringLiteral("_PodstawaWymiaruWypadkowe"), pkZlGr, false);
    uSpoleczne->AddProp(QStringLiteral("Stopa % wypadkowe"), d, QStringLiteral("_StopaWypadkowe"), pkCurrency, false);
    uSpoleczne->AddProp(QStringLiteral("Wypadkowe"), d, QStringLiteral("_WypadkoweUbezpieczony"), pkZlGr, false);
    uSpoleczne->AddPropIfSet(QStringLiteral("Wypadkowe"), d, QStringLiteral("IVp20_Wypadkowe"), pkZlGr);
    uSpoleczne->AddProp(QStringLiteral("FP"), d, QStringLiteral("_FP"), pkZlGr, false);
    uSpoleczne->AddProp(QStringLiteral("FGSP"), d, QStringLiteral("_FGSP"), pkZlGr, false);
    // The only row in the three grids added with true as the last argument; its parts, _FP and
    // _FGSP, are added with false just above.
    uSpoleczne->AddProp(QStringLiteral("FP i FGŚP"), d, QStringLiteral("VIIp3_FP_FGSP"), pkZlGr, true);
    uSpoleczne->Rebuild();

    uZdrowotne->ClearItems();
    // Three blocks follow, for the tax scale, the flat tax and the lump sum. Each opens with a
    // yes/no row, and the captions starting with a dash belong to it. The same caption recurs
    // between blocks: "- Składka zdrowotna" is _XIp4, _XIp8 and _XIp17.
    uZdrowotne->AddProp(QStringLiteral("Zasady ogólne - wg skali"), d, QStringLiteral("_XIp1_KsiazkaWgSkali"), pkBoolean, false);
    uZdrowotne->AddProp(QStringLiteral("- Dochód za miesiąc poprzedni"), d, QStringLiteral("_XIp2_DochodMiesiacPoprzedni"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("- Podstawa składki zdrowotnej"), d, QStringLiteral("_XIp3_PodstawaZdrowotne"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("- Składka zdrowotna"), d, QStringLiteral("_XIp4_SkladkaZdrowotna"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("Książka - podatek liniowy"), d, QStringLiteral("_XIp5_KsiazkaLiniowy"), pkBoolean, false);
    uZdrowotne->AddProp(QStringLiteral("- Dochód za miesiąc poprzedni"), d, QStringLiteral("_XIp6_DochodMiesiacPoprzedni"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("- Podstawa składki zdrowotnej"), d, QStringLiteral("_XIp7_PodstawaZdrowotne"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("- Składka zdrowotna"), d, QStringLiteral("_XIp8_SkladkaZdrowotna"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("Ryczałt"), d, QStringLiteral("_XIp12_Ryczalt"), pkBoolean, false);
    uZdrowotne->AddProp(QStringLiteral("- Przychody za ten rok"), d, QStringLiteral("_XIp13_PrzychodyTenRok"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("- Ryczałt - wg zeszłego roku"), d, QStringLiteral("_XIp14_PodstawaZeszlyRok"), pkBoolean, false);
    uZdrowotne->AddProp(QStringLiteral("- Przychody za zeszły rok"), d, QStringLiteral("_XIp15_PrzychodyZeszlyRok"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("- Podstawa składki zdrowotnej"), d, QStringLiteral("_XIp16_PodstawaZdrowotne"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("- Składka zdrowotna"), d, QStringLiteral("_XIp17_SkladkaZdrowotna"), pkCurrency, false);
    uZdrowotne->AddProp(QStringLiteral("Podstawa wymiaru zdrowotne"), d, QStringLiteral("_PodstawaWymiaruZdrowotne"), pkZlGr, false);
    uZdrowotne->AddProp(QStringLiteral("Zdrowotne"), d, QStringLiteral("_ZdrowotneUbezpieczony"), pkZlGr, false);
    uZdrowotne->AddPropIfSet(QStringLiteral("Zdrowotne"), d, QStringLiteral("VIp7_Zdrowotne"), pkZlGr);
    uZdrowotne->AddPropIfSet(QStringLiteral("Formuła"), d, QStringLiteral("Formula"), pkString);
    uZdrowotne->Rebuild();
}

// The closed test stands before ApplyEdits and counts on MsgErrorAbort not returning; otherwise
// typed values would reach a closed declaration.
void TeZUS_DRA::PrzeliczClick()
{
    if (d_.Zamknieta())
        MsgErrorAbort(QStringLiteral("Deklaracja jest zamknięta!"));
    // A named local, so it lasts until the method ends, also when an exception ends it. It starts
    // after the closed test, so it does not cover that message.
    TKlepsydra klepsydra;
    // The edits have to go in before Buduj, which clears the rows together with anything typed in
    // them.
    for (TwoxPropGrid* g : {uDane, uSpoleczne, uZdrowotne})
        g->ApplyEdits();
    // the totals are computed on reading: the grids show them once rebuilt
    Buduj();
}

void TeZUS_DRA::WstawZeSkladekClick()
{
    if (d_.Zamknieta())
        MsgErrorAbort(QStringLiteral("Deklaracja jest zamknięta!"));
    // Applied before the fill, so that the values taken from the contributions win. In the reverse
    // order the older cell texts could overwrite what WstawZeSkladek has just set.
    for (TwoxPropGrid* g : {uDane, uSpoleczne, uZdrowotne})
        g->ApplyEdits();
    d_.WstawZeSkladek();
    Buduj();
}

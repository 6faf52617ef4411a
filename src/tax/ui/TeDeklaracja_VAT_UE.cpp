/*
 * Builds and runs the modal window over one VAT-UE declaration. Pokaz creates the window, hands it
 * the declaration through UstawDeklaracje, which has Wypelnij fill the three property grids, and
 * then waits in exec. The grids are bound to the declaration's properties by name and the window
 * keeps a bare pointer, so the declaration must outlive it. Opening the third tab runs
 * PokazSzczegoly, which prepares the form where it can and shows the XML. "Gotowe" applies the
 * edits, has the file written and only then accepts.
 */
#include "tax/ui/TeDeklaracja_VAT_UE.h"

#include "core/woxDefs.h"
#include "tax/woxDeklaracje.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TeDeklaracja_VAT_UE::TeDeklaracja_VAT_UE(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDeklaracja_VAT_UE"));
    setWindowTitle(QStringLiteral("Deklaracja VAT_UE"));
    resize(820, 560);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);

    auto* tsDeklaracja = new QWidget(pc);
    auto* ud = new QVBoxLayout(tsDeklaracja);
    pola = new TwoxPropGrid(tsDeklaracja);
    pola->setObjectName(QStringLiteral("pola"));
    ud->addWidget(pola, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), tsDeklaracja);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    bGotowe->setMinimumWidth(120);
    connect(bGotowe, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            // The edits come from the second tab's grid, although the button sits on the first.
            // They have to reach the declaration before ZapiszPlik, or the file would be written
            // from the old values. An exception from either call skips accept().
            edycja->ApplyEdits();
            // the form is built and its file written before the window lets the declaration go:
            // a declaration that cannot be filed is never stored without its file
            if (deklaracja_)
                deklaracja_->ZapiszPlik();
            accept();
        });
    });
    dol->addWidget(bGotowe);
    ud->addLayout(dol);
    pc->addTab(tsDeklaracja, QStringLiteral("Deklaracja"));

    auto* tsEdycja = new QWidget(pc);
    auto* ue = new QHBoxLayout(tsEdycja);
    edycja = new TwoxPropGrid(tsEdycja);
    edycja->setObjectName(QStringLiteral("edycja"));
    ue->addWidget(edycja, 1);
    panelDane = new TWoxPanelDane(tsEdycja);
    panelDane->setObjectName(QStringLiteral("panelDane"));
    ue->addWidget(panelDane, 1);
    pc->addTab(tsEdycja, QStringLiteral("Edycja"));

    auto* tsSzczegoly = new QWidget(pc);
    auto* us = new QVBoxLayout(tsSzczegoly);
    szczegoly = new TwoxPropGrid(tsSzczegoly);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    szczegoly->setMaximumHeight(240);
    us->addWidget(szczegoly);
    memo = new QPlainTextEdit(tsSzczegoly);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    us->addWidget(memo, 1);
    pc->addTab(tsSzczegoly, QStringLiteral("Szczegóły"));
    // The 2 below is the position of "Szczegóły", given by the order of the addTab calls:
    // "Deklaracja" 0, "Edycja" 1, "Szczegóły" 2. A tab inserted in front of it would shift the
    // number.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2)
            RunHandler([this] { PokazSzczegoly(); });
    });
}

TeDeklaracja_VAT_UE::~TeDeklaracja_VAT_UE()
{
    // The panel is a child widget and dies with the window, right after this body, while the
    // declaration lives on with its caller. Detaching it here keeps the declaration from holding
    // on to a destroyed panel.
    if (deklaracja_)
        deklaracja_->AttachOdbiorcaPanel(nullptr);
}

bool TeDeklaracja_VAT_UE::Pokaz(TwoxVAT_UE& deklaracja)
{
    TeDeklaracja_VAT_UE okno;
    okno.UstawDeklaracje(&deklaracja);
    return okno.exec() == QDialog::Accepted;
}

void TeDeklaracja_VAT_UE::UstawDeklaracje(TwoxVAT_UE* deklaracja)
{
    // Stored before Wypelnij, which reads the member. With null, Wypelnij returns at once and
    // touches no grid.
    deklaracja_ = deklaracja;
    Wypelnij();
}

void TeDeklaracja_VAT_UE::Wypelnij()
{
    if (!deklaracja_)
        return;
    TwoxVAT_UE* d = deklaracja_;
    // Rows are added between BeginUpdate and EndUpdate, which get the same name, and Rebuild
    // follows once the set is complete; the other two grids keep this order. ClearItems comes
    // first so that a second call does not add the rows twice.
    pola->BeginUpdate(QStringLiteral("pola"));
    pola->ClearItems();
    pola->AddNaglowek(QStringLiteral("DEKLARACJA"));
    // Property names are plain strings that the compiler cannot check against TwoxVAT_UE: a
    // property renamed there must be renamed here too.
    pola->AddPropIfSet(QStringLiteral("- opis typu:"), d, QStringLiteral("OpisTypu"), pkString);
    pola->AddPropIfSet(QStringLiteral("Cel złożenia"), d, QStringLiteral("CelZlozenia"), pkString);
    pola->AddPropIfSet(QStringLiteral("Urząd skarbowy:"), d, QStringLiteral("NazwaUrzedu"), pkString);
    pola->AddNaglowek(QStringLiteral("OKRES"));
    pola->AddPropIfSet(QStringLiteral("Rok"), d, QStringLiteral("Rok"), pkString);
    pola->AddPropIfSet(QStringLiteral("Miesiąc"), d, QStringLiteral("Miesiac"), pkString);
    pola->AddNaglowek(QStringLiteral("ZAWARTOŚĆ"));
    pola->AddPropIfSet(QStringLiteral("Ilość pozycji:"), d, QStringLiteral("IlePozycji"), pkInteger);
    pola->AddPropIfSet(QStringLiteral("- na sumę:"), d, QStringLiteral("Suma"), pkZlGr);
    pola->AddNaglowek(QStringLiteral("PODATNK"));
    pola->AddPropIfSet(QStringLiteral("Nazwa:"), d, QStringLiteral("NazwaPodatnika"), pkString);
    pola->AddPropIfSet(QStringLiteral("NIP:"), d, QStringLiteral("NIPpodatnika"), pkString);
    pola->AddNaglowek(QStringLiteral("ZŁOŻENIE"));
    pola->AddPropIfTrue(QStringLiteral("Złożona:"), d, QStringLiteral("Zlozona"));
    pola->AddPropIfTrue(QStringLiteral("UPO:"), d, QStringLiteral("JestUPO"));
    pola->AddNaglowek(QStringLiteral("KOREKTY"));
    pola->AddPropIfTrue(QStringLiteral("Korekta:"), d, QStringLiteral("Korekta"));
    pola->AddPropIfTrue(QStringLiteral("Korygowana?"), d, QStringLiteral("Korygowana"));
    pola->EndUpdate(QStringLiteral("pola"));
    pola->Rebuild();

    edycja->BeginUpdate(QStringLiteral("edycja"));
    edycja->ClearItems();
    edycja->AddNaglowek(QStringLiteral("DEKLARACJA"));
    // The last argument is the read-only flag: false lets the row be edited, true, as for
    // "Korekta" below and throughout "szczegoly", only shows it.
    edycja->AddProp(QStringLiteral("Numer deklaracji:"), d, QStringLiteral("Numer"), pkString, false);
    edycja->AddProp(QStringLiteral("- kod urzędu"), d, QStringLiteral("KodUrzedu"), pkString, false);
    edycja->AddNaglowek(QStringLiteral("WYPEŁNIENIE"));
    edycja->AddProp(QStringLiteral("Data wypełnienia:"), d, QStringLiteral("DataWypelnienia"), pkData, false);
    edycja->AddProp(QStringLiteral("Za okres od:"), d, QStringLiteral("OkresOd"), pkData, false);
    edycja->AddProp(QStringLiteral("- do:"), d, QStringLiteral("OkresDo"), pkData, false);
    edycja->AddNaglowek(QStringLiteral("ZŁOŻENIE"));
    edycja->AddProp(QStringLiteral("Złożona:"), d, QStringLiteral("Zlozona"), pkBoolean, false);
    edycja->AddProp(QStringLiteral("- dnia:"), d, QStringLiteral("DataZlozenia"), pkData, false);
    edycja->AddProp(QStringLiteral("- numer UPO:"), d, QStringLiteral("UPO"), pkString, false);
    edycja->AddNaglowek(QStringLiteral("KOREKTY"));
    // VAT-UE(5) takes only the filing itself (CelZlozenia 1): the tick is shown, never offered
    edycja->AddProp(QStringLiteral("Korekta:"), d, QStringLiteral("Korekta"), pkBoolean, true);
    edycja->AddPropIfSet(QStringLiteral("- do deklaracji:"), d, QStringLiteral("GUID_korygowany"), pkString);
    edycja->EndUpdate(QStringLiteral("edycja"));
    edycja->Rebuild();
    // The declaration is tied to this window's panel from here until the destructor passes null.
    d->AttachOdbiorcaPanel(panelDane);

    szczegoly->BeginUpdate(QStringLiteral("szczegoly"));
    szczegoly->ClearItems();
    szczegoly->AddNaglowek(QStringLiteral("XML"));
    szczegoly->AddProp(QStringLiteral("ID"), d, QStringLiteral("ID"), pkString, true);
    szczegoly->AddProp(QStringLiteral("Treść XML:"), d, QStringLiteral("DlugoscXML"), pkInteger, true);
    szczegoly->AddNaglowek(QStringLiteral("PLIK DEKLARACJI"));
    szczegoly->AddProp(QStringLiteral("Nazwa pliku:"), d, QStringLiteral("NazwaPliku"), pkString, true);
    szczegoly->AddProp(QStringLiteral("- jest na dysku:"), d, QStringLiteral("JestPlik"), pkBoolean, true);
    szczegoly->AddProp(QStringLiteral("- folder:"), d, QStringLiteral("FolderPliku"), pkString, true);
    szczegoly->AddProp(QStringLiteral("- rozmiar:"), d, QStringLiteral("PlikRozmiar"), pkInteger, true);
    szczegoly->AddProp(QStringLiteral("- data pliku:"), d, QStringLiteral("PlikData"), pkData, true);
    szczegoly->EndUpdate(QStringLiteral("szczegoly"));
    szczegoly->Rebuild();
    // Set last, so an exception while the grids are being filled for the first time leaves
    // PokazSzczegoly switched off.
    wypelnione_ = true;
}

void TeDeklaracja_VAT_UE::PokazSzczegoly()
{
    if (!wypelnione_ || !deklaracja_)
        return;
    // what would be filed: built now when the form can be built at all
    if (deklaracja_->IlePozycji() > 0 && !deklaracja_->Korekta())
        deklaracja_->PrzygotujJesliTrzeba();
    // Re-read after the preparation, so that the XML length and the file rows reflect a form just
    // built. With no items, or for a correction, the preparation is skipped and the memo shows
    // whatever XML the declaration already gives.
    szczegoly->RefreshTexts();
    memo->setPlainText(deklaracja_->DeklaracjaXML());
}

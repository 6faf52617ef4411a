/*
 * Shows the product list with its prices and availability, and edits one product together with its
 * recipe, the list of component lines it is made from. The list window takes products from
 * BazaProduktow(), filters and sorts them in Wczytaj, and writes their cells in WypelnijWiersz;
 * adding or editing a product ends in a refill. The editor works on the caller's TProdukt by
 * reference: recipe lines and the warehouse link change it at once, while the text fields reach it
 * only through Zapisz. Both windows read the current object straight from the grid, so an object
 * must leave the grid before it is deleted. ZarejestrujOknaProdukcji has to run before either
 * window can be reached through the hook or by name.
 */
#include "warehouse/ui/TeProdukcja.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStatus.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "core/woxVAT.h"
#include "core/woxStringList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxFaVATmarza.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeTowary_Wybierz.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Marks services in both grids: whole rows of the product list and whole lines of the recipe.
const QColor pdUsluga(224, 234, 181);
// Used only for the quantity cell of a product that can be made now.
const QColor pdDostepny(185, 208, 91);
// Marks a recipe line that is not a service and has no matching warehouse item.
const QColor pdBrak(255, 214, 74);
// "/Produkcja/Produkt/Kolumny/Koszty[]"
constexpr int pdOpcjaKoszty = 99;

// The hook may be unset; deleted products then count as not wanted.
bool pdOdczytajUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

// Returns the selected product for commands that make no sense without one. Callers use the result
// unchecked, so the error call must leave by exception and never come back here.
TProdukt* pdWybrany(TwoxGrid* sg)
{
    auto* p = dynamic_cast<TProdukt*>(sg->CurrentObject());
    if (!p)
        MsgErrorAbort(QStringLiteral("Zaznacz produkt w tabeli."));
    return p;
}

} // namespace

// ---- TeProdukcja ----

TeProdukcja::TeProdukcja(QWidget* owner) : TeListaOkresu(owner, QStringLiteral("TeProdukcja"), QStringLiteral("Produkcja"), 1100, 600)
{
    // pdWybrany is called only for its check: with nothing selected it stops the handler before
    // the editor opens. The refill afterwards is needed because an edit can change the name, and
    // with it the sort position or the filter match.
    auto edytuj = [this] {
        pdWybrany(sg);
        EdytujWybrany(sg);
        Refill();
    };
    DodajPrzycisk(QStringLiteral("Nowy produkt"), [this] { NowyProduktClick(); })->setObjectName(QStringLiteral("bNowyProdukt"));
    bWyprodukuj = DodajPrzycisk(QStringLiteral("Wyprodukuj"), [this] { WyprodukujClick(); });
    bWyprodukuj->setObjectName(QStringLiteral("bWyprodukuj"));
    cbDostepnosc = new QCheckBox(QStringLiteral("dostępność"), this);
    cbDostepnosc->setObjectName(QStringLiteral("cbDostepnosc"));
    // Relies on the first item of the base layout being a nested layout; for a plain widget item
    // layout() would return null.
    Uklad()->itemAt(0)->layout()->addWidget(cbDostepnosc);
    // A refill is needed rather than a repaint, because both the visible columns and the cell
    // texts depend on this box.
    connect(cbDostepnosc, &QCheckBox::toggled, this, [this] { RunHandler([this] { Refill(); }); });
    UtworzTabele(QStringLiteral("Wykaz produktów"),
                 {QStringLiteral("kod"), QStringLiteral("CN"), QStringLiteral("nazwa"), QStringLiteral("grupa"), QStringLiteral("cena"),
                  QStringLiteral("koszt"), QStringLiteral("marża"), QStringLiteral("mnożnik"), QStringLiteral("skład"),
                  QStringLiteral("dostępny"), QStringLiteral("ilość"), QStringLiteral("koszt ef."), QStringLiteral("marża ef.")},
                 edytuj, [](TWoxBaseObject*) { return false; }, QColor());
    sg->SetColWidth(3, 240);
    // Selected rows keep the grid's own colours. The service test comes first, so a service never
    // gets the availability colour, even in column 11.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* p = dynamic_cast<TProdukt*>(obj);
        if (!p || sel)
            return;
        if (p->Usluga())
            brush = pdUsluga;
        else if (col == 11 && p->Dostepny())
            brush = pdDostepny;
    };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };

    pm = new QMenu(this);
    // The callback is copied into the connection, so it outlives this local helper. RunHandler
    // wraps each action, which lets commands such as pdWybrany abort by exception without it
    // escaping into Qt's event loop.
    auto akcja = [this](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
        return a;
    };
    akcja(QStringLiteral("Nowy produkt"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NowyProduktClick(); });
    akcja(QStringLiteral("Edycja"), QKeySequence(Qt::ALT | Qt::Key_Return), edytuj);
    miWyprodukuj = akcja(QStringLiteral("Wyprodukuj"), QKeySequence(), [this] { WyprodukujClick(); });
    miWyprodukuj->setObjectName(QStringLiteral("miWyprodukuj"));
    pm->addSeparator();
    akcja(QStringLiteral("Drukuj kartę produktu"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { pdWybrany(sg)->Drukuj(); });
    akcja(QStringLiteral("Drukuj wykaz"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
          [this] { DrukujTabele(sg, QString(), 0); });
    sg->SetMenu(pm);
    // Nothing is selected yet; sgClick enables both once the current object is a product.
    bWyprodukuj->setEnabled(false);
    miWyprodukuj->setEnabled(false);
}

TeProdukcja::~TeProdukcja()
{
    // the frame empties the grid after this part is gone: its click must not reach it
    sg->OnClick = nullptr;
}

const TwoxClass& TeProdukcja::KlasaListy() const { return TProdukt::StaticClass(); }

// Both dates are ignored: the base class lists by period, but products are shown whatever their
// date. Conversion comes before the deleted and filter tests, so old-format products are converted
// even when they will not be listed.
void TeProdukcja::Wczytaj(TDateTime, TDateTime, const QString& filtr, TwoxTempList& lista)
{
    TBazaX1* b = BazaProduktow();
    b->WczytajJesliTrzeba();
    bool komunikat = false;
    for (int i = 0; i < b->Count(); ++i) {
        auto* p = dynamic_cast<TProdukt*>(b->GetItem(i));
        if (!p)
            continue;
        if (p->MaStareSkladniki()) {
            // The flag shows the message once, at the first product that needs converting, and
            // tells the end of the method whether there is a status to hide. With no old products
            // the status is never touched.
            if (!komunikat)
                PokazStatusJoin({QStringLiteral("Konwertuję produkty na nowy format, czekaj...")});
            komunikat = true;
            PokazPostepTekst(i, b->Count(), JoinScalarValues({QStringLiteral("Konwertuję"), p->Nazwa(), QStringLiteral("- czekaj...")}));
            p->KonwertujSkladniki();
        }
        // Deleted products stay out unless the settings ask for them, as in every other list.
        if (p->GetUsuniety() && !pdOdczytajUsuniete())
            continue;
        if (!filtr.isEmpty() && !p->PasujeDoFiltra(filtr))
            continue;
        lista.AddItem(p);
    }
    // by name regardless of case, then by code
    lista.SortByKind(6, 0);
    if (komunikat)
        UkryjStatus();
    sg->SetPokazujUsuniete(pdOdczytajUsuniete());
    // WypelnijWiersz tests the same box, so the two must agree: with it off, columns 10 and 11 are
    // hidden and left unfilled, and no availability is worked out for the rows.
    const bool dostepnosc = cbDostepnosc->isChecked();
    sg->SetColumnVisible(10, dostepnosc);
    sg->SetColumnVisible(11, dostepnosc);
}

// Column numbers start at 1 for the code, the first heading passed to UtworzTabele, which makes
// the name column 3 and the quantity column 11. The same numbers are used for widths, visibility
// and colours, so a new column in the middle shifts them all.
void TeProdukcja::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* p = dynamic_cast<TProdukt*>(obj);
    if (!p)
        return;
    g->PutText(row, 1, p->EANTekst());
    g->PutText(row, 2, p->CN());
    g->PutText(row, 3, p->Nazwa());
    g->PutText(row, 4, p->Grupa());
    g->PutCurrency(row, 5, p->Cena(), pfZlGr);
    g->PutCurrency(row, 6, p->Koszt(), pfZlGr);
    g->PutCurrency(row, 7, Currency::fromInt(p->MarzaProc()), pfInteger);
    g->PutText(row, 8, p->MnoznikStr());
    g->PutCurrency(row, 9, Currency::fromInt(p->IleSkladnikow()), pfInteger);
    if (cbDostepnosc->isChecked()) {
        // Read once so both cells come from one result. A quantity of 12 gives "tak" and 12, and 0
        // gives "nie" and 0. The special value for no limit would be meaningless as a number, so
        // MozliweStr supplies a text instead.
        const Currency q = p->DostepnaIlosc();
        g->PutText(row, 10, q > Currency() ? QStringLiteral("tak") : QStringLiteral("nie"));
        if (q == IloscBezLimitu)
            g->PutText(row, 11, p->MozliweStr());
        else
            g->PutCurrency(row, 11, q, pfCurrency);
    }
}

void TeProdukcja::NowyProduktClick()
{
    DodajIPokaz(sg, BazaProduktow(), new TProdukt, false);
    Refill();
}

// Works on the selected product without a refill, so the list and its selection stay in place. The
// repaint and the sgClick call bring the grid and the menu text up to date with what can still be
// made.
void TeProdukcja::WyprodukujClick()
{
    TProdukt* p = pdWybrany(sg);
    p->Wyprodukuj();
    sg->viewport()->update();
    sgClick();
}

// Also called directly after production, not just on a click. With no product selected the menu
// text loses its quantity and both commands are disabled; otherwise it reads "Wyprodukuj · "
// followed by the product's MozliweStr.
void TeProdukcja::sgClick()
{
    auto* p = dynamic_cast<TProdukt*>(sg->CurrentObject());
    miWyprodukuj->setText(p ? JoinValues(QStringLiteral(" · "), {QStringLiteral("Wyprodukuj"), p->MozliweStr()})
                            : QStringLiteral("Wyprodukuj"));
    miWyprodukuj->setEnabled(p != nullptr);
    bWyprodukuj->setEnabled(p != nullptr);
}

// ---- TeProdukt ----

TeProdukt::TeProdukt(TProdukt& produkt, QWidget* owner) : TwoxForm(owner), produkt_(produkt), linie_(std::make_unique<TwoxTempList>())
{
    // Widgets are built first, then the handlers are connected, and FormShow fills everything
    // last. That order matters because setting the field values already fires the handlers, which
    // touch other widgets of the window.
    setObjectName(QStringLiteral("TeProdukt"));
    setWindowTitle(QStringLiteral("Produkt"));
    resize(1000, 680);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    uklad->addLayout(gora);
    auto* pola = new QFormLayout;
    // Kept so that UstawWidocznosc can hide whole rows, label included.
    pola_ = pola;
    gora->addLayout(pola, 3);
    auto pole = [this, pola](const QString& etykieta, const char* nazwa) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        pola->addRow(etykieta, e);
        return e;
    };
    auto kwota = [this, pola](const QString& etykieta, const char* nazwa) {
        auto* e = new TwoxCalcEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetZlGr(true);
        pola->addRow(etykieta, e);
        return e;
    };
    // Only creates the field; the dictionary or classification is attached further down, field by
    // field.
    auto slownik = [this, pola](const QString& etykieta, const char* nazwa) {
        auto* e = new TwoxEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        pola->addRow(etykieta, e);
        return e;
    };
    eNazwa = pole(QStringLiteral("Nazwa:"), "eNazwa");
    eEAN = pole(QStringLiteral("Kod EAN:"), "eEAN");
    eStalaCena = kwota(QStringLiteral("Stała cena sprzedaży:"), "eStalaCena");
    eStawkaVAT = new T_woxEdit(this, editStawkaVAT);
    eStawkaVAT->setObjectName(QStringLiteral("eStawkaVAT"));
    pola->addRow(QStringLiteral("Stawka VAT:"), eStawkaVAT);
    eCenaBrutto = pole(QStringLiteral("Cena brutto:"), "eCenaBrutto");
    // Calculated by PrzeliczBrutto and never written back to the product.
    eCenaBrutto->setReadOnly(true);
    eJm = slownik(QStringLiteral("Miara:"), "eJm");
    eOpis = pole(QStringLiteral("Opis produktu:"), "eOpis");
    eOpakowanie = slownik(QStringLiteral("Opakowanie:"), "eOpakowanie");
    ePKWiU = pole(QStringLiteral("PKWiU:"), "ePKWiU");
    eCN = slownik(QStringLiteral("CN:"), "eCN");
    eGTU = slownik(QStringLiteral("GTU:"), "eGTU");
    eOpakowanie->SetSlownik(SlownikWgNazwy(QStringLiteral("Towary-Opakowania")));
    eGTU->SetSlownik(SlownikGTU());
    eJm->SetSlownik(SlownikWgNazwy(QStringLiteral("Towary-JM")));
    eCN->SetKlasyfikacja(KlasyfikacjaCN());
    eKGO = kwota(QStringLiteral("KGO:"), "eKGO");
    cbUsluga = new QCheckBox(QStringLiteral("to jest usługa"), this);
    cbUsluga->setObjectName(QStringLiteral("cbUsluga"));
    cbMimoBrakow = new QCheckBox(QStringLiteral("pozwól wyprodukować mimo braków"), this);
    cbMimoBrakow->setObjectName(QStringLiteral("cbMimoBrakow"));
    pola->addRow(QString(), cbUsluga);
    pola->addRow(QString(), cbMimoBrakow);

    auto* prawa = new QVBoxLayout;
    gora->addLayout(prawa, 2);
    uf = new TwoxPropGrid(this);
    uf->setObjectName(QStringLiteral("uf"));
    prawa->addWidget(uf, 1);
    prawa->addWidget(new QLabel(QStringLiteral("W magazynie jako:"), this));
    lbGUID_magazyn = new T_woxLabel(this);
    lbGUID_magazyn->setObjectName(QStringLiteral("lbGUID_magazyn"));
    lbGUID_magazyn->setMinimumHeight(36);
    prawa->addWidget(lbGUID_magazyn);
    prawa->addWidget(new QLabel(QStringLiteral("Można wyprodukować:"), this));
    lbMozliwe = new QLineEdit(this);
    lbMozliwe->setObjectName(QStringLiteral("lbMozliwe"));
    lbMozliwe->setReadOnly(true);
    prawa->addWidget(lbMozliwe);

    auto* pasek = new QHBoxLayout;
    uklad->addLayout(pasek);
    bMagazyn = PrzyciskListy(pasek, this, QStringLiteral("Towar z magazynu F3"), [this] { DodajZMagazynu(false); });
    bUsluga = PrzyciskListy(pasek, this, QStringLiteral("Usługa"), [this] { DodajZMagazynu(true); });
    bTowarZreki = PrzyciskListy(pasek, this, QStringLiteral("Towar z ręki Ins"), [this] { TowarZRekiClick(); });
    bZalaczniki = PrzyciskListy(pasek, this, QStringLiteral("Załączniki"), [this] { produkt_.PokazZalaczniki(); });
    cbKoszty = new QCheckBox(QStringLiteral("koszty"), this);
    cbKoszty->setObjectName(QStringLiteral("cbKoszty"));
    pasek->addWidget(cbKoszty);
    pasek->addStretch(1);
    bOdswiez = PrzyciskListy(pasek, this, QStringLiteral("Odśwież"), [this] { WypelnijReceptura(); });
    bOdswiez->setObjectName(QStringLiteral("bOdswiez"));
    // The click does nothing here because the menu does not exist yet; the connection that opens
    // it is made once the menu has been filled.
    bWiecej = PrzyciskListy(pasek, this, QStringLiteral("Więcej"), [] {});
    bOK = PrzyciskListy(pasek, this, QStringLiteral("Gotowe"), [this] { bOKClick(); });
    bMagazyn->setObjectName(QStringLiteral("bMagazyn"));
    bUsluga->setObjectName(QStringLiteral("bUsluga"));
    bTowarZreki->setObjectName(QStringLiteral("bTowarZreki"));
    bOK->setObjectName(QStringLiteral("bOK"));

    sg = TabelaListy(this, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("jm"),
                      QStringLiteral("cena"), QStringLiteral("wartość"), QStringLiteral("dostępne"), QStringLiteral("cena ef."),
                      QStringLiteral("koszt ef."), QStringLiteral("marża")});
    sg->SetNazwaTabeli(QStringLiteral("Receptura produktu"));
    sg->SetColWidth(2, 240);
    uklad->addWidget(sg, 1);

    auto* menu = new QMenu(this);
    auto akcja = [this, menu](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        QAction* a = menu->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    akcja(QStringLiteral("Wstaw z magazynu"), QKeySequence(Qt::Key_F3), [this] { DodajZMagazynu(false); });
    akcja(QStringLiteral("Towar z ręki"), QKeySequence(Qt::Key_Insert), [this] { TowarZRekiClick(); });
    // The recipe is refilled whether or not the edit was confirmed, as the editor works on the
    // line object itself.
    akcja(QStringLiteral("Zmień"), QKeySequence(), [this] {
        EdytujWybrany(sg);
        WypelnijReceptura();
    });
    akcja(QStringLiteral("Drukuj recepturę"), QKeySequence(), [this] {
        // A product not yet in a store cannot be printed, so this stops before anything is saved.
        // Otherwise bOKClick writes the fields to the product first, so the printout shows what is
        // on screen, and the window is accepted as with "Gotowe".
        if (produkt_.HasNoStore())
            MsgErrorAbortJoin({QStringLiteral("Nie można jeszcze wydrukować."), QStringLiteral("\r\n"),
                               QStringLiteral("Zapisz produkt w bazie i uruchom tę funkcję ponownie.")});
        bOKClick();
        produkt_.Drukuj();
    });
    akcja(QStringLiteral("Drukuj wykaz"), QKeySequence(), [this] { DrukujTabele(sg, eNazwa->text(), 0); });
    sg->SetMenu(menu);
    // The point is the button's lower left corner in screen coordinates: for a button 28 pixels
    // high the menu opens 28 pixels below its top edge.
    connect(bWiecej, &QPushButton::clicked, this, [this, menu] { menu->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            WypelnijReceptura();
        });
    };
    sg->OnClick = [this](QObject*) { lbMozliwe->setText(produkt_.MozliweStr()); };
    // Missing warehouse items are found by the same lookup that writes "nie znaleziono" in
    // WypelnijReceptura, so colour and text agree. Services are tested first because they are not
    // expected in the warehouse.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t || sel)
            return;
        if (t->GetUsluga())
            brush = pdUsluga;
        else if (!TowarMagazynu(*t))
            brush = pdBrak;
    };

    lbGUID_magazyn->OnClick = [this](T_woxLabel*) { RunHandler([this] { lbGUID_magazynClick(); }); };
    // Either field changes the gross price, and each handler reads both, so the order in which
    // FormShow sets them does not matter.
    connect(eStalaCena, &QLineEdit::textChanged, this, [this] { PrzeliczBrutto(); });
    connect(eStawkaVAT, &QLineEdit::textChanged, this, [this] { PrzeliczBrutto(); });
    connect(cbUsluga, &QCheckBox::clicked, this, [this] { UstawWidocznosc(); });
    connect(cbMimoBrakow, &QCheckBox::clicked, this, [this] { UstawWidocznosc(); });
    // FormShow sets this box from the settings, which fires the signal. Until pokazany_ is true
    // that is ignored, so opening the window neither writes the setting back nor fills the recipe
    // an extra time.
    connect(cbKoszty, &QCheckBox::toggled, this, [this](bool v) {
        if (!pokazany_)
            return;
        if (TUstawieniaBase* u = Ustawienia())
            u->SetBool(pdOpcjaKoszty, v);
        WypelnijReceptura();
    });
    FormShow();
}

// The grid is a child widget and is deleted by the QWidget destructor, after linie_ is already
// gone. It is therefore emptied here, while the list still exists, and the click handler is
// removed first so that emptying cannot call back into a window being destroyed.
TeProdukt::~TeProdukt()
{
    sg->OnClick = nullptr;
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

// Runs the window modally. The result is true only when bOKClick accepted it; closing it in any
// other way gives false, and the text fields are then not copied to the product.
bool TeProdukt::Edytuj(TProdukt& produkt)
{
    TeProdukt okno(produkt);
    return okno.exec() == QDialog::Accepted;
}

// Loads the product into the widgets. Old-format components are converted first, because
// WypelnijReceptura reads the lines one by one. The property grid is cleared before it is filled,
// so a repeated call does not double its rows.
void TeProdukt::FormShow()
{
    produkt_.KonwertujSkladniki();
    eNazwa->setText(produkt_.Nazwa());
    eEAN->setText(produkt_.EAN());
    eStalaCena->SetValue(produkt_.CenaStala());
    eStawkaVAT->SetValue(produkt_.StawkaVAT());
    eJm->setText(produkt_.Jm());
    eOpis->setText(produkt_.OpisProduktu());
    eOpakowanie->setText(produkt_.Opakowanie());
    ePKWiU->setText(produkt_.PKWiU());
    eCN->setText(produkt_.CN());
    eGTU->setText(produkt_.GTU());
    eKGO->SetValue(produkt_.KGO());
    cbUsluga->setChecked(produkt_.Usluga());
    cbMimoBrakow->setChecked(produkt_.ProdukcjaMimoBrakow());
    uf->ClearItems();
    uf->AddProp(QStringLiteral("Mnożnik"), &produkt_, QStringLiteral("Mnoznik"), pkCurrency, false);
    uf->AddProp(QStringLiteral("Cena płynna wg kosztu"), &produkt_, QStringLiteral("CenaPlynna"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Narzut % na koszty"), &produkt_, QStringLiteral("NarzutProcNaKoszty"), pkProcent, false);
    uf->AddProp(QStringLiteral("Narzut kwotowy"), &produkt_, QStringLiteral("NarzutKwotowy"), pkZlGr, false);
    uf->AddProp(QStringLiteral("Zakrąglić cenę do"), &produkt_, QStringLiteral("ZaokraglijCeneDo"), pkZlGr, false);
    uf->AddSlownik(QStringLiteral("Grupa"), &produkt_, QStringLiteral("Grupa"), SlownikWgNazwy(QStringLiteral("Towary-Grupy")), false);
    uf->AddProp(QStringLiteral("WWW"), &produkt_, QStringLiteral("WWW"), pkString, false);
    uf->Rebuild();
    // Properties such as the multiplier are edited directly on the product, so the possible
    // quantity is read again after each change.
    uf->OnCellUpdated = [this](TwoxPropGrid*, TPS*, int, const QVariant&) { lbMozliwe->setText(produkt_.MozliweStr()); };
    TUstawieniaBase* u = Ustawienia();
    // Without a settings object the cost columns start hidden.
    cbKoszty->setChecked(u && u->GetBool(pdOpcjaKoszty));
    pokazany_ = true;
    WypelnijReceptura();
    // Called explicitly because textChanged fires only when the text really changes; a value equal
    // to what the field already holds would leave the gross price empty.
    PrzeliczBrutto();
    UstawWidocznosc();
    PokazPowiazanie();
}

// Rebuilds the recipe grid from the product's lines and must follow every change to them. The new
// list is kept local until the grid has been filled from it, so the old list in linie_ lives as
// long as the grid may still use it.
void TeProdukt::WypelnijReceptura()
{
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < produkt_.IleSkladnikow(); ++i)
        nowa->AddItem(produkt_.Skladnik(i));
    const bool koszty = cbKoszty->isChecked();
    WypelnijTabele(sg, nowa.get(), 0, false, [koszty](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        g->PutText(row, 1, t->EANstr());
        g->PutText(row, 2, t->Nazwa());
        g->PutCurrency(row, 3, t->Ilosc(), pfCurrency);
        g->PutText(row, 4, t->jm());
        g->PutCurrency(row, 5, t->Cena(), pfZlGr);
        g->PutCurrency(row, 6, t->Wartosc(), pfZlGr);
        // Services have no stock, so their availability and cost cells stay empty.
        if (t->GetUsluga())
            return;
        // Two different gaps are told apart: a line with no valid warehouse GUID, and a line whose
        // GUID leads to no item. Both end the row here, since the cost needs the warehouse price.
        if (!IsGUIDText(t->GUID_Magazynu())) {
            g->PutText(row, 7, QStringLiteral("brak GUID"));
            return;
        }
        TTowar* m = TowarMagazynu(*t);
        if (!m) {
            g->PutText(row, 7, QStringLiteral("nie znaleziono"));
            return;
        }
        g->PutCurrency(row, 7, m->Ilosc(), pfCurrency);
        if (koszty) {
            // Cost is the line's quantity at the warehouse item's price, not at the line's own.
            // With 2 pieces at 10.00 in the warehouse the cost is 20.00, and a line value of 30.00
            // is compared with it for the markup. If cost or value is not above zero the markup is
            // given as 0, which keeps a zero cost out of the percentage.
            const Currency koszt = t->Ilosc() * m->Cena();
            g->PutCurrency(row, 8, m->Cena(), pfZlGr);
            g->PutCurrency(row, 9, koszt, pfZlGr);
            g->PutCurrency(row, 10, Currency::fromInt(koszt > Currency() && t->Wartosc() > Currency() ? MarkupPercent(koszt, t->Wartosc()) : 0), pfInteger);
        }
    });
    linie_ = std::move(nowa);
    for (int c = 8; c <= 10; ++c)
        sg->SetColumnVisible(c, koszty);
    lbMozliwe->setText(produkt_.MozliweStr());
}

// Works from the text now in the fields, not from the product, so the gross price follows typing
// before anything is saved.
void TeProdukt::PrzeliczBrutto()
{
    eCenaBrutto->setText(MoneyText(true, GrossFromNet(true, eStawkaVAT->GetValue(), eStalaCena->GetValue())));
}

// Changes visibility only: the fields keep their contents, and Zapisz stores them even while their
// rows are hidden.
void TeProdukt::UstawWidocznosc()
{
    const bool usluga = cbUsluga->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(eOpakowanie), static_cast<QWidget*>(ePKWiU), static_cast<QWidget*>(eCN),
                       static_cast<QWidget*>(eKGO)})
        pola_->setRowVisible(w, usluga);
}

// Describes the warehouse link in order of priority: a service has none, a linked item is shown
// with its stock and name on two lines, and otherwise the caption says that a new item will be
// created.
void TeProdukt::PokazPowiazanie()
{
    if (cbUsluga->isChecked()) {
        lbGUID_magazyn->SetCaption(QStringLiteral("(to jest usługa)"));
        return;
    }
    if (TTowar* t = produkt_.TowarMagazynowy()) {
        lbGUID_magazyn->SetCaption(JoinScalarValues({t->IloscStr(), t->jm(), t->EANstr()}) + QStringLiteral("\n") +
                                   ShortenText(48, t->Nazwa()));
        return;
    }
    lbGUID_magazyn->SetCaption(JoinScalarValues({produkt_.GUID_magazynu(), QStringLiteral("(utworzę nowy towar)")}));
}

// Repairs or creates the warehouse link, depending on what the product has. A working link opens
// the item; a dead one is cleared with a message. Without a link, an item with the same EAN is
// offered first, and only if there is none does it offer to create one. The EAN is the product's
// own, which Zapisz sets, not the text being typed.
void TeProdukt::lbGUID_magazynClick()
{
    if (!produkt_.GUID_magazynu().isEmpty()) {
        if (TTowar* t = produkt_.TowarMagazynowy()) {
            t->Edytuj();
        } else {
            // Copied before the link is cleared, so the message can still name the GUID that was
            // not found.
            const QString guid = produkt_.GUID_magazynu();
            produkt_.SetGUID_magazynu(QString());
            MsgInfoJoin({QStringLiteral("Nie znalazłem towaru "), guid, QStringLiteral("\r\n"),
                         QStringLiteral("Usuwam przyporzadkowanie magazynu.")});
        }
    } else if (TTowar* t = produkt_.EAN().isEmpty() ? nullptr : ZnajdzTowarPoEAN(produkt_.EAN())) {
        if (MsgAskJoin({QStringLiteral("Czy ustawić przyporządkowanie do magazynu?"), QStringLiteral("\r\n"), t->GetZnacznikText()}))
            produkt_.SetGUID_magazynu(t->sGUID());
    } else if (MsgAskJoin({QStringLiteral("Nie znalazłem towaru o takim kodzie w żadnym z magazynów. Czy chcesz utworzyć taki towar?"),
                           QStringLiteral("\r\n"), produkt_.EAN()})) {
        TTowar* t = CreateZProduktu(Currency(), produkt_, nullptr);
        // The new item's reference to a product is cleared; the link is held on the product's
        // side, and only after the item has been added to the store.
        t->SetGUID_produktu(QString());
        if (BazaTowarow()->AddEdited(t, false))
            produkt_.SetGUID_magazynu(t->sGUID());
    }
    PokazPowiazanie();
}

// Each chosen item becomes its own recipe line and gets its own editor. Refusing one drops only
// that line: with three chosen and the second refused, two are added. A line belongs to this
// method until DodajIPokaz puts it in the product's list, so a refused one is deleted here.
void TeProdukt::DodajZMagazynu(bool uslugi)
{
    bool ok = false;
    const QVector<TTowar*> towary = WybierzTowary(nullptr, uslugi ? 3 : 1, ok);
    for (TTowar* m : towary) {
        TTowar* linia = TTowar::CreateZMagazynu(Currency(), nullptr, *m, &produkt_);
        if (EdytujPozycjeDokumentu(linia, sg, &produkt_))
            DodajIPokaz(sg, produkt_.Skladniki(), linia, true);
        else
            delete linia;
    }
    WypelnijReceptura();
}

// Unlike DodajZMagazynu, the line joins the recipe before its editor opens, so a cancelled or
// failed edit has to take it out again. The order is fixed: remove it from the list, refill the
// grid so that it lets go of the pointer, and only then delete it.
void TeProdukt::TowarZRekiClick()
{
    auto* linia = new TTowar(0, &produkt_);
    // A hand-entered line has no warehouse item to take a VAT rate from, so it starts at 23
    // percent and can be changed in the editor.
    linia->SetStawkaVAT(Currency::fromInt(23));
    DodajIPokaz(sg, produkt_.Skladniki(), linia, true);
    WypelnijReceptura();
    bool ok = false;
    try {
        ok = linia->Edytuj();
    } catch (...) {
        // an editor that failed leaves no half-made line behind
        produkt_.Skladniki()->RemoveItem(linia);
        WypelnijReceptura();
        delete linia;
        throw;
    }
    if (!ok) {
        produkt_.Skladniki()->RemoveItem(linia);
        WypelnijReceptura();
        delete linia;
    }
    WypelnijReceptura();
}

// Copies the fields to the product. The property grid goes first, so that a cell still being
// edited is stored before the multiplier is checked. Lock and Unlock enclose all the setters and
// must stay paired.
void TeProdukt::Zapisz()
{
    uf->ApplyEdits();
    produkt_.Lock();
    produkt_.SetNazwa(eNazwa->text());
    produkt_.SetOpisProduktu(eOpis->text());
    produkt_.SetJm(eJm->text());
    produkt_.SetCenaStala(eStalaCena->GetValue());
    produkt_.SetStawkaVAT(eStawkaVAT->GetValue());
    produkt_.SetKGO(eKGO->GetValue());
    produkt_.SetEAN(eEAN->text());
    produkt_.SetPKWiU(ePKWiU->text());
    produkt_.SetGTU(eGTU->text());
    produkt_.SetCN(eCN->text());
    produkt_.SetOpakowanie(eOpakowanie->text());
    produkt_.SetUsluga(cbUsluga->isChecked());
    produkt_.SetProdukcjaMimoBrakow(cbMimoBrakow->isChecked());
    // A multiplier of zero is replaced by 1; any other value is kept as entered.
    if (produkt_.Mnoznik().isZero())
        produkt_.SetMnoznik(Currency::fromInt(1));
    produkt_.Unlock();
}

// A name made only of spaces is refused before anything is written to the product. Trimming is for
// this test alone; Zapisz stores the name as typed.
void TeProdukt::bOKClick()
{
    if (eNazwa->text().trimmed().isEmpty())
        MsgErrorAbort(QStringLiteral("Podaj nazwę produktu."));
    Zapisz();
    accept();
}

// The two windows are reached differently: the editor through a hook that is handed a product, the
// list by its name in the window registry.
void ZarejestrujOknaProdukcji()
{
    ProdukcjaHooks.OknoProduktu = [](TProdukt& p) { return TeProdukt::Edytuj(p); };
    ZarejestrujOkno(QStringLiteral("TeProdukcja"), FormClassOf<TeProdukcja>());
}

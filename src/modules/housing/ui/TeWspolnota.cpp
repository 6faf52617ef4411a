/*
 * Runs the modal editor of one community. Each page is a grid whose rows are bound by property
 * name either to the community or to its party record, so the grids carry the values between
 * screen and objects and this class copies none itself. EdytujWspolnote loads the community, which
 * builds all the rows, and then blocks until the window closes. "Gotowe" first pushes pending
 * edits into the objects, then checks the name there, fills in default invoice numbering and
 * accepts. The community belongs to the caller and must outlive the window.
 */
#include "modules/housing/ui/TeWspolnota.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "registers/algo.h"
#include "registers/algoTabele.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TeWspolnota::TeWspolnota(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wspólnota"));
    resize(640, 600);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    // Makes one page and returns its grid. The order in which the pages are made here fixes their
    // tab indexes, which the currentChanged handler below relies on. The optional text becomes a
    // wrapped label above the grid, and the stretch of 1 gives the grid the remaining height.
    auto strona = [this](const QString& nazwa, const char* siatka, const QString& tekst = QString()) {
        auto* s = new QWidget(pc);
        auto* l = new QVBoxLayout(s);
        if (!tekst.isEmpty()) {
            auto* info = new QLabel(tekst, s);
            info->setWordWrap(true);
            l->addWidget(info);
        }
        auto* g = new TwoxPropGrid(s);
        g->setObjectName(QString::fromLatin1(siatka));
        l->addWidget(g, 1);
        pc->addTab(s, nazwa);
        return g;
    };
    gWspolnota = strona(QStringLiteral("Wspólnota"), "gWspolnota");
    gKontakty = strona(QStringLiteral("Kontakty"), "gKontakty");
    gRozliczenia = strona(QStringLiteral("Rozliczenia"), "gRozliczenia");
    gFakturowanie = strona(
        QStringLiteral("Fakturowanie"), "gFakturowanie",
        QStringLiteral("Program przeznaczony jest do obsługi wspólnot mieszkaniowych, które co do zasady nie wystawiają faktur. "
                       "W tym miejscu wystawiasz wyłącznie faktury za naliczenia i inne pożytki danej wspólnoty. Faktury są "
                       "widoczne wyłącznie w ramach danej wspólnoty.\nJeśli jesteś administratorem, faktury za usługi dla "
                       "wspólnot wystaw w ogólnym module Fakturowanie. "));
    gRegon = strona(QStringLiteral("REGON"), "gRegon");
    gPodsumowanie = strona(QStringLiteral("Podsumowanie"), "gPodsumowanie");
    uklad->addWidget(pc, 1);
    auto* dol = new QHBoxLayout;
    // The window can exist before Wczytaj has given it a community, so w_ is tested at the moment
    // of the click and not when the button is made.
    WspPrzycisk(dol, this, QStringLiteral("Załączniki"), "lZalaczniki", [this] {
        if (w_)
            w_->PokazZalaczniki();
    });
    WspPrzycisk(dol, this, QStringLiteral("Zmień dane"), "lZmienDane", [this] { lZmienDaneClick(); });
    dol->addStretch(1);
    bGotowe = WspPrzycisk(dol, this, QStringLiteral("Gotowe"), "bGotowe", [this] { bGotoweClick(); });
    uklad->addLayout(dol);
    // Rows on different pages can show the same objects, so a page's texts are read again when the
    // user turns to it. Until Wczytaj has finished there are no rows to refresh, and the flag
    // keeps the handler out.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (!wypelniony_)
            return;
        // The array must stay in the order of the strona calls above, because the tab index picks
        // the grid directly. Qt reports -1 when no tab is current, hence the lower bound. Index 1
        // refreshes gKontakty and index 5 gPodsumowanie, while index 3 passes the range test but
        // not the second one.
        TwoxPropGrid* g[] = {gWspolnota, gKontakty, gRozliczenia, gFakturowanie, gRegon, gPodsumowanie};
        if (i >= 0 && i < 6 && (i <= 1 || i == 5))
            g[i]->RefreshTexts();
    });
}

// The community must not be null, as Przebuduj reads it at once. The pointer is only borrowed. The
// flag is set last, so that on the first load the tab handler stays idle while the rows are being
// built.
void TeWspolnota::Wczytaj(TWspolnota* w)
{
    w_ = w;
    pc->setCurrentIndex(0);
    Przebuduj();
    wypelniony_ = true;
}

void TeWspolnota::Przebuduj()
{
    // Two objects feed the rows: w is the community with its settings and totals, d its party
    // record with names, addresses and contacts. A row must be given the object that has the named
    // property. The names are plain strings, so renaming a property means changing them here too.
    TWspolnota* w = w_;
    TDane* d = w->Dane();
    // Emptying every grid first is what lets the method run again, since the code below only adds
    // rows and would otherwise show each of them twice.
    for (TwoxPropGrid* g : {gWspolnota, gKontakty, gRozliczenia, gFakturowanie, gRegon, gPodsumowanie})
        g->ClearItems();

    // The variable g is pointed at the next page before each block, so a row lands on the page
    // assigned last. Moving a row to another page means moving it under that page's assignment.
    TwoxPropGrid* g = gWspolnota;
    g->AddNaglowek(QStringLiteral("DANE WSPÓLNOTY"));
    // The name in the program belongs to the community and the registered name to the party
    // record. They are separate values, and bGotoweClick checks only the first.
    g->AddProp(QStringLiteral("Nazwa w programie"), w, QStringLiteral("Nazwa"), pkString, false);
    g->AddProp(QStringLiteral("- nazwa rejestrowa"), d, QStringLiteral("Firma"), pkString, false);
    g->AddPropKind(QStringLiteral("NIP"), d, QStringLiteral("NIP"), pkString, algoNIPpl, false);
    g->AddPropKind(QStringLiteral("REGON"), d, QStringLiteral("Regon"), pkString, algoREGON, false);
    g->AddNaglowek(QStringLiteral("ADRES PROSTY"));
    g->AddProp(QStringLiteral("Ulica i nr domu"), d, QStringLiteral("Adres"), pkString, false);
    g->AddProp(QStringLiteral("Kod pocztowy"), d, QStringLiteral("Kod"), pkString, false);
    g->AddProp(QStringLiteral("Miejscowość"), d, QStringLiteral("Miasto"), pkString, false);
    g->AddNaglowek(QStringLiteral("PODSUMOWANIE"));
    g->AddPropIfSet(QStringLiteral("Powierzchnia ogółem (m2)"), w, QStringLiteral("PowierzchniaOgolem"), pkCurrency);
    g->AddPropIfSet(QStringLiteral("Lokali mieszkalnych"), w, QStringLiteral("IleMieszkan"), pkInteger);
    g->AddPropIfSet(QStringLiteral("- powierzchnia (m2):"), w, QStringLiteral("PowierzchniaMieszkan"), pkCurrency);
    g->AddPropIfSet(QStringLiteral("- osób:"), w, QStringLiteral("IleOsob"), pkInteger);
    g->AddPropIfSet(QStringLiteral("Lokali użytkowych"), w, QStringLiteral("IleLokaliUzytkowych"), pkInteger);
    g->AddPropIfSet(QStringLiteral("- powierzchnia (m2):"), w, QStringLiteral("PowierzchniaLokaliUz"), pkCurrency);

    g = gKontakty;
    g->AddNaglowek(QStringLiteral("KONTAKTY"));
    g->AddProp(QStringLiteral("Telefon"), d, QStringLiteral("telefon"), pkString, false);
    g->AddProp(QStringLiteral("Adres e-mail"), d, QStringLiteral("email"), pkString, false);
    g->AddProp(QStringLiteral("Strona WWW"), d, QStringLiteral("www"), pkString, false);
    g->AddNaglowek(QStringLiteral("ADRES DO KORESPONDENCJI"));
    g->AddProp(QStringLiteral("Ulica i nr domu"), d, QStringLiteral("AdresWysylki"), pkString, false);
    g->AddProp(QStringLiteral("Kod pocztowy"), d, QStringLiteral("KodWysylki"), pkString, false);
    g->AddProp(QStringLiteral("Miasto"), d, QStringLiteral("MiastoWysylki"), pkString, false);
    g->AddNaglowek(QStringLiteral("ZARZĄD"));
    g->AddProp(QStringLiteral("Przewodniczący"), w, QStringLiteral("ZarzadPrzewodniczacy"), pkString, false);
    g->AddProp(QStringLiteral("Członkowie"), w, QStringLiteral("ZarzadCzlonkowie"), pkString, false);
    g->AddProp(QStringLiteral("Telefon kontaktowy"), w, QStringLiteral("ZarzadTelefon"), pkString, false);

    g = gRozliczenia;
    g->AddNaglowek(QStringLiteral("ROZLICZENIA"));
    // the account has no setter of its own: it is changed through "Zmień dane"
    g->AddPropKind(QStringLiteral("Konto"), w, QStringLiteral("Konto"), pkString, algoIBAN, true);
    g->AddPropIfSet(QStringLiteral("- bank"), w, QStringLiteral("Bank"), pkString);
    g->AddProp(QStringLiteral("Nazwa do przelewu (35 znaków)"), w, QStringLiteral("NazwaDoPrzelewu"), pkString, false);
    g->AddProp(QStringLiteral("Nazwa do QR (20 znaków)"), w, QStringLiteral("NazwaDoQR"), pkString, false);
    g->AddProp(QStringLiteral("Dzień naliczeń (ustawowo: 1)"), w, QStringLiteral("DzienNaliczen"), pkInteger, false);
    g->AddProp(QStringLiteral("Dzień płatności (ustawowo: 10)"), w, QStringLiteral("PlatnoscDo"), pkInteger, false);
    g->AddNaglowek(QStringLiteral("SWRK"));
    g->AddProp(QStringLiteral("Identyfikator CLI (4 cyfry)"), w, QStringLiteral("SWRK"), pkString, false);

    g = gFakturowanie;
    g->AddNaglowek(QStringLiteral("PŁATNIK VAT"));
    g->AddProp(QStringLiteral("Płatnik VAT czynny"), w, QStringLiteral("PlatnikVAT"), pkBoolean, false);
    g->AddNaglowek(QStringLiteral("FAKTUROWANIE"));
    g->AddProp(QStringLiteral("Wystawia faktury"), w, QStringLiteral("WystawiacFaktury"), pkBoolean, false);
    // The closing true marks rows that are for reading only, as with the account above: the count,
    // date and number of past invoices are shown here, not typed in.
    g->AddProp(QStringLiteral("- ile faktur?"), w, QStringLiteral("IleFaktur"), pkInteger, true);
    g->AddProp(QStringLiteral("Ostatnia z dnia"), w, QStringLiteral("DataOstatniejFaktury"), pkData, true);
    g->AddProp(QStringLiteral("- numer "), w, QStringLiteral("NumerOstatniejFaktury"), pkString, true);
    g->AddNaglowek(QStringLiteral("NUMEROWANIE FAKTUR"));
    // The last number, prefix and suffix are the parts from which the invoices window numbers a
    // correction. With the prefix "FV/" and the last number 12, the next one starts "FV/13" and
    // the suffix follows.
    g->AddPropIfSet(QStringLiteral("Ostatni numer faktury"), w, QStringLiteral("OstatniNumerFaktury"), pkInteger);
    g->AddProp(QStringLiteral("- prefiks"), w, QStringLiteral("NumerFaktury_Przed"), pkString, false);
    g->AddProp(QStringLiteral("- sufiks"), w, QStringLiteral("NumerFaktury_Po"), pkString, false);

    g = gRegon;
    g->AddNaglowek(QStringLiteral("REGON"));
    g->AddProp(QStringLiteral("Utworzona z danych REGON"), w, QStringLiteral("zREGON"), pkBoolean, true);
    g->AddProp(QStringLiteral("- data pobrania danych"), w, QStringLiteral("SprawdzonoRegon"), pkDataTermin, true);
    g->AddNaglowek(QStringLiteral("KLASYFIKACJA PKD"));
    g->AddKlasyfikacja(QStringLiteral("Kod PKD"), d, QStringLiteral("PKD"), KlasyfikacjaPKD(), false);
    // These rows hold the address in parts, in properties of their own. They are not the single
    // street line bound to "Adres" on the first page, though both sit in the same party record.
    g->AddNaglowek(QStringLiteral("ADRES W REGON"));
    g->AddProp(QStringLiteral("Województwo"), d, QStringLiteral("Wojewodztwo"), pkString, false);
    g->AddProp(QStringLiteral("Powiat"), d, QStringLiteral("Powiat"), pkString, false);
    g->AddProp(QStringLiteral("Gmina"), d, QStringLiteral("Gmina"), pkString, false);
    g->AddProp(QStringLiteral("Ulica"), d, QStringLiteral("Ulica"), pkString, false);
    g->AddProp(QStringLiteral("Numer domu"), d, QStringLiteral("NrDomu"), pkString, false);

    g = gPodsumowanie;
    g->AddNaglowek(QStringLiteral("PODSUMOWANIE"));
    g->AddPropIfSet(QStringLiteral("Naliczeń"), w, QStringLiteral("IleNaliczen"), pkInteger);
    g->AddPropIfSet(QStringLiteral("- suma:"), w, QStringLiteral("SumaNaliczen"), pkZlGr);
    g->AddPropIfSet(QStringLiteral("Wpłat"), w, QStringLiteral("IleWplat"), pkInteger);
    g->AddPropIfSet(QStringLiteral("- suma:"), w, QStringLiteral("SumaWplat"), pkZlGr);
    g->AddPropIfSet(QStringLiteral("Saldo"), w, QStringLiteral("Saldo"), pkZlGr);
    g->AddNaglowek(QStringLiteral("STAWKI"));
    g->AddPropIfSet(QStringLiteral("Stawek stałych opłat"), w, QStringLiteral("IleStalychOplat"), pkInteger);
    g->AddPropIfSet(QStringLiteral("Stawek za media"), w, QStringLiteral("IleStawekZaMedia"), pkInteger);
    g->AddNaglowek(QStringLiteral("LICZNIKI"));
    g->AddPropIfSet(QStringLiteral("Ilość liczników:"), w, QStringLiteral("IleLicznikow"), pkInteger);
    // The grids are rebuilt once each, after all their rows have been added. A page added to this
    // class has to be put in both loops of this method, in the one in bGotoweClick and in the tab
    // handler's array.
    for (TwoxPropGrid* s : {gWspolnota, gKontakty, gRozliczenia, gFakturowanie, gRegon, gPodsumowanie})
        s->Rebuild();
}

void TeWspolnota::lZmienDaneClick()
{
    if (!w_)
        return;
    // The record's own editor can end with an exception after values have already changed, so the
    // rows are refreshed on that path as well. The bare throw then passes the same exception on to
    // the caller.
    try {
        w_->Dane()->Edytuj();
    } catch (...) {
        gWspolnota->RefreshTexts();
        gKontakty->RefreshTexts();
        throw;
    }
    gWspolnota->RefreshTexts();
    gKontakty->RefreshTexts();
}

void TeWspolnota::bGotoweClick()
{
    // The checks below read the community and not the grids, so text still being edited in a row
    // has to be applied first. Without this a name just typed would be judged by its old value.
    for (TwoxPropGrid* g : {gWspolnota, gKontakty, gRozliczenia, gFakturowanie, gRegon, gPodsumowanie})
        g->ApplyEdits();
    // A name of spaces alone counts as empty: "   " trims to nothing and is refused. The code
    // after each refusal relies on the message call not returning, which keeps accept() from being
    // reached.
    if (w_->Nazwa().trimmed().isEmpty())
        MsgErrorAbort(QStringLiteral("Nie mogę zaakceptować takich danych. Musisz podać nazwę wspólnoty."));
    TWspolnota* inna = TWspolnota::WgNazwy(w_->Nazwa());
    // The search by name can find the community being edited, so only a different object under
    // that name is a duplicate.
    if (inna && inna != w_)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zaakceptować takiej nazwy. W bazie jest już inna wspólnota o takiej nazwie."),
                           QStringLiteral("\r\n"), w_->Nazwa()});
    // The defaults go in only when nothing about numbering has been set. A community with an empty
    // prefix and suffix but a last number of 7 already has a sequence, and it keeps its plain
    // numbers.
    if (w_->NumerFaktury_Przed().isEmpty() && w_->NumerFaktury_Po().isEmpty() && w_->OstatniNumerFaktury() == 0) {
        w_->SetNumerFaktury_Przed(QStringLiteral("FV/"));
        w_->SetNumerFaktury_Po(QStringLiteral("/yyyy"));
    }
    accept();
}

// The window lives on the stack and is gone on return, while the changes stay in the community
// passed in. Loading comes before AdjustBounds and exec, so the window is shown with its rows in
// place.
bool EdytujWspolnote(TWspolnota& wspolnota)
{
    TeWspolnota okno(TwoxForm::MainForm);
    okno.Wczytaj(&wspolnota);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}

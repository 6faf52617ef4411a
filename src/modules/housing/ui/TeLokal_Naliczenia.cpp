/*
 * Shows the charges of one premises for a year: a row for each of the twelve months, followed by
 * the other charges of the chosen period. A month without a stored charge is represented by a
 * placeholder object, and its forecast is calculated while the row is painted. Refill collects the
 * rows, hands them to the grid and then updates the text preview; the commands act on the charge
 * that Wybrane returns and do nothing on a forecast row. The window owns the placeholders, so they
 * must stay alive as long as the grid shows them.
 */
#include "modules/housing/ui/TeLokal_Naliczenia.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "printing/qr/ui/TeQR.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The values are the grid's column numbers, so their order must match the captions and widths
// given to WspKolumny in the constructor, eighteen of each. A column added in one place has to be
// added in all three.
enum KolumnaNaliczenLokalu { lnLp, lnRR, lnMM, lnData, lnTytulem, lnZW, lnCW, lnCO, lnSC, lnMedia, lnEkspl, lnSmieci, lnFR, lnInne, lnSuma, lnSaldo, lnPlatneDo, lnFaktura };

// A month of the year without a stored charge: its row shows the forecast.
class TMiesiacBezNaliczenia : public TWoxBaseObject {
public:
    // Holds just the year and month; the amounts are worked out anew in lnMalujPrognoze, so a
    // changed rate shows at the next painting without touching this object.
    TMiesiacBezNaliczenia(int rok, int miesiac) : TWoxBaseObject(2, nullptr), Rok(rok), Miesiac(miesiac) {}
    int Rok, Miesiac;
};

const QColor lnSzary(128, 128, 128);
const QColor lnCzerwony(203, 63, 26);

void lnMalujNaliczenie(T_WoxGrid* g, TNaliczenie* n, TwoxFakeRow* row)
{
    // The grid takes numbers as Currency, so the year and the month are converted and pfInteger
    // drops the decimals.
    g->PutCurrency(row, lnRR, Currency::fromInt(n->Rok()), pfInteger);
    g->PutCurrency(row, lnMM, Currency::fromInt(n->Miesiac()), pfInteger);
    g->PutDate(row, lnData, n->Data(), pfData);
    g->PutText(row, lnTytulem, n->Tytulem());
    g->PutCurrency(row, lnZW, n->Za_Media_ZW(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnCW, n->Za_Media_CW(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnCO, n->Za_Media_CO(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnSC, n->Za_Media_Scieki(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnMedia, n->Za_MediaRazem(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnEkspl, n->Suma_Eksploatacja(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnSmieci, n->Suma_Smieci(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnFR, n->Suma_FunduszRem(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnInne, n->Suma_Inne(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnSuma, n->Suma(), pfKwotaBezWaluty);
    g->PutCurrency(row, lnSaldo, n->SaldoNaDzienNaliczenia(), pfKwotaBezWaluty);
    g->PutDate(row, lnPlatneDo, n->TerminPlatnosci(), pfData);
    g->PutText(row, lnFaktura, n->NumerFaktury());
}

// The forecast of the month: made, shown and freed at once.
void lnMalujPrognoze(T_WoxGrid* g, TLokal* l, const TMiesiacBezNaliczenia& m, TwoxFakeRow* row)
{
    // Written before any check, so the row can still be told by its year and month when there is
    // no forecast to show.
    g->PutCurrency(row, lnRR, Currency::fromInt(m.Rok), pfInteger);
    g->PutCurrency(row, lnMM, Currency::fromInt(m.Miesiac), pfInteger);
    if (!l)
        return;
    // Inactive premises aren't charged, so the row says so instead of showing amounts.
    if (!l->Aktywny()) {
        g->PutText(row, lnTytulem, QStringLiteral("- lokal nieaktywny"));
        return;
    }
    try {
        // The charge lives for this block only: it is calculated from the rates, read and freed,
        // and isn't handed to DodajIPokaz as a real one is. The single media columns stay blank
        // and just their total is shown.
        std::unique_ptr<TNaliczenie> p(TNaliczenie::CreateDlaLokalu(l, m.Miesiac, m.Rok, true));
        p->NaliczWgStawek();
        g->PutText(row, lnTytulem, p->Tytulem());
        g->PutCurrency(row, lnMedia, p->Za_MediaRazem(), pfKwotaBezWaluty);
        g->PutCurrency(row, lnEkspl, p->Suma_Eksploatacja(), pfKwotaBezWaluty);
        g->PutCurrency(row, lnInne, p->Suma_Inne(), pfKwotaBezWaluty);
        g->PutCurrency(row, lnSuma, p->Suma(), pfKwotaBezWaluty);
    } catch (const std::exception& e) {
        // A failed calculation is reported in the row's own title cell, so the remaining months
        // are still painted.
        g->PutText(row, lnTytulem, QString::fromUtf8(e.what()));
    }
}

} // namespace

TeLokal_Naliczenia::TeLokal_Naliczenia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Naliczenia dla lokalu"));
    resize(1180, 620);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    // Refill lays out twelve months whatever the period, so a single month isn't offered; quarters
    // and free dates narrow the additional charges instead. The choices are set before Loaded.
    belka->SetAllowMiesiac(false);
    belka->SetAllowKwartal(true);
    belka->SetAllowInnaData(true);
    belka->Loaded();
    gora->addWidget(belka, 1);
    uklad->addLayout(gora);
    auto* pasek = new QHBoxLayout;
    WspPrzycisk(pasek, this, QStringLiteral("Zmień"), "bZmien", [this] { bZmienClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Naliczenie dodatkowe"), "bDodatkowe", [this] { bDodatkoweClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Wystaw fakturę"), "bFaktura", [this] { bFakturaClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Pokaż kod QR"), "bQR", [this] { bQRClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Drukuj"), "bDrukuj", [this] { bDrukujClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Wyślij mailem"), "bWyslij", [this] { bWyslijClick(); });
    WspPrzycisk(pasek, this, QStringLiteral("Wykaz"), "bWykaz", [this] { bWykazClick(); });
    // The click handler is empty because the menu set further down opens when the button is
    // pressed.
    QPushButton* wiecej = WspPrzycisk(pasek, this, QStringLiteral("Więcej"), "bWiecej", [] {});
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    WspKolumny(sg,
               {QStringLiteral("lp"), QStringLiteral("RR"), QStringLiteral("MM"), QStringLiteral("data"), QStringLiteral("tytułem"),
                QStringLiteral("zw"), QStringLiteral("cw"), QStringLiteral("co"), QStringLiteral("sc"), QStringLiteral("media"),
                QStringLiteral("ekspl"), QStringLiteral("śmieci"), QStringLiteral("FR"), QStringLiteral("inne"),
                QStringLiteral("suma"), QStringLiteral("saldo"), QStringLiteral("płatne do"), QStringLiteral("faktura")},
               {32, 40, 32, 75, 220, 60, 60, 60, 60, 70, 70, 60, 60, 60, 75, 75, 75, 90});
    // a year, a month and a balance on a day are read, not added
    BezSumyWStopce(sg, {lnRR, lnMM, lnSaldo});
    uklad->addWidget(sg, 3);
    mTekst = new QPlainTextEdit(this);
    mTekst->setObjectName(QStringLiteral("mTekst"));
    mTekst->setReadOnly(true);
    uklad->addWidget(mTekst, 1);

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    WspPozycja(pm, this, QStringLiteral("Wykonaj naliczenie miesięczne"), [this] { bMiesieczneClick(); });
    WspPozycja(pm, this, QStringLiteral("Naliczenie dodatkowe"), [this] { bDodatkoweClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Drukuj"), [this] { bDrukujClick(); });
    WspPozycja(pm, this, QStringLiteral("Wyślij mailem"), [this] { bWyslijClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Wystaw fakturę"), [this] { bFakturaClick(); });
    WspPozycja(pm, this, QStringLiteral("Pokaż kod QR"), [this] { bQRClick(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Drukuj wykaz"), [this] { bDrukujWykazClick(); });
    // One menu serves both the grid's context menu and the \"Więcej\" button.
    sg->PopupMenu = pm;
    wiecej->setMenu(pm);

    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    // Dimming is decided before the selection test, so it applies to selected rows too, while the
    // grey of forecasts and the red of a negative balance are left off them.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor&, QColor& pismo, bool& przyciemnij,
                             QFont& font) {
        if (kol == lnRR || kol == lnMM || kol == lnZW || kol == lnCW || kol == lnCO || kol == lnSC || kol == lnSaldo || kol == lnFaktura)
            przyciemnij = true;
        if (sel)
            return;
        if (dynamic_cast<TMiesiacBezNaliczenia*>(obj))
            pismo = lnSzary;
        else if (auto* n = dynamic_cast<TNaliczenie*>(obj); n && kol == lnSaldo && n->SaldoNaDzienNaliczenia() < Currency()) {
            pismo = lnCzerwony;
            font.setBold(true);
        }
    };
    // Assigned last, so nothing the bar does while the window is being set up can start a Refill.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
}

TeLokal_Naliczenia::~TeLokal_Naliczenia()
{
    // the grid lets go of the month rows before they go
    TwoxTempList pusta;
    // puste_ is a member and is destroyed right after this body, but the grid is a child widget
    // and goes later, in the base class destructor. An empty fill in between keeps it from holding
    // freed rows.
    WypelnijTabele(sg, &pusta, 0, false, [](T_WoxGrid*, TWoxBaseObject*, int, TwoxFakeRow*) {}, this);
}

// Before the first show this just stores the premises, and showEvent does the filling; afterwards
// the title and the rows change at once. Null is allowed and leaves the grid empty.
void TeLokal_Naliczenia::Ustaw(TLokal* lokal)
{
    l_ = lokal;
    if (pokazany_) {
        ustawTytul();
        Refill();
    }
}

void TeLokal_Naliczenia::ustawTytul()
{
    if (!l_)
        return;
    TWspolnota* w = l_->GetWspolnota();
    setWindowTitle(JoinScalarValues({QStringLiteral("Naliczenia dla lokalu"), QStringLiteral("-"), l_->BudynekKlatkaNumer(),
                                     QStringLiteral(" · "), l_->NazwaLokatora(),
                                     QString(QStringLiteral("(") + (w ? w->Nazwa() : QString()) + QStringLiteral(")"))}));
    // This name lasts until bWykazClick puts its own in its place.
    sg->SetNazwaTabeli(JoinScalarValues({l_->BudynekKlatkaNumer(), QStringLiteral("Podsumowanie naliczeń")}));
}

void TeLokal_Naliczenia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    // Set before the fill, so that showing the window again keeps the rows and the selection as
    // they are.
    pokazany_ = true;
    ustawTytul();
    RunHandler([this] { Refill(); });
}

void TeLokal_Naliczenia::Refill()
{
    WspKlepsydra klepsydra;
    TwoxTempList lista;
    std::vector<std::unique_ptr<TWoxBaseObject>> puste;
    if (l_) {
        // the twelve months of one year: a bar on chosen dates turns to that year first, so
        // that it shows the period the rows are of
        const int rok = belka->GetRok();
        TwoxTempList naliczenia;
        // The dates are read after GetRok, because that call may move the bar to a whole year;
        // read earlier, they could describe a different period than the month rows.
        l_->Naliczenia(naliczenia, belka->GetDataOd(), belka->GetDataDo());
        for (int m = 1; m <= 12; ++m) {
            // A month's stored charge takes that month's row and leaves the period list, so it
            // isn't listed twice; what remains goes below. With charges stored for January and
            // February and one additional charge in the period, the grid gets twelve month rows,
            // ten of them forecasts, and a thirteenth row for the additional one.
            if (TNaliczenie* n = l_->NaliczenieMiesiaca(rok, m)) {
                naliczenia.Remove(n);
                lista.Add(n);
            } else {
                // puste owns the placeholder and lista gets a bare pointer. Growth of the vector
                // moves the smart pointers but not the objects, so the addresses in lista stay
                // valid.
                puste.push_back(std::make_unique<TMiesiacBezNaliczenia>(rok, m));
                lista.Add(puste.back().get());
            }
        }
        for (int i = 0; i < naliczenia.Count(); ++i)
            lista.Add(naliczenia.GetItem(i));
    }
    TLokal* l = l_;
    // The callback copies the premises pointer, so it doesn't depend on the locals of this method.
    WypelnijTabeleKlasy(&TNaliczenie::StaticClass(), sg, &lista, 0, false,
                        [l](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            if (auto* n = dynamic_cast<TNaliczenie*>(obj))
                                lnMalujNaliczenie(g, n, row);
                            else if (auto* m = dynamic_cast<TMiesiacBezNaliczenia*>(obj))
                                lnMalujPrognoze(g, l, *m, row);
                        },
                        this);
    // the grid now refers to the new month rows only
    puste_ = std::move(puste);
    TWspolnota* w = l_ ? l_->GetWspolnota() : nullptr;
    // Invoices already issued keep the column visible even if the community no longer issues new
    // ones; without a community it is hidden.
    sg->SetColumnVisible(lnFaktura, w && (w->WystawiacFaktury() || w->IleFaktur() > 0));
    // The fill may have changed the current row, so the preview is brought into line with it.
    sgClick();
}

// Null for a forecast row as well as for no selection, since a placeholder isn't a TNaliczenie.
// The commands on a single charge rely on this one test.
TNaliczenie* TeLokal_Naliczenia::Wybrane() const { return dynamic_cast<TNaliczenie*>(sg->CurrentObject()); }

void TeLokal_Naliczenia::sgClick()
{
    TNaliczenie* n = Wybrane();
    mTekst->setPlainText(n ? n->TekstWydrukuBezHTML() : QString());
}

void TeLokal_Naliczenia::bZmienClick()
{
    TNaliczenie* n = Wybrane();
    if (!n)
        return;
    // The rows are rebuilt whatever the editor's outcome, because a change of month or amount can
    // move a charge to another row or turn a month back into a forecast.
    n->Edytuj();
    Refill();
}

void TeLokal_Naliczenia::bDodatkoweClick()
{
    if (!l_)
        return;
    // Made with 0 for month and year and false at the end, where the forecast passes its own month
    // and year and true. The rows are rebuilt only when DodajIPokaz reports success.
    TNaliczenie* n = TNaliczenie::CreateDlaLokalu(l_, 0, 0, false);
    if (DodajIPokaz(sg, BazaNaliczen(), n, false))
        Refill();
}

void TeLokal_Naliczenia::bFakturaClick()
{
    TNaliczenie* n = Wybrane();
    if (!n)
        return;
    n->WystawFakture();
    // An invoice changes the data of this charge but not the set of rows, so refreshing the
    // current one is enough.
    sg->RefreshCurrent();
}

void TeLokal_Naliczenia::bQRClick()
{
    TNaliczenie* n = Wybrane();
    if (!n)
        return;
    // No return follows the message: the code counts on MsgErrorAbortJoin not coming back, so that
    // TekstQR isn't asked for a code that can't be made.
    if (!n->QRmozliwy())
        MsgErrorAbortJoin({QStringLiteral("Wygenerowanie kodu QR dla tego naliczenia nie jest możliwe."), QStringLiteral("\r\n"),
                           QStringLiteral("Sprawdź dane wspólnoty, numer NIP, numer konta do wpłat i kwotę do zapłaty.")});
    TeQR::Pokaz(n->TekstQR());
}

void TeLokal_Naliczenia::bDrukujClick()
{
    if (TNaliczenie* n = Wybrane())
        n->Drukuj();
}

void TeLokal_Naliczenia::bWyslijClick()
{
    if (TNaliczenie* n = Wybrane())
        n->EnsurePdf();
}

void TeLokal_Naliczenia::bWykazClick()
{
    if (!l_)
        return;
    TWspolnota* w = l_->GetWspolnota();
    // The table gets the name of this listing and its period before printing. The heading copes
    // with a missing community or missing party data by leaving the name empty.
    sg->SetNazwaTabeli(JoinScalarValues({QStringLiteral("Wykaz naliczeń"), QStringLiteral(" · "), belka->GetOkresTekst()}));
    DrukujTabele(sg,
                 JoinScalarValues({QStringLiteral("Wspólnota:"), w && w->Dane() ? w->Dane()->Nazwa() : QString(),
                                   QStringLiteral("\r\n"), QStringLiteral("Lokal:"), l_->BudynekKlatkaNumer(),
                                   QStringLiteral(" · "), l_->NazwaLokatora()}),
                 0);
}

void TeLokal_Naliczenia::bDrukujWykazClick()
{
    if (!l_)
        return;
    // The period text comes from GlownaBelka and not from this window's own bar; when there is
    // none, or no party data, that part of the heading is empty.
    DrukujTabele(sg, JoinScalarValues({l_->Dane() ? l_->Dane()->Nazwa() : QString(), GlownaBelka ? GlownaBelka->GetOkresTekst() : QString()}),
                 1);
}

void TeLokal_Naliczenia::bMiesieczneClick()
{
    // Makes no charge: the command stays in the menu to tell the user that monthly charges are
    // prepared for the whole community, and that an additional one can be made here.
    MsgErrorAbortJoin({QStringLiteral("Naliczenie miesięczne przygotowujemy teraz dla całej wspólnoty jednocześnie."),
                       QStringLiteral("\r\n"), QStringLiteral("Przejdź na zakładkę Wspólnoty i użyj kreatora naliczeń."),
                       QStringLiteral("\r\n"), QStringLiteral("Dla pojedynczego lokalu możesz przygotować ręcznie naliczenie dodatkowe.")});
}

bool TeLokal_Naliczenia::Pokaz(TLokal& lokal)
{
    TeLokal_Naliczenia okno(TwoxForm::MainForm);
    // Set before exec, so the first fill happens once, in showEvent. The premises has to stay
    // alive until the modal call ends.
    okno.Ustaw(&lokal);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}

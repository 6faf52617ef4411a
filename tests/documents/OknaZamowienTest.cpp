// The order, offer and advance invoice windows driven offscreen along their main road: what a
// new and a stored document show, the payment panel's days and dates, the lines added and
// cancelled, moved and summed, the number, and the accept that numbers the document, writes
// the panel and (for a paid advance) keeps its one payment with the document.
//
// With WOX_SCREENSHOTS=<folder> set, the order window is saved there as "order-window.png".
#include "ZamowieniaFixture.h"

#include "documents/ui/TeOferta.h"
#include "documents/ui/TeZaliczka.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "documents/ui/TeZamowienie.h"
#include "core/woxKwoty.h"
#include "core/woxDane.h"
#include "core/woxStrings.h"
#include "store/woxBazaUslugi.h"
#include "documents/woxPozycjazReki.h"
#include "documents/ui/woxOknaZamowienStart.h"
#include "core/woxGly.h"
#include "registers/woxdef_Waluty.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxGrid.h"
#include "ui/woxPageControl.h"
#include "ui/woxPropGrid.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace {

// Fixture for the order, offer and advance windows. It opens a window on a document and reads
// grids back by column or row label. The window works on the document it is given, so tests change
// and inspect the same object from both sides, and the document has to outlive the window.
class OknaZamowienTest : public ZamowieniaTest {
protected:
    // Creates the window, gives it the document and shows it. Messages recorded up to that point
    // are dropped, so only those raised while showing count against the test.
    template <class Okno, class Dok> std::unique_ptr<Okno> otworz(Dok& d)
    {
        auto okno = std::make_unique<Okno>();
        okno->Ustaw(&d);
        ScriptedMessages::instance().shown.clear();
        okno->show();
        // Lets work queued by the showing finish, so the caller sees the window as it settles.
        QApplication::processEvents();
        // A non-fatal failure for each message: the caller still gets its window and the rest of
        // the test runs.
        for (const auto& m : ScriptedMessages::instance().shown)
            ADD_FAILURE() << "message while opening: " << m.text.toStdString() << " " << m.details.toStdString();
        return okno;
    }
    // The texts of a grid column over its data rows.
    static QStringList kolumna(TwoxGrid* g, int kol)
    {
        QStringList l;
        // Both ends are included; a last row before the first one, as in an empty grid, gives an
        // empty list.
        for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
            l << g->GetCellText(kol, r, true);
        return l;
    }
    // Row number of the first match, or -1. Callers assert that it is not negative before they
    // pass it to GetPS.
    static int wiersz(TwoxPropGrid* g, const QString& podpis)
    {
        for (int r = 0; r < g->Count(); ++r)
            if (g->GetPS(r) && g->GetPS(r)->DisplayName() == podpis)
                return r;
        return -1;
    }
};

TEST_F(OknaZamowienTest, ZamowienieNoweOdPanelaDoAkceptu)
{
    std::unique_ptr<TZamowienie> z(zamowienie("123"));
    z->Pozycja(0)->SetNazwa(QStringLiteral("Krzesło dębowe"));
    z->Pozycja(0)->Setjm(QStringLiteral("szt."));
    // Emptied so that the number found after the accept can only have been given by it.
    z->SetNumer(QString());
    // Yesterday, so that "the issue date" and "today" are different days in the due date cases
    // below.
    z->SetDataWystawienia(Date() - 1);
    auto okno = otworz<TeZamowienie>(*z);
    EXPECT_EQ(okno->windowTitle(), z->Skrot());
    EXPECT_TRUE(okno->pPlatnosc->isVisibleTo(okno.get()));
    EXPECT_TRUE(okno->cbCenyBrutto->isVisibleTo(okno.get()));
    EXPECT_TRUE(okno->eCzytnik->isVisibleTo(okno.get()));
    EXPECT_TRUE(okno->cbCenyBrutto->Checked()) << "an order is gross-priced";
    EXPECT_EQ(okno->lbWaluta->Caption(), QStringLiteral("PLN · złoty"));
    ASSERT_EQ(okno->sg->LastDataRow() - okno->sg->FirstDataRow() + 1, 1);
    ASSERT_EQ(kolumna(okno->sg, 4).size(), 1);
    // Only the whole part with its decimal comma is compared.
    EXPECT_TRUE(kolumna(okno->sg, 4)[0].startsWith(QStringLiteral("123,")));

    // days and due date follow each other from the issue date; days below 0 give today
    const struct {
        int dni;
        TDateTime termin;
    } dni[] = {{14, Date() - 1 + 14}, {0, Date() - 1}, {-2, Date()}};
    for (const auto& d : dni) {
        okno->eIleDni->SetIntValue(d.dni);
        // The value was set from code, so the change handler is called by hand.
        okno->eIleDniChange();
        EXPECT_EQ(okno->eTerminPlatnosci->GetDate(), d.termin) << d.dni;
    }
    okno->eTerminPlatnosci->SetDate(Date() + 20);
    // The other direction: from yesterday to today + 20 is 21 days.
    okno->eTerminPlatnosciChange();
    EXPECT_EQ(okno->eIleDni->IntValue(), 21);

    // a hand-written line whose editor is cancelled leaves the lines as they were
    ASSERT_EQ(z->IlePozycji(), 1);
    okno->bDodajClick();
    EXPECT_EQ(z->IlePozycji(), 1);
    EXPECT_EQ(okno->sg->LastDataRow() - okno->sg->FirstDataRow() + 1, 1);

    okno->eFormaPlatnosci->setText(QStringLiteral("przelew"));
    okno->eUwagi->setPlainText(QStringLiteral("Dziękujemy za zamówienie"));
    // Read before the accept, since the number announced then is the one the document has to
    // receive.
    const QString numer = z->KolejnyNumer();
    okno->bGotoweClick();
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    EXPECT_EQ(z->Numer(), numer);
    EXPECT_TRUE(numer.startsWith(QStringLiteral("Zam/")));
    EXPECT_EQ(z->FormaPlatnosci(), QStringLiteral("przelew"));
    // The due date typed last wins over the ones worked out from the days before it.
    EXPECT_EQ(z->TerminPlatnosci(), Date() + 20);
    // The remarks box is written to the invoice footer field.
    EXPECT_EQ(z->StopkaFaktury(), QStringLiteral("Dziękujemy za zamówienie"));
    EXPECT_TRUE(z->HasNoStore()) << "the window never stores the document";

    // Skipped when the variable is unset or empty. It comes after the checks, so resizing the
    // window cannot influence them, and grab renders the widget itself without needing it on the
    // screen.
    if (const QByteArray folder = qgetenv("WOX_SCREENSHOTS"); !folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        okno->resize(1200, 640);
        okno->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/order-window.png"));
    }
}

TEST_F(OknaZamowienTest, ZamowienieZapisaneBezPaneluIPrzesuwanieLinii)
{
    auto* z = zamowienie("100");
    linia(*z, "1", "200", "23")->SetNazwa(QStringLiteral("drugi"));
    linia(*z, "1", "300", "23")->SetNazwa(QStringLiteral("trzeci"));
    z->Pozycja(0)->SetNazwa(QStringLiteral("pierwszy"));
    z->Pozycja(1)->SetUsluga(true);
    // From here the order counts as stored and belongs to the store. That is what takes the
    // payment panel, the VAT box and the reader edit out of the window.
    BazaZamowien()->AddItem(z);
    auto okno = otworz<TeZamowienie>(*z);
    EXPECT_FALSE(okno->pPlatnosc->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->cbVATdlaPozycji->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->eCzytnik->isVisibleTo(okno.get()));
    // For a stored order both settings are found as grid rows, and they are read-only there.
    const int rCeny = wiersz(okno->uf, QStringLiteral("Ceny brutto"));
    const int rVat = wiersz(okno->uf, QStringLiteral("VAT dla każdej pozycji"));
    ASSERT_GE(rCeny, 0);
    ASSERT_GE(rVat, 0);
    EXPECT_TRUE(okno->uf->GetPS(rCeny)->ReadOnly__());
    EXPECT_TRUE(okno->uf->GetPS(rVat)->ReadOnly__());

    // Reads the names from the document and not from the grid, so a move that changed only the
    // display would be noticed.
    auto nazwy = [&] {
        QStringList l;
        for (int i = 0; i < z->IlePozycji(); ++i)
            l << z->Pozycja(i)->Nazwa();
        return l;
    };
    // The moves build on one another, so their order matters. The first two change nothing, the
    // third puts "drugi" in front, and the fourth moves that same line down again, which brings
    // back the starting order.
    const struct {
        const char* opis;
        int ktora;
        bool wGore;
        QStringList wynik;
    } ruchy[] = {
        {"pierwszej w górę: nic", 0, true, {QStringLiteral("pierwszy"), QStringLiteral("drugi"), QStringLiteral("trzeci")}},
        {"ostatniej w dół: nic", 2, false, {QStringLiteral("pierwszy"), QStringLiteral("drugi"), QStringLiteral("trzeci")}},
        {"środkowej w górę", 1, true, {QStringLiteral("drugi"), QStringLiteral("pierwszy"), QStringLiteral("trzeci")}},
        {"pierwszej w dół", 0, false, {QStringLiteral("pierwszy"), QStringLiteral("drugi"), QStringLiteral("trzeci")}},
    };
    for (const auto& r : ruchy) {
        SCOPED_TRACE(r.opis);
        // Selected by object, because the menu handlers act on the grid's current line.
        okno->sg->SelectObject(z->Pozycja(r.ktora));
        r.wGore ? okno->Wgr1Click() : okno->Wd1Click();
        EXPECT_EQ(nazwy(), r.wynik);
        // Worked out after the move, so it names the moved line at its new place, kept within 0
        // and 2. In the third case qMax(0, 1 - 1) is 0, where "drugi" now stands: the selection
        // follows the line.
        EXPECT_EQ(okno->sg->CurrentObject(), z->Pozycja(r.wGore ? qMax(0, r.ktora - 1) : qMin(2, r.ktora + 1)));
    }
    // a stored document keeps its number when accepted
    const QString numer = z->Numer();
    okno->bGotoweClick();
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    EXPECT_EQ(z->Numer(), numer);
}

// A foreign-currency order shows its country's flag on the currency label; leaving the line
// grid refills it with the document's lines.
TEST_F(OknaZamowienTest, WalutaZFlagaIWyjscieZSiatkiOdswieza)
{
    std::unique_ptr<TZamowienie> z(zamowienie("100"));
    // The numeric currency code; the label below confirms that it is the pound.
    z->SetWaluta(826);
    z->SetKurs(Kw("5.1"));
    auto okno = otworz<TeZamowienie>(*z);
    const TWaluta* gbp = TWaluta::WgKodu(826);
    ASSERT_NE(gbp, nullptr);
    // Without this, a currency with no flag would match a label with no flag and the comparison
    // below would prove nothing.
    ASSERT_NE(gbp->GetGlyphFlagi(), b_None);
    EXPECT_EQ(okno->lbWaluta->Glyph(), gbp->GetGlyphFlagi());
    EXPECT_TRUE(okno->lbWaluta->Caption().startsWith(QStringLiteral("GBP"))) << okno->lbWaluta->Caption().toStdString();

    // a line the window has not shown yet appears once the grid is left
    linia(*z, "1", "50", "23")->SetNazwa(QStringLiteral("dopisana"));
    // Confirms that the grid does not know the new line yet, so its appearance later is due to
    // leaving the grid.
    ASSERT_FALSE(kolumna(okno->sg, 1).contains(QStringLiteral("dopisana")));
    // Sent straight to the grid, so the test does not rely on real focus changes offscreen.
    // sendEvent returns only after the event is handled, so the grid can be read at once.
    QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(okno->sg, &wyjscie);
    EXPECT_TRUE(kolumna(okno->sg, 1).contains(QStringLiteral("dopisana"))) << kolumna(okno->sg, 1).join(QLatin1Char(',')).toStdString();
}

TEST_F(OknaZamowienTest, OfertaNumerSumaIBrakPrzesuwania)
{
    std::unique_ptr<TOferta> o(new TOferta());
    o->Nabywca()->SetFirma(QStringLiteral("Łąka"));
    auto okno = otworz<TeOferta>(*o);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Oferta klasyczna - poza KSEF"));
    EXPECT_EQ(okno->miPrzesun, nullptr) << "lines cannot be moved in the offer window";
    // The label must announce the same number the document would draw next.
    const QString kolejny = o->KolejnyNumer();
    EXPECT_EQ(okno->lbPrzewidywanyNumer->RawCaption(),
              QStringLiteral("Przewidywany numer: <B>") + kolejny + QStringLiteral("</B> Numer zostanie nadany przy akceptacji."));
    EXPECT_EQ(okno->lbSuma->RawCaption(), QString()) << "no lines: an empty totals line";
    linia(*o, "2", "10", "23")->SetGTU(QStringLiteral("GTU_01"));
    // The line was added to the document directly, so the window has to be told to show it.
    okno->OdswiezPozycje();
    // Checked first because calling an empty handler would fail. It is then called with the grid
    // as sender, as a click on the grid would do.
    ASSERT_TRUE(static_cast<bool>(okno->sg->OnClick));
    okno->sg->OnClick(okno->sg);
    // Three separators mean four parts, the last being the gross sum: 2 x 10 = 20 net, and with
    // 23% VAT 24.60.
    EXPECT_EQ(okno->lbSuma->RawCaption().count(QStringLiteral(" · ")), 3);
    EXPECT_TRUE(okno->lbSuma->RawCaption().endsWith(ZlotyText(false, Kw("24.60")))) << okno->lbSuma->RawCaption().toStdString();
    EXPECT_EQ(kolumna(okno->sg, 1), QStringList{QStringLiteral("GTU_01")});

    // an imposed number stays through the accept
    o->SetNumer(QStringLiteral("Of/MOJA"));
    // The number was changed behind the window, so its label is rebuilt by hand. The wording then
    // changes from a predicted number to an imposed one.
    okno->PokazNumer();
    EXPECT_TRUE(okno->lbPrzewidywanyNumer->RawCaption().startsWith(QStringLiteral("Narzucony numer: <B>Of/MOJA")));
    okno->bGotoweClick();
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    EXPECT_EQ(o->Numer(), QStringLiteral("Of/MOJA"));

    // a stored offer's VAT-per-line row can be switched, its price-basis row cannot
    TOferta* zapisana = o.release();
    BazaOfert()->AddItem(zapisana);
    // The first window still refers to this offer, so it is closed before another is opened on the
    // stored document.
    okno.reset();
    auto drugie = otworz<TeOferta>(*zapisana);
    const int rCeny = wiersz(drugie->uf, QStringLiteral("Ceny brutto"));
    const int rVat = wiersz(drugie->uf, QStringLiteral("VAT dla każdej pozycji"));
    ASSERT_GE(rCeny, 0);
    ASSERT_GE(rVat, 0);
    EXPECT_TRUE(drugie->uf->GetPS(rCeny)->ReadOnly__());
    EXPECT_FALSE(drugie->uf->GetPS(rVat)->ReadOnly__());
    EXPECT_EQ(drugie->windowTitle(), zapisana->Skrot());
}

TEST_F(OknaZamowienTest, ZaliczkaZaplaconaWOknie)
{
    std::unique_ptr<TZamowienie> z(zamowienie("1230"));
    // Set before the advance is created, because CreateZZamowienia asks for the amount. The answer
    // takes 500 out of the order's 1230.
    odpowiedzZam = [](TPytanieZamowien& p) {
        p.Kwota = Kw("500");
        return true;
    };
    // A plain pointer because the store takes the invoice over at the end of the test.
    TFaZaliczkowa* a = TFaZaliczkowa::CreateZZamowienia(z.get());
    auto okno = otworz<TeZaliczka>(*a);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Faktura (zaliczka)"));
    EXPECT_TRUE(okno->pPlatnosc->isVisibleTo(okno.get()));
    // For a new advance the payment is edited in the panel, so its page and the currency page are
    // not offered as tabs.
    EXPECT_FALSE(okno->pcF->isTabVisible(okno->pcF->indexOf(okno->tsPlatnosc)));
    EXPECT_FALSE(okno->pcF->isTabVisible(okno->pcF->indexOf(okno->tsWaluta)));
    // a new advance has no printout yet: the page renders it when shown
    EXPECT_EQ(okno->pc->tabText(okno->pc->indexOf(okno->tsWizualizacja)), QStringLiteral("Wizualizacja"));
    EXPECT_TRUE(okno->sgSumy->isVisibleTo(okno.get()));
    EXPECT_TRUE(okno->lbSuma->RawCaption().endsWith(ZlotyText(false, Kw("500"))));
    // the per-rate sums: the grid's own "Lp", then each value under its own header
    QStringList naglowki;
    for (int c = 0; c < okno->sgSumy->ColCount(); ++c)
        naglowki << okno->sgSumy->GetCellText(c, 0, true);
    EXPECT_EQ(naglowki, (QStringList{QStringLiteral("LP"), QStringLiteral("STAWKA"), QStringLiteral("POZYCJI"), QStringLiteral("STAWKA VAT"),
                                     QStringLiteral("SUMA NETTO"), QStringLiteral("KWOTA VAT"), QStringLiteral("SUMA BRUTTO")}));
    // Column 6 is the last of the seven headers checked above, the gross sum. The first data row
    // holds the whole advance, as it has a single rate.
    EXPECT_EQ(okno->sgSumy->GetCellText(6, okno->sgSumy->FirstDataRow(), true), MoneyTextNZ(false, Kw("500")));

    // a transfer shows the account until paid; days below 0 tick "zapłacono" with today
    okno->cbZaplacono->SetChecked(false);
    okno->eFormaPlatnosci->setText(QStringLiteral("Przelew"));
    okno->eFormaPlatnosciChange();
    EXPECT_TRUE(okno->eKonto->isVisibleTo(okno.get()));
    EXPECT_TRUE(okno->lbBank->isVisibleTo(okno.get()));
    // In the order window days below 0 only set the due date to today. Here they also tick the
    // payment as made, fill in its date and hide the fields that serve an unpaid invoice.
    okno->eIleDni->SetIntValue(-1);
    okno->eIleDniChange();
    EXPECT_TRUE(okno->cbZaplacono->Checked());
    EXPECT_EQ(okno->eTerminPlatnosci->GetDate(), Date());
    EXPECT_EQ(okno->eDataZaplaty->GetDate(), Date());
    EXPECT_FALSE(okno->eIleDni->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->eTerminPlatnosci->isVisibleTo(okno.get()));
    EXPECT_FALSE(okno->eKonto->isVisibleTo(okno.get()));

    okno->bGotoweClick();
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    EXPECT_EQ(wplatWBazie(QString()), 0) << "nothing is stored before the invoice";
    // Storing the invoice is the step that brings its payment to the settlements: the count for
    // its GUID goes to 1 only after this line.
    BazaZaliczek()->AddItem(a);
    EXPECT_EQ(wplatWBazie(a->sGUID()), 1);
    // The order finds the advance made for it and counts its 500.
    EXPECT_EQ(z->SumaZaliczek(), Kw("500"));
}

// The windows' menu is the one their line grids show on a row; the advance window's
// "Formuła księgowania tej pozycji" opens the line's booking formula, not the line editor.
TEST_F(OknaZamowienTest, MenuNaSiatkachIFormulaPozycjiZaliczki)
{
    std::unique_ptr<TZamowienie> z(zamowienie("100"));
    auto oknoZam = otworz<TeZamowienie>(*z);
    // Compared by address: the grid must use the window's own menu object and not another one with
    // the same entries.
    EXPECT_EQ(oknoZam->sg->PopupMenu, oknoZam->pm);

    std::unique_ptr<TFaZaliczkowa> a(new TFaZaliczkowa());
    linia(*a, "1", "100", "23");
    auto okno = otworz<TeZaliczka>(*a);
    EXPECT_EQ(okno->sg->PopupMenu, okno->pm);
    EXPECT_EQ(okno->sgSumy->PopupMenu, okno->pm);
    // The menu entry works on the current line, so one has to be selected before it is triggered.
    okno->sg->SelectObject(a->Pozycja(0));
    // The global hook is kept here and put back right after the trigger, because the replacement
    // writes to a local variable.
    const auto dawny = PozycjeHooks.EdytujFormuleKsiegowania;
    TTowar* formula = nullptr;
    PozycjeHooks.EdytujFormuleKsiegowania = [&](TTowar& t) {
        formula = &t;
        return false;
    };
    QAction* pozycja = nullptr;
    // Looked up by its visible text; the assertion below stops the test if no entry carries it.
    for (QAction* x : okno->pm->actions())
        if (x->text() == QStringLiteral("Formuła księgowania tej pozycji"))
            pozycja = x;
    ASSERT_NE(pozycja, nullptr);
    EXPECT_EQ(pozycja->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    pozycja->trigger();
    PozycjeHooks.EdytujFormuleKsiegowania = dawny;
    // The same address as the document's first line, so the formula is edited on the line itself
    // and not on a copy.
    EXPECT_EQ(formula, a->Pozycja(0));
}

// The advance window shows its fiscal scheme under the sums, opens the document's booking
// formula from its label, names the order it is made for and, for a correction, the corrected
// invoice; leaving the line grid shows the lines as they are now.
TEST_F(OknaZamowienTest, ZaliczkaSchematFormulaZamowienieIKorekta)
{
    // Kept as a whole because two of its hooks are replaced; of the document rules only one hook
    // is changed and kept.
    const auto dawneKsiegowania = KsiegowaniaFakturyHooks;
    // Fixed answers for the letter and the description, so the label can be checked without the
    // real scheme rules.
    KsiegowaniaFakturyHooks.LiteraSchematu = [](const TFaktura&) { return QStringLiteral("E"); };
    KsiegowaniaFakturyHooks.OpisSchematu = [](const TFaktura&) { return QStringLiteral("faktura dla płatnika VAT"); };
    const auto dawneReguly = RegulyDokumentowHooks.OknoFormulKsiegowania;
    const TFaktura* formula = nullptr;
    RegulyDokumentowHooks.OknoFormulKsiegowania = [&](TFaktura& d) {
        formula = &d;
        return false;
    };
    auto* z = zamowienie("1230");
    // Both the order and the corrected invoice are stored first, as the advance refers to them
    // only by GUID.
    BazaZamowien()->AddItem(z);
    TFaktura* korygowana = faktura(QStringLiteral("FV/4/2026"), EncodeDateTime(2026, 5, 4));
    BazaFaktur()->AddItem(korygowana);
    std::unique_ptr<TFaZaliczkowa> a(new TFaZaliczkowa());
    linia(*a, "1", "100", "23");
    a->SetGUID_Zamowienia(z->sGUID());
    a->SetKorekta(true);
    a->SetGUID_FakturyKorygowanej(korygowana->sGUID());
    {
        auto okno = otworz<TeZaliczka>(*a);
        const QString schemat = okno->lbFunduszePromocji->RawCaption();
        EXPECT_TRUE(schemat.startsWith(QStringLiteral("Schemat fiskalizacji:"))) << schemat.toStdString();
        EXPECT_TRUE(schemat.contains(QStringLiteral("<b>E</b>"), Qt::CaseInsensitive)) << schemat.toStdString();
        EXPECT_TRUE(schemat.endsWith(QStringLiteral("faktura dla płatnika VAT"))) << schemat.toStdString();

        // Goes through the label, and the hook must receive this very document.
        okno->lbFormulaKsiegowania->Click();
        EXPECT_EQ(formula, a.get());

        // The first two expected texts are taken from the document, so the test asks for agreement
        // between window and document and not for a fixed wording.
        const struct {
            TwoxPropGrid* grid;
            const char* podpis;
            QString wartosc;
        } wiersze[] = {
            {okno->umowa, "Do zamówienia", a->OpisZamowienia()},
            {okno->uf, "Faktura korygowana", a->OpisFakturyKorygowanej()},
            {okno->uf, "Numer faktury korygowanej", QStringLiteral("FV/4/2026")},
        };
        // The order row is in a grid of the contract page, so that page is brought to the front
        // before the rows are read.
        okno->pcF->setCurrentWidget(okno->tsUmowa);
        for (const auto& w : wiersze) {
            SCOPED_TRACE(w.podpis);
            // An empty description would match an empty cell, so each expected text must say
            // something.
            EXPECT_FALSE(w.wartosc.isEmpty());
            const int r = wiersz(w.grid, QString::fromUtf8(w.podpis));
            ASSERT_GE(r, 0);
            EXPECT_TRUE(w.grid->GetPS(r)->ReadOnly__());
            EXPECT_EQ(w.grid->CellText(1, r), w.wartosc);
        }
        const int numer = wiersz(okno->uf, QStringLiteral("Numer faktury korygowanej"));
        ASSERT_GE(numer, 0);
        // The date of the corrected invoice must come in the row directly after its number, so the
        // next row is looked at by position.
        ASSERT_NE(okno->uf->GetPS(numer + 1), nullptr);
        EXPECT_EQ(okno->uf->GetPS(numer + 1)->DisplayName(), QStringLiteral("- z dnia"));

        // a line changed behind the grid shows once the focus leaves it
        okno->sg->setFocus();
        a->Pozycja(0)->SetNazwa(QStringLiteral("Zaliczka na meble"));
        // The focus is moved and the event is also sent directly, so the refill does not depend on
        // the platform granting real focus.
        okno->bGotowe->setFocus();
        QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(okno->sg, &wyjscie);
        // Gathers the cells of all columns, so the check does not depend on which one shows the
        // name.
        QStringList komorki;
        for (int k = 0; k < okno->sg->ColCount(); ++k)
            komorki << kolumna(okno->sg, k);
        EXPECT_TRUE(komorki.contains(QStringLiteral("Zaliczka na meble"))) << komorki.join(u'|').toStdString();
    }
    // without a gross total the scheme says nothing
    std::unique_ptr<TFaZaliczkowa> pusta(new TFaZaliczkowa());
    {
        auto okno = otworz<TeZaliczka>(*pusta);
        EXPECT_TRUE(okno->lbFunduszePromocji->RawCaption().isEmpty());
    }
    // Put back after both windows are closed, since the replaced formula hook writes to a local of
    // this test.
    KsiegowaniaFakturyHooks = dawneKsiegowania;
    RegulyDokumentowHooks.OknoFormulKsiegowania = dawneReguly;
}

TEST_F(OknaZamowienTest, ZaliczkaZZajetymNumeremZostajeOtwarta)
{
    std::unique_ptr<TZamowienie> z(zamowienie("1230"));
    // Accepts the question as asked, leaving the proposed amount alone.
    odpowiedzZam = [](TPytanieZamowien&) { return true; };
    std::unique_ptr<TFaZaliczkowa> a(TFaZaliczkowa::CreateZZamowienia(z.get()));
    // The occupied number belongs to an invoice in the invoice store and not to another advance,
    // so the check must look beyond the advances.
    BazaFaktur()->AddItem(faktura(QStringLiteral("Zal/7"), Date()));
    a->SetNumer(QStringLiteral("Zal/7"));
    auto okno = otworz<TeZaliczka>(*a);
    // Ticked as paid, so an accept that went through would have created a payment. That gives the
    // last check its meaning.
    okno->cbZaplacono->SetChecked(true);
    okno->cbZaplaconoClick();
    okno->bGotowe->click();
    EXPECT_NE(okno->result(), QDialog::Accepted);
    EXPECT_TRUE(okno->isVisible());
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie mogę wystawić takiej faktury. Taki numer już istnieje.")));
    // Called with false, the list is null as long as the document has none. Not even an empty one
    // may be left behind by the refusal.
    EXPECT_EQ(a->ListaWplat(false), nullptr) << "a refused accept pays nothing";
}

TEST_F(OknaZamowienTest, ZamknieteBezGotoweNiczegoNieZapisuje)
{
    std::unique_ptr<TZamowienie> z(zamowienie("100"));
    z->SetTekstPrzed(QStringLiteral("przed"));
    std::unique_ptr<TFaZaliczkowa> a(new TFaZaliczkowa());
    linia(*a, "1", "50", "23");
    // Changes the document directly along with one check box. For the advance the box passed in is
    // cbZaplacono, whatever the parameter is called; the caller then runs the handler that belongs
    // to the box.
    const auto zmien = [this](TFaktura& d, T_WoxCheckBox* cenyBrutto) {
        // what the window writes in place: a price basis, a field of the grid, a new line
        cenyBrutto->SetChecked(!d.WgCenBrutto());
        d.SetTekstPrzed(QStringLiteral("po"));
        linia(d, "3", "7", "8");
    };
    {
        auto okno = otworz<TeZamowienie>(*z);
        zmien(*z, okno->cbCenyBrutto);
        okno->cbCenyBruttoClick();
        // The price basis has already changed on the document before the reject, so the checks at
        // the end prove that closing restores it and not that it was never written.
        EXPECT_FALSE(z->WgCenBrutto());
        okno->reject();
    }
    {
        auto okno = otworz<TeZaliczka>(*a);
        zmien(*a, okno->cbZaplacono);
        okno->cbZaplaconoClick();
        okno->reject();
    }
    EXPECT_TRUE(z->WgCenBrutto());
    EXPECT_EQ(z->TekstPrzed(), QStringLiteral("przed"));
    // The line of 3 x 7 added meanwhile must be gone, and the gross below must be back at 100, so
    // the totals are restored together with the lines.
    EXPECT_EQ(z->IlePozycji(), 1);
    EXPECT_EQ(z->Brutto(), Kw("100"));
    EXPECT_EQ(a->IlePozycji(), 1);
    EXPECT_EQ(a->TekstPrzed(), QString());
    // The advance counts its line price as gross, so one piece at 50 gives 50 and not 61.50.
    EXPECT_EQ(a->Brutto(), Kw("50"));
}

TEST_F(OknaZamowienTest, RejestracjaCzyniOknaEdytoramiDokumentow)
{
    // Only the presence of the hooks is checked: the three windows and the question asked when an
    // advance is made. No window is opened through them.
    ZarejestrujOknaZamowien();
    EXPECT_TRUE(static_cast<bool>(ZamowieniaHooks.OknoZamowienia));
    EXPECT_TRUE(static_cast<bool>(ZamowieniaHooks.OknoOferty));
    EXPECT_TRUE(static_cast<bool>(ZamowieniaHooks.OknoZaliczki));
    EXPECT_TRUE(static_cast<bool>(ZamowieniaHooks.Zapytaj));
}

} // namespace

namespace {

// The seller's account list of the order and of the advance invoice window: the own company's
// three accounts (each once), then the document's own account, and the edit shows the latter.
TEST_F(OknaZamowienTest, KontaSprzedawcyDoWyboruWOknachZamowieniaIZaliczki)
{
    // The third account repeats the first on purpose. With the document's own account added, four
    // values have to give a list of three.
    TDane firma;
    firma.SetKonto(QStringLiteral("PL61109010140000071219812874"));
    firma.SetDrugieKonto(QStringLiteral("PL27114020040000300201355387"));
    firma.SetTrzecieKonto(QStringLiteral("PL61109010140000071219812874"));
    StoreServices().WlasnaFirma = [&firma]() -> const TWoxBaseObject* { return &firma; };
    // Runs at every exit from the test. It is declared after the company data and therefore runs
    // before that local is destroyed, so the hook never points at a dead object.
    const auto przywroc = qScopeGuard([] { StoreServices().WlasnaFirma = nullptr; });
    const QString wlasne = QStringLiteral("PL83101010230000261395100000");
    // The order counts as well: the company's accounts in their own order, then the account of the
    // document.
    const QStringList oczekiwane{firma.Konto(), firma.DrugieKonto(), wlasne};
    auto lista = [](TwoxDropListEdit* e) {
        QStringList l;
        // An edit without a list gives an empty result, so the comparison fails with a readable
        // message instead of a crash.
        if (TCustomWoxStrings* s = e->GetItems())
            for (int i = 0; i < s->Count(); ++i)
                l << s->Strings(i);
        return l;
    };
    // the advance window first: nothing another window filled may stand in its list
    {
        std::unique_ptr<TFaZaliczkowa> a(new TFaZaliczkowa());
        linia(*a, "1", "500", "23");
        a->SetKontoSprzedawcy(wlasne);
        auto okno = otworz<TeZaliczka>(*a);
        EXPECT_EQ(lista(okno->eKonto), oczekiwane);
        // The edit must show the document's own account, the last in the list, and not the
        // company's first one.
        EXPECT_EQ(okno->eKonto->text(), wlasne);
    }
    std::unique_ptr<TZamowienie> z(zamowienie("1230"));
    z->SetKontoSprzedawcy(wlasne);
    auto okno = otworz<TeZamowienie>(*z);
    // The same three entries once more: the advance window's list, filled earlier in this test,
    // must not add to this one.
    EXPECT_EQ(lista(okno->eKonto), oczekiwane);
    EXPECT_EQ(okno->eKonto->text(), wlasne);
}

} // namespace

// The note windows driven headless: what "Gotowe" writes into the record, the numbers they
// give, and the balance shown by the balance confirmation window.
#include "RegulyFixture.h"
#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStringList.h"
#include "documents/ui/TeNotyKorygujace.h"
#include "documents/ui/TeNotyKsiegowe.h"
#include "documents/ui/TePotwierdzenieSalda.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxNotyKsiegowe.h"
#include "documents/woxPotwierdzenieSalda.h"
#include "documents/woxZmienneFaktury.h"
#include "shell/woxSlowniki.h"
#include "store/woxBazaUslugi.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Fixture for the note windows. A test loads a record with Wczytaj, sets the window's controls
// from code and calls the button's handler itself, then reads the record back. The records and
// windows are real; only the user is replaced.
class OknaNotTest : public RegulyTest {
protected:
    void SetUp() override
    {
        RegulyTest::SetUp();
        // Saved before the next line replaces them, because FormatSettings is shared by the whole
        // process and TearDown must give back what was there. The Polish set is what makes an
        // amount read "600,00 zł".
        dawneFormaty = FormatSettings();
        SetFormatSettings(TFormatSettings::Polish());
        ZarejestrujNoty();
        // The numbering is dropped and built again after the notes are registered, so the numbers
        // a test expects do not depend on the tests run before it.
        ZapomnijNumerowania();
        UtworzNumerowania();
    }
    void TearDown() override
    {
        // Notes added to these four stores are never deleted by the tests themselves. The stores
        // go before the base TearDown runs, and delete accepts a null pointer.
        for (int numer : {BazaNotKorygujacychNumer, BazaNotKsiegowychNumer, BazaNotObciazeniowychNumer,
                          BazaPolecenKsiegowaniaNumer})
            delete BazaX1WgNumeru(numer);
        SetFormatSettings(dawneFormaty);
        RegulyTest::TearDown();
    }
    TFormatSettings dawneFormaty;
};

} // namespace

// The order is declared before the window, so it is destroyed after it and the line the window
// points at stays valid throughout.
TEST_F(OknaNotTest, PozycjaPoleceniaZapisujePiecPol)
{
    auto p = std::make_unique<TPolecenieKsiegowania>();
    TPolecenieKsiegowania_Pozycja* l = p->NowaPozycja();
    p->Lista()->Add(l);
    TePolecenieKsiegowania_Pozycja w;
    w.Wczytaj(l);
    w.eNumerDowodu->setText(QStringLiteral("WB/12"));
    w.eTytulem->setText(QStringLiteral("Opłata bankowa"));
    w.eKontoWn->setText(QStringLiteral("402"));
    w.eKontoMa->setText(QStringLiteral("131"));
    w.eKwota->SetValue(Kw("12.5"));
    // Called directly instead of through a click, so the test covers what the handler writes and
    // the dialog result, not the button's connection.
    w.bGotoweClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(l->DowodNr(), QStringLiteral("WB/12"));
    EXPECT_EQ(l->Tytulem(), QStringLiteral("Opłata bankowa"));
    EXPECT_EQ(l->KontoWn(), QStringLiteral("402"));
    EXPECT_EQ(l->KontoMa(), QStringLiteral("131"));
    EXPECT_EQ(l->Suma(), Kw("12.5"));
}

TEST_F(OknaNotTest, NumerNotyKsiegowejPoEdycji)
{
    // A new note with the number left empty takes the series' next number.
    auto* nowa = new TNotaKsiegowa();
    {
        // The window lives in its own block, so it is gone before the note enters the store and
        // other windows are opened.
        TeNotaKsiegowa w;
        w.Wczytaj(nowa);
        w.eTytulem->setText(QStringLiteral("Odsetki"));
        w.bGotoweClick();
    }
    // Only the prefix is compared; the rest of the number comes from the series.
    EXPECT_TRUE(nowa->Numer().startsWith(QStringLiteral("NK/"))) << nowa->Numer().toStdString();
    EXPECT_EQ(nowa->Tytulem(), QStringLiteral("Odsetki"));
    // The raw pointer is handed to the store here and the test does not delete it afterwards.
    BazaNotKsiegowych()->AddItem(nowa);
    // Read after the note has been added, so the later comparison is made with the number the
    // stored note really carries.
    const QString numer = nowa->Numer();

    // A stored note whose number edit is emptied keeps its number.
    TeNotaKsiegowa w;
    w.Wczytaj(nowa);
    // The same empty edit as in the first window, but now the note is stored and already numbered,
    // so no new number may be drawn.
    w.eNumer->setText(QString());
    w.bGotoweClick();
    EXPECT_EQ(nowa->Numer(), numer);

    TePolecenieKsiegowania wp;
    auto* p = new TPolecenieKsiegowania();
    p->SetNumer(QStringLiteral("PK/4"));
    p->GetOdbiorca();
    BazaPolecenKsiegowania()->AddItem(p);
    wp.Wczytaj(p);
    // Spaces instead of an empty text: a blank number has to count as no number, otherwise "PK/4"
    // would be overwritten with two spaces.
    wp.eNumer->setText(QStringLiteral("  "));
    wp.bGotoweClick();
    EXPECT_EQ(p->Numer(), QStringLiteral("PK/4"));
}

TEST_F(OknaNotTest, NotaKorygujacaINotaObciazeniowaDostajaNumer)
{
    auto n = std::make_unique<TNotaKorygujaca>();
    TeNotaKorygujaca w;
    w.Wczytaj(n.get());
    TDane klient;
    klient.SetFirma(QStringLiteral("Kowalski"));
    // Set after Wczytaj, so loading the note cannot overwrite the customer. The TDane is a local
    // that outlives the accept below.
    w.frame->SetDane(&klient);
    w.bGotoweClick();
    EXPECT_TRUE(n->Numer().startsWith(QStringLiteral("Nota/")));
    EXPECT_EQ(n->Odbiorca()->Firma(), QStringLiteral("Kowalski"));

    auto no = std::make_unique<TNotaObciazeniowa>();
    TeNotaObciazeniowa wo;
    wo.Wczytaj(no.get());
    wo.eTytulem->setText(QStringLiteral("Kara umowna"));
    wo.bGotoweClick();
    EXPECT_TRUE(no->Numer().startsWith(QStringLiteral("NO/")));
    EXPECT_EQ(no->Tytulem(), QStringLiteral("Kara umowna"));

    // A stored debit note whose number row is emptied keeps its number.
    auto* zapisana = no.release();
    BazaNotObciazeniowych()->AddItem(zapisana);
    const QString numer = zapisana->Numer();
    TeNotaObciazeniowa wz;
    wz.Wczytaj(zapisana);
    // The number is cleared on the note itself, not in an edit, and only after Wczytaj. The note
    // no longer holds its old number at the accept, so the window cannot simply read it back from
    // there.
    zapisana->SetNumer(QString());
    wz.bGotoweClick();
    EXPECT_EQ(zapisana->Numer(), numer);
}

// The wrong and the right wording are picked from the user's lists of note texts, each from its own.
TEST_F(OknaNotTest, TresciNotyKorygujacejZeSlownikowNot)
{
    UtworzSlowniki();
    // A destructor does the cleanup because the assertions below can leave the test early. Being
    // declared before the window, it runs after the window is destroyed, so no grid row outlives
    // the list it points at.
    struct Przywroc {
        ~Przywroc() { ZwolnijSlowniki(); }
    } przywroc;
    auto n = std::make_unique<TNotaKorygujaca>();
    TeNotaKorygujaca w;
    w.Wczytaj(n.get());
    // Each grid row is paired with the one list it must use; if the two lists were swapped, both
    // rounds would fail.
    const struct {
        const char* wiersz;
        const char* slownik;
    } przypadki[] = {{"- treść błędna (JEST)", "Noty-Teksty Przed"}, {"- treść poprawna (POWINNO BYĆ)", "Noty-Teksty Po"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wiersz);
        const TPS_Slownik* wiersz = nullptr;
        // Finds the row by its label. The cast gives null for a row of another kind, so the
        // assertion after the loop catches both an absent row and one that picks from no list.
        for (int i = 0; i < w.szczegoly->Count(); ++i)
            if (w.szczegoly->GetPS(i)->DisplayName() == QString::fromUtf8(p.wiersz))
                wiersz = dynamic_cast<const TPS_Slownik*>(w.szczegoly->GetPS(i));
        ASSERT_NE(wiersz, nullptr);
        // Checked first because a null list and a row without a list would otherwise compare as
        // equal.
        ASSERT_NE(SlownikWgNazwy(QString::fromUtf8(p.slownik)), nullptr);
        EXPECT_EQ(wiersz->Slownik(), static_cast<T_Slownik*>(SlownikWgNazwy(QString::fromUtf8(p.slownik))));
    }
}

TEST_F(OknaNotTest, OknoPotwierdzeniaSalda)
{
    TePotwierdzenieSalda w;
    EXPECT_EQ(w.eData->GetDate(), Date()) << "the balance date starts today";
    w.ceNaleznosc->SetValue(Kw("1000"));
    w.ceWplynelo->SetValue(Kw("400"));
    // The amounts are set from code, so the refresh is requested by hand. It gives 1000 - 400 =
    // 600 in figures and in words.
    w.Odswiez();
    EXPECT_EQ(w.Saldo(), Kw("600"));
    EXPECT_EQ(w.lbSaldo->text(), QStringLiteral("600,00 zł"));
    EXPECT_EQ(w.lbSaldoSlownie->text(), KwotaSlownie(Kw("600")));
    // The edits still hold 1000 and 400 here, so the zeros below come from the tick and not from
    // emptied fields.
    w.cbBrakSalda->setChecked(true);
    w.Odswiez();
    // isHidden reports an explicit hide. The window is never shown in this test, so isVisible
    // would be false whether or not the panel had been hidden.
    EXPECT_TRUE(w.pKwoty->isHidden());
    EXPECT_EQ(w.Saldo(), Currency());
    EXPECT_EQ(w.Dane().Naleznosc, Currency()) << "no balance: both amounts count as 0";
}

// "Gotowe" prints the two-part page with its address blocks captioned: the letter says who
// issued it and to whom, the return part where to send it back.
TEST_F(OknaNotTest, PotwierdzenieSaldaDrukujeAdresyZPodpisami)
{
    TDane firma;
    firma.SetFirma(QStringLiteral("Wox Sp. z o.o."));
    // The hook returns the address of a local, so it has to be reset before this test ends.
    StoreServices().WlasnaFirma = [&firma]() -> const TWoxBaseObject* { return &firma; };
    TDane klient;
    klient.SetFirma(QStringLiteral("Kowalski i Syn"));
    QStringList gora, dol;
    // Takes the place of the printing and keeps the two text lists of the page, the upper part and
    // the return part. It answers true, as for a page that was printed.
    WydrukDokumentuHooks.DrukujDwieCzesci = [&](const QStringList&, const QStringList&, const QString&,
                                                const QStringList& t1, const QStringList& t2) {
        gora = t1;
        dol = t2;
        return true;
    };
    TePotwierdzenieSalda w;
    w.show();
    w.frame->SetDane(&klient);
    w.ceNaleznosc->SetValue(Kw("1000"));
    // Found by object name and really clicked, so the connection from the button to its handler is
    // covered as well.
    auto* gotowe = w.findChild<QPushButton*>(QStringLiteral("bDrukuj"));
    ASSERT_NE(gotowe, nullptr);
    gotowe->click();
    // Both hooks refer to locals of this test and are reset before the size assertions below,
    // which may return early.
    WydrukDokumentuHooks = TWydrukDokumentuHooks();
    StoreServices().WlasnaFirma = nullptr;
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The sizes are asserted first because the table below reads gora[3] and dol[5], the last
    // entry of each list.
    ASSERT_EQ(gora.size(), 4);
    ASSERT_EQ(dol.size(), 6);
    // The parties change places between the two parts: the own company issues the letter and the
    // customer receives it, while in the return part the customer is the issuer and the own
    // company the address to send it to.
    const struct {
        QString tekst;
        const char* podpis;
        const char* kto;
    } bloki[] = {
        {gora[2], "<opisfont>Wystawca:<textfont><br>", "Wox Sp. z o.o."},
        {gora[3], "<opisfont>Adresat:<textfont><br>", "Kowalski i Syn"},
        {dol[4], "<opisfont>Wystawca:<textfont><br>", "Kowalski i Syn"},
        {dol[5], "<opisfont>Odesłać na adres:<textfont><br>", "Wox Sp. z o.o."},
    };
    for (const auto& b : bloki) {
        SCOPED_TRACE(b.podpis);
        EXPECT_TRUE(b.tekst.startsWith(QString::fromUtf8(b.podpis))) << b.tekst.toStdString();
        EXPECT_TRUE(b.tekst.contains(QString::fromUtf8(b.kto))) << b.tekst.toStdString();
    }
}

TEST_F(OknaNotTest, ModulNotKorygujacychWedlugOkresuIFiltru)
{
    // Builds a numbered, dated note for one customer and hands it over to the store.
    auto dodaj = [](const char* numer, TDateTime data, const char* klient) {
        auto* n = new TNotaKorygujaca();
        n->SetNumer(QString::fromUtf8(numer));
        n->SetData(data);
        n->Odbiorca()->SetFirma(QString::fromUtf8(klient));
        BazaNotKorygujacych()->AddItem(n);
    };
    dodaj("Nota/1", EncodeDateTime(2026, 6, 2), "Kowalski");
    dodaj("Nota/2", EncodeDateTime(2026, 5, 20), "Nowak");
    dodaj("Nota/3", EncodeDateTime(2026, 6, 10), "Zieliński");
    QString filtr;
    // The lambda reads the local string by reference, so a later assignment to it changes the
    // filter without setting the hook again.
    TeNotyKorygujace::TekstFiltru = [&filtr] { return filtr; };
    // Only a lower bound, with 1 June included: the notes of 2 and 10 June pass and that of 20 May
    // does not, which leaves two rows.
    TeNotyKorygujace::WOkresie = [](TDateTime d) { return d >= EncodeDateTime(2026, 6, 1); };
    {
        TeNotyKorygujace w;
        w.show();
        EXPECT_EQ(w.sg->DataRowCount(), 2) << "the notes of June";
        filtr = QStringLiteral("Nota/3");
        // The new filter text is applied on refilling. Period and filter both hold, so only
        // "Nota/3" remains.
        w.Refill();
        EXPECT_EQ(w.sg->DataRowCount(), 1);
        // The test selects no row itself, so the window must have made the remaining note current
        // after the refill.
        ASSERT_NE(w.Wybrana(), nullptr);
        EXPECT_EQ(w.Wybrana()->Numer(), QStringLiteral("Nota/3"));
    }
    // Both are static members shared by all windows of this class, and one refers to a local
    // string. They are cleared once the window is gone.
    TeNotyKorygujace::TekstFiltru = nullptr;
    TeNotyKorygujace::WOkresie = nullptr;
}

// The line editor: its arithmetic, its placeholders and questions without a window, then the
// window itself over lines of real documents (offscreen): loading, the confirm checks, the
// writes on "Gotowe", cancelling, the warehouse pick and the KSeF rate kinds.
#include "DokumentyFixture.h"

#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxPozycjazReki.h"
#include "ksef/model/ksefKodyRozne.h"
#include "store/woxBazaX1.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxEditKinds.h"
#include "ui/woxGroupBox.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <QPushButton>
#include <QVector>

namespace {

// Tests call the window's own slots and fields directly. Questions and messages go to
// ScriptedMessages, which answers them from a queue and keeps what was shown, so no test waits for
// a user.
class PozycjazRekiTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        // Set after the base SetUp so that the Polish format is the one in force during the test.
        // Expected texts depend on its decimal comma, for example "max 5,5" and a loss that starts
        // with "-4,".
        SetFormatSettings(TFormatSettings::Polish());
    }
    void TearDown() override
    {
        // A test's hook may capture the test's local variables by reference, and those are gone by
        // the time TearDown runs. The hook is dropped here so that no later pick can call it.
        PickHook = nullptr;
        DokumentyTest::TearDown();
    }
    // The window over the line, shown (so the required fields count) and loaded.
    std::unique_ptr<TeFaktura_PozycjazReki> okno(TTowar* t, TwoxSimpleObject* w)
    {
        auto o = std::make_unique<TeFaktura_PozycjazReki>();
        // The window works on the caller's line and document, not on copies of its own. In the
        // tests the document is declared before the window, so the window is destroyed first and
        // does not outlive them.
        o->Ustaw(t, w);
        o->show();
        return o;
    }
    // A goods record of the goods store.
    TTowar* towarWMagazynie(const char* nazwa, const char* stan, const char* ean = "")
    {
        auto* t = new TTowar(0, nullptr);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->Setjm(QStringLiteral("szt."));
        t->SetCena(Kw("15"));
        t->SetEAN(QString::fromLatin1(ean));
        t->SetIlosc(Kw(stan));
        // Lines refer to a goods record by its GUID, so the record gets one before a test reads
        // sGUID() to make the link.
        t->EnsureGUID();
        BazaTowarow()->AddItem(t);
        return t;
    }
    // Texts of the messages shown so far, oldest first, so last() is the newest one. Check that
    // the list is not empty before taking last().
    static QStringList pytania()
    {
        QStringList l;
        for (const auto& m : ScriptedMessages::instance().shown)
            l << m.text;
        return l;
    }
};

// One row of input and expected result. Amounts are kept as text and turned into Currency by Kw,
// so no row passes through a binary fraction. The flag brutto says that the price includes VAT,
// and policzono says whether a result is expected at all.
struct PrzypadekPodgladu {
    const char* cena;
    const char* ilosc;
    const char* rabat;
    const char* rabatKwotowy;
    const char* stawka;
    bool brutto;
    bool policzono;
    const char* netto;
    const char* vat;
    const char* bruttoKw;
    const char* wartosc;
};

TEST(PodgladPozycjiTest, NettoBruttoIPominieteZera)
{
    // The first row step by step: 10 less 10 % is 9, times 3 is 27, less the amount discount of 1
    // is 26 net; 23 % of that is 5,98 and the gross is 31,98. In the third row half of 0,99 is
    // 0,495, rounded to 0,50, so three pieces cost 1,50; rounding only at the end would start from
    // 1,485.
    const PrzypadekPodgladu przypadki[] = {
        // the net document: 3 x (10 less 10 %) less 1,00
        {"10", "3", "10", "1", "23", false, true, "26", "5.98", "31.98", "26"},
        // the same on a gross-priced document: 26 x 23 / 123 = 4,86
        {"10", "3", "10", "1", "23", true, true, "21.14", "4.86", "26", "26"},
        // the discounted price is rounded to grosze before the quantity counts
        {"0.99", "3", "50", "0", "8", false, true, "1.50", "0.12", "1.62", "1.50"},
        // exempt: no VAT either way
        {"100", "1", "0", "0", "-1", true, true, "100", "0", "100", "100"},
        {"0", "3", "0", "0", "23", false, false, "0", "0", "0", "0"},
        {"10", "0", "0", "0", "23", false, false, "0", "0", "0", "0"},
    };
    for (const auto& p : przypadki) {
        // Wartosc is the line's value in the document's own pricing: it equals Netto on a net
        // document and Brutto on a gross one. With a zero price or quantity Policzono is false and
        // the amounts stay 0.
        const TPodgladPozycji w = PodgladPozycji(Kw(p.cena), Kw(p.ilosc), Kw(p.rabat), Kw(p.rabatKwotowy), Kw(p.stawka), p.brutto);
        EXPECT_EQ(w.Policzono, p.policzono) << p.cena << " x " << p.ilosc;
        EXPECT_EQ(w.Netto, Kw(p.netto)) << p.cena << " x " << p.ilosc << (p.brutto ? " brutto" : " netto");
        EXPECT_EQ(w.VAT, Kw(p.vat)) << p.cena << " x " << p.ilosc;
        EXPECT_EQ(w.Brutto, Kw(p.bruttoKw)) << p.cena << " x " << p.ilosc;
        EXPECT_EQ(w.Wartosc, Kw(p.wartosc)) << p.cena << " x " << p.ilosc;
    }
    // The result is signed: 2 x (10 - 12) = -4, so a loss is a negative number.
    EXPECT_EQ(StrataSprzedazy(Kw("2"), Kw("10"), Kw("12")), Kw("-4"));
}

TEST(PodpowiedzNazwyTest, PierwszyPasujacyKontekst)
{
    struct Przypadek {
        TKontekstPozycji k;
        const char* usluga;
        const char* towar;
    };
    // Starts from a default context and lets the row switch on just the flags it is about, so the
    // other flags keep their defaults.
    auto k = [](auto ustaw) {
        TKontekstPozycji c;
        ustaw(c);
        return c;
    };
    // The order of the checks matters where two flags are set. RR with Zakup must give the farm
    // produce text and not the trade goods one, and Warsztat with Produkt must give "Nazwa części"
    // and not "Nazwa materiału". The last row is the fallback with no flag set.
    const Przypadek przypadki[] = {
        {k([](TKontekstPozycji& c) { c.RR = true; c.Zakup = true; }), "Nazwa usługi dodatkowej", "Nazwa płodu rolnego"},
        {k([](TKontekstPozycji& c) { c.Marza = true; }), "Nazwa usługi dodatkowej", "Nazwa towaru zakupionego"},
        {k([](TKontekstPozycji& c) { c.Zakup = true; }), "Nazwa usługi dodatkowej", "Nazwa towaru handlowego"},
        {k([](TKontekstPozycji& c) { c.Koszt = true; }), "Nazwa usługi", "Nazwa materiału"},
        {k([](TKontekstPozycji& c) { c.Warsztat = true; c.Produkt = true; }), "Nazwa czynności", "Nazwa części"},
        {k([](TKontekstPozycji& c) { c.Produkt = true; }), "Nazwa czynności", "Nazwa materiału"},
        {k([](TKontekstPozycji& c) { c.Procedura = true; }), "Nazwa czynności", "Nazwa materiału"},
        {TKontekstPozycji(), "Nazwa usługi", "Nazwa towaru"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(PodpowiedzNazwy(p.k, true), QString::fromUtf8(p.usluga));
        EXPECT_EQ(PodpowiedzNazwy(p.k, false), QString::fromUtf8(p.towar));
    }
}

TEST_F(PozycjazRekiTest, PodgladWOknieNettoIBruttoOrazZeraZostawiajaTeksty)
{
    // The same line is priced both ways. The value stays 26, but on the gross document the VAT is
    // taken out of it (26 x 23 / 123 = 4,86, leaving 21,14), while on the net one it is added on
    // top.
    for (bool brutto : {false, true}) {
        auto f = nowy();
        f->SetWgCenBrutto(brutto);
        TTowar* t = linia(*f, "3", "10");
        t->SetRabatProcent(Kw("10"));
        t->SetRabatKwotowy(Kw("1"));
        auto o = okno(t, f.get());
        EXPECT_EQ(o->eNetto->text(), ZlotyText(false, brutto ? Kw("21.14") : Kw("26"))) << brutto;
        EXPECT_EQ(o->eVAT->text(), ZlotyText(false, brutto ? Kw("4.86") : Kw("5.98"))) << brutto;
        EXPECT_EQ(o->eBrutto->text(), ZlotyText(false, brutto ? Kw("26") : Kw("31.98"))) << brutto;
        EXPECT_EQ(o->eWartosc->text(), ZlotyText(false, Kw("26"))) << brutto;
        const QString netto = o->eNetto->text();
        // A zero price gives a preview that was not calculated, and the window then leaves its
        // texts alone instead of showing zeros.
        o->eCena->SetValue(Currency());
        EXPECT_EQ(o->eNetto->text(), netto) << "a zero price keeps the previous preview";
        // With a price of 20 the value becomes 3 x 18 - 1 = 53, so the net text has to change on
        // both kinds of document. This shows that the preview was only held and still follows the
        // fields.
        o->eCena->SetValue(Kw("20"));
        EXPECT_NE(o->eNetto->text(), netto);
    }
}

// Cancelling after every edit leaves the line and its document as they were.
TEST_F(PozycjazRekiTest, AnulowanieNieZmieniaPozycji)
{
    auto f = nowy();
    TTowar* t = linia(*f, "2", "50");
    t->SetNazwa(QStringLiteral("Śruba M8"));
    t->Setjm(QStringLiteral("szt."));
    // Taken before the window opens, so the comparison after cancelling also covers the document's
    // total and not just the fields of the line.
    const Currency brutto = f->Brutto();
    auto o = okno(t, f.get());
    o->eNazwa->setText(QStringLiteral("Inna"));
    o->eIlosc->SetValue(Kw("7"));
    o->eCena->SetValue(Kw("1"));
    o->eStawkaVAT->SetValue(Kw("8"));
    o->eOpis->setText(QStringLiteral("opis"));
    o->reject();
    EXPECT_EQ(t->Nazwa(), QStringLiteral("Śruba M8"));
    EXPECT_EQ(t->Ilosc(), Kw("2"));
    EXPECT_EQ(t->Cena(), Kw("50"));
    EXPECT_EQ(t->StawkaVAT(), Kw("23"));
    EXPECT_EQ(t->OpisTowaru(), QString());
    EXPECT_EQ(f->Brutto(), brutto);
    EXPECT_EQ(f->IlePozycji(), 1);
}

TEST_F(PozycjazRekiTest, GotoweZapisujePolaIZamykaOkno)
{
    auto f = nowy();
    TTowar* t = linia(*f, "1", "10");
    t->SetNazwa(QStringLiteral("Towar"));
    t->Setjm(QStringLiteral("szt."));
    auto o = okno(t, f.get());
    o->eNazwa->setText(QStringLiteral("Łożysko"));
    o->eIlosc->SetValue(Kw("4"));
    o->eCena->SetValue(Kw("12.5"));
    o->eStawkaVAT->SetValue(Kw("8"));
    o->eRabatProc->SetValue(Kw("5"));
    o->eOpis->setText(QStringLiteral("z dostawy"));
    o->eEAN->setText(QStringLiteral("5901234123457"));
    o->eIloscMinimum->SetValue(Kw("3"));
    // Runs the checks first and then writes all the fields at once. Until this call the new values
    // live only in the window.
    o->bGotoweClick();
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_EQ(t->Nazwa(), QStringLiteral("Łożysko"));
    EXPECT_EQ(t->Ilosc(), Kw("4"));
    EXPECT_EQ(t->Cena(), Kw("12.5"));
    EXPECT_EQ(t->StawkaVAT(), Kw("8"));
    EXPECT_EQ(t->RabatProcent(), Kw("5"));
    EXPECT_EQ(t->OpisTowaru(), QStringLiteral("z dostawy"));
    EXPECT_EQ(t->EAN(), QStringLiteral("5901234123457"));
    // The minimum stock has no part in the preview or the price, yet it is saved with the other
    // fields.
    EXPECT_EQ(t->StanMinimum(), Kw("3"));
}

// The window sees Enter and Esc first, whichever of its fields holds the focus: Enter confirms
// what the fields hold, Esc leaves the line as it was.
TEST_F(PozycjazRekiTest, EnterWPoluZatwierdzaAEscAnuluje)
{
    using Pole = T_woxEdit* (*)(TeFaktura_PozycjazReki&);
    // Each row picks its field through a function taking the window, because every pass of the
    // loop opens a new window and a stored pointer would belong to an old one. Both Key_Return and
    // Key_Enter appear, since Qt reports the main key and the keypad key separately.
    const struct {
        const char* opis;
        Pole pole;
        int klawisz;
        bool zatwierdza;
    } przypadki[] = {
        {"Enter w nazwie", [](TeFaktura_PozycjazReki& o) -> T_woxEdit* { return o.eNazwa; }, Qt::Key_Return, true},
        {"Enter w ilości", [](TeFaktura_PozycjazReki& o) -> T_woxEdit* { return o.eIlosc; }, Qt::Key_Enter, true},
        {"Enter w cenie", [](TeFaktura_PozycjazReki& o) -> T_woxEdit* { return o.eCena; }, Qt::Key_Return, true},
        {"Enter w opisie", [](TeFaktura_PozycjazReki& o) -> T_woxEdit* { return o.eOpis; }, Qt::Key_Return, true},
        {"Esc w cenie", [](TeFaktura_PozycjazReki& o) -> T_woxEdit* { return o.eCena; }, Qt::Key_Escape, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto f = nowy();
        TTowar* t = linia(*f, "1", "10");
        t->SetNazwa(QStringLiteral("Towar"));
        t->Setjm(QStringLiteral("szt."));
        auto o = okno(t, f.get());
        o->eNazwa->setText(QStringLiteral("Łożysko"));
        o->eIlosc->SetValue(Kw("4"));
        o->eCena->SetValue(Kw("12.5"));
        o->eOpis->setText(QStringLiteral("z dostawy"));
        T_woxEdit* pole = p.pole(*o);
        pole->setFocus();
        QKeyEvent nacisniety(QEvent::KeyPress, p.klawisz, Qt::NoModifier);
        // The key goes to the field and not to the window, which is how it arrives from a
        // keyboard. sendEvent returns only after the event is handled, so the event can live on
        // the stack and the result can be checked straight away.
        QApplication::sendEvent(pole, &nacisniety);
        if (p.zatwierdza) {
            EXPECT_EQ(o->result(), QDialog::Accepted);
            EXPECT_EQ(t->Nazwa(), QStringLiteral("Łożysko"));
            EXPECT_EQ(t->Ilosc(), Kw("4"));
            EXPECT_EQ(t->Cena(), Kw("12.5"));
            EXPECT_EQ(t->OpisTowaru(), QStringLiteral("z dostawy"));
        } else {
            EXPECT_EQ(o->result(), QDialog::Rejected);
            // The visibility is checked too, because Rejected is 0 in Qt and is also the result of
            // a dialog that nobody has closed yet.
            EXPECT_FALSE(o->isVisible());
            EXPECT_EQ(t->Nazwa(), QStringLiteral("Towar"));
            EXPECT_EQ(t->Cena(), Kw("10"));
        }
    }
}

TEST_F(PozycjazRekiTest, BrakujacePolaWymaganeZatrzymujaIPozycjaZostaje)
{
    auto f = nowy();
    TTowar* t = linia(*f, "1", "10");
    t->Setjm(QStringLiteral("szt."));
    auto o = okno(t, f.get());
    // A valid edit made before the failed confirm. The line must still hold 1 afterwards, which
    // proves that nothing is written until all the checks have passed.
    o->eIlosc->SetValue(Kw("9"));
    // A failed check shows its message and leaves by EAbort, so the code that writes the fields
    // and closes the window is not reached.
    EXPECT_THROW(o->bGotoweClick(), EAbort);   // no name
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(pytania().last().startsWith(QStringLiteral("Uzupełnij wymagane pola!")));
    EXPECT_NE(o->result(), QDialog::Accepted);
    EXPECT_EQ(t->Ilosc(), Kw("1"));

    // a rate of 0 or below wants the KSeF identifier ("np" has two kinds to choose from)
    o->eNazwa->setText(QStringLiteral("Usługa"));
    o->eStawkaVAT->SetValue(Kw("-2"));
    // The identifier becomes required as soon as the rate changes, not only at the confirm. The
    // name is filled in by now, so the next EAbort comes from the missing identifier.
    EXPECT_TRUE(o->eIdStawkiKSEF->Required());
    EXPECT_THROW(o->bGotoweClick(), EAbort);
    o->eIdStawkiKSEF->setText(QStringLiteral("np II"));
    o->bGotoweClick();
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_EQ(t->IdStawkiKSEF(), QStringLiteral("np II"));
}

TEST_F(PozycjazRekiTest, SprzedazPonizejCenyZakupuPytaONieIStrate)
{
    // Option 94 switches the question about selling at a loss on; the end of the test turns it off
    // and expects no question.
    opcja(94, true);
    auto f = nowy();
    TTowar* t = linia(*f, "2", "10");
    t->SetNazwa(QStringLiteral("Farba"));
    t->Setjm(QStringLiteral("l"));
    t->Set_CenaZakupu(Kw("12"));
    const TKontekstPozycji k = KontekstPozycji(*t, f.get());
    // The name, quantity, unit and price are passed separately from the line, because the window
    // asks about what its fields hold before any of it is written. Here they are the line's own
    // values: 2 x (10 - 12) = -4.
    const QString pytanie = PytanieOStracie(*t, k, t->Nazwa(), t->Ilosc(), t->jm(), t->Cena());
    EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Czy jesteś pewien, że chcesz sprzedaż ten towar poniżej ceny zakupu?")));
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Zarejestrowana cena zakupu: ") + MoneyText(true, Kw("12")))) << qPrintable(pytanie);
    EXPECT_TRUE(pytanie.endsWith(QStringLiteral("Ta sprzedaż przyniesie stratę: ") + MoneyText(true, Kw("-4")))) << qPrintable(pytanie);
    // The check above builds its expected text with the same MoneyText and would pass even if the
    // minus were lost, so the sign and the decimal comma are pinned here.
    EXPECT_TRUE(MoneyText(true, Kw("-4")).startsWith(QStringLiteral("-4,")));

    // "Nie" (the default) keeps the window open and the line as it was
    auto o = okno(t, f.get());
    o->eIlosc->SetValue(Kw("3"));
    // No answer was queued, so the question gets its default. The price of 10 is still below the
    // purchase price of 12, and the quantity of 3 must not reach the line.
    EXPECT_THROW(o->bGotoweClick(), EAbort);
    // Exactly one message: the direct calls to PytanieOStracie above only build the text and show
    // nothing. The assert also guards the index used below.
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown[0].kind, platform::MessageKind::Question);
    EXPECT_NE(o->result(), QDialog::Accepted);
    EXPECT_EQ(t->Ilosc(), Kw("2"));
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    ScriptedMessages::instance().answer({true});
    o->bGotoweClick();
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_EQ(t->Ilosc(), Kw("3"));

    // no question: a price at the purchase price, the option off, a foreign currency
    EXPECT_TRUE(PytanieOStracie(*t, k, t->Nazwa(), t->Ilosc(), t->jm(), Kw("12")).isEmpty());
    // From here the context is built anew for each check, as k was taken before the currency and
    // the option changed.
    f->SetWaluta(22);
    EXPECT_TRUE(PytanieOStracie(*t, KontekstPozycji(*t, f.get()), t->Nazwa(), t->Ilosc(), t->jm(), t->Cena()).isEmpty());
    // Back to currency 0, so that the next empty text is due to the option alone.
    f->SetWaluta(0);
    opcja(94, false);
    EXPECT_TRUE(PytanieOStracie(*t, KontekstPozycji(*t, f.get()), t->Nazwa(), t->Ilosc(), t->jm(), t->Cena()).isEmpty());
}

TEST_F(PozycjazRekiTest, FakturaMarzaWymagaCenyZakupu)
{
    auto f = nowy(TFaVATmarza::StaticClass());
    TTowar* t = linia(*f, "1", "100");
    t->SetNazwa(QStringLiteral("Rower używany"));
    t->Setjm(QStringLiteral("szt."));
    auto o = okno(t, f.get());
    EXPECT_EQ(o->eNazwa->EmptyText(), QStringLiteral("Nazwa towaru zakupionego"));
    EXPECT_TRUE(o->eCenaZakupuMarza->isEnabled());
    // The name, unit, quantity and price are all there, so the purchase price is the one thing
    // that stops the confirm.
    EXPECT_THROW(o->bGotoweClick(), EAbort);
    EXPECT_TRUE(pytania().last().contains(QStringLiteral("Trzeba podać cenę zakupu towaru dla faktury VAT marża.")));
    o->eCenaZakupuMarza->SetValue(Kw("70"));
    o->bGotoweClick();
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_EQ(t->_CenaZakupu(), Kw("70"));

    // a service line (transport of the goods) has no purchase price and still passes
    TTowar* u = linia(*f, "1", "50");
    u->SetNazwa(QStringLiteral("Transport"));
    u->Setjm(QStringLiteral("usł."));
    // Set before the window opens, because the window picks its placeholder and its visible fields
    // from the line while loading.
    u->SetUsluga(true);
    auto o2 = okno(u, f.get());
    EXPECT_EQ(o2->eNazwa->EmptyText(), QStringLiteral("Nazwa usługi dodatkowej"));
    EXPECT_FALSE(o2->eCenaZakupuMarza->isVisibleTo(o2.get()));
    o2->bGotoweClick();
    EXPECT_EQ(o2->result(), QDialog::Accepted);
}

TEST_F(PozycjazRekiTest, KorektaPokazujePolaPrzedKorektaIBlokujeTozsamosc)
{
    auto f = nowy();
    // Set before the window opens. The document and not the line decides that the fields with the
    // state before the correction are shown.
    f->SetKorekta(true);
    TTowar* t = linia(*f, "0", "0");
    t->SetNazwa(QStringLiteral("Towar"));
    t->Setjm(QStringLiteral("szt."));
    t->SetIloscPrzedKorekta(Kw("5"));
    t->SetCenaPrzedKorekta(Kw("4"));
    auto o = okno(t, f.get());
    for (QWidget* w : std::initializer_list<QWidget*>{o->ePrzedKorekta_Ilosc, o->ePrzedKorekta_Cena,
                                                     o->ePrzedKorekta_Rabat, o->eRabatPrzedKorektaKwotowy})
        EXPECT_TRUE(w->isVisibleTo(o.get())) << w->objectName().toStdString();
    EXPECT_EQ(o->ePrzedKorekta_Ilosc->GetValue(), Kw("5"));
    // In a correction the fields that say what was sold are locked, while the rate stays open
    // because a wrong rate is itself something to correct.
    for (QWidget* w : std::initializer_list<QWidget*>{o->eNazwa, o->eJm, o->eEAN, o->eCN, o->cbUsluga, o->gbPozaKSEF})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(o->eStawkaVAT->isEnabled());
    // quantity and price 0 are accepted in a correction
    o->eStawkaVAT->SetValue(Kw("8"));
    // The values before the correction can be edited as well and are written back: the line had 5
    // and must hold 6.
    o->ePrzedKorekta_Ilosc->SetValue(Kw("6"));
    o->bGotoweClick();
    EXPECT_EQ(o->result(), QDialog::Accepted);
    EXPECT_EQ(t->StawkaVAT(), Kw("8"));
    EXPECT_EQ(t->IloscPrzedKorekta(), Kw("6"));

    // outside a correction the four edits stay hidden
    auto zwykla = nowy();
    TTowar* z = linia(*zwykla, "1", "1");
    auto o2 = okno(z, zwykla.get());
    EXPECT_FALSE(o2->ePrzedKorekta_Ilosc->isVisibleTo(o2.get()));
    EXPECT_TRUE(o2->eIlosc->Required());
}

TEST_F(PozycjazRekiTest, PodpowiedzIlosciZeStanuTowaruWMagazynie)
{
    // One row for each sign of the stock: below zero it is a shortage, zero means none, and above
    // zero it is the most that can be sold, written with the Polish comma.
    const std::pair<const char*, const char*> przypadki[] = {{"-2", "manko -2"}, {"0", "brak"}, {"5.5", "max 5,5"}};
    int i = 0;
    for (const auto& [stan, tekst] : przypadki) {
        TTowar* m = towarWMagazynie("Kabel", stan);
        auto f = nowy();
        TTowar* t = linia(*f, "1", "1");
        // The GUID alone links the line to the goods record. The placeholder, the hidden warehouse
        // button and the read-only EAN all follow from it.
        t->SetGUID_Magazynu(m->sGUID());
        EXPECT_EQ(PodpowiedzIlosci(*t), QString::fromUtf8(tekst)) << ++i;
        auto o = okno(t, f.get());
        EXPECT_EQ(o->eIlosc->EmptyText(), QString::fromUtf8(tekst));
        EXPECT_FALSE(o->bMagazyn->isVisibleTo(o.get()));
        EXPECT_TRUE(o->eEAN->ReadOnly());
    }
    auto f = nowy();
    TTowar* bez = linia(*f, "1", "1");
    // A line without a link has no stock to report, so its placeholder is empty, the button is
    // offered and the EAN can be typed.
    EXPECT_EQ(PodpowiedzIlosci(*bez), QString());
    auto o = okno(bez, f.get());
    EXPECT_TRUE(o->bMagazyn->isVisibleTo(o.get()));
    EXPECT_FALSE(o->eEAN->ReadOnly());
}

// "Z magazynu" asks the program's goods picker (the warehouse installs it; a stand-in here) for
// the line's document, and the line takes the first chosen item.
TEST_F(PozycjazRekiTest, WyborZMagazynuWiazePozycjeIPrzepisujeDane)
{
    TTowar* m = towarWMagazynie("Wiertarka", "3", "5901234123457");
    TWoxBaseObject* pytanyDla = nullptr;
    int pytanyTryb = -1;
    // The hooks are shared by the whole program, so the previous picker is kept and put back at
    // the end of the test.
    const auto dawny = PozycjeHooks.WybierzTowary;
    PozycjeHooks.WybierzTowary = [&](TWoxBaseObject* dokument, int tryb, bool& ok) {
        pytanyDla = dokument;
        pytanyTryb = tryb;
        // The picker reports through ok whether the user confirmed, separately from the list it
        // returns.
        ok = true;
        return QVector<TTowar*>{m};
    };
    auto f = nowy();
    TTowar* t = linia(*f, "1", "0");
    auto o = okno(t, f.get());
    o->bMagazynClick();
    EXPECT_EQ(pytanyDla, f.get());
    EXPECT_EQ(pytanyTryb, 0) << "goods and services";
    // the link and the data are the item's at once; the rest waits for "Gotowe"
    EXPECT_EQ(t->GUID_Magazynu(), m->sGUID());
    EXPECT_EQ(o->eNazwa->text(), QStringLiteral("Wiertarka"));
    EXPECT_EQ(o->eEAN->text(), QStringLiteral("5901234123457"));
    EXPECT_FALSE(o->bMagazyn->isVisibleTo(o.get()));
    EXPECT_EQ(o->eIlosc->EmptyText(), QStringLiteral("max 3"));
    EXPECT_TRUE(o->eEAN->ReadOnly());

    // a cancelled pick changes nothing
    PozycjeHooks.WybierzTowary = [](TWoxBaseObject*, int, bool& ok) {
        ok = false;
        return QVector<TTowar*>();
    };
    auto f2 = nowy();
    TTowar* t2 = linia(*f2, "1", "0");
    auto o2 = okno(t2, f2.get());
    o2->bMagazynClick();
    // The link is normally made at once, without waiting for "Gotowe", so a cancelled pick must
    // leave it empty already at this point.
    EXPECT_EQ(t2->GUID_Magazynu(), QString());
    PozycjeHooks.WybierzTowary = dawny;
}

TEST_F(PozycjazRekiTest, StawkaKSEFZMenuPytaIWstawiaKodIStawke)
{
    const QString pytanie = PytanieOStawkeKSEF(skZwolniony);
    EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Czy wstawić stawkę \"zw\" KSEF?"))) << qPrintable(pytanie);
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Wymagany ID KSEF: \"zw\"")));
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Pole FA3: P_13_7")));
    EXPECT_TRUE(PytanieOStawkeKSEF(sk8_7).contains(QStringLiteral("bez ID KSEF")));
    // the rate as a line shows it, never the number the program keeps for a kind without one
    const struct {
        TTypStawkiKSEF rodzaj;
        const char* stawka;   // nullptr: no rate line
    } stawki[] = {{sk23_22, "Stawka VAT: 23%"}, {sk0_WDT, "Stawka VAT: 0%"}, {sk0_EX, "Stawka VAT: 0%"},
                  {skZwolniony, "Stawka VAT: zw."}, {skOSS, nullptr}};
    for (const auto& p : stawki) {
        const QString t = PytanieOStawkeKSEF(p.rodzaj);
        EXPECT_FALSE(t.contains(QStringLiteral("-100"))) << qPrintable(t);
        EXPECT_FALSE(t.contains(QStringLiteral("techniczna"))) << qPrintable(t);
        if (p.stawka)
            EXPECT_TRUE(t.contains(QString::fromUtf8(p.stawka))) << qPrintable(t);
        else
            EXPECT_FALSE(t.contains(QStringLiteral("Stawka VAT:"))) << qPrintable(t);
    }

    auto f = nowy();
    TTowar* t = linia(*f, "1", "100");
    t->SetNazwa(QStringLiteral("Szkolenie"));
    t->Setjm(QStringLiteral("usł."));
    auto o = okno(t, f.get());
    // The menu is filled when it is about to open, so the handler has to run before its actions
    // are counted.
    o->pmStawkiKSEFPopup();
    // One entry for each kind except kind 0, which the menu does not offer.
    ASSERT_EQ(o->pmStawkiKSEF->actions().size(), LiczbaStawekKSEF - 1);
    EXPECT_TRUE(o->pmStawkiKSEF->actions().at(0)->isChecked()) << "23 % is the kind of the line";
    // With no queued answer the question counts as refused, and the identifier has to stay empty.
    o->WybierzStawkeKSEF(skZwolniony);   // "Nie"
    EXPECT_EQ(o->eIdStawkiKSEF->text(), QString());
    ScriptedMessages::instance().answer({true});
    o->WybierzStawkeKSEF(skZwolniony);
    EXPECT_EQ(o->eIdStawkiKSEF->text(), QStringLiteral("zw"));
    // -1 is the number kept for the exempt rate, the same one the preview test uses for a line
    // without VAT.
    EXPECT_EQ(o->eStawkaVAT->GetValue(), Kw("-1"));
    o->bGotoweClick();
    EXPECT_EQ(t->TypStawkiKSEF(), skZwolniony);

    // the list button offers the FA(3) rate codes as the program hands them over, the current
    // code preselected, and puts in the code before "="
    ZarejestrujKodyKSEF();
    QStringList oferta;
    QString wskazana;
    PickHook = [&](const QStringList& linie, int od, const QString& tytul, const QString&) {
        EXPECT_EQ(tytul, QStringLiteral("Stawki VAT według KSEF"));
        oferta = linie;
        // value() gives an empty string for a position outside the list, so a wrong preselection
        // shows up as a failed comparison and not as a crash.
        wskazana = linie.value(od);
        TPickResult r;
        r.Chosen = true;
        // The row is found by its text, so the test does not depend on the order of the codes.
        r.Index = int(linie.indexOf(QStringLiteral("oo=odwrotne obciążenie w obrocie krajowym")));
        return r;
    };
    // A second window over the same line, now saved as exempt. That is why "zw" is the code
    // expected to be preselected.
    auto o2 = okno(t, f.get());
    o2->eIdStawkiKSEFButtonClick();
    EXPECT_EQ(oferta.size(), 14);
    EXPECT_TRUE(oferta.contains(QStringLiteral("23=standardowa 23%"))) << "the numeric rates are codes too";
    EXPECT_EQ(wskazana, QStringLiteral("zw=zwolnienie od podatku"));
    EXPECT_EQ(o2->eIdStawkiKSEF->text(), QStringLiteral("oo"));
    PozycjeHooks.StawkiVATKSEF = nullptr;
}

// Every kind picked from the "Stawka KSEF" menu is the kind and rate of the saved line, also
// the codes the VAT field shows by a text no rate is read from ("nie podl.", "WDT").
TEST_F(PozycjazRekiTest, KazdaStawkaKSEFZMenuZostajeWPozycjiPoZapisie)
{
    // Starts at 1 because kind 0 is not in the menu. Each kind gets its own document, so no rate
    // is left over from the previous pass.
    for (int rodzaj = 1; rodzaj < LiczbaStawekKSEF; ++rodzaj) {
        SCOPED_TRACE(TStawkaKSEF::NazwyRodzajow().value(rodzaj).toStdString());
        auto f = nowy();
        TTowar* t = linia(*f, "1", "8000");
        t->SetNazwa(QStringLiteral("Usługa doradcza"));
        t->Setjm(QStringLiteral("usł."));
        auto o = okno(t, f.get());
        // One answer for each pass, for the question that WybierzStawkeKSEF asks before it puts
        // the kind in.
        ScriptedMessages::instance().answer({true});
        o->WybierzStawkeKSEF(rodzaj);
        o->bGotoweClick();
        EXPECT_EQ(t->StawkaVAT(), TStawkaKSEF::Stawka(rodzaj));
        EXPECT_EQ(t->TypStawkiKSEF(), rodzaj);
        if (TStawkaKSEF::Stawka(rodzaj) <= Currency())
            EXPECT_EQ(t->SumyPozycji().VAT, Currency()) << "no VAT on a line of a special kind";
        // reopened, the window shows what was saved
        auto o2 = okno(t, f.get());
        // Goes through the whole round: menu, field text, saved line and field again. A kind shown
        // by a word must come back as the same number, and its text must not count as an error in
        // the field.
        EXPECT_EQ(o2->eStawkaVAT->GetValue(), TStawkaKSEF::Stawka(rodzaj));
        EXPECT_FALSE(EditTextHasError(editStawkaVAT, dateDate, kAlgoNic, o2->eStawkaVAT->text()));
    }
}

// Typing an exemption or reverse charge into the VAT field gives the KSeF ID only that kind has;
// "np" has two kinds and waits for the user's choice.
TEST_F(PozycjazRekiTest, StawkaJednegoRodzajuKSEFDajeJegoID)
{
    const struct {
        const char* wpisana;
        const char* id;
    } przypadki[] = {{"zw.", "zw"}, {"oo", "oo"}, {"np", ""}, {"23", ""}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wpisana);
        auto f = nowy();
        TTowar* t = linia(*f, "1", "100");
        t->SetNazwa(QStringLiteral("Ubezpieczenie"));
        t->Setjm(QStringLiteral("usł."));
        auto o = okno(t, f.get());
        o->eStawkaVAT->setText(QString::fromUtf8(p.wpisana));
        // The change handler fills in the identifier from the rate. An ordinary rate such as 23
        // leaves it empty, just as the ambiguous "np" does.
        o->eChange();
        EXPECT_EQ(o->eIdStawkiKSEF->text(), QString::fromUtf8(p.id));
    }
}

TEST_F(PozycjazRekiTest, EdycjaProstaPozycjiIdzieDoEdytora)
{
    auto f = nowy();
    TTowar* t = linia(*f, "1", "1");
    const auto przed = PozycjeHooks.EdytujPozycje;
    TwoxSimpleObject* widziany = nullptr;
    // Stands in for the editor and notes which document it was given. EdytujProsto gets only the
    // line, so it has to find the owning document by itself.
    PozycjeHooks.EdytujPozycje = [&](TTowar&, TwoxSimpleObject* w) {
        widziany = w;
        return true;
    };
    EXPECT_TRUE(t->EdytujProsto());
    EXPECT_EQ(widziany, f.get());
    PozycjeHooks.EdytujPozycje = nullptr;
    // With no editor installed the call returns false, the same as an edit that was not confirmed.
    EXPECT_FALSE(t->EdytujProsto());
    PozycjeHooks.EdytujPozycje = przed;
    // A missing line or a missing document gives false and opens no window.
    EXPECT_FALSE(EdytujPozycjeDokumentu(nullptr, nullptr, f.get()));
    EXPECT_FALSE(EdytujPozycjeFaktury(t, nullptr, nullptr));
}

} // namespace

namespace {

// A purchase line goes to the goods store only while neither it nor its document is stored and
// it has no stock movements; the new goods record is stored and the line linked to it.
TEST_F(PozycjazRekiTest, DoMagazynuTylkoDlaNowejPozycjiZakupu)
{
    auto f = nowy();
    TTowar* t = linia(*f, "2", "9.99");
    t->SetNazwa(QStringLiteral("Klej montażowy"));
    TKontekstPozycji k = KontekstPozycji(*t, f.get());
    EXPECT_FALSE(OferujDoMagazynu(*t, k)) << "a sales invoice";
    k.Zakup = true;   // the purchase documents live in a later area: their context is set here
    EXPECT_TRUE(OferujDoMagazynu(*t, k)) << "a line in the document's own list is not stored";
    // k is unchanged here, so the refusal shows that stock movements are read from the line itself
    // and not from the context.
    t->Set_SaRuchy(true);
    EXPECT_FALSE(OferujDoMagazynu(*t, k));
    t->Set_SaRuchy(false);
    k.Powiazany = true;
    EXPECT_FALSE(OferujDoMagazynu(*t, k));
    k.Powiazany = false;

    const int przed = BazaTowarow()->Count();
    // Creates a separate goods record from the line's data. The line stays in its document and
    // gets just the link, so afterwards only the new record counts as a warehouse item.
    TTowar* m = DodajDoMagazynu(*t);
    EXPECT_EQ(BazaTowarow()->Count(), przed + 1);
    EXPECT_EQ(t->GUID_Magazynu(), m->sGUID());
    EXPECT_EQ(TowarMagazynu(*t), m);
    EXPECT_TRUE(JestTowaremMagazynu(*m));
    EXPECT_FALSE(JestTowaremMagazynu(*t));
    EXPECT_EQ(m->Nazwa(), QStringLiteral("Klej montażowy"));

    // once the document is stored nothing is offered
    TFaktura* d = f.release();
    BazaFaktur()->AddItem(d);
    EXPECT_FALSE(OferujDoMagazynu(*d->Pozycja(0), k));
}

} // namespace

// The window names the document a line belongs to by what it is, never by its class.
TEST_F(PozycjazRekiTest, TytulNazywaDokumentNieKlase)
{
    auto f = nowy();
    TTowar* t = linia(*f, "1", "10");
    auto o = okno(t, f.get());
    EXPECT_EQ(o->windowTitle(), QStringLiteral("Pozycja dokumentu · ") + f->NazwaDokumentu());
    EXPECT_FALSE(o->windowTitle().contains(f->ClassName())) << o->windowTitle().toStdString();
}

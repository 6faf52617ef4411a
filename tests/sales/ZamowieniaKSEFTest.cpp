// The KSeF order: made from a classic order, its lines recomputed in their price mode, the stored
// record, the VAT and ZAL projects against their golden files, a builder's refusal said to the
// user, and the order window's checks and its bound "ceny brutto".
#include "SprzedazFixture.h"

#include "core/woxDane.h"
#include "core/woxStream.h"
#include "core/woxVAT.h"
#include "documents/woxZamowienia.h"
#include "ksef/model/ksefZamowienia.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeZamowienieKSEF.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"

#include <QFile>
#include <QRegularExpression>

namespace {

TDateTime dzienZk(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// Gives each case both order stores and a default user with fixed seller details, so that the
// projects come out the same on every run. TearDown undoes this before the base class takes down
// its own part.
class ZamowieniaKSEFTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        ZarejestrujZamowienia();
        ZarejestrujZamowieniaKSEF();
        UtworzNumerowania();
        // the bank's name of an account comes from the bank list another case may have loaded
        bankKonta = OpisBankuKonta;
        OpisBankuKonta = nullptr;
        TDane* firma = DomyslnyUzytkownik()->Dane();
        firma->SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
        firma->SetAdres(QStringLiteral("ul. Świętokrzyska 12"));
        firma->SetKod(QStringLiteral("00-916"));
        firma->SetMiasto(QStringLiteral("Warszawa"));
        firma->SetKraj(QStringLiteral("Polska"));
        firma->SetNIP(QStringLiteral("5261040828"));
        firma->SetKonto(QStringLiteral("61109010140000071219812874"));
    }
    void TearDown() override
    {
        // The stores are reached by number from anywhere in the program, not through the fixture,
        // so each case has to delete the two it had registered.
        for (int n : {BazaZamowienKSEFNumer, BazaZamowienNumer})
            delete BazaX1WgNumeru(n);
        ZapomnijNumerowania();
        // Undoes the null set in SetUp; without it a later case in the same process would find no
        // bank lookup.
        OpisBankuKonta = bankKonta;
        SprzedazTest::TearDown();
    }

    // Holds the process-wide OpisBankuKonta between SetUp and TearDown.
    std::function<QString(const QString&)> bankKonta;

    // Fills in a complete buyer. The cases compare its name and NIP literally, so a change here
    // has to be made there too.
    static void nabywca(TDane& d)
    {
        d.SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
        d.SetAdres(QStringLiteral("ul. Długa 5"));
        d.SetKod(QStringLiteral("80-831"));
        d.SetMiasto(QStringLiteral("Gdańsk"));
        d.SetKraj(QStringLiteral("PL"));
        d.SetNIP(QStringLiteral("7251801126"));
    }

    // A classic order of 2 × 12.30 gross at 23 % and 3 × 10.00 net-priced 8 % with a 10 % discount.
    std::unique_ptr<TZamowienie> klasyczne(bool brutto = true)
    {
        auto z = std::make_unique<TZamowienie>();
        // The flag decides how the prices below are read once the KSeF order is made: 12.30 as
        // gross gives a first line of 24.60, as net 30.26.
        z->SetWgCenBrutto(brutto);
        z->SetDataWystawienia(dzienZk(2026, 6, 10));
        z->SetDataSprzedazy(dzienZk(2026, 6, 30));
        z->SetDodatkowyOpis(QStringLiteral("Kolor=zielony"));
        z->SetStopkaFaktury(QStringLiteral("Dziękujemy"));
        nabywca(*z->Nabywca());
        TTowar* a = linia(*z, "Półka dębowa", "2", "12.30", "23");
        a->SetIndeks(QStringLiteral("PD-1"));
        a->SetPKWiU(QStringLiteral("31.09.12.0"));
        TTowar* b = linia(*z, "Montaż", "3", "10", "8");
        // With the discount the line would come to 27, without it to 30, so the KSeF line shows
        // which of the two was taken over.
        b->SetRabatProcent(KwotaS("10"));
        return z;
    }

    // With WOX_ZAPISZ_WZORCE set the texts are written as the new golden files.
    static QString wzorzec(const char* plik, const QString& tekst)
    {
        // The path leads into the source tree, not the build folder, so rewritten golden files
        // appear as changes to the sources.
        const QString sciezka = QStringLiteral(WOX_SOURCE_DIR "/tests/sales/data/") + QString::fromLatin1(plik);
        // The inner scope closes the writer, and so flushes it, before the file is opened again
        // below. Such a run compares the text with itself; only a run without the variable checks
        // the projects.
        if (qEnvironmentVariableIsSet("WOX_ZAPISZ_WZORCE")) {
            QFile z(sciezka);
            EXPECT_TRUE(z.open(QIODevice::WriteOnly));
            z.write(tekst.toUtf8());
        }
        QFile f(sciezka);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a string. A missing file reads as empty text, so the caller's
        // comparison fails as well.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik;
        return QString::fromUtf8(f.readAll());
    }
    // The program's name and version are not the projects' behaviour.
    static QString bezWersji(QString xml)
    {
        // The pattern stops at the next tag, so only this element's text is replaced. The golden
        // files are written from texts already masked, so both sides of the comparison hold the
        // asterisk.
        return xml.replace(QRegularExpression(QStringLiteral("<SystemInfo>[^<]*</SystemInfo>")),
                           QStringLiteral("<SystemInfo>*</SystemInfo>"));
    }
};

TEST_F(ZamowieniaKSEFTest, AClassicOrderGivesItsBuyerTextsDatesAndUndiscountedLines)
{
    auto z = klasyczne();
    // The case owns the new order through the unique_ptr; the classic one is only read and stays
    // with z.
    std::unique_ptr<TZamowienieKSEF> k(TZamowienieKSEF::CreateZZamowienia(*z));
    EXPECT_EQ(k->GUID_klasycznego(), z->sGUID());
    EXPECT_EQ(k->Nabywca()->NIP(), QStringLiteral("7251801126"));
    EXPECT_EQ(k->DodatkowyOpis(), QStringLiteral("Kolor=zielony"));
    EXPECT_EQ(k->StopkaFaktury(), QStringLiteral("Dziękujemy"));
    EXPECT_TRUE(k->CenyBrutto());
    EXPECT_EQ(k->DataZamowienia(), dzienZk(2026, 6, 10));
    EXPECT_EQ(k->TerminRealizacji(), dzienZk(2026, 6, 30));
    // The value is held against the classic order's own gross total, not against the new lines,
    // which add up to 54.60.
    EXPECT_EQ(k->WartoscZamowienia(), z->Brutto());
    ASSERT_EQ(k->IleWierszy(), 2);

    struct Oczekiwany {
        int nr;
        const char* stawka;
        const char* cenaNetto;
        const char* cenaBrutto;
        const char* netto;
        const char* vat;
        const char* brutto;
    };
    // In gross mode the VAT is taken out of the line's gross value: 24.60 × 23 / 123 = 4.60 leaves
    // 20 net, and 30 × 8 / 108 = 2.22 leaves 27.78. The net unit price is rounded by itself: 10 /
    // 1.08 = 9.26.
    const Oczekiwany oczekiwane[] = {
        {1, "23", "10", "12.30", "20", "4.60", "24.60"},
        // the discount of the classic line is not carried: 3 × 10.00 gross
        {2, "8", "9.26", "10", "27.78", "2.22", "30"},
    };
    for (int i = 0; i < 2; ++i) {
        const Oczekiwany& o = oczekiwane[i];
        const TWierszZamowieniaKSEF* w = k->Wiersz(i);
        EXPECT_EQ(w->NrWierszaZam(), o.nr);
        EXPECT_EQ(w->P_12Z_StawkaVAT(), QString::fromLatin1(o.stawka));
        EXPECT_EQ(w->P_9AZ_CenaJednNetto(), KwotaS(o.cenaNetto)) << i;
        EXPECT_EQ(w->CenaJednBrutto(), KwotaS(o.cenaBrutto)) << i;
        EXPECT_EQ(w->P_11NettoZ(), KwotaS(o.netto)) << i;
        EXPECT_EQ(w->P_11VatZ(), KwotaS(o.vat)) << i;
        EXPECT_EQ(w->WartoscBrutto(), KwotaS(o.brutto)) << i;
        EXPECT_TRUE(w->CenyBrutto());
        EXPECT_FALSE(w->StanPrzedZ());
    }
    EXPECT_EQ(k->Wiersz(0)->IndeksZ(), QStringLiteral("PD-1"));
    EXPECT_EQ(k->Wiersz(0)->PKWiUZ(), QStringLiteral("31.09.12.0"));

    // net prices: the price is the net one and the VAT is added
    auto n = klasyczne(false);
    std::unique_ptr<TZamowienieKSEF> kn(TZamowienieKSEF::CreateZZamowienia(*n));
    EXPECT_EQ(kn->Wiersz(0)->P_9AZ_CenaJednNetto(), KwotaS("12.30"));
    // 12.30 × 1.23 = 15.129, rounded to 15.13. The line's VAT comes from its net value, 24.60 ×
    // 0.23 = 5.658, so 5.66, and the gross is the sum of the two, 30.26.
    EXPECT_EQ(kn->Wiersz(0)->CenaJednBrutto(), KwotaS("15.13"));
    EXPECT_EQ(kn->Wiersz(0)->P_11NettoZ(), KwotaS("24.60"));
    EXPECT_EQ(kn->Wiersz(0)->P_11VatZ(), KwotaS("5.66"));
    EXPECT_EQ(kn->Wiersz(0)->WartoscBrutto(), KwotaS("30.26"));
}

// Works on lines that belong to no order, so the mode is the one set on the line itself and
// Przelicz has nothing else to take it from.
TEST_F(ZamowieniaKSEFTest, ALineIsRecomputedInItsOwnPriceMode)
{
    struct Przypadek {
        bool brutto;
        const char* stawka;
        const char* ilosc;
        const char* cena;   // of the line's mode
        const char* netto;
        const char* vat;
        const char* brutto_;
    };
    // The third row shows the rounding at each step: 1.5 × 9.99 = 14.985 becomes 14.99, its 8 % is
    // 1.1992 and becomes 1.20, and the gross is the sum of the rounded parts, 16.19.
    const Przypadek przypadki[] = {
        {true, "23", "2", "12.30", "20", "4.60", "24.60"},
        {false, "23", "2", "10", "20", "4.60", "24.60"},
        {false, "8", "1.5", "9.99", "14.99", "1.20", "16.19"},
        {true, "zw", "3", "5", "15", "0", "15"},          // exempt: no VAT
        {false, "bzdura", "1", "100", "100", "23", "123"},   // unreadable: 23 %
    };
    for (const Przypadek& p : przypadki) {
        TWierszZamowieniaKSEF w;
        w.SetCenyBrutto(p.brutto);
        w.SetP_12Z_StawkaVAT(QString::fromLatin1(p.stawka));
        w.SetP_8BZ_Ilosc(KwotaS(p.ilosc));
        // Only the price of the line's own mode is given; the other one keeps its initial value,
        // so the expected sums can come only from the price that was set.
        if (p.brutto)
            w.SetCenaJednBrutto(KwotaS(p.cena));
        else
            w.SetP_9AZ_CenaJednNetto(KwotaS(p.cena));
        w.Przelicz();
        EXPECT_EQ(w.P_11NettoZ(), KwotaS(p.netto)) << p.stawka << ' ' << p.cena;
        EXPECT_EQ(w.P_11VatZ(), KwotaS(p.vat)) << p.stawka << ' ' << p.cena;
        EXPECT_EQ(w.WartoscBrutto(), KwotaS(p.brutto_)) << p.stawka << ' ' << p.cena;
    }
}

TEST_F(ZamowieniaKSEFTest, TheStoredOrderKeepsItsBuyerAndLines)
{
    auto z = klasyczne();
    std::unique_ptr<TZamowienieKSEF> k(TZamowienieKSEF::CreateZZamowienia(*z));
    k->SetNumer(QStringLiteral("KSeF/Zam/1/2026"));
    k->SetWalutaISO(QStringLiteral("EUR"));
    k->SetRealizacjaOd(dzienZk(2026, 6, 12));
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(k.get(), true));
    // with WOX_ZAPISZ_ZIARNA set the record becomes the fuzz harness's seed
    if (qEnvironmentVariableIsSet("WOX_ZAPISZ_ZIARNA")) {
        QFile z(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/zamowienie_ksef/zamowienie_z_wierszami"));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write(s.Data());
    }
    // A second stream over the same bytes reads from their start, independently of where writing
    // left the first one.
    TwoxStream r(s.Data());
    std::unique_ptr<T_WoxBaseObject> o = r.ReadObject(nullptr);
    // The cast only borrows: o keeps ownership of the record, and g is valid as long as o is.
    auto* g = dynamic_cast<TZamowienieKSEF*>(o.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Numer(), QStringLiteral("KSeF/Zam/1/2026"));
    EXPECT_EQ(g->WalutaISO(), QStringLiteral("EUR"));
    EXPECT_EQ(g->RealizacjaOd(), dzienZk(2026, 6, 12));
    EXPECT_EQ(g->Nabywca()->Firma(), QStringLiteral("Gęśla Jaźń s.c."));
    ASSERT_EQ(g->IleWierszy(), 2);
    EXPECT_EQ(g->Wiersz(0)->P_7Z_Nazwa(), QStringLiteral("Półka dębowa"));
    EXPECT_EQ(g->Wiersz(1)->WartoscBrutto(), KwotaS("30"));
    // The sum of both lines as read back, 24.60 + 30.
    EXPECT_EQ(g->SumaBrutto(), KwotaS("54.60"));
    // the price mode is not stored: it comes back from the order when the order changes
    EXPECT_FALSE(g->Wiersz(0)->CenyBrutto());
    g->Changed();
    EXPECT_TRUE(g->Wiersz(0)->CenyBrutto());

    // printing is refused
    EXPECT_THROW(g->WybierzWzorzecWydruku(), EAbort);
    // The first message shown in the whole case is looked at, so nothing before the printing
    // attempt may have raised one.
    EXPECT_EQ(komunikaty().value(0),
              QStringLiteral("Zamówienie w trybie KSEF nie jest drukowane. \r\nTo tylko element techniczny do faktur KSEF typu ZAL i ROZ."));
}

TEST_F(ZamowieniaKSEFTest, TheVatAndZalProjectsEqualTheirGoldenFiles)
{
    auto z = klasyczne();
    std::unique_ptr<TZamowienieKSEF> k(TZamowienieKSEF::CreateZZamowienia(*z));
    k->SetWalutaISO(QStringLiteral("PLN"));
    // the order's value stands in both projects whatever the lines sum to
    k->SetWartoscZamowienia(KwotaS("100"));
    // The version is masked before the comparison, since a new program version would otherwise
    // break both golden files.
    const QString vat = bezWersji(QString::fromUtf8(k->ProjektFakturyVAT().Xml()));
    const QString zal = bezWersji(QString::fromUtf8(k->ProjektFakturyZAL().Xml()));
    EXPECT_EQ(vat, wzorzec("zamowienie_ksef_vat.xml", vat));
    EXPECT_EQ(zal, wzorzec("zamowienie_ksef_zal.xml", zal));
    EXPECT_TRUE(vat.contains(QStringLiteral("<P_6>2026-06-30</P_6>")));

    // With a start date the single day P_6 gives way to a period, from this date to the completion
    // date of 30 June; the two forms must not stand together.
    k->SetRealizacjaOd(dzienZk(2026, 6, 12));
    // No masking is needed here, because only fragments of the text are looked for.
    const QString okres = QString::fromUtf8(k->ProjektFakturyVAT().Xml());
    EXPECT_TRUE(okres.contains(QStringLiteral("<OkresFa><P_6_Od>2026-06-12</P_6_Od><P_6_Do>2026-06-30</P_6_Do></OkresFa>")))
        << okres.toStdString();
    EXPECT_FALSE(okres.contains(QStringLiteral("<P_6>")));
}

TEST_F(ZamowieniaKSEFTest, AJstBuyerStopsTheProjectWithTheBuildersMessage)
{
    auto z = klasyczne();
    std::unique_ptr<TZamowienieKSEF> k(TZamowienieKSEF::CreateZZamowienia(*z));
    k->Nabywca()->SetJST(true);
    // Both kinds of project have to refuse. The message list is shared by the process, so it is
    // emptied in each round; otherwise the second round would count two messages.
    for (bool zal : {false, true}) {
        ScriptedMessages::instance().clear();
        EXPECT_THROW(XmlProjektuZamowieniaKSEF(*k, zal), EAbort);
        ASSERT_EQ(komunikaty().size(), 1) << zal;
        EXPECT_TRUE(komunikaty().value(0).contains(QStringLiteral("JST"))) << komunikaty().value(0).toStdString();
    }
}

TEST_F(ZamowieniaKSEFTest, TheWindowRefusesAnOrderWithoutLinesOrValueAndKeepsGrossLinesGross)
{
    // Declared outside the block so that the order outlives the window, which is handed only its
    // address.
    TZamowienieKSEF pusty;
    {
        TeZamowienieKSEF okno;
        okno.Ustaw(&pusty);
        EXPECT_EQ(okno.eWalutaISO->text(), QStringLiteral("PLN"));
        EXPECT_TRUE(okno.eNumerZamowienia->text().isEmpty());
        EXPECT_TRUE(okno.eNumerZamowienia->EmptyText().startsWith(QStringLiteral("KSeF/Zam/")));
        // Both dates are filled in, which leaves the lines and then the value as what the window
        // is expected to refuse.
        okno.eDataZamowienia->SetDate(dzienZk(2026, 6, 10));
        okno.eTermin->SetDate(dzienZk(2026, 6, 30));
        ScriptedMessages::instance().clear();
        EXPECT_THROW(okno.bGotoweClick(), EAbort);
        EXPECT_TRUE(komunikaty().value(0).contains(QStringLiteral("Zamówienie musi mieć przynajmniej 1 pozycję.")))
            << komunikaty().value(0).toStdString();
        // lines that sum to zero
        pusty.DodajWiersz();
        // Emptied again so that the first message is the one about the value and not the earlier
        // one about missing lines.
        ScriptedMessages::instance().clear();
        EXPECT_THROW(okno.bGotoweClick(), EAbort);
        EXPECT_TRUE(komunikaty().value(0).contains(QStringLiteral("Zamówienie musi wartość.")));
    }

    auto z = klasyczne();
    std::unique_ptr<TZamowienieKSEF> k(TZamowienieKSEF::CreateZZamowienia(*z));
    TeZamowienieKSEF okno;
    okno.Ustaw(k.get());
    EXPECT_TRUE(okno.cbCenyBrutto->GetChecked());
    // Recomputed before and after Changed, because either step could put the lines into another
    // price mode; the sums below must hold after both.
    okno.bPrzeliczClick();
    k->Changed();
    okno.bPrzeliczClick();
    // the box shows the order's mode, so its gross lines stay gross
    EXPECT_EQ(k->Wiersz(0)->WartoscBrutto(), KwotaS("24.60"));
    EXPECT_EQ(okno.eWartoscBrutto->GetValue(), KwotaS("54.60"));
    okno.eDataZamowienia->SetDate(dzienZk(2026, 6, 10));
    okno.eTermin->SetDate(dzienZk(2026, 6, 30));
    okno.bGotoweClick();
    EXPECT_TRUE(k->CenyBrutto());
    // After acceptance the order's value equals the sum of its lines, 24.60 + 30.
    EXPECT_EQ(k->WartoscZamowienia(), KwotaS("54.60"));
}

TEST_F(ZamowieniaKSEFTest, GrossLinesDoNotDriftWhenTheOrderChanges)
{
    TZamowienieKSEF k;
    // The line added next is never told its mode. The 29.97 asserted before the window opens shows
    // that it follows the order's.
    k.SetCenyBrutto(true);
    TWierszZamowieniaKSEF* w = k.DodajWiersz();
    w->SetP_12Z_StawkaVAT(QStringLiteral("23"));
    w->SetP_8BZ_Ilosc(KwotaS("3"));
    w->SetCenaJednBrutto(KwotaS("9.99"));
    // 9.99 / 1.23 = 8.1219, rounded to 8.12. The lost fraction is what makes a gross line drift
    // once it is recomputed from its net price.
    w->SetP_9AZ_CenaJednNetto(NetFromGross(true, KwotaS("23"), KwotaS("9.99")));   // 8.12
    w->Przelicz();
    ASSERT_EQ(w->WartoscBrutto(), KwotaS("29.97"));
    {
        TeZamowienieKSEF okno;
        okno.Ustaw(&k);
        // Only the footer is edited, so any change in the line's value would come from saving and
        // recomputing, not from the input.
        okno.eStopka->SetText(QStringLiteral("Stopka"));
        okno.Zapisz();   // marks the order changed
        okno.bPrzeliczClick();
    }
    // recomputed from the net price it would be 3 × 8.12 = 24.36 + 5.60 = 29.96
    EXPECT_EQ(w->WartoscBrutto(), KwotaS("29.97"));
}

} // namespace

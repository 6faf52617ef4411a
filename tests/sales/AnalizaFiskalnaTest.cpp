// Fiscal schemes of sales documents, the fiscalisation check, the per-letter summary of one
// document and the analysis of a period by scheme.
#include "DrukarkaTestowa.h"
#include "SprzedazFixture.h"

#include "core/woxDane.h"
#include "documents/woxFaZaliczkowa.h"
#include "sales/woxAnalizaFiskalna.h"
#include "sales/woxParagony.h"
#include "store/woxBazaX1.h"

class AnalizaFiskalnaTest : public SprzedazTest {
protected:
    // A document of one line at 23% with the given gross, the buyer's NIP and the markings.
    std::unique_ptr<TFaktura> dokument(const TwoxClass& klasa, const char* brutto, const char* nip, bool fiskalizowany,
                                       bool doParagonu)
    {
        auto f = std::unique_ptr<TFaktura>(dynamic_cast<TFaktura*>(klasa.Create(0, nullptr)));
        f->SetWgCenBrutto(true);
        f->SetVATdlaKazdejPozycji(true);
        linia(*f, "Towar", "1", brutto, "23");
        f->Nabywca()->SetNIP(QString::fromUtf8(nip));
        f->SetZafiskalizowana(fiskalizowany);
        if (doParagonu)
            f->SetGUID_Paragonu(QStringLiteral("{paragon}"));
        return f;
    }
};

// 450 zł is the threshold, strictly above; the letter and the marks follow the scheme.
TEST_F(AnalizaFiskalnaTest, EachDocumentFallsUnderItsScheme)
{
    struct Przypadek {
        bool paragon;
        const char* brutto;
        const char* nip;
        bool fiskalizowany, doParagonu;
        const char* litera;
        const char* opis;
        bool ro, fp, jpk;
    };
    const Przypadek przypadki[] = {
        {true, "120.00", "", false, false, "A", "paragon bez NIP", true, false, false},
        {true, "450.00", "5260250274", false, false, "B", "paragon NIP (faktura upr.)", true, false, true},
        {true, "450.01", "5260250274", false, false, "C", "paragon z NIP", true, false, false},
        {true, "451.00", "526-025-02-74", false, false, "C", "paragon z NIP", true, false, false},
        {false, "100.00", "", true, false, "D", "faktura os. fiz. z fisk.", true, true, true},
        {false, "100.00", "5260250274", false, false, "E", "faktura VAT dla firmy KSEF", false, false, true},
        {false, "100.00", "5260250274", true, false, "F", "faktura firma z fisk. KSEF", true, true, true},
        {false, "500.00", "", false, true, "G", "FP os. fiz.", false, false, false},
        {false, "450.00", "5260250274", false, true, "H", "FP do faktury upr.", false, false, true},
        {false, "450.01", "5260250274", false, true, "J", "FP dla firmy KSEF", false, false, false},
        {false, "100.00", "", false, false, "K", "faktura os. fiz. bez fisk.", false, false, true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(p.litera, p.brutto, p.nip).toStdString());
        auto d = dokument(p.paragon ? TParFiskalny::StaticClass() : TFaktura::StaticClass(), p.brutto, p.nip, p.fiskalizowany,
                          p.doParagonu);
        const TSchematFiskalny s = SchematFiskalny(*d);
        EXPECT_EQ(LiteraSchematu(s), QString::fromUtf8(p.litera));
        EXPECT_EQ(OpisSchematu(s), QString::fromUtf8(p.opis));
        EXPECT_EQ(SchematJestRO(s), p.ro);
        EXPECT_EQ(SchematJestFP(s), p.fp);
        EXPECT_EQ(SchematJestJPK(s), p.jpk);
        EXPECT_EQ(MoznaWystawicFakture(s), s == schemat_A_Paragon_bezNIP || s == schemat_C_Paragon_NIP_ponad450);
    }
    EXPECT_EQ(LiteraSchematu(42), QStringLiteral("?"));
    EXPECT_EQ(OpisSchematu(-1), QStringLiteral("- nieokreślony"));
}

// The first condition that fails names the reason; every one alone stops the document.
TEST_F(AnalizaFiskalnaTest, TheFiscalisationCheckGivesTheFirstReason)
{
    struct Przypadek {
        const char* powod;
        std::function<void(TFaktura&)> zmiana;
    };
    const QList<Przypadek> przypadki = {
        {"", [](TFaktura&) {}},
        {"Faktura już była fiskalizowana.", [](TFaktura& f) { f.SetZafiskalizowana(true); }},
        {"Data wystawienia inna niż dzisiaj.", [](TFaktura& f) { f.SetDataWystawienia(Date() - 1); }},
        {"Niedodatnia wartość brutto.", [](TFaktura& f) { f.Pozycja(0)->SetCena(KwotaS("-20")); }},
        {"Nie w cenach brutto.", [](TFaktura& f) { f.SetWgCenBrutto(false); }},
        {"Brak VAT dla każdej pozycji.", [](TFaktura& f) { f.SetVATdlaKazdejPozycji(false); }},
        {"Nieobsługiwany rabat globalny.", [](TFaktura& f) { f.SetGlobalnyRabatProc(KwotaS("5")); }},
        {"Korekta.", [](TFaktura& f) { f.SetKorekta(true); }},
        {"Brak drukarki fiskalnej", [](TFaktura&) { SprzedazUstawienia::wartosci[144] = false; }},
        {"Brak drukarki fiskalnej", [](TFaktura&) { SprzedazUstawienia::wartosci[141] = true; }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.powod);
        SprzedazUstawienia::wartosci.clear();
        opcja(144, true);
        auto f = faktura();
        p.zmiana(*f);
        const TFiskalizowalny w = SprawdzFiskalizowalnosc(*f);
        EXPECT_EQ(w.Powod, QString::fromUtf8(p.powod));
        EXPECT_EQ(w.Mozna, w.Powod.isEmpty());
    }
}

TEST_F(AnalizaFiskalnaTest, TheInvoiceCommandRefusesBeforeAnyQuestion)
{
    opcja(144, true);
    auto f = faktura();
    f->SetDataWystawienia(Date() - 1);
    EXPECT_THROW(FiskalizujFakture(*f), EAbort);
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Nie można zafiskalizować tego dokumentu.")));
    EXPECT_TRUE(komunikaty()[0].endsWith(QStringLiteral("Data wystawienia inna niż dzisiaj.")));
    // a No to the question leaves the document as it was
    f->SetDataWystawienia(Date());
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(FiskalizujFakture(*f));
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Czy na pewno chcesz zafiskalizować tę fakturę?")));
    EXPECT_FALSE(f->Zafiskalizowana());
}

// After the invoice's own question the link asks its question with the document's name,
// number and totals; a No there cancels silently and the invoice stays unfiscalised.
TEST_F(AnalizaFiskalnaTest, TheInvoiceCommandThenAsksTheLinksQuestion)
{
    // a printer that takes the connection; the No comes before anything is sent to it
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Cicha);
    opcja(144, true);
    opcja(219, true);
    opcja(183, QStringLiteral("127.0.0.1"));
    opcja(206, QString::number(drukarka.startTcp()));
    auto f = faktura();
    f->SetDataWystawienia(Date());
    f->SetNumer(QStringLiteral("FV 7/2026"));
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true, false});
    EXPECT_THROW(FiskalizujFakture(*f), EAbort);
    ASSERT_GE(komunikaty().size(), 2);
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Czy na pewno chcesz zafiskalizować tę fakturę?")));
    EXPECT_TRUE(komunikaty()[1].startsWith(QStringLiteral("Czy zafiskalizować ten dokument?"))) << komunikaty()[1].toStdString();
    EXPECT_TRUE(komunikaty()[1].contains(QStringLiteral("FV 7/2026"))) << komunikaty()[1].toStdString();
    EXPECT_TRUE(komunikaty()[1].contains(QStringLiteral("VAT")));
    EXPECT_FALSE(f->Zafiskalizowana());
}

// Rows of the same letter add up (exempt and not subject both give E); a rate the printer has no
// letter for counts under G.
TEST_F(AnalizaFiskalnaTest, TheSummaryOfADocumentAddsRowsOfOneLetter)
{
    auto f = faktura();
    linia(*f, "Usługa zw", "1", "10.00", "-1");
    linia(*f, "Usługa np", "1", "5.00", "-2");
    linia(*f, "Taxi", "1", "7.00", "4");
    const TPodsumowanieFiskalne p(*f);
    EXPECT_EQ(p.Litera(u'A').Brutto, KwotaS("9.99"));
    EXPECT_EQ(p.Litera(u'A').VAT, KwotaS("1.87"));
    EXPECT_EQ(p.Litera(u'A').Netto, KwotaS("8.12"));
    EXPECT_EQ(p.Litera(u'B').Brutto, KwotaS("12.30"));
    EXPECT_EQ(p.Litera(u'E').Brutto, KwotaS("15.00"));
    EXPECT_EQ(p.Litera(u'E').VAT, Currency());
    EXPECT_EQ(p.Litera(u'G').Brutto, KwotaS("7.00"));
    EXPECT_EQ(p.Litera(u'H').Brutto, Currency());
    EXPECT_EQ(p.RazemBrutto(), KwotaS("44.29"));
    EXPECT_EQ(p.RazemNetto() + p.RazemVAT(), p.RazemBrutto());
}

TEST_F(AnalizaFiskalnaTest, ThePeriodIsSummedBySchemeWithoutDuplicates)
{
    {
        const TAnalizaFiskalna pusta(Date() - 30, Date());
        EXPECT_TRUE(pusta.Elementy.isEmpty());
        EXPECT_EQ(pusta.SumaBrutto, Currency());
    }
    auto dodaj = [&](TBazaX1* baza, std::unique_ptr<TFaktura> d, int dniTemu) {
        d->SetDataWystawienia(Date() - dniTemu);
        baza->DodajObiekt(d.release(), false);
    };
    dodaj(BazaParagonow(), dokument(TParFiskalny::StaticClass(), "123.00", "", true, false), 1);
    dodaj(BazaParagonow(), dokument(TParFiskalny::StaticClass(), "24.60", "", true, false), 2);
    dodaj(BazaParagonow(), dokument(TParFiskalny::StaticClass(), "450.00", "5260250274", true, false), 3);
    dodaj(BazaFaktur(), dokument(TFaktura::StaticClass(), "246.00", "5260250274", true, false), 4);
    auto duplikat = dokument(TFaktura::StaticClass(), "1000.00", "5260250274", true, false);
    duplikat->SetDuplikat(true);
    dodaj(BazaFaktur(), std::move(duplikat), 4);
    // outside the period, unless its VAT booking date brings it in
    dodaj(BazaFaktur(), dokument(TFaktura::StaticClass(), "500.00", "", false, false), 60);
    auto przeniesiona = dokument(TFaktura::StaticClass(), "61.50", "", false, false);
    przeniesiona->SetInnaDataKsiegowaniaVAT(Date() - 5);
    dodaj(BazaFaktur(), std::move(przeniesiona), 60);

    const TAnalizaFiskalna a(Date() - 30, Date());
    QStringList litery;
    for (const TAnalizaElement& e : a.Elementy)
        litery << e.Litera + QString::number(e.Ilosc);
    EXPECT_EQ(litery, QStringList({QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("F1"), QStringLiteral("K1")}));
    const TAnalizaElement& a2 = a.Elementy[0];
    EXPECT_EQ(a2.SumaBrutto(), KwotaS("147.60"));
    EXPECT_EQ(a2.Netto[0], KwotaS("120.00"));
    EXPECT_EQ(a2.VAT[0], KwotaS("27.60"));
    EXPECT_EQ(a.SumaBrutto, KwotaS("905.10"));
    // RO: A, B, F; FP: F; JPK: B, F, K
    EXPECT_EQ(a.IloscRO, 4);
    EXPECT_EQ(a.IloscFP, 1);
    EXPECT_EQ(a.VatFP, KwotaS("46.00"));
    EXPECT_EQ(a.IloscJPK, 3);
    EXPECT_EQ(a.VatJPK, KwotaS("84.15") + KwotaS("46.00") + KwotaS("11.50"));
}

// A month's analysis holds the documents the book or the VAT register take in that month. By
// hand: the VAT of a supply is due on the supply (art. 19a ust. 1), of a cash-method sale on its
// payment (art. 21 ust. 1); the revenue arises on the supply or the invoice, whichever is
// earlier (art. 14 ust. 1c PIT); a user's own date moves only its register.
TEST_F(AnalizaFiskalnaTest, AMonthHoldsWhatTheRegistersTakeInIt)
{
    struct Przypadek {
        const char* numer;
        int wystawienia[2], sprzedazy[2];   // month and day of 2026
        bool kasowa;
        int zaplaty[2];                     // 0 0: not paid
        int innaVAT[2];
        bool maj, czerwiec;
    };
    const Przypadek przypadki[] = {
        {"sprzedaż 31 maja, faktura 2 czerwca", {6, 2}, {5, 31}, false, {0, 0}, {0, 0}, true, false},
        {"kasowa, zapłacona w czerwcu", {5, 20}, {5, 20}, true, {6, 5}, {0, 0}, false, true},
        {"kasowa, niezapłacona", {5, 20}, {5, 20}, true, {0, 0}, {0, 0}, true, false},
        {"VAT przeniesiony na czerwiec", {5, 28}, {5, 28}, false, {0, 0}, {6, 3}, true, true},
        {"zwykła czerwcowa", {6, 10}, {6, 10}, false, {0, 0}, {0, 0}, false, true},
    };
    const auto data = [](const int (&md)[2]) { return md[0] ? EncodeDateTime(2026, md[0], md[1]) : TDateTime(0); };
    for (const Przypadek& p : przypadki) {
        auto d = dokument(TFaktura::StaticClass(), "123.00", "5260250274", false, false);
        d->SetNumer(QString::fromUtf8(p.numer));
        d->SetDataWystawienia(data(p.wystawienia));
        d->SetDataSprzedazy(data(p.sprzedazy));
        d->SetMetodaKasowa(p.kasowa);
        d->SetDataZaplaty(data(p.zaplaty));
        d->SetInnaDataKsiegowaniaVAT(data(p.innaVAT));
        BazaFaktur()->DodajObiekt(d.release(), false);
    }
    const auto numery = [](TDateTime od, TDateTime do_) {
        const TAnalizaFiskalna a(od, do_);
        QStringList n;
        for (const TFaktura* d : a.Dokumenty)
            n << d->Numer();
        return n;
    };
    const QStringList maj = numery(EncodeDateTime(2026, 5, 1), EncodeDateTime(2026, 5, 31));
    const QStringList czerwiec = numery(EncodeDateTime(2026, 6, 1), EncodeDateTime(2026, 6, 30));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.numer);
        EXPECT_EQ(maj.contains(QString::fromUtf8(p.numer)), p.maj);
        EXPECT_EQ(czerwiec.contains(QString::fromUtf8(p.numer)), p.czerwiec);
    }
}

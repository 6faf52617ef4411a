// Advance invoices: the refusals of an order that cannot take one, the proposal of the amount
// still due, the advance's one line, its name and stock effect, and the accept of its window:
// a paid advance's payment reaches the settlements store with the invoice and only then, a
// taken number is refused, and issuing one for an order from its question to its message.
#include "ZamowieniaFixture.h"
#include "AwariePlikow.h"

#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "documents/woxWplaty.h"

namespace {

class ZaliczkiTest : public ZamowieniaTest {
protected:
    // The box is answered with the form of payment and, when given, the amount and the date.
    void odpowiadaj(const QString& forma, const char* kwota = nullptr, TDateTime data = 0)
    {
        odpowiedzZam = [=](TPytanieZamowien& p) {
            p.Tekst1 = forma;
            if (kwota)
                p.Kwota = Kw(kwota);
            if (data != 0)
                p.Data = data;
            return true;
        };
    }
    TPlatnoscOkna zaplacone(TDateTime data, const QString& forma = QStringLiteral("przelew"))
    {
        TPlatnoscOkna p;
        p.Widoczny = true;
        p.Zaplacono = true;
        p.DataZaplaty = data;
        p.FormaPlatnosci = forma;
        return p;
    }
};

TEST_F(ZaliczkiTest, OdmowyZamowienia)
{
    const QString nieWu = QStringLiteral("Nie jest możliwe wustawienie faktury zaliczkowej!");
    const QString nieWy = QStringLiteral("Nie jest możliwe wystawienie faktury zaliczkowej!");
    const struct {
        const char* opis;
        std::function<TZamowienie*()> zrob;
        QString poczatek, fragment;
    } przypadki[] = {
        {"bez zamówienia", [] { return nullptr; }, nieWu, QStringLiteral("Nie wskazano zamówienia.")},
        {"dwie stawki VAT",
         [this] {
             TZamowienie* z = zamowienie();
             linia(*z, "1", "100", "8");
             return z;
         },
         nieWu, QStringLiteral("Zamówienie Zam/1 musi mieć wskazaną wartość, wyłącznie w jednej stawce podatku VAT.")},
        {"bez linii", [this] { auto* z = new TZamowienie(); z->SetNumer(QStringLiteral("Zam/2")); return z; }, nieWu,
         QStringLiteral("wyłącznie w jednej stawce")},
        {"ceny netto",
         [this] {
             TZamowienie* z = zamowienie();
             z->SetWgCenBrutto(false);
             return z;
         },
         nieWy, QStringLiteral("Faktura zaliczkowa zawsze obliczana jest od kwot brutto, z VAT dla każdej pozycji.")},
        {"brutto bez VAT od pozycji",
         [this] {
             TZamowienie* z = zamowienie();
             z->SetVATdlaKazdejPozycji(false);
             return z;
         },
         nieWy, QStringLiteral("powinno być wystawione w kwotach brutto")},
        {"zrealizowane",
         [this] {
             TZamowienie* z = zamowienie();
             z->SetPoleOczekujaca(false);
             return z;
         },
         nieWy, QStringLiteral("Zamówienie Zam/1 zostało oznaczone jako zrealizowane.")},
        {"zaliczki poniżej zera",
         [this] {
             TZamowienie* z = zamowienie("1230");
             zaliczkaDo(*z, "-10");
             return z;
         },
         QStringLiteral("Fakturę zaliczkową wystawia się wyłącznie"), QStringLiteral("Zaliczki możliwe do zapłaty: ")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TearDown();
        SetUp();
        odpowiadaj(QString());
        std::unique_ptr<TZamowienie> z(p.zrob());
        const int przed = BazaZaliczek()->Count();
        EXPECT_THROW(TFaZaliczkowa::CreateZZamowienia(z.get()), EAbort);
        EXPECT_TRUE(ostatniKomunikat().startsWith(p.poczatek)) << ostatniKomunikat().toStdString();
        EXPECT_TRUE(ostatniKomunikat().contains(p.fragment)) << ostatniKomunikat().toStdString();
        EXPECT_TRUE(pytaniaZam.isEmpty()) << "a refused order is not asked for the payment";
        EXPECT_EQ(BazaZaliczek()->Count(), przed);
    }
}

TEST_F(ZaliczkiTest, PropozycjaToKwotaJeszczeNiezaliczona)
{
    std::unique_ptr<TZamowienie> z(zamowienie("1230"));
    const struct {
        const char* opis;
        const char* wczesniej;
        const char* propozycja;
    } przypadki[] = {
        {"pierwsza zaliczka: całe zamówienie", nullptr, "1230"},
        {"po 500,00 pozostaje 730,00", "500", "730"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.wczesniej)
            zaliczkaDo(*z, p.wczesniej);
        pytaniaZam.clear();
        odpowiadaj(QString());
        std::unique_ptr<TFaZaliczkowa> a(TFaZaliczkowa::CreateZZamowienia(z.get()));
        ASSERT_EQ(pytaniaZam.size(), 1);
        const TPytanieZamowien& q = pytaniaZam[0];
        EXPECT_EQ(q.Tytul, QStringLiteral("Faktura zaliczkowa do zamówienia Zam/1"));
        EXPECT_EQ(q.Kwota, Kw(p.propozycja));
        EXPECT_EQ(q.EtykietaKwoty, QStringLiteral("Kwota otrzymanej wpłaty (max. ") + MoneyText(true, Kw(p.propozycja)) +
                                       QStringLiteral(")"));
        EXPECT_EQ(q.Data, Date());
        EXPECT_EQ(a->Brutto(), Kw(p.propozycja));
    }
}

TEST_F(ZaliczkiTest, ZaliczkaMaJednaLinieWStawceZamowienia)
{
    const struct {
        const char* opis;
        QString forma;
        QString nazwa;
    } przypadki[] = {
        {"bez formy wpłaty", QString(), QStringLiteral("Zaliczka do zamówienia Zam/1")},
        {"z formą wpłaty", QStringLiteral("przelew"), QStringLiteral("Zaliczka do zamówienia Zam/1 (przelew)")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::unique_ptr<TZamowienie> z(zamowienie("1080", "8"));
        z->SetDataWystawienia(Date() - 3);
        z->SetGTU(QStringLiteral("GTU_06"));
        z->Sprzedawca()->SetFirma(QStringLiteral("Wytwórnia Łyżek"));
        odpowiadaj(p.forma, "216", Date() - 1);
        std::unique_ptr<TFaZaliczkowa> a(TFaZaliczkowa::CreateZZamowienia(z.get()));
        ASSERT_EQ(a->IlePozycji(), 1);
        TTowar* l = a->Pozycja(0);
        EXPECT_EQ(l->Nazwa(), p.nazwa);
        EXPECT_EQ(l->Ilosc(), Kw("1"));
        EXPECT_EQ(l->jm(), QStringLiteral("-"));
        EXPECT_EQ(l->Cena(), Kw("216"));
        EXPECT_EQ(l->StawkaVAT(), Kw("8"));
        EXPECT_FALSE(l->Usluga());
        EXPECT_EQ(a->Brutto(), Kw("216"));
        EXPECT_EQ(a->VAT(), Kw("16"));
        EXPECT_EQ(a->FormaPlatnosci(), p.forma);
        EXPECT_EQ(a->GTU(), QStringLiteral("GTU_06"));
        EXPECT_EQ(a->GUID_Zamowienia(), z->sGUID());
        EXPECT_EQ(a->NumerZamowienia(), QStringLiteral("Zam/1"));
        EXPECT_EQ(a->DataZamowienia(), z->DataWystawienia());
        EXPECT_EQ(a->DataWystawienia(), Date());
        EXPECT_EQ(a->DataZaplaty(), Date());
        EXPECT_EQ(a->DataSprzedazy(), Date() - 1) << "the day the money came is kept as the advance's date";
        EXPECT_EQ(a->NazwaDatySprzedazy(), QStringLiteral("Data zaliczki"));
        EXPECT_EQ(a->Sprzedawca()->Firma(), QStringLiteral("Wytwórnia Łyżek"));
        EXPECT_EQ(a->Nabywca()->Firma(), z->Nabywca()->Firma());
        EXPECT_NE(a->Nabywca(), z->Nabywca()) << "the parties are copies";
        EXPECT_TRUE(a->HasNoStore());
    }
    // cancelling the box makes nothing
    std::unique_ptr<TZamowienie> z(zamowienie());
    odpowiedzZam = nullptr;
    EXPECT_THROW(TFaZaliczkowa::CreateZZamowienia(z.get()), EAbort);
}

TEST_F(ZaliczkiTest, ZaliczkaZamykajacaWydajeTowar)
{
    TFaZaliczkowa a;
    EXPECT_EQ(a.NazwaDokumentu(), QStringLiteral("Faktura (zaliczka)"));
    EXPECT_EQ(a.KierunekMagazynowy(), 0);
    EXPECT_TRUE(a.PoleFaZaliczkowa());
    a.SetZamykajacaZaliczki(true);
    EXPECT_EQ(a.NazwaDokumentu(), QStringLiteral("Faktura (zaliczka - końcowa)"));
    EXPECT_EQ(a.KierunekMagazynowy(), 1);
}

TEST_F(ZaliczkiTest, ZaplaconaZaliczkaMaJednaWplateDopieroZFaktura)
{
    TSlownik* formy = nullptr;
    DodajSlownik(formy, QStringLiteral("Formy platnosci"));
    std::unique_ptr<TZamowienie> z(zamowienie("1230"));
    odpowiadaj(QString(), "615");
    const TDateTime dzienWplaty = Date() - 2;

    // accepted but never stored: nothing reaches the settlements store
    {
        std::unique_ptr<TFaZaliczkowa> a(TFaZaliczkowa::CreateZZamowienia(z.get()));
        AkceptujZaliczke(*a, QString(), zaplacone(dzienWplaty, QStringLiteral("karta")));
        EXPECT_EQ(wplatWBazie(QString()), 0);
        EXPECT_EQ(a->DoZaplaty(), Currency()) << "the waiting payment counts for the document";
    }
    EXPECT_EQ(wplatWBazie(QString()), 0);

    TFaZaliczkowa* a = TFaZaliczkowa::CreateZZamowienia(z.get());
    AkceptujZaliczke(*a, QStringLiteral("stopka"), zaplacone(dzienWplaty));
    // a second accept of the same window pays once
    AkceptujZaliczke(*a, QStringLiteral("stopka"), zaplacone(dzienWplaty));
    EXPECT_FALSE(a->Numer().isEmpty());
    EXPECT_EQ(a->DataZaplaty(), dzienWplaty);
    EXPECT_EQ(a->StopkaFaktury(), QStringLiteral("stopka"));
    EXPECT_EQ(wplatWBazie(QString()), 0) << "nothing is stored before the invoice";
    ASSERT_NE(formy->ListaSlownika(), nullptr);
    EXPECT_GE(formy->ListaSlownika()->IndexOf(QStringLiteral("przelew")), 0);
    EXPECT_EQ(formy->ListaSlownika()->Count(), 2) << "one word per form: \"karta\" and \"przelew\", the second accept adds none";

    BazaZaliczek()->AddItem(a);
    const QString guid = a->sGUID();
    EXPECT_EQ(wplatWBazie(QString()), 1);
    EXPECT_EQ(wplatWBazie(guid), 1);
    EXPECT_EQ(a->ListaWplat(false)->Count(), 0);
    TBazaX1* rozliczenia = BazaRozliczen();
    auto* w = dynamic_cast<TWplata*>(rozliczenia->GetItem(rozliczenia->Count() - 1));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kwota(), Kw("615"));
    EXPECT_EQ(w->Data(), dzienWplaty);
    EXPECT_EQ(a->DoZaplaty(), Currency());

    // read back from the files, the advance is paid once, not twice
    delete BazaX1WgNumeru(BazaZaliczekNumer);
    delete BazaX1WgNumeru(BazaRozliczenNumer);
    TBazaX1* zaliczki = BazaZaliczek();
    zaliczki->WczytajJesliTrzeba();
    ASSERT_EQ(zaliczki->Count(), 1);
    auto* wczytana = dynamic_cast<TFaZaliczkowa*>(zaliczki->GetItem(0));
    ASSERT_NE(wczytana, nullptr);
    EXPECT_EQ(wczytana->JuzZaplacono(), Kw("615"));
    EXPECT_EQ(wplatWBazie(guid), 1);
}

TEST_F(ZaliczkiTest, AkceptZaliczkiNiezaplaconej)
{
    std::unique_ptr<TZamowienie> z(zamowienie("1230"));
    odpowiadaj(QString());
    std::unique_ptr<TFaZaliczkowa> a(TFaZaliczkowa::CreateZZamowienia(z.get()));
    TPlatnoscOkna p;
    p.Widoczny = true;
    p.FormaPlatnosci = QStringLiteral("przelew");
    p.TerminPlatnosci = Date() + 7;
    p.KontoWidoczne = false;
    p.Konto = QStringLiteral("PL61109010140000071219812874");
    AkceptujZaliczke(*a, QString(), p);
    EXPECT_EQ(a->FormaPlatnosci(), QStringLiteral("przelew"));
    EXPECT_EQ(a->TerminPlatnosci(), Date() + 7);
    EXPECT_NE(a->Sprzedawca()->Konto(), p.Konto) << "a hidden account field writes nothing";
    EXPECT_EQ(a->ListaWplat(false), nullptr);
    EXPECT_EQ(a->DoZaplaty(), Kw("1230"));
}

TEST_F(ZaliczkiTest, ZajetyNumerIBrudnopisSaOdrzucane)
{
    std::unique_ptr<TZamowienie> z(zamowienie());
    odpowiadaj(QString(), "100");
    BazaFaktur()->AddItem(faktura(QStringLiteral("Zal/1"), Date()));

    const struct {
        const char* opis;
        QString numer;
        bool zapisana, brudnopis, zaplacono;
        QString komunikat;   // empty: accepted; a number: refused as taken
    } przypadki[] = {
        {"numer faktury", QStringLiteral("Zal/1"), false, false, false,
         QStringLiteral("Zal/1")},
        {"numer innej zaliczki", QStringLiteral("Zal/2"), false, false, false,
         QStringLiteral("Zal/2")},
        {"zapisana zachowuje swój numer", QStringLiteral("Zal/2"), true, false, false, QString()},
        {"wolny numer", QStringLiteral("Zal/3"), false, false, false, QString()},
        {"płatność brudnopisu", QStringLiteral("Zal/4"), false, true, true,
         QStringLiteral("Nie można wprowadzić płatności do faktury, która jest brudnopisem! ")},
    };
    TFaZaliczkowa* druga = TFaZaliczkowa::CreateZZamowienia(z.get());
    druga->SetNumer(QStringLiteral("Zal/2"));
    BazaZaliczek()->AddItem(druga);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ScriptedMessages::instance().clear();
        std::unique_ptr<TFaZaliczkowa> nowa;
        TFaZaliczkowa* a = druga;
        if (!p.zapisana) {
            nowa.reset(TFaZaliczkowa::CreateZZamowienia(z.get()));
            a = nowa.get();
            a->SetNumer(p.numer);
            a->SetBrudnopis(p.brudnopis);
        }
        TPlatnoscOkna platnosc = zaplacone(Date());
        platnosc.Zaplacono = p.zaplacono;
        if (p.komunikat.isEmpty()) {
            EXPECT_NO_THROW(AkceptujZaliczke(*a, QString(), platnosc));
        } else {
            EXPECT_THROW(AkceptujZaliczke(*a, QString(), platnosc), EAbort);
            if (p.komunikat.startsWith(QStringLiteral("Zal/"))) {
                EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie mogę wystawić takiej faktury. Taki numer już istnieje.")));
                EXPECT_TRUE(ostatniKomunikat().endsWith(QStringLiteral("\r\n") + p.komunikat));
            } else {
                EXPECT_EQ(ostatniKomunikat(), p.komunikat);
            }
        }
        EXPECT_EQ(a->Numer(), p.numer);
    }
    EXPECT_EQ(wplatWBazie(QString()), 0);
}

// A paid advance: the advances' file takes the invoice and the settlements' file refuses its
// payment (an immutable file). Neither stays, the user is told once and hears of no invoice;
// after a restart the order has no advance, and issuing it again makes one advance and one
// payment.
TEST_F(ZaliczkiTest, WplataOdrzuconaPrzezPlikNieZostawiaZaliczki)
{
    auto* z = zamowienie("1230");
    BazaZamowien()->AddItem(z);
    const QString guidZamowienia = z->sGUID();
    odpowiadaj(QStringLiteral("gotówka"), "500");
    ZamowieniaHooks.OknoZaliczki = [this](TFaZaliczkowa& a) {
        AkceptujZaliczke(a, QString(), zaplacone(Date()));
        return true;
    };
    ASSERT_TRUE(BazaZaliczek()->ZapiszPlik(true, true));
    ASSERT_TRUE(BazaRozliczen()->ZapiszPlik(true, true));
    const QString plikZaliczek = BazaZaliczek()->Plik();
    const QString plikRozliczen = BazaRozliczen()->Plik();
    const QByteArray zaliczkiPrzed = BajtyPliku(plikZaliczek);
    const QByteArray rozliczeniaPrzed = BajtyPliku(plikRozliczen);
    const auto restart = [] {
        for (int numer : {BazaZaliczekNumer, BazaRozliczenNumer, BazaZamowienNumer})
            delete BazaX1WgNumeru(numer);
    };
    ScriptedMessages::instance().clear();
    {
        NiezmiennyPlik niezmienny(plikRozliczen);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        ScriptedMessages::instance().answer({true});
        z->WystawZaliczke();
    }
    QString teksty;
    for (const auto& m : ScriptedMessages::instance().shown)
        teksty += m.text + QLatin1Char('\n');
    EXPECT_EQ(teksty.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << teksty.toStdString();
    EXPECT_TRUE(teksty.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << teksty.toStdString();
    EXPECT_FALSE(teksty.contains(QStringLiteral("Wystawiono fakturę zaliczkową."))) << teksty.toStdString();
    EXPECT_EQ(BajtyPliku(plikZaliczek), zaliczkiPrzed);
    EXPECT_EQ(BajtyPliku(plikRozliczen), rozliczeniaPrzed);

    restart();
    EXPECT_EQ(BazaZaliczek()->Count(), 0);
    EXPECT_EQ(wplatWBazie(QString()), 0);
    z = dynamic_cast<TZamowienie*>(BazaZamowien()->ZnajdzWgGUID(guidZamowienia));
    ASSERT_NE(z, nullptr);
    ScriptedMessages::instance().answer({true});
    z->WystawZaliczke();
    restart();
    ASSERT_EQ(BazaZaliczek()->Count(), 1) << "one advance";
    EXPECT_EQ(wplatWBazie(BazaZaliczek()->GetItem(0)->sGUID()), 1) << "one payment";
    ZamowieniaHooks.OknoZaliczki = nullptr;
}

TEST_F(ZaliczkiTest, WystawienieZaliczkiDoZamowienia)
{
    auto* z = zamowienie("1230");
    BazaZamowien()->AddItem(z);
    odpowiadaj(QStringLiteral("gotówka"), "500");
    QString tytulOkna;
    bool zgoda = false;
    ZamowieniaHooks.OknoZaliczki = [&](TFaZaliczkowa& a) {
        tytulOkna = a.NazwaDokumentu();
        if (zgoda)
            AkceptujZaliczke(a, QString(), zaplacone(Date()));
        return zgoda;
    };

    // the KSeF question is answered "Nie" by default
    EXPECT_THROW(z->WystawZaliczke(), EAbort);
    EXPECT_TRUE(pytaniaZam.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Na pewno wystawić fakturę niezgodną z KSEF?")));

    // cancelled in its window: nothing stored, no message
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    z->WystawZaliczke();
    EXPECT_EQ(tytulOkna, QStringLiteral("Faktura (zaliczka)"));
    EXPECT_EQ(BazaZaliczek()->Count(), 0);
    EXPECT_EQ(ScriptedMessages::instance().shown.size(), 1);

    zgoda = true;
    ScriptedMessages::instance().answer({true});
    z->WystawZaliczke();
    ASSERT_EQ(BazaZaliczek()->Count(), 1);
    auto* a = dynamic_cast<TFaZaliczkowa*>(BazaZaliczek()->GetItem(0));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Wystawiono fakturę zaliczkową."))) << ostatniKomunikat().toStdString();
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Numer faktury: ") + a->Numer())) << ostatniKomunikat().toStdString();
    EXPECT_TRUE(a->Numer().startsWith(QStringLiteral("Zal/")));
    EXPECT_EQ(z->SumaZaliczek(), Kw("500"));
    EXPECT_EQ(z->DoZaplaty(), Kw("730"));
    EXPECT_EQ(wplatWBazie(a->sGUID()), 1);
}

} // namespace

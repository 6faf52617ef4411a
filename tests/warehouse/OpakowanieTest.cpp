// Packaging deposits: a case filled from a sales invoice charges a tenth of its gross, due 180
// days after the sale, with one packaging item per line; a credit needs a charge and comes
// once; the invoice is marked once the case is stored, so that no second case charges it; the
// status and the three prints follow the flags.
#include "AwariePlikow.h"
#include "MagazynFixture.h"
#include "OdpowiedziOkien.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxSlownie.h"
#include "core/woxStrings.h"
#include "documents/woxDef_Towary.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "warehouse/ui/TeOpakowanie.h"
#include "warehouse/woxDef_Opakowania.h"

#include <QLabel>

#include <QDate>

namespace {

class OpakowanieTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        WspolneUslugi().DrukujZWzorca = [this](TWoxCommonObject&, const QString& wzorzec) {
            wydruki << wzorzec;
            return true;
        };
        WspolneUslugi().DrukujOpis = [this](const QString&, const QString&) {
            wydruki << QStringLiteral("(opis)");
            return true;
        };
    }
    void TearDown() override
    {
        WspolneUslugi().DrukujZWzorca = nullptr;
        WspolneUslugi().DrukujOpis = nullptr;
        delete BazaX1WgNumeru(BazaOpakowanNumer);
        MagazynTest::TearDown();
    }

    // A stored sales invoice of 1 234,56 zł gross in two lines outside VAT.
    TFaktura* faktura()
    {
        auto* f = new TFaktura();
        f->SetNumer(QStringLiteral("FV/12/2026"));
        f->SetDataWystawienia(QDateToDateTime(QDate(2026, 6, 10)));
        f->SetDataSprzedazy(QDateToDateTime(QDate(2026, 6, 8)));
        TDane nabywca;
        nabywca.SetFirma(QStringLiteral("Hurtownia Żółw"));
        f->SetOdbiorca(&nabywca);
        for (const auto& [nazwa, cena] : {std::pair{"Rozpuszczalnik", "1000"}, std::pair{"Farba", "234.56"}}) {
            auto* l = new TTowar(0, f);
            l->SetNazwa(QString::fromUtf8(nazwa));
            l->SetIlosc(Ilo("1"));
            l->SetCena(Ilo(cena));
            l->SetStawkaVAT(Currency());
            f->DodajPozycje(l);
        }
        BazaFaktur()->AddItem(f);
        return f;
    }

    QStringList wydruki;
};

TEST_F(OpakowanieTest, FakturaObciazaDziesiataCzesc)
{
    TFaktura* f = faktura();
    ASSERT_EQ(f->Brutto(), Ilo("1234.56"));
    auto* o = new TOpakowanie;
    o->WstawFakture(f);
    EXPECT_TRUE(o->Obciazono());
    EXPECT_EQ(o->NumerFaktury(), QStringLiteral("FV/12/2026"));
    EXPECT_EQ(o->KwotaFaktury(), Ilo("1234.56"));
    EXPECT_EQ(o->KwotaObciazenia(), Ilo("123.46"));
    EXPECT_EQ(DateTimeToQDate(o->TerminRozliczenia()), QDate(2026, 12, 5)) << "180 days after the sale date";
    EXPECT_EQ(DateTimeToQDate(o->DataObciazenia()), QDate(2026, 6, 15));
    EXPECT_TRUE(o->NumerObciazenia().startsWith(QStringLiteral("OPK/"))) << o->NumerObciazenia().toStdString();
    auto* nabywca = dynamic_cast<TDane*>(o->GetOdbiorca());
    ASSERT_NE(nabywca, nullptr);
    EXPECT_EQ(nabywca->Firma(), QStringLiteral("Hurtownia Żółw"));
    ASSERT_EQ(o->IlePozycji(), 2);
    EXPECT_EQ(o->Pozycja(0)->Nazwa(), QStringLiteral("Rozpuszczalnik - opakowanie"));
    EXPECT_EQ(o->Pozycja(0)->jm(), QStringLiteral("wartości"));
    EXPECT_EQ(o->Pozycja(0)->GetWartosc(), Ilo("100"));
    EXPECT_EQ(o->Pozycja(1)->GetWartosc(), Ilo("23.46"));
    EXPECT_EQ(o->Pozycja(1)->StawkaVAT(), Ilo("-2"));
    EXPECT_EQ(o->StatusTekst(), QStringLiteral("obciążono"));

    // a second invoice into the same case is refused and changes nothing
    EXPECT_THROW(o->WstawFakture(f), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Już wstawiono wcześniej inną fakturę. Usuń jej dane."));
    EXPECT_EQ(o->IlePozycji(), 2);

    // the invoice is marked when the case is stored: a second case cannot charge it again
    EXPECT_FALSE(f->KaucjaOpakowania()) << "a case not stored marks nothing";
    BazaOpakowan()->AddItem(o);
    EXPECT_TRUE(f->KaucjaOpakowania());
    TOpakowanie drugi;
    EXPECT_THROW(drugi.WstawFakture(f), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Do tej faktury już rozliczano kaucję!"))) << ostatniKomunikat().toStdString();
    EXPECT_TRUE(drugi.NumerFaktury().isEmpty());
}

TEST_F(OpakowanieTest, UznanieTylkoPoObciazeniuIRaz)
{
    TOpakowanie o;
    o.SetNumerFaktury(QStringLiteral("FV/1/2026"));
    o.SetKwotaFaktury(Ilo("500"));

    // a credit before a charge
    EXPECT_THROW(o.WystawUznanie(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Do uznania konieczne jest wcześniejsze obciążenie!"));

    // a declined question charges nothing
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(o.WystawObciazenie(), EAbort);
    EXPECT_FALSE(o.Obciazono());

    ScriptedMessages::instance().answer({true});
    o.WystawObciazenie();
    EXPECT_TRUE(o.Obciazono());
    EXPECT_EQ(o.KwotaObciazenia(), Ilo("50"));
    EXPECT_THROW(o.WystawObciazenie(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Obciążenie zostało już wykonane."));

    ScriptedMessages::instance().answer({true});
    o.WystawUznanie();
    EXPECT_TRUE(o.Uznano());
    EXPECT_EQ(o.KwotaUznania(), Ilo("50"));
    EXPECT_NE(o.NumerUznania(), o.NumerObciazenia()) << "both notes take numbers of one series";
    EXPECT_EQ(o.StatusTekst(), QStringLiteral("uznano"));
    EXPECT_THROW(o.WystawUznanie(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Uznanie zostało już wykonane."));

    // a case stored with both notes: the next case's charge takes a number past both
    const QString uznanie = o.NumerUznania();
    auto* zapisany = new TOpakowanie;
    zapisany->CopyDaneFrom(&o);
    BazaOpakowan()->AddItem(zapisany);
    TOpakowanie nastepny;
    nastepny.SetNumerFaktury(QStringLiteral("FV/3/2026"));
    nastepny.SetKwotaFaktury(Ilo("10"));
    ScriptedMessages::instance().answer({true});
    nastepny.WystawObciazenie();
    EXPECT_NE(nastepny.NumerObciazenia(), o.NumerObciazenia());
    EXPECT_NE(nastepny.NumerObciazenia(), uznanie);

    // settled by the user before any credit: no credit any more
    TOpakowanie r;
    r.SetNumerFaktury(QStringLiteral("FV/2/2026"));
    r.SetKwotaFaktury(Ilo("100"));
    r.SetObciazono(true);
    r.SetRozliczono(true);
    EXPECT_THROW(r.WystawUznanie(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Uznanie zostało już wykonane."));
    EXPECT_EQ(r.StatusTekst(), QStringLiteral("rozliczono"));

    // without invoice data nothing is charged
    TOpakowanie pusty;
    EXPECT_THROW(pusty.WystawObciazenie(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Nie podano danych faktury. Obciążenie nie jest możliwe."));
    EXPECT_TRUE(pusty.StatusTekst().isEmpty());
}

TEST_F(OpakowanieTest, WydrukiIZmienne)
{
    TOpakowanie o;
    EXPECT_TRUE(o.WybierzWzorzecWydruku());
    o.SetObciazono(true);
    o.SetKwotaObciazenia(Ilo("123.46"));
    EXPECT_TRUE(o.WybierzWzorzecWydruku());
    o.SetUznano(true);
    EXPECT_TRUE(o.WybierzWzorzecWydruku());
    EXPECT_EQ(wydruki, (QStringList{QStringLiteral("(opis)"), QStringLiteral("wzorzec_kaucje_nota_obciazeniowa.wox"),
                                    QStringLiteral("wzorzec_kaucje_nota_uznaniowa.wox")}));

    TWoxStrings zmienne;
    o.FillPlaceholders(zmienne);
    QStringList linie;
    for (int i = 0; i < zmienne.Count(); ++i)
        linie << zmienne[i];
    for (const QString& l : {QStringLiteral("OBCIAZONO=TAK"), QStringLiteral("UZNANO=TAK"), QStringLiteral("STATUS=uznano"),
                             QStringLiteral("DATA-UZNANIA=")})
        EXPECT_TRUE(linie.contains(l)) << l.toStdString();
    EXPECT_FALSE(linie.contains(QStringLiteral("ROZLICZONO=TAK")));
    EXPECT_TRUE(linie.contains(QStringLiteral("KWOTA-OBCIAZENIA-SLOWNIE=") + KwotaSlownie(Ilo("123.46"))));
}

TEST_F(OpakowanieTest, OknoPanelKupujacegoIJednoSkadTaKwota)
{
    TOpakowanie o;
    TeOpakowanie w(o);
    w.show();
    for (const char* nazwa : {"bWybierz", "bEdytuj"}) {
        auto* l = w.frame_kontrahent->findChild<T_woxLabel*>(QString::fromLatin1(nazwa));
        ASSERT_NE(l, nullptr) << nazwa;
        EXPECT_TRUE(l->isVisible()) << nazwa;
    }
    int skad = 0;
    for (const QLabel* l : w.findChildren<QLabel*>())
        skad += l->text().contains(QStringLiteral("Skąd ta kwota?"));
    EXPECT_EQ(skad, 1);
}

// Text a store cannot pack much: a year of cases makes the cases' file the larger one.
QString opakowaniaTekstBezPowtorzen(int dlugosc)
{
    QString t;
    t.reserve(dlugosc);
    quint32 x = 4242;
    while (t.size() < dlugosc) {
        x = x * 1103515245u + 12345u;
        t += QChar(u'a' + int((x >> 16) % 26));
    }
    return t;
}

// A case made from an invoice and stored through its window marks its invoice in the same unit:
// the invoices' file takes the mark and the cases' file refuses the case (a file-size limit the
// larger cases' file is at). The user is told once; after a restart the invoice is unmarked
// and no case is stored, and making the case again stores one and marks the invoice.
TEST_F(OpakowanieTest, ZnakFakturyOdrzuconegoPrzypadkuNieZostaje)
{
    ZarejestrujOknoOpakowania();
    TFaktura* f = faktura();
    const QString guidFaktury = f->sGUID();
    auto* rocznik = new TOpakowanie;
    rocznik->SetUwagi(opakowaniaTekstBezPowtorzen(2000000));
    BazaOpakowan()->AddItem(rocznik);
    const QString plikFaktur = BazaFaktur()->Plik();
    const QString plikOpakowan = BazaOpakowan()->Plik();
    const QByteArray fakturyPrzed = BajtyPliku(plikFaktur);
    const QByteArray opakowaniaPrzed = BajtyPliku(plikOpakowan);
    ASSERT_GT(opakowaniaPrzed.size(), 1000000);
    ASSERT_LT(fakturyPrzed.size(), opakowaniaPrzed.size());
    const auto nowyZFaktury = [&] {
        auto* o = new TOpakowanie;
        o->WstawFakture(dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(guidFaktury)));
        OdpowiedziOkien okna({[](QWidget* w) { qobject_cast<TeOpakowanie*>(w)->bGotowe->click(); }});
        const bool dodany = BazaOpakowan()->AddEdited(o, false);
        EXPECT_EQ(okna.Pozostalo(), 0);
        return dodany;
    };
    const auto restart = [] {
        for (int numer : {BazaFakturNumer, BazaOpakowanNumer})
            delete BazaX1WgNumeru(numer);
    };
    ScriptedMessages::instance().clear();
    {
        LimitRozmiaruPlikow limit(opakowaniaPrzed.size());
        ASSERT_TRUE(limit.ustawiony());
        EXPECT_FALSE(nowyZFaktury());
    }
    QString pokazane;
    for (const auto& m : ScriptedMessages::instance().shown)
        pokazane += m.text + QLatin1Char('\n');
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_EQ(BajtyPliku(plikFaktur), fakturyPrzed) << "the invoice's mark is taken back";
    EXPECT_EQ(BajtyPliku(plikOpakowan), opakowaniaPrzed);

    restart();
    auto* fa = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(guidFaktury));
    ASSERT_NE(fa, nullptr);
    EXPECT_FALSE(fa->KaucjaOpakowania());
    EXPECT_EQ(BazaOpakowan()->Count(), 1) << "only the year's case";

    ScriptedMessages::instance().clear();
    EXPECT_TRUE(nowyZFaktury()) << ostatniKomunikat().toStdString();
    restart();
    fa = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(guidFaktury));
    ASSERT_NE(fa, nullptr);
    EXPECT_TRUE(fa->KaucjaOpakowania());
    ASSERT_EQ(BazaOpakowan()->Count(), 2) << "one case of the invoice";
}

} // namespace

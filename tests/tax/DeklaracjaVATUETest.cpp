// The VAT-UE declaration: its rows from a month's WDT invoices (one per buyer, net in whole
// złoty), the VAT-UE(5) XML checked against the Ministry's schema, the monthly period, the
// question before a second one, a month without WDT, a correction that the form cannot carry,
// and the rows kept in the store's stream.
#include "PodatkiFixture.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "documents/woxDef_Towary.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxDeklaracje.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

TDateTime vatUeDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

class VatUeTest : public PodatkiTest {
protected:
    void SetUp() override
    {
        PodatkiTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        ZapomnijDomyslnegoUzytkownika();
        ZarejestrujDeklaracje();
        DeklaracjeHooks = TDeklaracjeHooks();
        DeklaracjeHooks.OknoVAT_UE = [this](TwoxVAT_UE&) {
            ++otwarte;
            return akceptuj;
        };
        firma = new TUzytkownik(0, nullptr);
        TDane* d = firma->Dane();
        d->SetFirma(QStringLiteral("Żuraw \"i\" Wspólnicy"));
        d->SetNIP(QStringLiteral("526-025-02-74"));
        d->SetKodUrzedu_VAT(QStringLiteral("1471"));
        d->SetKodUrzedu_PIT(QStringLiteral("1435"));
        firma->SetUzytkownikDomyslny(true);
        BazaUzytkownikow()->AddItem(firma);
    }
    void TearDown() override
    {
        DeklaracjeHooks = TDeklaracjeHooks();
        ZapomnijDomyslnegoUzytkownika();
        for (int numer : {BazaDeklaracjiNumer, BazaUzytkownikowNumer})
            delete BazaX1WgNumeru(numer);
        PodatkiTest::TearDown();
    }
    TFaktura* wdt(TDateTime data, const char* cena, const QString& nip, const QString& kraj)
    {
        auto* f = new TFakturaWDT();
        f->SetNumer(QStringLiteral("WDT/%1/2026").arg(BazaFaktur()->Count() + 1));
        f->SetDataWystawienia(data);
        f->SetDataSprzedazy(data);
        f->Nabywca()->SetFirma(QStringLiteral("Kunde GmbH"));
        f->Nabywca()->SetNIP(nip);
        f->Nabywca()->SetKraj(kraj);
        auto* t = new TTowar(0, f);
        t->SetIlosc(Zl("1"));
        t->SetCena(Zl(cena));
        t->SetStawkaVAT(Zl("0"));
        f->DodajPozycje(t);
        BazaFaktur()->AddItem(f);
        return f;
    }
    // April 2026: two invoices to one German buyer, one to an Austrian; outside the month, a
    // deleted one and a domestic invoice do not count.
    void kwiecien()
    {
        wdt(vatUeDzien(2026, 4, 3), "1000.40", QStringLiteral("DE123456789"), QStringLiteral("DE"));
        wdt(vatUeDzien(2026, 4, 17), "500.50", QStringLiteral("DE123456789"), QStringLiteral("DE"));
        wdt(vatUeDzien(2026, 4, 30), "2000.00", QStringLiteral("ATU12345678"), QStringLiteral("AT"));
        wdt(vatUeDzien(2026, 5, 2), "777.00", QStringLiteral("DE123456789"), QStringLiteral("DE"));
        wdt(vatUeDzien(2026, 4, 9), "999.00", QStringLiteral("FR12345678901"), QStringLiteral("FR"))->SetUsuniety(true);
        faktura(vatUeDzien(2026, 4, 10), "300.00");
    }
    static QString uruchom(const QString& program, const QStringList& args, const QStringList& env)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const QString& kv : env)
            e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAll()) + QStringLiteral("\nexit=") + QString::number(p.exitCode());
    }
    // The schema as published, but its EU country codes (KodyKrajowUE_v3-0E.xsd, not shipped)
    // replaced by two capital letters: the country list itself is not checked here.
    QString schematTestowy()
    {
        QFile zrodlo(QStringLiteral(WOX_SOURCE_DIR "/data/schemas/vat-ue5/Schemat_VAT-UE(5)_v2-0E.xsd"));
        EXPECT_TRUE(zrodlo.open(QIODevice::ReadOnly));
        QString xsd = QString::fromUtf8(zrodlo.readAll());
        const int imp = xsd.indexOf(QStringLiteral("<xsd:import namespace=\"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2021/01/04/eD/KodyUE/\""));
        EXPECT_GE(imp, 0);
        xsd.remove(imp, xsd.indexOf(QStringLiteral("/>"), imp) + 2 - imp);
        xsd.replace(QStringLiteral("\"kue:TKodKrajuUEUslugi\""), QStringLiteral("\"tns:TKodKrajuTestu\""));
        xsd.replace(QStringLiteral("\"kue:TKodKrajuUE\""), QStringLiteral("\"tns:TKodKrajuTestu\""));
        xsd.replace(QStringLiteral("</xsd:schema>"),
                    QStringLiteral("<xsd:simpleType name=\"TKodKrajuTestu\"><xsd:restriction base=\"xsd:string\">"
                                   "<xsd:pattern value=\"[A-Z]{2}\"/></xsd:restriction></xsd:simpleType></xsd:schema>"));
        const QString plik = folder + QStringLiteral("vat-ue5-test.xsd");
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xsd.toUtf8());
        return plik;
    }
    ::testing::AssertionResult zgodnyZeSchematem(const QString& xml)
    {
        const QString plik = folder + QStringLiteral("VAT-UE.xml");
        QFile f(plik);
        if (!f.open(QIODevice::WriteOnly))
            return ::testing::AssertionFailure() << "cannot write";
        f.write(xml.toUtf8());
        f.close();
        const QString wynik =
            uruchom(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), schematTestowy(), plik},
                    {QStringLiteral("XML_CATALOG_FILES=" WOX_SOURCE_DIR "/data/schemas/jpk/catalog.xml")});
        if (wynik.endsWith(QStringLiteral("exit=0")))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wynik.toStdString();
    }
    TUzytkownik* firma = nullptr;
    bool akceptuj = true;
    int otwarte = 0;
};

TEST_F(VatUeTest, DeklaracjaKwietniaMaWierszNaNabywceIPrzechodziSchemat)
{
    kwiecien();
    TwoxVAT_UE* d = NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(otwarte, 1);
    EXPECT_EQ(BazaDeklaracji()->Count(), 1);
    ASSERT_EQ(d->IlePozycji(), 2);
    // 1000.40 → 1000 and 500.50 → 501 merged for the German buyer
    EXPECT_EQ(d->KrajPozycji(0), QStringLiteral("DE"));
    EXPECT_EQ(d->NumerPozycji(0), QStringLiteral("123456789"));
    EXPECT_EQ(d->KwotaPozycji(0), QStringLiteral("1501"));
    EXPECT_EQ(d->KrajPozycji(1), QStringLiteral("AT"));
    EXPECT_EQ(d->NumerPozycji(1), QStringLiteral("U12345678"));
    EXPECT_EQ(d->KwotaPozycji(1), QStringLiteral("2000"));
    EXPECT_EQ(d->Suma(), Zl("3501"));
    for (int poza : {-1, 2})
        EXPECT_TRUE(d->KwotaPozycji(poza).isEmpty()) << poza;
    EXPECT_EQ(d->Rok(), QStringLiteral("2026"));
    EXPECT_EQ(d->Miesiac(), QStringLiteral("4"));
    EXPECT_EQ(d->KodUrzedu(), QStringLiteral("1471"));
    EXPECT_TRUE(d->NazwaPliku().startsWith(QStringLiteral("VAT_UE_2026_4_1_1_"))) << d->NazwaPliku().toStdString();
    EXPECT_TRUE(d->JestPlik()) << "the accepted declaration is written as its XML file";

    const QString xml = d->DeklaracjaXML();
    for (const char* element : {"<KodFormularza kodSystemowy=\"VAT-UE (5)\" wersjaSchemy=\"2-0E\">VAT-UE</KodFormularza>",
                                "<WariantFormularza>5</WariantFormularza>", "<Rok>2026</Rok>", "<Miesiac>4</Miesiac>",
                                "<CelZlozenia>1</CelZlozenia>", "<KodUrzedu>1471</KodUrzedu>", "<Podmiot1 rola=\"Podatnik\">",
                                "<etd:OsobaNiefizyczna>", "<etd:NIP>5260250274</etd:NIP>", "<P_Dd>1</P_Dd>",
                                "<Pouczenie>1</Pouczenie>"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(element))) << element << "\n" << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<Grupa1>")), 2);
    EXPECT_FALSE(xml.contains(QStringLiteral("Grupa3"))) << "goods are supplies, not services";
    EXPECT_FALSE(xml.contains(QStringLiteral("\"i\""))) << "the quotes of the name are cleaned";
    QFile plik(d->PlikDeklaracji());
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(plik.readAll()), xml);

    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_TRUE(zgodnyZeSchematem(xml));
}

TEST_F(VatUeTest, OsobaFizycznaPiszeCzteryElementyEtd)
{
    kwiecien();
    firma->Dane()->SetOsobaFizyczna(true);
    firma->Dane()->SetImie(QStringLiteral("Łucja"));
    firma->Dane()->SetNazwisko(QStringLiteral("Żurawska"));
    firma->Dane()->SetDataUrodzenia(vatUeDzien(1980, 2, 29));
    TwoxTempList faktury;
    ASSERT_EQ(FakturyWDTOkresu(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30), faktury), 3);
    TwoxVAT_UE d(faktury, vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30));
    d.PrzygotujXML();
    const QString xml = d.DeklaracjaXML();
    for (const char* element : {"<etd:OsobaFizyczna>", "<etd:NIP>5260250274</etd:NIP>", "<etd:ImiePierwsze>Łucja</etd:ImiePierwsze>",
                                "<etd:Nazwisko>Żurawska</etd:Nazwisko>", "<etd:DataUrodzenia>1980-02-29</etd:DataUrodzenia>"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(element))) << element << "\n" << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("OsobaNiefizyczna")));
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_TRUE(zgodnyZeSchematem(xml));
}

struct OkresCase {
    TDateTime od, doDnia;
    bool miesieczny;
};

TEST_F(VatUeTest, TylkoOkresJednegoMiesiacaKalendarzowego)
{
    kwiecien();
    const OkresCase przypadki[] = {
        {vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30), true},
        {vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 29), false},
        {vatUeDzien(2026, 3, 15), vatUeDzien(2026, 4, 14), false},
        {vatUeDzien(2026, 2, 1), vatUeDzien(2026, 2, 28), true},
        {vatUeDzien(2026, 4, 2), vatUeDzien(2026, 4, 30), false},
        {vatUeDzien(2026, 4, 1), vatUeDzien(2026, 5, 31), false},
    };
    for (const OkresCase& c : przypadki)
        EXPECT_EQ(OkresMiesieczny(c.od, c.doDnia), c.miesieczny) << DateTimeToQDate(c.od).toString(Qt::ISODate).toStdString() << " "
                                                                << DateTimeToQDate(c.doDnia).toString(Qt::ISODate).toStdString();
    EXPECT_ANY_THROW(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 29)));
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("VAT-UE można przygotować wyłącznie za okres miesięczny."));
    EXPECT_EQ(otwarte, 0);
    EXPECT_EQ(BazaDeklaracji()->Count(), 0);
}

TEST_F(VatUeTest, DrugaDeklaracjaTylkoPoTAK)
{
    kwiecien();
    ASSERT_NE(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30)), nullptr);
    odpowiedzi({false});
    EXPECT_ANY_THROW(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30)));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Jest już deklaracja za wskazany okres. Czy chcesz utworzyć kolejną?")))
        << ostatniKomunikat().toStdString();
    EXPECT_EQ(BazaDeklaracji()->Count(), 1);
    odpowiedzi({true});
    ASSERT_NE(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30)), nullptr);
    EXPECT_EQ(BazaDeklaracji()->Count(), 2);

    // a declaration refused in its window is not stored
    akceptuj = false;
    odpowiedzi({true});
    EXPECT_EQ(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30)), nullptr);
    EXPECT_EQ(BazaDeklaracji()->Count(), 2);
}

TEST_F(VatUeTest, MiesiacBezWDTNazywaOkres)
{
    kwiecien();
    EXPECT_ANY_THROW(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 3, 1), vatUeDzien(2026, 3, 31)));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie znalazłem żadnych faktur WDT za wskazany okres.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("2026"))) << ostatniKomunikat().toStdString();
    EXPECT_EQ(otwarte, 0);
}

TEST_F(VatUeTest, BezWierszyIKorektyNieMaPliku)
{
    TwoxTempList pusta;
    TwoxVAT_UE pusty(pusta, vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30));
    EXPECT_ANY_THROW(pusty.PrzygotujXML());
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Nie ma wykazu transakcji.")));

    kwiecien();
    TwoxTempList faktury;
    FakturyWDTOkresu(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30), faktury);
    TwoxVAT_UE korekta(faktury, vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30));
    korekta.SetKorekta(true);
    EXPECT_EQ(korekta.CelZlozenia(), QStringLiteral("2"));
    EXPECT_ANY_THROW(korekta.PrzygotujXML());
    EXPECT_TRUE(korekta.DeklaracjaXML().isEmpty()) << "no file the schema would refuse";
}

TEST_F(VatUeTest, OkresPrzezDwaLataNieMaRokuIMiesiaca)
{
    TwoxTempList pusta;
    TwoxVAT_UE d(pusta, vatUeDzien(2025, 12, 1), vatUeDzien(2026, 1, 31));
    EXPECT_TRUE(d.Rok().isEmpty());
    EXPECT_TRUE(d.Miesiac().isEmpty());
    EXPECT_TRUE(d.NazwaPliku().startsWith(QStringLiteral("VAT_UE_1_1_"))) << d.NazwaPliku().toStdString();
    TwoxVAT_UE d2(pusta, vatUeDzien(2026, 1, 1), vatUeDzien(2026, 3, 31));
    EXPECT_EQ(d2.Rok(), QStringLiteral("2026"));
    EXPECT_TRUE(d2.Miesiac().isEmpty());
}

TEST_F(VatUeTest, WierszeIPodatnikWracajaZeStrumienia)
{
    kwiecien();
    TwoxTempList faktury;
    FakturyWDTOkresu(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30), faktury);
    TwoxVAT_UE d(faktury, vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30));
    d.SetUPO(QStringLiteral("UPO-1"));
    TwoxStream s;
    d.SaveToStream(s);
    s.Seek(0);
    TwoxVAT_UE wczytana;
    wczytana.LoadFromStream(s);
    ASSERT_EQ(wczytana.IlePozycji(), 2);
    EXPECT_EQ(wczytana.KwotaPozycji(0), QStringLiteral("1501"));
    EXPECT_EQ(wczytana.NumerPozycji(1), QStringLiteral("U12345678"));
    EXPECT_EQ(wczytana.NIPpodatnika().remove(QLatin1Char('-')), QStringLiteral("5260250274"));
    EXPECT_TRUE(wczytana.JestUPO());

    // a stream cut inside the rows is an error, never rows made up
    const QByteArray bajty = s.Data();
    TwoxStream uciety;
    uciety.WriteBuffer(bajty.constData(), bajty.size() - 5);
    uciety.Seek(0);
    TwoxVAT_UE zla;
    EXPECT_ANY_THROW(zla.LoadFromStream(uciety));
}

} // namespace

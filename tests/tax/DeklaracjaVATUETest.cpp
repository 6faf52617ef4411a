// The VAT-UE declaration: its rows from a month's WDT invoices (one per buyer, net in whole
// złoty) and from what the VAT register holds for the month (supplies, acquisitions and services
// into parts C, D and E, triangular transactions marked), the VAT-UE(5) XML checked against the
// Ministry's schema, the counterparties the form takes, the monthly period and the month the
// period dialog offers, the question before a second one, a month without transactions, a
// correction that the form cannot carry, and the rows kept in the store's stream.
#include "PodatkiFixture.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "documents/woxDef_Towary.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxDeklaracje.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxZasysanieVAT.h"
#include "platform/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <functional>

namespace {

TDateTime vatUeDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

class VatUeTest : public PodatkiTest {
protected:
    void SetUp() override
    {
        PodatkiTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        // Each test makes a taxpayer of its own, so the remembered default is dropped here and
        // again in TearDown; otherwise a pointer from one test could outlive its object and be met
        // in the next.
        ZapomnijDomyslnegoUzytkownika();
        ZarejestrujDeklaracje();
        // the purchases' stand-in is stored in the invoices' store under an id of its own
        if (!FindClassById(60031))
            ZarejestrujKlase(TFaZakupKoszt::StaticClass(), 60031, BazaFakturNumer);
        // Start from empty hooks so that nothing set elsewhere remains, then replace just the
        // VAT-UE window. The lambda holds this, so TearDown must clear the hooks before the
        // fixture object goes away.
        DeklaracjeHooks = TDeklaracjeHooks();
        DeklaracjeHooks.OknoVAT_UE = [this](TwoxVAT_UE&) {
            // Counting the openings lets a case prove that a refusal came before the window was
            // reached: otwarte then stays 0.
            ++otwarte;
            return akceptuj;
        };
        firma = new TUzytkownik(0, nullptr);
        TDane* d = firma->Dane();
        // The name carries quotes and a Polish letter on purpose: the XML has to lose the quotes
        // and stay valid UTF-8.
        d->SetFirma(QStringLiteral("Żuraw \"i\" Wspólnicy"));
        // Given with dashes, while the XML is expected to hold the bare digits 5260250274.
        d->SetNIP(QStringLiteral("526-025-02-74"));
        // The two offices get different codes, so the expected 1471 proves that the declaration
        // takes the VAT office and not the PIT one.
        d->SetKodUrzedu_VAT(QStringLiteral("1471"));
        d->SetKodUrzedu_PIT(QStringLiteral("1435"));
        // The declarations below are never handed a taxpayer; they find this one as the default,
        // so a case that changes firma->Dane() before building a declaration changes what it
        // writes.
        firma->SetUzytkownikDomyslny(true);
        BazaUzytkownikow()->AddItem(firma);
    }
    void TearDown() override
    {
        DeklaracjeHooks = TDeklaracjeHooks();
        ZapomnijDomyslnegoUzytkownika();
        // These two stores are added by this fixture's work, so they are removed here, before the
        // base class clears its own state. firma went into the taxpayers' store in SetUp and gets
        // no separate delete.
        for (int numer : {BazaDeklaracjiNumer, BazaUzytkownikowNumer})
            delete BazaX1WgNumeru(numer);
        PodatkiTest::TearDown();
    }
    // Stores a WDT invoice without booking it, so the summary has to find it among the invoices
    // and not in the register. The stored object is returned, so a caller can still change it, for
    // example mark it deleted or give it a currency and a rate.
    TFaktura* wdt(TDateTime data, const char* cena, const QString& nip, const QString& kraj)
    {
        auto* f = new TFakturaWDT();
        // The number follows the count of the store, so invoices added one after another get
        // different numbers: WDT/1/2026, WDT/2/2026 and so on.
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
        // The two German amounts add up to 1500.90 and are expected as one row of 1501.
        wdt(vatUeDzien(2026, 4, 3), "1000.40", QStringLiteral("DE123456789"), QStringLiteral("DE"));
        wdt(vatUeDzien(2026, 4, 17), "500.50", QStringLiteral("DE123456789"), QStringLiteral("DE"));
        // Dated on the last day of the month, so it also checks that the end of the period is
        // inclusive.
        wdt(vatUeDzien(2026, 4, 30), "2000.00", QStringLiteral("ATU12345678"), QStringLiteral("AT"));
        wdt(vatUeDzien(2026, 5, 2), "777.00", QStringLiteral("DE123456789"), QStringLiteral("DE"));
        // A French buyer appears nowhere else in this set, so a deleted invoice counted by mistake
        // would show as a third row and not just as a changed amount.
        wdt(vatUeDzien(2026, 4, 9), "999.00", QStringLiteral("FR12345678901"), QStringLiteral("FR"))->SetUsuniety(true);
        faktura(vatUeDzien(2026, 4, 10), "300.00");
    }
    // Runs a program to its end and returns its output with the exit code as the last text, so one
    // string serves both for the verdict and for the failure message. The variables in env are
    // added to the inherited environment and replace those of the same name.
    static QString uruchom(const QString& program, const QStringList& args, const QStringList& env)
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Splits at the first '=' only: section 0 to 0 is the name, and section 1 onwards keeps
        // any further '=' in the value, so "A=b=c" sets A to "b=c".
        for (const QString& kv : env)
            e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(e);
        // xmllint reports schema errors on standard error; merging the channels brings them into
        // the returned text.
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
        // The import is found by its namespace. If the published file changes and the text is no
        // longer there, the check below reports it.
        const int imp = xsd.indexOf(QStringLiteral("<xsd:import namespace=\"http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2021/01/04/eD/KodyUE/\""));
        EXPECT_GE(imp, 0);
        // Cuts from the start of the import through its closing "/>". With the import at 100 and
        // "/>" at 250 the length is 250 + 2 - 100 = 152, which removes characters 100 to 251.
        xsd.remove(imp, xsd.indexOf(QStringLiteral("/>"), imp) + 2 - imp);
        // Both names are matched with their quotes. TKodKrajuUE is the beginning of
        // TKodKrajuUEUslugi, so without the closing quote the shorter search would also hit the
        // longer name.
        xsd.replace(QStringLiteral("\"kue:TKodKrajuUEUslugi\""), QStringLiteral("\"tns:TKodKrajuTestu\""));
        xsd.replace(QStringLiteral("\"kue:TKodKrajuUE\""), QStringLiteral("\"tns:TKodKrajuTestu\""));
        // The replacement type goes in just before the end tag, which makes it a global type of
        // the schema; the tns references put in above resolve to it, and its place after them does
        // not matter in XSD.
        xsd.replace(QStringLiteral("</xsd:schema>"),
                    QStringLiteral("<xsd:simpleType name=\"TKodKrajuTestu\"><xsd:restriction base=\"xsd:string\">"
                                   "<xsd:pattern value=\"[A-Z]{2}\"/></xsd:restriction></xsd:simpleType></xsd:schema>"));
        const QString plik = folder + QStringLiteral("vat-ue5-test.xsd");
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // No explicit close is needed here: f goes out of scope on return, which flushes the
        // schema to disk before xmllint is started with its path.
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
        // Must be closed before xmllint runs: f is still in scope then, and buffered text would be
        // missing from the file being checked.
        f.close();
        // With --nonet xmllint may not fetch anything, so the imports still left in the schema
        // have to be found through the local catalog named in XML_CATALOG_FILES. --noout keeps the
        // document itself out of the output, leaving the messages.
        const QString wynik =
            uruchom(QStringLiteral("xmllint"), {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), schematTestowy(), plik},
                    {QStringLiteral("XML_CATALOG_FILES=" WOX_SOURCE_DIR "/data/schemas/jpk/catalog.xml")});
        // The exit code stands last in the text, so the end of the string decides; a code such as
        // 10 does not match "exit=0".
        if (wynik.endsWith(QStringLiteral("exit=0")))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wynik.toStdString();
    }
    // A stored sale or purchase of the day with one line of the booking kind.
    TFaktura* dokument(TFaktura* f, TDateTime dzien, const QString& numer, const QString& kontrahent, const QString& nip,
                       const char* cena, const char* stawka, TKsiegowanieVAT7 v7, const QString& oznaczenia = QString())
    {
        // Works for sales and purchases alike: the caller creates the object, and its class tells
        // which it is. The other party goes into Nabywca() in both cases, so for a purchase that
        // field holds the supplier.
        f->SetNumer(numer);
        f->SetDataWystawienia(dzien);
        f->SetDataSprzedazy(dzien);
        // All three dates are the same day, so the month a document falls into does not depend on
        // which of them the booking uses.
        f->SetDataWplywu(dzien);
        f->Nabywca()->SetFirma(kontrahent);
        f->Nabywca()->SetNIP(nip);
        // Carries the document's marks, such as TT_D for a supply within a triangular transaction.
        f->SetGTU(oznaczenia);
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Towar"));
        t->SetIlosc(Zl("1"));
        t->SetCena(Zl(cena));
        t->SetStawkaVAT(Zl(stawka));
        // The booking kind decides the part of the summary: v7_WDT leads to part C, v7_WNT to part
        // D, and the services under art. 100 ust. 1 pkt 4 to part E.
        t->SetV7(v7);
        f->DodajPozycje(t);
        BazaFaktur()->AddItem(f);
        return f;
    }
    // Booked into VAT as the program books a document.
    static void ksieguj(TFaktura* f)
    {
        // An EXPECT, not an ASSERT: a document that is not booked is named in the output and the
        // test goes on, so a later mismatch of rows can be read together with its cause.
        TWynikZasysaniaVAT w;
        ZaksiegujDoVAT(*f, w);
        EXPECT_TRUE(w.Zassano) << f->Numer().toStdString();
    }
    // A document of 12 May 2026, booked.
    TFaktura* zaksieguj(TFaktura* f, const QString& numer, const QString& kontrahent, const QString& nip, const char* cena,
                        const char* stawka, TKsiegowanieVAT7 v7, const QString& oznaczenia = QString())
    {
        // Storing and booking happen in one go, so nothing that affects the amounts may be changed
        // afterwards. A document that needs a currency and a rate calls dokument, sets them, and
        // then calls ksieguj.
        dokument(f, vatUeDzien(2026, 5, 12), numer, kontrahent, nip, cena, stawka, v7, oznaczenia);
        ksieguj(f);
        return f;
    }
    // The rows as "part country number amount mark" texts, in order.
    static QStringList wiersze(const TwoxVAT_UE& d)
    {
        QStringList w;
        // The last field is the mark as the form writes it: 2 for a triangular transaction, 1 for
        // an ordinary one. Part E has no such mark and gets "-", so a services row reads "E FR
        // 40303265045 3000 -".
        for (int i = 0; i < d.IlePozycji(); ++i)
            w << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(d.CzescPozycji(i), d.KrajPozycji(i), d.NumerPozycji(i), d.KwotaPozycji(i),
                          d.CzescPozycji(i) == QLatin1String("E") ? QStringLiteral("-")
                                                                  : QString::number(d.TrojstronnaPozycji(i) ? 2 : 1));
        return w;
    }

    TUzytkownik* firma = nullptr;
    // Read when the window opens, not when the hook is set, so a test can accept one declaration
    // and refuse the next.
    bool akceptuj = true;
    int otwarte = 0;
};

TEST_F(VatUeTest, DeklaracjaKwietniaMaWierszNaNabywceIPrzechodziSchemat)
{
    kwiecien();
    // The accepted declaration is kept in the declarations' store, so the test uses the pointer
    // and does not delete it.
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
    // Only the country prefix is cut off: ATU12345678 becomes AT and U12345678, as the U belongs
    // to the number.
    EXPECT_EQ(d->NumerPozycji(1), QStringLiteral("U12345678"));
    EXPECT_EQ(d->KwotaPozycji(1), QStringLiteral("2000"));
    EXPECT_EQ(d->Suma(), Zl("3501"));
    // With two rows the valid indexes are 0 and 1; the neighbours on both sides must give an empty
    // text and not fail.
    for (int poza : {-1, 2})
        EXPECT_TRUE(d->KwotaPozycji(poza).isEmpty()) << poza;
    EXPECT_EQ(d->Rok(), QStringLiteral("2026"));
    // The month is written without a leading zero, both here and in the XML and the file name.
    EXPECT_EQ(d->Miesiac(), QStringLiteral("4"));
    EXPECT_EQ(d->KodUrzedu(), QStringLiteral("1471"));
    // Only the beginning of the name is compared; what follows is left open by the test.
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
    // What is stored on disk must equal the XML held in memory, so the file that gets sent and the
    // text checked above are the same.
    QFile plik(d->PlikDeklaracji());
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(plik.readAll()), xml);

    // The schema check comes last because GTEST_SKIP leaves the test at once: on a machine without
    // xmllint everything above has already been checked.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_TRUE(zgodnyZeSchematem(xml));
}

TEST_F(VatUeTest, OsobaFizycznaPiszeCzteryElementyEtd)
{
    kwiecien();
    // The taxpayer is turned into a natural person before the declaration is built, so the same
    // firma now has to be written with first name, surname and date of birth.
    firma->Dane()->SetOsobaFizyczna(true);
    firma->Dane()->SetImie(QStringLiteral("Łucja"));
    firma->Dane()->SetNazwisko(QStringLiteral("Żurawska"));
    // A leap day: the date has to reach the XML as 1980-02-29, with a two-digit month.
    firma->Dane()->SetDataUrodzenia(vatUeDzien(1980, 2, 29));
    TwoxTempList faktury;
    // Three invoices, not two rows: the period's list leaves out the deleted, the May and the
    // domestic one, while merging by buyer happens later, when the declaration is built from the
    // list.
    ASSERT_EQ(FakturyWDTOkresu(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30), faktury), 3);
    TwoxVAT_UE d(faktury, vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30));
    // Built directly and not through NowaDeklaracjaVAT_UE, so the XML has to be asked for
    // explicitly.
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

// A period with both its ends inclusive, and whether it counts as one whole calendar month.
struct OkresCase {
    TDateTime od, doDnia;
    bool miesieczny;
};

TEST_F(VatUeTest, TylkoOkresJednegoMiesiacaKalendarzowego)
{
    kwiecien();
    // The length alone is not enough: 15 March to 14 April is as long as a month but crosses its
    // border. 1 to 28 February 2026 is a full month because 2026 is not a leap year, while 1 to 29
    // April lacks a day.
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
    // April does have transactions, so the refusal comes from the period alone, and the zero
    // counts below show it comes before the window and the store.
    EXPECT_ANY_THROW(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 29)));
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("VAT-UE można przygotować wyłącznie za okres miesięczny."));
    EXPECT_EQ(otwarte, 0);
    EXPECT_EQ(BazaDeklaracji()->Count(), 0);
}

TEST_F(VatUeTest, DrugaDeklaracjaTylkoPoTAK)
{
    kwiecien();
    ASSERT_NE(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30)), nullptr);
    // Answering no ends in an exception, unlike a refusal in the window further down, which
    // returns nullptr. A caller has to be ready for both.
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
    // The question is answered yes again, so the call gets as far as the window and the refusal
    // there is the only reason for the result.
    odpowiedzi({true});
    EXPECT_EQ(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30)), nullptr);
    EXPECT_EQ(BazaDeklaracji()->Count(), 2);
}

TEST_F(VatUeTest, MiesiacBezWDTNazywaOkres)
{
    // April is filled so that the store is not empty: the message for March must come from looking
    // at the period, not from a lack of invoices.
    kwiecien();
    EXPECT_ANY_THROW(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 3, 1), vatUeDzien(2026, 3, 31)));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie znalazłem żadnych transakcji wewnątrzwspólnotowych za wskazany okres.")))
        << ostatniKomunikat().toStdString();
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("2026"))) << ostatniKomunikat().toStdString();
    EXPECT_EQ(otwarte, 0);
}

TEST_F(VatUeTest, BezWierszyIKorektyNieMaPliku)
{
    // An empty list is accepted by the constructor; the lack of rows is reported only when the XML
    // is prepared.
    TwoxTempList pusta;
    TwoxVAT_UE pusty(pusta, vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30));
    EXPECT_ANY_THROW(pusty.PrzygotujXML());
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Nie ma wykazu transakcji.")));

    kwiecien();
    TwoxTempList faktury;
    FakturyWDTOkresu(vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30), faktury);
    TwoxVAT_UE korekta(faktury, vatUeDzien(2026, 4, 1), vatUeDzien(2026, 4, 30));
    // This declaration has the April rows, so the exception below can come only from its being a
    // correction.
    korekta.SetKorekta(true);
    EXPECT_EQ(korekta.CelZlozenia(), QStringLiteral("2"));
    EXPECT_ANY_THROW(korekta.PrzygotujXML());
    EXPECT_TRUE(korekta.DeklaracjaXML().isEmpty()) << "no file the schema would refuse";
}

TEST_F(VatUeTest, OkresPrzezDwaLataNieMaRokuIMiesiaca)
{
    TwoxTempList pusta;
    // The year is given only when both ends of the period share it, and the month only when both
    // lie in the same one. Here neither holds, and the file name simply leaves those two parts
    // out: VAT_UE_1_1_ instead of VAT_UE_2026_4_1_1_.
    TwoxVAT_UE d(pusta, vatUeDzien(2025, 12, 1), vatUeDzien(2026, 1, 31));
    EXPECT_TRUE(d.Rok().isEmpty());
    EXPECT_TRUE(d.Miesiac().isEmpty());
    EXPECT_TRUE(d.NazwaPliku().startsWith(QStringLiteral("VAT_UE_1_1_"))) << d.NazwaPliku().toStdString();
    // January to March 2026 shares the year but not the month, so only the year remains.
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
    // Writing leaves the position at the end of the stream; without going back to 0 there would be
    // nothing to read.
    s.Seek(0);
    TwoxVAT_UE wczytana;
    wczytana.LoadFromStream(s);
    ASSERT_EQ(wczytana.IlePozycji(), 2);
    EXPECT_EQ(wczytana.KwotaPozycji(0), QStringLiteral("1501"));
    EXPECT_EQ(wczytana.NumerPozycji(1), QStringLiteral("U12345678"));
    // The dashes are removed before comparing, so the test does not depend on whether the number
    // is kept with or without them.
    EXPECT_EQ(wczytana.NIPpodatnika().remove(QLatin1Char('-')), QStringLiteral("5260250274"));
    EXPECT_TRUE(wczytana.JestUPO());

    // a stream cut inside the rows is an error, never rows made up
    const QByteArray bajty = s.Data();
    TwoxStream uciety;
    // The rows are written after the common part of a declaration, so dropping the last 5 bytes
    // leaves the row count whole but cuts short the data it promises.
    uciety.WriteBuffer(bajty.constData(), bajty.size() - 5);
    uciety.Seek(0);
    TwoxVAT_UE zla;
    EXPECT_ANY_THROW(zla.LoadFromStream(uciety));
}

// May 2026 as the register holds it once its documents are booked: a supply in euro at the
// invoice's rate and a smaller one to the same buyer (one row, its total rounded once), an
// acquisition from a Czech supplier, services under art. 100 ust. 1 pkt 4 to a French taxpayer,
// the second taxpayer's supply of a triangular transaction (K_11, TT_D), a WDT invoice not yet
// booked, and a domestic sale that the summary does not count. Figures worked out by hand:
//   4 000 EUR x 4,2315 = 16 926,00 zł, + 1 000,50 zł = 17 926,50 -> 17 927 (C, DE)
//   8 450,00 zł net of the acquisition (D, CZ); 3 000,00 zł of services (E, FR)
//   5 000,00 zł triangular (C, AT, mark 2); 500 EUR x 4,00 = 2 000,00 zł WDT invoice (C, AT, mark 1)
TEST_F(VatUeTest, DeklaracjaMiesiacaZEwidencjiVATCzesciCDE)
{
    TFaktura* eur = dokument(new TFaktura(), vatUeDzien(2026, 5, 12), QStringLiteral("FV/1/05/2026"), QStringLiteral("Kunde GmbH"),
                             QStringLiteral("DE814753264"), "4000", "0", v7_WDT);
    // Currency and rate are set before ksieguj, because the register takes over the amounts at
    // booking. The totals are marked as out of date so that they are worked out again with the new
    // rate.
    eur->SetWaluta(22);
    eur->SetKurs(Zl("4.2315"));
    eur->SetWynikiAktualne(false);
    ksieguj(eur);
    // The same number as above but with spaces: it must be recognised as the same buyer and join
    // the first row, not open a second one.
    zaksieguj(new TFaktura(), QStringLiteral("FV/2/05/2026"), QStringLiteral("Kunde GmbH"), QStringLiteral("DE 814 753 264"),
              "1000.50", "0", v7_WDT);
    // The line has a 23% rate, yet the row expected is 8450: the summary takes the net amount.
    zaksieguj(new TFaZakupKoszt(), QStringLiteral("Z/1/05/2026"), QStringLiteral("Dodavatel s.r.o."),
              QStringLiteral("CZ25741365"), "8450", "23", v7_WNT);
    zaksieguj(new TFaktura(), QStringLiteral("FV/3/05/2026"), QStringLiteral("Conseil SARL"), QStringLiteral("FR40303265045"),
              "3000", "0", v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4);
    zaksieguj(new TFaktura(), QStringLiteral("FV/4/05/2026"), QStringLiteral("Handel GmbH"), QStringLiteral("ATU12345678"),
              "5000", "0", v7_p11_poza_terytorium_kraju, QStringLiteral("TT_D"));
    zaksieguj(new TFaktura(), QStringLiteral("FV/5/05/2026"), QStringLiteral("Sklep"), QStringLiteral("5260001246"), "700",
              "23", v7_p19_p20_kraj_stawka_23);
    // 500 EUR x 4,00 = 2 000 zł: the invoice's total in złoty, converted once
    TFaktura* euroWDT = wdt(vatUeDzien(2026, 5, 20), "500.00", QStringLiteral("ATU12345678"), QStringLiteral("AT"));
    euroWDT->SetWaluta(22);
    euroWDT->SetKurs(Zl("4"));
    euroWDT->SetWynikiAktualne(false);

    TwoxVAT_UE* d = NowaDeklaracjaVAT_UE(vatUeDzien(2026, 5, 1), vatUeDzien(2026, 5, 31));
    ASSERT_NE(d, nullptr) << ostatniKomunikat().toStdString();
    // Parts follow one another as C, D, E. Within C the rows from the register come first, in the
    // order of booking, and the invoice not yet booked comes after them.
    EXPECT_EQ(wiersze(*d), QStringList({QStringLiteral("C DE 814753264 17927 1"), QStringLiteral("C AT U12345678 5000 2"),
                                        QStringLiteral("C AT U12345678 2000 1"), QStringLiteral("D CZ 25741365 8450 1"),
                                        QStringLiteral("E FR 40303265045 3000 -")}));
    // 17927 + 5000 + 2000 + 8450 + 3000 = 36377; the sum runs over all three parts.
    EXPECT_EQ(d->Suma(), Zl("36377"));

    const QString xml = d->DeklaracjaXML();
    EXPECT_EQ(xml.count(QStringLiteral("<Grupa1>")), 3);
    EXPECT_EQ(xml.count(QStringLiteral("<Grupa2>")), 1);
    EXPECT_EQ(xml.count(QStringLiteral("<Grupa3>")), 1);
    for (const char* element : {"<P_Na>CZ</P_Na>", "<P_Nb>25741365</P_Nb>", "<P_Nc>8450</P_Nc>", "<P_Nd>1</P_Nd>",
                                "<P_Ua>FR</P_Ua>", "<P_Ub>40303265045</P_Ub>", "<P_Uc>3000</P_Uc>", "<P_Dc>17927</P_Dc>",
                                "<P_Dd>2</P_Dd>"})
        EXPECT_TRUE(xml.contains(QString::fromLatin1(element))) << element << "\n" << xml.toStdString();
    // the parts stand in the schema's order
    EXPECT_LT(xml.lastIndexOf(QStringLiteral("<Grupa1>")), xml.indexOf(QStringLiteral("<Grupa2>")));
    // Together with the line above this fixes the order: the last Grupa1 before Grupa2, and Grupa2
    // before Grupa3. The schema describes a sequence, so groups in another order would be refused.
    EXPECT_LT(xml.indexOf(QStringLiteral("<Grupa2>")), xml.indexOf(QStringLiteral("<Grupa3>")));
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_TRUE(zgodnyZeSchematem(xml));
}

// A month whose register holds only an acquisition still has its summary: no WDT invoice is
// needed; one that holds only domestic sales has none.
TEST_F(VatUeTest, SamoNabycieWystarczyAKrajowaSprzedazNie)
{
    zaksieguj(new TFaktura(), QStringLiteral("FV/5/05/2026"), QStringLiteral("Sklep"), QStringLiteral("5260001246"), "700",
              "23", v7_p19_p20_kraj_stawka_23);
    // The register is not empty here, so the domestic sale itself has to be passed over.
    EXPECT_ANY_THROW(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 5, 1), vatUeDzien(2026, 5, 31)));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie znalazłem żadnych transakcji wewnątrzwspólnotowych")));
    zaksieguj(new TFaZakupKoszt(), QStringLiteral("Z/1/05/2026"), QStringLiteral("Dodavatel s.r.o."),
              QStringLiteral("CZ25741365"), "8450", "23", v7_WNT);
    // No answer to the second-declaration question is prepared, as the refused attempt above is
    // expected to have stored nothing for this month.
    TwoxVAT_UE* d = NowaDeklaracjaVAT_UE(vatUeDzien(2026, 5, 1), vatUeDzien(2026, 5, 31));
    ASSERT_NE(d, nullptr) << ostatniKomunikat().toStdString();
    EXPECT_EQ(wiersze(*d), QStringList{QStringLiteral("D CZ 25741365 8450 1")});
}

// A booked WDT invoice counts once: from its register entry, not again as an invoice.
TEST_F(VatUeTest, FakturaWDTZaksiegowanaLiczySieRaz)
{
    auto* f = new TFakturaWDT();
    zaksieguj(f, QStringLiteral("WDT/1/05/2026"), QStringLiteral("Kunde GmbH"), QStringLiteral("DE814753264"), "1200", "0",
              v7_WDT);
    TTransakcjeVAT_UE t;
    // The count is checked before the rows are merged. In the declaration a double reading would
    // still give one row and show up only as 2400 in place of 1200.
    EXPECT_EQ(TransakcjeVAT_UEOkresu(vatUeDzien(2026, 5, 1), vatUeDzien(2026, 5, 31), t), 1);
    TwoxVAT_UE* d = NowaDeklaracjaVAT_UE(vatUeDzien(2026, 5, 1), vatUeDzien(2026, 5, 31));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(wiersze(*d), QStringList{QStringLiteral("C DE 814753264 1200 1")});
}

// One counterparty as it comes in from a document, and either the row it should give or nullptr
// when the form cannot take it.
struct KontrahentUECase {
    const char* opis;
    TCzescVAT_UE czesc;
    const char* kraj;
    const char* numer;
    const char* wiersz;   // nullptr: refused
};

// What the form takes as the counterparty: an EU country other than Poland by its VAT prefix
// (Greece EL), and 1 to 12 capitals, digits, '+' or '*' (the schema's TNrVatUE); Northern Ireland
// (XI) for goods only.
TEST_F(VatUeTest, KontrahentUEJakPrzyjmujeFormularz)
{
    // Prefix, spaces and dashes go, and letters become capitals: "cz25741365" with no country
    // gives CZ and 25741365. GR turns into EL. The too long number has 13 digits against a limit
    // of 12, and "DE" alone leaves nothing once its prefix is cut.
    const KontrahentUECase przypadki[] = {
        {"numer z prefiksem i kreskami", cuDostawy, "DE", "DE 814-753-264", "C DE 814753264 100 1"},
        {"kraj z prefiksu numeru", cuNabycia, "", "cz25741365", "D CZ 25741365 100 1"},
        {"Grecja pod prefiksem VAT", cuUslugi, "GR", "EL094259216", "E EL 094259216 100 -"},
        {"Grecja bez prefiksu", cuDostawy, "EL", "094259216", "C EL 094259216 100 1"},
        {"Austria z literą U", cuDostawy, "AT", "ATU12345678", "C AT U12345678 100 1"},
        {"Irlandia Północna, towary", cuDostawy, "XI", "123456789", "C XI 123456789 100 1"},
        {"Irlandia Północna, usługi", cuUslugi, "XI", "123456789", nullptr},
        {"polski kontrahent", cuDostawy, "PL", "5260250274", nullptr},
        {"spoza Unii", cuUslugi, "US", "12-3456789", nullptr},
        {"numer za długi", cuDostawy, "DE", "1234567890123", nullptr},
        {"bez kraju i numeru", cuNabycia, "", "", nullptr},
        {"kraj bez numeru", cuDostawy, "DE", "DE", nullptr},
    };
    // A new declaration is built for every case, so rows accepted in one cannot hide a refusal in
    // the next.
    for (const KontrahentUECase& c : przypadki) {
        TwoxTempList pusta;
        TwoxVAT_UE d(pusta, vatUeDzien(2026, 5, 1), vatUeDzien(2026, 5, 31));
        const TTransakcjeVAT_UE t{{c.czesc, QString::fromLatin1(c.kraj), QString::fromLatin1(c.numer), Zl("100"), false,
                                   QStringLiteral("FV/9/05/2026")}};
        if (c.wiersz) {
            d.WczytajWykaz(t);
            EXPECT_EQ(wiersze(d), QStringList{QString::fromLatin1(c.wiersz)}) << c.opis;
        } else {
            // A refusal must name the document, so that the user knows which one to correct, and
            // must leave no row behind.
            EXPECT_ANY_THROW(d.WczytajWykaz(t)) << c.opis;
            EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("FV/9/05/2026"))) << c.opis << ostatniKomunikat().toStdString();
            EXPECT_EQ(d.IlePozycji(), 0) << c.opis;
        }
    }
}

// The date taken as today, the main window's period, an optional step to run first, and the first
// day of the month the dialog should offer. Empty dates stand for no period set.
struct MiesiacOknaCase {
    const char* opis;
    QDate dzis;
    QDate filtrOd, filtrDo;
    std::function<void()> przed;
    QDate od;
};

// The period dialog opens on the month to declare: the current one, or the one just ended while
// it has transactions and no VAT-UE; outside the main window's period, the period's month
// nearest today. The cases run in order over one register.
TEST_F(VatUeTest, OknoOkresuOtwieraSieNaMiesiacuDoZlozenia)
{
    // Filled by the second case's step through a captured reference; the check at the end of the
    // test proves that the step really ran.
    TFaktura* lutowe = nullptr;
    // February moves through three states with today fixed at 6 March: without transactions March
    // is offered, with a booked purchase February, and once its VAT-UE exists March again.
    // Reordering the cases would therefore change their results. A period wholly in the past gives
    // its last month, December 2025; one wholly in the future its first, January 2027.
    const MiesiacOknaCase przypadki[] = {
        {"luty bez transakcji", {2026, 3, 6}, {2026, 1, 1}, {2026, 12, 31}, nullptr, {2026, 3, 1}},
        {"luty do złożenia", {2026, 3, 6}, {2026, 1, 1}, {2026, 12, 31},
         [&] {
             lutowe = dokument(new TFaZakupKoszt(), vatUeDzien(2026, 2, 16), QStringLiteral("Z/1/02/2026"),
                               QStringLiteral("Dodavatel s.r.o."), QStringLiteral("CZ25741365"), "100", "23", v7_WNT);
             ksieguj(lutowe);
         },
         {2026, 2, 1}},
        {"luty już złożony", {2026, 3, 6}, {2026, 1, 1}, {2026, 12, 31},
         [] { ASSERT_NE(NowaDeklaracjaVAT_UE(vatUeDzien(2026, 2, 1), vatUeDzien(2026, 2, 28)), nullptr); }, {2026, 3, 1}},
        {"rok, dzień w maju", {2026, 5, 20}, {2026, 1, 1}, {2026, 12, 31}, nullptr, {2026, 5, 1}},
        {"okres miniony", {2026, 5, 20}, {2025, 1, 1}, {2025, 12, 31}, nullptr, {2025, 12, 1}},
        {"okres przyszły", {2026, 5, 20}, {2027, 1, 1}, {2027, 12, 31}, nullptr, {2027, 1, 1}},
        {"bez okresu", {2026, 5, 20}, {}, {}, nullptr, {2026, 5, 1}},
    };
    for (const MiesiacOknaCase& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // The clock is set before the case's step runs, so the step and the question asked
        // afterwards see the same day.
        platform::Clock::setFixed(QDateTime(c.dzis, QTime(9, 0)));
        if (c.przed)
            c.przed();
        // Both variables go in as the main window's period and come out as the month to offer; 0
        // in both means that no period is set.
        TDateTime od = c.filtrOd.isValid() ? QDateToDateTime(c.filtrOd) : 0;
        TDateTime doDnia = c.filtrDo.isValid() ? QDateToDateTime(c.filtrDo) : 0;
        MiesiacNowejDeklaracjiVAT_UE(od, doDnia);
        EXPECT_EQ(DateTimeToQDate(od), c.od);
        // The last day is found as the day before the next month's first: 2026-02-01 gives
        // 2026-03-01 and then 2026-02-28, so no month lengths are needed.
        EXPECT_EQ(DateTimeToQDate(doDnia), c.od.addMonths(1).addDays(-1));
    }
    EXPECT_NE(lutowe, nullptr);
}

// Rows of every part keep their part and mark through the store's stream; a declaration
// stored before the parts existed reads as its supplies.
TEST_F(VatUeTest, CzesciWierszyWracajaZeStrumieniaAStaryZapisToDostawy)
{
    TwoxTempList pusta;
    TwoxVAT_UE d(pusta, vatUeDzien(2026, 5, 1), vatUeDzien(2026, 5, 31));
    // One row for each part, with the triangular mark on the first alone, so a lost or shifted
    // part or mark changes the text of some row.
    d.WczytajWykaz(TTransakcjeVAT_UE{{cuDostawy, QStringLiteral("AT"), QStringLiteral("U12345678"), Zl("5000"), true, QString()},
                                     {cuNabycia, QStringLiteral("CZ"), QStringLiteral("25741365"), Zl("8450"), false, QString()},
                                     {cuUslugi, QStringLiteral("FR"), QStringLiteral("40303265045"), Zl("3000"), false, QString()}});
    TwoxStream s;
    d.SaveToStream(s);
    s.Seek(0);
    TwoxVAT_UE wczytana;
    wczytana.LoadFromStream(s);
    EXPECT_EQ(wiersze(wczytana), wiersze(d));
    // Guards the comparison above, which two empty lists would also pass.
    EXPECT_EQ(wiersze(wczytana).size(), 3);

    TwoxStream stary;
    // The qualified call writes just the part common to all declarations; the rows then follow by
    // hand in the older layout: their count, then country, number and amount, with neither part
    // nor mark.
    d.TwoxDeklaracja::SaveToStream(stary);
    stary.WriteInteger(1);
    stary.WriteWideString(QStringLiteral("DE"));
    stary.WriteWideString(QStringLiteral("123456789"));
    stary.WriteCurrency(Zl("1501"));
    stary.Seek(0);
    TwoxVAT_UE zDawna;
    zDawna.LoadFromStream(stary);
    // With no part and no mark in the record, the row is read as an ordinary supply: C with mark
    // 1.
    EXPECT_EQ(wiersze(zDawna), QStringList{QStringLiteral("C DE 123456789 1501 1")});

    // a part the form has not is a damaged record, never a row
    TwoxStream zly;
    d.TwoxDeklaracja::SaveToStream(zly);
    // A negative number stands where the older layout has its row count, which is how the two can
    // be told apart. The count follows, and each row then ends with a byte for the part and a flag
    // for the mark.
    zly.WriteInteger(-2);
    zly.WriteInteger(1);
    zly.WriteWideString(QStringLiteral("DE"));
    zly.WriteWideString(QStringLiteral("123456789"));
    zly.WriteCurrency(Zl("1"));
    // Everything else in this record is well formed, so the part number 7 is the one reason for
    // the reading to fail.
    zly.WriteByte(7);
    zly.WriteBoolean(false);
    zly.Seek(0);
    TwoxVAT_UE uszkodzona;
    EXPECT_ANY_THROW(uszkodzona.LoadFromStream(zly));
}

} // namespace

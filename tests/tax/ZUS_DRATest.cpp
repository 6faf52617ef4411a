// The DRA declaration: its fields from the inputs, the fill from a closed contributions month
// and the own company, its refusals, and the KEDU XML it writes: every value in the schema's
// form (amounts "1080.00", dates "yyyy-mm-dd", the title code "0510"), texts escaped, and the
// file valid against the KEDU 5.7 schema.
#include "RyczaltFixture.h"

#include "core/woxDane.h"
#include "shell/woxAplikacja.h"
#include "tax/woxDef_ZUS_DRA.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace {

// Fixture that puts one known taxpayer in place and clears what would outlive a test: the hooks,
// the declarations base and the application object. Tests get their input month from
// zamknieteSkladki and run the external validator through narzedzie.
class ZUS_DRATest : public RyczaltTest {
protected:
    void SetUp() override
    {
        RyczaltTest::SetUp();
        ZarejestrujZUS_DRA();
        // The hooks are global, so they return to their defaults both before and after a test; a
        // replacement left behind would otherwise act in the next one.
        ZUS_DRAHooks = TZUS_DRAHooks();
        WoxApplication()->SetNazwaProgramu(QStringLiteral("woxvelto"));
        TDane* d = DomyslnyUzytkownik()->Dane();
        DomyslnyUzytkownik()->Lock();
        // The ampersand exercises the escaping: the record keeps it as typed, while the XML must
        // carry it as an entity.
        d->SetFirma(QStringLiteral("Kowalski & Syn"));
        d->SetNazwisko(QStringLiteral("Kowalski"));
        d->SetImie(QStringLiteral("Jan"));
        d->SetPESEL(QStringLiteral("80010112345"));
        d->SetRegon(QStringLiteral("012345678"));
        d->SetDowod(QStringLiteral("ABC123456"));
        // A one-digit day tells the two date forms apart: the record shows "1-01-1980", the XML
        // "1980-01-01".
        d->SetDataUrodzenia(EncodeDateTime(1980, 1, 1));
        DomyslnyUzytkownik()->Unlock();
    }
    void TearDown() override
    {
        ZUS_DRAHooks = TZUS_DRAHooks();
        // After this the next BazaZUS_DRA() call builds a new base object, so no declaration in
        // memory passes from one test to another.
        delete BazaX1WgNumeru(baza_ZUSDRA);
        ZwolnijWoxApplication();
        RyczaltTest::TearDown();
    }
    // A closed contributions month of July 2024 with its amounts, the book on the tax scale.
    TSkladkiZUS* zamknieteSkladki()
    {
        TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2024, 7, 1));
        z->Lock();
        z->SetKsiazka(true);
        z->SetPodstawaSpoleczne(Zl("4694.40"));
        z->SetPodstawaChorobowe(Zl("4694.40"));
        z->SetPodstawaWypadkowe(Zl("4694.40"));
        // The accident contribution below follows from this rate: 1.67% of 4694.40 is 78.396,
        // entered as 78.40. The amounts are entered by hand, so a change of base or rate means
        // changing them too, along with the totals expected in the XML test.
        z->SetProcentWypadkowe(Zl("1.67"));
        z->SetEmerytalne(Zl("916.35"));
        z->SetRentowe(Zl("375.55"));
        z->SetChorobowe(Zl("115.01"));
        z->SetWypadkowe(Zl("78.40"));
        z->SetFunduszPracy(Zl("115.01"));
        z->SetZdrowotne(Zl("381.78"));
        // ZeSkladek refuses a month that is not closed, so without this flag the tests using this
        // helper would end in an exception.
        z->Set_Zamkniety(true);
        z->Unlock();
        return z;
    }
    // Runs an external program and returns its output with the exit code appended as a last line,
    // so a failed expectation can print the whole story. Callers search the text and do not test
    // the exit code.
    static QString narzedzie(const QString& program, const QStringList& args, const QStringList& env = {})
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Entries have the form NAME=value and add to or replace the inherited environment. The
        // second section() takes everything after the first '=', so a value that itself contains
        // '=' stays whole.
        for (const QString& kv : env)
            e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(e);
        // xmllint writes its verdict to the error channel; without merging, readAll() would not
        // return it.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAll()) + QStringLiteral("\nexit=") + QString::number(p.exitCode());
    }
};

TEST_F(ZUS_DRATest, NumerOkresITotals)
{
    std::unique_ptr<TZUS_DRA> d(TZUS_DRA::Utworz());
    EXPECT_EQ(d->_Numer(), 1);
    EXPECT_EQ(d->_Termin(), 6);
    EXPECT_EQ(d->_Ubezpieczonych(), 1);
    d->Set_Rok(2024);
    d->Set_Miesiac(7);
    // The number 1 is padded to two digits, and year 2024 with month 7 gives "2024-07".
    EXPECT_EQ(d->Ip2p1_NN(), QStringLiteral("01"));
    EXPECT_EQ(d->Ip2p2_RRRRMM(), QStringLiteral("2024-07"));
    EXPECT_EQ(d->Status(), QStringLiteral("otwarta"));

    // The social total adds the insured's and the payer's parts: 916.35 + 375.55 + 10.00 + 115.01
    // + 78.40 = 1495.31. Health adds 381.78 and the two funds 115.01 + 4.69 = 119.70, which makes
    // 1996.79 to pay.
    d->Set_EmerytalneUbezpieczony(Zl("916.35"));
    d->Set_RentoweUbezpieczony(Zl("375.55"));
    d->Set_EmerytalnePlatnik(Zl("10.00"));
    d->Set_ChoroboweUbezpieczony(Zl("115.01"));
    d->Set_WypadkowePlatnik(Zl("78.40"));
    d->Set_ZdrowotneUbezpieczony(Zl("381.78"));
    d->Set_FP(Zl("115.01"));
    d->Set_FGSP(Zl("4.69"));
    EXPECT_EQ(d->IVp37_SpoleczneDoZaplaty(), Zl("1495.31"));
    EXPECT_EQ(d->IXp2_DoZaplaty(), d->IVp37_SpoleczneDoZaplaty() + d->VIp7_Zdrowotne() + d->VIIp3_FP_FGSP());
    EXPECT_EQ(d->IXp2_DoZaplaty(), Zl("1996.79"));
    EXPECT_EQ(d->IXp1_DoZwrotu(), Currency());

    // the identifier is fixed by its first reading
    const QString id = d->idDokumentu();
    EXPECT_EQ(id.size(), 10);
    EXPECT_EQ(d->idDokumentu(), id);

    // The flag is set as a bool but read back as the word "true" or "false", the form in which it
    // stands in the XML. Formula() takes its text from the flag that is set.
    d->Set_XIp5_KsiazkaLiniowy(true);
    EXPECT_EQ(d->XIp5_KsiazkaLiniowy(), QStringLiteral("true"));
    EXPECT_EQ(d->XIp1_KsiazkaWgSkali(), QStringLiteral("false"));
    EXPECT_EQ(d->Formula(), QStringLiteral("książka, liniowo"));
    d->SetZamknieta(true);
    EXPECT_EQ(d->Status(), QStringLiteral("zamknięta"));
    // A receipt date outranks the closed flag: the declaration is still closed, yet its status now
    // reads as submitted.
    d->SetDataUPO(EncodeDateTime(2024, 8, 10));
    EXPECT_EQ(d->Status(), QStringLiteral("złożona"));
}

TEST_F(ZUS_DRATest, OdmowyTworzeniaIWypelnienia)
{
    // June 2024 is never closed here, which is the sole reason for the refusal and its message.
    TSkladkiZUS* otwarte = TSkladkiZUS::ZaMiesiac(EncodeDateTime(2024, 6, 1));
    EXPECT_THROW(TZUS_DRA::ZeSkladek(otwarte), std::exception);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Składki muszą być zamknięte."))) << ostatniKomunikat().toStdString();
    EXPECT_THROW(TZUS_DRA::ZeSkladek(nullptr), std::exception);

    std::unique_ptr<TZUS_DRA> d(TZUS_DRA::Utworz());
    d->Set_Rok(2021);
    d->Set_Miesiac(12);
    // The period is checked before anything is copied, as the NIP still empty after the exception
    // shows.
    EXPECT_THROW(d->WstawZeSkladek(), std::exception);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Daty są poza dopuszczalnym zakresem."))) << ostatniKomunikat().toStdString();
    EXPECT_TRUE(d->_NIP().isEmpty());

    // a declined contributions editor changes nothing
    d->Set_Rok(2024);
    d->Set_Miesiac(7);
    // The period is acceptable now, so the editor is reached. Its false answer ends the fill
    // quietly, without an exception, and leaves the fields empty.
    SkladkiZUSHooks.Okno = [](TSkladkiZUS&) { return false; };
    d->WstawZeSkladek();
    EXPECT_TRUE(d->_NIP().isEmpty());
    EXPECT_TRUE(d->_KodTytulu1().isEmpty());
}

TEST_F(ZUS_DRATest, XMLZamknietegoMiesiacaJestZgodneZeSchematem)
{
    TSkladkiZUS* z = zamknieteSkladki();
    // The hook accepts every time and counts its calls: ZeSkladek must open the contributions
    // editor exactly once, even for a month already closed.
    int edycji = 0;
    SkladkiZUSHooks.Okno = [&](TSkladkiZUS&) { return ++edycji > 0; };
    std::unique_ptr<TZUS_DRA> d(TZUS_DRA::ZeSkladek(z));
    EXPECT_EQ(edycji, 1);
    EXPECT_EQ(d->_NazwaSkrocona(), QStringLiteral("Kowalski & Syn"));
    // The record keeps the title code with a space; GetXML has to drop it to give "0510".
    EXPECT_EQ(d->_KodTytulu1(), QStringLiteral("05 10"));
    EXPECT_EQ(d->IIp9_DataUrodzenia(), QStringLiteral("1-01-1980")) << "the stored field keeps its own form";
    EXPECT_EQ(d->Formula(), QStringLiteral("książka, wg skali"));

    // Totals to be found in the text: social 916.35 + 375.55 + 115.01 + 78.40 = 1485.31, then with
    // health 381.78 and the labour fund 115.01 it comes to 1982.10. The search is for fragments
    // anywhere in the file, so it does not prove which block a repeated tag such as p1 belongs to.
    const QString xml = d->GetXML();
    ASSERT_FALSE(xml.isEmpty());
    // the schema's forms, not the locale's or the record's
    for (const char* oczekiwane : {"<p6>Kowalski &amp; Syn</p6>", "<p9>1980-01-01</p9>", "<p1>0510</p1>", "<p37>1485.31</p37>",
                                   "<p3>1.67</p3>", "<p2>1982.10</p2>", "<p1>0.00</p1>", "<p2><p1>01</p1><p2>2024-07</p2></p2>",
                                   "<p1>5260001246</p1>", "<p1>true</p1>"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(oczekiwane))) << oczekiwane << "\n" << xml.toStdString();
    // No input value contains a square bracket, so one found here can only come from the template.
    EXPECT_FALSE(xml.contains(QStringLiteral("["))) << "every placeholder is filled";
    EXPECT_FALSE(xml.contains(QStringLiteral("<p5></p5>"))) << "an item without a value is left out";

    // The content checks above have already run, so a machine without xmllint loses just the
    // schema check.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    const QString plik = folder + QStringLiteral("DRA.xml");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    // Closing flushes the buffered text; xmllint is a separate process and must find the file
    // complete.
    f.close();
    const QString schematy = QStringLiteral(WOX_SOURCE_DIR "/data/schemas/zus-dra/");
    // With --nonet nothing is fetched from the network, so schemas that the main one refers to by
    // web address have to be resolved through the local catalog named in XML_CATALOG_FILES.
    const QString wynik = narzedzie(QStringLiteral("xmllint"),
                                    {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                                     schematy + QStringLiteral("kedu_5_7.xsd"), plik},
                                    {QStringLiteral("XML_CATALOG_FILES=") + schematy + QStringLiteral("catalog.xml")});
    // xmllint reports "validates" on success and "fails to validate" otherwise, so the final "s"
    // keeps the two apart.
    EXPECT_TRUE(wynik.contains(QStringLiteral("validates"))) << wynik.toStdString();
    // the official test file validates the same way: the check itself is sound
    const QString wzor = narzedzie(QStringLiteral("xmllint"),
                                   {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"),
                                    schematy + QStringLiteral("kedu_5_7.xsd"),
                                    QStringLiteral(WOX_SOURCE_DIR "/tests/reference/zus-dra/DRA.xml")},
                                   {QStringLiteral("XML_CATALOG_FILES=") + schematy + QStringLiteral("catalog.xml")});
    EXPECT_TRUE(wzor.contains(QStringLiteral("validates"))) << wzor.toStdString();
}

TEST_F(ZUS_DRATest, KwotyWPostaciSchematu)
{
    // Two decimals with a point, whatever the input had. The 0.005 row fixes how a half is
    // rounded: up to 0.01, where rounding to the even digit would give 0.00.
    const struct {
        const char* kwota;
        const char* tekst;
    } przypadki[] = {{"1080", "1080.00"}, {"0", "0.00"}, {"0.5", "0.50"}, {"1234567.891", "1234567.89"}, {"0.005", "0.01"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(KwotaKEDU(Zl(p.kwota)), QString::fromLatin1(p.tekst)) << p.kwota;
}

TEST_F(ZUS_DRATest, DeklaracjaPrzezMagazyn)
{
    TSkladkiZUS* z = zamknieteSkladki();
    SkladkiZUSHooks.Okno = [](TSkladkiZUS&) { return true; };
    TZUS_DRA* d = TZUS_DRA::ZeSkladek(z);
    BazaZUS_DRA()->AddItem(d);
    // The identifier and the total are read before the base is deleted, so d need not be touched
    // afterwards.
    const QString guid = d->sGUID();
    const Currency doZaplaty = d->IXp2_DoZaplaty();
    // Dropping the base object forces the next call to load from storage; otherwise the checks
    // could pass on the object still in memory.
    delete BazaX1WgNumeru(baza_ZUSDRA);
    TBazaX1* baza = BazaZUS_DRA();
    ASSERT_EQ(baza->Count(), 1);
    auto* r = dynamic_cast<TZUS_DRA*>(baza->GetItem(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sGUID(), guid);
    EXPECT_EQ(r->IXp2_DoZaplaty(), doZaplaty);
    EXPECT_EQ(r->Ip2p2_RRRRMM(), QStringLiteral("2024-07"));
}

} // namespace

// The X1 store's two exports and the party record as XML: the fields a client record writes
// by their kind, the read-back that clears what a text does not name, the store XML named by
// its slug with one element per object holding the filled client fields, and the JSON file.
#include "KontrahenciAdmina.h"
#include "admin/woxDef_Dane2.h"
#include "admin/woxEksportBazyX1.h"
#include "core/woxXmlDoc.h"
#include "platform/Processes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

namespace {

class EksportBazyX1 : public ::testing::Test, protected admintest::KontrahenciAdmina {
protected:
    void SetUp() override { start(); }
    void TearDown() override
    {
        // The store goes before stop() lets go of the identity its file belongs to. Tests that
        // open no store leave the pointer null, and deleting null does nothing.
        delete sklep;
        stop();
    }
    // A store of its own named "Faktury KSEF", three clients with a company name and a NIP.
    TBazaX1* trzyFirmy()
    {
        sklep = TBazaX1::CreateWczytaj(0, folder + QStringLiteral("Faktury KSEF.wox"));
        const QStringList firmy{QStringLiteral("Alfa"), QStringLiteral("Żółw Łódzki S.A."), QStringLiteral("Gamma & Syn")};
        const QStringList nipy{QStringLiteral("5260250274"), QStringLiteral("7740001454"), QStringLiteral("1234563218")};
        for (int i = 0; i < 3; ++i) {
            auto* k = new TKontrahent(0, nullptr);
            TDane2 czysty;
            // A blank TDane2 is assigned over the new record's data first, so that company and NIP
            // are its only filled fields. The XML test relies on this when it expects exactly two
            // child elements for each object.
            k->Dane()->AssignFrom(czysty);
            k->Dane()->SetFirma(firmy.at(i));
            k->Dane()->SetNIP(nipy.at(i));
            // The record is handed over here: the fixture keeps no pointer to it and deletes just
            // the store.
            sklep->AddItem(k);
        }
        return sklep;
    }
    TBazaX1* sklep = nullptr;
};

} // namespace

TEST(Dane2, FieldsAreWrittenByTheirKindAndOnlyWhenFilled)
{
    // The values cover the kinds a field can have: text with outer blanks, text of blanks alone, a
    // true and a false flag, and a number. Blank text and the false flag must leave no element
    // behind.
    TDane2 d;
    d.SetFirma(QStringLiteral("  ACME  "));
    d.SetMiasto(QStringLiteral("   "));
    d.SetOsobaFizyczna(true);
    d.SetCena2(false);
    d.SetTerminPlatnosci(14);
    const QStringList pola = d.ListaPol();
    EXPECT_TRUE(pola.contains(QStringLiteral("TerminPlatnosci=14")));
    EXPECT_TRUE(pola.contains(QStringLiteral("OsobaFizyczna=1")));
    // Searching the joined text for the key with its "=" catches the field whatever value it would
    // carry.
    EXPECT_FALSE(pola.join(QLatin1Char('\n')).contains(QStringLiteral("Cena2=")));
    EXPECT_FALSE(pola.join(QLatin1Char('\n')).contains(QStringLiteral("Nazwa=")));

    TXmlDocument doc;
    TXmlNode* e = doc.NewRoot(QStringLiteral("e"));
    d.ZapiszPola(e);
    // An ASSERT, because the next line dereferences the node.
    ASSERT_TRUE(e->FindChild(QStringLiteral("Firma")));
    EXPECT_EQ(e->FindChild(QStringLiteral("Firma"))->Value, QStringLiteral("ACME"));
    EXPECT_EQ(e->FindChild(QStringLiteral("Miasto")), nullptr) << "a field of blanks is left out";
    EXPECT_EQ(e->FindChild(QStringLiteral("OsobaFizyczna"))->Value, QStringLiteral("1"));
    EXPECT_EQ(e->FindChild(QStringLiteral("Cena2")), nullptr);
}

TEST(Dane2, ReadingATextSetsWhatItNamesAndClearsTheRest)
{
    TDane2 d;
    d.SetFirma(QStringLiteral("Stara firma"));
    d.SetOsobaFizyczna(true);
    d.SetTerminPlatnosci(30);
    // The fields stand inside a doubled TDane2 element, and the unknown element is skipped without
    // an error. Each field set above but missing here returns to its empty value: text to "", the
    // flag to false, the number 30 to 0.
    d.WczytajXML(QStringLiteral("<TDane2><TDane2><NIP>123</NIP><Nieznane>x</Nieznane></TDane2></TDane2>"));
    EXPECT_EQ(d.NIP(), QStringLiteral("123"));
    EXPECT_TRUE(d.Firma().isEmpty());
    EXPECT_FALSE(d.OsobaFizyczna());
    EXPECT_EQ(d.TerminPlatnosci(), 0);

    TDane2 kopia;
    d.SetFirma(QStringLiteral("Zażółć <gęślą> & jaźń"));
    d.SetCena3(true);
    // A round trip: what DoXML writes must read back equal, markup characters and Polish letters
    // included. The NIP 123 is still in d from the read above.
    kopia.WczytajXML(d.DoXML());
    EXPECT_EQ(kopia.Firma(), QStringLiteral("Zażółć <gęślą> & jaźń"));
    EXPECT_EQ(kopia.NIP(), QStringLiteral("123"));
    EXPECT_TRUE(kopia.Cena3());
    // The NIP element is not closed before its parent ends, so the text is not well-formed and the
    // read throws instead of taking part of it.
    EXPECT_THROW(kopia.WczytajXML(QStringLiteral("<TDane2><NIP>1</TDane2>")), Exception);
}

TEST_F(EksportBazyX1, TheStoreXmlIsNamedByItsSlugAndHoldsTheClientFieldsOfEachObject)
{
    TBazaX1* b = trzyFirmy();
    // The slug comes from the store's name with small letters and a hyphen for the blank: "Faktury
    // KSEF" becomes "faktury-ksef". It must work as an XML element name, which cannot hold a
    // blank.
    EXPECT_EQ(NazwaXMLBazy(*b), QStringLiteral("faktury-ksef"));
    const QString text = EksportBazyDoXML(*b);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\""))) << text.left(60).toStdString();
    TXmlDocument doc;
    doc.LoadFromBytes(text.toUtf8());
    ASSERT_TRUE(doc.Root());
    EXPECT_EQ(doc.Root()->Name, QStringLiteral("faktury-ksef"));
    ASSERT_EQ(doc.Root()->ElementCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TXmlNode* o = doc.Root()->Elements(i);
        EXPECT_EQ(o->Name, QStringLiteral("TKontrahent"));
        // Stops the test before the elements are indexed; a count other than 2 means that an empty
        // field was written or a filled one lost.
        ASSERT_EQ(o->ElementCount(), 2) << text.toStdString();
        EXPECT_EQ(o->Elements(0)->Name, QStringLiteral("Firma"));
        EXPECT_EQ(o->Elements(1)->Name, QStringLiteral("NIP"));
    }
    EXPECT_EQ(doc.Root()->Elements(1)->Elements(0)->Value, QStringLiteral("Żółw Łódzki S.A."));

    const QString file = folder + QStringLiteral("eksport.xml");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    // A second parser, independent of TXmlDocument, must accept the same text.
    const platform::ProcessResult r = platform::runProgram(QStringLiteral("/usr/bin/xmllint"), {QStringLiteral("--noout"), file});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
}

TEST_F(EksportBazyX1, TheJsonExportWritesEveryObjectIntoAFileThatParses)
{
    TBazaX1* b = trzyFirmy();
    // The default path keeps the store's whole file name and adds ".json" to it. The export below
    // goes to a path the test chooses.
    EXPECT_TRUE(PlikJSONBazy(*b).endsWith(QStringLiteral("/Faktury KSEF.wox.json")));
    const QString file = folder + QStringLiteral("Faktury KSEF.json");
    const TExportDataSetResult r = EksportBazyDoJSON(*b, file);
    ASSERT_TRUE(r.Ok) << r.Komunikaty.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(doc.isArray());
    EXPECT_EQ(doc.array().size(), 3);
}

// The information after the export names the file's real size: a JSON file of a large store
// passes 2 and 4 GiB, where a 32-bit size turned negative or small.
TEST_F(EksportBazyX1, TheSavedJsonMessageShowsTheSizeOfALargeFile)
{
    // The shift is done in 64 bits, and the products below stay 64-bit too: 2 * GiB is already one
    // more than a signed 32-bit integer holds.
    const qint64 GiB = qint64(1) << 30;
    // The cases lie on both sides of the 32-bit limits. 2.5 GiB is 2684354560 bytes, above
    // 2147483647, so a signed 32-bit size would be negative; 5 GiB cut to 32 bits leaves
    // 1073741824 and would read as 1 GB.
    const struct {
        qint64 bajtow;
        const char* rozmiar;
    } przypadki[] = {
        {3 * 1024, "3 KB"},
        {2 * GiB + GiB / 2, "2,5 GB"},
        {5 * GiB, "5 GB"},
    };
    for (const auto& p : przypadki) {
        const QString file = folder + QStringLiteral("Duża baza.json");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.resize(p.bajtow));   // sparse: takes no disk space
        f.close();
        TExportDataSetResult r;
        r.Ok = true;
        r.Ile = 1234;
        const QString text = KomunikatEksportuJSON(file, r);
        EXPECT_EQ(text, QString(QStringLiteral("Plik JSON został zapisany. \r\n") + file + QStringLiteral(" \r\n") +
                                QString::fromUtf8(p.rozmiar) + QStringLiteral(" \r\nIlość pozycji: 1234")))
            << p.bajtow;
        QFile::remove(file);
    }

    // Ok is left as constructed, which selects the failure text. The 300 equal characters make the
    // cut measurable: a run of 200 must be there, a run of 256 must not.
    TExportDataSetResult nieudany;
    nieudany.Komunikaty = QString(300, u'x');
    const QString text = KomunikatEksportuJSON(folder + QStringLiteral("brak.json"), nieudany);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Plik JSON nie został zapisany."))) << text.toStdString();
    // the writer's report is cut to 255 characters
    EXPECT_TRUE(text.contains(QString(200, u'x')));
    EXPECT_FALSE(text.contains(QString(256, u'x')));
}

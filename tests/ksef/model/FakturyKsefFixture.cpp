/*
 * Builds trade documents in a controlled environment and checks the invoice XML made from them.
 * SetUp routes identity, settings and time through hooks before it registers the document classes,
 * so a test body starts with these in place, and TearDown deletes the stores. A test usually takes
 * an invoice from faktura, adds lines with linia, and hands the resulting XML tree to
 * oczekujPoprawnej or dzieciFa. Amounts are written as text and pass through KwotaKsef, which
 * avoids floating point.
 */
#include "FakturyKsefFixture.h"

#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxXMLlib.h"
#include "documents/woxWplaty.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "platform/Clock.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

namespace {

// Reads give false, zero or an empty string and writes are dropped, so a value set through this
// object cannot be read back.
class KsefUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int) override { return false; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return QString(); }
    void SetStr(int, const QString&) override {}
};

} // namespace

Currency KwotaKsef(const char* text)
{
    const QString s = QString::fromLatin1(text);
    // The sign is taken off first because the whole part of "-0.76" would parse as plain 0 and
    // lose it.
    const bool minus = s.startsWith(QLatin1Char('-'));
    const QStringList czesci = s.mid(minus ? 1 : 0).split(QLatin1Char('.'));
    qint64 units = czesci[0].toLongLong() * Currency::Scale;
    // The fraction is padded or cut to four digits: "0.76" adds 7600 units, and a fifth digit is
    // dropped without rounding. Only a dot separates the parts.
    if (czesci.size() > 1)
        units += czesci[1].leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
    return Currency::fromUnits(minus ? -units : units);
}

int XmllintFA3(const QByteArray& xml, QString* bledy)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (exe.isEmpty())
        return -1;
    const QString folder = woxXML_SchemaFolder() + QStringLiteral("/fa3");
    // The directory and the invoice in it are removed when this object goes out of scope, after
    // xmllint has read the file.
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("faktura.xml"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    out.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With --nonet below, schema imports cannot be fetched, so they have to resolve through this
    // catalog.
    env.insert(QStringLiteral("XML_CATALOG_FILES"), folder + QStringLiteral("/catalog.xml"));
    p.setProcessEnvironment(env);
    p.start(exe, {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                  folder + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    if (bledy)
        *bledy = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode() == 0 ? 1 : 0;
}

void FakturyKsefTest::SetUp()
{
    AppHooks.HasMainWindow = [] { return true; };
    ScriptedMessages::instance().clear();
    const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    folder = testenv::makeDir(name) + QLatin1Char('/');
    const QString f = folder;
    // The lambdas capture copies, not the fixture, so they stay valid after this test object is
    // destroyed.
    StoreServices().FolderTozsamosci = [f] { return f; };
    StoreServices().NazwaTozsamosci = [name] { return name; };
    // Matches the issue and sale dates set in faktura; change them together.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    UstawieniaHooks.Create = [] { return new KsefUstawienia(); };
    ReleaseUstawienia();
    UstawieniaCached = TUstawieniaCache();
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujFaktury();
    // purchase and cost documents, which a received invoice can become
    ZarejestrujZakupyKoszty();
    UstawSchematFA3(QString());
}

void FakturyKsefTest::TearDown()
{
    // Deleting a null pointer does nothing, so a number that yields no store is harmless here.
    for (int numer : {BazaFakturNumer, BazaBrudnopisowNumer, BazaTowarowNumer, BazaRozliczenNumer, BazaKosztowNumer,
                      BazaZakupowNumer, 104, 105, 59, 69, 7})
        delete BazaX1WgNumeru(numer);
    ReleaseUstawienia();
    UstawieniaHooks.Create = nullptr;
    UstawieniaCached = TUstawieniaCache();
    platform::Clock::reset();
    ScriptedMessages::instance().clear();
}

// The fields are filled before the line joins the document; the returned pointer lets a test
// adjust it afterwards.
TTowar* FakturyKsefTest::linia(TFaktura& dok, const char* ilosc, const char* cena, const char* stawka, const char* id)
{
    auto* t = new TTowar(0, &dok);
    t->SetNazwa(QStringLiteral("Usługa księgowa za czerwiec"));
    t->Setjm(QStringLiteral("szt."));
    t->SetStawkaVAT(KwotaKsef(stawka));
    t->SetIdStawkiKSEF(QString::fromUtf8(id));
    t->SetIlosc(KwotaKsef(ilosc));
    t->SetCena(KwotaKsef(cena));
    dok.DodajPozycje(t);
    return t;
}

void FakturyKsefTest::sprzedawca(TDane& d)
{
    d.SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
    d.SetAdres(QStringLiteral("ul. Świętokrzyska 12"));
    d.SetKod(QStringLiteral("00-916"));
    d.SetMiasto(QStringLiteral("Warszawa"));
    d.SetKraj(QStringLiteral("Polska"));
    // The last digit is a checksum: the weighted sum of the first nine is 162, and 162 mod 11 is
    // 8. A replacement number has to satisfy the same rule.
    d.SetNIP(QStringLiteral("5261040828"));
}

void FakturyKsefTest::nabywca(TDane& d)
{
    d.SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
    d.SetAdres(QStringLiteral("ul. Długa 5"));
    d.SetKod(QStringLiteral("80-831"));
    d.SetMiasto(QStringLiteral("Gdańsk"));
    // A country code here and a full name in sprzedawca, so one invoice carries both forms.
    d.SetKraj(QStringLiteral("PL"));
    d.SetNIP(QStringLiteral("7251801126"));
}

std::unique_ptr<TFaktura> FakturyKsefTest::faktura(const TwoxClass& cls)
{
    // The class passed in has to create a TFaktura or a descendant, since the cast result is used
    // at once.
    std::unique_ptr<TFaktura> d(dynamic_cast<TFaktura*>(cls.Create(0, nullptr)));
    d->SetMaBycKSEF(true);
    d->SetNumer(QStringLiteral("FV/1/2026"));
    d->SetDataWystawienia(EncodeDateTime(2026, 6, 15));
    d->SetDataSprzedazy(EncodeDateTime(2026, 6, 15));
    sprzedawca(*d->Sprzedawca());
    nabywca(*d->Nabywca());
    return d;
}

void FakturyKsefTest::oczekujPoprawnej(const TXMLFaktura& root)
{
    // A failed ASSERT leaves only this helper; the calling test continues.
    ASSERT_TRUE(root.Przypisany());
    const TWynikWalidatorFA3 w = TwoxWalidatorFA3::WalidujFakture(root);
    EXPECT_TRUE(w.Poprawny) << w.Bledy.toStdString() << "\n" << root.XmlElementu().toStdString();
    QString bledy;
    const int lint = XmllintFA3(root.Xml(), &bledy);
    // A result of -1 skips the second check, leaving the verdict to the built-in validator.
    if (lint >= 0)
        EXPECT_EQ(lint, 1) << bledy.toStdString();
}

QStringList FakturyKsefTest::dzieciFa(const TXMLFaktura& root)
{
    // The element names in order, read from the written XML of the section.
    QStringList out;
    const QString xml = QString::fromUtf8(root.XmlElementu());
    // The closing bracket in the pattern keeps longer names such as FaWiersz from matching.
    // Without both tags the list is empty.
    const qsizetype od = xml.indexOf(QStringLiteral("<Fa>"));
    const qsizetype doK = xml.indexOf(QStringLiteral("</Fa>"));
    if (od < 0 || doK < 0)
        return out;
    const QString fa = xml.mid(od + 4, doK - od - 4);
    // Counts open elements inside Fa; a name is recorded only at depth 0. For <A><B>1</B></A><C/>
    // the depth goes 0, 1, 2, 1, 0 and the result is A, C.
    int glebokosc = 0;
    for (qsizetype i = 0; i < fa.size(); ++i) {
        if (fa[i] != u'<')
            continue;
        const bool zamykajacy = i + 1 < fa.size() && fa[i + 1] == u'/';
        qsizetype k = fa.indexOf(u'>', i);
        // A self-closing element has no end tag, so it must not raise the depth.
        const bool pusty = k > 0 && fa[k - 1] == u'/';
        if (zamykajacy) {
            --glebokosc;
        } else {
            if (glebokosc == 0) {
                qsizetype koniec = i + 1;
                while (koniec < fa.size() && fa[koniec] != u'>' && fa[koniec] != u' ' && fa[koniec] != u'/')
                    ++koniec;
                out << fa.mid(i + 1, koniec - i - 1);
            }
            if (!pusty)
                ++glebokosc;
        }
        i = k;
    }
    return out;
}

// Reading does not clear the log, so a second call returns the earlier messages again.
QStringList FakturyKsefTest::komunikaty()
{
    QStringList out;
    for (const auto& r : ScriptedMessages::instance().shown)
        out << r.text;
    return out;
}

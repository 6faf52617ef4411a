/*
 * Prepares the surroundings for tests of invoice editing and supplies their data. SetUp puts
 * lambdas into program-wide hooks, so that refreshes and item editor openings are counted and the
 * editor's result comes from a list; TearDown empties the hooks again. The helpers build an
 * invoice ready to be changed by a test, add goods to the store and check XML against the FA(3)
 * schema with an external tool.
 */
#include "EdytorFakturyFixture.h"

#include "core/woxDane.h"
#include "core/woxXMLlib.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "shell/woxNumerowania.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

void EdytorFakturyTest::SetUp()
{
    SprzedazTest::SetUp();
    UstawSchematFA3(QString());
    UtworzNumerowania();
    WspolneUslugi().AktualizujStany = [this](TWoxCommonObject&) { ++aktualizacje; };
    PozycjeHooks.EdytujPozycje = [this](TTowar&, TwoxSimpleObject*) {
        ++otwarciaEdytora;
        // Results are used up in order, and an empty list means true: with {false} the first
        // opening returns false and later ones true.
        return edytorPozycji.isEmpty() ? true : edytorPozycji.takeFirst();
    };
}

void EdytorFakturyTest::TearDown()
{
    // The lambdas hold this, so they must be gone before the fixture is destroyed. Hooks that
    // SetUp leaves alone are cleared too, so one set within a test does not reach the next.
    WspolneUslugi().AktualizujStany = nullptr;
    StanyMagazynoweHooks.IleRuchowDokumentu = nullptr;
    ZapomnijNumerowania();
    PozycjeHooks = TPozycjeHooks();
    RegulyDokumentowHooks.OknoFakturyKSEF = nullptr;
    RegulyDokumentowHooks.OknoFakturyKlasycznej = nullptr;
    RegulyDokumentowHooks.OknoWplat = nullptr;
    RegulyDokumentowHooks.OdsetkiFaktury = nullptr;
    RegulyDokumentowHooks.Zapytaj = nullptr;
    SprzedazTest::TearDown();
}

std::unique_ptr<TFaktura> EdytorFakturyTest::nowaKSEF(const TwoxClass& klasa)
{
    // klasa must create a TFaktura or a class derived from it; for another type the cast gives
    // null, which the next line would use.
    std::unique_ptr<TFaktura> d(dynamic_cast<TFaktura*>(klasa.Create(0, nullptr)));
    d->SetMaBycKSEF(true);
    d->SetDataWystawienia(Date());
    d->SetDataSprzedazy(Date());
    TDane* s = d->Sprzedawca();
    s->SetFirma(QStringLiteral("Żółta Łódź sp. z o.o."));
    s->SetAdres(QStringLiteral("ul. Świętokrzyska 12"));
    s->SetKod(QStringLiteral("00-916"));
    s->SetMiasto(QStringLiteral("Warszawa"));
    s->SetKraj(QStringLiteral("Polska"));
    s->SetNIP(QStringLiteral("5261040828"));
    TDane* n = d->Nabywca();
    n->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
    n->SetAdres(QStringLiteral("ul. Długa 5"));
    n->SetKod(QStringLiteral("80-831"));
    n->SetMiasto(QStringLiteral("Gdańsk"));
    n->SetKraj(QStringLiteral("PL"));
    n->SetNIP(QStringLiteral("7251801126"));
    auto* t = new TTowar(0, d.get());
    t->SetNazwa(QStringLiteral("Usługa księgowa za czerwiec"));
    t->Setjm(QStringLiteral("szt."));
    t->SetStawkaVAT(KwotaS("23"));
    t->SetCena(KwotaS("100"));
    d->DodajPozycje(t);
    t->SetIlosc(KwotaS("1"));
    return d;
}

// The name is read as UTF-8 and may hold Polish letters; ean is read as Latin-1, and the VAT rate
// is always 23.
TTowar* EdytorFakturyTest::towarMagazynu(const char* nazwa, const char* ean, const char* cena)
{
    auto* t = new TTowar();
    t->SetNazwa(QString::fromUtf8(nazwa));
    t->SetEAN(QString::fromLatin1(ean));
    t->Setjm(QStringLiteral("szt"));
    t->SetCena(KwotaS(cena));
    t->SetStawkaVAT(KwotaS("23"));
    BazaTowarow()->AddItem(t);
    return t;
}

// Returns 1 when the schema accepts the XML, 0 when it does not and -1 when xmllint is not
// installed. A caller has to tell -1 from a failure; bledy is then left untouched.
int EdytorFakturyTest::xmllint(const QByteArray& xml, QString* bledy)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (exe.isEmpty())
        return -1;
    const QString folder = woxXML_SchemaFolder() + QStringLiteral("/fa3");
    QTemporaryDir tmp;
    const QString plik = tmp.filePath(QStringLiteral("faktura.xml"));
    QFile out(plik);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    // Closed first, so that the buffered bytes are on disk when the other process opens the file.
    out.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With --nonet nothing is fetched, so the catalog is what maps the schema's outside references
    // to local files.
    env.insert(QStringLiteral("XML_CATALOG_FILES"), folder + QStringLiteral("/catalog.xml"));
    p.setProcessEnvironment(env);
    p.start(exe, {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                  folder + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"), plik});
    EXPECT_TRUE(p.waitForFinished(60000));
    // xmllint also reports success on standard error, so judge by the returned number and not by
    // whether this text is empty.
    if (bledy)
        *bledy = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode() == 0 ? 1 : 0;
}

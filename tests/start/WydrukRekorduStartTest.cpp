// A record's print in the running program. From the store administration window the side text
// carries the record's class, GUID and version even with the punch-hole margin, and a working
// copy of an invoice prints without the notice that it has not been issued; the same invoice
// printed from its own place keeps the notice and no record details. A working copy's job is
// titled "Roboczy" and the caption, in the printer's queue and in its PDF.
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "admin/ui/BazaX1.h"
#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxZmianaTozsamosci.h"
#include "start/woxStart.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Fixture that starts the program on a new identity with its main window shown, and offers helpers
// that send a print to a PDF and read the text back. Tests call doPdf before each print, because
// the target file sits in the global print state.
class WydrukRekorduPoStarcie : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZapomnijNumerowania();
        ZarejestrujProgram();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        ScriptedMessages::instance().clear();
        const QString nazwa = QStringLiteral("Firma Wydruków");
        TDane firma;
        firma.SetFirma(QStringLiteral("Wydruki Żak sp. z o.o."));
        firma.SetNIP(QStringLiteral("5260250274"));
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), &firma));
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);
        okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        // The test body must not begin while the start tabs are still opening, so SetUp waits for
        // them here.
        CzekajNaZakladkiStartowe(*okno);
        KopiaZapasowaNieNalezna();
        // Drops messages shown during the start, so the list holds only what the test itself
        // causes.
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        StanWydruku() = TStanWydruku();
        // The window goes first, while the identity, the application object and the packages it
        // was created over still exist.
        okno.reset();
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        ScriptedMessages::instance().clear();
        WoxFilesEnd();
    }
    // The next print goes to this PDF without a question.
    static QString doPdf(const QString& nazwa)
    {
        const QString plik = testenv::makeDir(QStringLiteral("druk z administracji")) + QLatin1Char('/') + nazwa;
        // Changes the shared print state and prints nothing itself. The settings stay until the
        // next call or TearDown, so a second print without a new call would aim at the same file.
        TStanWydruku& s = StanWydruku();
        s.Podglad = s.WyjsciePDF = s.PominPytanie = true;
        s.PlikPDF = plik;
        return plik;
    }
    // The page's text with every blank and line break taken out: the side text stands turned.
    static QString tekstPdf(const QString& plik)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {plik, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    }
    std::unique_ptr<TeMain_WOX> okno;
};

} // namespace

TEST_F(WydrukRekorduPoStarcie, WydrukZOknaBazyOpisujeRekordIPomijaUwageOBrudnopisie)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // trade documents print with the punch-hole margin, which leaves the side text out
    Ustawienia()->SetBool(176, true);
    // The invoice base may already be registered by the start; it is created only when the lookup
    // by number finds none.
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    if (!faktury)
        faktury = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/21/2026"));
    // The draft flag is what calls for the notice. It stays set for both prints, so the difference
    // between them comes from where the print was started.
    f->SetBrudnopis(true);
    auto* linia = new TTowar(0, f);
    linia->SetNazwa(QStringLiteral("Usługa"));
    linia->SetIlosc(Currency::fromInt(1));
    linia->SetCena(Currency::fromInt(50));
    linia->SetStawkaVAT(Currency::fromInt(23));
    f->DodajPozycje(linia);
    faktury->AddItem(f);
    // The GUID gets the same whitespace removal as the page text; the notice below is already
    // written without spaces.
    const QString guid = QString(f->sGUID()).remove(QRegularExpression(QStringLiteral("\\s")));
    const QString uwaga = QStringLiteral("Tojestwizualizacjabrudnopisufaktury.");

    const QString zAdministracji = doPdf(QStringLiteral("z administracji.pdf"));
    // The step must be registered before the administration window opens, since Administruj does
    // not return until that window is closed.
    OdpowiedzKolejnymOknom kroki{OdpowiedzKolejnymOknom::Zostaw};
    kroki.Dodaj("TeAdministratorX1_BazaX1", [f](QWidget* w) {
        auto* okno = qobject_cast<TeAdministratorX1_BazaX1*>(w);
        // Finds the invoice by comparing object pointers, starting below the fixed header rows,
        // and makes its row the current one for the print button to act on.
        for (int row = okno->sg->FixedRows(); row < okno->sg->RowCount(); ++row)
            if (okno->sg->GetObject(row) == f)
                okno->sg->SetRow(row);
        for (QPushButton* b : okno->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Wydruk"))
                b->click();
        // Closes the modal window, which lets the Administruj call below return.
        okno->reject();
    });
    faktury->Administruj(faktury->GetNazwaWyswietlana());
    // No steps left means the administration window really appeared and was handled; otherwise the
    // missing PDF would have a misleading cause.
    ASSERT_EQ(kroki.Pozostalo(), 0);
    ASSERT_TRUE(QFileInfo::exists(zAdministracji)) << ScriptedMessages::instance().shown.size();
    const QString tekst = tekstPdf(zAdministracji);
    EXPECT_TRUE(tekst.contains(QStringLiteral("TFaktura"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(guid)) << tekst.toStdString();
    // The positive checks around this one show that text was really extracted, so the missing
    // notice is not just an empty page.
    EXPECT_FALSE(tekst.contains(uwaga)) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("FV/21/2026"))) << tekst.toStdString();

    // the same invoice printed from its own place: the notice, and neither side text nor details
    const QString zwykly = doPdf(QStringLiteral("zwykły.pdf"));
    // Called directly on the object, without the administration window. The notice now appears,
    // which also shows that the first print did not clear the draft flag.
    ASSERT_TRUE(f->Drukuj());
    const QString tekstZwykly = tekstPdf(zwykly);
    EXPECT_TRUE(tekstZwykly.contains(uwaga)) << tekstZwykly.toStdString();
    EXPECT_FALSE(tekstZwykly.contains(guid)) << tekstZwykly.toStdString();
}

TEST_F(WydrukRekorduPoStarcie, WydrukRoboczyMaTytulRoboczy)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) or qpdf is not installed";
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    if (!faktury)
        faktury = TBazaX1::Create(BazaFakturNumer, nullptr, false, NazwaPlikuBazy(BazaFakturNumer));
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/22/2026"));
    faktury->AddItem(f);
    // One print to try: a label for failure messages, the call that prints, and the title expected
    // in the PDF.
    struct Przypadek {
        const char* opis;
        std::function<void()> drukuj;
        QString tytul;
    };
    // The plain print is repeated after the working copy to show that the "Roboczy" prefix does
    // not stick to later jobs. The expected titles are computed once, before anything is printed,
    // so printing must not change the invoice's caption.
    const Przypadek przypadki[] = {
        {"wydruk", [f] { f->Drukuj(); }, f->GetNazwaObiektu()},
        {"kopia robocza", [f] { f->DrukujRoboczy(); }, QStringLiteral("Roboczy ") + f->GetNazwaObiektu()},
        {"wydruk po kopii roboczej", [f] { f->Drukuj(); }, f->GetNazwaObiektu()},
    };
    int n = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Numbered names give the cases roboczy1.pdf to roboczy3.pdf, so a file left by an earlier
        // case cannot pass for the current one.
        const QString pdf = doPdf(QStringLiteral("roboczy%1.pdf").arg(++n));
        p.drukuj();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(60000);
        const QString opis = QString::fromUtf8(info.readAllStandardOutput());
        // The caption is escaped because it may hold characters special to a pattern. Anchoring it
        // between "Title:" and the line end makes the match exact: a title of "Roboczy " plus the
        // caption fails where the plain caption is expected.
        EXPECT_TRUE(opis.contains(QRegularExpression(QStringLiteral("Title:\\s+") + QRegularExpression::escape(p.tytul) + QLatin1Char('\n'))))
            << opis.toStdString();
        QProcess konspekt;
        konspekt.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), pdf});
        konspekt.waitForFinished(60000);
        // Output that is missing or is not valid JSON ends up as an empty array here, so the size
        // check below fails instead of the indexing.
        const QJsonArray galezie = QJsonDocument::fromJson(konspekt.readAllStandardOutput()).object().value(QStringLiteral("outlines")).toArray();
        // The PDF must have exactly one top-level outline entry, and it carries the same title as
        // the document properties.
        ASSERT_EQ(galezie.size(), 1);
        EXPECT_EQ(galezie.at(0).toObject().value(QStringLiteral("title")).toString(), p.tytul);
    }
}

// The housing module as the program runs it, offscreen through its own start on a fresh
// identity: a community with a premises, rates and a meter with readings; a June charge made
// from the rates, invoiced through the invoice window and printed as a letter to PDF whose
// payment QR code reads back; a community cost names its community.
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxWydruk.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Fixture that takes the program through its own start before each test and releases it
// afterwards. The tests reach the bases, messages and print state through global functions, so
// whatever one test leaves there would be visible to the next.
class WspolnotyPoStarcie : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZapomnijNumerowania();
        ZarejestrujProgram();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        ScriptedMessages::instance().clear();
        const QString nazwa = QStringLiteral("Zarządca Wspólnot");
        TDane firma;
        firma.SetFirma(QStringLiteral("Zarządca sp. z o.o."));
        firma.SetNIP(QStringLiteral("5260250274"));
        // A fatal assertion in SetUp keeps the test body from running, while TearDown still runs.
        // The identity has to exist before the search below, and its name is set on the
        // application only after that.
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), &firma));
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);
        ZarejestrujProgram();
    }
    void TearDown() override
    {
        // The print state is global and the first test points it at a PDF, so a
        // default-constructed state replaces it.
        StanWydruku() = TStanWydruku();
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        ScriptedMessages::instance().clear();
        WoxFilesEnd();
    }
    // Runs an external tool and returns its trimmed standard output. A tool that fails to start or
    // prints nothing yields an empty string, which the callers notice through their own
    // assertions. The wait ends after 60 seconds.
    static QString uruchom(const QString& program, const QStringList& argumenty)
    {
        QProcess p;
        p.start(program, argumenty);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

} // namespace

TEST_F(WspolnotyPoStarcie, NaliczenieZStawekFakturaIListZKodemQR)
{
    auto* w = new TWspolnota();
    w->Dane()->SetFirma(QStringLiteral("Wspólnota Mieszkaniowa „Ósemka” Wólczańska"));
    w->Dane()->SetNIP(QStringLiteral("5260250274"));
    w->Dane()->SetKonto(QStringLiteral("49102010260000120201234567"));
    w->Dane()->SetAdres(QStringLiteral("Słoneczna 8"));
    w->Dane()->SetKod(QStringLiteral("90-001"));
    w->Dane()->SetMiasto(QStringLiteral("Łódź"));
    w->SetWystawiacFaktury(true);
    w->SetNumerFaktury_Przed(QStringLiteral("FV/"));
    // The next invoice continues from this counter: 41 + 1 with the prefix "FV/" gives "FV/42",
    // checked after issuing.
    w->SetOstatniNumerFaktury(41);
    BazaWspolnot()->AddItem(w);
    auto* l = TLokal::CreateWeWspolnocie(w);
    l->SetNrLokalu(QStringLiteral("8"));
    // Currency units are ten-thousandths, so 483500 is an area of 48.35 and the rate of 25000 set
    // below is 2.50.
    l->SetPowierzchniaLokalu(Currency::fromUnits(483500));
    l->SetKodQR(true);
    l->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    l->Dane()->SetAdres(QStringLiteral("Słoneczna 8/8"));
    l->Dane()->SetKod(QStringLiteral("90-001"));
    l->Dane()->SetMiasto(QStringLiteral("Łódź"));
    BazaLokali()->AddItem(l);
    auto* s = TStawkaOplat::CreateDlaWspolnoty(w);
    s->SetTytulem(QStringLiteral("Eksploatacja"));
    s->SetJM(QStringLiteral("zł"));
    s->SetStawka(Currency::fromUnits(25000));
    // A zero start date lies well before June 2026, so the rate is already in force for the
    // charge.
    s->SetWaznaOd(0);
    BazaStawekOplat()->AddItem(s);
    auto* media = new TStawkaZaMedia();
    media->SetNazwa(QStringLiteral("Ceny 2026"));
    media->SetWaznaOd(EncodeDateTime(2026, 1, 1));
    media->SetCena_ZW(Currency::fromInt(10));
    w->StawkiZaMedia()->Add(media);
    w->SetModified(true);
    auto* licznik = TLicznik::CreateDlaLokalu(l, rlZW);
    licznik->SetCzynny(true);
    licznik->SetDataMontazu(EncodeDateTime(2026, 1, 1));
    auto* odczyt = TOdczytLicznika::CreateDlaLicznika(licznik);
    odczyt->SetDataOdczytu(EncodeDateTime(2026, 2, 1));
    odczyt->SetStan(Currency::fromInt(5));
    licznik->ListaOdczytow()->Add(odczyt);
    BazaLicznikow()->AddItem(licznik);
    // With a single reading of 5, the whole reading counts as consumption. At the community's
    // price of 10 that is worth 50.
    EXPECT_EQ(licznik->Zuzycie(), Currency::fromInt(5));
    EXPECT_EQ(licznik->WycenaZuzycia(), Currency::fromInt(50));
    EXPECT_EQ(l->CzynnychLicznikow(), 1);

    // paid ahead in May: 50.00 remains owed on the charge date
    BazaWplat()->AddItem(TLokatorWplata::CreateDlaLokalu(l, EncodeDateTime(2026, 5, 20), Currency::fromUnits(708800)));
    auto* n = TNaliczenie::CreateDlaLokalu(l, 6, 2026, false);
    n->NaliczWgStawek();
    BazaNaliczen()->AddItem(n);
    // The area rate is the only component; the 50 worth of metered consumption does not enter this
    // charge.
    ASSERT_EQ(n->IleSkladnikow(), 1);
    // 48.35 × 2.50 = 120.875, rounded to 120.88, which is 1208800 units.
    EXPECT_EQ(n->Suma(), Currency::fromUnits(1208800));
    // The rate was given in "zł"; the component shows it as a price per square metre.
    EXPECT_EQ(n->Skladnik(0)->Jm(), QStringLiteral("zł/m2"));

    // the invoice through the program's own invoice window, saved there
    int okien = 0;
    QStringList inneOkna;
    QTimer timer;
    timer.setInterval(5);
    // Issuing the invoice blocks in a modal window, so the window is answered from a timer that
    // keeps firing inside its nested event loop. The plain dialog branch stands last and takes
    // only windows that neither invoice cast matched. It rejects them and keeps their class names
    // for the failure message.
    QObject::connect(&timer, &QTimer::timeout, [&okien, &inneOkna] {
        QWidget* okno = QApplication::activeModalWidget();
        if (!okno || !okno->isVisible() || !okno->property("odpowiedziano").isNull())
            return;
        // The timer fires every 5 ms and may meet the same window again before it closes. The
        // property marks it as answered, so each window is counted and clicked once.
        okno->setProperty("odpowiedziano", true);
        if (auto* k = qobject_cast<TeFakturaKlasyczna*>(okno)) {
            ++okien;
            // The click is deferred until this handler has returned. With the window as context
            // object, the call is dropped if the window is destroyed first.
            QTimer::singleShot(0, k, [k] { k->bGotoweClick(); });
        } else if (auto* f = qobject_cast<TeFaktura*>(okno)) {
            ++okien;
            QTimer::singleShot(0, f, [f] { f->bZapisz->click(); });
        } else if (auto* d = qobject_cast<QDialog*>(okno)) {
            inneOkna << QString::fromLatin1(okno->metaObject()->className());
            QTimer::singleShot(0, d, [d] { d->reject(); });
        }
    });
    timer.start();
    // The scripted answer has to be in place before issuing starts, because the call below does
    // not return until its windows are done.
    ScriptedMessages::instance().answer({true});
    n->WystawFakture();
    timer.stop();
    // Exactly one invoice window may open, in either of the two forms.
    EXPECT_EQ(okien, 1) << inneOkna.join(QStringLiteral(", ")).toStdString();
    QStringList komunikaty;
    for (const auto& r : ScriptedMessages::instance().shown)
        komunikaty << r.text;
    ASSERT_EQ(BazaFakturWspolnot()->Count(), 1) << komunikaty.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(n->NumerFaktury(), QStringLiteral("FV/42"));
    EXPECT_EQ(w->OstatniNumerFaktury(), 42);

    // the letter to PDF; its QR code reads back with the nine fields
    const QString pdf = testenv::makeDir(QStringLiteral("naliczenie")) + QStringLiteral("/naliczenie.pdf");
    // A reference to the global state, so these fields steer the print started below. The question
    // is skipped because nobody is there to answer it.
    TStanWydruku& stan = StanWydruku();
    stan.Podglad = true;
    stan.WyjsciePDF = true;
    stan.PlikPDF = pdf;
    stan.PominPytanie = true;
    ASSERT_TRUE(n->WybierzWzorzecWydruku());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(TStronaAdresowa::OstatniKodQR.isEmpty());
    // The skip comes only here, so the charge, the invoice and the creation of the PDF are checked
    // even where the tools are absent.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    // Cuts off ".pdf". With -singlefile pdftoppm adds ".png" to this name without a page number,
    // which is the file zbarimg reads below.
    const QString png = pdf.chopped(4);
    uruchom(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, png});
    // Raw mode leaves out the symbol type prefix, and the binary setting keeps the bytes
    // unconverted, so the Polish letters can be read as UTF-8.
    const QString kod = uruchom(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                           QStringLiteral("-Sbinary"), png + QStringLiteral(".png")});
    const QStringList pola = kod.split(QLatin1Char('|'));
    // Guards the indexing below. If nothing was decoded, splitting the empty text gives one field
    // and the test stops here.
    ASSERT_EQ(pola.size(), 9) << kod.toStdString();
    EXPECT_EQ(pola[0], QStringLiteral("5260250274"));
    EXPECT_EQ(pola[2], QStringLiteral("49102010260000120201234567"));
    // The amount still owed, 120.88 - 70.88 = 50.00, written in hundredths and padded with zeros
    // to six digits.
    EXPECT_EQ(pola[3], QStringLiteral("005000"));
    // The first two words of the name shrink to "WM" and the quotation marks disappear too. The
    // result matches a cut to 20 characters made before the dropping: "WM „Ósemka” Wólczańs" has
    // exactly 20, and three of them are then lost.
    EXPECT_EQ(pola[4], QStringLiteral("WM semka Wólczańs")) << "the capital Ó dropped, ó kept";
}

TEST_F(WspolnotyPoStarcie, KosztWspolnotyPokazujeJejNazwe)
{
    auto* w = new TWspolnota();
    w->Dane()->SetFirma(QStringLiteral("Wspólnota Zielona"));
    BazaWspolnot()->AddItem(w);
    // The cost is given nothing but the community's GUID, so the name it describes has to come
    // from the community added above.
    TFaKosztowa koszt;
    koszt.SetGUID_Wspolnoty(w->sGUID());
    EXPECT_EQ(koszt.OpisWspolnoty(), QStringLiteral("Wspólnota Zielona"));
}

// Demands and transfers as the program runs them, offscreen through its own start on a fresh
// identity: an overdue invoice gives "Wezwanie do zapłaty" from the invoice list, numbered from
// its series, printed to PDF with a payment QR that reads back; the invoice's payments window
// shows the demand; a transfer and a tax transfer made in "Przelewy" are appended to an Elixir-O file.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/woxFileInfo.h"
#include "core/woxDane.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "finance/ui/TeKalkulatorOdsetkowy.h"
#include "finance/ui/TePrzelew.h"
#include "finance/ui/TePrzelew_Podatki.h"
#include "finance/ui/TePrzelewy.h"
#include "finance/ui/TeWezwanie.h"
#include "finance/woxPrzelewy.h"
#include "finance/woxKalkulatorOdsetkowy.h"
#include "finance/woxWezwania.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxWydruk.h"
#include "registers/algoKonta.h"
#include "sales/ui/TeFaktury.h"
#include "shell/ui/strona_glowna.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QPointer>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <algorithm>

namespace {

// Runs the step for each modal window of the class once it shows.
class OknoWezwanPrzelewow {
public:
    // Steps wait in the order added, and each one answers a single window and is then gone. Add
    // them before the handler that opens the window, since that call does not return until the
    // window closes. The class name is matched with inherits, so a step for a base class also
    // takes windows of the classes derived from it.
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    OknoWezwanPrzelewow()
    {
        // The test's own code is held inside the handler while a modal window is up, so the
        // windows are found by polling: the timer still fires in the event loop that the window
        // runs.
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // a box made again may stand where a closed one stood: only a live one counts as answered
            if (!w || !w->isVisible()
                || std::any_of(obsluzone_.cbegin(), obsluzone_.cend(), [w](const QPointer<QWidget>& p) { return p == w; }))
                return;
            // The first step that fits wins. A window that no step fits is not marked as answered,
            // so it is looked at again on the next tick.
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    // Marked before its step runs, because the timer ticks on while the window is
                    // closing and would otherwise give the same window a second step of its class.
                    obsluzone_ << w;
                    // The step is taken off the list and run from a fresh event, after this slot
                    // has returned, so a step that opens another modal window does not hold up the
                    // polling. With w as the context, the call is dropped if the window is
                    // destroyed first. The index is stale after takeAt, hence the return.
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
        });
        timer_.start();
    }
    // Counts the steps not yet handed to a window. Zero after the handler returns means that each
    // expected window did appear; what happened in it must be checked separately.
    int Pozostalo() const { return int(kroki_.size()); }

private:
    // The timer's slot uses both lists. The timer is declared last, so it is destroyed first and
    // cannot fire on lists already gone.
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QList<QPointer<QWidget>> obsluzone_;
    QTimer timer_;
};

// GoogleTest builds the fixture anew for each test, so each starts on its own new identity. Exact
// counts, such as the two transfers on the list, rely on that.
class WezwaniaPrzelewyPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    WezwaniaPrzelewyPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Wezwan"), QStringLiteral("Wezwania i Przelewy sp. z o.o.")) {}
    // Agrees whatever the text is, so these tests follow the path on which a question is accepted.
    bool odpowiedz(const QString&) override { return true; }
    // Runs a tool to its end, waiting up to 60 seconds, and gives its standard output without the
    // white space at either end. A tool that cannot start gives an empty text, so callers look for
    // it with findExecutable first.
    static QString uruchomWezwania(const QString& program, const QStringList& argumenty)
    {
        QProcess p;
        p.start(program, argumenty);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

TEST_F(WezwaniaPrzelewyPoStarcie, OverdueInvoiceGivesANumberedDemandPrintedWithItsQR)
{
    // an invoice 61 days overdue; the debtor pays to another account of ours
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    ASSERT_NE(faktury, nullptr);
    auto* f = new TFaktura();
    auto* t = new TTowar(0, f);
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(600));
    // Zero VAT keeps net and gross equal: 1 × 600 is 600,00 to pay, the amount expected later in
    // the demand, the PDF and the QR code.
    t->SetStawkaVAT(Currency());
    f->DodajPozycje(t);
    f->SetNumer(QStringLiteral("FV/9/2026"));
    // Counted back from today, so the invoice is overdue on whatever day the test runs.
    f->SetTerminPlatnosci(Date() - 61);
    TDane dluznik;
    dluznik.SetFirma(QStringLiteral("Dłużnik S.A."));
    dluznik.SetInneKontoDoWplat(QStringLiteral("48109010140000000123456789"));
    f->SetOdbiorca(&dluznik);
    faktury->AddItem(f);
    ASSERT_GT(f->DoZaplaty(), Currency());

    auto* lista = dynamic_cast<TeFaktury*>(okno->OtworzZakladke(QStringLiteral("TeFaktury"), QStringLiteral("Faktury"), 0));
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents();
    lista->Refill();
    ASSERT_TRUE(lista->Lista().contains(f));
    // WezwanieDoZaplaty takes no argument; the row selected here tells it which invoice is meant.
    lista->sg->SelectObject(f);
    {
        OknoWezwanPrzelewow odp;
        // Nothing is typed into the window, so the values checked below are the ones the program
        // proposed.
        odp.Dodaj("TeWezwanie", [](QWidget* w) { qobject_cast<TeWezwanie*>(w)->bGotowe->click(); });
        RunHandler([lista] { lista->WezwanieDoZaplaty(); });
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    auto* w = dynamic_cast<TWezwanieDoZaplaty*>(OstatnieWezwanieFaktury(*f, false));
    ASSERT_NE(w, nullptr) << komunikaty().toStdString();
    EXPECT_TRUE(w->Numer().startsWith(QStringLiteral("WEZW/"))) << w->Numer().toStdString();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Wezwanie do zapłaty zostało przygotowane."))) << komunikaty().toStdString();
    EXPECT_TRUE(w->Ostateczne());
    EXPECT_TRUE(w->KlauzulaoRejestrze());
    // The total is the bare invoice amount: interest for the 61 days is not part of it.
    EXPECT_EQ(w->Razem(), Currency::fromInt(600));
    // the invoice finds its demand as the invoice windows show it
    EXPECT_EQ(f->WezwanieDoZaplaty(), w);
    EXPECT_TRUE(f->OpisWezwaniaDoZaplaty().startsWith(w->Numer()));

    const QString pdf = testenv::makeDir(QStringLiteral("wezwanie")) + QStringLiteral("/wezwanie.pdf");
    // The reference leads to the state that printing reads, so the file and the output settings
    // must be in place before WybierzWzorzecWydruku is called.
    TStanWydruku& stan = StanWydruku();
    stan.Podglad = true;
    stan.WyjsciePDF = true;
    stan.PlikPDF = pdf;
    stan.PominPytanie = true;
    ASSERT_TRUE(w->WybierzWzorzecWydruku()) << komunikaty().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(TStronaAdresowa::OstatniKodQR.isEmpty());
    // the printed demand: Polish amounts, its settlement table drawn as a table (no bars left)
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        // The final "-" sends the text to standard output, which is what the helper returns, and
        // -layout keeps the columns side by side. Hard spaces become plain ones so that "600,00
        // zł" matches either way.
        const QString tekst = uruchomWezwania(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                  .replace(QChar(0x00A0), QLatin1Char(' '));
        EXPECT_TRUE(tekst.contains(QStringLiteral("600,00 zł"))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("= RAZEM DO ZAPŁATY"))) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral("600.00"))) << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QLatin1Char('|'))) << tekst.toStdString();
    }
    // Kept to the end because GTEST_SKIP leaves the test: without these tools the demand and its
    // PDF have still been checked, and only the reading of the QR code is left out.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    // Cuts off ".pdf", since pdftoppm adds the extension itself: wezwanie.pdf is drawn as
    // wezwanie.png. With -singlefile no page number gets into the name, so the path given to
    // zbarimg is known.
    const QString png = pdf.chopped(4);
    uruchomWezwania(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf, png});
    // With --raw the code type is not put before the content, and -Sbinary leaves the bytes
    // unconverted, so the Polish letters arrive as the UTF-8 that the helper decodes.
    const QString kod = uruchomWezwania(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                                   QStringLiteral("-Sbinary"), png + QStringLiteral(".png")});
    // Empty fields are kept by split, so nine parts mean exactly eight bars, and each field stays
    // at its fixed place.
    const QStringList pola = kod.split(QLatin1Char('|'));
    ASSERT_EQ(pola.size(), 9) << kod.toStdString();
    EXPECT_EQ(pola[0], QStringLiteral("5260250274"));
    // The account set on the debtor for payments; the company's usual account here would fail the
    // test.
    EXPECT_EQ(pola[2], QStringLiteral("48109010140000000123456789"));
    // The amount is in grosze, padded with zeros to six digits: 600,00 is 60000, written 060000.
    EXPECT_EQ(pola[3], QStringLiteral("060000"));
    EXPECT_TRUE(pola[5].startsWith(QStringLiteral("Wezwanie do zapłaty WEZW/"))) << pola[5].toStdString();
}

TEST_F(WezwaniaPrzelewyPoStarcie, TransfersMadeInTheModuleGoToAnElixirFile)
{
    auto* przelewy = dynamic_cast<TePrzelewy*>(okno->OtworzZakladke(QStringLiteral("TePrzelewy"), QStringLiteral("Przelewy"), 0));
    ASSERT_NE(przelewy, nullptr);
    QCoreApplication::processEvents();
    {
        OknoWezwanPrzelewow odp;
        odp.Dodaj("TePrzelew", [](QWidget* okno) {
            auto* p = qobject_cast<TePrzelew*>(okno);
            TDane o;
            o.SetFirma(QStringLiteral("Dostawca"));
            o.SetKonto(QStringLiteral("57114020040000300201234567"));
            p->pOdbiorca->SetDane(&o);
            p->eTytul->setText(QStringLiteral("Zapłata FV 5"));
            p->eKwota->setText(QStringLiteral("250,00"));
            p->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        });
        odp.Dodaj("TePrzelew_Podatki", [](QWidget* okno) {
            auto* p = qobject_cast<TePrzelew_Podatki*>(okno);
            // If "VAT-7" is not on the list, findText gives -1, which leaves the box with no
            // choice; the check of podFormularz below would then fail.
            p->cbRodzaj->setCurrentIndex(p->cbRodzaj->findText(QStringLiteral("VAT-7")));
            p->ePodatek->setText(QStringLiteral("1000"));
            // Przelicz takes no arguments and works from the window, so the form and the tax
            // amount are filled in before it.
            p->Przelicz();
            p->cbUrzad->setCurrentText(QStringLiteral("Urząd Skarbowy Warszawa-Śródmieście"));
            p->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        });
        RunHandler([przelewy] { przelewy->NowyPrzelew(false); });
        RunHandler([przelewy] { przelewy->NowyPrzelew(true); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    przelewy->Refill();
    ASSERT_EQ(przelewy->IloscNaLiscie(), 2) << komunikaty().toStdString();
    // Searched by type, so the test does not depend on the order in which the base keeps the two
    // transfers; the ordinary one gives null in the cast.
    TPrzelewPodatki* podatkowy = nullptr;
    for (int i = 0; i < BazaPrzelewow()->Count(); ++i)
        if (auto* p = dynamic_cast<TPrzelewPodatki*>(BazaPrzelewow()->GetItem(i)))
            podatkowy = p;
    ASSERT_NE(podatkowy, nullptr);
    EXPECT_EQ(podatkowy->podFormularz(), QStringLiteral("VAT-7"));
    // The period is taken from the transfer itself, so the expected title does not depend on the
    // day of the run.
    EXPECT_TRUE(podatkowy->Tytulem().startsWith(QStringLiteral("VAT-7 ") + podatkowy->podOkres())) << podatkowy->Tytulem().toStdString();
    EXPECT_TRUE(podatkowy->Tytulem().endsWith(QStringLiteral(" N 5260250274"))) << podatkowy->Tytulem().toStdString();
    // The step types no account for the tax office, so the program must have filled in the one
    // worked out from the tax number.
    EXPECT_EQ(podatkowy->Odbiorca()->Konto(), MikrorachunekPodatkowy(QStringLiteral("5260250274"), false));

    przelewy->sg->FocusCell(1, przelewy->sg->FirstDataRow(), true);
    przelewy->sg->FocusCell(1, przelewy->sg->LastDataRow(), false);
    const QString plik = testenv::makeDir(QStringLiteral("elixir")) + QStringLiteral("/przelewy.xir");
    // the action asks for its file once, proposing the transfers folder and today's date
    const TFileDialogHook dawny = FileDialogHook;
    QStringList pytania;
    // Stands in for the file dialog: it notes each request and answers with the prepared path, so
    // a single entry in the list proves that the user is asked once.
    FileDialogHook = [&pytania, plik](const TFileDialogRequest& r) {
        pytania << r.title + QStringLiteral(" ") + r.fileName;
        return std::optional<QString>(plik);
    };
    RunHandler([przelewy] { przelewy->EksportElixirO(); });
    // The hook is global and its lambda refers to the local list, so it is put back before the
    // first ASSERT that could leave the test.
    FileDialogHook = dawny;
    ASSERT_EQ(pytania.size(), 1);
    // The title and the proposed name joined by a space. On 5 March 2026 this is "Plik Elixir-O
    // Elixir-5-03-2026.xir": the day has no leading zero, the month has one.
    EXPECT_EQ(pytania.first(), QStringLiteral("Plik Elixir-O Elixir-") + DateTimeToQDate(Date()).toString(QStringLiteral("d-MM-yyyy")) +
                                   QStringLiteral(".xir"));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zapisałem 2 przelewy w formacie Elixir-O."))) << komunikaty().toStdString();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << komunikaty().toStdString();
    // Each transfer ends with CR LF; SkipEmptyParts drops the empty piece after the last one, so
    // the number of lines is the number of transfers.
    const QStringList linie = platform::decode(f.readAll(), platform::CodePage::Windows1250).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 2);
    for (const QString& l : linie) {
        EXPECT_TRUE(l.startsWith(QStringLiteral("110,"))) << l.toStdString();
        EXPECT_TRUE(l.endsWith(QStringLiteral(",\"51\""))) << l.toStdString();
    }
    // 250,00 is written in grosze as 25000. The lines are joined first because either transfer may
    // come first in the file.
    EXPECT_TRUE(linie.join(QLatin1Char('\n')).contains(QStringLiteral(",25000,"))) << linie.join(QLatin1Char('\n')).toStdString();
    // a cancelled file choice writes nothing and says that the file has no name
    FileDialogHook = [](const TFileDialogRequest&) { return std::optional<QString>(); };
    RunHandler([przelewy] { przelewy->EksportVideotel(); });
    FileDialogHook = dawny;
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Brak nazwy pliku VideoTel."))) << komunikaty().toStdString();
}

TEST_F(WezwaniaPrzelewyPoStarcie, CalculatorComputesAndListsTheRates)
{
    // Filled inside the step, while the window is open, and checked after the handler has
    // returned.
    QString odsetki;
    int wiersze = 0;
    QStringList daty, ustawowe;   // the columns after a sort on "od daty", newest first
    OknoWezwanPrzelewow odp;
    odp.Dodaj("TeKalkulatorOdsetkowy", [&odsetki, &wiersze, &daty, &ustawowe](QWidget* okno) {
        auto* k = qobject_cast<TeKalkulatorOdsetkowy*>(okno);
        // This tab gives the civil late-payment interest; the next test takes tab 4 for the
        // commercial rate.
        k->tc->setCurrentIndex(3);
        k->eKwota->setText(QStringLiteral("1000"));
        k->eTermin->SetDate(EncodeDateTime(2024, 1, 10));
        k->eDoDnia->SetDate(EncodeDateTime(2024, 1, 20));
        k->bPrzeliczClick();
        odsetki = k->mOdsetki->toPlainText();
        k->pc->setCurrentIndex(1);
        TwoxGrid* g = k->stawki;
        wiersze = g->DataRowCount();
        // Columns are found by their headers, so their order may change. If one is missing or the
        // sort is refused, both lists stay empty and the size check below stops the test.
        int od = -1, cywilne = -1;
        for (int c = 0; c < g->ColCount(); ++c) {
            if (g->GetColumnHeader(c) == QStringLiteral("od daty"))
                od = c;
            if (g->GetColumnHeader(c) == QStringLiteral("ustawowe"))
                cywilne = c;
        }
        if (od >= 0 && cywilne >= 0 && g->SortByColumn(od, true, false))
            for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r) {
                daty << g->GetCellText(od, r, true);
                ustawowe << g->GetCellText(cywilne, r, true);
            }
        // Closes the window, which ends its modal loop and lets RunHandler return.
        k->reject();
    });
    RunHandler([] { PokazOknoModalne(QStringLiteral("TeKalkulatorOdsetkowy")); });
    EXPECT_EQ(odp.Pozostalo(), 0);
    // civil late-payment interest: 10 days at 5.75 + 5.5 = 11.25% over 366 days
    EXPECT_TRUE(odsetki.contains(QStringLiteral("Kwota odsetek: 3,07"))) << odsetki.toStdString();
    EXPECT_EQ(wiersze, int(StawkiOdsetek().size())) << "a row for each rate of the table";
    // sorted as dates, not as texts: each day is earlier than the one above it
    ASSERT_EQ(daty.size(), wiersze) << komunikaty().toStdString();
    // Strictly falling, so a repeated date fails too. Sorted as texts, "9-10-2025" would stand
    // above "20-12-2026", because 9 is greater than 2.
    for (int i = 1; i < daty.size(); ++i) {
        const QDate wyzej = QDate::fromString(daty[i - 1], QStringLiteral("d-MM-yyyy"));
        const QDate nizej = QDate::fromString(daty[i], QStringLiteral("d-MM-yyyy"));
        ASSERT_TRUE(wyzej.isValid() && nizej.isValid()) << daty[i - 1].toStdString() << " " << daty[i].toStdString();
        EXPECT_GT(wyzej, nizej) << i;
    }
    // civil late-payment interest from 9 October 2025: reference 4.5 + 5.5 = 10%; shown as a percentage
    const qsizetype i2025 = daty.indexOf(QStringLiteral("9-10-2025"));
    // indexOf gives -1 for a missing date, so this must stop the test before the index is used.
    // Both lists were filled in pairs, so one index serves both.
    ASSERT_GE(i2025, 0) << daty.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(ustawowe[i2025], QStringLiteral("10%"));
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
}

// A due date still ahead of today is counted for the dates typed: the commercial rate of 13.75 %
// over 15 days on 1 495,80 zł gives 8,45 zł.
TEST_F(WezwaniaPrzelewyPoStarcie, CalculatorCountsADueDateAfterToday)
{
    // Today is 17 December 2026, three days before the due date typed below.
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    struct Zegar {
        // The fixed clock is shared by the whole program, so the destructor gives it back however
        // the test ends, a failed ASSERT included.
        ~Zegar() { platform::Clock::reset(); }
    } zegar;
    QString odsetki;
    Currency suma;
    TDateTime termin = 0, doDnia = 0;
    OknoWezwanPrzelewow odp;
    odp.Dodaj("TeKalkulatorOdsetkowy", [&](QWidget* okno) {
        auto* k = qobject_cast<TeKalkulatorOdsetkowy*>(okno);
        k->tc->setCurrentIndex(4);
        k->eKwota->setText(QStringLiteral("1495,80"));
        // typed as the user types them
        k->eTermin->setText(QStringLiteral("20-12-2026"));
        k->eDoDnia->setText(QStringLiteral("4-01-2027"));
        // Goes through the button, as a user would, where the test above calls the handler
        // directly.
        k->bPrzelicz->click();
        odsetki = k->mOdsetki->toPlainText();
        suma = k->eOdsetki->GetValue();
        termin = k->eTermin->GetDate();
        doDnia = k->eDoDnia->GetDate();
        k->reject();
    });
    RunHandler([] { PokazOknoModalne(QStringLiteral("TeKalkulatorOdsetkowy")); });
    EXPECT_EQ(odp.Pozostalo(), 0);
    EXPECT_FALSE(odsetki.contains(QStringLiteral("Termin płatności jest nieprawidłowy."))) << odsetki.toStdString();
    EXPECT_TRUE(odsetki.contains(QStringLiteral("Kwota odsetek: 8,45"))) << odsetki.toStdString();
    // Currency holds ten thousandths: 84500 units are 8,45. 1495,80 × 13,75% × 15 / 365 is about
    // 8,4523, so the amount must have been rounded to whole grosze; unrounded it would be about
    // 84523.
    EXPECT_EQ(suma, Currency::fromUnits(84500));
    // The dates were set only as texts, so these two checks show that the fields read them as day,
    // month and year, also with a one-digit day.
    EXPECT_EQ(termin, EncodeDateTime(2026, 12, 20));
    EXPECT_EQ(doDnia, EncodeDateTime(2027, 1, 4));
}

} // namespace

/*
 * Gives each print test the same starting state and builders for the documents it prints. SetUp
 * saves the global number formats before replacing them, fixes the clock and registers the
 * document classes and the invoice printing; TearDown undoes the hook, stores, formats and clock,
 * which are shared by the whole process. A test takes a document from nowa() or walutowa(), adds
 * lines with linia(), prints it to a PDF and reads the result back through tekstPdf().
 */
#pragma once
// Invoices printed by the page renderer: the print settings of the print tests, a fresh identity
// folder with the document stores, Polish number formats and a fixed day, and fixture
// invoices (an EUR invoice with three rates, a złoty one, an RR one).
#include "PrintingFixture.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxTabeleWydruku.h"
#include "documents/woxWplaty.h"
#include "platform/Clock.h"
#include "printing/ui/woxFakturaWydruk.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QStandardPaths>

#include <memory>

class FakturaWydrukTest : public PrintingTest {
protected:
    TFormatSettings formaty;

    void SetUp() override
    {
        PrintingTest::SetUp();
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const QString folder = testenv::makeDir(QStringLiteral("id_") + name) + QLatin1Char('/');
        // The callbacks hold copies of the strings, because the locals end with SetUp while the
        // callbacks are called later.
        StoreServices().FolderTozsamosci = [folder] { return folder; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        // The same day as the issue date set in nowa().
        platform::Clock::setFixed(QDateTime(QDate(2025, 1, 3), QTime(10, 0)));
        formaty = FormatSettings();
        SetFormatSettings(TFormatSettings::Polish());
        // Invoice margins 15 mm all round; the payment QR code and the exchange-rate line on.
        for (int o : {56, 57, 58, 59})
            settings->texts[o] = QStringLiteral("15");
        settings->flags[45] = true;
        settings->flags[157] = true;
        // The registration outlasts a single test, so a later test in the same process skips it.
        if (!FindClassById(DaneClassId))
            ZarejestrujKlaseDane();
        ZarejestrujFaktury();
        ZarejestrujWydrukFaktur();
    }
    void TearDown() override
    {
        DrukujFaktureHook = nullptr;
        for (int numer : {BazaFakturNumer, BazaBrudnopisowNumer, BazaTowarowNumer, BazaRozliczenNumer, 104, 105, 59, 69, 7})
            delete BazaX1WgNumeru(numer);
        SetFormatSettings(formaty);
        platform::Clock::reset();
        PrintingTest::TearDown();
    }

    static Currency kw(const char* text) { return Currency::fromDouble(QString::fromLatin1(text).toDouble()); }

    // The rate is in percent: quantity "2", price "10" and rate "23" make 20,00 net, 4,60 VAT and
    // 24,60 gross. The line is returned so that a test can set further fields, such as weights,
    // after it has joined the document.
    TTowar* linia(TFaktura& f, const QString& nazwa, const char* ilosc, const char* cena, const char* stawka,
                  const QString& jm = QStringLiteral("szt"))
    {
        auto* t = new TTowar(0, &f);
        t->SetNazwa(nazwa);
        t->Setjm(jm);
        t->SetIlosc(kw(ilosc));
        t->SetCena(kw(cena));
        t->SetStawkaVAT(kw(stawka));
        f.DodajPozycje(t);
        return t;
    }

    // The class must be TFaktura or derive from it: the cast result is used unchecked. The
    // document has no lines yet.
    std::unique_ptr<TFaktura> nowa(const TwoxClass& cls = TFaktura::StaticClass())
    {
        std::unique_ptr<TFaktura> f(dynamic_cast<TFaktura*>(cls.Create(0, nullptr)));
        f->SetNumer(QStringLiteral("FV/1/2025"));
        f->SetDataWystawienia(EncodeDateTime(2025, 1, 3));
        f->SetDataSprzedazy(EncodeDateTime(2025, 1, 3));
        f->SetTerminPlatnosci(EncodeDateTime(2025, 1, 17));
        f->SetFormaPlatnosci(QStringLiteral("przelew"));
        TDane* s = f->Sprzedawca();
        s->SetFirma(QStringLiteral("Łąka Sp. z o.o."));
        // Prefix, blanks and dashes are deliberate: the payment code must carry just 5260250274.
        s->SetNIP(QStringLiteral("PL 526-025-02-74"));
        s->SetKonto(QStringLiteral("49 1020 1026 0000 1202 0123 4567"));
        TDane* n = f->Nabywca();
        n->SetFirma(QStringLiteral("Kowalski i Syn"));
        n->SetNIP(QStringLiteral("5261040828"));
        return f;
    }

    // The EUR invoice: three rates (23 %, 8 %, 5 %), rate 4,3215 of 2-01-2025, NBP table 001/A.
    std::unique_ptr<TFaktura> walutowa()
    {
        auto f = nowa();
        f->SetWaluta(22);
        f->SetKurs(kw("4.3215"));
        f->SetDataKursu(EncodeDateTime(2025, 1, 2));
        f->SetTabela(QStringLiteral("001/A/NBP/2025"));
        linia(*f, QStringLiteral("Usługa doradcza"), "2", "100", "23", QStringLiteral("godz"));
        linia(*f, QStringLiteral("Książka"), "1", "50", "5");
        linia(*f, QStringLiteral("Obiad"), "3", "10", "8");
        return f;
    }

    // The final "-" sends the text to standard output, and -layout keeps table cells of one row on
    // one text line, which the totals-row checks rely on.
    static QString tekstPdf(const QString& pdf) { return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}); }
};

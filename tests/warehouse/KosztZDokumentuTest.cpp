// The cost-from-document window's logic: rate recognition, group states and "Gotowe", the
// earlier cost as a template, the supplier's status against the local register peer, and the
// reading of a supplier's PDF made here with QPdfWriter.
#include "MagazynFixture.h"

#include "LocalPeer.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "registers/algoUslugiDanych.h"
#include "platform/Clock.h"
#include "registers/BialaLista.h"
#include "registers/woxRegon.h"
#include "registers/woxSerwisyOnline.h"
#include "registers/woxUslugiRejestrow.h"
#include "store/woxBazaX1.h"
#include "registers/algoEtykiety.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/woxKosztZDokumentu.h"
#include "warehouse/woxTekstPDF.h"

#include <QDate>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

namespace {

// Checks how TKosztZDokumentu turns the fields in Pola into rates, group states and finally the
// lines of a TFaKosztowa. Tests usually start from a complete set of fields and a cost with a
// supplier, change one thing, call one step and compare the fields or the cost afterwards. Tests
// that ask the registers use a second fixture, which starts a local process and points the
// services at it. The PDF test follows the whole path from a drawn page through the recognised
// texts and scripted answers to the filled fields. Order matters throughout: sums are set before
// rates are recognised, and filling from a cost comes before changes to the fields.
TDateTime kzdDzien(int y, int m, int d) { return QDateToDateTime(QDate(y, m, d)); }

class KosztZDokumentuTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        // The earlier format settings are kept for TearDown; between the two each test runs with
        // the Polish ones, whatever was set before.
        dawneFormaty = FormatSettings();
        SetFormatSettings(TFormatSettings::Polish());
    }
    void TearDown() override
    {
        // Empties the hooks after each test so that a handler set in one cannot act in the next.
        ZakupyKosztyHooks = {};
        SetFormatSettings(dawneFormaty);
        MagazynTest::TearDown();
    }
    TFormatSettings dawneFormaty;
    // Fields of a complete 23 % cost of 100,00 net (the day is 15 June 2026).
    static void kompletny(TKosztZDokumentu& o)
    {
        // The dates keep the order the document group asks for: issued on the 10th, received on
        // the 12th, both before the test's today, the 15th. A test that moves one date should keep
        // the others in order, or it fails for a second reason.
        TPolaKosztu& p = o.Pola;
        p.NumerObcy = QStringLiteral("FV 1/06/2026");
        p.DataDokumentu = kzdDzien(2026, 6, 10);
        p.DataSprzedazy = kzdDzien(2026, 6, 10);
        p.DataWplywu = kzdDzien(2026, 6, 12);
        p.NaszaData = kzdDzien(2026, 6, 12);
        p.OpisZdarzenia = QStringLiteral("Usługa księgowa");
        p.WartoscNetto = Ilo("100");
        p.SumaVAT = Ilo("23");
        p.WartoscBrutto = Ilo("123");
        // Gotowe refuses a cost without one of the markings BFK, OFF or DI, so a complete set
        // needs one.
        p.BFK = true;
        // Has to come last, as it works from the three sums above: 100 + 23 = 123 at 23 % fills
        // Netto[0], VAT[0] and Brutto[0].
        o.RozpoznajStawki();
    }
    static std::unique_ptr<TFaKosztowa> koszt()
    {
        // Gotowe stops when the supplier's data are empty, so the cost gets a name and a NIP here.
        // The caller owns the result.
        auto k = std::make_unique<TFaKosztowa>();
        k->Nabywca()->SetFirma(QStringLiteral("Biuro Rachunkowe Żak"));
        k->Nabywca()->SetNIP(QStringLiteral("5260250274"));
        return k;
    }
};

TEST_F(KosztZDokumentuTest, RozpoznanieStawek)
{
    struct Przypadek {
        const char *netto, *vat, *brutto;
        TKosztZDokumentu::TRozpoznanie wynik;
        int stawka;          // index of the filled rate; -1 the exempt field; -2 nothing filled
        bool cenyBrutto;
    } przypadki[] = {
        {"100", "23", "123", TKosztZDokumentu::rzRozpoznane, 0, true},
        {"100", "8", "108", TKosztZDokumentu::rzRozpoznane, 1, true},
        {"100", "5", "105", TKosztZDokumentu::rzRozpoznane, 2, true},
        {"100", "0", "100", TKosztZDokumentu::rzRozpoznane, -1, true},
        {"100", "20", "123", TKosztZDokumentu::rzNiezgodne, -2, false},
        {"100", "10", "110", TKosztZDokumentu::rzNierozpoznane, -2, false},
    };
    for (const auto& c : przypadki) {
        TKosztZDokumentu o;
        o.Pola.WartoscNetto = Ilo(c.netto);
        o.Pola.SumaVAT = Ilo(c.vat);
        o.Pola.WartoscBrutto = Ilo(c.brutto);
        // Two different failures are told apart. For 100/20/123 the sums disagree, as 100 + 20 is
        // 120. For 100/10/110 they agree, but 10 % is none of the known rates.
        EXPECT_EQ(o.RozpoznajStawki(), c.wynik) << c.netto << "/" << c.vat << "/" << c.brutto;
        EXPECT_EQ(o.Pola.CenyBrutto, c.cenyBrutto) << c.brutto;
        // For -1 and -2 no index matches, so the loop then demands that every rate field stays
        // zero.
        for (int i = 0; i < LiczbaStawekKosztu; ++i)
            EXPECT_EQ(o.Pola.Brutto[i], i == c.stawka ? Ilo(c.brutto) : Currency()) << c.brutto << " rate " << i;
        // Without VAT the whole gross goes to the exempt field: 100/0/100 gives ZW = 100.
        EXPECT_EQ(o.Pola.ZW, c.stawka == -1 ? Ilo(c.brutto) : Currency());
        if (c.stawka >= 0) {
            EXPECT_EQ(o.Pola.Netto[c.stawka], Ilo(c.netto));
            EXPECT_EQ(o.Pola.VAT[c.stawka], Ilo(c.vat));
            EXPECT_EQ(o.StanSum(), TStanGrupy::Dobry);
        }
    }
}

TEST_F(KosztZDokumentuTest, StanyGrupIGotowe)
{
    // The group of the received document, case by case.
    struct Przypadek {
        const char* opis;
        // Each change is made on complete fields, so a bad state comes from that change alone. The
        // future case moves the receipt date to the 16th as well; otherwise it would already fail
        // as issued after receipt.
        std::function<void(TPolaKosztu&)> zmiana;
        TStanGrupy stan;
    } przypadki[] = {
        {"complete", [](TPolaKosztu&) {}, TStanGrupy::Dobry},
        {"issued after receipt", [](TPolaKosztu& p) { p.DataDokumentu = kzdDzien(2026, 6, 13); }, TStanGrupy::Zly},
        {"issued in the future", [](TPolaKosztu& p) { p.DataDokumentu = p.DataWplywu = kzdDzien(2026, 6, 16); }, TStanGrupy::Zly},
        {"no sale date", [](TPolaKosztu& p) { p.DataSprzedazy = 0; }, TStanGrupy::Zly},
        {"no description", [](TPolaKosztu& p) { p.OpisZdarzenia.clear(); }, TStanGrupy::Zly},
        {"cash method unpaid", [](TPolaKosztu& p) { p.MetodaKasowa = true; p.DataZaplaty = kzdDzien(2026, 6, 12); }, TStanGrupy::Zly},
        {"cash method paid", [](TPolaKosztu& p) { p.MetodaKasowa = p.Zaplacono = true; p.DataZaplaty = kzdDzien(2026, 6, 12); },
         TStanGrupy::Dobry},
    };
    for (const auto& c : przypadki) {
        TKosztZDokumentu o;
        kompletny(o);
        c.zmiana(o.Pola);
        EXPECT_EQ(o.StanDokumentu(0), c.stan) << c.opis;
    }

    // An empty receipt date is filled with the latest of the file's date, today and the issue date.
    TKosztZDokumentu o;
    kompletny(o);
    o.Pola.DataWplywu = 0;
    // The file's date is the 1st, the issue date the 10th and today the 15th, so the 15th wins.
    // The call writes to Pola as well as returning a state.
    o.StanDokumentu(kzdDzien(2026, 6, 1));
    EXPECT_EQ(o.Pola.DataWplywu, kzdDzien(2026, 6, 15));
    // Leaving the receipt date fills the payment date even without "zapłacono".
    o.Pola.DataWplywu = kzdDzien(2026, 6, 12);
    o.PoDacieWplywu();
    EXPECT_EQ(o.Pola.DataZaplaty, kzdDzien(2026, 6, 12));

    // With the cash method and nothing paid "Gotowe" stops and leaves the cost without lines.
    auto k = koszt();
    TKosztZDokumentu bez;
    kompletny(bez);
    bez.Pola.MetodaKasowa = true;
    bez.Pola.DataZaplaty = kzdDzien(2026, 6, 12);
    // The cash method needs a payment, and Zaplacono is still false although the payment date is
    // set. The same cost is used again below, so the refusal must not leave lines behind.
    EXPECT_THROW(bez.Gotowe(*k, 0), Exception);
    EXPECT_EQ(k->IlePozycji(), 0);

    // Only the 23 % field: one line after "Gotowe", the other three removed at 0.
    TKosztZDokumentu dobry;
    kompletny(dobry);
    // Uses the cost that was refused above, which shows that a stopped attempt can be followed by
    // a good one.
    dobry.Gotowe(*k, 0);
    ASSERT_EQ(k->IlePozycji(), 1);
    // Index 0 of the rate arrays is the 23 % rate, so the only line left carries 23.
    EXPECT_EQ(k->Pozycja(0)->StawkaVAT(), Currency::fromInt(23));
    EXPECT_EQ(k->Brutto(), Ilo("123"));
    EXPECT_EQ(k->Netto(), Ilo("100"));
    EXPECT_EQ(k->NrObcegoDokumentu(), QStringLiteral("FV 1/06/2026"));
    EXPECT_TRUE(k->Numer().startsWith(QStringLiteral("K/"))) << k->Numer().toStdString();
    EXPECT_EQ(k->Pozycja(0)->RodzajKsiazka(), rkPozostaleWydatki);

    // The stops before the fields, each with its own message.
    struct Blad {
        // A change may touch the fields or the cost itself, since the supplier is kept in the
        // cost. In the last row Brutto[0] becomes 120 while the document's gross stays 123, so the
        // rates no longer add up to the summary.
        std::function<void(TKosztZDokumentu&, TFaKosztowa&)> zmiana;
        const char* tekst;
    } bledy[] = {
        {[](TKosztZDokumentu& o, TFaKosztowa&) { o.Pola.FakturaKSEF = true; }, "Jeśli faktura jest w KSEF"},
        {[](TKosztZDokumentu&, TFaKosztowa& k) { k.Nabywca()->SetFirma(QString()); k.Nabywca()->SetNIP(QString()); }, "Dane dostawcy są puste."},
        {[](TKosztZDokumentu& o, TFaKosztowa&) { o.Pola.BFK = false; }, "Konieczne jest oznaczenie kodem BFK, OFF albo DI."},
        {[](TKosztZDokumentu& o, TFaKosztowa&) { o.Pola.Brutto[0] = Ilo("120"); }, "Wartości z podsumowania dokumentu:"},
    };
    for (const auto& b : bledy) {
        auto kb = koszt();
        TKosztZDokumentu ob;
        kompletny(ob);
        b.zmiana(ob, *kb);
        // The message has to be compared too, which EXPECT_THROW cannot do. Reaching ADD_FAILURE
        // means that Gotowe accepted the fields.
        try {
            ob.Gotowe(*kb, 0);
            ADD_FAILURE() << b.tekst;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(b.tekst))) << e.Message().toStdString();
        }
    }
}

TEST_F(KosztZDokumentuTest, WczesniejszyKosztJakoWzorzec)
{
    // Builds an earlier cost with two lines that differ at most in their book kind. The V7 mark
    // and the deduction kind are the same on both, so the book kind is the only thing the lines
    // can disagree on.
    auto wzor = [&](TRodzajKsiazka a, TRodzajKsiazka b) {
        auto w = koszt();
        w->SetOpisZdarzenia(QStringLiteral("Paliwo"));
        w->SetKategoria(QStringLiteral("Samochód"));
        for (TRodzajKsiazka rk : {a, b}) {
            auto* t = new TTowar(0, w.get());
            t->SetRodzajKsiazka(rk);
            t->SetV7(v7_paliwa_silnikowe);
            t->SetKsiegowanieZakupu(kzZakup20procSamochodPozaST);
            w->DodajPozycje(t);
        }
        w->SetKsiegowanieZakupu(kzZakup20procSamochodPozaST);
        return w;
    };
    struct Przypadek {
        // When both lines have rkInne the template passes it on. With rkInne and rkBR there is no
        // common kind, and rkPozostaleWydatki is expected instead.
        TRodzajKsiazka a, b, oczekiwana;
    } przypadki[] = {{rkInne, rkInne, rkInne}, {rkInne, rkBR, rkPozostaleWydatki}};
    for (const auto& c : przypadki) {
        auto w = wzor(c.a, c.b);
        auto k = koszt();
        TKosztZDokumentu o;
        o.WypelnijZ(*k);
        // Set after WypelnijZ and before the template is applied, to show that a template brings
        // its descriptions and kinds but leaves the amount already entered.
        o.Pola.WartoscBrutto = Ilo("50");
        o.ZastosujWzorzec(*k, *w);
        EXPECT_EQ(o.Pola.Ksiazka, c.oczekiwana);
        EXPECT_EQ(o.Pola.V7, v7_paliwa_silnikowe);
        EXPECT_EQ(o.Pola.Ksiegowanie, kzZakup20procSamochodPozaST) << "the booking lists keep the template's kinds";
        EXPECT_EQ(o.Pola.OpisZdarzenia, QStringLiteral("Paliwo"));
        EXPECT_EQ(o.Pola.Kategoria, QStringLiteral("Samochód"));
        EXPECT_EQ(o.Pola.WartoscBrutto, Ilo("50"));
        // The car flag is checked on the cost and not in Pola: applying the template changes both
        // objects.
        EXPECT_TRUE(k->DotyczySamochodu());
    }
}

QString kzdPython()
{
    // The fixed path is tried first, then the search path. findExecutable gives an empty string
    // when it finds nothing, hence the test for empty; an empty result tells the fixture to skip.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    return QString();
}

// The local stand-in of the public registers that the registers' tests use.
class KosztZRejestramiTest : public KosztZDokumentuTest {
protected:
    void SetUp() override
    {
        KosztZDokumentuTest::SetUp();
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is.
        // TearDown therefore has to work when nothing below was installed.
        if (kzdPython().isEmpty())
            GTEST_SKIP() << "python3 is not installed: no local register peer";
        // The variable is changed first and WoxFilesEnd called after it; TearDown keeps the same
        // order when it removes the variable.
        qputenv("WOX_PROGRAM_DIR", testenv::makeDir(QStringLiteral("program")).toUtf8());
        WoxFilesEnd();
        port = testpeer::freeTcpPort();
        const QString log = testenv::makeDir(QStringLiteral("peer")) + QStringLiteral("/requests.jsonl");
        ASSERT_TRUE(peer.start(kzdPython(),
                               {QStringLiteral(WOX_SOURCE_DIR "/tests/registers/data/rejestry_peer.py"), QString::number(port), log},
                               port))
            << peer.output().toStdString();
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);
        // Addresses and key are set before the services are installed, so the installed services
        // have the local peer as their address from the start.
        UstawAdresSerwisu(SerwisBialaLista, url);
        UstawAdresSerwisu(SerwisRegon, url + QStringLiteral("/bir"));
        UstawKluczRegon(QStringLiteral("abcde12345abcde12345"));
        ZainstalujUslugiIdentyfikatorow();
        ZainstalujRegon();
        ZainstalujBialaLista();
        ZainstalujUslugiRejestrow();
        // Answers a choice from a list with its first entry, so no window waits for a user.
        WybierzZListyRejestrow = [](const QStringList&, const QString&, const QString&) { return 0; };
    }
    void TearDown() override
    {
        WybierzZListyRejestrow = nullptr;
        UslugiRejestrow = {};
        UslugiIdentyfikatorow = {};
        OdinstalujRegon();
        OdinstalujBialaLista();
        qunsetenv("WOX_PROGRAM_DIR");
        WoxFilesEnd();
        KosztZDokumentuTest::TearDown();
    }

    // A member and not a local of SetUp, because the process has to go on answering while the test
    // body runs.
    testpeer::LocalProcess peer;
    quint16 port = 0;
};

TEST_F(KosztZRejestramiTest, StatusDostawcyUstawiaRozksiegowanie)
{
    struct Przypadek {
        const char* nip;
        const char* status;
        TKsiegowanieZakupu ksiegowanie;
    } przypadki[] = {
        {"5260250274", "REGON: działalność wznowiona · Biała Lista: podatnik VAT czynny", kzZwyklyZakup},
        {"1132853869", "REGON: działalność zawieszona · Biała Lista: zwolniony z VAT", kzNieKsieguj},
        {"1234567890", "", kzBrutto},
    };
    for (const auto& c : przypadki) {
        auto k = koszt();
        k->Nabywca()->SetNIP(QString::fromLatin1(c.nip));
        TKosztZDokumentu o;
        // Starts from a kind that neither status sets. The third NIP fails its check digit: the
        // weighted sum is 230, and 230 mod 11 is 10, which no digit can match. The status is then
        // empty and kzBrutto must stay.
        o.Pola.Ksiegowanie = kzBrutto;
        // StatusDostawcy also sets the deduction kind, so it has to run before the next line reads
        // it.
        EXPECT_EQ(o.StatusDostawcy(*k->Nabywca(), true), QString::fromUtf8(c.status)) << c.nip;
        EXPECT_EQ(o.Pola.Ksiegowanie, c.ksiegowanie) << c.nip;
    }

    // The supplier found by NIP takes the register's name.
    TDane d;
    ZnajdzDostawceWRegon(d, QStringLiteral("5260250274"));
    EXPECT_EQ(d.NIP(), QStringLiteral("5260250274"));
    EXPECT_TRUE(d.Nazwa().contains(QStringLiteral("PRZYKŁADOWA"))) << d.Nazwa().toStdString();
}

TEST_F(KosztZRejestramiTest, KlikStatusuSprawdzaDostawcePonownie)
{
    // The supplier panel offers "Wybierz" and "Edytuj", and a click on the status line looks the
    // supplier up again, without a change of the panel.
    auto k = koszt();
    // Too short for a NIP of ten digits, so the window opens with an empty status line.
    k->Nabywca()->SetNIP(QStringLiteral("123"));
    TeKoszt_Dokumentu::DialogiTestowe.WczesniejszyKoszt = [] {};
    TeKoszt_Dokumentu w(*k);
    w.show();
    for (const char* nazwa : {"bWybierz", "bEdytuj"}) {
        auto* l = w.pDane->findChild<T_woxLabel*>(QString::fromLatin1(nazwa));
        ASSERT_NE(l, nullptr) << nazwa;
        EXPECT_TRUE(l->isVisible()) << nazwa;
    }
    EXPECT_EQ(w.lbStatusy->Caption(), QString()) << "a NIP that fails its check has no status";
    // Changes the supplier directly in the cost, past the panel. Only the click that follows makes
    // the window look at it again.
    k->Nabywca()->SetNIP(QStringLiteral("5260250274"));
    w.lbStatusy->Click();
    EXPECT_EQ(w.lbStatusy->Caption(), QStringLiteral("REGON: działalność wznowiona · Biała Lista: podatnik VAT czynny"));
    // This fixture's TearDown does not clear the test dialogs, so the test does it itself.
    TeKoszt_Dokumentu::DialogiTestowe = {};
}

// A one-page invoice written with QPdfWriter, one text line per entry.
void kzdPdf(const QString& plik, const QStringList& linie)
{
    QPdfWriter w(plik);
    // At 72 dots per inch one drawing unit is one point, and with no margins the coordinates count
    // from the page corner. The rectangle read at the end of the PDF test depends on both.
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Declared after the writer and so destroyed before it: painting ends while the writer still
    // exists.
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(11);
    p.setFont(f);
    int y = 60;
    for (const QString& l : linie) {
        p.drawText(50, y, l);
        y += 24;
    }
}

TEST_F(KosztZRejestramiTest, OdczytPDFWypelniaDostawceBezPytania)
{
    const QString wlasnyNIP = QStringLiteral("7740001454");
    const QString plik = folder + QStringLiteral("faktura Żółw.pdf");
    kzdPdf(plik, {QStringLiteral("Faktura VAT FV 12/05/2026"), QStringLiteral("Sprzedawca: Przykładowa"),
                  QStringLiteral("NIP: 526-025-02-74"), QStringLiteral("Nabywca: Moja firma"),
                  QStringLiteral("NIP: 774-000-14-54"), QStringLiteral("Data wystawienia: 10.06.2026"),
                  QStringLiteral("Data sprzedaży: 09.06.2026"), QStringLiteral("Razem netto: 100,00 zł"),
                  QStringLiteral("VAT: 23,00 zł"), QStringLiteral("Do zapłaty: 123,00 zł")});
    ASSERT_EQ(LiczbaStronPDF(plik), 1);
    const TTekstyPDF teksty = RozpoznajTekstyPDF(TekstyStronPDF(plik));
    // The numbers come back without dashes and in the order of the page, the seller's first.
    EXPECT_EQ(WartosciAlgo(teksty, RodzajeNIP), (QStringList{QStringLiteral("5260250274"), wlasnyNIP}));
    // The own NIP is given with dashes here and is still left out, so the comparison does not
    // depend on how it is written.
    EXPECT_EQ(KandydaciNIP(teksty, QStringLiteral("774-000-14-54")), QStringList{QStringLiteral("5260250274")});

    auto k = std::make_unique<TFaKosztowa>();
    TKosztZDokumentu o;
    QStringList pytania;
    TDialogiOdczytuPDF d;
    // Stands in for the choice window and notes each title. Three titles have a fixed answer,
    // found by a piece of its text; for the others it takes the preselected entry, or the first
    // one when nothing is preselected.
    d.Wybierz = [&](const QStringList& l, const QString& tytul, const QString&, int zazn) {
        pytania << tytul;
        const QString szukany = tytul == QStringLiteral("Wartość netto")         ? QStringLiteral("100")
                                : tytul == QStringLiteral("Opcjonalna data sprzedaży") ? QStringLiteral("09.06")
                                : tytul == QStringLiteral("Data wystawienia")    ? QStringLiteral("10.06")
                                                                                 : QString();
        if (szukany.isEmpty())
            return zazn >= 0 ? zazn : 0;
        for (int i = 0; i < l.size(); ++i)
            if (l[i].contains(szukany))
                return i;
        // The expected text was not offered. -1 says that nothing was chosen, so a missing
        // candidate is not hidden behind some other entry.
        return -1;
    };
    ASSERT_TRUE(CzytajPDFAutomatycznie(o, *k, teksty, wlasnyNIP, d));
    // With the own NIP left out a single candidate remains, so there is nothing to ask.
    EXPECT_FALSE(pytania.contains(QStringLiteral("Który NIP należy do sprzedawcy?"))) << pytania.join(',').toStdString();
    EXPECT_EQ(k->Nabywca()->NIP(), QStringLiteral("5260250274"));
    // The cost started without a supplier, so a name here shows that the reading filled in more
    // than the NIP.
    EXPECT_FALSE(k->Nabywca()->Nazwa().isEmpty());
    EXPECT_EQ(o.Pola.NumerObcy, QStringLiteral("FV 12/05/2026"));
    EXPECT_EQ(o.Pola.DataDokumentu, kzdDzien(2026, 6, 10));
    EXPECT_EQ(o.Pola.DataSprzedazy, kzdDzien(2026, 6, 9));
    EXPECT_EQ(o.Pola.WartoscBrutto, Ilo("123")) << "the largest amount is preselected";
    EXPECT_EQ(o.Pola.WartoscNetto, Ilo("100"));
    EXPECT_EQ(o.Pola.SumaVAT, Ilo("23"));
    // The rates are recognised as part of the reading: 23 on 100 puts the gross into the 23 %
    // field.
    EXPECT_EQ(o.Pola.Brutto[0], Ilo("123"));

    // The own NIP alone: nothing is offered.
    const QString tylkoWlasny = folder + QStringLiteral("własny.pdf");
    kzdPdf(tylkoWlasny, {QStringLiteral("NIP: 7740001454"), QStringLiteral("Faktura FV 1/2026"), QStringLiteral("Razem 10,00 zł")});
    auto k2 = std::make_unique<TFaKosztowa>();
    TKosztZDokumentu o2;
    // The answers in d write to this same list, so the titles from the first reading have to go
    // before the check that nothing was asked.
    pytania.clear();
    // The page does hold a number and an amount, yet without a seller's NIP the reading gives up
    // before it asks or fills in anything.
    EXPECT_FALSE(CzytajPDFAutomatycznie(o2, *k2, RozpoznajTekstyPDF(TekstyStronPDF(tylkoWlasny)), wlasnyNIP, d));
    EXPECT_TRUE(pytania.isEmpty());
    EXPECT_TRUE(o2.Pola.NumerObcy.isEmpty());
    EXPECT_TRUE(o2.Pola.WartoscBrutto.isZero());

    // The text of a rectangle around the seller's NIP line (points from the top left corner).
    const QString zaznaczenie = TekstZaznaczenia(TekstWProstokaciePDF(plik, 1, QRectF(40, 95, 300, 20)));
    EXPECT_TRUE(zaznaczenie.contains(QStringLiteral("526-025-02-74"))) << zaznaczenie.toStdString();
    // A file that does not exist raises an exception and is not read as a document without text.
    EXPECT_THROW(TekstyStronPDF(folder + QStringLiteral("brak.pdf")), Exception);
}

TEST_F(KosztZDokumentuTest, KwotyDatyIZaznaczenie)
{
    // Amounts are compared by value, with or without the currency. Entries 1 and 2 are both 123,
    // and the first of them wins.
    EXPECT_EQ(NajwiekszaKwota({QStringLiteral("10,00"), QStringLiteral("123,00 zł"), QStringLiteral("123,00")}), 1);
    // Zero does not count as a largest amount and "abc" is no amount, so no index is left to
    // return.
    EXPECT_EQ(NajwiekszaKwota({QStringLiteral("0,00"), QStringLiteral("abc")}), -1);
    // Currency counts in ten-thousandths: 1234,56 * 10000 = 12345600 units.
    EXPECT_EQ(KwotaZTekstu(QStringLiteral("1 234,56 zł")), Currency::fromUnits(12345600));
    EXPECT_EQ(KwotaZTekstu(QStringLiteral("abc")), Currency());
    EXPECT_EQ(DataZTekstu(QStringLiteral("2026-06-10")), QDateToDateTime(QDate(2026, 6, 10)));
    // The question mark becomes a space, the double space becomes one and the ends are trimmed.
    EXPECT_EQ(TekstZaznaczenia(QStringLiteral(" NIP:?526  025 ")), QStringLiteral("NIP: 526 025"));
}

// The document-level deduction kind lives only while the cost does; a stored cost read again
// shows the kind its lines carry, so saving it again keeps the user's choice.
TEST_F(KosztZDokumentuTest, RozksiegowanieWracaZLiniiZapisanegoKosztu)
{
    const struct {
        TKsiegowanieZakupu zapisane;
        bool drugaInna;
        TKsiegowanieZakupu pokazane;
    } przypadki[] = {
        {kzZakup50procVAT, false, kzZakup50procVAT},
        {kzProporcja, false, kzProporcja},
        {kzZakup50procVAT, true, kzZwyklyZakup},   // lines that disagree: the default of the flags
    };
    for (const auto& c : przypadki) {
        auto k = koszt();
        TKosztZDokumentu o;
        o.WypelnijZ(*k);
        // Set after WypelnijZ, which fills Ksiegowanie itself and would overwrite the choice.
        o.Pola.Ksiegowanie = c.zapisane;
        o.Pola.WartoscBrutto = Ilo("123");
        o.Pola.Brutto[0] = Ilo("123");
        // The rates are recalculated from Brutto[0] before saving, as the saved lines are made
        // from them.
        o.PrzeliczStawki();
        o.ZapiszDoDokumentu(*k);
        ASSERT_GT(k->IlePozycji(), 0);
        // Adds a line with the ordinary kind next to the saved ones, so the lines no longer share
        // one kind.
        if (c.drugaInna) {
            auto* t = new TTowar(0, k.get());
            t->SetKsiegowanieZakupu(kzZwyklyZakup);
            k->DodajPozycje(t);
        }
        k->SetKsiegowanieZakupu(kzZwyklyZakup);   // as a cost read from its store has it
        TKosztZDokumentu ponownie;
        // The document now says kzZwyklyZakup, so in the first two rows the expected kind can only
        // come from the lines. In the third the lines hold kzZakup50procVAT and kzZwyklyZakup, and
        // neither is taken as common.
        ponownie.WypelnijZ(*k);
        EXPECT_EQ(ponownie.Pola.Ksiegowanie, c.pokazane) << int(c.zapisane) << " " << c.drugaInna;
    }
}

} // namespace

// The list loader: yearly archives opened only for the period, the kind, payment and text
// filters, deleted documents and the newest-first order.
#include "DokumentyFixture.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "documents/woxWplaty.h"
#include "documents/woxListaFaktur.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>

namespace {

// Gives a day without an hour, so a test can add a fraction of a day for the time: 0.5 is noon.
TDateTime dzienListy(int r, int m, int d) { return QDateToDateTime(QDate(r, m, d)); }

class ListaFakturTest : public DokumentyTest {
protected:
    // The option set by a test refers to a local variable of that test, which is gone by now. It
    // is cleared before the base class tears down, so that nothing done there can call it.
    void TearDown() override
    {
        StoreServices().OdczytajUsuniete = nullptr;
        DokumentyTest::TearDown();
    }

    // Yearly files carry their year as the tag; null means there is no file for that year. The
    // pointer dies with the store, so it has to be asked for again after otworzPonownie().
    TBazaX1* plikRoku(int rok)
    {
        for (const auto& p : BazaFaktur()->PlikiDodatkowe())
            if (p.Tag == rok)
                return p.Baza;
        return nullptr;
    }

    // The store takes the document over and the returned pointer only refers to it. Every document
    // gets the line Łopata, which the word search relies on.
    TFaktura* dodaj(TBazaX1* baza, const QString& numer, TDateTime data, const TwoxClass& cls = TFaktura::StaticClass())
    {
        auto* f = dynamic_cast<TFaktura*>(cls.Create(0, nullptr));
        f->SetNumer(numer);
        f->SetDataWystawienia(data);
        linia(*f, "1", "100.00", "23")->SetNazwa(QStringLiteral("Łopata"));
        baza->AddItem(f);
        return f;
    }

    // The stores are dropped and made again, lazy, as after a new start of the program.
    void otworzPonownie()
    {
        // Every store and document pointer taken earlier is invalid after this, which is why the
        // tests fetch files again and keep lists in inner scopes.
        delete BazaX1WgNumeru(BazaFakturNumer);
        ZarejestrujFaktury();
    }

    QStringList numery(const TwoxTempList& lista)
    {
        QStringList n;
        for (int i = 0; i < lista.Count(); ++i)
            n << dynamic_cast<TFaktura*>(lista.GetItem(i))->Numer();
        return n;
    }

    // Returns the numbers instead of the documents, so the result outlives a dropped store. A date
    // of 0 leaves that end of the period open.
    QStringList wczytaj(quint8 rodzaj, quint8 platnosc, const QString& szukaj = QString(), TDateTime od = 0,
                        TDateTime do_ = 0, const QString& forma = QString())
    {
        TwoxTempList lista;
        TFaktura::WczytajListe(TFaktura::StaticClass(), BazaFaktur(), lista, forma, rodzaj, platnosc, szukaj, od, do_);
        return numery(lista);
    }
};

// An invoice lies in each of three yearly files and a fourth, dated 2025, in the main store. That
// one shows that the main store is read for its own documents whatever yearly files are opened.
TEST_F(ListaFakturTest, OtwieraTylkoPlikiRocznikowOkresu)
{
    for (int rok : {2024, 2025, 2026})
        ASSERT_NE(plikRoku(rok), nullptr) << rok;
    dodaj(plikRoku(2024), QStringLiteral("FV 1/2024"), dzienListy(2024, 3, 1));
    dodaj(plikRoku(2025), QStringLiteral("FV 1/2025"), dzienListy(2025, 3, 1));
    dodaj(plikRoku(2026), QStringLiteral("FV 1/2026"), dzienListy(2026, 3, 1));
    dodaj(BazaFaktur(), QStringLiteral("FV 2/2025"), dzienListy(2025, 7, 1));

    struct Przypadek {
        TDateTime od, do_;
        QStringList lista;
        QList<int> otwarte;
    };
    // The second range contains no invoice and still opens both years it touches: the choice goes
    // by the period, not by what the files hold.
    const Przypadek przypadki[] = {
        {dzienListy(2025, 1, 1), dzienListy(2025, 12, 31), {"FV 2/2025", "FV 1/2025"}, {2025}},
        {dzienListy(2025, 12, 1), dzienListy(2026, 1, 31), {}, {2025, 2026}},
        {0, 0, {"FV 1/2026", "FV 2/2025", "FV 1/2025", "FV 1/2024"}, {2024, 2025, 2026}},
        // An open end reads every year: only a fully given range leaves a year out.
        {dzienListy(2025, 6, 1), 0, {"FV 1/2026", "FV 2/2025"}, {2024, 2025, 2026}},
    };
    for (const Przypadek& p : przypadki) {
        // Reopening resets the loaded state, so a file counted below was opened by this very
        // reading and not by the case before or by the setup.
        otworzPonownie();
        const QStringList lista = wczytaj(rlWszystkie, plWszystkie, QString(), p.od, p.do_);
        EXPECT_EQ(lista, p.lista) << DateTimeText(0, p.od).toStdString();
        int otwartych = 0;
        for (int rok = ProgramFirstYear; rok <= 2026; ++rok) {
            TBazaX1* plik = plikRoku(rok);
            ASSERT_NE(plik, nullptr) << rok;
            if (plik->Wczytano())
                ++otwartych;
            // The named years must be loaded; the count after the loop then rules out any other.
            if (p.otwarte.contains(rok))
                EXPECT_TRUE(plik->Wczytano()) << rok;
        }
        // With both ends given, exactly the listed files are open. With an end missing, every year
        // from ProgramFirstYear to 2026 is, and the list in the row names only some of them.
        EXPECT_EQ(otwartych, p.od != 0 && p.do_ != 0 ? p.otwarte.size() : 2026 - ProgramFirstYear + 1);
        EXPECT_TRUE(BazaFaktur()->Wczytano());
    }
}

TEST_F(ListaFakturTest, FiltryRodzajuIPlatnosci)
{
    // Only this invoice and the paid one get a due date, so of the unpaid documents this is the
    // one that can be overdue.
    TFaktura* zwykla = dodaj(BazaFaktur(), QStringLiteral("Z"), dzienListy(2026, 6, 1));
    zwykla->SetTerminPlatnosci(dzienListy(2026, 6, 8));
    TFaktura* korekta = dodaj(BazaFaktur(), QStringLiteral("K"), dzienListy(2026, 6, 2));
    korekta->SetKorekta(true);
    TFaktura* wew = dodaj(BazaFaktur(), QStringLiteral("W"), dzienListy(2026, 6, 3));
    wew->SetPoleWewnetrzna(true);
    TFaktura* unijna = dodaj(BazaFaktur(), QStringLiteral("U"), dzienListy(2026, 6, 4));
    unijna->SetFakturaUnijna(true);
    // A margin invoice carries none of the flags and still is no ordinary invoice.
    dodaj(BazaFaktur(), QStringLiteral("M"), dzienListy(2026, 6, 5), TFaVATmarza::StaticClass());
    TFaktura* proforma = dodaj(BazaFaktur(), QStringLiteral("P"), dzienListy(2026, 6, 6));
    proforma->SetPoleProForma(true);
    // Paid after its due date and sent.
    TFaktura* zaplacona = dodaj(BazaFaktur(), QStringLiteral("Zpl"), dzienListy(2026, 6, 7));
    zaplacona->SetTerminPlatnosci(dzienListy(2026, 6, 9));
    zaplacona->SetDataZaplaty(dzienListy(2026, 6, 10));
    zaplacona->SetNrListuPrzewozowego(QStringLiteral("LP123"));
    // Paying the whole gross is what makes the invoice paid; the payment date of 10 June, a day
    // past the due date, makes it late.
    zaplacona->ListaWplat(true)->AddItem(TWplata::CreateZDanymi(2, nullptr, QStringLiteral("przelew"), QStringLiteral("Zpl"),
                                                                 zaplacona->Brutto(), dzienListy(2026, 6, 10), false, true));

    struct Przypadek {
        quint8 rodzaj, platnosc;
        QStringList lista;
    };
    // Each row gives the kind, the payment state and the numbers expected, newest first. Kind 7
    // filters nothing out: all seven documents come back, the pro forma included. Filtering by
    // payment together with rlZwykle shows that both conditions have to hold.
    const Przypadek przypadki[] = {
        {rlZwykle, plWszystkie, {"Zpl", "Z"}},
        {rlKorekty, plWszystkie, {"K"}},
        {rlWewnetrzne, plWszystkie, {"W"}},
        {rlMarza, plWszystkie, {"M"}},
        {rlUnijne, plWszystkie, {"U"}},
        {rlZaliczkowe, plWszystkie, {}},
        {7, plWszystkie, {"Zpl", "P", "M", "U", "W", "K", "Z"}},
        {rlWszystkie, plZaplacone, {"Zpl"}},
        {rlZwykle, plDoZaplaty, {"Z"}},
        {rlWszystkie, plPrzeterminowane, {"Z"}},
        {rlWszystkie, plOplaconePoTerminie, {"Zpl"}},
        {rlWszystkie, plWyslane, {"Zpl"}},
        {rlZwykle, plNiewyslane, {"Z"}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(wczytaj(p.rodzaj, p.platnosc), p.lista) << int(p.rodzaj) << "/" << int(p.platnosc);
}

// "Paid after the due date" counts days: a payment later on the due day itself is on time.
TEST_F(ListaFakturTest, ZaplataWDniuTerminuNieJestPoTerminie)
{
    // The due date is 9 June. A payment at 9.75 falls on the same day at 18:00 and is on time,
    // though later than the due date as a number; at 10.25, six in the morning of the next day, it
    // is late.
    const struct {
        const char* numer;
        TDateTime zaplata;
    } przypadki[] = {
        {"Wdniu", dzienListy(2026, 6, 9) + 0.75},
        {"Nazajutrz", dzienListy(2026, 6, 10) + 0.25},
    };
    for (const auto& p : przypadki) {
        TFaktura* f = dodaj(BazaFaktur(), QString::fromLatin1(p.numer), dzienListy(2026, 6, 7));
        f->SetTerminPlatnosci(dzienListy(2026, 6, 9));
        f->SetDataZaplaty(p.zaplata);
        f->ListaWplat(true)->AddItem(TWplata::CreateZDanymi(2, nullptr, QStringLiteral("przelew"), f->Numer(), f->Brutto(),
                                                            p.zaplata, false, true));
    }
    EXPECT_EQ(wczytaj(rlWszystkie, plOplaconePoTerminie), QStringList {QStringLiteral("Nazajutrz")});
    EXPECT_EQ(wczytaj(rlWszystkie, plZaplacone).size(), 2) << "both are paid";
}

TEST_F(ListaFakturTest, SlowaNumerFormaIUsuniete)
{
    TFaktura* a = dodaj(BazaFaktur(), QStringLiteral("FV 1"), dzienListy(2026, 5, 1));
    a->Nabywca()->SetFirma(QStringLiteral("Żabka Sp. z o.o."));
    a->SetFormaPlatnosci(QStringLiteral("przelew"));
    TFaktura* b = dodaj(BazaFaktur(), QStringLiteral("FV 2"), dzienListy(2026, 5, 2));
    b->Nabywca()->SetFirma(QStringLiteral("Kowalski"));
    b->Pozycja(0)->SetNazwa(QStringLiteral("Grabie"));
    b->SetFormaPlatnosci(QStringLiteral("gotówka"));
    TFaktura* c = dodaj(BazaFaktur(), QStringLiteral("FV 3"), dzienListy(2026, 5, 3));
    c->Nabywca()->SetFirma(QStringLiteral("Żabka Sp. z o.o."));
    // Agrees to the confirmation of the deletion on the next line.
    ScriptedMessages::instance().answer({true});
    // The document is marked as deleted and stays in the store, as the count of 3 at the end
    // shows.
    BazaFaktur()->UsunObiekt(c, false);
    ASSERT_TRUE(c->GetUsuniety());

    // Each word must be found somewhere: the document, one of its lines or the buyer.
    EXPECT_EQ(wczytaj(0, 0, QStringLiteral("żabka łopata")), QStringList{"FV 1"});
    // Both words occur, but on different invoices: Żabka on FV 1 and Grabie on FV 2. Words are not
    // matched across documents, so nothing is found.
    EXPECT_EQ(wczytaj(0, 0, QStringLiteral("żabka grabie")), QStringList{});
    EXPECT_EQ(wczytaj(0, 0, QStringLiteral("grabie kowalski")), QStringList{"FV 2"});
    // Quotation marks hold a phrase together, spaces included. FV 3 has the same buyer and is
    // missing only because it was deleted.
    EXPECT_EQ(wczytaj(0, 0, QStringLiteral("\"Sp. z o.o.\"")), QStringList{"FV 1"});
    // The payment form is compared without regard to case, the Polish letter Ó included.
    EXPECT_EQ(wczytaj(0, 0, QString(), 0, 0, QStringLiteral("GOTÓWKA")), QStringList{"FV 2"});

    {
        // The list refers to the store's documents: it goes before the store is dropped below.
        TwoxTempList lista;
        // Reads from a given array of stores, and the text after the list is matched with the
        // document number, again without regard to case.
        TFaktura::WczytajListeZBaz(TFaktura::StaticClass(), TablicaBazX1({BazaFaktur()}), lista, QStringLiteral("fv 2"),
                                   QString(), 0, 0, QString(), 0, 0);
        EXPECT_EQ(numery(lista), QStringList{"FV 2"});
    }

    // A deleted document is read from its file only with the option on, and listed only then.
    bool usuniete = true;
    // The variable is captured by reference, so changing it later switches the option without
    // setting the function again.
    StoreServices().OdczytajUsuniete = [&usuniete] { return usuniete; };
    // What is read from the file is decided on loading, so the store has to be made anew for the
    // option to bring the deleted document in.
    otworzPonownie();
    EXPECT_EQ(wczytaj(0, 0), (QStringList{"FV 3", "FV 2", "FV 1"}));
    // No reopening this time: the deleted document is already loaded, and the listing alone has to
    // leave it out.
    usuniete = false;
    EXPECT_EQ(wczytaj(0, 0), (QStringList{"FV 2", "FV 1"}));
    // The list only refers to the documents: the store still holds all three.
    EXPECT_EQ(BazaFaktur()->Count(), 3);
}

// Added in the order B, C, A and listed by date, so the order of adding cannot pass for the right
// one. Asking for TFaktura also returns the derived margin invoice; asking for the derived class,
// further down, returns only that.
TEST_F(ListaFakturTest, NajnowszeNajpierwINieTylkoKlasaWywolania)
{
    dodaj(BazaFaktur(), QStringLiteral("B"), dzienListy(2026, 2, 1));
    dodaj(BazaFaktur(), QStringLiteral("C"), dzienListy(2026, 3, 1));
    dodaj(BazaFaktur(), QStringLiteral("A"), dzienListy(2026, 1, 1), TFaVATmarza::StaticClass());
    EXPECT_EQ(wczytaj(0, 0), (QStringList{"C", "B", "A"}));

    TwoxTempList lista;
    TFaktura::WczytajListe(TFaVATmarza::StaticClass(), BazaFaktur(), lista, QString(), 0, 0, QString(), 0, 0);
    EXPECT_EQ(numery(lista), QStringList{"A"});
}

} // namespace

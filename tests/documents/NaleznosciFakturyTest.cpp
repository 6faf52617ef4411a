// What a document knows of its payments: amount due, lateness, arrears, days late, electronic
// payments less commission, late interest by kind, and the refusals of the payments window
// and the cash receipt.
#include "RegulyFixture.h"

#include "documents/woxNaleznosciFaktury.h"
#include "documents/woxWplaty.h"

#include <QMap>

namespace {

// Holds the two things every case needs: an invoice whose gross is a round amount, and a way to
// record payments against it.
class NaleznosciTest : public RegulyTest {
protected:
    // An invoice of the gross amount in the invoices store (gross prices, 0 % VAT).
    TFaktura* zBrutto(const char* brutto)
    {
        auto* f = new TFaktura();
        // Counting from gross prices at a 0 % rate makes the gross equal to the amount given, so
        // expected sums need no VAT.
        f->SetWgCenBrutto(true);
        f->Nabywca()->SetFirma(QStringLiteral("Kowalski"));
        linia(*f, "1", brutto, "0");
        BazaFaktur()->AddItem(f);
        return f;
    }
    // The payment goes to the store of settlements and is tied to the invoice by GUID. It can be
    // cancelled, which keeps it there with a flag, or removed after adding.
    void wplata(TFaktura& f, const char* kwota, bool anulowana = false, bool usunieta = false)
    {
        TWplata* w = TWplata::CreateZDanymi(0, nullptr, QStringLiteral("wpłata"), f.Numer(), Kw(kwota), Date(), false, true);
        w->SetGUID_Faktury(f.sGUID());
        w->SetAnulowana(anulowana);
        BazaRozliczen()->AddItem(w);
        if (usunieta)
            BazaRozliczen()->RemoveItem(w);
        // Comes last, after a possible removal as well, so that the invoice reads its payments in
        // their final state.
        f.OdswiezWplaty();
    }
};

// Today is 15 June 2026; due dates and payment dates are days of June (0: none).
TEST_F(NaleznosciTest, DoZaplatyTerminyIZaleglosci)
{
    // Days late run to the payment date once nothing is due: from 5 to 8 June, 3. Otherwise they
    // run to today: from 5 to 15 June, 10, even for the overpaid invoice, whose balance is −20 and
    // not zero. Without a due date the whole balance is in arrears with 0 days.
    const struct {
        const char* opis;
        const char* wplacono;
        int termin, zaplata;
        const char* doZaplaty;
        bool przeterminowana;
        const char* zaleglosc;
        int dni;
        bool poTerminie;
    } przypadki[] = {
        {"nic nie wpłacono, po terminie", "0", 5, 0, "100", true, "100", 10, false},
        {"nic nie wpłacono, w terminie", "0", 20, 0, "100", false, "0", 0, false},
        {"termin dziś to jeszcze nie zwłoka", "0", 15, 0, "100", false, "0", 0, false},
        {"zapłacona w całości po terminie: dni do zapłaty", "100", 5, 8, "0", false, "0", 3, true},
        {"zapłacona w całości przed terminem", "100", 10, 8, "0", false, "0", 0, false},
        {"nadpłata po terminie: ujemna zaległość", "120", 5, 6, "-20", false, "-20", 10, true},
        {"bez terminu: zaległość to cała kwota", "30", 0, 0, "70", false, "70", 0, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura* f = zBrutto("100");
        f->SetTerminPlatnosci(p.termin ? EncodeDateTime(2026, 6, p.termin) : 0);
        f->SetDataZaplaty(p.zaplata ? EncodeDateTime(2026, 6, p.zaplata) : 0);
        // A case without payment records none at all, rather than a payment of zero.
        if (Kw(p.wplacono) != Currency())
            wplata(*f, p.wplacono);
        EXPECT_EQ(f->DoZaplaty(), Kw(p.doZaplaty));
        EXPECT_EQ(f->Przeterminowana(), p.przeterminowana);
        EXPECT_EQ(f->Zaleglosc(), Kw(p.zaleglosc));
        EXPECT_EQ(f->DniOpoznienia(), p.dni);
        EXPECT_EQ(f->OplaconaPoTerminie(), p.poTerminie);
    }
}

TEST_F(NaleznosciTest, AnulowaneIUsunieteWplatyNieLicza)
{
    TFaktura* f = zBrutto("100");
    // Of the three payments only the first counts: the 20 is cancelled and the 40 removed, which
    // leaves 100 − 10 = 90 due.
    wplata(*f, "10");
    wplata(*f, "20", true);
    wplata(*f, "40", false, true);
    EXPECT_EQ(f->JuzZaplacono(), Kw("10"));
    EXPECT_EQ(f->DoZaplaty(), Kw("90"));
}

// The settled flag is no payment: only recorded payments lower the amount due.
TEST_F(NaleznosciTest, RozliczonaBezWplatyNadalDoZaplaty)
{
    TFaktura* f = zBrutto("100");
    f->SetRozliczona(true);
    EXPECT_EQ(f->DoZaplaty(), Kw("100"));
}

// The finance area hands over each live card payment in złoty less its commission.
TEST_F(NaleznosciTest, PlatnoscKartaPoProwizji)
{
    struct Karta {
        QString guid;
        Currency kwota, prowizja;
        bool usunieta;
    };
    QList<Karta> karty;
    // The list is captured by reference, so the cards added after this point are seen when the
    // invoice asks.
    RegulyDokumentowHooks.PlatnosciElektroniczne = [&](const QString& guid) {
        Currency suma;
        for (const Karta& k : karty)
            if (k.guid == guid && !k.usunieta)
                suma += k.kwota - k.prowizja;
        return suma;
    };
    TFaktura* f = zBrutto("300");
    TFaktura* inna = zBrutto("50");
    karty << Karta{f->sGUID(), Kw("100"), Kw("1.50"), false} << Karta{f->sGUID(), Kw("70"), Kw("1"), true}
          << Karta{inna->sGUID(), Kw("50"), Kw("0"), false};
    // Only the first card counts, 100 − 1.50 = 98.50: the second is deleted and the third pays
    // another invoice. A recorded payment of 1.50 then adds up with it to 100.
    EXPECT_EQ(f->JuzZaplacono(), Kw("98.50"));
    wplata(*f, "1.50");
    EXPECT_EQ(f->JuzZaplacono(), Kw("100"));
    EXPECT_EQ(f->DoZaplaty(), Kw("200"));
}

TEST_F(NaleznosciTest, OdsetkiWedlugRodzaju)
{
    QList<int> rodzaje;
    // Notes each kind it is asked for and answers with a different amount per kind, so a wrong
    // kind shows both in the list and in the sum.
    RegulyDokumentowHooks.OdsetkiFaktury = [&](int rodzaj, TFaktura&) {
        rodzaje << rodzaj;
        return rodzaj == OdsetkiUstawoweCywilne ? Kw("2.53") : Kw("3.10");
    };
    const struct {
        const char* opis;
        bool cywilne, bezOdsetek;
        const char* odsetki;
        const char* razem;
        QList<int> pytane;
    } przypadki[] = {
        {"w transakcjach handlowych", false, false, "3.10", "103.10", {OdsetkiWTransakcjachHandlowych}},
        {"ustawowe cywilne", true, false, "2.53", "102.53", {OdsetkiUstawoweCywilne}},
        {"bez odsetek nie pyta", false, true, "0", "100", {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        rodzaje.clear();
        TFaktura* f = zBrutto("100");
        f->SetTerminPlatnosci(EncodeDateTime(2026, 6, 1));
        f->SetOdsetkiCywilne(p.cywilne);
        f->SetNieNaliczajOdsetekZaZwloke(p.bezOdsetek);
        EXPECT_EQ(f->OdsetkiZaZwloke(), Kw(p.odsetki));
        EXPECT_EQ(f->RazemDoZaplaty(), Kw(p.razem));
        // Compares only the first kinds asked, because interest and total may each ask. With
        // nothing expected this compares two empty lists, so the check after it has to make sure
        // that no question was asked.
        EXPECT_EQ(rodzaje.mid(0, p.pytane.size()), p.pytane);
        if (p.pytane.isEmpty())
            EXPECT_TRUE(rodzaje.isEmpty());
    }
}

TEST_F(NaleznosciTest, OknoWplatIKPOdmowy)
{
    int okna = 0, kp = 0;
    // The counters record each call, and the comparison is true from the first one on, so both
    // hooks always report success.
    RegulyDokumentowHooks.OknoWplat = [&](TFaktura&) { return ++okna > 0; };
    RegulyDokumentowHooks.WystawKP = [&](TFaktura&, Currency) { return ++kp > 0; };
    TFaktura* f = zBrutto("100");
    EXPECT_TRUE(f->EdytujWplaty());
    EXPECT_FALSE(f->WystawKP(Currency())) << "a zero amount writes no receipt";
    // The zero amount is turned down before the hook is reached, so no receipt was attempted.
    EXPECT_EQ(kp, 0);
    EXPECT_TRUE(f->WystawKP(Kw("40")));
    EXPECT_EQ(kp, 1);

    // A draft is refused before the window opens: the counter stays at the 1 left by the ordinary
    // invoice.
    std::unique_ptr<TFaktura> brudnopis(TFaktura::CreateBrudnopis(TFaktura::StaticClass()));
    EXPECT_THROW(brudnopis->EdytujWplaty(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Faktura jest brudnopisem")));
    EXPECT_EQ(okna, 1);
}

TEST_F(NaleznosciTest, DniMiedzyBezGodzin)
{
    // Two minutes apart, but across midnight, which makes one day; the hours are cut off before
    // subtracting. The result is signed, so swapped dates give a negative number.
    EXPECT_EQ(DniMiedzy(EncodeDateTime(2026, 6, 1, 23, 59), EncodeDateTime(2026, 6, 2, 0, 1)), 1);
    EXPECT_EQ(DniMiedzy(EncodeDateTime(2026, 6, 2), EncodeDateTime(2026, 6, 1)), -1);
    EXPECT_EQ(DniMiedzy(EncodeDateTime(2026, 2, 28), EncodeDateTime(2026, 3, 1)), 1);
}

} // namespace

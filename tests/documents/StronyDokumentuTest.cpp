// The parties of a document: captions, the seller's account for the document, the seller's
// card, the one-line buyer address split, the retired one-line payer and the party panels.
#include "DokumentyFixture.h"
#include "ui/WoxPanelDane.h"

#include "core/woxDane.h"

#include <QWidget>

namespace {

// Sets party data on a fresh document and reads it back through the document's own getters, which
// choose, clean or split the stored values. The panel tests go the other way: panels are attached,
// filled and then read back into the document, either together or one at a time. Questions to the
// user are answered from a scripted queue that must be filled before the call that asks.
class StronyDokumentuTest : public DokumentyTest {};

// A panel without a window: it records what the document asked it to show and offers its own party
// data for reading back. It reports no change throughout, so the tests also show that the document
// takes the data regardless of that answer.
struct TestPanel : IDanePanel {
    TDane dane;
    TWoxBaseObject* pokazane = nullptr;
    void ShowDane(TWoxBaseObject* d, TWoxBaseObject*) override { pokazane = d; }
    bool IsDaneChanged() const override { return false; }
    TWoxBaseObject* PanelDane() override { return &dane; }
};

TEST_F(StronyDokumentuTest, PodzialAdresuNabywcy)
{
    // A split needs a single comma, then a code written as 80-831, then a city that is not empty.
    // Rows that must not split leave the last three fields null. In the last row the spaces before
    // the code and at the end go, but only one of the two after the code does, so the city keeps a
    // leading space.
    const struct {
        const char* adres;
        bool podzielony;
        const char* ulica;
        const char* kod;
        const char* miasto;
    } przypadki[] = {
        {"ul. Długa 5, 80-831 Gdańsk", true, "ul. Długa 5", "80-831", "Gdańsk"},
        {"ul. Długa 5, 80831 Gdańsk", false},
        {"ul. Długa 5, 80-831 ", false},
        {"ul. Długa 5, m. 2, 80-831 Gdańsk", false},
        {"Rynek 1,  00-950  Warszawa Wola ", true, "Rynek 1", "00-950", " Warszawa Wola"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.adres);
        auto f = nowy();
        f->Nabywca()->SetAdres(QString::fromUtf8(c.adres));
        EXPECT_EQ(f->RozdzielAdresNabywcy(false), c.podzielony);
        if (!c.podzielony) {
            // A refused split must leave the address whole and the code empty, not half done.
            EXPECT_EQ(f->Nabywca()->Adres(), QString::fromUtf8(c.adres));
            EXPECT_TRUE(f->Nabywca()->Kod().isEmpty());
            continue;
        }
        EXPECT_EQ(f->Nabywca()->Adres(), QString::fromUtf8(c.ulica));
        EXPECT_EQ(f->Nabywca()->Kod(), QString::fromUtf8(c.kod));
        EXPECT_EQ(f->Nabywca()->Miasto(), QString::fromUtf8(c.miasto));
    }
    auto f = nowy();
    f->Nabywca()->SetAdres(QStringLiteral("Polna 3, 11-222 Olsztyn"));
    f->Nabywca()->SetMiasto(QStringLiteral("Olsztyn"));
    EXPECT_FALSE(f->RozdzielAdresNabywcy(false)) << "a city already given";
    f->Nabywca()->SetMiasto(QString());
    // The answer is queued before the call because passing true makes the split ask first; the
    // earlier calls passed false and asked nothing.
    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(f->RozdzielAdresNabywcy(true)) << "the user declines";
    EXPECT_EQ(f->Nabywca()->Kod(), QString());
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(f->RozdzielAdresNabywcy(true));
    EXPECT_EQ(f->Nabywca()->Miasto(), QStringLiteral("Olsztyn"));
}

TEST_F(StronyDokumentuTest, KontoSprzedawcyNaDokumencie)
{
    auto f = nowy();
    TDane* s = f->Sprzedawca();
    s->SetKonto(QStringLiteral("11 1111"));
    s->SetDrugieKonto(QStringLiteral("22 2222"));
    s->SetTrzecieKonto(QStringLiteral("33 3333"));
    s->SetSWIFT(QStringLiteral("BPKOPLPW"));
    EXPECT_EQ(f->KontoSprzedawcy(), QStringLiteral("11 1111"));
    // An EU invoice switches from the first account to the third, with the SWIFT code appended
    // after a space.
    f->SetFakturaUnijna(true);
    EXPECT_EQ(f->KontoSprzedawcy(), QStringLiteral("33 3333 BPKOPLPW"));
    f->Nabywca()->SetInneKontoDoWplat(QStringLiteral("99 9999"));
    EXPECT_EQ(f->KontoSprzedawcy(), QStringLiteral("99 9999")) << "the buyer's individual account wins, also on an EU invoice";

    s->SetFirma(QStringLiteral("Sprzedawca"));
    opcja(202, true);
    // The card is expected to show just the account chosen for this document. The second account
    // and the SWIFT code must be gone from it while the seller record still holds them.
    const QString karta = f->DaneSprzedawcy();
    EXPECT_TRUE(karta.contains(QStringLiteral("99 9999")));
    EXPECT_FALSE(karta.contains(QStringLiteral("22 2222")));
    EXPECT_FALSE(karta.contains(QStringLiteral("BPKOPLPW")));
    EXPECT_EQ(s->DrugieKonto(), QStringLiteral("22 2222")) << "the stored seller keeps all its accounts";

    f->SetKontoSprzedawcy(QString());
    EXPECT_EQ(s->Konto(), QStringLiteral("11 1111"));
    EXPECT_EQ(f->Nabywca()->InneKontoDoWplat(), QStringLiteral("99 9999")) << "an empty account changes nothing";
    // Setting an account writes it to the seller and must also clear the buyer's individual one,
    // which would otherwise keep winning and hide the new value.
    f->SetKontoSprzedawcy(QStringLiteral("44 4444"));
    EXPECT_EQ(s->Konto(), QStringLiteral("44 4444"));
    EXPECT_TRUE(f->Nabywca()->InneKontoDoWplat().isEmpty());
}

TEST_F(StronyDokumentuTest, EtykietyStron)
{
    auto f = nowy();
    EXPECT_TRUE(f->EtykietaNabywcy().isEmpty()) << "no buyer, no caption";
    EXPECT_EQ(f->EtykietaSprzedawcy(), QStringLiteral("Sprzedawca:"));
    f->Nabywca()->SetFirma(QStringLiteral("Klient"));
    EXPECT_EQ(f->EtykietaNabywcy(), QStringLiteral("Nabywca:"));
}

TEST_F(StronyDokumentuTest, PlatnikJednoliniowyIPanele)
{
    auto f = nowy();
    // The fields are told apart by position, so the empty ones must keep their tabs. Counting from
    // zero, 0 is the ID, 2 the first name, 4 the firm, 7 the city and 10 the NIP.
    f->SetPoleInnyPlatnikFaktury(QStringLiteral("ID7\t\tJan\tKowalski\tFirma Jana\tLipowa 1\t00-001\tWarszawa\t\t\t5261040828"));
    TDane* p = f->Platnik();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ID(), QStringLiteral("ID7"));
    EXPECT_EQ(p->Imie(), QStringLiteral("Jan"));
    EXPECT_EQ(p->Firma(), QStringLiteral("Firma Jana"));
    EXPECT_EQ(p->Miasto(), QStringLiteral("Warszawa"));
    EXPECT_EQ(f->NIPinnegoPlatnika(), QStringLiteral("5261040828"));

    TestPanel panelPlatnika, panelOdbiorcy;
    f->PodlaczPanelPlatnika(&panelPlatnika);
    f->PodlaczPanelOdbiorcy(&panelOdbiorcy);
    EXPECT_EQ(panelOdbiorcy.pokazane, f->BlokOdbiorcy()) << "the block is shown whatever the flag says";
    // Only the recipient's panel is filled. One reading back must then do two opposite things: set
    // the recipient from its panel and remove the payer, whose panel is empty.
    panelOdbiorcy.dane.SetFirma(QStringLiteral("Odbiorca towaru"));
    f->ApplyDanePanels();
    EXPECT_FALSE(f->PoleJestPlatnik()) << "an empty payer panel clears the payer";
    EXPECT_TRUE(f->PoleInnyPlatnikFaktury().isEmpty());
    EXPECT_EQ(f->Platnik(), nullptr);
    ASSERT_NE(f->OdbiorcaTowaru(), nullptr);
    EXPECT_EQ(f->NazwaOdbiorcy(), QStringLiteral("Odbiorca towaru"));

    panelPlatnika.dane.SetFirma(QStringLiteral("Nowy płatnik"));
    // Notifying about one panel is enough to bring its payer into the document, with no second
    // call that applies the panels.
    f->PanelNotify(&panelPlatnika);
    ASSERT_NE(f->Platnik(), nullptr);
    EXPECT_EQ(f->NazwaPlatnika(), QStringLiteral("Nowy płatnik"));
    EXPECT_NE(f->Platnik(), &panelPlatnika.dane) << "the document keeps a copy";
}

// Reading the panels back takes the payer and the recipient only from panels their window shows:
// a hidden panel leaves its party as the document holds it.
TEST_F(StronyDokumentuTest, UkrytePaneleNieZmieniajaStron)
{
    for (const bool ukryte : {false, true}) {
        SCOPED_TRACE(ukryte);
        auto f = nowy();
        TDane odbiorca;
        odbiorca.SetFirma(QStringLiteral("Stary odbiorca"));
        // The document gets a recipient of its own first, different from the one in the panel, so
        // that the name at the end tells which source won.
        f->UstawOdbiorce(&odbiorca);
        // the panels stand in a window that is not shown yet, as the editors make them
        QWidget okno;
        // The window is the parent and deletes both panels when it goes out of scope.
        auto* panelPlatnika = new TWoxPanelDane(&okno);
        auto* panelOdbiorcy = new TWoxPanelDane(&okno);
        f->PodlaczPanelPlatnika(panelPlatnika);
        f->PodlaczPanelOdbiorcy(panelOdbiorcy);
        TDane inny;
        inny.SetFirma(QStringLiteral("Z panelu"));
        panelPlatnika->SetDane(&inny);
        panelOdbiorcy->SetDane(&inny);
        // The window is never shown, so neither panel is visible in either pass. Only the explicit
        // hide() tells them apart, and a test of plain visibility would wrongly skip the panels in
        // the first pass.
        if (ukryte) {
            panelPlatnika->hide();
            panelOdbiorcy->hide();
        }
        f->ApplyDanePanels();
        EXPECT_EQ(f->NazwaOdbiorcy(), ukryte ? QStringLiteral("Stary odbiorca") : QStringLiteral("Z panelu"));
        // The document had no payer to begin with, so a hidden panel must leave it without one.
        EXPECT_EQ(f->Platnik() != nullptr, !ukryte);
    }
}

TEST_F(StronyDokumentuTest, NipyStron)
{
    auto f = nowy();
    EXPECT_TRUE(f->NIPnabywcy().isEmpty());
    f->Nabywca()->SetNIP(QStringLiteral("526-104-08-28"));
    f->Sprzedawca()->SetNIP(QStringLiteral("526-104-08-28"));
    // The seller's number loses its dashes although this test has not installed a checker yet.
    EXPECT_EQ(f->NIPsprzedawcy(), QStringLiteral("5261040828"));
    UslugiIdentyfikatorow.SprawdzNIP = [](const QString& t, bool) { return QString(t).remove(QLatin1Char('-')).size() == 10; };
    EXPECT_EQ(f->NIPnabywcy(), QStringLiteral("5261040828")) << "a valid NIP written with dashes";
    // Clearing the hook serves the last check and also keeps this checker from reaching later
    // tests, since the hook is shared.
    UslugiIdentyfikatorow.SprawdzNIP = nullptr;
    EXPECT_EQ(f->NIPnabywcy(), QStringLiteral("526-104-08-28")) << "unchecked, as stored";
}

} // namespace

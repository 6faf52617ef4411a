// The own company: found or made on first use, the default among several, the registry value
// and the identity file written when a user becomes the default, the old store's conversion
// and the completeness check.
#include "KontrahenciFixture.h"

#include "core/woxXML.h"
#include "shell/woxRejestr.h"

#include <QFile>

namespace {

class Uzytkownik : public KontrahenciTest {
protected:
    void SetUp() override
    {
        KontrahenciTest::SetUp();
        ZapomnijDomyslnegoUzytkownika();
        EdytujUzytkownikaProc = [this](TUzytkownik& u) {
            ++edycji;
            u.Dane()->SetFirma(QStringLiteral("Moja Firma"));
            return true;
        };
    }

    TUzytkownik* dodajUzytkownika(const QString& firma, const QString& nip, bool domyslny)
    {
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetFirma(firma);
        u->Dane()->SetNIP(nip);
        u->SetUzytkownikDomyslny(domyslny);
        BazaUzytkownikow()->AddItem(u);
        return u;
    }

    QString wpisRejestru()
    {
        const QString name = StoreServices().NazwaTozsamosci();
        return RejestrCzytajTekst(KluczTozsamosciWOX, name, QStringLiteral("(brak)"));
    }

    int edycji = 0;
};

TEST_F(Uzytkownik, FirstStartMakesOneEmptyDefaultUserAndOpensItsEditor)
{
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(edycji, 1);
    EXPECT_TRUE(u->Domyslny());
    EXPECT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(pokazane(), QStringLiteral("Nie było żadnego użytkownika. Przygotowałem nowe, puste dane.\n"
                                         "Przejdź teraz do modułu Użytkownicy i uzupełnij dane."));
    EXPECT_EQ(wpisRejestru(), QStringLiteral("Moja Firma")) << "no NIP: the name alone, without the separator";

    TwoxXML xml(folder + QStringLiteral("tozsamosc.xml"));
    EXPECT_EQ(xml.ReadValue(QStringLiteral("/Firma/GUID")), u->sGUID());
    EXPECT_FALSE(xml.ReadValue(QStringLiteral("/Firma/Zmieniono")).isEmpty());

    EXPECT_EQ(DomyslnyUzytkownik(), u);
    EXPECT_EQ(ScriptedMessages::instance().shown.size(), 1) << "later calls say nothing";
    EXPECT_EQ(edycji, 1);

    auto again = wczytajPonownie(QStringLiteral("Użytkownicy2.wox"));
    ASSERT_EQ(again->Count(), 1);
    auto* r = dynamic_cast<TUzytkownik*>(again->GetItem(0));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->Domyslny());
    EXPECT_EQ(r->Nazwa(), QStringLiteral("Moja Firma"));
}

TEST_F(Uzytkownik, TheLastFlaggedUserWinsAndSettingAnotherClearsTheFlag)
{
    TUzytkownik* a = dodajUzytkownika(QStringLiteral("Alfa"), QStringLiteral("5260250274"), true);
    TUzytkownik* b = dodajUzytkownika(QStringLiteral("Beta"), QStringLiteral("7740001454"), true);
    EXPECT_EQ(DomyslnyUzytkownik(), b);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_EQ(wpisRejestru(), QStringLiteral("7740001454|Beta"));

    a->SetDomyslny(true);
    EXPECT_EQ(DomyslnyUzytkownik(), a);
    EXPECT_FALSE(b->Domyslny());
    TwoxXML xml(folder + QStringLiteral("tozsamosc.xml"));
    EXPECT_EQ(xml.ReadValue(QStringLiteral("/Firma/NIP")), QStringLiteral("5260250274"));
    EXPECT_EQ(xml.ReadValue(QStringLiteral("/Firma/Nazwa")), QStringLiteral("Alfa"));

    a->SetDomyslny(false);
    EXPECT_TRUE(a->Domyslny()) << "writing false changes nothing";
    EXPECT_EQ(DomyslnyUzytkownik(), a);
}

TEST_F(Uzytkownik, WithoutAFlaggedUserTheFirstBecomesTheDefault)
{
    TUzytkownik* a = dodajUzytkownika(QStringLiteral("Alfa"), QStringLiteral("5260250274"), false);
    dodajUzytkownika(QStringLiteral("Beta"), QString(), false);
    EXPECT_EQ(DomyslnyUzytkownik(), a);
    EXPECT_TRUE(a->Domyslny());
    EXPECT_EQ(pokazane(), QStringLiteral("Nie było użytkownika domyślnego. Ustawiłem jako domyślnego tego użytkownika:\n"
                                         "5260250274 Alfa"));
    EXPECT_EQ(edycji, 0);
}

TEST_F(Uzytkownik, ConversionSpeaksUntilTheNewStoreExists)
{
    KonwertujBazeUzytkownikow();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("W bazie jest teraz 0 użytkowników.")));
    ScriptedMessages::instance().clear();
    dodajUzytkownika(QStringLiteral("Alfa"), QStringLiteral("5260250274"), true);
    KonwertujBazeUzytkownikow();
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}

TEST_F(Uzytkownik, AccountsOfTheNipAndCompleteness)
{
    TUzytkownik* u = dodajUzytkownika(QStringLiteral("Alfa"), QStringLiteral("5260250274"), true);
    EXPECT_EQ(QString(u->KontoPodatkowe()).remove(QLatin1Char(' ')).size(), 26);
    EXPECT_EQ(QString(u->KontoZUS()).remove(QLatin1Char(' ')).size(), 26);
    EXPECT_FALSE(DaneFirmyKompletne()) << "no address";
    u->Dane()->SetAdres(QStringLiteral("Długa 5"));
    EXPECT_TRUE(DaneFirmyKompletne());

    u->Dane()->SetNIP(QString());
    EXPECT_TRUE(u->KontoPodatkowe().isEmpty());
    EXPECT_FALSE(DaneFirmyKompletne());
    u->Dane()->SetOsobaFizyczna(true);
    EXPECT_TRUE(DaneFirmyKompletne()) << "a natural person needs no NIP";
}

} // namespace

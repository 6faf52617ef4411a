// The register look-ups as the windows and records reach them after the registers' start: the
// entries of UslugiRejestrow and the new-identity window's REGON search, answered by the local
// register peer.
#include "RejestryPeer.h"

#include "core/woxDane.h"
#include "registers/ui/woxRejestryStart.h"
#include "registers/woxUslugiRejestrow.h"
#include "shell/woxStronaGlowna.h"
#include "shell/woxTozsamosc.h"

#include <QElapsedTimer>

using rejestrytest::RejestryPeer;

namespace {

const QString kSpolkaNIP = QStringLiteral("5260250274");
const QString kRolnikNIP = QStringLiteral("1132853869");

class UslugiPoStarcie : public RejestryPeer {
protected:
    void SetUp() override
    {
        RejestryPeer::SetUp();
        if (IsSkipped())
            return;
        UslugiRejestrow = {};
        TozsamoscHooks = {};
        GlowneOknoHooks = {};
        ZarejestrujRejestry();
    }
    void TearDown() override
    {
        UslugiRejestrow = {};
        TozsamoscHooks = {};
        GlowneOknoHooks = {};
        RejestryPeer::TearDown();
    }
};

} // namespace

TEST_F(UslugiPoStarcie, RegonAndItsStatusTexts)
{
    TRegonResult r;
    ASSERT_TRUE(PobierzDaneRegonKontrahenta(kSpolkaNIP, rfWybor, r));
    ASSERT_TRUE(r.OK) << qPrintable(r.Blad);
    EXPECT_EQ(r.Dane.Regon, QStringLiteral("000002217"));
    EXPECT_EQ(r.Dane.Kod, QStringLiteral("00-001"));

    const std::pair<quint8, QString> statusy[] = {
        {0, QString()}, {1, QStringLiteral("wpisana")}, {3, QStringLiteral("zawieszona")}, {6, QStringLiteral("wykreślona")}};
    for (const auto& [status, tekst] : statusy)
        EXPECT_EQ(UslugiRejestrow.OpisStatusu(status), tekst) << int(status);
}

// A register's record with more attributes than the program reads on any element is no record:
// the look-up fails at once and says why, and nothing is kept of it.
TEST_F(UslugiPoStarcie, RegonRecordOverTheAttributeBoundIsRefusedAtOnce)
{
    TRegonResult r;
    QElapsedTimer t;
    t.start();
    PobierzDaneRegonKontrahenta(QStringLiteral("9540001232"), rfWybor, r);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(r.OK);
    EXPECT_TRUE(r.Dane.Regon.isEmpty());
    EXPECT_TRUE(r.Blad.contains(QStringLiteral("element <dane> w linii 1 ma więcej niż 256 atrybutów"))) << qPrintable(r.Blad);
}

TEST_F(UslugiPoStarcie, WhiteListRecognitionAndTheShownCheck)
{
    TRozpoznajBialaLista b;
    ASSERT_TRUE(RozpoznajBialaListaKontrahenta(kSpolkaNIP, b));
    EXPECT_TRUE(b.Znaleziono);
    EXPECT_EQ(b.NIP, kSpolkaNIP);
    EXPECT_EQ(b.Regon, QStringLiteral("000002217"));
    EXPECT_EQ(b.Konto, QStringLiteral("61109010140000071219812874"));
    EXPECT_TRUE(komunikaty().isEmpty());

    UslugiRejestrow.PokazBialaListe(kSpolkaNIP);
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("Status VAT: Czynny")));
    EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("dane z 15-06-2026 14:22"))) << qPrintable(komunikaty().first());

    // A failing service is shown and leaves the answer empty.
    ScriptedMessages::instance().clear();
    bezSerwera(SerwisBialaLista);
    ASSERT_TRUE(RozpoznajBialaListaKontrahenta(QStringLiteral("1132853869"), b));
    EXPECT_FALSE(b.Znaleziono);
    // the download's own error, then the look-up's
    ASSERT_EQ(komunikaty().size(), 2) << qPrintable(komunikaty().join(QStringLiteral("\n---\n")));
    EXPECT_TRUE(komunikaty().first().startsWith(QStringLiteral("Pobranie danych nie było możliwe!")));
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Weryfikacja Białej Listy nie była możliwa.")));
}

TEST_F(UslugiPoStarcie, ViesAnswersAndNumbersItCannotSplit)
{
    const TWynikVIES aktywny = UslugiRejestrow.SprawdzVIES(QStringLiteral("DE811907980"));
    EXPECT_TRUE(aktywny.Sprawdzono);
    EXPECT_TRUE(aktywny.Aktywny);
    EXPECT_EQ(aktywny.Kraj, QStringLiteral("DE"));
    EXPECT_EQ(aktywny.Numer, QStringLiteral("811907980"));
    EXPECT_TRUE(aktywny.Odpowiedz.contains(QStringLiteral("BAYER AG")));

    const TWynikVIES krotki = UslugiRejestrow.SprawdzVIES(QStringLiteral("DE"));
    EXPECT_FALSE(krotki.Sprawdzono);
    EXPECT_EQ(krotki.Odpowiedz, QStringLiteral("Numer VAT UE nie jest prawidłowy."));
}

TEST_F(UslugiPoStarcie, PostcodesByCodeAndByAddress)
{
    const TAdresPocztowy kod = UslugiRejestrow.SzukajWgKodu(QStringLiteral("00-001"), true);
    EXPECT_TRUE(kod.Znaleziono);
    EXPECT_EQ(kod.Kod, QStringLiteral("00-001"));
    EXPECT_EQ(kod.Miasto, QStringLiteral("Warszawa"));
    EXPECT_EQ(kod.Teryt, QStringLiteral("1465011"));
    EXPECT_EQ(kod.Wojewodztwo, QStringLiteral("mazowieckie"));

    const TAdresPocztowy adres = UslugiRejestrow.SzukajWgAdresu(QStringLiteral("Warszawa"), QStringLiteral("Prosta"), QStringLiteral("1"));
    EXPECT_TRUE(adres.Znaleziono);
    EXPECT_EQ(adres.Kod, QStringLiteral("00-001"));

    // An unknown postcode: quiet when errors are not wanted, shown and cancelled when they are.
    EXPECT_FALSE(UslugiRejestrow.SzukajWgKodu(QStringLiteral("12-345"), false).Znaleziono);
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_THROW(UslugiRejestrow.SzukajWgKodu(QStringLiteral("12-345"), true), EAbort);
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty().first().startsWith(QStringLiteral("Niestety, nie rozpoznano tego kodu pocztowego.")));
}

TEST_F(UslugiPoStarcie, NewIdentitySearchFillsThePartyFromRegon)
{
    TDane spolka;
    ASSERT_TRUE(TozsamoscHooks.SzukajWRegon(kSpolkaNIP, spolka));
    EXPECT_EQ(spolka.NIP(), kSpolkaNIP);
    EXPECT_EQ(spolka.Firma(), QStringLiteral("PRZYKŁADOWA SPÓŁKA Z O.O."));
    EXPECT_EQ(spolka.Kod(), QStringLiteral("00-001"));
    EXPECT_EQ(spolka.Miasto(), QStringLiteral("Warszawa"));
    EXPECT_TRUE(komunikaty().isEmpty()) << "a resumed business is no cause for a warning";

    // Two entries: the user picks one, and the suspended business is pointed out.
    QStringList wpisy;
    WybierzZListyRejestrow = [&](const QStringList& items, const QString&, const QString&) {
        wpisy = items;
        return 1;
    };
    TDane rolnik;
    ASSERT_TRUE(TozsamoscHooks.SzukajWRegon(kRolnikNIP, rolnik));
    EXPECT_EQ(wpisy.size(), 2);
    EXPECT_EQ(rolnik.Firma(), QStringLiteral("JAN KOWALSKI GOSPODARSTWO"));

    // A NIP the register does not know.
    TDane nieznana;
    EXPECT_FALSE(TozsamoscHooks.SzukajWRegon(QStringLiteral("5260250995"), nieznana));
    EXPECT_TRUE(nieznana.Puste());
}

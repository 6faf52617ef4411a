// The sales register's cells: which buyer NIPs are marked (an EU VAT number light blue, any
// other invalid NIP of a company yellow; receipts, persons and valid NIPs never), the corrected
// number of a correction and the buyer of a receipt.
#include "JpkFixture.h"

#include "core/woxDane.h"
#include "documents/Wox_dm_Faktury.h"
#include "jpk/woxRejestrSprzedazy.h"
#include "sales/woxParagony.h"

#include <memory>

namespace {

class RejestrSprzedazy : public JpkTest {
protected:
    std::unique_ptr<TFaktura> dokument(const TwoxClass& cls, const char* firma, const char* nip, bool osoba)
    {
        std::unique_ptr<TFaktura> f(dynamic_cast<TFaktura*>(cls.Create(0, nullptr)));
        f->Nabywca()->SetFirma(QString::fromUtf8(firma));
        f->Nabywca()->SetNIP(QString::fromLatin1(nip));
        f->Nabywca()->SetOsobaFizyczna(osoba);
        return f;
    }
};

TEST_F(RejestrSprzedazy, BuyerNipColours)
{
    const struct {
        const char* opis;
        bool paragon;
        const char* firma;
        const char* nip;
        bool osoba;
        qint32 kolor;
    } przypadki[] = {
        {"valid Polish NIP", false, "Żuraw sp. z o.o.", "5260250274", false, -1},
        {"valid Polish NIP with dashes", false, "Żuraw sp. z o.o.", "526-025-02-74", false, -1},
        {"EU VAT number", false, "Kranich GmbH", "DE123456789", false, KolorNIPUE},
        {"invalid NIP of a company", false, "Błąd sp. j.", "1234567890", false, KolorNIPBledny},
        {"company without NIP", false, "Bez NIP s.c.", "", false, KolorNIPBledny},
        {"person with an invalid NIP", false, "Jan Kowalski", "1234567890", true, -1},
        {"no buyer at all", false, "", "", false, -1},
        {"receipt", true, "Błąd sp. j.", "1234567890", false, -1},
    };
    for (const auto& p : przypadki) {
        auto d = dokument(p.paragon ? TParagon::StaticClass() : TFaktura::StaticClass(), p.firma, p.nip, p.osoba);
        EXPECT_EQ(KolorNIPRejestru(*d), p.kolor) << p.opis;
    }
}

TEST_F(RejestrSprzedazy, CorrectionAndReceiptCells)
{
    auto f = dokument(TFaktura::StaticClass(), "Żuraw sp. z o.o.", "5260250274", false);
    EXPECT_EQ(KorektaDoRejestru(*f), QString());
    EXPECT_NE(NabywcaRejestru(*f), QStringLiteral("- paragon"));
    EXPECT_TRUE(NabywcaRejestru(*f).contains(QStringLiteral("Żuraw"))) << NabywcaRejestru(*f).toStdString();
    f->SetKorekta(true);
    EXPECT_EQ(KorektaDoRejestru(*f), QStringLiteral("- brak numeru!"));
    f->SetDoDokumentu(QStringLiteral("FV 7/2025"));
    EXPECT_EQ(KorektaDoRejestru(*f), QStringLiteral("FV 7/2025"));
    auto p = dokument(TParagon::StaticClass(), "Żuraw sp. z o.o.", "5260250274", false);
    EXPECT_EQ(NabywcaRejestru(*p), QStringLiteral("- paragon"));
}

} // namespace

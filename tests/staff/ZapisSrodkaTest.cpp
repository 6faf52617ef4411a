// The stored form of an asset: the plan arrays round trip, a legacy record's values move into
// the fields and the block is written back byte for byte but for them, a damaged count stops.
#include "SrodkiFixture.h"

#include "core/woxDane.h"
#include "core/woxStream.h"

#include <cstring>

namespace {

// Writes a value over the bytes at pos, using memcpy because the offsets need not be aligned for
// T. Callers name T explicitly, since it sets how many bytes are written: a bare 0 would be a
// four-byte int. There is no range check, so pos + sizeof(T) must stay inside the array. data()
// detaches a shared QByteArray, so changing a copy leaves the source as it was.
template <class T>
void zapisWpisz(QByteArray& b, int pos, T v)
{
    std::memcpy(b.data() + pos, &v, sizeof(T));
}

// Offset of the settings that follow the header and all the table rows of the legacy block.
constexpr int zapisUstawienia = TBlokArchiwalny::Naglowek + TBlokArchiwalny::Wierszy * TBlokArchiwalny::Wiersz;

} // namespace

// The tests rely on this order in the stream: the base part, a flag byte, the legacy block if the
// flag is 1, a 198-byte marker, the party, then the plan arrays.
class ZapisSrodkaTest : public SrodkiTest {};

TEST_F(ZapisSrodkaTest, PlanWracaZeStrumienia)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("12000", "20", Dzien(2023, 5, 15)));
    s->SetLimitKUP(Kw("9000"));
    s->SetNumerKST(QStringLiteral("4910"));
    s->PrzeliczPlan();
    TwoxStream st;
    s->SaveToStream(st);
    st.Seek(0);
    TSrodekTrwaly r;
    r.LoadFromStream(st);
    // The load has to use up the whole record; a leftover or missing byte would shift whatever is
    // read next from the same stream.
    EXPECT_EQ(st.Position(), st.Size());
    // The four-character number comes back as its first three characters.
    EXPECT_EQ(r.NumerKST(), QStringLiteral("491"));
    EXPECT_EQ(r.OdpisyMiesieczne(), s->OdpisyMiesieczne());
    EXPECT_EQ(r.OdpisyKUPMiesieczne(), s->OdpisyKUPMiesieczne());
    EXPECT_EQ(r.SumyRoku(), s->SumyRoku());
    // The limit gives 9000 * 20% / 12 = 150 a month, whereas the full 12000 would give 200.
    EXPECT_EQ(r.OdpisKUPMiesiaca(2024, 1), Kw("150"));
}

TEST_F(ZapisSrodkaTest, RekordArchiwalnyPrzenosiWartosciIZapisujeResztePoBajcie)
{
    TSrodekTrwaly wzor;
    wzor.SetNazwa(QStringLiteral("Tokarka"));
    wzor.SetNumerKST(QStringLiteral("4910"));
    // The zero factor and the false flag are opposite to what the block holds, so the values read
    // later can only have come from the block.
    wzor.SetWspolczynnik(Currency());
    wzor.SetAmortyzowany(false);
    QByteArray blok(TBlokArchiwalny::Rozmiar, '\0');
    // A varied pattern makes any lost, moved or cleared byte show up in the final comparison.
    for (int i = 0; i < blok.size(); ++i)
        blok[i] = char(i * 7 + 3);   // bytes no rule reads
    // Rows from the second on get a zero date and amount, so the pattern is not taken for plan
    // entries; row 0 is filled below.
    for (int w = 1; w < TBlokArchiwalny::Wierszy; ++w) {
        zapisWpisz<double>(blok, TBlokArchiwalny::Naglowek + w * TBlokArchiwalny::Wiersz, 0);
        zapisWpisz<qint64>(blok, TBlokArchiwalny::Naglowek + w * TBlokArchiwalny::Wiersz + 16, 0);
    }
    zapisWpisz<qint64>(blok, 8, Kw("5000").units());
    zapisWpisz<qint32>(blok, 16, 60);
    blok[20] = 1;
    zapisWpisz<double>(blok, TBlokArchiwalny::Naglowek, Dzien(2020, 2, 15));
    zapisWpisz<qint64>(blok, TBlokArchiwalny::Naglowek + 16, Kw("83.33").units());
    blok[zapisUstawienia] = 1;
    blok[zapisUstawienia + 1] = 0;
    zapisWpisz<qint64>(blok, zapisUstawienia + 4, Kw("20").units());
    zapisWpisz<qint64>(blok, zapisUstawienia + 12, Kw("1.5").units());
    // The improvement value is stored with the opposite sign: -1000 here is read as 1000.
    zapisWpisz<qint64>(blok, zapisUstawienia + 20, Kw("-1000").units());
    QByteArray znacznik(198, '\0');
    std::memcpy(znacznik.data(), "inny znacznik", 13);

    TwoxStream we;
    // The qualified call writes the base part alone, so the test can add the legacy tail by hand.
    wzor.T_SrodekTrwaly::SaveToStream(we);
    we.WriteByte(1);
    we.WriteBuffer(blok.constData(), blok.size());
    we.WriteBuffer(znacznik.constData(), znacznik.size());
    TDane pusty;
    we.WriteDaneFields(pusty);
    we.Seek(0);

    TSrodekTrwaly r;
    r.LoadFromStream(we);
    EXPECT_EQ(r.WartoscUlepszenia(), Kw("1000"));
    EXPECT_EQ(r.WartoscPoczatkowa(), Kw("5000"));
    EXPECT_EQ(r.x_IleMiesiecyAmortyzacji(), 60);
    EXPECT_TRUE(r.Amortyzowany());
    EXPECT_TRUE(r.Degresywna());
    EXPECT_FALSE(r.Jednorazowa());
    EXPECT_EQ(r.StawkaIndywidualna(), Kw("20"));
    EXPECT_EQ(r.Wspolczynnik(), Kw("1.5"));
    EXPECT_EQ(r.NumerKST(), QStringLiteral("491"));
    EXPECT_TRUE(r.JestArchiwalnaTabela());

    // The base part is saved from r, not from wzor, because the moved values are now in its
    // fields; its size tells where the tail starts in the full record.
    TwoxStream cialo;
    r.T_SrodekTrwaly::SaveToStream(cialo);
    TwoxStream wy;
    r.SaveToStream(wy);
    QByteArray oczekiwany = blok;
    // Values moved into the fields are written back as zeros, so they are not held in two places.
    // The table row keeps its date and amount.
    for (int pos : {8, zapisUstawienia + 4, zapisUstawienia + 12, zapisUstawienia + 20})
        zapisWpisz<qint64>(oczekiwany, pos, 0);
    zapisWpisz<qint32>(oczekiwany, 16, 0);
    oczekiwany[20] = 0;
    oczekiwany[zapisUstawienia] = 0;
    TwoxStream ogon;
    ogon.WriteByte(1);
    ogon.WriteBuffer(oczekiwany.constData(), oczekiwany.size());
    ogon.WriteBuffer(znacznik.constData(), znacznik.size());
    ogon.WriteDaneFields(pusty);
    // The comparison runs to the end of the record, so it also proves that no plan arrays follow
    // while the legacy table is still held.
    EXPECT_EQ(wy.Data().mid(cialo.Size()), ogon.Data());

    // the legacy table's rows become the plan: the first row's month is the month after acceptance
    r.WstawZArchiwalnejTabeli();
    EXPECT_TRUE(r.ImportStarejTabeli());
    EXPECT_EQ(DateTimeToQDate(r.DataPrzyjecia()), QDate(2020, 1, 15));
    // The amount is the row's own, and agrees with 5000 / 60 = 83.33.
    EXPECT_EQ(r.OdpisMiesiaca(2020, 2), Kw("83.33"));
    EXPECT_FALSE(r.JestArchiwalnaTabela());
}

TEST_F(ZapisSrodkaTest, UszkodzonaLiczbaLatPlanuToBladNieAlokacja)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("1000", "20", Dzien(2023, 5, 15)));
    TwoxStream st;
    s->SaveToStream(st);
    TwoxStream cialo;
    s->T_SrodekTrwaly::SaveToStream(cialo);
    QByteArray b = st.Data();
    // the year count of the monthly plan sits after the body, the flag, the marker and the party
    TwoxStream przed;
    // Rebuilds the part between the body and the plan only to measure it. The flag is 0 because a
    // new asset has no legacy block, and the marker's content does not matter, just its length.
    przed.WriteByte(0);
    przed.WriteBuffer(QByteArray(198, '\0').constData(), 198);
    TDane pusty;
    przed.WriteDaneFields(pusty);
    // Sets the count to 2147483647, the largest qint32. The load has to reject it before reserving
    // memory: a std::bad_alloc would not match the Exception expected below.
    zapisWpisz<qint32>(b, int(cialo.Size() + przed.Size()), 0x7fffffff);
    TwoxStream zly(b);
    TSrodekTrwaly r;
    EXPECT_THROW(r.LoadFromStream(zly), Exception);
}

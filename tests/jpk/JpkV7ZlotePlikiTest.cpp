// Whole JPK_V7 files written from fixture months, compared with the golden files in
// tests/jpk/golden and validated against the official schemas shipped with the program (offline,
// through the schema catalogue). WOX_JPK_ZLOTE_ZAPISZ=1 rewrites the golden files.
#include "JpkFixture.h"

#include "core/woxTypes.h"
#include "registers/woxUzytkownik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Sample numbers for one sale and one purchase row of the February test. They end up in its golden
// file, so changing them means writing that file again.
const char ksefSprzedaz[] = "5265877635-20250826-0100001AF629-AF";
const char ksefZakup[] = "5265877635-20250916-0200A0D6723E-C2";

// Each test fills its months with entries and rows, then hands a month to porownaj, which closes
// it, generates the fiscal file and compares it.
class JpkZlotePliki : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        firma();
    }

    // Fills in the other party and the document of an entry, with one date for both issue and
    // sale. The overload below does the same for a row, whose setters have other names, so tests
    // can wrap wpis() and wiersz() alike.
    void kontrahent(TWpisVAT* w, const char* nip, const char* nazwa, const char* dowod, TDateTime data)
    {
        w->Lock();
        w->SetNrKontrahenta(QString::fromUtf8(nip));
        w->SetNazwaKontrahenta(QString::fromUtf8(nazwa));
        w->SetNumerDokumentu(QString::fromUtf8(dowod));
        w->SetDataWystawienia(data);
        w->SetData(data);
        w->Unlock();
    }
    void kontrahent(TWierszVAT* w, const char* nip, const char* nazwa, const char* dowod, TDateTime data)
    {
        w->Lock();
        w->SetNrKontrahenta(QString::fromUtf8(nip));
        w->SetNazwaKontrahenta(QString::fromUtf8(nazwa));
        w->SetDowodSprzedazyZakupu(QString::fromUtf8(dowod));
        w->SetDataWystawieniaDokumentu(data);
        w->SetDataSprzedazyZakupu(data);
        w->Unlock();
    }

    // Writes the fiscal file of the month (accepting the notice when the file has a
    // declaration) and compares it with its golden file.
    void porownaj(TMiesiacVAT* m, TWersjaJPK_V7 wersja, quint8 rodzaj, const QString& zloty)
    {
        // A fiscal file of an open month is refused, so closing is done here and everything must
        // be entered before the call.
        zamknij(m);
        odpowiedzi({true});
        QString plik;
        TEksport_JPK e;
        QString blad;
        // A failed ASSERT leaves only porownaj, so a test that compares two months still goes on
        // to the second.
        ASSERT_TRUE(generuj(m, wersja, true, rodzaj, plik, false, e, &blad)) << blad.toStdString();
        ASSERT_TRUE(e.Wygenerowany);
        // plik went in empty, so the name comes from generuj.
        EXPECT_EQ(plik, m->PlikFiskalny()) << "a full fiscal file takes the month's fiscal name";
        EXPECT_EQ(m->ZapisanyPlikJPK(), plik);
        EXPECT_TRUE(zgodnyZeSchematem(plik));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), e.TrescXML) << "the record holds the text of the file";

        const QString sciezka = QStringLiteral(WOX_SOURCE_DIR "/tests/jpk/golden/") + zloty;
        // Setting the variable to any value, even 0 or nothing, rewrites the file. The comparison
        // below then reads what was just written, so such a run proves nothing about the content.
        if (qEnvironmentVariableIsSet("WOX_JPK_ZLOTE_ZAPISZ")) {
            QFile z(sciezka);
            ASSERT_TRUE(z.open(QIODevice::WriteOnly));
            z.write(bezZmiennych(e.TrescXML).toUtf8());
        }
        QFile z(sciezka);
        ASSERT_TRUE(z.open(QIODevice::ReadOnly)) << sciezka.toStdString();
        // The golden file was stored after bezZmiennych, so only the new text has to pass through
        // it.
        EXPECT_EQ(bezZmiennych(e.TrescXML), QString::fromUtf8(z.readAll()));
    }
};

TEST_F(JpkZlotePliki, JanuaryMonthlyVersion2WithEntriesRowsAndTheFixedAssetForms)
{
    TMiesiacVAT* m = miesiac(2026, 1);
    const TDateTime d = EncodeDateTime(2026, 1, 12);
    // The ampersand and the quotation marks test how special characters in a name are written to
    // XML.
    kontrahent(wpis(m, 8, "1000", "230"), "7740001454", "Orlen & Syn \"Stacja\"", "FV/1/2026", d);
    kontrahent(wpis(m, 6, "200", "10", QStringLiteral("06 TP")), "", "", "FV/2/2026", d);
    TWierszVAT* ue = wiersz(m, {{kv19, "500"}, {kv20, "115"}}, true, false, QStringLiteral("WSTO_EE"));
    kontrahent(ue, "DE123456789", "Müller GmbH", "FV/3/2026", d);
    ue->Lock();
    ue->SetKodKrajuISO(QStringLiteral("DE"));
    ue->Unlock();
    kontrahent(wpis(m, 29, "100", "23"), "", "Cloud Ltd", "INV-77", d);
    kontrahent(wpis(m, 19, "400", "92", QStringLiteral("MK")), "5261040828", "Hurtownia Żak", "Z/14", d);
    // One row stands on both the sale and the purchase side, hence both flags. The tax of 69 on
    // 300 is stated in kv32 and again in kv43.
    kontrahent(wiersz(m, {{kv31, "300"}, {kv32, "69"}, {kv42, "300"}, {kv43, "69"}}, true, true), "5213017228",
               "Złom-Bud", "OO/5", d);
    // A correction of tax alone: the base is zero and the amount negative.
    kontrahent(wpis(m, 25, "0", "-120"), "", "Korekta środka trwałego", "KOR/1", d);
    // Version 2 is used because version 3 is refused for periods before February 2026.
    porownaj(m, jpkv7_v2, rpv7Pelny, QStringLiteral("JPK_V7M_2_2026-01.xml"));
}

TEST_F(JpkZlotePliki, FebruaryMonthlyVersion3WithKsefNumbersAndMarkers)
{
    TMiesiacVAT* m = miesiac(2026, 2);
    const TDateTime d = EncodeDateTime(2026, 2, 9);
    TWierszVAT* ksef = wiersz(m, {{kv19, "2000"}, {kv20, "460"}}, true, false, QStringLiteral("GTU_12"));
    kontrahent(ksef, "7740001454", "Kowalski i Syn", "FV/10/2026", d);
    ksef->Lock();
    ksef->SetNumerFakturyKSEF(QString::fromLatin1(ksefSprzedaz));
    ksef->SetOFF(true);  // the number wins over a marker
    ksef->Unlock();
    kontrahent(wpis(m, 8, "100", "23", QStringLiteral("RO")), "", "Sprzedaż detaliczna", "RK/02", d);
    TWpisVAT* di = wpis(m, 19, "50", "11.50");
    kontrahent(di, "5261040828", "Paliwa Nowak", "PAR/7", d);
    di->Lock();
    // The entry is to carry DI instead of BFK, so one is cleared as the other is set.
    di->SetBFK(false);
    di->SetDI(true);
    di->Unlock();
    TWierszVAT* zakup = wiersz(m, {{kv42, "800"}, {kv43, "184"}}, false, true);
    kontrahent(zakup, "5213017228", "Biuro Ołówek", "B/2/2026", d);
    zakup->Lock();
    zakup->SetNumerFakturyKSEF(QString::fromLatin1(ksefZakup));
    // The purchase arrives on the 11th, two days after its issue, so the two dates can be told
    // apart in the file.
    zakup->SetDataWplywuDokZakupu(EncodeDateTime(2026, 2, 11));
    zakup->Unlock();
    // the creditor's bad-debt relief (art. 89a ust. 1): the row marked with the missed term, the
    // lowered base and tax stated again in P_68 and P_69
    TWierszVAT* korekta = wiersz(m, {{kv19, "-100"}, {kv20, "-23"}}, true, false);
    kontrahent(korekta, "7740001454", "Dłużnik SA", "FV/99/2025", d);
    korekta->Lock();
    korekta->SetKorektaPodstawyOpodt(true);
    // This date has no named setter here and is reached by its index, 4.
    korekta->SetDateTime(4, EncodeDateTime(2025, 8, 31));
    korekta->Unlock();
    porownaj(m, jpkv7_v3, rpv7Pelny, QStringLiteral("JPK_V7M_3_2026-02.xml"));
}

TEST_F(JpkZlotePliki, QuarterVersion2RecordsInEveryMonthAndTheQuarterDeclarationInDecember)
{
    // All three months get the quarterly setting, since a quarter with mixed settings is refused.
    TMiesiacVAT* paz = miesiac(2025, 10, true);
    TMiesiacVAT* lis = miesiac(2025, 11, true);
    TMiesiacVAT* gru = miesiac(2025, 12, true);
    kontrahent(wpis(paz, 8, "1000", "230"), "7740001454", "Kowalski", "FV/1/10/2025", EncodeDateTime(2025, 10, 3));
    kontrahent(wpis(lis, 19, "5000", "1150"), "5261040828", "Maszyny Sp. j.", "M/11", EncodeDateTime(2025, 11, 20));
    kontrahent(wpis(gru, 7, "300", "24"), "", "Gastro", "FV/4/12/2025", EncodeDateTime(2025, 12, 1));
    // porownaj closes only the month it is given, so November, which is not compared, is closed
    // here.
    zamknij(lis);
    porownaj(paz, jpkv7_v2, rpv7Pelny, QStringLiteral("JPK_V7K_2_2025-10.xml"));
    // The quarter's declaration takes in all three months: output tax of 230 and 24, together 254,
    // against input tax of 1150 from November.
    porownaj(gru, jpkv7_v2, rpv7Pelny, QStringLiteral("JPK_V7K_2_2025-12.xml"));
}

TEST_F(JpkZlotePliki, QuarterVersion3FirstMonthAndTheQuarterDeclarationInJune)
{
    TMiesiacVAT* kwi = miesiac(2026, 4, true);
    TMiesiacVAT* maj = miesiac(2026, 5, true);
    TMiesiacVAT* cze = miesiac(2026, 6, true);
    kontrahent(wpis(kwi, 8, "2000", "460"), "7740001454", "Kowalski", "FV/1/04/2026", EncodeDateTime(2026, 4, 2));
    kontrahent(wpis(maj, 4, "700", "0"), "", "Eksport usług", "FV/2/05/2026", EncodeDateTime(2026, 5, 5));
    kontrahent(wpis(cze, 19, "1000", "230"), "5261040828", "Dostawca", "Z/6", EncodeDateTime(2026, 6, 30));
    // May gets no file of its own in this test but belongs to the quarter declared in June, so it
    // is closed by hand.
    zamknij(maj);
    porownaj(kwi, jpkv7_v3, rpv7Pelny, QStringLiteral("JPK_V7K_3_2026-04.xml"));
    // June's own entry is only a purchase. The sales in its declaration come from April and May:
    // output tax of 460 against input tax of 230.
    porownaj(cze, jpkv7_v3, rpv7Pelny, QStringLiteral("JPK_V7K_3_2026-06.xml"));
}

} // namespace

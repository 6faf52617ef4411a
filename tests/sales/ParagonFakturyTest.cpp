// A sales document turned into the receipt the printer gets: its lines, number, payment form,
// buyer NIP and the receipt settings reach the frames and packets.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "platform/Clock.h"
#include "sales/woxParagonFaktury.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QVariant>

namespace {

// Program settings held in one map. The map is static because UstawieniaHooks.Create builds the
// settings object, so a test can put values in without ever holding that object. An option with no
// entry reads as false, 0 or an empty text, which is what a default QVariant converts to.
class ParagonUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int o) override { return wartosci.value(o).toBool(); }
    int GetInt(int o) override { return wartosci.value(o).toInt(); }
    QString GetStr(int o) override { return wartosci.value(o).toString(); }
    void SetStr(int o, const QString& v) override { wartosci[o] = v; }
    static inline QMap<int, QVariant> wartosci;
};

// Builds an amount from decimal text without passing through a double. The fraction is padded on
// the right to four digits, so "3.33" gives 3 × Scale + 3300 units, while "3" has no second part
// and adds nothing. The text is expected without a sign and with at most four decimals.
Currency kwota(const char* text)
{
    const QStringList parts = QString::fromLatin1(text).split(u'.');
    int64_t units = parts[0].toLongLong() * Currency::Scale;
    if (parts.size() > 1)
        units += parts[1].leftJustified(4, u'0').toLongLong();
    return Currency::fromUnits(units);
}

class ParagonFakturyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ScriptedMessages::instance().clear();
        // The folder and the identity both carry the running test's name, so the tests of this
        // fixture do not share database files.
        const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        const QString folder = testenv::makeDir(name) + u'/';
        StoreServices().FolderTozsamosci = [folder] { return folder; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        // The values go in before the settings object is released and the cache is replaced, so
        // settings created afterwards through the hook already find option 200.
        ParagonUstawienia::wartosci.clear();
        ParagonUstawienia::wartosci[200] = 40;
        UstawieniaHooks.Create = [] { return new ParagonUstawienia(); };
        ReleaseUstawienia();
        UstawieniaCached = TUstawieniaCache();
        // SetUp runs before each test of the same process, so this class is registered only when
        // it is not there yet.
        if (!FindClassById(DaneClassId))
            ZarejestrujKlaseDane();
        ZarejestrujFaktury();
        // The program name is process-wide and ends up in the receipt's footer, so the old one is
        // kept for TearDown to put back.
        nazwaProgramu = WoxApplication()->NazwaProgramu();
        WoxApplication()->SetNazwaProgramu(QStringLiteral("WoxVelto"));
    }
    void TearDown() override
    {
        WoxApplication()->SetNazwaProgramu(nazwaProgramu);
        // Drops the databases from memory, so that documents and goods of this test do not stay
        // for the next one.
        for (int numer : {BazaFakturNumer, BazaBrudnopisowNumer, BazaTowarowNumer, BazaRozliczenNumer})
            delete BazaX1WgNumeru(numer);
        ReleaseUstawienia();
        UstawieniaHooks.Create = nullptr;
        UstawieniaCached = TUstawieniaCache();
        platform::Clock::reset();
        ScriptedMessages::instance().clear();
    }

    // A gross-price invoice with VAT per line: 3 × 3.33 "Żółta kreda" at 23% and 2 × 6.15 at 8%.
    std::unique_ptr<TFaktura> faktura()
    {
        auto f = std::unique_ptr<TFaktura>(dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr)));
        f->SetNumer(QStringLiteral("FV 7/2026"));
        f->SetFormaPlatnosci(QStringLiteral("gotówka"));
        f->SetWgCenBrutto(true);
        f->SetVATdlaKazdejPozycji(true);
        linia(*f, "Żółta kreda", "3", "3.33", "23");
        linia(*f, "Tusz", "2", "6.15", "8");
        return f;
    }
    static void linia(TFaktura& f, const char* nazwa, const char* ilosc, const char* cena, const char* stawka)
    {
        auto* t = new TTowar(0, &f);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->Setjm(QStringLiteral("szt"));
        t->SetIlosc(kwota(ilosc));
        t->SetCena(kwota(cena));
        t->SetStawkaVAT(kwota(stawka));
        f.DodajPozycje(t);
    }

    QString nazwaProgramu;
};

} // namespace

TEST_F(ParagonFakturyTest, DocumentLinesAndFieldsReachTheReceipt)
{
    auto f = faktura();
    f->Nabywca()->SetNIP(QStringLiteral("123-456-32-18"));
    const TDaneParagonu d = DaneParagonu(*f, true);
    EXPECT_EQ(d.Numer, QStringLiteral("FV 7/2026"));
    EXPECT_EQ(d.FormaPlatnosci, QStringLiteral("gotówka"));
    // Only the digits are compared, so the check does not depend on whether the dashes of the NIP
    // are kept.
    EXPECT_EQ(OnlyDigits(d.NIP), QStringLiteral("1234563218"));
    EXPECT_TRUE(d.ParagonFiskalny && d.WgCenBrutto && d.VATdlaKazdejPozycji);
    // 3 × 3.33 = 9.99 and 2 × 6.15 = 12.30 make 22.29. The prices are gross, so no VAT comes on
    // top.
    EXPECT_EQ(d.Brutto, kwota("22.29"));
    ASSERT_EQ(d.Pozycje.size(), 2);
    EXPECT_EQ(d.Pozycje[0].Nazwa, QStringLiteral("Żółta kreda"));
    EXPECT_EQ(d.Pozycje[0].jm, QStringLiteral("szt"));
    EXPECT_EQ(d.Pozycje[0].Ilosc, kwota("3"));
    EXPECT_EQ(d.Pozycje[0].CenaPoRabacie, kwota("3.33"));
    EXPECT_EQ(d.Pozycje[1].StawkaVAT, kwota("8"));
}

TEST_F(ParagonFakturyTest, SettingsShapeTheFramesAndPackets)
{
    // With 5 here instead of the 40 from SetUp, the first line's name is expected as "Żółta", its
    // first five characters, in both printer formats.
    ParagonUstawienia::wartosci[200] = 5;
    ParagonUstawienia::wartosci[207] = true;
    ParagonUstawienia::wartosci[221] = QStringLiteral("Dziękujemy");
    auto f = faktura();
    const QList<QByteArray> ramki = RamkiPosnet(*f, false);
    ASSERT_EQ(ramki.size(), 6);
    // Each Polish letter is one byte in the frame. The rate travels as a letter, 23% as A and 8%
    // as B, and the line's total of 9.99 follows the unit price.
    EXPECT_TRUE(ramki[2].startsWith("\x1bP1$l\xA1\xA2\x92ta\r3.\rA/3.33/9.99/")) << ramki[2].toStdString();
    EXPECT_TRUE(ramki[3].startsWith("\x1bP2$lTusz\r2.\rB/6.15/12.30/"));
    EXPECT_TRUE(ramki[4].contains("0$x\rDzi\x91kujemy\rWydruk: WoxVelto\r#WOX:FV 7/2026\r"));
    // The payment form is expected without its accent, while the footer text checked above keeps
    // its Polish letter as a single byte.
    EXPECT_TRUE(ramki[4].contains("\rgotowka\r22.29/0/22.29////0/0/0/"));
    const QStringList pakiety = PakietyNovitus(*f, false);
    ASSERT_EQ(pakiety.size(), 5);
    // Here the name loses its accents altogether, unlike in the frames above.
    EXPECT_TRUE(pakiety[1].startsWith(QStringLiteral("<pozycja nazwa=\"Zolta\" ilosc=\"3.\" jednostka=\"szt\" stawka=\"A\"")));
    EXPECT_TRUE(pakiety[3].contains(QStringLiteral("numer_systemowy=\"FV 7/2026\" kwota=\"22.29\"")));
    EXPECT_TRUE(pakiety[4].contains(WoxApplication()->ProgInfo().simplified()));
}

TEST_F(ParagonFakturyTest, AnInvoiceIsRefusedBeforeAnyFrameWhenNotInGrossPrices)
{
    auto f = faktura();
    f->SetWgCenBrutto(false);
    // Caught by hand because the message is checked too. FAIL records the failure and returns, so
    // a call that does not throw cannot pass.
    try {
        RamkiPosnet(*f, false);
        FAIL() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można fiskalizować faktury nie w cenach brutto!"));
    }
}

// The project's own FA(3) fixtures as own invoices from KSeF, through the program's joins: each
// file a KSeF invoice record, turned into a sale, pulled into its VAT month and written into
// JPK_V7M. Every file is valid against the schema, and every sale row's K_ fields are the
// e-invoice's own sums: a utility bill of values only, a simplified invoice of its total only,
// a correction and a correction of an advance in the month they were issued (not the month of
// the corrected supply), a euro invoice with its VAT in złoty as P_14_1W states it.
#include "JpkFixture.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "platform/Clock.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "start/woxStartPodatki.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxWierszeKSEF.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

namespace {

const QString kSprzedawca = QStringLiteral("5261040828");   // the fixtures' seller

QByteArray wlasny(const char* nazwa)
{
    QFile f(QStringLiteral(WOX_SOURCE_DIR "/tests/common/fa3/") + QString::fromLatin1(nazwa));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa;
    return f.readAll();
}

// The sales rows of a JPK file by their invoice number: element name → value.
QMap<QString, QMap<QString, QString>> wierszeSprzedazy(const QString& xml)
{
    QMap<QString, QMap<QString, QString>> out;
    QXmlStreamReader x(xml);
    QMap<QString, QString> wiersz;
    bool w = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"SprzedazWiersz") {
            w = true;
            wiersz.clear();
        } else if (x.isStartElement() && w) {
            const QString n = x.name().toString();
            wiersz.insert(n, x.readElementText(QXmlStreamReader::SkipChildElements));
        } else if (x.isEndElement() && x.name() == u"SprzedazWiersz") {
            w = false;
            out.insert(wiersz.value(QStringLiteral("DowodSprzedazy")), wiersz);
        }
    }
    return out;
}

class KsefDoJPK : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        platform::Clock::setFixed(QDateTime(QDate(2026, 4, 10), QTime(9, 0)));
        dawneKSEF = WierszeKSEFHooks;
        ZarejestrujKlaseNawigacjiKSEF();
        ZarejestrujWymianeKSEF();
        ZarejestrujZakupyKoszty();
        PolaczPodatkiZWyzszymi();
    }
    void TearDown() override
    {
        WierszeKSEFHooks = dawneKSEF;
        delete BazaX1WgNumeru(BazaFakturKSEFNumer);
        JpkTest::TearDown();
    }

    // The fixture as an own invoice from KSeF, turned into a stored sale.
    TFaktura* sprzedaz(const char* plik, int nr)
    {
        const QByteArray xml = wlasny(plik);
        TMetadaneFakturyRec m;
        TFakturaKSEF::MetadaneZTekstuXML(xml, m);
        EXPECT_TRUE(m.OK) << m.Blad.toStdString();
        const QString s = kSprzedawca + QStringLiteral("-20260310-%1").arg(nr, 12, 16, QChar(u'0')).toUpper();
        m.Metadane.NumerKSEF = s + u'-' + TNumerKSEF::SumaKontrolna(s);
        m.Metadane.DataNumeruKSEF = m.Metadane.DataWystawienia + 0.4;
        auto* r = TFakturaKSEF::CreateZMetadanych(m.Metadane).release();
        BazaFakturKSEF()->DodajObiekt(r, true);
        EXPECT_TRUE(r->ZapiszXML(QString::fromUtf8(xml)));
        odpowiedzi({true});   // corrections and advances are asked about
        TFaktura* d = r->ZapiszJakoDokumentBezEdycji();
        EXPECT_NE(d, nullptr) << plik << "\n" << teksty().join(u'\n').toStdString();
        JpkKomunikaty::instance().odpowiedzi.clear();
        return d;
    }

    TWierszeKSEFHooks dawneKSEF;
};

} // namespace

TEST_F(KsefDoJPK, OwnFixturesPulledIntoJPK_V7MCarryTheFilesSums)
{
    TUzytkownik* u = firma();
    u->Dane()->SetNIP(kSprzedawca);

    struct Oczekiwany {
        const char* plik;
        const char* numer;    // P_2, the row's DowodSprzedazy
        int miesiac;          // the VAT month
        QMap<QString, QString> k;
    };
    const Oczekiwany pliki[] = {
        {"rachunek_P11.xml", "RW/2026/03/118", 2,
         {{QStringLiteral("K_19"), QStringLiteral("191.34")}, {QStringLiteral("K_20"), QStringLiteral("44.01")},
          {QStringLiteral("K_17"), QStringLiteral("10.00")}, {QStringLiteral("K_18"), QStringLiteral("0.80")}}},
        {"uproszczona_P15.xml", "UPR/2026/03/7", 3,
         {{QStringLiteral("K_19"), QStringLiteral("365.85")}, {QStringLiteral("K_20"), QStringLiteral("84.15")}}},
        {"korekta_KOR.xml", "KOR/2026/03/3", 3,
         {{QStringLiteral("K_19"), QStringLiteral("-100.00")}, {QStringLiteral("K_20"), QStringLiteral("-23.00")}}},
        {"korekta_KOR_ZAL.xml", "KZ/2026/03/1", 3,
         {{QStringLiteral("K_19"), QStringLiteral("-200.00")}, {QStringLiteral("K_20"), QStringLiteral("-46.00")}}},
        {"waluta_EUR.xml", "EX/2026/03/2", 3,
         {{QStringLiteral("K_19"), QStringLiteral("128.81")}, {QStringLiteral("K_20"), QStringLiteral("29.63")}}},
    };
    int nr = 1;
    for (const Oczekiwany& o : pliki) {
        TFaktura* d = sprzedaz(o.plik, nr++);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(MonthOfDate(DataKsiegowaniaVAT(*d)), o.miesiac) << o.plik;
    }
    for (int mm : {2, 3}) {
        SCOPED_TRACE(mm);
        TMiesiacVAT* m = miesiac(2026, mm);
        TWynikZasysaniaVAT wynik;
        ZassijMiesiacVAT(*m, 1u << 0, 1u << zvPrzelicz, wynik);
        EXPECT_TRUE(wynik.Pominiete.isEmpty()) << wynik.Pominiete.join(u'\n').toStdString();
        QString plik = folder + QStringLiteral("JPK %1.xml").arg(mm);
        TEksport_JPK e;
        QString blad;
        ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7TylkoEwidencja, plik, true, e, &blad)) << blad.toStdString();
        EXPECT_TRUE(zgodnyZeSchematem(plik));
        const auto wiersze = wierszeSprzedazy(e.TrescXML);
        for (const Oczekiwany& o : pliki) {
            if (o.miesiac != mm) {
                EXPECT_FALSE(wiersze.contains(QString::fromLatin1(o.numer))) << o.numer;
                continue;
            }
            SCOPED_TRACE(o.plik);
            ASSERT_TRUE(wiersze.contains(QString::fromLatin1(o.numer))) << e.TrescXML.toStdString();
            const QMap<QString, QString>& w = wiersze[QString::fromLatin1(o.numer)];
            for (auto it = o.k.cbegin(); it != o.k.cend(); ++it)
                EXPECT_EQ(QString::number(w.value(it.key()).toDouble(), 'f', 2), it.value()) << it.key().toStdString();
            // No other amount on the row.
            for (auto it = w.cbegin(); it != w.cend(); ++it) {
                if (it.key().startsWith(u"K_") && it.value().toDouble() != 0)
                    EXPECT_TRUE(o.k.contains(it.key())) << it.key().toStdString() << "=" << it.value().toStdString();
            }
        }
    }
}

// A sale the pull-in cannot book is named with its reason; it is never dropped in silence.
TEST_F(KsefDoJPK, ASkippedSaleIsNamed)
{
    firma()->Dane()->SetNIP(kSprzedawca);
    TFaktura* d = sprzedaz("rachunek_P11.xml", 9);
    ASSERT_NE(d, nullptr);
    // A line of a rate no KSeF kind knows leaves the sums incomplete.
    d->Pozycja(0)->SetStawkaVAT(Currency::fromInt(19));
    TMiesiacVAT* m = miesiac(2026, 2);
    TWynikZasysaniaVAT wynik;
    ZassijMiesiacVAT(*m, 1u << 0, 0, wynik);
    ASSERT_EQ(wynik.Pominiete.size(), 1);
    EXPECT_TRUE(wynik.Pominiete[0].startsWith(QStringLiteral("Faktura RW/2026/03/118"))) << wynik.Pominiete[0].toStdString();
    EXPECT_TRUE(wynik.Pominiete[0].contains(QStringLiteral("pozycje bez rozpoznanej stawki KSEF: 1.")));
    const QString tekst = TekstWynikuZasysania(wynik);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Niczego nie zassano.")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Pominięte dokumenty (1):\r\nFaktura RW/2026/03/118"))) << tekst.toStdString();
}

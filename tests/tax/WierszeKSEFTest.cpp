// KSeF invoices in the VAT register: the row of a sales invoice that goes to KSeF (buyer by its
// FA(3) identifiers, GTU codes of the lines, sale date, columns by KSeF rate kind) and the row of
// a received KSeF invoice booked directly (columns by its booking kind, refused decrees), each
// once per month; a KSeF record found by its class as the month's candidate; and the reading of
// the FA(3) text itself.
#include "PodatkiFixture.h"

#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "store/WoxList.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxKandydaciVAT.h"
#include "tax/woxWierszeKSEF.h"
#include "tax/woxZasysanieVAT.h"

#include <QElapsedTimer>
#include <QStringList>
#include <memory>
#include <utility>

namespace {

// The KSeF invoice record as the register sees it: its class name, and its values through the
// hook the program's start fills from the real record.
class TFakturaKSEF : public TwoxGenericItem {
    WOX_CLASS(TFakturaKSEF, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    TFakturaKSEFDoVAT dane;
    int odczytyXML = 0;
};

} // namespace

WOX_DEFINE_CLASS(TFakturaKSEF)

namespace {

TDateTime Dw(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// A small FA(3) invoice: the buyer's identification and address, the lines' GTU codes, the dates.
struct Fa3Fixture {
    QString podmiot2 = QStringLiteral("<NIP>5260001246</NIP><Nazwa>Żółw Sp. z o.o.</Nazwa>");
    QString adresKraj;
    QStringList gtu;
    QString p1 = QStringLiteral("2026-04-10");
    QString p6 = QStringLiteral("2026-04-09");
    QString p6Do;
    QStringList procedury;   // by line, beside the GTU codes
    bool fp = false;

    QString xml() const
    {
        QString linie;
        int nr = 0;
        for (const QString& g : gtu) {
            const QString procedura = procedury.value(nr);
            linie += QStringLiteral("<FaWiersz><NrWierszaFa>%1</NrWierszaFa><P_7>Towar</P_7>%2%3</FaWiersz>")
                         .arg(nr + 1)
                         .arg(g.isEmpty() ? QString() : QStringLiteral("<GTU>%1</GTU>").arg(g))
                         .arg(procedura.isEmpty() ? QString() : QStringLiteral("<Procedura>%1</Procedura>").arg(procedura));
            ++nr;
        }
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                              "<Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">"
                              "<Naglowek><KodFormularza>FA</KodFormularza></Naglowek>"
                              "<Podmiot1><PrefiksPodatnika>PL</PrefiksPodatnika><DaneIdentyfikacyjne>"
                              "<NIP>9512345672</NIP><Nazwa>Hurtownia Łąka</Nazwa></DaneIdentyfikacyjne></Podmiot1>"
                              "<Podmiot2><DaneIdentyfikacyjne>") +
               podmiot2 + QStringLiteral("</DaneIdentyfikacyjne>") +
               (adresKraj.isEmpty() ? QString() : QStringLiteral("<Adres><KodKraju>%1</KodKraju></Adres>").arg(adresKraj)) +
               QStringLiteral("</Podmiot2><Fa><KodWaluty>PLN</KodWaluty><P_1>%1</P_1><P_2>FV/7/2026</P_2>").arg(p1) +
               (p6.isEmpty() ? QString() : QStringLiteral("<P_6>%1</P_6>").arg(p6)) +
               (p6Do.isEmpty() ? QString() : QStringLiteral("<OkresFa><P_6_Od>2026-03-01</P_6_Od><P_6_Do>%1</P_6_Do></OkresFa>").arg(p6Do)) +
               (fp ? QStringLiteral("<FP>1</FP>") : QString()) + linie + QStringLiteral("</Fa></Faktura>");
    }
};

class WierszeKSEFTest : public PodatkiTest {
protected:
    void SetUp() override
    {
        PodatkiTest::SetUp();
        WierszeKSEFHooks = TWierszeKSEFHooks();
    }
    void TearDown() override
    {
        WierszeKSEFHooks = TWierszeKSEFHooks();
        PodatkiTest::TearDown();
    }
    // The writer's side stands in for the KSeF document model: this XML and these sums.
    void sprzedazKSEF(const QString& xml, std::initializer_list<std::tuple<TTypStawkiKSEF, const char*, const char*>> sumy)
    {
        TSprzedazKSEFDoVAT d;
        d.Xml = xml;
        d.SumyObliczone = true;
        for (const auto& [rodzaj, netto, vat] : sumy) {
            d.Netto[rodzaj] = Zl(netto);
            d.VAT[rodzaj] = Zl(vat);
        }
        WierszeKSEFHooks.SprzedazKSEF = [d](TFaktura&, TSprzedazKSEFDoVAT& wynik) {
            wynik = d;
            return true;
        };
    }
    TFaktura* fakturaKSEF(TDateTime data)
    {
        TFaktura* f = faktura(data, "100");
        f->Lock();
        f->SetMaBycKSEF(true);
        f->Unlock();
        return f;
    }
    QList<TWierszVAT*> wiersze(TMiesiacVAT* m)
    {
        QList<TWierszVAT*> r;
        for (int i = 0; i < m->Wpisy()->Count(); ++i)
            if (auto* w = dynamic_cast<TWierszVAT*>(m->Wpisy()->GetItem(i)))
                r << w;
        return r;
    }
    // A received cost invoice record ready for direct booking in April.
    TFakturaKSEFDoVAT kosztKSEF()
    {
        TFakturaKSEFDoVAT d;
        d.GUID = QStringLiteral("{ksef-koszt-1}");
        d.NumerKSEF = QStringLiteral("9512345672-20260410-0A1B2C3D4E5F-AB");
        d.NumerFaktury = QStringLiteral("FZ/15/2026");
        d.KsiegujBezposrednio = true;
        d.MoznaKsiegowac = true;
        d.Dekretacja = dkKoszt;
        d.Netto = Zl("1000");
        d.KwotaDoVAT = Zl("230");
        d.InnaDataDoVAT = Dw(2026, 4, 12);
        d.DataNadaniaNumeru = Dw(2026, 4, 11);
        Fa3Fixture fa;
        fa.gtu = {QStringLiteral("GTU_06")};
        d.Xml = fa.xml();
        return d;
    }
};

TEST_F(WierszeKSEFTest, NabywcaWedlugIdentyfikatorowFA3)
{
    const struct {
        const char* opis;
        QString podmiot2;
        QString adresKraj;
        const char* kod;
        const char* numer;
    } przypadki[] = {
        {"valid Polish NIP", QStringLiteral("<NIP>5260001246</NIP>"), QString(), "PL", "5260001246"},
        // Only a NIP valid exactly as written makes the buyer Polish.
        {"NIP with dashes", QStringLiteral("<NIP>526-000-12-46</NIP>"), QStringLiteral("PL"), "PL", "526-000-12-46"},
        {"NIP with dashes, no country", QStringLiteral("<NIP>526-000-12-46</NIP>"), QString(), "", "526-000-12-46"},
        {"EU buyer", QStringLiteral("<KodUE>DE</KodUE><NrVatUE>123456789</NrVatUE>"), QStringLiteral("DE"), "DE", "123456789"},
        {"other country", QStringLiteral("<KodKraju>US</KodKraju><NrID>77-123</NrID>"), QStringLiteral("US"), "US", "77-123"},
        {"no identifier", QStringLiteral("<BrakID>1</BrakID>"), QString(), "", "brak"},
        {"no identifier, address in Czechia", QStringLiteral("<BrakID>1</BrakID>"), QStringLiteral("CZ"), "CZ", "brak"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Fa3Fixture fa;
        fa.podmiot2 = p.podmiot2 + QStringLiteral("<Nazwa>Kunde GmbH</Nazwa>");
        fa.adresKraj = p.adresKraj;
        TFA3DoVAT dane;
        ASSERT_TRUE(CzytajFA3DoVAT(fa.xml(), dane));
        TFaktura f;
        std::unique_ptr<TWierszVAT> w(WierszSprzedazyKSEF(nullptr, f, TSprzedazKSEFDoVAT(), dane));
        EXPECT_EQ(w->KodKrajuISO(), QString::fromLatin1(p.kod));
        EXPECT_EQ(w->NrKontrahenta(), QString::fromLatin1(p.numer));
        EXPECT_EQ(w->NazwaKontrahenta(), QStringLiteral("Kunde GmbH"));
    }
}

// The JPK wants the KSeF number or exactly one mark: the row takes it from what the invoice is.
TEST_F(WierszeKSEFTest, OznaczenieWierszaZFaktury)
{
    const QString numer = QStringLiteral("5260001246-20260410-0A1B2C3D4E5F-AB");
    const struct {
        const char* opis;
        QString numerKSEF;
        bool off, bfk, di;            // the invoice's own marks
        const char* oznaczenia;       // the row's marks
    } przypadki[] = {
        {"in KSeF: the number, no mark", numer, false, false, false, ""},
        {"meant for KSeF, no number yet: issued off-line", QString(), false, false, false, "OFF"},
        {"marked off-line on the invoice", QString(), true, false, false, "OFF"},
        {"marked outside KSeF on the invoice", QString(), false, true, false, "BFK"},
        {"marked as another document", QString(), false, false, true, "DI"},
    };
    Fa3Fixture fa;
    TFA3DoVAT dane;
    ASSERT_TRUE(CzytajFA3DoVAT(fa.xml(), dane));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura f;
        f.SetNumerFakturyKSEF(p.numerKSEF);
        f.SetOFF(p.off);
        f.SetBFK(p.bfk);
        f.SetDI(p.di);
        std::unique_ptr<TWierszVAT> w(WierszSprzedazyKSEF(nullptr, f, TSprzedazKSEFDoVAT(), dane));
        QStringList znaki;
        for (const auto& [znak, jest] : {std::pair{"OFF", w->OFF()}, std::pair{"BFK", w->BFK()}, std::pair{"DI", w->DI()}})
            if (jest)
                znaki << QString::fromLatin1(znak);
        EXPECT_EQ(znaki.join(u' '), QString::fromLatin1(p.oznaczenia));
        EXPECT_EQ(w->NumerFakturyKSEF(), p.numerKSEF);
    }
}

TEST_F(WierszeKSEFTest, KodyGTUIDataSprzedazy)
{
    const struct {
        QStringList gtu;
        const char* oczekiwane;
    } kody[] = {
        // the register keeps each code once, as the GTU dictionary spells it
        {{QStringLiteral("GTU_06"), QStringLiteral("GTU_06"), QStringLiteral("GTU_12")}, "GTU_06 GTU_12"},
        {{QStringLiteral("gtu_01"), QString(), QStringLiteral("GTU_06")}, "GTU_01 GTU_06"},
        // a bare two-digit code of an older file is the same code; what is no group is dropped
        {{QStringLiteral("06"), QStringLiteral("GTU_06"), QStringLiteral("GTU_14"), QStringLiteral("GTU_6")}, "GTU_06"},
        {{}, ""},
    };
    for (const auto& k : kody) {
        Fa3Fixture fa;
        fa.gtu = k.gtu;
        TFA3DoVAT dane;
        ASSERT_TRUE(CzytajFA3DoVAT(fa.xml(), dane));
        EXPECT_EQ(KodyGTUWierszy(dane.GTU), QString::fromLatin1(k.oczekiwane));
    }

    // the procedures of the lines and FP of the e-invoice join the codes, then the document's own
    // markings but its KSeF marks, each once whatever its form
    {
        Fa3Fixture fa;
        fa.gtu = {QStringLiteral("GTU_06"), QStringLiteral("GTU_12"), QStringLiteral("GTU_06")};
        fa.procedury = {QStringLiteral("WSTO_EE"), QString(), QStringLiteral("WSTO_EE")};
        fa.fp = true;
        TFA3DoVAT dane;
        ASSERT_TRUE(CzytajFA3DoVAT(fa.xml(), dane));
        EXPECT_EQ(OznaczeniaWierszaSprzedazy(dane, QStringLiteral("BFK GTU_12 I_42 TP=1 off")),
                  QStringLiteral("GTU_06 GTU_12 WSTO_EE FP I_42 TP"));
        EXPECT_EQ(OznaczeniaWierszaSprzedazy(TFA3DoVAT(), QString()), QString());
    }

    const struct {
        const char* p6;
        const char* p6Do;
        TDateTime oczekiwana;
    } daty[] = {
        {"2026-03-15", "2026-03-31", Dw(2026, 3, 15)},
        {"", "2026-03-31", Dw(2026, 3, 31)},
        {"", "", Dw(2026, 4, 10)},   // the issue date P_1
    };
    for (const auto& d : daty) {
        SCOPED_TRACE(d.p6Do);
        Fa3Fixture fa;
        fa.p6 = QString::fromLatin1(d.p6);
        fa.p6Do = QString::fromLatin1(d.p6Do);
        TFA3DoVAT dane;
        ASSERT_TRUE(CzytajFA3DoVAT(fa.xml(), dane));
        EXPECT_EQ(DataSprzedazyFA3(dane), d.oczekiwana);
        TFaktura f;
        std::unique_ptr<TWierszVAT> w(WierszSprzedazyKSEF(nullptr, f, TSprzedazKSEFDoVAT(), dane));
        EXPECT_EQ(w->DataSprzedazyZakupu(), d.oczekiwana);
        EXPECT_EQ(w->DataWystawieniaDokumentu(), Dw(2026, 4, 10));
        EXPECT_EQ(w->DowodSprzedazyZakupu(), QStringLiteral("FV/7/2026"));
    }
}

TEST_F(WierszeKSEFTest, CzytanieOdrzucaToCoNieJestFaktura)
{
    TFA3DoVAT dane;
    EXPECT_FALSE(CzytajFA3DoVAT(QString(), dane));
    EXPECT_FALSE(CzytajFA3DoVAT(QStringLiteral("<JPK><Fa><P_2>X</P_2></Fa></JPK>"), dane));
    EXPECT_FALSE(CzytajFA3DoVAT(QStringLiteral("<Faktura><Fa><P_2>X</P_2></Fa>"), dane));
    EXPECT_TRUE(dane.P_2.isEmpty());
    // A document type with entities is not read, however harmless it looks.
    EXPECT_FALSE(CzytajFA3DoVAT(QStringLiteral("<!DOCTYPE Faktura [<!ENTITY a \"b\">]><Faktura><Fa><P_2>&a;</P_2></Fa></Faktura>"), dane));
    // Elements of the same name elsewhere are not taken for the invoice's.
    EXPECT_TRUE(CzytajFA3DoVAT(QStringLiteral("<Faktura><Stopka><P_2>zła</P_2></Stopka><Fa><P_2>FV/1</P_2></Fa></Faktura>"), dane));
    EXPECT_EQ(dane.P_2, QStringLiteral("FV/1"));
}

// An element of more attributes than the program reads on any element (256) refuses the
// invoice at once; the bound itself is read.
TEST_F(WierszeKSEFTest, CzytanieOdrzucaElementPonadGraniceAtrybutow)
{
    const auto zAtrybutami = [](int ile) -> QString {
        QString a;
        for (int i = 0; i < ile; ++i)
            a += QStringLiteral(" a%1=\"1\"").arg(i);
        return QStringLiteral("<Faktura><Fa") + a + QStringLiteral("><P_2>FV/1</P_2></Fa></Faktura>");
    };
    TFA3DoVAT dane;
    EXPECT_TRUE(CzytajFA3DoVAT(zAtrybutami(256), dane));
    EXPECT_EQ(dane.P_2, QStringLiteral("FV/1"));
    for (int ile : {257, 100000}) {
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(CzytajFA3DoVAT(zAtrybutami(ile), dane)) << ile;
        EXPECT_LT(t.elapsed(), 2000) << ile;
        EXPECT_TRUE(dane.P_2.isEmpty()) << ile;
    }
}

TEST_F(WierszeKSEFTest, SprzedazKSEFJedenWierszRazWMiesiacu)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    TFaktura* f = fakturaKSEF(Dw(2026, 4, 10));
    f->Lock();
    f->SetNumerFakturyKSEF(QStringLiteral("5260001246-20260410-0A1B2C3D4E5F-AB"));
    f->SetGTU(QStringLiteral("SW TP"));
    f->SetMarza_Uzywane_3_1(true);
    f->Unlock();

    // Without the KSeF document model the invoice cannot be read: it is skipped, not booked as
    // ordinary sales.
    TWynikZasysaniaVAT bez;
    ZassijFaktureVAT(*m, *f, bez);
    EXPECT_FALSE(bez.Zassano);
    EXPECT_EQ(m->Wpisy()->Count(), 0);

    Fa3Fixture fa;
    fa.gtu = {QStringLiteral("GTU_06"), QStringLiteral("GTU_12"), QStringLiteral("GTU_06")};
    sprzedazKSEF(fa.xml(), {{sk23_22, "100", "23"}, {skZwolniony, "40", "0"}, {sk4_taxi, "9", "0.36"}});
    TWynikZasysaniaVAT w;
    ZassijMiesiacVAT(*m, 1u << 0, 0, w);
    const auto r = wiersze(m);
    ASSERT_EQ(m->Wpisy()->Count(), 1);
    ASSERT_EQ(r.size(), 1);
    const TWierszVAT* row = r[0];
    EXPECT_EQ(row->GUID_Dokumentu(), f->sGUID());
    EXPECT_EQ(row->NumerFakturyKSEF(), f->NumerFakturyKSEF());
    EXPECT_TRUE(row->Automatyczny());
    EXPECT_TRUE(row->WierszNaleznego());
    EXPECT_FALSE(row->WierszNaliczonego());
    // the lines' codes once each, then the document's own markings, which the JPK row reads too
    EXPECT_EQ(row->GTU(), QStringLiteral("GTU_06 GTU_12 SW TP"));
    EXPECT_TRUE(row->TP());
    EXPECT_FALSE(row->MR_T());
    EXPECT_TRUE(row->MR_UZ());
    EXPECT_EQ(row->KodKrajuISO(), QStringLiteral("PL"));
    EXPECT_EQ(row->Kolumna(kv19), Zl("100"));
    EXPECT_EQ(row->Kolumna(kv20), Zl("23"));
    EXPECT_EQ(row->Kolumna(kv10), Zl("40"));
    // The taxi flat rate feeds no column.
    for (int slot : KolumnyDeklaracji()) {
        if (slot != kv19 && slot != kv20 && slot != kv10) {
            EXPECT_TRUE(row->Kolumna(slot).isZero()) << NumerPolaKolumny(slot);
        }
    }
    EXPECT_EQ(w.Sprzedaz, 1);
    EXPECT_EQ(w.KwotaSprzedaz, Zl("23"));
    EXPECT_EQ(TekstWynikuZasysania(w), QStringLiteral("Zakończyłem zasysanie.\r\nSprawdź poprawność księgowania.\r\n+ sprzedaż: 1 na kwotę ") +
                                           ZlotyText(false, Zl("23")));

    // Cancelled, the row still stands for the invoice: a second run counts it as earlier.
    r[0]->Lock();
    r[0]->SetAnulowany(true);
    r[0]->Unlock();
    ZassijMiesiacVAT(*m, 1u << 0, 0, w);
    EXPECT_FALSE(w.Zassano);
    EXPECT_EQ(w.Wczesniej, 1);
    EXPECT_EQ(m->Wpisy()->Count(), 1);

    // Another month's invoice, a draft and a duplicate give nothing.
    TMiesiacVAT* maj = miesiac(2026, 5);
    TWynikZasysaniaVAT inne;
    ZassijSprzedazKSEF(*maj, *f, inne);
    TFaktura* brudnopis = fakturaKSEF(Dw(2026, 5, 3));
    brudnopis->Lock();
    brudnopis->SetBrudnopis(true);
    brudnopis->Unlock();
    TFaktura* duplikat = fakturaKSEF(Dw(2026, 5, 4));
    duplikat->Lock();
    duplikat->SetDuplikat(true);
    duplikat->Unlock();
    ZassijSprzedazKSEF(*maj, *brudnopis, inne);
    ZassijSprzedazKSEF(*maj, *duplikat, inne);
    EXPECT_FALSE(inne.Zassano);
    EXPECT_EQ(maj->Wpisy()->Count(), 0);
}

// FA(3) keeps the art. 100 services (P_13_9) out of the sales outside the country (P_13_8); the
// declaration counts them inside field 11, with field 12 as their part, as a simple entry of
// kind 3 does. Otherwise the month's base (P_37) would miss them and P_12 would exceed P_11.
TEST_F(WierszeKSEFTest, SprzedazKSEFUslugiArt100WPolu11I12)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    fakturaKSEF(Dw(2026, 4, 10));
    Fa3Fixture fa;
    sprzedazKSEF(fa.xml(), {{skNp1_UslugiPozaUE, "300", "0"}, {skNp2_UslugiUE, "500", "0"}});
    TWynikZasysaniaVAT w;
    ZassijMiesiacVAT(*m, 1u << 0, 0, w);
    const auto r = wiersze(m);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]->Kolumna(kv11), Zl("800"));
    EXPECT_EQ(r[0]->Kolumna(kv12), Zl("500"));
    EXPECT_EQ(r[0]->PodstawaNalezny(), Zl("800"));
    EXPECT_EQ(m->PoleWyliczone(11), Zl("800"));
    EXPECT_EQ(m->PoleWyliczone(12), Zl("500"));
    EXPECT_EQ(m->PoleWyliczone(37), Zl("800"));
}

TEST_F(WierszeKSEFTest, FakturaKSEFKolumnyWedlugKsiegowania)
{
    const struct {
        TKsiegowanieZakupu ksiegowanie;
        int netto, vat;
    } przypadki[] = {
        {kzZakupSrodkaTrwalego, kv40, kv41},
        {kzZakup50procVAT, kv40, kv41},
        {kzZwyklyZakup, kv42, kv43},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(int(p.ksiegowanie));
        TMiesiacVAT* m = miesiac(2026, 4);
        UsunWpisyAutomatyczne(*m);
        TFakturaKSEFDoVAT d = kosztKSEF();
        d.KsiegZakupu = p.ksiegowanie;
        TWynikZasysaniaVAT w;
        ZassijFaktureKSEF(*m, d, w);
        const auto r = wiersze(m);
        ASSERT_EQ(r.size(), 1);
        const TWierszVAT* row = r[0];
        EXPECT_EQ(row->Kolumna(p.netto), Zl("1000"));
        EXPECT_EQ(row->Kolumna(p.vat), Zl("230"));
        EXPECT_EQ(row->RazemNaliczony(), Zl("230"));
        EXPECT_TRUE(row->RazemNalezny().isZero());
        EXPECT_TRUE(row->WierszNaliczonego());
        EXPECT_FALSE(row->WierszNaleznego());
        EXPECT_EQ(row->KodKrajuISO(), QStringLiteral("PL"));
        EXPECT_EQ(row->NrKontrahenta(), QStringLiteral("9512345672"));
        EXPECT_EQ(row->NazwaKontrahenta(), QStringLiteral("Hurtownia Łąka"));
        EXPECT_EQ(row->NumerFakturyKSEF(), d.NumerKSEF);
        EXPECT_EQ(row->GUID_Dokumentu(), d.GUID);
        EXPECT_EQ(row->DataWplywuDokZakupu(), Dw(2026, 4, 11));
        EXPECT_EQ(row->GTU(), QStringLiteral("GTU_06"));
        EXPECT_EQ(w.Koszty, 1);
        EXPECT_EQ(w.KwotaKoszty, Zl("230"));

        ZassijFaktureKSEF(*m, d, w);
        EXPECT_EQ(w.Wczesniej, 1);
        EXPECT_EQ(m->Wpisy()->Count(), 1);
    }
}

TEST_F(WierszeKSEFTest, FakturaKSEFPominietaLubOdrzucona)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    const struct {
        const char* opis;
        std::function<void(TFakturaKSEFDoVAT&)> zmien;
    } pominiete[] = {
        {"not marked for direct booking", [](TFakturaKSEFDoVAT& d) { d.KsiegujBezposrednio = false; }},
        {"VAT date in May", [](TFakturaKSEFDoVAT& d) { d.InnaDataDoVAT = Dw(2026, 5, 2); }},
        {"no VAT date", [](TFakturaKSEFDoVAT& d) { d.InnaDataDoVAT = 0; }},
        {"deleted", [](TFakturaKSEFDoVAT& d) { d.Usunieta = true; }},
        {"no VAT to deduct", [](TFakturaKSEFDoVAT& d) { d.KwotaDoVAT = Currency(); }},
        {"cannot be booked directly", [](TFakturaKSEFDoVAT& d) { d.MoznaKsiegowac = false; }},
        {"unreadable XML", [](TFakturaKSEFDoVAT& d) { d.Xml = QStringLiteral("<Faktura>"); }},
    };
    for (const auto& p : pominiete) {
        SCOPED_TRACE(p.opis);
        TFakturaKSEFDoVAT d = kosztKSEF();
        p.zmien(d);
        TWynikZasysaniaVAT w;
        ZassijFaktureKSEF(*m, d, w);
        EXPECT_FALSE(w.Zassano);
        EXPECT_EQ(m->Wpisy()->Count(), 0);
    }

    // A decree other than purchase or cost stops the pull-in and names the invoice.
    TFakturaKSEFDoVAT d = kosztKSEF();
    d.Dekretacja = dkSprzedaz;
    TWynikZasysaniaVAT w;
    EXPECT_ANY_THROW(ZassijFaktureKSEF(*m, d, w));
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Nie jest możliwe zaksięgowanie bezpośrednie faktury "
                                                 "9512345672-20260410-0A1B2C3D4E5F-AB (FZ/15/2026)"));
    EXPECT_EQ(m->Wpisy()->Count(), 0);

    // A closed month refuses with the guard's message.
    m->PubSetZamkniety(true);
    EXPECT_ANY_THROW(ZassijFaktureKSEF(*m, kosztKSEF(), w));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Zasysanie do miesiąca")));
}

TEST_F(WierszeKSEFTest, RekordKSEFKandydatIZassanieWedlugKlasy)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    WierszeKSEFHooks.FakturaKSEF = [](TWoxCommonObject& o, bool zXML, TFakturaKSEFDoVAT& d) {
        auto* k = dynamic_cast<TFakturaKSEF*>(&o);
        if (!k)
            return false;
        d = k->dane;
        d.GUID = k->sGUID();
        if (zXML)
            ++k->odczytyXML;
        else
            d.Xml.clear();
        return true;
    };
    std::vector<std::unique_ptr<TFakturaKSEF>> rekordy;
    const auto rekord = [&](std::function<void(TFakturaKSEFDoVAT&)> zmien) {
        auto r = std::make_unique<TFakturaKSEF>();
        r->dane = kosztKSEF();
        r->dane.NumerKSEF = QStringLiteral("9512345672-20260410-0A1B2C3D4E5F-%1").arg(rekordy.size() + 10);
        zmien(r->dane);
        rekordy.push_back(std::move(r));
        return rekordy.back().get();
    };
    TFakturaKSEF* dobry = rekord([](TFakturaKSEFDoVAT&) {});
    rekord([](TFakturaKSEFDoVAT& d) { d.KsiegujBezposrednio = false; });
    rekord([](TFakturaKSEFDoVAT& d) { d.KwotaDoVAT = Currency(); });
    TFakturaKSEF* majowy = rekord([](TFakturaKSEFDoVAT& d) { d.InnaDataDoVAT = Dw(2026, 5, 2); });
    QList<TWoxCommonObject*> wszystkie;
    for (const auto& r : rekordy)
        wszystkie << r.get();

    // The month's document list takes a record by its own VAT date.
    EXPECT_EQ(DataDoVATDokumentu(*dobry), Dw(2026, 4, 12));
    EXPECT_EQ(DataDoVATDokumentu(*majowy), Dw(2026, 5, 2));

    const TKandydaciZasysania k = KandydaciVAT(*m, 2, &wszystkie);
    ASSERT_EQ(k.Nowe.size(), 1);
    EXPECT_EQ(k.Nowe[0], dobry);
    EXPECT_EQ(k.Numery, QStringList{dobry->dane.NumerKSEF});
    EXPECT_EQ(k.Suma, Zl("230"));

    TWynikZasysaniaVAT w;
    for (TWoxCommonObject* o : wszystkie)
        ZassijDokumentVAT(*m, *o, w);
    ASSERT_EQ(wiersze(m).size(), 1);
    EXPECT_EQ(wiersze(m)[0]->GUID_Dokumentu(), dobry->sGUID());
    EXPECT_EQ(w.Koszty, 1);
    // The XML is read for the record booked in this month only.
    EXPECT_EQ(dobry->odczytyXML, 1);
    EXPECT_EQ(majowy->odczytyXML, 0);

    const TKandydaciZasysania potem = KandydaciVAT(*m, 2, &wszystkie);
    EXPECT_TRUE(potem.Nowe.isEmpty());
    EXPECT_EQ(potem.Wczesniejszych, 1);
}

} // namespace

// Purchase and cost documents: the class factory and stores, the supplier's-number check, the
// payment QR text, the checks before saving, the purchase made from a goods receipt, the
// deduction kind after a reload and the earlier costs of a supplier.
#include "MagazynFixture.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QDate>

namespace {

const QString kNipDostawcy = QStringLiteral("5260250274");
const QString kKontoDostawcy = QStringLiteral("61109010140000071219812874");

class ZakupyKosztyTest : public MagazynTest {
protected:
    void TearDown() override
    {
        ZakupyKosztyHooks = {};
        MagazynTest::TearDown();
    }

    static void dostawca(TFaZakupKoszt& d, const QString& nip = kNipDostawcy, const QString& konto = kKontoDostawcy)
    {
        d.Nabywca()->SetFirma(QStringLiteral("Hurtownia Żółw sp. z o.o."));
        d.Nabywca()->SetNIP(nip);
        d.Nabywca()->SetKonto(konto);
    }
    // A line of the document at the price (gross when the document is priced gross).
    static TTowar* pozycja(TFaZakupKoszt& d, const QString& nazwa, const char* cena)
    {
        auto* t = new TTowar(0, &d);
        t->SetNazwa(nazwa);
        t->SetCena(Ilo(cena));
        t->SetIlosc(Ilo("1"));
        d.DodajPozycje(t);
        return t;
    }
    // A document good enough for the shared checks.
    template <class T>
    std::unique_ptr<T> poprawny(int rok = 2026)
    {
        auto d = std::make_unique<T>();
        dostawca(*d);
        d->SetNumer(QStringLiteral("K/1"));
        d->SetNrObcegoDokumentu(QStringLiteral("FV 12/05/2024"));
        d->SetDataWystawienia(QDateToDateTime(QDate(rok, 5, 10)));
        d->SetDataOryginalnejFaktury(QDateToDateTime(QDate(rok, 5, 9)));
        d->SetDataWplywu(QDateToDateTime(QDate(rok, 5, 10)));
        return d;
    }
};

TEST_F(ZakupyKosztyTest, KlasySklepyIPlikiRoczne)
{
    struct Przypadek {
        const char* nazwa;
        quint16 id;
        int baza;
    } przypadki[] = {{"TFaZakupowa", TFaZakupowaClassId, BazaZakupowNumer}, {"TFaKosztowa", TFaKosztowaClassId, BazaKosztowNumer}};
    for (const auto& p : przypadki) {
        TWoxRecObject* r = FindClassByName(QString::fromLatin1(p.nazwa));
        ASSERT_NE(r, nullptr) << p.nazwa;
        EXPECT_EQ(r, FindClassById(p.id)) << p.nazwa;
        std::unique_ptr<TObject> o(r->Class()->Create(0, nullptr));
        auto* f = dynamic_cast<TFaktura*>(o.get());
        ASSERT_NE(f, nullptr) << p.nazwa;
        EXPECT_TRUE(f->JestKlasy(p.nazwa));
        EXPECT_TRUE(f->JestKlasy("TFaZakupKoszt"));
        EXPECT_NE(BazaX1WgNumeru(p.baza), nullptr);
    }
    EXPECT_EQ(TFaZakupowa().KierunekMagazynowy(), 2);
    EXPECT_EQ(TFaKosztowa().KierunekMagazynowy(), 0);
    EXPECT_EQ(TFaKosztowa().GetNumerowanie()->RegID(), QStringLiteral("Koszt"));
    EXPECT_EQ(TFaZakupowa().GetNumerowanie()->RegID(), QStringLiteral("Zakup"));

    // The day is 15 June 2026: the yearly files of 2016 to 2026, then the older register.
    QStringList pliki;
    QList<int> lata;
    for (const auto& e : BazaZakupow()->PlikiDodatkowe()) {
        pliki << e.Baza->NazwaPliku();
        lata << e.Tag;
    }
    ASSERT_EQ(pliki.size(), 12) << pliki.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(pliki.first().endsWith(QStringLiteral("Zakupy 2016.wox"))) << pliki.first().toStdString();
    EXPECT_TRUE(pliki[10].endsWith(QStringLiteral("Zakupy 2026.wox")));
    EXPECT_TRUE(pliki.last().endsWith(QStringLiteral("Rejestr zakupow.wox")));
    EXPECT_EQ(lata.first(), 2016);
    EXPECT_EQ(lata.last(), 0);
    EXPECT_FALSE(pliki.join(QLatin1Char(',')).contains(QStringLiteral("2015")));
}

TEST_F(ZakupyKosztyTest, NumerObcegoDokumentu)
{
    struct Przypadek {
        const char* numer;
        bool importKSEF;
        bool poprawny;
    } przypadki[] = {
        {"FV 12/05/2024", false, true},
        {"fv 12/05/2024", false, true},
        {"F 7/2024", false, true},
        {"FS 1/2024", false, true},
        {"12 05/2024", false, false},
        {"Nr 12/2024", false, false},
        {"numer/12", false, false},
        {"rej/1", false, false},
        {"12/2024", false, true},
        {"A:12/2024", false, false},
        {"12/2024 ORYGINAŁ", false, false},
        {"12/2024/oryginał", false, false},
        {"1234", false, false},
        {"", false, false},
        {"1234", true, true},
        {"5265877635-20250826-0100001AF629-AF", false, true},
        {"5265877635-20250826-0100001AF629-AA", false, false},
        // a supplier abroad parts the number with dashes
        {"CZ-FV-2026-0871", false, true},
        {"FV-12-2026", false, true},
        {"CZ-FV", false, false},
    };
    for (const auto& p : przypadki) {
        TFaKosztowa k;
        k.SetNrObcegoDokumentu(QString::fromUtf8(p.numer));
        k.SetImportKSEF(p.importKSEF);
        EXPECT_EQ(k.NumerObcyPoprawny(), p.poprawny) << p.numer << " KSeF " << p.importKSEF;
    }
}

TEST_F(ZakupyKosztyTest, KodQRPlatnosci)
{
    struct Przypadek {
        const char* brutto;
        const char* numer;
        const char* konto;
        const char* kwota;   // the amount field; nullptr: no QR text at all
    } przypadki[] = {
        {"1234.56", "FV 12/05/2024", "61109010140000071219812874", "123456"},
        {"5.00", "FV 12/05/2024", "61109010140000071219812874", "000500"},
        {"0", "FV 12/05/2024", "61109010140000071219812874", nullptr},
        {"5.00", "", "61109010140000071219812874", nullptr},
        {"5.00", "FV 12/05/2024", "61109010140000071219812875", nullptr},
    };
    for (const auto& p : przypadki) {
        TFaZakupowa z;
        z.SetWgCenBrutto(true);
        dostawca(z, kNipDostawcy, QString::fromLatin1(p.konto));
        z.SetNrObcegoDokumentu(QString::fromLatin1(p.numer));
        if (Ilo(p.brutto) > Currency())
            pozycja(z, QStringLiteral("Papier"), p.brutto);
        const QString qr = z.GetQRcode();
        if (!p.kwota) {
            EXPECT_TRUE(qr.isEmpty()) << p.brutto << " " << p.numer << " " << qr.toStdString();
            continue;
        }
        const QStringList pola = qr.split(QLatin1Char('|'));
        ASSERT_EQ(pola.size(), 9) << qr.toStdString();
        EXPECT_EQ(pola[0], kNipDostawcy);
        EXPECT_EQ(pola[1], QStringLiteral("PL"));
        EXPECT_EQ(pola[2], QString::fromLatin1(p.konto));
        EXPECT_EQ(pola[3], QString::fromLatin1(p.kwota));
        EXPECT_EQ(pola[4], QStringLiteral("Hurtownia Żółw sp. z o.o.").left(20));
        EXPECT_EQ(pola[5], QStringLiteral("FV 12/05/2024"));
        EXPECT_TRUE(qr.endsWith(QStringLiteral("|||")));
    }
}

TEST_F(ZakupyKosztyTest, SprawdzenieZakupuIKosztu)
{
    struct Przypadek {
        const char* opis;
        bool koszt;
        int rok;
        TRodzajKsiazka ksiazka;
        TKsiegowanieVAT7 v7;
        TKsiegowanieZakupu zakup;
        const char* oczekiwany;   // a text the reason holds; nullptr: the check passes
    } przypadki[] = {
        {"purchase of goods", false, 2026, rkZakupTowarow, v7_nabycie_pozostale, kzZwyklyZakup, nullptr},
        {"purchase booked as other expenses", false, 2026, rkPozostaleWydatki, v7_nabycie_pozostale, kzZwyklyZakup,
         "Formuła księgowania do Książki zakupu towarów handlowych z pozycji 1 (Papier) wydaje się nieprawidłowa"},
        {"purchase of a fixed asset in VAT", false, 2026, rkZakupTowarow, v7_nabycie_srodkow_trwalych, kzZwyklyZakup,
         "- środki trwałe należy wprowadzać w module Koszty jako faktura kosztowa."},
        {"purchase with the asset deduction kind", false, 2026, rkZakupTowarow, v7_nabycie_pozostale, kzZakupSrodkaTrwalego,
         "Formuła księgowania zakupu towarów handlowych z pozycji 1 (Papier) wydaje się nieprawidłowa"},
        {"cost of other expenses", true, 2026, rkPozostaleWydatki, v7_nabycie_pozostale, kzZwyklyZakup, nullptr},
        {"cost booked as goods", true, 2026, rkZakupTowarow, v7_nabycie_pozostale, kzZwyklyZakup,
         "Formuła księgowania do Książki pozycji 1 (Papier) wydaje się nieprawidłowa"},
        // the asset is made after its purchase and links the cost from its own window
        {"cost of an asset before the asset", true, 2026, rkPozostaleWydatki, v7_nabycie_srodkow_trwalych, kzZwyklyZakup, nullptr},
        {"cost of an asset, deduction kind, before the asset", true, 2026, rkPozostaleWydatki, v7_nabycie_srodkow_trwalych,
         kzZakupSrodkaTrwalego, nullptr},
        {"purchase of a car before the asset", true, 2026, rkPozostaleWydatki, v7_nabycie_srodkow_trwalych,
         kzZakupSamochodu50procVAT, nullptr},
        {"cost with a sales VAT kind", true, 2026, rkPozostaleWydatki, v7_p19_p20_kraj_stawka_23, kzZwyklyZakup,
         "Formuła księgowania do VAT kosztu z pozycji 1 (Papier) wydaje się nieprawidłowa"},
        {"cost of intra-Community goods", true, 2026, rkPozostaleWydatki, v7_nabycie_pozostale, kzNabycieUEtowary,
         "- formuła dotyczy towarów handlowych z faktury zakupowej."},
        {"car asset kind without a car", true, 2026, rkPozostaleWydatki, v7_nabycie_pozostale, kzZakup75procSamochodST,
         "- nie wskazano środka trwałego będącego samochodem osobowym"},
        {"cost of 2022: lines not checked", true, 2022, rkZakupTowarow, v7_p19_p20_kraj_stawka_23, kzNabycieUEtowary, nullptr},
    };
    for (const auto& p : przypadki) {
        std::unique_ptr<TFaZakupKoszt> d;
        if (p.koszt)
            d = poprawny<TFaKosztowa>(p.rok);
        else
            d = poprawny<TFaZakupowa>(p.rok);
        TTowar* t = pozycja(*d, QStringLiteral("Papier"), "100");
        t->SetRodzajKsiazka(p.ksiazka);
        t->SetV7(p.v7);
        t->SetKsiegowanieZakupu(p.zakup);
        TSprawdzenie w;
        d->SprawdzPoprawnosc(w);
        if (!p.oczekiwany) {
            EXPECT_TRUE(w.Ok) << p.opis << ": " << w.Powod.toStdString();
            continue;
        }
        EXPECT_FALSE(w.Ok) << p.opis;
        EXPECT_TRUE(w.Powod.contains(QString::fromUtf8(p.oczekiwany))) << p.opis << ": " << w.Powod.toStdString();
    }

    // The shared checks name each missing piece on its own line.
    TFaKosztowa pusty;
    dostawca(pusty);
    pusty.SetDataWplywu(0);
    TSprawdzenie w;
    pusty.SprawdzPoprawnosc(w);
    EXPECT_FALSE(w.Ok);
    // the cost's window has a "Data wystawienia" of its own: the message names the row to fill
    for (const char* t : {"Trzeba podać datę wpływu.",
                          "Trzeba podać datę wystawienia z otrzymanego dokumentu („Data dok. oryginalnego”).",
                          "Numer obcego dokumentu wydaje się nieprawidłowy."})
        EXPECT_TRUE(w.Powod.contains(QString::fromUtf8(t))) << t << " in " << w.Powod.toStdString();
}

// The document's descriptions of its lines' booking kinds: none without lines, the shared kind's
// text, and the word for mixed kinds (the book's stays empty then; a shared "do not book" reads "różne").
TEST_F(ZakupyKosztyTest, OpisyWspolnychRodzajowKsiegowania)
{
    TFaKosztowa k;
    const QString brak = QStringLiteral("brak pozycji");
    EXPECT_EQ(k.OpisZakup(), brak);
    EXPECT_EQ(k.OpisKsiazka(), brak);
    EXPECT_EQ(k.OpisVAT(), brak);

    TTowar* a = linia(k, nullptr, "1");
    TTowar* b = linia(k, nullptr, "2");
    for (TTowar* t : {a, b}) {
        t->SetKsiegowanieZakupu(kzZakup50procVAT);
        t->SetRodzajKsiazka(rkPozostaleWydatki);
        t->SetV7(v7_nabycie_pozostale);
    }
    EXPECT_EQ(k.OpisZakup(), a->OpisZakup());
    EXPECT_EQ(k.OpisKsiazka(), a->OpisKsiazka());
    EXPECT_EQ(k.OpisVAT(), a->OpisVAT());
    EXPECT_FALSE(k.OpisZakup().isEmpty());

    b->SetKsiegowanieZakupu(kzBrutto);
    b->SetRodzajKsiazka(rkZakupTowarow);
    b->SetV7(v7_nabycie_srodkow_trwalych);
    EXPECT_EQ(k.OpisZakup(), QStringLiteral("niejednolite"));
    EXPECT_EQ(k.OpisKsiazka(), QString());
    EXPECT_EQ(k.OpisVAT(), QStringLiteral("niejednolite"));

    for (TTowar* t : {a, b})
        t->SetRodzajKsiazka(rkNieKsieguj);
    EXPECT_EQ(k.OpisKsiazka(), QStringLiteral("różne"));
}

TEST_F(ZakupyKosztyTest, ZakupZPZNieZmieniaStanow)
{
    TTowar* papier = towar(QStringLiteral("Papier A4"), "5");
    auto pz = dokument(TPZ::StaticClass());
    pz->SetNumer(QStringLiteral("PZ/7/2026"));
    pz->SetNrObcegoDokumentu(QStringLiteral("FV 3/2026"));
    linia(*pz, papier, "3", "12.50");
    TFaktura* pzWBazie = pz.release();
    BazaMagazynu()->AddItem(pzWBazie);
    ASSERT_EQ(papier->Ilosc(), Ilo("8"));

    std::unique_ptr<TFaZakupowa> f(TFaZakupowa::CreateZPZ(pzWBazie));
    ASSERT_EQ(f->IlePozycji(), 1);
    EXPECT_EQ(f->Pozycja(0)->Ilosc(), Ilo("3"));
    EXPECT_EQ(f->Pozycja(0)->Cena(), Ilo("12.50"));
    EXPECT_EQ(f->Pozycja(0)->GUID_Magazynu(), papier->sGUID());
    EXPECT_EQ(f->DoDokumentu(), QStringLiteral("PZ:PZ/7/2026"));
    EXPECT_EQ(f->GUID_WzPz(), pzWBazie->sGUID());
    EXPECT_EQ(f->NrObcegoDokumentu(), QStringLiteral("FV 3/2026"));
    EXPECT_EQ(f->KierunekMagazynowy(), 0);
    BazaZakupow()->AddItem(f.release());
    EXPECT_EQ(papier->Ilosc(), Ilo("8")) << "the goods came in with the receipt";

    // Anything but a goods receipt cancels silently.
    auto faktura = dokument();
    EXPECT_THROW(TFaZakupowa::CreateZPZ(faktura.get()), EAbort);
    EXPECT_THROW(TFaZakupowa::CreateZPZ(nullptr), EAbort);
}

TEST_F(ZakupyKosztyTest, KsiegowanieZakupuPoWczytaniu)
{
    struct Przypadek {
        QList<TKsiegowanieZakupu> linie;
        TKsiegowanieZakupu oczekiwane;
        bool nieDotyczyVAT;
        bool samochod;
    } przypadki[] = {
        {{kzBrutto}, kzBrutto, true, false},
        {{kzZakup20procSamochodPozaST, kzZakup20procSamochodPozaST}, kzZakup20procSamochodPozaST, false, true},
        {{kzBrutto, kzZwyklyZakup}, kzZwyklyZakup, false, false},
        {{}, kzZwyklyZakup, false, false},
    };
    for (const auto& p : przypadki) {
        auto k = poprawny<TFaKosztowa>();
        for (TKsiegowanieZakupu kz : p.linie)
            pozycja(*k, QStringLiteral("Paliwo"), "50")->SetKsiegowanieZakupu(kz);
        k->SetKsiegowanieZakupu(p.linie.isEmpty() ? kzBrutto : p.linie.first());
        TwoxStream s;
        ASSERT_TRUE(s.WriteObject(k.get(), true));
        TwoxStream r(s.Data());
        std::unique_ptr<T_WoxBaseObject> o = r.ReadObject(nullptr);
        auto* g = dynamic_cast<TFaKosztowa*>(o.get());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->KsiegowanieZakupu(), p.oczekiwane) << p.linie.size();
        EXPECT_EQ(g->NieDotyczyVAT(), p.nieDotyczyVAT) << p.linie.size();
        EXPECT_EQ(g->DotyczySamochodu(), p.samochod) << p.linie.size();
    }
}

TEST_F(ZakupyKosztyTest, WczesniejszeKosztyIPlikiKosztow)
{
    auto dodaj = [&](const QString& nip, const QString& opis, const QString& plik) {
        auto k = poprawny<TFaKosztowa>();
        k->Nabywca()->SetNIP(nip);
        k->SetOpisZdarzenia(opis);
        k->SetZalacznikPDF(plik);
        TFaKosztowa* w = k.release();
        BazaKosztow()->AddItem(w);
        return w;
    };
    TFaKosztowa* stary = dodaj(kNipDostawcy, QStringLiteral("Paliwo"), QStringLiteral("/koszty/06/a.pdf"));
    TFaKosztowa* nowy = dodaj(kNipDostawcy, QStringLiteral("<b>Naprawa</b> & części"), QStringLiteral("/koszty/06/B.pdf"));
    dodaj(QStringLiteral("1132853869"), QStringLiteral("Inny"), QString());
    TFaKosztowa* usuniety = dodaj(kNipDostawcy, QStringLiteral("Usunięty"), QStringLiteral("/koszty/06/c.pdf"));
    usuniety->SetUsuniety(true);

    std::unique_ptr<TWoxStrings> l = TFaKosztowa::WczesniejszeKoszty(kNipDostawcy);
    ASSERT_EQ(l->Count(), 2);
    EXPECT_EQ(l->Objects(0), nowy) << "newest stored first";
    EXPECT_EQ(l->Objects(1), stary);
    EXPECT_TRUE(l->Strings(0).contains(QStringLiteral("&lt;b&gt;Naprawa&lt;/b&gt; &amp; części"))) << l->Strings(0).toStdString();
    EXPECT_TRUE(l->Strings(0).contains(QStringLiteral("<br>")));
    EXPECT_EQ(TFaKosztowa::WczesniejszeKoszty(QStringLiteral("526-025-02-74"))->Count(), 0) << "no normalisation";
    EXPECT_EQ(TFaKosztowa::WczesniejszeKoszty(QString())->Count(), 0);

    EXPECT_EQ(TFaKosztowa::ZnajdzWgPliku(QStringLiteral("/koszty/06/b.pdf")), nowy) << "letter case ignored";
    EXPECT_EQ(TFaKosztowa::ZnajdzWgPliku(QStringLiteral("/koszty/06/c.pdf")), nullptr) << "deleted costs are skipped";
    EXPECT_TRUE(TDokumentKosztowy(QStringLiteral("/koszty/06/a.pdf")).JestKoszt());
    EXPECT_FALSE(TDokumentKosztowy(QStringLiteral("/koszty/06/d.pdf")).JestKoszt());
}

} // namespace

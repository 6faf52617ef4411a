// The module chart panel: what each kind adds (a warehouse document by its stock effect, a
// cost's book, VAT and not-booked amounts, an order's gross by whether it is invoiced), the
// title of an empty list, the page files in the user's own folder and the chart text.
#include "FakturaWydrukFixture.h"

#include "documents/woxZamowienia.h"
#include "printing/PanelWykresuDane.h"
#include "store/WoxList.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <memory>

class PanelWykresTest : public FakturaWydrukTest {};

TEST_F(PanelWykresTest, RodzajeDodajaSwojeKwoty)
{
    TDanePaneluWykresu p;
    // warehouse documents: a receipt comes in, an issue goes out
    p.UstawRodzaj(2);
    p.Wyczysc(12);
    TPZ pz;
    linia(pz, QStringLiteral("Śruba"), "10", "2", "23");
    TWZ wz;
    linia(wz, QStringLiteral("Śruba"), "3", "2", "23");
    p.DodajObiekt(&pz, 0);
    p.DodajObiekt(&wz, 1);
    p.DodajObiekt(&wz, 12);   // outside the buckets: nothing
    ASSERT_EQ(p.Serie.size(), 2);
    EXPECT_EQ(p.Serie[0].Nazwa, QStringLiteral("przyszło"));
    EXPECT_EQ(p.Serie[0].Kwoty[0], Currency::fromInt(20));
    EXPECT_EQ(p.Serie[1].Kwoty[1], Currency::fromInt(-6));

    // costs, as their own columns say: the book's amount "do PIT", the VAT that may be deducted
    // "do VAT", the rest of the gross "NKUP"; a car's half of VAT goes to the book
    p.UstawRodzaj(9);
    p.Wyczysc(3);
    TFaKosztowa koszt;
    linia(koszt, QStringLiteral("Paliwo"), "1", "100", "23")->SetRodzajKsiazka(rkPozostaleWydatki);
    linia(koszt, QStringLiteral("Prezent"), "1", "50", "23")->SetRodzajKsiazka(rkNieKsieguj);
    TTowarBazowy* auto_ = linia(koszt, QStringLiteral("Naprawa samochodu"), "1", "500", "23");
    auto_->SetRodzajKsiazka(rkPozostaleWydatki);
    auto_->SetKsiegowanieZakupu(kzZakup50procVAT);
    Currency doPIT, doVAT;
    for (int i = 0; i < koszt.IlePozycji(); ++i) {
        doPIT += koszt.Pozycja(i)->DoKsiazki();
        doVAT += koszt.Pozycja(i)->DoVAT();
    }
    ASSERT_EQ(koszt.Pozycja(2)->DoVAT(), Currency::fromUnits(575000)) << "half of 115";
    p.DodajObiekt(&koszt, 2);
    EXPECT_EQ(p.Serie[0].Kwoty[2], doPIT);
    EXPECT_EQ(p.Serie[1].Kwoty[2], doVAT);
    EXPECT_EQ(p.Serie[0].Kwoty[2] + p.Serie[1].Kwoty[2] + p.Serie[2].Kwoty[2], koszt.Brutto());

    // orders: not yet invoiced
    p.UstawRodzaj(12);
    p.Wyczysc(1);
    TZamowienie z;
    linia(z, QStringLiteral("Stół"), "1", "1000", "23");
    p.DodajObiekt(&z, 0);
    EXPECT_EQ(p.Serie[1].Nazwa, QStringLiteral("niezrealizowane"));
    EXPECT_EQ(p.Serie[1].Kwoty[0], z.Brutto());
    EXPECT_EQ(p.Serie[0].Kwoty[0], Currency());

    // a sales invoice adds nothing to warehouse bars
    p.UstawRodzaj(2);
    p.Wyczysc(1);
    auto f = nowa();
    linia(*f, QStringLiteral("Usługa"), "1", "10", "23");
    p.DodajObiekt(f.get(), 0);
    EXPECT_EQ(p.Serie[0].Kwoty[0], Currency());
    EXPECT_EQ(p.Serie[1].Kwoty[0], Currency());
}

// Offers and pro-formas go to the series of their status kind: an invoiced one under
// "faktura", one turned into an order under "zamówienie".
TEST_F(PanelWykresTest, OfertyIProFormyWedlugRodzajuStatusu)
{
    struct Przypadek {
        int rodzaj;
        bool oferta;
        const char* guidFaktury;
        const char* guidZamowienia;
        int seria;
    } przypadki[] = {
        {13, true, "{F1}", "", 2},
        {13, true, "", "{Z1}", 1},
        {14, false, "{F2}", "", 0},
        {14, false, "", "{Z2}", 1},
    };
    for (const Przypadek& c : przypadki) {
        std::unique_ptr<TFaktura> d;
        if (c.oferta)
            d = std::make_unique<TOferta>();
        else
            d = std::make_unique<TProForma>();
        linia(*d, QStringLiteral("Stół"), "1", "100", "23");
        d->SetGUID_Faktury_do_tegoDokumentu(QString::fromLatin1(c.guidFaktury));
        d->SetGUID_Zamowienia(QString::fromLatin1(c.guidZamowienia));
        TDanePaneluWykresu p;
        p.UstawRodzaj(c.rodzaj);
        p.Wyczysc(1);
        p.DodajObiekt(d.get(), 0);
        for (int s = 0; s < p.Serie.size(); ++s)
            EXPECT_EQ(p.Serie[s].Kwoty[0], s == c.seria ? d->Brutto() : Currency())
                << c.rodzaj << " " << c.guidFaktury << c.guidZamowienia << " seria " << s;
    }
}

TEST_F(PanelWykresTest, PustaListaITekstWykresu)
{
    TDanePaneluWykresu p;
    p.UstawRodzaj(0);
    TwoxTempList pusta;
    p.WczytajListe(pusta, 12, [](TDateTime) { return 0; });
    EXPECT_TRUE(p.BrakDanych);
    EXPECT_EQ(TytulPaneluWykresu(QStringLiteral("Magazyn"), true, QStringLiteral("2025"), 2, p.BrakDanych),
              QStringLiteral("Magazyn za 2025 · według miesięcy · brak danych"));
    EXPECT_EQ(TytulPaneluWykresu(QStringLiteral("Magazyn"), false, QString(), 0, false), QStringLiteral("Magazyn ·"));
    TStronaWykresu s;
    s.KodOkresu = 2;
    s.Od = EncodeDateTime(2025, 1, 1);
    s.Do = EncodeDateTime(2025, 12, 31);
    EXPECT_EQ(TekstWykresuPanelu(p, s), QString());
    s.MaBelke = false;
    EXPECT_EQ(TekstWykresuPanelu(p, s), QStringLiteral("brakuje dat dla wykresu"));
    s.MaBelke = true;
    auto f = nowa();
    linia(*f, QStringLiteral("Usługa"), "1", "10", "23");
    pusta.AddItem(f.get());
    p.WczytajListe(pusta, 12, [](TDateTime) { return 0; });
    const QString tekst = TekstWykresuPanelu(p, s);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("<script> var chart = new Chart( \"wykres-chart\"")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("'styczeń'")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("data: [10, 0, 0")));
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("<script src=\"apka/js/wykresy.chart.options.js\"></script>")));
}

TEST_F(PanelWykresTest, PlikiStronWFolderzeUzytkownika)
{
    const QString a = PlikWykresu(QStringLiteral("TeMagazyn")), b = PlikWykresu(QStringLiteral("TeVAT"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(FolderWykresow()));
    EXPECT_TRUE(a.endsWith(QStringLiteral("TeMagazyn wykres.html")));
    // another run's page in the same folder is not this run's to remove
    const QString obcy = FolderWykresow() + QStringLiteral("TeInny wykres.html");
    for (const QString& plik : {a, b, obcy}) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList skrypty = SkryptyWykresu();
    EXPECT_TRUE(skrypty.value(0).startsWith(QStringLiteral("file:///")));
    EXPECT_TRUE(QFile::exists(FolderWykresow() + QStringLiteral("apka/js/wykresy.chart.options.js")));
    UsunPlikiWykresow();
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(QFile::exists(obcy));
    QFile::remove(obcy);
}

// The steps of the bookkeeper's month, each through the operations the program's windows run:
// the identity's creation, the contractors' and goods' lists, the KSeF editor's "Zapisz" and the
// invoice list's storing, the VAT month's pull-in, closing and JPK, the book's pull-in.
#include "MiesiacKsiegowegoFixture.h"
#include "ZastepcaKSEF.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxKorektyFaktur.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ksef/exchange/ui/MojeFakturyKSEF.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "registers/woxdef_Waluty.h"
#include "registers/ui/Waluta.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxParagony.h"
#include "sales/woxWysylkaKSEF.h"
#include "sales/woxKorektaKSEF.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "store/woxBazaX1.h"
#include "documents/woxDef_Towary.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxOknaRejestruVAT.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/woxKandydaciVAT.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/ui/TeMagazyn.h"
#include "core/Ustawienia.h"
#include "core/woxXML.h"
#include "core/woxKwoty.h"
#include "core/woxXMLlib.h"
#include "printing/ui/woxWydruk.h"
#include "tools/dbfix/woxKompaktowanie.h"
#include "store/Wox_dm.h"

#include <QApplication>
#include <memory>
#include <QFile>
#include <QCryptographicHash>
#include <cmath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <algorithm>
#include <iostream>

namespace {

Currency zl(qint64 grosze) { return Currency::fromUnits(grosze * (Currency::Scale / 100)); }

} // namespace

TTowar* MiesiacKsiegowego::towar(const QString& nazwa) const
{
    TBazaX1* b = BazaTowarow();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* t = dynamic_cast<TTowar*>(b->GetItem(i)); t && !t->GetUsuniety() && t->Nazwa() == nazwa)
            return t;
    return nullptr;
}

// A new identity with the company's NIP, REGON, address and bank account, opened by the main
// window: the own company is the identity's company.
void MiesiacKsiegowego::krokFirma()
{
    TDane firma;
    firma.SetFirma(QStringLiteral("Biuro Rachunkowe Próba sp. z o.o."));
    firma.SetAdres(QStringLiteral("ul. Świętokrzyska 12"));
    firma.SetKod(QStringLiteral("00-916"));
    firma.SetMiasto(QStringLiteral("Warszawa"));
    firma.SetKraj(QStringLiteral("PL"));
    firma.SetNIP(QStringLiteral("5260250274"));
    firma.SetRegon(QStringLiteral("012345675"));
    firma.SetKonto(QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    firma.Setemail(QStringLiteral("biuro@proba.example"));
    // the fiscal JPK goes out only with the address given for the tax office
    firma.SetEmailDlaUrzedu(QStringLiteral("us@proba.example"));
    ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwaTozsamosci), PlikADONowejTozsamosci(nazwaTozsamosci),
                                nazwaTozsamosci, QString(), &firma))
        << komunikaty().toStdString();
    SzukajTozsamosci();
    uruchom(nazwaTozsamosci);
    ASSERT_NE(qWox_dmJesliJest(), nullptr);
    ASSERT_TRUE(qWox_dmJesliJest()->SQLGotowy()) << komunikaty().toStdString();
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Dane()->NIP(), QStringLiteral("5260250274"));
    EXPECT_EQ(u->Dane()->Regon(), QStringLiteral("012345675"));
    EXPECT_EQ(u->Dane()->Konto(), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(u->Dane()->Miasto(), QStringLiteral("Warszawa"));
    // "Dane użytkownika": the book's advance at the flat rate and the tax office picked under
    // "Inne dane". Nothing is set for the JPK: a "sp. z o.o." is no natural person, and its
    // name and e-mail are the company's.
    u->Lock();
    u->SetPIT_Liniowy(true);
    u->Dane()->SetKodUrzedu_VAT(QStringLiteral("1471"));
    u->Dane()->SetUrzadSkarbowy_VAT(QStringLiteral("Urząd Skarbowy Warszawa-Śródmieście"));
    u->Unlock();
    EXPECT_TRUE(DomyslnyUzytkownik()->PIT_Liniowy());
}

// Two contractors through the contractors list's "Nowy" (the editor's fields, then the list's
// storing) and three goods items with a stock receipt made from the goods list.
void MiesiacKsiegowego::krokKontrahenciITowary()
{
    ustawCzas(2, 6, 9);
    const auto nowyKontrahent = [](const QString& firma, const QString& adres, const QString& kod, const QString& miasto,
                                   const QString& kraj, const QString& nip) {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetDaneGUID(k->sGUID());
        k->Dane()->SetFirma(firma);
        k->Dane()->SetAdres(adres);
        k->Dane()->SetKod(kod);
        k->Dane()->SetMiasto(miasto);
        k->Dane()->SetKraj(kraj);
        k->Dane()->SetNIP(nip);
        BazaKontrahentow()->AddItem(k);
        return k;
    };
    polski = nowyKontrahent(QStringLiteral("Gęśla Jaźń s.c."), QStringLiteral("ul. Długa 5"), QStringLiteral("80-831"),
                            QStringLiteral("Gdańsk"), QStringLiteral("PL"), QStringLiteral("7251801126"));
    niemiecki = nowyKontrahent(QStringLiteral("Müller Bürobedarf GmbH"), QStringLiteral("Hauptstraße 7"),
                               QStringLiteral("10115"), QStringLiteral("Berlin"), QStringLiteral("DE"),
                               QStringLiteral("DE811907980"));
    guidPolski = polski->sGUID();
    guidNiemiecki = niemiecki->sGUID();

    // the goods list's "Nowy": a goods item of the catalogue, two goods and a service
    struct TPozycjaKatalogu {
        const char* nazwa;
        const char* jm;
        qint64 cena;
        int stawka;
        bool usluga;
    } const katalog[] = {
        {"Papier ksero A4", "ryza", 2000, 23, false},
        {"Poradnik podatkowy", "szt.", 4500, 8, false},
        {"Dowóz zamówienia", "usł.", 15000, 5, true},
    };
    for (const TPozycjaKatalogu& p : katalog) {
        auto* t = new TTowar();
        t->SetNazwa(QString::fromUtf8(p.nazwa));
        t->Setjm(QString::fromUtf8(p.jm));
        t->SetCena(zl(p.cena));
        t->SetStawkaVAT(Currency::fromInt(p.stawka));
        t->SetUsluga(p.usluga);
        BazaTowarow()->AddItem(t);
    }
    ASSERT_NE(towar(QStringLiteral("Papier ksero A4")), nullptr);

    // "PZ" of the goods list over the two goods: the document's editor gathers the quantities
    std::unique_ptr<TFaMagazynowa> pz(TFaMagazynowa::CreateZTowarow(
        TPZ::StaticClass(), {towar(QStringLiteral("Papier ksero A4")), towar(QStringLiteral("Poradnik podatkowy"))}));
    ASSERT_TRUE(pz);
    ASSERT_EQ(pz->IlePozycji(), 2);
    // the supplier picked from the contractors: the Gdańsk firm sells paper and books as well
    pz->Nabywca()->CopyFrom(polski->Dane());
    pz->SetGUID_Kontrahenta(polski->sGUID());
    pz->Pozycja(0)->SetIlosc(Currency::fromInt(50));
    pz->Pozycja(0)->SetCena(zl(1200));
    pz->Pozycja(1)->SetIlosc(Currency::fromInt(20));
    pz->Pozycja(1)->SetCena(zl(3000));
    {
        // its window's "Gotowe": numbered, checked, stock updated; then the list stores it
        TeWzPz okno(*pz);
        okno.show();
        ASSERT_TRUE(okno.Akceptuj()) << komunikaty().toStdString();
    }
    ASSERT_TRUE(BazaMagazynu()->AddEdited(pz.get(), true)) << komunikaty().toStdString();
    TFaMagazynowa* przyjecie = pz.release();
    EXPECT_FALSE(przyjecie->Numer().isEmpty());
    EXPECT_EQ(towar(QStringLiteral("Papier ksero A4"))->SumaRuchow(), Currency::fromInt(50));
    EXPECT_EQ(towar(QStringLiteral("Poradnik podatkowy"))->SumaRuchow(), Currency::fromInt(20));
}

TFaktura* MiesiacKsiegowego::wystawFakture(TKontrahent* nabywca, const QList<TLiniaTestu>& linie, const QString& forma,
                                          int dzien)
{
    ustawCzas(dzien, 6);
    // the invoice list's "Nowa faktura KSEF"
    auto* f = new TFaktura();
    f->SetMaBycKSEF(true);
    // what the editor gathers: dates, the buyer picked from the contractors, payment and lines
    f->SetDataWystawienia(Date());
    f->SetDataSprzedazy(Date());
    f->Nabywca()->CopyFrom(nabywca->Dane());
    f->SetGUID_Kontrahenta(nabywca->sGUID());
    f->SetFormaPlatnosci(forma);
    if (forma == QStringLiteral("przelew"))
        f->SetTerminPlatnosci(Date() + 14);
    for (const TLiniaTestu& l : linie) {
        TTowar* k = towar(l.nazwa);
        if (!k) {
            ADD_FAILURE() << "no goods item " << l.nazwa.toStdString();
            delete f;
            return nullptr;
        }
        TTowar* t = TTowar::CreateZMagazynu(Currency::fromInt(l.ilosc), f, *k, f);
        t->SetCena(zl(l.cenaGrosze));
        t->SetStawkaVAT(Currency::fromInt(l.stawka));
        if (l.usluga)
            t->SetUsluga(true);
        f->DodajPozycje(t);
    }
    f->Changed();
    return f;
}

// "Zapisz" of the KSeF editor and the list's storing of a new invoice.
static bool zapiszNowa(TFaktura* f)
{
    if (!ZakonczFaktureKSEF(*f, true))
        return false;
    return BazaFaktur()->AddEdited(f, true);
}

// Three sales invoices and a correction of the first.
void MiesiacKsiegowego::krokFaktury()
{
    liniePLN = {{QStringLiteral("Papier ksero A4"), 10, 2000, 23},
                {QStringLiteral("Poradnik podatkowy"), 3, 4500, 8},
                {QStringLiteral("Dowóz zamówienia"), 1, 15000, 5, true}};
    fakturaPLN = wystawFakture(polski, liniePLN, QStringLiteral("przelew"), 10);
    ASSERT_NE(fakturaPLN, nullptr);
    ASSERT_TRUE(zapiszNowa(fakturaPLN)) << komunikaty().toStdString();
    sprzedaz.dodaj(liniePLN);

    // in euro at the NBP table of the day before the sale, read from the rates service
    linieEUR = {{QStringLiteral("Papier ksero A4"), 4, 2500, 23}};
    fakturaEUR = wystawFakture(polski, linieEUR, QStringLiteral("przelew"), 16);
    ASSERT_NE(fakturaEUR, nullptr);
    // the editor's currency link: the rate window, offscreen, reads the table of the day chosen
    const int eur = NumerWaluty(IndeksWgSymbolu(QStringLiteral("EUR")));
    TeWaluta okno;
    okno.Ustaw(eur, QString(), Currency(), EncodeDateTime(2026, 6, 15));
    okno.show();
    okno.FormShow();
    ASSERT_TRUE(okno.bWybierz->isEnabled()) << okno.mKurs->toPlainText().toStdString();
    okno.bWybierzClick();
    TKursWaluty kurs;
    kurs.Kurs = okno.WybranyKurs();
    kurs.Data = okno.WybranyDzien();
    kurs.TabelaNumer = okno.WybranaTabela();
    ASSERT_EQ(okno.WybranaWaluta(), eur);
    EXPECT_EQ(kurs.TabelaNumer, QStringLiteral("114/A/NBP/2026"));
    odpowiedzi.reguly << qMakePair(QStringLiteral("przeliczyć"), false);
    ZmienWaluteDokumentu(*fakturaEUR, eur, kurs.Kurs, kurs.Data, kurs.TabelaNumer);
    kursEUR = kurs.Kurs.units() / (Currency::Scale / 10000);
    tabelaEUR = kurs.TabelaNumer;
    ASSERT_TRUE(zapiszNowa(fakturaEUR)) << komunikaty().toStdString();
    sprzedaz.dodaj(linieEUR, kursEUR);

    linieGotowka = {{QStringLiteral("Poradnik podatkowy"), 2, 4500, 8}};
    fakturaGotowka = wystawFakture(polski, linieGotowka, QStringLiteral("gotówka"), 18);
    ASSERT_NE(fakturaGotowka, nullptr);
    ASSERT_TRUE(zapiszNowa(fakturaGotowka)) << komunikaty().toStdString();
    sprzedaz.dodaj(linieGotowka);

    // the paper went out: 50 in, 10 and 4 sold
    EXPECT_EQ(towar(QStringLiteral("Papier ksero A4"))->SumaRuchow(), Currency::fromInt(36));

    // "Korekta" of the first: two reams came back
    ustawCzas(20, 6);
    TTrybKorektyRes tryb;
    tryb.Tryb = 3;
    tryb.Powod = QStringLiteral("Zwrot towaru");
    ASSERT_TRUE(SprawdzDoKorektyKSEF(*fakturaPLN));
    korekta = TKorekta::CreateDoFaktury(fakturaPLN, tryb);
    ASSERT_NE(korekta, nullptr);
    ASSERT_EQ(korekta->IlePozycji(), 3);
    korekta->SetDataWystawienia(Date());
    korekta->Pozycja(0)->SetIlosc(Currency::fromInt(8));
    korekta->Changed();
    ASSERT_TRUE(ZapiszKorekteKSEF(*korekta)) << komunikaty().toStdString();
    EXPECT_EQ(towar(QStringLiteral("Papier ksero A4"))->SumaRuchow(), Currency::fromInt(38))
        << "the two returned reams are back in stock";
    linieKorekty = {{QStringLiteral("Papier ksero A4"), -2, 2000, 23}};
    sprzedaz.dodaj(linieKorekty);

    for (TFaktura* f : {fakturaPLN, fakturaEUR, fakturaGotowka, static_cast<TFaktura*>(korekta)}) {
        EXPECT_FALSE(f->Numer().isEmpty());
        EXPECT_GE(BazaFaktur()->IndexOf(f), 0);
        numery << f->Numer();
        guidy << f->sGUID();
    }
    EXPECT_EQ(QSet<QString>(numery.begin(), numery.end()).size(), 4) << numery.join(u',').toStdString();
    // the program's totals agree with the lines typed
    EXPECT_EQ(Grosze(fakturaPLN->Netto()), 20000 + 13500 + 15000);
    EXPECT_EQ(Grosze(fakturaPLN->VAT()), 4600 + 1080 + 750);
    EXPECT_EQ(Grosze(korekta->Netto()), -4000);
    EXPECT_EQ(Grosze(korekta->VAT()), -920);
}

namespace {

// The sums of a JPK_V7 file: per element name over the sale rows, and the single values of the
// control and declaration parts.
struct TSumyJPK {
    QMap<QString, qint64> wiersze;
    QMap<QString, QString> pola;
    int wierszySprzedazy = 0;
    QStringList oznaczenia;   // per sale row: its KSeF number, or the mark it carries
    bool osobaNiefizyczna = false;
};

qint64 groszeTekstu(const QString& t)
{
    const QStringList c = t.trimmed().split(u'.');
    const bool minus = t.trimmed().startsWith(u'-');
    qint64 g = qAbs(c.value(0).toLongLong()) * 100 + c.value(1).leftJustified(2, u'0').left(2).toLongLong();
    return minus ? -g : g;
}

TSumyJPK czytajJPK(const QString& xml)
{
    TSumyJPK s;
    QXmlStreamReader r(xml);
    bool wWierszu = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString n = r.name().toString();
            if (n == QStringLiteral("SprzedazWiersz")) {
                wWierszu = true;
                ++s.wierszySprzedazy;
            } else if (wWierszu && n.startsWith(QStringLiteral("K_"))) {
                s.wiersze[n] += groszeTekstu(r.readElementText());
            } else if (wWierszu && n == QStringLiteral("NrKSeF")) {
                s.oznaczenia << r.readElementText();
            } else if (wWierszu && (n == QStringLiteral("OFF") || n == QStringLiteral("BFK") || n == QStringLiteral("DI"))) {
                s.oznaczenia << n;
            } else if (n == QStringLiteral("OsobaNiefizyczna")) {
                s.osobaNiefizyczna = true;
            } else if (!wWierszu && (n.startsWith(QStringLiteral("P_")) || n == QStringLiteral("LiczbaWierszySprzedazy") ||
                                     n == QStringLiteral("PodatekNalezny") || n == QStringLiteral("KodFormularza") ||
                                     n == QStringLiteral("KodUrzedu") || n == QStringLiteral("PelnaNazwa") ||
                                     n == QStringLiteral("Email"))) {
                s.pola[n] = r.readElementText();
            }
        } else if (r.isEndElement() && r.name() == QStringLiteral("SprzedazWiersz")) {
            wWierszu = false;
        }
    }
    return s;
}

// Złoty rounded half up, as the declaration writes them.
qint64 zlote(qint64 grosze) { return grosze >= 0 ? (grosze + 50) / 100 : -((-grosze + 50) / 100); }

} // namespace

// A receipt to a private person with no fiscal printer set up: "Wystaw i fiskalizuj" fails, the
// bookkeeper keeps the receipt, and the month's VAT and book take it with the sales (500 net at
// 23 %, 615 gross).
void MiesiacKsiegowego::krokParagon()
{
    ustawCzas(20, 6);
    linieParagonu = {{QStringLiteral("Naprawa drukarki"), 1, 50000, 23, true}};
    auto p = std::make_unique<TParFiskalny>();
    p->SetDataWystawienia(Date());
    p->SetDataSprzedazy(Date());
    p->SetWgCenBrutto(true);
    p->SetVATdlaKazdejPozycji(true);
    p->SetFormaPlatnosci(QStringLiteral("gotówką"));
    auto* t = new TTowar(0, p.get());
    t->SetNazwa(linieParagonu[0].nazwa);
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(615));
    t->SetStawkaVAT(Currency::fromInt(23));
    p->DodajPozycje(t);
    odpowiedzi.reguly << qMakePair(QStringLiteral("Nie udała się fiskalizacja. Czy zapisać paragon?"), true);
    ASSERT_TRUE(WystawIFiskalizuj(*p)) << komunikaty().toStdString();
    EXPECT_FALSE(p->Zafiskalizowana());
    p->SetNumer(QStringLiteral("PAR/1/2026"));
    EXPECT_EQ(Grosze(p->Netto()), 50000);
    EXPECT_EQ(Grosze(p->VAT()), 11500);
    guidy << p->sGUID();
    ASSERT_GE(BazaParagonow()->AddItem(p.release()), 0);
    sprzedaz.dodaj(linieParagonu);
}

// The month's pull-in of the VAT register, its closing and its JPK_V7M(3).
void MiesiacKsiegowego::krokRejestrVAT()
{
    ustawCzas(6, 7);
    TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2026, 6);
    ASSERT_NE(m, nullptr);
    quint16 rodzaje = 0;
    for (int r : RodzajeZasysaniaVAT())
        rodzaje |= quint16(1u << r);
    TWynikZasysaniaVAT w;
    ZassijMiesiacVAT(*m, rodzaje, quint8((1u << zvPosortuj) | (1u << zvPrzelicz)), w);
    EXPECT_TRUE(w.Zassano) << TekstWynikuZasysania(w).toStdString() << komunikaty().toStdString();
    for (const QString& g : guidy)
        EXPECT_TRUE(MaWpisDokumentu(*m, g)) << g.toStdString();

    // "Zamknij miesiąc" of the JPK window; May was never kept in the program, and closing June
    // without it is what the bookkeeper means
    odpowiedzi.reguly << qMakePair(QStringLiteral("Czy na pewno chcesz zamknąć ten miesiąc?"), true);
    m->Zamknij();
    EXPECT_TRUE(m->GetZamkniety());

    TZlecenieJPK_V7 z;
    z.Wersja = jpkv7_v3;
    z.Fiskalny = true;
    z.Rodzaj = 0;
    z.NazwaPliku = wyniki + QStringLiteral("/JPK_V7M_2026_06.xml");
    // the fiscal file asks whether the bookkeeper understood the declaration's instruction
    z.Cichy = false;
    odpowiedzi.reguly << qMakePair(QStringLiteral("Czy zrozumiałeś pouczenie?"), true);
    QFile::remove(z.NazwaPliku);
    TWynikJPK_V7 jpk;
    GenerujJPK_V7(*m, z, jpk);
    ASSERT_TRUE(jpk.Wygenerowany) << jpk.TrescBledu.toStdString() << komunikaty().toStdString();
    plikJPK = z.NazwaPliku;
    if (!QFile::exists(plikJPK)) {
        QFile f(plikJPK);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpk.TrescXML.toUtf8());
    }
    EXPECT_TRUE(ValidateXmlFile(plikJPK, false)) << XmlValidationFindings().join(u'\n').toStdString();

    // the file's sums against the test's own sums of the lines typed
    const TSumyJPK s = czytajJPK(jpk.TrescXML);
    EXPECT_EQ(s.pola.value(QStringLiteral("KodFormularza")), QStringLiteral("JPK_VAT"));
    // the four invoices and the receipt kept without fiscalisation
    EXPECT_EQ(s.wierszySprzedazy, 5);
    EXPECT_EQ(s.pola.value(QStringLiteral("LiczbaWierszySprzedazy")), QStringLiteral("5"));
    // the taxpayer from the company data alone
    EXPECT_TRUE(s.osobaNiefizyczna);
    EXPECT_EQ(s.pola.value(QStringLiteral("PelnaNazwa")), QStringLiteral("Biuro Rachunkowe Próba sp. z o.o."));
    EXPECT_EQ(s.pola.value(QStringLiteral("KodUrzedu")), QStringLiteral("1471"));
    EXPECT_EQ(s.pola.value(QStringLiteral("Email")), QStringLiteral("us@proba.example")) << "the office's own address";
    // each row marked from its invoice: all four went to KSeF and carry their numbers
    // the receipt, a document other than an invoice, is marked DI
    QStringList numery = numeryKSEF.values();
    numery << QStringLiteral("DI");
    QStringList wPliku = s.oznaczenia;
    numery.sort();
    wPliku.sort();
    EXPECT_EQ(wPliku, numery);
    const struct {
        int stawka;
        const char* k;
        const char* kv;
        const char* p;
        const char* pv;
    } pola[] = {{5, "K_15", "K_16", "P_15", "P_16"}, {8, "K_17", "K_18", "P_17", "P_18"}, {23, "K_19", "K_20", "P_19", "P_20"}};
    for (const auto& p : pola) {
        SCOPED_TRACE(p.stawka);
        EXPECT_EQ(s.wiersze.value(QString::fromLatin1(p.k)), sprzedaz.netto.value(p.stawka));
        EXPECT_EQ(s.wiersze.value(QString::fromLatin1(p.kv)), sprzedaz.vat.value(p.stawka));
        EXPECT_EQ(s.pola.value(QString::fromLatin1(p.p)).toLongLong(), zlote(sprzedaz.netto.value(p.stawka)));
        EXPECT_EQ(s.pola.value(QString::fromLatin1(p.pv)).toLongLong(), zlote(sprzedaz.vat.value(p.stawka)));
    }
    EXPECT_EQ(groszeTekstu(s.pola.value(QStringLiteral("PodatekNalezny"))), sprzedaz.vatRazem());
}

// The month's pull-in of the book and its recomputation: revenue is the net of the month's sales,
// the flat-rate advance 19 % of the income rounded to złoty.
void MiesiacKsiegowego::krokKsiazka()
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 6);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->PodatekLiniowy());
    TZassijKsiazka s;
    m->Lock();
    for (int rodzaj : RodzajeZasysaniaKsiazki()) {
        const TKandydaciZasysania k = KandydaciKsiazki(*m, rodzaj);
        if (!k.Nowe.isEmpty())
            ZassijDoKsiazki(*m, rodzaj, k.Nowe, s);
    }
    m->Unlock();
    EXPECT_TRUE(s.Zmieniono) << PodsumowanieZasysaniaKsiazki(s).toStdString();
    m->Przelicz();
    const qint64 przychod = sprzedaz.nettoRazem();
    EXPECT_EQ(Grosze(m->PrzychodMiesiaca()), przychod);
    EXPECT_EQ(Grosze(m->KosztyMiesiaca()), 0);
    EXPECT_EQ(Grosze(m->DochodMiesiaca()), przychod);
    // 19 % of the income in whole złoty, to the grosz, then the advance in whole złoty
    const qint64 podstawa = zlote(przychod) * 100;
    const qint64 podatek = (podstawa * 19 + 50) / 100;
    EXPECT_EQ(Grosze(m->ZaliczkaWyliczona()), podatek);
    EXPECT_EQ(Grosze(m->ZaliczkaDoZaplaty()), zlote(podatek) * 100);
}

// The program ends and starts again over the same data root: every record, number and link reads
// back as it was written, and the database passes the repair tool's integrity check.
void MiesiacKsiegowego::krokPonownyStart()
{
    const QString plikBazy = qWox_dmJesliJest()->PlikBazy();
    struct TStanFaktury {
        QString guid, numer, kontrahent, korygowana;
        qint64 netto, vat;
        int pozycji;
        TDateTime data;
    };
    QList<TStanFaktury> przed;
    for (TFaktura* f : {fakturaPLN, fakturaEUR, fakturaGotowka, static_cast<TFaktura*>(korekta)})
        przed << TStanFaktury{f->sGUID(),          f->Numer(),         f->GUID_Kontrahenta(), f->GUID_FakturyKorygowanej(),
                              Grosze(f->Netto()), Grosze(f->VAT()), f->IlePozycji(),        f->DataWystawienia()};
    const Currency stanPapieru = towar(QStringLiteral("Papier ksero A4"))->SumaRuchow();
    const int wpisowVAT = TMiesiacVAT::MiesiacRoku(2026, 6)->IleWpisow();
    const Currency przychod = TMiesiacKsiazka::MiesiacRoku(2026, 6)->PrzychodMiesiaca();

    nastepnyStart();
    // the links by GUID, as the program follows them, on stores nothing has read yet in this run
    const auto wgGUID = [](TBazaX1* b, const QString& g) { return b->ZnajdzWgGUIDW(g, nullptr, false); };
    ASSERT_NE(qWox_dmJesliJest(), nullptr);
    EXPECT_TRUE(qWox_dmJesliJest()->SQLGotowy());
    EXPECT_EQ(DomyslnyUzytkownik()->Dane()->NIP(), QStringLiteral("5260250274"));
    EXPECT_TRUE(DomyslnyUzytkownik()->PIT_Liniowy());
    for (const QString& g : {guidPolski, guidNiemiecki}) {
        auto* k = dynamic_cast<TKontrahent*>(wgGUID(BazaKontrahentow(), g));
        ASSERT_NE(k, nullptr) << g.toStdString();
        EXPECT_EQ(k->Dane()->NIP(), g == guidPolski ? QStringLiteral("7251801126") : QStringLiteral("DE811907980"));
    }
    for (const TStanFaktury& p : przed) {
        SCOPED_TRACE(p.numer.toStdString());

        auto* f = dynamic_cast<TFaktura*>(wgGUID(BazaFaktur(), p.guid));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Numer(), p.numer);
        EXPECT_EQ(f->GUID_Kontrahenta(), p.kontrahent);
        EXPECT_EQ(f->GUID_FakturyKorygowanej(), p.korygowana);
        EXPECT_EQ(Grosze(f->Netto()), p.netto);
        EXPECT_EQ(Grosze(f->VAT()), p.vat);
        EXPECT_EQ(f->IlePozycji(), p.pozycji);
        EXPECT_DOUBLE_EQ(f->DataWystawienia(), p.data);
    }
    EXPECT_EQ(przed.last().korygowana, przed.first().guid) << "the correction names the invoice it corrects";
    auto* korygowana = dynamic_cast<TFaktura*>(wgGUID(BazaFaktur(), przed.last().guid));
    ASSERT_NE(korygowana, nullptr);
    EXPECT_EQ(korygowana->FakturaKorygowana(), wgGUID(BazaFaktur(), przed.first().guid));
    EXPECT_EQ(towar(QStringLiteral("Papier ksero A4"))->SumaRuchow(), stanPapieru);
    TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2026, 6);
    EXPECT_TRUE(m->GetZamkniety());
    EXPECT_EQ(m->IleWpisow(), wpisowVAT);
    for (const QString& g : guidy)
        EXPECT_TRUE(MaWpisDokumentu(*m, g)) << g.toStdString();
    EXPECT_EQ(TMiesiacKsiazka::MiesiacRoku(2026, 6)->PrzychodMiesiaca(), przychod);

    // woxdbfix's check of the file, as its window runs it
    EXPECT_EQ(SprawdzIntegralnosc(plikBazy), QStringLiteral("ok"));
}

namespace {

QString uruchomNarzedzie(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool jestNarzedzie(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// Money as the page prints it, with the separators of the user's locale: "1 234,56".
QString kwotaNaStronie(qint64 grosze)
{
    const TFormatSettings& f = FormatSettings();
    QString zl = QString::number(grosze / 100);
    if (!f.ThousandSeparator.isNull())
        for (qsizetype i = zl.size() - 3; i > 0; i -= 3)
            zl.insert(i, f.ThousandSeparator);
    return zl + f.DecimalSeparator + QString::number(qAbs(grosze) % 100).rightJustified(2, u'0');
}

} // namespace

// Each document printed to PDF as the print dialog's "PDF" does; the page shows the totals the
// test computed and the payment QR code reads back as the invoice's QR text.
void MiesiacKsiegowego::krokWydruki()
{
    for (const QString& narzedzie : {QStringLiteral("pdftotext"), QStringLiteral("pdftoppm"), QStringLiteral("zbarimg")})
        if (!jestNarzedzie(narzedzie)) {
            // the later steps do not need the pages: the month goes on without them
            std::cout << "[ pominięte ] wydruki: " << narzedzie.toStdString() << " is not installed\n";
            return;
        }
    // the company's print settings: the payment QR code on invoices, the exchange-rate line
    Ustawienia()->SetBool(45, true);
    Ustawienia()->SetBool(157, true);
    struct TWydruk {
        TFaktura* f;
        const char* plik;
        const QList<TLiniaTestu>* linie;
        qint64 kurs;     // the page's currency
        qint64 kursZl;   // złoty
    };
    const TWydruk wydruki[] = {{fakturaPLN, "faktura-pln", &liniePLN, 10000, 10000},
                               {fakturaEUR, "faktura-eur", &linieEUR, 10000, kursEUR},
                               {fakturaGotowka, "faktura-gotowka", &linieGotowka, 10000, 10000}};
    // each job as the print dialog leaves it: PDF to the file named, no question; afterwards the
    // marks go back to what a fresh dialog shows
    struct TPoWydrukach {
        ~TPoWydrukach() { StanWydruku() = TStanWydruku(); }
    } poWydrukach;
    for (const TWydruk& w : wydruki) {
        SCOPED_TRACE(w.plik);
        const QString pdf = wyniki + u'/' + QString::fromLatin1(w.plik) + QStringLiteral(".pdf");
        QFile::remove(pdf);
        TStanWydruku& s = StanWydruku();
        s.Podglad = true;
        s.WyjsciePDF = true;
        s.PlikPDF = pdf;
        s.PominPytanie = true;
        ASSERT_TRUE(w.f->Drukuj()) << komunikaty().toStdString();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const QString tekst = uruchomNarzedzie(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(tekst.contains(w.f->Numer())) << tekst.toStdString();
        TSumyTestu sumy;
        sumy.dodaj(*w.linie, w.kurs);
        const qint64 brutto = sumy.nettoRazem() + sumy.vatRazem();
        for (qint64 kwota : {sumy.nettoRazem(), sumy.vatRazem(), brutto})
            EXPECT_TRUE(tekst.contains(kwotaNaStronie(kwota))) << kwotaNaStronie(kwota).toStdString() << "\n" << tekst.toStdString();
        const QString png = wyniki + u'/' + QString::fromLatin1(w.plik);
        uruchomNarzedzie(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                     QStringLiteral("-singlefile"), pdf, png});
        ASSERT_TRUE(QFileInfo::exists(png + QStringLiteral(".png")));
        const QString qr = w.f->GetQRcode();
        if (w.f->FormaPlatnosci() == QStringLiteral("przelew")) {
            ASSERT_FALSE(qr.isEmpty());
            const QString kod = uruchomNarzedzie(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                                           png + QStringLiteral(".png")})
                                    .trimmed();
            // zbar guesses Shift-JIS for the UTF-8 bytes of a Polish letter: the fields are compared
            // whole, the payee's name up to its first letter outside ASCII
            const QStringList odczytane = kod.split(u'|'), oczekiwane = qr.split(u'|');
            ASSERT_EQ(odczytane.size(), oczekiwane.size()) << kod.toStdString() << " / " << qr.toStdString();
            for (int i = 0; i < oczekiwane.size(); ++i) {
                QString a = odczytane[i], b = oczekiwane[i];
                const qsizetype inny = std::find_if(b.cbegin(), b.cend(), [](QChar c) { return c.unicode() > 127; }) - b.cbegin();
                EXPECT_EQ(a.left(inny), b.left(inny)) << "field " << i;
            }
            // the amount field is the gross in złoty of the test's own sums, in grosze
            TSumyTestu wZlotych;
            wZlotych.dodaj(*w.linie, w.kursZl);
            EXPECT_EQ(oczekiwane.value(3).toLongLong(), wZlotych.nettoRazem() + wZlotych.vatRazem());
        }
    }
}

// xmllint's verdict on a file with the official FA(3) schema the program ships, offline through
// the schema folder's catalog: empty when valid, else the findings.
QString BledyFA3(const QString& plik)
{
    const QString folder = woxXML_SchemaFolder() + QStringLiteral("/fa3");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XML_CATALOG_FILES"), folder + QStringLiteral("/catalog.xml"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                        folder + QStringLiteral("/schemat_FA(3)_v1-0E.xsd"), plik});
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

bool JestXmllint() { return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(); }

// Each document's e-invoice, as "Wyślij do KSEF" writes it: valid against the official schema
// by the program's own check and by xmllint, and kept with the outputs; the bookkeeper sends the
// files through the KSeF portal by hand and takes the numbers from "Moje faktury KSEF".
void MiesiacKsiegowego::krokFA3()
{
    QList<QPair<TFaktura*, QByteArray>> wyslane;
    for (TFaktura* f : {fakturaPLN, fakturaEUR, fakturaGotowka, static_cast<TFaktura*>(korekta)}) {
        SCOPED_TRACE(f->Numer().toStdString());
        const TWynikWalidatorFA3 w = WalidujDokumentFA3(*f);
        EXPECT_TRUE(w.Wczytany);
        EXPECT_TRUE(w.Poprawny) << w.Bledy.toStdString();
        const QByteArray xml = XmlFA3Dokumentu(*f);
        QString nazwa = f->Numer();
        nazwa.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z]+")), QStringLiteral("_"));
        const QString plik = wyniki + QStringLiteral("/FA3_") + nazwa + QStringLiteral(".xml");
        QFile out(plik);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(xml);
        out.close();
        if (jestNarzedzie(QStringLiteral("xmllint"))) {
            EXPECT_EQ(BledyFA3(plik), QString());
        }
        // the seller is the own company, the buyer the contractor picked
        EXPECT_TRUE(xml.contains("<NIP>5260250274</NIP>"));
        EXPECT_TRUE(xml.contains("<NIP>7251801126</NIP>"));
        wyslane << qMakePair(f, xml);
    }
    krokNumeryKSEF(wyslane);
}

// "Moje faktury KSEF" against the KSeF stand-in: "Pobierz nowe dane z KSEF" with the query
// dialog brings the sales metadata of the files sent, then "Uzupełnij fakturę o numer KSEF" on
// each invoice's row writes its number. The login is not driven: the profile holds the tokens
// as a production login leaves them.
void MiesiacKsiegowego::krokNumeryKSEF(const QList<QPair<TFaktura*, QByteArray>>& wyslane)
{
    using namespace zastepcaksef;
    ZastepcaKSEF ksef;
    ASSERT_TRUE(ksef.start()) << ksef.peer.output().toStdString();
    TUzytkownik* firma = DomyslnyUzytkownik();
    ASSERT_NE(firma, nullptr);
    // made on first use, with a word that it wants filling in
    EXPECT_THROW(TProfilKSEF::ProfilUzytkownika(firma, true), EAbort);
    TProfilKSEF* profil = ProfilKSEFFirmy();
    ASSERT_NE(profil, nullptr);
    ustawCzas(20, 6);
    zalogowanyProfil(*profil, 20, QStringLiteral("CZERWIEC-12"));
    // what KSeF gave each file sent on the evening of its day: the number and the metadata row
    QMap<QString, QString> oczekiwane;
    QJsonArray wiersze;
    for (const auto& [f, xml] : wyslane) {
        const TDateTime dzien = std::floor(f->DataWystawienia());
        const QString numer = NumerKSEFPliku(xml, dzien);
        oczekiwane[f->sGUID()] = numer;
        wiersze << wierszMetadanych(numer, f->Numer(), dzien, dzien + 0.75, QStringLiteral("5260250274"),
                                    QStringLiteral("Biuro Rachunkowe Próba sp. z o.o."), f->Nabywca()->NIP(), f->Nabywca()->Firma(),
                                    kwota(f->Netto()), kwota(f->VAT()), kwota(f->Brutto()), f->KodWaluty(),
                                    f == korekta ? QStringLiteral("Kor") : QStringLiteral("Vat"));
    }
    ksef.skrypt({{QStringLiteral("POST /invoices/query/metadata"), QJsonArray{odpowiedz(stronaMetadanych(wiersze))}}});
    ustawCzas(22, 6, 9);
    odpowiedzi.clear();
    TeMojeFakturyKSEF moje;
    moje.show();
    QApplication::processEvents();
    {
        OdpowiedziOkien zapytanie({zakresZapytania()});
        RunHandler([&moje] { moje.bSynchroClick(); });
        EXPECT_EQ(zapytanie.Pozostalo(), 0);
    }
    ASSERT_EQ(BazaMetaFakturKSEF(tpSubject1)->Count(), wyslane.size()) << komunikaty().toStdString();
    odpowiedzi.reguly << qMakePair(QStringLiteral("Czy dopisać do tej faktury numer KSEF?"), true);
    for (const auto& [f, xml] : wyslane) {
        SCOPED_TRACE(f->Numer().toStdString());
        TMetaFaktura* wiersz = nullptr;
        for (int r = 1; r < moje.sg->RowCount() && !wiersz; ++r)
            if (auto* w = dynamic_cast<TMetaFaktura*>(ObiektWiersza(moje.sg, r)); w && w->numerFa() == f->Numer())
                wiersz = w;
        ASSERT_NE(wiersz, nullptr);
        moje.sg->SelectObject(wiersz);
        moje.sgClick();
        EXPECT_FALSE(moje.bUzupelnijFakture->isHidden()) << "an invoice without its number offers the filling";
        RunHandler([&moje] { moje.bUzupelnijFaktureClick(); });
        EXPECT_EQ(f->NumerFakturyKSEF(), oczekiwane.value(f->sGUID())) << komunikaty().toStdString();
        EXPECT_TRUE(MaPelneDaneKSEF(*f));
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Dopisałem do faktury numer KSEF."))) << komunikaty().toStdString();
        EXPECT_TRUE(moje.bUzupelnijFakture->isHidden());
        numeryKSEF[f->sGUID()] = f->NumerFakturyKSEF();
    }
    moje.close();
    EXPECT_TRUE(bledy().isEmpty()) << komunikaty().toStdString();
    const QStringList zapytania = ksef.sciezki();
    EXPECT_EQ(zapytania.filter(QStringLiteral("POST /v2/invoices/query/metadata")).size(), 1) << zapytania.join(u'\n').toStdString();
}

// The number KSeF gives a file of a seller: the NIP, the day, twelve hex digits of the file
// and the CRC-8 of those 32 characters.
QString MiesiacKsiegowego::NumerKSEFPliku(const QByteArray& xml, TDateTime dzien, const QString& nip)
{
    const QString skrot = QString::fromLatin1(QCryptographicHash::hash(xml, QCryptographicHash::Sha256).toHex().left(12)).toUpper();
    const QString bezSumy = nip + u'-' + DateTimeToQDateTime(dzien).toString(QStringLiteral("yyyyMMdd")) + u'-' + skrot;
    quint8 crc = 0;
    for (const char b : bezSumy.toLatin1()) {
        crc ^= quint8(b);
        for (int i = 0; i < 8; ++i)
            crc = quint8((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return bezSumy + u'-' + QString::number(crc, 16).toUpper().rightJustified(2, u'0');
}

// The VAT transactions a Polish VAT payer meets, one row each: every row entered through the
// program's own save roads (the KSeF editor's "Zapisz", the purchase and cost windows'
// "Gotowe"), pulled into a VAT month of its own, written as that month's fiscal JPK_V7M(3) and
// checked against the shipped schema, then pulled into the book. Every non-zero field of the
// month's JPK rows and declaration is compared with the figure worked out by hand in the row
// from the law and the schema's description of the field; so are the book's column and date.
// The months follow one another: what a month carries forward (P_62) is the next one's P_39.
#include "TransakcjeVATFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxKorektyFaktur.h"
#include "registers/algoKSEF.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxParagony.h"
#include "store/woxBazaX1.h"
#include "tax/woxDeklaracje.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "staff/woxSrodekTrwaly.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"

#include <QDate>
#include <functional>

namespace {

class TabelaTransakcjiVAT : public TransakcjeVAT {
protected:
    TabelaTransakcjiVAT() : TransakcjeVAT(QStringLiteral("Tabela transakcji VAT"), QStringLiteral("Jan Nowak Usługi Informatyczne")) {}
};

// What the book must hold for a document: its column, amount and the date of the event.
struct TKsiazkaWiersza {
    QString numer;   // or "#n"

    int kolumna;
    const char* kwota;
    TDateTime data;
};

struct TWierszTabeliVAT {
    const char* co;
    int rok, mm;                                  // the VAT month it lands in
    // enters the documents; their numbers, which "#0", "#1"... in the figures below stand for
    std::function<QStringList()> wprowadz;
    QList<TElementyJPK> sprzedaz, zakupy;             // the month's rows, in order
    TElementyJPK deklaracja;                          // every non-zero P_ field
    QList<TKsiazkaWiersza> ksiazka;
    // the month's VAT-UE lines as the fixture reads them ("C DE 811907980 12695 1"); "-" for a
    // month the declarations window refuses, having no intra-Community transaction; none: not asked
    QStringList vatUE = {};
};

::testing::AssertionResult zgodne(TElementyJPK oczekiwane, const TElementyJPK& plik, const QStringList& numery)
{
    for (auto it = oczekiwane.begin(); it != oczekiwane.end(); ++it)
        if (it.value().startsWith(u'#'))
            it.value() = numery.value(it.value().mid(1).toInt());
    QStringList roznice;
    const TElementyJPK jest = NiezeroweJPK(plik);
    const auto kwota = [](const QString& k) {
        return k.startsWith(u"K_") || k.startsWith(u"P_") || k == u"SprzedazVAT_Marza" || k == u"ZakupVAT_Marza";
    };
    for (auto it = oczekiwane.cbegin(); it != oczekiwane.cend(); ++it) {
        const QString w = jest.value(it.key());
        const bool rowne = kwota(it.key()) ? StrToMoneyDef(w, Currency::fromInt(-999999)) == StrToMoneyDef(it.value(), Currency())
                                           : w == it.value();
        if (!rowne)
            roznice << it.key() + QStringLiteral(": oczekiwane ") + it.value() + QStringLiteral(", w pliku ") +
                           (jest.contains(it.key()) ? w : QStringLiteral("(brak)"));
    }
    for (auto it = jest.cbegin(); it != jest.cend(); ++it)
        if (!oczekiwane.contains(it.key()))
            roznice << it.key() + QStringLiteral(" = ") + it.value() + QStringLiteral(" w pliku, nieoczekiwane");
    if (roznice.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << roznice.join(u'\n').toStdString();
}

const TStronaTransakcji polski{QStringLiteral("Gęśla Jaźń s.c."), QStringLiteral("7251801126")};
const TStronaTransakcji niemiecki{QStringLiteral("Müller Bürobedarf GmbH"), QStringLiteral("DE811907980"), QStringLiteral("DE"),
                        QStringLiteral("Hauptstraße 7"), QStringLiteral("10115"), QStringLiteral("Berlin")};
const TStronaTransakcji czeski{QStringLiteral("Strojírny Brno s.r.o."), QStringLiteral("CZ25741365"), QStringLiteral("CZ"),
                     QStringLiteral("Křenová 12"), QStringLiteral("602 00"), QStringLiteral("Brno")};
const TStronaTransakcji amerykanski{QStringLiteral("Cloudly Inc."), QString(), QStringLiteral("US"), QStringLiteral("500 Market St"),
                          QStringLiteral("94105"), QStringLiteral("San Francisco")};
const TStronaTransakcji hurtownia{QStringLiteral("Hurtownia Żak sp. z o.o."), QStringLiteral("7740001454")};

// The document's FA(3) as the program writes it holds these elements (amounts compared as
// amounts) and none of those named absent, and the shipped schema takes it.
::testing::AssertionResult zgodneFA3(TFaktura* f, const TElementyJPK& oczekiwane, const QStringList& brak = {})
{
    if (!f)
        return ::testing::AssertionFailure() << "no document";
    const QByteArray xml = XmlFA3Dokumentu(*f);
    const TElementyJPK jest = CzytajFA3Transakcji(xml);
    QStringList roznice;
    for (auto it = oczekiwane.cbegin(); it != oczekiwane.cend(); ++it) {
        const QString w = jest.value(it.key());
        bool liczbaW = false, liczbaO = false;
        const double a = w.toDouble(&liczbaW), b = it.value().toDouble(&liczbaO);
        const bool rowne = jest.contains(it.key()) && (liczbaW && liczbaO ? qAbs(a - b) < 0.0001 : w == it.value());
        if (!rowne)
            roznice << it.key() + QStringLiteral(": oczekiwane ") + it.value() + QStringLiteral(", w pliku ") +
                           (jest.contains(it.key()) ? w : QStringLiteral("(brak)"));
    }
    for (const QString& b : brak)
        for (auto it = jest.cbegin(); it != jest.cend(); ++it)
            if (it.key() == b || (b.endsWith(u'/') && it.key().startsWith(b)) || it.key().endsWith(u'/' + b))
                roznice << it.key() + QStringLiteral(" = ") + it.value() + QStringLiteral(" w pliku, nie powinno go być");
    const TWynikWalidatorFA3 wa = WalidujDokumentFA3(*f);
    if (!wa.Poprawny)
        roznice << QStringLiteral("schemat FA(3): ") + wa.Bledy;
    if (roznice.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << roznice.join(u'\n').toStdString() << "\n" << xml.toStdString();
}

} // namespace

TEST_F(TabelaTransakcjiVAT, EveryTransactionLandsInItsJPKFieldsDeclarationAndBook)
{
    using L = TLiniaTransakcji;
    const auto linia = [](const char* nazwa, const char* ilosc, const char* cena, const char* stawka, bool usluga = true) {
        L l;
        l.nazwa = QString::fromUtf8(nazwa);
        l.ilosc = QString::fromLatin1(ilosc);
        l.cena = QString::fromLatin1(cena);
        l.stawka = QString::fromUtf8(stawka);
        l.usluga = usluga;
        return l;
    };
    const auto zakupu = [&linia](const char* nazwa, const char* ilosc, const char* cena, TKsiegowanieZakupu kz,
                                 TRodzajKsiazka rk, int v7 = 0) {
        L l = linia(nazwa, ilosc, cena, "23");
        l.zakup = kz;
        l.ksiazka = rk;
        l.v7 = v7;
        return l;
    };
    const auto numer = [](TFaktura* f) { return f ? QStringList{f->Numer()} : QStringList{}; };
    // the fixed assets the purchases below are of: a computer, and a car used also privately
    auto* komputer = new TSrodekTrwaly();
    komputer->SetNazwa(QStringLiteral("Komputer Dell Precision"));
    komputer->SetNumerInwentarzowy(QStringLiteral("ST/7"));
    komputer->SetNumerKST(QStringLiteral("491"));
    BazaSrodkowTrwalych()->AddItem(komputer);
    auto* samochod = new TSrodekTrwaly();
    samochod->SetNazwa(QStringLiteral("Skoda Octavia WX 12345"));
    samochod->SetNumerInwentarzowy(QStringLiteral("ST/1"));
    samochod->SetNumerKST(QStringLiteral("741"));
    samochod->SetSamochodOsobowy(true);
    BazaSrodkowTrwalych()->AddItem(samochod);
    const QString guidKomputera = komputer->sGUID(), guidSamochodu = samochod->sGUID();
    // A margin invoice through the KSeF editor's save road: sold to a consumer for the gross
    // price, bought for the purchase price, the procedure ticked as the window's boxes tick it.
    const auto sprzedazMarzy = [&](const char* nr, TDateTime d, const char* nazwa, const char* cena, const char* cenaZakupu,
                                   bool turystyka, bool dzielo) -> TFaktura* {
        const QDate q = DateTimeToQDate(d);
        ustawCzas(q.year(), q.month(), q.day());
        auto* f = new TFaVATmarza();
        f->SetMaBycKSEF(true);
        f->SetNumer(QString::fromLatin1(nr));
        f->SetDataWystawienia(d);
        f->SetDataSprzedazy(d);
        f->Nabywca()->SetFirma(QStringLiteral("Piotr Zieliński"));
        f->Nabywca()->SetKraj(QStringLiteral("PL"));
        f->Nabywca()->SetAdres(QStringLiteral("ul. Polna 8"));
        f->Nabywca()->SetKod(QStringLiteral("05-800"));
        f->Nabywca()->SetMiasto(QStringLiteral("Pruszków"));
        f->SetFormaPlatnosci(QStringLiteral("gotówka"));
        f->SetMarza_Uzywane_3_1(!turystyka && !dzielo);
        f->SetMarza_BiurPodrozy_2(turystyka);
        f->SetMarza_DzielaSztuki_3_2(dzielo);
        auto* t = new TTowar(0, f);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->Setjm(turystyka ? QStringLiteral("usł.") : QStringLiteral("szt."));
        t->SetUsluga(turystyka);
        t->SetIlosc(Currency::fromInt(1));
        t->SetCena(StrToMoneyDef(QString::fromLatin1(cena), Currency()));
        t->Set_CenaZakupu(StrToMoneyDef(QString::fromLatin1(cenaZakupu), Currency()));
        t->SetStawkaVAT(Currency::fromInt(23));
        f->DodajPozycje(t);
        f->Changed();
        if (!ZakonczFaktureKSEF(*f, true) || !BazaFaktur()->AddEdited(f, true)) {
            ADD_FAILURE() << "the margin invoice was not saved: " << komunikatyTransakcji().toStdString();
            return nullptr;
        }
        return f;
    };
    // A row of the purchase register typed in the register itself, as its row window stores it:
    // a proof with no document of its own in the program.
    const auto wierszNaliczonego = [&](TDateTime wpisany, int rok, int mm, const char* dowod, TDateTime data,
                                       const TStronaTransakcji& dostawca, bool di, int kolumna, const char* kwota) {
        const QDate q = DateTimeToQDate(wpisany);
        ustawCzas(q.year(), q.month(), q.day());
        TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(rok, mm);
        TWierszVAT* w = TWierszVAT::Create(m);
        w->Lock();
        w->SetWierszNaliczonego(true);
        w->SetDowodSprzedazyZakupu(QString::fromLatin1(dowod));
        w->SetDataWystawieniaDokumentu(data);
        w->SetDataSprzedazyZakupu(data);
        w->SetNrKontrahenta(dostawca.nip);
        w->SetKodKrajuISO(dostawca.nip.isEmpty() ? QString() : dostawca.kraj);
        w->SetNazwaKontrahenta(dostawca.nazwa);
        w->SetDI(di);
        w->SetBFK(!di);
        w->UstawKolumne(kolumna, StrToMoneyDef(QString::fromLatin1(kwota), Currency()));
        w->Unlock();
        m->Wpisy()->AddEdited(w, true);
    };
    using R = TRoznicaLinii;
    TFaktura* kosztSerwisu = nullptr;
    TFaktura* doKorekty = nullptr;
    TFaktura* dostawaWDT = nullptr;
    TFaktura* zakupKomputera = nullptr;

    const QList<TWierszTabeliVAT> tabela = {
        {"sprzedaż krajowa 23 %, dostawa przed wystawieniem faktury", 2026, 2,
         [&] {
             return numer(sprzedaz({QStringLiteral("FV/1/02/2026"), dzien(2026, 2, 10), dzien(2026, 2, 6), polski,
                                    {linia("Konsultacja", "3", "333.33", "23")}}));
         },
         // 3 × 333,33 = 999,99 net; 23 % of the sum at that rate: 229,9977 → 230,00
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-02-10"}, {"DataSprzedazy", "2026-02-06"}, {"OFF", "1"},
           {"K_19", "999.99"}, {"K_20", "230.00"}}},
         {},
         {{"P_19", "1000"}, {"P_20", "230"}, {"P_37", "1000"}, {"P_38", "230"}, {"P_51", "230"}},
         // revenue on the supply, no later than the invoice (art. 14 ust. 1c)
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "999.99", dzien(2026, 2, 6)}}},

        {"sprzedaż krajowa 8 % z rabatem", 2026, 3,
         [&] {
             L l = linia("Poradnik podatkowy", "2", "150.00", "8", false);
             l.rabat = QStringLiteral("10");
             return numer(sprzedaz({QStringLiteral("FV/1/03/2026"), dzien(2026, 3, 12), 0, polski, {l}}));
         },
         // 2 × 150,00 less 10 % = 270,00 net, 8 %: 21,60; the sale on the issue day: no DataSprzedazy
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-03-12"}, {"OFF", "1"}, {"K_17", "270.00"}, {"K_18", "21.60"}}},
         {},
         {{"P_17", "270"}, {"P_18", "22"}, {"P_37", "270"}, {"P_38", "22"}, {"P_51", "22"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "270.00", dzien(2026, 3, 12)}}},

        {"sprzedaż krajowa 5 %", 2026, 4,
         [&] {
             return numer(sprzedaz({QStringLiteral("FV/1/04/2026"), dzien(2026, 4, 14), 0, polski,
                                    {linia("Chleb żytni", "1", "85.40", "5", false)}}));
         },
         // 85,40 at 5 %: 4,27
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-04-14"}, {"OFF", "1"}, {"K_15", "85.40"}, {"K_16", "4.27"}}},
         {},
         {{"P_15", "85"}, {"P_16", "4"}, {"P_37", "85"}, {"P_38", "4"}, {"P_51", "4"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "85.40", dzien(2026, 4, 14)}}},

        {"sprzedaż krajowa 0 %", 2026, 5,
         [&] {
             return numer(sprzedaz({QStringLiteral("FV/1/05/2026"), dzien(2026, 5, 8), 0, polski,
                                    {linia("Remont statku morskiego", "1", "500.00", "0 KR")}}));
         },
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-05-08"}, {"OFF", "1"}, {"K_13", "500.00"}}},
         {},
         {{"P_13", "500"}, {"P_37", "500"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "500.00", dzien(2026, 5, 8)}}},

        {"sprzedaż zwolniona", 2026, 6,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/06/2026"), dzien(2026, 6, 9), 0, polski, {linia("Szkolenie zawodowe", "1", "1200.00", "zw")}};
             s.zwolnienie = QStringLiteral("art. 43 ust. 1 pkt 29 lit. c ustawy o VAT");
             return numer(sprzedaz(s));
         },
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-06-09"}, {"OFF", "1"}, {"K_10", "1200.00"}}},
         {},
         {{"P_10", "1200"}, {"P_37", "1200"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "1200.00", dzien(2026, 6, 9)}}},

        {"usługi poza krajem (np I) dla firmy spoza UE", 2026, 7,
         [&] {
             return numer(sprzedaz({QStringLiteral("FV/1/07/2026"), dzien(2026, 7, 15), 0, amerykanski,
                                    {linia("Wdrożenie systemu", "1", "2000.00", "np I")}}));
         },
         // the place of supply abroad (art. 28b): K_11 alone
         {{{"KodKrajuNadaniaTIN", "US"}, {"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Cloudly Inc."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-07-15"}, {"OFF", "1"}, {"K_11", "2000.00"}}},
         {},
         {{"P_11", "2000"}, {"P_37", "2000"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "2000.00", dzien(2026, 7, 15)}}},

        {"usługi dla podatnika z UE (np II, art. 100 ust. 1 pkt 4) w EUR", 2026, 8,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/08/2026"), dzien(2026, 8, 14), 0, niemiecki, {linia("Audyt bezpieczeństwa", "1", "1000.00", "np II")}};
             s.waluta = QStringLiteral("EUR");
             s.kurs = 42500;
             s.dzienKursu = dzien(2026, 8, 13);
             s.tabela = QStringLiteral("156/A/NBP/2026");
             return numer(sprzedaz(s));
         },
         // 1 000 EUR × 4,2500 = 4 250,00: in K_11 and, as its part, in K_12
         {{{"KodKrajuNadaniaTIN", "DE"}, {"NrKontrahenta", "811907980"}, {"NazwaKontrahenta", "Müller Bürobedarf GmbH"},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-08-14"}, {"OFF", "1"}, {"K_11", "4250.00"}, {"K_12", "4250.00"}}},
         {},
         {{"P_11", "4250"}, {"P_12", "4250"}, {"P_37", "4250"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "4250.00", dzien(2026, 8, 14)}},
         // part E: services to a taxpayer of another member state, the place of supply his (art. 100 ust. 1 pkt 4)
         {"E DE 811907980 4250"}},

        {"wewnątrzwspólnotowa dostawa towarów w EUR", 2026, 9,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/09/2026"), dzien(2026, 9, 10), 0, niemiecki,
                         {linia("Drukarka przemysłowa", "2", "1500.00", "0 WDT", false)}};
             s.waluta = QStringLiteral("EUR");
             s.kurs = 42315;
             s.dzienKursu = dzien(2026, 9, 9);
             s.tabela = QStringLiteral("175/A/NBP/2026");
             dostawaWDT = sprzedaz(s);
             return numer(dostawaWDT);
         },
         // 3 000 EUR × 4,2315 = 12 694,50; the declaration's whole złoty round half up
         {{{"KodKrajuNadaniaTIN", "DE"}, {"NrKontrahenta", "811907980"}, {"NazwaKontrahenta", "Müller Bürobedarf GmbH"},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-09-10"}, {"OFF", "1"}, {"K_21", "12694.50"}}},
         {},
         {{"P_21", "12695"}, {"P_37", "12695"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "12694.50", dzien(2026, 9, 10)}},
         // part C: the buyer's total in whole złoty, not triangular (1)
         {"C DE 811907980 12695 1"}},

        {"eksport towarów w USD", 2026, 10,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/10/2026"), dzien(2026, 10, 6), 0, amerykanski,
                         {linia("Serwer szafowy", "1", "800.00", "0 EX", false)}};
             s.waluta = QStringLiteral("USD");
             s.kurs = 39876;
             s.dzienKursu = dzien(2026, 10, 5);
             s.tabela = QStringLiteral("193/A/NBP/2026");
             return numer(sprzedaz(s));
         },
         // 800 USD × 3,9876 = 3 190,08
         {{{"KodKrajuNadaniaTIN", "US"}, {"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Cloudly Inc."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-10-06"}, {"OFF", "1"}, {"K_22", "3190.08"}}},
         {},
         {{"P_22", "3190"}, {"P_37", "3190"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "3190.08", dzien(2026, 10, 6)}}},

        {"krajowe odwrotne obciążenie jako sprzedawca", 2026, 11,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/11/2026"), dzien(2026, 11, 5), 0, polski, {linia("Złom stalowy", "1", "5000.00", "oo", false)}};
             s.odwrotne = true;
             return numer(sprzedaz(s));
         },
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-11-05"}, {"OFF", "1"}, {"K_11", "5000.00"}}},
         {},
         {{"P_11", "5000"}, {"P_37", "5000"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "5000.00", dzien(2026, 11, 5)}}},

        {"sprzedaż krajowa 23 %, korygowana w następnym miesiącu", 2026, 12,
         [&] {
             doKorekty = sprzedaz({QStringLiteral("FV/1/12/2026"), dzien(2026, 12, 3), 0, polski,
                                   {linia("Licencja roczna", "4", "250.00", "23")}});
             return numer(doKorekty);
         },
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2026-12-03"}, {"OFF", "1"}, {"K_19", "1000.00"}, {"K_20", "230.00"}}},
         {},
         {{"P_19", "1000"}, {"P_20", "230"}, {"P_37", "1000"}, {"P_38", "230"}, {"P_51", "230"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "1000.00", dzien(2026, 12, 3)}}},

        {"korekta sprzedaży 23 % w miesiącu jej wystawienia", 2027, 1,
         [&] {
             TKorekta* k = korekta(doKorekty, dzien(2027, 1, 15), {QStringLiteral("3")}, QStringLiteral("Zwrot jednej licencji"));
             // the e-invoice: the corrected invoice's number, date and supply date (art. 106j ust. 2),
             // the row before and after, the sums of the difference; no mode marked for a change of values
             EXPECT_TRUE(zgodneFA3(k, {{"Fa/P_1", "2027-01-15"}, {"Fa/P_6", "2026-12-03"}, {"Fa/RodzajFaktury", "KOR"},
                                       {"Fa/PrzyczynaKorekty", "Zwrot jednej licencji"},
                                       {"Fa/DaneFaKorygowanej/DataWystFaKorygowanej", "2026-12-03"},
                                       {"Fa/DaneFaKorygowanej/NrFaKorygowanej", "FV/1/12/2026"},
                                       {"Fa/DaneFaKorygowanej/NrKSeFN", "1"}, {"Fa/P_13_1", "-250"}, {"Fa/P_14_1", "-57.50"},
                                       {"Fa/P_15", "-307.50"}, {"Fa/FaWiersz[1]/StanPrzed", "1"}, {"Fa/FaWiersz[1]/P_8B", "4"},
                                       {"Fa/FaWiersz[1]/P_11", "1000"}, {"Fa/FaWiersz[2]/P_8B", "3"}, {"Fa/FaWiersz[2]/P_11", "750"}},
                                   {"Fa/TypKorekty", "Fa/FaWiersz[2]/StanPrzed"}));
             return k ? QStringList{k->Numer()} : QStringList{};
         },
         // 4 → 3 licences: −250,00 net, −57,50 VAT; the declaration rounds away from zero, and
         // the negative tax is an excess carried forward; the supply corrected was of 3 December
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2027-01-15"}, {"DataSprzedazy", "2026-12-03"}, {"OFF", "1"},
           {"K_19", "-250.00"}, {"K_20", "-57.50"}}},
         {},
         {{"P_19", "-250"}, {"P_20", "-58"}, {"P_37", "-250"}, {"P_38", "-58"}, {"P_53", "58"}, {"P_62", "58"}},
         // a correction lowers the revenue on its own date
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "-250.00", dzien(2027, 1, 15)}}},

        {"sprzedaż krajowa 23 % w EUR", 2027, 2,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/02/2027"), dzien(2027, 2, 9), 0, polski, {linia("Hosting", "10", "12.34", "23")}};
             s.waluta = QStringLiteral("EUR");
             s.kurs = 43000;
             s.dzienKursu = dzien(2027, 2, 8);
             s.tabela = QStringLiteral("027/A/NBP/2027");
             return numer(sprzedaz(s));
         },
         // 123,40 EUR × 4,3 = 530,62; the tax 28,38 EUR (23 % of 123,40 = 28,382) × 4,3 = 122,034
         // → 122,03 (art. 106e ust. 11: the tax amount taken to złoty); the excess of January 58
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2027-02-09"}, {"OFF", "1"}, {"K_19", "530.62"}, {"K_20", "122.03"}}},
         {},
         {{"P_19", "531"}, {"P_20", "122"}, {"P_37", "531"}, {"P_38", "122"}, {"P_39", "58"}, {"P_48", "58"}, {"P_51", "64"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "530.62", dzien(2027, 2, 9)}}},

        {"wewnątrzwspólnotowe nabycie towarów w EUR, wpisane po miesiącu dostawy", 2027, 3,
         [&] {
             TZakup z{QStringLiteral("CZ-FV-2027-0871"), dzien(2027, 3, 4), dzien(2027, 3, 2), dzien(2027, 3, 5), dzien(2027, 3, 28), czeski,
                      {zakupu("Obrabiarka CNC", "1", "2000.00", kzNabycieUEtowary, rkZakupTowarow)}};
             z.waluta = QStringLiteral("EUR");
             z.kurs = 42250;
             z.dzienKursu = dzien(2027, 3, 3);
             z.tabela = QStringLiteral("043/A/NBP/2027");
             return numer(zakup(z));
         },
         // 2 000 EUR × 4,2250 = 8 450,00; the buyer's 23 %: 1 943,50, owed and deducted in the month
         // of the supplier's invoice (art. 20 ust. 5, art. 86 ust. 10b pkt 2); the row's date of
         // sale is the delivery, its issue date the supplier's invoice
         {{{"KodKrajuNadaniaTIN", "CZ"}, {"NrKontrahenta", "25741365"}, {"NazwaKontrahenta", "Strojírny Brno s.r.o."},
           {"DowodSprzedazy", "CZ-FV-2027-0871"}, {"DataWystawienia", "2027-03-04"}, {"DataSprzedazy", "2027-03-02"},
           {"BFK", "1"}, {"K_23", "8450.00"}, {"K_24", "1943.50"}}},
         {{{"KodKrajuNadaniaTIN", "CZ"}, {"NrDostawcy", "25741365"}, {"NazwaDostawcy", "Strojírny Brno s.r.o."},
           {"DowodZakupu", "CZ-FV-2027-0871"}, {"DataZakupu", "2027-03-04"}, {"DataWplywu", "2027-03-05"}, {"BFK", "1"},
           {"K_42", "8450.00"}, {"K_43", "1943.50"}}},
         {{"P_23", "8450"}, {"P_24", "1944"}, {"P_37", "8450"}, {"P_38", "1944"}, {"P_42", "8450"}, {"P_43", "1944"}, {"P_48", "1944"}},
         // the book by the supplier's invoice, not the day it was typed in
         {{QStringLiteral("CZ-FV-2027-0871"), rkZakupTowarow, "8450.00", dzien(2027, 3, 4)}},
         // part D: the acquisition from the Czech supplier
         {"D CZ 25741365 8450 1"}},

        {"import usług spoza UE, formuła \"27 28 42 43 Import usług + VAT należny\"", 2027, 4,
         [&] {
             return numer(koszt({QStringLiteral("INV-2027-118"), dzien(2027, 4, 8), dzien(2027, 4, 7), dzien(2027, 4, 9),
                                 dzien(2027, 4, 12), amerykanski,
                                 {zakupu("Subskrypcja chmury", "1", "1095.00", kzImportUslugzPozaUE, rkPozostaleWydatki,
                                         v7_import_uslug_naliczony_nalezny)}}));
         },
         // services from a company outside the EU: K_27/K_28 (not K_29/K_30, which are the art. 28b
         // services of EU taxpayers), deducted in K_42/K_43; 23 % of 1 095: 251,85
         {{{"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Cloudly Inc."}, {"DowodSprzedazy", "INV-2027-118"},
           {"DataWystawienia", "2027-04-08"}, {"DataSprzedazy", "2027-04-07"}, {"BFK", "1"}, {"K_27", "1095.00"}, {"K_28", "251.85"}}},
         {{{"NrDostawcy", "brak"}, {"NazwaDostawcy", "Cloudly Inc."}, {"DowodZakupu", "INV-2027-118"}, {"DataZakupu", "2027-04-08"},
           {"DataWplywu", "2027-04-09"}, {"BFK", "1"}, {"K_42", "1095.00"}, {"K_43", "251.85"}}},
         {{"P_27", "1095"}, {"P_28", "252"}, {"P_37", "1095"}, {"P_38", "252"}, {"P_42", "1095"}, {"P_43", "252"}, {"P_48", "252"}},
         {{QStringLiteral("INV-2027-118"), rkPozostaleWydatki, "1095.00", dzien(2027, 4, 8)}}},

        {"import usług spoza UE w USD (\"import usług - spoza UE\")", 2027, 5,
         [&] {
             TZakup z{QStringLiteral("INV-2027-240"), dzien(2027, 5, 6), dzien(2027, 5, 5), dzien(2027, 5, 7), dzien(2027, 5, 7),
                      amerykanski, {zakupu("Licencja oprogramowania", "1", "300.00", kzImportUslugzPozaUE, rkPozostaleWydatki)}};
             z.waluta = QStringLiteral("USD");
             z.kurs = 39000;
             z.dzienKursu = dzien(2027, 5, 4);
             z.tabela = QStringLiteral("085/A/NBP/2027");
             return numer(koszt(z));
         },
         // 300 USD × 3,9 = 1 170,00; 23 %: 269,10
         {{{"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Cloudly Inc."}, {"DowodSprzedazy", "INV-2027-240"},
           {"DataWystawienia", "2027-05-06"}, {"DataSprzedazy", "2027-05-05"}, {"BFK", "1"}, {"K_27", "1170.00"}, {"K_28", "269.10"}}},
         {{{"NrDostawcy", "brak"}, {"NazwaDostawcy", "Cloudly Inc."}, {"DowodZakupu", "INV-2027-240"}, {"DataZakupu", "2027-05-06"},
           {"DataWplywu", "2027-05-07"}, {"BFK", "1"}, {"K_42", "1170.00"}, {"K_43", "269.10"}}},
         {{"P_27", "1170"}, {"P_28", "269"}, {"P_37", "1170"}, {"P_38", "269"}, {"P_42", "1170"}, {"P_43", "269"}, {"P_48", "269"}},
         {{QStringLiteral("INV-2027-240"), rkPozostaleWydatki, "1170.00", dzien(2027, 5, 6)}}},

        {"usługi od podatnika VAT z UE (art. 28b) w EUR", 2027, 6,
         [&] {
             TZakup z{QStringLiteral("RE-2027-5531"), dzien(2027, 6, 3), dzien(2027, 6, 1), dzien(2027, 6, 4), dzien(2027, 6, 4),
                      niemiecki, {zakupu("Usługa marketingowa", "1", "500.00", kzImportUslugzUE, rkPozostaleWydatki)}};
             z.waluta = QStringLiteral("EUR");
             z.kurs = 43000;
             z.dzienKursu = dzien(2027, 5, 31);
             z.tabela = QStringLiteral("103/A/NBP/2027");
             return numer(koszt(z));
         },
         // 500 EUR × 4,3 = 2 150,00; 23 %: 494,50, in K_29/K_30 and deducted in K_42/K_43; owed on
         // the service's day (art. 19a ust. 1)
         {{{"KodKrajuNadaniaTIN", "DE"}, {"NrKontrahenta", "811907980"}, {"NazwaKontrahenta", "Müller Bürobedarf GmbH"},
           {"DowodSprzedazy", "RE-2027-5531"}, {"DataWystawienia", "2027-06-03"}, {"DataSprzedazy", "2027-06-01"}, {"BFK", "1"},
           {"K_29", "2150.00"}, {"K_30", "494.50"}}},
         {{{"KodKrajuNadaniaTIN", "DE"}, {"NrDostawcy", "811907980"}, {"NazwaDostawcy", "Müller Bürobedarf GmbH"},
           {"DowodZakupu", "RE-2027-5531"}, {"DataZakupu", "2027-06-03"}, {"DataWplywu", "2027-06-04"}, {"BFK", "1"},
           {"K_42", "2150.00"}, {"K_43", "494.50"}}},
         {{"P_29", "2150"}, {"P_30", "495"}, {"P_37", "2150"}, {"P_38", "495"}, {"P_42", "2150"}, {"P_43", "495"}, {"P_48", "495"}},
         {{QStringLiteral("RE-2027-5531"), rkPozostaleWydatki, "2150.00", dzien(2027, 6, 3)}},
         // services bought are in no part of VAT-UE: the month has nothing to declare
         {"-"}},

        {"import towarów rozliczany w deklaracji (art. 33a), zgłoszenie celne", 2027, 7,
         [&] {
             TZakup z{QStringLiteral("PL441000-ZC-2027-77"), dzien(2027, 7, 8), 0, dzien(2027, 7, 8), dzien(2027, 7, 9),
                      TStronaTransakcji{QStringLiteral("Shenzhen Trading Co."), QString(), QStringLiteral("CN"),
                                        QStringLiteral("88 Nanshan Rd"), QStringLiteral("518000"), QStringLiteral("Shenzhen")},
                      {zakupu("Monitory 27 cali", "10", "400.00", kzZwyklyZakup, rkZakupTowarow, v7_p25_p26_Import_towarow_art_33a)}};
             z.di = true;
             return numer(zakup(z));
         },
         // 10 × 400 = 4 000,00, 23 %: 920,00 owed in K_25/K_26 and deducted in K_42/K_43 marked IMP;
         // a customs declaration is a proof other than an invoice (DI)
         {{{"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Shenzhen Trading Co."}, {"DowodSprzedazy", "PL441000-ZC-2027-77"},
           {"DataWystawienia", "2027-07-08"}, {"DI", "1"}, {"K_25", "4000.00"}, {"K_26", "920.00"}}},
         {{{"NrDostawcy", "brak"}, {"NazwaDostawcy", "Shenzhen Trading Co."}, {"DowodZakupu", "PL441000-ZC-2027-77"},
           {"DataZakupu", "2027-07-08"}, {"DataWplywu", "2027-07-08"}, {"DI", "1"}, {"IMP", "1"}, {"K_42", "4000.00"}, {"K_43", "920.00"}}},
         {{"P_25", "4000"}, {"P_26", "920"}, {"P_37", "4000"}, {"P_38", "920"}, {"P_42", "4000"}, {"P_43", "920"}, {"P_48", "920"}},
         {{QStringLiteral("PL441000-ZC-2027-77"), rkZakupTowarow, "4000.00", dzien(2027, 7, 8)}}},

        {"odwrotne obciążenie jako nabywca (art. 17 ust. 1 pkt 5)", 2027, 8,
         [&] {
             return numer(zakup({QStringLiteral("NS-2027-0042"), dzien(2027, 8, 11), dzien(2027, 8, 10), dzien(2027, 8, 12),
                                 dzien(2027, 8, 12),
                                 TStronaTransakcji{QStringLiteral("Nordic Steel AB"), QStringLiteral("SE556677889901"), QStringLiteral("SE"),
                                                   QStringLiteral("Storgatan 1"), QStringLiteral("11122"), QStringLiteral("Stockholm")},
                                 {zakupu("Blacha stalowa z magazynu w Gdyni", "1", "2000.00", kzOdwrotneObciazenie, rkZakupTowarow)}}));
         },
         // goods in Poland from a taxpayer without a seat here: the buyer owes 23 % of 2 000 = 460,00
         // (K_31/K_32) on the delivery and deducts it (K_42/K_43)
         {{{"KodKrajuNadaniaTIN", "SE"}, {"NrKontrahenta", "556677889901"}, {"NazwaKontrahenta", "Nordic Steel AB"},
           {"DowodSprzedazy", "NS-2027-0042"}, {"DataWystawienia", "2027-08-11"}, {"DataSprzedazy", "2027-08-10"}, {"BFK", "1"},
           {"K_31", "2000.00"}, {"K_32", "460.00"}}},
         {{{"KodKrajuNadaniaTIN", "SE"}, {"NrDostawcy", "556677889901"}, {"NazwaDostawcy", "Nordic Steel AB"},
           {"DowodZakupu", "NS-2027-0042"}, {"DataZakupu", "2027-08-11"}, {"DataWplywu", "2027-08-12"}, {"BFK", "1"},
           {"K_42", "2000.00"}, {"K_43", "460.00"}}},
         {{"P_31", "2000"}, {"P_32", "460"}, {"P_37", "2000"}, {"P_38", "460"}, {"P_42", "2000"}, {"P_43", "460"}, {"P_48", "460"}},
         {{QStringLiteral("NS-2027-0042"), rkZakupTowarow, "2000.00", dzien(2027, 8, 11)}}},

        {"zakup środka trwałego", 2027, 9,
         [&] {
             TZakup z{QStringLiteral("FV/2027/09/311"), dzien(2027, 9, 14), 0, dzien(2027, 9, 15), dzien(2027, 9, 15), hurtownia,
                      {zakupu("Komputer Dell Precision", "1", "7200.00", kzZakupSrodkaTrwalego, rkNieKsieguj)}};
             z.ksiegowanie = kzZakupSrodkaTrwalego;
             z.guidSrodka = guidKomputera;
             zakupKomputera = koszt(z);
             return numer(zakupKomputera);
         },
         // 7 200 at 23 %: 1 656 in K_40/K_41; nothing owed, so the whole deduction is an excess
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "FV/2027/09/311"}, {"DataZakupu", "2027-09-14"}, {"DataWplywu", "2027-09-15"}, {"BFK", "1"},
           {"K_40", "7200.00"}, {"K_41", "1656.00"}}},
         {{"P_40", "7200"}, {"P_41", "1656"}, {"P_48", "1656"}, {"P_53", "1656"}, {"P_62", "1656"}},
         // an asset reaches the book through its write-offs, not as a cost
         {}},

        {"zakup pozostały 23 %", 2027, 10,
         [&] {
             return numer(koszt({QStringLiteral("FV/2027/10/045"), dzien(2027, 10, 5), 0, dzien(2027, 10, 7), dzien(2027, 10, 7),
                                 hurtownia, {zakupu("Papier do drukarki", "2", "61.50", kzZwyklyZakup, rkPozostaleWydatki)}}));
         },
         // 2 × 61,50 = 123,00, 23 %: 28,29; September's excess 1 656 carried in
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "FV/2027/10/045"}, {"DataZakupu", "2027-10-05"}, {"DataWplywu", "2027-10-07"}, {"BFK", "1"},
           {"K_42", "123.00"}, {"K_43", "28.29"}}},
         {{"P_39", "1656"}, {"P_42", "123"}, {"P_43", "28"}, {"P_48", "1684"}, {"P_53", "1684"}, {"P_62", "1684"}},
         {{QStringLiteral("FV/2027/10/045"), rkPozostaleWydatki, "123.00", dzien(2027, 10, 5)}}},

        {"paliwo do samochodu używanego też prywatnie: 50 % VAT, 75 % do książki", 2027, 11,
         [&] {
             TZakup z{QStringLiteral("ORL/2027/11/9981"), dzien(2027, 11, 20), 0, dzien(2027, 11, 20), dzien(2027, 11, 21),
                      TStronaTransakcji{QStringLiteral("Orlen Stacja nr 77"), QStringLiteral("7740001454")},
                      {zakupu("Olej napędowy", "1", "200.00", kzZakup75procSamochodST, rkPozostaleWydatki)}};
             z.ksiegowanie = kzZakup75procSamochodST;
             z.guidSrodka = guidSamochodu;
             return numer(koszt(z));
         },
         // 200,00 net, 46,00 VAT: half of each to the register (art. 86a ust. 1), 100,00 / 23,00;
         // the book 75 % of the net and of the VAT not deducted: 0,75 × (200 + 23) = 167,25
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Orlen Stacja nr 77"},
           {"DowodZakupu", "ORL/2027/11/9981"}, {"DataZakupu", "2027-11-20"}, {"DataWplywu", "2027-11-20"}, {"BFK", "1"},
           {"K_42", "100.00"}, {"K_43", "23.00"}}},
         {{"P_39", "1684"}, {"P_42", "100"}, {"P_43", "23"}, {"P_48", "1707"}, {"P_53", "1707"}, {"P_62", "1707"}},
         {{QStringLiteral("ORL/2027/11/9981"), rkPozostaleWydatki, "167.25", dzien(2027, 11, 20)}}},

        {"zakup od dostawcy na metodzie kasowej (MK), zapłacony w miesiącu", 2027, 12,
         [&] {
             TZakup z{QStringLiteral("FK/2027/12/07"), dzien(2027, 12, 3), 0, dzien(2027, 12, 5), dzien(2027, 12, 5), hurtownia,
                      {zakupu("Naprawa kserokopiarki", "1", "100.00", kzZwyklyZakup, rkPozostaleWydatki)}};
             z.kasowa = true;
             z.zaplacona = dzien(2027, 12, 20);
             return numer(koszt(z));
         },
         // deducted in the month of the payment (art. 86 ust. 10e), marked MK; the cost is the
         // buyer's on the date of the invoice, whatever the supplier's method
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "FK/2027/12/07"}, {"DataZakupu", "2027-12-03"}, {"DataWplywu", "2027-12-05"}, {"BFK", "1"},
           {"DokumentZakupu", "MK"}, {"K_42", "100.00"}, {"K_43", "23.00"}}},
         {{"P_39", "1707"}, {"P_42", "100"}, {"P_43", "23"}, {"P_48", "1730"}, {"P_53", "1730"}, {"P_62", "1730"}},
         {{QStringLiteral("FK/2027/12/07"), rkPozostaleWydatki, "100.00", dzien(2027, 12, 3)}}},

        {"korekta podatku naliczonego (art. 91) wierszem ewidencji na dowód wewnętrzny", 2028, 1,
         [&] {
             ustawCzas(2028, 2, 10);
             TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2028, 1);
             TWierszVAT* w = TWierszVAT::Create(m);
             w->Lock();
             w->SetWierszNaliczonego(true);
             w->SetDowodSprzedazyZakupu(QStringLiteral("DW/1/2028"));
             w->SetDataWystawieniaDokumentu(dzien(2028, 1, 31));
             w->SetDataSprzedazyZakupu(dzien(2028, 1, 31));
             w->SetNrKontrahenta(QStringLiteral("5260250274"));
             w->SetKodKrajuISO(QStringLiteral("PL"));
             w->SetNazwaKontrahenta(QStringLiteral("Jan Nowak Usługi Informatyczne"));
             w->SetGTU(QStringLiteral("WEW"));
             w->SetDI(true);
             w->UstawKolumne(kv45, StrToMoneyDef(QStringLiteral("-40.00"), Currency()));
             w->Unlock();
             m->Wpisy()->AddEdited(w, true);
             return QStringList{};
         },
         // the year's final proportion lowers last year's deduction by 40,00 (K_45); an internal
         // document is a proof other than an invoice
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "5260250274"}, {"NazwaDostawcy", "Jan Nowak Usługi Informatyczne"},
           {"DowodZakupu", "DW/1/2028"}, {"DataZakupu", "2028-01-31"}, {"DI", "1"}, {"DokumentZakupu", "WEW"}, {"K_45", "-40.00"}}},
         {{"P_39", "1730"}, {"P_45", "-40"}, {"P_48", "1690"}, {"P_53", "1690"}, {"P_62", "1690"}},
         {}},

        {"faktura VAT RR rolnika, zapłacona przelewem", 2028, 2,
         [&] {
             L l = zakupu("Pszenica konsumpcyjna", "1000", "1.00", kzZwyklyZakup, rkZakupTowarow);
             TFakturaRR* f = fakturaRR(QStringLiteral("RR/1/02/2028"), dzien(2028, 2, 7),
                                       TStronaTransakcji{QStringLiteral("Jan Rolnik"), QString(), QStringLiteral("PL"),
                                                         QStringLiteral("Wola 3"), QStringLiteral("21-100"), QStringLiteral("Lubartów")},
                                       {l}, dzien(2028, 2, 14));
             return numer(f);
         },
         // 1 000 kg × 1,00 = 1 000,00 and the flat-rate refund of 7 %: 70,00, deducted in the
         // month of the payment (art. 116 ust. 6 and 8), the proof marked VAT_RR
         {},
         {{{"NrDostawcy", "brak"}, {"NazwaDostawcy", "Jan Rolnik"}, {"DowodZakupu", "#0"}, {"DataZakupu", "2028-02-07"},
           {"DataWplywu", "2028-02-07"}, {"BFK", "1"}, {"DokumentZakupu", "VAT_RR"}, {"K_42", "1000.00"}, {"K_43", "70.00"}}},
         {{"P_39", "1690"}, {"P_42", "1000"}, {"P_43", "70"}, {"P_48", "1760"}, {"P_53", "1760"}, {"P_62", "1760"}},
         {{QStringLiteral("#0"), rkZakupTowarow, "1000.00", dzien(2028, 2, 7)}}},

        {"faktura do paragonu (FP)", 2028, 3,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/03/2028"), dzien(2028, 3, 6), 0, polski, {linia("Naprawa drukarki", "1", "100.00", "23")}};
             s.oznaczenia = QStringLiteral("FP");
             return numer(sprzedaz(s));
         },
         // written with its amounts, counted in no field: the receipt's report carried the sale
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2028-03-06"}, {"OFF", "1"}, {"TypDokumentu", "FP"},
           {"K_19", "100.00"}, {"K_20", "23.00"}}},
         {},
         {{"P_39", "1760"}, {"P_48", "1760"}, {"P_53", "1760"}, {"P_62", "1760"}},
         // nor is it revenue a second time
         {}},

        {"sprzedaż podmiotowi powiązanemu (TP)", 2028, 4,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/04/2028"), dzien(2028, 4, 11), 0, polski, {linia("Najem biura", "1", "2000.00", "23")}};
             s.tp = true;
             return numer(sprzedaz(s));
         },
         // 2 000 at 23 %: 460; the excess of March 1 760 covers it
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2028-04-11"}, {"OFF", "1"}, {"TP", "1"}, {"K_19", "2000.00"}, {"K_20", "460.00"}}},
         {},
         {{"P_19", "2000"}, {"P_20", "460"}, {"P_37", "2000"}, {"P_38", "460"}, {"P_39", "1760"}, {"P_48", "1760"}, {"P_53", "1300"},
          {"P_62", "1300"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "2000.00", dzien(2028, 4, 11)}}},

        {"sprzedaż wysyłkowa konsumentowi w Niemczech poniżej progu (WSTO_EE), 23 %", 2028, 5,
         [&] {
             TSprzedaz s{QStringLiteral("FV/1/05/2028"), dzien(2028, 5, 16), 0,
                         TStronaTransakcji{QStringLiteral("Anna Schmidt"), QString(), QStringLiteral("DE"), QStringLiteral("Lindenweg 4"),
                                           QStringLiteral("01067"), QStringLiteral("Dresden")},
                         {linia("Ekspres do kawy", "1", "2000.00", "23", false)}};
             s.oznaczenia = QStringLiteral("WSTO_EE");
             return numer(sprzedaz(s));
         },
         // taxed here while the EU threshold is not passed (art. 22a), marked WSTO_EE
         {{{"KodKrajuNadaniaTIN", "DE"}, {"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Anna Schmidt"}, {"DowodSprzedazy", "#0"},
           {"DataWystawienia", "2028-05-16"}, {"OFF", "1"}, {"WSTO_EE", "1"}, {"K_19", "2000.00"}, {"K_20", "460.00"}}},
         {},
         {{"P_19", "2000"}, {"P_20", "460"}, {"P_37", "2000"}, {"P_38", "460"}, {"P_39", "1300"}, {"P_48", "1300"}, {"P_53", "840"},
          {"P_62", "840"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "2000.00", dzien(2028, 5, 16)}}},

        {"faktura z numerem KSeF", 2028, 6,
         [&] {
             TFaktura* f = sprzedaz({QStringLiteral("FV/1/06/2028"), dzien(2028, 6, 12), 0, polski,
                                     {linia("Utrzymanie systemu", "1", "1000.00", "23")}});
             if (f) {
                 // the number KSeF gave it on sending
                 const QString s = QStringLiteral("5260250274-20280612-0A1B2C3D4E5F");
                 f->Lock();
                 f->SetNumerFakturyKSEF(s + u'-' + TNumerKSEF::SumaKontrolna(s));
                 f->Unlock();
             }
             return numer(f);
         },
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2028-06-12"},
           {"NrKSeF", QStringLiteral("5260250274-20280612-0A1B2C3D4E5F-") + TNumerKSEF::SumaKontrolna(QStringLiteral("5260250274-20280612-0A1B2C3D4E5F"))},
           {"K_19", "1000.00"}, {"K_20", "230.00"}}},
         {},
         {{"P_19", "1000"}, {"P_20", "230"}, {"P_37", "1000"}, {"P_38", "230"}, {"P_39", "840"}, {"P_48", "840"}, {"P_53", "610"},
          {"P_62", "610"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "1000.00", dzien(2028, 6, 12)}}},

        {"faktura poza KSeF (BFK), wystawiona klasycznie", 2028, 7,
         [&] {
             ustawCzas(2028, 7, 8);
             auto* f = new TFaktura();
             f->SetMaBycKSEF(false);
             f->SetNumer(QStringLiteral("FV/1/07/2028"));
             f->SetDataWystawienia(dzien(2028, 7, 8));
             f->SetDataSprzedazy(dzien(2028, 7, 8));
             f->Nabywca()->SetFirma(polski.nazwa);
             f->Nabywca()->SetNIP(polski.nip);
             f->Nabywca()->SetAdres(polski.adres);
             f->Nabywca()->SetKod(polski.kod);
             f->Nabywca()->SetMiasto(polski.miasto);
             auto* t = new TTowar(0, f);
             t->SetNazwa(QStringLiteral("Przegląd instalacji"));
             t->Setjm(QStringLiteral("usł."));
             t->SetIlosc(Currency::fromInt(1));
             t->SetCena(Currency::fromInt(300));
             t->SetStawkaVAT(Currency::fromInt(23));
             f->DodajPozycje(t);
             f->Changed();
             // the classic editor's "Gotowe", then the list's storing
             EXPECT_TRUE(ZakonczFaktureKlasyczna(*f, true) && BazaFaktur()->AddEdited(f, true)) << komunikatyTransakcji().toStdString();
             return QStringList{f->Numer()};
         },
         // an invoice outside KSeF is BFK; 300 at 23 %: 69
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "FV/1/07/2028"}, {"DataWystawienia", "2028-07-08"}, {"BFK", "1"}, {"K_19", "300.00"}, {"K_20", "69.00"}}},
         {},
         {{"P_19", "300"}, {"P_20", "69"}, {"P_37", "300"}, {"P_38", "69"}, {"P_39", "610"}, {"P_48", "610"}, {"P_53", "541"},
          {"P_62", "541"}},
         {{QStringLiteral("FV/1/07/2028"), rkSprzedazHandlowa, "300.00", dzien(2028, 7, 8)}}},

        {"raport miesięczny z kasy fiskalnej (RO)", 2028, 8,
         [&] {
             ustawCzas(2028, 8, 31);
             auto* r = new TRaportFiskalny();
             r->SetNumer(QStringLiteral("RF/08/2028"));
             r->SetData(dzien(2028, 8, 31));
             r->SetNetto22_23(StrToMoneyDef(QStringLiteral("813.01"), Currency()));
             r->SetVAT22_23(StrToMoneyDef(QStringLiteral("186.99"), Currency()));
             r->SetNetto7_8(StrToMoneyDef(QStringLiteral("92.59"), Currency()));
             r->SetVAT7_8(StrToMoneyDef(QStringLiteral("7.41"), Currency()));
             // the report window's "Gotowe", then the list's storing
             EXPECT_TRUE(BazaRaportowFiskalnych()->AddEdited(r, true));
             return QStringList{r->Numer()};
         },
         // the month's takings of the register, one row per rate, the seller's own data, a proof
         // other than an invoice (DI) marked RO
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "5260250274"}, {"NazwaKontrahenta", "Jan Nowak Usługi Informatyczne"},
           {"DowodSprzedazy", "RF/08/2028"}, {"DataWystawienia", "2028-08-31"}, {"DI", "1"}, {"TypDokumentu", "RO"},
           {"K_19", "813.01"}, {"K_20", "186.99"}},
          {{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "5260250274"}, {"NazwaKontrahenta", "Jan Nowak Usługi Informatyczne"},
           {"DowodSprzedazy", "RF/08/2028"}, {"DataWystawienia", "2028-08-31"}, {"DI", "1"}, {"TypDokumentu", "RO"},
           {"K_17", "92.59"}, {"K_18", "7.41"}}},
         {},
         {{"P_17", "93"}, {"P_18", "7"}, {"P_19", "813"}, {"P_20", "187"}, {"P_37", "906"}, {"P_38", "194"}, {"P_39", "541"},
          {"P_48", "541"}, {"P_53", "347"}, {"P_62", "347"}},
         {{QStringLiteral("RF/08/2028"), rkSprzedazHandlowa, "905.60", dzien(2028, 8, 31)}}},

        {"WNT z fakturą z końca miesiąca, otrzymaną w następnym", 2028, 9,
         [&] {
             return numer(zakup({QStringLiteral("CZ-FV-2028-1204"), dzien(2028, 9, 30), dzien(2028, 9, 25), dzien(2028, 10, 3),
                                 dzien(2028, 10, 3), czeski, {zakupu("Regały magazynowe", "1", "3000.00", kzNabycieUEtowary, rkZakupTowarow)}}));
         },
         // owed on the supplier's invoice of 30 September (art. 20 ust. 5), deducted with it: the
         // month of the invoice, not of its receipt; 23 % of 3 000: 690
         {{{"KodKrajuNadaniaTIN", "CZ"}, {"NrKontrahenta", "25741365"}, {"NazwaKontrahenta", "Strojírny Brno s.r.o."},
           {"DowodSprzedazy", "CZ-FV-2028-1204"}, {"DataWystawienia", "2028-09-30"}, {"DataSprzedazy", "2028-09-25"},
           {"BFK", "1"}, {"K_23", "3000.00"}, {"K_24", "690.00"}}},
         {{{"KodKrajuNadaniaTIN", "CZ"}, {"NrDostawcy", "25741365"}, {"NazwaDostawcy", "Strojírny Brno s.r.o."},
           {"DowodZakupu", "CZ-FV-2028-1204"}, {"DataZakupu", "2028-09-30"}, {"DataWplywu", "2028-10-03"}, {"BFK", "1"},
           {"K_42", "3000.00"}, {"K_43", "690.00"}}},
         {{"P_23", "3000"}, {"P_24", "690"}, {"P_37", "3000"}, {"P_38", "690"}, {"P_39", "347"}, {"P_42", "3000"}, {"P_43", "690"},
          {"P_48", "1037"}, {"P_53", "347"}, {"P_62", "347"}},
         {{QStringLiteral("CZ-FV-2028-1204"), rkZakupTowarow, "3000.00", dzien(2028, 9, 30)}},
         // part D of the month the tax is owed in
         {"D CZ 25741365 3000 1"}},

        {"import usług wykonanych w miesiącu, zafakturowanych w następnym", 2028, 10,
         [&] {
             return numer(koszt({QStringLiteral("INV-2028-611"), dzien(2028, 11, 2), dzien(2028, 10, 30), dzien(2028, 11, 4),
                                 dzien(2028, 11, 4), amerykanski,
                                 {zakupu("Wsparcie techniczne", "1", "500.00", kzImportUslugzPozaUE, rkPozostaleWydatki)}}));
         },
         // owed when the service is performed (art. 19a ust. 1): October, though the invoice came
         // in November; 23 % of 500: 115
         {{{"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Cloudly Inc."}, {"DowodSprzedazy", "INV-2028-611"},
           {"DataWystawienia", "2028-11-02"}, {"DataSprzedazy", "2028-10-30"}, {"BFK", "1"}, {"K_27", "500.00"}, {"K_28", "115.00"}}},
         {{{"NrDostawcy", "brak"}, {"NazwaDostawcy", "Cloudly Inc."}, {"DowodZakupu", "INV-2028-611"}, {"DataZakupu", "2028-11-02"},
           {"DataWplywu", "2028-11-04"}, {"BFK", "1"}, {"K_42", "500.00"}, {"K_43", "115.00"}}},
         {{"P_27", "500"}, {"P_28", "115"}, {"P_37", "500"}, {"P_38", "115"}, {"P_39", "347"}, {"P_42", "500"}, {"P_43", "115"},
          {"P_48", "462"}, {"P_53", "347"}, {"P_62", "347"}},
         // the cost is the book's on the invoice's date
         {{QStringLiteral("INV-2028-611"), rkPozostaleWydatki, "500.00", dzien(2028, 11, 2)}}},

        {"paragon z NIP do 450 zł (faktura uproszczona)", 2028, 11,
         [&] {
             return numer(koszt({QStringLiteral("PAR/2028/11/3345"), dzien(2028, 11, 14), 0, dzien(2028, 11, 14), dzien(2028, 11, 14),
                                 TStronaTransakcji{QStringLiteral("Sklep Biurowy Ołówek"), QStringLiteral("9542751368")},
                                 {zakupu("Tonery", "1", "100.00", kzZwyklyZakup, rkPozostaleWydatki)}}));
         },
         // a receipt with the buyer's NIP up to 450 zł is an invoice (art. 106e ust. 5 pkt 3),
         // outside KSeF: BFK
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "9542751368"}, {"NazwaDostawcy", "Sklep Biurowy Ołówek"},
           {"DowodZakupu", "PAR/2028/11/3345"}, {"DataZakupu", "2028-11-14"}, {"DataWplywu", "2028-11-14"}, {"BFK", "1"},
           {"K_42", "100.00"}, {"K_43", "23.00"}}},
         {{"P_39", "347"}, {"P_42", "100"}, {"P_43", "23"}, {"P_48", "370"}, {"P_53", "370"}, {"P_62", "370"}},
         {{QStringLiteral("PAR/2028/11/3345"), rkPozostaleWydatki, "100.00", dzien(2028, 11, 14)}}},

        {"korekta WDT w EUR po dwóch latach", 2028, 12,
         [&] {
             TKorekta* k = korekta(dostawaWDT, dzien(2028, 12, 6), {QStringLiteral("1")}, QStringLiteral("Zwrot jednej drukarki"));
             // in the invoice's currency: −1 500 EUR at 0 % WDT, the supply of 10 September 2026
             EXPECT_TRUE(zgodneFA3(k, {{"Fa/KodWaluty", "EUR"}, {"Fa/P_1", "2028-12-06"}, {"Fa/P_6", "2026-09-10"},
                                       {"Fa/RodzajFaktury", "KOR"}, {"Fa/DaneFaKorygowanej/NrFaKorygowanej", "FV/1/09/2026"},
                                       {"Fa/DaneFaKorygowanej/DataWystFaKorygowanej", "2026-09-10"}, {"Fa/P_13_6_2", "-1500"},
                                       {"Fa/P_15", "-1500"}, {"Fa/FaWiersz[1]/P_12", "0 WDT"}, {"Fa/FaWiersz[2]/P_12", "0 WDT"}},
                                   {"Fa/P_13_1", "Fa/P_14_1"}));
             return k ? QStringList{k->Numer()} : QStringList{};
         },
         // one printer of two back: −1 500 EUR at the supply's rate 4,2315 = −6 347,25, in the
         // month of the correction, dated by the supply it corrects
         {{{"KodKrajuNadaniaTIN", "DE"}, {"NrKontrahenta", "811907980"}, {"NazwaKontrahenta", "Müller Bürobedarf GmbH"},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2028-12-06"}, {"DataSprzedazy", "2026-09-10"}, {"OFF", "1"},
           {"K_21", "-6347.25"}}},
         {},
         {{"P_21", "-6347"}, {"P_37", "-6347"}, {"P_39", "370"}, {"P_48", "370"}, {"P_53", "370"}, {"P_62", "370"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "-6347.25", dzien(2028, 12, 6)}}},

        {"sprzedaż towaru używanego w procedurze marży", 2029, 1,
         [&] {
             ustawCzas(2029, 1, 12);
             auto* f = new TFaVATmarza();
             f->SetMaBycKSEF(true);
             f->SetNumer(QStringLiteral("FM/1/01/2029"));
             f->SetDataWystawienia(dzien(2029, 1, 12));
             f->SetDataSprzedazy(dzien(2029, 1, 12));
             f->Nabywca()->SetFirma(QStringLiteral("Piotr Zieliński"));
             f->Nabywca()->SetKraj(QStringLiteral("PL"));
             f->Nabywca()->SetAdres(QStringLiteral("ul. Polna 8"));
             f->Nabywca()->SetKod(QStringLiteral("05-800"));
             f->Nabywca()->SetMiasto(QStringLiteral("Pruszków"));
             f->SetFormaPlatnosci(QStringLiteral("gotówka"));
             auto* t = new TTowar(0, f);
             t->SetNazwa(QStringLiteral("Telefon używany"));
             t->Setjm(QStringLiteral("szt."));
             t->SetIlosc(Currency::fromInt(1));
             t->SetCena(Currency::fromInt(1230));
             t->Set_CenaZakupu(Currency::fromInt(615));
             t->SetStawkaVAT(Currency::fromInt(23));
             f->DodajPozycje(t);
             f->Changed();
             EXPECT_TRUE(ZakonczFaktureKSEF(*f, true) && BazaFaktur()->AddEdited(f, true)) << komunikatyTransakcji().toStdString();
             // the e-invoice states the procedure and no tax (art. 106e ust. 3): the sale's value
             // under the margin in P_13_11, the line's gross price and value without a rate
             EXPECT_TRUE(zgodneFA3(f, {{"Fa/P_13_11", "1230"}, {"Fa/P_15", "1230"}, {"Fa/Adnotacje/PMarzy/P_PMarzy", "1"},
                                       {"Fa/Adnotacje/PMarzy/P_PMarzy_3_1", "1"}, {"Fa/FaWiersz[1]/P_9B", "1230"},
                                       {"Fa/FaWiersz[1]/P_11A", "1230"}},
                                   {"Fa/P_13_1", "Fa/P_14_1", "P_12", "P_11Vat", "P_PMarzy_2", "P_PMarzyN"}));
             return QStringList{f->Numer()};
         },
         // sold for 1 230 gross, bought for 615: the margin 615 holds 23/123 of tax, 115,00, and
         // 500,00 of base (art. 120 ust. 4); K_19/K_20 take these, SprzedazVAT_Marza the sale's gross
         // value, MR_UZ marks the row and P_64 the month
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Piotr Zieliński"}, {"DowodSprzedazy", "#0"},
           {"DataWystawienia", "2029-01-12"}, {"OFF", "1"}, {"MR_UZ", "1"}, {"K_19", "500.00"}, {"K_20", "115.00"},
           {"SprzedazVAT_Marza", "1230.00"}}},
         {},
         {{"P_19", "500"}, {"P_20", "115"}, {"P_37", "500"}, {"P_38", "115"}, {"P_39", "370"}, {"P_48", "370"}, {"P_53", "255"},
          {"P_62", "255"}, {"P_64", "1"}},
         // the revenue is the price less the tax due on the margin: 1 230 − 115 = 1 115
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "1115.00", dzien(2029, 1, 12)}}},

        {"towary i usługi każdej grupy GTU_01 … GTU_13", 2029, 2,
         [&] {
             QList<L> linie;
             for (int g = 1; g <= 13; ++g) {
                 L l = linia("Pozycja grupy", "1", "10.00", "23");
                 l.nazwa += QStringLiteral(" %1").arg(g);
                 l.gtu = QStringLiteral("GTU_%1").arg(g, 2, 10, QLatin1Char('0'));
                 linie << l;
             }
             return numer(sprzedaz({QStringLiteral("FV/1/02/2029"), dzien(2029, 2, 6), 0, polski, linie}));
         },
         // every group a line is of marks the row; 13 × 10,00 at 23 %: 29,90
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2029-02-06"}, {"OFF", "1"},
           {"GTU_01", "1"}, {"GTU_02", "1"}, {"GTU_03", "1"}, {"GTU_04", "1"}, {"GTU_05", "1"}, {"GTU_06", "1"}, {"GTU_07", "1"},
           {"GTU_08", "1"}, {"GTU_09", "1"}, {"GTU_10", "1"}, {"GTU_11", "1"}, {"GTU_12", "1"}, {"GTU_13", "1"},
           {"K_19", "130.00"}, {"K_20", "29.90"}}},
         {},
         {{"P_19", "130"}, {"P_20", "30"}, {"P_37", "130"}, {"P_38", "30"}, {"P_39", "255"}, {"P_48", "255"}, {"P_53", "225"},
          {"P_62", "225"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "130.00", dzien(2029, 2, 6)}}},

        {"towary z załącznika 15 ponad 15 000 zł brutto dla podatnika VAT (MPP)", 2029, 3,
         [&] {
             L l = linia("Laptop Lenovo ThinkPad", "4", "4000.00", "23", false);
             l.gtu = QStringLiteral("GTU_06");
             TFaktura* f = sprzedaz({QStringLiteral("FV/1/03/2029"), dzien(2029, 3, 7), 0, polski, {l}});
             // 19 680 gross of annex-15 goods to a VAT payer: saved with the split-payment mark
             EXPECT_TRUE(f && f->MPP());
             return numer(f);
         },
         // the mark belongs to the invoice (P_18A), the JPK_V7(3) row keeps the group
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2029-03-07"}, {"OFF", "1"}, {"GTU_06", "1"},
           {"K_19", "16000.00"}, {"K_20", "3680.00"}}},
         {},
         {{"P_19", "16000"}, {"P_20", "3680"}, {"P_37", "16000"}, {"P_38", "3680"}, {"P_39", "225"}, {"P_48", "225"}, {"P_51", "3455"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "16000.00", dzien(2029, 3, 7)}}},
        {"usługa turystyki w procedurze marży dla biur podróży (MR_T)", 2029, 4,
         [&] {
             TFaktura* f = sprzedazMarzy("FM/1/04/2029", dzien(2029, 4, 10), "Wycieczka Zakopane 3 dni", "2460.00", "1230.00", true, false);
             // the procedure of art. 119: P_PMarzy_2, not the used goods a new margin invoice starts with
             EXPECT_TRUE(zgodneFA3(f, {{"Fa/P_13_11", "2460"}, {"Fa/P_15", "2460"}, {"Fa/Adnotacje/PMarzy/P_PMarzy", "1"},
                                       {"Fa/Adnotacje/PMarzy/P_PMarzy_2", "1"}, {"Fa/FaWiersz[1]/P_11A", "2460"}},
                                   {"Fa/P_13_1", "Fa/P_14_1", "P_12", "P_PMarzy_3_1", "P_PMarzyN"}));
             return numer(f);
         },
         // paid 2 460, bought for the tourist 1 230: the margin 1 230 holds 23/123 of tax, 230,00,
         // and 1 000,00 of base (art. 119 ust. 1 and 4); MR_T marks the row, P_63 the month, and
         // nothing of art. 120 (MR_UZ, P_64)
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Piotr Zieliński"}, {"DowodSprzedazy", "#0"},
           {"DataWystawienia", "2029-04-10"}, {"OFF", "1"}, {"MR_T", "1"}, {"K_19", "1000.00"}, {"K_20", "230.00"},
           {"SprzedazVAT_Marza", "2460.00"}}},
         {},
         {{"P_19", "1000"}, {"P_20", "230"}, {"P_37", "1000"}, {"P_38", "230"}, {"P_51", "230"}, {"P_63", "1"}},
         // the revenue is the price less the tax on the margin: 2 460 − 230 = 2 230
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "2230.00", dzien(2029, 4, 10)}}},

        {"dzieło sztuki kupione od osoby prywatnej i sprzedane w procedurze marży", 2029, 5,
         [&] {
             // the purchase contract: no invoice, no tax to deduct, the value the margin is counted from
             wierszNaliczonego(dzien(2029, 5, 4), 2029, 5, "UK/1/05/2029", dzien(2029, 5, 4),
                               TStronaTransakcji{QStringLiteral("Anna Malarz"), QString()}, true, kvMarzaZakup, "4016.00");
             TFaktura* f = sprzedazMarzy("FM/1/05/2029", dzien(2029, 5, 18), "Obraz olejny Pejzaż mazowiecki", "5000.00", "4016.00",
                                         false, true);
             EXPECT_TRUE(zgodneFA3(f, {{"Fa/P_13_11", "5000"}, {"Fa/P_15", "5000"}, {"Fa/Adnotacje/PMarzy/P_PMarzy", "1"},
                                       {"Fa/Adnotacje/PMarzy/P_PMarzy_3_2", "1"}, {"Fa/FaWiersz[1]/P_11A", "5000"}},
                                   {"Fa/P_13_1", "Fa/P_14_1", "P_12", "P_PMarzy_3_1", "P_PMarzy_2"}));
             return numer(f);
         },
         // sold for 5 000, bought for 4 016: the margin 984 holds 184,00 of tax and 800,00 of base;
         // the purchase row states the value of the acquisition tied to the margin sale
         // (ZakupVAT_Marza) and deducts nothing
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "brak"}, {"NazwaKontrahenta", "Piotr Zieliński"}, {"DowodSprzedazy", "#0"},
           {"DataWystawienia", "2029-05-18"}, {"OFF", "1"}, {"MR_UZ", "1"}, {"K_19", "800.00"}, {"K_20", "184.00"},
           {"SprzedazVAT_Marza", "5000.00"}}},
         {{{"NrDostawcy", "brak"}, {"NazwaDostawcy", "Anna Malarz"}, {"DowodZakupu", "UK/1/05/2029"}, {"DataZakupu", "2029-05-04"},
           {"DI", "1"}, {"ZakupVAT_Marza", "4016.00"}}},
         {{"P_19", "800"}, {"P_20", "184"}, {"P_37", "800"}, {"P_38", "184"}, {"P_51", "184"}, {"P_64", "1"}},
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "4816.00", dzien(2029, 5, 18)}}},

        {"korekta zakupu w dół wystawiona w miesiącu zakupu, otrzymana w następnym", 2029, 6,
         [&] {
             TFaktura* z = zakup({QStringLiteral("FV/2029/06/118"), dzien(2029, 6, 5), 0, dzien(2029, 6, 6), dzien(2029, 6, 6), hurtownia,
                                  {zakupu("Tusz do drukarki", "10", "100.00", kzZwyklyZakup, rkZakupTowarow)}});
             TFaktura* k = korektaZakupu(z, {QStringLiteral("KOR/2029/06/7"), dzien(2029, 6, 30), 0, dzien(2029, 7, 3), dzien(2029, 7, 3),
                                             hurtownia, {}},
                                         {R{QStringLiteral("-2"), QString()}}, QStringLiteral("zwrot dwóch tuszy"));
             EXPECT_NE(k, nullptr);
             return QStringList{QStringLiteral("FV/2029/06/118"), QStringLiteral("KOR/2029/06/7")};
         },
         // 10 × 100 = 1 000 and 230 deducted; two back: −200 and −46, lowering the deduction of
         // the month the terms were agreed, which the supplier's correction of 30 June documents
         // (art. 86 ust. 19a), not of its receipt on 3 July; negative K_42/K_43 (no art. 90a–91
         // correction, so not K_44/K_45)
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "FV/2029/06/118"}, {"DataZakupu", "2029-06-05"}, {"DataWplywu", "2029-06-06"}, {"BFK", "1"},
           {"K_42", "1000.00"}, {"K_43", "230.00"}},
          {{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "KOR/2029/06/7"}, {"DataZakupu", "2029-06-30"}, {"DataWplywu", "2029-07-03"}, {"BFK", "1"},
           {"K_42", "-200.00"}, {"K_43", "-46.00"}}},
         {{"P_42", "800"}, {"P_43", "184"}, {"P_48", "184"}, {"P_53", "184"}, {"P_62", "184"}},
         // the cost is corrected in the period the correction came in (art. 22 ust. 7d of the
         // income tax act): the book of July
         {{QStringLiteral("#0"), rkZakupTowarow, "1000.00", dzien(2029, 6, 5)},
          {QStringLiteral("#1"), rkZakupTowarow, "-200.00", dzien(2029, 7, 3)}}},

        {"koszt z korektą w górę wystawioną w miesiącu kosztu, otrzymaną w następnym", 2029, 7,
         [&] {
             kosztSerwisu = koszt({QStringLiteral("FV/2029/07/301"), dzien(2029, 7, 8), 0, dzien(2029, 7, 9), dzien(2029, 7, 9), hurtownia,
                                   {zakupu("Serwis klimatyzacji", "1", "500.00", kzZwyklyZakup, rkPozostaleWydatki)}});
             // the price raised by 100,00: the line's difference, as the supplier's correction states it
             korektaZakupu(kosztSerwisu, {QStringLiteral("KOR/2029/07/12"), dzien(2029, 7, 28), 0, dzien(2029, 8, 2), dzien(2029, 8, 2),
                                          hurtownia, {}},
                           {R{QString(), QStringLiteral("100.00")}}, QStringLiteral("dopłata za części"));
             return QStringList{QStringLiteral("FV/2029/07/301")};
         },
         // 500 and 115 in July; the raise is deducted no earlier than the month it is received in
         // (art. 86 ust. 10b pkt 1): August's; the June excess 184 carried in
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "FV/2029/07/301"}, {"DataZakupu", "2029-07-08"}, {"DataWplywu", "2029-07-09"}, {"BFK", "1"},
           {"K_42", "500.00"}, {"K_43", "115.00"}}},
         {{"P_39", "184"}, {"P_42", "500"}, {"P_43", "115"}, {"P_48", "299"}, {"P_53", "299"}, {"P_62", "299"}},
         {{QStringLiteral("FV/2029/07/301"), rkPozostaleWydatki, "500.00", dzien(2029, 7, 8)}}},

        {"korekta zakupu środka trwałego w dół; korekta kosztu z lipca", 2029, 8,
         [&] {
             // the computer of September 2027: a discount of 1 000,00 net on its price
             TFaktura* k = korektaZakupu(zakupKomputera, {QStringLiteral("KOR/2029/08/3"), dzien(2029, 8, 14), 0, dzien(2029, 8, 16),
                                                          dzien(2029, 8, 16), hurtownia, {}},
                                         {R{QString(), QStringLiteral("-1000.00")}}, QStringLiteral("rabat posprzedażowy"));
             EXPECT_NE(k, nullptr);
             return QStringList{QStringLiteral("KOR/2029/08/3")};
         },
         // July's raise, received 2 August: +100 and +23; the asset's discount in K_40/K_41, the
         // fields of purchases counted as fixed assets: −1 000 and −230
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "KOR/2029/07/12"}, {"DataZakupu", "2029-07-28"}, {"DataWplywu", "2029-08-02"}, {"BFK", "1"},
           {"K_42", "100.00"}, {"K_43", "23.00"}},
          {{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "#0"}, {"DataZakupu", "2029-08-14"}, {"DataWplywu", "2029-08-16"}, {"BFK", "1"},
           {"K_40", "-1000.00"}, {"K_41", "-230.00"}}},
         {{"P_39", "299"}, {"P_40", "-1000"}, {"P_41", "-230"}, {"P_42", "100"}, {"P_43", "23"}, {"P_48", "92"}, {"P_53", "92"},
          {"P_62", "92"}},
         // the raise is the book's in August, on its receipt; the asset's discount is no cost
         {{QStringLiteral("KOR/2029/07/12"), rkPozostaleWydatki, "100.00", dzien(2029, 8, 2)}}},

        {"ulga na złe długi po stronie dłużnika (art. 89b ust. 1)", 2029, 9,
         [&] {
             // 400 + 92 of 20 May, due 10 June, unpaid: the 90th day after the term passes in September
             wierszNaliczonego(dzien(2029, 9, 30), 2029, 9, "FV/2029/05/77", dzien(2029, 5, 20), hurtownia, false, kv46, "-92.00");
             return QStringList{};
         },
         // the tax deducted from the unpaid invoice is taken back in K_46, never more than nothing
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "FV/2029/05/77"}, {"DataZakupu", "2029-05-20"}, {"BFK", "1"}, {"K_46", "-92.00"}}},
         {{"P_39", "92"}, {"P_46", "-92"}},
         {}},

        {"zapłata długu po korekcie (art. 89b ust. 4)", 2029, 10,
         [&] {
             // paid on 15 October: the tax is deducted again in the month of the payment
             wierszNaliczonego(dzien(2029, 10, 15), 2029, 10, "FV/2029/05/77", dzien(2029, 5, 20), hurtownia, false, kv47, "92.00");
             return QStringList{};
         },
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "FV/2029/05/77"}, {"DataZakupu", "2029-05-20"}, {"BFK", "1"}, {"K_47", "92.00"}}},
         {{"P_47", "92"}, {"P_48", "92"}, {"P_53", "92"}, {"P_62", "92"}},
         {}},

        {"faktura wystawiona bez transakcji, skorygowana do zera ze skutkiem w jej dacie (typ 1)", 2029, 11,
         [&] {
             TFaktura* f = sprzedaz({QStringLiteral("FV/1/11/2029"), dzien(2029, 11, 5), 0, polski,
                                     {linia("Szkolenie BHP", "1", "1000.00", "23")}});
             TKorekta* k = f ? korekta(f, dzien(2029, 12, 2), {}, QStringLiteral("Faktura wystawiona omyłkowo"), 1) : nullptr;
             EXPECT_TRUE(zgodneFA3(k, {{"Fa/P_1", "2029-12-02"}, {"Fa/P_6", "2029-11-05"}, {"Fa/RodzajFaktury", "KOR"},
                                       {"Fa/TypKorekty", "1"}, {"Fa/DaneFaKorygowanej/NrFaKorygowanej", "FV/1/11/2029"},
                                       {"Fa/P_13_1", "-1000"}, {"Fa/P_14_1", "-230"}, {"Fa/P_15", "-1230"}}));
             return QStringList{f ? f->Numer() : QString(), k ? k->Numer() : QString()};
         },
         // the correction of 2 December takes effect in the invoice's own month, as TypKorekty 1
         // says: both rows in November's register, nothing owed; the excess carried on
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#1"}, {"DataWystawienia", "2029-12-02"}, {"DataSprzedazy", "2029-11-05"}, {"OFF", "1"},
           {"K_19", "-1000.00"}, {"K_20", "-230.00"}},
          {{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "#0"}, {"DataWystawienia", "2029-11-05"}, {"OFF", "1"}, {"K_19", "1000.00"}, {"K_20", "230.00"}}},
         {},
         {{"P_39", "92"}, {"P_48", "92"}, {"P_53", "92"}, {"P_62", "92"}},
         // no revenue arose: the correction takes it back in the same month (art. 14 ust. 1m of
         // the income tax act)
         {{QStringLiteral("#0"), rkSprzedazHandlowa, "1000.00", dzien(2029, 11, 5)},
          {QStringLiteral("#1"), rkSprzedazHandlowa, "-1000.00", dzien(2029, 11, 5)}}},

        {"ulga na złe długi po stronie wierzyciela (art. 89a ust. 1)", 2029, 12,
         [&] {
             // 400 + 92 invoiced 12 June, due 10 September, unpaid: 90 days after the term pass in
             // December; the row of the sales register as its window stores it
             ustawCzas(2029, 12, 31);
             TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2029, 12);
             TWierszVAT* w = TWierszVAT::Create(m);
             w->Lock();
             w->SetWierszNaleznego(true);
             w->SetDowodSprzedazyZakupu(QStringLiteral("FV/7/06/2029"));
             w->SetDataWystawieniaDokumentu(dzien(2029, 6, 12));
             w->SetDataSprzedazyZakupu(dzien(2029, 6, 12));
             w->SetNrKontrahenta(polski.nip);
             w->SetKodKrajuISO(QStringLiteral("PL"));
             w->SetNazwaKontrahenta(polski.nazwa);
             w->SetBFK(true);
             w->SetKorektaPodstawyOpodt(true);
             w->SetDateTime(4, dzien(2029, 9, 10));   // the missed payment term
             w->UstawKolumne(kv19, StrToMoneyDef(QStringLiteral("-400.00"), Currency()));
             w->UstawKolumne(kv20, StrToMoneyDef(QStringLiteral("-92.00"), Currency()));
             w->Unlock();
             m->Wpisy()->AddEdited(w, true);
             return QStringList{};
         },
         // the row says the correction and the missed term; the declaration states the lowered
         // base and tax again in P_68 and P_69, never above nothing
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrKontrahenta", "7251801126"}, {"NazwaKontrahenta", "Gęśla Jaźń s.c."},
           {"DowodSprzedazy", "FV/7/06/2029"}, {"DataWystawienia", "2029-06-12"}, {"BFK", "1"}, {"KorektaPodstawyOpodt", "1"},
           {"TerminPlatnosci", "2029-09-10"}, {"K_19", "-400.00"}, {"K_20", "-92.00"}}},
         {},
         {{"P_19", "-400"}, {"P_20", "-92"}, {"P_37", "-400"}, {"P_38", "-92"}, {"P_39", "92"}, {"P_48", "92"}, {"P_53", "184"},
          {"P_62", "184"}, {"P_68", "-400"}, {"P_69", "-92"}},
         {}},

        {"WNT maszyny zaliczonej do środków trwałych", 2030, 1,
         [&] {
             return numer(zakup({QStringLiteral("CZ-FV-2030-0015"), dzien(2030, 1, 8), dzien(2030, 1, 6), dzien(2030, 1, 10),
                                 dzien(2030, 1, 10), czeski,
                                 {zakupu("Tokarka CNC", "1", "20000.00", kzNabycieUEtowary, rkNieKsieguj, v7_WNT_jakoST)}}));
         },
         // owed as any acquisition (K_23/K_24, 23 % of 20 000: 4 600), deducted as a fixed asset
         // (K_40/K_41); the asset reaches the book through its write-offs
         {{{"KodKrajuNadaniaTIN", "CZ"}, {"NrKontrahenta", "25741365"}, {"NazwaKontrahenta", "Strojírny Brno s.r.o."},
           {"DowodSprzedazy", "CZ-FV-2030-0015"}, {"DataWystawienia", "2030-01-08"}, {"DataSprzedazy", "2030-01-06"},
           {"BFK", "1"}, {"K_23", "20000.00"}, {"K_24", "4600.00"}}},
         {{{"KodKrajuNadaniaTIN", "CZ"}, {"NrDostawcy", "25741365"}, {"NazwaDostawcy", "Strojírny Brno s.r.o."},
           {"DowodZakupu", "CZ-FV-2030-0015"}, {"DataZakupu", "2030-01-08"}, {"DataWplywu", "2030-01-10"}, {"BFK", "1"},
           {"K_40", "20000.00"}, {"K_41", "4600.00"}}},
         {{"P_23", "20000"}, {"P_24", "4600"}, {"P_37", "20000"}, {"P_38", "4600"}, {"P_39", "184"}, {"P_40", "20000"},
          {"P_41", "4600"}, {"P_48", "4784"}, {"P_53", "184"}, {"P_62", "184"}},
         {},
         {"D CZ 25741365 20000 1"}},

        {"korekta w dół faktury z końca miesiąca, odliczonej dopiero w miesiącu wpływu", 2030, 2,
         [&] {
             TFaktura* z = koszt({QStringLiteral("FV/2030/01/920"), dzien(2030, 1, 28), 0, dzien(2030, 2, 3), dzien(2030, 2, 3), hurtownia,
                                  {zakupu("Krzesło biurowe", "5", "200.00", kzZwyklyZakup, rkPozostaleWydatki)}});
             TFaktura* k = korektaZakupu(z, {QStringLiteral("KOR/2030/01/4"), dzien(2030, 1, 31), 0, dzien(2030, 2, 5), dzien(2030, 2, 5),
                                             hurtownia, {}},
                                         {R{QStringLiteral("-1"), QString()}}, QStringLiteral("zwrot krzesła"));
             EXPECT_NE(k, nullptr);
             return QStringList{QStringLiteral("FV/2030/01/920"), QStringLiteral("KOR/2030/01/4")};
         },
         // the invoice of 28 January came on 3 February: deducted in February (art. 86 ust. 10b
         // pkt 1); its correction of 31 January lowers that deduction where it was made, not a
         // January that deducted nothing (art. 86 ust. 19b)
         {},
         {{{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "FV/2030/01/920"}, {"DataZakupu", "2030-01-28"}, {"DataWplywu", "2030-02-03"}, {"BFK", "1"},
           {"K_42", "1000.00"}, {"K_43", "230.00"}},
          {{"KodKrajuNadaniaTIN", "PL"}, {"NrDostawcy", "7740001454"}, {"NazwaDostawcy", "Hurtownia Żak sp. z o.o."},
           {"DowodZakupu", "KOR/2030/01/4"}, {"DataZakupu", "2030-01-31"}, {"DataWplywu", "2030-02-05"}, {"BFK", "1"},
           {"K_42", "-200.00"}, {"K_43", "-46.00"}}},
         {{"P_39", "184"}, {"P_42", "800"}, {"P_43", "184"}, {"P_48", "368"}, {"P_53", "368"}, {"P_62", "368"}},
         // the cost on the invoice's date, its correction on the day it came
         {{QStringLiteral("#0"), rkPozostaleWydatki, "1000.00", dzien(2030, 1, 28)},
          {QStringLiteral("#1"), rkPozostaleWydatki, "-200.00", dzien(2030, 2, 5)}}},
    };

    for (const TWierszTabeliVAT& t : tabela) {
        SCOPED_TRACE(t.co);
        const QStringList numery = t.wprowadz();
        QString xml;
        const TPlikJPKTransakcji plik = miesiacVAT(t.rok, t.mm, &xml);
        SCOPED_TRACE(xml.toStdString());
        EXPECT_EQ(plik.sprzedaz.size(), t.sprzedaz.size());
        for (int i = 0; i < t.sprzedaz.size() && i < plik.sprzedaz.size(); ++i)
            EXPECT_TRUE(zgodne(t.sprzedaz[i], plik.sprzedaz[i], numery)) << "SprzedazWiersz " << i + 1;
        EXPECT_EQ(plik.zakupy.size(), t.zakupy.size());
        for (int i = 0; i < t.zakupy.size() && i < plik.zakupy.size(); ++i)
            EXPECT_TRUE(zgodne(t.zakupy[i], plik.zakupy[i], numery)) << "ZakupWiersz " << i + 1;
        EXPECT_TRUE(zgodne(t.deklaracja, plik.deklaracja, numery)) << "PozycjeSzczegolowe";
        if (!t.vatUE.isEmpty()) {
            const int przed = BazaDeklaracji()->Count();
            EXPECT_EQ(vatUE(t.rok, t.mm), t.vatUE) << komunikatyTransakcji().toStdString();
            // a month refused stores no declaration
            EXPECT_EQ(BazaDeklaracji()->Count(), przed + (t.vatUE == QStringList{QStringLiteral("-")} ? 0 : 1));
        }
        // a document the book takes nothing of has no entry in the month
        if (t.ksiazka.isEmpty())
            for (const QString& nr : numery)
                EXPECT_EQ(wpisKsiazki(miesiacKsiazki(t.rok, t.mm), nr), nullptr) << nr.toStdString() << " is in no book";
        for (const TKsiazkaWiersza& k : t.ksiazka) {
            const QString nr = k.numer.startsWith(u'#') ? numery.value(k.numer.mid(1).toInt()) : k.numer;
            const QDate d = DateTimeToQDate(k.data);
            TMiesiacKsiazka* m = miesiacKsiazki(d.year(), d.month());
            TWpisKsiazki* w = wpisKsiazki(m, nr);
            EXPECT_NE(w, nullptr) << "the book of " << d.toString(u"MM.yyyy").toStdString() << " holds " << nr.toStdString();
            if (!w)
                continue;
            EXPECT_EQ(w->DataZdarzenia(), k.data) << nr.toStdString();
            for (int kol = rkSprzedazHandlowa; kol <= rkBR; ++kol)
                EXPECT_EQ(w->Kolumna(kol), kol == k.kolumna ? StrToMoneyDef(QString::fromLatin1(k.kwota), Currency()) : Currency())
                    << nr.toStdString() << " column " << RodzajKsiazkaText(kol).toStdString();
        }
    }
}

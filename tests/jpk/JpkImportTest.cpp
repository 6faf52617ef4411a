// Files from the accountant read back: the records-only JPK_V7 into a VAT month, JPK_FA into
// sales invoices. Round trips go through the program's own writers; small hand-made files show
// the prefixes a file may use and the refusals.
#include "JpkFixture.h"

#include "core/woxFileInfo.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "jpk/woxJPK.h"
#include "jpk/woxJPK_FA.h"
#include "jpk/woxJPK_FAImport.h"
#include "jpk/woxJPK_Import.h"
#include "jpk/woxJPK_V7Import.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <vector>

namespace {

class JpkImport : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        uzytkownik = firma();
        JPKImportHooks.Wybierz = [this](const QString&, const QString&, TWoxStrings& linie) {
            zaproponowane = linie.Count();
            return true;
        };
    }
    void TearDown() override
    {
        JPKImportHooks = TJPKImportHooks();
        UstawieniaImportuJPK = TUstawieniaImportuJPK();
        JpkTest::TearDown();
    }
    QString zapisz(const char* nazwa, const QString& tresc)
    {
        const QString p = folder + QString::fromUtf8(nazwa);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(tresc.toUtf8());
        return p;
    }
    // Runs an import; the stop's message comes back in blad.
    template <class F> bool uruchom(F f, QString* blad = nullptr)
    {
        try {
            f();
            return true;
        } catch (const std::exception&) {
            if (blad)
                for (const auto& r : pokazane())
                    if (r.kind == platform::MessageKind::Error)
                        *blad = r.text;
            return false;
        }
    }
    TUzytkownik* uzytkownik = nullptr;
    int zaproponowane = -1;
};

// The text of the first element of that local name replaced (any prefix), or the element
// emptied of its text when tekst is empty.
QString jpkImportPole(QString xml, const QString& pole, const QString& tekst)
{
    const QRegularExpression r(QStringLiteral("(<(?:[A-Za-z]+:)?%1>)[^<]*(</)").arg(pole));
    const QRegularExpressionMatch m = r.match(xml);
    if (m.hasMatch())
        xml.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + tekst + m.captured(2));
    return xml;
}

// A document type that brings in an outside file as an entity, used in a name.
QString jpkImportZEncja(QString xml, const QString& pole)
{
    xml.replace(QStringLiteral("?>"), QStringLiteral("?>\n<!DOCTYPE JPK [<!ENTITY zew SYSTEM \"file:///etc/hostname\">]>"));
    return jpkImportPole(xml, pole, QStringLiteral("&zew;"));
}

// ---- JPK_V7 ----

QStringList jpkImportWiersz(const TWierszVAT& w)
{
    // a purchase record has no issue date in the file
    QStringList t{w.NrKontrahenta(), w.NazwaKontrahenta(), w.DowodSprzedazyZakupu(),
                  w.WierszNaleznego() ? QString::number(w.DataWystawieniaDokumentu()) : QString(),
                  QString::number(w.DataSprzedazyZakupu()), w.GTU(), w.WierszNaleznego() ? QStringLiteral("S") : QStringLiteral("Z")};
    for (int slot : KolumnyDeklaracji())
        t << QString::number(w.Kolumna(slot).units());
    return t;
}

QList<QStringList> jpkImportWiersze(TMiesiacVAT& m)
{
    QList<QStringList> w;
    for (int i = 0; i < m.Wpisy()->Count(); ++i)
        if (auto* r = dynamic_cast<TWierszVAT*>(m.Wpisy()->GetItem(i)))
            w << jpkImportWiersz(*r);
    return w;
}

TEST_F(JpkImport, RecordsOnlyV7RoundTripsIntoAnEmptyMonthAndASecondImportAddsNothing)
{
    struct Wersja {
        TWersjaJPK_V7 wersja;
        int rok, mm;
    };
    for (const Wersja& v : {Wersja{jpkv7_v2, 2025, 11}, Wersja{jpkv7_v3, 2026, 2}}) {
        SCOPED_TRACE(int(v.wersja));
        TMiesiacVAT* m = miesiac(v.rok, v.mm);
        TWierszVAT* s = wiersz(m, {{kv19, "1000"}, {kv20, "230"}}, true, false, QStringLiteral("GTU_05 TP"));
        s->Lock();
        s->SetNrKontrahenta(QStringLiteral("7251801126"));
        s->SetNazwaKontrahenta(QStringLiteral("Kowalski & Syn"));
        s->SetDowodSprzedazyZakupu(QStringLiteral("FV 1"));
        if (v.wersja == jpkv7_v3)
            s->UstawKolumne(kv360, JpkZl("12.50"));
        s->Unlock();
        TWierszVAT* z = wiersz(m, {{kv42, "500"}, {kv43, "115"}}, false, true);
        z->Lock();
        z->SetNrKontrahenta(QStringLiteral("5252445767"));
        z->SetNazwaKontrahenta(QStringLiteral("Hurtownia Stal"));
        z->SetDowodSprzedazyZakupu(QStringLiteral("FZ 9"));
        z->Unlock();
        QString plik = folder + QStringLiteral("ewidencja_%1.xml").arg(int(v.wersja));
        TEksport_JPK e;
        QString blad;
        ASSERT_TRUE(generuj(m, v.wersja, false, rpv7TylkoEwidencja, plik, true, e, &blad)) << blad.toStdString();
        ASSERT_TRUE(zgodnyZeSchematem(plik));

        TMiesiacVAT pusty(0, nullptr);
        pusty.SetMiesiac(m->GetMiesiac());
        QStringList etapy;
        JPKImportHooks.Postep = [&etapy](int, int, const QString& tekst) {
            if (etapy.isEmpty() || etapy.last() != tekst)
                etapy << tekst;
            return true;
        };
        odpowiedzi({true});
        ASSERT_TRUE(uruchom([&] { ImportujJPK_V7(&pusty, plik); }, &blad)) << blad.toStdString();
        JPKImportHooks.Postep = nullptr;
        EXPECT_EQ(etapy, QStringList({QStringLiteral("Analizuję plik JPK_V7"), QStringLiteral("Dodaję kolejne wpisy i wiersze")}));
        EXPECT_EQ(zaproponowane, 2);
        EXPECT_EQ(jpkImportWiersze(pusty), jpkImportWiersze(*m));
        if (v.wersja == jpkv7_v3)
            EXPECT_EQ(jpkImportWiersze(pusty).first().contains(QString::number(JpkZl("12.50").units())), true) << "K_360 is read";

        zaproponowane = -1;
        odpowiedzi({true});
        ASSERT_TRUE(uruchom([&] { ImportujJPK_V7(&pusty, plik); }));
        EXPECT_EQ(zaproponowane, -1) << "nothing new to offer";
        EXPECT_TRUE(teksty().last().contains(QStringLiteral("- Wpisów, które już były w rejestrze: 2"))) << teksty().last().toStdString();
        EXPECT_EQ(pusty.Wpisy()->Count(), 2);
    }
}

const char jpkImportV7Bez[] = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<JPK xmlns="http://crd.gov.pl/wzor/2021/12/27/11148/">
  <Naglowek><KodFormularza kodSystemowy="JPK_V7M (2)">JPK_VAT</KodFormularza><WariantFormularza>2</WariantFormularza>
    <Rok>2025</Rok><Miesiac>11</Miesiac></Naglowek>
  <Podmiot1><OsobaNiefizyczna><NIP>5260250274</NIP></OsobaNiefizyczna></Podmiot1>
  <Ewidencja>
    <SprzedazWiersz><LpSprzedazy>1</LpSprzedazy><NrKontrahenta>7251801126</NrKontrahenta><NazwaKontrahenta>Żabka</NazwaKontrahenta>
      <DowodSprzedazy>FV 7</DowodSprzedazy><DataWystawienia>2025-11-05</DataWystawienia><GTU_05>1</GTU_05><TP>1</TP>
      <K_19>100.00</K_19><K_20>23.00</K_20></SprzedazWiersz>
    <SprzedazCtrl><LiczbaWierszySprzedazy>1</LiczbaWierszySprzedazy><PodatekNalezny>23.00</PodatekNalezny></SprzedazCtrl>
    <ZakupCtrl><LiczbaWierszyZakupow>0</LiczbaWierszyZakupow><PodatekNaliczony>0.00</PodatekNaliczony></ZakupCtrl>
  </Ewidencja>
</JPK>)xml";

TEST_F(JpkImport, V7FilesWithAndWithoutPrefixesReadAlikeAndAnOwnNipWithDashesIsAccepted)
{
    uzytkownik->Dane()->SetNIP(QStringLiteral("526-025-02-74"));
    QString z = QString::fromUtf8(jpkImportV7Bez);
    z.replace(QStringLiteral("<JPK xmlns="), QStringLiteral("<tns:JPK xmlns:tns="));
    z.replace(QRegularExpression(QStringLiteral("<(/?)(?!\\?)([A-Za-z])")), QStringLiteral("<\\1tns:\\2"));
    z.replace(QStringLiteral("<tns:tns:"), QStringLiteral("<tns:"));
    z.replace(QStringLiteral("</tns:tns:"), QStringLiteral("</tns:"));
    QList<QList<QStringList>> wyniki;
    for (const QString& tresc : {QString::fromUtf8(jpkImportV7Bez), z}) {
        TMiesiacVAT m(0, nullptr);
        m.SetMiesiac(EncodeDateTime(2025, 11, 1));
        odpowiedzi({true});
        QString blad;
        ASSERT_TRUE(uruchom([&] { ImportujJPK_V7(&m, zapisz("v7.xml", tresc)); }, &blad)) << blad.toStdString();
        wyniki.push_back(jpkImportWiersze(m));
    }
    ASSERT_EQ(wyniki[0].size(), 1);
    EXPECT_EQ(wyniki[0], wyniki[1]);
    EXPECT_EQ(wyniki[0][0][5], QStringLiteral("GTU_05 TP"));
    EXPECT_EQ(wyniki[0][0][1], QStringLiteral("Żabka"));
}

// A row reversed in the register no longer stands for its record: the accountant's corrected
// file, with the same invoice at other amounts, brings that record in again.
TEST_F(JpkImport, V7RecordOfAReversedRowComesInAgain)
{
    TMiesiacVAT m(0, nullptr);
    m.SetMiesiac(EncodeDateTime(2025, 11, 1));
    odpowiedzi({true});
    QString blad;
    ASSERT_TRUE(uruchom([&] { ImportujJPK_V7(&m, zapisz("v7.xml", QString::fromUtf8(jpkImportV7Bez))); }, &blad)) << blad.toStdString();
    ASSERT_EQ(m.Wpisy()->Count(), 1);
    auto* pierwszy = dynamic_cast<TWierszVAT*>(m.Wpisy()->GetItem(0));
    ASSERT_NE(pierwszy, nullptr);
    odpowiedzi({true});
    ASSERT_TRUE(uruchom([&] { pierwszy->Wystornuj(); }, &blad)) << blad.toStdString();
    ASSERT_EQ(m.Wpisy()->Count(), 2);

    // FV 7 corrected from 100 + 23 to 200 + 46
    QString poprawiony = QString::fromUtf8(jpkImportV7Bez);
    poprawiony.replace(QStringLiteral("<K_19>100.00</K_19><K_20>23.00</K_20>"), QStringLiteral("<K_19>200.00</K_19><K_20>46.00</K_20>"));
    poprawiony.replace(QStringLiteral("<PodatekNalezny>23.00</PodatekNalezny>"), QStringLiteral("<PodatekNalezny>46.00</PodatekNalezny>"));
    zaproponowane = -1;
    odpowiedzi({true});
    ASSERT_TRUE(uruchom([&] { ImportujJPK_V7(&m, zapisz("v7.xml", poprawiony)); }, &blad)) << blad.toStdString();
    EXPECT_EQ(zaproponowane, 1) << teksty().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(m.Wpisy()->Count(), 3);
    auto* nowy = dynamic_cast<TWierszVAT*>(m.Wpisy()->GetItem(2));
    ASSERT_NE(nowy, nullptr);
    EXPECT_EQ(nowy->Kolumna(kv19), JpkZl("200"));
    EXPECT_EQ(nowy->Kolumna(kv20), JpkZl("46"));
}

TEST_F(JpkImport, V7RefusalsLeaveTheMonthEmpty)
{
    struct Przypadek {
        const char* nazwa;
        QString z, na;
        bool zamkniety;
        const char* komunikat;
    };
    const std::vector<Przypadek> przypadki = {
        {"another firm", "5260250274", "1111111111", false, "Dokument został przygotowany dla podmiotu o innym numerze NIP!"},
        {"another form", ">JPK_VAT<", ">JPK_FA<", false, "Nierozpoznany kod formularza!"},
        {"another month", "<Miesiac>11<", "<Miesiac>10<", false, "Importowany JPK dotyczy innego okresu!"},
        {"no records", "<Ewidencja>", "<Inne>", false, "Nie znaleziono ewidencji!"},
        {"a closed month", "", "", true, "Miesiąc jest już zamknięty!"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QString t = QString::fromUtf8(jpkImportV7Bez);
        if (!p.z.isEmpty()) {
            t.replace(p.z, p.na);
            if (p.z == QLatin1String("<Ewidencja>"))
                t.replace(QStringLiteral("</Ewidencja>"), QStringLiteral("</Inne>"));
        }
        TMiesiacVAT m(0, nullptr);
        m.SetMiesiac(EncodeDateTime(2025, 11, 1));
        m.SetZamkniety(p.zamkniety);
        odpowiedzi({true});
        QString blad;
        EXPECT_FALSE(uruchom([&] { ImportujJPK_V7(&m, zapisz("v7.xml", t)); }, &blad));
        EXPECT_TRUE(blad.startsWith(QString::fromUtf8(p.komunikat))) << blad.toStdString();
        EXPECT_EQ(m.Wpisy()->Count(), 0);
    }
}

// Amounts as the schema's TKwotowy allows them and as it does not, the declared controls against
// the records, an outside entity and a record written twice: each file is read with the right
// values or refused with the record and field named, and a refused file adds nothing.
TEST_F(JpkImport, V7AmountsControlsEntitiesAndRepeatedRecords)
{
    const QString dobry = QString::fromUtf8(jpkImportV7Bez);
    const QString wiersz = dobry.mid(dobry.indexOf(QStringLiteral("<SprzedazWiersz>")),
                                     dobry.indexOf(QStringLiteral("</SprzedazWiersz>")) + 17 - dobry.indexOf(QStringLiteral("<SprzedazWiersz>")));
    QString dwaRazy = dobry;
    dwaRazy.replace(wiersz, wiersz + wiersz);
    dwaRazy = jpkImportPole(jpkImportPole(dwaRazy, QStringLiteral("LiczbaWierszySprzedazy"), QStringLiteral("2")),
                            QStringLiteral("PodatekNalezny"), QStringLiteral("46.00"));
    const QString k19 = QStringLiteral("K_19");
    struct Przypadek {
        const char* nazwa;
        QString plik;
        const char* kwota;       // K_19 read, for a file taken
        const char* komunikat;   // the start of the refusal's second line, empty when taken
    };
    const std::vector<Przypadek> przypadki = {
        {"an ordinary amount", dobry, "100.00", ""},
        {"a plus sign, which the schema allows", jpkImportPole(dobry, k19, QStringLiteral("+100.00")), "100.00", ""},
        {"no decimals", jpkImportPole(dobry, k19, QStringLiteral("100")), "100.00", ""},
        {"blanks around and one decimal", jpkImportPole(dobry, k19, QStringLiteral("\n 100.5 ")), "100.50", ""},
        {"zeros after two decimals", jpkImportPole(dobry, k19, QStringLiteral("100.12000")), "100.12", ""},
        {"a decimal comma", jpkImportPole(dobry, k19, QStringLiteral("100,00")), nullptr,
         "Wiersz sprzedaży nr 1, pole K_19: „100,00” nie jest liczbą w zapisie JPK"},
        {"NaN", jpkImportPole(dobry, k19, QStringLiteral("NaN")), nullptr, "Wiersz sprzedaży nr 1, pole K_19: „NaN” nie jest liczbą"},
        {"an exponent", jpkImportPole(dobry, k19, QStringLiteral("1e3")), nullptr, "Wiersz sprzedaży nr 1, pole K_19: „1e3” nie jest liczbą"},
        {"a thousands blank", jpkImportPole(dobry, k19, QStringLiteral("1 000.00")), nullptr,
         "Wiersz sprzedaży nr 1, pole K_19: „1 000.00” nie jest liczbą"},
        {"five decimals", jpkImportPole(dobry, k19, QStringLiteral("100.12345")), nullptr,
         "Wiersz sprzedaży nr 1, pole K_19: „100.12345” ma za dużo cyfr po kropce (dozwolone najwyżej 2)."},
        {"fifteen digits before the point", jpkImportPole(dobry, k19, QStringLiteral("123456789012345.00")), nullptr,
         "Wiersz sprzedaży nr 1, pole K_19: „123456789012345.00” przekracza największą kwotę"},
        {"an empty amount", jpkImportPole(dobry, k19, QString()), nullptr, "Wiersz sprzedaży nr 1, pole K_19: pole jest puste"},
        {"a tax sum that is no amount", jpkImportPole(dobry, QStringLiteral("PodatekNalezny"), QStringLiteral("23,00")), nullptr,
         "Sumy kontrolne, pole SprzedazCtrl/PodatekNalezny: „23,00” nie jest liczbą"},
        {"seven records declared, one read", jpkImportPole(dobry, QStringLiteral("LiczbaWierszySprzedazy"), QStringLiteral("7")), nullptr,
         "Liczba wierszy sprzedaży podana w pliku (LiczbaWierszySprzedazy) to 7, a plik zawiera 1."},
        {"a count that is no number", jpkImportPole(dobry, QStringLiteral("LiczbaWierszyZakupow"), QStringLiteral("zero")), nullptr,
         "Pole ZakupCtrl/LiczbaWierszyZakupow: „zero” nie jest liczbą wierszy."},
        {"a tax sum other than the records'", jpkImportPole(dobry, QStringLiteral("PodatekNalezny"), QStringLiteral("46.00")), nullptr,
         "Suma podatku należnego podana w pliku (PodatekNalezny) to 46,– zł, a odczytane pozycje dają 23,– zł."},
        {"no purchase controls", QString(dobry).remove(QRegularExpression(QStringLiteral("<ZakupCtrl>.*</ZakupCtrl>"))), nullptr,
         "Brakuje pola ZakupCtrl/LiczbaWierszyZakupow"},
        {"an outside entity as the buyer's name", jpkImportZEncja(dobry, QStringLiteral("NazwaKontrahenta")), nullptr,
         "Plik zawiera deklarację typu dokumentu (<!DOCTYPE>)"},
        {"one record written twice", dwaRazy, "100.00", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        JpkKomunikaty::instance().shown.clear();
        TMiesiacVAT m(0, nullptr);
        m.SetMiesiac(EncodeDateTime(2025, 11, 1));
        odpowiedzi({true});
        QString blad;
        const bool wczytany = uruchom([&] { ImportujJPK_V7(&m, zapisz("v7.xml", p.plik)); }, &blad);
        if (p.kwota) {
            ASSERT_TRUE(wczytany) << blad.toStdString();
            ASSERT_EQ(m.Wpisy()->Count(), 1) << teksty().join('\n').toStdString();
            auto* w = dynamic_cast<TWierszVAT*>(m.Wpisy()->GetItem(0));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->Kolumna(kv19), JpkZl(p.kwota));
            EXPECT_EQ(w->Kolumna(kv20), JpkZl("23.00"));
            EXPECT_EQ(w->NazwaKontrahenta(), QStringLiteral("Żabka"));
            EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Zakończyłem import pliku JPK"))) << teksty().last().toStdString();
        } else {
            EXPECT_FALSE(wczytany);
            const QStringList linie = blad.split(QStringLiteral("\r\n"));
            ASSERT_GE(linie.size(), 2) << blad.toStdString();
            EXPECT_TRUE(linie[0].trimmed() == QStringLiteral("Nie zaimportowano pliku JPK_V7.") ||
                        linie[0].trimmed() == QStringLiteral("Nie mogę odczytać pliku JPK_V7."))
                << blad.toStdString();
            EXPECT_TRUE(linie[1].startsWith(QString::fromUtf8(p.komunikat))) << blad.toStdString();
            EXPECT_EQ(m.Wpisy()->Count(), 0);
            for (const QString& t : teksty())
                EXPECT_FALSE(t.startsWith(QStringLiteral("Zakończyłem import"))) << t.toStdString();
        }
    }
    // the record written twice is named and counted
    EXPECT_TRUE(teksty().join('\n').contains(QStringLiteral("Wiersz sprzedaży nr 2 (FV 7) powtarza wiersz sprzedaży nr 1.")))
        << teksty().join('\n').toStdString();
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("- Wpisów powtórzonych w pliku (dodanych raz): 1"))) << teksty().last().toStdString();
}

// ---- JPK_FA ----

class JpkImportFA : public JpkImport {
protected:
    void TearDown() override
    {
        lista.reset();
        dokumenty.clear();
        JpkImport::TearDown();
    }
    TFaktura* faktura(const char* numer, TDateTime data, std::initializer_list<std::tuple<const char*, const char*, const char*>> linie)
    {
        auto* f = dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr));
        f->SetNumer(QString::fromUtf8(numer));
        f->SetDataWystawienia(data);
        f->SetDataSprzedazy(data);
        f->Nabywca()->SetFirma(QStringLiteral("Kowalski Sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("7251801126"));
        f->Sprzedawca()->SetFirma(QStringLiteral("Żuraw i Wspólnicy"));
        f->Sprzedawca()->SetNIP(QStringLiteral("5260250274"));
        for (const auto& [ilosc, cena, stawka] : linie) {
            auto* t = new TTowar(0, f);
            t->SetNazwa(QStringLiteral("towar"));
            t->SetIlosc(JpkZl(ilosc));
            t->SetCena(JpkZl(cena));
            t->SetStawkaVAT(JpkZl(stawka));
            f->DodajPozycje(t);
        }
        f->SetWynikiAktualne(false);
        dokumenty.emplace_back(f);
        return f;
    }
    QString plikFA()
    {
        lista = std::make_unique<TwoxTempList>();
        for (auto& d : dokumenty)
            lista->Add(d.get());
        const QString p = folder + QStringLiteral("JPK_FA_import.xml");
        TEksport_JPK e;
        GenerujJPK_FA(*lista, p, false, EncodeDateTime(2025, 10, 1), EncodeDateTime(2025, 10, 31), e);
        return p;
    }
    static int ZywychFaktur()
    {
        int n = 0;
        for (int i = 0; i < BazaFaktur()->Count(); ++i)
            if (BazaFaktur()->GetItem(i) && !BazaFaktur()->GetItem(i)->GetUsuniety())
                ++n;
        return n;
    }
    std::vector<std::unique_ptr<TFaktura>> dokumenty;
    std::unique_ptr<TwoxTempList> lista;
};

TEST_F(JpkImportFA, WrittenFileImportsWithTheSameNumbersAndTotals)
{
    const TDateTime d = EncodeDateTime(2025, 10, 15);
    faktura("FV 1/10", d, {{"3", "19.99", "23"}, {"1", "100", "8"}});
    faktura("FV 2/10", d + 1, {{"2", "50", "-1"}, {"0.125", "8", "5"}});
    const QString plik = plikFA();
    odpowiedzi({true});
    int dodane = -1;
    QString blad;
    ASSERT_TRUE(uruchom([&] { dodane = ImportujJPK_FA(plik); }, &blad)) << blad.toStdString();
    EXPECT_EQ(dodane, 2) << teksty().join('\n').toStdString();
    for (auto& o : dokumenty) {
        auto* z = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgNumeru(o->Numer()));
        ASSERT_NE(z, nullptr) << o->Numer().toStdString();
        EXPECT_EQ(z->Netto(), o->Netto());
        EXPECT_EQ(z->VAT(), o->VAT());
        EXPECT_EQ(z->Brutto(), o->Brutto());
        EXPECT_EQ(z->IlePozycji(), o->IlePozycji());
    }

    odpowiedzi({true});
    zaproponowane = -1;
    ASSERT_TRUE(uruchom([&] { dodane = ImportujJPK_FA(plik); }));
    EXPECT_EQ(dodane, 0);
    EXPECT_EQ(zaproponowane, -1) << "stored invoices are never offered";
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("2 faktury już były zapisane w aplikacji"))) << teksty().last().toStdString();
}

TEST_F(JpkImportFA, PrefixedAndPlainFilesReadAlikeAndRatesKeepTheirCodes)
{
    const TDateTime d = EncodeDateTime(2025, 10, 15);
    faktura("FV 3/10", d, {{"1", "100", "-2"}, {"1", "100", "-4"}, {"1", "100", "-1"}});
    const QString plik = plikFA();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString zPrefiksami = QString::fromUtf8(f.readAll());
    f.close();
    // Every element without a prefix gets "tns:", the default namespace goes.
    QString wszystkie = zPrefiksami;
    wszystkie.replace(QRegularExpression(QStringLiteral("<(/?)(?![?!])(?![a-z]+:)([A-Za-z_])")), QStringLiteral("<\\1tns:\\2"));
    wszystkie.replace(QRegularExpression(QStringLiteral(" xmlns=\"[^\"]*\"")), QString());
    uzytkownik->Dane()->SetNIP(QStringLiteral("526-025-02-74"));
    QList<QList<Currency>> stawki;
    int wariant = 0;
    for (QString t : {zPrefiksami, wszystkie}) {
        const QString numer = QStringLiteral("FV 3/10/%1").arg(++wariant);
        t.replace(QStringLiteral("FV 3/10"), numer);
        odpowiedzi({true});
        QString blad;
        int dodane = 0;
        ASSERT_TRUE(uruchom([&] { dodane = ImportujJPK_FA(zapisz("fa.xml", t)); }, &blad)) << blad.toStdString();
        ASSERT_EQ(dodane, 1) << teksty().join('\n').toStdString();
        auto* z = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgNumeru(numer));
        ASSERT_NE(z, nullptr);
        QList<Currency> s;
        for (int i = 0; i < z->IlePozycji(); ++i)
            s << z->Pozycja(i)->StawkaVAT();
        stawki << s;
    }
    EXPECT_EQ(stawki[0], (QList<Currency>{Currency::fromInt(-2), Currency::fromInt(-4), Currency::fromInt(-1)}));
    EXPECT_EQ(stawki[0], stawki[1]);
}

TEST_F(JpkImportFA, RefusalsOfFormFirmAndEmptyFiles)
{
    faktura("FV 4/10", EncodeDateTime(2025, 10, 15), {{"1", "10", "23"}});
    QFile f(plikFA());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString dobry = QString::fromUtf8(f.readAll());
    struct Przypadek {
        const char* nazwa, *z, *na, *komunikat;
    };
    const Przypadek przypadki[] = {
        {"a JPK_VAT file", ">JPK_FA<", ">JPK_VAT<", "Nierozpoznany kod lub wariant formularza!"},
        {"variant 2", "JPK_FA (4)", "JPK_FA (2)", "Nierozpoznany kod lub wariant formularza!"},
        {"another firm", "<tns:NIP>5260250274", "<tns:NIP>1111111111", "Nie mogę zaimportować tego JPK. Jest dla innej firmy!"},
        {"no invoices counted", "<LiczbaFaktur>1<", "<LiczbaFaktur>0<", "Nie mogę zaimportować tego JPK. Jest pusty."},
        {"not XML", "</JPK>", "", "Nie mogę odczytać pliku JPK_FA."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QString t = dobry;
        t.replace(QString::fromUtf8(p.z), QString::fromUtf8(p.na));
        QString blad;
        EXPECT_FALSE(uruchom([&] { ImportujJPK_FA(zapisz("zly.xml", t)); }, &blad));
        EXPECT_TRUE(blad.startsWith(QString::fromUtf8(p.komunikat))) << blad.toStdString();
    }
    EXPECT_EQ(BazaFaktur()->Count(), 0);
}


// The same for JPK_FA, on a file the program writes: amounts of the invoice and of its line in
// forms the schema allows and does not, controls that disagree, an outside entity. A refusal
// names the invoice or line and the field, reports nothing as added and stores nothing.
TEST_F(JpkImportFA, AmountsControlsAndEntitiesEitherReadRightOrRefuseTheFile)
{
    faktura("FV 5/10", EncodeDateTime(2025, 10, 15), {{"2", "10", "23"}});
    QFile f(plikFA());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString dobry = QString::fromUtf8(f.readAll());
    ASSERT_TRUE(dobry.contains(QStringLiteral(">24.60<"))) << dobry.toStdString();
    struct Przypadek {
        const char* nazwa;
        QString plik;
        const char* komunikat;   // the start of the refusal's second line, empty when taken
    };
    const std::vector<Przypadek> przypadki = {
        {"an ordinary file", dobry, ""},
        {"a quantity with six decimals of zeros", jpkImportPole(dobry, QStringLiteral("P_8B"), QStringLiteral("2.000000")), ""},
        {"a gross total with a decimal comma", jpkImportPole(dobry, QStringLiteral("P_15"), QStringLiteral("24,60")),
         "Faktura nr 1, pole P_15: „24,60” nie jest liczbą w zapisie JPK"},
        {"a VAT of NaN", jpkImportPole(dobry, QStringLiteral("P_14_1"), QStringLiteral("NaN")),
         "Faktura nr 1 (FV 5/10), pole P_14_1: „NaN” nie jest liczbą"},
        {"a net of a comma", jpkImportPole(dobry, QStringLiteral("P_13_1"), QStringLiteral("20,00")),
         "Faktura nr 1 (FV 5/10), pole P_13_1: „20,00” nie jest liczbą"},
        {"a line value as an exponent", jpkImportPole(dobry, QStringLiteral("P_11"), QStringLiteral("2e1")),
         "Wiersz faktury nr 1, pole P_11: „2e1” nie jest liczbą"},
        {"a unit price with three decimals", jpkImportPole(dobry, QStringLiteral("P_9A"), QStringLiteral("10.001")),
         "Wiersz faktury nr 1 (FV 5/10), pole P_9A: „10.001” ma za dużo cyfr po kropce (dozwolone najwyżej 2)."},
        {"a quantity of seven decimals", jpkImportPole(dobry, QStringLiteral("P_8B"), QStringLiteral("2.0000001")),
         "Wiersz faktury nr 1 (FV 5/10), pole P_8B: „2.0000001” ma za dużo cyfr po kropce (dozwolone najwyżej 6)."},
        {"a quantity finer than the program keeps", jpkImportPole(dobry, QStringLiteral("P_8B"), QStringLiteral("2.000001")),
         "Wiersz faktury nr 1 (FV 5/10), pole P_8B: „2.000001”: program zapisuje kwoty i ilości z dokładnością do 4 miejsc po przecinku."},
        {"seven invoices declared, one in the file", jpkImportPole(dobry, QStringLiteral("LiczbaFaktur"), QStringLiteral("7")),
         "Liczba faktur podana w pliku (LiczbaFaktur) to 7, a plik zawiera 1."},
        {"a declared value of the invoices other than theirs", jpkImportPole(dobry, QStringLiteral("WartoscFaktur"), QStringLiteral("99.00")),
         "Wartość faktur podana w pliku (WartoscFaktur) to 99,– zł, a odczytane pozycje dają 24,60 zł."},
        {"two lines declared, one in the file", jpkImportPole(dobry, QStringLiteral("LiczbaWierszyFaktur"), QStringLiteral("2")),
         "Liczba wierszy faktur podana w pliku (LiczbaWierszyFaktur) to 2, a plik zawiera 1."},
        {"an outside entity as the buyer", jpkImportZEncja(dobry, QStringLiteral("P_3A")),
         "Plik zawiera deklarację typu dokumentu (<!DOCTYPE>)"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (*p.komunikat)
            ASSERT_NE(p.plik, dobry) << "the case changes the file";
        JpkKomunikaty::instance().shown.clear();
        odpowiedzi({true});
        QString blad;
        int dodane = -1;
        const bool wczytany = uruchom([&] { dodane = ImportujJPK_FA(zapisz("fa.xml", p.plik)); }, &blad);
        if (!*p.komunikat) {
            ASSERT_TRUE(wczytany) << blad.toStdString();
            EXPECT_EQ(dodane, 1) << teksty().join('\n').toStdString();
            auto* z = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgNumeru(QStringLiteral("FV 5/10")));
            ASSERT_NE(z, nullptr);
            EXPECT_EQ(z->Netto(), JpkZl("20.00"));
            EXPECT_EQ(z->VAT(), JpkZl("4.60"));
            EXPECT_EQ(z->Pozycja(0)->Ilosc(), JpkZl("2"));
            EXPECT_TRUE(teksty().last().contains(QStringLiteral("Dodano: 1 faktura"))) << teksty().last().toStdString();
            // the next case starts with no live invoice of that number
            odpowiedzi({true});
            BazaFaktur()->UsunObiekt(z, true);
        } else {
            EXPECT_FALSE(wczytany);
            const QStringList linie = blad.split(QStringLiteral("\r\n"));
            ASSERT_GE(linie.size(), 2) << blad.toStdString();
            EXPECT_TRUE(linie[0].trimmed() == QStringLiteral("Nie zaimportowano pliku JPK_FA.") ||
                        linie[0].trimmed() == QStringLiteral("Nie mogę odczytać pliku JPK_FA."))
                << blad.toStdString();
            EXPECT_TRUE(linie[1].startsWith(QString::fromUtf8(p.komunikat))) << blad.toStdString();
            for (const QString& t : teksty())
                EXPECT_FALSE(t.contains(QStringLiteral("Dodano:"))) << t.toStdString();
        }
        EXPECT_EQ(ZywychFaktur(), 0);
    }
}

// The progress may be stopped: while the file is read nothing is stored; while the chosen
// invoices are stored, the ones stored so far stay and the message says how many.
// The records-only JPK_V7 of the invoices a window lists: asked first, one month only, the
// proposed name of the version and the month, the listed sales in the file and the stored VAT
// register left as it was.
TEST_F(JpkImportFA, RecordsOnlyExportOfListedInvoicesLeavesTheRegisterAlone)
{
    faktura("FV/1/03/2026", EncodeDateTime(2026, 3, 6), {{"1", "200", "23"}});
    faktura("FV/2/03/2026", EncodeDateTime(2026, 3, 20), {{"2", "50", "8"}});
    TwoxTempList l;
    for (auto& d : dokumenty)
        l.Add(d.get());
    const TDateTime od = EncodeDateTime(2026, 3, 1), doDnia = EncodeDateTime(2026, 3, 31);
    const QString plik = folder + QStringLiteral("ewidencja_z_listy.xml");
    struct {
        const char* opis;
        std::initializer_list<bool> odpowiedzi;
        TDateTime od, doDnia;
        bool zapisany;
        const char* komunikat;
    } przypadki[] = {
        {"refused question", {false}, od, doDnia, false, "Czy na pewno chcesz przygotować JPK_V7 zawierający wyłącznie część ewidencyjną?"},
        {"two months", {true}, od, EncodeDateTime(2026, 4, 30), false, "Eksport jest możliwy tylko za pojedynczy miesiąc."},
        {"one month", {true, false}, od, doDnia, true, "Wygenerowałem część ewidencyjną JPK_V7 (JPK_VAT)."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QFile::remove(plik);
        QString proponowany;
        FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
            proponowany = r.fileName;
            return plik;
        };
        JpkKomunikaty::instance().odpowiedzi.clear();
        odpowiedzi(p.odpowiedzi);
        auto jpk = TJPK_V7::CreateWersja(2);
        TEksport_JPK e;
        jpk->EksportujEwidencje(l, e, p.od, p.doDnia);
        FileDialogHook = nullptr;
        EXPECT_TRUE(teksty().join(QLatin1Char('\n')).contains(QString::fromUtf8(p.komunikat))) << teksty().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(QFileInfo::exists(plik), p.zapisany);
        // the documents go into a month of the export's own, never into a stored month
        for (int i = 0; i < BazaRejestruVAT()->Count(); ++i)
            if (auto* m = dynamic_cast<TMiesiacVAT*>(BazaRejestruVAT()->GetItem(i)))
                EXPECT_EQ(m->Wpisy()->Count(), 0) << m->NazwaMiesiaca().toStdString();
        if (!p.zapisany) {
            EXPECT_TRUE(proponowany.isEmpty()) << "no file is proposed";
            continue;
        }
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^JPK_V7M \\(3\\) 20260301 20260331_\\{[0-9A-F-]{36}\\}_ewidencja\\.xml$"))
                        .match(proponowany)
                        .hasMatch())
            << proponowany.toStdString();
        EXPECT_TRUE(e.Wygenerowany);
        EXPECT_TRUE(zgodnyZeSchematem(plik));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(f.readAll());
        for (const char* numer : {"FV/1/03/2026", "FV/2/03/2026"})
            EXPECT_TRUE(xml.contains(QString::fromLatin1(numer))) << numer;
        EXPECT_FALSE(xml.contains(QStringLiteral("<Deklaracja"))) << "the records part only";
    }
}

TEST_F(JpkImportFA, StoppingTheProgressStoresNothingOrWhatItSays)
{
    const TDateTime d = EncodeDateTime(2025, 10, 15);
    faktura("FV 6/10", d, {{"1", "10", "23"}});
    faktura("FV 7/10", d, {{"1", "20", "23"}});
    const QString plik = plikFA();
    struct Przypadek {
        const char* etap;
        const char* komunikat;
    };
    int otwarte = 0;
    JPKImportHooks.KoniecPostepu = [&otwarte] { otwarte = 0; };
    for (const Przypadek& p : {Przypadek{"Czytam faktury z pliku JPK_FA", "Przerwano import pliku JPK_FA.\r\nNie dodano żadnych faktur."},
                               Przypadek{"Czytam wiersze faktur z pliku JPK_FA", "Przerwano import pliku JPK_FA.\r\nNie dodano żadnych faktur."},
                               Przypadek{"Zapisuję faktury", "Przerwano zapisywanie faktur z pliku JPK_FA.\r\nZapisano 0 z 2 wybranych; pozostałych nie dodano."}}) {
        SCOPED_TRACE(p.etap);
        QStringList etapy;
        JPKImportHooks.Postep = [&](int, int, const QString& tekst) {
            otwarte = 1;
            if (etapy.isEmpty() || etapy.last() != tekst)
                etapy << tekst;
            return tekst != QString::fromUtf8(p.etap);
        };
        odpowiedzi({true});
        int dodane = -1;
        QString blad;
        ASSERT_TRUE(uruchom([&] { dodane = ImportujJPK_FA(plik); }, &blad)) << blad.toStdString();
        EXPECT_EQ(dodane, 0);
        EXPECT_EQ(teksty().last().split(QStringLiteral(" \r\n")).join(QStringLiteral("\r\n")), QString::fromUtf8(p.komunikat));
        EXPECT_EQ(etapy.last(), QString::fromUtf8(p.etap));
        EXPECT_EQ(otwarte, 0) << "the progress window is closed";
        EXPECT_EQ(ZywychFaktur(), 0);
    }
}

} // namespace

// Files from the accountant read back: the records-only JPK_V7 into a VAT month, JPK_FA into
// sales invoices. Round trips go through the program's own writers; small hand-made files show
// the prefixes a file may use and the refusals.
#include "JpkFixture.h"

#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "jpk/woxJPK_FA.h"
#include "jpk/woxJPK_FAImport.h"
#include "jpk/woxJPK_Import.h"
#include "jpk/woxJPK_V7Import.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "tax/woxDef_WierszVAT.h"

#include <QFile>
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
        TWierszVAT* s = wiersz(m, {{kv19, "1000"}, {kv20, "230"}}, true, false, QStringLiteral("05 TP"));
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
        odpowiedzi({true});
        ASSERT_TRUE(uruchom([&] { ImportujJPK_V7(&pusty, plik); }, &blad)) << blad.toStdString();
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
    EXPECT_EQ(wyniki[0][0][5], QStringLiteral("05 TP"));
    EXPECT_EQ(wyniki[0][0][1], QStringLiteral("Żabka"));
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

} // namespace

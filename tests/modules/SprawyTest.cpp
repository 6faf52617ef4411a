// A law office's cases on the documents' fixture (15 June 2026): the status text, the parties
// written only when filled, the shared fee and monthly rate, the inner lists with their counts,
// the cases' list by period, archive mark and filter, and the numbering series.
#include "DokumentyFixture.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxIndeks.h"
#include "core/woxStream.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/woxDef_Sprawy.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

TDateTime sprDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

class SprawyTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujSprawy();
    }
    void TearDown() override
    {
        for (int numer : {BazaSprawNumer, BazaTerminarzaNumer, BazaDokumentowNumer})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        DokumentyTest::TearDown();
    }
    static QByteArray rekord(T_WoxBaseObject* o)
    {
        TwoxStream s;
        s.WriteObject(o);
        return s.Data();
    }
    static std::unique_ptr<TSprawa> odczyt(const QByteArray& zapis)
    {
        TwoxStream s(zapis);
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        auto* sp = dynamic_cast<TSprawa*>(o.get());
        if (sp)
            o.release();
        return std::unique_ptr<TSprawa>(sp);
    }
    TSprawa* sprawa(const char* numer, TDateTime wplyw, const char* klient = "Kowalski")
    {
        auto* s = new TSprawa();
        s->SetNumer(QString::fromUtf8(numer));
        s->SetDataWplywu(wplyw);
        s->Klient()->SetNazwisko(QString::fromUtf8(klient));
        BazaSpraw()->AddItem(s);
        return s;
    }
};

} // namespace

TEST_F(SprawyTest, StatusJednaLiniaNaKazdaFlage)
{
    struct Przypadek {
        void (TSprawa::*ustaw)(bool);
        const char* linia;
    };
    const Przypadek kolejnosc[] = {
        {&TSprawa::SetArchiwalna, "archiwalna"}, {&TSprawa::SetRozliczono, "rozliczono"},
        {&TSprawa::SetZakonczona, "zakończona"}, {&TSprawa::SetUmorzone, "umorzone"},
        {&TSprawa::SetPozytywnie, "pozytywnie"}, {&TSprawa::SetApelacja, "apelacja"},
        {&TSprawa::SetzUrzedu, "z urzędu"},      {&TSprawa::SetBedzieApelacja, "będzie apelacja"},
    };
    TSprawa pusta;
    EXPECT_EQ(pusta.Status(), QString());
    for (const auto& p : kolejnosc) {
        TSprawa s;
        (s.*p.ustaw)(true);
        EXPECT_EQ(s.Status(), QString::fromUtf8(p.linia));
    }
    TSprawa dwie;
    dwie.SetApelacja(true);
    dwie.SetZakonczona(true);
    EXPECT_EQ(dwie.Status(), QStringLiteral("zakończona\r\napelacja"));
    TSprawa wszystkie;
    QStringList linie;
    for (const auto& p : kolejnosc) {
        (wszystkie.*p.ustaw)(true);
        linie << QString::fromUtf8(p.linia);
    }
    EXPECT_EQ(wszystkie.Status(), linie.join(QStringLiteral("\r\n")));
    // the published value the list window reads
    EXPECT_EQ(dwie.GetPropValueText(QStringLiteral("Status")), dwie.Status());
}

TEST_F(SprawyTest, StronaZapisanaTylkoGdyWypelniona)
{
    TSprawa s;
    s.Klient()->SetFirma(QStringLiteral("Klient Łódź"));
    const QByteArray bezStron = rekord(&s);

    s.Sad()->SetFirma(QStringLiteral("Sąd Rejonowy w Łodzi"));
    s.Komornik()->SetNazwisko(QStringLiteral("Komorniczak"));
    const QByteArray zeStronami = rekord(&s);
    EXPECT_TRUE(s._JestSad());
    EXPECT_TRUE(s._JestKomornik());
    EXPECT_FALSE(s._JestOrgan());
    EXPECT_GT(zeStronami.size(), bezStron.size());
    {
        std::unique_ptr<TSprawa> w = odczyt(zeStronami);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Klient()->Firma(), QStringLiteral("Klient Łódź"));
        EXPECT_EQ(w->Sad()->Firma(), QStringLiteral("Sąd Rejonowy w Łodzi"));
        EXPECT_EQ(w->Komornik()->Nazwisko(), QStringLiteral("Komorniczak"));
        EXPECT_TRUE(IsDaneEmpty(w->Organ()));
        EXPECT_TRUE(IsDaneEmpty(w->DrugaStrona()));
        EXPECT_EQ(rekord(w.get()), zeStronami);

        // clearing the court again and saving clears its flag; the reloaded court is empty
        TwoxStream s2(zeStronami);
        auto o = s2.ReadObject(nullptr);
        auto* ponownie = dynamic_cast<TSprawa*>(o.get());
        ASSERT_NE(ponownie, nullptr);
        ponownie->Sad()->SetFirma(QString());
        const QByteArray bezSadu = rekord(ponownie);
        EXPECT_FALSE(ponownie->_JestSad());
        std::unique_ptr<TSprawa> w2 = odczyt(bezSadu);
        ASSERT_TRUE(w2);
        EXPECT_TRUE(IsDaneEmpty(w2->Sad()));
        EXPECT_EQ(w2->Komornik()->Nazwisko(), QStringLiteral("Komorniczak"));
    }

    // a reload into the same object leaves a party no longer stored empty
    s.Sad()->SetFirma(QString());
    s.Komornik()->SetNazwisko(QString());
    const QByteArray pusty = rekord(&s);
    EXPECT_EQ(pusty, bezStron);
    std::unique_ptr<TSprawa> w = odczyt(zeStronami);
    TwoxStream body;
    s.SaveToStream(body);
    body.Seek(0);
    w->LoadFromStream(body);
    EXPECT_TRUE(IsDaneEmpty(w->Sad()));
    EXPECT_TRUE(IsDaneEmpty(w->Komornik()));
}

TEST_F(SprawyTest, OplataToStawkaMiesiecznaIListyWewnetrzne)
{
    auto* s = sprawa("S/7/2026", sprDzien(2026, 6, 1));
    s->SetStawkaMiesieczna(Kw("1500"));
    EXPECT_EQ(s->Oplata(), Kw("1500"));
    s->SetOplata(Kw("99.99"));
    EXPECT_EQ(s->StawkaMiesieczna(), Kw("99.99"));
    s->SetStawkaGodzinowa(Kw("250"));
    EXPECT_EQ(s->Oplata(), Kw("99.99"));

    EXPECT_EQ(s->DataWplywu(), sprDzien(2026, 6, 1));
    EXPECT_EQ(TSprawa().DataWplywu(), Date());
    for (int i = 0; i < 2; ++i) {
        TTerminarz* t = TTerminarz::CreateNaDzien(1, sprDzien(2026, 6, 20 + i), s);
        t->SetCo(QStringLiteral("Rozprawa %1").arg(i + 1));
        s->Terminy()->Add(t);
    }
    EXPECT_EQ(s->IlePism(), 0);
    EXPECT_EQ(s->IleTerminow(), 2);
    auto* pismo = new TDokument(1, s);
    pismo->SetNazwa(QStringLiteral("Pozew"));
    s->Pisma()->Add(pismo);
    EXPECT_EQ(s->IlePism(), 1);
    EXPECT_EQ(s->IlePoswiadczen(), 0);
    // every party filled, each with its own name, so that their order shows
    for (int i = 0; i < TSprawa::LiczbaStron; ++i)
        s->Strona(i)->SetFirma(QStringLiteral("Strona %1").arg(i));
    const QByteArray zapis = rekord(s);
    if (qEnvironmentVariableIsSet("WOX_ZAPISZ_ZIARNA")) {
        QDir().mkpath(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/terminarz"));
        QFile f(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/terminarz/sprawa"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(zapis);
    }

    std::unique_ptr<TSprawa> w = odczyt(zapis);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->IlePism(), 1);
    EXPECT_EQ(w->IleTerminow(), 2);
    EXPECT_EQ(w->Oplata(), Kw("99.99"));
    for (int i = 0; i < TSprawa::LiczbaStron; ++i) {
        EXPECT_TRUE(w->JestStrona(i)) << i;
        EXPECT_EQ(w->Strona(i)->Firma(), QStringLiteral("Strona %1").arg(i));
    }
    EXPECT_TRUE(w->_JestOrgan() && w->_JestDruga() && w->_JestTrzecia() && w->_JestSad() && w->_JestProkuratura()
                && w->_JestKomornik());
    auto* termin = dynamic_cast<TTerminarz*>(w->Terminy()->GetItem(1));
    ASSERT_NE(termin, nullptr);
    EXPECT_EQ(termin->Co(), QStringLiteral("Rozprawa 2"));
    EXPECT_EQ(termin->GetWlasciciel(), w.get());
    EXPECT_EQ(termin->GetIndeks(), w->GetIndeks()) << "a reloaded deadline stands for its case";
    EXPECT_EQ(dynamic_cast<TDokument*>(w->Pisma()->GetItem(0))->Nazwa(), QStringLiteral("Pozew"));
    EXPECT_EQ(w->GetIndeks()->Numer, QStringLiteral("S/7/2026"));
    EXPECT_EQ(w->GetIndeks()->Data, sprDzien(2026, 6, 1));
}

TEST_F(SprawyTest, LoadSprawyWgOkresuArchiwumIFiltra)
{
    sprawa("S/1", sprDzien(2026, 5, 10), "Nowak");
    sprawa("S/2", sprDzien(2026, 6, 10), "Kowalski");
    TSprawa* archiwalna = sprawa("S/3", sprDzien(2026, 6, 12), "Wiśniewski");
    archiwalna->SetArchiwalna(true);
    TSprawa* staraArchiwalna = sprawa("S/4", sprDzien(2020, 1, 1), "Nowak");
    staraArchiwalna->SetArchiwalna(true);
    sprawa("S/5", sprDzien(2026, 6, 14), "Usunięty")->SetUsuniety(true);
    TSprawa* opisana = sprawa("S/6", sprDzien(2026, 6, 15), "Zieliński");
    opisana->SetOpis(QStringLiteral("Spadek po dziadku"));

    auto numery = [](TwoxTempList& l) {
        QStringList n;
        for (int i = 0; i < l.Count(); ++i)
            n << dynamic_cast<TSprawa*>(l.GetItem(i))->Numer();
        return n;
    };
    TwoxTempList lista;
    struct Przypadek {
        const char* opis;
        const char* filtr;
        bool archiwalne;
        TDateTime od, doDnia;
        QStringList numery;
    };
    const Przypadek przypadki[] = {
        {"bez archiwalnych, bez okresu", "", false, 0, 0, {"S/1", "S/2", "S/6"}},
        {"z archiwalnymi, bez okresu", "", true, 0, 0, {"S/1", "S/2", "S/3", "S/4", "S/6"}},
        {"czerwiec z archiwalnymi", "", true, sprDzien(2026, 6, 1), sprDzien(2026, 6, 30), {"S/2", "S/3", "S/6"}},
        {"czerwiec bez archiwalnych", "", false, sprDzien(2026, 6, 1), sprDzien(2026, 6, 30), {"S/2", "S/6"}},
        {"klient po nazwisku", "nowak", true, 0, 0, {"S/1", "S/4"}},
        {"własny opis", "spadek", false, 0, 0, {"S/6"}},
        {"nic nie pasuje", "brak-takiego", true, 0, 0, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(TSprawa::LoadSprawy(&lista, QString::fromUtf8(p.filtr), p.archiwalne, p.od, p.doDnia), p.numery.size());
        EXPECT_EQ(numery(lista), p.numery);
    }
}

TEST_F(SprawyTest, NowaSprawaBierzeNumerZSerii)
{
    TSprawa s;
    const QString pierwszy = s.GetKolejnyNumer();
    EXPECT_FALSE(pierwszy.isEmpty());
    auto* zapisana = sprawa("", sprDzien(2026, 6, 15));
    zapisana->SetNumer(pierwszy);
    TSprawa nastepna;
    const QString drugi = nastepna.GetKolejnyNumer();
    EXPECT_NE(drugi, pierwszy);
}

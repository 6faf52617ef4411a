// The import of old consumption records into meters: one meter per premises and medium with a
// reading per record, a second cold-water meter kept as replaced, the records marked so that a
// second run converts nothing, also after the stores are read again from their files.
#include "WspolnotyFixture.h"
#include "AwariaZapisu.h"
#include "AwariePlikow.h"
#include "core/woxStream.h"
#include "modules/housing/woxImportLicznikow.h"

#include <QFile>

namespace {

// Text that no packing makes short: a store file that holds it stays as large as the text.
QString tekstBezPowtorzen(int znakow)
{
    QString t;
    t.reserve(znakow);
    quint32 x = 12345;
    for (int i = 0; i < znakow; ++i) {
        x = x * 1103515245u + 12345u;
        t += QChar(u'a' + char16_t((x >> 16) % 26));
    }
    return t;
}

QString pokazaneTeksty()
{
    QString t;
    for (const platform::MessageRequest& m : ScriptedMessages::instance().shown)
        t += m.text + QLatin1Char('\n');
    return t;
}

T_staryOdczytZuzycia* staryOdczyt(TLokal* l, TDateTime data, const char* zw, const char* cw, const char* co)
{
    auto* s = new T_staryOdczytZuzycia(0, l);
    s->SetGUID_Lokalu(l->sGUID());
    s->SetData(data);
    s->Set_ZW(Kw(zw));
    s->Set_CW(Kw(cw));
    s->Set_CO(Kw(co));
    l->StareOdczyty()->Add(s);
    l->SetModified(true);
    return s;
}

QList<TLicznik*> licznikiLokalu(TLokal* l, int rodzaj)
{
    QList<TLicznik*> wynik;
    TBazaX1* b = BazaLicznikow();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* m = dynamic_cast<TLicznik*>(b->GetItem(i)); m && !m->GetUsuniety() && m->GUID_Lokalu() == l->sGUID() &&
                                                                int(m->Rodzaj()) == rodzaj)
            wynik << m;
    return wynik;
}

// The community read again from the files: the housing stores are dropped and reopened.
TWspolnota* wspolnotaZPlikow(const QString& guid)
{
    for (int numer : {43, 45, 47, 49})
        delete BazaX1WgNumeru(numer);
    for (int i = 0; i < BazaWspolnot()->Count(); ++i)
        if (BazaWspolnot()->GetItem(i)->sGUID() == guid)
            return static_cast<TWspolnota*>(BazaWspolnot()->GetItem(i));
    return nullptr;
}

} // namespace

using ImportLicznikowTest = WspolnotyTest;

TEST_F(ImportLicznikowTest, KazdyWpisDajeOdczytKazdemuZTrzechLicznikow)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1");
    TLokal* b = lokal(w, "2");
    lokal(w, "3");
    // premises 1 already has a cold-water meter in service
    TLicznik* zw = TLicznik::CreateDlaLokalu(a, rlZW);
    zw->SetCzynny(true);
    BazaLicznikow()->AddItem(zw);
    T_staryOdczytZuzycia* a1 = staryOdczyt(a, dzien(2024, 1, 31), "10", "0", "5");
    staryOdczyt(a, dzien(2024, 2, 29), "14", "3", "9");
    staryOdczyt(b, dzien(2024, 1, 31), "7", "2", "1");
    // a deleted record and one carried over for hot water are not converted for that
    T_staryOdczytZuzycia* usuniety = staryOdczyt(b, dzien(2024, 3, 31), "9", "9", "9");
    usuniety->SetUsuniety(true);
    T_staryOdczytZuzycia* przeniesiony = staryOdczyt(b, dzien(2024, 2, 29), "8", "4", "2");
    przeniesiony->SetPrzeniesione(rlCW, true);

    const TImportStarychOdczytow p = PoliczStareOdczyty(*w);
    EXPECT_EQ(p.Odczytow[1], 4);
    EXPECT_EQ(p.Odczytow[2], 3);
    EXPECT_EQ(p.Odczytow[3], 4);
    EXPECT_EQ(p.Licznikow[1], 2);
    EXPECT_EQ(p.Licznikow[2], 2);
    EXPECT_EQ(p.Licznikow[3], 2);

    const TImportStarychOdczytow r = ImportujStareOdczyty(*w);
    EXPECT_EQ(r.Lokali, 2);
    EXPECT_EQ(r.RazemLicznikow(), 6);
    EXPECT_EQ(r.RazemOdczytow(), 11);

    // the second cold-water meter of premises 1 carries the old readings out of service
    const QList<TLicznik*> zimne = licznikiLokalu(a, rlZW);
    ASSERT_EQ(zimne.size(), 2);
    TLicznik* nowy = zimne[0] == zw ? zimne[1] : zimne[0];
    EXPECT_TRUE(zw->Czynny());
    EXPECT_FALSE(nowy->Czynny());
    EXPECT_TRUE(nowy->Wymieniony());
    EXPECT_TRUE(nowy->_Import());
    EXPECT_FALSE(nowy->Zbiorczy());
    ASSERT_EQ(nowy->IleOdczytow(), 2);
    auto* o1 = static_cast<TOdczytLicznika*>(nowy->ListaOdczytow()->GetItem(0));
    EXPECT_EQ(o1->DataOdczytu(), dzien(2024, 1, 31));
    EXPECT_EQ(o1->Stan(), Kw("10"));
    EXPECT_TRUE(o1->_Importowany());
    EXPECT_EQ(o1->GUIDstaregoZ(), a1->sGUID());
    EXPECT_EQ(a1->GUIDLicznika(rlZW), nowy->sGUID());
    EXPECT_TRUE(a1->Przeniesione(rlZW));

    // the other media get meters in service; a zero value still makes its reading
    for (int rodzaj : {rlCW, rlCO}) {
        const QList<TLicznik*> m = licznikiLokalu(a, rodzaj);
        ASSERT_EQ(m.size(), 1) << rodzaj;
        EXPECT_TRUE(m[0]->Czynny()) << rodzaj;
        EXPECT_FALSE(m[0]->Wymieniony()) << rodzaj;
        EXPECT_EQ(m[0]->IleOdczytow(), 2) << rodzaj;
    }
    EXPECT_EQ(static_cast<TOdczytLicznika*>(licznikiLokalu(a, rlCW)[0]->ListaOdczytow()->GetItem(0))->Stan(), Currency());
    EXPECT_EQ(licznikiLokalu(b, rlZW)[0]->IleOdczytow(), 2);
    EXPECT_EQ(licznikiLokalu(b, rlCW)[0]->IleOdczytow(), 1) << "the record carried over for hot water is left";
    EXPECT_TRUE(usuniety->GUIDLicznika(rlZW).isEmpty());

    // a second run finds nothing to convert, also with the stores read again from their files
    const int licznikow = BazaLicznikow()->Count();
    EXPECT_EQ(ImportujStareOdczyty(*w).RazemLicznikow(), 0);
    EXPECT_EQ(BazaLicznikow()->Count(), licznikow);
    const QString guidA = a->sGUID();
    TWspolnota* znowu = wspolnotaZPlikow(w->sGUID());
    ASSERT_NE(znowu, nullptr);
    // the records keep their marks: each converted one names its meter for every medium
    int oznaczonych = 0;
    for (int i = 0; i < znowu->Lokale()->Count(); ++i) {
        auto* lk = static_cast<TLokal*>(znowu->Lokale()->GetItem(i));
        for (int j = 0; j < lk->StareOdczyty()->Count(); ++j) {
            auto* so = static_cast<T_staryOdczytZuzycia*>(lk->StareOdczyty()->GetItem(j));
            if (so->Przeniesione(rlZW) && !so->GUIDLicznika(rlZW).isEmpty() && !so->GUIDLicznika(rlCO).isEmpty())
                ++oznaczonych;
        }
    }
    EXPECT_EQ(oznaczonych, 4);
    EXPECT_EQ(BazaLicznikow()->Count(), licznikow);
    TLokal* aZnowu = znowu->LokalWgGUID(guidA);
    ASSERT_NE(aZnowu, nullptr);
    EXPECT_EQ(licznikiLokalu(aZnowu, rlZW).size(), 2);
}

// The file refuses the hot-water meter: the import is one unit, so the cold-water meter written
// before it is taken back too, no record is marked (also in the premises' file), nothing is said
// to be converted, and the next import converts every record once.
TEST_F(ImportLicznikowTest, LicznikNiezapisanyWPlikuZostawiaWszystkieOdczytyNieprzeniesione)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1");
    T_staryOdczytZuzycia* s1 = staryOdczyt(a, dzien(2024, 1, 31), "10", "4", "5");
    staryOdczyt(a, dzien(2024, 2, 29), "14", "6", "9");
    ASSERT_TRUE(BazaLicznikow()->ZapiszPlik(true, true)) << "the meters' file exists, so a meter is appended";
    const QByteArray licznikiPrzed = BajtyPliku(BazaLicznikow()->Plik());
    TImportStarychOdczytow r;
    {
        AwariaZapisu awaria([](const TBazaX1&, const T_WoxBaseObject& o) {
            const auto* m = dynamic_cast<const TLicznik*>(&o);
            return m && int(m->Rodzaj()) == rlCW;
        });
        r = ImportujStareOdczyty(*w);
        EXPECT_EQ(awaria.odmowy(), 1);
    }
    EXPECT_FALSE(r.Zapisany);
    EXPECT_EQ(r.RazemLicznikow(), 0);
    EXPECT_EQ(r.RazemOdczytow(), 0);
    EXPECT_TRUE(r.Bledy.isEmpty()) << "the store told why; the import adds no second message";
    EXPECT_EQ(BajtyPliku(BazaLicznikow()->Plik()), licznikiPrzed);
    EXPECT_EQ(BazaLicznikow()->Count(), 0) << "no meter only in memory";
    EXPECT_TRUE(a->GetNieaktualny()) << "the marked premises in memory gave way to its stored version";
    const QString guidA = a->sGUID();
    auto* aWBazie = dynamic_cast<TLokal*>(BazaLokali()->ZnajdzWgGUID(guidA));
    ASSERT_NE(aWBazie, nullptr);
    ASSERT_EQ(aWBazie->StareOdczyty()->Count(), 2);
    EXPECT_TRUE(static_cast<T_staryOdczytZuzycia*>(aWBazie->StareOdczyty()->GetItem(0))->GUIDLicznika(rlZW).isEmpty());

    TWspolnota* znowu = wspolnotaZPlikow(w->sGUID());
    ASSERT_NE(znowu, nullptr);
    TLokal* aZnowu = znowu->LokalWgGUID(guidA);
    ASSERT_NE(aZnowu, nullptr);
    const TImportStarychOdczytow p = PoliczStareOdczyty(*znowu);
    EXPECT_EQ(p.Odczytow[rlZW], 2);
    EXPECT_EQ(p.Odczytow[rlCW], 2);
    EXPECT_EQ(p.Odczytow[rlCO], 2);
    const TImportStarychOdczytow drugi = ImportujStareOdczyty(*znowu);
    EXPECT_TRUE(drugi.Zapisany);
    EXPECT_TRUE(drugi.Bledy.isEmpty());
    EXPECT_EQ(drugi.RazemLicznikow(), 3);
    EXPECT_EQ(drugi.RazemOdczytow(), 6);
    ASSERT_EQ(licznikiLokalu(aZnowu, rlCW).size(), 1);
    EXPECT_EQ(licznikiLokalu(aZnowu, rlCW)[0]->IleOdczytow(), 2);
}

// The meters' file takes the meters and the premises' file refuses the records' marks (a
// file-size limit the larger premises' file is at): the user is told once and nothing is said
// to be imported; after a restart the files hold what they held before, and the next import
// makes the 6 meters once.
TEST_F(ImportLicznikowTest, OznaczeniaOdrzuconePrzezPlikLokaliCofajaLicznikiINastepnyImportRobiJeRaz)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1");
    TLokal* b = lokal(w, "2");
    staryOdczyt(a, dzien(2024, 1, 31), "10", "4", "5");
    staryOdczyt(b, dzien(2024, 1, 31), "7", "2", "1");
    // a premises with years of notes: the premises' file is the larger one
    TLokal* c = lokal(w, "3");
    c->SetUwagi(tekstBezPowtorzen(400000));
    ASSERT_TRUE(BazaLicznikow()->ZapiszPlik(true, true)) << "the meters' file exists, so a meter is appended";
    const QString plikLicznikow = BazaLicznikow()->Plik();
    const QString plikLokali = BazaLokali()->Plik();
    const QByteArray licznikiPrzed = BajtyPliku(plikLicznikow);
    const QByteArray lokalePrzed = BajtyPliku(plikLokali);
    ASSERT_GT(lokalePrzed.size(), 400000);
    const QString guidW = w->sGUID();
    ScriptedMessages::instance().clear();
    TImportStarychOdczytow r;
    {
        LimitRozmiaruPlikow limit(lokalePrzed.size());
        ASSERT_TRUE(limit.ustawiony());
        r = ImportujStareOdczyty(*w);
    }
    EXPECT_FALSE(r.Zapisany);
    EXPECT_EQ(r.RazemLicznikow(), 0);
    EXPECT_TRUE(r.Bledy.isEmpty());
    const QString pokazane = pokazaneTeksty();
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << "the meters were written and taken back";
    EXPECT_EQ(BajtyPliku(plikLicznikow), licznikiPrzed);
    EXPECT_EQ(BajtyPliku(plikLokali), lokalePrzed);

    TWspolnota* znowu = wspolnotaZPlikow(guidW);
    ASSERT_NE(znowu, nullptr);
    EXPECT_EQ(BazaLicznikow()->Count(), 0);
    EXPECT_EQ(PoliczStareOdczyty(*znowu).RazemOdczytow(), 6);
    ScriptedMessages::instance().clear();
    const TImportStarychOdczytow drugi = ImportujStareOdczyty(*znowu);
    EXPECT_TRUE(drugi.Zapisany);
    EXPECT_EQ(drugi.RazemLicznikow(), 6);
    EXPECT_FALSE(pokazaneTeksty().contains(QStringLiteral("Ostatnia zmiana nie została zapisana!")));
    znowu = wspolnotaZPlikow(guidW);
    ASSERT_NE(znowu, nullptr);
    EXPECT_EQ(BazaLicznikow()->Count(), 6) << "6 meters, not 12";
    EXPECT_EQ(PoliczStareOdczyty(*znowu).RazemOdczytow(), 0);
    EXPECT_EQ(ImportujStareOdczyty(*znowu).RazemLicznikow(), 0);
    EXPECT_EQ(BazaLicznikow()->Count(), 6);
}

TEST_F(ImportLicznikowTest, BezStarychWpisowNicNieRobi)
{
    TWspolnota* w = wspolnota();
    lokal(w, "1");
    EXPECT_EQ(PoliczStareOdczyty(*w).RazemOdczytow(), 0);
    const TImportStarychOdczytow r = ImportujStareOdczyty(*w);
    EXPECT_EQ(r.Lokali, 0);
    EXPECT_EQ(r.RazemLicznikow(), 0);
    EXPECT_EQ(BazaLicznikow()->Count(), 0);
}

// The fuzz harness's seed of the import is a premises record with old consumption records that
// the import converts.
TEST_F(ImportLicznikowTest, ZarodekImportuToLokalZeStarymiOdczytami)
{
    const QString plik = QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/import_licznikow/lokal_ze_starymi_odczytami");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
    TwoxStream s(f.readAll());
    std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
    auto* l = dynamic_cast<TLokal*>(o.get());
    ASSERT_NE(l, nullptr);
    TWspolnota* w = wspolnota();
    l->SetGUID_Wspolnoty(w->sGUID());
    BazaLokali()->AddItem(o.release());
    const TImportStarychOdczytow r = ImportujStareOdczyty(*w);
    EXPECT_EQ(r.RazemLicznikow(), 3);
    EXPECT_EQ(r.RazemOdczytow(), 6);
    ASSERT_EQ(licznikiLokalu(l, rlCW).size(), 1);
    EXPECT_EQ(licznikiLokalu(l, rlCW)[0]->StanOdczytu(), Kw("35.25"));
}

// An old record marked deleted inside its premises stays deleted when the stores are read again
// from their files, so the import never converts it; the live one beside it is converted.
TEST_F(ImportLicznikowTest, UsunietyStaryWpisPozostajeUsunietyPoPonownymOdczycie)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1");
    staryOdczyt(l, dzien(2024, 1, 31), "10", "1", "2");
    T_staryOdczytZuzycia* usuniety = staryOdczyt(l, dzien(2024, 2, 29), "12", "2", "3");
    const QString guidUsunietego = usuniety->sGUID();
    usuniety->Quiet = true;
    usuniety->SetUsuniety(true);
    l->Lock();
    l->Changed();
    l->Unlock();
    const QString guidLokalu = l->sGUID();

    TWspolnota* znowu = wspolnotaZPlikow(w->sGUID());
    ASSERT_NE(znowu, nullptr);
    TLokal* lZnowu = znowu->LokalWgGUID(guidLokalu);
    ASSERT_NE(lZnowu, nullptr);
    ASSERT_EQ(lZnowu->StareOdczyty()->Count(), 2);
    int usunietych = 0;
    for (int j = 0; j < 2; ++j) {
        auto* so = static_cast<T_staryOdczytZuzycia*>(lZnowu->StareOdczyty()->GetItem(j));
        EXPECT_EQ(so->GetUsuniety(), so->Data() == dzien(2024, 2, 29)) << j;
        usunietych += so->GetUsuniety();
        if (so->GetUsuniety())
            EXPECT_EQ(so->sGUID(), guidUsunietego);
    }
    EXPECT_EQ(usunietych, 1);
    const TImportStarychOdczytow p = PoliczStareOdczyty(*znowu);
    EXPECT_EQ(p.Odczytow[1], 1) << "only the live record is counted";
}

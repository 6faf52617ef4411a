// The communities as a whole: the list that makes a first community, look-ups by NIP and by
// name, the information text, the one-time carry-over of old invoices and documents, and the
// refusals of a creation by NIP that never reach the register.
#include "AwariaZapisu.h"
#include "ScriptedMessages.h"
#include "WspolnotyFixture.h"

#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString wspuKomunikaty()
{
    QStringList t;
    for (const auto& r : ScriptedMessages::instance().shown)
        t << r.text;
    return t.join(QStringLiteral("\n---\n"));
}

TFaktura* wspuFaktura(const char* numer, int dzien, const char* kwota)
{
    auto* f = new TFaktura();
    f->SetNumer(QString::fromLatin1(numer));
    f->SetDataWystawienia(EncodeDateTime(2024, 3, dzien));
    auto* t = new TTowar();
    t->WypelnijZDanych(QStringLiteral("Czynsz"), Kw("1"), QStringLiteral("szt"), Kw(kwota), Kw("23"), QString(), QString(),
                       Currency(), QString(), true);
    f->DodajPozycje(t);
    return f;
}

} // namespace

TEST_F(WspolnotyTest, PustaBazaDajeJednaNowaWspolnoteIJednaInformacje)
{
    ScriptedMessages::instance().clear();
    TwoxTempList lista;
    TWspolnota::WczytajListe(lista);
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(static_cast<TWspolnota*>(lista.GetItem(0))->Nazwa(), QStringLiteral("Nowa wspólnota"));
    // (the fixture's store has no SQL behind it and says so on a save: those lines do not count)
    EXPECT_EQ(wspuKomunikaty().count(QStringLiteral("Dodałem nową wspólnotę.")), 1) << wspuKomunikaty().toStdString();
    // the look-ups go through the same list and make nothing more
    TWoxStrings nazwy;
    TWspolnota::ListaNazw(nazwy);
    EXPECT_EQ(nazwy.Count(), 1);
    EXPECT_EQ(TWspolnota::IleWspolnot(), 1);
    EXPECT_EQ(wspuKomunikaty().count(QStringLiteral("Dodałem nową wspólnotę.")), 1);
}

TEST_F(WspolnotyTest, ListaWedlugNazwyBezWielkosciLiterIWyszukiwanie)
{
    TWspolnota* b = wspolnota("Wspólnota B");
    TWspolnota* a = wspolnota("wspólnota a");
    a->Dane()->SetNIP(QStringLiteral("PL1132853869"));
    TwoxTempList lista;
    TWspolnota::WczytajListe(lista);
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.GetItem(0), a);
    EXPECT_EQ(lista.GetItem(1), b);
    EXPECT_EQ(TWspolnota::WgNIP(QStringLiteral("113-285-38-69")), a);
    EXPECT_EQ(TWspolnota::WgNIP(QStringLiteral("5260250274")), b);
    EXPECT_EQ(TWspolnota::WgNIP(QStringLiteral("7740001454")), nullptr);
    EXPECT_EQ(TWspolnota::WgNazwy(QStringLiteral("WSPÓLNOTA A")), a);
    EXPECT_EQ(TWspolnota::WgNazwy(QStringLiteral("wspólnota")), nullptr);
}

TEST_F(WspolnotyTest, NIPBlednyLubIstniejacyOdmowionyBezPytaniaRejestru)
{
    wspolnota("Wspólnota Słoneczna");
    const struct {
        const char* nip;
        const char* blad;
    } przypadki[] = {
        {"1234567890", "Podany numer NIP nie jest prawidłowy."},
        {"526-025-02-74", "W bazie już istnieje wspólnota o takim numerze NIP."},
    };
    for (const auto& p : przypadki) {
        ScriptedMessages::instance().clear();
        EXPECT_THROW(TWspolnota::CreateZNIP(QString::fromLatin1(p.nip)), std::exception) << p.nip;
        EXPECT_TRUE(wspuKomunikaty().contains(QString::fromUtf8(p.blad))) << wspuKomunikaty().toStdString();
    }
    EXPECT_EQ(TWspolnota::IleWspolnot(), 1);
}

TEST_F(WspolnotyTest, PrzeniesienieFakturRazIZeWczesniejPrzeniesionymi)
{
    TWspolnota* w = wspolnota();
    TFaktura* juz = wspuFaktura("FV/1/2024", 1, "100");
    juz->SetGUID_Wspolnoty(w->sGUID());
    BazaFakturWspolnot()->AddItem(juz);
    w->StareFaktury()->Add(wspuFaktura("FV/1/2024", 1, "100"));
    w->StareFaktury()->Add(wspuFaktura("FV/2/2024", 2, "100"));
    w->StareFaktury()->Add(wspuFaktura("FV/1/2024", 1, "90"));    // same number, other amount: not the same
    ScriptedMessages::instance().clear();
    EXPECT_TRUE(w->PrzeniesFaktury());
    EXPECT_EQ(w->StareFaktury()->Count(), 0);
    EXPECT_TRUE(w->_FakturyPrzeniesione());
    EXPECT_EQ(w->IleFaktur(), 3);
    const QString k = wspuKomunikaty();
    EXPECT_TRUE(k.contains(QStringLiteral("Ilość przeniesionych faktur: 2"))) << k.toStdString();
    EXPECT_TRUE(k.contains(QStringLiteral("Wcześniej przeniesione faktury: 1"))) << k.toStdString();
    for (int i = 0; i < w->Faktury()->Count(); ++i)
        EXPECT_EQ(static_cast<TFaktura*>(w->Faktury()->GetItem(i))->GUID_Wspolnoty(), w->sGUID());
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(w->PrzeniesFaktury()) << "a second run moves nothing";
    EXPECT_FALSE(wspuKomunikaty().contains(QStringLiteral("Przenios"))) << wspuKomunikaty().toStdString();
    EXPECT_EQ(w->IleFaktur(), 3);
}

// The new store's file refuses an invoice (then a document): it and those after it stay in the
// community's list in their order, the community is not marked done, and the next run moves them.
TEST_F(WspolnotyTest, NiezapisanaFakturaLubDokumentZostajeWeWspolnocie)
{
    TWspolnota* w = wspolnota();
    ASSERT_TRUE(BazaFakturWspolnot()->ZapiszPlik(true, true));
    ASSERT_TRUE(BazaDokumentowWspolnot()->ZapiszPlik(true, true));
    for (const char* numer : {"FV/1/2024", "FV/2/2024", "FV/3/2024"})
        w->StareFaktury()->Add(wspuFaktura(numer, 1, "100"));
    for (const char* nazwa : {"Zawiadomienie", "Uchwała"}) {
        auto* d = new TDokument();
        d->SetNazwa(QString::fromUtf8(nazwa));
        w->StareDokumenty()->Add(d);
    }
    const auto numery = [w] {
        QStringList out;
        for (int i = 0; i < w->StareFaktury()->Count(); ++i)
            out << static_cast<TFaktura*>(w->StareFaktury()->GetItem(i))->Numer();
        return out;
    };
    ScriptedMessages::instance().clear();
    {
        int dopisanych = 0;
        AwariaZapisu awaria([&dopisanych](const TBazaX1& b, const T_WoxBaseObject&) {
            return &b == BazaFakturWspolnot() ? ++dopisanych > 1 : &b == BazaDokumentowWspolnot();
        });
        EXPECT_TRUE(w->PrzeniesFaktury());
        EXPECT_FALSE(w->PrzeniesDokumenty());
        EXPECT_EQ(awaria.odmowy(), 2);
    }
    EXPECT_EQ(w->IleFaktur(), 1);
    EXPECT_EQ(numery(), (QStringList{QStringLiteral("FV/2/2024"), QStringLiteral("FV/3/2024")}));
    EXPECT_TRUE(static_cast<TFaktura*>(w->StareFaktury()->GetItem(0))->GUID_Wspolnoty().isEmpty());
    EXPECT_FALSE(w->_FakturyPrzeniesione());
    EXPECT_EQ(w->StareDokumenty()->Count(), 2);
    EXPECT_EQ(w->IleDokumentow(), 0);
    EXPECT_FALSE(w->_DokumentyPrzeniesione());
    const QString k = wspuKomunikaty();
    EXPECT_TRUE(k.contains(QStringLiteral("Ostatnia zmiana nie została zapisana!"))) << k.toStdString();
    EXPECT_TRUE(k.contains(QStringLiteral("Nie przeniesione faktury (zostaną przeniesione następnym razem): 2"))) << k.toStdString();

    EXPECT_TRUE(w->PrzeniesFaktury());
    EXPECT_TRUE(w->PrzeniesDokumenty());
    EXPECT_EQ(w->IleFaktur(), 3);
    EXPECT_EQ(w->IleDokumentow(), 2);
    EXPECT_TRUE(w->_FakturyPrzeniesione());
    EXPECT_TRUE(w->_DokumentyPrzeniesione());
}

TEST_F(WspolnotyTest, PrzeniesienieDokumentowIPusteListyBezKomunikatu)
{
    TWspolnota* w = wspolnota();
    for (const char* nazwa : {"Zawiadomienie", "Uchwała"}) {
        auto* d = new TDokument();
        d->SetNazwa(QString::fromUtf8(nazwa));
        w->StareDokumenty()->Add(d);
    }
    ScriptedMessages::instance().clear();
    EXPECT_TRUE(w->PrzeniesDokumenty());
    EXPECT_EQ(w->StareDokumenty()->Count(), 0);
    EXPECT_EQ(w->IleDokumentow(), 2);
    EXPECT_TRUE(wspuKomunikaty().contains(QStringLiteral("Ilość przeniesionych dokumentów: 2"))) << wspuKomunikaty().toStdString();
    EXPECT_FALSE(w->PrzeniesDokumenty());

    TWspolnota* pusta = wspolnota("Wspólnota Pusta");
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(pusta->PrzeniesFaktury());
    EXPECT_FALSE(pusta->PrzeniesDokumenty());
    EXPECT_TRUE(pusta->_FakturyPrzeniesione());
    EXPECT_TRUE(pusta->_DokumentyPrzeniesione());
    EXPECT_FALSE(wspuKomunikaty().contains(QStringLiteral("Przenios"))) << wspuKomunikaty().toStdString();
}

TEST_F(WspolnotyTest, InformacjeOWspolnocie)
{
    TWspolnota* w = wspolnota("Wspólnota Lipowa");
    w->Dane()->SetAdres(QStringLiteral("Lipowa 3"));
    w->Dane()->SetKod(QStringLiteral("90-001"));
    w->Dane()->SetMiasto(QStringLiteral("Łódź"));
    w->SetZarzadPrzewodniczacy(QStringLiteral("Anna Nowak"));
    lokal(w, "1", "50");
    lokal(w, "2", "40");
    const QString t = w->Informacje();
    for (const char* czesc : {"Wspólnota: Wspólnota Lipowa", "NIP: 5260250274", "Zarząd: Anna Nowak", "Lokali: 2",
                              "Aktualne saldo:", "Konto:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(czesc))) << czesc << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("REGON:"))) << "no REGON line without a REGON";
    EXPECT_FALSE(t.contains(QStringLiteral("  "))) << t.toStdString();
}

// Communities, premises, payments and rates: the premises order, shares, names, the record
// conversions of older versions, the application of fee rates and media price lists, the
// balances with the account statement, the start password and the import row.
#include "WspolnotyFixture.h"
#include "ScriptedMessages.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxObjectXml.h"
#include "core/woxStream.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>

namespace {

QString wspOpis(const TLokal* l) { return l->Klatka() + QLatin1Char('/') + QString::number(l->Pietro()) + QLatin1Char('/') + l->NrLokalu(); }

} // namespace

TEST_F(WspolnotyTest, LokaleWedlugKlatkiPietraLiczbowoINumeruJakoTekst)
{
    TWspolnota* w = wspolnota();
    lokal(w, "20", "0", 10);
    lokal(w, "9", "0", 2);
    lokal(w, "10", "0", 2);
    lokal(w, "1", "0", -1);
    lokal(w, "3", "0", 0);
    lokal(w, "1", "0", 0, "B");
    QStringList kolejnosc;
    for (int i = 0; i < w->IleLokali(); ++i)
        kolejnosc << wspOpis(w->Lokal(i));
    // floors by number (-1, 0, 2, 10); numbers on one floor as text ("10" before "9")
    EXPECT_EQ(kolejnosc, (QStringList{"A/-1/1", "A/0/3", "A/2/10", "A/2/9", "A/10/20", "B/0/1"}));
    EXPECT_EQ(w->IlePieter(), 11);
    EXPECT_EQ(w->IleRazemKlatek(), 2);
    // a premises added later joins the cached list
    lokal(w, "7", "0", 1);
    EXPECT_EQ(w->IleLokali(), 7);
    EXPECT_EQ(w->LokalWgNumeru(QStringLiteral("7"))->NazwaPietra(), QStringLiteral("Ip."));
}

TEST_F(WspolnotyTest, UdzialyINazwyDoPrzelewuIQR)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1", "60");
    a->SetUdzial_Licznik(1);
    a->SetUdzial_Mianownik(40);
    EXPECT_EQ(a->UdzialProc(), Kw("2.5"));
    // without a fraction the share comes from the areas: 60 of 60 + 40
    TLokal* b = lokal(w, "2", "40");
    EXPECT_EQ(b->UdzialProc(), Kw("40"));
    TWspolnota* pusta = wspolnota("Pusta");
    EXPECT_EQ(lokal(pusta, "1")->UdzialProc(), Currency());

    struct Case {
        const char* firma;
        const char* przelew;
        const char* qr;
    };
    const Case przypadki[] = {
        {"Wspólnota Mieszkaniowa Słoneczna 5", "Wspólnota Mieszkaniowa Słoneczna 5", "WM Słoneczna 5"},
        {"Wspólnota Mieszkaniowa przy ulicy Długiej 125", "WM przy ulicy Długiej 125", "WM przy ulicy Długie"},
        {"wspólnota mieszkaniowa „Pod Lipami” w Łodzi i okolicach", "WM „Pod Lipami” w Łodzi i okolicach", "WM „Pod Lipami” w Ło"},
    };
    for (const Case& c : przypadki) {
        w->Dane()->SetFirma(QString::fromUtf8(c.firma));
        EXPECT_EQ(w->NazwaDoPrzelewu(), QString::fromUtf8(c.przelew)) << c.firma;
        EXPECT_LE(w->NazwaDoPrzelewu().size(), 35);
        EXPECT_EQ(w->NazwaDoQR(), QString::fromUtf8(c.qr)) << c.firma;
    }
    w->Set_NazwaDoQR(QStringLiteral("Własna"));
    EXPECT_EQ(w->NazwaDoQR(), QStringLiteral("Własna"));
}

TEST_F(WspolnotyTest, LokalZapisanyIWczytanyPrzeliczaDawneWartosci)
{
    TWspolnota* w = wspolnota();
    TLokal l;
    l.SetGUID_Wspolnoty(w->sGUID());
    l.Set__UdzialProc(Kw("3.25"));
    l.SetGaraz(true);
    l.Set_InneKonto(QStringLiteral("11114020040000300201355387"));
    l.SetNrLokalu(QStringLiteral("12"));
    l.StareWplaty()->Add(new TLokatorWplata());
    l.StareNaliczenia()->Add(new TNaliczenie());
    l.StareOdczyty()->Add(new T_staryOdczytZuzycia());
    TwoxStream s;
    l.SaveToStream(s);
    s.Seek(0);
    TLokal kopia;
    kopia.LoadFromStream(s);
    EXPECT_EQ(kopia.Udzial_Licznik(), 325);
    EXPECT_EQ(kopia.Udzial_Mianownik(), 10000);
    EXPECT_EQ(kopia.__UdzialProc(), Currency());
    EXPECT_EQ(kopia.IleGarazy(), 1);
    EXPECT_EQ(kopia.Dane()->InneKontoDoWplat(), QStringLiteral("11114020040000300201355387"));
    EXPECT_TRUE(kopia._InneKonto().isEmpty());
    EXPECT_EQ(kopia.NrLokalu(), QStringLiteral("12"));
    EXPECT_EQ(kopia.StareWplaty()->Count(), 1);
    EXPECT_EQ(kopia.StareNaliczenia()->Count(), 1);
    EXPECT_EQ(kopia.StareOdczyty()->Count(), 1);
    EXPECT_EQ(s.Position(), s.Size()) << "the whole record is read";
}

TEST_F(WspolnotyTest, WspolnotaZapisujePiecListWewnetrznych)
{
    TWspolnota w;
    w.Dane()->SetFirma(QStringLiteral("Wspólnota Zielona"));
    w.SetPlatnikVAT(true);
    EXPECT_TRUE(w.WystawiacFaktury()) << "a VAT payer issues invoices";
    w.StareLokale()->Add(new TLokal());
    w.StareStawki()->Add(new TStawkaOplat());
    w.StawkiZaMedia()->Add(new TStawkaZaMedia());
    w.StawkiZaMedia()->Add(new TStawkaZaMedia());
    w.StareDokumenty()->Add(new TDokument());
    w.StareFaktury()->Add(new TFaktura());
    TwoxStream s;
    w.SaveToStream(s);
    s.Seek(0);
    TWspolnota kopia;
    kopia.LoadFromStream(s);
    EXPECT_EQ(kopia.Nazwa(), QStringLiteral("Wspólnota Zielona"));
    EXPECT_EQ(kopia.StareLokale()->Count(), 1);
    EXPECT_EQ(kopia.StareStawki()->Count(), 1);
    EXPECT_EQ(kopia.IleStawekZaMedia(), 2);
    EXPECT_EQ(kopia.StareDokumenty()->Count(), 1);
    EXPECT_EQ(kopia.StareFaktury()->Count(), 1);
    EXPECT_EQ(kopia.DzienNaliczen(), 1);
    EXPECT_EQ(kopia.PlatnoscDo(), 10);
    EXPECT_EQ(s.Position(), s.Size());
}

TEST_F(WspolnotyTest, StawkaOplatNaLokal)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "5", "48.35");
    l->SetUdzial_Licznik(1);
    l->SetUdzial_Mianownik(40);
    struct Case {
        const char* opis;
        TMnoznik mnoznik;
        const char* jm;
        const char* stawka;
        const char* ilosc;
        const char* wartosc;
        const char* jednostka;
    };
    const Case przypadki[] = {
        {"powierzchnia w zł/m2", razyPowierzchnia, "zł", "2.50", "48.35", "120.88", "zł/m2"},
        {"udział", razyUdzial, "", "1000", "0.025", "25.00", "%"},
        {"na lokal", razy1, "", "15", "1", "15.00", "lok."},
        {"osoby, gdy ich nie ma", razyIleOsob, "", "20", "0", "0", "os."},
    };
    for (const Case& c : przypadki) {
        TStawkaOplat* s = stawka(w, c.opis, c.stawka, c.mnoznik);
        s->SetJM(QString::fromUtf8(c.jm));
        TTaOplata o;
        s->NaliczDlaLokalu(l, o);
        EXPECT_EQ(o.Ilosc, Kw(c.ilosc)) << c.opis;
        EXPECT_EQ(o.Wartosc, Kw(c.wartosc)) << c.opis;
        EXPECT_EQ(o.JM, QString::fromUtf8(c.jednostka)) << c.opis;
        EXPECT_EQ(o.Nalicza, !Kw(c.wartosc).isZero()) << c.opis;
        EXPECT_EQ(s->Razem(), Kw(c.wartosc)) << c.opis;
    }
}

TEST_F(WspolnotyTest, StawkaDotyczyWlasciwychLokaliIDni)
{
    TWspolnota* w = wspolnota();
    TLokal* mieszkanie = lokal(w, "1", "50");
    TLokal* uzytkowy = lokal(w, "2", "50");
    uzytkowy->SetUzytkowy(true);
    TLokal* drugiZNumerem2 = lokal(w, "2", "50", 0, "B");
    TStawkaOplat* s = stawka(w, "Eksploatacja", "1", razyPowierzchnia);
    auto nalicza = [&](TLokal* l, TDateTime d = 0) {
        TTaOplata o;
        s->NaliczDlaLokalu(l, o, d);
        return o.Nalicza;
    };
    s->SetNaliczanie(zaLokalUzytkowy);
    EXPECT_FALSE(nalicza(mieszkanie));
    EXPECT_TRUE(nalicza(uzytkowy));
    s->SetNaliczanie(zaNieznane);
    EXPECT_FALSE(nalicza(uzytkowy));
    s->SetNaliczanie(zaWszystkich);
    // bound to one premises by GUID: not the other premises with the same number
    s->SetGUID_Lokalu(uzytkowy->sGUID());
    EXPECT_TRUE(nalicza(uzytkowy));
    EXPECT_FALSE(nalicza(drugiZNumerem2));
    s->SetGUID_Lokalu(QString());
    s->Set_NumerLokalu(QStringLiteral("2"));
    EXPECT_TRUE(nalicza(drugiZNumerem2));
    EXPECT_FALSE(nalicza(mieszkanie));
    s->Set_NumerLokalu(QString());
    // validity by the day asked for: a rate ending 31 January still applies to January
    s->SetWaznaDo(dzien(2026, 1, 31));
    EXPECT_FALSE(s->Aktywna());
    EXPECT_TRUE(nalicza(mieszkanie, dzien(2026, 1, 1)));
    EXPECT_FALSE(nalicza(mieszkanie));
    s->SetWaznaDo(0);
    s->SetWaznaOd(Date() + 1);
    EXPECT_FALSE(s->Aktywna());
    s->SetWaznaOd(0);
    s->SetWlaczona(false);
    EXPECT_FALSE(nalicza(mieszkanie));
    // a rate in euro without an exchange rate for the day gives nothing
    s->SetWlaczona(true);
    s->SetWaluta(2);
    EXPECT_FALSE(nalicza(mieszkanie));
}

TEST_F(WspolnotyTest, CenyMediowNastepujaPoSobieBezPrzerw)
{
    TWspolnota* w = wspolnota();
    auto cennik = [&](int miesiac, const char* zw) {
        auto* s = new TStawkaZaMedia();
        s->SetGUID_Wspolnoty(w->sGUID());
        s->SetWaznaOd(dzien(2026, miesiac, 1));
        s->SetCena_ZW(Kw(zw));
        w->StawkiZaMedia()->Add(s);
        return s;
    };
    TStawkaZaMedia* styczen = cennik(1, "10");
    TStawkaZaMedia* kwiecien = cennik(4, "11");
    TStawkaZaMedia* lipiec = cennik(7, "12");
    EXPECT_EQ(styczen->WaznaDo(), dzien(2026, 3, 31));
    EXPECT_EQ(kwiecien->WaznaDo(), dzien(2026, 6, 30));
    EXPECT_EQ(lipiec->WaznaDo(), 0.0);
    EXPECT_EQ(w->StawkaZaMediaNaDzien(dzien(2026, 5, 15)), kwiecien);
    EXPECT_EQ(w->StawkaZW(), Kw("11")) << "the list in force on 15 June";
    TWspolnota* bez = wspolnota("Bez cen");
    EXPECT_EQ(bez->StawkaZW(), Currency());
    EXPECT_TRUE(bez->JmCO().isEmpty());
}

TEST_F(WspolnotyTest, SaldoLokaluZNaliczenIWplat)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1");
    EXPECT_EQ(l->Podsumowanie().Stan, QStringLiteral("="));
    EXPECT_FALSE(l->Podsumowanie().JestNaliczenie);
    naliczenie(l, dzien(2026, 5, 1), "300");
    naliczenie(l, dzien(2026, 6, 1), "200");
    wplata(l, dzien(2026, 6, 2), "450");
    EXPECT_EQ(l->Saldo(), Kw("-50"));
    EXPECT_EQ(l->Podsumowanie().Stan, QStringLiteral("- niedopłata"));
    EXPECT_EQ(l->Podsumowanie().DoZaplaty, Kw("50"));
    EXPECT_TRUE(l->Zalega());
    // a cancelled payment was never received
    TLokatorWplata* anulowana = wplata(l, dzien(2026, 6, 3), "1000");
    anulowana->SetAnulowane(true);
    EXPECT_EQ(l->Saldo(), Kw("-50"));
    wplata(l, dzien(2026, 6, 4), "100");
    EXPECT_EQ(l->Saldo(), Kw("50"));
    EXPECT_EQ(l->Podsumowanie().Stan, QStringLiteral("+ nadpłata"));
    EXPECT_EQ(l->Podsumowanie().Nadplata, Kw("50"));
    EXPECT_EQ(w->Saldo(), Kw("50"));
    EXPECT_EQ(w->IleNaliczen(), 2);
    EXPECT_EQ(w->IleWplat(), 2) << "the cancelled payment is left out";

    // June's statement: only June's items, their balances counting May's charge
    std::unique_ptr<TwoxTempList> k(l->Kartoteka(dzien(2026, 6, 1), dzien(2026, 6, 30)));
    ASSERT_EQ(k->Count(), 3);
    auto* n = dynamic_cast<TNaliczenie*>(k->GetItem(0));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->SaldoPo, Kw("-500"));
    EXPECT_EQ(dynamic_cast<TLokatorWplata*>(k->GetItem(1))->SaldoPo, Kw("-50"));
    EXPECT_EQ(dynamic_cast<TLokatorWplata*>(k->GetItem(2))->SaldoPo, Kw("50"));
}

TEST_F(WspolnotyTest, JednegoDniaPozycjeWStalejKolejnosci)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1");
    const TDateTime d = dzien(2026, 6, 10);
    TLokatorWplata* p1 = wplata(l, d, "100");
    TNaliczenie* n = naliczenie(l, d, "80");
    TLokatorWplata* p2 = wplata(l, d, "10");
    p1->Znacznik().Stamp = d + 0.3;
    n->Znacznik().Stamp = d + 0.1;
    p2->Znacznik().Stamp = d + 0.2;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<TwoxTempList> k(l->Kartoteka(0, 0));
        ASSERT_EQ(k->Count(), 3);
        EXPECT_EQ(k->GetItem(0), n);
        EXPECT_EQ(k->GetItem(1), p2);
        EXPECT_EQ(k->GetItem(2), p1);
        EXPECT_EQ(p1->SaldoPo, Kw("30"));
        // the store's order changes; the statement's does not
        BazaWplat()->Move(0, BazaWplat()->Count() - 1);
    }
}

TEST_F(WspolnotyTest, WplataDlaNieaktywnegoLokaluIAnulowanaBezEdycji)
{
    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1");
    l->SetAktywny(false);
    EXPECT_THROW(TLokatorWplata::CreateDlaLokalu(l, 0, Kw("10")), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Ten lokal jest nieaktywny.")));
    l->SetAktywny(true);
    TLokatorWplata* p = wplata(l, 0, "10");
    EXPECT_EQ(p->Data(), Date());
    EXPECT_EQ(p->NazwaDokumentu(), QStringLiteral("wpłata"));
    p->SetPrzelew(true);
    p->SetKP(true);
    EXPECT_EQ(p->NazwaDokumentu(), QStringLiteral("przelew KP"));
    p->SetAnulowane(true);
    EXPECT_THROW(p->EdytujProsto(), std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nie można edytować anulowanego wpisu!")));
}

TEST_F(WspolnotyTest, HasloStartoweZLosowychZnakowINieWychodziDoEksportu)
{
    QSet<QString> hasla;
    static const QRegularExpression wzor(QStringLiteral("^[0-9!#$%&*+\\-?A-HJ-NP-Za-km-np-z]{8}$"));
    for (int i = 0; i < 50; ++i) {
        const QString h = TLokal::HasloStartowe();
        EXPECT_TRUE(wzor.match(h).hasMatch()) << h.toStdString();
        int cyfr = 0;
        for (QChar c : h)
            cyfr += c.isDigit();
        EXPECT_EQ(cyfr, 4) << h.toStdString();
        hasla << h;
    }
    EXPECT_GT(hasla.size(), 45);

    TWspolnota* w = wspolnota();
    TLokal* l = lokal(w, "1");
    l->Dane()->Setemail(QStringLiteral("Anna@Example.pl"));
    l->Dane()->Setkomorka(QStringLiteral("601234567"));
    // the login's note, the password question, the password's note
    ScriptedMessages::instance().answer({true, true, true});
    EXPECT_TRUE(l->WlaczDostepOnline());
    EXPECT_EQ(l->OnlineLogin(), QStringLiteral("anna@example.pl"));
    ASSERT_EQ(l->OnlineHaslo().size(), 8);
    for (const QString& eksport : {l->GetXML(), l->GetJSON()}) {
        EXPECT_FALSE(eksport.contains(l->OnlineHaslo()));
        EXPECT_FALSE(eksport.contains(QStringLiteral("anna@example.pl\""))) << "the login stays out";
    }
    // without a mobile number online access is refused
    TLokal* bez = lokal(w, "2");
    bez->Dane()->Setemail(QStringLiteral("b@example.pl"));
    EXPECT_THROW(bez->WlaczDostepOnline(), std::exception);
}

TEST_F(WspolnotyTest, WierszImportuZwalniaBlokadeTakzePoBledzie)
{
    TWspolnota* w = wspolnota();
    std::unique_ptr<TLokal> l(TLokal::CreateZWiersza({QStringLiteral("12"), QStringLiteral("51,5"), QStringLiteral("x")},
                                                     {QStringLiteral("lokal"), QStringLiteral("powierzchnia"), QStringLiteral("piętro")},
                                                     w));
    EXPECT_EQ(l->NrLokalu(), QStringLiteral("12"));
    EXPECT_EQ(l->PowierzchniaLokalu(), Kw("51.5"));
    EXPECT_EQ(l->Pietro(), 0);
    EXPECT_FALSE(l->IsLocked());
    EXPECT_THROW(TLokal::CreateZWiersza({QStringLiteral("1")}, {QStringLiteral("lokal"), QStringLiteral("klatka")}, w),
                 std::exception);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Ilość pól różni się od nagłówka!")));
}

// The slow gatherings of the housing records run under the hourglass, shown once for the whole
// of each: the charges of a premises, the community summary over all its premises, and the
// charge's invoice looked up in the community invoices store.
TEST_F(WspolnotyTest, ZbieranieNaliczenPodsumowanieIFakturaPodKlepsydra)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1", "40");
    TLokal* b = lokal(w, "2", "55");
    naliczenie(a, dzien(2026, 5, 10), "120");
    TNaliczenie* n = naliczenie(b, dzien(2026, 5, 10), "150");
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV/7"));
    BazaFakturWspolnot()->AddItem(f);
    n->SetGUID_Faktury(f->sGUID());

    QStringList klepsydra;
    const auto dawna = AppHooks.Hourglass;
    AppHooks.Hourglass = [&klepsydra](bool on) { klepsydra << (on ? QStringLiteral("on") : QStringLiteral("off")); };
    const struct {
        const char* opis;
        std::function<void()> zbierz;
    } przypadki[] = {
        {"faktura naliczenia", [n, f] { EXPECT_EQ(n->ZnajdzFakture(), f); }},
        {"naliczenia lokalu", [a] { TwoxTempList l; a->Naliczenia(l, 0, 0); }},
        {"podsumowanie wspólnoty", [w] { WspolnotyZmienione(); TPodsumowanieWspolnoty p; w->Podsumowanie(p); }},
    };
    for (const auto& c : przypadki) {
        klepsydra.clear();
        c.zbierz();
        EXPECT_EQ(klepsydra, (QStringList{QStringLiteral("on"), QStringLiteral("off")})) << c.opis;
    }
    AppHooks.Hourglass = dawna;
}

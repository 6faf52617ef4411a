// The web application's endpoint catalogue, its captured exchanges, the session identifier,
// the removal of old capture folders and the download log's entries.
#include "KsefPeer.h"
#include "shell/woxAplikacja.h"

#include "core/woxFolder.h"
#include "core/woxHTML.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefMetadaneSesja.h"

#include <QDate>
#include <QDir>

using namespace ksefpeer;

namespace {

const QString kApW = QStringLiteral("ap.ksef.mf.gov.pl");
const QString kApPrefiks = QStringLiteral("/webs/api/v2");
const QString kRef = QStringLiteral("20260615-SO-2D3BF8B000-BFA0ED2E71-87");
const QString kKsefBaza = QStringLiteral("5260250274-20260615-0123456789AB-");
const QString kKsef = kKsefBaza + TNumerKSEF::SumaKontrolna(kKsefBaza.left(32));

TExtractUri apUri(const QString& s)
{
    TExtractUri u;
    ParseUri(s, 0, u);
    return u;
}

struct ApiAdresCase {
    QString adres;
    int typ;   // -1: no descriptor
    QString ref;
    QString ksef;
};

} // namespace

class ApiAPTest : public KsefBase {
protected:
    void SetUp() override
    {
        KsefBase::SetUp();
        T_Api::UstawAdresy(QString(), QString());
        ZarejestrujNawigacjeAP();
        ZarejestrujDaneAplikacjiPodatnika();
    }
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaNawigacjiAPNumer);
        T_Api::UstawAdresy(QString(), QString());
        KsefBase::TearDown();
    }
};

TEST_F(ApiAPTest, AddressesFindTheirEndpointAndNothingElse)
{
    const QString w = QStringLiteral("https://") + kApW + kApPrefiks;
    const QString login = QStringLiteral("https://") + T_Api::HostLogowania();
    const std::vector<ApiAdresCase> przypadki = {
        {w + QStringLiteral("/sessions/current"), akSessionsCurrent, {}, {}},
        {QStringLiteral("https://ap-demo.ksef.mf.gov.pl/webs/api/v2/sessions/current"), -1, {}, {}},
        {w + QStringLiteral("/sessions/") + kRef + QStringLiteral("/upo-xml"), akUpoSesji, kRef, {}},
        {w + QStringLiteral("/sessions/") + kRef + QStringLiteral("/invoices/ksef/") + kKsef + QStringLiteral("/upo-xml"), akUpoFaktury, kRef, kKsef},
        {w + QStringLiteral("/invoices/ksef/") + kKsef, akInvoicesWedlugID, {}, kKsef},
        {w + QStringLiteral("/sessions/me"), akSessionsMe, {}, {}},
        {w + QStringLiteral("/auth/token/redeem"), akAuthTokenRedeem, {}, {}},
        {QStringLiteral("https://") + kApW + QStringLiteral("/auth/abc"), akAuthId, {}, {}},
        {w + QStringLiteral("/auth/abc"), -1, {}, {}},
        {w + QStringLiteral("/tokens?pageSize=10"), akTokens, {}, {}},
        {w + QStringLiteral("/tokens/"), -1, {}, {}},
        {w + QStringLiteral("/TOKENS"), akTokens, {}, {}},
        {login + QStringLiteral("/connect/token"), akLoginMfToken, {}, {}},
        {w + QStringLiteral("/connect/token"), -1, {}, {}},
        {login + QStringLiteral("/Account/Logout"), akLoginMfLogout, {}, {}},
        {QStringLiteral("/webs/api/v2/tokens"), -1, {}, {}},
    };
    for (const ApiAdresCase& c : przypadki) {
        SCOPED_TRACE(c.adres.toStdString());
        const TExtractUri u = apUri(c.adres);
        T_Api* a = T_Api::ZnajdzWgUri(u);
        if (c.typ < 0) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(int(a->Typ()), c.typ);
        TPasujeUri p;
        a->PasujeUri(u, p);
        EXPECT_EQ(p.NumerRefSesji, c.ref);
        EXPECT_EQ(p.NumerKSEFFaktury, c.ksef);
    }
    // type 0: all empty, matches nothing
    T_Api* zero = T_Api::ZnajdzWgTypu(ak_);
    EXPECT_FALSE(zero->Kompletny());
    EXPECT_TRUE(zero->Host().isEmpty() && zero->FileBase().isEmpty() && zero->Opis().isEmpty());
}

TEST_F(ApiAPTest, FileNamesAreMadeAndRecognised)
{
    const QString w = QStringLiteral("https://") + kApW + kApPrefiks;
    QString n;
    T_Api::ZnajdzWgTypu(akTokens)->NazwaPliku(apUri(w + QStringLiteral("/tokens")), QStringLiteral("007"), n);
    EXPECT_EQ(n, QStringLiteral("007; tokens;.json"));
    T_Api::ZnajdzWgTypu(akTokens)->NazwaPliku(apUri(w + QStringLiteral("/tokens?a=1")), QStringLiteral("008"), n);
    EXPECT_TRUE(n.startsWith(QStringLiteral("008; tokens; "))) << n.toStdString();
    EXPECT_TRUE(n.endsWith(QStringLiteral(";.json"))) << n.toStdString();
    T_Api::ZnajdzWgTypu(akUpoFaktury)
        ->NazwaPliku(apUri(w + QStringLiteral("/sessions/") + kRef + QStringLiteral("/invoices/ksef/") + kKsef + QStringLiteral("/upo-xml")),
                     QStringLiteral("012"), n);
    EXPECT_EQ(n, QStringLiteral("012; sessions-invoices-upo-xml; ") + kRef + QLatin1Char('+') + kKsef + QStringLiteral(";.xml"));
    // a page-given path piece never leaves the folder
    T_Api::ZnajdzWgTypu(akInvoicesWedlugID)->NazwaPliku(apUri(w + QStringLiteral("/invoices/ksef/..%2F..%2Fx")), QStringLiteral("001"), n);
    EXPECT_FALSE(n.contains(u'/')) << n.toStdString();

    const struct {
        const char* plik;
        int typ;
    } pliki[] = {{"007; tokens;.json", akTokens}, {"tokens.json", akTokens}, {"007; tokens;.xml", -1},
                 {"auth_.json", akAuthId},        {"", -1},                  {"C:\\x\\007; sessions;.json", akSessions}};
    for (const auto& p : pliki) {
        T_Api* a = T_Api::ZnajdzWgPliku(QString::fromUtf8(p.plik));
        EXPECT_EQ(a ? int(a->Typ()) : -1, p.typ) << p.plik;
    }
    EXPECT_EQ(T_Api::ZnajdzWgUriIPliku(apUri(w + QStringLiteral("/tokens")), QStringLiteral("001; sessions;.json")), nullptr);
    EXPECT_EQ(T_Api::ZnajdzWgUriIPliku(apUri(w + QStringLiteral("/tokens")), QStringLiteral("001; tokens;.json")),
              T_Api::ZnajdzWgTypu(akTokens));
}

TEST_F(ApiAPTest, ExchangesTakeAddressRequestAndAnswerApart)
{
    const QString w = QStringLiteral("https://") + kApW + kApPrefiks;
    TDaneKSEF bez(w + QStringLiteral("/tokens"), QStringLiteral("zwykły tekst"), QString());
    EXPECT_FALSE(bez.Parametry.has_value());
    EXPECT_TRUE(bez.TekstZapytania().isEmpty());
    TDaneKSEF bezRownego(w + QStringLiteral("/tokens?abc"), QString(), QString());
    EXPECT_FALSE(bezRownego.Parametry.has_value());
    TDaneKSEF dwa(w + QStringLiteral("/tokens?a=1&b=2"), QString(), QStringLiteral(" {\"x\":{\"y\":[1,2]}} "));
    ASSERT_TRUE(dwa.Parametry.has_value());
    EXPECT_EQ(*dwa.Parametry, (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")}));
    EXPECT_TRUE(dwa.DaneOdpowiedzi->contains(QStringLiteral("x/y/#=2")));
    EXPECT_TRUE(dwa.DaneOdpowiedzi->contains(QStringLiteral("x/y/1=2")));
    TDaneKSEF zly(QString(), QStringLiteral("{niejson"), QString());
    EXPECT_FALSE(zly.DaneZapytania.has_value());

    const QString zap = QStringLiteral("{\"ksefReferenceNumbers\":[\"B\",\"A\",\"B\"]}");
    auto paczka = TDaneKSEF::Utworz(akInvoicesXmlList, w + QStringLiteral("/invoices/xml-list"), zap, QString());
    ASSERT_TRUE(paczka);
    EXPECT_EQ(paczka->IleNumerowKSEF(), 2);
    EXPECT_EQ(paczka->TekstNumerowKSEF(), QStringLiteral("A\r\nB"));
    EXPECT_EQ(paczka->OpisTekst(), QStringLiteral("paczka ZIP z 2 fakturami XML"));
    // a count that promises more than arrived
    auto klamie = TDaneKSEF::Utworz(akInvoicesXmlList, QString(), QStringLiteral("{\"ksefReferenceNumbers\":[\"A\"]}"), QString());
    EXPECT_EQ(klamie->IleNumerowKSEF(), 1);
    EXPECT_EQ(klamie->OpisTekst(), QStringLiteral("paczka ZIP z 1 fakturą XML"));
    auto pusta = TDaneKSEF::Utworz(akInvoicesXmlList, QString(), QStringLiteral("{}"), QString());
    EXPECT_FALSE(pusta->NumeryKSEF().Jest);
    EXPECT_EQ(pusta->OpisTekst(), QStringLiteral("paczka ZIP z 0 fakturami XML"));

    const struct {
        int typ;
        const char* opis;
        const char* kontekst;
    } opisy[] = {{akCertificates, "certyfikaty", ""}, {akTokens, "tokeny", ""},       {akSessions, "sesje", ""},
                 {akPermissionsPersonal, "uprawnienia", ""}, {akAuthId, "Zalogowano przez (0)", "-"},
                 {akAuthTokenRedeem, "do kontekstu", ""}, {akLoginMfToken, "Token + na 0 sek.", "-"}};
    for (const auto& o : opisy) {
        auto d = TDaneKSEF::Utworz(o.typ, QString(), QString(), QString());
        ASSERT_TRUE(d) << o.typ;
        EXPECT_EQ(d->OpisTekst(), QString::fromUtf8(o.opis)) << o.typ;
        EXPECT_EQ(d->KontekstTekst(), QString::fromUtf8(o.kontekst)) << o.typ;
    }
    EXPECT_FALSE(TDaneKSEF::Utworz(akInvoicesZIPxml, QString(), QString(), QString()));
}

TEST_F(ApiAPTest, SessionIdHas21CharactersAndOldMonthFoldersGo)
{
    const QString id = TSesja::NowyId();
    EXPECT_EQ(id.size(), 21);
    EXPECT_TRUE(id.startsWith(QStringLiteral("20260615-"))) << id.toStdString();
    EXPECT_EQ(id.at(17), u'-');

    const QString f = TWoxFolder::GetPath(9);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(UsunStareFolderySesji(), 0);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    for (const char* n : {"2025-11", "2024-01", "202511", "2025-1a", "20251-1x", "abc"})
        ASSERT_TRUE(QDir().mkpath(f + QString::fromLatin1(n) + QStringLiteral("/pod")));
    EXPECT_EQ(UsunStareFolderySesji(), 2);
    for (const char* n : {"2025-11", "2024-01"})
        EXPECT_FALSE(QDir(f + QString::fromLatin1(n)).exists()) << n;
    for (const char* n : {"202511", "2025-1a", "20251-1x", "abc"})
        EXPECT_TRUE(QDir(f + QString::fromLatin1(n)).exists()) << n;
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.at(0).text.contains(QStringLiteral("2 zbędne foldery")));
}

TEST_F(ApiAPTest, LogEntriesKeepFilesSizesAndNoSecretsOfTheLoginEndpoints)
{
    const QString w = QStringLiteral("https://") + kApW + kApPrefiks;
    TSesja sesja(TSesja::NowyId());
    const QString f = TWoxFolder::GetPath(9);
    const QString zapisany = f + QStringLiteral("001; tokens;.json");
    {
        QFile p(zapisany);
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write("{\"tokens\":[]}");
    }
    TZawartoscAP z;
    z.Metoda = QStringLiteral("POST");
    z.Uri = w + QStringLiteral("/tokens");
    z.Zapytanie = QStringLiteral("{\"password\":\"TAJNE-haslo\"}");
    z.Odpowiedz = QStringLiteral("{\"token\":\"TAJNY-token\"}");
    z.Status = 200;
    z.Plik = zapisany;
    z.Rozmiar = 13;
    auto wpis = TNawigacjaAP::UtworzZOdpowiedzi(&sesja, T_Api::ZnajdzWgTypu(akTokens), &z, 1);
    // the entry names the program's version by its date, not by the time it was made
    EXPECT_EQ(wpis->GetDateTime(6), QDateToDateTime(QDate(RokKompilacji, MiesiacKompilacji, DzienKompilacji)));
    // its short description says how long ago it was made, to the minute
    wpis->SetDateTime(1, Now() - 150.0 / 86400);
    EXPECT_TRUE(wpis->KrotkiOpis().endsWith(QStringLiteral("(2 minuty temu)"))) << wpis->KrotkiOpis().toStdString();
    EXPECT_EQ(wpis->reqContent(), QString());
    EXPECT_EQ(wpis->Odpowiedz(), QString());
    EXPECT_EQ(wpis->reqContentLen(), z.Zapytanie.size());
    EXPECT_EQ(wpis->BodyLength(), z.Odpowiedz.size());
    EXPECT_EQ(wpis->FileType(), QStringLiteral("JSON"));
    EXPECT_EQ(wpis->FileSize(), 13);
    QFile::remove(zapisany);
    EXPECT_EQ(wpis->FileSize(), 0);
    EXPECT_EQ(wpis->ReceivedSize(), 13);
    EXPECT_EQ(wpis->SesjaId(), sesja.Id);
    EXPECT_TRUE(wpis->PasujeDoZakladki(5));
    EXPECT_FALSE(wpis->PasujeDoZakladki(1));
    TNawigacjaAP* w1 = wpis.get();
    BazaNawigacjiAP()->AddItem(wpis.release());
    const QString plikBazy = BazaNawigacjiAP()->Plik();
    {
        QFile b(plikBazy);
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        const QByteArray tresc = b.readAll();
        EXPECT_FALSE(tresc.contains("TAJNE")) << "request body stored";
        EXPECT_FALSE(tresc.contains("TAJNY")) << "answer stored";
    }
    EXPECT_GT(w1->RozmiarWBazie(), 0);

    // an invoice list keeps its request: the exchange is rebuilt after a load
    TZawartoscAP l;
    l.Uri = w + QStringLiteral("/invoices/xml-list");
    l.Zapytanie = QStringLiteral("{\"ksefReferenceNumbers\":[\"A\",\"B\",\"C\"]}");
    l.Plik = f + QStringLiteral("002; invoices_xml-list;.json");
    BazaNawigacjiAP()->AddItem(TNawigacjaAP::UtworzZOdpowiedzi(&sesja, T_Api::ZnajdzWgTypu(akInvoicesXmlList), &l, 2).release());
    // a download named by its number, made before any endpoint was known
    TPobieranieAP p;
    p.Uri = QStringLiteral("blob:https://") + kApW + QStringLiteral("/x");
    p.BytesReceived = 2048;
    BazaNawigacjiAP()->AddItem(
        TNawigacjaAP::UtworzZPobierania(&sesja, nullptr, &p, folder + kKsef + QStringLiteral(".pdf"), 3).release());
    delete BazaX1WgNumeru(BazaNawigacjiAPNumer);
    TBazaX1* b = BazaNawigacjiAP();
    ASSERT_EQ(b->Count(), 3);
    auto* lista = dynamic_cast<TNawigacjaAP*>(b->GetItem(1));
    ASSERT_TRUE(lista && lista->Dane());
    EXPECT_EQ(lista->Dane()->IleNumerowKSEF(), 3);
    EXPECT_EQ(lista->NumerKSEF(), QString());
    auto* pobrany = dynamic_cast<TNawigacjaAP*>(b->GetItem(2));
    ASSERT_TRUE(pobrany);
    EXPECT_EQ(pobrany->NumerKSEF(), kKsef);
    EXPECT_EQ(pobrany->FileType(), QStringLiteral("PDF"));
    EXPECT_EQ(pobrany->CoToJest(), QStringLiteral("plik wizualizacji"));
    EXPECT_EQ(pobrany->ReceivedSize(), 2048);
    EXPECT_TRUE(pobrany->PasujeDoZakladki(0));
    for (int g = 1; g <= 7; ++g)
        EXPECT_FALSE(pobrany->PasujeDoZakladki(g)) << g;
}

TEST_F(ApiAPTest, AnEntryWithoutTypeFindsItFromAddressAndFileOnce)
{
    auto n = std::make_unique<TNawigacjaAP>();
    n->SetString(5, QStringLiteral("https://") + kApW + kApPrefiks + QStringLiteral("/tokens"));
    n->SetString(0, folder + QStringLiteral("004; tokens;.json"));
    EXPECT_EQ(n->ApiType(), 0);
    T_Api* a = n->Api();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Typ(), akTokens);
    EXPECT_EQ(n->ApiType(), int(akTokens));
    EXPECT_EQ(n->OpisAK(), QStringLiteral("tokeny"));
}

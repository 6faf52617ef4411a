// The call log and the profile as stored records: long answers compressed behind the
// marker and read back after a reload, old entries out of the lookups, the ban of a 429,
// the token thresholds of the access state, and the profile store's round trip.
#include "KsefPeer.h"
#include "WartosciOpublikowane.h"

#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <memory>

using namespace ksefpeer;

namespace {

// The caller owns the entry until it passes it to AddItem; tests that keep it out of the store
// hold it in a unique_ptr. httpSuccess is true for 400 and 429 too, which makes those calls
// answered ones with an error status.
TNawigacjaKSEF* wpis(int op, int status, const QString& body, TDateTime kiedy)
{
    auto* n = new TNawigacjaKSEF;
    n->SetSrodowisko(srPROD);
    n->Set_TypNawigacji(op);
    n->SethttpStatus(status);
    n->SethttpSuccess(true);
    n->SetansiBODY(body);
    n->SetDataCzas(kiedy);
    return n;
}

} // namespace

TEST_F(KsefBase, LongAnswersAreStoredCompressedBehindTheMarkerAndReadBack)
{
    // An answer of 1024 characters is still stored as it is. The second text has 1025, and its
    // last letter isn't ASCII, so unpacking must also bring back a character of two UTF-8 bytes.
    const QString krotki(1024, QLatin1Char('a'));
    const QString dlugi = QString(1024, QLatin1Char('b')) + QStringLiteral("ż");
    TBazaX1* b = BazaNawigacjiKSEF();
    TNawigacjaKSEF* n1 = wpis(tkSessionsList_GET, 200, krotki, Now());
    TNawigacjaKSEF* n2 = wpis(tkSessionsList_GET, 200, dlugi, Now());
    b->AddItem(n1);
    b->AddItem(n2);
    // GetString(5) gives the stored form and ansiBODY() the unpacked one, so the marker is visible
    // here and gone in the checks after the reload.
    EXPECT_EQ(n1->GetString(5), krotki);
    EXPECT_TRUE(n2->GetString(5).startsWith(PrefiksTekstuSkompresowanego()));
    EXPECT_TRUE(n2->GetString(5).startsWith(QLatin1String("wox@PK")));
    // The GUIDs are copied out first, as n1 and n2 must not be used once the store is deleted. The
    // next BazaNawigacjiKSEF() then has to read the entries back from the file.
    const QString g1 = n1->sGUID(), g2 = n2->sGUID();
    delete BazaX1WgNumeru(BazaNawigacjiKSEFNumer);
    b = BazaNawigacjiKSEF();
    auto* r1 = dynamic_cast<TNawigacjaKSEF*>(b->ZnajdzWgGUIDW(g1, nullptr, false));
    auto* r2 = dynamic_cast<TNawigacjaKSEF*>(b->ZnajdzWgGUIDW(g2, nullptr, false));
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(r1->ansiBODY(), krotki);
    EXPECT_EQ(r2->ansiBODY(), dlugi);
    // A text that only begins like the marker is no packed text.
    r1->SetString(5, QStringLiteral("wox@PKx"));
    EXPECT_EQ(r1->ansiBODY(), QStringLiteral("wox@PKx"));
}

TEST_F(KsefBase, LookupsIgnoreEntriesOlderThanSevenDays)
{
    TBazaX1* b = BazaNawigacjiKSEF();
    // TDateTime counts days, so this entry is eight days old, one beyond the limit.
    b->AddItem(wpis(tkSessionsList_GET, 200, QStringLiteral("{}"), Now() - 8));
    EXPECT_EQ(TNawigacjeKsef::ZnajdzOstatnia(srPROD, tkSessionsList_GET, false, QString()), nullptr);
    b->AddItem(wpis(tkSessionsList_GET, 400, QStringLiteral("{}"), Now() - 1));
    // An entry from yesterday is found although its status is 400; asking with true wants a
    // successful one and finds none, and DataOstatniej() likewise answers 0.0.
    EXPECT_NE(TNawigacjeKsef::ZnajdzOstatnia(srPROD, tkSessionsList_GET, false, QString()), nullptr);
    EXPECT_EQ(TNawigacjeKsef::ZnajdzOstatnia(srPROD, tkSessionsList_GET, true, QString()), nullptr);
    EXPECT_EQ(TNawigacjeKsef::DataOstatniej(srPROD, tkSessionsList_GET, QString()), 0.0);
}

TEST_F(KsefBase, RetryAfterBansFromTheMomentOfTheCall)
{
    struct P {
        QString naglowek;
        bool aktywny;
    };
    // A header with 0 seconds and an answer without the header give no ban; 60 seconds counted
    // from the clock's 10:00:00 end at 10:01:00.
    for (const P& p : QList<P>{{QStringLiteral("Retry-After: 60"), true}, {QStringLiteral("Retry-After: 0"), false},
                               {QStringLiteral("X-Inny: 5"), false}}) {
        std::unique_ptr<TNawigacjaKSEF> n(wpis(tkLimitsAPI_GET, 429, QString(), Now()));
        n->SetrespHeader(QStringLiteral("HTTP/1.1 429 Too Many\r\n") + p.naglowek);
        TksefBan ban;
        n->OdczytajBan(ban);
        EXPECT_EQ(ban.Aktywny, p.aktywny) << p.naglowek.toStdString();
        if (ban.Aktywny)
            EXPECT_EQ(DateTimeToQDateTime(ban.Koniec).toString(QStringLiteral("hh:mm:ss")), QStringLiteral("10:01:00"));
    }
}

TEST_F(KsefBase, AccessAndLoginCountOnlyWithTheirMargins)
{
    struct P {
        double accMin, refMin;
        QString refNumber;
        bool accOK, zalogowany;
    };
    // Half a minute left on the access token no longer counts, and two minutes do. For the refresh
    // token 59 minutes are too few and 61 enough, and without a reference number even five days (5
    // * 1440 minutes) don't make a login. The two results are independent: the first case is
    // logged in without usable access.
    for (const P& p : QList<P>{{0.5, 2 * 1440, kLoginRef, false, true},
                               {2, 59, kLoginRef, true, false},
                               {2, 61, kLoginRef, true, true},
                               {2, 5 * 1440, QString(), true, false}}) {
        TStatusPolaczeniaProfiluKSEF s;
        s.acc = QStringLiteral("a");
        s.accDo = minut(p.accMin);
        s.ref = QStringLiteral("r");
        s.refDo = minut(p.refMin);
        s.refNumber = p.refNumber;
        profil->ZapiszZalogowanie(srDEMO, QString(), QString(), s);
        TStatusPolaczeniaProfiluKSEF w;
        profil->GetTokeny(srDEMO, w);
        EXPECT_EQ(w.accOK, p.accOK) << p.accMin;
        EXPECT_EQ(w.Zalogowany, p.zalogowany) << p.refMin;
    }
    // The tokens are sealed in the registry, never kept as typed.
    const auto zapisany = platform::Registry::currentUser().read(profil->KluczRejestru(srDEMO), QStringLiteral("acc"));
    ASSERT_TRUE(zapisany);
    EXPECT_NE(zapisany->text, QStringLiteral("a"));
    // A profile without a NIP has no registry key, so there is nothing to read the tokens from and
    // they stay empty.
    TProfilKSEF bezNip;
    TStatusPolaczeniaProfiluKSEF pusty;
    bezNip.GetTokeny(srPROD, pusty);
    EXPECT_TRUE(pusty.acc.isEmpty());
    EXPECT_EQ(bezNip.KluczRejestru(srPROD), QString());
}

TEST_F(KsefBase, TheProfileStoreRoundTripsAndForgetsKeyTexts)
{
    auto* p = new TProfilKSEF;
    p->SetGUID_uzytkownika(QStringLiteral("{GUID-FIRMY}"));
    p->SetNIP(kNIP);
    p->Set_plikCertLogowaniePROD(folder + QStringLiteral("logowanie ąę.crt"));
    p->Set_plikCertOfflineDEMO(folder + QStringLiteral("offline.crt"));
    // Field 3 takes a certificate's text here, but after the reload it is empty while the paths
    // and the NIP are back.
    p->SetString(3, QStringLiteral("-----BEGIN CERTIFICATE-----"));
    BazaProfiliKSEF()->AddItem(p);
    const QString guid = p->sGUID();
    delete BazaX1WgNumeru(BazaProfiliKSEFNumer);
    auto* r = dynamic_cast<TProfilKSEF*>(BazaProfiliKSEF()->ZnajdzWgGUIDW(guid, nullptr, false));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->NIP(), kNIP);
    EXPECT_EQ(r->GUID_uzytkownika(), QStringLiteral("{GUID-FIRMY}"));
    EXPECT_EQ(r->PlikCertyfikatu(srPROD, false), folder + QStringLiteral("logowanie ąę.crt"));
    // No key path was set; it comes from the certificate's path with .key in place of .crt, the
    // same naming that zapisz() in CertTestowy.h uses.
    EXPECT_EQ(r->PlikKlucza(srPROD, false), folder + QStringLiteral("logowanie ąę.key"));
    EXPECT_EQ(r->PlikCertyfikatu(srDEMO, true), folder + QStringLiteral("offline.crt"));
    EXPECT_EQ(r->GetString(3), QString());
    // The state is 1 with no path set, 2 with a path whose file is absent and 3 once the file
    // exists. The empty file made below is enough for 3, so the state says nothing about the
    // content.
    EXPECT_EQ(r->StanCertyfikatu(srPROD, false), 2);
    EXPECT_EQ(r->StanCertyfikatu(srTEST, false), 1);
    QFile(folder + QStringLiteral("logowanie ąę.crt")).open(QIODevice::WriteOnly);
    EXPECT_EQ(r->StanCertyfikatu(srPROD, false), 3);
    // Two paths are set but one of the files exists, and that one is counted.
    EXPECT_EQ(r->IleCert(), 1);
}

// The entry's derived values, as the package window and the log's reports read them by name.
TEST_F(KsefBase, DerivedValuesOfAnEntryArePublished)
{
    // the purchases' metadata store, which the answer of a Subject2 query fills
    std::unique_ptr<TBazaX1> meta(TBazaX1::Create(baza_MetaFaktury2KSEF, nullptr, false, NazwaPlikuBazy(baza_MetaFaktury2KSEF)));
    std::unique_ptr<TNawigacjaKSEF> n(wpis(tkInvoicesQueryMetadata, 200, QStringLiteral("{\"invoices\":[]}"), Now()));
    n->SetContentType(QStringLiteral("application/json"));
    n->SetApiPars_postReq(QStringLiteral("{\"subjectType\":\"Subject2\"}"));
    n->SetTypHTTP(htPOST);
    SprawdzOpublikowane(*n, {
        {"Srodowisko", TPropKind::Enum, int(srPROD)},
        {"TypNawigacji", TPropKind::Enum, int(tkInvoicesQueryMetadata)},
        {"TypPodmiotu", TPropKind::Enum, int(tpSubject2)},
        {"TypHTTP", TPropKind::Enum, int(htPOST)},
        {"PrzetwarzaszDo", TPropKind::Object, QVariant::fromValue(static_cast<TObject*>(meta.get()))},
        {"ZawieraXML", TPropKind::Boolean, false},
        {"ZawieraJSON", TPropKind::Boolean, true},
        {"FullOpis", TPropKind::String, n->FullOpis()},
        {"TypZawartosci", TPropKind::String, QStringLiteral("JSON")},
        {"DecodedJson", TPropKind::String, n->DecodedJson()},
        {"PakowanieMozliwe", TPropKind::Boolean, true},
        {"RozmiarSpakowany", TPropKind::Integer},
    });
    const TPropInfo* srodowisko = n->ClassType().FindProperty(QStringLiteral("Srodowisko"));
    ASSERT_NE(srodowisko, nullptr);
    EXPECT_EQ(srodowisko->EnumNames.value(srPROD), QStringLiteral("srPROD"));
    const TPropInfo* operacja = n->ClassType().FindProperty(QStringLiteral("TypNawigacji"));
    ASSERT_NE(operacja, nullptr);
    // The names run from operation 0 to OstatniaOperacjaKSEF, hence the 1 added. An operation
    // added without its name would break this count.
    ASSERT_EQ(operacja->EnumNames.size(), OstatniaOperacjaKSEF + 1);
    EXPECT_EQ(operacja->EnumNames.value(tkInvoicesQueryMetadata), QStringLiteral("tkInvoicesQueryMetadata"));
    EXPECT_EQ(operacja->EnumNames.value(tkTokenRevoke_ref_DELETE), QStringLiteral("tkTokenRevoke_ref_DELETE"));
    EXPECT_GT(n->RozmiarSpakowany(), 0);
    // the writable ones write through to the stored flags
    srodowisko->Write(*n, int(srDEMO));
    // The environment shows in separate flags, so writing srDEMO has to set one and clear the
    // other.
    EXPECT_TRUE(n->DEMO());
    EXPECT_FALSE(n->PROD());
}

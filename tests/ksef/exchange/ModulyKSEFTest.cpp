// What the exchange windows list and do: the purchase-package scan of the received-invoices
// module (its 7-day window, the rows addressed to the company only, each number once), NIPs
// stored with dashes, the manual import that would add a number twice, the issued list and the
// gap check's three lists.
#include "WymianaFixture.h"

#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefModulyKSEF.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace wymiana;

namespace {

// The numbers and the two parties vary, while the dates are fixed: issued on 27 February, but
// received and stored on 1 March. The gap check below relies on that difference in months.
QJsonObject modWiersz(const QString& numer, const QString& numerFa, const QString& sprzedawca, const QString& nabywca)
{
    return QJsonObject{{QStringLiteral("ksefNumber"), numer},
                       {QStringLiteral("invoiceNumber"), numerFa},
                       {QStringLiteral("issueDate"), QStringLiteral("2026-02-27")},
                       {QStringLiteral("invoicingDate"), QStringLiteral("2026-03-01T08:55:00")},
                       {QStringLiteral("acquisitionDate"), QStringLiteral("2026-03-01T09:00:00")},
                       {QStringLiteral("permanentStorageDate"), QStringLiteral("2026-03-01T09:05:00")},
                       {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), sprzedawca}, {QStringLiteral("name"), QStringLiteral("ABC")}}},
                       {QStringLiteral("buyer"), QJsonObject{{QStringLiteral("identifier"), QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")},
                                                                                                       {QStringLiteral("value"), nabywca}}},
                                                             {QStringLiteral("name"), QStringLiteral("Nabywca")}}},
                       {QStringLiteral("netAmount"), 100},
                       {QStringLiteral("grossAmount"), 123},
                       {QStringLiteral("vatAmount"), 23},
                       {QStringLiteral("currency"), QStringLiteral("PLN")},
                       {QStringLiteral("invoiceType"), QStringLiteral("Vat")}};
}

// Adds a KSeF profile of the own company to the shared fixture, together with helpers that put
// answers in the log and run the scan over them.
class ModulyKSEFTest : public WymianaTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the profile is created for the default user, and the
        // profile class is registered before the store receives one.
        WymianaTest::SetUp();
        ZarejestrujKlaseProfiluKSEF();
        BazaProfiliKSEF()->AddItem(TProfilKSEF::Create(DomyslnyUzytkownik()));
    }
    void TearDown() override
    {
        // Removes the profile store before the base tears down the rest, so the profile added in
        // SetUp is not carried into the next test.
        delete BazaX1WgNumeru(BazaProfiliKSEFNumer);
        WymianaTest::TearDown();
    }
    // A logged production metadata call of the own profile, dniTemu days ago, holding the rows.
    TNawigacjaKSEF* paczka(const QJsonArray& wiersze, double dniTemu, int podmiot = tpSubject2, int srodowisko = srPROD,
                           const QString& nip = kNabywca)
    {
        auto* n = new TNawigacjaKSEF();
        n->SetTypNawigacji(tkInvoicesQueryMetadata);
        n->SetSrodowisko(srodowisko);
        n->SetNIP(nip);
        // Days are the unit: 0.1 is 2 hours 24 minutes ago and 8 falls outside the 7-day window.
        n->SetDataCzas(Now() - dniTemu);
        // The enumerator's number becomes part of the name, so tpSubject2 has to equal 2 to give
        // Subject2.
        n->SetApiPars_postReq(QStringLiteral("{\"subjectType\":\"Subject%1\"}").arg(podmiot));
        n->SethttpSuccess(true);
        n->SethttpStatus(200);
        n->SetContentType(QStringLiteral("application/json"));
        n->SetwideBODY(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("hasMore"), false},
                                                                   {QStringLiteral("isTruncated"), false},
                                                                   {QStringLiteral("invoices"), wiersze}})
                                             .toJson(QJsonDocument::Compact)));
        // The store receives the entry, and the pointer is returned so that a test can later ask
        // whether the scan marked it as processed.
        BazaNawigacjiKSEF()->AddItem(n);
        return n;
    }
    // The order matters: the first step moves rows from logged answers into the metadata store,
    // and the second makes invoice records from that metadata. Both add to the same result.
    static void skanuj(TWynikSkanuKSEF& w)
    {
        PrzetworzPaczkiKSEF(tpSubject2, w);
        UtworzFakturyZMetadanych(w);
    }
};

// Five log entries, of which one qualifies. The others each miss a single condition: age,
// environment, company or side of the invoice, so a failure points to the rule that broke.
TEST_F(ModulyKSEFTest, TheScanMakesOneRecordPerRowAddressedToTheCompany)
{
    // the log in time order: the walk from the newest entry stops at the 8 days old one
    TNawigacjaKSEF* stara = paczka({modWiersz(numerKSEF(3), QStringLiteral("FV/3"), kSprzedawca, kNabywca)}, 8);
    TNawigacjaKSEF* demo = paczka({modWiersz(numerKSEF(4), QStringLiteral("FV/4"), kSprzedawca, kNabywca)}, 1, tpSubject2, srDEMO);
    TNawigacjaKSEF* obcy = paczka({modWiersz(numerKSEF(5), QStringLiteral("FV/5"), kSprzedawca, kNabywca)}, 1, tpSubject2, srPROD,
                                  QStringLiteral("7251801126"));
    TNawigacjaKSEF* sprzedaz = paczka({modWiersz(numerKSEF(6), QStringLiteral("FV/6"), kNabywca, kSprzedawca)}, 1, tpSubject1);
    // The second row names another company as buyer. It belongs to a valid answer but must not
    // become an invoice of this company.
    TNawigacjaKSEF* dzis = paczka({modWiersz(numerKSEF(1), QStringLiteral("FV/1"), kSprzedawca, kNabywca),
                                   modWiersz(numerKSEF(2), QStringLiteral("FV/2"), kSprzedawca, QStringLiteral("5265877635"))},
                                  0.1);

    TWynikSkanuKSEF w;
    skanuj(w);
    EXPECT_TRUE(w.Zmiany);
    EXPECT_EQ(w.Paczek, 1);
    EXPECT_EQ(w.Nowych, 1);
    EXPECT_TRUE(dzis->Przetworzoona());
    // Entries passed over stay unmarked, so they are not recorded as processed when nothing was
    // taken from them.
    for (TNawigacjaKSEF* p : {stara, demo, obcy, sprzedaz})
        EXPECT_FALSE(p->Przetworzoona()) << p->opisPaczki().toStdString();
    // Both rows of the accepted answer are kept as metadata, while just one becomes an invoice.
    // The selection by buyer happens in the second step of the scan.
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject2)->Count(), 2);
    ASSERT_EQ(BazaFakturKSEF()->Count(), 1);
    EXPECT_NE(ZnajdzFaktureKSEFWgNumeru(numerKSEF(1)), nullptr);
    EXPECT_EQ(ZnajdzFaktureKSEFWgNumeru(numerKSEF(2)), nullptr) << "a third party's row";

    // A second scan with a fresh result must find nothing to do, so running it repeatedly neither
    // repeats records nor reports changes.
    TWynikSkanuKSEF drugi;
    skanuj(drugi);
    EXPECT_FALSE(drugi.Zmiany);
    EXPECT_EQ(drugi.Nowych, 0);
    EXPECT_EQ(BazaFakturKSEF()->Count(), 1);
}

TEST_F(ModulyKSEFTest, AnOwnNipWithDashesFindsTheSameRows)
{
    // The same ten digits in three spellings. The rows hold the plain form, so the comparison has
    // to ignore dashes wherever they stand.
    for (const char* nip : {"1111111111", "111-111-11-11", "111-11-11-111"}) {
        SCOPED_TRACE(nip);
        DomyslnyUzytkownik()->Dane()->SetNIP(QString::fromLatin1(nip));
        // The record from the previous spelling is marked deleted, so the scan has to make it anew
        // and Nowych can be 1 again. Going from the end keeps the index valid even if marking were
        // to shorten the list.
        for (int i = BazaFakturKSEF()->Count() - 1; i >= 0; --i)
            BazaFakturKSEF()->GetItem(i)->SetUsuniety(true);
        auto* meta = BazaMetaFakturKSEF(tpSubject2);
        // The answer is logged in the first round only. Later rounds start from the metadata
        // already stored, so they exercise the making of records and not the reading of the log.
        if (meta->Count() == 0)
            paczka({modWiersz(numerKSEF(1), QStringLiteral("FV/1"), kSprzedawca, kNabywca)}, 0.1);
        TWynikSkanuKSEF w;
        skanuj(w);
        EXPECT_EQ(w.Nowych, 1);
        // the record is the company's received invoice, listed, and not counted as skipped
        const TListaOtrzymanychKSEF l = OtrzymaneFakturyKSEF(fdkWszystkie, EncodeDateTime(2026, 1, 1), EncodeDateTime(2026, 12, 31), QString());
        ASSERT_EQ(l.Faktury.size(), 1);
        // A NIP compared with its dashes would make the company look like a stranger and move the
        // invoice into one of these two counts.
        EXPECT_EQ(l.Wlasnych + l.Cudzych, 0);
        EXPECT_TRUE(l.Faktury.first()->ToCudzaFaktura());
    }
}

TEST_F(ModulyKSEFTest, TheSkippedTextCountsOwnAndForeignInvoices)
{
    // The texts follow Polish number forms: 1 fakturę, 2 faktury, 5 faktur. The closing sentence
    // depends on the total, Jest for one invoice and Są for more, and with nothing skipped there
    // is no text at all.
    const struct {
        int wlasnych, cudzych;
        const char* tekst;
    } przypadki[] = {
        {0, 0, ""},
        {1, 0, "Pominąłem 1 fakturę własną. Jest w archiwalnej wersji modułu."},
        {2, 5, "Pominąłem 2 faktury własne. Pominąłem 5 cudzych faktur. Są w archiwalnej wersji modułu."},
        {0, 1, "Pominąłem 1 cudzą fakturę. Jest w archiwalnej wersji modułu."},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TekstPominietychKSEF(p.wlasnych, p.cudzych), QString::fromUtf8(p.tekst));

    // an own invoice to another company is counted, not listed; the empty stores' panels
    const QStringList puste = StatusOtrzymanychKSEF(0, QString());
    // value() returns an empty string for an index that is not there, so a list that is too short
    // fails this comparison instead of crashing the test.
    EXPECT_EQ(puste.value(1), QStringLiteral("razem żadnych metafaktur"));
    EXPECT_EQ(puste.value(2), QStringLiteral("żadnych faktur KSEF"));
    EXPECT_TRUE(puste.value(4).isEmpty());
    EXPECT_TRUE(puste.value(5).isEmpty());
    // The parties are swapped: the own company is the seller here, which makes this a sale and not
    // a received invoice.
    BazaFakturKSEF()->AddItem(TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(9, kNabywca), kNabywca, kSprzedawca)).release());
    const TListaOtrzymanychKSEF l = OtrzymaneFakturyKSEF(fdkWszystkie, EncodeDateTime(2026, 1, 1), EncodeDateTime(2026, 12, 31), QString());
    EXPECT_TRUE(l.Faktury.isEmpty());
    EXPECT_EQ(l.Wlasnych, 1);
    EXPECT_EQ(TekstPominietychKSEF(l.Wlasnych, l.Cudzych), QStringLiteral("Pominąłem 1 fakturę własną. Jest w archiwalnej wersji modułu."));
}

// The check is made on a record that is not in the store yet, so a refusal leaves nothing to undo.
TEST_F(ModulyKSEFTest, AManualImportOfAKnownNumberIsRefused)
{
    BazaFakturKSEF()->AddItem(TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(1))).release());
    auto druga = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(1)));
    // The reason is shown to the user before EAbort is thrown, so the test reads it from the
    // recorded messages and not from the exception.
    EXPECT_THROW(SprawdzNowaFaktureKSEF(*druga), EAbort);
    const auto& pokazane = ScriptedMessages::instance().shown;
    ASSERT_FALSE(pokazane.isEmpty());
    const QString blad = pokazane.last().text;
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Ta faktura KSEF już jest w programie."))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("FV2026/02/150"))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(numerKSEF(1)));
    // A different KSeF number is enough to pass, although the supplier's invoice number and the
    // parties are the same.
    auto nowa = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(2)));
    EXPECT_NO_THROW(SprawdzNowaFaktureKSEF(*nowa));
}

TEST_F(ModulyKSEFTest, TheGapCheckListsItsThreeKinds)
{
    // sales rows of the company: one invoice complete, one without its KSeF number, one missing
    paczka({modWiersz(numerKSEF(1, kNabywca), QStringLiteral("S/1"), QStringLiteral("111-111-11-11"), kSprzedawca),
            modWiersz(numerKSEF(2, kNabywca), QStringLiteral("S/2"), kNabywca, kSprzedawca),
            modWiersz(numerKSEF(3, kNabywca), QStringLiteral("S/3"), kNabywca, kSprzedawca)},
           0.1, tpSubject1);
    TWynikSkanuKSEF w;
    // Only the first step of the scan is run. The gap check works on sales metadata, so no KSeF
    // invoice records are needed.
    PrzetworzPaczkiKSEF(tpSubject1, w);
    ASSERT_EQ(w.Paczek, 1);
    // The rows were issued on 27 February, yet all three are found in this March period. The
    // period is therefore not applied to the issue date.
    const TDateTime od = EncodeDateTime(2026, 3, 1), doDnia = EncodeDateTime(2026, 3, 31);
    ASSERT_EQ(MojeMetadaneKSEF(od, doDnia).size(), 3) << "a seller NIP with dashes is the company's";
    // Makes a sales invoice of the own company without a KSeF number. ksef says whether it is
    // meant to go to KSeF at all, and the store receives the object.
    const auto faktura = [](const QString& numer, bool ksef) {
        auto* f = new TFaktura(0, nullptr);
        f->SetNumer(numer);
        f->SetDataWystawienia(EncodeDateTime(2026, 3, 1));
        f->SetMaBycKSEF(ksef);
        f->Sprzedawca()->SetNIP(kNabywca);
        BazaFaktur()->AddItem(f);
        return f;
    };
    TFaktura* s1 = faktura(QStringLiteral("S/1"), true);
    TMetadaneFaktury m;
    // Takes the metadata of S/1 back from the store, and the next call writes them to the invoice.
    // That makes S/1 the complete one, which must appear in none of the lists checked.
    ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject1), numerKSEF(1, kNabywca))->GetMetadane(m);
    UstawDaneKSEF(*s1, m);
    faktura(QStringLiteral("S/2"), true);
    faktura(QStringLiteral("S/9"), false);   // never sent, not for KSeF: no gap
    const TBrakiKSEF b = SprawdzBrakiKSEF(od, doDnia);
    // Trzy names what KSeF has and the program does not. Dwa names S/2, which is present on both
    // sides but lacks its KSeF number here.
    EXPECT_EQ(b.Trzy, QStringList{QStringLiteral("S/3")});
    EXPECT_EQ(b.Dwa, QStringList{QStringLiteral("S/2")});
    // S/2 is in this list as well, since it is meant for KSeF and has no number. The lists may
    // overlap, so their lengths cannot be added up as a count of invoices.
    EXPECT_TRUE(b.Jeden.contains(QStringLiteral("S/2")));
    EXPECT_FALSE(b.Jeden.contains(QStringLiteral("S/1")));
    EXPECT_FALSE(b.Jeden.contains(QStringLiteral("S/9")));
    EXPECT_TRUE(b.Opis().contains(QStringLiteral("Faktury widoczne w KSEF, których nie ma w programie: 1")));
}

} // namespace

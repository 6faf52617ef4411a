// The metadata query against the KSeF stand-in on 127.0.0.1: the client's query is processed
// into the sales metadata store through the hook the exchange fills; processing the logged
// call again reports it was done; the rows find the program's sales invoices from 2026 on.
#include "../client/KsefPeer.h"
#include "OdpowiedziOkien.h"

#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "ksef/client/ui/TeApi_Faktury.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"
#include "ksef/exchange/ui/ksefOknaWymiany.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "ui/woxGrid.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QFont>
#include <QPushButton>

using namespace ksefpeer;

namespace {

// Settings that answer false, 0 or an empty text to each question and drop what is written, so
// these tests do not depend on stored settings.
class PeerUstawienia : public TUstawieniaBase {
public:
    bool GetBool(int) override { return false; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return QString(); }
    void SetStr(int, const QString&) override {}
};

// Builds a well-formed KSeF number for the company: the NIP, the date 20260610, i as twelve
// upper-case hexadecimal digits and the checksum. For i = 10 the digits are 00000000000A.
QString numerPeer(int i)
{
    const QString s = kNIP + QStringLiteral("-20260610-%1").arg(i, 12, 16, QChar(u'0')).toUpper();
    // The checksum is computed over everything before it. It has to be right, since rows are
    // looked up by this number and a malformed one finds nothing.
    return s + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(s);
}

QJsonObject wierszPeer(int i)
{
    return QJsonObject{{QStringLiteral("ksefNumber"), numerPeer(i)},
                       {QStringLiteral("invoiceNumber"), QStringLiteral("FV/%1").arg(i)},
                       {QStringLiteral("issueDate"), QStringLiteral("2026-06-10")},
                       {QStringLiteral("acquisitionDate"), QStringLiteral("2026-06-10T12:00:00")},
                       {QStringLiteral("permanentStorageDate"), QStringLiteral("2026-06-10T12:01:00")},
                       {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), kNIP}}},
                       {QStringLiteral("netAmount"), 100},
                       {QStringLiteral("grossAmount"), 123},
                       {QStringLiteral("vatAmount"), 23},
                       {QStringLiteral("currency"), QStringLiteral("PLN")},
                       {QStringLiteral("invoiceType"), QStringLiteral("Vat")}};
}

// Adds the program's side to the peer connection: the exchange hooks, neutral settings, the
// document classes and a default user who is the seller of the rows. The stores are shared by the
// whole process, so TearDown empties them for the next test.
class PaczkaPeer : public KsefPeer {
protected:
    void SetUp() override
    {
        KsefPeer::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked here
        // before going on.
        if (IsSkipped())
            return;
        ZarejestrujWymianeKSEF();
        // The factory is set before the old settings and their cache are dropped, so that the next
        // use of the settings creates the neutral ones.
        UstawieniaHooks.Create = [] { return new PeerUstawienia(); };
        ReleaseUstawienia();
        UstawieniaCached = TUstawieniaCache();
        // The class is registered just once, although SetUp runs for each test.
        if (!FindClassById(DaneClassId))
            ZarejestrujKlaseDane();
        ZarejestrujFaktury();
        ZarejestrujKlaseUzytkownika();
        // the company is the seller of the peer's rows
        ZapomnijDomyslnegoUzytkownika();
        // The default user carries the NIP of the peer's rows, which makes their invoices the
        // company's own sales.
        auto* u = new TUzytkownik(0, nullptr);
        u->Dane()->SetNIP(kNIP);
        u->SetUzytkownikDomyslny(true);
        BazaUzytkownikow()->AddItem(u);
        zaloguj(srPROD, 30);
    }
    // googletest runs this after a skipped SetUp as well. The settings factory is cleared along
    // with the settings, so later tests do not get the neutral ones made here.
    void TearDown() override
    {
        ZapomnijDomyslnegoUzytkownika();
        ZwolnijBazyX1();
        ReleaseUstawienia();
        UstawieniaHooks.Create = nullptr;
        UstawieniaCached = TUstawieniaCache();
        KsefPeer::TearDown();
    }
    // Puts a sales invoice of the company into the program's store. The pointer stays usable after
    // the invoice is added, so a test can go on filling it or compare a match with it.
    TFaktura* sprzedaz(const QString& numer, TDateTime data)
    {
        auto* f = new TFaktura(0, nullptr);
        f->SetNumer(numer);
        f->SetDataWystawienia(data);
        f->Sprzedawca()->SetNIP(kNIP);
        BazaFaktur()->DodajObiekt(f, true);
        return f;
    }
};

} // namespace

TEST_F(PaczkaPeer, AQueryOfThreeRowsIsProcessedOnceAndMatchedToSalesInvoices)
{
    // Agrees with row 1 in number, seller and date, so it is the one sale that should be found
    // below.
    TFaktura* fv1 = sprzedaz(QStringLiteral("FV/1"), EncodeDateTime(2026, 6, 10));
    sprzedaz(QStringLiteral("FV/2"), EncodeDateTime(2025, 12, 31));   // before 2026: never matched
    skrypt({{QStringLiteral("POST /invoices/query/metadata"),
             QJsonArray{QJsonObject{{QStringLiteral("status"), 200},
                                    {QStringLiteral("body"), QJsonObject{{QStringLiteral("hasMore"), false},
                                                                         {QStringLiteral("isTruncated"), false},
                                                                         {QStringLiteral("invoices"), QJsonArray{wierszPeer(1), wierszPeer(2), wierszPeer(3)}}}}}}}});
    TGoToKsefResult r;
    // This one call sends the query, logs it and has the answer processed through the registered
    // hook. The empty dates set no range.
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject1, srPROD, r, QString(), 0, 0, profil.get());
    ASSERT_EQ(r.Paczki.size(), 1);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    // The outcome reaches the user as a message; the scripted messages keep its text, and the last
    // one shown is the package report.
    const QString info = ScriptedMessages::instance().shown.last().text;
    EXPECT_TRUE(info.contains(QStringLiteral("Paczka została przetworzona prawidłowo."))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Przetworzyłem 3 metadane faktur KSEF."))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("3 nowe, dodane do bazy"))) << info.toStdString();
    TBazaX1* b = BazaMetaFakturKSEF(tpSubject1);
    ASSERT_EQ(b->Count(), 3);

    TNawigacjaKSEF* paczka = r.Paczki.first();
    EXPECT_TRUE(paczka->Przetworzoona());
    // The hook has already processed this call during the download, so this is its second run and
    // must be refused.
    const TWynikPrzetworzeniaPaczki drugi = PrzetworzPaczkeMetadanych(*paczka);
    EXPECT_FALSE(drugi.Zrobione);
    EXPECT_TRUE(drugi.Bledy.startsWith(QStringLiteral("Ta paczka"))) << drugi.Bledy.toStdString();
    EXPECT_TRUE(drugi.Bledy.contains(QStringLiteral("została już przetworzona")));
    EXPECT_EQ(b->Count(), 3);

    EXPECT_EQ(ZnajdzFaktureSprzedazy(*ZnajdzMetaWgNumeruKSEF(b, numerPeer(1))), fv1);
    EXPECT_EQ(ZnajdzFaktureSprzedazy(*ZnajdzMetaWgNumeruKSEF(b, numerPeer(2))), nullptr);
    // There is no FV/3 among the sales at all, whereas FV/2 above exists but is dated 2025.
    EXPECT_EQ(ZnajdzFaktureSprzedazy(*ZnajdzMetaWgNumeruKSEF(b, numerPeer(3))), nullptr);
    // the row's standing as the invoices window sees it
    const TStanMetaFaktury s = MetadaneKSEFHooks.StanWiersza(*ZnajdzMetaWgNumeruKSEF(b, numerPeer(1)));
    EXPECT_FALSE(s.Zapisana) << "kept as metadata, not yet a KSeF invoice record of the program";
    EXPECT_FALSE(s.Powiazana) << "a sale of the same number is not linked until a record links it";
    EXPECT_TRUE(s.NumerDokumentu.isEmpty());
}

// A EUR invoice that agrees with its metadata shows its own amounts in EUR beside them, not its
// złoty totals, so the window has nothing to mark.
TEST_F(PaczkaPeer, AForeignInvoiceIsComparedInItsOwnCurrency)
{
    TFaktura* fv = sprzedaz(QStringLiteral("FV/1"), EncodeDateTime(2026, 6, 10));
    // Currency code 978 is the euro, which the row's standing names as EUR below.
    fv->SetWaluta(978);
    // Units are ten-thousandths, so the rate is 4.25 złoty for a euro.
    fv->SetKurs(Currency::fromUnits(42500));
    auto* t = new TTowar(0, fv);
    t->SetNazwa(QStringLiteral("Usługa doradcza"));
    t->Setjm(QStringLiteral("szt."));
    // The item is 1 piece at 100 EUR with 23% VAT, that is 23 EUR of tax and 123 EUR gross, the
    // same net and gross as in the row.
    t->SetStawkaVAT(Currency::fromUnits(230000));
    t->SetIlosc(Currency::fromUnits(10000));
    t->SetCena(Currency::fromUnits(1000000));
    fv->DodajPozycje(t);
    QJsonObject w = wierszPeer(1);
    w[QStringLiteral("currency")] = QStringLiteral("EUR");
    // 23 EUR × 4.25 = 97.75. The metadata give the tax in złoty while net and gross stay in euro,
    // so the three amounts do not add up even in a correct row.
    w[QStringLiteral("vatAmount")] = 97.75;   // the tax in złoty at the invoice's rate
    skrypt({{QStringLiteral("POST /invoices/query/metadata"),
             QJsonArray{QJsonObject{{QStringLiteral("status"), 200},
                                    {QStringLiteral("body"), QJsonObject{{QStringLiteral("hasMore"), false},
                                                                         {QStringLiteral("isTruncated"), false},
                                                                         {QStringLiteral("invoices"), QJsonArray{w}}}}}}}});
    TGoToKsefResult r;
    TGotoKSEF::PobierzMetadaneFaktur(tpSubject1, srPROD, r, QString(), 0, 0, profil.get());
    TMetaFaktura* meta = ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject1), numerPeer(1));
    ASSERT_NE(meta, nullptr);
    // the row's KSeF record, linked to the program's invoice
    TMetadaneFaktury m;
    meta->GetMetadane(m);
    // The record is made from the row's own metadata, so both have the same KSeF number and the
    // row's standing can find it.
    auto* rekord = TFakturaKSEF::CreateZMetadanych(m).release();
    BazaFakturKSEF()->DodajObiekt(rekord, true);
    QFile probka(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_1.xml"));
    ASSERT_TRUE(probka.open(QIODevice::ReadOnly));
    ASSERT_TRUE(rekord->ZapiszXML(QString::fromUtf8(probka.readAll())));
    // The link has to be in place before the standing is asked for, as the document's currency and
    // amounts are known through it.
    rekord->PowiazZDokumentem(fv, true);
    const TStanMetaFaktury s = MetadaneKSEFHooks.StanWiersza(*meta);
    ASSERT_TRUE(s.Powiazana);
    EXPECT_EQ(s.WalutaDokumentu, QStringLiteral("EUR"));
    EXPECT_EQ(s.NettoDokumentu, meta->nettoWaluta());
    EXPECT_EQ(s.BruttoDokumentu, meta->bruttoWaluta());
    // 1230000 units are 123.00 in euro; the złoty total at the invoice's rate would be 522.75.
    EXPECT_EQ(s.BruttoDokumentu, Currency::fromUnits(1230000));

    // the metadata window of the logged call, with the standing the exchange gives each row
    TNawigacjaKSEF* wpis = TNawigacjeKsef::ZnajdzOstatnia(srPROD, tkInvoicesQueryMetadata, true, QString());
    ASSERT_NE(wpis, nullptr);
    // The results come as a more general type, so the cast is checked before the window is built
    // on the list.
    auto* lista = dynamic_cast<TMetaFaktury*>(wpis->Wyniki());
    ASSERT_NE(lista, nullptr);
    TeApi_Faktury okno(*lista, wpis);
    okno.show();
    ASSERT_EQ(okno.sg->DataRowCount(), 1);
    const QColor bursztyn = ToQColor(KolorBurszynowyFaktury);
    // The grid's colour handler is called directly for the amount columns, with no painting
    // needed. The background starts as an invalid colour, so a handler that leaves it alone also
    // passes as not amber.
    for (const int c : {13, 14, 15}) {
        QColor tlo, pismo;
        bool ciemniej = false;
        QFont styl;
        okno.sg->OnGetCellColor3(okno.sg, okno.Lista.Wiersz(0), c, false, tlo, pismo, ciemniej, styl);
        EXPECT_NE(tlo, bursztyn) << "column " << c << ": an agreeing EUR invoice needs no look";
    }
    // Data rows begin after the fixed ones, so FixedRows() is the grid row of the first invoice;
    // column 15 shows its gross amount.
    EXPECT_EQ(okno.sg->GetCellText(15, okno.sg->FixedRows(), true), FormatAmount(Currency::fromInt(123), 2));
}

// The query dialog as the program opens it, with a range of its own times: they go to KSeF as
// the Polish date-times they are, winter and summer offsets each, and the stand-in takes them.
TEST_F(PaczkaPeer, TheQueryDialogsRangeWithTimesGoesAsPolishDateTimes)
{
    skrypt({{QStringLiteral("POST /invoices/query/metadata"),
             QJsonArray{QJsonObject{{QStringLiteral("status"), 200},
                                    {QStringLiteral("body"), QJsonObject{{QStringLiteral("hasMore"), false},
                                                                         {QStringLiteral("isTruncated"), false},
                                                                         {QStringLiteral("invoices"), QJsonArray{wierszPeer(1)}}}}}}}});
    // Registering the windows changes the shared hooks, so both sets are copied first and put back
    // once the dialog has closed.
    const TMetadaneKSEFHooks metadane = MetadaneKSEFHooks;
    const TPlikiKSEFHooks pliki = PlikiKSEFHooks;
    ZarejestrujOknaWymianyKSEF();
    // The answer runs when the dialog opens: it fills in the range and presses the download
    // button. A failed ASSERT inside it leaves just this lambda, not the test.
    OdpowiedziOkien okna({[](QWidget* w) {
        auto* d = qobject_cast<TePobierzMetadaneFakturKSEF*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        d->eDataOd->setDateTime(QDateTime(QDate(2026, 3, 20), QTime(8, 30)));
        d->eDataDo->setDateTime(QDateTime(QDate(2026, 6, 10), QTime(17, 45)));
        d->bPobierz->click();
    }});
    const TPobierzMetadaneFakturKSEF z = MetadaneKSEFHooks.ZapytanieMetadanych(tpSubject2, srPROD);
    // The hooks go back before the next ASSERT, so a failure there cannot leave the windows
    // registered for other tests.
    MetadaneKSEFHooks = metadane;
    PlikiKSEFHooks = pliki;
    // Idz tells that the dialog was accepted; the query is sent just from the choices it returned.
    ASSERT_TRUE(z.Idz);
    TGoToKsefResult r;
    TGotoKSEF::PobierzMetadaneWg(z, profil.get(), r);
    EXPECT_EQ(r.Faktur, 1);
    const QList<QJsonObject> q = zapytania();
    ASSERT_EQ(q.size(), 1);
    // The clock times stay as entered and each end gets its own offset. On 20 March 2026 Poland is
    // still on winter time, +01:00, as the clocks change on the last Sunday of March; 10 June has
    // +02:00. One offset for both ends would move one of them by an hour.
    EXPECT_EQ(q[0].value(QStringLiteral("body")).toString(),
              QStringLiteral("{\"subjectType\":\"Subject2\",\"dateRange\":{\"from\":\"2026-03-20T08:30:00+01:00\","
                             "\"to\":\"2026-06-10T17:45:00+02:00\",\"dateType\":\"PermanentStorage\","
                             "\"restrictToPermanentStorageHwmDate\":true}}"));
}

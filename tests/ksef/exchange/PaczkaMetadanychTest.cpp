// Processing a logged metadata query into the store of its subject: new rows are added once,
// known ones (same KSeF number, or same seller NIP and invoice number) are counted, and a
// package is processed only once.
#include "WymianaFixture.h"

#include "core/woxDaty.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxIndeks.h"
#include "core/woxKwoty.h"
#include "core/woxRtti.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace wymiana;

namespace {

// Builds one invoice row of the answer. The KSeF number, the invoice number and the seller NIP are
// parameters because known rows are recognised by them; the rest is fixed, so two rows differ just
// where a test wants them to. The amounts agree with each other: 100 net + 23 VAT = 123 gross.
QJsonObject wierszMeta(const QString& numer, const QString& numerFa, const QString& nip = kSprzedawca)
{
    return QJsonObject{{QStringLiteral("ksefNumber"), numer},
                       {QStringLiteral("invoiceNumber"), numerFa},
                       {QStringLiteral("issueDate"), QStringLiteral("2026-02-15")},
                       {QStringLiteral("acquisitionDate"), QStringLiteral("2026-02-16T09:00:00")},
                       {QStringLiteral("permanentStorageDate"), QStringLiteral("2026-02-16T09:05:00")},
                       {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), nip}, {QStringLiteral("name"), QStringLiteral("ABC")}}},
                       {QStringLiteral("buyer"), QJsonObject{{QStringLiteral("identifier"), QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")},
                                                                                                       {QStringLiteral("value"), kNabywca}}}}},
                       {QStringLiteral("netAmount"), 100},
                       {QStringLiteral("grossAmount"), 123},
                       {QStringLiteral("vatAmount"), 23},
                       {QStringLiteral("currency"), QStringLiteral("PLN")},
                       {QStringLiteral("invoiceType"), QStringLiteral("Vat")}};
}

// A logged metadata call of Subject2 whose answer holds the rows.
std::unique_ptr<TNawigacjaKSEF> paczka(const QJsonArray& wiersze, int podmiot = tpSubject2)
{
    auto n = std::make_unique<TNawigacjaKSEF>();
    // Processing looks at the operation type first: a call of another type is refused, as the test
    // with tkInvoicesQueryMetadata + 1 shows.
    n->SetTypNawigacji(tkInvoicesQueryMetadata);
    n->SetSrodowisko(1);
    // The call time is what OstatniePobranie later reports for the rows this call brings, so a
    // test about download times overwrites it before processing.
    n->SetDataCzas(Now());
    // The subject is carried by the logged request text, and the store is chosen from it. With
    // podmiot 2 the text reads "Subject2"; with 0 it reads "Subject0", which names no subject that
    // is processed.
    n->SetApiPars_postReq(QStringLiteral("{\"subjectType\":\"Subject%1\"}").arg(podmiot));
    n->SethttpSuccess(true);
    n->SethttpStatus(200);
    n->SetContentType(QStringLiteral("application/json"));
    // The answer is stored as text, as a real call would log it, so processing has to parse it.
    // Both flags are false, which keeps the warnings out of the summary unless a test replaces the
    // body.
    n->SetwideBODY(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("hasMore"), false},
                                                               {QStringLiteral("isTruncated"), false},
                                                               {QStringLiteral("invoices"), wiersze}})
                                         .toJson(QJsonDocument::Compact)));
    return n;
}

} // namespace

TEST_F(WymianaTest, APackageIsProcessedOnceIntoItsSubjectsStore)
{
    const QJsonArray trzy{wierszMeta(numerKSEF(1), QStringLiteral("FV/1")), wierszMeta(numerKSEF(2), QStringLiteral("FV/2")),
                          wierszMeta(numerKSEF(3), QStringLiteral("FV/3"))};
    // The call object is kept in a variable because the processed mark lives on it: the second run
    // below must be given the same object.
    auto p = paczka(trzy);
    const TWynikPrzetworzeniaPaczki w = PrzetworzPaczkeMetadanych(*p);
    EXPECT_TRUE(w.Zrobione);
    EXPECT_EQ(w.Wierszy, 3);
    EXPECT_EQ(w.Nowych, 3);
    EXPECT_TRUE(w.Bledy.isEmpty()) << w.Bledy.toStdString();
    EXPECT_TRUE(w.Opis.startsWith(QStringLiteral("Przetworzyłem 3 metadane faktur KSEF."))) << w.Opis.toStdString();
    EXPECT_TRUE(p->Przetworzoona());
    EXPECT_EQ(p->OpisPrzetwarzania(), w.Opis);
    // The same store pointer is used again after the second run, to show that the count has not
    // moved.
    TBazaX1* b2 = BazaMetaFakturKSEF(tpSubject2);
    ASSERT_EQ(b2->Count(), 3);
    // The store of another subject stays empty, so the rows were sorted by the request's subject
    // and not put into every store.
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject1)->Count(), 0);
    const TMetaFaktura* r = ZnajdzMetaWgNumeruKSEF(b2, numerKSEF(2));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numerFa(), QStringLiteral("FV/2"));
    EXPECT_EQ(r->bruttoWaluta(), Currency::fromInt(123));
    // Wiersz counts from 0, so Wiersz(1) is the FV/2 row of the parsed answer, the same invoice as
    // r. The pointers must differ, since the call's results and the store each keep a row object.
    // Without results the comparison is with null, which r has already been shown not to be.
    EXPECT_NE(r, p->Wyniki() ? static_cast<TMetaFaktury*>(p->Wyniki())->Wiersz(1) : nullptr) << "the store owns its own row";

    // The repeated run is refused as a whole: it gives no new rows and puts its reason in Bledy,
    // instead of counting the three rows as known.
    const TWynikPrzetworzeniaPaczki jeszcze = PrzetworzPaczkeMetadanych(*p);
    EXPECT_FALSE(jeszcze.Zrobione);
    EXPECT_EQ(jeszcze.Nowych, 0);
    EXPECT_TRUE(jeszcze.Bledy.startsWith(QStringLiteral("Ta paczka"))) << jeszcze.Bledy.toStdString();
    EXPECT_TRUE(jeszcze.Bledy.contains(QStringLiteral("została już przetworzona")));
    EXPECT_EQ(b2->Count(), 3);
}

// The store's latest download is the newest call time of a row not deleted, as its latest
// high-water mark is the newest storage date; an empty store gives 0.
TEST_F(WymianaTest, TheLatestDownloadAndMarkSkipDeletedRows)
{
    EXPECT_EQ(OstatniePobranie(tpSubject2), 0);
    EXPECT_EQ(OstatniWodowskaz(tpSubject2), 0);
    // Both times are taken once and kept, because the checks below compare the stored call times
    // with these very values.
    const TDateTime wczoraj = Now() - 1, dzis = Now();
    QJsonObject starszy = wierszMeta(numerKSEF(1), QStringLiteral("FV/1"));
    QJsonObject nowszy = wierszMeta(numerKSEF(2), QStringLiteral("FV/2"));
    // The two maxima are made to come from different rows: FV/1 gets the later call time, FV/2 the
    // later storage date. A lookup that took both values from one row would fail one of the
    // checks.
    nowszy[QStringLiteral("permanentStorageDate")] = QStringLiteral("2026-02-17T10:00:00");
    auto p1 = paczka({starszy});
    p1->SetDataCzas(dzis);   // the newer download brought the older row
    auto p2 = paczka({nowszy});
    p2->SetDataCzas(wczoraj);
    ASSERT_TRUE(PrzetworzPaczkeMetadanych(*p1).Zrobione);
    ASSERT_TRUE(PrzetworzPaczkeMetadanych(*p2).Zrobione);
    // TDateTime counts days, so 1.0 / 86400 is one second, the tolerance left for rounding when
    // the time is stored.
    EXPECT_NEAR(OstatniePobranie(tpSubject2), dzis, 1.0 / 86400);
    // The bound is the storage date of FV/1. The result must lie above it because FV/2 was stored
    // on 17 February at 10:00.
    EXPECT_GT(OstatniWodowskaz(tpSubject2), ISOToLocal(QStringLiteral("2026-02-16T09:05:00")));
    EXPECT_EQ(OstatniePobranie(tpSubject1), 0) << "another subject's store";
    // Deleting only sets a flag on the row. With FV/1 out of the reckoning the latest download
    // falls back from today to yesterday, the call time of FV/2.
    ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject2), numerKSEF(1))->SetUsuniety(true);
    EXPECT_NEAR(OstatniePobranie(tpSubject2), wczoraj, 1.0 / 86400);
    ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject2), numerKSEF(2))->SetUsuniety(true);
    // Both rows are now flagged as deleted, and the results are the same 0 as for a store that has
    // had no rows.
    EXPECT_EQ(OstatniePobranie(tpSubject2), 0);
    EXPECT_EQ(OstatniWodowskaz(tpSubject2), 0);
}

TEST_F(WymianaTest, KnownRowsAreCountedNotAdded)
{
    // The temporary package lives until the end of this statement, which is long enough: the store
    // keeps its own rows, so FV/1 is still known to the next package.
    PrzetworzPaczkeMetadanych(*paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/1"))}));
    // the same number; and another number with the same seller and invoice number
    auto p = paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/9")), wierszMeta(QStringLiteral("zly-numer"), QStringLiteral("FV/1"))});
    // The two rows are recognised by different routes. The first repeats the KSeF number under
    // another invoice number, FV/9; the second has a malformed KSeF number, so just its seller NIP
    // and FV/1 can match.
    const TWynikPrzetworzeniaPaczki w = PrzetworzPaczkeMetadanych(*p);
    // A package without a single new row still counts as done; Zrobione tells that it was
    // processed, not that the store grew.
    EXPECT_TRUE(w.Zrobione);
    EXPECT_EQ(w.Nowych, 0);
    EXPECT_EQ(w.Znanych, 2);
    EXPECT_TRUE(w.Opis.contains(QStringLiteral("Żadnych nowych"))) << w.Opis.toStdString();
    EXPECT_TRUE(w.Opis.contains(QStringLiteral("2 już mam w bazie")));
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject2)->Count(), 1);
}

TEST_F(WymianaTest, OtherOperationsAndSubjectsAreLeftAlone)
{
    auto inna = paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/1"))});
    // The row and the subject are valid here, so the operation type alone is the reason for the
    // refusal.
    inna->SetTypNawigacji(tkInvoicesQueryMetadata + 1);
    EXPECT_FALSE(PrzetworzPaczkeMetadanych(*inna).Zrobione);
    // A refused call is not marked as processed, unlike one that went through.
    EXPECT_FALSE(inna->Przetworzoona());
    // Subject 0 puts "Subject0" into the request, for which there is no store to fill.
    auto bez = paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/1"))}, 0);
    EXPECT_FALSE(PrzetworzPaczkeMetadanych(*bez).Zrobione);
    EXPECT_FALSE(bez->Przetworzoona());
    // The same row under Subject3 is accepted, which shows that the two refusals above were not
    // caused by the row itself.
    auto p3 = paczka({wierszMeta(numerKSEF(1), QStringLiteral("FV/1"))}, tpSubject3);
    EXPECT_TRUE(PrzetworzPaczkeMetadanych(*p3).Zrobione);
    EXPECT_EQ(BazaMetaFakturKSEF(tpSubject3)->Count(), 1);
}

// A malformed KSeF number or seller NIP identifies nothing: a row that shares one with a stored
// row (and nothing else) is a new invoice.
TEST_F(WymianaTest, MalformedNumbersAndNipsMatchNoStoredRow)
{
    // Each case has one row stored first and another that shares just one malformed identifier
    // with it. In the first, the invoice numbers FV/1 and FV/2 differ, so the valid seller NIP
    // cannot match them; in the second, the KSeF numbers 5 and 6 differ, so the NIP "123" with
    // FV/5 is all they share.
    const struct {
        const char* przypadek;
        int podmiot;   // each case in a store of its own
        QJsonObject wBazie, nowy;
    } przypadki[] = {
        {"the same malformed KSeF number", tpSubject2, wierszMeta(QStringLiteral("zly-numer"), QStringLiteral("FV/1")),
         wierszMeta(QStringLiteral("zly-numer"), QStringLiteral("FV/2"))},
        {"the same invoice number under the same malformed NIP", tpSubject3, wierszMeta(numerKSEF(5), QStringLiteral("FV/5"), QStringLiteral("123")),
         wierszMeta(numerKSEF(6), QStringLiteral("FV/5"), QStringLiteral("123"))},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        TBazaX1* b = BazaMetaFakturKSEF(p.podmiot);
        // The stored row goes in as a package of its own, so the second row meets it in the store
        // and not within the same answer.
        ASSERT_TRUE(PrzetworzPaczkeMetadanych(*paczka({p.wBazie}, p.podmiot)).Zrobione);
        ASSERT_EQ(b->Count(), 1);
        const TWynikPrzetworzeniaPaczki w = PrzetworzPaczkeMetadanych(*paczka({p.nowy}, p.podmiot));
        EXPECT_EQ(w.Nowych, 1);
        EXPECT_EQ(w.Znanych, 0);
        EXPECT_EQ(b->Count(), 2);
    }
    // Two rows with this number are in the store by now, yet the lookup finds neither: a malformed
    // number is no key for searching either.
    EXPECT_EQ(ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject2), QStringLiteral("zly-numer")), nullptr);
}

// The summary a processed package leaves in the call log: the count and its noun, the query's
// subject and range, złoty sums (net and gross of złoty invoices only, VAT of every row) and the
// answer's warnings.
TEST_F(WymianaTest, ThePackageSummaryNamesSubjectRangeSumsAndWarnings)
{
    // Makes a row with its own currency and amounts. Numbers from 40 + i and FV/S names keep the
    // rows apart, so that none is taken for a known one.
    auto wiersz = [](int i, const QString& waluta, int netto, double brutto, double vat) {
        QJsonObject o = wierszMeta(numerKSEF(40 + i), QStringLiteral("FV/S%1").arg(i));
        o[QStringLiteral("currency")] = waluta;
        o[QStringLiteral("netAmount")] = netto;
        o[QStringLiteral("grossAmount")] = brutto;
        o[QStringLiteral("vatAmount")] = vat;
        return o;
    };
    const TDateTime wodowskaz = ISOToLocal(QStringLiteral("2026-02-16T09:05:00"));
    const TDateTime od = EncodeDateTime(2026, 2, 1), do_ = EncodeDateTime(2026, 2, 28);
    // The expected złoty sums leave the euro row out: net 100 + 100 = 200 and gross 123 + 123 =
    // 246, although that row adds 50 and 61.5 in euro.
    const QString zl200 = ZlotyText(false, Currency::fromInt(200)), zl246 = ZlotyText(false, Currency::fromInt(246));
    const struct {
        const char* przypadek;
        int podmiot;
        QString zakres;   // the request's dateRange members
        QJsonArray wiersze;
        // zWodowskazem decides whether the answer carries a high-water mark; without one the
        // summary has no "wodowskaz" part.
        bool hasMore, isTruncated, zWodowskazem;
        // The whole expected summary. Currency units are ten-thousandths, so the VAT of 943000
        // units is 94.30: 23 + 23 from the złoty rows and 48.30 from the euro row, whose tax
        // counts too.
        QString tekst;
    } przypadki[] = {
        {"purchases with a range, a euro row and both warnings", tpSubject2,
         QStringLiteral("\"from\":\"2026-02-01\",\"to\":\"2026-02-28\""),
         QJsonArray{wiersz(1, QStringLiteral("PLN"), 100, 123, 23), wiersz(2, QStringLiteral("PLN"), 100, 123, 23),
                    wiersz(3, QStringLiteral("EUR"), 50, 61.5, 48.3)},
         true, true, true,
         JoinScalarValues({QStringLiteral("3 faktury zakupowe od"), DateTimeText(0, od), QStringLiteral("do"), DateTimeText(0, do_),
                           QStringLiteral("·"), zl200, QStringLiteral("+ VAT"), ZlotyText(false, Currency::fromUnits(943000)),
                           QStringLiteral("="), zl246, QStringLiteral("* niepełne! * obcięte na limicie! · wodowskaz:"),
                           DateTimeText(3, wodowskaz)})},
        {"no rows of own sales", tpSubject1, QString(), QJsonArray{}, false, false, false, QStringLiteral("żadnych faktur sprzedażowych")},
        {"a row without a currency is not złoty", tpSubject3, QStringLiteral("\"from\":\"2026-02-01\""),
         QJsonArray{wiersz(4, QString(), 100, 123, 23)}, false, false, false,
         JoinScalarValues({QStringLiteral("1 faktura podmiotowa od"), DateTimeText(0, od), QStringLiteral("· VAT"),
                           ZlotyText(false, Currency::fromInt(23))})},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        auto n = paczka(p.wiersze, p.podmiot);
        // The request is replaced to add the date range. An empty zakres leaves "dateRange":{},
        // and the summary then names no dates; a range with just "from" gives just the "od" part.
        n->SetApiPars_postReq(QStringLiteral("{\"subjectType\":\"Subject%1\",\"dateRange\":{%2}}").arg(p.podmiot).arg(p.zakres));
        // The body is rebuilt from the case, since the one paczka made has both warning flags set
        // to false.
        QJsonObject odp{{QStringLiteral("hasMore"), p.hasMore}, {QStringLiteral("isTruncated"), p.isTruncated},
                        {QStringLiteral("invoices"), p.wiersze}};
        if (p.zWodowskazem)
            odp[QStringLiteral("permanentStorageHwmDate")] = QStringLiteral("2026-02-16T09:05:00");
        n->SetwideBODY(QString::fromUtf8(QJsonDocument(odp).toJson(QJsonDocument::Compact)));
        ASSERT_TRUE(PrzetworzPaczkeMetadanych(*n).Zrobione);
        EXPECT_EQ(n->WynikPaczki(), p.tekst);
        // The sums are kept on the call as amounts besides the text. The row without a currency
        // still counts in the VAT, 23, while the empty answer leaves zero.
        EXPECT_EQ(n->SumaVatPLN(), p.podmiot == tpSubject2 ? Currency::fromUnits(943000) : p.podmiot == tpSubject3 ? Currency::fromInt(23) : Currency());
        // Just the złoty rows of the Subject2 case reach the net sum; the row without a currency
        // leaves it at zero.
        EXPECT_EQ(n->SumaNettoPLN(), p.podmiot == tpSubject2 ? Currency::fromInt(200) : Currency());
    }
}

// A stored row keeps its decree across a reopening of its store, shows its standing against
// the program's records through its published properties, and indexes by its KSeF number.
TEST_F(WymianaTest, AStoredRowKeepsItsDecreeAndPublishesItsStanding)
{
    QJsonObject o = wierszMeta(numerKSEF(60), QStringLiteral("FV/60"));
    // The hash is needed for the verification link, which is made from the seller NIP, the issue
    // date and this value.
    o[QStringLiteral("invoiceHash")] = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    o[QStringLiteral("invoicingMode")] = QStringLiteral("Online");
    o[QStringLiteral("formCode")] = QJsonObject{{QStringLiteral("systemCode"), QStringLiteral("FA (3)")}};
    ASSERT_TRUE(PrzetworzPaczkeMetadanych(*paczka({o})).Zrobione);
    TMetaFaktura* r = ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject2), numerKSEF(60));
    ASSERT_NE(r, nullptr);
    // Reads a property by its published name through the class's type information, the way code
    // that knows just the name would. An unknown name gives an empty QVariant.
    auto wlasnosc = [](const TMetaFaktura& w, const char* nazwa) {
        const TPropInfo* p = w.ClassType().FindProperty(QString::fromLatin1(nazwa));
        return p ? p->Read(w) : QVariant();
    };
    EXPECT_EQ(wlasnosc(*r, "Dekretacja").toInt(), int(td_));
    // Nothing in the store of KSeF invoices has this number yet; adding such a record further down
    // turns the property to true.
    EXPECT_FALSE(wlasnosc(*r, "Zapisana").toBool());
    EXPECT_TRUE(wlasnosc(*r, "Powiazanie").toString().isEmpty());
    EXPECT_EQ(wlasnosc(*r, "VATwaluta").value<Currency>(), Currency::fromInt(23));
    EXPECT_EQ(wlasnosc(*r, "LinkDoFakturyKSEF").toString(), TNumerKSEF::LinkWeryfikacyjny(kSprzedawca, EncodeDateTime(2026, 2, 15), o[QStringLiteral("invoiceHash")].toString()));
    // The comparison above would also hold for two empty strings, so the link is checked to have
    // content.
    EXPECT_FALSE(wlasnosc(*r, "LinkDoFakturyKSEF").toString().isEmpty());

    const TIndeks* ix = r->BuildIndeks();   // the row keeps its index entry
    ASSERT_NE(ix, nullptr);
    EXPECT_EQ(ix->Numer, numerKSEF(60));
    EXPECT_EQ(ix->NumerKSEF, numerKSEF(60));
    // The title puts together the seller NIP, the invoice number, the type, the invoicing mode and
    // the form code, hence the extra members set on the row above.
    EXPECT_EQ(ix->Tytul, JoinScalarValues({kSprzedawca, QStringLiteral("FV/60 Vat Online FA (3)")}));
    // The index takes the acquisition time, 09:00 on 16 February, not the issue date of the 15th
    // nor the storage time of 09:05.
    EXPECT_EQ(ix->Data, ISOToLocal(QStringLiteral("2026-02-16T09:00:00")));
    EXPECT_EQ(ix->Kwota, Currency::fromInt(123));

    // The decree is changed between Lock and Unlock, and that change is the one looked for after
    // the store is reopened.
    r->Lock();
    r->SetDekretacja(tdKoszt);
    r->Unlock();
    // A record with the row's KSeF number joins the store of KSeF invoices; release() gives up the
    // smart pointer's ownership as the record goes in.
    BazaFakturKSEF()->DodajObiekt(TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(60))).release(), true);
    // The stores are let go here, so r and ix must not be used any more; the row is looked up
    // afresh.
    ZwolnijBazyX1();
    TMetaFaktura* poOtwarciu = ZnajdzMetaWgNumeruKSEF(BazaMetaFakturKSEF(tpSubject2), numerKSEF(60));
    ASSERT_NE(poOtwarciu, nullptr);
    EXPECT_EQ(poOtwarciu->Dekretacja(), tdKoszt);
    EXPECT_EQ(wlasnosc(*poOtwarciu, "Dekretacja").toInt(), int(tdKoszt));
    EXPECT_TRUE(wlasnosc(*poOtwarciu, "Zapisana").toBool());
    poOtwarciu->Lock();
    // A number that is no decree falls back to td_: -3 replaces the tdKoszt that was read back
    // just above.
    poOtwarciu->SetDekretacjaInt(-3);
    poOtwarciu->Unlock();
    EXPECT_EQ(poOtwarciu->Dekretacja(), td_);
}

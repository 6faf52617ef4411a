// The metadata viewer offscreen: the counterparty columns by which side the context NIP is
// on ("obcy" when neither), the header from the request, and the amber marks of rows that
// need a look (no record; a linked document whose totals differ from the metadata).
#include "KsefPeer.h"
#include "core/woxKwoty.h"
#include "ksef/client/ui/TeApi_Faktury.h"
#include "ui/woxGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFont>

using namespace ksefpeer;

namespace {

// Builds one invoice of the metadata answer. The names and the invoice number derive from the
// arguments, so the expected texts can be told from them: a number ending in 01 gives "FV/01". The
// seller's NIP sits directly in its object, the buyer's under an identifier with a type. The gross
// amount is a string and the net a number, so the reader has to take both.
QJsonObject fakturaMeta(const QString& numer, const QString& sprzedawca, const QString& nabywca, const QString& brutto)
{
    return QJsonObject{{QStringLiteral("ksefNumber"), numer},
                       {QStringLiteral("invoiceNumber"), QString(QStringLiteral("FV/") + numer.right(2))},
                       {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), sprzedawca}, {QStringLiteral("name"), QString(QStringLiteral("Sprzedawca ") + sprzedawca)}}},
                       {QStringLiteral("buyer"), QJsonObject{{QStringLiteral("identifier"), QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")},
                                                                                                         {QStringLiteral("value"), nabywca}}},
                                                             {QStringLiteral("name"), QString(QStringLiteral("Nabywca ") + nabywca)}}},
                       {QStringLiteral("issueDate"), QStringLiteral("2026-06-10")},
                       {QStringLiteral("acquisitionDate"), QStringLiteral("2026-06-10T12:30:00+02:00")},
                       {QStringLiteral("invoiceType"), QStringLiteral("Vat")},
                       {QStringLiteral("currency"), QStringLiteral("PLN")},
                       {QStringLiteral("netAmount"), 100},
                       {QStringLiteral("grossAmount"), brutto}};
}

} // namespace

TEST_F(KsefBase, MetadataViewerShowsTheCounterpartyAndMarksRowsThatNeedALook)
{
    const QString obcy = QStringLiteral("1111111111");
    // The two flags differ on purpose: isTruncated has to tick cbObciete, while hasMore, being
    // false, leaves cbNiepelne empty.
    const QJsonObject odpowiedz{
        {QStringLiteral("hasMore"), false},
        {QStringLiteral("isTruncated"), true},
        {QStringLiteral("invoices"),
         QJsonArray{fakturaMeta(QStringLiteral("5260250274-20260610-AAAAAAAAAAAA-01"), kNIP, QStringLiteral("7740001454"), QStringLiteral("123.00")),
                    fakturaMeta(QStringLiteral("7740001454-20260610-BBBBBBBBBBBB-02"), QStringLiteral("7740001454"), kNIP, QStringLiteral("123.00")),
                    fakturaMeta(QStringLiteral("2222222222-20260610-CCCCCCCCCCCC-03"), QStringLiteral("2222222222"), obcy, QStringLiteral("123.00"))}}};
    TKSEFApiPars p;
    // The window's header is read back from this request. Subject2 shows as "Podmiot2", and 30 *
    // 1440 minutes back is 30 days, from 15 June to 16 May 2026.
    p.postReq = TGotoKSEF::ZapytanieMetadanych(tpSubject2, QString(), minut(-30 * 1440), 0);
    TWymianaHTTP w;
    w.Wykonano = true;
    w.Status = 200;
    w.Body = QJsonDocument(odpowiedz).toJson(QJsonDocument::Compact);
    w.ContentType = QStringLiteral("application/json");
    TNawigacjaKSEF* wpis = TNawigacjaKSEF::CreateZWymiany(srPROD, p, profil.get(), TStatusPolaczeniaProfiluKSEF(), w, tkInvoicesQueryMetadata);
    BazaNawigacjiKSEF()->AddItem(wpis);
    // The cast gives null if the answer was not read as invoice metadata, so the test stops here
    // before both windows take the list by reference.
    auto* lista = dynamic_cast<TMetaFaktury*>(wpis->Wyniki());
    ASSERT_TRUE(lista);

    // The first row is linked to a document one grosz off in gross; the second has no record.
    MetadaneKSEFHooks.StanWiersza = [](const TMetaFaktura& r) {
        // A state left as it is created means no record. The second row falls through both
        // conditions below and gets exactly that.
        TStanMetaFaktury s;
        if (r.numerKSEF().endsWith(QLatin1String("-01"))) {
            s.Zapisana = s.JestRekord = s.Powiazana = true;
            s.Dekretacja = 1;
            s.NumerDokumentu = QStringLiteral("FV 7/2026");
            s.NettoDokumentu = r.nettoWaluta();
            // 100 units are 0.01, so the document has 123.01 against 123.00 in the metadata. Net
            // and currency agree, which leaves the gross column as the one to be marked.
            s.BruttoDokumentu = r.bruttoWaluta() + Currency::fromUnits(100);
            s.WalutaDokumentu = QStringLiteral("PLN");
        } else if (r.numerKSEF().endsWith(QLatin1String("-03"))) {
            // This row has a record but no linked document. It must get no amber at all, so a
            // missing link alone is not a reason for a mark.
            s.Zapisana = s.JestRekord = true;
            s.Dekretacja = 4;
        }
        return s;
    };
    // What one row should show, in the order of the answer's invoices. bursztynJest covers columns
    // 10 and 12, bursztynPowiazanie column 13, bursztynNetto column 14 and bursztynBrutto column
    // 15.
    struct Oczekiwane {
        QString nip, kontrahent;
        bool bursztynJest, bursztynNetto, bursztynBrutto, bursztynPowiazanie;
    };
    // The context NIP is the seller in the first row, so the buyer is shown; in the second it is
    // the other way round. In the third it is on neither side, so "obcy" stands for the NIP and
    // the name is empty.
    const Oczekiwane wiersze[] = {
        {QStringLiteral("7740001454"), QStringLiteral("Nabywca 7740001454"), false, false, true, false},
        {QStringLiteral("7740001454"), QStringLiteral("Sprzedawca 7740001454"), true, false, false, false},
        {QStringLiteral("obcy"), QString(), false, false, false, false},
    };
    TeApi_Faktury f(*lista, wpis);
    f.show();
    // The rows' states are gathered while the window is built and shown. The checks below still
    // find the first row's record with the hook gone, so the colours come from what the window
    // kept.
    MetadaneKSEFHooks.StanWiersza = nullptr;
    EXPECT_EQ(f.ePodmiot->text(), QStringLiteral("Podmiot2"));
    EXPECT_EQ(f.eDataOd->text(), QStringLiteral("16-05-2026"));
    EXPECT_EQ(f.eKontekst->text(), kNIP);
    EXPECT_TRUE(f.cbObciete->isChecked());
    EXPECT_FALSE(f.cbNiepelne->isChecked());
    ASSERT_EQ(f.sg->DataRowCount(), 3);
    const QColor bursztyn = ToQColor(KolorBurszynowyFaktury);
    struct Kolory {
        QColor tlo, pismo;
    };
    // Asks the grid's colour handler directly, with the row's object and a column, so nothing has
    // to be painted. A background the handler does not set stays an invalid QColor, which does not
    // equal amber.
    const auto kolory = [](TeApi_Faktury& okno, int r, int c) {
        Kolory k;
        bool ciemniej = false;
        QFont styl;
        okno.sg->OnGetCellColor3(okno.sg, okno.Lista.Wiersz(r), c, false, k.tlo, k.pismo, ciemniej, styl);
        return k;
    };
    const auto tekst = [](TeApi_Faktury& okno, int r, int c) { return okno.sg->GetCellText(c, okno.sg->FixedRows() + r, true); };
    auto bursztynowa = [&](int r, int c) { return kolory(f, r, c).tlo == bursztyn; };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const Oczekiwane& o = wiersze[r];
        EXPECT_EQ(tekst(f, r, 1), o.nip);
        EXPECT_EQ(tekst(f, r, 2), o.kontrahent);
        EXPECT_EQ(bursztynowa(r, 10), o.bursztynJest);
        EXPECT_EQ(bursztynowa(r, 12), o.bursztynJest);
        EXPECT_EQ(bursztynowa(r, 14), o.bursztynNetto);
        EXPECT_EQ(bursztynowa(r, 15), o.bursztynBrutto);
        EXPECT_EQ(bursztynowa(r, 13), o.bursztynPowiazanie);
    }
    // Amounts with two decimals in the program's number form.
    EXPECT_EQ(tekst(f, 0, 8), FormatAmount(Currency::fromInt(123), 2));
    // Column 15 shows the linked document's gross, 123.01, and column 8 the gross from the
    // metadata, 123.00.
    EXPECT_EQ(tekst(f, 0, 15), FormatAmount(Currency::fromInt(123) + Currency::fromUnits(100), 2));
    EXPECT_EQ(kolory(f, 0, 1).pismo, ToQColor(KolorZielonyFaktury));
    EXPECT_EQ(kolory(f, 2, 1).pismo, ToQColor(KolorSzaryFaktury));

    // Without the invoice exchange: no row has a record, and the confirmation is not there yet.
    TeApi_Faktury bez(*lista, wpis);
    bez.show();
    // The same first row had no amber in column 10 while the hook supplied its record; without the
    // hook it counts as having none.
    EXPECT_TRUE(kolory(bez, 0, 10).tlo == bursztyn);
    bez.sg->SelectObject(bez.Lista.Wiersz(0));
    // Cleared so that the messages checked below come from this click.
    ScriptedMessages::instance().clear();
    bez.bPotwierdzenieTransakcji->click();
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Potwierdzenie transakcji nie jest jeszcze dostępne")));
}

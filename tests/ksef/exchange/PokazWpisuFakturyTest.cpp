// A logged call that fetched one invoice by its number, opened from the log: the user reads what
// the invoice is, or why its metadata could not be read.
#include "WymianaFixture.h"

#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/client/ui/TeApiKSEF.h"

#include <memory>

namespace {

using PokazWpisuFaktury = wymiana::WymianaTest;
using wymiana::probka;

std::unique_ptr<TNawigacjaKSEF> wpisFaktury(const QByteArray& tresc)
{
    TWymianaHTTP w;
    w.Wykonano = true;
    w.Status = 200;
    w.ContentType = QStringLiteral("application/xml");
    w.Body = tresc;
    return std::unique_ptr<TNawigacjaKSEF>(TNawigacjaKSEF::CreateZWymiany(
        srDEMO, TKSEFApiPars(), nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkInvoiceKsefNumber_ksef_GET));
}

TEST_F(PokazWpisuFaktury, AnInvoiceFetchedByItsNumberIsDescribedOrItsFailureNamed)
{
    ZarejestrujOknaApiKSEF();
    ASSERT_TRUE(TGotoKSEF::PokazWpis);
    const struct {
        const char* what;
        QByteArray tresc;
        const char* zawiera;
    } cases[] = {
        {"an invoice", probka(QStringLiteral("FA_3_Przykład_1.xml")).toUtf8(), "FV2026/02/150"},
        {"a broken answer", QByteArray("<Faktura><Fa>"), "Nie odczytałem metadanych."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.tresc.isEmpty());
        auto wpis = wpisFaktury(c.tresc);
        ASSERT_TRUE(wpis->StatusOK());
        ScriptedMessages::instance().clear();
        TGotoKSEF::PokazWpis(*wpis);
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
        const platform::MessageRequest& m = ScriptedMessages::instance().shown.first();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(c.zawiera))) << m.text.toStdString();
        EXPECT_GT(m.text.trimmed().size(), qsizetype(qstrlen(c.zawiera))) << "and what the reader said";
        // the description is the invoice's, not the call's own summary
        EXPECT_NE(m.text, wpis->FullOpis());
    }
}

} // namespace

// The tax-transfer window headless: a new transfer takes its due date, form, period and title
// from the quick payment and the sender's NIP; a stored one keeps its total when the window fills.
#include "FinanseFixture.h"

#include "core/woxDane.h"
#include "finance/ui/TePrzelew_Podatki.h"
#include "finance/woxPrzelewy.h"
#include "platform/Clock.h"
#include "registers/algoKonta.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

class PrzelewyOknaTest : public FinanseTest {
protected:
    void SetUp() override
    {
        FinanseTest::SetUp();
        ZarejestrujPrzelewy();
        platform::Clock::setFixed(QDateTime(QDate(2026, 6, 3), QTime(9, 0)));
    }
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaPrzelewowNumer);
        FinanseTest::TearDown();
    }
};

TEST_F(PrzelewyOknaTest, NewTaxTransferFollowsTheQuickPaymentAndTheSendersNip)
{
    TPrzelewPodatki p;
    TDane n;
    n.SetFirma(QStringLiteral("Podatnik"));
    n.SetNIP(QStringLiteral("1234563218"));
    p.SetNadawca(&n);
    TePrzelew_Podatki okno;
    okno.Ustaw(&p);
    okno.FormShow();
    EXPECT_FALSE(okno.cbRodzaj->isHidden());
    EXPECT_EQ(okno.eRachunek->text(), MikrorachunekPodatkowy(QStringLiteral("1234563218"), false));
    okno.cbRodzaj->setCurrentIndex(okno.cbRodzaj->findText(QStringLiteral("VAT-7")));
    EXPECT_EQ(okno.eTermin->GetDate(), EncodeDateTime(2026, 6, 25));
    EXPECT_EQ(okno.eFormularz->text(), QStringLiteral("VAT-7"));
    EXPECT_EQ(okno.eOkres->text(), QStringLiteral("26M05"));
    EXPECT_EQ(okno.eData->GetDate(), EncodeDateTime(2026, 6, 25)) << "the payment date moves up to the due date";
    okno.ePodatek->SetValue(Kw("10000"));
    okno.Przelicz();
    EXPECT_EQ(okno.eRazem->GetValue(), Kw("10000"));
    // paid 30 days late with interest: 10000 at 10.5% for 30 days is 86.30, in whole złoty 86
    okno.eData->SetDate(EncodeDateTime(2026, 7, 25));
    okno.cbOdsetki->setChecked(true);
    EXPECT_EQ(okno.eOdsetki->GetValue(), Kw("86"));
    EXPECT_EQ(okno.eRazem->GetValue(), Kw("10086"));
    okno.ePodatek->SetValue(Kw("1000"));
    okno.cbOdsetki->setChecked(false);
    okno.cbUrzad->setCurrentText(QStringLiteral("Urząd Skarbowy Testowy"));
    okno.bGotoweClick();
    EXPECT_EQ(p.Tytulem(), QStringLiteral("VAT-7 26M05 N 1234563218"));
    EXPECT_EQ(p.Kwota(), Kw("1000"));
    EXPECT_EQ(p.Odbiorca()->Firma(), QStringLiteral("Urząd Skarbowy Testowy"));
    EXPECT_EQ(p.Odbiorca()->Konto(), MikrorachunekPodatkowy(QStringLiteral("1234563218"), false));
}

TEST_F(PrzelewyOknaTest, StoredTaxTransferKeepsItsTotalWhenTheWindowFills)
{
    auto* p = new TPrzelewPodatki();
    p->SetKwota(Kw("1234"));
    p->SetpodFormularz(QStringLiteral("PIT"));
    p->SetpodTypID(QStringLiteral("N"));
    BazaPrzelewow()->AddItem(p);
    TePrzelew_Podatki okno;
    okno.Ustaw(p);
    okno.FormShow();
    EXPECT_TRUE(okno.cbRodzaj->isHidden());
    EXPECT_EQ(okno.eRazem->GetValue(), Kw("1234"));
    EXPECT_TRUE(okno.ePodatek->GetValue().isZero());
    okno.bGotoweClick();
    EXPECT_EQ(p->Kwota(), Kw("1234")) << "the stored total is not replaced by an empty tax amount";
}

} // namespace

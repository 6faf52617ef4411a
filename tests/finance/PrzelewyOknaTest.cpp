// The tax-transfer window headless: a new transfer takes its due date, form, period and title
// from the quick payment and the sender's NIP; a stored one keeps its total when the window fills.
#include "FinanseFixture.h"

#include "core/woxDane.h"
#include "finance/ui/TeBank_Transakcja.h"
#include "finance/ui/TeKarta.h"
#include "finance/ui/TePrzelew.h"
#include "finance/ui/TePrzelew_Podatki.h"
#include "finance/woxKontaBankowe.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxPrzelewy.h"
#include "platform/Clock.h"
#include "registers/algoKonta.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxPropGrid.h"
#include "finance/woxKasa.h"

#include <QCheckBox>
#include <QComboBox>
#include <functional>

namespace {

// Each test drives a window the way a user would, without a screen: Ustaw binds the record,
// FormShow fills the fields, the test changes them, and the closing button's handler writes them
// back. The fixture adds the transfer store to the base set-up and stops the clock at 3 June 2026,
// because the proposed due dates and periods are counted from today. Records bound to a window are
// checked after the click, so the comparison is with what was really written.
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
        // The transfer store goes before the base fixture is torn down, the reverse of the order
        // in SetUp.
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
    // The sender must have a NIP before FormShow, because the tax account is already in its field
    // once the window has filled, before a payment kind is chosen.
    p.SetNadawca(&n);
    TePrzelew_Podatki okno;
    okno.Ustaw(&p);
    okno.FormShow();
    // isHidden reports an explicit hide, so it gives an answer for a window that was never put on
    // screen, where isVisible would be false either way.
    EXPECT_FALSE(okno.cbRodzaj->isHidden());
    EXPECT_EQ(okno.eRachunek->text(), MikrorachunekPodatkowy(QStringLiteral("1234563218"), false));
    // Choosing the kind is enough to fill the fields below. On 3 June VAT-7 concerns the previous
    // month, hence period 26M05 and the due date of 25 June.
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
    // The date is set first, then the box is ticked, and the total follows without a call to
    // Przelicz: 10000 x 0.105 x 30 / 365 = 86.30, counted from 25 June to 25 July.
    okno.cbOdsetki->setChecked(true);
    EXPECT_EQ(okno.eOdsetki->GetValue(), Kw("86"));
    EXPECT_EQ(okno.eRazem->GetValue(), Kw("10086"));
    okno.ePodatek->SetValue(Kw("1000"));
    // Unticking takes the interest out again, so the bare 1000 is stored.
    okno.cbOdsetki->setChecked(false);
    okno.cbUrzad->setCurrentText(QStringLiteral("Urząd Skarbowy Testowy"));
    okno.bGotoweClick();
    EXPECT_EQ(p.Tytulem(), QStringLiteral("VAT-7 26M05 N 1234563218"));
    EXPECT_EQ(p.Kwota(), Kw("1000"));
    EXPECT_EQ(p.Odbiorca()->Firma(), QStringLiteral("Urząd Skarbowy Testowy"));
    // The recipient's account is worked out from the sender's NIP, not from the office's name,
    // which is free text here.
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
    // The tax field is empty while the total is 1234, so a total recalculated from the fields on
    // saving would overwrite the record with 0.
    EXPECT_TRUE(okno.ePodatek->GetValue().isZero());
    okno.bGotoweClick();
    EXPECT_EQ(p->Kwota(), Kw("1234")) << "the stored total is not replaced by an empty tax amount";
}

// An amount typed so that it cannot be read is refused with a message naming its field: the window
// stays open and the record keeps its amount (it is never stored as 0); a readable one is stored.
TEST_F(PrzelewyOknaTest, UnreadableAmountIsRefusedNotStoredAsZero)
{
    TPrzelew przelew;
    przelew.SetKwota(Kw("50"));
    TTransakcja transakcja;
    transakcja.SetMa(Kw("50"));
    TPlatnoscKarta karta;
    karta.SetKwotaOperacji(Kw("50"));
    TePrzelew oknoPrzelewu;
    oknoPrzelewu.Ustaw(&przelew);
    TeBank_Transakcja oknoTransakcji;
    oknoTransakcji.Ustaw(&transakcja);
    TeKarta oknoKarty;
    oknoKarty.Ustaw(&karta);
    struct Przypadek {
        const char* okno;
        TwoxCalcEdit* pole;
        std::function<void()> pokaz, zapisz;
        std::function<Currency()> kwota;
    };
    // The rows take field pointers from the windows and capture windows and records by reference,
    // so all of them must be declared earlier and outlive the loop.
    const Przypadek przypadki[] = {
        {"TePrzelew", oknoPrzelewu.eKwota, [&] { oknoPrzelewu.FormShow(); }, [&] { oknoPrzelewu.bGotoweClick(); },
         [&] { return przelew.Kwota(); }},
        {"TeBank_Transakcja", oknoTransakcji.eMa, [&] { oknoTransakcji.FormShow(); }, [&] { oknoTransakcji.bOKClick(); },
         [&] { return transakcja.Ma(); }},
        {"TeKarta", oknoKarty.eKwota, [&] { oknoKarty.FormShow(); }, [&] { oknoKarty.bGotoweClick(); },
         [&] { return karta.KwotaOperacji(); }},
    };
    for (const Przypadek& p : przypadki) {
        // Filling the window first puts the stored 50 in the field, so the bad text replaces a
        // good amount.
        p.pokaz();
        for (const char* tekst : {"12,5x", "1.2.3", "dwanaście"}) {
            p.pole->setText(QString::fromUtf8(tekst));
            // Cleared before each attempt, so the last message can only belong to this save.
            ScriptedMessages::instance().shown.clear();
            EXPECT_THROW(p.zapisz(), EAbort) << p.okno << " " << tekst;
            EXPECT_EQ(p.kwota(), Kw("50")) << p.okno << " " << tekst;
            ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty()) << p.okno;
            EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nieprawidłowa kwota w polu")))
                << p.okno << ": " << ScriptedMessages::instance().shown.last().text.toStdString();
        }
    }
    // a readable amount in the card window goes through
    oknoKarty.eKwota->setText(QStringLiteral("1 234,50"));
    // The field still held the refused text of the last round, so this also shows that a window
    // can be saved after a refusal. The blank separates thousands and the comma is the decimal
    // sign.
    oknoKarty.bGotoweClick();
    EXPECT_EQ(karta.KwotaOperacji(), Kw("1234.50"));

    // the same in a property grid: the refused text stays in its editor and the save stops
    TRaportKasowy raport;
    raport.SetStanPoczatkowy(Kw("50"));
    TwoxPropGrid grid;
    grid.AddProp(QStringLiteral("Stan początkowy"), &raport, QStringLiteral("StanPoczatkowy"), pkZlGr, false);
    grid.Rebuild();
    // The editor exists only for a focused cell, so this comes after Rebuild and before any use of
    // Editor().
    grid.FocusCell(1, 0, true);
    ASSERT_NE(grid.Editor(), nullptr);
    grid.Editor()->setText(QStringLiteral("12,5x"));
    ScriptedMessages::instance().shown.clear();
    EXPECT_THROW(grid.ApplyEdits(), EAbort);
    EXPECT_EQ(raport.StanPoczatkowy(), Kw("50"));
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << "one message, naming the field";
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("„Stan początkowy”")))
        << ScriptedMessages::instance().shown.last().text.toStdString();
    // The refusal left the editor open, so the same cell can be corrected and applied again.
    grid.Editor()->setText(QStringLiteral("1 234,50"));
    grid.ApplyEdits();
    EXPECT_EQ(raport.StanPoczatkowy(), Kw("1234.50"));
}

} // namespace

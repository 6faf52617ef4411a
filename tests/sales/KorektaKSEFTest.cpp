// The corrections of a KSeF invoice: the differences each mode shows on the lines, the mode
// chosen in the first dialog, storing with the number and the sending mark; and the send
// status written back with the session reference.
#include "EdytorFakturyFixture.h"

#include "documents/woxKorektyFaktur.h"
#include "sales/ui/TeKorektyKSEF.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "sales/woxKorektaKSEF.h"
#include "store/woxBazaX1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

using KorektaKSEFTest = EdytorFakturyTest;

TEST_F(KorektaKSEFTest, EachModeShowsItsLineDifferences)
{
    auto f = nowaKSEF();
    f->SetNumer(QStringLiteral("FV/9/2026"));
    TTowar* druga = linia(*f, "Tusz", "2", "6.15", "8");
    ASSERT_NE(druga, nullptr);
    const struct {
        quint8 tryb;
        QStringList ilosc, cena;
    } przypadki[] = {
        {1, {"-1,00", "-2,00"}, {"-100,00", "-6,15"}},
        {2, {"-1,00", "-2,00"}, {"=", "="}},
        {3, {"=", "="}, {"=", "="}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(int(p.tryb));
        TTrybKorektyRes tryb;
        tryb.Tryb = p.tryb;
        tryb.Powod = QStringLiteral("Zwrot części towaru");
        std::unique_ptr<TKorekta> k(TKorekta::CreateDoFaktury(f.get(), tryb));
        ASSERT_TRUE(k);
        ASSERT_EQ(k->IlePozycji(), 2);
        for (int i = 0; i < 2; ++i) {
            const TRoznicaPozycjiKorekty r = RoznicaPozycjiKorekty(*k->Pozycja(i));
            EXPECT_EQ(r.Ilosc, p.ilosc[i]);
            EXPECT_EQ(r.Cena, p.cena[i]);
            EXPECT_EQ(r.Rabat, QStringLiteral("="));
        }
    }
}

TEST_F(KorektaKSEFTest, TheModeComesFromTheTickedBoxAndNeedsAReason)
{
    const struct {
        const char* powod;
        bool t1, t2, t3;
        int tryb;   // -1: refused
    } przypadki[] = {
        {"Błędny nabywca", true, false, false, 1}, {"Zwrot", false, true, true, 2}, {"Cena", false, false, true, 3},
        {"Cena", false, false, false, -1},         {"  ", false, false, true, -1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.powod);
        TTrybKorektyRes w;
        if (p.tryb < 0) {
            EXPECT_THROW(UstalTrybKorekty(QString::fromUtf8(p.powod), p.t1, p.t2, p.t3, w), EAbort);
            continue;
        }
        UstalTrybKorekty(QString::fromUtf8(p.powod), p.t1, p.t2, p.t3, w);
        EXPECT_EQ(int(w.Tryb), p.tryb);
        EXPECT_EQ(w.Powod, QString::fromUtf8(p.powod));
    }
    ScriptedMessages::instance().clear();
    TTrybKorektyRes w;
    EXPECT_THROW(UstalTrybKorekty(QStringLiteral("Cena"), false, false, false, w), EAbort);
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Trzeba wybrać jeden z możliwych trybów korekty.")});
}

TEST_F(KorektaKSEFTest, StoringNumbersTheCorrectionAndMarksOneDatedToday)
{
    auto f = nowaKSEF();
    f->SetNumer(QStringLiteral("FV/9/2026"));
    TTrybKorektyRes tryb;
    tryb.Tryb = 2;
    tryb.Powod = QStringLiteral("Zwrot towaru");
    for (int dni : {0, -3}) {
        SCOPED_TRACE(dni);
        std::unique_ptr<TKorekta> k(TKorekta::CreateDoFaktury(f.get(), tryb));
        k->SetDataWystawienia(Date() + dni);
        ScriptedMessages::instance().answer({true});
        ASSERT_TRUE(ZapiszKorekteKSEF(*k));
        TKorekta* zapisana = k.release();
        EXPECT_FALSE(zapisana->Numer().isEmpty());
        EXPECT_EQ(zapisana->TrzebaWyslacDoKSEF(), dni == 0);
        EXPECT_GE(BazaFaktur()->IndexOf(zapisana), 0);
    }
}

// The visualisation in the correction dialog: it gets the correction's FA(3) with the number
// the correction will be stored under; a document that cannot be built is said in the label.
class WizualizacjaProby : public TWizualizacjaKSEFWPanelu {
public:
    using TWizualizacjaKSEFWPanelu::TWizualizacjaKSEFWPanelu;
    void UstawFakture(const QByteArray& xml, const TMetadaneFaktury&) override
    {
        if (!blad.isEmpty())
            throw Exception(blad);
        ostatni = xml;
        ++ile;
    }
    QByteArray ostatni;
    int ile = 0;
    QString blad;
};

TEST_F(KorektaKSEFTest, TheDialogShowsTheCorrectionsFa3WithItsComingNumberOrSaysWhatIsMissing)
{
    const TWizualizacjaKSEFHooks zachowane = WizualizacjaKSEFHooks;
    WizualizacjaProby* wiz = nullptr;
    WizualizacjaKSEFHooks.UtworzWPanelu = [&wiz](QWidget* rodzic) { return wiz = new WizualizacjaProby(rodzic); };
    auto f = nowaKSEF();
    f->SetNumer(QStringLiteral("FV/9/2026"));
    TTrybKorektyRes tryb;
    tryb.Tryb = 2;
    tryb.Powod = QStringLiteral("Zwrot towaru");
    TKorekta* k = TKorekta::CreateDoFaktury(f.get(), tryb);
    {
        TeKorekta okno(*f, k);
        ASSERT_NE(wiz, nullptr);
        EXPECT_EQ(wiz->ile, 1);
        const QByteArray numer = QByteArray("<P_2>").append(k->KolejnyNumer().toUtf8()).append("</P_2>");
        EXPECT_TRUE(wiz->ostatni.contains(numer)) << wiz->ostatni.left(2000).toStdString();
        EXPECT_TRUE(okno.lbProblemWiz->isHidden());

        // a failure on the way is said in the label with its reason; the last picture stays
        wiz->blad = QStringLiteral("Brak danych nabywcy.");
        okno.OdswiezWizualizacje();
        EXPECT_EQ(wiz->ile, 1);
        EXPECT_FALSE(okno.lbProblemWiz->isHidden());
        EXPECT_EQ(okno.lbProblemWiz->text(),
                  QStringLiteral("Nie mogę przygotować wizualizacji korekty KSEF. Trzeba uzupełnić braki. Brak danych nabywcy."));
    }
    WizualizacjaKSEFHooks = zachowane;
}

TEST_F(KorektaKSEFTest, SendStatusIsWrittenBackWithTheSessionReference)
{
    auto f = nowaKSEF();
    f->SetZablokowana(true);
    f->SetTrzebaWyslacDoKSEF(true);
    TStatusWysylkiKSEF s = CzytajStatusWysylki(*f);
    EXPECT_TRUE(s.Zablokowana);
    s.Zablokowana = false;    // a mark unticked is written back cleared
    s.TrzebaWyslac = false;
    s.WyslanaRecznie = true;
    s.Wysylka = EncodeDateTime(2026, 6, 15, 9);
    s.NumerRefSesji = QStringLiteral(" 20260615-SO-2C3E6C8000-1111111111-22 ");
    s.NumerKSEF = QStringLiteral("5261040828-20260615-0000000000AB-12");
    s.NadanieNumeru = EncodeDateTime(2026, 6, 15, 9, 5);
    ZapiszStatusWysylki(*f, s);
    EXPECT_FALSE(f->Zablokowana());
    EXPECT_FALSE(f->TrzebaWyslacDoKSEF());
    EXPECT_TRUE(f->WyslanaRecznie());
    EXPECT_EQ(f->NumerRefSesji(), QStringLiteral("20260615-SO-2C3E6C8000-1111111111-22"));
    EXPECT_EQ(f->NumerFakturyKSEF(), s.NumerKSEF);
    EXPECT_DOUBLE_EQ(f->DataGodzinaWysylkiDoKSEF(), s.Wysylka);
    EXPECT_DOUBLE_EQ(f->DataNumeruKSEF(), s.NadanieNumeru);
}

} // namespace

// The dialogs themselves: the status dialog's editing rule and writing, the correction dialog's
// lines of a mode-1 correction, and a correction dialog closed without storing.
namespace {

TEST_F(KorektaKSEFTest, StatusDialogEditsTheSendingDataOnlyWhenSentOutside)
{
    auto f = nowaKSEF();
    TeFakturaKSEF_StatusWysylki okno(*f);
    EXPECT_TRUE(okno.eNumerRefSesji->isReadOnly());
    okno.cbWyslanaPozaProgramem->setChecked(true);
    for (QLineEdit* e : {okno.eWysylkaFaktury, okno.eNumerRefSesji, okno.eNumerKSEF, okno.eNadanieNumeru})
        EXPECT_FALSE(e->isReadOnly());
    okno.eNumerRefSesji->setText(QStringLiteral("20260615-SO-1"));
    okno.eWysylkaFaktury->setText(QStringLiteral("2026-06-15 09:30"));
    okno.cbWyslanaPozaProgramem->setChecked(false);   // read-only again, the texts stay
    EXPECT_TRUE(okno.eNumerRefSesji->isReadOnly());
    okno.Zapisz();
    EXPECT_EQ(f->NumerRefSesji(), QStringLiteral("20260615-SO-1"));
    EXPECT_DOUBLE_EQ(f->DataGodzinaWysylkiDoKSEF(), EncodeDateTime(2026, 6, 15, 9, 30));
    EXPECT_FALSE(f->WyslanaRecznie());
}

TEST_F(KorektaKSEFTest, CorrectionDialogShowsTheModeOneDifferencesAndFreesAnUnstoredOne)
{
    auto f = nowaKSEF();
    f->SetNumer(QStringLiteral("FV/9/2026"));
    TTrybKorektyRes tryb;
    tryb.Tryb = 1;
    tryb.Powod = QStringLiteral("Faktura wystawiona omyłkowo");
    const int przed = BazaFaktur()->Count();
    {
        TeKorekta okno(*f, TKorekta::CreateDoFaktury(f.get(), tryb));
        ASSERT_EQ(okno.sg->rowCount(), 1);
        EXPECT_EQ(okno.sg->item(0, 2)->text(), QStringLiteral("-1,00"));
        EXPECT_EQ(okno.sg->item(0, 3)->text(), QStringLiteral("-100,00"));
        EXPECT_EQ(okno.sg->item(0, 4)->text(), QStringLiteral("="));
        // what the correction is issued with stands in the dialog: the reason from the mode
        // dialog, the currency and both VAT amounts, and the sums per KSeF rate
        EXPECT_EQ(okno.ePowodKorekty->text(), tryb.Powod);
        EXPECT_EQ(okno.eKodWaluty->text(), QStringLiteral("PLN"));
        // the per-rate sums in the currency are the lines after the correction (all zero in
        // mode 1), the VAT in złoty and the KSeF rates the change the correction makes
        EXPECT_EQ(okno.eNetto->text(), QStringLiteral("0,00"));
        EXPECT_EQ(okno.eVATWaluta->text(), QStringLiteral("0,00"));
        EXPECT_EQ(okno.eVATPLN->text(), QStringLiteral("-23,00"));
        const QString stawki = okno.mStawkiKSEF->toPlainText();
        EXPECT_TRUE(stawki.contains(QStringLiteral("RAZEM\t-100,")) && stawki.contains(QStringLiteral("-123,"))) << stawki.toStdString();
    }
    EXPECT_EQ(BazaFaktur()->Count(), przed);
}

} // namespace

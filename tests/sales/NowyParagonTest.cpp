// Issuing a new fiscal receipt: the buyer's NIP checked first, the receipt edited, fiscalised and
// stored, then its stock updated; a cancelled or failed receipt is taken back with its stock
// movements. The list shows a receipt's movements.
#include "DrukarkaTestowa.h"
#include "KomorkiSiatki.h"
#include "SprzedazFixture.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "documents/woxRegulyDokumentow.h"
#include "registers/algoPodatkowe.h"
#include "sales/ui/woxOknaFiskalne.h"
#include "sales/woxLaczeFiskalne.h"
#include "sales/woxParagony.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Ruchy.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/woxMagazynStart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMap>
#include <QMenu>
#include <QTimer>
#include <QTableWidget>

class NowyParagonTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        ZarejestrujMagazyn();
        UslugiIdentyfikatorow.SprawdzNIP = [](const QString& t, bool raw) { return SprawdzNIP(t, raw); };
        towar_ = new TTowar();
        towar_->SetNazwa(QStringLiteral("Zeszyt A5"));
        towar_->Setjm(QStringLiteral("szt"));
        towar_->SetIlosc(KwotaS("10"));
        BazaTowarow()->AddItem(towar_);
        // the stock update of the warehouse, recording whether the receipt was stored by then
        WspolneUslugi().AktualizujStany = [this](TWoxCommonObject& o) {
            aktualizacje_ << (BazaParagonow()->IndexOf(dynamic_cast<TParagon*>(&o)) >= 0);
        };
    }
    void TearDown() override
    {
        WspolneUslugi().AktualizujStany = nullptr;
        ParagonyHooks = TParagonyHooks();
        UslugiIdentyfikatorow.SprawdzNIP = nullptr;
        // receipts first: freeing one may still look into the movement store
        delete BazaX1WgNumeru(baza_ParagonyFiskalne);
        for (int numer : {BazaMagazynuNumer, BazaRuchowNumer})
            delete BazaX1WgNumeru(numer);
        WykazRuchow().Uniewaznij();
        SprzedazTest::TearDown();
    }
    // The receipt window as the user fills it: one line of the item, 2 pieces at 3.50.
    void okno(std::function<bool(TParagon&)> zamkniecie)
    {
        ParagonyHooks.OknoParagonu = [this, zamkniecie](TParagon& p) {
            auto* t = new TTowar(0, &p);
            t->SetGUID_Magazynu(towar_->sGUID());
            t->SetNazwa(towar_->Nazwa());
            t->SetCena(KwotaS("3.50"));
            p.DodajPozycje(t);
            t->SetIlosc(KwotaS("2"));
            ruchyWOknie_ = ruchy();
            return zamkniecie(p);
        };
    }
    int ruchy() const
    {
        std::unique_ptr<TwoxTempList> l(TRuch::WybierzRuchy(QString(), towar_->sGUID()));
        return l->Count();
    }

    TTowar* towar_ = nullptr;
    int ruchyWOknie_ = -1;
    QList<bool> aktualizacje_;
};

TEST_F(NowyParagonTest, AWrongNipIsRefusedBeforeTheReceiptWindowOpens)
{
    bool otwarte = false;
    ParagonyHooks.OknoParagonu = [&otwarte](TParagon&) { return otwarte = true; };
    const QString nip = QStringLiteral("5260250275");
    EXPECT_THROW(WystawNowyParagon(&nip), EAbort);
    EXPECT_FALSE(otwarte);
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Nie można wystawić paragonu!")));
    EXPECT_TRUE(komunikaty().last().endsWith(QStringLiteral("'5260250275' nie jest prawidłowym numerem NIP.")));
}

// A closed window or a failed fiscalisation that the user does not keep: nothing stays behind.
TEST_F(NowyParagonTest, ACancelledReceiptTakesBackItsStockMovements)
{
    okno([](TParagon&) { return false; });
    EXPECT_EQ(WystawNowyParagon(nullptr), nullptr);
    EXPECT_EQ(ruchyWOknie_, 1);
    EXPECT_EQ(ruchy(), 0);
    EXPECT_EQ(BazaParagonow()->Count(), 0);
    EXPECT_TRUE(aktualizacje_.isEmpty()) << "no stock update for a receipt taken back";
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Paragon fiskalny został anulowany."));
}

TEST_F(NowyParagonTest, AFiscalisedReceiptIsStoredUnderItsReceiptNumber)
{
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
    opcja(144, true);
    opcja(219, true);
    opcja(183, QStringLiteral("127.0.0.1"));
    opcja(206, QString::number(drukarka.startTcp()));
    opcja(97, true);
    okno([](TParagon& p) { return WystawIFiskalizuj(p); });
    const QString nip = QStringLiteral("526-025-02-74");
    TParFiskalny* p = WystawNowyParagon(&nip);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(drukarka.bledy().isEmpty()) << drukarka.bledy().join(u'|').toStdString();
    EXPECT_EQ(p->Numer(), QStringLiteral("42@2026-06-15@ABC12345678"));
    EXPECT_EQ(p->FormaPlatnosci(), QStringLiteral("gotówką"));
    EXPECT_EQ(p->Brutto(), KwotaS("7.00"));
    EXPECT_GE(BazaParagonow()->IndexOf(p), 0);
    EXPECT_EQ(ruchy(), 1);
    EXPECT_EQ(aktualizacje_, QList<bool>{true}) << "one stock update, on the stored receipt";
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Wystawiłem paragon fiskalny.")));
}

// The receipt window's "Wystaw i fiskalizuj": a failed fiscalisation asks whether to keep the receipt.
TEST_F(NowyParagonTest, AFailedFiscalisationLeavesTheChoiceToTheUser)
{
    auto p = std::unique_ptr<TParagon>(new TParFiskalny());
    EXPECT_THROW(WystawIFiskalizuj(*p), EAbort);
    EXPECT_EQ(komunikaty().last(), QStringLiteral(" Paragon fiskalny musi mieć wartość dodatnią!"));
    linia(*p, "Zeszyt", "1", "3.50", "23");
    // no printer is set up: the check refuses and the user is asked
    for (const bool zapisz : {false, true}) {
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true, zapisz});
        EXPECT_EQ(WystawIFiskalizuj(*p), zapisz);
        EXPECT_TRUE(komunikaty().join(u'\n').contains(QStringLiteral("Nie udała się fiskalizacja. Czy zapisać paragon?")));
        EXPECT_FALSE(p->Zafiskalizowana());
    }
}

// A receipt kept after a failed fiscalisation is stored, but is not announced as fiscal: the
// user is told the registers take it with the sales documents.
TEST_F(NowyParagonTest, AReceiptKeptWithoutFiscalisationIsNotAnnouncedAsFiscal)
{
    okno([](TParagon& p) {
        ScriptedMessages::instance().answer({true, true});
        return WystawIFiskalizuj(p);
    });
    TParFiskalny* p = WystawNowyParagon(nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Zafiskalizowana());
    EXPECT_GE(BazaParagonow()->IndexOf(p), 0);
    const QString ostatni = komunikaty().last();
    EXPECT_FALSE(ostatni.contains(QStringLiteral("Wystawiłem paragon fiskalny."))) << ostatni.toStdString();
    EXPECT_TRUE(ostatni.startsWith(QStringLiteral("Zapisałem paragon bez fiskalizacji."))) << ostatni.toStdString();
    EXPECT_TRUE(ostatni.contains(QStringLiteral("Rejestr VAT i książka zassą tę sprzedaż ze sprzedażą z faktur"))) << ostatni.toStdString();
}

// "Ruchy magazynowe..." of the receipt list opens the movements of the chosen receipt.
TEST_F(NowyParagonTest, TheListShowsTheStockMovementsOfTheChosenReceipt)
{
    auto* p = new TParFiskalny();
    p->SetNumer(QStringLiteral("PAR 9"));
    auto* t = new TTowar(0, p);
    t->SetGUID_Magazynu(towar_->sGUID());
    t->SetNazwa(towar_->Nazwa());
    t->SetCena(KwotaS("3.50"));
    p->DodajPozycje(t);
    t->SetIlosc(KwotaS("2"));
    BazaParagonow()->AddItem(p);
    TeParagony::WOkresie = [](TDateTime) { return true; };
    TeParagony::TekstFiltru = [] { return QString(); };
    int pozycje = -1;
    QString tytul;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<TeRuchy_Dokumentu*>(QApplication::activeModalWidget())) {
            tytul = w->windowTitle();
            pozycje = WierszeSiatki(w->sgPozycje);
            w->reject();
        }
    });
    {
        TeParagony okno;
        okno.show();
        okno.sg->SetRow(okno.sg->FirstDataRow());
        for (QAction* a : okno.pm->actions())
            if (a->text() == QLatin1String("Ruchy magazynowe..."))
                a->trigger();
    }
    TeParagony::WOkresie = nullptr;
    TeParagony::TekstFiltru = nullptr;
    EXPECT_EQ(tytul, QStringLiteral("Ruchy magazynowe"));
    EXPECT_EQ(pozycje, 1);
}

// "Ruchy" ticked: the lines grid reads, under its headers, the warehouse of the linked item, the
// quantity the line moved and whether its movements are complete; a line whose stock was never
// moved shows its shortage. Unticked, those columns are hidden.
TEST_F(NowyParagonTest, TheLinesGridShowsTheWarehouseAndWhatEachLineMoved)
{
    auto* p = new TParFiskalny();
    p->SetNumer(QStringLiteral("PAR 10"));
    auto* t = new TTowar(0, p);
    t->SetGUID_Magazynu(towar_->sGUID());
    t->SetNazwa(towar_->Nazwa());
    t->SetCena(KwotaS("3.50"));
    p->DodajPozycje(t);
    t->SetIlosc(KwotaS("2"));
    // a second line linked to another item, its quantity set before the link: nothing moved
    auto* drugi = new TTowar();
    drugi->SetNazwa(QStringLiteral("Ołówek HB"));
    drugi->Setjm(QStringLiteral("szt"));
    drugi->SetIlosc(KwotaS("5"));
    BazaTowarow()->AddItem(drugi);
    auto* bez = new TTowar(0, p);
    bez->SetNazwa(drugi->Nazwa());
    bez->SetCena(KwotaS("1.20"));
    p->DodajPozycje(bez);
    bez->SetIlosc(KwotaS("1"));
    bez->SetGUID_Magazynu(drugi->sGUID());
    BazaParagonow()->AddItem(p);
    TeParagony::WOkresie = [](TDateTime) { return true; };
    TeParagony::TekstFiltru = [] { return QString(); };
    QMap<QString, QStringList> kolumny;
    QList<bool> ukryte;
    {
        TeParagony okno;
        okno.show();
        okno.cbRuchy->setChecked(true);
        okno.Refill();
        okno.sg->SetRow(okno.sg->FirstDataRow());
        okno.PokazPozycje();
        TwoxGrid* d = okno.sgDolny;
        ASSERT_EQ(d->DataRowCount(), 2);
        for (int k = 0; k < d->ColCount(); ++k)
            for (int r = 0; r < 2; ++r)
                kolumny[d->ColumnHeaders().value(k)] << d->GetCellText(k, d->FirstDataRow() + r, false);
        okno.cbRuchy->setChecked(false);
        okno.Refill();
        okno.sg->SetRow(okno.sg->FirstDataRow());
        okno.PokazPozycje();
        for (int k : {4, 5, 6})
            ukryte << !d->IsColumnVisible(k);
    }
    TeParagony::WOkresie = nullptr;
    TeParagony::TekstFiltru = nullptr;
    const QString magazyn = towar_->NazwaMagazynu();
    ASSERT_FALSE(magazyn.isEmpty());
    EXPECT_EQ(kolumny[QStringLiteral("mag")], (QStringList{magazyn, magazyn}));
    EXPECT_EQ(kolumny[QStringLiteral("ruchy")], (QStringList{QtyText(KwotaS("-2")), QtyText(Currency())}));
    EXPECT_EQ(kolumny[QStringLiteral("braki")].value(0), QString());
    EXPECT_EQ(kolumny[QStringLiteral("braki")].value(1), QtyText(KwotaS("-1")));
    EXPECT_EQ(kolumny[QStringLiteral("OK")].value(0), QStringLiteral("✓"));
    EXPECT_TRUE(kolumny[QStringLiteral("OK")].value(1).startsWith(QStringLiteral("⚠"))) << kolumny[QStringLiteral("OK")].value(1).toStdString();
    EXPECT_EQ(ukryte, (QList<bool>{true, true, true}));
}

// Lines from the picker and from a barcode move stock as the receipt is entered, and a receipt
// taken back takes their movements with it.
TEST_F(NowyParagonTest, PickedAndScannedLinesMoveStockAndACancelTakesItBack)
{
    for (const bool zEAN : {false, true}) {
        ParagonyHooks.OknoParagonu = [this, zEAN](TParagon& p) {
            TWpisPozycjiParagonu wpis;
            wpis.Nazwa = towar_->Nazwa();
            wpis.Jm = towar_->jm();
            wpis.Cena = KwotaS("3.50");
            wpis.Ilosc = KwotaS("2");
            TTowar* t = zEAN ? DodajPozycjeZEAN(p, *towar_, wpis.Cena, wpis.Ilosc) : DodajPozycjeZWyboru(p, *towar_, wpis, false);
            EXPECT_EQ(t->Ilosc(), KwotaS("2"));
            EXPECT_EQ(t->GUID_Magazynu(), towar_->sGUID());
            ruchyWOknie_ = ruchy();
            return false;
        };
        EXPECT_EQ(WystawNowyParagon(nullptr), nullptr);
        EXPECT_EQ(ruchyWOknie_, 1) << zEAN;
        EXPECT_EQ(ruchy(), 0) << zEAN;
        EXPECT_EQ(towar_->Ilosc(), KwotaS("10")) << zEAN << " the stock is back";
    }
}

// "Korekta faktury uproszczonej" of the receipt list, "zwrot towaru" to zero: the correction's
// line keeps the receipt line's warehouse item (the 2 pieces sold go from 2 to 0).
TEST_F(NowyParagonTest, AReturnCorrectionOfASimplifiedInvoiceKeepsTheWarehouseItem)
{
    okno([](TParagon&) { return true; });
    const QString nip = QStringLiteral("526-025-02-74");
    TParFiskalny* p = WystawNowyParagon(&nip);
    ASSERT_NE(p, nullptr) << komunikaty().join(u'|').toStdString();
    ASSERT_EQ(towar_->Ilosc(), KwotaS("8"));
    TeParagony::WOkresie = [](TDateTime) { return true; };
    TeParagony::TekstFiltru = [] { return QString(); };
    RegulyDokumentowHooks.Zapytaj = [](TPytanieDokumentu& q) {
        q.Tekst = QStringLiteral("zwrot towaru");
        q.Znacznik = true;
        return true;
    };
    const int faktur = BazaFaktur()->Count();
    {
        TeParagony lista;
        lista.show();
        lista.Refill();
        lista.sg->SelectObject(p);
        for (QAction* a : lista.pm->actions())
            if (a->text() == QLatin1String("Korekta faktury uproszczonej"))
                a->trigger();
    }
    RegulyDokumentowHooks.Zapytaj = nullptr;
    TeParagony::WOkresie = nullptr;
    TeParagony::TekstFiltru = nullptr;
    ASSERT_EQ(BazaFaktur()->Count(), faktur + 1) << komunikaty().join(u'|').toStdString();
    auto* k = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(BazaFaktur()->Count() - 1));
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->IlePozycji(), 1);
    EXPECT_EQ(k->Pozycja(0)->GUID_Magazynu(), towar_->sGUID());
    EXPECT_EQ(k->Pozycja(0)->NazwaTowaruMagazynu(), towar_->Nazwa());
    EXPECT_EQ(k->Pozycja(0)->IloscPrzedKorekta(), KwotaS("2"));
    EXPECT_EQ(k->Pozycja(0)->Ilosc(), Currency());
}

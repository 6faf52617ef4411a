// The subscription editor headless: its refusals on "Gotowe", the number a new contract takes,
// and the line grid's values under their own headers.
#include "OdpowiedziOkien.h"
#include "SprzedazFixture.h"

#include "core/woxDane.h"
#include "sales/ui/TeAbonament.h"
#include "sales/woxAbonamenty.h"
#include "shell/woxNumerowania.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeTowary_Wybierz.h"

#include <QCoreApplication>

namespace {

TDateTime dzienOk(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// SetUp fills the contract with everything the editor needs except a contract number. Each test
// hands the same object to its windows by pointer.
class OknaAbonamentowTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        ZarejestrujAbonamenty();
        UtworzNumerowania();
        ab.SetNazwa(QStringLiteral("Hosting"));
        ab.SetDataRozpoczecia(dzienOk(2026, 1, 1));
        ab.SetNastepnaKiedy(dzienOk(2026, 7, 1));
        // The next period, 1 to 31 July, is exactly the one month set by SetIleMcy below.
        ab.SetNastepnaOkresOd(dzienOk(2026, 7, 1));
        ab.SetNastepnaOkresDo(dzienOk(2026, 7, 31));
        ab.SetIleMcy(1);
        ab.Klient()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
        // 123 is picked for gross prices at 23 % VAT: 123 / 1.23 = 100 net and 23 tax, whole
        // numbers in the grid.
        pozycja(new TUsluga(0, &ab), "123");
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the number index first, then the numbering, and
        // the base fixture last.
        delete BazaX1WgNumeru(BazaAbonamentowNumer);
        ZapomnijNumerowania();
        SprzedazTest::TearDown();
    }
    // The object passed in decides whether the line is a service or goods: SetUp passes a TUsluga,
    // the refusal test a plain TTowar. The rest of the line is the same but for the price.
    TTowar* pozycja(TTowar* t, const char* cena)
    {
        t->SetNazwa(QStringLiteral("Serwer wirtualny"));
        t->SetIlosc(KwotaS("1"));
        t->SetCena(KwotaS(cena));
        t->SetStawkaVAT(KwotaS("23"));
        ab.Pozycje()->DodajObiekt(t, false);
        return t;
    }
    // Returns the first message shown when the click ends in EAbort, and an empty string when it
    // goes through. An abort without a message is empty too, so callers also check result().
    QString odmowa(TeAbonament& okno)
    {
        // Without this an older message would stand at position 0 and be taken for the refusal.
        ScriptedMessages::instance().clear();
        try {
            okno.bGotoweClick();
        } catch (const EAbort&) {
            return komunikaty().value(0);
        }
        return QString();
    }

    TAbonament ab;
};

TEST_F(OknaAbonamentowTest, GotoweRefusesGoodsNoMonthsAndAKsefInvoiceNotPaidByTransfer)
{
    struct Przypadek {
        const char* opis;
        std::function<void(TeAbonament&)> zmiana;
        QString poczatek;
    };
    // The goods case must stay last: it adds a line to the shared contract, and nothing takes that
    // line out before the next case.
    const Przypadek przypadki[] = {
        {"no months", [](TeAbonament& o) { o.eCoIleMiesiecy->setText(QStringLiteral("0")); }, QStringLiteral("Kolejna faktura musi obejmować co najmniej 1 miesiąc.")},
        {"KSeF in cash", [](TeAbonament& o) {
             o.cbWymagaKSEF->SetChecked(true);
             o.cbPrzelewem->SetChecked(false);
         },
         QStringLiteral("Faktura KSEF musi być płatna przelewem.")},
        {"goods", [this](TeAbonament&) { pozycja(new TTowar(0, &ab), "10"); },
         QStringLiteral("Ten abonament nie może być fakturowany! \r\nAbonamament może zawierać wyłącznie usługi.")},
    };
    for (const Przypadek& p : przypadki) {
        TeAbonament okno;
        okno.Ustaw(&ab);
        // The change comes after Ustaw, as the user's would, so filling the window cannot
        // overwrite it.
        p.zmiana(okno);
        const QString tekst = odmowa(okno);
        EXPECT_FALSE(tekst.isEmpty()) << p.opis;
        EXPECT_TRUE(tekst.startsWith(p.poczatek)) << p.opis << ": " << tekst.toStdString();
        EXPECT_NE(okno.result(), int(QDialog::Accepted)) << p.opis;
        // A refused contract must not have been given a number.
        EXPECT_TRUE(ab.NumerUmowy().isEmpty()) << p.opis;
    }
}

TEST_F(OknaAbonamentowTest, ANewContractTakesTheNextNumberAndTheGridShowsNetVatGross)
{
    TeAbonament okno;
    okno.Ustaw(&ab);
    okno.cbCenyBrutto->SetChecked(true);
    // The handler is called directly after the tick. The contract has to be in gross prices before
    // the grid is read, or 123 would count as net.
    okno.cbCenyBruttoClick();
    EXPECT_TRUE(ab.CenyBrutto());
    ASSERT_GE(okno.sg->RowCount(), 2);
    // The number of fixed rows is also the index of the first data row.
    const int r = okno.sg->FixedRows();
    EXPECT_EQ(okno.sg->GetCellText(TeAbonament::kNetto, r, true), QStringLiteral("100"));
    EXPECT_EQ(okno.sg->GetCellText(TeAbonament::kVAT, r, true), QStringLiteral("23"));
    EXPECT_EQ(okno.sg->GetCellText(TeAbonament::kBrutto, r, true), QStringLiteral("123"));
    EXPECT_EQ(okno.eRazemNetto->GetValue(), KwotaS("100"));

    EXPECT_EQ(odmowa(okno), QString());
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    EXPECT_FALSE(ab.NumerUmowy().isEmpty());
    EXPECT_TRUE(ab._NowyFormatNastepne());
}

// "Dodaj z bazy" picks the contract's services through the program's goods picker, which in its
// services mode offers the services of the warehouse and no goods.
TEST_F(OknaAbonamentowTest, DodajZBazyWybieraUslugiWspolnymWyborem)
{
    const auto nowy = [](const QString& nazwa, bool usluga) {
        auto* t = new TTowar();
        t->SetNazwa(nazwa);
        t->SetUsluga(usluga);
        BazaTowarow()->AddItem(t);
        return t;
    };
    // The good that must not be offered; without it the test would pass even if the picker did not
    // filter.
    nowy(QStringLiteral("Router"), false);
    TTowar* serwis = nowy(QStringLiteral("Serwis miesięczny"), true);
    TeAbonament okno;
    okno.Ustaw(&ab);
    QList<TTowar*> oferowane;
    bool wspolny = false;
    {
        // The callback only reads the picker's rows and accepts nothing, which is why the contract
        // still has just the line from SetUp afterwards.
        OdpowiedziOkien odp({[&](QWidget* w) {
            auto* wybor = qobject_cast<TeTowary_Wybierz*>(w);
            wspolny = wybor != nullptr;
            if (wybor)
                for (int i = 0; i < wybor->IleWierszy(); ++i)
                    oferowane << wybor->TowarWiersza(i);
        }});
        okno.bDodajZBazyClick();
    }
    EXPECT_TRUE(wspolny) << "the shared picker opened";
    EXPECT_EQ(oferowane, QList<TTowar*>{serwis});
    EXPECT_EQ(ab.Pozycje()->Count(), 1) << "a cancelled picker adds nothing";
}

// Every details row is laid out in the grid, not only the first one: each shown row carries its
// property item, in the order added.
TEST_F(OknaAbonamentowTest, TheDetailsGridShowsAllItsRows)
{
    TeAbonament okno;
    okno.Ustaw(&ab);
    okno.show();
    QCoreApplication::processEvents();
    TwoxPropGrid* g = okno.szczegoly;
    ASSERT_EQ(g->Count(), 8);
    ASSERT_EQ(g->DataRowCount(), g->Count());
    QStringList podpisy;
    for (int i = 0; i < g->Count(); ++i) {
        // Compares addresses, so row i must carry the very item i and not one that looks like it.
        EXPECT_EQ(static_cast<const void*>(g->GetObject(g->FixedRows() + i)), static_cast<const void*>(g->GetPS(i))) << i;
        podpisy << g->CellText(0, i);
    }
    EXPECT_EQ(podpisy.first(), QStringLiteral("Wypowiedzenie (m-cy)"));
    EXPECT_EQ(podpisy.last(), QStringLiteral("Uwagi"));
    // a second record in the same window replaces the rows instead of adding to them
    okno.Ustaw(&ab);
    EXPECT_EQ(g->DataRowCount(), 8);
}

} // namespace

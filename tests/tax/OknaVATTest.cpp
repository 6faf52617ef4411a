// The editors of the VAT register: the checks of the row editor's "Gotowe" in their order (an
// exempt or 0 % row with a net amount and no tax is accepted), the entry editor's check, and
// both windows opened offscreen: the amount grids follow the chosen side, "Gotowe" writes the
// side or the booking kind.
#include "PodatkiFixture.h"

#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "tax/ui/TeKsiazka_Wpis.h"
#include "tax/ui/TeVAT_Wiersz.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <memory>

namespace {

using OknaVATTest = PodatkiTest;

// One table case: the values put into a fresh row, the side it is confirmed with (zakladka 0
// output, 1 input, 2 both) and the expected outcome. kod and nip go through fromLatin1, so keep
// them ASCII; blad goes through fromUtf8 and may hold Polish letters. kwoty does not own its
// pairs: they live as long as the local table, so a case copied out of the test would dangle.
struct PrzypadekWiersza {
    const char* opis;
    bool bfk;
    const char* kod;
    const char* nip;
    std::initializer_list<std::pair<int, const char*>> kwoty;
    int zakladka;
    const char* blad;   // the start of the message, nullptr when accepted
};

// Several cases break more than one rule on purpose, and the expected message shows which check
// wins. The first has neither a marking nor a valid DE number, yet expects the marking message, so
// that check must stay ahead of the number check.
TEST_F(OknaVATTest, SprawdzeniaWierszaWKolejnosci)
{
    const PrzypadekWiersza przypadki[] = {
        {"no marking comes first", false, "DE", "123", {{kv10, "100"}}, 0, "Trzeba ustawić prawidłowo oznaczenia"},
        {"an exempt sale", true, "", "", {{kv10, "100"}}, 0, nullptr},
        {"export at 0 %", true, "", "", {{kv22, "250"}}, 0, nullptr},
        {"an empty output row", true, "", "", {}, 0, "Wybrałeś wiersz podatku należnego"},
        {"input side without input tax", true, "", "", {{kv42, "100"}}, 1,
         "Wybrałeś wiersz podatku naliczonego, ale suma podatku naliczonego wynosi zero."},
        {"both sides need both", true, "", "", {{kv20, "23"}}, 2, "Wybrałeś wiersz podatku naliczonego"},
        {"both sides", true, "", "", {{kv19, "100"}, {kv20, "23"}, {kv41, "5"}}, 2, nullptr},
        {"wrong foreign number", true, "DE", "123", {{kv20, "23"}}, 0, "Nie podano prawidłowej identyfikacji NIP lub TIN."},
        {"no number at all", true, "DE", "brak", {{kv20, "23"}}, 0, nullptr},
        {"input amounts on an output row", true, "", "", {{kv20, "23"}, {kv41, "5"}}, 0,
         "Wiersz ewidencji VAT został nieprawidłowo przygotowany! Są wypełnione pola w zakresie podatku naliczonego."},
        {"output amounts on an input row", true, "", "", {{kv20, "23"}, {kv41, "5"}}, 1,
         "Wiersz ewidencji VAT został nieprawidłowo przygotowany! Są wypełnione pola w zakresie podatku należnego."},
        {"a purchase", true, "PL", "5260001246", {{kv40, "100"}, {kv41, "23"}}, 1, nullptr},
    };
    for (const PrzypadekWiersza& p : przypadki) {
        // A new row for each case, so amounts and side flags of the previous one cannot leak in.
        TWierszVAT w;
        w.SetBFK(p.bfk);
        w.SetKodKrajuISO(QString::fromLatin1(p.kod));
        w.SetNrKontrahenta(QString::fromLatin1(p.nip));
        for (const auto& [slot, kwota] : p.kwoty)
            w.UstawKolumne(slot, Zl(kwota));
        // Emptied so that a message left by an earlier case cannot match this one's expected
        // start.
        PodatkiKomunikaty::instance().shown.clear();
        if (p.blad) {
            EXPECT_THROW(ZatwierdzWierszVAT(w, p.zakladka), EAbort) << p.opis;
            EXPECT_TRUE(ostatniKomunikat().startsWith(QString::fromUtf8(p.blad))) << p.opis << ": " << ostatniKomunikat().toStdString();
        } else {
            EXPECT_NO_THROW(ZatwierdzWierszVAT(w, p.zakladka)) << p.opis << ": " << ostatniKomunikat().toStdString();
        }
        // Without a marking the call aborts before it takes the side, so there is no side to
        // compare.
        if (p.bfk) {
            // The side is taken before the amount checks and stays even when one fails.
            EXPECT_EQ(w.WierszNaleznego(), p.zakladka == 0) << p.opis;
            // For tab 2 both comparisons expect false: a row for both sides carries neither flag.
            EXPECT_EQ(w.WierszNaliczonego(), p.zakladka == 1) << p.opis;
        }
    }
}

TEST_F(OknaVATTest, SprawdzenieWpisu)
{
    TWpisVAT w;
    // The refusal must come before the kind is written, so kind 8 is not left on the entry.
    EXPECT_THROW(ZatwierdzWpisVAT(w, 8), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Trzeba ustawić prawidłowe oznaczenia BFK/OFF/DI."));
    EXPECT_EQ(w.Rodzaj(), v7_nieznane);
    // With this text as the KSeF number and still no marking the entry passes, so the check does
    // not judge the number's format.
    w.SetNumerFakturyKSEF(QStringLiteral("niepoprawny"));
    ZatwierdzWpisVAT(w, 19);
    EXPECT_EQ(w.Rodzaj(), v7_nabycie_pozostale);
    // The kind stored just above is overwritten: -1 resets it instead of leaving
    // v7_nabycie_pozostale in place.
    ZatwierdzWpisVAT(w, -1);
    EXPECT_EQ(w.Rodzaj(), v7_nieznane) << "nothing chosen: kind 0";
}

TEST_F(OknaVATTest, OknoWierszaSiatkiStronIGotowe)
{
    TMiesiacVAT* m = miesiac(2026, 5);
    // The only amount is on the output side while the flag below says input. The row can therefore
    // open on tab 1 and still be accepted later on tab 0, as the exempt sale in the table above
    // is.
    TWierszVAT* w = wiersz(m, {{kv10, "100"}});
    w->SetBFK(true);
    w->SetWierszNaliczonego(true);
    TeVAT_Wiersz okno;
    okno.Ustaw(w);
    okno.show();
    QApplication::processEvents();
    EXPECT_EQ(okno.tc->currentIndex(), 1) << "an input-side row opens on its tab";
    EXPECT_TRUE(okno.lbOstrzezenie->isVisible()) << "a row has no store of its own";
    // The input side's counts. Together with the output side's they give the grids for both sides:
    // 4 + 15 = 19 and 6 + 13 = 19. A slot added to one side changes two of the three pairs.
    EXPECT_EQ(okno.uf->Count(), 4);
    EXPECT_EQ(okno.ufV->Count(), 6);
    okno.tc->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(okno.uf->Count(), 15);
    EXPECT_EQ(okno.ufV->Count(), 13);
    okno.tc->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(okno.uf->Count(), 19);
    EXPECT_EQ(okno.ufV->Count(), 19);
    // Back to the output side before confirming, because the selected tab decides which flag
    // "Gotowe" writes.
    okno.tc->setCurrentIndex(0);
    okno.bGotowe->click();
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    EXPECT_TRUE(w->WierszNaleznego());
    EXPECT_FALSE(w->WierszNaliczonego());

    // Declared before its window, so it is destroyed after it; the window works on the caller's
    // row through a pointer. It has no marking, which makes "Gotowe" refuse and leave the dialog
    // unaccepted.
    TWierszVAT luzny;
    TeVAT_Wiersz drugie;
    drugie.Ustaw(&luzny);
    drugie.show();
    QApplication::processEvents();
    drugie.bGotowe->click();
    EXPECT_NE(drugie.result(), int(QDialog::Accepted));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Trzeba ustawić prawidłowo oznaczenia")));
    drugie.reject();
}

TEST_F(OknaVATTest, OknoWpisuZapisujeRodzaj)
{
    ZarejestrujOknaPodatkow();
    TMiesiacVAT* m = miesiac(2026, 5);
    TWpisVAT* w = wpis(m, 8, "100", "23");
    TeVAT_Wpis okno;
    okno.Ustaw(w);
    okno.show();
    QApplication::processEvents();
    // An assertion that stops the test, since the steps below rely on the filled list.
    ASSERT_EQ(okno.cbTyp->count(), 32);
    EXPECT_EQ(okno.cbTyp->currentData().toInt(), 8);
    EXPECT_EQ(okno.cbTyp->currentText(), QStringLiteral("19 20 Sprzedaż 23%"));
    EXPECT_TRUE(okno.bGotowe->isEnabled());
    // Looked up by the kind stored as item data, not by position. A missing kind would give -1,
    // which clears the selection, and the entry would then not get v7_nabycie_pozostale.
    okno.cbTyp->setCurrentIndex(okno.cbTyp->findData(19));
    okno.bGotowe->click();
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    EXPECT_EQ(w->Rodzaj(), v7_nabycie_pozostale);

    // The answer is queued first because closing the month asks for confirmation.
    odpowiedzi({true});
    m->Zamknij();
    TeVAT_Wpis zamkniete;
    zamkniete.Ustaw(w);
    zamkniete.show();
    QApplication::processEvents();
    EXPECT_FALSE(zamkniete.bGotowe->isEnabled()) << "an entry of a closed month cannot be confirmed";
    zamkniete.reject();
}

// The rows the user fills with a marking or a description offer the program's dictionary for
// them: GTU and procedures in the VAT row and entry editors, the descriptions of events in the
// book entry editor.
TEST_F(OknaVATTest, WierszeEdytorowMajaSwojeSlowniki)
{
    UtworzSlowniki();
    // Releases the dictionaries even when an assertion leaves the test early. It is declared
    // before the windows, so it runs after they are destroyed and they never outlive the
    // dictionaries their rows point to.
    struct Przywroc {
        ~Przywroc() { ZwolnijSlowniki(); }
    } przywroc;
    // Finds a grid row by its caption and returns the dictionary behind it. A null grid, a missing
    // caption and a row of another type all give nullptr.
    const auto slownikWiersza = [](TwoxPropGrid* g, const char* podpis) -> T_Slownik* {
        for (int i = 0; g && i < g->Count(); ++i)
            if (g->GetPS(i)->DisplayName() == QString::fromUtf8(podpis))
                if (auto* s = dynamic_cast<TPS_Slownik*>(g->GetPS(i)))
                    return s->Slownik();
        return nullptr;
    };
    TMiesiacVAT* m = miesiac(2026, 5);
    TeVAT_Wiersz oknoWiersza;
    oknoWiersza.Ustaw(wiersz(m, {{kv10, "100"}}));
    oknoWiersza.show();
    QApplication::processEvents();
    TeVAT_Wpis wpisVAT;
    wpisVAT.Ustaw(wpis(m, 8, "100", "23"));
    wpisVAT.show();
    QApplication::processEvents();
    // the book's classes, which a test run alone has not registered yet
    ZarejestrujKsiazke();
    TMiesiacKsiazka* km = TMiesiacKsiazka::MiesiacRoku(2026, 5);
    ASSERT_NE(km, nullptr);
    // The test owns this entry, and the editor below keeps to the same object, so the entry must
    // be declared first to be destroyed last.
    std::unique_ptr<TWpisKsiazki> wk(TWpisKsiazki::Create(km));
    TeKsiazka_Wpis wpisKsiazki(*wk);
    wpisKsiazki.FormShow();
    const struct {
        const char* pole;
        T_Slownik* jest;
        T_Slownik* ma;
    } przypadki[] = {
        {"GTU i procedury", slownikWiersza(oknoWiersza.up, "GTU i procedury"), SlownikGTU()},
        {"GTU", slownikWiersza(wpisVAT.uf, "GTU"), SlownikGTU()},
        {"[6] Opis zdarzenia gospodarczego", slownikWiersza(wpisKsiazki.uWpis, "[6] Opis zdarzenia gospodarczego"),
         SlownikWgNazwy(QStringLiteral("OpisZdarzeniaGospodarczego"))},
    };
    for (const auto& c : przypadki) {
        // Checked apart from the comparison below: if the dictionary and the row were both
        // missing, two null pointers would compare equal and the case would pass.
        EXPECT_NE(c.ma, nullptr) << c.pole;
        // Compares pointers, so the row must offer the program's own dictionary and not a copy
        // with equal contents.
        EXPECT_EQ(c.jest, c.ma) << c.pole;
    }
    oknoWiersza.reject();
    wpisVAT.reject();
}

} // namespace

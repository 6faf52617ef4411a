// The full VAT register row: its sums by side (FP leaves the rate taxes out), the fields it
// fills, the markings and tax-number checks, the legacy description field, agreement with the
// source invoice, the same evidence line, and its clone and storno.
#include "PodatkiFixture.h"

#include "core/woxKalendarz.h"
#include "store/woxBazaX1.h"

namespace {

using WierszVATTest = PodatkiTest;

// The case table drives one fresh row per case, and the checks read that row's own sums, so the
// rows piling up in the shared month do not affect each other.
TEST_F(WierszVATTest, SumyStronNaleznejINaliczonej)
{
    struct Przypadek {
        const char* opis;
        QString gtu;
        std::initializer_list<std::pair<int, const char*>> kwoty;
        const char* nalezny;
        const char* naliczony;
        // Net base of the output side alone, while netto below spans both sides: the input row
        // expects 0 here and 210 there (200 + 10).
        const char* podstawaNal;
        const char* netto;
    };
    // FP drops the 23 in kv20 but keeps the 5 in kv32, so 28 becomes 5 while the base stays 100.
    // FPX shows that the code is matched as a whole word, not as a prefix. In the deductions case
    // 10 - 3 - 2 - 1 gives 4, and on the input side 46 + 2.30 - 1 + 0.50 gives 47.80.
    const Przypadek przypadki[] = {
        {"FP leaves out the rate taxes", QStringLiteral("GTU_01 FP"), {{kv19, "100"}, {kv20, "23"}, {kv32, "5"}}, "5", "0", "100", "100"},
        {"without FP", QStringLiteral("GTU_01"), {{kv19, "100"}, {kv20, "23"}, {kv32, "5"}}, "28", "0", "100", "100"},
        {"FPX is no FP", QStringLiteral("FPX"), {{kv19, "100"}, {kv20, "23"}}, "23", "0", "100", "100"},
        {"K_12 is a part of K_11", QString(), {{kv11, "1000"}, {kv12, "1000"}}, "0", "0", "1000", "1000"},
        {"deductions and deposits", QString(), {{kv34, "10"}, {kv35, "3"}, {kv36, "2"}, {kv360, "1"}}, "4", "0", "0", "0"},
        {"input side", QString(), {{kv40, "200"}, {kv41, "46"}, {kv42, "10"}, {kv43, "2.30"}, {kv46, "-1"}, {kv47, "0.50"}},
         "0", "47.80", "0", "210"},
    };
    TMiesiacVAT* m = miesiac(2026, 4);
    for (const Przypadek& p : przypadki) {
        TWierszVAT* w = wiersz(m, p.kwoty, p.gtu);
        EXPECT_EQ(w->RazemNalezny(), Zl(p.nalezny)) << p.opis;
        EXPECT_EQ(w->RazemNaliczony(), Zl(p.naliczony)) << p.opis;
        EXPECT_EQ(w->PodstawaNalezny(), Zl(p.podstawaNal)) << p.opis;
        EXPECT_EQ(w->RazemNetto(), Zl(p.netto)) << p.opis;
        // The summary has to follow the same FP rule as the separate sums: its VAT is output plus
        // input, so the first case gives 5 here too, not 28.
        TSumy s;
        w->Sumy(s);
        EXPECT_EQ(s.Vat, Zl(p.nalezny) + Zl(p.naliczony)) << p.opis;
        EXPECT_EQ(s.Brutto, s.Netto + s.Vat) << p.opis;
    }
}

TEST_F(WierszVATTest, PolaFormulaIOznaczenia)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    // Amounts go in out of order and one is negative: the text must list the fields in the
    // register's order, with 360 ahead of 41, and a value below zero still counts as filled.
    TWierszVAT* w = wiersz(m, {{kv360, "1"}, {kv19, "-10"}, {kvMarzaSprzedaz, "50"}, {kv41, "2"}});
    EXPECT_EQ(w->Pola(), QStringLiteral("19 · 360 · 41")) << "the margin amounts are no field";
    w->Lock();
    w->SetKorektaPodstawyOpodt(true);
    w->SetWierszNaliczonego(true);
    w->SetBFK(true);
    w->SetDI(true);
    w->Unlock();
    EXPECT_EQ(w->Formula(), QStringLiteral("korekta podstawy opodatkowania · podatek naliczony"));
    EXPECT_EQ(w->Oznaczenia(), QStringLiteral("BFK DI"));
    EXPECT_FALSE(w->OznaczeniaPoprawne()) << "two markings at once";
    // Dropping DI leaves BFK as the single marking, which is enough without a KSeF number.
    w->SetDI(false);
    EXPECT_TRUE(w->OznaczeniaPoprawne());
    w->SetNumerFakturyKSEF(QStringLiteral("5260001246-20260401-ABCDEF123456-00"));
    EXPECT_FALSE(w->OznaczeniaPoprawne()) << "an invalid KSeF number is wrong whatever the markings";
    EXPECT_EQ(w->Oznaczenia(), QStringLiteral("BFK"));
}

TEST_F(WierszVATTest, SprawdzenieNumeruKontrahenta)
{
    struct Przypadek {
        const char* kod;
        const char* numer;
        bool poprawny;
    };
    // The word "brak" and an empty number pass, but "123" for DE does not. With no country the
    // number is checked as a Polish NIP, dashes allowed. For 526000124 the weighted sum is 127,
    // and 127 mod 11 is 6, so the ending 6 passes and 5 fails.
    const Przypadek przypadki[] = {
        {"DE", "brak", true},   {"", "brak", true},       {"", "", true},
        {"DE", "123", false},   {"PL", "5260001246", true}, {"", "526-000-12-46", true},
        {"", "5260001245", false},
    };
    // One row serves all cases, so both the country and the number are set on every pass, even
    // when empty, or the previous case would leak in.
    TWierszVAT w;
    for (const Przypadek& p : przypadki) {
        w.SetKodKrajuISO(QString::fromLatin1(p.kod));
        w.SetNrKontrahenta(QString::fromLatin1(p.numer));
        EXPECT_EQ(w.NIPPoprawny(), p.poprawny) << p.kod << " " << p.numer;
    }
}

TEST_F(WierszVATTest, StarePoleOpisuLubGUID)
{
    const QString guid = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    TWierszVAT w;
    // String field 6 may hold either a document GUID or a description, and its content decides
    // which getter returns it. While it holds a GUID, the description reads as empty, even with
    // text in field 11.
    w.SetString(6, guid);
    w.SetString(11, QStringLiteral("nowy opis"));
    EXPECT_EQ(w.GetGUID_Dokumentu(), guid);
    EXPECT_EQ(w.GetOpisZdarzenia(), QString());
    w.SetString(6, QStringLiteral("Sprzedaż usług"));
    EXPECT_EQ(w.GetOpisZdarzenia(), QStringLiteral("Sprzedaż usług"));
    EXPECT_EQ(w.GetGUID_Dokumentu(), QString());
    // The setter must empty field 6, otherwise the getter would go on returning the old text from
    // there.
    w.SetOpisZdarzenia(QStringLiteral("opis"));
    EXPECT_TRUE(w.GetString(6).isEmpty()) << "writing clears the legacy field";
    EXPECT_EQ(w.GetOpisZdarzenia(), QStringLiteral("opis"));
}

// The row's VAT of 11.50 may equal the invoice's VAT or half of it, whatever the sign: 23.00 / 2
// and -11.50 both agree, while 24.00 fails because its half is 12.00.
TEST_F(WierszVATTest, ZgodnoscZFaktura)
{
    TFaktura* pelna = faktura(EncodeDateTime(2026, 4, 10), "100");          // VAT 23.00
    TFaktura* ujemna = faktura(EncodeDateTime(2026, 4, 10), "-50");         // VAT -11.50
    TFaktura* inna = faktura(EncodeDateTime(2026, 4, 10), "104.35");        // VAT 24.00
    TMiesiacVAT* m = miesiac(2026, 4);
    for (auto [f, zgodny] : {std::pair{pelna, true}, {ujemna, true}, {inna, false}}) {
        TWierszVAT* w = wiersz(m, {{kv42, "50"}, {kv43, "11.50"}});
        w->SetGUID_Dokumentu(f->sGUID());
        EXPECT_EQ(w->ZgodnyZDokumentem(), zgodny) << f->Numer().toStdString();
    }
    // With no document GUID there is nothing to compare, so the row counts as agreeing.
    TWierszVAT* bezDokumentu = wiersz(m, {{kv20, "1"}});
    EXPECT_TRUE(bezDokumentu->ZgodnyZDokumentem());
}

TEST_F(WierszVATTest, TakiSamWierszIKlonIStorno)
{
    TMiesiacVAT* m = miesiac(2026, 1);
    TWierszVAT* a = wiersz(m, {{kv19, "100"}, {kv20, "23"}, {kv360, "2"}, {kvMarzaSprzedaz, "50"}});
    a->Lock();
    a->SetNrKontrahenta(QStringLiteral("5260001246"));
    a->SetDowodSprzedazyZakupu(QStringLiteral("FV/1"));
    // The last day of January is chosen so that a one-month shift has no matching day and must
    // fall back to the end of February.
    a->SetDataSprzedazyZakupu(EncodeDateTime(2026, 1, 31));
    a->SetDataWystawieniaDokumentu(EncodeDateTime(2026, 1, 31));
    // A zero date means none, and the clone must keep it zero instead of moving it by a month.
    a->SetDataWplywuDokZakupu(0);
    a->Unlock();
    // The storno negates the margin amount as well as the declaration columns, and keeps the
    // source row's GUID as its link. The test owns the returned object.
    std::unique_ptr<TWierszVAT> storno(dynamic_cast<TWierszVAT*>(a->Storno()));
    EXPECT_EQ(storno->Kolumna(kv360), Zl("-2"));
    EXPECT_EQ(storno->Kolumna(kvMarzaSprzedaz), Zl("-50"));
    EXPECT_EQ(storno->Kolumna(kv20), Zl("-23"));
    EXPECT_EQ(storno->GetStornoDo(), a->sGUID());
    std::unique_ptr<TWierszVAT> klon(dynamic_cast<TWierszVAT*>(a->Klonuj(1)));
    EXPECT_TRUE(QDate(2026, 2, 28) == DateTimeToQDate(klon->DataSprzedazyZakupu()) ||
                QDate(2026, 2, 29) == DateTimeToQDate(klon->DataSprzedazyZakupu()));
    EXPECT_EQ(klon->DataWplywuDokZakupu(), 0.0);
    EXPECT_EQ(klon->GetKlonDo(), a->sGUID());

    // The search must return the month's own row, not the separate entry passed in for comparison.
    std::unique_ptr<TWierszVAT> drugi(dynamic_cast<TWierszVAT*>(a->NowyWpis()));
    EXPECT_TRUE(a->TakiSamWiersz(*drugi));
    EXPECT_EQ(ZnajdzTakiSamWiersz(m, drugi.get()), a);
    drugi->SetDowodSprzedazyZakupu(QStringLiteral("fv/1"));
    EXPECT_FALSE(a->TakiSamWiersz(*drugi)) << "the number compares with its letter case";
    a->SetGUID_Storna(QStringLiteral("{s}"));
    // The matching number is put back first, so only the storno GUID on the original can explain
    // the null result.
    drugi->SetDowodSprzedazyZakupu(QStringLiteral("FV/1"));
    EXPECT_EQ(ZnajdzTakiSamWiersz(m, drugi.get()), nullptr) << "a reversed row is no longer the line";
}

} // namespace

// Own bank accounts: the balance and the running balances by booking date, the balance on a
// day, deleted transactions left out of both, amounts rounded to grosze and kept so, the
// transaction list's filters, the account number check and the account read back from its file.
#include "FinanseFixture.h"

#include "core/woxDane.h"
#include "core/woxGly.h"
#include "finance/ui/TeBank_Edytuj.h"
#include "finance/ui/TeBank_Konto.h"
#include "finance/woxKontaBankowe.h"
#include "registers/woxBanki.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "store/WoxList.h"

#include <QCoreApplication>
#include <memory>

namespace {

using KontaBankoweTest = FinanseTest;

TTransakcja* transakcja(TKontoBankowe& k, TDateTime ksiegowanie, const char* ma, const char* winien, const char* tytul = "")
{
    TTransakcja* t = TTransakcja::CreateWKoncie(0, nullptr, &k, nullptr);
    t->SetDataKsiegowania(ksiegowanie);
    t->SetData(ksiegowanie);
    t->SetMa(K(ma));
    t->SetWinien(K(winien));
    t->SetTytulem(QString::fromUtf8(tytul));
    k.ListaTransakcji()->AddItem(t);
    return t;
}

TEST_F(KontaBankoweTest, SaldoISaldaBiezace)
{
    TKontoBankowe k;
    k.SetSaldoPoczatkowe(K("1000"));
    // added out of order: the balances follow the booking dates
    TTransakcja* obciazenie = transakcja(k, EncodeDateTime(2024, 1, 10), "0", "50", "Opłata");
    TTransakcja* uznanie = transakcja(k, EncodeDateTime(2024, 1, 5), "200", "0", "Wpłata");
    EXPECT_EQ(k.Saldo(), K("1150"));
    EXPECT_EQ(uznanie->Saldo, K("1200"));
    EXPECT_EQ(obciazenie->Saldo, K("1150"));
    EXPECT_EQ(k.SaldoNaDzien(EncodeDateTime(2024, 1, 7)), K("1200"));
    EXPECT_EQ(k.SaldoNaDzien(EncodeDateTime(2024, 1, 4)), K("1000"));

    // a deleted transaction is not listed, so it must not move the balances either
    TTransakcja* usunieta = transakcja(k, EncodeDateTime(2024, 1, 7), "500", "0", "Pomyłka");
    usunieta->SetUsuniety(true);
    EXPECT_EQ(k.Saldo(), K("1150"));
    EXPECT_EQ(obciazenie->Saldo, K("1150"));
    std::unique_ptr<TwoxTempList> widoczne(k.Transakcje(QString(), false, 0, 0));
    std::unique_ptr<TwoxTempList> wszystkie(k.Transakcje(QString(), true, 0, 0));
    EXPECT_EQ(widoczne->Count(), 2);
    ASSERT_EQ(wszystkie->Count(), 3);
    EXPECT_EQ(wszystkie->GetItem(0), uznanie) << "oldest booking first";
    std::unique_ptr<TwoxTempList> filtr(k.Transakcje(QStringLiteral("opłata"), false, 0, 0));
    ASSERT_EQ(filtr->Count(), 1);
    EXPECT_EQ(filtr->GetItem(0), obciazenie);
    std::unique_ptr<TwoxTempList> okres(k.Transakcje(QString(), false, EncodeDateTime(2024, 1, 6), EncodeDateTime(2024, 1, 31)));
    ASSERT_EQ(okres->Count(), 1);
    EXPECT_EQ(okres->GetItem(0), obciazenie);
}

TEST_F(KontaBankoweTest, KwotaZaokraglanaDoGroszy)
{
    struct Przypadek {
        const char* ma;
        const char* winien;
        const char* kwota;
        const char* maPo;
    };
    for (const Przypadek& c : {Przypadek{"100.005", "0", "100.01", "100.01"}, Przypadek{"0", "0.004", "0", "0"},
                               Przypadek{"10.125", "5.115", "5.01", "10.13"}}) {
        TKontoBankowe k;
        TTransakcja* t = transakcja(k, EncodeDateTime(2024, 1, 1), c.ma, c.winien);
        EXPECT_EQ(t->GetKwota(), K(c.kwota)) << c.ma;
        EXPECT_EQ(t->Ma(), K(c.maPo)) << c.ma;
    }
}

TEST_F(KontaBankoweTest, KolorNumeruKonta)
{
    struct Przypadek {
        const char* numer;
        bool bialy;
    };
    const Przypadek przypadki[] = {
        {"", true},
        {"61109010140000071219812874", true},        // a valid 26-digit account number
        {"61 1090 1014 0000 0712 1981 2874", true},  // the same, grouped
        {"61109010140000071219812875", false},       // wrong check digits
        {"4539578763621486", true},                  // a 16-digit card number passing Luhn
        {"4539578763621487", false},
        {"4539-5787-6362-1486", true},               // the card as printed, with dashes
        {"4539 5787 6362 1486", true},
        {"1234", false},
    };
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(NumerKontaPoprawny(QString::fromLatin1(c.numer)), c.bialy) << c.numer;
}

// The account window's bank box follows the number as it is typed, key by key: the name of the
// whole number's bank in the end, never a "()" or "-" of the first keys left standing; a name
// the user typed stays.
TEST_F(KontaBankoweTest, NazwaBankuIdzieZaWpisywanymNumerem)
{
    WczytajListyBankowIUrzedow();
    TKontoBankowe konto;
    TeBank_Konto okno;
    okno.Ustaw(&konto);
    okno.FormShow();
    const QString numer = QStringLiteral("61 1090 1014 0000 0712 1981 2874");
    for (int i = 1; i <= numer.size(); ++i) {
        okno.eNumer->setText(numer.left(i));
        EXPECT_NE(okno.eBank->text(), QStringLiteral("()")) << i;
    }
    EXPECT_EQ(okno.eBank->text(), QStringLiteral("Santander Bank Polska SA"));
    okno.eNumer->setText(QStringLiteral("1"));
    EXPECT_EQ(okno.eBank->text(), QString()) << "the first key of a new number names no bank";
    okno.eBank->setText(QStringLiteral("Mój bank"));
    okno.eNumer->setText(numer);
    EXPECT_EQ(okno.eBank->text(), QStringLiteral("Mój bank"));
}

// The account's bank glyph as an HTML image: the recognised bank's own glyph, the unknown-bank
// glyph for a number of no listed bank, nothing for no glyph at all.
TEST_F(KontaBankoweTest, ObrazekBankuJakoZnacznikHTML)
{
    WczytajListyBankowIUrzedow();
    struct BezObrazka : TKontoBankowe {
        int NumerObrazkaBanku() const override { return 0; }
    };
    TKontoBankowe santander, nieznany;
    santander.SetNr(QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    nieznany.SetNr(QStringLiteral("12 3456"));
    BezObrazka bez;
    bez.SetNr(santander.Nr());
    const struct {
        const char* opis;
        const TKontoBankowe& konto;
        QString oczekiwany;
    } przypadki[] = {
        {"Santander", santander, TwoxGly::ImgTag(santander.NumerObrazkaBanku())},
        {"no listed bank", nieznany, TwoxGly::ImgTag(nieznany.NumerObrazkaBanku())},
        {"no glyph", bez, QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(p.konto.ObrazekBanku(), p.oczekiwany);
        if (!p.oczekiwany.isEmpty())
            EXPECT_TRUE(p.konto.ObrazekBanku().startsWith(QStringLiteral("<IMG src=\"res://")));
    }
    EXPECT_NE(santander.ObrazekBanku(), nieznany.ObrazekBanku()) << "the bank's own glyph, not the unknown one";
}

// The bank window with "usunięte" ticked lists a deleted transaction without a running balance
// of its own; the rows around it keep theirs (100 in, 30 out deleted, 50 in: 100 and 150).
TEST_F(KontaBankoweTest, UsunietaTransakcjaBezSalda)
{
    TBazaX1* baza = BazaKontBankowych();
    auto* k = new TKontoBankowe();
    k->SetNazwa(QStringLiteral("Rachunek główny"));
    baza->AddItem(k);
    transakcja(*k, EncodeDateTime(2026, 6, 1), "100", "0", "Wpłata klienta");
    transakcja(*k, EncodeDateTime(2026, 6, 2), "0", "30", "Opłata")->SetUsuniety(true);
    transakcja(*k, EncodeDateTime(2026, 6, 3), "50", "0", "Druga wpłata");
    TeBank_Edytuj okno;
    okno.show();
    QCoreApplication::processEvents();
    okno.WybierzKonto(k);
    TwoxGrid* sg = okno.sg;
    int saldo = -1, tytul = -1;
    for (int c = 0; c < sg->ColCount(); ++c) {
        if (sg->GetColumnHeader(c) == QStringLiteral("saldo"))
            saldo = c;
        if (sg->GetColumnHeader(c) == QStringLiteral("tytułem"))
            tytul = c;
    }
    ASSERT_GE(saldo, 0);
    ASSERT_GE(tytul, 0);
    okno.cbTransakcje_Usuniete->SetChecked(true);
    okno.PokazTransakcje();
    QStringList salda;
    for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
        salda << sg->GetCellText(tytul, r, true).section(QLatin1Char(' '), 0, 0) + QLatin1Char('=') + sg->GetCellText(saldo, r, true);
    salda.sort();
    EXPECT_EQ(salda, (QStringList{QStringLiteral("Druga=150,– zł"), QStringLiteral("Opłata="), QStringLiteral("Wpłata=100,– zł")}))
        << salda.join(QLatin1Char(' ')).toStdString();
}

TEST_F(KontaBankoweTest, KontoZTransakcjamiWracaZPliku)
{
    TBazaX1* baza = BazaKontBankowych();
    auto* k = new TKontoBankowe();
    k->SetNazwa(QStringLiteral("Rachunek główny"));
    k->SetNr(QStringLiteral("61109010140000071219812874"));
    k->SetSaldoPoczatkowe(K("1000"));
    k->Dane()->SetFirma(QStringLiteral("Firma Żuraw"));
    baza->AddItem(k);
    TTransakcja* t = transakcja(*k, EncodeDateTime(2024, 1, 5), "200", "0", "Wpłata");
    t->Dane()->SetFirma(QStringLiteral("Kontrahent Łoś"));
    // a deleted transaction stays deleted once the account is read back
    transakcja(*k, EncodeDateTime(2024, 1, 6), "0", "70", "Usunięta")->SetUsuniety(true);
    k->Lock();
    k->SetModified(true);
    k->Unlock();

    baza->Zamknij();
    baza->Wczytaj();
    ASSERT_EQ(baza->Count(), 1);
    auto* w = dynamic_cast<TKontoBankowe*>(baza->GetItem(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Nazwa(), QStringLiteral("Rachunek główny"));
    EXPECT_EQ(w->Dane()->Nazwa(), QStringLiteral("Firma Żuraw"));
    ASSERT_EQ(w->ListaTransakcji()->Count(), 2);
    auto* wt = dynamic_cast<TTransakcja*>(w->ListaTransakcji()->GetItem(0));
    auto* usunieta = dynamic_cast<TTransakcja*>(w->ListaTransakcji()->GetItem(1));
    ASSERT_NE(usunieta, nullptr);
    EXPECT_TRUE(usunieta->GetUsuniety());
    ASSERT_NE(wt, nullptr);
    EXPECT_EQ(wt->Dane()->Nazwa(), QStringLiteral("Kontrahent Łoś"));
    EXPECT_EQ(wt->Konto(), w);
    EXPECT_EQ(w->Saldo(), K("1200"));
}

} // namespace

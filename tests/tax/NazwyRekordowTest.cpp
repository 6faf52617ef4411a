// What a person reads for a kind of record: the VAT pull-in window's month label, a month's line
// in messages and the document kind of a VAT entry name the record in Polish, never by its class
// ("TMiesiacVAT", "TWierszVAT", "TFaktura").
#include "PodatkiFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxNazwyKlas.h"
#include "tax/ui/TeVAT_Zasysanie.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "tax/woxSkladkiZUS.h"
#include "tax/woxZasysanieVAT.h"
#include "ui/woxCheckListBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

// A class name as the program spells it: "T" and a capital, or a "T_" prefix.
const QRegularExpression nazwaKlasy(QStringLiteral("\\bT_?[A-Z][a-z]+[A-Z]|\\bT[A-Z][a-z]+\\b"));

using NazwyRekordowTest = PodatkiTest;

TEST_F(NazwyRekordowTest, KazdyRodzajRekorduMaPolskaNazwe)
{
    struct Przypadek {
        const TwoxClass& klasa;
        const char* nazwa;
    };
    // A class without a line of its own (TMiesiacVAT, TSkladkiZUS) is read as its ancestor.
    const Przypadek przypadki[] = {
        {TMiesiacVAT::StaticClass(), "Rejestr VAT"},
        {TWierszVAT::StaticClass(), "Wiersz ewidencji VAT"},
        {TWpisVAT::StaticClass(), "Prosty wpis VAT"},
        {TMiesiacKsiazka::StaticClass(), "Książka przychodów i rozchodów"},
        {TRokRyczalt::StaticClass(), "Ewidencja przychodów"},
        {TMiesiacRyczalt::StaticClass(), "Ewidencja przychodów"},
        {TSkladkiZUS::StaticClass(), "Składki ZUS"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(NazwaKlasyPolska(p.klasa), QString::fromUtf8(p.nazwa)) << p.klasa.Name().toStdString();

    // A trade document names itself, by what it is.
    TFaktura* f = faktura(EncodeDateTime(2026, 4, 9), "100");
    EXPECT_EQ(NazwaKlasyPolska(*f), QStringLiteral("Faktura"));
}

TEST_F(NazwyRekordowTest, MiesiacIWpisyVATBezNazwKlas)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    faktura(EncodeDateTime(2026, 4, 9), "100");

    EXPECT_EQ(m->LiniaMiesiaca(), QStringLiteral("Rejestr VAT kwiecień 2026"));

    TeVAT_Zasysanie okno(*m);
    okno.FormShow();
    EXPECT_TRUE(okno.lbMiesiac->text().startsWith(QStringLiteral("Rejestr VAT 2026 "))) << okno.lbMiesiac->text().toStdString();
    EXPECT_FALSE(okno.lbMiesiac->text().contains(nazwaKlasy)) << okno.lbMiesiac->text().toStdString();
    okno.lbCo->setCurrentRow(0);
    EXPECT_FALSE(okno.mDokumenty->toPlainText().isEmpty());
    EXPECT_FALSE(okno.mDokumenty->toPlainText().contains(nazwaKlasy)) << okno.mDokumenty->toPlainText().toStdString();

    TWynikZasysaniaVAT w;
    ZassijMiesiacVAT(*m, 1u << 0, 0, w);
    ASSERT_EQ(m->Wpisy()->Count(), 1);
    auto* wpis = dynamic_cast<TWpisVAT*>(m->Wpisy()->GetItem(0));
    ASSERT_NE(wpis, nullptr);
    EXPECT_EQ(wpis->RodzajDokumentu(), QStringLiteral("Faktura"));
}

} // namespace

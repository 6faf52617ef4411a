// The dates of a purchase in the VAT register and in JPK_V7's ZakupWiersz: a received document is
// dated by the issue date printed on it and by the day it came in, never by the day it was typed
// into the program; a full row gives its document's issue date too.
#include "JpkFixture.h"

#include "core/woxDane.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QRegularExpression>
#include <memory>

namespace {

class JpkDataZakupu : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        firma();
    }
    // The dates of the only ZakupWiersz of the month's records-only draft.
    QStringList datyZakupu(TMiesiacVAT* m)
    {
        QString p;
        TEksport_JPK e;
        if (!generuj(m, jpkv7_v3, false, rpv7TylkoEwidencja, p, true, e))
            return {QStringLiteral("bez pliku")};
        const QRegularExpression re(QStringLiteral("<ZakupWiersz>.*?<DataZakupu>([^<]*)</DataZakupu>(?:\\s*<DataWplywu>([^<]*)</DataWplywu>)?"),
                                    QRegularExpression::DotMatchesEverythingOption);
        const auto dopasowanie = re.match(e.TrescXML);
        if (!dopasowanie.hasMatch())
            return {QStringLiteral("bez wiersza")};
        return {dopasowanie.captured(1), dopasowanie.captured(2)};
    }
};

TDateTime dzien(int d) { return d ? EncodeDateTime(2026, 3, d) : 0; }

TEST_F(JpkDataZakupu, APurchaseIsDatedByItsDocumentNotByTheDayOfEntry)
{
    // entered (our date), printed issue date, received; what the register and the file must say
    struct Przypadek {
        int wprowadzono, wystawiono, wplynelo;
        const char* dataZakupu;
        const char* dataWplywu;
    };
    const Przypadek tabela[] = {
        {17, 10, 12, "2026-03-10", "2026-03-12"},
        // received the day it is entered
        {17, 10, 17, "2026-03-10", "2026-03-17"},
        // no receipt date: the document counts as received on its issue date
        {17, 10, 0, "2026-03-10", "2026-03-10"},
        // no printed issue date (an older record): our own date is all there is
        {17, 0, 12, "2026-03-17", "2026-03-12"},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.dataZakupu + std::string(" / ") + p.dataWplywu);
        TMiesiacVAT* m = miesiac(2026, 3);
        m->Wpisy()->FreeAll();
        TFaZakupowa z;
        z.SetNumer(QStringLiteral("ZAK/7/2026"));
        z.SetNrObcegoDokumentu(QStringLiteral("FV 31/03/2026"));
        z.SetDataWystawienia(dzien(p.wprowadzono));
        z.SetDataOryginalnejFaktury(dzien(p.wystawiono));
        z.SetDataWplywu(dzien(p.wplynelo));
        auto* t = new TTowar(0, &z);
        t->SetIlosc(Currency::fromInt(1));
        t->SetCena(Currency::fromInt(100));
        t->SetStawkaVAT(Currency::fromInt(23));
        t->SetV7(v7_nabycie_pozostale);
        z.DodajPozycje(t);
        TWpisVAT* w = TWpisVAT::CreateZPozycji(m, nullptr, *t, z);
        m->Wpisy()->AddItem(w);
        EXPECT_EQ(DateTimeToQDate(w->DataWystawienia()).toString(Qt::ISODate), QString::fromLatin1(p.dataZakupu))
            << "the register's date of issue";
        EXPECT_EQ(datyZakupu(m), (QStringList{QString::fromLatin1(p.dataZakupu), QString::fromLatin1(p.dataWplywu)}));
    }
}

TEST_F(JpkDataZakupu, AFullRowGivesItsDocumentsIssueDate)
{
    // the row's document issue date, its purchase date, its receipt date
    struct Przypadek {
        int wystawiono, zakup, wplynelo;
        const char* dataZakupu;
    };
    const Przypadek tabela[] = {
        {5, 8, 11, "2026-03-05"},
        // a row typed without the document's date (or read from another program's file)
        {0, 8, 11, "2026-03-08"},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.dataZakupu);
        TMiesiacVAT* m = miesiac(2026, 3);
        m->Wpisy()->FreeAll();
        TWierszVAT* w = wiersz(m, {{kv42, "100"}, {kv43, "23"}}, false, true);
        w->Lock();
        w->SetDataWystawieniaDokumentu(dzien(p.wystawiono));
        w->SetDataSprzedazyZakupu(dzien(p.zakup));
        w->SetDataWplywuDokZakupu(dzien(p.wplynelo));
        w->Unlock();
        EXPECT_EQ(datyZakupu(m), (QStringList{QString::fromLatin1(p.dataZakupu), QStringLiteral("2026-03-11")}));
    }
}

} // namespace

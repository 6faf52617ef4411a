// The records the sales windows edit keep every published field through their store: each one
// set to a value of its own, the record stored, its store read anew from the file, the same
// values read back. A field a window edits but the store loses fails here by name.
#include "SprzedazFixture.h"

#include "core/woxObject.h"
#include "core/woxRtti.h"
#include "sales/woxAbonamenty.h"
#include "sales/woxParagony.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

namespace {

class ZapisRekordowSprzedazyTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        ZarejestrujAbonamenty();
    }
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaAbonamentowNumer);
        SprzedazTest::TearDown();
    }
};

// A value of the property's kind that no fresh record holds; n keeps the properties apart. The
// record's identity and its deleted mark are the store's, not fields a window edits.
QVariant wartoscTestowa(const TPropInfo& p, int n)
{
    if (p.Name.contains(QStringLiteral("GUID"), Qt::CaseInsensitive) || p.Name == QLatin1String("Usuniety"))
        return QVariant();
    // a currency is stored by its code from the rates table
    if (p.Name == QLatin1String("KodWaluty"))
        return QVariant(QStringLiteral("EUR"));
    switch (p.Kind) {
    case TPropKind::Integer: return QVariant(int(3 + n));
    case TPropKind::Int64: return QVariant(qlonglong(5000000000LL + n));
    case TPropKind::DateTime: return QVariant(double(46188 + n) + 0.5);   // days of 2026, at noon
    case TPropKind::Currency: return QVariant::fromValue(Currency::fromUnits(123456 + n));
    case TPropKind::Boolean: return QVariant(true);
    case TPropKind::String: return QVariant(QStringLiteral("Żółć %1").arg(n));
    default: return QVariant();
    }
}

TEST_F(ZapisRekordowSprzedazyTest, EveryFieldOfTheSalesRecordsSurvivesItsStore)
{
    const struct {
        const char* nazwa;
        const TwoxClass& klasa;
        std::function<TBazaX1*()> baza;
    } klasy[] = {
        {"paragon", TParagon::StaticClass(), [] { return BazaParagonow(); }},
        {"paragon fiskalny", TParFiskalny::StaticClass(), [] { return BazaParagonow(); }},
        {"raport fiskalny", TRaportFiskalny::StaticClass(), [] { return BazaRaportowFiskalnych(); }},
        {"abonament", TAbonament::StaticClass(), [] { return BazaAbonamentow(); }},
    };
    for (const auto& k : klasy) {
        SCOPED_TRACE(k.nazwa);
        auto* rekord = dynamic_cast<T_WoxBaseObject*>(k.klasa.Create(0, nullptr));
        ASSERT_NE(rekord, nullptr);
        // every stored, writable field of a plain kind; what the record keeps is what is compared
        int n = 0, ustawionych = 0;
        for (const TPropInfo* p : k.klasa.Properties()) {
            if (!p->HasSetter() || !p->HasGetter() || !p->Stored)
                continue;
            const QVariant v = wartoscTestowa(*p, ++n);
            if (!v.isValid())
                continue;
            p->Write(*rekord, v);
            ++ustawionych;
        }
        EXPECT_GT(ustawionych, 5);
        TBazaX1* baza = k.baza();
        const QString guid = rekord->sGUID();
        const QString plik = baza->Plik();
        baza->AddItem(rekord);
        // what the record holds once stored (a code looked up, a flag the save sets) is the measure
        QList<std::pair<const TPropInfo*, QVariant>> przed;
        for (const TPropInfo* p : k.klasa.Properties())
            if (p->HasGetter() && p->HasSetter() && p->Stored && wartoscTestowa(*p, 0).isValid())
                przed << std::make_pair(p, p->Read(*rekord));

        std::unique_ptr<TBazaX1> nowa(TBazaX1::CreateNumer(0));
        nowa->SetPlik(plik);
        TObject* odczytany = nullptr;
        for (int i = 0; i < nowa->Count(); ++i)
            if (auto* o = dynamic_cast<T_WoxBaseObject*>(nowa->GetItem(i)); o && o->sGUID() == guid)
                odczytany = o;
        ASSERT_NE(odczytany, nullptr);
        ASSERT_TRUE(odczytany->InheritsFrom(k.klasa));
        for (const auto& [p, wartosc] : przed) {
            const QVariant v = p->Read(*odczytany);
            if (p->Kind == TPropKind::Currency)
                EXPECT_EQ(v.value<Currency>(), wartosc.value<Currency>()) << p->Name.toStdString();
            else
                EXPECT_EQ(v.toString(), wartosc.toString()) << p->Name.toStdString();
        }
        nowa->FreeAll();
    }
}

} // namespace

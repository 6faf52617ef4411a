#include "CoreFixtures.h"

#include "core/woxObjectList.h"
#include "core/woxStrings.h"

#include <gtest/gtest.h>

namespace {

// Twelve distinct classes to fill the registry past position 10.
template <int N>
class TFiller : public TWoxObject {
public:
    static const TwoxClass& StaticClass()
    {
        static const QByteArray name = "TFiller" + QByteArray::number(N);
        static const TwoxClass info(name.constData(), &TWoxObject::StaticClass(), nullptr, sizeof(TFiller), {});
        return info;
    }
};

template <int... N>
void registerFillers(std::integer_sequence<int, N...>)
{
    (ZarejestrujKlase(TFiller<N>::StaticClass(), quint16(31000 + N), 0), ...);
}

} // namespace

TEST(ClassRegistry, SecondRegistrationOfTheSamePairIsHarmless)
{
    TWoxRecObject* entry = FindClassById(DaneClassId);
    ASSERT_TRUE(entry);
    EXPECT_EQ(ZarejestrujKlaseWBazach(TTestDane::StaticClass(), DaneClassId, TwoxTypBazySet()), entry);
    EXPECT_EQ(FindClass(&TTestDoc::StaticClass())->ClassId(), TestDocId);
    EXPECT_EQ(FindClassByName(QStringLiteral("TTestFaktura"))->ClassId(), TestFakturaId);
    EXPECT_TRUE(IsClassRegistered(&TTestDoc::StaticClass()));
    EXPECT_FALSE(IsClassRegistered(&TTestUnregistered::StaticClass()));
    EXPECT_EQ(ClassNameOfTypeId(TestDocId), QStringLiteral("TTestDoc"));
    EXPECT_EQ(ClassNameOfTypeId(65000), QStringLiteral("#65000"));
    EXPECT_FALSE(entry->IsWystawiany());
    EXPECT_GT(entry->InstanceSize(), sizeof(TWoxBaseObject) - 1);
}

TEST(ClassRegistry, AnIdTakenByAnotherClassStopsWithBothNames)
{
    Boxes().clear();
    try {
        ZarejestrujKlase(TTestUnregistered::StaticClass(), TestDocId, 3);
        FAIL();
    } catch (const EAbort& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nie mogę zarejestrować identyfikatora 30001 dla TTestUnregistered")));
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Jest już zarejestrowany dla TTestDoc")));
    }
    EXPECT_EQ(Boxes().shown.size(), 1);
    EXPECT_EQ(ClassNameOfTypeId(TestDocId), QStringLiteral("TTestDoc"));
}

TEST(ClassRegistry, FrequentLookupsMoveToTheFront)
{
    registerFillers(std::make_integer_sequence<int, 12>{});
    TwoxObjectList& list = RecObjectList();
    ASSERT_GE(list.Count(), 12);
    auto* at11 = static_cast<TWoxRecObject*>(list[11]);
    auto* at0 = list[0];
    auto* at10 = list[10];
    EXPECT_EQ(FindClassById(at11->ClassId()), at11);
    EXPECT_EQ(list[0], at11);
    EXPECT_EQ(list[1], at0);
    EXPECT_EQ(list[11], at10);
    // a hit within the first eleven stays where it is
    auto* at5 = list[5];
    FindClassById(static_cast<TWoxRecObject*>(at5)->ClassId());
    EXPECT_EQ(list[5], at5);
}

TEST(ClassRegistry, StoresTemplatesAndPropertyKinds)
{
    StoreFileNameHook = [](int store) { return QStringLiteral("baza%1.wox").arg(store); };
    TWoxRecObject* entry = ZarejestrujKlaseZWzorcami(TTestFaktura::StaticClass(), TestFakturaId,
                                                     StoreSetOf({103, 78}), {QStringLiteral("B.txt"), QStringLiteral("a.TXT"), QStringLiteral("b.txt")});
    ASSERT_TRUE(entry);
    // the existing entry is returned unchanged
    EXPECT_EQ(entry->StoresText(), QStringLiteral("baza6"));
    auto* fresh = TWoxRecObject::Register(TTestDane::StaticClass(), DaneClassId, TwoxTypBazySet());
    EXPECT_EQ(fresh, FindClassById(DaneClassId));

    class TWzorce : public TWoxObject {
    public:
        static const TwoxClass& StaticClass()
        {
            static const TwoxClass info("TWzorce", &TWoxObject::StaticClass(), nullptr, 0, {});
            return info;
        }
    };
    TWoxRecObject* w = ZarejestrujKlaseZWzorcami(TWzorce::StaticClass(), 31500, StoreSetOf({103, 78}),
                                                 {QStringLiteral("B.txt"), QStringLiteral("a.TXT"), QStringLiteral("b.txt")});
    EXPECT_EQ(w->StoresText(), QStringLiteral("baza78; baza103 + ruchy"));
    EXPECT_EQ(w->Templates(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(ClassForStore(103), &TWzorce::StaticClass());
    ZarejestrujKlase(TWzorce::StaticClass(), 31500, 0);
    EXPECT_EQ(ClassForStore(0), nullptr);
    StoreFileNameHook = nullptr;

    std::unique_ptr<TWoxStrings> kinds(ClassPropertyKinds(TTestDoc::StaticClass(), true));
    EXPECT_EQ(kinds->Info(kinds->IndexOf(QStringLiteral("Numer"))), 1);
    EXPECT_EQ(kinds->Info(kinds->IndexOf(QStringLiteral("Licznik"))), 2);
    EXPECT_EQ(kinds->Info(kinds->IndexOf(QStringLiteral("Kwota"))), 4);
    EXPECT_EQ(kinds->Info(kinds->IndexOf(QStringLiteral("Zaplacony"))), 5);
    EXPECT_EQ(kinds->IndexOf(QStringLiteral("Znacznik_Ver")), -1) << "read-only left out";
}

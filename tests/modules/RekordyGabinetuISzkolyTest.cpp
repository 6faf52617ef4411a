// Every record of the medical office and of the school: each field its class publishes set to a
// value of its own comes back from a store closed and opened afresh (a record kept inside another
// one, from its stream); the party records and inner lists a patient, a visit, a student and a
// lesson carry come back with them.
#include "DokumentyFixture.h"
#include "PolaRekordow.h"

#include "core/woxDane.h"
#include "documents/woxDef_Towary.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/school/wox_dm_Szkola.h"
#include "registers/woxKontrahent.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"

#include <functional>
#include <memory>

namespace {

// Both tests work on real stores, found by number. Set-up registers the client, medical and school
// classes on top of the base fixture, and tear-down deletes the stores so that the next test
// starts without the records of this one.
class RekordyGabinetuISzkolyTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the base tear-down last, so the stores of this class are
        // gone before the base fixture is taken down.
        DokumentyTest::SetUp();
        ZarejestrujKlaseKontrahenta();
        ZarejestrujGabinet();
        ZarejestrujSzkole();
    }
    void TearDown() override
    {
        // These nine numbers cover every store the two tests open. A store used by a new test has
        // to be added here, or its records stay for the tests that follow. Deleting a null pointer
        // does nothing, so a number with no store behind it would do no harm.
        for (int numer : {BazaPacjentowNumer, BazaReceptNumer, BazaWizytNumer, BazaDokumentowGabinetuNumer, BazaWzorcowGabinetuNumer,
                          BazaOfertySzkolyNumer, BazaUczniowSzkolyNumer, BazaPlanuSzkolyNumer, BazaBibliotekiNumer})
            delete BazaX1WgNumeru(numer);
        DokumentyTest::TearDown();
    }

    // The record of the store with the GUID, after the store was closed and opened again.
    template <class T> static T* zBazyNaNowo(T* rekord, int numer, const std::function<TBazaX1*()>& baza)
    {
        // T is deduced from the argument, so the caller gets its own type back. The cast gives
        // null when no record comes back or when it is of another class, which is why each caller
        // asserts the result before using it.
        return dynamic_cast<T*>(polarekordow::PrzezBaze(rekord, numer, baza));
    }
};

} // namespace

TEST_F(RekordyGabinetuISzkolyTest, KazdePoleWracaZBazy)
{
    // Each row gives the record class, a second class handed on with it, the store number and the
    // function that opens the store. Number 0 with nullptr marks a record without a store of its
    // own, such as TObecnosc. TWizyta has two rows because it is kept in two stores, while
    // TSkierowanie, TSzczepienie and TProsteBadanie share one.
    const polarekordow::RekordModulu rekordy[] = {
        {TPacjent::StaticClass(), TwoxGenericItem::StaticClass(), BazaPacjentowNumer, BazaPacjentow},
        {TWizyta::StaticClass(), TwoxGenericItem::StaticClass(), BazaWizytNumer, BazaWizyt},
        // a visit template lives in the templates' store
        {TWizyta::StaticClass(), TwoxGenericItem::StaticClass(), BazaWzorcowGabinetuNumer, BazaWzorcowGabinetu},
        {TSkierowanie::StaticClass(), TwoxGenericItem::StaticClass(), BazaDokumentowGabinetuNumer, BazaDokumentowGabinetu},
        {TSzczepienie::StaticClass(), TWoxMikroItem::StaticClass(), BazaDokumentowGabinetuNumer, BazaDokumentowGabinetu},
        {TProsteBadanie::StaticClass(), TWoxMikroItem::StaticClass(), BazaDokumentowGabinetuNumer, BazaDokumentowGabinetu},
        {TRecepta::StaticClass(), TwoxGenericItem::StaticClass(), BazaReceptNumer, BazaRecept},
        {TKurs::StaticClass(), tWoxBigItem::StaticClass(), BazaOfertySzkolyNumer, BazaOfertySzkoly},
        {TUczen::StaticClass(), TwoxGenericItem::StaticClass(), BazaUczniowSzkolyNumer, BazaUczniowSzkoly},
        {TRozliczenieSzkoly::StaticClass(), TwoxGenericItem::StaticClass(), 0, nullptr},
        {TOcenaSzkoly::StaticClass(), TwoxGenericItem::StaticClass(), 0, nullptr},
        {TZajecia::StaticClass(), TwoxGenericItem::StaticClass(), BazaPlanuSzkolyNumer, BazaPlanuSzkoly},
        {TObecnosc::StaticClass(), TWoxMikroItem::StaticClass(), 0, nullptr},
        {TProwadzacy::StaticClass(), TwoxGenericItem::StaticClass(), 0, nullptr},
        {TKsiazka::StaticClass(), TwoxGenericItem::StaticClass(), BazaBibliotekiNumer, BazaBiblioteki},
    };
    for (const auto& r : rekordy)
        polarekordow::SprawdzRekordModulu(r);
}

// What is stored after the fields: the patient's party records and his documents and
// examinations, the items of a visit, a student's person, parent, company, settlements and marks, a lesson's
// attendance.
TEST_F(RekordyGabinetuISzkolyTest, OsobyIListyWewnetrzneWracajaZBazy)
{
    auto* p = new TPacjent();
    p->Odbiorca()->SetImie(QStringLiteral("Zofia"));
    p->Odbiorca()->SetNazwisko(QStringLiteral("Żak"));
    // The number starts with a zero, so it must travel as text: taken as a number it would come
    // back as 2070803628 and fail the comparison below.
    p->Odbiorca()->SetPESEL(QStringLiteral("02070803628"));
    p->SetJestPracodawca(true);
    p->SetJestUpowaznienie(true);
    TDane pracodawca, upowazniony;
    pracodawca.SetFirma(QStringLiteral("Łąka sp. z o.o."));
    upowazniony.SetNazwisko(QStringLiteral("Żak-Nowak"));
    p->SetPracodawca(&pracodawca);
    p->SetUpowazniony(&upowazniony);
    // The patient is passed to the constructor and the document is still added to the list by
    // hand. The count of exactly 1 after the reload shows that it was neither lost nor stored
    // twice.
    auto* s = new TSkierowanie(0, p);
    s->SetRodzaj(QStringLiteral("USG"));
    p->ListaDokumentow()->AddItem(s);
    auto* b = new TProsteBadanie(0, p);
    b->SetNazwa(QStringLiteral("Ciśnienie"));
    p->ListaBadan()->AddItem(b);
    // From here p is the record read back. The pointers s and b still refer to the inner records
    // of the former patient, so the checks fetch new ones from the lists.
    p = zBazyNaNowo(p, BazaPacjentowNumer, BazaPacjentow);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Odbiorca()->Nazwisko(), QStringLiteral("Żak"));
    EXPECT_EQ(p->Odbiorca()->PESEL(), QStringLiteral("02070803628"));
    ASSERT_NE(p->Pracodawca(), nullptr);
    EXPECT_EQ(p->Pracodawca()->Firma(), QStringLiteral("Łąka sp. z o.o."));
    ASSERT_NE(p->Upowazniony(), nullptr);
    EXPECT_EQ(p->Upowazniony()->Nazwisko(), QStringLiteral("Żak-Nowak"));
    // Counts and casts are asserted because the next lines depend on them, while plain values are
    // only expected. A failed assertion leaves the whole test, so the visit, the student and the
    // lesson below are then not checked.
    ASSERT_EQ(p->ListaDokumentow()->Count(), 1);
    auto* s2 = dynamic_cast<TSkierowanie*>(p->ListaDokumentow()->GetItem(0));
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->Rodzaj(), QStringLiteral("USG"));
    ASSERT_EQ(p->ListaBadan()->Count(), 1);
    auto* b2 = dynamic_cast<TProsteBadanie*>(p->ListaBadan()->GetItem(0));
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->Nazwa(), QStringLiteral("Ciśnienie"));

    // The visit follows the same path as the patient: fill, store, replace the pointer, then read
    // the item from the new record's own list.
    auto* w = new TWizyta();
    w->SetSaItems(true);
    auto* t = new TTowar(0, w);
    t->SetNazwa(QStringLiteral("Konsultacja"));
    w->Pozycje()->AddItem(t);
    w = zBazyNaNowo(w, BazaWizytNumer, BazaWizyt);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Pozycje()->Count(), 1);
    auto* t2 = dynamic_cast<TTowar*>(w->Pozycje()->GetItem(0));
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->Nazwa(), QStringLiteral("Konsultacja"));

    auto* u = new TUczen();
    u->Dane()->SetImie(QStringLiteral("Ola"));
    u->Dane()->SetNazwisko(QStringLiteral("Wróbel"));
    // Nothing here creates the parent or the company; they have to come with a new student.
    // Without these assertions a null would crash the setters below instead of failing the test.
    ASSERT_NE(u->Rodzic(), nullptr);
    ASSERT_NE(u->Firma(), nullptr);
    u->Rodzic()->SetNazwisko(QStringLiteral("Wróbel-Kos"));
    u->Firma()->SetFirma(QStringLiteral("Źródło S.A."));
    // The settlement is made by the student's own method, while the mark below is built and added
    // by hand, so both ways of filling an inner list go through the store.
    u->DodajRozliczenie(QStringLiteral("Rata 1 z 2"), Currency::fromInt(450), EncodeDateTime(2026, 3, 10), true);
    auto* o = new TOcenaSzkoly(0, u);
    o->SetOcena(QStringLiteral("dobry"));
    u->Oceny()->AddItem(o);
    u = zBazyNaNowo(u, BazaUczniowSzkolyNumer, BazaUczniowSzkoly);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Dane()->Nazwisko(), QStringLiteral("Wróbel"));
    ASSERT_NE(u->Rodzic(), nullptr);
    EXPECT_EQ(u->Rodzic()->Nazwisko(), QStringLiteral("Wróbel-Kos"));
    ASSERT_NE(u->Firma(), nullptr);
    EXPECT_EQ(u->Firma()->Firma(), QStringLiteral("Źródło S.A."));
    // This list already holds typed pointers, so no cast is needed as it is for the marks. They
    // belong to the student read back, not to the one that was filled.
    const QList<TRozliczenieSzkoly*> rozliczenia = u->ListaRozliczen();
    ASSERT_EQ(rozliczenia.size(), 1);
    EXPECT_EQ(rozliczenia[0]->OpisRozliczenia(), QStringLiteral("Rata 1 z 2"));
    // Both sides are Currency built from the whole number 450, so the comparison needs no rounding
    // tolerance.
    EXPECT_EQ(rozliczenia[0]->Kwota(), Currency::fromInt(450));
    ASSERT_EQ(u->Oceny()->Count(), 1);
    auto* o2 = dynamic_cast<TOcenaSzkoly*>(u->Oceny()->GetItem(0));
    ASSERT_NE(o2, nullptr);
    EXPECT_EQ(o2->Ocena(), QStringLiteral("dobry"));

    auto* z = new TZajecia();
    z->SetKurs(QStringLiteral("Angielski B1"));
    // The lesson builds the attendance record itself from the names. The cast after the reload
    // also proves that the entry came back as its own class and not merely as some item.
    z->DodajObecnosc(QStringLiteral("Ola"), QStringLiteral("Wróbel"), true);
    z = zBazyNaNowo(z, BazaPlanuSzkolyNumer, BazaPlanuSzkoly);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->Obecnosci()->Count(), 1);
    auto* ob = dynamic_cast<TObecnosc*>(z->Obecnosci()->GetItem(0));
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(ob->Nazwisko(), QStringLiteral("Wróbel"));
}

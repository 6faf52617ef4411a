// Linked documents: the order and the work order found by their back-links and the link kept
// in the stored document, the payment demand and interest note (last stored first, number
// fallback only without a GUID), the clone and correction descriptions, the corrections
// list, the "made from a document" flag and the KSeF record that never outlives its store.
#include "DokumentyFixture.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxRtti.h"
#include "documents/woxPowiazaniaDokumentow.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"

#include <QFile>
#include <functional>
#include <memory>

namespace {

// Stand-ins of the linked records of later areas, known here by class name and published
// values only, as the documents know them.
class TZamowienie : public TFaktura {
    // An order is an invoice by descent, so its number, issue date and back-link are set through
    // the ordinary invoice setters instead of by published name.
    WOX_CLASS(TZamowienie, TFaktura)
public:
    using TFaktura::TFaktura;
};

// The workshop and service orders share this base and add no values of their own. They differ by
// class and by the store they are put in, which is what the lookup has to tell apart.
class TZlecenieTestowe : public TwoxGenericItem {
    WOX_CLASS(TZlecenieTestowe, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
};
class TWarsztat : public TZlecenieTestowe {
    WOX_CLASS(TWarsztat, TZlecenieTestowe)
public:
    using TZlecenieTestowe::TZlecenieTestowe;
};
class TSerwis : public TZlecenieTestowe {
    WOX_CLASS(TSerwis, TZlecenieTestowe)
public:
    using TZlecenieTestowe::TZlecenieTestowe;
};

// Demands and interest notes lie in one store with the same values, so the class is what separates
// one from the other.
class T_WezwanieBazowe : public TwoxGenericItem {
    WOX_CLASS(T_WezwanieBazowe, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
};
class TWezwanieDoZaplaty : public T_WezwanieBazowe {
    WOX_CLASS(TWezwanieDoZaplaty, T_WezwanieBazowe)
public:
    using T_WezwanieBazowe::T_WezwanieBazowe;
};
// A descendant of the demand is no demand: only the exact class counts.
class TWezwanieOstateczne : public TWezwanieDoZaplaty {
    WOX_CLASS(TWezwanieOstateczne, TWezwanieDoZaplaty)
public:
    using TWezwanieDoZaplaty::TWezwanieDoZaplaty;
};
class TNotaOdsetkowa : public T_WezwanieBazowe {
    WOX_CLASS(TNotaOdsetkowa, T_WezwanieBazowe)
public:
    using T_WezwanieBazowe::T_WezwanieBazowe;
};
// The record publishes nothing: the tests need just its GUID and its lifetime.
class TFakturaKSEF : public TwoxGenericItem {
    WOX_CLASS(TFakturaKSEF, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
};

WOX_DEFINE_CLASS(TZamowienie)
WOX_DEFINE_CLASS(TZlecenieTestowe,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(GUID_Faktury, 1),
    WOX_GENERIC_DATE(DataZlecenia, 0))
WOX_DEFINE_CLASS(TWarsztat)
WOX_DEFINE_CLASS(TSerwis)
WOX_DEFINE_CLASS(T_WezwanieBazowe,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(GUID_Faktury, 1),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_BOOL(Rozliczone, 0),
    WOX_GENERIC_CURRENCY(Razem, 0))
WOX_DEFINE_CLASS(TWezwanieDoZaplaty)
WOX_DEFINE_CLASS(TWezwanieOstateczne)
WOX_DEFINE_CLASS(TNotaOdsetkowa)
WOX_DEFINE_CLASS(TFakturaKSEF)

void ustaw(TObject& o, const char* nazwa, const QVariant& v)
{
    // The value is found by its published name in the object's real class, so a TWarsztat takes
    // values declared by TZlecenieTestowe. A wrong name fails the test, but the assertion leaves
    // just this helper and the caller goes on with the value unset.
    const TPropInfo* p = o.ClassType().FindProperty(QString::fromLatin1(nazwa));
    ASSERT_NE(p, nullptr) << nazwa;
    p->Write(o, v);
}

// Gives the cases real stores for the linked records, opened on first use by baza() and closed in
// TearDown. The helpers below set the values of a record before adding it; after AddItem the store
// holds the record, and a test deletes one itself only after RemoveItem.
class PowiazaniaTest : public DokumentyTest {
public:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        const std::pair<const TwoxClass*, std::pair<quint16, int>> klasy[] = {
            {&TZamowienie::StaticClass(), {64101, baza_Zamowienia}},
            {&TWarsztat::StaticClass(), {64102, baza_ZleceniaWarsztatowe2}},
            {&TSerwis::StaticClass(), {64103, baza_Zleceniaserwisowe}},
            {&TWezwanieDoZaplaty::StaticClass(), {64104, baza_WezwaniaDoZaplaty}},
            {&TWezwanieOstateczne::StaticClass(), {64105, baza_WezwaniaDoZaplaty}},
            {&TNotaOdsetkowa::StaticClass(), {64106, baza_WezwaniaDoZaplaty}},
            {&TFakturaKSEF::StaticClass(), {64107, baza_FakturyKSEF}},
        };
        // Registration outlives a single test and TearDown does not undo it, so from the second
        // test on the classes are already known and must be skipped.
        for (const auto& [cls, gdzie] : klasy)
            if (!FindClass(cls))
                ZarejestrujKlase(*cls, gdzie.first, gdzie.second);
        // The vehicle lookup starts unset, so a test that wants vehicle texts has to install its
        // own. TearDown clears it again, because a lambda left here would answer in later tests.
        PowiazaniaHooks = {};
    }
    void TearDown() override
    {
        // A store that was not opened gives a null pointer, and deleting null does nothing, so
        // tests need not say which stores they used. These stores go before the base fixture takes
        // down its own part.
        for (int numer : {int(baza_Zamowienia), int(baza_ZleceniaWarsztatowe2), int(baza_Zleceniaserwisowe),
                          int(baza_WezwaniaDoZaplaty), int(baza_FakturyKSEF)})
            delete BazaX1WgNumeru(numer);
        PowiazaniaHooks = {};
        DokumentyTest::TearDown();
    }

    // The store goes with its file: the next case of a table starts from nothing.
    static void zamknij(int numer)
    {
        if (TBazaX1* b = BazaX1WgNumeru(numer)) {
            // The path is copied first because it cannot be asked of a deleted store, and the file
            // is removed after the store has gone. If the file stayed, the next baza() call would
            // open the same name with the records of the previous case.
            const QString plik = b->Plik();
            delete b;
            QFile::remove(plik);
        }
    }
    static TBazaX1* baza(int numer)
    {
        // An open store is reused, so several records of one test land in the same place. A new
        // one is not kept in the fixture: later calls find it again by its number.
        if (TBazaX1* b = BazaX1WgNumeru(numer))
            return b;
        return TBazaX1::Create(numer, nullptr, false, NazwaPlikuBazy(numer));
    }
    // A stored invoice of the number.
    TFaktura* faktura(const QString& numer, TDateTime data = EncodeDateTime(2026, 6, 1))
    {
        // Adding the invoice gives it the GUID that the back-links use; a document from nowy() has
        // none yet. Tests call this several times with the same number, so the links are told
        // apart by GUID and not by number.
        auto* f = new TFaktura();
        f->SetNumer(numer);
        f->SetDataWystawienia(data);
        BazaFaktur()->AddItem(f);
        return f;
    }
    TZamowienie* zamowienie(const QString& numer, TDateTime data, const QString& doFaktury)
    {
        auto* z = new TZamowienie();
        z->SetNumer(numer);
        z->SetDataWystawienia(data);
        // The back-link is written on the order alone. The invoice does not learn of it here,
        // which leaves the search for GetZamowienie() to do.
        z->SetGUID_Faktury_do_tegoDokumentu(doFaktury);
        baza(baza_Zamowienia)->AddItem(z);
        return z;
    }
    template <class T>
    T* zlecenie(int numerBazy, const QString& numer, TDateTime data, const QString& doFaktury)
    {
        // The store number is passed separately because T does not tell it: a TWarsztat goes to
        // the workshop store and a TSerwis to the service store. An empty doFaktury makes an order
        // that points at no invoice.
        auto* z = new T();
        ustaw(*z, "Numer", numer);
        ustaw(*z, "DataZlecenia", data);
        ustaw(*z, "GUID_Faktury", doFaktury);
        baza(numerBazy)->AddItem(z);
        return z;
    }
    template <class T>
    T* wezwanie(const QString& numer, const QString& doFaktury, const char* razem = "0", bool rozliczone = false,
                TDateTime data = EncodeDateTime(2026, 6, 10))
    {
        // The defaults describe an unsettled demand of zero dated 10 June. The amount comes as
        // text and is turned into Currency before it goes into the QVariant, so 1230.45 does not
        // pass through a floating-point value.
        auto* w = new T();
        ustaw(*w, "Numer", numer);
        ustaw(*w, "GUID_Faktury", doFaktury);
        ustaw(*w, "Data", data);
        ustaw(*w, "Rozliczone", rozliczone);
        ustaw(*w, "Razem", QVariant::fromValue(Kw(razem)));
        baza(baza_WezwaniaDoZaplaty)->AddItem(w);
        return w;
    }
    // The invoice store read again from its file, as another run would see it.
    TFaktura* zPliku(const QString& guid, std::unique_ptr<TBazaX1>& trzymaj)
    {
        // A second store object reads the same file beside the open one, so what it returns was
        // really written and is not just held in memory. The caller's pointer owns this store, and
        // the returned invoice is valid only as long as that store lives.
        trzymaj.reset(TBazaX1::CreateNumer(0));
        trzymaj->SetPlik(BazaFaktur()->Plik());
        trzymaj->WczytajJesliTrzeba();
        return dynamic_cast<TFaktura*>(trzymaj->ZnajdzWgGUIDW(guid, nullptr, false));
    }
};

// ---- Order ----

TEST_F(PowiazaniaTest, ZamowienieZnalezionePoOdwolaniuZostajeZapisaneWFakturze)
{
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    TFaktura* inna = faktura(QStringLiteral("FV/2/2026"));
    // The order of the other invoice is stored first, so a search that took the first order
    // without comparing its back-link would return the wrong one.
    zamowienie(QStringLiteral("Zam/1/2026"), EncodeDateTime(2026, 5, 20), inna->sGUID());
    TZamowienie* z = zamowienie(QStringLiteral("Zam/2/2026"), EncodeDateTime(2026, 5, 28), f->sGUID());
    ASSERT_TRUE(f->GUID_Zamowienia().isEmpty());

    // This call does the search and also writes the order's GUID into the invoice. The link was
    // empty just before, so the GUID read on the next line can come only from here.
    EXPECT_EQ(f->GetZamowienie(), z);
    EXPECT_EQ(f->GUID_Zamowienia(), z->sGUID());
    EXPECT_EQ(f->NumerZamowienia(), QStringLiteral("Zam/2/2026"));
    EXPECT_EQ(f->DataZamowienia(), EncodeDateTime(2026, 5, 28));
    EXPECT_EQ(f->OpisZamowienia(), QStringLiteral("Zam/2/2026 · 28-05-2026"));

    std::unique_ptr<TBazaX1> plik;
    TFaktura* g = zPliku(f->sGUID(), plik);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GUID_Zamowienia(), z->sGUID()) << "the link found is kept in the stored invoice";

    // From now on the link is followed, whatever the order's back-link says.
    z->SetGUID_Faktury_do_tegoDokumentu(QString());
    // The order now names no invoice, so a new search would find nothing. Getting the same order
    // shows that the stored GUID is tried first.
    EXPECT_EQ(f->GetZamowienie(), z);
}

TEST_F(PowiazaniaTest, WartosciZamowieniaZDokumentuAlboZZamowienia)
{
    struct Przypadek {
        const char* opis;
        bool jestZamowienie;
        QString numerWlasny;
        TDateTime dataWlasna;
        QString numer;
        TDateTime data;
    };
    const TDateTime dataZam = EncodeDateTime(2026, 5, 28);
    // The number and the date fall back separately. With "ZK 7" typed and the date left at 0, the
    // number is the typed one and the date is still 28 May from the order. An empty text and a
    // zero date stand for nothing typed.
    const Przypadek przypadki[] = {
        {"order values", true, QString(), 0, QStringLiteral("Zam/2/2026"), dataZam},
        {"typed number wins", true, QStringLiteral("ZK 7"), 0, QStringLiteral("ZK 7"), dataZam},
        {"typed date wins", true, QString(), EncodeDateTime(2026, 4, 1), QStringLiteral("Zam/2/2026"), EncodeDateTime(2026, 4, 1)},
        {"no order, nothing typed", false, QString(), 0, QString(), 0},
        {"no order, typed values", false, QStringLiteral("ZK 8"), EncodeDateTime(2026, 4, 2), QStringLiteral("ZK 8"), EncodeDateTime(2026, 4, 2)},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A fresh invoice is added in each round and the earlier ones stay in the store under the
        // same number. This does no harm, since the order is matched by the GUID of the current
        // invoice.
        TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
        if (p.jestZamowienie)
            zamowienie(QStringLiteral("Zam/2/2026"), dataZam, f->sGUID());
        f->SetNumerZamowienia(p.numerWlasny);
        f->SetDataZamowienia(p.dataWlasna);
        EXPECT_EQ(f->NumerZamowienia(), p.numer);
        EXPECT_EQ(f->DataZamowienia(), p.data);
        // the published values read the same
        EXPECT_EQ(WartoscRekordu(*f, QStringLiteral("NumerZamowienia")).toString(), p.numer);
        // Without this the order of an earlier round would remain in the store, and the cases
        // without an order would no longer start from an empty one.
        zamknij(baza_Zamowienia);
    }
}

TEST_F(PowiazaniaTest, ZamowienieTylkoZeSwojejKlasyIZeSwojegoDokumentu)
{
    // A link to a record of another class is no order, and no search follows.
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    TFaktura* niezamowienie = faktura(QStringLiteral("FV/9/2026"));
    // A link that is filled in ends the matter even when it leads to a record of the wrong class.
    // The order added next does point back at this invoice, so a fallback search would find it and
    // overwrite the link.
    f->SetGUID_Zamowienia(niezamowienie->sGUID());
    zamowienie(QStringLiteral("Zam/1/2026"), EncodeDateTime(2026, 5, 20), f->sGUID());
    EXPECT_EQ(f->GetZamowienie(), nullptr);
    EXPECT_EQ(f->GUID_Zamowienia(), niezamowienie->sGUID());

    // A document that has no GUID yet is named by no order, even by one that names nothing.
    zamowienie(QStringLiteral("Zam/2/2026"), EncodeDateTime(2026, 5, 21), QString());
    // Both sides are empty here: the document has no GUID and the order above names none.
    // Comparing the two as plain texts would make them equal and tie an unsaved document to an
    // unrelated order.
    auto nowa = nowy();
    ASSERT_TRUE(nowa->Znacznik().Guid.IsNull());
    EXPECT_EQ(nowa->GetZamowienie(), nullptr);
    EXPECT_TRUE(nowa->GUID_Zamowienia().isEmpty());

    // A deleted order is not taken.
    TFaktura* g = faktura(QStringLiteral("FV/2/2026"));
    TZamowienie* usuniete = zamowienie(QStringLiteral("Zam/3/2026"), EncodeDateTime(2026, 5, 22), g->sGUID());
    // RemoveItem takes the order out of the store and leaves the object to the caller, hence the
    // delete. The invoice has not looked for its order before this point, so no link could have
    // been kept from earlier.
    baza(baza_Zamowienia)->RemoveItem(usuniete);
    delete usuniete;
    EXPECT_EQ(g->GetZamowienie(), nullptr);
    EXPECT_TRUE(g->GUID_Zamowienia().isEmpty());
}

TEST_F(PowiazaniaTest, BezZamowieniaNicNieZnajdujeITekstyPuste)
{
    // The orders store may be open (the orders register it) but holds nothing for this invoice.
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    ASSERT_TRUE(f->GUID_Zamowienia().isEmpty());
    EXPECT_EQ(f->GetZamowienie(), nullptr);
    EXPECT_TRUE(f->OpisZamowienia().isEmpty());
    EXPECT_TRUE(f->NumerZamowienia().isEmpty());
    // A zero date is the value for no date, as in the table of typed and inherited values above.
    EXPECT_EQ(f->DataZamowienia(), 0);
}

// ---- Work orders ----

TEST_F(PowiazaniaTest, ZlecenieWarsztatoweISerwisowe)
{
    // One enumeration serves three questions about a case: who points back, whom the invoice names
    // and who is expected. Oba makes sense for the back-links alone, since an invoice names one
    // work order at most.
    enum Gdzie { Brak, Warsztat, Serwis, Oba };
    struct Przypadek {
        const char* opis;
        Gdzie wskazuje;        // which orders point back at the invoice
        Gdzie link;            // which one the invoice names itself
        Gdzie wynik;
    };
    const Przypadek przypadki[] = {
        {"workshop order by back-link", Warsztat, Brak, Warsztat},
        {"service order by back-link", Serwis, Brak, Serwis},
        {"both point back: the service order wins", Oba, Brak, Serwis},
        {"named workshop order", Brak, Warsztat, Warsztat},
        {"named service order", Brak, Serwis, Serwis},
        {"named one is followed, back-links ignored", Serwis, Warsztat, Warsztat},
        {"nothing", Brak, Brak, Brak},
    };
    // The lookup answers for whatever order it is given, a service order too. The empty vehicle
    // texts expected for service orders must therefore come from the document, which does not take
    // a vehicle from them.
    PowiazaniaHooks.PojazdZlecenia = [](const T_WoxBaseObject& z, QString& opis, QString& numer) {
        opis = QStringLiteral("Škoda Octavia ") + WartoscRekordu(z, QStringLiteral("Numer")).toString();
        numer = QStringLiteral("WE 1234K");
        return true;
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
        const QString guid = f->sGUID();
        const bool w = p.wskazuje == Warsztat || p.wskazuje == Oba;
        const bool s = p.wskazuje == Serwis || p.wskazuje == Oba;
        // Both orders exist in each round and differ in their back-links. When both point back,
        // W/5 and S/6 each carry the invoice's GUID, and S/6 of 3 June is expected, with no
        // vehicle.
        auto* warsztat = zlecenie<TWarsztat>(baza_ZleceniaWarsztatowe2, QStringLiteral("W/5"), EncodeDateTime(2026, 6, 2),
                                             w ? guid : QString());
        auto* serwis = zlecenie<TSerwis>(baza_Zleceniaserwisowe, QStringLiteral("S/6"), EncodeDateTime(2026, 6, 3),
                                         s ? guid : QString());
        // The link is set before the first question to the document, because Zlecenie() fills an
        // empty link with the order it finds and would settle the case too early.
        if (p.link == Warsztat)
            f->SetGUID_Zlecenia(warsztat->sGUID());
        if (p.link == Serwis)
            f->SetGUID_Zlecenia(serwis->sGUID());

        // The casts bring the two order types to a common base, without which the conditional
        // expression has no single type.
        T_WoxBaseObject* oczekiwane = p.wynik == Warsztat ? static_cast<T_WoxBaseObject*>(warsztat)
                                      : p.wynik == Serwis ? static_cast<T_WoxBaseObject*>(serwis)
                                                          : nullptr;
        EXPECT_EQ(f->Zlecenie(), oczekiwane);
        // Read after Zlecenie(), which keeps the GUID of an order found by its back-link. With no
        // order found the link has to stay empty.
        EXPECT_EQ(f->GUID_Zlecenia(), oczekiwane ? oczekiwane->sGUID() : QString());
        const QString numer = p.wynik == Warsztat ? QStringLiteral("W/5") : p.wynik == Serwis ? QStringLiteral("S/6") : QString();
        EXPECT_EQ(f->NumerZlecenia(), numer);
        // The description joins the number and the date with a dot in the middle, and the day has
        // no leading zero: 2 June gives "2-06-2026".
        EXPECT_EQ(f->OpisZlecenia(), p.wynik == Warsztat ? QStringLiteral("W/5 · 2-06-2026")
                                     : p.wynik == Serwis ? QStringLiteral("S/6 · 3-06-2026")
                                                         : QString());
        // only a workshop order has a vehicle
        EXPECT_EQ(f->OpisPojazdu(), p.wynik == Warsztat ? QStringLiteral("Škoda Octavia W/5") : QString());
        EXPECT_EQ(f->NumerPojazdu(), p.wynik == Warsztat ? QStringLiteral("WE 1234K") : QString());

        // Both stores are emptied for the next round; otherwise the case that expects nothing
        // would share them with orders left from earlier rounds.
        zamknij(baza_ZleceniaWarsztatowe2);
        zamknij(baza_Zleceniaserwisowe);
    }
}

TEST_F(PowiazaniaTest, ZlecenieZnalezioneZostajeWPliku)
{
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    auto* w = zlecenie<TWarsztat>(baza_ZleceniaWarsztatowe2, QStringLiteral("W/5"), EncodeDateTime(2026, 6, 2), f->sGUID());
    ASSERT_EQ(f->Zlecenie(), w);
    // The link is read from the file without a separate save in the test, so finding the order
    // must itself have written the invoice.
    std::unique_ptr<TBazaX1> plik;
    TFaktura* g = zPliku(f->sGUID(), plik);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GUID_Zlecenia(), w->sGUID());
    // without the vehicle lookup the texts stay empty
    EXPECT_TRUE(f->OpisPojazdu().isEmpty());
}

// ---- Payment demand and interest note ----

TEST_F(PowiazaniaTest, WezwanieINotaOstatnieZapisaneIWlasnejKlasy)
{
    // Each case stores its own records through the fixture passed in, because the lambdas do not
    // capture it. The GUID is handed over at run time, as the invoice is created inside the loop.
    // An empty text means that no such record is expected.
    struct Przypadek {
        const char* opis;
        std::function<void(PowiazaniaTest&, const QString& guid)> zapisz;
        QString wezwanie;   // description of the demand found
        QString nota;       // of the note found
    };
    const QString inny = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    const Przypadek przypadki[] = {
        {"two demands: the last stored",
         [](PowiazaniaTest& t, const QString& g) {
             // Both demands name the invoice, so the later one has to win. The second is also
             // settled, which adds " OK" to its number: "WEZW/2 OK".
             t.wezwanie<TWezwanieDoZaplaty>(QStringLiteral("WEZW/1"), g);
             t.wezwanie<TWezwanieDoZaplaty>(QStringLiteral("WEZW/2"), g, "0", true);
         },
         QStringLiteral("WEZW/2 OK"), QString()},
        {"numbered for the invoice but naming another one",
         [inny](PowiazaniaTest& t, const QString&) { t.wezwanie<TWezwanieDoZaplaty>(QStringLiteral("Wezw/FV/1/2026"), inny); },
         QString(), QString()},
        {"older demand without a GUID, by its number",
         [](PowiazaniaTest& t, const QString&) { t.wezwanie<TWezwanieDoZaplaty>(QStringLiteral("Wezw/FV/1/2026"), QString()); },
         QStringLiteral("Wezw/FV/1/2026"), QString()},
        {"without a GUID and another number",
         [](PowiazaniaTest& t, const QString&) { t.wezwanie<TWezwanieDoZaplaty>(QStringLiteral("Wezw/FV/2/2026"), QString()); },
         QString(), QString()},
        {"a descendant of the demand is not a demand",
         [](PowiazaniaTest& t, const QString& g) { t.wezwanie<TWezwanieOstateczne>(QStringLiteral("WEZW/3"), g); },
         QString(), QString()},
        {"a note is found as the note only",
         [](PowiazaniaTest& t, const QString& g) { t.wezwanie<TNotaOdsetkowa>(QStringLiteral("NOTA/1"), g); },
         QString(), QStringLiteral("NOTA/1")},
        {"older note by its number",
         [](PowiazaniaTest& t, const QString&) { t.wezwanie<TNotaOdsetkowa>(QStringLiteral("Nota/FV/1/2026"), QString(), "0", true); },
         QString(), QStringLiteral("Nota/FV/1/2026 OK")},
        {"a demand's prefix does not make a note",
         [](PowiazaniaTest& t, const QString&) { t.wezwanie<TNotaOdsetkowa>(QStringLiteral("Wezw/FV/1/2026"), QString()); },
         QString(), QString()},
    };
    // The number fallback compares the prefix and the invoice number: "Wezw/" and "FV/1/2026" give
    // "Wezw/FV/1/2026". It applies to records with no GUID of an invoice; one that names another
    // invoice is passed over even if its number fits. Notes have their own prefix, "Nota/".
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
        p.zapisz(*this, f->sGUID());
        EXPECT_EQ(f->OpisWezwaniaDoZaplaty(), p.wezwanie);
        EXPECT_EQ(f->OpisNotyOdsetkowej(), p.nota);
        // The record and its description must agree, so a missing record gives an empty text and a
        // found one a text that is not empty.
        EXPECT_EQ(f->WezwanieDoZaplaty() != nullptr, !p.wezwanie.isEmpty());
        EXPECT_EQ(f->NotaOdsetkowa() != nullptr, !p.nota.isEmpty());
        // The invoices of earlier rounds have the same number, but their demands go with the
        // store, so a round sees just the records it has stored itself.
        zamknij(baza_WezwaniaDoZaplaty);
    }
}

TEST_F(PowiazaniaTest, SumyIDatyWezwaniaINoty)
{
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    // Asked before the first record is added, when this test has not opened the demands' store.
    // The sum and the date are then zero and the question raises no error.
    EXPECT_EQ(f->SumaWezwaniaDoZaplaty(), Currency()) << "no store, no demand";
    EXPECT_EQ(f->DataWezwaniaDoZaplaty(), 0);
    wezwanie<TWezwanieDoZaplaty>(QStringLiteral("WEZW/1"), f->sGUID(), "1230.45", false, EncodeDateTime(2026, 6, 11));
    // The note is stored after the demand, in the same store and for the same invoice. Different
    // sums and dates show at once if the latest record were taken without a look at its class.
    wezwanie<TNotaOdsetkowa>(QStringLiteral("NOTA/1"), f->sGUID(), "17.80", false, EncodeDateTime(2026, 6, 12));
    EXPECT_EQ(f->SumaWezwaniaDoZaplaty(), Kw("1230.45"));
    EXPECT_EQ(f->DataWezwaniaDoZaplaty(), EncodeDateTime(2026, 6, 11));
    EXPECT_EQ(f->SumaNotyOdsetkowej(), Kw("17.80"));
    EXPECT_EQ(f->DataNotyOdsetkowej(), EncodeDateTime(2026, 6, 12));

    // An invoice without a number never takes an older demand numbered only with the prefix.
    TFaktura* bezNumeru = faktura(QString());
    // With an empty invoice number the prefix and the number give just "Wezw/", exactly the number
    // of this demand. A plain comparison would match the two, so an empty number has to rule out
    // the fallback.
    wezwanie<TWezwanieDoZaplaty>(QStringLiteral("Wezw/"), QString());
    EXPECT_EQ(bezNumeru->WezwanieDoZaplaty(), nullptr);
}

// ---- Clones and corrections ----

TEST_F(PowiazaniaTest, OpisFakturyKlonowanejIKorygowanej)
{
    // The option changes how dates are written in the descriptions, so 15 March 2026 is expected
    // as 2026-03-15 and not in the day-first form seen for orders.
    opcja(135, true);   // dates as yyyy-mm-dd
    TFaktura* zrodlo = faktura(QStringLiteral("FV/1/2026"), EncodeDateTime(2026, 3, 15));
    zrodlo->Nabywca()->SetFirma(QStringLiteral("Łąka Sp. z o.o."));
    zrodlo->Nabywca()->SetNIP(QStringLiteral("5260250274"));

    // The clone itself is not stored; just the source has to be, since the link is resolved by
    // GUID in the invoices' store. The description then adds the buyer's NIP and name to the
    // number and date.
    auto klon = nowy();
    EXPECT_TRUE(klon->OpisFakturyKlonowanej().isEmpty());
    klon->SetGUID_FakturyKlonowanej(zrodlo->sGUID());
    EXPECT_EQ(klon->FakturaKlonowana(), zrodlo);
    const QString opis = klon->OpisFakturyKlonowanej();
    EXPECT_TRUE(opis.startsWith(QStringLiteral("FV/1/2026 z dnia 2026-03-15 dla 5260250274 "))) << opis.toStdString();
    EXPECT_TRUE(opis.contains(QStringLiteral("Łąka Sp. z o.o."))) << opis.toStdString();
    EXPECT_EQ(WartoscRekordu(*klon, QStringLiteral("OpisFakturyKlonowanej")).toString(), opis);

    auto korekta = nowy(TKorekta::StaticClass());
    korekta->SetKorekta(true);
    korekta->SetGUID_FakturyKorygowanej(zrodlo->sGUID());
    EXPECT_EQ(korekta->OpisFakturyKorygowanej(), QStringLiteral("FV/1/2026 z dnia 2026-03-15"));
    // The GUID of the corrected invoice is still set at this point. The collective flag alone
    // makes the description empty.
    korekta->SetKorektaZbiorcza(true);
    EXPECT_TRUE(korekta->OpisFakturyKorygowanej().isEmpty()) << "a collective correction corrects no one invoice";

    // A link to a missing invoice describes nothing.
    klon->SetGUID_FakturyKlonowanej(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(klon->FakturaKlonowana(), nullptr);
    EXPECT_TRUE(klon->OpisFakturyKlonowanej().isEmpty());
}

TEST_F(PowiazaniaTest, ListaKorektWKolejnosciBazyBezUsunietych)
{
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    TFaktura* inna = faktura(QStringLiteral("FV/2/2026"));
    EXPECT_FALSE(f->WystawionoKorekte());
    // The corrections go into the same store as the invoices they correct, so the list has to be
    // picked out of mixed records. The number is set before adding, and the order of these calls
    // is the order expected in the list.
    auto korekta = [&](const QString& numer, TFaktura* korygowana) {
        auto* k = new TKorekta();
        k->SetKorekta(true);
        k->SetNumer(numer);
        k->SetGUID_FakturyKorygowanej(korygowana->sGUID());
        BazaFaktur()->AddItem(k);
        return k;
    };
    korekta(QStringLiteral("KOR/1/2026"), f);
    korekta(QStringLiteral("KOR/2/2026"), inna);
    TKorekta* usunieta = korekta(QStringLiteral("KOR/3/2026"), f);
    korekta(QStringLiteral("KOR/4/2026"), f);
    // The answer is queued before the removal, because RemoveItem asks about the deletion while it
    // runs.
    ScriptedMessages::instance().answer({true});   // "delete all the same"
    BazaFaktur()->RemoveItem(usunieta);
    ASSERT_TRUE(usunieta->GetUsuniety());
    delete usunieta;
    // a deleted correction comes back with the file, marked deleted
    const QString guid = f->sGUID();
    // The store is closed and read again, so the invoice pointers taken before are not used
    // afterwards: the GUID is copied first and f is found anew by it. The six records are two
    // invoices and four corrections, the deleted one included.
    BazaFaktur()->Zamknij();
    BazaFaktur()->WczytajJesliTrzeba();
    ASSERT_EQ(BazaFaktur()->Count(), 6);
    f = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUIDW(guid, nullptr, false));
    ASSERT_NE(f, nullptr);

    std::unique_ptr<TwoxTempList> lista = f->ListaKorekt();
    QStringList numery;
    for (int i = 0; i < lista->Count(); ++i)
        numery << dynamic_cast<TFaktura*>(lista->GetItem(i))->Numer();
    // KOR/2 corrects the other invoice and KOR/3 is marked deleted, although both are in the
    // store. This leaves KOR/1 and KOR/4, in the order in which they were stored.
    EXPECT_EQ(numery, (QStringList{QStringLiteral("KOR/1/2026"), QStringLiteral("KOR/4/2026")}));
    EXPECT_TRUE(f->WystawionoKorekte());
    // The list leaves the invoices in their store.
    lista.reset();
    EXPECT_EQ(BazaFaktur()->Count(), 6);

    // The published list belongs to the document: reading it twice frees nothing twice and
    // leaks nothing (the sanitizer run checks both).
    const QVariant v1 = WartoscRekordu(*f, QStringLiteral("ListaKorekt"));
    const QVariant v2 = WartoscRekordu(*f, QStringLiteral("ListaKorekt"));
    // The variant carries a plain object pointer that owns nothing, so the test does not delete
    // the list. The value of the second reading is the one followed, after both readings have been
    // made.
    auto* l = dynamic_cast<TwoxTempList*>(v2.value<TObject*>());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Count(), 2);
}

// Whether a correction was issued follows each save of the invoices' store: a correction added,
// moved to another invoice, a collective correction of two, and corrections deleted. Each step
// is asked of both invoices and of their lists.
TEST_F(PowiazaniaTest, KorektyZaKazdymZapisemKorekty)
{
    // The steps build on one another: each starts from the stores and pointers left by the one
    // before, so they cannot be reordered or run singly. Asking both invoices after each step
    // shows an answer remembered from before the last save.
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    TFaktura* g = faktura(QStringLiteral("FV/2/2026"));
    const auto numery = [](TFaktura* dok) {
        QStringList n;
        const std::unique_ptr<TwoxTempList> lista = dok->ListaKorekt();
        for (int i = 0; i < lista->Count(); ++i)
            n << dynamic_cast<TFaktura*>(lista->GetItem(i))->Numer();
        // Joining the numbers into one text compares the content and the order of the list at
        // once; an empty text is an empty list.
        return n.join(QLatin1Char(' '));
    };
    const auto usun = [](TKorekta* k) {
        ScriptedMessages::instance().answer({true});   // "delete all the same"
        BazaFaktur()->RemoveItem(k);
        delete k;
    };
    // The steps capture these pointers by reference, because a correction is created in one step
    // and moved, replaced or deleted in a later one.
    TKorekta* k1 = nullptr;
    TKorekta* k2 = nullptr;
    const struct {
        const char* opis;
        std::function<void()> krok;
        bool f, g;
        const char* listaF;
        const char* listaG;
    } kroki[] = {
        {"nothing corrected yet", [] {}, false, false, "", ""},
        {"a correction of the first invoice",
         [&] {
             k1 = new TKorekta();
             k1->SetKorekta(true);
             k1->SetNumer(QStringLiteral("KOR/1/2026"));
             k1->SetGUID_FakturyKorygowanej(f->sGUID());
             BazaFaktur()->AddItem(k1);
         },
         true, false, "KOR/1/2026", ""},
        {"the correction moved to the second invoice and saved",
         [&] {
             // The change of the link is enclosed by Lock and Unlock, and Unlock saves the
             // correction. After that save the first invoice has to lose the correction in the
             // same step in which the second gains it.
             k1->Lock();
             k1->SetGUID_FakturyKorygowanej(g->sGUID());
             k1->Unlock();
         },
         false, true, "", "KOR/1/2026"},
        {"moved back in a unit of writes that is undone",
         [&] {
             {
                 // The unit ends with the inner block and nothing confirms it, so the save made
                 // inside is undone. The expected values are those of the step before, and k1 is
                 // then set to the record the store holds.
                 TTransakcjaBaz zapis;
                 k1->Lock();
                 k1->SetGUID_FakturyKorygowanej(f->sGUID());
                 k1->Unlock();
             }
             // the stored version comes back in its place
             k1 = dynamic_cast<TKorekta*>(BazaFaktur()->ZnajdzWgGUIDW(k1->sGUID(), nullptr, false));
         },
         false, true, "", "KOR/1/2026"},
        {"a collective correction of both",
         [&] {
             k2 = new TKorekta();
             k2->SetKorekta(true);
             k2->SetNumer(QStringLiteral("KOR/2/2026"));
             // A collective correction lists the GUIDs of its invoices in one text separated by a
             // space, and the link to a single invoice stays empty. Both invoices must find it,
             // the second one after KOR/1, which was stored earlier.
             k2->SetGUIDyFakturKorygowanych(f->sGUID() + QLatin1Char(' ') + g->sGUID());
             BazaFaktur()->AddItem(k2);
         },
         true, true, "KOR/2/2026", "KOR/1/2026 KOR/2/2026"},
        {"the first correction deleted", [&] { usun(k1); }, true, true, "KOR/2/2026", "KOR/2/2026"},
        {"the collective one deleted", [&] { usun(k2); }, false, false, "", ""},
    };
    for (const auto& k : kroki) {
        k.krok();
        // The flag and the list are asked separately and must agree: the flag is true exactly in
        // the steps where the expected list is not empty.
        EXPECT_EQ(f->WystawionoKorekte(), k.f) << k.opis;
        EXPECT_EQ(g->WystawionoKorekte(), k.g) << k.opis;
        EXPECT_EQ(numery(f), QString::fromLatin1(k.listaF)) << k.opis;
        EXPECT_EQ(numery(g), QString::fromLatin1(k.listaG)) << k.opis;
    }
}

TEST_F(PowiazaniaTest, JestDoDokumentuKazdyLink)
{
    using Ustaw = void (T_FaBazowa::*)(const QString&);
    // Pointers to the setters let one loop try the links one at a time. A new link that marks a
    // document as made from another one needs its own row here to be covered.
    const std::pair<const char*, Ustaw> linki[] = {
        {"GUID_Abonamentu", &T_FaBazowa::SetGUID_Abonamentu},
        {"GUID_Paragonu", &T_FaBazowa::SetGUID_Paragonu},
        {"GUID_Zamowienia", &T_FaBazowa::SetGUID_Zamowienia},
        {"GUID_WzPz", &T_FaBazowa::SetGUID_WzPz},
        {"GUID_ProFormy", &T_FaBazowa::SetGUID_ProFormy},
        {"GUID_Oferty", &T_FaBazowa::SetGUID_Oferty},
        {"GUID_Zlecenia", &T_FaBazowa::SetGUID_Zlecenia},
        {"GUID_Rezerwacji", &T_FaBazowa::SetGUID_Rezerwacji},
        {"GUID_Dostawy", &T_FaBazowa::SetGUID_Dostawy},
        {"GUID_FakturyKorygowanej", &T_FaBazowa::SetGUID_FakturyKorygowanej},
        {"GUID_FakturyKlonowanej", &T_FaBazowa::SetGUID_FakturyKlonowanej},
    };
    auto bez = nowy();
    EXPECT_FALSE(bez->JestDoDokumentu());
    // Fields that are no link of a source document do not count.
    bez->SetGUID_Kontrahenta(QStringLiteral("{1}"));
    // The buyer's card and the KSeF record are linked by GUID too, but the document was not made
    // from them. Both are set together and the answer still has to be no.
    bez->SetGUID_FakturyKSEF(QStringLiteral("{2}"));
    EXPECT_FALSE(bez->JestDoDokumentu());
    for (const auto& [nazwa, ustaw] : linki) {
        SCOPED_TRACE(nazwa);
        // A new document for each link shows that this link is enough by itself; on a shared one
        // the first link would make the later checks pass. The text "{A}" belongs to no record, so
        // a link that is filled in counts without being resolved.
        auto f = nowy();
        (f.get()->*ustaw)(QStringLiteral("{A}"));
        EXPECT_TRUE(f->JestDoDokumentu());
    }
}

// ---- KSeF record ----

TEST_F(PowiazaniaTest, RekordKSEFWgGuidNigdyPoUsunieciu)
{
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    EXPECT_EQ(f->FakturaKSEF(), nullptr) << "no link";
    auto* a = new TFakturaKSEF();
    auto* b = new TFakturaKSEF();
    // Both records are added before their GUIDs are used as links. With two of them in the store,
    // the test can tell a new lookup from a pointer kept from the last one.
    baza(baza_FakturyKSEF)->AddItem(a);
    baza(baza_FakturyKSEF)->AddItem(b);
    f->SetGUID_FakturyKSEF(a->sGUID());
    EXPECT_EQ(f->FakturaKSEF(), a);

    // The link changed: the record of the new GUID, not the one found before.
    f->SetGUID_FakturyKSEF(b->sGUID());
    EXPECT_EQ(f->FakturaKSEF(), b);

    // The record deleted and freed: nothing, never the pointer found before.
    baza(baza_FakturyKSEF)->RemoveItem(b);
    delete b;
    // The invoice still holds the GUID of the deleted record, so the answer has to come from the
    // store as it is now and not from the link being filled in.
    EXPECT_EQ(f->FakturaKSEF(), nullptr);

    // The store closed with its identity: nothing either.
    f->SetGUID_FakturyKSEF(a->sGUID());
    // The link is set to the first record, which is still stored, and then the whole store is
    // deleted. The lookup has to cope with a store that is not open, and TearDown later finds
    // nothing to delete under this number.
    delete BazaX1WgNumeru(baza_FakturyKSEF);
    EXPECT_EQ(f->FakturaKSEF(), nullptr);
}

} // namespace

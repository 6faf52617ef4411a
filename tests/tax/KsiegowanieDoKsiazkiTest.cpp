// One document booked into the book from its list (a purchase from the register lands in the month
// of its booking date, a second booking is refused and adds nothing, refusals and empty results),
// the chosen invoices booked at once, a sold fixed asset (its cost once in column 13, the VAT
// correction as revenue of the next month, the K_44 row of the VAT register), and the book's
// kinds read from neighbouring areas: KSeF invoices booked directly, stock-takes, bills and
// internal vouchers.
#include "RyczaltFixture.h"

#include "core/woxClasses.h"
#include "core/woxDaneTeksty.h"
#include "core/woxKalendarz.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxWspolne.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxZamowienia.h"
#include "store/woxBazy.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxSprzedazSrodkaTrwalego.h"
#include "tax/woxZasysanieKsiazki.h"
#include "tax/woxZasysanieVAT.h"

#include <algorithm>

namespace {

// The class information under the name the tax books look for (other cases of this area have
// their own stand-ins of the same classes under that name).
#define KDK_KLASA(Cls, Nazwa, ...)                                                                   \
    const TwoxClass& Cls::StaticClass()                                                             \
    {                                                                                               \
        using ThisClass = Cls;                                                                      \
        static const TwoxClass info(Nazwa, &ThisClass::inherited::StaticClass(),                    \
                                    &woxrtti::createInstance<ThisClass>, sizeof(ThisClass), {__VA_ARGS__}); \
        return info;                                                                                \
    }

// A KSeF invoice booked directly, as the book reads it: by its published fields.
class KsefBezposredniaZastepcza : public TwoxGenericItem {
    // The macro below the class supplies the matching definition, so the class stands under
    // "TFakturaKSEF" and its getters are published there. A getter added here stays invisible to
    // name-based reading until it is listed there too.
    WOX_CLASS(KsefBezposredniaZastepcza, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString NazwaKontrahenta() const { return QStringLiteral("Dostawca Źródlany"); }
    QString OpisZdarzenia() const { return QStringLiteral("usługa transportowa"); }
    QString NumerFaktury() const { return QStringLiteral("FT/9/2026"); }
    QString NumerKSEF() const { return QStringLiteral("5260001246-20260407-ABCDEF-01"); }
    TDateTime InnaDataDoPIT() const { return dataPIT; }
    TDateTime DataWystawienia() const { return EncodeDateTime(2026, 4, 6); }
    int formulaKsiazka() const { return rodzaj; }
    // Three decimals on purpose: the entry is expected to hold 250.56, so a path that copied the
    // amount without rounding would fail the test.
    Currency KwotaDoPIT() const { return Zl("250.555"); }
    bool KsiegujBezposrednio() const { return true; }
    // Zero stands for no date. A record left like this must not turn up among the candidates of a
    // month.
    TDateTime dataPIT = 0;
    // The book kind. On this record 4 has to end up in the ancillary cost column, just as a
    // purchase line of kind 4 does.
    int rodzaj = 4;
};
// Dates go through WOX_DATE_RO and the other values through WOX_PROP_RO. The first argument is the
// published name, the second the getter behind it.
KDK_KLASA(KsefBezposredniaZastepcza, "TFakturaKSEF",
                 WOX_PROP_RO(NazwaKontrahenta, NazwaKontrahenta),
                 WOX_PROP_RO(OpisZdarzenia, OpisZdarzenia),
                 WOX_PROP_RO(NumerFaktury, NumerFaktury),
                 WOX_PROP_RO(NumerKSEF, NumerKSEF),
                 WOX_DATE_RO(InnaDataDoPIT, InnaDataDoPIT),
                 WOX_DATE_RO(DataWystawienia, DataWystawienia),
                 WOX_PROP_RO(formulaKsiazka, formulaKsiazka),
                 WOX_PROP_RO(KwotaDoPIT, KwotaDoPIT),
                 WOX_PROP_RO(KsiegujBezposrednio, KsiegujBezposrednio))

// A stock-take as the book reads it.
class SpisZastepczy : public TwoxGenericItem {
    WOX_CLASS(SpisZastepczy, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Numer() const { return numer; }
    // The stock date and the date of drawing up fall in different months. This shows which of the
    // two the entry takes: it is dated 2 May although it is booked into April.
    TDateTime StanyNaDzien() const { return EncodeDateTime(2026, 4, 30); }
    TDateTime DataSporzadzenia() const { return EncodeDateTime(2026, 5, 2); }
    // False makes the booking pass this stock-take over, so its value reaches neither the entries
    // nor the closing stock.
    bool Zaksiegowac() const { return ksiegowac; }
    Currency Wartosc() const { return wartosc; }
    QString numer;
    bool ksiegowac = true;
    Currency wartosc;
};
KDK_KLASA(SpisZastepczy, "TSpis",
                 WOX_PROP_RO(Numer, Numer),
                 WOX_DATE_RO(StanyNaDzien, StanyNaDzien),
                 WOX_DATE_RO(DataSporzadzenia, DataSporzadzenia),
                 WOX_PROP_RO(Zaksiegowac, Zaksiegowac),
                 WOX_PROP_RO(Wartosc, Wartosc))

// A bill or a voucher of the contracts area: a bare record the hooks describe.
class ZrodloKsiazkiZastepcze : public TwoxGenericItem {
    // No fields are published here. What the book learns about such a record comes from the hooks,
    // which recognise it by its address.
    WOX_CLASS(ZrodloKsiazkiZastepcze, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
};
WOX_DEFINE_CLASS(ZrodloKsiazkiZastepcze)

class KsiegowanieDoKsiazkiTest : public RyczaltTest {
protected:
    // The base fixture is set up first, then the book's own registration, and then the three
    // global hook sets are emptied so that each test starts without neighbouring areas.
    void SetUp() override
    {
        RyczaltTest::SetUp();
        ZarejestrujKsiazke();
        KsiazkaHooks = TKsiazkaHooks();
        ZrodlaKsiazkiHooks = TZrodlaKsiazkiHooks();
        SrodkiTrwaleHooks = TSrodkiTrwaleHooks();
        // The stand-ins are stored in the invoices' store, under ids of their own.
        if (!FindClassById(60031))
            ZarejestrujKlase(TFaZakupKoszt::StaticClass(), 60031, BazaFakturNumer);
        // The class registry outlives a single test, so the id is looked up first and the class is
        // registered just once per run.
        if (!FindClassById(60032))
            ZarejestrujKlase(KsefBezposredniaZastepcza::StaticClass(), 60032, BazaFakturNumer);
    }
    // The hooks are emptied before the stores go. Some of them hold lambdas that refer to the
    // fixture or to locals of a test body that has already ended, so none may be called from here
    // on.
    void TearDown() override
    {
        ZrodlaKsiazkiHooks = TZrodlaKsiazkiHooks();
        SrodkiTrwaleHooks = TSrodkiTrwaleHooks();
        KsiazkaHooks = TKsiazkaHooks();
        // Drops the store of book months, so months, entries and closed flags of one test do not
        // reach the next. It goes before the base teardown.
        delete BazaX1WgNumeru(baza_KsiazkaPrzychodowRozchodow);
        RyczaltTest::TearDown();
    }

    // Lines of (net price, book kind) on a document.
    static void pozycje(TFaktura* f, std::initializer_list<std::pair<const char*, int>> linie)
    {
        // The kind decides the column. As the tests below show, 1 goes to sales of goods, 2 to
        // other revenue, 3 to goods purchased and 4 to ancillary costs, while 0 and 5 leave no
        // entry.
        for (const auto& [cena, rodzaj] : linie) {
            auto* t = new TTowar(0, f);
            // With a quantity of one the net value of a line equals its price, so {"100", 3} can
            // be checked directly as 100 in the column.
            t->SetIlosc(Zl("1"));
            t->SetCena(Zl(cena));
            t->SetStawkaVAT(Zl("23"));
            t->SetRodzajKsiazka(TRodzajKsiazka(rodzaj));
            t->SetRodzajRyczalt(3);
            f->DodajPozycje(t);
        }
    }
    // A stored purchase issued on the day, with the supplier's number.
    TFaktura* zakup(TDateTime data, const QString& numer, std::initializer_list<std::pair<const char*, int>> linie)
    {
        auto* z = new TFaZakupKoszt();
        // The own number comes from the store's current count, so it differs between documents
        // added one after another. The supplier's number is kept apart, and it is the one the book
        // entry must show.
        z->SetNumer(QStringLiteral("Z/%1").arg(BazaFaktur()->Count() + 1));
        z->SetNrObcegoDokumentu(numer);
        z->SetDataWystawienia(data);
        z->SetDataSprzedazy(data);
        z->Nabywca()->SetFirma(QStringLiteral("Hurtownia Łęczycka"));
        z->Nabywca()->SetNIP(QStringLiteral("7740001454"));
        pozycje(z, linie);
        // The document goes into the store before it is returned. Callers go on changing it
        // through the returned pointer, for instance to mark it as a draft or give it another
        // booking date.
        BazaFaktur()->AddItem(z);
        return z;
    }
    // The sales counterpart of zakup. Both add to the same store and number from its count, so a
    // sale made after one purchase is FV/2/2026.
    TFaktura* sprzedaz(TDateTime data, std::initializer_list<std::pair<const char*, int>> linie)
    {
        auto* f = new TFaktura();
        f->SetNumer(QStringLiteral("FV/%1/2026").arg(BazaFaktur()->Count() + 1));
        f->SetDataWystawienia(data);
        f->SetDataSprzedazy(data);
        f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("526-000-12-46"));
        pozycje(f, linie);
        BazaFaktur()->AddItem(f);
        return f;
    }
    // Gives null when the entry is of another type, and the index is not checked here. Callers
    // first assert the number of entries in the month.
    static TWpisKsiazki* wpis(TMiesiacKsiazka* m, int i) { return dynamic_cast<TWpisKsiazki*>(m->Wpisy()->GetItem(i)); }
};

TEST_F(KsiegowanieDoKsiazkiTest, ZakupZRejestruWMiesiacuDatyKsiegowaniaIRazTylko)
{
    // Issued in March, booked in April: the April month is made and holds the entry.
    TFaktura* z = zakup(EncodeDateTime(2026, 3, 28), QStringLiteral("FZ/77/2026"), {{"100", 3}, {"40", 4}});
    // Without this date the document's own day, 28 March, would be the natural booking date.
    // Setting it moves the entry to April, while the document date stays in March.
    z->SetInnaDataKsiegowaniaKPiR(EncodeDateTime(2026, 4, 3));
    TWpisKsiazki* w = ZaksiegujDoKsiazki(*z);
    ASSERT_NE(w, nullptr);
    TMiesiacKsiazka* gdzie = nullptr;
    // The lookup goes from the document to its entry and hands back the month through the second
    // argument, so the test needs no month of its own to find where the booking went.
    EXPECT_EQ(ZapisPowiazanyPIT(*z, &gdzie), w);
    ASSERT_NE(gdzie, nullptr);
    EXPECT_EQ(gdzie, TMiesiacKsiazka::MiesiacRoku(2026, 4));
    EXPECT_EQ(DateTimeToQDate(w->DataWpisu()), QDate(2026, 4, 3));
    EXPECT_EQ(DateTimeToQDate(w->DataDokumentu()), QDate(2026, 3, 28));
    EXPECT_EQ(w->NumerDokumentu(), QStringLiteral("FZ/77/2026")) << "the supplier's number";
    // Two lines of different kinds share one entry: 100 of kind 3 goes to goods and 40 of kind 4
    // to ancillary costs. The revenue column stays at zero.
    EXPECT_EQ(w->ZakupTowarow(), Zl("100"));
    EXPECT_EQ(w->KosztUboczny(), Zl("40"));
    EXPECT_TRUE(w->SprzedazHandlowa().isZero());
    // The document's identifier in the entry is the link by which a later booking can be
    // recognised as a repeat.
    EXPECT_EQ(w->GUID_Dokumentu(), z->sGUID());

    // Again: the question about the entry, "no", a silent cancel and nothing added.
    odpowiedzi({false});
    // The answer has to be queued before this call, because the question is asked inside it.
    // Declining ends in EAbort rather than in a null result, which is kept for documents that give
    // no entry.
    EXPECT_THROW(ZaksiegujDoKsiazki(*z), EAbort);
    EXPECT_TRUE(pokazane().last().text.startsWith(
        QStringLiteral("Ta faktura została już zaksięgowana do Książki. Czy pokazać szczegóły księgowania?")));
    EXPECT_EQ(gdzie->IleWpisow(), 1);
    const TStanKsiegowania s = StanKsiegowania(*z);
    EXPECT_TRUE(s.PIT);
    // The whole cost of the entry, 100 + 40 = 140, whatever columns it is spread over.
    EXPECT_EQ(s.KosztPIT, Zl("140"));
    EXPECT_TRUE(s.PrzychodPIT.isZero());
    EXPECT_EQ(s.MiesiacPIT, gdzie->NazwaMiesiaca());

    // Booked among others, it is counted as earlier and not asked about.
    const TWynikKsiegowaniaFaktur wynik = ZaksiegujFakturyDoKsiazki({z});
    EXPECT_EQ(wynik.Wczesniej, 1);
    EXPECT_EQ(wynik.Zaksiegowane, 0);
    EXPECT_EQ(gdzie->IleWpisow(), 1);
}

// The entry's counterparty address is the party's whole main address block: a street address
// keeps its house and flat numbers, a one-line address its own text, each with postcode and city.
TEST_F(KsiegowanieDoKsiazkiTest, AdresKontrahentaToCalyBlokAdresu)
{
    // Each case fills either the one-line field or the street fields and leaves the other empty.
    // Postcode and city are the same for both and are set in the loop.
    const struct {
        const char* opis;
        const char *adres, *ulica, *dom, *lokal;
        QStringList zawiera;
    } przypadki[] = {
        {"street", "", "Lipowa", "5", "12", {QStringLiteral("Lipowa 5 12"), QStringLiteral("90-001 Łódź")}},
        {"one-line address", "ul. Piotrkowska 104/3", "", "", "",
         {QStringLiteral("ul. Piotrkowska 104/3"), QStringLiteral("90-001 Łódź")}},
    };
    // Serves as both the day and part of the supplier's number, so the two purchases differ in
    // date and number though they land in the same month.
    int dzien = 1;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaktura* z = zakup(EncodeDateTime(2026, 6, dzien), QStringLiteral("FZ/%1/2026").arg(dzien), {{"100", 3}});
        ++dzien;
        TDane* d = z->Nabywca();
        d->SetAdres(QString::fromUtf8(p.adres));
        d->SetUlica(QString::fromUtf8(p.ulica));
        d->SetNrDomu(QString::fromUtf8(p.dom));
        d->SetNrLokalu(QString::fromUtf8(p.lokal));
        d->SetKod(QStringLiteral("90-001"));
        d->SetMiasto(QStringLiteral("Łódź"));
        TWpisKsiazki* w = ZaksiegujDoKsiazki(*z);
        ASSERT_NE(w, nullptr);
        // The comparison with the shared helper catches a difference between the two. The literal
        // fragments after it catch a loss that both would have in common, such as a missing flat
        // number.
        EXPECT_EQ(w->AdresKontrahenta(), AdresWLiniach(*d, 0));
        for (const QString& czesc : p.zawiera)
            EXPECT_TRUE(w->AdresKontrahenta().contains(czesc)) << czesc.toStdString() << " in " << w->AdresKontrahenta().toStdString();
    }
}

TEST_F(KsiegowanieDoKsiazkiTest, OdmowyIPusteWyniki)
{
    const TDateTime kwiecien = EncodeDateTime(2026, 4, 10);
    TFaktura* brudnopis = zakup(kwiecien, QStringLiteral("FZ/1"), {{"10", 3}});
    // The flag is set after the document is stored, and booking reads it at the time of the call.
    brudnopis->SetBrudnopis(true);
    TFaktura* bezKsiazki = zakup(kwiecien, QStringLiteral("FZ/2"), {{"10", 0}, {"20", 5}});
    EXPECT_EQ(ZaksiegujDoKsiazki(*brudnopis), nullptr) << "a draft gives no entry, without a message";
    EXPECT_EQ(ZaksiegujDoKsiazki(*bezKsiazki), nullptr) << "kinds 0 and 5 put nothing into the book";
    // A null result must also leave no trace in the month. Both documents are dated in April, so
    // an entry made by mistake would show up here.
    EXPECT_EQ(TMiesiacKsiazka::MiesiacRoku(2026, 4)->IleWpisow(), 0);

    TZamowienie zamowienie;
    zamowienie.SetNumer(QStringLiteral("ZAM/3"));
    zamowienie.SetDataWystawienia(kwiecien);
    // An order is a kind of document the book does not take at all, so it ends in a message and
    // EAbort, unlike a draft, which is passed over silently.
    EXPECT_THROW(ZaksiegujDoKsiazki(zamowienie), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Tego dokumentu nie da się zaksięgować do Książki.")));

    TMiesiacKsiazka* maj = TMiesiacKsiazka::MiesiacRoku(2026, 5);
    // The change of the month's state is enclosed in a Lock and Unlock pair, and the month is
    // closed before anything is booked into it.
    maj->Lock();
    maj->SetZamkniety(true);
    maj->Unlock();
    TFaktura* majowy = zakup(EncodeDateTime(2026, 5, 4), QStringLiteral("FZ/3"), {{"10", 3}});
    EXPECT_THROW(ZaksiegujDoKsiazki(*majowy), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Miesiąc jest już zamknięty!")));
    EXPECT_TRUE(ostatniKomunikat().contains(maj->NazwaMiesiaca()));
    // The refusal has to come before the entry is added, otherwise the closed month would keep it
    // despite the exception.
    EXPECT_EQ(maj->IleWpisow(), 0);
}

TEST_F(KsiegowanieDoKsiazkiTest, WybraneFakturyNaRaz)
{
    // Four sales, one for each outcome of a joint booking: already booked, newly booked, passed
    // over as a draft, and refused because of a closed month.
    TFaktura* wczesniej = sprzedaz(EncodeDateTime(2026, 4, 2), {{"100", 1}});
    ASSERT_NE(ZaksiegujDoKsiazki(*wczesniej), nullptr);
    TFaktura* nowa = sprzedaz(EncodeDateTime(2026, 4, 3), {{"60", 2}});
    TFaktura* brudnopis = sprzedaz(EncodeDateTime(2026, 4, 4), {{"5", 1}});
    brudnopis->SetBrudnopis(true);
    TMiesiacKsiazka* maj = TMiesiacKsiazka::MiesiacRoku(2026, 5);
    maj->Lock();
    maj->SetZamkniety(true);
    maj->Unlock();
    TFaktura* wZamknietym = sprzedaz(EncodeDateTime(2026, 5, 6), {{"7", 1}});

    // The closed month must not break the run. What throws EAbort for a single document becomes an
    // item of the error list here, and the other invoices keep their results.
    const TWynikKsiegowaniaFaktur w = ZaksiegujFakturyDoKsiazki({wczesniej, nowa, brudnopis, wZamknietym});
    EXPECT_EQ(w.Zaksiegowane, 1);
    EXPECT_EQ(w.Wczesniej, 1);
    EXPECT_EQ(w.Pominiete, 1);
    ASSERT_EQ(w.Bledy.size(), 1);
    // The summary gives the three counts and then the error, led by the invoice number so the user
    // can tell which document it concerns. %1 is that number and %2 the month's name.
    EXPECT_EQ(w.Tekst(), QStringLiteral("Zaksięgowano do Książki: 1 \r\nwcześniej zaksięgowane: 1 \r\nbez wpisu: 1 \r\n%1 - "
                                        "Miesiąc jest już zamknięty! \r\n%2")
                             .arg(wZamknietym->Numer(), maj->NazwaMiesiaca()));
    TWpisKsiazki* e = ZapisPowiazanyPIT(*nowa);
    ASSERT_NE(e, nullptr);
    // A kind 2 line goes to other revenue, which confirms that the newly booked invoice went
    // through the usual column choice.
    EXPECT_EQ(e->PozostalePrzychody(), Zl("60"));
}

TEST_F(KsiegowanieDoKsiazkiTest, ZdarzenieGospodarczeIOpisKsiazki)
{
    TFaktura* f = sprzedaz(EncodeDateTime(2026, 4, 2), {{"100", 1}, {"50", 1}});
    f->Pozycja(0)->SetNazwa(QStringLiteral("Usługa bardzo długiej nazwy, której nie zmieści żadna kolumna Książki"));
    f->Pozycja(1)->SetNazwa(QStringLiteral("Żwir"));
    const QString linie = ZdarzenieGospodarcze(*f);
    EXPECT_TRUE(linie.endsWith(QStringLiteral(", Żwir")));
    // The separator starts right after the first name, so its position measures the shortened
    // length. The full name is longer than that, and an unshortened one would push the position
    // past the limit.
    EXPECT_LE(linie.indexOf(QStringLiteral(", Żwir")), 51) << "each name shortened to 50 characters";
    EXPECT_EQ(OpisKsiazkaDokumentu(*f), RodzajKsiazkaText(1));

    // With setting 231 on, the fixed text from setting 230 replaces the list of line names. The
    // texts therefore rank: the document's own, then the fixed one, then the names.
    PodatkiUstawienia::wartosci[231] = true;
    PodatkiUstawienia::wartosci[230] = QStringLiteral("sprzedaż towarów");
    EXPECT_EQ(ZdarzenieGospodarcze(*f), QStringLiteral("sprzedaż towarów"));
    f->SetOpisZdarzenia(QStringLiteral("sprzedaż żwiru"));
    EXPECT_EQ(ZdarzenieGospodarcze(*f), QStringLiteral("sprzedaż żwiru")) << "the document's own text first";
    ASSERT_NE(ZaksiegujDoKsiazki(*f), nullptr);
    EXPECT_EQ(ZapisPowiazanyPIT(*f)->OpisZdarzenia(), QStringLiteral("sprzedaż żwiru"));

    // Added only after the booking above, so that the entry was made from lines of one kind. With
    // kinds 1, 1 and 2 there is no common description, hence an empty text.
    pozycje(f, {{"10", 2}});
    EXPECT_EQ(OpisKsiazkaDokumentu(*f), QString()) << "mixed kinds";
    TFaktura pusta;
    // No lines is told apart from mixed kinds: it gives a text of its own instead of an empty one.
    EXPECT_EQ(OpisKsiazkaDokumentu(pusta), QStringLiteral("brak pozycji"));
}

// ---- A sold fixed asset ----

class SrodekTrwalyTest : public KsiegowanieDoKsiazkiTest {
protected:
    void SetUp() override
    {
        KsiegowanieDoKsiazkiTest::SetUp();
        // Kind 0 keeps the purchase itself out of the book. It is here as the source of the
        // supplier's data for the VAT correction row.
        zakupSrodka = zakup(EncodeDateTime(2021, 6, 1), QStringLiteral("FZ/ST/2021"), {{"20000", 0}});
        // The two lines differ in kind on purpose, so that a cost added per kind would show as
        // 6000 instead of 3000.
        sprzedazSrodka = sprzedaz(EncodeDateTime(2026, 4, 10), {{"5000", 1}, {"1000", 2}});
        // The hook stands in for the fixed assets area. It captures the fixture and reads its
        // fields when called, so a test can flip bezFakturyZakupu after setup and the next call
        // sees it.
        SrodkiTrwaleHooks.SprzedanySrodek = [this](TFaktura& f, TSprzedanySrodekTrwaly& s) {
            // False means that the document sells no fixed asset. The sale is matched by address,
            // so a copy of it would not be recognised.
            if (&f != sprzedazSrodka)
                return false;
            s.GUID = QStringLiteral("{srodek-12}");
            s.NumerInwentarzowy = QStringLiteral("ST/12");
            s.Nazwa = QStringLiteral("Koparka");
            s.KUP = Zl("3000");
            s.KorektaVAT = Zl("460");
            // Half of the correction, 460 × 0.5 = 230, is the part that had been included in costs
            // and so comes back as revenue.
            s.KorektaVATjakoPrzychod = Zl("230");
            s.WspolczynnikVATwKosztach = Zl("0.5");
            s.FakturaZakupu = bezFakturyZakupu ? nullptr : zakupSrodka;
            return true;
        };
    }
    TFaktura* zakupSrodka = nullptr;
    TFaktura* sprzedazSrodka = nullptr;
    bool bezFakturyZakupu = false;
};

TEST_F(SrodekTrwalyTest, KosztSprzedazyRazIKorektaVATJakoPrzychodNastepnegoMiesiaca)
{
    TMiesiacKsiazka* kwiecien = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    // Kind 0 of the candidates covers sales here. Listing changes nothing in the month; the list
    // is then handed to ZassijDoKsiazki, which adds the entries.
    TKandydaciZasysania k = KandydaciKsiazki(*kwiecien, 0);
    ASSERT_EQ(k.Nowe, (QList<TWoxCommonObject*> {sprzedazSrodka}));
    TZassijKsiazka s;
    ZassijDoKsiazki(*kwiecien, 0, k.Nowe, s);
    ASSERT_EQ(kwiecien->IleWpisow(), 1) << "the correction's revenue is not April's";
    TWpisKsiazki* w = wpis(kwiecien, 0);
    EXPECT_EQ(w->SprzedazHandlowa(), Zl("5000"));
    EXPECT_EQ(w->PozostalePrzychody(), Zl("1000"));
    EXPECT_EQ(w->PozostaleWydatki(), Zl("3000")) << "the cost of sale once, though the lines differ in kind";

    // May lists the sale again for its correction, books it uncounted and only once.
    TMiesiacKsiazka* maj = TMiesiacKsiazka::MiesiacRoku(2026, 5);
    TKandydaciZasysania km = KandydaciKsiazki(*maj, 0);
    ASSERT_EQ(km.Nowe, (QList<TWoxCommonObject*> {sprzedazSrodka}));
    TZassijKsiazka sm;
    ZassijDoKsiazki(*maj, 0, km.Nowe, sm);
    ASSERT_EQ(maj->IleWpisow(), 1);
    TWpisKsiazki* korekta = wpis(maj, 0);
    // The entry is dated on the 25th of the month after the sale, while the document date stays
    // that of the sale, 10 April.
    EXPECT_EQ(DateTimeToQDate(korekta->DataWpisu()), QDate(2026, 5, 25));
    EXPECT_EQ(DateTimeToQDate(korekta->DataDokumentu()), QDate(2026, 4, 10));
    EXPECT_EQ(korekta->PozostalePrzychody(), Zl("230"));
    // The document's identifier is left empty and the asset's is filled in instead. A check for an
    // earlier correction therefore cannot rely on the document's identifier.
    EXPECT_TRUE(korekta->GUID_Dokumentu().isEmpty());
    EXPECT_EQ(korekta->GUID_SrodkaTrwalego(), QStringLiteral("{srodek-12}"));
    EXPECT_EQ(korekta->NumerDokumentu(), sprzedazSrodka->Numer());
    EXPECT_EQ(korekta->OpisZdarzenia(),
              JoinScalarValues({QStringLiteral("korekta VAT nieodliczonego, a ujętego w KUP"), QStringLiteral(" · "),
                                PercentText(2, false, false, Zl("0.5"), Zl("1")), QStringLiteral("z"),
                                MoneyText(true, Zl("460")), QStringLiteral(" · "), QStringLiteral("środek trwały"),
                                QStringLiteral("ST/12")}));
    // A new entry has been added, yet the result does not report a change. Code that relies on
    // this flag will not notice a run that brought in nothing but corrections.
    EXPECT_FALSE(sm.Zmieniono) << "the correction entry is not counted";
    EXPECT_TRUE(KandydaciKsiazki(*maj, 0).Nowe.isEmpty());
    // The old candidate list is passed again on purpose. The repeat must be caught while booking
    // too, not just when candidates are listed.
    ZassijDoKsiazki(*maj, 0, km.Nowe, sm);
    EXPECT_EQ(maj->IleWpisow(), 1) << "a second run adds nothing";
}

TEST_F(SrodekTrwalyTest, WierszKorektyVATNaliczonego)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    TWynikZasysaniaVAT w;
    ZassijFaktureVAT(*m, *sprzedazSrodka, w);
    TWierszVAT* wiersz = nullptr;
    // The loop keeps the last matching row, so the correction is expected after any row that comes
    // from the sale itself.
    for (int i = 0; i < m->Wpisy()->Count(); ++i)
        if (auto* r = dynamic_cast<TWierszVAT*>(m->Wpisy()->GetItem(i)))
            wiersz = r;
    ASSERT_NE(wiersz, nullptr);
    EXPECT_EQ(wiersz->Kolumna(kv44), Zl("460"));
    // The row describes the purchase, with its identifier, number, supplier and issue date,
    // because it corrects the input VAT deducted there. Just the second date, 10 April 2026, comes
    // from the sale.
    EXPECT_EQ(wiersz->GUID_Dokumentu(), zakupSrodka->sGUID());
    EXPECT_EQ(wiersz->DowodSprzedazyZakupu(), QStringLiteral("FZ/ST/2021"));
    EXPECT_EQ(wiersz->KodKrajuISO(), QStringLiteral("PL"));
    EXPECT_EQ(wiersz->NrKontrahenta(), QStringLiteral("7740001454"));
    EXPECT_EQ(wiersz->NazwaKontrahenta(), QStringLiteral("Hurtownia Łęczycka"));
    EXPECT_EQ(DateTimeToQDate(wiersz->DataWystawieniaDokumentu()), QDate(2021, 6, 1));
    EXPECT_EQ(DateTimeToQDate(wiersz->DataSprzedazyZakupu()), QDate(2026, 4, 10));
    EXPECT_TRUE(wiersz->WierszNaliczonego());
    EXPECT_TRUE(wiersz->GetAutomatyczny());
    const int ile = m->Wpisy()->Count();

    TWynikZasysaniaVAT drugi;
    // Calls the correction step by itself, past the handling of the sale's own row, so the count
    // of earlier rows concerns the correction alone.
    DodajWierszKorektyVATSrodka(*m, *sprzedazSrodka, drugi);
    EXPECT_EQ(m->Wpisy()->Count(), ile) << "an equal row is not added twice";
    EXPECT_EQ(drugi.Wczesniej, 1);

    // From here the hook still recognises the asset but gives no purchase invoice. Without it
    // there is nothing to fill the row from, so a message is shown and the register stays as it
    // was.
    bezFakturyZakupu = true;
    TWynikZasysaniaVAT trzeci;
    DodajWierszKorektyVATSrodka(*m, *sprzedazSrodka, trzeci);
    EXPECT_EQ(m->Wpisy()->Count(), ile);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Nie jest możliwe zassanie korekty VAT. Nie podpięto środka trwałego z "
                                                 "dołączoną fakturą zakupową! \r\nFaktura sprzedaży środka trwałego: %1")
                                      .arg(sprzedazSrodka->Numer()));
}

TEST_F(SrodekTrwalyTest, WierszKorektyVATNaliczonegoTakzeDlaSprzedazyWKSEF)
{
    // the sale's own row comes from its FA(3); the purchase VAT correction does not depend on it
    sprzedazSrodka->SetMaBycKSEF(true);
    TMiesiacVAT* m = miesiac(2026, 4);
    TWynikZasysaniaVAT w;
    ZassijFaktureVAT(*m, *sprzedazSrodka, w);
    int korekty = 0;
    // Counts rows by the amount in column 44 instead of taking the last one, so a doubled
    // correction would be seen as well.
    for (int i = 0; i < m->Wpisy()->Count(); ++i)
        if (auto* r = dynamic_cast<TWierszVAT*>(m->Wpisy()->GetItem(i)); r && r->Kolumna(kv44) == Zl("460"))
            ++korekty;
    EXPECT_EQ(korekty, 1);
    TWynikZasysaniaVAT drugi;
    ZassijFaktureVAT(*m, *sprzedazSrodka, drugi);
    EXPECT_EQ(drugi.Wczesniej, 1) << "a second run adds nothing";
}

// ---- Kinds read from neighbouring areas ----

TEST_F(KsiegowanieDoKsiazkiTest, FakturyKSEFKsiegowaneBezposrednio)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    auto* k = new KsefBezposredniaZastepcza();
    k->dataPIT = EncodeDateTime(2026, 4, 7);
    auto* bezDaty = new KsefBezposredniaZastepcza();
    // Records of this class can be put into the invoice store because SetUp registered the class
    // for it.
    BazaFaktur()->AddItem(k);
    BazaFaktur()->AddItem(bezDaty);
    const QList<TWoxCommonObject*> rekordy {k, bezDaty};
    // The records are passed in explicitly. Kind 2 stands for invoices booked directly from KSeF.
    TKandydaciZasysania c = KandydaciKsiazki(*m, 2, &rekordy);
    ASSERT_EQ(c.Nowe, (QList<TWoxCommonObject*> {k})) << "without a PIT date a KSeF invoice never falls in a month";
    // The candidate list shows the KSeF number, while the finished entry carries the supplier's
    // invoice number, FT/9/2026.
    EXPECT_EQ(c.Numery, QStringList {QStringLiteral("5260001246-20260407-ABCDEF-01")});

    TZassijKsiazka s;
    ZassijDoKsiazki(*m, 2, c.Nowe, s);
    ASSERT_EQ(m->IleWpisow(), 1);
    TWpisKsiazki* w = wpis(m, 0);
    EXPECT_EQ(w->KosztUboczny(), Zl("250.56")) << "kind 4 on the cost side, rounded to grosze";
    EXPECT_EQ(w->NumerDokumentu(), QStringLiteral("FT/9/2026"));
    EXPECT_EQ(w->NazwaKontrahenta(), QStringLiteral("Dostawca Źródlany"));
    EXPECT_EQ(DateTimeToQDate(w->DataDokumentu()), QDate(2026, 4, 6));
    EXPECT_EQ(s.Ile[gzKoszty], 1) << "counted with the costs";
    ZassijDoKsiazki(*m, 2, c.Nowe, s);
    EXPECT_EQ(m->IleWpisow(), 1);
    // The booked record is now counted as earlier. The one without a date is not counted here
    // either, as it belongs to no month.
    EXPECT_EQ(KandydaciKsiazki(*m, 2, &rekordy).Wczesniejszych, 1);
}

TEST_F(KsiegowanieDoKsiazkiTest, DwaSpisyWMiesiacuIPytanieOSpisNaKoniec)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    SpisZastepczy a, b, pominiety;
    a.numer = QStringLiteral("SP/1");
    a.wartosc = Zl("1200");
    b.numer = QStringLiteral("SP/2");
    b.wartosc = Zl("300");
    pominiety.numer = QStringLiteral("SP/3");
    pominiety.wartosc = Zl("999");
    pominiety.ksiegowac = false;
    // Queued ahead of time for the question about the closing stock that the booking asks.
    // Agreeing is what lets the closing value be updated.
    odpowiedzi({true});
    TZassijKsiazka s;
    // The caller holds the lock around the whole booking here, while other tests call the same
    // function without one. Both ways have to work.
    m->Lock();
    ZassijDoKsiazki(*m, 9, {&a, &b, &pominiety}, s);
    m->Unlock();
    ASSERT_EQ(m->IleWpisow(), 2);
    EXPECT_EQ(wpis(m, 0)->Inne(), Zl("1200"));
    EXPECT_EQ(wpis(m, 1)->OpisZdarzenia(), QStringLiteral("spis z natury"));
    // The entry takes the day the stock-take was drawn up, not the stock date of 30 April, and
    // still belongs to the April month.
    EXPECT_EQ(DateTimeToQDate(wpis(m, 1)->DataWpisu()), QDate(2026, 5, 2));
    EXPECT_EQ(s.Ile[gzSpisy], 2);
    const QString pytanie = pokazane().last().text;
    EXPECT_TRUE(pytanie.startsWith(QStringLiteral("Czy zaktualizować wartość spisu z natury na koniec okresu?")));
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Ilość rozpoznanych spisów z natury: 2")));
    EXPECT_TRUE(pytanie.contains(QStringLiteral("W danym okresie powinien być jeden spis z natury")));
    // The sum of the booked stock-takes, 1200 + 300 = 1500. The one marked as not to be booked
    // would have raised it to 2499.
    EXPECT_EQ(m->Spis_Koniec(), Zl("1500"));

    // Again: nothing new, and with the closing stock already right no question.
    const int pytan = int(pokazane().size());
    ZassijDoKsiazki(*m, 9, {&a, &b}, s);
    EXPECT_EQ(m->IleWpisow(), 2);
    // No answer is queued for this run. The number of shown messages must stay the same, since the
    // closing value already equals 1500.
    EXPECT_EQ(int(pokazane().size()), pytan);
}

TEST_F(KsiegowanieDoKsiazkiTest, RachunkiUmowIDowodyPrzezHaki)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2026, 4);
    ZrodloKsiazkiZastepcze umowa, rachunek1, rachunek2, dowodAmortyzacji, dowodPoSprzedazy;
    // Checked before any hook is set: a kind is offered when its source area has provided a hook,
    // and the same call further down does contain 5 and 10.
    EXPECT_FALSE(RodzajeZasysaniaKsiazki().contains(5)) << "no contracts area, no bills";
    EXPECT_TRUE(KandydaciKsiazki(*m, 6, nullptr).Nowe.isEmpty());

    // Two bills of one contract paid in the same month are two entries.
    ZrodlaKsiazkiHooks.RachunkiUmowy = [&](TWoxCommonObject& u) {
        // An unknown contract gives an empty list rather than an error. Records are recognised by
        // address, which works because they live as locals for the whole test.
        return &u == &umowa ? QList<TWoxCommonObject*> {&rachunek1, &rachunek2} : QList<TWoxCommonObject*> {};
    };
    ZrodlaKsiazkiHooks.Rachunek = [&](TWoxCommonObject& o, TRachunekDoKsiazki& r) {
        if (&o != &rachunek1 && &o != &rachunek2)
            return false;
        const bool pierwszy = &o == &rachunek1;
        r.GUID = pierwszy ? QStringLiteral("{r1}") : QStringLiteral("{r2}");
        // Both bills carry the same contract identifier but different ones of their own. Telling
        // repeats apart by the contract alone would lose the second bill.
        r.GUID_Umowy = QStringLiteral("{umowa}");
        r.Numer = pierwszy ? QStringLiteral("R/1") : QStringLiteral("R/2");
        r.RodzajUmowy = QStringLiteral("zlecenia");
        r.NumerUmowy = QStringLiteral("U/4");
        r.NazwaKontrahenta = QStringLiteral("Jan Kowalski");
        r.DataZaplaty = EncodeDateTime(2026, 4, pierwszy ? 10 : 20);
        r.DoKsiazki = pierwszy ? Zl("1000") : Zl("500");
        return true;
    };
    ZrodlaKsiazkiHooks.Dowod = [&](TWoxCommonObject& o, TDowodDoKsiazki& d) {
        if (&o != &dowodAmortyzacji && &o != &dowodPoSprzedazy)
            return false;
        d.GUID = &o == &dowodAmortyzacji ? QStringLiteral("{dw1}") : QStringLiteral("{dw2}");
        d.Numer = &o == &dowodAmortyzacji ? QStringLiteral("DW/1") : QStringLiteral("DW/2");
        d.Tytul = QStringLiteral("Odpis amortyzacyjny");
        d.Typ = 1;
        d.DataDoPIT = d.DataWystawienia = d.DataZdarzenia = EncodeDateTime(2026, 4, 30);
        d.Kwota = Zl("420");
        d.GUID_SrodkaTrwalego = QStringLiteral("{srodek-3}");
        d.NazwaSrodka = QStringLiteral("Ciągnik");
        d.NumerInwentarzowy = QStringLiteral("ST/3");
        // Just one voucher gets a sale date. It is 14 February, before the voucher's own 30 April,
        // which is what makes that voucher be skipped.
        if (&o == &dowodPoSprzedazy)
            d.DataSprzedazySrodka = EncodeDateTime(2026, 2, 14);
        return true;
    };
    EXPECT_TRUE(RodzajeZasysaniaKsiazki().contains(5));
    EXPECT_TRUE(RodzajeZasysaniaKsiazki().contains(10));

    const QList<TWoxCommonObject*> umowy {&umowa};
    QList<TWoxCommonObject*> rachunki;
    // Contracts are first expanded into their bills through the hook, and the bills, not the
    // contracts, are passed as candidates.
    for (TWoxCommonObject* u : umowy)
        rachunki << ZrodlaKsiazkiHooks.RachunkiUmowy(*u);
    TKandydaciZasysania k = KandydaciKsiazki(*m, 5, &rachunki);
    ASSERT_EQ(k.Nowe.size(), 2);
    // The sum covers both candidates, 1000 + 500, before anything is booked.
    EXPECT_EQ(k.Suma, Zl("1500"));
    TZassijKsiazka s;
    ZassijDoKsiazki(*m, 5, k.Nowe, s);
    ASSERT_EQ(m->IleWpisow(), 2);
    EXPECT_EQ(wpis(m, 0)->GUID_Dokumentu(), QStringLiteral("{umowa}")) << "the contract is the source";
    EXPECT_EQ(wpis(m, 0)->OpisZdarzenia(), QStringLiteral("wynagrodzenie R/1 z umowy zlecenia U/4"));
    EXPECT_EQ(wpis(m, 1)->Wynagrodzenia(), Zl("500"));
    EXPECT_EQ(s.Ile[gzWynagrodzenia], 2);
    // Both entries share the contract's identifier, so this run shows that each bill is still
    // matched with its own entry.
    ZassijDoKsiazki(*m, 5, k.Nowe, s);
    EXPECT_EQ(m->IleWpisow(), 2) << "a second run adds nothing";
    EXPECT_EQ(KandydaciKsiazki(*m, 5, &rachunki).Wczesniejszych, 2);

    // Vouchers: depreciation into column 13; one dated after its asset's sale is skipped and told.
    TZassijKsiazka sd;
    // The voucher to be skipped comes first on purpose: passing it over must not stop the one
    // behind it from being booked.
    ZassijDoKsiazki(*m, 10, {&dowodPoSprzedazy, &dowodAmortyzacji}, sd);
    ASSERT_EQ(m->IleWpisow(), 3);
    TWpisKsiazki* d = wpis(m, 2);
    EXPECT_EQ(d->PozostaleWydatki(), Zl("420"));
    EXPECT_TRUE(d->Amortyzacja());
    EXPECT_EQ(d->GUID_SrodkaTrwalego(), QStringLiteral("{srodek-3}"));
    EXPECT_EQ(d->OpisZdarzenia(), QStringLiteral("Odpis amortyzacyjny Ciągnik"));
    // A fresh result object is used for the vouchers, so the count covers this run alone, and the
    // skipped voucher is not in it.
    EXPECT_EQ(sd.Ile[gzDowody], 1);
    // Searches all shown messages, so the test does not depend on the notice being the last one.
    // The voucher's number must appear in it.
    EXPECT_TRUE(std::any_of(pokazane().begin(), pokazane().end(), [](const platform::MessageRequest& r) {
        return r.text.startsWith(QStringLiteral("Pominąłem dowód wewnętrzny wystawiony po dacie sprzedaży środka trwałego")) &&
               r.text.contains(QStringLiteral("DW/2"));
    }));
}

} // namespace

#undef KDK_KLASA

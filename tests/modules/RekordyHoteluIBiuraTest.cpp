// Every record of the hotel and of the office registers keeps every field it publishes: each
// one set to a value of its own comes back from its stream in a new record of its class and,
// for a record with a store of its own, from that store closed and opened afresh.
#include "DokumentyFixture.h"
#include "PolaRekordow.h"

#include "core/woxRtti.h"
#include "core/woxStream.h"
#include "documents/woxFaVATmarza.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/woxDef_Reklamacje.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/office/wox_dm_Komis.h"
#include "modules/office/wox_dm_Poczta.h"
#include "modules/office/wox_dm_polisy.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace {

// The one test here covers hotel and office records together, so set-up registers the classes of
// all these modules before any store is opened, and tear-down removes every store the cases may
// have left open.
class RekordyHoteluIBiuraTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlaseKontrahenta();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujHotel();
        ZarejestrujDokumenty();
        ZarejestrujPolisy();
        ZarejestrujReklamacje();
        ZarejestrujKomis();
        ZarejestrujFakturyMarza();
        ZarejestrujPoczte();
        ZarejestrujKorespondencje();
        ZarejestrujSprawy();
        ZarejestrujTerminarz();
    }
    void TearDown() override
    {
        ZarejestrujHotel();   // empties the overbooking list
        // The list holds the store of every case below that has one, and also the archive of
        // reservations, which no case names. A case with a new store needs its number here, or its
        // records outlive the test.
        for (int numer : {BazaHoteluNumer, BazaArchiwumRezerwacjiNumer, BazaOfertHoteluNumer, BazaPokoiNumer, BazaRezerwacjiNumer,
                          BazaDokumentowNumer, BazaZamowienOgolnychNumer, BazaPolisNumer, BazaReklamacjiNumer, BazaKomisuNumer,
                          BazaZbiorowekNumer, BazaKorespondencjiNumer, BazaSprawNumer, BazaTerminarzaNumer})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        DokumentyTest::TearDown();
    }
};

// The stored, writable properties whose text differs between the two records.
QStringList rozne(TWoxBaseObject& wzor, TWoxBaseObject& odczytany)
{
    QStringList wynik;
    // The properties are taken from the class of the first record and read from both, so the two
    // must be of the same class.
    for (const TPropInfo* p : wzor.ClassType().Properties()) {
        // Left out are properties that cannot be set or are not stored, nested objects, whose
        // values are not compared here, and those that WlasnoscBazy picks out.
        if (!p->HasSetter() || !p->Stored || p->Kind == TPropKind::Object || polarekordow::WlasnoscBazy(*p))
            continue;
        // Values are compared as text, so two values that Tekst writes alike count as equal.
        const QString a = polarekordow::Tekst(*p, p->Read(wzor)), b = polarekordow::Tekst(*p, p->Read(odczytany));
        // The plus signs bind before the shift, so each difference becomes one entry, for example
        // "Rodzaj: USG -> " when the text came back empty. The pattern's value stands on the left.
        if (a != b)
            wynik << p->Name + QStringLiteral(": ") + a + QStringLiteral(" -> ") + b;
    }
    return wynik;
}

} // namespace

TEST_F(RekordyHoteluIBiuraTest, KazdePoleWracaZeStrumieniaIZBazy)
{
    // One row of the table. The factory is called twice for a record with a store, once for the
    // record and once for its pattern. The names in pomin are skipped by the two polarekordow
    // checks but not by rozne.
    struct Przypadek {
        const char* klasa;
        std::function<TWoxBaseObject*()> nowy;
        int numer;                           // 0: kept inside another record
        std::function<TBazaX1*()> baza;
        QStringList pomin;                   // names that write through another one
    };
    // The class name serves only to label failures, so it has to be kept in step with the factory
    // by hand. Rows with number 0 carry a null store function, which is never called because the
    // loop leaves such a case early.
    const Przypadek przypadki[] = {
        {"THotel", [] { return new THotel(); }, BazaHoteluNumer, BazaHotelu, {}},
        {"TPokoj", [] { return new TPokoj(); }, BazaPokoiNumer, BazaPokoi, {}},
        {"TRezerwacja", [] { return new TRezerwacja(); }, BazaRezerwacjiNumer, BazaRezerwacji, {}},
        {"TOfertaHotelu", [] { return new TOfertaHotelu(); }, BazaOfertHoteluNumer, BazaOfertHotelu, {}},
        {"TDanie", [] { return new TDanie(); }, 0, nullptr, {}},
        {"TDanieDoKuchni", [] { return new TDanieDoKuchni(); }, 0, nullptr, {}},
        {"TStolik", [] { return new TStolik(); }, 0, nullptr, {}},
        {"TWzorStolika", [] { return new TWzorStolika(); }, 0, nullptr, {}},
        {"TZbiorowka", [] { return new TZbiorowka(); }, BazaZbiorowekNumer, BazaZbiorowek, {}},
        {"TPozycjaZbiorowki", [] { return new TPozycjaZbiorowki(); }, 0, nullptr, {}},
        {"TKorespondencja", [] { return new TKorespondencja(); }, BazaKorespondencjiNumer, BazaKorespondencji, {}},
        {"TPolisa", [] { return new TPolisa(); }, BazaPolisNumer, BazaPolis, {}},
        {"TMikroSkladnik", [] { return new TMikroSkladnik(); }, 0, nullptr, {}},
        {"TObiektPolisy", [] { return new TObiektPolisy(); }, 0, nullptr, {}},
        {"TPolisaSamochod", [] { return new TPolisaSamochod(); }, 0, nullptr, {}},
        {"TPolisaDom", [] { return new TPolisaDom(); }, 0, nullptr, {}},
        // the six party marks follow the parties' own data when the case is written
        {"TSprawa", [] { return new TSprawa(); }, BazaSprawNumer, BazaSpraw,
         {QStringLiteral("_JestOrgan"), QStringLiteral("_JestDruga"), QStringLiteral("_JestTrzecia"), QStringLiteral("_JestSad"),
          QStringLiteral("_JestProkuratura"), QStringLiteral("_JestKomornik")}},
        {"TTerminarz", [] { return new TTerminarz(); }, BazaTerminarzaNumer, BazaTerminarza, {}},
        {"TDokument", [] { return new TDokument(); }, BazaDokumentowNumer, BazaDokumentow, {}},
        {"TZamowienieOgolne", [] { return new TZamowienieOgolne(); }, BazaZamowienOgolnychNumer, BazaZamowienOgolnych, {}},
        {"TReklamacja", [] { return new TReklamacja(); }, BazaReklamacjiNumer, BazaReklamacji, {}},
        // the buyer mark follows the buyer's own data when the record is written
        {"TKomis", [] { return new TKomis(); }, BazaKomisuNumer, BazaKomisu, {QStringLiteral("SaDAneNabywcy")}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.klasa);
        std::unique_ptr<TWoxBaseObject> rekord(p.nowy());
        ASSERT_NE(rekord, nullptr);
        QStringList utracone;
        // An exception fails only this case and the loop goes on with the next one. Only the
        // stream check is covered; an exception from the store part below would end the test.
        try {
            utracone = polarekordow::Utracone(*rekord, p.pomin);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_TRUE(utracone.isEmpty()) << utracone.join(QStringLiteral(", ")).toStdString();
        // A property still at its default would come back equal even if it were never written, so
        // the check above would prove nothing for it. This must follow Utracone, since nothing in
        // this loop sets the values itself.
        const QStringList niezmienione = polarekordow::Niezmienione(*rekord, p.pomin);
        EXPECT_TRUE(niezmienione.isEmpty()) << "not set: " << niezmienione.join(QStringLiteral(", ")).toStdString();
        if (p.numer == 0)
            continue;
        // a copy to compare with: the stored record goes with its store
        TwoxStream s;
        rekord->SaveToStream(s);
        // Writing leaves the position at the end of the data, so it has to go back to the start
        // before the pattern can read it.
        s.Seek(0);
        std::unique_ptr<TWoxBaseObject> wzor(p.nowy());
        wzor->LoadFromStream(s);
        // Ownership passes to the store, which deletes its records when it is deleted. If the
        // unique_ptr kept the record, it would be freed twice.
        auto* zapisany = rekord.release();
        p.baza()->AddItem(zapisany);
        // The GUID is copied before the store is deleted, because zapisany points to freed memory
        // after that.
        const QString guid = zapisany->sGUID();
        delete BazaX1WgNumeru(p.numer);
        TBazaX1* otwarta = p.baza();
        TWoxBaseObject* odczytany = nullptr;
        // Items are matched by GUID and not by position, and those that are not TWoxBaseObject are
        // passed over. With no match the pointer stays null and the assertion below ends the whole
        // test, including the cases still to come.
        for (int i = 0; i < otwarta->Count(); ++i)
            if (auto* o = dynamic_cast<TWoxBaseObject*>(otwarta->GetItem(i)); o && o->sGUID() == guid)
                odczytany = o;
        ASSERT_NE(odczytany, nullptr) << "not found in the store opened afresh";
        // The pattern went through the stream and the other record through the store, so a
        // difference here comes from the store. A value lost in both ways would look equal here;
        // Utracone is what reports it.
        EXPECT_EQ(rozne(*wzor, *odczytany), QStringList());
    }
}

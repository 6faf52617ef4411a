// The JPK file objects: the version chosen at creation, the structure's name, the default file
// name and its clock collision, the own company's data check and the validation offer.
#include "JpkFixture.h"

#include "core/woxDane.h"
#include "core/woxRtti.h"
#include "core/woxXML.h"
#include "jpk/ui/TeJPK.h"
#include "jpk/woxJPK.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Drives the file objects directly, without a window: an object is created by kind, bound to a VAT
// month, asked for its name and made to generate. The month decides the ID and the period, the
// period and the clock decide the file name, and the questions and refusals on the way are read
// from the messages the base fixture collects. Several cases set global hooks and have to clear
// them before they end.
class JpkObiekty : public JpkTest {};

TEST_F(JpkObiekty, CreateWersjaChoosesTheVersionAndOnlyVersions2And3Generate)
{
    firma();
    // Pairs of the kind asked for and the version expected: kind 1 gives version 2 and kind 2
    // gives version 3, while 0 and 3 lie outside the range and give 0, no version.
    const std::pair<int, int> tabela[] = {{1, 2}, {2, 3}, {0, 0}, {3, 0}};
    for (const auto& [kind, wersja] : tabela) {
        SCOPED_TRACE(kind);
        auto j = TJPK_V7::CreateWersja(kind);
        EXPECT_EQ(j->Wersja(), wersja);
        if (wersja == 0) {
            // Cleared so that the message checked below is this row's own.
            JpkKomunikaty::instance().shown.clear();
            TEksport_JPK e;
            // An object without a version can be created; it is preparing the export that stops,
            // with a message first.
            EXPECT_THROW(j->Przygotuj(e), std::exception);
            ASSERT_FALSE(teksty().isEmpty());
            EXPECT_EQ(teksty().last(), QStringLiteral("Nie wskazano wersji JPK_V7"));
        }
    }
}

// The fields are published by name over the typed stores at their indexes; Items, ID and Plik
// are the file object's own published properties.
TEST_F(JpkObiekty, TheFieldsArePublishedOverTheTypedStoresAtTheirIndexes)
{
    TJPK_FA j;
    const TwoxClass& klasa = j.ClassType();
    // One row ties a property name to a value and to a direct read of the store where that value
    // must land.
    struct Pole {
        const char* nazwa;
        QVariant wartosc;
        std::function<QVariant(const TJPK_FA&)> zMagazynu;
    };
    const TDateTime od = EncodeDateTime(2026, 1, 1), do_ = EncodeDateTime(2026, 1, 31);
    // Each type has its own store with its own numbering, so index 0 appears for the booleans, the
    // dates, the strings and the integer without a clash. Moving a field to another index breaks
    // its row here.
    const Pole pola[] = {
        {"Fiskalny", true, [](const TJPK_FA& o) { return QVariant(o.GetBoolean1(0)); }},
        {"Silent", true, [](const TJPK_FA& o) { return QVariant(o.GetBoolean1(1)); }},
        {"korektaEwidencji", true, [](const TJPK_FA& o) { return QVariant(o.GetBoolean1(2)); }},
        {"korektaDeklaracji", true, [](const TJPK_FA& o) { return QVariant(o.GetBoolean1(3)); }},
        {"OkresOd", od, [](const TJPK_FA& o) { return QVariant(o.GetDateTime(0)); }},
        {"OkresDo", do_, [](const TJPK_FA& o) { return QVariant(o.GetDateTime(1)); }},
        {"_Plik", QStringLiteral("/tmp/a.xml"), [](const TJPK_FA& o) { return QVariant(o.GetString(0)); }},
        {"Tresc", QStringLiteral("treść"), [](const TJPK_FA& o) { return QVariant(o.GetString(1)); }},
        {"Wersja", 3, [](const TJPK_FA& o) { return QVariant(o.GetInteger(0)); }},
    };
    for (const Pole& pole : pola) {
        SCOPED_TRACE(pole.nazwa);
        const TPropInfo* p = klasa.FindProperty(QString::fromLatin1(pole.nazwa));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->HasSetter());
        p->Set(j, *p, pole.wartosc);
        // The store is read past the property: a getter and a setter that shared the same wrong
        // index would agree with each other and pass the next line alone.
        EXPECT_EQ(pole.zMagazynu(j), pole.wartosc);
        EXPECT_EQ(p->Read(j), pole.wartosc);
    }
    EXPECT_EQ(j.GetPlik(), QStringLiteral("/tmp/a.xml")) << "Plik reads the stored name";

    TwoxTempList lista;
    const TPropInfo* items = klasa.FindProperty(QStringLiteral("Items"));
    ASSERT_NE(items, nullptr);
    // An object property travels in the QVariant as a TObject pointer, so the list has to be
    // wrapped as that base type.
    items->Set(j, *items, QVariant::fromValue<TObject*>(&lista));
    EXPECT_EQ(j.Items(), &lista);

    // The objects are held by the base type, so the ID read through the property must come from
    // the actual class. TJPK_V7 has no month bound here and gives the monthly name.
    const std::pair<std::unique_ptr<T_JPK>, QString> id[] = {
        {std::make_unique<TJPK_FA>(), QStringLiteral("JPK_FA")},
        {std::make_unique<TJPK_MAG>(), QStringLiteral("JPK_MAG")},
        {std::make_unique<TJPK_PKPIR>(), QStringLiteral("JPK_PKPIR")},
        {std::make_unique<TJPK_V7>(), QStringLiteral("JPK_V7M")},
    };
    for (const auto& [obiekt, nazwa] : id) {
        const TPropInfo* p = obiekt->ClassType().FindProperty(QStringLiteral("ID"));
        ASSERT_NE(p, nullptr);
        // The ID is worked out by the class, so it is published for reading only.
        EXPECT_FALSE(p->HasSetter());
        EXPECT_EQ(p->Read(*obiekt).toString(), nazwa);
    }
}

TEST_F(JpkObiekty, TheIdFollowsTheBoundMonthAndThePeriodIsTheMonth)
{
    auto j = TJPK_V7::CreateWersja(2);
    EXPECT_EQ(j->ID(), QStringLiteral("JPK_V7M"));
    // With the third argument true the ID changes from JPK_V7M to JPK_V7K, yet the period stays
    // this one month, 1 to 30 June, and not a quarter.
    TMiesiacVAT* m = miesiac(2026, 6, true);
    j->PodlaczMiesiac(m);
    EXPECT_EQ(j->ID(), QStringLiteral("JPK_V7K"));
    EXPECT_EQ(DateTimeToQDate(j->OkresOd()), QDate(2026, 6, 1));
    EXPECT_EQ(DateTimeToQDate(j->OkresDo()), QDate(2026, 6, 30));
}

TEST_F(JpkObiekty, TheDefaultNameLiesInTheMonthOfTheEndAndASecondInTheSameSecondStops)
{
    firma();
    TMiesiacVAT* m = miesiac(2026, 2);
    wpis(m, 8, "100", "23");
    m->AktualizujPolaJPK();
    auto j = TJPK_V7::CreateWersja(2);
    j->PodlaczMiesiac(m);
    j->SetOkresOd(EncodeDateTime(2025, 12, 1));  // an earlier start changes nothing of the folder
    const QString plik = j->GetPlik();
    // The parts are the ID, the start, the end and then the clock's date and time. The start is
    // December 2025 and the end 28 February 2026, and the folder 2026-02 follows the end.
    EXPECT_EQ(QFileInfo(plik).fileName(), QStringLiteral("JPK_V7M_20251201_20260228_20260310_093015.xml"));
    EXPECT_EQ(QFileInfo(plik).dir().dirName(), QStringLiteral("2026-02"));
    EXPECT_EQ(QFileInfo(plik).dir().absolutePath(), QDir(m->FolderJPK()).absolutePath());

    TEksport_JPK e;
    j->SetSilent(true);
    // Writes to the name GetPlik gave above; the existence check below relies on that name staying
    // fixed for the object.
    j->Generuj(e);
    EXPECT_TRUE(e.Wygenerowany);
    EXPECT_TRUE(QFileInfo::exists(plik));
    ASSERT_FALSE(teksty().isEmpty());
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Czy chcesz teraz zwalidować, zwizualizować albo zweryfikować "
                                                         "powstały plik JPK?")))
        << "silent objects still offer the validation";

    // A second object with the same month, start and clock second arrives at the same name, and
    // the file from the first one is already on the disk. GetPlik must stop with a message instead
    // of handing out a name that would overwrite it.
    auto drugi = TJPK_V7::CreateWersja(2);
    drugi->PodlaczMiesiac(m);
    drugi->SetOkresOd(EncodeDateTime(2025, 12, 1));
    JpkKomunikaty::instance().shown.clear();
    EXPECT_THROW(drugi->GetPlik(), std::exception);
    ASSERT_FALSE(teksty().isEmpty());
    EXPECT_TRUE(teksty().last().endsWith(QStringLiteral("Taki plik już istnieje. Być może jest problem z zegarem w komputerze?")));
}

// "Tak" to the offer after the file is made: the user hears whether the file is valid, in the
// JPK area's words, as the program's start sets them.
TEST_F(JpkObiekty, AValidationAskedForAfterGeneratingIsAnswered)
{
    firma();
    ZarejestrujOknaJPK();
    TMiesiacVAT* m = miesiac(2026, 3);
    wpis(m, 8, "100", "23");
    zamknij(m);
    auto j = TJPK_V7::CreateWersja(2);
    j->PodlaczMiesiac(m);
    JpkKomunikaty::instance().shown.clear();
    // One answer is queued, a yes, for the validation offer.
    odpowiedzi({true});
    TEksport_JPK e;
    j->Generuj(e);
    // The hook is global and was set for this case. It is cleared before the first ASSERT, which
    // would leave the function and carry the hook into later cases.
    XmlValidatedHook = nullptr;
    ASSERT_TRUE(e.Wygenerowany);
    ASSERT_GE(teksty().size(), 2);
    // The offer comes just before the answer, hence the last two messages; the ASSERT above makes
    // sure both exist.
    EXPECT_TRUE(teksty().at(teksty().size() - 2).startsWith(QStringLiteral("Czy chcesz teraz zwalidować")));
    const QString odpowiedz = teksty().last();
    // a file made without the declaration's instruction accepted (not for the office) is a draft:
    // the user reads why it would be refused
    EXPECT_TRUE(odpowiedz.startsWith(QStringLiteral("Plik nie jest zgodny ze schematem."))) << odpowiedz.toStdString();
    EXPECT_TRUE(odpowiedz.contains(QStringLiteral("Pouczenia"))) << odpowiedz.toStdString();
    EXPECT_TRUE(odpowiedz.contains(j->PlikUstalony())) << odpowiedz.toStdString();
}

TEST_F(JpkObiekty, EveryMissingCompanyFieldAsksToCompleteAndCancels)
{
    TUzytkownik* u = firma();
    int edycji = 0;
    EdytujUzytkownikaProc = [&](TUzytkownik&) { ++edycji; return true; };
    using Setter = void (TDane::*)(const QString&);
    // Pointers to the setters let one loop empty each required field in turn.
    const std::pair<const char*, Setter> pola[] = {{"NIP", &TDane::SetNIP},
                                                   {"Firma", &TDane::SetFirma},
                                                   {"KodUrzedu_VAT", &TDane::SetKodUrzedu_VAT},
                                                   {"KontaktDlaUrzedu", &TDane::SetKontaktDlaUrzedu},
                                                   {"EmailDlaUrzedu", &TDane::SetEmailDlaUrzedu}};
    for (const auto& [nazwa, ustaw] : pola) {
        SCOPED_TRACE(nazwa);
        // The copy is put back at the end of the round, so just one field is missing at a time.
        const auto kopia = TDane::CreateCopy(u->Dane());
        (u->Dane()->*ustaw)(QString());
        JpkKomunikaty::instance().shown.clear();
        odpowiedzi({true});
        TJPK_V7 j;
        // Even after a yes and a successful edit the check throws: the user has to start the
        // generation again.
        EXPECT_THROW(j.SprawdzDane(), std::exception);
        ASSERT_EQ(teksty().size(), 1);
        EXPECT_TRUE(teksty()[0].startsWith(QStringLiteral("Brakuje danych do wygenerowania JPK. Czy chcesz teraz uzupełnić dane?")));
        u->Dane()->CopyFrom(kopia.get());
    }
    EXPECT_EQ(edycji, 5) << "\"TAK!\" opens the editor each time";
    TJPK_V7 j;
    // With the last copy restored the full data passes, so the refusals above came from the
    // emptied fields.
    EXPECT_NO_THROW(j.SprawdzDane());
    // The lambda holds edycji by reference and must not outlive this function.
    EdytujUzytkownikaProc = nullptr;
}

} // namespace

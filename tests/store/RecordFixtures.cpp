/*
 * Supplies the record tests with item classes of several base kinds and the fixture they run on.
 * The class definitions bind field names to slots, and PrepareRecordClasses enters the classes
 * under their ids before a store is used. The statics of TTestDok belong to the whole process, so
 * SetUp puts them back for each test, then fixes the clock so that stamps and numbers can be
 * predicted.
 */
#include "RecordFixtures.h"

#include "core/woxDane.h"
#include "platform/Clock.h"

// The number is a slot among the fields of one kind, so Numer, Kwota and Data can all be 0. The
// accessors in the class use the same slots.
WOX_DEFINE_CLASS(TTestDok,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(Tytul, 1),
    WOX_GENERIC_CURRENCY(Kwota, 0),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_INTEGER(Pozycji, 5),
    WOX_GENERIC_TEXT(Opis, 7),
    WOX_GENERIC_WIDE(Uwagi, 0))
WOX_DEFINE_CLASS(TTestTowar, WOX_GENERIC_STRING(Nazwa, 0))
WOX_DEFINE_CLASS(TTestPakowany, WOX_GENERIC_TEXT(Tresc, 1))
WOX_DEFINE_CLASS(TTestBig, WOX_BIG_STRING(Marka, 0), WOX_BIG_CURRENCY(Cena, 30))
WOX_DEFINE_CLASS(TTestMega, WOX_MEGA_STRING(Pole, 250), WOX_MEGA_DATE(Termin, 3))
WOX_DEFINE_CLASS(TTestMikro, WOX_MIKRO_STRING(Nazwa, 0), WOX_MIKRO_BOOL(Flaga, 6))
WOX_DEFINE_CLASS(TTestBase, WOX_BIG_STRING(Opis, 0))
WOX_DEFINE_CLASS(TTestZamowienie)

TNumerowanie* TTestDok::Seria = nullptr;
int TTestDok::ZapisowSQL = 0;
bool TTestDok::SQLZawodzi = false;

TIndeks* TTestDok::BuildIndeks()
{
    TIndeks* ix = TwoxGenericItem::BuildIndeks();
    ix->Numer = Numer();
    ix->Tytul = Tytul();
    ix->Kwota = Kwota();
    ix->Data = Data();
    return ix;
}

TIndeks* TTestZamowienie::BuildIndeks()
{
    TIndeks* ix = TBaseItem::BuildIndeks();
    ix->Set_items1(Lista());
    return ix;
}

TNumerowanie* TTestDok::GetNumerowanie()
{
    if (!Seria)
        return TwoxGenericItem::GetNumerowanie();
    return Seria;
}

bool TTestDok::ZapiszDoSQL(quint8, bool, bool)
{
    // Counted before the throw, so a failed attempt counts too.
    ++ZapisowSQL;
    if (SQLZawodzi)
        throw Exception(QStringLiteral("baza SQL niedostępna"));
    return true;
}

void PrepareRecordClasses()
{
    PrepareStoreProcess();
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujKlasyPozycji();
    const std::pair<const TwoxClass*, quint16> classes[] = {
        {&TTestDok::StaticClass(), TestDokId},   {&TTestTowar::StaticClass(), TestTowarId},
        {&TTestBig::StaticClass(), TestBigId},   {&TTestMega::StaticClass(), TestMegaId},
        {&TTestMikro::StaticClass(), TestMikroId}, {&TTestBase::StaticClass(), TestBaseId},
        {&TTestPakowany::StaticClass(), TestPakowanyId}, {&TTestZamowienie::StaticClass(), TestZamowienieId},
    };
    // Registration lasts as long as the process and SetUp runs per test, so an id already known is
    // skipped.
    for (const auto& [cls, id] : classes)
        if (!FindClassById(id))
            ZarejestrujKlase(*cls, id, 0);
}

void RecordTest::SetUp()
{
    PrepareRecordClasses();
    StoreTest::SetUp();
    TTestDok::Seria = nullptr;
    TTestDok::ZapisowSQL = 0;
    TTestDok::SQLZawodzi = false;
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
}

void RecordTest::TearDown()
{
    platform::Clock::reset();
    StoreTest::TearDown();
}

int RecordTest::RecordsInFile(const QString& fileName)
{
    TBazaX1Info info;
    // -1 marks a failed analysis, apart from a file with 0 records.
    if (!AnalizujPlikX1(folder + fileName, info, 0))
        return -1;
    return info.ZnalezionychRekordow;
}

std::unique_ptr<TBazaX1> NewStore(const QString& fileName) { return OpenStore(fileName); }

#include "CommonFixtures.h"

#include "core/WoxFiles.h"
#include "core/woxIndeks.h"
#include "store/Wox_dm.h"

WOX_DEFINE_CLASS(TApkaDok,
    WOX_GENERIC_STRING(Numer, 0),
    WOX_GENERIC_STRING(Opis, 1),
    WOX_GENERIC_STRING(htmlUwagi, 2),
    WOX_GENERIC_BOOL(Zaplacono, 0),
    WOX_GENERIC_DATE(Data, 0),
    WOX_PROP_RO(Nazwa, Nazwa))
WOX_DEFINE_CLASS(TApkaPozycja, WOX_GENERIC_STRING(Nazwa, 0), WOX_GENERIC_INTEGER(Ilosc, 0))

QMap<int, QVariant> TTestUstawienia::values;

TApkaDok::TApkaDok(int mode, TwoxSimpleObject* owner) : TwoxGenericItem(mode, owner) {}

TApkaDok::~TApkaDok() = default;

TIndeks* TApkaDok::BuildIndeks()
{
    TIndeks* ix = TwoxGenericItem::BuildIndeks();
    ix->Numer = Numer();
    ix->Tytul = Opis();
    ix->Data = Data();
    ix->Set_items1(pozycje);
    return ix;
}

void ApkaRecordTest::SetUp()
{
    RecordTest::SetUp();
    for (const auto& [cls, id] : {std::pair{&TApkaDok::StaticClass(), ApkaDokId}, std::pair{&TApkaPozycja::StaticClass(), ApkaPozycjaId}})
        if (!FindClassById(id))
            ZarejestrujKlase(*cls, id, 0);
    // Stock templates come from the test data folder standing in for the program folder.
    qputenv("WOX_PROGRAM_DIR", QByteArray(WOX_SOURCE_DIR "/tests/store/data"));
    WoxFilesEnd();
    TTestUstawienia::values.clear();
    UstawieniaHooks.Create = [] { return new TTestUstawienia(); };
    ReleaseUstawienia();
    StoreServices().NazwaProgramu = [] { return QStringLiteral("woxvelto"); };
    StoreServices().NazwaTozsamosci = [] { return QStringLiteral("Firma"); };
    WspolneUslugi() = TWspolneUslugi();
    MailHooks = TMailHooks();
    store = NewStore(QStringLiteral("apka.wox"));
}

void ApkaRecordTest::TearDown()
{
    store.reset();
    ReleaseUstawienia();
    UstawieniaHooks.Create = nullptr;
    WspolneUslugi() = TWspolneUslugi();
    MailHooks = TMailHooks();
    // The next test finds its program folder and the folders under it anew.
    qunsetenv("WOX_PROGRAM_DIR");
    WoxFilesEnd();
    RecordTest::TearDown();
}

TApkaDok* ApkaRecordTest::newDok(const QString& numer)
{
    auto* dok = new TApkaDok();
    dok->SetNumer(numer);
    store->AddItem(dok);
    return dok;
}

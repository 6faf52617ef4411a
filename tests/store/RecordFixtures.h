#pragma once
// Record classes on the stored bases for the record tests: a document on the generic item
// with a numbering series, and counters of what its commits wrote.
#include "StoreFixtures.h"
#include "store/WoxGenericList.h"
#include "store/woxDef_Items.h"
#include "store/woxNumerowanie.h"

class TTestDok : public TwoxGenericItem {
    WOX_CLASS(TTestDok, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString Tytul() const { return GetString(1); }
    void SetTytul(const QString& v) { SetString(1, v); }
    Currency Kwota() const { return GetCurrency(0); }
    void SetKwota(Currency v) { SetCurrency(0, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }

    TIndeks* BuildIndeks() override;
    TNumerowanie* GetNumerowanie() override;
    bool ZapiszDoSQL(quint8 flags, bool showErrors, bool showCursor) override;

    // The series the documents of this class take their numbers from.
    static TNumerowanie* Seria;
    // Row writes seen, and a failure to raise on the next one.
    static int ZapisowSQL;
    static bool SQLZawodzi;
};

// A goods class whose changes make cached results out of date.
class TTestTowar : public TwoxGenericItem {
    WOX_CLASS(TTestTowar, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
};

// A class that keeps its long texts packed.
class TTestPakowany : public TwoxGenericItem {
    WOX_CLASS(TTestPakowany, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    bool KompresujDlugieTeksty() const override { return true; }
};

class TTestBig : public tWoxBigItem {
    WOX_CLASS(TTestBig, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;
};

class TTestMega : public TwoxMegaItem {
    WOX_CLASS(TTestMega, TwoxMegaItem)
public:
    using TwoxMegaItem::TwoxMegaItem;
};

class TTestMikro : public TWoxMikroItem {
    WOX_CLASS(TTestMikro, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;
};

class TTestBase : public TBaseItem {
    WOX_CLASS(TTestBase, TBaseItem)
public:
    using TBaseItem::TBaseItem;
};

// A document whose index holds its lines, as the program's orders and inventories do, with no
// texts of its own.
class TTestZamowienie : public TBaseItem {
    WOX_CLASS(TTestZamowienie, TBaseItem)
public:
    using TBaseItem::TBaseItem;
    TIndeks* BuildIndeks() override;
};

constexpr quint16 TestDokId = 31101;
constexpr quint16 TestTowarId = 31102;
constexpr quint16 TestBigId = 31103;
constexpr quint16 TestMegaId = 31104;
constexpr quint16 TestMikroId = 31105;
constexpr quint16 TestBaseId = 31106;
constexpr quint16 TestPakowanyId = 31107;
constexpr quint16 TestZamowienieId = 31108;

void PrepareRecordClasses();

class RecordTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Appended records of a store file (whole records, every version).
    int RecordsInFile(const QString& fileName);
};

// A store of the identity folder entered into nothing; the caller owns it.
std::unique_ptr<TBazaX1> NewStore(const QString& fileName);

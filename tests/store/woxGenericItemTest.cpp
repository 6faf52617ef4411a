// The generic item's typed stores: growth, the stored body and its header, the two older
// bodies, compressed long texts and wide strings, the copy and the index limit.
#include "RecordFixtures.h"

#include "core/woxCompress.h"
#include "core/woxTypes.h"
#include "core/woxISOdate.h"
#include "core/woxStrings.h"
#include "platform/Registry.h"
#include "store/woxBazaX1.h"

#include <bit>
#include <iterator>

namespace {

// Checks the typed stores of an item, which hold strings, integers, two sets of flags, amounts,
// dates and wide strings, both in memory and in the body written from them. Most tests fill a
// TTestDok, take its bytes with bodyOf, build a second item from them with readBody and compare
// what the getters answer, so writer and reader are tested as a pair. Bodies in the older layouts
// come from legacyBody. Where a file matters, a store is filled first and a second store is then
// opened on the same file name.
class GenericItemTest : public RecordTest {};

// The body an item writes (no marker, no type word).
QByteArray bodyOf(T_WoxBaseObject& o)
{
    TwoxStream s;
    o.SaveObject(s);
    return s.Data();
}

// Loads the body into a fresh item, so what the getters answer afterwards comes from the bytes or
// from defaults, not from values set earlier. The caller owns the item; it belongs to no store.
std::unique_ptr<TTestDok> readBody(const QByteArray& body)
{
    auto d = std::make_unique<TTestDok>(2, nullptr);
    TwoxStream s(body);
    d->LoadObject(s);
    return d;
}

TEST_F(GenericItemTest, StoresGrowOnlyForValuesThatAreNotDefault)
{
    TTestDok d(0, nullptr);
    EXPECT_EQ(d.GetString(40), QString());
    d.SetString(40, QString());
    d.SetInteger(3, 0);
    d.SetBoolean1(2, false);
    d.SetCurrency(1, Currency());
    d.SetDateTime(9, 0);
    // One sum covers the five stores because a count cannot be negative: it is 0 only when none of
    // the default values set above made its store grow.
    EXPECT_EQ(d.IleStringow() + d.IleIntegerow() + d.IleBoolean1() + d.IleCurrency() + d.IleDat(), 0);
    const qint32 ver = d.Znacznik_Ver();
    d.SetString(40, QStringLiteral("x"));
    // A store is as long as its highest index needs: index 40 gives slots 0 to 40, so 41, although
    // only one of them holds a text.
    EXPECT_EQ(d.IleStringow(), 41);
    EXPECT_EQ(d.Znacznik_Ver(), ver + 1);
    d.SetString(40, QStringLiteral("x"));
    EXPECT_EQ(d.Znacznik_Ver(), ver + 1) << "an equal value is no change";
    // A negative index is ignored in silence by the setter and reads back as empty, unlike an
    // index past the upper limit, which throws.
    d.SetString(-1, QStringLiteral("y"));
    EXPECT_EQ(d.GetString(-1), QString());
}

TEST_F(GenericItemTest, ManyNumbersReadInOnePassAnswerAsTheirGetters)
{
    using L = TwoxGenericItem;
    TTestDok d(0, nullptr);
    d.SetBoolean1(2, true);
    d.SetBoolean2(0, true);
    d.SetInteger(1, -7);
    d.SetCurrency(0, Currency::fromUnits(12345));
    d.SetCurrency(4, Currency::fromUnits(-1));
    d.SetCurrency(9, Currency::fromUnits(5));
    d.SetCurrency(9, Currency());   // back to none: no longer held
    d.SetCurrency(200, Currency::fromUnits(77));
    d.SetDateTime(1, 45000.25);
    d.SetDateTime(254, 1.5);
    // every kind, held and absent values, indexes beyond a store's length, the last index
    const quint16 klucze[] = {L::KluczLiczby(L::lFlaga1, 0),    L::KluczLiczby(L::lFlaga1, 2),   L::KluczLiczby(L::lFlaga1, 40),
                              L::KluczLiczby(L::lFlaga2, 0),    L::KluczLiczby(L::lInteger, 1),  L::KluczLiczby(L::lCurrency, 0),
                              L::KluczLiczby(L::lCurrency, 3),  L::KluczLiczby(L::lCurrency, 4), L::KluczLiczby(L::lCurrency, 9),
                              L::KluczLiczby(L::lCurrency, 200), L::KluczLiczby(L::lCurrency, 254), L::KluczLiczby(L::lData, 0),
                              L::KluczLiczby(L::lData, 1),      L::KluczLiczby(L::lData, 254)};
    // Results are matched to keys by position, so klucze and oczekiwane must keep the same order
    // and length. A key added to one needs its getter at the same place in the other. The check
    // takes the item as a parameter because it runs on the item in memory and on one read back
    // from its body.
    const auto sprawdz = [&](const TTestDok& r) {
        quint64 b[std::size(klucze)];
        r.GetLiczby(klucze, int(std::size(klucze)), b);
        // Each kind has its own way into 64 bits. An integer goes through quint32 first, so -7 is
        // expected as 4294967289 with the upper half zero, not sign-extended. An amount gives its
        // whole 64-bit units, and a date is compared by the bits of its double, so there is no
        // rounding to allow for.
        const quint64 oczekiwane[] = {
            quint64(r.GetBoolean1(0)),          quint64(r.GetBoolean1(2)),            quint64(r.GetBoolean1(40)),
            quint64(r.GetBoolean2(0)),          quint64(quint32(r.GetInteger(1))),    quint64(r.GetCurrency(0).units()),
            quint64(r.GetCurrency(3).units()),  quint64(r.GetCurrency(4).units()),    quint64(r.GetCurrency(9).units()),
            quint64(r.GetCurrency(200).units()), quint64(r.GetCurrency(254).units()), std::bit_cast<quint64>(r.GetDateTime(0)),
            std::bit_cast<quint64>(r.GetDateTime(1)), std::bit_cast<quint64>(r.GetDateTime(254))};
        for (size_t i = 0; i < std::size(klucze); ++i)
            EXPECT_EQ(b[i], oczekiwane[i]) << "key " << klucze[i];
        // Positions 7 and 8 of klucze are the amounts with index 4 (set to -1 unit) and 9 (set,
        // then cleared). A key inserted before them moves both, and these two checks must move
        // with it.
        EXPECT_EQ(b[7], quint64(-1)) << "a negative amount keeps its bits";
        EXPECT_EQ(b[8], 0u) << "a value set back to none";
    };
    sprawdz(d);
    // the same after the record is read back from its body
    sprawdz(*readBody(bodyOf(d)));
}

TEST_F(GenericItemTest, AnIndexAStoreCannotHoldIsRefusedAtTheSetter)
{
    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    auto* d = new TTestDok(0, nullptr);
    store->AddItem(d);
    // 254 is the last index a store takes. It makes a length of 255, the most that fits in the
    // single byte the body header keeps for each count; index 255 would need 256.
    EXPECT_THROW(d->SetString(255, QStringLiteral("x")), Exception);
    EXPECT_THROW(d->SetInteger(300, 1), Exception);
    EXPECT_NO_THROW(d->SetString(255, QString())) << "a default value needs no room";
    // The refused calls must leave nothing behind: the check comes before the store grows, so the
    // count is still 0.
    EXPECT_EQ(d->IleStringow(), 0);
    d->SetString(254, QStringLiteral("ostatni"));
    // The text was set after AddItem and no save is called here, so a second store on the same
    // file finds it only if the setter itself had the record written.
    auto again = NewStore(QStringLiteral("Dokumenty.wox"));
    again->Count();
    EXPECT_EQ(dynamic_cast<TTestDok*>(again->GetItem(0))->GetString(254), QStringLiteral("ostatni"));
}

TEST_F(GenericItemTest, HeaderCountsAndRoundTripOfEveryStore)
{
    TTestDok d(0, nullptr);
    d.Lock();
    for (int i = 0; i < 4; ++i)
        d.SetString(i, QStringLiteral("tekst %1 żółć").arg(i));
    d.SetInteger(5, -7);
    d.SetBoolean1(1, true);
    d.SetBoolean2(2, true);
    d.SetCurrency(0, Currency::fromUnits(123456));
    d.SetDateTime(1, 46188.5);
    d.SetWideString(0, QStringLiteral("szeroki 中文"));
    d.Unlock();
    const QByteArray body = bodyOf(d);
    // The header is 20 bytes: a mark of 12, then eight counts of one byte each. The size is
    // asserted first because the two checks below cut the body at fixed places.
    ASSERT_GE(body.size(), 20);
    // The counts after the mark are lengths, the highest index used plus one, not the number of
    // values set. One integer at index 5 gives 6, and the flag at index 2 of the second set gives
    // 3. The explicit sizes are needed because the counts end in a zero byte, where a plain C
    // string would stop.
    EXPECT_EQ(body.left(12), QByteArray("\xD7\xD7\x46\x4F\x52\x4D\x40\x54\xD7\x58\x33\xD7", 12));
    // B1, B2, strings, dates, integers, Currency, WideStrings, 0.
    EXPECT_EQ(body.mid(12, 8), QByteArray("\x02\x03\x04\x02\x06\x01\x01\x00", 8));

    auto read = readBody(body);
    EXPECT_EQ(read->GetString(3), QStringLiteral("tekst 3 żółć"));
    EXPECT_EQ(read->GetInteger(5), -7);
    EXPECT_TRUE(read->GetBoolean1(1));
    // Index 0 was not set, but it lies inside the stored length of 2, so it travels as a slot with
    // its default value.
    EXPECT_FALSE(read->GetBoolean1(0));
    EXPECT_TRUE(read->GetBoolean2(2));
    EXPECT_EQ(read->GetCurrency(0), Currency::fromUnits(123456));
    EXPECT_EQ(read->GetDateTime(1), 46188.5);
    EXPECT_EQ(read->GetWideString(0), QStringLiteral("szeroki 中文")) << "wide strings keep every character";
    // Writing the item just read must give the same bytes, which also covers the slots between the
    // set values that no getter above asks for.
    EXPECT_EQ(bodyOf(*read), body);
}

// An older body: the first string (or the mark and 21 strings), then 8 integers, 12 B2,
// 11 Currency, 11 B1 and 11 dates.
QByteArray legacyBody(bool withMark)
{
    TwoxStream s;
    const int strings = withMark ? 21 : 11;
    if (withMark)
        s.WriteRawString(QByteArray("\xFF\xFE\xFD\xFC", 4));
    // No counts are written in this layout. The reader knows only the fixed lengths, so one value
    // more or less in any of these runs shifts everything after it.
    for (int i = 0; i < strings; ++i)
        s.WriteString(QStringLiteral("s%1").arg(i));
    for (int i = 0; i < 8; ++i)
        s.WriteInteger(i * 10);
    // Only the last flag of the run is set, so a reader that stops one short or starts one late
    // gives a wrong answer at index 11. The second run of flags does the same with index 10.
    for (int i = 0; i < 12; ++i)
        s.WriteByte(i == 11 ? 1 : 0);
    for (int i = 0; i < 11; ++i)
        s.WriteCurrency(Currency::fromInt(i));
    for (int i = 0; i < 11; ++i)
        s.WriteByte(i == 10 ? 1 : 0);
    for (int i = 0; i < 11; ++i)
        s.WriteDateTime(46000 + i);
    return s.Data();
}

TEST_F(GenericItemTest, OlderBodiesReadBackWithTheirFixedLengths)
{
    struct Case {
        bool withMark;
        int strings;
    } cases[] = {{true, 21}, {false, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings);
        auto d = readBody(legacyBody(c.withMark));
        // The lengths come from the layout and not from the values: all 12 flags of the second set
        // are held although 11 of them are false, where setters alone would not have grown the
        // store for those.
        EXPECT_EQ(d->IleStringow(), c.strings);
        EXPECT_EQ(d->GetString(0), QStringLiteral("s0"));
        EXPECT_EQ(d->GetString(c.strings - 1), QStringLiteral("s%1").arg(c.strings - 1));
        EXPECT_EQ(d->IleIntegerow(), 8);
        EXPECT_EQ(d->GetInteger(7), 70);
        EXPECT_EQ(d->IleBoolean2(), 12);
        EXPECT_TRUE(d->GetBoolean2(11));
        EXPECT_EQ(d->IleCurrency(), 11);
        EXPECT_EQ(d->GetCurrency(10), Currency::fromInt(10));
        EXPECT_EQ(d->IleBoolean1(), 11);
        EXPECT_TRUE(d->GetBoolean1(10));
        EXPECT_EQ(d->IleDat(), 11);
        EXPECT_EQ(d->GetDateTime(10), 46010.0);
        // Written again, it takes the typed body.
        EXPECT_EQ(bodyOf(*d).left(2), QByteArray("\xD7\xD7", 2));
    }
}

TEST_F(GenericItemTest, OlderRecordsInAStoreFileLoad)
{
    TwoxStream file;
    file.WriteBuffer(HeaderBytes().constData(), HeaderBytes().size());
    const QByteArray body = legacyBody(false);
    TZnacznik m;
    m.Guid = TGUID::Create();
    m.SetGuidString(m.Guid.ToString());
    m.ClassId = TestDokId;
    m.Ver = 3;
    // The length counts the marker together with the body, but not the word written in front of
    // the marker.
    m.Length = qint32(sizeof m + body.size());
    file.WriteWord(-1);
    // The marker goes out as raw memory, so the field order and size of TZnacznik are the file
    // format itself. Changing the struct changes which files can be read.
    file.WriteBuffer(&m, sizeof m);
    file.WriteBuffer(body.constData(), body.size());
    WriteFileBytes(folder + QStringLiteral("Stare.wox"), file.Data());
    auto store = NewStore(QStringLiteral("Stare.wox"));
    ASSERT_EQ(store->Count(), 1);
    auto* d = dynamic_cast<TTestDok*>(store->GetItem(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Numer(), QStringLiteral("s0"));
    EXPECT_EQ(d->GetInteger(5), 50);
}

TEST_F(GenericItemTest, LongTextsAreCompressedBehindThePrefix)
{
    TTestDok d(0, nullptr);
    // 1024 characters is the longest text still stored as it stands; the text built below has
    // 1025, one past the limit.
    const QString plain(1024, QLatin1Char('a'));
    d.SetTekstSkompresowany(7, plain);
    EXPECT_EQ(d.GetString(7), plain);
    QString longText;
    // Each piece has 5 characters, so 205 pieces give exactly 1025. The cut after the loop keeps
    // that length if the piece is ever changed to one that overshoots.
    for (int i = 0; longText.size() < 1025; ++i)
        longText += QStringLiteral("ąbc%1 ").arg(i % 10);
    longText = longText.left(1025);
    ASSERT_EQ(longText.size(), 1025);
    d.SetTekstSkompresowany(7, longText);
    EXPECT_TRUE(d.GetString(7).startsWith(PrefiksTekstuSkompresowanego()));
    // The literal pins the start of the prefix. The check above compares with the program's own
    // function and would still pass if the prefix changed, although texts already stored carry the
    // old one.
    EXPECT_EQ(d.GetString(7).left(6), QStringLiteral("wox@PK"));

    auto read = readBody(bodyOf(d));
    // Loading leaves the packed text packed; it is expanded, and counted, when the accessor asks
    // for it. The zero must therefore be checked before that call.
    EXPECT_EQ(read->RozwinietychTekstow(), 0);
    EXPECT_EQ(read->GetTekstSkompresowany(7), longText);
    EXPECT_EQ(read->RozwinietychTekstow(), 1);
    // The growth is the difference between the expanded and the stored length. GetString gives the
    // stored form, prefix included, so it can be subtracted here.
    EXPECT_EQ(read->PrzyrostRozwinietych(), 1025 - read->GetString(7).size());
    // The property declared with the compressing accessor reads the text itself.
    EXPECT_EQ(read->ClassType().FindProperty(QStringLiteral("Opis"))->Read(*read).toString(), longText);
}

// Packing is advised for a store holding a long record of a packing class that was written
// without packed texts, once a day has passed since the last compaction.
TEST_F(GenericItemTest, PackingIsAdvisedForLongUnpackedRecordsOfPackingClasses)
{
    // Each row after the first changes one condition of the first row, so a failing row names the
    // condition that broke. The rows put the length limit between 4000 and 6000 characters and
    // show that one day since compaction is already enough.
    struct Case {
        const char* name;
        bool packingClass;
        int plainLength;      // a long text written as it stands
        int packedWide;       // a wide string long enough to be packed in the file
        int daysSinceCompaction;
        bool advised;
    } cases[] = {
        {"long unpacked record", true, 6000, 0, 2, true},
        {"compacted today", true, 6000, 0, 0, false},
        {"compacted yesterday", true, 6000, 0, 1, true},
        {"class that does not pack", false, 6000, 0, 2, false},
        {"short record", true, 4000, 0, 2, false},
        {"record read with a packed text", true, 6000, 600, 2, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QStringLiteral("Pakowanie%1.wox").arg(++n);
        {
            auto store = NewStore(file);
            TwoxGenericItem* item = c.packingClass ? static_cast<TwoxGenericItem*>(new TTestPakowany(0, nullptr))
                                                   : new TTestDok(0, nullptr);
            item->Lock();
            QString text;
            // The multiplication and remainder keep the numbers varied: 0, 7919, 15838 and so on,
            // with 2944 at i = 13. SetString stores the result as it is, without the packing that
            // SetTekstSkompresowany would do.
            for (int i = 0; text.size() < c.plainLength; ++i)
                text += QString::number(i * 7919 % 100003) + QLatin1Char(' ');
            item->SetString(2, text.left(c.plainLength));
            if (c.packedWide)
                item->SetWideString(0, QString(c.packedWide, QChar(0x017C)));
            item->Unlock();
            store->AddItem(item);
            store->AddItem(new TTestDok(0, nullptr));
            store->FreeAll();
        }
        auto store = NewStore(file);
        EXPECT_FALSE(store->ZalecaneZipowanie()) << "a store not read yet advises nothing";
        // The date of the last compaction is written before the records are read and the advice is
        // asked for, and is counted back from Now(), so the row's number of days holds on whatever
        // day the test runs.
        platform::Registry::currentUser().write(
            store->RegKey(), QStringLiteral("Kompaktowanie"),
            platform::Registry::Value::ofString(DateTimeToISO(1, Now() - c.daysSinceCompaction)));
        // Count makes the store read its file. The long record is the first of two, so the advice
        // must also survive the short record read after it.
        ASSERT_EQ(store->Count(), 2);
        EXPECT_EQ(store->ZalecaneZipowanie(), c.advised);
        // the store sums what its items expanded while being read
        EXPECT_EQ(store->BylyZipowane(), c.packedWide ? 1 : 0);
        EXPECT_EQ(store->ZyskNaZIP() > 0, c.packedWide > 0);
        store->FreeAll();
    }
}

TEST_F(GenericItemTest, WideStringsOver512CharactersAreCompressedInTheExtraPart)
{
    struct Case {
        int length;
        bool compressed;
    } cases[] = {{512, false}, {600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TTestDok d(0, nullptr);
        const QString text(c.length, QChar(0x017C));
        d.SetWideString(0, text);
        const QByteArray body = bodyOf(d);
        // The typed body is 20 bytes of header and nothing else; the extra part follows.
        const QByteArray extra = body.mid(20);
        // The extra part starts with a 32-bit number, copied out with memcpy because the bytes in
        // the array need not be aligned for a qint32. For a plain text it is the length in
        // characters; 0x7FFFFFFF in its place announces a compressed one.
        qint32 first = 0;
        std::memcpy(&first, extra.constData(), 4);
        if (c.compressed) {
            EXPECT_EQ(first, 0x7FFFFFFF);
        } else {
            EXPECT_EQ(first, 512);
            // 4 bytes of length and 512 characters of 2 bytes each make 1028, so nothing else
            // follows the text.
            EXPECT_EQ(extra.size(), 4 + 1024);
        }
        auto read = readBody(body);
        EXPECT_EQ(read->GetWideString(0), text);
        EXPECT_EQ(read->RozwinietychTekstow(), c.compressed ? 1 : 0);
    }
}

TEST_F(GenericItemTest, CopyKeepsTheTargetsValuesBeyondTheSource)
{
    TTestDok source(0, nullptr);
    for (int i = 0; i < 3; ++i)
        source.SetString(i, QStringLiteral("src%1").arg(i));
    source.SetCurrency(2, Currency::fromInt(9));
    TTestDok target(0, nullptr);
    for (int i = 0; i < 5; ++i)
        target.SetString(i, QStringLiteral("dst%1").arg(i));
    // The copy goes slot by slot over the length of the source: 0 to 2 are replaced, 3 and 4 stay.
    // Copying onto a used item therefore does not make it equal to the source.
    target.CopyDaneFrom(&source);
    EXPECT_EQ(target.GetString(0), QStringLiteral("src0"));
    EXPECT_EQ(target.GetString(2), QStringLiteral("src2"));
    EXPECT_EQ(target.GetString(3), QStringLiteral("dst3"));
    EXPECT_EQ(target.GetString(4), QStringLiteral("dst4"));
    EXPECT_EQ(target.GetCurrency(2), Currency::fromInt(9));
    // Neither item had an integer or a flag set, yet the copy leaves 8 and 12 slots, the fixed
    // lengths of the older bodies. A count above 0 after a copy does not mean that a value was
    // set.
    EXPECT_EQ(target.IleIntegerow(), 8) << "padded to the older lengths";
    EXPECT_EQ(target.IleBoolean2(), 12);
}

TEST_F(GenericItemTest, SearchTextsCoverStringsAndWideStrings)
{
    TTestDok d(0, nullptr);
    d.SetString(0, QStringLiteral("FV/1/2026"));
    d.SetString(3, QStringLiteral("Kowalski"));
    d.SetWideString(1, QStringLiteral("uwaga pilne"));
    QString text = QStringLiteral("stare");
    d.DodajTekstyWyszukiwania(text);
    // The text passed in is replaced, not extended: "stare" is gone. Strings come first, then wide
    // strings, and empty slots such as strings 1 and 2 leave no blank line.
    EXPECT_EQ(text, QStringLiteral("FV/1/2026\r\nKowalski\r\nuwaga pilne"));
    // The search ignores case and finds a part of a word, in both kinds of string; an empty search
    // text matches.
    EXPECT_TRUE(d.ZawieraTekst(QStringLiteral("kowal")));
    EXPECT_TRUE(d.ZawieraTekst(QStringLiteral("PILNE")));
    EXPECT_TRUE(d.ZawieraTekst(QString()));
    EXPECT_FALSE(d.ZawieraTekst(QStringLiteral("Nowak")));
}

TEST_F(GenericItemTest, PublishedPropertiesReadAndWriteTheirStores)
{
    TTestDok d(0, nullptr);
    const TwoxClass& cls = d.ClassType();
    cls.FindProperty(QStringLiteral("Pozycji"))->Write(d, 12);
    // Currency is no built-in QVariant type, so it has to be wrapped with fromValue, while the
    // plain integer above converts by itself.
    cls.FindProperty(QStringLiteral("Kwota"))->Write(d, QVariant::fromValue(Currency::fromInt(5)));
    EXPECT_EQ(d.GetInteger(5), 12);
    EXPECT_EQ(d.Kwota(), Currency::fromInt(5));
    EXPECT_EQ(cls.FindProperty(QStringLiteral("Pozycji"))->Kind, TPropKind::Integer);
    EXPECT_EQ(cls.FindProperty(QStringLiteral("Data"))->Kind, TPropKind::DateTime);
}

} // namespace

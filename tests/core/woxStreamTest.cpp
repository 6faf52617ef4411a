#include "CoreFixtures.h"

#include "core/woxObjectList.h"
#include "platform/CodePages.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// A store-like list: reading into it fills position and length.
class TTestStore : public T_woxList {
public:
    bool IsStore() const override { return true; }
    QString GetListName() const override { return QStringLiteral("Faktury"); }
};

QByteArray bytesOfString(const QByteArray& raw)
{
    TwoxBaseStream s;
    s.WriteRawString(raw);
    return s.Data();
}

} // namespace

TEST(StreamPrimitives, StringSizesFollowTheThreeForms)
{
    EXPECT_EQ(bytesOfString(QByteArray()), QByteArray("\x00\x00", 2));
    EXPECT_EQ(bytesOfString(QByteArray(30000, 'a')).size(), 30002);
    const QByteArray longForm = bytesOfString(QByteArray(30001, 'b'));
    ASSERT_EQ(longForm.size(), 2 + 4 + 30001);
    EXPECT_EQ(longForm.left(6), QByteArray("\xFF\xFF\x31\x75\x00\x00", 6));
    EXPECT_EQ(bytesOfString("ab\0cd"), QByteArray("\x02\x00" "ab", 4)) << "written up to the first NUL";

    TwoxBaseStream s;
    s.WriteString(QStringLiteral("Łódź"));
    s.WriteWord(-1);
    s.WriteInteger(3);
    s.WriteBuffer("xyz", 3);
    s.WriteWord(-7);   // any other negative length: empty
    s.WriteWideString(QStringLiteral("żółw"));
    s.WriteCurrency(Currency::fromUnits(-123456789));
    s.Seek(0);
    EXPECT_EQ(s.Data().mid(2, 4), QByteArray("\xA3\xF3\x64\x9F", 4)) << "Windows-1250 bytes";
    EXPECT_EQ(s.ReadString(), QStringLiteral("Łódź"));
    EXPECT_EQ(s.ReadString(), QStringLiteral("xyz"));
    EXPECT_EQ(s.ReadString(), QString());
    EXPECT_EQ(s.ReadWideString(), QStringLiteral("żółw"));
    EXPECT_EQ(s.ReadCurrency().units(), -123456789);
    EXPECT_THROW(s.ReadByte(), Exception);

    // A stored String holding a NUL reads up to it and goes on after its whole length; one that
    // runs past the end raises.
    TwoxBaseStream n;
    n.WriteWord(5);
    n.WriteBuffer("ab\0cd", 5);
    n.WriteWord(2);
    n.WriteBuffer("\0z", 2);
    n.WriteWord(9);
    n.WriteBuffer("krotki", 6);
    n.Seek(0);
    EXPECT_EQ(n.ReadString(), QStringLiteral("ab"));
    EXPECT_EQ(n.ReadString(), QString());
    EXPECT_THROW(n.ReadString(), Exception);
    n.Seek(0);
    EXPECT_EQ(n.ReadRawString(), QByteArray("ab"));
    const QByteArray pusty = n.ReadRawString();
    EXPECT_TRUE(pusty.isEmpty());
    EXPECT_FALSE(pusty.isNull()) << "a stored String cut to nothing by its NUL, not an absent one";

    TwoxBaseStream h;
    const QString secret = QStringLiteral("Hasło: zażółć gęślą jaźń 0123456789 ~!@#");
    h.WriteHashString(secret);
    h.Seek(0);
    EXPECT_NE(h.Data().mid(2), platform::encode(secret, platform::CodePage::Windows1250));
    EXPECT_EQ(ReadScrambledString(h), secret);
}

TEST(StreamPrimitives, LongWideStringsNeedTheCompressor)
{
    // the program's own compressor comes back afterwards, whatever happens here
    struct KeepCompressor {
        decltype(CompressTextHook) compress = CompressTextHook;
        decltype(DecompressTextHook) decompress = DecompressTextHook;
        ~KeepCompressor()
        {
            CompressTextHook = compress;
            DecompressTextHook = decompress;
        }
    } keep;
    TwoxStream s;
    s.WriteCompressedWideString(QString(512, QLatin1Char('x')));
    EXPECT_EQ(s.Size(), 4 + 1024);
    // without a compressor a long text cannot be written
    CompressTextHook = nullptr;
    DecompressTextHook = nullptr;
    EXPECT_THROW(s.WriteCompressedWideString(QString(513, QLatin1Char('x'))), Exception);

    CompressTextHook = [](const QString& t) { return t.toUtf8().left(10); };
    DecompressTextHook = [](const QByteArray& p) { return QString(513, QLatin1Char(p.at(0))); };
    TwoxStream c;
    c.WriteCompressedWideString(QString(513, QLatin1Char('y')));
    c.Seek(0);
    EXPECT_EQ(c.ReadInteger(), 0x7FFFFFFF);
    c.Seek(0);
    bool compressed = false;
    int saved = 0;
    QString text;
    c.ReadCompressedWideString(compressed, saved, text);
    EXPECT_TRUE(compressed);
    EXPECT_EQ(text, QString(513, QLatin1Char('y')));
    EXPECT_EQ(saved, 2 * 513 - 10);
}

TEST(StreamObjects, RecordLayoutWithBackpatchedMarker)
{
    TTestDoc doc;
    doc.SetNumer(QStringLiteral("FV/1"));
    doc.SetKwota(Currency::fromInt(12));
    TwoxStream s;
    s.WriteInteger(0x11223344);   // the record does not start at 0
    ASSERT_TRUE(s.WriteObject(&doc, true, 12, true));
    const QByteArray& b = s.Data();
    const int bodyLength = 2 + 4 + 8 + 8 + 4 + 1;
    ASSERT_EQ(b.size(), 4 + 2 + 128 + bodyLength);
    EXPECT_EQ(b.mid(4, 2), QByteArray("\xFF\xFF", 2));
    TZnacznik onWire;
    std::memcpy(&onWire, b.constData() + 6, 128);
    // The marker is packed: its fields go to the checks as values (+), not bound to references.
    EXPECT_EQ(+onWire.ClassId, TestDocId);
    EXPECT_EQ(+onWire.Position, 0);
    EXPECT_EQ(+onWire.Length, 128 + bodyLength);
    EXPECT_EQ(+onWire.Extra, 0);
    EXPECT_EQ(onWire.GuidString(), doc.sGUID());
    EXPECT_EQ(+onWire.Ver, doc.Znacznik_Ver());
    EXPECT_EQ(+onWire.Build, WoxBuildNumber);
    EXPECT_EQ(+onWire.BuildCheck, -WoxBuildNumber);
    EXPECT_EQ(b.mid(6 + 128, 6), QByteArray("\x04\x00" "FV/1", 6));
    EXPECT_EQ(+doc.Znacznik().Position, 6) << "in memory the marker keeps its offset";
    EXPECT_EQ(doc.LockCount(), 0);
}

TEST(StreamObjects, ObjectsReadBackEqualAndNilAndPlainRecords)
{
    TTestFaktura a;
    a.SetNumer(QStringLiteral("FV/2/12/2026"));
    a.SetData(EncodeDateTime(2026, 12, 2));
    a.SetKwota(Currency::fromUnits(1234567));
    a.SetLicznik(-4);
    a.SetZaplacony(true);
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(&a, true));
    EXPECT_FALSE(s.WriteObject(nullptr));
    s.WriteWord(0);                 // the "no object" record
    ASSERT_TRUE(s.WriteObject(&a)); // without a marker: the class id as type word
    s.Seek(0);

    TTestStore store;
    auto back = s.ReadObject(&store, true);
    ASSERT_TRUE(back);
    auto* f = dynamic_cast<TTestFaktura*>(back.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Numer(), a.Numer());
    EXPECT_EQ(f->Data(), a.Data());
    EXPECT_EQ(f->Kwota(), a.Kwota());
    EXPECT_EQ(f->Licznik(), -4);
    EXPECT_TRUE(f->Zaplacony());
    EXPECT_EQ(f->sGUID(), a.sGUID());
    EXPECT_EQ(f->ParentList(), &store);
    EXPECT_EQ(store.Count(), 0) << "the reader does not add";
    EXPECT_EQ(+f->Znacznik().Position, 2) << "fixed to the marker's offset in a store";
    EXPECT_GT(+f->Znacznik().Length, 0);

    const qint64 atNil = s.Position();
    EXPECT_EQ(s.ReadObject(&store), nullptr);
    EXPECT_EQ(s.Position(), atNil + 2);

    auto plain = s.ReadObject(nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(static_cast<TTestDoc*>(plain.get())->Numer(), a.Numer());
    EXPECT_TRUE(plain->Znacznik().IsEmpty()) << "a record without marker clears the marker";
}

TEST(StreamObjects, RecordStartingWithTheMarkerItself)
{
    TTestDoc doc;
    doc.SetNumer(QStringLiteral("M/1"));
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(&doc, true));
    TwoxStream bare(s.Data().mid(2));   // 0x26 0x7B first
    ASSERT_EQ(quint8(bare.Data().at(0)), 0x26);
    auto back = bare.ReadObject(nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<TTestDoc*>(back.get())->Numer(), QStringLiteral("M/1"));
}

TEST(StreamObjects, ExtraBytesAreSkipped)
{
    TTestDoc doc;
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(&doc, true));
    s.WriteBuffer("EXTRA", 5);
    s.WriteWord(0);
    QByteArray data = s.Data();
    qint32 extra = 5;
    std::memcpy(data.data() + 2 + 69, &extra, 4);
    TwoxStream r(data);
    ASSERT_TRUE(r.ReadObject(nullptr));
    EXPECT_EQ(r.ReadWord(), 0);
}

TEST(StreamObjects, UnknownClassIdCancelsNamingItAndCountsAnError)
{
    TwoxStream s;
    s.WriteWord(31999);
    s.Seek(0);
    T_woxList list;
    try {
        s.ReadObject(&list);
        FAIL() << "expected a cancel";
    } catch (const EAbort& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("31999"))) << e.Message().toStdString();
    }
    EXPECT_EQ(list.ErrorCount(), 1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StreamObjects, CutShortRecordsRaiseAndLeaveNothingBehind)
{
    TTestDoc doc;
    doc.SetNumer(QStringLiteral("FV/3"));
    TwoxStream full;
    ASSERT_TRUE(full.WriteObject(&doc, true));
    for (int cut : {1, 2 + 100, int(full.Size()) - 1}) {
        TwoxStream s(full.Data().left(cut));
        T_woxList list;
        EXPECT_THROW(s.ReadObject(&list), Exception) << cut;
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST(StreamObjects, FailedSaveOrLoadGivesTheReadLockBack)
{
    TTestDoc broken;
    broken.SetNumer(QStringLiteral("BOOM"));
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(&broken, true));
    s.Seek(0);
    EXPECT_THROW(s.ReadObject(nullptr), Exception);

    // A body that raises while written: later changes still commit.
    class TFailingDoc : public TTestDoc {
    public:
        void SaveToStream(TwoxStream&) const override { throw Exception(QStringLiteral("dysk pełny")); }
    };
    TFailingDoc failing;
    failing.Znacznik().ClassId = 0;
    TwoxStream w;
    EXPECT_THROW(w.WriteObject(&failing, true), Exception);
    EXPECT_EQ(failing.LockCount(), 0);
    EXPECT_EQ(failing.State(), TObjectState::Idle);
    failing.Lock();
    failing.SetNumer(QStringLiteral("po błędzie"));
    failing.Unlock();
    EXPECT_EQ(failing.commits, 1) << "a read lock left raised would keep this change from committing";
}

TEST(StreamObjects, UnregisteredAndZeroIdClasses)
{
    TTestUnregistered stray;
    stray.Znacznik().ClassId = 777;
    Boxes().clear();
    TwoxStream s;
    try {
        s.WriteObject(&stray, true);
        FAIL() << "expected a cancel";
    } catch (const EAbort& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("777"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TTestUnregistered")));
    }
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_EQ(Boxes().shown.first().kind, platform::MessageKind::Error);

    // registered with id 0: nothing is written
    static const TwoxClass zeroClass("TZeroId", &TWoxObject::StaticClass(), nullptr, 0, {});
    ZarejestrujKlase(zeroClass, 0, 1);
    struct TZeroObject : TWoxObject {
        const TwoxClass& ClassType() const override { return zeroClass; }
    } zero;
    TwoxStream z;
    EXPECT_FALSE(z.WriteObject(&zero, true));
    EXPECT_EQ(z.Size(), 0);
}

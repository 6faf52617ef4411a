#include "CoreFixtures.h"

#include "core/woxObjectList.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

TEST(ChangeTracking, NestedLocksCommitOnceAfterTheOuterUnlock)
{
    TTestDoc doc;
    const qint32 ver = doc.Znacznik_Ver();
    doc.Lock();
    doc.SetNumer(QStringLiteral("FV/1"));
    doc.Lock();
    doc.SetLicznik(3);
    doc.SetZaplacony(true);
    doc.Unlock();
    EXPECT_EQ(doc.commits, 0) << "the inner unlock must not commit";
    doc.SetNumer(QStringLiteral("FV/1"));   // same value: not a change
    doc.Unlock();
    EXPECT_EQ(doc.commits, 1);
    EXPECT_EQ(doc.Znacznik_Ver(), ver + 3);
    EXPECT_EQ(doc.ChangeCount(), 3);
    EXPECT_FALSE(doc.IsLocked());
}

TEST(ChangeTracking, ChangesWhileLoadingAreNotCounted)
{
    TTestDoc source;
    source.SetNumer(QStringLiteral("FV/7"));
    source.SetLicznik(9);
    TwoxStream stream;
    ASSERT_TRUE(stream.WriteObject(&source, true));
    stream.Seek(0);
    auto loaded = stream.ReadObject(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ChangeCount(), 0);
    EXPECT_FALSE(loaded->IsModified());
    EXPECT_EQ(loaded->Znacznik_Ver(), source.Znacznik_Ver()) << "the version comes from the marker alone";
    EXPECT_EQ(static_cast<TTestDoc*>(loaded.get())->commits, 0);
}

TEST(ChangeTracking, ReadLockNeverCommitsAndStatesCountOneChange)
{
    TTestDoc doc;
    doc.BeginRead();
    doc.SetNumer(QStringLiteral("A"));
    doc.EndRead();
    EXPECT_EQ(doc.commits, 0);

    TTestDoc skipped;
    skipped.SetPominiety(true);
    EXPECT_EQ(skipped.Znacznik_Ver(), 1);
    EXPECT_EQ(skipped.ChangeCount(), 1);
    EXPECT_TRUE(skipped.GetPominiety());

    TTestDoc deleted;
    deleted.SetUsuniety(true);
    const qint32 v = deleted.Znacznik_Ver();
    Boxes().clear();
    deleted.SetUsuniety(true);
    EXPECT_EQ(deleted.Znacznik_Ver(), v) << "deleting a deleted object changes nothing";
}

TEST(ChangeTracking, RestoringANegativeVersionStartsFromTheDate)
{
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    TTestDoc doc;
    doc.Quiet = true;
    doc.Znacznik().Ver = -5;
    ASSERT_TRUE(doc.GetUsuniety());
    doc.SetUsuniety(false);
    EXPECT_EQ(doc.Znacznik_Ver(), 20261214 + 1);
    platform::Clock::reset();
}

TEST(ChangeTracking, ChangedWithinHourNeedsAStoreAndNoCirculation)
{
    T_woxList list;
    TTestDoc doc;
    doc.Quiet = true;
    list.Add(&doc);
    doc.SetNumer(QStringLiteral("X"));
    EXPECT_TRUE(doc.ChangedWithinHour());
    doc.SetWprowadzonyDoObrotu(true);
    EXPECT_FALSE(doc.ChangedWithinHour());
    TTestDoc loose;
    loose.SetNumer(QStringLiteral("X"));
    EXPECT_TRUE(loose.HasNoStore());
    EXPECT_FALSE(loose.ChangedWithinHour()) << "a record outside any list";
}

TEST(Guid, WrittenTextKeepsTheIdentity)
{
    TTestDoc doc;
    const QString guid = QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    doc.SetsGUID(guid.toLower());
    EXPECT_EQ(doc.sGUID(), guid) << "the next read must not make a fresh GUID";
    EXPECT_EQ(doc.GetGUID().ToString(), guid);
    EXPECT_THROW(doc.SetsGUID(QStringLiteral("FV/12/2026")), Exception);
    EXPECT_THROW(doc.SetsGUID(QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950}")), Exception);
    EXPECT_EQ(doc.sGUID(), guid) << "a refused text leaves the GUID as it was";
    doc.SetsGUID(QString());
    EXPECT_EQ(doc.sGUID(), guid);
}

TEST(Guid, MadeOnFirstNeedAndParsedFromText)
{
    TTestDoc doc;
    EXPECT_TRUE(doc.Znacznik().Guid.IsNull());
    const QString first = doc.sGUID();
    EXPECT_TRUE(IsGUIDText(first));
    EXPECT_EQ(doc.sGUID(), first);
    EXPECT_EQ(first, first.toUpper());

    TTestDoc parsed;
    parsed.Znacznik().SetGuidString(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(parsed.GetGUID().ToString(), QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
}

TEST(Marker, LayoutAndTexts)
{
    TZnacznik m;
    EXPECT_TRUE(m.IsEmpty());
    m.SetNumerText(QStringLiteral("FV/123/12/2026"));
    EXPECT_EQ(m.NumerText(), QStringLiteral("FV/123/12/"));
    m.SetNumerText(QStringLiteral("Zażółć"));
    EXPECT_EQ(m.NumerText(), QStringLiteral("Zażółć"));
    const auto* bytes = reinterpret_cast<const quint8*>(&m);
    EXPECT_EQ(bytes[114], 6);
    EXPECT_EQ(bytes[115], 'Z');
    m.SetGuidString(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    m.ClassId = 4028;
    m.Stamp = EncodeDateTime(2026, 12, 14, 8, 5);
    EXPECT_EQ(ZnacznikText(m), QStringLiteral("{11111111-2222-3333-4444-555555555555} 4028 14-12-2026 08:05"));
    EXPECT_FALSE(m.IsValid()) << "no length yet";
    m.Length = 130;
    EXPECT_TRUE(m.IsValid());
}

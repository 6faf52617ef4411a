// Fixed-size families: the micro item's two string forms and Boolean blocks, the big and mega
// slots and their limits, the base item's party record and inner list, the goods-or-service line.
#include "RecordFixtures.h"

#include "core/woxDane.h"

#include <QFile>
#include <QVector>
#include <functional>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Checks that what a record writes is what it reads back, at two levels: roundTrip passes a bare
// body through a memory stream, while the store cases go through a file and a second store opened
// on it. Slot limits are probed by setting an index just past the end and watching that the
// version mark does not move. Damaged input is read in a child process, because that check lowers
// the address space limit of the process it runs in.
class DefItemsTest : public RecordTest {};

// Saves the body of o and loads it into a new object that shares nothing with it, so any state the
// reader needs, such as the micro item's string form, must come from the bytes. A body that is not
// read to its end fails here, whichever field caused it.
template <class T>
std::unique_ptr<T> roundTrip(T& o)
{
    TwoxStream s;
    o.SaveObject(s);
    auto read = std::make_unique<T>(2, nullptr);
    TwoxStream in(s.Data());
    read->LoadObject(in);
    EXPECT_EQ(in.Position(), in.Size()) << "the whole body is read";
    return read;
}

QByteArray microBody(TWoxMikroItem& o)
{
    TwoxStream s;
    o.SaveObject(s);
    return s.Data();
}

TEST_F(DefItemsTest, MicroBooleansLiveInTwoBlocksAndStopAtSix)
{
    TTestMikro m(0, nullptr);
    m.SetMikroBoolean(4, true);
    // Index 4 lands in element 1 of BlokA and must leave element 0 alone.
    EXPECT_EQ(m.BlokA()[1], 1);
    EXPECT_EQ(m.BlokA()[0], 0);
    const qint32 ver = m.Znacznik_Ver();
    m.SetMikroBoolean(7, true);
    EXPECT_FALSE(m.GetMikroBoolean(7));
    EXPECT_EQ(m.Znacznik_Ver(), ver) << "an index past six is no change";
    m.SetMikroBoolean(0, true);
    m.SetMikroBoolean(6, true);
    auto read = roundTrip(m);
    // Checks all seven indices, so a flag that leaked into a neighbour would show as well.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(read->GetMikroBoolean(i), i == 0 || i == 4 || i == 6) << i;
}

TEST_F(DefItemsTest, MicroWritesFourStringsUntilALaterOneIsFilled)
{
    TTestMikro m(0, nullptr);
    m.SetMikroString(0, QStringLiteral("a"));
    m.SetMikroString(3, QStringLiteral("d"));
    m.SetMikroInteger(2, 9);
    m.SetMikroCurrency(3, Currency::fromInt(4));
    m.SetMikroDateTime(3, 46000);
    // Only strings 0 to 3 are in use, so this is the short form: 3 + 2 + 2 + 3 + 84 = 94 bytes. An
    // empty string still takes its two length bytes.
    const QByteArray shortBody = microBody(m);
    // 4 strings ("a", "", "", "d"), 12 + 4 + 32 + 4 + 32 bytes of fixed blocks.
    EXPECT_EQ(shortBody.size(), (2 + 1) + 2 + 2 + (2 + 1) + 84);
    EXPECT_FALSE(m.DlugieTeksty());

    // String 4 is the first one the short form has no room for, so filling it switches the item to
    // the long form.
    m.SetMikroString(4, QStringLiteral("x"));
    EXPECT_TRUE(m.DlugieTeksty());
    const QByteArray longBody = microBody(m);
    // The long body opens with these six bytes, where the short one starts with its first string.
    EXPECT_EQ(longBody.left(6), QByteArray("\x04\x00\xFF\xFE\xFD\xFC", 6));
    auto read = roundTrip(m);
    EXPECT_TRUE(read->DlugieTeksty());
    EXPECT_EQ(read->GetMikroString(4), QStringLiteral("x"));
    EXPECT_EQ(read->GetMikroString(3), QStringLiteral("d"));
    EXPECT_EQ(read->GetMikroInteger(2), 9);
    EXPECT_EQ(read->GetMikroCurrency(3), Currency::fromInt(4));
    EXPECT_EQ(read->GetMikroDateTime(3), 46000.0);

    // The target starts in the short form. If the copy took over the strings but not the form,
    // string 6 would be lost at the next save.
    TTestMikro copy(0, nullptr);
    TTestMikro source(0, nullptr);
    source.SetMikroString(6, QStringLiteral("szósty"));
    copy.CopyDaneFrom(&source);
    EXPECT_EQ(roundTrip(copy)->GetMikroString(6), QStringLiteral("szósty")) << "the copy keeps the long form";
}

TEST_F(DefItemsTest, BigAndMegaSlotsRoundTripAndIgnoreIndicesPastTheirRange)
{
    TTestBig b(0, nullptr);
    b.SetString(2, QStringLiteral("ogólny"));
    // Index 30 is the last big string; 31, below, is ignored on writing and reads as empty.
    b.SetBigString(30, QStringLiteral("ostatni"));
    b.SetBigInteger(0, 5);
    b.SetBigBoolean(17, true);
    // One negative unit, -0.0001, the smallest step below zero: it would vanish if the amount were
    // rounded on its way through the stream.
    b.SetBigCurrency(30, Currency::fromUnits(-1));
    b.SetBigDateTime(1, 46001);
    const qint32 ver = b.Znacznik_Ver();
    b.SetBigString(31, QStringLiteral("x"));
    EXPECT_EQ(b.Znacznik_Ver(), ver);
    EXPECT_EQ(b.GetBigString(31), QString());
    b.SetWideString(0, QStringLiteral("na końcu"));
    auto rb = roundTrip(b);
    EXPECT_EQ(rb->GetString(2), QStringLiteral("ogólny"));
    EXPECT_EQ(rb->GetBigString(30), QStringLiteral("ostatni"));
    EXPECT_EQ(rb->GetBigInteger(0), 5);
    EXPECT_TRUE(rb->GetBigBoolean(17));
    EXPECT_EQ(rb->GetBigCurrency(30), Currency::fromUnits(-1));
    EXPECT_EQ(rb->GetBigDateTime(1), 46001.0);
    EXPECT_EQ(rb->GetWideString(0), QStringLiteral("na końcu"));

    TTestMega m(0, nullptr);
    m.SetMegaString(250, QStringLiteral("z"));
    // Index 251 is out of range, so the write is dropped and the read gives 0.
    m.SetMegaInteger(251, 5);
    EXPECT_EQ(m.GetMegaInteger(251), 0);
    m.SetMegaDateTime(3, 46002);
    m.SetMegaCurrency(100, Currency::fromInt(7));
    auto rm = roundTrip(m);
    EXPECT_EQ(rm->GetMegaString(250), QStringLiteral("z"));
    EXPECT_EQ(rm->GetMegaDateTime(3), 46002.0);
    EXPECT_EQ(rm->GetMegaCurrency(100), Currency::fromInt(7));
    // Pole is read through the class's property table, not by a direct getter, and must show
    // string 250 as loaded.
    EXPECT_EQ(rm->ClassType().FindProperty(QStringLiteral("Pole"))->Read(*rm).toString(), QStringLiteral("z"));
}

TEST_F(DefItemsTest, RecordsOfEachBaseRoundTripThroughAStore)
{
    auto store = NewStore(QStringLiteral("Rozne.wox"));
    auto* mik = new TTestMikro(0, nullptr);
    auto* big = new TTestBig(0, nullptr);
    auto* mega = new TTestMega(0, nullptr);
    auto* base = new TTestBase(0, nullptr);
    // The records join the store while still empty, so the setters below commit to the file as
    // they run.
    store->AddItem(mik);
    store->AddItem(big);
    store->AddItem(mega);
    store->AddItem(base);
    mik->SetMikroString(5, QStringLiteral("mikro"));
    big->SetBigString(3, QStringLiteral("duży"));
    mega->SetMegaString(200, QStringLiteral("mega"));
    auto* dane = dynamic_cast<TDane*>(base->GetOdbiorca());
    ASSERT_NE(dane, nullptr);
    // Party, text and line are changed under one lock and committed together at Unlock.
    base->Lock();
    // The party record is changed in place and then handed back through SetOdbiorca.
    dane->SetFirma(QStringLiteral("Firma Kowalski"));
    base->SetOdbiorca(dane);
    base->SetBigString(0, QStringLiteral("opis"));
    base->Lista()->AddItem(NowaPozycjaTowarUsluga(QStringLiteral("Usługa"), QString(), QStringLiteral("h"),
                                                  Currency::fromInt(100), Currency::fromInt(2), Currency::fromInt(23)));
    base->Unlock();

    auto again = NewStore(QStringLiteral("Rozne.wox"));
    ASSERT_EQ(again->Count(), 4);
    // Records are found by GUID, so the check does not depend on the order in which the store
    // lists them.
    EXPECT_EQ(dynamic_cast<TTestMikro*>(again->ZnajdzWgGUID(mik->sGUID()))->GetMikroString(5), QStringLiteral("mikro"));
    EXPECT_EQ(dynamic_cast<TTestBig*>(again->ZnajdzWgGUID(big->sGUID()))->GetBigString(3), QStringLiteral("duży"));
    EXPECT_EQ(dynamic_cast<TTestMega*>(again->ZnajdzWgGUID(mega->sGUID()))->GetMegaString(200), QStringLiteral("mega"));
    auto* rb = dynamic_cast<TTestBase*>(again->ZnajdzWgGUID(base->sGUID()));
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->GetBigString(0), QStringLiteral("opis"));
    EXPECT_EQ(dynamic_cast<TDane*>(rb->GetOdbiorca())->Nazwa(), QStringLiteral("Firma Kowalski"));
    ASSERT_EQ(rb->Lista()->ItemCount(), 1);
    // 100 times 2 gives 200, worked out from the line as it was read back.
    EXPECT_EQ(SumaWartosciPozycji(rb->Lista()), Currency::fromInt(200));
}

// Every published field of each stored record class, set to a value that is not its default,
// comes back equal from a fresh store: a field shown and edited but never stored would not.
TEST_F(DefItemsTest, EveryPublishedFieldOfEachRecordClassSurvivesAFreshStore)
{
    // A record class left out of this list is not checked, so a new one has to be added here.
    const TwoxClass* klasy[] = {&TTestDok::StaticClass(),  &TTestTowar::StaticClass(),    &TTestBig::StaticClass(),
                                &TTestMega::StaticClass(), &TTestMikro::StaticClass(),    &TTestBase::StaticClass(),
                                &TTestPakowany::StaticClass(), &TGenTowarUsluga::StaticClass()};
    // Makes the test value for a property from its kind and a running number. The same arguments
    // give the same value, so the reading loop can rebuild what was written without keeping it. An
    // invalid QVariant means the property is skipped.
    auto wartosc = [](const TPropInfo& p, int n) -> QVariant {
        if (p.Name == QLatin1String("sGUID"))   // the record's identity, not one of its fields
            return {};
        switch (p.Kind) {
        case TPropKind::Integer: return 7 + n;
        // Larger than 32 bits can hold, so a field cut to an Integer would come back different.
        case TPropKind::Int64: return qlonglong(70000000000LL + n);
        case TPropKind::Float:
        // The half is exact in binary, so the value can be compared for equality after the round
        // trip.
        case TPropKind::DateTime: return 46000.5 + n;
        case TPropKind::Currency: return QVariant::fromValue(Currency::fromUnits(123456 + n));
        case TPropKind::Boolean: return true;
        case TPropKind::String:
            // a link to another record holds that record's GUID
            return p.Name.contains(QLatin1String("GUID"))
                       ? QStringLiteral("{%1-BBBB-CCCC-DDDD-EEEEEEEEEEEE}").arg(10000000 + n)
                       : QStringLiteral("wartość %1 ąę").arg(n);
        default: return {};
        }
    };
    auto store = NewStore(QStringLiteral("Wszystkie.wox"));
    QVector<QPair<const TwoxClass*, QString>> zapisane;
    int pol = 0;
    for (const TwoxClass* klasa : klasy) {
        auto* o = dynamic_cast<TWoxObject*>(klasa->Create(0, nullptr));
        ASSERT_NE(o, nullptr) << klasa->Name().toStdString();
        int n = 0;
        // n grows only for properties that pass the filter. The reading loop below must keep the
        // same filter and order, or the expected values shift. Since n differs from field to
        // field, two swapped numbers or texts are caught too.
        for (const TPropInfo* p : klasa->Properties())
            if (p->HasSetter() && p->Stored && wartosc(*p, 0).isValid())
                p->Write(*o, wartosc(*p, ++n));
        pol += n;
        // Added after the values are set, so the setters run on a loose record and do not write to
        // the file.
        store->AddItem(o);
        zapisane.append({klasa, o->sGUID()});
    }
    // Guards against an empty pass: with no published properties both loops would check nothing
    // and succeed.
    EXPECT_GT(pol, 20) << "the classes publish their fields";

    auto again = NewStore(QStringLiteral("Wszystkie.wox"));
    ASSERT_EQ(again->Count(), int(std::size(klasy)));
    for (const auto& [klasa, guid] : zapisane) {
        SCOPED_TRACE(klasa->Name().toStdString());
        auto* o = dynamic_cast<TWoxObject*>(again->ZnajdzWgGUID(guid));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(&o->ClassType(), klasa);
        int n = 0;
        for (const TPropInfo* p : klasa->Properties())
            if (p->HasSetter() && p->Stored && wartosc(*p, 0).isValid())
                EXPECT_EQ(p->Read(*o), wartosc(*p, ++n)) << p->Name.toStdString();
    }
}

TEST_F(DefItemsTest, GoodsOrServiceLine)
{
    TGenTowarUsluga line(0, nullptr);
    EXPECT_EQ(line.StawkaVAT(), Currency::fromInt(23));
    // The default VAT rate of 23 is part of construction and must not count as a change.
    EXPECT_EQ(line.ChangeCount(), 0);
    line.SetCena(Currency::fromUnits(100050));   // 10.005
    line.SetIlosc(Currency::fromInt(1));
    // 10.005 times 1 is rounded to two places, with the half going up: 10.01, or 100100 units.
    EXPECT_EQ(line.GetWartosc(), Currency::fromUnits(100100));
    EXPECT_FALSE(line.DlugieTeksty());
    line.SetGUID_Magazyn(QStringLiteral("{A}"));
    EXPECT_TRUE(line.DlugieTeksty()) << "string 4 needs the long form";
    line.SetNazwa(QStringLiteral("Śruba"));
    line.SetEAN(QStringLiteral("590"));
    TIndeks* ix = line.GetIndeks();
    EXPECT_EQ(ix->Tytul, QStringLiteral("Śruba"));
    EXPECT_EQ(ix->Numer, QStringLiteral("590"));
    EXPECT_EQ(ix->Kwota, Currency::fromUnits(100050));
    ASSERT_NE(FindClassById(GenTowarUslugaClassId), nullptr);
    EXPECT_EQ(FindClassById(GenTowarUslugaClassId)->Class(), &TGenTowarUsluga::StaticClass());

    TwoxObjectList list;
    // 3.3333 times 3 is 9.9999, which rounds to 10.00, or 100000 units.
    std::unique_ptr<TGenTowarUsluga> a(NowaPozycjaTowarUsluga(QStringLiteral("a"), QString(), QString(),
                                                              Currency::fromUnits(33333), Currency::fromInt(3), Currency()));
    TTestMikro other(0, nullptr);
    list.Add(a.get());
    // Not a goods-or-service line, so the sum must pass over it.
    list.Add(&other);
    EXPECT_EQ(SumaWartosciPozycji(&list), Currency::fromUnits(100000));
    // The list is declared first and so destroyed last. It has to let go of both objects, which
    // belong to the unique_ptr and the stack, before they are gone.
    list.ForgetItem(a.get());
    list.ForgetItem(&other);
}

// A list count with no bytes behind it: word -32768 and the 32-bit count 2^31-1, then six
// bytes (12 in all).
QByteArray countWithoutItems()
{
    // A null entry takes one word, so the six bytes at the end could hold three entries at most,
    // against the 2147483647 claimed.
    TwoxStream s;
    s.WriteWord(-32768);
    s.WriteInteger(0x7FFFFFFF);
    const char rest[6] = {};
    s.WriteBuffer(rest, 6);
    return s.Data();
}

// VmHWM is the high-water mark of resident memory, which does not fall when memory is freed. It
// therefore still shows a large allocation after the failed read has released it. Answers 0 if the
// file or the line is missing.
qint64 peakResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

qint64 addressSpaceBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The first field of statm is the total program size in pages, hence the factor.
    return f.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// Reads a damaged count from a plain list and from a base item's inner list with the address
// space held to 1 GiB above what the process has: trusting the count fails to allocate.
// Answers 0 when both are refused as damaged records and the peak resident memory grew less
// than 50 MB.
WOX_TEST_CHILD(lista_licznik_bez_danych)
{
    // Comes before the first measurement and the limit, so that memory used to set up the classes
    // is not charged to the reads.
    PrepareRecordClasses();
    const qint64 peakBefore = peakResidentKiB();
    const rlim_t cap = rlim_t(addressSpaceBytes() + (qint64(1) << 30));
    // Soft and hard limit are both lowered, and an ordinary process cannot raise the hard one
    // again; one more reason to run this in a child.
    const rlimit lim{cap, cap};
    if (::setrlimit(RLIMIT_AS, &lim) != 0)
        return 9;
    const QByteArray damaged = countWithoutItems();
    if (damaged.size() != 12)
        return 8;
    int code = 0;
    // Runs one read and turns its outcome into a code: failure if it succeeded, failure + 1 for
    // another error, failure + 2 when memory ran out. The expected refusal leaves code alone, so
    // an earlier failure is kept unless a later read fails too.
    const auto refused = [&](const std::function<void()>& read, int failure) {
        try {
            read();
            code = failure;
        } catch (const Exception& e) {
            if (!e.Message().contains(QStringLiteral("Uszkodzony zapis listy")))
                code = failure + 1;
        } catch (const std::bad_alloc&) {
            code = failure + 2;
        }
    };
    refused([&] {
        TWoxList list;
        TwoxStream in(damaged);
        list.LoadFromStream(in, QStringLiteral("Pozycje"));
    }, 10);
    refused([&] {
        TTestBase proto(0, nullptr);
        TwoxStream body;
        // A base item's body has its party record ahead of the inner list. Valid party fields
        // bring the reader to the damaged count, so the refusal comes from the list and not from
        // an earlier field.
        body.WriteDaneFields(*dynamic_cast<TDane*>(proto.GetOdbiorca()));
        body.WriteBuffer(damaged.constData(), damaged.size());
        TTestBase read(2, nullptr);
        TwoxStream in(body.Data());
        read.LoadFromStream(in);
    }, 20);
    // Checked only when both reads were refused, so that a more exact code is not overwritten.
    if (code == 0 && peakResidentKiB() - peakBefore >= 50 * 1024)
        code = 30;
    return code;
}

TEST_F(DefItemsTest, AListCountBeyondItsBytesIsADamagedRecord)
{
    EXPECT_EQ(testenv::runChild(QStringLiteral("lista_licznik_bez_danych"), {}), 0)
        << "10-12: plain list, 20-22: inner list of a base item (read, other error, out of memory); 30: memory";

    // Counts the bytes can hold are read as before, items or null entries.
    TwoxStream s;
    // Three null entries of one word each match the count. They are read to the end of the stream,
    // but none becomes an item.
    ZapiszLicznikListy(s, 3);
    for (int i = 0; i < 3; ++i)
        s.WriteWord(0);
    TWoxList list;
    TwoxStream in(s.Data());
    list.LoadFromStream(in, QStringLiteral("Pozycje"));
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(in.Position(), in.Size());
}

} // namespace

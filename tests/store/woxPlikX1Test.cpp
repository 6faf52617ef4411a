// The store file: header bytes, count words, the scan over damaged files, the analyser's
// report and the tools that work on single markers.
#include "StoreFixtures.h"

#include "core/woxPulaRekordow.h"
#include "core/woxZnaki.h"
#include "platform/Secrets.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace {

const QString guidA = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
const QString guidB = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PlikX1Test : public StoreTest {};

TEST_F(PlikX1Test, EmptyStoreFileHoldsTheHeaderAndEmptyListOnly)
{
    auto store = OpenStore(QStringLiteral("Pusta.wox"));
    ASSERT_TRUE(store->PrzygotujPlik());
    const QByteArray bytes = ReadFileBytes(folder + QStringLiteral("Pusta.wox"));
    ASSERT_GE(bytes.size(), 17);
    // The mark takes 12 bytes and the format code one more. The explicit length is needed because
    // the code is a zero byte, which would otherwise end the literal.
    EXPECT_EQ(bytes.left(13), QByteArray("WOXLIST@2011\0", 13));
    EXPECT_EQ(bytes.mid(13, 4), QByteArray(4, '\0'));
    // 540 bytes plus every header string at 2 bytes and its stored length.
    TwoxStream s(bytes);
    s.Seek(17);
    qint64 strings = 0;
    // ReadRawString moves past both the stored length and the text, so the difference in positions
    // is the number of bytes a string occupies in the file.
    for (int i = 0; i < 4; ++i) {
        const qint64 before = s.Position();
        s.ReadRawString();
        strings += s.Position() - before;
    }
    EXPECT_EQ(bytes.mid(17, 2), QByteArray(2, '\0')) << "no password: the two bytes 00 00";
    EXPECT_EQ(bytes.size(), 540 + strings);
    // An empty list is a two-byte word and a four-byte integer, both zero.
    EXPECT_EQ(bytes.right(6), QByteArray(6, '\0'));

    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(folder + QStringLiteral("Pusta.wox"), info, 0));
    EXPECT_EQ(info.ZnalezionychRekordow, 0);
    // The final six bytes are the list count, and the recorded header end lies five bytes before
    // them: 6 + 5 = 11.
    EXPECT_EQ(info.KoniecNaglowka, bytes.size() - 11);   // 5 bytes before the zero block ends
    // The ID is the file name without its extension, in lower case.
    EXPECT_EQ(info.Naglowek.ID, QStringLiteral("pusta"));
}

TEST_F(PlikX1Test, CountWordsFollowTheEncoding)
{
    struct Case {
        int n;
        qint16 word;
        qint32 big;
    };
    // Up to 32767 the word is the count itself. From 32768 to 65535 it is 32767 - n, so 40000
    // gives -7233 and 65535 gives -32768. Beyond that the word stays at -32768 and the integer
    // carries the count. A word of -32768 is therefore ambiguous until the integer is read: zero
    // there means 65535.
    const Case cases[] = {{0, 0, 0},           {1, 1, 0},           {32767, 32767, 0}, {32768, -1, 0},
                          {40000, -7233, 0},   {65535, -32768, 0},  {65536, -32768, 65536},
                          {70000, -32768, 70000}};
    for (const Case& c : cases) {
        TwoxStream s;
        ZapiszLicznikListy(s, c.n);
        // Both parts are written for small counts too, so the list that follows starts at a fixed
        // distance.
        ASSERT_EQ(s.Size(), 6);
        s.Seek(0);
        EXPECT_EQ(s.ReadWord(), c.word) << c.n;
        EXPECT_EQ(s.ReadInteger(), c.big) << c.n;
        s.Seek(0);
        EXPECT_EQ(CzytajLicznikListy(s), c.n);
    }
}

TEST_F(PlikX1Test, HeaderStringsRoundTripLongOnesAndTheOldFormat)
{
    TX1Naglowek h;
    h.Stanowisko = QString(31000, QLatin1Char('x'));
    h.NazwaProgramu = QStringLiteral("woxvelto");
    h.WersjaProgramu = QStringLiteral("2026.6.15 1597");
    h.InstalacjaID = QStringLiteral("{ID}");
    h.ID = QStringLiteral("faktury");
    h.WersjaBazy = 42;
    TwoxStream s;
    ZapiszNaglowekX1(s, h);
    s.Seek(0);
    TX1Naglowek back;
    QByteArray code;
    ASSERT_TRUE(CzytajNaglowekX1(s, back, code));
    EXPECT_EQ(back.Stanowisko, h.Stanowisko);
    EXPECT_EQ(back.NazwaProgramu, h.NazwaProgramu);
    EXPECT_EQ(back.WersjaProgramu, h.WersjaProgramu);
    // The joiner leaves out an empty field with its TAB: the fields behind it move forward.
    EXPECT_EQ(back.WersjaWindows, QStringLiteral("faktury"));
    EXPECT_EQ(back.ID, QString());
    // The database version is not shifted with the text fields: it comes back as 42 although one
    // of them was empty.
    EXPECT_EQ(back.WersjaBazy, 42);

    // "WOXLIST@2006": the password follows the format code directly.
    QByteArray old = s.Data();
    old.replace(0, 12, "WOXLIST@2006");
    // Offsets 0 to 11 hold the mark and 12 the format code. Removing 13 to 16 takes out the four
    // bytes that stand before the password in the newer layout.
    old.remove(13, 4);
    TwoxStream o(old);
    ASSERT_TRUE(CzytajNaglowekX1(o, back, code));
    EXPECT_EQ(back.WersjaBazy, 42);
    QByteArray other = s.Data();
    other.replace(0, 12, "WOXLIST@1999");
    TwoxStream w(other);
    // An unknown year in the mark makes the reader refuse the header.
    EXPECT_FALSE(CzytajNaglowekX1(w, back, code));
}

// Three versions of one GUID, a skipped record, a torn tail: one current record.
QByteArray damagedFixture()
{
    QByteArray file = HeaderBytes();
    file += RecordBytes(guidA, 1, QStringLiteral("FV/1"));
    file += RecordBytes(guidA, 2, QStringLiteral("FV/1 popr."));
    // Two raw bytes and seven letters make the nine that the report must locate. The escape \x37
    // ends before the g because g is not a hexadecimal digit.
    file += QByteArray("\x13\x37garbage", 9);
    file += RecordBytes(guidA, 3, QStringLiteral("FV/1 ost."));
    // The last argument marks the record as skipped. Its version 9 is higher than 3, yet it must
    // not become the current one.
    file += RecordBytes(guidA, 9, QStringLiteral("pominięty"), StoreRekordId, true);
    // The cut leaves the marker readable but the body incomplete, so version 10 is found and then
    // rejected as reaching too far.
    file += RecordBytes(guidA, 10, QString(200, QLatin1Char('u'))).left(150);
    return file;
}

TEST_F(PlikX1Test, DamagedFileLoadsItsLastWholeVersion)
{
    const QString path = folder + QStringLiteral("Dokumenty.wox");
    WriteFileBytes(path, damagedFixture());
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, axObiekty));
    // Versions 1, 2, 3, 9 and 10 are counted; the garbage is not. One of them becomes current and
    // four are set aside, which the next checks confirm.
    EXPECT_EQ(info.ZnalezionychRekordow, 5);
    ASSERT_EQ(info.Znaczniki.size(), 1);
    // The marker is packed: its fields go to the checks as values (+), not bound to references.
    EXPECT_EQ(+info.Znaczniki[0].Ver, 3);
    ASSERT_EQ(info.ZnacznikiZbedne.size(), 4);
    // The remarks run parallel to the set-aside markers. The two superseded versions have empty
    // remarks, and the skipped and torn ones give their reason.
    EXPECT_EQ(info.UwagiZbednych, (QStringList{QString(), QString(), QStringLiteral("pominięty"), QStringLiteral("za daleki")}));
    EXPECT_EQ(+info.ZnacznikiZbedne[0].Ver, 1);
    EXPECT_EQ(+info.ZnacznikiZbedne[3].Ver, 10);
    ASSERT_EQ(info.Obiekty.size(), 1);
    auto* rec = dynamic_cast<TStoreRekord*>(info.Obiekty[0]);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Numer(), QStringLiteral("FV/1 ost."));
    // The torn record was cut to 150 bytes, so the end of the whole records lies exactly that far
    // before the end of the file.
    EXPECT_EQ(info.KoniecCalychRekordow, info.RozmiarPliku - 150) << "known size stops before the torn record";

    const QStringList report = RaportAnalizy(info).split(QStringLiteral("\r\n"));
    ASSERT_GE(report.size(), 20);
    EXPECT_EQ(report[0], QStringLiteral("Dokumenty.wox\t(WOXLIST@2011)"));
    // the folder and the kind of its drive
    const QString folderPliku = QFileInfo(path).absolutePath() + QStringLiteral("\t");
    ASSERT_TRUE(report[1].startsWith(folderPliku)) << report[1];
    // The kind of drive depends on the machine running the test, so any of the five names is
    // accepted.
    const QStringList rodzajeDyskow{QStringLiteral("dysk wymienny"), QStringLiteral("dysk stały"), QStringLiteral("dysk sieciowy"),
                                    QStringLiteral("napęd CD-ROM"), QStringLiteral("dysk ulotny RAM")};
    EXPECT_TRUE(rodzajeDyskow.contains(report[1].mid(folderPliku.size()))) << report[1];
    EXPECT_TRUE(report[2].startsWith(QStringLiteral("Rozmiar pliku: "))) << report[2];
    EXPECT_TRUE(report[2].endsWith(QStringLiteral("\twczytano 100%"))) << report[2];
    EXPECT_TRUE(report.contains(QStringLiteral("Znaczników: 1\t+ pominiętych: 4")));
    EXPECT_TRUE(report.contains(QStringLiteral("- wczytano obiektów: 1")));
    // The nine bytes between the second and the third record hold no record.
    const qint64 garbageAt = HeaderBytes().size() + RecordBytes(guidA, 1, QStringLiteral("FV/1")).size() +
                             RecordBytes(guidA, 2, QStringLiteral("FV/1 popr.")).size();
    // The expected position is the sum of the header and the first two records, computed with the
    // same builders that wrote the file.
    ASSERT_EQ(info.Nieczytelne.size(), 1);
    EXPECT_EQ(info.Nieczytelne[0].Pozycja, garbageAt);
    EXPECT_EQ(info.Nieczytelne[0].Dlugosc, 9);
    EXPECT_TRUE(report.contains(QStringLiteral("Błędów: 1")));
    EXPECT_TRUE(report.contains(QStringLiteral("ID: test")));
    EXPECT_TRUE(report.contains(QStringLiteral("Wersja bazy: 0"))) << "an empty date is left out";
    EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("C. Tabele 1 + 4 = 5 metadanych (")); }));
    EXPECT_TRUE(report.contains(QStringLiteral(" "))) << "blank separator lines";
    EXPECT_TRUE(report.contains(QStringLiteral("Użytkownik: jan@biuro\t{INST}")));
    // The objects were created because of axObiekty and are released by this call; the store
    // opened next loads its own.
    info.ZwolnijObiekty();

    // The store itself: one object, of the last whole version.
    auto store = OpenStore(QStringLiteral("Dokumenty.wox"));
    EXPECT_EQ(store->Count(), 1);
    // The store's known size also stops before the torn tail and not at the physical end of the
    // file.
    EXPECT_EQ(store->ZnanyRozmiar(), info.RozmiarPliku - 150);
}

TEST_F(PlikX1Test, KeepFirstFlagIgnoresLaterVersions)
{
    const QString path = folder + QStringLiteral("a.wox");
    WriteFileBytes(path, HeaderBytes() + RecordBytes(guidA, 1, QStringLiteral("a")) + RecordBytes(guidA, 2, QStringLiteral("b")) +
                             RecordBytes(guidA, 3, QStringLiteral("c")));
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, axPierwszy));
    // With axPierwszy the first record of a GUID stays current, and later ones are not even listed
    // as redundant.
    ASSERT_EQ(info.Znaczniki.size(), 1);
    EXPECT_EQ(+info.Znaczniki[0].Ver, 1);
    EXPECT_TRUE(info.ZnacznikiZbedne.isEmpty());
    // The same result object is used again, so its first marker must now come from the new scan.
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_EQ(+info.Znaczniki[0].Ver, 3) << "the later record wins whatever its version";
}

// Many GUIDs, each written twice out of order, and texts that differ in one character only:
// every GUID keeps its later record, none is taken for another.
TEST_F(PlikX1Test, ManyGuidsEachKeepTheirLaterRecord)
{
    constexpr int plikX1Ile = 3000;
    // Writes the number as eight upper-case hexadecimal digits: 26 gives
    // {0000001A-2222-3333-4444-555555555555}. Neighbouring GUIDs thus often differ in a single
    // character.
    const auto guid = [](int i) { return QStringLiteral("{%1-2222-3333-4444-555555555555}").arg(i, 8, 16, QLatin1Char('0')).toUpper(); };
    QByteArray bytes = HeaderBytes();
    for (int i = 0; i < plikX1Ile; ++i)
        bytes += RecordBytes(guid(i), 1, QStringLiteral("stary %1").arg(i));
    // Runs from 2999 down in steps of two, so the 1500 odd numbers get a second record, in the
    // reverse of the order in which the first ones were written.
    for (int i = plikX1Ile - 1; i >= 0; i -= 2)
        bytes += RecordBytes(guid(i), 2, QStringLiteral("nowy %1").arg(i));
    const QString path = folder + QStringLiteral("wiele.wox");
    WriteFileBytes(path, bytes);
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, axObiekty));
    ASSERT_EQ(info.Znaczniki.size(), plikX1Ile);
    // One older record is set aside for every odd number: 3000 / 2 = 1500.
    EXPECT_EQ(info.ZnacznikiZbedne.size(), plikX1Ile / 2);
    QSet<QString> widziane;
    for (int slot = 0; slot < plikX1Ile; ++slot) {
        auto* rec = dynamic_cast<TStoreRekord*>(info.Obiekty[slot]);
        ASSERT_NE(rec, nullptr);
        const QString g = info.Znaczniki[slot].GuidString();
        widziane.insert(g);
        // The slot order is not assumed. The number is recovered from the GUID by skipping the
        // brace and reading eight hexadecimal digits; odd ones must hold the new text, even ones
        // the old.
        const int i = g.mid(1, 8).toInt(nullptr, 16);
        EXPECT_EQ(rec->Numer(), QStringLiteral("%1 %2").arg(i % 2 ? QStringLiteral("nowy") : QStringLiteral("stary")).arg(i)) << g;
    }
    // 3000 distinct GUIDs in 3000 slots means that none was lost or entered twice.
    EXPECT_EQ(widziane.size(), plikX1Ile);
    info.ZwolnijObiekty();
}

TEST_F(PlikX1Test, LaterRecordWinsEvenWithALowerVersion)
{
    const QString path = folder + QStringLiteral("a.wox");
    // Version 7 comes first and 2 second: the position in the file decides, not the version
    // number.
    WriteFileBytes(path, HeaderBytes() + RecordBytes(guidA, 7, QStringLiteral("a")) + RecordBytes(guidA, 2, QStringLiteral("b")));
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_EQ(+info.Znaczniki[0].Ver, 2);
}

TEST_F(PlikX1Test, UnreadableBodyLeavesAnEmptySlotThatBlocksRewrites)
{
    const QString path = folder + QStringLiteral("Obce.wox");
    // Registered only while the file is written, so the scan sees a known class id later.
    WriteFileBytes(path, HeaderBytes() + RecordBytes(guidA, 1, QStringLiteral("ok")) +
                             RecordBytes(guidB, 1, QStringLiteral("BOOM")));
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, axObiekty));
    // The failed record keeps its slot as a null pointer, so objects and markers still match by
    // index. Code walking Obiekty has to expect null.
    ASSERT_EQ(info.Obiekty.size(), 2);
    EXPECT_NE(info.Obiekty[0], nullptr);
    EXPECT_EQ(info.Obiekty[1], nullptr) << "a half-read object is not kept";
    EXPECT_EQ(info.ObiektowBlednych, 1);
    EXPECT_TRUE(info.Bledy.contains(QStringLiteral("uszkodzony rekord")));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Wystąpiły błędy podczas odczytu bazy danych.")));
    info.ZwolnijObiekty();

    // The store reports the empty slot and will not rewrite the file without that record.
    StoreBoxes().clear();
    auto store = OpenStore(QStringLiteral("Obce.wox"));
    // Count leaves out the empty slot, while the message about positions still speaks of 2 of 2.
    EXPECT_EQ(store->Count(), 1);
    EXPECT_EQ(store->PominietychObiektow(), 1);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Baza nie jest kompletna.")));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Pominąłem 1 obiekt nieprawidłowy.")));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Pozycje: 2 z 2")));
    const QByteArray before = ReadFileBytes(path);
    // A rewrite from memory would lose the record that could not be read. Comparing the bytes
    // after the exception also shows that the file was not touched before the refusal.
    EXPECT_THROW(store->ZapiszPlik(false, true), EAbort);
    EXPECT_EQ(ReadFileBytes(path), before);
}

// A load builds its records in one pool. Each is freed once, whoever frees it: a record
// taken out of the store by its deletion is its taker's, the rest go with the store, and the
// pool goes with the last of them, also when the load is read again in between.
TEST_F(PlikX1Test, LoadedRecordsShareAPoolThatGoesWithTheLastOfThem)
{
    // The pool count is global to the process, so later checks are relative to this starting
    // value.
    const int przed = TPulaRekordow::Pul();
    const QString guidC = QStringLiteral("{CCCCCCCC-2222-3333-4444-555555555555}");
    WriteFileBytes(folder + QStringLiteral("Pula.wox"),
                   HeaderBytes() + RecordBytes(guidA, 1, QStringLiteral("a1")) + RecordBytes(guidB, 1, QStringLiteral("BOOM")) +
                       RecordBytes(guidC, 1, QStringLiteral("c")) + RecordBytes(guidA, 2, QStringLiteral("a2")));
    auto store = OpenStore(QStringLiteral("Pula.wox"));
    ASSERT_TRUE(store->Wczytaj());
    // Of the four records, a2 replaces a1 and the damaged one is dropped, which leaves a2 and c.
    ASSERT_EQ(store->Count(), 2) << "the damaged record's half-read object is freed during the load";
    EXPECT_EQ(TPulaRekordow::Pul(), przed + 1);
    for (int i = 0; i < store->ItemCount(); ++i)
        EXPECT_TRUE(TPulaRekordow::ZPuli(store->GetItem(i))) << i;

    auto* usuniety = dynamic_cast<TStoreRekord*>(store->ZnajdzWgGUIDW(guidC, nullptr, false));
    ASSERT_NE(usuniety, nullptr);
    // Takes the record out of the store without freeing it. From here the test owns the pointer
    // and must delete it.
    store->RemoveItem(usuniety);
    ASSERT_EQ(store->Count(), 1);
    // Read again: the records shown so far are kept aside until the store is freed; the
    // deleted one is its taker's.
    ASSERT_TRUE(store->Wczytaj());
    EXPECT_EQ(store->Count(), 2) << "the deleted version is read back";
    // The first pool is still held by the records kept aside and by the removed one, and the
    // second load opened its own: two above the start.
    EXPECT_EQ(TPulaRekordow::Pul(), przed + 2);
    EXPECT_EQ(usuniety->Numer(), QStringLiteral("c"));
    // Must happen before the final count, because one living record is enough to keep the first
    // pool. An ordinary delete works for a pooled record.
    delete usuniety;
    auto* a = dynamic_cast<TStoreRekord*>(store->ZnajdzWgGUIDW(guidA, nullptr, false));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Numer(), QStringLiteral("a2"));
    // Frees the current records and those kept aside from the first load, so both pools go.
    store->FreeAll();
    EXPECT_EQ(TPulaRekordow::Pul(), przed);
}

TEST_F(PlikX1Test, DamagedHeaderIsReportedAndRecordsStillFound)
{
    const QString path = folder + QStringLiteral("a.wox");
    QByteArray file = HeaderBytes();
    // The strings begin at offset 17, so only 23 bytes of them remain, and the record added next
    // starts at 40.
    file.resize(40);   // the header strings run off the end
    file += RecordBytes(guidA, 1, QStringLiteral("a"));
    WriteFileBytes(path, file);
    TBazaX1Info info;
    // A damaged header does not fail the analysis: it returns true, notes the problem in Bledy and
    // goes on to scan for records.
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_TRUE(info.Bledy.startsWith(QStringLiteral("Nie udało się odczytać metadanych. "))) << info.Bledy;
    EXPECT_EQ(info.Znaczniki.size(), 1);
    WriteFileBytes(path, QByteArray("NOTASTORE\0\0\0\0\0\0\0\0", 17));
    // A foreign mark and a missing file both return false, whereas an empty path throws EAbort, so
    // callers have two ways of failing to handle.
    EXPECT_FALSE(AnalizujPlikX1(path, info, 0));
    EXPECT_FALSE(AnalizujPlikX1(folder + QStringLiteral("brak.wox"), info, 0));
    EXPECT_THROW(AnalizujPlikX1(QString(), info, 0), EAbort);
}

TEST_F(PlikX1Test, MarkerRewrittenInPlaceOnlyWhenItsIdentityIsUnchanged)
{
    const QString path = folder + QStringLiteral("a.wox");
    const QByteArray header = HeaderBytes();
    WriteFileBytes(path, header + RecordBytes(guidA, 4, QStringLiteral("a")));
    TZnacznik m;
    // The first record starts right after the header, so the header size is the offset of its
    // marker.
    ASSERT_TRUE(CzytajZnacznikZPliku(path, header.size(), m, nullptr));
    EXPECT_EQ(+m.Position, header.size());
    TZnacznik flagged = m;
    // The deletion flag is not part of a marker's identity, so it may be changed in place. The
    // scan below reads it back from the file.
    flagged.Usuniety = 1;
    EXPECT_TRUE(PoprawZnacznikWPliku(path, header.size(), flagged, nullptr));
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_TRUE(info.Znaczniki[0].IsDeleted());

    TZnacznik other = m;
    // The file still holds version 4, so a marker with version 5 counts as another record and the
    // write is refused with a message.
    other.Ver = 5;
    QString errors;
    EXPECT_FALSE(PoprawZnacznikWPliku(path, header.size(), other, &errors));
    EXPECT_TRUE(errors.startsWith(QStringLiteral("Znacznik w pliku zmienił się w międzyczasie."))) << errors;
    // The last argument decides whether the deletion flag is compared too: these two markers
    // differ in nothing else.
    EXPECT_TRUE(ZnacznikiZgodne(m, flagged, false));
    EXPECT_FALSE(ZnacznikiZgodne(m, flagged, true));
}

TEST_F(PlikX1Test, MarkerTextsAndObjectAtPosition)
{
    TZnacznik m;
    m.SetGuidString(guidA);
    m.ClassId = StoreRekordId;
    m.Ver = 3;
    m.Length = 200;
    const QStringList parts = ZnacznikJakoTekst(m, QStringLiteral("|")).split(QLatin1Char('|'));
    ASSERT_GE(parts.size(), 5);
    EXPECT_EQ(parts[0], QStringLiteral("TStoreRekord"));
    // The third column is the time stamp, as the heading line below shows; a marker without one
    // prints 0.
    EXPECT_EQ(parts[2], QStringLiteral("0")) << "no stamp";
    // No class is registered under 999, so the number itself is printed after a hash sign.
    m.ClassId = 999;
    EXPECT_TRUE(ZnacznikJakoTekst(m, QStringLiteral("|")).startsWith(QStringLiteral("#999|")));
    EXPECT_EQ(NaglowekZnacznikow(QStringLiteral(";")),
              QStringLiteral("ClassID;GUID;isoDateTimeStamp;Wersja;Rozmiar;Kwota;Numer;Data"));

    const QString path = folder + QStringLiteral("a.wox");
    const QByteArray header = HeaderBytes();
    WriteFileBytes(path, header + RecordBytes(guidA, 4, QStringLiteral("tu")));
    // The object returned belongs to the caller, hence the unique_ptr.
    std::unique_ptr<T_WoxBaseObject> o(OdczytajObiektZPliku(path, header.size(), 0, nullptr, 0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(static_cast<TStoreRekord*>(o.get())->Numer(), QStringLiteral("tu"));
    QString error;
    // Offset 3 lies inside the header's mark, where no record starts. The result is null, and the
    // error text names the offset.
    EXPECT_EQ(OdczytajObiektZPliku(path, 3, 0, &error, 0), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Odczytanie obiektu z pliku nie było możliwe.\r\nOffset: 3\r\n")));
}

} // namespace

// A record damaged inside a store file the store wrote: the load says how many records it
// could not read and where, and neither a save nor a rewrite loses their bytes.
#include "StoreFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

namespace {

class NieczytelneRekordyTest : public StoreTest {};

TStoreRekord* nowyRekordPliku(const QString& numer)
{
    auto* r = new TStoreRekord(0, nullptr);
    r->SetNumer(numer);
    r->SetModified(false);
    return r;
}

struct Rekord {
    qint64 pozycja;
    qint64 dlugosc;   // 2 + the marker's length: the bytes the record takes
};

// Four records A B C D (with amounts, so no record ends in zeros) added through the store,
// and where the file holds each one.
QList<Rekord> czteryRekordy(const QString& path, const QString& name)
{
    auto store = OpenStore(name);
    int kwota = 0;
    for (const char* numer : {"A", "B", "C", "D"}) {
        TStoreRekord* rec = nowyRekordPliku(QString::fromLatin1(numer));
        rec->SetKwota(Currency::fromInt(++kwota * 1000));
        rec->SetModified(false);
        store->AddItem(rec);
    }
    store->FreeAll();
    TBazaX1Info info;
    EXPECT_TRUE(AnalizujPlikX1(path, info, 0));
    QList<Rekord> out;
    for (const TZnacznik& m : info.Znaczniki)
        out.append({qint64(m.Position), 2 + qint64(m.Length)});
    EXPECT_EQ(out.size(), 4);
    EXPECT_TRUE(info.Nieczytelne.isEmpty());
    return out;
}

qint32 dlugoscW(const QByteArray& file, qint64 recordAt)
{
    qint32 v;
    std::memcpy(&v, file.constData() + recordAt + 2 + offsetof(TZnacznik, Length), sizeof v);
    return v;
}

void ustawDlugosc(QByteArray& file, qint64 recordAt, qint32 v)
{
    std::memcpy(file.data() + recordAt + 2 + offsetof(TZnacznik, Length), &v, sizeof v);
}

QStringList numeryWBazie(TBazaX1& store)
{
    QStringList out;
    for (int i = 0; i < store.Count(); ++i)
        if (auto* r = dynamic_cast<TStoreRekord*>(store.GetItem(i)))
            out << r->Numer();
    return out;
}

struct Uszkodzenie {
    const char* nazwa;
    // damages record B of the file; r holds where A B C D are
    std::function<void(QByteArray& file, const QList<Rekord>& r)> psuj;
    // where the unreadable stretch begins and how long it is
    std::function<Rekord(const QList<Rekord>& r)> obszar;
    QStringList wczytane;   // what the store shows after the load
    int obiektowBlednych;
};

const QList<Uszkodzenie>& uszkodzenia()
{
    static const QList<Uszkodzenie> cases = {
        {"podpis: FF FF zamienione na 00 FF",
         [](QByteArray& f, const QList<Rekord>& r) { f[r[1].pozycja] = '\0'; },
         [](const QList<Rekord>& r) { return Rekord{r[1].pozycja, r[1].dlugosc}; },
         {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}, 0},
        {"znacznik: litera spoza szesnastkowych w tekście GUID",
         [](QByteArray& f, const QList<Rekord>& r) { f[r[1].pozycja + 2 + 1 + 5] = 'Z'; },
         [](const QList<Rekord>& r) { return Rekord{r[1].pozycja, r[1].dlugosc}; },
         {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}, 0},
        {"znacznik: nieznany numer klasy",
         [](QByteArray& f, const QList<Rekord>& r) {
             const quint16 id = 0xFFFE;
             std::memcpy(f.data() + r[1].pozycja + 2 + offsetof(TZnacznik, ClassId), &id, sizeof id);
         },
         [](const QList<Rekord>& r) { return Rekord{r[1].pozycja, r[1].dlugosc}; },
         {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}, 0},
        // The record seems to reach past the end of the file, as a torn last record does.
        {"długość: poza koniec pliku",
         [](QByteArray& f, const QList<Rekord>& r) { ustawDlugosc(f, r[1].pozycja, 0x10000000); },
         [](const QList<Rekord>& r) { return Rekord{r[1].pozycja, r[1].dlugosc}; },
         {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}, 0},
        // The body is cut short: its object fails and the rest of its bytes hold no record.
        {"długość: o 8 bajtów za krótka",
         [](QByteArray& f, const QList<Rekord>& r) { ustawDlugosc(f, r[1].pozycja, dlugoscW(f, r[1].pozycja) - 8); },
         [](const QList<Rekord>& r) { return Rekord{r[1].pozycja + r[1].dlugosc - 8, 8}; },
         {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}, 1},
        // The record swallows the start of C: the rest of C holds no record.
        {"długość: o 40 bajtów za długa",
         [](QByteArray& f, const QList<Rekord>& r) { ustawDlugosc(f, r[1].pozycja, dlugoscW(f, r[1].pozycja) + 40); },
         [](const QList<Rekord>& r) { return Rekord{r[2].pozycja + 40, r[2].dlugosc - 40}; },
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}, 0},
    };
    return cases;
}

TEST_F(NieczytelneRekordyTest, TheLoadNamesEachUnreadableRecordAndTheFileKeepsItsBytes)
{
    for (const Uszkodzenie& c : uszkodzenia()) {
        SCOPED_TRACE(c.nazwa);
        const QString name = QStringLiteral("Dokumenty żółte.wox");
        const QString path = folder + name;
        QFile::remove(path);
        const QList<Rekord> r = czteryRekordy(path, name);
        ASSERT_EQ(r.size(), 4);
        QByteArray damaged = ReadFileBytes(path);
        c.psuj(damaged, r);
        WriteFileBytes(path, damaged);
        const Rekord where = c.obszar(r);

        // The administrator's analysis: the stretch, its offset, in the errors and the report.
        StoreBoxes().clear();
        TBazaX1Info info;
        ASSERT_TRUE(AnalizujPlikX1(path, info, axObiekty));
        ASSERT_EQ(info.Nieczytelne.size(), 1);
        EXPECT_EQ(info.Nieczytelne[0].Pozycja, where.pozycja);
        EXPECT_EQ(info.Nieczytelne[0].Dlugosc, where.dlugosc);
        EXPECT_EQ(info.ObiektowBlednych, c.obiektowBlednych);
        const QString offsetText = QStringLiteral("Nieczytelny rekord @ %1 (%2), bajtów: %3")
                                       .arg(where.pozycja)
                                       .arg(QStringLiteral("%1").arg(where.pozycja, 8, 16, QLatin1Char('0')).toUpper())
                                       .arg(where.dlugosc);
        EXPECT_TRUE(info.Bledy.contains(offsetText)) << info.Bledy;
        EXPECT_TRUE(RaportAnalizy(info).contains(offsetText));
        EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Wystąpiły błędy podczas odczytu bazy danych."))) << ShownTexts();
        EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Rekordów nieczytelnych: 1"))) << ShownTexts();
        EXPECT_TRUE(ShownTexts().contains(offsetText));
        info.ZwolnijObiekty();

        // The store as the program opens it: the records around the damage, and a message.
        StoreBoxes().clear();
        auto store = OpenStore(name);
        EXPECT_EQ(numeryWBazie(*store), c.wczytane);
        EXPECT_EQ(store->PominietychObiektow(), 1 + c.obiektowBlednych);
        EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Wystąpiły błędy podczas odczytu bazy danych.")));
        EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Baza nie jest kompletna.")));
        EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nieczytelne rekordy w pliku, offsety: %1").arg(where.pozycja)))
            << ShownTexts();

        // A save appends behind everything: the damaged bytes stay as they are.
        auto* a = dynamic_cast<TStoreRekord*>(store->GetItem(0));
        ASSERT_NE(a, nullptr);
        a->Lock();
        a->SetNumer(QStringLiteral("A2"));
        a->Unlock();
        QByteArray now = ReadFileBytes(path);
        EXPECT_GT(now.size(), damaged.size());
        EXPECT_EQ(now.left(damaged.size()), damaged);

        // A rewrite (compaction, a new password) would drop them: it is refused.
        EXPECT_THROW(store->ZapiszPlik(false, true), EAbort);
        EXPECT_EQ(ReadFileBytes(path), now);
        store->FreeAll();

        // After a restart the damage is still there and still reported.
        StoreBoxes().clear();
        auto again = OpenStore(name);
        // A's new version is the last record of the file
        QStringList expected = c.wczytane.mid(1);
        expected << QStringLiteral("A2");
        EXPECT_EQ(numeryWBazie(*again), expected);
        EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Rekordów nieczytelnych: 1")));
        again->FreeAll();
    }
}

// Files as the store writes them (a first object, appends, a deletion, a rewrite, a file made
// empty first) hold nothing unread: no message, nothing left out.
TEST_F(NieczytelneRekordyTest, FilesTheStoreWritesHaveNoUnreadableRecords)
{
    const auto clean = [&](const QString& path, const char* step) {
        SCOPED_TRACE(step);
        TBazaX1Info info;
        ASSERT_TRUE(AnalizujPlikX1(path, info, axObiekty));
        EXPECT_TRUE(info.Nieczytelne.isEmpty()) << info.Bledy.toStdString();
        EXPECT_EQ(info.Bledow, 0) << info.Bledy.toStdString();
        EXPECT_EQ(info.KoniecCalychRekordow, info.RozmiarPliku);
        info.ZwolnijObiekty();
    };
    const QString path = folder + QStringLiteral("a.wox");
    auto store = OpenStore(QStringLiteral("a.wox"));
    TStoreRekord* a = nowyRekordPliku(QStringLiteral("A"));
    store->AddItem(a);
    clean(path, "pierwszy obiekt: cały plik");
    store->AddItem(nowyRekordPliku(QStringLiteral("B")));
    a->Lock();
    a->SetNumer(QStringLiteral("A2"));
    a->Unlock();
    clean(path, "dopisane wersje");
    a->Quiet = true;
    store->RemoveItem(a);
    delete a;
    clean(path, "usunięcie");
    ASSERT_TRUE(store->ZapiszPlik(false, true));
    clean(path, "zapis całego pliku");
    store->AddItem(nowyRekordPliku(QStringLiteral("C")));
    clean(path, "dopisany po zapisie całego pliku");
    store->FreeAll();

    auto empty = OpenStore(QStringLiteral("b.wox"));
    ASSERT_TRUE(empty->PrzygotujPlik());
    clean(folder + QStringLiteral("b.wox"), "pusty plik");
    empty->AddItem(nowyRekordPliku(QStringLiteral("X")));
    clean(folder + QStringLiteral("b.wox"), "dopisany do pustego pliku");
    empty->FreeAll();

    StoreBoxes().clear();
    auto again = OpenStore(QStringLiteral("a.wox"));
    EXPECT_EQ(again->Count(), 2);
    EXPECT_EQ(again->PominietychObiektow(), 0);
    EXPECT_FALSE(ShownTexts().contains(QStringLiteral("Wystąpiły błędy")));
    again->FreeAll();
}

// A store read before another workstation appended B and C: B's length is damaged on disk
// afterwards. The next save reads what was appended, passes B over, takes C in and keeps B's
// bytes, rather than taking B for a torn last record and cutting the file there.
TEST_F(NieczytelneRekordyTest, AppendedRecordsAfterOneWithADamagedLengthAreReadNotCutOff)
{
    const QString path = folder + QStringLiteral("a.wox");
    auto mine = OpenStore(QStringLiteral("a.wox"));
    TStoreRekord* a = nowyRekordPliku(QStringLiteral("A"));
    mine->AddItem(a);
    const qint64 bAt = QFileInfo(path).size();
    {
        auto other = OpenStore(QStringLiteral("a.wox"));
        ASSERT_EQ(other->Count(), 1);
        other->AddItem(nowyRekordPliku(QStringLiteral("B")));
        other->AddItem(nowyRekordPliku(QStringLiteral("C")));
        other->FreeAll();
    }
    QByteArray file = ReadFileBytes(path);
    ustawDlugosc(file, bAt, 0x10000000);
    WriteFileBytes(path, file);

    a->Lock();
    a->SetNumer(QStringLiteral("A2"));
    a->Unlock();
    const QByteArray now = ReadFileBytes(path);
    EXPECT_EQ(now.left(file.size()), file) << "B and C are still in the file";
    EXPECT_GT(now.size(), file.size());
    EXPECT_EQ(numeryWBazie(*mine), (QStringList{QStringLiteral("A2"), QStringLiteral("C")}));
    EXPECT_EQ(mine->PominietychObiektow(), 1);
    EXPECT_THROW(mine->ZapiszPlik(false, true), EAbort);
    mine->FreeAll();

    auto again = OpenStore(QStringLiteral("a.wox"));
    EXPECT_EQ(numeryWBazie(*again), (QStringList{QStringLiteral("C"), QStringLiteral("A2")}));
    again->FreeAll();
}

} // namespace

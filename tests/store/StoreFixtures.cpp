#include "StoreFixtures.h"

#include "core/woxZnaki.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>

WOX_DEFINE_CLASS(TStoreRekord,
    WOX_PROP(Numer, Numer, SetNumer),
    WOX_PROP(Kwota, Kwota, SetKwota))
WOX_DEFINE_CLASS(TStoreObcy)

void PrepareStoreProcess()
{
    AppHooks.HasMainWindow = [] { return true; };
    if (!FindClassById(StoreRekordId))
        ZarejestrujKlase(TStoreRekord::StaticClass(), StoreRekordId, 0);
}

ScriptedMessages& StoreBoxes() { return ScriptedMessages::instance(); }

QString NewIdentityFolder(const QString& name)
{
    const QString folder = testenv::makeDir(name) + QLatin1Char('/');
    // A repeated test starts from no settings of its identity, as the first run did.
    platform::Registry::currentUser().deleteKey(QStringLiteral("Software\\WOX\\Tożsamości\\") + name);
    StoreServices().FolderTozsamosci = [folder] { return folder; };
    StoreServices().NazwaTozsamosci = [name] { return name; };
    return folder;
}

QString ShownTexts()
{
    QStringList texts;
    for (const auto& r : StoreBoxes().shown)
        texts << r.text;
    return texts.join(QStringLiteral("\n---\n"));
}

QByteArray RecordBytes(const QString& guid, qint32 version, const QString& numer, quint16 classId, bool skipped,
                       bool deleted, double stamp)
{
    TwoxStream body;
    body.WriteString(numer);
    body.WriteCurrency(Currency::fromInt(version));
    TZnacznik m;
    m.SetGuidString(guid);
    TGUID::TryParse(guid, m.Guid);
    m.ClassId = classId;
    m.Ver = version;
    m.Length = qint32(128 + body.Size());
    m.Stamp = stamp;
    m.Pominiety = skipped ? 1 : 0;
    m.Usuniety = deleted ? 1 : 0;
    TwoxStream out;
    out.WriteWord(-1);
    out.WriteBuffer(&m, sizeof m);
    out.WriteBuffer(body.Data().constData(), body.Size());
    return out.Data();
}

QByteArray HeaderBytes(const QString& password)
{
    TwoxStream s;
    TX1Naglowek h;
    h.Haslo = password;
    h.Stanowisko = QStringLiteral("jan@biuro");
    h.NazwaProgramu = QStringLiteral("woxvelto");
    h.WersjaProgramu = QStringLiteral("2026.6.15");
    h.DataProgramu = QStringLiteral("15-06-2026");
    h.InstalacjaID = QStringLiteral("{INST}");
    h.WersjaWindows = QStringLiteral("Linux 6.1");
    h.ID = QStringLiteral("test");
    ZapiszNaglowekX1(s, h);
    return s.Data();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<TBazaX1> OpenStore(const QString& fileName)
{
    std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
    b->SetPlik(fileName);
    return b;
}

void StoreTest::SetUp()
{
    // Tests put their own services in; the next test meets the program's again.
    savedServices_ = StoreServices();
    PrepareStoreProcess();
    StoreBoxes().clear();
    const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    folder = NewIdentityFolder(name);
}

void StoreTest::TearDown()
{
    StoreBoxes().clear();
    StoreServices() = savedServices_;
}

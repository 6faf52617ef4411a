/*
 * Gathers facts about the machine from the platform layer, WMI texts and Qt's screens, and shapes
 * them into numbers or display text. The user name, computer name and installation identifier sit
 * in file-level variables, filled at the first request and kept until ResetSystemFacts empties
 * them. InstallationID builds on both names and on a volume serial, and keeps its result in the
 * registry as well. Heap figures and the active monitor come through hooks that other code must
 * install; without them the functions fall back to -1, zeros or a shorter text.
 */
#include "core/woxSystem.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxMD5.h"
#include "core/woxWMI.h"
#include "core/woxZnaki.h"
#include "platform/Drives.h"
#include "platform/Registry.h"
#include "platform/SystemFacts.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

std::function<void(THeapStatus&)> HeapStatusProc;

namespace {

QString heldUserName;
QString heldComputerName;
QString heldInstallationID;
int taskbarState = tbpNoProgress;

const QString kWoxKey = QStringLiteral("Software\\WOX");
const QString kInstallationValue = QStringLiteral("IDinstalacji");

QList<QScreen*> screens()
{
    // The cast gives null when there is no application object or only a console one, so such a run
    // sees an empty list and the display functions take their no-screen path.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::screens() : QList<QScreen*>{};
}

QScreen* screenAt(int index)
{
    const auto list = screens();
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

} // namespace

// ---- System and locale ----

quint32 WindowsVersionNumber()
{
    const auto v = platform::SystemFacts::kernelVersion();
    // Version 6.8 gives 608. The remainder keeps the minor number within two digits, so it cannot
    // spill into the major part.
    return v.ok ? quint32(v.major * 100 + v.minor % 100) : 0;
}

QString WindowsName()
{
    QString name = platform::SystemFacts::osRelease(QStringLiteral("PRETTY_NAME"));
    if (name.isEmpty())
        name = platform::SystemFacts::osRelease(QStringLiteral("NAME"));
    return name;
}

QString WindowsVersionText(bool WithVersion)
{
    const auto v = platform::SystemFacts::kernelVersion();
    QString text = WindowsName();
    // Gives up only when both name and version are missing; otherwise whichever part is known is
    // followed by the language.
    if (text.isEmpty() && !v.ok)
        return {};
    if (WithVersion && v.ok)
        text += QStringLiteral(" v. %1.%2 #%3").arg(v.major).arg(v.minor).arg(v.build);
    const QString system = QLocale::system().name();
    const QString thread = QLocale().name();
    text += QStringLiteral(", ") + LanguageName(system);
    if (thread != system)
        text += QLatin1Char('/') + LanguageName(thread);
    return text;
}

bool WindowsVersionMismatch(QString* Text)
{
    QString reported = WmiText(8, QStringLiteral("operatingSystem"), QStringLiteral("version"));
    // With at least two semicolons the third field is the version: "a;b;6.8.0" gives "6.8.0", as
    // section counts from 0. With fewer, the whole text is compared.
    if (reported.count(QLatin1Char(';')) >= 2)
        reported = reported.section(QLatin1Char(';'), 2, 2);
    const auto v = platform::SystemFacts::kernelVersion();
    const QString queried = v.ok ? QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.build) : QString();
    if (Text)
        *Text = JoinScalarValues({QStringLiteral("wersja prawdziwa: "), reported, QStringLiteral(" · "),
                                  QStringLiteral("wersja pozorna: "), queried});
    // A reading that is missing on either side is no mismatch. The comparison is textual, so "6.8"
    // and "6.8.0" differ; Text is filled in either way.
    return !reported.isEmpty() && !queried.isEmpty() && reported != queried;
}

QString LanguageName(const QString& Locale)
{
    const QLocale l(Locale);
    // QLocale falls back to the C locale for a name it does not know, so testing for C catches
    // unknown names too.
    if (Locale.isEmpty() || l.language() == QLocale::C || l.language() == QLocale::AnyLanguage)
        return QStringLiteral("nieznany");
    QString name = l.nativeLanguageName();
    const QString territory = l.nativeTerritoryName();
    if (!territory.isEmpty())
        name += QStringLiteral(" (") + territory + QLatin1Char(')');
    return name.isEmpty() ? QStringLiteral("nieznany") : name;
}

// ---- Memory ----

qint64 AvailableMemory() { return platform::SystemFacts::availableMemory(); }

QString AvailableVirtualText() { return SizeText(1, QLatin1Char(' '), AvailableMemory()); }

qint64 HeapCommitted()
{
    // -1 tells a missing source apart from a heap with nothing committed.
    if (!HeapStatusProc)
        return -1;
    THeapStatus s;
    HeapStatusProc(s);
    return s.TotalCommitted;
}

QString MemoryText()
{
    THeapStatus s;
    if (HeapStatusProc)
        HeapStatusProc(s);
    // Without a source the first figure is that of the zeroed structure. The second is clamped
    // before the cast to 32 bits: 5 GiB becomes 0xFFFFFFFF instead of wrapping to 1 GiB, and a
    // negative reading becomes 0.
    return SizeTextShort(s.TotalAddrSpace) + QStringLiteral(" pamięci w użyciu\r\nPamięć dostępna dla programu: ") +
           SizeTextShort(quint32(qBound<qint64>(0, AvailableMemory(), 0xFFFFFFFFLL)));
}

// ---- User, computer, network ----

QString UserName()
{
    // Emptiness marks the name as not yet known, so a lookup that yields nothing is tried again at
    // the next call.
    if (heldUserName.isEmpty()) {
        QString name = platform::SystemFacts::userName();
        if (name.isEmpty())
            name = qEnvironmentVariable("LOGNAME");
        heldUserName = SafeFileName(name);
    }
    return heldUserName;
}

QString ComputerName()
{
    if (heldComputerName.isEmpty())
        heldComputerName = SafeFileName(platform::SystemFacts::computerName());
    return heldComputerName;
}

QString UserAtComputer() { return UserName() + QLatin1Char('@') + ComputerName(); }

QString HostName() { return platform::SystemFacts::hostName(); }

QString HostAddress(const QString& HostName) { return platform::SystemFacts::hostAddress(HostName); }

bool IsPrivateAddress(const QString& Address)
{
    if (Address.startsWith(QLatin1String("10."), Qt::CaseInsensitive) || Address.startsWith(QLatin1String("192.168."), Qt::CaseInsensitive))
        return true;
    for (int second = 16; second <= 31; ++second)
        if (Address.startsWith(QStringLiteral("172.%1.").arg(second), Qt::CaseInsensitive))
            return true;
    return false;
}

QString PowerKindTextOf(bool HasBattery, bool OnMains)
{
    if (!HasBattery)
        return QStringLiteral("stacjonarny");
    return OnMains ? QStringLiteral("laptop podłączony") : QStringLiteral("laptop");
}

QString PowerKindText()
{
    const auto p = platform::SystemFacts::powerStatus();
    return PowerKindTextOf(p.hasBattery, p.onMains);
}

// ---- Volumes ----

QString VolumeSerialText(const QString& Path)
{
    quint32 serial = 0;
    return platform::Drives::volumeSerial(Path, serial) ? QString::number(serial) : QString();
}

QString FileSystemName(const QString& Path) { return platform::Drives::fileSystemName(Path); }

// ---- Installation identifier ----

QString InstallationIDFrom(const QString& Source)
{
    // The letter and 19 characters of the digest make 20, and a dash goes in before positions 5,
    // 10 and 15: four groups of five, 23 characters in all.
    const QString digits = QStringLiteral("M") + MD5Tekstu(Source).left(19);
    QString id;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 5 == 0)
            id += QLatin1Char('-');
        id += digits[i];
    }
    return id;
}

// Looks in memory, then in the registry, and derives the identifier only when both are empty. A
// stored value therefore outlives a changed user name, computer name or volume.
QString InstallationID()
{
    if (!heldInstallationID.isEmpty())
        return heldInstallationID;
    auto& reg = platform::Registry::currentUser();
    QString id;
    // A value of another registry type counts as absent and is overwritten below by a derived one.
    if (const auto v = reg.read(kWoxKey, kInstallationValue); v && v->type == platform::Registry::Type::String)
        id = v->text;
    if (id.isEmpty())
        id = InstallationIDFrom(JoinValues(QString(), {ComputerName(), QStringLiteral("#"), UserName(), QStringLiteral("#"),
                                                       VolumeSerialText(UpperFolder(ProgramFolderCached()))}));
    reg.write(kWoxKey, kInstallationValue, platform::Registry::Value::ofString(id));
    heldInstallationID = id;
    return id;
}

// ---- Display ----

void LoadShellEntries()
{
    // Display queries go through Qt's screens; there is nothing to load.
}

// Gives 0 for an unknown screen or kind, which MonitorDpiText shows as "ERR". Kind 0 is the
// logical density; 1 and 2 both give the physical horizontal one.
int MonitorDpi(int Index, int Kind)
{
    const QScreen* s = screenAt(Index);
    if (!s)
        return 0;
    switch (Kind) {
    case 0: return qRound(s->logicalDotsPerInchX());
    case 1:
    case 2: return qRound(s->physicalDotsPerInchX());
    default: return 0;
    }
}

QString MonitorDpiText(int Index, int Kind)
{
    const int dpi = MonitorDpi(Index, Kind);
    return dpi == 0 ? QStringLiteral("ERR") : QString::number(dpi);
}

int MonitorScale(int Index)
{
    const QScreen* s = screenAt(Index);
    // A ratio of 1.5 gives 150; an unknown screen counts as unscaled, 100.
    return s ? qRound(s->devicePixelRatio() * 100) : 100;
}

QString MonitorScaleText(int Index)
{
    // -1 stands for all screens. The inner calls pass indexes from 0 up, so the recursion is one
    // level deep; without screens the text is empty.
    if (Index == -1) {
        QStringList texts;
        for (int i = 0; i < screens().size(); ++i)
            texts << MonitorScaleText(i);
        return texts.join(QStringLiteral(", "));
    }
    const int scale = MonitorScale(Index);
    return scale == 0 ? QStringLiteral("ERR") : PercentTextInt(quint64(scale), 100, 0);
}

std::function<int()> MainWindowScreenHook;

QString DisplayInfoText(const QString& Separator, bool Detailed)
{
    QString result;
    LoadShellEntries();
    if (Detailed) {
        QStringList devices;
        for (const QString& id : WmiText(13, QStringLiteral("Win32_PnPEntity"), QStringLiteral("DeviceID"), QStringLiteral("Display\\"), true)
                                     .split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList parts = id.split(QLatin1Char('\\'));
            // The identifier is split at backslashes and its second part kept: "Display\ABC0001\5"
            // gives "ABC0001". Checking the first part drops entries of any other class.
            if (parts.size() > 1 && parts[0].compare(QLatin1String("Display"), Qt::CaseInsensitive) == 0)
                devices << parts[1];
        }
        const QString monitors = WmiText(3, QStringLiteral("DesktopMonitor"), QStringLiteral("name"), QString(), true);
        AppendSep(result, JoinValues(QStringLiteral(" · "), {monitors, devices.join(QStringLiteral(", "))}), Separator);
    }
    const auto list = screens();
    for (int i = 0; i < list.size(); ++i) {
        // Qt gives geometry in device-independent pixels, so a screen 3840 pixels wide at ratio 2
        // is listed as 1920 beside a scale of 200.
        const QRect g = list[i]->geometry();
        const QString line = JoinScalarValues({Detailed ? QStringLiteral("Monitor") : QString(), QStringLiteral("#%1").arg(i + 1),
                                               QStringLiteral("%1×%2").arg(g.width()).arg(g.height()), QStringLiteral("@"),
                                               MonitorScaleText(i), QStringLiteral("@"), QStringLiteral("%1×%2").arg(g.left()).arg(g.top()),
                                               MonitorDpiText(i, 0), MonitorDpiText(i, 1), MonitorDpiText(i, 2)});
        AppendSep(result, line, Separator);
    }
    // Both hooks are tested before use because calling an empty std::function throws. A negative
    // screen number adds no line.
    if (Detailed && AppHooks.HasMainWindow && AppHooks.HasMainWindow() && MainWindowScreenHook)
        if (const int n = MainWindowScreenHook(); n >= 0)
            AppendSep(result, QStringLiteral("Aktywny monitor: #%1").arg(n + 1), Separator);
    return result;
}

QPoint ScreenSizePreset(int Index)
{
    static const QPoint sizes[16] = {{1366, 768},  {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
                                     {1920, 1200}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3200, 1800}, {3440, 1440},
                                     {3840, 1600}, {3840, 2160}, {5120, 2160}, {7680, 4320}};
    // Wraps any index into 0 to 127, negatives included: 128 becomes 0 and gives 1366×768, while
    // -1 becomes 127, beyond the table, and gives (0, 0).
    const int i = ((Index % 128) + 128) % 128;
    return i < 16 ? sizes[i] : QPoint(0, 0);
}

void TaskbarProgress(int State, qint64 Done, qint64 Total)
{
    Q_UNUSED(Done);
    Q_UNUSED(Total);
    taskbarState = State;
}

int TaskbarProgressState() { return taskbarState; }

// The next request computes each value afresh, but InstallationID still prefers the registry, so a
// stored identifier comes back unchanged.
void ResetSystemFacts()
{
    heldUserName.clear();
    heldComputerName.clear();
    heldInstallationID.clear();
    taskbarState = tbpNoProgress;
}

/*
 * Reads and writes ini files by loading the whole file into lines, changing one line and saving it
 * all again. On top of that sit two layers: the program's own ini file, whose name is derived from
 * the program file and kept for the run, and identity values, which are written to both the ini
 * file and the registry and read from the registry first. Values pass through quoting on their way
 * to and from the file, and identity values are escaped before that. Secrets are sealed above all
 * these layers, so both stores hold only the sealed text.
 */
#include "core/woxIni.h"

#include "core/woxKonwersje.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/Secrets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

// Any hook may still be empty, so each use here tests it before the call; calling an empty
// std::function throws.
TIdentityHooks IdentityHooks;

namespace {

constexpr int iniMaxValueLength = 32768;

// The lines of an ini file as read; sections and keys are found without regard to case.
struct IniLines {
    // Lines are held without their breaks, comments and blank lines included, so a save gives back
    // what it did not change.
    QStringList lines;
    bool utf8 = false;

    // Gives an empty text both for "[]" and for a line that is no header, so findSection asks
    // isSection first.
    static QString sectionOf(const QString& line)
    {
        const QString t = line.trimmed();
        if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            return t.mid(1, t.size() - 2).trimmed();
        return QString();
    }
    static bool isSection(const QString& line)
    {
        const QString t = line.trimmed();
        return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
    }
    static bool isComment(const QString& line)
    {
        const QString t = line.trimmed();
        return t.isEmpty() || t.startsWith(QLatin1Char(';'));
    }
    // A line without "=" is a key as a whole. Only the first "=" separates, so a value may contain
    // more of them: "a=b=c" is key "a" with value "b=c".
    static QString keyOf(const QString& line)
    {
        if (isComment(line) || isSection(line))
            return QString();
        const int eq = line.indexOf(QLatin1Char('='));
        return (eq < 0 ? line : line.left(eq)).trimmed();
    }

    // The line of the section header, -1 when absent.
    int findSection(const QString& section) const
    {
        // The first matching header wins; a later section of the same name is not looked at.
        for (int i = 0; i < lines.size(); ++i)
            if (isSection(lines[i]) && sectionOf(lines[i]).compare(section.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // One past the last line of the section that starts at header.
    int sectionEnd(int header) const
    {
        int i = header + 1;
        while (i < lines.size() && !isSection(lines[i]))
            ++i;
        return i;
    }
    // Blank and comment lines have an empty key, so an empty key would match the first of them;
    // iniWriteRaw therefore refuses one before it gets here.
    int findKey(int header, const QString& key) const
    {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i)
            if (keyOf(lines[i]).compare(key.trimmed(), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // A file that does not exist gives no lines, just like an empty one, so the first write to it
    // creates it.
    static IniLines load(const QString& fileName)
    {
        IniLines ini;
        QFile f(fileName);
        if (fileName.isEmpty() || !f.open(QIODevice::ReadOnly))
            return ini;
        QByteArray bytes = f.readAll();
        TTextEncoding found = TTextEncoding::Ascii;
        QString text = DecodeTextFile(bytes, &found);
        // a file in a Unicode form is written back in one, not squeezed into the code page
        ini.utf8 = found != TTextEncoding::Ascii && found != TTextEncoding::Windows1250;
        // The pairs must go first: replacing a lone "\r" before them would turn each "\r\n" into
        // two breaks and double the lines.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        ini.lines = text.split(QLatin1Char('\n'));
        // Splitting "a=1\n" gives "a=1" and an empty rest. save() puts the final break back, so
        // without this each save would add a blank line at the end.
        if (!ini.lines.isEmpty() && ini.lines.last().isEmpty())
            ini.lines.removeLast();
        return ini;
    }

    // Windows-1250 as the format has it; UTF-8 with a byte-order mark only for texts the code
    // page cannot hold, so nothing written is lost.
    bool save(const QString& fileName) const
    {
        const QString text = lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
        QByteArray bytes;
        if (!utf8 && platform::canEncode(text, platform::CodePage::Windows1250))
            bytes = platform::encode(text, platform::CodePage::Windows1250);
        else
            bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a
        // failed write leaves the old contents in place.
        QSaveFile f(fileName);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(bytes);
        return f.commit();
    }
};

// A missing file, section, key or "=" all give an empty text, the same as a key with nothing after
// its "=". The value is trimmed and cut to 32767 characters.
QString iniRawValue(const QString& fileName, const QString& section, const QString& key)
{
    const IniLines ini = IniLines::load(fileName);
    const int header = ini.findSection(section);
    if (header < 0)
        return QString();
    const int line = ini.findKey(header, key);
    if (line < 0)
        return QString();
    const QString& l = ini.lines[line];
    const int eq = l.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : l.mid(eq + 1).trimmed().left(iniMaxValueLength - 1);
}

void iniWriteRaw(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    if (fileName.isEmpty() || key.trimmed().isEmpty())
        return;
    IniLines ini = IniLines::load(fileName);
    // One line per key: a raw line break would make what follows it a key or a section of its own.
    QString flat = value;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = key.trimmed() + QLatin1Char('=') + flat;
    int header = ini.findSection(section);
    if (header < 0) {
        // A new section goes to the end of the file together with its first key.
        ini.lines << (QLatin1Char('[') + section.trimmed() + QLatin1Char(']')) << line;
    } else {
        const int at = ini.findKey(header, key);
        if (at >= 0) {
            ini.lines[at] = line;
        } else {
            // after the section's last key, keeping blank lines that separate sections
            int end = ini.sectionEnd(header);
            while (end > header + 1 && ini.lines[end - 1].trimmed().isEmpty())
                --end;
            ini.lines.insert(end, line);
        }
    }
    ini.save(fileName);   // a file that cannot be written is left as it was, silently
}

QString iniBoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Returns a reference, so that ProgramIniFileName can fill the one kept name and
// ResetProgramIniFileName can clear it.
QString& cachedProgramIniName()
{
    static QString name;
    return name;
}

// A registry text as the shell's reader gives it: numbers as decimal text, a stored pair of
// double quotes as empty, a missing value as Default.
QString identityRegRead(const QString& key, const QString& name, const QString& def)
{
    const auto v = platform::Registry::currentUser().read(key, name);
    if (!v)
        return def;
    switch (v->type) {
    case platform::Registry::Type::String:
        return v->text == QLatin1String("\"\"") ? QString() : v->text;
    case platform::Registry::Type::Integer:
        return QString::number(v->integer);
    // A value of another registry type is treated as missing.
    default:
        return def;
    }
}

// An empty folder stays empty; a separator added to it would point at the root of the disk.
QString iniWithSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

QString CurrentIdentityName()
{
    return IdentityHooks.IdentityName ? IdentityHooks.IdentityName() : QString();
}

QString CurrentIdentityFolder()
{
    if (CurrentIdentityName().isEmpty() || !IdentityHooks.IdentityFolder)
        return QString();
    return iniWithSeparator(IdentityHooks.IdentityFolder());
}

// Undoes IniQuoteValue in reverse order: the outer quotes come off first, then tildes become
// quotes, so "say ~x~" in outer quotes reads as say "x". Exactly two characters are not stripped,
// which leaves a bare pair of quotes for the last test to turn into an empty text.
QString IniUnquoteValue(const QString& Value)
{
    QString s = Value;
    if (s.size() > 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    if (s == QLatin1String("~~"))
        s.clear();
    s.replace(QLatin1Char('~'), QLatin1Char('"'));
    if (s == QLatin1String("\"\""))
        s.clear();
    return s;
}

// An empty value is stored as "~~" and not as nothing, since IniReadString takes nothing for a
// missing key and would give the default. Inner quotes are replaced before the outer ones are
// added, or the outer ones would become tildes too.
QString IniQuoteValue(const QString& Value)
{
    QString s = Value.isEmpty() ? QStringLiteral("\"\"") : Value;
    s.replace(QLatin1Char('"'), QLatin1Char('~'));
    if (s.contains(QLatin1Char(' ')))
        s = QLatin1Char('"') + s + QLatin1Char('"');
    return s;
}

// Spaces are replaced as well, so IniQuoteValue finds none and puts no outer quotes around an
// escaped value. Every kind of line break comes back from IniUnescape as "\r\n".
QString IniEscape(const QString& Value)
{
    QString s = Value;
    s.replace(QLatin1Char('='), QLatin1String("&eq;"));
    s.replace(QLatin1Char(' '), QLatin1String("&NBSP;"));
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    // a bare break (as text editors give it) is a line break too, and must not split the ini line
    s.replace(QLatin1Char('\r'), QLatin1String("<br>")).replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return s;
}

QString IniUnescape(const QString& Value)
{
    if (!Value.contains(QLatin1Char('&')) && !Value.contains(QLatin1Char('<')))
        return Value;
    QString s = Value;
    s.replace(QLatin1String("&eq;"), QLatin1String("="), Qt::CaseInsensitive);
    s.replace(QLatin1String("&NBSP;"), QLatin1String(" "), Qt::CaseInsensitive);
    s.replace(QLatin1String("<br>"), QLatin1String("\r\n"), Qt::CaseInsensitive);
    // An unfinished "&NBSP;" at the very end is dropped, so that no half of an escape shows in the
    // text.
    if (s.endsWith(QLatin1String("&NBS"), Qt::CaseInsensitive))
        s.chop(4);
    return s;
}

// Any other text, an empty one included, is false.
bool IniTextToBool(const QString& Text)
{
    const QString t = Text.toLower();
    return t == u"1" || t == u"true" || t == u"tak" || t == u"yes";
}

QString IniReadString(const QString& FileName, const QString& Section, const QString& Key, const QString& Default)
{
    if (Section.isEmpty() || Key.isEmpty())
        return Default;
    QString v = iniRawValue(FileName, Section, Key);
    // A default goes through the unquoting below like a stored value, so a default of "~~" comes
    // out empty. Only an empty section or key returns it untouched.
    if (v.isEmpty())
        v = Default;
    return IniUnquoteValue(v);
}

void IniWriteString(const QString& FileName, const QString& Section, const QString& Key, const QString& Value)
{
    // When IsToolProgram() is true nothing is written, and the caller gets no sign of it.
    if (IsToolProgram() || Section.isEmpty())
        return;
    iniWriteRaw(FileName, Section, Key, IniQuoteValue(Value));
}

void IniReadSections(const QString& FileName, TCustomWoxStrings& Strings)
{
    Strings.Clear();
    const IniLines ini = IniLines::load(FileName);
    for (const QString& l : ini.lines)
        if (IniLines::isSection(l))
            Strings.Add(IniLines::sectionOf(l));
}

void IniReadSectionKeys(const QString& FileName, const QString& Section, TCustomWoxStrings& Strings)
{
    Strings.Clear();
    const IniLines ini = IniLines::load(FileName);
    const int header = ini.findSection(Section);
    if (header < 0)
        return;
    const int end = ini.sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString k = IniLines::keyOf(ini.lines[i]);
        if (!k.isEmpty())
            Strings.Add(k);
    }
}

// With a web id the result is a name built in the program's folder, and need not be a file that
// exists: /app/main.exe with the id "shop" gives /app/shop.exe. It mainly serves to derive the ini
// file's name.
QString ProgramExeName()
{
    const QString webId = IdentityHooks.ProgramWebId ? IdentityHooks.ProgramWebId() : QString();
    const QString file = ProgramFilePathHook ? ProgramFilePathHook()
                                             : (QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                                             : QString());
    if (webId.isEmpty())
        return file;
    const QString folder = file.isEmpty() ? iniWithSeparator(platform::Folders::programFolder())
                                          : iniWithSeparator(QFileInfo(file).absolutePath());
    return folder + webId + QStringLiteral(".exe");
}

QString ProgramIniFileName()
{
    QString& name = cachedProgramIniName();
    // The name is fixed at the first call, so the hooks must be set before it; a later change
    // takes effect only after ResetProgramIniFileName.
    if (name.isEmpty()) {
        const QFileInfo exe(ProgramExeName());
        QString base = exe.fileName();
        // Only a final ".exe" is cut, so other dots stay: "a.b.exe" gives "a.b.ini".
        if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            base.chop(4);
        name = iniWithSeparator(exe.absolutePath()) + base + QStringLiteral(".ini");
    }
    return name;
}

void ResetProgramIniFileName() { cachedProgramIniName().clear(); }

QString ProgramIniReadString(const QString& Section, const QString& Key, const QString& Default)
{
    return IniReadString(ProgramIniFileName(), Section, Key, Default);
}

void ProgramIniWriteString(const QString& Section, const QString& Key, const QString& Value)
{
    IniWriteString(ProgramIniFileName(), Section, Key, Value);
}

// The default travels as text and is used for a missing key. It is also returned when the stored
// text is no whole int, such as "12a" or a number out of range.
int ProgramIniReadInt(const QString& Section, const QString& Key, int Default)
{
    bool ok = false;
    const int v = ProgramIniReadString(Section, Key, QString::number(Default)).trimmed().toInt(&ok);
    return ok ? v : Default;
}

// Here the default serves only a missing or empty value; a stored text that IniTextToBool does not
// know gives false, even when the default is true.
bool ProgramIniReadBool(const QString& Section, const QString& Key, bool Default)
{
    return IniTextToBool(ProgramIniReadString(Section, Key, iniBoolText(Default)));
}

QString IdentityIniFileName()
{
    const QString folder = CurrentIdentityFolder();
    // Without an identity the file lies in the common data folder.
    if (!folder.isEmpty())
        return folder + QStringLiteral("wox.ini");
    return iniWithSeparator(platform::Folders::commonDataFolder()) + QStringLiteral("wox.ini");
}

// Without an identity the section stands directly under the base key, with no name between.
QString IdentityRegistryKey(const QString& Section)
{
    QString key = QStringLiteral("Software\\WOX\\Tożsamości");
    const QString name = CurrentIdentityName();
    if (!name.isEmpty())
        key += QLatin1Char('\\') + name;
    return key + QLatin1Char('\\') + Section;
}

QString IdentityValueRead(const QString& Section, const QString& Key, const QString& Default)
{
    // The registry is asked without the default, so that a default never hides a value kept
    // only in the ini file.
    const QString fromRegistry = identityRegRead(IdentityRegistryKey(Section), Key, QString());
    if (!fromRegistry.isEmpty())
        return fromRegistry;
    // Only the ini copy is unescaped, as IdentityValueWrite puts the plain text into the registry.
    return IniUnescape(IniReadString(IdentityIniFileName(), Section, Key, Default));
}

int IdentityValueReadInt(const QString& Section, const QString& Key, int Default)
{
    bool ok = false;
    const int v = IdentityValueRead(Section, Key, QString::number(Default)).trimmed().toInt(&ok);
    return ok ? v : Default;
}

bool IdentityValueReadBool(const QString& Section, const QString& Key, bool Default)
{
    return IniTextToBool(IdentityValueRead(Section, Key, iniBoolText(Default)));
}

// Both copies must be written, because a read prefers the registry: a change made in the ini file
// alone stays hidden behind a registry value. An empty value reads back correctly too, since the
// empty registry text leads on to the ini file, where "~~" gives an empty text instead of the
// default.
void IdentityValueWrite(const QString& Section, const QString& Key, const QString& Value)
{
    IniWriteString(IdentityIniFileName(), Section, Key, IniEscape(Value));
    platform::Registry::currentUser().write(IdentityRegistryKey(Section), Key,
                                            platform::Registry::Value::ofString(Value));
}

void IdentityValueWriteBool(const QString& Section, const QString& Key, bool Value)
{
    IdentityValueWrite(Section, Key, iniBoolText(Value));
}

QString IdentitySecretRead(const QString& Section, const QString& Key)
{
    const QString stored = IdentityValueRead(Section, Key, QString());
    if (stored.isEmpty())
        return QString();
    // Tested before unscrambling, which is meant only for the older form. A sealed text that
    // cannot be opened gives an empty result, which callers cannot tell from a secret that was
    // never stored.
    if (platform::Secrets::isSealed(stored))
        return platform::Secrets::unseal(stored).value_or(QString());
    // left scrambled by an older version: read it once and keep it sealed from now on
    const QString plain = Unscramble(PercentDecode(stored));
    IdentitySecretWrite(Section, Key, plain);
    return plain;
}

void IdentitySecretWrite(const QString& Section, const QString& Key, const QString& Value)
{
    IdentityValueWrite(Section, Key, platform::Secrets::seal(Value));
}

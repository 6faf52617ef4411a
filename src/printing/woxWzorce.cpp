#include "printing/woxWzorce.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxJoin.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace {

const QString wzCrLf = QStringLiteral("\r\n");

QString wzSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Names matching a "*"/"?" mask in one folder, sorted.
QStringList wzPasujace(const QString& folder, const QString& mask)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList names = dir.entryList({mask}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    for (const QString& n : names)
        paths << dir.filePath(n);
    return paths;
}

// The user's own copy of a chosen template: "mój_" before "moj_", the overlay before the
// program folder.
QString wzKopiaUzytkownika(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    for (const QString& prefix : {QStringLiteral("mój_"), QStringLiteral("moj_")})
        for (const QString& folder : {FolderWzorcowUzytkownika(), wzSlash(ProgramFolderCached())}) {
            const QString candidate = folder + prefix + name;
            if (QFileInfo::exists(candidate))
                return candidate;
        }
    return path;
}

// A line "C=value" with a value up to the next "=" that is not empty.
bool wzPoleNiepuste(const TCustomWoxStrings& fields, const QString& condition)
{
    const QString start = condition + QLatin1Char('=');
    for (int i = 0; i < fields.Count(); ++i) {
        const QString& line = fields[i];
        if (!line.startsWith(start, Qt::CaseInsensitive))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        const int next = line.indexOf(QLatin1Char('='), eq + 1);
        if (!(next < 0 ? line.mid(eq + 1) : line.mid(eq + 1, next - eq - 1)).isEmpty())
            return true;
    }
    return false;
}

void wzNumeruj(QStringList& lines, const QString& mark, bool paragraph)
{
    int counter = 0;
    for (QString& l : lines) {
        if (l.contains(QLatin1String("<halfpage>"), Qt::CaseInsensitive) ||
            l.contains(QLatin1String("<newpage>"), Qt::CaseInsensitive) ||
            l.contains(QLatin1String("<restart>"), Qt::CaseInsensitive))
            counter = 0;
        if (l.contains(mark)) {
            ++counter;
            l.replace(mark, paragraph ? QStringLiteral("§ %1.").arg(counter) : QString::number(counter));
        }
    }
}

// A table field (rows of cells separated by "|") put where the template opens no table block
// would print its rows as plain lines with their bars: there it brings its own block, each
// marker on a line of its own, as the print engine reads them.
QString wzTabelaNaMiejscu(const QString& text, int at, int length, const QString& rows)
{
    const int open = text.lastIndexOf(QLatin1String("<table"), at, Qt::CaseInsensitive);
    const int close = text.lastIndexOf(QLatin1String("</table>"), at, Qt::CaseInsensitive);
    if (open >= 0 && open > close)
        return rows;
    const bool lineStart = at == 0 || text.at(at - 1) == QLatin1Char('\n');
    const int end = at + length;
    const bool lineEnd = end >= text.size() || text.at(end) == QLatin1Char('\r') || text.at(end) == QLatin1Char('\n');
    return (lineStart ? QString() : wzCrLf) + QStringLiteral("<table autosizecol=0 header=true frame=true>") + wzCrLf + rows + wzCrLf +
           QStringLiteral("</table>") + (lineEnd ? QString() : wzCrLf);
}

// Every "[NAME]"-like placeholder (exact case) replaced; a table field also gets its block.
void wzWstaw(QString& text, const QString& placeholder, const QString& value, bool rows)
{
    if (!rows) {
        text.replace(placeholder, value);
        return;
    }
    int at = 0;
    while ((at = text.indexOf(placeholder, at)) >= 0) {
        const QString insert = wzTabelaNaMiejscu(text, at, int(placeholder.size()), value);
        text.replace(at, placeholder.size(), insert);
        at += int(insert.size());
    }
}

// Shown at once, then carried to the general message of the operation.
[[noreturn]] void wzBlad(const WoxValues& values)
{
    MsgErrorJoin(values);
    throw EAbort(JoinValues(QString(), values));
}

} // namespace

QString FolderWzorcowUzytkownika()
{
    const QString folder = wzSlash(platform::Folders::userDataFolder()) + QStringLiteral("wzorce/");
    platform::Folders::ensure(folder);
    return folder;
}

QStringList FolderyWzorcow()
{
    const QString program = wzSlash(ProgramFolderCached());
    return {FolderWzorcowUzytkownika(), program, program + QStringLiteral("wzorce/")};
}

QStringList FolderyWzorcowWbudowanych()
{
    // The modules carry their templates under their own prefixes (":/wzorce/", ":/staff/wzorce/",
    // ":/hotel/wzorce/" ...): every folder holding one is searched, the common one first.
    static const QStringList folders = [] {
        QStringList found;
        for (QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*wzorzec*.wox")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString folder = wzSlash(QFileInfo(it.next()).path());
            if (!found.contains(folder))
                found << folder;
        }
        std::sort(found.begin(), found.end());
        const QString common = QStringLiteral(":/wzorce/");
        found.removeAll(common);
        found.prepend(common);
        return found;
    }();
    return folders;
}

QString PlikPolWzorca(const QString& TemplatePath)
{
    QString folder = CurrentIdentityFolder();
    folder = folder.isEmpty() ? FolderWzorcowUzytkownika() + QStringLiteral("pola/")
                              : wzSlash(folder) + QStringLiteral("wzorce/");
    return folder + QFileInfo(TemplatePath).fileName() + QStringLiteral(".pola.txt");
}

void CzytajPolaWzorca(const QString& TemplatePath, TCustomWoxStrings& Fields)
{
    Fields.Clear();
    const QString file = PlikPolWzorca(TemplatePath);
    if (QFileInfo::exists(file))
        Fields.SetText(LoadTextFile(file));
}

bool JestWzorzec(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    if (name.isEmpty())
        return false;
    QStringList folders = FolderyWzorcow();
    folders << FolderyWzorcowWbudowanych();
    for (const QString& folder : folders)
        if (QFileInfo::exists(wzSlash(folder) + name))
            return true;
    return false;
}

QString ZnajdzPlikWzorca(const QString& Template, bool IsPath)
{
    QString chosen;
    if (IsPath) {
        chosen = Template;
    } else {
        QString mask = Template;
        const int wox = mask.indexOf(QLatin1String(".wox"), 0, Qt::CaseInsensitive);
        if (wox >= 0 && !mask.contains(QLatin1String("*.wox"), Qt::CaseInsensitive))
            mask.replace(wox, 4, QStringLiteral("*.wox"));
        // A template named with its folder (the template list's choice) is looked for there too.
        QStringList folders = FolderyWzorcow();
        if (mask.contains(QLatin1Char('/'))) {
            const QString own = wzSlash(QFileInfo(mask).path());
            if (!folders.contains(own))
                folders << own;
        }
        // The templates built into the program come last: a file of the same name hides them.
        folders << FolderyWzorcowWbudowanych();
        mask = QFileInfo(mask).fileName();
        QStringList found;
        QSet<QString> names;
        for (const QString& folder : folders)
            for (const QString& path : wzPasujace(folder, mask)) {
                const QString name = QFileInfo(path).fileName().toLower();
                // A file of the overlay hides the installed file of the same name.
                if (names.contains(name))
                    continue;
                names.insert(name);
                found << path;
            }
        if (found.isEmpty())
            wzBlad({QStringLiteral("Nie znalazłem pliku wzorca!"), wzCrLf, Template});
        if (found.size() == 1) {
            chosen = found.first();
        } else {
            if (!PickHook)
                AbortMsg();
            const TPickResult r = PickHook(found, 0, QStringLiteral("Wybierz plik wzorca"), QString());
            if (!r.Chosen || r.Index < 0 || r.Index >= found.size())
                AbortMsg();
            chosen = found.at(r.Index);
        }
    }
    chosen = wzKopiaUzytkownika(chosen);
    if (!QFileInfo::exists(chosen))
        wzBlad({QStringLiteral("Nie znalazłem pliku wzorca!"), wzCrLf, Template, wzCrLf, chosen});
    return chosen;
}

QString WypelnijWzorzec(const QString& Template, const TCustomWoxStrings& Fields, bool IsPath)
{
    try {
        const QString path = ZnajdzPlikWzorca(Template, IsPath);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, f.errorString()));
        // a template is Windows-1250 text; the shipped ones and a user's copy may be UTF-8
        QString text = DecodeTextFile(f.readAll());
        if (text.isEmpty())
            wzBlad({QStringLiteral("Wzorzec jest pusty!"), wzCrLf, path});
        if (Fields.Count() > 0) {
            const QString file = PlikPolWzorca(path);
            const QString folder = QFileInfo(file).path();
            platform::Folders::ensure(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // Written whole or not at all; a list that cannot be written takes the old one
            // with it, so that "pokaż ostatnie dane" shows no values of an earlier print. The
            // print goes on: the status bar and the log say why.
            QSaveFile out(file);
            const bool written = out.open(QIODevice::WriteOnly) &&
                                 out.write(platform::encode(Fields.Text(), platform::CodePage::Windows1250)) >= 0 && out.commit();
            if (written) {
                QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            } else {
                const QString why = out.errorString();
                if (QFileInfo(file).isFile())
                    QFile::remove(file);
                const QString text = JoinScalarValues({QStringLiteral("Nie udało się zapisać listy pól wzorca"), file,
                                                       QString(QLatin1Char('(') + why + QLatin1Char(')'))});
                LogMsg(text);
                PokazStatus(text);
            }
        }
        return PodstawPolaWzorca(text, Fields);
    } catch (const EAbort& e) {
        // A message already shown (or a cancelled pick) carries the cause in its text.
        if (e.Message() != EAbort().Message())
            MsgErrorJoin({QStringLiteral("Nie udało się przetworzyć wzorca."), wzCrLf, e.Message()});
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Nie udało się przetworzyć wzorca."), wzCrLf, e.Message()});
    } catch (const std::exception& e) {
        MsgErrorJoin({QStringLiteral("Nie udało się przetworzyć wzorca."), wzCrLf, QString::fromLocal8Bit(e.what())});
    }
    return {};
}

QString PodstawPolaWzorca(const QString& TemplateText, const TCustomWoxStrings& Fields)
{
    QString normalized = TemplateText;
    normalized.replace(wzCrLf, QStringLiteral("\n"));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // Repeated lines: at most three different lines carry "^".
    bool numberOk = false;
    const int repeat = Fields.Value(QStringLiteral("^^")).trimmed().toInt(&numberOk);
    if (numberOk && repeat > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            int at = -1;
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(QLatin1Char('^'))) {
                    at = i;
                    break;
                }
            if (at < 0)
                break;
            const QString line = lines[at];
            lines[at].clear();
            for (int k = repeat; k >= 1; --k) {
                QString copy = line;
                copy.replace(QLatin1Char('^'), QString::number(k));
                lines.insert(at, copy);
            }
        }
    }
    // Conditional lines.
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines[i];
        if (!line.startsWith(QLatin1String("[IF:"), Qt::CaseInsensitive))
            continue;
        const int close = line.indexOf(QLatin1Char(']'));
        QString condition = close < 0 ? line.mid(4) : line.mid(4, close - 4);
        const int colon = condition.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            condition = condition.left(colon);
        if (close >= 0 && wzPoleNiepuste(Fields, condition))
            lines[i] = line.mid(close + 1);
        else
            lines.removeAt(i);
    }
    QString text = lines.join(wzCrLf);
    bool paragraphs = text.contains(QStringLiteral("[§]"));
    bool numbers = text.contains(QLatin1String("[#]"));
    for (int i = 0; i < Fields.Count(); ++i) {
        const QString name = Fields.Names(i);
        if (name.isEmpty())
            continue;
        QString value = Fields.ValueFromIndex(i);
        if (name.contains(QStringLiteral("[§]"), Qt::CaseInsensitive) || value.contains(QStringLiteral("[§]"), Qt::CaseInsensitive))
            paragraphs = true;
        if (name.contains(QLatin1String("[#]"), Qt::CaseInsensitive) || value.contains(QLatin1String("[#]"), Qt::CaseInsensitive))
            numbers = true;
        const bool table = value.contains(QLatin1String("<table>"), Qt::CaseInsensitive) ||
                           name.contains(QLatin1String("TABLE-"), Qt::CaseInsensitive) ||
                           name.contains(QLatin1String("_TABELA"), Qt::CaseInsensitive) ||
                           name.contains(QStringLiteral("[§]"), Qt::CaseInsensitive) ||
                           value.contains(QStringLiteral("[§]"), Qt::CaseInsensitive);
        if (!table)
            value.replace(wzCrLf, QStringLiteral("<br>"));
        // "[!NAME]" always takes the value as it is; "[NAME]" takes it bolded unless the value
        // holds its own bold, an address or a path.
        const bool rows = table && value.contains(QLatin1Char('|')) && value.contains(wzCrLf) &&
                          !value.contains(QLatin1String("<table"), Qt::CaseInsensitive);
        const QString unbolded = QLatin1Char('[') + QLatin1Char('!') + name + QLatin1Char(']');
        if (text.contains(unbolded, Qt::CaseInsensitive))
            wzWstaw(text, unbolded, value, rows);
        const bool keepsPlain = value.contains(QLatin1String("<b>"), Qt::CaseInsensitive) ||
                                value.contains(QLatin1String("://")) || value.contains(QLatin1String(":\\"));
        if (!keepsPlain && !value.isEmpty())
            value = QStringLiteral("<B>") + value + QStringLiteral("</B>");
        wzWstaw(text, QLatin1Char('[') + name + QLatin1Char(']'), value, rows);
    }
    if (paragraphs || numbers) {
        QStringList out = text.split(wzCrLf);
        if (paragraphs)
            wzNumeruj(out, QStringLiteral("[§]"), true);
        if (numbers)
            wzNumeruj(out, QStringLiteral("[#]"), false);
        text = out.join(wzCrLf);
    }
    return text;
}

/*
 * Finds the installed templates, turns them into list items and back into paths, and makes,
 * deletes and saves template files. The file name carries the meaning: "moj_" or "mój_" at its
 * start marks the user's own copy and "@" marks a variant. Listing uses these marks to hide
 * replaced templates, deleting to refuse other files, and saving to choose the target. Failures go
 * through MsgErrorAbortJoin, which must not return, as the code after it relies on the check
 * having passed.
 */
#include "printing/woxListaWzorcow.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "platform/CodePages.h"
#include "platform/Folders.h"
#include "printing/woxWzorce.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

const QString lwCrLf = QStringLiteral("\r\n");
const QString lwUkryteOd = QStringLiteral("<Z>");
const QString lwUkryteDo = QStringLiteral("</Z>");

bool lwZapisz(const QString& file, const QString& text)
{
    QString crlf = text;
    // Line ends are first reduced to LF, so that text already holding CR LF does not end up with
    // CR CR LF.
    crlf.replace(lwCrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), lwCrLf);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The flush brings out errors of buffered data, such as a full disk, while they can still be
    // reported.
    return f.write(platform::encode(crlf, platform::CodePage::Windows1250)) >= 0 && f.flush();
}

} // namespace

QStringList FolderyListyWzorcow()
{
    // The order does not show in the window, since PlikiListyWzorcow sorts the paths.
    return QStringList{FolderWzorcowUzytkownika(), ProgramFolderCached()} + FolderyWzorcowWbudowanych();
}

// Works in passes over one list: collect, drop repeated paths, drop replaced built-in templates,
// sort, then leave out templates that have an own copy. The last pass compares with the complete
// list, so it must come after the collecting is finished.
QStringList PlikiListyWzorcow(const QStringList& Folders)
{
    QStringList all;
    for (const QString& folder : Folders) {
        // An empty name must be skipped, because QDir would take it as the working directory and
        // search that.
        if (folder.isEmpty() || !QDir(folder).exists())
            continue;
        QDirIterator it(folder, {QStringLiteral("*wzorzec*.wox")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir::cleanPath(it.next());
    }
    // Folders may lie within one another and yield a file twice; cleanPath has made such paths
    // equal strings.
    all.removeDuplicates();
    // A built-in template is read only while no folder holds a file of its name: that file is
    // the one listed (and printed) in its place.
    QSet<QString> inFolders;
    // A path starting with ":" is a Qt resource, that is, built into the program. Names are
    // compared in lower case.
    for (const QString& path : all)
        if (!path.startsWith(QLatin1Char(':')))
            inFolders.insert(QFileInfo(path).fileName().toLower());
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&inFolders](const QString& path) {
                                 return path.startsWith(QLatin1Char(':')) && inFolders.contains(QFileInfo(path).fileName().toLower());
                             }),
              all.end());
    std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList out;
    for (const QString& path : all) {
        const QString name = QFileInfo(path).fileName();
        const bool own = name.startsWith(QLatin1String("moj_"), Qt::CaseInsensitive) ||
                         name.startsWith(QStringLiteral("mój_"), Qt::CaseInsensitive);
        bool hidden = false;
        if (!own)
            for (const QString& other : all)
                if (other.contains(QStringLiteral("moj_") + name, Qt::CaseInsensitive) ||
                    other.contains(QStringLiteral("mój_") + name, Qt::CaseInsensitive)) {
                    hidden = true;
                    break;
                }
        if (!hidden)
            out << path;
    }
    return out;
}

QString PozycjaListyWzorcow(const QString& Path)
{
    // "/w/wzorzec_faktura.wox" gives "faktura<Z>/w/wzorzec_faktura.wox</Z>". An own copy keeps its
    // mark and shows as "moj_faktura".
    QString name = QFileInfo(Path).fileName();
    name.remove(QStringLiteral(".wox"), Qt::CaseInsensitive);
    name.remove(QStringLiteral("wzorzec_"), Qt::CaseInsensitive);
    return name + lwUkryteOd + Path + lwUkryteDo;
}

QString SciezkaPozycjiWzorcow(const QString& Item)
{
    const int from = Item.indexOf(lwUkryteOd, 0, Qt::CaseInsensitive);
    if (from < 0)
        return {};
    const int to = Item.indexOf(lwUkryteDo, from, Qt::CaseInsensitive);
    const int start = from + lwUkryteOd.size();
    // When the closing mark is missing, everything after the opening one is taken as the path.
    return to < 0 ? Item.mid(start) : Item.mid(start, to - start);
}

QString TekstPozycjiWzorcow(const QString& Item)
{
    const int from = Item.indexOf(lwUkryteOd, 0, Qt::CaseInsensitive);
    return from < 0 ? Item : Item.left(from);
}

QString NazwaWariantuWzorca(const QString& Path, const QString& Suffix)
{
    QString base = QFileInfo(Path).fileName();
    const int wox = base.indexOf(QLatin1String(".wox"), 0, Qt::CaseInsensitive);
    if (wox >= 0)
        base = base.left(wox);
    const int at = base.indexOf(QLatin1Char('@'));
    if (at >= 0)
        base = base.left(at);
    return base + QLatin1Char('@') + Suffix + QStringLiteral(".wox");
}

QString PrzygotujWariantWzorca(const QString& Path, const QString& Suffix)
{
    const QString suffix = Suffix.trimmed();
    // The suffix becomes part of a file name: no folder may be named through it.
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('/')) || suffix.contains(QLatin1Char('\\')) || suffix.contains(QLatin1Char('@')))
        MsgErrorAbortJoin({QStringLiteral("Niewłaściwy sufiks wariantu."), lwCrLf, Suffix});
    const QString target = FolderWzorcowUzytkownika() + NazwaWariantuWzorca(Path, suffix);
    if (QFileInfo::exists(target))
        MsgErrorAbortJoin({QStringLiteral("Taki wariant już istnieje."), lwCrLf, target});
    // QFile::copy never overwrites an existing file.
    if (!QFile::copy(Path, target))
        MsgErrorAbortJoin({QStringLiteral("Nie udało się przygotować wariantu wzorca."), lwCrLf, Path, lwCrLf, target});
    // QFile::copy carries the permissions over, so a copy of a read-only template could not be
    // edited without this.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

void UsunWariantWzorca(const QString& Path)
{
    if (!QFileInfo(Path).fileName().contains(QLatin1Char('@')))
        MsgErrorAbortJoin({QStringLiteral("Ten plik nie może zostać usunięty.")});
    // A file that is already gone counts as deleted and raises nothing.
    if (QFileInfo::exists(Path) && !QFile::remove(Path))
        MsgErrorAbortJoin({QStringLiteral("Nie udało się usunąć pliku."), lwCrLf, Path});
}

QStringList ZapiszTrescWzorca(const QString& Path, const QString& Text)
{
    const QFileInfo info(Path);
    const QString overlay = FolderWzorcowUzytkownika();
    // Both sides are cleaned and given one closing slash, so the spelling of the folder does not
    // matter. A file in a subfolder of the overlay does not count as being in it.
    const bool inOverlay = QDir::cleanPath(info.absolutePath()) + QLatin1Char('/') == QDir::cleanPath(overlay) + QLatin1Char('/');
    QStringList written;
    if (inOverlay) {
        const QString backup = info.absolutePath() + QStringLiteral("/kopia ") + info.fileName();
        // Only the first edit makes the backup; later ones leave it, so it keeps the text from
        // before all edits.
        if (!QFileInfo::exists(backup))
            QFile::copy(Path, backup);
        if (!lwZapisz(Path, Text))
            MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać wzorca."), lwCrLf, Path});
        written << Path;
    } else if (info.fileName().contains(QLatin1Char('@'))) {
        // An installed variant: the overlay's file of the same name is found first.
        const QString copy = overlay + info.fileName();
        if (!lwZapisz(copy, Text))
            MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać wzorca."), lwCrLf, copy});
        written << copy;
    }
    if (!info.fileName().contains(QLatin1Char('@'))) {
        QString name = info.fileName();
        // The user's own copy edited again stays that copy.
        if (!name.startsWith(QLatin1String("moj_"), Qt::CaseInsensitive) && !name.startsWith(QStringLiteral("mój_"), Qt::CaseInsensitive))
            name = QStringLiteral("moj_") + name;
        const QString own = overlay + name;
        // An own copy in the overlay has been written above and must not be written or reported
        // twice.
        if (own != Path) {
            if (!lwZapisz(own, Text))
                MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać wzorca."), lwCrLf, own});
            written << own;
        }
    }
    return written;
}

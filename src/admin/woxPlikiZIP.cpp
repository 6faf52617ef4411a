/*
 * Gathers a folder's files for packing and builds the Polish text lines that describe them and an
 * archive. The folder walk filters bare file names through the mask matcher, then turns each
 * accepted path into a record of path, size and change time, which the line builder formats
 * without going back to the disk. The masks in the file kind lists use the same semicolon syntax
 * that the matcher reads. Nothing is kept between calls, so the functions need no particular
 * order.
 */
#include "admin/woxPlikiZIP.h"

#include "core/woxDaty.h"
#include "core/woxJednostki.h"
#include "core/woxOdmiana.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

// Subfolders are searched too and hidden files count. An empty path, a missing folder or a path to
// a file gives an empty list, not an error.
QList<TPlikDoZIP> PlikiFolderuDoZIP(const QString& Folder, const QString& Mask)
{
    QList<TPlikDoZIP> out;
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return out;
    QStringList paths;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (PasujeDoMaskiZIP(it.fileName(), Mask))
            paths << p;
    }
    // QDirIterator promises no order, so sorting is what makes the list repeatable for an
    // unchanged folder. It also puts equal paths side by side.
    paths.sort();
    paths.removeDuplicates();
    for (const QString& p : paths)
        out << PlikDoZIP(p);
    return out;
}

TPlikDoZIP PlikDoZIP(const QString& Path)
{
    const QFileInfo fi(Path);
    TPlikDoZIP p;
    p.Sciezka = fi.absoluteFilePath();
    p.Rozmiar = fi.size();
    p.Zmieniony = QDateTimeToDateTime(fi.lastModified());
    return p;
}

QString LiniaPlikuDoZIP(const TPlikDoZIP& File)
{
    return QStringList{FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), File.Zmieniony), SizeText(0, QChar(), File.Rozmiar),
                       QDir::toNativeSeparators(File.Sciezka)}
        .join(QStringLiteral(" · "));
}

QString PodsumowanieDoZIP(const QString& Folder, int Count, int Ticked, qint64 TickedSize)
{
    return QStringList{Folder, QStringLiteral("·"),
                       PluralText(Count, QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"), QStringLiteral("żadnych plików")),
                       QStringLiteral("·"),
                       PluralText(Ticked, QStringLiteral("wybrany"), QStringLiteral("wybrane"), QStringLiteral("wybranych"),
                                  QStringLiteral("nic nie wybrano")),
                       QStringLiteral("·"), SizeText(0, QChar(), TickedSize)}
        .join(QLatin1Char(' '));
}

// Folder "D:\Faktury\" with Desktop "D:\Pulpit" gives, on Windows,
// "D:/Pulpit/Faktury-<yyMMdd_HHmm>.zip". An empty Desktop leaves a bare file name.
QString DomyslnaNazwaZIP(const QString& Desktop, const QString& Folder, TDateTime Now)
{
    QString desktop = QDir::fromNativeSeparators(Desktop);
    if (!desktop.isEmpty() && !desktop.endsWith(QLatin1Char('/')))
        desktop += QLatin1Char('/');
    QString folder = QDir::fromNativeSeparators(Folder);
    // QFileInfo::fileName() is empty for a path ending in a slash, so the slashes go first; the
    // length check keeps a lone "/" from becoming an empty path.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return desktop + QFileInfo(folder).fileName() + QLatin1Char('-') + DateTimeToQDateTime(Now).toString(QStringLiteral("yyMMdd_HHmm")) +
           QStringLiteral(".zip");
}

// The share of space saved, not the share left: 1000 bytes packed to 250 give "75%". When packing
// makes an entry bigger the result is negative, as 100 to 112 gives "-12%".
QString ProcentKompresjiZIP(qint64 Size, qint64 Packed)
{
    // An empty entry has no ratio; this also keeps the division below away from zero.
    if (Size <= 0)
        return QStringLiteral("-");
    return QString::number(qRound64(double(Size - Packed) * 100.0 / double(Size))) + QLatin1Char('%');
}

QString LiniaWpisuZIP(TDateTime Date, qint64 Size, const QString& Name, qint64 Packed)
{
    QString name = Name;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Sizes are capped before the narrowing cast, which would otherwise wrap: 5 GiB would show as
    // 1 GiB. The percentage is worked out from the full values.
    return QStringList{FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), Date), SizeTextShort(quint32(qMin<qint64>(Size, 0xffffffff))), name,
                       SizeTextShort(quint32(qMin<qint64>(Packed, 0xffffffff))), ProcentKompresjiZIP(Size, Packed)}
        .join(QStringLiteral(" · "));
}

QString PodsumowanieArchiwumZIP(int Count, const TChilkatZipResult& Result)
{
    QStringList parts{PluralText(Count, QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"), QStringLiteral("żadnych plików")),
                      QStringLiteral("·"), SizeText(0, QChar(), Result.SumaRozmiarow), QStringLiteral("·"), QStringLiteral("spakowane:"),
                      SizeText(0, QChar(), Result.SumaSpakowanych), QStringLiteral("·"), QStringLiteral("rozpakowane:"),
                      SizeText(0, QChar(), Result.SumaRozmiarow), QStringLiteral("·"),
                      Result.Zaszyfrowany ? QStringLiteral("zabezpieczony hasłem") : QStringLiteral("bez hasła")};
    if (Result.SzyfrAES)
        parts << QStringLiteral("AES");
    return parts.join(QLatin1Char(' '));
}

bool FolderMaPliki(const QString& Folder)
{
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return false;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The first file found settles the answer, so a large tree is not walked to its end. Folders
    // holding only empty subfolders count as having no files.
    return it.hasNext();
}

bool PasujeDoMaskiZIP(const QString& FileName, const QString& Mask)
{
    // "*.*" is taken as everything here because as a wildcard it needs a dot and would miss a name
    // such as "README". Inside a longer list it is matched as an ordinary pattern.
    if (Mask.isEmpty() || Mask == QLatin1String("*.*"))
        return true;
    // One matching part is enough, and spaces around parts are dropped, so "*.jpg; *.png" accepts
    // "a.png". A mask of semicolons alone has no parts and matches nothing.
    for (const QString& p : Mask.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (QDir::match(p.trimmed(), FileName))
            return true;
    return false;
}

// Each line is a label, a tab and a mask, so a reader splits at the tab. Any group other than 0
// and 1 gets the technical kinds, and TytulRodzajowZIP falls back the same way, so a new group
// needs a case in both.
QStringList RodzajePlikowZIP(int Group)
{
    const auto lines = [](std::initializer_list<std::pair<const char16_t*, const char16_t*>> l) {
        QStringList out;
        for (const auto& [n, m] : l)
            out << QString::fromUtf16(n) + QLatin1Char('\t') + QString::fromUtf16(m);
        return out;
    };
    switch (Group) {
    case 0:
        return lines({{u"Pliki PDF", u"*.pdf"},
                      {u"Pliki XLS", u"*.xls"},
                      {u"Pliki CSV separowane przecinkiem", u"*.csv"},
                      {u"Pliki tekstowe TXT", u"*.txt"},
                      {u"Pliki DOC", u"*.doc"},
                      {u"Pliki obrazków JPG, BMP, GIF, PNG", u"*.jpg;*.jpeg;*.gif;*.png;*.bmp"},
                      {u"Pliki obrazów JPEG", u"*.jpg;*.jpeg"},
                      {u"Pliki map bitowych BMP", u"*.bmp"},
                      {u"Pliki PNG", u"*.png"},
                      {u"Pliki GIF", u"*.gif"},
                      {u"Pliki map bitowych BMP", u"*.bmp"},
                      {u"Pliki grafiki JPEG", u"*.jpg"},
                      {u"Pliki grafiki PNG", u"*.png"},
                      {u"Pliki rysunków GIF", u"*.gif"},
                      {u"Metapliki WMF/EMF", u"*.emf;*.wmf"},
                      {u"Pliki HTML", u"*.htm;*.html"},
                      {u"Pliki MP3", u"*.mp3"},
                      {u"Pliki WAV", u"*.wav"},
                      {u"Pliki dźwiękowe WMA", u"*.wma"}});
    case 1:
        return lines({{u"Pliki kopii zapasowych", u"woxKopia*.zip"}, {u"Pliki ZIP", u"*.zip"}, {u"Pliki CAB", u"*.cab"}});
    default:
        return lines({{u"Pliki XML", u"*.xml"},
                      {u"Pliki raportów LOG", u"*.log"},
                      {u"Pliki WOX", u"*.wox"},
                      {u"Pliki DB", u"*.db"},
                      {u"Pliki Jet/Access", u"*.mdb;*.accdb"},
                      {u"Pliki danych DAT", u"*.dat"}});
    }
}

QString TytulRodzajowZIP(int Group)
{
    switch (Group) {
    case 0: return QStringLiteral("Wybierz rodzaj dokumentów");
    case 1: return QStringLiteral("Wybierz rodzaj archiwów");
    default: return QStringLiteral("Wybierz rodzaj plików technicznych");
    }
}

/*
 * Builds the texts and names that go with a file. OpiszPlikNarzedzia fills one struct from the
 * file system's data, taking the size from TekstWielkosciPliku and the write time from
 * narzCzasZapisu. The name builders only put strings together: they neither create a file nor
 * check whether the name is already taken.
 */
#include "tools/dbfix/woxNarzedziaOpis.h"

#include "core/woxDaty.h"
#include "core/woxZnaki.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kNarzCrLf = QStringLiteral("\r\n");

QString narzCzasZapisu(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd-MM-yyyy HH:mm")) + QStringLiteral(" (")
           + ElapsedText(0, QDateTimeToDateTime(t)) + QLatin1Char(')');
}

} // namespace

QString TekstWielkosciPliku(qint64 Bytes)
{
    const double n = double(Bytes);
    // Each limit belongs to the smaller unit: 1048576 bytes gives "1024 kB", and one byte more
    // gives "1 MB".
    if (Bytes <= 1024)
        return QStringLiteral("%1 B").arg(Bytes);
    if (Bytes <= 1048576)
        return QString::asprintf("%.0f kB", n / 1024.0);
    if (Bytes <= 1073741824)
        return QString::asprintf("%.0f MB", n / 1048576.0);
    return QString::asprintf("%.0f GB", n / 1073741824.0);
}

TOpisPlikuNarzedzia OpiszPlikNarzedzia(const QString& Path)
{
    TOpisPlikuNarzedzia o;
    const QFileInfo fi(Path);
    o.NazwaPliku = fi.fileName();
    // A folder or a missing path returns early, with Poprawny still false and both texts filled.
    if (!fi.exists() || !fi.isFile()) {
        o.Dlugi = QStringLiteral("plik nie jest dostępny lub nie istnieje") + kNarzCrLf + Path;
        o.Krotki = QStringLiteral("plik nie istnieje");
        return o;
    }
    const QDateTime t = fi.lastModified();
    const QString wielkosc = TekstWielkosciPliku(fi.size());
    QString folder = QDir::toNativeSeparators(fi.absolutePath());
    // A root folder already ends with the slash, so it isn't doubled.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    o.Dlugi = QStringLiteral("plik: ") + fi.fileName() + kNarzCrLf + QStringLiteral("w folderze: ") + folder
              + kNarzCrLf + QStringLiteral("wielkość pliku: ") + wielkosc;
    o.Krotki = wielkosc + QStringLiteral(", ");
    if (t.isValid()) {
        o.Dlugi += kNarzCrLf + QStringLiteral("zapisany: ") + narzCzasZapisu(t);
        o.Krotki += narzCzasZapisu(t);
    }
    // An empty file is still described in full, but doesn't count as Poprawny.
    o.Poprawny = fi.size() > 0 && t.isValid();
    return o;
}

QString ConnStrNarzedzia(const QString& Path)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + Path + QStringLiteral(";Mode=Share Deny None;");
}

QString NazwaPoKompaktowaniu(const QString& Source, TDateTime When)
{
    const QFileInfo fi(Source);
    // The time goes only to the minute, so two calls within one minute give the same name.
    const QString cyfry = OnlyDigits(DateTimeToQDateTime(When).toString(QStringLiteral("dd-MM-yyyy HH:mm")));
    return fi.absolutePath() + QLatin1Char('/') + QStringLiteral("skompaktowana ") + cyfry + QLatin1Char(' ')
           + fi.fileName();
}

QString BezpiecznaNazwaUzytkownika(const QString& User)
{
    static const QString dozwolone = QStringLiteral("!#()-.@_");
    QString s = StripPolishLetters(User);
    for (QChar& c : s) {
        const bool ascii = c.unicode() < 128;
        if (!(ascii && (c.isLetterOrNumber() || dozwolone.contains(c))))
            c = QLatin1Char(' ');
    }
    // One pass only halves a run of blanks, so it repeats until no pair is left; a single blank at
    // either end stays.
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s;
}

QString NazwaPlikuEksportu(const QString& Folder, TDateTime When, const QString& User)
{
    QString f = Folder;
    // An empty folder stays empty, because a slash here would point to the root.
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + DateTimeToQDateTime(When).toString(QStringLiteral("yyyyMMdd HHmmss ")) + BezpiecznaNazwaUzytkownika(User)
           + QStringLiteral(".zip");
}

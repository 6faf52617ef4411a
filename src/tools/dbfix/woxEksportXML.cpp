#include "tools/dbfix/woxEksportXML.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "platform/CodePages.h"
#include "platform/Secrets.h"
#include "tools/dbfix/woxNarzedziaOpis.h"
#include "tools/dbfix/woxStrukturaBazy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <zip.h>

#include <optional>

namespace {

const QString kEksCrLf = QStringLiteral("\r\n");
const QString kEksPolskie = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");

// The last write time of a file as a DOS time stamp can hold it.
time_t eksCzasWpisu(const QFileInfo& fi)
{
    const QDateTime t = fi.lastModified();
    return t.isValid() ? time_t(t.toSecsSinceEpoch()) : time_t(0);
}

QString eksBladZip(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// An archive without entries is only its end record; the library writes no file for it.
bool eksPustyZip(const QString& path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray eocd("PK\x05\x06", 4);
    eocd.append(18, '\0');
    f.write(eocd);
    return f.commit();
}

} // namespace

void ZapiszTabeleXML(const QSqlDatabase& Db, const QString& Table, const QString& Path)
{
    const QList<TKolumnaRowset> kolumny = KolumnyTabeli(Db, Table);
    QStringList lista;
    for (const TKolumnaRowset& k : kolumny)
        lista << CudzyslowNazwy(k.Nazwa);
    QSqlQuery q(Db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                        + CudzyslowNazwy(Table);
    if (lista.isEmpty() || !q.exec(sql))
        throw Exception(QStringLiteral("Nie udało się odczytać tabeli ") + Table + QStringLiteral(": ")
                        + q.lastError().text());
    QFile::remove(Path);
    QSaveFile f(Path);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku ") + Path + QStringLiteral(": ") + f.errorString());
    ZapiszRowsetXML(q, kolumny, f);
    if (!f.commit())
        throw Exception(QStringLiteral("Nie udało się zapisać pliku ") + Path + QStringLiteral(": ") + f.errorString());
}

QString NazwaPlikuTabeli(const QString& Table)
{
    QString s = Table;
    for (QChar& c : s) {
        const bool ascii = c.unicode() < 128 && (c.isLetterOrNumber() || QStringLiteral("-_.()").contains(c));
        if (!ascii && !kEksPolskie.contains(c))
            c = QLatin1Char('_');
    }
    // No hidden files and no names made only of dots.
    if (s.startsWith(QLatin1Char('.')))
        s[0] = QLatin1Char('_');
    return s.isEmpty() ? QStringLiteral("_") : s;
}

QByteArray NazwaWpisuZip(const QString& FileName)
{
    QByteArray out;
    for (const QChar c : FileName) {
        if (kEksPolskie.contains(c))
            out += platform::encode(QString(c), platform::CodePage::Cp852);
        else
            out += platform::encode(QString(c), platform::CodePage::Windows1250);
    }
    return out;
}

bool SpakujPliki(const QStringList& Files, const QString& ZipPath, const QString& BaseFolder)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(ZipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    int wpisy = 0;
    if (!za) {
        MsgInfo(QStringLiteral("Wystąpił błąd podczas tworzenia archiwum ZIP.") + kEksCrLf + eksBladZip(code) + kEksCrLf + ZipPath);
    } else {
        for (const QString& path : Files) {
            const QFileInfo fi(path);
            // The key of sealed secrets never leaves this machine in an archive.
            if (!fi.isFile() || platform::Secrets::isKeyFile(path))
                continue;
            QString nazwa = fi.fileName();
            if (!BaseFolder.isEmpty()) {
                const QString baza = QDir(BaseFolder).absolutePath() + QLatin1Char('/');
                nazwa = fi.absoluteFilePath().startsWith(baza) ? fi.absoluteFilePath().mid(baza.size()) : fi.fileName();
            }
            QString blad;
            QFile probe(path);
            if (!probe.open(QIODevice::ReadOnly)) {
                blad = probe.errorString();
            } else {
                probe.close();
                zip_source_t* src = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
                const zip_int64_t idx = src ? zip_file_add(za, NazwaWpisuZip(nazwa).constData(), src,
                                                           ZIP_FL_ENC_CP437 | ZIP_FL_OVERWRITE)
                                            : -1;
                if (idx < 0) {
                    blad = QString::fromLocal8Bit(zip_strerror(za));
                    if (src)
                        zip_source_free(src);
                } else {
                    zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 0);
                    zip_file_set_mtime(za, zip_uint64_t(idx), eksCzasWpisu(fi), 0);
                    zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_DOS, 0);
                    ++wpisy;
                }
            }
            if (!blad.isEmpty())
                MsgInfo(QStringLiteral("Wystąpił błąd podczas archiwizowania pliku ") + path + kEksCrLf + blad + kEksCrLf + ZipPath);
        }
        if (wpisy == 0) {
            zip_discard(za);
            if (!eksPustyZip(ZipPath))
                MsgInfo(QStringLiteral("Wystąpił błąd podczas tworzenia archiwum ZIP.") + kEksCrLf + ZipPath);
        } else if (zip_close(za) != 0) {
            const QString blad = QString::fromLocal8Bit(zip_strerror(za));
            zip_discard(za);
            MsgInfo(QStringLiteral("Wystąpił błąd podczas tworzenia archiwum ZIP.") + kEksCrLf + blad + kEksCrLf + ZipPath);
        }
    }
    const bool jest = QFileInfo(ZipPath).isFile();
    if (!jest)
        MsgInfo(QStringLiteral("Coś poszło nie tak! Plik ZIP nie został utworzony.") + kEksCrLf + ZipPath);
    return jest;
}

void EksportujTabeleDoZip(const QSqlDatabase& Db, const QString& ZipPath)
{
    const TDateTime start = Now();
    // The table files go to a folder of this run only, never beside the program or the user's files.
    QTemporaryDir folder;
    if (!folder.isValid())
        MsgErrorAbort(QStringLiteral("Nie udało się utworzyć folderu tymczasowego eksportu.") + kEksCrLf + folder.errorString());
    QStringList pliki;
    QSet<QString> nazwy;
    // the wait cursor while the tables are written and packed, the ordinary one for the answer
    std::optional<TKlepsydra> klepsydra(std::in_place);
    for (const QString& t : TabeleBazy(Db, false)) {
        QString nazwa = NazwaPlikuTabeli(t);
        for (int n = 2; nazwy.contains(nazwa.toLower()); ++n)
            nazwa = NazwaPlikuTabeli(t) + QLatin1Char('_') + QString::number(n);
        nazwy.insert(nazwa.toLower());
        const QString path = folder.filePath(nazwa + QStringLiteral(".xml"));
        ZapiszTabeleXML(Db, t, path);
        pliki << path;
    }
    if (!SpakujPliki(pliki, ZipPath, QString()))
        MsgErrorAbort(QStringLiteral("Nie udało się utworzyć pliku eksportu!") + kEksCrLf + ZipPath);
    for (const QString& p : pliki)
        QFile::remove(p);
    const TOpisPlikuNarzedzia opis = OpiszPlikNarzedzia(ZipPath);
    klepsydra.reset();
    if (!opis.Poprawny)
        MsgErrorAbort(QStringLiteral("Nie udało się utworzyć pliku eksportu!") + kEksCrLf + ZipPath);
    MsgInfo(QStringLiteral("Wyeksportowałem dane do formatu XML.") + kEksCrLf + QStringLiteral("Plik eksportu: ")
            + opis.NazwaPliku + kEksCrLf + TimeSpanText(0, Now() - start) + kEksCrLf + opis.Krotki);
}

// ZIP archives (libzip, WinZip AES for passwords) and AES texts (OpenSSL) of TWoxChilkat.
#include "mail/woxChilkat.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "core/woxZipGuard.h"
#include "platform/Clock.h"
#include "platform/Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QSaveFile>
#include <openssl/evp.h>
#include <zip.h>

namespace {

// Reads the error kept inside the archive handle, so it has to be called before zip_discard()
// frees that handle.
QString zipErrorText(zip_t* za)
{
    return za ? QString::fromUtf8(zip_strerror(za)) : QString();
}

// When zip_open() fails there is no handle to ask, just a code. The text is copied into a QString
// before zip_error_fini(), because the string belongs to the error object.
QString zipOpenErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString t = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return t;
}

// Opens and closes the log for each line, so the lines written so far are already handed over if
// packing breaks off. A log that cannot be opened is silently passed over.
void zipDebugLine(const QString& file, const QString& line)
{
    QFile f(file);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

// Zero is the "no date" value here, and times at or before the start of 1970 are treated the same
// way.
TDateTime zipTimeToDate(time_t t)
{
    if (t <= 0)
        return 0;
    return QDateTimeToDateTime(QDateTime::fromSecsSinceEpoch(qint64(t)));
}

// A relative name made only of ordinary steps; anything else could leave the target folder.
bool safeEntryName(const QString& name)
{
    // Works on a copy with backslashes turned into slashes, so "a\..\b" is split into the same
    // steps as "a/../b".
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon rules out drive names such as "C:x", and the leading slash rules out absolute
    // paths. An empty name is refused as well.
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || n.contains(QLatin1Char(':')) || n.contains(QChar(0)))
        return false;
    // Whole steps are compared, so "a/../b" is refused while a file called "a..b" passes.
    for (const QString& step : n.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (step == QLatin1String(".."))
            return false;
    return true;
}

// The slash added to the root keeps neighbours apart: with root "/tmp/out", the path
// "/tmp/outer/x" does not match but "/tmp/out/x" does. The root itself does not count as being
// under it.
bool underFolder(const QString& root, const QString& path)
{
    const QString r = QDir::cleanPath(root) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(r);
}

// Returns whether this entry is encrypted. aes is set to true but never back to false, so a caller
// can pass the same variable for all entries and learn whether one of them used AES. An entry
// whose method cannot be read counts as not encrypted.
bool isEncrypted(zip_t* za, zip_int64_t i, bool& aes)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_ENCRYPTION_METHOD))
        return false;
    if (st.encryption_method == ZIP_EM_AES_128 || st.encryption_method == ZIP_EM_AES_192
        || st.encryption_method == ZIP_EM_AES_256)
        aes = true;
    return st.encryption_method != ZIP_EM_NONE;
}

// Runs AES-128 in CBC mode with the default padding, in either direction. Key and IV must both be
// 16 bytes: EVP reads that many from the pointers, and the lengths are not checked here but in the
// callers.
QByteArray aesCbc(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& in, bool& ok)
{
    ok = false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return QByteArray();
    // Padding makes the cipher up to 16 bytes longer than the text: 16 bytes in give 32 out. The
    // 32 spare bytes cover that in both directions.
    QByteArray out(in.size() + 32, '\0');
    int len1 = 0, len2 = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(in.constData());
    // The Final call writes the last block behind the len1 bytes of Update. When decrypting it
    // also checks the padding, and a failure there turns ok false.
    if (encrypt)
        ok = EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, k, v) == 1
            && EVP_EncryptUpdate(ctx, o, &len1, src, int(in.size())) == 1 && EVP_EncryptFinal_ex(ctx, o + len1, &len2) == 1;
    else
        ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, k, v) == 1
            && EVP_DecryptUpdate(ctx, o, &len1, src, int(in.size())) == 1 && EVP_DecryptFinal_ex(ctx, o + len1, &len2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // Cuts the buffer to the bytes really produced; after a failure nothing of a half-finished
    // result is returned.
    out.resize(ok ? len1 + len2 : 0);
    return out;
}

// CBC needs an IV of one AES block, which is 16 bytes whatever the key size.
constexpr int aesIvSize = 16;

} // namespace

// Gives the name an entry gets in the archive: the path below BaseFolder, or just the file name
// without one. With base "C:\data", "C:\data\docs\a.txt" becomes "docs/a.txt".
QString TWoxChilkat::NazwaWArchiwum(const QString& Path, const QString& BaseFolder)
{
    const QString path = QDir::fromNativeSeparators(Path);
    const QString fileName = QFileInfo(path).fileName();
    if (BaseFolder.isEmpty())
        return fileName;
    QString base = QDir::fromNativeSeparators(BaseFolder);
    QString name = path;
    if (path.startsWith(base, Qt::CaseInsensitive))
        name = path.mid(base.size());
    // The base may come without its closing slash, which would leave "/docs/a.txt"; an entry name
    // must be relative.
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    // A base that does not lead leaves a full path; such names never go into an archive.
    if (name.isEmpty() || name.contains(QLatin1Char(':')) || name.contains(QStringLiteral("//"))
        || !path.startsWith(base, Qt::CaseInsensitive) || !safeEntryName(name))
        return fileName;
    return name;
}

// Packs in two phases: the loop only registers entries, and zip_close() reads, compresses and
// writes them. One entry that cannot be added makes the whole archive fail, so Ok means that each
// path not skipped was taken in.
void TWoxChilkat::SpakujZIP(const TWoxStrings& Files, const QString& ZipFile, TChilkatZipResult& Result,
                            const TZipToBeZipped& ToBeZipped, const TZipFileZipped& FileZipped,
                            const TZipPercentDone& PercentDone, const QString& Password, const QString& BaseFolder)
{
    Result = TChilkatZipResult();
    InicjujChilkat();
    const QString debugLog = LogFolder() + JoinScalarValues({QStringLiteral("chilkat"),
                                                              platform::Clock::now().toString(QStringLiteral("d-MM-yyyy")),
                                                              QStringLiteral("debug.log")});
    int err = 0;
    // ZIP_TRUNCATE makes libzip ignore what an existing file holds. The file on disk is not
    // touched until zip_close(), so zip_discard() on an error leaves an older archive as it was.
    zip_t* za = zip_open(ZipFile.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        ++Result.Bledow;
        AddLineJoined(Result.Komunikaty, {QStringLiteral("Nie można utworzyć pliku"), ZipFile, QStringLiteral("\r\n"),
                                          zipOpenErrorText(err)});
        return;
    }
    const bool debug = ChilkatHooks.DebugSwitch && ChilkatHooks.DebugSwitch();
    const int total = Files.Count();
    // Remembers entry number and path, because FileZipped needs the packed sizes, which do not
    // exist until the archive has been written.
    QList<QPair<zip_int64_t, QString>> dodane;
    for (int i = 0; i < total; ++i) {
        const QString path = Files.Strings(i);
        if (StatusHooks.PokazPostep)
            StatusHooks.PokazPostep(i + 1, total, QFileInfo(path).fileName());
        // Set before the handler is asked, so a path is packed unless ToBeZipped says otherwise.
        bool skip = false;
        if (ToBeZipped)
            ToBeZipped(path, skip);
        if (skip)
            continue;
        // The key of sealed secrets never leaves this machine in an archive.
        if (platform::Secrets::isKeyFile(path)) {
            // Leaving out the key is logged but not counted in Bledow, so the rest of the archive
            // is still made.
            LogJoin({QStringLiteral("Pominąłem klucz zapisanych haseł:"), path});
            continue;
        }
        const QFileInfo fi(path);
        const QString name = NazwaWArchiwum(path, BaseFolder);
        // Stays -1 for a path that is missing, unreadable or neither file nor folder, and so ends
        // in the error branch below.
        zip_int64_t idx = -1;
        if (fi.isDir()) {
            // Adds the folder's own entry and nothing from inside it; files in the folder have to
            // be in the list themselves.
            idx = zip_dir_add(za, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        } else if (fi.isFile() && fi.isReadable()) {
            // The arguments 0 and -1 mean the whole file. Its contents are read during
            // zip_close(), so the file has to stay in place until then.
            zip_source_t* src = zip_source_file(za, QFile::encodeName(fi.absoluteFilePath()).constData(), 0, -1);
            if (src) {
                // Two paths can get the same name: without BaseFolder, "a/x.txt" and "b/x.txt" are
                // both "x.txt". The later one then replaces the earlier entry, while Ile counts
                // both.
                idx = zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
                // A source belongs to the archive once it has been added; only after a failed add
                // does it have to be freed here, and freeing it in the other case would be a
                // double free.
                if (idx < 0)
                    zip_source_free(src);
            }
        }
        // If encryption cannot be set, the entry is counted as failed. That discards the whole
        // archive later, so a file is not written in plain form when a password was given.
        if (idx >= 0 && !Password.isEmpty() && !fi.isDir()
            && zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_AES_128, Password.toUtf8().constData()) != 0)
            idx = -1;
        if (idx < 0) {
            ++Result.Bledow;
            AddLineJoined(Result.Komunikaty, {path, QStringLiteral("- nie można dodać")});
            continue;
        }
        ++Result.Ile;
        dodane.append({idx, path});
        zipDebugLine(debugLog, QStringList{QString::number(i + 1), path, name}.join(QLatin1Char('\t')));
        if (debug)
            WriteLogLine(QStringList{QString::number(i + 1), path, fi.fileName(), name}.join(QLatin1Char('\t')));
    }
    const QString comment = ChilkatHooks.ProgInfo ? ChilkatHooks.ProgInfo() : OpisAplikacjiMaila();
    const QByteArray commentBytes = comment.toUtf8();
    // The ZIP format stores the comment length in 16 bits, so at most 65535 bytes are passed on.
    zip_set_archive_comment(za, commentBytes.constData(), zip_uint16_t(qMin<qsizetype>(commentBytes.size(), 65535)));
    const zip_int64_t entries = zip_get_num_entries(za, 0);
    LogJoin({QFileInfo(ZipFile).fileName(), QFileInfo(ZipFile).absolutePath(), QStringLiteral("·"),
             Result.Ile == 0 ? QStringLiteral("żadnych plików") : PluralText(Result.Ile, QStringLiteral("plik"),
                                                                             QStringLiteral("pliki"), QStringLiteral("plików")),
             QStringLiteral("·"),
             entries == 0 ? QStringLiteral("pusty")
                          : PluralText(int(entries), QStringLiteral("element"), QStringLiteral("elementy"),
                                       QStringLiteral("elementów")),
             Password.isEmpty() ? QString() : QStringLiteral("· Zaszyfrowany 128"), QStringLiteral("·"), comment});
    // Nothing has been written yet, so discarding is enough. The caller finds the paths that
    // failed in Komunikaty.
    if (Result.Bledow > 0) {
        zip_discard(za);
        QFile::remove(debugLog);
        return;
    }
    // libzip writes no file for an archive without entries (and deletes one of that name): an
    // empty set gets a real empty archive, its end record with the comment, or Ok would name a
    // file that is not there.
    if (entries == 0) {
        zip_discard(za);
        QSaveFile pusty(ZipFile);
        // The end record is built by hand: 4 bytes of signature, 16 zero bytes for counts, size
        // and offset, then 2 bytes of comment length, 22 in all before the comment.
        QByteArray eocd("PK\x05\x06", 4);
        eocd.append(16, '\0');
        const zip_uint16_t dlugosc = zip_uint16_t(qMin<qsizetype>(commentBytes.size(), 65535));
        // The length goes low byte first: 300 is 0x012C and is written as 0x2C, 0x01.
        eocd.append(char(dlugosc & 0xff));
        eocd.append(char(dlugosc >> 8));
        eocd.append(commentBytes.left(dlugosc));
        // QSaveFile replaces the target only in commit(), so a failed open or write leaves a file
        // of that name alone.
        if (!pusty.open(QIODevice::WriteOnly) || pusty.write(eocd) != eocd.size() || !pusty.commit()) {
            ++Result.Bledow;
            AddLineJoined(Result.Komunikaty, {QStringLiteral("Nie można zapisać pliku ZIP"), ZipFile, pusty.errorString()});
            return;
        }
        if (PercentDone)
            PercentDone(100);
        Result.Ok = true;
        Result.Rozmiar = qint32(QFileInfo(ZipFile).size() & 0xffffffff);
        return;
    }
    // the files are compressed while the archive is written: its progress is the percent done
    struct Postep {
        // libzip keeps the address of this object, so it has to live until zip_close() has
        // returned. The start value -1 lets 0 percent be reported too.
        const TZipPercentDone* handler;
        int ostatni;
    } postep{&PercentDone, -1};
    if (PercentDone)
        zip_register_progress_callback_with_state(
            za, 0.01,
            [](zip_t*, double czesc, void* stan) {
                auto* p = static_cast<Postep*>(stan);
                // libzip passes a fraction from 0 to 1: 0.375 becomes 37. The same percentage is
                // not reported twice.
                const int procent = qBound(0, int(czesc * 100.0), 100);
                if (procent != p->ostatni) {
                    p->ostatni = procent;
                    (*p->handler)(procent);
                }
            },
            nullptr, &postep);
    // After a failed zip_close() the handle is still open, so its error text is read first and the
    // handle then released with zip_discard().
    if (zip_close(za) != 0) {
        ++Result.Bledow;
        AddLineJoined(Result.Komunikaty, {QStringLiteral("Nie można zapisać pliku ZIP"), ZipFile, zipErrorText(za)});
        zip_discard(za);
        return;
    }
    // Brings the display to its end when the last callback stayed below 100.
    if (PercentDone && postep.ostatni < 100)
        PercentDone(100);
    Result.Ok = true;
    Result.Rozmiar = qint32(QFileInfo(ZipFile).size() & 0xffffffff);
    // the packed sizes are known once the archive is written
    if (FileZipped && !dodane.isEmpty()) {
        // Reopened for reading only, to fetch the sizes. If that fails, Ok stays true and the
        // handler is still called for each path, with the size on disk and a packed size of 0.
        zip_t* gotowe = zip_open(ZipFile.toLocal8Bit().constData(), ZIP_RDONLY, &err);
        for (const auto& [idx, path] : dodane) {
            zip_stat_t st;
            zip_stat_init(&st);
            const bool jest = gotowe && zip_stat_index(gotowe, zip_uint64_t(idx), 0, &st) == 0;
            FileZipped(path, jest && (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : QFileInfo(path).size(),
                       jest && (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0);
        }
        if (gotowe)
            zip_discard(gotowe);
    }
    LogJoin({SizeTextShort(Result.Rozmiar), ZipFile});
    QFile::remove(debugLog);
}

// Copies the names into the list type SpakujZIP() takes; the rules and results are those of that
// method.
void TWoxChilkat::SpakujPliki(const QStringList& Files, const QString& ZipFile, TChilkatZipResult& Result,
                              const TZipToBeZipped& ToBeZipped, const TZipFileZipped& FileZipped,
                              const TZipPercentDone& PercentDone, const QString& Password, const QString& BaseFolder)
{
    TWoxStrings list;
    for (const QString& f : Files)
        list.Add(f);
    SpakujZIP(list, ZipFile, Result, ToBeZipped, FileZipped, PercentDone, Password, BaseFolder);
}

// Goes through the archive twice: first to check names, links, sizes and encryption, then to
// write. After a refusal or a failed write Ile is -1. A missing archive just returns with Ok
// false, without an error count or message.
void TWoxChilkat::RozpakujZIP(const QString& ZipFile, const QString& TargetFolder, TChilkatZipResult& Result,
                              const TZipFileDone& FileUnzipped, const TZipPercentDone& PercentDone, bool OnlyNewer,
                              const QString& Password)
{
    Result = TChilkatZipResult();
    if (!QFileInfo::exists(ZipFile))
        return;
    InicjujChilkat();
    int err = 0;
    zip_t* za = zip_open(ZipFile.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!za) {
        ++Result.Bledow;
        AddLine(Result.Komunikaty, zipOpenErrorText(err));
        return;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    bool encrypted = false, aes = false;
    TZipBudget budget;
    // Closes the archive as well, so a caller must return right after it and not use za again.
    const auto refuse = [&](const QString& why) {
        ++Result.Bledow;
        Result.Ile = -1;
        AddLine(Result.Komunikaty, why);
        zip_discard(za);
    };
    // Every name and size is checked before anything is written: an archive with one bad
    // entry is refused whole.
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        if (!safeEntryName(name)) {
            refuse(ZipBadNameText(name));
            return;
        }
        // A link unpacked from the archive could lead a later entry out of the target folder,
        // which a check of names alone does not see.
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && ZipEntryIsLink(opsys, attributes)) {
            refuse(ZipLinkText(name));
            return;
        }
        // isEncrypted() stands on the left of the "or", so it is called for each entry and not
        // skipped once encrypted is true.
        encrypted = isEncrypted(za, i, aes) || encrypted;
        zip_stat_t st;
        zip_stat_init(&st);
        // The sizes are unsigned 64-bit numbers. Without the cap at INT64_MAX a huge value would
        // turn negative in qint64 and could slip under a limit.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
            && !budget.Declared(qint64(qMin<zip_uint64_t>(st.size, INT64_MAX)),
                                (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(qMin<zip_uint64_t>(st.comp_size, INT64_MAX)) : 0)) {
            refuse(ZipLimitText());
            return;
        }
    }
    // An encrypted archive without a password ends before the target folder is opened. The error
    // is counted but gets no text, so the caller has to word it.
    if (encrypted && Password.isEmpty()) {
        ++Result.Bledow;
        zip_discard(za);
        return;
    }
    // zip_fopen_index() uses this default password for encrypted entries, so it must be set before
    // the writing loop.
    if (!Password.isEmpty())
        zip_set_default_password(za, Password.toUtf8().constData());
    TZipTarget folder(TargetFolder);
    const QString root = QDir(TargetFolder).absolutePath();
    if (!folder.IsOpen()) {
        refuse(JoinScalarValues({QStringLiteral("Nie można utworzyć folderu"), root}));
        return;
    }
    int count = 0;
    bool failed = false;
    for (zip_int64_t i = 0; i < n && !failed; ++i) {
        QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
        // Checks the resolved path as well as the raw name checked above. An entry that resolves
        // to the root itself, such as "./", fails here.
        if (!underFolder(root, target)) {
            failed = true;
            break;
        }
        // A closing slash marks a folder entry. A failure sets failed, and the loop condition then
        // ends the run despite the continue.
        if (name.endsWith(QLatin1Char('/'))) {
            const TZipTargetResult r = folder.MakeFolder(name);
            if (r != TZipTargetResult::Ok) {
                failed = true;
                AddLine(Result.Komunikaty, r == TZipTargetResult::Link
                                               ? ZipLinkText(name)
                                               : JoinScalarValues({name, QStringLiteral("- nie można utworzyć folderu")}));
            }
            continue;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        bool exists = false;
        qint64 mtime = 0;
        TZipTargetResult r = folder.Existing(name, exists, mtime);
        // With OnlyNewer a file on disk that is just as new is kept, not only a newer one. Entries
        // without a time are always unpacked. Skipped files are not counted in Ile.
        if (r == TZipTargetResult::Ok && OnlyNewer && exists && (st.valid & ZIP_STAT_MTIME) && mtime >= qint64(st.mtime))
            continue;
        TZipTargetFile out;
        if (r == TZipTargetResult::Ok)
            r = folder.Create(name, true, out);
        if (r == TZipTargetResult::Link) {
            failed = true;
            AddLine(Result.Komunikaty, ZipLinkText(target));
            break;
        }
        // The entry is opened only after its target could be created, so a null zf has two
        // possible causes, which the message below tells apart by r.
        zip_file_t* zf = r == TZipTargetResult::Ok ? zip_fopen_index(za, zip_uint64_t(i), 0) : nullptr;
        if (!zf) {
            failed = true;
            AddLine(Result.Komunikaty, r == TZipTargetResult::Ok ? zipErrorText(za)
                                                                 : JoinScalarValues({name, QStringLiteral("- nie udało się rozpakować")}));
            break;
        }
        // Tells the budget that a new entry begins, before its first bytes are counted.
        budget.NextEntry((st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0);
        bool ok = true, overLimit = false;
        char buf[65536];
        zip_int64_t got = 0;
        while (ok && (got = zip_fread(zf, buf, sizeof buf)) > 0) {
            // The sizes in the directory are the packer's word; the bytes written are counted here.
            if (!budget.Written(got)) {
                ok = false;
                overLimit = true;
                break;
            }
            ok = out.Write(buf, got);
        }
        // zip_fread() gives 0 at the end and a negative number on an error, such as a checksum
        // that does not match. The loop stops for both, so the error has to be picked out here.
        if (got < 0)
            ok = false;
        zip_fclose(zf);
        // Commit() comes last and only for a complete entry; 0 is passed when the archive names no
        // time.
        if (!ok || !out.Commit((st.valid & ZIP_STAT_MTIME) ? qint64(st.mtime) : 0)) {
            failed = true;
            AddLine(Result.Komunikaty, overLimit ? ZipLimitText()
                                                 : JoinScalarValues({name, QStringLiteral("- nie udało się rozpakować")}));
            break;
        }
        ++count;
        if (FileUnzipped)
            FileUnzipped(target);
        // Counts entries, not bytes: the fifth of 20 gives 25. Folders and skipped files report
        // nothing.
        if (PercentDone && n > 0)
            PercentDone(int((i + 1) * 100 / n));
    }
    zip_discard(za);
    // The loop itself does not take back files committed before the failure; the result just says
    // that unpacking did not finish.
    if (failed) {
        ++Result.Bledow;
        Result.Ile = -1;
        return;
    }
    Result.Ile = count;
    Result.Ok = true;
}

// Lists an archive without unpacking it. Names gets files only, while the lists in Result get
// folders too, so an index into one does not fit the other.
void TWoxChilkat::ListaPlikowZIP(TWoxStrings& Names, const QString& ZipFile, TChilkatZipResult& Result,
                                 const TZipPercentDone& PercentDone)
{
    Result = TChilkatZipResult();
    if (!QFileInfo::exists(ZipFile))
        return;
    InicjujChilkat();
    int err = 0;
    zip_t* za = zip_open(ZipFile.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!za) {
        ++Result.Bledow;
        AddLine(Result.Komunikaty, zipOpenErrorText(err));
        return;
    }
    // Cleared only after the archive has been opened, so a missing or unreadable file leaves the
    // caller's list unchanged.
    Names.Clear();
    const zip_int64_t n = zip_get_num_entries(za, 0);
    bool encrypted = false, aes = false;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        // st.name is null when the entry could not be read; QString then gets an empty text
        // instead.
        const QString name = QString::fromUtf8(st.name ? st.name : "");
        const qint64 size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        const qint64 packed = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        // The size times 100 has to fit a 32-bit number: 21474836 gives 2147483600, just under the
        // limit of 2147483647. Larger files get 0.
        if (!name.endsWith(QLatin1Char('/')))
            Names.AddObject(name, nullptr, size > 21474836 ? 0 : qint32(size * 100));
        Result.Wpisy << name;
        Result.Daty << ((st.valid & ZIP_STAT_MTIME) ? zipTimeToDate(st.mtime) : 0);
        Result.RozmiarySpakowane << qint32(packed);
        Result.Rozmiary << qint32(size);
        Result.SumaSpakowanych += packed;
        Result.SumaRozmiarow += size;
        // As when unpacking, the call comes first: short-circuiting would leave aes unset for
        // later entries.
        encrypted = isEncrypted(za, i, aes) || encrypted;
        if (PercentDone && n > 0)
            PercentDone(int((i + 1) * 100 / n));
    }
    Result.Zaszyfrowany = encrypted;
    Result.SzyfrAES = aes;
    Result.Ok = true;
    zip_discard(za);
}

// Key is base64 text for exactly 16 bytes. For another length, or when encryption fails, Cipher is
// left empty and the result is false.
bool TWoxChilkat::SzyfrujAES(const QString& Key, const QString& Text, QString& Cipher)
{
    Cipher.clear();
    const QByteArray key = QByteArray::fromBase64(Key.toLatin1());
    if (key.size() != 16)
        return false;
    // A fresh IV for every text, kept in front of the cipher; the key never doubles as the IV.
    const QByteArray iv = platform::Secrets::randomBytes(aesIvSize);
    bool ok = false;
    const QByteArray body = aesCbc(true, key, iv, Text.toUtf8(), ok);
    if (!ok)
        return false;
    // The IV is not secret and is needed to decrypt, so it travels in front. A text of 5 bytes
    // gives a 16-byte body, 32 bytes with the IV, and 44 base64 characters.
    Cipher = QString::fromLatin1(QByteArray(iv + body).toBase64());
    return true;
}

// Reverses SzyfrujAES(): takes the first 16 bytes as the IV and the rest as the cipher. On failure
// Text is empty, which an encrypted empty text also gives, so callers have to look at the returned
// value.
bool TWoxChilkat::OdszyfrujAES(const QString& Key, const QString& Cipher, QString& Text)
{
    Text.clear();
    const QByteArray key = QByteArray::fromBase64(Key.toLatin1());
    const QByteArray raw = QByteArray::fromBase64(Cipher.toLatin1());
    // Even an empty text is padded to one block, so a valid value has at least 16 + 16 = 32 bytes.
    if (key.size() != 16 || raw.size() < aesIvSize + 16)
        return false;
    bool ok = false;
    const QByteArray plain = aesCbc(false, key, raw.left(aesIvSize), raw.mid(aesIvSize), ok);
    if (!ok)
        return false;
    Text = QString::fromUtf8(plain);
    return true;
}

/*
 * Keeps a byte buffer with one read and write position and builds typed values, texts and whole
 * object records on it. Reads check that enough bytes are left and throw when they are not. Texts
 * carry their length in front, and an object record starts with a type word that tells how the
 * rest is laid out. WriteObject and ReadObject frame the body, which the object itself saves and
 * loads through the same stream. Each writer has a reader that must follow the same layout.
 */
#include "core/woxStream.h"

#include "core/woxClasses.h"
#include "core/woxCompress.h"
#include "core/woxDefs.h"
#include "core/woxObject.h"
#include "core/woxObjectList.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"

#include <QByteArrayView>
#include <QFile>
#include <cstring>

// Long wide strings go through the compressed text value; tests may swap these.
std::function<QByteArray(const QString& text)> CompressTextHook = [](const QString& text) {
    // The packed value is carried as Latin-1 bytes and turned back the same way below, so the two
    // hooks have to be swapped as a pair.
    return TwoxCompress::CompressWideText(text).toLatin1();
};
std::function<QString(const QByteArray& packed)> DecompressTextHook = [](const QByteArray& packed) {
    return TwoxCompress::DecompressWideText(QString::fromLatin1(packed));
};

namespace {

// Stands where a plain wide string has its length. Plain texts written by
// WriteCompressedWideString stop at 512 characters, so their length never equals the tag.
constexpr qint32 streamCompressedTag = 0x7FFFFFFF;
constexpr int streamPlainWideMax = 512;

[[noreturn]] void streamReadError()
{
    throw Exception(QStringLiteral("Błąd odczytu strumienia: dane są niekompletne."));
}

// Releases the read lock whatever the load or save does.
struct StreamReadLock {
    // Not owned; the object has to outlive the lock.
    T_WoxBaseObject* object;
    explicit StreamReadLock(T_WoxBaseObject* o) : object(o) { object->BeginRead(); }
    ~StreamReadLock() { object->EndRead(); }
};

} // namespace

// A position outside the data is moved to the nearest end; at the size itself the next write
// appends.
void TwoxBaseStream::Seek(qint64 position)
{
    pos_ = qBound<qint64>(0, position, buf_.size());
}

// Overwrites in place and grows the buffer only past its end. WriteObject relies on this when it
// goes back to rewrite a marker in front of a finished body.
void TwoxBaseStream::WriteBuffer(const void* data, qint64 count)
{
    if (count <= 0)
        return;
    if (pos_ + count > buf_.size())
        buf_.resize(pos_ + count);
    std::memcpy(buf_.data() + pos_, data, size_t(count));
    pos_ += count;
}

// The length is checked before anything is copied, so a failed read leaves the position where it
// was.
void TwoxBaseStream::ReadBuffer(void* data, qint64 count)
{
    if (count < 0 || pos_ + count > buf_.size())
        streamReadError();
    std::memcpy(data, buf_.constData() + pos_, size_t(count));
    pos_ += count;
}

void TwoxBaseStream::Skip(qint64 count)
{
    if (count < 0 || pos_ + count > buf_.size())
        streamReadError();
    pos_ += count;
}

// Three wire forms: a zero word for an empty text, a 16-bit length up to 30000, and above that the
// word -1 followed by a 32-bit length. The text is cut at its first NUL, so the stored length
// matches what the reader returns.
void TwoxBaseStream::WriteRawString(const QByteArray& bytes)
{
    QByteArray b = bytes;
    const int nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    const qint64 n = b.size();
    if (n == 0) {
        WriteWord(0);
    } else if (n <= 30000) {
        WriteWord(qint16(n));
        WriteBuffer(b.constData(), n);
    } else {
        WriteWord(-1);
        WriteInteger(qint32(n));
        WriteBuffer(b.constData(), n);
    }
}

namespace {

// The next String's bytes up to its first NUL, where they lie in the stream's buffer.
QByteArrayView surowyTekst(TwoxBaseStream& stream, const QByteArray& buf, qint64& pos)
{
    // pos is the stream's own position, so these reads have already moved it to the first byte of
    // the text.
    const qint16 shortLen = stream.ReadWord();
    qint64 n = 0;
    if (shortLen > 0)
        n = shortLen;
    else if (shortLen == -1)
        n = stream.ReadInteger();
    // A zero length, or a negative one other than the -1 mark, reads as an empty text.
    if (n <= 0)
        return {};
    if (pos + n > buf.size())
        streamReadError();
    const char* at = buf.constData() + pos;
    // Moves over the full stored length even when a NUL ends the text sooner: with length 5 and a
    // NUL at index 2 the view has 2 bytes and the position moves by 5. The view points into the
    // buffer and holds only until that changes.
    pos += n;
    const void* nul = std::memchr(at, '\0', size_t(n));
    return QByteArrayView(at, nul ? static_cast<const char*>(nul) - at : n);
}

} // namespace

QByteArray TwoxBaseStream::ReadRawString()
{
    const QByteArrayView b = surowyTekst(*this, buf_, pos_);
    return b.data() ? QByteArray(b.data(), b.size()) : QByteArray();
}

void TwoxBaseStream::WriteString(const QString& s)
{
    WriteRawString(platform::encode(s, platform::CodePage::Windows1250));
}

QString TwoxBaseStream::ReadString()
{
    // decoded straight from the buffer: a load reads hundreds of thousands of texts, and a copy
    // of each one's bytes first would double its allocations
    const QByteArrayView b = surowyTekst(*this, buf_, pos_);
    return platform::decode(b.data(), b.size(), platform::CodePage::Windows1250);
}

void TwoxBaseStream::WriteWideString(const QString& s)
{
    // The length counts UTF-16 units, not bytes; each takes two bytes.
    WriteInteger(qint32(s.size()));
    WriteBuffer(s.utf16(), qint64(s.size()) * 2);
}

QString TwoxBaseStream::ReadWideString()
{
    const qint32 n = ReadInteger();
    if (n < 1)
        return QString();
    // Checked before the string is made, so a wrong length in the data does not lead to a huge
    // allocation. The product is taken in 64 bits to avoid overflow.
    if (pos_ + qint64(n) * 2 > buf_.size())
        streamReadError();
    QString s(n, Qt::Uninitialized);
    ReadBuffer(s.data(), qint64(n) * 2);
    return s;
}

void TwoxBaseStream::WriteHashString(const QString& s) { WriteString(Scramble(s)); }

QString TwoxBaseStream::ReadHashString() { return Unscramble(ReadString()); }

// The type word decides the layout: 0 is no object, -1 is followed by a marker that names the
// class, and any other value is the class id itself with the body right after it. The caller owns
// the result.
std::unique_ptr<T_WoxBaseObject> TwoxStream::ReadObject(TwoxObjectList* list, bool fixPosition, quint8 mode)
{
    Q_UNUSED(mode);
    qint16 typeWord = ReadWord();
    if (quint16(typeWord) == 0x7B26) {
        typeWord = -1;   // the record begins directly with a marker
        // These two bytes belong to the marker, so it has to be read again from its start.
        pos_ -= 2;
    }
    if (typeWord == 0)
        return nullptr;
    // Start of the marker, or of the body when there is none.
    const qint64 p0 = pos_;
    TZnacznik marker;
    quint16 classId = 0;
    if (typeWord == -1) {
        ReadBuffer(&marker, sizeof marker);
        classId = marker.ClassId;
    } else {
        classId = quint16(typeWord);
    }
    TWoxRecObject* entry = FindClassById(classId);
    std::unique_ptr<T_WoxBaseObject> object;
    if (entry && entry->Class())
        object.reset(dynamic_cast<T_WoxBaseObject*>(entry->Class()->Create(2, nullptr)));
    if (!object) {
        if (list)
            list->IncErrorCount();
        AbortMsg(QStringLiteral("Nieznany identyfikator klasy obiektu: %1").arg(classId));
    }
    // No GUID is made for it here: the marker copied in below replaces the object's whole marker,
    // and a load that asks for the GUID before then gets one made at the asking. A store's
    // lines would otherwise each draw a random GUID only to lose it.
    const qint64 p1 = pos_;
    {
        // The marker's length counts from the marker on; a record inside another one without
        // a marker of its own stays within the outer record's end.
        struct KoniecRekordu {
            qint64& koniec;
            const qint64 byl;
            ~KoniecRekordu() { koniec = byl; }
        } koniec{koniecRekordu_, koniecRekordu_};
        // A marker at 100 with length 300 ends the record at 400. The previous end comes back when
        // the block is left, also by an exception, so an outer object goes on with its own limit.
        if (typeWord == -1 && marker.Length > 0)
            koniecRekordu_ = p0 + qint64(marker.Length);
        StreamReadLock lock(object.get());
        object->LoadObject(*this);
        object->SetParentList(list);
    }
    const bool store = list && list->IsStore();
    if (fixPosition && store && marker.Position != p0)
        marker.Position = qint32(p0);
    if (marker.Length == 0 && store)
        marker.Length = qint32(pos_ - p1);
    // Done after the body is loaded, so the marker from the stream replaces whatever the load left
    // in the object's marker.
    object->Znacznik() = marker;
    // Passes over the extra bytes the marker announces behind the body, so that the next record is
    // read from its start.
    Skip(marker.Extra);
    return object;
}

// Returns false with nothing written for a null object or a class registered with id 0; otherwise
// the result is the one SaveObject gives. With backpatch the marker is written twice, because the
// length is known only after the body.
bool TwoxStream::WriteObject(T_WoxBaseObject* object, bool forceMarker, quint8 mode, bool backpatch)
{
    Q_UNUSED(mode);
    if (!object)
        return false;
    TWoxRecObject* entry = FindClass(&object->ClassType());
    if (!entry)
        MsgErrorAbortJoin({QStringLiteral("Próba zapisania niezarejestrowanego typu"), int(object->Znacznik().ClassId),
                           QStringLiteral("dla obiektu"), object->ClassName()},
                          nullptr, true);
    if (entry->ClassId() == 0)
        return false;
    StreamReadLock lock(object);
    const bool withMarker = forceMarker || object->IsInX1Store();
    qint64 markerPos = -1;
    if (withMarker) {
        TZnacznik& m = object->Znacznik();
        m.ClassId = entry->ClassId();
        object->EnsureGUID();
        WriteWord(-1);
        if (backpatch) {
            // Taken after the -1 word, the same point ReadObject measures the length from.
            markerPos = pos_;
            m.Position = qint32(markerPos);
        }
        // The object keeps its real position in memory; the stored marker has zero there.
        TZnacznik copy = m;
        copy.Position = 0;
        WriteBuffer(&copy, sizeof copy);
    } else {
        WriteWord(qint16(entry->ClassId()));
    }
    const bool result = object->SaveObject(*this);
    if (backpatch && withMarker) {
        TZnacznik& m = object->Znacznik();
        // Covers marker and body: a 128-byte marker at 2 with a 50-byte body ends at 180 and gives
        // 178.
        m.Length = qint32(pos_ - markerPos);
        m.Extra = 0;
        const qint64 end = pos_;
        pos_ = markerPos;
        TZnacznik copy = m;
        copy.Position = 0;
        WriteBuffer(&copy, sizeof copy);
        // Back to the end of the body; otherwise the next write would land on it.
        pos_ = end;
    }
    return result;
}

// Writes the whole buffer whatever the position is. Each failure is thrown only as far as the
// handler below, which closes the file, shows the reason and returns false.
bool TwoxStream::SaveToFile(const QString& fileName, QIODevice::OpenMode openMode)
{
    QFile file(fileName);
    try {
        if (!file.open(openMode))
            throw Exception(file.errorString());
        if (file.write(buf_) != buf_.size())
            throw Exception(file.errorString());
        if (!file.flush())
            throw Exception(file.errorString());
        file.close();
        return true;
    } catch (const Exception& e) {
        file.close();
        MsgErrorJoin({QStringLiteral("Nie udało się zapisać danych do pliku."), QStringLiteral("\r\n"), e.Message(),
                      QStringLiteral("\r\n"), fileName},
                     &e);
        return false;
    }
}

void TwoxStream::ReadList(TwoxObjectList& list) { list.LoadFromStream(*this, QString()); }

void TwoxStream::WriteList(TwoxObjectList& list) { list.SaveToStream(*this); }

void TwoxStream::WriteCompressedWideString(const QString& text)
{
    if (text.size() <= streamPlainWideMax) {
        WriteWideString(text);
        return;
    }
    if (!CompressTextHook)
        throw Exception(QStringLiteral("Nie można zapisać długiego tekstu: brak biblioteki kompresji."));
    WriteInteger(streamCompressedTag);
    // WriteRawString stops at the first NUL, so the packed bytes must not hold one.
    WriteRawString(CompressTextHook(text));
}

void TwoxStream::ReadCompressedWideString(bool& compressed, int& saved, QString& text)
{
    compressed = false;
    saved = 0;
    const qint64 start = pos_;
    const qint32 n = ReadInteger();
    if (n != streamCompressedTag) {
        // The integer was the length of a plain wide string; step back so that ReadWideString
        // reads it itself.
        pos_ = start;
        text = ReadWideString();
        return;
    }
    const QByteArray packed = ReadRawString();
    if (!DecompressTextHook)
        throw Exception(QStringLiteral("Nie można odczytać długiego tekstu: brak biblioteki kompresji."));
    text = DecompressTextHook(packed);
    compressed = true;
    // Bytes gained against plain UTF-16: 1000 characters packed into 600 bytes save 1400. It is
    // negative when packing made the text longer.
    saved = int(2 * text.size() - packed.size());
}

void TwoxStream::WriteReserved()
{
    // Six bytes, the number ReadReserved skips; change both together.
    const char zeros[6] = {};
    WriteBuffer(zeros, 6);
}

void TwoxStream::ReadReserved() { Skip(6); }

QByteArray ReadPChar(TwoxBaseStream& stream) { return stream.ReadPChar(); }
QString ReadString(TwoxBaseStream& stream) { return stream.ReadString(); }
qint32 ReadInt32(TwoxBaseStream& stream) { return stream.ReadInteger(); }
double ReadDouble(TwoxBaseStream& stream) { return stream.ReadDouble(); }
QString ReadScrambledString(TwoxBaseStream& stream) { return stream.ReadHashString(); }

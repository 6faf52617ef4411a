#pragma once
// The typed object stream: little-endian primitives and the object record
// (type word, 128-byte marker, body) that every store file and record payload is made of.
//
// Writing: stream.WriteObject(obj, forceMarker, mode, backpatch) writes the class id the
// registry gives the object's class, the marker (when forced or the object lives in a
// store) and the body written by obj->SaveToStream. Reading: stream.ReadObject(list, ...)
// looks the id up in the class registry, creates the object by its virtual constructor and
// loads its body; the caller adds it to a list. A short stream throws Exception; an unknown
// class id raises EAbort naming the id and counts an error on the list.
#include "core/woxTypes.h"
#include "core/woxZnacznik.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

class T_WoxBaseObject;
class TDane;
class TwoxObjectList;

// The compressed text value (the compression unit by default).
extern std::function<QByteArray(const QString& text)> CompressTextHook;
extern std::function<QString(const QByteArray& packed)> DecompressTextHook;

class TwoxBaseStream {
public:
    TwoxBaseStream() = default;
    explicit TwoxBaseStream(const QByteArray& data) : buf_(data) {}
    virtual ~TwoxBaseStream() = default;

    const QByteArray& Data() const { return buf_; }
    qint64 Size() const { return buf_.size(); }
    qint64 Position() const { return pos_; }
    void Seek(qint64 position);
    void Clear() { buf_.clear(); pos_ = 0; }
    void WriteBuffer(const void* data, qint64 count);
    void ReadBuffer(void* data, qint64 count);
    void Skip(qint64 count);

    void WriteByte(quint8 v) { WriteBuffer(&v, 1); }
    quint8 ReadByte() { quint8 v; ReadBuffer(&v, 1); return v; }
    void WriteBoolean(bool v) { WriteByte(v ? 1 : 0); }
    bool ReadBoolean() { return ReadByte() != 0; }
    void WriteWord(qint16 v) { WriteBuffer(&v, 2); }
    qint16 ReadWord() { qint16 v; ReadBuffer(&v, 2); return v; }
    void WriteInteger(qint32 v) { WriteBuffer(&v, 4); }
    qint32 ReadInteger() { qint32 v; ReadBuffer(&v, 4); return v; }
    void WriteCurrency(Currency v) { const qint64 u = v.units(); WriteBuffer(&u, 8); }
    Currency ReadCurrency() { qint64 u; ReadBuffer(&u, 8); return Currency::fromUnits(u); }
    void WriteDouble(double v) { WriteBuffer(&v, 8); }
    double ReadDouble() { double v; ReadBuffer(&v, 8); return v; }
    void WriteDateTime(TDateTime v) { WriteDouble(v); }
    TDateTime ReadDateTime() { return ReadDouble(); }
    // 8-bit text in Windows-1250; up to the first NUL.
    void WriteString(const QString& s);
    QString ReadString();
    // The String wire form as raw bytes.
    void WriteRawString(const QByteArray& bytes);
    QByteArray ReadRawString();
    void WriteWideString(const QString& s);
    QString ReadWideString();
    // A String holding the text scrambled with the program's stored-text scrambler.
    void WriteHashString(const QString& s);
    QString ReadHashString();
    // A String as a zero-terminated buffer (empty for the empty string).
    QByteArray ReadPChar() { return ReadRawString(); }

protected:
    QByteArray buf_;
    qint64 pos_ = 0;
};

class TwoxStream : public TwoxBaseStream {
public:
    using TwoxBaseStream::TwoxBaseStream;

    // Reads one object record; nullptr for the "no object" record. The object is not added
    // to list; list gives it its parent list and counts unknown class ids.
    std::unique_ptr<T_WoxBaseObject> ReadObject(TwoxObjectList* list, bool fixPosition = false, quint8 mode = 0);
    bool WriteObject(T_WoxBaseObject* object, bool forceMarker = false, quint8 mode = 0, bool backpatch = false);

    bool SaveToFile(const QString& fileName, QIODevice::OpenMode openMode = QIODevice::WriteOnly | QIODevice::Truncate);
    void ReadList(TwoxObjectList& list);
    void WriteList(TwoxObjectList& list);

    // Up to 512 characters as a wide string, longer ones compressed behind 0x7FFFFFFF.
    void WriteCompressedWideString(const QString& text);
    void ReadCompressedWideString(bool& compressed, int& saved, QString& text);
    void WriteReserved();
    void ReadReserved();

    // The party record (woxDaneStream.cpp): 18 lines, then the trade block when it is set.
    void WriteDaneFields(const TDane& dane);
    void ReadDaneFields(TDane& dane);

    // While an object is read: whether its record holds bytes not read yet. A record with a
    // marker ends where its length says; one without ends with the stream. A record whose
    // layout grew a trailing part reads it only when its record has it.
    bool ZostaloWRekordzie() const { return pos_ < (koniecRekordu_ >= 0 ? qMin(koniecRekordu_, Size()) : Size()); }

private:
    qint64 koniecRekordu_ = -1;
};

// Reading primitives as free functions.
QByteArray ReadPChar(TwoxBaseStream& stream);
QString ReadString(TwoxBaseStream& stream);
qint32 ReadInt32(TwoxBaseStream& stream);
double ReadDouble(TwoxBaseStream& stream);
QString ReadScrambledString(TwoxBaseStream& stream);

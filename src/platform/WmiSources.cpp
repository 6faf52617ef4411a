/*
 * Turns raw system data (a monitor's EDID block, a firmware memory record, id lists and several
 * line-based text formats) into records and lookup tables. The parsers do no reading of their own
 * and keep no state between calls, so they can run in any order. The text parsers go line by line
 * and skip what they do not recognise, while the two binary ones check length and signature first
 * and set ok once these hold. Small helpers do the bounds-checked reads, the unquoting and the
 * removal of logins from addresses.
 */
#include "platform/WmiSources.h"

#include <QByteArrayList>
#include <QRegularExpression>
#include <QStringList>

#include <cctype>

namespace platform::wmisrc {
namespace {

// An index outside the data reads as 0, so the readers built on this need no bounds checks, but a
// missing byte looks the same as a stored zero.
quint8 byteAt(const QByteArray& d, qsizetype i) { return i >= 0 && i < d.size() ? quint8(d[i]) : 0; }
quint16 le16(const QByteArray& d, qsizetype i) { return quint16(byteAt(d, i) | byteAt(d, i + 1) << 8); }
// Low byte first: 78 56 34 12 gives 0x12345678.
quint32 le32(const QByteArray& d, qsizetype i) { return quint32(le16(d, i)) | quint32(le16(d, i + 2)) << 16; }

// The text of an EDID descriptor: up to 13 characters, ended by a line feed, padded with blanks.
QString descriptorText(const QByteArray& d, qsizetype at)
{
    QString text;
    // A descriptor is 18 bytes long and its text starts after a five-byte head, hence offsets 5 to
    // 17.
    for (qsizetype i = at + 5; i < at + 18; ++i) {
        const quint8 c = byteAt(d, i);
        if (c == 0x0A || c == 0)
            break;
        text += c >= 0x20 && c < 0x7F ? QChar(c) : QChar(u'?');
    }
    return text.trimmed();
}

// Tests just the first four characters, so longer input passes and the caller judges what follows.
// The cast to quint8 matters because isxdigit must not be given a negative value.
bool isHex4(const QByteArray& s)
{
    if (s.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isxdigit(quint8(s[i])))
            return false;
    return true;
}

QString unquote(QString v)
{
    v = v.trimmed();
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// A device address with its user name and password left out: they are not for a listing.
QString withoutCredentials(const QString& uri)
{
    const qsizetype scheme = uri.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return uri;
    const qsizetype hostStart = scheme + 3;
    qsizetype hostEnd = uri.indexOf(QLatin1Char('/'), hostStart);
    if (hostEnd < 0)
        hostEnd = uri.size();
    const qsizetype at = uri.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
    if (at < hostStart)
        return uri;
    return uri.left(hostStart) + uri.mid(at + 1);
}

} // namespace

QString Edid::pnpId() const
{
    // The product is padded to four hex digits, so ABC with product 0xA0B gives ABC0A0B.
    return manufacturer + QStringLiteral("%1").arg(product, 4, 16, QLatin1Char('0')).toUpper();
}

Edid parseEdid(const QByteArray& d)
{
    static const char header[] = "\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00";
    Edid e;
    // The length 8 is passed because the header begins with a zero byte and would otherwise be
    // taken as an empty string. The fixed offsets read below all lie within the 128 bytes required
    // here.
    if (d.size() < 128 || !d.startsWith(QByteArray(header, 8)))
        return e;
    e.ok = true;
    // The maker is stored high byte first, unlike the numbers after it, as three five-bit letters
    // with 1 for A. Bytes 04 43 give 0x0443, which splits into 1, 2, 3 and reads ABC.
    const quint16 m = quint16(byteAt(d, 8) << 8 | byteAt(d, 9));
    for (int shift : {10, 5, 0}) {
        const int letter = (m >> shift) & 0x1F;
        e.manufacturer += letter >= 1 && letter <= 26 ? QChar(u'A' + letter - 1) : QChar(u'?');
    }
    e.product = le16(d, 10);
    e.serialNumber = le32(d, 12);
    // The byte counts years from 1990, so 30 means 2020; zero leaves the year unset.
    if (const int y = byteAt(d, 17); y > 0)
        e.year = 1990 + y;
    e.widthCm = byteAt(d, 21);
    e.heightCm = byteAt(d, 22);
    // Four 18-byte descriptors lie at 54, 72, 90 and 108. A nonzero first word is a pixel clock
    // and marks a timing; zero marks a text or other descriptor, told apart by its tag.
    for (qsizetype at = 54; at <= 108; at += 18) {
        if (le16(d, at) != 0) {
            if (e.width == 0) {
                // The low eight bits and the upper four sit in different bytes: 0x80 with 0x70
                // gives 0x780, or 1920 pixels. Once a width is set, later timings are passed over.
                e.width = byteAt(d, at + 2) | (byteAt(d, at + 4) & 0xF0) << 4;
                e.height = byteAt(d, at + 5) | (byteAt(d, at + 7) & 0xF0) << 4;
            }
            continue;
        }
        const quint8 tag = byteAt(d, at + 3);
        if (tag == 0xFC && e.name.isEmpty())
            e.name = descriptorText(d, at);
        else if (tag == 0xFF && e.serialText.isEmpty())
            e.serialText = descriptorText(d, at);
    }
    return e;
}

// Device lines carry no vendor of their own, so the result depends on line order: each belongs to
// the last vendor line above it. Blank lines and comments do not end a vendor.
IdNames parseIdNames(const QByteArray& text, const QSet<quint16>& vendors)
{
    IdNames names;
    bool inVendor = false;
    quint16 vendor = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("\t\t"))
            continue;   // subsystems are not named
        if (line.startsWith('\t')) {
            const QByteArray rest = line.mid(1);
            // The key holds the vendor in the upper 16 bits and the device in the lower: 0x1234
            // and 0x00AB give 0x123400AB.
            if (inVendor && isHex4(rest))
                names.devices.insert(quint32(vendor) << 16 | rest.left(4).toUShort(nullptr, 16),
                                     QString::fromUtf8(rest.mid(4)).trimmed());
            continue;
        }
        // a top-level line that is no vendor (the class lists at the end) ends the vendor
        inVendor = false;
        // The blank after the digits keeps a longer word that merely begins with four hex digits
        // from being taken as a vendor.
        if (!isHex4(line) || (line.size() > 4 && line[4] != ' '))
            continue;
        vendor = line.left(4).toUShort(nullptr, 16);
        // inVendor is still false here, so the devices of a vendor nobody asked for are skipped
        // too.
        if (!vendors.contains(vendor))
            continue;
        inVendor = true;
        names.vendors.insert(vendor, QString::fromUtf8(line.mid(4)).trimmed());
    }
    return names;
}

// Bit 20 of the event bitmap stands for key repeat: 120013 has it set, while a plain button's 3
// does not.
bool InputDevice::isKeyboard() const
{
    // the keyboard handler alone also marks power and lid buttons; only real keyboards repeat keys
    return handlers.contains(QStringLiteral("kbd")) && (events & (quint64(1) << 20));
}

bool InputDevice::isPointer() const
{
    // Handler names end in a number, as in mouse0, so the prefix is compared.
    for (const QString& h : handlers)
        if (h.startsWith(QLatin1String("mouse")))
            return true;
    return false;
}

// A device is a block of lines ended by a blank one. Its fields gather in current, which is stored
// and reset at that blank line.
QList<InputDevice> parseInputDevices(const QByteArray& text)
{
    QList<InputDevice> list;
    InputDevice current;
    bool open = false;
    const auto field = [](const QString& line, const QString& key) {
        // From "Bus=0003 Vendor=1a2b" the key Vendor yields 1a2b. A missing key yields an empty
        // text, which the callers' number conversion turns into 0.
        const qsizetype at = line.indexOf(key + QLatin1Char('='));
        if (at < 0)
            return QString();
        const qsizetype start = at + key.size() + 1;
        const qsizetype end = line.indexOf(QLatin1Char(' '), start);
        return line.mid(start, end < 0 ? -1 : end - start);
    };
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty()) {
            // Without this test, several blank lines in a row would add empty devices.
            if (open)
                list << current;
            current = InputDevice();
            open = false;
            continue;
        }
        if (line.size() < 3 || line[1] != QLatin1Char(':'))
            continue;
        open = true;
        const QChar kind = line[0];
        const QString rest = line.mid(3).trimmed();
        if (kind == QLatin1Char('I')) {
            current.bus = field(rest, QStringLiteral("Bus")).toUShort(nullptr, 16);
            current.vendor = field(rest, QStringLiteral("Vendor")).toUShort(nullptr, 16);
            current.product = field(rest, QStringLiteral("Product")).toUShort(nullptr, 16);
        } else if (kind == QLatin1Char('N')) {
            // Everything after the first equals sign is kept, so a name may contain further ones.
            current.name = unquote(rest.section(QLatin1Char('='), 1));
        } else if (kind == QLatin1Char('P')) {
            current.phys = rest.section(QLatin1Char('='), 1);
        } else if (kind == QLatin1Char('S')) {
            current.sysfs = rest.section(QLatin1Char('='), 1);
        } else if (kind == QLatin1Char('H')) {
            current.handlers = rest.section(QLatin1Char('='), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (kind == QLatin1Char('B') && rest.startsWith(QLatin1String("EV="))) {
            // the bitmap is written in words from the highest; the event kinds all sit in the last
            const QString bits = rest.mid(3).section(QLatin1Char(' '), -1);
            // Sixteen hex digits are the most a quint64 can hold; a longer text would fail to
            // convert and give 0.
            current.events = bits.right(16).toULongLong(nullptr, 16);
        }
    }
    // The last block may end with the text instead of a blank line.
    if (open)
        list << current;
    return list;
}

QList<SoundCard> parseSoundCards(const QByteArray& text)
{
    QList<SoundCard> list;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QString head = line.trimmed();
        // " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"; the indented line after it is the long name
        const qsizetype open = head.indexOf(QLatin1Char('['));
        const qsizetype close = head.indexOf(QLatin1String("]:"));
        bool isNumber = false;
        // A line without a bracket, or with something other than a number before it, leaves
        // isNumber false and starts no card.
        const int index = open > 0 ? head.left(open).trimmed().toInt(&isNumber) : -1;
        if (isNumber && close > open) {
            SoundCard card;
            card.index = index;
            card.id = head.mid(open + 1, close - open - 1).trimmed();
            const QString rest = head.mid(close + 2).trimmed();
            // The separator includes its blanks, so the hyphen inside HDA-Intel does not split.
            // Without a separator, driver and name both get the whole text.
            const qsizetype dash = rest.indexOf(QLatin1String(" - "));
            card.driver = dash < 0 ? rest : rest.left(dash).trimmed();
            card.name = dash < 0 ? rest : rest.mid(dash + 3).trimmed();
            list << card;
        } else if (!list.isEmpty() && !head.isEmpty() && line.startsWith(QLatin1Char(' ')) && list.back().longName.isEmpty()) {
            // The indent is tested on the untrimmed line, and just the first such line after a
            // card is taken.
            list.back().longName = head;
        }
    }
    return list;
}

QList<CupsQueue> parseCupsPrinters(const QByteArray& text)
{
    QList<CupsQueue> list;
    bool open = false;
    CupsQueue q;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("<Printer ")) || line.startsWith(QLatin1String("<DefaultPrinter "))) {
            q = CupsQueue();
            q.isDefault = line.startsWith(QLatin1String("<Default"));
            // The name runs to the closing bracket: "<Printer Office>" gives Office. An empty name
            // leaves the block closed, so its lines are ignored.
            q.name = line.section(QLatin1Char(' '), 1).chopped(line.endsWith(QLatin1Char('>')) ? 1 : 0).trimmed();
            open = !q.name.isEmpty();
            continue;
        }
        if (line.startsWith(QLatin1String("</"))) {
            // A queue joins the list at its closing tag, when all its lines have been seen.
            if (open)
                list << q;
            open = false;
            continue;
        }
        if (!open)
            continue;
        const QString key = line.section(QLatin1Char(' '), 0, 0);
        const QString value = line.section(QLatin1Char(' '), 1).trimmed();
        if (key == QLatin1String("Info"))
            q.info = value;
        else if (key == QLatin1String("Location"))
            q.location = value;
        else if (key == QLatin1String("MakeModel"))
            q.makeModel = value;
        else if (key == QLatin1String("DeviceURI"))
            q.deviceUri = withoutCredentials(value);
        else if (key == QLatin1String("State"))
            q.state = value;
        else if (key == QLatin1String("Shared"))
            q.shared = value.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    }
    return list;
}

QList<SwapArea> parseSwaps(const QByteArray& text)
{
    QList<SwapArea> list;
    for (const QByteArray& raw : text.split('\n')) {
        const QStringList f = QString::fromUtf8(raw).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        bool sizeOk = false, usedOk = false;
        if (f.size() < 4)
            continue;
        SwapArea a;
        // A blank in a path is written as \040 so that the columns stay separable; it is therefore
        // put back after the split.
        a.name = QString(f[0]).replace(QLatin1String("\\040"), QLatin1String(" "));
        a.type = f[1];
        a.sizeKb = f[2].toLongLong(&sizeOk);
        a.usedKb = f[3].toLongLong(&usedOk);
        // This also drops the heading line, whose size and used columns are words and fail to
        // convert.
        if (sizeOk && usedOk && a.sizeKb >= 0 && a.usedKb >= 0)
            list << a;
    }
    return list;
}

MemoryDevice parseDmiMemoryDevice(const QByteArray& raw)
{
    MemoryDevice m;
    const int length = byteAt(raw, 1);
    // The second byte is the length of the formatted part. At least 0x15 bytes covers the fields
    // up to the memory type; those further on are tested against length, since beyond it lie the
    // strings.
    if (raw.size() < 0x15 || byteAt(raw, 0) != 17 || length < 0x15 || length > raw.size())
        return m;
    m.ok = true;
    // the strings follow the formatted part, numbered from 1, each ended by a zero byte
    QList<QByteArray> strings;
    for (qsizetype at = length; at < raw.size();) {
        const qsizetype end = raw.indexOf('\0', at);
        // An empty string marks the end of the list.
        if (end < 0 || end == at)
            break;
        strings << raw.mid(at, end - at);
        at = end + 1;
    }
    const auto text = [&](qsizetype offset) {
        // Fields hold a string's number, not its text. Zero means none, and a number past the list
        // also gives an empty text.
        const int n = offset < length ? byteAt(raw, offset) : 0;
        return n >= 1 && n <= strings.size() ? QString::fromLatin1(strings[n - 1]).trimmed() : QString();
    };
    const quint16 size = le16(raw, 0x0C);
    // 0x7FFF sends the reader to the 32-bit size in megabytes, and 0xFFFF means unknown and sets
    // no capacity. Otherwise the top bit selects kilobytes: 0x4000 is 16384 MB, 0x8200 is 512 KB.
    // Widening to qint64 before multiplying avoids overflow.
    if (size == 0x7FFF && length >= 0x20)
        m.capacity = qint64(le32(raw, 0x1C) & 0x7FFFFFFF) * 1024 * 1024;
    else if (size != 0xFFFF)
        m.capacity = (size & 0x8000) ? qint64(size & 0x7FFF) * 1024 : qint64(size) * 1024 * 1024;
    m.formFactor = byteAt(raw, 0x0E);
    m.deviceLocator = text(0x10);
    m.bankLocator = text(0x11);
    m.memoryType = byteAt(raw, 0x12);
    if (length >= 0x17)
        m.speed = le16(raw, 0x15);
    if (length >= 0x1B) {
        m.manufacturer = text(0x17);
        m.serialNumber = text(0x18);
        m.partNumber = text(0x1A);
    }
    return m;
}

// Lines without a key before the equals sign are dropped, and a repeated key keeps its last value.
QMap<QString, QString> parseKeyValues(const QByteArray& text)
{
    QMap<QString, QString> values;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        values.insert(line.left(eq).trimmed(), unquote(line.mid(eq + 1)));
    }
    return values;
}

qint64 meminfoBytes(const QByteArray& text, const QString& key)
{
    // The colon makes the match exact, so asking for Active does not find Active(anon).
    const QByteArray head = key.toLatin1() + ':';
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith(head))
            continue;
        const QByteArrayList f = line.mid(head.size()).simplified().split(' ');
        bool ok = false;
        const qint64 n = f.value(0).toLongLong(&ok);
        // The upper limit of 2^50 keeps the multiplication by 1024 within a qint64. A result of -1
        // stands for a missing or unusable entry, as 0 is a valid amount.
        if (!ok || n < 0 || n > (qint64(1) << 50))
            return -1;
        // "2048 kB" gives 2097152; a number without that unit is returned unchanged.
        return f.value(1).compare("kB", Qt::CaseInsensitive) == 0 ? n * 1024 : n;
    }
    return -1;
}

} // namespace platform::wmisrc

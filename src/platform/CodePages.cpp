#include "platform/CodePages.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace platform {
namespace {

struct Table {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
};

Table makeTable(const char* name)
{
    Table t;
    QStringDecoder dec(name);
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QString s = dec.isValid() ? dec.decode(QByteArrayView(&byte, 1)) : QString();
        // Bytes the code page leaves undefined map to the same code point, as Windows does.
        char16_t u = (s.size() == 1 && s[0] != QChar::ReplacementCharacter) ? s[0].unicode() : char16_t(b);
        t.toUnicode[b] = u;
        if (!t.fromUnicode.contains(u))
            t.fromUnicode.insert(u, static_cast<unsigned char>(b));
    }
    return t;
}

const Table& table(CodePage cp)
{
    static const Table cp1250 = makeTable("windows-1250");
    static const Table cp852 = makeTable("IBM852");
    return cp == CodePage::Windows1250 ? cp1250 : cp852;
}

} // namespace

QString decode(const QByteArray& bytes, CodePage cp) { return decode(bytes.constData(), bytes.size(), cp); }

QString decode(const char* bytes, qsizetype size, CodePage cp)
{
    const Table& t = table(cp);
    QString out(size, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < size; ++i)
        *d++ = QChar(t.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QByteArray encode(const QString& text, CodePage cp)
{
    const Table& t = table(cp);
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        auto it = t.fromUnicode.constFind(c.unicode());
        out.append(it == t.fromUnicode.constEnd() ? '?' : char(it.value()));
    }
    return out;
}

bool canEncode(const QString& text, CodePage cp)
{
    const Table& t = table(cp);
    for (QChar c : text)
        if (!t.fromUnicode.contains(c.unicode()))
            return false;
    return true;
}

} // namespace platform

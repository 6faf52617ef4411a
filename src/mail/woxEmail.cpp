#include "mail/woxEmail.h"

#include "platform/CodePages.h"
#include "platform/Secrets.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

bool isAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    return true;
}

// RFC 2047 words of at most 45 source bytes each, folded onto continuation lines.
QByteArray encodedWords(const QString& text)
{
    if (isAscii(text))
        return text.toUtf8();
    QByteArray out;
    QString chunk;
    auto flush = [&]() {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        QString piece(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            piece += text[++i];
        if ((chunk + piece).toUtf8().size() > 45)
            flush();
        chunk += piece;
    }
    flush();
    return out;
}

QString stripBreaks(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QByteArray addressText(const TEmailAdres& a)
{
    const QString addr = stripBreaks(a.Adres).trimmed();
    const QString name = stripBreaks(a.Nazwa).trimmed();
    if (name.isEmpty())
        return addr.toUtf8();
    QByteArray shown;
    if (isAscii(name)) {
        QString q = name;
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        q.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        shown = '"' + q.toUtf8() + '"';
    } else {
        shown = encodedWords(name);
    }
    return shown + " <" + addr.toUtf8() + '>';
}

QByteArray addressList(const QList<TEmailAdres>& list)
{
    QByteArray out;
    for (const TEmailAdres& a : list) {
        if (!out.isEmpty())
            out += ",\r\n ";
        out += addressText(a);
    }
    return out;
}

QByteArray quotedPrintable(const QByteArray& data)
{
    QByteArray out;
    int lineLen = 0;
    auto put = [&](const QByteArray& piece) {
        if (lineLen + piece.size() > 75) {
            out += "=\r\n";
            lineLen = 0;
        }
        out += piece;
        lineLen += int(piece.size());
    };
    for (int i = 0; i < data.size(); ++i) {
        const uchar c = uchar(data[i]);
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
            // A blank before the line end would be lost in transit.
            if (out.endsWith(' ') || out.endsWith('\t')) {
                const char last = out.back();
                out.chop(1);
                --lineLen;
                put(QByteArray("=") + QByteArray(1, last).toHex().toUpper());
            }
            out += crlf;
            lineLen = 0;
            ++i;
            continue;
        }
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t')
            put(QByteArray(1, char(c)));
        else
            put("=" + QByteArray(1, char(c)).toHex().toUpper());
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    for (int i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + crlf;
    return out;
}

QString normaliseBreaks(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QByteArray textPart(const QString& subtype, const QString& text, const QString& preferred)
{
    const bool fits = preferred.compare(QLatin1String("windows-1250"), Qt::CaseInsensitive) == 0
        && platform::canEncode(text, platform::CodePage::Windows1250);
    const QString t = normaliseBreaks(text);
    const QByteArray bytes = fits ? platform::encode(t, platform::CodePage::Windows1250) : t.toUtf8();
    const QByteArray charset = fits ? QByteArrayLiteral("windows-1250") : QByteArrayLiteral("utf-8");
    return "Content-Type: text/" + subtype.toLatin1() + "; charset=" + charset + crlf
        + "Content-Transfer-Encoding: quoted-printable" + crlf + crlf + quotedPrintable(bytes) + crlf;
}

QByteArray newBoundary()
{
    return "----=_wox_" + platform::Secrets::randomBytes(12).toHex();
}

QByteArray multipart(const QByteArray& subtype, const QList<QByteArray>& parts)
{
    const QByteArray b = newBoundary();
    QByteArray out = "Content-Type: multipart/" + subtype + "; boundary=\"" + b + "\"" + crlf + crlf;
    for (const QByteArray& p : parts)
        out += "--" + b + crlf + p;
    out += "--" + b + "--" + crlf;
    return out;
}

QByteArray fileNameParams(const QString& name)
{
    const QString clean = stripBreaks(name);
    if (isAscii(clean) && !clean.contains(QLatin1Char('"')))
        return "filename=\"" + clean.toLatin1() + "\"";
    return "filename*=UTF-8''" + QUrl::toPercentEncoding(clean);
}

// ---- reading ----

struct MimeHeader {
    QByteArray name;      // lower-case
    QByteArray value;     // unfolded
    QByteArray written;   // the name as the message spells it
};

struct MimePart {
    QList<MimeHeader> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.name == name)
                return h.value;
        return QByteArray();
    }
};

MimePart splitPart(const QByteArray& data)
{
    MimePart p;
    int pos = 0;
    QByteArray current;
    auto flushHeader = [&]() {
        if (current.isEmpty())
            return;
        const int colon = current.indexOf(':');
        if (colon > 0) {
            const QByteArray written = current.left(colon).trimmed();
            p.headers << MimeHeader{written.toLower(), current.mid(colon + 1).trimmed(), written};
        }
        current.clear();
    };
    while (pos < data.size()) {
        int end = data.indexOf('\n', pos);
        if (end < 0)
            end = int(data.size());
        QByteArray line = data.mid(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end + 1;
        if (line.isEmpty()) {
            flushHeader();
            p.body = data.mid(qMin<qsizetype>(pos, data.size()));
            return p;
        }
        if ((line.startsWith(' ') || line.startsWith('\t')) && !current.isEmpty())
            current += ' ' + line.trimmed();
        else {
            flushHeader();
            current = line;
        }
    }
    flushHeader();
    return p;
}

QByteArray paramOf(const QByteArray& value, const QByteArray& name)
{
    const QList<QByteArray> items = value.split(';');
    for (int i = 1; i < items.size(); ++i) {
        const QByteArray item = items[i].trimmed();
        const int eq = item.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = item.left(eq).trimmed().toLower();
        QByteArray v = item.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        if (key == name)
            return v;
        if (key == name + '*') {
            // RFC 2231: charset''percent-encoded
            const int q = v.indexOf("''");
            return QByteArray::fromPercentEncoding(q >= 0 ? v.mid(q + 2) : v);
        }
    }
    return QByteArray();
}

QString decodeCharset(const QByteArray& bytes, const QByteArray& charset)
{
    const QByteArray cs = charset.trimmed().toLower();
    if (cs.isEmpty() || cs == "utf-8" || cs == "utf8" || cs == "us-ascii")
        return QString::fromUtf8(bytes);
    if (cs == "windows-1250" || cs == "cp1250")
        return platform::decode(bytes, platform::CodePage::Windows1250);
    QStringDecoder dec(cs.constData());
    if (dec.isValid())
        return dec.decode(bytes);
    return QString::fromLatin1(bytes);
}

QByteArray decodeTransfer(const QByteArray& body, const QByteArray& encoding)
{
    const QByteArray e = encoding.trimmed().toLower();
    if (e == "base64")
        return QByteArray::fromBase64(body);
    if (e == "quoted-printable") {
        QByteArray out;
        for (int i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c != '=') {
                out += c;
                continue;
            }
            if (i + 1 < body.size() && (body[i + 1] == '\r' || body[i + 1] == '\n')) {
                i += (body[i + 1] == '\r' && i + 2 < body.size() && body[i + 2] == '\n') ? 2 : 1;
                continue;
            }
            if (i + 2 < body.size()) {
                bool ok = false;
                const int v = body.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    out += char(v);
                    i += 2;
                    continue;
                }
            }
            out += c;
        }
        return out;
    }
    return body;
}

} // namespace

QString DecodeMimeHeader(const QByteArray& Value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString text = QString::fromUtf8(Value);
    QString out;
    int last = 0;
    bool previousWasWord = false;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = text.mid(last, m.capturedStart() - last);
        // Blanks between two encoded words are not part of the text.
        if (!(previousWasWord && between.trimmed().isEmpty()))
            out += between;
        QByteArray raw = m.captured(3).toLatin1();
        if (m.captured(2).toUpper() == QLatin1String("B")) {
            raw = QByteArray::fromBase64(raw);
        } else {
            raw.replace('_', ' ');
            raw = decodeTransfer(raw, "quoted-printable");
        }
        out += decodeCharset(raw, m.captured(1).section(QLatin1Char('*'), 0, 0).toLatin1());
        last = int(m.capturedEnd());
        previousWasWord = true;
    }
    out += text.mid(last);
    return out;
}

QList<TEmailAdres> ParseAddressList(const QString& Value)
{
    QList<TEmailAdres> out;
    QStringList items;
    QString current;
    bool quoted = false;
    int angle = 0;
    for (int i = 0; i < Value.size(); ++i) {
        const QChar c = Value[i];
        if (c == QLatin1Char('\\') && quoted && i + 1 < Value.size()) {
            current += c;
            current += Value[++i];
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('<'))
            ++angle;
        else if (!quoted && c == QLatin1Char('>'))
            angle = qMax(0, angle - 1);
        if (c == QLatin1Char(',') && !quoted && angle == 0) {
            items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    items << current;
    for (QString item : items) {
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        TEmailAdres a;
        const int lt = item.lastIndexOf(QLatin1Char('<'));
        const int gt = item.lastIndexOf(QLatin1Char('>'));
        if (lt >= 0 && gt > lt) {
            a.Adres = item.mid(lt + 1, gt - lt - 1).trimmed();
            QString name = item.left(lt).trimmed();
            if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
                name = name.mid(1, name.size() - 2);
                name.replace(QStringLiteral("\\\""), QStringLiteral("\""));
                name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            }
            a.Nazwa = name;
        } else {
            a.Adres = item;
        }
        out << a;
    }
    return out;
}

void TChilkatEmail::AddHeaderField(const QString& Name, const QString& Value)
{
    for (auto& h : headers_)
        if (h.first.compare(Name, Qt::CaseInsensitive) == 0) {
            h.second = Value;
            return;
        }
    headers_ << qMakePair(Name, Value);
}

void TChilkatEmail::RemoveHeaderField(const QString& Name)
{
    for (int i = int(headers_.size()) - 1; i >= 0; --i)
        if (headers_[i].first.compare(Name, Qt::CaseInsensitive) == 0)
            headers_.removeAt(i);
}

QString TChilkatEmail::GetHeaderField(const QString& Name) const
{
    for (const auto& h : headers_)
        if (h.first.compare(Name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QString();
}

QString TChilkatEmail::AddFileAttachment(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        lastError_ = f.errorString();
        return QString();
    }
    TEmailZalacznik z;
    z.Nazwa = QFileInfo(Path).fileName();
    z.Dane = f.readAll();
    z.ContentType = QMimeDatabase().mimeTypeForFile(Path, QMimeDatabase::MatchExtension).name();
    if (z.ContentType.isEmpty())
        z.ContentType = QStringLiteral("application/octet-stream");
    Attachments << z;
    return z.ContentType;
}

QByteArray TChilkatEmail::Render(bool ForSending) const
{
    QByteArray h;
    auto field = [&](const QByteArray& name, const QByteArray& value) {
        if (!value.isEmpty())
            h += name + ": " + value + crlf;
    };
    field("Date", stripBreaks(EmailDateStr).toLatin1());
    field("From", addressText({FromName, FromAddress}));
    field("To", addressList(To));
    field("Cc", addressList(Cc));
    if (!ForSending)
        field("Bcc", addressList(Bcc));
    field("Reply-To", stripBreaks(ReplyTo).toUtf8());
    field("Subject", encodedWords(stripBreaks(Subject)));
    // Receiving servers refuse or mark as spam a message without its identifier; the file and
    // the copy in "Sent" carry the same one as the message that went out.
    if (MessageId.isEmpty() && madeId_.isEmpty()) {
        const int at = FromAddress.lastIndexOf(QLatin1Char('@'));
        QString domain = at >= 0 ? FromAddress.mid(at + 1) : QString();
        domain.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")));
        if (domain.isEmpty())
            domain = QStringLiteral("woxvelto.invalid");
        madeId_ = QStringLiteral("<") + QString::fromLatin1(platform::Secrets::randomBytes(16).toHex()) + QLatin1Char('@') + domain +
                  QLatin1Char('>');
    }
    field("Message-ID", stripBreaks(MessageId.isEmpty() ? madeId_ : MessageId).toLatin1());
    if (ReturnReceipt)
        field("Disposition-Notification-To", addressText({FromName, FromAddress}));
    field("X-Mailer", encodedWords(stripBreaks(Mailer)));
    for (const auto& x : headers_)
        field(stripBreaks(x.first).toLatin1(), encodedWords(stripBreaks(x.second)));
    field("MIME-Version", "1.0");

    QByteArray body = HtmlBody.isEmpty()
        ? textPart(QStringLiteral("plain"), Body, Charset)
        : multipart("alternative", {textPart(QStringLiteral("plain"), Body, Charset),
                                    textPart(QStringLiteral("html"), HtmlBody, Charset)});
    if (!Attachments.isEmpty()) {
        QList<QByteArray> parts{body};
        for (const TEmailZalacznik& z : Attachments)
            parts << "Content-Type: " + z.ContentType.toLatin1() + crlf + "Content-Transfer-Encoding: base64" + crlf
                    + "Content-Disposition: attachment; " + fileNameParams(z.Nazwa) + crlf + crlf + base64Lines(z.Dane);
        body = multipart("mixed", parts);
    }
    return h + body;
}

bool TChilkatEmail::SaveEml(const QString& Path) const
{
    QSaveFile f(Path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(Render(false));
    return f.commit();
}

bool TChilkatEmail::LoadEml(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        lastError_ = f.errorString();
        return false;
    }
    return LoadFromBytes(f.readAll());
}

namespace {

void walkParts(const MimePart& part, TChilkatEmail& mail, int depth)
{
    if (depth > 20)
        return;
    const QByteArray type = part.header("content-type");
    const QByteArray mime = type.split(';').first().trimmed().toLower();
    const QByteArray disposition = part.header("content-disposition");
    if (mime.startsWith("multipart/")) {
        const QByteArray boundary = paramOf(type, "boundary");
        if (boundary.isEmpty())
            return;
        const QByteArray delim = "--" + boundary;
        QList<QByteArray> pieces;
        int pos = int(part.body.indexOf(delim));
        while (pos >= 0) {
            int start = part.body.indexOf('\n', pos);
            if (start < 0)
                break;
            ++start;
            if (part.body.mid(pos + delim.size(), 2) == "--")
                break;
            int next = int(part.body.indexOf(delim, start));
            if (next < 0)
                next = int(part.body.size());
            QByteArray piece = part.body.mid(start, next - start);
            if (piece.endsWith("\r\n"))
                piece.chop(2);
            else if (piece.endsWith('\n'))
                piece.chop(1);
            pieces << piece;
            pos = next < part.body.size() ? next : -1;
        }
        for (const QByteArray& p : pieces)
            walkParts(splitPart(p), mail, depth + 1);
        return;
    }
    const QByteArray data = decodeTransfer(part.body, part.header("content-transfer-encoding"));
    QByteArray fileName = paramOf(disposition, "filename");
    if (fileName.isEmpty())
        fileName = paramOf(type, "name");
    const bool attachment = disposition.trimmed().toLower().startsWith("attachment") || !fileName.isEmpty()
        || !(mime.isEmpty() || mime.startsWith("text/plain") || mime.startsWith("text/html"));
    if (attachment) {
        TEmailZalacznik z;
        z.Nazwa = DecodeMimeHeader(fileName);
        z.ContentType = QString::fromLatin1(mime.isEmpty() ? QByteArrayLiteral("application/octet-stream") : mime);
        z.Dane = data;
        mail.Attachments << z;
        return;
    }
    const QString text = decodeCharset(data, paramOf(type, "charset"));
    if (mime.startsWith("text/html")) {
        if (mail.HtmlBody.isEmpty())
            mail.HtmlBody = text;
    } else if (mail.Body.isEmpty()) {
        mail.Body = text;
        mail.Charset = QString::fromLatin1(paramOf(type, "charset"));
    }
}

} // namespace

bool TChilkatEmail::LoadFromBytes(const QByteArray& Data)
{
    *this = TChilkatEmail();
    const MimePart top = splitPart(Data);
    if (top.headers.isEmpty()) {
        lastError_ = QStringLiteral("Plik nie zawiera nagłówków wiadomości.");
        return false;
    }
    static const QList<QByteArray> known = {"date", "from", "to", "cc", "bcc", "reply-to", "subject", "x-mailer",
                                            "mime-version", "content-type", "content-transfer-encoding",
                                            "disposition-notification-to", "content-disposition", "message-id"};
    for (const auto& header : top.headers) {
        const auto h = qMakePair(header.name, header.value);
        const QString value = DecodeMimeHeader(h.second);
        if (h.first == "date")
            EmailDateStr = value;
        else if (h.first == "from") {
            const auto a = ParseAddressList(value);
            if (!a.isEmpty()) {
                FromName = a.first().Nazwa;
                FromAddress = a.first().Adres;
            }
        } else if (h.first == "to")
            To << ParseAddressList(value);
        else if (h.first == "cc")
            Cc << ParseAddressList(value);
        else if (h.first == "bcc")
            Bcc << ParseAddressList(value);
        else if (h.first == "reply-to")
            ReplyTo = value;
        else if (h.first == "subject")
            Subject = value;
        else if (h.first == "x-mailer")
            Mailer = value;
        else if (h.first == "disposition-notification-to")
            ReturnReceipt = true;
        else if (h.first == "message-id")
            MessageId = value.trimmed();
        else if (!known.contains(h.first))
            headers_ << qMakePair(QString::fromLatin1(header.written), value);   // extra fields keep their case
    }
    walkParts(top, *this, 0);
    return true;
}

QStringList TChilkatEmail::AllRecipients() const
{
    QStringList out;
    for (const QList<TEmailAdres>* list : {&To, &Cc, &Bcc})
        for (const TEmailAdres& a : *list) {
            const QString addr = a.Adres.trimmed();
            if (!addr.isEmpty() && !out.contains(addr, Qt::CaseInsensitive))
                out << addr;
        }
    return out;
}

/*
 * Makes the HTTP, SMTP and IMAP calls of the program through libcurl, whose functions are reached
 * through a table fetched at run time. Each transfer gets its own CurlHandle and a state object,
 * HttpSink or MailTalk, which the C callbacks receive as a plain pointer and fill while
 * curl_easy_perform() blocks. CurlHttp() follows redirects itself in a loop, under one deadline
 * and with size limits. The mail calls share applyMailSettings() and read the server's talk from
 * libcurl's debug output, and it is from this talk that they learn about greeting, login and
 * refusals. Failures come back in the result structures as texts for the user.
 */
#include "mail/woxCurl.h"

#include "core/woxJednostki.h"
#include "mail/woxBibliotekaCurl.h"
#include "mail/woxChilkat.h"
#include "platform/Registry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace {

// The loop in CurlHttp() counts from 0 up to and including this number, so a call makes at most
// six requests.
constexpr int curlMaxRedirects = 5;

// One easy handle on the library's table; without libcurl, h stays null and blad says why.
struct CurlHandle {
    // Stays null when libcurl cannot be loaded. The callers test h before using f, since h can be
    // set only when f is.
    const FunkcjeCurl* f = nullptr;
    QString blad;
    CURL* h = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* rcpts = nullptr;
    CurlHandle()
    {
        f = BibliotekaCurl(&blad);
        if (f)
            h = f->curl_easy_init();
    }
    // The lists are freed here because libcurl keeps just a pointer to them and reads them during
    // the transfer; they may not go earlier. A list exists only if f does, so f needs no test.
    ~CurlHandle()
    {
        if (headers)
            f->curl_slist_free_all(headers);
        if (rcpts)
            f->curl_slist_free_all(rcpts);
        if (h)
            f->curl_easy_cleanup(h);
    }
    // A copy would free the same handle and lists a second time.
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;
    template <CURLoption Opcja, typename T>
    void ustaw(T wartosc)
    {
        f->Ustaw<Opcja>(h, wartosc);
    }
    // Why no connection could be made: the library's own reason when it is missing.
    QString powod(const QString& inny) const { return blad.isEmpty() ? inny : blad; }
};

// Checks every peer: certificate chain and host name, TLS 1.2 at least.
void applyTlsChecks(CurlHandle& c)
{
    c.ustaw<CURLOPT_SSL_VERIFYPEER>(1L);
    // The value 2 asks for the host name to match the certificate; the chain check alone would
    // accept a valid certificate of another host.
    c.ustaw<CURLOPT_SSL_VERIFYHOST>(2L);
    c.ustaw<CURLOPT_SSLVERSION>(long(CURL_SSLVERSION_TLSv1_2));
    // libcurl copies text options, so the temporary byte array may go at the end of the statement.
    // Without a file set here, libcurl's own default certificates apply.
    if (!ChilkatCaFile.isEmpty())
        c.ustaw<CURLOPT_CAINFO>(ChilkatCaFile.toLocal8Bit().constData());
    // Keeps libcurl from using signals for its timeouts, which would be a problem in a program
    // with several threads.
    c.ustaw<CURLOPT_NOSIGNAL>(1L);
}

// Used for mail, where there is no limit on the whole call: a large message may take long as long
// as bytes keep moving.
void applyTimeouts(CurlHandle& c, int connectTimeout, int readTimeout)
{
    c.ustaw<CURLOPT_CONNECTTIMEOUT>(long(connectTimeout));
    // No byte for readTimeout seconds ends the call.
    c.ustaw<CURLOPT_LOW_SPEED_LIMIT>(1L);
    c.ustaw<CURLOPT_LOW_SPEED_TIME>(long(readTimeout));
}

// Asks OpenSSL for protocol and cipher when the debug talk did not name them. An empty text means
// unknown, not that the connection was unencrypted.
QString securityOf(const CurlHandle& c)
{
    curl_tlssessioninfo* info = nullptr;
    // The backend has to be checked before the cast below: internals is an SSL pointer only with
    // OpenSSL, and another TLS library puts its own type there.
    if (c.f->Odczytaj<CURLINFO_TLS_SSL_PTR>(c.h, &info) != CURLE_OK || !info || info->backend != CURLSSLBACKEND_OPENSSL
        || !info->internals)
        return QString();
    const FunkcjeSSL* f = BibliotekaSSL();
    if (!f)
        return QString();
    auto* ssl = static_cast<SSL*>(info->internals);
    return QString::fromLatin1(f->SSL_get_version(ssl)) + QStringLiteral(" · ")
        + QString::fromLatin1(f->SSL_CIPHER_get_name(f->SSL_get_current_cipher(ssl)));
}

// ---- HTTP ----

struct HttpSink {
    // Also holds the body of a refused download, so that an error page does not end up in the
    // file.
    QByteArray body;
    QStringList headerLines;
    // Not owned: it points to the QSaveFile held by CurlHttp(), and is null when the answer is
    // kept in memory.
    QSaveFile* file = nullptr;
    // Read from the status line rather than asked of libcurl afterwards, since httpWrite() needs
    // it while the body is arriving.
    int status = 0;
    std::function<void(int)> percent;
    int lastPercent = -1;
    qint64 memoryCap = 0;        // bytes of a body kept in memory
    qint64 fileCap = 0;          // bytes of a body written to the file
    qint64 written = 0;
    // Runs on through interim answers such as 100 Continue, so the cap applies to all header bytes
    // of one request together.
    qint64 headerBytes = 0;
    qint64 headerCap = 0;
    bool overCap = false;
    bool headersOverCap = false;
    QString refusedEncoding;     // a Content-Encoding the program does not take
};

// Sends the body of a 2xx answer to the file if there is one, and everything else to memory. Each
// destination has its own cap, tested before the bytes are stored, so the cap is not passed even
// by one block.
size_t httpWrite(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<HttpSink*>(user);
    const size_t n = size * count;
    // The bytes counted here are the decoded ones: a small gzip answer stops where its unpacked
    // form passes the cap. Returning less than n ends the transfer.
    if (sink->file && sink->status >= 200 && sink->status <= 299) {
        if (sink->written + qint64(n) > sink->fileCap) {
            sink->overCap = true;
            return 0;
        }
        // A short write, for example on a full disk, ends the transfer too; overCap stays false,
        // so the message is the general one for a write error.
        if (sink->file->write(data, qint64(n)) != qint64(n))
            return 0;
        sink->written += qint64(n);
        return n;
    }
    if (sink->body.size() + qint64(n) > sink->memoryCap) {
        sink->overCap = true;
        return 0;
    }
    sink->body.append(data, qsizetype(n));
    return n;
}

// Only gzip and deflate are unpacked (their decoders keep a fixed, small window), at most two
// layers; any other coding ends the call before its body is read.
bool acceptedEncoding(const QString& value)
{
    // "gzip, deflate" passes; "br" does not, nor do three codings in a row, even if each one is
    // known. An empty value passes, as there is nothing to unpack.
    const QStringList codings = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (codings.size() > 2)
        return false;
    for (const QString& c : codings) {
        const QString t = c.trimmed().toLower();
        if (t != QLatin1String("gzip") && t != QLatin1String("x-gzip") && t != QLatin1String("deflate")
            && t != QLatin1String("identity"))
            return false;
    }
    return true;
}

// libcurl calls this once per header line, the status line and the closing blank line included.
// Returning 0 ends the transfer, and the field set just before tells limitMessage() why.
size_t httpHeader(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<HttpSink*>(user);
    const size_t n = size * count;
    sink->headerBytes += qint64(n);
    if (sink->headerBytes > sink->headerCap) {
        sink->headersOverCap = true;
        return 0;
    }
    QString line = QString::fromLatin1(data, qsizetype(n)).trimmed();
    if (line.startsWith(QLatin1String("HTTP/"))) {
        // A new answer (after 100 Continue or a redirect): only the last one counts.
        sink->headerLines.clear();
        // The second word is the code: "HTTP/1.1 200 OK" gives 200. A status that is no number
        // becomes 0 and is then not treated as a success.
        sink->status = line.section(QLatin1Char(' '), 1, 1).toInt();
    }
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon > 0 && line.left(colon).trimmed().compare(QLatin1String("Content-Encoding"), Qt::CaseInsensitive) == 0
        && !acceptedEncoding(line.mid(colon + 1))) {
        // The value comes from the server and goes into a message box, so it is cut to 40
        // characters.
        sink->refusedEncoding = line.mid(colon + 1).trimmed().left(40);
        return 0;
    }
    if (!line.isEmpty())
        sink->headerLines << line;
    return n;
}

// dltotal is 0 while the length is unknown, so no percentage is given then and no division by zero
// can occur. 512 of 2048 bytes give 25. The returned 0 lets the transfer go on.
int httpProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* sink = static_cast<HttpSink*>(user);
    if (sink->percent && dltotal > 0) {
        const int p = int(dlnow * 100 / dltotal);
        if (p != sink->lastPercent) {
            sink->lastPercent = p;
            sink->percent(p);
        }
    }
    return 0;
}

// Compares names without regard to case and returns the first match. A missing header and an empty
// one both give an empty text.
QString headerValue(const QStringList& lines, const QString& name)
{
    for (const QString& l : lines) {
        const int colon = l.indexOf(QLatin1Char(':'));
        if (colon > 0 && l.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return l.mid(colon + 1).trimmed();
    }
    return QString();
}

// A header name or value never carries a line break into the request.
QString headerSafe(const QString& s)
{
    QString t = s;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

// Encodes names and values separately, so that "&" and "=" inside them do not split a field: the
// name "a b" with the value "1&2" becomes "a%20b=1%262".
QByteArray formEncode(const QList<QPair<QString, QString>>& fields)
{
    QByteArray out;
    for (const auto& f : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(f.first) + '=' + QUrl::toPercentEncoding(f.second);
    }
    return out;
}

QString sizeText(qint64 bytes) { return SizeText(1, QLatin1Char(' '), bytes); }

// Why a transfer that ran into one of the call's bounds ended, in the user's words.
QString limitMessage(const HttpSink& sink, CURLcode rc, bool deadlinePassed, const TLimityHTTP& limits, qint64 cap,
                     int seconds, const QString& host)
{
    // The word is already in the form the sentences below need; the host is added only when known.
    const QString server = host.isEmpty() ? QStringLiteral("serwera") : QStringLiteral("serwera ") + host;
    // The sink's flags are tested before rc: when a callback stops the transfer, libcurl reports
    // just a write error, which says nothing about the limit.
    if (sink.overCap)
        return QStringLiteral("Odpowiedź %1 jest większa niż dopuszczalne %2. Przerwałem jej pobieranie.").arg(server, sizeText(cap));
    if (sink.headersOverCap)
        return QStringLiteral("Nagłówki odpowiedzi %1 są większe niż dopuszczalne %2. Przerwałem połączenie.")
            .arg(server, sizeText(limits.Naglowki));
    if (!sink.refusedEncoding.isEmpty())
        return QStringLiteral("Odpowiedź %1 jest zakodowana w sposób, którego program nie przyjmuje (%2). Przerwałem połączenie.")
            .arg(server, sink.refusedEncoding);
    // Empty means that no limit explains the failure, and CurlHttp() then uses
    // OpisBleduPolaczenia(). This includes a timeout before the first header, which is a
    // connection problem rather than a slow answer.
    if (rc != CURLE_OPERATION_TIMEDOUT || (sink.status == 0 && sink.headerLines.isEmpty() && !deadlinePassed))
        return QString();
    // libcurl gives the same code for a passed deadline and for a transfer that is too slow, so
    // the caller's clock decides which of the two texts applies.
    if (deadlinePassed)
        return QStringLiteral("Odpowiedź %1 nie nadeszła w całości w ciągu %2 s. Przerwałem połączenie.").arg(server).arg(seconds);
    return QStringLiteral("Odpowiedź %1 napływa zbyt wolno (mniej niż %2 bajtów na sekundę przez %3 s). Przerwałem połączenie.")
        .arg(server)
        .arg(limits.MinPredkosc)
        .arg(limits.CzasMinPredkosci);
}

// Decides whether a redirect may be followed. The next request repeats the headers and body, which
// may hold credentials, so they must not go to another host or from https down to http. A step
// from http to https on the same host is allowed, and the port may change with it.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    if (a.host().compare(b.host(), Qt::CaseInsensitive) != 0)
        return false;
    const bool upgrade = a.scheme() == QLatin1String("http") && b.scheme() == QLatin1String("https");
    if (a.scheme() != b.scheme() && !upgrade)
        return false;
    return upgrade || a.port(-1) == b.port(-1);
}

} // namespace

// Starts from the built-in limits and replaces those for which the registry key holds a positive
// number. A missing key, zero, a negative number or unreadable text leaves the default, so a limit
// cannot be switched off this way.
TLimityHTTP TLimityHTTP::Odczytaj()
{
    TLimityHTTP l;
    const auto values = platform::Registry::currentUser().readKey(KluczLimitowHTTP);
    if (!values)
        return l;
    // Names are looked up in folded case, and a number is accepted both as an integer value and as
    // text.
    auto number = [&values](const char* name) -> qint64 {
        const auto it = values->constFind(QString::fromLatin1(name).toCaseFolded());
        if (it == values->constEnd())
            return 0;
        return it->type == platform::Registry::Type::Integer ? it->integer : it->text.trimmed().toLongLong();
    };
    auto bytes = [&number](const char* name, qint64& into) {
        const qint64 kb = number(name);
        // Capped before multiplying: 2^40 KB times 1024 is 2^50 and fits 64 bits, while a larger
        // entry could overflow. An entry of 2048 gives 2097152 bytes.
        if (kb > 0)
            into = qMin<qint64>(kb, qint64(1) << 40) * 1024;
    };
    auto whole = [&number](const char* name, int& into) {
        const qint64 v = number(name);
        // A million seconds is a thousand million milliseconds, which still fits a 32-bit long;
        // CurlHttp() passes the time left to libcurl in that type.
        if (v > 0)
            into = int(qMin<qint64>(v, 1000000));
    };
    bytes("OdpowiedzKB", l.Odpowiedz);
    bytes("DokumentKB", l.Dokument);
    bytes("PlikKB", l.Plik);
    whole("CzasSekund", l.Czas);
    whole("CzasPlikuSekund", l.CzasPliku);
    whole("MinBajtowNaSekunde", l.MinPredkosc);
    whole("CzasMinPredkosciSekund", l.CzasMinPredkosci);
    return l;
}

// Kinds without a limit of their own get the one for ordinary answers.
qint64 TLimityHTTP::MaksBajtow(THttpRodzaj Rodzaj) const
{
    switch (Rodzaj) {
    case THttpRodzaj::Dokument: return Dokument;
    case THttpRodzaj::Plik: return Plik;
    default: return Odpowiedz;
    }
}

int TLimityHTTP::MaksCzas(THttpRodzaj Rodzaj) const { return Rodzaj == THttpRodzaj::Plik ? CzasPliku : Czas; }

// Sends one request and follows permitted redirects. Answered says that a complete answer came,
// whatever its status, so a 404 is Answered too. Error is filled when there was none, and Saved is
// true only when the file is in place.
TCurlHttpAnswer CurlHttp(const TChilkatRequest& Request, const QString& SavePath,
                         const std::function<void(int)>& PercentDone)
{
    TCurlHttpAnswer answer;
    QUrl url(Request.Url);
    QByteArray body = Request.Body;
    QString contentType = Request.ContentType;
    // Form fields take the place of both Body and ContentType of the request.
    if (!Request.FormFields.isEmpty()) {
        body = formEncode(Request.FormFields);
        contentType = QStringLiteral("application/x-www-form-urlencoded");
    }
    const TLimityHTTP limits = TLimityHTTP::Odczytaj();
    // Saving to a path makes the call a file download whatever kind the request names, and so
    // gives it the longer list of file limits.
    const THttpRodzaj kind = SavePath.isEmpty() ? Request.Rodzaj : THttpRodzaj::Plik;
    // A file's bytes go to disk; what stays in memory (the body of a refused download, too) is
    // an answer's.
    const qint64 memoryCap = kind == THttpRodzaj::Plik ? limits.Odpowiedz : limits.MaksBajtow(kind);
    const int seconds = limits.MaksCzas(kind);
    QElapsedTimer clock;
    clock.start();
    // Each hop starts with a fresh handle, sink and file, so headers, counters and partial data of
    // a redirect do not leak into the next answer.
    for (int hop = 0; hop <= curlMaxRedirects; ++hop) {
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            // The user information is removed, so that a name and password inside the address do
            // not show up in the message.
            answer.Error = QStringLiteral("Nieprawidłowy adres: ") + url.toString(QUrl::RemoveUserInfo);
            return answer;
        }
        CurlHandle c;
        if (!c.h) {
            answer.Error = c.powod(QStringLiteral("Nie można utworzyć połączenia HTTP."));
            return answer;
        }
        HttpSink sink;
        sink.percent = PercentDone;
        sink.memoryCap = memoryCap;
        sink.fileCap = limits.Plik;
        sink.headerCap = limits.Naglowki;
        std::unique_ptr<QSaveFile> file;
        if (!SavePath.isEmpty()) {
            // Writes to a temporary file beside the target. Until commit() an existing file stays
            // as it is, also after a broken transfer.
            file = std::make_unique<QSaveFile>(SavePath);
            if (!file->open(QIODevice::WriteOnly)) {
                answer.Error = QStringLiteral("Nie można zapisać pliku ") + SavePath;
                return answer;
            }
            sink.file = file.get();
        }
        // One deadline for the whole call: a redirect gets only what is left of it.
        const qint64 leftMs = qMax<qint64>(1, qint64(seconds) * 1000 - clock.elapsed());
        const QByteArray urlBytes = url.toEncoded();
        c.ustaw<CURLOPT_URL>(urlBytes.constData());
        c.ustaw<CURLOPT_PROTOCOLS_STR>("http,https");
        // Redirects are left to the loop, because libcurl would follow them without sameOrigin().
        c.ustaw<CURLOPT_FOLLOWLOCATION>(0L);
        applyTlsChecks(c);
        c.ustaw<CURLOPT_CONNECTTIMEOUT>(10L);
        // leftMs is at least 1, since libcurl takes 0 as "no limit" and a call that had used up
        // its time would then run without end.
        c.ustaw<CURLOPT_TIMEOUT_MS>(long(leftMs));
        c.ustaw<CURLOPT_LOW_SPEED_LIMIT>(long(limits.MinPredkosc));
        c.ustaw<CURLOPT_LOW_SPEED_TIME>(long(limits.CzasMinPredkosci));
        // Also makes libcurl unpack the answer, so the callbacks get plain bytes. A server may
        // ignore the offer, hence the check in httpHeader().
        c.ustaw<CURLOPT_ACCEPT_ENCODING>("gzip, deflate");
        c.ustaw<CURLOPT_WRITEFUNCTION>(&httpWrite);
        c.ustaw<CURLOPT_WRITEDATA>(&sink);
        c.ustaw<CURLOPT_HEADERFUNCTION>(&httpHeader);
        c.ustaw<CURLOPT_HEADERDATA>(&sink);
        c.ustaw<CURLOPT_XFERINFOFUNCTION>(&httpProgress);
        c.ustaw<CURLOPT_XFERINFODATA>(&sink);
        c.ustaw<CURLOPT_NOPROGRESS>(PercentDone ? 0L : 1L);
        const QByteArray agent = TWoxChilkat::UserAgent().toUtf8();
        c.ustaw<CURLOPT_USERAGENT>(agent.constData());
        QList<QByteArray> keep;
        // Name and value are cleaned separately before they are joined, so neither can add a
        // header line of its own.
        auto addHeader = [&](const QString& name, const QString& value) {
            keep << (headerSafe(name) + QStringLiteral(": ") + headerSafe(value)).toUtf8();
            c.headers = c.f->curl_slist_append(c.headers, keep.last().constData());
        };
        addHeader(QStringLiteral("Accept-Language"), QStringLiteral("pl-pl;q=1.0"));
        for (const auto& h : Request.Headers)
            addHeader(h.first, h.second);
        if (!contentType.isEmpty())
            addHeader(QStringLiteral("Content-Type"), contentType);
        else if (body.isEmpty())
            addHeader(QStringLiteral("Content-Type"), QString());   // libcurl's form type would name a body there is not
        // A header without a value tells libcurl to leave it out. Otherwise it may send "Expect:
        // 100-continue" with a larger body and wait for the server before sending it.
        addHeader(QStringLiteral("Expect"), QString());
        c.ustaw<CURLOPT_HTTPHEADER>(c.headers);
        const QString verb = Request.Verb.toUpper();
        if (verb == QLatin1String("GET")) {
            c.ustaw<CURLOPT_HTTPGET>(1L);
        } else if (verb != QLatin1String("POST") && verb != QLatin1String("PUT") && verb != QLatin1String("PATCH") && body.isEmpty()) {
            c.ustaw<CURLOPT_CUSTOMREQUEST>(verb.toLatin1().constData());   // a DELETE without a body sends none
        } else {
            // The size is given because the body may contain zero bytes, at which libcurl would
            // otherwise stop. It does not copy the data, so body must stay unchanged until the
            // transfer ends.
            c.ustaw<CURLOPT_POSTFIELDSIZE_LARGE>(curl_off_t(body.size()));
            c.ustaw<CURLOPT_POSTFIELDS>(body.constData());
            // POSTFIELDS makes the request a POST; for the other verbs just the name in the
            // request line is replaced, and the body is sent in the same way.
            if (verb != QLatin1String("POST"))
                c.ustaw<CURLOPT_CUSTOMREQUEST>(verb.toLatin1().constData());
        }
        const CURLcode rc = c.f->curl_easy_perform(c.h);
        long status = 0;
        c.f->Odczytaj<CURLINFO_RESPONSE_CODE>(c.h, &status);
        curl_off_t length = -1;
        c.f->Odczytaj<CURLINFO_CONTENT_LENGTH_DOWNLOAD_T>(c.h, &length);
        if (rc != CURLE_OK) {
            answer.Answered = false;
            // May be a real status even though the call failed, for example 200 when the body
            // broke off, so Answered has to be looked at first.
            answer.Status = int(status);
            answer.TimedOut = rc == CURLE_OPERATION_TIMEDOUT;
            answer.OverLimit = sink.overCap || sink.headersOverCap || !sink.refusedEncoding.isEmpty();
            // libcurl and this clock do not run exactly together, so the last 50 ms count as
            // passed: with 30 seconds, from 29950 ms on.
            const bool deadlinePassed = clock.elapsed() + 50 >= qint64(seconds) * 1000;
            // Repeats the choice made in httpWrite(), so that the message names the cap that was
            // really hit.
            const qint64 cap = sink.file && sink.status >= 200 && sink.status <= 299 ? sink.fileCap : sink.memoryCap;
            answer.Error = limitMessage(sink, rc, deadlinePassed, limits, cap, seconds, url.host());
            if (answer.Error.isEmpty())
                answer.Error = OpisBleduPolaczenia(rc, url.host());
            if (file)
                file->cancelWriting();
            return answer;
        }
        answer.Answered = true;
        answer.Status = int(status);
        // Stays -1 when the server gave no length.
        answer.ContentLength = length;
        answer.HeaderText = sink.headerLines.join(QStringLiteral("\r\n"));
        // Takes what follows the second space: "HTTP/1.1 404 Not Found" gives "Not Found". HTTP/2
        // sends no such text, so the result is then empty.
        answer.Reason = sink.headerLines.isEmpty() ? QString() : sink.headerLines.first().section(QLatin1Char(' '), 2);
        answer.Body = sink.body;
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        const QString location = headerValue(sink.headerLines, QStringLiteral("Location"));
        if (redirect && Request.FollowRedirects && !location.isEmpty()) {
            if (file)
                file->cancelWriting();
            const QUrl next = url.resolved(QUrl(location));
            if (!sameOrigin(url, next)) {
                // The redirect itself is returned as the answer, with its status, and the target
                // is named so that the caller can report it or decide.
                answer.RedirectRefused = next.toString(QUrl::RemoveUserInfo);
                return answer;
            }
            url = next;
            continue;
        }
        if (file) {
            if (status >= 200 && status <= 299) {
                // A failed commit leaves Answered true and Saved false, so a caller that wants the
                // file has to test Saved.
                answer.Saved = file->commit();
            } else {
                // The body of such an answer was collected in answer.Body, and an older file at
                // the path is kept.
                file->cancelWriting();
            }
        }
        return answer;
    }
    // Reached only when the sixth answer was again a redirect to follow. Status and headers still
    // describe that answer.
    answer.Answered = false;
    answer.Error = QStringLiteral("Zbyt wiele przekierowań.");
    return answer;
}

// ---- SMTP and IMAP ----

namespace {

// The state of one SMTP or IMAP talk, filled by mailDebug() as lines go by and read after the
// transfer. A new object is needed for each call, since several fields are set once and not reset.
struct MailTalk {
    QStringList log;
    // True from the login command to the reply that ends it; meanwhile the lines sent are
    // credentials and are masked.
    bool inAuth = false;
    QString lastCommand;
    int lastCode = 0;
    int txCode = 0;          // last reply inside the mail transaction (after MAIL FROM)
    bool inTransaction = false;
    QString failedCommand;   // the command of the first refusal (4xx/5xx)
    QString security;        // protocol and cipher as the TLS layer reported them
    bool greeted = false;
    bool loggedIn = false;
    QString greeting;
    QByteArray output;
    // Not owned: the bytes must stay alive until curl_easy_perform() returns. Null when nothing is
    // uploaded.
    const QByteArray* upload = nullptr;
    qsizetype uploaded = 0;
    TSmtpProgress progress;
    std::function<void(int)> percent;
    bool imap = false;
};

// A command line as the log may keep it: logins and passwords never appear.
QString maskedCommand(MailTalk& t, const QString& line)
{
    const QString upper = line.toUpper();
    if (t.imap) {
        // An IMAP command begins with a tag: "A002 LOGIN me pw" is logged as "A002 LOGIN ****".
        const int sp = line.indexOf(QLatin1Char(' '));
        const QString rest = upper.mid(sp + 1);
        if (rest.startsWith(QLatin1String("LOGIN")) || rest.startsWith(QLatin1String("AUTHENTICATE"))) {
            // LOGIN carries its data on the one line, while AUTHENTICATE may be followed by lines
            // with more credentials, which have to be masked too.
            t.inAuth = rest.startsWith(QLatin1String("AUTHENTICATE"));
            return line.left(sp + 1) + rest.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" ****");
        }
        return t.inAuth ? QStringLiteral("****") : line;
    }
    if (upper.startsWith(QLatin1String("AUTH"))) {
        t.inAuth = true;
        // Keeps the method and hides the rest: "AUTH PLAIN abc" becomes "AUTH PLAIN ****".
        return line.section(QLatin1Char(' '), 0, 1) + QStringLiteral(" ****");
    }
    return t.inAuth ? QStringLiteral("****") : line;
}

// libcurl's debug callback, used here as the source of facts about the talk. It masks and logs the
// lines, passes them to the progress handler and derives greeting, login and the last replies from
// them.
int mailDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* t = static_cast<MailTalk*>(user);
    if (type == CURLINFO_TEXT) {
        const QString text = QString::fromUtf8(data, qsizetype(size)).trimmed();
        // The prefix is 21 characters long; "TLSv1.3 / X" after it becomes "TLSv1.3 · X". This is
        // libcurl's own wording, and if it does not match, the callers fall back on securityOf().
        if (text.startsWith(QLatin1String("SSL connection using ")))
            t->security = text.mid(21).replace(QStringLiteral(" / "), QStringLiteral(" · "));
        return 0;
    }
    // Message contents arrive under other types and are left out, so the log holds commands and
    // replies but not the mail.
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const QStringList lines = QString::fromUtf8(data, qsizetype(size)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT) {
            // Must come before the next line, which reads the inAuth set by this call.
            const QString shown = maskedCommand(*t, line);
            t->lastCommand = t->inAuth ? QStringLiteral("AUTH") : line.section(QLatin1Char(' '), 0, 0).toUpper();
            if (!t->imap && t->lastCommand == QLatin1String("MAIL"))
                t->inTransaction = true;
            // In IMAP the first word is the tag, so the command is the second one.
            if (t->imap)
                t->lastCommand = line.section(QLatin1Char(' '), 1, 1).toUpper();
            t->log << QStringLiteral("> ") + shown;
            if (t->progress)
                t->progress(QStringLiteral("SmtpCmdSent"), shown);
        } else {
            // A 334 reply is a challenge within the login, and its text belongs to the
            // credentials.
            t->log << QStringLiteral("< ") + (t->inAuth && line.startsWith(QLatin1String("334")) ? QStringLiteral("334 ****") : line);
            if (t->imap) {
                if (!t->greeted && line.startsWith(QLatin1String("* OK"))) {
                    t->greeted = true;
                    t->greeting = line.mid(5);
                }
                const QStringList parts = line.split(QLatin1Char(' '));
                // A line that starts neither with "*" nor with "+" is a tagged reply: it ends a
                // command, and its second word is the outcome.
                if (parts.size() >= 2 && !line.startsWith(QLatin1Char('*')) && !line.startsWith(QLatin1Char('+'))) {
                    t->inAuth = false;
                    if (t->lastCommand == QLatin1String("LOGIN") || t->lastCommand == QLatin1String("AUTHENTICATE"))
                        t->loggedIn = parts[1].toUpper() == QLatin1String("OK");
                }
            } else {
                // Reads the code from lines such as "250-SIZE" as well as "250 OK". Text without
                // digits gives 0 and changes none of the codes.
                const int code = line.left(3).toInt();
                if (code > 0)
                    t->lastCode = code;
                // Only the first refusal is kept. After it libcurl may still send QUIT, and the
                // last command would then no longer name the one that failed.
                if (code >= 400 && t->failedCommand.isEmpty())
                    t->failedCommand = t->lastCommand;
                // 221 is the reply to QUIT and says nothing about the mail: after "250 queued" and
                // "221 Bye" the value stays 250.
                if (code > 0 && t->inTransaction && !line.startsWith(QLatin1String("221")))
                    t->txCode = code;
                if (code == 220 && !t->greeted)
                    t->greeted = true;
                // 334 means that the server wants more, so the login goes on. Another code ends
                // it, and 235 alone means success.
                if (t->inAuth && code != 334) {
                    t->inAuth = false;
                    t->loggedIn = code == 235;
                }
                if (t->progress)
                    t->progress(QStringLiteral("SmtpCmdResp"), line);
            }
        }
    }
    return 0;
}

// Hands libcurl the next piece of the message, at most as much as its buffer holds. Once all is
// sent, n is 0, which tells libcurl that the upload is complete.
size_t mailRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* t = static_cast<MailTalk*>(user);
    const qsizetype left = t->upload->size() - t->uploaded;
    const qsizetype n = qMin<qsizetype>(left, qsizetype(size * count));
    memcpy(buffer, t->upload->constData() + t->uploaded, size_t(n));
    t->uploaded += n;
    if (t->percent && t->upload->size() > 0)
        t->percent(int(t->uploaded * 100 / t->upload->size()));
    return size_t(n);
}

// Collects what the server returns, such as the lines of a LIST. Reporting fewer bytes than were
// given would make libcurl end the transfer with an error.
size_t mailWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<MailTalk*>(user);
    t->output.append(data, qsizetype(size * count));
    return size * count;
}

// Sets what SMTP and IMAP have in common; the callers then limit the protocols and say what is to
// be done. talk has to outlive the transfer, as its address goes to the callbacks.
void applyMailSettings(CurlHandle& c, const TCurlMailSettings& s, const QString& url, MailTalk& talk,
                       QByteArray& keepUrl, QByteArray& keepUser, QByteArray& keepPass)
{
    keepUrl = url.toUtf8();
    c.ustaw<CURLOPT_URL>(keepUrl.constData());
    applyTlsChecks(c);
    applyTimeouts(c, s.ConnectTimeout, s.ReadTimeout);
    // STARTTLS chosen means STARTTLS or nothing: never a fall-back to plain text.
    c.ustaw<CURLOPT_USE_SSL>(long(CURLUSESSL_ALL));
    // Needed for more than logging: libcurl calls mailDebug() only in verbose mode. Without it
    // greeted and loggedIn would stay false, and each call would look like a failed connection.
    c.ustaw<CURLOPT_VERBOSE>(1L);
    c.ustaw<CURLOPT_DEBUGFUNCTION>(&mailDebug);
    c.ustaw<CURLOPT_DEBUGDATA>(&talk);
    c.ustaw<CURLOPT_WRITEFUNCTION>(&mailWrite);
    c.ustaw<CURLOPT_WRITEDATA>(&talk);
    // Without a user no credentials are set, and libcurl does not try to log in.
    if (!s.User.isEmpty()) {
        keepUser = s.User.toUtf8();
        keepPass = s.Password.toUtf8();
        c.ustaw<CURLOPT_USERNAME>(keepUser.constData());
        c.ustaw<CURLOPT_PASSWORD>(keepPass.constData());
    }
}

// A colon means an IPv6 address, which a URL needs in brackets so that the port can be told apart:
// "::1" becomes "[::1]".
QString hostForUrl(const QString& host)
{
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

// libcurl takes the path of an SMTP address as the name to give in its EHLO greeting, so
// "localhost" is sent there instead of the computer's name.
QString smtpUrl(const TCurlMailSettings& s)
{
    return (s.Implicit ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + hostForUrl(s.Host) + QLatin1Char(':')
        + QString::number(s.Port) + QStringLiteral("/localhost");
}

// Turns libcurl's code and the talk into one of the names that OpisWynikuSMTP() is given. The code
// alone is not enough, as libcurl may use the same one for a refused sender, a refused recipient
// and a lost connection.
QString failureName(CURLcode rc, const MailTalk& talk)
{
    MailTalk t;
    t.greeted = talk.greeted;
    // 500 just stands for "refused" in the tests below; the real code of the first refusal is not
    // kept. Without a refusal the last command and code are used.
    t.lastCode = talk.failedCommand.isEmpty() ? talk.lastCode : 500;
    t.lastCommand = talk.failedCommand.isEmpty() ? talk.lastCommand : talk.failedCommand;
    switch (rc) {
    case CURLE_OK: return QStringLiteral("Success");
    case CURLE_LOGIN_DENIED: return QStringLiteral("AuthFailure");
    case CURLE_USE_SSL_FAILED: return QStringLiteral("StartTlsFailed");
    // Silence before the greeting means that no usable connection was made, so it is not called a
    // timeout.
    case CURLE_OPERATION_TIMEDOUT: return t.greeted ? QStringLiteral("Timeout") : QStringLiteral("ConnectFailed");
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("ConnectFailed");
    case CURLE_WEIRD_SERVER_REPLY:
        return t.greeted ? QStringLiteral("Failed") : QStringLiteral("GreetingError");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        // The server may have refused a command before the connection ended; the refusal is then
        // the better explanation than the lost connection.
        if (t.lastCode >= 400) {
            if (t.lastCommand == QLatin1String("RCPT"))
                return QStringLiteral("NoValidRecipients");
            if (t.lastCommand == QLatin1String("MAIL"))
                return QStringLiteral("FromFailure");
            if (t.lastCommand == QLatin1String("DATA") || t.lastCommand.isEmpty())
                return QStringLiteral("DataFailure");
        }
        return QStringLiteral("ConnectionLost");
    case CURLE_ABORTED_BY_CALLBACK: return QStringLiteral("Aborted");
    default: break;
    }
    // For the remaining codes the refused command decides as well, and a command other than RCPT
    // or MAIL counts as a problem with the data.
    if (t.lastCode >= 400) {
        if (t.lastCommand == QLatin1String("RCPT"))
            return QStringLiteral("NoValidRecipients");
        if (t.lastCommand == QLatin1String("MAIL"))
            return QStringLiteral("FromFailure");
        return QStringLiteral("DataFailure");
    }
    return QStringLiteral("Failed");
}

// Does the work of both CurlSmtpSend() and CurlSmtpCheck(): with a message it sends, with a null
// message it only connects and, if asked, logs in.
TCurlSmtpResult smtpRun(const TCurlMailSettings& s, bool login, const QString& from, const QStringList& rcpts,
                        const QByteArray* message, const TSmtpProgress& progress, const std::function<void(int)>& percent)
{
    TCurlSmtpResult r;
    CurlHandle c;
    if (!c.h) {
        r.Failure = QStringLiteral("InternalFailure");
        r.Error = c.blad;
        return r;
    }
    MailTalk talk;
    talk.progress = progress;
    talk.percent = percent;
    talk.upload = message;
    QByteArray u, user, pass, fromBytes;
    TCurlMailSettings eff = s;
    // An empty user is what makes applyMailSettings() leave the login out and what lets LoggedIn
    // come out true below.
    if (!login)
        eff.User.clear();
    applyMailSettings(c, eff, smtpUrl(s), talk, u, user, pass);
    c.ustaw<CURLOPT_PROTOCOLS_STR>("smtp,smtps");
    QList<QByteArray> keep;
    if (message) {
        // SMTP puts the envelope addresses in angle brackets.
        fromBytes = (QLatin1Char('<') + from + QLatin1Char('>')).toUtf8();
        c.ustaw<CURLOPT_MAIL_FROM>(fromBytes.constData());
        for (const QString& a : rcpts) {
            keep << (QLatin1Char('<') + a + QLatin1Char('>')).toUtf8();
            c.rcpts = c.f->curl_slist_append(c.rcpts, keep.last().constData());
        }
        c.ustaw<CURLOPT_MAIL_RCPT>(c.rcpts);
        c.ustaw<CURLOPT_UPLOAD>(1L);
        c.ustaw<CURLOPT_READFUNCTION>(&mailRead);
        c.ustaw<CURLOPT_READDATA>(&talk);
        c.ustaw<CURLOPT_INFILESIZE_LARGE>(curl_off_t(message->size()));
    } else {
        // With nothing to send, NOOP makes libcurl go through connection, TLS and login and then
        // end without starting a mail.
        c.ustaw<CURLOPT_CUSTOMREQUEST>("NOOP");
        c.ustaw<CURLOPT_NOBODY>(1L);
    }
    const CURLcode rc = c.f->curl_easy_perform(c.h);
    r.Security = talk.security.isEmpty() ? securityOf(c) : talk.security;
    // Zero when no reply came after MAIL FROM; WyslijEML() relies on that to separate refusals of
    // the mail from problems before it.
    r.Status = talk.txCode;
    // The greeting alone does not prove a usable connection: STARTTLS follows it, so TLS can still
    // fail afterwards. A timeout also counts as not connected.
    r.Connected = talk.greeted && rc != CURLE_USE_SSL_FAILED && rc != CURLE_SSL_CONNECT_ERROR
        && rc != CURLE_PEER_FAILED_VERIFICATION && rc != CURLE_COULDNT_CONNECT && rc != CURLE_OPERATION_TIMEDOUT;
    // Without a user there is nothing to log in with, so a connection is then enough.
    r.LoggedIn = r.Connected && rc != CURLE_LOGIN_DENIED && (talk.loggedIn || eff.User.isEmpty());
    r.Ok = rc == CURLE_OK;
    r.Failure = failureName(rc, talk);
    r.Error = rc == CURLE_OK ? QString() : OpisBleduPolaczenia(rc, eff.Host);
    r.Log = talk.log.join(QStringLiteral("\r\n"));
    return r;
}

} // namespace

// Gives a text for the user for each known libcurl code and an empty one for success; both HTTP
// and mail calls use it.
QString OpisBleduPolaczenia(int Code, const QString& Host)
{
    // Polish needs the word in two cases: "serwerem" after "z" and "serwera" elsewhere. A new
    // sentence has to take the form that fits it.
    const QString serwer = Host.isEmpty() ? QStringLiteral("serwerem") : QStringLiteral("serwerem ") + Host;
    const QString nazwa = Host.isEmpty() ? QStringLiteral("serwera") : QStringLiteral("serwera ") + Host;
    switch (CURLcode(Code)) {
    case CURLE_OK: return QString();
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Nie można odnaleźć %1. Sprawdź połączenie z internetem i adres serwera.").arg(nazwa);
    case CURLE_COULDNT_RESOLVE_PROXY: return QStringLiteral("Nie można odnaleźć serwera pośredniczącego (proxy).");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Nie można połączyć się z %1. Sprawdź połączenie z internetem.").arg(serwer);
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("Upłynął czas oczekiwania na odpowiedź %1.").arg(nazwa);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Nie udało się nawiązać bezpiecznego połączenia (TLS) z %1.").arg(serwer);
    case CURLE_PEER_FAILED_VERIFICATION: return QStringLiteral("Certyfikat %1 nie jest zaufany.").arg(nazwa);
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM: return QStringLiteral("Nie można odczytać certyfikatów bezpiecznego połączenia.");
    case CURLE_USE_SSL_FAILED: return QStringLiteral("Serwer nie obsługuje bezpiecznego połączenia (STARTTLS).");
    case CURLE_LOGIN_DENIED: return QStringLiteral("Serwer odrzucił logowanie: sprawdź użytkownika i hasło.");
    case CURLE_GOT_NOTHING: return QStringLiteral("Połączenie z %1 zakończyło się bez odpowiedzi.").arg(serwer);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return QStringLiteral("Połączenie z %1 zostało przerwane.").arg(serwer);
    case CURLE_WEIRD_SERVER_REPLY: return QStringLiteral("Odpowiedź %1 ma nieoczekiwaną postać.").arg(nazwa);
    case CURLE_TOO_MANY_REDIRECTS: return QStringLiteral("Zbyt wiele przekierowań.");
    case CURLE_URL_MALFORMAT: return QStringLiteral("Nieprawidłowy adres serwera.");
    case CURLE_UNSUPPORTED_PROTOCOL: return QStringLiteral("Adres serwera wskazuje nieobsługiwany protokół.");
    case CURLE_ABORTED_BY_CALLBACK: return QStringLiteral("Przerwano połączenie.");
    case CURLE_WRITE_ERROR: return QStringLiteral("Nie można zapisać pobieranych danych.");
    case CURLE_BAD_CONTENT_ENCODING: return QStringLiteral("Odpowiedź %1 jest uszkodzona (nie daje się rozpakować).").arg(nazwa);
    case CURLE_REMOTE_ACCESS_DENIED: return QStringLiteral("Serwer odmówił dostępu.");
    default: break;
    }
    // the library's own words stay out of the box; the code tells support what happened
    return QStringLiteral("Błąd połączenia z %1 (kod %2).").arg(serwer).arg(Code);
}

// The address of Message may be passed on because smtpRun() does not return before the transfer
// has ended.
TCurlSmtpResult CurlSmtpSend(const TCurlMailSettings& Settings, const QString& From, const QStringList& Recipients,
                             const QByteArray& Message, const TSmtpProgress& Progress,
                             const std::function<void(int)>& PercentDone)
{
    return smtpRun(Settings, true, From, Recipients, &Message, Progress, PercentDone);
}

// The null message selects the check. With Login false only the connection and TLS are tried.
TCurlSmtpResult CurlSmtpCheck(const TCurlMailSettings& Settings, bool Login)
{
    return smtpRun(Settings, Login, QString(), {}, nullptr, {}, {});
}

// Does one of two jobs in one connection: with Append it uploads the bytes into Mailbox, otherwise
// it runs Command. When both are given, Append wins. The lines the server returned are in Output.
TCurlImapResult CurlImap(const TCurlMailSettings& Settings, const QString& Mailbox, const QString& Command,
                         const QByteArray* Append)
{
    TCurlImapResult r;
    CurlHandle c;
    if (!c.h) {
        r.Error = c.powod(QStringLiteral("Nie można utworzyć połączenia IMAP."));
        return r;
    }
    MailTalk talk;
    talk.imap = true;
    talk.upload = Append;
    QString url = (Settings.Implicit ? QStringLiteral("imaps://") : QStringLiteral("imap://")) + hostForUrl(Settings.Host)
        + QLatin1Char(':') + QString::number(Settings.Port) + QLatin1Char('/');
    // Encoded twice: first into IMAP's own form, then for the URL. "Wysłane" becomes "Wys&AUI-ane"
    // and then "Wys%26AUI-ane". A "/" in the name is escaped too.
    if (!Mailbox.isEmpty())
        url += QString::fromLatin1(QUrl::toPercentEncoding(ImapEncodeMailbox(Mailbox)));
    QByteArray u, user, pass, cmd;
    applyMailSettings(c, Settings, url, talk, u, user, pass);
    c.ustaw<CURLOPT_PROTOCOLS_STR>("imap,imaps");
    if (Append) {
        c.ustaw<CURLOPT_UPLOAD>(1L);
        c.ustaw<CURLOPT_READFUNCTION>(&mailRead);
        c.ustaw<CURLOPT_READDATA>(&talk);
        // IMAP announces the length of a message before its bytes, so the size must be known in
        // advance.
        c.ustaw<CURLOPT_INFILESIZE_LARGE>(curl_off_t(Append->size()));
    } else if (!Command.isEmpty()) {
        cmd = Command.toUtf8();
        c.ustaw<CURLOPT_CUSTOMREQUEST>(cmd.constData());
    }
    const CURLcode rc = c.f->curl_easy_perform(c.h);
    r.Security = talk.security.isEmpty() ? securityOf(c) : talk.security;
    r.Greeting = talk.greeting;
    // Unlike in smtpRun(), a timeout after the greeting still counts as connected, so it shows up
    // as a failed login or command.
    r.Connected = talk.greeted && rc != CURLE_USE_SSL_FAILED && rc != CURLE_SSL_CONNECT_ERROR
        && rc != CURLE_PEER_FAILED_VERIFICATION && rc != CURLE_COULDNT_CONNECT;
    // Here the server must have confirmed the login; an empty user does not count as logged in.
    r.LoggedIn = r.Connected && rc != CURLE_LOGIN_DENIED && talk.loggedIn;
    r.Ok = rc == CURLE_OK;
    r.Output = talk.output;
    if (rc != CURLE_OK) {
        r.Error = OpisBleduPolaczenia(rc, Settings.Host);
        // The server's own words of the failed step, when it gave any.
        for (auto it = talk.log.crbegin(); it != talk.log.crend(); ++it)
            if (it->startsWith(QLatin1String("< ")) && !it->startsWith(QLatin1String("< *"))) {
                // The search runs backwards and passes over lines with "*", so it finds the last
                // tagged reply, such as "A002 NO ...". The first two characters are the log's own
                // mark.
                r.Error += QStringLiteral(": ") + it->mid(2);
                break;
            }
    }
    return r;
}

// Writes a folder name in IMAP's modified UTF-7: printable ASCII stays, and runs of other
// characters become "&", base64 of their UTF-16 and "-". ImapDecodeMailbox() is its inverse.
QString ImapEncodeMailbox(const QString& Name)
{
    QString out;
    QString run;
    auto flush = [&]() {
        if (run.isEmpty())
            return;
        QByteArray utf16;
        for (QChar ch : run) {
            // High byte first, as the encoding requires: "ł" is U+0142 and gives the bytes 01 42,
            // in base64 "AUI".
            utf16.append(char(ch.unicode() >> 8));
            utf16.append(char(ch.unicode() & 0xff));
        }
        QByteArray b = utf16.toBase64(QByteArray::OmitTrailingEquals);
        // This base64 uses "," in place of "/", because "/" may separate folder levels in the
        // name.
        b.replace('/', ',');
        out += QLatin1Char('&') + QString::fromLatin1(b) + QLatin1Char('-');
        run.clear();
    };
    for (QChar ch : Name) {
        if (ch.unicode() >= 0x20 && ch.unicode() <= 0x7e) {
            // The pending run has to be written before the plain character, or the order would
            // change. A plain "&" is doubled up as "&-", since alone it would open a run.
            flush();
            out += ch == QLatin1Char('&') ? QStringLiteral("&-") : QString(ch);
        } else {
            run += ch;
        }
    }
    // Writes a run that reaches the end of the name; without it "Wysł" would lose its last letter.
    flush();
    return out;
}

// Copies plain characters and decodes what stands between "&" and "-". In "Wys&AUI-ane" the run
// goes from 3 to 7, and "AUI" gives the bytes 01 42, the letter "ł".
QString ImapDecodeMailbox(const QString& Name)
{
    QString out;
    for (int i = 0; i < Name.size(); ++i) {
        if (Name[i] != QLatin1Char('&')) {
            out += Name[i];
            continue;
        }
        const int end = Name.indexOf(QLatin1Char('-'), i);
        // A run that is never closed is kept as it stands, so a name sent unencoded is not lost.
        if (end < 0) {
            out += Name.mid(i);
            break;
        }
        if (end == i + 1) {
            out += QLatin1Char('&');
        } else {
            QByteArray b = Name.mid(i + 1, end - i - 1).toLatin1();
            b.replace(',', '/');
            const QByteArray utf16 = QByteArray::fromBase64(b);
            // Takes two bytes per character; a single byte left at the end is dropped and not read
            // past the array.
            for (int k = 0; k + 1 < utf16.size(); k += 2)
                out += QChar(ushort((uchar(utf16[k]) << 8) | uchar(utf16[k + 1])));
        }
        // Moves to the "-", and the loop's own step then goes past it.
        i = end;
    }
    return out;
}

// Picks folder names out of the answer to LIST or LSUB, in the server's order; lines of another
// form are passed over.
QStringList ImapListNames(const QByteArray& Output)
{
    QStringList names;
    // Expects flags in brackets, then a quoted separator or NIL, then the name, as in * LIST
    // (\HasNoChildren) "/" "Sent Items". The separator may hold an escaped quote or backslash.
    static const QRegularExpression listLine(
        QStringLiteral("^\\* (?:LIST|LSUB) \\([^)]*\\) (?:\"(?:[^\"\\\\]|\\\\.)*\"|NIL) (.+)$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray& raw : Output.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const auto m = listLine.match(line);
        if (!m.hasMatch())
            continue;
        QString name = m.captured(1).trimmed();
        // A name may come with or without quotes. Escapes occur only inside quotes, so they are
        // undone only there.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
            name = name.mid(1, name.size() - 2);
            name.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        // Decoded after the quotes are gone, so that callers can compare and show readable names.
        names << ImapDecodeMailbox(name);
    }
    return names;
}

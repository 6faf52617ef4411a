/*
 * Builds the program's HTTP requests, runs them through CurlHttp and turns each outcome into a
 * TServerFileStamp; it also converts RFC mail dates and words status codes and SMTP failure names
 * in Polish. The four Wyslij methods compose a TChilkatRequest and hand it to Wykonaj, whose
 * answer ZglosProblemOdpowiedzi can then log or show. The identification sent along comes from
 * ChilkatHooks, with fallbacks for the program's name, version and build date. InicjujChilkat has
 * to run before the version text is read, so the operations call it first. The started flag, the
 * version text and the list of masked texts are process-wide.
 */
#include "mail/woxChilkat.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxRun.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "core/woxSystem.h"
#include "mail/woxBibliotekaCurl.h"
#include "mail/woxCurl.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <openssl/opensslv.h>
#include <zip.h>
#include <zlib.h>

WOX_DEFINE_CLASS(TWoxChilkat)

TChilkatHooks ChilkatHooks;
QString ChilkatCaFile;

namespace {

// Set together with chilkatVersion by InicjujChilkat and reset together by ZakonczChilkat.
bool chilkatStarted = false;
QString chilkatVersion;

// Calling an empty std::function throws, so a hook that was not set gives the fallback instead.
QString hookText(const std::function<QString()>& hook, const QString& fallback = QString())
{
    return hook ? hook() : fallback;
}

QString programName()
{
    // The presence of a hook decides, not its result: a hook that returns an empty text still wins
    // over the sources below. programVersion follows the same order.
    if (ChilkatHooks.ProgramName)
        return ChilkatHooks.ProgramName();
    if (LogAppInfo.ProgramName)
        return LogAppInfo.ProgramName();
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("woxvelto") : QCoreApplication::applicationName();
}

QString programVersion()
{
    if (ChilkatHooks.ProgramVersion)
        return ChilkatHooks.ProgramVersion();
    if (LogAppInfo.ProgramVersion)
        return LogAppInfo.ProgramVersion();
    return QCoreApplication::applicationVersion();
}

QDate buildDate()
{
    if (ChilkatHooks.BuildDate)
        return ChilkatHooks.BuildDate();
    // __DATE__ pads a one-digit day with a second space, as in "Jan  5", so simplified() reduces
    // it to one before parsing. The locale is fixed to English because the compiler writes English
    // month names whatever the user's language.
    return QLocale(QLocale::English).toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
}

// The installed libcurl's version as a dotted text (empty without it), and the one the program
// was built with.
const curl_version_info_data* curlRuntime()
{
    const FunkcjeCurl* f = BibliotekaCurl();
    return f ? f->curl_version_info(CURLVERSION_NOW) : nullptr;
}

QString curlRuntimeVersion()
{
    const curl_version_info_data* v = curlRuntime();
    return v ? QString::fromLatin1(v->version) : QString();
}

// Splits each line at its first '=': "a=b=c" gives the name a and the value "b=c". Lines without
// '=' or with nothing before it are dropped. The name is trimmed, the value stays as written, and
// a null list gives no pairs.
QList<QPair<QString, QString>> linesToPairs(const TWoxStrings* lines)
{
    QList<QPair<QString, QString>> out;
    if (!lines)
        return out;
    for (int i = 0; i < lines->Count(); ++i) {
        const QString line = lines->Strings(i);
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        out << qMakePair(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return out;
}

void busy(bool on)
{
    if (ChilkatHooks.BusyCursor)
        ChilkatHooks.BusyCursor(on);
}

// Ties the hourglass to a scope, so that an early return, such as the one in WyslijPlik for an
// unreadable file, also turns it off.
struct BusyScope {
    BusyScope() { busy(true); }
    ~BusyScope() { busy(false); }
};

// The texts masked at the moment, one entry for each living TUkryjWAdresach. Being a
// function-local static, the list is built on first use and so does not depend on the order in
// which other units initialise their globals.
QStringList& chilkatUkryteWAdresach()
{
    static QStringList texts;
    return texts;
}

// The URL as the log may keep it: no user, no password, no query, no secret path part.
QString urlForLog(const QString& url)
{
    QString text = QUrl(url).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // A text is masked wherever it occurs in the remaining URL, not just as a whole path part. An
    // empty one is skipped because replacing it would match at every position and fill the URL
    // with masks.
    for (const QString& secret : chilkatUkryteWAdresach())
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("****"));
    return text;
}

// Compresses data with a single deflate call. The flag ok becomes true only when the stream was
// completed, so the caller can tell a usable result from a partial or empty one.
QByteArray gzipOf(const QByteArray& data, bool& ok)
{
    z_stream zs{};
    ok = false;
    // 15 is zlib's largest window, and the added 16 asks for a gzip header and trailer in place of
    // the zlib ones, which is what Content-Encoding: gzip announces.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound needs the initialised stream, so it comes after deflateInit2. It gives the
    // largest output one Z_FINISH call can produce, which is why no loop over output blocks
    // follows; the unused tail is cut off by total_out below.
    QByteArray out(int(deflateBound(&zs, uLong(data.size())) + 32), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    ok = rc == Z_STREAM_END;
    return out;
}

// Resets every field, so a caller who reuses one Answer sees nothing left from an earlier call.
void prepareAnswer(const QString& url, TServerFileStamp& answer)
{
    answer = TServerFileStamp();
    answer.Url = url;
}

void logCall(const TServerFileStamp& answer)
{
    LogJoin({urlForLog(answer.Url), answer.Status});
}

} // namespace

TUkryjWAdresach::TUkryjWAdresach(const QString& Text) : text_(Text)
{
    chilkatUkryteWAdresach().append(text_);
}

// removeOne takes out a single entry: when two objects hide the same text, it stays masked until
// both are gone.
TUkryjWAdresach::~TUkryjWAdresach() { chilkatUkryteWAdresach().removeOne(text_); }

QString AdresDoLogu(const QString& Url) { return urlForLog(Url); }

bool ChilkatDebugOn()
{
    return ChilkatHooks.DebugSwitch && ChilkatHooks.DebugSwitch();
}

int NumerKompilacjiWersji(const QString& Version)
{
    bool ok = false;
    const int n = Version.section(QLatin1Char('.'), -1).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The caller names the library: Build is its name, Version the one found and Needed the lowest one
// accepted. The program's own name and version are added here.
QString KomunikatStarejBiblioteki(const QString& Build, const QString& Version, const QString& Needed)
{
    return JoinValues(QStringLiteral(" "),
                      {QStringLiteral("Program"), programName(), QString(QStringLiteral("(") + programVersion() + QStringLiteral(")")),
                       QStringLiteral("wymaga ponownego zainstalowania."), QStringLiteral("\r\n"),
                       QStringLiteral("Wersja biblioteki"), Build, QString(QStringLiteral("(") + Version + QStringLiteral(")")),
                       QStringLiteral("jest zbyt stara, potrzebna jest wersja"), Needed,
                       QStringLiteral("lub nowsza. Ten komponent jest kluczowy dla prawidłowej pracy programu."),
                       QStringLiteral("\r\n\r\n"),
                       QString(QStringLiteral("Pobierz aktualną wersję instalacyjną ze strony ") + ChilkatMakerSite
                                   + QStringLiteral(", a następnie wykonaj pełną reinstalację aplikacji. ")),
                       QStringLiteral("\r\n"), QStringLiteral("Jeśli wykonałeś właśnie instalację, uruchom Windows ponownie.")});
}

void InicjujChilkat()
{
    if (chilkatStarted)
        return;
    // The flag is set before the work is done. If the message below lets events run, an operation
    // started meanwhile returns from here at once instead of showing the message again.
    chilkatStarted = true;
    // The libcurl and libzip parts describe the libraries in use at run time, the OpenSSL part the
    // headers the program was compiled with. Without libcurl its number is simply empty and the
    // text starts with "libcurl/ libzip/".
    chilkatVersion = QStringLiteral("libcurl/") + curlRuntimeVersion() + QStringLiteral(" libzip/")
        + QString::fromLatin1(zip_libzip_version()) + QStringLiteral(" ") + QString::fromLatin1(OPENSSL_VERSION_TEXT);
    // A libcurl older than the one the program was built with lacks calls the program makes.
    // Without it at all, each connection says so itself.
    const curl_version_info_data* curl = curlRuntime();
    // Both numbers hold major, minor and patch in one byte each, so 7.88.1 is 0x075801 and a plain
    // comparison orders versions correctly.
    if (curl && curl->version_num < LIBCURL_VERSION_NUM) {
        MsgInfo(KomunikatStarejBiblioteki(QStringLiteral("libcurl"), curlRuntimeVersion(),
                                          QStringLiteral(LIBCURL_VERSION)));
        OpenURL(ChilkatMakerSite);
    }
}

void ZakonczChilkat()
{
    // With the flag cleared, the next operation repeats the whole start-up, including the version
    // message.
    chilkatStarted = false;
    chilkatVersion.clear();
}

// Runs the start-up first, so the text is filled. WersjaBiblioteki alone only reads what is there
// and answers BRAK before the start-up.
QString WersjaChilkat()
{
    InicjujChilkat();
    return TWoxChilkat::WersjaBiblioteki();
}

QString OpisAplikacjiMaila()
{
    return JoinScalarValues({programName(), programVersion(), ChilkatMakerSite});
}

QString NazwaMailera()
{
    return WersjaChilkat();
}

TWoxChilkat::TWoxChilkat() = default;
TWoxChilkat::~TWoxChilkat() = default;

QString TWoxChilkat::WersjaBiblioteki()
{
    return chilkatVersion.isEmpty() ? QStringLiteral("BRAK") : chilkatVersion;
}

QString TWoxChilkat::UserAgent()
{
    return JoinScalarValues({QStringLiteral("Mozilla/5.0 (Windows NT 6.3; WOW64; rv:49.0;"), QStringLiteral("Firma Velto;"),
                             programName(), programVersion(), QStringLiteral("Ruviro WOX;)"),
                             QStringLiteral("Gecko/20100101 Firefox/49.0 compatible")});
}

// One table serves both ways of identification: DodajNaglowkiWOX sends each value under its header
// name and DodajPolaWOX under its field name, so a row added here appears in both. The values are
// gathered anew at each call. A hook that is not set leaves its value empty, but the row is still
// sent. The web id goes out twice, under id and _progid, while ProgId goes under app.
QList<TWoxChilkat::TPoleWOX> TWoxChilkat::PolaWOX()
{
    const QDate d = buildDate();
    return {
        {QStringLiteral("X-WOX-YY"), QStringLiteral("yy"), QString::number(d.year())},
        {QStringLiteral("X-WOX-MM"), QStringLiteral("mm"), QString::number(d.month())},
        {QStringLiteral("X-WOX-DD"), QStringLiteral("dd"), QString::number(d.day())},
        {QStringLiteral("X-WOX-ID"), QStringLiteral("id"), hookText(ChilkatHooks.WebId)},
        {QStringLiteral("X-WOX-APP"), QStringLiteral("app"), hookText(ChilkatHooks.ProgId)},
        {QStringLiteral("X-WOX-PROGID"), QStringLiteral("_progid"), hookText(ChilkatHooks.WebId)},
        {QStringLiteral("X-WOX-PROG"), QStringLiteral("prog"), programName()},
        {QStringLiteral("X-WOX-VER"), QStringLiteral("ver"), programVersion()},
        {QStringLiteral("X-WOX-WINDOWS"), QStringLiteral("windows"), WindowsVersionText(false)},
        {QStringLiteral("X-WOX-CHILKAT"), QStringLiteral("chilkat"), WersjaChilkat()},
    };
}

void TWoxChilkat::DodajNaglowkiWOX(TChilkatRequest* Request)
{
    if (!Request)
        return;
    for (const TPoleWOX& p : PolaWOX())
        Request->Headers << qMakePair(p.Naglowek, p.Wartosc);
}

void TWoxChilkat::DodajPolaWOX(TChilkatRequest* Request)
{
    if (!Request)
        return;
    for (const TPoleWOX& p : PolaWOX())
        Request->FormFields << qMakePair(p.Pole, p.Wartosc);
}

// Runs the request and sorts the outcome into three: no complete answer, which returns early with
// a status and advice for the user; an answer with a status other than 2xx; and a success. Opis,
// Rozmiar, Data and NaglowkiWOX are filled only when the server answered.
void TWoxChilkat::Wykonaj(const TChilkatRequest& Request, const QString& SavePath, TServerFileStamp& Answer)
{
    InicjujChilkat();
    prepareAnswer(Request.Url, Answer);
    std::function<void(int)> percent;
    // Progress is shown just for GET and only when there is a hook to show it, which lets the
    // lambda call PokazPostep without testing it again. At 100 the bar is hidden rather than drawn
    // full.
    if (Request.Verb.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0 && StatusHooks.PokazPostep)
        percent = [](int p) {
            if (p >= 100) {
                if (StatusHooks.UkryjPostep)
                    StatusHooks.UkryjPostep();
            } else {
                StatusHooks.PokazPostep(p, 100, QStringLiteral("Poczekaj..."));
            }
        };
    const TCurlHttpAnswer a = CurlHttp(Request, SavePath, percent);
    if (!a.Answered) {
        Answer.Ok = false;
        // No answer at all counts as the time-out status, as the callers expect; so does an
        // answer cut off at the call's deadline or its size cap (its status line proves nothing).
        Answer.Status = a.Status > 0 && !a.TimedOut && !a.OverLimit ? a.Status : 599;
        Answer.Blad = a.Error;
        // The advice follows the final status. A call ended by the size cap also has 599, but the
        // server did answer, so the text about a silent server is left out and the transport's
        // error stands alone. Status 590 gets the advice about a failed connection.
        Answer.Tresc = JoinValues(QStringLiteral(" "),
                                  {a.Error,
                                   Answer.Status == 599 && !a.OverLimit
                                       ? QStringLiteral("Serwer nie odpowiedział w wyznaczonym czasie. Sprawdź, czy masz "
                                                        "połączenie internetowe. Poczekaj chwilę i spróbuj ponownie.")
                                       : QString(),
                                   Answer.Status == 590 ? QStringLiteral("Nie udało się połączyć z serwerem. Być może łącze "
                                                                         "jest przeciążone. Poczekaj chwilę i spróbuj ponownie.")
                                                        : QString()});
        return;
    }
    Answer.Status = a.Status;
    // A redirect that was not followed also lands outside this range: a 302 ends as a failure,
    // with its reason in Blad.
    Answer.Ok = a.Status >= 200 && a.Status <= 299;
    // With a save path Tresc stays empty, and a 2xx status counts as success only when CurlHttp
    // reports the file as saved. Without one the body is decoded as UTF-8, for error statuses too,
    // so the caller can read the server's explanation.
    if (SavePath.isEmpty())
        Answer.Tresc = QString::fromUtf8(a.Body);
    else if (Answer.Ok)
        Answer.Ok = a.Saved;
    if (!Answer.Ok) {
        // HTTP/2 sends no reason phrase, so the status number stands in for an empty one and Blad
        // is not left blank.
        Answer.Blad = a.Reason.isEmpty() ? QString::number(a.Status) : a.Reason;
        if (!a.RedirectRefused.isEmpty())
            Answer.Blad = JoinScalarValues({Answer.Blad, QStringLiteral("- nie przekierowuję na inny serwer:"),
                                            a.RedirectRefused});
    }
    Answer.Opis = JoinScalarValues({QString::number(a.Status), a.Reason});
    // Without a positive announced length the received byte count is used. Rozmiar has 32 bits, so
    // a longer length is capped: a 3 GB file is reported as 2147483647 instead of wrapping to a
    // negative number.
    Answer.Rozmiar = a.ContentLength > 0 ? qint32(qMin<qint64>(a.ContentLength, INT32_MAX)) : qint32(a.Body.size());
    for (const QString& line : a.HeaderText.split(QStringLiteral("\r\n"))) {
        // The name is the part before the first colon. The value is everything after it, so the
        // colons of a time such as 08:49:37 survive. The first Date header decides.
        if (line.section(QLatin1Char(':'), 0, 0).trimmed().compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
            Answer.Data = DataZTekstuRFC(line.section(QLatin1Char(':'), 1).trimmed());
            break;
        }
    }
    Answer.NaglowkiWOX = NaglowkiWOXOdpowiedzi(a.HeaderText);
}

// Composes a form POST, follows redirects and logs the masked URL with the status. Headers and
// fields are appended in order, standard ones before the caller's, so a caller's entry with the
// same name is sent as well and does not replace the standard one.
void TWoxChilkat::WyslijPOST(const QString& Url, const TWoxStrings* FormFields, quint8 Flags, const TWoxStrings* Headers,
                             TServerFileStamp& Answer)
{
    InicjujChilkat();
    TChilkatRequest r;
    r.Verb = QStringLiteral("POST");
    r.Url = Url;
    r.FollowRedirects = true;
    // These two fields go out even with hfBezPolWOX, which leaves out only those of PolaWOX.
    r.FormFields << qMakePair(QStringLiteral("WOX"), QStringLiteral("TAK"))
                 << qMakePair(QStringLiteral("chilkat"), WersjaChilkat());
    if (Flags & hfNaglowkiWOX)
        DodajNaglowkiWOX(&r);
    r.Headers << linesToPairs(Headers);
    if (!(Flags & hfBezPolWOX))
        DodajPolaWOX(&r);
    r.FormFields << linesToPairs(FormFields);
    Wykonaj(r, QString(), Answer);
    logCall(Answer);
}

// The verb keeps TChilkatRequest's default, GET. An empty SavePath returns the body in
// Answer.Tresc; otherwise the answer goes to that file. The call is logged like a POST.
void TWoxChilkat::WyslijGET(const QString& Url, const QString& SavePath, quint8 Flags, const TWoxStrings* Headers,
                            TServerFileStamp& Answer)
{
    InicjujChilkat();
    TChilkatRequest r;
    r.Url = Url;
    r.FollowRedirects = true;
    if (Flags & hfNaglowkiWOX)
        DodajNaglowkiWOX(&r);
    r.Headers << linesToPairs(Headers);
    Wykonaj(r, SavePath, Answer);
    logCall(Answer);
}

void TWoxChilkat::WyslijJSON(const QString& Url, const QString& JsonText, quint8 Flags, const TWoxStrings* Headers,
                             TServerFileStamp& Answer)
{
    InicjujChilkat();
    BusyScope cursor;
    // FollowRedirects keeps its default of false here and in WyslijPlik, so a redirect is not
    // followed with the body but comes back as an unsuccessful status. Neither method logs the
    // call itself.
    TChilkatRequest r;
    r.Verb = QStringLiteral("POST");
    r.Url = Url;
    if (Flags & hfNaglowkiWOX)
        DodajNaglowkiWOX(&r);
    r.Headers << linesToPairs(Headers);
    r.ContentType = QStringLiteral("application/json");
    r.Body = JsonText.toUtf8();
    Wykonaj(r, QString(), Answer);
}

// Sends the file as the body of a POST. It is read into memory whole, and with hfGzip the packed
// copy exists beside it for a moment, so the file's size bounds what this can send.
void TWoxChilkat::WyslijPlik(const QString& Url, const QString& FilePath, const TWoxStrings* FormFields, quint8 Flags,
                             const TWoxStrings* Headers, TServerFileStamp& Answer)
{
    InicjujChilkat();
    BusyScope cursor;
    // Needed before the file is opened: when that fails, the method returns without reaching
    // Wykonaj, and Answer would otherwise keep the address and texts of an earlier call.
    prepareAnswer(Url, Answer);
    QFile f(FilePath);
    if (!f.open(QIODevice::ReadOnly)) {
        // Zero means that no request was sent. ZglosProblemOdpowiedzi therefore treats it as a
        // problem to show, unlike 599, which it only logs.
        Answer.Status = 0;
        Answer.Blad = QStringLiteral("Nie można odczytać pliku ") + FilePath;
        Answer.Tresc = Answer.Blad;
        return;
    }
    TChilkatRequest r;
    r.Verb = QStringLiteral("POST");
    r.Url = Url;
    if (Flags & hfNaglowkiWOX)
        DodajNaglowkiWOX(&r);
    r.Headers << linesToPairs(Headers);
    r.Body = f.readAll();
    r.Headers << qMakePair(QStringLiteral("Content-MD5"),
                           QString::fromLatin1(QCryptographicHash::hash(r.Body, QCryptographicHash::Md5).toBase64()));
    if (Flags & hfGzip) {
        bool ok = false;
        const QByteArray packed = gzipOf(r.Body, ok);
        // Body and header change together. When packing fails, the plain bytes go out without
        // Content-Encoding, so the receiver is not told to unpack them.
        if (ok) {
            r.Body = packed;
            r.Headers << qMakePair(QStringLiteral("Content-Encoding"), QStringLiteral("gzip"));
        }
    }
    r.ContentType = QStringLiteral("application/zip");
    Wykonaj(r, QString(), Answer);
}

// Collects the values of the X-WOX headers, one item a line: "X-WOX: a, b" becomes "X-WOX=a, b"
// and then the lines a and b. Several such headers add up in their order. The name has to match
// whole, in any letter case, so X-WOX-ID is not taken.
QString TWoxChilkat::NaglowkiWOXOdpowiedzi(const QString& HeaderText)
{
    QString result;
    const QStringList lines = QString(HeaderText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.replace(QStringLiteral(": "), QStringLiteral("="));
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).toUpper() != QLatin1String("X-WOX"))
            continue;
        QString value = line.mid(eq + 1);
        // The value ends at the next '='. A later colon and space count too, since the replacement
        // above has already turned them into '='.
        const int next = value.indexOf(QLatin1Char('='));
        if (next >= 0)
            value = value.left(next);
        value.replace(QStringLiteral(", "), QStringLiteral("\r\n"));
        AddLine(result, value);
    }
    return result;
}

// The exact codes 404 and 599 are tested before the ranges that contain them; in the other order
// their own texts would not be reached. A status below 400 or above 599, including the 0 of an
// unreadable file, gives an empty text.
QString TWoxChilkat::OpisKoduOdpowiedzi(qint32 Status)
{
    const QString bok = QStringLiteral("Jeśli problem będzie się powtarzał, skontaktuj się z naszym BOK.");
    auto lines = [](const QStringList& l) { return l.join(QStringLiteral("\r\n")); };
    if (Status == 404)
        return lines({QStringLiteral("Wprowadzasz nieprawidłowe dane."), bok});
    if (Status == 599)
        return lines({QStringLiteral("Program nie uzyskał połączenia z serwerem."),
                      QStringLiteral("Nie masz połączenia z internetem lub serwer usługi albo łącze internetowe są chwilowo "
                                     "przeciążone. Spróbuj ponownie za chwilę."),
                      bok});
    if (Status >= 400 && Status <= 499)
        return lines({QStringLiteral("Wprowadzasz nieprawidłowe dane lub usługa nie jest już dostępna."), bok});
    if (Status >= 500 && Status <= 599)
        return lines({QStringLiteral("Serwer usługi jest chwilowo niedostępny."),
                      QStringLiteral("Sprawdź swoje połączenie internetowe. Spróbuj ponownie za jakiś czas."), bok});
    return QString();
}

void TWoxChilkat::ZglosProblemOdpowiedzi(const QString& Action, const TServerFileStamp& Answer, bool LogOnly,
                                         const QString& Extra)
{
    if (Answer.Ok)
        return;
    // These two codes go to the log even when the caller asked for a message, so a call repeated
    // without a connection does not stop the user with a window each time.
    if (Answer.Status == 587 || Answer.Status == 599 || LogOnly) {
        WriteLogLine(QStringList{Action, QString::number(Answer.Status), OpisKoduOdpowiedzi(Answer.Status), Answer.Blad}
                         .join(QLatin1Char('\t')));
        return;
    }
    // Only the host is shown, which keeps the path and query of the address out of the message.
    MsgInfoJoin({QStringLiteral("Wystąpił problem:"), QStringLiteral("\r\n"), QStringLiteral("czynność:"), Action,
                 QStringLiteral("\r\n"), QStringLiteral("kod błędu:"), Answer.Status, QStringLiteral("\r\n"),
                 OpisKoduOdpowiedzi(Answer.Status), QStringLiteral("\r\n"), Answer.Blad, QStringLiteral("\r\n"),
                 QUrl(Answer.Url).host()});
}

// Reads a mail or HTTP date and returns it in local time, or 0 when it cannot be read. For a user
// at +0200, "08:49:37 GMT" first becomes "08:49:37 +0000" and then 10:49:37.
TDateTime TWoxChilkat::DataZTekstuRFC(const QString& Text)
{
    QString t = Text.simplified();
    // Zone names such as "(CEST)" after the offset are comments.
    const int paren = t.indexOf(QLatin1Char('('));
    if (paren > 0)
        t = t.left(paren).trimmed();
    // A zone name in place of the offset (the obsolete zones of RFC 5322, and the UTC, CET and
    // CEST that mail programs write) becomes its offset; only the last word is a zone.
    static const QList<QPair<QString, QString>> strefy = {
        {QStringLiteral("UT"), QStringLiteral("+0000")},   {QStringLiteral("UTC"), QStringLiteral("+0000")},
        {QStringLiteral("GMT"), QStringLiteral("+0000")},  {QStringLiteral("Z"), QStringLiteral("+0000")},
        {QStringLiteral("EST"), QStringLiteral("-0500")},  {QStringLiteral("EDT"), QStringLiteral("-0400")},
        {QStringLiteral("CST"), QStringLiteral("-0600")},  {QStringLiteral("CDT"), QStringLiteral("-0500")},
        {QStringLiteral("MST"), QStringLiteral("-0700")},  {QStringLiteral("MDT"), QStringLiteral("-0600")},
        {QStringLiteral("PST"), QStringLiteral("-0800")},  {QStringLiteral("PDT"), QStringLiteral("-0700")},
        {QStringLiteral("CET"), QStringLiteral("+0100")},  {QStringLiteral("CEST"), QStringLiteral("+0200")},
    };
    // The last word is compared whole, so a numeric offset such as +0200 matches no name and
    // passes unchanged. The cut at spacja + 1 keeps the space that has to stand before the offset.
    const int spacja = t.lastIndexOf(QLatin1Char(' '));
    if (spacja > 0) {
        const QString strefa = t.mid(spacja + 1);
        for (const auto& [nazwa, przesuniecie] : strefy)
            if (strefa.compare(nazwa, Qt::CaseInsensitive) == 0) {
                t = t.left(spacja + 1) + przesuniecie;
                break;
            }
    }
    QDateTime d = QDateTime::fromString(t, Qt::RFC2822Date);
    if (!d.isValid())
        return 0;
    return QDateTimeToDateTime(d.toLocalTime());
}

// Writes a local date with its offset from UTC, using English day and month names as mail headers
// require whatever the user's language. A zero or invalid date gives an empty text.
QString TWoxChilkat::DataDoTekstuRFC(TDateTime Date)
{
    if (Date == 0)
        return QString();
    const QDateTime d = DateTimeToQDateTime(Date);
    if (!d.isValid())
        return QString();
    // The offset is turned from seconds into minutes and its sign is written separately. For
    // -12600 seconds this is -210 minutes, printed as "-0330"; without qAbs both the hours and the
    // minutes would carry a minus.
    const int offset = d.offsetFromUtc() / 60;
    return QLocale(QLocale::English).toString(d, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss "))
        + QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', qAbs(offset) / 60, qAbs(offset) % 60);
}

// Looks the name up by exact, case-sensitive comparison in a table built once.
QString OpisWynikuSMTP(const QString& Name)
{
    static const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("Success"), QStringLiteral("Wszystko w porządku.")},
        {QStringLiteral("Failed"), QStringLiteral("Nieokreślona przyczyna niepowodzenia.")},
        {QStringLiteral("NoValidRecipients"), QStringLiteral("Serwer SMTP odrzucił wszystkich odbiorców.")},
        {QStringLiteral("NoRecipients"), QStringLiteral("Nie ma odbiorców maila.")},
        {QStringLiteral("SomeBadRecipients"), QStringLiteral("Serwer SMTP odrzucił niektórych odbiorców.")},
        {QStringLiteral("Aborted"), QStringLiteral("Przerwano.")},
        {QStringLiteral("NoFrom"), QStringLiteral("Brakuje nadawcy.")},
        {QStringLiteral("FromFailure"), QStringLiteral("Serwer nie zaakceptował adresu nadawcy.")},
        {QStringLiteral("NoCredentials"), QStringLiteral("Brakuje loginu lub hasła.")},
        {QStringLiteral("AuthFailure"), QStringLiteral("Serwer SMTP nie przyjął loginu lub hasła.")},
        {QStringLiteral("DataFailure"), QStringLiteral("Serwer SMTP nie przyjął danych.")},
        {QStringLiteral("NoSmtpHostname"), QStringLiteral("Brakuje nazwy serwera.,")},
        {QStringLiteral("StartTlsFailed"), QStringLiteral("Nie udało się przełączyć na tryb TLS za pomocą STARTTLS.")},
        {QStringLiteral("ConnectFailed"),
         QStringLiteral("Nie udało się połączyć z serwerem. Adres serwera lub port jest nieprawidłowy, opcje TLS są "
                        "niepoprawne albo serwer nie zezwala na połączenia z programu.  Wypróbuj inne ustawienia. "
                        "Sprawdź, czy nie musisz wprost aktywować dostępu z programów pocztowych.  Dowiedz się więcej u "
                        "administratora swojego konta pocztowego albo użyj konta u innego dostawcy.")},
        {QStringLiteral("GreetingError"), QStringLiteral("Serwer SMTP odrzucił powitanie.")},
        {QStringLiteral("ConnectionLost"), QStringLiteral("Połączenie z serwerem SMTP zostało przerwane.")},
        {QStringLiteral("Timeout"), QStringLiteral("Serwer SMTP nie odpowiada.")},
        {QStringLiteral("RenderFailed"), QStringLiteral("Przygotowanie maila, podpisywanie lub szyfrowanie nie powiodło się.")},
        {QStringLiteral("InternalFailure"), QStringLiteral("Błąd techniczny CKI8. Skontaktuj się z pomocą techniczną.")},
    };
    for (const auto& t : texts)
        if (t.first == Name)
            return t.second;
    // An unlisted name is quoted in the answer, so the message still tells which failure it was.
    return QStringLiteral("nieokreślony status (") + Name + QLatin1Char(')');
}

// Content kinds, the Polish texts of the engine's kinds and the reading of response headers.
#include "ui/web/woxEdge.h"
#include "ui/web/woxEdgeMimeTypes.h"

#include "core/woxTypes.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

TEST(EdgeMimeTypes, ColumnsOfTheTable)
{
    // mime_ means no known kind: its type and extension are empty, but it still has a name, so a
    // caller can show the name without testing for this value.
    EXPECT_EQ(FileKindMimeType(mime_), QString());
    EXPECT_EQ(FileKindExtension(mime_), QString());
    EXPECT_EQ(FileKindName(mime_), QStringLiteral("OTHER"));
    EXPECT_EQ(FileKindMimeType(mimePDF), QStringLiteral("application/pdf"));
    EXPECT_EQ(FileKindExtension(mimeAudioOgg), QStringLiteral(".audio.ogg"));
    EXPECT_EQ(FileKindName(mime7z), QStringLiteral("7z"));
    EXPECT_EQ(FileKindMimeType(mimeCertX509pkcs7certreqresp), QStringLiteral("application/x-pkcs7-certreqresp"));
    // A number cast to the type still gets an answer, the same name as mime_.
    EXPECT_EQ(FileKindName(TwoxEdgeMimeType(99)), QStringLiteral("OTHER"));
}

TEST(EdgeMimeTypes, KindOfContentTypeValues)
{
    // Letter case, surrounding spaces and parameters after the semicolon don't matter. A value
    // gives a kind only when it names exactly one; an empty value, an unknown type or two kinds at
    // once give mime_.
    const struct {
        const char* value;
        TwoxEdgeMimeType kind;
    } cases[] = {
        {"text/html; charset=utf-8", mimeHTML},
        {"TEXT/XML", mimeXmlText},
        {"application/xml; text/xml", mime_},   // two kinds
        {"application/pdf", mimePDF},
        {"  application/json ;charset=UTF-8", mimeJSON},
        {"", mime_},
        {"application/unknown", mime_},
        {"video/mpeg", mimeVideoMpeg},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeKindOf(QString::fromLatin1(c.value)), c.kind) << c.value;
}

TEST(EdgeTexts, KindsAndAnswers)
{
    EXPECT_EQ(TwoxEdge::NavigationKindText(0), QStringLiteral("przeładowanie"));
    EXPECT_EQ(TwoxEdge::NavigationKindText(2), QStringLiteral("nowy dokument"));
    // Numbers without a text give an empty string and no exception. Zero needs care: it has a text
    // among the navigation kinds but none among the permission kinds.
    EXPECT_EQ(TwoxEdge::NavigationKindText(3), QString());
    EXPECT_EQ(TwoxEdge::PermissionKindText(0), QString());
    EXPECT_EQ(TwoxEdge::PermissionKindText(6), QStringLiteral("odczyt zawartości Schowka Windows"));
    EXPECT_EQ(TwoxEdge::PermissionKindText(12), QStringLiteral("zarządzanie oknem"));
    EXPECT_EQ(TwoxEdge::PermissionKindText(13), QString());
    EXPECT_EQ(TwoxEdge::PermissionStateText(2), QStringLiteral("odmowa"));
    EXPECT_EQ(TwoxEdge::PermissionStateText(3), QString());
}

TEST(EdgeTexts, ErrorKindByWebStatusThenHttpClass)
{
    // A web status other than 0 decides alone; only with 0 does the hundreds digit of the HTTP
    // code choose the text. So 404 with 13 reports the domain, while 404 with 0 reports a client
    // error. Status 17 has no text and does not fall back to the HTTP class, so 500 with 17 stays
    // empty.
    const struct {
        int http, web;
        const char* text;
    } cases[] = {
        {404, 0, "błąd po stronie klienta"},
        {404, 13, "Nie znaleziono domeny."},
        {0, 13, "Nie znaleziono domeny."},
        {301, 0, "przekierowanie"},
        {503, 0, "błąd po stronie serwera"},
        {200, 0, ""},
        {0, 1, "Nieprawidłowa nazwa w certyfikacie."},
        {0, 16, "Nieoczekiwany błąd."},
        {500, 17, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TwoxEdge::ErrorKindText(c.http, c.web), QString::fromUtf8(c.text)) << c.http << " " << c.web;
}

TEST(EdgeTexts, EngineNetworkErrorsBecomeWebStatuses)
{
    // The results are the numbers that ErrorKindText takes as its web status: -105 becomes 13,
    // which reads "Nie znaleziono domeny."
    EXPECT_EQ(TwoxEdge::WebErrorStatusOf(-105), 13);   // name not resolved
    EXPECT_EQ(TwoxEdge::WebErrorStatusOf(-102), 12);   // refused
    // DoNavigationCompleted logs nothing for status 9, so an aborted navigation leaves no message
    // even when it carries an HTTP error code.
    EXPECT_EQ(TwoxEdge::WebErrorStatusOf(-103), 9);    // aborted
    EXPECT_EQ(TwoxEdge::WebErrorStatusOf(-201), 2);    // certificate expired
    EXPECT_EQ(TwoxEdge::WebErrorStatusOf(-215), 3);    // another certificate error
    // A code without its own entry becomes 16, the unexpected error, so the result still has a
    // text.
    EXPECT_EQ(TwoxEdge::WebErrorStatusOf(-999), 16);
}

TEST(EdgeHeaders, ResponseInfoReadsTheHeaders)
{
    // Header names come in mixed case on purpose, because the lookup must ignore case. The length
    // is above 2147483647, the largest signed 32-bit number, so it would be damaged if it passed
    // through an int.
    const TwoxEdgeHeaders headers = {
        {QStringLiteral("Content-Type"), QStringLiteral("application/xml")},
        {QStringLiteral("content-length"), QStringLiteral("3221225472")},   // 3 GiB
        {QStringLiteral("Last-Modified"), QStringLiteral("Tue, 15 Nov 1994 08:12:31 GMT")},
        {QStringLiteral("Connection"), QStringLiteral("Keep-Alive")},
        {QStringLiteral("transfer-encoding"), QStringLiteral("chunked")},
        {QStringLiteral("accept-ranges"), QStringLiteral("bytes")},
        {QStringLiteral("content-disposition"), QStringLiteral("attachment; filename=faktura.xml")},
    };
    TwoxEdgeDocumentInfo info;
    TwoxEdge::ResponseInfo(headers, info);
    EXPECT_EQ(info.ContentType, QStringLiteral("application/xml"));
    EXPECT_EQ(info.ContentLength, Q_INT64_C(3221225472));
    // Equality, not a test of single bits, so a flag set without its header would fail here too.
    EXPECT_EQ(info.Flags, edfChunked | edfByteRanges | edfKeepAlive | edfAttachment);
    EXPECT_EQ(info.AttachmentFileName, QStringLiteral("faktura.xml"));
    // The header gives GMT. Both sides are compared as seconds since the epoch, so the result
    // doesn't depend on the time zone of the machine.
    const QDateTime expected(QDate(1994, 11, 15), QTime(8, 12, 31), QTimeZone::utc());
    EXPECT_EQ(DateTimeToQDateTime(info.LastModified).toSecsSinceEpoch(), expected.toLocalTime().toSecsSinceEpoch());
    // application/xml and text/xml are separate kinds, so this must not come out as mimeXmlText.
    EXPECT_EQ(TwoxEdge::ContentKind(headers), mimeXmlApp);
}

TEST(EdgeHeaders, AbsentOrBadValuesAndUnsafeNames)
{
    TwoxEdgeDocumentInfo info;
    TwoxEdge::ResponseInfo({{QStringLiteral("content-length"), QStringLiteral("abc")},
                            {QStringLiteral("last-modified"), QStringLiteral("yesterday")},
                            {QStringLiteral("content-disposition"), QStringLiteral("attachment; filename=../../etc/passwd")}},
                           info);
    // A length that can't be read gives -1, which keeps it apart from a real length of 0; a date
    // that can't be read gives 0.
    EXPECT_EQ(info.ContentLength, -1);
    EXPECT_EQ(info.LastModified, 0);
    EXPECT_EQ(info.AttachmentFileName, QStringLiteral("passwd"));
    // The same object is used again without headers, so the attachment flag from the call above
    // must be cleared, not carried over.
    TwoxEdge::ResponseInfo({}, info);
    EXPECT_EQ(info.ContentLength, -1);
    EXPECT_EQ(info.Flags, 0);

    const struct {
        const char* offered;
        // Quotes are removed and only the part after the last slash or backslash is kept, whatever
        // the system's own separator. "a/b/" has nothing after its last slash and ".." is refused,
        // so both give an empty name, which a caller must expect.
        const char* kept;
    } names[] = {{"\"raport.pdf\"", "raport.pdf"}, {"..\\..\\win.ini", "win.ini"}, {"/etc/passwd", "passwd"},
                 {"..", ""}, {"a/b/", ""}};
    for (const auto& n : names)
        EXPECT_EQ(SafeDownloadName(QString::fromLatin1(n.offered)), QString::fromLatin1(n.kept)) << n.offered;
}

TEST(EdgeHeaders, SummaryLineMasksCookies)
{
    TwoxEdgeDocumentInfo info;
    TwoxEdge::ResponseInfo({{QStringLiteral("content-length"), QStringLiteral("2048")},
                            {QStringLiteral("content-type"), QStringLiteral("text/html")},
                            {QStringLiteral("content-disposition"), QStringLiteral("attachment; filename=a.txt")},
                            {QStringLiteral("set-cookie"), QStringLiteral("SESSION=tajnywartosc123; Path=/; HttpOnly")}},
                           info);
    const QString line = TwoxEdge::ResponseHeadersText(info);
    const QStringList parts = line.split(QLatin1Char('\t'));
    // The line has five fields separated by tabs even though no Last-Modified header was given, so
    // a missing value doesn't shift the later ones. Stopping here protects the indexes below.
    ASSERT_EQ(parts.size(), 5) << qPrintable(line);
    EXPECT_EQ(parts[0], QStringLiteral("2048"));
    EXPECT_TRUE(parts[1].startsWith(QLatin1Char('(')) && parts[1].endsWith(QLatin1Char(')')));
    EXPECT_EQ(parts[2], QStringLiteral("(a.txt)"));
    EXPECT_EQ(parts[3], QStringLiteral("text/html"));
    // Only the cookie's name is kept: the value becomes three asterisks, and attributes such as
    // Path and HttpOnly are left out.
    EXPECT_EQ(parts[4], QStringLiteral("{SESSION=***}"));
    // Searches the whole line, so the cookie's value must not turn up in another field either.
    EXPECT_FALSE(line.contains(QStringLiteral("tajny")));
}

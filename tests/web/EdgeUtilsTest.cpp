// The name/value table and the capture of one web exchange.
#include "ui/web/woxEdgeUtils.h"

#include "TestEnv.h"
#include "core/woxDefs.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The output breaks into exactly four lines at CRLF: the opening tag, one line per entry, and the
// closing tag with no line break after it. A trailing break would give a fifth, empty line and
// fail the size check.
TEST(EdgeUtils, TableRowsAreEscapedText)
{
    QString html;
    // The entries are cut into name and value at "=". The last list styles the cells by position,
    // the first for the name and the second for the value; an empty style still gives style="" and
    // not a cell without the attribute.
    TabelaHtml({QStringLiteral("content-type=text/html"), QStringLiteral("x-evil=<script>alert(1)</script>")},
               QStringLiteral("width:100%"), QStringLiteral("color:red"), html,
               {QStringLiteral("font-weight:bold"), QStringLiteral("")});
    const QStringList lines = html.split(QStringLiteral("\r\n"));
    // An ASSERT, because the checks below index up to lines[3].
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("<table style=\"width:100%\">"));
    EXPECT_EQ(lines[1], QStringLiteral("<tr style=\"color:red\"> <td style=\"font-weight:bold\"> content-type </td> "
                                       "<td style=\"\"> text/html </td> </tr>"));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_EQ(lines[3], QStringLiteral("</table>"));
}

TEST(EdgeUtils, BodyBytesAsSingleByteText)
{
    EXPECT_EQ(NaglowkiHttpTekst(QByteArray()), QString());
    // The hex escape ends at z, which is no hex digit, so the literal is the three bytes 61 B1 7A.
    // B1 alone is not valid UTF-8; read as Latin-1 it stays one character, so text positions match
    // byte positions.
    EXPECT_EQ(NaglowkiHttpTekst(QByteArray("a\xB1z", 3)), QString::fromLatin1("a\xB1z"));
}

namespace {

// The engine's view of a response, answering with a fixed body.
struct FakeResponse : IwoxEdgeResponseView {
    TwoxEdgeHeaders headers;
    QByteArray body;
    bool asked = false;
    bool fail = false;
    // Holds the callback until deliver(), so a test chooses when the body arrives, even after the
    // capture has been destroyed.
    std::function<void(bool, const QByteArray&)> pending;
    TwoxEdgeHeaders Headers() const override { return headers; }
    int StatusCode() const override { return 200; }
    QString ReasonPhrase() const override { return QStringLiteral("OK"); }
    void GetContent(std::function<void(bool, const QByteArray&)> done) override
    {
        // Set before the throw, so a failing request still counts as asked for.
        asked = true;
        if (fail)
            throw Exception(QStringLiteral("brak treści"));
        pending = std::move(done);
    }
    // Needs an earlier GetContent that did not throw; calling the empty std::function would throw
    // std::bad_function_call.
    void deliver() { pending(true, body); }
};

// The first three fields are the input of a case and the last three the expected result.
// writesFile and keepsText are compared only when wantsBody is true, since the loop stops earlier
// for a body that is not requested.
struct CaptureCase {
    const char* contentType;
    int mode;
    bool withFile;
    bool wantsBody;
    bool writesFile;
    bool keepsText;
};

} // namespace

TEST(EdgeUtils, CaptureModesDecideFileAndText)
{
    // The same type can end differently by mode and file name: HTML is not requested in automatic
    // mode, but goes to the file in eccSaveToFile when a name is given. JSON saved to a file keeps
    // its text too, while a PDF without a file name is requested and leaves neither file nor text.
    const CaptureCase cases[] = {
        {"text/xml", eccAutomatic, false, true, false, true},
        {"application/pdf", eccAutomatic, true, true, true, false},
        {"application/pdf", eccAutomatic, false, true, false, false},
        {"text/html", eccAutomatic, true, false, false, false},
        {"text/html", eccSaveToFile, true, true, true, false},
        {"application/json", eccSaveToFile, true, true, true, true},
        {"text/html", eccSaveToFile, false, false, false, false},
        {"image/png", eccKeepText, false, true, false, true},
    };
    const QString dir = testenv::makeDir(QStringLiteral("capture"));
    int n = 0;
    for (const CaptureCase& c : cases) {
        // n grows only for cases with a file, giving body1.bin to body4.bin. No two cases share a
        // name, so a file found later was written by its own case.
        const QString file = c.withFile ? dir + QStringLiteral("/body%1.bin").arg(++n) : QString();
        FakeResponse view;
        view.headers = {{QStringLiteral("Content-Type"), QString::fromLatin1(c.contentType)},
                        {QStringLiteral("set-cookie"), QStringLiteral("a=b")}};
        // ś and ć take two bytes each in UTF-8, so these 12 characters are 14 bytes; the file size
        // below is compared in bytes.
        view.body = QByteArray("<a>treść</a>");
        TwoxEdgeContent content({QStringLiteral("https://example.test/x"), QStringLiteral("GET"), {}}, QStringLiteral("dane"),
                                file, c.mode, &view);
        int events = 0;
        // Attached after the constructor, which has already requested the body. The event is still
        // seen because the fake answers only in deliver().
        content.OnContent = [&events](TwoxEdgeContent*) { ++events; };
        EXPECT_EQ(view.asked, c.wantsBody) << c.contentType << " mode " << c.mode;
        if (!view.asked)
            continue;
        view.deliver();
        EXPECT_EQ(events, 1);
        EXPECT_EQ(!file.isEmpty() && QFileInfo::exists(file), c.writesFile) << c.contentType << " mode " << c.mode;
        EXPECT_EQ(!content.Text.isEmpty(), c.keepsText) << c.contentType << " mode " << c.mode;
        EXPECT_EQ(content.Response.StatusCode, 200);
        EXPECT_EQ(content.Response.Headers.X.SetCookie, QStringLiteral("a=b"));
        if (c.writesFile) {
            EXPECT_EQ(content.FileInfo.Size, view.body.size());
        }
    }
}

TEST(EdgeUtils, CaptureFailuresAreLoggedNotThrown)
{
    QStringList logged;
    // The hook is global and its lambda refers to the local list, so it is reset at the end of the
    // test, before the list goes away.
    MsgHook = [&logged](const QString& msg, const std::exception*, const QString&) { logged << msg; };
    FakeResponse view;
    view.headers = {{QStringLiteral("content-type"), QStringLiteral("application/pdf")}};
    view.fail = true;
    // The fake throws inside GetContent, which runs during construction; the constructor has to
    // catch it and pass one message to the hook.
    EXPECT_NO_THROW(TwoxEdgeContent({}, QString(), QString(), eccAutomatic, &view));
    EXPECT_EQ(logged.size(), 1);

    FakeResponse writer;
    writer.headers = {{QStringLiteral("content-type"), QStringLiteral("application/pdf")}};
    // Here the request succeeds and the folder does not exist, so the error can arise only once
    // there is a body to write. The count of 2 below includes the message from the first half.
    TwoxEdgeContent content({}, QString(), QStringLiteral("/nonexistent-folder/x.pdf"), eccSaveToFile, &writer);
    writer.deliver();
    EXPECT_EQ(logged.size(), 2);
    MsgHook = nullptr;
}

TEST(EdgeUtils, BodyArrivingAfterTheCaptureIsGoneIsIgnored)
{
    FakeResponse view;
    view.headers = {{QStringLiteral("content-type"), QStringLiteral("text/csv")}};
    {
        // The capture ends with this block while the view, declared outside it, still holds the
        // callback. Delivering afterwards works only if the callback can tell that its capture is
        // gone.
        TwoxEdgeContent content({}, QString(), QString(), eccAutomatic, &view);
    }
    EXPECT_NO_FATAL_FAILURE(view.deliver());
}

/*
 * Records one web exchange and fetches the response body when the capture mode and the content
 * kind call for it; it also renders name=value lines as an HTML table. The TwoxEdgeContent
 * constructor parses both header lists through NavHeaderFromPairs, and the mode and the response's
 * kind then decide whether GetContent is called. The body comes back through a callback to
 * ContentArrived, which saves it, fills Text and calls OnContent last.
 */
#include "ui/web/woxEdgeUtils.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxTypes.h"

#include <QFile>

WOX_DEFINE_CLASS(TwoxEdgeContent)

namespace {

// The style is escaped so that a double quote in it cannot close the attribute; tag goes in as it
// is, so pass only fixed tag names.
QString edgeUtilStartTag(const char* tag, const QString& style)
{
    return QLatin1Char('<') + QLatin1String(tag) + QStringLiteral(" style=\"") + style.toHtmlEscaped() + QStringLiteral("\">");
}

void edgeUtilLog(const QString& msg, const std::exception* e)
{
    if (MsgHook)
        MsgHook(msg, e, QString());
}

// Both ends count. The ranges used below are positions in TwoxEdgeMimeType, so inserting or moving
// a kind there shifts what they select: 6 to 9 is mimeCSV to mimeJSON, 26 to 27 is mimePDF and
// mimeZip, 36 to 52 runs from mimeExeBinary through the last certificate kind.
bool edgeKindIn(TwoxEdgeMimeType k, int from, int to) { return int(k) >= from && int(k) <= to; }

} // namespace

void TabelaHtml(const QStringList& Lines, const QString& TableStyle, const QString& RowStyle, QString& Html,
                const TwoxEdgeCellStyles& CellStyles)
{
    // Header names and values come from outside servers: they are shown as text, never as markup.
    Html = edgeUtilStartTag("table", TableStyle);
    for (const QString& line : Lines) {
        // Only the first equals sign splits: a=b=c gives the name a and the value b=c, and a line
        // without one becomes a name with an empty value.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = eq >= 0 ? line.left(eq) : line;
        const QString value = eq >= 0 ? line.mid(eq + 1) : QString();
        QString row;
        AppendValues(row,
                     {edgeUtilStartTag("tr", RowStyle), edgeUtilStartTag("td", CellStyles.Name), name.toHtmlEscaped(),
                      QStringLiteral("</td>"), edgeUtilStartTag("td", CellStyles.Value), value.toHtmlEscaped(),
                      QStringLiteral("</td>"), QStringLiteral("</tr>")},
                     QStringLiteral(" "));
        Html += QStringLiteral("\r\n") + row;
    }
    Html += QStringLiteral("\r\n</table>");
}

QString NaglowkiHttpTekst(const QByteArray& Bytes) { return QString::fromLatin1(Bytes); }

void NavHeaderFromPairs(const TwoxEdgeHeaders& Pairs, TwoxEdgeNavHeader& Header)
{
    // Starting from an empty record keeps nothing of an earlier exchange. A header named twice
    // keeps its last value.
    Header = TwoxEdgeNavHeader();
    for (const auto& p : Pairs) {
        const QString n = p.first.trimmed().toLower();
        const QString& v = p.second;
        if (n == QLatin1String("content-encoding"))
            Header.Content.ContentEncoding = v;
        else if (n == QLatin1String("content-type")) {
            Header.Content.ContentType = v;
            Header.Content.ContentKind = MimeKindOf(v);
        } else if (n == QLatin1String("content-length")) {
            bool ok = false;
            const qint64 len = v.trimmed().toLongLong(&ok);
            // Text that is no number and negative numbers count as 0, the same as a missing
            // header: abc and -5 both give 0.
            Header.Content.ContentLength = ok && len >= 0 ? len : 0;
        } else if (n == QLatin1String("date"))
            Header.Date = v;
        else if (n == QLatin1String("last-modified"))
            Header.LastModified = v;
        else if (n == QLatin1String("etag"))
            Header.X.ETag = v;
        else if (n == QLatin1String("x-cdn"))
            Header.X.XCdn = v;
        else if (n == QLatin1String("ipport"))
            Header.X.IpPort = v;
        else if (n == QLatin1String("x-iinfo"))
            Header.X.XIinfo = v;
        else if (n == QLatin1String("strict-transport-security"))
            Header.X.StrictTransportSecurity = v;
        else if (n == QLatin1String("set-cookie"))
            Header.X.SetCookie = v;
    }
}

TwoxEdgeContent::TwoxEdgeContent() : TWoxBaseObject(0, nullptr) {}

TwoxEdgeContent::TwoxEdgeContent(const TwoxEdgeResourceRequest& Req, const QString& DaneText, const QString& File,
                                 int CaptureMode, IwoxEdgeResponseView* ResponseView)
    : TWoxBaseObject(0, nullptr)
{
    Mode = CaptureMode;
    Request.Uri = Req.Uri;
    Request.Method = Req.Method;
    NavHeaderFromPairs(Req.Headers, Request.Headers);
    Dane = DaneText;
    if (ResponseView) {
        Response.ReasonPhrase = ResponseView->ReasonPhrase();
        Response.StatusCode = ResponseView->StatusCode();
        NavHeaderFromPairs(ResponseView->Headers(), Response.Headers);
    }
    FileName = File;
    const TwoxEdgeMimeType kind = Response.Headers.Content.ContentKind;
    bool wanted = false;
    switch (Mode) {
    case eccAutomatic:
        wanted = edgeKindIn(kind, 6, 9) || edgeKindIn(kind, 26, 27) || edgeKindIn(kind, 36, 52);
        break;
    case eccSaveToFile:
        wanted = !FileName.isEmpty();
        break;
    case eccKeepText:
        wanted = true;
        break;
    default:
        break;
    }
    if (!wanted || !ResponseView)
        return;
    bodyRequested_ = true;
    // The answer may come after this object is gone. alive_ goes with it, so the weak pointer
    // expires and the callback returns before it touches any member.
    std::weak_ptr<bool> alive = alive_;
    try {
        ResponseView->GetContent([this, alive](bool ok, const QByteArray& body) {
            if (alive.expired())
                return;
            if (!ok) {
                edgeUtilLog(QStringLiteral("Nie udało się pobrać treści odpowiedzi: ") + Request.Uri, nullptr);
                return;
            }
            ContentArrived(body);
        });
    } catch (const std::exception& e) {
        edgeUtilLog(QStringLiteral("Nie udało się pobrać treści odpowiedzi: ") + Request.Uri, &e);
    }
}

TwoxEdgeContent::~TwoxEdgeContent() = default;

void TwoxEdgeContent::ContentArrived(const QByteArray& Body)
{
    const TwoxEdgeMimeType kind = Response.Headers.Content.ContentKind;
    try {
        // In automatic mode PDF, zip, program and certificate kinds are saved when a file name is
        // given; CSV, XML and JSON are only kept as text.
        const bool toFile = Mode == eccSaveToFile
                            || (Mode == eccAutomatic && !FileName.isEmpty()
                                && (edgeKindIn(kind, 26, 27) || edgeKindIn(kind, 36, 52)));
        if (toFile && !FileName.isEmpty()) {
            QFile f(FileName);
            // A short write counts as a failure, and the throw then skips Text and OnContent as
            // well.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Body) != Body.size())
                throw Exception(QStringLiteral("Nie udało się zapisać pliku ") + FileName);
            // Closing flushes buffered bytes before ReadFileInfo looks at the file.
            f.close();
            ReadFileInfo(FileName, FileInfo);
        }
        // Decided apart from saving: JSON (9) in eccSaveToFile mode is both written and kept. Of
        // the certificate kinds, 45 and 50 to 52 are not taken as text here.
        const bool asText = Mode == eccKeepText
                            || ((Mode == eccAutomatic || Mode == eccSaveToFile)
                                && (edgeKindIn(kind, 6, 9) || edgeKindIn(kind, 41, 44) || edgeKindIn(kind, 46, 49)));
        if (asText)
            Text = NaglowkiHttpTekst(Body);
        if (OnContent)
            OnContent(this);
    } catch (const std::exception& e) {
        edgeUtilLog(QStringLiteral("Nie udało się przyjąć treści odpowiedzi: ") + Request.Uri, &e);
    }
}

#pragma once
// Shared pieces of the windows that use the browser on outside web applications: an HTML
// name/value table, the header records of a web exchange and the capture of one resource
// (request, response and, when wanted, its body as text or as a saved file).
#include "core/woxBaseObject.h"
#include "core/woxFileInfo.h"
#include "ui/web/woxEdge.h"

#include <QByteArray>
#include <functional>
#include <memory>

struct TwoxEdgeCellStyles {
    QString Name;
    QString Value;
};

// Lines "name=value" as table rows; names and values are escaped as text.
void TabelaHtml(const QStringList& Lines, const QString& TableStyle, const QString& RowStyle, QString& Html,
                const TwoxEdgeCellStyles& CellStyles);
// A response body taken byte for byte as single-byte text.
QString NaglowkiHttpTekst(const QByteArray& Bytes);

struct TwoxEdgeNavHeaderContent {
    QString ContentEncoding;
    QString ContentType;
    qint64 ContentLength = 0;
    TwoxEdgeMimeType ContentKind = mime_;
};

struct TwoxEdgeNavHeaderX {
    QString ETag;
    QString XCdn;
    QString IpPort;
    QString XIinfo;
    QString StrictTransportSecurity;
    QString SetCookie;
};

struct TwoxEdgeNavHeader {
    TwoxEdgeNavHeaderContent Content;
    QString Date;
    QString LastModified;
    TwoxEdgeNavHeaderX X;
};

struct TwoxEdgeContentRequest {
    QString Uri;
    QString Method;
    TwoxEdgeNavHeader Headers;
};

struct TwoxEdgeContentResponse {
    QString ReasonPhrase;
    int StatusCode = 0;
    TwoxEdgeNavHeader Headers;
};

void NavHeaderFromPairs(const TwoxEdgeHeaders& Pairs, TwoxEdgeNavHeader& Header);

// What a window hands over of one web exchange.
struct TwoxEdgeResourceRequest {
    QString Uri;
    QString Method;
    TwoxEdgeHeaders Headers;
};

class IwoxEdgeResponseView {
public:
    virtual ~IwoxEdgeResponseView() = default;
    virtual TwoxEdgeHeaders Headers() const = 0;
    virtual int StatusCode() const = 0;
    virtual QString ReasonPhrase() const = 0;
    // Asks for the body; Done may come later on the window thread. A failure raises or passes ok false.
    virtual void GetContent(std::function<void(bool Ok, const QByteArray& Body)> Done) = 0;
};

// Capture modes.
constexpr int eccAutomatic = 0;
constexpr int eccSaveToFile = 1;
constexpr int eccKeepText = 2;

class TwoxEdgeContent : public TWoxBaseObject {
    WOX_CLASS(TwoxEdgeContent, TWoxBaseObject)
public:
    TwoxEdgeContent();
    TwoxEdgeContent(const TwoxEdgeResourceRequest& Request, const QString& Dane, const QString& FileName, int Mode,
                    IwoxEdgeResponseView* ResponseView);
    ~TwoxEdgeContent() override;

    TwoxEdgeContentRequest Request;
    TwoxEdgeContentResponse Response;
    QString FileName;
    QString Text;
    TwoxFileInfo FileInfo;
    std::function<void(TwoxEdgeContent*)> OnContent;
    QString Dane;
    int Mode = eccAutomatic;
    bool BodyRequested() const { return bodyRequested_; }

    void ContentArrived(const QByteArray& Body);

private:
    bool bodyRequested_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

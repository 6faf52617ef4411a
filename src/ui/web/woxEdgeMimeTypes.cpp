/*
 * Translates between content kinds and their MIME type, file extension and short name, all held in
 * one constant table. The three FileKind functions go from a kind to a text through mimeRow, which
 * also covers values outside the table. MimeKindOf goes the other way, searching the MIME column
 * for the types named in a Content-Type value.
 */
#include "ui/web/woxEdgeMimeTypes.h"

#include <QStringList>

namespace {

// ext includes its leading dot and may have several parts, such as ".app.js".
struct MimeRow {
    const char* mime;
    const char* ext;
    const char* name;
};

// The numeric value of a TwoxEdgeMimeType is the row index, so rows must stay in the order of the
// enum. A surplus row does not compile, but a missing one leaves null texts at the end. Extensions
// repeat (".xml", ".mpeg", ".form"), so an extension alone does not identify a kind.
const MimeRow mimeRows[WoxEdgeMimeTypeCount] = {
    {"", "", "OTHER"},
    {"text/plain", ".txt", "TXT"},
    {"text/html", ".html", "HTML"},
    {"text/css", ".css", "CSS"},
    {"text/javascript", ".js", "JS"},
    {"application/javascript", ".app.js", "JS"},
    {"text/csv", ".csv", "CSV"},
    {"text/xml", ".xml", "XML"},
    {"application/xml", ".xml", "XML"},
    {"application/json", ".json", "JSON"},
    {"image/x-icon", ".ico", "ICO"},
    {"image/jpeg", ".jpeg", "JPEG"},
    {"image/png", ".png", "PNG"},
    {"image/gif", ".gif", "GIF"},
    {"image/webp", ".webp", "WEBP"},
    {"image/svg+xml", ".svg", "SVG"},
    {"audio/mpeg", ".mpeg", "MPEG"},
    {"audio/wav", ".wav", "WAV"},
    {"audio/ogg", ".audio.ogg", "AUDIO.OGG"},
    {"audio/aac", ".aac", "AAC"},
    {"audio/flac", ".flac", "FLAC"},
    {"video/mp4", ".mp4", "MP4"},
    {"video/webm", ".webm", "WEBM"},
    {"video/ogg", ".video.ogg", "VIDEO.OGG"},
    {"video/mpeg", ".mpeg", "MPEG"},
    {"video/x-msvideo", ".ms.video", "MS.VIDEO"},
    {"application/pdf", ".pdf", "PDF"},
    {"application/zip", ".zip", "ZIP"},
    {"application/gzip", ".gzip", "GZIP"},
    {"application/x-7z-compressed", ".7z", "7z"},
    {"application/vnd.rar", ".vnd", "VND"},
    {"application/java-archive", ".jar", "JAVA"},
    {"application/msword", ".doc", "DOC"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", ".xml.doc", "DOC"},
    {"application/x-www-form-urlencoded", ".form", "FORM"},
    {"multipart/form-data", ".form", "FORM"},
    {"application/octet-stream", ".exe", "EXE"},
    {"application/x-msdownload", ".ms.exe", "EXE"},
    {"application/exe", ".app.exe", "EXE"},
    {"application/win32-exe", ".win.exe", "EXE"},
    {"application/vnd.microsoft.portable-executable", ".vnd.exe", "EXE"},
    {"application/pkcs8", ".key", "P8.KEY"},
    {"application/pkcs10", ".csr", "P10.CSR"},
    {"application/pkix-cert", ".cer", "PKIX.CER"},
    {"application/pkix-crl", ".crl", "PKIX.CRL"},
    {"application/pkcs7-mime", ".p7c", "P7C"},
    {"application/x-x509-ca-cert", ".crt.der", "CA.CRT.DER"},
    {"application/x-x509-user-cert", ".user.crt", "USER.CRT"},
    {"application/x-pkcs7-crl", ".pkcs7.crl", "PKCS7.CRL"},
    {"application/x-pem-file", ".pem", "PEM"},
    {"application/x-pkcs12", ".pfx", "PFX"},
    {"application/x-pkcs7-certificates", ".p7b.spc", "P7B.SPC"},
    {"application/x-pkcs7-certreqresp", ".p7r", "P7R"},
};

// A value below 0 or past the last row falls back to row 0, which gives empty MIME and extension
// texts and the name "OTHER".
const MimeRow& mimeRow(TwoxEdgeMimeType kind)
{
    const int i = int(kind);
    return mimeRows[i >= 0 && i < WoxEdgeMimeTypeCount ? i : 0];
}

} // namespace

QString FileKindMimeType(TwoxEdgeMimeType Kind) { return QString::fromLatin1(mimeRow(Kind).mime); }
QString FileKindExtension(TwoxEdgeMimeType Kind) { return QString::fromLatin1(mimeRow(Kind).ext); }
QString FileKindName(TwoxEdgeMimeType Kind) { return QString::fromLatin1(mimeRow(Kind).name); }

// Case and blanks around each part are ignored. "Text/HTML; charset=utf-8" matches one row and
// gives the HTML kind; "text/html, text/plain" matches two within a single part and gives mime_,
// as does a type repeated in two parts or a value with no known type.
TwoxEdgeMimeType MimeKindOf(const QString& ContentType)
{
    // Every known type found anywhere in the value counts, so only an unambiguous value is
    // recognised.
    TwoxEdgeMimeType found = mime_;
    int count = 0;
    const QStringList pieces = ContentType.split(QLatin1Char(';'));
    for (const QString& raw : pieces) {
        const QString piece = raw.trimmed().toLower();
        if (piece.isEmpty())
            continue;
        // Starts at 1 because row 0 has an empty MIME text, which every string contains; counting
        // it would push each recognised value to two matches.
        for (int k = 1; k < WoxEdgeMimeTypeCount; ++k) {
            if (piece.contains(QLatin1String(mimeRows[k].mime))) {
                found = TwoxEdgeMimeType(k);
                ++count;
            }
        }
    }
    return count == 1 ? found : mime_;
}

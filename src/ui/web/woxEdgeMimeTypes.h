#pragma once
// The content kinds the browser windows recognise: MIME type, file extension and short name
// of each, and the kind named by a content-type header.
#include <QList>
#include <QString>

enum TwoxEdgeMimeType : int {
    mime_, mimeText, mimeHTML, mimeCSS, mimeJsText, mimeJsApp, mimeCSV, mimeXmlText, mimeXmlApp, mimeJSON,
    mimeImageIcon, mimeImageJpeg, mimeImagePNG, mimeImageGif, mimeImageWebp, mimeImageSvg,
    mimeAudioMpeg, mimeAudioWav, mimeAudioOgg, mimeAudioAAC, mimeAudioFlac,
    mimeVideoMP4, mimeVideoWebm, mimeVideoOgg, mimeVideoMpeg, mimeVideoMs,
    mimePDF, mimeZip, mimeGzip, mime7z, mimeVnd, mimeJava, mimeWordDoc, mimeWordXML, mimeFormEnc, mimeFormData,
    mimeExeBinary, mimeExeMS, mimeExeApp, mimeExeWin, mimeExeVND,
    mimeCertPkcs8, mimeCertPkcs10, mimeCertPkixCert, mimeCertPkixCrl, mimeCertPkcs7mime, mimeCertX509CaCert,
    mimeCertX509UserCert, mimeCertX509Pkcs7crl, mimeCertPEM, mimeCertX509pkcs12, mimeCertX509pkcs7certificates,
    mimeCertX509pkcs7certreqresp
};
constexpr int WoxEdgeMimeTypeCount = mimeCertX509pkcs7certreqresp + 1;
using TwoxEdgeMimeTypeArray = QList<TwoxEdgeMimeType>;

QString FileKindMimeType(TwoxEdgeMimeType Kind);
QString FileKindExtension(TwoxEdgeMimeType Kind);
QString FileKindName(TwoxEdgeMimeType Kind);
// The one kind a content-type value names; none or several give mime_.
TwoxEdgeMimeType MimeKindOf(const QString& ContentType);

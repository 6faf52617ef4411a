#pragma once
// Small HTML: the recurring snippets (links, bold, div and span), HTML back to plain text,
// URL parsing, e-mail, domain and IPv4 checks, colours, and the clipboard.
#include "core/woxTypes.h"

#include <QString>
#include <QVariantList>

// A colour of the Windows kind: red in the low byte, then green, then blue; a value with the
// high bit set names a system colour (its low byte is the system colour index).
using TColor = int32_t;

// ---- HTML snippets ----
QString HtmlBoldIf(const QString& Text, bool Flag);
QString BoldJoin(const QVariantList& Values);
QString HtmlItalic(const QString& Text);
QString HtmlElement(const QString& Style, const QVariantList& Values, bool AsDiv = false,
                    const QString& Class = QString());
QString HtmlNumberLink(int Number, const QString& Text);
QString HtmlLink(const QString& Scheme, const QString& Target, const QString& Caption = QString());
QString EmailHtmlLink(const QString& Email, bool IconFirst = false);
QString ToLabelHtml(const QString& Text);
QString CloseBoldNegativeRed(const QString& Text);
// Plain text for HTML: &, <, >, " and ' as entities. HtmlToTextInPlace reverses it.
QString HtmlEscape(const QString& Text);

// ---- HTML to plain text ----
void RemoveBetween(const QString& StartTag, const QString& EndTag, QString& Text);
void HtmlToTextInPlace(QString& Text);
QString HtmlToPlainText(const QString& Text);

// ---- Clipboard ----
// False when the program has no GUI application object.
bool CopyToClipboard(const QString& Text, bool Raw = false);
QString ClipboardTextOr(const QString& Default = QString());

// ---- Links and addresses ----
struct TExtractUri {
    bool IsBlob = false;
    bool Valid = false;
    bool OwnDomain = false;
    // 0 none or another scheme, 1 "wox:", 2 http, 3 https, 4 ftp, 5 ftps, 6 data
    unsigned char Scheme = 0;
    QString UserInfo;
    QString Host;
    QString Port;
    QString Path;
    QString Query;
    QString Fragment;
    QString Description;
};
// The maker's own web domains: a host is own when it is one of them or a subdomain of one.
const QStringList& OwnWebDomains();
// Flags: 1 accepts other schemes, 2 fills Description. Returns R.Valid.
bool ParseUri(const QString& Text, int Flags, TExtractUri& R);
QString UriSchemeName(int Scheme);
QString UriHost(const QString& Text);
QString UriPath(const QString& Text);
bool IsValidEmail(const QString& Text);
bool IsValidDomain(const QString& Text);
bool IsIPv4Address(const QString& Text);

// ---- Colours ----
QString ColorToHtml(TColor Color);
// "#RRGGBB"; throws Exception for any other text.
TColor HtmlToColor(const QString& Text);
TColor ColorDivide(TColor Color, Currency Factor, Currency MaxFactor = Currency());
TColor ColorMultiply(TColor Color, Currency Factor);
TColor ColorBlend(TColor Color1, TColor Color2, Currency T);
// A system colour resolved to its RGB value from the application palette; others unchanged.
TColor ResolveSystemColor(TColor Color);

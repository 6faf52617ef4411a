#pragma once
// The bound on attributes per element of XML read from outside, checked on the document's text
// before any parser sees it. Parsers (libxml2, QXmlStreamReader) compare each attribute of an
// element with the ones before it, so their work grows with the square of an element's count:
// 100 000 attributes on one element keep them busy for minutes. No document the program reads
// needs more than a few, so an element over the bound refuses the document, with the reason.
//
// The text is scanned as the parsers find its encoding from its first bytes (UTF-8 and the
// other 8-bit encodings, UTF-16 and UTF-32 in either order, EBCDIC). Attributes defaulted by a
// document type's own declarations, and elements inside its entities, count as well: the
// declarations inside a document type may hold no more quoted values, assignments and
// references than one element may hold attributes.
#include <QByteArray>
#include <QString>

inline constexpr int NajwiecejAtrybutowXML = 256;

// Empty when Data keeps within the bound, else why it is refused (naming the element and its
// line).
QString PrzekroczoneGraniceXML(const QByteArray& Data);
QString PrzekroczoneGraniceXML(const QString& Text);
// Raises Exception with that reason; Plik, when given, is named in it.
void SprawdzGraniceXML(const QByteArray& Data, const QString& Plik = QString());
void SprawdzGraniceXML(const QString& Text, const QString& Plik = QString());

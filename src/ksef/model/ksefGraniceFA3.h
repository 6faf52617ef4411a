#pragma once
// The bounds of an FA(3) document, checked on its bytes before any parser sees them: no invoice
// larger than KSeF takes, no text longer than the schema allows. A document past them is refused
// with a Polish message, so a hostile file never reaches the XML parser (nor its memory) whole.
#include <QByteArray>
#include <QString>

// KSeF takes no invoice above 3 000 000 bytes (with attachments; 1 000 000 without).
inline constexpr qint64 MaksRozmiarFA3 = 3000000;
// The longest text the schema allows: TTekstowy, 3500 characters.
inline constexpr int MaksTekstuFA3 = 3500;

// Raises Exception with a Polish message when a file of Rozmiar bytes cannot be an FA(3);
// Plik names it in the message.
void SprawdzRozmiarFA3(qint64 Rozmiar, const QString& Plik = QString());
// The size, the attributes of each element (woxGraniceXML), then every element text and
// attribute value: its length counts characters, an
// entity or character reference as one, with surrounding blanks left out and inner runs of
// blanks as one (so no text the schema accepts is refused). Raises with the line of the text.
void SprawdzGraniceFA3(const QByteArray& Xml, const QString& Plik = QString());

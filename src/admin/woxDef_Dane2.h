#pragma once
// A party record that writes its own published fields as XML elements and reads them back:
// the client data of the X1 store XML export. Its stream form is the ordinary party record;
// the XML travels through the stream only by the two explicit calls below.
//
//     TDane2 d; d.AssignFrom(klient);
//     d.ZapiszPola(element);             // <NIP>123</NIP>, <Firma>...</Firma>, ...
//     d.WczytajXML(text);                // fields the text does not name are cleared
#include "core/woxDane.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TXmlNode;
class TwoxBaseStream;
struct TPropInfo;

// Type id of the class registry; the record has no store.
inline constexpr quint16 TDane2TypeId = 4029;

class TDane2 : public TDane {
    WOX_CLASS(TDane2, TDane)
public:
    explicit TDane2(int mode = 1, TwoxSimpleObject* owner = nullptr);
    ~TDane2() override;

    // The published fields of a party that can be read and written, in record order.
    static const QList<const TPropInfo*>& Pola();

    // name=value, one line per field whose written form is not empty.
    QStringList ListaPol() const;
    // A child element per non-empty (after trimming) field.
    void ZapiszPola(TXmlNode* element) const;
    // A document whose root and its one child are named "TDane2".
    QString DoXML() const;
    // Malformed text throws Exception with a Polish message.
    void WczytajXML(const QString& text);
    void WczytajWezel(TXmlNode* node);
    void WyzerujPola(const QList<const TPropInfo*>& fields);

    void ZapiszXMLDoStrumienia(TwoxBaseStream& stream) const;
    void WczytajXMLZeStrumienia(TwoxBaseStream& stream);
};

// Registers the class under its type id (once per process).
void ZarejestrujDane2();

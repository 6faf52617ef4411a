#pragma once
// Any object as an XML document: one element named by its class, one child per published
// property, nested elements for owned objects and list items and, for stored records, a
// header with the record's identity, marker, store and index entry. The same module reads
// such a document back into the published properties.
//
// Secrets (logins, passwords, tokens) are never written, anonymised or not. Anonymising also
// leaves out personal data: remarks, party data, attachments and any text that holds the
// client's name, address, e-mail or identity numbers.
#include "core/woxXmlDoc.h"

#include <QIODevice>
#include <QString>
#include <functional>

class TObject;
class TwoxObjectList;

class TsdXmlObjectWriter {
public:
    bool Anonymize = false;
    bool IncludeBase64 = false;
    // Writes the object's parts into Node; IsRoot: Node is the document's root element.
    void WriteObjectElement(TXmlNode* Node, TObject* Object, bool IsRoot);
    void WriteRecordHeader(TXmlNode* Node, TObject* Record, bool IsRoot);
    void WritePropertyElements(TXmlNode* Node, TObject* Object);
};

class TsdXmlObjectReader {
public:
    // Reads the published properties (and list items) of Object from Node; false when a list
    // item of an unknown class was met.
    bool ReadObjectElement(TXmlNode* Node, TObject* Object);
};

// False when the document could not be made or written (the error box was shown).
bool SaveObjectXmlStream(TObject* Object, QIODevice& Stream, TObject* Parent, bool Anonymize, bool IncludeBase64);
// A document that could not be made leaves the file as it was and cancels silently (EAbort).
void SaveObjectXmlFile(TObject* Object, const QString& FileName, TObject* Parent);
void SaveObjectXmlNode(TObject* Object, TXmlNode* Node, TObject* Parent, bool Anonymize, bool IncludeBase64);
QString ObjectToXmlString(TObject* Object, TObject* Parent, bool IncludeBase64, bool Anonymize);
// The element tree of the document, as SaveObjectXmlStream writes it (throws on failure).
void BuildObjectXmlDocument(TObject* Object, TXmlDocument& Document, bool Anonymize, bool IncludeBase64);

bool LoadObjectXmlFile(TObject* Object, const QString& FileName, TObject* Parent);
bool LoadObjectXmlStream(TObject* Object, QIODevice& Stream, TObject* Parent);
bool LoadObjectXmlNode(TObject* Object, TXmlNode* Node, TObject* Parent);

// A property name that holds a login, password, token or access code (PIN).
bool IsSecretPropertyName(const QString& name);

// What the store and the shell give the writer: the program's name and version for the
// header comment, and the store an extra-file store belongs to.
extern std::function<QString()> ObjectXmlProgramHook;
extern std::function<QString(const TwoxObjectList& store)> ObjectXmlArchiveOfHook;

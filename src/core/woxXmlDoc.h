#pragma once
// The XML document model of the path-addressed files and of the object XML: elements with
// a text value, ordered attributes and child elements; a prolog of declaration, comments and
// document type. Parsing goes through libxml2 with no network, no DTD loading and no entity
// expansion, so a file from outside cannot reach other files or hosts; its text is checked
// against the bound on attributes per element first (woxGraniceXML).
//
// Written readable, every element stands on its own line indented by TABs and an element
// without content gets a separate closing tag; written compact, nothing is added.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TXmlNode {
public:
    explicit TXmlNode(const QString& name, TXmlNode* parent = nullptr) : Name(name), parent_(parent) {}
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    QString Name;
    QString Value;

    TXmlNode* Parent() const { return parent_; }
    int ElementCount() const { return int(children_.size()); }
    TXmlNode* Elements(int index) const { return children_[size_t(index)].get(); }
    // Appends a new child element.
    TXmlNode* NodeNew(const QString& name);
    // The first child of that name (ignoring case unless caseSensitive); nullptr when none.
    TXmlNode* FindChild(const QString& name, bool caseSensitive = false) const;
    void RemoveChild(TXmlNode* child);
    // This element and every element below it.
    int TreeNodeCount() const;

    int AttributeCount() const { return int(attributes_.size()); }
    QString AttributeName(int index) const { return attributes_[index].first; }
    QString AttributeValue(int index) const { return attributes_[index].second; }
    bool HasAttribute(const QString& name) const;
    // Attribute names match ignoring case; empty when missing.
    QString AttributeByName(const QString& name) const;
    // Replaces the value of an existing attribute, else appends one.
    void SetAttribute(const QString& name, const QString& value);
    // Appends one the caller knows is not there yet (under any case of its letters).
    void AppendAttribute(const QString& name, const QString& value) { attributes_.append({name, value}); }

    // "/" + the names of the ancestors and this element joined by "/".
    QString FullPath() const;
    // Number of ancestors.
    int Depth() const;
    // Every element of this subtree in document order (this one first).
    void Collect(QList<TXmlNode*>& out);

private:
    TXmlNode* parent_;
    std::vector<std::unique_ptr<TXmlNode>> children_;
    QList<QPair<QString, QString>> attributes_;
};

class TXmlDocument {
public:
    TXmlDocument();

    bool HasDeclaration = true;
    QString Version = QStringLiteral("1.0");
    QString Encoding = QStringLiteral("utf-8");
    QStringList Comments;      // comments before the root, in order
    QString DocTypeName;       // empty: no document type node
    bool Readable = true;

    TXmlNode* Root() const { return root_.get(); }
    // A new empty root element of that name (the old one is dropped).
    TXmlNode* NewRoot(const QString& name);
    void Clear();

    // Throws Exception with a Polish message naming the line when the text is not XML.
    void LoadFromBytes(const QByteArray& data);
    void LoadFromFile(const QString& fileName);
    QByteArray SaveToBytes() const;
    // Written whole through a temporary file; throws Exception on failure.
    void SaveToFile(const QString& fileName) const;

private:
    std::unique_ptr<TXmlNode> root_;
};

// One element and its subtree as text (UTF-8).
QByteArray XmlElementText(const TXmlNode& node, bool readable);
// A name that can stand as an XML element or attribute name.
bool IsValidXmlName(const QString& name);
// The options every parse of outside XML uses (libxml2 parser flags).
int SafeXmlParseOptions();
// The largest XML document the program reads: a larger file is refused before its bytes are read,
// with a message naming the limit (libxml2 takes a size as int, so nothing larger may reach it).
constexpr qint64 NajwiekszyDokumentXML = qint64(512) << 20;
// Raises that message when Rozmiar is over the limit; Plik names the file in it when given.
void SprawdzRozmiarXML(qint64 Rozmiar, const QString& Plik = QString());
QString ZaDuzyXMLText(qint64 Rozmiar);
// The bytes of an XML file named from outside, read as CzytajPlikZewnetrzny reads them (a
// regular file only, never more than the limit): raises Exception with a Polish message
// naming the file otherwise.
QByteArray CzytajPlikXML(const QString& fileName);
// The same, with the reason given back instead of raised: false and Why set when refused.
bool CzytajPlikXML(const QString& fileName, QByteArray& data, QString& why);

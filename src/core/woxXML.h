#pragma once
// Small XML files addressed by paths ("/Firma/NIP"), the path reading of any parsed document,
// and the binding of the XML validation library.
//
// Paths: one that begins with "/" names elements from the top; its first step is a child of
// the root element. A bare name matches an element of that name anywhere. Names match
// ignoring case.
#include "core/woxTypes.h"
#include "core/woxXmlDoc.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TWoxBaseObject;

// ---- Validation ----
bool LoadXmlLib(bool RaiseOnFail);
bool XmlLibAvailable(bool RaiseOnFail);
// True when the file is valid against the schema of its root's namespace. A missing file is
// reported (error box, then the silent cancel). The findings of a failed validation are in
// XmlValidationFindings. With Pokaz the user hears the answer, valid or not: XmlValidatedHook
// when an area set one, else the plain message of WynikWalidacjiXmlText; a caller that reports
// the result in words of its own passes false.
bool ValidateXmlFile(const QString& FileName, bool Pokaz = true);
// The answer of a validation as the user reads it: the file, valid or not, and at most ten
// findings, each put in the caller's words by Opis when given.
QString WynikWalidacjiXmlText(const QString& FileName, bool valid, const QStringList& findings,
                              const std::function<QString(const QString&)>& Opis = {});
qint32 XmlLibVersion();
// Folders the validation searches for schemas (the JPK and e-invoice areas add theirs).
void AddXmlSchemaFolder(const QString& Folder);
QStringList XmlValidationFindings();
extern std::function<void(const QString& fileName, bool valid, const QStringList& findings)> XmlValidatedHook;
// What the application gives the library: its title (the icon has no counterpart here).
extern std::function<QString()> XmlAppTitleHook;

// ---- Path-addressed document ----
class TwoxXML {
public:
    explicit TwoxXML(const QString& FileName = QString());
    // Saves pending writes; a failure is shown, never thrown.
    ~TwoxXML();
    TwoxXML(const TwoxXML&) = delete;
    TwoxXML& operator=(const TwoxXML&) = delete;

    void Open(const QString& FileName);
    void WriteValue(const QString& Path, const QString& Value);
    QString ReadValue(const QString& Path);
    void Save();

    TXmlDocument& Document() { return doc_; }
    QString FileName() const { return fileName_; }
    int PendingWrites() const { return writes_; }

private:
    void makeEmpty();

    TXmlDocument doc_;
    QString fileName_;
    int writes_ = 0;
};

void XmlWriteByPath(TXmlDocument* Document, const QString& Path, const QString& Value);
QString XmlReadByPath(TXmlDocument* Document, const QString& Path, bool Strict = false);
// Index -1: the values (or AttrName attributes) of all matches joined by CR LF.
QString XmlReadAll(TXmlDocument* Document, const QString& Path, int Index, const QString& AttrName = QString());
TXmlNode* XmlFindSingle(TXmlDocument* Document, const QString& Path, QList<TXmlNode*>* List = nullptr);
TXmlNode* XmlPathNode(TXmlDocument* Document, const QString& Path);

// The last child named exactly Name.
// ---- Party record ----
// The party element (named Name) as a child of Node, from the party's published properties.
// Short: only GUID, ID, the name and the trade defaults.
TXmlNode* DaneToXml(TXmlNode* Node, TWoxBaseObject* Dane, const QString& Name, bool Short);
// The party element "Dane" as a compact XML document without declaration.
QString DaneXmlText(TWoxBaseObject* Dane);
// The shipping address block of a party other than TDane (TDane's own blocks are used for it).
extern std::function<QString(const TWoxBaseObject& dane)> DaneShippingLinesHook;

QString XmlChildValue(TXmlNode* Node, const QString& Name, const QString& AttrName = QString(), bool Flag = false);
bool XmlChildBool(TXmlNode* Node, const QString& Name, const QString& AttrName = QString());
Currency XmlChildMoney(TXmlNode* Node, const QString& Name, const QString& AttrName = QString());
TDateTime XmlChildDate(TXmlNode* Node, const QString& Name, const QString& AttrName = QString());

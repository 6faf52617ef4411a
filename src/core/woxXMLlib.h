#pragma once
// The XML validation library: validates a file against the XSD schema of its root element's
// namespace, found among the registered schema folders. Each folder's catalog.xml (when
// present) maps the schemas' absolute imports to local copies; nothing is ever fetched.
// The binding in woxXML calls these; nothing else should.
#include <QString>
#include <QStringList>

// The library's version as a date number yyyymmdd.
constexpr qint32 XmlLibBuildVersion = 20260101;

bool woxXML_Waliduj(const QString& FileName);
qint32 woxXML_Ver();
void woxXML_SetIcon(const void* Icon);
void woxXML_SetAppName(const QString& Name);

// The folder holding the program's own official schemas (FA(3), KSeF, JPK, ZUS, VAT-UE, VIES),
// searched after the added folders; empty when it could not be written.
QString woxXML_SchemaFolder();
// Adds a folder searched (with its subfolders) for schemas.
void woxXML_AddSchemaFolder(const QString& Folder);
// The findings of the last validation, one per line ("linia N: ...").
QStringList woxXML_LastFindings();

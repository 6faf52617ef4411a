#pragma once
// Print templates: finding a template file (the user's overlay first, then the program
// folder and its "wzorce" folder, then the templates built into the program; variants "name@suffix.wox"; the user's own copy
// "mój_name.wox"), and filling it with a field list of NAME=VALUE lines.
#include <QString>
#include <QStringList>

class TCustomWoxStrings;

// The per-user folder searched before the read-only program folder: the user's own template
// copies and variants live here (made when missing).
QString FolderWzorcowUzytkownika();
// The folders searched for a template, in order.
QStringList FolderyWzorcow();
// The resource folders of the templates built into the program, searched after those folders
// (":/wzorce/" first); a file of the same name in a folder hides the built-in one.
QStringList FolderyWzorcowWbudowanych();

// Where the last field list of a template is kept: the identity's own folder (the values hold
// personal data), else the user's overlay; the file is readable by the user only.
QString PlikPolWzorca(const QString& TemplatePath);
// The last field list of a template (empty when none was kept).
void CzytajPolaWzorca(const QString& TemplatePath, TCustomWoxStrings& Fields);

// Finds the template (IsPath: Template is the full path), fills it and returns the text; an
// empty text when anything failed, after the failure was shown.
QString WypelnijWzorzec(const QString& Template, const TCustomWoxStrings& Fields, bool IsPath);
// Whether a template of that file name is in one of the template folders or built into the
// program.
bool JestWzorzec(const QString& FileName);
// The path WypelnijWzorzec would read (pick dialog included); raises on failure.
QString ZnajdzPlikWzorca(const QString& Template, bool IsPath);
// Fills a template text the caller already holds.
QString PodstawPolaWzorca(const QString& TemplateText, const TCustomWoxStrings& Fields);

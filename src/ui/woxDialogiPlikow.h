#pragma once
// The window library's file and folder choosers behind FileDialogHook (core/woxFileInfo.h):
// open, save as and folder, with the filters in the "name|mask|name|mask" form.
#include "core/woxFileInfo.h"

#include <QString>

#include <optional>

class QFileDialog;

void UzyjDialogowPlikow();
// The chooser a request asks for, shown modally; the chosen path, or nothing on Cancel. A save
// adds the request's default extension to a name typed without one and, with createPrompt, asks
// before a file that does not exist yet is made.
std::optional<QString> PokazDialogPliku(const TFileDialogRequest& r);
// The file list's dates in Polish ("5.06.2026 10:00") whatever the system's locale: the list
// would otherwise show them as the C locale writes them.
void PolskieDatyDialogu(QFileDialog& dialog);
// "Pliki PDF|*.pdf;*.PDF|Wszystkie|*.*" in Qt's form: "Pliki PDF (*.pdf *.PDF);;Wszystkie (*.*)".
QString FiltrDialoguQt(const QString& filtr);

#pragma once
// Qt's own texts (standard buttons, file and colour dialogs, the context menu of an edit) in
// Polish, for both programs. The texts come from Qt's translation of qtbase
// (qt6-translations-l10n).

// Installs the translation into the running application once; false when it is not there.
bool InstallPolishQtTranslations();

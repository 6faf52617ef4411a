#pragma once
// What the template list window does with the files, kept apart from the window: the list of
// installed templates (a user's own copy hides the template it copies), the list items with
// their hidden path, variants made and deleted, and an edited text saved. The program folder
// is read-only: variants, copies and edited texts go to the user's overlay.
#include <QString>
#include <QStringList>

// Every "*wzorzec*.wox" in the folders and their subfolders, sorted; a template is left out
// when a "moj_" (or "mój_") copy of it is listed.
QStringList PlikiListyWzorcow(const QStringList& Folders);
// The folders the window lists: the user's overlay, the program folder, then the templates
// built into the program.
QStringList FolderyListyWzorcow();

// "name<Z>path</Z>": the file name without "wzorzec_" and ".wox", the path hidden.
QString PozycjaListyWzorcow(const QString& Path);
// The path of an item ("" without a hidden part).
QString SciezkaPozycjiWzorcow(const QString& Item);
// An item as shown: without its hidden part.
QString TekstPozycjiWzorcow(const QString& Item);

// The variant's file name: the template's name without ".wox" and before its first "@",
// then "@", the suffix and ".wox".
QString NazwaWariantuWzorca(const QString& Path, const QString& Suffix);
// Copies the template to its variant in the overlay, never overwriting; raises "Taki wariant
// już istnieje." for an existing one. Returns the variant's path.
QString PrzygotujWariantWzorca(const QString& Path, const QString& Suffix);
// Deletes a variant; a path without "@" raises "Ten plik nie może zostać usunięty."
void UsunWariantWzorca(const QString& Path);
// Saves an edited template text (Windows-1250, CR LF). A file of the overlay keeps its old
// text as "kopia <name>" (when no such copy exists yet) and takes the new one; a template
// that is no variant also gets the text as the user's own copy "moj_<name>" in the overlay,
// which printing then reads in its place. Returns the files written.
QStringList ZapiszTrescWzorca(const QString& Path, const QString& Text);

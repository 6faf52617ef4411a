#pragma once
// The program's start password: asked when the main window is made. It is only ever checked,
// so the program's ini file keeps a salted hash of it ("Pwd" in the program's section).
#include <QString>

bool JestHasloProgramu();
// True for the right password (and when no password is set). A value an older version left
// scrambled is checked once and replaced by its hash.
bool SprawdzHasloProgramu(const QString& Haslo);
// An empty text removes the password.
void UstawHasloProgramu(const QString& Haslo);

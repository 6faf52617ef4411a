#pragma once
// Ini files in the Windows format with the program's quoting rules, the program's own ini
// file and the identity's "wox.ini", and values kept per identity both in the registry key
// Software\WOX\Tożsamości\<identity>\<section> and in the identity's ini file.
#include <QString>
#include <functional>

class TCustomWoxStrings;

// What the ini files need of the application object; the shell fills these at start.
struct TIdentityHooks {
    std::function<QString()> IdentityName;     // empty: no identity chosen
    std::function<QString()> IdentityFolder;   // the current identity's folder
    std::function<QString()> ProgramWebId;     // names the program's ini file; empty: the file's own name
};
extern TIdentityHooks IdentityHooks;

QString CurrentIdentityName();
// The current identity's folder with a trailing separator; empty without an identity.
QString CurrentIdentityFolder();

// ---- Generic ini access ----
QString IniReadString(const QString& FileName, const QString& Section, const QString& Key, const QString& Default);
void IniWriteString(const QString& FileName, const QString& Section, const QString& Key, const QString& Value);
void IniReadSections(const QString& FileName, TCustomWoxStrings& Strings);
void IniReadSectionKeys(const QString& FileName, const QString& Section, TCustomWoxStrings& Strings);

// The quoting rules applied to every value read or written.
QString IniUnquoteValue(const QString& Value);
QString IniQuoteValue(const QString& Value);
// Escapes of identity values in the identity ini file.
QString IniEscape(const QString& Value);
QString IniUnescape(const QString& Value);
// "1", "true", "tak" or "yes" in any letter case.
bool IniTextToBool(const QString& Text);

// ---- The program's ini file ----
QString ProgramExeName();
QString ProgramIniFileName();   // computed once per run
QString ProgramIniReadString(const QString& Section, const QString& Key, const QString& Default);
void ProgramIniWriteString(const QString& Section, const QString& Key, const QString& Value);
int ProgramIniReadInt(const QString& Section, const QString& Key, int Default);
bool ProgramIniReadBool(const QString& Section, const QString& Key, bool Default);

// ---- Identity-scoped values ----
QString IdentityIniFileName();
QString IdentityRegistryKey(const QString& Section);
QString IdentityValueRead(const QString& Section, const QString& Key, const QString& Default);
int IdentityValueReadInt(const QString& Section, const QString& Key, int Default);
bool IdentityValueReadBool(const QString& Section, const QString& Key, bool Default);
void IdentityValueWrite(const QString& Section, const QString& Key, const QString& Value);
void IdentityValueWriteBool(const QString& Section, const QString& Key, bool Value);
// A secret kept per identity: stored sealed; a value left scrambled by older versions is read
// once and sealed again.
QString IdentitySecretRead(const QString& Section, const QString& Key);
void IdentitySecretWrite(const QString& Section, const QString& Key, const QString& Value);

// Forgets the program ini file name kept for the run (tests change the program file).
void ResetProgramIniFileName();

#pragma once
// Spelling of Polish texts. Hunspell with the system's pl_PL dictionary does the checking;
// the findings keep the form of the program: the stretch, the proposed action and, for a
// sure replacement, the replacement.
#include <QList>
#include <QString>
#include <QStringList>

struct FunkcjeHunspell;
struct Hunhandle;

// Corrective actions of a finding.
constexpr int scaNone = 0;
constexpr int scaGetSuggestions = 1;
constexpr int scaReplace = 2;
constexpr int scaDelete = 3;

class TSpellingError {
public:
    quint32 StartIndex = 0;   // in characters of the checked text, from 0
    quint32 Length = 0;
    QString Replacement;      // only for scaReplace
    int CorrectiveAction = scaNone;
};

class TWindowsSpellChecker {
public:
    TWindowsSpellChecker();
    ~TWindowsSpellChecker();
    TWindowsSpellChecker(const TWindowsSpellChecker&) = delete;
    TWindowsSpellChecker& operator=(const TWindowsSpellChecker&) = delete;

    static QString Language() { return QStringLiteral("pl-PL"); }
    // Where dictionaries are looked for (".aff" and ".dic" named like pl_PL); WOX_HUNSPELL_PATH
    // (folders separated by ":") comes first when set.
    static QStringList DictionaryFolders;

    // Finds the installed dictionaries once; later calls keep what was found.
    void GetFactory();
    QString SupportedLanguages();
    bool PolishSupported();
    // The checker for the language; a missing language stops with "Nie ma języka pl-PL", a
    // missing Hunspell library with the package to install.
    Hunhandle* GetChecker();
    // Appends one finding per misspelt or repeated word, in text order; the caller owns them.
    void Check(const QString& Text, QList<TSpellingError*>& Errors);

private:
    bool factoryReady_ = false;
    QStringList languages_;            // tags "pl-PL"
    QStringList languageFiles_;        // base path of each language's files, without extension
    const FunkcjeHunspell* hunspell_ = nullptr;
    Hunhandle* checker_ = nullptr;
    QByteArray encoding_;
};

QString SpellingActionText(const TSpellingError& Error);

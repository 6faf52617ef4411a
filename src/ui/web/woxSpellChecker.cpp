/*
 * Splits a text into words, asks Hunspell about each one that holds a letter, and turns repeats
 * and misspellings into findings. Check gets its handle from GetChecker, which on first use has
 * GetFactory scan the dictionary folders, then opens the language's file pair and notes its
 * character set. Texts are UTF-16 here while Hunspell takes bytes in the dictionary's own set, so
 * words and suggestions pass through spellConvert in opposite directions. The folder scan, the
 * handle and encoding_ are kept for the life of the checker.
 */
#include "ui/web/woxSpellChecker.h"

#include "core/woxDefs.h"
#include "ui/web/woxBibliotekaHunspell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <iconv.h>

// The order counts: when two folders hold the same language, the earlier one wins. GetFactory
// reads the list once per checker, so a change after that does not reach an instance already in
// use.
QStringList TWindowsSpellChecker::DictionaryFolders = {
    QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"), QStringLiteral("/usr/share/myspell")};

namespace {

// Returns an empty array both when iconv does not know the pair of sets and when the text cannot
// be converted. Check reads an empty result as a misspelt word without suggestions.
QByteArray spellConvert(const QByteArray& from, const QByteArray& to, const QByteArray& text)
{
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return text;
    iconv_t cd = iconv_open(to.constData(), from.constData());
    if (cd == iconv_t(-1))
        return QByteArray();
    QByteArray in = text;
    // Four bytes for each input byte, plus some slack, leave room for growth. iconv lowers outLeft
    // as it writes: "żaba" is 5 bytes in UTF-8, so the buffer has 36; in ISO-8859-2 it takes 4,
    // outLeft ends at 32, and the result is cut to 36 - 32 = 4.
    QByteArray out(text.size() * 4 + 16, '\0');
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1))
        return QByteArray();   // a word the dictionary's character set cannot hold
    out.resize(out.size() - int(outLeft));
    return out;
}

// Dictionary files are named like pl_PL while Language() gives pl-PL; without this step the two
// would not match.
QString spellTagOf(const QString& baseName)
{
    QString tag = baseName;
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    return tag;
}

} // namespace

TWindowsSpellChecker::TWindowsSpellChecker() = default;
TWindowsSpellChecker::~TWindowsSpellChecker()
{
    // A set checker_ implies a set hunspell_, because GetChecker creates the handle only after the
    // library was obtained.
    if (checker_)
        hunspell_->Hunspell_destroy(checker_);
}

void TWindowsSpellChecker::GetFactory()
{
    if (factoryReady_)
        return;
    // Set before the scan, so a scan that finds nothing is not repeated either; a dictionary
    // installed later is seen only by a new checker.
    factoryReady_ = true;
    QStringList folders;
    const QString env = qEnvironmentVariable("WOX_HUNSPELL_PATH");
    if (!env.isEmpty())
        folders << env.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders << DictionaryFolders;
    for (const QString& folder : folders) {
        const QFileInfoList affs = QDir(folder).entryInfoList({QStringLiteral("*.aff")}, QDir::Files, QDir::Name);
        for (const QFileInfo& aff : affs) {
            const QString base = aff.absolutePath() + QLatin1Char('/') + aff.completeBaseName();
            // Hunspell needs both files, so a lone .aff does not count as a language.
            if (!QFileInfo::exists(base + QStringLiteral(".dic")))
                continue;
            const QString tag = spellTagOf(aff.completeBaseName());
            // The first folder to offer a tag keeps it, which is how a folder from
            // WOX_HUNSPELL_PATH overrides a system one.
            if (languages_.contains(tag, Qt::CaseInsensitive))
                continue;
            // The two lists grow together: GetChecker uses the index of a tag to pick its base
            // path.
            languages_ << tag;
            languageFiles_ << base;
        }
    }
}

QString TWindowsSpellChecker::SupportedLanguages()
{
    GetFactory();
    return languages_.join(QLatin1Char(','));
}

// Tells only that the dictionary files were found; the Hunspell library is not loaded for the
// answer.
bool TWindowsSpellChecker::PolishSupported()
{
    GetFactory();
    return languages_.contains(Language(), Qt::CaseInsensitive);
}

Hunhandle* TWindowsSpellChecker::GetChecker()
{
    if (checker_)
        return checker_;
    GetFactory();
    int index = -1;
    // There is no early exit, but GetFactory drops duplicate tags, so at most one entry matches.
    for (int i = 0; i < languages_.size(); ++i)
        if (languages_[i].compare(Language(), Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        MsgErrorAbortJoin({QStringLiteral("Nie ma języka"), Language()});
    const QByteArray base = QFile::encodeName(languageFiles_[index]);
    const QByteArray aff = base + ".aff";
    const QByteArray dic = base + ".dic";
    QString blad;
    hunspell_ = BibliotekaHunspell(&blad);
    if (!hunspell_)
        MsgErrorAbort(blad);
    checker_ = hunspell_->Hunspell_create(aff.constData(), dic.constData());
    const char* encoding = checker_ ? hunspell_->Hunspell_get_dic_encoding(checker_) : nullptr;
    encoding_ = QByteArray(encoding ? encoding : "");
    // A handle that names no character set is of no use, since words could not be encoded for it.
    // It is destroyed and checker_ cleared before the error stops the call; otherwise a later call
    // would return the dead handle and the destructor would free it again.
    if (encoding_.isEmpty()) {
        if (checker_)
            hunspell_->Hunspell_destroy(checker_);
        checker_ = nullptr;
        MsgErrorAbortJoin({QStringLiteral("Błąd techniczny - nie ma języka"), Language()});
    }
    return checker_;
}

void TWindowsSpellChecker::Check(const QString& Text, QList<TSpellingError*>& Errors)
{
    Hunhandle* h = GetChecker();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, Text);
    qsizetype start = 0;
    QString previous;
    qsizetype previousEnd = -1;
    // Boundaries fall at both ends of a word, so start has to move at each of them, not just after
    // words. In "Ala ma" they come at 3, 4 and 6: the words are 0 to 3 and 4 to 6, and the blank
    // from 3 to 4 is skipped because 4 does not end an item.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            const QString word = Text.mid(start, end - start);
            bool hasLetter = false;
            for (const QChar c : word)
                hasLetter = hasLetter || c.isLetter();
            // Numbers and punctuation are not checked and do not become the previous word. They
            // still break a repeat: in "dom 5 dom" the gap " 5 " is not blank.
            if (hasLetter) {
                const QByteArray encoded = spellConvert("UTF-8", encoding_, word.toUtf8());
                // A repeated word with only blanks between is one to delete.
                const bool repeated = previousEnd >= 0 && word.compare(previous, Qt::CaseInsensitive) == 0
                                      && Text.mid(previousEnd, start - previousEnd).trimmed().isEmpty();
                // A repeat is tested before spelling, so a misspelt word written twice gets a
                // deletion for its second copy. For "na na" the finding starts at 3 with length 2;
                // the blank before it is not included.
                if (repeated) {
                    auto* e = new TSpellingError;
                    e->StartIndex = quint32(start);
                    e->Length = quint32(word.size());
                    e->CorrectiveAction = scaDelete;
                    Errors.append(e);
                } else if (encoded.isEmpty() || !hunspell_->Hunspell_spell(h, encoded.constData())) {
                    auto* e = new TSpellingError;
                    e->StartIndex = quint32(start);
                    e->Length = quint32(word.size());
                    char** suggestions = nullptr;
                    const int count = encoded.isEmpty() ? 0 : hunspell_->Hunspell_suggest(h, &suggestions, encoded.constData());
                    // One suggestion only is a sure correction; more (or none) leave the choice to the user.
                    if (count == 1) {
                        e->CorrectiveAction = scaReplace;
                        e->Replacement = QString::fromUtf8(spellConvert(encoding_, "UTF-8", QByteArray(suggestions[0])));
                    } else {
                        e->CorrectiveAction = scaGetSuggestions;
                    }
                    // Hunspell allocated the list, so it has to free it, and only after the
                    // replacement was copied out above.
                    if (suggestions)
                        hunspell_->Hunspell_free_list(h, &suggestions, count);
                    Errors.append(e);
                }
                previous = word;
                previousEnd = end;
            }
        }
        start = end;
    }
}

// scaNone and any unknown number give the text for doing nothing.
QString SpellingActionText(const TSpellingError& Error)
{
    switch (Error.CorrectiveAction) {
    case scaGetSuggestions: return QStringLiteral("sugestie");
    case scaReplace: return QStringLiteral("zamienić");
    case scaDelete: return QStringLiteral("usunąć");
    default: return QStringLiteral("nic nie robić");
    }
}

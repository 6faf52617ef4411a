#include "ui/web/woxSpellChecker.h"

#include "core/woxDefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <hunspell/hunspell.hxx>

#include <iconv.h>

QStringList TWindowsSpellChecker::DictionaryFolders = {
    QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"), QStringLiteral("/usr/share/myspell")};

namespace {

QByteArray spellConvert(const QByteArray& from, const QByteArray& to, const QByteArray& text)
{
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return text;
    iconv_t cd = iconv_open(to.constData(), from.constData());
    if (cd == iconv_t(-1))
        return QByteArray();
    QByteArray in = text;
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

QString spellTagOf(const QString& baseName)
{
    QString tag = baseName;
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    return tag;
}

} // namespace

TWindowsSpellChecker::TWindowsSpellChecker() = default;
TWindowsSpellChecker::~TWindowsSpellChecker() = default;

void TWindowsSpellChecker::GetFactory()
{
    if (factoryReady_)
        return;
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
            if (!QFileInfo::exists(base + QStringLiteral(".dic")))
                continue;
            const QString tag = spellTagOf(aff.completeBaseName());
            if (languages_.contains(tag, Qt::CaseInsensitive))
                continue;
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

bool TWindowsSpellChecker::PolishSupported()
{
    GetFactory();
    return languages_.contains(Language(), Qt::CaseInsensitive);
}

Hunspell* TWindowsSpellChecker::GetChecker()
{
    if (checker_)
        return checker_.get();
    GetFactory();
    int index = -1;
    for (int i = 0; i < languages_.size(); ++i)
        if (languages_[i].compare(Language(), Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        MsgErrorAbortJoin({QStringLiteral("Nie ma języka"), Language()});
    const QByteArray base = QFile::encodeName(languageFiles_[index]);
    const QByteArray aff = base + ".aff";
    const QByteArray dic = base + ".dic";
    checker_ = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    encoding_ = QByteArray(checker_->get_dict_encoding().c_str());
    if (encoding_.isEmpty()) {
        checker_.reset();
        MsgErrorAbortJoin({QStringLiteral("Błąd techniczny - nie ma języka"), Language()});
    }
    return checker_.get();
}

void TWindowsSpellChecker::Check(const QString& Text, QList<TSpellingError*>& Errors)
{
    Hunspell* h = GetChecker();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, Text);
    qsizetype start = 0;
    QString previous;
    qsizetype previousEnd = -1;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            const QString word = Text.mid(start, end - start);
            bool hasLetter = false;
            for (const QChar c : word)
                hasLetter = hasLetter || c.isLetter();
            if (hasLetter) {
                const QByteArray encoded = spellConvert("UTF-8", encoding_, word.toUtf8());
                // A repeated word with only blanks between is one to delete.
                const bool repeated = previousEnd >= 0 && word.compare(previous, Qt::CaseInsensitive) == 0
                                      && Text.mid(previousEnd, start - previousEnd).trimmed().isEmpty();
                if (repeated) {
                    auto* e = new TSpellingError;
                    e->StartIndex = quint32(start);
                    e->Length = quint32(word.size());
                    e->CorrectiveAction = scaDelete;
                    Errors.append(e);
                } else if (encoded.isEmpty() || !h->spell(encoded.toStdString())) {
                    auto* e = new TSpellingError;
                    e->StartIndex = quint32(start);
                    e->Length = quint32(word.size());
                    const std::vector<std::string> suggestions =
                        encoded.isEmpty() ? std::vector<std::string>() : h->suggest(encoded.toStdString());
                    // One suggestion only is a sure correction; more (or none) leave the choice to the user.
                    if (suggestions.size() == 1) {
                        e->CorrectiveAction = scaReplace;
                        e->Replacement = QString::fromUtf8(
                            spellConvert(encoding_, "UTF-8", QByteArray::fromStdString(suggestions.front())));
                    } else {
                        e->CorrectiveAction = scaGetSuggestions;
                    }
                    Errors.append(e);
                }
                previous = word;
                previousEnd = end;
            }
        }
        start = end;
    }
}

QString SpellingActionText(const TSpellingError& Error)
{
    switch (Error.CorrectiveAction) {
    case scaGetSuggestions: return QStringLiteral("sugestie");
    case scaReplace: return QStringLiteral("zamienić");
    case scaDelete: return QStringLiteral("usunąć");
    default: return QStringLiteral("nic nie robić");
    }
}

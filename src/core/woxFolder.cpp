/*
 * Turns a folder kind, a number from 0 to 50, into a name, a file mask and a path, and finds the
 * kind of a given path. PathOf only puts the path together, from the program folder, the common
 * data folder or the identity's folder; GetPath, and FolderPath through it, also hands it to
 * CheckFolder. KindOfFolder works backwards by comparing a path with PathOf of each kind, so it
 * follows any change made there.
 */
#include "core/woxFolder.h"

#include "core/woxCheckFolder.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxJoin.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

WOX_DEFINE_CLASS(TWoxFolder)

namespace {

const QString folderGeneralMask = QStringLiteral("*.xml;*.pdf;*.xades;*.txt;*.csv;*.zip");

// An entry's position in folderKinds is its kind less one, so Logi, the first, is kind 1. PathOf
// and HasSubfolders refer to kinds by number; an entry inserted in the middle would shift all
// later ones away from their rules.
struct FolderKindInfo {
    const char16_t* name;
    const char16_t* mask;   // nullptr: the general mask
};

// Kinds 1 to 50.
const FolderKindInfo folderKinds[50] = {
    {u"Logi", u"*.log;*.wox"},
    {u"Wzorce - CSS", u"*.css"},
    {u"Wzorce - JS", u"*.js"},
    {u"Wzorce - HTML", u"*.html"},
    // the dictionaries the program writes are "*.słownik"; the plain spelling is matched as well
    {u"SQL", u"woxvelto.db;connection-string;*.slownik;*.słownik"},
    {u"Backup", u"woxKopia*.zip"},
    {u"Apka", u"*.apka"},
    {u"API", u"*.wox;*.json"},
    {u"API\\ksef", u"*.wox;*.json"},
    {u"EML", u"*.eml"},
    {u"HTML", u"*.html"},
    {u"PDF", u"*.pdf"},
    {u"XML", u"*.xml;*.xades"},
    {u"JPK", nullptr},
    {u"Koszty", nullptr},
    {u"Wyciągi", u"*.txt;*.csv;*.xml;*.pdf"},
    {u"ZUS", nullptr},
    {u"Przelewy", u"*.xml;*.xir;*.txt;*.imp;*.xades"},
    {u"KsiążkaPrzychodówRozchodów", nullptr},
    {u"RejestrVAT", nullptr},
    {u"RyczałtEwidencjonowany", nullptr},
    {u"Środki trwałe", nullptr},
    {u"Deklaracje", nullptr},
    {u"Zaświadczenia", nullptr},
    {u"REGON", u"*.wox;*.json"},
    {u"eFaktura", nullptr},
    {u"UE", nullptr},
    {u"Kopia_Elektroniczna", nullptr},
    {u"JSON", u"*.wox;*.json"},
    {u"RAW", u"*.wox;*.base64"},
    {u"KSEF", u"*.xml;*.pem;*.wox;*.portfel;*.xades"},
    {u"Certyfikat", u"*.key;*.pem;*.crt"},
    {u"Token", u"*.token"},
    {u"Podmiot1", u"*.xml;*.pdf"},
    {u"Podmiot2", u"*.xml;*.pdf"},
    {u"Podmiot3", u"*.xml;*.pdf"},
    {u"UPO", u"*.xml;*.pdf"},
    {u"KSEFpublic", u"*.xml;*.pem;*.txt"},
    {u"Podmiot1\\INBOX", u"*.xml"},
    {u"Podmiot2\\INBOX", u"*.xml"},
    {u"Podmiot3\\INBOX", u"*.xml"},
    {u"Podmiot1\\SPAM", u"*.xml"},
    {u"Podmiot2\\SPAM", u"*.xml"},
    {u"Podmiot3\\SPAM", u"*.xml"},
    {u"Podmiot1\\SCAM", u"*.xml"},
    {u"Podmiot2\\SCAM", u"*.xml"},
    {u"Podmiot3\\SCAM", u"*.xml"},
    {u"Podmiot1\\IGNOR", u"*.xml"},
    {u"Podmiot2\\IGNOR", u"*.xml"},
    {u"Podmiot3\\IGNOR", u"*.xml"},
};

QString folderWithSlash(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

// A catalogue name as a path part: its backslashes are folder separators.
QString folderNamePart(quint8 kind)
{
    // Kind 9 is named "API\ksef" and becomes "API/ksef", a folder within a folder.
    QString n = TWoxFolder::FolderName(kind);
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

QString folderMonthPart(TDateTime date)
{
    // Date 0 means no month level. The slash comes first because the name placed before it has
    // none at its end.
    return date == 0 ? QString() : QLatin1Char('/') + FormatDatePL(QStringLiteral("yyyy-mm"), date);
}

QString folderIdentityBase()
{
    // The hook is asked for every path and the answer is not kept, so a changed identity folder
    // shows in the next path built. Without a hook or an answer the common data folder is used.
    QString folder = IdentityHooks.IdentityFolder ? IdentityHooks.IdentityFolder() : QString();
    if (folder.isEmpty())
        folder = platform::Folders::commonDataFolder();
    return folderWithSlash(folder);
}

QString folderByDefaultRule(quint8 kind, TDateTime date)
{
    return JoinValues(QString(), {folderIdentityBase(), folderNamePart(kind), folderMonthPart(date)});
}

bool isMonthFolderName(const QString& s)
{
    // Accepts seven characters of which exactly six are digits, the shape of yyyy-mm.
    if (s.size() != 7)
        return false;
    int digits = 0;
    for (QChar c : s)
        if (c.isDigit())
            ++digits;
    return digits == 6;
}

} // namespace

QString TWoxFolder::FolderName(quint8 Kind)
{
    if (Kind == 0)
        return QStringLiteral("-");
    if (Kind <= 50)
        return QString::fromUtf16(folderKinds[Kind - 1].name);
    return QStringLiteral("TYPFOLDERU") + QString::number(Kind);
}

QString TWoxFolder::FileMask(quint8 Kind)
{
    if (Kind == 0 || Kind > 50)
        return QStringLiteral("*.*");
    const char16_t* mask = folderKinds[Kind - 1].mask;
    return mask ? QString::fromUtf16(mask) : folderGeneralMask;
}

bool TWoxFolder::HasSubfolders(quint8 Kind)
{
    return (Kind >= 12 && Kind <= 26) || (Kind >= 28 && Kind <= 30) || (Kind >= 34 && Kind <= 38);
}

QString TWoxFolder::PathOf(quint8 Kind, TDateTime Date)
{
    const QString program = folderWithSlash(platform::Folders::programFolder());
    const QString common = folderWithSlash(platform::Folders::commonDataFolder());
    QString path;
    switch (Kind) {
    case 0:
        return QString();
    case 1:
        path = common + QStringLiteral("logi");
        break;
    case 2:
        path = program + QStringLiteral("apka/css");
        break;
    case 3:
        path = program + QStringLiteral("apka/js");
        break;
    case 4:
        path = program + QStringLiteral("apka/html");
        break;
    case 5:
        // This kind is the identity's folder itself, with no name part added.
        path = folderIdentityBase();
        break;
    case 25:
        // the register answers kept per NIP are written while the program runs: they belong
        // with the data, never beside the (read-only, shared) program
        path = common + QStringLiteral("regon");
        break;
    case 32:
    case 33:
        // Kind 31 takes the default rule, so this call goes one level deep. Date 0 keeps a month
        // out of the middle of the path: kind 32 gives KSEF/Certyfikat/ below the identity's
        // folder.
        path = folderWithSlash(PathOf(31, 0)) + folderNamePart(Kind);
        break;
    case 34:
    case 35:
    case 36:
    case 37:
        // The month comes last, after the kind's own name: KSEF/Podmiot1/yyyy-mm/ for kind 34.
        path = JoinValues(QString(), {folderWithSlash(PathOf(31, 0)), folderNamePart(Kind), folderMonthPart(Date)});
        break;
    case 38:
        path = program + QStringLiteral("ksef/public");
        break;
    default:
        // These kinds ignore Date; kind 39 gives KSEF/Podmiot1/INBOX/ whatever the month.
        if (Kind >= 39 && Kind <= 50)
            path = folderWithSlash(PathOf(31, 0)) + folderNamePart(Kind);
        else
            path = folderByDefaultRule(Kind, Date);
    }
    return folderWithSlash(path);
}

QString TWoxFolder::GetPath(quint8 Kind, TDateTime Date)
{
    const QString path = PathOf(Kind, Date);
    // Kind 0 has no path, so there is nothing to check.
    if (!path.isEmpty())
        CheckFolder(path, cfoShowFailure);
    return path;
}

quint8 TWoxFolder::KindOfFolder(const QString& Path)
{
    if (Path.isEmpty())
        return 0;
    QString p = Path;
    // The disk decides: an existing folder is taken whole, anything else as a file whose folder is
    // wanted, so /a/b/plik.xml becomes /a/b/. The loops stop at one character to keep the root "/"
    // intact.
    if (QFileInfo(p).isDir()) {
        while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
            p.chop(1);
    } else {
        QString bare = p;
        while (bare.size() > 1 && bare.endsWith(QLatin1Char('/')))
            bare.chop(1);
        p = bare.left(bare.lastIndexOf(QLatin1Char('/')) + 1);
    }
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    // The paths compared below are built with date 0, so a month folder is first cut back to its
    // parent: /a/PDF/yyyy-mm becomes /a/PDF/.
    if (isMonthFolderName(p.mid(slash + 1)))
        p = p.left(slash + 1);
    p = folderWithSlash(p);
    // If two kinds share a path, the lower number wins. PathOf is used rather than GetPath so that
    // a search does not run CheckFolder on up to fifty folders.
    for (quint8 kind = 1; kind <= 50; ++kind)
        if (p.compare(PathOf(kind, 0), Qt::CaseInsensitive) == 0)
            return kind;
    return 0;
}

void FolderPath(quint8 Kind, QString& Path, TDateTime Date) { Path = TWoxFolder::GetPath(Kind, Date); }

/*
 * Makes identifiers for new sessions from the current day and a random GUID, and clears old month
 * folders; the two jobs share no state.
 */
#include "ksef/client/ksefMetadaneSesja.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxOdmiana.h"

#include <QDir>
#include <QUuid>

WOX_DEFINE_CLASS(TSesja)

TSesja::TSesja(const QString& Id_) : Id(Id_), Start(Now()) {}

QString TSesja::NowyId()
{
    // The dash after the first eight hex digits stays, so the twelve characters kept look like
    // 1A2B3C4D-5E6.
    QString g = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return FormatDatePL(QStringLiteral("yyyymmdd-"), Now()) + g.left(12);
}

int UsunStareFolderySesji()
{
    const QString folder = TWoxFolder::GetPath(9);
    // QDir reads an empty path as the working directory, whose folders must not be touched.
    if (folder.isEmpty())
        return 0;
    int usuniete = 0;
    const QFileInfoList podfoldery = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& f : podfoldery) {
        const QString n = f.fileName();
        int cyfr = 0;
        for (const QChar c : n)
            cyfr += c.isDigit() ? 1 : 0;
        // "2024-05" passes with seven characters and six digits; "20240501" has eight and stays.
        if (n.size() != 7 || cyfr != 6)
            continue;
        // A folder that could not be removed in full is not counted.
        if (QDir(f.absoluteFilePath()).removeRecursively())
            ++usuniete;
    }
    if (usuniete > 0)
        MsgInfoJoin({QStringLiteral("Usunąłem"), usuniete,
                     PluralForm(usuniete, QStringLiteral("zbędny folder"), QStringLiteral("zbędne foldery"), QStringLiteral("zbędnych folderów")),
                     QStringLiteral("sesji AP starego formatu.")});
    return usuniete;
}

/*
 * Lists a log folder in one pass, by name, adding up sizes before the period filter and keeping
 * paths and file information in step, index for index.
 */
#include "admin/woxLogi.h"

#include "core/woxJednostki.h"
#include "core/woxOdmiana.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

TListaLogow WybierzLogi(const QString& folder, TDateTime od, TDateTime do_)
{
    TListaLogow out;
    const QFileInfoList found =
        QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::Files | QDir::Hidden, QDir::Name);
    // Only whole days are compared, so both end days count in full: with do_ 45000.25 a file
    // written at 45000.9 still has day 45000 and is listed. A bound of 0 leaves its side open.
    const double dayOd = std::floor(od), dayDo = std::floor(do_);
    for (const QFileInfo& fi : found) {
        out.RozmiarWszystkich += fi.size();
        TwoxFileInfo info;
        ReadFileInfo(fi.absoluteFilePath(), info);
        if (info.ModificationTime == 0)
            continue;
        const double day = std::floor(info.ModificationTime);
        if ((od != 0 && day < dayOd) || (do_ != 0 && day > dayDo))
            continue;
        out.Pliki << fi.absoluteFilePath();
        out.Informacje << info;
    }
    out.Podsumowanie = PluralText(int(out.Pliki.size()), QStringLiteral("plik"), QStringLiteral("pliki"),
                                  QStringLiteral("plików")) +
                       QStringLiteral(" · ") + SizeText(1, QLatin1Char(' '), out.RozmiarWszystkich) + QStringLiteral(" · ") +
                       QStringLiteral("Kliknij dwukrotnie, aby podsumować ten log");
    return out;
}

#pragma once
// The log viewer without its window: which daily log files of the log folder lie in a period,
// and the summary line above the list.
//
//     TListaLogow l = WybierzLogi(LogFolder(), od, do_);
#include "core/woxFileInfo.h"
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TListaLogow {
    QStringList Pliki;               // full paths, in the order found
    QList<TwoxFileInfo> Informacje;  // one per listed file
    qint64 RozmiarWszystkich = 0;    // every "*.log" of the folder, listed or not
    QString Podsumowanie;
};

// The "*.log" files whose last write lies in [od, do_] by the day; both 0: every file. A file
// whose information cannot be read is passed over.
TListaLogow WybierzLogi(const QString& folder, TDateTime od, TDateTime do_);

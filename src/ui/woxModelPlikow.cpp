#include "ui/woxModelPlikow.h"

#include "core/woxDaty.h"
#include "core/woxJednostki.h"
#include "core/woxTypes.h"

#include <QDateTime>
#include <QFileInfo>

QVariant TwoxModelPlikow::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() == 0)
        return QFileSystemModel::data(index, role);
    const QFileInfo plik = fileInfo(index);
    switch (index.column()) {
    case 1:
        return plik.isDir() ? QString() : plik.size() < 1024 ? QString::number(plik.size()) + QStringLiteral(" B")
                                                             : SizeText(1, QLatin1Char(' '), plik.size());
    case 2:
        if (plik.isDir())
            return QStringLiteral("Folder");
        return plik.suffix().isEmpty() ? QStringLiteral("nieznany") : QStringLiteral("plik ") + plik.suffix().toUpper();
    case 3:
        return plik.lastModified().isValid() ? DateTimeText(1, QDateTimeToDateTime(plik.lastModified())) : QString();
    default:
        return QFileSystemModel::data(index, role);
    }
}

QVariant TwoxModelPlikow::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QFileSystemModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return QStringLiteral("Nazwa");
    case 1: return QStringLiteral("Rozmiar");
    case 2: return QStringLiteral("Rodzaj");
    case 3: return QStringLiteral("Zmieniony");
    default: return QFileSystemModel::headerData(section, orientation, role);
    }
}

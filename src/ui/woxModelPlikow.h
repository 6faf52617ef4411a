#pragma once
// The folder and file lists of the windows, in Polish whatever the system locale: column
// headers, sizes ("12,5 kB"), kinds ("Folder", "plik PDF", "nieznany") and dates in the
// program's date format.
#include <QFileSystemModel>

class TwoxModelPlikow : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

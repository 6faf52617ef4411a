#pragma once
// The catalogue of the places where the program keeps files outside its stores: for each
// folder kind (1-50 defined) its name, its path (made when missing), its file masks and
// whether its files lie in monthly subfolders; and the kind of a given folder.
#include "core/woxBaseObject.h"
#include "core/woxTypes.h"

#include <QString>

class TWoxFolder : public TWoxBaseObject {
    WOX_CLASS(TWoxFolder, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;

    // The folder with a trailing separator, made when missing; kind 0 gives an empty text.
    static QString GetPath(quint8 Kind, TDateTime Date = 0);
    // The same path without making anything.
    static QString PathOf(quint8 Kind, TDateTime Date = 0);
    static QString FolderName(quint8 Kind);
    static QString FileMask(quint8 Kind);
    static bool HasSubfolders(quint8 Kind);
    // The kind whose folder Path is (a month folder counts as its kind's folder); 0 when none.
    // Looking up makes no folder.
    static quint8 KindOfFolder(const QString& Path);
};

void FolderPath(quint8 Kind, QString& Path, TDateTime Date = 0);

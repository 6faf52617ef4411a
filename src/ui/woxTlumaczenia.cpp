#include "ui/woxTlumaczenia.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool InstallPolishQtTranslations()
{
    // owned by the application object, so a later application starts afresh
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto* qtbase = new QTranslator(QCoreApplication::instance());
    // qtbase_pl holds the standard buttons and dialogs; the other Qt modules' files only
    // reach it through this one.
    if (!qtbase->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtbase;
        return false;
    }
    QCoreApplication::installTranslator(qtbase);
    installed = qtbase;
    return true;
}

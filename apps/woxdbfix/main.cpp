// woxdbfix: inspects and repairs a company database named on the command line.
#include "core/woxDefs.h"
#include "platform/Folders.h"
#include "platform/SessionEvents.h"
#include "tools/dbfix/ui/woxKomunikatSystemowy.h"
#include "ui/woxTlumaczenia.h"
#include "tools/dbfix/ui/woxNarzedziaADO.h"
#include "tools/dbfix/woxNarzedziaKomunikaty.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

int main(int argc, char** argv)
{
    platform::Folders::keepLibrariesUnderDataRoot();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("woxdbfix"));
    InstallPolishQtTranslations();

    const QStringList args = QApplication::arguments().mid(1);
    const QString program = QFileInfo(QApplication::applicationFilePath()).fileName();
    // The program folder is read-only once installed; the log goes to the machine's data folder.
    TNarzedziaLog log(platform::Folders::commonDataFolder() + QStringLiteral("/Logi"), program, args);
    TNarzedziaLog::UstawBiezacy(&log);
    TKomunikatSystemowy systemBox;
    TNarzedziaKomunikaty messages(&systemBox, program);
    platform::setMessageUi(&messages);
    UzyjDialogowPlikowNarzedzia();

    QPointer<TeADOtools> window = new TeADOtools(args);
    window->setAttribute(Qt::WA_DeleteOnClose);
    AppHooks.HasMainWindow = [&window] { return !window.isNull(); };
    AppHooks.IsTerminating = [] { return QCoreApplication::closingDown(); };
    AppHooks.ResetCursor = [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    window->show();

    if (auto* events = platform::SessionEvents::install())
        QObject::connect(events, &platform::SessionEvents::endSessionRequested, window.data(), &QWidget::close);
    const int rc = app.exec();
    platform::setMessageUi(nullptr);
    TNarzedziaLog::UstawBiezacy(nullptr);
    return rc;
}

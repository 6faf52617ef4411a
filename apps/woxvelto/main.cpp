// woxvelto: the office suite's main program.
#include "platform/Folders.h"
#include "platform/SessionEvents.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxObslugaWyjatkow.h"
#include "start/woxStart.h"
#include "ui/web/woxEdge.h"
#include "ui/woxMessageBox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // the browser windows share one GL context, and the virtual-host scheme must be known
    // before the engine starts
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // a data root holds everything written, the browser engine's profile included
    platform::Folders::keepLibrariesUnderDataRoot();
    RegisterWoxEdgeScheme();
    // its event delivery reports every exception that escapes a window
    TWoxQApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("woxvelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ruviro WOX® Velto"));
    RegisterWoxMessageBox();
    platform::SessionEvents::install();
    // every area above the shell brings its classes, hooks and windows
    ZarejestrujProgram();
    return UruchomWoxVelto();
}

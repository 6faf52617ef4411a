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
    // a data root holds everything written, the browser engine's profile included
    platform::Folders::keepLibrariesUnderDataRoot();
    // shared GL contexts, the virtual-host scheme and the sandbox settle before the engine starts
    PrzygotujSilnikPrzegladarki();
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

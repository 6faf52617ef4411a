// woxvelto: the office suite's main program.
#include "platform/SessionEvents.h"
#include "shell/ui/strona_glowna.h"
#include "ui/web/woxEdge.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPngStore.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // the browser windows share one GL context, and the virtual-host scheme must be known
    // before the engine starts
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterWoxEdgeScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("woxvelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ruviro WOX® Velto"));
    RegisterWoxMessageBox();
    UsePngGlyphsForHtml();
    platform::SessionEvents::install();
    return UruchomWoxVelto();
}

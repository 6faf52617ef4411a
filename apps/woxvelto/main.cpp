// woxvelto: the office suite's main program.
#include "platform/SessionEvents.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPngStore.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("woxvelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ruviro WOX® Velto"));
    RegisterWoxMessageBox();
    UsePngGlyphsForHtml();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ruviro WOX® Velto"));
    window.resize(1200, 800);
    window.show();

    if (auto* events = platform::SessionEvents::install())
        QObject::connect(events, &platform::SessionEvents::endSessionRequested, &window, &QMainWindow::close);
    return app.exec();
}

// woxdbfix: inspects and repairs a company database named on the command line.
#include "platform/SessionEvents.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("woxdbfix"));

    const QStringList args = QApplication::arguments();
    const QString database = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();

    QMainWindow window;
    window.setWindowTitle(database.isEmpty() ? QStringLiteral("woxdbfix")
                                             : QStringLiteral("woxdbfix - %1").arg(database));
    window.setCentralWidget(new QLabel(database.isEmpty() ? QStringLiteral("Nie wskazano pliku bazy danych.")
                                                          : database));
    window.resize(900, 600);
    window.show();

    if (auto* events = platform::SessionEvents::install())
        QObject::connect(events, &platform::SessionEvents::endSessionRequested, &window, &QMainWindow::close);
    return app.exec();
}

// The peer of the start benchmark: a bare Qt main window with the program's menus (read from the
// file the program's run wrote, WOX_BENCH_MENU), a tool bar with its buttons and a table, shown
// as the program shows its window. It tells the moment of its first paint and its peak memory,
// and ends at once.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

qint64 teraz()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 wejscieDoMain = 0;

// The peak resident memory of this process image in KiB (VmHWM): getrusage's figure would carry
// the parent's peak over the fork and exec.
long szczytPamieci()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith("VmHWM:"))
            return linia.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class PierwszeMalowanie : public QObject {
public:
    explicit PierwszeMalowanie(QWidget* okno) : okno_(okno) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == okno_) {
            const qint64 chwila = teraz();
            std::printf("malowanie %lld %ld %lld\n", static_cast<long long>(chwila), szczytPamieci(),
                        static_cast<long long>(wejscieDoMain));
            std::fflush(stdout);
            ::_exit(0);
        }
        return false;
    }

private:
    QWidget* okno_;
};

} // namespace

int main(int argc, char** argv)
{
    wejscieDoMain = teraz();
    QApplication app(argc, argv);
    QMainWindow okno;
    okno.setWindowTitle(QStringLiteral("Okno"));
    QToolBar* pasek = nullptr;
    QFile f(qEnvironmentVariable("WOX_BENCH_MENU"));
    if (f.open(QIODevice::ReadOnly)) {
        // one line per entry, indented by depth; "#pasek" starts a tool bar's buttons
        std::vector<QMenu*> menu;
        QAction* ostatnia = nullptr;
        while (!f.atEnd()) {
            const QByteArray linia = f.readLine().chopped(1);
            if (linia == "#pasek") {
                pasek = okno.addToolBar(QStringLiteral("Pasek"));
                continue;
            }
            const QString tekst = QString::fromUtf8(linia.trimmed());
            if (pasek) {
                if (tekst == QLatin1String("-"))
                    pasek->addSeparator();
                else
                    pasek->addAction(tekst);
                continue;
            }
            const size_t glebokosc = size_t(linia.size() - linia.trimmed().size());
            if (glebokosc == 0) {
                menu.assign(1, okno.menuBar()->addMenu(tekst));
                ostatnia = nullptr;
                continue;
            }
            if (glebokosc > menu.size() && ostatnia && !menu.empty()) {
                // the entry above has entries under it: it is a submenu
                QMenu* pod = new QMenu(ostatnia->text(), menu.back());
                menu.back()->insertMenu(ostatnia, pod);
                menu.back()->removeAction(ostatnia);
                delete ostatnia;
                menu.push_back(pod);
            }
            menu.resize(std::min(menu.size(), glebokosc));
            if (menu.empty())
                continue;
            ostatnia = tekst == QLatin1String("-") ? menu.back()->addSeparator() : menu.back()->addAction(tekst);
        }
    }
    if (!pasek) {
        pasek = okno.addToolBar(QStringLiteral("Pasek"));
        for (int i = 0; i < 12; ++i)
            pasek->addAction(QStringLiteral("Przycisk %1").arg(i + 1));
    }
    auto* tabela = new QTableWidget(50, 10, &okno);
    for (int w = 0; w < 50; ++w)
        for (int k = 0; k < 10; ++k)
            tabela->setItem(w, k, new QTableWidgetItem(QStringLiteral("%1.%2").arg(w + 1).arg(k + 1)));
    okno.setCentralWidget(tabela);
    okno.statusBar()->showMessage(QStringLiteral("Gotowe"));
    PierwszeMalowanie obserwator(&okno);
    app.installEventFilter(&obserwator);
    okno.resize(1280, 720);
    okno.show();
    return app.exec();
}

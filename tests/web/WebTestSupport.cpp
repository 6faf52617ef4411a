/*
 * Runs a real browser engine inside the test process and turns its asynchronous answers into plain
 * return values. A static object sets the engine up before main creates the application. Loading a
 * page, running a script and starting a control all rest on one wait, which keeps the event loop
 * running until a flag is set by a callback or the time is up. External programs are run
 * separately, with their own time limits.
 */
#include "WebTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The engine wants shared GL contexts and its scheme before the application object exists;
// software rendering keeps it working without a display.
struct EngineEarlySetup {
    EngineEarlySetup()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        RegisterWoxEdgeScheme();
    }
} engineEarlySetup;

} // namespace

namespace webtest {

bool waitFor(const std::function<bool()>& cond, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        // The condition is tested before the clock, so it is checked at least once, even with a
        // limit of 0.
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

ActiveEdge makeActiveEdge()
{
    ActiveEdge r;
    r.host = std::make_unique<QWidget>();
    r.host->setObjectName(QStringLiteral("hostWindow"));
    r.host->resize(800, 600);
    // The host widget is the parent and deletes the control, so ActiveEdge keeps a plain pointer
    // that is valid only as long as host.
    auto* edge = new TwoxEdge(r.host.get());
    edge->setObjectName(QStringLiteral("edge"));
    edge->resize(800, 600);
    bool active = false;
    edge->OnActive = [&active](TwoxEdge*) { active = true; };
    edge->Activate();
    r.host->show();
    edge->SetActive(true);
    if (!waitFor([&] { return active; }, 10000)) {
        r.reason = QStringLiteral("the browser engine did not start");
        return r;
    }
    // A first page proves the render process runs.
    if (!loadHtml(edge, QStringLiteral("<p>start</p>"), 20000)) {
        r.reason = QStringLiteral("the browser engine started but renders no page here");
        return r;
    }
    // The handler refers to a local variable of this function, so it is removed before the control
    // is handed out.
    edge->OnActive = nullptr;
    r.edge = edge;
    return r;
}

bool loadHtml(TwoxEdge* edge, const QString& html, int timeoutMs)
{
    bool done = false;
    // Connected before navigating, so the signal cannot be missed. The load's own success flag is
    // ignored: true means that it finished, not that it succeeded.
    auto conn = QObject::connect(qobject_cast<QWebEngineView*>(edge->View())->page(), &QWebEnginePage::loadFinished, [&done](bool) { done = true; });
    edge->NavigateToString(html);
    const bool ok = waitFor([&] { return done; }, timeoutMs);
    QObject::disconnect(conn);
    return ok;
}

QString runScript(TwoxEdge* edge, const QString& script, int timeoutMs)
{
    QString result;
    bool done = false;
    edge->ExecuteScript(script, [&](const QString& json) {
        result = json;
        done = true;
    });
    waitFor([&] { return done; }, timeoutMs);
    return result;
}

QString runTool(const QString& program, const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return QString();
    if (!input.isEmpty())
        p.write(input);
    // Marks the end of input; a program that reads until then, such as hunspell, would otherwise
    // wait for more.
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace webtest

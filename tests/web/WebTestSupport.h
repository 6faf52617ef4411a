#pragma once
// Helpers of the browser tests: waiting with a limit, and an activated browser control (or a
// skip with the reason when the engine cannot start on this machine).
#include "ui/web/woxEdge.h"

#include <QString>
#include <functional>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace webtest {

// Runs the event loop until cond holds or timeoutMs pass; true when it held.
bool waitFor(const std::function<bool()>& cond, int timeoutMs = 15000);

// A visible host window with an activated control; null with reason set when the engine
// did not come up in time.
struct ActiveEdge {
    std::unique_ptr<QWidget> host;
    TwoxEdge* edge = nullptr;
    QString reason;
};
ActiveEdge makeActiveEdge();

// Loads Html and waits for the load to finish.
bool loadHtml(TwoxEdge* edge, const QString& html, int timeoutMs = 15000);
// Runs a script and gives its JSON result (empty on time-out).
QString runScript(TwoxEdge* edge, const QString& script, int timeoutMs = 10000);
// Output of a program (pdfinfo, pdftotext, hunspell), empty when it cannot run.
QString runTool(const QString& program, const QStringList& args, const QByteArray& input = QByteArray());

} // namespace webtest

#define WOX_REQUIRE_ENGINE(var)                                                  \
    webtest::ActiveEdge var = webtest::makeActiveEdge();                         \
    if (!var.edge)                                                               \
        GTEST_SKIP() << qPrintable(var.reason)

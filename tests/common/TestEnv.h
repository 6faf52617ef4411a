#pragma once
// Each test process runs in its own temporary root: HOME, the XDG folders and the program's
// data root point into it, so no test touches the user's real settings or data.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace testenv {

// The temporary root of this test process (shared with its child processes).
QString root();
// A fresh empty folder under the root (its name carries the Polish letters in a Polish run).
QString makeDir(const QString& name);

// Areas whose tests run twice (ctest adds a run with WOX_TEST_NAZWY=polskie): in the second run
// the data root, every folder of makeDir and the names given through nazwa() hold every Polish
// letter, so paths and identities with Polish names are tested by the same cases.
bool polskieNazwy();
// The name itself, or with " Zażółć gęślą jaźń" appended in a Polish run.
QString nazwa(const QString& name);

// A child role: a test can start its own executable again to play a second process
// (another workstation, a writer to be killed). Register with WOX_TEST_CHILD.
using ChildMain = std::function<int(const QStringList& args)>;
struct ChildRegistrar {
    ChildRegistrar(const char* name, ChildMain fn);
};
// Starts this executable as the named child; it shares the root and environment.
void startChild(QProcess& process, const QString& name, const QStringList& args = {});
int runChild(const QString& name, const QStringList& args, int timeoutMs = 60000);

// Used by the test main.
void setUpProcess();
void tearDownProcess();
// Before each test: a fresh root with its own HOME, XDG folders and data root.
void startTest();
int runChildRoleIfAsked(int argc, char** argv, bool* wasChild);

} // namespace testenv

#define WOX_TEST_CHILD(name)                                                         \
    static int name##_childMain(const QStringList& args);                            \
    static ::testenv::ChildRegistrar name##_childRegistrar(#name, name##_childMain); \
    static int name##_childMain([[maybe_unused]] const QStringList& args)

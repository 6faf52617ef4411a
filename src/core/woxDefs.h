#pragma once
// Messages to the user, the message hook and cancellation.
//
// Every message passes MsgHook first (the program log sets it); the box itself is shown
// through platform::showMessage. An operation stops with EAbort, which nobody reports, so a
// function deep in a call chain shows its message once and unwinds every caller.
#include "core/woxJoin.h"
#include "core/woxTypes.h"

#include <QString>
#include <exception>
#include <functional>

// The global message hook: (message, exception or nullptr, extra text). Empty until the log
// unit sets it.
using TMsgHook = std::function<void(const QString& msg, const std::exception* e, const QString& extra)>;
extern TMsgHook MsgHook;

// When the program started, and the earliest year of yearly stores and date ranges (ten years
// before the year the program started in).
extern const TDateTime ProgramStartTime;
extern const int ProgramFirstYear;

// Set when the program starts closing; never set back.
extern bool ProgramClosing;
bool IsProgramClosing();

// What the messages need of the application object; the shell fills these at start.
struct TAppHooks {
    std::function<bool()> IsTerminating;      // application being destroyed or told to end
    std::function<bool()> HasMainWindow;      // without it the program is still starting
    std::function<bool()> HasFirstArgument;   // default: the command line has one
    std::function<QString()> TechInfoText;    // technical details of the error box
    std::function<void()> ResetCursor;        // back to the default mouse cursor
    std::function<void(bool)> Hourglass;      // true: the wait cursor over the program; false: the one before
    std::function<void(int)> ExitProcess;     // default: std::exit
};
extern TAppHooks AppHooks;

// The hourglass while a slow operation runs: shown by the constructor, taken away by the
// destructor, on the way out of an error too. Nested ones show it once, for the outermost.
class TKlepsydra {
public:
    TKlepsydra();
    ~TKlepsydra();
    TKlepsydra(const TKlepsydra&) = delete;
    TKlepsydra& operator=(const TKlepsydra&) = delete;
};

// Message kinds of MsgBox.
constexpr quint8 mkAuto = 0;
constexpr quint8 mkInfo = 1;
constexpr quint8 mkAsk = 2;
constexpr quint8 mkError = 3;

bool MsgBox(const QString& text, quint8 kind, const std::exception* obj = nullptr, bool flag = false);
bool MsgInfo(const QString& text);
bool MsgAsk(const QString& text, bool defaultNo = false);
void MsgInfoJoin(const WoxValues& values);
// The information box that closes by itself after 15 seconds ("OK" closes it sooner); its text
// goes to the message hook, and so to the log, like every box.
void MsgInfoNaChwile(const WoxValues& values);
// The same for an error box: the failure's class and message are its details.
void MsgErrorNaChwile(const WoxValues& values, const std::exception* obj);
bool MsgAskJoin(const WoxValues& values, bool defaultNo = false);
void MsgErrorJoin(const WoxValues& values, const std::exception* obj = nullptr);
void MsgBoxJoin(const WoxValues& values, quint8 kind, const std::exception* obj = nullptr);

void RaiseIf(bool condition, const QString& msg);
[[noreturn]] void AbortMsg(const QString& msg = QString());
[[noreturn]] void AbortJoin(const WoxValues& values);
bool AskOrAbort(const QString& msg, const QString& tickCaption, const std::exception* obj = nullptr);
bool AskOrAbortJoin(const WoxValues& values, const QString& tickCaption, const std::exception* obj = nullptr);
[[noreturn]] void MsgErrorAbort(const QString& msg, const std::exception* obj = nullptr, bool show = true);
[[noreturn]] void MsgErrorAbortJoin(const WoxValues& values, const std::exception* obj = nullptr, bool show = true);

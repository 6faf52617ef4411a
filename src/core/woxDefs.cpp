/*
 * Shows the program's messages and ends operations by exception. The Msg functions join their
 * values into one text, report it to MsgHook and hand a request to platform::showMessage; the
 * abort functions throw EAbort so that the caller's work stops. Services of the running
 * application are reached through AppHooks, whose members are tested before use because they may
 * be unset. The file also holds the program-wide start time and closing flag, and a nesting
 * counter for the hourglass.
 */
#include "core/woxDefs.h"

#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <cstdlib>

TMsgHook MsgHook;
const TDateTime ProgramStartTime = Now();
// Must stay below ProgramStartTime: variables in one source file are initialised in the order they
// are written. A start in 2024 gives 2014.
const int ProgramFirstYear = DateTimeToQDate(ProgramStartTime).year() - 10;
bool ProgramClosing = false;
TAppHooks AppHooks;

namespace {

// Box options as the message window reads them.
constexpr unsigned char msgBoxDefault = 1;
// The options are single bits, combined with |.
constexpr unsigned char msgBoxDefaultNo = 4;
constexpr unsigned char msgBoxTick = 8;

void msgCallHook(const QString& msg, const std::exception* e, const QString& extra)
{
    // An empty hook would throw when called, hence the test.
    if (MsgHook)
        MsgHook(msg, e, extra);
}

bool msgShowInformation(const QString& text, unsigned char options)
{
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Information;
    r.caption = QStringLiteral("Komunikat");
    r.text = text;
    r.options = options;
    return platform::showMessage(r);
}

bool msgShowQuestion(const QString& text, unsigned char options, const QString& tickCaption)
{
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Question;
    r.caption = QStringLiteral("Pytanie");
    r.text = text;
    r.tickCaption = tickCaption;
    r.options = options;
    return platform::showMessage(r);
}

// The error box; without option bit 1 a cancel exception is not shown at all.
bool msgShowError(const QString& text, const std::exception* e, const QString& details, unsigned char options)
{
    // A dynamic_cast of a null pointer gives null, so e may be missing; the class name then stays
    // empty. An exception that is not of the program's own Exception type is named plainly
    // "Exception".
    const auto* ex = dynamic_cast<const Exception*>(e);
    if (!(options & msgBoxDefault) && dynamic_cast<const EAbort*>(e))
        return false;
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Error;
    r.exceptionClass = ex ? ex->ClassName() : (e ? QStringLiteral("Exception") : QString());
    r.caption = QStringLiteral("Wystąpił problem!");
    r.text = text;
    r.details = details;
    r.options = options;
    return platform::showMessage(r);
}

QString msgJoined(const WoxValues& values) { return JoinValues(QStringLiteral(" "), values); }

} // namespace

namespace {
// Slow operations nest (a rebuild that writes a store): the outermost one shows the hourglass.
int glebokoscKlepsydry = 0;
} // namespace

TKlepsydra::TKlepsydra()
{
    // The counter moves whether or not a hook is set, which keeps constructor and destructor in
    // balance. With two nested objects it goes 1, 2, 1, 0, and the hook is called at the first and
    // last step.
    if (glebokoscKlepsydry++ == 0 && AppHooks.Hourglass)
        AppHooks.Hourglass(true);
}

TKlepsydra::~TKlepsydra()
{
    // Being in a destructor, this also runs when an exception leaves the block, so the hourglass
    // does not stay on.
    if (--glebokoscKlepsydry == 0 && AppHooks.Hourglass)
        AppHooks.Hourglass(false);
}

bool IsProgramClosing()
{
    return ProgramClosing || (AppHooks.IsTerminating && AppHooks.IsTerminating());
}

bool MsgBox(const QString& text, quint8 kind, const std::exception* obj, bool flag)
{
    // The kind is chosen from the text, and a question mark wins over an exclamation mark. The
    // hook is not called here, because the call made from this branch comes back with a definite
    // kind and reports then; reporting here too would double it.
    if (kind == mkAuto) {
        if (text.contains(QLatin1Char('?')))
            return MsgAsk(text, flag);
        if (text.contains(QLatin1Char('!')) || obj)
            MsgBoxJoin({text}, mkError, obj);
        else
            MsgInfo(text);
        // Just the question passes on the user's answer; the other automatic kinds return true.
        return true;
    }
    msgCallHook(text, obj, QString());
    switch (kind) {
    case mkInfo:
        return msgShowInformation(text, msgBoxDefault);
    case mkAsk:
        return msgShowQuestion(text, flag ? msgBoxDefault | msgBoxDefaultNo : msgBoxDefault, QString());
    case mkError:
        // The error box needs an exception to describe; without one the text appears as plain
        // information.
        if (obj)
            return msgShowError(text, obj, QString(), msgBoxDefault);
        return msgShowInformation(text, msgBoxDefault);
    default:
        return false;
    }
}

bool MsgInfo(const QString& text) { return MsgBox(text, mkInfo, nullptr, false); }
bool MsgAsk(const QString& text, bool defaultNo) { return MsgBox(text, mkAsk, nullptr, defaultNo); }
void MsgInfoJoin(const WoxValues& values) { MsgBox(msgJoined(values), mkInfo, nullptr, false); }

void MsgInfoNaChwile(const WoxValues& values)
{
    constexpr unsigned char zamykaSieSam = 2;
    const QString text = msgJoined(values);
    // MsgBox has no way to pass option 2, so this function goes past it and must call the hook
    // itself.
    msgCallHook(text, nullptr, QString());
    msgShowInformation(text, msgBoxDefault | zamykaSieSam);
}

void MsgErrorNaChwile(const WoxValues& values, const std::exception* obj)
{
    constexpr unsigned char zamykaSieSam = 2;
    const QString text = msgJoined(values);
    msgCallHook(text, obj, QString());
    msgShowError(text, obj, QString(), msgBoxDefault | zamykaSieSam);
}
bool MsgAskJoin(const WoxValues& values, bool defaultNo) { return MsgBox(msgJoined(values), mkAsk, nullptr, defaultNo); }
void MsgErrorJoin(const WoxValues& values, const std::exception* obj) { MsgBox(msgJoined(values), mkError, obj, false); }
void MsgBoxJoin(const WoxValues& values, quint8 kind, const std::exception* obj) { MsgBox(msgJoined(values), kind, obj, false); }

void RaiseIf(bool condition, const QString& msg)
{
    if (condition)
        throw Exception(msg);
}

void AbortMsg(const QString& msg)
{
    // The cursor is restored before the throw, as nothing after it in this function would run.
    if (AppHooks.ResetCursor)
        AppHooks.ResetCursor();
    if (msg.isEmpty())
        throw EAbort();
    throw EAbort(msg);
}

void AbortJoin(const WoxValues& values)
{
    AbortMsg(JoinScalarValues(values, QStringLiteral(" "), false));
}

bool AskOrAbort(const QString& msg, const QString& tickCaption, const std::exception* obj)
{
    msgCallHook(msg, obj, tickCaption);
    // A refusal leaves by exception, so a caller that gets a result at all gets true.
    if (msgShowQuestion(msg, msgBoxDefaultNo | msgBoxTick, tickCaption))
        return true;
    throw EAbort(msg);
}

bool AskOrAbortJoin(const WoxValues& values, const QString& tickCaption, const std::exception* obj)
{
    return AskOrAbort(msgJoined(values), tickCaption, obj);
}

void MsgErrorAbort(const QString& msg, const std::exception* obj, bool show)
{
    // The hook hears of the error even when show is false and no box appears.
    msgCallHook(msg, obj, QString());
    // Options 0 leave out bit 1, so an EAbort passed on from deeper code is not shown to the user
    // a second time.
    if (show)
        msgShowError(msg, obj, AppHooks.TechInfoText ? AppHooks.TechInfoText() : QString(), 0);
    const bool started = AppHooks.HasMainWindow && AppHooks.HasMainWindow();
    // The first entry of arguments() is the program itself, so a size above 1 means that a real
    // argument was given.
    const bool firstArgument = AppHooks.HasFirstArgument ? AppHooks.HasFirstArgument()
                                                         : QCoreApplication::arguments().size() > 1;
    if (!started && !firstArgument) {
        // A failure before the main window exists ends the program; it must not look like success.
        if (AppHooks.ExitProcess)
            AppHooks.ExitProcess(1);
        else
            std::exit(1);
    }
    // Reached once the main window exists or when the program was started with an argument;
    // callers can rely on this function not returning normally.
    throw EAbort(msg.isEmpty() ? QStringLiteral("Przerwano!") : msg);
}

void MsgErrorAbortJoin(const WoxValues& values, const std::exception* obj, bool show)
{
    MsgErrorAbort(msgJoined(values), obj, show);
}

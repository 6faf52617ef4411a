/*
 * Passes status texts and progress steps to the application shell through StatusHooks and mirrors
 * the busy state on the taskbar. Each hook may be unset and is tested before its call.
 */
#include "core/woxStatus.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxSystem.h"

TStatusHooks StatusHooks;

void PokazStatus(const QString& Msg, bool ToLog)
{
    if (Msg.isEmpty()) {
        UkryjStatus();
        return;
    }
    // Logged before the checks below, so the text reaches the log even without a status bar or
    // while the program is ending.
    if (ToLog)
        LogMsg(Msg, nullptr, QString());
    const bool terminating = AppHooks.IsTerminating && AppHooks.IsTerminating();
    if (terminating || !StatusHooks.HasStatusBar || !StatusHooks.HasStatusBar())
        return;
    if (StatusHooks.SetCaption)
        StatusHooks.SetCaption(Msg);
    TaskbarProgress(tbpIndeterminate, 0, 100);
}

void PokazStatusJoin(const WoxValues& Values, bool ToLog) { PokazStatus(JoinValues(QStringLiteral(" "), Values), ToLog); }

void PokazStatusTekst(const QString& Msg) { PokazStatus(Msg, false); }

void UkryjStatus()
{
    if (StatusHooks.UkryjPostep)
        StatusHooks.UkryjPostep();
    TaskbarProgress(tbpNoProgress, 0, 0);
}

// Without a progress display only the last step has an effect: it clears the status.
void PokazPostepTekst(int Position, int Total, const QString& Text)
{
    if (StatusHooks.PokazPostep)
        StatusHooks.PokazPostep(Position, Total, Text);
    else if (Position == Total)
        UkryjStatus();
}

void PokazPostepJoin(int Position, int Total, const WoxValues& Values)
{
    PokazPostepTekst(Position, Total, JoinValues(QStringLiteral(" "), Values));
}

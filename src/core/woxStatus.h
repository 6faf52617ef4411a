#pragma once
// One-line status texts and progress steps of long operations. The status bar and the
// progress display belong to the application shell, which fills StatusHooks at start.
#include "core/woxJoin.h"

#include <QString>
#include <functional>

struct TStatusHooks {
    // The current status bar (main window or start splash); false when none exists.
    std::function<bool()> HasStatusBar;
    // Writes the caption and updates the bar at once.
    std::function<void(const QString&)> SetCaption;
    std::function<void(int position, int total, const QString& text)> PokazPostep;
    std::function<void()> UkryjPostep;
};
extern TStatusHooks StatusHooks;

// An empty text clears the status; ToLog also writes the text to the program log.
void PokazStatus(const QString& Msg, bool ToLog = false);
void PokazStatusJoin(const WoxValues& Values, bool ToLog = false);
void PokazStatusTekst(const QString& Msg);
void UkryjStatus();
void PokazPostepTekst(int Position, int Total, const QString& Text);
void PokazPostepJoin(int Position, int Total, const WoxValues& Values);

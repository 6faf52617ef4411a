/*
 * Calls the handler and absorbs EAbort and Exception; other exception types reach the caller.
 */
#include "ui/woxHandlers.h"

#include "core/woxDefs.h"
#include "core/woxTypes.h"

void RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
}

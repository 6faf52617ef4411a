#pragma once
// The plain system message box the maintenance tool shows its messages in, and the file
// choosers it asks for paths with.
#include "platform/MessageBoxes.h"

class TKomunikatSystemowy : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest& Request) override;
};

// Sets the core's file chooser hook to the Qt file dialogs, unless one is set already.
void UzyjDialogowPlikowNarzedzia();

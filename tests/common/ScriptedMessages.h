#pragma once
// The message box of tests: records every message and answers from a script. With the script
// empty, information and error boxes count as read and questions are answered "Nie".
#include "platform/MessageBoxes.h"

#include <QList>

class ScriptedMessages : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest& request) override;

    void answer(std::initializer_list<bool> answers);
    void clear();

    QList<platform::MessageRequest> shown;
    QList<bool> script;

    // The instance the test main registers.
    static ScriptedMessages& instance();
};

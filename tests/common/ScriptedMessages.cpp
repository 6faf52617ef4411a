#include "ScriptedMessages.h"

bool ScriptedMessages::show(const platform::MessageRequest& request)
{
    shown << request;
    if (!script.isEmpty())
        return script.takeFirst();
    return request.kind != platform::MessageKind::Question;
}

void ScriptedMessages::answer(std::initializer_list<bool> answers)
{
    for (bool a : answers)
        script << a;
}

void ScriptedMessages::clear()
{
    shown.clear();
    script.clear();
}

ScriptedMessages& ScriptedMessages::instance()
{
    static ScriptedMessages m;
    return m;
}

#pragma once
// The few text and log services of the core library that the message box and the base form
// call, gathered in one place: they stand in until the core's own functions are linked here.
#include <QString>
#include <QVariant>
#include <exception>
#include <initializer_list>

// "1 sekundę", "3 sekundy", "14 sekund", "22 sekundy": the Polish plural rule.
QString SecondsWord(int count);
// "EConvertError" -> "e convert error".
QString BoxCamelToWords(const QString& identifier);
// Hands a message to the program-wide message hook (the program log) when one is installed.
void BoxMessageHook(const QString& text, const std::exception* e);
void SetBoxMessageHook(std::function<void(const QString&, const std::exception*)> hook);
// Shows the text in the error box, logs it and stops the action with the silent cancel.
[[noreturn]] void ErrorBoxAndAbort(const QString& text);

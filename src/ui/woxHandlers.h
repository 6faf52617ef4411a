#pragma once
// Runs a window's handler as the application's error handling would: an error is shown in
// the message box, the silent cancel is dropped, and the window stays as it was.
#include <functional>

void RunHandler(const std::function<void()>& handler);

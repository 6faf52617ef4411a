#include "platform/MessageBoxes.h"

#include <cstdio>

namespace platform {
namespace {
MessageUi* g_ui = nullptr;
}

void setMessageUi(MessageUi* ui) { g_ui = ui; }

MessageUi* messageUi() { return g_ui; }

bool showMessage(const MessageRequest& request)
{
    if (g_ui)
        return g_ui->show(request);
    std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
    // Unattended: an information box counts as read; a question is not answered yes.
    return request.kind != MessageKind::Question;
}

} // namespace platform

#pragma once
// The one way core code shows a message or asks a question. The window library registers the
// real message box at start; tests register a scripted answerer. With nothing registered a
// message goes to standard error and the answer is the default one.
#include <QString>

namespace platform {

enum class MessageKind { Information = 0, Question = 1, Error = 2 };

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString text;
    QString caption;
    QString details;         // technical details (error boxes)
    QString exceptionClass;  // shown in the title of an error box
    QString tickCaption;     // "mimo wszystko" tick box, when asked for
    unsigned char options = 0;  // option bits of the message box
};

class MessageUi {
public:
    virtual ~MessageUi() = default;
    // True for "OK", "TAK!" and an automatic close; false for "Nie" or any other close.
    virtual bool show(const MessageRequest& request) = 0;
};

void setMessageUi(MessageUi* ui);
MessageUi* messageUi();
bool showMessage(const MessageRequest& request);

} // namespace platform

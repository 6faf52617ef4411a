#pragma once
// The mail editor a start test's road opens (the program edits a mail before it stores it):
// once its page has loaded, "Gotowe" is clicked as a user would, the mail then stored in the
// buffer; a page that never loads closes the editor, so that no test waits on it for good.
#include "mail/store/ui/TeEmail_Edytuj.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class OdpowiedzEdytoremMaila {
public:
    // wyslijOdRazu: the editor's "Wyślij natychmiast" as the user leaves it.
    explicit OdpowiedzEdytoremMaila(bool wyslijOdRazu = false, int czekajMs = 30000)
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this, wyslijOdRazu, czekajMs] {
            auto* e = qobject_cast<TeEmail_Edytuj*>(QApplication::activeModalWidget());
            if (!e || !e->isVisible() || e == obsluzony_)
                return;
            if (e != otwarty_) {
                otwarty_ = e;
                zegar_.start();
            }
            if (!e->StronaGotowa()) {
                if (zegar_.elapsed() < czekajMs)
                    return;
                obsluzony_ = e;
                stronaNieGotowa = true;
                QTimer::singleShot(0, e, [e] { e->reject(); });
                return;
            }
            obsluzony_ = e;
            ++otwarto;
            e->cbWyslijNatychmiast->setChecked(wyslijOdRazu);
            // the body is read back from the page, so the editor closes a moment later
            RunHandler([e] { e->bGotoweClick(); });
        });
        timer_.start();
    }
    // Editors answered with "Gotowe".
    int otwarto = 0;
    // An editor whose page did not load in time, closed unanswered.
    bool stronaNieGotowa = false;

private:
    QTimer timer_;
    QElapsedTimer zegar_;
    // guarded: a later editor may take a closed one's address
    QPointer<TeEmail_Edytuj> otwarty_;
    QPointer<TeEmail_Edytuj> obsluzony_;
};

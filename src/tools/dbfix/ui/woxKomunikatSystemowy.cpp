/*
 * Shows the maintenance tool's messages in Qt boxes and fills the core's hourglass and file dialog
 * hooks, leaving alone a hook that is already set.
 */
#include "tools/dbfix/ui/woxKomunikatSystemowy.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "ui/woxDialogiPlikow.h"

#include <QApplication>
#include <QMessageBox>

bool TKomunikatSystemowy::show(const platform::MessageRequest& Request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(Request.caption);
    QString text = Request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(text);
    // Only a question has a real answer: Yes gives true, No or closing the box gives false. The
    // other kinds leave the switch, are shown below and give true.
    switch (Request.kind) {
    case platform::MessageKind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    case platform::MessageKind::Error:
        box.setIcon(QMessageBox::Warning);
        break;
    case platform::MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    box.exec();
    return true;
}

void UzyjDialogowPlikowNarzedzia()
{
    // the tool's own hourglass over its long steps
    if (!AppHooks.Hourglass)
        AppHooks.Hourglass = [](bool on) {
            // Qt stacks override cursors, so nested long steps need one off for each on. The check
            // makes an off with an empty stack do nothing.
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else if (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        };
    if (FileDialogHook)
        return;
    FileDialogHook = PokazDialogPliku;
}

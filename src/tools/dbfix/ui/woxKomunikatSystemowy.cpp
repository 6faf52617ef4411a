#include "tools/dbfix/ui/woxKomunikatSystemowy.h"

#include "core/woxFileInfo.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// "name|mask|name|mask" as Qt's "name (mask);;name (mask)"; masks separated by ";".
QString ksFiltrQt(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts.at(i) + QStringLiteral(" (") + QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '))
                   + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

} // namespace

bool TKomunikatSystemowy::show(const platform::MessageRequest& Request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(Request.caption);
    QString text = Request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(text);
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
    if (FileDialogHook)
        return;
    FileDialogHook = [](const TFileDialogRequest& r) -> std::optional<QString> {
        QFileDialog d(QApplication::activeWindow(), r.title, r.folder, ksFiltrQt(r.filter));
        if (!r.fileName.isEmpty() && !r.fileName.contains(QLatin1Char('*')))
            d.selectFile(r.fileName);
        switch (r.kind) {
        case TFileDialogRequest::Open:
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setFileMode(QFileDialog::ExistingFile);
            break;
        case TFileDialogRequest::Save:
            d.setAcceptMode(QFileDialog::AcceptSave);
            d.setFileMode(QFileDialog::AnyFile);
            if (!r.overwritePrompt)
                d.setOption(QFileDialog::DontConfirmOverwrite);
            break;
        case TFileDialogRequest::Folder:
            d.setFileMode(QFileDialog::Directory);
            d.setOption(QFileDialog::ShowDirsOnly);
            break;
        }
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::nullopt;
        return d.selectedFiles().constFirst();
    };
}

/*
 * Answers file requests with a QFileDialog. UzyjDialogowPlikow puts PokazDialogPliku into
 * FileDialogHook; a request then has its filter turned into Qt's form, the dialog gets a proxy
 * model that rewrites the date column, and the request's kind sets the mode before the dialog
 * runs.
 */
#include "ui/woxDialogiPlikow.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>

namespace {

// The column of the modification date in the dialog's file list.
constexpr int kolumnaDaty = 3;

// Changes just the display text of the date column; other roles and columns come from the source
// model as they are. A row whose source gives no path keeps the source's text.
class TPolskieDaty : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || index.column() != kolumnaDaty)
            return QIdentityProxyModel::data(index, role);
        const QString sciezka = QIdentityProxyModel::data(index, QFileSystemModel::FilePathRole).toString();
        if (sciezka.isEmpty())
            return QIdentityProxyModel::data(index, role);
        return QLocale(QLocale::Polish, QLocale::Poland).toString(QFileInfo(sciezka).lastModified(), QLocale::ShortFormat);
    }
};

} // namespace

void PolskieDatyDialogu(QFileDialog& dialog)
{
    // The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new TPolskieDaty(&dialog));
}

QString FiltrDialoguQt(const QString& filtr)
{
    const QStringList czesci = filtr.split(QLatin1Char('|'));
    QStringList wynik;
    // Takes the pieces in pairs, so a last name without a mask is dropped: "PDF|*.pdf|Wszystkie"
    // gives "PDF (*.pdf)". An empty filter gives an empty string.
    for (qsizetype i = 0; i + 1 < czesci.size(); i += 2)
        wynik << czesci.at(i) + QStringLiteral(" (") + QString(czesci.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '))
                     + QLatin1Char(')');
    return wynik.join(QStringLiteral(";;"));
}

std::optional<QString> PokazDialogPliku(const TFileDialogRequest& r)
{
    QFileDialog d(QApplication::activeWindow(), r.title, r.folder, FiltrDialoguQt(r.filter));
    PolskieDatyDialogu(d);
    // A name with an asterisk is a mask, so it is not preselected as a file.
    if (!r.fileName.isEmpty() && !r.fileName.contains(QLatin1Char('*')))
        d.selectFile(r.fileName);
    switch (r.kind) {
    case TFileDialogRequest::Open:
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        break;
    case TFileDialogRequest::Save: {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        if (!r.overwritePrompt)
            d.setOption(QFileDialog::DontConfirmOverwrite);
        // only a real extension: a name's last letters are not one ("raport" gives "ort")
        static const QRegularExpression rozszerzenie(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
        // "pdf" passes; an empty string or ".pdf" does not, and then no suffix is set.
        if (rozszerzenie.match(r.defaultExt).hasMatch())
            d.setDefaultSuffix(r.defaultExt);
        break;
    }
    case TFileDialogRequest::Folder:
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // Answering no to the create question shows the same dialog again, while Cancel leaves with
    // nothing. Open and folder requests, and a save over an existing file, return without that
    // question.
    for (;;) {
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::nullopt;
        const QString wybrany = d.selectedFiles().constFirst();
        if (r.kind != TFileDialogRequest::Save || !r.createPrompt || QFileInfo::exists(wybrany)
            || MsgAsk(QStringLiteral("Plik %1 nie istnieje.\r\nCzy utworzyć go?").arg(QDir::toNativeSeparators(wybrany))))
            return wybrany;
    }
}

void UzyjDialogowPlikow()
{
    FileDialogHook = PokazDialogPliku;
}

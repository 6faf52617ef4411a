// The program's file dialog: its file list gives dates in Polish whatever the system's locale
// (under the C locale Qt's list would write them the C way).
#include "ScriptedMessages.h"
#include "core/woxFileInfo.h"
#include "ui/woxDialogiPlikow.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(DialogiPlikow, TheFileListShowsPolishDates)
{
    QTemporaryDir folder;
    const QString plik = folder.filePath(QStringLiteral("Faktura Łódź.pdf"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
    }
    const QDateTime kiedy(QDate(2026, 6, 5), QTime(14, 7));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(kiedy, QFileDevice::FileModificationTime));
    }
    QFileDialog d(nullptr, QStringLiteral("Otwórz"), folder.path());
    d.setOption(QFileDialog::DontUseNativeDialog);
    PolskieDatyDialogu(d);
    auto* model = d.proxyModel();
    ASSERT_NE(model, nullptr);
    auto* pliki = qobject_cast<QFileSystemModel*>(model->sourceModel());
    ASSERT_NE(pliki, nullptr);
    // the list is read in the background: wait for the file's row
    QModelIndex data;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        data = model->mapFromSource(pliki->index(plik, 3));
        if (data.isValid() && !data.data().toString().isEmpty())
            break;
    }
    ASSERT_TRUE(data.isValid()) << "the file did not appear in the list";
    EXPECT_EQ(data.data().toString(), QStringLiteral("5.06.2026 14:07"));
}

namespace {

// Types a name into the program's save dialog once it is shown and presses its button.
void wpiszWDialogu(const QString& nazwa)
{
    QTimer::singleShot(0, [nazwa] {
        QElapsedTimer t;
        t.start();
        QFileDialog* d = nullptr;
        while (!d && t.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        }
        ASSERT_NE(d, nullptr);
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(nazwa);
        static_cast<QDialog*>(d)->accept();  // as the dialog's own button does
    });
}

} // namespace

// "Zapisz jako": a name typed without its extension gets the proposed file's; a name with its own
// keeps it; with the create prompt a new file is made only when the user agrees.
TEST(DialogiPlikow, SaveAsAddsTheDefaultExtensionAndAsksBeforeMakingAFile)
{
    UzyjDialogowPlikow();
    QTemporaryDir folder;
    const QString proponowany = folder.filePath(QStringLiteral("Zestawienie Łódź.html"));
    struct Case {
        const char* what;
        QString wpisany;
        QString oczekiwany;
    } cases[] = {
        {"no extension", QStringLiteral("marzec"), QStringLiteral("marzec.html")},
        {"own extension", QStringLiteral("marzec.txt"), QStringLiteral("marzec.txt")},
    };
    for (const Case& c : cases) {
        QString wybrany;
        wpiszWDialogu(c.wpisany);
        SaveAsDialog(QString(), proponowany, QStringLiteral("Strony|*.html|Wszystkie|*.*"), false, false, wybrany);
        EXPECT_EQ(QFileInfo(wybrany).fileName(), c.oczekiwany) << c.what;
        EXPECT_EQ(QFileInfo(wybrany).absolutePath(), QFileInfo(folder.path()).absoluteFilePath()) << c.what;
    }

    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    QString wybrany;
    wpiszWDialogu(QStringLiteral("nowy"));
    SaveAsDialog(QString(), proponowany, QStringLiteral("Strony|*.html"), true, false, wybrany);
    EXPECT_EQ(QFileInfo(wybrany).fileName(), QStringLiteral("nowy.html"));
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.first().text.contains(QStringLiteral("nie istnieje")));
    ScriptedMessages::instance().clear();
    FileDialogHook = nullptr;
}

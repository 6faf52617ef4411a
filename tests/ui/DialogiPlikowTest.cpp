// The program's file dialog: its file list gives dates in Polish whatever the system's locale
// (under the C locale Qt's list would write them the C way).
#include "ui/woxDialogiPlikow.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTemporaryDir>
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

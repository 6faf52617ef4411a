// The log viewer: the daily logs of the period with the summary line, a period without logs,
// a row clicked twice read only once, and Polish letters read as written.
#include "AdminFixtures.h"
#include "admin/ui/Logi.h"
#include "admin/woxLogi.h"
#include "core/WoxFiles.h"
#include "core/woxTypes.h"
#include "ui/woxGrid.h"
#include "ui/woxMemo.h"
#include "ui/woxPageControl.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace {

// A log file written on the given day, in the log folder unless another is given.
QString logiPlik(const QString& name, const QByteArray& text, const QDate& day, const QString& folder = LogFolder())
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime);
    return path;
}

TDateTime logiDzien(int y, int m, int d) { return QDateToDateTime(QDate(y, m, d)); }

} // namespace

TEST(Logi, OnlyTheLogsOfThePeriodAreListedAndTheSizeCountsThemAll)
{
    // a folder of its own: the program's log folder holds this run's log as well
    const QString logi = testenv::makeDir(QStringLiteral("logi łódzkie"));
    const QByteArray text(1500, 'x');
    logiPlik(QStringLiteral("woxvelto-2026-03-01.log"), text, QDate(2026, 3, 1), logi);
    logiPlik(QStringLiteral("woxvelto-2026-03-15.log"), text, QDate(2026, 3, 15), logi);
    logiPlik(QStringLiteral("woxvelto-2026-04-02.log"), text, QDate(2026, 4, 2), logi);
    logiPlik(QStringLiteral("notatka.txt"), text, QDate(2026, 3, 2), logi);

    const TListaLogow marzec = WybierzLogi(logi, logiDzien(2026, 3, 1), logiDzien(2026, 3, 31));
    EXPECT_EQ(marzec.Pliki.size(), 2);
    EXPECT_GE(marzec.RozmiarWszystkich, 4500);
    EXPECT_TRUE(marzec.Podsumowanie.startsWith(QStringLiteral("2 pliki · "))) << marzec.Podsumowanie.toStdString();
    EXPECT_TRUE(marzec.Podsumowanie.endsWith(QStringLiteral(" · Kliknij dwukrotnie, aby podsumować ten log")));

    const TListaLogow pusty = WybierzLogi(logi, logiDzien(2025, 1, 1), logiDzien(2025, 1, 31));
    EXPECT_TRUE(pusty.Pliki.isEmpty());
    EXPECT_TRUE(pusty.Podsumowanie.startsWith(QStringLiteral("0 plików · "))) << pusty.Podsumowanie.toStdString();
    EXPECT_EQ(pusty.RozmiarWszystkich, marzec.RozmiarWszystkich) << "the folder's total counts files outside the period";

    EXPECT_EQ(WybierzLogi(logi, 0, 0).Pliki.size(), 3);
}

TEST(Logi, TheWindowReadsAFileOnceAndItsPolishLettersRight)
{
    const QByteArray polski = QStringLiteral("12:00:01 Zażółć gęślą jaźń — ŻÓŁW\n").toUtf8();
    const QString path = logiPlik(QStringLiteral("woxvelto-2026-03-01.log"), polski, QDate(2026, 3, 1));
    TeLogi w;
    w.show();
    ASSERT_TRUE(w.Lista().Pliki.contains(QFileInfo(path).absoluteFilePath()));
    for (int row = w.sg->FixedRows(); row < w.sg->RowCount() && w.Pokazany() != QFileInfo(path).absoluteFilePath(); ++row) {
        w.sg->SetRow(row);
        w.WybierzWiersz();
    }
    ASSERT_EQ(w.Pokazany(), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(w.pLog->isVisibleTo(&w));
    EXPECT_TRUE(w.mLog->toPlainText().contains(QStringLiteral("Zażółć gęślą jaźń — ŻÓŁW")));
    EXPECT_TRUE(w.lbOpis->text().startsWith(w.Pokazany() + QStringLiteral(" · ")));
    const int reads = w.Wczytan();
    // a change after the window was filled shows only after another row and back
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("13:00:00 później\n");
    f.close();
    w.WybierzWiersz();
    EXPECT_EQ(w.Wczytan(), reads);
    EXPECT_FALSE(w.mLog->toPlainText().contains(QStringLiteral("później")));
    w.PokazLog(QString());
    EXPECT_FALSE(w.pLog->isVisibleTo(&w));
    w.WybierzWiersz();
    EXPECT_TRUE(w.mLog->toPlainText().contains(QStringLiteral("później")));
}

// The main window refills its active tab when its period or filter changes; the list of logs in
// a tab takes in a log written since it was shown.
TEST(Logi, TheMainWindowsRefillOfItsTabReadsTheLogsAgain)
{
    TwoxPageControl pc;
    pc.resize(1000, 700);
    pc.show();
    auto* w = pc.OpenForm<TeLogi>(QStringLiteral("Logi programu"));
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    const QString path = logiPlik(QStringLiteral("woxvelto-2026-05-04.log"), QByteArray("nowy\n"), QDate(2026, 5, 4));
    ASSERT_FALSE(w->Lista().Pliki.contains(QFileInfo(path).absoluteFilePath()));
    QApplication::processEvents();
    pc.RefillActive();
    EXPECT_TRUE(w->Lista().Pliki.contains(QFileInfo(path).absoluteFilePath()));
}

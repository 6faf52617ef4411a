// The windows' file lists speak Polish whatever the system locale: headers, sizes, kinds of
// file and dates.
#include "ui/woxModelPlikow.h"

#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

void zapisz(const QString& plik, qsizetype bajtow)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bajtow, 'x'));
}

} // namespace

TEST(ModelPlikow, ListsFilesInPolishUnderAnEnglishLocale)
{
    const QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString folder = testenv::makeDir(QStringLiteral("pliki"));
    zapisz(folder + QStringLiteral("/faktura.pdf"), 2560);
    zapisz(folder + QStringLiteral("/bez rozszerzenia"), 10);
    QDir().mkpath(folder + QStringLiteral("/podfolder"));

    TwoxModelPlikow model;
    const QModelIndex korzen = model.setRootPath(folder);
    QElapsedTimer t;
    t.start();
    while (model.rowCount(korzen) < 3 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(model.rowCount(korzen), 3);

    const QStringList naglowki = {QStringLiteral("Nazwa"), QStringLiteral("Rozmiar"), QStringLiteral("Rodzaj"), QStringLiteral("Zmieniony")};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(model.headerData(k, Qt::Horizontal).toString(), naglowki[k]);

    struct Wiersz {
        QString nazwa, rozmiar, rodzaj;
    };
    const Wiersz oczekiwane[] = {
        {QStringLiteral("faktura.pdf"), QStringLiteral("2,5 kB"), QStringLiteral("plik PDF")},
        {QStringLiteral("bez rozszerzenia"), QStringLiteral("10 B"), QStringLiteral("nieznany")},
        {QStringLiteral("podfolder"), QString(), QStringLiteral("Folder")},
    };
    for (const Wiersz& w : oczekiwane) {
        const QModelIndex i = model.index(folder + QLatin1Char('/') + w.nazwa);
        ASSERT_TRUE(i.isValid()) << w.nazwa.toStdString();
        EXPECT_EQ(model.data(i.siblingAtColumn(1)).toString(), w.rozmiar) << w.nazwa.toStdString();
        EXPECT_EQ(model.data(i.siblingAtColumn(2)).toString(), w.rodzaj) << w.nazwa.toStdString();
        const QString data = model.data(i.siblingAtColumn(3)).toString();
        // the program's own date format, "16-12-2026 09:41", whatever the locale says
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-%1 \\d\\d:\\d\\d$").arg(QDate::currentDate().year())).match(data).hasMatch())
            << data.toStdString();
        for (const char* angielskie : {"bytes", "KiB", "Dec", "Jan", "AM", "PM", "unknown", "File"})
            EXPECT_FALSE(data.contains(QLatin1String(angielskie)) || model.data(i.siblingAtColumn(1)).toString().contains(QLatin1String(angielskie))
                         || model.data(i.siblingAtColumn(2)).toString().contains(QLatin1String(angielskie)))
                << w.nazwa.toStdString() << ": " << angielskie;
    }
    QLocale::setDefault(poprzedni);
}

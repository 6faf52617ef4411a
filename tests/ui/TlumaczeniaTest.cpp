// Qt's own buttons and dialogs speak Polish once the program's translations are installed.
#include "ui/woxTlumaczenia.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(QtTranslations, StandardButtonsArePolish)
{
    ASSERT_TRUE(InstallPolishQtTranslations()) << "qtbase_pl from qt6-translations-l10n";
    EXPECT_TRUE(InstallPolishQtTranslations()) << "a second call keeps the one translation";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Close);
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* polish;
    } cases[] = {
        {QDialogButtonBox::Cancel, "Anuluj"},
        {QDialogButtonBox::Save, "Zachowaj"},
        {QDialogButtonBox::Close, "Zamknij"},
    };
    for (const auto& c : cases) {
        const QString text = box.button(c.button)->text().remove(QLatin1Char('&'));
        EXPECT_EQ(text, QString::fromUtf8(c.polish));
    }
}

// A window's picture is saved once per window class, only while saving is switched on.
#include "ui/woxForm.h"
#include "ui/woxMessageBox.h"

#include <QFile>
#include <QPushButton>
#include <QImage>
#include <gtest/gtest.h>

class TeKsiegaPrzychodow : public TwoxForm {
    Q_OBJECT
public:
    using TwoxForm::TwoxForm;
};

TEST(FormScreenshot, SavedOncePerClassUnderItsSlugName)
{
    TeKsiegaPrzychodow form;
    form.resize(320, 200);
    const QString file = TwoxForm::ScreenshotFolder() + QStringLiteral("/ksiega-przychodow.png");

    TwoxForm::ZapisujOkienka = false;
    TwoxForm::ZapiszZrzut(&form);
    EXPECT_FALSE(QFile::exists(file));

    // saving off and no hook over this test's locals afterwards, even when a check stops it
    struct Restore {
        ~Restore()
        {
            TwoxForm::ZapisujOkienka = false;
            TeWoxMessageBox::BeforeShowHook = nullptr;
        }
    } restore;
    QStringList shown;
    TeWoxMessageBox::BeforeShowHook = [&](TeWoxMessageBox* box) {
        shown << box->ShownMessage();
        QMetaObject::invokeMethod(box, [box] { box->bOK->click(); }, Qt::QueuedConnection);
    };
    TwoxForm::ZapisujOkienka = true;
    TwoxForm::ZapiszZrzut(&form);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(QImage(file).size(), QSize(320, 200));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Zapisałem okienko."))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("TeKsiegaPrzychodow ") + file)) << shown.first().toStdString();

    TwoxForm::ZapiszZrzut(&form);   // the same class again: nothing saved, nothing shown
    EXPECT_EQ(shown.size(), 1);
}

#include "FormScreenshotTest.moc"

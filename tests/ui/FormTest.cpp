/*
 * Checks how a form restores and saves its window placement, lets its close handler refuse, lives
 * inside a panel and reports required fields left empty. The placement tests talk to the form
 * through registry values under one shared key: the form reads them when SetPlacementKey is called
 * and writes them when it closes. The values must therefore be stored, or the key deleted, before
 * that point in a test. The embedding test tells form classes apart by their meta-objects, and the
 * last test feeds the form child objects that act as fields.
 */
#include "ui/woxForm.h"

#include "core/woxTypes.h"
#include "platform/Registry.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPanel.h"

#include <QPushButton>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

class TeOkno : public TwoxForm {
    Q_OBJECT
public:
    using TwoxForm::TwoxForm;
    // Q_INVOKABLE lets the method be found by name through the meta-object. This is the one
    // difference between TeOkno and TePusty, and RefillEmbedded returns true for the first and
    // false for the second.
    Q_INVOKABLE void Refidd() {}
};

class TePusty : public TwoxForm {
    Q_OBJECT
public:
    using TwoxForm::TwoxForm;
};

// The full path that PlacementKey() returns; the tests hand SetPlacementKey just the last part,
// "Główne okno".
const QString kKey = QStringLiteral("Software\\WOX\\Główne okno");

// Position and size are stored as integers, the maximized flag and the monitor arrangement as
// text.
void storePlacement(int x, int y, int w, int h, const QString& maximized, const QString& monitors)
{
    using V = platform::Registry::Value;
    auto& reg = platform::Registry::currentUser();
    reg.write(kKey, QStringLiteral("X"), V::ofInteger(x));
    reg.write(kKey, QStringLiteral("Y"), V::ofInteger(y));
    reg.write(kKey, QStringLiteral("Szerokość"), V::ofInteger(w));
    reg.write(kKey, QStringLiteral("Wysokość"), V::ofInteger(h));
    reg.write(kKey, QStringLiteral("Powiększone"), V::ofString(maximized));
    reg.write(kKey, QStringLiteral("Monitory"), V::ofString(monitors));
}

} // namespace

TEST(Form, PlacementIsRestoredFromTheRegistry)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Storing the arrangement in force now makes the loop's cases count as "monitors unchanged";
    // the last part of the test stores another text on purpose.
    const QString arrangement = TwoxForm::MonitorArrangementText();
    // A left edge at -20 is pulled to 0 with the size kept. A window covering the whole screen
    // without being maximized shrinks to 70% with a 15% margin: on 1000 x 800 that gives 150, 120,
    // 700 x 560, and adding 0.5 before the int cast rounds to the nearest pixel. Starting at x = 9
    // is enough to escape that rule. The maximized case leaves expected empty because its geometry
    // is not compared.
    struct Case {
        int x, y, w, h;
        QString maximized;
        QRect expected;
        bool expectMaximized;
    } cases[] = {
        {100, 50, 400, 300, QStringLiteral("0"), QRect(100, 50, 400, 300), false},
        {-20, 10, 400, 300, QStringLiteral("0"), QRect(0, 10, 400, 300), false},
        {0, 0, screen.width(), screen.height(), QStringLiteral("0"),
         QRect(int(screen.width() * 0.15 + 0.5), int(screen.height() * 0.15 + 0.5),
               int(screen.width() * 0.7 + 0.5), int(screen.height() * 0.7 + 0.5)), false},
        {9, 0, screen.width() - 9, screen.height(), QStringLiteral("0"), QRect(9, 0, screen.width() - 9, screen.height()), false},
        {10, 10, 400, 300, QStringLiteral("TRUE"), QRect(), true},
    };
    for (const auto& c : cases) {
        storePlacement(c.x, c.y, c.w, c.h, c.maximized, arrangement);
        TeOkno form;
        form.SetPlacementKey(QStringLiteral("Główne okno"));
        EXPECT_EQ(form.PlacementKey(), kKey);
        EXPECT_EQ(form.isMaximized() || (form.windowState() & Qt::WindowMaximized), c.expectMaximized) << c.x;
        if (!c.expectMaximized)
            EXPECT_EQ(form.geometry(), c.expected) << c.x;
    }
    // a changed monitor arrangement brings a window that sticks out back onto its monitor
    storePlacement(screen.width() - 100, 20, 400, 300, QStringLiteral("0"), QStringLiteral("2|0 0 1080 0 1920 True|1 1920 1080 0 1920 False"));
    TeOkno moved;
    moved.SetPlacementKey(QStringLiteral("Główne okno"));
    // The stored window sticks out by 300 pixels, so it moves left by that much: on a screen 1920
    // wide, x goes from 1820 to 1520 while the size stays.
    EXPECT_EQ(moved.geometry(), QRect(screen.width() - 400, 20, 400, 300));
}

TEST(Form, OwnCloseHandlerRunsAndPlacementIsSavedAfterActivation)
{
    // Starts from an absent key, so the values read at the end can only come from this close.
    platform::Registry::currentUser().deleteKey(kKey);
    TeOkno form;
    form.SetPlacementKey(QStringLiteral("Główne okno"));
    int ownCloses = 0;
    form.OnClose = [&](TwoxForm*, TCloseAction&) { ++ownCloses; };
    form.setGeometry(40, 60, 500, 400);
    // The form is never shown, so it would get no activation by itself; the event is sent by hand
    // before the close.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    QCloseEvent close;
    QApplication::sendEvent(&form, &close);
    EXPECT_EQ(ownCloses, 1);
    auto& reg = platform::Registry::currentUser();
    EXPECT_EQ(reg.read(kKey, QStringLiteral("X"))->integer, 40);
    EXPECT_EQ(reg.read(kKey, QStringLiteral("Szerokość"))->integer, 500);
    EXPECT_EQ(reg.read(kKey, QStringLiteral("Powiększone"))->text, QStringLiteral("0"));
    EXPECT_EQ(reg.read(kKey, QStringLiteral("Monitory"))->text, TwoxForm::MonitorArrangementText());

    // a handler that refuses the close keeps the window and saves nothing
    reg.deleteKey(kKey);
    // The action comes in by reference, and setting it to caNone is how a handler refuses.
    form.OnClose = [&](TwoxForm*, TCloseAction& action) { action = caNone; };
    QCloseEvent refused;
    QApplication::sendEvent(&form, &refused);
    // A QCloseEvent starts out accepted, so false here proves that the form turned it down.
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(reg.keyExists(kKey));
}

TEST(Form, EmbeddingFindsAndRefusesASecondForm)
{
    TwoxPanel panel;
    panel.resize(600, 400);
    // With 0 for both arguments the form fills the panel, and a second call on the occupied panel
    // ends in EAbort, leaving the first form in place.
    auto* form = TwoxForm::CreateEmbedded<TeOkno>(&panel, 0, 0);
    EXPECT_TRUE(form->Embedded());
    // The object name is the class name without its leading T.
    EXPECT_EQ(form->objectName(), QStringLiteral("eOkno"));
    EXPECT_EQ(panel.EmbeddedForm(), form);
    EXPECT_EQ(form->geometry(), panel.rect());
    EXPECT_EQ(TwoxForm::FindEmbedded(&TeOkno::staticMetaObject, &panel), form);
    EXPECT_EQ(TwoxForm::FindEmbedded(&TePusty::staticMetaObject, &panel), nullptr);
    EXPECT_THROW(TwoxForm::CreateEmbedded<TeOkno>(&panel, 0, 0), EAbort);
    EXPECT_TRUE(TwoxForm::RefillEmbedded(&TeOkno::staticMetaObject, &panel));

    // flag 1 replaces what the panel holds; position 1 keeps the designed height
    auto* top = TwoxForm::CreateEmbedded<TePusty>(&panel, 1, 1);
    EXPECT_EQ(panel.EmbeddedForm(), top);
    // The panel no longer holds the first form, so the pointer form must not be used from here on.
    EXPECT_EQ(TwoxForm::FindEmbedded(&TeOkno::staticMetaObject, &panel), nullptr);
    EXPECT_EQ(top->width(), 600);
    EXPECT_FALSE(TwoxForm::RefillEmbedded(&TePusty::staticMetaObject, &panel));
    EXPECT_EQ(top->GetRefillKind(), 0);
}

namespace {
// The objects reach the form simply by being its children. The form as parent also deletes them,
// which is why the test creates them with new and keeps no pointer.
struct Field : QObject, TwoxRequiredField {
    Field(QObject* parent, QString caption, bool required, bool canEdit, bool filled)
        : QObject(parent), caption_(std::move(caption)), required_(required), canEdit_(canEdit), filled_(filled) {}
    bool IsRequired() const override { return required_; }
    bool CanEdit() const override { return canEdit_; }
    bool IsFilled() const override { return filled_; }
    QString FieldCaption() const override { return caption_; }
    QString RequirementText() const override { return QStringLiteral("tekst"); }
    QString caption_;
    bool required_, canEdit_, filled_;
};
} // namespace

TEST(Form, RequiredFieldsAreListedOnce)
{
    TePusty form;
    new Field(&form, QStringLiteral("Nazwa"), true, true, false);
    new Field(&form, QStringLiteral("Nazwa"), true, true, false);
    new Field(&form, QStringLiteral("NIP"), true, false, false);     // read-only: passes
    new Field(&form, QStringLiteral("Miasto"), true, true, true);    // filled
    new Field(&form, QStringLiteral("Uwagi"), false, true, false);
    QString lines;
    // Given a pointer, the check hands back the lines and false; given nullptr, as further down,
    // it shows them in a message box and throws EAbort.
    EXPECT_FALSE(form.SprawdzWymagane(&lines));
    EXPECT_EQ(lines, QStringLiteral("- pole Nazwa · tekst\r\n"));
    QString shown;
    TeWoxMessageBox::BeforeShowHook = [&](TeWoxMessageBox* box) {
        shown = box->ShownMessage();
        // The hook runs before the box is shown, so the click is queued and arrives once the box
        // processes events. The hook holds a reference to a local variable and is removed right
        // after the call.
        QMetaObject::invokeMethod(box, [box] { box->bOK->click(); }, Qt::QueuedConnection);
    };
    EXPECT_THROW(form.SprawdzWymagane(nullptr), EAbort);
    TeWoxMessageBox::BeforeShowHook = nullptr;
    // The box adds a heading and drops the line break that ends the returned lines.
    EXPECT_EQ(shown, QStringLiteral("Uzupełnij wymagane pola!\r\n- pole Nazwa · tekst"));
}

#include "FormTest.moc"

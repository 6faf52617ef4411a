#include "ui/woxForm.h"

#include "core/woxTypes.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "ui/woxMessageBox.h"
#include "ui/woxMessageCore.h"
#include "ui/woxPageControl.h"
#include "ui/woxPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <cmath>

std::function<TObject*(const QMetaObject*)> TwoxForm::ModuleLookupHook;
QPointer<QWidget> TwoxForm::MainForm;
bool TwoxForm::ZapisujOkienka = false;

namespace {

const QString kPlacementRoot = QStringLiteral("Software\\WOX\\");

int roundHalfUpPixels(double v)
{
    return int(std::floor(v + 0.5));
}

QScreen* screenOfRect(const QRect& r)
{
    QScreen* best = QGuiApplication::primaryScreen();
    int bestArea = -1;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect i = s->geometry().intersected(r);
        const int area = i.isValid() ? i.width() * i.height() : 0;
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    return best;
}

} // namespace

TwoxForm::TwoxForm(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
}

TwoxForm::~TwoxForm()
{
    if (auto* panel = qobject_cast<TwoxPanel*>(parentWidget()))
        if (panel->EmbeddedForm() == this)
            panel->SetEmbeddedForm(nullptr);
}

QString TwoxForm::EmbeddedName(const QMetaObject* cls)
{
    QString name = QString::fromLatin1(cls->className());
    if (name.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
        name.remove(0, 1);
    return name;
}

TwoxForm* TwoxForm::FindEmbedded(const QMetaObject* cls, QWidget* parent)
{
    if (!parent || !cls)
        return nullptr;
    const QString name = EmbeddedName(cls);
    for (QObject* c : parent->children()) {
        auto* form = qobject_cast<TwoxForm*>(c);
        if (form && form->metaObject() == cls && form->objectName() == name)
            return form;
    }
    return nullptr;
}

bool TwoxForm::RefillEmbedded(const QMetaObject* cls, QWidget* parent)
{
    TwoxForm* form = FindEmbedded(cls, parent);
    if (!form)
        return false;
    const QMetaMethod m = form->GetRefillMethod();
    if (!m.isValid())
        return false;
    m.invoke(form, Qt::DirectConnection);
    return true;
}

TwoxForm* TwoxForm::CreateEmbedded(const TFormClass& cls, QWidget* parent, int position, int flags)
{
    if (!cls || !parent)
        return nullptr;
    if (FindEmbedded(cls.meta, parent))
        throw EAbort();
    TwoxForm* form = cls.create(parent);
    form->embedded_ = true;
    if (flags & 1) {
        if (auto* panel = qobject_cast<TwoxPanel*>(parent)) {
            if (TwoxForm* old = panel->EmbeddedForm(); old && old != form) {
                old->close();
                panel->SetEmbeddedForm(nullptr);
                delete old;
            }
        }
    }
    form->setObjectName(EmbeddedName(cls.meta));
    const TAlign align = position == 1 ? alTop : position == 2 ? alBottom : alClient;
    form->EmbedIn(parent, align, flags);
    return form;
}

void TwoxForm::EmbedIn(QWidget* parent, TAlign align, int flags)
{
    const QSize client = size();
    setWindowFlags(Qt::Widget);
    QSize keep = client;
    if (flags & 4)
        SetBorderWidth(0);
    setParent(parent);
    if (align == alNone || align == alTop || align == alBottom)
        keep.setHeight(client.height());
    if (align == alNone || align == alLeft || align == alRight)
        keep.setWidth(client.width());
    resize(keep);
    if (!(flags & 2))
        setVisible(true);
    SetAlign(this, align);
    if (auto* panel = qobject_cast<TwoxPanel*>(parent))
        panel->SetEmbeddedForm(this);
}

void TwoxForm::OznaczWypelnienie()
{
    if (wypelnionaWTymKroku_)
        return;
    wypelnionaWTymKroku_ = true;
    QTimer::singleShot(0, this, [this] { wypelnionaWTymKroku_ = false; });
}

void TwoxForm::SetBorderWidth(int value)
{
    borderWidth_ = std::max(0, value);
    SetDockPadding(this, borderWidth_);
}

bool TwoxForm::Execute(const TFormClass& cls)
{
    if (!cls)
        return false;
    std::unique_ptr<TwoxForm> form(cls.create(nullptr));
    form->AdjustBounds();
    return form->exec() == QDialog::Accepted;
}

int TwoxForm::GetRefillKind() const
{
    const QMetaObject* mo = metaObject();
    if (mo->indexOfMethod("Refill()") >= 0)
        return 1;
    if (mo->indexOfMethod("Refidd()") >= 0)
        return 2;
    if (mo->indexOfMethod("Refiff()") >= 0)
        return 3;
    return 0;
}

QMetaMethod TwoxForm::GetRefillMethod() const
{
    static const char* const names[] = {nullptr, "Refill()", "Refidd()", "Refiff()"};
    const int kind = GetRefillKind();
    if (kind == 0)
        return {};
    return metaObject()->method(metaObject()->indexOfMethod(names[kind]));
}

void TwoxForm::GetStanModulu(TPodsumowanieModulu& rec)
{
    rec.name = QString::fromLatin1(metaObject()->className());
    rec.text.clear();
}

void TwoxForm::CallGetStanModulu(TwoxForm* form, TPodsumowanieModulu& rec)
{
    if (form)
        form->GetStanModulu(rec);
}

void TwoxForm::CallOnShow()
{
    if (OnShow)
        OnShow(this);
}

TObject* TwoxForm::GetClassData()
{
    if (!classData_ && ModuleLookupHook)
        classData_ = ModuleLookupHook(metaObject());
    return classData_;
}

void TwoxForm::SetPlikTymczasowy(const QString& fileName)
{
    if (fileName != tempFile_ && !tempFile_.isEmpty() && QFile::exists(tempFile_))
        QFile::remove(tempFile_);
    tempFile_ = fileName;
}

QWidget* TwoxForm::findSized(const char* className, bool clientOnly) const
{
    const int halfH = height() / 2, halfW = width() / 2;
    for (QWidget* c : findChildren<QWidget*>()) {
        if (!c->inherits(className))
            continue;
        const TAlign a = GetAlign(c);
        if (clientOnly ? a != alClient : (a != alClient && a != alNone))
            continue;
        if (c->height() >= halfH && c->width() >= halfW)
            return c;
    }
    return nullptr;
}

QWidget* TwoxForm::GetGrid() const
{
    return findSized("TwoxGrid", false);
}

QWidget* TwoxForm::GetPageControl() const
{
    return findSized("TwoxPageControl", true);
}

void TwoxForm::AdjustBounds()
{
    if (!isSizeGripEnabled() && (windowFlags() & Qt::MSWindowsFixedSizeDialogHint))
        return;
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    auto* main = qobject_cast<TwoxForm*>(MainForm.data());
    if (!main)
        return;
    QWidget* target = main->GetGrid();
    if (!target) {
        if (QWidget* pc = main->GetPageControl())
            target = static_cast<TwoxPageControl*>(pc)->ActiveTarget();
        else
            target = main;
    }
    const QPoint origin = target->mapToGlobal(target->contentsRect().topLeft());
    QRect r(origin, target->contentsRect().size());
    // a work area smaller than the form would cut its controls: the form keeps the size it
    // needs, centred over the work area, and stays on its screen
    const QSize needed = sizeHint().expandedTo(minimumSizeHint()).expandedTo(minimumSize());
    if (r.width() < needed.width() || r.height() < needed.height()) {
        const QPoint centre = r.center();
        r.setSize(r.size().expandedTo(needed));
        r.moveCenter(centre);
    }
    setGeometry(KeepOnScreen(r, QMargins()));
}

QRect TwoxForm::KeepOnScreen(QRect r, const QMargins& frame)
{
    const QRect outer = r.marginsAdded(frame);
    const QRect area = screenOfRect(outer)->availableGeometry();
    QRect f = outer;
    f.setWidth(std::min(f.width(), area.width()));
    f.setHeight(std::min(f.height(), area.height()));
    if (f.right() > area.right())
        f.moveRight(area.right());
    if (f.bottom() > area.bottom())
        f.moveBottom(area.bottom());
    if (f.left() < area.left())
        f.moveLeft(area.left());
    if (f.top() < area.top())
        f.moveTop(area.top());
    return f.marginsRemoved(frame);
}

bool TwoxForm::SprawdzWymagane(QString* out)
{
    QStringList lines;
    for (QObject* c : findChildren<QObject*>()) {
        auto* field = dynamic_cast<TwoxRequiredField*>(c);
        if (!field || !field->IsRequired() || !field->CanEdit() || field->IsFilled())
            continue;
        QString line = QStringLiteral("- pole ") + field->FieldCaption();
        const QString req = field->RequirementText();
        if (!req.isEmpty())
            line += QStringLiteral(" · ") + req;
        if (!lines.contains(line))
            lines << line;
    }
    if (out) {
        out->clear();
        for (const QString& l : lines)
            *out += l + QStringLiteral("\r\n");
    }
    if (lines.isEmpty())
        return true;
    if (!out)
        ErrorBoxAndAbort(QStringLiteral("Uzupełnij wymagane pola!\r\n") + lines.join(QStringLiteral("\r\n")));
    return false;
}

QString TwoxForm::MonitorArrangementText()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QString text = QString::number(screens.size());
    for (int i = 0; i < screens.size(); ++i) {
        const QRect g = screens[i]->geometry();
        text += QStringLiteral("|%1 %2 %3 %4 %5 %6")
                    .arg(i).arg(g.left()).arg(g.height()).arg(g.top()).arg(g.width())
                    .arg(screens[i] == QGuiApplication::primaryScreen() ? QStringLiteral("True") : QStringLiteral("False"));
    }
    return text;
}

void TwoxForm::SetPlacementKey(const QString& key)
{
    placementKey_ = key;
    if (!placementKey_.isEmpty() && !placementKey_.startsWith(kPlacementRoot, Qt::CaseInsensitive))
        placementKey_ = kPlacementRoot + placementKey_;
    if (!placementKey_.isEmpty())
        RestorePlacement();
}

void TwoxForm::RestorePlacement()
{
    platform::Registry& reg = platform::Registry::currentUser();
    bool maximized;
    int x, y, w, h;
    auto readInt = [&](const QString& name) {
        const auto v = reg.read(placementKey_, name);
        if (!v)
            return 0;
        return v->type == platform::Registry::Type::Integer ? int(v->integer) : v->text.toInt();
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (reg.keyExists(placementKey_)) {
        x = readInt(QStringLiteral("X"));
        y = readInt(QStringLiteral("Y"));
        w = readInt(QStringLiteral("Szerokość"));
        h = readInt(QStringLiteral("Wysokość"));
        const auto z = reg.read(placementKey_, QStringLiteral("Powiększone"));
        const QString s = z ? z->text.trimmed() : QString();
        maximized = s == QLatin1String("1") || s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    } else if (!testAttribute(Qt::WA_Resized)) {
        // nothing kept and no designed size: the first start gets most of the screen, centred,
        // never less than the window's controls need
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize s = QSize(roundHalfUpPixels(area.width() * 0.70), roundHalfUpPixels(area.height() * 0.70))
                            .expandedTo(minimumSizeHint())
                            .boundedTo(area.size());
        maximized = false;
        w = s.width();
        h = s.height();
        x = area.x() + (area.width() - w) / 2;
        y = area.y() + (area.height() - h) / 2;
    } else {
        maximized = isMaximized();
        x = pos().x();
        y = pos().y();
        w = width();
        h = height();
    }
    x = std::max(0, x);
    y = std::max(0, y);
    QRect r(x, y, w, h);
    if (maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (x <= 8 && y <= 8 && w >= screen.width() - 8 && h >= screen.height() - 8) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        r = QRect(roundHalfUpPixels(screen.width() * 0.15), roundHalfUpPixels(screen.height() * 0.15),
                  roundHalfUpPixels(screen.width() * 0.70), roundHalfUpPixels(screen.height() * 0.70));
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
    }
    if (!maximized) {
        // X and Y place the frame, as the window system's own placement does: a window placed
        // at the top of the screen keeps its title bar on it; it is always kept on its screen
        r = KeepOnScreen(r, QMargins());
        resize(r.size());
        move(r.topLeft());
    }
}

void TwoxForm::SavePlacement()
{
    if (placementKey_.isEmpty())
        return;
    using V = platform::Registry::Value;
    platform::Registry& reg = platform::Registry::currentUser();
    // the frame's position and the inner size: what RestorePlacement gives back
    const QRect g(pos(), size());
    const QList<QScreen*> screens = QGuiApplication::screens();
    reg.write(placementKey_, QStringLiteral("Powiększone"), V::ofString(isMaximized() ? QStringLiteral("1") : QStringLiteral("0")));
    reg.write(placementKey_, QStringLiteral("X"), V::ofInteger(g.x()));
    reg.write(placementKey_, QStringLiteral("Y"), V::ofInteger(g.y()));
    reg.write(placementKey_, QStringLiteral("Szerokość"), V::ofInteger(g.width()));
    reg.write(placementKey_, QStringLiteral("Wysokość"), V::ofInteger(g.height()));
    reg.write(placementKey_, QStringLiteral("Monitor"), V::ofInteger(int(screens.indexOf(screenOfRect(g)))));
    reg.write(placementKey_, QStringLiteral("Monitory"), V::ofString(MonitorArrangementText()));
}

bool TwoxForm::event(QEvent* e)
{
    // Escape in a form shown inside another window (a panel, a tab of the main window) goes to
    // that window: the inner form rejecting itself would hide it and leave a blank page behind
    if ((embedded_ || !isWindow()) && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        e->ignore();
        return false;
    }
    if (!embedded_) {
        if (e->type() == QEvent::WindowActivate) {
            if (OnActivate)
                OnActivate(this);
            closeHookSet_ = true;
        } else if (e->type() == QEvent::WindowDeactivate) {
            DoDeactivate();
        }
    }
    return QDialog::event(e);
}

void TwoxForm::showEvent(QShowEvent* e)
{
    if (!embedded_ && qApp)
        qApp->setProperty("BiezaceOkienko", QString::fromLatin1(metaObject()->className()));
    QDialog::showEvent(e);
    if (!e->spontaneous())
        CallOnShow();
    // once the window system has put its frame round the window, the whole frame is kept on
    // the screen (a stored or computed place may leave the title bar off it)
    if (!embedded_ && isWindow() && !e->spontaneous() && !isMaximized() && !isFullScreen())
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || isMaximized() || isFullScreen())
                return;
            const QRect g = geometry();
            const QRect f = frameGeometry();
            const QMargins frame(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
            const QRect kept = KeepOnScreen(g, frame);
            if (kept != g)
                setGeometry(kept);
        });
}

void TwoxForm::closeEvent(QCloseEvent* e)
{
    // The window's own handler runs first; the placement is kept once the window has been
    // active, and only when its handler lets it close.
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone) {
        e->ignore();
        return;
    }
    if (closeHookSet_)
        SavePlacement();
    QDialog::closeEvent(e);
}

QString TwoxForm::ScreenshotFolder()
{
    return platform::Folders::documentsFolder() + QStringLiteral("/woxvelto-okienka");
}

void TwoxForm::ZapiszZrzut(QWidget* Form)
{
    if (!ZapisujOkienka || !Form)
        return;
    const QString className = QString::fromLatin1(Form->metaObject()->className());
    const QString base = MakeSlug(StripPolishLetters(CamelToWords(RemovePrefixText(QStringLiteral("Te"), className)).toLower()));
    const QString fileName = ScreenshotFolder() + QLatin1Char('/') + base + QStringLiteral(".png");
    if (QFile::exists(fileName))
        return;
    QDir().mkpath(ScreenshotFolder());
    if (!Form->grab().save(fileName, "PNG"))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku %1").arg(fileName));
    TeWoxMessageBox::Informacja(QStringLiteral("Zapisałem okienko. ") + className + QLatin1Char(' ') + fileName, 2);
}

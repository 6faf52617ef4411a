#include "ui/woxMessageBox.h"

#include "ui/woxCheckBox.h"
#include "ui/woxLabel.h"
#include "ui/woxcolorbutton.h"

#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "ui/woxColor.h"
#include "ui/woxMessageCore.h"
#include "ui/woxPNG.h"
#include "ui/woxPanel.h"
#include "ui/woxPngStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

bool BoxesSuppressed = false;
bool ErrorBoxOpen = false;
std::function<void(TeWoxMessageBox*)> TeWoxMessageBox::BeforeShowHook;

namespace {

constexpr int kBoxWidth = 553;
constexpr int kBoxBorder = 8;
constexpr int kLabelInner = 8;
constexpr int kLineSpace = 4;
const QString kAutoClosePrefix = QStringLiteral("Jeśli nic nie naciśniesz, okienko zamknie się automatycznie za");

QFont boxFont(int points, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

bool applicationEnding()
{
    return !qApp || QCoreApplication::closingDown();
}

// The message label: the first line is a bold title, the others follow in the normal font.
class MessageLabel : public QWidget {
public:
    explicit MessageLabel(QWidget* parent) : QWidget(parent) {}
    QString text;
    bool redLine = false;

    QSize measure(int width, int maxHeight) const
    {
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        int w = 0, h = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QFontMetrics fm(i == 0 ? boxFont(11, true) : boxFont(9, false));
            const QRect r = fm.boundingRect(QRect(0, 0, width, maxHeight), Qt::TextWordWrap, lines[i].isEmpty() ? QStringLiteral(" ") : lines[i]);
            w = std::max(w, r.width());
            h += r.height() + (i > 0 ? kLineSpace : 0);
        }
        return QSize(std::min(w, width), std::min(h, maxHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        int y = kLabelInner;
        const int w = width() - 2 * kLabelInner;
        for (int i = 0; i < lines.size(); ++i) {
            p.setFont(i == 0 ? boxFont(11, true) : boxFont(9, false));
            p.setPen(Qt::black);
            const QRect r = p.fontMetrics().boundingRect(QRect(kLabelInner, y, w, 10000), Qt::TextWordWrap, lines[i]);
            p.drawText(QRect(kLabelInner, y, w, r.height()), Qt::TextWordWrap, lines[i]);
            y += r.height() + kLineSpace;
        }
        if (redLine)
            p.fillRect(QRect(0, height() - 2, width(), 2), ToQColor(WoxColorToColor(cCzerwony_Velto)));
    }
};

QString exceptionClassOf(const std::exception* e)
{
    if (!e)
        return {};
    if (auto* ex = dynamic_cast<const Exception*>(e))
        return ex->ClassName();
    return QStringLiteral("Exception");
}

QString exceptionMessageOf(const std::exception* e)
{
    if (!e)
        return {};
    if (auto* ex = dynamic_cast<const Exception*>(e))
        return ex->Message();
    return QString::fromLocal8Bit(e->what());
}

class WoxMessageUi : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest& r) override
    {
        switch (r.kind) {
        case platform::MessageKind::Question:
            return TeWoxMessageBox::Pytanie(r.text, r.options, r.tickCaption);
        case platform::MessageKind::Error:
            return TeWoxMessageBox::BladKlasy(r.text, r.exceptionClass, r.details, r.options);
        default:
            return TeWoxMessageBox::Informacja(r.text, r.options);
        }
    }
};

} // namespace

void RegisterWoxMessageBox()
{
    static WoxMessageUi ui;
    platform::setMessageUi(&ui);
}

bool KomunikatTekst(const QString& text, unsigned char flags)
{
    if (BoxesSuppressed || applicationEnding())
        return false;
    if (text.contains(QLatin1Char('?')) || (flags & 4))
        return TeWoxMessageBox::Pytanie(text, flags, QString());
    return TeWoxMessageBox::Informacja(text, flags);
}

bool Komunikat(std::initializer_list<QVariant> values, unsigned char flags)
{
    return KomunikatTekst(JoinValues(QStringLiteral(" "), WoxValues(values.begin(), values.end())), flags);
}

TeWoxMessageBox::TeWoxMessageBox(int kind, const QString& details, const QString& text) : TwoxForm(nullptr)
{
    setWindowTitle(QStringLiteral("Komunikat"));
    setFont(boxFont(9, false));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(kBoxWidth, 200);
    SetBorderWidth(kBoxBorder);

    auto picture = [this](TwoxIdSimplePNG id) {
        auto* p = new TwoxPNG(this);
        p->SetInnerBorder(8);
        p->SetAutoSize(false);
        p->resize(64, 64);
        p->SetPNG(PngGlyphImage(id));
        p->hide();
        return p;
    };
    iInfo = picture(png_Informacja);
    iError = picture(png_Blad);
    iPytanie = picture(png_Pytanie);

    auto* label = new MessageLabel(this);
    lbMessage = label;
    SetAlign(lbMessage, alTop);

    pPrzyciski = new TwoxPanel(this);
    pPrzyciski->resize(kBoxWidth, 31);
    SetAlign(pPrzyciski, alBottom);
    auto button = [this](const QString& caption, TColor colour, TColor border, bool bold) {
        auto* b = new TwoxButton(pPrzyciski);
        b->setText(caption);
        b->resize(136, 31);
        b->setAutoDefault(false);
        QFont f = boxFont(9, bold);
        b->setFont(f);
        b->SetwoxColor(ColorToWoxColor(colour));
        if (b->woxColor() == c_Nieznany)
            b->SetColor(colour);
        b->SetBorderColor(border);
        b->SetBorderActiveColor(border);
        b->SetBorderRadius(8);
        return b;
    };
    bOK = button(QStringLiteral("OK"), 0xF2F2F2, clSilver, false);
    bNie = button(QStringLiteral("Nie"), 0xF2F2F2, 0x2E00C4, false);
    bTAK = button(QStringLiteral("TAK!"), 6017209, 6017209, true);
    bOK->OnClick = [this](TwoxButton*) { CloseWith(true); };
    bTAK->OnClick = [this](TwoxButton*) { CloseWith(true); };
    bNie->OnClick = [this](TwoxButton*) { CloseWith(false); };

    lbAutoClose = new TWoxLabel(this);
    lbAutoClose->SetAutoSize(false);
    lbAutoClose->resize(kBoxWidth, 20);
    lbAutoClose->SetCaption(kAutoClosePrefix + QStringLiteral(" 15 sekund."));
    lbAutoClose->SetAlignment(taCenter);
    lbAutoClose->SetFontColorOverride(clGray);
    SetAlign(lbAutoClose, alBottom);

    pTech = new TwoxPanel(this);
    pTech->resize(kBoxWidth, 32);
    SetAlign(pTech, alBottom);
    bExtraInfo = new TWoxLabel(pTech);
    bExtraInfo->SetAutoSize(false);
    bExtraInfo->SetCaption(QStringLiteral("Informacje techniczne..."));
    bExtraInfo->SetGlyph(b_Komp);
    bExtraInfo->SetBorderRadius(8);
    bExtraInfo->SetInnerBorder(4);
    bExtraInfo->resize(158, 32);
    SetAlign(bExtraInfo, alRight);
    bExtraInfo->OnClick = [this](T_woxLabel*) { QMessageBox::information(this, windowTitle(), details_); };

    cbMimoWszystko = new TwoxCheckBox(this);
    cbMimoWszystko->SetAutoSize(false);
    cbMimoWszystko->SetSimpleCheckBox(true);
    cbMimoWszystko->SetCaption(QStringLiteral("mimo wszystko"));
    cbMimoWszystko->resize(kBoxWidth, 24);
    SetAlign(cbMimoWszystko, alBottom);
    cbMimoWszystko->OnClick = [this](T_WoxCheckBox* box) {
        if (!cbMimoWszystko->isHidden())
            bTAK->setEnabled(box->Checked());
    };

    timerAutoClose = new QTimer(this);
    timerAutoClose->setInterval(500);
    connect(timerAutoClose, &QTimer::timeout, this, &TeWoxMessageBox::timerAutoCloseTimer);

    kind_ = kind;
    details_ = details;
    message_ = text;
}

TeWoxMessageBox::~TeWoxMessageBox() = default;

void TeWoxMessageBox::SetKind(int kind) { kind_ = kind; UpdateView(); }
void TeWoxMessageBox::SetMessage(const QString& text) { message_ = text; UpdateView(); }
void TeWoxMessageBox::SetDetails(const QString& details) { details_ = details; UpdateView(); }
void TeWoxMessageBox::SetException(const QString& className) { exceptionClass_ = className; UpdateView(); }
void TeWoxMessageBox::SetTickCaption(const QString& caption) { tickCaption_ = caption; UpdateView(); }

void TeWoxMessageBox::SetFlags(unsigned char flags)
{
    if (flags == flags_)
        return;
    flags_ = flags;
    SetAutoClose(flags & 2);
    SetDefaultNo(flags & 4);
}

void TeWoxMessageBox::SetAutoClose(bool on)
{
    autoClose_ = on;
    if (on) {
        deadline_ = platform::Clock::now().addSecs(15);
        lbAutoClose->SetCaption(QString());
    } else {
        deadline_ = QDateTime();
    }
    UpdateView();
}

void TeWoxMessageBox::SetDefaultNo(bool on)
{
    defaultNo_ = on;
    UpdateView();
}

QString TeWoxMessageBox::ShownMessage() const
{
    QString m = message_;
    m.replace(QStringLiteral(" ."), QStringLiteral("."));
    if (m.contains(QStringLiteral(". ")) && !m.contains(QStringLiteral("\r\n"))) {
        m.replace(QStringLiteral(". "), QStringLiteral(".\r\n"));
        while (m.contains(QStringLiteral("\r\n\r\n")))
            m.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    }
    return m;
}

QString TeWoxMessageBox::AutoCloseText() const
{
    return lbAutoClose->Caption();
}

QString TeWoxMessageBox::CountdownText(qint64 msecsLeft)
{
    const qint64 seconds = msecsLeft / 1000;
    if (seconds <= 0)
        return kAutoClosePrefix + QStringLiteral(" zaraz");
    return kAutoClosePrefix + QLatin1Char(' ') + SecondsWord(int(seconds));
}

void TeWoxMessageBox::UpdateView()
{
    if (!Refilled())
        return;
    bExtraInfo->setVisible(!details_.isEmpty());
    auto* label = static_cast<MessageLabel*>(lbMessage);
    label->text = ShownMessage();
    label->update();
    if (!exceptionClass_.isEmpty())
        // the class name is the program's own English word: it goes to the log, the title stays Polish
        setWindowTitle(QStringLiteral("Wystąpił problem!"));
    lbAutoClose->setVisible(autoClose_);
    pTech->setVisible(!bExtraInfo->isHidden());
    cbMimoWszystko->setVisible(kind_ == kQuestion && (flags_ & 8));
    cbMimoWszystko->SetCaption(tickCaption_);
    iError->setVisible(kind_ == kError);
    iInfo->setVisible(kind_ == kInfo);
    iPytanie->setVisible(kind_ == kQuestion);
    const int middle = pPrzyciski->width() / 2;
    if (kind_ == kQuestion) {
        bTAK->show();
        bNie->show();
        bOK->hide();
        QPushButton* def = defaultNo_ ? bNie : bTAK;
        (defaultNo_ ? bTAK : bNie)->setDefault(false);
        def->setDefault(true);
        def->setFocus();
        bTAK->move(middle - 8 - bTAK->width(), 0);
        bNie->move(middle + 8, 0);
    } else {
        bOK->show();
        bTAK->hide();
        bNie->hide();
        bOK->setDefault(true);
        bOK->setFocus();
        bOK->move((pPrzyciski->width() - bOK->width()) / 2, 0);
    }
    if (kind_ == kError) {
        bOK->SetwoxBorderColor(cCzerwony_Velto);
        bOK->SetwoxBorderActColor(cCzerwony_Velto);
        label->redLine = true;
    }
    if (!cbMimoWszystko->isHidden())
        bTAK->setEnabled(cbMimoWszystko->Checked());
}

void TeWoxMessageBox::Arrange()
{
    SetAlign(lbMessage, alNone);
    int available = width() - 2 * BorderWidth();
    int left = BorderWidth();
    const int top = BorderWidth();
    if (!iError->isHidden() || !iInfo->isHidden()) {
        TwoxPNG* pic = !iError->isHidden() ? iError : iInfo;
        pic->move(left, top);
        available -= pic->width();
        left += pic->width();
    }
    if (!iPytanie->isHidden()) {
        iPytanie->move(width() - BorderWidth() - iPytanie->width(), top);
        available -= iPytanie->width();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const QSize measured = static_cast<MessageLabel*>(lbMessage)->measure(available - 2 * kLabelInner, screenHeight - 120)
                           + QSize(2 * kLabelInner, 2 * kLabelInner);
    lbMessage->setGeometry(left, top, measured.width(), measured.height());
    int needed = measured.height();
    for (QWidget* w : {static_cast<QWidget*>(lbAutoClose), static_cast<QWidget*>(cbMimoWszystko),
                       static_cast<QWidget*>(pTech), static_cast<QWidget*>(pPrzyciski)})
        if (!w->isHidden())
            needed += w->height();
    needed += 2 * BorderWidth();
    needed = std::clamp(needed, 96, 640);
    const int client = needed + 16;
    const QRect scr = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry((scr.width() - width()) / 2, (scr.height() - client) / 2, width(), client);
    RealignChildren(this);
}

void TeWoxMessageBox::CloseWith(bool answer)
{
    answer_ = answer;
    timerAutoClose->stop();
    done(answer ? QDialog::Accepted : QDialog::Rejected);
}

void TeWoxMessageBox::reject()
{
    // Esc, the close button and any other way out answer "Nie".
    answer_ = false;
    timerAutoClose->stop();
    QDialog::reject();
}

void TeWoxMessageBox::timerAutoCloseTimer()
{
    if (!deadline_.isValid()) {
        timerAutoClose->stop();
        return;
    }
    const qint64 left = platform::Clock::now().msecsTo(deadline_);
    if (left <= 0) {
        timerAutoClose->stop();
        // The countdown answers what the box offers by default: "OK", or the question's default
        // button; a question never turns into "yes" unless "TAK!" is its default.
        const bool answer = kind_ != kQuestion || (!defaultNo_ && bTAK->isEnabled());
        CloseWith(answer);
        return;
    }
    lbAutoClose->SetCaption(CountdownText(left));
}

void TeWoxMessageBox::showEvent(QShowEvent* event)
{
    setWindowTitle(QGuiApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Komunikat")
                                                                       : QGuiApplication::applicationDisplayName());
    if (autoClose_)
        timerAutoClose->start();
    SetRefilled(true);
    UpdateView();
    Arrange();
    TwoxForm::showEvent(event);
}

int TeWoxMessageBox::runModal()
{
    if (BeforeShowHook)
        BeforeShowHook(this);
    return exec();
}

bool TeWoxMessageBox::Informacja(const QString& text, unsigned char flags)
{
    if (BoxesSuppressed || applicationEnding())
        return false;
    if (flags & 16)
        BoxMessageHook(QStringLiteral("MSG INFO\t") + text, nullptr);
    TeWoxMessageBox box(kInfo, QString(), text);
    box.SetFlags(flags);
    box.runModal();
    return box.Answer();
}

bool TeWoxMessageBox::InformacjaArgs(std::initializer_list<QVariant> values, unsigned char flags)
{
    return Informacja(JoinValues(QStringLiteral(" "), WoxValues(values.begin(), values.end())), flags);
}

bool TeWoxMessageBox::Pytanie(const QString& text, unsigned char flags, const QString& caption)
{
    if (BoxesSuppressed || applicationEnding())
        return false;
    if (flags & 16)
        BoxMessageHook(QStringLiteral("MSG QUESTION\t") + text, nullptr);
    if (flags & 8)
        flags |= 4;
    TeWoxMessageBox box(kQuestion, QString(), text);
    box.SetTickCaption(caption);
    box.SetFlags(flags);
    box.runModal();
    return box.Answer();
}

bool TeWoxMessageBox::PytanieArgs(std::initializer_list<QVariant> values, unsigned char flags, const QString& caption)
{
    return Pytanie(JoinValues(QStringLiteral(" "), WoxValues(values.begin(), values.end())), flags, caption);
}

bool TeWoxMessageBox::BladKlasy(const QString& text, const QString& exceptionClass, const QString& details,
                                unsigned char flags)
{
    if (exceptionClass == QLatin1String("EAbort") && !(flags & 1))
        return false;
    if (BoxesSuppressed || applicationEnding())
        return false;
    if (ErrorBoxOpen) {
        // Only one error box at a time; the later error still reaches the program log.
        BoxMessageHook(QStringLiteral("MSG ERROR\t") + text, nullptr);
        return false;
    }
    if (flags & 16)
        BoxMessageHook(QStringLiteral("MSG ERROR\t") + text, nullptr);
    ErrorBoxOpen = true;
    bool answer = false;
    try {
        TeWoxMessageBox box(kError, details, text);
        box.SetException(exceptionClass);
        box.SetFlags(flags);
        box.SetAutoClose(flags & 2);
        box.runModal();
        answer = box.Answer();
    } catch (...) {
        ErrorBoxOpen = false;
        throw;
    }
    ErrorBoxOpen = false;
    return answer;
}

bool TeWoxMessageBox::Blad(const QString& text, const std::exception* e, const QString& details, unsigned char flags)
{
    if (dynamic_cast<const EAbort*>(e) && !(flags & 1))
        return false;
    QString d = details;
    if (e) {
        const QString line = exceptionClassOf(e) + QLatin1Char(' ') + exceptionMessageOf(e);
        d = d.isEmpty() ? line : d + QStringLiteral("\r\n") + line;
    }
    QString cls = exceptionClassOf(e);
    if (cls == QLatin1String("EAbort"))
        flags |= 1;   // already let through above
    return BladKlasy(text, cls, d, flags);
}

bool TeWoxMessageBox::BladArgs(std::initializer_list<QVariant> values, const std::exception* e,
                               const QString& details, unsigned char flags)
{
    return Blad(JoinValues(QStringLiteral(" "), WoxValues(values.begin(), values.end())), e, details, flags);
}

bool TeWoxMessageBox::BladSzczegoly(std::initializer_list<QVariant> values, const std::exception* e,
                                    std::initializer_list<QVariant> detailValues, unsigned char flags)
{
    QStringList details;
    for (const QVariant& v : detailValues)
        details << v.toString();
    return Blad(JoinValues(QStringLiteral(" "), WoxValues(values.begin(), values.end())), e, details.join(QStringLiteral("\r\n")), flags);
}

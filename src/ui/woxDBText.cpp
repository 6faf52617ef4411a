#include "ui/woxDBText.h"

#include "core/woxDaty.h"
#include "core/woxGly.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "ui/woxHtml.h"
#include "ui/woxTextDraw.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

namespace {

Currency dbTextMoney(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    return Currency::fromDouble(v.toDouble());
}

QString dbTextSize(const QVariant& v)
{
    return SizeTextShort(qint32(v.toByteArray().size()));
}

// A float pattern of the "#,##0.00" kind: the decimals after the point, thousands grouped when
// the pattern has a comma; text around the digits is kept.
QString dbTextFloat(const QString& fmt, double value)
{
    const qsizetype first = fmt.indexOf(QRegularExpression(QStringLiteral("[#0]")));
    if (first < 0)
        return fmt;
    qsizetype last = first;
    while (last + 1 < fmt.size() && QStringLiteral("#0.,").contains(fmt[last + 1]))
        ++last;
    const QString pattern = fmt.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    const int flags = pattern.contains(u',') ? 0 : 1;
    QString number = QString::number(std::fabs(value), 'f', decimals);
    QString whole = number.section(u'.', 0, 0), fraction = number.section(u'.', 1);
    if (flags == 0)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QChar(0xA0));
    number = fraction.isEmpty() ? whole : whole + u',' + fraction;
    if (value < 0 && number.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        number.prepend(u'-');
    return fmt.left(first) + number + fmt.mid(last + 1);
}

QString dbTextSeparator(const QString& name)
{
    return name.endsWith(u':') ? QStringLiteral(" ") : QStringLiteral(": ");
}

bool dbTextNumeric(TwoxFieldKind kind)
{
    switch (kind) {
    case fkInteger: case fkFloat: case fkCurrency: case fkDateTime: case fkAutoInc: case fkVariant: return true;
    default: return false;
    }
}

bool dbTextIsZero(const QVariant& v, TwoxFieldKind kind)
{
    if (v.isNull())
        return true;
    if (kind == fkCurrency)
        return dbTextMoney(v).isZero();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d == 0 : v.toString().isEmpty();
}

} // namespace

QString TwoxDataField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (Kind() == fkCurrency)
        return VarToText(QVariant::fromValue(dbTextMoney(v)));
    return VarToText(v);
}

TwoxDBText::TwoxDBText(QWidget* parent) : QWidget(parent)
{
    resize(65, 17);
}

void TwoxDBText::SetDataSource(TwoxDataSource* value)
{
    dataSource_ = value;
    GetLabelText();
}

void TwoxDBText::SetDataField(const QString& value)
{
    dataField_ = value;
    GetLabelText();
}

TwoxDataField* TwoxDBText::Field() const
{
    return dataSource_ && !dataField_.isEmpty() ? dataSource_->FieldByName(dataField_) : nullptr;
}

void TwoxDBText::setOption(bool& field, bool value)
{
    field = value;
    update();
}

void TwoxDBText::SetLink(bool value)
{
    if (value == link_)
        return;
    link_ = value;
    if (!value)
        setCursor(OnClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TwoxDBText::SetAutoLink(bool value)
{
    if (value != autoLink_)
        setOption(autoLink_, value);
}

void TwoxDBText::SetDisplayFormat(const QString& value)
{
    displayFormat_ = value;
    update();
}

void TwoxDBText::SetAlignment(TAlignment value)
{
    alignment_ = value;
    update();
}

void TwoxDBText::SetColor(TColor value)
{
    color_ = value;
    update();
}

QString TwoxDBText::ValueText() const
{
    TwoxDataField* field = Field();
    if (!field)
        return {};
    if (dataSource_->RecordCount() == 0)
        return QStringLiteral("- brak -");
    const QVariant v = field->Value();
    if (v.isNull())
        return {};
    const TwoxFieldKind kind = field->Kind();
    if (!displayFormat_.isEmpty()) {
        switch (kind) {
        case fkBoolean: return ExtractToken(u'|', v.toBool() ? 1 : 2, displayFormat_);
        case fkFloat: return dbTextFloat(displayFormat_, v.toDouble());
        case fkCurrency: return dbTextFloat(displayFormat_, dbTextMoney(v).toDouble());
        case fkDateTime: return FormatDatePL(displayFormat_, v.toDouble());
        case fkBlob: return dbTextSize(v);
        default: return SafeFormat(displayFormat_, {v});
        }
    }
    if (autoFormat_) {
        switch (kind) {
        case fkCurrency: {
            const Currency c = dbTextMoney(v);
            return c.isZero() ? QStringLiteral("0") : MoneyTextNZ(true, c);
        }
        case fkDateTime: {
            const double d = v.toDouble();
            return d == 0 ? QStringLiteral("-") : DateTimeText(8, d);
        }
        case fkBlob: return dbTextSize(v);
        case fkMemo: return field->AsString();
        default: {
            const QString text = field->AsString();
            if (text.size() == 45 && text.startsWith(QStringLiteral("{guid "), Qt::CaseInsensitive))
                return text.mid(6, 38);
            return text;
        }
        }
    }
    switch (kind) {
    case fkBlob: return QStringLiteral("BLOB ") + dbTextSize(v);
    case fkMemo: return field->AsString();
    default: return field->DisplayText();
    }
}

QString TwoxDBText::HtmlText()
{
    QString text;
    TwoxDataField* field = nullptr;
    try {
        field = Field();
        if (!field) {
            if (!dataField_.isEmpty())
                text = u'[' + (glyphOnly_ ? TwoxGly::ImgTag(grid_OK_No) : u' ' + dataField_ + u' ') + u']';
            else if (dataSource_ && dataSource_->Active()) {
                const int count = dataSource_->RecordCount();
                text = dataSource_->Name() + dbTextSeparator(dataSource_->Name()) +
                       (count > 0 ? QStringLiteral("<B>") : QString()) + QString::number(count);
            } else
                text = QStringLiteral("? ") + objectName();
        } else {
            const QString name = field->DisplayName();
            const QVariant v = dataSource_->RecordCount() == 0 ? QVariant() : field->Value();
            if (field->Kind() == fkBoolean && (field->DisplayValues().isEmpty() || field->Tag() == 555)) {
                const bool b = v.toBool();
                if (fieldCaption_)
                    text = name + dbTextSeparator(name) + (b ? QStringLiteral("<B>") : QString()) + TakNieText(b);
                else if (b)
                    text = TwoxGly::ImgTag(grid_OK_Yes) + (glyphOnly_ ? QString() : QStringLiteral(" <b>") + name);
                else if (!glyphCheckOnly_)
                    text = TwoxGly::ImgTag(grid_OK_No) + (glyphOnly_ ? QString() : u' ' + name);
            } else {
                const QString value = ValueText();
                if (fieldCaption_) {
                    QString bold;
                    if (!dbTextNumeric(field->Kind()))
                        bold = QStringLiteral("<b>");
                    else if (!dbTextIsZero(v, field->Kind()))
                        bold = QStringLiteral("<B>");
                    text = name + dbTextSeparator(name) + bold + value;
                } else
                    text = value;
            }
            if (autoLink_) {
                const TwoxFieldKind k = field->Kind();
                const bool empty = v.isNull() || (v.userType() == QMetaType::QString && v.toString().isEmpty()) ||
                                   (k == fkBoolean && !v.toBool()) || (k == fkCurrency && dbTextMoney(v).isZero()) ||
                                   ((k == fkInteger || k == fkAutoInc) && v.toLongLong() == 0);
                SetLink(empty);
            }
        }
    } catch (const std::exception& e) {
        text += QStringLiteral("ERR ") + QString::fromUtf8(e.what());
    }
    return text;
}

QString TwoxDBText::GetLabelText()
{
    QString text;
    try {
        TwoxDataField* field = Field();
        if (!field)
            text = QStringLiteral("[?] ") + objectName();
        else if (field->Kind() == fkBoolean)
            text = (field->Value().toBool() ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + field->FieldName();
        else if (fieldCaption_)
            text = field->FieldName() + QStringLiteral(": ") + field->AsString();
        else
            text = field->AsString();
    } catch (const std::exception& e) {
        text = objectName() + u' ' + QString::fromUtf8(e.what());
    }
    update();
    return text;
}

void TwoxDBText::paintEvent(QPaintEvent*)
{
    QString text = HtmlText();
    if (text.isEmpty())
        return;
    QPainter painter(this);
    if (!transparent_)
        painter.fillRect(rect(), ToQColor(color_));
    QFont f = font();
    QColor pen = palette().color(QPalette::WindowText);
    if (hover_ && isEnabled()) {
        pen = Qt::black;
        f.setUnderline(false);
    }
    if (link_)
        f.setUnderline(true);
    if (!isEnabled())
        pen = ToQColor(clGray);
    painter.setFont(f);
    painter.setPen(pen);
    if (alignment_ == taRightJustify)
        text.prepend(QStringLiteral("<p align=\"alRight\">"));
    else if (alignment_ == taCenter)
        text.prepend(QStringLiteral("<p align=\"alCenter\">"));
    text.replace(u'\t', u' ');

    const int screenWidth = screen() ? screen()->geometry().width() : 4096;
    QRect area = rect();
    if (!(wordWrap_ && !autoSize_)) {
        if (alignment_ == taRightJustify)
            area = QRect(width() - screenWidth, 0, screenWidth, height());
        else if (alignment_ == taLeftJustify)
            area = QRect(0, 0, screenWidth, height());
    }
    int w = 0, h = 0;
    HtmlDraw(painter, text, area, 0, 0, false, w, h);
    if (autoSize_ && w > 0 && h > 0) {
        const TAlign a = Align();
        QSize size = this->size();
        if (a == alNone)
            size = QSize(w, h);
        else if (a == alTop || a == alBottom)
            size.setHeight(h);
        else if (a == alLeft || a == alRight)
            size.setWidth(w);
        if (size != this->size())
            resize(size);
    }
}

void TwoxDBText::setHover(bool value)
{
    hover_ = value;
    if (isEnabled() && OnClick)
        update();
}

void TwoxDBText::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHover(true);
}

void TwoxDBText::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHover(false);
}

void TwoxDBText::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}

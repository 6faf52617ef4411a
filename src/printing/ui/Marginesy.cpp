/*
 * Edits four page margins in a dialog, taken either from stored options (Edytuj) or from a
 * rectangle (EdytujMarginesy). The QRect that carries them is no area: its left, top, right and
 * bottom each hold one margin in millimetres. Both ways fill the fields with Ustaw and get their
 * values only after bOKClick has let them pass.
 */
#include "printing/ui/Marginesy.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "printing/Styl.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The position is that of the field itself; its caption sits 18 pixels higher, so y needs that
// much room above it.
QSpinBox* mgPole(QWidget* parent, const QString& caption, int x, int y, const char* name)
{
    auto* l = new QLabel(caption, parent);
    l->move(x, y - 18);
    auto* e = new QSpinBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Values outside 2..100 can be typed so that "Gotowe" can say why they are refused.
    e->setRange(0, 999);
    e->setGeometry(x, y, 72, 24);
    return e;
}

} // namespace

TeMarginesy::TeMarginesy(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ustaw marginesy"));
    setFixedSize(381, 293);
    setStyleSheet(QStringLiteral("TeMarginesy { background: white; }"));
    eGorny = mgPole(this, QStringLiteral("Górny:"), 80, 68, "eGorny");
    eLewy = mgPole(this, QStringLiteral("Lewy:"), 40, 136, "eLewy");
    ePrawy = mgPole(this, QStringLiteral("Prawy:"), 128, 136, "ePrawy");
    eDolny = mgPole(this, QStringLiteral("Dolny:"), 80, 232, "eDolny");
    auto* note = new QLabel(QStringLiteral("Wartości podane są w milimetrach."), this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #769300;"));
    note->setGeometry(232, 60, 130, 60);
    bOK = new QPushButton(QStringLiteral("Gotowe"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setGeometry(232, 232, 129, 33);
    bOK->setDefault(true);
    setTabOrder(eGorny, eLewy);
    setTabOrder(eLewy, bOK);
    setTabOrder(bOK, ePrawy);
    setTabOrder(ePrawy, eDolny);
    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
}

void TeMarginesy::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // The page outline is painted on the dialog, and the fields, being child widgets, are painted
    // over it. Its coordinates are fixed like theirs, so moving a field means checking this
    // rectangle too.
    p.drawRect(32, 40, 172, 225);
}

void TeMarginesy::Ustaw(const QRect& m)
{
    // A spin box clamps what it is given to 0 to 999, so a margin of -5 would show as 0.
    eLewy->setValue(m.left());
    eGorny->setValue(m.top());
    ePrawy->setValue(m.right());
    eDolny->setValue(m.bottom());
}

QRect TeMarginesy::Wartosci() const
{
    QRect r;
    // setCoords keeps the four numbers as they are. Left 20 with right 15 makes an invalid
    // rectangle, yet both margins come back unchanged; width and height mean nothing here.
    r.setCoords(eLewy->value(), eGorny->value(), ePrawy->value(), eDolny->value());
    return r;
}

void TeMarginesy::bOKClick()
{
    try {
        // The check reports bad margins by throwing EAbort. It is caught here so that the dialog
        // stays open with the typed values and the exception does not travel on into Qt's event
        // loop.
        SprawdzMarginesy(eLewy->value(), eGorny->value(), ePrawy->value(), eDolny->value());
    } catch (const EAbort&) {
        return;
    }
    accept();
}

bool TeMarginesy::Edytuj(int Lewy, int Gorny, int Dolny, int Prawy)
{
    TeMarginesy d;
    QRect m;
    // The parameters come as left, top, bottom, right, but setCoords wants right before bottom, so
    // the last two change places here.
    m.setCoords(OpcjaLiczba(Lewy), OpcjaLiczba(Gorny), OpcjaLiczba(Prawy), OpcjaLiczba(Dolny));
    d.Ustaw(m);
    if (d.exec() != QDialog::Accepted)
        return false;
    // The options are touched only after acceptance; a cancelled dialog leaves all four as they
    // were.
    if (TUstawieniaBase* u = Ustawienia()) {
        u->SetStr(Lewy, QString::number(d.eLewy->value()));
        u->SetStr(Prawy, QString::number(d.ePrawy->value()));
        u->SetStr(Gorny, QString::number(d.eGorny->value()));
        u->SetStr(Dolny, QString::number(d.eDolny->value()));
    }
    return true;
}

QRect TeMarginesy::EdytujMarginesy(const QRect& Marginesy)
{
    TeMarginesy d;
    d.Ustaw(Marginesy);
    return d.exec() == QDialog::Accepted ? d.Wartosci() : Marginesy;
}

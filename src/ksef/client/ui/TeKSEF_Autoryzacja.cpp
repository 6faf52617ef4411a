/*
 * Builds a page with a fixed-size SVG picture held in the lower right corner by a stretching empty
 * row and column, and registers its class under the same name as its object name.
 */
#include "ksef/client/ui/TeKSEF_Autoryzacja.h"

#include "shell/ui/woxRejestrOkien.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

TeKSEF_Autoryzacja::TeKSEF_Autoryzacja(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKSEF_Autoryzacja"));
    setWindowTitle(QStringLiteral("KSEF Autoryzacja"));
    auto* uklad = new QGridLayout(this);
    uklad->setRowStretch(0, 1);
    uklad->setColumnStretch(0, 1);
    Obraz = new QLabel(this);
    Obraz->setObjectName(QStringLiteral("Obraz"));
    Obraz->setFixedSize(120, 120);
    // The pixmap is sized in physical pixels: at a ratio of 2 it is 240 by 240, and setting the
    // ratio after painting makes it fill 120 logical ones.
    QPixmap obraz(120 * devicePixelRatio(), 120 * devicePixelRatio());
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    QSvgRenderer(QStringLiteral(":/ksef/autoryzacja.svg")).render(&p);
    p.end();
    obraz.setDevicePixelRatio(devicePixelRatio());
    Obraz->setPixmap(obraz);
    uklad->addWidget(Obraz, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    resize(640, 480);
}

void ZarejestrujStroneAutoryzacjiKSEF()
{
    ZarejestrujOkno(QStringLiteral("TeKSEF_Autoryzacja"), FormClassOf<TeKSEF_Autoryzacja>());
}

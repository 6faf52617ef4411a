#include "sales/ui/woxKontrolkiEdytora.h"

#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxPropGrid.h"

#include <QCheckBox>
#include <QPushButton>

TwoxPropGrid* SiatkaEdytora(QWidget* parent, const char* nazwa)
{
    auto* g = new TwoxPropGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    return g;
}

TWoxPanelDane* PanelDanychEdytora(QWidget* parent, const QString& caption, const char* nazwa, int minWysokosc)
{
    auto* p = new TWoxPanelDane(parent);
    p->setObjectName(QString::fromLatin1(nazwa));
    p->setMinimumHeight(minWysokosc);
    p->SetMemoLabelCaption(caption);
    return p;
}

TwoxDateEdit* DataEdytora(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* e = new TwoxDateEdit(parent);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetLabeled(true);
    e->SetLabelCaption(caption);
    return e;
}

QCheckBox* ZnacznikEdytora(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(nazwa));
    return c;
}

QPushButton* PrzyciskEdytora(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(nazwa));
    return b;
}

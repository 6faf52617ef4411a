/*
 * Builds the ready-made controls of the editors: each function creates a widget under the given
 * parent, gives it an object name and applies the caption, size and flags that the editors share.
 * The parent owns the widget, so the returned pointer must not be deleted separately. The last two
 * functions install rules in an existing grid that decide which footer cells show a sum.
 */
#include "sales/ui/woxKontrolkiEdytora.h"

#include "core/woxRtti.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include "ui/WoxPanelDane.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPropGrid.h"
#include "ui/woxcolorbutton.h"

#include <QCheckBox>
#include <QPushButton>

void WierszJesliTak(TwoxPropGrid* siatka, const QString& caption, TObject* obiekt, const QString& wlasnosc)
{
    siatka->AddPropIfTrue(caption, obiekt, wlasnosc);
}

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

TwoxDateEdit* DataPolaEdytora(QWidget* parent, const QString& caption, const char* nazwa, bool wymagane)
{
    // DataEdytora has already set the name and the label; this variant adds the required flag and
    // the width.
    TwoxDateEdit* e = DataEdytora(parent, caption, nazwa);
    e->SetRequired(wymagane);
    e->setMinimumWidth(130);
    return e;
}

TwoxCheckBox* PoleWyboruEdytora(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* c = new TwoxCheckBox(parent);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->SetAutoSize(true);
    c->SetCaption(caption);
    // The caption's width in the control's own font plus 40 pixels: a caption 100 pixels wide
    // gives at least 140.
    c->setMinimumWidth(c->fontMetrics().horizontalAdvance(caption) + 40);
    c->setMinimumHeight(c->fontMetrics().height() + 8);
    return c;
}

TwoxButton* PrzyciskOpisanyEdytora(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* b = new TwoxButton(parent);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setText(caption);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 24);
    return b;
}

TwoxCalcEdit* KwotaEdytora(QWidget* parent, const QString& caption, const char* nazwa, int minSzerokosc)
{
    auto* e = new TwoxCalcEdit(parent);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->SetLabeled(true);
    e->SetLabelCaption(caption);
    e->SetZlGr(true);
    e->SetReadOnly(true);
    e->setMinimumWidth(minSzerokosc);
    return e;
}

TwoxGrid* SiatkaPozycjiEdytora(QWidget* parent, const QStringList& naglowki, const std::function<int(int)>& szerokosc)
{
    auto* sg = new TwoxGrid(parent);
    sg->setObjectName(QStringLiteral("sg"));
    // The columns must exist before the headers and widths, which address them by index.
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, szerokosc(i));
    sg->Loaded();
    return sg;
}

void IloscSumowanaWJednejMierze(TwoxGrid* sg, int kolumnaIlosci)
{
    // the window's own footer rule, when it has one, answers the other columns
    sg->OnFooterText = [kolumnaIlosci, dalej = sg->OnFooterText](TwoxGrid* g, int kol, QString& tekst) {
        // Returning false leaves the footer to the grid, which is also the answer when no earlier
        // rule was captured.
        if (kol != kolumnaIlosci)
            return dalej ? dalej(g, kol, tekst) : false;
        QString miara;
        // A flag, not a test for an empty miara, because a line may itself have an empty unit: ""
        // followed by "szt" must count as two units.
        bool pierwsza = true;
        for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r) {
            const auto* t = dynamic_cast<const TTowarBazowy*>(g->GetObject(r));
            if (!t)
                continue;
            const QString jm = t->jm().trimmed();
            // Case is ignored, so "szt" and "SZT" keep the sum. "szt" and "godz" clear the text,
            // and true tells the grid that the footer is answered. Rows without goods behind them
            // were skipped above.
            if (!pierwsza && jm.compare(miara, Qt::CaseInsensitive) != 0) {
                tekst.clear();
                return true;
            }
            miara = jm;
            pierwsza = false;
        }
        // one unit: the grid's own sum
        return false;
    };
}

void BezSumyCenJednostkowych(TwoxGrid* sg, const QList<int>& kolumny)
{
    // The handler is assigned, not chained, so one set earlier on this grid is replaced. The
    // column list is captured by value and may go out of scope in the caller.
    sg->OnGetCellDisplayText = [kolumny](T_WoxGrid* g, int kol, int wiersz, QString& tekst) {
        if (kolumny.contains(kol) && static_cast<TwoxGrid*>(g)->GetCellType(kol, wiersz) == gcFooter)
            tekst.clear();
    };
}

/*
 * Runs tab strips that paint their own tabs and keeps a page control, a plain tab bar and a tree
 * in step. Opening a form looks for a sheet already holding that class, or else builds a sheet,
 * embeds a new form in it and brings it forward. A change of tab goes from Qt's signal to a
 * handler that calls OnChange and then selects the matching node in the linked tree. A node picked
 * in the tree sets the index on its strip, which leads back through the same handler. The quiet
 * flags silence these handlers while the code itself rearranges sheets, tabs or nodes.
 */
#include "ui/woxPageControl.h"

#include "core/woxTeksty.h"
#include "ui/woxPanel.h"

#include <QPainter>
#include <QStackedWidget>

namespace {

// Being a local static, the lookup is constructed on first use, so it can be set or read during
// the start-up of other translation units too. It is returned by reference so that
// SetTabGlyphLookup can replace it.
TabGlyphLookup& tabGlyphLookup()
{
    static TabGlyphLookup lookup;
    return lookup;
}

// Gives a null pixmap for glyph 0 and as long as no lookup has been set, so painting works before
// the glyph cache is connected.
QPixmap tabGlyph(int glyph)
{
    if (glyph == 0 || !tabGlyphLookup())
        return {};
    return tabGlyphLookup()(glyph);
}

// Module names shortened for a tab: at most 18 characters, cut back to a break within the
// last four, with an ellipsis.
QString shortTabCaption(const QString& caption)
{
    return ShortenText(18, caption, false, BreakCharsUsual, true);
}

QColor backOf(const QWidget* w)
{
    return w->palette().color(w->backgroundRole());
}

// Holds no state of its own: size, font, colours, alignment and glyphs are read from the owner at
// the moment they are needed. A setter of the page control therefore has only to ask this bar for
// a repaint to show its new value.
class PageTabBar : public QTabBar {
public:
    explicit PageTabBar(TwoxPageControl* owner) : QTabBar(owner), owner_(owner)
    {
        setDrawBase(false);
        setExpanding(false);
        setElideMode(Qt::ElideRight);
    }

protected:
    QSize tabSizeHint(int) const override { return QSize(owner_->TabWidth(), owner_->TabHeight()); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor back = backOf(owner_);
        p.fillRect(rect(), back);
        if (count() == 0)
            return;
        p.setFont(owner_->font());
        p.setPen(palette().color(QPalette::WindowText));
        // rowBottom stays -1 until a visible tab has been drawn, and firstLeft below zero means
        // that the left edge of the row is still to be recorded.
        int maxRight = 0, rowBottom = -1, firstLeft = -1, firstTop = 0, firstBottom = 0;
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            const QRect r = tabRect(i);
            if (r.width() <= 0)
                continue;
            const bool sel = i == currentIndex();
            const TColor colour = owner_->PageColor(i);
            // The face is inset by 2 pixels on each side, so a tab of 120 by 27 gets a face of 116
            // by 23 and neighbouring faces stay 4 pixels apart.
            DrawTabFace(p, i, tabText(i), owner_->TabLayout(), owner_->TabAlign(),
                        tabGlyph(owner_->GetPageGlyph(i)), colour, FromQColor(back), r.adjusted(2, 2, -2, -2), sel);
            // QRect::right() is the last pixel inside, hence the + 1: two tabs of 120 from x = 0
            // end at 239, and the grey line starts at 240.
            maxRight = std::max(maxRight, r.right() + 1);
            rowBottom = r.bottom();
            if (firstLeft < 0) {
                firstLeft = r.left();
                firstTop = r.top();
                firstBottom = r.bottom();
            }
        }
        // With every tab hidden there is no row to put the lines against, so only the background
        // is painted.
        if (rowBottom >= 0) {
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
            p.drawLine(maxRight, rowBottom + 1, width(), rowBottom + 1);
            p.setPen(Qt::white);
            p.drawLine(firstLeft, firstTop - 1, firstLeft, firstBottom + 1);
        }
    }

private:
    TwoxPageControl* owner_;
};

} // namespace

// Replaces the lookup for every strip. Nothing is repainted here, so tabs already on screen take
// the new pictures at their next paint.
void SetTabGlyphLookup(TabGlyphLookup lookup)
{
    tabGlyphLookup() = std::move(lookup);
}

// ---- tab sheet ----

TwoxTabSheet::TwoxTabSheet(QWidget* owner) : QWidget(owner) {}

// Builds an object name from the letters of the caption: Polish letters lose their marks, other
// ASCII letters stay, and digits, spaces and the rest are dropped. "Łódź 2" gives "tsLodz", and a
// caption without such letters gives just "ts".
QString TwoxTabSheet::TabSheetName(const QString& caption)
{
    static const QString polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString plain = QStringLiteral("acelnoszzACELNOSZZ");
    QString name = QStringLiteral("ts");
    for (QChar c : caption) {
        // The two strings run in parallel, so the position found in one picks the letter in the
        // other: Ł is at 12, where the plain string has L. Both must keep the same length and
        // order.
        const int i = polish.indexOf(c);
        if (i >= 0)
            name += plain.at(i);
        else if (c.isLetter() && c.unicode() < 128)
            name += c;
    }
    return name;
}

// Makes a sheet owned by the given widget but does not add it as a tab; that is left to AddSheet,
// which reads the caption stored here.
TwoxTabSheet* TwoxTabSheet::CreateCaptioned(QWidget* owner, int glyph, const QString& caption)
{
    auto* sheet = new TwoxTabSheet(owner);
    sheet->SetCaption(caption);
    sheet->SetGlyph(glyph);
    const QString name = TabSheetName(caption);
    bool taken = false;
    if (owner)
        for (QObject* o : owner->findChildren<TwoxTabSheet*>())
            if (o != sheet && o->objectName() == name)
                taken = true;
    // Different captions can reduce to one name, such as "Raport 1" and "Raport 2". The first
    // sheet keeps it and a later one stays unnamed, so a search by name finds a single sheet.
    if (!taken)
        sheet->setObjectName(name);
    return sheet;
}

// Climbs the whole parent chain because addTab moves a sheet into the stacked widget inside the
// control, so the control is no longer its direct parent. Gives null for a sheet outside any page
// control.
TwoxPageControl* TwoxTabSheet::PageControl() const
{
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* pc = qobject_cast<TwoxPageControl*>(p))
            return pc;
    return nullptr;
}

// The caption is kept even when the sheet is not yet a tab, and AddSheet uses it then. The setter
// for visibility works the same way.
void TwoxTabSheet::SetCaption(const QString& caption)
{
    caption_ = caption;
    if (TwoxPageControl* pc = PageControl()) {
        const int i = pc->indexOf(this);
        if (i >= 0)
            pc->setTabText(i, caption);
    }
}

void TwoxTabSheet::SetGlyph(int glyph)
{
    glyph_ = glyph;
    if (TwoxPageControl* pc = PageControl())
        pc->tabBar()->update();
}

void TwoxTabSheet::SetTabVisible(bool value)
{
    tabVisible_ = value;
    if (TwoxPageControl* pc = PageControl()) {
        const int i = pc->indexOf(this);
        if (i >= 0)
            pc->setTabVisible(i, value);
    }
}

TwoxForm* TwoxTabSheet::CreateForm(const TFormClass& cls)
{
    TwoxForm* form = cls.create(nullptr);
    EmbedForm(form);
    return form;
}

// Takes over the form as a child of the sheet and deletes the one held before. Passing the form
// already held keeps it, and null leaves the sheet empty.
void TwoxTabSheet::EmbedForm(TwoxForm* form)
{
    if (form_ && form_ != form) {
        TwoxForm* old = form_;
        old->hide();
        old->setParent(nullptr);
        delete old;
    }
    form_ = form;
    if (!form)
        return;
    // The form may have been made as a top-level window, so its window flags are cleared before it
    // becomes a child. Both this call and setParent hide the widget, which is why it is shown
    // explicitly at the end.
    form->setWindowFlags(Qt::Widget);
    form->setParent(this);
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    SetAlign(form, alClient);
    form->setVisible(true);
}

void TwoxTabSheet::RefillForm()
{
    if (!form_)
        return;
    // Opening a tab or bringing it forward asks for a refresh more than once (the change of
    // tab, the module's opening); a form filled already in this step is not filled again.
    if (form_->WypelnionaWTymKroku())
        return;
    // A form that names a refill method has that method called, and OnShow is only the fallback.
    // The direct connection runs it before invoke returns, so the form is marked as filled after
    // the work is done.
    const QMetaMethod m = form_->GetRefillMethod();
    if (m.isValid())
        m.invoke(form_.data(), Qt::DirectConnection);
    else if (form_->OnShow)
        form_->OnShow(nullptr);   // a refresh has no sender; the handler knows its form
    // The handler may have destroyed the form; the QPointer then reads null and there is nothing
    // to mark.
    if (form_)
        form_->OznaczWypelnienie();
}

// ---- page control ----

TwoxPageControl::TwoxPageControl(QWidget* parent) : QTabWidget(parent)
{
    // QTabWidget requires its own bar to be replaced before the first tab is added.
    setTabBar(new PageTabBar(this));
    setDocumentMode(true);
    connect(this, &QTabWidget::currentChanged, this, &TwoxPageControl::userChanged);
}

// Adding the first tab makes it current and emits currentChanged. The quiet flag keeps that from
// reaching OnChange, and its former value is put back so that calls can nest.
void TwoxPageControl::AddSheet(TwoxTabSheet* sheet)
{
    const bool was = quiet_;
    quiet_ = true;
    const int i = addTab(sheet, sheet->Caption());
    setTabVisible(i, sheet->TabVisible());
    quiet_ = was;
}

// Takes the tab out without reporting a change, then deletes the sheet together with the form
// inside. removeTab alone would leave the page alive. The caller's pointer is invalid afterwards,
// even if the sheet was not a tab here.
void TwoxPageControl::RemoveSheet(TwoxTabSheet* sheet)
{
    const bool was = quiet_;
    quiet_ = true;
    const int i = indexOf(sheet);
    if (i >= 0)
        removeTab(i);
    quiet_ = was;
    delete sheet;
}

// Compares the exact class, so a form of a derived class does not match. Sheets whose form is gone
// are passed over.
TwoxTabSheet* TwoxPageControl::FindFormSheet(const QMetaObject* cls) const
{
    for (int i = 0; i < count(); ++i) {
        auto* sheet = qobject_cast<TwoxTabSheet*>(widget(i));
        if (sheet && sheet->Form() && sheet->Form()->metaObject() == cls)
            return sheet;
    }
    return nullptr;
}

// Keeps one form per class. An open one is brought forward and gets CallOnShow, without DoChange;
// a new one gets a sheet first, then the form, then DoChange. Gives null for an empty class.
TwoxForm* TwoxPageControl::OpenForm(const TFormClass& cls, const QString& caption, int glyph)
{
    if (!cls)
        return nullptr;
    if (TwoxTabSheet* sheet = FindFormSheet(cls.meta)) {
        const bool was = quiet_;
        quiet_ = true;
        setCurrentWidget(sheet);
        quiet_ = was;
        sheet->Form()->CallOnShow();
        return sheet->Form();
    }
    // The sheet starts with the visibility set for the whole control, which must be stored before
    // AddSheet applies it to the tab.
    TwoxTabSheet* sheet = TwoxTabSheet::CreateCaptioned(this, 0, shortTabCaption(caption));
    sheet->FormClass = cls;
    sheet->SetTabVisible(tabVisible_);
    AddSheet(sheet);
    sheet->SetGlyph(glyph);
    TwoxForm* form = nullptr;
    try {
        form = sheet->CreateForm(cls);
    } catch (...) {
        // A form that cannot be made leaves no empty tab behind; its error goes to the caller.
        RemoveSheet(sheet);
        throw;
    }
    // If this is the first sheet, addTab has already made it current and no signal would follow.
    // The signal is therefore silenced in every case and DoChange called once by hand, when the
    // form is in place.
    const bool was = quiet_;
    quiet_ = true;
    setCurrentWidget(sheet);
    quiet_ = was;
    DoChange();
    return form;
}

TwoxTabSheet* TwoxPageControl::GetActiveTabSheet() const
{
    return qobject_cast<TwoxTabSheet*>(currentWidget());
}

TwoxTabSheet* TwoxPageControl::GetTabSheet(int index) const
{
    return qobject_cast<TwoxTabSheet*>(widget(index));
}

TwoxForm* TwoxPageControl::GetActiveForm() const
{
    TwoxTabSheet* s = GetActiveTabSheet();
    return s ? s->Form() : nullptr;
}

int TwoxPageControl::GetActiveRefillKind() const
{
    TwoxForm* f = GetActiveForm();
    return f ? f->GetRefillKind() : 0;
}

int TwoxPageControl::GetPageGlyph(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    TwoxTabSheet* s = GetTabSheet(index);
    return s ? s->Glyph() : 0;
}

// Never gives null: the embedded form comes first, then a sheet without a form, and the control
// itself when there is no page or the page is not a sheet.
QWidget* TwoxPageControl::ActiveTarget() const
{
    QWidget* page = currentWidget();
    if (!page)
        return const_cast<TwoxPageControl*>(this);
    if (auto* s = qobject_cast<TwoxTabSheet*>(page))
        return s->Form() ? static_cast<QWidget*>(s->Form()) : page;
    return const_cast<TwoxPageControl*>(this);
}

void TwoxPageControl::RefillActive()
{
    if (TwoxTabSheet* s = GetActiveTabSheet())
        s->RefillForm();
}

void TwoxPageControl::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// True only if the control's own flag and those of all its sheets are set, so one hidden sheet
// makes it false. Without sheets the own flag decides.
bool TwoxPageControl::TabVisible() const
{
    bool v = tabVisible_;
    for (int i = 0; i < count(); ++i)
        if (TwoxTabSheet* s = GetTabSheet(i))
            v = v && s->TabVisible();
    return v;
}

void TwoxPageControl::SetTabVisible(bool value)
{
    tabVisible_ = value;
    for (int i = 0; i < count(); ++i)
        if (TwoxTabSheet* s = GetTabSheet(i))
            s->SetTabVisible(value);
}

void TwoxPageControl::SetTabWidth(int v)
{
    if (v != tabWidth_) {
        tabWidth_ = v;
        tabBar()->updateGeometry();
        tabBar()->update();
    }
}

void TwoxPageControl::SetTabHeight(int v)
{
    if (v != tabHeight_) {
        tabHeight_ = v;
        tabBar()->updateGeometry();
        tabBar()->update();
    }
}

TColor TwoxPageControl::PageColor(int index) const
{
    const bool sel = index == currentIndex();
    TColor c = sel ? selectedColor_ : unSelectedColor_;
    if (OnGetPageColor)
        OnGetPageColor(const_cast<TwoxPageControl*>(this), currentIndex(), sel, c);
    return c;
}

// Selects the current page in the tree at once, so the two agree from the start. The tree is held
// by a QPointer and may be destroyed first.
void TwoxPageControl::LinkTreeView(TwoxTreeView* tree)
{
    if (tree_ == tree)
        return;
    tree_ = tree;
    if (tree_)
        tree_->SelectIndex(currentIndex());
}

// Reached for changes by click, by code outside a quiet section and from the tree. In the last
// case the node is already selected, so SelectIndex returns at once and the round ends.
void TwoxPageControl::userChanged(int index)
{
    if (quiet_)
        return;
    DoChange();
    if (tree_)
        tree_->SelectIndex(index);
}

// ---- tab control ----

TwoxTabControl::TwoxTabControl(QWidget* parent) : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    connect(this, &QTabBar::currentChanged, this, &TwoxTabControl::changed);
}

// The object is stored as a plain pointer in the tab's data and is not owned. The first tab
// becomes current as it is added, and the quiet flag keeps that from being reported.
int TwoxTabControl::AddTab(const QString& text, QObject* object)
{
    const bool was = quiet_;
    quiet_ = true;
    const int i = addTab(text);
    setTabData(i, QVariant::fromValue(object));
    quiet_ = was;
    return i;
}

QString TwoxTabControl::SelTab() const
{
    const int i = selIndex();
    return i >= 0 ? tabText(i) : QString();
}

// Picks the first tab whose text matches regardless of case. If none does, the selection stays as
// it was.
void TwoxTabControl::SetSelTab(const QString& text)
{
    for (int i = 0; i < count(); ++i)
        if (tabText(i).compare(text, Qt::CaseInsensitive) == 0) {
            selectIndex(i);
            return;
        }
}

void TwoxTabControl::selectIndex(int index)
{
    // The bar still holds the tab whose selection was cleared: choosing it again is a change.
    if (noneSelected_ && index == currentIndex()) {
        // setCurrentIndex with the index already held emits nothing, so the flag is cleared and
        // the change reported by hand.
        noneSelected_ = false;
        update();
        changed(index);
        return;
    }
    setCurrentIndex(index);
}

// Selects the first tab carrying this object. An object found on no tab clears the selection,
// while null is ignored.
void TwoxTabControl::SelectObject(QObject* object)
{
    if (!object)
        return;
    int index = -1;
    for (int i = 0; i < count(); ++i)
        if (tabData(i).value<QObject*>() == object) {
            index = i;
            break;
        }
    // Also covers a selection already cleared: both sides are then -1, so asking again for an
    // unknown object does not call OnChange a second time.
    if (index == selIndex())
        return;
    if (index < 0) {
        // QTabBar always keeps a tab selected; no tab is shown selected by clearing it.
        quiet_ = true;
        setCurrentIndex(-1);
        quiet_ = false;
        noneSelected_ = true;
        update();
        changed(-1);
        return;
    }
    selectIndex(index);
}

QObject* TwoxTabControl::GetSelObject() const
{
    const int i = selIndex();
    return i >= 0 ? tabData(i).value<QObject*>() : nullptr;
}

void TwoxTabControl::LinkTreeView(TwoxTreeView* tree)
{
    if (tree_ == tree)
        return;
    tree_ = tree;
    if (tree_)
        tree_->SelectIndex(selIndex());
}

void TwoxTabControl::Loaded()
{
    if (SelectedColor == clBlack || SelectedColor == clWhite)
        SelectedColor = clNone;
    if (UnSelectedColor == clBlack || UnSelectedColor == clWhite)
        UnSelectedColor = clNone;
    // A height from 1 to 26 is raised to 27, so 20 becomes 27 and 35 stays. Zero or less is left
    // alone here, and tabSizeHint takes 27 for it.
    if (TabHeight > 0 && TabHeight < 27)
        TabHeight = 27;
}

QSize TwoxTabControl::tabSizeHint(int) const
{
    return QSize(TabWidth, TabHeight > 0 ? TabHeight : 27);
}

void TwoxTabControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor back = backOf(this);
    p.fillRect(rect(), back);
    p.setPen(palette().color(QPalette::WindowText));
    int maxRight = 0, rowBottom = 0;
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        // selIndex, unlike currentIndex, is -1 after the selection was cleared, so every tab is
        // then painted as unselected.
        const bool sel = i == selIndex();
        TColor c = sel ? SelectedColor : UnSelectedColor;
        if (OnGetTabColor)
            OnGetTabColor(this, selIndex(), sel, c);
        int glyph = 0;
        if (OnGetGlyph)
            OnGetGlyph(this, i, glyph);
        DrawTabFace(p, i, tabText(i), tlCenter, taCenter, tabGlyph(glyph), c, FromQColor(back), r.adjusted(2, 2, -2, -2), sel);
        maxRight = std::max(maxRight, r.right() + 1);
        rowBottom = std::max(rowBottom, r.bottom());
    }
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawLine(maxRight, rowBottom + 1, width(), rowBottom + 1);
}

// The flag is updated before the quiet check, because a tab that becomes current silently also
// ends the cleared state. With -1 OnChange still runs, but the tree keeps its node, since
// SelectIndex ignores -1.
void TwoxTabControl::changed(int index)
{
    if (index >= 0)
        noneSelected_ = false;
    if (quiet_)
        return;
    if (OnChange)
        OnChange(this);
    if (tree_)
        tree_->SelectIndex(index);
}

// ---- tree view ----

TwoxTreeView::TwoxTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TwoxTreeView::nodeChanged);
}

// Gives the number stored in the node, not its row, or -1 when nothing is selected.
int TwoxTreeView::GetSelIndex() const
{
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? -1 : sel.last()->data(0, Qt::UserRole).toInt();
}

// Follows the strip without answering it: the quiet flag stops nodeChanged from sending the index
// back. If several nodes carry the number, the last one ends up current.
void TwoxTreeView::SelectIndex(int index)
{
    if (index == -1 || index == GetSelIndex())
        return;
    quiet_ = true;
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == index)
            setCurrentItem(*it);
    quiet_ = false;
}

// Null strings just empty the tree. A node without a matching entry in data gets 0: three strings
// with data {5, 6} store 5, 6 and 0.
void TwoxTreeView::FillFromStrings(const QStringList* strings, const QList<int>& data)
{
    setUpdatesEnabled(false);
    clear();
    if (strings)
        for (int i = 0; i < strings->size(); ++i) {
            auto* item = new QTreeWidgetItem(this, QStringList{strings->at(i)});
            item->setData(0, Qt::UserRole, i < data.size() ? data.at(i) : 0);
        }
    setUpdatesEnabled(true);
}

// The tree follows one strip at a time, so the page control is dropped here, as SetPages drops the
// tab control. The nodes copy the tab texts as they are now and store the tab index that
// nodeChanged later sends back.
void TwoxTreeView::SetTabs(TwoxTabControl* tabs)
{
    if (tabs_ == tabs)
        return;
    tabs_ = tabs;
    pages_ = nullptr;
    clear();
    if (!tabs)
        return;
    tabs->LinkTreeView(this);
    QStringList texts;
    QList<int> data;
    for (int i = 0; i < tabs->count(); ++i) {
        texts << tabs->tabText(i);
        data << i;
    }
    FillFromStrings(&texts, data);
}

void TwoxTreeView::SetPages(TwoxPageControl* pages)
{
    if (pages_ == pages)
        return;
    pages_ = pages;
    tabs_ = nullptr;
    clear();
    if (!pages)
        return;
    pages->LinkTreeView(this);
    QStringList texts;
    QList<int> data;
    for (int i = 0; i < pages->count(); ++i) {
        texts << pages->tabText(i);
        data << i;
    }
    FillFromStrings(&texts, data);
}

void TwoxTreeView::nodeChanged()
{
    if (quiet_)
        return;
    const int index = GetSelIndex();
    if (index < 0)
        return;
    // Setting the index runs the strip's OnChange handler. An exception from it is stopped here,
    // because it must not pass through Qt's signal and event delivery.
    try {
        if (tabs_)
            tabs_->setCurrentIndex(index);
        else if (pages_)
            pages_->setCurrentIndex(index);
    } catch (...) {
    }
}

#pragma once
// Tab strips of the program: the page control whose pages each embed one form (the main
// window's module tabs rest on OpenForm), the plain tab control used as a filter strip, and
// the tree that mirrors either as a vertical list. Every tab is painted by DrawTabFace.
#include "ui/woxColor.h"
#include "ui/woxForm.h"
#include "ui/woxTextDraw.h"

#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>

class TwoxTreeView;
class TwoxPageControl;

// Picture of a built-in glyph for a tab; 0 is no glyph. The glyph cache answers it.
using TabGlyphLookup = std::function<QPixmap(int glyph)>;
void SetTabGlyphLookup(TabGlyphLookup lookup);

class TwoxTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TwoxTabSheet(QWidget* owner = nullptr);
    static TwoxTabSheet* CreateCaptioned(QWidget* owner, int glyph, const QString& caption);
    static QString TabSheetName(const QString& caption);

    TwoxForm* CreateForm(const TFormClass& cls);
    void EmbedForm(TwoxForm* form);
    void RefillForm();
    TwoxForm* Form() const { return form_; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int Glyph() const { return glyph_; }
    void SetGlyph(int glyph);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool value);
    TColor Color = clNone;
    TColor SelColor = clNone;
    TFormClass FormClass;    // the class OpenForm made the sheet for
    std::function<void(TwoxTabSheet*, bool& ok)> OnTabCheck;

    TwoxPageControl* PageControl() const;

private:
    QPointer<TwoxForm> form_;
    QString caption_;
    int glyph_ = 0;
    bool tabVisible_ = true;
};

class TwoxPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TwoxPageControl(QWidget* parent = nullptr);

    TwoxForm* OpenForm(const TFormClass& cls, const QString& caption, int glyph);
    template <class F> F* OpenForm(const QString& caption, int glyph = 0)
    {
        return static_cast<F*>(OpenForm(FormClassOf<F>(), caption, glyph));
    }
    TwoxTabSheet* FindFormSheet(const QMetaObject* cls) const;
    void AddSheet(TwoxTabSheet* sheet);
    void RemoveSheet(TwoxTabSheet* sheet);

    TwoxTabSheet* GetActiveTabSheet() const;
    TwoxTabSheet* GetTabSheet(int index) const;
    TwoxForm* GetActiveForm() const;
    int GetActiveRefillKind() const;
    int GetPageGlyph(int index) const;
    // What a dialog is sized over: the form of the active sheet, else the active page.
    QWidget* ActiveTarget() const;

    virtual void RefillActive();
    virtual void DoChange();

    bool TabVisible() const;
    void SetTabVisible(bool value);
    void LinkTreeView(TwoxTreeView* tree);

    TColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(TColor c) { if (c != selectedColor_) { selectedColor_ = c; update(); tabBar()->update(); } }
    TColor UnSelectedColor() const { return unSelectedColor_; }
    void SetUnSelectedColor(TColor c) { if (c != unSelectedColor_) { unSelectedColor_ = c; update(); tabBar()->update(); } }
    TwoxColor woxSelColor() const { return ColorToWoxColor(selectedColor_); }
    void SetwoxSelColor(TwoxColor v) { if (v != c_Nieznany) SetSelectedColor(WoxColorToColor(v)); }
    TwoxColor woxUnSelColor() const { return ColorToWoxColor(unSelectedColor_); }
    void SetwoxUnSelColor(TwoxColor v) { if (v != c_Nieznany) SetUnSelectedColor(WoxColorToColor(v)); }
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int v);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int v);
    TAlignment TabAlign() const { return tabAlign_; }
    void SetTabAlign(TAlignment v) { if (v != tabAlign_) { tabAlign_ = v; tabBar()->update(); } }
    TTextLayout TabLayout() const { return tabLayout_; }
    void SetTabLayout(TTextLayout v) { tabLayout_ = v; tabBar()->update(); }

    std::function<void(TwoxPageControl*)> OnChange;
    std::function<void(TwoxPageControl*, int tabIndex, bool active, TColor& color)> OnGetPageColor;

    // The tab face colour a page is painted in.
    TColor PageColor(int index) const;

private:
    friend class TwoxTabSheet;
    void userChanged(int index);

    TColor selectedColor_ = clNone;
    TColor unSelectedColor_ = clNone;
    int tabWidth_ = 120;
    int tabHeight_ = 27;
    TAlignment tabAlign_ = taCenter;
    TTextLayout tabLayout_ = tlCenter;
    bool tabVisible_ = true;
    bool quiet_ = false;
    QPointer<TwoxTreeView> tree_;
};

class TwoxTabControl : public QTabBar {
    Q_OBJECT
public:
    explicit TwoxTabControl(QWidget* parent = nullptr);

    int AddTab(const QString& text, QObject* object = nullptr);
    QString SelTab() const;
    void SetSelTab(const QString& text);
    virtual void SelectObject(QObject* object);
    virtual QObject* GetSelObject() const;
    void LinkTreeView(TwoxTreeView* tree);

    TColor SelectedColor = clNone;
    TColor UnSelectedColor = clNone;
    int TabWidth = 120;
    int TabHeight = 27;
    std::function<void(TwoxTabControl*)> OnChange;
    std::function<void(TwoxTabControl*, int tabIndex, int& glyph)> OnGetGlyph;
    std::function<void(TwoxTabControl*, int tabIndex, bool active, TColor& color)> OnGetTabColor;

    // After loading a description: black or white tab colours mean none.
    void Loaded();

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void changed(int index);
    // The selected tab, -1 once SelectObject cleared the selection (the bar keeps its tab).
    int selIndex() const { return noneSelected_ ? -1 : currentIndex(); }
    void selectIndex(int index);
    QPointer<TwoxTreeView> tree_;
    bool quiet_ = false;
    bool noneSelected_ = false;
};

class TwoxTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TwoxTreeView(QWidget* parent = nullptr);
    int GetSelIndex() const;
    void SelectIndex(int index);
    void FillFromStrings(const QStringList* strings, const QList<int>& data = {});
    TwoxTabControl* Tabs() const { return tabs_; }
    void SetTabs(TwoxTabControl* tabs);
    TwoxPageControl* Pages() const { return pages_; }
    void SetPages(TwoxPageControl* pages);

private:
    void nodeChanged();
    QPointer<TwoxTabControl> tabs_;
    QPointer<TwoxPageControl> pages_;
    bool quiet_ = false;
};

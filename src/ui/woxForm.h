#pragma once
// The base of every window of the program: a form that can also live embedded in a panel or a
// tab sheet, publishes its refresh method by name, checks its required fields, keeps the
// main window's placement in the registry and owns a temporary file.
#include "ui/woxAlign.h"

#include <QDialog>
#include <QMetaMethod>
#include <QPointer>
#include <functional>

class TObject;
class TwoxForm;

// A form class as the page control and the embedding calls take it: the exact class and a
// way to make one.
struct TFormClass {
    const QMetaObject* meta = nullptr;
    std::function<TwoxForm*(QWidget* owner)> create;
    explicit operator bool() const { return meta && create; }
};
template <class F> TFormClass FormClassOf()
{
    return TFormClass{&F::staticMetaObject, [](QWidget* owner) -> TwoxForm* { return new F(owner); }};
}

struct TPodsumowanieModulu {
    QString name;
    QString text;
};

enum TScreenFontType { sfSegoe, sfRedHatDisplay, sfRedHatText, sfIBMPlexSans, sfOpenSans, sfMulish, sfNotoSans };
enum TScreenFontSize { sf9pt, sf10pt, sf11pt };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A labelled edit that can be required; the edits of the window library implement it so that
// the required-field check of their form finds them.
class TwoxRequiredField {
public:
    virtual ~TwoxRequiredField() = default;
    virtual bool IsRequired() const = 0;
    virtual bool CanEdit() const = 0;
    virtual bool IsFilled() const = 0;
    virtual QString FieldCaption() const = 0;
    virtual QString RequirementText() const = 0;
};

class TwoxForm : public QDialog {
    Q_OBJECT
public:
    explicit TwoxForm(QWidget* owner = nullptr);
    ~TwoxForm() override;

    // Makes a form of the class embedded in parent: position 1 docks it at the top, 2 at the
    // bottom, anything else fills the parent. Flags: 1 closes the form a TwoxPanel already holds,
    // 2 leaves it hidden, 4 clears its border width. A second form of one class in one parent
    // is refused with the silent cancel.
    static TwoxForm* CreateEmbedded(const TFormClass& cls, QWidget* parent, int position, int flags);
    template <class F> static F* CreateEmbedded(QWidget* parent, int position, int flags)
    {
        return static_cast<F*>(CreateEmbedded(FormClassOf<F>(), parent, position, flags));
    }
    static TwoxForm* FindEmbedded(const QMetaObject* cls, QWidget* parent);
    static bool RefillEmbedded(const QMetaObject* cls, QWidget* parent);
    static QString EmbeddedName(const QMetaObject* cls);

    // Modal run over the main window's work area; true for an accepted dialog.
    static bool Execute(const TFormClass& cls);
    template <class F> static bool Execute() { return Execute(FormClassOf<F>()); }

    // 1 "Refill", 2 "Refidd", 3 "Refiff", 0 none.
    int GetRefillKind() const;
    QMetaMethod GetRefillMethod() const;
    static void CallGetStanModulu(TwoxForm* form, TPodsumowanieModulu& rec);

    void SetPlacementKey(const QString& key);
    QString PlacementKey() const { return placementKey_; }
    void RestorePlacement();
    void SavePlacement();
    static QString MonitorArrangementText();

    void SetPlikTymczasowy(const QString& fileName);
    QString PlikTymczasowy() const { return tempFile_; }

    // The module this form belongs to (the catalogue's module record), asked of the module
    // catalogue's lookup hook until it answers one.
    TObject* GetClassData();
    static std::function<TObject*(const QMetaObject*)> ModuleLookupHook;

    // The program's main window, for AdjustBounds; the shell sets it.
    static QPointer<QWidget> MainForm;
    static bool ZapisujOkienka;
    // Saves a picture of the form once per window class while ZapisujOkienka is on.
    static void ZapiszZrzut(QWidget* Form);
    static QString ScreenshotFolder();

    bool Embedded() const { return embedded_; }
    // A window that fills its list when it is shown marks it so; the page control fills it
    // and marks it too. Until the program next handles its events (one opening of a tab, one
    // bringing it forward) the page control's refresh leaves a marked window as it is.
    void OznaczWypelnienie();
    bool WypelnionaWTymKroku() const { return wypelnionaWTymKroku_; }
    bool Refilled() const { return refilled_; }
    void SetRefilled(bool value) { refilled_ = value; }
    TScreenFontType FontType() const { return fontType_; }
    void SetFontType(TScreenFontType v) { fontType_ = v; }
    TScreenFontSize FontSize() const { return fontSize_; }
    void SetFontSize(TScreenFontSize v) { fontSize_ = v; }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    TAlign Align() const { return GetAlign(this); }

    // The window's own handlers, as a window description sets them.
    std::function<void(TwoxForm*)> OnActivate;
    // The sender may be null (a tab sheet refreshing its form passes none): a handler binds
    // its own form when it is set, never takes it from the sender.
    std::function<void(TwoxForm*)> OnShow;
    std::function<void(TwoxForm*, TCloseAction&)> OnClose;

    // Virtual operations of every form.
    virtual void DoDeactivate() {}
    virtual QWidget* GetGrid() const;
    virtual QWidget* GetPageControl() const;
    virtual void GetStanModulu(TPodsumowanieModulu& rec);
    virtual void EmbedIn(QWidget* parent, TAlign align, int flags);
    // Missing required fields: with out given, their lines go there and nothing is shown.
    virtual bool SprawdzWymagane(QString* out);
    virtual void Clear() {}
    virtual void CallOnShow();
    virtual void AdjustBounds();
    // The rectangle moved (and, when larger, shrunk) so that it with its frame lies on the
    // available area of the screen it is mostly on.
    static QRect KeepOnScreen(QRect r, const QMargins& frame);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* findSized(const char* className, bool clientOnly) const;

    QString placementKey_;
    bool embedded_ = false;
    QString tempFile_;
    bool closeHookSet_ = false;
    bool refilled_ = false;
    bool wypelnionaWTymKroku_ = false;
    TObject* classData_ = nullptr;
    TScreenFontType fontType_ = sfSegoe;
    TScreenFontSize fontSize_ = sf9pt;
    int borderWidth_ = 0;
};

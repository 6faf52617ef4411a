#pragma once
// The period filter bar above list windows: the kind of period, arrows to the previous and
// next period and the period's text. Owners read its range when they refill and hear of every
// change through OnChange (optionally delayed while the user keeps clicking).
#include "core/woxGly.h"
#include "core/woxOkresy.h"
#include "ui/woxForm.h"
#include "ui/woxPanel.h"

#include <QAction>
#include <QPointer>
#include <functional>

class QMenu;
class QTimer;
class TWoxLabel;

class TWoxBelkaFiltrujaca : public TwoxPanel {
    Q_OBJECT
public:
    explicit TWoxBelkaFiltrujaca(QWidget* parent = nullptr);
    ~TWoxBelkaFiltrujaca() override;

    // Ends the set-up of a bar made in code, as reading a window description does: picks the
    // starting kind from the allowed ones. A bar that is shown does this itself on first show,
    // keeping a period its owner set before.
    virtual void Loaded();
    bool IsLoaded() const { return loaded_; }

    // Date range.
    TDateTime GetDataOd();
    TDateTime GetDataDo();
    void SetDataOd(TDateTime Value);
    void SetDataDo(TDateTime Value);
    // A given period at once, without asking: its kind is the whole day, week (Monday to
    // Sunday), month, quarter or year it covers, else "wybrane daty"; the change is announced once.
    void UstawOkres(TDateTime Od, TDateTime Do);
    bool WOkresie(TDateTime D);
    QString GetOkresTekst() const;
    // The year of the period: a bar on a week, a day, chosen dates or everything first turns to
    // the whole year. The month: the bar first turns to the month. Each change is announced.
    int GetRok();
    int GetMiesiac();

    // Kind.
    TwoxTypOkresu TypOkresu() const { return typ_; }
    void SetTypOkresu(TwoxTypOkresu Kind);
    QString GetTypOkresuTekst() const;
    static QString KindCaption(TwoxTypOkresu Kind);
    void UstawOkresBiezacy(int Months);

    // Limits of the arrows.
    void SetDataMin(TDateTime Value) { dataMin_ = Value; }
    TDateTime GetDataMin() const;
    TDateTime GetDataMax() const;
    bool NextAllowed();
    bool PreviousAllowed();

    // Chart buckets.
    int GetKodOkresu() const;
    int GetNumerOkresu();
    int GetNumerDnia(TDateTime D);

    // Steps.
    void Previous();
    void Next();
    void CurrentPeriod();
    void Refresh();
    virtual void RebuildMenu();
    void KindItemClick(TwoxTypOkresu Kind);

    // Published properties.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool AllowInnaData() const { return allow_.Contains(tzInnaData); }
    void SetAllowInnaData(bool value) { setAllow(tzInnaData, value); }
    bool AllowRok() const { return allow_.Contains(tzRok); }
    void SetAllowRok(bool value) { setAllow(tzRok, value); }
    bool AllowMiesiac() const { return allow_.Contains(tzMiesiac); }
    void SetAllowMiesiac(bool value) { setAllow(tzMiesiac, value); }
    bool AllowKwartal() const { return allow_.Contains(tzKwartal); }
    void SetAllowKwartal(bool value) { setAllow(tzKwartal, value); }
    bool AllowDzien() const { return allow_.Contains(tzDzien); }
    void SetAllowDzien(bool value) { setAllow(tzDzien, value); }
    bool AllowTyDzien() const { return allow_.Contains(tzTydzien); }
    void SetAllowTyDzien(bool value) { setAllow(tzTydzien, value); }
    bool AllowWszystko() const { return allow_.Contains(tzWszystko); }
    void SetAllowWszystko(bool value) { setAllow(tzWszystko, value); }
    // Every period beside the month and the year: day, week, quarter, another date and all.
    void SetAllowKazdyOkres()
    {
        for (TwoxTypOkresu t : {tzDzien, tzTydzien, tzKwartal, tzInnaData, tzWszystko})
            setAllow(t, true);
    }
    bool TimerMode() const { return timerMode_; }
    void SetTimerMode(bool value) { timerMode_ = value; }

    std::function<void(TWoxBelkaFiltrujaca*)> OnChange;

    // Child controls, made on first use.
    TWoxLabel* KindLabel();
    TWoxLabel* PreviousArrow();
    TWoxLabel* NextArrow();
    TWoxLabel* PeriodLabel();
    QMenu* Menu();
    bool DelayRunning() const { return delay_ != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A layout gives the bar the room of its labels and one row of height.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void setAllow(TwoxTypOkresu kind, bool value);
    void ensureLoaded();
    void AnnounceChange();
    void StartDelay(bool restart);
    void DelayElapsed();
    void step(int delta);
    TDateTime normalisedStart() const;
    TWoxLabel* makeLabel(TWoxGlyph glyph, int width, bool autoSize);

    TwoxTypOkresu typ_ = tzRok;
    TDateTime dataOd_ = 0, dataDo_ = 0, dataMin_ = 0;
    TwoxTypyOkresu allow_{tzRok, tzMiesiac};
    bool loaded_ = false;
    bool okresUstawiony_ = false;   // the owner chose a kind or dates before the bar was ready
    bool autoSize_ = false;
    // The width of each label as laid out, before the bar's own width cuts it.
    int naturalWidth(TWoxLabel* l) const;
    int naturalTotal() const;
    bool timerMode_ = false;
    QString caption_ = QStringLiteral(" ");
    QTimer* delay_ = nullptr;
    TWoxLabel* kindLabel_ = nullptr;
    TWoxLabel* previousArrow_ = nullptr;
    TWoxLabel* nextArrow_ = nullptr;
    TWoxLabel* periodLabel_ = nullptr;
    QMenu* menu_ = nullptr;
    // the open menu's step items, kept in step with the period while the menu stays open
    QPointer<QAction> menuPrevious_, menuNext_;
};

// The main window's filter bar; module list windows follow it. The shell sets it at start.
inline QPointer<TWoxBelkaFiltrujaca> GlownaBelka;

#pragma once
// The small calculator that drops down under the number fields: digits, the four operations,
// "=" that writes the result into the field, memory and a few extended keys stand-alone.
// All arithmetic is done on the money type.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QPointer>
#include <functional>

class QPlainTextEdit;
class T_woxLabel;
class TwoxClickableLabel;
class TwoxCheckBox;
class TwoxPanel;

enum TTypKalkulatora { kalkCurrency, kalkZlGr, kalkInteger };

class TeKalkulator : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKalkulator(QWidget* owner = nullptr);
    ~TeKalkulator() override;

    static Currency Wybierz(QWidget* edit, int decimals, Currency value, bool zlGr, TTypKalkulatora typ);
    static Currency WybierzTyp(QWidget* edit, TTypKalkulatora typ, Currency value);
    static Currency WybierzKwote(QWidget* edit, bool zlGr, Currency value);
    static bool Pokaz(QWidget* owner);
    static bool PokazBezWlasciciela() { return Pokaz(nullptr); }
    // Called with the window once it is on screen (drop-down) or just before its modal run;
    // tests drive it from here.
    static std::function<void(TeKalkulator*)> BeforeShowHook;

    int Decimals() const { return decimals_; }
    void SetDecimals(int value);
    // The shown value; with ZlGr an unreadable display raises "… nie jest liczbą!".
    Currency Value() const;
    void SetValue(Currency value);
    static Currency Memory();
    static void SetMemory(Currency value);
    QString Info() const { return info_; }
    void SetInfo(const QString& value);
    bool EscCloses = false;
    bool RowneCloses = false;
    bool Rozszerzony() const { return rozszerzony_; }
    void SetRozszerzony(bool value);
    bool Rozszerzalny = false;
    bool ZlGr() const { return zlGr_; }
    void SetZlGr(bool value);
    TTypKalkulatora Typ() const { return typ_; }
    void SetTyp(TTypKalkulatora value);

    QString DisplayText() const { return display_; }
    bool Entering() const { return entering_; }
    bool Accepted() const { return accepted_; }
    QWidget* AttachedEdit() const { return edit_; }
    void Attach(QWidget* edit);

    // The keys.
    void Digit(int d);
    void Comma();
    void Plus();
    void Minus();
    void Times();
    void Divide();
    void Rowne();
    void Clear();
    void Backspace();
    void PlusOne();
    void MinusOne();
    void PlusMinus();
    void Square();
    void SquareRoot();
    void Reciprocal();
    void Percent();
    void MemoryPlus();
    void MemoryMinus();
    void MemoryRecall();
    void MemoryClear();
    void CopyDisplay();
    // Applies the visibility of the kind's keys.
    void ApplyKind();
    void Refresh();

    void DoDeactivate() override;
    void AdjustBounds() override;

    TwoxClickableLabel* bClear = nullptr;
    TwoxClickableLabel* bUsun = nullptr;
    TwoxClickableLabel* bDigit[10] = {};
    TwoxClickableLabel* bPrzecinek = nullptr;
    TwoxClickableLabel* bPodziel = nullptr;
    TwoxClickableLabel* bRazy = nullptr;
    TwoxClickableLabel* bMinus = nullptr;
    TwoxClickableLabel* bPlus = nullptr;
    TwoxClickableLabel* bRowne = nullptr;
    TwoxClickableLabel* lbOperand = nullptr;
    TwoxClickableLabel* lbOperator = nullptr;
    TwoxClickableLabel* lbValue = nullptr;
    TwoxClickableLabel* bMemoryPlus = nullptr;
    TwoxClickableLabel* bMemoryMinus = nullptr;
    TwoxClickableLabel* bMemory = nullptr;
    TwoxClickableLabel* bMemoryClear = nullptr;
    TwoxClickableLabel* bPlusMinus = nullptr;
    TwoxClickableLabel* bOdwroc = nullptr;
    TwoxClickableLabel* bPierw = nullptr;
    TwoxClickableLabel* bKwadrat = nullptr;
    TwoxClickableLabel* bWiecej = nullptr;
    TwoxClickableLabel* bMniej = nullptr;
    TwoxClickableLabel* bProcent = nullptr;
    QPlainTextEdit* m = nullptr;
    TwoxClickableLabel* lbM = nullptr;
    TwoxClickableLabel* bCopy = nullptr;
    TwoxCheckBox* cbRozszerzony = nullptr;
    TwoxPanel* pCalc = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Op { opNone, opPlus, opMinus, opTimes, opDivide };
    TwoxClickableLabel* key(const QString& caption, int left, int top, int width, void (TeKalkulator::*handler)(),
                            bool grey = false);
    void press(TwoxClickableLabel* label);
    void operatorKey(Op op);
    void complete();
    QString formatValue(Currency value) const;
    void setShown(Currency value);
    Currency shown() const;

    int decimals_ = 2;
    QString info_;
    bool rozszerzony_ = false;
    bool zlGr_ = false;
    TTypKalkulatora typ_ = kalkCurrency;
    QString display_ = QStringLiteral("0");
    bool entering_ = false;
    Op pending_ = opNone;
    Currency operand_;
    struct LastResult {
        bool valid = false;
        Op op = opNone;
        Currency a, b, result;
    } last_;
    QPointer<QWidget> edit_;
    bool accepted_ = false;
    bool welcome_ = false;
};

// The money type's general text: up to four decimals after a comma, no trailing zeros.
QString KalkulatorMoneyText(Currency value);

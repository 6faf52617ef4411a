/*
 * Declares the box, the structs that carry its input and output, and shorter entry functions for
 * common combinations of rows. A caller fills TwoxFlexInputBoxArgs or passes plain parameters, the
 * call blocks until the window closes, and the answer comes back in a result struct whose ok tells
 * whether it was confirmed. Rows are addressed by an index from zero, while the struct fields are
 * numbered from one, so row 0 belongs to text1, amount1 and so on.
 */
#pragma once
// The flexible input box: up to three texts, tick boxes, integers and amounts, two dates and
// two choice lists, each shown only when it has a label; one "Gotowe" button.
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "ui/woxComboBox.h"
#include "ui/woxEdit.h"
#include "ui/woxForm.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxcolorbutton.h"

#include <array>

class QLabel;

// The default values are also the answer after a cancel, since the struct is reset before the box
// opens and filled after it is accepted.
struct TwoxFlexInputBoxResult {
    bool ok = false;
    QString text1, text2, text3;
    Currency amount1, amount2, amount3;
    TDateTime date1 = 0, date2 = 0;
    bool check1 = false, check2 = false, check3 = false;
    int int1 = 0, int2 = 0, int3 = 0;
    // The object that stood beside the chosen entry in the caller's list; null without a choice.
    // It is borrowed, so the caller's list decides how long it lives.
    TObject* object1 = nullptr;
    TObject* object2 = nullptr;
    // Position in the list counted from 0, with -1 for no choice.
    int index1 = -1, index2 = -1;
    QString choice1, choice2;
};

// Filled by position from a brace list, as are the two structs below: a field moved or inserted
// here needs the same change in the function that returns it.
struct TwoxInputKwotyResult {
    bool ok = false;
    Currency amount1, amount2;
};

struct TwoxInputKwotaIntResult {
    bool ok = false;
    Currency amount;
    int int1 = 0, int2 = 0;
};

// Four fields of one type: swapping two of them would still compile and mix up the answers.
struct TwoxInputCheckResult {
    bool ok = false, check1 = false, check2 = false, check3 = false;
};

// The arguments of the full box; an empty label hides its row.
struct TwoxFlexInputBoxArgs {
    QString Caption;
    QString Label1, Text1, Label2, Text2, Label3, Text3;
    QString DateLabel1;
    TDateTime Date1 = 0;
    QString AmountLabel1;
    Currency Amount1;
    QString AmountLabel2;
    Currency Amount2;
    QString AmountLabel3;
    Currency Amount3;
    QString CheckLabel1;
    bool Check1 = false;
    QString CheckLabel2;
    bool Check2 = false;
    QString CheckLabel3;
    bool Check3 = false;
    QString IntLabel1;
    int Int1 = 0;
    QString IntLabel2;
    int Int2 = 0;
    QString IntLabel3;
    int Int3 = 0;
    QString ComboLabel1;
    // Borrowed for the duration of the call; a null or empty list under a caption shows an empty
    // list that does not block the button.
    const TCustomWoxStrings* ComboItems1 = nullptr;
    // Matched by pointer against the objects in the list; null opens the box with nothing chosen.
    TObject* ComboSelected1 = nullptr;
    QString ComboLabel2;
    const TCustomWoxStrings* ComboItems2 = nullptr;
    TObject* ComboSelected2 = nullptr;
    QString DateLabel2;
    TDateTime Date2 = 0;
};

void woxFlexInputBox(const TwoxFlexInputBoxArgs& Args, TwoxFlexInputBoxResult& Result);
void woxInputBox(const QString& Caption, const QString& Label1, const QString& Text1, const QString& Label2,
                 const QString& Text2, const QString& Label3, const QString& Text3, const QString& DateLabel,
                 TDateTime Date, const QString& AmountLabel, Currency Amount, const QString& CheckLabel1, bool Check1,
                 const QString& CheckLabel2, bool Check2, const QString& CheckLabel3, bool Check3,
                 TwoxFlexInputBoxResult& Result);
void woxInputBoxLista(const QString& Caption, const QString& Label1, const QString& Text1, const QString& Label2,
                      const QString& Text2, const QString& Label3, const QString& Text3, const QString& DateLabel,
                      TDateTime Date, const QString& AmountLabel, Currency Amount, const QString& CheckLabel1,
                      bool Check1, const QString& CheckLabel2, bool Check2, const QString& CheckLabel3, bool Check3,
                      const QString& ComboLabel, const TCustomWoxStrings* ComboItems, TObject* ComboSelected,
                      TwoxFlexInputBoxResult& Result);
void woxInputKwoty(const QString& Caption, const QString& AmountLabel1, const QString& AmountLabel2, Currency Amount1,
                   Currency Amount2, TwoxInputKwotyResult& Result);
void woxInputKwotaInt(const QString& Caption, const QString& AmountLabel, const QString& IntLabel1, Currency Amount,
                      int Int1, const QString& IntLabel2, int Int2, TwoxInputKwotaIntResult& Result);
TwoxInputCheckResult woxInputCheck(const QString& Caption, const QString& CheckLabel1, bool Check1,
                                   const QString& CheckLabel2, bool Check2, const QString& CheckLabel3, bool Check3);

class TeWoxInputBox : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxInputBox(QWidget* owner = nullptr);

    // A caption beginning with "#" is shown without it: a secret text, a plain amount.
    void SetTextRow(int i, const QString& label, const QString& text);
    void SetAmountRow(int i, const QString& label, Currency value);
    void SetDateRow(int i, const QString& label, TDateTime value);
    void SetIntRow(int i, const QString& label, int value);
    void SetCheckRow(int i, const QString& label, bool value);
    void SetComboRow(int i, const QString& label, const TCustomWoxStrings* items, TObject* selected);

    // The typed text as a number, rounded unless the caption of the row was marked with "#".
    Currency AmountValue(int i) const;
    void FormShow();
    void bGotoweClick();
    void FillResult(TwoxFlexInputBoxResult& r) const;
    int VisibleHeight() const;

    // The row widgets; showing or hiding one takes its caption and editor along.
    std::array<QWidget*, 3> pPrompt{}, pInt{}, pKwota{};
    std::array<QWidget*, 2> pData{}, pCB{};
    std::array<QLabel*, 3> lInt{}, lKwota{};
    std::array<QLabel*, 2> lData{};
    std::array<TwoxEdit*, 3> eInput{};
    std::array<TwoxCalcEdit*, 3> eKwota{};
    std::array<TWoxGreenCheckBox*, 3> cbBool{};
    std::array<TwoxIntEdit*, 3> eInt{};
    std::array<TwoxDateEdit*, 2> deData{};
    std::array<TwoxComboBox*, 2> cb{};
    // Written by SetAmountRow and read by AmountValue, so the row has to be set before its value
    // is asked for.
    std::array<bool, 3> plainAmount{};
    // Runs parallel to the entries of cb: the same index means the same entry.
    std::array<QList<TObject*>, 2> comboObjects;
    QWidget* pBottom = nullptr;
    TwoxColorButton* bGotowe = nullptr;
};

#pragma once
// What the kind of a labelled edit means for its text: whether the text is valid, how a typed
// value is read from it and written into it, which side button the kind has, how long a
// filter waits after the last key, and how the identifier kinds of the registers are asked.
// Pure logic, so the rules can be tested without a window.
#include "core/woxGly.h"
#include "core/woxTypes.h"

#include <QString>

enum TWoxEditType : quint8 {
    editText, editEmail, editPass, editCheckBox, editInteger, editZlGr, editCurrency, editButton,
    editDate, editStawkaVAT, editSlownik, editKlasyfikacja, editDropList, editFiltr, editCzytnik,
};

enum TWoxDatetype : quint8 { dateDate, dateTime, dateDateTime, dateISO };

// Identifier kinds are the registers' `TAlgo` values by ordinal; 0 is no kind. The checks come
// through the hooks the registers install at start; without them every text passes.
using TAlgoKind = int;
constexpr TAlgoKind kAlgoNic = 0;
bool EditAlgoValid(TAlgoKind kind, const QString& text);
QString EditAlgoRequirements(TAlgoKind kind);
TAlgoKind EditAlgoRecognise(const QString& text);

// The text kinds: a "#" caption turns them into password fields.
bool EditIsTextKind(TWoxEditType kind);
bool EditHasCalculator(TWoxEditType kind);

// True when a non-empty text fails its kind's check; an empty text is never an error.
bool EditTextHasError(TWoxEditType kind, TWoxDatetype dateType, TAlgoKind algo, const QString& text);

// The typed value of a text and the text of a value.
Currency EditTextToValue(TWoxEditType kind, TWoxDatetype dateType, const QString& text);
QString EditValueToText(TWoxEditType kind, TWoxDatetype dateType, Currency value);
// Dates keep their full date-time value: a time written through the field comes back exact
// (to the second of its text), not in steps of a ten-thousandth of a day.
TDateTime EditTextToDate(TWoxDatetype dateType, const QString& text);
// The part of a date-time the kind stores (whole days, the time of day, or both); an unknown
// kind gives no text.
QString EditDateToText(TWoxDatetype dateType, TDateTime value);

// The side button of a kind.
struct TEditKindLayout {
    bool setButton = false;   // false: the button stays as the form set it
    bool button = false;
    bool setWidth = false;
    int buttonWidth = 24;
    bool setGlyph = false;
    TWoxGlyph glyph = b_None;
    bool timerMode = false;
    bool rightAligned = false;
};
TEditKindLayout EditKindLayout(TWoxEditType kind, TWoxDatetype dateType, bool readOnly, bool checked);
TWoxGlyph EditDateGlyph(TWoxDatetype dateType);

// Delay of a filter field's change after the last key: 1000, 750 or 500 ms by the text length.
int EditChangeDelay(int textLength);
// A pasted line break in a single-line field becomes ", " (unless line breaks are wanted) and a
// tab a blank.
QString EditNormalizeText(const QString& text, bool multiline, bool wantReturns);

// "tekst, nie więcej niż 13 znaków, 10 cyfr i prawidłowa liczba kontrolna".
QString EditTextRequirements(int maxLength, TAlgoKind algo);
QString EditDateRequirements(TWoxDatetype dateType);
QString EditIntRequirements(int min, int max);

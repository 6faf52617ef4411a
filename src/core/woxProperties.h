#pragma once
// Published properties as text: name=value lines with a kind and a numeric value (hundredths)
// per line, setting a property from its text, and the readers of name=value lists.
//
// All of it reads the class information of woxRtti.h; there is no other property list.
#include "core/woxRtti.h"

#include <QString>
#include <QVariant>

class TCustomWoxStrings;
class TwoxSimpleObject;

// The kind of a listed value.
enum TPropTyp : quint8 { ptBrak = 0, ptInna, ptString, ptInteger, ptDatetime, ptFloat, ptBoolean, ptCurrency };
// "inna", "string", ... ; empty for ptBrak.
QString PropTypName(TPropTyp kind);

// Flags of ListProperties.
constexpr quint16 plValuesOnly = 0x1;
constexpr quint16 plNamesOnly = 0x2;
constexpr quint16 plSort = 0x4;
constexpr quint16 plNumeric = 0x8;
constexpr quint16 plBoolTak = 0x10;
constexpr quint16 plKeepEmptyFalse = 0x20;
constexpr quint16 plKeepEmpty = 0x40;
constexpr quint16 plKindSuffix = 0x80;
constexpr quint16 plNoCurrencySymbol = 0x200;
constexpr quint16 plWordLines = 0x400;
constexpr quint16 plNoIdentity = 0x800;

void ListPropertiesOf(const TwoxSimpleObject& object, TCustomWoxStrings& strings, quint16 flags,
                      const QString& filter, const QString& prefix);
QString PropsTextOf(const TwoxSimpleObject& object, const QString& filter);
void PropValueOf(const TwoxSimpleObject& object, const QString& name, qint32& numericValue, QVariant& value,
                 quint16 flags);
void SetPropTextOf(TwoxSimpleObject& object, const QString& name, const QString& value);

// The kind of a class's property; ptBrak when it has none of that name with a getter.
TPropTyp ClassPropTyp(const TwoxClass& cls, const QString& name);
// The listed kind of one property entry.
TPropTyp PropTypOf(const TPropInfo& prop);

// Texts of values as property lists show them: dates d-mm-yyyy, plain numbers and money
// texts, all empty for 0.
QString PropDateText(TDateTime d);
QString PropNumberText(double v);
QString PropMoneyText(Currency v, bool withSymbol);
qint32 PropHundredths(double v);                   // v × 100 as hundredths, 0 out of range

// The one rule for truth values read from text: "TAK", "true" or "1", ignoring case.
bool TextToBool(const QString& text);
// Texts as property lists write them, read back; false when the text is not one.
bool TextToDate(const QString& text, TDateTime& out);   // d-mm-yyyy, dd-mm-yyyy hh:mm, ISO 8601
bool TextToNumber(const QString& text, double& out);
bool TextToMoney(const QString& text, Currency& out);

// Readers of name=value lists.
int ValueAsInteger(const TCustomWoxStrings& list, const QString& name);
TDateTime ValueAsISODate(const TCustomWoxStrings& list, const QString& name);
Currency ValueAsCurrency(const TCustomWoxStrings& list, const QString& name);
qint64 ValueAsInt64(const TCustomWoxStrings& list, const QString& name);
bool ValueAsBoolean(const TCustomWoxStrings& list, const QString& name);
void SetValueInteger(TCustomWoxStrings& list, const QString& name, int value);

// A property's value, or "Name - message" when reading it fails.
QVariant SafePropValue(const TObject& object, const QString& name);

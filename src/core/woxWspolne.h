#pragma once
// Small shared pieces: the column kinds of the revenue-and-expense book and the lump-sum
// rates for list controls, an SMS to a party through the SMS gateway, the GUID-to-object
// list of the store lists, and two print fragments (a negative amount in red, pictures).
#include "core/woxStrings.h"
#include "core/woxTypes.h"

#include <QSet>
#include <functional>

class TWoxObject;
class TWoxBaseObject;

enum TRodzajKsiazka : quint8 {
    rkNieKsieguj = 0,
    rkSprzedazHandlowa,
    rkPozostalePrzychody,
    rkZakupTowarow,
    rkKosztUboczny,
    _rkReprezentacjaiReklama,
    rkWynagrodzenia,
    rkPozostaleWydatki,
    rkInne,
    rkBR,
};
QString RodzajKsiazkaText(int Kind);
QString RyczaltName(int Kind);
constexpr int RyczaltKindCount = 11;

// Each line's value is the kind's ordinal. An empty Allowed set allows every kind.
void FillRodzajKsiazkaList(TCustomWoxStrings& Strings, const QSet<int>& Allowed = {});
void FillRyczaltList(TCustomWoxStrings& Strings, const QSet<int>& Allowed = {});

// ---- SMS ----
struct TSmsWynik {
    bool Ok = false;
    QString Id;
    QString Error;
    QString Status;
    int Code = 0;
};
// The window library's long-text prompt: caption, the line (label, text) and the memo
// (label, text); False when cancelled.
extern std::function<bool(const QString& caption, const QString& lineLabel, QString& line,
                          const QString& memoLabel, QString& memo)>
    MegaInputBoxHook;
// The SMS gateway client of the mail area.
extern std::function<TSmsWynik(const QString& number, const QString& text)> SmsGatewayHook;

// Asks for the number and text, sends them and reports the outcome; a failure is reported
// and cancels (EAbort). True when sent, False when the prompt was cancelled.
bool SendSms(const QString& Number, const QString& Text);
// SendSms to the party's mobile phone (its published property "komorka").
bool SendSmsToDane(const TWoxBaseObject* Dane, const QString& Text);

// ---- GUID-to-object lists ----
// Lines are GUID texts, objects the records stored under them; the list owns nothing.
class TWoxGUIDlist : public TCustomWoxStrings {
    WOX_CLASS(TWoxGUIDlist, TCustomWoxStrings)
public:
    TWoxGUIDlist() : TCustomWoxStrings(0, 0) {}
};
TWoxObject* GUIDlistObject(const TCustomWoxStrings& List, int Index);
TWoxObject* GUIDlistFind(const TCustomWoxStrings& List, const QString& GUID);
void GUIDlistPut(TCustomWoxStrings& List, int Index, TWoxObject* Object);
void GUIDlistSet(TCustomWoxStrings& List, const QString& GUID, TWoxObject* Object);

// ---- Print fragments ----
// Empty for 0; the exact amount text, in dark red when negative.
QString AmountHtml(int CurrencyNo, Currency Amount);
// One IMG line per existing picture file (PNG files left out); paths become file URLs.
QString ImagesHtml(const QString& Lines);

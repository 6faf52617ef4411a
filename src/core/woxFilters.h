#pragma once
// Whether a list row passes the list window's filters: free search words, the initial letter
// of the letter bar and a period.
#include "core/woxJoin.h"
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>

class TWoxBaseObject;

QStringList SplitQueryWords(const QString& query);
bool MatchesAllWords(const QString& query, const QString& text);
bool MatchesAllWordsJoin(const QString& query, const WoxValues& values);
// Searches the party record's published fields (name, address, identifiers, contacts...).
bool MatchesDane(const QString& query, const TWoxBaseObject& dane);
bool MatchesInitial(const QString& pattern, const QString& text);
// A limit of 0 is open: only a start date matches every date from it on.
bool DateInRange(bool withTime, TDateTime value, TDateTime fromDate, TDateTime toDate);
bool YearInRange(int year, TDateTime fromDate, TDateTime toDate);
bool IsWholeMonth(TDateTime fromDate, TDateTime toDate);

#pragma once
// The party record in the typed object stream: eighteen length-prefixed lines of up to five
// "|"-separated fields, then an 80-byte block of trade defaults when any is set. Stored
// files keep this layout, so the field positions never move.
//
// A "|" inside a value is written as DEL "!" and a DEL as DEL DEL, so every value reads back
// as it was; records written before carry neither and read as they always did.
#include "core/woxStream.h"

#include <memory>

class TDane;
class TwoxSimpleObject;

// A nil party writes the record of an empty one.
void WriteDane(TwoxStream& stream, const TDane* dane);
// Creates the party for owner when dane is empty, then reads into it.
void ReadDane(TwoxStream& stream, TwoxSimpleObject* owner, std::unique_ptr<TDane>& dane);
void SkipDane(TwoxStream& stream);
// The 41-byte record of an empty party.
void WriteEmptyDane(TwoxStream& stream);
// The retired fixed block some older layouts still hold: 41 strings and 209 bytes.
void SkipOldDaneRecord(TwoxStream& stream);
void WriteOldDaneRecord(TwoxStream& stream);

// One line of the record and back (exposed for the store analyser and tests).
QString PackDaneLine(const QString& f1, const QString& f2, const QString& f3, const QString& f4, const QString& f5);
QStringList SplitDaneLine(const QString& line);

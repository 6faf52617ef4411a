#pragma once
// The first and last name of a person typed into the party editor's one name field
// ("Anna Nowak"): the trade modules' lists, prints and templates take the two parts.
#include <QString>

class TDane;

// A record with a first or last name of its own gives those; otherwise they are read from the
// name field, the last word being the last name.
void ImieINazwiskoOsoby(const TDane* d, QString& imie, QString& nazwisko);
QString ImieNazwiskoOsoby(const TDane* d);
// Stores the names read from the one name field when the record has neither.
void UzupelnijImieINazwisko(TDane* d);

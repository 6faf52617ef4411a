#pragma once
// The format of a numbering series as the user edits it: a prefix ending with "/", a running
// number and a suffix made from a date pattern whose separator is a quoted slash ('"/"'),
// e.g. prefix "FV/" with pattern '"/"mm"/"yyyy' gives FV/7/05/2024.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>

class TNumerowanie;

// The quoted slash that separates the parts of a suffix pattern.
extern const QString SeparatorSufiksu;

// The patterns offered by the editor: none, /mm/yy, /mm/yyyy, /yy, /yyyy.
QStringList WzorceSufiksu();
// A pattern typed with plain slashes and no quoted one gets every slash quoted.
QString PoprawWzorzecSufiksu(const QString& Wzorzec);
// The suffix the pattern gives for the day (Polish month names for "mmmmm").
QString AktualnySufiks(const QString& Wzorzec, TDateTime Dzien);
// Prefix empty or ending with "/", pattern empty or beginning with the quoted slash.
bool FormatNumerowaniaPoprawny(const QString& Prefiks, const QString& Wzorzec);
// The checks of the editor: each failure shows its error and ends with the silent cancel.
void SprawdzFormatNumerowania(const QString& Prefiks, const QString& Wzorzec);
// Checks, then writes prefix, digits, pattern and (TypCeny >= 0, for series with a price type)
// the price type into the series; an error the series raises while taking them is ignored.
void ZastosujNumerowanie(TNumerowanie& Numerowanie, const QString& Prefiks, int IloscCyfr, const QString& Wzorzec,
                         int TypCeny);
// The eight price types by value: "automatycznie", "cena podstawowa" … "cena ewidencyjna".
QStringList NazwyTypowCeny();
// The window caption and the list description ("KSEF · " before a KSeF series).
QString TytulEdytoraNumerowania(const TNumerowanie& Numerowanie);
QString OpisNumerowaniaNaLiscie(const TNumerowanie& Numerowanie);
// The message of "Jaki będzie kolejny numer?".
QString TekstKolejnegoNumeru(const QString& Numer, const QString& Nazwa);

#pragma once
// Conversions that never raise (Variant values from data sets, money in grosze), ages, Unix
// times, text shape checks, and the program checks: quitting and which program file runs.
#include "core/woxHTML.h"
#include "core/woxTypes.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>

// ---- Variant conversions: the default for a blank value or a failed conversion ----
bool VarIsBlank(const QVariant& V);
QString VarToStrSafe(const QVariant& V);
QString VarToStrDefSafe(const QVariant& V);
double VarToFloatSafe(const QVariant& V);
double VarToFloatSafe2(const QVariant& V);
Currency VarToCurrSafe(const QVariant& V);
Currency VarToCurrSafe2(const QVariant& V);
qint64 VarToInt64Safe(const QVariant& V);
qint64 VarToInt64Safe2(const QVariant& V);
bool VarToBoolSafe(const QVariant& V);

// ---- Money and dates ----
// Whole grosze, halves up; 0 outside the 32-bit range.
qint32 CurrToGrosze(Currency Value);
Currency GroszeToCurr(qint32 N);
// Whole years from BirthDate to AtDate (0 = today); 0 outside 1 to 100.
int AgeYears(TDateTime AtDate, TDateTime BirthDate);
// The age today followed by "L"; empty for no birth date.
QString AgeText(TDateTime BirthDate);
// Seconds since 1970-01-01 00:00 of the date-time as it stands (no zone conversion); 0 for no
// date or before 1970.
qint64 DateTimeToUnix(TDateTime D);
bool WholeDaysWithin(int Tolerance, TDateTime A, TDateTime B);

// ---- Text shapes ----
bool LooksLikeXml(const QString& S);
bool LooksLikeJsonObject(const QString& S);
bool LooksLikeJsonArray(const QString& S);
bool LooksLikeJson(const QString& S);
bool ContainsEquals(const QString& S);

// ---- Other ----
int RectWidth(const QRect& R);
// Every pixel except those of KeepColor becomes grey.
void Grayscale(QImage& Bitmap, TColor KeepColor);

// The running program file; tests replace it. Empty function: the application's file path.
extern std::function<QString()> ProgramFilePathHook;
// How QuitProgram asks the application to end; tests replace it. Empty function: quit the
// Qt application and process the pending events.
extern std::function<void()> QuitApplicationHook;
// Logs "QUIT", asks the application to end and raises EAbort("QUIT"); does nothing when the
// program is already ending.
void QuitProgram();
// Back to a program that has not asked to end; for tests, which share one process.
void ForgetQuitRequest();
bool IsTarvonaEdition();
// True inside the maker's separate tool programs, never in woxvelto.
bool IsToolProgram();
const QStringList& ToolProgramNames();

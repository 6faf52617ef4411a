#pragma once
// Text tests, tokens, replacing, trimming and shortening: the small functions all text
// handling rests on. Positions are 1-based; "Text" in a name means ignoring case (upper-case
// forms compared letter by letter, so Polish letters compare correctly).
#include <QRect>
#include <QString>
#include <QStringList>

// The break characters used almost everywhere when a text is shortened at a word.
inline const QString BreakCharsUsual = QStringLiteral("\n\r ,.;");
// The ellipsis appended to shortened texts.
inline constexpr QChar EllipsisChar = QChar(0x2026);

// Tests
bool ContainsStr(const QString& Sub, const QString& Text);
bool ContainsText(const QString& Sub, const QString& Text);
bool StartsStr(const QString& Sub, const QString& Text);
bool StartsText(const QString& Sub, const QString& Text);
bool EndsStr(const QString& Sub, const QString& Text);
bool EndsText(const QString& Sub, const QString& Text);
bool SameTextEx(const QString& A, const QString& B, bool TrimFirst = false);
int PosText(const QString& Sub, const QString& Text);
bool ContainsDelimited(const QString& Word, const QString& List, const QString& Delim);
bool ContainsAnyStr(const QStringList& Values, const QString& Text);
int IndexOfContainingText(const QStringList* Lines, const QString& Text);
int IndexOfContainingText(const QStringList& Lines, const QString& Text);
bool ListContainsText(const QStringList* Lines, const QString& Text);
bool ListContainsText(const QStringList& Lines, const QString& Text);
int CountChar(QChar Ch, const QString& Text);

// Tokens and small formats
QString ExtractToken(QChar Sep, int Index, const QString& Text);
QString PackPipe5(const QString& A, const QString& B, const QString& C, const QString& D, const QString& E);
void SplitPipe2(const QString& Text, QString& A, QString& B);
void SplitPipe3(const QString& Text, QString& A, QString& B, QString& C);
void SplitPipe5(const QString& Text, QString& A, QString& B, QString& C, QString& D, QString& E);
// Left;Top;Right;Bottom. The rectangle keeps its four coordinates as given (QRect's x1, y1, x2, y2).
QRect StrToRect(const QString& Text);
QString RectToStr(const QRect& Rect);
QString InsertDashEvery(const QString& Text, int N);
QString FindLineStartingWith(const QString& Prefix, const QStringList& Lines);
QString GetAttr(const QString& Name, const QString& Text);
bool AttrIsTrue(const QString& Name, const QString& Text);
QString ExtractMarkedText(const QString& Text);
QString CamelToWords(const QString& Identifier);
// Zero-terminated Windows-1250 bytes; nullptr gives an empty text.
QString PCharToStr(const char* Text);

// Replacing, trimming, shortening
int ReplaceAllCount(const QString& Old, const QString& New, QString& Text);
QString ReplaceAll(const QString& Old, const QString& New, const QString& Text);
void Replace(const QString& Old, const QString& New, QString& Text);
QString ReplaceSeparators(const QString& Text, const QStringList& LineBreaks, const QStringList& Blanks);
QString ToOneLine(const QString& Text);
QString RemoveQuotes(const QString& Text);
QString TrimText(const QString& Text);
int TrimChar(QString& Text, QChar Ch);
int TrimBlanksInPlace(QString& Text);
QString TrimPunctuation(const QString& Text);
QString StripAffix(const QString& Text, const QString& Affix);
void UnquoteInPlace(QString& Text);
void DeletePrefixText(const QString& Affix, QString& Text);
void DeleteSuffixText(const QString& Affix, QString& Text);
QString RemovePrefixText(const QString& Affix, const QString& Text);
QString RemoveSuffixText(const QString& Affix, const QString& Text);
QString CutAtLastBreak(const QString& Text, const QString& BreakChars, int MinLen);
QString ShortenText(int MaxLen, const QString& Text, bool AtWord = true,
                    const QString& BreakChars = BreakCharsUsual, bool Ellipsis = true);

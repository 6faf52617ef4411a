#pragma once
// Character filters, code-page and UTF-8 conversions, percent-encoding, SQL quoting and the
// eighteen Polish letters in five encodings, for the places that accept less than full text:
// file names, URLs, export files, old DOS files, bank files and fiscal printers.
#include <QByteArray>
#include <QString>

// ---- Character filters (the functional form returns a copy, the InPlace form changes Text) ----
QString OnlyDigits(const QString& Text);
void OnlyDigitsInPlace(QString& Text);
QString OnlyLetters(const QString& Text, bool KeepBlanks = false);
void OnlyLettersInPlace(QString& Text, bool KeepBlanks = false);
QString OnlyAlnum(const QString& Text, bool LettersAndDigitsOnly = true);
void OnlyAlnumInPlace(QString& Text, bool LettersAndDigitsOnly = true);
QString OnlyAlnumSpace(const QString& Text);
void OnlyAlnumSpaceInPlace(QString& Text);
QString OnlyAlnumDash(const QString& Text);
QString KeepSafeChars(const QString& Text, const QString& ExtraAllowed = QString());
void KeepSafeCharsInPlace(QString& Text, const QString& ExtraAllowed = QString());
QString KeepPrintableUpper(const QString& Text);

// ---- Tests and lookups ----
bool AllCharsIn(const QString& Text, const QString& Allowed);
// Found (optional) receives the names of the hits in text order, joined with ", ".
bool FindChars(const QString& Text, QString* Found, const QString& Chars);
QString CharName(QChar Ch);

// ---- Polish letters in five encodings ----
// 1 plain letters, 2 CP852, 3 Mazovia, 4 Windows-1250, 5 ISO-8859-2.
// Rows of the eighteen letters Ą ą Ć ć Ę ę Ł ł Ń ń Ó ó Ś ś Ź ź Ż ż.
const QByteArray& PolishLetterRow(int Code);
QByteArray ConvertPolishLetters(int FromCode, int ToCode, const QByteArray& Text);
QString StripPolishLetters(const QString& Text);

// ---- UTF-8 ----
QByteArray ToUtf8(const QString& Text);
// Empty when the bytes are not valid UTF-8.
QString Utf8ToWide(const QByteArray& Text);
// Characters that each carry one UTF-8 byte, decoded; what Windows-1250 lacks becomes '?'.
QString Utf8WideToAnsi(const QString& Text);
// Repairs UTF-8 that was read as Windows-1250 (and, optionally, quoted-printable leftovers).
QString FixUtf8Polish(const QString& Text, bool QuotedPrintable = false);

// ---- Text files whose bytes tell their encoding ----
// The program's own older text files are Windows-1250; templates, logs and files from outside
// are often UTF-8. One reader serves them all.
enum class TTextEncoding { Ascii, Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1250 };
// A byte-order mark decides; then bytes that are valid UTF-8 and hold more than ASCII are UTF-8;
// anything else is Windows-1250 (whose Polish letters are never a valid UTF-8 sequence in
// running text).
TTextEncoding DetectTextEncoding(const QByteArray& Bytes);
// The text of such bytes, without its byte-order mark.
QString DecodeTextFile(const QByteArray& Bytes, TTextEncoding* Found = nullptr);
// The encoding a text names for itself, lower-case: the XML declaration at its start (one
// without an encoding names "utf-8"), else an HTML meta charset within its first 1024
// characters; empty when it names none.
QString DeclaredEncoding(const QString& Text);
QString DeclaredEncoding(const QByteArray& Bytes);
// An XML file's text by its own declaration, after a byte-order mark; without one UTF-8, as XML
// has it. A name the program cannot decode, or bytes that break the declared encoding, are
// read as DecodeTextFile reads them.
QString DecodeXmlText(const QByteArray& Bytes);
// The bytes of a text in the encoding it declares (DeclaredEncoding), else in Fallback (Utf8,
// Utf8Bom or Windows1250).
QByteArray EncodeAsDeclared(const QString& Text, TTextEncoding Fallback);

// ---- Cleaning for export files ----
// Flags: 1 apostrophes, 2 "&", 4 double quotes, 8 line breaks, 16 TAB and "|" become blanks;
// 32 cuts to 255 characters. Count grows by the characters replaced or cut.
QString CleanText(const QString& Text, int& Count, int Flags);
extern int CleanedCharCount;
QByteArray CleanTextUtf8(const QString& Text, int Flags);

// ---- Percent-encoding and hexadecimal ----
// On the Windows-1250 bytes of the text (ą is %B9).
QString PercentEncode(const QString& Text);
QString PercentDecode(const QString& Text);
int HexToInt(const QString& Text, int Length);
QString WordToHex(int Value);
QString ByteToHex(int Value);
// XOR of 255 and every byte from the third on, as two hexadecimal digits.
QString PosnetChecksum(const QByteArray& Frame);
QString PosnetChecksum(const QString& Frame);

// ---- SQL, URLs and file names ----
// For legacy statement texts only: new SQL binds its values.
QString SqlQuote(const QString& Text, bool Like = false);
QString SqlQuoteLeft(const QString& Text, int Length);
QString MakeSlug(const QString& Text);
QString UrlSpaces(const QString& Text);
QString SafeFileName(const QString& Text, int MaxLen = 0);
QString StripPolishAndFit(const QString& Text, int MaxLen);
QString StripPolishAlnumCut(const QString& Text, int Count);
// One text field of the Videotel transfer file: Lines lines of Width characters.
QString TransferTextField(int Lines, int Width, const QString& Text);

// ---- Stored-text scrambler ----
// Reversible obscuring of old stored values; it is not encryption and protects nothing.
// New secrets are sealed with platform::Secrets.
QString Scramble(const QString& Text);
QString Unscramble(const QString& Text);

#pragma once
// Stand-in for the Windows code-page conversions. Texts are QString inside the program;
// the 8-bit code pages appear only where a file or a peer needs those bytes.
#include <QByteArray>
#include <QString>

namespace platform {

enum class CodePage { Windows1250, Cp852 };

QString decode(const QByteArray& bytes, CodePage cp);
// The same, of bytes in place (no copy of them made first).
QString decode(const char* bytes, qsizetype size, CodePage cp);
// Characters the code page lacks become '?'.
QByteArray encode(const QString& text, CodePage cp);
bool canEncode(const QString& text, CodePage cp);

} // namespace platform

#pragma once
// MD5 digest (RFC 1321) as 32 upper-case hexadecimal digits.
#include <QByteArray>
#include <QString>

// The text is digested as the Windows-1250 bytes the program keeps it in.
QString MD5Tekstu(const QString& Text);
QString MD5Bufora(const void* Buffer, qsizetype Length);

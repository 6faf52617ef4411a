#pragma once
// Barcodes of prints (libzint): Code 128 of the characters of its set A, without the
// human-readable line, as the widths of its bars and spaces.
#include <QList>
#include <QString>

// The characters a printed barcode keeps: upper-case letters, digits, the blank and
// !#$%()*+,-./:;=?@[\]^_
QString ZnakiKoduKreskowego(const QString& Data);

// The modules of the code from the left: true for a bar; empty when nothing can be encoded.
QList<bool> ModulyKoduKreskowego(const QString& Data);

// An EAN-13 of 12 or 13 digits (a wrong check digit encodes nothing), guard bars included.
QList<bool> ModulyEAN13(const QString& Digits);
// Code 128 of every printable ASCII character of Data (sets B and C as zint chooses).
QList<bool> ModulyCode128B(const QString& Data);

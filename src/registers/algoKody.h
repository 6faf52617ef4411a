#pragma once
// Goods, vehicle and document codes: EAN-13 (GS1 check digit), ISBN, Polish Post
// registered-mail numbers, prescription numbers, VIN (ISO 3779 / 49 CFR 565) and the shape
// of an ordinary trade-document number.
#include <QString>

bool SprawdzEAN13(const QString& Text);
QString CyfraKontrolnaEAN(const QString& Text);
QString EAN13ZCyfr(const QString& Text);
bool EANWewnetrzny(const QString& Text);

bool SprawdzISBN(const QString& Text);
QString ISBNnaEAN(const QString& Text);

QString CyfraKontrolnaNadania(const QString& Text);
bool SprawdzNumerNadania(const QString& Text);
QString UzupelnijNumerNadania(const QString& Text);

QChar CyfraKontrolnaRecepty(const QString& Text);
bool SprawdzNumerRecepty(const QString& Text);
QString UzupelnijNumerRecepty(const QString& Text);

bool SprawdzVIN(const QString& Text);

bool JestNumeremDokumentu(const QString& Text);

#pragma once
// Checks of Polish tax and personal identifiers (NIP, EU VAT number, REGON, PESEL), phone
// numbers and postcodes. Pure functions of their text: no state, no exceptions.
#include "core/woxTypes.h"

#include <QString>

struct TNIP_UE {
    bool Poprawny = false;
    QString Kod;     // the first two characters as written
    QString Numer;   // the rest after the code
    QString Kraj;    // Polish country name, filled by SprawdzNIPUE
};

struct TFormatUE {
    bool Znaleziony = false;
    QString Kod;
    QString Kraj;
    QString Numer;
    int MinDlugosc = 0;
    int MinCyfr = 0;
};

bool SprawdzNIP(const QString& Text, bool Raw = false);

TNIP_UE RozdzielNIPUE(const QString& Text);
TNIP_UE SprawdzNIPUE(const QString& Text);
bool SprawdzNumerUE(const QString& Kod, const QString& Numer, QString* NazwaKraju = nullptr);
TFormatUE FormatUEKraju(const QString& Kod);
// The EU format of a party, from its NIP and its country name.
TFormatUE FormatUEDanych(const QString& NIP, const QString& Kraj);
class TDane;
TFormatUE FormatUEDanych(const TDane& Dane);

bool SprawdzREGON(const QString& Text);

bool SprawdzPESEL(const QString& Text, bool Raw = false);
TDateTime DataUrodzeniaPESEL(const QString& Text);
bool MezczyznaPESEL(const QString& Text);
QString PlecPESEL(const QString& Text);

bool JestNumeremTelefonu(const QString& Text);
bool JestNumeremKomorkowym(const QString& Text);

bool SprawdzKodPocztowy(const QString& Text);
QString OkregPocztowy(const QString& Text);

bool JestAdresemIP(const QString& Text);

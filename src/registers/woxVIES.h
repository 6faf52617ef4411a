#pragma once
// The EU register of VAT numbers (VIES): whether a foreign buyer's EU VAT number is active,
// asked through the Commission's checkVat SOAP service.
#include "core/woxTypes.h"

#include <QString>

struct TwoxCheckVIES {
    bool Sprawdzono = false;   // the register was asked; clear when the number could not be split
    bool Aktywny = false;      // the register's answer: the number is active
    QString Odpowiedz;         // the answer as the program shows it
    QString Kraj;              // the 2-character country code
    QString Numer;             // the number without its country code
    TDateTime Czas = 0;        // when the check was made
    QString Komunikat;         // the reason when the number could not be split
    QString Nazwa;             // name and address the register gave (may be empty)
    QString Adres;
};

// Text is the EU VAT number with its country code in front. Raises an error with a Polish
// message when the number is not valid for its country or the register cannot answer.
TwoxCheckVIES SprawdzVIES(const QString& Text);

// The SOAP envelope of a checkVat request, and the reading of its answer (true when the
// answer was a checkVatResponse; Fault receives the fault string otherwise).
QString ZapytanieVIES(const QString& Kraj, const QString& Numer);
bool OdpowiedzVIES(const QString& Xml, TwoxCheckVIES& Wynik, QString& Fault);
// The Polish explanation of a fault string of the service.
QString OpisBleduVIES(const QString& Fault);

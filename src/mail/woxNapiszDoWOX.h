#pragma once
// A support ticket to the maker's web service: the ticket's texts as a form, today's log and the
// technical data packed under the ticket's one-time password, and the identity's data package
// as a separate upload. The one-time password rides in the request's path and protects the
// archives; it never reaches the log.
#include "mail/woxChilkat.h"

#include <QString>

// Issued for one ticket before its window opens.
struct TIdentyfikatorZgloszenia {
    QString ID;
    QString OTP;
    // A fresh identifier and one-time password (random, 128 bits each).
    static TIdentyfikatorZgloszenia Nowy();
};

struct TAPIzgloszenie {
    QString Tytul;
    QString Tresc;
    QString Osoba;
    QString Telefon;
    QString Email;
    QString Zgody;
    QString Uzytkownik;
    QString DaneTechniczne;
    QString Log;
};

struct TAPIwyslijZgloszenie {
    bool Ok = false;
    qint32 Spare = 0;
    TServerFileStamp Odpowiedz;
    QString NumerZgloszenia;
    QString PlikKopii;
    QString PlikZalacznika;
    // The attachment could not be packed: the archive's messages (the ticket went without it).
    QString BladZalacznika;
};

// The maker's service base; tests point it at a local peer.
extern QString ZgloszeniaAdresUslugi;
inline const QString ZgloszeniaWersja = QStringLiteral("1597");

// The ticket number of a service answer: the value of "ID" among its name=value lines
// (empty when none).
QString NumerZgloszeniaZOdpowiedzi(const QString& Body);
// The address of a request ("napisz" or "dane") of the ticket.
QString AdresZgloszenia(const TIdentyfikatorZgloszenia& Identity, const QString& Action);

void WyslijZgloszenie(const TIdentyfikatorZgloszenia& Identity, const TAPIzgloszenie& Ticket, TAPIwyslijZgloszenie& Result);
void WyslijDaneZgloszenia(const TIdentyfikatorZgloszenia& Identity, const QString& DataFile, TAPIwyslijZgloszenie& Result);

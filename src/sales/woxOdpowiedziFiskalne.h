#pragma once
// Reading the answers of a fiscal printer into the link's answer list: Posnet answers (ESC,
// a head, data up to the next ESC) and Novitus XML answers. Nothing here shows a window: what
// the user must be told comes back as a text for the caller to show.
#include <QByteArray>
#include <QMap>
#include <QString>

// The link's answer list: an empty value removes its name.
class TDaneDrukarki {
public:
    void Ustaw(const QString& Nazwa, const QString& Wartosc);
    QString Wartosc(const QString& Nazwa) const { return dane_.value(Nazwa); }
    bool Ma(const QString& Nazwa) const { return dane_.contains(Nazwa); }
    const QMap<QString, QString>& Wszystkie() const { return dane_; }
    void Wyczysc() { dane_.clear(); }

private:
    QMap<QString, QString> dane_;
};

struct TWynikOdpowiedzi {
    QString Komunikat;        // an information box for the user; empty when all was understood
    QString NazwaUrzadzenia;  // set by a device-name answer: the caller keeps it as the last printer
};

// One answer that begins with ESC; Answer is already decoded from the printer's bytes.
TWynikOdpowiedzi CzytajOdpowiedzPosnet(const QString& Odpowiedz, TDaneDrukarki& Dane);
// The rates answer data ("P1#X"/"P2#X"): exactly 17 "/" or nothing is stored.
QString CzytajStawkiPosnet(const QString& Dane, TDaneDrukarki& Wynik);
// One answer that begins with "<"; throws Exception when it is not well-formed XML, and then
// stores nothing.
void CzytajOdpowiedzNovitus(const QString& Odpowiedz, TDaneDrukarki& Dane);

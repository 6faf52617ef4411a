#pragma once
// The search for serial ports offered to the fiscal printer: the ports the system lists, each
// opened for a moment and closed again, and the message that reports them.
#include <QString>
#include <QStringList>
#include <functional>

struct TPortyCOM {
    bool ListaDostepna = true;   // the system's port list could be read
    QStringList Otwarte;         // ports that opened, in the system's order
};

// The system's ports; replaceable for tests (unset: Qt's serial-port list).
extern std::function<QStringList(bool& ListaDostepna)> ZrodloPortowCOM;
// Opens one port for a moment; unset: through Qt's serial port.
extern std::function<bool(const QString& Port)> OtworzPortCOM;

TPortyCOM SzukajPortowCOM();
// The information shown after the search (lines joined by CR LF).
QString TekstPortowCOM(const TPortyCOM& Porty, bool Administrator);
// Searches and shows the information.
void PokazPortyCOM();

/*
 * Finds the serial ports that can really be opened and words the result for the user.
 * PokazPortyCOM runs the search, passes its result to TekstPortowCOM and shows the text; two
 * replaceable functions can stand in for listing and opening.
 */
#include "shell/woxPortyCOM.h"

#include "core/woxDefs.h"
#include "platform/SystemFacts.h"

#include <QSerialPort>
#include <QSerialPortInfo>

std::function<QStringList(bool& ListaDostepna)> ZrodloPortowCOM;
std::function<bool(const QString& Port)> OtworzPortCOM;

namespace {

QStringList portySystemu(bool& listaDostepna)
{
    listaDostepna = true;
    QStringList nazwy;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        nazwy << p.portName();
    return nazwy;
}

// Opening for both reading and writing is the test: a port that is listed but held by another
// program or closed to this user fails it.
bool otworzNaChwile(const QString& port)
{
    QSerialPort p(port);
    if (!p.open(QIODevice::ReadWrite))
        return false;
    p.close();
    return true;
}

} // namespace

TPortyCOM SzukajPortowCOM()
{
    TPortyCOM w;
    // The flag starts as true, so a replacement source has to set it to false itself to report an
    // unreadable list.
    const QStringList porty = ZrodloPortowCOM ? ZrodloPortowCOM(w.ListaDostepna) : portySystemu(w.ListaDostepna);
    if (!w.ListaDostepna)
        return w;
    for (const QString& p : porty)
        if (OtworzPortCOM ? OtworzPortCOM(p) : otworzNaChwile(p))
            w.Otwarte << p;
    return w;
}

QString TekstPortowCOM(const TPortyCOM& Porty, bool Administrator)
{
    QStringList linie;
    if (!Porty.ListaDostepna)
        linie << QStringLiteral("Nie udało się otworzyć klucza informacji o portach COM.");
    else if (Porty.Otwarte.isEmpty())
        linie << QStringLiteral("Nie znalazłem żadnych dostępnych portów COM.");
    else
        return (QStringList{QStringLiteral("Są dostępne porty COM:")} + Porty.Otwarte).join(QStringLiteral("\r\n"));
    // Reached only when no port can be offered, since the list of ports has already returned; the
    // advice suits both messages above.
    if (!Administrator)
        linie << QStringLiteral("Być może jest problem z uprawnieniami w Twoim systemie.")
              << QStringLiteral("Zamknij program, uruchom go ponownie z uprawnieniami administratora i sprawdź jeszcze raz.");
    return linie.join(QStringLiteral("\r\n"));
}

void PokazPortyCOM() { MsgInfo(TekstPortowCOM(SzukajPortowCOM(), platform::SystemFacts::isAdministrator())); }

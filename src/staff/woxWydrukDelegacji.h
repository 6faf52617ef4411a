#pragma once
// The two fixed documents of a business trip, written in the print engine's markup: the trip
// order (polecenie wyjazdu służbowego) with the advance request and its receipt, and the trip
// settlement (rachunek kosztów podróży) with its table of journeys and the cost summary. No
// template file: the texts are built here and handed to the engine's document print.
#include <QString>
#include <QStringList>

class TDane;
class TDelegacja;

// The parts of one print, named as the engine's document print takes them.
struct TWydrukDelegacji {
    QString TytulZadania;
    QStringList Wiersze;   // table lines, cells separated by "|"
    QString Zamkniecie, Zaliczka, MiejsceIData, Glowna, Dodatkowa, Naglowek, Tytul;
    // The engine's Text1 … Text7: Text1 only reserves room on later pages, so the title goes
    // in front of the header; the main part and the place-and-date part stand side by side
    // above the table, the advance and closing parts side by side below it.
    QStringList Teksty() const;
};

// The issuer is the identity's own company (its party data may be nil).
TWydrukDelegacji PolecenieWyjazdu(const TDelegacja& d, const TDane* wystawca);
TWydrukDelegacji RozliczenieWyjazdu(const TDelegacja& d, const TDane* wystawca);

// Print through the engine (the trip's index entry as the current document); a nil trip
// prints nothing and gives false.
bool DrukujPolecenieWyjazdu(TDelegacja* d);
bool DrukujRozliczenieWyjazdu(TDelegacja* d);

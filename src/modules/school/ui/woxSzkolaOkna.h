#pragma once
// The school's windows: their registration by name, the hooks the school records reach them
// through, and the school services the school payments list of the sales area waits for.
#include <QString>

class QGridLayout;
class QWidget;
class T_Slownik;

void ZarejestrujSzkolaOkna();

// A dictionary of the school by its file name ("Szkoła-Języki").
T_Slownik* SlownikSzkoly(const QString& nazwa);
// A label and a widget on a row of a grid layout (the widget spans the rest of the columns).
void WierszSzkoly(QGridLayout* siatka, int wiersz, int kolumna, const QString& etykieta, QWidget* w, int rozpietosc = 1);

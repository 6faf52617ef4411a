#pragma once
// The start of the medical office: its classes and stores, the windows it registers and the
// hooks its records reach the windows and prints through.
void ZarejestrujGabinetOkna();

#include <QString>

class TPacjent;
class TWoxLabel;

// The patient label of the document, visit and booking windows: Text gets the label's text
// (OpisPacjentaHTML); a given label is shown with it and the patient's glyph, or hidden for no
// patient.
void OpisPacjentaHTML(TPacjent* pacjent, TWoxLabel* label, bool zUwagami, QString& tekst);

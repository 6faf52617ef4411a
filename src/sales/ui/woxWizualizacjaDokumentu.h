#pragma once
// The printout visualisation of a record in a browser control: the stored PDF of a stored record,
// or a PDF made now into the given file (the application's HTML folder + GUID by default).
#include <QString>
#include <functional>

class QWidget;
class TWoxCommonObject;

struct TWynikWizualizacji {
    bool Flaga = false;
    // The file made now (the caller's temporary file); empty when the stored PDF was shown.
    QString Plik;
};

// Nothing happens when the control is not the program's browser control. przygotuj, when given,
// runs first (a window copies its panels into the record there).
void WizualizacjaDokumentu(TWoxCommonObject& obiekt, QWidget* kontrolka, const QString& plik, TWynikWizualizacji& wynik,
                           const std::function<void()>& przygotuj = {});

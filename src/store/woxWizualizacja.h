#pragma once
// A record's view in the program's browser: its stored PDF when there is one, otherwise a PDF
// made for the view. The store knows no widgets, so the browser is reached through two calls.
#include <QString>
#include <functional>

class TWoxCommonObject;

// The browser the view goes to: it opens a PDF file or shows a plain text.
struct TPrzegladarkaWizualizacji {
    std::function<void(const QString& plikPdf)> OtworzPdf;
    std::function<void(const QString& tekst)> PokazTekst;
};

struct TWynikWizualizacji {
    bool Flaga = false;   // always cleared
    QString Plik;         // the PDF made for the view (the window's temporary file); empty for a stored one
};

// Shows the object: przygotuj (when given) runs first; a stored object with its PDF opens that
// file, any other gets plik (or the HTML working folder + GUID + ".pdf") made and opened. A
// failure is shown in the browser and in a plain error box (the print's own box when the PDF was
// not made), never raised. No browser: nothing happens.
void Wizualizacja(TWoxCommonObject& obiekt, const TPrzegladarkaWizualizacji* przegladarka, const QString& plik,
                  TWynikWizualizacji& wynik, const std::function<void()>& przygotuj = {});

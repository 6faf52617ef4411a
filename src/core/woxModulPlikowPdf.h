#pragma once
// Reading and finishing PDF files: the text of a page (poppler) and the outline, page boxes and
// owner-password protection the toolkit's writer lacks (qpdf). Both libraries live in a module of
// the program's own (libwoxplikipdf.so beside the program), loaded the first time a PDF is read
// or finished, so that the start loads neither. Built with the program from the same sources and
// Qt; WersjaModuluPlikowPdf tells a module of another build apart. Nothing is thrown across it:
// each call says false with the reason in Blad (Polish, or the library's own words).
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

inline constexpr int WersjaModuluPlikowPdf = 1;
inline constexpr const char* PlikModuluPlikowPdf = "libwoxplikipdf.so";
inline constexpr const char* FunkcjaModuluPlikowPdf = "woxModulPlikowPdf";

// Pages count from 1; sizes and rectangles in points from the page's top left corner.
class IwoxPlikiPdf {
public:
    virtual ~IwoxPlikiPdf() = default;
    virtual bool TekstyStron(const QString& Plik, QStringList& Teksty, QString& Blad) = 0;
    virtual bool LiczbaStron(const QString& Plik, int& Liczba, QString& Blad) = 0;
    virtual bool RozmiarStrony(const QString& Plik, int Strona, QSizeF& Rozmiar, QString& Blad) = 0;
    virtual bool TekstWProstokacie(const QString& Plik, int Strona, const QRectF& Prostokat, QString& Tekst, QString& Blad) = 0;
    // Writes Wynik: Plik with the outline, every page's box PageMm (when valid) and, with Protect,
    // the owner password OwnerPassword.
    virtual bool Uzupelnij(const QString& Plik, const QString& Wynik, const QString& Title, bool Protect,
                           const QString& OwnerPassword, const QSizeF& PageMm, QString& Blad) = 0;
};

// The program's module, loaded on the first call; null with Blad saying why (Polish).
IwoxPlikiPdf* ModulPlikowPdf(QString* Blad = nullptr);

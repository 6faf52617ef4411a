#pragma once
// The PDF view's module (libwoxpdf.so): Qt Pdf behind these classes, loaded the first time a
// view is made. Built with the program from the same sources and Qt, so the classes cross it as
// they stand; WersjaModuluPdf tells a module of another build apart.
#include <QMargins>
#include <QSizeF>
#include <QString>
#include <memory>

class QAbstractScrollArea;
class QWidget;

inline constexpr int WersjaModuluPdf = 1;
inline constexpr const char* PlikModuluPdf = "libwoxpdf.so";
inline constexpr const char* FunkcjaModuluPdf = "woxModulPdf";

// One document in its view, as the module gives it. Pages count from 0.
class IwoxWidokPdf {
public:
    virtual ~IwoxWidokPdf() = default;
    virtual QAbstractScrollArea* Widok() const = 0;
    virtual bool Otworz(const QString& Plik) = 0;
    virtual void Zamknij() = 0;
    virtual bool Gotowy() const = 0;
    virtual int LiczbaStron() const = 0;
    virtual QSizeF RozmiarStrony(int Strona) const = 0;   // in points
    virtual int BiezacaStrona() const = 0;
    virtual void IdzDoStrony(int Strona) = 0;
    virtual void UstawJednaStrone(bool Jedna) = 0;
    virtual void UstawDoSzerokosci(bool DoSzerokosci) = 0;
    virtual QMargins Marginesy() const = 0;
};

class IwoxModulPdf {
public:
    virtual ~IwoxModulPdf() = default;
    virtual std::unique_ptr<IwoxWidokPdf> NowyWidok(QWidget* Rodzic) = 0;
};

// The module of the program, loaded on the first call; null with Blad saying why (Polish).
IwoxModulPdf* ModulPdf(QString* Blad = nullptr);

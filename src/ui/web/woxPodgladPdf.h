#pragma once
// The program's PDF view: the pages of one file, scrolled one after another or one at a time,
// fitted to the view's width. Qt Pdf draws them from a module of its own (libwoxpdf.so beside the
// program), loaded the first time a view is made, so that the start loads no PDF library. When
// the module cannot be had, the view says why in place of the pages.
#include "ui/web/woxModulPdf.h"

#include <QMargins>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <memory>

class QAbstractScrollArea;
class QLabel;

class TwoxPodgladPdf : public QWidget {
    Q_OBJECT
public:
    explicit TwoxPodgladPdf(QWidget* Rodzic = nullptr);
    ~TwoxPodgladPdf() override;

    // false when the file cannot be read as a PDF or there is no module; the view is then empty
    bool Otworz(const QString& Plik);
    void Zamknij();
    bool Gotowy() const;
    int LiczbaStron() const;
    QSizeF RozmiarStrony(int Strona) const;
    int BiezacaStrona() const;
    void IdzDoStrony(int Strona);
    // several pages one after another (the default) or one page at a time
    void UstawJednaStrone(bool Jedna);
    // the page fitted to the view's width (the default) or shown at its own size
    void UstawDoSzerokosci(bool DoSzerokosci);
    QMargins Marginesy() const;
    // the scrolled area of the pages; null without the module
    QAbstractScrollArea* Widok();
    // why the pages cannot be shown (Polish); empty when the module is there
    QString Blad();

private:
    // The module is loaded and the page view made when a file is first opened or the view is
    // asked for: a window that holds a PDF view but shows no file yet needs no PDF library.
    IwoxWidokPdf* utworz();

    std::unique_ptr<IwoxWidokPdf> widok_;
    QLabel* brak_ = nullptr;
    QString blad_;
    bool jedna_ = false;
    bool doSzerokosci_ = true;
};

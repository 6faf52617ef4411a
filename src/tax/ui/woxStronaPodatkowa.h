#pragma once
// A printable page of a tax book on a tab: the browser control with "Odśwież", "Wydruk
// papierowy", "Wydruk do PDF" and, for the register pages, the tick "dołącz rozliczenie
// miesiąca". The page is built from record texts: the browser runs no script, opens no dialog
// and exposes nothing to the page; paper goes through the browser's own print.
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class TwoxEdge;

class TwoxStronaPodatkowa : public QWidget {
    Q_OBJECT
public:
    TwoxStronaPodatkowa(QWidget* parent, bool zRozliczeniem);
    ~TwoxStronaPodatkowa() override;

    // The page written to a file (its path), or the page as text; one of the two is set.
    std::function<QString(bool zRozliczeniem)> PlikStrony;
    std::function<QString()> TekstStrony;
    // Where "Wydruk do PDF" writes.
    std::function<QString()> PlikPdf;
    bool Poziomo = false;

    // Starts the browser once; the page follows when it is ready.
    void Aktywuj();
    void Odswiez();
    void WydrukDoPdf(const QString& plik, std::function<void(bool)> done = nullptr);
    void WydrukPapierowy();
    // The file last written (empty for a page given as text).
    QString Plik() const { return plik_; }

    TwoxEdge* edge = nullptr;
    QPushButton *bOdswiez = nullptr, *bPapier = nullptr, *bPdf = nullptr;
    QCheckBox* cbRozliczenie = nullptr;

private:
    void gotowy();
    QString plik_;
};

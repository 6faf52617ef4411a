#pragma once
// The "Wydruk" page of the stock-take windows: the record's own HTML page in the browser engine
// (no scripts, no dialogs), refreshed on demand, printed to a PDF file and then, when wanted, on
// paper.
#include <QObject>
#include <QString>

#include <functional>

class QPushButton;
class QTabWidget;
class TwoxEdge;

class TStronaWydruku : public QObject {
public:
    // The page tab with "Odśwież", "Wydruk do PDF" and the hidden "Wydruk papierowy"; the engine
    // starts when the tab is first shown and then shows the page. `plikRekordu` is the record's
    // own page file (none: `zapasowy` in the private temporary folder), `html` the page.
    TStronaWydruku(QTabWidget* pc, std::function<QString()> plikRekordu, const QString& zapasowy,
                   std::function<QString()> html);

    QString PlikHtml() const;
    // The PDF file beside the page file.
    QString PlikPdf() const;
    // The page written to its file and shown; a file that cannot be written aborts with its name.
    QString Odswiez();
    // A4 portrait into the file; the paper print is offered once it is done.
    void DoPdf(const QString& plik, std::function<void(bool ok)> done);
    void NaPapier();

    TwoxEdge* edge = nullptr;
    QPushButton* bPdf = nullptr;
    QPushButton* bPapier = nullptr;

private:
    std::function<QString()> plikRekordu_;
    QString zapasowy_;
    std::function<QString()> html_;
};

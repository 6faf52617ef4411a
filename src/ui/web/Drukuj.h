#pragma once
// A modal window over an HTML print the program wrote: paper print through the browser, an
// A4 landscape PDF next to the HTML file, and a copy of that PDF where the user wants it.
#include "ui/woxForm.h"

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TwoxEdge;

class TeDrukuj : public TwoxForm {
    Q_OBJECT
public:
    explicit TeDrukuj(QWidget* owner = nullptr);
    ~TeDrukuj() override;

    static bool Pokaz(const QString& HtmlFile, bool Flag);

    QString HtmlFile() const { return htmlFile_; }
    void SetHtmlFile(const QString& Value);
    // The HTML file's name with ".pdf".
    QString PdfFileName() const;
    QString PrintedPdf() const { return printedPdf_; }
    bool Flag = false;

    void WydrukPapierowy();
    // Prints to Target (the ".pdf" next to the HTML file when empty); the PDF is shown when done.
    void WydrukDoPdf(const QString& Target = QString());
    void ZapiszPdfJakoNowy();   // asks for a name, then prints there
    void Zapisz();              // copies the prepared PDF where the user wants it
    void Odswiez();

    TwoxEdge* edge = nullptr;
    QPushButton* bOdswiez = nullptr;
    QPushButton* bEdgeDrukuj = nullptr;
    QPushButton* bEdgePDF = nullptr;
    QPushButton* bZapisz = nullptr;
    QLabel* lbInfo = nullptr;
    QMenu* pm = nullptr;
    // The left panel: refresh, PDF under a chosen name, paper print, save, close.
    QWidget* pTop = nullptr;
    QToolButton* iOdswiez = nullptr;
    QToolButton* iPDF = nullptr;
    QToolButton* iDrukuj = nullptr;
    QToolButton* iZapisz = nullptr;
    QToolButton* iMailem = nullptr;
    QToolButton* iExit = nullptr;

private:
    void edgeActive();
    QString htmlFile_;
    QString printedPdf_;
};

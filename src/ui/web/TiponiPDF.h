#pragma once
// A modal viewer of one PDF file (Qt Pdf draws it); an XML file is shown as plain text in the
// browser control.
#include "ui/woxForm.h"

#include <functional>

class QLabel;
class QMenu;
class QMenuBar;
class TwoxPodgladPdf;
class QPushButton;
class QStackedWidget;
class TwoxEdge;
class TwoxPanel;

class TePDF : public TwoxForm {
    Q_OBJECT
public:
    explicit TePDF(QWidget* owner = nullptr);
    ~TePDF() override;

    // Shows FileName (or an empty viewer for no name); a missing file gives an information box.
    // Tytul names the document in the caption; without it the file's name does.
    static bool Pokaz(const QString& FileName, const QString& Tytul = QString());
    // The folder the Open dialog starts in; the shell points it at the current identity.
    static std::function<QString()> IdentityFolderHook;
    // An XML file's text made safe to show as text.
    static QString XmlAsText(const QString& FileName);

    QString File() const { return file_; }
    void SetFile(const QString& Value, const QString& Tytul = QString());
    void OtworzPlik();
    void ZamknijPlik();

    bool OpenedByPokaz = false;
    TwoxEdge* edge = nullptr;
    TwoxPodgladPdf* pdfView = nullptr;
    QStackedWidget* pages = nullptr;
    TwoxPanel* pGorny = nullptr;
    QPushButton* bOtworz = nullptr;
    QLabel* lbPDf = nullptr;
    QMenuBar* menu = nullptr;
    QMenu* mPDF = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showFile();
    void shown(bool ok, const QString& errorText);
    void edgeActive();
    QString file_;
};

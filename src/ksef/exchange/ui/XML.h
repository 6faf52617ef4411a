#pragma once
// "Podgląd XML": an XML document, an XML text or a file shown in the browser control (XML as a
// folding tree on a page of the program's own, PDF and other files the browser knows as
// themselves). A text is shown through a temporary file of the user's own cache folder, removed
// when the window closes.
#include "ksef/model/ksefSchema.h"
#include "ui/woxForm.h"

class TwoxEdge;
class QPlainTextEdit;

class TeXML : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeXML(QWidget* owner = nullptr);
    ~TeXML() override;

    // False without a window when the file does not exist; the caption is the file's name
    // when none is given.
    static bool PokazPlik(const QString& FileName, const QString& Caption = QString());
    // False without a window unless the text looks like XML.
    static bool PokazTekst(const QString& Text, const QString& Caption = QString());
    static bool PokazDokument(const TXMLFaktura& Document, const QString& Caption = QString());
    static bool PokazDokumentPrzezPlik(const TXMLFaktura& Document, const QString& Caption = QString());

    // The text into a new temporary file (the previous one removed) and shown; false when the
    // file cannot be written.
    bool UstawTekst(const QString& Text);
    void UstawPlik(const QString& FileName);
    QString Plik() const { return plik_; }
    QString PlikTymczasowyXML() const { return tymczasowy_; }
    // The folder of the window's temporary files.
    static QString FolderTymczasowy();
    // The page an XML text is shown on: its elements as a tree that folds without scripts
    // (nested <details>), in the program's language (the engine's own XML view would put its
    // English note above it and needs scripts). A text past the bound of outside XML or not
    // well-formed shows why, then the text itself.
    static QString StronaXML(const QString& Xml, const QString& Tytul);

    TwoxEdge* edge = nullptr;
    QPlainTextEdit* mNodes = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void edgeActive();
    void pokazPlik();
    void usunTymczasowy();
    QString plik_;
    QString tymczasowy_;
};

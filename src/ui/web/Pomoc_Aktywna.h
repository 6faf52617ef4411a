#pragma once
// The shared help window at the right edge of the screen: a knowledge-base page or a local
// PDF help file next to the program, always on top.
#include "ui/woxForm.h"

class TwoxEdge;

class TePomoc_Aktywna : public TwoxForm {
    Q_OBJECT
public:
    explicit TePomoc_Aktywna(QWidget* owner = nullptr);
    ~TePomoc_Aktywna() override;

    // The knowledge base's start page, shown for an empty address.
    static QString KnowledgeBaseUrl;

    static void PokazStrone(const QString& Url);
    static void PokazPDF(const QString& FileName);
    static void Zamknij(bool Free);
    static bool Widoczna();
    static void SetWidoczna(bool Value);
    // The shared window, null until the first call that shows it.
    static TePomoc_Aktywna* Instance();
    // A bare name is looked for in the program folder's "ksef/", "doc/" and the folder itself.
    static QString ResolveHelpPdf(const QString& FileName);
    // The window's place in a work area: a third of its width (480 to 720), 48 from the edges.
    static QRect PlacementFor(const QRect& WorkArea);

    QString PDF() const { return pdf_; }
    void SetPDF(const QString& Value);
    QString Url() const { return url_; }
    void SetUrl(const QString& Value);

    TwoxEdge* edge = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void edgeActive();
    QString pdf_;
    QString url_;
};

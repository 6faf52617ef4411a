#pragma once
// A small rich-text editor: an editable page with a formatting tool bar in the browser
// control; "Gotowe" reads the content back as HTML and as plain text.
#include "ui/woxForm.h"

#include <functional>

class QPushButton;
class QLabel;
class TwoxEdge;

class TeWoxEdytor : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxEdytor(QWidget* owner = nullptr);
    ~TeWoxEdytor() override;

    static bool Edytuj(bool ReadBack, QString* Html, QString* Text);

    // The page's lines before the content.
    static QStringList Template();
    // The whole page with Content in the edit box.
    static QString BuildPage(const QString& Content = QString());
    // Script results are JSON strings: decoded, line ends made CR LF, &nbsp; a blank (HTML).
    static QString CleanHtmlResult(const QString& Json);
    static QString CleanTextResult(const QString& Json);

    bool ReadBack = false;
    QString Html;
    QString Text;
    std::function<void(TeWoxEdytor*)> OnHtmlArrived;
    std::function<void(TeWoxEdytor*)> OnTextArrived;
    std::function<void(TeWoxEdytor*)> OnBothArrived;

    void Gotowe();
    void HtmlArrived(const QString& Json);
    void TextArrived(const QString& Json);

    TwoxEdge* edge = nullptr;
    QPushButton* bGotowe = nullptr;
    QLabel* lbObrazek = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void edgeActive();
    void bothCheck();
    bool htmlArrived_ = false;
    bool textArrived_ = false;
    QString builtPage_;
};

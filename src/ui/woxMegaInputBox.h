#pragma once
// The long-text box: one line and one large multi-line text with a live character count.
#include <QDialog>

class QLabel;
class QPushButton;
class TwoxEdit;
class TwoxMemo;

struct TwoxMegaInputBoxResult {
    bool ok = false;
    QString line;
    QString text;
};

void woxMegaInputBox(const QString& Caption, const QString& Label, const QString& MemoLabel, const QString& Text,
                     const QString& MemoText, TwoxMegaInputBoxResult& Result);

class TeWoxMegaInputBox : public QDialog {
    Q_OBJECT
public:
    explicit TeWoxMegaInputBox(QWidget* owner = nullptr);

    // "wprowadź tekst", or the count with its noun form.
    static QString CountText(int chars);
    void FormShow();
    void eMegaChange();
    void bOKClick();
    // Keeps room above the memo for its caption (none without one).
    void UlozPodpisPamieci();

    QWidget* pPrompt1 = nullptr;
    QWidget* pMega = nullptr;
    TwoxEdit* eInput1 = nullptr;
    TwoxMemo* eMega = nullptr;
    QLabel* lbIleZnakow = nullptr;
    QPushButton* bOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

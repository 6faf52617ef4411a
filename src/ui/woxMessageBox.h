#pragma once
// The one modal box every message of the program goes through: information, question and
// error, with an optional 15-second countdown, "Nie" as the default, the "mimo wszystko" tick
// box and a copy into the program log.
#include "ui/woxCheckBox.h"
#include "ui/woxForm.h"
#include "ui/woxLabel.h"
#include "ui/woxcolorbutton.h"

#include <QDateTime>
#include <QVariant>
#include <initializer_list>

class QPushButton;
class QTimer;
class TwoxPanel;
class TwoxPNG;
class Exception;

// No box is shown once set (the main window sets it when it begins to close).
extern bool BoxesSuppressed;
// Set while an error box is on screen; a further error is then logged, not shown.
extern bool ErrorBoxOpen;

bool Komunikat(std::initializer_list<QVariant> values, unsigned char flags = 0);
bool KomunikatTekst(const QString& text, unsigned char flags = 0);

// Makes the real box the program's message interface (platform::MessageUi).
void RegisterWoxMessageBox();

class TeWoxMessageBox : public TwoxForm {
    Q_OBJECT
public:
    enum Kind : unsigned char { kInfo = 0, kQuestion = 1, kError = 2 };

    TeWoxMessageBox(int kind, const QString& details, const QString& text);
    ~TeWoxMessageBox() override;

    static bool Informacja(const QString& text, unsigned char flags = 0);
    static bool InformacjaArgs(std::initializer_list<QVariant> values, unsigned char flags = 0);
    static bool Pytanie(const QString& text, unsigned char flags = 0, const QString& caption = QString());
    static bool PytanieArgs(std::initializer_list<QVariant> values, unsigned char flags = 0,
                            const QString& caption = QString());
    static bool Blad(const QString& text, const std::exception* e, const QString& details = QString(),
                     unsigned char flags = 0);
    static bool BladArgs(std::initializer_list<QVariant> values, const std::exception* e,
                         const QString& details = QString(), unsigned char flags = 0);
    static bool BladSzczegoly(std::initializer_list<QVariant> values, const std::exception* e,
                              std::initializer_list<QVariant> detailValues, unsigned char flags = 0);
    // The error box for an exception known only by its class name and message (the message
    // interface passes them so).
    static bool BladKlasy(const QString& text, const QString& exceptionClass, const QString& details,
                          unsigned char flags);

    // Called with each box just before it is shown modally; tests drive the box from here.
    static std::function<void(TeWoxMessageBox*)> BeforeShowHook;

    void SetKind(int kind);
    void SetMessage(const QString& text);
    void SetDetails(const QString& details);
    void SetException(const QString& className);
    void SetFlags(unsigned char flags);
    void SetAutoClose(bool on);
    void SetDefaultNo(bool on);
    void SetTickCaption(const QString& caption);
    void UpdateView();
    void Arrange();
    void CloseWith(bool answer);
    bool Answer() const { return answer_; }
    bool AutoCloseOn() const { return autoClose_; }

    // The message as shown (sentences one per line) and the countdown line.
    QString ShownMessage() const;
    QString AutoCloseText() const;
    static QString CountdownText(qint64 msecsLeft);

    void timerAutoCloseTimer();

    TWoxLabel* lbAutoClose = nullptr;
    TwoxCheckBox* cbMimoWszystko = nullptr;
    TwoxPanel* pTech = nullptr;
    TWoxLabel* bExtraInfo = nullptr;
    TwoxPanel* pPrzyciski = nullptr;
    TwoxButton* bOK = nullptr;
    TwoxButton* bNie = nullptr;
    TwoxButton* bTAK = nullptr;
    TwoxPNG* iInfo = nullptr;
    TwoxPNG* iError = nullptr;
    TwoxPNG* iPytanie = nullptr;
    QWidget* lbMessage = nullptr;
    QTimer* timerAutoClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    int runModal();

    QDateTime deadline_;
    QString message_;
    int kind_ = kInfo;
    bool defaultNo_ = false;
    QString details_;
    bool answer_ = false;
    QString exceptionClass_;
    unsigned char flags_ = 0;
    bool autoClose_ = false;
    QString tickCaption_;
};

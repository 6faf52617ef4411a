#pragma once
// The start and close splash window: the program and its version, a picture, a progress bar,
// a status bar and an information line. While it is shown its bars are the progress targets.
#include <QWidget>

class QLabel;
class QProgressBar;
class QStatusBar;

class TeUruchamianie : public QWidget {
public:
    TeUruchamianie();

    void UstawProgram(int Numer);
    void UstawInfo(const QString& Tekst);
    QString Info() const;
    QString Status() const;
    int Procent() const;
    bool PasekWidoczny() const;
    QString LiniaProgramu() const;

private:
    QLabel* lbProgram;
    QLabel* Image1;
    QProgressBar* sepProgress;
    QStatusBar* sbUruchamianie;
    QLabel* lbInfo;
    int pokazanyProgram_ = -1;
};

// The splash shown now, or nullptr.
TeUruchamianie* Uruchamianie();
// Gives the splash's show and close to the shell's logic.
void ZarejestrujUruchamianie();

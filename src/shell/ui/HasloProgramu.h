#pragma once
// The password window "Podaj hasło" in its two modes (set a password, verify one), the
// operations built on it, and the program's start password.
#include "core/woxDefs.h"
#include "shell/woxHasloProgramu.h"
#include "store/woxPlikX1.h"   // EZleHaslo: a refused password, the one class for stores and windows
#include "ui/woxForm.h"

#include <functional>

class TwoxEdit;
class TwoxClickableLabel;
class TwoxButton;

class TeHasloProgramu : public TwoxForm {
    Q_OBJECT
public:
    explicit TeHasloProgramu(QWidget* owner = nullptr);

    bool Ustawianie() const { return ustawianie_; }
    void UstawTryb(bool Ustawianie, const QString& Info);
    // Verify mode: the check of a typed password (the start password is known only by hash).
    std::function<bool(const QString&)> Sprawdz;
    QString Haslo;   // after a successful set: the new password
    QString Info;
    int Proby() const { return proby_.Proby(); }

    void bOKClick();
    // Called with each window just before it is shown; tests type into it from here.
    static std::function<void(TeHasloProgramu*)> BeforeShowHook;

    TwoxEdit* eHaslo = nullptr;
    TwoxEdit* eHaslo2 = nullptr;
    TwoxClickableLabel* lbInfo = nullptr;
    TwoxButton* bOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool ustawianie_ = false;
    TProbyHasla proby_;
};

// True at once for an empty Haslo; otherwise asks for it (three attempts). A refusal raises
// EZleHaslo with Info.
bool PodajHaslo(const QString& Haslo, const QString& Info);
// Asks the present password first (when set), then a new one: true on OK with Haslo changed.
bool UstawHaslo(QString& Haslo, const QString& Info);
// The start check: a refusal ends the program (the log line "HALT: Nieprawidłowe hasło.").
void SprawdzHasloStartowe();
// "Zabezpieczenie hasłem".
void ZmienHasloStartowe();
// Makes this window the one that asks for and sets the password of a store file.
void ZarejestrujHasloBazy();

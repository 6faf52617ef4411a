#pragma once
// "Weryfikacja numeru KSEF": a KSeF invoice number, a UPO file name or a session reference
// number typed or pasted, judged at once with its parts, date and (for an invoice number) the
// company of the seller's NIP.
#include "ui/woxForm.h"

#include <functional>

class T_woxEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TeKSEFnumer : public TwoxForm {
    Q_OBJECT
public:
    enum Obrazek { emotBrakuje, emotFullOK, emotNieOK, emotZle, emotBardzoZle };

    // Kind: 1 KSeF invoice number, 2 UPO number, 3 session number.
    explicit TeKSEFnumer(int Rodzaj, QWidget* owner = nullptr);
    static void Pokaz(int Rodzaj);

    // The verdict on a number of a kind, with the picture that goes with it.
    static QString Ocena(int Rodzaj, const QString& Numer, Obrazek& Wynik);
    // The company of a valid NIP from the REGON register: name and town, "- nie rozpoznałem
    // firmy" when unknown, empty for an invalid NIP or without the register.
    static QString OpisFirmy(const QString& NIP);
    void Sprawdz();
    void PokazWynik(const QString& Komunikat);

    const int Rodzaj;
    QString Numer;
    Obrazek Pokazany = emotBrakuje;
    QLabel* lbNumer = nullptr;
    T_woxEdit* eNumerKSEF = nullptr;   // the KSeF invoice number kind, required
    QPlainTextEdit* mWynik = nullptr;
    QPushButton* bSprawdz = nullptr;
    QLabel* emot[5] = {};

    static std::function<void(TeKSEFnumer*)> ModalnyTest;

private:
    QTimer* zwloka_ = nullptr;
};

#pragma once
// The dialog "Nowa weryfikacja": the NIP, REGON and account to check on the VAT white list
// and the day to check them for.
#include "registers/BialaLista.h"
#include "ui/woxForm.h"

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TeBialaLista : public TwoxForm {
    Q_OBJECT
public:
    explicit TeBialaLista(QWidget* owner = nullptr);

    static bool PokazStatusNIP(const QString& NIP);
    static TTypWeryfikacji RozpoznajPlik(const QString& Plik, QString& NIP, QString& Konto, QString& REGON)
    {
        return TBialaLista::RozpoznajPlik(Plik, NIP, Konto, REGON);
    }
    // The answer file's name when the dialog closed with OK, else empty.
    static QString NowaWeryfikacja(TTypWeryfikacji Typ);
    static QString PowtorzWeryfikacje(const QString& Plik);

    void UstawTyp(TTypWeryfikacji Typ);
    void bSprawdzClick();
    QString Plik() const { return plik_; }

    // Set by tests to answer the modal run in place of a user.
    static std::function<void(TeBialaLista*)> ModalnyTest;

    QLineEdit* eNIP = nullptr;
    QLineEdit* eRegon = nullptr;
    QLineEdit* eKonto = nullptr;
    QDateEdit* eData = nullptr;
    QPushButton* bSprawdz = nullptr;

private:
    static QString uruchom(TeBialaLista& dlg);
    QLabel* lNIP_ = nullptr;
    QLabel* lRegon_ = nullptr;
    QLabel* lKonto_ = nullptr;
    QString plik_;
};

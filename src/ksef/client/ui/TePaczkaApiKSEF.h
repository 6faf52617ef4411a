#pragma once
// The logged-call viewer ("Paczka API KSEF") and the Ministry's public-key certificates window
// ("Certyfikaty MF").
#include "ksef/client/goToKSEF.h"
#include "ui/woxForm.h"

#include <array>
#include <map>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TWoxLabel;

class TePaczkaApiKSEF : public TwoxForm {
    Q_OBJECT
public:
    explicit TePaczkaApiKSEF(TNawigacjaKSEF& Wpis, QWidget* owner = nullptr);
    static bool Pokaz(TNawigacjaKSEF& Wpis);
    void Odswiez();
    void bPrevClick();
    void bNextClick();
    // What the viewer shows of a request header and an answer: no Authorization line and no
    // token value, whatever an older build stored.
    static QString MaskujNaglowek(const QString& Naglowek);
    static QString MaskujOdpowiedz(const QString& Tresc);

    TNawigacjaKSEF* Wpis;
    QLabel* lbKtora = nullptr;
    QPushButton* bPrev = nullptr;
    QPushButton* bNext = nullptr;
    QCheckBox* cbPrzetworzona = nullptr;
    std::map<QString, QLineEdit*> Pola;
    std::map<QString, QPlainTextEdit*> Teksty;

    static std::function<void(TePaczkaApiKSEF*)> ModalnyTest;
};

class TeWoxKSEF_CertyfikatyMF : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxKSEF_CertyfikatyMF(int Srodowisko, QWidget* owner = nullptr);
    static bool Pokaz(int Srodowisko);
    void bGetCertMFClick();
    void Odswiez();

    // The last pair fetched in this run, one per environment: a DEMO window never shows a
    // pair fetched for PROD.
    static std::array<TCertMfPair, 4>& OstatniePary();

    const int Srodowisko;
    QString PlikToken;
    QString PlikFa;
    TWoxLabel* bGetCertMF = nullptr;
    QGroupBox* gbCertToken = nullptr;
    QGroupBox* gbCertFa = nullptr;
    QLabel* lbToken = nullptr;
    QLabel* lbFa = nullptr;
    QPlainTextEdit* mCertToken = nullptr;
    QPlainTextEdit* mCertFa = nullptr;
    QLineEdit* eCertTokenWaznyOd = nullptr;
    QLineEdit* eCertTokenWaznyDo = nullptr;
    QLineEdit* eCertFaWaznyOd = nullptr;
    QLineEdit* eCertFaWaznyDo = nullptr;

    static std::function<void(TeWoxKSEF_CertyfikatyMF*)> ModalnyTest;
};

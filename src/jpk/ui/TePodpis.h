#pragma once
// "Podpis elektroniczny": a test of signing with one of the user's certificates. It lists the
// certificate files of the identity's certificate folder valid today, signs a sample JPK
// upload-initiation document with the chosen one as XAdES, writes it beside the file to sign
// and reports the verification of the signature.
#include "jpk/woxPodpis.h"
#include "ui/woxForm.h"

class QLabel;
class QListWidget;
class QPushButton;
class TwoxClickableLabel;

class TePodpis : public TwoxForm {
    Q_OBJECT
    Q_PROPERTY(QString PlikDoPodpisania READ PlikDoPodpisania WRITE SetPlikDoPodpisania)
public:
    Q_INVOKABLE explicit TePodpis(QWidget* owner = nullptr);

    QString PlikDoPodpisania() const { return plik_; }
    void SetPlikDoPodpisania(const QString& Plik) { plik_ = Plik; }
    // The file to sign with ".signed.xml" appended; empty without one.
    QString NazwaPlikuPodpisanego() const;
    // Fills Items (when given) with one line per listed certificate, each carrying its index.
    static TPodpisCertyfikaty ListaCertyfikatow(QListWidget* Items);
    void WybierzCertyfikat(const TPodpisCertyfikat& Record);
    void OpiszWybrany();
    const TPodpisCertyfikat& Wybrany() const { return wybrany_; }

    void FormShow();
    void bOdswiezClick();
    void lbCertClick();
    void bPodpiszClick();

    QLabel* lbPlik = nullptr;
    QLabel* lbSigned = nullptr;
    QLabel* lbWybrany = nullptr;
    QLabel* lbFolder = nullptr;
    QListWidget* lbCert = nullptr;
    TwoxClickableLabel* bOdswiez = nullptr;
    QPushButton* bWeryfikuj = nullptr;
    QPushButton* bPodpisz = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString plik_;
    TPodpisCertyfikaty certyfikaty_;
    TPodpisCertyfikat wybrany_;
    bool wypelnione_ = false;
};

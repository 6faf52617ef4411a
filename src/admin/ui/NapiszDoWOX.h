#pragma once
// A support ticket to the maker: category advice, the reporter's data and consents, today's log
// and technical data attached, and on request the identity's data as a protected package.
#include "mail/woxNapiszDoWOX.h"
#include "ui/woxEdit.h"
#include "ui/woxForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QPushButton;
class TWoxStrings;

class TeNapiszDoWOX : public TwoxForm {
    Q_OBJECT
public:
    explicit TeNapiszDoWOX(QWidget* owner = nullptr);
    ~TeNapiszDoWOX() override;

    // Today's log may go along below this size.
    static constexpr qint64 MaksLogu = 65536;
    static constexpr qint64 MaksDanych = 104857600;
    // The stop of the send button for the details and consents; empty when all is well.
    static QString BladZgloszenia(const QString& Details, bool Rodo, bool Poufnosc);

    void UstawZgloszenie(const TIdentyfikatorZgloszenia& Id);
    const TIdentyfikatorZgloszenia& Zgloszenie() const { return id_; }
    QString PlikDanych() const;
    int Proby() const { return proby_; }
    void FormShow();
    void eKategoriaChange();
    void cbDolaczDaneClick();
    void bWyslijClick();
    TAPIzgloszenie Tresc() const;

    QPlainTextEdit* eInfoKategorii = nullptr;
    QLineEdit* eTytul = nullptr;
    QPlainTextEdit* eTresc = nullptr;
    TwoxEdit* eEmailZwrotny = nullptr;
    QLineEdit* eImieNazwisko = nullptr;
    TwoxEdit* eTelefon = nullptr;
    QLineEdit* eZalogowanyJako = nullptr;
    QCheckBox* cbLog = nullptr;
    QCheckBox* cbDaneTechniczne = nullptr;
    QPushButton* bWyslij = nullptr;
    QLineEdit* eGUID = nullptr;
    QLineEdit* eOTP = nullptr;
    QCheckBox* cbPoufnosc = nullptr;
    QCheckBox* cbRODO = nullptr;
    QComboBox* eKategoria = nullptr;
    QLineEdit* eWersja = nullptr;
    QDateEdit* eDataWersji = nullptr;
    QCheckBox* cbDolaczDane = nullptr;
    QStatusBar* sbStatus = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TIdentyfikatorZgloszenia id_;
    QStringList kategorie_, porady_;
    int proby_ = 0;
    bool daneGotowe_ = false;
    bool shown_ = false;
};

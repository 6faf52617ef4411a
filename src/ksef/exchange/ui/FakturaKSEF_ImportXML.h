#pragma once
// "Import faktury KSEF z XML": for emergencies and tests, a received e-invoice entered from
// pasted FA(3) XML with its metadata read from the XML or pasted in the API's JSON form.
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class T_woxEdit;
class QPlainTextEdit;
class QPushButton;

class TeFakturaKSEF_ImportXML : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeFakturaKSEF_ImportXML(QWidget* owner = nullptr);
    ~TeFakturaKSEF_ImportXML() override;

    // The built record (the caller owns and stores it); cancels silently otherwise.
    static std::unique_ptr<TFakturaKSEF> Pokaz();

    void PokazMetadane();
    void bOdczytajMetadaneClick();
    void bWezMetadaneClick();
    void bGotoweClick();
    std::unique_ptr<TFakturaKSEF> Wynik() { return std::move(wynik_); }
    const TMetadaneFakturyRec& Metadane() const { return rec_; }

    QPlainTextEdit *mTrescXML = nullptr, *mMetadane = nullptr, *eMetadane = nullptr;
    QCheckBox* cbZrobUTF = nullptr;
    QPushButton *bOdczytajMetadane = nullptr, *bWezMetadane = nullptr, *bGotowe = nullptr;
    T_woxEdit* eNumerKSEF = nullptr;
    QDateTimeEdit* eDataNadaniaNumeru = nullptr;

private:
    // The pasted text as the reader takes it: from the program's code page when ticked.
    QString tekst(const QString& wklejony) const;
    TMetadaneFakturyRec rec_;
    std::unique_ptr<TFakturaKSEF> wynik_;
};

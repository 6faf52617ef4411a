#pragma once
// The referral window "Skierowanie": one referral or certificate (or a referral template) with
// its date, doctor, urgency and body; templates in and out and the print preview.
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TSkierowanie;
class TwoxDateEdit;
class TwoxEdit;

class TeGabinet_Skierowanie : public TwoxForm {
    Q_OBJECT
public:
    explicit TeGabinet_Skierowanie(TSkierowanie& skierowanie, QWidget* owner = nullptr);
    Q_INVOKABLE explicit TeGabinet_Skierowanie(QWidget* owner = nullptr);
    ~TeGabinet_Skierowanie() override;
    static bool Pokaz(TSkierowanie& skierowanie);

    void FormShow();
    void RegulaZaswiadczenia();
    // The body always, the head unless a template.
    void Zapisz(TSkierowanie& s, bool wzorzec);
    void WypelnijTresc(const TSkierowanie& s);
    void nOKClick();
    void woxClickableLabel1Click();
    void bZapiszJakoWzorzecClick();
    void bWstawZeWzorcaClick();
    bool JestWzorcem() const;

    TwoxDateEdit *eData = nullptr, *woxDateEdit1 = nullptr;
    TwoxEdit *eLekarz = nullptr, *cbRodzaj = nullptr, *cbPoradnia = nullptr, *eRozpoznanie = nullptr, *eICD10 = nullptr;
    QCheckBox *cbCITO = nullptr, *cbWykonana = nullptr, *cbZaswiadczenie = nullptr, *cbKonsultacja = nullptr;
    QPlainTextEdit *eTresc = nullptr, *mUwagi = nullptr;
    QLabel *lbRodzaj = nullptr, *lbPoradnia = nullptr, *lbTresc = nullptr;
    QPushButton *bWstawZeWzorca = nullptr, *bZapiszJakoWzorzec = nullptr, *woxClickableLabel1 = nullptr, *nOK = nullptr;

private:
    TSkierowanie* wlasne_ = nullptr;
    TSkierowanie& s_;
};

#pragma once
// "Pobieranie metadanych faktur KSEF": before the program asks KSeF for invoice metadata the
// user confirms the side (subject type) and the range; the range starts at the newest
// high-water mark known for that side and may not be longer than 90 days.
#include "ksef/client/goToKSEF.h"
#include "ui/woxForm.h"

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

class TePobierzMetadaneFakturKSEF : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePobierzMetadaneFakturKSEF(QWidget* owner = nullptr);
    ~TePobierzMetadaneFakturKSEF() override;

    static TPobierzMetadaneFakturKSEF Pokaz(int TypPodmiotu, int Srodowisko);
    // Empty (not confirmed) unless both the environment and the subject type are set.
    static TPobierzMetadaneFakturKSEF Edytuj(const TPobierzMetadaneFakturKSEF& Rec);

    // The proposed range for a high-water mark (0: none) and the current moment: from the
    // mark (31 January 2026 without one) up to now, never longer than the limit.
    static void ProponowanyZakres(TDateTime Wodowskaz, TDateTime Teraz, TDateTime& Od, TDateTime& Do);
    // Raises with the Polish reason when the range cannot be asked for.
    static void SprawdzZakres(TDateTime Od, TDateTime Do);
    static constexpr double MaksimumDni = 90;

    void UstawRekord(const TPobierzMetadaneFakturKSEF& Rec);
    void FormShow();
    void bPobierzClick();
    const TPobierzMetadaneFakturKSEF& Rekord() const { return rec_; }

    QLineEdit* eTypPodmiotu = nullptr;
    QDateTimeEdit *eOstatniHWM = nullptr, *eDataOd = nullptr, *eDataDo = nullptr;
    QPushButton* bPobierz = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TPobierzMetadaneFakturKSEF rec_;
    bool pokazany_ = false;
};

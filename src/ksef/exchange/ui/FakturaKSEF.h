#pragma once
// "Faktura KSEF": the acceptance and decree of one received KSeF invoice: cost, car cost,
// purchase of goods or of a fixed asset, or ignored; its booking in purchases, the book and the
// VAT register; its linked program document or its direct booking.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TwoxDateEdit;
class TwoxEdit;
class TFakturaKSEF;

class TeFakturaKSEF : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFakturaKSEF(QWidget* owner = nullptr);
    ~TeFakturaKSEF() override;

    // Modal for a record whose XML loads; True on OK. Otherwise "Nie mogę dekretować tej faktury.".
    static bool Pokaz(TFakturaKSEF& Faktura);

    void Wczytaj(TFakturaKSEF* Faktura);
    void OdswiezDekretacje();
    void ZmienAkceptacje();
    // The chosen fixed asset's GUID (kept apart from the record until OK) and its line.
    void UstawSrodekTrwaly(const QString& GUID);
    void PokazSrodekTrwaly();
    void bGotoweClick();
    void bZapiszPowiazClick();
    void bPowiazIstniejacyClick();
    void bPokazPowiazanieClick();
    void cbKsiegChange();

    // The dates as shown: 0 for "standard".
    TDateTime DataPIT() const;
    TDateTime DataVAT() const;
    void UstawDatePIT(TDateTime d);
    void UstawDateVAT(TDateTime d);

    QLineEdit *eNumerKSEF = nullptr, *eNumerFaktury = nullptr, *eDataWyst = nullptr, *eDataNumeruKSEF = nullptr,
              *eNIPsprzedawcy = nullptr, *eSprzedawca = nullptr, *eKwotaNetto = nullptr, *eKwotaBrutto = nullptr,
              *eKwotaVatPLN = nullptr, *eTypFaktury = nullptr, *eKodWaluty = nullptr, *eWalutaKwotaVAT = nullptr;
    QComboBox *mAkcept = nullptr, *cbKsiegZakupy = nullptr, *cbKsiegPIT = nullptr, *cbKsiegVAT = nullptr;
    QCheckBox* cbKsiegujBezposrednio = nullptr;
    TwoxDateEdit *eDataPIT = nullptr, *eDataVAT = nullptr;   // empty for "standard"
    TwoxEdit* eOpisZdarzenia = nullptr;
    QLineEdit* eSrodekTrwaly = nullptr;
    QLabel *lSrodekTrwaly = nullptr, *lOpisPowiazania = nullptr;
    QLineEdit *eKwotaDoPIT = nullptr, *eKwotaDoVAT = nullptr, *eKwotaNKUP = nullptr;
    QWidget* pKwoty = nullptr;
    QGroupBox* gbDekretacja = nullptr;
    QPushButton *bGotowe = nullptr, *bZapiszPowiaz = nullptr, *bPowiazIstniejacy = nullptr, *bPokazPowiazanie = nullptr;

private:
    TFakturaKSEF* faktura_ = nullptr;
    QString guidSrodka_;
    bool FRefilled = false;
};

void ZarejestrujOknoFakturyKSEF();

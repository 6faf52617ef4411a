#pragma once
// "Delegacja": one business trip in six tabs (order data and the employee, three journeys, per
// diems, settlement). The settlement follows every change of the journeys and amounts. The
// window edits a copy of the trip: "Gotowe" writes it back, closing without it leaves the trip
// as it was.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QTabWidget;
class TDelegacja;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxIntEdit;
class TwoxPropGrid;
class TwoxTimeEdit;

// Opens the editor modally; true when closed with "Gotowe".
bool EdytujDelegacje(TDelegacja& delegacja);

class TeDelegacja : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDelegacja(QWidget* owner = nullptr);
    ~TeDelegacja() override;

    void Ustaw(TDelegacja* delegacja);
    void FormShow();
    // zeSpanu: the change came from the span edits, whose days and per diems stay as shown.
    void eKoszt1Change(bool zeSpanu = false);
    void ceClick();
    void cbCcmClick(int przejazd);
    void eKrajChange();
    void pcChange();
    void ZapiszDoDelegacji();
    void bkOKClick();
    // The copy the window edits.
    TDelegacja* Kopia() const { return kopia_.get(); }

    QTabWidget* pc = nullptr;
    TwoxPropGrid* uf = nullptr;
    TWoxPanelDane* pPracownik = nullptr;
    std::array<QCheckBox*, 3> cbPrzejazd{}, cbPrywatny{}, cbCcm{};
    std::array<TwoxEdit*, 3> eWyjazd{}, ePrzyjazd{}, eSrodek{};
    std::array<TwoxDateEdit*, 3> eWyjazdDzien{}, ePrzyjazdDzien{};
    std::array<TwoxTimeEdit*, 3> eWyjazdGodzina{}, ePrzyjazdGodzina{};
    std::array<TwoxCalcEdit*, 3> eKoszt{};
    std::array<TwoxIntEdit*, 3> eKm{};
    TwoxDateEdit *eOd = nullptr, *eDo = nullptr;
    TwoxTimeEdit *eOdGodzina = nullptr, *eDoGodzina = nullptr;
    QLabel *lDni = nullptr, *lGodziny = nullptr, *lIleDiet = nullptr, *lNoclegi = nullptr;
    TwoxCalcEdit* eStawkaDiety = nullptr;
    QCheckBox* cbDiety = nullptr;
    TwoxEdit* eKraj = nullptr;
    QLabel *lStawkaKraju = nullptr, *lNoclegKraju = nullptr, *lWalutaKraju = nullptr;
    std::array<TwoxCalcEdit*, 3> ePokazanyKoszt{};
    TwoxCalcEdit *eRyczaltDojazdy = nullptr, *eRazemPrzejazdy = nullptr, *eDiety = nullptr, *eNoclegi = nullptr,
                 *eRyczaltNoclegi = nullptr, *eInne = nullptr, *eRazem = nullptr, *eZatwierdzono = nullptr,
                 *eDoWyplaty = nullptr, *eDoZwrotu = nullptr;
    QCheckBox *cbRyczaltDojazdy = nullptr, *cbRyczaltNoclegi = nullptr;
    TwoxDateEdit *eDataRozliczenia = nullptr, *eDataWyplaty = nullptr;

    // Times the settlement was worked out (steps 1 to 7 and 9); what a test of the filling reads.
    int IleObliczen = 0;

private:
    QWidget* stronaPrzejazdu(int i);
    QWidget* stronaDiet();
    QWidget* stronaRozliczenia();
    TDateTime chwila(TwoxDateEdit* dzien, TwoxTimeEdit* godzina) const;
    void ustawChwile(TwoxDateEdit* dzien, TwoxTimeEdit* godzina, TDateTime t);

    TDelegacja* delegacja_ = nullptr;
    std::unique_ptr<TDelegacja> kopia_;
    bool wypelnione_ = false;
    bool przeliczam_ = false;
};

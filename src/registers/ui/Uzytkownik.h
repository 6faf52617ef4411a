#pragma once
// The user data editor: the modal window of the own company record. Besides the party data
// it edits the notes, the personal, tax-office and business-activity data in property grids,
// the tax offices and the default booking flags, and shows the tax and contributions accounts.
// Like the party editor it writes the record only when the user confirms the party data.
#include "ui/woxForm.h"

#include <QVector>

class QPushButton;
class QWidget;
class QTabWidget;
class T_woxEdit;
class TDane;
class TUzytkownik;
class TwoxPropGrid;

class TeUzytkownik : public TwoxForm {
    Q_OBJECT
public:
    explicit TeUzytkownik(QWidget* owner = nullptr);

    static bool Edytuj(TUzytkownik* User);

    void Ustaw(TUzytkownik* User);
    void PokazDane();
    void ZapiszDane();

    void FormShow();
    void bGotoweClick();
    void eNIPExit();
    void SprawdBiaList1Click();
    void bSzukajGUSClick();
    // pit: the PIT office pair, else the VAT pair.
    void WybierzUrzad(bool pit);
    void tsInnedaneShow();
    void bZalacznikiClick();
    void cbKsiegowanieDomyslneClick();
    void ZbudujSiatki();

    T_woxEdit *eNIP, *eFirma, *eAdres, *eKod, *eMiasto, *eKraj, *eKorAdres, *eKorKod, *eKorMiasto, *eKorKraj;
    T_woxEdit *eTelefon, *eTelefon2, *eTelefon3, *eEmail, *eEmail2, *eEmail3;
    T_woxEdit *eNumerKonta, *eDrugieKonto, *eTrzecieKonto, *eSWIFT, *eOpisKonta, *eOpisDrugiegoKonta,
        *eOpisTrzeciegoKonta;
    T_woxEdit *eBDO, *eKRS, *eREGON, *eUwagi, *eKontoPodatkowe, *eKontoZUS;
    TwoxPropGrid *osoba, *urzad, *podatki;
    QTabWidget* pc;
    QPushButton *bGotowe, *bUrzadPIT, *bUrzadVAT, *bZalaczniki, *cbKsiegowanieDomyslne;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Pole {
        T_woxEdit* edit;
        int pole;
    };
    // The edits into a party record (the user's own, or a copy to check them on).
    void zapiszDo(TDane& d);
    QVector<Pole> pola_;
    TUzytkownik* user_ = nullptr;
    bool gotowy_ = false;
    int poprzedniaZakladka_ = 0;
};

// The key of the REGON (BIR) service: the stored one shown masked, a new one typed hidden and
// kept sealed; an empty one removes it. True when saved.
bool EdytujKluczRegon(QWidget* owner);

// Puts this window into the own company's edit hook.
void ZainstalujEdytorUzytkownika();

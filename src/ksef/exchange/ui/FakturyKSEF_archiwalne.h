#pragma once
// "Faktury KSEF - wersja archiwalna": every KSeF invoice record of the store, own and other
// parties' ones included, in tabs by decree, with the work on their links.
#include "ksef/exchange/ui/ksefWierszeKSEF.h"
#include "ui/woxForm.h"

#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QTabBar;
class TFakturaKSEF;
class TWoxBelkaFiltrujaca;
class TwoxGrid;

class TeFakturyKSEF_archiwalne : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeFakturyKSEF_archiwalne(QWidget* owner = nullptr);
    ~TeFakturyKSEF_archiwalne() override;

    void Refill();
    TFakturaKSEF* WybranaFaktura();
    // Enables the item and shows its caption (up to its first tab) with the note after a tab.
    static void UstawPozycjeMenu(QAction* Pozycja, bool Wlaczona, const QString& Notka);

    void pmPopup();
    void miPowiaz_PokazClick();
    void miPowiaz_UtworzClick();
    void miPowiazKlasycznaClick();
    void miPowiaz_EdytujClick();
    void bFormulyKsiegowaniaClick();
    void Usupowizania1Click();
    void UsupowizaniaORAZdokumentpowizany1Click();
    void WprowadfakturrczniezplikuXML1Click();

    QTabBar* tc = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QAction *miEdytuj = nullptr, *miPokazPowiazany = nullptr, *miUtworz = nullptr, *miPowiaz = nullptr, *miFormuly = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void odswiezWiersz(TFakturaKSEF* f);
    bool FRefilled = false;
    TWierszeKSEF<TFakturaKSEF> wiersze_{QStringLiteral("Zaznacz fakturę KSEF w tabeli.")};
};

void ZarejestrujOknoArchiwumKSEF();

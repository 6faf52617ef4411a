#pragma once
// "Zaliczki": the advance invoices of the main window's period and text filter with their orders,
// and the advance and final invoices issued for an order.
#include "ui/woxForm.h"

class QMenu;
class TFaZaliczkowa;
class TZamowienie;
class TwoxClickableLabel;
class TwoxGrid;

class TeZaliczki : public TwoxForm {
    Q_OBJECT
public:
    enum { kzLp, kzDokument, kzNumer, kzDataWyst, kzKlient, kzNIP, kzDataZaplaty, kzBrutto, kzVAT, kzNetto, kzNumerZam,
           kzDataZam, kzZamowienieNa, kzNaKwote, kzProcent, kzKoncowa };
    Q_INVOKABLE explicit TeZaliczki(QWidget* owner = nullptr);
    ~TeZaliczki() override;

    Q_INVOKABLE void Refill();
    void bKlasycznaFakturaZaliczkowaClick();
    void Fakturakocowa1Click();
    void ZamowienieIZaliczkaClick();
    void KolejnaZaliczkaClick();
    void PokazZamowienieClick();
    void wykazClick();

    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel *bKlasycznaFakturaZaliczkowa = nullptr, *bKlasycznaFakturaKoncowa = nullptr, *bFakturaKSEF_ZAL = nullptr,
                       *bFakturaKSEF_ROZ = nullptr, *bJakToDziala = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The selected advance invoice and its order; none cancels silently.
    TFaZaliczkowa* wybrana();
    TZamowienie* zamowienie();
    bool gotowe_ = false;
};

#pragma once
// "Rozliczenia i windykacja": the sales invoices of the main window's period grouped by client
// with turnover, arrears, demands and notes; for the chosen client its demands and the dossier of
// invoices and payments with a running balance, and the collective demand, note and correction.
#include "sales/ui/woxSprzedazOknoListy.h"

class QLabel;
class QMenu;
class QTabBar;
class TRozliczenie;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeRozliczenia : public TSprzedazOknoListy {
    Q_OBJECT
public:
    enum { krLp, krNIP, krKlient, krFaktur, krObroty, krZaleglosci, krProcent, krWezwan, krNoty };
    enum { kdLp, kdData, kdDokument, kdNumer, kdKwota, kdSaldo, kdOdsetki };
    Q_INVOKABLE explicit TeRozliczenia(QWidget* owner = nullptr);
    ~TeRozliczenia() override;

    Q_INVOKABLE void Refill() override;
    void sgClick() override;
    void bKalkulatorClick();
    void bWezwanieZbiorczeClick();
    void bNotaZbiorczaClick();
    void bKorektaZbiorcaClick();
    void bWezwanieClick();
    void bNotaClick();
    void wykazfaktur1Click();

    // The rows of the last refill; the window owns them.
    TwoxTempList& Wiersze() { return *wiersze_; }
    TRozliczenie* Klient() const;

    QTabBar* tsJakie = nullptr;
    TwoxGrid *sgWezwania = nullptr, *sgDossier = nullptr;
    QMenu *pm = nullptr, *pmWezwania = nullptr, *pmDossier = nullptr;
    TwoxClickableLabel *bWezwanie = nullptr, *bNota = nullptr, *bKorekta = nullptr, *bKalkulator = nullptr;
    QLabel* lbUwaga = nullptr;

protected:
    TwoxObjectList& ListaWykresu() override;

private:
    void pokazDossier(TRozliczenie* r);
    void zbiorcze(bool nota);
    TwoxTempList* wiersze_ = nullptr;
    TwoxTempList* faktury_ = nullptr;
};

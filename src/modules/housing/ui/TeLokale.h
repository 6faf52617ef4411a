#pragma once
// The module window "Lokale": one tab per community, its premises with their data and account
// figures, and for the selected premises its charges (the embedded charges window), payments
// and applicable fee rates. Premises are added, edited, detached, attached and imported from
// a CSV file here; payments, fee rates, documents and payment demands are made for them.
#include "ui/woxForm.h"

class QCheckBox;
class QMenu;
class QTabBar;
class QTabWidget;
class TLokal;
class TeLokal_Naliczenia;
class TWoxBelkaFiltrujaca;
class TWspolnota;
class TwoxGrid;
class TwoxTempList;

class TeLokale : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeLokale(QWidget* owner = nullptr);
    ~TeLokale() override;

    Q_INVOKABLE void Refill();
    void WypelnijZakladki();
    TWspolnota* Wspolnota() const;
    // The premises of the current row, nullptr without one.
    TLokal* Lokal() const;
    // The premises of the current row; without one the command says so and stops.
    TLokal* WybranyLokal() const;
    void sgClick();
    void WypelnijDolnaZakladke();
    void WypelnijWplaty();
    void WypelnijOplaty();

    void NowyLokal();
    void Zmien();
    void DrukujKarteDanych();
    void KartaOplat();
    void DokumentDlaLokalu();
    void NaliczeniaLokalu();
    void WezwanieDoZaplaty();
    void OdlaczLokal();
    void DolaczLokal();
    void ImportCSV();
    // The import from the chosen file (after the community's check and the file dialog).
    void ImportujPlik(TWspolnota* wspolnota, const QString& plik);
    void NowaWplata();
    void ZmienWplate();
    void DrukujWykazWplat();
    void NowaOplata(bool dlaWspolnoty);
    void ZmienOplate();
    void DrukujWykazOplat();

    QTabBar* tcWspolnota = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QTabWidget* pcL = nullptr;
    QWidget* tsNaliczenia = nullptr;
    TeLokal_Naliczenia* naliczenia = nullptr;
    TWoxBelkaFiltrujaca* belkaWplaty = nullptr;
    TwoxGrid* sgWplaty = nullptr;
    QMenu* pmWplaty = nullptr;
    TwoxGrid* sgO = nullptr;
    QCheckBox* cbTylkoAktywne = nullptr;
    QMenu* pmOplaty = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TwoxTempList* lista_ = nullptr;
    TwoxTempList* wplaty_ = nullptr;
    TwoxTempList* oplaty_ = nullptr;
    bool pokazany_ = false;
};

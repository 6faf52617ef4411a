#pragma once
// The consignment register "Komis" (items taken in within the period; new agreement, edit,
// print, sell on a margin invoice, return) and the agreement window "Umowa komisowa".
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class TKomis;
class TWoxPanelDane;
class TwoxGrid;
class TwoxPropGrid;

class TeKomis_Umowa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKomis_Umowa(QWidget* owner = nullptr);

    void Wczytaj(TKomis* komis);
    void bGotoweClick();
    static bool Edytuj(TKomis& komis);
    TKomis* Komis() const { return komis_; }

    TWoxPanelDane* frame = nullptr;
    // The buyer: the sale on an invoice needs one, and no other window enters it.
    TWoxPanelDane* frameNabywca = nullptr;
    QLineEdit* eNazwa = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TwoxPropGrid* uf = nullptr;

private:
    TKomis* komis_ = nullptr;
};

class TeKomis : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKomis(QWidget* owner = nullptr);

    static std::function<QString()> TekstFiltru;
    static std::function<TDateTime()> DataOd;
    static std::function<TDateTime()> DataDo;

    Q_INVOKABLE void Refill();
    void bNowaClick();
    void bSprzedajClick();
    void bZwrocClick();

    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};

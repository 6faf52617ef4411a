#pragma once
// The module window "Książki": the school library's copies with a state filter; new copies,
// copying, editing, lending, returns, labels and the list print.
#include "warehouse/ui/TeListaOkresu.h"

class QMenu;
class TKsiazka;
class TWoxMenuLabel;

class TeBiblioteka : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeBiblioteka(QWidget* owner = nullptr);

    void bNowaClick();
    void bSkopiujClick();
    void bEdytujClick();
    void bWypozyczClick();
    void bZwrotClick();
    void bNalepkaClick();
    void bWykazClick();

    TWoxMenuLabel* cbStan = nullptr;
    QMenu* pm = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;

private:
    TKsiazka* wybrana();
};

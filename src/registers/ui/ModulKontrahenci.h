#pragma once
// The contractors module window: the contractor store filtered by kind, initial letter,
// group and the main window's filter text, with adding, cloning, editing, deleting and the
// register checks of the current contractor.
#include "ui/woxForm.h"

#include <QColor>
#include <functional>

class QMenu;
class QTabBar;
class TDane;
class TKontrahent;
class TwoxGrid;
class TWoxPanelGrida;

class TeKontrahenci : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKontrahenci(QWidget* owner = nullptr);

    // The filter text; unset, the main window's filter edit.
    static std::function<QString()> TekstFiltru;

    TKontrahent* Wybrany() const;
    Q_INVOKABLE void Refiff();

    void FormShow();
    void bNowyClick();
    void bSklonujClick();
    void lbEdycjaClick();
    void DanepozaKSEF1Click();
    void Grupa1Click();
    void SprawdwykazpodatnikwVAT1Click();
    void SprawdwREGON1Click();
    void Usukontrahenta1Click();
    void bWykazClick();
    void bKontaktClick();
    void bWysiljMailaClick();
    void DrukujStroneAdresowa1Click();
    void Drukujetykietadresow1Click();
    void EdytujTKontrahent1Click();
    void EdytujTKontrahentDane1Click();

    // The texts of a row by column (column 0, the row number, is the grid's).
    static QStringList TekstyWiersza(const TDane& Dane);
    // The background of a cell drawn without any grid state (invalid colour: the grid's own).
    static QColor KolorKomorki(const TDane& Dane, int Col);

    QTabBar* tcRodzaj = nullptr;
    QTabBar* ts = nullptr;
    QTabBar* tcGrupy = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dodaj(TKontrahent* nowy);
    void odswiezWiersz();
    void budujGrupy();
    bool odswiezaj_ = false;
    bool pokazany_ = false;
};

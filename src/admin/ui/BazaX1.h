#pragma once
// "Baza danych": the objects of one X1 store with their stored markers, filtered by text,
// date, errors and the deleted mark; the administrator edits, prints or shows an object as
// XML, restores a deleted one, or marks one deleted in place. Shown modally for one store,
// which the caller has loaded; the window owns neither the store nor its objects.
#include "admin/woxAdministratorX1.h"
#include "store/WoxList.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class T_woxMemo;
class TBazaX1;
class TWoxBelkaFiltrujaca;
class TWoxCommonObject;
class TwoxGrid;

class TeAdministratorX1_BazaX1 : public TwoxForm {
    Q_OBJECT
public:
    explicit TeAdministratorX1_BazaX1(TBazaX1* store, QWidget* owner = nullptr);
    ~TeAdministratorX1_BazaX1() override;

    // Shows the window for Store modally; true only for the OK result, which nothing sets.
    static bool Execute(TBazaX1* store);

    TBazaX1* Baza() const { return store_; }
    TFiltrObiektowX1 Filtr() const;
    void Wypelnij();
    // The object of the grid's current row; nullptr without one.
    TWoxCommonObject* BiezacyObiekt() const;
    const TwoxTempList& Lista() const { return lista_; }
    int WierszyDanych() const;

    void Zmien();
    void PokazListe(int which);
    void PokazXML();
    void Wydruk();
    void OdswiezDane();
    void Przywroc();
    void OznaczJakoUsuniety();
    void PokazWlasciwosci();

    QLineEdit* eFiltr = nullptr;
    QCheckBox* cbBledne = nullptr;
    QCheckBox* cbUsuniete = nullptr;
    QCheckBox* cbObiekt = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QPushButton* bZmien = nullptr;
    QPushButton* bPrzywroc = nullptr;
    QPushButton* bOznacz = nullptr;
    QPushButton* bUsunNaZawsze = nullptr;
    TwoxGrid* sg = nullptr;
    T_woxMemo* uf = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TBazaX1* store_;
    TwoxTempList lista_;
    bool pokazane_ = false;
};

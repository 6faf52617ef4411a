#pragma once
// "Porównaj bazę X1 z SQL": the objects of one loaded X1 store beside the state of their rows
// in table "dane", narrowed to those that need synchronising when asked.
#include "admin/woxBazaX1_SQL_Porownanie.h"
#include "store/WoxList.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLineEdit;
class QTimer;
class T_woxMemo;
class TBazaX1;
class TWoxBelkaFiltrujaca;
class TWoxCommonObject;
class TwoxGrid;

class TeAdministratorX1_BazaX1_PorownanieSQL : public TwoxForm {
    Q_OBJECT
public:
    explicit TeAdministratorX1_BazaX1_PorownanieSQL(TBazaX1* store, QWidget* owner = nullptr);
    ~TeAdministratorX1_BazaX1_PorownanieSQL() override;
    static bool Execute(TBazaX1* store);

    void Wypelnij();
    TWoxCommonObject* BiezacyObiekt() const;
    int WierszyDanych() const;
    void PokazWlasciwosci();
    void Zmien();
    void PokazListe(int which);
    void PokazXML();
    void Wydruk();

    QLineEdit* eFiltr = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QCheckBox* cbSQL = nullptr;
    QCheckBox* cbZnacznik = nullptr;
    QCheckBox* cbObiekt = nullptr;
    QCheckBox* cbDoSynchronizacji = nullptr;
    TwoxGrid* sg = nullptr;
    T_woxMemo* uf = nullptr;
    QTimer* timer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zmiana();
    TBazaX1* store_;
    TwoxTempList lista_;
    qint64 zmiana_ = 0;
    bool pokazane_ = false;
};

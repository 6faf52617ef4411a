#pragma once
// "Weryfikacja i metadane": every GUID of one X1 store with its file markers against the row
// of table "dane", narrowed by period and text; the metadata one marker of the file holds can
// be edited in place.
#include "admin/woxBazaX1_SQL.h"
#include "ui/woxForm.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class T_woxMemo;
class TBazaX1;
class TWoxBaseObject;
class TWoxBelkaFiltrujaca;
class TWoxCheckListBox;
class TwoxGrid;

// The check boxes are kept per user under this key.
extern const QString KluczWeryfikacjiX1;

class TeAdministratorX1_Weryfikacja_Metadane : public TwoxForm {
    Q_OBJECT
public:
    explicit TeAdministratorX1_Weryfikacja_Metadane(TBazaX1* store, QWidget* owner = nullptr);
    ~TeAdministratorX1_Weryfikacja_Metadane() override;
    static bool Execute(TBazaX1* store);

    void Wypelnij();
    void PokazGUID();
    const TWeryfikacjaX1& Wynik() const { return wynik_; }
    // The marker of the grid's current row; nullptr for the extra row or none.
    const TZnacznik* ZnacznikWiersza() const;
    void PokazSzczegoly();
    void PokazXML();
    void Wydruk();
    void DrukujTabele();
    void EdytujMetadane();

    QLineEdit* eGUID = nullptr;
    QLineEdit* eFiltr = nullptr;
    QCheckBox* cbPominZgodne = nullptr;
    TWoxCheckListBox* lbGUIDy = nullptr;
    QLabel* lbCzas = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QCheckBox* cbZnacznik = nullptr;
    QCheckBox* cbDane = nullptr;
    TwoxGrid* sg = nullptr;
    T_woxMemo* mSzczegoly = nullptr;
    QTimer* timer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zmiana();
    TBazaX1* store_;
    TWeryfikacjaX1 wynik_;
    QList<int> pozycje_;              // check-list item → entry
    TZnacznikArray wiersze_;          // grid row → marker (empty for the extra row)
    QHash<const TWoxBaseObject*, int> obiektyWierszy_;
    qint64 zmiana_ = 0;
    bool pokazane_ = false;
};

#pragma once
// "Obiekt" in its least form: one record's fields as a read-only list, for the show-object
// action of every stored record ("Zobacz obiekt"), until the full object window with its
// print picture, status and chronology takes this place.
#include "ui/woxForm.h"

class QCheckBox;
class T_woxMemo;
class TWoxCommonObject;

// The record's fields as the list shows them: one "name in words:<TAB>value" line each;
// without Puste empty values and false yes/no values are left out.
QString TekstPolObiektu(const TWoxCommonObject& object, bool puste);

class TePodgladObiektu : public TwoxForm {
    Q_OBJECT
public:
    explicit TePodgladObiektu(TWoxCommonObject* object, QWidget* owner = nullptr);

    // Shows Object modally; false at once without one.
    static bool Pokaz(TWoxCommonObject* object);

    void WypelnijPola();

    QCheckBox* cbPusteTez = nullptr;
    T_woxMemo* pola = nullptr;

private:
    TWoxCommonObject* object_;
};

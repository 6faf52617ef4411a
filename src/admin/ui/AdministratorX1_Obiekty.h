#pragma once
// "AdministratorX1 - Zarejestrowane obiekty": the class registry with the stores of each
// class, shown modally from the administration menu in debug mode.
#include "admin/woxAdministratorX1_Obiekty.h"
#include "ui/woxForm.h"

#include <QHash>

class TWoxBaseObject;
class TwoxGrid;

class TeAdministratorX1_Obiekty : public TwoxForm {
    Q_OBJECT
public:
    explicit TeAdministratorX1_Obiekty(QWidget* owner = nullptr);
    ~TeAdministratorX1_Obiekty() override;

    void Wypelnij();
    const QList<TKlasaX1>& Klasy() const { return klasy_; }

    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<TKlasaX1> klasy_;
    QHash<const TWoxBaseObject*, int> wiersze_;
    bool pokazane_ = false;
};

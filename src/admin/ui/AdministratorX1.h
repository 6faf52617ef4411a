#pragma once
// "Administrator": every X1 store of the program with its file, size and state, narrowed by
// three check boxes kept per user; it opens the store window of the chosen store, refreshes a
// store's diagnostics and compacts it. A module window; it owns none of the stores.
#include "admin/woxAdministratorX1.h"
#include "ui/woxForm.h"

#include <QHash>

class QCheckBox;
class QPushButton;
class QMenu;
class QTimer;
class T_woxMemo;
class TBazaX1;
class TWoxBaseObject;
class TwoxGrid;

class TeAdministratorX1 : public TwoxForm {
    Q_OBJECT
public:
    explicit TeAdministratorX1(QWidget* owner = nullptr);
    ~TeAdministratorX1() override;

    void Wypelnij();
    // The store of the grid's current row; nullptr without one.
    TBazaX1* WybranaBaza() const;
    const QList<TPozycjaBazyX1>& Bazy() const { return bazy_; }
    // Shows the chosen store's diagnostics and whether it asks for compaction.
    void PokazInformacje();

    void PokazZawartosc();
    void OdswiezInformacje();
    void Kompaktuj();
    void Analiza();
    void Weryfikacja();
    void Porownanie();
    void UstawHaslo();
    void SprawdzZawartosc();
    void EksportXML();
    void EksportJSON();

    QCheckBox* cbUkryjNieWczytane = nullptr;
    QCheckBox* cbUkryjPuste = nullptr;
    QCheckBox* cbPokazArchiwa = nullptr;
    QPushButton* bKompaktuj = nullptr;
    TwoxGrid* sg = nullptr;
    T_woxMemo* mInfo = nullptr;
    QMenu* pm = nullptr;
    QTimer* timer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zmianaFiltra();

    QList<TPozycjaBazyX1> bazy_;
    QHash<const TWoxBaseObject*, int> wiersze_;
    qint64 zmiana_ = 0;
    bool pokazane_ = false;
};

#pragma once
// "Logi programu": the program's daily log files within the main window's period, and the
// text of the chosen one. A module window.
#include "admin/woxLogi.h"
#include "ui/woxForm.h"

#include <QHash>

class QLabel;
class QWidget;
class T_woxMemo;
class TWoxBaseObject;
class TwoxGrid;

class TeLogi : public TwoxForm {
    Q_OBJECT
public:
    explicit TeLogi(QWidget* owner = nullptr);
    ~TeLogi() override;

    // Reached by name as well: the main window refills its active tab when its period changes.
    Q_INVOKABLE void Refill();
    // The file of the current row goes to PokazLog.
    void WybierzWiersz();
    // Shows a file's text; the file already shown is not read again; empty hides the panel.
    void PokazLog(const QString& file);
    const TListaLogow& Lista() const { return lista_; }
    QString Pokazany() const { return pokazany_; }
    // How many times a file was read into the memo.
    int Wczytan() const { return wczytan_; }

    QLabel* lbInfo = nullptr;
    TwoxGrid* sg = nullptr;
    QWidget* pLog = nullptr;
    QLabel* lbOpis = nullptr;
    T_woxMemo* mLog = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TListaLogow lista_;
    QHash<const TWoxBaseObject*, int> wiersze_;
    QString pokazany_;
    bool pokazane_ = false;
    int wczytan_ = 0;
};

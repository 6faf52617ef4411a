#pragma once
// The backups of the first backup folder for a period, and unpacking one into an empty folder.
#include "admin/woxKopiaZapasowa.h"
#include "ui/woxForm.h"
#include "ui/woxGrid.h"

class QLabel;
class QMenu;
class TWoxBelkaFiltrujaca;

class TeKopieZapasowe : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKopieZapasowe(QWidget* owner = nullptr);
    ~TeKopieZapasowe() override;

    void FormShow();
    void belkaRChange();
    void Wypakujdofolderu1Click();
    // The entries shown, in grid order.
    const QList<TKopia*>& Kopie() const { return kopie_; }
    QString Folder() const { return folder_; }

    TWoxBelkaFiltrujaca* belkaR = nullptr;
    QLabel* lbInfo = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wypelnij();
    QList<TKopia*> kopie_;
    TwoxGridObjects lista_;
    QString folder_;
    bool wypelniona_ = false;
    bool wypelnianie_ = false;
};

#pragma once
// The backups of the first backup folder for a period, unpacking one into a folder, and
// restoring a set into a new identity or into the open one.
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
    // The backup set of the current row put into a new identity, or in place of the open one's
    // data once the program has closed (it then starts again in it).
    void OdtworzWNowejClick();
    void OdtworzWBiezacejClick();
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
    // The current row's archive (an error when there is none), and the password of a
    // protected set asked for (false: cancelled).
    TKopia* wybranaKopia();
    bool hasloKopii(bool zaszyfrowana, QString& haslo);
    QList<TKopia*> kopie_;
    TwoxGridObjects lista_;
    QString folder_;
    bool wypelniona_ = false;
    bool wypelnianie_ = false;
};

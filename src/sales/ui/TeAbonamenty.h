#pragma once
// "Abonamenty": the subscriptions by tab (all, active, due, ending, not active, KSeF, outside
// KSeF) and the main window's filter text, with new, edit, clone, contact data, the batch
// invoicing run and the prints.
#include "ui/woxForm.h"

class QMenu;
class QTabBar;
class TAbonament;
class TwoxButton;
class TwoxGrid;

class TeAbonamenty : public TwoxForm {
    Q_OBJECT
public:
    enum { kLp, kNumer, kData, kStatus, kKlient, kNip, kKraj, kKSEF, kNetto, kBrutto, kFaktura, kZDnia, kOkresDo, kKolejna,
           kNastepnaDo };
    Q_INVOKABLE explicit TeAbonamenty(QWidget* owner = nullptr);
    ~TeAbonamenty() override;

    Q_INVOKABLE void Refiff();
    void bNowyAbonamentClick();
    void bEdytujClick();
    void bSklonujClick();
    void bKontaktClick();
    void bFakturujWszystkoClick();
    void DrukujClick();
    void DrukujWykazClick();
    void GetStanModulu(TPodsumowanieModulu& rec) override;
    // The candidates of the batch run: the due subscriptions of the selected rows, else the
    // current row's subscription.
    QList<TAbonament*> KandydaciDoFakturowania() const;

    QTabBar* tsJakie = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxButton *bNowyAbonament = nullptr, *bEdytuj = nullptr, *bSklonuj = nullptr, *bKontakt = nullptr,
               *bFakturujWszystko = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

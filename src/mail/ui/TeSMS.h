#pragma once
// The SMS module ("SMS"): sends one SMS at a time through the gateway with the stored codes,
// shows the chosen day's log of every attempt, asks the gateway for the state of a sent one
// and exports the day's rows as CSV. The rows are rebuilt from the day's file on every show
// and every change of the day; the window keeps nothing else.
#include "mail/Smeskom.h"
#include "ui/woxForm.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <functional>

class QMenu;
class QPushButton;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class TWoxBaseObject;

// Asks for the gateway's login, password and address; True when confirmed. Also the main
// window's "Ustawienia SMS...".
bool UstawieniaBramkiSMS();

class TeSMS : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSMS(QWidget* owner = nullptr);

    QDate Dzien();
    const QList<TWierszSMS>& Wiersze() const { return wiersze_; }
    // The row under the cursor, nullptr without rows.
    const TWierszSMS* WybranyWiersz() const;

    void FormShow();
    void Odswiez();
    void bWyslijSMSClick();
    void belkaChange();
    void bEksportClick();
    void UstawieniaSMS1Click();
    void bStatusClick();

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton* bWyslijSMS = nullptr;
    QPushButton* bStatus = nullptr;
    QPushButton* bUstawienia = nullptr;
    QPushButton* bWiecej = nullptr;
    QPushButton* bEksport = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ustawStatus();
    int indeksWiersza(const TWoxBaseObject* obj);
    QList<TWierszSMS> wiersze_;
    QHash<const TWoxBaseObject*, int> indeksy_;
};

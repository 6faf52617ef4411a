#pragma once
// The window "Check-in: Przyjazd gościa": the reservation's summary, the arrival, wake-up and
// breakfast times and the meal wishes of a guest who arrives; "Gotowe" marks the reservation
// realised and registers the customer as a guest of the stay. Also the pick of today's
// arrivals and departures the front desk starts from.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class TRezerwacja;
class TWoxPanelDane;
class TwoxEdit;
class TwoxTimeEdit;

class TeCheckIn : public TwoxForm {
    Q_OBJECT
public:
    explicit TeCheckIn(TRezerwacja* rezerwacja, QWidget* owner = nullptr);
    // The window register's way: without a reservation it closes at once.
    Q_INVOKABLE explicit TeCheckIn(QWidget* owner = nullptr);
    static bool Pokaz(TRezerwacja& rezerwacja);

    // The greeting at a moment for a hotel day starting at dobaOd (HHMM).
    static QString Powitanie(TDateTime teraz, int dobaOd);

    void FormShow();
    void Zastosuj();
    void bGotoweClick();
    void lbRezClick();
    // The summary as written, before it is shown.
    QString Info() const { return info_; }

    QPushButton* lbRez = nullptr;
    QTextBrowser* lbInfo = nullptr;
    TWoxPanelDane* frame_Kontrahent = nullptr;
    TwoxTimeEdit *eGodzinaPrzyjazdu = nullptr, *eGodzinaBudzenia = nullptr, *eGodzinaSniadania = nullptr;
    TwoxEdit* eUwagaDoPosilkow = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QCheckBox* cbMelduj = nullptr;
    QPushButton* bGotowe = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void podsumowanie();
    TRezerwacja* r_ = nullptr;
    QString info_;
    bool pokazane_ = false;
};

// The check-in of a reservation; without one the user first picks one of today's arrivals.
// True when the window closed with OK.
bool ZameldujGoscia(TRezerwacja* rezerwacja);
// The pick among today's arrivals that are neither realised nor cancelled; none: an error.
TRezerwacja* WybierzPrzyjazdDzis();
// The pick among today's departures that are realised and not closed; none: an error.
TRezerwacja* WybierzWyjazdDzis();
// A summary written line by line ("label:|value" lines) as the HTML of a read-only memo.
QString HotelInfoHtml(const QString& tekst);

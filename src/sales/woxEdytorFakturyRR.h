#pragma once
// What the RR invoice editor decides without a window: the farmer's lines at the flat-rate
// refund, the payment panel's dates and visibility, and "Gotowe" with drafts, the number, the
// payment at issue and the stock update.
#include "core/woxTypes.h"

#include <QPair>
#include <QString>

class TFakturaRR;
class TTowar;

// The flat-rate refund (ZZP) every line of an RR invoice carries.
Currency StawkaZZP();

// A new line at the ZZP rate with the CN code and name given, appended without its editor and
// then edited; a refused editor takes it out again. The line or nullptr. Given odmowiona, a
// refused line stays and is returned with the flag set: the caller removes it after asking.
TTowar* DodajPozycjeRR(TFakturaRR& dokument, const QString& cn, const QString& nazwa, bool* odmowiona = nullptr);
// The entry "code=name" of the produce list as its code and name.
QPair<QString, QString> RozdzielPlodRolny(const QString& wpis);

// The payment panel of a new RR invoice.
struct TPlatnoscRR {
    bool Pokazana = false;
    bool Zaplacono = false;
    TDateTime DataZaplaty = 0;
    TDateTime Termin = 0;
    int Dni = 0;
    QString Forma;
    QString Konto;
};
// Days typed by the user: negative means paid today (due and paid today); otherwise the due date
// is the issue date (today without one) plus the days, and not paid.
void UstawDniRR(TPlatnoscRR& p, TDateTime dataWystawienia, int dni);
// Due date typed by the user: the whole days from the issue date (or today).
int DniDoTerminuRR(TDateTime dataWystawienia, TDateTime termin);
// "zapłacono" ticked: paid today; unticked: no payment date.
void UstawZaplaconoRR(TPlatnoscRR& p, bool zaplacono);
// The account and the bank are shown for an unpaid transfer only.
bool KontoWidoczneRR(const TPlatnoscRR& p);

// "Gotowe": brudnopisPrzed is the draft state the document had when the window opened, brudnopis
// the box. False when the user stopped at a question; a payment on a draft is refused with the
// error box.
bool ZakonczFaktureRR(TFakturaRR& dokument, bool nowy, bool brudnopisPrzed, bool brudnopis, const TPlatnoscRR& platnosc);

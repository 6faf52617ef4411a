#pragma once
// What the two correction dialogs of a KSeF invoice decide without a window: the checks before
// choosing a mode, the mode chosen by the tick boxes, the differences a correction's line shows,
// and storing the correction; and the send-status dialog's writing back of the marks.
#include "core/woxTypes.h"

#include <QString>

class TFaktura;
class TKorekta;
class TTowar;
struct TTrybKorektyRes;

// Asks before another correction of a corrected invoice and refuses corrections, advance and
// order invoices; false when the user declined (the refusals raise with the error box).
bool SprawdzDoKorektyKSEF(TFaktura& faktura);
// The mode of the ticked boxes (1 before 2 before 3) with the reason; the refusals of the first
// dialog raise with the error box.
void UstalTrybKorekty(const QString& powod, bool typ1, bool typ2, bool bezTypu, TTrybKorektyRes& wynik);

// The columns "ilość", "cena jedn." and "rabat kw." of a correction's line: after minus before,
// or "=" when they are equal.
struct TRoznicaPozycjiKorekty {
    QString Ilosc, Cena, Rabat;
};
TRoznicaPozycjiKorekty RoznicaPozycjiKorekty(const TTowar& pozycja);

// "Wystaw korektę": the FA(3) check and its question, the next number and the sending mark for
// one dated today, then the invoice store. False when the user stopped at the question.
bool ZapiszKorekteKSEF(TKorekta& korekta);

// The send-status dialog's values and their writing into the invoice (the caller stores it).
struct TStatusWysylkiKSEF {
    bool Zablokowana = false;
    bool TrzebaWyslac = false;
    bool WyslanaRecznie = false;
    TDateTime Wysylka = 0;
    QString NumerRefSesji;
    QString NumerKSEF;
    TDateTime NadanieNumeru = 0;
};
TStatusWysylkiKSEF CzytajStatusWysylki(const TFaktura& faktura);
void ZapiszStatusWysylki(TFaktura& faktura, const TStatusWysylkiKSEF& status);

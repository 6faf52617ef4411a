/*
 * Answers questions about lateness and interest from three values of a document: the amount due,
 * the due date and the payment date. The day counts all go through DniMiedzy, and a due date of 0
 * means that none was set. The interest rate work, the windows and the cash receipt are reached
 * through RegulyDokumentowHooks, where an unset hook gives zero or false.
 */
#include "documents/woxNaleznosciFaktury.h"

#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxRegulyDokumentow.h"

#include <algorithm>
#include <cmath>

// Both dates are floored before subtracting, so 45000.9 to 45001.1 is 1 day although only 0.2 of a
// day passed.
int DniMiedzy(TDateTime od, TDateTime doDnia) { return int(std::floor(doDnia)) - int(std::floor(od)); }

bool TFaktura::Przeterminowana() const
{
    // A document due today gives 0 days and is not overdue yet; it becomes so tomorrow.
    return DoZaplaty() > Currency() && TerminPlatnosci() != 0 && DniMiedzy(TerminPlatnosci(), Date()) > 0;
}

Currency TFaktura::Zaleglosc() const
{
    // Without a due date the amount counts as owed already.
    return DniMiedzy(TerminPlatnosci(), Date()) > 0 ? DoZaplaty() : Currency();
}

bool TFaktura::OplaconaPoTerminie() const
{
    // An unset payment date is 0, which lies far before the due date, so the difference is
    // negative and the result false.
    return TerminPlatnosci() != 0 && DniMiedzy(TerminPlatnosci(), DataZaplaty()) > 0;
}

int TFaktura::DniOpoznienia() const
{
    if (TerminPlatnosci() == 0)
        return 0;
    // While anything is due the delay grows up to today; once settled it is fixed by the payment
    // date. Due on the 10th and paid on the 14th gives 4, paid on the 8th gives -2, raised to 0.
    if (!DoZaplaty().isZero())
        return std::max(0, DniMiedzy(TerminPlatnosci(), Date()));
    if (DataZaplaty() == 0)
        return 0;
    return std::max(0, DniMiedzy(TerminPlatnosci(), DataZaplaty()));
}

Currency TFaktura::OdsetkiZaZwloke() const
{
    if (NieNaliczajOdsetekZaZwloke() || !RegulyDokumentowHooks.OdsetkiFaktury)
        return Currency();
    return RegulyDokumentowHooks.OdsetkiFaktury(OdsetkiCywilne() ? OdsetkiUstawoweCywilne : OdsetkiWTransakcjachHandlowych,
                                                *ja2());
}

Currency TFaktura::RazemDoZaplaty() const { return DoZaplaty() + OdsetkiZaZwloke(); }

bool TFaktura::EdytujWplaty()
{
    if (Brudnopis())
        MsgErrorAbortJoin({QStringLiteral("Nie można rozliczyć zapłaty."), QStringLiteral("\r\n"),
                           QStringLiteral("Faktura jest brudnopisem, czyli nie została jeszcze wystawiona.")});
    // Reached only if the message above does not return; the payments are refreshed before the
    // window shows them.
    OdswiezWplaty();
    return RegulyDokumentowHooks.OknoWplat && RegulyDokumentowHooks.OknoWplat(*this);
}

bool TFaktura::EdytujProsto()
{
    // Only documents with a KSeF number or imported from KSeF ask first; a refusal ends in
    // AbortMsg.
    if ((!NumerFakturyKSEF().isEmpty() || ImportKSEF()) &&
        !MsgAskJoin({QStringLiteral("Faktury KSEF nie podlegają edycji. Na pewno chcesz coś edytować tutaj?"), QStringLiteral("\r\n"),
                     QStringLiteral("Faktura oznaczona numerem KSEF albo importowana z KSEF zostaje na 10 lat w KSEF."),
                     QStringLiteral("\r\n"),
                     QStringLiteral("Jakiekolwiek zmiany czy poprawki itp. wymagają wystawienia faktury korygującej."),
                     QStringLiteral("\r\n"),
                     QStringLiteral("Aby wystawić fakturę korygującą do wcześniej wystawionej faktury, przejdź do modułu Aplikacja "
                                    "Podatnika.")}))
        AbortMsg();
    const auto& okno = JestKSEFowa() ? RegulyDokumentowHooks.OknoFakturyKSEF : RegulyDokumentowHooks.OknoFakturyKlasycznej;
    return okno && okno(*this);
}

bool TFaktura::EdytujFormulyKsiegowania()
{
    return RegulyDokumentowHooks.OknoFormulKsiegowania && RegulyDokumentowHooks.OknoFormulKsiegowania(*this);
}

bool TFaktura::WystawKP(Currency kwota)
{
    // Nothing to receive, so no receipt and no message.
    if (kwota.isZero())
        return false;
    if (!RegulyDokumentowHooks.WystawKP) {
        MsgInfo(QStringLiteral("Nie mogę wystawić dowodu KP: moduł kasy nie jest dostępny."));
        return false;
    }
    return RegulyDokumentowHooks.WystawKP(*this, kwota);
}

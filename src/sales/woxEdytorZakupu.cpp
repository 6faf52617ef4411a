/*
 * Decides what the purchase and cost editors show and how they finish a document. Both finishing
 * functions first settle the number, then run the document's own check through one shared
 * question, and go on only when it passes or the user accepts the listed problems. The purchase
 * path ends with the stock update, the cost path with filling in missing payment dates.
 */
#include "sales/woxEdytorZakupu.h"

#include "core/woxDefs.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "registers/algoKSEF.h"
#include "store/Wox_dm.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

namespace {

const QString crlfZakupu = QStringLiteral("\r\n");

// The document's own check and, when it lists problems, the question with the list.
bool zakupSprawdzony(TFaktura& dokument, const QString& pytanie)
{
    TSprawdzenie spr;
    dokument.SprawdzPoprawnosc(spr);
    return spr.Ok || MsgAskJoin({pytanie, crlfZakupu, spr.Powod});
}

} // namespace

TKolumnyKwotZakupu KolumnyKwotZakupu(bool cenyBrutto, bool vatDlaPozycji)
{
    // VAT per line needs all three columns. Without it one column is left: gross when prices are
    // gross, net otherwise.
    TKolumnyKwotZakupu k;
    k.VAT = vatDlaPozycji;
    k.Netto = !(cenyBrutto && !vatDlaPozycji);
    k.Brutto = cenyBrutto || vatDlaPozycji;
    return k;
}

TFakturaKSEF* SzukajFakturyKSEF(const QString& numer)
{
    const QString n = numer.trimmed();
    // Malformed text returns quietly, so the error box is kept for a well-formed number that finds
    // no record.
    if (n.isEmpty() || !PoprawnyNumerKSEF(n))
        return nullptr;
    TFakturaKSEF* f = ZnajdzFaktureKSEFWgNumeru(n);
    if (!f)
        MsgErrorAbortJoin({QStringLiteral("Nie znajduję faktury KSEF o takim numerze."), crlfZakupu, n});
    return f;
}

bool NumerObcyDoPoprawy(const QString& numer)
{
    if (numer.isEmpty() || numer.contains(QLatin1Char(':')))
        return true;
    // A space is accepted only in numbers starting with F or f: "FV 12" passes, "12 A" is
    // highlighted.
    if (numer.contains(QLatin1Char(' ')) && !numer.startsWith(QLatin1Char('F'), Qt::CaseInsensitive))
        return true;
    if (numer.contains(QLatin1Char('#')) || numer.contains(QStringLiteral("ORYGINAŁ")))
        return true;
    for (const char* p : {"nr", "numer", "rachunku", "rej"})
        if (numer.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

bool ZakonczZakup(TFaZakupowa& dokument, bool nowy)
{
    // A number typed by the user is kept. It is set before the check, so it stays on the document
    // when the user declines.
    if (nowy && dokument.Numer().isEmpty())
        dokument.SetNumer(dokument.KolejnyNumer());
    if (!zakupSprawdzony(dokument, QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę zakupową?")))
        return false;
    dokument.AktualizujStany();
    return true;
}

bool ZakonczKoszt(TFaKosztowa& dokument, bool nowy)
{
    // the cost series numbers every new document; a number typed in for it is not kept
    if (nowy)
        dokument.SetNumer(dokument.KolejnyNumer());
    if (!zakupSprawdzony(dokument, QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę kosztową?")))
        return false;
    // The order matters: the payment date falls back on the due date, which may just have been
    // taken from the issue date. With issue day 45000 and both others zero, both become 45000.
    if (dokument.Rozliczona()) {
        if (dokument.TerminPlatnosci() == 0)
            dokument.SetTerminPlatnosci(dokument.DataWystawienia());
        if (dokument.DataZaplaty() == 0)
            dokument.SetDataZaplaty(dokument.TerminPlatnosci());
    }
    return true;
}

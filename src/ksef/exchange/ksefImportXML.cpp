/*
 * Four checks run in turn, and the first that fails stops the import with its reason.
 */
#include "ksef/exchange/ksefImportXML.h"

#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "registers/algoKSEF.h"

void SprawdzNumerImportuKSEF(const TMetadaneFakturyRec& Rec, const QString& NumerKSEF, TDateTime DataNadania)
{
    if (!Rec.OK)
        MsgErrorAbortJoin({QStringLiteral("Potrzebne są pełne metadane. Odczytaj je, jeśli wkleiłeś dobry XML.")});
    if (!PoprawnyNumerKSEF(NumerKSEF))
        MsgErrorAbortJoin({QStringLiteral("Trzeba podać prawidłowy numer KSEF!")});
    // The empty test is needed because every string contains an empty one, so a missing NIP would
    // otherwise match.
    if (Rec.Metadane.NipSprzedawcy.isEmpty() || !NumerKSEF.contains(Rec.Metadane.NipSprzedawcy, Qt::CaseSensitive))
        MsgErrorAbortJoin({QStringLiteral("Numer KSEF nie pasuje do faktury KSEF!")});
    // A date of 2024-03-05 must appear in the number as 20240305.
    if (DataNadania == 0 || !NumerKSEF.contains(DateTimeToQDate(DataNadania).toString(QStringLiteral("yyyyMMdd"))))
        MsgErrorAbortJoin({QStringLiteral("Numer KSEF nie pasuje do daty nadania numeru!")});
}

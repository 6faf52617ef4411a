#include "ksef/exchange/ksefImportXML.h"

#include "core/woxDefs.h"
#include "core/woxJson.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "registers/algoKSEF.h"

void MetadaneZJSONKSEF(const QString& Json, TMetadaneFakturyRec& Rec)
{
    Rec = TMetadaneFakturyRec();
    try {
        // The same reader as KSeF's answers: the one object as the only item of a query answer.
        const TwoxJson obj = TwoxJson::Parse(Json.trimmed().toUtf8());
        if (!obj.IsObject())
            throw Exception(QStringLiteral("To nie jest obiekt metadanych jednej faktury."));
        TWoxStrings linie;
        JsonTextToLines(QByteArray("{\"invoices\":[") + Json.trimmed().toUtf8() + QByteArray("]}"), linie);
        TMetaFaktury odpowiedz;
        odpowiedz.WczytajOdpowiedz(linie.Lines());
        if (odpowiedz.Ile() != 1)
            throw Exception(QStringLiteral("To nie jest obiekt metadanych jednej faktury."));
        odpowiedz.Wiersz(0)->GetMetadane(Rec.Metadane);
        if (Rec.Metadane.NipSprzedawcy.isEmpty() || Rec.Metadane.NumerFa.isEmpty())
            throw Exception(QStringLiteral("W metadanych brakuje NIP sprzedawcy albo numeru faktury."));
        Rec.TypFaktury = Rec.Metadane.TypFaktury;
        Rec.OK = true;
    } catch (const std::exception& e) {
        Rec = TMetadaneFakturyRec();
        Rec.Blad = QString::fromUtf8(e.what());
    }
}

void SprawdzNumerImportuKSEF(const TMetadaneFakturyRec& Rec, const QString& NumerKSEF, TDateTime DataNadania)
{
    if (!Rec.OK)
        MsgErrorAbortJoin({QStringLiteral("Potrzebne są pełne metadane. Odczytaj je, jeśli wkleiłeś dobry XML.")});
    if (!PoprawnyNumerKSEF(NumerKSEF))
        MsgErrorAbortJoin({QStringLiteral("Trzeba podać prawidłowy numer KSEF!")});
    if (Rec.Metadane.NipSprzedawcy.isEmpty() || !NumerKSEF.contains(Rec.Metadane.NipSprzedawcy, Qt::CaseSensitive))
        MsgErrorAbortJoin({QStringLiteral("Numer KSEF nie pasuje do faktury KSEF!")});
    if (DataNadania == 0 || !NumerKSEF.contains(DateTimeToQDate(DataNadania).toString(QStringLiteral("yyyyMMdd"))))
        MsgErrorAbortJoin({QStringLiteral("Numer KSEF nie pasuje do daty nadania numeru!")});
}

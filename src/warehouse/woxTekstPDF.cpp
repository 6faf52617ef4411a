/*
 * Wraps the PDF module for callers that want results instead of success flags. Each function
 * passes the module an output variable and an error text, and a false result becomes an exception
 * carrying that text.
 */
#include "warehouse/woxTekstPDF.h"

#include "core/woxModulPlikowPdf.h"
#include "core/woxTypes.h"

namespace {

IwoxPlikiPdf& plikiPdf()
{
    QString blad;
    IwoxPlikiPdf* m = ModulPlikowPdf(&blad);
    if (!m)
        throw Exception(blad + QStringLiteral(" Tekst pliku PDF nie może być odczytany."));
    return *m;
}

// blad is taken by reference, so it is read after the module call in the first argument has filled
// it.
void sprawdz(bool ok, const QString& blad)
{
    if (!ok)
        throw Exception(blad);
}

} // namespace

QStringList TekstyStronPDF(const QString& plik)
{
    QStringList strony;
    QString blad;
    sprawdz(plikiPdf().TekstyStron(plik, strony, blad), blad);
    return strony;
}

int LiczbaStronPDF(const QString& plik)
{
    int liczba = 0;
    QString blad;
    sprawdz(plikiPdf().LiczbaStron(plik, liczba, blad), blad);
    return liczba;
}

QSizeF RozmiarStronyPDF(const QString& plik, int strona)
{
    QSizeF rozmiar;
    QString blad;
    sprawdz(plikiPdf().RozmiarStrony(plik, strona, rozmiar, blad), blad);
    return rozmiar;
}

QString TekstWProstokaciePDF(const QString& plik, int strona, const QRectF& prostokat)
{
    QString tekst;
    QString blad;
    sprawdz(plikiPdf().TekstWProstokacie(plik, strona, prostokat, tekst, blad), blad);
    return tekst;
}

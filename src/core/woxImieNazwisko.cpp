/*
 * Gives a party record's first and last name, cutting them out of its Firma() text when both are
 * blank; ImieINazwiskoOsoby decides, and the other two functions join or store its result.
 */
#include "core/woxImieNazwisko.h"

#include "core/woxDane.h"
#include "core/woxJoin.h"

void ImieINazwiskoOsoby(const TDane* d, QString& imie, QString& nazwisko)
{
    imie.clear();
    nazwisko.clear();
    if (!d)
        return;
    imie = d->Imie().trimmed();
    nazwisko = d->Nazwisko().trimmed();
    if (!imie.isEmpty() || !nazwisko.isEmpty())
        return;
    // Collapsed spacing makes the last space a real word break: "Jan  Maria Nowak" gives "Jan
    // Maria" and "Nowak", and a lone word becomes the last name.
    const QString nazwa = d->Firma().simplified();
    const int spacja = int(nazwa.lastIndexOf(QLatin1Char(' ')));
    if (spacja < 0) {
        nazwisko = nazwa;
        return;
    }
    imie = nazwa.left(spacja);
    nazwisko = nazwa.mid(spacja + 1);
}

QString ImieNazwiskoOsoby(const TDane* d)
{
    QString imie, nazwisko;
    ImieINazwiskoOsoby(d, imie, nazwisko);
    return JoinTwo(imie, nazwisko, QStringLiteral(" "));
}

void UzupelnijImieINazwisko(TDane* d)
{
    if (!d || !d->Imie().trimmed().isEmpty() || !d->Nazwisko().trimmed().isEmpty())
        return;
    QString imie, nazwisko;
    ImieINazwiskoOsoby(d, imie, nazwisko);
    d->SetImie(imie);
    d->SetNazwisko(nazwisko);
}

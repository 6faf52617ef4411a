/*
 * Turns a trip record into the texts and table rows of two printed documents, the trip order and
 * the trip settlement. Each print function checks the trip and the print hook, fetches the issuer
 * from the default user, has a TWydrukDelegacji filled, and passes its rows, task title and
 * ordered texts to the hook. Both documents share one block about the traveller, so a change to it
 * shows in both. Amounts are read as they stand in the record, except the journeys total, which is
 * added up again here; the settlement therefore has to be computed and written to the record
 * before it is printed.
 */
#include "staff/woxWydrukDelegacji.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxSlownie.h"
#include "registers/woxUzytkownik.h"
#include "staff/wox_dm_Delegacje.h"

#include <cmath>

namespace {

// Eleven placeholders, filled by position from wdelArgumentyOsoby: the seventh is the %d for the
// number of days, the rest are texts. Adding, removing or moving one here needs the same change in
// that list.
const QString wdelOsoba = QStringLiteral(
    "<opisfont>delegowany:<br><textfont><b>%s %s</b>  %s<br>do: <b>%s</b><br>na okres od: <b>%s</b><br>do: <b>%s</b> (%d dni "
    "łącznie)<br><opisfont>cel wyjazdu służbowego:<br><textfont><b>%s</b><br>środki lokomocji: %s<br><opisfont><right>Podpis "
    "delegującego:<br><textfont><i>%s %s</i><br><left><br>");

// A missing person gives an empty text, so a document without a worker or an issuer still prints,
// with those places left blank.
QString wdelImie(const TDane* d) { return d ? d->Imie() : QString(); }
QString wdelNazwisko(const TDane* d) { return d ? d->Nazwisko() : QString(); }

QVariantList wdelArgumentyOsoby(const TDelegacja& d, const TDane* wystawca)
{
    const TDane* p = d.Pracownik();
    // Both end days count and the time of day is dropped by floor: 10 March 22:00 to 12 March
    // 04:00 gives 12 - 10 + 1 = 3 days.
    const int dni = int(std::floor(d.TerminDo()) - std::floor(d.TerminOd())) + 1;
    return {wdelImie(p), wdelNazwisko(p), d.Stanowisko(), d.MiejsceDelegowania(), LongDateText(d.TerminOd()),
            LongDateText(d.TerminDo()), dni, d.CelDelegowania(), d.SrodekTransportu(), wdelImie(wystawca), wdelNazwisko(wystawca)};
}

QString wdelWystawcaHtml(const TDane* wystawca) { return wystawca ? DaneKrotkoHtml(wystawca) : QString(); }

// The two leading separators leave the first two cells empty, which puts the label in the third
// column and the amount in the fourth, under the journey costs.
QString wdelWiersz(const QString& podpis, const QString& kwota)
{
    return QStringLiteral("||<p align=\"alRight\">") + podpis + QStringLiteral("|<right>") + kwota;
}

const TDane* wdelWystawca()
{
    // The result may be null, either because there is no default user or because that user has no
    // party data; the functions that take the issuer accept null.
    TUzytkownik* u = DomyslnyUzytkownik();
    return u ? u->Dane() : nullptr;
}

} // namespace

QStringList TWydrukDelegacji::Teksty() const
{
    // The title has no position of its own in the list, so it is joined in front of the header.
    // The settlement sets one; the order leaves it empty and its header goes out unchanged,
    // without a leading line break.
    const QString naglowek = Tytul.isEmpty() ? Naglowek : Tytul + QStringLiteral("<br>") + Naglowek;
    // The position in this list decides where a part is printed, so an unused part has to stay as
    // an empty text instead of being dropped.
    return {QString(), naglowek, Dodatkowa, Glowna, MiejsceIData, Zaliczka, Zamkniecie};
}

TWydrukDelegacji PolecenieWyjazdu(const TDelegacja& d, const TDane* wystawca)
{
    // Wiersze stays empty for the order, which has no table.
    TWydrukDelegacji w;
    const TDane* p = d.Pracownik();
    w.Naglowek = QStringLiteral("<titlefont>Polecenie wyjazdu służbowego");
    if (!d.Numer().isEmpty())
        w.Naglowek += QStringLiteral(" nr ") + d.Numer();
    w.Naglowek += QStringLiteral("<br><left>Delegujący:<textfont><br>") + wdelWystawcaHtml(wystawca) + QStringLiteral("<br><br>");
    w.Glowna = SafeFormat(wdelOsoba, wdelArgumentyOsoby(d, wystawca));
    w.MiejsceIData = SafeFormat(QStringLiteral("<right><opisfont>miejsce i data sporządzenia<br><textfont>%s, %s<Hr><br>"),
                                {d.MiejsceSporzadzenia(), DayMonthYearText(d.DataWystawienia())}) +
                     QStringLiteral("<left><titlefont>Potwierdzenie pobytu:<br>") + QStringLiteral("<opisfont>(pieczęć, data i podpis)");
    // Eight placeholders in two groups of four: the requested amount, its words and the worker's
    // name, then the granted amount, its words and the issuer's name. The receipt below repeats
    // the granted amount and is joined on after formatting, so its text is not read as a format.
    w.Zaliczka =
        SafeFormat(QStringLiteral("Proszę o wypłatę zaliczki w kwocie <b>%s</b><br><opisfont>słownie: %s<textfont><br><br><br><right><i>%s "
                                  "%s</i><br><br><left>Zatwierdzono do wypłaty: <b>%s</b><br><opisfont>słownie: "
                                  "%s<textfont><br><br><br><right><i>%s %s</i><br><left>"),
                   {ZlotyText(false, d.ZaliczkaWnioskowana()), KwotaSlownie(d.ZaliczkaWnioskowana()), wdelImie(p), wdelNazwisko(p),
                    ZlotyText(false, d.ZaliczkaUdzielona()), KwotaSlownie(d.ZaliczkaUdzielona()), wdelImie(wystawca),
                    wdelNazwisko(wystawca)}) +
        QStringLiteral("<hr><br>Potwierdzam odbiór zaliczki w kwocie ") + ZlotyText(false, d.ZaliczkaUdzielona()) +
        QStringLiteral(". Zobowiązuję się rozliczyć zaliczkę ") + QStringLiteral("w ciągu 7 dni od zakończenia podróży służbowej.<br><br>") +
        QStringLiteral("<br><right><i>") + wdelImie(p) + QStringLiteral(" ") + wdelNazwisko(p) +
        QStringLiteral("</i><br><left><br>Sumę rozliczenia otrzymałem:<br>") + QStringLiteral("<br><right><opisfont>(podpis pracownika jeśli wypłata,<br>") +
        QStringLiteral("podpis kasjera jeśli zwrot)<br>");
    w.TytulZadania = QStringLiteral("Delegacja ") + d.Numer();
    return w;
}

TWydrukDelegacji RozliczenieWyjazdu(const TDelegacja& d, const TDane* wystawca)
{
    TWydrukDelegacji w;
    // the order prints the same header; the settlement's had a stray letter in front of it
    w.Naglowek = QStringLiteral("<left>Delegujący:<textfont><br>") + wdelWystawcaHtml(wystawca) + QStringLiteral("<br><br>");
    // The heading is added to the template before formatting; it holds no placeholder, so the
    // shared argument list still fits.
    w.Glowna = SafeFormat(wdelOsoba + QStringLiteral("<br><titlefont>Rachunek kosztów podróży<textfont>"), wdelArgumentyOsoby(d, wystawca));
    w.MiejsceIData = SafeFormat(QStringLiteral("<right><opisfont>data rozliczenia<br><textfont>%s<Hr><br>"),
                                {DayMonthYearText(d.DAtaRozliczenia())});
    // This heading row sets the four columns. Later rows need three separators each to stay
    // aligned with it.
    w.Wiersze << QStringLiteral("Wyjazd - miejscowość<br>dzień, godzina|Przyjazd - miejscowość<br>dzień, godzina|Środek "
                                "lokomocji|<right>Koszt przejazdu<br>zł,gr");
    const QString format = QStringLiteral("%s<br>%s|%s<br>%s|%s|<right>%s");
    auto przejazd = [&](const QString& wyjazd, TDateTime wyjazdData, const QString& przyjazd, TDateTime przyjazdData,
                        const QString& srodek, Currency koszt) {
        return SafeFormat(format, {wyjazd, LongDateTimeText(wyjazdData), przyjazd, LongDateTimeText(przyjazdData), srodek,
                                   ZlotyText(false, koszt)});
    };
    // The first journey keeps its place in the table even when it is switched off, as a row of
    // four empty cells; the second and third are left out entirely.
    if (d.JestPrzejazd1())
        w.Wiersze << przejazd(d.Wyjazd1(), d.Wyjazd1data(), d.Przyjazd1(), d.Przyjazd1data(), d.SrodekLokom1(), d.Przejazd1());
    else
        w.Wiersze << QStringLiteral("|||");
    if (d.JestPrzejazd2())
        w.Wiersze << przejazd(d.Wyjazd2(), d.Wyjazd2data(), d.Przyjazd2(), d.Przyjazd2data(), d.SrodekLokom2(), d.Przejazd2());
    if (d.JestPrzejazd3())
        w.Wiersze << przejazd(d.Wyjazd3(), d.Wyjazd3data(), d.Przyjazd3(), d.Przyjazd3data(), d.SrodekLokom3(), d.Przejazd3());
    // the journeys of the trip only, as in the settlement itself
    Currency przejazdy = d.DojazdyRYczalt();
    // Summed from the flagged journeys on top of the travel lump sum: with a lump sum of 9.00,
    // journeys of 50.00, 20.00 and 30.00 and the second one switched off, the row shows 89.00.
    if (d.JestPrzejazd1())
        przejazdy += d.Przejazd1();
    if (d.JestPrzejazd2())
        przejazdy += d.Przejazd2();
    if (d.JestPrzejazd3())
        przejazdy += d.Przejazd3();
    w.Wiersze << wdelWiersz(QStringLiteral("Ryczałt za dojazdy:"), ZlotyTextNZ(d.DojazdyRYczalt()))
              << wdelWiersz(QStringLiteral("Razem przejazdy, dojazdy:"), ZlotyText(false, przejazdy))
              << wdelWiersz(QStringLiteral("Diety:"), ZlotyTextNZ(d.Diety()))
              << wdelWiersz(QStringLiteral("Noclegi wg rachunków:"), ZlotyTextNZ(d.NoclegiWgRachunkow()))
              << wdelWiersz(QStringLiteral("Noclegi - ryczałt:"), ZlotyTextNZ(d.NoclegiRYczalt()))
              << wdelWiersz(QStringLiteral("Inne wydatki: ___ załączników na sumę:"), ZlotyTextNZ(d.InneWgZalacznikow()))
              << wdelWiersz(QStringLiteral("<b>Ogółem:</b>"), ZlotyTextNZ(d.OgolemWYdatki()))
              << wdelWiersz(QStringLiteral("Zatwierdzono na zł:"), ZlotyTextNZ(d.Zatwierdzono()))
              << wdelWiersz(QStringLiteral("Pobrano zaliczkę:"), QStringLiteral("<p align=\"alRight\">") + ZlotyText(false, d.ZaliczkaUdzielona()))
              << wdelWiersz(QStringLiteral("Do wypłaty:"), ZlotyText(false, d.DoWyplaty()))
              << wdelWiersz(QStringLiteral("Do zwrotu:"), ZlotyText(false, d.DoZwrotu()));
    w.Zamkniecie = QStringLiteral("Sumę rozliczenia otrzymałem:<br><br><right><opisfont>(podpis pracownika jeśli wypłata,<br>podpis "
                                  "kasjera jeśli zwrot)<br>");
    w.Tytul = QStringLiteral("<titlefont>Rozliczenie wyjazdu służbowego nr ") + d.Numer();
    w.TytulZadania = QStringLiteral("Rozliczenie ") + d.Numer();
    return w;
}

bool DrukujPolecenieWyjazdu(TDelegacja* d)
{
    if (!d || !DelegacjeHooks.DrukujDokument)
        return false;
    const TWydrukDelegacji w = PolecenieWyjazdu(*d, wdelWystawca());
    // The hook's answer is not passed on here: true means that the order was handed over for
    // printing. The settlement below returns the hook's own result.
    DelegacjeHooks.DrukujDokument(*d, w.Wiersze, w.TytulZadania, w.Teksty());
    return true;
}

bool DrukujRozliczenieWyjazdu(TDelegacja* d)
{
    if (!d || !DelegacjeHooks.DrukujDokument)
        return false;
    const TWydrukDelegacji w = RozliczenieWyjazdu(*d, wdelWystawca());
    return DelegacjeHooks.DrukujDokument(*d, w.Wiersze, w.TytulZadania, w.Teksty());
}

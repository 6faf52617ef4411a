/*
 * Supplies print templates with data as lines of the form NAME=value and puts them into the
 * template text. PolaObiektu writes the fields of an object and its surroundings, and calls
 * DodajPolaDanych for the user's own company and for the recipient, told apart by a prefix.
 * WypelnijWierszeListy repeats one template line for each item of a list. WypelnijWzorzecObiektu
 * joins the steps for one object: collect the fields, fill the template, then let the object
 * process the result.
 */
#include "printing/woxPolaWzorca.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxStrings.h"
#include "core/woxSystem.h"
#include "core/woxVAT.h"
#include "core/woxZnacznik.h"
#include "core/woxZnaki.h"
#include "printing/woxWzorce.h"
#include "printing/woxZnaczniki.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxOpisDanych.h"

#include <QDateTime>

namespace {

// "KLIENT" and "NIP" give "KLIENT-NIP"; an empty name gives the bare prefix, and an empty prefix
// the bare name.
QString pwNazwa(const QString& prefix, const QString& name)
{
    if (prefix.isEmpty())
        return name;
    return name.isEmpty() ? prefix : prefix + QLatin1Char('-') + name;
}

QString pwData(TDateTime d)
{
    // Zero stands for no date and must give an empty text, as it would otherwise print as
    // 30-12-1899.
    return d == 0 ? QString() : DateTimeToQDateTime(d).date().toString(QStringLiteral("d-MM-yyyy"));
}

QString pwAdresWysylki(const TDane& d)
{
    QStringList lines;
    if (!d.AdresWysylki().isEmpty())
        lines << d.AdresWysylki();
    // Trimming removes the joining blank when the code or the city is missing; with both missing
    // the line is left out, so the address has no blank lines.
    const QString city = QString(d.KodWysylki() + QLatin1Char(' ') + d.MiastoWysylki()).trimmed();
    if (!city.isEmpty())
        lines << city;
    if (!d.KrajWysylki().isEmpty())
        lines << d.KrajWysylki();
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// Adds the fields of one address card under Prefix; a null card adds none, so callers may pass the
// result of a failed cast. Most fields are added even when their value is empty, but a few depend
// on a condition and are then absent altogether.
void TwoxWzorce::DodajPolaDanych(const TDane* Dane, const QString& Prefix, TCustomWoxStrings& Fields)
{
    if (!Dane)
        return;
    const TDane& d = *Dane;
    auto add = [&](const QString& name, const QString& value) { Fields.Add(pwNazwa(Prefix, name) + QLatin1Char('=') + value); };
    const QString shortHtml = DaneKrotkoHtml(Dane);
    const QString envelope = AdresNaKoperte(Dane);
    // The empty name puts the short HTML description under the prefix itself, for example
    // "KLIENT=". KRÓTKIEDANE below holds the same description without its tags.
    add(QString(), shortHtml);
    // the full card and the card for HTML, each as plain text with its own line breaks
    QString pelne, html;
    OpisDanych(true, Dane, false, pelne);
    OpisDanychHTML(Dane, false, html);
    add(QStringLiteral("PEŁNEDANE"), HtmlToPlainText(pelne).trimmed());
    add(QStringLiteral("DANE"), HtmlToPlainText(html).trimmed());
    add(QStringLiteral("NAZWA"), d.Nazwa());
    add(QStringLiteral("ADRES"), AdresWLiniach(d, 0));
    add(QStringLiteral("NAZWAADRES"), envelope);
    // Present only when the card has a separate shipping address, whereas DANEWYSYŁKI with the
    // same value is always there.
    if (MaOsobnyAdresWysylki(Dane))
        add(QStringLiteral("INNE-DANE-WYSYŁKI"), envelope);
    add(QStringLiteral("DANEWYSYŁKI"), envelope);
    add(QStringLiteral("ADRES-WYSYŁKI"), pwAdresWysylki(d));
    add(QStringLiteral("KRÓTKIEDANE"), TekstBezZnacznikow(shortHtml));
    add(QStringLiteral("IMIĘNAZWISKO"), QString(d.Imie() + QLatin1Char(' ') + d.Nazwisko()).trimmed());
    add(QStringLiteral("ID"), d.ID());
    add(QStringLiteral("GRUPA"), d.Grupa());
    add(QStringLiteral("ZWROT"), d.zwrot());
    add(QStringLiteral("IMIĘ"), d.Imie());
    add(QStringLiteral("NAZWISKO"), d.Nazwisko());
    add(QStringLiteral("FIRMA"), d.Firma());
    add(QStringLiteral("DZIAŁ"), d.Dzial());
    add(QStringLiteral("ULICA"), d.Adres());
    add(QStringLiteral("KOD"), d.Kod());
    add(QStringLiteral("MIASTO"), d.Miasto());
    add(QStringLiteral("KRAJ"), d.Kraj());
    // These fields act as flags: a country of the Union adds UNIA and UE, a foreign one outside it
    // EKSPORT, and for any other text none of the three exists.
    if (IsEUCountryName(d.Kraj().trimmed())) {
        add(QStringLiteral("UNIA"), QStringLiteral("TAK"));
        add(QStringLiteral("UE"), QStringLiteral("TAK"));
    } else if (IsNonEUForeignCountry(d.Kraj().trimmed())) {
        add(QStringLiteral("EKSPORT"), QStringLiteral("TAK"));
    }
    add(QStringLiteral("KONTO"), d.Konto());
    add(QStringLiteral("BANK"), d.Bank());
    add(QStringLiteral("DRUGIEKONTO"), d.DrugieKonto());
    add(QStringLiteral("KONTO-EUR"), d.TrzecieKonto());
    add(QStringLiteral("ENDPOINTID"), d.EndPointID());
    add(QStringLiteral("DRUGIBANK"), d.DrugiBank());
    add(QStringLiteral("EUR-BANK"), d.TrzeciBank());
    add(QStringLiteral("NIP"), d.NIP());
    // The same number goes under three names, so templates using any of them are filled alike; no
    // country prefix is added here.
    add(QStringLiteral("NIP-EU"), d.NIP());
    add(QStringLiteral("NIP-UE"), d.NIP());
    add(QStringLiteral("US-PIT"), d.UrzadSkarbowy_PIT());
    // Without a separate VAT office the PIT office is given.
    add(QStringLiteral("US-VAT"), d.UrzadSkarbowy_VAT().isEmpty() ? d.UrzadSkarbowy_PIT() : d.UrzadSkarbowy_VAT());
    add(QStringLiteral("MIEJSCE-DZIAŁALNOŚCI"), d.MiejsceDzialalnosci());
    add(QStringLiteral("RODZAJ-DZIAŁALNOŚCI"), d.RodzajDzialalnosci());
    add(QStringLiteral("KONTAKT-DlA-US"), d.KontaktDlaUrzedu());
    add(QStringLiteral("EMAIL-DlA-US"), d.EmailDlaUrzedu());
    add(QStringLiteral("PEŁNOMOCNIK"), d.Pelnomocnik());
    add(QStringLiteral("SWIFT"), d.SWIFT());
    add(QStringLiteral("REGON"), d.Regon());
    add(QStringLiteral("NUMER-BDO"), d.BDO());
    add(QStringLiteral("TERYT"), d.Teryt());
    add(QStringLiteral("PESEL"), d.PESEL());
    add(QStringLiteral("SAMOCHÓD"), d.Samochod());
    add(QStringLiteral("EMAIL"), d.email());
    add(QStringLiteral("WWW"), d.www());
    add(QStringLiteral("TELEFON"), d.telefon());
    add(QStringLiteral("FAKS"), d.faks());
    add(QStringLiteral("KOMÓRKA"), d.komorka());
    add(QStringLiteral("DATA-URODZENIA"), pwData(d.DataUrodzenia()));
    add(QStringLiteral("PASZPORT"), d.Paszport());
    add(QStringLiteral("DOWÓD"), d.Dowod());
    add(QStringLiteral("DOWÓD-WYSTAWCA"), d.DowodWystawca());
    add(QStringLiteral("DOWÓD-DATAWYSTAWIENIA"), d.DowodDataW());
    add(QStringLiteral("DOWÓD-WAZNYDO"), d.DowodWaznyDo());
    add(QStringLiteral("KRS"), d.KRS());
    add(QStringLiteral("PKD"), d.PKD());
    // Trimming leaves no stray blank when only one of the two numbers is known.
    add(QStringLiteral("TELEFONY"), QString(d.telefon() + QLatin1Char(' ') + d.komorka()).trimmed());
    add(QStringLiteral("DOPISEK"), d.DopisekAdresu());
    add(QStringLiteral("HANDLOWIEC"), d.Handlowiec());
    add(QStringLiteral("DANE-GUID"), d.DaneGUID());
}

// Adds nothing for a null object. The company and the recipient are cast to TDane, and when one is
// missing or of another type its whole group of fields is left out.
void TwoxWzorce::PolaObiektu(TWoxBaseObject* Obj, TCustomWoxStrings& Fields)
{
    if (!Obj)
        return;
    // Read once, so that _TERAZ and _DATA cannot show different days around midnight.
    const QDateTime now = DateTimeToQDateTime(Now());
    Fields.Add(QStringLiteral("GUID=") + Obj->sGUID());
    Fields.Add(QStringLiteral("CLASS=") + Obj->ClassName());
    Fields.Add(QStringLiteral("__WERSJA=") + QString::number(Obj->Znacznik_Ver()));
    Fields.Add(QStringLiteral("__DATAEDYCJI=") + StampText(Obj->Znacznik_Stamp()));
    Fields.Add(QStringLiteral("_DZIŚ=") + LongDateText(Date()).toLower());
    Fields.Add(QStringLiteral("_TERAZ=") + now.toString(QStringLiteral("d-MM-yyyy hh:mm")));
    Fields.Add(QStringLiteral("_DATA=") + now.date().toString(QStringLiteral("d-MM-yyyy")));
    Fields.Add(QStringLiteral("_USER=") + UserName());
    Fields.Add(QStringLiteral("_KOMP=") + SafeFileName(ComputerName()));
    // The service may be unset and is tested before the call; the field is then still added, with
    // an empty value.
    Fields.Add(QStringLiteral("_PROG=") + (StoreServices().NazwaProgramu ? StoreServices().NazwaProgramu() : QString()));
    if (WspolneUslugi().WlasnaFirma)
        DodajPolaDanych(dynamic_cast<const TDane*>(WspolneUslugi().WlasnaFirma()), QStringLiteral("FIRMA"), Fields);
    DodajPolaDanych(dynamic_cast<const TDane*>(Obj->GetOdbiorca()), QStringLiteral("KLIENT"), Fields);
}

// Replaces the first line holding a placeholder of the prefix with one filled copy per item. Text
// must use CR LF between lines; without such a line it is left unchanged.
void TwoxWzorce::WypelnijWierszeListy(const QString& Prefix, QString& Text, const QList<TWoxBaseObject*>& List)
{
    QStringList lines = Text.split(QStringLiteral("\r\n"));
    // The closing hyphen keeps a prefix from matching a longer one: "[POZ-" is not found in
    // "[POZYCJA-NAZWA]".
    const QString marker = QLatin1Char('[') + Prefix + QLatin1Char('-');
    int at = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(marker, Qt::CaseInsensitive)) {
            at = i;
            break;
        }
    if (at < 0)
        return;
    // The unfilled line is kept aside, because every copy has to start from its placeholders.
    const QString row = lines[at];
    int inserted = 0;
    for (int n = 1; n <= List.size(); ++n) {
        auto* item = dynamic_cast<TWoxCommonObject*>(List.at(n - 1));
        // A skipped item still uses up its number: when the second of three is skipped, the LP
        // values are 1 and 3.
        if (!item)
            continue;
        TWoxStrings fields;
        item->DodajZmienneZPrefiksem(fields, Prefix);
        fields.Add(Prefix + QStringLiteral("-LP=") + QString::number(n));
        // Each insertion pushes the unfilled line down by one. With it at index 4 and three items,
        // the copies take 4, 5 and 6 and it ends at 7.
        lines.insert(at + inserted, PodstawPolaWzorca(row, fields));
        ++inserted;
    }
    // Removes the unfilled line, now just behind the copies; for an empty list this takes the line
    // out of the print.
    lines.removeAt(at + inserted);
    Text = lines.join(QStringLiteral("\r\n"));
}

QString TwoxWzorce::WypelnijWzorzecObiektu(TWoxBaseObject* Obj, const QString& TemplateName)
{
    if (!Obj)
        return {};
    TWoxStrings fields;
    Obj->FillPlaceholders(fields);
    QString text = WypelnijWzorzec(TemplateName, fields, false);
    // Runs after the filling, so the object works on text that already holds the values; objects
    // of other classes return the filled text as it is.
    if (auto* common = dynamic_cast<TWoxCommonObject*>(Obj))
        text = common->PrzetworzTekst(text);
    return text;
}

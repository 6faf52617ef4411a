/*
 * Lays out a request to confirm a balance as print markup and sends it to the printing hooks.
 * UlozPotwierdzenieSalda only builds texts and tables from the given data, and
 * DrukujPotwierdzenieSalda hands them over by position. The page has two halves, the letter and
 * the return part, which show the same amounts from opposite sides. The sign of the balance
 * decides where it stands in both tables and whether the letter asks for payment.
 */
#include "documents/woxPotwierdzenieSalda.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "documents/woxZmienneFaktury.h"
#include "store/WoxGenericList.h"

namespace {

QString psKwota(Currency k) { return ZlotyText(false, k); }

QString psBlok(const TDane* d) { return SafeFormat(QStringLiteral("<textfont>%s<br><br>"), {DaneKrotkoHtml(d)}); }

} // namespace

// A positive result means the contractor still owes: 1000 due and 400 paid gives 600. A negative
// one means an overpayment.
Currency SaldoPotwierdzenia(Currency naleznosc, Currency wplynelo) { return naleznosc - wplynelo; }

TWydrukPotwierdzeniaSalda UlozPotwierdzenieSalda(const TDanePotwierdzeniaSalda& d)
{
    TWydrukPotwierdzeniaSalda w;
    const Currency s = SaldoPotwierdzenia(d.Naleznosc, d.Wplynelo);
    const Currency zero;
    // The column already shows whose balance it is, so a negative one is printed without its sign.
    const Currency modul = s < zero ? -s : s;

    // The balance stands on the smaller side, so that both columns balance.
    w.TabelaListu << QStringLiteral("Tytułem|<right>Winien|<right>Ma");
    w.TabelaListu << SafeFormat(QStringLiteral("%s|<right>%s|<right>%s"), {d.Tytulem, psKwota(d.Naleznosc), psKwota(d.Wplynelo)});
    // With 1000 due and 400 paid, 600 goes under "Ma" and 400 + 600 equals the 1000 under
    // "Winien". With 400 due and 1000 paid, 600 goes under "Winien".
    if (s == zero)
        w.TabelaListu << QStringLiteral("<right>SALDO|<center>=|<center>=");
    else if (s > zero)
        w.TabelaListu << SafeFormat(QStringLiteral("<right>SALDO: |-|<b>%s"), {psKwota(s)});
    else
        w.TabelaListu << SafeFormat(QStringLiteral("<right>SALDO: |<b>%s|-"), {psKwota(modul)});
    // One filled account is enough to add the row; the other cell then stays empty. The return
    // table gets no such row.
    if (!d.KontoWinien.isEmpty() || !d.KontoMa.isEmpty())
        w.TabelaListu << SafeFormat(QStringLiteral("<right><opisfont>Konto:|<center><opisfont>%s|<center><opisfont>%s"),
                                    {d.KontoWinien, d.KontoMa});

    // The contractor's view: the sides swap.
    w.TabelaZwrotna << QStringLiteral("Tytułem|Winien|Ma");
    w.TabelaZwrotna << SafeFormat(QStringLiteral("%s|<right>%s|<right>%s"), {d.Tytulem, psKwota(d.Wplynelo), psKwota(d.Naleznosc)});
    // The same balance is tested, but the cells are reversed: the 600 from the example now stands
    // under "Winien", beside the 400 paid.
    if (s == zero)
        w.TabelaZwrotna << QStringLiteral("<right>SALDO: |<center>=|<center>=");
    else if (s > zero)
        w.TabelaZwrotna << SafeFormat(QStringLiteral("<right>SALDO: |<right><b>%s|-"), {psKwota(s)});
    else
        w.TabelaZwrotna << SafeFormat(QStringLiteral("<right>SALDO: |-|<right><b>%s"), {psKwota(modul)});

    w.BlokFirmy = psBlok(d.Firma);
    w.BlokKontrahenta = psBlok(d.Kontrahent);

    QString list = QStringLiteral(
        "<titlefont>Wezwanie do potwierdzenia salda<br><textfont>Zgodnie z ustawą o rachunkowości, prosimy o potwierdzenie "
        "salda naszych rozliczeń. <b>Prosimy podpisać i odesłać</b> dolną część niniejszego pisma, nie później niż w ciągu "
        "7 dni od daty jego otrzymania.<br><opisfont>Górną część prosimy dołączyć do Waszych dokumentów księgowych. "
        "Potwierdzenie jest obowiązkowe, ustawa nie przewiduje możliwości akceptu milczącego. W razie stwierdzenia "
        "niezgodności prosimy o przekreślenie potwierdzenia i opisanie niezgodności na odwrocie, albo wystawienie "
        "poprawnego potwierdzenia z Waszej strony. ");
    // The call for payment appears only when the contractor owes something. It has to be added
    // before the date line wraps the text, so that it stays within the letter.
    if (s > zero)
        list += QStringLiteral("<br><TextFont><b>Prosimy o niezwłoczne uregulowanie naszych należności.</b>");
    if (d.Data != 0) {
        // The letter goes in as an argument: a "%" in it must not be read as a format.
        list = SafeFormat(QStringLiteral("<right><textfont>data wystawienia: <b>%s</b><br><br><left>%s"),
                          {LongDateText(d.Data), list});
    }
    w.TekstListu = list;
    // The date is left as a blank to be filled in by hand, because the contractor signs this part
    // later.
    w.NaglowekZwrotny = QStringLiteral(
        "<right><textfont>data wystawienia: ______________________<br><br><left><titlefont>Zwrotne potwierdzenie salda<br>"
        "<textfont>Prosimy podpisać i odesłać niniejszy odcinek na adres wystawcy.");
    // The pattern passes through SafeFormat, so a literal percent sign is doubled. Without a
    // company the names are empty and the captions remain.
    w.PodpisWystawcy = SafeFormat(QStringLiteral("<textfont>Wystawił:<ind x=\"25%%\">Zatwierdził:<ind x=\"50%%\"><br><textfont>%s %s"),
                                  {d.Firma ? d.Firma->Imie() : QString(), d.Firma ? d.Firma->Nazwisko() : QString()});
    w.PodpisPotwierdzenia = SafeFormat(
        QStringLiteral("<textfont>Pieczęć wystawcy:<ind x=\"50%%\">Potwierdzam saldo:<ind x=\"80%%\">Zatwierdził:<br>"
                       "<ind x=\"50%%\">%s %s"),
        {d.Kontrahent ? d.Kontrahent->Imie() : QString(), d.Kontrahent ? d.Kontrahent->Nazwisko() : QString()});
    const QString wystawca = QStringLiteral("<opisfont>Wystawca:<textfont><br>");
    w.WystawcaGora = wystawca + w.BlokFirmy;
    w.AdresatGora = QStringLiteral("<opisfont>Adresat:<textfont><br>") + w.BlokKontrahenta;
    // In the return part the contractor becomes the issuer, and the own company's block below is
    // where it is sent back to.
    w.WystawcaDol = wystawca + w.BlokKontrahenta;
    w.OdeslacDol = QStringLiteral("<opisfont>Odesłać na adres:<textfont><br>") + w.BlokFirmy;
    // This piece is joined by concatenation and not formatted, so its percent sign stays single.
    const QString ind = QStringLiteral("<ind x=\"50%\">");
    w.ListPrzewodni =
        QStringLiteral("<titlefont>Wezwanie do potwierdzenia salda<br><textfont>Zgodnie z ustawą o rachunkowości, przesyłamy "
                       "w załączeniu wezwanie do potwierdzenie salda naszych rozliczeń.<br>   <b>Prosimy podpisać i odesłać</b> "
                       "dolną część załączonego pisma, nie później niż w ciągu 7 dni od daty jego otrzymania. Górną część "
                       "prosimy dołączyć do Waszych dokumentów księgowych.<br>   Potwierdzenie jest obowiązkowe, ustawa nie "
                       "przewiduje możliwości akceptu milczącego. W razie stwierdzenia niezgodności prosimy o pilny kontakt."
                       "<br>   Z góry dziękujemy za terminowe odesłanie potwierdzenia.<br>") +
        ind + QStringLiteral("Z poważaniem<br>") + ind + (d.Firma ? d.Firma->Imie() : QString()) + QLatin1Char(' ') +
        (d.Firma ? d.Firma->Nazwisko() : QString()) + QStringLiteral("<br>") + ind + (d.Firma ? d.Firma->Firma() : QString());
    return w;
}

bool DrukujPotwierdzenieSalda(const TDanePotwierdzeniaSalda& dane)
{
    // Printing is supplied from outside through the hooks, so the required one is checked before
    // anything is laid out.
    if (!WydrukDokumentuHooks.DrukujDwieCzesci)
        FunkcjaNiedostepna(QStringLiteral("Potwierdzenie salda"));
    const TWydrukPotwierdzeniaSalda w = UlozPotwierdzenieSalda(dane);
    // The hook receives the texts by position. The two empty entries hold the first places of the
    // second list, so the signature lines come third and fourth; reordering either list would move
    // texts on the page.
    const bool wydrukowano = WydrukDokumentuHooks.DrukujDwieCzesci(
        w.TabelaListu, w.TabelaZwrotna, QStringLiteral("Potw.salda"),
        {w.TekstListu, w.NaglowekZwrotny, w.WystawcaGora, w.AdresatGora},
        {QString(), QString(), w.PodpisWystawcy, w.PodpisPotwierdzenia, w.WystawcaDol, w.OdeslacDol});
    // The address page follows only a printed letter, and the contractor is tested because it is
    // dereferenced below. When this hook is not set the page is left out without a message.
    if (wydrukowano && dane.StronaAdresowa && dane.Kontrahent && WydrukDokumentuHooks.DrukujStroneAdresowa) {
        const QString tytul = QStringLiteral("Wezwanie do potwierdzenia salda");
        WydrukDokumentuHooks.DrukujStroneAdresowa(*dane.Kontrahent, tytul, tytul,
                                                  QStringLiteral("nadawca:<br>") + AdresNaKoperte(dane.Firma), w.ListPrzewodni);
    }
    // The result speaks of the two-part page alone; the address page does not change it.
    return wydrukowano;
}

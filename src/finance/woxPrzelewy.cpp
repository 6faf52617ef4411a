/*
 * Keeps bank transfers as records and turns them into lines of two bank file formats. A transfer
 * has its generic fields plus a sender and a recipient, which are copied and streamed separately.
 * ElixirORekord and RekordVideotel clean and cut those data into one line, and DopiszLiniePrzelewu
 * appends it to a file in Windows-1250. The quick tax payment functions turn a payment code into a
 * deadline, a period and a form name. SprawdzPrzelew keeps split payments and ordinary transfers
 * apart, but the record builders do not call it, so it has to be called separately.
 */
#include "finance/woxPrzelewy.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"
#include "core/woxDefs.h"
#include "registers/algoKonta.h"
#include "registers/algoPodatkowe.h"
#include "registers/woxBanki.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The zus, pod and lok names lie over the same string slots: slot 2 is zusIDuzup, podID and
// lokDodatkowe at once. Which name fits depends on the kind of transfer, and writing one changes
// what the others read.
WOX_DEFINE_CLASS(T_Przelew,
    WOX_GENERIC_STRING(Tytulem, 0),
    WOX_GENERIC_STRING(zusTypIDuzup, 1),
    WOX_GENERIC_STRING(zusIDuzup, 2),
    WOX_GENERIC_STRING(zusTypWplaty, 3),
    WOX_GENERIC_STRING(zusNrDekl, 4),
    WOX_GENERIC_STRING(zusDeklaracja, 5),
    WOX_GENERIC_STRING(zusNrDecyzji, 6),
    WOX_GENERIC_STRING(podTypID, 1),
    WOX_GENERIC_STRING(podID, 2),
    WOX_GENERIC_STRING(podFormularz, 3),
    WOX_GENERIC_STRING(podZobowiazanie, 4),
    WOX_GENERIC_STRING(podOkres, 5),
    WOX_GENERIC_STRING(lokNumerEw, 1),
    WOX_GENERIC_STRING(lokDodatkowe, 2),
    WOX_GENERIC_STRING(NIP, 8),
    WOX_GENERIC_STRING(Faktura, 9),
    WOX_GENERIC_STRING(GUID_Faktury, 10),
    WOX_GENERIC_STRING(GUID_Naliczenia, 11),
    WOX_GENERIC_CURRENCY(Kwota, 0),
    WOX_GENERIC_CURRENCY(zusKwota51, 1),
    WOX_GENERIC_CURRENCY(zusKwota52, 2),
    WOX_GENERIC_CURRENCY(zusKwota53, 3),
    WOX_GENERIC_CURRENCY(zusKwota54, 4),
    WOX_GENERIC_CURRENCY(VAT, 9),
    WOX_GENERIC_DATE(Data, 0),
    WOX_GENERIC_BOOL(Gotowkowy, 1),
    WOX_GENERIC_BOOL(_DrukujKwote, 2),
    WOX_GENERIC_BOOL(DrukujDate, 3),
    WOX_GENERIC_BOOL(Split, 4),
    WOX_GENERIC_BOOL(Zrealizowany, 7),
    WOX_GENERIC_BOOL(Planowany, 8),
    WOX_GENERIC_BOOL(_Zwrotny, 9))
WOX_DEFINE_CLASS(TPrzelew, WOX_PROP_RO(Nadawca, Nadawca), WOX_PROP_RO(Odbiorca, Odbiorca),
                 WOX_PROP_RO(NazwaOdbiorcy, NazwaOdbiorcy))
WOX_DEFINE_CLASS(TPrzelewZUS)
WOX_DEFINE_CLASS(TPrzelewLokator)
WOX_DEFINE_CLASS(TPrzelewPodatki)
WOX_DEFINE_CLASS(TPrzekazPocztowy)

TPrzelewyHooks PrzelewyHooks;

namespace {

// Keeps the digits alone, so "12 3456-78" becomes "12345678".
QString cyfryPrzelewu(const QString& t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// The Elixir-O format has no escape: a quote would end the field early and a control character
// break the line, so both leave the field.
QString poleElixir(const QString& t)
{
    QString r;
    // The "|" is let through, because by now it separates the lines of a field; tekstElixir has
    // already replaced those in the data.
    for (QChar c : t)
        if (c != QLatin1Char('"') && c.unicode() >= 32 && c.unicode() != 127)
            r += c;
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// What a text field of Elixir-O may hold: no quote (it would end the field), no "|" (it ends a
// line of the field), no control character; line breaks and runs of blanks become one blank.
QString tekstElixir(const QString& t)
{
    QString r;
    for (QChar c : t) {
        if (c == QLatin1Char('"'))
            continue;
        // A replacement keeps the words apart: "Dom|Ogród" becomes "Dom/Ogród" instead of adding a
        // line to the field.
        if (c == QLatin1Char('|'))
            r += QLatin1Char('/');
        else if (c.unicode() < 32 || c.unicode() == 127)
            r += QLatin1Char(' ');
        else
            r += c;
    }
    return r.simplified();
}

// Characters from..from+len-1 (counted from 1) of a text field, cleaned as above, in plain letters.
QString wycinekElixir(const QString& tekst, int od, int ile)
{
    // Cleaning comes before cutting, so positions are counted in the cleaned text. A start beyond
    // the end gives an empty slice.
    return StripPolishLetters(tekstElixir(tekst).mid(od - 1, ile));
}

// Fixed slices of 35 characters joined by "|"; what lies beyond the last slice is dropped.
QString wycinkiElixir(const QString& tekst, int ile)
{
    QStringList czesci;
    // With ile = 2 a text of 40 characters gives characters 1 to 35, then 36 to 40. Empty slices
    // are kept, so the number of "|" does not depend on the length of the text.
    for (int i = 0; i < ile; ++i)
        czesci << wycinekElixir(tekst, 1 + 35 * i, 35);
    return czesci.join(QLatin1Char('|'));
}

template <typename T>
T* kopiaPrzelewu(int mode, TPrzelew* zrodlo, TwoxSimpleObject* owner)
{
    auto* p = new T(mode, owner);
    // not in a store yet: the setters commit nothing
    p->AssignFrom(*zrodlo);
    // The sender and recipient lie outside the generic fields, hence the second copying step.
    p->CopyDaneFrom(zrodlo);
    // These resets must follow the copying, or the source's date and its two flags would come
    // back.
    p->SetData(Date());
    p->SetZrealizowany(false);
    p->SetPlanowany(false);
    return p;
}

} // namespace

// ---- transfer ----

TPrzelew::TPrzelew(int mode, TwoxSimpleObject* owner) : T_Przelew(mode, owner)
{
    BezZmian([&] {
        SetData(Date());
        SetDrukujKwote(true);
        SetGotowkowy(false);
        SetDrukujDate(true);
        SetPlanowany(false);
    });
}

TPrzelew* TPrzelew::CreateKopia(int mode, TPrzelew* zrodlo, TwoxSimpleObject* owner)
{
    // The result is a plain TPrzelew even when the source is a ZUS or tax transfer.
    return kopiaPrzelewu<TPrzelew>(mode, zrodlo, owner);
}

TPrzelewPodatki* TPrzelew::CreateKopiaPodatkowa(int mode, TPrzelew* zrodlo, TwoxSimpleObject* owner)
{
    // The class comes from the template argument, so a transfer of another kind can also be the
    // source of a tax transfer.
    return kopiaPrzelewu<TPrzelewPodatki>(mode, zrodlo, owner);
}

TPrzelewZUS* TPrzelewZUS::CreateKopia(int mode, TPrzelewZUS* zrodlo, TwoxSimpleObject* owner)
{
    return kopiaPrzelewu<TPrzelewZUS>(mode, zrodlo, owner);
}

// The cast gives null for an object that is not a TDane. Loading, saving and the bank lines
// dereference both parties without a test, so a transfer must have them before any of these is
// called.
TDane* TPrzelew::Nadawca() { return dynamic_cast<TDane*>(GetNadawca()); }
TDane* TPrzelew::Odbiorca() { return dynamic_cast<TDane*>(GetOdbiorca()); }

QString TPrzelew::GetNazwaOdbiorcy() { return SafeDaneText(Odbiorca(), 1); }

QString TPrzelew::IkonaHtml() const { return QStringLiteral("<IMG src=\"res://QB_PRZELEW\" align=\"bottom\">"); }
QString TPrzelewZUS::IkonaHtml() const { return QStringLiteral("<IMG src=\"res://QB_PRZELEW_ZUS\" align=\"bottom\">"); }
QString TPrzelewPodatki::IkonaHtml() const { return QStringLiteral("<IMG src=\"res://QB_PRZELEW_PODATKI\" align=\"bottom\">"); }

QString TPrzelew::RodzajPrzelewu() const { return QStringLiteral("przelew"); }

QString TPrzelew::TytulVideotel() { return Tytulem(); }

QString TPrzelewPodatki::TytulVideotel()
{
    // An empty part still leaves its blank, so the order of the parts stays fixed but two blanks
    // may follow each other.
    return QStringList{podID(), podTypID(), podOkres(), podFormularz(), podZobowiazanie()}.join(QLatin1Char(' '));
}

QString TPrzelewZUS::TytulVideotel()
{
    return QStringList{Nadawca()->NIP(), zusTypIDuzup(), zusIDuzup(), zusDeklaracja(), zusNrDekl()}.join(QLatin1Char(' '));
}

QString TPrzelew::RekordVideotel()
{
    TDane* o = Odbiorca();
    TDane* n = Nadawca();
    const QString sp = QStringLiteral(" ");
    // Fields are parted by single blanks, so the quotes added by PoleVideotel are what holds a
    // text with blanks together. The amount and the 75 go without quotes. The currency is always
    // PLN; nothing is converted here.
    return PoleVideotel(1, 35, NazwaBankuKonta(o->Konto())) + sp + PoleVideotel(3, 34, SafeDaneNazwa(o)) + sp +
           PoleVideotel(1, 35, o->Konto()) + QStringLiteral(" 75") + sp + AmountDotText(false, Kwota()) + sp +
           PoleVideotel(1, 35, NazwaBankuKonta(n->Konto())) + sp + PoleVideotel(3, 34, DaneKrotkoHtml(n)) + sp +
           PoleVideotel(1, 35, n->Konto()) + sp + PoleVideotel(3, 34, TytulVideotel()) + sp +
           PoleVideotel(1, 3, QStringLiteral("PLN")) + sp + PoleVideotel(1, 35, SafeDaneNazwa(o)) + sp +
           PoleVideotel(3, 34, DaneKrotkoHtml(o)) + QStringLiteral(" \"N\" \"\" \"N\"");
}

void TPrzelew::DopiszElixirO(const QString& plik)
{
    if (plik.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Brak nazwy pliku Elixir-O.")});
    // One call appends one line, so calling it twice for a transfer puts it in the file twice.
    DopiszLiniePrzelewu(plik, ElixirORekord(Nadawca(), Odbiorca(), Tytulem(), Data(), Kwota(), Split(), VAT(), NIP(), Faktura()));
}

void TPrzelew::DopiszVideotel(const QString& plik)
{
    if (plik.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Brak nazwy pliku VideoTel.")});
    DopiszLiniePrzelewu(plik, RekordVideotel());
}

void TPrzelew::LoadFromStream(TwoxStream& stream)
{
    T_Przelew::LoadFromStream(stream);
    // The sender comes before the recipient, as in SaveToStream; a changed order in one of the two
    // would swap the parties of stored transfers.
    stream.ReadDaneFields(*Nadawca());
    stream.ReadDaneFields(*Odbiorca());
}

void TPrzelew::SaveToStream(TwoxStream& stream) const
{
    T_Przelew::SaveToStream(stream);
    // The accessors of the parties are not const, hence the cast; the parties are only written out
    // here.
    auto* ja = const_cast<TPrzelew*>(this);
    stream.WriteDaneFields(*ja->Nadawca());
    stream.WriteDaneFields(*ja->Odbiorca());
}

TIndeks* TPrzelew::BuildIndeks()
{
    TIndeks* ix = T_Przelew::BuildIndeks();
    ix->Kwota = Kwota();
    ix->Data = Data();
    // Whatever number the base index has set is dropped; the transfer is described by its title.
    ix->Numer.clear();
    ix->Tytul = Tytulem();
    return ix;
}

QString TPrzelew::GetZnacznikText() const
{
    auto* ja = const_cast<TPrzelew*>(this);
    // One arg call with all values replaces the places in a single pass, so a "%1" inside a title
    // stays as text. Chained calls would fill it in.
    QString t = QStringLiteral("%1 - %2 - <b>%3</b><br>%4<br>dla: <b>%5</b>, %6")
                    .arg(RodzajPrzelewu(), DateTimeText(0, Data()), ZlotyText(false, Kwota()), ja->Nadawca()->ID(),
                         DaneKrotkoHtml(ja->Odbiorca()), Tytulem());
    const QString ikona = IkonaHtml();
    return ikona.isEmpty() ? t : ikona + QLatin1Char(' ') + t;
}

QString TPrzelew::GetNazwaObiektu()
{
    return QStringLiteral("%1 - %2 - <b>%3</b> - %4 -> %5 - %6")
        .arg(RodzajPrzelewu(), DateTimeText(0, Data()), ZlotyText(false, Kwota()), Nadawca()->ID(), Odbiorca()->ID(), Tytulem());
}

bool TPrzelew::EdytujProsto() { return PrzelewyHooks.EdytujPrzelew && PrzelewyHooks.EdytujPrzelew(*this); }

bool TPrzelewPodatki::EdytujProsto()
{
    // Tax transfers have a window of their own; without that hook the result is false and the
    // ordinary transfer window is not tried.
    return PrzelewyHooks.EdytujPrzelewPodatkowy && PrzelewyHooks.EdytujPrzelewPodatkowy(*this);
}

// ---- quick tax payments ----

namespace {
// One quick payment: the text shown in the list, the code stored with it, and the form name
// returned for that code.
struct SzybkaPlatnoscOpis {
    const char* tekst;
    int kod;
    const char* formularz;
};
// The codes are also named in platnoscKwartalna and in the deadline choice of
// SzybkaPlatnoscPodatki, so a new row has to be considered there as well.
const SzybkaPlatnoscOpis szybkiePlatnosci[] = {
    {"PIT", 170, "PIT"},
    {"PPL liniowy", 171, "PPL"},
    {"PPE ryczałt", 180, "PPE"},
    {"PPE ryczałt za kwartał", 181, "PPE"},
    {"KARTA za miesiąc", 182, "KP"},
    {"VAT-7", 150, "VAT-7"},
    {"VAT-7K za kwartał", 151, "VAT-7K"},
    {"CIT za miesiąc", 192, "CIT"},
};
bool platnoscKwartalna(int kod) { return kod == 151 || kod == 181; }
} // namespace

void ListaSzybkichPlatnosci(TCustomWoxStrings& lista)
{
    // Emptying first lets the list be filled again without doubled entries.
    lista.Clear();
    for (const auto& p : szybkiePlatnosci)
        lista.AddObject(QString::fromUtf8(p.tekst), nullptr, p.kod);
}

TSzybkaPlatnoscPodatki SzybkaPlatnoscPodatki(int kod)
{
    TSzybkaPlatnoscPodatki r;
    const TDateTime dzis = Date();
    // The last day before the current month or quarter: on 10 May 2024 this is 30 April for a
    // monthly payment and 31 March for a quarterly one.
    const TDateTime baza = (platnoscKwartalna(kod) ? StartOfQuarter(dzis) : StartOfMonth(dzis)) - 1;
    TDateTime termin = dzis;
    // Adding days to that last day gives the 25th or the 20th of the current month, or of the
    // first month of the quarter.
    if (kod == 150 || kod == 151)
        termin = baza + 25;
    else if (kod == 170 || kod == 171 || kod == 180 || kod == 181 || kod == 182)
        termin = baza + 20;
    r.Termin = NextWorkingDay(false, termin);
    // The period is taken from the final deadline, one month back. A deadline of 25 April gives
    // March, so M03 or K01; one in January gives December and with it the previous year.
    const TDateTime okres = AddMonths(-1, r.Termin);
    r.Rok = QString::number(DateTimeToQDate(okres).year());
    r.Okres = platnoscKwartalna(kod) ? QStringLiteral("K0") + QString::number(QuarterOf(okres))
                                      : QStringLiteral("M") + QStringLiteral("%1").arg(DateTimeToQDate(okres).month(), 2, 10, QLatin1Char('0'));
    for (const auto& p : szybkiePlatnosci)
        if (p.kod == kod)
            r.Formularz = QString::fromUtf8(p.formularz);
    r.Ok = true;
    return r;
}

QString OkresSzybkiejPlatnosci(int kod, TDateTime termin)
{
    const TDateTime okres = AddMonths(-1, termin);
    const QDate d = DateTimeToQDate(okres);
    // The year is written without its century: 2024 gives "24". Two digits come out for 2010 to
    // 2099. A monthly payment due on 20 January 2025 falls in December 2024 and reads "24M12".
    const QString rok = QString::number(d.year() - 2000);
    if (platnoscKwartalna(kod))
        return rok + QStringLiteral("K0") + QString::number(QuarterOf(okres));
    return rok + QStringLiteral("M") + QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
}

void SprawdzPrzelew(const QString& tytul, Currency kwota, Currency vat, const QString& faktura, const QString& nip)
{
    const QString crlf = QStringLiteral("\r\n");
    // A split payment has its title made automatically, so a title given together with a VAT
    // amount or an invoice number stops the transfer.
    if ((!vat.isZero() || !faktura.isEmpty()) && !tytul.isEmpty())
        MsgErrorAbort(QStringLiteral("W mechanizmie podzielonej płatności tytuł przelewu jest ustalany automatycznie.") + crlf +
                      QStringLiteral("Możesz podać ALBO numer faktury, numer NIP i kwotę VAT, wtedy wyjdzie podzielona płatność, albo "
                                     "tylko kwotę brutto i tytuł płatności - wtedy wyjdzie zwykły przelew."));
    // VAT and invoice number must come together or both be missing, and a VAT amount also needs a
    // valid NIP. VAT may be at most half of the gross amount: 23 of 123 passes (46), 62 does not
    // (124). With no VAT that last test still stops a negative amount.
    const bool zle = (!vat.isZero() && faktura.isEmpty()) || (vat.isZero() && !faktura.isEmpty()) ||
                     (!vat.isZero() && !SprawdzNIP(nip)) || vat * 2 > kwota;
    if (zle)
        MsgErrorAbort(QStringLiteral("Jeśli chcesz skorzystać z mechanizmu podzielonej płatności, musisz podać kwotę VAT, numer NIP "
                                     "oraz numer faktury.") +
                      crlf +
                      QStringLiteral("Możesz podać też po prostu kwotę brutto i tytuł płatności - wtedy wyjdzie zwykły przelew."));
}

QString TytulPrzelewuPodatkowego(const QString& formularz, const QString& okres, const QString& typID, const QString& id)
{
    // Form and period come first here, unlike in TPrzelewPodatki::TytulVideotel, which starts with
    // the identifier.
    return JoinScalarValues({formularz, okres, typID, id});
}

// ---- bank files ----

QString NumerRozliczeniowyKonta(const QString& konto)
{
    const QString c = cyfryPrzelewu(konto);
    // In a 26-digit account the first two digits are skipped and the next eight taken: "12 3456
    // 7890..." gives "34567890". A longer number is read this way only when it has no hyphen and
    // SprawdzNRB accepts it; otherwise the first eight digits are used, or fewer if there are not
    // so many.
    if (c.size() == 26 || (c.size() > 26 && !konto.contains(QLatin1Char('-')) && SprawdzNRB(konto)))
        return c.mid(2, 8);
    return c.left(8);
}

QString NazwaBankuKonta(const QString& konto)
{
    const QString numer = NumerRozliczeniowyKonta(konto);
    TWoxStrings& banki = BankiNumery();
    // With no bank list loaded the number itself is shown in brackets; with a list that lacks it
    // the name is "-".
    if (banki.Count() == 0)
        return QLatin1Char('(') + numer + QLatin1Char(')');
    const QString nazwa = banki.Value(numer);
    return nazwa.isEmpty() ? QStringLiteral("-") : nazwa;
}

// Builds one line of fifteen comma-separated fields. Both parties must be given, and their order
// matters: the sender fills the earlier account and name fields.
QString ElixirORekord(TDane* nadawca, TDane* odbiorca, const QString& tytul, TDateTime data, Currency kwota, bool split,
                      Currency vat, const QString& nip, const QString& faktura)
{
    // Four lines of up to 35 characters: two for the name, one for the address, one for the postal
    // code with the town.
    const QString pole8 = wycinkiElixir(SafeDaneNazwa(nadawca), 2) + QLatin1Char('|') + wycinekElixir(nadawca->Adres(), 1, 35) +
                          QLatin1Char('|') + wycinekElixir(nadawca->Kod() + QLatin1Char(' ') + nadawca->Miasto(), 1, 35);
    // First name (10), a blank and surname (24) together fill at most the 35 characters of one
    // line.
    const QString pole9 = wycinekElixir(odbiorca->Imie(), 1, 10) + QLatin1Char(' ') + wycinekElixir(odbiorca->Nazwisko(), 1, 24) +
                          QLatin1Char('|') + wycinekElixir(odbiorca->Firma(), 1, 35) + QLatin1Char('|') +
                          wycinekElixir(odbiorca->Adres(), 1, 35) + QLatin1Char('|') +
                          wycinekElixir(odbiorca->Kod() + QLatin1Char(' ') + odbiorca->Miasto(), 1, 35);
    QString pole12;
    if (split) {
        // rounded to grosze first: whole złote and fraction × 100 taken apart would read 12,9951 as "12,100"
        const qint64 grosze = RoundMoney(vat).units() / 100;
        // The sign is set aside because whole-number division would lose it: -50 grosze must read
        // "-0,50", yet -50 / 100 is 0.
        const qint64 bezZnaku = grosze < 0 ? -grosze : grosze;
        // A VAT of 23,00 for invoice FV/1 gives "/VAT/23,00/IDC/", the digits of the NIP, then
        // "/INV/FV/1/TXT/" and the title.
        pole12 = QStringLiteral("/VAT/") + (grosze < 0 ? QStringLiteral("-") : QString()) + QString::number(bezZnaku / 100) +
                 QLatin1Char(',') + QStringLiteral("%1").arg(bezZnaku % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("/IDC/") +
                 cyfryPrzelewu(nip) + QStringLiteral("/INV/") + StripPolishLetters(tekstElixir(faktura)) + QStringLiteral("/TXT/") +
                 StripPolishLetters(tekstElixir(tytul));
    } else {
        pole12 = wycinkiElixir(tytul, 4);
    }
    // The amount is written in whole grosze without a separator: 123,45 becomes 12345, and any
    // part below a grosz is cut off, not rounded.
    const QStringList pola{QStringLiteral("110"),
                           DateTimeToQDate(data).toString(QStringLiteral("yyyyMMdd")),
                           QString::number(kwota.units() / 100),
                           NumerRozliczeniowyKonta(nadawca->Konto()),
                           QStringLiteral("0"),
                           poleElixir(cyfryPrzelewu(nadawca->Konto())),
                           poleElixir(cyfryPrzelewu(odbiorca->Konto())),
                           poleElixir(pole8),
                           poleElixir(pole9),
                           QStringLiteral("0"),
                           NumerRozliczeniowyKonta(odbiorca->Konto()),
                           poleElixir(pole12),
                           QStringLiteral("\"\""),
                           QStringLiteral("\"\"")};
    QString linia = StripPolishLetters(pola.join(QLatin1Char(','))) + QLatin1Char(',') +
                    (split ? QStringLiteral("\"53\"") : QStringLiteral("\"51\""));
    // Done last, on the finished line, so blanks inside the quoted fields become underscores as
    // well.
    linia.replace(QLatin1Char(' '), QLatin1Char('_'));
    return linia;
}

// Makes a quoted upper-case field meant for n lines of w characters. The text is passed by value,
// so the caller's copy stays as it was.
QString PoleVideotel(int n, int w, QString tekst)
{
    // Some callers pass HTML from DaneKrotkoHtml; plain text skips the conversion.
    if (tekst.contains(QLatin1Char('<')))
        HtmlToTextInPlace(tekst);
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c : {QChar('"'), QChar('~'), QChar('\''), QChar('?')})
        tekst.remove(c);
    const int max = n * w;
    if (tekst.size() > max) {
        tekst = tekst.left(max);
        const QString przerwy = QStringLiteral("\n ,.;");
        int usuniete = 0;
        // After the cut up to four more characters are dropped to reach a blank or punctuation
        // mark, which is itself kept. If none is that near, the word stays broken. Then an
        // ellipsis is added.
        while (!tekst.isEmpty() && usuniete < 4 && !przerwy.contains(tekst.back())) {
            tekst.chop(1);
            ++usuniete;
        }
        tekst += QChar(0x2026);
    }
    // Positions count the marks already put in: with w = 34 the first goes to index 33 and the
    // second to 67, with 31 characters between them.
    for (int i = 1; i <= n; ++i)
        if (w * i < tekst.size())
            tekst.insert(w * i - 1, QStringLiteral("???"));
    tekst.remove(QLatin1Char('"'));
    int a = 0, b = int(tekst.size());
    // Trims blanks and control characters up to code 32; unlike QString::trimmed it leaves a
    // non-breaking space in place.
    while (a < b && tekst[a].unicode() <= 32)
        ++a;
    while (b > a && tekst[b - 1].unicode() <= 32)
        --b;
    return (QLatin1Char('"') + tekst.mid(a, b - a) + QLatin1Char('"')).toUpper();
}

void DopiszLiniePrzelewu(const QString& plik, const QString& linia)
{
    // QFile does not create folders, so opening would fail in one that does not exist yet.
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QFile f(plik);
    // Append mode keeps the lines already there, so one file can gather many transfers.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        MsgErrorAbortJoin({QStringLiteral("Nie można było zapisać pliku. Zapewne brakuje uprawnień."), QStringLiteral("\r\n"), plik});
    const QByteArray bajty = platform::encode(linia + QStringLiteral("\r\n"), platform::CodePage::Windows1250);
    // A short write also aborts, though part of the line may already be in the file.
    if (f.write(bajty) != bajty.size())
        MsgErrorAbortJoin({QStringLiteral("Nie można było zapisać pliku. Zapewne brakuje uprawnień."), QStringLiteral("\r\n"), plik});
}

// ---- store ----

TBazaX1* BazaPrzelewow()
{
    TBazaX1* b = BazaX1WgNumeru(BazaPrzelewowNumer);
    if (!b) {
        b = TBazaX1::Create(BazaPrzelewowNumer, nullptr, false, NazwaPlikuBazy(BazaPrzelewowNumer));
        const int rok = DateTimeToQDate(Date()).year();
        // Eleven yearly files are added, for 2024 those of 2014 to 2024. This happens only when
        // the store is made; later calls return it unchanged.
        for (int r = rok - 10; r <= rok; ++r)
            DodajPlikBazyZ(b, r, {QStringLiteral("Przelewy"), r, QStringLiteral(".wox")});
    }
    return b;
}

void ZarejestrujPrzelewy()
{
    // The first id stands for all five: if it is known, none of them is registered again.
    if (!FindClassById(5551)) {
        ZarejestrujKlase(TPrzelew::StaticClass(), 5551, BazaPrzelewowNumer);
        ZarejestrujKlase(TPrzelewZUS::StaticClass(), 5552, BazaPrzelewowNumer);
        ZarejestrujKlase(TPrzelewLokator::StaticClass(), 5553, BazaPrzelewowNumer);
        ZarejestrujKlase(TPrzelewPodatki::StaticClass(), 5554, BazaPrzelewowNumer);
        ZarejestrujKlase(TPrzekazPocztowy::StaticClass(), 5556, BazaPrzelewowNumer);
    }
}

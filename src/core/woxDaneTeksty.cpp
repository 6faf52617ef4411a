/*
 * Turns a party's fields into the texts and glyphs shown for it, and takes apart or tidies free
 * text such as addresses, names, countries and languages. Functions taking a pointer accept null
 * and answer with an empty text or a neutral glyph, while those taking a reference need an
 * existing party. PESEL and NIP checks go through callables in UslugiIdentyfikatorow that may be
 * unset, in which case the number counts as not valid. SplitAddress is also used by the stream
 * reader when a record holds an address in one piece. No function here changes the party it is
 * given.
 */
#include "core/woxDaneTeksty.h"

#include "core/woxDane.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxKonwersje.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"

namespace {

// NazwaWLinii also searches for this exact pair, so the constant serves both to build lines and to
// join them again.
const QString daneCrLf = QStringLiteral("\r\n");
const QString daneBlank = QStringLiteral(" ");
const QString daneDot = QStringLiteral(" · ");

// Drops everything but digits, so "12a" gives "12" and a text without digits gives an empty
// string.
QString daneTekstyDigits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// SplitAddress uses this to tell a house number from a word.
bool daneTekstyHasDigit(const QString& s)
{
    for (QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

// The name on one line: Nazwa with every line break as a blank.
QString daneNameLine(const TDane& d)
{
    QString name = d.Nazwa();
    // CR and LF are replaced one by one, which also catches a break made of just one of them; a CR
    // LF pair leaves two blanks.
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

// With no checking service set this is false, and callers move on to their next choice: the NIP in
// PeselLubNip, the first name in PersonGlyph.
bool danePeselValid(const QString& pesel)
{
    return UslugiIdentyfikatorow.SprawdzPESEL && UslugiIdentyfikatorow.SprawdzPESEL(pesel, false);
}

bool daneNipValidNormalized(const QString& nip)
{
    return UslugiIdentyfikatorow.SprawdzNIP && UslugiIdentyfikatorow.SprawdzNIP(nip, false);
}

// Matches the full name in any letter case. Short forms such as "PL" do not count here, though
// KrajZagraniczny accepts them.
bool daneIsPoland(const QString& country)
{
    return country.compare(QLatin1String("POLSKA"), Qt::CaseInsensitive) == 0;
}

// One country's patterns, compared without regard to case: a text may begin with one of starts,
// end with one of ends, or equal whole. Unused places are null and the search skips them, so a row
// need not fill its arrays.
struct FlagRow {
    TWoxGlyph glyph;
    const char16_t* starts[2];
    const char16_t* ends[4];
    const char16_t* whole;
};

// The first matching row wins, so order matters for a text that fits two. "polska.de" ends like
// the German row, which comes before the Polish one, and gets flaga_DE; "polska.eu" reaches the
// Polish row before the European one and gets flaga_PL.
const FlagRow flagRows[] = {
    {flaga_AL, {u"albania"}, {u".al"}, nullptr},
    {flaga_BG, {u"bułgaria"}, {u".bg"}, nullptr},
    {flaga_BY, {u"białoruś"}, {u".by"}, nullptr},
    {flaga_CN, {u"chiny"}, {u".cn"}, nullptr},
    {flaga_CZ, {u"czechy"}, {u".cz"}, nullptr},
    {flaga_DE, {u"niemcy"}, {u".de"}, nullptr},
    {flaga_DK, {u"dania"}, {u".dk"}, nullptr},
    {flaga_ES, {u"hiszpania"}, {u".es", u".cat"}, nullptr},
    {flaga_ET, {u"estonia"}, {u".et"}, nullptr},
    {flaga_FI, {u"finlandia"}, {u".fi"}, nullptr},
    {flaga_FR, {u"francja"}, {u".fr"}, nullptr},
    {flaga_GR, {u"grecja"}, {u".gr"}, nullptr},
    {flaga_HU, {u"węgry"}, {u".hu"}, nullptr},
    {flaga_IT, {u"włochy"}, {u".it"}, nullptr},
    {flaga_JP, {u"japonia"}, {u".jp"}, nullptr},
    {flaga_NL, {u"holandia"}, {u".nl"}, nullptr},
    {flaga_NO, {u"norwegia"}, {u".no"}, nullptr},
    {flaga_PL, {u"polska"}, {u".pl"}, nullptr},
    {flaga_PT, {u"portugalia"}, {u".pt"}, nullptr},
    {flaga_RO, {u"rumunia"}, {u".ro"}, nullptr},
    {flaga_RU, {u"rosja"}, {u".ru"}, nullptr},
    {flaga_SE, {u"szwecja"}, {u".se"}, nullptr},
    {flaga_TR, {u"turcja"}, {u".tr"}, nullptr},
    {flaga_UA, {u"ukraina"}, {u".ua"}, nullptr},
    {flaga_UK, {u"wielka brytania"}, {u".uk"}, u"anglia"},
    {FLAGA_CA, {u"kanada"}, {}, nullptr},
    {FLAGA_US, {u"usa", u"stany zjednoczone"}, {u".com", u".org", u".net", u".us"}, nullptr},
    {FLAGA_CH, {u"szwajcaria"}, {u".ch"}, nullptr},
    {FLAGA_UE, {u"unia europejska"}, {u".ue", u".eu"}, u"UE"},
};

struct LanguageRow {
    const char16_t* name;
    TWoxGlyph glyph;
};

// Each name must equal the whole text, and no name occurs twice, so the order of the rows has no
// effect.
const LanguageRow languageRows[] = {
    {u"albański", flaga_AL},   {u"bułgarski", flaga_BG},  {u"białoruski", flaga_BY}, {u"chiński", flaga_CN},
    {u"czeski", flaga_CZ},     {u"niemiecki", flaga_DE},  {u"duński", flaga_DK},     {u"hiszpański", flaga_ES},
    {u"estoński", flaga_ET},   {u"fiński", flaga_FI},     {u"francuski", flaga_FR},  {u"grecki", flaga_GR},
    {u"węgierski", flaga_HU},  {u"włoski", flaga_IT},     {u"japoński", flaga_JP},   {u"holenderski", flaga_NL},
    {u"norweski", flaga_NO},   {u"polski", flaga_PL},     {u"portugalski", flaga_PT}, {u"rumuński", flaga_RO},
    {u"rosyjski", flaga_RU},   {u"szwedzki", flaga_SE},   {u"turecki", flaga_TR},    {u"ukraiński", flaga_UA},
    {u"angielski", flaga_UK},
};

} // namespace

// ---- The record's own texts ----

QString TDane::Wizytowka(quint16 fields) const
{
    // Zero asks for the default card: 267 = 256 + 8 + 2 + 1, that is bits 8, 3, 1 and 0, or
    // e-mail, NIP, postcode with town, and name.
    if (fields == 0)
        fields = 267;
    auto on = [fields](int bit) { return (fields & (1u << bit)) != 0; };
    WoxValues lines;
    if (on(0))
        lines << FirstNonEmpty(ShortenText(96, Firma(), false), JoinValues(daneBlank, {Imie(), Nazwisko()}));
    // Bit 2 is handled before bit 1 so that the street stands above the town. The order of these
    // steps is the order of lines on the card, whatever the bit numbers are.
    if (on(2))
        lines << FirstNonEmpty(Adres(), JoinValues(daneBlank, {Ulica(), NrDomu()}));
    if (on(1))
        lines << JoinValues(daneBlank, {Kod(), Miasto()});
    // A person can show the PESEL and a company the NIP, not the other way round. The default set
    // lacks bit 4, so a person's default card has neither number.
    if (on(4) && OsobaFizyczna())
        lines << JoinIfValue(QStringLiteral("PESEL\t"), PESEL(), QString());
    if (on(3) && !OsobaFizyczna())
        lines << JoinIfValue(QStringLiteral("NIP\t"), NIP(), QString());
    if (on(8))
        lines << JoinIfValue(QStringLiteral("e-mail:\t"), email(), QString());
    // All numbers share one line. The extra tab goes between phone and mobile and is added only
    // when both are present.
    if (on(7))
        lines << JoinValues(daneBlank, {JoinIfValue(QStringLiteral("tel.\t"), telefon(), QString()),
                                        !telefon().isEmpty() && !komorka().isEmpty() ? QStringLiteral("\t") : QString(),
                                        JoinIfValue(QStringLiteral("kom.\t"), komorka(), QString()),
                                        JoinIfValue(QStringLiteral("faks:\t"), faks(), QString())});
    if (on(5))
        lines << JoinIfValue(QStringLiteral("konto:\t"), Konto(), QString());
    // The bank has a bare tab where the other lines have a label and a tab.
    if (on(6))
        lines << JoinIfValue(QStringLiteral("\t"), Bank(), QString());
    return JoinValues(daneCrLf, lines);
}

QString TDane::OpisJednoliniowy(int flags) const
{
    // Bit 2 asks for nothing at all from an empty party, and further down it also holds back the
    // "(brak danych)" placeholder.
    if ((flags & 2) && Puste())
        return {};
    const QString name = daneNameLine(*this);
    QString text;
    // Bit 4 selects plain text: name and town are not shortened, and neither the mail link nor the
    // placeholder is added. "Jan Kowalski" from "Gdynia" reads "Jan Kowalski, Gdynia" here and
    // "Jan Kowalski · Gdynia" without the bit.
    if (flags & 4) {
        text = JoinValues(QStringLiteral(", "), {name, Miasto()});
    } else {
        // The link needs bit 1 and an address that passes IsValidEmail, so a malformed one does
        // not become a link.
        const QString mail = (flags & 1) && IsValidEmail(email()) ? EmailHtmlLink(email(), false) : QString();
        QString shown = name;
        if (shown.isEmpty() && !(flags & 2))
            shown = QStringLiteral("(brak danych)");
        const QString main = JoinValues(daneDot, {ShortenText(96, shown, false), ShortenText(32, Miasto(), false)});
        text = JoinValues(daneBlank, {mail, main});
    }
    // Added after both branches, so plain and HTML texts alike carry the mark for a private
    // person.
    if (OsobaFizyczna())
        text += QStringLiteral(", os.fiz.");
    return text;
}

// ---- Card, envelope and short texts ----

QString AdresNaKoperte(const TDane* Dane)
{
    if (!Dane)
        return {};
    const TDane& d = *Dane;
    // Another recipient replaces the whole name block, company and department included. Otherwise
    // the personal line comes first and the company line below it.
    const QString name = !d.InnyOdbiorca().isEmpty()
                             ? d.InnyOdbiorca()
                             : JoinValues(QStringLiteral("<br>"), {JoinValues(daneBlank, {d.zwrot(), d.Imie(), d.Nazwisko()}),
                                                                    JoinValues(daneDot, {d.Firma(), d.Dzial(), d.DopisekAdresu()})});
    // A shipping street or town is enough to switch the whole address. Postcode and country then
    // come from the shipping fields too, even when those are empty, so the two addresses are not
    // mixed.
    const bool shipping = !d.AdresWysylki().isEmpty() || !d.MiastoWysylki().isEmpty();
    const QString line = shipping ? d.AdresWysylki() : d.Adres();
    // Postcode and town go out in capitals: "80-001 Gdynia" becomes "80-001 GDYNIA".
    const QString city = JoinValues(daneBlank, {(shipping ? d.KodWysylki() : d.Kod()).toUpper(),
                                                (shipping ? d.MiastoWysylki() : d.Miasto()).toUpper()});
    const QString country = shipping ? d.KrajWysylki() : d.Kraj();
    // The bold tags are added only around an existing town line, and the country is left out when
    // it is "POLSKA".
    const QString address = JoinValues(QStringLiteral("<br>"), {line, city.isEmpty() ? QString() : QStringLiteral("<B>") + city + QStringLiteral("</B>"),
                                                                 daneIsPoland(country) ? QString() : country});
    return JoinValues(QStringLiteral("<br>"), {name, address});
}

QString DaneWLiniach(const TDane* Dane)
{
    if (!Dane)
        return {};
    // Variant 0 is the main address, built from the separate street fields when the one-line
    // address is empty.
    return JoinValues(daneCrLf, {Dane->Nazwa(), AdresWLiniach(*Dane, 0),
                                 JoinValues(daneBlank, {Dane->NIP(), Dane->Regon(), Dane->PESEL()})});
}

QString DaneKrotkoHtml(const TDane* Dane)
{
    // This also covers null, so the party can be dereferenced below.
    if (IsDaneEmpty(Dane))
        return QStringLiteral("(-)");
    const TDane& d = *Dane;
    // Nazwa has precedence, then the company, and the personal names come last.
    QString text = d.Nazwa();
    if (text.isEmpty())
        text = !d.Firma().isEmpty() ? d.Firma() : d.Imie() + QLatin1Char(' ') + d.Nazwisko();
    if (!d.Adres().isEmpty() || !d.Kod().isEmpty() || !d.Miasto().isEmpty())
        text += QStringLiteral("<br>") + d.Adres() + QStringLiteral(", ") + d.Kod() + QLatin1Char(' ') + d.Miasto();
    if (!d.NIP().isEmpty())
        text += QStringLiteral("<br>NIP: ") + d.NIP();
    return text;
}

QString PeselLubNip(const TDane* Dane)
{
    if (!Dane)
        return {};
    // A valid PESEL wins over the NIP. Either is returned as bare digits, and a number that fails
    // its check is not returned at all.
    if (danePeselValid(Dane->PESEL()))
        return daneTekstyDigits(Dane->PESEL());
    if (daneNipValidNormalized(Dane->NIP()))
        return daneTekstyDigits(Dane->NIP());
    return {};
}

bool MaOsobnyAdresWysylki(const TDane* Dane)
{
    // Street, postcode and town must all be filled before the shipping address counts, a stricter
    // test than the one for the envelope. After that a single difference is enough, and letter
    // case matters.
    if (!Dane || Dane->AdresWysylki().isEmpty() || Dane->KodWysylki().isEmpty() || Dane->MiastoWysylki().isEmpty())
        return false;
    return Dane->AdresWysylki() != Dane->Adres() || Dane->KodWysylki() != Dane->Kod() ||
           Dane->MiastoWysylki() != Dane->Miasto();
}

// ---- Glyphs ----

TWoxGlyph PersonGlyph(const QString& PESEL, const QString& Imie, bool IsCompany)
{
    // Evidence is tried from strongest to weakest: a company name, then the sex encoded in a valid
    // PESEL, then the first name.
    if (IsCompany)
        return b_Oni_Biznes;
    if (danePeselValid(PESEL) && UslugiIdentyfikatorow.PeselMezczyzna)
        return UslugiIdentyfikatorow.PeselMezczyzna(PESEL) ? b_On : b_Ona;
    const QString name = Imie.trimmed();
    if (name.isEmpty())
        return b_Oni;
    // Polish female first names usually end in "a", so "Anna" gives b_Ona and "Jan" gives b_On. A
    // male name with that ending is told apart only by the PESEL above.
    return name.endsWith(QLatin1Char('a'), Qt::CaseInsensitive) ? b_Ona : b_On;
}

TWoxGlyph DaneGlyph(const TDane* Dane)
{
    if (!Dane)
        return b_Oni;
    // Any company name makes the party a company here, whatever its OsobaFizyczna flag says.
    return PersonGlyph(Dane->PESEL(), Dane->Imie(), !Dane->Firma().isEmpty());
}

QString DaneGridGlyphTag(const TDane* Dane)
{
    // The grid glyph goes by company and first name alone and does not look at the PESEL, so it
    // can differ from DaneGlyph for the same party.
    TWoxGlyph glyph = grid_Oni;
    if (Dane && !Dane->Firma().isEmpty())
        glyph = grid_Oni_Biznes;
    else if (Dane && !Dane->Imie().isEmpty())
        glyph = Dane->Imie().trimmed().endsWith(QLatin1Char('a'), Qt::CaseInsensitive) ? grid_Ona : grid_On;
    return TwoxGly::ImgTag(glyph);
}

TWoxGlyph CountryFlagGlyph(const QString& Text)
{
    if (Text.isEmpty())
        return b_None;
    for (const FlagRow& row : flagRows) {
        for (const char16_t* s : row.starts)
            if (s && Text.startsWith(QString::fromUtf16(s), Qt::CaseInsensitive))
                return row.glyph;
        if (row.whole && Text.compare(QString::fromUtf16(row.whole), Qt::CaseInsensitive) == 0)
            return row.glyph;
        for (const char16_t* e : row.ends)
            if (e && Text.endsWith(QString::fromUtf16(e), Qt::CaseInsensitive))
                return row.glyph;
    }
    return b_None;
}

QString CountryFlagTag(const QString& Text) { return TwoxGly::ImgTag(CountryFlagGlyph(Text)); }

TWoxGlyph LanguageFlagGlyph(const QString& Text)
{
    for (const LanguageRow& row : languageRows)
        if (Text.compare(QString::fromUtf16(row.name), Qt::CaseInsensitive) == 0)
            return row.glyph;
    return b_None;
}

QString LanguageFlagTag(const QString& Text) { return TwoxGly::ImgTag(LanguageFlagGlyph(Text)); }

// ---- Party texts ----

QString SafeDaneText(const TDane* Dane, int Flags) { return Dane ? Dane->OpisJednoliniowy(Flags) : QString(); }

QString SafeDaneNazwa(const TDane* Dane) { return Dane ? Dane->Nazwa() : QString(); }

QString NazwaWLinii(const TDane* Dane, bool NoDataText)
{
    QString name = SafeDaneNazwa(Dane);
    // Each CR LF pair becomes one blank; a lone CR or LF is left in the name.
    name.replace(daneCrLf, daneBlank);
    if (name.isEmpty() && NoDataText)
        return QStringLiteral("(brak danych)");
    return name;
}

bool IsDaneEmpty(const TDane* Dane) { return !Dane || Dane->Puste(); }

QString FirmaLubImieNazwisko(const TDane& Dane)
{
    return !Dane.Firma().isEmpty() ? Dane.Firma() : JoinValues(daneBlank, {Dane.Imie(), Dane.Nazwisko()});
}

QString ImieNazwiskoDanych(const TDane& Dane) { return JoinValues(daneBlank, {Dane.Imie(), Dane.Nazwisko()}); }

QString NazwiskoImieDanych(const TDane& Dane) { return JoinValues(daneBlank, {Dane.Nazwisko(), Dane.Imie()}); }

QString TelefonyDanych(const TDane& Dane) { return JoinValues(daneBlank, {Dane.telefon(), Dane.komorka()}); }

QString TelefonyHtml(const TDane& Dane)
{
    const QString phones = JoinValues(daneDot, {Dane.komorka(), Dane.telefon()});
    // Checked first so that the phone icon does not appear without a number.
    if (phones.isEmpty())
        return {};
    return QStringLiteral("<IMG src=\"res://GRID_PHONE\"> ") + phones;
}

QString IdentyfikatoryDanych(const TDane& Dane, bool WithRegon, bool WithPesel)
{
    // A label is attached only to a number that exists, and a missing or unwanted one is passed on
    // as an empty string. The NIP has no switch of its own.
    return JoinValues(daneDot, {Dane.NIP().isEmpty() ? QString() : QStringLiteral("NIP ") + Dane.NIP(),
                                WithRegon && !Dane.Regon().isEmpty() ? QStringLiteral("REGON ") + Dane.Regon() : QString(),
                                WithPesel && !Dane.PESEL().isEmpty() ? QStringLiteral("PESEL ") + Dane.PESEL() : QString()});
}

QString KrajZagraniczny(const TDane& Dane)
{
    const QString kraj = Dane.Kraj();
    // Three spellings of the home country, in any letter case, give an empty result, so "pl"
    // vanishes from an address while "Niemcy" is returned unchanged.
    for (const char* home : {"POLSKA", "PL", "POL"})
        if (kraj.compare(QLatin1String(home), Qt::CaseInsensitive) == 0)
            return {};
    return kraj;
}

QString AdresWLiniach(const TDane& Dane, int Wariant)
{
    const TDane& d = Dane;
    switch (Wariant) {
    case 0:
        // The one-line address is used unless it is empty and a street is known; then variant 2
        // builds the line from its parts. Variant 2 does not call back, so the recursion ends
        // after one step.
        if (!d.Adres().isEmpty() || d.Ulica().isEmpty())
            return JoinValues(daneCrLf, {d.Adres(), JoinValues(daneBlank, {d.Kod(), d.Miasto(), KrajZagraniczny(d)})});
        return AdresWLiniach(d, 2);
    case 1:
        // Each shipping field has its own fallback to the main address, unlike the envelope, which
        // switches as a whole. A shipping country is shown as entered, even "POLSKA", because only
        // the main country goes through KrajZagraniczny.
        return JoinValues(daneCrLf,
                          {d.InnyOdbiorca(), FirstNonEmpty(d.AdresWysylki(), d.Adres()),
                           JoinValues(daneBlank, {FirstNonEmpty(d.KodWysylki(), d.Kod()),
                                                  FirstNonEmpty(d.MiastoWysylki(), d.Miasto()),
                                                  FirstNonEmpty(d.KrajWysylki(), KrajZagraniczny(d))})});
    case 2:
        // The post office is offered before the town, because the postcode belongs to it and it
        // may lie in another place.
        return JoinValues(daneCrLf, {JoinValues(daneBlank, {d.Ulica(), d.NrDomu(), d.NrLokalu()}),
                                     JoinValues(daneBlank, {d.Kod(), FirstNonEmpty(d.Poczta(), d.Miasto()),
                                                            KrajZagraniczny(d)})});
    default:
        // An unknown variant number yields an empty text.
        return {};
    }
}

QString WarunkiPlatnosci(const TDane& Dane)
{
    const TDane& d = Dane;
    WoxValues parts;
    if (d.Gotowka())
        parts << JoinValues(daneBlank, {TwoxGly::ImgTag(grid_KP), QStringLiteral("gotówka")});
    if (d.Przelew())
        parts << JoinValues(daneBlank, {TwoxGly::ImgTag(grid_Przelew), QStringLiteral("przelew")});
    // A term of -1 stands for payment in advance and a positive one is a number of days. Zero and
    // other negative values add nothing.
    if (d.TerminPlatnosci() == -1)
        parts << QStringLiteral("zapłata z góry");
    if (d.TerminPlatnosci() > 0)
        parts << PluralText(d.TerminPlatnosci(), QStringLiteral("dzień"), QStringLiteral("dni"));
    if (d.Cena2())
        parts << QStringLiteral("Cena 2");
    if (d.Cena3())
        parts << QStringLiteral("Cena 3");
    if (!d.Rabat().isZero())
        parts << QString(QStringLiteral("Rabat ") + NumberText(2, false, QChar(), d.Rabat().toDouble()) + QLatin1Char('%'));
    // The account number decides whether this part appears, but what is shown in the parentheses
    // is its bank.
    if (!d.InneKontoDoWplat().isEmpty())
        parts << JoinValues(daneBlank, {QStringLiteral("Konto"), WrapInParentheses(d.InnyBankDoWplat())});
    return JoinValues(daneDot, parts);
}

QString AgeTextDanych(const TDane& Dane)
{
    // Zero means that no birth date is stored, so there is no age to work out.
    if (Dane.DataUrodzenia() == 0)
        return {};
    const int years = AgeYears(0, Dane.DataUrodzenia());
    // Ages outside 1 to 100 are left out, which hides infants as well as implausible dates. An age
    // of 35 is shown as "35L".
    return years >= 1 && years <= 100 ? QString::number(years) + QLatin1Char('L') : QString();
}

// ---- Addresses and names ----

TAdresRec SplitAddress(const QString& Text)
{
    TAdresRec r;
    // Trimming first makes sure the last blank has a word after it. "ul. Polna 12a/3" ends as
    // Ulica "Polna", Numer "12a/3", NrDomu "12a", NrLokalu "3" and NumerDomu 12.
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return r;
    const qsizetype lastBlank = text.lastIndexOf(QLatin1Char(' '));
    // Without a blank lastBlank is -1 and the whole text is taken, so "12" alone is a house number
    // with an empty street.
    QString taken = text.mid(lastBlank + 1);
    // A last word without a digit may be a detached letter, so the word before it is added: "Polna
    // 12 a" gives "12 a". If there is still no digit, the whole text is the street. The test on
    // lastBlank also keeps a negative start position out of the second search, where it would
    // count from the end.
    if (!daneTekstyHasDigit(taken) && lastBlank > 0) {
        const qsizetype before = text.lastIndexOf(QLatin1Char(' '), lastBlank - 1);
        taken = text.mid(before + 1);
    }
    if (daneTekstyHasDigit(taken)) {
        // taken is a tail of text, so cutting off its length leaves exactly the part before it.
        r.Ulica = text.left(text.size() - taken.size()).trimmed();
        r.Numer = taken;
        const qsizetype slash = taken.indexOf(QLatin1Char('/'));
        r.NrDomu = slash < 0 ? taken : taken.left(slash);
        r.NrLokalu = slash < 0 ? QString() : taken.mid(slash + 1);
        // Nine digits at most, because 999999999 fits in an int while a longer run might not. A
        // house number without digits gives 0.
        const QString digits = daneTekstyDigits(r.NrDomu).left(9);
        r.NumerDomu = digits.isEmpty() ? 0 : digits.toInt();
    } else {
        r.Ulica = text;
    }
    // Each abbreviation needs its dot or blank, so "ul Polna" loses its prefix but "Ulanowa" stays
    // whole. The blank left behind by "ul. " is removed by the trim that follows.
    for (const char* prefix : {"ul.", "al.", "pl.", "ul "})
        if (r.Ulica.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            r.Ulica.remove(0, qsizetype(qstrlen(prefix)));
    r.Ulica = r.Ulica.trimmed();
    return r;
}

QString CapitalizeWords(const QString& Text)
{
    // Everything is lowered first, so "JAN KOWALSKI" becomes "Jan Kowalski". The length is taken
    // from the lowered text, since lowering may change it for some characters.
    QString s = Text.toLower();
    const qsizetype n = s.size();
    // A text that opens with one of these abbreviations keeps its first letter small: "ul. polna"
    // becomes "ul. Polna".
    bool keepFirst = false;
    for (const char16_t* prefix : {u"ul. ", u"pl. ", u"al. ", u"sp. ", u"s. ", u"św. ", u"os. ", u"oś. "})
        if (s.startsWith(QString::fromUtf16(prefix)))
            keepFirst = true;
    auto isLetterOrDigit = [](QChar c) { return c.isLetter() || c.isDigit(); };
    for (qsizetype i = 0; i < n; ++i) {
        // A word starts wherever the previous character is not a letter, so both halves of
        // "kowalska-nowak" get a capital. Raising letters in place does not disturb this test, as
        // a capital is still a letter.
        if (i > 0 && s.at(i - 1).isLetter())
            continue;
        // The last two characters are not raised, so a one- or two-letter ending stays small, and
        // so does a whole text of that length.
        if (i >= n - 2)
            continue;
        if (i == 0 && keepFirst)
            continue;
        const QChar c = s.at(i);
        // The one-letter words "w" and "z" stay small inside a text. Together with the rules
        // around it this turns "firma sp. z o.o." into "Firma Sp. z o.o.".
        if ((c == u'w' || c == u'z') && i > 0 && !isLetterOrDigit(s.at(i - 1)) &&
            (i + 1 == n || !isLetterOrDigit(s.at(i + 1))))
            continue;
        // A single letter before a dot is treated as an abbreviation and stays small, as the first
        // "o" in "o.o." does.
        if (i + 1 < n && s.at(i + 1) == u'.')
            continue;
        s[i] = c.toUpper();
    }
    return s;
}

QString NazwaKsiegowaniaVAT7(TKsiegowanieVAT7 Kind)
{
    // The switch has no default, so a compiler with that warning enabled can point out a new value
    // without a text. The return after it serves numbers outside the enumeration.
    switch (Kind) {
    case v7_nieznane: return QStringLiteral("- nie ustawiono");
    case v7_p10_terytorium_kraju_zwolnione_od_podatku: return QStringLiteral("10 Sprzedaż ZW");
    case v7_p11_poza_terytorium_kraju: return QStringLiteral("11 Dostawa usług UE");
    case v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4: return QStringLiteral("11 12 Dostawa usług UE");
    case v7_p13_kraj_stawka_0: return QStringLiteral("13 Sprzedaż 0%");
    case v7_p13_p14_kraj_stawka_0_dostawa_towarow_art_129: return QStringLiteral("13 14 Sprzedaż 0% kraj art. 129");
    case v7_p15_p16_kraj_stawka_5: return QStringLiteral("15 16 Sprzedaż 5%");
    case v7_p17_p18_kraj_stawka_8: return QStringLiteral("17 18 Sprzedaż 8%");
    case v7_p19_p20_kraj_stawka_23: return QStringLiteral("19 20 Sprzedaż 23%");
    case v7_WDT: return QStringLiteral("21 WDT sprzedaż UE");
    case v7_p22_Eksport_towarow: return QStringLiteral("22 Sprzedaż eksport");
    case v7_WNT: return QStringLiteral("23 24 42 43 WNT nabycie UE");
    case v7_p25_p26_Import_towarow_art_33a: return QStringLiteral("25 26 Import proc.upr.");
    case v7_Import_uslug_bez_art28b: return QStringLiteral("27 28 Import usług");
    case v7_Import_uslug_od_podatnikow_VAT_art28b: return QStringLiteral("29 Import usług art. 28b");
    case v7_import_uslug_naliczony_nalezny: return QStringLiteral("27 28 42 43 Import usług + VAT należny");
    case v7_nabycie_srodkow_trwalych: return QStringLiteral("40 41 Zakupy środki trwałe");
    case v7_nabycie_pozostale: return QStringLiteral("42 43 Zakupy towary pozostałe");
    case v7_odwrotne_obciazenie_nabywca: return QStringLiteral("31 32 Odwrotne obciążenie nabywca");
    case v7_spis_z_natury: return QStringLiteral("33 Spis z natury");
    case v7_kasy_rejestrujace: return QStringLiteral("34 Kasy fiskalne");
    case v7_srodki_transportu: return QStringLiteral("35 Środki transportu");
    case v7_paliwa_silnikowe: return QStringLiteral("36 Paliwa silnikowe");
    case v7_k44_korekta_naliczonego_srodki_trwale: return QStringLiteral("44 Korekta VAT naliczonego, środki trwałe");
    case v7_k45_korekta_naliczonego_towary: return QStringLiteral("45 Korekta VAT naliczonego, towary");
    case v7_Import_uslug_bez_art28b_jakoST: return QStringLiteral("27 28 40 41 Import usług spoza UE, jako ŚT (WNiP)");
    case v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST: return QStringLiteral("29 30 Import usług jako ŚT od podatników VAT");
    case v7_WNT_jakoST: return QStringLiteral("23 24 40 41 WNT nabycie UE jako ŚT");
    case __ex_v7_odwrotne_obciazenie_sprzedawca:
    case __ex_v7_odwrotne_obciazenie_nabywca:
    case __ex_v7_k46_korekta_zle_dlugi_nabywca:
    case __ex_v7_k47_korekta_zle_dlugi_sprzedawca: return QStringLiteral("-- nieobsługiwane!");
    }
    return QStringLiteral("-- nieobsługiwane!");
}

const QStringList& NazwyWartosciVAT7()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid. The names stand in a different order from the switch above, with the __ex_
    // values placed among the others, so a position here cannot be worked out from that switch.
    static const QStringList nazwy = {
        QStringLiteral("v7_nieznane"), QStringLiteral("v7_p10_terytorium_kraju_zwolnione_od_podatku"),
        QStringLiteral("v7_p11_poza_terytorium_kraju"),
        QStringLiteral("v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4"), QStringLiteral("v7_p13_kraj_stawka_0"),
        QStringLiteral("v7_p13_p14_kraj_stawka_0_dostawa_towarow_art_129"), QStringLiteral("v7_p15_p16_kraj_stawka_5"),
        QStringLiteral("v7_p17_p18_kraj_stawka_8"), QStringLiteral("v7_p19_p20_kraj_stawka_23"),
        QStringLiteral("v7_WDT"), QStringLiteral("v7_p22_Eksport_towarow"), QStringLiteral("v7_WNT"),
        QStringLiteral("v7_p25_p26_Import_towarow_art_33a"), QStringLiteral("v7_Import_uslug_bez_art28b"),
        QStringLiteral("v7_Import_uslug_od_podatnikow_VAT_art28b"), QStringLiteral("v7_import_uslug_naliczony_nalezny"),
        QStringLiteral("__ex_v7_odwrotne_obciazenie_sprzedawca"), QStringLiteral("__ex_v7_odwrotne_obciazenie_nabywca"),
        QStringLiteral("v7_nabycie_srodkow_trwalych"), QStringLiteral("v7_nabycie_pozostale"),
        QStringLiteral("v7_odwrotne_obciazenie_nabywca"), QStringLiteral("v7_spis_z_natury"),
        QStringLiteral("v7_kasy_rejestrujace"), QStringLiteral("v7_srodki_transportu"),
        QStringLiteral("v7_paliwa_silnikowe"), QStringLiteral("v7_k44_korekta_naliczonego_srodki_trwale"),
        QStringLiteral("v7_k45_korekta_naliczonego_towary"), QStringLiteral("__ex_v7_k46_korekta_zle_dlugi_nabywca"),
        QStringLiteral("__ex_v7_k47_korekta_zle_dlugi_sprzedawca"), QStringLiteral("v7_Import_uslug_bez_art28b_jakoST"),
        QStringLiteral("v7_Import_uslug_od_podatnikow_VAT_art_28b_jakoST"), QStringLiteral("v7_WNT_jakoST")};
    return nazwy;
}

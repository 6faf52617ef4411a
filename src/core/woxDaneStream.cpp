/*
 * Saves a party to the typed stream and restores it. WriteDaneFields packs the texts into eighteen
 * lines through PackDaneLine and adds a block of trade values when daneHasBlock finds one set; a
 * mark in the twelfth line tells the reader whether that block follows. ReadDaneFields undoes
 * this: rozbijLinie cuts each line, the texts are tidied in a local array, then stored in the
 * party. Both sides address a field by line and position, so a change to one needs the same change
 * in the other. The free functions wrap these two methods for null, absent and unwanted parties.
 */
#include "core/woxDaneStream.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"

#include <array>
#include <bitset>

namespace {

constexpr QChar daneEscape(0x7F);
constexpr int daneLineCount = 18;
constexpr int daneFieldCount = 5;
constexpr int daneOldStrings = 41;
constexpr int daneOldBytes = 209;

// Keeps a raw bar out of the result, so that any bar left in a packed line is a separator. A value
// with neither special character is returned as it is, without being rebuilt.
QString daneEscapeField(const QString& value)
{
    if (!value.contains(QLatin1Char('|')) && !value.contains(daneEscape))
        return value;
    QString out;
    // Room for four escaped characters before the string has to grow.
    out.reserve(value.size() + 4);
    for (QChar c : value) {
        if (c == daneEscape)
            out += QString(daneEscape) + daneEscape;
        else if (c == QLatin1Char('|'))
            out += QString(daneEscape) + QLatin1Char('!');
        else
            out += c;
    }
    return out;
}

// "{{...}}" as some old copies hold it goes out with single braces.
QString daneGuidForWriting(QString guid)
{
    // "{{X}}" loses its last brace and then its first one, giving "{X}". A guid with a single
    // opening brace passes through untouched.
    if (guid.startsWith(QLatin1String("{{"))) {
        if (guid.endsWith(QLatin1Char('}')))
            guid.chop(1);
        guid.remove(0, 1);
    }
    return guid;
}

// This must test each value the block carries. One that is missing here would be lost whenever it
// is the only one set, since the block would not be written at all.
bool daneHasBlock(const TDane& d)
{
    return !d.Rabat().isZero() || d.TerminPlatnosci() != 0 || d.Cena2() || d.Cena3() || d.Przelew() || d.Gotowka() ||
           d.OsobaFizyczna();
}

} // namespace

QString PackDaneLine(const QString& f1, const QString& f2, const QString& f3, const QString& f4, const QString& f5)
{
    // Five empty fields give an empty line instead of "||||"; otherwise the line has exactly four
    // separators, so "A" alone becomes "A||||".
    if (f1.isEmpty() && f2.isEmpty() && f3.isEmpty() && f4.isEmpty() && f5.isEmpty())
        return {};
    const QChar sep(QLatin1Char('|'));
    return daneEscapeField(f1) + sep + daneEscapeField(f2) + sep + daneEscapeField(f3) + sep + daneEscapeField(f4) +
           sep + daneEscapeField(f5);
}

namespace {

// One line's five fields. Most of a party's eighteen lines are empty and most of the rest hold a
// field or two: an empty line costs nothing and a field only its own text, read once per party
// of every document when a store loads.
using PolaLinii = std::array<QString, daneFieldCount>;

// Fields the line does not reach are left as they were, so callers pass a fresh array. Text after
// a fifth separator is dropped on both paths below.
void rozbijLinie(const QString& line, PolaLinii& pola)
{
    if (line.isEmpty())
        return;
    // Without an escaped bar the fields are plain slices of the line.
    if (!line.contains(daneEscape)) {
        qsizetype start = 0;
        for (int i = 0; i < daneFieldCount; ++i) {
            const qsizetype bar = line.indexOf(QLatin1Char('|'), start);
            if (bar < 0) {
                // The last field has no bar after it and takes the rest of the line.
                pola[i] = line.mid(start);
                break;
            }
            pola[i] = line.mid(start, bar - start);
            start = bar + 1;
        }
        return;
    }
    QString current;
    int n = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A DEL that ends the line, or is followed by anything but "!" or another DEL, is no
        // escape and stays in the text as an ordinary character.
        if (c == daneEscape && i + 1 < line.size()) {
            const QChar next = line.at(i + 1);
            if (next == QLatin1Char('!')) {
                current += QLatin1Char('|');
                ++i;
                continue;
            }
            if (next == daneEscape) {
                current += daneEscape;
                ++i;
                continue;
            }
        }
        if (c == QLatin1Char('|')) {
            if (n < daneFieldCount)
                pola[n] = current;
            ++n;
            current.clear();
        } else {
            current += c;
        }
    }
    // The loop stores a field when it meets a bar, so the text after the last bar is still waiting
    // in current.
    if (n < daneFieldCount)
        pola[n] = current;
}

} // namespace

QStringList SplitDaneLine(const QString& line)
{
    // The array is full size from the start, so the list has five entries even for an empty line.
    PolaLinii pola;
    rozbijLinie(line, pola);
    return QStringList(pola.begin(), pola.end());
}

void TwoxStream::WriteDaneFields(const TDane& d)
{
    // Decided before the lines are built because the mark for the block is itself a field, the
    // third of the twelfth line.
    const bool block = daneHasBlock(d);
    // A birth date of 0 is written as "0", so the twelfth line is "|0|||" even for an empty party.
    // With eighteen two-byte lengths that makes 36 + 5 = 41 bytes.
    const QString birth = QString::number(qint64(d.DataUrodzenia()));
    // Row and argument order are the file format. An empty QString() holds a place that
    // ReadDaneFields does not read; removing one would shift the fields behind it.
    const QString lines[daneLineCount] = {
        PackDaneLine(d.ID(), d.Kraj(), d.Grupa(), d.UrzadSkarbowy_PIT(), d.KodUrzedu_PIT()),
        PackDaneLine(QString(), d.zwrot(), d.Handlowiec(), d.UrzadSkarbowy_VAT(), d.KodUrzedu_VAT()),
        PackDaneLine(d.Imie(), d.Nazwisko(), d.NazwaDodatkowa(), QString(), QString()),
        PackDaneLine(d.Firma(), d.Dzial(), QString(), d.MiejsceDzialalnosci(), d.OpisKonta()),
        PackDaneLine(d.Adres(), d.AdresWysylki(), d.InnyOdbiorca(), d.RodzajDzialalnosci(), d.OpisDrugiegoKonta()),
        PackDaneLine(d.Kod(), d.KodWysylki(), QString(), QString(), QString()),
        PackDaneLine(d.Miasto(), d.MiastoWysylki(), d.KrajWysylki(), d.Gmina(), d.Ulica()),
        PackDaneLine(d.SWIFT(), QString(), QString(), d.KontaktDlaUrzedu(), d.NrDomu()),
        PackDaneLine(d.Konto(), QString(), d.DrugieKonto(), d.Powiat(), d.NrLokalu()),
        PackDaneLine(d.NIP(), d.EndPointID(), daneGuidForWriting(d.DaneGUID()), d.Wojewodztwo(), QString()),
        PackDaneLine(d.Regon(), QString(), d.BDO(), d.Teryt(), QString()),
        PackDaneLine(d.PESEL(), birth, block ? QStringLiteral("1") : QString(), d.Pelnomocnik(), QString()),
        PackDaneLine(d.Paszport(), d.Samochod(), QString(), d.Prawko(), d.TrzecieKonto()),
        PackDaneLine(d.Dowod(), d.DowodWystawca(), d.DowodDataW(), d.PrawkoKategoria(), d.DowodWaznyDo()),
        PackDaneLine(d.email(), d.www(), QString(), d.PrawkoDataWaznosci(), d.OpisTrzeciegoKonta()),
        PackDaneLine(d.telefon(), d.exIBAN(), d.InneKontoDoWplat(), d.Poczta(), d.KodyKSeF()),
        PackDaneLine(d.faks(), QString(), QString(), QString(), d.GTU()),
        PackDaneLine(d.komorka(), d.DopisekAdresu(), d.KRS(), d.PKD(), d.EmailDlaUrzedu()),
    };
    for (const QString& line : lines)
        WriteString(line);
    if (!block)
        return;
    // The zero values between the real ones fill places the reader skips. The sizes add up to 8 +
    // 32 + 4 + 16 + 4 + 13 + 1 + 2 = 80 bytes, and both sides must keep that sum or whatever
    // follows in the stream is read from the wrong place.
    WriteCurrency(d.Rabat());
    for (int i = 0; i < 4; ++i)
        WriteCurrency(Currency());
    WriteInteger(d.TerminPlatnosci());
    for (int i = 0; i < 4; ++i)
        WriteInteger(0);
    WriteBoolean(d.Cena2());
    WriteBoolean(d.Cena3());
    WriteBoolean(d.Przelew());
    WriteBoolean(d.Gotowka());
    for (int i = 0; i < 13; ++i)
        WriteByte(0);
    WriteBoolean(d.OsobaFizyczna());
    WriteByte(0);
    WriteByte(0);
}

void TwoxStream::ReadDaneFields(TDane& d)
{
    PolaLinii f[daneLineCount];
    for (int i = 0; i < daneLineCount; ++i) {
        // The third line is fixed before it is cut: "Jan Kowalski" becomes "Jan|Kowalski". With
        // two blanks, as in "Anna Maria Nowak", the split would be ambiguous and the whole text
        // stays in the first field. Lines from PackDaneLine have bars and are not affected.
        QString line = ReadString();
        // Older records kept the first name and the surname in one field.
        if (i == 2 && !line.contains(QLatin1Char('|')) && line.count(QLatin1Char(' ')) == 1)
            line.replace(QLatin1Char(' '), QLatin1Char('|'));
        rozbijLinie(line, f[i]);
    }
    // The texts are gathered and tidied here, then kept in the party; fields the body does not
    // hold keep their values.
    std::array<QString, TDane::dt_Liczba> t;
    // Marks the fields taken from the lines. A marked field that is empty still overwrites the
    // party's old text, while an unmarked one is left alone.
    std::bitset<TDane::dt_Liczba> czytane;
    auto set = [&t, &czytane](TDane::TPoleTekstu pole, const PolaLinii& fields, int index) {
        t[pole] = fields[size_t(index)];
        czytane.set(pole);
    };
    set(TDane::dt_ID, f[0], 0);
    set(TDane::dt_Kraj, f[0], 1);
    set(TDane::dt_Grupa, f[0], 2);
    set(TDane::dt_UrzadSkarbowy_PIT, f[0], 3);
    set(TDane::dt_KodUrzedu_PIT, f[0], 4);
    set(TDane::dt_zwrot, f[1], 1);
    set(TDane::dt_Handlowiec, f[1], 2);
    set(TDane::dt_UrzadSkarbowy_VAT, f[1], 3);
    set(TDane::dt_KodUrzedu_VAT, f[1], 4);
    set(TDane::dt_Imie, f[2], 0);
    set(TDane::dt_Nazwisko, f[2], 1);
    set(TDane::dt_NazwaDodatkowa, f[2], 2);
    set(TDane::dt_Firma, f[3], 0);
    set(TDane::dt_Dzial, f[3], 1);
    set(TDane::dt_MiejsceDzialalnosci, f[3], 3);
    set(TDane::dt_OpisKonta, f[3], 4);
    set(TDane::dt_Adres, f[4], 0);
    set(TDane::dt_AdresWysylki, f[4], 1);
    set(TDane::dt_InnyOdbiorca, f[4], 2);
    set(TDane::dt_RodzajDzialalnosci, f[4], 3);
    set(TDane::dt_OpisDrugiegoKonta, f[4], 4);
    set(TDane::dt_Kod, f[5], 0);
    set(TDane::dt_KodWysylki, f[5], 1);
    set(TDane::dt_Miasto, f[6], 0);
    set(TDane::dt_MiastoWysylki, f[6], 1);
    set(TDane::dt_KrajWysylki, f[6], 2);
    set(TDane::dt_Gmina, f[6], 3);
    set(TDane::dt_Ulica, f[6], 4);
    set(TDane::dt_SWIFT, f[7], 0);
    set(TDane::dt_KontaktDlaUrzedu, f[7], 3);
    set(TDane::dt_NrDomu, f[7], 4);
    set(TDane::dt_Konto, f[8], 0);
    set(TDane::dt_DrugieKonto, f[8], 2);
    set(TDane::dt_Powiat, f[8], 3);
    set(TDane::dt_NrLokalu, f[8], 4);
    set(TDane::dt_NIP, f[9], 0);
    set(TDane::dt_EndPointID, f[9], 1);
    set(TDane::dt_DaneGUID, f[9], 2);
    set(TDane::dt_Wojewodztwo, f[9], 3);
    set(TDane::dt_Regon, f[10], 0);
    set(TDane::dt_BDO, f[10], 2);
    set(TDane::dt_Teryt, f[10], 3);
    set(TDane::dt_PESEL, f[11], 0);
    set(TDane::dt_Pelnomocnik, f[11], 3);
    set(TDane::dt_Paszport, f[12], 0);
    set(TDane::dt_Samochod, f[12], 1);
    set(TDane::dt_Prawko, f[12], 3);
    set(TDane::dt_TrzecieKonto, f[12], 4);
    set(TDane::dt_Dowod, f[13], 0);
    set(TDane::dt_DowodWystawca, f[13], 1);
    set(TDane::dt_DowodDataW, f[13], 2);
    set(TDane::dt_PrawkoKategoria, f[13], 3);
    set(TDane::dt_DowodWaznyDo, f[13], 4);
    set(TDane::dt_email, f[14], 0);
    set(TDane::dt_www, f[14], 1);
    set(TDane::dt_PrawkoDataWaznosci, f[14], 3);
    set(TDane::dt_OpisTrzeciegoKonta, f[14], 4);
    set(TDane::dt_telefon, f[15], 0);
    set(TDane::dt_exIBAN, f[15], 1);
    set(TDane::dt_InneKontoDoWplat, f[15], 2);
    set(TDane::dt_Poczta, f[15], 3);
    set(TDane::dt_faks, f[16], 0);
    set(TDane::dt_GTU, f[16], 4);
    set(TDane::dt_komorka, f[17], 0);
    set(TDane::dt_DopisekAdresu, f[17], 1);
    set(TDane::dt_KRS, f[17], 2);
    set(TDane::dt_PKD, f[17], 3);
    set(TDane::dt_EmailDlaUrzedu, f[17], 4);

    // An empty or non-numeric field makes the conversion fail and gives 0, which stands for no
    // birth date.
    bool ok = false;
    const qint64 days = f[11][1].trimmed().toLongLong(&ok);
    d.dataUrodzenia_ = ok ? TDateTime(days) : 0;

    // Quotes go from the company name and dashes from the NIP, so "123-456-78-90" is kept as
    // "1234567890".
    t[TDane::dt_Firma].remove(QLatin1Char('"'));
    t[TDane::dt_Firma].remove(QLatin1Char('\''));
    t[TDane::dt_NIP].remove(QLatin1Char('-'));

    // The address is split only when street, house and flat are all empty, so parts stored
    // separately are not overwritten. "Polna 5/7" gives "Polna", "5" and "7".
    if (!t[TDane::dt_Adres].isEmpty() && t[TDane::dt_Ulica].isEmpty() && t[TDane::dt_NrDomu].isEmpty() &&
        t[TDane::dt_NrLokalu].isEmpty()) {
        const TAdresRec parts = SplitAddress(t[TDane::dt_Adres]);
        t[TDane::dt_Ulica] = parts.Ulica;
        t[TDane::dt_NrDomu] = parts.NrDomu;
        t[TDane::dt_NrLokalu] = parts.NrLokalu;
    }
    if (t[TDane::dt_EmailDlaUrzedu].isEmpty() && !t[TDane::dt_email].isEmpty())
        t[TDane::dt_EmailDlaUrzedu] = t[TDane::dt_email];
    QString& guid = t[TDane::dt_DaneGUID];
    // A bare guid gets its braces here, "X" becoming "{X}"; doubled opening braces are reduced on
    // writing.
    if (!guid.isEmpty() && !guid.startsWith(QLatin1Char('{')))
        guid = QLatin1Char('{') + guid + QLatin1Char('}');
    // Stored last, once the steps above that compare and fill several texts are done.
    for (int pole = 0; pole < TDane::dt_Liczba; ++pole)
        if (czytane.test(pole))
            d.teksty_.ustaw(pole, t[pole]);

    const QString ksef = f[15][4];
    if (!ksef.isEmpty())
        d.ustawKodyKSeF(ksef, false);

    // Without the mark no block follows, and reading on would consume the next record. The
    // discount, payment term and flags of d then stay as they were.
    if (f[11][2].isEmpty())
        return;
    d.rabat_ = ReadCurrency();
    Skip(4 * 8);
    d.terminPlatnosci_ = ReadInteger();
    Skip(4 * 4);
    d.flagi_[TDane::df_Cena2] = ReadBoolean();
    d.flagi_[TDane::df_Cena3] = ReadBoolean();
    d.flagi_[TDane::df_Przelew] = ReadBoolean();
    d.flagi_[TDane::df_Gotowka] = ReadBoolean();
    Skip(13);
    bool person = ReadBoolean();
    // With no company name but both personal names present, the party counts as a person even if
    // the stored flag says otherwise. The test uses the tidied company name, so one made of quotes
    // alone counts as empty.
    if (!person && t[TDane::dt_Firma].isEmpty() && !t[TDane::dt_Imie].isEmpty() && !t[TDane::dt_Nazwisko].isEmpty())
        person = true;
    d.flagi_[TDane::df_OsobaFizyczna] = person;
    Skip(2);
}

void WriteDane(TwoxStream& stream, const TDane* dane)
{
    if (dane) {
        stream.WriteDaneFields(*dane);
    } else {
        const TDane empty;
        stream.WriteDaneFields(empty);
    }
}

void ReadDane(TwoxStream& stream, TwoxSimpleObject* owner, std::unique_ptr<TDane>& dane)
{
    // An existing party is read over and keeps its owner; owner matters only when a new one is
    // created.
    if (!dane)
        dane = std::make_unique<TDane>(owner);
    stream.ReadDaneFields(*dane);
}

void SkipDane(TwoxStream& stream)
{
    // The lines vary in length and the block is optional, so the record has to be read in full to
    // find its end. The result is thrown away.
    TDane scratch;
    stream.ReadDaneFields(scratch);
}

void WriteEmptyDane(TwoxStream& stream) { WriteDane(stream, nullptr); }

void SkipOldDaneRecord(TwoxStream& stream)
{
    for (int i = 0; i < daneOldStrings; ++i)
        stream.ReadRawString();
    stream.Skip(daneOldBytes);
}

void WriteOldDaneRecord(TwoxStream& stream)
{
    // A zero word is the length of an empty string, so the record takes 41 * 2 + 209 = 291 bytes.
    for (int i = 0; i < daneOldStrings; ++i)
        stream.WriteWord(0);
    for (int i = 0; i < daneOldBytes; ++i)
        stream.WriteByte(0);
}

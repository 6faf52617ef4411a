// Filling templates, finding them with their variants and the user's copies, and the fields
// of a party.
#include "PrintingFixture.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxNotyKsiegowe.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "store/woxBazaUslugi.h"
#include "store/woxDef_Items.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Covers template filling from bare substitution up to a whole print. The plain tests hand text
// and fields straight to PodstawPolaWzorca or DodajPolaDanych. The fixture tests mostly put files
// in the user's template folder with writeTemplate, then let WypelnijWzorzec or DrukujWzorzec
// find, fill and remember them. Fields travel as NAME=value lines in a TWoxStrings, which fieldsOf
// builds from a list. Tests that replace StoreServices, ZmiennePartiiHook or StatusHooks keep the
// old value and put it back, since those are shared beyond one test.
TWoxStrings fieldsOf(const QStringList& lines)
{
    TWoxStrings f;
    for (const QString& l : lines)
        f.Add(l);
    return f;
}

// The file is closed when f goes out of scope, so the text is on disk once this returns. Bytes are
// written unconverted, which is why the templates whose filled text is compared hold ASCII only. A
// failed ASSERT here leaves this helper, not the calling test.
void writeTemplate(const QString& name, const QByteArray& text)
{
    QFile f(FolderWzorcowUzytkownika() + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(WzorceFillTest, FillingCases)
{
    struct Case {
        const char* name;
        QStringList fields;
        const char* in;
        const char* out;
    };
    // In the first row ^^=3 is the repeat count: the line with ^ comes out three times, ^ becoming
    // 1, 2, 3 in the text and in the field name, so [!RATA-^] reads RATA-1, then RATA-2, then
    // RATA-3. A condition that is met loses only its marker; one that is not met takes its whole
    // line with the line break, leaving "x".
    const Case cases[] = {
        {"three repeated lines filled from their fields, then an empty line",
         {QStringLiteral("^^=3"), QStringLiteral("RATA-1=a"), QStringLiteral("RATA-2=b"), QStringLiteral("RATA-3=c")},
         "Rata ^: [!RATA-^]\r\nkoniec", "Rata 1: a\r\nRata 2: b\r\nRata 3: c\r\n\r\nkoniec"},
        {"condition met", {QStringLiteral("GWARANCYJNA=TAK")}, "[IF:GWARANCYJNA]tekst\r\nx", "tekst\r\nx"},
        {"condition not met", {}, "[IF:GWARANCYJNA]tekst\r\nx", "x"},
        {"condition with a value never matches", {QStringLiteral("GWARANCYJNA=TAK")}, "[IF:GWARANCYJNA=TAK]tekst\r\nx", "x"},
        {"plain value bolded", {QStringLiteral("KLIENT-NAZWA=Kowalski")}, "[KLIENT-NAZWA]", "<B>Kowalski</B>"},
        {"unbolded form", {QStringLiteral("KLIENT-NAZWA=Kowalski")}, "[!KLIENT-NAZWA]", "Kowalski"},
        {"an address is never bolded and [!NAME] is always replaced",
         {QStringLiteral("WWW=https://woxvelto.pl")}, "[WWW] [!WWW]", "https://woxvelto.pl https://woxvelto.pl"},
        {"a path is not bolded", {QStringLiteral("PLIK=C:\\dane")}, "[!PLIK]/[PLIK]", "C:\\dane/C:\\dane"},
        {"a missing field stays", {}, "[BRAK]", "[BRAK]"},
        {"two lines become a break", {QStringLiteral("UWAGI=a\r\nb")}, "[!UWAGI]", "a<br>b"},
        {"paragraphs restart at a new page",
         {}, "[§] a\r\n[§] b\r\n[§] c\r\n<newpage>\r\n[§] d\r\n[§] e", "§ 1. a\r\n§ 2. b\r\n§ 3. c\r\n<newpage>\r\n§ 1. d\r\n§ 2. e"},
        {"numbers", {}, "[#]. x\r\n[#]. y", "1. x\r\n2. y"},
    };
    for (const Case& c : cases) {
        // Each row gets its own list: a GWARANCYJNA left over from one row would turn the
        // "condition not met" row into a met one.
        TWoxStrings f = fieldsOf(c.fields);
        EXPECT_EQ(PodstawPolaWzorca(QString::fromUtf8(c.in), f), QString::fromUtf8(c.out)) << c.name;
    }
    // A table field keeps its line break, whatever the template.
    TWoxStrings table;
    // The value is the same a, line break, b that became a<br>b for UWAGI above, so the field's
    // name alone makes the difference.
    table.Add(QStringLiteral("POZYCJE_TABELA=a\r\nb"));
    EXPECT_EQ(PodstawPolaWzorca(QStringLiteral("[!POZYCJE_TABELA]"), table), QStringLiteral("a\r\nb"));

    // Rows of cells where the template opens no table block bring their own, each marker on a
    // line of its own, so the engine prints a table and not lines with their bars.
    const QString blok = QStringLiteral("<table autosizecol=0 header=true frame=true>");
    TWoxStrings rows;
    // The value itself carries a [#] marker and the expected rows start with "1. Odsetki", so
    // numbering has to reach text that came in from a field.
    rows.Add(QStringLiteral("_TABELA=tytułem|kwota\r\n[#]. Odsetki|<right><B>8,61 zł</B>"));
    const QString wiersze = QStringLiteral("tytułem|kwota\r\n1. Odsetki|<right><B>8,61 zł</B>");
    // The expected text is a QString because it is put together from blok and wiersze. Within a
    // line, the text before the field keeps its trailing space and gets a line break, and the rest
    // of the line follows </table> on a new line with its leading space.
    const struct {
        const char* name;
        const char* in;
        QString out;
    } tables[] = {
        {"on a line of its own", "x\r\n[_TABELA]\r\ny", QStringLiteral("x\r\n") + blok + QStringLiteral("\r\n") + wiersze + QStringLiteral("\r\n</table>\r\ny")},
        {"within a line", "Rozliczenie: [!_TABELA] koniec",
         QStringLiteral("Rozliczenie: \r\n") + blok + QStringLiteral("\r\n") + wiersze + QStringLiteral("\r\n</table>\r\n koniec")},
        {"inside the template's own block", "<table frame=true>\r\n[_TABELA]\r\n</table>",
         QStringLiteral("<table frame=true>\r\n") + wiersze + QStringLiteral("\r\n</table>")},
    };
    for (const auto& t : tables)
        EXPECT_EQ(PodstawPolaWzorca(QString::fromUtf8(t.in), rows), t.out) << t.name;
}

// The variant is offered as a line of its own, but the user's copy is not: it silently replaces
// the text of the template it is named after. Hence two lines offered for three files, and "moja
// kopia 1" although the line picked names wzorzec_pakt.wox.
TEST_F(PrintingTest, TemplateFoundWithVariantsAndTheUsersCopy)
{
    // a name no shipped template begins with, so that only these files are offered
    writeTemplate(QStringLiteral("wzorzec_pakt.wox"), "oryginał [!X]");
    writeTemplate(QStringLiteral("wzorzec_pakt@krótki.wox"), "wariant [!X]");
    writeTemplate(QStringLiteral("mój_wzorzec_pakt.wox"), "moja kopia [!X]");
    QStringList offered;
    // Answers in place of the user: records the lines offered and picks the first, the base
    // template.
    PickHook = [&offered](const QStringList& lines, int, const QString&, const QString&) {
        offered = lines;
        TPickResult r;
        r.Chosen = true;
        r.Index = 0;
        return r;
    };
    TWoxStrings f;
    f.Add(QStringLiteral("X=1"));
    EXPECT_EQ(WypelnijWzorzec(QStringLiteral("wzorzec_pakt.wox"), f, false), QStringLiteral("moja kopia 1"));
    // Stops the test here on a wrong count, as at(0) and at(1) below need both lines.
    ASSERT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered.at(0).endsWith(QStringLiteral("wzorzec_pakt.wox")));
    EXPECT_TRUE(offered.at(1).endsWith(QStringLiteral("wzorzec_pakt@krótki.wox")));

    // The last field list, with its personal data, is readable by the user only.
    const QString kept = PlikPolWzorca(FolderWzorcowUzytkownika() + QStringLiteral("mój_wzorzec_pakt.wox"));
    ASSERT_TRUE(QFileInfo::exists(kept));
    // Masks the read bits of group and others and expects none of them set; the owner's bits do
    // not count.
    EXPECT_EQ(QFileInfo(kept).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    TWoxStrings back;
    CzytajPolaWzorca(FolderWzorcowUzytkownika() + QStringLiteral("mój_wzorzec_pakt.wox"), back);
    EXPECT_EQ(back.Value(QStringLiteral("X")), QStringLiteral("1"));
}

// A template that is not found gives an empty text, not an exception. The order of the messages
// matters: first that the file is missing, then that the template could not be processed.
TEST_F(PrintingTest, MissingTemplateShowsBothMessagesAndGivesNothing)
{
    TWoxStrings f;
    EXPECT_TRUE(WypelnijWzorzec(QStringLiteral("wzorzec_nieistniejacy.wox"), f, false).isEmpty());
    const auto& shown = ScriptedMessages::instance().shown;
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).text.startsWith(QStringLiteral("Nie znalazłem pliku wzorca!")));
    EXPECT_TRUE(shown.at(1).text.startsWith(QStringLiteral("Nie udało się przetworzyć wzorca.")));
}

// The notes' templates come with the program: every variable they name is one the note fills,
// and a file of the same name among the user's templates takes their place.
TEST_F(PrintingTest, StockNoteTemplatesAreFoundFilledAndHiddenByTheUsersFile)
{
    // The class may already have been registered by an earlier test in the same run, so it is
    // registered only when it cannot be found.
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    TDane firma;
    firma.SetFirma(QStringLiteral("Wystawca Not sp. z o.o."));
    firma.SetMiasto(QStringLiteral("Płock"));
    firma.SetKonto(QStringLiteral("12 1020 1026 0000 1102 0012 3456"));
    const auto dawnaFirma = StoreServices().WlasnaFirma;
    const auto dawnePartie = ZmiennePartiiHook;
    // The lambda refers to the local firma, so it must be taken out again before this test ends.
    StoreServices().WlasnaFirma = [&firma]() -> const TWoxBaseObject* { return &firma; };
    // Passes the party on under the prefix the caller chose; DodajPolaDanych builds the field
    // names from it, as KLIENT gives KLIENT-UE in the country test below.
    ZmiennePartiiHook = [](TCustomWoxStrings& s, const QString& prefix, const TWoxBaseObject* d) {
        TwoxWzorce::DodajPolaDanych(dynamic_cast<const TDane*>(d), prefix, s);
    };

    TNotaObciazeniowa obciazeniowa;
    obciazeniowa.Odbiorca()->SetFirma(QStringLiteral("Obciążany Odbiorca s.c."));
    obciazeniowa.SetNumer(QStringLiteral("NO/7"));
    obciazeniowa.SetTytulem(QStringLiteral("Za uszkodzoną paletę"));
    // Looked for below in words, as "dwieście pięćdziesiąt"; the settled flag set next must show
    // as "Nota została rozliczona."
    obciazeniowa.SetKwota(Currency::fromInt(250));
    obciazeniowa.SetZalatwione(true);
    obciazeniowa.SetUwagi(QStringLiteral("Płatne przelewem"));
    // No invoice number is set on this note, so its template has to print "nie podano numeru
    // faktury".
    TNotaKorygujaca korygujaca;
    korygujaca.Odbiorca()->SetFirma(QStringLiteral("Wystawca Faktury sp. j."));
    korygujaca.SetNumer(QStringLiteral("Nota/3"));
    korygujaca.SetTrescBledna(QStringLiteral("Jan Kowalsky"));
    korygujaca.SetTrescPoprawna(QStringLiteral("Jan Kowalski"));
    struct Przypadek {
        const char* wzorzec;
        TWoxCommonObject* nota;
        QStringList zawiera;
    };
    const Przypadek przypadki[] = {
        {"wzorzec_nota_obciazeniowa.wox", &obciazeniowa,
         {QStringLiteral("NOTA OBCIĄŻENIOWA nr <B>NO/7</B>"), QStringLiteral("Wystawca Not sp. z o.o."),
          QStringLiteral("Obciążany Odbiorca s.c."), QStringLiteral("Za uszkodzoną paletę"), QStringLiteral("Płock"),
          QStringLiteral("12 1020 1026"), QStringLiteral("dwieście pięćdziesiąt"), QStringLiteral("Nota została rozliczona."),
          QStringLiteral("Płatne przelewem")}},
        {"wzorzec_nota_korygująca.wox", &korygujaca,
         {QStringLiteral("NOTA KORYGUJĄCA nr <B>Nota/3</B>"), QStringLiteral("Wystawca Not sp. z o.o."),
          QStringLiteral("Wystawca Faktury sp. j."), QStringLiteral("Jan Kowalsky"), QStringLiteral("<B>Jan Kowalski</B>"),
          QStringLiteral("nie podano numeru faktury")}},
    };
    // Matches whatever is still in square brackets. A field missing from the list stays in the
    // text as [NAME], so a match means the template names a variable that the note does not fill.
    const QRegularExpression niewypelnione(QStringLiteral("\\[[^\\]]*\\]"));
    for (const Przypadek& p : przypadki) {
        const QString nazwa = QString::fromUtf8(p.wzorzec);
        // With no user's file of that name yet, the search ends at the template built into the
        // program's Qt resources.
        EXPECT_EQ(ZnajdzPlikWzorca(nazwa, false), QStringLiteral(":/wzorce/") + nazwa);
        TWoxStrings pola;
        p.nota->FillPlaceholders(pola);
        const QString tekst = WypelnijWzorzec(nazwa, pola, false);
        for (const QString& z : p.zawiera)
            EXPECT_TRUE(tekst.contains(z)) << p.wzorzec << ": " << z.toStdString() << "\n" << tekst.toStdString();
        EXPECT_FALSE(niewypelnione.match(tekst).hasMatch()) << p.wzorzec << "\n" << tekst.toStdString();

        // The same call with the same fields must now read this file, though the built-in template
        // still exists.
        writeTemplate(nazwa, "user [!NUMER]");
        EXPECT_EQ(WypelnijWzorzec(nazwa, pola, false), QStringLiteral("user ") + pola.Value(QStringLiteral("NUMER")));
        QFile::remove(FolderWzorcowUzytkownika() + nazwa);
    }
    StoreServices().WlasnaFirma = dawnaFirma;
    ZmiennePartiiHook = dawnePartie;
}

// With no fields the template still prints, its text unchanged, but no field list is left beside
// it.
TEST_F(PrintingTest, EmptyFieldListKeepsNoFile)
{
    writeTemplate(QStringLiteral("wzorzec_pusty.wox"), "tekst");
    TWoxStrings none;
    EXPECT_EQ(WypelnijWzorzec(QStringLiteral("wzorzec_pusty.wox"), none, false), QStringLiteral("tekst"));
    EXPECT_FALSE(QFileInfo::exists(PlikPolWzorca(FolderWzorcowUzytkownika() + QStringLiteral("wzorzec_pusty.wox"))));
}

TEST(PolaDanychTest, CountryFlagsOfAParty)
{
    struct Case {
        const char* country;
        bool eu, exportFlag;
    };
    // A flag is a field that is there or not, never one with a false value. A country of the Union
    // sets UNIA and UE together, one outside it sets EKSPORT, and an empty country or Poland
    // itself sets none.
    const Case cases[] = {{"NIEMCY", true, false}, {"NORWEGIA", false, true}, {"", false, false}, {"POLSKA", false, false}};
    for (const Case& c : cases) {
        TDane d;
        d.SetFirma(QStringLiteral("Firma"));
        d.SetKraj(QString::fromUtf8(c.country));
        TWoxStrings f;
        TwoxWzorce::DodajPolaDanych(&d, QStringLiteral("KLIENT"), f);
        EXPECT_EQ(f.IndexOfName(QStringLiteral("KLIENT-UNIA")) >= 0, c.eu) << c.country;
        EXPECT_EQ(f.IndexOfName(QStringLiteral("KLIENT-UE")) >= 0, c.eu) << c.country;
        EXPECT_EQ(f.IndexOfName(QStringLiteral("KLIENT-EKSPORT")) >= 0, c.exportFlag) << c.country;
        EXPECT_EQ(f.Value(QStringLiteral("KLIENT-NIP-UE")), d.NIP());
    }
    // The same shipping address as the main one gives no "other shipping data".
    TDane same;
    // Street, postal code and town are all repeated in the shipping address.
    same.SetAdres(QStringLiteral("Długa 1"));
    same.SetKod(QStringLiteral("00-001"));
    same.SetMiasto(QStringLiteral("Łódź"));
    same.SetAdresWysylki(QStringLiteral("Długa 1"));
    same.SetKodWysylki(QStringLiteral("00-001"));
    same.SetMiastoWysylki(QStringLiteral("Łódź"));
    TWoxStrings f;
    TwoxWzorce::DodajPolaDanych(&same, QStringLiteral("KLIENT"), f);
    EXPECT_EQ(f.IndexOfName(QStringLiteral("KLIENT-INNE-DANE-WYSYŁKI")), -1);
    // The absent field makes the condition false, so the template drops the whole line.
    EXPECT_EQ(PodstawPolaWzorca(QStringLiteral("[IF:KLIENT-INNE-DANE-WYSYŁKI]inna\r\nx"), f), QStringLiteral("x"));
}

// The last field list that cannot be written (here a folder stands where it goes) does not stop
// the print; the status bar and the log say which file and why.
TEST_F(PrintingTest, AFieldListThatCannotBeWrittenIsToldAndThePrintGoesOn)
{
    writeTemplate(QStringLiteral("wzorzec_lista_pol.wox"), "Dla: [!KLIENT]");
    const QString lista = PlikPolWzorca(FolderWzorcowUzytkownika() + QStringLiteral("wzorzec_lista_pol.wox"));
    // The folder gets a subfolder, so it can be neither opened as a file nor removed as an empty
    // folder.
    ASSERT_TRUE(QDir().mkpath(lista + QStringLiteral("/w miejscu pliku")));
    QStringList statusy;
    const TStatusHooks dawne = StatusHooks;
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [&statusy](const QString& t) { statusy << t; };
    const QString pdf = pdfPreset(QStringLiteral("lista pol.pdf"));
    TDrukzeWzorca wynik;
    DrukujWzorzec(QStringLiteral("Wzorzec"), QStringLiteral("wzorzec_lista_pol.wox"), wynik, fieldsOf({QStringLiteral("KLIENT=Jan Nowak")}), 1);
    // Put back before the checks, because the SetCaption lambda refers to the local statusy.
    StatusHooks = dawne;
    EXPECT_TRUE(wynik.Sukces) << allMessages().toStdString();
    EXPECT_EQ(wynik.Tekst, QStringLiteral("Dla: Jan Nowak"));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Other captions may be shown during the print, so one matching caption among them is enough;
    // the reason may follow the path.
    bool powiedziane = false;
    for (const QString& s : statusy)
        powiedziane |= s.startsWith(QStringLiteral("Nie udało się zapisać listy pól wzorca ") + lista);
    EXPECT_TRUE(powiedziane) << statusy.join(QLatin1Char('\n')).toStdString();
}

// The settings dialog: its grids are built from the row catalogue, "Zachowaj zmiany" stores the
// direct controls, contradictory fiscal options keep it open once stored, and its sections work
// without a screen.
#include "ShellFixtures.h"
#include "OdpowiedziOkien.h"
#include "SkanZrodel.h"

#include "core/Ustawienia.h"
#include "core/woxFileInfo.h"
#include "core/woxDaty.h"
#include "core/woxKalendarz.h"
#include "shell/ui/ustawieniadrukowania.h"
#include "shell/woxUstawienia.h"
#include "shell/woxWierszeUstawien.h"
#include "shell/woxMowa.h"
#include "shell/woxPortyCOM.h"
#include "shell/woxUstawieniaOkna.h"
#include "ui/Czcionka.h"
#include "ui/woxEdit.h"
#include "ui/woxGetOkres.h"
#include "ui/woxPageControl.h"
#include "ui/woxGrid.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

namespace {
// Gives the tests the concrete settings class behind Ustawienia(), whose numbered getters and
// setters and WyczyscCache they need. A settings object of another class would come back as null.
TUstawienia* Ut() { return dynamic_cast<TUstawienia*>(Ustawienia()); }
}

TEST_F(UstawieniaTest, DialogBuildsItsGridsAndStoresItsControls)
{
    TeUstawienia okno;
    // The page is chosen while the form is being shown, so Strona has to be filled before
    // FormShow. Here it is matched by the text of the tab.
    okno.Strona = QStringLiteral("Faktury");
    okno.FormShow();
    EXPECT_EQ(okno.pages->tabText(okno.pages->currentIndex()), QStringLiteral("Faktury"));
    ASSERT_NE(okno.Siatka(QStringLiteral("faktury")), nullptr);
    // Every row of these two grids names a property the settings object publishes.
    EXPECT_EQ(okno.Siatka(QStringLiteral("faktury"))->Count(), int(WierszeSiatki(QStringLiteral("faktury")).size()));
    EXPECT_EQ(okno.Siatka(QStringLiteral("fiskalizacjaFaktury"))->Count(),
              int(WierszeSiatki(QStringLiteral("fiskalizacjaFaktury")).size()));
    // A stored 12 shows "bieżący rok".
    EXPECT_EQ(okno.cbWyswietlaj->currentText(), QStringLiteral("bieżący rok"));

    // The choice is stored as a number of months counted backwards, so "ostatnie 3 miesiące"
    // becomes -3, while the positive 12 stands for the current year. The address offset is stored
    // tenfold: 3 in the control gives 30 in option 209. Both are read as raw rows through the
    // connection, so a value that stayed in the settings object's memory would not pass.
    okno.cbWyswietlaj->setCurrentText(QStringLiteral("ostatnie 3 miesiące"));
    okno.PrzesuniecieStronaAdresowaX->setValue(3);
    okno.bOKClick();
    EXPECT_EQ(SurowyWiersz(polaczenie, WorkstationOptionKeyOf(4)).i.toInt(), -3);
    EXPECT_EQ(SurowyWiersz(polaczenie, WorkstationOptionKeyOf(209)).i.toInt(), 30);
}

TEST_F(UstawieniaTest, ContradictoryFiscalOptionsStoreNothingAndKeepTheDialogOpen)
{
    // Options 144 and 141 must not both be on. They are set before the dialog exists, so the
    // conflict comes from the stored state and not from anything changed in the window.
    Ut()->SetBool(144, true);
    Ut()->SetBool(141, true);
    TeUstawienia okno;
    okno.FormShow();
    // This pending change is the probe: had the dialog stored its controls before checking the
    // fiscal options, option 4 would now be -12.
    okno.cbWyswietlaj->setCurrentText(QStringLiteral("ostatni rok"));
    Komunikaty().clear();
    EXPECT_THROW(okno.bOKClick(), EAbort);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_EQ(Komunikaty().shown[0].text, QStringLiteral("Ustawienia fiskalizacji wykluczają się wzajemnie. Sprawdź je."));
    EXPECT_NE(okno.result(), int(QDialog::Accepted));
    // refused before storing: the window's own change is not written
    Ut()->WyczyscCache();
    EXPECT_NE(Ut()->GetInt(4), -12);
}

// "Zachowaj zmiany" on a database that refuses the write: the error is shown, the dialog stays
// open and the setting keeps its stored value.
TEST_F(UstawieniaTest, ARefusedWriteShowsTheErrorAndKeepsTheDialogOpen)
{
    TeUstawienia okno;
    okno.FormShow();
    ASSERT_EQ(okno.cbWyswietlaj->currentText(), QStringLiteral("bieżący rok"));
    // Refusal starts after FormShow, so the dialog is built from a database that works and the
    // first refused write is the one made by the button.
    OdmawiajZmianOpcji(polaczenie);
    okno.cbWyswietlaj->setCurrentText(QStringLiteral("ostatnie 3 miesiące"));
    Komunikaty().clear();
    EXPECT_THROW(okno.bOKClick(), EAbort);
    ASSERT_FALSE(Komunikaty().shown.isEmpty());
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Nie mogę ustawić opcji")))
        << Komunikaty().shown[0].text.toStdString();
    EXPECT_NE(okno.result(), int(QDialog::Accepted));
    Ut()->WyczyscCache();
    // Two views of the same option are compared: the raw row proves that the table kept 12, and
    // GetInt after the cleared cache proves that the settings object does not go on with the
    // refused -3.
    EXPECT_EQ(SurowyWiersz(polaczenie, WorkstationOptionKeyOf(4)).i.toInt(), 12);
    EXPECT_EQ(Ut()->GetInt(4), 12);
}

TEST_F(UstawieniaTest, OnlyTheInvoicePageWhenAskedForIt)
{
    TeUstawienia okno;
    // Here the page is named by its object name, not by the tab text "Faktury" that the last line
    // expects. The other pages are hidden and not removed, which is why the loop counts visible
    // tabs instead of trusting count().
    okno.TylkoStrona = QStringLiteral("tsFakturowanie2");
    okno.FormShow();
    int widoczne = 0;
    for (int i = 0; i < okno.pages->count(); ++i)
        widoczne += okno.pages->isTabVisible(i) ? 1 : 0;
    EXPECT_EQ(widoczne, 1);
    EXPECT_EQ(okno.pages->tabText(okno.pages->currentIndex()), QStringLiteral("Faktury"));
}

namespace {

// Finds a grid row by the beginning of its displayed name, so a test can give a stable prefix and
// leave out a changing ending. The first match wins. Null means that the grid or the row is
// missing, and the callers assert on that before they use the row.
TPS* wierszSiatki(TeUstawienia& okno, const QString& siatka, const QString& tytul)
{
    TwoxPropGrid* g = okno.Siatka(siatka);
    if (!g)
        return nullptr;
    for (int i = 0; i < g->Count(); ++i)
        if (g->GetPS(i) && g->GetPS(i)->DisplayName().startsWith(tytul))
            return g->GetPS(i);
    return nullptr;
}

// The row key of an option: its path with blanks as dashes and "[]" naming this installation.
QString kluczOpcji(int n) { return WorkstationOptionKeyOf(n); }

// Replaces the source of voices for as long as the object lives. The list is copied into the
// function, so a temporary may be passed. The destructor resets the source to nothing and not to
// the previous one, so when two objects overlap, the end of the inner one also ends the
// replacement made by the outer one.
struct ZrodloGlosow {
    explicit ZrodloGlosow(QList<TGlosMowy> g) { ZrodloGlosowMowy = [g] { return g; }; }
    ~ZrodloGlosow() { ZrodloGlosowMowy = nullptr; }
};

} // namespace

// An edit in a grid row writes the property, which stores its option at once under the
// option's number and path.
TEST_F(UstawieniaTest, GridRowsLandInOpcjeUnderTheirNumbersAndPaths)
{
    TeUstawienia okno;
    okno.FormShow();
    struct Przypadek {
        const char* siatka;
        const char16_t* tytul;
        // The type held in the variant matters, not just its value: it decides further down which
        // column of the stored row is compared.
        QVariant wartosc;
        int opcja;
        const char16_t* sciezka;
    };
    // The paths show the kind of value too: in these cases a number has "i:" before its last part,
    // a text has "s:", and a yes/no option has no prefix. The two paths that end in "[]" are kept
    // for this installation alone, which is why the row is looked up by its key and not by the
    // bare path.
    const Przypadek przypadki[] = {
        {"wyglad", u"Bardziej czytelna czcionka", true, 7, u"/Program/Tabele/Linie/CzytelnaCzcionka[]"},
        {"aplikacja", u"- ilość dni weryfikacji wstecz", 120, 98, u"/Program/Numerowanie/Weryfikacja/i:Ilość dni weryfikacji"},
        {"cyfrowe", u"Sprawdzaj status VAT podatnika", true, 26, u"/Online/Dane kontrahenta/Status VAT"},
        {"mowa", u"- co pół godziny", true, 131, u"/Program/Mowa/Powiedz/Co pół godziny[]"},
        {"faktury", u"Domyślna forma płatności", QStringLiteral("przelew"), 138, u"/Faktury/Domyślnie/s:Forma płatności"},
        {"faktury", u"- termin płatności", -1, 140, u"/Faktury/Domyślnie/i:Termin płatności (dni)"},
        {"fiskalizacjaFaktury", u"- adres drukarki", QStringLiteral("10.0.0.5"), 183, u"/Faktury/Drukarka fiskalna/s:Adres IP"},
        {"handlowe", u"Tekst poniżej wezwania", QStringLiteral("Z poważaniem"), 227,
         u"/Program/Rozliczenia/Wezwania do zapłaty/Dodatkowy tekst/s:Na dole"},
        {"magazynowe", u"- na MM", true, 146, u"/Magazyn/Drukowanie/Ceny/Na MM"},
        {"wydrukiHTML", u"- plik górnego logo", QStringLiteral("/dane/logo.png"), 189, u"/Logo/Górne/s:Plik logo"},
    };
    for (const Przypadek& p : przypadki) {
        const QString tytul = QString::fromUtf16(p.tytul);
        SCOPED_TRACE(tytul.toStdString());
        EXPECT_EQ(OptionPath(p.opcja), QString::fromUtf16(p.sciezka));
        TPS* w = wierszSiatki(okno, QString::fromLatin1(p.siatka), tytul);
        ASSERT_NE(w, nullptr);
        // Ties the three names of one setting together: the row in the grid leads to a property,
        // and the index of that property is the option number. A row bound to a neighbouring
        // property would fail here before anything is written.
        EXPECT_EQ(Ut()->ClassType().FindProperty(w->PropName())->Index, p.opcja);
        // No button is pressed after this, so the row read next can come only from the write
        // itself.
        w->WriteValue(p.wartosc);
        const TSurowyWiersz r = SurowyWiersz(polaczenie, kluczOpcji(p.opcja));
        ASSERT_TRUE(r.jest);
        // Each kind has its own column: b for yes/no, i for whole numbers, s for text. The payment
        // term -1, for example, is looked for in i of option 140. An int that landed in s would
        // fail here.
        if (p.wartosc.typeId() == QMetaType::Bool)
            EXPECT_EQ(r.b.toBool(), p.wartosc.toBool());
        else if (p.wartosc.typeId() == QMetaType::Int)
            EXPECT_EQ(r.i.toInt(), p.wartosc.toInt());
        else
            EXPECT_EQ(r.s.toString(), p.wartosc.toString());
    }
}

TEST_F(UstawieniaTest, ComputedRowsShowTheComputerAndCannotBeEdited)
{
    // The voices must be in place before FormShow, since the speech rows are filled from them. The
    // Polish voice makes the "Język polski" row true, and both voices appear in the list with the
    // English name of their language.
    ZrodloGlosow glosy({{QStringLiteral("Ewa"), QLocale(QLocale::Polish, QLocale::Poland)},
                        {QStringLiteral("Alan"), QLocale(QLocale::English, QLocale::UnitedKingdom)}});
    TeUstawienia okno;
    okno.FormShow();
    TPS* skala = wierszSiatki(okno, QStringLiteral("aplikacja"), QStringLiteral("- aktualne ustawienia skalowania:"));
    TPS* pdf = wierszSiatki(okno, QStringLiteral("aplikacja"), QStringLiteral("- lokalizacja folderu PDF"));
    TPS* polski = wierszSiatki(okno, QStringLiteral("mowa"), QStringLiteral("Język polski jest dostępny"));
    TPS* lista = wierszSiatki(okno, QStringLiteral("mowa"), QStringLiteral("- dostępne głosy i języki"));
    for (TPS* w : {skala, pdf, polski, lista}) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->CanEdit());
    }
    // the offscreen platform has one screen at scale 1
    EXPECT_EQ(skala->GetValue().toString(), QStringLiteral("100%"));
    EXPECT_TRUE(Ut()->UstawieniaDPI().contains(QStringLiteral("DPI")));
    // The folder depends on the month of the run, so the expected ending is built from today's
    // date, for instance "/PDF/2026-06/" in June 2026. The slash at the end is part of the
    // expected value.
    EXPECT_TRUE(pdf->GetValue().toString().endsWith(QStringLiteral("/PDF/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM"))
                                                     + QLatin1Char('/')))
        << pdf->GetValue().toString().toStdString();
    EXPECT_TRUE(polski->GetValue().toBool());
    EXPECT_EQ(lista->GetValue().toString(), QStringLiteral("Ewa (Polish); Alan (English)"));

    // A second source covers the first for the last check. With no Polish voice left the answer
    // changes at once, so DostepnyJezykPolski asks the source again and does not remember its
    // earlier answer.
    ZrodloGlosow tylkoAngielski({{QStringLiteral("Alan"), QLocale(QLocale::English)}});
    EXPECT_FALSE(Ut()->DostepnyJezykPolski());
}

TEST_F(UstawieniaTest, MarginsFontsAndStylesShowAndStoreAtOnce)
{
    // The label runs left, top, right, bottom, but the option numbers do not follow that order: 57
    // is left, 59 top, 58 right and 56 bottom. Four different values are used so that any two
    // exchanged numbers would show.
    TUstawienia* u = Ut();
    u->SetInt(57, 10);
    u->SetInt(59, 20);
    u->SetInt(58, 30);
    u->SetInt(56, 40);
    QList<TStylWydruku> style(2);
    style[0].Nazwa = QStringLiteral("Elegancki");
    style[0].Czcionka_Tytul_Nazwa = QStringLiteral("Arial");
    style[0].Czcionka_Tytul_Rozmiar = 16;
    style[0].Czcionka_Tekst_Nazwa = QStringLiteral("Calibri");
    style[0].Czcionka_Tekst_Rozmiar = 9;
    style[0].MarginesLewy = 5;
    style[0].MarginesGorny = 6;
    style[0].MarginesPrawy = 7;
    style[0].MarginesDolny = 8;
    style[0].Logo_plik = QStringLiteral("/dane/logo.png");
    style[0].logo_Centrowanie = true;
    style[0].logo_Rozciagniete = true;
    style[0].logo_Skalowanie_Procent = 80;
    // The second style starts as a copy and differs in three fields. Its other logo path is the
    // trap: if a font-only style touched the logo, "/inne/logo.png" would appear in the edit.
    style[1] = style[0];
    style[1].Nazwa = QStringLiteral("Tylko czcionka");
    style[1].TylkoCzcionka = true;
    style[1].Logo_plik = QStringLiteral("/inne/logo.png");
    UstawieniaOknaHooks.Style = [style] { return style; };

    TeUstawienia okno;
    okno.FormShow();
    EXPECT_EQ(okno.lbFakturyMarginesy->text(), QStringLiteral("10 · 20 · 30 · 40"));
    ASSERT_EQ(okno.fonty.size(), 11);
    EXPECT_EQ(okno.lbStylFaktur->text(), QStringLiteral("Wybierz styl dla faktur"));
    // The dialog is never shown in this test, so isVisible would be false for any control.
    // isVisibleTo asks whether the button would be visible once the dialog is, which is the state
    // that depends on the style.
    EXPECT_FALSE(okno.bPokazStylFaktur->isVisibleTo(&okno));

    // Applying a style copies its values into the separate options at once, with no "Zachowaj
    // zmiany": the name goes to 35, the title font to 64 with its size in 75, the text font to 63.
    // The logo fields go to the controls of the window. Scaling stays unticked although the style
    // carries 80 percent, because stretching is on.
    okno.UstawStylFaktur(&style[0]);
    EXPECT_EQ(u->GetStr(35), QStringLiteral("Elegancki"));
    EXPECT_EQ(u->GetStr(64), QStringLiteral("Arial"));
    EXPECT_EQ(u->GetInt(75), 16);
    EXPECT_EQ(u->GetStr(63), QStringLiteral("Calibri"));
    EXPECT_EQ(okno.lbFakturyMarginesy->text(), QStringLiteral("5 · 6 · 7 · 8"));
    EXPECT_EQ(okno.eLogo->text(), QStringLiteral("/dane/logo.png"));
    EXPECT_EQ(okno.cbUkladLogo->currentIndex(), 1);
    EXPECT_TRUE(okno.cbLogoRozciagnij->isChecked());
    EXPECT_FALSE(okno.cbLogoSkaluj->isChecked());
    EXPECT_EQ(okno.eSkalowanieLogo->value(), 80);
    EXPECT_EQ(okno.lbStylFaktur->text(), QStringLiteral("Elegancki"));
    EXPECT_EQ(okno.fonty[0]->text(), TeCzcionka::OpisCzcionki(u->GetCzcionkaNaglowkaFaktury()->Font,
                                                              u->GetCzcionkaNaglowkaFaktury()->Kolor));

    // a font-only style leaves the logo alone
    okno.UstawStylFaktur(&style[1]);
    EXPECT_EQ(u->GetStr(35), QStringLiteral("Tylko czcionka"));
    EXPECT_EQ(okno.eLogo->text(), QStringLiteral("/dane/logo.png"));

    // no choice: asked, "Nie" keeps the style, "Tak" unties it
    Komunikaty().answer({false});
    okno.UstawStylFaktur(nullptr);
    EXPECT_EQ(u->GetStr(35), QStringLiteral("Tylko czcionka"));
    Komunikaty().answer({true});
    okno.UstawStylFaktur(nullptr);
    EXPECT_EQ(u->GetStr(35), QString());

    // The general style has options of its own, 36 for the name and 70 for the title font, so
    // applying it does not go through those of the invoice style.
    okno.UstawStylOgolny(&style[0]);
    EXPECT_EQ(u->GetStr(36), QStringLiteral("Elegancki"));
    EXPECT_EQ(u->GetStr(70), QStringLiteral("Arial"));
    EXPECT_EQ(okno.lbMarginesy->text(), QStringLiteral("5 · 6 · 7 · 8"));
    // The hooks are global and outlive the test; left set, the next dialog would still be offered
    // these two styles.
    UstawieniaOknaHooks = {};
}

TEST_F(UstawieniaTest, MarginsWindowOfThePrintingAreaGetsTheGroupsOptions)
{
    QList<QList<int>> wywolania;
    // Stands in for the margins window: it notes the option numbers it was given and changes the
    // left margin, as a user would. Returning true reports a change, after which the label has to
    // be read again. Bottom comes before right here, unlike in the label, so the invoice group
    // arrives as 57, 59, 56, 58.
    UstawieniaOknaHooks.EdytujMarginesy = [&wywolania](int l, int g, int d, int p) {
        wywolania << QList<int>{l, g, d, p};
        Ut()->SetInt(l, 12);
        return true;
    };
    TeUstawienia okno;
    okno.FormShow();
    okno.lbFakturyMarginesyClick();
    okno.lbMarginesyClick();
    okno.lbTabeleMarginesyClick();
    // The function refers to the local list by reference, so it has to be removed before that list
    // goes out of scope.
    UstawieniaOknaHooks = {};
    EXPECT_EQ(wywolania, (QList<QList<int>>{{57, 59, 56, 58}, {49, 51, 48, 50}, {53, 55, 52, 54}}));
    EXPECT_TRUE(okno.lbTabeleMarginesy->text().startsWith(QStringLiteral("12 · ")));
}

TEST_F(UstawieniaTest, SpeechTestReadsTheSentenceOfTheOptions)
{
    struct Przypadek {
        // The first five switches each choose between two wordings or add a sentence, and the last
        // two form the part about telling the time.
        bool polski, wTle, szybciej, lista, komunikaty, pelna, pol;
        const char16_t* oczekiwany;
    };
    // The rows are opposite in all switches but pelna. In the second one Polish is missing, so the
    // sentence "Umiem czytać po polsku" disappears and nothing takes its place. With pol on the
    // ending speaks of half hours, with pol off and pelna on of full hours.
    const Przypadek przypadki[] = {
        {true, true, true, true, true, true, true,
         u"Oto przykładowa treść komunikatu, wygłaszanego przez program. Umiem czytać po polsku. Czytam bez blokowania "
         u"programu. Czytam szybciej, niż normalnie. Czytam całą listę pozycji dokumentu. Czytam komunikaty i pytania "
         u"aplikacji. Czytam czas Informuję co pół godziny."},
        {false, false, false, false, false, true, false,
         u"Oto przykładowa treść komunikatu, wygłaszanego przez program. Program jest zablokowany, aż skończę czytać. "
         u"Czytam z normalną prędkością. Czytam tylko podsumowanie dokumentu. Nie czytam komunikatów ani pytań aplikacji. "
         u"Czytam czas o pełnej godzinie."},
    };
    QString przeczytany;
    bool tlo = false, szybko = false;
    // Catches the sentence instead of speaking it, together with the two flags that change how it
    // is read. These must arrive as arguments as well as being mentioned in the text.
    CzytajNaGlosHook = [&](const QString& t, bool wTle, bool szybciej) {
        przeczytany = t;
        tlo = wTle;
        szybko = szybciej;
    };
    for (const Przypadek& p : przypadki) {
        // Declared inside the loop, so each pass has one source of its own that ends with the
        // pass. Just the language of the voice matters here, and German serves as "not Polish".
        ZrodloGlosow glosy({{QStringLiteral("Głos"), QLocale(p.polski ? QLocale::Polish : QLocale::German)}});
        Ut()->SetBool(126, p.wTle);
        Ut()->SetBool(127, p.szybciej);
        Ut()->SetBool(128, p.lista);
        Ut()->SetBool(129, p.komunikaty);
        Ut()->SetBool(130, p.pelna);
        Ut()->SetBool(131, p.pol);
        TeUstawienia okno;
        okno.FormShow();
        okno.bPrzeczytaj->click();
        EXPECT_EQ(przeczytany, QString::fromUtf16(p.oczekiwany));
        EXPECT_EQ(tlo, p.wTle);
        EXPECT_EQ(szybko, p.szybciej);
    }
    // The hook captured the locals of this test by reference; a call made after the test would
    // write into variables that no longer exist.
    CzytajNaGlosHook = nullptr;
}

TEST_F(UstawieniaTest, SerialPortSearchListsThePortsThatOpen)
{
    // The flag passed by reference says whether the list of ports could be read at all, apart from
    // whether it is empty. Two ports are listed, but the opening function accepts just ttyUSB0, so
    // ttyS0 must be missing from the message.
    ZrodloPortowCOM = [](bool& dostepna) {
        dostepna = true;
        return QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    };
    OtworzPortCOM = [](const QString& p) { return p == QStringLiteral("ttyUSB0"); };
    TeUstawienia okno;
    okno.FormShow();
    Komunikaty().clear();
    okno.bSzukajPortu->click();
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_EQ(Komunikaty().shown[0].text, QStringLiteral("Są dostępne porty COM:\r\nttyUSB0"));
    ZrodloPortowCOM = nullptr;
    OtworzPortCOM = nullptr;

    // A fresh result means that the list was read and was empty. The second argument then picks
    // between one sentence and a longer text of three parts joined by CRLF. A list that could not
    // be read has its own message, so it is not reported as "no ports".
    TPortyCOM brak;
    EXPECT_EQ(TekstPortowCOM(brak, true), QStringLiteral("Nie znalazłem żadnych dostępnych portów COM."));
    EXPECT_EQ(TekstPortowCOM(brak, false).split(QStringLiteral("\r\n")).size(), 3);
    brak.ListaDostepna = false;
    EXPECT_EQ(TekstPortowCOM(brak, true), QStringLiteral("Nie udało się otworzyć klucza informacji o portach COM."));
    // the machine's own list is read without failing
    EXPECT_TRUE(SzukajPortowCOM().ListaDostepna);
}

TEST_F(UstawieniaTest, FiscalTestNeedsUsableSettingsAndRefreshesTheFiscalRows)
{
    TeUstawienia okno;
    okno.FormShow();
    Komunikaty().clear();
    okno.bTestujDrukarkeFiskalna->click();
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Fiskalizacja nie jest możliwa.")));

    // the rows changed behind the grid show the new state after the test
    Ut()->SetBool(142, true);
    Ut()->SetStr(143, QStringLiteral("ttyUSB0"));
    int otwarcia = 0;
    // Counts the openings and returns true at the same time: the counter is already 1 when it is
    // compared with 0.
    UstawieniaOknaHooks.OknoFiskalizatora = [&otwarcia] { return ++otwarcia > 0; };
    okno.bTestujDrukarkeFiskalna->click();
    UstawieniaOknaHooks = {};
    EXPECT_EQ(otwarcia, 1);
    TPS* jak = wierszSiatki(okno, QStringLiteral("fiskalizacjaFaktury"), QStringLiteral("- w jaki sposób?"));
    ASSERT_NE(jak, nullptr);
    EXPECT_EQ(jak->GetValueText(), QStringLiteral("Novitus XML · ttyUSB0"));

    // without the sales area's window the settings stay and the user is told
    Komunikaty().clear();
    okno.bTestujDrukarkeFiskalna->click();
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("nie jest dostępna")));
}

TEST_F(UstawieniaTest, QrSettingsShowTheSamplePayment)
{
    QString tekst;
    UstawieniaOknaHooks.PokazQR = [&tekst](const QString& t) { tekst = t; };
    TeUstawienia okno;
    okno.FormShow();
    okno.bUstawieniaQR->click();
    UstawieniaOknaHooks = {};
    // Empty fields are kept by split, so the 9 counts positions and not filled values. The
    // positions are what is tested: the country is at index 1, the recipient at 4 and the title at
    // 5.
    const QStringList pola = tekst.split(QLatin1Char('|'));
    ASSERT_EQ(pola.size(), 9);
    EXPECT_EQ(pola[1], QStringLiteral("PL"));
    EXPECT_EQ(pola[4], QStringLiteral("Przykładowy odbiorca faktury"));
    EXPECT_EQ(pola[5], QStringLiteral("Numer faktury/2020"));
}

// Warehouses 1-26 can be switched off; the first and the last (27) offer no switch and stay on,
// as the page's label says, even when an older option list names 27.
TEST_F(UstawieniaTest, WarehouseGridHasTwentyEightRowsAndTheFirstAndLastStayOn)
{
    // The last argument asks for the warehouse to be switched off. The request is made for 0 and
    // 27 as well, to show that saving their names is allowed while the switch has no effect on the
    // last one.
    ZapiszUstawieniaMagazynu(*Ut(), 5, QStringLiteral("Hurtownia"), true);
    ZapiszUstawieniaMagazynu(*Ut(), 26, QStringLiteral("Przedostatni"), true);
    ZapiszUstawieniaMagazynu(*Ut(), 27, QStringLiteral("Ostatni"), true);
    ZapiszUstawieniaMagazynu(*Ut(), 0, QStringLiteral("Główny"), true);
    EXPECT_TRUE(Ut()->MagazynWylaczony(5));
    EXPECT_TRUE(Ut()->MagazynWylaczony(26));
    EXPECT_FALSE(Ut()->MagazynWylaczony(27));
    EXPECT_FALSE(MagazynMozeBycWylaczony(0));
    EXPECT_TRUE(MagazynMozeBycWylaczony(26));
    EXPECT_FALSE(MagazynMozeBycWylaczony(27));
    // Indexes run from 0 to 27, which gives the 28 rows of the grid; 28 is already past the end
    // and gets a plain false.
    EXPECT_FALSE(MagazynMozeBycWylaczony(28));
    // Option 92 keeps the switched-off warehouses as numbers separated by commas. Writing it
    // directly goes round ZapiszUstawieniaMagazynu, so the reading side must refuse 27 by itself.
    Ut()->SetStr(92, QStringLiteral("5,26,27"));
    EXPECT_FALSE(Ut()->MagazynWylaczony(27));

    TeUstawienia okno;
    okno.FormShow();
    EXPECT_EQ(okno.sgNazwyMagazynu->DataRowCount(), 28);
    // The null stands for a warehouse without a store behind it: its system name becomes a dash
    // and MaBaze is false, while the user's own name and the status still come from the settings.
    const TWierszMagazynu w5 = WierszMagazynu(*Ut(), 5, nullptr);
    EXPECT_EQ(w5.NazwaSystemowa, QStringLiteral("-"));
    EXPECT_EQ(w5.TwojaNazwa, QStringLiteral("Hurtownia"));
    EXPECT_EQ(w5.Status, QStringLiteral("wyłączony"));
    EXPECT_FALSE(w5.MaBaze);
    const TWierszMagazynu w27 = WierszMagazynu(*Ut(), 27, nullptr);
    EXPECT_FALSE(w27.Wylaczony);
    // no store: nothing to change
    EXPECT_FALSE(okno.bMagazyn_Nazwa->isEnabled());
}

// Every page the program opens the settings on is one the dialog carries (by its name or its
// tab text): a page no tab carries opens the first page instead, without a word.
TEST_F(UstawieniaTest, EveryPageTheProgramAsksForIsCarried)
{
    TeUstawienia okno;
    QStringList strony;
    // Both ways of naming a page are gathered in lower case and without outer blanks, and each
    // request gets the same treatment below. The comparison therefore ignores case, and a
    // difference in spelling is still found.
    for (int i = 0; i < okno.pages->count(); ++i)
        strony << okno.pages->widget(i)->objectName().toLower() << okno.pages->tabText(i).trimmed().toLower();
    // Matches a call of PokazUstawienia or an assignment to Strona or TylkoStrona, with the page
    // given as a literal; the first group is the page name. From
    // PokazUstawienia(QStringLiteral("Faktury")) it takes Faktury. A name computed at run time is
    // not seen by this pattern.
    static const QRegularExpression prosba(
        QStringLiteral("(?:\\bPokazUstawienia\\(|\\bTylkoStrona\\s*=|\\bStrona\\s*=)\\s*QStringLiteral\\(\"([^\"]+)\"\\)"));
    const int znalezione = SkanujZrodla(prosba, {QStringLiteral("*.cpp")}, [&](const QString& plik, const QString& strona) {
        EXPECT_TRUE(strony.contains(strona.trimmed().toLower())) << plik.toStdString() << ": \"" << strona.toStdString() << "\"";
    });
    // The checks above run once for each match, so a scan that finds nothing would pass without
    // testing anything. The lower bound rules that out.
    EXPECT_GE(znalezione, 4) << "the requests were not found where the sources are";
}

// The logo file is chosen with the edit's browse button: the file chooser opens at the current
// logo, the chosen file fills the edit and shows in the preview, and "Zachowaj zmiany" stores it;
// a cancelled choice keeps the file there was.
TEST_F(UstawieniaTest, LogoFileIsPickedWithTheBrowseButton)
{
    const QString folder = testenv::makeDir(QStringLiteral("logo"));
    const QString plik = folder + QStringLiteral("/logo.png");
    // A real picture is needed, since the preview is tested by its pixmap and a file with
    // arbitrary bytes could not be decoded.
    QPixmap obraz(40, 20);
    obraz.fill(Qt::red);
    ASSERT_TRUE(obraz.save(plik));
    TFileDialogRequest prosba;
    // A path means that the user chose a file, an empty optional that the choice was cancelled.
    // The hook refers to this variable, so emptying it later changes the next answer without
    // installing another hook.
    std::optional<QString> odpowiedz = plik;
    const TFileDialogHook dawny = FileDialogHook;
    FileDialogHook = [&](const TFileDialogRequest& r) {
        prosba = r;
        return odpowiedz;
    };
    TeUstawienia okno;
    okno.FormShow();
    okno.show();
    // the page of the logo, as the user opens it
    for (QWidget* w = okno.eLogo; w && w != &okno; w = w->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            t->setCurrentWidget(w);
    okno.cbDrukujLogoFirmy->setChecked(true);
    ASSERT_TRUE(okno.eLogo->isVisible());
    ASSERT_NE(okno.eLogo->SideButton(), nullptr) << "the logo edit has no browse button";
    okno.eLogo->ButtonClick();
    EXPECT_EQ(prosba.kind, TFileDialogRequest::Open);
    EXPECT_TRUE(prosba.filter.contains(QStringLiteral("*.png"))) << prosba.filter.toStdString();
    EXPECT_EQ(okno.eLogo->text(), plik);
    EXPECT_FALSE(okno.imageLogo->pixmap().isNull()) << "the preview shows the chosen logo";

    odpowiedz.reset();
    okno.eLogo->ButtonClick();
    EXPECT_EQ(okno.eLogo->text(), plik);
    // By now prosba holds the second request. It was made with a logo already in the edit, so the
    // chooser is told to start in the folder of that file, with a slash at the end.
    EXPECT_EQ(prosba.folder, folder + QLatin1Char('/'));
    okno.bOKClick();
    FileDialogHook = dawny;
    EXPECT_EQ(Ut()->GetStr(187), plik);
}

// "Dodaj zakres dat" asks for the range with no dates of its own, so the dialog opens on the
// whole current month, not on today alone.
TEST_F(UstawieniaTest, TheDaysOffRangeStartsOnTheCurrentMonth)
{
    TeUstawienia okno;
    // The value -1 marks that the window was not reached, so a dialog that never opened cannot
    // pass for one with correct dates.
    TDateTime od = -1, do_ = -1;
    bool pelny = true;
    OdpowiedziOkien okna({[&](QWidget* w) {
        auto* d = qobject_cast<TeWOXGetOkres*>(w);
        // A fatal assertion leaves just this function, not the test. With a window of another kind
        // the dates therefore stay -1 and the comparisons below fail as well.
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        od = d->Start();
        do_ = d->End();
        pelny = d->cbPelnyMiesiac->isEnabled();
    }});
    okno.bDodajZakresDatClick();
    const TDateTime dzis = Date();
    EXPECT_EQ(od, StartOfMonth(dzis));
    EXPECT_EQ(do_, EndOfMonth(dzis));
    EXPECT_TRUE(pelny) << "the user may give any range";
    // One handler was supplied, so zero left proves that the range window really opened.
    EXPECT_EQ(okna.Pozostalo(), 0);
}

// The "Administrator Velto" window over the identity's data module: rows in the list grid,
// refill on a filter change, free SQL with its error box, the export of the shown rows.
#include "AdminFixtures.h"
#include "admin/ui/woxAdministracjaStart.h"
#include "admin/ui/wox_DB.h"
#include "core/Ustawienia.h"
#include "core/woxSystem.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/woxBazaUslugi.h"
#include "ui/woxGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

using namespace admintest;

namespace {

// Every test gets an identity folder named after the test itself, so the rows one test writes are
// not met by another. The window and the fixture work on the same data module: rows written
// through dm are what the window's lists then show.
class AdministratorVelto : public ::testing::Test {
protected:
    // A module left open would still serve the previous identity, so it is released and its file
    // forgotten before the folder is redirected. The first qWox_dm() call has to come after both
    // hooks are set.
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        const QString folder = testenv::makeDir(name) + QLatin1Char('/');
        // The lambdas hold copies of folder and name, because they are called long after these
        // locals are gone.
        StoreServices().FolderTozsamosci = [folder] { return folder; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        dm = qWox_dm();
        // The pointer is tested before it is used. A fatal failure here makes the test framework
        // skip the test body, so the tests use dm without checking it again; TearDown still runs.
        ASSERT_TRUE(dm && dm->SQLGotowy());
        // The tests count the boxes shown, so anything recorded earlier has to go first.
        ScriptedMessages::instance().clear();
    }
    // Locals of the test body, the window among them, are already destroyed at this point, so no
    // window outlives the module it reads from.
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
    }
    // Borrowed, not owned: valid from SetUp until TearDown releases the module.
    TqWox_dm* dm = nullptr;
};

} // namespace

// One window is taken through its tabs in sequence. The steps build on each other: the export
// relies on the filter state left before it, and the single error box relies on the successful
// query having shown none.
TEST_F(AdministratorVelto, ShowsFiltersAndRunsSql)
{
    dodaj(dm->Baza(), {"{1}", "FV/1", "pierwsza", "TFaktura", "Faktury", "2026-06-02"});
    dodaj(dm->Baza(), {"{2}", "FV/2", "100% pewna", "TFaktura", "Faktury", "2026-06-03"});
    // This row differs from the other two in its version, -2, and in its flag, stored as 0 instead
    // of null. The window leaves it out of the ordinary list and shows it among the deleted ones.
    dodaj(dm->Baza(), {"{3}", "Z/1", "zamówienie", "TZamowienie", "Zamówienia", "2026-06-01", -2, false});

    TeAdministratorVelto w;
    w.show();
    ASSERT_TRUE(w.pc->isVisible());
    EXPECT_EQ(w.Wiersze().Wiersze.size(), 2);
    EXPECT_EQ(w.WierszyDanych(), 2);
    EXPECT_EQ(w.GUIDBiezacegoWiersza(), QStringLiteral("{2}")) << "newest first";
    // Two classes are offered although the list shows invoices alone at this moment: the class of
    // the row left out of the list is counted too.
    EXPECT_EQ(w.cbTyp->count(), 3) << "an empty item and two classes";

    // Setting the text is enough to refill the list. The percent sign is part of the name sought,
    // and of the two rows listed the name of {2} has it.
    w.eFiltr->setText(QStringLiteral("100%"));
    EXPECT_EQ(w.Wiersze().Wiersze.size(), 1);
    // The text filter must be emptied first: "100%" does not occur in row {3}, which would
    // otherwise stay out of the list.
    w.eFiltr->clear();
    w.cbUsuniete->setChecked(true);
    // The check box replaces the list instead of extending it: one row is expected, not three.
    ASSERT_EQ(w.Wiersze().Wiersze.size(), 1);
    EXPECT_EQ(w.GUIDBiezacegoWiersza(), QStringLiteral("{3}"));

    const QString path = testenv::makeDir("eksport-okna") + QStringLiteral("/lista.xml");
    w.EksportDoPliku(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    // The table holds three rows, but the deleted view is still on, so the export has just the one
    // row shown. The trailing space in the pattern makes it count opening row elements with
    // attributes.
    EXPECT_EQ(xml.count("<z:row "), 1);
    EXPECT_TRUE(xml.contains("_guid='{3}'"));

    w.pc->setCurrentIndex(2);
    // Free SQL goes straight to the table, so the filters of the first tab do not apply and all
    // three rows come back.
    w.mSQL->setPlainText(QStringLiteral("SELECT [_numer] FROM dane ORDER BY [_numer]"));
    w.Wykonaj();
    EXPECT_EQ(w.WierszySQL(), 3);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());

    w.mSQL->setPlainText(QStringLiteral("SELECT * FROM nieistniejaca"));
    w.Wykonaj();
    // The previous query left three rows in the result, so an empty one proves that a failure
    // clears them and does not leave old data standing under the new statement.
    EXPECT_TRUE(w.WynikSQL().Wiersze.isEmpty()) << "a failed query leaves an empty result";
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text,
              QStringLiteral("Nie udało się przetworzyć zapytania SQL\r\nNie ma tabeli nieistniejaca.\r\nSELECT * FROM nieistniejaca"));
}

// The apostrophe would end a text literal if the filter were pasted into SQL as typed. The search
// must find the row and raise no error box.
TEST_F(AdministratorVelto, SettingsFilterTakesQuotesAsText)
{
    TWierszOpcji a;
    a.Klucz = WorkstationOptionKeyOf(35);   // a known text option
    a.String = QStringLiteral("Firma O'Brien");
    ASSERT_TRUE(dm->ZapiszOpcje(a));
    TWierszOpcji b;
    b.Klucz = WorkstationOptionKeyOf(21);   // a known yes/no option
    b.Bool = true;
    ASSERT_TRUE(dm->ZapiszOpcje(b));
    // A search lists known options alone, so with an unknown key the counts of 1 below could not
    // be reached.
    ASSERT_TRUE(TqWox_dm::OpcjaZnana(a.Klucz) && TqWox_dm::OpcjaZnana(b.Klucz));

    TeAdministratorVelto w;
    w.show();
    w.pc->setCurrentIndex(1);
    const int wszystkie = w.WierszyUstawien();
    // A lower bound, because the program may store options of its own beside the two written here.
    EXPECT_GE(wszystkie, 2);
    // Typed in small letters against the stored "O'Brien", so the search has to ignore case as
    // well as take the quote literally.
    w.eFiltrUstawien->setText(QStringLiteral("o'brien"));
    EXPECT_EQ(w.WierszyUstawien(), 1);
    // Row b has no text value, so this match has to come from something other than the stored
    // string.
    w.eFiltrUstawien->setText(QStringLiteral("weryfikuj-czas"));
    EXPECT_EQ(w.WierszyUstawien(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}

// The row commands "Zobacz ten obiekt w XML" and "Zobacz obiekt..." say why they show nothing:
// no row chosen, or a row whose stored object cannot be read.
TEST_F(AdministratorVelto, ObjectCommandsSayWhyThereIsNothingToShow)
{
    // a row written without its object
    dodaj(dm->Baza(), {"{7}", "FV/7", "bez obiektu", "TFaktura", "Faktury", "2026-06-02"});
    TeAdministratorVelto w;
    w.show();
    // A filter that matches nothing leaves the grid without a current row, which is the first of
    // the two situations tested.
    w.eFiltr->setText(QStringLiteral("nie ma takiego wiersza"));
    ASSERT_EQ(w.WierszyDanych(), 0);
    // Finds a command by its caption and gives nullptr when the menu lacks it; the loop asserts on
    // that before triggering. The return type is spelled out because the two returns have
    // different types.
    auto akcja = [&w](const QString& tekst) -> QAction* {
        for (QAction* a : w.pmDane->actions())
            if (a->text() == tekst)
                return a;
        return nullptr;
    };
    const QStringList polecenia{QStringLiteral("Zobacz ten obiekt w XML"), QStringLiteral("Zobacz obiekt...")};
    for (const QString& p : polecenia) {
        ASSERT_NE(akcja(p), nullptr) << p.toStdString();
        // Cleared for each command, so that the count of 1 belongs to this command alone.
        ScriptedMessages::instance().clear();
        akcja(p)->trigger();
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << p.toStdString();
        EXPECT_EQ(ScriptedMessages::instance().shown[0].text, QStringLiteral("Zaznacz wiersz obiektu w tabeli."));
    }
    // The row now exists and is current, but its _base64 is null, so the commands get past the
    // selection check and stop at reading the object.
    w.eFiltr->setText(QStringLiteral("bez obiektu"));
    ASSERT_EQ(w.WierszyDanych(), 1);
    ASSERT_EQ(w.GUIDBiezacegoWiersza(), QStringLiteral("{7}"));
    for (const QString& p : polecenia) {
        ScriptedMessages::instance().clear();
        akcja(p)->trigger();
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << p.toStdString();
        EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Nie udało się odczytać obiektu z tego wiersza")))
            << ScriptedMessages::instance().shown[0].text.toStdString();
        // Only the start and the end of the text are fixed; the reason between them may vary. The
        // identifier at the end tells the user which row failed.
        EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.endsWith(QStringLiteral("{7}")));
    }
    ScriptedMessages::instance().clear();
}

// The settings list shows what the data module computes for each row (the value as text, whose
// row it is, the option's name, who set it), never a hidden value, and while searching only
// the rows of known options.
TEST_F(AdministratorVelto, SettingsListShowsComputedColumnsAndNeverAHiddenValue)
{
    // per-workstation keys carry this installation's identifier, as the program sets it
    InstallationIdHook = [] { return InstallationID(); };
    // A guard resets the hook on scope exit, since a failed ASSERT returns from the middle of the
    // test. It is declared before the window and therefore destroyed after it, so the identifier
    // stays the same for the window's whole life.
    struct Przywroc {
        ~Przywroc() { InstallationIdHook = nullptr; }
    } przywroc;
    // The same option's key with the workstation part after "@" exchanged: a well-formed key that
    // belongs to a different installation.
    const QString inne = WorkstationOptionKey(OptionPath(19)).replace(QLatin1Char('@') + InstallationID(),
                                                                        QStringLiteral("@{INNE-STANOWISKO}"));
    // The first three members are what gets stored, the rest what the grid must show. Their order
    // is not the order of the columns: opcja is expected in column 8, ustawienie in 9, rodzaj in
    // 10 and kto in 11. For the integer 0 the setting column is expected to be empty.
    struct Przypadek {
        QString klucz;
        QVariant tekst, liczba;
        QString ustawienie, rodzaj, opcja, kto;
    } przypadki[] = {
        {WorkstationOptionKeyOf(35), QStringLiteral("Firma O'Brien"), {}, QStringLiteral("\"Firma O'Brien\""),
         QStringLiteral(" * nowe"), OptionDisplayName(35), QStringLiteral("Ty")},
        {WorkstationOptionKeyOf(18), QStringLiteral("tajne-haslo"), {}, QStringLiteral("\"********** \""),
         QStringLiteral("Twoje * nowe"), OptionDisplayName(18), QStringLiteral("Ty")},
        // another workstation's key names no option known here
        {inne, QStringLiteral("/home/inny"), {}, QStringLiteral("(cudze)"), QStringLiteral("cudze * nowe"),
         QStringLiteral("nieznana (") + inne + QLatin1Char(')'), QString()},
        {WorkstationOptionKeyOf(13), {}, 0, QString(), QStringLiteral(" * nowe"), OptionDisplayName(13), QStringLiteral("Ty")},
        {QStringLiteral("/Program/s:Nazwa"), QStringLiteral("O'Brien"), {}, QStringLiteral("\"O'Brien\""),
         QStringLiteral(" * nowe"), QStringLiteral("nieznana (/Program/s:Nazwa)"), QString()},
    };
    // All rows are stored before the window is made, so that its first fill already contains them.
    for (const Przypadek& p : przypadki) {
        TWierszOpcji o;
        o.Klucz = p.klucz;
        o.String = p.tekst;
        o.Integer = p.liczba;
        ASSERT_TRUE(dm->ZapiszOpcje(o));
    }

    TeAdministratorVelto w;
    w.show();
    w.pc->setCurrentIndex(1);
    TwoxGrid* g = w.dgOpcje;
    const QStringList naglowki{QStringLiteral("Opcja"), QStringLiteral("Ustawienie"), QStringLiteral("Rodzaj"), QStringLiteral("Kto")};
    // Row 0 is the header row and the computed columns start at 8, so k = 0..3 covers columns 8 to
    // 11.
    for (int k = 0; k < naglowki.size(); ++k)
        EXPECT_EQ(g->GetCellDisplayText(8 + k, 0), naglowki[k].toUpper());   // the grid's headers are capitals
    // Looks a row up by the key in column 1, so the test does not depend on the sort order. Data
    // rows run from 1 to the row count, and -1 means the key is not listed.
    auto wiersz = [&](const QString& klucz) {
        for (int r = 1; r <= w.WierszyUstawien(); ++r)
            if (g->GetCellDisplayText(1, r) == klucz)
                return r;
        return -1;
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.klucz.toStdString());
        const int r = wiersz(p.klucz);
        ASSERT_GT(r, 0);
        EXPECT_EQ(g->GetCellDisplayText(8, r), p.opcja);
        EXPECT_EQ(g->GetCellDisplayText(9, r), p.ustawienie);
        EXPECT_EQ(g->GetCellDisplayText(10, r), p.rodzaj);
        EXPECT_EQ(g->GetCellDisplayText(11, r), p.kto);
    }
    // Goes over the whole grid, header row included, because the hidden value must not slip out
    // through any column, not just through the computed ones.
    for (int r = 0; r <= w.WierszyUstawien(); ++r)
        for (int c = 1; c <= 11; ++c)
            EXPECT_FALSE(g->GetCellDisplayText(c, r).contains(QStringLiteral("tajne"))) << r << " " << c;

    // a search shows known options only, and never finds a hidden row by its value
    w.eFiltrUstawien->setText(QStringLiteral("o'brien"));
    // Two stored rows contain "O'Brien", but /Program/s:Nazwa is not a known option, so one is
    // left.
    ASSERT_EQ(w.WierszyUstawien(), 1);
    EXPECT_EQ(g->GetCellDisplayText(1, 1), WorkstationOptionKeyOf(35));
    // The hidden row does hold "tajne-haslo". Finding nothing matters here, as a hit would let a
    // user guess a hidden value by searching for parts of it.
    w.eFiltrUstawien->setText(QStringLiteral("tajne"));
    EXPECT_EQ(w.WierszyUstawien(), 0);
    w.eFiltrUstawien->setText(QStringLiteral("Hasło"));
    EXPECT_EQ(w.WierszyUstawien(), 1) << "found by its path";
    w.eFiltrUstawien->clear();
    EXPECT_GE(w.WierszyUstawien(), 5) << "without a search every row, known or not";
}

// The settings tab shows the fields of the chosen row under their captions, a hidden value only
// as its mask; the timers tab lists the data module's timed operations, the latest first.
TEST_F(AdministratorVelto, SettingsRowFieldsAndTimedOperationsAreShown)
{
    TWierszOpcji jawna;
    jawna.Klucz = QStringLiteral("/Program/s:Nazwa");
    jawna.String = QStringLiteral("Zażółć O'Brien");
    ASSERT_TRUE(dm->ZapiszOpcje(jawna));
    TWierszOpcji ukryta;
    ukryta.Klucz = WorkstationOptionKeyOf(18);
    ukryta.String = QStringLiteral("tajne-haslo");
    ASSERT_TRUE(dm->ZapiszOpcje(ukryta));
    // two quick queries the module times
    dm->SzybkieZapytanie(QStringLiteral("SELECT COUNT(*) FROM opcje"));
    // Run after the query on opcje, so it must stand above it in the timers list. Its bound 0 must
    // not appear there: the pattern below expects the question mark.
    dm->SzybkieZapytanie(QStringLiteral("SELECT COUNT(*) FROM dane WHERE _wersja > ?"), {0});

    TeAdministratorVelto w;
    w.show();
    w.pc->setCurrentIndex(1);
    TwoxGrid* g = w.dgOpcje;
    // The caption is taken from the table definition, so rewording it there does not break the
    // test.
    const QString podpis = TqWox_dm::TabelaOpcje().Pole(QStringLiteral("_string"))->Etykieta;
    // The open option must show its value as stored, the hidden one the mask in the same place.
    const struct {
        QString klucz;
        QString pokazany;
    } cases[] = {{jawna.Klucz, QStringLiteral("Zażółć O'Brien")}, {ukryta.Klucz, TqWox_dm::MaskaOpcjiUkrytej()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klucz.toStdString());
        int wiersz = -1;
        for (int r = 1; r <= w.WierszyUstawien(); ++r)
            if (g->GetCellDisplayText(1, r) == c.klucz)
                wiersz = r;
        ASSERT_GT(wiersz, 0);
        // Moving the row in code is followed by a direct call of the click handler, which stands
        // in for the user's click.
        g->SetRow(wiersz);
        g->OnClick(g);
        ASSERT_NE(w.lbOpcja, nullptr);
        EXPECT_TRUE(w.lbOpcja->text().contains(podpis + QStringLiteral(": ") + c.pokazany)) << w.lbOpcja->text().toStdString();
        EXPECT_FALSE(w.lbOpcja->text().contains(QStringLiteral("tajne")));
        // For the remaining fields only the captions are checked, each with its colon, so an empty
        // value must still have its line.
        for (const char* pole : {"_bool", "_integer", "_xml_path", "_stamp", "_stanowisko", "_retro"})
            EXPECT_TRUE(w.lbOpcja->text().contains(TqWox_dm::TabelaOpcje().Pole(QLatin1String(pole))->Etykieta + QStringLiteral(": ")))
                << pole;
    }

    w.pc->setCurrentIndex(3);
    QStringList linie;
    for (int i = 0; i < w.lbTimery->count(); ++i)
        linie << w.lbTimery->item(i)->text();
    // the latest first, each its milliseconds and the statement without its values
    const QRegularExpression wzor(QStringLiteral("^\\d+ ms · SELECT COUNT\\(\\*\\) FROM (dane WHERE _wersja > \\?|opcje)$"));
    // Both positions start at -1, so a query missing from the list fails the assertions. The
    // pattern is anchored at both ends, which keeps the window's own queries from being taken for
    // these two.
    int dane = -1, opcje = -1;
    for (int i = 0; i < linie.size(); ++i)
        if (wzor.match(linie.at(i)).hasMatch())
            (linie.at(i).contains(QStringLiteral("dane")) ? dane : opcje) = i;
    ASSERT_GE(dane, 0) << linie.join(u'|').toStdString();
    ASSERT_GE(opcje, 0) << linie.join(u'|').toStdString();
    EXPECT_LT(dane, opcje) << "the later query stands first";
    // the window's own queries (its lists' fills on showing) are timed too
    EXPECT_TRUE(linie.join(u'|').contains(QStringLiteral("GROUP BY"))) << linie.join(u'|').toStdString();
}

namespace {

// The window as the program opens it: by its registered class, embedded in a module tab.
TeAdministratorVelto* otworzAdministratora(QWidget& zakladka)
{
    // Registration comes first, as the form is then looked up by its class name. The tab is shown
    // afterwards, and the embedded window becomes visible along with it. The cast gives nullptr
    // for a form of another class, which the callers assert on.
    ZarejestrujAdministracje();
    TwoxForm* f = TwoxForm::CreateEmbedded(FormaKlasy(QStringLiteral("TeAdministratorVelto")), &zakladka, 0, 0);
    zakladka.resize(1000, 700);
    zakladka.show();
    return qobject_cast<TeAdministratorVelto*>(f);
}

// Counts the rows straight from the table, past the window and its lists. A failed query gives -1,
// so it cannot be mistaken for the 0 of a deleted row.
int wierszyDane(QSqlDatabase& db, const QString& guid)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(guid);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// Reads a cell by its column's header, so the tests do not rely on column positions. A missing
// column yields a text of its own, which makes a comparison fail visibly where an empty string
// might pass.
QString komorkaPod(TwoxGrid* g, const QString& naglowek, int wiersz)
{
    const int k = int(g->ColumnHeaders().indexOf(naglowek));
    return k < 0 ? QStringLiteral("(brak kolumny)") : g->GetCellDisplayText(k, wiersz);
}

} // namespace

// Both navigators step through their grid: the current row moves, the labels under the grid
// follow it, and the steps past an end are not offered.
TEST_F(AdministratorVelto, TheNavigatorsStepThroughTheRowsAndTheLabelsFollow)
{
    // The dates rise while the list runs newest first, so the grid holds {3}, {2}, {1} in rows 1
    // to 3.
    dodaj(dm->Baza(), {"{1}", "FV/1", "najstarsza", "TFaktura", "Faktury", "2026-06-01"});
    dodaj(dm->Baza(), {"{2}", "FV/2", "środkowa", "TFaktura", "Faktury", "2026-06-02"});
    dodaj(dm->Baza(), {"{3}", "FV/3", "najnowsza", "TFaktura", "Faktury", "2026-06-03"});
    for (const char* k : {"/Program/s:Alfa", "/Program/s:Beta", "/Program/s:Gamma"}) {
        TWierszOpcji o;
        o.Klucz = QString::fromLatin1(k);
        // The last four characters make the values differ: "Alfa", "Beta" and, from the longer
        // name, "amma".
        o.String = QString(QStringLiteral("Łąka ") + o.Klucz.right(4));
        ASSERT_TRUE(dm->ZapiszOpcje(o));
    }
    QWidget zakladka;
    TeAdministratorVelto* w = otworzAdministratora(zakladka);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->pc->isVisible());
    ASSERT_EQ(w->nawigatorDanych.size(), 6);
    ASSERT_EQ(w->nawigatorUstawien.size(), 6);
    for (QToolButton* b : w->nawigatorDanych + w->nawigatorUstawien)
        EXPECT_FALSE(b->toolTip().isEmpty());

    // Positions of the step buttons in both navigator lists. Position 4 is the delete button and 5
    // the refresh.
    enum { pierwszy, poprzedni, nastepny, ostatni };
    // One walk for both grids, each step starting where the last one ended. With three rows it
    // visits 2, 3, 2, 3, 1, 2. It needs at least three rows, because row 2 and the row before the
    // last must both have neighbours on either side.
    const struct {
        int przycisk;
        int wiersz;     // the grid row after the step: 1 the first, 0 the last, -1 the one before it
        bool wstecz;    // first and prior offered
        bool naprzod;   // next and last offered
    } kroki[] = {{nastepny, 2, true, true}, {ostatni, 0, true, false}, {poprzedni, -1, true, true},
                 {nastepny, 0, true, false}, {pierwszy, 1, false, true}, {nastepny, 2, true, true}};
    // Positive numbers are rows as they stand, the others count back from the end: with 3 rows, 0
    // gives 3 and -1 gives 2.
    const auto wierszKroku = [](int wiersz, int wierszy) { return wiersz > 0 ? wiersz : wierszy + wiersz; };

    // "Dane": over the rows of table dane
    TwoxGrid* g = w->dg;
    EXPECT_EQ(g->Row(), g->FirstDataRow());
    EXPECT_FALSE(w->nawigatorDanych.at(pierwszy)->isEnabled()) << "on the first row";
    EXPECT_FALSE(w->nawigatorDanych.at(poprzedni)->isEnabled());
    for (const auto& k : kroki) {
        SCOPED_TRACE(testing::Message() << "dane, button " << k.przycisk << " to row " << k.wiersz);
        // A click on a disabled button does nothing in Qt, so the state is asserted first to make
        // a wrong state fail here and not as a wrong row.
        ASSERT_TRUE(w->nawigatorDanych.at(k.przycisk)->isEnabled());
        w->nawigatorDanych.at(k.przycisk)->click();
        ASSERT_EQ(g->Row(), wierszKroku(k.wiersz, 3));
        const QString guid = komorkaPod(g, QStringLiteral("_guid"), g->Row());
        EXPECT_EQ(w->GUIDBiezacegoWiersza(), guid);
        EXPECT_TRUE(w->lbPola->text().contains(QStringLiteral("_guid: ") + guid)) << w->lbPola->text().toStdString();
        EXPECT_TRUE(w->lbPola->text().contains(QStringLiteral("_numer: ") + komorkaPod(g, QStringLiteral("_numer"), g->Row())));
        EXPECT_EQ(w->nawigatorDanych.at(pierwszy)->isEnabled(), k.wstecz);
        EXPECT_EQ(w->nawigatorDanych.at(poprzedni)->isEnabled(), k.wstecz);
        EXPECT_EQ(w->nawigatorDanych.at(nastepny)->isEnabled(), k.naprzod);
        EXPECT_EQ(w->nawigatorDanych.at(ostatni)->isEnabled(), k.naprzod);
    }
    // a refresh keeps the row the user stands on, though a newer row now comes first
    ASSERT_EQ(w->GUIDBiezacegoWiersza(), QStringLiteral("{2}"));
    // Being the newest, {4} goes to the top and pushes {2} from row 2 to row 3. The refresh
    // therefore has to find the row by its identity, not by its number.
    dodaj(dm->Baza(), {"{4}", "FV/4", "dopisana", "TFaktura", "Faktury", "2026-06-04"});
    w->nawigatorDanych.at(5)->click();
    EXPECT_EQ(w->WierszyDanych(), 4);
    EXPECT_EQ(w->GUIDBiezacegoWiersza(), QStringLiteral("{2}"));
    EXPECT_TRUE(w->lbPola->text().contains(QStringLiteral("_guid: {2}")));

    // "Ustawienia": over every row of table opcje, the program's own among them
    w->pc->setCurrentIndex(1);
    const int opcji = w->WierszyUstawien();
    // The program's own options may add to the three written above; fewer than three would break
    // the walk's expectations.
    ASSERT_GE(opcji, 3);
    TwoxGrid* o = w->dgOpcje;
    const QString sciezka = TqWox_dm::TabelaOpcje().Pole(QStringLiteral("_xml_path"))->Etykieta;
    const QString tekst = TqWox_dm::TabelaOpcje().Pole(QStringLiteral("_string"))->Etykieta;
    for (const auto& k : kroki) {
        SCOPED_TRACE(testing::Message() << "opcje, button " << k.przycisk << " to row " << k.wiersz);
        ASSERT_TRUE(w->nawigatorUstawien.at(k.przycisk)->isEnabled());
        w->nawigatorUstawien.at(k.przycisk)->click();
        ASSERT_EQ(o->Row(), wierszKroku(k.wiersz, opcji));
        const QString klucz = komorkaPod(o, sciezka, o->Row());
        // With an empty key the check on the label would be satisfied by the caption alone.
        ASSERT_FALSE(klucz.isEmpty());
        EXPECT_TRUE(w->lbOpcja->text().contains(sciezka + QStringLiteral(": ") + klucz)) << w->lbOpcja->text().toStdString();
        EXPECT_TRUE(w->lbOpcja->text().contains(tekst + QStringLiteral(": ") + komorkaPod(o, tekst, o->Row())))
            << w->lbOpcja->text().toStdString();
        EXPECT_EQ(w->nawigatorUstawien.at(pierwszy)->isEnabled(), k.wstecz);
        EXPECT_EQ(w->nawigatorUstawien.at(ostatni)->isEnabled(), k.naprzod);
    }
}

// "Usuń" asks through the program's question box and removes the current row from its table
// only on yes; the row after it becomes current, and with no rows left nothing is offered but
// a refresh.
TEST_F(AdministratorVelto, TheNavigatorsDeleteTheCurrentRowOnlyWhenConfirmed)
{
    dodaj(dm->Baza(), {"{1}", "FV/1", "pierwsza", "TFaktura", "Faktury", "2026-06-01"});
    dodaj(dm->Baza(), {"{2}", "FV/2", "druga", "TFaktura", "Faktury", "2026-06-02"});
    for (const char* k : {"/Program/s:Usun1", "/Program/s:Usun2"}) {
        TWierszOpcji o;
        o.Klucz = QString::fromLatin1(k);
        o.String = QStringLiteral("do usunięcia");
        ASSERT_TRUE(dm->ZapiszOpcje(o));
    }
    QWidget zakladka;
    TeAdministratorVelto* w = otworzAdministratora(zakladka);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->WierszyDanych(), 2);

    // The cases run in order on the same data: a refusal first, then the same row deleted, then
    // the next. After the third case table dane is empty, while opcje keeps any rows the program
    // wrote.
    const struct {
        bool ustawienia;
        bool tak;
        QString usuwany;
        int zostaje;  // rows of dane, or fewer rows of opcje than before
    } cases[] = {
        {false, false, QStringLiteral("{2}"), 2},
        {false, true, QStringLiteral("{2}"), 1},
        {false, true, QStringLiteral("{1}"), 0},
        {true, false, QStringLiteral("/Program/s:Usun1"), 0},
        {true, true, QStringLiteral("/Program/s:Usun1"), 1},
        {true, true, QStringLiteral("/Program/s:Usun2"), 1},
    };
    const QString sciezka = TqWox_dm::TabelaOpcje().Pole(QStringLiteral("_xml_path"))->Etykieta;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usuwany.toStdString() << (c.tak ? " yes" : " no"));
        w->pc->setCurrentIndex(c.ustawienia ? 1 : 0);
        // The two navigators have the same button order, so one loop body serves both tabs.
        const QList<QToolButton*>& nawigator = c.ustawienia ? w->nawigatorUstawien : w->nawigatorDanych;
        TwoxGrid* g = c.ustawienia ? w->dgOpcje : w->dg;
        const QString naglowek = c.ustawienia ? sciezka : QStringLiteral("_guid");
        const int wierszy = c.ustawienia ? w->WierszyUstawien() : w->WierszyDanych();
        // the user clicks the row, then "Usuń"
        int wiersz = -1;
        for (int r = g->FirstDataRow(); r < g->FirstDataRow() + wierszy; ++r)
            if (komorkaPod(g, naglowek, r) == c.usuwany)
                wiersz = r;
        ASSERT_GT(wiersz, 0);
        g->SetRow(wiersz);
        // the row after it takes its place; the one before when it was the last
        const int ostatni = g->FirstDataRow() + wierszy - 1;
        // Worked out before the click, while the neighbours are still in the grid. With {2} in row
        // 1 and {1} in row 2, deleting {2} expects {1}; deleting {1} as the sole row expects an
        // empty text. A refusal expects the row itself to stay current.
        const QString nastepca = !c.tak            ? c.usuwany
                                 : wiersz < ostatni ? komorkaPod(g, naglowek, wiersz + 1)
                                 : wiersz > g->FirstDataRow() ? komorkaPod(g, naglowek, wiersz - 1)
                                                              : QString();
        ScriptedMessages::instance().clear();
        // The answer has to be ready before the click, because the question is asked while the
        // click is being handled.
        ScriptedMessages::instance().answer({c.tak});
        ASSERT_TRUE(nawigator.at(4)->isEnabled());
        nawigator.at(4)->click();
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
        EXPECT_EQ(ScriptedMessages::instance().shown[0].text, QStringLiteral("Usunąć rekord?"));
        if (c.ustawienia) {
            TWierszOpcji po;
            // The option is read back through the data module, so the check does not rest on what
            // the grid displays.
            EXPECT_EQ(dm->CzytajOpcje(c.usuwany, po) && po.Znaleziony, !c.tak);
            EXPECT_EQ(w->WierszyUstawien(), wierszy - c.zostaje);
        } else {
            EXPECT_EQ(wierszyDane(dm->Baza(), c.usuwany), c.tak ? 0 : 1);
            EXPECT_EQ(int(w->Wiersze().Wiersze.size()), c.zostaje);
        }
        const int zostalo = c.ustawienia ? w->WierszyUstawien() : int(w->Wiersze().Wiersze.size());
        // With rows left, the cell under the current row is compared; with none there is no row to
        // read, and the empty text matches the empty successor.
        EXPECT_EQ(zostalo == 0 ? QString() : komorkaPod(g, naglowek, g->Row()), nastepca);
        // After the last row of dane is gone the label is expected to keep its caption with
        // nothing behind it; the line break in the pattern is what proves the value empty.
        if (c.ustawienia)
            EXPECT_TRUE(w->lbOpcja->text().contains(sciezka + QStringLiteral(": ") + nastepca)) << w->lbOpcja->text().toStdString();
        else
            EXPECT_TRUE(w->lbPola->text().contains(QStringLiteral("_guid: ") + nastepca + u'\n')) << w->lbPola->text().toStdString();
        if (zostalo == 0)
            for (int b = 0; b < 5; ++b)
                EXPECT_FALSE(nawigator.at(b)->isEnabled()) << "button " << b << " with no rows";
        EXPECT_TRUE(nawigator.at(5)->isEnabled()) << "a refresh is always offered";
    }
    ScriptedMessages::instance().clear();
}

// An empty table offers neither a step nor a delete, on either tab.
TEST_F(AdministratorVelto, TheNavigatorsOfAnEmptyTableAreDisabled)
{
    QWidget zakladka;
    TeAdministratorVelto* w = otworzAdministratora(zakladka);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Wiersze().Wiersze.isEmpty());
    w->pc->setCurrentIndex(1);
    // Table dane is empty because the test writes nothing to it, but opcje may hold the program's
    // own rows, so its list is emptied by a filter instead.
    w->eFiltrUstawien->setText(QStringLiteral("nie ma takiego ustawienia"));
    ASSERT_EQ(w->WierszyUstawien(), 0);
    for (const QList<QToolButton*>* nawigator : {&w->nawigatorDanych, &w->nawigatorUstawien}) {
        ASSERT_EQ(nawigator->size(), 6);
        for (int b = 0; b < 5; ++b)
            EXPECT_FALSE(nawigator->at(b)->isEnabled()) << "button " << b;
        // A refresh of an empty list must work quietly: it stays offered, brings no rows and, as
        // checked at the end, shows no box.
        nawigator->at(5)->click();
        EXPECT_TRUE(nawigator->at(5)->isEnabled());
    }
    EXPECT_TRUE(w->Wiersze().Wiersze.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}

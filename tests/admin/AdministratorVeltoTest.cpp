// The "Administrator Velto" window over the identity's data module: rows in the list grid,
// refill on a filter change, free SQL with its error box, the export of the shown rows.
#include "AdminFixtures.h"
#include "admin/ui/wox_DB.h"
#include "core/Ustawienia.h"
#include "core/woxSystem.h"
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
#include <QTabWidget>

using namespace admintest;

namespace {

class AdministratorVelto : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        const QString folder = testenv::makeDir(name) + QLatin1Char('/');
        StoreServices().FolderTozsamosci = [folder] { return folder; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        dm = qWox_dm();
        ASSERT_TRUE(dm && dm->SQLGotowy());
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
    }
    TqWox_dm* dm = nullptr;
};

} // namespace

TEST_F(AdministratorVelto, ShowsFiltersAndRunsSql)
{
    dodaj(dm->Baza(), {"{1}", "FV/1", "pierwsza", "TFaktura", "Faktury", "2026-06-02"});
    dodaj(dm->Baza(), {"{2}", "FV/2", "100% pewna", "TFaktura", "Faktury", "2026-06-03"});
    dodaj(dm->Baza(), {"{3}", "Z/1", "zamówienie", "TZamowienie", "Zamówienia", "2026-06-01", -2, false});

    TeAdministratorVelto w;
    w.show();
    ASSERT_TRUE(w.pc->isVisible());
    EXPECT_EQ(w.Wiersze().Wiersze.size(), 2);
    EXPECT_EQ(w.WierszyDanych(), 2);
    EXPECT_EQ(w.GUIDBiezacegoWiersza(), QStringLiteral("{2}")) << "newest first";
    EXPECT_EQ(w.cbTyp->count(), 3) << "an empty item and two classes";

    w.eFiltr->setText(QStringLiteral("100%"));
    EXPECT_EQ(w.Wiersze().Wiersze.size(), 1);
    w.eFiltr->clear();
    w.cbUsuniete->setChecked(true);
    ASSERT_EQ(w.Wiersze().Wiersze.size(), 1);
    EXPECT_EQ(w.GUIDBiezacegoWiersza(), QStringLiteral("{3}"));

    const QString path = testenv::makeDir("eksport-okna") + QStringLiteral("/lista.xml");
    w.EksportDoPliku(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_EQ(xml.count("<z:row "), 1);
    EXPECT_TRUE(xml.contains("_guid='{3}'"));

    w.pc->setCurrentIndex(2);
    w.mSQL->setPlainText(QStringLiteral("SELECT [_numer] FROM dane ORDER BY [_numer]"));
    w.Wykonaj();
    EXPECT_EQ(w.WierszySQL(), 3);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());

    w.mSQL->setPlainText(QStringLiteral("SELECT * FROM nieistniejaca"));
    w.Wykonaj();
    EXPECT_TRUE(w.WynikSQL().Wiersze.isEmpty()) << "a failed query leaves an empty result";
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text,
              QStringLiteral("Nie udało się przetworzyć zapytania SQL\r\nNie ma tabeli nieistniejaca.\r\nSELECT * FROM nieistniejaca"));
}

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
    ASSERT_TRUE(TqWox_dm::OpcjaZnana(a.Klucz) && TqWox_dm::OpcjaZnana(b.Klucz));

    TeAdministratorVelto w;
    w.show();
    w.pc->setCurrentIndex(1);
    const int wszystkie = w.WierszyUstawien();
    EXPECT_GE(wszystkie, 2);
    w.eFiltrUstawien->setText(QStringLiteral("o'brien"));
    EXPECT_EQ(w.WierszyUstawien(), 1);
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
    w.eFiltr->setText(QStringLiteral("nie ma takiego wiersza"));
    ASSERT_EQ(w.WierszyDanych(), 0);
    auto akcja = [&w](const QString& tekst) -> QAction* {
        for (QAction* a : w.pmDane->actions())
            if (a->text() == tekst)
                return a;
        return nullptr;
    };
    const QStringList polecenia{QStringLiteral("Zobacz ten obiekt w XML"), QStringLiteral("Zobacz obiekt...")};
    for (const QString& p : polecenia) {
        ASSERT_NE(akcja(p), nullptr) << p.toStdString();
        ScriptedMessages::instance().clear();
        akcja(p)->trigger();
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << p.toStdString();
        EXPECT_EQ(ScriptedMessages::instance().shown[0].text, QStringLiteral("Zaznacz wiersz obiektu w tabeli."));
    }
    w.eFiltr->setText(QStringLiteral("bez obiektu"));
    ASSERT_EQ(w.WierszyDanych(), 1);
    ASSERT_EQ(w.GUIDBiezacegoWiersza(), QStringLiteral("{7}"));
    for (const QString& p : polecenia) {
        ScriptedMessages::instance().clear();
        akcja(p)->trigger();
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << p.toStdString();
        EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Nie udało się odczytać obiektu z tego wiersza")))
            << ScriptedMessages::instance().shown[0].text.toStdString();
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
    struct Przywroc {
        ~Przywroc() { InstallationIdHook = nullptr; }
    } przywroc;
    const QString inne = WorkstationOptionKey(OptionPath(19)).replace(QLatin1Char('@') + InstallationID(),
                                                                        QStringLiteral("@{INNE-STANOWISKO}"));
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
    for (int k = 0; k < naglowki.size(); ++k)
        EXPECT_EQ(g->GetCellDisplayText(8 + k, 0), naglowki[k].toUpper());   // the grid's headers are capitals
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
    for (int r = 0; r <= w.WierszyUstawien(); ++r)
        for (int c = 1; c <= 11; ++c)
            EXPECT_FALSE(g->GetCellDisplayText(c, r).contains(QStringLiteral("tajne"))) << r << " " << c;

    // a search shows known options only, and never finds a hidden row by its value
    w.eFiltrUstawien->setText(QStringLiteral("o'brien"));
    ASSERT_EQ(w.WierszyUstawien(), 1);
    EXPECT_EQ(g->GetCellDisplayText(1, 1), WorkstationOptionKeyOf(35));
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
    // the module's list as its timing fills it
    auto& czasy = const_cast<QList<int>&>(dm->CzasyOperacji());
    czasy = {12, 345};

    TeAdministratorVelto w;
    w.show();
    w.pc->setCurrentIndex(1);
    TwoxGrid* g = w.dgOpcje;
    const QString podpis = TqWox_dm::TabelaOpcje().Pole(QStringLiteral("_string"))->Etykieta;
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
        g->SetRow(wiersz);
        g->OnClick(g);
        ASSERT_NE(w.lbOpcja, nullptr);
        EXPECT_TRUE(w.lbOpcja->text().contains(podpis + QStringLiteral(": ") + c.pokazany)) << w.lbOpcja->text().toStdString();
        EXPECT_FALSE(w.lbOpcja->text().contains(QStringLiteral("tajne")));
        for (const char* pole : {"_bool", "_integer", "_xml_path", "_stamp", "_stanowisko", "_retro"})
            EXPECT_TRUE(w.lbOpcja->text().contains(TqWox_dm::TabelaOpcje().Pole(QLatin1String(pole))->Etykieta + QStringLiteral(": ")))
                << pole;
    }

    w.pc->setCurrentIndex(3);
    QStringList linie;
    for (int i = 0; i < w.lbTimery->count(); ++i)
        linie << w.lbTimery->item(i)->text();
    EXPECT_EQ(linie, (QStringList{QStringLiteral("345 ms"), QStringLiteral("12 ms")}));
    czasy.clear();
}

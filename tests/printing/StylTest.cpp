// Print style files, the style list and the margins dialog.
#include "PrintingFixture.h"
#include "printing/Styl.h"
#include "printing/ui/Marginesy.h"
#include "printing/ui/Styl_Okna.h"
#include "ui/woxGrid.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "core/WoxFiles.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxInputBox.h"
#include "core/woxFileInfo.h"
#include "ui/Czcionka.h"
#include "ui/woxLabel.h"
#include "ui/woxcolorbutton.h"
#include "ui/woxPropGrid.h"
#include "ui/woxRAL.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// The row of a caption in a property grid (-1 when none).
int wierszSiatki(TwoxPropGrid* g, const QString& caption)
{
    for (int r = 0; r < g->Count(); ++r)
        if (g->GetPS(r)->DisplayName() == caption)
            return r;
    return -1;
}

QString komorka(TwoxPropGrid* g, const QString& caption)
{
    const int r = wierszSiatki(g, caption);
    return r < 0 ? QStringLiteral("<brak wiersza>") : g->CellText(1, r);
}

// Runs Action while the modal dialog it opens is driven by Steps (then closed if still open).
template <class D> void wModalnym(const std::function<void(D*)>& steps, const std::function<void()>& action)
{
    bool bylo = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        bylo = true;
        steps(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
    action();
    EXPECT_TRUE(bylo) << "the chooser opened";
}

} // namespace

class StylTest : public PrintingTest {
protected:
    QString folder;
    void SetUp() override
    {
        PrintingTest::SetUp();
        ZwolnijStyle();
        folder = testenv::makeDir(QStringLiteral("style_łódź"));
    }
    void TearDown() override
    {
        ZwolnijStyle();
        PrintingTest::TearDown();
    }
    void zapisz(const QString& name, const QByteArray& content)
    {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(StylTest, PlikStyluWracaTakiSamJakZapisany)
{
    TStyl s;
    s.SetNazwa(QStringLiteral("Mój styl — Łódź"));
    s.SetNIP_Firmy(QStringLiteral("5260250274"));
    s.SetMarginesy_pion(QStringLiteral("20;30;20;20"));
    s.SetMarginesy_poziom(QStringLiteral("30;20;20;20"));
    s.SetLogo_plik(QStringLiteral("/tmp/logo <firmy>.png"));
    s.Setlogo_Skalowanie_Procent(80);
    s.Setlogo_Centrowanie(true);
    s.SetCzcionka_Tytul_Nazwa(QStringLiteral("DejaVu Sans"));
    s.SetCzcionka_Tytul_Rozmiar(20);
    s.SetCzcionka_Tytul_Kolor(QStringLiteral("#4a6900"));
    s.SetCzcionka_Opis_Kursywa(true);
    s.SetLinie_poziome_mm(Currency::fromUnits(75000));
    s.SetDziurkiDziurkacza(true);
    s.SetDostepneKlasyDokumentu(QStringLiteral("TFaktura\r\nTWZ\r\n"));
    EXPECT_EQ(s.KlasyDokumentu(), (QStringList{QStringLiteral("TFaktura"), QStringLiteral("TWZ")}));
    // #4A6900 is the colour the standard styles' table names
    EXPECT_EQ(s.opisKoloruCzcionki_Tytul(), QStringLiteral("zieleń butelkowa"));
    // the published list of the style: the document classes, then the fixed notice, then the margins
    QStringList nazwy;
    for (const TPropInfo* p : TStyl::StaticClass().Properties())
        nazwy << p->Name;
    const qsizetype klasy = nazwy.indexOf(QStringLiteral("DostepneKlasyDokumentu"));
    ASSERT_GE(klasy, 0) << nazwy.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(nazwy.value(klasy - 1), QStringLiteral("Fabryczny"));
    EXPECT_EQ(nazwy.value(klasy + 2), QStringLiteral("Marginesy_pion"));
    const TPropInfo* notka = TStyl::StaticClass().FindProperty(nazwy.value(klasy + 1));
    ASSERT_NE(notka, nullptr);
    EXPECT_FALSE(notka->HasSetter()) << "the authorship notice is read only";
    EXPECT_FALSE(notka->Read(s).toString().isEmpty());
    s.Plik = QDir(folder).filePath(QStringLiteral("mój.styl"));
    s.Commit();
    const QString xml = QString::fromUtf8([&] {
        QFile f(s.Plik);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    EXPECT_TRUE(xml.contains(QStringLiteral("<TStyl>")) || xml.contains(QStringLiteral("<TStyl ")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<OK>"))) << "computed values are never in the file";
    EXPECT_FALSE(xml.contains(QStringLiteral("<Rozmiar_netto>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<TylkoCzcionki>"))) << "a 'no' is not written";
    // a text with markup characters is written escaped, whole
    EXPECT_TRUE(xml.contains(QStringLiteral("<Logo_plik>/tmp/logo &lt;firmy&gt;.png</Logo_plik>"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("DostepneKlasyDokumentu"))) << "a list is never in the file";
    EXPECT_FALSE(xml.contains(QStringLiteral("Autorstwo"))) << "the fixed notice is never in the file";

    const std::unique_ptr<TStyl> r = TStyl::CreateZPliku(s.Plik);
    for (const TPropInfo* p : TStyl::StaticClass().Properties())
        if (p->HasSetter() && p->Stored)
            EXPECT_EQ(p->Read(*r).toString(), p->Read(s).toString()) << p->Name.toStdString();
    EXPECT_TRUE(r->KlasyDokumentu().isEmpty()) << "the document classes are held in memory only";
    EXPECT_EQ(r->Czcionka_Tytul_Kolor(), QStringLiteral("#4A6900"));
    EXPECT_EQ(r->Plik, s.Plik);
}

// A new style's title is bold; one the user made plain comes back plain from its file.
TEST_F(StylTest, TytulBezPogrubieniaWracaZPliku)
{
    TStyl s;
    s.SetNazwa(QStringLiteral("Zwykły tytuł"));
    ASSERT_TRUE(s.Czcionka_Tytul_Pogrubiona());
    s.SetCzcionka_Tytul_Pogrubiona(false);
    s.Plik = QDir(folder).filePath(QStringLiteral("zwykły.styl"));
    s.Commit();
    const std::unique_ptr<TStyl> r = TStyl::CreateZPliku(s.Plik);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Czcionka_Tytul_Pogrubiona());
}

TEST_F(StylTest, WartosciIWaznosc)
{
    TStyl s;
    s.SetMarginesy_pion(QStringLiteral("20;30"));
    EXPECT_EQ(s.MarginesyPion(), QRect(QPoint(20, 30), QPoint(0, 0))) << "missing fields count as 0";
    s.SetMarginesy_pion(QStringLiteral("20;30;20;20"));
    EXPECT_EQ(s.Rozmiar_netto(), QStringLiteral("170") + QChar(0xD7) + QStringLiteral("247"));
    EXPECT_EQ(s.ObszarDruku(), QRect(QPoint(20, 30), QPoint(190, 277)));

    struct Rozmiar {
        int tytul, tekst;
        int oczekiwanyTytul, oczekiwanyTekst;
    };
    for (const Rozmiar r : {Rozmiar{8, 7, 12, 9}, Rozmiar{25, 13, 12, 9}, Rozmiar{9, 8, 9, 8}, Rozmiar{24, 12, 24, 12}}) {
        TStyl t;
        t.SetCzcionka_Tytul_Rozmiar(r.tytul);
        t.SetCzcionka_Tekst_Rozmiar(r.tekst);
        EXPECT_EQ(t.Czcionka_Tytul_Rozmiar(), r.oczekiwanyTytul) << r.tytul;
        EXPECT_EQ(t.Czcionka_Tekst_Rozmiar(), r.oczekiwanyTekst) << r.tekst;
    }
    EXPECT_THROW(s.SetCzcionka_Tytul_Kolor(QStringLiteral("abc")), Exception);
    try {
        s.SetCzcionka_Tytul_Kolor(QStringLiteral("abc"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niewłaściwy kolor 'abc', musi zaczynać się od #!"));
    }
}

TEST_F(StylTest, NieczytelnyPlikZostajeNaDyskuIJestZgloszony)
{
    zapisz(QStringLiteral("dobry.styl"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TStyl><Nazwa>Dobry</Nazwa>"
                                         "<Marginesy_pion>20;30;20;20</Marginesy_pion></TStyl>");
    zapisz(QStringLiteral("bez-nazwy.styl"), "<?xml version=\"1.0\"?><TStyl><NIP_Firmy>1</NIP_Firmy></TStyl>");
    zapisz(QStringLiteral("zepsuty.styl"), "to nie jest XML");
    zapisz(QStringLiteral("vize-veru.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Stary</Nazwa></TStyl>");
    const QStringList raporty = WczytajStyle(folder);
    ASSERT_EQ(ListaStylow().size(), 1);
    EXPECT_EQ(ListaStylow().first()->Nazwa(), QStringLiteral("Dobry"));
    EXPECT_FALSE(ListaStylow().first()->OK()) << "zero landscape margins are not above 5 mm";
    EXPECT_EQ(raporty.size(), 2);
    for (const QString& name : {QStringLiteral("bez-nazwy.styl"), QStringLiteral("zepsuty.styl")}) {
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(name))) << name.toStdString();
        EXPECT_TRUE(raporty.join(QLatin1Char('\n')).contains(name)) << name.toStdString();
    }
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Plik nie został usunięty."))) << allMessages().toStdString();
    EXPECT_EQ(ZnajdzStyl(QStringLiteral("DOBRY"), false), ListaStylow().first()) << "names compare ignoring case";
    EXPECT_EQ(ZnajdzStyl(QStringLiteral("Stary"), false), nullptr) << "a former style file is never loaded";
    EXPECT_EQ(ZnajdzStyl(QString(), false), nullptr);
}

TEST_F(StylTest, NowyNaPodstawieIWaznoscDziurek)
{
    zapisz(QStringLiteral("baza.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Baza</Nazwa>"
                                        "<Marginesy_pion>16;30;20;20</Marginesy_pion><DziurkiDziurkacza>True</DziurkiDziurkacza></TStyl>");
    WczytajStyle(folder);
    TStyl* baza = ZnajdzStyl(QStringLiteral("Baza"), true);
    ASSERT_NE(baza, nullptr);
    EXPECT_THROW(baza->NowyNaPodstawie(QStringLiteral("baza"), QString()), Exception) << "a loaded name is refused";
    TStyl* nowy = baza->NowyNaPodstawie(QStringLiteral("Kopia"), QStringLiteral("5260250274"));
    EXPECT_TRUE(QFile::exists(nowy->Plik));
    EXPECT_EQ(QFileInfo(nowy->Plik).absolutePath(), QFileInfo(baza->Plik).absolutePath());
    EXPECT_TRUE(QFileInfo(nowy->Plik).fileName().startsWith(QLatin1Char('{')));
    EXPECT_EQ(nowy->Marginesy_pion(), QStringLiteral("16;30;20;20"));
    EXPECT_TRUE(nowy->DziurkiDziurkacza());
    EXPECT_FALSE(nowy->Fabryczny());
    EXPECT_EQ(ListaStylow().size(), 2);
}

TEST_F(StylTest, MarginesyOkna)
{
    struct Case {
        int l, t, r, b;
        bool ok;
    };
    const Case cases[] = {{2, 2, 2, 2, true}, {100, 100, 100, 100, true}, {1, 20, 20, 20, false}, {20, 101, 20, 20, false},
                          {20, 20, 0, 20, false}, {20, 20, 20, 150, false}};
    for (const Case& c : cases) {
        ScriptedMessages::instance().clear();
        TeMarginesy d;
        QRect m;
        m.setCoords(c.l, c.t, c.r, c.b);
        d.Ustaw(m);
        d.show();
        d.bOKClick();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.ok) << c.l << " " << c.t << " " << c.r << " " << c.b;
        EXPECT_EQ(d.isVisible(), !c.ok) << "a refused value keeps the dialog open";
        EXPECT_EQ(allMessages().contains(QStringLiteral("Marginesy muszą zawierać się w granicach 2 - 100! ")), !c.ok);
        EXPECT_EQ(d.Wartosci(), m);
    }
}

TEST_F(StylTest, OknaStylow)
{
    zapisz(QStringLiteral("a.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Własny</Nazwa><Marginesy_pion>20;30;20;20</Marginesy_pion>"
                                     "<Czcionka_Tytul_Kolor>#4A6900</Czcionka_Tytul_Kolor></TStyl>");
    zapisz(QStringLiteral("b.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Fabryczny</Nazwa><Fabryczny>True</Fabryczny></TStyl>");
    zapisz(QStringLiteral("c.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Czcionki</Nazwa><TylkoCzcionki>True</TylkoCzcionki>"
                                     "<Marginesy_pion>20;30;20;20</Marginesy_pion></TStyl>");
    WczytajStyle(folder);
    ASSERT_EQ(ListaStylow().size(), 3);
    TStyl* wlasny = ZnajdzStyl(QStringLiteral("Własny"), true);
    TStyl* fabryczny = ZnajdzStyl(QStringLiteral("Fabryczny"), true);
    TStyl* czcionki = ZnajdzStyl(QStringLiteral("Czcionki"), true);

    const QStringList w = WierszListyStylow(*wlasny);
    EXPECT_EQ(w.size(), NaglowkiListyStylow().size() - 1);
    EXPECT_EQ(w.at(1), QStringLiteral("Własny"));
    EXPECT_EQ(w.at(2), QStringLiteral("nie"));
    EXPECT_EQ(w.at(4), QStringLiteral("20;30;20;20"));
    EXPECT_EQ(w.at(13), QStringLiteral("<p bgcolor=\"#4A6900\"> "));
    EXPECT_EQ(WierszListyStylow(*fabryczny).at(2), QStringLiteral("TAK"));
    const QStringList c = WierszListyStylow(*czcionki);
    EXPECT_TRUE(c.at(4).isEmpty() && c.at(5).isEmpty()) << "a fonts-only style shows no margins or size";

    {
        TeStyl okno(fabryczny, false);
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Styl fabryczny · bez możliwości zmiany"));
        EXPECT_TRUE(okno.bGotowe->isHidden());
        EXPECT_FALSE(okno.bMarginesy_Pion->isEnabled());
    }
    {
        TeStyl okno(czcionki, false);
        EXPECT_TRUE(okno.bMarginesy_Pion->isHidden() && okno.bMarginesy_Poziom->isHidden());
    }
    {
        TeStyl okno(wlasny, false);
        // A change made while the window is open shows in its grid at once.
        wlasny->SetMarginesy_pion(QStringLiteral("25;30;20;20"));
        EXPECT_EQ(komorka(okno.uStrona, QStringLiteral("Marginesy druku")), QStringLiteral("25;30;20;20"));
        wlasny->SetNazwa(QString());
        okno.show();
        EXPECT_THROW(okno.bGotoweClick(), EAbort);
        EXPECT_TRUE(allMessages().contains(QStringLiteral("Styl musi mieć nazwę!")));
        wlasny->SetNazwa(QStringLiteral("Własny 2"));
        okno.bGotoweClick();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
        EXPECT_EQ(TStyl::CreateZPliku(wlasny->Plik)->Marginesy_pion(), QStringLiteral("25;30;20;20"));
    }
    EXPECT_FALSE(wlasny->OnZmiana) << "the callback goes with the window";
    EXPECT_THROW(TeStyl::Pokaz(nullptr, false), EAbort);
}

TEST_F(StylTest, MenuListyStylowPowtarzaPrzyciski)
{
    zapisz(QStringLiteral("a.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Własny</Nazwa></TStyl>");
    WczytajStyle(folder);
    TeStyle okno;
    ASSERT_NE(okno.pm, nullptr);
    QStringList pozycje;
    for (QAction* a : okno.pm->actions())
        pozycje << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // the list's own items, after the grid's standard ones
    const QStringList wlasne{QStringLiteral("Nowy styl na bazie wybranego"), QStringLiteral("-"), QStringLiteral("Edytuj styl"),
                             QStringLiteral("Usuń"), QStringLiteral("-"), QStringLiteral("Utwórz standardowe style")};
    const int od = int(pozycje.indexOf(wlasne.first()));
    ASSERT_GE(od, 0) << pozycje.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pozycje.mid(od, wlasne.size()), wlasne);
    EXPECT_EQ(okno.sg->PopupMenu, okno.pm);
    // "Usuń" in the menu asks about the selected style as the bar's button does.
    okno.sg->SetRow(okno.sg->FirstDataRow());
    okno.pm->actions().at(od + 3)->trigger();
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Czy usunąć styl 'Własny' ?"))) << allMessages().toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/a.styl"))) << "an unanswered question deletes nothing";
}

// The style list is the program's grid: the font sizes under "tytuł", "tekst" and "opis" sort by
// value (9 before 10) and sum to nothing in the footer; "kolor" shows the title colour.
TEST_F(StylTest, ListaStylowSortujeRozmiaryCzcionekJakLiczby)
{
    zapisz(QStringLiteral("a.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Duży</Nazwa><Czcionka_Tytul_Rozmiar>10</Czcionka_Tytul_Rozmiar>"
                                     "<Czcionka_Tytul_Kolor>#CB3F1A</Czcionka_Tytul_Kolor></TStyl>");
    zapisz(QStringLiteral("b.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Mały</Nazwa><Czcionka_Tytul_Rozmiar>9</Czcionka_Tytul_Rozmiar></TStyl>");
    WczytajStyle(folder);
    TeStyle okno;
    TwoxGrid* g = okno.sg;
    ASSERT_EQ(g->DataRowCount(), 2);
    const QStringList h = g->ColumnHeaders();
    const int tytul = int(h.indexOf(QStringLiteral("tytuł"))), nazwa = int(h.indexOf(QStringLiteral("nazwa stylu"))),
              kolor = int(h.indexOf(QStringLiteral("kolor")));
    ASSERT_GT(tytul, 0);
    ASSERT_TRUE(g->SortByColumn(tytul, false, false));
    EXPECT_EQ(g->GetCellText(nazwa, g->FirstDataRow(), false), QStringLiteral("Mały"));
    EXPECT_EQ(g->GetCellText(tytul, g->FirstDataRow(), false), QStringLiteral("9"));
    EXPECT_TRUE(g->FooterText(tytul).isEmpty()) << g->FooterText(tytul).toStdString();
    QColor tlo(Qt::white), pisak(Qt::black);
    bool sciemnij = false;
    QFont f;
    g->OnGetCellColor3(g, g->GetObject(g->FirstDataRow() + 1), kolor, false, tlo, pisak, sciemnij, f);
    EXPECT_EQ(tlo, QColor(203, 63, 26));
    EXPECT_NE(okno.panelGrida, nullptr);
}

TEST_F(StylTest, SiatkiOknaStylu)
{
    zapisz(QStringLiteral("a.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Własny</Nazwa><Marginesy_pion>20;30;20;20</Marginesy_pion>"
                                     "<Marginesy_poziom>30;20;20;20</Marginesy_poziom><logo_Skalowanie_Procent>80</logo_Skalowanie_Procent></TStyl>");
    zapisz(QStringLiteral("b.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Fabryczny</Nazwa><Fabryczny>True</Fabryczny></TStyl>");
    zapisz(QStringLiteral("c.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Czcionki</Nazwa><TylkoCzcionki>True</TylkoCzcionki></TStyl>");
    WczytajStyle(folder);
    TStyl* wlasny = ZnajdzStyl(QStringLiteral("Własny"), true);

    // Rows that are never editable, and "flag" rows that are read-only only when the window was
    // opened read-only (from the settings window).
    struct Wiersz {
        int siatka;   // 0 uStyl, 1 uCzcionki, 2 uStrona, 3 uLogo
        const char* podpis;
        bool zawsze, flaga;
    };
    const Wiersz wiersze[] = {
        {0, "Nazwa stylu", false, true},         {0, "Tylko dla firmy (NIP)", false, true},
        {0, "Styl prawidłowy?", true, true},     {0, "- fabryczny", true, true},
        {2, "Marginesy druku", true, true},      {2, "Rozmiar netto", true, true},
        {2, "Dziurki dziurkacza", false, true},  {2, "Linie poziome mm", false, true},
        {1, "- kolor czcionki", true, true},     {3, "- plik logo", true, true},
        {3, "- skalowanie %", false, true},      {3, "- tylko na pierwszej stronie", false, true},
    };
    for (const bool tylkoOdczyt : {false, true}) {
        TeStyl okno(wlasny, tylkoOdczyt);
        TwoxPropGrid* siatki[] = {okno.uStyl, okno.uCzcionki, okno.uStrona, okno.uLogo};
        for (const Wiersz& w : wiersze) {
            const int r = wierszSiatki(siatki[w.siatka], QString::fromUtf8(w.podpis));
            ASSERT_GE(r, 0) << w.podpis;
            EXPECT_EQ(siatki[w.siatka]->GetPS(r)->ReadOnly__(), w.zawsze || (tylkoOdczyt && w.flaga))
                << w.podpis << " read-only window: " << tylkoOdczyt;
        }
        EXPECT_EQ(komorka(okno.uStrona, QStringLiteral("Rozmiar netto")), QStringLiteral("170") + QChar(0xD7) + QStringLiteral("247"));
        EXPECT_EQ(komorka(okno.uLogo, QStringLiteral("- skalowanie %")), QStringLiteral("80"));
        EXPECT_EQ(okno.uLogo->GetPS(okno.uLogo->Count() - 1)->DisplayName(), QStringLiteral("LOGO DOLNE"));
        EXPECT_TRUE(okno.cbPrzykladowa->isHidden()) << "only a factory style offers its sample picture";
        EXPECT_TRUE(okno.bGotowe->isVisibleTo(&okno)) << "a read-only window still saves";
    }

    // A value edited in a grid goes into the style and marks it changed.
    {
        TeStyl okno(wlasny, false);
        wlasny->Zmieniony = false;
        okno.uLogo->GetPS(wierszSiatki(okno.uLogo, QStringLiteral("- skalowanie %")))->WriteValue(120);
        EXPECT_EQ(wlasny->logo_Skalowanie_Procent(), 120);
        EXPECT_TRUE(wlasny->Zmieniony);
        okno.uStyl->GetPS(wierszSiatki(okno.uStyl, QStringLiteral("Nazwa stylu")))->WriteValue(QStringLiteral("Żółty"));
        EXPECT_EQ(wlasny->Nazwa(), QStringLiteral("Żółty"));
    }

    // A factory style: nothing that changes it can be used; a fonts-only style shows no page.
    {
        TeStyl okno(ZnajdzStyl(QStringLiteral("Fabryczny"), true), false);
        for (QWidget* w : std::initializer_list<QWidget*>{okno.uStyl, okno.uCzcionki, okno.uStrona, okno.uLogo,
                                                          okno.bCzcionkaTytulu, okno.bCzcionkaTekstu, okno.bCzcionkaOpisu,
                                                          okno.bKolorCzcionkiTytulu, okno.bMarginesy_Pion,
                                                          okno.bMarginesy_Poziom, okno.bPlikLogo, okno.pPlikPoddruku})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(okno.cbPrzykladowa->isHidden());
    }
    {
        TeStyl okno(ZnajdzStyl(QStringLiteral("Czcionki"), true), false);
        for (QWidget* w : std::initializer_list<QWidget*>{okno.uStrona, okno.uLogo, okno.bMarginesy_Pion, okno.bMarginesy_Poziom,
                                                          okno.bPlikLogo, okno.pPlikPoddruku, okno.cbPrzykladowa})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_FALSE(okno.uCzcionki->isHidden());
    }
}

TEST_F(StylTest, WybieranieCzcionekKoloruMarginesowIPlikow)
{
    QString rodzina;
    zapisz(QStringLiteral("a.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Własny</Nazwa><Marginesy_pion>20;30;20;20</Marginesy_pion></TStyl>");
    WczytajStyle(folder);
    TStyl* s = ZnajdzStyl(QStringLiteral("Własny"), true);
    TeStyl okno(s, false);

    // Title font: family, size and bold from the chooser; the label says it and offers "Zmień".
    wModalnym<TeCzcionka>(
        [&](TeCzcionka* d) {
            ASSERT_GT(d->lb->count(), 0);
            QListWidgetItem* inna = d->lb->item(d->lb->count() - 1);
            rodzina = inna->text();
            d->lb->setCurrentItem(inna);
            QStringList rozmiary;
            for (int i = 0; i < d->rozmiar->count(); ++i)
                rozmiary << d->rozmiar->item(i)->text();
            EXPECT_EQ(rozmiary.first(), QStringLiteral("9"));
            EXPECT_EQ(rozmiary.last(), QStringLiteral("24"));
            d->rozmiar->setCurrentItem(d->rozmiar->findItems(QStringLiteral("20"), Qt::MatchExactly).first());
            d->cbPogrubiona->SetChecked(false);
            d->bOK->click();
        },
        [&] { okno.bCzcionkaTytuluClick(); });
    EXPECT_EQ(s->Czcionka_Tytul_Nazwa(), rodzina);
    EXPECT_EQ(s->Czcionka_Tytul_Rozmiar(), 20);
    EXPECT_FALSE(s->Czcionka_Tytul_Pogrubiona());
    EXPECT_TRUE(okno.bCzcionkaTytulu->RawCaption().startsWith(rodzina)) << okno.bCzcionkaTytulu->RawCaption().toStdString();
    EXPECT_TRUE(okno.bCzcionkaTytulu->RawCaption().endsWith(QStringLiteral("|Zmień")));
    EXPECT_EQ(komorka(okno.uCzcionki, QStringLiteral("- czcionka")), s->opisCzcionki_Tytul());

    // Description font: italic offered and taken; a cancelled chooser changes nothing.
    wModalnym<TeCzcionka>(
        [&](TeCzcionka* d) {
            EXPECT_FALSE(d->cbKursywa->isHidden());
            EXPECT_TRUE(d->cbPogrubiona->isHidden());
            if (!d->lb->currentItem())
                d->lb->setCurrentRow(0);   // the style's "Segoe UI" is not installed here
            d->rozmiar->setCurrentItem(d->rozmiar->findItems(QStringLiteral("10"), Qt::MatchExactly).first());
            d->cbKursywa->SetChecked(true);
            d->bOK->click();
        },
        [&] { okno.bCzcionkaOpisuClick(); });
    EXPECT_EQ(s->Czcionka_Opis_Rozmiar(), 10);
    EXPECT_TRUE(s->Czcionka_Opis_Kursywa());
    wModalnym<TeCzcionka>([](TeCzcionka* d) { d->reject(); }, [&] { okno.bCzcionkaTekstuClick(); });
    EXPECT_EQ(s->Czcionka_Tekst_Rozmiar(), 9);

    // Title colour from the RAL palette; nothing chosen is the silent cancel.
    s->Zmieniony = false;
    wModalnym<TeRAL>(
        [](TeRAL* d) {
            d->dg->setCurrentCell(0, 1);
            d->bOKClick();
        },
        [&] { okno.bKolorCzcionkiTytuluClick(); });
    const TRAL ral = RALTable().at(1);
    EXPECT_EQ(s->Czcionka_Tytul_Kolor(), ToQColor(ral.Kolor).name().toUpper());
    EXPECT_TRUE(s->Zmieniony);
    EXPECT_EQ(okno.bKolorCzcionkiTytulu->RawCaption(), QStringLiteral("Kolor ") + s->opisKoloruCzcionki_Tytul() + QStringLiteral("|Zmień"));
    const QString kolor = s->Czcionka_Tytul_Kolor();
    wModalnym<TeRAL>([](TeRAL* d) { d->reject(); },
                     [&] { EXPECT_THROW(okno.bKolorCzcionkiTytuluClick(), EAbort); });
    EXPECT_EQ(s->Czcionka_Tytul_Kolor(), kolor);

    // Margins: the dialog's values after "Gotowe"; closed by its frame they stay, but the style
    // counts as changed.
    wModalnym<TeMarginesy>(
        [](TeMarginesy* d) {
            d->eLewy->setValue(25);
            d->eDolny->setValue(22);
            d->bOKClick();
        },
        [&] { okno.bMarginesyPionClick(); });
    EXPECT_EQ(s->Marginesy_pion(), QStringLiteral("25;30;20;22"));
    EXPECT_EQ(komorka(okno.uStrona, QStringLiteral("Marginesy druku")), QStringLiteral("25;30;20;22"));
    s->Zmieniony = false;
    wModalnym<TeMarginesy>([](TeMarginesy* d) { d->eLewy->setValue(40); }, [&] { okno.bMarginesyPoziomClick(); });
    EXPECT_EQ(s->Marginesy_poziom(), QStringLiteral("0;0;0;0"));
    EXPECT_TRUE(s->Zmieniony);

    // Pictures: the open-file dialog starts in the style's folder; a cancel leaves the file.
    QList<TFileDialogRequest> pytania;
    const QString logo = QDir(folder).filePath(QStringLiteral("logo łódź.png"));
    std::optional<QString> odpowiedz = logo;
    FileDialogHook = [&](const TFileDialogRequest& r) {
        pytania << r;
        return odpowiedz;
    };
    okno.bPlikLogoClick();
    odpowiedz = std::nullopt;
    EXPECT_THROW(okno.pPlikPoddrukuClick(), EAbort);
    FileDialogHook = nullptr;
    ASSERT_EQ(pytania.size(), 2);
    EXPECT_EQ(pytania[0].title, QStringLiteral("Plik logo"));
    EXPECT_EQ(QDir(pytania[0].folder), QDir(folder));
    EXPECT_EQ(pytania[0].fileName, QStringLiteral("*.png"));
    EXPECT_TRUE(pytania[0].filter.startsWith(QStringLiteral("Pliki obrazków JPG, GIF, PNG|*.jpg;*.jpeg;*.gif;*.png|")));
    EXPECT_EQ(s->Logo_plik(), logo);
    EXPECT_EQ(komorka(okno.uLogo, QStringLiteral("- plik logo")), logo);
    EXPECT_TRUE(s->Tlo_plik().isEmpty());

    // Saved and read back: everything the choosers set is in the file.
    okno.bGotoweClick();
    const auto r = TStyl::CreateZPliku(s->Plik);
    EXPECT_EQ(r->Czcionka_Tytul_Rozmiar(), 20);
    EXPECT_EQ(r->Czcionka_Tytul_Kolor(), kolor);
    EXPECT_TRUE(r->Czcionka_Opis_Kursywa());
    EXPECT_EQ(r->Logo_plik(), logo);
}

TEST_F(StylTest, PodgladIMiniatura)
{
    zapisz(QStringLiteral("a.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Własny</Nazwa><Marginesy_pion>20;30;20;20</Marginesy_pion>"
                                     "<Czcionka_Tytul_Kolor>#0070B4</Czcionka_Tytul_Kolor></TStyl>");
    WczytajStyle(folder);
    TStyl* s = ZnajdzStyl(QStringLiteral("Własny"), true);
    TeStyl okno(s, false);
    EXPECT_EQ(okno.pb->size(), QSize(420, 594));

    // 2 pixels a millimetre: the printable rectangle of 20, 30, 20, 20 mm runs from (40, 60) to
    // (380, 554) in the dashed #CB3F1A; the page edge is dashed in the title colour.
    const QImage obraz = okno.ObrazPodgladu();
    const QColor czerwony(0xCB, 0x3F, 0x1A);
    auto kolumna = [&](int x, const QColor& c) {
        int n = 0;
        for (int y = 0; y < obraz.height(); ++y)
            n += obraz.pixelColor(x, y) == c;
        return n;
    };
    auto wiersz = [&](int y, const QColor& c) {
        int n = 0;
        for (int x = 0; x < obraz.width(); ++x)
            n += obraz.pixelColor(x, y) == c;
        return n;
    };
    for (int x : {40, 380})
        EXPECT_GT(kolumna(x, czerwony), 150) << x;
    for (int y : {60, 554})
        EXPECT_GT(wiersz(y, czerwony), 100) << y;
    for (int x : {39, 41, 379, 381})
        EXPECT_LT(kolumna(x, czerwony), 3) << x;
    for (int y : {59, 553, 555})
        EXPECT_LT(wiersz(y, czerwony), 3) << y;
    EXPECT_GT(kolumna(0, QColor(0x00, 0x70, 0xB4)), 150) << "the page edge in the title colour";
    int tytul = 0;
    for (int y = 60; y < 120; ++y)
        for (int x = 42; x < 200; ++x)
            tytul += obraz.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(tytul, 50) << "the word 'Faktura' stands inside the printable area";

    // Each repaint keeps the half-size picture as the thumbnail in the user's own folder, which
    // is not the (possibly read-only) folder of the style file.
    okno.pb->grab();
    const QString miniatura = s->PlikMiniaturyPng();
    EXPECT_TRUE(miniatura.endsWith(QStringLiteral("/a.styl-miniatura.png"))) << miniatura.toStdString();
    EXPECT_NE(QFileInfo(miniatura).absolutePath(), QFileInfo(s->Plik).absolutePath());
    QImage m;
    ASSERT_TRUE(m.load(miniatura)) << miniatura.toStdString();
    EXPECT_EQ(m.size(), QSize(210, 297));
    EXPECT_NE(m.pixelColor(20, 30), QColor(Qt::white)) << "the printable corner at half size";
    // A change is in the next thumbnail.
    s->SetMarginesy_pion(QStringLiteral("40;30;20;20"));
    okno.pb->grab();
    ASSERT_TRUE(m.load(miniatura));
    EXPECT_NE(m.pixelColor(40, 45), QColor(Qt::white));
}

TEST_F(StylTest, StyleCzcionekZZainstalowanychRodzin)
{
    const QStringList rodziny = QFontDatabase::families().mid(0, 2);
    ASSERT_EQ(rodziny.size(), 2);
    // A style of the same name already on the list stays as it was.
    const QString zajeta = QStringLiteral("- czcionka ") + rodziny[1];
    zapisz(QStringLiteral("a.styl"), QStringLiteral("<?xml version=\"1.0\"?><TStyl><Nazwa>%1</Nazwa>"
                                                    "<Czcionka_Tytul_Rozmiar>12</Czcionka_Tytul_Rozmiar></TStyl>")
                                         .arg(zajeta.toHtmlEscaped())
                                         .toUtf8());
    WczytajStyle(folder);
    DodajStyleCzcionek(QStringList{rodziny[0], rodziny[1], QStringLiteral("Czcionka Której Nie Ma")});
    ASSERT_EQ(ListaStylow().size(), 2) << "one new style: the family not installed makes none";
    TStyl* s = ZnajdzStyl(QStringLiteral("- czcionka ") + rodziny[0], false);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->TylkoCzcionki()) << "choosing it must not clear the logo of the settings";
    EXPECT_TRUE(s->Fabryczny());
    EXPECT_EQ(s->Czcionka_Tytul_Nazwa(), rodziny[0]);
    EXPECT_EQ(s->Czcionka_Tekst_Nazwa(), rodziny[0]);
    EXPECT_EQ((QList<int>{s->Czcionka_Tytul_Rozmiar(), s->Czcionka_Tekst_Rozmiar(), s->Czcionka_Opis_Rozmiar()}),
              (QList<int>{16, 11, 9}));
    EXPECT_TRUE(s->Czcionka_Tytul_Pogrubiona());
    EXPECT_EQ(s->Marginesy_pion(), QStringLiteral("20;30;20;20"));
    EXPECT_EQ(s->Marginesy_poziom(), QStringLiteral("30;20;20;20"));
    EXPECT_TRUE(s->OK());
    EXPECT_FALSE(QFile::exists(s->Plik)) << "a fonts-only style lives in memory";
    EXPECT_EQ(ZnajdzStyl(zajeta, true)->Czcionka_Tytul_Rozmiar(), 12);
    // The list row of a fonts-only style leaves the page columns empty.
    const QStringList w = WierszListyStylow(*s);
    EXPECT_TRUE(w.at(4).isEmpty() && w.at(5).isEmpty() && w.at(6).isEmpty());
    EXPECT_EQ(w.at(8), rodziny[0]);
}

TEST_F(StylTest, NowyNaPodstawieProponujeNIPFirmyIDzien)
{
    // The own company of the identity: its NIP written with dashes.
    const QString tozsamosc = testenv::makeDir(QStringLiteral("id_styl")) + QLatin1Char('/');
    struct Przywroc {
        decltype(StoreServices().FolderTozsamosci) folder = StoreServices().FolderTozsamosci;
        ~Przywroc()
        {
            ZapomnijDomyslnegoUzytkownika();
            ZwolnijBazyX1();
            StoreServices().FolderTozsamosci = folder;
            platform::Clock::reset();
        }
    } przywroc;
    StoreServices().FolderTozsamosci = [tozsamosc] { return tozsamosc; };
    platform::Clock::setFixed(QDateTime(QDate(2025, 1, 3), QTime(10, 0)));
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujKlaseUzytkownika();
    ZapomnijDomyslnegoUzytkownika();
    auto* u = new TUzytkownik(0, nullptr);
    u->Dane()->SetFirma(QStringLiteral("Łąka Sp. z o.o."));
    u->Dane()->SetNIP(QStringLiteral("526-025-02-74"));
    u->SetUzytkownikDomyslny(true);
    BazaUzytkownikow()->AddItem(u);

    zapisz(QStringLiteral("a.styl"), "<?xml version=\"1.0\"?><TStyl><Nazwa>Własny</Nazwa><Marginesy_pion>20;30;20;20</Marginesy_pion></TStyl>");
    WczytajStyle(folder);
    {
        TeStyle okno;
        okno.sg->SetRow(okno.sg->FirstDataRow());
        QStringList propozycje;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TeWoxInputBox*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            propozycje << d->eInput[0]->text() << d->eInput[1]->text();
            d->eInput[0]->setText(QStringLiteral("Mój nowy"));
            d->bGotoweClick();
        });
        for (QAction* a : okno.pm->actions())
            if (a->text() == QLatin1String("Nowy styl na bazie wybranego"))
                a->trigger();
        EXPECT_EQ(propozycje, (QStringList{QStringLiteral("Własny 5260250274 3-01-2025"), QStringLiteral("5260250274")}));
        TStyl* nowy = ZnajdzStyl(QStringLiteral("Mój nowy"), false);
        ASSERT_NE(nowy, nullptr);
        EXPECT_EQ(nowy->NIP_Firmy(), QStringLiteral("5260250274"));
        EXPECT_EQ(nowy->Marginesy_pion(), QStringLiteral("20;30;20;20"));
        EXPECT_EQ(okno.sg->DataRowCount(), 2) << "the list is filled again";
    }
}

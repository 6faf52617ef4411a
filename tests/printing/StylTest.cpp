// Print style files, the style list and the margins dialog.
#include "PrintingFixture.h"
#include "printing/Styl.h"
#include "printing/ui/Marginesy.h"
#include "printing/ui/Styl_Okna.h"

#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QSpinBox>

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

    const std::unique_ptr<TStyl> r = TStyl::CreateZPliku(s.Plik);
    for (const TPropInfo* p : TStyl::StaticClass().Properties())
        if (p->HasSetter())
            EXPECT_EQ(p->Read(*r).toString(), p->Read(s).toString()) << p->Name.toStdString();
    EXPECT_EQ(r->Czcionka_Tytul_Kolor(), QStringLiteral("#4A6900"));
    EXPECT_EQ(r->Plik, s.Plik);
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
        // A change made while the window is open refreshes it through the style's callback.
        wlasny->SetMarginesy_pion(QStringLiteral("25;30;20;20"));
        EXPECT_TRUE(okno.lbOpis->text().contains(QStringLiteral("25;30;20;20")));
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
    EXPECT_EQ(pozycje, (QStringList{QStringLiteral("Nowy styl na bazie wybranego"), QStringLiteral("-"), QStringLiteral("Edytuj styl"),
                                    QStringLiteral("Usuń"), QStringLiteral("-"), QStringLiteral("Utwórz standardowe style")}));
    EXPECT_EQ(okno.sg->contextMenuPolicy(), Qt::CustomContextMenu);
    // "Usuń" in the menu asks about the selected style as the bar's button does.
    okno.sg->selectRow(0);
    okno.pm->actions().at(3)->trigger();
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Czy usunąć styl 'Własny' ?"))) << allMessages().toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/a.styl"))) << "an unanswered question deletes nothing";
}

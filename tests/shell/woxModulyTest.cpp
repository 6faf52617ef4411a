// The module catalogue and its packages: numbers, window classes, names and descriptions by
// class, secondary windows, package contents and stores, lookups by number, and the start-page
// tile with registry texts escaped.
#include "ShellFixtures.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxStringList.h"
#include "core/woxZnaki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxRejestr.h"
#include "shell/woxStronaGlowna.h"
#include "shell/woxUstawienia.h"

#include <QRegularExpression>
#include <QSet>
#include <utility>

TEST(ModuleCatalogue, NumbersClassesMenusAndNames)
{
    QSet<QString> klasy;
    for (int nr = 0; nr <= MaxNumerModulu; ++nr) {
        const QString k = KlasaOknaModulu(nr);
        EXPECT_TRUE(k.startsWith(QLatin1String("Te"))) << nr;
        klasy.insert(k);
        EXPECT_FALSE(MenuModulu(nr).isEmpty()) << nr;
    }
    EXPECT_EQ(klasy.size(), 126);
    EXPECT_EQ(KlasaOknaModulu(126), QString());
    EXPECT_EQ(MenuModulu(126), QStringLiteral("- pozostałe"));

    struct { int nr; const char16_t* nazwa; const char16_t* menu; } przypadki[] = {
        {22, u"Faktury", u"Faktury"}, {12, u"Książki", u"Szkoła"}, {56, u"Mechanicy", u"Warsztat"},
        {125, u"Ruchy magazynowe", u"Magazyn"}, {0, u"Paczki danych API KSEF", u"KSEF"},
    };
    for (const auto& p : przypadki) {
        TModul2 m(quint8(p.nr));
        EXPECT_EQ(m.Nazwa(), QString::fromUtf16(p.nazwa)) << p.nr;
        EXPECT_EQ(m.Menu(), QString::fromUtf16(p.menu)) << p.nr;
    }
    EXPECT_EQ(TModul2(56).Opis(), QStringLiteral("Mechanicy."));
    EXPECT_EQ(NazwaKlasyOkna(QStringLiteral("TeFakturaKlasyczna")), QStringLiteral("Faktura"));
    EXPECT_EQ(OpisKlasyOkna(QStringLiteral("TeZUS_Miesiac")), QStringLiteral("Miesięczne składki ZUS."));
    const struct {
        const char16_t* klasa;
        const char16_t* opis;
    } opisy[] = {
        {u"TeAdministratorX1", u"Zarządzanie bazami danych X1. Przeglądanie, weryfikacja i edycja metadanych."},
        {u"TeAdministratorVelto", u"Zarządzanie bazami danych SQL. Możesz przeglądać i naprawiać bazę SQL, wykorzystywaną do pracy w sieci."},
    };
    for (const auto& o : opisy)
        EXPECT_EQ(OpisKlasyOkna(QString::fromUtf16(o.klasa)), QString::fromUtf16(o.opis));
}

// A window's name is what a tab, a menu and the "not available yet" box show: never its
// class ("KopieZapasowe", "Tozsamosci", "Gabinet_Wzorce").
TEST(ModuleCatalogue, WindowNamesAreTextsForPeopleNeverClassNames)
{
    const QRegularExpression klasowa(QStringLiteral("_|[a-ząćęłńóśźż][A-ZĄĆĘŁŃÓŚŹŻ]"));
    QStringList klasy = {QStringLiteral("TeTozsamosci"),  QStringLiteral("TeKopieZapasowe"),  QStringLiteral("TeKopiaZapasowa_Opcje"),
                         QStringLiteral("TeBazaWiedzy"),  QStringLiteral("TePomoc_Aktywna"),  QStringLiteral("TeNapiszDoWOX"),
                         QStringLiteral("TeProfileKSEF"), QStringLiteral("TeUzytkownik"),     QStringLiteral("TeAdministratorX1_Obiekty"),
                         QStringLiteral("TeEmail_Ustawienia"), QStringLiteral("TeSlowniki"), QStringLiteral("TeLogi"),
                         QStringLiteral("TePlanDnia")};
    for (int n = 0; n <= MaxNumerModulu; ++n)
        if (!KlasaOknaModulu(n).isEmpty())
            klasy << KlasaOknaModulu(n);
    // the windows each module lists in the catalogue too, with their descriptions
    const int modulow = int(klasy.size());
    for (int i = 0; i < modulow; ++i)
        klasy << OknaKlasy(klasy[i]);
    for (const QString& k : klasy) {
        const QString nazwa = NazwaKlasyOkna(k);
        EXPECT_FALSE(nazwa.isEmpty()) << k.toStdString();
        EXPECT_FALSE(nazwa.contains(klasowa)) << k.toStdString() << " is shown as " << nazwa.toStdString();
        const QString opis = OpisKlasyOkna(k);
        EXPECT_FALSE(opis.contains(klasowa)) << k.toStdString() << " is described as " << opis.toStdString();
    }
    for (const auto& [klasa, nazwa] : {std::pair{u"TeHotel_Pokoj", u"Pokój w hotelu"}, std::pair{u"TeNaleznosc", u"Należność"},
                                       std::pair{u"TeCheckIn", u"Check-in"}, std::pair{u"TeCheckOut", u"Check-out"},
                                       std::pair{u"TeHotel_Rezerwacja", u"Rezerwacja w hotelu"}})
        EXPECT_EQ(NazwaKlasyOkna(QString::fromUtf16(klasa)), QString::fromUtf16(nazwa));
    EXPECT_EQ(NazwaKlasyOkna(QStringLiteral("TeTozsamosci")), QStringLiteral("Tożsamości"));
    EXPECT_EQ(NazwaKlasyOkna(QStringLiteral("TeKopieZapasowe")), QStringLiteral("Kopie zapasowe"));
}

TEST(ModuleCatalogue, WindowsOfAModule)
{
    TModul2 dokumenty(16);
    QStringList klasy;
    for (const auto& o : dokumenty.Okna()) {
        klasy << static_cast<TOkienko2*>(o.get())->KlasaFormy();
        EXPECT_EQ(o->Modul(), &dokumenty);
    }
    EXPECT_EQ(klasy, (QStringList{QStringLiteral("TeDokument"), QStringLiteral("TeNotaKsiegowa"), QStringLiteral("TeNotaObciazeniowa"),
                                  QStringLiteral("TePolecenieKsiegowania"), QStringLiteral("TePotwierdzenieSalda")}));
    EXPECT_TRUE(TModul2(24).OpisyOkienek().isEmpty());
    // a window without its own description is described by its name, never by its class
    EXPECT_EQ(TModul2(22).OpisyOkienek().value(1), QStringLiteral("Faktura: Faktura."));
    dokumenty.ZbudujOkienka();
    EXPECT_EQ(dokumenty.Okna().size(), 5u);
}

// A module and its windows publish their catalogue values, which the property texts and the
// lists read by name.
TEST(ModuleCatalogue, ModulesAndWindowsPublishTheirValues)
{
    TModul2 dokumenty(16);
    ASSERT_FALSE(dokumenty.Okna().empty());
    const TOkienko* nota = dokumenty.Okna()[1].get();
    struct Przypadek {
        const TWoxBaseObject* obj;
        const char* wlasciwosc;
        QString wartosc;
    };
    const Przypadek przypadki[] = {
        {&dokumenty, "Klasa", dokumenty.KlasaOkna()},
        {&dokumenty, "Nazwa", dokumenty.Nazwa()},
        {&dokumenty, "idWWW", MakeSlug(StripPolishLetters(dokumenty.Nazwa().toLower()))},
        {&dokumenty, "Menu", dokumenty.Menu()},
        {&dokumenty, "Rodzaj", QStringLiteral("biurowe")},
        {&dokumenty, "Opis", dokumenty.Opis()},
        {nota, "Klasa", QStringLiteral("TeNotaKsiegowa")},
        {nota, "Nazwa", NazwaKlasyOkna(QStringLiteral("TeNotaKsiegowa"))},
        {nota, "KlasaModulu", dokumenty.KlasaOkna()},
        {nota, "NazwaModulu", dokumenty.Nazwa()},
        {nota, "idWWWModulu", dokumenty.IdWWW()},
        {nota, "Rodzaj", QStringLiteral("biurowe")},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_FALSE(p.wartosc.isEmpty()) << p.wlasciwosc;
        EXPECT_EQ(p.obj->GetPropValueText(QString::fromLatin1(p.wlasciwosc)), p.wartosc) << p.obj->ClassName().toStdString() << "." << p.wlasciwosc;
    }
    EXPECT_EQ(TOkienko(QStringLiteral("TeX")).GetPropValueText(QStringLiteral("NazwaModulu")).trimmed(), QString()) << "a window without a module";
}

TEST(ModulePackages, PackagesHoldTheirModulesAndStores)
{
    ZbudujPakiety();
    const size_t pakietow = Pakiety().Pakiety().size();
    EXPECT_EQ(pakietow, 27u);
    ZbudujPakiety();
    EXPECT_EQ(Pakiety().Pakiety().size(), pakietow) << "a second build changes nothing";

    TPakiet2* hotel = Pakiety().WgNumeru(10);
    ASSERT_NE(hotel, nullptr);
    EXPECT_EQ(hotel->Moduly().size(), 8u);
    EXPECT_EQ(hotel->Bazy().size(), 6);
    EXPECT_EQ(hotel->Bazy().count(TBazaPakietu{QStringLiteral("Hotel-Rezerwacje.wox"), 26}), 2);
    for (int nr : {29, 30, 31}) {
        ASSERT_NE(Pakiety().WgNumeru(quint8(nr)), nullptr) << nr;
        EXPECT_TRUE(Pakiety().WgNumeru(quint8(nr))->Moduly().empty());
        EXPECT_TRUE(Pakiety().WgNumeru(quint8(nr))->Bazy().isEmpty());
    }
    for (int nr : {25, 32}) {
        EXPECT_FALSE(Pakiety().WgNumeru(quint8(nr))->Moduly().empty());
        EXPECT_TRUE(Pakiety().WgNumeru(quint8(nr))->Bazy().isEmpty());
    }
    // stores per package as the catalogue counts them
    const std::pair<int, int> bazy[] = {{9, 5}, {11, 8}, {12, 1}, {13, 4}, {14, 2}, {15, 2}, {16, 1}, {17, 3}, {7, 4}, {18, 2},
                                        {8, 4}, {19, 7}, {21, 7}, {20, 2}, {22, 9}, {28, 6}, {23, 1}, {24, 10}, {26, 1},
                                        {27, 2}, {6, 6}};
    for (const auto& [nr, ile] : bazy)
        EXPECT_EQ(Pakiety().WgNumeru(quint8(nr))->Bazy().size(), ile) << nr;
    ZwolnijPakiety();
}

// A module publishes its package's web identifier, name and kind, the programs of the suite that
// hold it and its windows' classes; its windows publish the same package values. The developer's
// module menu shows the package's identifier and the numbering list its name.
TEST(ModulePackages, ModulesAndWindowsPublishTheirPackageAndPrograms)
{
    ZbudujPakiety();
    TModul2* dokumenty = ModulWgNumeru(16);
    ASSERT_NE(dokumenty, nullptr);
    const TOkienko* nota = dokumenty->Okna().at(1).get();
    struct Przypadek {
        const TWoxBaseObject* obj;
        const char* wlasciwosc;
        QString wartosc;
    };
    const Przypadek przypadki[] = {
        {dokumenty, "Ruviro", QStringLiteral("dokumenty")},
        {dokumenty, "NazwaPakietu", QStringLiteral("Dokumenty i poczta")},
        {dokumenty, "RodzajPakietu", QStringLiteral("dodatkowy")},
        {dokumenty, "Programy", QStringLiteral("velto")},
        {dokumenty, "KlasyOkienek", QStringLiteral("TeDokument\r\nTeNotaKsiegowa\r\nTeNotaObciazeniowa\r\nTePolecenieKsiegowania\r\nTePotwierdzenieSalda")},
        {nota, "idWWWpakietu", QStringLiteral("dokumenty")},
        {nota, "NazwaPakietu", QStringLiteral("Dokumenty i poczta")},
        {nota, "RodzajPakietu", QStringLiteral("dodatkowy")},
        {ModulWgNumeru(36), "RodzajPakietu", QStringLiteral("branżowy")},
        {ModulWgNumeru(22), "NazwaPakietu", QStringLiteral("Faktury i KSeF")},
        {ModulWgNumeru(8), "RodzajPakietu", QStringLiteral("techniczny")},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(p.obj->GetPropValueText(QString::fromLatin1(p.wlasciwosc)), p.wartosc) << p.wlasciwosc;
    EXPECT_EQ(dokumenty->NazwyProgramow(), QStringList{ProgramyPakietu().front().Nazwa});
    EXPECT_EQ(dokumenty->ZbiorProgramow(), quint32(1) << ProgramyPakietu().front().Numer);
    EXPECT_TRUE(dokumenty->NalezyDoProgramu(ProgramyPakietu().front().Numer));
    EXPECT_FALSE(dokumenty->NalezyDoProgramu(0));
    EXPECT_FALSE(dokumenty->NalezyDoProgramu(200)) << "a number beyond the set";

    // every package has its own name and identifier, and a kind
    QSet<QString> nazwy, identyfikatory;
    for (const auto& p : Pakiety().Pakiety()) {
        nazwy.insert(p->Nazwa());
        identyfikatory.insert(p->IdWWW());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9-]+$")).match(p->IdWWW()).hasMatch()) << p->IdWWW().toStdString();
        EXPECT_FALSE(p->Rodzaj().isEmpty()) << p->Numer();
    }
    EXPECT_EQ(nazwy.size(), int(Pakiety().Pakiety().size()));
    EXPECT_EQ(identyfikatory.size(), int(Pakiety().Pakiety().size()));
    EXPECT_EQ(WoxApplication()->IlePakietow(), int(Pakiety().Pakiety().size()));

    // a module in no package: empty values, no program
    TModul2 gabinet(32);
    for (const char* w : {"Ruviro", "NazwaPakietu", "RodzajPakietu", "Programy"})
        EXPECT_EQ(gabinet.GetPropValueText(QString::fromLatin1(w)).trimmed(), QString()) << w;
    EXPECT_EQ(gabinet.ZbiorProgramow(), 0u);
    TOkienko samotne(QStringLiteral("TeX"));
    EXPECT_EQ(samotne.GetPropValueText(QStringLiteral("NazwaPakietu")).trimmed(), QString());
    // reading the window classes keeps the window entries already handed out
    const TOkienko* pierwsze = dokumenty->Okna().front().get();
    dokumenty->KlasyOkienek();
    EXPECT_EQ(dokumenty->Okna().front().get(), pierwsze);

    // the index entry: the menu group as title, the name as number
    TIndeks* indeks = dokumenty->BuildIndeks();
    EXPECT_EQ(indeks->Tytul, QStringLiteral("Dokumenty"));
    EXPECT_EQ(indeks->Numer, dokumenty->Nazwa());

    // the developer's module menu names the package by its identifier
    const bool debug = DebugMode;
    DebugMode = true;
    std::vector<TModul*> moduly{dokumenty};
    const std::vector<TMenuGrupy> plan = PlanMenuModulow(moduly);
    DebugMode = debug;
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan.front().Pozycje.front().Podpis, dokumenty->Nazwa() + QStringLiteral("\tdokumenty"));
    ZwolnijPakiety();
}

TEST(ModulePackages, LookupsByNumber)
{
    ZbudujPakiety();
    EXPECT_FALSE(JestModul(32));
    EXPECT_TRUE(JestModul(22));
    EXPECT_EQ(ModulWgNumeru(22)->PakietModulu()->Numer(), 7);
    EXPECT_EQ(ModulWgNumeru(36)->NazwyBazModulu(), QStringLiteral("Hotel, Hotel-Pokoje, Hotel-Oferty, Hotel-Rezerwacje, "
                                                                    "Hotel-ArchiwumRezerwacji, Hotel-Rezerwacje"));
    EXPECT_EQ(TModul2(32).PakietModulu(), nullptr);
    EXPECT_TRUE(TModul2(32).BazyModulu().isEmpty());
    ZwolnijPakiety();
}

TEST_F(UstawieniaTest, LastTabsAreMatchedAsWholeElements)
{
    TUstawienia* u = dynamic_cast<TUstawienia*>(Ustawienia());
    u->SetStr(3, QStringLiteral("TeFaktury;TeKasa"));
    EXPECT_FALSE(TModul2(44).OtwartyOstatnio()) << "option 2 is off";
    u->SetBool(2, true);
    EXPECT_TRUE(TModul2(44).OtwartyOstatnio());
    EXPECT_TRUE(TModul2(22).OtwartyOstatnio());
    EXPECT_FALSE(TModul2(45).OtwartyOstatnio()) << "TeKasa_Raporty is not TeKasa";
}

TEST_F(ShellTest, TileShowsTheSummaryEscaped)
{
    WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
    TModul2 faktury(22);
    const QString klucz = faktury.KluczInformacji();
    EXPECT_EQ(klucz, QStringLiteral("Software\\WOX\\Tożsamości\\") + NazwaFirmy() + QStringLiteral("\\Moduły\\TeFaktury"));
    EXPECT_EQ(faktury.KluczStartu(), QStringLiteral("Software\\WOX\\Tożsamości\\") + NazwaFirmy() + QStringLiteral("\\Start\\Moduły"));

    EXPECT_EQ(faktury.KafelekHTML(),
              QStringLiteral("<div class=\"kafelek kafelekInfoModulu\"> <label> <a href=\"usun:TeFaktury\" class=modulUsun>&times;</a> "
                             "<a href=wox:TeFaktury>Faktury</a> </label> <div>  </div> </div>"));
    RejestrZapiszTekst(klucz, QStringLiteral("Klient"), QStringLiteral("Kowalski & <b>Syn</b>"));
    RejestrZapiszTekst(klucz, QStringLiteral("Tytuł"), QStringLiteral("FV/1"));
    EXPECT_TRUE(faktury.KafelekHTML().contains(QStringLiteral("<div> Kowalski &amp; &lt;b&gt;Syn&lt;/b&gt; FV/1 </div>")));
    RejestrZapiszTekst(klucz, QStringLiteral("Info"), QStringLiteral("<script>alert(1)</script>"));
    const QString kafelek = faktury.KafelekHTML();
    EXPECT_FALSE(kafelek.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(kafelek.contains(QStringLiteral("&lt;script&gt;")));
}

namespace {

struct StronaGlowna {
    QStringList otwarte;
    QObject okno;
    QString samodzielnie;
    bool glowne = true;
    bool blad = false;
};

void podlacz(StronaGlowna& s)
{
    ModulyHooks.JestGlowneOkno = [&s] { return s.glowne; };
    ModulyHooks.OtworzZakladke = [&s](const QString& klasa, const QString& nazwa, int) -> QObject* {
        if (s.blad)
            throw Exception(QStringLiteral("nie da się"));
        s.otwarte << klasa + QLatin1Char('|') + nazwa;
        return &s.okno;
    };
    ModulyHooks.PokazSamodzielnie = [&s](const QString& klasa) { s.samodzielnie = klasa; };
}

} // namespace

TEST_F(ShellTest, StartingAModuleOpensItsTabAndCountsTheStart)
{
    WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
    WoxApplication()->ZbudujListeModulow();
    StronaGlowna s;
    podlacz(s);
    EXPECT_EQ(UruchomOkno(QStringLiteral("TeKasa")), &s.okno);
    EXPECT_EQ(UruchomOkno(QStringLiteral("TeKasa")), &s.okno);
    EXPECT_EQ(UruchomOkno(QStringLiteral("TeStyle")), &s.okno);
    EXPECT_EQ(s.otwarte, (QStringList{QStringLiteral("TeKasa|Kasa"), QStringLiteral("TeKasa|Kasa"), QStringLiteral("TeStyle|Style")}));
    const QString klucz = QStringLiteral("Software\\WOX\\Tożsamości\\") + NazwaFirmy() + QStringLiteral("\\Moduły\\TeKasa");
    EXPECT_EQ(RejestrCzytajLiczbe(klucz, QStringLiteral("-Ilość"), 0), 2);
    EXPECT_EQ(RunValues().Value(QStringLiteral("modul.Kasa")), QStringLiteral("2"));

    s.blad = true;
    EXPECT_EQ(UruchomOkno(QStringLiteral("TeKasa")), nullptr) << "a failing start ends quietly";
    s.blad = false;
    s.glowne = false;
    EXPECT_EQ(UruchomOkno(QStringLiteral("TeFaktury")), nullptr);
    EXPECT_EQ(s.samodzielnie, QStringLiteral("TeFaktury"));

    ProgramClosing = true;
    s.glowne = true;
    EXPECT_EQ(UruchomOkno(QStringLiteral("TeKasa")), nullptr);
    ProgramClosing = false;
    ModulyHooks = TModulyHooks();
}

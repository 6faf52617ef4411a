// The contractor picker and the contractors window: a NIP naming one contractor answers at
// once, otherwise the window lists the candidates; closing it cancels; the list colours and
// the letter filter that gives way to the main window's filter.
#include "KontrahenciFixture.h"
#include "core/woxHTML.h"

#include "registers/ui/Dane.h"
#include "registers/ui/ModulKontrahenci.h"
#include "registers/ui/WyborKontrahenta.h"
#include "shell/ui/strona_glowna.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPageControl.h"

#include <QApplication>
#include <QTabBar>
#include <QTimer>

namespace {

class KontrahenciOkna : public KontrahenciTest {
protected:
    void SetUp() override
    {
        KontrahenciTest::SetUp();
        ZainstalujWyborKontrahenta();
    }
    void TearDown() override
    {
        TeKontrahenci::TekstFiltru = nullptr;
        ProceduraWyboru = nullptr;
        ProceduraDodawania = nullptr;
        ProceduraWyszukiwania = nullptr;
        WybierzKontrahentaProc = nullptr;
        KontrahenciTest::TearDown();
    }
};

TEST_F(KontrahenciOkna, ANipNamingOneContractorAnswersWithoutAWindow)
{
    dodaj(QStringLiteral("Inny"), QStringLiteral("7740001454"));
    TKontrahent* zenit = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    TWynikWyboruKontrahenta r;
    WybierzKontrahenta(QStringLiteral("526-025-02-74"), QString(), r);
    EXPECT_TRUE(r.OK);
    EXPECT_EQ(r.Kontrahent, zenit);
}

TEST_F(KontrahenciOkna, ASharedNipOpensTheWindowWithBothRowsAndClosingCancels)
{
    dodaj(QStringLiteral("Zenit Kraków"), QStringLiteral("5260250274"));
    TKontrahent* drugi = dodaj(QStringLiteral("Zenit Warszawa"), QStringLiteral("5260250274"));
    int rows = -1;
    QString filtr, tytul;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TeKontrahenci_Wybierz*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        filtr = w->eFiltr->text();
        tytul = w->windowTitle();
        w->sg->SelectObject(drugi);
        rows = w->sg->DataRowCount();
        w->accept();
    });
    TWynikWyboruKontrahenta r;
    WybierzKontrahenta(QStringLiteral("526-025-02-74"), QStringLiteral("Nabywca"), r);
    EXPECT_EQ(filtr, QStringLiteral("526-025-02-74"));
    EXPECT_EQ(tytul, QStringLiteral("Nabywca"));
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(r.OK);
    EXPECT_EQ(r.Kontrahent, drugi);

    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<TeKontrahenci_Wybierz*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->reject();
    });
    EXPECT_THROW(WybierzKontrahenta(QString(), QString(), r), EAbort);
    EXPECT_FALSE(r.OK);
}

TEST_F(KontrahenciOkna, ThePanelProceduresHandOverCopies)
{
    TKontrahent* zenit = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    ASSERT_TRUE(ProceduraWyboru);
    QTimer::singleShot(0, [zenit] {
        auto* w = qobject_cast<TeKontrahenci_Wybierz*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->sg->SelectObject(zenit);
        w->accept();
    });
    TWynikWyboru wynik;
    ProceduraWyboru(wynik);
    ASSERT_TRUE(wynik.OK);
    EXPECT_EQ(wynik.Dane->Firma(), QStringLiteral("Zenit"));
    EXPECT_NE(wynik.Dane.get(), zenit->Dane());
    EXPECT_EQ(wynik.Dane->DaneGUID(), zenit->sGUID());
}

TEST_F(KontrahenciOkna, PickerColoursAndShortenedTexts)
{
    TDane osoba;
    osoba.SetImie(QStringLiteral("Jan"));
    osoba.SetNazwisko(QStringLiteral("Kowalski"));
    EXPECT_EQ(TeKontrahenci_Wybierz::KolorNazwy(osoba), QColor(0xE0, 0xEA, 0xB5));
    TDane firma;
    firma.SetFirma(QStringLiteral("Zenit <hurt>"));
    EXPECT_EQ(TeKontrahenci_Wybierz::KolorNazwy(firma), QColor(0xFF, 0xD6, 0x4A));
    firma.SetFirma(QStringLiteral("Zenit"));
    EXPECT_FALSE(TeKontrahenci_Wybierz::KolorNazwy(firma).isValid());
    firma.SetAdres(QStringLiteral("ulica Bardzo Długiej Nazwy Generała Józefa Bema, lokal 5, wejście od podwórza"));
    const QStringList t = TeKontrahenci_Wybierz::TekstyWiersza(firma);
    EXPECT_EQ(t[2], QStringLiteral("ulica Bardzo Długiej Nazwy Generała Józefa Bema\u2026"));
    EXPECT_EQ(LiteryFiltru().size(), 26);
    EXPECT_FALSE(LiteryFiltru().contains(QStringLiteral("X")));
}

TEST_F(KontrahenciOkna, ContractorsWindowColoursAPersonACountryNameAndAMissingName)
{
    TDane d;
    d.SetKraj(QStringLiteral("Polska"));
    d.SetFirma(QStringLiteral("Zenit"));
    EXPECT_EQ(TeKontrahenci::KolorKomorki(d, 4), QColor(0xFF, 0xD6, 0x4A)) << "a name where a code belongs";
    d.SetKraj(QStringLiteral("PL"));
    EXPECT_FALSE(TeKontrahenci::KolorKomorki(d, 4).isValid());
    d.SetFirma(QString());
    d.SetImie(QStringLiteral("Jan"));
    d.SetNazwisko(QStringLiteral("Kowalski"));
    d.SetOsobaFizyczna(true);
    EXPECT_EQ(TeKontrahenci::KolorKomorki(d, 3), QColor(0xFF, 0xD6, 0x4A));
    EXPECT_EQ(TeKontrahenci::KolorKomorki(d, 5), QColor(0xE0, 0xEA, 0xB5));
    EXPECT_EQ(TeKontrahenci::TekstyWiersza(d)[3], QStringLiteral("*Jan Kowalski"));
}

TEST_F(KontrahenciOkna, ContractorsWindowFiltersByTabsAndGivesTheLetterUpToTheMainFilter)
{
    dodaj(QStringLiteral("Kowalski"), QString());
    TKontrahent* z = dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"), QStringLiteral("hurt"));
    z->SetDostawca(true);
    TeKontrahenci w;
    w.show();
    ASSERT_EQ(w.tcRodzaj->count(), 6);
    EXPECT_EQ(w.tcGrupy->tabText(1), QStringLiteral("hurt"));
    EXPECT_EQ(w.sg->DataRowCount(), 2);
    w.tcRodzaj->setCurrentIndex(2);
    EXPECT_EQ(w.sg->DataRowCount(), 1);
    EXPECT_EQ(w.sg->GetObject(1), z);
    w.tcRodzaj->setCurrentIndex(0);
    w.ts->setCurrentIndex(LiteryFiltru().indexOf(QStringLiteral("K")));
    EXPECT_EQ(w.sg->DataRowCount(), 1);

    // The main window's filter edit is read when nothing else is installed.
    TwoxFiltrEdit glowny;
    GlownyFiltr = &glowny;
    glowny.setText(QStringLiteral("zenit"));
    w.Refiff();
    EXPECT_EQ(w.ts->currentIndex(), 0) << "the letter goes back to \"*\"";
    EXPECT_EQ(w.sg->DataRowCount(), 1);
    EXPECT_EQ(w.sg->GetObject(1), z);
    GlownyFiltr = nullptr;

    w.ts->setCurrentIndex(LiteryFiltru().indexOf(QStringLiteral("K")));
    TeKontrahenci::TekstFiltru = [] { return QStringLiteral("zenit"); };
    w.Refiff();
    EXPECT_EQ(w.ts->currentIndex(), 0);
    EXPECT_EQ(w.sg->GetObject(1), z);
}

// The "E-mail" column holds a mail link with the mail icon first for a valid address; any other
// text stays as typed.
TEST_F(KontrahenciOkna, ContractorsWindowShowsTheEmailAsAMailLink)
{
    struct Przypadek {
        const char* firma;
        const char* email;
        bool link;
    } const przypadki[] = {{"Zenit", "biuro@zenit.pl", true}, {"Nadir", "nie-adres", false}};
    for (const Przypadek& p : przypadki)
        dodaj(QString::fromLatin1(p.firma), QString())->Dane()->Setemail(QString::fromLatin1(p.email));
    TeKontrahenci w;
    w.show();
    int kolumna = -1;
    for (int c = 0; c < w.sg->ColCount(); ++c)
        if (w.sg->GetColumnHeader(c) == QStringLiteral("E-mail"))
            kolumna = c;
    ASSERT_GE(kolumna, 0);
    ASSERT_EQ(w.sg->DataRowCount(), 2);
    for (int r = w.sg->FirstDataRow(); r < w.sg->FirstDataRow() + 2; ++r) {
        auto* k = dynamic_cast<TKontrahent*>(w.sg->GetObject(r));
        ASSERT_NE(k, nullptr);
        const Przypadek& p = k->Dane()->Firma() == QStringLiteral("Zenit") ? przypadki[0] : przypadki[1];
        const QString komorka = w.sg->GetCellText(kolumna, r, false);
        if (p.link)
            EXPECT_EQ(komorka, EmailHtmlLink(QString::fromLatin1(p.email), true));
        else
            EXPECT_EQ(komorka, QString::fromLatin1(p.email));
        EXPECT_TRUE(komorka.startsWith(QStringLiteral("<IMG")) == p.link) << komorka.toStdString();
    }
}

// In the main window's tabs the list is filled once when it opens, not once for each refresh
// the opening asks for.
TEST_F(KontrahenciOkna, TheListInATabIsFilledOnceWhenItOpens)
{
    dodaj(QStringLiteral("Zenit"), QStringLiteral("5260250274"));
    int wypelnien = 0;
    // asked once at each fill
    TeKontrahenci::TekstFiltru = [&wypelnien] {
        ++wypelnien;
        return QString();
    };
    TwoxPageControl pc;
    pc.resize(1200, 700);
    pc.show();
    pc.OnChange = [](TwoxPageControl* p) { p->RefillActive(); };
    auto* okno = pc.OpenForm<TeKontrahenci>(QStringLiteral("Kontrahenci"));
    ASSERT_NE(okno, nullptr);
    pc.RefillActive();   // the module's own refresh after opening
    EXPECT_EQ(wypelnien, 1);
    EXPECT_EQ(okno->sg->DataRowCount(), 1);
    QApplication::processEvents();
    pc.RefillActive();
    EXPECT_EQ(wypelnien, 2) << "a later refresh fills it";
}

} // namespace

// The party panel's search is a search by NIP: a NIP the base holds is still asked of the white
// list and REGON and offered in the pick list with the stored contractor; a name or a bad NIP is
// refused with "Podany numer NIP nie jest prawidłowy!"; a NIP nobody knows is reported as such.
TEST_F(KontrahenciOkna, ThePanelsSearchByNipOffersTheRegistersAndTheBase)
{
    dodaj(QStringLiteral("Zenit Kraków"), QStringLiteral("5260250274"));
    dodaj(QStringLiteral("Gęśla Jaźń s.c."), QStringLiteral("7251801126"));
    int zapytanRejestrow = 0;
    UslugiRejestrow.PobierzDaneRegon = [&](const QString&, quint16, TRegonResult&) { ++zapytanRejestrow; };
    UslugiRejestrow.RozpoznajNaBialejLiscie = [&](const QString&, TRozpoznajBialaLista&) { ++zapytanRejestrow; };
    QStringList oferowane;
    const TPickHook dawny = PickHook;
    PickHook = [&oferowane](const QStringList& linie, int, const QString&, const QString&) {
        oferowane = linie;
        TPickResult r;
        r.Chosen = true;
        r.Index = 0;
        return r;
    };
    struct Przywroc {
        TPickHook hak;
        ~Przywroc()
        {
            UslugiRejestrow = TUslugiRejestrow();
            PickHook = hak;
        }
    } przywroc{dawny};
    const struct {
        const char* tekst;
        const char* firma;   // nullptr: nothing taken
        bool rejestry;
        bool odmowa;         // refused as no NIP
        const char* komunikat;
    } przypadki[] = {
        {"526-025-02-74", "Zenit Kraków", true, false, nullptr},
        {"gęśla", nullptr, false, true, "Podany numer NIP nie jest prawidłowy!"},
        {"  Zenit ", nullptr, false, true, "Podany numer NIP nie jest prawidłowy!"},
        {"5260250275", nullptr, false, true, "Podany numer NIP nie jest prawidłowy!"},
        {"7740001454", nullptr, true, false, "Nie znalazłem kontrahentów o takim numerze NIP."},
    };
    ASSERT_TRUE(ProceduraWyszukiwania);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        ScriptedMessages::instance().clear();
        zapytanRejestrow = 0;
        oferowane.clear();
        TWynikWyboru wynik;
        if (p.odmowa)
            EXPECT_THROW(ProceduraWyszukiwania(QString::fromUtf8(p.tekst), 0, wynik), EAbort);
        else
            ProceduraWyszukiwania(QString::fromUtf8(p.tekst), 0, wynik);
        EXPECT_EQ(wynik.OK, p.firma != nullptr);
        if (p.firma && wynik.Dane) {
            EXPECT_EQ(wynik.Dane->Firma(), QString::fromUtf8(p.firma));
            ASSERT_EQ(oferowane.size(), 1);
            EXPECT_TRUE(oferowane[0].contains(QStringLiteral("z bazy kontrahentów"))) << oferowane[0].toStdString();
        }
        EXPECT_EQ(zapytanRejestrow > 0, p.rejestry);
        if (p.komunikat)
            EXPECT_TRUE(!ScriptedMessages::instance().shown.isEmpty() &&
                        ScriptedMessages::instance().shown.last().text.startsWith(QString::fromUtf8(p.komunikat)));
    }
}

// The workshop's lists carry the grid panel bound to their grid; the repair order window checks
// the registration number and the VIN as typed and feeds its dictionaries on "Gotowe"; the
// vehicle window takes make and model from dictionaries, checks its identifiers, feeds the
// equipment dictionary and opens attachments; the order prints offer the user's own variants.
#include "WarsztatFixture.h"

#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "modules/workshop/ui/TePojazd.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/ui/TeZlecenie.h"
#include "modules/workshop/ui/Warsztat_Klienci.h"
#include "modules/workshop/ui/Warsztat_Mechanicy.h"
#include "modules/workshop/woxDef_Opony.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "registers/algo.h"
#include "registers/algoUslugiDanych.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "warehouse/woxAktualizacjaStanow.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxPS.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPropGrid.h"

#include <QDialog>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The row of a property grid under its caption.
TPS* wiersz(TwoxPropGrid* g, const QString& podpis)
{
    // Rows are compared by their caption and the first match wins. A caption that isn't there
    // gives null, so callers check the result before using a row they haven't found already.
    for (int i = 0; i < g->Count(); ++i)
        if (g->GetPS(i)->DisplayName() == podpis)
            return g->GetPS(i);
    return nullptr;
}

// The identity's dictionaries and the identifier checks, as the program's start sets them up.
struct SlownikiIKontrole {
    // The initialisers copy the current services before the body replaces them, and the destructor
    // puts these copies back. Cases therefore create this object first: locals are destroyed in
    // reverse order, so the dictionaries outlast the window that uses them.
    SlownikiIKontrole() : uslugi(UslugiIdentyfikatorow), ps(PsAlgoUslugi)
    {
        UtworzSlowniki();
        ZainstalujUslugiIdentyfikatorow();
        // The property grid's hook takes the kind of check as a plain int, so it is cast back to
        // the enumeration before the common check is called.
        PsAlgoUslugi.Sprawdz = [](int algo, const QString& tekst) { return SprawdzAlgo(static_cast<TAlgo>(algo), tekst); };
    }
    ~SlownikiIKontrole()
    {
        ZwolnijSlowniki();
        UslugiIdentyfikatorow = uslugi;
        PsAlgoUslugi = ps;
    }
    TUslugiIdentyfikatorow uslugi;
    TPsAlgoUslugi ps;
};

bool wSlowniku(const char* nazwa, const QString& tekst)
{
    TSlownik* s = SlownikWgNazwy(QString::fromUtf8(nazwa));
    // A dictionary that doesn't exist also gives false. The "not there yet" checks would pass in
    // that case, and it is the later check for the added text that shows the dictionary is real.
    return s && s->Contains(tekst);
}

} // namespace

TEST_F(WarsztatTest, ListyWarsztatuMajaPanelGridaNadSwojaTabela)
{
    // Each row pairs a way to open a window with a way to reach its grid. The grid functions use
    // an unchecked cast, so both must name the same window class when a row is added or changed.
    struct Przypadek {
        const char* okno;
        std::function<std::unique_ptr<QWidget>()> otworz;
        std::function<TwoxGrid*(QWidget*)> tabela;
        std::vector<TwoxLabelType> etykiety;
    };
    const Przypadek przypadki[] = {
        {"Zlecenia", [] { return std::make_unique<TeZlecenia>(); },
         [](QWidget* w) { return static_cast<TeZlecenia*>(w)->sg; },
         {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltTabela, ltWiecej}},
        {"Pojazdy", [] { return std::make_unique<TePojazdy>(); },
         [](QWidget* w) { return static_cast<TePojazdy*>(w)->sgPojazdy; },
         {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej}},
        {"Mechanicy", [] { return std::make_unique<TeMechanicy>(); },
         [](QWidget* w) { return static_cast<TeMechanicy*>(w)->sg; },
         {ltDrukuj, ltWykaz, ltWiecej}},
        {"Klienci", [] { return std::make_unique<TeWarsztat_Klienci>(); },
         [](QWidget* w) { return static_cast<TeWarsztat_Klienci*>(w)->sg; },
         {ltDrukuj, ltWykaz, ltWiecej}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.okno);
        std::unique_ptr<QWidget> okno = p.otworz();
        // A label counts as visible only when its window is shown too, so this must come before
        // the label checks.
        okno->show();
        const auto panele = okno->findChildren<TWoxPanelGrida*>();
        ASSERT_EQ(panele.size(), 1);
        TWoxPanelGrida* panel = panele.first();
        EXPECT_EQ(panel->Grid(), p.tabela(okno.get()));
        // Only the labels listed are required; an extra one on the panel wouldn't fail. A missing
        // one stops the case before its pointer is used.
        for (TwoxLabelType t : p.etykiety) {
            TWoxLabel* l = panel->FindLabel(t);
            ASSERT_NE(l, nullptr) << int(t);
            EXPECT_TRUE(l->isVisible()) << int(t);
        }
    }
    TeZlecenia zlecenia;
    EXPECT_EQ(zlecenia.sg->NazwaTabeli(), QStringLiteral("Zlecenia warsztatowe"));
}

TEST_F(WarsztatTest, OknoZleceniaSprawdzaNumeryIZapisujeOpisyDoSlownikow)
{
    SlownikiIKontrole slowniki;
    auto* z = zlecenie();
    BazaZlecenWarsztatowych()->AddItem(z);
    TeZlecenie w;
    w.Wczytaj(z);
    w.show();
    // The two VINs differ only in the ninth character, the check digit: X is right for this number
    // and 1 is not. The wrong value is typed first, so the good one also proves that the error
    // mark goes away.
    const struct {
        QLineEdit* pole;
        const char* dobry;
        const char* zly;
    } pola[] = {{w.eNumerRej, "PO12345", "QQ12345"}, {w.eVIN, "1M8GDM9AXKP042788", "1M8GDM9A1KP042788"}};
    for (const auto& p : pola) {
        SCOPED_TRACE(p.dobry);
        auto* e = qobject_cast<T_woxEdit*>(p.pole);
        ASSERT_NE(e, nullptr) << "a plain edit checks nothing";
        e->setText(QString::fromUtf8(p.zly));
        EXPECT_TRUE(e->HasError());
        e->setText(QString::fromUtf8(p.dobry));
        EXPECT_FALSE(e->HasError());
    }

    // the dictionaries keep their files for the whole process: each run types texts of its own
    static int przebieg = 0;
    // Repeating the case in one process gives texts ending in 1, 2 and so on. Without the counter
    // the second run would find its text already in the dictionary and stop at the check below.
    const QString numer = QString::number(++przebieg);
    const QString awaria = QStringLiteral("Stuki w zawieszeniu przy hamowaniu ") + numer;
    const QString czynnosci = QStringLiteral("Wymiana tulei wahacza ") + numer;
    ASSERT_FALSE(wSlowniku("Warsztat-Awarie", awaria));
    w.eAwaria->setPlainText(awaria);
    w.eCzynnosci->setPlainText(czynnosci);

    // a part taken from the warehouse and not yet issued: "Gotowe" offers its stock movement
    auto* towar = new TTowar();
    towar->SetNazwa(QStringLiteral("Tuleja wahacza"));
    towar->SetIlosc(Kw("10"));
    BazaTowarow()->AddItem(towar);
    TTowar* czesc = pozycja(*z, z->GetCzesci(), "Tuleja wahacza", "2", "40");
    // The identifier ties the order's part to the goods in the warehouse. It is what lets "Gotowe"
    // propose a movement for this part.
    czesc->SetGUID_Magazynu(towar->sGUID());
    const auto aktualizuj = WspolneUslugi().AktualizujStany;
    const auto okno = OknoAktualizacjiStanowHook;
    WspolneUslugi().AktualizujStany = [](TWoxCommonObject& o) { AktualizujStanyDokumentu(o); };
    QList<Currency> zaproponowane;
    // The hook stands in for the stock window: it notes the difference of each proposal and
    // returns false, and the order window must still close as accepted. Two pieces used give -2,
    // whatever the 10 in stock. Both hooks are restored before the checks, as this one writes to a
    // local list.
    OknoAktualizacjiStanowHook = [&](TPropozycjeStanow& p) {
        for (int i = 0; i < p.Count(); ++i)
            zaproponowane << p.Propozycja(i)->Szczegoly().Roznica;
        return false;
    };
    w.bGotoweClick();
    WspolneUslugi().AktualizujStany = aktualizuj;
    OknoAktualizacjiStanowHook = okno;
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(zaproponowane, QList<Currency>{Kw("-2")});
    czesc->SetGUID_Magazynu(QString());

    EXPECT_EQ(z->Awaria(), awaria);
    EXPECT_TRUE(wSlowniku("Warsztat-Awarie", awaria));
    EXPECT_TRUE(wSlowniku("Warsztat-Czynności", czynnosci));
}

TEST_F(WarsztatTest, OknoPojazduSlownikiIdentyfikatoryIZalaczniki)
{
    SlownikiIKontrole slowniki;
    TPojazd* p = pojazd();
    TePojazd w;
    w.Wczytaj(p);
    w.show();
    const struct {
        const char* podpis;
        const char* slownik;   // empty: an identifier row
        TAlgoKind algo;
    } wiersze[] = {
        {"Marka", "Samochody-Marki", kAlgoNic},
        {"Model", "Samochody-Modele", kAlgoNic},
        {"Numer rejestracyjny", "", algoNumerRej},
        {"Numer VIN", "", algoVIN},
    };
    for (const auto& r : wiersze) {
        SCOPED_TRACE(r.podpis);
        TPS* ps = wiersz(w.info, QString::fromUtf8(r.podpis));
        ASSERT_NE(ps, nullptr);
        if (*r.slownik)
            {
            auto* sl = dynamic_cast<TPS_Slownik*>(ps);
            ASSERT_NE(sl, nullptr) << "a plain text row offers no dictionary";
            // The pointers are compared, so the row must use the very dictionary registered under
            // that name and not another with the same entries.
            EXPECT_EQ(sl->Slownik(), SlownikWgNazwy(QString::fromUtf8(r.slownik)));
        }
        else
            EXPECT_EQ(ps->Algo(), r.algo);
    }
    // The VIN is changed on the vehicle itself after the window has loaded it, and the row is
    // expected to judge this new value. The ninth character is 1 where the check digit should be
    // X.
    p->SetVIN(QStringLiteral("1M8GDM9A1KP042788"));
    EXPECT_FALSE(wiersz(w.info, QStringLiteral("Numer VIN"))->IsValid());

    int otwarte = 0;
    const auto zapisane = WspolneUslugi().PokazZalaczniki;
    // The comparison is made before the addition, so the counter grows by one only when the
    // service gets this very vehicle. A final 1 means a single call with the right object.
    WspolneUslugi().PokazZalaczniki = [&](TWoxCommonObject& o) { otwarte += &o == p; };
    auto* zalaczniki = w.findChild<QPushButton*>(QStringLiteral("bZalaczniki"));
    ASSERT_NE(zalaczniki, nullptr);
    EXPECT_EQ(zalaczniki->text(), QStringLiteral("Załączniki"));
    zalaczniki->click();
    WspolneUslugi().PokazZalaczniki = zapisane;
    EXPECT_EQ(otwarte, 1);

    // As the dictionary outlives one run of the case, the counter gives each repetition a text not
    // yet stored there.
    static int przebieg = 0;
    const QString wyposazenie = QStringLiteral("Hak holowniczy ") + QString::number(++przebieg);
    ASSERT_FALSE(wSlowniku("Samochody-Wyposażenie", wyposazenie));
    w.mWyposazenie->setPlainText(wyposazenie);
    w.bGotoweClick();
    EXPECT_EQ(p->Wyposazenie(), wyposazenie);
    EXPECT_TRUE(wSlowniku("Samochody-Wyposażenie", wyposazenie));
}

// The repair, service and tyre orders print from every template the mask matches, so a variant
// the user keeps beside the shipped one can be picked.
TEST_F(WarsztatTest, WydrukiZleceniaZMaskiWzorcow)
{
    // The plain workshop fixture is used here, so the service and tyre modules are registered
    // before their orders are created.
    ZarejestrujSerwis();
    ZarejestrujOpony();
    QStringList wzorce;
    const auto zapisane = WspolneUslugi().DrukujZWzorca;
    // Nothing is printed: the replacement notes the mask it was given and reports success. It
    // refers to a local list, so the real service has to be back before the case ends.
    WspolneUslugi().DrukujZWzorca = [&](TWoxCommonObject&, const QString& wzorzec) {
        wzorce << wzorzec;
        return true;
    };
    // This order goes into no store, so the case owns it and frees it through the pointer.
    std::unique_ptr<TWarsztat> z(zlecenie());
    TSerwis serwis;
    TZlecenieOpon opony;
    const struct {
        const char* wydruk;
        std::function<void()> drukuj;
        const char* maska;
    } przypadki[] = {
        {"zlecenie", [&] { z->WybierzWzorzecWydruku(); }, "warsztat_wzorzec_zlecenie*.wox"},
        {"dossier", [&] { z->DrukujDossier(); }, "warsztat_wzorzec_dossier_zlecenia*.wox"},
        {"zlecenie serwisu", [&] { serwis.WybierzWzorzecWydruku(); }, "serwis_wzorzec_zlecenie*.wox"},
        {"krótkie zlecenie serwisu", [&] { serwis.DrukujKrotkieZlecenie(); }, "serwis_wzorzec_krotkie_zlecenie*.wox"},
        {"dossier serwisu", [&] { serwis.DrukujDossier(); }, "serwis_wzorzec_dossier_zlecenia*.wox"},
        {"kwit przechowania opon", [&] { opony.WybierzWzorzecWydruku(); }, "warsztat_wzorzec_opona_kwit*.wox"},
    };
    for (const auto& p : przypadki) {
        // The list is emptied before each print and then compared whole, so a print that asks for
        // no template, or for two, fails as surely as one with the wrong mask.
        wzorce.clear();
        p.drukuj();
        EXPECT_EQ(wzorce, QStringList{QString::fromLatin1(p.maska)}) << p.wydruk;
    }
    WspolneUslugi().DrukujZWzorca = zapisane;
}

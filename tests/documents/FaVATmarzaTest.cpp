// The margin invoice (defaults, series, net margin) and the CN list with its farm-produce part.
#include "DokumentyFixture.h"

#include "core/woxClasses.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxPodsumowanieStawek.h"
#include "shell/woxNumerowania.h"
#include "store/woxNumerowanie.h"

namespace {

// Forgets the numbering series along with the stores, so that a case does not go on with the
// series of the one before it.
class FaVATmarzaTest : public DokumentyTest {
protected:
    void TearDown() override
    {
        ZapomnijNumerowania();
        DokumentyTest::TearDown();
    }
};

TEST_F(FaVATmarzaTest, NowaFakturaMarzaIJejSeria)
{
    // Both classes must give the same defaults and the same series, so one set of checks runs on
    // each, and the ids are then checked to lead to different classes.
    for (const TwoxClass* cls : {&TFaVATmarza::StaticClass(), &T_FaVATKomis::StaticClass()}) {
        auto f = nowy(*cls);
        ASSERT_NE(f, nullptr) << cls->Name().toStdString();
        EXPECT_TRUE(f->WgCenBrutto());
        EXPECT_EQ(f->GTU(), QStringLiteral("MR_UZ"));
        EXPECT_TRUE(f->Marza_Uzywane_3_1());
        EXPECT_EQ(f->KierunekMagazynowy(), 1);
        EXPECT_EQ(f->NazwaDokumentu(), QStringLiteral("Faktura (marża)"));
        EXPECT_FALSE(f->VATodPozycji());
        TNumerowanie* seria = f->GetNumerowanie();
        ASSERT_NE(seria, nullptr);
        EXPECT_EQ(seria->Nazwa(), QStringLiteral("Faktury w procedurze marży"));
        EXPECT_EQ(seria->ImportID(), QStringLiteral("NumerFaMarza"));
    }
    ASSERT_NE(FindClassById(FaVATmarzaClassId), nullptr);
    EXPECT_EQ(FindClassById(FaVATmarzaClassId)->Class(), &TFaVATmarza::StaticClass());
    ASSERT_NE(FindClassById(FaVATKomisClassId), nullptr);
    EXPECT_EQ(FindClassById(FaVATKomisClassId)->Class(), &T_FaVATKomis::StaticClass());
    // A plain invoice keeps its own defaults.
    EXPECT_NE(nowy()->GTU(), QStringLiteral("MR_UZ"));
}

TEST_F(FaVATmarzaTest, MarzaNettoZWierszaStawki)
{
    auto owned = nowy(TFaVATmarza::StaticClass());
    auto* f = dynamic_cast<TFaVATmarza*>(owned.get());
    ASSERT_NE(f, nullptr);
    auto* lista = new TwoxObjectList();
    auto* w = TPodsumowanieStawek::CreateStawka(f, v7_nieznane, Kw("23"));
    // The margin is 1230.00 - 1000.00 = 230.00 with tax inside. The tax is 230 * 23 / 123 = 43.01
    // after rounding, which leaves 186.99 net. The document has no lines, so the result can come
    // only from this row.
    w->SumaCenSprzedazy = Kw("1230.00");
    w->SumaCenZakupu = Kw("1000.00");
    w->VAT = Kw("43.01");
    lista->Add(w);
    f->UstawPodsumowanieStawek(lista);
    EXPECT_EQ(f->GetIleMarzyNetto(), Kw("186.99"));
}

TEST_F(FaVATmarzaTest, ListaCNIPlodyRolne)
{
    TListaSlownik* cn = KlasyfikacjaCN()->ListaSlownika();
    ASSERT_GT(cn->Count(), 50);
    EXPECT_EQ(KlasyfikacjaCN(), KlasyfikacjaCN()) << "made once";
    EXPECT_TRUE(cn->Strings(0).startsWith(QStringLiteral("0101=")));

    struct Przypadek {
        const char* linia;
        bool plod;
    };
    // Only a full code counts, so the bare heading 0101 fails although its goods qualify. The rows
    // 0101 and 1404 lie just inside the accepted range, 0100 and 1405 just outside, and letters
    // among the digits fail too.
    const Przypadek przypadki[] = {
        {"0101 21 00=Konie", true},
        {"1404 90 00=Produkty roślinne", true},
        {"1001 99 00=Pszenica", true},
        {"1501 10 10=Smalec", false},
        {"0101=Konie, osły", false},
        {"0100 00 00=Spoza zakresu", false},
        {"1405 00 00=Spoza zakresu", false},
        {"ab01 21 00=Zły kod", false},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(JestPlodemRolnymCN(QString::fromUtf8(p.linia)), p.plod) << p.linia;

    const QStringList plody = PlodyRolneCN()->Lines();
    EXPECT_TRUE(plody.contains(QStringLiteral("0101 21 00=Konie żywe, zwierzęta hodowlane czystorasowe")));
    EXPECT_TRUE(plody.contains(QStringLiteral("1404 90 00=Produkty pochodzenia roślinnego gdzie indziej niewymienione")));
    for (const QString& l : plody) {
        EXPECT_FALSE(l.startsWith(QStringLiteral("1501"))) << l.toStdString();
        // A full code written as "0101 21 00" takes ten characters, so the equals sign stands at
        // index 10. A heading such as "0101=" would have it at 4 and must not get into this list.
        EXPECT_EQ(l.indexOf(QLatin1Char('=')), 10) << l.toStdString();
    }
    // In the order of the file.
    EXPECT_LT(plody.indexOf(QStringLiteral("0101 21 00=Konie żywe, zwierzęta hodowlane czystorasowe")),
              plody.indexOf(QStringLiteral("1404 90 00=Produkty pochodzenia roślinnego gdzie indziej niewymienione")));
}

// The shipped list holds part of the nomenclature: a well-formed full code it lacks is taken as
// typed with a note, a listed code or a malformed text opens the list.
TEST_F(FaVATmarzaTest, KodSpozaListyCNPrzyjetyZUwaga)
{
    // Accepted are eight digits together or grouped 4-2-2 with single spaces, and spaces around
    // the text do not matter. A double space inside, seven or nine digits, a bare heading or
    // letters give an empty text.
    const std::pair<const char*, const char*> kody[] = {
        {"01012100", "01012100"}, {"0101 21 00", "01012100"}, {" 8471 30 00 ", "84713000"},
        {"0101", ""},             {"0101 21 0", ""},          {"ab012100", ""},
        {"0101  21 00", ""},      {"010121000", ""},
    };
    for (const auto& [tekst, kod] : kody)
        EXPECT_EQ(KodCN8(QString::fromLatin1(tekst)), QString::fromLatin1(kod)) << tekst;
    // The list writes this code with spaces, so the comparison must not depend on them.
    EXPECT_TRUE(KodCNNaLiscie(QStringLiteral("01012100")));
    EXPECT_FALSE(KodCNNaLiscie(QStringLiteral("8471 30 00")));

    int otwarcListy = 0;
    // The process-wide hook is kept here and put back at the end. The checks in between are EXPECT
    // ones, because a failed ASSERT would leave the test early with the hook still set to a lambda
    // over dead locals.
    const auto dawny = EdytujSlownikWartosc;
    EdytujSlownikWartosc = [&](T_Slownik*, const QString&, TPickResult& r, const QString&) {
        ++otwarcListy;
        // The opened list answers as if closed without a choice. A listed code such as "0101 21
        // 00" thus ends with Chosen false because the list was opened, not because the code is
        // wrong.
        r = TPickResult();
    };
    const struct {
        const char* wpisany;
        bool przyjety, uwaga;
    } przypadki[] = {
        {"8471 30 00", true, true},
        {"84713000", true, true},
        {"0101 21 00", false, false},
        {"12345", false, false},
        {"", false, false},
    };
    for (const auto& c : przypadki) {
        ScriptedMessages::instance().clear();
        otwarcListy = 0;
        TPickResult r;
        KlasyfikacjaCN()->Pick(QString::fromLatin1(c.wpisany), QStringLiteral("Wybierz klasyfikację"), r, QString());
        EXPECT_EQ(r.Chosen, c.przyjety) << c.wpisany;
        EXPECT_EQ(otwarcListy, c.przyjety ? 0 : 1) << c.wpisany;
        // An accepted code stays as it was typed: "8471 30 00" keeps its spaces.
        if (c.przyjety)
            EXPECT_EQ(r.Text, QString::fromLatin1(c.wpisany));
        bool uwaga = false;
        for (const auto& m : ScriptedMessages::instance().shown)
            uwaga = uwaga || m.text.contains(QStringLiteral("nie ma na liście dołączonej do programu"));
        EXPECT_EQ(uwaga, c.uwaga) << c.wpisany;
    }
    EdytujSlownikWartosc = dawny;
}

} // namespace

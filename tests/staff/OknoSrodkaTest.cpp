// The asset editor's menus: the purchase and sale menus of the invoice labels, the booking menu
// behind "Więcej" (also the booking grid's own menu) and the report links of the pages.
#include "SrodkiFixture.h"

#include "core/woxStringList.h"
#include "registers/algo.h"
#include "staff/ui/TeSrodekTrwaly.h"
#include "staff/woxTabeleKST.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <memory>

namespace {

// Texts come back in the menu's own order, so comparing them with an expected list checks order
// and completeness as well as the wording.
QStringList okMenu(const QMenu* m)
{
    QStringList out;
    for (const QAction* a : m->actions())
        out << a->text();
    return out;
}

// Returns the first entry whose text is exactly the given one, or nullptr. One text may stand in
// several menus, as "Usuń powiązanie" does, so the menu has to be given too.
QAction* okPozycja(const QMenu* m, const QString& tekst)
{
    for (QAction* a : m->actions())
        if (a->text() == tekst)
            return a;
    return nullptr;
}

} // namespace

class OknoSrodkaTest : public SrodkiTest {
protected:
    // Gives an empty string when nothing was shown. The log is not cleared between steps here, so
    // a caller must know that the text it expects differs from the one shown before.
    QString ostatni() const
    {
        const auto& s = ScriptedMessages::instance().shown;
        return s.isEmpty() ? QString() : s.last().text;
    }
};

TEST_F(OknoSrodkaTest, InvoiceLabelsAndMoreOpenTheirMenusAndEachEntryActs)
{
    // Declared before the editor, so it is destroyed after it: the editor gets only a raw pointer.
    std::unique_ptr<TSrodekTrwaly> s(srodek("12000", "20", Dzien(2025, 12, 15)));
    TeSrodekTrwaly edytor;
    edytor.Ustaw(s.get());
    edytor.show();

    struct Menu {
        const char* etykieta;
        QMenu* menu;
        QStringList pozycje;
    };
    // The menu pointers are copied out of the editor here, so the table has to come after the
    // editor is built.
    const Menu menus[] = {
        {"lbFakturaNabycia", edytor.pmZakup,
         {QStringLiteral("Powiąż z fakturą kosztową"), QStringLiteral("Faktura kosztowa..."), QStringLiteral("Usuń powiązanie")}},
        {"lbFakturaSprzedazy", edytor.pmSprzedaz,
         {QStringLiteral("Powiąż z fakturą sprzedaży"), QStringLiteral("Faktura sprzedaży..."), QStringLiteral("Usuń powiązanie")}},
        {"lbWiecejKsiegowania", edytor.pmKsiegowanie,
         {QStringLiteral("Przygotuj dowód wewnętrzny"), QStringLiteral("Zassij do Książki"), QStringLiteral("Drukuj wykaz odpisów")}},
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.etykieta);
        ASSERT_NE(m.menu, nullptr);
        EXPECT_EQ(okMenu(m.menu), m.pozycje);
        auto* l = edytor.findChild<TwoxClickableLabel*>(QString::fromLatin1(m.etykieta));
        ASSERT_NE(l, nullptr);
        // Compares pointers: the label must open this very menu, not another one with equal
        // entries.
        EXPECT_EQ(l->DropDownMenu(), m.menu);
    }
    EXPECT_EQ(edytor.sgKsiegowanie->PopupMenu, edytor.pmKsiegowanie);

    // without a linked document each editor and unlink entry says so and changes nothing
    const struct {
        QMenu* menu;
        const char* pozycja;
        const char* komunikat;
    } bezFaktury[] = {
        {edytor.pmZakup, "Faktura kosztowa...", "Nie ma faktury zakupowej."},
        {edytor.pmSprzedaz, "Faktura sprzedaży...", "Nie ma faktury sprzedaży."},
        {edytor.pmZakup, "Usuń powiązanie", "Środek trwały nie jest powiązany z fakturą zakupową."},
        {edytor.pmSprzedaz, "Usuń powiązanie", "Środek trwały nie jest powiązany z fakturą sprzedaży."},
    };
    // The four messages differ, so a message left over from the row before cannot make the next
    // row pass.
    for (const auto& b : bezFaktury) {
        QAction* a = okPozycja(b.menu, QString::fromUtf8(b.pozycja));
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(ostatni(), QString::fromUtf8(b.komunikat));
    }

    // the booking menu makes the month's voucher as the link does: a month before acceptance has none
    edytor.pcStrony->setCurrentIndex(4);
    edytor.belkaKsiegowania->UstawOkres(Dzien(2025, 1, 1), Dzien(2025, 12, 31));
    // Data rows follow the fixed ones, January first, so offset 2 is March. The asset is accepted
    // on 15 December 2025 and its write-offs start the month after, which leaves March 2025
    // without one.
    edytor.sgKsiegowanie->SetRow(edytor.sgKsiegowanie->FixedRows() + 2);   // March 2025
    ASSERT_EQ(edytor.WybranyMiesiac(), 3);
    okPozycja(edytor.pmKsiegowanie, QStringLiteral("Przygotuj dowód wewnętrzny"))->trigger();
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Nie ma odpisu za ten miesiąc."))) << ostatni().toStdString();

    // every page with a report has its link
    for (const char* link : {"lbRaportZakupu", "lbRaportPrzyjecia", "lbRaportAmortyzacji", "lbRaportSprzedazy", "lbRaportLikwidacji",
                             "lbRaportWyniku"})
        EXPECT_NE(edytor.findChild<TwoxClickableLabel*>(QString::fromLatin1(link)), nullptr) << link;
}

// "Numer KST" is picked from the KST classes and both KSeF numbers are checked as KSeF invoice
// numbers, on the pages as the editor builds them.
TEST_F(OknoSrodkaTest, TheKstNumberIsPickedFromTheClassesAndKsefNumbersAreChecked)
{
    // The classes have to be in place before the editor builds its pages. The second table, with
    // the rates, stays empty because only the classes are looked at here.
    UstawTabeleKST(TTabelaKST::ZBajtow("491=Zestawy komputerowe\r\n741=Samochody osobowe\r\n"), TTabelaKST());
    std::unique_ptr<TSrodekTrwaly> s(srodek("12000", "20", Dzien(2025, 12, 15)));
    TeSrodekTrwaly edytor;
    edytor.Ustaw(s.get());
    edytor.show();
    // Finds a grid row by the name of its property. A row may give no property object, so each
    // pointer is tested before its name is read.
    const auto wiersz = [](TwoxPropGrid* g, const QString& pole) -> TPS* {
        for (int i = 0; i < g->Count(); ++i)
            if (TPS* p = g->GetPS(i); p && p->PropName() == pole)
                return p;
        return nullptr;
    };
    // A dynamic_cast of nullptr is nullptr again, so the assertion below catches both a missing
    // row and a row of another kind.
    auto* kst = dynamic_cast<TPS_Slownik*>(wiersz(edytor.pgSrodek, QStringLiteral("NumerKST")));
    ASSERT_NE(kst, nullptr) << "Numer KST is a pick list";
    auto* lista = dynamic_cast<TKlasyfikacja*>(kst->Slownik());
    ASSERT_NE(lista, nullptr);
    EXPECT_GE(lista->ListaSlownika()->IndexOf(QStringLiteral("741=Samochody osobowe")), 0);
    const struct {
        TwoxPropGrid* g;
        const char* pole;
    } ksef[] = {{edytor.pgZakup, "NumerFakturyZakupuKSEF"}, {edytor.pgSprzedaz, "NumerFaSprzedazyKSEF"}};
    for (const auto& c : ksef) {
        SCOPED_TRACE(c.pole);
        TPS* p = wiersz(c.g, QString::fromLatin1(c.pole));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Algo(), int(algoFakturaKSEF));
    }
    // The tables are shared by the whole program and must not reach the next test. When an
    // assertion above leaves early, the fixture's TearDown drops them instead.
    ZapomnijTabeleKST();
}

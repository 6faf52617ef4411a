// Costed procedures: materials with their overhead, labour and its hourly rate, general costs,
// prices fixed or derived, availability from stock, and the insertion into a document as one
// service line or as every line times the multiplicity.
#include "MagazynFixture.h"

#include "OdpowiedziOkien.h"
#include "ScriptedMessages.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxPozycjazReki.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"
#include "shell/woxModuly.h"
#include "shell/woxSlowniki.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeProcedury.h"
#include "warehouse/woxDef_Procedury.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Checks the costing of TProcedura, its insertion into documents and its windows. The tests build
// procedures from lines made by pozycja and compare the derived amounts with worked figures;
// odpowiedz stands in for the insertion box by filling its fields through the global
// EdycjaProstaHook. The window tests open the real editor and answer its questions from the
// ScriptedMessages queue, so answers have to be queued before the action that asks. Hooks and
// stores are global and outlive a test, which is why TearDown clears the hook and deletes the
// procedure store before the base fixture shuts down.
class ProceduraTest : public MagazynTest {
protected:
    void TearDown() override
    {
        // The hook's lambda holds a pointer to this fixture, so it must not outlive the test.
        EdycjaProstaHook = nullptr;
        delete BazaX1WgNumeru(BazaProcedurNumer);
        MagazynTest::TearDown();
    }

    // The name follows the usluga flag, "Robota" for labour and "Materiał" for goods, and the
    // deletion test tells the lines apart by it. The line is handed to the procedure and is not
    // deleted here.
    TTowar* pozycja(TProcedura& p, const char* ilosc, const char* cena, bool usluga, TTowar* magazyn = nullptr)
    {
        auto* t = new TTowar(0, &p);
        t->SetNazwa(usluga ? QStringLiteral("Robota") : QStringLiteral("Materiał"));
        t->SetUsluga(usluga);
        t->SetIlosc(Ilo(ilosc));
        t->SetCena(Ilo(cena));
        // With a link, the line's stock and price can be taken from the goods item; without one
        // the line stands on its own price and sets no limit on availability.
        if (magazyn)
            t->SetGUID_Magazynu(magazyn->sGUID());
        p.DodajPozycje(t);
        return t;
    }

    // The insertion box answered with the tick "one line" and the multiplicity.
    void odpowiedz(bool jednaPozycja, int ile, bool ok = true)
    {
        // The answers are captured by value because the hook runs long after odpowiedz has
        // returned; the title and labels go back through this. Returning false plays the cancelled
        // box.
        EdycjaProstaHook = [this, jednaPozycja, ile, ok](const QString& tytul, QVector<TPoleEdycji>& pola) {
            tytulOkna = tytul;
            // Labels of an earlier box are dropped, since the insertion test compares the whole
            // list after each of its cases.
            etykiety.clear();
            for (const auto& p : pola)
                etykiety << p.Etykieta;
            // Fields are addressed by position: 1 is the "one line" tick and 2 the multiplicity,
            // while field 0, the name, keeps the proposed value. The label check in
            // WstawienieDoDokumentu guards this order.
            pola[1].Wartosc = jednaPozycja;
            pola[2].Wartosc = ile;
            return ok;
        };
    }
    // What the last insertion box showed, kept so that a test can check it after the call.
    QString tytulOkna;
    QStringList etykiety;
};

TEST_F(ProceduraTest, Wycena)
{
    // One row holds a setup and the nine amounts expected from it; an empty Currency stands for
    // zero.
    struct Przypadek {
        const char* opis;
        std::function<void(TProcedura&)> ustaw;
        Currency materialyCzyste, materialy, robocizna, stawka, kosztyOgolne, koszt, netto, brutto, marzaProc;
    };
    const Przypadek przypadki[] = {
        {"nothing", [](TProcedura&) {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {"fixed gross 123,00 at 23 %", [](TProcedura& p) { p.Set_CenaBrutto(Ilo("123")); }, {}, {}, {}, {}, {}, {},
         Ilo("100"), Ilo("123"), {}},
        {"fixed net 100,00", [](TProcedura& p) { p.Set_CenaNetto(Ilo("100")); }, {}, {}, {}, {}, {}, {}, Ilo("100"),
         Ilo("123"), {}},
        {"labour 100,00 over 4 h", [this](TProcedura& p) {
             // Labour is 2 × 50 = 100, and over 4 hours that gives a rate of 25. No price is
             // fixed, so the net price equals the cost of 100 and the gross is 123.
             pozycja(p, "2", "50", true);
             p.SetRoboczogodzin(Ilo("4"));
         }, {}, {}, Ilo("100"), Ilo("25"), {}, Ilo("100"), Ilo("100"), Ilo("123"), {}},
        {"materials 200,00 + 10 %, overheads 5 % with labour 100,00", [this](TProcedura& p) {
             // Materials are 4 × 50 = 200, or 220 with the 10 % overhead. General costs are 5 % of
             // 220 + 100, which is 16, so the cost and net price are 336 and the gross 336 × 1.23
             // = 413.28. The margin is (336 − 200) / 200 = 68 %, counted over the materials
             // without their overhead.
             pozycja(p, "4", "50", false);
             pozycja(p, "1", "100", true);
             p.SetNormaliaProc(Ilo("10"));
             p.SetKosztyOgolneProc(Ilo("5"));
         }, Ilo("200"), Ilo("220"), Ilo("100"), {}, Ilo("16"), Ilo("336"), Ilo("336"), Ilo("413.28"), Ilo("68")},
    };
    for (const auto& c : przypadki) {
        TProcedura p;
        c.ustaw(p);
        EXPECT_EQ(p.MaterialyCzyste(), c.materialyCzyste) << c.opis;
        EXPECT_EQ(p.Materialy(), c.materialy) << c.opis;
        EXPECT_EQ(p.Robocizna(), c.robocizna) << c.opis;
        // The last row has labour but no hours, and its rate is expected to be 0 instead of a
        // division by zero.
        EXPECT_EQ(p.StawkaRobocizny(), c.stawka) << c.opis;
        EXPECT_EQ(p.KosztyOgolne(), c.kosztyOgolne) << c.opis;
        EXPECT_EQ(p.Koszt(), c.koszt) << c.opis;
        // A fixed net or gross price wins over the cost; without one the net price is the cost
        // itself.
        EXPECT_EQ(p.CenaNetto(), c.netto) << c.opis;
        EXPECT_EQ(p.CenaBrutto(), c.brutto) << c.opis;
        // With no materials there is nothing to count the percentage from, so the first four rows
        // expect 0.
        EXPECT_EQ(p.MarzaProc(), c.marzaProc) << c.opis;
    }
}

TEST_F(ProceduraTest, ZyskIDostepnosc)
{
    TTowar* olej = towar(QStringLiteral("Olej"), "5");
    olej->SetCena(Ilo("30"));
    TTowar* filtr = towar(QStringLiteral("Filtr"), "12");
    // Availability is the smallest stock-to-need ratio among the linked materials, times the
    // multiplier, where a multiplier of 0 counts as 1. Row one gives 5 / 2 = 2.5; row two takes
    // the smaller of 5 / 2 and 12 / 3 and doubles it to 5. The last row shows that the "always"
    // flag changes the yes-or-no answer and leaves the number at 0.
    const struct {
        const char* opis;
        const char *iloscOleju, *iloscFiltra, *mnoznik;
        bool zawsze;
        Currency dostepnosc;
        bool dostepna;
    } przypadki[] = {
        {"2 needed of 5", "2", nullptr, "0", false, Ilo("2.5"), true},
        {"the smallest ratio, times the multiplier", "2", "3", "2", false, Ilo("5"), true},
        {"a quantity of 0 makes it 0", "0", "1", "0", false, Currency(), false},
        {"always available", "0", nullptr, "0", true, Currency(), true},
    };
    for (const auto& c : przypadki) {
        TProcedura p;
        pozycja(p, c.iloscOleju, "10", false, olej);
        // A null quantity in the table means the procedure has no filter line at all, which
        // differs from a line with quantity 0.
        if (c.iloscFiltra)
            pozycja(p, c.iloscFiltra, "10", false, filtr);
        // Labour has no stock behind it and must not lower the result.
        pozycja(p, "1", "80", true);
        pozycja(p, "1", "99", false);   // without a link: no ratio
        p.Set_Mnoznik(Ilo(c.mnoznik));
        p.SetZawszeDostepna(c.zawsze);
        EXPECT_EQ(p.Dostepnosc(), c.dostepnosc) << c.opis;
        EXPECT_EQ(p.Dostepna(), c.dostepna) << c.opis;
    }

    // materials at the warehouse price: 2 × 30,00 + 99,00
    TProcedura p;
    // The line's own price of 10 is passed over in favour of the linked item's 30; the unlinked
    // line below keeps its 99.
    pozycja(p, "2", "10", false, olej);
    pozycja(p, "1", "99", false);
    pozycja(p, "2", "50", true);
    // The fixed net price makes the margin 300 − 159 = 141, with labour left out of it.
    p.Set_CenaNetto(Ilo("300"));
    // The multiplier raises the income but not the cost: 2 × 300 − (159 + 100) = 341, and 341 /
    // 600 gives 56.83 %.
    p.Set_Mnoznik(Ilo("2"));
    EXPECT_EQ(p.MaterialyCzyste(), Ilo("159"));
    EXPECT_EQ(p.MarzaNetto(), Ilo("141"));
    EXPECT_EQ(p.Zysk(), Ilo("341")) << "600,00 for two units less the cost of 259,00";
    EXPECT_EQ(p.ZyskownoscProc(), Ilo("56.83"));
}

TEST_F(ProceduraTest, WstawienieDoDokumentu)
{
    // This document stays empty until the end, where the cancelled box must leave it so.
    auto dok = dokument();
    TProcedura p;
    p.SetNazwa(QStringLiteral("Wymiana oleju"));
    p.Setjm(QStringLiteral("usł."));
    p.SetUsluga(true);
    p.Set_CenaNetto(Ilo("100"));
    // Mnoznik counts in the one-line form, 2 × 3 = 6 units. In the line-by-line form the
    // quantities are multiplied by the box's 3 alone, so 1.5 becomes 4.5 and 4 becomes 12.
    p.Set_Mnoznik(Ilo("2"));
    pozycja(p, "1.5", "40", true);
    pozycja(p, "4", "30", false);

    const struct {
        const char* opis;
        bool jedna, brutto;
        QList<QPair<Currency, Currency>> linie;   // quantity, price
    } przypadki[] = {
        {"one line of Mnoznik × 3", true, false, {{Ilo("6"), Ilo("100")}}},
        {"one line at the gross price of a gross document", true, true, {{Ilo("6"), Ilo("123")}}},
        {"every line tripled", false, false, {{Ilo("4.5"), Ilo("40")}, {Ilo("12"), Ilo("30")}}},
    };
    for (const auto& c : przypadki) {
        auto d = dokument();
        // The flag has to be set before the insertion, because it decides whether the single line
        // gets the net price of 100 or the gross 123.
        d->SetWgCenBrutto(c.brutto);
        odpowiedz(c.jedna, 3);
        p.WstawDoDokumentu(d->Pozycje());
        EXPECT_EQ(tytulOkna, QStringLiteral("Wstaw procedurę"));
        EXPECT_EQ(etykiety, (QStringList{QStringLiteral("Nazwa procedury"), QStringLiteral("Wstaw jednopozycyjnie jako usługę"),
                                         QStringLiteral("#Wielokrotność")}));
        ASSERT_EQ(d->IlePozycji(), c.linie.size()) << c.opis;
        for (int i = 0; i < c.linie.size(); ++i) {
            TTowar* t = d->Pozycja(i);
            EXPECT_EQ(t->Ilosc(), c.linie[i].first) << c.opis << " " << i;
            EXPECT_EQ(t->Cena(), c.linie[i].second) << c.opis << " " << i;
            // Both forms leave the procedure's GUID on their lines, and NazwaProcedury later finds
            // the name through it.
            EXPECT_EQ(t->GUID_Procedury(), p.sGUID()) << c.opis;
        }
        // The name, unit and service flag of the procedure pass to the single line; in the other
        // form the lines come from the procedure's own items.
        if (c.jedna) {
            EXPECT_EQ(d->Pozycja(0)->Nazwa(), QStringLiteral("Wymiana oleju"));
            EXPECT_TRUE(d->Pozycja(0)->Usluga());
            EXPECT_EQ(d->Pozycja(0)->jm(), QStringLiteral("usł."));
        }
    }

    // a cancelled box adds nothing; a list without its document is refused
    odpowiedz(true, 1, false);
    p.WstawDoDokumentu(dok->Pozycje());
    EXPECT_EQ(dok->IlePozycji(), 0);
    // WstawDoDokumentu gets a list and has to reach the document through it, so a list that
    // belongs to no document is refused with a message.
    TwoxInnerList bezDokumentu;
    EXPECT_THROW(p.WstawDoDokumentu(&bezDokumentu), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie mogę wstawić procedury."))) << ostatniKomunikat().toStdString();
}

TEST_F(ProceduraTest, ListaIWyborZBazy)
{
    auto* a = new TProcedura;
    a->SetNazwa(QStringLiteral("Przegląd"));
    a->Set_CenaNetto(Ilo("100"));
    BazaProcedur()->AddItem(a);
    auto* b = new TProcedura;
    b->SetNazwa(QStringLiteral("Usunięta"));
    BazaProcedur()->AddItem(b);
    // The record is flagged after it was stored, so the listing itself has to leave it out.
    b->SetUsuniety(true);
    QStringList teksty;
    QList<TProcedura*> procedury;
    // The two lists run in parallel: the text at an index describes the procedure at the same
    // index.
    TProcedura::ListaProcedur(teksty, procedury);
    ASSERT_EQ(procedury, QList<TProcedura*>{a});
    EXPECT_EQ(teksty.first(), QStringLiteral("Przegląd · ") + MoneyText(true, Ilo("100")) + QStringLiteral(" · ") +
                                  MoneyText(true, Ilo("123")));

    // picking it inserts into a document through the hook the documents' windows use
    TPickHook przed = PickHook;
    // The stub accepts the choice when the title, the prompt and the single row are as expected;
    // otherwise nothing is chosen and the insertion below fails.
    PickHook = [](const QStringList& linie, int, const QString& tytul, const QString& info) {
        TPickResult w;
        w.Chosen = tytul == QStringLiteral("Procedura") && info == QStringLiteral("Wybierz procedurę") && linie.size() == 1;
        w.Index = 0;
        return w;
    };
    // Two boxes follow one another here, the pick list and then the insertion box, and both need
    // their answer prepared.
    odpowiedz(true, 1);
    auto d = dokument();
    ASSERT_TRUE(PozycjeHooks.WstawProcedure);
    EXPECT_TRUE(PozycjeHooks.WstawProcedure(*d));
    EXPECT_EQ(d->IlePozycji(), 1);
    // the line names the procedure it came from; a procedure gone from the store names nothing
    EXPECT_EQ(d->Pozycja(0)->NazwaProcedury(), QStringLiteral("Przegląd"));
    // The name is looked up in the store when asked for, so a GUID matching no procedure gives an
    // empty text.
    d->Pozycja(0)->SetGUID_Procedury(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    EXPECT_EQ(d->Pozycja(0)->NazwaProcedury(), QString());
    // TearDown resets EdycjaProstaHook but not this hook, so the earlier value is put back here.
    PickHook = przed;
}

// The procedure list and the procedure editor carry their popups: Ctrl+N for a new procedure on
// the list's grid, Ins and F3 for a line anywhere in the editor.
TEST_F(ProceduraTest, PopupyListyIEdytora)
{
    // Renders an action as "text|shortcut", skipping separators. The portable form keeps key names
    // independent of the platform and language; an action without a shortcut ends with the bar.
    const auto pozycje = [](QMenu* pm) {
        QStringList l;
        for (QAction* a : pm->actions())
            if (!a->isSeparator())
                l << a->text() + QLatin1Char('|') + a->shortcut().toString(QKeySequence::PortableText);
        return l;
    };
    TeProcedury lista;
    ASSERT_NE(lista.pm, nullptr);
    EXPECT_EQ(lista.sg->PopupMenu, lista.pm);
    EXPECT_EQ(pozycje(lista.pm), (QStringList{QStringLiteral("Nowa procedura...|Ctrl+N"), QStringLiteral("Edycja|"),
                                              QStringLiteral("Drukuj|"), QStringLiteral("Drukuj wykaz|")}));
    TProcedura p;
    TeProcedura edytor(p);
    ASSERT_NE(edytor.pm, nullptr);
    EXPECT_EQ(edytor.sg->PopupMenu, edytor.pm);
    // the grid adds its own object and table items around the editor's
    const QStringList wlasne{QStringLiteral("Towar z ręki|Ins"), QStringLiteral("Wstaw z magazynu|F3"), QStringLiteral("Zmień|")};
    const QStringList jest = pozycje(edytor.pm);
    // The three items must stand together and in this order, wherever the grid has placed them
    // among its own.
    const qsizetype od = jest.indexOf(wlasne.first());
    ASSERT_GE(od, 0) << jest.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(jest.mid(od, wlasne.size()), wlasne);
    // Sitting in a popup is not enough for a shortcut to work while the popup is closed; the
    // action has to be added to the window as well.
    for (QAction* a : edytor.pm->actions())
        if (a->text() == QStringLiteral("Towar z ręki") || a->text() == QStringLiteral("Wstaw z magazynu"))
            EXPECT_TRUE(edytor.actions().contains(a)) << a->text().toStdString() << " is heard in the whole window";
}

// The editor's hint says "Naciśnij DEL aby usunąć.": Del on the lines grid (and "Usuń" of its
// popup) takes the selected lines out of the procedure after the question, and "Nie" keeps
// them; the costing follows the lines left. The editor is opened as the program opens it.
TEST_F(ProceduraTest, DelUsuwaZaznaczoneLinieProcedury)
{
    // The cost starts at 2 × 15 + 50 = 80 and falls to 50 once the material is gone.
    const struct {
        const char* opis;
        bool zgoda;
        QStringList zostaja;
        const char* koszt;
    } przypadki[] = {
        {"Tak: the material goes", true, {QStringLiteral("Robota")}, "50"},
        {"Nie: both stay", false, {QStringLiteral("Materiał"), QStringLiteral("Robota")}, "80"},
    };
    // EdytujProsto opens the editor through this registration.
    ZarejestrujOknaProcedur();
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        auto* p = new TProcedura;
        p->SetNazwa(QStringLiteral("Przegląd"));
        BazaProcedur()->AddItem(p);
        pozycja(*p, "2", "15", false);
        pozycja(*p, "1", "50", true);
        ASSERT_EQ(p->Koszt(), Ilo("80"));
        // Filled in while the editor is open and checked after it has closed.
        QStringList podpowiedz;
        bool wPopupie = false;
        // Messages of the previous case are dropped so that the count of questions below belongs
        // to this one.
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({c.zgoda});
        {
            // The callback is set up before EdytujProsto because it has to work on the editor
            // while that call is still running. A failed ASSERT in it leaves the callback, not the
            // test.
            OdpowiedziOkien odp({[&](QWidget* w) {
                auto* e = qobject_cast<TeProcedura*>(w);
                ASSERT_NE(e, nullptr);
                podpowiedz = e->sg->toolTip().split(QLatin1Char('\n'));
                for (QAction* a : e->pm->actions())
                    wPopupie = wPopupie || (a->text() == QStringLiteral("Usuń") && a->shortcut() == QKeySequence(Qt::Key_Delete));
                e->sg->FocusCell(1, 1, true);
                ASSERT_EQ(e->sg->CurrentObject(), p->Pozycja(0));
                // Qt matches window shortcuts for the active window, so the window is activated
                // and the grid focused before the key is sent.
                e->activateWindow();
                e->sg->setFocus();
                QTest::keyClick(e->sg, Qt::Key_Delete);
                EXPECT_EQ(e->sg->DataRowCount(), int(c.zostaja.size()));
                e->bOK->click();
            }});
            EXPECT_TRUE(p->EdytujProsto());
            EXPECT_EQ(odp.Pozostalo(), 0);
        }
        EXPECT_TRUE(podpowiedz.contains(QStringLiteral("Naciśnij DEL aby usunąć.")));
        EXPECT_TRUE(wPopupie);
        QStringList pytania;
        // Other kinds of message are ignored; one question is expected whether the answer is yes
        // or no.
        for (const auto& m : ScriptedMessages::instance().shown)
            if (m.kind == platform::MessageKind::Question)
                pytania << m.text;
        EXPECT_EQ(pytania.size(), 1) << pytania.join(QLatin1Char('|')).toStdString();
        // The lines are read from the procedure and not from the grid, which shows that the
        // deletion reached the object.
        QStringList linie;
        for (int i = 0; i < p->IlePozycji(); ++i)
            linie << p->Pozycja(i)->Nazwa();
        EXPECT_EQ(linie, c.zostaja);
        EXPECT_EQ(p->Koszt(), Ilo(c.koszt));
    }
}

TEST_F(ProceduraTest, SzczegolySlownikiICzytnikZPrzyciskiem)
{
    // The details tab takes the group, unit and GTU from their dictionaries and the CN from the
    // classification; the barcode edit has its button and its "Wstaw" popup.
    UtworzSlowniki();
    // Frees the dictionaries on every way out of the test, a failed ASSERT included. It is
    // declared before the editor and so destroyed after it, while the editor's rows still refer to
    // the dictionaries.
    struct Zwolnij {
        ~Zwolnij() { ZwolnijSlowniki(); }
    } zwolnij;
    TProcedura p;
    TeProcedura edytor(p);
    edytor.show();
    edytor.pc->setCurrentIndex(1);
    // Returns null both for a missing row and for a row that has no dictionary.
    auto slownik = [&edytor](const char* wiersz) -> T_Slownik* {
        for (int i = 0; i < edytor.szczegoly->Count(); ++i)
            if (edytor.szczegoly->GetPS(i)->DisplayName() == QString::fromUtf8(wiersz))
                if (auto* s = dynamic_cast<TPS_Slownik*>(edytor.szczegoly->GetPS(i)))
                    return s->Slownik();
        return nullptr;
    };
    const struct {
        const char* wiersz;
        T_Slownik* ma;
    } przypadki[] = {
        {"Grupa", SlownikWgNazwy(QStringLiteral("Towary-Grupy"))},
        {"Jm", SlownikWgNazwy(QStringLiteral("Towary-JM"))},
        {"Klasyfikacja CN", KlasyfikacjaCN()},
        {"Kod GTU", SlownikGTU()},
    };
    for (const auto& c : przypadki) {
        // Checked apart from the equality below, which would also hold if both pointers were null.
        EXPECT_NE(slownik(c.wiersz), nullptr) << c.wiersz;
        EXPECT_EQ(slownik(c.wiersz), c.ma) << c.wiersz;
    }
    EXPECT_TRUE(edytor.eCzytnik->Button());
    ASSERT_NE(edytor.pmCzytnik, nullptr);
    ASSERT_EQ(edytor.pmCzytnik->actions().size(), 1);
    EXPECT_EQ(edytor.pmCzytnik->actions().first()->text(), QStringLiteral("Wstaw"));
    EXPECT_TRUE(OpisKlasyOkna(QStringLiteral("TeProcedury")).startsWith(QStringLiteral("Procedury złożone. Tworzenie procedur")));
    EXPECT_TRUE(OpisKlasyOkna(QStringLiteral("TeProcedura")).startsWith(QStringLiteral("Edycja procedury.")));
}

} // namespace

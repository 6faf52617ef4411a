// The warehouse module and the WZ/PZ window offscreen: a line from the barcode field with its
// movement, numbering and the acceptance question, an MM taking its issuer as recipient, the
// module's rows and lower grid, an invoice made to a WZ and the refusals of "Faktura do WZ".
#include "MagazynFixture.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "store/woxBazaX1.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxGrid.h"
#include "ui/woxEdit.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxcolorbutton.h"
#include "printing/ui/woxTabela.h"
#include "warehouse/ui/TeMagazyn.h"
#include "warehouse/ui/TeSpisy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/woxDokumentyDoFaktur.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class MagazynModulTest : public MagazynTest {
protected:
    void TearDown() override
    {
        TeWzPz::CenaIIloscSkanu = nullptr;
        OknaMagazynuHooks.TabelaDokumentu = nullptr;
        MagazynTest::TearDown();
    }

    TTowar* zEAN(const QString& nazwa, const QString& ean, const char* start)
    {
        TTowar* t = towar(nazwa, start);
        t->SetEAN(ean);
        t->SetCena(Ilo("20"));
        return t;
    }

    // A document of the class stored in the warehouse store with one line of the item.
    TFaMagazynowa* zapisany(const TwoxClass& cls, TTowar* t, const char* ilosc, const QString& numer)
    {
        auto* d = dynamic_cast<TFaMagazynowa*>(cls.Create(0, nullptr));
        d->SetNumer(numer);
        if (t)
            linia(*d, t, ilosc, "5");
        BazaMagazynu()->AddItem(d);
        return d;
    }
};

TEST_F(MagazynModulTest, CzytnikDodajeLinieZCenaIIlosciaIRuchem)
{
    const struct {
        const TwoxClass* klasa;
        const char* ruch;
        const char* ean;
    } przypadki[] = {{&TWZ::StaticClass(), "-3", "5901234123457"}, {&TPZ::StaticClass(), "3", "5900000000017"}};
    for (const auto& p : przypadki) {
        TTowar* mlotek = zEAN(QStringLiteral("Młotek"), QString::fromLatin1(p.ean), "10");
        std::unique_ptr<TFaMagazynowa> dok(dynamic_cast<TFaMagazynowa*>(p.klasa->Create(0, nullptr)));
        QString pytanyO;
        Currency domyslnaCena, domyslnaIlosc;
        TeWzPz::CenaIIloscSkanu = [&](TTowar& t, Currency& cena, Currency& ilosc) {
            pytanyO = t.Nazwa();
            domyslnaCena = cena;
            domyslnaIlosc = ilosc;
            cena = Ilo("7.5");
            ilosc = Ilo("3");
            return true;
        };
        {
            TeWzPz okno(*dok);
            okno.show();
            EXPECT_TRUE(okno.eCzytnik->isVisible()) << "a new document scans codes";
            okno.eCzytnik->setText(QString::fromLatin1(p.ean));
            okno.CzytnikEnter();
            EXPECT_TRUE(okno.eCzytnik->text().isEmpty());
            EXPECT_EQ(pytanyO, QStringLiteral("Młotek"));
            EXPECT_EQ(domyslnaCena, Ilo("20"));
            EXPECT_EQ(domyslnaIlosc, Ilo("1"));
            ASSERT_EQ(dok->IlePozycji(), 1) << p.klasa->Name().toStdString();
            EXPECT_EQ(dok->Pozycja(0)->Cena(), Ilo("7.5"));
            EXPECT_EQ(dok->Pozycja(0)->Ilosc(), Ilo("3"));
            EXPECT_EQ(dok->Pozycja(0)->GUID_Magazynu(), mlotek->sGUID());
            EXPECT_EQ(ruchy(mlotek->sGUID()), QList<Currency>{Ilo(p.ruch)});
            EXPECT_FALSE(okno.lbSuma->text().isEmpty());
            // a refused dialog adds nothing
            TeWzPz::CenaIIloscSkanu = [](TTowar&, Currency&, Currency&) { return false; };
            okno.eCzytnik->setText(QString::fromLatin1(p.ean));
            okno.CzytnikEnter();
            EXPECT_EQ(dok->IlePozycji(), 1);
        }
    }
}

TEST_F(MagazynModulTest, AkceptacjaNumerujePytaIOdswiezaNumer)
{
    std::unique_ptr<TFaMagazynowa> wz(new TWZ());
    TeWzPz okno(*wz);
    okno.show();
    const QString kolejny = wz->GetKolejnyNumer();
    ASSERT_FALSE(kolejny.isEmpty());
    EXPECT_TRUE(okno.windowTitle().endsWith(QStringLiteral(" · ") + kolejny)) << okno.windowTitle().toStdString();
    // an empty WZ fails the check: "Nie" keeps the window open, the number is already taken
    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(okno.Akceptuj());
    EXPECT_EQ(wz->Numer(), kolejny);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Czy na pewno chcesz zaakceptować ten dokument?")))
        << ostatniKomunikat().toStdString();
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(okno.Akceptuj());
    EXPECT_EQ(wz->Numer(), kolejny) << "no other WZ was stored meanwhile";

    // a stored document shows its number row, no barcode field, and the series' next number
    TFaMagazynowa* stary = zapisany(TWZ::StaticClass(), nullptr, "1", QStringLiteral("WZ 7/2026"));
    TeWzPz okno2(*stary);
    okno2.show();
    EXPECT_FALSE(okno2.eCzytnik->isVisible());
    EXPECT_FALSE(okno2.windowTitle().endsWith(QStringLiteral("WZ 7/2026"))) << okno2.windowTitle().toStdString();
    EXPECT_TRUE(okno2.windowTitle().endsWith(stary->GetKolejnyNumer()));
}

TEST_F(MagazynModulTest, MMUkrywaNabywceIBierzeWystawceZaOdbiorce)
{
    std::unique_ptr<TMMka> mm(new TMMka());
    mm->Sprzedawca()->SetFirma(QStringLiteral("Hurtownia Nowak"));
    TeWzPz okno(*mm);
    okno.show();
    EXPECT_FALSE(okno.pNabywca->isVisible());
    EXPECT_FALSE(okno.pOdbiorca->isVisible());
    ScriptedMessages::instance().answer({true, true});
    ASSERT_TRUE(okno.Akceptuj());
    EXPECT_EQ(mm->Nabywca()->Nazwa(), QStringLiteral("Hurtownia Nowak"));
    // goods by hand are refused for an MM
    ScriptedMessages::instance().clear();
    EXPECT_THROW(okno.DopiszDoMagazynuClick(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Opcja dodania z ręki nie jest dostępna dla dokumentu typu MM."));
}

TEST_F(MagazynModulTest, ModulPokazujeRodzajeFakturyIPozycje)
{
    TTowar* t = towar(QStringLiteral("Wiertarka"), "10");
    TFaMagazynowa* wz = zapisany(TWZ::StaticClass(), t, "2", QStringLiteral("WZ 1/2026"));
    zapisany(TPZ::StaticClass(), t, "4", QStringLiteral("PZ 1/2026"));
    zapisany(TMMka::StaticClass(), nullptr, "1", QStringLiteral("MM 1/2026"));
    TeMagazyn okno;
    okno.show();
    ASSERT_EQ(okno.sg->DataRowCount(), 3);
    QStringList rodzaje;
    for (int r = 1; r <= 3; ++r)
        rodzaje << okno.sg->GetCellText(1, r, true);
    rodzaje.sort();
    EXPECT_EQ(rodzaje, (QStringList{QStringLiteral("MM"), QStringLiteral("PZ"), QStringLiteral("WZ")}));

    // an invoice made to the WZ: the WZ shows its number and date in "faktura" and "z dnia"
    const TDateTime termin = wz->DataWystawienia() + 21;
    wz->SetTerminPlatnosci(termin);
    wz->SetFormaPlatnosci(QStringLiteral("przelew"));
    wz->SetNrObcegoDokumentu(QStringLiteral("ZK 7/2026"));
    std::unique_ptr<TFaktura> f(FakturaZWZ(*wz));
    EXPECT_EQ(f->GUID_WzPz(), wz->sGUID());
    // the WZ's payment terms and its buyer's reference go over; the invoice gets its own number
    EXPECT_EQ(f->TerminPlatnosci(), termin);
    EXPECT_EQ(f->FormaPlatnosci(), QStringLiteral("przelew"));
    EXPECT_EQ(f->NrObcegoDokumentu(), QStringLiteral("ZK 7/2026"));
    EXPECT_TRUE(f->Numer().isEmpty());
    ASSERT_EQ(f->IlePozycji(), 1);
    EXPECT_EQ(f->Pozycja(0)->GUID_Magazynu(), t->sGUID());
    EXPECT_EQ(f->KierunekMagazynowy(), 0) << "the WZ keeps the stock effect";
    f->SetNumer(QStringLiteral("FV 5/2026"));
    TFaktura* zapisana = f.release();
    BazaFaktur()->AddItem(zapisana);
    EXPECT_EQ(ruchy(t->sGUID()).size(), 2) << "the invoice's line moved no stock";
    ZapiszFaktureWDokumencie(*wz, *zapisana);
    okno.Refill();
    for (int r = 1; r <= 3; ++r)
        if (okno.sg->GetCellText(1, r, true) == QStringLiteral("WZ")) {
            EXPECT_EQ(okno.sg->GetCellText(10, r, true), QStringLiteral("FV 5/2026"));
            EXPECT_FALSE(okno.sg->GetCellText(11, r, true).isEmpty());
            okno.sg->SelectObject(wz);
        }
    // "Faktura do WZ" on an invoiced WZ names it in parentheses
    ScriptedMessages::instance().clear();
    EXPECT_THROW(okno.FakturaDoWZ(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Do tego dokumentu (WZ 1/2026) wystawiono już fakturę."));
    // the lines of the selected WZ in "Szczegóły"
    okno.pcDolny->setCurrentWidget(okno.sgDolny);
    okno.PokazDolny();
    ASSERT_EQ(okno.sgDolny->DataRowCount(), 1);
    EXPECT_EQ(okno.sgDolny->GetCellText(6, 1, true), QStringLiteral("Wiertarka"));
    // on a PZ row the class check refuses
    for (int r = 1; r <= 3; ++r)
        if (okno.sg->GetCellText(1, r, true) == QStringLiteral("PZ"))
            okno.sg->SelectObject(okno.sg->GetObject(r));
    ScriptedMessages::instance().clear();
    EXPECT_THROW(okno.FakturaDoWZ(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Funkcja wymaga"))) << ostatniKomunikat().toStdString();
    // JPK_MAG with every date shown is refused
    ScriptedMessages::instance().clear();
    EXPECT_THROW(okno.EksportJPK(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Konieczne jest wybranie okresu dat!"));
}

// The module's list and the stocktaking list carry the grid panel (print, PDF, send, list,
// more) bound to their grid and its popup, in a row of its own right above the grid.
TEST_F(MagazynModulTest, ListyMajaPanelGridaNadTabela)
{
    TeMagazyn magazyn;
    magazyn.show();
    TeSpisy spisy;
    spisy.show();
    const struct {
        const char* okno;
        QWidget* w;
        TWoxPanelGrida* panel;
        TwoxGrid* sg;
    } przypadki[] = {{"TeMagazyn", &magazyn, magazyn.panelGrida, magazyn.sg}, {"TeSpisy", &spisy, spisy.panelGrida, spisy.sg}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.okno);
        ASSERT_NE(c.panel, nullptr);
        EXPECT_TRUE(c.panel->isVisible());
        EXPECT_EQ(c.panel->Grid(), c.sg);
        ASSERT_NE(c.sg->PopupMenu, nullptr);
        EXPECT_EQ(c.panel->Menu(), c.sg->PopupMenu);
        for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltWiecej})
            EXPECT_NE(c.panel->FindLabel(t), nullptr) << int(t);
        EXPECT_LT(c.panel->mapTo(c.w, QPoint(0, 0)).y(), c.sg->mapTo(c.w, QPoint(0, 0)).y()) << "above the grid";
    }
}

// A line added to the document behind the window shows once the focus leaves the lines grid
// (not when the grid's popup takes it); the barcode field's own button reads its code.
TEST_F(MagazynModulTest, OknoWzPzOdswiezaPoWyjsciuICzytnikMaPrzycisk)
{
    TTowar* mlotek = zEAN(QStringLiteral("Młotek"), QStringLiteral("5901234123457"), "10");
    std::unique_ptr<TFaMagazynowa> wz(new TWZ());
    linia(*wz, mlotek, "1", "5");
    TeWzPz okno(*wz);
    okno.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(okno.sg->DataRowCount(), 1);
    auto* dluto = new TTowar(0, wz.get());
    dluto->SetNazwa(QStringLiteral("Dłuto"));
    wz->DodajPozycje(dluto);
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(okno.sg, &menu);
    EXPECT_EQ(okno.sg->DataRowCount(), 1) << "the popup menu leaves the grid as it was";
    QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(okno.sg, &wyjscie);
    EXPECT_EQ(okno.sg->DataRowCount(), 2);

    TeWzPz::CenaIIloscSkanu = [](TTowar&, Currency&, Currency&) { return true; };
    ASSERT_NE(okno.eCzytnik->SideButton(), nullptr);
    EXPECT_TRUE(okno.eCzytnik->SideButton()->isVisible());
    okno.eCzytnik->setText(QStringLiteral("5901234123457"));
    okno.eCzytnik->SideButton()->Click();
    EXPECT_TRUE(okno.eCzytnik->text().isEmpty());
    EXPECT_EQ(wz->IlePozycji(), 3);
    EXPECT_EQ(okno.sg->DataRowCount(), 3);
}

} // namespace

TEST_F(MagazynModulTest, TabelaDokumentuToTabelaWydrukuZSumami)
{
    // "Tabela dokumentu" shows the document's print table: each header over its own cells, the
    // header words without their print markup, and no quantity summed in the footer, not even of
    // one unit (the print's sum row sums none); the name column carries the footer's label.
    OknaMagazynuHooks.TabelaDokumentu = [](TwoxGrid& g, TFaktura* d) { return WypelnijTabelePozycji(g, d); };
    TTowar* a = towar(QStringLiteral("Wiertarka"), "10");
    TTowar* b = towar(QStringLiteral("Wkrętarka"), "10");
    auto* wz = new TWZ();
    wz->SetNumer(QStringLiteral("WZ 2/2026"));
    linia(*wz, a, "2", "5");
    linia(*wz, b, "3", "7");
    for (int i = 0; i < wz->IlePozycji(); ++i)
        wz->Pozycja(i)->Setjm(QStringLiteral("szt."));
    BazaMagazynu()->AddItem(wz);
    TeMagazyn okno;
    okno.show();
    okno.sg->SelectObject(wz);
    okno.pcDolny->setCurrentWidget(okno.sgTabela);
    okno.PokazDolny();
    TwoxGrid* g = okno.sgTabela;
    ASSERT_EQ(g->DataRowCount(), 2);
    const QStringList naglowki = g->ColumnHeaders();
    for (const QString& h : naglowki)
        EXPECT_FALSE(h.contains(QLatin1Char('<'))) << h.toStdString();
    const int nazwa = int(naglowki.indexOf(QStringLiteral("nazwa towaru lub usługi")));
    const int ilosc = int(naglowki.indexOf(QStringLiteral("ilość")));
    const int jm = int(naglowki.indexOf(QStringLiteral("miara")));
    ASSERT_GT(nazwa, 0) << naglowki.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(ilosc, 0);
    ASSERT_GT(jm, 0);
    const int r0 = g->FirstDataRow();
    EXPECT_EQ(g->GetCellText(nazwa, r0, true), QStringLiteral("Wiertarka"));
    EXPECT_EQ(g->GetCellText(nazwa, r0 + 1, true), QStringLiteral("Wkrętarka"));
    EXPECT_TRUE(g->GetCellText(ilosc, r0 + 1, true).startsWith(QLatin1Char('3'))) << g->GetCellText(ilosc, r0 + 1, true).toStdString();
    EXPECT_EQ(g->GetCellText(jm, r0, true), QStringLiteral("szt."));
    EXPECT_EQ(g->FooterText(ilosc), QString()) << g->FooterText(ilosc).toStdString();
    EXPECT_EQ(g->MaxCol(), nazwa);
}

TEST_F(MagazynModulTest, OknoWzPzSlownikiPol)
{
    // GTU, the delivery form, the courier and the text after the table are chosen from their
    // dictionaries, as in the invoice editors.
    UtworzSlowniki();
    struct Zwolnij {
        ~Zwolnij() { ZwolnijSlowniki(); }
    } zwolnij;
    auto* wz = new TWZ();
    BazaMagazynu()->AddItem(wz);
    TeWzPz okno(*wz);
    okno.show();
    auto slownik = [](TwoxPropGrid* g, const QString& wiersz) -> T_Slownik* {
        for (int i = 0; i < g->Count(); ++i)
            if (g->GetPS(i)->DisplayName() == wiersz)
                if (auto* s = dynamic_cast<TPS_Slownik*>(g->GetPS(i)))
                    return s->Slownik();
        return nullptr;
    };
    const struct {
        TwoxPropGrid* siatka;
        const char* wiersz;
        T_Slownik* ma;
    } przypadki[] = {
        {okno.dokument, "GTU", SlownikGTU()},
        {okno.wiecej, "Forma dostawy", SlownikWgNazwy(QStringLiteral("Formy dostawy"))},
        {okno.wiecej, "Kurier", SlownikWgNazwy(QStringLiteral("Kurierzy"))},
        {okno.wiecej, "Tekst po tabeli", SlownikWgNazwy(QStringLiteral("Faktury-TekstyPo"))},
    };
    for (const auto& c : przypadki) {
        T_Slownik* jest = slownik(c.siatka, QString::fromUtf8(c.wiersz));
        QStringList nazwy;
        for (int i = 0; i < c.siatka->Count(); ++i)
            nazwy << c.siatka->GetPS(i)->DisplayName() + QLatin1Char('/') + c.siatka->GetPS(i)->ClassName();
        EXPECT_NE(jest, nullptr) << c.wiersz << " " << nazwy.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(jest, c.ma) << c.wiersz;
    }
}

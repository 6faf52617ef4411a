// The goods item windows' decisions and the dossiers' lines: texts that are not one line are
// refused, "Gotowe" defaults a goods item's EAN and registered price but not a service's; the
// dossiers find purchase and sale lines of the item (by EAN too when asked), fold them per
// contractor ("- pozostali" for those without NIP), skip duplicates only in the contractor view,
// and chart from three sale lines.
#include "MagazynFixture.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "documents/woxDef_Towary.h"
#include "registers/algoTabele.h"
#include "shell/woxSlowniki.h"
#include "ui/woxClickableLabel.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/ui/TeTowar.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "warehouse/woxDaneTowaru.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/woxDossier.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QDate>

namespace {

// Three steps are checked in turn: the predicate that spots text which is not one line, the
// function that names the offending field, and ZapiszDaneTowaru, which copies the window's data
// onto the item. None of them needs the window itself, so the test works on plain TDaneOknaTowaru
// values.
TEST_F(MagazynTest, OknoTowaruZapisujeDane)
{
    EXPECT_TRUE(TekstWieloliniowy(QStringLiteral("Farba  biała"))) << "two blanks in a row";
    EXPECT_TRUE(TekstWieloliniowy(QStringLiteral("Farba\nbiała")));
    EXPECT_FALSE(TekstWieloliniowy(QStringLiteral("Farba biała")));
    TDaneOknaTowaru zle;
    zle.Nazwa = QStringLiteral("Farba  biała");
    EXPECT_EQ(PoleZNiedozwolonymiZnakami(zle), QStringLiteral("NAZWA"));
    // The name is put right before the description is spoiled, so the second answer can come only
    // from OPIS and not from a name that is still wrong.
    zle.Nazwa = QStringLiteral("Farba");
    zle.Opis = QStringLiteral("do\twnętrz");
    EXPECT_EQ(PoleZNiedozwolonymiZnakami(zle), QStringLiteral("OPIS"));

    // eanToGuid picks the expected EAN, because the item's GUID is known only at run time. In the
    // first row a registered price of 0 is filled from the price 12; in the second the 9 already
    // there wins over 12; the service keeps its 0.
    const struct {
        const char* opis;
        bool usluga;
        const char* ean;
        const char* cenaEw;
        bool eanToGuid;
        const char* oczekiwanaCenaEw;
        QString uwagi;
    } przypadki[] = {
        {"goods without EAN take their GUID", false, "", "0", true, "12", QStringLiteral("pierwsza; druga")},
        {"a registered price stays", false, "5901234123457", "9", false, "9", QStringLiteral("pierwsza; druga")},
        {"a service keeps no EAN and its notes as typed", true, "", "0", false, "0", QStringLiteral("pierwsza\r\ndruga")},
    };
    for (const auto& c : przypadki) {
        // A fresh item is made for each row, so a price or EAN written by the previous case cannot
        // leak into the next one.
        TTowar* t = towar(QStringLiteral("Stary"), "0", c.usluga);
        t->SetCenaEwidencyjna(Ilo(c.cenaEw));
        // The 3 is there to be wiped: ZapiszDaneTowaru must leave the price before correction at
        // zero, and without a non-zero start the check below would pass even if the field were
        // never touched.
        t->SetCenaPrzedKorekta(Ilo("3"));
        TDaneOknaTowaru d;
        d.Nazwa = QStringLiteral("Farba biała");
        d.Uwagi = QStringLiteral("pierwsza\r\ndruga");
        d.EAN = QString::fromLatin1(c.ean);
        d.jm = QStringLiteral("l");
        d.Cena = Ilo("12");
        d.StawkaVAT = Ilo("23");
        ZapiszDaneTowaru(*t, d, c.usluga);
        EXPECT_EQ(t->EAN(), c.eanToGuid ? t->sGUID() : QString::fromLatin1(c.ean)) << c.opis;
        EXPECT_EQ(t->CenaEwidencyjna(), Ilo(c.oczekiwanaCenaEw)) << c.opis;
        // For goods the line break in the notes becomes "; ", so the stored text is one line. A
        // service keeps its \r\n unchanged.
        EXPECT_EQ(t->Uwagi(), c.uwagi) << c.opis;
        EXPECT_EQ(t->CenaPrzedKorekta(), Currency()) << c.opis;
        EXPECT_EQ(t->Cena(), Ilo("12")) << c.opis;
        EXPECT_EQ(t->Usluga(), c.usluga) << c.opis;
    }
}

// A new item's EAN edit: a bad code asks for a product code, a good one tells where it comes from.
TEST_F(MagazynTest, OknoTowaruOpisujeKodEAN)
{
    TTowar nowy;
    TeTowar okno(nowy, false);
    // The last digit of an EAN-13 is a check digit. For 590123412345 the sum with weights 1 and 3
    // is 17 + 3 * 22 = 83, so 7 completes it to 90; the second code ends in 8 and fails. An empty
    // edit gives an empty label, not the prompt.
    const struct {
        const char* ean;
        QString napis;
    } przypadki[] = {
        {"5901234123457", KrajEAN(QStringLiteral("5901234123457"))},
        {"5901234123458", QStringLiteral("Wprowadź kod EAN produktu.")},
        {"", QString()},
    };
    // If KrajEAN found no country, the first row would expect an empty label and would prove
    // nothing about a good code, so the test stops here in that case.
    ASSERT_FALSE(przypadki[0].napis.isEmpty());
    for (const auto& c : przypadki) {
        okno.eEAN->setText(QString::fromLatin1(c.ean));
        // The check is run explicitly after setText, so the result does not depend on the edit
        // reacting to the change by itself.
        okno.SprawdzEAN();
        EXPECT_EQ(okno.lbGUID->text(), c.napis) << c.ean;
    }
}

// The fields of the goods and cost windows offer the user's lists they are bound to: each edit
// and property row takes its own dictionary from the program's catalogue.
TEST_F(MagazynTest, PolaOkienTowaruIKosztuMajaSwojeSlowniki)
{
    // The dictionaries have to exist before the lookups by name below, and they are created before
    // the windows that are to be bound to them.
    UtworzSlowniki();
    // Frees the dictionaries on leaving the test. It is declared ahead of the windows, and locals
    // are destroyed in reverse order, so the windows holding dictionary pointers go first.
    struct Przywroc {
        ~Przywroc() { ZwolnijSlowniki(); }
    } przywroc;
    // Finds a property row by its caption and returns the dictionary behind it. A null grid, an
    // unknown caption or a row that is not a TPS_Slownik gives nullptr, which then shows up as a
    // failed comparison rather than a crash.
    const auto wiersz = [](TwoxPropGrid* g, const char* podpis) -> T_Slownik* {
        for (int i = 0; g && i < g->Count(); ++i)
            if (g->GetPS(i)->DisplayName() == QString::fromUtf8(podpis))
                if (auto* s = dynamic_cast<TPS_Slownik*>(g->GetPS(i)))
                    return s->Slownik();
        return nullptr;
    };
    const auto slownik = [](const char* nazwa) -> T_Slownik* { return SlownikWgNazwy(QString::fromUtf8(nazwa)); };
    TTowar nowy;
    TeTowar okno(nowy, false);
    TFaKosztowa koszt;
    TeKoszt_Dokumentu kosztOkno(koszt);
    TeTowar_Ksiegowanie formula;
    // The dictionaries are compared by address: a field must hold the very object from the
    // catalogue, so another list with the same entries would not pass.
    const struct {
        const char* pole;
        T_Slownik* jest;
        T_Slownik* ma;
    } przypadki[] = {
        {"Miara:", static_cast<TwoxEdit*>(okno.eJm)->Slownik(), slownik("Towary-JM")},
        {"Grupa", wiersz(okno.szczegoly, "Grupa"), slownik("Towary-Grupy")},
        {"Opakowanie", wiersz(okno.szczegoly, "Opakowanie"), slownik("Towary-Opakowania")},
        {"GTU", wiersz(okno.szczegoly, "GTU"), SlownikGTU()},
        {"Dostawca", wiersz(okno.sgZakup, "Dostawca"), slownik("Towary-Producenci")},
        {"Lokalizacja", wiersz(okno.magazyn, "Lokalizacja"), slownik("Towary-Lokalizacje")},
        {"Kategoria:", static_cast<TwoxEdit*>(kosztOkno.eKategoria)->Slownik(), slownik("Koszty-Kategorie")},
        {"Opis zdarzenia gospodarczego:", static_cast<TwoxEdit*>(kosztOkno.eOpisZdarzenia)->Slownik(),
         slownik("Zakupy-OpisZdarzeniaGosp")},
        {"Forma płatności:", static_cast<TwoxEdit*>(kosztOkno.eFormaPlatnosci)->Slownik(), slownik("Formy platnosci")},
        {"jednolity opis zdarzenia", formula.eOpisZdarzenia->Slownik(), slownik("OpisZdarzeniaGospodarczego")},
    };
    for (const auto& c : przypadki) {
        // Without this check a misspelt dictionary name and an unbound field would both be null
        // and would compare as equal.
        EXPECT_NE(c.ma, nullptr) << c.pole;
        EXPECT_EQ(c.jest, c.ma) << c.pole;
    }
}

// Builds the documents the dossier tests search. They all fall in June 2026 and differ by day, and
// each line costs 10 a unit, so an expected cost is the quantity times ten.
class DossierTest : public MagazynTest {
protected:
    // A stored document of the class dated on the day with one line of the item for the buyer.
    TFaktura* dokumentZLinia(TBazaX1* baza, const TwoxClass& klasa, int dzien, const QString& nip, TTowar* t, const char* ilosc,
                             const char* ean = nullptr)
    {
        // The class descriptor decides whether a sale or a purchase document is made. The cast
        // result is used without a check, so klasa must describe TFaktura or a class derived from
        // it.
        auto* f = dynamic_cast<TFaktura*>(klasa.Create(0, nullptr));
        f->SetNumer(QStringLiteral("D/%1").arg(dzien));
        f->SetDataWystawienia(QDateToDateTime(QDate(2026, 6, dzien)));
        TDane nabywca;
        // Buyers without NIP get a different name for each day. When such documents later share
        // one row, it is the missing NIP that joins them and not an equal name.
        nabywca.SetFirma(nip.isEmpty() ? QStringLiteral("Klient %1").arg(dzien) : QStringLiteral("Hurtownia"));
        nabywca.SetNIP(nip);
        f->SetOdbiorca(&nabywca);
        // When an EAN is given the line is made without the item and receives just the code, so it
        // can be matched by EAN but not by GUID.
        TTowar* l = linia(*f, ean ? nullptr : t, ilosc, "10");
        if (ean)
            l->SetEAN(QString::fromLatin1(ean));
        baza->AddItem(f);
        // The document is returned after it has been stored so that a test can still change it, as
        // is done below to mark one as a duplicate.
        return f;
    }
};

// One purchase of 50 and four sales of 2, 3, 4 and 5 are stored; the 4 is linked by EAN alone and
// the 5 is a duplicate. The item view and the contractor view must each pick a different subset of
// them.
TEST_F(DossierTest, LiniePoGUIDIEANWierszeIWykres)
{
    TTowar* farba = towar(QStringLiteral("Farba"), "100");
    farba->SetEAN(QStringLiteral("5901234123457"));
    dokumentZLinia(BazaZakupow(), TFaZakupowa::StaticClass(), 1, QStringLiteral("111-111-11-11"), farba, "50");
    dokumentZLinia(BazaFaktur(), TFaktura::StaticClass(), 2, QStringLiteral("526-025-02-74"), farba, "2");
    dokumentZLinia(BazaFaktur(), TFaktura::StaticClass(), 3, QString(), farba, "3");
    dokumentZLinia(BazaFaktur(), TFaktura::StaticClass(), 4, QString(), nullptr, "4", "5901234123457");
    // This NIP is the one of day 2 written without dashes. If the duplicate were counted in the
    // contractor view, it would land in the same row and give 2 + 5 = 7 instead of 2.
    dokumentZLinia(BazaFaktur(), TFaktura::StaticClass(), 5, QStringLiteral("5260250274"), farba, "5")->SetDuplikat(true);

    // the item view: GUID only, duplicates included, three sale lines chart
    TOpcjeDossier towaru;
    TLinieDossier l;
    // With default options the sales found are those of days 2, 3 and 5. Day 4 carries only the
    // EAN and stays out, which leaves three sales and one purchase.
    ZbierzLinieDossier(farba, towaru, l);
    EXPECT_EQ(l.Zakupy.size(), 1);
    EXPECT_EQ(l.Sprzedaz.size(), 3);
    EXPECT_TRUE(WykresDossierTowaru(int(l.Sprzedaz.size())));
    EXPECT_FALSE(WykresDossierTowaru(2));
    ASSERT_EQ(l.Wszystkie().size(), 4);
    EXPECT_EQ(l.Wszystkie().first(), l.Zakupy.first()) << "by document date";

    // its chart: one point a sale line, in date order, labelled with the document's date
    const TWykresDossier wartosci = WykresLiniiDossier(l, true, false, false, false);
    // The purchase of day 1 gives no point of its own; its side of the chart appears as a series
    // measured at the sale lines.
    EXPECT_EQ(wartosci.Punkty, (QStringList{QStringLiteral("2-06-2026"), QStringLiteral("3-06-2026"), QStringLiteral("5-06-2026")}));
    EXPECT_EQ(wartosci.Serie, (QStringList{QStringLiteral("wartość zakupu"), QStringLiteral("kwota zysku")}));
    ASSERT_EQ(wartosci.Wartosci.size(), 2);
    EXPECT_EQ(wartosci.Wartosci[0].size(), 3);
    EXPECT_EQ(wartosci.Wartosci[1].size(), 3);
    // All four flags are the opposite of the first call. The series change from amounts to unit
    // price and markup, and the chart is no longer a bar chart but is horizontal and stacked.
    const TWykresDossier jednostkowe = WykresLiniiDossier(l, false, true, true, true);
    EXPECT_EQ(jednostkowe.Serie, (QStringList{QStringLiteral("cena zakupu"), QStringLiteral("narzut")}));
    EXPECT_FALSE(jednostkowe.Slupkowy);
    EXPECT_TRUE(jednostkowe.Poziomo && jednostkowe.Stos);

    // the contractor view: no duplicates, the same EAN counts unless GUID only
    const struct {
        bool poEAN;
        int pozostalych;
        QList<Currency> sprzedaz;   // per row in order: purchase supplier, NIP buyer, "- pozostali"
    } przypadki[] = {
        {true, 2, {Currency(), Ilo("2"), Ilo("7")}},
        {false, 1, {Currency(), Ilo("2"), Ilo("3")}},
    };
    // With EAN matching the buyers without NIP are those of days 3 and 4, so two lines add up to 3
    // + 4 = 7; without it day 3 alone remains with 3. The supplier's row sells nothing, hence the
    // zero in first place.
    for (const auto& c : przypadki) {
        TOpcjeDossier o;
        o.WidokKontrahentow = true;
        o.PoEAN = c.poEAN;
        TLinieDossier k;
        ZbierzLinieDossier(farba, o, k);
        QList<TWierszDossier*> wiersze;
        ZlozWierszeDossier(farba, k, wiersze);
        // The rows are indexed up to 2 below, so a different count has to end the test here.
        ASSERT_EQ(wiersze.size(), 3) << c.poEAN;
        // The supplier was stored as 111-111-11-11; the row carries the NIP with its dashes
        // removed, which lets both spellings of one number meet in a single row.
        EXPECT_EQ(wiersze[0]->NIP, QStringLiteral("1111111111"));
        EXPECT_EQ(wiersze[0]->IloscZakupu, Ilo("50"));
        // 50 units at 10 each.
        EXPECT_EQ(wiersze[0]->KosztZakupu, Ilo("500"));
        EXPECT_EQ(wiersze[1]->NIP, QStringLiteral("5260250274")) << "the duplicate adds nothing";
        EXPECT_EQ(wiersze[2]->Kontrahent, QStringLiteral("- pozostali"));
        EXPECT_EQ(wiersze[2]->IlePozycji, c.pozostalych) << c.poEAN;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(wiersze[i]->IloscSprzedazy, c.sprzedaz[i]) << c.poEAN << " " << i;
        EXPECT_EQ(wiersze[1]->Nazwa, QStringLiteral("Farba"));
        EXPECT_TRUE(WykresDossierKontrahentow(true, int(wiersze.size())));
        const TWykresDossier w = WykresWierszyDossier(wiersze);
        EXPECT_TRUE(w.Slupkowy && w.Stos && !w.Poziomo) << "stacked bars";
        ASSERT_EQ(w.Punkty.size(), 3);
        EXPECT_EQ(w.Punkty[0], QStringLiteral("1111111111 Hurtownia"));
        EXPECT_EQ(w.Wartosci.value(0).value(0), 500.0) << "purchase cost in złoty";
        // ZlozWierszeDossier leaves the row objects to the caller, and the chart must be finished
        // with them before they are deleted.
        qDeleteAll(wiersze);
    }

    // a service has no purchases
    TTowar* montaz = towar(QStringLiteral("Montaż"), "0", true);
    // A purchase of the service really is stored, so the empty purchase list below results from
    // the rule for services and not from a lack of documents.
    dokumentZLinia(BazaZakupow(), TFaZakupowa::StaticClass(), 6, QString(), montaz, "1");
    dokumentZLinia(BazaFaktur(), TFaktura::StaticClass(), 7, QString(), montaz, "1");
    for (bool kontrahenci : {false, true}) {
        TOpcjeDossier o;
        o.WidokKontrahentow = kontrahenci;
        TLinieDossier u;
        ZbierzLinieDossier(montaz, o, u);
        EXPECT_TRUE(u.Zakupy.isEmpty()) << kontrahenci;
        EXPECT_EQ(u.Sprzedaz.size(), 1) << kontrahenci;
    }
}

// Both dossiers cover only the period of their own bar: a month, another month, or all dates.
TEST_F(DossierTest, OknaPokazujaTylkoOkresBelki)
{
    // The same three documents feed both windows: one purchase and two sales, one of the sales
    // without NIP. The contractor dossier therefore also comes to three rows over the whole month.
    TTowar* farba = towar(QStringLiteral("Farba"), "100");
    dokumentZLinia(BazaZakupow(), TFaZakupowa::StaticClass(), 1, QStringLiteral("111-111-11-11"), farba, "50");
    dokumentZLinia(BazaFaktur(), TFaktura::StaticClass(), 2, QStringLiteral("526-025-02-74"), farba, "2");
    dokumentZLinia(BazaFaktur(), TFaktura::StaticClass(), 3, QString(), farba, "3");
    TeTowar_Dossier towaru(farba, nullptr);
    TeDossier kontrahentow(farba, nullptr);
    // Counts grid rows that carry an object, so a blank row left in an empty grid is not taken for
    // a line.
    const auto wierszeDanych = [](TwoxGrid* g) {
        int n = 0;
        for (int r = g->FixedRows(); r <= g->LastDataRow(); ++r)
            n += g->GetObject(r) ? 1 : 0;
        return n;
    };
    // The one-day period has equal ends and still finds the sale of that day, so both limits are
    // inclusive. Invalid dates stand for no limits at all.
    const struct {
        QDate od, do_;
        int linii, wierszy;
    } przypadki[] = {
        {QDate(2026, 6, 1), QDate(2026, 6, 30), 3, 3},
        {QDate(2026, 6, 2), QDate(2026, 6, 2), 1, 1},
        {QDate(2026, 7, 1), QDate(2026, 7, 31), 0, 0},
        {QDate(), QDate(), 3, 3},
    };
    for (const auto& c : przypadki) {
        for (TWoxBelkaFiltrujaca* b : {towaru.belka, kontrahentow.belka}) {
            ASSERT_NE(b, nullptr);
            // Changing the bar is the only action before the checks: the windows must refresh on
            // their own. They are also reused between cases, so the last row proves that the lines
            // come back after the empty July.
            if (c.od.isValid())
                b->UstawOkres(QDateToDateTime(c.od), QDateToDateTime(c.do_));
            else
                b->SetTypOkresu(tzWszystko);
        }
        EXPECT_EQ(towaru.Linie.Wszystkie().size(), c.linii) << c.od.toString().toStdString();
        EXPECT_EQ(wierszeDanych(towaru.sgZ), c.linii) << c.od.toString().toStdString();
        EXPECT_EQ(kontrahentow.Wiersze.size(), c.wierszy) << c.od.toString().toStdString();
    }
}

TEST_F(DossierTest, KontrahentZPESELIOstrzezenieCenySprzedazy)
{
    // A person is named by PESEL beside the one-line party text; a sale below the purchase price
    // marks "c.sprz."; the contractor dossier tells its time in words.
    TTowar* farba = towar(QStringLiteral("Farba"), "100");
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("D/9"));
    f->SetDataWystawienia(QDateToDateTime(QDate(2026, 6, 9)));
    TDane osoba;
    osoba.SetImie(QStringLiteral("Jan"));
    osoba.SetNazwisko(QStringLiteral("Kowalski"));
    osoba.SetPESEL(QStringLiteral("44051401359"));
    osoba.SetMiasto(QStringLiteral("Radom"));
    f->SetOdbiorca(&osoba);
    TTowar* l = linia(*f, farba, "1", "10");
    // The line was sold at 10, so a purchase price of 12 puts it 2 below cost and must trigger the
    // warning colour.
    l->SetCenaZakupu(Ilo("12"));
    BazaFaktur()->AddItem(f);
    TeTowar_Dossier towaru(farba, nullptr);
    // The document has a fixed date, so the bar is opened to all dates; otherwise the result could
    // depend on the period the window starts with.
    towaru.belka->SetTypOkresu(tzWszystko);
    const int r = towaru.sgZ->FixedRows();
    ASSERT_EQ(towaru.sgZ->GetObject(r), l);
    const QString kontrahent = towaru.sgZ->GetCellText(9, r, true);
    EXPECT_TRUE(kontrahent.startsWith(QStringLiteral("44051401359 "))) << kontrahent.toStdString();
    EXPECT_TRUE(kontrahent.contains(QStringLiteral("Radom"))) << kontrahent.toStdString();
    towaru.cbSzczegolowo->setChecked(true);
    // The colours go to the handler by reference with known starting values. A brush still white
    // after the call means the cell was not marked.
    QColor brush(Qt::white), pisak(Qt::black);
    bool b = false;
    QFont font;
    towaru.sgZ->OnGetCellColor3(towaru.sgZ, l, 13, false, brush, pisak, b, font);
    EXPECT_NE(brush, QColor(Qt::white)) << "sold below the purchase price";
    TeDossier kontrahentow(farba, nullptr);
    kontrahentow.belka->SetTypOkresu(tzWszystko);
    // The measured time differs from run to run, so just the unit at the end of the text is
    // compared.
    EXPECT_TRUE(kontrahentow.lbCzas->text().endsWith(QStringLiteral("sek."))) << kontrahentow.lbCzas->text().toStdString();
    // both chart panels offer the palette
    for (QWidget* panel : {towaru.pnlWykres, kontrahentow.pnlWykres}) {
        auto* kolory = panel->findChild<TwoxClickableLabel*>(QStringLiteral("lbKolory"));
        ASSERT_NE(kolory, nullptr);
        EXPECT_EQ(kolory->Caption(), QStringLiteral("kolory wykresu"));
    }
}

// The contractor dossier shows its two ticks as the user left them and writes them back on every
// refresh.
TEST_F(DossierTest, OknoKontrahentowPamietaZnaczniki)
{
    // Setting 117 belongs to the chart tick and 118 to the GUID-only tick. They start with
    // opposite values, so a window that mixed them up would fail at once.
    Ustawienia()->SetBool(117, true);
    Ustawienia()->SetBool(118, false);
    {
        TeDossier okno;
        EXPECT_TRUE(okno.cbWykres->isChecked());
        EXPECT_FALSE(okno.cbTylkoGUID->isChecked());
        // Both ticks are reversed, so neither final value can be a leftover of the starting ones.
        // The window is gone before the settings are read again, which means the values must have
        // been stored outside it.
        okno.cbTylkoGUID->setChecked(true);
        okno.cbWykres->setChecked(false);
    }
    EXPECT_TRUE(Ustawienia()->GetBool(118));
    EXPECT_FALSE(Ustawienia()->GetBool(117));
}

} // namespace

// Print tables of documents: the lines and the per-rate sums as print-markup rows.
#include "FakturaWydrukFixture.h"
#include "printing/ui/woxTabela.h"
#include "ui/woxForm.h"
#include "ui/woxGrid.h"

namespace {

// The split relies on a closing separator: "lp|nazwa|" gives "lp", "nazwa" and an empty tail, and
// only that tail is dropped. A row without the final separator would silently lose its last real
// cell, so the tests of the item and rate tables check the ending of each row on its own.
QStringList komorki(const QString& row)
{
    QStringList c = row.split(QLatin1Char('|'));
    c.removeLast();   // the separator after the last cell
    return c;
}

} // namespace

using TabelaWydrukuTest = FakturaWydrukTest;

TEST_F(TabelaWydrukuTest, TabelaPozycjiFaktury)
{
    auto f = walutowa();
    // The property is looked up by its published name in the line's class and then read from the
    // line itself. The assertion has to come before the read, because a failed lookup gives a null
    // pointer.
    const TPropInfo* np = f->Pozycja(0)->ClassType().FindProperty(QStringLiteral("NazwaPlusDodatki"));
    ASSERT_NE(np, nullptr) << "the name column reads the line's published name with its additions";
    EXPECT_EQ(np->Read(*f->Pozycja(0)).toString(), QStringLiteral("Usługa doradcza"));
    const TTekstTabeli t = TekstTabeliPozycji(*f);
    // Five rows are the header, three item rows and the RAZEM row. This must hold before the fixed
    // indexes below are used.
    ASSERT_EQ(t.Wiersze.size(), 5) << t.Wiersze.join(QLatin1Char('\n')).toStdString();
    for (const QString& w : t.Wiersze)
        EXPECT_TRUE(w.endsWith(QLatin1Char('|'))) << w.toStdString();
    const QStringList naglowek = komorki(t.Wiersze[0]);
    EXPECT_EQ(naglowek.first(), QStringLiteral("lp"));
    EXPECT_EQ(naglowek.at(1), QStringLiteral("nazwa towaru lub usługi"));
    EXPECT_EQ(t.KolumnaAuto, 1) << "the name column after lp takes the spare width";
    const QStringList pierwsza = komorki(t.Wiersze[1]);
    EXPECT_EQ(pierwsza.at(0), QStringLiteral("1"));
    EXPECT_EQ(pierwsza.at(1), QStringLiteral("Usługa doradcza")) << t.Wiersze.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pierwsza.at(2).startsWith(QStringLiteral("<right>"))) << "money and quantity cells carry the alignment tag";
    EXPECT_EQ(pierwsza.at(3), QStringLiteral("godz"));
    const QStringList suma = komorki(t.Wiersze.last());
    // The lp cell of the sum row holds one blank, while a column without a sum holds an empty
    // string; the two are compared differently here.
    EXPECT_EQ(suma.at(0), QStringLiteral(" "));
    EXPECT_EQ(suma.at(1), QStringLiteral("<right>RAZEM"));
    EXPECT_EQ(suma.at(2), QString()) << "quantities of different units are not summed";
    EXPECT_EQ(suma.at(4), QString()) << "prices are not summed";
    EXPECT_TRUE(suma.last().contains(QStringLiteral("280,00"))) << suma.last().toStdString();
}

TEST_F(TabelaWydrukuTest, RazemNieSumujeIlosci)
{
    // The RAZEM row sums values, never the quantity: not of one unit, not across units.
    struct Case {
        const char* opis;
        QString jmDrugiej;
    };
    const Case cases[] = {
        {"one unit", QStringLiteral("szt")},
        {"two units", QStringLiteral("kg")},
    };
    for (const Case& c : cases) {
        auto f = nowa();
        linia(*f, QStringLiteral("Śruba"), "2", "10", "23");
        // Only the second line passes a unit, the first takes the default of linia. The quantities
        // 2 and 3 would show as 5 if the column were summed.
        linia(*f, QStringLiteral("Nakrętka"), "3", "1.5", "23", c.jmDrugiej);
        const TTekstTabeli t = TekstTabeliPozycji(*f);
        const QStringList naglowek = komorki(t.Wiersze.first());
        // The quantity column is found by its header text, so the test doesn't depend on the
        // column order. The index stays -1 when no header matches, and the assertion after the
        // loop stops the test before that value reaches at().
        int ilosc = -1;
        for (int i = 0; i < naglowek.size(); ++i)
            if (naglowek[i].contains(QStringLiteral("ilość")))
                ilosc = i;
        ASSERT_GE(ilosc, 0) << t.Wiersze.first().toStdString();
        EXPECT_EQ(komorki(t.Wiersze.last()).at(ilosc), QString()) << c.opis;
        // 2 × 10 + 3 × 1.5 = 24.50 net in the value column of the same row
        EXPECT_TRUE(t.Wiersze.last().contains(QStringLiteral("24,50"))) << c.opis << ": " << t.Wiersze.last().toStdString();
    }
}

TEST_F(TabelaWydrukuTest, TabelaStawekTrzechStawek)
{
    struct Case {
        const char* opis;
        bool walutowa;
        int kolumny;
        const char* sumaWartosci;
    };
    // A złoty invoice has rate, net, VAT and gross; an EUR one adds the three currency columns.
    const Case cases[] = {{"złote", false, 4, "280,00"}, {"EUR", true, 7, "210,03"}};
    for (const Case& c : cases) {
        auto f = walutowa();
        // Clearing the currency and its rate turns the same foreign currency invoice into a złoty
        // one, so both cases print the same lines and differ only in columns and amounts: 280,00
        // against 210,03.
        if (!c.walutowa) {
            f->SetWaluta(0);
            f->SetKurs(Currency());
        }
        const TTekstTabeli t = TekstTabeliStawek(*f);
        ASSERT_EQ(t.Wiersze.size(), 5) << c.opis << "\n" << t.Wiersze.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(komorki(t.Wiersze[0]).size(), c.kolumny) << c.opis;
        EXPECT_TRUE(komorki(t.Wiersze[0]).at(0).contains(QStringLiteral("stawka<br>VAT"))) << "header words on separate lines";
        QStringList stawki;
        // Rows 1 to 3 lie between the header and RAZEM, one for each rate.
        for (int i = 1; i <= 3; ++i)
            stawki << komorki(t.Wiersze[i]).at(0);
        // Sorting makes the check independent of the order in which the rates are printed. The
        // order is that of text, not of numbers, so "23%" comes before "5%".
        stawki.sort();
        EXPECT_EQ(stawki, (QStringList{QStringLiteral("<right>23%"), QStringLiteral("<right>5%"), QStringLiteral("<right>8%")}))
            << c.opis;
        const QStringList suma = komorki(t.Wiersze.last());
        EXPECT_EQ(suma.at(0), QStringLiteral("<right>RAZEM")) << c.opis;
        EXPECT_TRUE(suma.at(1).contains(QString::fromUtf8(c.sumaWartosci))) << c.opis << " " << suma.at(1).toStdString();
        for (const QString& w : t.Wiersze)
            EXPECT_TRUE(w.endsWith(QLatin1Char('|'))) << w.toStdString();
    }
}

TEST_F(TabelaWydrukuTest, KolumnyIKomorki)
{
    auto f = nowa();
    TTowar* a = linia(*f, QStringLiteral("Śruba|M6<br>ocynk"), "2", "10", "23");
    TWoxTabela pusta(f.get(), &TTowar::StaticClass(), {});
    // With 1 as the last argument the column is refused: the result is -1 and the count stays 0.
    // The next column added therefore still gets index 0.
    EXPECT_EQ(pusta.DodajKolumne(QStringLiteral("Nazwa"), ptString, QStringLiteral("nazwa"), pfString, QString(), 1), -1);
    EXPECT_EQ(pusta.LiczbaKolumn(), 0);
    // The returned index is kept as the name column, and that is where the sum row puts its RAZEM
    // label. Column indexes don't count the lp cell, so column 0 is the second cell of the printed
    // row.
    pusta.KolumnaNazwy = pusta.DodajKolumne(QStringLiteral("Nazwa"), ptString, QStringLiteral("nazwa"), pfString);
    pusta.DodajKolumne(QStringLiteral("WartoscNaFakturze"), ptCurrency, QStringLiteral("wartość"), pfCurr00);
    // The lookup ignores letter case and answers -1 for an unknown name.
    EXPECT_EQ(pusta.ZnajdzKolumne(QStringLiteral("wartoscnafakturze")), 1);
    EXPECT_EQ(pusta.ZnajdzKolumne(QStringLiteral("Brak")), -1);
    // Indexes outside the two columns, above or below, give neutral answers instead of failing.
    EXPECT_EQ(pusta.Format(7), pfNone);
    EXPECT_EQ(pusta.Typ(-1), ptBrak);
    EXPECT_FALSE(pusta.BezSumy(9));
    // No items: the header and a sum row with only the label (and the blank lp cell).
    EXPECT_EQ(pusta.TekstTabeli(), (QStringList{QStringLiteral("lp|nazwa|wartość|"), QStringLiteral(" |<right>RAZEM||")}));

    TWoxTabela t(f.get(), &TTowar::StaticClass(), {a});
    t.Flagi = TWoxTabela::fNaglowek;   // no alignment tags: a "<br>" in a cell prints as a blank
    t.DodajKolumne(QStringLiteral("Nazwa"), ptString, QStringLiteral("nazwa"), pfString);
    t.DodajKolumne(QStringLiteral("RabatProcent"), ptCurrency, QStringLiteral("rabat"), pfProcent);
    t.DodajKolumne(QStringLiteral("Cena"), ptCurrency, QStringLiteral("cena"), pfCurr00, QStringLiteral("po"));
    const QStringList w = t.TekstTabeli();
    // With only the header flag set there are two rows, the header and the item, with no sum row
    // and no lp cell. Cell indexes now equal column indexes.
    ASSERT_EQ(w.size(), 2);
    const QStringList c = komorki(w[1]);
    // Both the separator and the "<br>" in the name become blanks. A separator left in place would
    // split the name into two cells and shift those after it.
    EXPECT_EQ(c.at(0), QStringLiteral("Śruba M6 ocynk")) << "a cell separator in a value prints as a blank";
    // The fifth argument of DodajKolumne is put before the value, with a blank between them.
    EXPECT_TRUE(c.at(2).startsWith(QStringLiteral("po "))) << c.at(2).toStdString();
    // The flags are read at each call of TekstTabeli, so the same table can be printed again with
    // another set. The last row is now the sum row, and cell 1 is the discount.
    t.Flagi = TWoxTabela::fSuma;
    EXPECT_EQ(komorki(t.TekstTabeli().last()).at(1), QString()) << "a percentage column has no sum text";
}

TEST_F(TabelaWydrukuTest, ArkuszStyluNazywaKlasyDokumentuIPozycji)
{
    struct Case {
        const TwoxClass* dokument;
        const char* selektor;
    };
    // The item class is the same in both cases, so only the part of the selector that comes from
    // the document class changes.
    const Case cases[] = {
        {&TFaktura::StaticClass(), ".tab-faktura-towar : {"},
        {&TFakturaRR::StaticClass(), ".tab-faktura-rr-towar : {"},
    };
    for (const Case& c : cases) {
        auto f = nowa(*c.dokument);
        TWoxTabela t(f.get(), &TTowar::StaticClass(), {});
        const QStringList arkusz = t.ArkuszStylu();
        // The whole rule is a single list entry with line breaks inside it, and it is produced
        // even for a table without items.
        ASSERT_EQ(arkusz.size(), 1);
        EXPECT_EQ(arkusz.first(), QString::fromUtf8(c.selektor) + QStringLiteral("\ndisplay: block;\n}"));
    }
}

TEST_F(TabelaWydrukuTest, WypelnijSiatkeWierszamiIStopka)
{
    // The grid gets the headers with "<br>" as blanks, one row per line after its number column,
    // and the sums of the summed money columns in its footer.
    TwoxForm okno;
    // The grid belongs to the form, its Qt parent, which deletes it at the end of the test.
    auto* g = new TwoxGrid(&okno);
    g->setGeometry(0, 0, 900, 400);
    g->Loaded();
    auto f = nowa();
    TTowar* a = linia(*f, QStringLiteral("Śruba"), "2", "10", "23");
    TTowar* b = linia(*f, QStringLiteral("Nakrętka"), "3", "1.5", "23");
    TWoxTabela t(f.get(), &TTowar::StaticClass(), {a, b});
    t.KolumnaNazwy = t.DodajKolumne(QStringLiteral("Nazwa"), ptString, QStringLiteral("nazwa"), pfString);
    // The upper-case "<BR>" is replaced in the header as well. Unlike 1 in the test above, 2 as
    // the last argument keeps the column.
    t.DodajKolumne(QStringLiteral("Cena"), ptCurrency, QStringLiteral("cena<BR>netto"), pfZlGr, QString(), 2);
    t.DodajKolumne(QStringLiteral("WartoscNaFakturze"), ptCurrency, QStringLiteral("wartość"), pfZlGr);
    t.WypelnijSiatke(g);
    ASSERT_EQ(g->DataRowCount(), 2);
    EXPECT_EQ(g->ColumnHeaders(), (QStringList{QStringLiteral("Lp"), QStringLiteral("nazwa"), QStringLiteral("cena netto"),
                                               QStringLiteral("wartość")}));
    // Grid rows are counted with the header rows included, so items are addressed from the first
    // data row. Grid column 0 is the number column, which puts table column 2, the value, at grid
    // column 3.
    const int r0 = g->FirstDataRow();
    EXPECT_EQ(g->GetCellText(1, r0, true), QStringLiteral("Śruba"));
    EXPECT_EQ(g->GetCellText(1, r0 + 1, true), QStringLiteral("Nakrętka"));
    EXPECT_TRUE(g->GetCellText(3, r0 + 1, true).contains(QStringLiteral("4,50"))) << g->GetCellText(3, r0 + 1, true).toStdString();
    // The footer adds the two line values: 2 × 10 = 20,00 and 3 × 1.5 = 4,50 make 24,50.
    EXPECT_TRUE(g->FooterText(3).contains(QStringLiteral("24,50"))) << g->FooterText(3).toStdString();
    // A grid row leads back to the very item object it was filled from, not to a copy.
    EXPECT_EQ(t.PozycjaWiersza(g, r0 + 1), b);
    EXPECT_EQ(t.PozycjaWiersza(g, r0 + 2), nullptr) << "a row past the items shows nothing";
}

// The analysis of "Wykresy": sums per grouping and period, ISO weeks, "(brak)" for a line
// without a group, counting lines or documents, the chosen date of each document, the
// chart kinds that allow the reversed view, the report's columns and the palette chosen in the
// window.
#include "FakturaWydrukFixture.h"

#include "core/woxDane.h"
#include "printing/ui/SChart.h"
#include "printing/ui/TeWykresy.h"
#include "printing/woxWykresy.h"
#include "store/WoxList.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxRAL.h"

#include <QPrinter>
#include <QProcess>

class WykresyAnalizaTest : public FakturaWydrukTest {
protected:
    // The vector owns the invoices while the list is given their plain addresses. Growing the
    // vector moves the pointers and not the invoices, so references handed out earlier stay valid.
    // Members are destroyed in reverse order, so the list goes before the invoices it refers to.
    std::vector<std::unique_ptr<TFaktura>> dokumenty;
    TwoxTempList lista;

    TFaktura& dokument(QDate wystawiona, QDate sprzedana)
    {
        dokumenty.push_back(nowa());
        TFaktura& f = *dokumenty.back();
        f.SetDataWystawienia(QDateToDateTime(wystawiona));
        f.SetDataSprzedazy(QDateToDateTime(sprzedana));
        lista.AddItem(&f);
        return f;
    }
    const TWierszWykresu* wiersz(const TAnalizaWykresow& a, const QString& nazwa)
    {
        // The result points into the analysis itself and is good until the next Oblicz, so callers
        // look a row up again after recalculating. An unknown name gives null.
        for (const TWierszWykresu& w : a.Wiersze)
            if (w.Nazwa == nazwa)
                return &w;
        return nullptr;
    }
};

TEST_F(WykresyAnalizaTest, SumyWedlugGrupyIMiesiecyZWybranaData)
{
    TFaktura& a = dokument(QDate(2025, 1, 31), QDate(2025, 2, 1));
    // The part of the group before the colon names the row, so screws and nuts meet in "Złącza":
    // 10 * 2 = 20 in January and 4 * 0.5 = 2 in March, 22 in total. The first invoice is issued in
    // January but sold in February, which tells the two date choices apart.
    linia(a, QStringLiteral("Śruba M6"), "10", "2", "23")->SetGrupa(QStringLiteral("Złącza:śruby"));
    linia(a, QStringLiteral("Klej"), "1", "15", "23");
    TFaktura& b = dokument(QDate(2025, 3, 10), QDate(2025, 3, 10));
    linia(b, QStringLiteral("Nakrętka M6"), "4", "0.5", "23")->SetGrupa(QStringLiteral("Złącza:nakrętki"));

    TAnalizaWykresow an;
    an.PrzygotujOkresy(QStringLiteral("miesiąc"), QStringLiteral("wartości"), false, false, EncodeDateTime(2025, 1, 1),
                       EncodeDateTime(2025, 12, 31), EncodeDateTime(2025, 6, 1));
    ASSERT_EQ(an.Etykiety.size(), 12);
    EXPECT_EQ(an.Etykiety[11], QStringLiteral("XII"));
    an.Oblicz(lista, QStringLiteral("grupa towaru"), QStringLiteral("data wystawienia"));
    ASSERT_EQ(an.Wiersze.size(), 2);
    const TWierszWykresu* zlacza = wiersz(an, QStringLiteral("Złącza"));
    const TWierszWykresu* brak = wiersz(an, QStringLiteral("(brak)"));
    ASSERT_TRUE(zlacza && brak);
    EXPECT_EQ(zlacza->Wartosci[0], Currency::fromInt(20));
    EXPECT_EQ(zlacza->Wartosci[2], Currency::fromInt(2));
    EXPECT_EQ(zlacza->Suma, Currency::fromInt(22));
    EXPECT_EQ(brak->Wartosci[0], Currency::fromInt(15));

    // the sale date puts the first document into February
    an.PrzygotujOkresy(QStringLiteral("miesiąc"), QStringLiteral("wartości"), false, false, EncodeDateTime(2025, 1, 1),
                       EncodeDateTime(2025, 12, 31), EncodeDateTime(2025, 6, 1));
    an.Oblicz(lista, QStringLiteral("grupa towaru"), QStringLiteral("data sprzedaży"));
    EXPECT_EQ(wiersz(an, QStringLiteral("Złącza"))->Wartosci[0], Currency());
    EXPECT_EQ(wiersz(an, QStringLiteral("Złącza"))->Wartosci[1], Currency::fromInt(20));

    // counted: lines for a per-line grouping, documents for a per-document one
    an.PrzygotujOkresy(QStringLiteral("rok"), QStringLiteral("wartości"), true, true, EncodeDateTime(2024, 1, 1),
                       EncodeDateTime(2025, 12, 31), EncodeDateTime(2025, 6, 1));
    EXPECT_EQ(an.Etykiety, (QStringList{QStringLiteral("2024"), QStringLiteral("2025")}));
    EXPECT_EQ(an.RodzajWartosci, 4);
    an.Oblicz(lista, QStringLiteral("nazwa towaru"), QStringLiteral("data wystawienia"));
    EXPECT_EQ(an.Wiersze.size(), 3);
    // Oblicz starts its rows afresh, so the three product rows give way to one. Its count for 2025
    // is 2, the number of invoices, although they hold three lines together.
    an.Oblicz(lista, QStringLiteral("forma płatności"), QStringLiteral("data wystawienia"));
    ASSERT_EQ(an.Wiersze.size(), 1);
    EXPECT_EQ(an.Wiersze[0].Nazwa, QStringLiteral("przelew"));
    EXPECT_EQ(an.Wiersze[0].Ilosci[1], 2);
    an.Oblicz(lista, QString(), QStringLiteral("data wystawienia"));
    EXPECT_TRUE(an.Wiersze.isEmpty());
}

// The buyer's and the document's values each grouping and date names: a document that has
// them is told apart from one that has not.
TEST_F(WykresyAnalizaTest, GrupyIDatyCzytajaWartosciDokumentuINabywcy)
{
    TFaktura& f = dokument(QDate(2025, 4, 1), QDate(2025, 4, 2));
    TDane* n = f.Nabywca();
    n->SetMiasto(QStringLiteral("Łódź"));
    n->SetMiastoWysylki(QStringLiteral("Gdańsk"));
    n->SetWojewodztwo(QStringLiteral("Łódzkie"));
    n->SetPowiat(QStringLiteral("Zgierski"));
    n->SetOsobaFizyczna(true);
    f.SetZafiskalizowana(true);
    f.SetHandlowiec(QStringLiteral("Żaneta"));
    f.SetDataZaplaty(QDateToDateTime(QDate(2025, 4, 20)));
    f.SetDataWysylkiWZ_PrzyjeciaPZ(QDateToDateTime(QDate(2025, 4, 5)));
    TFaktura& pusta = dokument(QDate(2025, 4, 1), QDate(2025, 4, 1));
    pusta.Nabywca()->SetMiasto(QStringLiteral("Kraków"));

    // The second expected name belongs to the invoice that has just a city. Its shipping city
    // falls back to that city, while province, county and salesman come out empty. Province and
    // county are lower-cased, and the county carries its province in brackets. The space before
    // "firma" is part of the name.
    const struct {
        const char* grupa;
        const char* zWartosciami;
        const char* bezWartosci;
    } grupy[] = {
        {"miasto wysyłki", "Gdańsk", "Kraków"},
        {"wysyłka na inny adres", "TAK", "nie"},
        {"status fiskalizacji", "zafiskalizowano", ""},
        {"status nabywcy", "osoba fizyczna", " firma"},
        {"województwo", "łódzkie", ""},
        {"powiat", "zgierski, (łódzkie)", ""},
        {"handlowiec", "Żaneta", ""},
    };
    for (const auto& g : grupy) {
        EXPECT_EQ(TAnalizaWykresow::NazwaSerii(f, nullptr, QString::fromUtf8(g.grupa)), QString::fromUtf8(g.zWartosciami)) << g.grupa;
        EXPECT_EQ(TAnalizaWykresow::NazwaSerii(pusta, nullptr, QString::fromUtf8(g.grupa)), QString::fromUtf8(g.bezWartosci)) << g.grupa;
    }
    // The four dates of the first invoice fall on different days, so reading the wrong field shows
    // up. The other invoice has no delivery or payment date and must answer with 1 April, its
    // issue date.
    const struct {
        const char* data;
        QDate dzien;
    } daty[] = {
        {"data wystawienia", QDate(2025, 4, 1)},
        {"data sprzedaży", QDate(2025, 4, 2)},
        {"data dostawy", QDate(2025, 4, 5)},
        {"data zapłaty", QDate(2025, 4, 20)},
    };
    for (const auto& d : daty) {
        EXPECT_EQ(TAnalizaWykresow::DataDokumentu(f, QString::fromUtf8(d.data)), QDateToDateTime(d.dzien)) << d.data;
        EXPECT_EQ(TAnalizaWykresow::DataDokumentu(pusta, QString::fromUtf8(d.data)), QDateToDateTime(QDate(2025, 4, 1)))
            << d.data << ": without it the issue date";
    }
}

TEST_F(WykresyAnalizaTest, TygodnieISOJakDate)
{
    // These days sit at year ends, where week and calendar year disagree: 29 December 2025 and 4
    // January 2026 are the Monday and Sunday of the same week 1, 5 January opens week 2, and 30
    // December 2024 is already in week 1 of 2025.
    const QDate dni[] = {QDate(2025, 12, 29), QDate(2026, 1, 4), QDate(2026, 1, 5), QDate(2024, 12, 30), QDate(2021, 1, 3)};
    for (const QDate& d : dni) {
        TFaktura& f = dokument(d, d);
        linia(f, QStringLiteral("Usługa"), "1", "1", "23");
    }
    TAnalizaWykresow an;
    an.PrzygotujOkresy(QStringLiteral("tydzień"), QStringLiteral("ilości"), false, false, EncodeDateTime(2020, 1, 1),
                       EncodeDateTime(2026, 12, 31), EncodeDateTime(2026, 6, 1));
    ASSERT_EQ(an.Etykiety.size(), 53);
    for (const QDate& d : dni) {
        QProcess p;
        // The expected week comes from the system's date command, which has to be installed and
        // understand -d. IndeksOkresu counts from 0 and weeks from 1, hence the added 1.
        p.start(QStringLiteral("date"), {QStringLiteral("-d"), d.toString(Qt::ISODate), QStringLiteral("+%V")});
        ASSERT_TRUE(p.waitForFinished());
        const int tydzien = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toInt();
        EXPECT_EQ(an.IndeksOkresu(QDateToDateTime(d)) + 1, tydzien) << d.toString(Qt::ISODate).toStdString();
    }
    an.Oblicz(lista, QStringLiteral("nazwa towaru"), QStringLiteral("data wystawienia"));
    ASSERT_EQ(an.Wiersze.size(), 1);
    // The period covers seven years but has 53 slots, so equal week numbers of different years add
    // up. Each invoice is worth 1.
    EXPECT_EQ(an.Wiersze[0].Wartosci[0], Currency::fromInt(3));   // the three days in a week 1
    EXPECT_EQ(an.Wiersze[0].Wartosci[1], Currency::fromInt(1));
    EXPECT_EQ(an.Wiersze[0].Wartosci[52], Currency::fromInt(1));  // 3 January 2021 is in week 53 of 2020
}

TEST(WykresyRodzaje, TortoweWylaczajaWykresOdwrotny)
{
    // The stacking switch does more than stack: with it a line chart becomes horizontal stacked
    // bars, and areas, stacked even without it, become 100 % areas. Whether the reversed view is
    // allowed follows from the resulting kind, and the two round kinds refuse it.
    const struct {
        const char* pozycja;
        bool stos;
        TCKind rodzaj;
        bool odwrotny;
    } cases[] = {
        {"słupkowy", false, ckBar, true},   {"słupkowy", true, ckSBar, true},      {"liniowy", false, ckLine, true},
        {"liniowy", true, ckSHBar, true},   {"górzysty", false, ckSArea, true},    {"górzysty", true, ckS100Area, true},
        {"tortowy", false, ckPie, false},   {"tortowy", true, ckDoughnut, false},
    };
    for (const auto& c : cases) {
        const TCKind k = TAnalizaWykresow::RodzajWykresu(QString::fromUtf8(c.pozycja), c.stos);
        EXPECT_EQ(k, c.rodzaj) << c.pozycja;
        EXPECT_EQ(TAnalizaWykresow::OdwrotnyDostepny(k), c.odwrotny) << c.pozycja;
    }
}

namespace {

// two series over three months, as a refresh leaves them
void dwieSerie(TeWykresy& w)
{
    // The results are written straight into the analysis, without PrzygotujOkresy and Oblicz, so
    // values and counts need one entry per label. Suma is not filled in.
    w.Analiza.Etykiety = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")};
    w.Analiza.Wiersze.resize(2);
    for (int s = 0; s < 2; ++s) {
        w.Analiza.Wiersze[s].Nazwa = QStringLiteral("seria %1").arg(s + 1);
        w.Analiza.Wiersze[s].Wartosci = {Currency::fromInt(1), Currency::fromInt(2 + s), Currency::fromInt(3)};
        w.Analiza.Wiersze[s].Ilosci = {1, 1, 1};
    }
}

} // namespace

// The report's columns: the grid's "Lp", the grouping, one per period and "Suma", each value
// under its own period.
TEST(WykresyOkno, TabelaMaKolumneGrupyOkresowISumy)
{
    TeWykresy w;
    dwieSerie(w);
    w.Zaznacz(w.grupa_wez, 0);
    w.WypelnijTabele();
    EXPECT_EQ(w.sg->ColumnHeaders(), (QStringList{QStringLiteral("Lp"), QStringLiteral("nazwa towaru"), QStringLiteral("I"),
                                                  QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("Suma")}));
    // The second data row is "seria 2" with the values 1, 3 and 3. Column 0 is "Lp" and column 1
    // the name, so period II is column 3. The 7,00 in column 5 is 1 + 3 + 3, added up from the
    // values, since the helper sets no Suma.
    const int r = w.sg->FirstDataRow() + 1;
    EXPECT_EQ(w.sg->GetCellText(1, r, true), QStringLiteral("seria 2"));
    EXPECT_EQ(w.sg->GetCellText(3, r, true), QStringLiteral("3,00"));
    EXPECT_EQ(w.sg->GetCellText(5, r, true), QStringLiteral("7,00"));
}

// "kolory wykresu" opens the palettes; the chosen one colours the chart's series at once, names
// itself in the label, and stays in force when the chart is built again.
TEST(WykresyOkno, PustyWykresMowiOBrakuDanych)
{
    TeWykresy w;
    w.ZbudujWykres();
    EXPECT_EQ(w.ch->NSeries(), 1);
    EXPECT_EQ(w.ch->SeriesName(1), QStringLiteral("brak danych"));
    // In a pie the slices are points, so the message has to move from the series name to the point
    // label. The rebuild takes the kind from the chart, which is why it is set first.
    w.ch->SetKind(ckPie);
    w.ZbudujWykres();
    EXPECT_EQ(w.ch->PointLabel(1), QStringLiteral("brak danych"));
}

TEST(WykresyOkno, WybranaPaletaKolorujeSerieIZostaje)
{
    TeWykresy w;
    dwieSerie(w);
    w.ZbudujWykres();
    ASSERT_EQ(w.lbPalety->DropDownMenu(), w.Paleta->Menu());
    const int wybrana = 3;
    const QVector<TColor>& kolory = Palety().at(wybrana).Kolory;
    // Menu entries stand in the order of Palety(), so one index serves both. Triggering the action
    // takes the same path as a choice from the label's menu, which the assertion above ties to
    // this palette.
    w.Paleta->Menu()->actions().at(wybrana)->trigger();
    EXPECT_EQ(w.lbPalety->Caption(), QStringLiteral("paleta kolorów: ") + Palety().at(wybrana).Nazwa);
    auto kolorySerii = [&] {
        // Colours are shared by series and, in round charts, by points, so the larger count is
        // checked: here three points against two series. A palette shorter than that starts again
        // from its first colour.
        for (int i = 1; i <= std::max(w.ch->NSeries(), w.ch->NPoint()); ++i)
            EXPECT_EQ(w.ch->Color(i), ToQColor(kolory.at((i - 1) % kolory.size()))) << i;
    };
    kolorySerii();
    w.ZbudujWykres();
    kolorySerii();
}

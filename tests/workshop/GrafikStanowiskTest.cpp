// The station schedule: which cell shows and lists an order (the "-" column takes every order
// it shows), the cell colours, the new order of a cell, and the rows of stations whose only
// recent orders are older than the window's look-back.
#include "WarsztatFixture.h"

#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxKalendarz.h"
#include "modules/workshop/ui/TeWarsztat_Grafik.h"
#include "ui/woxGrid.h"

#include <cmath>

namespace {

// Puts each order both in the shared store, which the window reads, and in lista, which the tests
// pass to the cell functions. All orders carry the same registration number, which the grid test
// looks for in a cell.
class GrafikTest : public WarsztatTest {
protected:
    // An unfinished order at the station, due at the moment, in the orders store.
    TWarsztat* zlecenie(const char* stanowisko, TDateTime termin, TDateTime data = 0)
    {
        auto* z = new TWarsztat();
        z->SetStanowisko(QString::fromUtf8(stanowisko));
        z->SetTerminWykonania(termin);
        // Without a date, the order is taken today. The whole part of a TDateTime is the day and
        // the fraction the time, so floor leaves midnight.
        z->SetDataZlecenia(data ? data : std::floor(Date()));
        z->SetNrRej(QStringLiteral("WA 1"));
        BazaZlecenWarsztatowych()->Add(z);
        lista.Add(z);
        return z;
    }
    TwoxTempList lista;
};

} // namespace

TEST_F(GrafikTest, KomorkiDziennePokazujaIListujaTeSameZlecenia)
{
    const TDateTime dzien = EncodeDateTime(2026, 6, 15);
    TWarsztat* wczesnie = zlecenie("A", EncodeDateTime(2026, 6, 15, 5, 30));
    // Midnight, with no fraction, stands for an order without a time of day.
    TWarsztat* bezGodziny = zlecenie("A", dzien);
    TWarsztat* dziewiata = zlecenie("A", EncodeDateTime(2026, 6, 15, 9, 0));
    // This order and the next two each miss on one point: finished, another station, another day.
    // Its 9:45 would otherwise put it in the 9 o'clock cell.
    zlecenie("A", EncodeDateTime(2026, 6, 15, 9, 45))->SetZakonczone(true);
    zlecenie("B", EncodeDateTime(2026, 6, 15, 9, 0));
    zlecenie("A", EncodeDateTime(2026, 6, 16, 9, 0));
    // An hour column is the hour minus 4, so 9:00 is column 5 and 23:59 is column 19. By that rule
    // 5:30 would land in column 1, which holds the station name, so it goes to the "-" column, 20.
    EXPECT_EQ(KolumnaDniaZlecenia(wczesnie->TerminWykonania()), 20);
    EXPECT_EQ(KolumnaDniaZlecenia(dziewiata->TerminWykonania()), 5);
    EXPECT_EQ(KolumnaDniaZlecenia(EncodeDateTime(2026, 6, 15, 23, 59)), 19);
    // the "-" cell lists the 5:30 order it shows, as well as the one without a time
    EXPECT_EQ(ZleceniaKomorkiGrafiku(lista, QStringLiteral("A"), dzien, GodzinaInna, false),
              (QList<TWarsztat*> {wczesnie, bezGodziny}));
    EXPECT_EQ(ZleceniaKomorkiGrafiku(lista, QStringLiteral("A"), dzien, 9, false), QList<TWarsztat*> {dziewiata})
        << "a finished order and another station's stay out";
    // The hour passed is 0 and plays no part in the weekly view: the orders for 5:30, 9:00 and no
    // time are counted, while the finished one is still left out.
    EXPECT_EQ(ZleceniaKomorkiGrafiku(lista, QStringLiteral("A"), dzien, 0, true).size(), 3) << "the weekly cell takes the day";
}

TEST_F(GrafikTest, KoloryKomorek)
{
    // 15 June 2026 is a Monday and 20 June a Saturday. The holiday, 11 November, is a Wednesday,
    // so its colour comes from the holiday and not from a weekend; in the weekly view, where
    // Monday is column 2, it is column 4.
    const TDateTime poniedzialek = EncodeDateTime(2026, 6, 15), sobota = EncodeDateTime(2026, 6, 20),
                    swieto = EncodeDateTime(2026, 11, 11);
    struct Przypadek {
        const char* opis;
        bool tydzien;
        int kolumna;
        TDateTime dzien;
        int ile;
        TColor kolor;
    };
    // Free cells are white from 8:00 to 17:00 on a working day, F9F9F9 in hex outside those hours
    // and on Saturday, and the darker EFEFEF on Sundays and holidays. Orders replace this with
    // their own colour, which is divided by 1.1 for two orders and by 1.3 for six.
    for (const Przypadek& p : {
             Przypadek {"dzień roboczy, 8:00", false, 4, poniedzialek, 0, 0xFFFFFF},
             Przypadek {"dzień roboczy, 17:00", false, 13, poniedzialek, 0, 0xFFFFFF},
             Przypadek {"dzień roboczy, 7:00", false, 3, poniedzialek, 0, 16382457},
             Przypadek {"dzień roboczy, 18:00", false, 14, poniedzialek, 0, 16382457},
             Przypadek {"dzień roboczy, \"-\"", false, 20, poniedzialek, 0, 16382457},
             Przypadek {"sobota w grafiku dziennym", false, 8, sobota, 0, 16382457},
             Przypadek {"święto w grafiku dziennym", false, 8, swieto, 0, 15724527},
             Przypadek {"tydzień, sobota", true, 7, sobota, 0, 16382457},
             Przypadek {"tydzień, niedziela", true, 8, sobota + 1, 0, 15724527},
             Przypadek {"tydzień, święto", true, 4, swieto, 0, 15724527},
             Przypadek {"jedno zlecenie", true, 2, poniedzialek, 1, 16705221},
             Przypadek {"sześć zleceń", true, 2, poniedzialek, 6, ColorDivide(16705221, Kw("1.3"))},
             Przypadek {"dwa zlecenia", false, 8, poniedzialek, 2, ColorDivide(16705221, Kw("1.1"))},
         })
        EXPECT_EQ(KolorKomorkiGrafiku(p.tydzien, p.kolumna, p.dzien, p.ile), p.kolor) << p.opis;
    // Guards the table itself: if ColorDivide returned its input, the row with six orders would
    // expect the same colour as the row with one.
    EXPECT_NE(ColorDivide(16705221, Kw("1.3")), 16705221);
}

TEST_F(GrafikTest, NoweZlecenieKomorki)
{
    const TDateTime dzien = EncodeDateTime(2026, 3, 14);
    // The caller owns the returned order, hence the unique_ptr.
    std::unique_ptr<TWarsztat> o9(NoweZlecenieGrafiku(QStringLiteral("A"), dzien, 9));
    EXPECT_EQ(o9->Stanowisko(), QStringLiteral("A"));
    // Compared as text because 9/24 of a day has no exact binary value, and two ways of computing
    // it may differ in the last bits. The order without a time is a whole number and can be
    // compared directly below.
    EXPECT_EQ(DateTimeText(1, o9->TerminWykonania()), DateTimeText(1, EncodeDateTime(2026, 3, 14, 9, 0)));
    std::unique_ptr<TWarsztat> inna(NoweZlecenieGrafiku(QStringLiteral("A"), dzien, GodzinaInna));
    EXPECT_EQ(inna->TerminWykonania(), dzien) << "the \"-\" cell makes an order without a time";
}

TEST_F(GrafikTest, StanowiskoStarychZlecenMaWierszGdyZlecenieWypadaWOkresie)
{
    const TDateTime dzis = std::floor(Date());
    // station B's only order was taken 100 days ago and is due today
    zlecenie("B", dzis + 10.0 / 24, dzis - 100);
    // The divisions use 10.0 and 12.0 because 10 / 24 in integers is 0, which would make the
    // orders due at midnight and move them to the "-" column.
    zlecenie("A", dzis + 12.0 / 24);
    TeWarsztat_Grafik w;
    w.show();
    // The row without a station comes first, then A before B, although B's order was stored first.
    EXPECT_EQ(w.Stanowiska(), (QStringList {QString(), QStringLiteral("A"), QStringLiteral("B")}));
    ASSERT_EQ(w.gridDzien->LastDataRow() - w.gridDzien->FixedRows() + 1, 3);
    // B is third in the station list, so its row is two below the first data row; the ASSERT above
    // makes sure that row exists.
    const int wierszB = w.gridDzien->FixedRows() + 2;
    EXPECT_EQ(w.gridDzien->GetCellText(1, wierszB, true), QStringLiteral("B"));
    EXPECT_EQ(w.gridDzien->GetCellText(6, wierszB, true), QStringLiteral("WA 1")) << "10:00 is column 6";
    w.close();
}

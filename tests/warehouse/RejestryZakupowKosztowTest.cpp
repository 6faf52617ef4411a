// The purchase and cost registers: the purchase report per goods item, the PDF files of the
// costs folder by period, the correction pick list, and the two cost windows opened offscreen.
#include "MagazynFixture.h"
#include "AwariePlikow.h"
#include "OdpowiedziOkien.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "core/woxKwoty.h"
#include "core/woxWspolne.h"
#include "documents/woxNotaKorygujaca.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxTabeleWydruku.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/web/woxPodgladPdf.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/ui/TeZakupyKoszty.h"
#include "warehouse/woxRejestryZakupowKosztow.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <array>
#include <functional>

namespace {

// Shortens the many dates below: year, month and day become the program's own date value.
TDateTime rzkDzien(int y, int m, int d) { return QDateToDateTime(QDate(y, m, d)); }

// Checks the purchase and cost registers first through plain functions, such as the report and the
// file list, and then through real windows driven by their grids, buttons and popups. The tests
// put documents into the stores, replace dialogs and editors by hooks, queue answers in
// ScriptedMessages, trigger a command and compare stores, cells and messages.
// PowiazaniaZakupowTest adds a stored purchase and an opened window for linking lines to stock.
// The hooks, message script and format settings are shared by the whole process, so what a test
// sets has to be undone before the next one.
class RejestryZakupowTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        // Saved after the base fixture has set up, and put back before it tears down, so the base
        // sees its own settings at both ends.
        dawneFormaty = FormatSettings();
        SetFormatSettings(TFormatSettings::Polish());
    }
    // Clears the hooks because tests store lambdas in them that refer to their own local
    // variables; a call after the test has ended would reach variables that no longer exist.
    void TearDown() override
    {
        ZakupyKosztyHooks = {};
        TeKoszt_Dokumentu::DialogiTestowe = {};
        TeZakupy::DialogiTestowe = {};
        TeZakupy::Okres = nullptr;
        TeZakupy::TekstFiltru = nullptr;
        // Keep this before the deletion of the user store: the default user should be forgotten
        // while its record can still exist.
        ZapomnijDomyslnegoUzytkownika();
        delete BazaX1WgNumeru(BazaUzytkownikowNumer);
        SetFormatSettings(dawneFormaty);
        MagazynTest::TearDown();
    }
    // A line standing for an index entry's line.
    TTowar* pozycja(const QString& ean, const QString& grupa, const QString& nazwa)
    {
        // The entries made by wpis() keep a bare pointer to the line, so the fixture owns the
        // lines until the test ends. Growth of the vector moves the owning pointers and not the
        // lines, so pointers returned earlier stay valid.
        linie.push_back(std::make_unique<TTowar>());
        TTowar* t = linie.back().get();
        t->SetEAN(ean);
        t->SetGrupa(grupa);
        t->SetNazwa(nazwa);
        return t;
    }
    // The code is copied from the line at this moment, so its EAN has to be set first. The default
    // date falls inside the June period of the report test.
    static TZakup wpis(TTowar* t, const char* ilosc, const char* cena, TDateTime data = rzkDzien(2026, 6, 1))
    {
        TZakup z;
        z.Kod = t->EAN();
        z.Data = data;
        z.Ilosc = Ilo(ilosc);
        z.CenaNetto = Ilo(cena);
        z.Pozycja = t;
        return z;
    }
    // Stores a cost and returns it for further changes; the cost store holds the object, so
    // callers do not free it. The date passed in is that of the supplier's original, so tests that
    // show the cost in a register set the issue date separately. Nabywca() holds the supplier
    // here.
    TFaKosztowa* koszt(const QString& numer, TDateTime dataOryginalu, const QString& plik = QString())
    {
        auto* k = new TFaKosztowa();
        k->SetNumer(numer);
        k->SetNrObcegoDokumentu(QStringLiteral("FV ") + numer);
        k->SetDataOryginalnejFaktury(dataOryginalu);
        k->SetZalacznikPDF(plik);
        k->Nabywca()->SetFirma(QStringLiteral("Dostawca Łódź"));
        k->Nabywca()->SetNIP(QStringLiteral("5260250274"));
        BazaKosztow()->AddItem(k);
        return k;
    }
    static void pdf(const QString& plik, const QStringList& linie = {QStringLiteral("Faktura")})
    {
        // QPdfWriter does not create folders, and the month's folder need not exist yet.
        QDir().mkpath(QFileInfo(plik).absolutePath());
        QPdfWriter w(plik);
        // At 72 dots per inch and with no margins, one drawing unit is one point. The steps of 24
        // therefore put the texts on clearly separate lines, which matters when they are read back
        // from the page.
        w.setResolution(72);
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        int y = 60;
        for (const QString& l : linie) {
            p.drawText(50, y, l);
            y += 24;
        }
    }
    // Any day of a month would do as its key; the first is one that every month has.
    static QString folderMiesiaca(int m) { return TWoxFolder::GetPath(FolderKosztow, rzkDzien(2026, m, 1)); }
    // An empty grid has its last data row before its first, which gives 0 here. Otherwise both
    // ends count: rows 1 to 3 make 3 - 1 + 1 = 3.
    static int wiersze(TwoxGrid* g) { return g->LastDataRow() >= g->FirstDataRow() ? g->LastDataRow() - g->FirstDataRow() + 1 : 0; }

    std::vector<std::unique_ptr<TTowar>> linie;
    TFormatSettings dawneFormaty;
};

TEST_F(RejestryZakupowTest, RaportZakupowPoTowarach)
{
    // Three lines share one code. The first two differ only in letter case and must merge; the
    // third has another group and must stay apart, so the code alone is not the key.
    TTowar* papier = pozycja(QStringLiteral("5900000000001"), QStringLiteral("Biuro"), QStringLiteral("Papier"));
    TTowar* papierMale = pozycja(QStringLiteral("5900000000001"), QStringLiteral("biuro"), QStringLiteral("PAPIER"));
    TTowar* innaGrupa = pozycja(QStringLiteral("5900000000001"), QStringLiteral("Magazyn"), QStringLiteral("Papier"));
    // The two entries of this line cancel out in quantity, 2 - 2 = 0, though 2 × 5 - 2 × 7 is -4.
    // The report is expected to give zero for the price and for the value as well, while still
    // counting both entries.
    TTowar* zero = pozycja(QStringLiteral("5900000000002"), QString(), QStringLiteral("Zwrot"));
    TTowar* guid = pozycja(QStringLiteral("{12345678-1234-1234-1234-123456789012}"), QString(), QStringLiteral("Bez kodu"));
    const std::vector<TZakup> wpisy{
        wpis(papier, "2", "10"),        wpis(papierMale, "1", "13"),   wpis(innaGrupa, "4", "9.50"),
        wpis(zero, "2", "5"),           wpis(zero, "-2", "7"),         wpis(guid, "1", "1"),
        wpis(papier, "100", "1", rzkDzien(2026, 7, 1)),
    };
    // The July entry of 100 pieces must stay out of June. If it came in, the first row would have
    // 103 pieces and an average far from 33 / 3 = 11.
    const QList<TPodsumowanieZakupow> r = RaportZakupow(wpisy, rzkDzien(2026, 6, 1), rzkDzien(2026, 6, 30), QString());
    ASSERT_EQ(r.size(), 4);
    struct Oczekiwany {
        int wiersz;
        const char *ilosc, *cena, *wartosc;
        int faktur;
    } oczekiwane[] = {
        {0, "3", "11", "33", 2},   // 2 at 10.00 and 1 at 13.00, letter case ignored in the key
        {1, "4", "9.50", "38", 1},
        {2, "0", "0", "0", 2},     // quantities summing to 0 give price 0
        {3, "1", "1", "1", 1},
    };
    for (const auto& o : oczekiwane) {
        EXPECT_EQ(r[o.wiersz].Ilosc(), Ilo(o.ilosc)) << o.wiersz;
        EXPECT_EQ(r[o.wiersz].CenaSrednia(), Ilo(o.cena)) << o.wiersz;
        EXPECT_EQ(r[o.wiersz].Wartosc(), Ilo(o.wartosc)) << o.wiersz;
        EXPECT_EQ(r[o.wiersz].Wpisy.size(), o.faktur) << o.wiersz;
    }
    EXPECT_EQ(r[3].EANTekst(), QStringLiteral("(GUID)"));
    EXPECT_EQ(r[0].EANTekst(), QStringLiteral("5900000000001"));

    // The filter matches the code or the line's name; the period is in whole days.
    EXPECT_EQ(RaportZakupow(wpisy, rzkDzien(2026, 6, 1), rzkDzien(2026, 6, 30), QStringLiteral("zwrot")).size(), 1);
    // The same day as start and end still finds the July entry, so the end of the period is
    // inclusive.
    EXPECT_EQ(RaportZakupow(wpisy, rzkDzien(2026, 7, 1), rzkDzien(2026, 7, 1), QString()).size(), 1);

    // The payment-state menu maps onto the list filter.
    const int mapa[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
    for (const auto& m : mapa)
        EXPECT_EQ(FiltrPlatnosciZakupow(m[0]), m[1]);
}

TEST_F(RejestryZakupowTest, PlikiKosztowKwartaluIListaKorekt)
{
    // March and July lie just outside the quarter asked for below, so they catch a period that
    // reaches one folder too far on either side.
    for (int m : {3, 4, 5, 6, 7})
        pdf(folderMiesiaca(m) + QStringLiteral("faktura %1.pdf").arg(m));
    // A file of another type in a month's folder, which the list must pass over.
    QFile(folderMiesiaca(5) + QStringLiteral("notatka.txt")).open(QIODevice::WriteOnly);
    pdf(folderMiesiaca(5) + QStringLiteral("Żółw paliwo.pdf"));

    // The expected order goes month by month and by name within the month, so the second May file
    // comes before the June one.
    const QStringList kwartal = PlikiKosztow(rzkDzien(2026, 4, 1), rzkDzien(2026, 6, 30), QString());
    QStringList nazwy;
    for (const QString& p : kwartal)
        nazwy << QFileInfo(p).fileName();
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("faktura 4.pdf"), QStringLiteral("faktura 5.pdf"),
                                  QStringLiteral("Żółw paliwo.pdf"), QStringLiteral("faktura 6.pdf")}))
        << nazwy.join(',').toStdString();
    // The whole year gives the five numbered invoices and the extra May one, 6 in all; the text
    // file does not count.
    EXPECT_EQ(PlikiKosztow(rzkDzien(2026, 1, 1), rzkDzien(2026, 12, 31), QString()).size(), 6);
    EXPECT_EQ(PlikiKosztow(rzkDzien(2026, 4, 1), rzkDzien(2026, 6, 30), QStringLiteral("żółw")).size(), 1);

    // The day is 15 June 2026: 365 days back is 15 June 2025.
    TFaKosztowa* swiezy = koszt(QStringLiteral("1"), rzkDzien(2026, 6, 1));
    // Exactly on the limit, so it must still be offered. The next cost is one day older, 366 days
    // back, and drops out, as do the one without a date, the correction and the deleted one.
    TFaKosztowa* graniczny = koszt(QStringLiteral("2"), rzkDzien(2025, 6, 15));
    koszt(QStringLiteral("3"), rzkDzien(2025, 6, 14));
    koszt(QStringLiteral("4"), 0);
    koszt(QStringLiteral("5"), rzkDzien(2026, 5, 1))->SetKorekta(true);
    koszt(QStringLiteral("6"), rzkDzien(2026, 5, 1))->SetUsuniety(true);
    QStringList teksty;
    // The texts run parallel to the returned list. The older cost comes first although it was
    // added second, so index 1 of both belongs to the cost of 1 June.
    const QList<TFaKosztowa*> doKorekty = KosztyDoKorekty(&teksty);
    EXPECT_EQ(doKorekty, (QList<TFaKosztowa*>{graniczny, swiezy}));
    ASSERT_EQ(teksty.size(), 2);
    EXPECT_TRUE(teksty[1].startsWith(QStringLiteral("FV 1 · "))) << teksty[1].toStdString();
    EXPECT_TRUE(teksty[1].endsWith(QStringLiteral("Dostawca Łódź · (5260250274)"))) << teksty[1].toStdString();
}

TEST_F(RejestryZakupowTest, OknoDokumentowKosztowychKwartalu)
{
    for (int m : {3, 4, 5, 6})
        pdf(folderMiesiaca(m) + QStringLiteral("faktura %1.pdf").arg(m));
    // The cost is tied to the May file by the path of its attachment. That alone makes the window
    // treat this document as already entered.
    TFaKosztowa* wprowadzony = koszt(QStringLiteral("K/5"), rzkDzien(2026, 5, 2), folderMiesiaca(5) + QStringLiteral("faktura 5.pdf"));

    TeKoszty_Dokumenty w;
    w.UstawOkres(rzkDzien(2026, 4, 1), rzkDzien(2026, 6, 30));
    ASSERT_EQ(wiersze(w.sgD), 3) << "three month folders of the quarter";
    for (int r = w.sgD->FirstDataRow(); r <= w.sgD->LastDataRow(); ++r) {
        // The click handler is called by hand after the row is set, so that the button's state is
        // brought up to date for the row before it is compared.
        w.sgD->SetRow(r);
        w.sgDClick();
        TDokumentKosztowy* d = w.Wybrany();
        ASSERT_NE(d, nullptr);
        const bool jest = d->Koszt() == wprowadzony;
        EXPECT_EQ(d->JestKoszt(), jest) << d->Plik().toStdString();
        EXPECT_EQ(w.bZapiszKoszt->isEnabled(), !jest) << d->Plik().toStdString();
    }
    // "Zapisz koszt" on a file whose cost exists stops with the message.
    for (int r = w.sgD->FirstDataRow(); r <= w.sgD->LastDataRow(); ++r) {
        w.sgD->SetRow(r);
        // Called directly, the handler lets EAbort through to the test. The same command triggered
        // from the popup further down shows its message without an exception arriving here.
        if (w.Wybrany()->JestKoszt())
            EXPECT_THROW(w.bZapiszKosztClick(), EAbort);
    }
    w.eFiltr->setText(QStringLiteral("faktura 6"));
    EXPECT_EQ(wiersze(w.sgD), 1);

    // the window's own period bar: a month of it lists one folder
    w.eFiltr->clear();
    // Switching the bar to months keeps the start of the quarter, so the period shrinks to April;
    // Next() then moves it to May, where the entered cost is.
    w.belka->SetTypOkresu(tzMiesiac);
    EXPECT_EQ(w.belka->GetDataOd(), rzkDzien(2026, 4, 1));
    EXPECT_EQ(wiersze(w.sgD), 1);
    w.belka->Next();
    EXPECT_EQ(wiersze(w.sgD), 1);
    EXPECT_TRUE(w.Wybrany() && w.Wybrany()->JestKoszt()) << "May holds the entered cost";

    // the grid's popup offers the three file actions
    ASSERT_NE(w.sgD->PopupMenu, nullptr);
    QMap<QString, QAction*> pozycje;
    for (QAction* a : w.sgD->PopupMenu->actions())
        pozycje.insert(a->text(), a);
    for (const char* t : {"Zapisz koszt z dokumentu...", "Edytuj", "Zapisz jako korektę wcześniejszego kosztu..."})
        EXPECT_TRUE(pozycje.contains(QString::fromUtf8(t))) << t;
    // Guards the lookup that follows: for a missing caption the map would return a null action,
    // and triggering it would crash instead of failing.
    ASSERT_TRUE(pozycje.contains(QStringLiteral("Zapisz koszt z dokumentu...")));
    // Drops the messages left by the earlier commands, so that the last message can only come from
    // this action.
    ScriptedMessages::instance().clear();
    pozycje.value(QStringLiteral("Zapisz koszt z dokumentu..."))->trigger();
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ten koszt został już zapisany!"))) << ostatniKomunikat().toStdString();
}

// The cost register shows what the lines give the registers while "do księgowania" is ticked and
// what the registers hold while "zaksięgowane" is, each in its own columns.
// The cost register's "kategoria" cell marks a car cost and a cost outside VAT with their glyph
// before the category.
TEST_F(RejestryZakupowTest, KategoriaKosztuZZnacznikiemSamochoduIPozaVAT)
{
    // The first two rows carry one mark each and the third none, so a glyph shown for the wrong
    // flag or for every cost is noticed.
    const struct {
        const char* numer;
        bool samochod;
        bool pozaVAT;
        QString znacznik;
    } przypadki[] = {
        {"K/21", true, false, TwoxGly::ImgTag(138)},
        {"K/22", false, true, TwoxGly::ImgTag(26)},
        {"K/23", false, false, QString()},
    };
    for (const auto& p : przypadki) {
        TFaKosztowa* k = koszt(QString::fromLatin1(p.numer), rzkDzien(2026, 6, 2));
        k->SetDataWystawienia(rzkDzien(2026, 6, 2));
        k->SetKategoria(QStringLiteral("Paliwo"));
        k->SetPoleDotyczySamochodu(p.samochod);
        k->SetPoleNieDotyczyVAT(p.pozaVAT);
    }
    TeKoszty w;
    w.show();
    w.pc->setCurrentIndex(0);
    // Columns are found by their headers, compared in lower case, and rows by the cost's number,
    // so the test does not depend on the order of either. The -1 stays if nothing matches and
    // fails the checks before any cell is read.
    int kategoria = -1, numer = -1;
    for (int c = 0; c < w.sg->ColCount(); ++c) {
        const QString n = w.sg->GetCellText(c, 0, true).toLower();
        if (n == QStringLiteral("kategoria"))
            kategoria = c;
        else if (n == QStringLiteral("numer nasz"))
            numer = c;
    }
    ASSERT_GE(kategoria, 0);
    ASSERT_GE(numer, 0);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        int r = -1;
        for (int i = w.sg->FirstDataRow(); i <= w.sg->LastDataRow(); ++i)
            if (w.sg->GetCellText(numer, i, true) == QString::fromLatin1(p.numer))
                r = i;
        ASSERT_GE(r, 0);
        // Read with false because the mark is an image tag within the cell's text. The lookups
        // above pass true, as they compare plain text.
        const QString komorka = w.sg->GetCellText(kategoria, r, false);
        EXPECT_TRUE(komorka.endsWith(QStringLiteral("Paliwo"))) << komorka.toStdString();
        // An unmarked row needs its own check: any text starts with an empty prefix, so startsWith
        // would pass even with a stray glyph in the cell.
        if (p.znacznik.isEmpty())
            EXPECT_FALSE(komorka.contains(QStringLiteral("<img"), Qt::CaseInsensitive)) << komorka.toStdString();
        else
            EXPECT_TRUE(komorka.startsWith(p.znacznik)) << komorka.toStdString();
    }
}

TEST_F(RejestryZakupowTest, RejestrKosztowKolumnyKsiegowania)
{
    TFaKosztowa* k = koszt(QStringLiteral("K/9"), rzkDzien(2026, 6, 2));
    k->SetDataWystawienia(rzkDzien(2026, 6, 2));
    const auto dawny = KsiegowaniaFakturyHooks.Zaksiegowanie;
    // Stands in for the registers and reports the cost as booked in both. The four dates are the
    // 2nd, 3rd, 4th and 5th of June, all different, so a value put in its neighbour's column
    // cannot pass unnoticed.
    KsiegowaniaFakturyHooks.Zaksiegowanie = [](TFaktura&, TZaksiegowanieFaktury& z) {
        z.PIT = true;
        z.DataPIT = rzkDzien(2026, 6, 3);
        z.OpisPIT = QStringLiteral("13");
        z.KwotaPIT = Ilo("100");
        z.PlanPIT = rzkDzien(2026, 6, 2);
        z.VAT = true;
        z.DataVAT = rzkDzien(2026, 6, 4);
        z.OpisVAT = QStringLiteral("K_42 K_43");
        z.KwotaVAT = Ilo("23");
        z.PlanVAT = rzkDzien(2026, 6, 5);
    };
    // Puts the old hook back when the scope is left, also when an ASSERT returns early. It is
    // declared before the window, so the window is destroyed first and does not outlive the hook
    // it uses.
    struct Przywroc {
        std::function<void(TFaktura&, TZaksiegowanieFaktury&)> h;
        ~Przywroc() { KsiegowaniaFakturyHooks.Zaksiegowanie = h; }
    } przywroc{dawny};
    TeKoszty w;
    w.show();
    w.pc->setCurrentIndex(0);
    ASSERT_EQ(w.sg->ColCount(), 32);
    ASSERT_EQ(wiersze(w.sg), 1);
    const int r = w.sg->FirstDataRow();
    EXPECT_TRUE(w.sg->GetCellText(12, r, true).startsWith(QStringLiteral("Dostawca Łódź"))) << "the counterparty's one-line text";
    // Planned and booked dates sit in separate columns: for the book 21 is planned and 22 booked,
    // for VAT 26 is planned and 27 booked.
    const struct {
        int kolumna;
        QString tekst;
    } komorki[] = {{21, DateTimeText(0, rzkDzien(2026, 6, 2))}, {22, DateTimeText(0, rzkDzien(2026, 6, 3))},
                   {23, QStringLiteral("13")},                 {26, DateTimeText(0, rzkDzien(2026, 6, 5))},
                   {27, DateTimeText(0, rzkDzien(2026, 6, 4))}, {28, QStringLiteral("K_42 K_43")}};
    for (const auto& c : komorki)
        EXPECT_EQ(w.sg->GetCellText(c.kolumna, r, true), c.tekst) << "column " << c.kolumna;
    EXPECT_FALSE(w.sg->GetCellText(24, r, true).isEmpty());
    EXPECT_FALSE(w.sg->GetCellText(31, r, true).isEmpty());

    // The two sets do not overlap and together cover columns 20 to 31, 5 + 7 = 12 of them. A new
    // booking column has to be added to one of them, or its switching goes unchecked.
    const std::array<int, 5> doKsiegowania{20, 21, 25, 26, 30};
    const std::array<int, 7> zaksiegowane{22, 23, 24, 27, 28, 29, 31};
    // A column is hidden by giving it width 0. The boxes are set to opposite states and then
    // swapped, so each set is seen both shown and hidden.
    w.cbKsiegowanie->setChecked(false);
    w.cbDoKsiegowania->setChecked(true);
    for (int c : doKsiegowania)
        EXPECT_GT(w.sg->ColWidths(c), 0) << c;
    for (int c : zaksiegowane)
        EXPECT_EQ(w.sg->ColWidths(c), 0) << c;
    w.cbKsiegowanie->setChecked(true);
    w.cbDoKsiegowania->setChecked(false);
    for (int c : doKsiegowania)
        EXPECT_EQ(w.sg->ColWidths(c), 0) << c;
    for (int c : zaksiegowane)
        EXPECT_GT(w.sg->ColWidths(c), 0) << c;
}

TEST_F(RejestryZakupowTest, OknoKosztuZDokumentuCzytaPDF)
{
    const QString plik = folderMiesiaca(6) + QStringLiteral("hurtownia.pdf");
    // The document has one NIP, one date and the amounts 100 net and 123 gross; the expected
    // fields below are read from these lines.
    pdf(plik, {QStringLiteral("Faktura VAT FV 7/06/2026"), QStringLiteral("NIP: 526-025-02-74"),
               QStringLiteral("Data wystawienia: 10.06.2026"), QStringLiteral("Razem netto: 100,00 zł"),
               QStringLiteral("Do zapłaty: 123,00 zł")});
    // The window leaves out the own company's NIP: the user record must be storable.
    ZarejestrujKlaseKontrahenta();
    ZarejestrujKlaseUzytkownika();
    TFaKosztowa k;
    k.SetZalacznikPDF(plik);
    QStringList pytania;
    // Answers the choice dialogs by returning an index. For the net value it picks the entry that
    // begins with 100; elsewhere it takes the proposed entry, or the first when none is proposed.
    // The titles are collected so that the test can tell which questions were asked.
    TeKoszt_Dokumentu::DialogiTestowe.Wybierz = [&](const QStringList& l, const QString& tytul, const QString&, int zazn) {
        pytania << tytul;
        if (tytul == QStringLiteral("Wartość netto"))
            for (int i = 0; i < l.size(); ++i)
                if (l[i].startsWith(QStringLiteral("100")))
                    return i;
        return zazn >= 0 ? zazn : 0;
    };
    // Does nothing, so that the step about an earlier cost opens no dialog and the test does not
    // wait on it.
    TeKoszt_Dokumentu::DialogiTestowe.WczesniejszyKoszt = [] {};
    TeKoszt_Dokumentu w(k);
    // Runs the delayed start of the window at once instead of waiting for the timer; the fields
    // checked below are filled by this call.
    w.timerStartTimer();
    EXPECT_EQ(k.Nabywca()->NIP(), QStringLiteral("5260250274"));
    EXPECT_FALSE(pytania.contains(QStringLiteral("Który NIP należy do sprzedawcy?")));
    EXPECT_EQ(w.eNumerDokumentu->text(), QStringLiteral("FV 7/06/2026"));
    EXPECT_EQ(w.Okno.Pola.DataDokumentu, rzkDzien(2026, 6, 10));
    EXPECT_EQ(w.Okno.Pola.WartoscBrutto, Ilo("123"));
    // Net 100 and gross 123 fit the 23 % rate exactly, 100 × 1.23 = 123, so the whole gross amount
    // lands in the first rate's field.
    EXPECT_EQ(w.Okno.Pola.Brutto[0], Ilo("123")) << "recognised as one 23 % rate";
    EXPECT_TRUE(w.cbWgCenBrutto->isChecked());
    // a one-page document: no page to step to either way; the page line names the page and the sizes
    EXPECT_TRUE(w.bPagePrev->isHidden());
    EXPECT_TRUE(w.bPageNext->isHidden());
    EXPECT_TRUE(w.lbOpisPDF->text().startsWith(QStringLiteral("1/1 · "))) << w.lbOpisPDF->text().toStdString();
    // Two separators mean three parts: the page number and two sizes.
    EXPECT_EQ(w.lbOpisPDF->text().count(QStringLiteral(" · ")), 2) << w.lbOpisPDF->text().toStdString();

    // "Gotowe" without a BFK/OFF/DI mark keeps the window open; with it the cost is complete.
    w.eOpisZdarzenia->setText(QStringLiteral("Materiały biurowe"));
    // Text typed into the edits reaches Okno.Pola through Czytaj(), so the call has to come
    // between a change of the fields and the checks or "Gotowe".
    w.Czytaj();
    EXPECT_EQ(w.Okno.Pola.DataDokumentu, rzkDzien(2026, 6, 10)) << w.eDataDokumentu->text().toStdString();
    EXPECT_EQ(w.Okno.Pola.DataSprzedazy, rzkDzien(2026, 6, 10)) << w.eDataSprzedazy->text().toStdString();
    // The PDF gives no date of receipt. The expected value is the test's current day, 15 June, and
    // not the document's 10 June.
    EXPECT_EQ(w.Okno.Pola.DataWplywu, rzkDzien(2026, 6, 15)) << w.eDataWplywu->text().toStdString();
    EXPECT_THROW(w.bGotoweClick(), Exception);
    w.cbBFK->setChecked(true);
    w.Czytaj();
    w.bGotoweClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The accepted values are written into the cost that was passed by reference: one line that
    // carries the whole gross amount.
    ASSERT_EQ(k.IlePozycji(), 1);
    EXPECT_EQ(k.Brutto(), Ilo("123"));
    EXPECT_EQ(k.OpisZdarzenia(), QStringLiteral("Materiały biurowe"));
}

// A text selected in the PDF is published for the fields; a button press on the page with a
// selection drags it (the drop fills the field) and the end of the drag clears the selection.
TEST_F(RejestryZakupowTest, ZaznaczenieZPDFPrzeciaganeDoPola)
{
    const QString plik = folderMiesiaca(6) + QStringLiteral("dostawca.pdf");
    pdf(plik, {QStringLiteral("Faktura VAT FV 8/06/2026")});
    ZarejestrujKlaseKontrahenta();
    ZarejestrujKlaseUzytkownika();
    TFaKosztowa k;
    k.SetZalacznikPDF(plik);
    // Accepts whatever entry the window proposes, because the recognised values do not matter in
    // this test.
    TeKoszt_Dokumentu::DialogiTestowe.Wybierz = [](const QStringList&, const QString&, const QString&, int zazn) { return zazn; };
    TeKoszt_Dokumentu::DialogiTestowe.WczesniejszyKoszt = [] {};
    TeKoszt_Dokumentu w(k);
    w.show();
    auto* numer = dynamic_cast<T_woxEdit*>(w.eNumerDokumentu);
    ASSERT_NE(numer, nullptr);
    // The number may already have been read from the PDF. Emptying the field makes sure that the
    // text found at the end came from the drop.
    numer->clear();
    QStringList przeciagniete;
    // Replaces the system's drag loop, which would wait for a real mouse. It plays the drop itself
    // by asking the field to take the dragged text, and records what was dragged.
    TeKoszt_Dokumentu::DialogiTestowe.Przeciagnij = [&przeciagniete, numer](const QString& tekst) {
        przeciagniete << tekst;
        EXPECT_TRUE(numer->DragDropText()) << "the cost's fields take a dropped text";
    };
    w.UstawZaznaczenie(QStringLiteral("FV 8/06/2026"));
    EXPECT_EQ(DraggedText, QStringLiteral("FV 8/06/2026"));
    ASSERT_NE(w.pdfView->Widok(), nullptr);
    // In a scrolling view the mouse events of the page arrive at the viewport, so the press is
    // sent there and not to the view itself.
    QWidget* strona = w.pdfView->Widok()->viewport();
    QMouseEvent wcisniecie(QEvent::MouseButtonPress, QPointF(20, 20), strona->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press at once, so the drag, the drop and the clearing of the
    // selection are over when it returns.
    QCoreApplication::sendEvent(strona, &wcisniecie);
    // Removed here because the hook refers to przeciagniete and numer, which belong to this test.
    TeKoszt_Dokumentu::DialogiTestowe = {};
    EXPECT_EQ(przeciagniete, QStringList{QStringLiteral("FV 8/06/2026")});
    EXPECT_EQ(numer->text(), QStringLiteral("FV 8/06/2026"));
    EXPECT_TRUE(DraggedText.isEmpty());
    EXPECT_TRUE(w.eMouseText->toPlainText().isEmpty()) << "the end of the drag clears the selection";
}

// The purchase register window over one stored purchase of June 2026, its row and the line
// in the given row of the lines grid selected.
class PowiazaniaZakupowTest : public RejestryZakupowTest {
protected:
    void SetUp() override
    {
        RejestryZakupowTest::SetUp();
        // Fixes the period to June 2026, so that the purchases dated in that month are listed
        // whatever period the window would otherwise start with. The filter below is fixed in the
        // same way, to no text.
        TeZakupy::Okres = [](TDateTime& od, TDateTime& do_) {
            od = rzkDzien(2026, 6, 1);
            do_ = rzkDzien(2026, 6, 30);
        };
        TeZakupy::TekstFiltru = [] { return QString(); };
        dawnaEdycja = PozycjeHooks.EdytujPozycje;
    }
    void TearDown() override
    {
        // The window goes first, while the stores and hooks it uses still exist. Left to the
        // member's destructor, it would be closed only after the base TearDown.
        okno.reset();
        PozycjeHooks.EdytujPozycje = dawnaEdycja;
        RejestryZakupowTest::TearDown();
    }
    // A purchase stored with one unlinked goods line "Papier A4" (3 szt. at 123.00) and a service line.
    TFaZakupowa* zakup(bool wgCenBrutto = false)
    {
        auto* f = new TFaZakupowa();
        f->SetNumer(QStringLiteral("Z/1/2026"));
        f->SetNrObcegoDokumentu(QStringLiteral("FV 12/06/2026"));
        f->SetDataWystawienia(rzkDzien(2026, 6, 10));
        f->SetWgCenBrutto(wgCenBrutto);
        // On a purchase Nabywca() holds the supplier: the grid shows it under "dostawca", and a
        // stock item created from a line takes it as its Dostawca().
        f->Nabywca()->SetFirma(QStringLiteral("Hurtownia Żak"));
        TTowar* l = linia(*f, nullptr, "3", "123");
        l->SetNazwa(QStringLiteral("Papier A4"));
        l->SetIndeks(QStringLiteral("P-1"));
        l->Setjm(QStringLiteral("ryza"));
        // At this rate 123.00 gross is 100.00 net, the figure expected when a purchase priced
        // gross creates a new stock item.
        l->SetStawkaVAT(Ilo("23"));
        linia(*f, towar(QStringLiteral("Transport"), "0", true), "1", "20");
        BazaZakupow()->AddItem(f);
        return f;
    }
    // Opens a new window and brings it to one invoice and one of its lines, counted from 0. The
    // order matters: the page is chosen and filled, the invoice's row is found by its object, its
    // lines are loaded, and only then can a line be selected and its link shown. An earlier window
    // is destroyed here, so pointers to its widgets must not be kept across calls.
    void otworz(TFaZakupowa* f, int pozycja)
    {
        okno = std::make_unique<TeZakupy>();
        okno->show();
        okno->pc->setCurrentIndex(0);
        okno->Refill();
        for (int r = okno->sg->FirstDataRow(); r <= okno->sg->LastDataRow(); ++r)
            if (okno->sg->GetObject(r) == f)
                okno->sg->SetRow(r);
        okno->PokazPozycje();
        okno->sgDolny->SetRow(okno->sgDolny->FirstDataRow() + pozycja);
        okno->PokazPowiazanie();
    }
    // Which link actions the group offers: hand link, as new, movement.
    std::array<bool, 3> akcje() const
    {
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // because of a hidden parent, and would then say nothing about the action.
        return {!okno->bPowiazRecznie->isHidden(), !okno->bJakoNowy->isHidden(), !okno->bRuch->isHidden()};
    }

    std::unique_ptr<TeZakupy> okno;
    decltype(PozycjeHooks.EdytujPozycje) dawnaEdycja;
};

TEST_F(PowiazaniaZakupowTest, DostawcaToJednoliniowyTekstStrony)
{
    TFaZakupowa* f = zakup();
    f->Nabywca()->SetNIP(QStringLiteral("5260250274"));
    f->Nabywca()->SetMiasto(QStringLiteral("Kraków"));
    // Opened only after the NIP and the town are set, since the grid's cells are filled here.
    otworz(f, 0);
    const QStringList h = okno->sg->ColumnHeaders();
    // indexOf gives -1 for a missing header, and the check below also excludes the first column,
    // so a renamed column stops the test before a cell is read.
    const int dostawca = int(h.indexOf(QStringLiteral("dostawca")));
    ASSERT_GT(dostawca, 0);
    const QString tekst = okno->sg->GetCellText(dostawca, okno->sg->Row(), true);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Hurtownia Żak"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Kraków"))) << tekst.toStdString();
}

// "Powiąż ręcznie" in the purchases window: the purchases' file takes the linked line and the
// movements' file refuses its movement (an immutable file). The line stays unlinked and the
// stock as it was, the user is told once; after a restart linking again moves the line's
// quantity once.
TEST_F(PowiazaniaZakupowTest, RuchOdrzuconyPrzezPlikZostawiaPozycjeNiepowiazana)
{
    TFaZakupowa* f = zakup();
    TTowar* papier = towar(QStringLiteral("Papier A4"), "5");
    // The GUIDs are kept as text because both records are destroyed with their stores further down
    // and have to be found again.
    const QString guidZakupu = f->sGUID(), guidPapieru = papier->sGUID();
    // Writes the movements' file now, so that there is a file to make immutable and it is part of
    // the snapshot taken next.
    ASSERT_TRUE(BazaRuchow()->ZapiszPlik(true, true));
    const QMap<QString, QByteArray> przed = BajtyPlikowBaz(folder);
    otworz(f, 0);
    TeZakupy::DialogiTestowe.WybierzTowar = [&](TFaZakupowa&) { return papier; };
    ScriptedMessages::instance().clear();
    {
        // The file is immutable only while this object lives. The block ends before the second
        // linking, which has to be able to write the movement.
        NiezmiennyPlik niezmienny(BazaRuchow()->Plik());
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        ScriptedMessages::instance().answer({true});
        okno->bPowiazRecznieClick();
    }
    // Joins the texts of every message shown, since the count has to prove that the failure was
    // reported once and not once per file.
    QString teksty;
    for (const auto& m : ScriptedMessages::instance().shown)
        teksty += m.text + QLatin1Char('\n');
    EXPECT_EQ(teksty.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << teksty.toStdString();
    EXPECT_TRUE(teksty.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << teksty.toStdString();
    EXPECT_EQ(BajtyPlikowBaz(folder), przed) << "every store file as before";

    // Imitates a restart. The window is closed before its stores are deleted, and the stores are
    // then opened again from their files.
    okno.reset();
    for (int numer : {int(baza_ZakupyX3), BazaTowarowNumer, BazaRuchowNumer})
        delete BazaX1WgNumeru(numer);
    // The register of movements is built from the store just deleted, so it has to be rebuilt;
    // otherwise the movements counted below could be the old ones.
    WykazRuchow().Uniewaznij();
    f = dynamic_cast<TFaZakupowa*>(BazaZakupow()->ZnajdzWgGUID(guidZakupu));
    // The picker hook holds this variable by reference, so the new assignment makes it return the
    // reloaded item without being set again.
    papier = dynamic_cast<TTowar*>(BazaTowarow()->ZnajdzWgGUID(guidPapieru));
    ASSERT_TRUE(f && papier);
    EXPECT_TRUE(f->Pozycja(0)->GUID_Magazynu().isEmpty());
    EXPECT_EQ(papier->Ilosc(), Ilo("5"));
    EXPECT_TRUE(ruchy(guidPapieru).isEmpty());
    otworz(f, 0);
    ScriptedMessages::instance().answer({true});
    okno->bPowiazRecznieClick();
    // The second attempt succeeds in full: the link is set and the stock goes from 5 to 5 + 3 = 8
    // by a single movement.
    EXPECT_EQ(f->Pozycja(0)->GUID_Magazynu(), guidPapieru);
    EXPECT_EQ(papier->Ilosc(), Ilo("8"));
    EXPECT_EQ(ruchy(guidPapieru), (QList<Currency>{Ilo("3")})) << "one movement";
    TeZakupy::DialogiTestowe.WybierzTowar = nullptr;
}

TEST_F(PowiazaniaZakupowTest, PowiazRecznieZOdmowamiIRuchem)
{
    TFaZakupowa* f = zakup();
    TTowar* papier = towar(QStringLiteral("Papier A4"), "5");
    TTowar* l = f->Pozycja(0);
    otworz(f, 0);
    ASSERT_EQ(dynamic_cast<TTowar*>(okno->sgDolny->CurrentObject()), l);
    EXPECT_FALSE(okno->gbPowiazania->isHidden());
    EXPECT_EQ(okno->eIndeks->text(), QStringLiteral("P-1"));
    EXPECT_TRUE(okno->mPowiazaniaMag->toPlainText().contains(QStringLiteral("Aktualnie nie ma powiązania.")));
    EXPECT_TRUE(okno->mPowiazaniaMag->toPlainText().contains(QStringLiteral("Zrób powiązanie.")));
    EXPECT_EQ(akcje(), (std::array<bool, 3>{true, true, false}));

    // Each refusal leaves the line unlinked and the stock as it was.
    struct Odmowa {
        // The row with the cancelled picker has a yes queued, so its refusal can come only from
        // the missing item; in the other row an item is picked and the no decides.
        const char* opis;
        bool wybrany;
        bool odpowiedz;
    } odmowy[] = {{"picker cancelled", false, true}, {"question answered no", true, false}};
    for (const auto& o : odmowy) {
        TeZakupy::DialogiTestowe.WybierzTowar = [&](TFaZakupowa& dla) {
            // The picker is told which purchase it chooses for, and that has to be the one
            // selected in the window.
            EXPECT_EQ(&dla, f);
            return o.wybrany ? papier : nullptr;
        };
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({o.odpowiedz});
        EXPECT_THROW(okno->bPowiazRecznieClick(), EAbort) << o.opis;
        EXPECT_TRUE(l->GUID_Magazynu().isEmpty()) << o.opis;
        EXPECT_EQ(papier->Ilosc(), Ilo("5")) << o.opis;
    }
    // The last message comes from the second row, the only one that got as far as the question.
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Czy ustawić powiązanie z tym towarem?"))) << ostatniKomunikat().toStdString();
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Papier A4 w "))) << ostatniKomunikat().toStdString();

    ScriptedMessages::instance().answer({true});
    okno->bPowiazRecznieClick();
    // The successful path changes three things that have to agree: the line's GUID, the stock of 5
    // + 3 = 8 and one movement of 3.
    EXPECT_EQ(l->GUID_Magazynu(), papier->sGUID());
    EXPECT_EQ(papier->Ilosc(), Ilo("8")) << "the line's 3 came in";
    EXPECT_EQ(ruchy(papier->sGUID()), (QList<Currency>{Ilo("3")}));
    // The group shows the same line again, linked and settled.
    EXPECT_EQ(dynamic_cast<TTowar*>(okno->sgDolny->CurrentObject()), l);
    EXPECT_EQ(akcje(), (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(okno->mPowiazaniaMag->toPlainText().contains(QStringLiteral("Jest powiązanie.")));
    EXPECT_TRUE(okno->mPowiazaniaMag->toPlainText().contains(QStringLiteral("Rozliczono ruchy magazynowe 3")));
    EXPECT_EQ(okno->ePowiazanyTowar->text(), QStringLiteral("Papier A4"));

    // "Automatycznie" only informs.
    okno->bJakToDzialaClick();
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("To jest funkcja eksperymentalna."))) << ostatniKomunikat().toStdString();
    EXPECT_EQ(papier->Ilosc(), Ilo("8"));
}

TEST_F(PowiazaniaZakupowTest, RuchUzupelniaBrakTylkoZPowiazaniem)
{
    TFaZakupowa* f = zakup();
    TTowar* papier = towar(QStringLiteral("Papier A4"), "5");
    TTowar* l = f->Pozycja(0);

    // Without a link: the message, nothing moved.
    otworz(f, 0);
    ScriptedMessages::instance().clear();
    EXPECT_THROW(okno->bRuchClick(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Potrzebne jest powiązanie z magazynem!"));

    // A link set without its movement: 3 missing, offered by "Ruch".
    l->SetGUID_Magazynu(papier->sGUID());
    // The link was set on the line directly, past the window's own command, so no movement exists
    // yet. Opening again makes the window work out the missing 3.
    otworz(f, 0);
    EXPECT_EQ(akcje(), (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(okno->mPowiazaniaMag->toPlainText().contains(QStringLiteral("Brakuje ruchów na 3 ryza")))
        << okno->mPowiazaniaMag->toPlainText().toStdString();
    ScriptedMessages::instance().answer({false});
    // A refusal ends in EAbort and leaves the stock at 5, so the same shortage can still be
    // settled by the yes that follows.
    EXPECT_THROW(okno->bRuchClick(), EAbort);
    EXPECT_EQ(papier->Ilosc(), Ilo("5"));
    ScriptedMessages::instance().answer({true});
    okno->bRuchClick();
    EXPECT_EQ(papier->Ilosc(), Ilo("8"));
    EXPECT_EQ(akcje(), (std::array<bool, 3>{false, false, false}));
    // Nothing missing any more: a second "Ruch" moves nothing and asks nothing.
    ScriptedMessages::instance().clear();
    okno->bRuchClick();
    EXPECT_EQ(papier->Ilosc(), Ilo("8"));
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());

    // The service line has no stock side; an invoice without lines leaves nothing to act on.
    otworz(f, 1);
    EXPECT_EQ(akcje(), (std::array<bool, 3>{false, false, false}));
    auto* pusty = new TFaZakupowa();
    pusty->SetDataWystawienia(rzkDzien(2026, 6, 20));
    BazaZakupow()->AddItem(pusty);
    // With no lines, the selection in the lower grid points at nothing. The group is hidden, and
    // its three commands, called directly, must still stop with EAbort instead of using a missing
    // line.
    otworz(pusty, 0);
    EXPECT_TRUE(okno->gbPowiazania->isHidden());
    for (auto akcja : {&TeZakupy::bPowiazRecznieClick, &TeZakupy::bJakoNowyClick, &TeZakupy::bRuchClick})
        EXPECT_THROW((okno.get()->*akcja)(), EAbort);
}

TEST_F(PowiazaniaZakupowTest, DodajJakoNowyZCenaNettoIZerowaIlosciaPrzedRuchem)
{
    // The stock item takes the net price. Priced gross, 123 at 23 % becomes 100 net and 123 stays
    // as the fixed gross price; priced net, 123 is taken as it is and the fixed gross price is 0.
    struct Przypadek {
        const char* opis;
        bool wgCenBrutto;
        const char *cena, *cenaBrutto;
    } przypadki[] = {{"priced gross", true, "100", "123"}, {"priced net", false, "123", "0"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFaZakupowa* f = zakup(p.wgCenBrutto);
        TTowar* l = f->Pozycja(0);
        otworz(f, 0);
        // Counted anew in each row, because the item made in the first row stays in the store for
        // the second.
        const int przed = BazaTowarow()->Count();

        // No warehouse picked, or a store that is no warehouse: nothing happens.
        for (TBazaX1* b : {static_cast<TBazaX1*>(nullptr), BazaZakupow()}) {
            TeZakupy::DialogiTestowe.WybierzMagazyn = [b] { return b; };
            EXPECT_THROW(okno->bJakoNowyClick(), EAbort);
        }
        TeZakupy::DialogiTestowe.WybierzMagazyn = [] { return BazaTowarow(); };
        // The editor refused: the item is dropped, the line stays unlinked.
        PozycjeHooks.EdytujPozycje = [](TTowar&, TwoxSimpleObject*) { return false; };
        EXPECT_THROW(okno->bJakoNowyClick(), EAbort);
        EXPECT_EQ(BazaTowarow()->Count(), przed);
        EXPECT_TRUE(l->GUID_Magazynu().isEmpty());

        // Starts at a value the editor should not see, so the expected zero also proves that the
        // hook was called.
        Currency iloscWEdytorze = Ilo("-1");
        PozycjeHooks.EdytujPozycje = [&](TTowar& t, TwoxSimpleObject*) {
            iloscWEdytorze = t.Ilosc();
            return true;
        };
        okno->bJakoNowyClick();
        ASSERT_EQ(BazaTowarow()->Count(), przed + 1);
        // Reaches the new item through the GUID on the line, which checks the link as well as the
        // item.
        TTowar* nowy = TowarMagazynu(*l);
        ASSERT_NE(nowy, nullptr);
        EXPECT_EQ(iloscWEdytorze, Currency()) << "the quantity comes with the movement";
        EXPECT_EQ(nowy->Ilosc(), Ilo("3"));
        EXPECT_EQ(nowy->Cena(), Ilo(p.cena));
        EXPECT_EQ(nowy->_CenaZakupu(), Ilo(p.cena));
        EXPECT_EQ(nowy->SztywnaCenaBrutto(), Ilo(p.cenaBrutto));
        EXPECT_EQ(nowy->Dostawca(), QStringLiteral("Hurtownia Żak"));
        EXPECT_EQ(nowy->IndeksDostawcy(), QStringLiteral("P-1"));
        EXPECT_EQ(akcje(), (std::array<bool, 3>{false, false, false}));
    }
}

TEST_F(PowiazaniaZakupowTest, ZakupZPZPowiazanyNieRuszaStanu)
{
    // The PZ moved the goods already: linking the purchase line must not count them twice.
    TTowar* papier = towar(QStringLiteral("Papier A4"), "5");
    TFaZakupowa* f = zakup();
    // Any PZ reference gives the purchase the stock direction 0, as the next check confirms.
    f->SetGUID_WzPz(QStringLiteral("{00000000-0000-0000-0000-000000000007}"));
    ASSERT_EQ(f->KierunekMagazynowy(), 0);
    // The null result stands for no movement. The link is set all the same, so the line shows its
    // stock item while the quantity stays at 5.
    EXPECT_EQ(PowiazPozycjeZakupu(*f, *f->Pozycja(0), *papier), nullptr);
    EXPECT_EQ(papier->Ilosc(), Ilo("5"));
    EXPECT_EQ(f->Pozycja(0)->GUID_Magazynu(), papier->sGUID());
}

// The register's popup item with the caption; the test fails without it.
QAction* rzkAkcja(TwoxGrid* g, const QString& napis)
{
    for (QAction* a : g->PopupMenu->actions())
        if (a->text() == napis)
            return a;
    // Records the failure and lets the test go on. The empty action returned below has nothing
    // connected to it, so a caller that triggers the result at once does not crash on a null
    // pointer.
    ADD_FAILURE() << napis.toStdString();
    static QAction brak;
    return &brak;
}

TEST_F(PowiazaniaZakupowTest, PotwierdzenieNotaIDrukWybranegoZakupu)
{
    TFaZakupowa* f = zakup();
    otworz(f, 0);
    // KSeF confirmation: refused without a KSeF number, else the page of this invoice.
    TFaktura* pokazana = nullptr;
    // Notes which invoice would be shown. A null left after the trigger means that the command
    // stopped before the page.
    ZakupyKosztyHooks.PotwierdzenieKSEF = [&](TFaktura& d) { pokazana = &d; };
    ScriptedMessages::instance().clear();
    rzkAkcja(okno->sg, QStringLiteral("Potwierdzenie transakcji"))->trigger();
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Dla tej faktury nie mogę wygenerować potwierdzenia")))
        << ostatniKomunikat().toStdString();
    EXPECT_EQ(pokazana, nullptr);
    f->SetNumerFakturyKSEF(QStringLiteral("5260250274-20260610-0100001A2B3C-4D"));
    rzkAkcja(okno->sg, QStringLiteral("Potwierdzenie transakcji"))->trigger();
    EXPECT_EQ(pokazana, f);

    // A correction note tied to the invoice goes into the notes store once its editor accepts it.
    ZarejestrujNotyKorygujace();
    const auto dawnyEdytor = EdytujNoteKorygujacaProc;
    // Refusal runs first and must leave the count alone; acceptance then adds exactly one note.
    for (bool przyjeta : {false, true}) {
        EdytujNoteKorygujacaProc = [przyjeta](TNotaKorygujaca&) { return przyjeta; };
        const int przed = BazaNotKorygujacych()->Count();
        rzkAkcja(okno->sg, QStringLiteral("Nota korygująca..."))->trigger();
        ASSERT_EQ(BazaNotKorygujacych()->Count(), przed + (przyjeta ? 1 : 0)) << przyjeta;
        if (przyjeta) {
            // The count taken before the command is also the index of the note just added at the
            // end.
            auto* nota = dynamic_cast<TNotaKorygujaca*>(BazaNotKorygujacych()->GetItem(przed));
            ASSERT_NE(nota, nullptr);
            EXPECT_EQ(nota->GUID_Faktury(), f->sGUID());
        }
    }
    EdytujNoteKorygujacaProc = dawnyEdytor;

    // The booking page selects from its own grid; the report page has no invoice to act on.
    okno->pc->setCurrentIndex(2);
    // Cleared because the earlier confirmation left the invoice here, which would hide whether
    // this call was refused.
    pokazana = nullptr;
    ScriptedMessages::instance().clear();
    rzkAkcja(okno->sg, QStringLiteral("Potwierdzenie transakcji"))->trigger();
    EXPECT_EQ(pokazana, nullptr);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Przejdź na stronę Zakupy"))) << ostatniKomunikat().toStdString();
}

TEST_F(PowiazaniaZakupowTest, DrukujKosztuPrzezWydrukFaktury)
{
    TFaKosztowa* k = koszt(QStringLiteral("K/1"), rzkDzien(2026, 6, 2));
    k->SetDataWystawienia(rzkDzien(2026, 6, 2));
    TeKoszty w;
    w.show();
    w.pc->setCurrentIndex(0);
    w.Refill();
    ASSERT_EQ(wiersze(w.sg), 1);
    w.sg->SetRow(w.sg->FirstDataRow());
    // The document's own print runs (here it stops at the missing SQL data module, before any
    // page is drawn).
    const auto dawnyWydruk = DrukujFaktureHook;
    bool drukowano = false;
    // Would record the final step of printing. It has to stay false, because the print stops
    // earlier with the message about the SQL database.
    DrukujFaktureHook = [&](TFaktura&) { return drukowano = true; };
    ScriptedMessages::instance().clear();
    rzkAkcja(w.sg, QStringLiteral("Drukuj"))->trigger();
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Baza SQL nie jest podłączona."))) << ostatniKomunikat().toStdString();
    DrukujFaktureHook = dawnyWydruk;
    EXPECT_FALSE(drukowano);

    // Confirmation of the cost: its KSeF number reaches the page.
    TFaktura* pokazana = nullptr;
    ZakupyKosztyHooks.PotwierdzenieKSEF = [&](TFaktura& d) { pokazana = &d; };
    k->SetNumerFakturyKSEF(QStringLiteral("5260250274-20260602-0100001A2B3C-4D"));
    rzkAkcja(w.sg, QStringLiteral("Potwierdzenie transakcji"))->trigger();
    EXPECT_EQ(pokazana, k);
}

// The commands of the registers that act on one document say so when none is selected: an
// empty list, or the booking page not yet filled, gets the message, not silence.
TEST_F(RejestryZakupowTest, PolecenieBezZaznaczeniaMowiCoZrobic)
{
    TeKoszty koszty;
    koszty.show();
    koszty.pc->setCurrentIndex(0);
    koszty.Refill();
    // The condition the test rests on: with a row selected, the commands below would act on it
    // instead of giving the message.
    ASSERT_EQ(koszty.sg->CurrentObject(), nullptr);
    const struct {
        TwoxGrid* sg;
        const char* polecenie;
    } przypadki[] = {{koszty.sg, "Zmień..."}, {koszty.sg, "Sprawdź status VAT kontrahenta"}, {koszty.sgK, "Zmień..."}};
    for (const auto& c : przypadki) {
        ScriptedMessages::instance().clear();
        rzkAkcja(c.sg, QString::fromUtf8(c.polecenie))->trigger();
        EXPECT_FALSE(ostatniKomunikat().isEmpty()) << c.polecenie;
    }
    // a cost whose supplier has no NIP is told so instead of an empty check
    TFaKosztowa* k = koszt(QStringLiteral("K/2"), rzkDzien(2026, 6, 2));
    k->SetDataWystawienia(rzkDzien(2026, 6, 2));
    // koszt() fills in a NIP, so it is taken away to reach the message about the missing number.
    k->Nabywca()->SetNIP(QString());
    koszty.Refill();
    koszty.sg->SetRow(koszty.sg->FirstDataRow());
    ASSERT_EQ(koszty.sg->CurrentObject(), k);
    ScriptedMessages::instance().clear();
    rzkAkcja(koszty.sg, QStringLiteral("Sprawdź status VAT kontrahenta"))->trigger();
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Dostawca tego kosztu nie ma numeru NIP."))) << ostatniKomunikat().toStdString();
}

// "Zaksięguj do Książki" on the booking page says what the book took, or why it took nothing
// (the book month itself makes no entry silently).
TEST_F(RejestryZakupowTest, KsiegowanieDoKsiazkiMowiCoZrobilo)
{
    TeKoszty koszty;
    koszty.show();
    TFaKosztowa* k = koszt(QStringLiteral("K/7"), rzkDzien(2026, 6, 2));
    k->SetDataWystawienia(rzkDzien(2026, 6, 2));
    QString wpis;
    int ksiegowane = 0;
    // The hook keeps wpis by reference, so each row changes what the book answers without
    // replacing the hook. The counter shows that the book was asked once per command.
    ZakupyKosztyHooks.ZaksiegujDoKsiazki = [&](TFaZakupKoszt& d) {
        EXPECT_EQ(&d, k);
        ++ksiegowane;
        return wpis;
    };
    // The order of the rows matters, because the same cost is used throughout. It starts without
    // lines and keeps the line it gets in the second row, so the reasons move from no amounts for
    // the book, to a draft, to an entry that already exists.
    const struct {
        const char* wpis;
        bool zLinia, brudnopis;
        const char* poczatek;
        const char* powod;
    } przypadki[] = {
        {"", false, false, "Nie zaksięgowano do Książki: K/7", "nie ma kwot do Książki"},
        {"czerwiec 2026\r\npozostałe wydatki 123,00 zł", true, false, "Zaksięgowano do Książki: K/7", "pozostałe wydatki 123,00 zł"},
        {"", true, true, "Nie zaksięgowano do Książki: K/7", "brudnopis"},
        {"", true, false, "Nie zaksięgowano do Książki: K/7", "taki sam wpis"},
    };
    for (const auto& c : przypadki) {
        // Adds the line once; later rows find it in place, so the amount is not doubled.
        if (c.zLinia && k->IlePozycji() == 0) {
            auto* t = new TTowar(0, k);
            t->SetNazwa(QStringLiteral("Papier"));
            t->SetCena(Currency::fromInt(100));
            t->SetIlosc(Currency::fromInt(1));
            t->SetRodzajKsiazka(rkPozostaleWydatki);
            k->DodajPozycje(t);
        }
        // Set in every row, so that the draft state of the third does not carry over into the
        // fourth.
        k->SetBrudnopis(c.brudnopis);
        wpis = QString::fromUtf8(c.wpis);
        koszty.pc->setCurrentIndex(1);
        koszty.Refill();
        koszty.sgK->SetRow(koszty.sgK->FirstDataRow());
        ASSERT_EQ(koszty.sgK->CurrentObject(), k);
        ScriptedMessages::instance().clear();
        const int przed = ksiegowane;
        rzkAkcja(koszty.sgK, QStringLiteral("Zaksięguj do Książki"))->trigger();
        EXPECT_EQ(ksiegowane, przed + 1);
        EXPECT_TRUE(ostatniKomunikat().startsWith(QString::fromUtf8(c.poczatek))) << ostatniKomunikat().toStdString();
        EXPECT_TRUE(ostatniKomunikat().contains(QString::fromUtf8(c.powod))) << ostatniKomunikat().toStdString();
    }
}

TEST_F(RejestryZakupowTest, StronaKsiegowaniaPokazujeZaksiegowaneIZnaczyRoznice)
{
    // The booking page shows what the book and the VAT register hold of each cost under their
    // headers; an amount is marked only where the registers differ from what the lines bring in.
    TFaKosztowa* k = koszt(QStringLiteral("K/8"), rzkDzien(2026, 6, 2));
    k->SetDataWystawienia(rzkDzien(2026, 6, 2));
    auto* t = new TTowar(0, k);
    t->SetNazwa(QStringLiteral("Papier"));
    t->SetCena(Currency::fromInt(100));
    t->SetIlosc(Currency::fromInt(1));
    t->SetRodzajKsiazka(rkPozostaleWydatki);
    k->DodajPozycje(t);
    // The expected amount is taken from the line itself, so the hook below reports exactly what
    // the line brings in and the booked case has no difference to mark.
    const Currency doKsiazki = t->DoKsiazki();
    // With a zero amount an unbooked cost would not differ from the registers, and the second case
    // would have nothing to mark.
    ASSERT_FALSE(doKsiazki.isZero());
    bool zaksiegowany = false;
    const auto dawny = KsiegowaniaFakturyHooks.Zaksiegowanie;
    KsiegowaniaFakturyHooks.Zaksiegowanie = [&](TFaktura&, TZaksiegowanieFaktury& z) {
        // Leaves the booking as it was passed in, which stands for a cost that neither register
        // holds.
        if (!zaksiegowany)
            return;
        z.PIT = true;
        z.DataPIT = rzkDzien(2026, 6, 3);
        z.OpisPIT = QStringLiteral("13");
        z.KwotaPIT = doKsiazki;
        z.VAT = true;
        z.DataVAT = rzkDzien(2026, 6, 4);
        z.OpisVAT = QStringLiteral("K_42 K_43");
    };
    // Restores the hook on every way out of the test. Being declared before the window, it is
    // destroyed after it.
    struct Przywroc {
        std::function<void(TFaktura&, TZaksiegowanieFaktury&)> h;
        ~Przywroc() { KsiegowaniaFakturyHooks.Zaksiegowanie = h; }
    } przywroc{dawny};
    TeKoszty koszty;
    koszty.show();
    koszty.pc->setCurrentIndex(1);
    TwoxGrid* g = koszty.sgK;
    // Asks the grid's colour handler directly instead of drawing the cell. It starts from a white
    // brush and counts any change as a mark, so the exact shade is not tested.
    auto bursztyn = [g](TWoxBaseObject* o, int kolumna) {
        QColor brush(Qt::white), pisak(Qt::black);
        bool pogrubiony = false;
        QFont font;
        g->OnGetCellColor3(g, o, kolumna, false, brush, pisak, pogrubiony, font);
        return brush != QColor(Qt::white);
    };
    struct Case {
        bool zaksiegowany;
        bool piBursztyn;
    };
    // Booked with equal amounts gives no mark; not booked, the line's amount stands against
    // nothing and columns 5 and 9 are both marked.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        zaksiegowany = c.zaksiegowany;
        // Refilled after the flag changes, so that the page takes the new booking state from the
        // hook.
        koszty.Refill();
        const int r = g->FirstDataRow();
        ASSERT_EQ(g->GetObject(r), k);
        const QStringList h = g->ColumnHeaders();
        // The cells below are read by number. Checking two headers first shows a shifted column as
        // such and not as a wrong date.
        ASSERT_EQ(h.value(7), QStringLiteral("Książka"));
        ASSERT_EQ(h.value(12), QStringLiteral("VAT"));
        if (c.zaksiegowany) {
            EXPECT_EQ(g->GetCellText(7, r, true), DateTimeText(0, rzkDzien(2026, 6, 3)));
            EXPECT_EQ(g->GetCellText(8, r, true), QStringLiteral("13"));
            EXPECT_FALSE(g->GetCellText(9, r, true).isEmpty());
            EXPECT_EQ(g->GetCellText(12, r, true), DateTimeText(0, rzkDzien(2026, 6, 4)));
            EXPECT_EQ(g->GetCellText(13, r, true), QStringLiteral("K_42 K_43"));
        }
        EXPECT_EQ(bursztyn(k, 5), c.piBursztyn) << "booked: " << c.zaksiegowany;
        EXPECT_EQ(bursztyn(k, 9), c.piBursztyn) << "booked: " << c.zaksiegowany;
    }
}

TEST_F(RejestryZakupowTest, PodwojnyKlikLiniiKosztuEdytujeIOdswiezaWiersz)
{
    TFaKosztowa* k = koszt(QStringLiteral("K/6"), rzkDzien(2026, 6, 2));
    k->SetDataWystawienia(rzkDzien(2026, 6, 2));
    auto* t = new TTowar(0, k);
    t->SetNazwa(QStringLiteral("Papier"));
    t->SetIlosc(Currency::fromInt(1));
    k->DodajPozycje(t);
    const auto dawna = PozycjeHooks.EdytujPozycje;
    // Plays an editor that renames the line and is accepted; the new name is what has to appear in
    // the grid.
    PozycjeHooks.EdytujPozycje = [](TTowar& l, TwoxSimpleObject*) {
        l.SetNazwa(QStringLiteral("Papier ksero"));
        return true;
    };
    TeKoszty koszty;
    koszty.show();
    koszty.pc->setCurrentIndex(0);
    koszty.Refill();
    koszty.sg->SetRow(koszty.sg->FirstDataRow());
    ASSERT_EQ(koszty.sg->CurrentObject(), k);
    // Loads the lines of the selected cost into the lower grid, which has to happen before one of
    // them can be selected.
    koszty.PokazPozycje();
    TwoxGrid* g = koszty.sgDolny;
    g->SetRow(g->FirstDataRow());
    ASSERT_EQ(g->CurrentObject(), t);
    ASSERT_TRUE(g->OnDblClick) << "the register's own handler edits the line";
    // Nothing in the test refills the grid after this, so the new name can appear in the cell only
    // if the handler refreshes the row itself.
    g->OnDblClick(g);
    PozycjeHooks.EdytujPozycje = dawna;
    const int nazwa = int(g->ColumnHeaders().indexOf(QStringLiteral("nazwa")));
    ASSERT_GT(nazwa, 0);
    EXPECT_EQ(g->GetCellText(nazwa, g->FirstDataRow(), true), QStringLiteral("Papier ksero"));
}

// Both registers offer the booking formula from their button, their popup (Ctrl+W on the grid)
// and the booking page's popup; the purchases' popup also issues the PZ and takes payments.
TEST_F(PowiazaniaZakupowTest, FormulaKsiegowaniaZPaskaPopupuISkrotu)
{
    TFaZakupowa* f = zakup();
    otworz(f, 0);
    TFaktura* edytowana = nullptr;
    const auto dawne = RegulyDokumentowHooks.OknoFormulKsiegowania;
    RegulyDokumentowHooks.OknoFormulKsiegowania = [&](TFaktura& d) {
        edytowana = &d;
        return true;
    };
    // Unlike rzkAkcja, returns null for a missing caption without reporting a failure, so the
    // checks below can name the item they miss.
    const auto akcja = [](QMenu* pm, const QString& tekst) -> QAction* {
        for (QAction* a : pm->actions())
            if (a->text() == tekst)
                return a;
        return nullptr;
    };
    QMenu* pm = okno->sg->PopupMenu;
    ASSERT_NE(pm, nullptr);
    for (const char* t : {"Wystaw PZtkę...", "Płatności do faktury", "Formuła księgowania...", "Nowy zakup...", "Zmień...", "Drukuj"})
        EXPECT_NE(akcja(pm, QString::fromUtf8(t)), nullptr) << t;
    QAction* formula = akcja(pm, QStringLiteral("Formuła księgowania..."));
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    // A shortcut works where its action is attached to a widget. Being listed in the popup alone
    // would not make Ctrl+W work while the grid has the focus.
    EXPECT_TRUE(okno->sg->actions().contains(formula)) << "the shortcut is heard on the grid";
    formula->trigger();
    EXPECT_EQ(edytowana, f);

    // Emptied so that the next check proves the button's own call and does not see the one made
    // from the popup.
    edytowana = nullptr;
    TwoxClickableLabel* bKsiegowanie = nullptr;
    // The button is searched for by its caption among the window's labels; if the caption changes,
    // the check below stops the test before the click.
    for (TwoxClickableLabel* b : okno->findChildren<TwoxClickableLabel*>())
        if (b->Caption() == QStringLiteral("Księgowanie"))
            bKsiegowanie = b;
    ASSERT_NE(bKsiegowanie, nullptr);
    bKsiegowanie->Click();
    EXPECT_EQ(edytowana, f);

    TeKoszty koszty;
    ASSERT_NE(koszty.sg->PopupMenu, nullptr);
    EXPECT_NE(akcja(koszty.sg->PopupMenu, QStringLiteral("Formuła księgowania...")), nullptr);
    EXPECT_NE(akcja(koszty.sgK->PopupMenu, QStringLiteral("Formuła księgowania...")), nullptr);
    RegulyDokumentowHooks.OknoFormulKsiegowania = dawne;
}

// "Zmień..." of either register and of its booking page edits through the grid, as a double
// click does: the record is held locked while its editor is open, so the change is stored.
TEST_F(PowiazaniaZakupowTest, ZmienRejestruIKsiegowaniaEdytujeZaBlokada)
{
    TFaZakupowa* f = zakup();
    TFaKosztowa* k = koszt(QStringLiteral("K/3"), rzkDzien(2026, 6, 3));
    k->SetDataWystawienia(rzkDzien(2026, 6, 3));
    int edycje = 0;
    bool zablokowany = false;
    ZakupyKosztyHooks.OknoZakupu = [&](TFaZakupowa& d) {
        ++edycje;
        // One flag covers two conditions, the right document and its lock, and it is read while
        // the editor is open, the only time when the lock is expected.
        zablokowany = &d == f && d.IsLocked();
        return true;
    };
    ZakupyKosztyHooks.OknoKosztu = [&](TFaKosztowa& d) {
        ++edycje;
        zablokowany = &d == k && d.IsLocked();
        return true;
    };
    TeZakupy zakupy;
    zakupy.show();
    TeKoszty koszty;
    koszty.show();
    // Puts both windows and both pages of each into one form. The refill is a function because the
    // two windows are different classes.
    struct Przypadek {
        const char* opis;
        QTabWidget* pc;
        int strona;
        TwoxGrid* sg;
        std::function<void()> odswiez;
        TFaZakupKoszt* dokument;
    } przypadki[] = {
        {"purchases", zakupy.pc, 0, zakupy.sg, [&] { zakupy.Refill(); }, f},
        {"purchases' booking page", zakupy.pc, 1, zakupy.sgK, [&] { zakupy.Refill(); }, f},
        {"costs", koszty.pc, 0, koszty.sg, [&] { koszty.Refill(); }, k},
        {"costs' booking page", koszty.pc, 1, koszty.sgK, [&] { koszty.Refill(); }, k},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // The page is chosen before the refill, so that the grid under test is the one that gets
        // filled.
        c.pc->setCurrentIndex(c.strona);
        c.odswiez();
        for (int r = c.sg->FirstDataRow(); r <= c.sg->LastDataRow(); ++r)
            if (c.sg->GetObject(r) == c.dokument)
                c.sg->SetRow(r);
        ASSERT_EQ(c.sg->CurrentObject(), c.dokument);
        const int przed = edycje;
        // Reset so that a result left by the previous row cannot pass for this one.
        zablokowany = false;
        rzkAkcja(c.sg, QStringLiteral("Zmień..."))->trigger();
        EXPECT_EQ(edycje, przed + 1);
        EXPECT_TRUE(zablokowany);
        EXPECT_FALSE(c.dokument->IsLocked()) << "let go once the editor closed";
    }
}

// "Powiąż ręcznie" picks one goods item: the picker opens with the single choice, so picking an
// item closes it and that item is linked.
TEST_F(PowiazaniaZakupowTest, PowiazRecznieWybieraJedenTowar)
{
    TFaZakupowa* f = zakup();
    TTowar* papier = towar(QStringLiteral("Papier A4"), "5");
    // A second item, so that the picker offers a real choice and linking the right one is not a
    // matter of having only one row.
    towar(QStringLiteral("Papier A3"), "2");
    TTowar* l = f->Pozycja(0);
    otworz(f, 0);
    ASSERT_EQ(dynamic_cast<TTowar*>(okno->sgDolny->CurrentObject()), l);
    bool zamknieta = false;
    // The answer is queued before the command, because the question about the link comes after the
    // picker, inside the same call.
    ScriptedMessages::instance().answer({true});
    {
        // The function runs while bPowiazRecznieClick() is waiting for the picker, so the object
        // has to exist before that call and stay until it returns.
        OdpowiedziOkien odp({[&](QWidget* w) {
            auto* wybor = qobject_cast<TeTowary_Wybierz*>(w);
            ASSERT_NE(wybor, nullptr) << "the shared goods picker";
            for (int i = 0; i < wybor->IleWierszy(); ++i)
                if (wybor->TowarWiersza(i) == papier)
                    wybor->DodajWiersz(i);
            // Looked at straight after the choice: a picker opened for several items would still
            // be visible here.
            zamknieta = !wybor->isVisible();
            // Closes a picker that stayed open, so that a wrong mode ends in a failed check below
            // and not in a test that hangs.
            if (!zamknieta)
                wybor->bGotoweClick();
        }});
        okno->bPowiazRecznieClick();
    }
    EXPECT_TRUE(zamknieta) << "a single choice closes the picker";
    EXPECT_EQ(l->GUID_Magazynu(), papier->sGUID());
}

} // namespace

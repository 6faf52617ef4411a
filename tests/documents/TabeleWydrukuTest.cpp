// Print tables, print texts and switches of a document: the lines table and the per-rate
// table in the print markup, quantities per unit, amount and price texts, the payment title
// and the payment QR text by the bank association's field rules.
#include "TekstyWydrukuFixture.h"
#include "documents/woxTabeleWydruku.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

// One document for the common unit check: the units of its lines in their order, and the unit
// WspolnaJM should give. An empty wspolna means that the lines share no unit.
struct JmCase {
    QStringList jednostki;
    const char* wspolna;
};

// Input and expected code text for one call of TekstKoduQRPlatnosci. The texts are UTF-8 and go
// through fromUtf8, so Polish letters count as single characters when a field is cut. An empty
// oczekiwany means that the input must give no code at all.
struct QrCase {
    const char* opis;
    const char* nip;
    const char* konto;
    const char* kwota;
    const char* nazwa;
    const char* tytul;
    const char* oczekiwany;
};

} // namespace

TEST_F(TekstyWydrukuTest, IloscIJednostkaWspolna)
{
    auto f = faktura();
    // Quantities are added up per unit, not per line: 2 szt and 3 szt give 5 szt, while the 1,5 kg
    // of wire stays apart after the comma.
    EXPECT_EQ(f->GetIloscStr(), QStringLiteral("5 szt, 1,5 kg"));

    // The place of an empty unit matters. After "szt" it breaks the agreement and the result is
    // empty, but before "szt" it is passed over and "szt" is returned. A document without lines
    // gives an empty text too.
    const JmCase przypadki[] = {
        {{"szt", "szt"}, "szt"},
        {{"szt", "szt", "kg"}, ""},
        {{"szt", ""}, ""},
        {{"", "szt"}, "szt"},
        {{}, ""},
    };
    for (const JmCase& p : przypadki) {
        auto d = nowy();
        for (const QString& jm : p.jednostki)
            linia(*d, "1", "1.00")->Setjm(jm);
        EXPECT_EQ(d->WspolnaJM(), QString::fromUtf8(p.wspolna)) << p.jednostki.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(TekstyWydrukuTest, TekstKoduQRWedlugZasadBankow)
{
    // Nine fields: NIP (10 digits), empty country, account (26 digits), grosze padded to six,
    // name (20), title (32), three reserved; characters outside the code's set are dropped.
    const QrCase przypadki[] = {
        {"zwykła kwota", "526-025-02-74", "PL49 1020 1026 0000 1202 0123 4567", "12.50", "Wox", "FV 1",
         "5260250274||49102010260000120201234567|001250|Wox|FV 1|||"},
        {"półtora złotego", "5260250274", "49102010260000120201234567", "1.50", "Wox", "FV 1",
         "5260250274||49102010260000120201234567|000150|Wox|FV 1|||"},
        {"kwota ponad sześć cyfr", "5260250274", "49102010260000120201234567", "12345.67", "Wox", "FV 1",
         "5260250274||49102010260000120201234567|1234567|Wox|FV 1|||"},
        {"pół grosza w górę", "5260250274", "49102010260000120201234567", "0.005", "Wox", "FV 1",
         "5260250274||49102010260000120201234567|000001|Wox|FV 1|||"},
        {"nazwa i tytuł przycięte, kreska usunięta", "5260250274", "49102010260000120201234567", "1",
         "Przedsiębiorstwo|Handlowe Żuraw", "Faktura VAT 2026/06/000001 dla klienta nr 7",
         "5260250274||49102010260000120201234567|000100|PrzedsiębiorstwoHand|Faktura VAT 2026/06/000001 dla k|||"},
        {"znaczniki w nazwie", "5260250274", "49102010260000120201234567", "1", "<b>A&B</b>", "FV",
         "5260250274||49102010260000120201234567|000100|bA&B/b|FV|||"},
        {"zły NIP", "5260250275", "49102010260000120201234567", "1", "Wox", "FV", ""},
        {"złe konto", "5260250274", "49102010260000120201234568", "1", "Wox", "FV", ""},
        {"nic do zapłaty", "5260250274", "49102010260000120201234567", "0", "Wox", "FV", ""},
        {"nadpłata", "5260250274", "49102010260000120201234567", "-5", "Wox", "FV", ""},
        {"pusty tytuł", "5260250274", "49102010260000120201234567", "5", "Wox", "", ""},
    };
    for (const QrCase& p : przypadki) {
        // Characters are dropped before the name is cut to 20: "Przedsiębiorstwo" takes 16, the
        // bar goes, and "Hand" fills the other four. Cutting first would leave only 19. In the
        // name with tags just the angle brackets go, and "&" stays as it is, because this text is
        // not markup and must not be escaped.
        const QString qr = TekstKoduQRPlatnosci(QString::fromUtf8(p.nip), QString::fromUtf8(p.konto), Kw(p.kwota),
                                                QString::fromUtf8(p.nazwa), QString::fromUtf8(p.tytul));
        EXPECT_EQ(qr, QString::fromUtf8(p.oczekiwany)) << p.opis;
        // Nine fields need exactly eight bars. One more, let through from a name or title, would
        // shift the fields after it. An empty result has no fields, so it is left out of the
        // count.
        if (!qr.isEmpty())
            EXPECT_EQ(qr.count(QLatin1Char('|')), 8) << p.opis;
    }
}

TEST_F(TekstyWydrukuTest, KodQRFaktury)
{
    auto f = faktura();
    // 34,77 zł due: 24,60 + 6,48 + 3,69.
    EXPECT_EQ(f->GetQRcode(),
              QStringLiteral("5260250274||49102010260000120201234567|003477|Wox Sp. z o.o.|Faktura FV/7/2026|||"));
    // The number is part of the code's title, "Faktura FV/7/2026", which is worded differently
    // from the title that TytulPlatnosci gives.
    f->SetNumer(QString());
    EXPECT_EQ(f->GetQRcode(), QString()) << "a document without a number has no code";
    // The number is put back first, so that the empty code expected below can come only from the
    // account.
    f->SetNumer(QStringLiteral("FV/7/2026"));
    f->Sprzedawca()->SetKonto(QStringLiteral("12345"));
    EXPECT_EQ(f->GetQRcode(), QString()) << "the seller's account must pass the check";
}

TEST_F(TekstyWydrukuTest, TytulPlatnosciIKwoty)
{
    auto f = faktura();
    // The due date follows while something is due; a nameless number stands alone.
    EXPECT_EQ(f->TytulPlatnosci(), QStringLiteral("Faktura nr FV/7/2026 (termin 29-06-2026)"));
    // A zero term removes the whole bracket with the date, and the rest of the title stays
    // unchanged.
    f->SetTerminPlatnosci(0);
    EXPECT_EQ(f->TytulPlatnosci(), QStringLiteral("Faktura nr FV/7/2026"));
    // Without a number the word "nr" must go as well, or the title would end in a dangling "nr".
    f->SetNumer(QString());
    EXPECT_EQ(f->TytulPlatnosci(), QStringLiteral("Faktura"));
    f->SetNumer(QStringLiteral("FV/7/2026"));

    // Amounts have two decimals and a non-breaking space between thousands, which keeps the number
    // on one line in print. A price keeps its further decimals, so 1.2345 is not rounded to 1,23.
    EXPECT_EQ(f->TekstKwoty(Kw("1234.5")), QStringLiteral("1\u00a0234,50 zł"));
    EXPECT_EQ(f->TekstCeny(Kw("1.2345")), QStringLiteral("1,2345 zł"));
    // Option 224 leaves out the currency for both amounts and prices; grouping and decimals do not
    // change.
    opcja(224, true);
    EXPECT_EQ(f->TekstKwoty(Kw("1234.5")), QStringLiteral("1\u00a0234,50"));
    EXPECT_EQ(f->TekstCeny(Kw("1.25")), QStringLiteral("1,25"));
}

TEST_F(TekstyWydrukuTest, TabelaPozycjiWZnacznikach)
{
    auto f = faktura();
    // The name carries markup characters and the unit a cell separator, since both are free text
    // that ends up inside a row. They have to be set before the table is built.
    f->Pozycja(0)->SetNazwa(QStringLiteral("Śruba <b> & M6"));
    f->Pozycja(0)->Setjm(QStringLiteral("s|t"));
    const TTabelaWydruku t = f->TabelaPozycji();
    ASSERT_TRUE(t.Ok);
    // One header row and three lines. The assertion stops the test here, because the checks below
    // index the rows directly.
    ASSERT_EQ(t.Wiersze.size(), 4);
    EXPECT_EQ(t.Wiersze[0], QStringLiteral("lp|nazwa|<right> ilość|miara|<right> cena <br> netto PLN|<right> wartość <br> "
                                           "netto PLN|<right> stawka <br> VAT"));
    // Markup characters of the name are escaped; a cell separator in the unit cannot split the row.
    EXPECT_EQ(t.Wiersze[1], QStringLiteral("<right>1|Śruba &lt;b&gt; &amp; M6|<right> 2|s&#124;t|<right> 10,00 zł|"
                                           "<right> 20,00 zł|<right> 23%"));
    // The neighbouring row shows that the special characters above affect their own row only: 1,5
    // kg at 4,00 zł gives 6,00 zł.
    EXPECT_EQ(t.Wiersze[2], QStringLiteral("<right>2|Drut|<right> 1,5|kg|<right> 4,00 zł|<right> 6,00 zł|<right> 8%"));
}

// Each row of the lines table has a cell under every header cell, in the header's order,
// whatever columns the document asks for (the warehouse window shows the table as a grid).
TEST_F(TekstyWydrukuTest, WierszeTabeliPozycjiStojaPodSwoimiNaglowkami)
{
    // One set of columns: ustaw changes a fresh invoice before its table is built, and komorki
    // names header cells with the text expected below them in the first line. The cells are found
    // by header text, not by position, so a case need not know which other columns are present.
    struct Przypadek {
        const char* opis;
        std::function<void(TFaktura&)> ustaw;
        std::vector<std::pair<const char*, const char*>> komorki;   // header cell, the first line's cell
    };
    // The first line is worth 2 × 10,00 = 20,00 zł net, so at 23% its VAT is 4,60 zł and its gross
    // value 24,60 zł. The case without the VAT column lists no cells: there only the width of the
    // rows is compared.
    const Przypadek przypadki[] = {
        {"zwykła faktura", [](TFaktura&) {}, {{"<right> stawka <br> VAT", "<right> 23%"}}},
        {"rabat kwotowy", [](TFaktura& f) { f.Pozycja(0)->SetRabatKwotowy(Kw("1")); },
         {{"<right> rabat <br> kwotowy", "<right> 1,00 zł"}, {"<right> stawka <br> VAT", "<right> 23%"}}},
        {"VAT każdej pozycji", [](TFaktura& f) { f.SetVATdlaKazdejPozycji(true); },
         {{"<right> kwota <br> VAT PLN", "<right> 4,60 zł"}, {"<right> stawka <br> VAT", "<right> 23%"}}},
        {"bez kolumny VAT", [](TFaktura& f) { f.SetVATdlaKazdejPozycji(true); f.SetOdwrotneObciazenie(true); }, {}},
        {"pro forma netto z VAT każdej pozycji",
         [](TFaktura& f) { f.SetVATdlaKazdejPozycji(true); f.SetPoleProForma(true); },
         {{"<right> kwota <br> VAT PLN", "<right> 4,60 zł"}, {"<right> wartość <br> brutto PLN", "<right> 24,60 zł"}}},
        {"kod przed nazwą",
         [this](TFaktura& f) {
             // The code column needs both the option and a real code in some line, so the case
             // sets the two together.
             opcja(151, true);
             f.Pozycja(0)->SetEAN(QStringLiteral("5901234123457"));
         },
         {{"[kod] nazwa", "[5901234123457] Śruba M6"}}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto f = faktura();
        p.ustaw(*f);
        const QStringList wiersze = f->TabelaPozycji().Wiersze;
        // A failed assertion leaves the whole test, not just this case, so the remaining cases are
        // then not run.
        ASSERT_EQ(wiersze.size(), 4);
        const QStringList naglowek = wiersze[0].split(QLatin1Char('|'));
        // Counting cells by the bar works because a bar inside a cell's text is escaped. A row
        // with one cell more or less than the header would put its values under the wrong
        // captions.
        for (int w = 1; w < wiersze.size(); ++w)
            EXPECT_EQ(wiersze[w].split(QLatin1Char('|')).size(), naglowek.size()) << wiersze[0].toStdString() << "\n" << wiersze[w].toStdString();
        const QStringList pierwszy = wiersze[1].split(QLatin1Char('|'));
        for (const auto& [n, k] : p.komorki) {
            // A missing header cell gives -1. Without the assertion below, value() would return an
            // empty text for it and the failure would look like a wrong cell.
            const int kolumna = int(naglowek.indexOf(QString::fromUtf8(n)));
            ASSERT_GE(kolumna, 0) << n << " w " << wiersze[0].toStdString();
            // Non-breaking spaces are turned into plain ones here, so the expected cells can be
            // written with ordinary spaces.
            EXPECT_EQ(pierwszy.value(kolumna).replace(QChar(0xA0), QLatin1Char(' ')), QString::fromUtf8(k)) << n;
        }
    }
}

TEST_F(TekstyWydrukuTest, TabelaStawekVAT)
{
    auto f = faktura();
    const TTabelaWydruku t = f->TabelaStawekVAT();
    ASSERT_TRUE(t.Ok);
    // Lines with the same rate are joined: 20,00 + 3,00 gives 23,00 zł net at 23%, with 5,29 zł
    // VAT. The total adds the two rates: 28,29 + 6,48 = 34,77 zł.
    EXPECT_EQ(t.Wiersze,
              (QStringList{QStringLiteral("<right>stawka VAT|<right>wartość netto|<right>kwota VAT|<right>wartość brutto"),
                           QStringLiteral("<right>23%|<right>23,00 zł|<right>5,29 zł|<right>28,29 zł"),
                           QStringLiteral("<right>8%|<right>6,00 zł|<right>0,48 zł|<right>6,48 zł"),
                           QStringLiteral("<right>RAZEM|<right>29,00 zł|<right>5,77 zł|<right>34,77 zł")}));
}

TEST_F(TekstyWydrukuTest, TabelaStawekWalutowaZWierszamiWZlotych)
{
    auto f = nowy();
    f->SetWaluta(22);
    // At this rate the VAT of 23,00 becomes 96,60 zł, the net 100,00 becomes 420,00 zł and the
    // gross 123,00 becomes 516,60 zł.
    f->SetKurs(Kw("4.2"));
    linia(*f, "1", "100.00", "23");
    const TTabelaWydruku t = f->TabelaStawekVAT();
    ASSERT_TRUE(t.Ok);
    // The złoty row comes straight after the row it converts, so the total moves to index 3.
    // Amounts in the document's currency carry no currency name.
    ASSERT_EQ(t.Wiersze.size(), 5);
    EXPECT_EQ(t.Wiersze[1], QStringLiteral("<right>23%|<right>100,00|<right>23,00|<right>123,00"));
    // Without the full conversion only the VAT in złoty is shown, marked with "*".
    EXPECT_EQ(t.Wiersze[2], QStringLiteral("<right>|<right><I>|<right><I>96,60 zł*|<right><I>"));
    EXPECT_EQ(t.Wiersze[3], QStringLiteral("<right>RAZEM|<right>100,00|<right>23,00|<right>123,00"));
    // Option 161 asks for the full conversion. The table has to be built again, since t keeps the
    // rows made before the switch.
    opcja(161, true);
    EXPECT_EQ(f->TabelaStawekVAT().Wiersze[2],
              QStringLiteral("<right>|<right><I>420,00 zł*|<right><I>96,60 zł*|<right><I>516,60 zł*"));
}

TEST_F(TekstyWydrukuTest, PrzelacznikiKolumn)
{
    auto f = faktura();
    EXPECT_FALSE(f->DrukowacEAN());
    // The GUID is set before the option is switched on, so the next check fails for the content of
    // the field and not for the missing option.
    f->Pozycja(0)->SetEAN(QStringLiteral("{12345678-1234-1234-1234-123456789012}"));
    opcja(151, true);
    EXPECT_FALSE(f->DrukowacEAN()) << "a GUID in the code field is no EAN";
    // One line with a proper code is enough to turn the column on, even while another still holds
    // a GUID.
    f->Pozycja(1)->SetEAN(QStringLiteral("5901234123457"));
    EXPECT_TRUE(f->DrukowacEAN());
    EXPECT_EQ(f->NaglowekTabeliPozycji().Wiersze[0].section(QLatin1Char('|'), 1, 1), QStringLiteral("[kod] nazwa"));

    EXPECT_TRUE(f->GetMaKolumneVAT());
    // Reverse charge takes away the VAT column, which shifts the columns after it; header and rows
    // have to follow the same switch.
    f->SetOdwrotneObciazenie(true);
    EXPECT_FALSE(f->GetMaKolumneVAT());
    EXPECT_EQ(f->NumerObrazkaPlatnosci(), 275);
    // The picture number follows the text of the payment form, so changing that text alone changes
    // the result.
    f->SetFormaPlatnosci(QStringLiteral("gotówka"));
    EXPECT_EQ(f->NumerObrazkaPlatnosci(), 273);
}

TEST_F(TekstyWydrukuTest, TabelaRoznicKorekty)
{
    auto k = nowy(TKorekta::StaticClass());
    k->SetKorekta(true);
    TTowar* t = linia(*k, "1", "100.00", "23");
    // Before the correction the line was 2 × 100 = 200 net, after it 1 × 100, so the difference is
    // -100 net, -23 VAT and -123 gross.
    t->SetIloscPrzedKorekta(Kw("2"));
    t->SetCenaPrzedKorekta(Kw("100"));
    t->SetStawkaVATPrzedKorekta(Kw("23"));
    // Without the corrected invoice at hand: the rate marked "*", after minus before.
    const TTabelaWydruku tab = k->TabelaStawekVATKorekty();
    ASSERT_TRUE(tab.Ok);
    // Cells here are separated by a bar with spaces around it, except after the total's label, and
    // the comparison is exact, spaces included.
    EXPECT_EQ(tab.Wiersze,
              (QStringList{QStringLiteral("<right>różnica w stawce VAT | <right>wartość netto | <right>kwota VAT | <right>wartość brutto"),
                           QStringLiteral("<right>*23% | <right>-100,00 zł | <right>-23,00 zł | <right>-123,00 zł"),
                           QStringLiteral("<right><b>RAZEM:|<right>-100,00 zł | <right>-23,00 zł | <right><b>-123,00 zł")}));
}

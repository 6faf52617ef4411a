// The tax stocktaking: the scan's valuation choices (registered, purchase and sale price, the
// tick that keeps goods without a price), rounding of a position's value, the summary and the
// statutory notice word for word, a count made and stored through the list window, and the
// printed page: escaped record texts and an A4 PDF holding the goods names.
#include "MagazynFixture.h"

#include "core/woxDefs.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeSpisy.h"
#include "warehouse/woxDef_Spisy.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

// The browser engine wants shared GL contexts before the application object exists, and no
// sandbox when the tests run as root.
struct SpisSilnikPrzedStartem {
    SpisSilnikPrzedStartem()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        RegisterWoxEdgeScheme();
    }
} spisSilnikPrzedStartem;

class SpisZNaturyTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        ZarejestrujSpisy();
    }
    void TearDown() override
    {
        SpisyHooks = TSpisyHooks();
        delete BazaX1WgNumeru(BazaSpisowNumer);
        MagazynTest::TearDown();
    }
    TTowar* wycena(const QString& nazwa, const char* ilosc, const char* ewidencyjna, const char* zakupu, const char* sprzedazy)
    {
        TTowar* t = towar(nazwa, ilosc);
        t->SetCenaEwidencyjna(Ilo(ewidencyjna));
        t->SetCenaZakupu(Ilo(zakupu));
        t->SetCena(Ilo(sprzedazy));
        return t;
    }
};

bool czekaj(const std::function<bool()>& warunek, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return warunek();
}

QString narzedzie(const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(SpisZNaturyTest, WycenaWedlugOpcji)
{
    wycena(QStringLiteral("Bez ceny"), "1", "0", "8", "10");
    const struct {
        const char* opis;
        bool bezCeny, zakupu, sprzedazy;
        int pozycji;
        const char* cena;
        bool zZakupu, zSprzedazy;
    } przypadki[] = {
        {"no tick leaves it out", false, false, false, 0, "0", false, false},
        {"purchase price", false, true, false, 1, "8", true, false},
        {"sale price", false, false, true, 1, "10", false, true},
        {"purchase wins over sale", false, true, true, 1, "8", true, false},
        {"the first tick keeps it to be priced by hand", true, false, false, 1, "0", false, false},
    };
    for (const auto& p : przypadki) {
        TOpcjeSpisu o;
        o.BezCeny = p.bezCeny;
        o.CenaZakupu = p.zakupu;
        o.CenaSprzedazy = p.sprzedazy;
        const auto w = SkanujMagazyn(BazaTowarow(), o);
        EXPECT_EQ(w->BezCeny, 1) << p.opis;
        EXPECT_EQ(w->Pozycji, p.pozycji) << p.opis;
        EXPECT_EQ(w->Pominietych, 1 - p.pozycji) << p.opis;
        ASSERT_EQ(w->Lista->Count(), p.pozycji) << p.opis;
        if (p.pozycji == 0)
            continue;
        auto* poz = dynamic_cast<TPozycjaSpisu*>(w->Lista->GetItem(0));
        EXPECT_EQ(poz->Cena(), Ilo(p.cena)) << p.opis;
        EXPECT_EQ(poz->zCenyZakupu(), p.zZakupu) << p.opis;
        EXPECT_EQ(poz->zCenySprzedazy(), p.zSprzedazy) << p.opis;
        EXPECT_EQ(poz->CenaZakupu(), Ilo("8")) << p.opis;
        EXPECT_EQ(poz->WycenaObnizona(), Ilo("8") > Ilo(p.cena)) << p.opis;
    }
}

TEST_F(SpisZNaturyTest, PozycjeWartosciIPodsumowanie)
{
    TTowar* a = wycena(QStringLiteral("Śruba"), "2.5", "3.33", "0", "5");
    a->SetEAN(QStringLiteral("5901234123457"));
    wycena(QStringLiteral("Nakrętka"), "4", "5", "8", "9");   // registered below purchase
    wycena(QStringLiteral("Manko"), "-1", "5", "0", "0");
    towar(QStringLiteral("Montaż"), "0", true);
    TTowar* bezKodu = wycena(QStringLiteral("Podkładka"), "1", "1", "0", "0");
    bezKodu->SetEAN(bezKodu->sGUID());
    TOpcjeSpisu o;
    const auto w = SkanujMagazyn(BazaTowarow(), o);
    EXPECT_EQ(w->IleWMagazynie, 5);
    EXPECT_EQ(w->ZCena, 3);
    EXPECT_EQ(w->BezIlosci, 1);
    EXPECT_EQ(w->Uslug, 1);
    EXPECT_EQ(w->Pominietych, 2);
    EXPECT_EQ(w->Pozycji, 3);
    EXPECT_EQ(w->Wartosc, Ilo("29.33"));   // 8.325 taken half up, 20, 1
    EXPECT_EQ(w->Ilosc, Ilo("7.5"));
    std::unique_ptr<TSpis> spis(UtworzSpis(BazaTowarow(), w.get(), o));
    ASSERT_EQ(spis->IlePozycji(), 3);
    EXPECT_EQ(w->Lista->Count(), 0) << "the positions moved into the count";
    EXPECT_EQ(spis->Pozycja(0)->Wartosc(), Ilo("8.33"));
    EXPECT_EQ(spis->Pozycja(0)->Kod(), QStringLiteral("5901234123457"));
    EXPECT_TRUE(spis->Pozycja(2)->Kod().isEmpty()) << "a GUID is no code";
    EXPECT_TRUE(spis->Pozycja(1)->WycenaObnizona());
    EXPECT_TRUE(spis->DrukujCenyZakupu());
    EXPECT_EQ(spis->Wartosc(), Ilo("29.33"));
    EXPECT_EQ(spis->Uwagi(), PouczenieSpisu());
    EXPECT_TRUE(spis->OpisNaGorzeStrony().isEmpty());
    EXPECT_EQ(spis->idMagazynu(), 0);
    const QString s = PodsumowanieSpisu(*w);
    EXPECT_TRUE(s.contains(QStringLiteral("spis zawiera 3 pozycji"))) << s.toStdString();
    EXPECT_TRUE(s.startsWith(QStringLiteral("Spis z magazynu "))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("(0) na dzień"))) << s.toStdString();
}

TEST_F(SpisZNaturyTest, PouczenieDoslownieIOpisZastepczejWyceny)
{
    EXPECT_EQ(PouczenieSpisu(),
              QStringLiteral(
                  "Podatkowy spis z natury jest dokumentem wpływającym na zobowiązanie podatkowe. \r\n\"Za podanie nieprawdy lub "
                  "zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi odpowiedzialność przewidziana w przepisach "
                  "Kodeksu karnego skarbowego.\" \r\nSpis należy sporządzić i wycenić zgodnie z treścią § 25 rozporządzenia MF z "
                  "dnia 23 grudnia 2019 w sprawie prowadzenia podatkowej księgi przychodów i rozchodów. Zgodnie z § 26 "
                  "rozporządzenia, podatnik wycenia materiały i towary handlowe według cen zakupu lub nabycia - albo według cen "
                  "rynkowych z dnia sporządzenia spisu, jeżeli są one niższe od cen zakupu lub nabycia, na przykład z powodu "
                  "uszkodzenia lub wyjścia z mody. W takim  wypadku przy poszczególnych pozycjach należy uwidocznić dodatkowo "
                  "jednostkową cenę zakupu (nabycia) lub koszt wytworzenia."));
    TWynikSpisu w;
    EXPECT_TRUE(OpisNaGorzeSpisu(w).isEmpty());
    w.WgCenyZakupu = 2;
    w.WgCenySprzedazy = 1;
    EXPECT_EQ(OpisNaGorzeSpisu(w),
              QStringLiteral(" · 2 wycenionych według ceny zakupu · 1 wycenionych według ceny sprzedaży Wykonano zastępczo "
                             "wycenę niektórych pozycji. Spis może nie być rzetelny."));
    // services only: no positions
    towar(QStringLiteral("Montaż"), "0", true);
    TOpcjeSpisu o;
    const auto tylkoUslugi = SkanujMagazyn(BazaTowarow(), o);
    EXPECT_TRUE(PodsumowanieSpisu(*tylkoUslugi).contains(QStringLiteral("spis zawiera 0 pozycji")));
}

TEST_F(SpisZNaturyTest, NowySpisPytaIZapisuje)
{
    wycena(QStringLiteral("Śruba"), "2", "1", "0", "0");
    int okien = 0;
    SpisyHooks.OknoSpisu = [&okien](TSpis&) {
        ++okien;
        return true;
    };
    TeSpisy okno;
    okno.show();
    ScriptedMessages::instance().clear();
    TOpcjeSpisu o;
    EXPECT_FALSE(okno.NowySpis(BazaTowarow(), o)) << "the question's default is \"Nie\"";
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Czy utworzyć spis w takim kształcie?"))) << ostatniKomunikat().toStdString();
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("UWAGA: Podatkowy spis z natury jest dokumentem")));
    EXPECT_EQ(BazaSpisow()->Count(), 0);
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(okno.NowySpis(BazaTowarow(), o));
    EXPECT_EQ(okien, 1);
    ASSERT_EQ(BazaSpisow()->Count(), 1);
    EXPECT_EQ(dynamic_cast<TSpis*>(BazaSpisow()->GetItem(0))->IlePozycji(), 1);
    EXPECT_EQ(okno.sg->DataRowCount(), 1);

    // the popup's "Zmień..." edits the chosen count, as the button does
    QAction* zmien = nullptr;
    for (QAction* a : okno.sg->PopupMenu->actions())
        if (a->text() == QStringLiteral("Zmień..."))
            zmien = a;
    ASSERT_NE(zmien, nullptr);
    okno.sg->SetRow(okno.sg->FirstDataRow());
    zmien->trigger();
    EXPECT_EQ(okien, 2);
}

// The count's and the position's windows show their fields as rows, in the order the user reads
// them, each holding the record's value.
TEST_F(SpisZNaturyTest, OknaSpisuIPozycjiPokazujaWierszePol)
{
    TSpis spis;
    spis.SetNumer(QStringLiteral("Spis/7/2026"));
    spis.SetSporzadzajacy(QStringLiteral("Żaneta Główna"));
    auto* p = new TPozycjaSpisu(0, &spis);
    p->SetNazwa(QStringLiteral("Młotek"));
    p->SetIlosc(Ilo("2"));
    p->SetCena(Ilo("10"));
    spis.Lista()->Add(p);
    auto wiersze = [](TwoxPropGrid* g) {
        QStringList w;
        for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
            if (auto* ps = dynamic_cast<TPS*>(g->GetObject(r)))
                w << ps->DisplayName() + QStringLiteral("=") + ps->GetValueText();
        return w;
    };
    TeSpis okno(spis);
    okno.FormShow();
    const QStringList w = wiersze(okno.uf);
    ASSERT_EQ(w.size(), 11) << w.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(w.first(), QStringLiteral("Numer=Spis/7/2026"));
    EXPECT_TRUE(w.contains(QStringLiteral("Imię i nazwisko sporządzającego=Żaneta Główna"))) << w.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(w.last().startsWith(QStringLiteral("Drukuj kody dla każdej pozycji=")));

    TeSpis_Pozycja pozycja(*p);
    const QStringList wp = wiersze(pozycja.uf);
    ASSERT_EQ(wp.size(), 10) << wp.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(wp[2], QStringLiteral("Nazwa=Młotek"));
    EXPECT_TRUE(wp.last().startsWith(QStringLiteral("Uwagi=")));
}

TEST_F(SpisZNaturyTest, StronaUciekaTekstyIDrukujeA4)
{
    TSpis spis;
    spis.SetNumer(QStringLiteral("Spis/1/2026"));
    auto* p = new TPozycjaSpisu(0, &spis);
    p->SetNazwa(QStringLiteral("<script>document.body.innerHTML='ZLE'</script>Młotek ciesielski"));
    p->SetIlosc(Ilo("2"));
    p->SetCena(Ilo("10"));
    spis.Lista()->Add(p);
    const QString html = HtmlSpisu(spis);
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;")));

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    TeSpis okno(spis);
    okno.show();
    okno.pc->setCurrentIndex(2);
    if (!czekaj([&] { return okno.edge->Active(); }, 15000))
        GTEST_SKIP() << "the browser engine did not start";
    // the page the window wrote is the one shown; give it time to load before printing
    ASSERT_TRUE(czekaj([&] { return QFileInfo::exists(okno.PlikHtml()); }, 15000)) << okno.PlikHtml().toStdString();
    czekaj([] { return false; }, 1500);
    const QString pdf = folder + QStringLiteral("spis.pdf");
    bool gotowe = false, ok = false;
    okno.WydrukDoPdf(pdf, [&](bool wynik) {
        gotowe = true;
        ok = wynik;
    });
    ASSERT_TRUE(czekaj([&] { return gotowe; }, 30000));
    ASSERT_TRUE(ok);
    const QString info = narzedzie(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 595.28, 1.0);
    EXPECT_NEAR(m.captured(2).toDouble(), 841.89, 1.0);
    const QString tekst = narzedzie(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(tekst.contains(QStringLiteral("Młotek ciesielski"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("<script>"))) << "the name prints as text";
    // a script that ran would have left only its own word on the page
    EXPECT_TRUE(tekst.contains(QStringLiteral("Podatkowy spis z natury Spis/1/2026"))) << tekst.toStdString();
    EXPECT_TRUE(okno.bPapier->isVisible());
}

} // namespace

TEST_F(SpisZNaturyTest, NumerZSeriiSpisowZNatury)
{
    TSpis spis;
    TNumerowanie* n = spis.GetNumerowanie();
    ASSERT_NE(n, nullptr) << "the count's series is found by its registry id";
    EXPECT_EQ(n->RegID(), QStringLiteral("Spis z natury"));
    EXPECT_TRUE(spis.GetKolejnyNumer().startsWith(QStringLiteral("Spis/"))) << spis.GetKolejnyNumer().toStdString();
}

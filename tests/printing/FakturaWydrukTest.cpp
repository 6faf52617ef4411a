#include "FakturaWydrukFixture.h"

#include "core/woxLiczby.h"
#include "core/woxSlownie.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxZamowienia.h"
#include "printing/qr/woxKodQR.h"
#include "printing/ui/woxTabela.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <clocale>
#include <functional>

namespace {

// zbarimg's answers for a picture: one decoded text per line ("" when nothing was read).
QString odczytajKody(const QString& picture)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sqrcode.enable"),
                                        QStringLiteral("-Sbinary"), picture});
    p.waitForFinished(60000);
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

bool maZbar() { return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(); }

} // namespace

TEST_F(FakturaWydrukTest, FakturaWalutowaWPdf)
{
    auto f = walutowa();
    const QString pdf = pdfPreset(QStringLiteral("fv-eur.pdf"));
    ASSERT_TRUE(DrukujFakture(*f)) << allMessages().toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = tekstPdf(pdf);
    for (const QString& expected :
         {QStringLiteral("Faktura FV/1/2025"), QStringLiteral("Suma brutto: EUR"),
          QStringLiteral("Przeliczono wg kursu 4,3215 zł/ 1 EUR z dnia 2-01-2025 tabela 001/A/NBP/2025"),
          QStringLiteral("Łąka Sp. z o.o."), QStringLiteral("Kowalski i Syn"), QStringLiteral("Usługa doradcza"),
          QStringLiteral("Książka"), QStringLiteral("termin"), QStringLiteral("przelew"), QStringLiteral("data wystawienia:")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // 2 × 100 + 23 % = 246, 50 + 5 % = 52,50, 3 × 10 + 8 % = 32,40: 330,90 EUR gross.
    EXPECT_TRUE(text.contains(QStringLiteral("330,90"))) << text.toStdString();
    EXPECT_FALSE(OstatniWydrukFaktury().KodQR.isEmpty()) << "the code stands beside the payment list";
    // The picture of the page in the repository's docs is made from this run:
    // WOX_INVOICE_PNG=docs/invoice-page build/tests/test_printing --gtest_filter=*FakturaWalutowaWPdf
    const QString picture = qEnvironmentVariable("WOX_INVOICE_PNG");
    if (!picture.isEmpty())
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, picture});
}

// An advance invoice lists, under its order's section, the advance invoices of the same order
// issued before it, each with its name, number, date and gross; not itself, nor a later one.
TEST_F(FakturaWydrukTest, ZaliczkaWymieniaWczesniejszeZaliczkiZamowienia)
{
    if (!FindClassById(ZamowienieClassId))
        ZarejestrujZamowienia();
    auto* zam = new TZamowienie();
    zam->SetNumer(QStringLiteral("ZAM/7/2025"));
    zam->SetDataWystawienia(EncodeDateTime(2025, 1, 2));
    linia(*zam, QStringLiteral("Regał dębowy"), "1", "1000", "23");
    BazaZamowien()->AddItem(zam);
    QList<TFaktura*> zaliczki;
    const struct {
        const char* numer;
        int dzien;
        const char* cena;
    } dane[] = {{"FZAL/1/2025", 1, "100"}, {"FZAL/2/2025", 2, "200"}, {"FZAL/3/2025", 3, "300"}};
    for (const auto& z : dane) {
        auto f = nowa(TFaZaliczkowa::StaticClass());
        f->SetNumer(QString::fromLatin1(z.numer));
        f->SetDataWystawienia(EncodeDateTime(2025, 1, z.dzien));
        f->SetGUID_Zamowienia(zam->sGUID());
        linia(*f, QStringLiteral("Zaliczka"), "1", z.cena, "23");
        zaliczki << f.get();
        BazaZaliczek()->AddItem(f.release());
    }
    ASSERT_EQ(dynamic_cast<TZamowienie*>(zaliczki[1]->Zamowienie()), zam);
    ASSERT_EQ(zam->ListaZaliczek()->Count(), 3);
    const QString pdf = pdfPreset(QStringLiteral("fzal2.pdf"));
    ASSERT_TRUE(DrukujFakture(*zaliczki[1])) << allMessages().toStdString();
    const QString text = tekstPdf(pdf).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("ZAM/7/2025"))) << text.toStdString();
    const QString wczesniejsza = JoinScalarValues({zaliczki[0]->GetNazwaDokumentu(), QStringLiteral("FZAL/1/2025"), QStringLiteral("·"),
                                                   DateTextNZ(EncodeDateTime(2025, 1, 1)), QStringLiteral("·"),
                                                   MoneyText(false, zaliczki[0]->Brutto()), QStringLiteral("zł")});
    EXPECT_TRUE(text.contains(wczesniejsza)) << wczesniejsza.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("FZAL/3/2025"))) << "a later advance is not listed";
}

TEST_F(FakturaWydrukTest, KodQRNaStronieCzytaSieJakTekstPlatnosci)
{
    if (!maZbar())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    auto f = walutowa();
    const QString expected = f->GetQRcode();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(expected.startsWith(QStringLiteral("5260250274||49102010260000120201234567|")))
        << "a NIP written with the prefix, dashes and blanks enters as its ten digits: " << expected.toStdString();
    const QString pdf = pdfPreset(QStringLiteral("fv-qr.pdf"));
    ASSERT_TRUE(DrukujFakture(*f));
    EXPECT_EQ(OstatniWydrukFaktury().TekstQR, expected);
    const QString png = testenv::makeDir(QStringLiteral("png")) + QStringLiteral("/strona");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), pdf, png});
    ASSERT_TRUE(QFileInfo::exists(png + QStringLiteral(".png")));
    EXPECT_EQ(odczytajKody(png + QStringLiteral(".png")), expected);
}

TEST_F(FakturaWydrukTest, WielkoscKoduNieZalezyOdDrukarki)
{
    // The code is sized in device pixels of the job: the same millimetres at 96 and 600 dpi, and
    // the block below it does not grow with the printer's resolution.
    const QString text = QStringLiteral("5260250274||49102010260000120201234567|033090|Łąka Sp. z o.o.|Faktura FV/1/2025|||");
    const QSize at96 = RysujKodQR(nullptr, QPoint(), text, true, 96, 96);
    const QSize at600 = RysujKodQR(nullptr, QPoint(), text, true, 600, 600);
    ASSERT_GT(at96.width(), 0);
    EXPECT_NEAR(at96.width() * 25.4 / 96, at600.width() * 25.4 / 600, 0.1);
    EXPECT_EQ(RysujKodQR(nullptr, QPoint(), QString(), true, 600, 600), QSize(0, 0));
}

TEST_F(FakturaWydrukTest, KwotaSlownieNaFakturzeRR)
{
    // Only documents that print their amount in words (the farmer's invoice) get the line.
    auto rr = nowa(TFakturaRR::StaticClass());
    linia(*rr, QStringLiteral("Jabłka"), "100", "2", "7", QStringLiteral("kg"));
    const QString pdf = pdfPreset(QStringLiteral("rr.pdf"));
    ASSERT_TRUE(DrukujFakture(*rr)) << allMessages().toStdString();
    const QString text = tekstPdf(pdf).simplified();
    const QString slownie = KwotaSlownie(rr->SumaWalutowaStawek().Brutto).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("słownie PLN:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(slownie.left(20))) << slownie.toStdString() << "\n" << text.toStdString();

    auto fv = walutowa();
    const QString pdf2 = pdfPreset(QStringLiteral("fv.pdf"));
    ASSERT_TRUE(DrukujFakture(*fv));
    EXPECT_FALSE(tekstPdf(pdf2).contains(QStringLiteral("słownie")));
}

TEST_F(FakturaWydrukTest, DrukujDokumentuIdzieDoRenderera)
{
    // The document's own print operation reaches the renderer through the registered hook.
    auto f = walutowa();
    const QString pdf = pdfPreset(QStringLiteral("hak.pdf"));
    EXPECT_TRUE(f->WybierzWzorzecWydruku());
    EXPECT_TRUE(tekstPdf(pdf).contains(QStringLiteral("Suma brutto:")));
}

TEST_F(FakturaWydrukTest, BlokPlatnosciBezKoduGdyNicDoZaplaty)
{
    struct Case {
        const char* opis;
        bool opcjaQR;
        bool nicDoZaplaty;
        bool kod;
    };
    const Case cases[] = {
        {"kod przy kwocie do zapłaty", true, false, true},
        {"opcja wyłączona", false, false, false},
        {"nic do zapłaty", true, true, false},
    };
    for (const Case& c : cases) {
        settings->flags[45] = c.opcjaQR;
        auto f = nowa();
        linia(*f, QStringLiteral("Śruba"), "2", c.nicDoZaplaty ? "0" : "10", "23");
        pdfPreset(QStringLiteral("p.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << c.opis;
        EXPECT_EQ(!OstatniWydrukFaktury().KodQR.isEmpty(), c.kod) << c.opis;
    }
}

TEST_F(FakturaWydrukTest, ZlotowkowaZaplaconaWCzesci)
{
    // A złoty invoice paid in part: the paid amount, "pozostaje do zapłaty" with the rest, and with
    // the payments option the table of payments ending with the amount still due.
    settings->flags[170] = true;
    auto f = nowa();
    linia(*f, QStringLiteral("Śruba"), "10", "10", "23");   // 123,00 zł gross
    f->ListaWplat(true)->AddItem(TWplata::CreateZDanymi(2, nullptr, QStringLiteral("zaliczka"), f->Numer(), kw("23"),
                                                        EncodeDateTime(2025, 1, 3), false, true));
    const QString pdf = pdfPreset(QStringLiteral("pln.pdf"));
    ASSERT_TRUE(DrukujFakture(*f)) << allMessages().toStdString();
    const QString text = tekstPdf(pdf).simplified();
    for (const QString& expected : {QStringLiteral("zapłacono"), QStringLiteral("pozostaje"), QStringLiteral("100,00 zł"),
                                    QStringLiteral("suma brutto faktury · płatna przelew"), QStringLiteral("123,00 zł"),
                                    QStringLiteral("-23,– zł"), QStringLiteral("pozostaje do zapłaty: 100,– zł")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Przeliczono"))) << "no exchange-rate line on a złoty invoice";
}

TEST_F(FakturaWydrukTest, TytulIListaDat)
{
    struct Case {
        const char* opis;
        bool typPonizej;
        bool bezDaty;
        const char* jest;
        const char* niema;
    };
    const Case cases[] = {
        {"tytuł z nazwą", false, false, "Faktura FV/1/2025", nullptr},
        {"typ dokumentu poniżej numeru", true, false, "FV/1/2025", "Faktura FV/1/2025"},
        {"bez daty wystawienia", false, true, "data wystawienia:", "3 stycznia 2025"},
    };
    for (const Case& c : cases) {
        settings->flags[168] = c.typPonizej;
        auto f = nowa();
        linia(*f, QStringLiteral("Śruba"), "1", "10", "23");
        if (c.bezDaty) {
            f->SetDataWystawienia(0);
            f->SetDataSprzedazy(0);
            f->SetTerminPlatnosci(0);
        }
        const QString pdf = pdfPreset(QStringLiteral("t.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << c.opis;
        const QString text = tekstPdf(pdf).simplified();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.jest))) << c.opis << "\n" << text.toStdString();
        if (c.niema)
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.niema))) << c.opis << "\n" << text.toStdString();
    }
}

// An invoice marked for split payment carries the words the law asks for (art. 106e ust. 1
// pkt 18a of the VAT act), a traditional one and one bound to KSeF alike; without the mark the
// words are not there.
TEST_F(FakturaWydrukTest, PodzielonaPlatnoscDrukujeSieSlowami)
{
    const struct {
        const char* opis;
        bool ksef;
        bool mpp;
    } przypadki[] = {
        {"tradycyjna z oznaczeniem", false, true},
        {"KSEF z oznaczeniem", true, true},
        {"bez oznaczenia", false, false},
    };
    for (const auto& c : przypadki) {
        auto f = nowa();
        f->SetMaBycKSEF(c.ksef);
        f->SetMPP(c.mpp);
        linia(*f, QStringLiteral("Laptop"), "8", "2000", "23");
        const QString pdf = pdfPreset(QStringLiteral("mpp.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << c.opis;
        const QString text = tekstPdf(pdf).simplified();
        EXPECT_EQ(text.contains(QStringLiteral("mechanizm podzielonej płatności")), c.mpp) << c.opis << "\n" << text.toStdString();
    }
}

TEST_F(FakturaWydrukTest, DostawaNaAdresGdyInnyAdresOdbiorcy)
{
    // The buyer's shipping address prints only when it differs from the main one or names
    // another recipient; a separate recipient of the document takes its place.
    struct Case {
        const char* opis;
        const char* adresWysylki;
        const char* innyOdbiorca;
        bool dostawa;
    };
    const Case cases[] = {
        {"bez adresu wysyłki", "", "", false},
        {"ten sam adres", "Polna 1", "", false},
        {"inny adres wysyłki", "Magazynowa 7", "", true},
        {"inny odbiorca", "", "Sklep Nr 3", true},
    };
    for (const Case& c : cases) {
        auto f = nowa();
        linia(*f, QStringLiteral("Śruba"), "1", "10", "23");
        TDane* n = f->Nabywca();
        n->SetAdres(QStringLiteral("Polna 1"));
        n->SetKod(QStringLiteral("00-950"));
        n->SetMiasto(QStringLiteral("Warszawa"));
        n->SetAdresWysylki(QString::fromUtf8(c.adresWysylki));
        if (*c.adresWysylki) {
            n->SetKodWysylki(QStringLiteral("00-950"));
            n->SetMiastoWysylki(QStringLiteral("Warszawa"));
        }
        n->SetInnyOdbiorca(QString::fromUtf8(c.innyOdbiorca));
        const QString pdf = pdfPreset(QStringLiteral("dostawa.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << c.opis;
        const QString text = tekstPdf(pdf).simplified();
        EXPECT_EQ(text.contains(QStringLiteral("Dostawa na adres:")), c.dostawa) << c.opis << "\n" << text.toStdString();
        if (c.dostawa) {
            const QString oczekiwany = QStringLiteral("Dostawa na adres: ") +
                                       (*c.innyOdbiorca ? QStringLiteral("Sklep Nr 3 Polna 1 00-950 Warszawa")
                                                        : QStringLiteral("Magazynowa 7 00-950 Warszawa"));
            EXPECT_TRUE(text.contains(oczekiwany)) << c.opis << "\n" << text.toStdString();
        }
    }
}

TEST_F(FakturaWydrukTest, PlatnosciKartaWTabeliWplat)
{
    // A card payment bound to the invoice stands in the payments table with its brand, BIN,
    // amount less commission and authorisation code; the amount due counts it.
    settings->flags[170] = true;
    auto f = nowa();
    linia(*f, QStringLiteral("Śruba"), "10", "10", "23");   // 123,00 zł gross
    QString pytanyGuid;
    WydrukFakturHooks.PlatnosciKarta = [&pytanyGuid](const QString& guid) {
        pytanyGuid = guid;
        TPlatnoscKartaWydruk k;
        k.DataOperacji = EncodeDateTime(2025, 1, 4);
        k.Karta = QStringLiteral("VISA");
        k.BIN = QStringLiteral("411111");
        k.Kwota = Currency::fromDouble(48.5);
        k.KodAutoryzacji = QStringLiteral("A7Z991");
        return QList<TPlatnoscKartaWydruk>{k};
    };
    const QString pdf = pdfPreset(QStringLiteral("karta.pdf"));
    const bool ok = DrukujFakture(*f);
    WydrukFakturHooks.PlatnosciKarta = nullptr;
    ASSERT_TRUE(ok) << allMessages().toStdString();
    EXPECT_EQ(pytanyGuid, f->sGUID());
    const QString text = tekstPdf(pdf).simplified();
    for (const QString& expected : {QStringLiteral("zapłacono kartą VISA 411111"), QStringLiteral("48,50 zł"),
                                    QStringLiteral("A7Z991"), QStringLiteral("suma brutto faktury · płatna przelew")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(FakturaWydrukTest, FakturaRRBlokRolnikaIFundusze)
{
    // The farmer's identity card and PESEL in bold, the fund fees under the statute's words, and
    // in the payments the fund deduction apart from what the farmer was paid.
    settings->flags[170] = true;
    auto rr = nowa(TFakturaRR::StaticClass());
    auto* f = dynamic_cast<TFakturaRR*>(rr.get());
    ASSERT_NE(f, nullptr);
    linia(*rr, QStringLiteral("Mleko"), "1000", "2", "7", QStringLiteral("l"));   // 2140,00 zł gross
    TDane* rolnik = rr->Nabywca();
    rolnik->SetDowod(QStringLiteral("ABC123456"));
    rolnik->SetDowodDataW(QStringLiteral("1-02-2020"));
    rolnik->SetDowodWystawca(QStringLiteral("Wójt Gminy Łomianki"));
    rolnik->SetPESEL(QStringLiteral("44051401359"));
    rr->ListaWplat(true)->AddItem(TWplata::CreateFundusz(2, nullptr, EncodeDateTime(2025, 1, 3), kw("2"), 1, rr.get()));
    rr->ListaWplat(true)->AddItem(TWplata::CreateZDanymi(2, nullptr, QStringLiteral("wypłata"), rr->Numer(), kw("1000"),
                                                         EncodeDateTime(2025, 1, 3), false, true));
    const QString pdf = pdfPreset(QStringLiteral("rr-rolnik.pdf"));
    ASSERT_TRUE(DrukujFakture(*rr)) << allMessages().toStdString();
    const QString text = tekstPdf(pdf).simplified();
    for (const QString& expected :
         {QStringLiteral("Dane rolnika ryczałtowego wymagane ustawą:"),
          QStringLiteral("Dowód osobisty ABC123456 wydany 1-02-2020 przez Wójt Gminy Łomianki"), QStringLiteral("PESEL 44051401359"),
          QStringLiteral("pobrano opłaty:"), QStringLiteral("Fundusz Promocji Mleka 2,– zł"),
          QStringLiteral("potrącono na Fundusz Promocji Mleka"), QStringLiteral("Imię i nazwisko odbiorcy - rolnika ryczałtowego:")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Fundusz Promocji Mięsa"))) << "funds without a fee are left out";
}

TEST_F(FakturaWydrukTest, StronaAdresowaZOkienkiemKoperty)
{
    // The address-page variant: the envelope window at 115-200 mm across and 50-100 mm down the
    // sheet (less 5 mm all round) holds the envelope address (its town in capitals); without it
    // there is no window.
    for (const bool adresowa : {true, false}) {
        settings->flags[226] = adresowa;
        auto f = nowa();
        linia(*f, QStringLiteral("Śruba"), "1", "10", "23");
        TDane* n = f->Nabywca();
        n->SetAdres(QStringLiteral("Polna 1"));
        n->SetKod(QStringLiteral("00-950"));
        n->SetMiasto(QStringLiteral("Warszawa"));
        const QString pdf = pdfPreset(QStringLiteral("koperta.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << adresowa;
        const QRect okno = OstatniWydrukFaktury().OkienkoKoperty;
        EXPECT_EQ(okno.isEmpty(), !adresowa);
        if (!adresowa)
            continue;
        const TStanWydruku& s = StanWydruku();
        const double mmX = s.DpiX / 25.4, mmY = s.DpiY / 25.4;
        EXPECT_NEAR((okno.left() + s.Przesuniecie.x()) / mmX, 120, 0.5);
        EXPECT_NEAR((okno.right() + s.Przesuniecie.x()) / mmX, 195, 0.5);
        EXPECT_NEAR((okno.top() + s.Przesuniecie.y()) / mmY, 55, 0.5);
        EXPECT_NEAR((okno.bottom() + s.Przesuniecie.y()) / mmY, 95, 0.5);
        // Only what stands inside the window (points of a 72 dpi page) is read.
        const QString wOknie = run(QStringLiteral("pdftotext"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-x"),
                                                                 QStringLiteral("340"), QStringLiteral("-y"), QStringLiteral("156"),
                                                                 QStringLiteral("-W"), QStringLiteral("213"), QStringLiteral("-H"),
                                                                 QStringLiteral("114"), pdf, QStringLiteral("-")})
                                   .simplified();
        for (const QString& expected : {f->GetSkrot(), QStringLiteral("Kowalski i Syn"), QStringLiteral("00-950 WARSZAWA")})
            EXPECT_TRUE(wOknie.contains(expected)) << expected.toStdString() << "\n" << wOknie.toStdString();
    }
}

TEST_F(FakturaWydrukTest, KorektaZPodsumowaniemNettoVatBrutto)
{
    // A correction closes its summary with the key/value table of its net, VAT and gross amounts.
    auto k = nowa(TKorekta::StaticClass());
    k->SetKorekta(true);
    k->SetDoDokumentu(QStringLiteral("FV/9/2024"));
    k->SetOpisZdarzenia(QStringLiteral("obniżka ceny"));
    linia(*k, QStringLiteral("Śruba"), "10", "10", "23");
    const QString pdf = pdfPreset(QStringLiteral("korekta.pdf"));
    ASSERT_TRUE(DrukujFakture(*k)) << allMessages().toStdString();
    const QString text = tekstPdf(pdf);
    const QString plaski = text.simplified();
    for (const QString& expected : {QStringLiteral("Suma brutto po korekcie:"), QStringLiteral("Podsumowanie korekty"),
                                    QStringLiteral("tytuł korekty - podstawa zmniejszenia/zwiększenia podatku:"),
                                    QStringLiteral("obniżka ceny")})
        EXPECT_TRUE(plaski.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The three labels stand on one line (the header row) and their amounts on the next one.
    const QStringList linie = text.split(QLatin1Char('\n'));
    int naglowek = -1;
    for (int i = 0; i < linie.size(); ++i)
        if (linie[i].contains(QStringLiteral("Wartość netto:")) && linie[i].contains(QStringLiteral("Kwota VAT:")) &&
            linie[i].contains(QStringLiteral("Wartość brutto:")))
            naglowek = i;
    ASSERT_GE(naglowek, 0) << text.toStdString();
    QString kwoty;
    for (int i = naglowek + 1; i < linie.size() && kwoty.isEmpty(); ++i)
        kwoty = linie[i].simplified();
    for (const Currency kwota : {k->Netto(), k->VAT(), k->Brutto()})
        EXPECT_TRUE(kwoty.contains(ZlotyText(false, kwota))) << ZlotyText(false, kwota).toStdString() << " in " << kwoty.toStdString();
}

namespace {

// One page of a PDF as pdftotext lays it out.
QString stronaPdf(const QString& pdf, int strona)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(strona),
                                          QStringLiteral("-l"), QString::number(strona), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The line of a page text holding the marker.
QString liniaZ(const QString& tekst, const QString& marker)
{
    for (const QString& l : tekst.split(QLatin1Char('\n')))
        if (l.contains(marker))
            return l;
    return {};
}

} // namespace

TEST_F(FakturaWydrukTest, DlugaFakturaCiagDalszyNaKolejnychStronach)
{
    auto f = nowa();
    for (int i = 1; i <= 120; ++i)
        linia(*f, QStringLiteral("Pozycja numer %1 – śruba M%1").arg(i), "1", "10", "23");
    const QString pdf = pdfPreset(QStringLiteral("fv-dluga.pdf"));
    ASSERT_TRUE(DrukujFakture(*f)) << allMessages().toStdString();
    const int strony = run(QStringLiteral("pdfinfo"), {pdf}).section(QStringLiteral("Pages:"), 1).trimmed().section(QLatin1Char('\n'), 0, 0).toInt();
    ASSERT_GE(strony, 3) << "120 lines fill more than two pages";
    EXPECT_FALSE(stronaPdf(pdf, 1).contains(QStringLiteral("ciąg dalszy")));
    for (int n = 2; n <= strony; ++n) {
        const QString tekst = stronaPdf(pdf, n);
        // The lines table continues here: its page opens with the notice and the page number.
        if (!tekst.contains(QStringLiteral("Pozycja numer")))
            continue;
        EXPECT_TRUE(tekst.contains(QStringLiteral("ciąg dalszy - strona %1").arg(n))) << n << "\n" << tekst.toStdString();
        EXPECT_FALSE(tekst.contains(QStringLiteral("ciąg dalszy - strona %1").arg(n - 1))) << n;
    }
    EXPECT_TRUE(stronaPdf(pdf, 2).contains(QStringLiteral("ciąg dalszy - strona 2")));
    EXPECT_TRUE(StanWydruku().NaglowekCiaguDalszego.isEmpty()) << "the notice ends with the invoice's job";
}

TEST_F(FakturaWydrukTest, WagiWZIPZWWierszuRazem)
{
    // Prices on WZ and PZ (148, 147) and weights on both (164).
    settings->flags[147] = true;
    settings->flags[148] = true;
    settings->flags[164] = true;
    struct Przypadek {
        const TwoxClass* klasa;
        const char* opakowanie;   // packaging weight of the first line, grams
        const char* tara;         // grams
        QStringList sa, niema;    // in the totals line
    };
    const Przypadek przypadki[] = {
        // Net 2 × 1500 g + 2000 g; packaging 2 × 100 g and a 300 g tare: gross 5500 g.
        {&TWZ::StaticClass(), "100", "300", {"RAZEM", "netto 5 kg"}, {}},
        {&TPZ::StaticClass(), "100", "300", {"RAZEM", "netto 5 kg"}, {}},
        // Gross equal to net: the bare net weight, no "netto" or "brutto".
        {&TWZ::StaticClass(), "0", "0", {"RAZEM", "5 kg"}, {"netto", "brutto", "tara"}},
    };
    for (const Przypadek& p : przypadki) {
        auto f = nowa(*p.klasa);
        TTowar* a = linia(*f, QStringLiteral("Śruba"), "2", "10", "23");
        a->SetWagaJednostkowa(kw("1500"));
        a->SetWagaOpakowania(kw(p.opakowanie));
        linia(*f, QStringLiteral("Nakrętka"), "1", "5", "23")->SetWagaJednostkowa(kw("2000"));
        f->SetTara(kw(p.tara));
        const QString pdf = pdfPreset(QStringLiteral("wz-wagi.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << allMessages().toStdString();
        const QString tekst = tekstPdf(pdf);
        const QString razem = liniaZ(tekst, QStringLiteral("RAZEM"));
        for (const QString& jest : p.sa)
            EXPECT_TRUE(razem.contains(jest)) << p.klasa->Name().toStdString() << ": " << jest.toStdString() << "\n" << tekst.toStdString();
        for (const QString& nie : p.niema)
            EXPECT_FALSE(razem.contains(nie)) << nie.toStdString() << "\n" << razem.toStdString();
        if (p.niema.isEmpty()) {
            // The tare and the gross weight are the cell's next lines, under the net weight.
            EXPECT_TRUE(tekst.contains(QStringLiteral("tara 0,3 kg"))) << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(QStringLiteral("brutto 5,5 kg"))) << tekst.toStdString();
            const int gdzieRazem = tekst.indexOf(razem);
            EXPECT_GT(tekst.indexOf(QStringLiteral("brutto 5,5 kg")), gdzieRazem);
        }
    }

    // Without the weights option the totals row has none.
    settings->flags[164] = false;
    auto f = nowa(TWZ::StaticClass());
    linia(*f, QStringLiteral("Śruba"), "2", "10", "23")->SetWagaJednostkowa(kw("1500"));
    const QString pdf = pdfPreset(QStringLiteral("wz-bez-wag.pdf"));
    ASSERT_TRUE(DrukujFakture(*f));
    EXPECT_FALSE(liniaZ(tekstPdf(pdf), QStringLiteral("RAZEM")).contains(QStringLiteral("kg")));
}

// The totals row of the classic lines table has its VAT sums only where the header has its VAT
// columns: a reverse-charge invoice with VAT per line has no such columns.
TEST_F(FakturaWydrukTest, SumyVATWierszaRazemTylkoPodKolumnamiVAT)
{
    const struct {
        const char* opis;
        bool odwrotne;
        QStringList sa, niema;   // in the totals line
    } przypadki[] = {
        {"VAT każdej pozycji", false, {"20,00", "4,60", "24,60"}, {}},
        {"odwrotne obciążenie", true, {"20,00"}, {"4,60", "24,60", " 0,00"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto f = nowa();
        linia(*f, QStringLiteral("Śruba"), "2", "10", "23");
        f->SetVATdlaKazdejPozycji(true);
        f->SetOdwrotneObciazenie(p.odwrotne);
        const QString pdf = pdfPreset(QStringLiteral("fv-razem-vat.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << allMessages().toStdString();
        const QString tekst = tekstPdf(pdf);
        const QString razem = liniaZ(tekst, QStringLiteral("RAZEM"));
        for (const QString& jest : p.sa)
            EXPECT_TRUE(razem.contains(jest)) << jest.toStdString() << "\n" << tekst.toStdString();
        for (const QString& nie : p.niema)
            EXPECT_FALSE(razem.contains(nie)) << nie.toStdString() << "\n" << razem.toStdString();
    }
}

TEST_F(FakturaWydrukTest, PolskieKwotyPodAngielskimLocale)
{
    // The machine's default C.UTF-8 locale: an amount typed the Polish way is read as typed and
    // the printed invoice keeps Polish numbers.
    const QLocale dawnyQt;
    const QByteArray dawnyC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale::c());
    SetFormatSettings(DomyslneFormaty(QLocale::c()));
    auto f = nowa();
    TTowar* t = linia(*f, QStringLiteral("Szafa"), "1", "0", "23");
    t->SetCena(StrToMoney(QStringLiteral("1216,10")));   // 1 216,10 + 23 % = 1 495,80 gross
    const QString pdf = pdfPreset(QStringLiteral("c-utf8.pdf"));
    const bool wydrukowano = DrukujFakture(*f);
    std::setlocale(LC_ALL, dawnyC.constData());
    QLocale::setDefault(dawnyQt);
    ASSERT_TRUE(wydrukowano) << allMessages().toStdString();
    const QString text = tekstPdf(pdf).replace(QChar(0x00A0), QLatin1Char(' ')).simplified();
    for (const QString& expected : {QStringLiteral("1 495,80"), QStringLiteral("1 216,10")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1,495.80"))) << text.toStdString();
}

// The heading names both warehouses of a move between them and its weighed lines carry their
// weights; a correction that changed the whole-sale discount prints the one it had before.
TEST_F(FakturaWydrukTest, RuchMiedzyMagazynamiIRabatPrzedKorekta)
{
    const struct {
        const char* opis;
        const TwoxClass& klasa;
        std::function<void(TFaktura&)> ustaw;
        QStringList sa, brak;
    } przypadki[] = {
        {"MM", TMMka::StaticClass(),
         [](TFaktura& d) {
             d.SetPoleskadMM(QStringLiteral("Magazyn Łódź"));
             d.SetPoledokadMM(QStringLiteral("Magazyn Gdańsk"));
             d.Pozycja(0)->SetWagaJednostkowa(kw("1.5"));
         },
         {"skąd:", "Magazyn Łódź", "dokąd:", "Magazyn Gdańsk", "waga netto", "z opakowaniem"}, {"Rabat przed korektą:"}},
        {"korekta z innym rabatem", TKorekta::StaticClass(),
         [](TFaktura& d) {
             d.SetKorekta(true);
             d.SetDoDokumentu(QStringLiteral("FV/9/2024"));
             d.SetPoleGlobalnyRabatPrzedKorProc(kw("5"));
             d.SetGlobalnyRabatProc(kw("10"));
         },
         {"Rabat przed korektą: 5 %"}, {"skąd:", "z opakowaniem"}},
        {"korekta z tym samym rabatem", TKorekta::StaticClass(),
         [](TFaktura& d) {
             d.SetKorekta(true);
             d.SetDoDokumentu(QStringLiteral("FV/9/2024"));
             d.SetPoleGlobalnyRabatPrzedKorProc(kw("10"));
             d.SetGlobalnyRabatProc(kw("10"));
         },
         {}, {"Rabat przed korektą:"}},
    };
    int n = 0;
    settings->flags[167] = true;   // the lines as a print table
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto d = nowa(p.klasa);
        linia(*d, QStringLiteral("Śruba"), "10", "10", "23");
        p.ustaw(*d);
        const QString pdf = pdfPreset(QStringLiteral("rozne%1.pdf").arg(++n));
        ASSERT_TRUE(DrukujFakture(*d)) << allMessages().toStdString();
        const QString tekst = tekstPdf(pdf).simplified();
        for (const QString& w : p.sa)
            EXPECT_TRUE(tekst.contains(w)) << w.toStdString() << "\n" << tekst.toStdString();
        for (const QString& w : p.brak)
            EXPECT_FALSE(tekst.contains(w)) << w.toStdString();
    }
}

TEST_F(FakturaWydrukTest, ZbytSzerokaTabelaIdzieNaSzerszaStroneAKolejnyWydrukJestCaly)
{
    // A unit name that cannot be wrapped makes the table of lines wider than an A4 page: the PDF
    // is drawn again on a wider page instead of being dropped.
    auto szeroka = nowa();
    const QString miara = QStringLiteral("m").repeated(90);
    linia(*szeroka, QStringLiteral("Śruba"), "1", "10", "23", miara);
    const QString pdf = pdfPreset(QStringLiteral("szeroka.pdf"));
    ASSERT_TRUE(DrukujFakture(*szeroka)) << allMessages().toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_GT(StanWydruku().OstatniaPotrzebna, StanWydruku().OstatniaDostepna) << "the table must not fit the page";
    const QString tekst = tekstPdf(pdf);
    EXPECT_TRUE(tekst.simplified().contains(QStringLiteral("Suma brutto:"))) << tekst.toStdString();
    EXPECT_EQ(StanWydruku().DodatkowaSzerokosc, 0);

    // A mark left by a job whose caller made no wider pass does not drop the next job's pages.
    StanWydruku().DrugiePrzejscie = true;
    StanWydruku().BrakujacaSzerokosc = 300;
    auto zwykla = nowa();
    linia(*zwykla, QStringLiteral("Śruba"), "1", "10", "23");
    const QString pdf2 = pdfPreset(QStringLiteral("po-szerokiej.pdf"));
    ASSERT_TRUE(DrukujFakture(*zwykla)) << allMessages().toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf2));
}

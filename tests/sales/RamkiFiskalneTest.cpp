// Receipt frames and packets of a fiscal printer, byte for byte: the check sums below were
// worked out apart from the program, so a wrong XOR range, a wrong field order or a stray
// rounding shows up as a different frame.
#include "core/woxTypes.h"
#include "sales/woxRamkiFiskalne.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

namespace {

Currency kw(const char* text)
{
    // "12.5" → 12.5000; the tests write amounts as texts so that no double is involved.
    const QString s = QString::fromLatin1(text);
    const bool minus = s.startsWith(u'-');
    const QStringList parts = s.mid(minus ? 1 : 0).split(u'.');
    int64_t units = parts[0].toLongLong() * Currency::Scale;
    if (parts.size() > 1)
        units += parts[1].leftJustified(4, u'0').toLongLong();
    return Currency::fromUnits(minus ? -units : units);
}

TPozycjaParagonu pozycja(const char* nazwa, const char* ilosc, const char* cena, const char* stawka)
{
    return TPozycjaParagonu{QString::fromUtf8(nazwa), QStringLiteral("szt"), kw(ilosc), kw(cena), kw(stawka)};
}

// A cash receipt of four lines: 3 × 3.33, 2 × 6.15, 0.125 × 4.00 at 8%, 2.999 × 1.00 exempt.
TDaneParagonu paragonCzteryPozycje()
{
    TDaneParagonu d;
    d.Numer = QStringLiteral("PA/7/2026");
    d.FormaPlatnosci = QStringLiteral("gotówka");
    d.Brutto = kw("25.79");
    d.Pozycje = {pozycja("Kreda", "3", "3.33", "23"), pozycja("Tusz", "2", "6.15", "23"),
                 pozycja("Papier", "0.125", "4", "8"), pozycja("Klej", "2.999", "1", "-1")};
    return d;
}

TUstawieniaParagonu ustawienia()
{
    TUstawieniaParagonu u;
    u.NazwaProgramu = QStringLiteral("WoxVelto");
    u.OpisProgramu = QStringLiteral("WoxVelto 1.0 woxvelto.pl");
    return u;
}

QString komunikat(const auto& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<bez błędu>");
}

} // namespace

TEST(LiczbaPosnet, WritesTheIntegerPointAndRoundedHundredthsOnlyForAFraction)
{
    const struct { const char* value; const char* text; } cases[] = {
        {"12", "12."},      {"12.5", "12.50"},  {"0.07", "0.07"},   {"2", "2."},
        {"0.125", "0.13"},  {"2.999", "3.00"},  {"2.001", "2.00"},  {"9.995", "10.00"},
        {"0.0049", "0.00"}, {"0.005", "0.01"},  {"0", "0."},        {"1234567.8", "1234567.80"},
        {"-1.5", "-1.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LiczbaPosnet(kw(c.value)), QString::fromLatin1(c.text));
        EXPECT_EQ(TekstKwotyFiskalnej(kw(c.value)), QString::fromLatin1(c.text));
    }
}

TEST(SumaKontrolnaPosnet, CoversTheBytesAfterEscPAndStartsFrom255)
{
    const struct { QByteArray withoutChecksum; const char* sum; } cases[] = {
        {"\x1bP0$h", "83"},                          // only 0, $ and h combined with 255
        {"\x1bP", "FF"},                             // nothing after the start
        {"\x1bP1$N1234563218\r", "A6"},
        {"\x1bP#pWoxVelto\r\r", "A8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withoutChecksum.toStdString());
        EXPECT_EQ(SumaKontrolnaPosnet(c.withoutChecksum), QLatin1String(c.sum));
        EXPECT_EQ(PosnetCRC(c.withoutChecksum), QLatin1String(c.sum));
    }
}

TEST(WartoscPozycjiFiskalnej, RoundsTheExactProductOnce)
{
    const struct { const char* ilosc; const char* cena; const char* wartosc; } cases[] = {
        {"3", "3.33", "9.99"}, {"2", "6.15", "12.30"}, {"0.125", "4", "0.50"},
        {"2.999", "1", "3.00"}, {"3", "3.3333", "10.00"},
        // 0.0495 × 0.1 = 0.00495: rounding to four places first would give 0.0050 and then 0.01.
        {"0.0495", "0.1", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ilosc);
        EXPECT_EQ(WartoscPozycjiFiskalnej(pozycja("x", c.ilosc, c.cena, "23")), kw(c.wartosc));
    }
}

TEST(RamkiPosnet, ReceiptFramesAreByteExact)
{
    const QList<QByteArray> ramki = RamkiPosnet(paragonCzteryPozycje(), ustawienia());
    const QList<QByteArray> expected = {
        QByteArray("\x1bP23#s\x1b\\"),
        QByteArray("\x1bP0$h83\x1b\\"),
        QByteArray("\x1bP1$lKreda\r3.\rA/3.33/9.99/A6\x1b\\"),
        QByteArray("\x1bP2$lTusz\r2.\rA/6.15/12.30/ED\x1b\\"),
        QByteArray("\x1bP3$lPapier\r0.13\rB/4./0.50/CB\x1b\\"),
        QByteArray("\x1bP4$lKlej\r3.00\rE/1./3./DE\x1b\\"),
        QByteArray("\x1bP3;0;0;0;1;0;0;0;0;0;0$x\r\rWydruk: WoxVelto\r#WOX:PA/7/2026\r\r\rKarta\rprzelew\rgotowka\r"
                   "25.79/0/25.79////0/0/0/B2\x1b\\"),
        QByteArray("\x1bP23#s\x1b\\"),
    };
    ASSERT_EQ(ramki.size(), expected.size());
    for (qsizetype i = 0; i < ramki.size(); ++i)
        EXPECT_EQ(ramki[i], expected[i]) << "frame " << i;
}

TEST(RamkiPosnet, ClosingAmountsFollowThePaymentForm)
{
    // The form's own line: plain letters, fitted to 12 characters (a cut ends in the ellipsis, 0x85).
    const struct { const char* forma; const char* flags; const char* amounts; const char* line; } cases[] = {
        {"gotówka", "1;0;0;0", "12.50/0/12.50////0/0/0/", "gotowka"},
        {"Przelew bankowy", "0;0;1;0", "12.50/0///12.50//0/0/0/", "Przelew \x85"},
        {"karta płatnicza", "0;1;0;0", "12.50/0//12.50///0/0/0/", "karta pl\x85"},
        {"czek", "0;0;0;1", "12.50/0////12.50/0/0/0/", "czek"},
        {"gotówka lub karta", "1;1;0;0", "12.50/0/12.50/12.50///0/0/0/", "gotowka lub "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forma);
        TDaneParagonu d;
        d.Numer = QStringLiteral("1");
        d.FormaPlatnosci = QString::fromUtf8(c.forma);
        d.Brutto = kw("12.5");
        d.Pozycje = {pozycja("Kawa", "1", "12.5", "23")};
        const QByteArray zamkniecie = RamkiPosnet(d, ustawienia()).at(3);
        EXPECT_TRUE(zamkniecie.startsWith(QByteArray(QByteArray("\x1bP3;0;0;0;") + c.flags + ";0;0;0$x")));
        // amounts, then the two check-sum digits, then ESC "\"
        EXPECT_EQ(zamkniecie.mid(zamkniecie.size() - 4 - qstrlen(c.amounts), qstrlen(c.amounts)), QByteArray(c.amounts));
        EXPECT_TRUE(zamkniecie.contains(QByteArray(QByteArray("\rKarta\rprzelew\r") + c.line + '\r' + c.amounts)));
        EXPECT_EQ(zamkniecie.mid(zamkniecie.size() - 4, 2),
                  SumaKontrolnaPosnet(zamkniecie.left(zamkniecie.size() - 4)).toLatin1());
    }
}

TEST(RamkiPosnet, BuyerNipFrameOnlyForAFiscalReceiptWithANip)
{
    const struct { bool paragon; const char* nip; bool frame; } cases[] = {
        {true, "123-456-32-18", true}, {true, "", false}, {false, "1234563218", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nip);
        TDaneParagonu d = paragonCzteryPozycje();
        d.ParagonFiskalny = c.paragon;
        d.NIP = QString::fromLatin1(c.nip);
        const QList<QByteArray> ramki = RamkiPosnet(d, ustawienia());
        ASSERT_EQ(ramki.size(), c.frame ? 9 : 8);
        if (c.frame) {
            EXPECT_EQ(ramki[6], QByteArray("\x1bP1$N1234563218\rA6\x1b\\"));
            EXPECT_TRUE(ramki[7].startsWith("\x1bP3;"));
        }
    }
}

TEST(RamkiPosnet, RefusesDocumentsThePrinterCannotTake)
{
    const struct { const char* why; std::function<void(TDaneParagonu&)> change; const char* message; } cases[] = {
        {"net prices", [](TDaneParagonu& d) { d.WgCenBrutto = false; }, "Nie można fiskalizować faktury nie w cenach brutto!"},
        {"no per-line VAT", [](TDaneParagonu& d) { d.VATdlaKazdejPozycji = false; },
         "Nie można fiskalizować faktury bez VAT dla każdej pozycji!"},
        {"zero total", [](TDaneParagonu& d) { d.Brutto = Currency(); },
         "Nie można fiskalizować faktury o kwocie zerowej lub ujemnej!"},
        {"zero line", [](TDaneParagonu& d) { d.Pozycje[1].Ilosc = Currency(); },
         "Nie można fiskalizować faktury zawierającej zerowe pozycje!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TDaneParagonu d = paragonCzteryPozycje();
        c.change(d);
        EXPECT_EQ(komunikat([&] { RamkiPosnet(d, ustawienia()); }), QString::fromUtf8(c.message));
    }
}

TEST(RamkiPosnet, ARateWithoutALetterNamesThePrinterRatesAndTheLineRate)
{
    for (const char* stawka : {"12", "4"}) {
        SCOPED_TRACE(stawka);
        TDaneParagonu d = paragonCzteryPozycje();
        d.Pozycje[2].StawkaVAT = kw(stawka);
        const QString m = komunikat([&] { RamkiPosnet(d, ustawienia()); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Drukarka ma ustawione stawki VAT, które nie pasuja do tej faktury!\r\n")));
        EXPECT_TRUE(m.contains(QStringLiteral("Ustawione stawki: A: 23%, B: 8%, C: 5%, D: 0%, E: ZW., F: 0%, G: 0%\r\n")));
        EXPECT_TRUE(m.contains(QStringLiteral("Nieprawidłowa stawka: %1%").arg(QLatin1String(stawka)))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("do fiskalizacji!")));
    }
}

TEST(RamkiPosnet, ControlCharactersCannotShiftFieldsOrOpenAFrame)
{
    TDaneParagonu d = paragonCzteryPozycje();
    d.Numer = QStringLiteral("PA\x1bP#v\r/7");
    d.FormaPlatnosci = QStringLiteral("got\rów\x1bka");
    d.Pozycje[0].Nazwa = QStringLiteral("Kre\rda\x1b");
    TUstawieniaParagonu u = ustawienia();
    u.DodatkowyTekst = QStringLiteral("Dzięki\r\nza\tzakupy\x1b\\");
    u.NazwaProgramu = QStringLiteral("Wox\x1bVelto");
    for (const QByteArray& ramka : RamkiPosnet(d, u)) {
        EXPECT_EQ(ramka.count('\x1b'), 2) << ramka.toStdString();
        EXPECT_TRUE(ramka.startsWith("\x1bP"));
        EXPECT_TRUE(ramka.endsWith("\x1b\\"));
    }
    const QByteArray zamkniecie = RamkiPosnet(d, u).at(6);
    EXPECT_EQ(zamkniecie.count('\r'), 9);   // the fixed text lines only
    EXPECT_TRUE(zamkniecie.contains("\r#WOX:PAP#v/7\r"));
    EXPECT_TRUE(zamkniecie.contains("\rWydruk: WoxVelto\r"));
    EXPECT_TRUE(zamkniecie.contains("\rgotowka\r"));
    EXPECT_TRUE(RamkiPosnet(d, u).at(2).startsWith("\x1bP1$lKreda\r"));
}

TEST(Mazovia, EveryPolishLetterHasItsByteAndComesBack)
{
    // The Mazovia places of the eighteen letters, written out here apart from the program's row.
    const struct { const char* letter; unsigned char byte; } cases[] = {
        {"Ą", 0x8F}, {"ą", 0x86}, {"Ć", 0x95}, {"ć", 0x8D}, {"Ę", 0x90}, {"ę", 0x91},
        {"Ł", 0x9C}, {"ł", 0x92}, {"Ń", 0xA5}, {"ń", 0xA4}, {"Ó", 0xA3}, {"ó", 0xA2},
        {"Ś", 0x98}, {"ś", 0x9E}, {"Ź", 0xA0}, {"ź", 0xA6}, {"Ż", 0xA1}, {"ż", 0xA7},
    };
    QString all;
    QByteArray allBytes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        const QString letter = QString::fromUtf8(c.letter);
        EXPECT_EQ(TekstMazovia(letter), QByteArray(1, char(c.byte)));
        EXPECT_EQ(ZMazovia(QByteArray(1, char(c.byte))), letter);
        all += letter;
        allBytes += char(c.byte);
    }
    EXPECT_EQ(TekstMazovia(all), allBytes);
    EXPECT_EQ(ZMazovia(TekstMazovia(QStringLiteral("Zażółć gęślą jaźń 12.50"))), QStringLiteral("Zażółć gęślą jaźń 12.50"));
}

TEST(RamkiPosnet, MazoviaSettingConvertsNamesAndFreeTextLinesBeforeTheCheckSum)
{
    TDaneParagonu d;
    d.Numer = QStringLiteral("Ś/1");
    d.FormaPlatnosci = QStringLiteral("gotówka");
    d.Brutto = kw("2");
    d.Pozycje = {pozycja("Żółć 1", "1", "2", "23")};
    TUstawieniaParagonu u = ustawienia();
    u.Mazovia = true;
    u.DodatkowyTekst = QStringLiteral("Dziękujemy");
    const QList<QByteArray> ramki = RamkiPosnet(d, u);
    EXPECT_EQ(ramki[2], QByteArray("\x1bP1$l\xA1\xA2\x92\x8D 1\r1.\rA/2./2./FA\x1b\\"));
    EXPECT_TRUE(ramki[3].contains("\rDzi\x91kujemy\r"));
    EXPECT_TRUE(ramki[3].contains("\r#WOX:\x98/1\r"));
    // The payment form goes in plain letters, so no code page applies to it.
    EXPECT_TRUE(ramki[3].contains("\rgotowka\r"));
    u.Mazovia = false;
    EXPECT_TRUE(RamkiPosnet(d, u)[2].startsWith("\x1bP1$l\xAF\xF3\xB3\xE6 1\r"));   // Windows-1250
}

TEST(RamkiPosnet, QueryFramesOfTheLink)
{
    EXPECT_EQ(RamkaStatusuPosnet(), QByteArray("\x1bP#v\x1b\\"));
    EXPECT_EQ(RamkaInformacjiFiskalnejPosnet(), QByteArray("\x1bP23#s\x1b\\"));
    EXPECT_EQ(RamkaLogowaniaKasjeraPosnet(QStringLiteral("WoxVelto")), QByteArray("\x1bP#pWoxVelto\r\rA8\x1b\\"));
    const QByteArray dluga = RamkaLogowaniaKasjeraPosnet(QStringLiteral("Bardzo długa nazwa programu"));
    EXPECT_LE(dluga.indexOf('\r') - 4, 17);
}

TEST(PakietyNovitus, TwoLineReceiptIsFiveExactItems)
{
    TDaneParagonu d;
    d.Numer = QStringLiteral("PA/8/2026");
    d.Brutto = kw("24.29");
    d.Pozycje = {pozycja("Żółta kreda 50 szt.", "3", "3.33", "23"), pozycja("Zeszyt", "2", "7.15", "8")};
    TUstawieniaParagonu u = ustawienia();
    u.DlugoscNazwy = 40;
    const QStringList expected = {
        QStringLiteral("<pakiet><paragon akcja=\"poczatek\" tryb=\"online\"></paragon>"),
        QStringLiteral("<pozycja nazwa=\"Zolta kreda 50 szt\" ilosc=\"3.\" jednostka=\"szt\" stawka=\"A\" cena=\"3.33\" akcja=\"sprzedaz\"/>"),
        QStringLiteral("<pozycja nazwa=\"Zeszyt\" ilosc=\"2.\" jednostka=\"szt\" stawka=\"B\" cena=\"7.15\" akcja=\"sprzedaz\"/>"),
        QStringLiteral("<paragon akcja=\"zamknij\" numer_systemowy=\"PA/8/2026\" kwota=\"24.29\"></paragon></pakiet>"),
        QStringLiteral("<linia_niefiskalna typ=\"definicja\"><linia>Wydruk z programu WoxVelto 1.0 woxvelto.pl </linia></linia_niefiskalna>"),
    };
    EXPECT_EQ(PakietyNovitus(d, u), expected);
    u.DlugoscNazwy = 5;
    EXPECT_TRUE(PakietyNovitus(d, u)[1].startsWith(QStringLiteral("<pozycja nazwa=\"Zolta\" ")));
}

TEST(PakietyNovitus, ConcatenatedItemsAreWellFormedAndCarryValuesUnchanged)
{
    TDaneParagonu d;
    d.Numer = QStringLiteral("A&B <1> \"x\"");
    d.NIP = QStringLiteral("123-456-32-18");
    d.ParagonFiskalny = true;
    d.Brutto = kw("10");
    d.Pozycje = {pozycja("Kreda", "1", "4", "23"), pozycja("Tusz", "1", "6", "-1")};
    d.Pozycje[0].jm = QStringLiteral("m<2>&\"'");
    const QStringList items = PakietyNovitus(d, ustawienia());
    ASSERT_EQ(items.size(), 5);
    QXmlStreamReader r(QStringLiteral("<odbior>") + items.join(QString()) + QStringLiteral("</odbior>"));
    QStringList jm, numer, nip, stawki;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("pozycja")) {
            jm << r.attributes().value(QLatin1String("jednostka")).toString();
            stawki << r.attributes().value(QLatin1String("stawka")).toString();
        }
        if (r.isStartElement() && r.name() == QLatin1String("paragon")
            && r.attributes().value(QLatin1String("akcja")) == QLatin1String("zamknij")) {
            numer << r.attributes().value(QLatin1String("numer_systemowy")).toString();
            nip << r.attributes().value(QLatin1String("nip")).toString();
        }
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(jm, QStringList({QStringLiteral("m<2>&\"'"), QStringLiteral("szt")}));
    EXPECT_EQ(stawki, QStringList({QStringLiteral("A"), QStringLiteral("E")}));
    EXPECT_EQ(numer, QStringList{d.Numer});
    EXPECT_EQ(nip, QStringList{QStringLiteral("123-456-32-18")});   // as stored, dashes included
}

TEST(PakietyNovitus, NipOnlyForAFiscalReceiptWithANip)
{
    const struct { bool paragon; const char* nip; bool carried; } cases[] = {
        {true, "1234563218", true}, {true, "", false}, {false, "1234563218", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nip);
        TDaneParagonu d = paragonCzteryPozycje();
        d.ParagonFiskalny = c.paragon;
        d.NIP = QString::fromLatin1(c.nip);
        EXPECT_EQ(PakietyNovitus(d, ustawienia()).at(5).contains(QStringLiteral(" nip=\"1234563218\"")), c.carried);
    }
}

TEST(FiskalneProtokoly, BothSendTheSumOfTheSentLineValuesAsTheTotal)
{
    // Four-decimal prices: each line is worth 0.13 on the printer, the document's gross is 0.25.
    TDaneParagonu d;
    d.Numer = QStringLiteral("1");
    d.FormaPlatnosci = QStringLiteral("gotówka");
    d.Brutto = kw("0.25");
    d.Pozycje = {pozycja("A", "1", "0.125", "23"), pozycja("B", "1", "0.125", "23")};
    EXPECT_TRUE(RamkiPosnet(d, ustawienia()).at(4).contains("\r0.26/0/0.26////0/0/0/"));
    EXPECT_TRUE(PakietyNovitus(d, ustawienia()).at(3).contains(QStringLiteral(" kwota=\"0.26\"")));
}

TEST(PakietyNovitus, RefusesLikeThePosnetBuildButLeavesPriceChecksToTheDocument)
{
    TDaneParagonu d = paragonCzteryPozycje();
    d.WgCenBrutto = false;
    d.VATdlaKazdejPozycji = false;
    EXPECT_EQ(PakietyNovitus(d, ustawienia()).size(), 7);
    d.Brutto = kw("-1");
    EXPECT_EQ(komunikat([&] { PakietyNovitus(d, ustawienia()); }),
              QStringLiteral("Nie można fiskalizować faktury o kwocie zerowej lub ujemnej!"));
    d = paragonCzteryPozycje();
    d.Pozycje[0].CenaPoRabacie = Currency();
    EXPECT_EQ(komunikat([&] { PakietyNovitus(d, ustawienia()); }),
              QStringLiteral("Nie można fiskalizować faktury zawierającej zerowe pozycje!"));
    d = paragonCzteryPozycje();
    d.Pozycje[3].StawkaVAT = kw("12");
    const QString m = komunikat([&] { PakietyNovitus(d, ustawienia()); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Nie rozpoznałem stawki VAT"))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("do fiskalizacji!")));
}

TEST(PakietyNovitus, QueryPacketsOfTheLink)
{
    EXPECT_EQ(PakietLogowaniaKasjeraNovitus(QStringLiteral("Wox & Velto")),
              QStringLiteral("<pakiet><kasjer akcja=\"zalogowany\" numer=\"1\" nazwa=\"Wox &amp; Velto\"></kasjer></pakiet>"));
    EXPECT_EQ(PakietInfoOgolneNovitus(), QStringLiteral("<pakiet><info_urzadzenie akcja=\"ogolne\"/></pakiet>"));
    EXPECT_EQ(PakietZasilaniaNovitus(), QStringLiteral("<pakiet><info_urzadzenie akcja=\"stan_zasilania\"/></pakiet>"));
    EXPECT_EQ(PakietStawekNovitus(), QStringLiteral("<pakiet><stawki_ptu akcja=\"odczytaj\"></stawki_ptu></pakiet>"));
    EXPECT_EQ(PakietInformacjiKasowejNovitus(),
              QStringLiteral("<pakiet><informacja akcja=\"urzadzenie\" typ=\"paragon\" data=\"?\" ilosc_paragonow=\"?\""
                             " gotowka=\"?\" numer_unikatowy=\"?\" numer_ostatniego_paragonu=\"?\""
                             " numer_ostatniego_wydruku=\"?\"></informacja></pakiet>"));
}

// Tyre storage: the tyre's computed texts and gradings, the order's summaries, statuses and
// continuation, its store record, the storage receipt's tyre rows, the label (its text and its
// barcode as a scanner reads it), the set of four, the size typed whole, the number on
// "Gotowe", the list's tabs, colours and summary.
#include "WarsztatFixture.h"
#include "ScriptedMessages.h"

#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "core/woxStringList.h"
#include "modules/workshop/ui/TeOpony.h"
#include "modules/workshop/ui/TeZlecenieOpon.h"
#include "modules/workshop/ui/TeZlecenieOpon_Opona.h"
#include "modules/workshop/woxDef_Opony.h"
#include "printing/ui/woxWydruk.h"
#include "shell/woxNumerowania.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPropGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>

#include <cmath>

namespace {

// Gives each tyre case a registered tyre module, today's date and a quick way to put a tyre in an
// order, and removes the tyre store afterwards. Cases build orders directly or through the
// windows, then compare texts, statuses, colours and totals with fixed expectations. Setting up
// starts with the base fixture and tearing down ends with it, so the tyre parts exist only inside
// the workshop's own lifetime. Cases that swap a shared service put the old one back themselves,
// because the fixture doesn't.
class OponyTest : public WarsztatTest {
protected:
    void SetUp() override
    {
        WarsztatTest::SetUp();
        ZarejestrujOpony();
        // Dates are counted in days, so dropping the fraction gives midnight today. Cases then add
        // or subtract whole days and compare for equality, which a time of day would spoil.
        dzis = std::floor(Date());
    }
    void TearDown() override
    {
        // The tyre store goes before the base fixture is torn down, so orders added by one case
        // can't reach the totals or numbers of the next. If the lookup yields null, delete does
        // nothing.
        delete BazaX1WgNumeru(BazaOponNumer);
        // no series keeps pointing at the store gone
        ZapomnijNumerowania();
        WarsztatTest::TearDown();
    }

    // A tyre of the order, in its list.
    TOpona* opona(TZlecenieOpon& z, const char* producent, const char* a, const char* b, const char* r)
    {
        // Creating the tyre for an order doesn't put it in the order's list; the Add below does.
        // The model is fixed as Alpin, so "Dębica" reads back as "Dębica Alpin". Callers use the
        // returned pointer to set more fields and must not delete it.
        TOpona* o = TOpona::CreateDlaZlecenia(nullptr, &z, &z);
        o->SetProducent(QString::fromUtf8(producent));
        o->SetModel(QStringLiteral("Alpin"));
        o->SetRozmiarA(QString::fromUtf8(a));
        o->SetRozmiarB(QString::fromUtf8(b));
        o->SetRozmiarR(QString::fromUtf8(r));
        z.Lista()->Add(o);
        return o;
    }

    TDateTime dzis = 0;
};

QString odczytajKod(const QString& obraz)
{
    // Runs the external reader with every symbology switched off and then Code 128 alone switched
    // on, in that order, so a barcode of another kind can't pass. Raw output leaves out the
    // symbology's name and trimming removes the line end. If the program doesn't start or finds no
    // code, the result is an empty text.
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                        QStringLiteral("-Scode128.enable"), obraz});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST_F(OponyTest, KoloryRocznikaIBieznikaWgTabel)
{
    const TColor bialy = RGBToColor(0xFF, 0xFF, 0xFF), zielony = RGBToColor(0xD4, 0xE9, 0xD8),
                 pomaranczowy = RGBToColor(0xFF, 0x80, 0x00), zolty = RGBToColor(0xFF, 0xF0, 0xC2),
                 czerwony = RGBToColor(0xFF, 0x00, 0x00);
    // Rows sit on both sides of each limit. For 2026 a summer tyre aged 4 is green, 5 to 10 yellow
    // and 11 orange; a winter tyre aged 2 is green, 3 to 7 yellow and 8 orange. Year 0 and a year
    // still to come stay white.
    struct Wiek {
        int rok;
        bool zimowa;
        TColor kolor;
    };
    // seen in 2026
    for (const Wiek& w : {Wiek {0, false, bialy}, Wiek {2027, false, bialy}, Wiek {2022, false, zielony},
                          Wiek {2021, false, zolty}, Wiek {2016, false, zolty}, Wiek {2015, false, pomaranczowy},
                          Wiek {2024, true, zielony}, Wiek {2023, true, zolty}, Wiek {2019, true, zolty},
                          Wiek {2018, true, pomaranczowy}})
        EXPECT_EQ(KolorRocznikaOpony(w.rok, 2026, w.zimowa), w.kolor) << w.rok << (w.zimowa ? " zimowa" : "");
    // Tread limits differ by season too. A summer tyre is green above 6 mm, yellow from 3 to 6,
    // orange from 1.6 and red below that; a winter tyre is still orange at 3.5 and turns yellow at
    // 4. Zero means no measurement graded, hence white. The depths are text so that pairs such as
    // 1.59 and 1.6 are converted as written decimals.
    struct Bieznik {
        const char* mm;
        bool zimowa;
        TColor kolor;
    };
    for (const Bieznik& b : {Bieznik {"0", false, bialy}, Bieznik {"6.01", false, zielony}, Bieznik {"6", false, zolty},
                             Bieznik {"1.59", false, czerwony}, Bieznik {"1.6", false, pomaranczowy},
                             Bieznik {"2.99", false, pomaranczowy}, Bieznik {"3", false, zolty},
                             Bieznik {"3.5", true, pomaranczowy}, Bieznik {"4", true, zolty},
                             Bieznik {"1.5", true, czerwony}})
        EXPECT_EQ(KolorBieznikaOpony(Kw(b.mm), b.zimowa), b.kolor) << b.mm << (b.zimowa ? " zimowa" : "");
}

TEST_F(OponyTest, TekstyOponyIPodsumowaniaZlecenia)
{
    TZlecenieOpon z;
    TOpona* o = opona(z, "Dębica", "205", "55", "16");
    // Load, speed, XL and the winter mark join into the features in that order, while the rim and
    // the sensor go to the accessories. Setting a flag in the wrong group would change one of the
    // two texts below.
    o->SetNosnosc(QStringLiteral("91"));
    o->SetPredkosc(QStringLiteral("V"));
    o->SetXL(true);
    o->SetZimowa(true);
    o->SetPrawaTyl(true);
    o->SetFelga(true);
    o->SetCzujnik(true);
    EXPECT_EQ(o->Rozmiar(), QStringLiteral("205/55R16"));
    EXPECT_EQ(o->Nazwa(), QStringLiteral("Dębica Alpin"));
    EXPECT_EQ(o->Cechy(), QStringLiteral("91 · V · XL · M+S"));
    EXPECT_EQ(o->Ktora(), QStringLiteral("PT"));
    EXPECT_EQ(o->Akcesoria(), QStringLiteral("felga, czujnik"));
    TOpona* pusta = opona(z, "", "", "", "");
    // The helper gave this tyre a model, so it is cleared to leave the name wholly empty. The
    // order's list of names then has no line for it, although its size still shows there as "/R".
    pusta->SetModel(QString());
    pusta->SetFR(true);
    EXPECT_EQ(pusta->Rozmiar(), QStringLiteral("/R")) << "a tyre without sizes keeps the slash and the R";
    EXPECT_EQ(pusta->Ktora(), QString());
    EXPECT_EQ(pusta->Rocznik(), 0);
    // By character codes "D" comes before "a", so "apollo" can lead only when case is ignored. The
    // second 205/55R16 Dębica repeats the first and must add no line to either list.
    opona(z, "apollo", "195", "65", "15");
    opona(z, "Dębica", "205", "55", "16");
    // distinct, sorted ignoring case, each on its own line; the marks of all tyres
    EXPECT_EQ(z.Nazwy(), QStringLiteral("apollo Alpin\nDębica Alpin\n"));
    EXPECT_EQ(z.Rozmiary(), QStringLiteral("/R\n195/65R15\n205/55R16\n"));
    // FR comes from the tyre without sizes, M+S and XL from the first one. The load 91 and the
    // speed V stay out of the order's summary, and the separator follows the last mark as well.
    EXPECT_EQ(z.Cechy(), QStringLiteral("FR · M+S · XL · "));
}

TEST_F(OponyTest, NoweZlecenieStatusyIZakladkiListy)
{
    TZlecenieOpon nowe;
    EXPECT_EQ(nowe.Data(), dzis);
    // The default term is six calendar months, not a fixed number of days, so the expectation uses
    // AddMonths as well.
    EXPECT_EQ(nowe.Termin(), AddMonths(6, dzis));
    struct Przypadek {
        const char* opis;
        // An offset of 0 already means "due today", so a missing term needs a value of its own in
        // the table. NaN serves for that and is turned into the stored 0 when the order is filled.
        double termin;   // days from today; NaN: none
        bool wydano;
        const char* status;
        bool przechowanie, doWydania;
        TColor kolor;
    };
    const TColor zielony = RGBToColor(0xD4, 0xE9, 0xD8), po = RGBToColor(0xEA, 0xE6, 0xD3);
    // The due day is the subtle row: the order is still "otwarte" and not yet on the release tab,
    // but its colour has already changed. One day later the status and the tab follow. Release
    // overrides the term: an order 30 days late but released leaves both working tabs and has no
    // colour, while the third tab keeps showing it.
    for (const Przypadek& p :
         {Przypadek {"przed terminem", 1, false, "otwarte", true, false, zielony},
          Przypadek {"w dniu terminu", 0, false, "otwarte", true, false, po},
          Przypadek {"dzień po terminie", -1, false, "do wydania", true, true, po},
          Przypadek {"bez terminu", std::nan(""), false, "do wydania", true, true, po},
          Przypadek {"wydane po terminie", -30, true, "wydano", false, false, clNone}}) {
        TZlecenieOpon z;
        z.SetTermin(std::isnan(p.termin) ? 0 : dzis + p.termin);
        z.SetWydano(p.wydano);
        EXPECT_EQ(z.Status(), QString::fromUtf8(p.status)) << p.opis;
        EXPECT_EQ(ZlecenieOponNaZakladce(z, 0), p.przechowanie) << p.opis;
        EXPECT_EQ(ZlecenieOponNaZakladce(z, 1), p.doWydania) << p.opis;
        EXPECT_TRUE(ZlecenieOponNaZakladce(z, 2)) << p.opis;
        EXPECT_EQ(KolorZleceniaOpon(z, Date()), p.kolor) << p.opis;
    }
}

TEST_F(OponyTest, PodsumowanieModuluLiczyNiewydaneZeSklepu)
{
    EXPECT_EQ(PodsumowanieOpon(Date()), QStringLiteral("otwartych zleceń: 0 · do wydania: 0 · sztuk w przechowaniu: 0"));
    // The order is created on the heap because the store keeps it after the lambda returns;
    // nothing in this case deletes it. Its tyres are added before it enters the store.
    auto dodaj = [&](double termin, bool wydano, int opon) {
        auto* z = new TZlecenieOpon();
        z->SetTermin(dzis + termin);
        z->SetWydano(wydano);
        for (int i = 0; i < opon; ++i)
            opona(*z, "Dębica", "205", "55", "16");
        BazaOpon()->Add(z);
    };
    // Terms of +10 and 0 days make two open orders, and -3 unreleased makes one to release. The
    // tyres held are 4 + 2 + 4 = 10; the released order's four are in none of the three figures.
    dodaj(10, false, 4);
    dodaj(0, false, 2);
    dodaj(-3, false, 4);
    dodaj(-3, true, 4);
    EXPECT_EQ(PodsumowanieOpon(Date()), QStringLiteral("otwartych zleceń: 2 · do wydania: 1 · sztuk w przechowaniu: 10"));
}

TEST_F(OponyTest, KontynuacjaJestNowymZleceniemZeSwoimTerminem)
{
    TZlecenieOpon zrodlo;
    zrodlo.SetNumer(QStringLiteral("OPO/7/2025"));
    zrodlo.SetData(dzis - 200);
    // The source was taken in 200 days ago for 182 days, so its term passed 18 days ago. Only the
    // length may carry over: the continuation has to run from today to today + 182, and copying
    // the date would make it overdue at once.
    zrodlo.SetTermin(dzis - 200 + 182);
    zrodlo.SetWykonano(dzis - 5);
    zrodlo.SetWydano(true);
    zrodlo.SetKomuWydano(QStringLiteral("Jan Kowalski"));
    zrodlo.SetWymieniono(true);
    zrodlo.SetDataWymiany(dzis - 5);
    zrodlo.SetCenaWymiany(Kw("120"));
    zrodlo.SetZafakturowano(true);
    zrodlo.SetNumerFaktury(QStringLiteral("FV/3/2026"));
    zrodlo.SetNumerRej(QStringLiteral("WA 12345"));
    zrodlo.SetKwota(Kw("150"));
    zrodlo.SetLokalizacja(QStringLiteral("regał 3"));
    zrodlo.Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    opona(zrodlo, "Dębica", "205", "55", "16")->SetLewaPrzod(true);
    opona(zrodlo, "Dębica", "205", "55", "16")->SetPrawaPrzod(true);

    // The caller owns the continuation, so it is held by a smart pointer. The source is only read,
    // which the count of its tyres confirms further down.
    std::unique_ptr<TZlecenieOpon> k(TZlecenieOpon::CreateKontynuacja(&zrodlo));
    EXPECT_EQ(k->Data(), dzis);
    EXPECT_EQ(k->Termin(), dzis + 182) << "stored as long as the source";
    EXPECT_EQ(k->Wykonano(), 0.0);
    // the new season's order: its own number later, not released, not exchanged, not invoiced
    EXPECT_EQ(k->Numer(), QString());
    EXPECT_FALSE(k->Wydano());
    EXPECT_EQ(k->KomuWydano(), QString());
    EXPECT_FALSE(k->Wymieniono());
    EXPECT_EQ(k->DataWymiany(), 0.0);
    EXPECT_TRUE(k->CenaWymiany().isZero());
    EXPECT_FALSE(k->Zafakturowano());
    EXPECT_EQ(k->NumerFaktury(), QString());
    // The source is released, but its continuation has the release cleared and a term 182 days
    // ahead, so the status computed from these is open again.
    EXPECT_EQ(k->Status(), QStringLiteral("otwarte"));
    EXPECT_TRUE(k->Kontynuacja());
    EXPECT_EQ(k->PoprzedniNumer(), QStringLiteral("OPO/7/2025"));
    // what the order is about stays
    EXPECT_EQ(k->NumerRej(), QStringLiteral("WA 12345"));
    EXPECT_EQ(k->Kwota(), Kw("150"));
    EXPECT_EQ(k->Lokalizacja(), QStringLiteral("regał 3"));
    EXPECT_EQ(SafeDaneNazwa(k->Dane()), QStringLiteral("Jan Kowalski"));
    ASSERT_EQ(k->IleOpon(), 2);
    EXPECT_EQ(k->Opona(0)->Ktora(), QStringLiteral("LP"));
    EXPECT_EQ(k->Opona(1)->Ktora(), QStringLiteral("PP"));
    EXPECT_EQ(k->Opona(1)->Rozmiar(), QStringLiteral("205/55R16"));
    EXPECT_EQ(k->Opona(0)->Owner(), k.get()) << "the copies belong to the new order";
    EXPECT_EQ(zrodlo.IleOpon(), 2);

    // Without a term there is no length to carry over, and the continuation must have none either,
    // which is stored as 0.
    TZlecenieOpon bezTerminu;
    bezTerminu.SetTermin(0);
    std::unique_ptr<TZlecenieOpon> k2(TZlecenieOpon::CreateKontynuacja(&bezTerminu));
    EXPECT_EQ(k2->Termin(), 0.0);
}

TEST_F(OponyTest, ZapisIOdczytZlecenia)
{
    TZlecenieOpon z;
    z.SetNumer(QStringLiteral("OPO/1/2026"));
    z.SetEAN(QStringLiteral("KOWAL"));
    z.SetNumerRej(QStringLiteral("WA 12345"));
    z.SetCenaWymiany(Kw("80"));
    z.SetKontynuacja(true);
    z.Dane()->SetFirma(QStringLiteral("Anna Nowak"));
    TOpona* o = opona(z, "Michelin", "225", "45", "17");
    // The last four digits of a DOT code are the week and the year, so 2321 is week 23 of 2021.
    // The year is never set separately; the check after reading expects 2021 computed from this
    // text.
    o->SetDOT(QStringLiteral("DOT XY 2321"));
    o->SetBieznik(Kw("5.5"));
    o->SetZimowa(true);
    o->SetLewaTyl(true);
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(&z, true));
    // Only when the variable is set does the case also write the record into the fuzzing seeds of
    // the source tree. An ordinary run leaves the sources untouched.
    if (qEnvironmentVariableIsSet("WOX_ZAPISZ_ZIARNA")) {
        QDir().mkpath(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/opony"));
        QFile f(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/opony/zlecenie_z_oponami"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(s.Data());
    }
    // A second stream over the same bytes reads from the beginning, so the result depends on the
    // record alone and not on the first stream's state.
    TwoxStream r(s.Data());
    std::unique_ptr<T_WoxBaseObject> wczytany = r.ReadObject(nullptr);
    // The cast only gives a typed view; ownership stays with the pointer above. A null result
    // means the record came back as another class, and the case must stop before using it.
    auto* w = dynamic_cast<TZlecenieOpon*>(wczytany.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Numer(), z.Numer());
    EXPECT_EQ(w->EAN(), QStringLiteral("KOWAL"));
    EXPECT_EQ(w->CenaWymiany(), Kw("80"));
    EXPECT_TRUE(w->Kontynuacja());
    EXPECT_EQ(SafeDaneNazwa(w->Dane()), QStringLiteral("Anna Nowak"));
    ASSERT_EQ(w->IleOpon(), 1);
    TOpona* wo = w->Opona(0);
    EXPECT_EQ(wo->Rozmiar(), QStringLiteral("225/45R17"));
    EXPECT_EQ(wo->Rocznik(), 2021);
    EXPECT_EQ(wo->Bieznik(), Kw("5.5"));
    EXPECT_EQ(wo->Ktora(), QStringLiteral("LT"));
    EXPECT_TRUE(wo->Zimowa());
    // a tyre read back can print its label: it belongs to the order read
    EXPECT_TRUE(wo->TekstEtykiety().startsWith(QStringLiteral("<E EAN128=KOWAL><br>OPO/1/2026 KOWAL<br>")));
}

TEST_F(OponyTest, KwitPowtarzaWierszOponyDlaKazdejOpony)
{
    TZlecenieOpon z;
    z.SetNumer(QStringLiteral("OPO/2/2026"));
    opona(z, "Dębica", "205", "55", "16")->SetLewaPrzod(true);
    TOpona* druga = opona(z, "Dębica", "205", "55", "16");
    druga->SetPrawaPrzod(true);
    druga->SetBieznik(Kw("7"));
    // The line holding the tyre placeholders is repeated for each tyre, numbered from 1, while the
    // lines around it appear once. The first tyre has no tread set, so its placeholder becomes
    // empty and the space before it remains; the second gives "7mm".
    const QString kwit = z.PrzetworzTekst(
        QStringLiteral("Opony:\r\n[OPONKA-LP]. [OPONKA-POZYCJA] [OPONKA-ROZMIAR] [OPONKA-BIEZNIK]\r\nKoniec"));
    // Bold tags are taken out before comparing, so the check covers the rows and their line ends
    // but not which values are emphasised.
    EXPECT_EQ(QString(kwit).remove(QStringLiteral("<B>")).remove(QStringLiteral("</B>")),
              QStringLiteral("Opony:\r\n1. LP 205/55R16 \r\n2. PP 205/55R16 7mm\r\nKoniec"));
    TWoxStrings pola;
    z.FillPlaceholders(pola);
    // Splitting into lines lets the list checks match a whole "NAME=value" entry. The absent
    // fields are looked for in the full text instead, where any occurrence would fail.
    const QStringList linie = pola.Text().split(QRegularExpression(QStringLiteral("[\r\n]+")));
    EXPECT_TRUE(linie.contains(QStringLiteral("NUMER=OPO/2/2026")));
    EXPECT_TRUE(linie.contains(QStringLiteral("KWOTA=0,00 zł"))) << "the price is written also when 0";
    EXPECT_FALSE(pola.Text().contains(QStringLiteral("CENA-WYMIANY="))) << "an empty exchange price is left out";
    EXPECT_FALSE(pola.Text().contains(QStringLiteral("WYDANO=")));
}

TEST_F(OponyTest, EtykietaOponySpozaZleceniaJestOdmawiana)
{
    TZlecenieOpon z;
    z.SetEAN(QStringLiteral("KOWAL"));
    // a tyre being added is not in the order's list yet
    std::unique_ptr<TOpona> nowa(TOpona::CreateDlaZlecenia(nullptr, &z, &z));
    // Earlier messages are cleared so that the last one shown can only come from this refusal. The
    // print first shows the message and then aborts with an exception.
    ScriptedMessages::instance().clear();
    EXPECT_THROW(nowa->DrukujEtykieteOpony(), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nie ma danych zlecenia do tej opony!")));

    TOpona* o = opona(z, "Dębica", "205", "55", "16");
    o->SetLewaPrzod(true);
    z.SetNumer(QStringLiteral("OPO/3/2026"));
    z.SetNumerRej(QStringLiteral("KR 1234A"));
    z.Dane()->SetFirma(QStringLiteral("Anna Nowak"));
    QString tekst, rodzaj, nazwa;
    // The printing service is shared by the program, and its replacement writes to this case's
    // local variables. It is therefore put back straight after the call, before the checks, and
    // the result waits in a variable.
    auto zapisany = WspolneUslugi().DrukujEtykiete;
    WspolneUslugi().DrukujEtykiete = [&](const QString& t, const QString& r, const QString& n) {
        tekst = t;
        rodzaj = r;
        nazwa = n;
        return true;
    };
    const bool ok = o->DrukujEtykieteOpony();
    WspolneUslugi().DrukujEtykiete = zapisany;
    EXPECT_TRUE(ok);
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("<E EAN128=KOWAL><br>OPO/3/2026 KOWAL<br><titlefont>KR 1234A LP</font><br>"
                                                "Dębica Alpin 205/55R16<br>Anna Nowak<br>")))
        << tekst.toStdString();
    EXPECT_EQ(rodzaj + QLatin1Char(' ') + nazwa, QStringLiteral("KOWAL KR 1234A")) << "the label's print title";
}

TEST_F(OponyTest, KodNaEtykiecieCzytaSieJakoCode128)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    TZlecenieOpon z;
    z.SetEAN(QStringLiteral("KOWALOPONY"));
    z.SetNumer(QStringLiteral("OPO/4/2026"));
    TOpona* o = opona(z, "Dębica", "205", "55", "16");
    o->SetLewaPrzod(true);
    QImage obraz(900, 500, QImage::Format_RGB32);
    obraz.setDotsPerMeterX(11811);   // 300 dpi, as a label printer
    obraz.setDotsPerMeterY(11811);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    const QSize rozmiar = RysujEtykiete(p, QRect(60, 40, 780, 420), o->TekstEtykiety());
    p.end();
    EXPECT_GT(rozmiar.height(), 0);
    const QString plik = QDir::temp().filePath(QStringLiteral("etykieta-opony-%1.png").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(obraz.save(plik));
    // A plain expectation lets the case go on after a mismatch, so the picture is still removed.
    // The process number in its name keeps runs at the same time from overwriting each other's
    // file.
    EXPECT_EQ(odczytajKod(plik), QStringLiteral("KOWALOPONY")) << "the order's code as plain Code 128";
    QFile::remove(plik);
}

TEST_F(OponyTest, Komplet4DajeCzteryOponyNaPozycjach)
{
    TZlecenieOpon z;
    TOpona* o = opona(z, "Dębica", "205", "55", "16");
    o->SetKomplet4(true);
    o->SetDOT(QStringLiteral("1223"));
    // The marked tyre is already in the order, and the order ends with four in all, so it is one
    // of them and three are added. Each gets its own position and loses the set mark, as a tyre
    // still marked would stand for four again.
    RozwinKomplet4(z, *o);
    ASSERT_EQ(z.IleOpon(), 4);
    QStringList pozycje;
    for (int i = 0; i < 4; ++i) {
        pozycje << z.Opona(i)->Ktora();
        EXPECT_EQ(z.Opona(i)->Rozmiar(), QStringLiteral("205/55R16"));
        EXPECT_EQ(z.Opona(i)->DOT(), QStringLiteral("1223"));
        EXPECT_FALSE(z.Opona(i)->Komplet4());
    }
    EXPECT_EQ(pozycje, (QStringList {QStringLiteral("LP"), QStringLiteral("PP"), QStringLiteral("LT"), QStringLiteral("PT")}));
}

TEST_F(OponyTest, RozmiarWpisanyWCalosciDzieliSieNaTrzyPola)
{
    struct Przypadek {
        const char* tekst;
        bool dzieli;
        const char *a, *b, *r;
    };
    for (const Przypadek& p : {Przypadek {"205/55R16 91V", true, "205", "55", "16"},
                               Przypadek {"195/65r15", true, "195", "65", "15"},
                               Przypadek {"225/45 R17", true, "225", "45", "17"},
                               Przypadek {"205/55", false, "x", "x", "x"},
                               Przypadek {"205R16", false, "x", "x", "x"}}) {
        // The fields start as "x" so that a refused text shows whether it touched them. "205/55"
        // lacks the rim part and "205R16" the slash, and both must leave all three as they were.
        // Lower case "r", a space before R and a trailing "91V" are accepted.
        QString a = QStringLiteral("x"), b = a, r = a;
        EXPECT_EQ(RozbijRozmiarOpony(QString::fromUtf8(p.tekst), a, b, r), p.dzieli) << p.tekst;
        EXPECT_EQ(a + QLatin1Char('|') + b + QLatin1Char('|') + r,
                  QString::fromUtf8(p.a) + QLatin1Char('|') + QString::fromUtf8(p.b) + QLatin1Char('|') + QString::fromUtf8(p.r))
            << p.tekst;
    }
}

TEST_F(OponyTest, OknoOponyPilnujePolozeniaIKompletu)
{
    TZlecenieOpon z;
    std::unique_ptr<TOpona> pierwsza(TOpona::CreateDlaZlecenia(nullptr, &z, &z));
    {
        TeZlecenieOpon_Opona w;
        w.Wczytaj(pierwsza.get());
        // The window is never shown, so plain visibility would be false for everything in it.
        // Asking relative to the window tells whether the option would appear once it opens.
        EXPECT_TRUE(w.rbKomplet->isVisibleTo(&w)) << "the first tyre of a new set may stand for four";
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Dane opony")));
        w.eA->setText(QStringLiteral("205/55R16 91V"));
        // Setting the text from code doesn't move the focus, so the handler for leaving the field
        // is called directly. It splits the whole size typed in the first field over the three and
        // renews the title.
        w.eAExit();
        EXPECT_EQ(w.eB->text(), QStringLiteral("55"));
        EXPECT_EQ(w.eR->text(), QStringLiteral("16"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("205/55 R16"));
        // No position has been picked, yet this save goes through, since the tyre stands for a set
        // of four. The tyre in the next block has no such option and is refused until a position
        // is chosen.
        w.Zapisz();
        EXPECT_TRUE(pierwsza->Komplet4());
    }
    TOpona* bez = opona(z, "Dębica", "205", "55", "16");
    {
        TeZlecenieOpon_Opona w;
        w.Wczytaj(bez);
        EXPECT_FALSE(w.rbKomplet->isVisibleTo(&w)) << "a tyre already in the order never shows the set";
        ScriptedMessages::instance().clear();
        EXPECT_THROW(w.Zapisz(), EAbort);
        ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
        EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Trzeba wybrać położenie opony!")));
        w.rbPT->setChecked(true);
        w.Zapisz();
        EXPECT_EQ(bez->Ktora(), QStringLiteral("PT"));
    }
}

TEST_F(OponyTest, GotoweNadajeNumerNowemuZleceniu)
{
    // the series over this case's own store
    ZapomnijNumerowania();
    BazaOpon();
    auto* nowe = new TZlecenieOpon();
    opona(*nowe, "Dębica", "205", "55", "16");
    nowe->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
    {
        TeZlecenieOpon w;
        w.Wczytaj(nowe);
        EXPECT_EQ(w.uf->Count(), 19) << "every row of the order";
        EXPECT_EQ(w.uf->CellText(0, w.uf->RowCount() - 1), QStringLiteral("Numer faktury"));
        EXPECT_EQ(w.sg->LastDataRow() - w.sg->FixedRows() + 1, 1) << "the order's tyre";
        w.bGotoweClick();
    }
    EXPECT_EQ(SafeDaneNazwa(nowe->Dane()), QStringLiteral("Jan Kowalski")) << "the customer stays";
    EXPECT_TRUE(nowe->Numer().startsWith(QStringLiteral("OPO/"))) << "[" << nowe->Numer().toStdString() << "]";
    // A number typed by the user must survive "Gotowe"; the series serves only an order that has
    // none.
    TZlecenieOpon wpisane;
    wpisane.SetNumer(QStringLiteral("MOJE/1"));
    {
        TeZlecenieOpon w;
        w.Wczytaj(&wpisane);
        w.bGotoweClick();
    }
    EXPECT_EQ(wpisane.Numer(), QStringLiteral("MOJE/1"));
    // This order was never added to a store, so the case deletes it, after the window that edited
    // it has gone out of scope.
    delete nowe;
}

// The on-request JPK files: JPK_FA(4) of sales invoices, JPK_MAG(1) of warehouse documents and
// JPK_PKPIR(2) of the book. Whole files of fixture periods are compared with golden files and
// validated offline against the official schemas; the rules of single fields run as tables.
// WOX_JPK_ZLOTE_ZAPISZ=1 rewrites the golden files.
#include "JpkFixture.h"

#include "core/woxDefs.h"
#include "core/woxObjectList.h"
#include "core/woxStatus.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaZaliczkowa.h"
#include "jpk/woxJPK_FA.h"
#include "jpk/woxJPK_MAG.h"
#include "jpk/woxJPK_PKPIR.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazy.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The texts of every element of that local name, in document order.
QStringList jpkNaZadanieTeksty(const QString& xml, const QString& nazwa)
{
    QStringList t;
    // On malformed XML the reader reports an error and atEnd turns true, so the loop ends with the
    // texts found so far.
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == nazwa)
            t << r.readElementText(QXmlStreamReader::IncludeChildElements);
    return t;
}

// The creation stamp changes with the time zone of the machine; the rest is fixed.
QString jpkNaZadanieBezStempla(const QString& xml)
{
    QString t = xml;
    // The pattern stops at the next tag, so only the stamp's own text is replaced. zloty applies
    // this both when it writes a golden file and when it compares, so the files hold the
    // placeholder.
    static const QRegularExpression s(QStringLiteral("<DataWytworzeniaJPK>[^<]*</DataWytworzeniaJPK>"));
    return t.replace(s, QStringLiteral("<DataWytworzeniaJPK>(stempel)</DataWytworzeniaJPK>"));
}

// Cases build documents with dokument and linia, and lista hands them to a generator, which
// returns the XML in TEksport_JPK and also writes a file when given a path. The text is then
// compared whole with a golden file through zloty or element by element through
// jpkNaZadanieTeksty. The fixture owns the documents and the list only points at them, so the list
// has to go first whenever they are dropped.
class JpkNaZadanie : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        ZarejestrujDokumentyMagazynowe();
        ZarejestrujKsiazke();
        // The own company's address is given in separate parts, down to the flat number and the
        // post office, and ends up in the golden files: a change here changes them.
        TDane* d = firma()->Dane();
        d->SetWojewodztwo(QStringLiteral("mazowieckie"));
        d->SetPowiat(QStringLiteral("Warszawa"));
        d->SetGmina(QStringLiteral("Warszawa"));
        d->SetUlica(QStringLiteral("Złota"));
        d->SetNrDomu(QStringLiteral("7"));
        d->SetNrLokalu(QStringLiteral("12"));
        d->SetMiasto(QStringLiteral("Warszawa"));
        d->SetKod(QStringLiteral("00-120"));
        d->SetPoczta(QStringLiteral("Warszawa"));
        d->SetKodUrzedu_PIT(QStringLiteral("1435"));
    }
    void TearDown() override
    {
        // The list holds plain pointers to the documents, so it is dropped before them, and both
        // go before the stores below.
        lista_.reset();
        dokumenty.clear();
        // Removes the book's store, so that entries of one case do not count in the next; deleting
        // a null pointer does nothing.
        delete BazaX1WgNumeru(baza_KsiazkaPrzychodowRozchodow);
        JpkTest::TearDown();
    }

public:
    // Public, as linia is, because the builders in the field table receive a JpkNaZadanie
    // reference and call them from outside the class.
    TFaktura* dokument(const TwoxClass& cls, const char* numer, TDateTime data, const char* nabywca = "Kowalski Sp. z o.o.",
                       const char* nip = "7251801126")
    {
        // Creating through the class object lets one helper make invoices, advance invoices and
        // warehouse documents. The class must be TFaktura or a descendant, or the cast gives null
        // and the next line fails.
        auto* f = dynamic_cast<TFaktura*>(cls.Create(0, nullptr));
        f->SetNumer(QString::fromUtf8(numer));
        f->SetDataWystawienia(data);
        // The sale date equals the issue date by default; a case that needs another one sets it
        // afterwards.
        f->SetDataSprzedazy(data);
        TDane* n = f->Nabywca();
        n->SetFirma(QString::fromUtf8(nabywca));
        n->SetNIP(QString::fromUtf8(nip));
        n->SetAdres(QStringLiteral("ul. Polna 3"));
        n->SetKod(QStringLiteral("90-001"));
        n->SetMiasto(QStringLiteral("Łódź"));
        TDane* s = f->Sprzedawca();
        s->SetFirma(QStringLiteral("Żuraw i Wspólnicy"));
        s->SetNIP(QStringLiteral("526-025-02-74"));
        s->SetAdres(QStringLiteral("ul. Złota 7/12"));
        s->SetKod(QStringLiteral("00-120"));
        s->SetMiasto(QStringLiteral("Warszawa"));
        // The fixture takes ownership here. The returned pointer is good until dokumenty is
        // cleared.
        dokumenty.emplace_back(f);
        return f;
    }
    TTowar* linia(TFaktura& f, const char* nazwa, const char* ilosc, const char* cena, const char* stawka, const char* jm = "szt.")
    {
        auto* t = new TTowar(0, &f);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->SetIlosc(JpkZl(ilosc));
        t->SetCena(JpkZl(cena));
        // Negative rates are codes, not percentages: in the field table below -1 comes out as zw,
        // -2 as np, -4 as oo and -5 as 0.
        t->SetStawkaVAT(JpkZl(stawka));
        // The unit goes straight into the line's string store, at index 3.
        t->SetString(3, QString::fromUtf8(jm));
        f.DodajPozycje(t);
        // Marks the totals as out of date, so that they are counted again with the new line.
        // Whoever changes a line after this call has to do the same.
        f.SetWynikiAktualne(false);
        return t;
    }
    TwoxTempList& lista()
    {
        // A new list is built on each call from the documents made so far. This destroys the
        // previous list, so a reference kept from an earlier call is no longer valid.
        lista_ = std::make_unique<TwoxTempList>();
        for (auto& d : dokumenty)
            lista_->Add(d.get());
        return *lista_;
    }
    QString fa(TEksport_JPK& e, const QString& plik = QString())
    {
        // The period is fixed to October 2025. Without a path the XML is still returned in
        // TrescXML, which is enough for the checks of single fields.
        GenerujJPK_FA(lista(), plik, false, EncodeDateTime(2025, 10, 1), EncodeDateTime(2025, 10, 31), e);
        return e.TrescXML;
    }
    void zloty(const QString& xml, const char* nazwa)
    {
        const QString sciezka = QStringLiteral(WOX_SOURCE_DIR "/tests/jpk/golden/") + QString::fromUtf8(nazwa);
        // A run with the variable set goes on to compare the text with the file it has just
        // written, so it passes by itself; the changed golden files have to be read by a person.
        if (qEnvironmentVariableIsSet("WOX_JPK_ZLOTE_ZAPISZ")) {
            QFile z(sciezka);
            // An ASSERT in a helper leaves only the helper: the calling case goes on with its
            // remaining checks.
            ASSERT_TRUE(z.open(QIODevice::WriteOnly));
            z.write(jpkNaZadanieBezStempla(xml).toUtf8());
        }
        QFile z(sciezka);
        ASSERT_TRUE(z.open(QIODevice::ReadOnly)) << sciezka.toStdString();
        EXPECT_EQ(jpkNaZadanieBezStempla(xml), QString::fromUtf8(z.readAll()));
    }

    std::vector<std::unique_ptr<TFaktura>> dokumenty;
    // Declared after dokumenty, so it is also destroyed before them.
    std::unique_ptr<TwoxTempList> lista_;
};

// A TDateTime counts in days, so jpkPazdziernik + 2 is 17 October.
const TDateTime jpkPazdziernik = EncodeDateTime(2025, 10, 15);

TEST_F(JpkNaZadanie, InvoicesOfAPeriodMatchTheGoldenFileAndTheSchema)
{
    TFaktura* a = dokument(TFaktura::StaticClass(), "FV 1/10/2025", jpkPazdziernik);
    // The quotes are deliberate: they are characters the writer replaces, and they count in the
    // total checked at the end.
    linia(*a, "Śruby M8 \"ocynk\"", "100", "0.35", "23");
    linia(*a, "Książka", "2", "50", "5");
    linia(*a, "Usługa zwolniona", "1", "200", "-1", "usł.");
    a->SetMPP(true);
    TFaktura* k = dokument(TFaktura::StaticClass(), "KOR 1/10/2025", jpkPazdziernik + 2);
    k->SetKorekta(true);
    k->SetDoDokumentu(QStringLiteral("FV 7/09/2025"));
    k->SetOpisZdarzenia(QStringLiteral("zwrot towaru"));
    // The line holds the state after the correction, 3 at 10; the setters below give the state
    // before it, 5 at 10.
    TTowar* kl = linia(*k, "Kabel", "3", "10", "23", "m");
    kl->SetIloscPrzedKorekta(JpkZl("5"));
    kl->SetCenaPrzedKorekta(JpkZl("10"));
    kl->SetStawkaVATPrzedKorekta(JpkZl("23"));
    // linia marked the totals before the values from before the correction were set, so the mark
    // is repeated here.
    k->SetWynikiAktualne(false);
    // A foreign buyer with a country prefix in the number, joined with the two codes for sales not
    // taxed at home.
    TFaktura* e = dokument(TFaktura::StaticClass(), "FV 2/10/2025", jpkPazdziernik + 5, "Müller GmbH", "DE123456789");
    linia(*e, "Usługa poza krajem", "1", "1000", "-2");
    linia(*e, "Dostawa WDT", "2.5", "40", "-5", "kg");

    odpowiedzi({});
    TEksport_JPK wynik;
    const QString plik = folder + QStringLiteral("JPK_FA.xml");
    const QString xml = fa(wynik, plik);
    // ASSERT, since without a finished file the schema and golden checks below would only add
    // noise.
    ASSERT_TRUE(wynik.Wygenerowany);
    EXPECT_TRUE(zgodnyZeSchematem(plik));
    zloty(xml, "JPK_FA_4_2025-10.xml");
    // Two quotes plus one line break in each of two addresses on three invoices: 2 + 3 * 2 = 8.
    EXPECT_EQ(wynik.ZamienioneZnaki, 8) << "the two quotes of a name and the line break of each party's address";
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Sprawdziłem podsumowanie JPK_FA. Jest w porządku."))) << teksty().join('\n').toStdString();
}

TEST_F(JpkNaZadanie, StampIsTheMomentInUtc)
{
    TEksport_JPK e;
    const QString xml = fa(e);
    // The expected text is taken from the program's clock and converted to UTC, so the case holds
    // in whatever time zone the machine is set to.
    const QString oczekiwany = platform::Clock::now().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    EXPECT_EQ(jpkNaZadanieTeksty(xml, QStringLiteral("DataWytworzeniaJPK")), QStringList{oczekiwany});
}

// One rule of the file: buduj makes the documents, element names the elements to read, joined by
// |, and oczekiwane lists their texts. The order is first by element name and then by place in the
// document, so P_8B|P_11 over one corrected line gives both quantities before both amounts.
struct PoleFaktury {
    const char* nazwa;
    std::function<void(JpkNaZadanie&)> buduj;
    const char* element;
    QStringList oczekiwane;
};

TEST_F(JpkNaZadanie, FieldsOfInvoicesAndLines)
{
    // The numbers can be followed by hand. For the gross totals, 1000 at 23 % is 1230 and is
    // written without decimals, while 1000.41 gives 1230.5043, which rounds to 1230.50 and keeps
    // its last zero.
    const std::vector<PoleFaktury> przypadki = {
        {"a correction 5 to 3 writes the quantity before, negated, and after",
         [](JpkNaZadanie& t) {
             // The row before is 5 * 10 = 50 and is written with a minus, the row after is 3 * 10
             // = 30, so the sum of the rows is -20, the change itself.
             TFaktura* k = t.dokument(TFaktura::StaticClass(), "KOR 2", jpkPazdziernik);
             k->SetKorekta(true);
             k->SetDoDokumentu(QStringLiteral("FV 1"));
             TTowar* l = t.linia(*k, "Kabel", "3", "10", "23");
             l->SetIloscPrzedKorekta(JpkZl("5"));
             l->SetCenaPrzedKorekta(JpkZl("10"));
             l->SetStawkaVATPrzedKorekta(JpkZl("23"));
             k->SetWynikiAktualne(false);
         },
         "P_8B|P_11|WartoscWierszyFaktur", {"-5", "3", "-50", "30", "-20"}},
        // by hand, one line of 100,00 net: +100,00 and 23,00 under 23 %, -100,00 and -8,00 under
        // 8 %, the total due grows by 15,00
        {"a correction from 8 % to 23 % states the difference of each rate",
         [](JpkNaZadanie& t) {
             TFaktura* k = t.dokument(TFaktura::StaticClass(), "KOR 3", jpkPazdziernik);
             k->SetKorekta(true);
             k->SetDoDokumentu(QStringLiteral("FV 1"));
             // In gross terms the line goes from 108 to 123, which is the 15 expected in P_15.
             TTowar* l = t.linia(*k, "Projekt", "1", "100", "23");
             l->SetIloscPrzedKorekta(JpkZl("1"));
             l->SetCenaPrzedKorekta(JpkZl("100"));
             l->SetStawkaVATPrzedKorekta(JpkZl("8"));
             k->SetWynikiAktualne(false);
         },
         "P_13_1|P_14_1|P_13_2|P_14_2|P_15", {"100", "23", "-100", "-8", "15"}},
        {"an empty list gives zero counts", [](JpkNaZadanie&) {}, "LiczbaFaktur|WartoscFaktur|LiczbaWierszyFaktur|WartoscWierszyFaktur",
         {"0", "0", "0", "0"}},
        {"22.5 % is class 22 with rate text 22",
         [](JpkNaZadanie& t) { t.linia(*t.dokument(TFaktura::StaticClass(), "FV 3", jpkPazdziernik), "A", "1", "100", "22.5"); },
         "P_13_1|P_12", {"100", "22"}},
        {"a whole gross total has no decimals",
         [](JpkNaZadanie& t) { t.linia(*t.dokument(TFaktura::StaticClass(), "FV 4", jpkPazdziernik), "A", "1", "1000", "23"); },
         "P_15", {"1230"}},
        {"a gross total with grosze has two decimals",
         [](JpkNaZadanie& t) { t.linia(*t.dokument(TFaktura::StaticClass(), "FV 5", jpkPazdziernik), "A", "1", "1000.41", "23"); },
         "P_15", {"1230.50"}},
        {"rows of 23 % and 22 % share one field",
         [](JpkNaZadanie& t) {
             // The net amounts add up to 200 and the tax is 23 + 22 = 45, both in the same pair of
             // fields.
             TFaktura* f = t.dokument(TFaktura::StaticClass(), "FV 6", jpkPazdziernik);
             t.linia(*f, "A", "1", "100", "23");
             t.linia(*f, "B", "1", "100", "22");
         },
         "P_13_1|P_14_1", {"200", "45"}},
        {"exempt, outside the country, reverse charge, intra-EU and 4 % each in their own field",
         [](JpkNaZadanie& t) {
             // The four nets differ so that a swap shows: 30 for -4 goes to P_13_4 with no tax, 20
             // for -2 to P_13_5, 40 for -5 to P_13_6 and 10 for -1 to P_13_7. The last four texts
             // are the P_12 of the lines in their order.
             TFaktura* f = t.dokument(TFaktura::StaticClass(), "FV 7", jpkPazdziernik);
             t.linia(*f, "zw", "1", "10", "-1");
             t.linia(*f, "np", "1", "20", "-2");
             t.linia(*f, "oo", "1", "30", "-4");
             t.linia(*f, "WDT", "1", "40", "-5");
         },
         "P_13_4|P_14_4|P_13_5|P_13_6|P_13_7|P_12", {"30", "0", "20", "40", "10", "zw", "np", "oo", "0"}},
        {"4 % has its own field",
         [](JpkNaZadanie& t) { t.linia(*t.dokument(TFaktura::StaticClass(), "FV 8", jpkPazdziernik), "taxi", "1", "100", "4"); },
         "P_13_4|P_14_4|P_12", {"100", "4", "4"}},
        {"quantities keep the stored decimals",
         [](JpkNaZadanie& t) {
             // Three decimals stay three, while 2.5 is filled up to two.
             TFaktura* f = t.dokument(TFaktura::StaticClass(), "FV 9", jpkPazdziernik);
             t.linia(*f, "A", "0.125", "8", "23", "kg");
             t.linia(*f, "B", "2.5", "8", "23", "kg");
         },
         "P_8B", {"0.125", "2.50"}},
        {"a sale date equal to the issue date is left out",
         [](JpkNaZadanie& t) { t.linia(*t.dokument(TFaktura::StaticClass(), "FV 10", jpkPazdziernik), "A", "1", "1", "23"); },
         "P_6", {}},
        {"a reverse-charge invoice has no line rates",
         [](JpkNaZadanie& t) {
             // The line's code -4 would give oo in P_12, but with the flag on the invoice P_12 is
             // left out, so the only text found is the true of P_18.
             TFaktura* f = t.dokument(TFaktura::StaticClass(), "FV 11", jpkPazdziernik);
             f->SetOdwrotneObciazenie(true);
             t.linia(*f, "A", "1", "1", "-4");
         },
         "P_12|P_18", {"true"}},
        {"a duplicate and a deleted document are passed over",
         [](JpkNaZadanie& t) {
             // The duplicate has a line of its own, so the zero line count shows that its rows are
             // passed over together with its header.
             TFaktura* d = t.dokument(TFaktura::StaticClass(), "FV 12", jpkPazdziernik);
             d->SetDuplikat(true);
             t.linia(*d, "A", "1", "1", "23");
             TFaktura* k = t.dokument(TFaktura::StaticClass(), "FV 13", jpkPazdziernik);
             k->SetMaBycKSEF(true);
             t.linia(*k, "A", "1", "1", "23");
         },
         "LiczbaFaktur|LiczbaWierszyFaktur", {"0", "0"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Each row starts without documents, the list dropped first because it points at them;
        // otherwise the counts would include the invoices of earlier rows.
        lista_.reset();
        dokumenty.clear();
        p.buduj(*this);
        TEksport_JPK e;
        const QString xml = fa(e);
        QStringList jest;
        // An element that is absent adds nothing to the list, which is how an empty expectation,
        // as for P_6, checks that a field is left out.
        for (const QString& el : QString::fromLatin1(p.element).split(QLatin1Char('|')))
            jest << jpkNaZadanieTeksty(xml, el);
        EXPECT_EQ(jest, p.oczekiwane);
    }
}

TEST_F(JpkNaZadanie, LongNamesAreCutAndCountedAndRatesWithoutAFieldAreReported)
{
    TFaktura* f = dokument(TFaktura::StaticClass(), "FV 1", jpkPazdziernik);
    // The name is set after the line is made: 300 characters against a limit of 255, so 45 are
    // cut.
    linia(*f, "", "1", "10", "23")->SetNazwa(QString(300, QLatin1Char('x')));
    // A rate of 3 % belongs to none of the file's fields. The export still finishes, but the user
    // is told the rate and the net amount that were left out.
    linia(*f, "trzy procent", "1", "10", "3");
    TEksport_JPK e;
    const QString xml = fa(e);
    EXPECT_EQ(jpkNaZadanieTeksty(xml, QStringLiteral("P_7")).first().size(), 255);
    // The cut characters share one counter with the replaced ones: 45 + 2 gives the 47 quoted in
    // the message below.
    EXPECT_EQ(e.ZamienioneZnaki, 45 + 2) << "the cut characters and the line breaks of the two addresses";
    const QString wszystko = teksty().join(QLatin1Char('\n'));
    EXPECT_TRUE(wszystko.contains(QStringLiteral("Zamieniłem 47 znaków na bezpieczną spację."))) << wszystko.toStdString();
    EXPECT_TRUE(wszystko.contains(QStringLiteral("stawka 3% (netto 10) nie ma pola w JPK_FA"))) << wszystko.toStdString();
}

TEST_F(JpkNaZadanie, AdvanceInvoiceWithoutItsOrderStopsBeforeWriting)
{
    TFaktura* z = dokument(TFaZaliczkowa::StaticClass(), "FZ 1", jpkPazdziernik);
    // The invoice has a proper line, so the one thing it lacks is the link to an order.
    linia(*z, "zaliczka", "1", "100", "23");
    TEksport_JPK e;
    const QString plik = folder + QStringLiteral("zal.xml");
    EXPECT_ANY_THROW(GenerujJPK_FA(lista(), plik, false, jpkPazdziernik, jpkPazdziernik, e));
    EXPECT_FALSE(e.Wygenerowany);
    // The path was given, so a missing file shows that the check comes before writing and leaves
    // nothing half done behind.
    EXPECT_FALSE(QFile::exists(plik));
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("Faktura zaliczkowa FZ 1 musi być powiązana z zamówieniem.")));
}

// ---- JPK_MAG ----

TEST_F(JpkNaZadanie, WarehouseDocumentsByKindMatchTheGoldenFileAndTheSchema)
{
    TFaktura* pz = dokument(TPZ::StaticClass(), "PZ 1/10", jpkPazdziernik, "Hurtownia Stal");
    // The only line here with a goods code; the next case checks that the code's element is left
    // out when there is none.
    linia(*pz, "Blacha", "2.5", "100", "23", "ark.")->SetKod(QStringLiteral("5901234123457"));
    TFaktura* wz = dokument(TWZ::StaticClass(), "WZ 1/10", jpkPazdziernik + 1);
    // The document is dated 16 October and the goods leave on the 18th; the check of DataWydaniaWZ
    // below expects this later date.
    wz->SetDataWysylkiWZ_PrzyjeciaPZ(jpkPazdziernik + 3);
    linia(*wz, "Blacha", "1", "150", "23", "ark.");
    TFaktura* rw = dokument(TRW::StaticClass(), "RW 1/10", jpkPazdziernik + 2);
    linia(*rw, "Blacha", "0.5", "100", "23", "ark.");
    // The cast is sound because dokument created the object from TMMka's own class; the two
    // warehouse names exist only on that type.
    auto* mm = static_cast<TMMka*>(dokument(TMMka::StaticClass(), "MM 1/10", jpkPazdziernik + 4));
    mm->SetSkadMM(QStringLiteral("Magazyn główny"));
    mm->SetDokadMM(QStringLiteral("Sklep"));
    linia(*mm, "Blacha", "1", "100", "23", "ark.");

    TEksport_JPK e;
    const QString plik = folder + QStringLiteral("JPK_MAG.xml");
    GenerujJPK_MAG(lista(), plik, e, EncodeDateTime(2025, 10, 1), EncodeDateTime(2025, 10, 31));
    ASSERT_TRUE(e.Wygenerowany);
    EXPECT_TRUE(zgodnyZeSchematem(plik));
    zloty(e.TrescXML, "JPK_MAG_1_2025-10.xml");
    EXPECT_EQ(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("MM")).size(), 1) << "a move is no receipt";
    EXPECT_EQ(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("DataWydaniaWZ")), QStringList{QStringLiteral("2025-10-18")});
    EXPECT_TRUE(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("REGON")).isEmpty()) << "an empty REGON is left out";
}

TEST_F(JpkNaZadanie, WarehouseSectionsOnlyForKindsPresent)
{
    // With no documents the file has no section for the four kinds, yet it still names a
    // warehouse, with the word Magazyn as the default.
    TEksport_JPK pusty;
    GenerujJPK_MAG(lista(), QString(), pusty, jpkPazdziernik, jpkPazdziernik);
    for (const char* k : {"PZ", "WZ", "RW", "MM"})
        EXPECT_TRUE(jpkNaZadanieTeksty(pusty.TrescXML, QString::fromLatin1(k)).isEmpty()) << k;
    EXPECT_EQ(jpkNaZadanieTeksty(pusty.TrescXML, QStringLiteral("Magazyn")), QStringList{QStringLiteral("Magazyn")});

    TFaktura* pz = dokument(TPZ::StaticClass(), "PZ 2", jpkPazdziernik);
    linia(*pz, "Pręt", "3", "12.5", "23");
    // A receipt without lines still counts as a document: two values and LiczbaPZ of 2, but one
    // received quantity, from PZ 2.
    dokument(TPZ::StaticClass(), "PZ 3 bez pozycji", jpkPazdziernik);
    TEksport_JPK e;
    // lista is called again, so the list now holds the two receipts made since the empty export.
    GenerujJPK_MAG(lista(), QString(), e, jpkPazdziernik, jpkPazdziernik);
    EXPECT_EQ(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("PZWartosc")).size(), 2);
    EXPECT_EQ(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("LiczbaPZ")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("IloscPrzyjetaPZ")), QStringList{QStringLiteral("3.00")});
    EXPECT_TRUE(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("KodTowaruPZ")).isEmpty());
    for (const char* k : {"WZ", "RW", "MM"})
        EXPECT_TRUE(jpkNaZadanieTeksty(e.TrescXML, QString::fromLatin1(k)).isEmpty()) << k;
}

// ---- JPK_PKPIR ----

class JpkPkpir : public JpkNaZadanie {
protected:
    // Adds one book entry to the month and returns it, so that a case can change it further, for
    // instance cancel it. The amounts are one income and one cost, and the other columns keep what
    // a new entry has.
    TWpisKsiazki* wpis(TMiesiacKsiazka* m, int dzien, int numer, const char* przychod, const char* koszt,
                       const QString& kontrahent = QStringLiteral("Hurtownia Stal"))
    {
        TWpisKsiazki* w = TWpisKsiazki::Create(m);
        // The fields are set between Lock and Unlock, and the entry joins the month's list only
        // when it is complete.
        w->Lock();
        // Year and month come from the month object, so dzien has to be a day that exists in it.
        const TDateTime d = EncodeDateTime(DateTimeToQDate(m->GetMiesiac()).year(), DateTimeToQDate(m->GetMiesiac()).month(), dzien);
        w->SetDataWpisu(d);
        w->SetDataZdarzenia(d);
        w->SetNumer(numer);
        w->SetNumerDokumentu(QStringLiteral("FV %1").arg(numer));
        w->SetNazwaKontrahenta(kontrahent);
        w->SetOpisZdarzenia(QStringLiteral("sprzedaż towarów"));
        w->SetSprzedazHandlowa(JpkZl(przychod));
        w->SetPozostaleWydatki(JpkZl(koszt));
        w->Unlock();
        m->Wpisy()->AddItem(w);
        return w;
    }
};

TEST_F(JpkPkpir, BookMonthMatchesTheGoldenFileAndTheSchema)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2025, 10);
    wpis(m, 3, 1, "1000", "0");
    // The entry with gaps: no contractor and no document number, but a research note and a remark
    // with a tab in it. The file must still agree with the schema.
    TWpisKsiazki* b = wpis(m, 8, 2, "0", "250.40", QString());
    b->SetNumerDokumentu(QString());
    b->SetOpisBR(QStringLiteral("prototyp"));
    b->SetUwagi(QStringLiteral("koszt\tbadań"));
    // Cancelled after it was added, so the month holds three entries, one of which must not count.
    wpis(m, 9, 3, "500", "0")->SetAnulowany(true);
    TEksport_JPK e;
    const QString plik = folder + QStringLiteral("JPK_PKPIR.xml");
    GenerujJPK_PKPIR(*m, plik, e);
    ASSERT_TRUE(e.Wygenerowany);
    EXPECT_TRUE(zgodnyZeSchematem(plik));
    zloty(e.TrescXML, "JPK_PKPIR_2_2025-10.xml");
    // The writer leaves the path on the month, which then knows its last saved file.
    EXPECT_EQ(m->ZapisanyPlikJPK(), plik);
    // The element appears once for the two entries that count, with a zero amount.
    EXPECT_EQ(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("K_16B")), QStringList{QStringLiteral("0.00")});
}

TEST_F(JpkPkpir, CancelledOnlyYearAndTheRefusalFromFebruary2026)
{
    TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2025, 11);
    // The month has an entry, but a cancelled one: the file is made with no rows and a zero sum
    // instead of being refused.
    wpis(m, 3, 1, "700", "0")->SetAnulowany(true);
    TEksport_JPK e;
    GenerujJPK_PKPIR(*m, QString(), e);
    EXPECT_EQ(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("LiczbaWierszy")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(jpkNaZadanieTeksty(e.TrescXML, QStringLiteral("SumaPrzychodow")), QStringList{QStringLiteral("0.00")});

    wpis(TMiesiacKsiazka::MiesiacRoku(2025, 2), 5, 1, "100", "0");
    wpis(TMiesiacKsiazka::MiesiacRoku(2025, 12), 5, 2, "200", "0");
    // The year gathers the entries of its months. The two incomes come out in month order, 100
    // from February and 200 from December, and the cancelled 700 of November does not appear
    // between them.
    TMiesiacKsiazka* rok = TMiesiacKsiazka::Rok(2025);
    ASSERT_NE(rok, nullptr);
    TEksport_JPK r;
    GenerujJPK_PKPIR(*rok, QString(), r);
    EXPECT_EQ(jpkNaZadanieTeksty(r.TrescXML, QStringLiteral("DataOd")), QStringList{QStringLiteral("2025-01-01")});
    EXPECT_EQ(jpkNaZadanieTeksty(r.TrescXML, QStringLiteral("DataDo")), QStringList{QStringLiteral("2025-12-31")});
    EXPECT_EQ(jpkNaZadanieTeksty(r.TrescXML, QStringLiteral("K_9")), (QStringList{QStringLiteral("100.00"), QStringLiteral("200.00")}));

    TEksport_JPK luty;
    // The month has no entries, so the date alone causes the refusal, and the export stays marked
    // as not generated.
    EXPECT_ANY_THROW(GenerujJPK_PKPIR(*TMiesiacKsiazka::MiesiacRoku(2026, 2), QString(), luty));
    EXPECT_FALSE(luty.Wygenerowany);
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Nowy JPK_VAT jest w trakcie przygotowywania.")));
}


// Each writer runs under the hourglass and ends with the status bar cleared and the cursor
// back, also when it stops; JPK_FA's summary comes after the cursor is back.
TEST_F(JpkPkpir, EveryWriterShowsTheHourglassAndClearsTheStatusAtItsEnd)
{
    // The hooks are global and are copied before being replaced, so that the guard below can put
    // them back.
    const auto dawnaKlepsydra = AppHooks.Hourglass;
    const auto dawnyStatus = StatusHooks;
    QStringList zdarzenia;
    AppHooks.Hourglass = [&](bool on) { zdarzenia << (on ? QStringLiteral("klepsydra") : QStringLiteral("kursor")); };
    StatusHooks.UkryjPostep = [&] { zdarzenia << QStringLiteral("bez statusu"); };
    // Restores the hooks in its destructor, so they come back on whatever way out, a failed ASSERT
    // or an exception included. It is created after zdarzenia and so destroyed before it, and the
    // lambdas that write to that list are gone while the list still exists.
    struct Przywroc {
        std::function<void(bool)> klepsydra;
        TStatusHooks status;
        ~Przywroc()
        {
            AppHooks.Hourglass = klepsydra;
            StatusHooks = status;
        }
    } przywroc{dawnaKlepsydra, dawnyStatus};

    // One invoice and one book entry are enough for the writers to do real work; JPK_MAG gets the
    // same list and has no warehouse document in it.
    TFaktura* fv = dokument(TFaktura::StaticClass(), "FV 1/10", jpkPazdziernik);
    linia(*fv, "Blacha", "1", "100", "23");
    wpis(TMiesiacKsiazka::MiesiacRoku(2025, 10), 3, 1, "1000", "0");
    const QStringList koniec{QStringLiteral("klepsydra"), QStringLiteral("bez statusu"), QStringLiteral("kursor")};
    // The refused writer is expected to throw, and the check inside its lambda catches that, so
    // the loop can still look at the events it left behind.
    const std::pair<const char*, std::function<void(TEksport_JPK&)>> pisarze[] = {
        {"JPK_FA", [&](TEksport_JPK& e) { fa(e); }},
        {"JPK_MAG", [&](TEksport_JPK& e) { GenerujJPK_MAG(lista(), QString(), e, jpkPazdziernik, jpkPazdziernik); }},
        {"JPK_PKPIR", [&](TEksport_JPK& e) { GenerujJPK_PKPIR(*TMiesiacKsiazka::MiesiacRoku(2025, 10), QString(), e); }},
        {"JPK_PKPIR refused", [&](TEksport_JPK& e) {
             EXPECT_ANY_THROW(GenerujJPK_PKPIR(*TMiesiacKsiazka::MiesiacRoku(2026, 2), QString(), e)); }},
    };
    for (const auto& [nazwa, pisz] : pisarze) {
        SCOPED_TRACE(nazwa);
        // The same list serves each writer, so the events of the one before are dropped.
        zdarzenia.clear();
        JpkKomunikaty::instance().shown.clear();
        TEksport_JPK e;
        pisz(e);
        // Saves of the store nest their own hourglass before; the writer's is the last.
        EXPECT_EQ(zdarzenia.mid(qMax(0, zdarzenia.size() - 3)), koniec) << zdarzenia.join(QLatin1Char('|')).toStdString();
        // The tail shows the order and this count shows that the status is cleared just once,
        // however many hourglass events the saves have added before it.
        EXPECT_EQ(zdarzenia.count(QStringLiteral("bez statusu")), 1) << zdarzenia.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace

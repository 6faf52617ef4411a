// Every official example invoice through the program's own paths: the received-invoice record
// turned into a sale (an own invoice) and into a purchase (a received one), the sale written
// back with the FA(3) writer and compared with the file element by element, value by value.
// What the writer does not reproduce is listed per example, each entry with its reason; a
// kind the program cannot hold is refused with the reason and stores nothing.
#include "WymianaFixture.h"

#include "QStringPrinter.h"

#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "registers/woxdef_Waluty.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <vector>

using namespace wymiana;

namespace {

// A decimal as a number: "2051.00", "2051" and "2051.0" are one value.
QString wartosc(const QString& t)
{
    static const QRegularExpression liczba(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    if (!liczba.match(t).hasMatch())
        return t;
    QString s = t;
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == u"-0" ? QStringLiteral("0") : s;
}

struct Wezel {
    QString nazwa, tekst;
    QList<QPair<QString, QString>> atrybuty;
    std::vector<Wezel> dzieci;
    QString dziecko(const char* n) const
    {
        for (const Wezel& c : dzieci)
            if (c.nazwa == QLatin1String(n))
                return c.tekst;
        return QString();
    }
};

Wezel drzewo(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    std::vector<Wezel*> stos;
    Wezel korzen;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            Wezel* w = nullptr;
            if (stos.empty()) {
                w = &korzen;
            } else {
                stos.back()->dzieci.push_back(Wezel());
                w = &stos.back()->dzieci.back();
            }
            w->nazwa = r.name().toString();
            for (const QXmlStreamAttribute& a : r.attributes())
                w->atrybuty << qMakePair(a.name().toString(), a.value().toString());
            stos.push_back(w);
        } else if (r.isCharacters() && !stos.empty()) {
            stos.back()->tekst += r.text().toString();
        } else if (r.isEndElement()) {
            stos.pop_back();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return korzen;
}

// Every leaf element and attribute as "path=value"; a row is named by its number and state.
void splaszcz(const Wezel& e, const QString& sciezka, QStringList& out)
{
    QString tu = sciezka.isEmpty() ? e.nazwa : sciezka + u'/' + e.nazwa;
    if (e.nazwa == u"FaWiersz")
        tu += QStringLiteral("[%1%2]").arg(e.dziecko("NrWierszaFa"), e.dziecko("StanPrzed") == u"1" ? QStringLiteral(",przed") : QString());
    for (const auto& [n, v] : e.atrybuty)
        out << tu + u'@' + n + u'=' + v;
    for (const Wezel& c : e.dzieci)
        splaszcz(c, tu, out);
    if (e.dzieci.empty())
        out << tu + u'=' + wartosc(e.tekst.trimmed());
}

QStringList liscie(const QByteArray& xml)
{
    QStringList out;
    splaszcz(drzewo(xml), QString(), out);
    return out;
}

// The paths of the file's leaves the written invoice lacks or states otherwise, and of the
// leaves it adds; each path once.
void porownaj(const QByteArray& plik, const QByteArray& zapis, QStringList& brak, QStringList& dodane)
{
    QStringList a = liscie(plik), b = liscie(zapis);
    for (const QString& l : QStringList(a)) {
        if (b.removeOne(l))
            a.removeOne(l);
    }
    for (const QString& l : a)
        brak << l.section(u'=', 0, 0);
    for (const QString& l : b)
        dodane << l.section(u'=', 0, 0);
    brak.removeDuplicates();
    dodane.removeDuplicates();
    brak.sort();
    dodane.sort();
}

// "36.90" as money.
Currency KwotaKsefTest(const char* t)
{
    const QString s = QString::fromLatin1(t);
    const qint64 grosze = qRound64(s.toDouble() * 100);
    return Currency::fromUnits(grosze * (Currency::Scale / 100));
}

QByteArray bajtyProbki(const QString& nazwa)
{
    QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/") + nazwa);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ObiegFA3 : public WymianaTest {
protected:
    // The example's record, its file stored, for the own company on the side the decree needs.
    TFakturaKSEF* rekord(const QByteArray& xml, bool wlasna, int nr)
    {
        const TXMLFaktura f = LoadFakturaXML(xml);
        const QString sprzedawca = f.Podmiot1().Node(QStringLiteral("DaneIdentyfikacyjne")).Text(QStringLiteral("NIP"));
        const QString nabywca = f.Podmiot2().Node(QStringLiteral("DaneIdentyfikacyjne")).Text(QStringLiteral("NIP"));
        DomyslnyUzytkownik()->Dane()->SetNIP(wlasna ? sprzedawca : nabywca);
        TMetadaneFakturyRec m;
        TFakturaKSEF::MetadaneZTekstuXML(xml, m);
        m.Metadane.NumerKSEF = numerKSEF(nr, sprzedawca);
        m.Metadane.DataNumeruKSEF = EncodeDateTime(2026, 3, 2, 9);
        auto* r = TFakturaKSEF::CreateZMetadanych(m.Metadane).release();
        BazaFakturKSEF()->DodajObiekt(r, true);
        EXPECT_TRUE(r->ZapiszXML(QString::fromUtf8(xml)));
        if (!wlasna)
            r->SetZAKUP(true);
        return r;
    }
};

// Why an element is not written back as the file has it. Each entry is a path of the
// comparison and one reason, in the words of the note.
const QMap<QString, QString>& powody()
{
    static const QMap<QString, QString> p{
        {QStringLiteral("Faktura/Naglowek/DataWytworzeniaFa"), QStringLiteral("the writer makes a new file: its own time")},
        {QStringLiteral("Faktura/Naglowek/SystemInfo"), QStringLiteral("the writer makes a new file: its own name")},
    };
    return p;
}

struct Przyklad {
    const char* plik;
    const char* odmowa;            // refused with this reason; nullptr: held and written back
    QStringList nieodtworzone;     // beyond the header, with their reasons in the note
    QStringList dodane;            // elements the writer adds
    // A purchase that goes otherwise than the sale: refused with its own reason, or held with
    // the file's own sums after the bookkeeper accepts the note.
    bool zakupInaczej = false;
    const char* odmowaZakupu = nullptr;
    const char* uwagaZakupu = nullptr;
};

} // namespace

TEST_F(ObiegFA3, EveryExampleReadWrittenBackAndCompared)
{
    const Przyklad przyklady[] = {
        // P_15 is a grosz above the file's own sums per rate; the document holds the sums.
        {"FA_3_Przykład_1.xml", nullptr, {QStringLiteral("Faktura/Fa/P_15")}, {QStringLiteral("Faktura/Fa/P_15")}},
        {"FA_3_Przykład_10.xml", nullptr, {}, {}},
        {"FA_3_Przykład_11.xml", nullptr, {}, {}},
        {"FA_3_Przykład_13.xml", "Faktura ma wartość zerową w polu P_15.", {}, {}},
        {"FA_3_Przykład_15.xml", nullptr, {}, {}},
        {"FA_3_Przykład_2.xml", nullptr, {}, {}},
        {"FA_3_Przykład_21.xml", "Wiersze mają różne kursy waluty", {}, {}, true, nullptr, "Wiersze faktury w EUR mają różne kursy"},
        {"FA_3_Przykład_22.xml", "Faktura w walucie EUR nie podaje kursu", {}, {}},
        {"FA_3_Przykład_23.xml", "Faktura w walucie USD nie podaje kursu", {}, {}},
        {"FA_3_Przykład_25.xml", nullptr, {}, {}},
        {"FA_3_Przykład_26.xml", nullptr, {}, {}},
        // The row's discount is stated per unit (20 × 1000 − 20 × 100 = 18000); the line holds
        // the row's whole discount and writes it as 2000.
        {"FA_3_Przykład_4.xml", nullptr, {QStringLiteral("Faktura/Fa/FaWiersz[2]/P_10")}, {QStringLiteral("Faktura/Fa/FaWiersz[2]/P_10")}},
        {"FA_3_Przykład_5.xml", "Faktura ma wartość zerową w polu P_15.", {}, {}},
        {"FA_3_Przykład_6.xml", nullptr, {}, {}},
        // A row of 1000 units with no price and no value: the line carries the rate's sum
        // (−40650.41, no price of 1000 units to four decimals) as one unit.
        {"FA_3_Przykład_7.xml", nullptr, {QStringLiteral("Faktura/Fa/FaWiersz[1]/P_8B")}, {QStringLiteral("Faktura/Fa/FaWiersz[1]/P_8B")}},
        {"FA_3_Przykład_8.xml", "Faktura podaje P_13_11", {}, {}, true, nullptr, "Faktura w procedurze marży"},
        {"FA_3_Przykład_9.xml", nullptr, {}, {}},
        {"Fa_3_Przykład_14.xml", nullptr, {}, {}},
        {"Fa_3_Przykład_17.xml", nullptr, {}, {}},
        {"Fa_3_Przykład_18.xml", "Stawka 23%: pozycje dają netto 101.76 i VAT 23.40", {}, {}},
        {"Fa_3_Przykład_19.xml", "Faktura podaje P_13_11", {}, {}, true, "Stawka 23%: pozycje dają netto 813.01 i VAT 186.99"},
    };
    ASSERT_EQ(QDir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples")).entryList({QStringLiteral("*.xml")}, QDir::Files).size(),
              int(std::size(przyklady)));
    int nr = 100;
    for (const Przyklad& p : przyklady) {
        SCOPED_TRACE(p.plik);
        const QByteArray xml = bajtyProbki(QString::fromUtf8(p.plik));
        ASSERT_FALSE(xml.isEmpty());
        const QString nipNabywcy = LoadFakturaXML(xml).Podmiot2().Node(QStringLiteral("DaneIdentyfikacyjne")).Text(QStringLiteral("NIP"));
        for (const bool wlasna : {true, false}) {
            SCOPED_TRACE(wlasna ? "sprzedaż" : "zakup");
            // A buyer with no Polish NIP is no company that receives it in KSeF.
            if (!wlasna && nipNabywcy.isEmpty())
                continue;
            ScriptedMessages::instance().clear();
            // Advances, settlements and corrections are asked about first: yes. Any other
            // question (a discrepancy) is answered no.
            const QString rodzaj = LoadFakturaXML(xml).Fa().Text(QStringLiteral("RodzajFaktury"));
            TFakturaKSEF* r = rekord(xml, wlasna, ++nr);
            ScriptedMessages::instance().clear();
            if (rodzaj != u"VAT" && rodzaj != u"UPR")
                ScriptedMessages::instance().answer({true});
            TBazaX1* baza = wlasna ? BazaFaktur() : BazaZakupow();
            const int przed = baza->Count();
            const char* odmowa = !wlasna && p.zakupInaczej ? p.odmowaZakupu : p.odmowa;
            const char* uwaga = !wlasna && p.zakupInaczej ? p.uwagaZakupu : nullptr;
            if (uwaga)
                ScriptedMessages::instance().answer({true});
            if (odmowa) {
                // Refused before anything is stored, with the reason.
                EXPECT_THROW(r->ZapiszJakoDokumentBezEdycji(), EAbort);
                EXPECT_EQ(baza->Count(), przed);
                EXPECT_TRUE(r->GUID_FaSprzedazy().isEmpty() && r->GUID_FaZakupowej().isEmpty());
                const QStringList pokazane = [] {
                    QStringList t;
                    for (const auto& m : ScriptedMessages::instance().shown)
                        t << m.text;
                    return t;
                }();
                EXPECT_TRUE(pokazane.join(u'\n').contains(QString::fromUtf8(odmowa))) << pokazane.join(u'\n').toStdString();
                continue;
            }
            TFaktura* d = nullptr;
            try {
                d = r->ZapiszJakoDokumentBezEdycji();
            } catch (const std::exception&) {
            }
            if (!d) {
                QStringList t;
                for (const auto& m : ScriptedMessages::instance().shown)
                    t << m.text;
                ADD_FAILURE() << "not converted: " << t.join(u'\n').toStdString();
                continue;
            }
            EXPECT_EQ(baza->Count(), przed + 1);
            const TXMLFaktura f = LoadFakturaXML(xml);
            const TSumyStawekKSEF s = SumyStawekKSEF(*d);
            if (uwaga) {
                // Held with the file's own sums and the note in the document: a purchase in
                // złoty has the file's VAT in złoty, a margin purchase the file's total.
                EXPECT_TRUE(d->Uwagi().startsWith(QString::fromUtf8(uwaga))) << d->Uwagi().toStdString();
                if (d->Waluta() == 0 && f.Fa().Text(QStringLiteral("KodWaluty")) != u"PLN")
                    EXPECT_EQ(s.Stawki[sk23_22].VAT, f.Fa().Decimal(QStringLiteral("P_14_1W")));
                else
                    EXPECT_EQ(s.Razem.Brutto, f.Fa().Decimal(QStringLiteral("P_15")));
                d->SetUsuniety(true);
                continue;
            }
            // The document's sums per rate and total are the file's, in its currency and,
            // for a foreign one, its VAT in złoty.
            const struct {
                int rodzaj;
                const char *netto, *vat, *vatW;
            } pola[] = {{sk23_22, "P_13_1", "P_14_1", "P_14_1W"}, {sk8_7, "P_13_2", "P_14_2", "P_14_2W"},
                        {sk5_3, "P_13_3", "P_14_3", "P_14_3W"},   {sk0_WDT, "P_13_6_2", nullptr, nullptr},
                        {sk0_EX, "P_13_6_3", nullptr, nullptr},   {skZwolniony, "P_13_7", nullptr, nullptr}};
            for (const auto& q : pola) {
                EXPECT_EQ(s.Stawki[q.rodzaj].Netto, f.Fa().Decimal(QString::fromLatin1(q.netto))) << q.netto;
                if (q.vat)
                    EXPECT_EQ(s.Stawki[q.rodzaj].VAT, f.Fa().Decimal(QString::fromLatin1(q.vat))) << q.vat;
                if (q.vatW && !f.Fa().Text(QString::fromLatin1(q.vatW)).isEmpty())
                    EXPECT_EQ(s.Stawki[q.rodzaj].VATPLN, f.Fa().Decimal(QString::fromLatin1(q.vatW))) << q.vatW;
            }
            // Examples share invoice numbers: this one's document must not stand for the next.
            const struct Usun {
                TFaktura* d;
                ~Usun() { d->SetUsuniety(true); }
            } usun{d};
            if (!wlasna)
                continue;
            // The sale written back: valid, and what it does not reproduce is the list.
            const TXMLFaktura zapis = BudujXMLKSEF(*d, true);
            ASSERT_TRUE(zapis.Przypisany());
            const TWynikWalidatorFA3 v = TwoxWalidatorFA3::WalidujFakture(zapis);
            EXPECT_TRUE(v.Poprawny) << v.Bledy.toStdString();
            QStringList brak, dodane;
            porownaj(xml, zapis.Xml(), brak, dodane);
            for (auto it = powody().cbegin(); it != powody().cend(); ++it) {
                brak.removeAll(it.key());
                dodane.removeAll(it.key());
            }
            EXPECT_EQ(brak, p.nieodtworzone) << brak.join(u'\n').toStdString();
            EXPECT_EQ(dodane, p.dodane) << dodane.join(u'\n').toStdString();
        }
    }
}

namespace {

QByteArray wlasny(const char* nazwa)
{
    QFile f(QStringLiteral(WOX_SOURCE_DIR "/tests/common/fa3/") + QString::fromLatin1(nazwa));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A received correction becomes a correction purchase linked to the purchase it corrects, with
// its own before-state (not the corrected document's totals) and its receipt as its VAT date;
// a euro invoice is compared with its file in euro and converts without a discrepancy question.
TEST_F(ObiegFA3, ACorrectionIsLinkedAndAForeignInvoiceComparedInItsCurrency)
{
    // The corrected invoice, as the correction names it: its number and KSeF number.
    QByteArray pierwotna = wlasny("rachunek_P11.xml");
    pierwotna.replace("RW/2026/03/118", "FV/2026/02/41");
    TFakturaKSEF* r1 = rekord(pierwotna, false, 300);
    r1->SetNumerKSEF(QStringLiteral("5261040828-20260205-0A1B2C3D4E5F-54"));
    ASSERT_TRUE(r1->ZapiszXML(QString::fromUtf8(pierwotna)));
    ScriptedMessages::instance().clear();
    TFaktura* korygowana = r1->ZapiszJakoDokumentBezEdycji();
    ASSERT_NE(korygowana, nullptr);
    EXPECT_EQ(korygowana->NumerFakturyKSEF(), QStringLiteral("5261040828-20260205-0A1B2C3D4E5F-54"));

    const QByteArray kor = wlasny("korekta_KOR.xml");
    TFakturaKSEF* r2 = rekord(kor, false, 301);
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    TFaktura* k = r2->ZapiszJakoDokumentBezEdycji();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Korekta());
    EXPECT_EQ(k->GUID_FakturyKorygowanej(), korygowana->sGUID());
    // Its totals are its own change, not its lines less the corrected invoice's totals.
    EXPECT_EQ(k->Netto(), Currency::fromInt(-100));
    EXPECT_EQ(k->VAT(), Currency::fromInt(-23));
    EXPECT_EQ(k->DataWplywu(), EncodeDateTime(2026, 3, 2, 9));
    EXPECT_EQ(k->OpisZdarzenia(), QStringLiteral("obniżka ceny po reklamacji"));
    EXPECT_TRUE(k->GUIDyFakturKorygowanych().isEmpty());

    // A correction of two invoices links both: the second is found by its number and the
    // supplier's NIP (it has no KSeF number), and each lists the correction among its own.
    QByteArray druga = wlasny("rachunek_P11.xml");
    druga.replace("RW/2026/03/118", "FV/2026/02/42");
    TFakturaKSEF* r4 = rekord(druga, false, 303);
    ASSERT_TRUE(r4->ZapiszXML(QString::fromUtf8(druga)));
    ScriptedMessages::instance().clear();
    TFaktura* korygowana2 = r4->ZapiszJakoDokumentBezEdycji();
    ASSERT_NE(korygowana2, nullptr);
    QByteArray zbiorcza = kor;
    zbiorcza.replace("KOR/2026/03/3", "KOR/2026/03/4");
    const qsizetype koniec = zbiorcza.indexOf("</DaneFaKorygowanej>") + int(qstrlen("</DaneFaKorygowanej>"));
    zbiorcza.insert(koniec, "<DaneFaKorygowanej><DataWystFaKorygowanej>2026-02-06</DataWystFaKorygowanej>"
                            "<NrFaKorygowanej>FV/2026/02/42</NrFaKorygowanej><NrKSeFN>1</NrKSeFN></DaneFaKorygowanej>");
    TFakturaKSEF* r5 = rekord(zbiorcza, false, 304);
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    TFaktura* k2 = r5->ZapiszJakoDokumentBezEdycji();
    ASSERT_NE(k2, nullptr);
    EXPECT_EQ(k2->GUID_FakturyKorygowanej(), korygowana->sGUID());
    EXPECT_EQ(k2->GUIDyFakturKorygowanych(), korygowana2->sGUID());
    EXPECT_TRUE(k2->KorygujeDokument(korygowana2->sGUID()));
    EXPECT_EQ(k2->DoDokumentu(), QStringLiteral("FV/2026/02/41 z dnia 5-02-2026, FV/2026/02/42 z dnia 6-02-2026"));

    // Euro: no question about a discrepancy, the document holds the file's euro sums.
    TFakturaKSEF* r3 = rekord(wlasny("waluta_EUR.xml"), false, 302);
    TSumy plik;
    r3->Sumy(plik);
    EXPECT_EQ(plik.Brutto, KwotaKsefTest("36.90"));
    ScriptedMessages::instance().clear();
    TFaktura* e = r3->ZapiszJakoDokumentBezEdycji();
    ASSERT_NE(e, nullptr);
    for (const auto& m : ScriptedMessages::instance().shown)
        EXPECT_FALSE(m.text.contains(QStringLiteral("rozbieżność"))) << m.text.toStdString();
    EXPECT_EQ(SumyStawekKSEF(*e).Razem.Brutto, plik.Brutto);
    EXPECT_EQ(e->VAT(), KwotaKsefTest("29.63"));
    // A euro document whose own sums disagree with the file is asked about, also in euro.
    TSumy faktyczne = plik;
    EXPECT_FALSE(TFakturaKSEF::SprawdzKwotyPoImporcie(plik, faktyczne));
    faktyczne.Brutto += Currency::fromUnits(100);
    EXPECT_TRUE(TFakturaKSEF::SprawdzKwotyPoImporcie(plik, faktyczne));
}

// Where the document cannot be the invoice, a received PLN invoice with ordinary rates is
// pointed to direct booking, which takes the file's own amounts; an invoice that gives no
// rate at all takes the NBP average rate of the last working day before its date, and says so.
TEST_F(ObiegFA3, WhatCannotBeHeldPointsToDirectBookingAndANoRateInvoiceTakesTheNbpRate)
{
    const auto pokazane = [] {
        QStringList t;
        for (const auto& m : ScriptedMessages::instance().shown)
            t << m.text;
        return t.join(u'\n');
    };
    // VAT a grosz above both roundings of its net.
    QByteArray grosz = wlasny("rachunek_P11.xml");
    grosz.replace("<P_14_1>44.01</P_14_1>", "<P_14_1>44.02</P_14_1>").replace("<P_15>246.15</P_15>", "<P_15>246.16</P_15>");
    TFakturaKSEF* r = rekord(grosz, false, 400);
    ScriptedMessages::instance().clear();
    EXPECT_THROW(r->ZapiszJakoDokumentBezEdycji(), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("P_14_1 = 44.02"))) << pokazane().toStdString();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Możesz ją zaksięgować bezpośrednio, kwotami z faktury"))) << pokazane().toStdString();
    QString powod;
    EXPECT_TRUE(r->KsiegowanieBezposrednieMozliwe(powod)) << powod.toStdString();

    // Euro, no rate and no VAT in złoty: refused while no table is at hand.
    const QByteArray euro = bajtyProbki(QStringLiteral("FA_3_Przykład_22.xml"));
    TFakturaKSEF* e = rekord(euro, true, 401);
    ScriptedMessages::instance().clear();
    EXPECT_THROW(e->ZapiszJakoDokumentBezEdycji(), EAbort);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Faktura w walucie EUR nie podaje kursu"))) << pokazane().toStdString();
    EXPECT_FALSE(pokazane().contains(QStringLiteral("bezpośrednio")));
    // The table of Friday 13 February (the invoice is dated Sunday the 15th; Saturday has none).
    QString tabela = QStringLiteral("tabela-numer=030/A/NBP/2026\r\ntabela-data=2026-02-13\r\nEUR=4.2135\teuro\r\n"
                                    "USD=3.6010\tdolar amerykański\r\nCHF=4.5120\tfrank szwajcarski\r\n"
                                    "GBP=4.8530\tfunt szterling\r\nCZK=0.1680\tkorona czeska\r\n");
    tabela += QStringLiteral("-cache-stamp=2026-02-13T12:15:00\r\n");
    while (tabela.size() < 300)
        tabela += QStringLiteral("-total-ms=1\r\n");
    {
        QFile f(PlikKursowDnia(EncodeDateTime(2026, 2, 13)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tabela.toUtf8());
    }
    TFakturaKSEF* e2 = rekord(euro, true, 402);
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    TFaktura* d = nullptr;
    try {
        d = e2->ZapiszJakoDokumentBezEdycji();
    } catch (const std::exception&) {
    }
    ASSERT_NE(d, nullptr) << pokazane().toStdString();
    EXPECT_EQ(d->Kurs(), Currency::fromUnits(42135));
    EXPECT_EQ(d->KodWaluty(), QStringLiteral("EUR"));
    EXPECT_EQ(SumyStawekKSEF(*d).Stawki[sk0_WDT].Netto, KwotaKsefTest("4000"));
    EXPECT_TRUE(d->Uwagi().contains(QStringLiteral("przyjąłem kurs średni NBP 4.2135 z tabeli 030/A/NBP/2026 z dnia 2026-02-13")))
        << d->Uwagi().toStdString();
}

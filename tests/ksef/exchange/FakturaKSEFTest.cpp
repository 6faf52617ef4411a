// The KSeF invoice record: made from metadata, its XML file under the subject folder and the
// invoice's month (a pasted number that is no KSeF number names no file), the decree, the
// amounts for direct booking and the test whether direct booking is possible.
#include "WymianaFixture.h"

#include "core/woxFolder.h"

#include <QDirIterator>

using namespace wymiana;

namespace {

// Table amounts are compared in whole units of 1/10000 zł, so the text goes through a double and
// is rounded, not cut: a product that lands just under 836300 for "83.63" still gives 836300. Text
// that atof can't read becomes 0.
Currency zl(const char* t) { return Currency::fromUnits(qint64(std::llround(std::atof(t) * 10000))); }

// The record is filled field by field, without metadata, XML or a place in the store, so the
// amounts under test can depend only on these setters. By default it is a PLN record booked
// directly, the case in which the kind decides the split.
std::unique_ptr<TFakturaKSEF> rekordKwot(const char* netto, const char* vat, const char* brutto, TKsiegowanieZakupu kind,
                                          const char* waluta = "PLN", bool bezposrednio = true)
{
    auto f = std::make_unique<TFakturaKSEF>();
    f->SetNetto(zl(netto));
    f->SetVATPLN(zl(vat));
    f->SetBrutto(zl(brutto));
    f->SetkodWaluty(QString::fromLatin1(waluta));
    f->SetKsiegZakupu(kind);
    f->SetKsiegujBezposrednio(bezposrednio);
    return f;
}

// The search goes through all subfolders, because a stored invoice lies several levels below the
// root. The paths found start with root as it was given.
QStringList plikiXml(const QString& root)
{
    QStringList out;
    QDirIterator it(root, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

} // namespace

TEST(KsefKsiegowanieBezposrednie, AmountsByBookingKind)
{
    struct Przypadek {
        const char* netto;
        const char* vat;
        const char* brutto;
        TKsiegowanieZakupu kind;
        const char* waluta;
        bool bezposrednio;
        const char* pit;
        const char* doVat;
        const char* nkup;
    };
    // In each row pit, doVat and nkup add up to the gross, so a change to one rule must move
    // another amount. First row: half of the VAT is deducted, 11.50; the cost is 75% of 100 +
    // 11.50, which is 83.625 and rounds to 83.63; the rest is 123 - 83.63 - 11.50 = 27.87. In the
    // 1.05 row both halves of 0.05 round up, to 1.03 and 0.03, so the remainder is -0.01.
    const Przypadek przypadki[] = {
        {"100", "23", "123", kzZakup75procSamochodST, "PLN", true, "83.63", "11.50", "27.87"},      // 75 + 8.625 half up
        {"100", "23", "123", kzZakup20procSamochodPozaST, "PLN", true, "22.30", "11.50", "89.20"},
        // without deduction the gross is the cost and no VAT is deducted: nothing negative
        {"100", "23", "123", kzBrutto, "PLN", true, "123", "0", "0"},
        {"100", "23", "123", kzZwyklyZakup, "pln", true, "100", "23", "0"},                          // "pln" counts as PLN
        {"100", "23", "123", kzZakupSrodkaTrwalego, "PLN", true, "0", "23", "100"},
        {"100", "23", "123", kzZakupSamochodu50procVAT, "PLN", true, "0", "11.50", "111.50"},
        {"100", "23", "123", kzNieKsieguj, "PLN", true, "0", "0", "123"},
        {"1", "0.05", "1.05", kzZakup50procVAT, "PLN", true, "1.03", "0.03", "-0.01"},               // 0.025 half up
        {"100", "23", "123", kzZwyklyZakup, "EUR", true, "0", "0", "123"},                           // foreign currency
        {"100", "23", "123", kzZwyklyZakup, "PLN", false, "0", "0", "123"},                          // not booked directly
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(NazwaKsiegowaniaZakupu(p.kind).toStdString() + " " + p.waluta + (p.bezposrednio ? " bezpośrednio" : ""));
        const auto f = rekordKwot(p.netto, p.vat, p.brutto, p.kind, p.waluta, p.bezposrednio);
        EXPECT_EQ(f->KwotaDoPIT(), zl(p.pit));
        EXPECT_EQ(f->KwotaDoVAT(), zl(p.doVat));
        EXPECT_EQ(f->KwotaNKUP(), zl(p.nkup));
    }
    // The decree window shows the amounts of any kind, whatever the record's own choice.
    const auto f = rekordKwot("100", "23", "123", kzZwyklyZakup, "EUR", false);
    // This record is in EUR and not booked directly, so KwotaDoPIT would give 0; the variant that
    // takes a kind skips both conditions and gives the first row's 83.63.
    EXPECT_EQ(f->KwotaPITDla(kzZakup75procSamochodST), zl("83.63"));
    EXPECT_EQ(f->KwotaVATDla(kzBrutto), Currency());
    EXPECT_EQ(f->KwotaNKUPDla(kzBrutto), Currency());
}

TEST_F(WymianaTest, RecordFromMetadataKeepsTheOfficialSampleUnderPodmiot2AndItsMonth)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    ASSERT_FALSE(xml.isEmpty());
    const QString numer = numerKSEF(1);
    auto f = TFakturaKSEF::CreateZMetadanych(metadane(numer));
    EXPECT_EQ(f->progVerAA(), KompilacjaRekorduKSEF);
    EXPECT_FALSE(f->FakturaSprzedazy());
    EXPECT_TRUE(f->ToCudzaFaktura());
    TMetadaneFaktury m;
    // The record must give back what it was made from; a second call of metadane with the same
    // number supplies the expected values.
    f->GetMetadane(m);
    const TMetadaneFaktury w = metadane(numer);
    EXPECT_EQ(m.NumerKSEF, w.NumerKSEF);
    EXPECT_EQ(m.NumerFa, w.NumerFa);
    EXPECT_EQ(m.DataNumeruKSEF, w.DataNumeruKSEF);
    EXPECT_EQ(m.IdNabywcy, w.IdNabywcy);
    EXPECT_EQ(m.Brutto, w.Brutto);
    EXPECT_EQ(m.Vat, w.Vat);

    EXPECT_EQ(f->Dekretacja(), td_) << "no XML yet";
    ASSERT_TRUE(f->ZapiszXML(xml));
    const QString plik = f->PlikXmlTejFaktury();
    EXPECT_TRUE(plik.startsWith(testenv::root())) << plik.toStdString();
    EXPECT_TRUE(plik.endsWith(QStringLiteral("KSEF/Podmiot2/2026-02/") + numer + QStringLiteral(".xml"))) << plik.toStdString();
    EXPECT_EQ(f->TekstXML(), xml);
    EXPECT_EQ(f->Dekretacja(), td_) << "received and not decreed";
    // The marks are set one after the other on the same record and ZAKUP is not taken back, so the
    // last check also shows that IGNOR goes before ZAKUP.
    f->SetZAKUP(true);
    EXPECT_EQ(f->Dekretacja(), tdZakup);
    f->SetIGNOR(true);
    EXPECT_EQ(f->Dekretacja(), tdIgnoruj);

    // A second copy never replaces the file of a number.
    ASSERT_TRUE(f->ZapiszXML(QStringLiteral("<inna/>")));
    // ZapiszXML returned true for the second text although the first one stayed, so true means
    // that the number has its file, not that this text was written.
    EXPECT_EQ(f->TekstXML(), xml);
}

TEST_F(WymianaTest, ANumberThatIsNoKsefNumberNamesNoFile)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    // Used as a file name, these would lead out of the month's folder. The last one begins with a
    // proper number, so the whole text has to be checked, not just its start.
    for (const QString& numer : QStringList{QStringLiteral("../x"), QStringLiteral("..\\..\\x"), QStringLiteral("/tmp/x"), QString(),
                                 QString(numerKSEF(2) + QStringLiteral("/../../x"))}) {
        SCOPED_TRACE(numer.toStdString());
        auto f = TFakturaKSEF::CreateZMetadanych(metadane(numer));
        EXPECT_TRUE(f->PlikXmlTejFaktury().isEmpty());
        EXPECT_FALSE(f->ZapiszXML(xml));
        EXPECT_FALSE(f->JestXML());
    }
    // Neither party is the own company: no file either.
    auto obca = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(3), kSprzedawca, QStringLiteral("5260250274")));
    // The number is well formed here, so the refusal can come only from the parties: the second
    // argument is the seller, the third the buyer, and neither is the own company.
    EXPECT_TRUE(obca->PlikXmlTejFaktury().isEmpty());
    EXPECT_FALSE(obca->ZapiszXML(xml));
    // Empty paths and false results don't prove that nothing was written, so the whole test root
    // is searched for the name a "../x" number would leave and for a folder of a third party.
    for (const QString& p : plikiXml(testenv::root()))
        EXPECT_FALSE(p.endsWith(QStringLiteral("/x.xml")) || p.contains(QStringLiteral("Podmiot3"))) << p.toStdString();
}

TEST_F(WymianaTest, OwnInvoiceIsASaleOnceItsXmlIsThere)
{
    // The parties are swapped against the default metadata: the own company is the seller, and the
    // number is built for it too.
    auto f = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(4, kNabywca), kNabywca, kSprzedawca));
    EXPECT_TRUE(f->FakturaSprzedazy());
    f->SetKOSZT(true);
    // The metadata alone already make it a sale, but without the XML there is no decree, not even
    // from KOSZT.
    EXPECT_EQ(f->Dekretacja(), td_);
    ASSERT_TRUE(f->ZapiszXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
    EXPECT_TRUE(f->PlikXmlTejFaktury().contains(QStringLiteral("KSEF/Podmiot1/2026-02/")));
    EXPECT_EQ(f->Dekretacja(), tdSprzedaz) << "the own invoice's decree wins over KOSZT";
}

TEST_F(WymianaTest, DirectBookingNeedsOwnPlnInvoiceWithoutSpecialRates)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    // Works on a copy, so each case differs from the sample in one place. The check that the text
    // occurs matters: a replacement that finds nothing would leave the valid invoice and test the
    // wrong thing.
    auto zamien = [&xml](const QString& co, const QString& na) {
        QString t = xml;
        EXPECT_TRUE(t.contains(co)) << co.toStdString();
        return t.replace(co, na);
    };
    struct Przypadek {
        QString xml;
        QString powod;
    };
    // Only the XML changes; the metadata of each record still name the own company as the buyer.
    // The "inny podmiot" case therefore shows that the buyer is read from the XML. An empty reason
    // means that booking is possible, except for the broken XML in the last row.
    const Przypadek przypadki[] = {
        {xml, QString()},
        {QString(), QStringLiteral("Brakuje odtworzonej faktury XML.")},
        {zamien(QStringLiteral("<NIP>1111111111</NIP>"), QStringLiteral("<NIP>5260250274</NIP>")),
         QStringLiteral("Faktura jest wystawiona na inny podmiot.")},
        {zamien(QStringLiteral("<KodWaluty>PLN"), QStringLiteral("<KodWaluty>EUR")), QStringLiteral("Faktura musi być w złotych.")},
        {zamien(QStringLiteral("<P_13_3>"), QStringLiteral("<P_13_7>12.50</P_13_7><P_13_3>")),
         QStringLiteral("Faktura zawiera stawki VAT wymagającego specjalnego księgowania.")},
        {QStringLiteral("<Faktura><Podmiot2>"), QString()},   // broken: any reading error is the reason
    };
    // Raised before use, so the cases get the numbers 11 to 16 and none meets a record or file of
    // another.
    int i = 10;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.powod.toStdString());
        auto f = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(++i)));
        // The XML goes into the record itself, not through ZapiszXML to a file. The case with
        // empty text skips this and so has no XML in either place.
        if (!p.xml.isEmpty())
            f->Set_fakturaXML(p.xml);   // an older record carrying its XML
        QString powod;
        // The messages are shared between cases; without clearing, a reason shown for an earlier
        // case could be counted for this one.
        ScriptedMessages::instance().clear();
        const bool mozna = f->KsiegowanieBezposrednieMozliwe(powod);
        // Has to come before the general comparison: the broken row has an empty powod, which
        // below would be read as "booking is possible".
        if (p.xml.startsWith(QStringLiteral("<Faktura>"))) {
            EXPECT_FALSE(mozna);
            EXPECT_FALSE(powod.isEmpty());
            continue;
        }
        EXPECT_EQ(mozna, p.powod.isEmpty());
        EXPECT_EQ(powod, p.powod);
        // A missing XML and another buyer are shown at once; the other reasons only returned.
        bool pokazany = false;
        // Looks for the exact reason among the messages, so other messages don't matter. For the
        // valid invoice the reason is empty and the result stays false.
        for (const auto& m : ScriptedMessages::instance().shown)
            pokazany = pokazany || (!p.powod.isEmpty() && m.text == p.powod);
        EXPECT_EQ(pokazany, p.powod.startsWith(QStringLiteral("Brakuje")) || p.powod.contains(QStringLiteral("inny podmiot")));
    }
}

TEST_F(WymianaTest, StoreFindsByNumberSkippingDeletedAndEmpty)
{
    TBazaX1* b = BazaFakturKSEF();
    // A record without a number is stored on purpose: a plain comparison would find it when an
    // empty number is looked up, where nullptr is expected.
    auto* pusty = TFakturaKSEF::CreateZMetadanych(metadane(QString())).release();
    b->DodajObiekt(pusty, true);
    // The deleted record has the same number as the good one and is added first, so a search that
    // stopped at the first equal number would return the wrong record.
    auto* usuniety = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(5))).release();
    b->DodajObiekt(usuniety, true);
    usuniety->SetUsuniety(true);
    auto* dobry = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(5))).release();
    b->DodajObiekt(dobry, true);
    EXPECT_EQ(ZnajdzFaktureKSEFWgNumeru(numerKSEF(5)), dobry);
    EXPECT_EQ(ZnajdzFaktureKSEFWgNumeru(QString()), nullptr);
    EXPECT_EQ(ZnajdzFaktureKSEFWgNumeru(numerKSEF(6)), nullptr);
}

TEST_F(WymianaTest, OldIgnoreMarksFoldIntoIgnorOnLoading)
{
    // The numbers are kept instead of the pointers, because the records are looked up afresh after
    // the bases are released.
    const QString numery[] = {numerKSEF(80), numerKSEF(81), numerKSEF(82)};
    for (int i = 0; i < 3; ++i) {
        auto* f = TFakturaKSEF::CreateZMetadanych(metadane(numery[i])).release();
        // The first record gets mark 6, the second mark 7, and the third none, as the control that
        // must not become ignored. IGNOR itself is not set here.
        if (i < 2)
            f->SetBoolean1(6 + i, true);   // the two older marks
        BazaFakturKSEF()->DodajObiekt(f, true);
    }
    // Releasing the bases makes the next lookup load the records again, and the old marks are
    // folded during that loading. Without this step the lookup would meet the records as they were
    // just set.
    ZwolnijBazyX1();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TFakturaKSEF* f = ZnajdzFaktureKSEFWgNumeru(numery[i]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->IGNOR(), i < 2);
        // The old marks are cleared once folded, so IGNOR alone holds the state; a mark left
        // behind could set IGNOR again at a later loading.
        EXPECT_FALSE(f->GetBoolean1(6));
        EXPECT_FALSE(f->GetBoolean1(7));
        EXPECT_EQ(f->Dekretacja(), i < 2 ? tdIgnoruj : td_) << "IGNOR wins also over a missing XML";
    }
}

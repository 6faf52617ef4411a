// A received e-invoice becomes a purchase or cost document linked both ways; an own invoice
// becomes a sales document without any acceptance; refusals come as one line per reason; an
// existing document is found by KSeF number, or by the supplier's number and NIP.
#include "WymianaFixture.h"

using namespace wymiana;

namespace {

// The record goes into the invoice store first and gets its XML afterwards. release() hands
// ownership over, so the pointer returned to the test is only borrowed and must not be deleted. A
// failed save is reported with the KSeF number but does not stop the test, because EXPECT_TRUE
// carries on.
TFakturaKSEF* przyjeta(const QString& numer, const TMetadaneFaktury& m, const QString& xml)
{
    auto* f = TFakturaKSEF::CreateZMetadanych(m).release();
    BazaFakturKSEF()->DodajObiekt(f, true);
    EXPECT_TRUE(f->ZapiszXML(xml)) << numer.toStdString();
    return f;
}

} // namespace

// Both passes use the same sample, so both records carry the same supplier number. The purchase
// made in the first pass must not count as an existing document for the cost pass: the refusal
// list is expected to be empty there too once the record is accepted.
TEST_F(WymianaTest, ReceivedInvoicesBecomeLinkedPurchaseAndCostDocuments)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    struct Przypadek {
        bool zakup;
        const char* klasa;
        TBazaX1* (*baza)();
    };
    // Incremented before use, so the two passes take KSeF numbers 21 and 22 and never share one.
    int i = 20;
    for (const Przypadek& p : {Przypadek{true, "TFaZakupowa", &BazaZakupow}, Przypadek{false, "TFaKosztowa", &BazaKosztow}}) {
        SCOPED_TRACE(p.klasa);
        const QString numer = numerKSEF(++i);
        TFakturaKSEF* f = przyjeta(numer, metadane(numer), xml);
        // Nothing has been decided about the record yet, so both reasons apply. QStringList
        // equality also compares order: the missing acceptance comes first, the undetermined type
        // second.
        EXPECT_EQ(f->PowodyOdmowyImportu(), (QStringList{QStringLiteral("Brak akceptacji tej faktury!"), QStringLiteral("nieokreślony typ")}));
        if (p.zakup)
            f->SetZAKUP(true);
        else
            f->SetKOSZT(true);
        // Set before conversion so that the check on position 0 further down can show the booking
        // choice being carried from the record to the document's lines.
        f->SetKsiegZakupu(kzZakup50procVAT);
        EXPECT_TRUE(f->PowodyOdmowyImportu().isEmpty()) << f->PowodyOdmowyImportu().join(QLatin1Char('|')).toStdString();
        TFaktura* d = f->ZapiszJakoDokumentBezEdycji();
        // ASSERT rather than EXPECT, since the lines below dereference d and a null would crash
        // the whole run.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ClassName(), QString::fromLatin1(p.klasa));
        EXPECT_EQ(p.baza()->IndexOf(d) >= 0, true);
        EXPECT_EQ(d->NumerFakturyKSEF(), numer);
        // The link is held on both sides: the document stores the record's GUID, and the record
        // finds its way back to the very same document object.
        EXPECT_EQ(d->GUID_FakturyKSEF(), f->sGUID());
        EXPECT_EQ(f->GetDokumentPowiazany(), d);
        ASSERT_NE(d->Pozycja(0), nullptr);
        EXPECT_EQ(d->Pozycja(0)->KsiegowanieZakupu(), kzZakup50procVAT);
        // a second time it is there already
        EXPECT_THROW(f->ZapiszJakoDokumentBezEdycji(), std::exception);
        // Blanks string field 22 in the purchase pass and 23 in the cost pass. The search must
        // still return d afterwards, and the refusal list must now open with the message about an
        // existing number.
        f->SetString(p.zakup ? 22 : 23, QString());
        EXPECT_EQ(f->ZnajdzIstniejacyDokument(), d);
        // Guards the at(0) below, which may not be called on an empty list.
        ASSERT_FALSE(f->PowodyOdmowyImportu().isEmpty());
        EXPECT_TRUE(f->PowodyOdmowyImportu().at(0).startsWith(QStringLiteral("Faktura o takim numerze już istnieje.")));
    }
}

// Covers the second way of finding a document. With no KSeF number to go by, the match rests on
// the supplier's number and NIP, and it must fail as soon as the NIP differs.
TEST_F(WymianaTest, ExistingPurchaseIsFoundBySupplierNumberAndNip)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const QString numer = numerKSEF(30);
    TFakturaKSEF* f = przyjeta(numer, metadane(numer), xml);
    f->SetZAKUP(true);
    // typed by hand before KSeF: the supplier's number and NIP, no KSeF number
    TWynikImportuFakturyKSEF w;
    // Built from the same XML as the record, so the supplier's number and NIP agree without being
    // typed into the test.
    auto reczny = CreateZXMLKSEF(QStringLiteral("TFaZakupowa"), tdZakup, false, w, QString(), 0, QString(), xml);
    ASSERT_TRUE(reczny);
    reczny->SetNumerFakturyKSEF(QString());
    // Taken before release() below, after which the smart pointer is empty and could no longer
    // give the address to compare with.
    TFaktura* r = reczny.get();
    BazaZakupow()->DodajObiekt(reczny.release(), true);
    EXPECT_EQ(f->ZnajdzIstniejacyDokument(), r);
    // In a purchase document the supplier is held under Nabywca(), so this is the NIP the search
    // compares. The invoice number stays the same, which shows that a number alone is not enough
    // for a match.
    r->Nabywca()->SetNIP(QStringLiteral("5260250274"));   // another supplier
    EXPECT_EQ(f->ZnajdzIstniejacyDokument(), nullptr);
}

TEST_F(WymianaTest, AnOwnInvoiceConvertsWithoutAcceptance)
{
    // The own company issued the sample's invoice: the seller NIP is ours.
    BazaUzytkownikow();
    // The sample's seller becomes the own company before the record is made, so the record is seen
    // as a sale from the start. No SetZAKUP or SetKOSZT follows, and the refusal list must be
    // empty all the same.
    DomyslnyUzytkownik()->Dane()->SetNIP(kSprzedawca);
    const QString numer = numerKSEF(40);
    TFakturaKSEF* f = przyjeta(numer, metadane(numer), probka(QStringLiteral("FA_3_Przykład_1.xml")));
    EXPECT_EQ(f->Dekretacja(), tdSprzedaz);
    EXPECT_TRUE(f->PowodyOdmowyImportu().isEmpty()) << f->PowodyOdmowyImportu().join(QLatin1Char('|')).toStdString();
    TFaktura* d = f->ZapiszJakoDokumentBezEdycji();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ClassName(), QStringLiteral("TFaktura"));
    // For a sale the link sits in its own field, GUID_FaSprzedazy, and not in the purchase or cost
    // one.
    EXPECT_EQ(f->GUID_FaSprzedazy(), d->sGUID());
    EXPECT_EQ(d->NumerFakturyKSEF(), numer);
}

// The first part takes an invoice with no total, no rows and no sums per rate, and follows it
// through to the message shown and the untouched store. The second part varies these one at a
// time, and adds a correction, to show which of them causes which refusal.
TEST_F(WymianaTest, ZeroTotalAndNoLinesGiveTwoRefusalLines)
{
    QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    xml.replace(QStringLiteral("<P_15>2051</P_15>"), QStringLiteral("<P_15>0</P_15>"));
    // The cut runs from the first opening tag to the last closing one, so it takes out all rows at
    // once together with whatever stands between them.
    const qsizetype od = xml.indexOf(QStringLiteral("<FaWiersz>"));
    const qsizetype doKonca = xml.lastIndexOf(QStringLiteral("</FaWiersz>"));
    // indexOf gives -1 when nothing is found. Without this stop, a sample that had no rows would
    // send meaningless positions to remove().
    ASSERT_TRUE(od > 0 && doKonca > od);
    // doKonca points at the start of the closing tag, so the tag's own length is added. sizeof
    // counts the terminating zero, hence 12 - 1 = 11 characters. With od = 100 and doKonca = 500
    // the length is 411, which covers positions 100 to 510.
    xml.remove(od, doKonca + int(sizeof("</FaWiersz>")) - 1 - od);
    // Sums per rate would be positions of their own (an advance states only them).
    const QString zSumami = xml;
    // Taken out of xml after the copy above was made, so zSumami still holds the four sums while
    // xml has neither rows nor sums.
    for (const char* pole : {"<P_13_1>1666.66</P_13_1>", "<P_14_1>383.33</P_14_1>", "<P_13_3>0.95</P_13_3>", "<P_14_3>0.05</P_14_3>"})
        xml.remove(QString::fromLatin1(pole));
    const QString numer = numerKSEF(50);
    TFakturaKSEF* f = przyjeta(numer, metadane(numer), xml);
    f->SetZAKUP(true);
    EXPECT_EQ(f->PowodyOdmowyImportu(),
              (QStringList{QStringLiteral("Faktura ma wartość zerową w polu P_15."), QStringLiteral("Faktura nie ma żadnej pozycji.")}));
    EXPECT_THROW(f->ZapiszJakoDokumentBezEdycji(), std::exception);
    QString pokazane;
    // Gathers everything shown so far, with a bare line feed after each message. The check below
    // looks for a carriage return and line feed between the two reasons, so they have to stand in
    // one message and not in two.
    for (const auto& r : ScriptedMessages::instance().shown)
        pokazane += r.text + QLatin1Char('\n');
    EXPECT_TRUE(pokazane.contains(QStringLiteral("Faktura ma wartość zerową w polu P_15.\r\nFaktura nie ma żadnej pozycji.")))
        << pokazane.toStdString();
    // A refused conversion must leave nothing behind: no document in the purchase store and no
    // link on the record.
    EXPECT_EQ(BazaZakupow()->Count(), 0);
    EXPECT_TRUE(f->GUID_FaZakupowej().isEmpty());

    // Each refusal stands on its own for a plain invoice: sums per rate are no rows, and rows
    // do not make up for a total of nothing. A correction may state only its sums.
    QString zWierszami = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    zWierszami.replace(QStringLiteral("<P_15>2051</P_15>"), QStringLiteral("<P_15>0</P_15>"));
    QString bezWierszy = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    bezWierszy.remove(od, doKonca + int(sizeof("</FaWiersz>")) - 1 - od);
    // powody serves twice: as the exact list the record must return, and, joined line by line, as
    // the text that must be shown. An empty list means the conversion is not refused.
    const struct {
        const char* opis;
        QString xml;
        QStringList powody;
    } przypadki[] = {
        {"sums per rate, no rows, total 0", zSumami,
         {QStringLiteral("Faktura ma wartość zerową w polu P_15."), QStringLiteral("Faktura nie ma żadnej pozycji.")}},
        {"rows and sums, total 0", zWierszami, {QStringLiteral("Faktura ma wartość zerową w polu P_15.")}},
        {"sums and a total, no rows", bezWierszy, {QStringLiteral("Faktura nie ma żadnej pozycji.")}},
        {"a correction with sums, no rows, total 0", QString(zSumami).replace(QStringLiteral("<RodzajFaktury>VAT</RodzajFaktury>"),
                                                                             QStringLiteral("<RodzajFaktury>KOR</RodzajFaktury>")),
         {}},
    };
    // replace() does nothing when its text is absent. Without this check the last case could
    // quietly test an ordinary VAT invoice instead of a correction.
    ASSERT_TRUE(zSumami.contains(QStringLiteral("<RodzajFaktury>VAT</RodzajFaktury>")));
    // The record above took number 50, so the four cases run from 51 to 54.
    int nr = 51;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Messages from the earlier conversions hold the same sentences and would satisfy the text
        // check below if they were kept.
        ScriptedMessages::instance().clear();
        const QString n = numerKSEF(nr++);
        TFakturaKSEF* g = przyjeta(n, metadane(n), p.xml);
        g->SetZAKUP(true);
        EXPECT_EQ(g->PowodyOdmowyImportu(), p.powody);
        // The correction has no reasons to look for, and it is not converted here, so the purchase
        // store stays empty.
        if (p.powody.isEmpty())
            continue;
        EXPECT_THROW(g->ZapiszJakoDokumentBezEdycji(), std::exception);
        pokazane.clear();
        for (const auto& r : ScriptedMessages::instance().shown)
            pokazane += r.text + QLatin1Char('\n');
        EXPECT_TRUE(pokazane.contains(p.powody.join(QStringLiteral("\r\n")))) << pokazane.toStdString();
        EXPECT_EQ(BazaZakupow()->Count(), 0);
        EXPECT_TRUE(g->GUID_FaZakupowej().isEmpty());
    }
}

TEST_F(WymianaTest, LinkingRefusesADocumentThatHasAKsefLinkAlready)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const QString numer = numerKSEF(60);
    TFakturaKSEF* f = przyjeta(numer, metadane(numer), xml);
    f->SetKOSZT(true);
    TWynikImportuFakturyKSEF w;
    auto doc = CreateZXMLKSEF(QStringLiteral("TFaKosztowa"), tdKoszt, false, w, QString(), 0, QString(), xml);
    ASSERT_TRUE(doc);
    // Both traces of KSeF are blanked, so the document looks like one that was never linked and
    // the first linking below may succeed.
    doc->SetGUID_FakturyKSEF(QString());
    doc->SetNumerFakturyKSEF(QString());
    TFaktura* d = doc.get();
    BazaKosztow()->DodajObiekt(doc.release(), true);
    // One call writes all three values checked below: the KSeF number and record GUID on the
    // document, and the document's GUID on the record. Those are what make the second call fail.
    f->PowiazZDokumentem(d, true);
    EXPECT_EQ(d->NumerFakturyKSEF(), numer);
    EXPECT_EQ(d->GUID_FakturyKSEF(), f->sGUID());
    EXPECT_EQ(f->GUID_FaKosztowej(), d->sGUID());
    EXPECT_THROW(f->PowiazZDokumentem(d, true), std::exception) << "also when it is the same record";
}

// Advance, settlement and correction invoices (of advances and settlements too) ask first;
// VAT and simplified ones go on at once; a kind no one knows is refused.
TEST_F(WymianaTest, TheKindOfInvoiceDecidesWhetherConversionAsks)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    // The kinds are put in by text replacement, which would silently leave VAT in all the cases if
    // this tag were not in the sample.
    ASSERT_TRUE(xml.contains(QStringLiteral("<RodzajFaktury>VAT</RodzajFaktury>")));
    struct Przypadek {
        const char* rodzaj;
        bool pyta;
        bool odmowa;
    };
    // pyta and odmowa are never both true: a kind goes straight on, asks first, or is refused. XYZ
    // stands for the unknown kind.
    const Przypadek przypadki[] = {{"VAT", false, false}, {"UPR", false, false}, {"KOR", true, false},
                                   {"ZAL", true, false},  {"KOR_ZAL", true, false}, {"KOR_ROZ", true, false}, {"XYZ", false, true}};
    int i = 90;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.rodzaj);
        ScriptedMessages::instance().clear();
        QString t = xml;
        t.replace(QStringLiteral("<RodzajFaktury>VAT</RodzajFaktury>"),
                  QStringLiteral("<RodzajFaktury>") + QString::fromLatin1(p.rodzaj) + QStringLiteral("</RodzajFaktury>"));
        const QString numer = numerKSEF(++i);
        // each its own supplier number: the earlier ones' documents stand for them alone
        t.replace(QStringLiteral("<P_2>FV2026/02/150</P_2>"), QStringLiteral("<P_2>FV/%1</P_2>").arg(i));
        TFakturaKSEF* f = przyjeta(numer, metadane(numer), t);
        f->SetZAKUP(true);
        // Documents from earlier kinds stay in the store, so the count is compared with its value
        // before this conversion and not with zero.
        const int przed = BazaZakupow()->Count();
        if (p.odmowa) {
            EXPECT_THROW(f->ZapiszJakoDokumentBezEdycji(), std::exception);
            EXPECT_EQ(BazaZakupow()->Count(), przed);
            continue;
        }
        // a question is answered "Nie" by the empty script: nothing is made
        TFaktura* d = f->ZapiszJakoDokumentBezEdycji();
        // A null result means the question was answered no. It is not an error, unlike the
        // exception for an unknown kind.
        EXPECT_EQ(d == nullptr, p.pyta);
        EXPECT_EQ(BazaZakupow()->Count(), przed + (p.pyta ? 0 : 1));
        if (p.pyta) {
            // The same record is converted again with a yes, which also shows that the earlier no
            // left nothing behind to block it.
            ScriptedMessages::instance().answer({true});
            EXPECT_NE(f->ZapiszJakoDokumentBezEdycji(), nullptr);
        }
    }
}

TEST_F(WymianaTest, RemovingLinksAsksAndCanMarkTheDocumentDeleted)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    for (bool usun : {false, true}) {
        SCOPED_TRACE(usun);
        ScriptedMessages::instance().clear();
        const QString numer = numerKSEF(usun ? 101 : 100);
        QString t = xml;
        // The passes use FV/U0 and FV/U1. The first pass leaves its document in the store without
        // the deleted mark, and with a shared supplier number the second conversion could find it
        // as already existing.
        t.replace(QStringLiteral("<P_2>FV2026/02/150</P_2>"), QStringLiteral("<P_2>FV/U%1</P_2>").arg(int(usun)));
        TFakturaKSEF* f = przyjeta(numer, metadane(numer), t);
        f->SetZAKUP(true);
        f->SetIGNOR(false);
        // Set to true on purpose, so that the check after the removal can tell a kept choice from
        // a cleared one.
        f->SetKsiegujBezposrednio(true);
        TFaktura* d = f->ZapiszJakoDokumentBezEdycji();
        ASSERT_NE(d, nullptr);
        EXPECT_THROW(f->UsunPowiazania(usun), std::exception) << "the empty script says no";
        // A refusal arrives as an exception, and the link must still be whole afterwards.
        EXPECT_EQ(f->GetDokumentPowiazany(), d);
        ScriptedMessages::instance().answer({true});
        f->UsunPowiazania(usun);
        EXPECT_FALSE(f->ZAKUP());
        EXPECT_TRUE(f->GUID_FaZakupowej().isEmpty());
        EXPECT_TRUE(f->KsiegujBezposrednio()) << "booking choices stay";
        // With the purchase mark gone the record is unassigned again and would need a new decision
        // before another conversion.
        EXPECT_EQ(f->Dekretacja(), td_);
        EXPECT_TRUE(d->GUID_FakturyKSEF().isEmpty());
        // The document loses its link to the record but keeps the KSeF number, in both passes.
        // Only the deleted mark depends on the argument.
        EXPECT_EQ(d->NumerFakturyKSEF(), numer);
        EXPECT_EQ(d->GetUsuniety(), usun);
    }
}

// The record's totals come from the XML once it is there; a document whose totals differ by a
// grosz from them is built only when the user says so.
TEST_F(WymianaTest, ATotalsDifferenceAfterImportAsksAndNoStopsIt)
{
    const QString numer = numerKSEF(110);
    TMetadaneFaktury m = metadane(numer);
    m.Netto = Currency::fromInt(1);   // the metadata do not count once the XML is there
    QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    TFakturaKSEF* f = przyjeta(numer, m, xml);
    TSumy s;
    f->Sumy(s);
    // Currency units are ten-thousandths: 16676100 is 1667.61, the sum of 1666.66 and 0.95. With
    // VAT of 383.38 the gross comes to 2050.99, which is net plus VAT and not the 2051 stated in
    // P_15.
    EXPECT_EQ(s.Netto, Currency::fromUnits(16676100));
    EXPECT_EQ(s.Vat, Currency::fromUnits(3833800));
    EXPECT_EQ(s.Brutto, Currency::fromUnits(20509900));

    TSumy inne = s;
    // 100 units make one grosz, so the gross becomes 2051.00 while net and VAT stay equal.
    inne.Brutto += Currency::fromUnits(100);
    ScriptedMessages::instance().clear();
    // The result reads as "stop": false lets the import go on. Equal totals return false without
    // asking anything.
    EXPECT_FALSE(TFakturaKSEF::SprawdzKwotyPoImporcie(s, s));
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(TFakturaKSEF::SprawdzKwotyPoImporcie(s, inne)) << "the default answer is No";
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.first().text.contains(QStringLiteral("brutto 2050.99")))
        << ScriptedMessages::instance().shown.first().text.toStdString();
    // With a yes the same difference gives false, so the import may continue.
    ScriptedMessages::instance().answer({true});
    EXPECT_FALSE(TFakturaKSEF::SprawdzKwotyPoImporcie(s, inne));
}

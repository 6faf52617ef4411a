// Metadata read out of an official FA(3) sample, and a record checked against metadata field
// by field: texts without regard to case and separators, dates by day, money exactly.
#include "WymianaFixture.h"

using namespace wymiana;

// One good sample and two bad inputs show the contract of the result: OK decides whether the
// metadata may be used, and Blad only sometimes explains why not.
TEST(KsefMetadaneZXML, TheOfficialSampleGivesItsMetadata)
{
    TMetadaneFakturyRec r;
    TFakturaKSEF::MetadaneZXML(probka(QStringLiteral("FA_3_Przykład_1.xml")), r);
    ASSERT_TRUE(r.OK) << r.Blad.toStdString();
    EXPECT_EQ(r.Metadane.NumerFa, QStringLiteral("FV2026/02/150"));
    EXPECT_EQ(r.Metadane.DataWystawienia, EncodeDateTime(2026, 2, 15));
    EXPECT_EQ(r.Metadane.NipSprzedawcy, kSprzedawca);
    EXPECT_EQ(r.Metadane.IdNabywcy, kNabywca);
    // 1 is the kind for a valid Polish NIP. The test of identifier kinds below covers the others.
    EXPECT_EQ(r.TypIdNabywcy, 1);
    EXPECT_EQ(r.Metadane.Netto, Currency::fromUnits(16676100));    // 1666.66 + 0.95
    EXPECT_EQ(r.Metadane.Vat, Currency::fromUnits(3833800));       // 383.33 + 0.05
    // The gross is P_15 as stated in the invoice. Net plus VAT would give 2050.99, one grosz less.
    EXPECT_EQ(r.Metadane.Brutto, Currency::fromInt(2051));
    EXPECT_EQ(r.Metadane.Waluta, QStringLiteral("PLN"));
    EXPECT_EQ(r.TypFaktury, QStringLiteral("VAT"));
    EXPECT_EQ(r.KodFormularza, QStringLiteral("FA"));
    EXPECT_TRUE(r.Metadane.NumerKSEF.isEmpty()) << "the XML holds no KSeF number";

    // Tags that are never closed make the reading fail with a reason in Blad.
    TMetadaneFakturyRec zly;
    TFakturaKSEF::MetadaneZXML(QStringLiteral("<Faktura><Fa>"), zly);
    EXPECT_FALSE(zly.OK);
    EXPECT_FALSE(zly.Blad.isEmpty());
    // An empty text is not OK either but gives no reason, so a caller must test OK and not rely on
    // Blad being filled.
    TMetadaneFakturyRec pusty;
    TFakturaKSEF::MetadaneZXML(QString(), pusty);
    EXPECT_FALSE(pusty.OK);
    EXPECT_TRUE(pusty.Blad.isEmpty());
}

TEST_F(WymianaTest, ARecordIsCheckedAgainstMetadataFieldByField)
{
    TMetadaneFakturyRec r;
    TFakturaKSEF::MetadaneZXML(probka(QStringLiteral("FA_3_Przykład_1.xml")), r);
    ASSERT_TRUE(r.OK);
    // This record is never put in a store, so the test keeps owning it.
    auto f = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(70)));
    QString uwagi;
    // The record has a KSeF number and the metadata read from XML have none. They still agree
    // because the last argument, false, leaves the KSeF data out of the comparison.
    EXPECT_TRUE(f->SprawdzZgodnosc(r.Metadane, uwagi, false)) << uwagi.toStdString();

    struct Przypadek {
        const char* opis;
        std::function<void(TMetadaneFaktury&)> zmien;
        bool zgodna;
        const char* linia;
    };
    // Dates count in days, so adding 0.75 moves midnight to 18:00 of the same day and still
    // agrees. The net case adds 100 units, one grosz, which turns 1667.61 into 1667.62. Spaces may
    // stand for slashes in the number, but a dash does not match a full stop.
    const Przypadek przypadki[] = {
        {"number without slashes, other case", [](TMetadaneFaktury& m) { m.NumerFa = QStringLiteral("fv2026 02 150"); }, true, ""},
        {"a dash against a full stop", [](TMetadaneFaktury& m) { m.NumerFa = QStringLiteral("FV2026-02.150"); }, false, "numer faktury:"},
        {"same day, other time", [](TMetadaneFaktury& m) { m.DataWystawienia += 0.75; }, true, ""},
        {"a grosz of net", [](TMetadaneFaktury& m) { m.Netto += Currency::fromUnits(100); }, false, "wartość netto: 1667,61 (faktura) vs. 1667,62 (metadane)"},
        {"another buyer", [](TMetadaneFaktury& m) { m.IdNabywcy = QStringLiteral("5260250274"); }, false, "ID Podmiot2:"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A fresh copy for each case, so that just one field differs and the remark can be tied to
        // it.
        TMetadaneFaktury m = r.Metadane;
        p.zmien(m);
        EXPECT_EQ(f->SprawdzZgodnosc(m, uwagi, false), p.zgodna) << uwagi.toStdString();
        // uwagi is shared by all the calls. The matching case that follows a failed one expects it
        // empty, so SprawdzZgodnosc has to clear old remarks itself.
        if (*p.linia == 0)
            EXPECT_TRUE(uwagi.isEmpty()) << uwagi.toStdString();
        else
            EXPECT_TRUE(uwagi.startsWith(QString::fromUtf8(p.linia))) << uwagi.toStdString();
    }
    // With KSeF data asked for: no number on either side is one line.
    auto bez = TFakturaKSEF::CreateZMetadanych(metadane(QString()));
    TMetadaneFaktury wlasne;
    // The record is compared with its own metadata, so no field can differ. The refusal comes
    // solely from the missing number, which the last argument now demands.
    bez->GetMetadane(wlasne);
    EXPECT_FALSE(bez->SprawdzZgodnosc(wlasne, uwagi, true));
    EXPECT_EQ(uwagi, QStringLiteral("Brak wymaganego numeru KSEF"));
}

// The buyer's identifier, first match wins: a valid Polish NIP (its prefix kept), a valid EU
// VAT number, another identifier with its country, or none.
TEST(KsefMetadaneZXML, TheBuyersIdentifierKind)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const QString nip = QStringLiteral("<NIP>1111111111</NIP>");
    // Without this the replacement below could do nothing, and each case would read the sample's
    // own NIP.
    ASSERT_TRUE(xml.contains(nip));
    struct Przypadek {
        const char* opis;
        QString dane;
        int typ;
        QString id;
    };
    // The country code is joined to the number without a separator, as in DE123456789. An EU
    // number that is too short ends as kind 4 with an empty identifier and is not taken for
    // another identifier of kind 3.
    const Przypadek przypadki[] = {
        {"NIP with PL", QStringLiteral("<NIP>PL1111111111</NIP>"), 1, QStringLiteral("PL1111111111")},
        {"EU VAT number", QStringLiteral("<KodUE>DE</KodUE><NrVatUE>123456789</NrVatUE>"), 2, QStringLiteral("DE123456789")},
        {"EU number too short", QStringLiteral("<KodUE>DE</KodUE><NrVatUE>12</NrVatUE>"), 4, QString()},
        {"other identifier", QStringLiteral("<KodKraju>US</KodKraju><NrID>98-7654321</NrID>"), 3, QStringLiteral("US98-7654321")},
        {"none", QStringLiteral("<BrakID>1</BrakID>"), 4, QString()},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QString t = xml;
        t.replace(nip, p.dane);
        TMetadaneFakturyRec r;
        TFakturaKSEF::MetadaneZXML(t, r);
        ASSERT_TRUE(r.OK) << r.Blad.toStdString();
        EXPECT_EQ(r.TypIdNabywcy, p.typ);
        // The kind is held both in the result and in the metadata inside it, and the two have to
        // agree.
        EXPECT_EQ(r.Metadane.TypIdNabywcy, p.typ);
        EXPECT_EQ(r.Metadane.IdNabywcy.toStdString(), p.id.toStdString());
    }
}

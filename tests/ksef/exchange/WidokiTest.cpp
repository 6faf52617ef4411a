// The KSeF invoice record's XML file in the identity folder (read once, an unreadable one moved
// aside after asking, an older record's text moved out), its texts (decree, booking plan,
// metadata, link and remarks), index entry and filter, its views through the KSeF windows'
// hooks and the conversion that opens the document's editor.
#include "AwariePlikow.h"
#include "WymianaFixture.h"

#include "core/woxIndeks.h"
#include "core/woxDaty.h"
#include "core/woxIni.h"
#include "platform/CodePages.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

using namespace wymiana;

namespace {

// The identity folder of the case, the KSeF windows' hooks and the purchase editor, each left
// as the case found it.
class WidokiTest : public WymianaTest {
protected:
    void SetUp() override
    {
        WymianaTest::SetUp();
        IdentityHooks.IdentityFolder = [f = folder] { return f; };
        pokazObiekt = WspolneUslugi().PokazObiekt;
    }
    void TearDown() override
    {
        IdentityHooks.IdentityFolder = nullptr;
        FakturaKSEFHooks = TFakturaKSEFHooks();
        ZakupyKosztyHooks.OknoZakupu = nullptr;
        WspolneUslugi().PokazObiekt = pokazObiekt;
        WymianaTest::TearDown();
    }

    std::function<bool(TWoxCommonObject&)> pokazObiekt;

    TFakturaKSEF* wSklepie(const QString& numer, const QString& xml = probka(QStringLiteral("FA_3_Przykład_1.xml")))
    {
        auto* f = TFakturaKSEF::CreateZMetadanych(metadane(numer)).release();
        BazaFakturKSEF()->DodajObiekt(f, true);
        if (!xml.isEmpty())
            EXPECT_TRUE(f->ZapiszXML(xml));
        return f;
    }

    static QString pokazane()
    {
        QString t;
        for (const auto& r : ScriptedMessages::instance().shown)
            t += r.text + QLatin1Char('\n');
        return t;
    }
};

} // namespace

TEST_F(WidokiTest, TheXmlFileLivesInTheIdentityFolderByPartyAndMonth)
{
    const QString numer = numerKSEF(100);
    TFakturaKSEF* f = wSklepie(numer);
    EXPECT_EQ(QDir::cleanPath(f->PlikXmlTejFaktury()),
              QDir::cleanPath(folder + QStringLiteral("KSEF/Podmiot2/2026-02/") + numer + QStringLiteral(".xml")));
    EXPECT_TRUE(QFileInfo::exists(f->PlikXmlTejFaktury()));
    // A pasted number that climbs out names no file at all.
    auto obcy = TFakturaKSEF::CreateZMetadanych(metadane(QStringLiteral("../x")));
    EXPECT_TRUE(obcy->PlikXmlTejFaktury().isEmpty());
    EXPECT_FALSE(obcy->ZapiszXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("KSEF/Podmiot2/x.xml")));
}

// A file that is no FA(3) invoice: the user is asked once per reading; "yes" moves it aside
// under a name no number leads to, "no" leaves it; either way the record has no XML.
TEST_F(WidokiTest, AnUnreadableFileIsMovedAsideOnlyWhenTheUserSaysSo)
{
    for (const bool ukryj : {false, true}) {
        SCOPED_TRACE(ukryj);
        const QString numer = numerKSEF(ukryj ? 111 : 110);
        TFakturaKSEF* f = wSklepie(numer, QString());
        const QString plik = f->PlikXmlTejFaktury();
        QDir().mkpath(QFileInfo(plik).absolutePath());
        QFile zly(plik);
        ASSERT_TRUE(zly.open(QIODevice::WriteOnly));
        zly.write("<html>nie faktura</html>");
        zly.close();
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({ukryj});
        EXPECT_FALSE(f->JestXML());
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
        EXPECT_TRUE(pokazane().startsWith(QStringLiteral("Plik faktury ") + numer + QStringLiteral(" istnieje, ale nie można go odczytać.")))
            << pokazane().toStdString();
        EXPECT_EQ(QFileInfo::exists(plik), !ukryj);
        const QStringList obok = QDir(QFileInfo(plik).absolutePath()).entryList({numer + QStringLiteral(".xml_*.xml")}, QDir::Files);
        EXPECT_EQ(obok.size(), ukryj ? 1 : 0) << obok.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(f->Dekretacja(), td_);
    }
}

// An older record carries its XML inside: the first reading writes it to the missing file and
// keeps the text; a faulty text is dropped (the record forgets it) without a box.
TEST_F(WidokiTest, AnOlderRecordsXmlMovesIntoItsFileAndAFaultyOneIsDropped)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const QString numer = numerKSEF(120);
    TFakturaKSEF* f = wSklepie(numer, QString());
    f->Set_fakturaXML(xml);
    const QString plik = f->PlikXmlTejFaktury();
    ASSERT_FALSE(QFileInfo::exists(plik));
    EXPECT_EQ(f->TekstXML(), xml);
    ASSERT_TRUE(QFileInfo::exists(plik));
    QFile p(plik);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(p.readAll()), xml);
    EXPECT_EQ(f->_fakturaXML(), xml) << "moving out does not clear the record's text";

    TFakturaKSEF* zly = wSklepie(numerKSEF(121), QString());
    zly->Set_fakturaXML(QStringLiteral("<Faktura><Fa>"));
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(zly->JestXML());
    EXPECT_TRUE(zly->_fakturaXML().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(zly->PlikXmlTejFaktury()));
    EXPECT_FALSE(pokazane().contains(QStringLiteral("XML"))) << pokazane().toStdString();
}

TEST_F(WidokiTest, DecreeAndBookingPlanInWords)
{
    const QString numer = numerKSEF(130);
    TFakturaKSEF* f = wSklepie(numer);
    EXPECT_EQ(f->OpisDekretacji(), QStringLiteral("?"));
    f->SetZAKUP(true);
    f->SetKsiegZakupu(kzZwyklyZakup);   // "pełne odliczenie VAT": cut at a word break
    EXPECT_EQ(f->OpisDekretacji(), QStringLiteral("zakup » pełne odliczenie…"));
    f->SetZAKUP(false);
    f->SetKOSZT(true);
    f->SetKsiegZakupu(kzBrutto);
    EXPECT_EQ(f->OpisDekretacji(), QStringLiteral("koszt » bez odliczenia…"));
    f->SetKsiegujBezposrednio(true);
    f->SetOpisZdarzenia(QStringLiteral("paliwo"));
    EXPECT_EQ(f->OpisDekretacji(), QStringLiteral("koszt » bez odliczenia… · paliwo"));
    f->SetIGNOR(true);
    EXPECT_EQ(f->OpisDekretacji(), QStringLiteral("IGNOR · paliwo"));

    f->SetKsiegKsiazka(rkPozostaleWydatki);
    f->SetKsiegVAT(1);
    EXPECT_EQ(f->PlanKsiegowaniaPIT(), QStringLiteral("pozostałe wydatki"));
    EXPECT_EQ(f->PlanKsiegowaniaVAT(), NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(1)));
    f->SetInnaDataDoPIT(EncodeDateTime(2026, 3, 1));
    f->SetInnaDataDoVAT(EncodeDateTime(2026, 3, 5));
    EXPECT_EQ(f->PlanKsiegowaniaPIT(), QStringLiteral("pozostałe wydatki (1-03-2026)"));
    EXPECT_EQ(f->PlanKsiegowaniaVAT(), NazwaKsiegowaniaVAT7(TKsiegowanieVAT7(1)) + QStringLiteral(" (5-03-2026)"));
}

// The index entry and the other party follow the side the own company stands on.
TEST_F(WidokiTest, IndexEntryAndFilterShowTheOtherParty)
{
    struct Przypadek {
        QString wlasnyNIP;
        QString nip, nazwa;
    };
    const Przypadek przypadki[] = {
        {kNabywca, kSprzedawca, QStringLiteral("ABC AGD sp. z o. o.")},        // received: the seller
        {kSprzedawca, kNabywca, QStringLiteral("F.H.U. Jan Kowalski")},        // own: the buyer
    };
    int i = 140;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wlasnyNIP.toStdString());
        DomyslnyUzytkownik()->Dane()->SetNIP(p.wlasnyNIP);
        auto f = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(++i)));
        TIndeks* ix = f->GetIndeks();
        EXPECT_EQ(ix->Numer, f->NumerKSEF());
        EXPECT_EQ(ix->Tytul, QStringLiteral("FV2026/02/150"));
        EXPECT_EQ(ix->Data, EncodeDateTime(2026, 2, 16, 9));
        EXPECT_EQ(ix->Kwota, Currency::fromInt(2051));
        EXPECT_EQ(ix->NIPklienta(), p.nip);
        EXPECT_EQ(ix->NazwaKlienta(), p.nazwa);
        TDaneKontrahentaKSEF d;
        f->DaneKontrahenta(d);
        EXPECT_EQ(d.Id, p.nip);
        EXPECT_EQ(d.Nazwa, p.nazwa);
        EXPECT_TRUE(d.Inne.isEmpty());
    }
    auto f = TFakturaKSEF::CreateZMetadanych(metadane(numerKSEF(150)));
    f->SetOpisZdarzenia(QStringLiteral("serwis klimatyzacji"));
    struct Filtr {
        const char* zapytanie;
        bool pasuje;
    };
    for (const Filtr& z : {Filtr{"", true}, Filtr{"agd kowalski", true}, Filtr{"\"Jan Kowalski\" pln", true}, Filtr{"klimatyzacji 9999999999", true},
                           Filtr{"agd nowak", false}, Filtr{"EUR", false}}) {
        SCOPED_TRACE(z.zapytanie);
        EXPECT_EQ(f->PasujeDoFiltra(QString::fromUtf8(z.zapytanie)), z.pasuje);
    }
}

TEST_F(WidokiTest, DateOfSaleComesFromP6OrTheEndOfThePeriod)
{
    struct Przypadek {
        QString xml;
        TDateTime data;
    };
    const Przypadek przypadki[] = {
        {probka(QStringLiteral("FA_3_Przykład_1.xml")), EncodeDateTime(2026, 1, 27)},
        {probka(QStringLiteral("FA_3_Przykład_25.xml")), EncodeDateTime(2026, 2, 28)},
        {QString(), 0},
        {QStringLiteral("<Faktura><Fa>"), 0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.xml.left(60).toStdString());
        EXPECT_EQ(TFakturaKSEF::DataSprzedazyZXML(p.xml), p.data);
    }
}

TEST_F(WidokiTest, MetadataDescribedForQuestionsAndNotes)
{
    TMetadaneFaktury m = metadane(QString());
    m.Sprzedawca = QString(100, QLatin1Char('x')) + QStringLiteral(" ") + QString(30, QLatin1Char('y'));   // cut at the blank
    const QString bez = TFakturaKSEF::OpisMetadanych(m, false);
    EXPECT_EQ(bez.toStdString(), QString(QStringLiteral("\r\nFaktura FA typ Vat numer FV2026/02/150 z 15-02-2026\r\nWystawca: [9999999999] ") + QString(100, QLatin1Char('x'))
                       + QStringLiteral("…\r\nNabywca: [1111111111] F.H.U. Jan Kowalski\r\nWartość netto: 1667.61 PLN\r\nWartość brutto: 2051 PLN")).toStdString());
    const QString z = TFakturaKSEF::OpisMetadanych(m, true);
    EXPECT_TRUE(z.startsWith(QStringLiteral("Numer KSEF brak z 16-02-2026 09:00"))) << z.toStdString();
    EXPECT_TRUE(z.endsWith(bez)) << z.toStdString();
}

// A record made from metadata and its XML keeps the XML, whether it comes as text or as the
// bytes of a file in Windows-1250; the metadata read out of such bytes keep the Polish letters.
TEST_F(WidokiTest, ARecordFromMetadataAndXmlInEitherForm)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const QString numer = numerKSEF(160);
    auto zTekstu = TFakturaKSEF::CreateZXML(metadane(numer), xml);
    EXPECT_EQ(zTekstu->_fakturaXML(), xml);
    EXPECT_EQ(zTekstu->NumerKSEF(), numer);

    QString polski = xml;
    polski.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"windows-1250\""));
    polski.replace(QStringLiteral("F.H.U. Jan Kowalski"), QStringLiteral("Zakład Łódź-Śródmieście"));
    const QByteArray bajty = platform::encode(polski, platform::CodePage::Windows1250);
    ASSERT_FALSE(bajty.isEmpty());
    ASSERT_FALSE(bajty.contains(QByteArray("Łódź")));   // really another encoding than UTF-8

    TMetadaneFakturyRec r;
    TFakturaKSEF::MetadaneZTekstuXML(bajty, r);
    ASSERT_TRUE(r.OK) << r.Blad.toStdString();
    EXPECT_EQ(r.Metadane.Nabywca, QStringLiteral("Zakład Łódź-Śródmieście"));
    EXPECT_EQ(r.Metadane.Brutto, Currency::fromInt(2051));
    EXPECT_EQ(r.Metadane.KodFormularza, QStringLiteral("FA"));

    auto zBajtow = TFakturaKSEF::CreateZXML(metadane(numerKSEF(161)), bajty);
    EXPECT_TRUE(zBajtow->_fakturaXML().contains(QStringLiteral("Zakład Łódź-Śródmieście")));
    TMetadaneFakturyRec zRekordu;
    TFakturaKSEF::MetadaneZXML(zBajtow->_fakturaXML(), zRekordu);
    EXPECT_EQ(zRekordu.Metadane.Nabywca, QStringLiteral("Zakład Łódź-Śródmieście"));

    for (const QByteArray& zle : {QByteArray("<Faktura><Fa>"), QByteArray("<inny xmlns=\"urn:x\"/>")}) {
        SCOPED_TRACE(zle.toStdString());
        TFakturaKSEF::MetadaneZTekstuXML(zle, r);
        EXPECT_FALSE(r.OK);
        EXPECT_FALSE(r.Blad.isEmpty());
    }
    TFakturaKSEF::MetadaneZTekstuXML(QByteArray(), r);
    EXPECT_FALSE(r.OK);
    EXPECT_TRUE(r.Blad.isEmpty());
}

TEST_F(WidokiTest, ViewsGoThroughTheWindowsHooksOrSayWhyNot)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const QString numer = numerKSEF(170);
    TFakturaKSEF* f = wSklepie(numer);
    QString wXml;
    TMetadaneFaktury wMeta;
    TFakturaKSEF* wRekord = nullptr;
    FakturaKSEFHooks.PokazXML = [&](const QString& x) { wXml = x; };
    FakturaKSEFHooks.PokazWizualizacje = [&](const TMetadaneFaktury& m, const QString& x, TFakturaKSEF* r) {
        wMeta = m;
        wXml = x;
        wRekord = r;
    };
    f->PokazXML();
    EXPECT_EQ(wXml, xml);
    wXml.clear();
    f->PokazWizualizacje();
    EXPECT_EQ(wXml, xml);
    EXPECT_EQ(wMeta.NumerKSEF, numer);
    EXPECT_EQ(wRekord, f);
    EXPECT_FALSE(TFakturaKSEF::PokazXMLDokumentu(QString()));

    // Without XML both views stop with their own words.
    TFakturaKSEF* pusty = wSklepie(numerKSEF(171), QString());
    struct Widok {
        std::function<void()> pokaz;
        const char* poczatek;
    };
    const Widok widoki[] = {
        {[pusty] { pusty->PokazXML(); }, "Wyświetlenie XML faktury KSEF"},
        {[pusty] { pusty->PokazWizualizacje(); }, "Wizualizacja faktury KSEF"},
    };
    for (const Widok& w : widoki) {
        SCOPED_TRACE(w.poczatek);
        ScriptedMessages::instance().clear();
        EXPECT_THROW(w.pokaz(), std::exception);
        EXPECT_TRUE(pokazane().startsWith(QString::fromUtf8(w.poczatek) + QLatin1Char(' ') + pusty->NumerKSEF())) << pokazane().toStdString();
    }
}

// The conversion asks first, opens the document's editor and links only what the editor saved.
TEST_F(WidokiTest, ConversionOpensTheEditorAndLinksOnlyASavedDocument)
{
    struct Przypadek {
        bool tak;          // the answer to the question
        bool zapisz;       // the editor's answer
        bool wynik;
        int edycji;
    };
    const Przypadek przypadki[] = {{false, true, false, 0}, {true, false, false, 1}, {true, true, true, 1}};
    int i = 180;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.tak << p.zapisz);
        TFakturaKSEF* f = wSklepie(numerKSEF(++i));
        f->SetZAKUP(true);
        int edycji = 0;
        ZakupyKosztyHooks.OknoZakupu = [&](TFaZakupowa& z) {
            ++edycji;
            EXPECT_EQ(z.NumerFakturyKSEF(), f->NumerKSEF()) << "the editor sees the imported document";
            return p.zapisz;
        };
        const int przed = BazaZakupow()->Count();
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({p.tak});
        EXPECT_EQ(f->ZapiszJakoDokument(), p.wynik);
        EXPECT_EQ(edycji, p.edycji);
        EXPECT_TRUE(pokazane().startsWith(QStringLiteral("Czy chcesz zapisać tę fakturę KSEF do zakupów?"))) << pokazane().toStdString();
        EXPECT_EQ(BazaZakupow()->Count(), przed + (p.wynik ? 1 : 0));
        EXPECT_EQ(f->GUID_FaZakupowej().isEmpty(), !p.wynik);
        if (p.wynik) {
            TFaktura* d = f->GetDokumentPowiazany();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->GUID_FakturyKSEF(), f->sGUID());
        }
    }
}

// A received invoice saved as a purchase document is one unit with the record's link to it: the
// purchases' file takes the document and the records' file refuses the link (a file-size limit
// the larger records' file is at). The user is told once, no purchase stays (in the files or in
// the program's list); after a restart the record is unlinked, and converting it again makes
// one purchase.
TEST_F(WidokiTest, ConversionTheRecordsFileRefusesKeepsNoDocumentAndIsDoneOnceAgain)
{
    TFakturaKSEF* f = wSklepie(numerKSEF(195));
    f->SetZAKUP(true);
    const QString guid = f->sGUID();
    // a year of records: the records' file is the larger one
    QString rok;
    quint32 x = 7;
    while (rok.size() < 2000000) {
        x = x * 1103515245u + 12345u;
        rok += QChar(u'a' + int((x >> 16) % 26));
    }
    wSklepie(numerKSEF(196))->Set_fakturaXML(rok);
    ASSERT_TRUE(BazaZakupow()->ZapiszPlik(true, true)) << "the purchases' file exists, so a document is appended";
    const QString plikZakupow = BazaZakupow()->Plik();
    const QString plikRekordow = BazaFakturKSEF()->Plik();
    const QByteArray zakupyPrzed = BajtyPliku(plikZakupow);
    const QByteArray rekordyPrzed = BajtyPliku(plikRekordow);
    ASSERT_GT(rekordyPrzed.size(), 1000000);
    ZakupyKosztyHooks.OknoZakupu = [](TFaZakupowa&) { return true; };
    const int przed = BazaZakupow()->Count();
    ScriptedMessages::instance().clear();
    {
        LimitRozmiaruPlikow limit(rekordyPrzed.size());
        ASSERT_TRUE(limit.ustawiony());
        ScriptedMessages::instance().answer({true});
        EXPECT_FALSE(f->ZapiszJakoDokument());
    }
    EXPECT_EQ(pokazane().count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane().toStdString();
    EXPECT_TRUE(pokazane().contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane().toStdString();
    EXPECT_EQ(BajtyPliku(plikZakupow), zakupyPrzed);
    EXPECT_EQ(BajtyPliku(plikRekordow), rekordyPrzed);
    EXPECT_EQ(BazaZakupow()->Count(), przed);

    // after a restart: the files read by stores of their own
    const auto zPliku = [](const QString& plik) {
        std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
        b->SetPlik(plik);
        b->WczytajJesliTrzeba();
        return b;
    };
    EXPECT_EQ(zPliku(plikZakupow)->Count(), przed);
    {
        const auto rekordy = zPliku(plikRekordow);
        auto* r = dynamic_cast<TFakturaKSEF*>(rekordy->ZnajdzWgGUIDW(guid, nullptr, false));
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->GUID_FaZakupowej().isEmpty());
    }

    f = dynamic_cast<TFakturaKSEF*>(BazaFakturKSEF()->ZnajdzWgGUID(guid));
    ASSERT_NE(f, nullptr) << "the record as stored";
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(f->ZapiszJakoDokument()) << pokazane().toStdString();
    EXPECT_EQ(zPliku(plikZakupow)->Count(), przed + 1) << "one purchase";
    const auto rekordy = zPliku(plikRekordow);
    auto* r = dynamic_cast<TFakturaKSEF*>(rekordy->ZnajdzWgGUIDW(guid, nullptr, false));
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->GUID_FaZakupowej().isEmpty());
}

TEST_F(WidokiTest, AnOwnInvoiceGoesThroughTheSalesEditorHook)
{
    DomyslnyUzytkownik()->Dane()->SetNIP(kSprzedawca);
    TFakturaKSEF* f = wSklepie(numerKSEF(190));
    ASSERT_EQ(f->Dekretacja(), tdSprzedaz);
    int edycji = 0;
    FakturaKSEFHooks.EdytorFakturySprzedazy = [&](TFaktura& d) {
        ++edycji;
        EXPECT_EQ(d.Numer(), QStringLiteral("FV2026/02/150"));
        return true;
    };
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(f->ZapiszJakoDokument());
    EXPECT_EQ(edycji, 1);
    EXPECT_TRUE(pokazane().contains(QStringLiteral("Czy chcesz zapisać tę fakturę KSEF w swoich fakturach sprzedaży?")))
        << pokazane().toStdString();
    TFaktura* d = f->GetDokumentPowiazany();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(BazaFaktur()->IndexOf(d) >= 0, true);
    EXPECT_EQ(f->GUID_FaSprzedazy(), d->sGUID());
}

// The link in words, and the remarks on where the linked document departs from the record.
TEST_F(WidokiTest, LinkDescriptionAndRemarks)
{
    TFakturaKSEF* f = wSklepie(numerKSEF(200));
    EXPECT_EQ(f->OpisPowiazania(), QStringLiteral("Brak powiązania"));
    EXPECT_TRUE(f->UwagiPowiazania().isEmpty());
    f->SetZAKUP(true);
    TFaktura* d = f->ZapiszJakoDokumentBezEdycji();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(f->OpisPowiazania().contains(d->Numer().isEmpty() ? d->GetNazwaDokumentu() : d->Numer())) << f->OpisPowiazania().toStdString();
    EXPECT_TRUE(f->OpisPowiazania().contains(QStringLiteral("brutto"))) << f->OpisPowiazania().toStdString();
    // The supplier dated the invoice the day before KSeF gave its number; received that day.
    EXPECT_EQ(f->UwagiPowiazania(), QStringLiteral("data dokumentu (15-02-2026) inna niż data numeru KSEF 16-02-2026"));
    d->SetNumerFakturyKSEF(numerKSEF(201));
    EXPECT_TRUE(f->UwagiPowiazania().endsWith(QStringLiteral("\r\nniezgodność numeru KSEF dokumentu powiązanego!"))) << f->UwagiPowiazania().toStdString();
    f->SetIGNOR(true);
    EXPECT_EQ(f->UwagiPowiazania(), QStringLiteral("Usuń powiązanie!"));
}

TEST_F(WidokiTest, SalesRemarksAllowTwoDaysBetweenIssueAndKsefNumber)
{
    DomyslnyUzytkownik()->Dane()->SetNIP(kSprzedawca);
    TFakturaKSEF* f = wSklepie(numerKSEF(210));
    TFaktura* d = f->ZapiszJakoDokumentBezEdycji();
    ASSERT_NE(d, nullptr);
    // The amounts as the document has them, so that only the dates make remarks.
    f->SetNetto(d->Netto());
    f->SetBrutto(d->Brutto());
    struct Przypadek {
        int dni;
        bool uwaga;
    };
    for (const Przypadek& p : {Przypadek{0, false}, Przypadek{2, false}, Przypadek{-2, false}, Przypadek{3, true}, Przypadek{-3, true}}) {
        SCOPED_TRACE(p.dni);
        f->SetDateTime(2, d->DataWystawienia() + p.dni + 0.9);   // the time of day does not count
        EXPECT_EQ(f->UwagiPowiazania().toStdString(),
                  p.uwaga ? QStringLiteral("data dokumentu (15-02-2026) inna niż data numeru KSEF %1").arg(DateTimeText(0, f->DataNadaniaNumeru())).toStdString()
                          : std::string());
    }
    f->SetDateTime(2, d->DataWystawienia());
    f->SetNetto(f->Netto() + Currency::fromUnits(12500));
    EXPECT_EQ(f->UwagiPowiazania().toStdString(), "netto różne o -1.25 PLN");
}

// Lists, prints and the property grid read the computed values by name like the stored ones.
TEST_F(WidokiTest, ComputedValuesArePublishedByName)
{
    TFakturaKSEF* f = wSklepie(numerKSEF(220));
    f->SetKOSZT(true);
    f->SetKsiegujBezposrednio(true);
    f->SetKsiegZakupu(kzZakup50procVAT);
    struct Wlasciwosc {
        const char* nazwa;
        QString wartosc;
    };
    const Wlasciwosc wlasciwosci[] = {
        {"OpisDekretacji", f->OpisDekretacji()},
        {"NazwaKontrahenta", QStringLiteral("ABC AGD sp. z o. o.")},
        {"NIPkontrahenta", kSprzedawca},
        {"PlikXmlTejFaktury", f->PlikXmlTejFaktury()},
        {"KrotkiOpis", f->KrotkiOpis()},
    };
    for (const Wlasciwosc& w : wlasciwosci) {
        SCOPED_TRACE(w.nazwa);
        EXPECT_FALSE(w.wartosc.isEmpty());
        EXPECT_EQ(f->GetPropValueText(QString::fromLatin1(w.nazwa)).toStdString(), w.wartosc.toStdString());
    }
    EXPECT_NE(f->GetPropValueText(QStringLiteral("KwotaDoVAT")), f->GetPropValueText(QStringLiteral("KwotaNKUP")));
    EXPECT_FALSE(f->GetPropValueText(QStringLiteral("KwotaDoPIT")).isEmpty());
}

// Without a linked document the link view builds the document the conversion would make,
// shows it and keeps nothing; a record without a usable decree is refused.
TEST_F(WidokiTest, ShowingTheLinkBuildsAndDropsTheDocumentWhenNoneIsLinked)
{
    TFakturaKSEF* f = wSklepie(numerKSEF(230));
    QString pokazanaKlasa;
    WspolneUslugi().PokazObiekt = [&](TWoxCommonObject& o) {
        pokazanaKlasa = o.ClassName();
        return true;
    };
    EXPECT_THROW(f->PokazPowiazanie(), std::exception) << "no decree yet";
    EXPECT_TRUE(pokazanaKlasa.isEmpty());
    f->SetKOSZT(true);
    f->PokazPowiazanie();
    EXPECT_EQ(pokazanaKlasa, QStringLiteral("TFaKosztowa"));
    EXPECT_EQ(BazaKosztow()->Count(), 0);
    EXPECT_TRUE(f->GUID_FaKosztowej().isEmpty());

    TWynikImportuFakturyKSEF w;
    EXPECT_THROW(TFakturaKSEF::UtworzDokumentZXML(tdZakup, QString(), w, 0, QString()), EAbort);
    auto d = TFakturaKSEF::UtworzDokumentZXML(tdZakup, probka(QStringLiteral("FA_3_Przykład_1.xml")), w, EncodeDateTime(2026, 2, 16), f->NumerKSEF());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ClassName(), QStringLiteral("TFaktura"));
    EXPECT_TRUE(d->GUID_FakturyKSEF().isEmpty());
    EXPECT_EQ(d->NumerFakturyKSEF(), f->NumerKSEF());
}

// A row of KSeF's answer keeps its type, form code, hashes and marks on the way into a record,
// and a record agrees with its own metadata; an unknown buyer identifier type reads as 0.
TEST_F(WidokiTest, AnAnswerRowReachesTheRecordWhole)
{
    const QString numer = numerKSEF(240);
    TMetaFaktury lista;
    lista.WczytajOdpowiedz({QStringLiteral("invoices/#=2"), QStringLiteral("invoices/0/ksefNumber=") + numer,
                            QStringLiteral("invoices/0/invoiceNumber=FV/1"), QStringLiteral("invoices/0/seller/nip=") + kSprzedawca,
                            QStringLiteral("invoices/0/buyer/identifier/type=Nip"), QStringLiteral("invoices/0/buyer/identifier/value=") + kNabywca,
                            QStringLiteral("invoices/0/currency=PLN"), QStringLiteral("invoices/0/invoicingMode=Online"),
                            QStringLiteral("invoices/0/invoiceType=Kor"), QStringLiteral("invoices/0/formCode/systemCode=FA (3)"),
                            QStringLiteral("invoices/0/formCode/schemaVersion=1-0E"), QStringLiteral("invoices/0/formCode/value=FA"),
                            QStringLiteral("invoices/0/invoiceHash=aGFzaA=="), QStringLiteral("invoices/0/hashOfCorrectedInvoice=a29y"),
                            QStringLiteral("invoices/0/isSelfInvoicing=true"), QStringLiteral("invoices/0/hasAttachment=true"),
                            QStringLiteral("invoices/1/buyer/identifier/type=Pesel"), QStringLiteral("invoices/1/invoicingMode=Offline")});
    ASSERT_EQ(lista.Ile(), 2);
    TMetadaneFaktury m;
    lista.Wiersz(0)->GetMetadane(m);
    EXPECT_EQ(m.TypIdNabywcy, 1);
    EXPECT_EQ(m.TrybFakturowania, 1);
    EXPECT_EQ(m.KodSystemowy, QStringLiteral("FA (3)"));
    EXPECT_EQ(m.WersjaSchemy, QStringLiteral("1-0E"));
    auto f = TFakturaKSEF::CreateZMetadanych(m);
    EXPECT_EQ(f->typFaktury(), QStringLiteral("Kor"));
    EXPECT_EQ(f->schema(), QStringLiteral("FA"));
    EXPECT_EQ(f->GetString(13), QStringLiteral("aGFzaA=="));
    EXPECT_EQ(f->GetString(14), QStringLiteral("a29y"));
    EXPECT_TRUE(f->GetBoolean1(1)) << "sent online";
    EXPECT_TRUE(f->GetBoolean1(2)) << "self-invoicing";
    EXPECT_TRUE(f->GetBoolean1(3)) << "attachment";
    TMetadaneFaktury wlasne;
    f->GetMetadane(wlasne);
    QString uwagi;
    EXPECT_TRUE(f->SprawdzZgodnosc(wlasne, uwagi, true)) << uwagi.toStdString();
    EXPECT_TRUE(f->SprawdzZgodnosc(m, uwagi, true)) << uwagi.toStdString();

    lista.Wiersz(1)->GetMetadane(m);
    EXPECT_EQ(m.TypIdNabywcy, 0);
    EXPECT_EQ(m.TrybFakturowania, 2);
}

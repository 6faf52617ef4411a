// The FA(3) writer and its section builders: fixture documents of every kind written and valid
// by both validators, the order of the sections, the builders' refusals in their own words,
// and the rules of parties, lines, sums, annotations and payment.
#include "FakturyKsefFixture.h"
#include "core/WoxFiles.h"
#include "core/woxKwoty.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxKorektyFaktur.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "registers/algoKSEF.h"
#include "registers/woxBanki.h"
#include "store/woxBazaX1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using PisarzFA3 = FakturyKsefTest;

// A valid KSeF number of the seller for a day: NIP, date, twelve characters, CRC-8 in hex.
QString numerKsefTestowy()
{
    // The checksum is computed over these 32 characters, without the dash that joins it to them.
    const QString bez = QStringLiteral("5261040828-20260610-0A1B2C3D4E5F");
    // The checksum is padded to two hex digits and put in upper case, so a value of 10 is written
    // 0A. The whole number is 35 characters long.
    return bez + u'-' + QStringLiteral("%1").arg(CRC8KSEF(bez.toLatin1()), 2, 16, QLatin1Char('0')).toUpper();
}

// Turns an invoice and one of its lines into a correction. The quantity and price before are given
// by the caller, while the line's present values stay as the state after.
void korekta(TFaktura& d, TTowar& t, const char* iloscPrzed, const char* cenaPrzed)
{
    d.SetKorekta(true);
    d.SetNumerKorygowany(QStringLiteral("FV/7/2026"));
    d.SetDataFakturyKorygowanej(EncodeDateTime(2026, 6, 10));
    d.SetOpisZdarzenia(QStringLiteral("Zwrot części towaru"));
    t.SetIloscPrzedKorekta(KwotaKsef(iloscPrzed));
    t.SetCenaPrzedKorekta(KwotaKsef(cenaPrzed));
    // The rate before is copied from the line's present rate, so a test that corrects the rate
    // must set its own value after calling this helper.
    t.SetStawkaVATPrzedKorekta(t.StawkaVAT());
}

// Each case starts from the fixture's invoice of the given class, changes it through a lambda and
// has it written by XMLKSEF. The result is validated, and then the few elements that depend on the
// kind of document are compared.
TEST_F(PisarzFA3, FixtureDocumentsOfEveryKindAreValid)
{
    // The document class and the lambda together decide the kind: the same class gives ZAL, ROZ or
    // KOR_ROZ depending on what is set on it.
    struct Case {
        const char* nazwa;
        const TwoxClass* klasa;
        std::function<void(PisarzFA3&, TFaktura&)> przygotuj;
        const char* rodzaj;
        const char* kodWaluty;
        bool nrKsef;  // the corrected invoice's KSeF number is written
    };
    const Case cases[] = {
        {"VAT", &TFaktura::StaticClass(),
         [](PisarzFA3& f, TFaktura& d) {
             // Three rates in one document. The third line has rate 0 and says with its identifier
             // "zw" that it is exempt, because the number alone would not tell which kind of zero
             // is meant.
             f.linia(d, "2", "100", "23");
             f.linia(d, "1", "50", "8");
             f.linia(d, "1", "10", "0", "zw");
             d.SetZwolnienie_Ustawa(QStringLiteral("art. 43 ust. 1 pkt 37"));
             d.SetFormaPlatnosci(QStringLiteral("przelew"));
             d.SetTerminPlatnosci(EncodeDateTime(2026, 6, 29));
             d.Sprzedawca()->SetKonto(QStringLiteral("61109010140000071219812874"));
             d.Sprzedawca()->SetKRS(QStringLiteral("0000123456"));
             d.SetStopkaFaktury(QStringLiteral("Dziękujemy za zakupy"));
             d.SetNumerUmowy(QStringLiteral("U/1/2026"));
         },
         "VAT", "PLN", false},
        {"KOR z numerem KSeF", &TFaktura::StaticClass(),
         [](PisarzFA3& f, TFaktura& d) {
             TTowar* t = f.linia(d, "1", "100", "23");
             // The quantity goes from 3 to 1 at an unchanged price of 100.
             korekta(d, *t, "3", "100");
             d.SetKorygowanyNumerKSEF(numerKsefTestowy());
             d.Settryb2korZwrotDoZera(true);
         },
         "KOR", "PLN", true},
        {"KOR z błędnym numerem KSeF", &TFaktura::StaticClass(),
         [](PisarzFA3& f, TFaktura& d) {
             TTowar* t = f.linia(d, "1", "100", "23");
             korekta(d, *t, "3", "100");
             // Keeps the first 33 characters, which are the 32 checked ones and the dash, and
             // replaces the checksum with 00. The correction is still written without a message,
             // only marked as having no KSeF number.
             d.SetKorygowanyNumerKSEF(numerKsefTestowy().left(33) + QStringLiteral("00"));
         },
         "KOR", "PLN", false},
        {"ZAL", &TFaZaliczkowa::StaticClass(), [](PisarzFA3& f, TFaktura& d) { f.linia(d, "1", "1230", "23"); }, "ZAL",
         "PLN", false},
        {"ROZ", &TFaZaliczkowa::StaticClass(),
         [](PisarzFA3& f, TFaktura& d) {
             // This flag alone makes the difference between ZAL in the case above and ROZ here.
             d.SetZamykajacaZaliczki(true);
             f.linia(d, "1", "2460", "23");
         },
         "ROZ", "PLN", false},
        {"KOR_ROZ", &TFaZaliczkowa::StaticClass(),
         [](PisarzFA3& f, TFaktura& d) {
             // The closing flag combined with a correction gives KOR_ROZ.
             d.SetZamykajacaZaliczki(true);
             TTowar* t = f.linia(d, "1", "2000", "23");
             korekta(d, *t, "1", "2460");
         },
         "KOR_ROZ", "PLN", false},
        {"EUR", &TFaktura::StaticClass(),
         [](PisarzFA3& f, TFaktura& d) {
             // 978 is the ISO 4217 number of the euro; the XML must carry the letter code EUR.
             d.SetWaluta(978);
             d.SetKurs(KwotaKsef("4.2512"));
             f.linia(d, "3", "19.99", "23");
             f.linia(d, "1", "5", "8");
         },
         "VAT", "EUR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // A fresh document for every case, so nothing set by one lambda reaches the next.
        auto d = faktura(*c.klasa);
        c.przygotuj(*this, *d);
        const TXMLFaktura root = XMLKSEF(*d);
        // Stops the test when the writer refused, with its messages in the output, since an
        // unassigned root has nothing to compare.
        ASSERT_TRUE(root.Przypisany()) << komunikaty().join(u'\n').toStdString();
        oczekujPoprawnej(root);
        const TXMLFaNode fa = root.Fa();
        EXPECT_EQ(fa.Text(QStringLiteral("RodzajFaktury")), QString::fromLatin1(c.rodzaj));
        EXPECT_EQ(fa.Text(QStringLiteral("KodWaluty")), QString::fromLatin1(c.kodWaluty));
        if (d->Korekta()) {
            // The fixture corrections refer to one earlier invoice, so its data are in the first
            // item of the list.
            const TXMLFaNode k = fa.List(QStringLiteral("DaneFaKorygowanej")).Items(0);
            // NrKSeF and NrKSeFN exclude each other: exactly one of the two is set, and the number
            // itself is present only with the first.
            EXPECT_EQ(k.Flag(QStringLiteral("NrKSeF")), c.nrKsef ? 1 : 0);
            EXPECT_EQ(k.Flag(QStringLiteral("NrKSeFN")), c.nrKsef ? 0 : 1);
            EXPECT_EQ(k.Text(QStringLiteral("NrKSeFFaKorygowanej")), c.nrKsef ? numerKsefTestowy() : QString());
            EXPECT_EQ(k.Text(QStringLiteral("DataWystFaKorygowanej")), QStringLiteral("2026-06-10"));
        }
        // P_15: the currency gross of the rate rows for a foreign invoice, else the PLN total.
        EXPECT_EQ(fa.Decimal(QStringLiteral("P_15")),
                  d->ToJestFakturaWalutowa() ? d->SumaWalutowaStawek().Brutto : RoundMoney(d->Brutto()));
        // A document that was written must not have shown anything to the user, not even the one
        // whose KSeF number was dropped.
        EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join(u'\n').toStdString();
    }
}

// Fills in as many optional sections as one correction can carry, then compares the children of Fa
// as one list. Such a comparison notices a section that is missing, repeated or out of place.
TEST_F(PisarzFA3, SectionsComeInSchemaOrder)
{
    auto d = faktura();
    d->SetMiejsceWystawienia(QStringLiteral("Łódź"));
    // The start and end of the sale make a period, so OkresFa is expected where P_6 would
    // otherwise stand.
    d->SetSprzedazOd(EncodeDateTime(2026, 6, 1));
    d->SetDataSprzedazy(EncodeDateTime(2026, 6, 15));
    // Given as TP then FP, but written as FP then TP: the order comes from the schema and not from
    // the text.
    d->SetGTU(QStringLiteral("TP FP"));
    // Each key=value line becomes an element of its own, so two DodatkowyOpis are expected.
    d->SetDodatkowyOpis(QStringLiteral("Projekt=Alfa\r\nEtap=2"));
    d->SetNumerUmowy(QStringLiteral("U/1"));
    d->SetNumerZamowienia(QStringLiteral("Z/1"));
    // Delivery form and contractual rate are the program's own data: the terms carry only the
    // contract and the order.
    d->SetFormaDostawy(QStringLiteral("kurier"));
    d->SetKursUmowny(KwotaKsef("4.3"));
    d->SetFormaPlatnosci(QStringLiteral("gotówka"));
    d->SetStopkaFaktury(QStringLiteral("Stopka"));
    d->Sprzedawca()->SetRegon(QStringLiteral("012345678"));
    TTowar* t = linia(*d, "2", "100", "23");
    linia(*d, "1", "100", "8");
    // Only the first line differs before and after, yet both lines are written twice, which gives
    // the four FaWiersz below.
    korekta(*d, *t, "3", "100");
    d->Settryb1korDoZeraDataPierwotna(true);
    d->Settryb2korZwrotDoZera(true);  // both set: mode 1 wins
    {
        auto o = std::make_unique<TDane>();
        // Fills the recipient with the fixture's buyer data; only the name is changed afterwards,
        // so that the recipient block is complete.
        nabywca(*o);
        o->SetFirma(QStringLiteral("Magazyn odbiorcy"));
        d->UstawOdbiorce(o.get());
    }
    const TXMLFaktura root = XMLKSEF(*d);
    oczekujPoprawnej(root);
    // The expected list also shows what is left out: rates that no line uses have no P_13 or P_14
    // fields here.
    EXPECT_EQ(dzieciFa(root),
              (QStringList{"KodWaluty", "P_1", "P_1M", "P_2", "OkresFa", "P_13_1", "P_14_1", "P_13_2", "P_14_2", "P_15",
                           "Adnotacje", "RodzajFaktury", "PrzyczynaKorekty", "TypKorekty", "DaneFaKorygowanej", "FP", "TP",
                           "DodatkowyOpis", "DodatkowyOpis", "FaWiersz", "FaWiersz", "FaWiersz", "FaWiersz", "Platnosc",
                           "WarunkiTransakcji"}));
    EXPECT_EQ(root.Fa().Integer(QStringLiteral("TypKorekty")), 1);
    const QString xml = QString::fromUtf8(root.XmlElementu());
    // The slice runs from the opening tag up to the start of the closing one, which is why the
    // expected text has no closing tag. Comparing the whole text also proves that the delivery
    // form and the contractual rate are absent.
    const qsizetype warunki = xml.indexOf(QStringLiteral("<WarunkiTransakcji>"));
    EXPECT_EQ(xml.mid(warunki, xml.indexOf(QStringLiteral("</WarunkiTransakcji>")) - warunki),
              QStringLiteral("<WarunkiTransakcji><Umowy><NrUmowy>U/1</NrUmowy></Umowy>"
                             "<Zamowienia><NrZamowienia>Z/1</NrZamowienia></Zamowienia>"));
    const QStringList kolejnosc{"<Naglowek>", "<Podmiot1>", "<Podmiot2>", "<Podmiot3>", "<Fa>", "<Stopka>", "<Informacje>",
                                "<Rejestry>"};
    // Starting at -1 makes a missing section fail as well: indexOf then gives -1, which is not
    // greater than any earlier position.
    qsizetype poprzednia = -1;
    for (const QString& s : kolejnosc) {
        const qsizetype at = xml.indexOf(s);
        EXPECT_GT(at, poprzednia) << s.toStdString();
        poprzednia = at;
    }
    // An ordinary recipient has role 2; the JST case in PartyRules gets 8.
    EXPECT_EQ(root.Podmiot3().Items(0).Integer(QStringLiteral("Rola")), 2);
    const TXMLFaNode nagl = root.Naglowek();
    EXPECT_EQ(nagl.Node(QStringLiteral("KodFormularza")).Attribute(QStringLiteral("kodSystemowy")), QStringLiteral("FA (3)"));
    EXPECT_EQ(nagl.Node(QStringLiteral("KodFormularza")).Attribute(QStringLiteral("wersjaSchemy")), QStringLiteral("1-0E"));
    EXPECT_EQ(nagl.Node(QStringLiteral("KodFormularza")).OwnText(), QStringLiteral("FA"));
    EXPECT_EQ(nagl.Flag(QStringLiteral("WariantFormularza")), 3);
    EXPECT_EQ(nagl.Text(QStringLiteral("DataWytworzeniaFa")), QStringLiteral("2026-06-15T10:00:00"));
    // The file name is the seller's NIP, the invoice number and the date. The slashes of FV/1/2026
    // become underscores, as they would otherwise separate folders.
    EXPECT_EQ(NazwaPlikuKSEF(*d), QStringLiteral("5261040828 FV_1_2026 2026-06-15"));
}

// Every case damages one datum of a document that is otherwise complete, so the message can only
// come from that datum. The full text is compared, including the line breaks and the rejected
// value.
TEST_F(PisarzFA3, BuilderRefusalsNameTheDatumAndGiveNoRoot)
{
    struct Case {
        const char* nazwa;
        std::function<void(PisarzFA3&, TFaktura&)> zepsuj;
        const char16_t* komunikat;  // the builder's message, the datum on its own line
    };
    const Case cases[] = {
        {"NIP z kreskami", [](PisarzFA3&, TFaktura& d) { d.Sprzedawca()->SetNIP(QStringLiteral("526-104-08-28")); },
         u"NIP wystawcy jest nieprawidłowy. Popraw dane użytkownika zgodnie z broszurą. \r\n526-104-08-28"},
        {"NIP z PL", [](PisarzFA3&, TFaktura& d) { d.Sprzedawca()->SetNIP(QStringLiteral("PL5261040828")); },
         u"NIP wystawcy jest nieprawidłowy. Popraw dane użytkownika zgodnie z broszurą. \r\nPL5261040828"},
        {"sprzedawca bez adresu",
         [](PisarzFA3&, TFaktura& d) {
             // Only the town is left, and its four characters are too short for an address line;
             // PartyRules shows the limit. The message quotes what remained.
             d.Sprzedawca()->SetAdres(QString());
             d.Sprzedawca()->SetKod(QString());
             d.Sprzedawca()->SetMiasto(QStringLiteral("Łódź"));
         },
         u"Adres wystawcy jest obowiązkowy. Popraw dane zgodnie z broszurą. \r\nŁódź"},
        {"kraj sprzedawcy", [](PisarzFA3&, TFaktura& d) { d.Sprzedawca()->SetKraj(QStringLiteral("Niemcy")); },
         u"Kod kraju wystawcy jest nieprawidłowy. Popraw dane użytkownika zgodnie z broszurą. \r\nNiemcy"},
        {"nabywca bez adresu",
         [](PisarzFA3&, TFaktura& d) {
             // With every part empty, the message still ends with its line break and an empty
             // datum.
             d.Nabywca()->SetAdres(QString());
             d.Nabywca()->SetKod(QString());
             d.Nabywca()->SetMiasto(QString());
         },
         u"Adres kontrahenta jest obowiązkowy. Popraw dane zgodnie z broszurą. \r\n"},
        {"identyfikator nabywcy", [](PisarzFA3&, TFaktura& d) { d.Nabywca()->SetNIP(QStringLiteral("X")); },
         u"NIP kontrahenta jest nieprawidłowy. Popraw dane zgodnie z broszurą. \r\nX \r\nAktualnie jest możliwe wystawienie "
         u"dla kontrahenta z polskim NIP albo z prawidłowym VAT UE."},
        {"polski NIP z błędną sumą kontrolną", [](PisarzFA3&, TFaktura& d) { d.Nabywca()->SetNIP(QStringLiteral("1234567890")); },
         u"NIP kontrahenta jest nieprawidłowy. Popraw dane zgodnie z broszurą. \r\n1234567890 \r\nAktualnie jest możliwe "
         u"wystawienie dla kontrahenta z polskim NIP albo z prawidłowym VAT UE."},
        {"e-mail nabywcy",
         [](PisarzFA3&, TFaktura& d) {
             d.SetDaneKontaktowePodmiot2(true);
             d.Nabywca()->Setemail(QStringLiteral("nie-adres"));
         },
         u"E-mail nabywcy jest nieprawidłowy. Popraw dane kontrahenta zgodnie z broszurą. \r\nnie-adres"},
        {"JST bez odbiorcy", [](PisarzFA3&, TFaktura& d) { d.Nabywca()->SetJST(true); },
         u"Przeczytaj instrukcję wypełniania faktury KSEF. \r\nW przypadku wskazania JST należy wypełnić sekcję Odbiorca - "
         u"Podmiot3, aby fakturę w KSEF otrzymała także jednostka podrzędna JST. W szczególności należy pamiętać o podaniu "
         u"jej numeru NIP lub IDWew. Rola 8 zostanie określona automatycznie tylko wtedy, jeśli dla odbiorcy też podasz JST."},
        {"drugie konto", [](PisarzFA3&, TFaktura& d) { d.Sprzedawca()->SetDrugieKonto(QStringLiteral("12345678901234567890123456")); },
         u"Drugi numer konta wystawcy jest nieprawidłowy. Popraw dane użytkownika. \r\n12345678901234567890123456"},
        {"stawka 0 bez identyfikatora", [](PisarzFA3& f, TFaktura& d) { f.linia(d, "1", "5", "0"); },
         u"Dla pozycji z VAT 0 lub zw trzeba podać ID techniczny stawki KSEF, zgodnie z broszurą."},
        {"za długi klucz",
         [](PisarzFA3&, TFaktura& d) {
             d.SetDodatkowyOpis(QStringLiteral("a=b \r\nbez znaku \r\n=pusty klucz \r\n") + QString(256, u'k') +
                                QStringLiteral("=v"));
         },
         u"Klucz 4 w opisie dodatkowym jest zbyt długi (256)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // The messages are collected across cases, so they are cleared here; otherwise the count
        // of one below would include earlier refusals.
        ScriptedMessages::instance().clear();
        auto d = faktura();
        // One good line comes first, so a document without lines is never the reason for a
        // refusal.
        linia(*d, "1", "100", "23");
        c.zepsuj(*this, *d);
        const TXMLFaktura root = XMLKSEF(*d);
        EXPECT_FALSE(root.Przypisany());
        // The first message is read next, so the test must stop if there is none. Exactly one is
        // allowed: the writer reports the first fault and gives up.
        ASSERT_EQ(komunikaty().size(), 1);
        // The message shown is a fixed introduction followed by the builder's own text, so a
        // change to either part shows up here.
        EXPECT_EQ(komunikaty()[0],
                  QStringLiteral("Nie jest możliwe odczytanie faktury KSEF. Prawdopodobnie dane nie są prawidłowo wypełnione. ") +
                      QString::fromUtf16(c.komunikat));
    }
}

// NazwaBanku is the bank's name the directory knows, or no element at all; never the sort code
// in brackets that the screens show for an unknown bank. The invoice stays valid either way.
TEST_F(PisarzFA3, BankNameIsTheDirectorysNameOrLeftOut)
{
    // The folder with its own bank list lives only as long as the test and is removed with this
    // object.
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString numery = katalog.filePath(QStringLiteral("z-oddzialem"));
    QDir().mkpath(numery + QStringLiteral("/banki"));
    // The loader is given the folder above, and the list is found by this name in its "banki"
    // subfolder.
    QFile plik(numery + QStringLiteral("/banki/-banki-numery.wox"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    // The key 10901014 is the sort code, the eight digits after the two check digits of the
    // account 61 1090 1014 used below.
    plik.write(QStringLiteral("10901014=Santander Bank Polska SA Oddział w Płocku\n").toUtf8());
    // Closing writes out what is still buffered, so the loader finds the complete line.
    plik.close();
    // The two fields folder and wbudowane are passed straight to the loader: a folder of lists,
    // and whether the built-in ones are used as well.
    const struct {
        const char* nazwa;
        QString folder;   // the directory's lists: empty for the program's own
        bool wbudowane;
        const char* bank;   // nullptr: no element
    } tabela[] = {
        {"the head office by the shipped codes", QString(), true, "Santander Bank Polska SA"},
        {"the branch when the directory lists it", numery, true, "Santander Bank Polska SA Oddział w Płocku"},
        {"no directory at all", katalog.filePath(QStringLiteral("pusty")), false, nullptr},
    };
    for (const auto& c : tabela) {
        SCOPED_TRACE(c.nazwa);
        // Replaces the bank lists used by the whole program, not just by this document. Each case
        // loads its own, and the defaults must be restored at the end.
        WczytajListyBankowIUrzedow(c.folder, c.wbudowane);
        auto d = faktura();
        linia(*d, "1", "100", "23");
        d->SetFormaPlatnosci(QStringLiteral("przelew"));
        d->Sprzedawca()->SetKonto(QStringLiteral("61109010140000071219812874"));
        const TXMLFaktura root = XMLKSEF(*d);
        oczekujPoprawnej(root);
        const QString xml = QString::fromUtf8(root.Xml());
        // Checked on the whole text, since the bracketed code must not turn up in any element.
        EXPECT_FALSE(xml.contains(QStringLiteral("(10901014)"))) << xml.toStdString();
        const TXMLFaNode rachunek = root.Fa().Node(QStringLiteral("Platnosc")).List(QStringLiteral("RachunekBankowy")).Items(0);
        EXPECT_EQ(rachunek.Text(QStringLiteral("NrRB")), QStringLiteral("61109010140000071219812874"));
        // A null name asks for the element to be absent from the whole document; reading its text
        // would not tell an empty element from a missing one.
        if (c.bank)
            EXPECT_EQ(rachunek.Text(QStringLiteral("NazwaBanku")), QString::fromUtf8(c.bank));
        else
            EXPECT_FALSE(xml.contains(QStringLiteral("NazwaBanku"))) << xml.toStdString();
    }
    // The last case leaves the program without bank names. Loading again with the default
    // arguments puts the usual lists back for the tests that follow.
    WczytajListyBankowIUrzedow();
}

// Runs one document through both entry points: XMLKSEF, which stops on a document not meant for
// KSeF, and BudujXMLKSEF with its second argument true, which writes it anyway and sends what it
// has to say to the log.
TEST_F(PisarzFA3, QuietModeLogsInsteadOfShowingAndWritesNonKsefDocuments)
{
    auto d = faktura();
    linia(*d, "1", "100", "23");
    d->SetMaBycKSEF(false);
    // The refusal is an EAbort, not an unassigned root. Reaching the line after the call is
    // therefore a failure and is reported as one.
    try {
        XMLKSEF(*d);
        ADD_FAILURE() << "a document not meant for KSeF was written";
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("To nie jest faktura w typie KSEF. \r\nFV/1/2026"));
    }
    // The same document, still marked as not meant for KSeF, is now written and must be valid.
    const TXMLFaktura cicha = BudujXMLKSEF(*d, true);
    oczekujPoprawnej(cicha);
    // Damages the document only after the good run, so the refusal that follows comes from the NIP
    // alone.
    d->Sprzedawca()->SetNIP(QStringLiteral("526-104-08-28"));
    EXPECT_FALSE(BudujXMLKSEF(*d, true).Przypisany());
    // Covers all three calls above, including the one that threw.
    EXPECT_TRUE(komunikaty().isEmpty());
    const QString log = ReadLogLines(LogFileName()).join(u'\n');
    // In the log the message is on one line: the break before the invoice number has become a
    // plain space.
    EXPECT_TRUE(log.contains(QStringLiteral("To nie jest faktura w typie KSEF. FV/1/2026"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Faktura FV/1/2026 NIP wystawcy jest nieprawidłowy."))) << log.toStdString();
}

// Calls the party builders directly on a new root, so a refusal is seen as the TFakturaKsefError
// they throw. Through XMLKSEF the same refusal would come out as a message and an unassigned root.
TEST_F(PisarzFA3, PartyRules)
{
    // Country texts of the seller: normalised in the record, or refused.
    struct Kraj {
        const char* kraj;
        const char* wRekordzie;  // nullptr: refused
    };
    // Letter case doesn't matter and a code may be followed by the name, but "Polska Ludowa" is
    // refused although it begins with the country's name.
    const Kraj kraje[] = {{"POLSKA", "PL"}, {"polska", "PL"}, {"PL Polska", "PL"}, {"DE", "DE"}, {"Polska Ludowa", nullptr}};
    for (const Kraj& k : kraje) {
        SCOPED_TRACE(k.kraj);
        TXMLFaktura root = NewFaktura();
        TDane s;
        sprzedawca(s);
        s.SetKraj(QString::fromUtf8(k.kraj));
        if (!k.wRekordzie) {
            // A refused country has no code to compare, so the case ends here.
            EXPECT_THROW(BudujPodmiot1KSEF(root, s, false), TFakturaKsefError);
            continue;
        }
        BudujPodmiot1KSEF(root, s, false);
        // The builder changes the record it was given as well as writing the XML, so both are
        // compared with the same code.
        EXPECT_EQ(s.Kraj(), QString::fromUtf8(k.wRekordzie));
        EXPECT_EQ(root.Podmiot1().Node(QStringLiteral("Adres")).Text(QStringLiteral("KodKraju")), QString::fromUtf8(k.wRekordzie));
    }

    // The address line with postcode and town: 11 characters refused, 12 pass.
    for (const auto& [adres, ok] : {std::pair{"Al. 1", false}, std::pair{"Al. 12", true}}) {
        TXMLFaktura root = NewFaktura();
        TDane s;
        sprzedawca(s);
        // The postcode is empty, so the line is street, comma, blank and town: "Al. 1" gives 5 + 2
        // + 4 = 11 characters and "Al. 12" gives 12.
        s.SetAdres(QString::fromUtf8(adres));
        s.SetKod(QString());
        s.SetMiasto(QStringLiteral("Łódź"));
        // Checks the lengths first. If the joining of the parts ever changes, this fails instead
        // of the two cases quietly moving away from the limit.
        ASSERT_EQ(s.AdresKodMiasto().size(), ok ? 12 : 11);
        if (ok)
            EXPECT_NO_THROW(BudujPodmiot1KSEF(root, s, false));
        else
            EXPECT_THROW(BudujPodmiot1KSEF(root, s, false), TFakturaKsefError);
    }

    // Buyer identifiers.
    struct Id {
        // One or two element names with their values; a null first name means that the identifier
        // is refused.
        const char* nip;
        const char* pole1;
        const char* wartosc1;
        const char* pole2;
        const char* wartosc2;
    };
    // The prefix decides the elements. DE and PL go to the EU pair, US and XY to country and NrID,
    // and bare digits to NIP. A blank after the prefix is dropped, an empty identifier is stated
    // as BrakID, and a single letter is refused.
    const Id ids[] = {{"7251801126", "NIP", "7251801126", nullptr, nullptr},
                      {"DE123456789", "KodUE", "DE", "NrVatUE", "123456789"},
                      {"DE 123456789", "KodUE", "DE", "NrVatUE", "123456789"},
                      {"US987", "KodKraju", "US", "NrID", "987"},
                      {"PL7251801126", "KodUE", "PL", "NrVatUE", "7251801126"},
                      {"XY1", "KodKraju", "XY", "NrID", "1"},
                      {"", "BrakID", "1", nullptr, nullptr},
                      {"Q", nullptr, nullptr, nullptr, nullptr}};
    for (const Id& i : ids) {
        SCOPED_TRACE(i.nip);
        TXMLFaktura root = NewFaktura();
        TDane n;
        nabywca(n);
        n.SetNIP(QString::fromUtf8(i.nip));
        if (!i.pole1) {
            EXPECT_THROW(BudujPodmiot2KSEF(root, n, false, nullptr), TFakturaKsefError);
            continue;
        }
        BudujPodmiot2KSEF(root, n, false, nullptr);
        const TXMLFaNode id = root.Podmiot2().Node(QStringLiteral("DaneIdentyfikacyjne"));
        EXPECT_EQ(id.Text(QString::fromUtf8(i.pole1)), QString::fromUtf8(i.wartosc1));
        if (i.pole2)
            EXPECT_EQ(id.Text(QString::fromUtf8(i.pole2)), QString::fromUtf8(i.wartosc2));
        // Counts the filled identifier elements, so that a buyer described by two kinds at once is
        // noticed: two for a pair, one otherwise.
        int ile = 0;
        for (const char* pole : {"NIP", "KodUE", "NrVatUE", "KodKraju", "NrID", "BrakID"})
            ile += !id.Text(QString::fromUtf8(pole)).isEmpty();
        EXPECT_EQ(ile, i.pole2 ? 2 : 1);
    }

    // A JST buyer whose recipient has only an internal identifier; the recipient is JST too.
    auto d = faktura();
    linia(*d, "1", "100", "23");
    d->Nabywca()->SetJST(true);
    TDane o;
    o.SetFirma(QStringLiteral("Szkoła Podstawowa nr 1"));
    o.SetAdres(QStringLiteral("ul. Szkolna 1"));
    o.SetKod(QStringLiteral("00-001"));
    o.SetMiasto(QStringLiteral("Warszawa"));
    // The recipient has no NIP, only this internal identifier: a NIP, a dash and five digits.
    o.SetPodmiot_idWew(QStringLiteral("7251801126-00001"));
    o.SetJST(true);
    o.SetGV(true);
    d->UstawOdbiorce(&o);
    const TXMLFaktura root = XMLKSEF(*d);
    oczekujPoprawnej(root);
    EXPECT_EQ(root.Podmiot2().Integer(QStringLiteral("JST")), 1);
    // GV was set on the recipient only, so the buyer's own flag stays 2, while its JST flag is 1.
    EXPECT_EQ(root.Podmiot2().Integer(QStringLiteral("GV")), 2);
    const TXMLFaNode p3 = root.Podmiot3().Items(0);
    EXPECT_EQ(p3.Node(QStringLiteral("DaneIdentyfikacyjne")).Text(QStringLiteral("IDWew")), QStringLiteral("7251801126-00001"));
    // Buyer and recipient are both marked JST, which turns the recipient's role into 8.
    EXPECT_EQ(p3.Integer(QStringLiteral("Rola")), 8);

}

// The payer's address is one line: street, a comma and a blank, postcode and town, each part
// left out when empty; there is no second line. An empty recipient block writes nothing.
TEST_F(PisarzFA3, PayerAddressIsOneLine)
{
    // An input address with the single line and country code expected from it. A missing country
    // is taken as PL, and "Polska" is turned into the same code.
    const struct {
        const char* adres;
        const char* kod;
        const char* miasto;
        const char* kraj;
        const char* l1;
        const char* kodKraju;
    } przypadki[] = {
        {"ul. Długa 5", "80-831", "Gdańsk", "PL", "ul. Długa 5, 80-831 Gdańsk", "PL"},
        // a village payer without a street: a first line of postcode and town, still valid
        {"", "83-050", "Kolbudy", "Polska", "83-050 Kolbudy", "PL"},
        {"Bahnhofstraße 7", "", "Berlin", "DE", "Bahnhofstraße 7, Berlin", "DE"},
        {"Rynek 1", "", "", "", "Rynek 1", "PL"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.l1);
        auto e = faktura();
        linia(*e, "1", "100", "23");
        // An empty recipient is set on purpose. The count of one Podmiot3 further down shows that
        // it produced no element beside the payer.
        TDane pusty;
        e->UstawOdbiorce(&pusty);
        TDane p;
        p.SetFirma(QStringLiteral("Fundacja Płatnik"));
        p.SetNIP(QStringLiteral("7251801126"));
        p.SetAdres(QString::fromUtf8(c.adres));
        p.SetKod(QString::fromUtf8(c.kod));
        p.SetMiasto(QString::fromUtf8(c.miasto));
        p.SetKraj(QString::fromUtf8(c.kraj));
        e->UstawPlatnika(&p);
        const TXMLFaktura zPlatnikiem = XMLKSEF(*e);
        ASSERT_TRUE(zPlatnikiem.Przypisany()) << komunikaty().join(u'\n').toStdString();
        oczekujPoprawnej(zPlatnikiem);
        ASSERT_EQ(zPlatnikiem.Podmiot3().Count(), 1);
        const TXMLFaNode platnik = zPlatnikiem.Podmiot3().Items(0);
        // The payer is written as a third party with role 6.
        EXPECT_EQ(platnik.Integer(QStringLiteral("Rola")), 6);
        const TXMLFaNode adres = platnik.Node(QStringLiteral("Adres"));
        EXPECT_EQ(adres.Text(QStringLiteral("KodKraju")), QString::fromUtf8(c.kodKraju));
        EXPECT_EQ(adres.Text(QStringLiteral("AdresL1")), QString::fromUtf8(c.l1));
        // Ile counts elements, so 0 means that AdresL2 is absent and not merely empty.
        EXPECT_EQ(adres.Ile(QStringLiteral("AdresL2")), 0);
    }
}

TEST_F(PisarzFA3, SellerCorrespondenceCountryIsNormalised)
{
    // As stored ("Polska", nothing) the country would fail the schema; it becomes a code.
    for (const char* kraj : {"Polska", "", "PL", "DE"}) {
        SCOPED_TRACE(kraj);
        auto d = faktura();
        linia(*d, "1", "100", "23");
        // Asks for the seller's full data; the correspondence address and the contact items set
        // below are among them.
        d->SetWszystkieDanePodmiot1(true);
        TDane& s = *d->Sprzedawca();
        s.SetAdresWysylki(QStringLiteral("skr. poczt. 15"));
        s.SetKodWysylki(QStringLiteral("00-950"));
        s.SetMiastoWysylki(QStringLiteral("Warszawa"));
        s.SetKrajWysylki(QString::fromUtf8(kraj));
        s.Setkomorka(QStringLiteral("601222333"));
        s.Setfaks(QStringLiteral("nie numer"));
        const TXMLFaktura root = XMLKSEF(*d);
        oczekujPoprawnej(root);
        // A two-letter code is expected back unchanged, while "Polska" and the empty text both
        // become PL.
        const QString oczekiwany = QString::fromUtf8(kraj).size() == 2 ? QString::fromUtf8(kraj) : QStringLiteral("PL");
        EXPECT_EQ(root.Podmiot1().Node(QStringLiteral("AdresKoresp")).Text(QStringLiteral("KodKraju")), oczekiwany);
        // No e-mail or phone: the mobile number is the only contact item, the bad fax is left out.
        ASSERT_EQ(root.Podmiot1().List(QStringLiteral("DaneKontaktowe")).Count(), 1);
    }
    auto d = faktura();
    d->SetWszystkieDanePodmiot1(true);
    d->Sprzedawca()->SetAdresWysylki(QStringLiteral("skr. poczt. 15"));
    // A name that can't be turned into a code is refused, where an empty one was taken as PL.
    d->Sprzedawca()->SetKrajWysylki(QStringLiteral("Rzeczpospolita"));
    EXPECT_FALSE(XMLKSEF(*d).Przypisany());
}

// Three documents: a correction with net prices and VAT on each line, an invoice with gross prices
// and hidden codes, and a line with a faulty EAN.
TEST_F(PisarzFA3, LineRows)
{
    auto d = faktura();
    // Needed for P_11Vat, which is expected in every row of this document and must be missing from
    // the next one, where the switch is off.
    d->SetVATdlaKazdejPozycji(true);
    TTowar* a = linia(*d, "2", "100", "23");
    // Two codes are given, but each row of this line is expected to carry only GTU_01.
    a->SetGTU(QStringLiteral("05 01"));
    a->SetEAN(QStringLiteral("5901234123457"));
    a->SetIndeks(QStringLiteral("IDX-1"));
    // A discount that existed only before the correction, so P_10 is 5 in the before-row and empty
    // in the after-row.
    a->SetRabatPrzedKorektaKwotowy(KwotaKsef("5"));
    TTowar* b = linia(*d, "1", "10", "4");
    // The check digit is right (2 + 8 = 10), yet no GTIN is expected. EANs beginning with 2 are
    // kept for a shop's own use and identify nothing outside it.
    b->SetEAN(QStringLiteral("2000000000008"));
    korekta(*d, *a, "3", "100");
    // The second line gets the same values before as after. It is a line the correction leaves
    // alone, and it still gives two rows.
    b->SetIloscPrzedKorekta(KwotaKsef("1"));
    b->SetCenaPrzedKorekta(KwotaKsef("10"));
    b->SetStawkaVATPrzedKorekta(KwotaKsef("4"));
    const TXMLFaktura root = XMLKSEF(*d);
    oczekujPoprawnej(root);
    const TXMLFaList w = root.Fa().List(QStringLiteral("FaWiersz"));
    // Two lines with two rows each; the loop reads all four by index, so any other count ends the
    // test.
    ASSERT_EQ(w.Count(), 4);
    struct Wiersz {
        const char* nr;
        int stanPrzed;
        const char* p8b;
        const char* p10;
        const char* p12;
        const char* gtu;
        const char* gtin;
    };
    // Rows come in pairs with one line number, the before-row first. On the first line only the
    // quantity, 3 then 2, and the discount differ.
    const Wiersz oczekiwane[] = {{"1", 1, "3", "5", "23", "GTU_01", "5901234123457"},
                                 {"1", 0, "2", "", "23", "GTU_01", "5901234123457"},
                                 {"2", 1, "1", "", "4", "", ""},
                                 {"2", 0, "1", "", "4", "", ""}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TXMLFaNode r = w.Items(i);
        const Wiersz& o = oczekiwane[i];
        EXPECT_EQ(r.Text(QStringLiteral("NrWierszaFa")), QString::fromLatin1(o.nr));
        EXPECT_EQ(r.Flag(QStringLiteral("StanPrzed")), o.stanPrzed);
        EXPECT_EQ(r.Text(QStringLiteral("P_8B")), QString::fromLatin1(o.p8b));
        EXPECT_EQ(r.Text(QStringLiteral("P_10")), QString::fromLatin1(o.p10));
        EXPECT_EQ(r.Text(QStringLiteral("P_12")), QString::fromLatin1(o.p12));
        EXPECT_EQ(r.Text(QStringLiteral("GTU")), QString::fromLatin1(o.gtu));
        EXPECT_EQ(r.Text(QStringLiteral("GTIN")), QString::fromLatin1(o.gtin));
        // Net price, net value and VAT must be filled in every row, before-rows included. Their
        // amounts are not compared here.
        EXPECT_FALSE(r.Text(QStringLiteral("P_9A")).isEmpty());
        EXPECT_FALSE(r.Text(QStringLiteral("P_11")).isEmpty());
        EXPECT_FALSE(r.Text(QStringLiteral("P_11Vat")).isEmpty());
    }
    EXPECT_EQ(w.Items(0).Text(QStringLiteral("Indeks")), QStringLiteral("IDX-1"));

    // Codes hidden; gross prices; no per-line VAT.
    auto g = faktura();
    // Gross prices move the amounts to P_9B and P_11A, and the net fields P_9A and P_11 must then
    // be left out.
    g->SetWgCenBrutto(true);
    g->SetukryjKodyIndeksy(true);
    for (const char* stawka : {"23", "8"}) {
        TTowar* c = linia(*g, "1", "123", stawka);
        c->SetIndeks(QStringLiteral("IDX"));
        c->SetEAN(QStringLiteral("5901234123457"));
    }
    const TXMLFaktura brutto = XMLKSEF(*g);
    oczekujPoprawnej(brutto);
    for (int i = 0; i < 2; ++i) {
        const TXMLFaNode r = brutto.Fa().List(QStringLiteral("FaWiersz")).Items(i);
        EXPECT_FALSE(r.Text(QStringLiteral("P_9B")).isEmpty());
        EXPECT_FALSE(r.Text(QStringLiteral("P_11A")).isEmpty());
        // Covers three reasons at once: net fields in a gross invoice, VAT per line that was not
        // asked for, and codes the user chose to hide.
        for (const char* brak : {"P_9A", "P_11", "P_11Vat", "GTIN", "Indeks"})
            EXPECT_TRUE(r.Text(QString::fromLatin1(brak)).isEmpty()) << brak;
    }

    // An EAN-13 with a wrong check digit gives no GTIN either.
    auto h = faktura();
    // The first twelve digits give a weighted sum of 83, so the right check digit is 7, as in the
    // EAN used above; 8 is wrong.
    linia(*h, "1", "10", "23")->SetEAN(QStringLiteral("5901234123458"));
    EXPECT_TRUE(XMLKSEF(*h).Fa().List(QStringLiteral("FaWiersz")).Items(0).Text(QStringLiteral("GTIN")).isEmpty());
}

TEST_F(PisarzFA3, SumsAnnotationsAndPayment)
{
    // Foreign currency: net and VAT in the currency with the VAT in PLN per group.
    auto eur = faktura();
    eur->SetWaluta(978);
    // A round rate keeps the figures easy to follow: 23 x 4 = 92 and 4 x 4 = 16 in złoty.
    eur->SetKurs(KwotaKsef("4"));
    linia(*eur, "1", "100", "23");
    linia(*eur, "1", "50", "8");
    const TXMLFaktura r1 = XMLKSEF(*eur);
    oczekujPoprawnej(r1);
    struct Pole {
        const char* nazwa;
        const char* wartosc;
    };
    // P_15 is in the currency: 100 + 23 + 50 + 4 = 177. Only the W fields are in złoty.
    for (const Pole& p : {Pole{"P_13_1", "100"}, Pole{"P_14_1", "23"}, Pole{"P_14_1W", "92"}, Pole{"P_13_2", "50"},
                          Pole{"P_14_2", "4"}, Pole{"P_14_2W", "16"}, Pole{"P_15", "177"}})
        EXPECT_EQ(r1.Fa().Text(QString::fromLatin1(p.nazwa)), QString::fromLatin1(p.wartosc)) << p.nazwa;
    EXPECT_EQ(r1.Fa().List(QStringLiteral("FaWiersz")).Items(0).Text(QStringLiteral("KursWaluty")), QStringLiteral("4"));

    auto pln = faktura();
    linia(*pln, "1", "100", "23");
    // Both lines have rate 0 and differ only in their identifier, which sends 10 to P_13_6_2 for
    // the first and 10 to P_13_10 for the second.
    linia(*pln, "1", "10", "0", "0 WDT");
    linia(*pln, "1", "10", "0", "oo");
    const TXMLFaktura r2 = XMLKSEF(*pln);
    oczekujPoprawnej(r2);
    // An invoice in złoty must have no W fields at all, and groups without lines are left out
    // instead of being written as zero.
    for (const char* brak : {"P_14_1W", "P_14_2W", "P_14_3W", "P_14_4W", "P_13_5", "P_13_11"})
        EXPECT_TRUE(r2.Fa().Text(QString::fromLatin1(brak)).isEmpty()) << brak;
    EXPECT_EQ(r2.Fa().Text(QStringLiteral("P_13_6_2")), QStringLiteral("10"));
    EXPECT_EQ(r2.Fa().Text(QStringLiteral("P_13_10")), QStringLiteral("10"));
    const TXMLFaNode adn = r2.Fa().Node(QStringLiteral("Adnotacje"));
    // When none of these special cases applies, the annotations have to say so: each of the three
    // blocks carries its N flag.
    EXPECT_EQ(adn.Node(QStringLiteral("NoweSrodkiTransportu")).Flag(QStringLiteral("P_22N")), 1);
    EXPECT_EQ(adn.Node(QStringLiteral("Zwolnienie")).Flag(QStringLiteral("P_19N")), 1);
    EXPECT_EQ(adn.Node(QStringLiteral("PMarzy")).Flag(QStringLiteral("P_PMarzyN")), 1);

    // Payment forms: the searched words in any letter case, anything else as another form.
    struct Forma {
        const char* tekst;
        int kod;  // 0: other form with its description
    };
    // A word inside a longer text is enough, so "przelew 14 dni" gives 6. "barter" matches none of
    // the words and has to be described.
    for (const Forma& f : {Forma{"gotówka", 1}, Forma{"Karta płatnicza", 2}, Forma{"przelew 14 dni", 6},
                           Forma{"Przelew", 6}, Forma{"PRZELEW", 6}, Forma{"barter", 0}}) {
        SCOPED_TRACE(f.tekst);
        auto d = faktura();
        linia(*d, "1", "100", "23");
        d->SetFormaPlatnosci(QString::fromUtf8(f.tekst));
        const TXMLFaktura r = XMLKSEF(*d);
        oczekujPoprawnej(r);
        const TXMLFaNode p = r.Fa().Node(QStringLiteral("Platnosc"));
        // For another form the code reads as 0, and PlatnoscInna with the original text takes its
        // place. The two ways of stating the form must not appear together.
        EXPECT_EQ(p.Integer(QStringLiteral("FormaPlatnosci")), f.kod);
        EXPECT_EQ(p.Flag(QStringLiteral("PlatnoscInna")), f.kod ? 0 : 1);
        EXPECT_EQ(p.Text(QStringLiteral("OpisPlatnosci")), f.kod ? QString() : QString::fromUtf8(f.tekst));
        // Naming a form of payment doesn't make the invoice paid.
        EXPECT_EQ(p.Flag(QStringLiteral("Zaplacono")), 0);
    }

    // A total of nothing is not paid: nothing due is no payment. Paid is what the document says:
    // marked settled, on its payment date (the issue date when it has none).
    auto zero = faktura();
    linia(*zero, "1", "0", "23");
    const TXMLFaktura r3 = XMLKSEF(*zero);
    oczekujPoprawnej(r3);
    EXPECT_EQ(r3.Fa().Node(QStringLiteral("Platnosc")).Flag(QStringLiteral("Zaplacono")), 0);
    EXPECT_EQ(r3.Fa().Node(QStringLiteral("Platnosc")).Text(QStringLiteral("DataZaplaty")), QString());
    // A payment date of 12 June is written as it is. A zero date stands for none, and then the
    // issue date, 15 June, is used.
    for (const auto& [data, oczekiwana] : {std::pair{EncodeDateTime(2026, 6, 12), "2026-06-12"}, std::pair{TDateTime(0), "2026-06-15"}}) {
        auto rozliczona = faktura();
        linia(*rozliczona, "1", "100", "23");
        rozliczona->SetRozliczona(true);
        rozliczona->SetDataZaplaty(data);
        const TXMLFaktura r4 = XMLKSEF(*rozliczona);
        oczekujPoprawnej(r4);
        EXPECT_EQ(r4.Fa().Node(QStringLiteral("Platnosc")).Flag(QStringLiteral("Zaplacono")), 1);
        EXPECT_EQ(r4.Fa().Node(QStringLiteral("Platnosc")).Text(QStringLiteral("DataZaplaty")), QString::fromLatin1(oczekiwana));
    }
    // A document without a single line also has nothing due and must not be marked as paid.
    auto pusta = faktura();
    EXPECT_EQ(XMLKSEF(*pusta).Fa().Node(QStringLiteral("Platnosc")).Flag(QStringLiteral("Zaplacono")), 0);

    // Markings: FP as a whole word sets FP; FPX does not.
    for (const auto& [gtu, fp] : {std::pair{"FP", 1}, std::pair{"X FPX", 0}}) {
        // Only the flag is compared, so the documents differ in nothing but the marking text.
        auto d = faktura();
        linia(*d, "1", "100", "23");
        d->SetGTU(QString::fromUtf8(gtu));
        EXPECT_EQ(XMLKSEF(*d).Fa().Flag(QStringLiteral("FP")), fp) << gtu;
    }
}

// A correction of a line's rate from 8 % to 23 % (net 100,00, quantity and price kept) states
// the difference of each rate, as the schema describes P_13_x and P_14_x of a correction: the
// new amounts under 23 %, the old ones taken off 8 %; its rows say 8 % before and 23 % after.
TEST_F(PisarzFA3, RateCorrectionStatesTheDifferenceOfEachRate)
{
    struct Case {
        const char* nazwa;
        // For złoty the currency is left unset and the W columns stay empty; the branch below then
        // expects those fields to be missing.
        int waluta;      // 0 PLN, else the ISO number
        const char* kurs;
        const char* p14_1W;
        const char* p14_2W;
    };
    // The euro row is the same correction at a rate of 4: 23 x 4 = 92 and -8 x 4 = -32.
    const Case cases[] = {{"PLN", 0, "", "", ""}, {"EUR po 4,0000", 978, "4", "92", "-32"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        auto d = faktura();
        if (c.waluta) {
            d->SetWaluta(c.waluta);
            d->SetKurs(KwotaKsef(c.kurs));
        }
        TTowar* t = linia(*d, "1", "100", "23");
        // The helper sets the former rate to the present 23 % and writes its own reason. The two
        // calls after it replace both, so they have to stay below this one.
        korekta(*d, *t, "1", "100");
        d->SetOpisZdarzenia(QStringLiteral("Błędna stawka VAT"));
        t->SetStawkaVATPrzedKorekta(KwotaKsef("8"));
        const TXMLFaktura root = XMLKSEF(*d);
        ASSERT_TRUE(root.Przypisany()) << komunikaty().join(u'\n').toStdString();
        oczekujPoprawnej(root);
        const TXMLFaNode fa = root.Fa();
        // The line counts twice: 100 and 23 are added under 23 %, and 100 with its 8 of tax is
        // taken off under 8 %. The two nets cancel out, and the total changes by 23 - 8 = 15.
        EXPECT_EQ(fa.Decimal(QStringLiteral("P_13_1")), KwotaKsef("100"));
        EXPECT_EQ(fa.Decimal(QStringLiteral("P_14_1")), KwotaKsef("23"));
        EXPECT_EQ(fa.Decimal(QStringLiteral("P_13_2")), KwotaKsef("-100"));
        EXPECT_EQ(fa.Decimal(QStringLiteral("P_14_2")), KwotaKsef("-8"));
        if (c.waluta) {
            // the tax in złoty at the invoice's rate
            EXPECT_EQ(fa.Decimal(QStringLiteral("P_14_1W")), KwotaKsef(c.p14_1W));
            EXPECT_EQ(fa.Decimal(QStringLiteral("P_14_2W")), KwotaKsef(c.p14_2W));
        } else {
            // Counts elements, so an empty P_14_1W would also be noticed.
            EXPECT_EQ(fa.Ile(QStringLiteral("P_14_1W")), 0);
            // the change of the amount due: 123,00 after, 108,00 before
            EXPECT_EQ(fa.Decimal(QStringLiteral("P_15")), KwotaKsef("15"));
        }
        // A field that belongs to a rate not involved on either side must be absent, not zero.
        for (const char* brak : {"P_13_3", "P_14_3", "P_13_6_1", "P_13_7"})
            EXPECT_EQ(fa.Ile(QString::fromLatin1(brak)), 0) << brak;
        const TXMLFaList w = fa.List(QStringLiteral("FaWiersz"));
        ASSERT_EQ(w.Count(), 2);
        EXPECT_EQ(w.Items(0).Flag(QStringLiteral("StanPrzed")), 1);
        EXPECT_EQ(w.Items(0).Text(QStringLiteral("P_12")), QStringLiteral("8"));
        EXPECT_EQ(w.Items(1).Flag(QStringLiteral("StanPrzed")), 0);
        EXPECT_EQ(w.Items(1).Text(QStringLiteral("P_12")), QStringLiteral("23"));
    }
}

// A correction of a KSeF invoice whose one line, 100,00 net, was exempt, reverse charge, 0 %
// intra-EU or np in the EU and is corrected to 23 % (quantity and price kept), made as the
// correction dialog makes it and the line's rate chosen from the editor's menu. Worked by hand:
// 100,00 and 23,00 under 23 %, the 100,00 before taken off the former rate's own field, the
// amount due grows by 23,00; the before-row names the former rate by its code.
TEST_F(PisarzFA3, RateCorrectionFromAMarkerRateTakesTheOldAmountsOffItsOwnField)
{
    // The rate is given as text together with its identifier. The negative numbers are the
    // program's markers for rates that are no percentage.
    struct Case {
        const char* stawka;   // the corrected line's rate and identifier
        const char* id;
        const char* pole;     // the field the old amounts come off
    };
    const Case cases[] = {
        {"-1", "zw", "P_13_7"}, {"-4", "oo", "P_13_10"}, {"0", "0 WDT", "P_13_6_2"}, {"-2", "np II", "P_13_9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The source is an ordinary invoice, earlier than the correction, with its own number and
        // date for the correction to refer to.
        auto zrodlo = faktura();
        zrodlo->SetNumer(QStringLiteral("FV/7/2026"));
        zrodlo->SetDataWystawienia(EncodeDateTime(2026, 6, 10));
        linia(*zrodlo, "1", "100", c.stawka, c.id);
        // The unique_ptr gives the invoice up before it is added to the store, so the test must
        // not delete it and goes on using only the plain pointer.
        TFaktura* f = zrodlo.release();
        BazaFaktur()->AddItem(f);
        TTrybKorektyRes tryb;
        tryb.Tryb = 3;
        tryb.Powod = QStringLiteral("Błędna stawka VAT");
        // Here the state before comes from the source invoice and not from the korekta helper, so
        // the former identifier has to be carried over by the correction itself.
        std::unique_ptr<TKorekta> k(TKorekta::CreateDoFaktury(f, tryb));
        ASSERT_TRUE(k);
        // The one line of the source must have become one line of the correction, since it is
        // changed by index next.
        ASSERT_EQ(k->IlePozycji(), 1);
        // Sets only the rate after the correction. The former one must survive this call, or the
        // before-row would say 23 as well.
        k->Pozycja(0)->SetTypStawkiKSEF(sk23_22);
        k->SetNumer(QStringLiteral("FK/1/2026"));
        const TXMLFaktura root = XMLKSEF(*k);
        ASSERT_TRUE(root.Przypisany()) << komunikaty().join(u'\n').toStdString();
        oczekujPoprawnej(root);
        const TXMLFaNode fa = root.Fa();
        EXPECT_EQ(fa.Decimal(QStringLiteral("P_13_1")), KwotaKsef("100"));
        EXPECT_EQ(fa.Decimal(QStringLiteral("P_14_1")), KwotaKsef("23"));
        EXPECT_EQ(fa.Decimal(QString::fromLatin1(c.pole)), KwotaKsef("-100"));
        // 123 after the correction less 100 before it. The former rates carried no tax, so the
        // whole change is the new VAT.
        EXPECT_EQ(fa.Decimal(QStringLiteral("P_15")), KwotaKsef("23"));
        // The list holds every expected field, so the one for this case is skipped; the names are
        // compared as text, not as pointers. The old amount must not appear under any other marker
        // rate.
        for (const char* brak : {"P_13_7", "P_13_10", "P_13_6_1", "P_13_6_2", "P_13_6_3", "P_13_8", "P_13_9"})
            if (qstrcmp(brak, c.pole) != 0)
                EXPECT_EQ(fa.Ile(QString::fromLatin1(brak)), 0) << brak;
        const TXMLFaList w = fa.List(QStringLiteral("FaWiersz"));
        ASSERT_EQ(w.Count(), 2);
        EXPECT_EQ(w.Items(0).Flag(QStringLiteral("StanPrzed")), 1);
        // The before-row shows the identifier, such as "zw", and not the marker number given to
        // the line.
        EXPECT_EQ(w.Items(0).Text(QStringLiteral("P_12")), QString::fromUtf8(c.id));
        EXPECT_EQ(w.Items(1).Text(QStringLiteral("P_12")), QStringLiteral("23"));
    }
}

// A former 0 % that no corrected invoice tells apart (domestic, intra-EU or export) is filed
// under no field: the writer refuses and names the missing identifier.
TEST_F(PisarzFA3, FormerZeroRateOfNoKnownKindIsRefused)
{
    auto d = faktura();
    TTowar* t = linia(*d, "1", "100", "23");
    korekta(*d, *t, "1", "100");
    // Replaces the 23 % that the helper copied. This document was made without a source invoice,
    // so nothing tells which kind of 0 % is meant.
    t->SetStawkaVATPrzedKorekta(KwotaKsef("0"));
    // Leaves only the messages of this call for the search below.
    ScriptedMessages::instance().clear();
    const TXMLFaktura root = XMLKSEF(*d);
    EXPECT_FALSE(root.Przypisany());
    // Looks only for the part that names the missing identifier, so the rest of the wording may
    // change.
    EXPECT_TRUE(komunikaty().join(u'\n').contains(QStringLiteral("trzeba podać ID techniczny stawki KSEF")))
        << komunikaty().join(u'\n').toStdString();
}

TEST_F(PisarzFA3, SaleDate)
{
    struct Case {
        int sprzedaz;  // day of June, 0 none
        int od;
        const char* p6;
        bool okres;
    };
    // The issue date is 15 June. A sale on that day needs no P_6, and one on 10 June does. A start
    // together with a sale date gives a period, even if both are the same day, while a start
    // without a sale date gives neither.
    const Case cases[] = {{15, 0, "", false}, {15, 1, "", true}, {15, 15, "", true}, {10, 0, "2026-06-10", false}, {0, 1, "", false}};
    for (const Case& c : cases) {
        // Packs both days into one number for the failure output: a sale on the 15th with a start
        // on the 1st shows as 1501.
        SCOPED_TRACE(c.sprzedaz * 100 + c.od);
        auto d = faktura();
        linia(*d, "1", "100", "23");
        // A zero date means that no date is set.
        d->SetDataSprzedazy(c.sprzedaz ? EncodeDateTime(2026, 6, c.sprzedaz) : TDateTime(0));
        d->SetSprzedazOd(c.od ? EncodeDateTime(2026, 6, c.od) : TDateTime(0));
        const TXMLFaktura r = XMLKSEF(*d);
        EXPECT_EQ(r.Fa().Text(QStringLiteral("P_6")), QString::fromLatin1(c.p6));
        // Together with P_6 this shows that the day and the period are never both written in these
        // cases.
        EXPECT_EQ(r.Fa().Node(QStringLiteral("OkresFa")).Istnieje(), c.okres);
    }
}

} // namespace

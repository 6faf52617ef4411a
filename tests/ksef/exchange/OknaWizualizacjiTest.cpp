// The windows of the e-invoice views: the metadata query range (90 days pass, a minute more is
// refused with its fraction, the proposal three months less a day), the transaction confirmation page
// (its table, who generated it, the QR code that decodes to the verification link), the import
// from pasted XML and JSON with its checks, the XML preview's temporary files, the analysis
// window's list of compared elements, and (with the browser engine) the visualisation printed
// into an A4 PDF that holds the invoice number.
#include "OdpowiedziOkien.h"
#include "WymianaFixture.h"

#include "core/woxDaty.h"
#include "core/woxGraniceXML.h"
#include "core/woxFileInfo.h"
#include "core/woxKalendarz.h"
#include "core/woxTypes.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "ksef/exchange/ksefImportXML.h"
#include "ksef/client/ksefProfil.h"
#include "registers/algo.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ksef/exchange/ui/FakturaKSEF_AnalizaXML.h"
#include "ksef/exchange/ui/FakturaKSEF_ImportXML.h"
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"
#include "ksef/exchange/ui/WeryfikacjaFakturyKSEF.h"
#include "ksef/exchange/ui/WizualizacjaFakturyKsefXML.h"
#include "ksef/exchange/ui/XML.h"
#include "ksef/exchange/ui/ksefOknaWymiany.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/ksefSchemaDefsPaths.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <functional>
#include <optional>

#include <utility>

using namespace wymiana;

namespace {

using OknaWizualizacji = WymianaTest;

// Gives the text of the last message in the scripted list, or an empty text when nothing was
// shown. The list grows until somebody clears it, so a test that reads this after several steps
// sees the latest message; a step that shows nothing leaves the previous one in place, which is
// why some loops clear the list first.
QString komunikat()
{
    const auto& s = ScriptedMessages::instance().shown;
    return s.isEmpty() ? QString() : s.last().text;
}

// ---- metadata query range ----

TEST_F(OknaWizualizacji, RangeOfNinetyDaysPassesAMinuteMoreIsRefused)
{
    // 30 May 10:00 is exactly 90 days after 1 March 10:00 (30 days to 31 March, 60 to 30 April, 90
    // to 30 May), so it is the last end that passes. One minute more is 1/1440 of a day, about
    // 0.0007, which the message must show as 90,0007 with a decimal comma.
    const TDateTime od = EncodeDateTime(2026, 3, 1, 10, 0);
    EXPECT_NO_THROW(TePobierzMetadaneFakturKSEF::SprawdzZakres(od, EncodeDateTime(2026, 5, 30, 10, 0)));
    EXPECT_THROW(TePobierzMetadaneFakturKSEF::SprawdzZakres(od, EncodeDateTime(2026, 5, 30, 10, 1)), EAbort);
    EXPECT_TRUE(komunikat().contains(QStringLiteral("Tymczasem wybrany okres to 90,0007 dni"))) << komunikat().toStdString();
    EXPECT_TRUE(komunikat().contains(QStringLiteral("89 dni.")));
    // 1 June 10:00 is 92 whole days after the start, and the message must then give the number
    // without a fraction.
    EXPECT_THROW(TePobierzMetadaneFakturKSEF::SprawdzZakres(od, EncodeDateTime(2026, 6, 1, 10, 0)), EAbort);
    EXPECT_TRUE(komunikat().contains(QStringLiteral("okres to 92 dni"))) << komunikat().toStdString();
    // Subtracting 1 from a date moves it back by one day, so the end lies before the start. This
    // is refused with a message of its own, compared whole, and not with the one about too long a
    // period.
    EXPECT_THROW(TePobierzMetadaneFakturKSEF::SprawdzZakres(od, od - 1), EAbort);
    EXPECT_EQ(komunikat(), QStringLiteral("Trzeba wybrać zakres dat."));
}

// The proposal runs three months less a day from the newest high-water mark (or now when that
// is sooner); where that is 91 days, the confirmation refuses it until the user shortens it.
TEST_F(OknaWizualizacji, TheProposalEndsThreeMonthsLessADayLater)
{
    // A high-water mark of 0 stands for no mark yet. The range expected back is od to do_, and
    // przechodzi tells whether that same range then passes SprawdzZakres.
    struct Przypadek {
        TDateTime wodowskaz, teraz, od, do_;
        bool przechodzi;
    };
    // The month arithmetic stops at the end of a shorter month before the day is taken off. From
    // 31 January three months lead to 30 April, less a day 29 April, which is 88 days. From 30
    // November they lead to 28 February 2027, less a day 27 February, 89 days. From 1 March they
    // lead to 1 June, less a day 31 May, and that is the 91 days that do not pass.
    const Przypadek przypadki[] = {
        // First use: from 31 January 2026, up to now when that is sooner.
        {0, EncodeDateTime(2026, 2, 10, 8, 0), EncodeDateTime(2026, 1, 31), EncodeDateTime(2026, 2, 10, 8, 0), true},
        {0, EncodeDateTime(2026, 9, 1), EncodeDateTime(2026, 1, 31), EncodeDateTime(2026, 4, 29), true},
        // 1 March 10:00 proposes 31 May 10:00: 91 days, refused.
        {EncodeDateTime(2026, 3, 1, 10, 0), EncodeDateTime(2026, 12, 1), EncodeDateTime(2026, 3, 1, 10, 0), EncodeDateTime(2026, 5, 31, 10, 0), false},
        {EncodeDateTime(2026, 11, 30, 23, 59), EncodeDateTime(2027, 6, 1), EncodeDateTime(2026, 11, 30, 23, 59), EncodeDateTime(2027, 2, 27, 23, 59), true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(DateTimeText(1, c.od).toStdString());
        TDateTime od = 0, do_ = 0;
        TePobierzMetadaneFakturKSEF::ProponowanyZakres(c.wodowskaz, c.teraz, od, do_);
        EXPECT_DOUBLE_EQ(od, c.od);
        // The start must come back as it was given, while the end is the result of date arithmetic
        // on a floating-point number. The tolerance is a millionth of a day, less than a tenth of
        // a second, so a wrong minute still fails.
        EXPECT_NEAR(do_, c.do_, 1e-6);
        if (c.przechodzi) {
            EXPECT_NO_THROW(TePobierzMetadaneFakturKSEF::SprawdzZakres(od, do_));
        } else {
            // The proposal is not shortened to fit the limit: the same od and do_ that were
            // proposed go into the check, and it must name the 91 days.
            EXPECT_THROW(TePobierzMetadaneFakturKSEF::SprawdzZakres(od, do_), EAbort);
            EXPECT_TRUE(komunikat().contains(QStringLiteral("okres to 91 dni"))) << komunikat().toStdString();
        }
    }
}

TEST_F(OknaWizualizacji, TheDialogConfirmsTheProposalAndRefusesWithoutKinds)
{
    // The first argument is the kind of subject and the second the environment. A zero in either
    // place gives back a record whose Idz is false, so the caller has nothing to run.
    EXPECT_FALSE(TePobierzMetadaneFakturKSEF::Pokaz(0, 1).Idz);
    EXPECT_FALSE(TePobierzMetadaneFakturKSEF::Pokaz(2, 0).Idz);
    // The dialog is built and shown here without Pokaz, so the test keeps control and can call the
    // button's handler itself. The record has to be set before the window is shown, since the
    // labels checked below are read from it.
    TePobierzMetadaneFakturKSEF d;
    TPobierzMetadaneFakturKSEF r;
    r.Podmiot = 2;
    r.Srodowisko = 1;
    d.UstawRekord(r);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.eTypPodmiotu->text(), QStringLiteral("Podmiot2 - zakupy"));
    EXPECT_EQ(d.eOstatniHWM->text(), QStringLiteral("brak"));   // no purchases' metadata yet
    // With no earlier mark the proposal starts on 31 January 2026 and covers 88 days at the most,
    // so the click accepts it unchanged and Rekord comes back with Idz set and the subject kept.
    d.bPobierzClick();
    EXPECT_TRUE(d.Rekord().Idz);
    EXPECT_EQ(d.Rekord().Podmiot, 2);
    EXPECT_GT(d.Rekord().DataDo, d.Rekord().DataOd);
}

// ---- the confirmation page ----

TMetadaneFaktury metadaneProbki1()
{
    // The file is opened for its bytes alone: they are hashed at the end of the function. The
    // other fields are set by hand, so the amounts and names here need not agree with the sample's
    // content.
    QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_1.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    TMetadaneFaktury m;
    m.NumerKSEF = numerKSEF(3);
    m.NumerFa = QStringLiteral("FV2026/02/150");
    m.TypFaktury = QStringLiteral("Vat");
    m.DataWystawienia = EncodeDateTime(2026, 2, 15);
    // The time of the number and the high-water mark five seconds later differ on purpose, so the
    // page test can tell whether both are shown and neither is printed twice.
    m.DataNumeruKSEF = EncodeDateTime(2026, 2, 15, 12, 34, 56);
    m.DataWodowskazu = EncodeDateTime(2026, 2, 15, 12, 35, 1);
    m.NipSprzedawcy = kSprzedawca;
    // The angle brackets in the name are there for the page test, which expects them escaped.
    m.Sprzedawca = QStringLiteral("ABC <AGD> sp. z o. o.");
    m.IdNabywcy = kNabywca;
    m.Nabywca = QStringLiteral("F.H.U. Jan Kowalski");
    m.Waluta = QStringLiteral("PLN");
    m.Netto = Currency::fromInt(1000);
    // Currency counts in ten-thousandths here: 12345000 units are 1234.50. Beside the round net of
    // 1000 this lets the page test check both forms, "1000 PLN" without decimals and "1234.50 PLN"
    // with two.
    m.Brutto = Currency::fromUnits(12345000);
    // The hash is the SHA-256 of the file's raw bytes in ordinary Base64. The links expected below
    // end with the same hash in the URL form of Base64, with "-" in place of "+" and no closing
    // "=", which makes 43 characters of the 44. A changed byte in the sample file, even a line
    // end, changes those expected links.
    m.SkrotFaktury = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toBase64());
    return m;
}

TEST_F(OknaWizualizacji, ConfirmationPageTable)
{
    // The second argument is the program's own NIP. Here it is the buyer's, so the page must say
    // that the confirmation was made by the recipient ("przez odbiorcę").
    const QString strona = TeWeryfikacjaFakturyKSEF::StronaHtml(metadaneProbki1(), kNabywca);
    for (const QString& s : {QStringLiteral("Numer faktury VAT:"), QStringLiteral("<b>FV2026/02/150</b>"), QStringLiteral("<b>15-02-2026</b>"),
                             QStringLiteral("<BR>NIP sprzedawcy:"), QStringLiteral("<BR>9999999999"), QStringLiteral("ABC &lt;AGD&gt; sp. z o. o."),
                             QStringLiteral(">1000 PLN<"), QStringLiteral("<b>1234.50 PLN</b>"), QStringLiteral("15-02-2026 12:34:56"),
                             QStringLiteral("15-02-2026 12:35:01"), QStringLiteral("Sprawdź tę fakturę w KSEF:"),
                             QStringLiteral("przez odbiorcę w programie"), QStringLiteral("data:image/png;base64,")})
        EXPECT_TRUE(strona.contains(s)) << s.toStdString() << "\n" << strona.toStdString();
    // Finding the escaped name above does not prove that the raw one is absent, so this is checked
    // separately; a raw <AGD> would be read by the browser as a tag and vanish from the name.
    EXPECT_FALSE(strona.contains(QStringLiteral("<AGD>")));
}

TEST_F(OknaWizualizacji, GeneratorComparesNIPDigits)
{
    TMetadaneFaktury m;
    m.NipSprzedawcy = QStringLiteral("5265877635");
    m.IdNabywcy = QStringLiteral("1111111111");
    struct Przypadek {
        const char* wlasny;
        const char* generator;
    };
    // The own NIP is compared by its digits: "526-587-76-35" equals the seller's 5265877635. A
    // number that matches neither side, and also an empty one, makes the generator a third party.
    const Przypadek przypadki[] = {{"526-587-76-35", "wystawcę"},   {"5265877635", "wystawcę"},
                                   {"111-111-11-11", "odbiorcę"},   {"2222222222", "podmiot trzeci"},
                                   {"", "podmiot trzeci"}};
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(TeWeryfikacjaFakturyKSEF::Generator(m, QString::fromUtf8(c.wlasny)), QString::fromUtf8(c.generator)) << c.wlasny;
    // When one NIP stands on both sides, neither role may win over the other: the text names both.
    m.IdNabywcy = m.NipSprzedawcy;
    EXPECT_EQ(TeWeryfikacjaFakturyKSEF::Generator(m, m.NipSprzedawcy), QStringLiteral("wystawcę i odbiorcę"));
}

TEST_F(OknaWizualizacji, TheQRCodeDecodesToTheVerificationLink)
{
    // The picture is read back by an outside program, so the test checks the code a phone would
    // scan and not the text given to the encoder. Where the tool is absent the test is skipped,
    // not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const QString strona = TeWeryfikacjaFakturyKSEF::StronaHtml(metadaneProbki1(), kNabywca);
    // The first embedded PNG on the page is taken as the QR code. Another PNG placed before it in
    // the page would be decoded instead.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("data:image/png;base64,([A-Za-z0-9+/=]+)")).match(strona);
    ASSERT_TRUE(m.hasMatch());
    const QString png = folder + QStringLiteral("qr.png");
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromBase64(m.captured(1).toLatin1()));
    // The file is closed before the reader starts, because bytes still in the write buffer would
    // not be seen by another process.
    f.close();
    QProcess p;
    // With --raw the program prints the bare content without the name of the code type in front of
    // it, and -q leaves out the statistics, so the trimmed output is the link itself.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString odczyt = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // Just the end of the link is compared, which leaves the host of the chosen environment free.
    // The parts are the seller's NIP, the issue date as day-month-year and the hash in the URL
    // form of Base64.
    EXPECT_TRUE(odczyt.endsWith(QStringLiteral("/invoice/9999999999/15-02-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA")))
        << odczyt.toStdString();
}

// The verification link of an invoice's record comes from its hash, issue date and seller NIP,
// with or without a KSeF number; without any of the three there is none.
TEST_F(OknaWizualizacji, TheRecordsLinkNeedsTheHashDateAndNipNotTheNumber)
{
    // Each case starts from complete metadata and spoils at most one field through zmiana, so a
    // missing link can be put down to that field. 1234567890 has ten digits but fails the NIP
    // checksum: the weighted sum is 230, which leaves 10 when divided by 11, and no check digit
    // can be 10.
    struct Przypadek {
        const char* opis;
        std::function<void(TMetadaneFaktury&)> zmiana;
        bool link;
    } const przypadki[] = {
        {"whole metadata", [](TMetadaneFaktury&) {}, true},
        {"no KSeF number yet", [](TMetadaneFaktury& m) { m.NumerKSEF.clear(); }, true},
        {"no hash", [](TMetadaneFaktury& m) { m.SkrotFaktury.clear(); }, false},
        {"no issue date", [](TMetadaneFaktury& m) { m.DataWystawienia = 0; }, false},
        {"an invalid NIP", [](TMetadaneFaktury& m) { m.NipSprzedawcy = QStringLiteral("1234567890"); }, false},
    };
    for (const Przypadek& p : przypadki) {
        TMetadaneFaktury m = metadaneProbki1();
        p.zmiana(m);
        const QString link = NumerDataLinkKSEF(m, nullptr).Link;
        EXPECT_EQ(!link.isEmpty(), p.link) << p.opis;
        // Both cases that give a link must give the same one, which shows that the KSeF number has
        // no part in it.
        if (p.link)
            EXPECT_TRUE(link.endsWith(QStringLiteral("/invoice/9999999999/15-02-2026/X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA")))
                << p.opis << " " << link.toStdString();
    }
}

TEST_F(OknaWizualizacji, ConfirmationRefusesIncompleteMetadata)
{
    TMetadaneFaktury m = metadaneProbki1();
    m.SkrotFaktury.clear();
    // The hash is missing, so Pokaz must abort with a message that names the invoice by its KSeF
    // number. No window answer is scripted here, as none is expected to open.
    EXPECT_THROW(TeWeryfikacjaFakturyKSEF::Pokaz(m), EAbort);
    EXPECT_TRUE(komunikat().startsWith(QStringLiteral("Nie można zweryfikować faktury KSEF. Brakuje potrzebnych metadanych.")));
    EXPECT_TRUE(komunikat().contains(m.NumerKSEF));
    // The metadata are made anew, so that the NIP with the wrong checksum is the one thing left to
    // refuse.
    m = metadaneProbki1();
    m.NipSprzedawcy = QStringLiteral("1234567890");
    EXPECT_THROW(TeWeryfikacjaFakturyKSEF::SprawdzMetadane(m), EAbort);
}

// ---- import from pasted XML and JSON ----

QString jsonMetadanych(const QString& numer)
{
    // The delimiter j is needed: the text holds "FA (3)", whose closing bracket and quote would
    // end a raw string without a delimiter. The %1 is the place for the KSeF number, so another
    // percent sign followed by a digit would be taken for a placeholder by arg.
    static const char* const wzor = R"j({"ksefNumber":"%1","invoiceNumber":"FV2026/02/150","issueDate":"2026-02-15",
        "invoicingDate":"2026-02-15T10:00:00+01:00","acquisitionDate":"2026-02-15T10:01:02+01:00",
        "permanentStorageDate":"2026-02-15T10:02:00+01:00","seller":{"nip":"9999999999","name":"ABC AGD sp. z o. o."},
        "buyer":{"identifier":{"type":"Nip","value":"1111111111"},"name":"F.H.U. Jan Kowalski"},
        "netAmount":27000.00,"grossAmount":30402.00,"vatAmount":3402.00,"currency":"PLN","invoicingMode":"Online",
        "invoiceType":"Vat","formCode":{"systemCode":"FA (3)","schemaVersion":"1-0E","value":"FA"},
        "isSelfInvoicing":false,"hasAttachment":false,"invoiceHash":"abc="})j";
    return QString::fromUtf8(wzor).arg(numer);
}

TEST_F(OknaWizualizacji, ImportChecksTheNumberAgainstTheInvoice)
{
    TMetadaneFakturyRec rec;
    // The metadata come from the invoice itself, so the seller's NIP that the numbers below are
    // checked against is the one in the sample.
    TFakturaKSEF::MetadaneZXML(probka(QStringLiteral("FA_3_Przykład_1.xml")), rec);
    ASSERT_TRUE(rec.OK) << rec.Blad.toStdString();
    const QString dobry = numerKSEF(4);   // 9999999999-20260215-…
    struct Przypadek {
        bool zMetadanymi;
        QString numer;
        TDateTime data;
        const char* blad;
    };
    // The cases follow the order of the checks: metadata read at all, the number's own form, its
    // NIP against the invoice's seller, its date against the date given. The third number is well
    // formed but belongs to another seller, so it gets past the form check. For a number with
    // 20260215 in it, 14 January and an empty date are refused, while 23:00 on 15 February passes,
    // so the hour does not matter.
    const Przypadek przypadki[] = {
        {false, dobry, EncodeDateTime(2026, 2, 15), "Potrzebne są pełne metadane. Odczytaj je, jeśli wkleiłeś dobry XML."},
        {true, QStringLiteral("9999999999-20260215-ABC"), EncodeDateTime(2026, 2, 15), "Trzeba podać prawidłowy numer KSEF!"},
        {true, numerKSEF(4, QStringLiteral("5265877635")), EncodeDateTime(2026, 2, 15), "Numer KSEF nie pasuje do faktury KSEF!"},
        {true, dobry, EncodeDateTime(2026, 1, 14), "Numer KSEF nie pasuje do daty nadania numeru!"},
        {true, dobry, 0, "Numer KSEF nie pasuje do daty nadania numeru!"},
        {true, dobry, EncodeDateTime(2026, 2, 15, 23, 0), nullptr},
    };
    for (const Przypadek& c : przypadki) {
        // Cleared for each case, so the message compared below cannot be one left by the case
        // before.
        ScriptedMessages::instance().clear();
        const TMetadaneFakturyRec r = c.zMetadanymi ? rec : TMetadaneFakturyRec();
        if (c.blad) {
            EXPECT_THROW(SprawdzNumerImportuKSEF(r, c.numer, c.data), EAbort) << c.blad;
            EXPECT_EQ(komunikat(), QString::fromUtf8(c.blad));
        } else {
            EXPECT_NO_THROW(SprawdzNumerImportuKSEF(r, c.numer, c.data));
        }
    }
}

// Pasted metadata are read by the metadata reader of the answers: a row fills the number, its
// date and the seller; a paste that is no row leaves them empty, and the import says so.
TEST_F(OknaWizualizacji, PastedJsonMetadataFillNumberAndDate)
{
    const QString numer = numerKSEF(5);
    TeFakturaKSEF_ImportXML w;
    // the number edit checks a KSeF number as the program's other KSeF number edits do
    EXPECT_EQ(w.eNumerKSEF->Algo(), algoFakturaKSEF);
    EXPECT_TRUE(w.eNumerKSEF->Required());
    // The paste goes through the same field and button a user has. The click must fill the record,
    // the number edit, the date edit and the readable summary together, and the lines below check
    // each of them.
    w.eMetadane->setPlainText(jsonMetadanych(numer));
    w.bWezMetadaneClick();
    ASSERT_TRUE(w.Metadane().OK);
    EXPECT_EQ(w.Metadane().Metadane.NumerKSEF, numer);
    EXPECT_EQ(w.Metadane().Metadane.NipSprzedawcy, kSprzedawca);
    EXPECT_EQ(w.Metadane().Metadane.Brutto, Currency::fromInt(30402));
    EXPECT_EQ(w.eNumerKSEF->text(), numer);
    EXPECT_NE(w.eDataNadaniaNumeru->text().trimmed(), QString());
    EXPECT_FALSE(w.mMetadane->toPlainText().isEmpty());
    // A row without the invoice's own number is still a row of the answer.
    QString bezNumeru = jsonMetadanych(numer);
    // The text replaced must match the template letter for letter, comma included; otherwise the
    // number stays in and the empty NumerFa expected below fails.
    bezNumeru.replace(QStringLiteral("\"invoiceNumber\":\"FV2026/02/150\","), QString());
    w.eMetadane->setPlainText(bezNumeru);
    w.bWezMetadaneClick();
    EXPECT_EQ(w.Metadane().Metadane.NumerKSEF, numer);
    EXPECT_EQ(w.Metadane().Metadane.NumerFa, QString());
    // The window still holds the good row from the step above, so these pastes also show that old
    // values are wiped: an array, an object cut short, XML in the wrong field and an object with
    // no fields. Finishing is then stopped by the empty number.
    for (const QString& zly : {QStringLiteral("[1,2]"), QStringLiteral("{\"a\":"), QStringLiteral("<Faktura/>"), QStringLiteral("{}")}) {
        SCOPED_TRACE(zly.toStdString());
        w.eMetadane->setPlainText(zly);
        w.bWezMetadaneClick();
        EXPECT_EQ(w.Metadane().Metadane.NumerKSEF, QString());
        EXPECT_EQ(w.eNumerKSEF->text(), QString());
        EXPECT_THROW(w.bGotoweClick(), EAbort);
        EXPECT_EQ(komunikat(), QStringLiteral("Trzeba podać prawidłowy numer KSEF!"));
    }
}

// The query dialog's button wears the environment's API glyph and border colour.
TEST_F(OknaWizualizacji, TheQueryButtonWearsItsEnvironment)
{
    for (const auto& [srodowisko, glif] : {std::pair{int(srPROD), b_API_PROD}, std::pair{int(srDEMO), b_API_DEMO}}) {
        SCOPED_TRACE(srodowisko);
        // The values are copied out inside the window's handler, because the dialog exists only
        // while Pokaz runs. The starting -1 is no valid result, so a handler that did not run
        // cannot pass for one that found the glyph.
        int pokazany = -1;
        bool obrazek = false;
        QString styl;
        OdpowiedziOkien okna({[&](QWidget* w) {
            auto* d = qobject_cast<TePobierzMetadaneFakturKSEF*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            pokazany = d->bPobierz->property("glif").toInt();
            obrazek = !d->bPobierz->icon().isNull();
            styl = d->bPobierz->styleSheet();
            d->reject();
        }});
        // The handler closes the dialog as cancelled, and a cancel may leave Pokaz as EAbort. It
        // is swallowed because this test is about the look of the button, not about the answer.
        try {
            TePobierzMetadaneFakturKSEF::Pokaz(tpSubject2, srodowisko);
        } catch (const EAbort&) {
        }
        // Nothing may be left in the list of answers: this proves that a window did open and was
        // handled, before the values it gave are trusted.
        EXPECT_EQ(okna.Pozostalo(), 0);
        EXPECT_EQ(pokazany, int(glif));
        EXPECT_TRUE(obrazek);
        // The colour is looked for in the style sheet in its #rrggbb form, and it is taken from
        // the profile's own function, so a changed environment colour needs no change here.
        EXPECT_TRUE(styl.contains(ToQColor(WoxColorToColor(TProfilKSEF::KolorSrodowiska(srodowisko))).name())) << styl.toStdString();
    }
}

TEST_F(OknaWizualizacji, ImportWindowBuildsTheRecordFromXmlAndJson)
{
    TeFakturaKSEF_ImportXML w;
    EXPECT_THROW(w.bGotoweClick(), EAbort);   // no metadata yet
    EXPECT_EQ(komunikat(), QStringLiteral("Potrzebne są pełne metadane. Odczytaj je, jeśli wkleiłeś dobry XML."));
    // The text has blanks around it and is valid JSON, so the refusal rests on its not being XML
    // and not on its being empty.
    w.mTrescXML->setPlainText(QStringLiteral("  {\"nie\": \"xml\"}  "));
    EXPECT_THROW(w.bOdczytajMetadaneClick(), EAbort);
    EXPECT_EQ(komunikat(), QStringLiteral("To nie wygląda, jak dobry XML!"));
    // Blanks around still count as XML.
    w.mTrescXML->setPlainText(QStringLiteral("  \n") + probka(QStringLiteral("FA_3_Przykład_1.xml")) + QStringLiteral("\n  "));
    w.bOdczytajMetadaneClick();
    EXPECT_TRUE(w.Metadane().OK);
    EXPECT_FALSE(w.mMetadane->toPlainText().isEmpty());
    const QString numer = numerKSEF(6);
    // the number typed before any date: the date stays empty and the number is refused
    w.eNumerKSEF->setText(numer);
    // Typing a number does not derive the date from the digits inside it. Finishing is therefore
    // refused for the date, and it is the JSON row pasted next that supplies number and date
    // together.
    EXPECT_EQ(w.eDataNadaniaNumeru->text().trimmed(), QString());
    EXPECT_THROW(w.bGotoweClick(), EAbort);
    EXPECT_EQ(komunikat(), QStringLiteral("Numer KSEF nie pasuje do daty nadania numeru!"));
    w.eMetadane->setPlainText(jsonMetadanych(numer));
    w.bWezMetadaneClick();
    EXPECT_EQ(w.eNumerKSEF->text(), numer);
    // Finishing asks one question, answered yes in advance. Without the scripted answer the window
    // would not get as far as building the record.
    ScriptedMessages::instance().answer({true});
    w.bGotoweClick();
    // Wynik hands the record over as a unique_ptr, so from here the test owns it and it is
    // destroyed at the end of the test.
    std::unique_ptr<TFakturaKSEF> f = w.Wynik();
    ASSERT_TRUE(f) << komunikat().toStdString();
    EXPECT_EQ(f->NumerKSEF(), numer);
    EXPECT_EQ(f->NumerFaktury(), QStringLiteral("FV2026/02/150"));
}

// Metadata are read out of a paste only when it is an FA(3) invoice, on either path of the
// window: another document element or another namespace is refused with the reader's error,
// never taken as an invoice with empty metadata.
TEST_F(OknaWizualizacji, APasteThatIsNoInvoiceGivesNoMetadata)
{
    const QString probkaXml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    // Makes sure the namespace is really in the sample. If it were not, the replacement below
    // would change nothing and the "another namespace" case would be a valid invoice.
    ASSERT_TRUE(probkaXml.contains(QString::fromLatin1(FA3Namespace)));
    QString innaPrzestrzen = probkaXml;
    innaPrzestrzen.replace(QString::fromLatin1(FA3Namespace), QStringLiteral("http://example.invalid/inny/"));
    // The foreign document carries P_2 and P_15 inside Fa, just as an invoice does, so finding
    // familiar field names is not enough to accept it. The third case differs from the sample in
    // the namespace alone.
    const struct {
        const char* opis;
        QString xml;
        bool faktura;
    } przypadki[] = {
        {"the official sample", probkaXml, true},
        {"another document element", QStringLiteral("<?xml version=\"1.0\"?><Zamowienie><Fa><P_2>FV1</P_2><P_15>10</P_15></Fa></Zamowienie>"), false},
        {"another namespace", innaPrzestrzen, false},
    };
    // One window serves all the cases with the official sample first, so the refused pastes also
    // have to clear the metadata and the summary that the good one left behind.
    TeFakturaKSEF_ImportXML w;
    for (const auto& p : przypadki)
        for (const bool zamien : {true, false}) {
            SCOPED_TRACE(std::string(p.opis) + (zamien ? ", converted paste" : ", paste as it stands"));
            ScriptedMessages::instance().clear();
            w.cbZrobUTF->setChecked(zamien);
            w.mTrescXML->setPlainText(p.xml);
            if (p.faktura) {
                w.bOdczytajMetadaneClick();
                EXPECT_TRUE(w.Metadane().OK);
                EXPECT_EQ(w.Metadane().Metadane.NumerFa, QStringLiteral("FV2026/02/150"));
                EXPECT_FALSE(w.mMetadane->toPlainText().isEmpty());
                continue;
            }
            EXPECT_THROW(w.bOdczytajMetadaneClick(), EAbort);
            EXPECT_FALSE(w.Metadane().OK);
            EXPECT_TRUE(w.mMetadane->toPlainText().isEmpty());
            EXPECT_TRUE(komunikat().startsWith(QStringLiteral("To nie wygląda, jak dobra faktura KSEF."))) << komunikat().toStdString();
            EXPECT_TRUE(komunikat().contains(QStringLiteral("Nie odczytałem metadanych.")));
            // the reader's own reason
            EXPECT_TRUE(komunikat().contains(QStringLiteral("Dokument nie jest fakturą FA(3)"))) << komunikat().toStdString();
        }
}

// ---- XML preview ----

// The analysis compares the source with the invoice rebuilt from it and lists every element of
// the result in its grid, one row each, with the element's path and state.
TEST_F(OknaWizualizacji, AnalysisListsEveryComparedElementInItsGrid)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    ASSERT_FALSE(xml.isEmpty());
    TeFakturaKSEF_AnalizaXML okno;
    // The source has to be set before anything is compared: this is where the window tries to
    // rebuild the invoice, and the compare button being enabled is the sign that it could.
    okno.Ustaw(LoadFakturaXML(xml), nullptr, td_, EncodeDateTime(2026, 2, 15), numerKSEF(1));
    ASSERT_TRUE(okno.bPorownaj->isEnabled()) << "the sample is rebuilt";
    okno.PorownajClick();
    const TPorownajPolaResult& w = okno.Wynik();
    ASSERT_TRUE(w.Gotowe);
    ASSERT_GT(w.IloscElementow, 0);
    ASSERT_EQ(okno.sgPorownanie->DataRowCount(), w.IloscElementow);
    // The first and the last element are enough to show that the grid keeps the order of the
    // result and is not shifted by a row; the number of rows was compared above.
    for (int i : {0, w.IloscElementow - 1}) {
        SCOPED_TRACE(i);
        const TElementPorownania& e = w.Elementy[size_t(i)];
        // Grid rows count from the top with the header included, so element i stands FixedRows
        // rows lower. Column 1 begins with the element's path and may hold more after it; column 5
        // holds the description of its state.
        const int r = okno.sgPorownanie->FixedRows() + i;
        EXPECT_TRUE(okno.sgPorownanie->GetCellText(1, r, true).startsWith(TwoxKsefXmlPath::XPath(e.Sciezka)));
        EXPECT_EQ(okno.sgPorownanie->GetCellText(5, r, true), TPorownaniePolFakturyKSEF::OpisStanu(e.StanElementu));
    }
    EXPECT_FALSE(okno.mPorownanie->toPlainText().isEmpty());
}

// An XML text is shown as text on a Polish page of the program's own: its markup escaped (never
// read as a page), its letters kept, the window's caption as the title.
namespace {

// The page's folds and lines as the reader of the page sees them: each <details> a fold named
// by its summary's text, each line of the tree its text, children indented by two blanks.
QStringList drzewoStrony(const QString& strona)
{
    // The page is read with an XML reader, which means that it has to be well formed as XML too,
    // not just acceptable to a browser. glebokosc counts the <details> open at the moment, and
    // linia gathers text while w says that a summary or a line is being read.
    QXmlStreamReader r(strona);
    QStringList out;
    int glebokosc = 0;
    QString linia;
    int w = 0;   // 1 inside a summary, 2 inside a line
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("details"))
                ++glebokosc;
            else if (r.name() == QLatin1String("summary"))
                w = 1;
            else if (r.name() == QLatin1String("div") && w == 0 &&
                     QStringList{QStringLiteral("e"), QStringLiteral("t"), QStringLiteral("k"), QStringLiteral("p"), QStringLiteral("z")}.contains(
                         r.attributes().value(QLatin1String("class")).toString()))
                w = 2;
            else if (r.name() == QLatin1String("span") && r.attributes().value(QLatin1String("class")) == QLatin1String("zw"))
                r.skipCurrentElement();
        } else if (r.isCharacters() && w != 0) {
            linia += r.text();
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("details"))
                --glebokosc;
            if ((w == 1 && r.name() == QLatin1String("summary")) || (w == 2 && r.name() == QLatin1String("div"))) {
                // A summary lies inside its own <details>, so its depth is already one too high
                // and one is taken off: the outer fold has depth 1 and no indent, and a line
                // within it gets two blanks. The closing tag is such a line, which is why
                // "</Faktura>" is expected two blanks to the right of its opening.
                out << QString(2 * (glebokosc - (w == 1 ? 1 : 0)), QLatin1Char(' ')) + (w == 1 ? QStringLiteral("▾ ") : QString()) + linia;
                linia.clear();
                w = 0;
            }
        }
    }
    // A reading error becomes one more line in the list, so a broken page fails the comparison and
    // shows its reason in the difference.
    if (r.hasError())
        out << QStringLiteral("BŁĄD STRONY: ") + r.errorString();
    return out;
}

} // namespace

// The page of "Podgląd XML": an element with elements inside folds, a value stands on its
// element's line, markup characters of names, values and texts show as text; a text that is
// not well-formed, or one past the bound of outside XML, shows why and then the text itself.
TEST_F(OknaWizualizacji, XmlPreviewShowsATreeThatFolds)
{
    // An empty drzewo means that no tree is expected: the page must then give the reason and the
    // plain text.
    struct Przypadek {
        const char* opis;
        QString xml;
        QStringList drzewo;
    };
    // A well-formed element with one attribute more than NajwiecejAtrybutowXML allows, so what
    // stops it is the bound and not a syntax error.
    const QString wiele = QStringLiteral("<a") + [] {
        QString atr;
        for (int i = 0; i < NajwiecejAtrybutowXML + 1; ++i)
            atr += QStringLiteral(" a%1=\"1\"").arg(i);
        return atr;
    }() + QStringLiteral("/>");
    // In the mixed case the CDATA content joins the text before it into one line, "przed <x>", and
    // the blank before "po" is kept, hence three blanks there: two of indent and one of the text.
    const Przypadek przypadki[] = {
        {"faktura",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">\n"
                        "  <Podmiot1>\n    <NIP>5260250274</NIP>\n    <Nazwa>Łódź &amp; \"Gęś\" &lt;b&gt;</Nazwa>\n  </Podmiot1>\n"
                        "  <!-- uwaga -->\n  <Puste kod=\"FA (3)\"/>\n</Faktura>"),
         {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
          QStringLiteral("▾ <Faktura xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\">"), QStringLiteral("  ▾ <Podmiot1>"),
          QStringLiteral("    <NIP>5260250274</NIP>"), QStringLiteral("    <Nazwa>Łódź & \"Gęś\" <b></Nazwa>"),
          QStringLiteral("    </Podmiot1>"), QStringLiteral("  <!-- uwaga -->"), QStringLiteral("  <Puste kod=\"FA (3)\"/>"),
          QStringLiteral("  </Faktura>")}},
        {"jedna linia bez deklaracji",
         QStringLiteral("<a><b><c>1</c></b><d/></a>"),
         {QStringLiteral("▾ <a>"), QStringLiteral("  ▾ <b>"), QStringLiteral("    <c>1</c>"), QStringLiteral("    </b>"),
          QStringLiteral("  <d/>"), QStringLiteral("  </a>")}},
        {"tekst i elementy",
         QStringLiteral("<p>przed <![CDATA[<x>]]><i>w</i> po</p>"),
         {QStringLiteral("▾ <p>"), QStringLiteral("  przed <x>"), QStringLiteral("  <i>w</i>"), QStringLiteral("   po"),
          QStringLiteral("  </p>")}},
        {"niedomknięty", QStringLiteral("<a><b>x</a>"), {}},
        {"za dużo atrybutów", wiele, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString strona = TeXML::StronaXML(p.xml, QStringLiteral("Podgląd <XML>"));
        EXPECT_TRUE(strona.contains(QStringLiteral("<title>Podgląd &lt;XML&gt;</title>")));
        // For a text that cannot be shown as a tree the expected list is empty, and this too is a
        // check: the page with the reason must itself be readable and hold no fold and no line.
        EXPECT_EQ(drzewoStrony(strona), p.drzewo) << strona.toStdString();
        if (p.drzewo.isEmpty()) {
            // why, and the text as it came
            EXPECT_TRUE(strona.contains(QStringLiteral("<p class=\"blad\">Nie"))) << strona.toStdString();
            EXPECT_TRUE(strona.contains(QStringLiteral("<pre>") + p.xml.toHtmlEscaped() + QStringLiteral("</pre>")));
            EXPECT_FALSE(strona.contains(QStringLiteral("<details")));
        }
    }
    // The two reasons are told apart: a text that is not well formed is reported with the row of
    // the error, one past the bound with a message that it is not shown as a tree.
    EXPECT_TRUE(TeXML::StronaXML(QStringLiteral("<a><b>x</a>"), QString()).contains(QStringLiteral("Nie udało się odczytać XML (wiersz 1")));
    EXPECT_TRUE(TeXML::StronaXML(wiele, QString()).contains(QStringLiteral("Nie pokazuję tego pliku jako drzewa XML: ")));
}

TEST_F(OknaWizualizacji, XmlPreviewRefusesNonXmlAndKeepsOneTemporaryFile)
{
    EXPECT_FALSE(TeXML::PokazTekst(QStringLiteral("{\"a\": 1}")));
    EXPECT_FALSE(TeXML::PokazTekst(QStringLiteral("<a/> ")));   // five characters once trimmed, six with the blank
    EXPECT_FALSE(TeXML::PokazPlik(folder + QStringLiteral("brak.xml")));
    QString pierwszy, drugi;
    {
        // The window lives in this inner block so that its destructor runs before the last check,
        // which expects the second temporary file to be gone with it.
        TeXML w;
        ASSERT_TRUE(w.UstawTekst(QStringLiteral("<a>pierwszy</a>")));
        pierwszy = w.PlikTymczasowyXML();
        ASSERT_TRUE(w.UstawTekst(QStringLiteral("<a>drugi</a>")));
        drugi = w.PlikTymczasowyXML();
        // Setting a new text replaces the temporary file of the one before, so a window used for
        // many texts does not leave a trail of them on the disk.
        EXPECT_FALSE(QFileInfo::exists(pierwszy));
        EXPECT_TRUE(QFileInfo::exists(drugi));
        EXPECT_TRUE(drugi.startsWith(TeXML::FolderTymczasowy()));
        EXPECT_FALSE(drugi.startsWith(QDir::tempPath() + QLatin1Char('/')) && !TeXML::FolderTymczasowy().startsWith(QDir::tempPath()));
        // The folder holds the content of invoices, so the group may not read it and other users
        // may neither read nor write.
        EXPECT_EQ(QFileInfo(TeXML::FolderTymczasowy()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(drugi));
}

// ---- the visualisation window with the engine ----

bool czekaj(const std::function<bool()>& warunek, int ms)
{
    // Runs the event loop until the condition holds or the time is up, which lets the browser
    // engine work while the test waits. The condition is asked many times, so it must have no side
    // effects, and once more at the end, so that a change made by the last events still counts.
    // With a condition that is never true this is a plain pause with events running.
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return warunek();
}

// A KSeF package's XML member as the program shows it: the window's page is the tree of the
// file, read in the file's own encoding.
TEST_F(OknaWizualizacji, XmlPreviewWindowShowsAFileAsATree)
{
    // Registering the windows replaces hooks that are global to the process, so the earlier set is
    // kept here and put back after the call.
    const TPlikiKSEFHooks pliki = PlikiKSEFHooks;
    ZarejestrujOknaWymianyKSEF();
    const QString plik = folder + QStringLiteral("zamówienie.xml");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The four bytes are "Łódź" in windows-1250 (A3, F3, 64, 9F) and are not valid UTF-8, so
        // the name comes out right only if the encoding in the declaration is followed. They are
        // written as bytes to stay independent of the encoding of the source.
        f.write(QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<Zamowienie><Pozycja>\r\n<Nazwa>") +
                QByteArray("\xa3\xf3\x64\x9f", 4) + QByteArray("</Nazwa></Pozycja></Zamowienie>"));
    }
    QStringList drzewo;
    QString tytul;
    bool aktywna = false;
    // The handler runs while the window is open inside the PokazPlikXML call. It waits there for
    // the engine, up to 30 seconds, and copies the title and the tree out, since the window cannot
    // be asked once the call has returned.
    OdpowiedziOkien okna({[&](QWidget* w) {
        auto* x = qobject_cast<TeXML*>(w);
        ASSERT_NE(x, nullptr) << w->metaObject()->className();
        tytul = x->windowTitle();
        aktywna = czekaj([x] { return x->edge->Active() && !x->edge->LastDocument().isEmpty(); }, 30000);
        drzewo = drzewoStrony(x->edge->LastDocument());
    }});
    EXPECT_FALSE(PlikiKSEFHooks.PokazPlikXML(plik));
    // Restored before the possible skip below: GTEST_SKIP leaves the function at once, and later
    // tests would otherwise run with the hooks of this one.
    PlikiKSEFHooks = pliki;
    if (!aktywna)
        GTEST_SKIP() << "the browser engine did not start";
    EXPECT_EQ(tytul, QStringLiteral("Podgląd XML"));
    EXPECT_EQ(drzewo, (QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"), QStringLiteral("▾ <Zamowienie>"),
                                   QStringLiteral("  ▾ <Pozycja>"), QStringLiteral("    <Nazwa>Łódź</Nazwa>"), QStringLiteral("    </Pozycja>"),
                                   QStringLiteral("  </Zamowienie>")}));
}

TEST_F(OknaWizualizacji, WindowPrintsAnA4PdfWithTheInvoiceNumber)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TeWizualizacjaFakturyKsefXML w;
    w.SetFaktura(LoadFakturaXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
    w.show();
    // The window's page is loaded in the background, so the test waits for the invoice number to
    // appear in it. An engine that does not start, as on a machine without a display, means a skip
    // and not a failure.
    if (!czekaj([&] { return w.edge->Active() && w.edge->Body().contains(QStringLiteral("FV2026/02/150")); }, 30000))
        GTEST_SKIP() << "the browser engine did not start";
    // The condition is never true, so this is a pause of a second and a half with events running:
    // the text is in the page by now, and the engine gets time to lay it out before printing.
    czekaj([] { return false; }, 1500);
    const QString pdf = folder + QStringLiteral("wizualizacja.pdf");
    bool done = false, ok = false;
    // Printing returns at once and reports its result through the callback, so the file must not
    // be read until done is set. A report with false is a failure, while no report within a minute
    // is a skip.
    w.DrukujPDFDo(pdf, [&](bool r) {
        done = true;
        ok = r;
    });
    if (!czekaj([&] { return done; }, 60000))
        GTEST_SKIP() << "the browser engine did not print";
    ASSERT_TRUE(ok);
    QProcess p;
    // The "-" sends the extracted text to the standard output. Finding the number there shows that
    // the PDF holds real text and not just a picture of the page.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("FV2026/02/150")));
    QProcess i;
    i.start(QStringLiteral("pdfinfo"), {pdf});
    i.waitForFinished(20000);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(QString::fromUtf8(i.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    // A4 is 210 × 297 mm, which at 72 points to 25.4 mm gives 595.28 × 841.89 points; rounding
    // makes it 595 × 842 and absorbs the small differences between engines. Swapped numbers would
    // mean a page printed lying on its side.
    EXPECT_EQ(qRound(m.captured(1).toDouble()), 595);
    EXPECT_EQ(qRound(m.captured(2).toDouble()), 842);
}

// "Zapisz PDF" asks first, takes the place from the save dialogs, prints, and names the file it
// saved with its short description: the size with its unit, the date and how long ago.
TEST_F(OknaWizualizacji, SavingThePdfNamesTheFileWithItsShortDescription)
{
    TeWizualizacjaFakturyKsefXML w;
    w.SetFaktura(LoadFakturaXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))));
    w.show();
    if (!czekaj([&] { return w.edge->Active() && w.edge->Body().contains(QStringLiteral("FV2026/02/150")); }, 30000))
        GTEST_SKIP() << "the browser engine did not start";
    czekaj([] { return false; }, 1500);
    const QString pdf = folder + QStringLiteral("zapisana.pdf");
    // The dialog hook is global, and the test can leave early through a skip or a failed ASSERT.
    // The destructor puts the earlier hook back on each of these ways out.
    struct Przywroc {
        TFileDialogHook h = FileDialogHook;
        ~Przywroc() { FileDialogHook = h; }
    } przywroc;
    // Takes the place of the save dialog and answers with the path at once; the path is captured
    // by value, so the hook does not depend on the local variable.
    FileDialogHook = [pdf](const TFileDialogRequest&) { return std::optional<QString>(pdf); };
    ScriptedMessages::instance().answer({true});
    w.ZapiszPDFClick();
    // Either final message ends the wait, success or failure. A failed save is thus reported by
    // the ASSERT below with its text, and does not run out the minute and pass for an engine that
    // did not print.
    const auto odpowiedz = [] {
        return komunikat().startsWith(QStringLiteral("Plik z wizualizacją")) || komunikat().startsWith(QStringLiteral("Nie udało się zapisać"));
    };
    if (!czekaj(odpowiedz, 60000))
        GTEST_SKIP() << "the browser engine did not print";
    ASSERT_TRUE(komunikat().startsWith(QStringLiteral("Plik z wizualizacją faktury został zapisany."))) << komunikat().toStdString();
    EXPECT_TRUE(komunikat().contains(pdf));
    // The description closes the message: a size with an optional decimal comma and its unit, the
    // date and time, and the age in brackets, in the shape of "48,5 kB, 15-02-2026 12:34 (...)".
    // The age is left open because it depends on the clock.
    EXPECT_TRUE(komunikat().contains(QRegularExpression(QStringLiteral("\\d+(,\\d+)? [kMG]B, \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d \\(.+\\)$"))))
        << komunikat().toStdString();
}

} // namespace

// The 46 numbering series: names, registry ids, default prefixes, import keys, scanned stores,
// packages and flags, made once per run in table order under the identity's registry key.
#include "ShellFixtures.h"
#include "SkanZrodel.h"
#include "WartosciOpublikowane.h"
#include "ZapisyPliku.h"

#include "shell/woxAplikacja.h"
#include "shell/woxNumerowania.h"
#include "shell/woxRejestr.h"
#include "store/woxNumerowanie.h"
#include "core/woxObjectList.h"
#include "platform/Registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

TEST(NumberingSeries, FortySixSeriesWithTheirIdsAndPrefixes)
{
    const auto& o = OpisyNumerowan();
    ASSERT_EQ(o.size(), 46u);
    QSet<QString> ids;
    for (const auto& s : o)
        ids.insert(s.RegID);
    EXPECT_EQ(ids.size(), 46);

    struct { int nr; const char16_t* nazwa; const char16_t* regId; const char16_t* prefiks; const char16_t* importId; int pakiet; bool cena; } wiersze[] = {
        {1, u"Faktura VAT (zwykła)", u"KSEF-VAT", u"KSeF/VAT/", u"", 7, false},
        {5, u"Zamówienie KSEF do faktur ZAL i ROZ", u"KSEF-ZAM", u"KSeF/Zam/", u"", 7, false},
        {6, u"Zamówienia", u"Zamówienie klasyczne", u"Zam/", u"NumerZam", 21, true},
        {7, u"Zlecenia serwisowe (sprzęt)", u"Serwis", u"", u"NumerSerwis", 14, false},
        {8, u"Zlecenia warsztatowe", u"Warsztat", u"", u"NumerSerwis", 15, false},
        {13, u"Faktury", u"Faktura", u"", u"NumerFaktury", 7, true},
        {26, u"Wpłata KP", u"KP", u"KP/", u"NumerKP", 8, false},
        {31, u"Wiadomość e-mail (opcja)", u"E-mail", u"M/", u"NumerMaila", 6, false},
        {35, u"Zbiorówka pocztowa", u"Zbiorówka pocztowa", u"", u"NumerZbiorowki.", 22, false},
        {46, u"Noty korygujące", u"Nota korygująca", u"Nota/", u"NumerNota", 23, false},
    };
    for (const auto& w : wiersze) {
        const TOpisNumerowania& s = o[size_t(w.nr - 1)];
        EXPECT_EQ(s.Nazwa, QString::fromUtf16(w.nazwa)) << w.nr;
        EXPECT_EQ(s.RegID, QString::fromUtf16(w.regId)) << w.nr;
        EXPECT_EQ(s.Prefiks, QString::fromUtf16(w.prefiks)) << w.nr;
        EXPECT_EQ(s.ImportID, QString::fromUtf16(w.importId)) << w.nr;
        EXPECT_EQ(s.Ruviro, w.pakiet) << w.nr;
        EXPECT_EQ(s.ObslugujeTypCeny, w.cena) << w.nr;
    }
    for (size_t i = 0; i < o.size(); ++i)
        EXPECT_EQ(o[i].KSEF, i < 5) << i + 1;
    EXPECT_EQ(o[4].Bazy, (QStringList{QStringLiteral("Zaliczki.wox"), QStringLiteral("Zamowienia.wox"), QStringLiteral("Zamówienia KSEF.wox")}));
}

TEST_F(ShellTest, SeriesAreMadeOnceInOrderWithSavedSettingsWinning)
{
    QDir().mkpath(storageFolder + NazwaFirmy());
    WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
    const QString kluczVat = QStringLiteral("Software\\WOX\\Tożsamości\\") + NazwaFirmy() + QStringLiteral("\\Numerowanie\\KSEF-VAT");
    RejestrZapiszTekst(kluczVat, QStringLiteral("Prefiks"), QStringLiteral("FV/"));
    RejestrZapiszTekst(kluczVat, QStringLiteral("WzorzecSufiksu"), QStringLiteral("\"/\"mm\"/\"yyyy"));
    // the e-mail series saved with an empty suffix pattern gets the dated one
    RejestrZapiszTekst(QStringLiteral("Software\\WOX\\Tożsamości\\") + NazwaFirmy() + QStringLiteral("\\Numerowanie\\E-mail"), QStringLiteral("Prefiks"),
                       QStringLiteral("M/"));
    const int przed = ListaNumeracji().Count();
    UtworzNumerowania();
    UtworzNumerowania();
    EXPECT_EQ(ListaNumeracji().Count(), przed + 46);

    TNumerowanie* vat = NumerowanieWgRegID(QStringLiteral("KSEF-VAT"));
    ASSERT_NE(vat, nullptr);
    EXPECT_EQ(vat->Prefiks(), QStringLiteral("FV/"));
    EXPECT_EQ(vat->WzorzecSufiksu(), QStringLiteral("\"/\"mm\"/\"yyyy"));
    EXPECT_TRUE(vat->KSEF());
    EXPECT_EQ(vat->KluczRejestru(), kluczVat);
    // what the series' published values show, read by name as the series list reads them
    TNumerowanie* mail = NumerowanieWgRegID(QStringLiteral("E-mail"));
    ASSERT_NE(mail, nullptr);
    SprawdzOpublikowane(*mail, {
        {"Nazwa", TPropKind::String, QStringLiteral("Wiadomość e-mail (opcja)")},
        {"RegID", TPropKind::String, QStringLiteral("E-mail")},
        {"ImportID", TPropKind::String, QStringLiteral("NumerMaila")},
        {"Ruviro", TPropKind::Integer, 6},
        {"ObslugujeTypCeny", TPropKind::Boolean, false},
        {"KSEF", TPropKind::Boolean, false},
    });

    TNumerowanie* kor = NumerowanieWgRegID(QStringLiteral("KSEF-KOR"));
    EXPECT_EQ(kor->Prefiks(), QStringLiteral("KSeF/KOR/"));
    EXPECT_EQ(kor->WzorzecSufiksu(), QStringLiteral("\"/\"yyyy"));
    EXPECT_FALSE(NumerowanieWgRegID(QStringLiteral("Faktura"))->KSEF());
    EXPECT_TRUE(NumerowanieWgRegID(QStringLiteral("Faktura"))->ObslugujeTypCeny());

    TNumerowanie* email = NumerowanieWgRegID(QStringLiteral("E-mail"));
    EXPECT_EQ(email->WzorzecSufiksu(), QStringLiteral("\"/\"dd\"/\"mm\"/\"yyyy"));
    EXPECT_EQ(email->WzorzecSufiksu().size(), 17);
    ZapomnijNumerowania();
    EXPECT_EQ(ListaNumeracji().Count(), przed);

    // a series asked for after they were forgotten (a company closed and another opened
    // while the settings stay) is made again, saved settings and all
    TNumerowanie* poZapomnieniu = NumerowanieWgRegID(QStringLiteral("KSEF-VAT"));
    ASSERT_NE(poZapomnieniu, nullptr);
    EXPECT_EQ(poZapomnieniu->Prefiks(), QStringLiteral("FV/"));
    EXPECT_EQ(ListaNumeracji().Count(), przed + 46);
    ZapomnijNumerowania();
}

TEST_F(ShellTest, EverySeriesDefaultsReachTheSettingsFileInOneWriteAndAreReadBackAfterARestart)
{
    QDir().mkpath(storageFolder + NazwaFirmy());
    WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
    platform::Registry& rejestr = platform::Registry::currentUser();
    rejestr.deleteKey(KluczNumerowania(QString()));   // a first start: no series saved yet
    ZapomnijNumerowania();
    ZapisyPliku zapisy(rejestr.fileName());
    UtworzNumerowania();
    EXPECT_EQ(zapisy.ile(), 1) << "every series' defaults in one write";

    // the next start reads them all from the file and writes nothing
    ZapomnijNumerowania();
    platform::Registry poRestarcie(rejestr.fileName());
    for (const TOpisNumerowania& o : OpisyNumerowan()) {
        const auto wartosci = poRestarcie.readKey(KluczNumerowania(o.RegID));
        ASSERT_TRUE(wartosci.has_value()) << o.RegID.toStdString();
        EXPECT_EQ(wartosci->value(QStringLiteral("nazwa")).text, o.Nazwa);
    }
    UtworzNumerowania();
    EXPECT_EQ(zapisy.ile(), 1);
    ZapomnijNumerowania();
}

// A series looked up by anything but its registry id (its import key, its caption) is never
// found, and the record it numbers quietly gets no number: every id named in the program's
// sources must be one of the table's.
TEST(NumberingSeries, EveryIdTheProgramLooksUpIsRegistered)
{
    QSet<QString> ids;
    for (const auto& s : OpisyNumerowan())
        ids.insert(s.RegID);
    // the look-up itself, the areas' helpers around it and the named series constants
    static const QRegularExpression wywolanie(QStringLiteral(
        "(?:\\b\\w*[Nn]umerowani\\w*\\(|\\b\\w*[Ss]eri[ai]\\w*\\(|\\bconst QString Seria\\w*\\s*=)\\s*QStringLiteral\\(\"([^\"]*)\"\\)"));
    const int znalezione =
        SkanujZrodla(wywolanie, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, [&](const QString& plik, const QString& id) {
            EXPECT_TRUE(ids.contains(id)) << plik.toStdString() << ": \"" << id.toStdString() << "\"";
        });
    EXPECT_GT(znalezione, 40) << "the look-ups were not found where the sources are";
}

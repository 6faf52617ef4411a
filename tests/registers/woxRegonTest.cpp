/*
 * Follows a REGON lookup from the NIP to the filled party record. PobierzDaneRegon answers from a
 * cache file when that is fresh; otherwise it logs in, searches, fetches the full reports, logs
 * out and stores the result. WczytajRegon picks one entry of such a file, asking through
 * WybierzZListyRejestrow when rfWybor is set and there are several. The peer records what is sent,
 * so the tests can count operations. Cache, key and hooks outlive a single call, so the order of
 * steps within a test matters.
 */
#include "RejestryPeer.h"
#include "core/woxFolder.h"
#include "platform/Folders.h"
#include "registers/woxKontrahent.h"
#include "registers/ui/Uzytkownik.h"
#include "registers/woxRegon.h"
#include "registers/woxUzytkownik.h"
#include "ui/woxEdit.h"

#include "OdpowiedziOkien.h"
#include "shell/woxRejestr.h"
#include "registers/woxSerwisyOnline.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using rejestrytest::RejestryPeer;

namespace {

// Digits alone: PobierzDaneRegon and PlikRegon do not accept a NIP with dashes. In the prepared
// answers the company has one entry and the other number has two, a business and a farm.
const QString kSpolka = QStringLiteral("5260250274");
const QString kRolnik = QStringLiteral("1132853869");

class RegonPeer : public RejestryPeer {
protected:
    // Lists the service operations in the order sent. The name is cut from the action in the
    // request body: it starts 19 characters after the marker begins, the length of
    // IUslugaBIRzewnPubl/, and ends at the next angle bracket. A /bir body is expected to hold the
    // marker.
    QStringList operacje() const
    {
        QStringList out;
        for (const auto& r : requests())
            if (r.value(QStringLiteral("path")).toString() == QLatin1String("/bir")) {
                const QString b = r.value(QStringLiteral("body")).toString();
                const int i = b.indexOf(QStringLiteral("IUslugaBIRzewnPubl/"));
                out << b.mid(i + 19, b.indexOf(QLatin1Char('<'), i) - i - 19);
            }
        return out;
    }
    // Writes a small cache file of a chosen size and age. leftJustified pads the 61 bytes of text
    // with blanks and does not cut, so rozmiar must be at least 61 to be met exactly. A failed
    // ASSERT leaves this helper alone, not the test that calls it.
    static void zapiszPlik(const QString& plik, int rozmiar, const QDateTime& kiedy)
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[REGONY]\r\nR1=000002217\r\n\r\n[000002217]\r\nTyp=P\r\nNazwa=Z PLIKU\r\n").leftJustified(rozmiar, ' '));
        f.close();
        // The time is set after close, as writing would move it to the present.
        ustawCzasPliku(plik, kiedy);
    }
};

} // namespace

// The status is the event with the latest date not after today: 1 founded, 2 started, 3 suspended,
// 4 resumed, 5 ended, 6 struck off, and 0 when none has come yet. A date of 0 means that there is
// no such event. In the fifth row the resumption of 1 July 2026 lies after 15 June, so the
// suspension of 2024 still holds and the result is 3.
TEST(Regon, StatusFollowsTheLatestEventUpToToday)
{
    const TDateTime dzis = EncodeDateTime(2026, 6, 15);
    auto d = [](int y, int m, int dd) { return EncodeDateTime(y, m, dd); };
    struct Case {
        TDateTime powstanie, rozpoczecie, zawieszenie, wznowienie, zakonczenie, skreslenie;
        int status;
    } cases[] = {
        {d(2020, 1, 1), 0, 0, 0, 0, 0, 1},
        {d(2020, 1, 1), d(2020, 2, 1), 0, 0, 0, 0, 2},
        {d(2020, 1, 1), d(2020, 2, 1), d(2024, 1, 1), d(2024, 3, 1), 0, 0, 4},
        {d(2020, 1, 1), d(2020, 2, 1), d(2024, 3, 1), d(2024, 1, 1), 0, 0, 3},
        {d(2020, 1, 1), d(2020, 2, 1), d(2024, 1, 1), d(2026, 7, 1), 0, 0, 3},   // resumption still ahead
        {d(2020, 1, 1), d(2020, 2, 1), 0, 0, d(2025, 1, 1), 0, 5},
        {d(2020, 1, 1), d(2020, 2, 1), 0, 0, d(2025, 1, 1), d(2025, 2, 1), 6},
        {d(2027, 1, 1), 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TRegonDane r;
        r.Powstanie = c.powstanie;
        r.Rozpoczecie = c.rozpoczecie;
        r.Zawieszenie = c.zawieszenie;
        r.Wznowienie = c.wznowienie;
        r.Zakonczenie = c.zakonczenie;
        r.Skreslenie = c.skreslenie;
        EXPECT_EQ(StatusRegon(r, dzis), c.status);
    }
    EXPECT_EQ(OpisStatusuRegon(4), QStringLiteral("wznowiona"));
    EXPECT_EQ(OpisKoduRegon(404), QStringLiteral("Nie udało się połączyć z serwerem API. Być może program wymaga aktualizacji?"));
    EXPECT_EQ(OpisKoduRegon(599), QStringLiteral("Serwer API jest chwilowo niedostępny. Spróbuj później."));
    EXPECT_EQ(OpisKoduRegon(251), QStringLiteral("Nierozpoznany błąd."));
}

// The kind of an entry comes from its section: a legal or registered entity ("P") is a company
// with a KRS number, else a registered one; any other type is another kind; a sole trader's and
// a farmer's entries are natural persons.
TEST(Regon, EntryKindsFollowTheTypeAndTheKrsNumber)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    struct Przypadek {
        QByteArray sekcje;
        TTypOsoby osoba;
        TTypDzialalnosci dzialalnosc;
    };
    // Typ decides the person and the KRS number decides the activity, so LF with a number gives
    // Inna together with KRS. The last two rows have no main section: Wpisy counts the entries,
    // and an entry stands in a section named after its register and position.
    const Przypadek przypadki[] = {
        {"[000002217]\r\nTyp=P\r\nKRS=0000012345\r\n", TTypOsoby::Prawna, TTypDzialalnosci::KRS},
        {"[000002217]\r\nTyp=P\r\nNazwa=FUNDACJA\r\n", TTypOsoby::Rejestrowa, TTypDzialalnosci::Rejestrowa},
        {"[000002217]\r\nTyp=F\r\nNazwa=INNY\r\n", TTypOsoby::Inna, TTypDzialalnosci::Rejestrowa},
        {"[000002217]\r\nTyp=LF\r\nKRS=0000012345\r\n", TTypOsoby::Inna, TTypDzialalnosci::KRS},
        {"[000002217 Wpisy]\r\nCEIDG=1\r\nRolne=0\r\n[000002217 CEIDG 1]\r\nNazwa=SKLEP\r\n", TTypOsoby::Fizyczna, TTypDzialalnosci::CEIDG},
        {"[000002217 Wpisy]\r\nCEIDG=0\r\nRolne=1\r\n[000002217 Rolne 1]\r\nNazwa=GOSPODARSTWO\r\n", TTypOsoby::Fizyczna, TTypDzialalnosci::Rolna},
    };
    for (const Przypadek& p : przypadki) {
        // The same path is written anew for each row and read into a new TRegonDane, so nothing
        // passes from one row to the next.
        const QString plik = katalog.filePath(QStringLiteral("wpis.wox"));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[REGONY]\r\nR1=000002217\r\n" + p.sekcje);
        f.close();
        TRegonDane d;
        WczytajRegon(plik, 0, d);
        ASSERT_TRUE(d.Wybrano) << p.sekcje.constData();
        EXPECT_EQ(d.TypOsoby, p.osoba) << p.sekcje.constData();
        EXPECT_EQ(d.TypDzialalnosci, p.dzialalnosc) << p.sekcje.constData();
    }
}

TEST_F(RegonPeer, CompanyIsReadFromTheRegisterAndCachedWithoutTheKeyInTheLog)
{
    TRegonResult w;
    PobierzDaneRegon(kSpolka, 0, w);
    ASSERT_TRUE(w.OK) << qPrintable(w.Blad);
    // One full lookup of this company costs five operations: login, search, two reports and
    // logout. The counts of 5 and 10 further down rest on this.
    EXPECT_EQ(operacje(), (QStringList{QStringLiteral("Zaloguj"), QStringLiteral("DaneSzukajPodmioty"),
                                       QStringLiteral("DanePobierzPelnyRaport"), QStringLiteral("DanePobierzPelnyRaport"),
                                       QStringLiteral("Wyloguj")}));
    // reqs[1] is the search, the first request after the login, and it must already carry the
    // session number in its sid header.
    const auto reqs = requests();
    EXPECT_EQ(reqs[1].value(QStringLiteral("headers")).toObject().value(QStringLiteral("sid")).toString(),
              QStringLiteral("s1d0000000000001"));
    EXPECT_TRUE(reqs[1].value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString().startsWith(
        QLatin1String("application/soap+xml")));

    const TRegonDane& d = w.Dane;
    EXPECT_EQ(d.Nazwa, QStringLiteral("PRZYKŁADOWA SPÓŁKA Z O.O."));
    EXPECT_EQ(d.NazwaKrotka, QStringLiteral("PRZYKŁADOWA"));
    EXPECT_EQ(d.KRS, QStringLiteral("0000012345"));
    EXPECT_EQ(d.Regon, QStringLiteral("000002217"));
    EXPECT_EQ(d.Regony, QStringLiteral("000002217"));
    EXPECT_EQ(d.Kod, QStringLiteral("00-001"));
    EXPECT_EQ(d.Adres, QStringLiteral("ul. Prosta 1 lok. 12"));
    EXPECT_EQ(d.Teryt, QStringLiteral("1465011"));
    EXPECT_EQ(d.Telefon, QStringLiteral("221234567"));
    EXPECT_EQ(d.TypOsoby, TTypOsoby::Prawna);
    EXPECT_EQ(d.Status, 4);
    EXPECT_EQ(d.IloscWpisow, 1);
    EXPECT_EQ(w.OdpowiedzStatus, 254);

    const QString plik = PlikRegon(kSpolka);
    EXPECT_TRUE(plik.startsWith(platform::Folders::commonDataFolder())) << plik.toStdString();
    EXPECT_FALSE(plik.startsWith(programFolder)) << "written answers never go beside the program";
    EXPECT_TRUE(RegonAktualny(plik));
    // RegonAktualny takes a path or a NIP, and copes with dashes in the latter.
    EXPECT_TRUE(RegonAktualny(QStringLiteral("526-025-02-74")));
    EXPECT_FALSE(LoadTextFile(plik).contains(rejestrytest::kKluczBIR));
    EXPECT_FALSE(LoadTextFile(CurrentLogFile()).contains(rejestrytest::kKluczBIR));

    // a second lookup is served from the cache; flag 2 asks again
    TRegonResult w2;
    // The short name is put into Nazwa while the stored answer is read, so the flag works without
    // a new request.
    PobierzDaneRegon(kSpolka, rfNazwaKrotka, w2);
    EXPECT_TRUE(w2.OK);
    EXPECT_EQ(w2.Dane.Nazwa, QStringLiteral("PRZYKŁADOWA"));
    EXPECT_EQ(operacje().size(), 5);
    PobierzDaneRegon(kSpolka, rfPobierz, w2);
    EXPECT_EQ(operacje().size(), 10);
}

// "Uzupełnij z REGON" of the own company with the NIP typed as "PL 526-025-02-74": the register is
// asked by its ten digits and the company is offered and filled in.
TEST_F(RegonPeer, OwnCompanyGusButtonTakesTheNipAsTyped)
{
    ZainstalujKontrahentow();
    ZainstalujRegon();
    for (const char* wpisany : {"PL 526-025-02-74", "526-025-02-74", "5260250274"}) {
        SCOPED_TRACE(wpisany);
        // The user record is declared before the window that edits it, so it outlives the window.
        TUzytkownik u(0, nullptr);
        TeUzytkownik w;
        w.Ustaw(&u);
        w.show();
        w.eNIP->setText(QString::fromLatin1(wpisany));
        ScriptedMessages::instance().clear();
        // The offer to fill in the company is answered yes; without a scripted answer the click
        // would have nothing to go on with.
        ScriptedMessages::instance().answer({true});
        w.bSzukajGUSClick();
        EXPECT_EQ(u.Dane()->Firma(), QStringLiteral("PRZYKŁADOWA SPÓŁKA Z O.O."));
        w.reject();
    }
    OdinstalujRegon();
}

TEST_F(RegonPeer, SoleTraderWithFarmHasTwoEntriesAndTheChoiceIsTheUsers)
{
    TRegonResult w;
    // Without rfWybor no choice is asked for and the first entry, the CEIDG one, is taken.
    PobierzDaneRegon(kRolnik, rfOstrzezenie, w);
    ASSERT_TRUE(w.OK) << qPrintable(w.Blad);
    EXPECT_EQ(w.Dane.IloscCEIDG, 1);
    EXPECT_EQ(w.Dane.IloscRolnych, 1);
    EXPECT_EQ(w.Dane.TypDzialalnosci, TTypDzialalnosci::CEIDG);
    EXPECT_EQ(w.Dane.TypOsoby, TTypOsoby::Fizyczna);
    EXPECT_EQ(w.Dane.Kod, QStringLiteral("43-385"));     // written without the dash
    EXPECT_EQ(w.Dane.Adres, QStringLiteral("Jasienica 5"));
    EXPECT_EQ(w.Dane.Status, 3);
    // flag 64 warns about the suspension
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("Działalność jest widoczna w REGON jako zawieszona.")));
    EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("1-05-2025")));

    QStringList pokazane;
    WybierzZListyRejestrow = [&](const QStringList& items, const QString& caption, const QString&) {
        pokazane = items;
        EXPECT_EQ(caption, QStringLiteral("Wybierz wpis REGON"));
        return 1;
    };
    TRegonDane d;
    // The file was stored by the lookup above, so reading it needs no request. Index 1 picks the
    // farm.
    WczytajRegon(PlikRegon(kRolnik), rfWybor, d);
    EXPECT_EQ(pokazane.size(), 2);
    EXPECT_EQ(d.TypDzialalnosci, TTypDzialalnosci::Rolna);
    EXPECT_EQ(d.Nazwa, QStringLiteral("JAN KOWALSKI GOSPODARSTWO"));
    // -1 stands for a list closed without a choice. d still holds the farm from the reading
    // before, so Wybrano has to be cleared by this one.
    WybierzZListyRejestrow = [](const QStringList&, const QString&, const QString&) { return -1; };
    WczytajRegon(PlikRegon(kRolnik), rfWybor, d);
    EXPECT_FALSE(d.Wybrano);
}

// The register's activity codes reach the record: the predominant code first, the others in
// PKD2; a sole trader's entries each get the codes of their own register. A party filled from
// the register then agrees with it, and a code typed before is replaced, not erased.
TEST_F(RegonPeer, ActivityCodesOfEachEntryComeFromTheRegister)
{
    // wpis is what the list hook returns. The farm has one activity code, so its PKD2 is empty and
    // must not take over 47.19.Z from the other entry of the same person.
    struct Przypadek {
        QString nip;
        int wpis;   // the entry chosen, counted from 0
        QString pkd, pkd2;
    } const przypadki[] = {
        {kSpolka, 0, QStringLiteral("62.02.Z"), QStringLiteral("62.01.Z")},
        {kRolnik, 0, QStringLiteral("47.11.Z"), QStringLiteral("47.19.Z")},
        {kRolnik, 1, QStringLiteral("01.11.Z"), QString()},
    };
    ZainstalujKontrahentow();
    for (const Przypadek& p : przypadki) {
        WybierzZListyRejestrow = [&](const QStringList&, const QString&, const QString&) { return p.wpis; };
        TRegonResult w;
        PobierzDaneRegon(p.nip, rfWybor, w);
        ASSERT_TRUE(w.OK) << qPrintable(w.Blad);
        EXPECT_EQ(w.Dane.PKD, p.pkd) << qPrintable(p.nip) << " " << p.wpis;
        EXPECT_EQ(w.Dane.PKD2, p.pkd2) << qPrintable(p.nip) << " " << p.wpis;

        TKontrahent k(0, nullptr);
        // A code unlike those of the register is set first, so that the equality below proves it
        // was replaced.
        k.Dane()->SetPKD(QStringLiteral("99.00.Z"));
        k.Dane()->WczytajZRegon(w.Dane);
        EXPECT_EQ(k.Dane()->PKD(), p.pkd);
        QString roznice;
        EXPECT_TRUE(k.PorownajZRegon(w.Dane, roznice)) << qPrintable(roznice);
    }
}

TEST_F(RegonPeer, FailuresLeaveTheCacheAndExplainTheStatus)
{
    TRegonResult w;
    PobierzDaneRegon(QStringLiteral("7740001454"), 0, w);
    EXPECT_FALSE(w.OK);
    EXPECT_EQ(w.OdpowiedzStatus, 500);
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("Serwer API jest chwilowo niedostępny.")));

    // 1234563218 has a right check digit (sum 118, remainder 8), so it gets as far as the service,
    // and status 246 means that nothing was found under it.
    PobierzDaneRegon(QStringLiteral("1234563218"), 0, w);
    EXPECT_FALSE(w.OK);
    EXPECT_EQ(w.OdpowiedzStatus, 246);
    EXPECT_TRUE(w.Blad.startsWith(QStringLiteral("Nie udało się wyszukać NIP 1234563218.")));
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("Kod odpowiedzi: 246")));
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("podmioty zagraniczne")));
    EXPECT_FALSE(QFileInfo::exists(PlikRegon(QStringLiteral("1234563218"))));

    // a cached answer survives a failed refresh
    PobierzDaneRegon(kSpolka, 0, w);
    ASSERT_TRUE(w.OK);
    const QString przed = LoadTextFile(PlikRegon(kSpolka));
    // rfPobierz goes past the fresh file, and with this key the refresh ends in status 248. The
    // old file may be replaced only once a new answer is complete, so its text is compared whole.
    UstawKluczRegon(QStringLiteral("zly-klucz"));
    PobierzDaneRegon(kSpolka, rfPobierz, w);
    EXPECT_EQ(w.OdpowiedzStatus, 248);
    EXPECT_FALSE(w.OK);
    EXPECT_EQ(LoadTextFile(PlikRegon(kSpolka)), przed);

    // without a key nothing is sent
    UstawKluczRegon(QString());
    // kRolnik has no stored answer in this test, so it would take a request to serve it, and the
    // unchanged count shows that none was made.
    const int ile = int(requests().size());
    PobierzDaneRegon(kRolnik, 0, w);
    EXPECT_EQ(w.OdpowiedzStatus, rsBrakKlucza);
    EXPECT_EQ(requests().size(), ile);
    // the user is told plainly what is missing, not that nothing was found
    EXPECT_TRUE(w.Blad.startsWith(QStringLiteral("Brak klucza użytkownika usługi REGON"))) << w.Blad.toStdString();
    EXPECT_FALSE(w.Blad.contains(QStringLiteral("Kod odpowiedzi")));
}

// Each entry's data come from the report that holds them: a sole trader's names from the general
// report of a person, a register number as KRS only for an entity of the KRS registers, as CEIDG
// for a person's CEIDG entry, and as neither for another register.
TEST_F(RegonPeer, NamesAndRegisterNumbersComeFromTheirOwnReports)
{
    // Empty strings are expectations too: the farm entry has the person's names but no CEIDG
    // number, and 9999999999 is an entity with neither a KRS nor a CEIDG number.
    struct Przypadek {
        QString nip;
        int wpis;
        const char *imie, *nazwisko, *krs, *ceidg;
        TTypOsoby osoba;
    } const przypadki[] = {
        {kSpolka, 0, "", "", "0000012345", "", TTypOsoby::Prawna},
        {kRolnik, 0, "JAN", "KOWALSKI", "", "CEIDG/2010/0001", TTypOsoby::Fizyczna},
        {kRolnik, 1, "JAN", "KOWALSKI", "", "", TTypOsoby::Fizyczna},
        {QStringLiteral("9999999999"), 0, "", "", "", "", TTypOsoby::Rejestrowa},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(testing::Message() << qPrintable(p.nip) << " " << p.wpis);
        WybierzZListyRejestrow = [&](const QStringList&, const QString&, const QString&) { return p.wpis; };
        TRegonResult w;
        PobierzDaneRegon(p.nip, rfWybor, w);
        ASSERT_TRUE(w.OK) << qPrintable(w.Blad);
        EXPECT_EQ(w.Dane.Imie, QString::fromUtf8(p.imie));
        EXPECT_EQ(w.Dane.Nazwisko, QString::fromUtf8(p.nazwisko));
        EXPECT_EQ(w.Dane.KRS, QString::fromUtf8(p.krs));
        EXPECT_EQ(w.Dane.CEIDG, QString::fromUtf8(p.ceidg));
        EXPECT_EQ(w.Dane.TypOsoby, p.osoba);
    }
}

// The full report the service fails to give ends the lookup as a failure: no entry made from the
// search record alone, and no cache file kept as a fresh answer.
TEST_F(RegonPeer, AFailedReportIsNotCachedAsAnAnswer)
{
    // 1111111111 passes the check digit (sum 45, remainder 1), so the lookup gets through to the
    // service and breaks only at the full report, with a session already open.
    const QString nip = QStringLiteral("1111111111");
    TRegonResult w;
    PobierzDaneRegon(nip, 0, w);
    EXPECT_FALSE(w.OK);
    EXPECT_EQ(w.OdpowiedzStatus, 500);
    EXPECT_FALSE(QFileInfo::exists(PlikRegon(nip)));
    EXPECT_FALSE(RegonAktualny(PlikRegon(nip)));
    EXPECT_TRUE(operacje().contains(QStringLiteral("Wyloguj"))) << "the session is closed all the same";
}

// Without a key every lookup stops at once; the key typed in the company window (shown only
// masked when it opens again) is kept sealed, and the register answers with it.
TEST_F(RegonPeer, TheKeyIsEnteredInTheCompanyWindowAndKeptSealed)
{
    // The first lookup must run with no key at all, so the one in place is removed; the same
    // lookup is repeated at the end with the key typed in the window.
    UstawKluczRegon(QString());
    TRegonResult w;
    PobierzDaneRegon(kSpolka, rfPobierz, w);
    EXPECT_EQ(w.OdpowiedzStatus, rsBrakKlucza);
    EXPECT_TRUE(w.Blad.contains(QStringLiteral("Klucz usługi REGON (GUS)..."))) << w.Blad.toStdString();

    ZainstalujKontrahentow();
    TUzytkownik u(0, nullptr);
    TeUzytkownik okno;
    okno.Ustaw(&u);
    okno.show();
    QAction* akcja = nullptr;
    // The action is found by its visible text, the same words to which the error message above
    // points the user.
    for (QAction* a : okno.findChildren<QAction*>())
        if (a->text() == QStringLiteral("Klucz usługi REGON (GUS)..."))
            akcja = a;
    ASSERT_NE(akcja, nullptr);
    QStringList etykiety;
    // The handlers answer the windows in the order they open: the first types the key and accepts,
    // the second only reads the labels and does not accept. odp must live across both triggers,
    // and etykiety, held by reference, is declared before it.
    OdpowiedziOkien odp({[](QWidget* d) {
                             auto* e = d->findChild<QLineEdit*>(QStringLiteral("eKlucz"));
                             ASSERT_NE(e, nullptr);
                             EXPECT_EQ(e->echoMode(), QLineEdit::Password);
                             e->setText(rejestrytest::kKluczBIR);
                             qobject_cast<QDialog*>(d)->accept();
                         },
                         [&etykiety](QWidget* d) {
                             for (QLabel* l : d->findChildren<QLabel*>())
                                 etykiety << l->text();
                         }});
    akcja->trigger();
    EXPECT_EQ(KluczRegon(), rejestrytest::kKluczBIR);
    // The stored text is read straight from the settings, not through KluczRegon, to show that it
    // differs from the key itself.
    EXPECT_NE(RejestrCzytajTekst(QStringLiteral("Software\\WOX\\Serwisy"), QStringLiteral("Klucz REGON"), QString()),
              rejestrytest::kKluczBIR);
    // opened again: the stored key only masked, and a cancel keeps it
    akcja->trigger();
    EXPECT_EQ(odp.Pozostalo(), 0);
    EXPECT_TRUE(etykiety.join(QLatin1Char('\n')).contains(KluczRegonUkryty())) << etykiety.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(etykiety.join(QLatin1Char('\n')).contains(rejestrytest::kKluczBIR));
    EXPECT_EQ(KluczRegon(), rejestrytest::kKluczBIR);
    PobierzDaneRegon(kSpolka, rfPobierz, w);
    EXPECT_TRUE(w.OK) << qPrintable(w.Blad);
    okno.reject();
}

// Two ways to end without a request: dashes in the NIP, which PobierzDaneRegon does not strip
// although the company window accepts them, and rfTylkoPlik, which forbids asking the service when
// no file is there.
TEST_F(RegonPeer, InvalidNipAndCacheOnlyAskNothing)
{
    TRegonResult w;
    PobierzDaneRegon(QStringLiteral("526-025-02-74"), 0, w);
    EXPECT_FALSE(w.OK);
    PobierzDaneRegon(kSpolka, rfTylkoPlik, w);
    EXPECT_FALSE(w.OK);
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(PlikRegon(QStringLiteral("526-025-02-74")), QString());
}

TEST_F(RegonPeer, CacheIsFreshAbove256BytesForUnder30Days)
{
    const QString plik = PlikRegon(kSpolka);
    // This has to equal the fixed clock of the peer, as the age of the file is counted from it.
    const QDateTime teraz(QDate(2026, 6, 15), QTime(14, 0));
    // Each refused file breaks one limit alone: 256 bytes at one day old fails on size, 257 bytes
    // at 30 days on age. 257 bytes at 29 days is just inside both limits.
    zapiszPlik(plik, 256, teraz.addDays(-1));
    EXPECT_FALSE(RegonAktualny(plik));
    zapiszPlik(plik, 257, teraz.addDays(-29));
    EXPECT_TRUE(RegonAktualny(plik));
    TRegonResult w;
    PobierzDaneRegon(kSpolka, rfTylkoPlik, w);
    EXPECT_TRUE(w.OK);
    EXPECT_EQ(w.Dane.Nazwa, QStringLiteral("Z PLIKU"));
    zapiszPlik(plik, 257, teraz.addDays(-30));
    EXPECT_FALSE(RegonAktualny(plik));
    EXPECT_TRUE(requests().isEmpty());
}

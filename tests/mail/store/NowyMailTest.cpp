// A new mail made by a lower area (a record's "send by e-mail", the contractors window) through
// the hooks the mail buffer registers at start: the chosen account is checked, the mail is
// stored with its recipient and attachment, and the editor is asked for when the mail has no
// subject or body; without the mail windows the editor is refused with its own message.
#include "../MailFixtures.h"
#include "ScriptedMessages.h"
#include "mail/Email.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/store/woxMaileStart.h"
#include "store/Wox_dm.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QFile>

namespace {

// Key of the settings text that names the chosen account by its address.
constexpr int opcjaKonta = 37;

// Each test gets its own folder, named after the test, and freshly registered mail hooks. The
// hooks, the store and the accounts are reached through global state, so TearDown clears them for
// the next test.
class NowyMailPrzezHaki : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedMessages::instance().clear();
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The closing slash is needed because file names are appended to the folder directly.
        folder = testenv::makeDir(name) + QLatin1Char('/');
        // The lambdas keep their own copies of the folder and the name. TearDown leaves them
        // installed, so a reference to the fixture would dangle.
        StoreServices().FolderTozsamosci = [f = folder] { return f; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        // The window hooks start empty, and the last test relies on that for its first refusal.
        OknaMailiHooks = {};
        ZarejestrujMaile();
    }
    void TearDown() override
    {
        // The lookup may return null, which delete accepts, so a test that opened no store ends
        // the same way.
        delete BazaX1WgNumeru(baza_Maile);
        TKontoPocztowe::ZwolnijKonta();
        MailHooks = {};
        OknaMailiHooks = {};
        KontoHooks = {};
    }

    // An account in the user's registry; complete unless told otherwise.
    static void konto(const QString& adres, bool zHaslem = true)
    {
        // With zHaslem false the login, server and port are still set, so the password is the one
        // thing such an account lacks.
        TKontoPocztowe k(adres);
        k.Login = adres;
        k.Serwer = QStringLiteral("smtp.firma.test");
        k.Port = QStringLiteral("587");
        if (zHaslem)
            k.SetHaslo(QStringLiteral("Hasło-Poczty!9"));
        k.Zapisz();
    }
    void wybierzKonto(const QString& adres) { settings.settings->texts[opcjaKonta] = adres; }

    static QStringList komunikaty()
    {
        QStringList t;
        for (const platform::MessageRequest& r : ScriptedMessages::instance().shown)
            t << r.text;
        return t;
    }
    // A store that is not there counts as 0 mails, so this can be asked before the first mail is
    // made.
    static int maili()
    {
        TBazaX1* b = BazaX1WgNumeru(baza_Maile);
        return b ? b->Count() : 0;
    }
    // Item 0 is the newest mail only while the store holds a single one, which is the case
    // wherever this is used.
    static TwoxMail* pierwszy() { return dynamic_cast<TwoxMail*>(BazaMaili()->GetItem(0)); }

    mailtest::SettingsScope settings;
    QString folder;
};

} // namespace

TEST_F(NowyMailPrzezHaki, OnlyAChosenCompleteAccountMayMail)
{
    struct Przypadek {
        const char* opis;
        QString wybrane;
        QString zapisane;
        bool zHaslem;
        bool wolno;
    };
    // The second row expects the chosen address to match the stored one regardless of letter case.
    const Przypadek przypadki[] = {
        {"complete chosen account", QStringLiteral("biuro@firma.test"), QStringLiteral("biuro@firma.test"), true, true},
        {"chosen by another case", QStringLiteral("Biuro@Firma.TEST"), QStringLiteral("biuro@firma.test"), true, true},
        {"no account chosen", QString(), QStringLiteral("biuro@firma.test"), true, false},
        {"chosen account not in the registry", QStringLiteral("inne@firma.test"), QStringLiteral("biuro@firma.test"), true, false},
        {"chosen account without a password", QStringLiteral("biuro@firma.test"), QStringLiteral("biuro@firma.test"), false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Accounts are released before and after storing, so neither those of the previous case
        // nor the one just written stay held when NowyMail looks for the chosen one.
        TKontoPocztowe::ZwolnijKonta();
        konto(p.zapisane, p.zHaslem);
        TKontoPocztowe::ZwolnijKonta();
        wybierzKonto(p.wybrane);
        ScriptedMessages::instance().clear();
        // The store lives on through all the cases, so growth is measured rather than a total: the
        // first two cases take it from 0 to 1 to 2, and the other three leave it at 2.
        const int przed = maili();
        bool przerwane = false;
        try {
            // Subject and body are both given, so the editor is not needed and the account alone
            // decides the outcome.
            NowyMail(QStringLiteral("Zofia"), QStringLiteral("zofia@klient.test"), QStringLiteral("Oferta"), nullptr, QString(),
                     QStringLiteral("Treść oferty"));
        } catch (const EAbort&) {
            // A refusal arrives as EAbort. Any other exception is not caught here and fails the
            // test.
            przerwane = true;
        }
        EXPECT_EQ(przerwane, !p.wolno);
        EXPECT_EQ(maili(), przed + (p.wolno ? 1 : 0));
        EXPECT_EQ(komunikaty().join(QLatin1Char('|')).contains(QStringLiteral("Nie skonfigurowano konta pocztowego!")), !p.wolno)
            << komunikaty().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(NowyMailPrzezHaki, AMailWithSubjectAndBodyIsStoredWithItsRecipientAndAttachment)
{
    konto(QStringLiteral("biuro@firma.test"));
    wybierzKonto(QStringLiteral("biuro@firma.test"));
    const QString plik = folder + QStringLiteral("Faktura źródłowa 7.pdf");
    {
        QFile f(plik);
        // The inner block closes the file before the mail is made, so the attachment is complete
        // on disk by then.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    const TKontoMaila nadawca{QStringLiteral("Biuro Firmy"), QStringLiteral("biuro@firma.test")};
    // The name and subject carry characters that must not reach the stored mail. Each quote and
    // each CR LF pair becomes one space, so the space and quote before Klient give two spaces, as
    // do the quote and line break after it. The subject becomes "Faktura FV/7".
    TWoxBaseObject* m = NowyMail(QStringLiteral("Zofia \"Klient\"\r\nKowalska"), QStringLiteral("zofia@klient.test"),
                                 QStringLiteral("Faktura\r\nFV/7"), &nadawca, plik, QStringLiteral("W załączniku faktura."));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(maili(), 1);
    TwoxMail* mail = pierwszy();
    ASSERT_EQ(mail, m) << "the store holds the mail it returned";
    EXPECT_EQ(mail->Odbiorca_Nazwa(), QStringLiteral("Zofia  Klient  Kowalska"));
    EXPECT_EQ(mail->Odbiorca_Email(), QStringLiteral("zofia@klient.test"));
    EXPECT_EQ(mail->Temat(), QStringLiteral("Faktura FV/7"));
    EXPECT_EQ(mail->Tresc(), QStringLiteral("W załączniku faktura."));
    EXPECT_EQ(mail->Nadawca_Nazwa(), QStringLiteral("Biuro Firmy"));
    EXPECT_EQ(mail->Nadawca_Email(), QStringLiteral("biuro@firma.test"));
    EXPECT_EQ(mail->Zalaczniki(), plik);
    EXPECT_EQ(mail->IleZalacznikow(), 1);
    const QString info = komunikaty().join(QLatin1Char('|'));
    EXPECT_TRUE(info.contains(QStringLiteral("Mail został zapisany w module E-maile."))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Razem maili do wysłania: 1"))) << info.toStdString();

    // stored in the file, not only held
    const QString guid = mail->sGUID();
    // Deleting the store makes the lookup below read the file again. The guid was copied
    // beforehand, and the old mail pointers are not used after this.
    delete BazaX1WgNumeru(baza_Maile);
    TwoxMail* zPliku = TwoxMail::ZnajdzDlaPliku(guid);
    ASSERT_NE(zPliku, nullptr);
    EXPECT_EQ(zPliku->Temat(), QStringLiteral("Faktura FV/7"));
}

TEST_F(NowyMailPrzezHaki, AMailWithoutSubjectGoesThroughTheEditorOrIsRefused)
{
    konto(QStringLiteral("biuro@firma.test"));
    wybierzKonto(QStringLiteral("biuro@firma.test"));
    // Folds both ways of failing, a null result and an EAbort, into false.
    const auto nowy = [] {
        try {
            return NowyMailDoOdbiorcy(nullptr, QString(), QString(), nullptr, QString()) != nullptr;
        } catch (const EAbort&) {
            return false;
        }
    };

    // without the mail windows: the editor is not available and the mail is not kept
    EXPECT_FALSE(nowy());
    EXPECT_EQ(maili(), 0);
    const QString bez = komunikaty().join(QLatin1Char('|'));
    EXPECT_TRUE(bez.contains(QStringLiteral("\"Edycja maila\""))) << bez.toStdString();
    EXPECT_TRUE(bez.contains(QStringLiteral("Mail nie został wysłany."))) << bez.toStdString();

    struct Przypadek {
        const char* opis;
        bool gotowe;
    };
    // The accepted case runs first, on an empty store, so its mail is item 0. The cancelled case
    // then has to leave the count at 1.
    for (const Przypadek p : {Przypadek{"closed with Gotowe", true}, Przypadek{"cancelled", false}}) {
        SCOPED_TRACE(p.opis);
        ScriptedMessages::instance().clear();
        const int przed = maili();
        int edycji = 0;
        // The counter is captured by reference and lives for one round only, so each round
        // installs its own hook before calling nowy(). The hook fills in the subject in both
        // cases, which leaves its return value to decide whether the mail is kept.
        OknaMailiHooks.EdytujMail = [&edycji, p](TwoxMail& m) {
            ++edycji;
            m.SetTemat(QStringLiteral("Wpisany w oknie"));
            return p.gotowe;
        };
        EXPECT_EQ(nowy(), p.gotowe);
        // Exactly one call is expected: the editor must neither be skipped nor opened again after
        // it closes.
        EXPECT_EQ(edycji, 1);
        EXPECT_EQ(maili(), przed + (p.gotowe ? 1 : 0));
        if (p.gotowe)
            EXPECT_EQ(pierwszy()->Temat(), QStringLiteral("Wpisany w oknie"));
        else
            EXPECT_TRUE(komunikaty().join(QLatin1Char('|')).contains(QStringLiteral("Mail nie został wysłany.")));
    }
}

// The profile windows offscreen: associating a certificate file through the edit's button
// (refusals for another environment, the other usage, a missing key or an unreadable file
// store nothing; a declined question stores nothing; removal forgets the path and leaves the
// files), the environment's marks in the environment dialog, and the module's login part.
#include "CertTestowy.h"
#include "KsefPeer.h"
#include "core/woxDaty.h"
#include "core/woxFileInfo.h"
#include "ksef/client/ui/KSEF_Profil.h"
#include "ksef/client/ui/TeWoxKSEF.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "registers/algo.h"
#include "ui/woxEdit.h"
#include "ui/woxLabel.h"
#include "ui/woxMemo.h"

#include <QGroupBox>
#include <QLabel>

using namespace ksefpeer;
using namespace ksefcert;

// The tests share a fixture that makes two certificate authorities, writes certificate files into
// the test's folder and answers file dialogs from wybor while noting each request in dialogi.
// Windows opened modally hand themselves to a ModalnyTest callback, where the checks and clicks
// run; the others are built on the stack and shown directly. Messages and questions go through
// ScriptedMessages, so an answer has to be queued before the click that asks for it. The profile
// is what ties the windows together: a button changes it, and the tests read it back to see what
// was stored.
class KsefProfilOkna : public KsefBase {
protected:
    void SetUp() override
    {
        KsefBase::SetUp();
        // The two authorities are made with the same arguments except for their names, and
        // certyfikat() picks one of them as the issuer. Their range of -30 to 365 encloses the -1
        // to 300 given to the certificates they issue.
        caDemo = zrob(QStringLiteral("TEST CCK KSeF"), QString(), "keyCertSign,cRLSign", -30, 365, nullptr);
        caProd = zrob(QStringLiteral("CCK KSeF"), QString(), "keyCertSign,cRLSign", -30, 365, nullptr);
        // The request is noted before the answer is chosen, so a cancelled dialog counts as well.
        // An empty wybor plays the user closing the dialog without a file.
        FileDialogHook = [this](const TFileDialogRequest& r) -> std::optional<QString> {
            dialogi << r;
            if (wybor.isEmpty())
                return std::nullopt;
            return wybor;
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture and the callback captures locals of a test body, yet both
        // are kept outside the fixture. Left set, they would be called by a later test with
        // references to objects that are gone.
        FileDialogHook = nullptr;
        TeProfilKSEF_DEMO::ModalnyTest = nullptr;
        KsefBase::TearDown();
    }
    // A certificate of the environment's authority with its key beside it (unless bezKlucza).
    QString certyfikat(const QString& nazwa, bool prod, const char* uzycie, bool bezKlucza = false)
    {
        // The usage string decides the kind of certificate: "digitalSignature" makes one for
        // logging in, "nonRepudiation" one for the offline mode. The issuer is only borrowed here;
        // the fixture keeps owning it.
        const auto c = zrob(QStringLiteral("Jan Kowalski"), QStringLiteral("TINPL-") + kNIP, uzycie, -1, 300, prod ? caProd.get() : caDemo.get());
        const QString crt = folder + nazwa + QStringLiteral(".crt");
        // zapisz() returns the path of the key it wrote beside the certificate, with the same base
        // name and the extension .key. Deleting that file afterwards gives a certificate that is
        // correct in everything but its missing key.
        const QString key = zapisz(*c, crt, "Haslo!1");
        if (bezKlucza)
            QFile::remove(key);
        return crt;
    }
    // Text of the newest message, or an empty string when none was shown. Calling last() on an
    // empty list is not allowed, so this lets a missing message fail as a plain comparison.
    QString ostatni() const
    {
        return ScriptedMessages::instance().shown.isEmpty() ? QString() : ScriptedMessages::instance().shown.last().text;
    }

    std::unique_ptr<CertTestowy> caDemo, caProd;
    // Path the next file dialog returns; it stays in force for later dialogs too, until a test
    // changes it.
    QString wybor;
    // Requests of the whole test in order. The list is not cleared between steps, so the sizes
    // checked are running totals.
    QList<TFileDialogRequest> dialogi;
};


// The association is called on the profile directly, without a window or a file dialog. Each case
// has to end in EAbort with exactly one message and leave the profile's path empty.
TEST_F(KsefProfilOkna, RefusedAssociationsStoreNothing)
{
    // The name has the right extension, so only the contents can give the file away. It is closed
    // before use so that the text has reached the disk when the profile reads it.
    QFile smiec(folder + QStringLiteral("zepsuty.crt"));
    ASSERT_TRUE(smiec.open(QIODevice::WriteOnly));
    smiec.write("to nie jest certyfikat");
    smiec.close();
    struct Przypadek {
        const char* nazwa;
        QString plik;
        int srodowisko;
        bool offline;
        QStringList komunikat;   // parts of the refusal, in order
    };
    // Each row has a single flaw, so its refusal can come from one rule only: the first is a login
    // certificate with its key but of the other environment, while the next two match the
    // environment and differ in usage. The files are written while the table is built, under
    // different names so that none replaces another.
    const Przypadek przypadki[] = {
        {"DEMO dla PROD", certyfikat(QStringLiteral("demo"), false, "digitalSignature"), srPROD, false,
         {QStringLiteral("Nie mogę powiązać z tym certyfikatem."), QStringLiteral("Nie pasuje do wybranego środowiska."),
          QStringLiteral("certyfikat jest do: DEMO"), QStringLiteral("potrzebujesz do: PROD")}},
        {"offline do logowania", certyfikat(QStringLiteral("offline"), false, "nonRepudiation"), srDEMO, false,
         {QStringLiteral("To jest certyfikat do trybu offline. Do logowania jest osobny certyfikt."), kNIP}},
        {"logowania do offline", certyfikat(QStringLiteral("login"), true, "digitalSignature"), srPROD, true,
         {QStringLiteral("To jest certyfikat do logowania. Do trybu offline jest osobny certyfikt.")}},
        {"bez klucza", certyfikat(QStringLiteral("bezklucza"), true, "digitalSignature", true), srPROD, false,
         {QStringLiteral("Nie ma pliku klucza prywatnego. Musi być w tym samym miejscu.")}},
        {"nie certyfikat", folder + QStringLiteral("zepsuty.crt"), srDEMO, false, {QStringLiteral("Certyfikat nie został rozpoznany.")}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Messages of the previous case must go first, or the count of one below would fail from
        // the second case on.
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true, true});   // a question, if any came, would be accepted
        EXPECT_THROW(profil->PowiazCertyfikatZPliku(p.srodowisko, p.offline, p.plik), EAbort);
        EXPECT_EQ(profil->PlikCertyfikatu(p.srodowisko, p.offline), QString());
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << "one refusal, no question";
        const QString tekst = ostatni();
        EXPECT_TRUE(tekst.contains(p.plik)) << tekst.toStdString();
        // The search for each part starts where the previous one was found, which checks their
        // order as well as their presence. A part that is missing gives -1, and max() then keeps
        // the old position, so the remaining parts are still looked for and reported.
        qsizetype od = 0;
        for (const QString& czesc : p.komunikat) {
            const qsizetype i = tekst.indexOf(czesc, od);
            EXPECT_GE(i, 0) << czesc.toStdString() << " in " << tekst.toStdString();
            od = std::max<qsizetype>(od, i);
        }
    }
}

// One window goes through the whole life of an association: declined, accepted, shown in the memo,
// file missing, removed. The steps build on each other, so their order matters.
TEST_F(KsefProfilOkna, EditButtonAssociatesAfterTheQuestionAndRemovesLeavingTheFiles)
{
    const QString crt = certyfikat(QStringLiteral("Łódź-logowanie"), false, "digitalSignature");
    const QString key = folder + QStringLiteral("Łódź-logowanie.key");
    // Both dialogs opened in this test return this same file; only the answer to the question that
    // follows differs.
    wybor = crt;
    TeProfilKSEF_DEMO::ModalnyTest = [&](TeProfilKSEF_DEMO* f) {
        TEdycjaCertyfikatuKSEF* e = f->ePlikCert;
        EXPECT_EQ(e->bPrzycisk->Glyph(), b_Dodaj);
        EXPECT_EQ(e->lbDolny->Caption(), QStringLiteral("Powiąż z plikiem certyfikatu."));

        // Declined: the profile stays as it was.
        ScriptedMessages::instance().answer({false});
        // The question is answered during the click, so when Click() returns the whole exchange is
        // over and its result can be checked at once.
        e->bPrzycisk->Click();
        // A failed ASSERT returns from the callback only. The test then goes on after Pokaz, with
        // the later steps not run.
        ASSERT_EQ(dialogi.size(), 1);
        EXPECT_EQ(dialogi[0].title, QStringLiteral("Powiąż z certyfikatem do logowania · DEMO KSEF"));
        EXPECT_EQ(dialogi[0].filter, QStringLiteral("Pliki certyfikatów CRT|*.crt"));
        EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Czy powiązać ten certyfikat dla DEMO KSEF?"))) << ostatni().toStdString();
        EXPECT_TRUE(ostatni().contains(QStringLiteral("To hasło nie jest zapisywane.")));
        EXPECT_EQ(profil->_plikCertLogowanieDEMO(), QString());
        EXPECT_EQ(e->bPrzycisk->Glyph(), b_Dodaj);

        ScriptedMessages::instance().answer({true});
        e->bPrzycisk->Click();
        EXPECT_EQ(profil->_plikCertLogowanieDEMO(), crt);
        EXPECT_EQ(e->ePlik->text(), crt);
        EXPECT_EQ(e->bPrzycisk->Glyph(), b_Usun);
        EXPECT_EQ(e->lbDolny->Glyph(), b_Klucze);
        // The first check reads the colour set on the edit, the next one the colour it paints
        // with. A colour that was set but did not reach the painting would pass here and fail
        // there.
        EXPECT_EQ(KolorVelto(e->ePlik), cZielony_jasniejszy_Velto);
        EXPECT_EQ(e->ePlik->StateColor(), TColor(WoxColorToColor(cZielony_jasniejszy_Velto))) << "the colour the edit paints";

        // The certificate's contents in its memo.
        f->mCert->LabelClick();
        EXPECT_TRUE(f->mCert->toPlainText().endsWith(QStringLiteral("Certyfikat jest w porządku."))) << f->mCert->toPlainText().toStdString();
        EXPECT_EQ(f->mCert->LabelGlyph(), b_OK);

        // Gone from the disk: the button still offers removal, and removal forgets the path only.
        ASSERT_TRUE(QFile::rename(crt, crt + QStringLiteral(".bak")));
        // The rename happened on the disk, outside the window, so the window is told to read the
        // state again before its marks are checked.
        f->Odswiez();
        EXPECT_EQ(e->bPrzycisk->Glyph(), b_Usun);
        EXPECT_EQ(e->lbDolny->Caption(), QStringLiteral("Plik certyfikatu nie jest dostępny."));
        EXPECT_EQ(KolorVelto(e->ePlik), cZolty_Velto);
        EXPECT_EQ(e->ePlik->StateColor(), TColor(WoxColorToColor(cZolty_Velto))) << "the yellow the edit paints";
        // The file gets its name back before the removal, so that finding it at the end shows that
        // removal left it alone. The window is not refreshed here and still offers removal.
        ASSERT_TRUE(QFile::rename(crt + QStringLiteral(".bak"), crt));
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true});
        e->bPrzycisk->Click();
        // The two requests are the declined and the accepted association from above.
        EXPECT_EQ(dialogi.size(), 2) << "removal opens no file dialog";
        EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Czy usunąć powiązanie z tym certyfikatem?"))) << ostatni().toStdString();
        EXPECT_TRUE(ostatni().contains(QStringLiteral("Usunę też powiązanie z plikiem klucza prywatnego.")));
        EXPECT_EQ(profil->_plikCertLogowanieDEMO(), QString());
        EXPECT_EQ(e->bPrzycisk->Glyph(), b_Dodaj);
        EXPECT_TRUE(QFileInfo::exists(crt));
        EXPECT_TRUE(QFileInfo::exists(key));
    };
    // Pokaz gives false although the path was stored and removed meanwhile: the edit's button
    // writes to the profile at once, and nothing in the callback confirms the window.
    EXPECT_FALSE(TeProfilKSEF_DEMO::Pokaz(srDEMO, profil.get()));
}

// The same dialog class serves both environments, so each mark is compared with a table row for
// the environment it was built with. The login marks are checked in the same pass.
TEST_F(KsefProfilOkna, EnvironmentDialogWearsItsEnvironmentsMarks)
{
    struct Przypadek {
        int srodowisko;
        TWoxGlyph srodowiska, folderow, api;
        TwoxColor kolor;
    };
    const Przypadek przypadki[] = {
        {srPROD, b_PROD, b_KSEF_PROD, b_API_PROD, cCzerwony_Velto},
        {srDEMO, b_DEMO, b_KSEF_DEMO, b_API_DEMO, cNiebieski_Velto},
    };
    // Only one of the two environments gets a login, so the loop meets both the logged-in and the
    // logged-out look. It also shows that a DEMO login does not leak into the PROD dialog.
    zaloguj(srDEMO, 30);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.srodowisko);
        TeProfilKSEF_DEMO f(p.srodowisko, *profil);
        // isVisible() is true only when the window and the parents in between are shown, so the
        // glyph checks below need this call.
        f.show();
        EXPECT_EQ(f.eSrodowisko->text(), TProfilKSEF::OpisSrodowiska(p.srodowisko));
        EXPECT_EQ(f.eNIP->text(), kNIP);
        EXPECT_EQ(GlifGrupy(f.gbLogowanie), p.srodowiska);
        EXPECT_EQ(GlifGrupy(f.gbCertyfikaty), p.srodowiska);
        EXPECT_EQ(GlifGrupy(f.gbFoldery), p.folderow);
        EXPECT_EQ(KolorVelto(f.gbFoldery), p.kolor);
        // the glyph is drawn in the group's title band, not only kept on the box
        for (QGroupBox* g : {f.gbLogowanie, f.gbCertyfikaty, f.gbFoldery}) {
            // The glyph is a child label found by its object name. A missing one stops the test
            // here, before the pointer is used.
            auto* glif = g->findChild<QLabel*>(QStringLiteral("glifGrupy"));
            ASSERT_NE(glif, nullptr) << g->objectName().toStdString();
            EXPECT_TRUE(glif->isVisible() && !glif->pixmap().isNull()) << g->objectName().toStdString();
            // The position is in the group box's own coordinates, so a top below 20 pixels keeps
            // the label in the band of the title and out of the contents.
            EXPECT_LT(glif->geometry().top(), 20) << g->objectName().toStdString();
        }
        for (TWoxLabel* b : {f.bApi, f.bLimityApi, f.bOdswiez})
            EXPECT_EQ(b->Glyph(), p.api);
        // Only DEMO is logged in.
        const bool demo = p.srodowisko == srDEMO;
        EXPECT_EQ(f.bOdswiez->isEnabled(), demo);
        EXPECT_EQ(KolorVelto(f.eZalogowanie), demo ? cZielony_jasniejszy_Velto : cBialy_Velto);
        // Comparing with !demo checks both directions: the text must end this way without a login
        // and must not end this way with one.
        EXPECT_EQ(f.lbOpisLogowania->text().endsWith(QStringLiteral("niezalogowany")), !demo) << f.lbOpisLogowania->text().toStdString();
    }
}

// Three states are passed through in turn: neither login nor access, access without a login, and
// both. The refresh button may be enabled in the last one only.
TEST_F(KsefProfilOkna, ModuleShowsTheProductionLoginAndRefreshFollowsTheLoginNotTheAccess)
{
    TeProfileKSEF f;
    f.Profil = profil.get();
    f.show();
    EXPECT_FALSE(f.bOdswiezPROD->isEnabled());
    EXPECT_EQ(f.lbOpisPROD->text(), QStringLiteral("brak dostępu · niezalogowany"));
    // Access still stored but the login ended: refreshing is off.
    zaloguj(srPROD, 30);
    // The clock moves past the end of the login made just before. The new access is then written
    // relative to this later moment, and as dates count in days, 10.0 / 1440 makes it last ten
    // minutes.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 20), QTime(9, 30, 0)));
    TStatusPolaczeniaProfiluKSEF s;
    s.acc = QStringLiteral("dostep-NOWY-1");
    s.accGen = Now();
    s.accDo = Now() + 10.0 / 1440;
    profil->ZapiszDostep(srPROD, s);
    f.Odswiez();
    EXPECT_FALSE(f.bOdswiezPROD->isEnabled());
    EXPECT_TRUE(f.lbOpisPROD->text().startsWith(QStringLiteral("dostęp jeszcze"))) << f.lbOpisPROD->text().toStdString();
    EXPECT_EQ(KolorVelto(f.eDostepPROD), cZielony_jasniejszy_Velto);
    EXPECT_EQ(KolorVelto(f.eZalogowaniePROD), cBialy_Velto);
    // No new login is made: setting the clock back puts the stored login within its time again.
    // This relies on ZapiszDostep having left the login's own data as it was.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0)));
    f.Odswiez();
    EXPECT_TRUE(f.bOdswiezPROD->isEnabled());
    EXPECT_TRUE(f.lbOpisPROD->text().contains(QStringLiteral("zalogowany do"))) << f.lbOpisPROD->text().toStdString();
    // The login's end says how far away it is, as the profile's own description does.
    TStatusPolaczeniaProfiluKSEF teraz;
    // The end of the login is read from the profile and its distance is worked out under the same
    // fixed clock as the label, so the expected text needs no date written by hand.
    profil->GetTokeny(srPROD, teraz);
    EXPECT_TRUE(f.lbOpisPROD->text().endsWith(QStringLiteral(" · zalogowany do ") + FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), teraz.refDo)
                                              + QStringLiteral(" (") + RelativeDayText(teraz.refDo) + QLatin1Char(')')))
        << f.lbOpisPROD->text().toStdString();
}

// The login's and the access's ends are the program's date-time edits holding the tokens'
// dates, in the colour they paint; the context NIP is an edit of the NIP kind.
TEST_F(KsefProfilOkna, LoginEndsAreDateTimeEditsInTheColourTheyPaint)
{
    const TColor zielony = WoxColorToColor(cZielony_jasniejszy_Velto);
    const TColor bialy = WoxColorToColor(cBialy_Velto);
    // Checks one date edit against a token's date and a painted colour. The trace carries the
    // edit's name, since the same checks run on six edits.
    const auto sprawdz = [](TwoxDateEdit* e, TDateTime data, TColor kolor) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_TRUE(e->IsDateKind());
        EXPECT_EQ(e->DateType(), dateDateTime);
        EXPECT_TRUE(e->isReadOnly());
        // Zero stands for no date and must match exactly. A real date may differ by less than
        // 1/1440 of a day, one minute, so an edit that drops the seconds still passes: 10:30:45
        // held as 10:30 is off by 0.75 of a minute.
        if (data == 0)
            EXPECT_EQ(e->GetDate(), 0);
        else
            EXPECT_NEAR(e->GetDate(), data, 1.0 / 1440) << e->text().toStdString();
        EXPECT_EQ(e->StateColor(), kolor);
    };
    zaloguj(srDEMO, 30);
    TStatusPolaczeniaProfiluKSEF demo;
    profil->GetTokeny(srDEMO, demo);
    // The checks sit in a callback, and if the window never called it the test would pass without
    // checking anything. This flag is set inside and asserted after the window returns.
    bool przebieg = false;
    TeProfilKSEF_DEMO::ModalnyTest = [&](TeProfilKSEF_DEMO* f) {
        przebieg = true;
        sprawdz(f->eZalogowanie, demo.refDo, zielony);
        sprawdz(f->eDostep, demo.accDo, zielony);
        EXPECT_EQ(f->eNIP->Algo(), TAlgoKind(algoNIP));
        EXPECT_EQ(f->eNIP->text(), kNIP);
        EXPECT_FALSE(f->eNIP->HasError());
    };
    EXPECT_FALSE(TeProfilKSEF_DEMO::Pokaz(srDEMO, profil.get()));
    EXPECT_TRUE(przebieg);

    // The module's production part: empty and white until production is logged in.
    TeProfileKSEF m;
    // The window is shown before the production login exists, so its first state is the empty one.
    // After the login only Odswiez() stands between the stored tokens and the edits.
    m.Profil = profil.get();
    m.show();
    sprawdz(m.eZalogowaniePROD, 0, bialy);
    sprawdz(m.eDostepPROD, 0, bialy);
    zaloguj(srPROD, 30);
    TStatusPolaczeniaProfiluKSEF prod;
    profil->GetTokeny(srPROD, prod);
    m.Odswiez();
    sprawdz(m.eZalogowaniePROD, prod.refDo, zielony);
    sprawdz(m.eDostepPROD, prod.accDo, zielony);
}

// The profile's own editor holds an edit for each kind of certificate, so the test also checks
// that associating the offline one leaves the login one untouched, on the screen and in the
// profile.
TEST_F(KsefProfilOkna, TheRecordsOwnEditorAssociatesTheProductionOfflineCertificate)
{
    // The edit is started on the profile, which is not given a window, so the windows have to be
    // registered first. The last lines of the test undo this.
    ZarejestrujOknaProfiluKSEF();
    wybor = certyfikat(QStringLiteral("prod-offline"), true, "nonRepudiation");
    bool przebieg = false;
    TeProfilKSEF::ModalnyTest = [&](TeProfilKSEF* f) {
        przebieg = true;
        EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Profil KSEF PROD"))) << f->windowTitle().toStdString();
        EXPECT_TRUE(f->windowTitle().endsWith(kNIP));
        ScriptedMessages::instance().answer({true});
        f->ePROD_plikCertOffline->bPrzycisk->Click();
        EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Czy powiązać ten certyfikat offline dla PROD KSEF?"))) << ostatni().toStdString();
        EXPECT_EQ(f->ePROD_plikCertOffline->bPrzycisk->Glyph(), b_Usun);
        EXPECT_EQ(f->ePROD_plikCert->bPrzycisk->Glyph(), b_Dodaj);
        // This button confirms the editor, which is why EdytujProsto() is expected to give true.
        f->bGotowe->Click();
    };
    EXPECT_TRUE(profil->EdytujProsto());
    EXPECT_TRUE(przebieg);
    EXPECT_EQ(profil->_plikCertOfflinePROD(), wybor);
    EXPECT_EQ(profil->_plikCertLogowaniePROD(), QString());
    // TearDown clears the callback of the environment dialog but not this one, which holds a
    // reference to the local przebieg.
    TeProfilKSEF::ModalnyTest = nullptr;
    EdytujProfilKSEFProc = nullptr;
}

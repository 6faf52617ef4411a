// Mails as stored records of the mail store: stored and read back from "Maile.wox", found by
// the name of their EML file, and counted by state.
#include "KazdePoleRekordu.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "mail/store/woxDef_Mail.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/WoxGenericList.h"
#include "store/woxNumerowanie.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class MailStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZarejestrujKlasyMaili();
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = testenv::makeDir(name) + QLatin1Char('/');
        StoreServices().FolderTozsamosci = [f = folder] { return f; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        ScriptedMessages::instance().clear();
    }
    void TearDown() override { delete BazaX1WgNumeru(baza_Maile); }

    // Closes the store, so that the next use reads the file again.
    void reopen() { delete BazaX1WgNumeru(baza_Maile); }

    TwoxMail* store(const QString& temat, const QString& do_, const std::function<void(TwoxMail&)>& more = {})
    {
        auto* m = new TwoxMail;
        m->SetTemat(temat);
        m->SetTresc(QStringLiteral("Treść: ") + temat);
        m->SetOdbiorca_Email(do_);
        if (more)
            more(*m);
        BazaMaili()->AddItem(m);
        return m;
    }

    QString folder;
};

} // namespace

TEST_F(MailStore, AMailIsStoredReloadedAndFoundForItsFile)
{
    TwoxMail* m = store(QStringLiteral("Faktura FV/7/2026"), QStringLiteral("zofia@klient.test"), [](TwoxMail& x) {
        x.SetNumer(QStringLiteral("M/12"));
        x.SetPokwitowanie(true);
        x.SetIleZalacznikow(2);
        x.SetCC(QStringLiteral("Księgowa\tksiegowa@klient.test"));
    });
    const QString guid = m->sGUID();
    const TDateTime data = m->Data();
    EXPECT_NE(data, 0.0) << "a new mail is dated now";
    EXPECT_EQ(BazaMaili()->Plik(), folder + QStringLiteral("Maile.wox"));
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("Maile.wox")));

    // A later change is one more version of the same mail.
    m->Lock();
    m->SetWyslany(true);
    m->SetSMTP_Status(250);
    m->Unlock();

    reopen();
    TwoxMail* back = TwoxMail::ZnajdzDlaPliku(guid + QStringLiteral(".eml"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Temat(), QStringLiteral("Faktura FV/7/2026"));
    EXPECT_EQ(back->Numer(), QStringLiteral("M/12"));
    EXPECT_EQ(back->CC(), QStringLiteral("Księgowa\tksiegowa@klient.test"));
    EXPECT_TRUE(back->Pokwitowanie());
    EXPECT_TRUE(back->Wyslany());
    EXPECT_EQ(back->SMTP_Status(), 250);
    EXPECT_EQ(back->IleZalacznikow(), 2);
    EXPECT_DOUBLE_EQ(back->Data(), data);
    EXPECT_EQ(BazaMaili()->Count(), 1);

    // The index the lists sort and search by.
    TIndeks* ix = back->GetIndeks();
    EXPECT_EQ(ix->Tytul, QStringLiteral("Faktura FV/7/2026"));
    EXPECT_EQ(ix->Numer, QStringLiteral("M/12"));

    struct Case {
        QString name;
        bool found;
    };
    const Case cases[] = {
        {back->PlikEML(), true},
        {QStringLiteral("C:\\Poczta\\EML\\") + guid + QStringLiteral(".eml"), true},
        {guid + QStringLiteral(".kopia.eml"), true},
        {guid, true},
        {QString(), false},
        {QStringLiteral(".eml"), false},
        {QStringLiteral("{00000000-0000-0000-0000-000000000000}.eml"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwoxMail::ZnajdzDlaPliku(c.name) != nullptr, c.found) << c.name.toStdString();
}

TEST_F(MailStore, StatisticsCountEachStateAndDeletedOnlyAsDeleted)
{
    const QString ok = QStringLiteral("zofia@klient.test");
    store(QStringLiteral("gotowy"), ok);                                                  // ready, to send
    store(QStringLiteral("bez adresu"), QStringLiteral("zofia(at)klient"));              // to send only
    store(QString(), QString(), [](TwoxMail& x) { x.SetTresc(QString()); });              // draft, to send
    store(QStringLiteral("wysłany"), ok, [](TwoxMail& x) { x.SetWyslany(true); });         // sent
    store(QStringLiteral("połączenie"), ok, [](TwoxMail& x) { x.SetConnectError(true); }); // failed
    store(QStringLiteral("logowanie"), ok, [](TwoxMail& x) {
        x.SetLoginError(true);
        x.SetSMTPError(true);
    });
    store(QStringLiteral("błąd IMAP"), ok, [](TwoxMail& x) { x.SetErrorIMAP(QStringLiteral("brak folderu")); });
    TwoxMail* usuniety = store(QStringLiteral("usunięty"), ok, [](TwoxMail& x) { x.SetConnectError(true); });
    BazaMaili()->RemoveItem(usuniety);
    delete usuniety;   // the store wrote its deleted version and handed the object back

    // Counted as the store reads its file.
    reopen();
    TStatystykaMaili s;
    s.Wyslane = 99;   // cleared first
    TwoxMail::Statystyka(s);
    EXPECT_EQ(s.Gotowe, 1);
    EXPECT_EQ(s.Brudnopisy, 1);
    EXPECT_EQ(s.DoWysylki, 3);
    EXPECT_EQ(s.Wyslane, 1);
    EXPECT_EQ(s.BledyPolaczenia, 1);
    EXPECT_EQ(s.BledyLogowania, 1);
    EXPECT_EQ(s.BledyStatusu, 1);
    EXPECT_EQ(s.Usuniete, 1);
}

// Every field of a mail, each with a value of its own, comes back when the store is read again.
TEST_F(MailStore, EveryStoredFieldComesBackFromAFreshStore)
{
    auto* m = new TwoxMail;
    const auto pola = testrekord::polaZapisywane(m->ClassType(), TwoxGenericItem::StaticClass());
    ASSERT_GT(pola.size(), 30u);
    testrekord::ustawKazde(*m, pola);
    ASSERT_TRUE(testrekord::rozne(*m, pola).isEmpty()) << testrekord::rozne(*m, pola).join(QLatin1Char('\n')).toStdString();
    const QString guid = m->sGUID();
    BazaMaili()->AddItem(m);
    reopen();
    auto* back = dynamic_cast<TwoxMail*>(BazaMaili()->ZnajdzWgGUID(guid));
    ASSERT_NE(back, nullptr);
    const QStringList zmienione = testrekord::rozne(*back, pola);
    EXPECT_TRUE(zmienione.isEmpty()) << zmienione.join(QLatin1Char('\n')).toStdString();
}


// The editor numbers a mail from the mail's own series when numbering is on.
TEST_F(MailStore, NumberComesFromTheMailSeries)
{
    ASSERT_NE(BazaMaili(), nullptr);
    TwoxMail m;
    TNumerowanie* n = m.GetNumerowanie();
    ASSERT_NE(n, nullptr) << "the mail series is found by its registry id";
    EXPECT_EQ(n->RegID(), QStringLiteral("E-mail"));
    EXPECT_TRUE(m.GetKolejnyNumer().startsWith(QStringLiteral("M/"))) << m.GetKolejnyNumer().toStdString();
}

/*
 * Gives a test an identity of its own and lets go of it again. start() makes a folder named after
 * the running test, points the store services at it, drops the store and data module an earlier
 * test may have left, and opens the database on the chosen provider; stop() drops them once more.
 * The static helpers work on the process-wide contractor store and data module, so they need a
 * start() that succeeded, and two such identities cannot be open at once.
 */
#pragma once
// An identity of its own with the contractor store and the company database, on the provider
// the test asks for: the stores the administration tools read in the tests of this area.
#include "AdminFixtures.h"
#include "registers/algoUslugiDanych.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QSqlQuery>

namespace admintest {

class KontrahenciAdmina {
public:
    void start(DostawcaTestu provider = DostawcaTestu::SQLite)
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZainstalujUslugiIdentyfikatorow();
        ZainstalujKontrahentow();
        const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        folder = testenv::makeDir(QStringLiteral("Tożsamość ") + name) + QLatin1Char('/');
        // The hooks capture a copy, not the member, because they stay installed after the fixture
        // is gone.
        const QString f = folder;
        StoreServices().FolderTozsamosci = [f] { return f; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        UslugiRejestrow = TUslugiRejestrow();
        // What an earlier test opened has to go before the new identity is prepared, or its data
        // would answer for this one. Deleting a null result does nothing.
        delete BazaX1WgNumeru(BazaKontrahentowNumer);
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        ASSERT_TRUE(PrzygotujTozsamoscTestu(provider, folder));
        ASSERT_TRUE(qWox_dm() && qWox_dm()->SQLGotowy());
        ScriptedMessages::instance().clear();
    }
    void stop()
    {
        delete BazaX1WgNumeru(BazaKontrahentowNumer);
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        ScriptedMessages::instance().clear();
    }
    static TKontrahent* dodaj(const QString& firma, const QString& nip)
    {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetFirma(firma);
        k->Dane()->SetNIP(nip);
        BazaKontrahentow()->AddItem(k);
        return k;
    }
    // A new version of the record in the store and its row.
    static void zmien(TKontrahent* k, const QString& uwagi)
    {
        k->Lock();
        k->SetUwagi(uwagi);
        k->SetModified(true);
        k->Unlock();
    }
    static void sql(const QString& text, const QVariantList& values)
    {
        // Runs on the data module's own connection. The values are bound by position, so their
        // order must follow the placeholders in the text.
        QSqlQuery q(qWox_dm()->Baza());
        q.prepare(text);
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    static QString pokazane()
    {
        QStringList texts;
        for (const auto& r : ScriptedMessages::instance().shown)
            texts << r.text;
        return texts.join(QStringLiteral("\n---\n"));
    }

    QString folder;
};

} // namespace admintest

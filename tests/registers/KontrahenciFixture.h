#pragma once
// A fresh identity folder for the contractor tests, the real identifier checks, the contractor
// classes registered, message boxes answered from a script and the register look-ups empty.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "store/woxBazy.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxStrings.h"
#include "registers/algoUslugiDanych.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

// The identity's SQL database opened and closed (kept out of this header: the data module's
// header and the grid's do not go together).
void OtworzBazeSQLTestu();
void ZamknijBazeSQLTestu();

class KontrahenciTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZainstalujUslugiIdentyfikatorow();
        ZainstalujKontrahentow();
        ScriptedMessages::instance().clear();
        const QString name = testenv::nazwa(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        folder = testenv::makeDir(name) + QLatin1Char('/');
        const QString f = folder;
        StoreServices().FolderTozsamosci = [f] { return f; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        UslugiRejestrow = TUslugiRejestrow();
        // The identity's SQL database, as in a running program: records write their rows.
        OtworzBazeSQLTestu();
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        // the identity's stores close with it, as at the end of the program's identity: the
        // next test's contractors are read from its own folder
        ZwolnijBazyX1();
        ZamknijBazeSQLTestu();
        ScriptedMessages::instance().clear();
        PickHook = nullptr;
        EdytujUzytkownikaProc = nullptr;
    }

    // A contractor added to the contractor store.
    TKontrahent* dodaj(const QString& firma, const QString& nip, const QString& grupa = QString())
    {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetFirma(firma);
        k->Dane()->SetNIP(nip);
        k->Dane()->SetGrupa(grupa);
        BazaKontrahentow()->AddItem(k);
        return k;
    }

    // The store file read again by a store of its own.
    std::unique_ptr<TBazaX1> wczytajPonownie(const QString& fileName)
    {
        std::unique_ptr<TBazaX1> b(TBazaX1::CreateNumer(0));
        b->SetPlik(fileName);
        b->WczytajJesliTrzeba();
        return b;
    }

    QString pokazane() const
    {
        QStringList texts;
        for (const auto& r : ScriptedMessages::instance().shown)
            texts << r.text;
        return texts.join(QStringLiteral("\n---\n"));
    }

    QString folder;
};

#pragma once
// Shared set-up of the shell's tests: a program folder of the test's own, the hooks of the
// application object, a fresh settings object over an SQLite table "opcje" that counts the
// statements it runs, and the recorded message boxes.
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "shell/woxTabelaOpcji.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

// Counts what the settings object asks of the table.
class TLicznikTabeliOpcji : public TTabelaOpcji {
public:
    explicit TLicznikTabeliOpcji(QString polaczenie) : sql_(std::move(polaczenie)) {}
    bool Otwarta() const override { return otwarta && sql_.Otwarta(); }
    std::optional<TWartoscOpcji> Czytaj(const QString& k) override { ++odczyty; return sql_.Czytaj(k); }
    bool Dodaj(const QString& k, const TWartoscOpcji& w, bool r) override { ++dodania; return sql_.Dodaj(k, w, r); }
    bool Zmien(const QString& k, const QString& c, const QVariant& v) override { ++zmiany; return sql_.Zmien(k, c, v); }
    int Zapytania() const { return odczyty + dodania + zmiany; }

    bool otwarta = true;
    int odczyty = 0, dodania = 0, zmiany = 0;

private:
    TTabelaOpcjiSql sql_;
};

// Creates table "opcje" on a fresh SQLite connection of that name (file in the test root).
void UtworzBazeOpcji(const QString& polaczenie);
void ZamknijBazeOpcji(const QString& polaczenie);
// From now on the table refuses every UPDATE, as a locked or read-only database does.
void OdmawiajZmianOpcji(const QString& polaczenie);

// One row read straight from the table: columns _bool, _integer, _string, _retro, _stanowisko.
struct TSurowyWiersz {
    bool jest = false;
    QVariant b, i, s, retro, stanowisko;
};
TSurowyWiersz SurowyWiersz(const QString& polaczenie, const QString& klucz);
int LiczbaWierszy(const QString& polaczenie);

// The identity of the shell's tests: "Firma", with every Polish letter in the Polish run.
inline QString NazwaFirmy() { return testenv::nazwa(QStringLiteral("Firma")); }

// Prepares the process: program folder, storage folder and the application hooks.
void PrzygotujPowloke();
ScriptedMessages& Komunikaty();
QString TeksyKomunikatow();

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder;
    QString storageFolder;
};

// A settings test: an identity "Firma" and a counted table.
class UstawieniaTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TLicznikTabeliOpcji> tabela;
    QString polaczenie;
};

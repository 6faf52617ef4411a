/*
 * Checks the loading of a system library at run time into a table of function pointers. The
 * table's Wez() asks for its functions one by one, and the table is handed out just when the
 * library opened and each of them was found; otherwise the caller gets null and a Polish reason.
 * Funkcje() keeps the outcome, good or bad, for later calls. The last test goes one level lower
 * and calls Otworz() from several threads with its own callback.
 */
#include "platform/BibliotekaSystemowa.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// A stand-in table over libm, which every Linux system has.
struct TabelaLibm {
    // The pointer types are taken from the header's declarations, so a call through the table has
    // the signature of the real function.
    decltype(&::cos) cos = nullptr;
    decltype(&::hypot) hypot = nullptr;
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, cos);
        WOX_FUNKCJA(s, hypot);
    }
};

// The first look-up succeeds and the second fails, so a half-filled table exists at the moment of
// failure and must not reach the caller.
struct TabelaZBrakiem {
    decltype(&::cos) cos = nullptr;
    int (*nieMaTakiej)(int) = nullptr;
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, cos);
        s(nieMaTakiej, "wox_nie_ma_takiej_funkcji");
    }
};

} // namespace

TEST(BibliotekaSystemowa, OpensByItsSonameAndCallsThroughTheTable)
{
    platform::FunkcjeBiblioteki<TabelaLibm> libm(QStringLiteral("libm.so.6"), QStringLiteral("libc6"));
    QString blad;
    const TabelaLibm* f = libm.Funkcje(&blad);
    ASSERT_NE(f, nullptr) << blad.toStdString();
    EXPECT_TRUE(blad.isEmpty());
    EXPECT_DOUBLE_EQ(f->hypot(3.0, 4.0), 5.0);
    EXPECT_DOUBLE_EQ(f->cos(0.0), 1.0);
    EXPECT_EQ(libm.Funkcje(), f);   // the same table on every call
}

TEST(BibliotekaSystemowa, AMissingLibraryOrFunctionFailsWholeWithAPolishReason)
{
    struct Przypadek {
        const char* soname;
        bool zBrakiem;
        QStringList wBledzie;
    };
    // In the first row the library itself is missing; in the second it opens but lacks a function.
    // The list holds the pieces that the reason must contain.
    const Przypadek przypadki[] = {
        {"libwox-nie-ma-takiej.so.7", false, {"libwox-nie-ma-takiej.so.7", "Nie można otworzyć", "pakiet wox-pakiet"}},
        {"libm.so.6", true, {"libm.so.6", "wox_nie_ma_takiej_funkcji", "pakietu wox-pakiet"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.soname);
        QString blad;
        // The table type is a template argument fixed at compile time, hence two branches instead
        // of a value in the row.
        if (p.zBrakiem) {
            platform::FunkcjeBiblioteki<TabelaZBrakiem> lib(QString::fromLatin1(p.soname), QStringLiteral("wox-pakiet"));
            EXPECT_EQ(lib.Funkcje(&blad), nullptr);
            QString drugi;
            EXPECT_EQ(lib.Funkcje(&drugi), nullptr);   // the failure stays, with the same reason
            EXPECT_EQ(drugi, blad);
        } else {
            platform::FunkcjeBiblioteki<TabelaLibm> lib(QString::fromLatin1(p.soname), QStringLiteral("wox-pakiet"));
            EXPECT_EQ(lib.Funkcje(&blad), nullptr);
            EXPECT_EQ(lib.Funkcje(), nullptr);
        }
        for (const QString& czesc : p.wBledzie)
            EXPECT_TRUE(blad.contains(czesc)) << blad.toStdString();
    }
}

TEST(BibliotekaSystemowa, ThreadsAtTheFirstUseResolveOnceAndAllGetTheTable)
{
    platform::BibliotekaSystemowa libm(QStringLiteral("libm.so.6"), QStringLiteral("libc6"));
    TabelaLibm tabela;
    std::atomic<int> wezwan{0};
    std::atomic<int> gotowych{0};
    std::vector<std::thread> watki;
    for (int i = 0; i < 8; ++i)
        watki.emplace_back([&] {
            const bool ok = libm.Otworz([&](platform::SymboleBiblioteki& s) {
                ++wezwan;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));   // the others arrive meanwhile
                tabela.Wez(s);
            });
            // A thread let through before the table was filled would find a null pointer here and
            // not be counted.
            if (ok && tabela.hypot && tabela.hypot(6.0, 8.0) == 10.0)
                ++gotowych;
        });
    for (std::thread& w : watki)
        w.join();
    // One thread ran the callback; the other seven waited for its result.
    EXPECT_EQ(wezwan.load(), 1);
    EXPECT_EQ(gotowych.load(), 8);
}

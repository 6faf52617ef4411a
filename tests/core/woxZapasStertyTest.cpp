// The heap made ready ahead of a large load: blocks written by another thread, handed to the
// heap as they are ready, the last kept until the end, and nothing left behind.
#include "core/woxZapasSterty.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

TEST(ZapasSterty, SmallEstimatesReserveNothing)
{
    for (const std::size_t bajtow : {std::size_t(0), std::size_t(1) << 20, (std::size_t(4) << 20) - 1}) {
        TZapasSterty zapas(bajtow);
        EXPECT_EQ(zapas.Blokow(), 0u) << bajtow;
        zapas.Oddaj();
        EXPECT_EQ(zapas.Oddanych(), 0u);
    }
}

TEST(ZapasSterty, ReadyBlocksGoToTheHeapAndTheLastOnlyAtTheEnd)
{
    std::vector<void*> pozniej;
    {
        TZapasSterty zapas(std::size_t(16) << 20);
        ASSERT_GT(zapas.Blokow(), 100u);
        // every block but the last, which keeps the others from the heap's top
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (zapas.Oddanych() + 1 < zapas.Blokow() && std::chrono::steady_clock::now() < koniec) {
            zapas.Oddaj();
            std::this_thread::yield();
        }
        EXPECT_EQ(zapas.Oddanych() + 1, zapas.Blokow());
        zapas.Oddaj();
        EXPECT_EQ(zapas.Oddanych() + 1, zapas.Blokow()) << "the last block is never handed out early";
        for (int i = 0; i < 1000; ++i)
            pozniej.push_back(std::malloc(100));
    }
    // what was allocated from the handed blocks stays usable after the reserve is gone
    for (void* p : pozniej) {
        ASSERT_NE(p, nullptr);
        static_cast<char*>(p)[99] = 1;
        std::free(p);
    }
}

} // namespace

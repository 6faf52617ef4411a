#include "core/woxZapasSterty.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace {

// Below the allocator's smallest threshold for a block of its own mapping, so the blocks come
// from the heap the load allocates from.
constexpr std::size_t kBlok = std::size_t(120) << 10;
constexpr std::size_t kOd = std::size_t(4) << 20;
// Never more than this, however large the estimate.
constexpr std::size_t kNajwiecej = std::size_t(1) << 30;

} // namespace

TZapasSterty::TZapasSterty(std::size_t bajtow)
{
    bajtow = std::min(bajtow, kNajwiecej);
    if (bajtow < kOd)
        return;
    const std::size_t ile = bajtow / kBlok + 1;
    bloki_.reserve(ile);
    for (std::size_t i = 0; i < ile; ++i) {
        void* b = std::malloc(kBlok);
        if (!b)
            break;
        bloki_.push_back(b);
    }
    if (bloki_.size() < 2)
        return;
    try {
        watek_ = std::thread(&TZapasSterty::wypelniaj, this);
    } catch (const std::system_error&) {
        // no thread: the blocks go back at once and the load faults its pages itself
        gotowych_ = bloki_.size() - 1;
    }
}

TZapasSterty::~TZapasSterty()
{
    dosc_ = true;
    if (watek_.joinable())
        watek_.join();
    for (std::size_t i = oddanych_; i < bloki_.size(); ++i)
        std::free(bloki_[i]);
}

void TZapasSterty::wypelniaj()
{
    const std::size_t strona = std::size_t(::sysconf(_SC_PAGESIZE));
    for (std::size_t i = 0; i + 1 < bloki_.size(); ++i) {
        if (dosc_.load(std::memory_order_relaxed))
            return;
        auto* b = static_cast<volatile char*>(bloki_[i]);
        for (std::size_t at = 0; at < kBlok; at += strona)
            b[at] = 0;
        b[kBlok - 1] = 0;
        gotowych_.store(i + 1, std::memory_order_release);
    }
}

void TZapasSterty::Oddaj()
{
    const std::size_t gotowe = gotowych_.load(std::memory_order_acquire);
    for (; oddanych_ < gotowe; ++oddanych_)
        std::free(bloki_[oddanych_]);
}

#include "core/woxPulaRekordow.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WOX_PULA_ZATRUJ(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define WOX_PULA_ODTRUJ(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define WOX_PULA_ZATRUJ(p, n) ((void)(p), (void)(n))
#define WOX_PULA_ODTRUJ(p, n) ((void)(p), (void)(n))
#endif

struct TPulaRekordow::Dane {
    char* blok = nullptr;
    std::size_t rozmiarBloku = 0;   // as mapped: whole large pages
    std::size_t pojemnosc = 0;      // what the pool was asked for
    std::size_t zajete = 0;
    // Where each record begins (ascending, as handed out) and whether it is still alive.
    std::vector<std::size_t> poczatki;
    std::vector<std::size_t> rozmiary;
    std::vector<bool> zywe;
    std::size_t zywych = 0;
    bool zamknieta = false;
    // A fresh large block has its pages faulted in by another thread (see wypelniaj): the first
    // bytes of every large page but the first are that thread's and no record's.
    bool zeStrazami = false;
    std::atomic<std::size_t> postep{0};   // zajete, for that thread
    std::atomic<bool> dosc{false};
    std::thread wypelnianie;
};

namespace {

constexpr std::size_t kWyrownanie = alignof(std::max_align_t);

// Every pool alive by the start of its block. A record may be deleted on any thread, so the
// bookkeeping is under one lock; a program with no pool alive never takes it.
std::mutex& blokada()
{
    static std::mutex m;
    return m;
}
std::map<std::uintptr_t, TPulaRekordow*>& pule()
{
    static auto* p = new std::map<std::uintptr_t, TPulaRekordow*>();
    return *p;
}
std::atomic<int> zywychPul{0};
thread_local TPulaRekordow* uzbrojona = nullptr;

// The block of the last pool to go, kept for the next load (a store read again after a change
// elsewhere) so that it need not fault fresh pages in again; its pages are given back to the
// system only when memory runs short. Under the lock.
struct Zapas {
    char* blok = nullptr;
    std::size_t pojemnosc = 0;
} zapas;

constexpr std::size_t kDuzaStrona = std::size_t(2) << 20;

// A fresh block's pages are faulted in and zeroed by the kernel at their first touch, which for
// a large store is a good part of its first load. Another thread touches them ahead of the
// load: a write to a byte of each large page kept for it (a record never lies there, so the two
// never meet on a byte). A plain fault takes only the block's own lock, so the load's heap
// growth never waits for it, as it would behind MADV_POPULATE_WRITE. Below this size the
// thread costs more than it saves.
constexpr std::size_t kWypelniajOd = std::size_t(8) << 20;

char* nowyBlok(std::size_t& bajtow, bool& swiezy)
{
    swiezy = false;
    {
        std::lock_guard<std::mutex> lock(blokada());
        // Not a large block for a small store: that would keep it from the large one.
        if (zapas.blok && zapas.pojemnosc >= bajtow && zapas.pojemnosc <= 2 * bajtow + kDuzaStrona) {
            char* blok = zapas.blok;
            bajtow = zapas.pojemnosc;
            zapas = {};
            return blok;
        }
    }
    bajtow = (bajtow + kDuzaStrona - 1) / kDuzaStrona * kDuzaStrona;
    void* blok = ::mmap(nullptr, bajtow, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (blok == MAP_FAILED)
        return nullptr;
    // Large pages: a block of tens of megabytes is then a few dozen faults, not thousands.
    ::madvise(blok, bajtow, MADV_HUGEPAGE);
    swiezy = true;
    return static_cast<char*>(blok);
}

void zwolnijBlok(char* blok, std::size_t bajtow)
{
    WOX_PULA_ODTRUJ(blok, bajtow);
    // Given back lazily: the pages stay until memory runs short, and a block taken again
    // before then is used as it is.
    ::madvise(blok, bajtow, MADV_FREE);
    Zapas stary{blok, bajtow};
    {
        std::lock_guard<std::mutex> lock(blokada());
        if (bajtow >= zapas.pojemnosc)
            std::swap(stary, zapas);
    }
    if (stary.blok)
        ::munmap(stary.blok, stary.pojemnosc);
}

} // namespace

// The thread of a fresh large block: the first byte of each large page after the first, from
// the one the load is about to reach onwards, until the load is done.
void TPulaRekordow::wypelniaj(Dane* d)
{
    for (std::size_t strona = kDuzaStrona; strona < d->rozmiarBloku; strona += kDuzaStrona) {
        if (d->dosc.load(std::memory_order_relaxed))
            return;
        if (d->postep.load(std::memory_order_relaxed) >= strona + kDuzaStrona)
            continue;   // the load has been there already
        *reinterpret_cast<volatile char*>(d->blok + strona) = 0;
    }
}

std::size_t TPulaRekordow::Miejsce(std::size_t size)
{
    return (size + kWyrownanie - 1) / kWyrownanie * kWyrownanie;
}

TPulaRekordow* TPulaRekordow::Utworz(std::size_t bajtow, std::size_t rekordow, std::size_t najwiekszy)
{
    if (bajtow == 0 || rekordow == 0)
        return nullptr;
    // The bytes kept in each large page cost at most the largest record and the kept bytes.
    const bool wypelniac = najwiekszy > 0 && bajtow >= kWypelniajOd;
    if (wypelniac)
        bajtow += (bajtow / kDuzaStrona + 1) * (Miejsce(najwiekszy) + kWyrownanie);
    std::size_t rozmiarBloku = bajtow;
    bool swiezy = false;
    char* blok = nowyBlok(rozmiarBloku, swiezy);
    if (!blok)
        return nullptr;
    auto* pula = new TPulaRekordow();
    pula->d_ = new Dane();
    Dane& d = *pula->d_;
    d.blok = blok;
    d.rozmiarBloku = rozmiarBloku;
    d.pojemnosc = bajtow;
    d.poczatki.reserve(rekordow);
    d.rozmiary.reserve(rekordow);
    d.zywe.reserve(rekordow);
    WOX_PULA_ZATRUJ(d.blok, d.rozmiarBloku);
    if (wypelniac && swiezy) {
        d.zeStrazami = true;
        for (std::size_t strona = kDuzaStrona; strona < d.rozmiarBloku; strona += kDuzaStrona)
            WOX_PULA_ODTRUJ(d.blok + strona, kWyrownanie);
        try {
            d.wypelnianie = std::thread(&TPulaRekordow::wypelniaj, &d);
        } catch (const std::system_error&) {
            // no thread: the load faults the pages itself
        }
    }
    std::lock_guard<std::mutex> lock(blokada());
    pule()[reinterpret_cast<std::uintptr_t>(d.blok)] = pula;
    ++zywychPul;
    return pula;
}

void TPulaRekordow::NastepnyZPuli() { uzbrojona = this; }

void TPulaRekordow::Rozbroj() { uzbrojona = nullptr; }

void* TPulaRekordow::Przydziel(std::size_t size)
{
    TPulaRekordow* pula = uzbrojona;
    if (!pula)
        return nullptr;
    uzbrojona = nullptr;
    std::lock_guard<std::mutex> lock(blokada());
    Dane& d = *pula->d_;
    const std::size_t miejsce = Miejsce(size);
    std::size_t od = d.zajete;
    if (d.zeStrazami) {
        // Past the kept bytes at the start of a large page, and never across them (a record
        // larger than a large page would cover some: it goes to the heap).
        if (miejsce > kDuzaStrona - kWyrownanie)
            return nullptr;
        const std::size_t strona = od / kDuzaStrona * kDuzaStrona;
        if (strona > 0 && od - strona < kWyrownanie)
            od = strona + kWyrownanie;
        else if (od + miejsce > strona + kDuzaStrona)
            od = strona + kDuzaStrona + kWyrownanie;
    }
    if (d.zamknieta || od > d.pojemnosc || miejsce > d.pojemnosc - od)
        return nullptr;
    char* p = d.blok + od;
    d.poczatki.push_back(od);
    d.rozmiary.push_back(miejsce);
    d.zywe.push_back(true);
    d.zajete = od + miejsce;
    d.postep.store(d.zajete, std::memory_order_relaxed);
    ++d.zywych;
    WOX_PULA_ODTRUJ(p, miejsce);
    return p;
}

// The pool whose block holds p; the caller holds the lock.
TPulaRekordow* TPulaRekordow::wlasciciel(const void* p)
{
    auto& all = pule();
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    auto it = all.upper_bound(a);
    if (it == all.begin())
        return nullptr;
    --it;
    TPulaRekordow* pula = it->second;
    return a < it->first + pula->d_->pojemnosc ? pula : nullptr;
}

bool TPulaRekordow::ZPuli(const void* record)
{
    if (zywychPul.load() == 0)
        return false;
    std::lock_guard<std::mutex> lock(blokada());
    return wlasciciel(record) != nullptr;
}

int TPulaRekordow::Pul() { return zywychPul.load(); }

bool TPulaRekordow::Zwolnij(void* record)
{
    if (zywychPul.load() == 0)
        return false;
    TPulaRekordow* doZwolnienia = nullptr;
    {
        std::lock_guard<std::mutex> lock(blokada());
        TPulaRekordow* pula = wlasciciel(record);
        if (!pula)
            return false;
        Dane& d = *pula->d_;
        const std::size_t offset = std::size_t(static_cast<char*>(record) - d.blok);
        const auto it = std::lower_bound(d.poczatki.begin(), d.poczatki.end(), offset);
        const std::size_t i = std::size_t(it - d.poczatki.begin());
        if (it == d.poczatki.end() || *it != offset || !d.zywe[i])
            qFatal("Rekord puli zwolniony dwukrotnie albo nie od swojego początku");
        d.zywe[i] = false;
        --d.zywych;
        WOX_PULA_ZATRUJ(record, d.rozmiary[i]);
        if (d.zamknieta && d.zywych == 0) {
            pule().erase(reinterpret_cast<std::uintptr_t>(d.blok));
            --zywychPul;
            doZwolnienia = pula;
        }
    }
    if (doZwolnienia) {
        Dane* d = doZwolnienia->d_;
        zwolnijBlok(d->blok, d->rozmiarBloku);
        delete d;
        delete doZwolnienia;
    }
    return true;
}

void TPulaRekordow::Zamknij()
{
    if (uzbrojona == this)
        uzbrojona = nullptr;
    // The block is never given back (nor taken by the next pool) while the thread touches it.
    if (d_->wypelnianie.joinable()) {
        d_->dosc = true;
        d_->wypelnianie.join();
    }
    {
        std::lock_guard<std::mutex> lock(blokada());
        d_->zamknieta = true;
        if (d_->zywych > 0)
            return;
        pule().erase(reinterpret_cast<std::uintptr_t>(d_->blok));
        --zywychPul;
    }
    zwolnijBlok(d_->blok, d_->rozmiarBloku);
    delete d_;
    delete this;
}

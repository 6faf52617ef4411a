#include "core/woxPulaRekordow.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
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

char* nowyBlok(std::size_t& bajtow)
{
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

std::size_t TPulaRekordow::Miejsce(std::size_t size)
{
    return (size + kWyrownanie - 1) / kWyrownanie * kWyrownanie;
}

TPulaRekordow* TPulaRekordow::Utworz(std::size_t bajtow, std::size_t rekordow)
{
    if (bajtow == 0 || rekordow == 0)
        return nullptr;
    std::size_t rozmiarBloku = bajtow;
    char* blok = nowyBlok(rozmiarBloku);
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
    if (d.zamknieta || miejsce > d.pojemnosc - d.zajete)
        return nullptr;
    char* p = d.blok + d.zajete;
    d.poczatki.push_back(d.zajete);
    d.rozmiary.push_back(miejsce);
    d.zywe.push_back(true);
    d.zajete += miejsce;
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

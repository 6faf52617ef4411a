#pragma once
// A pool of records: one block for all the objects a store load builds, sized from the scan
// before the first one is made, in place of one heap allocation each. The records stay
// ordinary objects that whoever holds them deletes; the block goes back to the system with
// its last record. Only objects of the record hierarchy (T_WoxBaseObject) are placed here:
// its `operator new` and `operator delete` ask this unit.
//
//     TPulaRekordow* pula = TPulaRekordow::Utworz(bajtow, rekordow);
//     pula->NastepnyZPuli();               // the next `new` of a record on this thread
//     auto* r = klasa->Create(0, nullptr);  // ... lands in the pool
//     pula->Zamknij();                     // no more records; freed with the last of them
#include <cstddef>

class TPulaRekordow {
public:
    // The bytes a record of `size` takes in a pool.
    static std::size_t Miejsce(std::size_t size);
    // A pool of `bajtow` bytes for up to `rekordow` records; nullptr when none could be made
    // (the records then come from the heap as usual). Given the size of the largest of them,
    // a large pool's pages are faulted in by another thread while the records are made.
    static TPulaRekordow* Utworz(std::size_t bajtow, std::size_t rekordow, std::size_t najwiekszy = 0);

    // The next record made by `new` on this thread, and only that one, comes from this pool
    // when it fits. A record's constructor making further records takes them from the heap.
    void NastepnyZPuli();
    // No further records come from the pool; it is freed with its last record (at once when
    // it holds none). The pool must not be used after this.
    void Zamknij();

    // Records of the pools alive, and the pools themselves (what a test can watch).
    static bool ZPuli(const void* record);
    static int Pul();

    // For T_WoxBaseObject's allocation: a place from the pool armed on this thread (nullptr:
    // use the heap), and the release of a record (false: it was not from a pool). A record
    // released twice ends the program: its slot may already hold another's memory.
    static void* Przydziel(std::size_t size);
    static bool Zwolnij(void* record);
    // Disarms this thread's pool (a creation that made no record).
    static void Rozbroj();

private:
    TPulaRekordow() = default;
    ~TPulaRekordow() = default;
    static TPulaRekordow* wlasciciel(const void* p);
    struct Dane;
    static void wypelniaj(Dane* d);
    Dane* d_ = nullptr;
};

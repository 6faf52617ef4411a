#pragma once
// Heap memory made ready ahead of a load that is about to allocate much of it in small pieces
// (the records' texts and value lists). A page the process writes for the first time costs a
// fault, and on a virtual machine that fault can cost more than the work done in the page; a
// page another thread has written is free for this one. So the heap is grown here in blocks,
// another thread writes their pages while the load goes on, and each block whose pages are
// written is given back to the heap, where the load's allocations then find it.
//
//     TZapasSterty zapas(bajtow);       // sized from the file
//     for (...) { zapas.Oddaj(); ... }  // now and then: the ready blocks go to the heap
//     // destroyed: the rest goes back to the heap, the thread is stopped
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

class TZapasSterty {
public:
    // About `bajtow` bytes; nothing at all below a few megabytes, where the thread costs more
    // than it saves.
    explicit TZapasSterty(std::size_t bajtow);
    ~TZapasSterty();
    TZapasSterty(const TZapasSterty&) = delete;
    TZapasSterty& operator=(const TZapasSterty&) = delete;

    // Gives the heap every block whose pages are written by now.
    void Oddaj();

    // How many blocks were reserved and how many are given back so far (what a test can watch).
    std::size_t Blokow() const { return bloki_.size(); }
    std::size_t Oddanych() const { return oddanych_; }

private:
    void wypelniaj();

    // In the order of allocation. The last one is never written by the thread: it keeps the free
    // blocks before it from the heap's top, which would give them back to the system at once.
    std::vector<void*> bloki_;
    std::size_t oddanych_ = 0;
    std::atomic<std::size_t> gotowych_{0};
    std::atomic<bool> dosc_{false};
    std::thread watek_;
};

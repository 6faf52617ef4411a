#pragma once
// What the menu crawl needs besides the program: an opener of addresses that only records
// (nothing leaves the machine and no browser starts) and a watchdog that ends a hung crawl
// naming the item that hung.
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class ZapisOtwieranychAdresow : public QObject {
    Q_OBJECT
public:
    QStringList adresy;
    Q_INVOKABLE void otworz(const QUrl& adres) { adresy << adres.toString(); }
};

// A hang never returns to the event loop, so the watch runs on a thread of its own and ends
// the process: the test fails with the item's name on standard error.
class StraznikPozycji {
public:
    StraznikPozycji() : watek_([this] { pilnuj(); }) {}
    ~StraznikPozycji()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            koniec_ = true;
        }
        cv_.notify_all();
        watek_.join();
    }
    void start(const QString& nazwa, std::chrono::seconds limit)
    {
        std::lock_guard<std::mutex> l(m_);
        nazwa_ = nazwa.toStdString();
        termin_ = std::chrono::steady_clock::now() + limit;
        aktywny_ = true;
        cv_.notify_all();
    }
    void stop()
    {
        std::lock_guard<std::mutex> l(m_);
        aktywny_ = false;
    }

private:
    void pilnuj()
    {
        std::unique_lock<std::mutex> l(m_);
        while (!koniec_) {
            if (!aktywny_) {
                cv_.wait(l);
                continue;
            }
            if (cv_.wait_until(l, termin_) == std::cv_status::timeout && aktywny_ && !koniec_
                && std::chrono::steady_clock::now() >= termin_) {
                std::fprintf(stderr, "\nZAWIESZENIE: pozycja \"%s\" nie skończyła się w wyznaczonym czasie\n", nazwa_.c_str());
                std::fflush(stderr);
                std::_Exit(124);
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::string nazwa_;
    std::chrono::steady_clock::time_point termin_;
    bool aktywny_ = false;
    bool koniec_ = false;
    std::thread watek_;
};

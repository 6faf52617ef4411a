#pragma once
// A fiscal printer for the tests, on a thread of its own: it listens on 127.0.0.1 or holds the
// master side of a pty pair, and speaks enough of the printers' protocols to check what the
// link sends. Posnet: every frame's check sum and the closing total against the sum of the
// line values; answers to the status request ("P1#X") and to each fiscal
// information request ("P20#X"). Novitus: an answer to every packet and the till information.
// What it finds wrong is collected in bledy().
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

class DrukarkaTestowa {
public:
    enum class Tryb {
        Posnet,             // answers the status request and every fiscal information request
        PosnetBezKonca,     // answers the status request only: silent after the receipt
        Cicha,              // never answers
        Novitus,
    };

    explicit DrukarkaTestowa(Tryb tryb) : tryb_(tryb) {}
    ~DrukarkaTestowa();

    // Listens on 127.0.0.1; returns the port.
    quint16 startTcp();
    // Opens a pty pair; returns the path of the side the link opens.
    QString startPty();

    // Each answer goes out in two writes, 150 ms apart.
    void dzielOdpowiedzi(bool tak) { dziel_ = tak; }
    // Before its first answer the printer sends garbage: poczatek, then ile bytes of wzor over
    // and over, in writes of 4 KiB. Set before the start.
    void smieciPrzedOdpowiedzia(const QByteArray& poczatek, const QByteArray& wzor, qint64 ile)
    {
        smieciPoczatek_ = poczatek;
        smieciWzor_ = wzor;
        smieciIle_ = wzor.isEmpty() ? 0 : ile;
    }

    // The rates A to G the status answer reports, as the printer writes them. Set before the start.
    void stawkiPosnet(const QByteArray& stawki) { stawki_ = stawki; }

    QStringList bledy() const;
    QList<QByteArray> ramki() const;   // Posnet frames, whole, in order of arrival
    int wyslaneOdpowiedzi() const { return odpowiedzi_; }
    int paragony() const { return paragony_; }
    // Port settings the pty saw when the first bytes came: "9600 8N1" when as the printer expects.
    QString ustawieniaPortu() const;

    static constexpr int IloscParagonowPrzed = 41;
    static constexpr const char* NumerUnikatowy = "ABC12345678";

private:
    QByteArray stawki_ = "23.00/8.00/5.00/0.00/100.00/0.00/0.00";
    void petla();
    void obsluz(const QByteArray& bajty, int fd);
    void ramkaPosnet(const QByteArray& ramka, int fd);
    void odpowiedz(int fd, const QByteArray& tekst);
    void smieci(int fd);
    void blad(const QString& tekst);

    Tryb tryb_;
    std::atomic<bool> dziel_{false};
    std::atomic<bool> koniec_{false};
    std::atomic<int> odpowiedzi_{0};
    std::atomic<int> paragony_{0};
    std::thread watek_;
    int nasluch_ = -1;
    int master_ = -1;
    int slave_ = -1;
    mutable std::mutex m_;
    QStringList bledy_;
    QList<QByteArray> ramki_;
    QString ustawieniaPortu_;
    QByteArray bufor_;
    long long sumaPozycji_ = 0;   // grosze
    QByteArray smieciPoczatek_;
    QByteArray smieciWzor_;
    qint64 smieciIle_ = 0;
};

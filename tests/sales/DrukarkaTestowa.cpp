/*
 * Plays the printer's end of the link on one worker thread, begun by startTcp or startPty. petla
 * waits for bytes and hands them to obsluz, which cuts them into packets or frames; ramkaPosnet
 * checks a frame and keeps the running receipt sum, and odpowiedz writes the reply. Complaints,
 * frames and port settings are shared with the test's thread under m_ and the counters are atomic,
 * while the receive buffer and the sum belong to the worker. The rates and the garbage are plain
 * fields the worker reads without a lock, so they must be set before the start.
 */
#include "DrukarkaTestowa.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr char kEscP = 27;

// "12.30" or "12." in grosze; -1 when the text is no amount of the printer's form.
long long groszeDrukarki(const QByteArray& t)
{
    const qsizetype kropka = t.indexOf('.');
    // A leading dot is refused like a missing one: ".50" gives -1.
    if (kropka <= 0)
        return -1;
    bool ok = false;
    const long long calosc = t.left(kropka).toLongLong(&ok);
    if (!ok)
        return -1;
    const QByteArray ulamek = t.mid(kropka + 1);
    if (ulamek.isEmpty())
        return calosc * 100;
    // One or three decimals are refused: "12.3" and "12.345" give -1, while "12.30" becomes 12 *
    // 100 + 30 = 1230.
    if (ulamek.size() != 2)
        return -1;
    const long long g = ulamek.toLongLong(&ok);
    return ok ? calosc * 100 + g : -1;
}

// XOR of the bytes, starting from 255, as two upper-case hex digits. "A" is 0x41, so it gives 0xFF
// ^ 0x41 = "BE"; the padding keeps a small result such as 0x0A at two characters.
QByteArray sumaKontrolnaPeer(const QByteArray& tresc)
{
    unsigned char s = 255;
    for (char c : tresc)
        s ^= static_cast<unsigned char>(c);
    return QByteArray::number(s, 16).toUpper().rightJustified(2, '0');
}

} // namespace

DrukarkaTestowa::~DrukarkaTestowa()
{
    // The worker must be joined before the descriptors are closed, as petla still polls and reads
    // them. While idle it sees the flag within one 50 ms poll.
    koniec_ = true;
    if (watek_.joinable())
        watek_.join();
    for (int fd : {nasluch_, master_, slave_})
        if (fd >= 0)
            ::close(fd);
}

quint16 DrukarkaTestowa::startTcp()
{
    nasluch_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below.
    a.sin_port = 0;
    ::bind(nasluch_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(nasluch_, 4);
    socklen_t dl = sizeof a;
    ::getsockname(nasluch_, reinterpret_cast<sockaddr*>(&a), &dl);
    // Started last, because petla reads nasluch_ at once. A client may connect even before the
    // thread runs: the listening socket queues it.
    watek_ = std::thread([this] { petla(); });
    return ntohs(a.sin_port);
}

QString DrukarkaTestowa::startPty()
{
    char nazwa[128] = {};
    if (::openpty(&master_, &slave_, nazwa, nullptr, nullptr) != 0)
        return {};
    // the printer's side is raw too: no echo, no line editing
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    // slave_ stays open on this side too, since petla reads the port settings from it.
    watek_ = std::thread([this] { petla(); });
    return QString::fromLocal8Bit(nazwa);
}

QStringList DrukarkaTestowa::bledy() const
{
    std::lock_guard<std::mutex> l(m_);
    return bledy_;
}

QList<QByteArray> DrukarkaTestowa::ramki() const
{
    std::lock_guard<std::mutex> l(m_);
    return ramki_;
}

QString DrukarkaTestowa::ustawieniaPortu() const
{
    std::lock_guard<std::mutex> l(m_);
    return ustawieniaPortu_;
}

void DrukarkaTestowa::blad(const QString& tekst)
{
    std::lock_guard<std::mutex> l(m_);
    bledy_ << tekst;
}

void DrukarkaTestowa::petla()
{
    // For a pty the master is the client from the start, so klient is negative only over TCP,
    // while nobody is connected.
    int klient = master_;
    while (!koniec_) {
        pollfd p{};
        p.fd = klient >= 0 ? klient : nasluch_;
        p.events = POLLIN;
        if (::poll(&p, 1, 50) <= 0)
            continue;
        // One client is served at a time; another waits in the queue until this one has gone.
        if (klient < 0) {
            klient = ::accept4(nasluch_, nullptr, nullptr, SOCK_CLOEXEC);
            continue;
        }
        if (p.revents & (POLLHUP | POLLERR)) {
            if (master_ >= 0) {
                // the link closed its side of the pty; wait for it to open again
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            ::close(klient);
            klient = -1;
            continue;
        }
        char b[4096];
        const ssize_t n = ::read(klient, b, sizeof b);
        if (n <= 0) {
            if (master_ < 0) {
                ::close(klient);
                klient = -1;
            }
            continue;
        }
        if (master_ >= 0) {
            std::lock_guard<std::mutex> l(m_);
            // Taken once, with the first bytes, so later changes of the port are not recorded. A
            // speed other than 9600 in either direction, or a size other than 8 bits, shows as
            // "?".
            if (ustawieniaPortu_.isEmpty()) {
                termios t{};
                ::tcgetattr(slave_, &t);
                const bool b9600 = cfgetospeed(&t) == B9600 && cfgetispeed(&t) == B9600;
                const bool cs8 = (t.c_cflag & CSIZE) == CS8;
                ustawieniaPortu_ = QStringLiteral("%1 %2%3%4")
                                       .arg(b9600 ? QStringLiteral("9600") : QStringLiteral("?"))
                                       .arg(cs8 ? QStringLiteral("8") : QStringLiteral("?"))
                                       .arg((t.c_cflag & PARENB) ? QStringLiteral("P") : QStringLiteral("N"))
                                       .arg((t.c_cflag & CSTOPB) ? QStringLiteral("2") : QStringLiteral("1"));
            }
        }
        obsluz(QByteArray(b, int(n)), klient);
    }
    // Only an accepted socket is closed here; the master is left to the destructor.
    if (klient >= 0 && klient != master_)
        ::close(klient);
}

namespace {

// write may take fewer bytes than it was given, so the rest is offered again until all is out or a
// call fails.
bool zapiszCale(int fd, const char* dane, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, dane, n);
        if (w <= 0)
            return false;
        dane += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

void DrukarkaTestowa::smieci(int fd)
{
    // The prefix is taken out and the count ends at zero, so the garbage goes out once and later
    // answers pass straight through. With a prefix of 10 bytes, the pattern "abc" and a count of
    // 5, one write of 15 bytes ends in "abcab".
    QByteArray kawalek = smieciPoczatek_;
    smieciPoczatek_.clear();
    qsizetype wzor = 0;
    while (smieciIle_ > 0 || !kawalek.isEmpty()) {
        // built piece by piece: the printer holds no more of it than one write
        while (kawalek.size() < 4096 && smieciIle_ > 0) {
            kawalek += smieciWzor_[wzor];
            // The position in the pattern survives from one write to the next, so the repetition
            // has no seam at 4096 bytes. An empty pattern comes with a count of zero, which keeps
            // this modulo from being reached.
            wzor = (wzor + 1) % smieciWzor_.size();
            --smieciIle_;
        }
        if (!zapiszCale(fd, kawalek.constData(), size_t(kawalek.size())))
            break;
        kawalek.clear();
    }
    smieciIle_ = 0;
}

void DrukarkaTestowa::odpowiedz(int fd, const QByteArray& tekst)
{
    smieci(fd);
    // counted before it goes out: the link may have read it and the test asked for the count
    // before this thread is scheduled again
    ++odpowiedzi_;
    // An answer of 7 bytes goes out as 3 and then 4, and still counts as one.
    if (dziel_ && tekst.size() > 3) {
        const qsizetype pol = tekst.size() / 2;
        (void)!::write(fd, tekst.constData(), size_t(pol));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        (void)!::write(fd, tekst.constData() + pol, size_t(tekst.size() - pol));
    } else {
        (void)!::write(fd, tekst.constData(), size_t(tekst.size()));
    }
}

void DrukarkaTestowa::obsluz(const QByteArray& bajty, int fd)
{
    bufor_ += bajty;
    if (tryb_ == Tryb::Novitus) {
        // each packet is sent whole and awaited, so one read is one packet
        if (bufor_.contains("<informacja")) {
            odpowiedz(fd, QByteArray("<pakiet><informacja akcja=\"urzadzenie\" typ=\"paragon\" data=\"2026-06-15\" ilosc_paragonow=\"")
                              + QByteArray::number(IloscParagonowPrzed + paragony_) + "\" gotowka=\"100.00\" numer_unikatowy=\""
                              + NumerUnikatowy + "\"><stawka nazwa=\"A\">22.29</stawka></informacja></pakiet>");
        } else {
            // Counted before the reply, so the next till information already includes this
            // receipt: 41 + 1 = 42.
            if (bufor_.contains("akcja=\"zamknij\""))
                ++paragony_;
            odpowiedz(fd, "<pakiet><potwierdzenie/></pakiet>");
        }
        bufor_.clear();
        return;
    }
    for (;;) {
        // Bytes ahead of the first ESC are dropped. One read may hold several frames or a part of
        // one, hence the loop over a buffer that outlives the call.
        const qsizetype start = bufor_.indexOf(kEscP);
        if (start < 0) {
            bufor_.clear();
            return;
        }
        // No terminator yet: the partial frame stays in the buffer until the next read completes
        // it.
        const qsizetype koniec = bufor_.indexOf(QByteArray("\x1b\\"), start + 1);
        if (koniec < 0)
            return;
        const QByteArray ramka = bufor_.mid(start, koniec + 2 - start);
        bufor_.remove(0, koniec + 2);
        {
            std::lock_guard<std::mutex> l(m_);
            ramki_ << ramka;
        }
        ramkaPosnet(ramka, fd);
    }
}

void DrukarkaTestowa::ramkaPosnet(const QByteArray& ramka, int fd)
{
    if (!ramka.startsWith("\x1bP")) {
        blad(QStringLiteral("ramka bez ESC P"));
        return;
    }
    QByteArray tresc = ramka.mid(2, ramka.size() - 4);
    const bool zapytanie = tresc == "#v" || tresc == "23#s";
    // The two queries carry no check sum. For other frames a wrong sum is only noted, and the
    // command is still carried out.
    if (!zapytanie) {
        const QByteArray suma = tresc.right(2);
        tresc.chop(2);
        if (sumaKontrolnaPeer(tresc) != suma)
            blad(QStringLiteral("zła suma kontrolna %1 w %2").arg(QString::fromLatin1(suma), QString::fromLatin1(tresc)));
    }
    // Cicha answers neither query, but its frames are checked and its receipts counted like the
    // others.
    const bool odpowiada = tryb_ == Tryb::Posnet || (tryb_ == Tryb::PosnetBezKonca && tresc == "#v");
    if (tresc == "#v") {
        if (odpowiada)
            odpowiedz(fd, QByteArray("\x1bP1#X0/") + stawki_ + '/' +
                              QByteArray::number(IloscParagonowPrzed + paragony_) +
                              "/10.00/20.00/0.00/0.00/0.00/0.00/0.00/150.00/" + NumerUnikatowy + "\x1b\\");
        return;
    }
    if (tresc == "23#s") {
        if (odpowiada)
            odpowiedz(fd, QByteArray("\x1bP20#X26;06;15;14;03;00;") + QByteArray::number(IloscParagonowPrzed + paragony_) +
                              ";0;0;0.00/12.00/1.00/0.00/0.00/0.00/0.00/\x1b\\");
        return;
    }
    // The command is "$" and the letter after it; what stands before is skipped. Without a "$" the
    // command is empty and ends up reported as unknown.
    const qsizetype krzyzyk = tresc.indexOf('$');
    const QByteArray rozkaz = krzyzyk < 0 ? QByteArray() : tresc.mid(krzyzyk, 2);
    const QByteArray dane = krzyzyk < 0 ? QByteArray() : tresc.mid(krzyzyk + 2);
    if (rozkaz == "$h") {
        sumaPozycji_ = 0;
    } else if (rozkaz == "$l") {
        const QList<QByteArray> pola = dane.split('\r');
        const QList<QByteArray> kwoty = pola.value(2).split('/');
        const long long wartosc = groszeDrukarki(kwoty.value(2));
        // A missing field comes out of value() empty and reads as -1, so a short line is reported
        // here and adds nothing to the sum.
        if (groszeDrukarki(pola.value(1)) < 0 || groszeDrukarki(kwoty.value(1)) < 0 || wartosc < 0) {
            blad(QStringLiteral("nieczytelna pozycja %1").arg(QString::fromLatin1(dane)));
            return;
        }
        sumaPozycji_ += wartosc;
    } else if (rozkaz == "$x") {
        // The total is the first amount after the last CR. Lines of 12.30 and 9.99 need 22.29,
        // that is 2229; an unreadable total is -1, which never matches a sum of non-negative
        // values.
        const QByteArray kwoty = dane.mid(dane.lastIndexOf('\r') + 1);
        const long long razem = groszeDrukarki(kwoty.split('/').value(0));
        if (razem != sumaPozycji_)
            blad(QStringLiteral("suma paragonu %1 różna od sumy pozycji %2").arg(razem).arg(sumaPozycji_));
        // A receipt counts even when its total was wrong.
        ++paragony_;
    } else if (rozkaz != "$N") {
        blad(QStringLiteral("nieznany rozkaz %1").arg(QString::fromLatin1(tresc)));
    }
}

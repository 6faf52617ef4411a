/*
 * Drives a fiscal printer over TCP or a serial port and records the printed receipt on the
 * invoice. Frames leave through Wyslij; incoming bytes pass through Odbierz, which cuts them into
 * answers and junk, and the parsed values land in one TDaneDrukarki shared by the whole program.
 * Sending code waits in Czekaj, a nested event loop woken by the Zmiana signal, so handlers must
 * update their state before emitting it. FiskalizujDokument runs the full sequence of connecting,
 * fiscalizing and disconnecting; a link used directly needs Polacz before anything is sent.
 */
#include "sales/woxLaczeFiskalne.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "platform/CodePages.h"
#include "sales/woxParagonFaktury.h"
#include "sales/woxRamkiFiskalne.h"
#include "shell/woxAplikacja.h"
#include "shell/woxUstawienia.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QSerialPort>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Option numbers of the printer link.
constexpr int opcjaNovitus = 142;
constexpr int opcjaPosnet = 144;
constexpr int opcjaPrzezIP = 219;
constexpr int opcjaAdres = 183;
constexpr int opcjaPort = 206;
constexpr int opcjaPortCOM = 143;
constexpr int opcjaWolniej = 179;
constexpr int opcjaDataDzienna = 97;
constexpr int opcjaLaczeMazovia = 207;

// What the transports hold for the link between two reads: a printer sending without end
// waits in the kernel, not in the program's memory.
constexpr qint64 kBuforOdczytu = 64 * 1024;

// How much of bytes not understood the box and the log show.
constexpr qsizetype kPokazSmieci = 200;

// A frame read in the code page it was sent in, so the log shows its Polish letters.
QString tekstLogu(const QByteArray& bajty, bool mazovia)
{
    // The replacements come after decoding, so control characters show as readable marks and each
    // frame stays on one log line as far as CR is concerned.
    QString t = TekstZDrukarki(bajty, mazovia);
    t.replace(QChar(27), QStringLiteral("<ESC>"));
    t.replace(QChar(13), QStringLiteral("<CR>"));
    return t;
}

QString jakoTekst(const QByteArray& b) { return TekstZDrukarki(b, TUstawieniaLacza::Czytaj().RamkiMazovia()); }

QString tekstLogu(const QByteArray& bajty) { return tekstLogu(bajty, TUstawieniaLacza::Czytaj().RamkiMazovia()); }

// A builder's refusal, shown as an error that stops the operation.
template <typename F>
auto zbuduj(F&& f)
{
    // EAbort is passed on before the general handler sees it, so an operation already aborted does
    // not raise a second error box. Other exceptions from the builder become that box.
    try {
        return f();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        MsgErrorAbort(e.Message());
    }
}

// Every line's rate has its printer letter.
bool literyStawekZnane(const TFaktura& dokument)
{
    // FiscalVatLetter reports an unknown rate by raising, so the exception itself is the answer
    // here. Empty positions are skipped, and a document without lines counts as known.
    for (int i = 0; i < dokument.IlePozycji(); ++i)
        if (const TTowar* t = dokument.Pozycja(i)) {
            try {
                FiscalVatLetter(true, t->StawkaVAT());
            } catch (const Exception&) {
                return false;
            }
        }
    return true;
}

} // namespace

TUstawieniaLacza TUstawieniaLacza::Czytaj()
{
    // Read anew at each call, so a changed setting works from the next operation on. The texts are
    // trimmed, which makes a blank-only address, port or COM name count as missing.
    TUstawieniaBase* u = Ustawienia();
    TUstawieniaLacza l;
    l.Novitus = u->GetBool(opcjaNovitus);
    l.Posnet = u->GetBool(opcjaPosnet);
    l.PrzezIP = u->GetBool(opcjaPrzezIP);
    l.Adres = u->GetStr(opcjaAdres).trimmed();
    l.Port = u->GetStr(opcjaPort).trimmed();
    l.PortCOM = u->GetStr(opcjaPortCOM).trimmed();
    l.Wolniej = u->GetBool(opcjaWolniej);
    l.DataDzienna = u->GetBool(opcjaDataDzienna);
    l.Mazovia = u->GetBool(opcjaLaczeMazovia);
    return l;
}

bool TUstawieniaLacza::JestFiskalizacja() const
{
    // Checks only that a protocol is chosen and its transport is filled in. Whether the address
    // and port make sense is tested later, in Polacz.
    if (!Novitus && !Posnet)
        return false;
    return PrzezIP ? !Adres.isEmpty() && !Port.isEmpty() : !PortCOM.isEmpty();
}

TDaneDrukarki& DaneDrukarkiFiskalnej()
{
    // One instance for all links: connecting with any of them clears the values the others would
    // read.
    static TDaneDrukarki dane;
    return dane;
}

bool JestAdresemIPv4(const QString& Tekst)
{
    const QStringList czesci = Tekst.split(u'.');
    if (czesci.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QString& c = czesci[i];
        if (c.isEmpty() || c.size() > 3)
            return false;
        // isDigit also accepts digits of other scripts, so the limit of 127 keeps ASCII ones only.
        for (QChar z : c)
            if (!z.isDigit() || z.unicode() > 127)
                return false;
        const int v = c.toInt();
        if (v > 255 || (i == 0 && v == 0))
            return false;
    }
    return true;
}

TLaczeFiskalne::TLaczeFiskalne(QObject* parent)
    : QObject(parent), sock_(new QTcpSocket(this)), port_(new QSerialPort(this))
{
    // Both transports exist from the start, as children of this object, and the settings decide at
    // connect time which is used. Their signals feed the same Odbierz, so parsing does not depend
    // on the transport.
    sock_->setReadBufferSize(kBuforOdczytu);
    port_->setReadBufferSize(kBuforOdczytu);
    connect(sock_, &QTcpSocket::readyRead, this, [this] { Odbierz(sock_->readAll()); });
    connect(sock_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState) {
        dodajLog(QStringLiteral("TCP %1\t%2").arg(ShortTimeText(Now()), StanPolaczenia()));
    });
    connect(sock_, &QTcpSocket::connected, this, [this] {
        // no Nagle delay: every frame goes out at once
        sock_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        sock_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        // Values from an earlier connection may belong to another printer, so they go as soon as
        // the new one is up.
        DaneDrukarkiFiskalnej().Wyczysc();
        Q_EMIT Zmiana();
    });
    connect(port_, &QSerialPort::readyRead, this, [this] { Odbierz(port_->readAll()); });
    // Wyslij waits for this counter to reach zero. The lower bound of zero covers a late signal
    // arriving after Wyslij has given up and reset the counter.
    connect(port_, &QSerialPort::bytesWritten, this, [this](qint64 n) {
        doZapisania_ = qMax<qint64>(0, doZapisania_ - n);
        Q_EMIT Zmiana();
    });
}

TLaczeFiskalne::~TLaczeFiskalne()
{
    // Closed here, while the members still exist, because a state change of the socket writes to
    // log_.
    sock_->abort();
    if (port_->isOpen())
        port_->close();
}

QString TLaczeFiskalne::prefiksLogu() const { return przezIP_ ? QStringLiteral("TCP ") : QStringLiteral("COM "); }

// The variant that also wakes waiting code. Handlers of incoming data use dopiszLog instead and
// emit Zmiana once, when the whole answer has been processed.
void TLaczeFiskalne::dodajLog(const QString& Linia)
{
    dopiszLog(Linia);
    Q_EMIT Zmiana();
}

void TLaczeFiskalne::dopiszLog(const QString& Linia)
{
    // The newest line is first, so cutting the list at its end drops the oldest ones.
    log_.prepend(Linia);
    if (log_.size() > NajwiecejLiniiLogu)
        log_.resize(NajwiecejLiniiLogu);
}

void TLaczeFiskalne::WyczyscWszystko()
{
    // Also drops the unfinished bytes held by the splitter, so the tail of an old answer cannot be
    // joined to a new one. The count informacjeFiskalne_ is left running, which is why
    // fiskalizujPosnet compares it with a starting value.
    DaneDrukarkiFiskalnej().Wyczysc();
    log_.clear();
    odpowiedz_.clear();
    rozdzielacz_.Wyczysc();
    smieciWymiany_ = false;
    komunikatWymiany_ = false;
    Q_EMIT Zmiana();
}

void TLaczeFiskalne::Polacz()
{
    const TUstawieniaLacza u = TUstawieniaLacza::Czytaj();
    WyczyscWszystko();
    // Remembers the transport chosen now: Polaczone, CzekajNaPolaczenie, StanPolaczenia and
    // Rozlacz follow this field, not the current setting.
    przezIP_ = u.PrzezIP;
    if (u.PrzezIP) {
        if (port_->isOpen())
            port_->close();
        if (!JestAdresemIPv4(u.Adres))
            MsgErrorAbort(QStringLiteral("Musisz wprowadzić w ustawieniach poprawny adres IP"));
        bool ok = false;
        const int port = u.Port.toInt(&ok);
        // Checked before the cast to quint16, which would silently turn 70000 into 4464.
        if (!ok || port <= 0 || port > 65535)
            MsgErrorAbort(QStringLiteral("Musisz wprowadzić w ustawieniach poprawny port TCP"));
        // A socket still connecting or connected would not accept a new connectToHost. The call
        // returns at once, before the connection is made; CzekajNaPolaczenie waits for its
        // outcome.
        sock_->abort();
        sock_->connectToHost(QHostAddress(u.Adres), quint16(port));
        return;
    }
    // The settings may have changed from TCP to a serial port since the last connection, so the
    // socket is dropped as well.
    if (sock_->state() != QAbstractSocket::UnconnectedState)
        sock_->abort();
    if (port_->isOpen())
        port_->close();
    port_->setPortName(u.PortCOM);
    // 9600 baud, 8 data bits, no parity, one stop bit, no flow control
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    const bool otwarty = port_->open(QIODevice::ReadWrite);
    // Logged before the failure is raised, so an unsuccessful opening leaves its trace too.
    dodajLog(QStringLiteral("COM %1\t%2").arg(ShortTimeText(Now()), StanPolaczenia()));
    if (!otwarty)
        MsgErrorAbortJoin({QStringLiteral("Nie udało się otworzyć portu"), u.PortCOM, QStringLiteral("\r\n"), port_->errorString()});
}

void TLaczeFiskalne::Rozlacz()
{
    if (przezIP_) {
        // A graceful close can linger while data is pending; the abort that follows makes sure the
        // socket is unconnected on return. The socket's state changes log themselves, whereas the
        // serial port needs its line written by hand.
        sock_->disconnectFromHost();
        if (sock_->state() != QAbstractSocket::UnconnectedState)
            sock_->abort();
    } else if (port_->isOpen()) {
        port_->close();
        dodajLog(QStringLiteral("COM %1\t%2").arg(ShortTimeText(Now()), StanPolaczenia()));
    }
}

bool TLaczeFiskalne::Polaczone() const
{
    return przezIP_ ? sock_->state() == QAbstractSocket::ConnectedState : port_->isOpen();
}

bool TLaczeFiskalne::CzekajNaPolaczenie()
{
    if (!przezIP_)
        return port_->isOpen();
    // The wait also ends when the socket falls back to unconnected, so a refused connection is
    // noticed without waiting out the limit. The second test then tells success from failure.
    return Czekaj([this] { return sock_->state() == QAbstractSocket::ConnectedState ||
                                  sock_->state() == QAbstractSocket::UnconnectedState; },
                  QDeadlineTimer(Limity.Polaczenie)) &&
           sock_->state() == QAbstractSocket::ConnectedState;
}

QString TLaczeFiskalne::StanPolaczenia() const
{
    if (!przezIP_) {
        QString s = port_->isOpen() ? QStringLiteral("Połączony") : QStringLiteral("Rozłączony");
        // Bytes still counted as unsent show as a busy note, which disappears when bytesWritten
        // brings the counter to zero.
        if (doZapisania_ > 0)
            s += QStringLiteral(" Wysyła, czekaj...");
        return s;
    }
    switch (sock_->state()) {
    case QAbstractSocket::UnconnectedState: return QStringLiteral("Rozłączony");
    case QAbstractSocket::HostLookupState: return QStringLiteral("Otwarty");
    case QAbstractSocket::ConnectingState: return QStringLiteral("łączenie");
    case QAbstractSocket::ConnectedState: return QStringLiteral("Połączony");
    case QAbstractSocket::BoundState: return QStringLiteral("Związany");
    case QAbstractSocket::ListeningState: return QStringLiteral("Nasłuchuje");
    case QAbstractSocket::ClosingState: return QStringLiteral("Rozłączony");
    }
    return QStringLiteral("Błąd");
}

bool TLaczeFiskalne::Czekaj(const std::function<bool()>& Gotowe, QDeadlineTimer Termin)
{
    // The condition is tested before the deadline, so one already met returns true even with no
    // time left. User input and other events are processed during the wait, so the state a caller
    // relies on may change meanwhile and this object must outlive the call.
    while (!Gotowe()) {
        if (Termin.hasExpired())
            return false;
        QEventLoop petla;
        QTimer zegar;
        zegar.setSingleShot(true);
        connect(&zegar, &QTimer::timeout, &petla, &QEventLoop::quit);
        connect(this, &TLaczeFiskalne::Zmiana, &petla, &QEventLoop::quit);
        connect(sock_, &QTcpSocket::stateChanged, &petla, &QEventLoop::quit);
        // Each sleep lasts between 1 and 1000 ms: with 2500 ms left and no signal, the condition
        // is tested again after about 1000, 2000 and 2500 ms. The cap covers conditions that
        // change without a signal connected here.
        zegar.start(int(std::clamp<qint64>(Termin.remainingTime(), 1, 1000)));
        petla.exec();
    }
    return true;
}

void TLaczeFiskalne::Wyslij(const QByteArray& Tekst)
{
    // a new exchange: what the printer says wrong from now on is reported again
    smieciWymiany_ = false;
    komunikatWymiany_ = false;
    // The transport is taken from the settings again; if it was switched since Polacz, the
    // matching link is probably not open and the checks below raise.
    const TUstawieniaLacza u = TUstawieniaLacza::Czytaj();
    przezIP_ = u.PrzezIP;
    if (u.PrzezIP) {
        if (sock_->state() != QAbstractSocket::ConnectedState)
            MsgErrorAbortJoin({QStringLiteral("Drukarka nie jest podłączona przez port TCP/IP."), QStringLiteral("\r\n"), u.Adres,
                               u.Port, QStringLiteral("\r\n"),
                               QStringLiteral("Sprawdź parametry połączenia w ustawieniach i spróbuj połączyć się ręcznie.")});
        dodajLog(QStringLiteral("TCP %1\t>out> %2").arg(ShortTimeText(Now()), tekstLogu(Tekst, u.RamkiMazovia())));
        sock_->write(Tekst);
        // Over TCP the method returns without waiting for delivery; the serial branch below
        // returns only when the port has taken all bytes.
        sock_->flush();
        return;
    }
    if (!port_->isOpen())
        MsgErrorAbortJoin({QStringLiteral("Drukarka nie jest podłączona przez port RS232/USB"), QStringLiteral("\r\n"), u.PortCOM,
                           QStringLiteral("\r\n"), QStringLiteral("Sprawdź parametry połączenia i spróbuj połączyć się ręcznie")});
    dodajLog(QStringLiteral("COM %1\t>out> %2").arg(ShortTimeText(Now()), tekstLogu(Tekst, u.RamkiMazovia())));
    // Raised before the write, so that a bytesWritten signal has something to subtract from.
    doZapisania_ += Tekst.size();
    port_->write(Tekst);
    // a port that never takes the bytes must not hold the program for good
    if (!Czekaj([this] { return doZapisania_ == 0 && port_->bytesToWrite() == 0; }, QDeadlineTimer(Limity.Zapis))) {
        // Both resets protect the next frame: a leftover count would make its wait fail, and
        // leftover bytes would go out in front of it.
        doZapisania_ = 0;
        port_->clear(QSerialPort::Output);
        MsgErrorAbortJoin({QStringLiteral("Drukarka nie odebrała danych przez port"), u.PortCOM,
                           QStringLiteral("w ciągu %1 s.").arg(Limity.Zapis / 1000)});
    }
}

void TLaczeFiskalne::Odbierz(const QByteArray& Bajty)
{
    // the pieces are taken out before any is read: a box shown while reading one runs the
    // event loop, and bytes arriving then are cut where these left off
    const QList<TRozdzielaczOdpowiedzi::TKawalek> kawalki = rozdzielacz_.Dodaj(Bajty);
    // Each piece replaces odpowiedz_, so after several answers in one read only the last remains
    // there, while the values they brought stay in the shared data.
    for (const TRozdzielaczOdpowiedzi::TKawalek& k : kawalki) {
        if (k.Odpowiedz)
            przetworzOdpowiedz(k.Bajty);
        else
            przetworzSmieci(k.Bajty);
    }
}

void TLaczeFiskalne::niezrozumiana(const QString& Komunikat, const Exception* E)
{
    if (komunikatWymiany_)
        return;
    // Set before the box opens: the box runs the event loop, and another bad answer arriving then
    // would open a second one on top. Wyslij clears the mark for the next exchange.
    komunikatWymiany_ = true;
    if (E)
        MsgBox(Komunikat, mkError, E);
    else
        MsgInfo(Komunikat);
}

void TLaczeFiskalne::przetworzSmieci(const QByteArray& Bajty)
{
    // One report per exchange; further junk is neither logged nor shown, so a printer sending
    // noise cannot flood the log.
    if (smieciWymiany_)
        return;
    smieciWymiany_ = true;
    // Of 500 bytes the first 200 are decoded and an ellipsis marks the rest. odpowiedz_ is filled
    // from junk as well, so a wait for any answer ends here too.
    QByteArray poczatek = Bajty.left(kPokazSmieci);
    const bool wiecej = Bajty.size() > kPokazSmieci;
    odpowiedz_ = jakoTekst(poczatek);
    if (wiecej)
        odpowiedz_ += QStringLiteral("…");
    dopiszLog(QStringLiteral("%1\t<in< %2%3").arg(ShortTimeText(Now()), tekstLogu(poczatek), wiecej ? QStringLiteral("…") : QString()));
    QString pokaz = odpowiedz_;
    pokaz.replace(QChar(27), QStringLiteral("[ESC]"));
    niezrozumiana(JoinValues(QStringLiteral(" "), {QStringLiteral("Nie rozpoznałem typu odpowiedzi."), QStringLiteral("\r\n"), pokaz,
                                                   QStringLiteral("\r\n"),
                                                   QStringLiteral("Upewnij się, że drukarka ustawiona jest na właściwy protokół, a "
                                                                  "połączenie jest stabilne i prawidłowe.")}));
    Q_EMIT Zmiana();
}

void TLaczeFiskalne::przetworzOdpowiedz(const QByteArray& Odpowiedz)
{
    odpowiedz_ = jakoTekst(Odpowiedz);
    dopiszLog(QStringLiteral("%1\t<in< %2").arg(ShortTimeText(Now()), tekstLogu(Odpowiedz)));
    TDaneDrukarki& dane = DaneDrukarkiFiskalnej();
    // The first character decides the parser, not the protocol in the settings: answers beginning
    // with ESC go to the Posnet reader, the others to the Novitus one.
    if (odpowiedz_.startsWith(QChar(27))) {
        const TWynikOdpowiedzi w = CzytajOdpowiedzPosnet(odpowiedz_, dane);
        // Position 1 skips the ESC. The count lets fiskalizujPosnet match fiscal information
        // answers to its requests.
        if (odpowiedz_.mid(1, 5) == QLatin1String("P20#X"))
            ++informacjeFiskalne_;
        if (!w.NazwaUrzadzenia.isEmpty())
            if (auto* u = dynamic_cast<TUstawienia*>(Ustawienia()))
                u->SetFiskalizacja_OstatniaDrukarka(w.NazwaUrzadzenia);
        if (!w.Komunikat.isEmpty())
            niezrozumiana(w.Komunikat);
    } else {
        try {
            // This reader reports a bad answer by raising. The exception stops here because the
            // call comes from a signal handler, through which it must not escape.
            CzytajOdpowiedzNovitus(odpowiedz_, dane);
        } catch (const Exception& e) {
            niezrozumiana(e.Message(), &e);
        }
    }
    // Emitted last, so code woken in Czekaj finds the text, the parsed values and the count
    // already updated.
    Q_EMIT Zmiana();
}

void TLaczeFiskalne::StatusDrukarki() { Wyslij(RamkaStatusuPosnet()); }

void TLaczeFiskalne::CzytajStawki()
{
    // The Novitus builders return text that still has to be encoded, whereas the Posnet ones
    // return bytes ready to send.
    if (TUstawieniaLacza::Czytaj().Novitus)
        Wyslij(platform::encode(PakietStawekNovitus(), platform::CodePage::Windows1250));
    else
        Wyslij(RamkaInformacjiFiskalnejPosnet());
}

void TLaczeFiskalne::LogujKasjera()
{
    const QString nazwa = WoxApplication()->NazwaProgramu();
    if (TUstawieniaLacza::Czytaj().Novitus)
        Wyslij(platform::encode(PakietLogowaniaKasjeraNovitus(nazwa), platform::CodePage::Windows1250));
    else
        Wyslij(RamkaLogowaniaKasjeraPosnet(nazwa));
}

void TLaczeFiskalne::InformacjeKasowe()
{
    // Sent as a Novitus packet whatever protocol is set; fiskalizujNovitus uses it to ask for the
    // receipt numbers.
    Wyslij(platform::encode(PakietInformacjiKasowejNovitus(), platform::CodePage::Windows1250));
}

void TLaczeFiskalne::InfoOgolne() { Wyslij(platform::encode(PakietInfoOgolneNovitus(), platform::CodePage::Windows1250)); }

void TLaczeFiskalne::BateriaIZasilanie()
{
    Wyslij(platform::encode(PakietZasilaniaNovitus(), platform::CodePage::Windows1250));
}

bool TLaczeFiskalne::Fiskalizuj(TFaktura& Dokument, bool ParagonFiskalny, bool BezPytania)
{
    // Declining aborts by raising, so false is returned only when the user, asked after missing
    // answers, did not accept the document as fiscalized. A document fiscalized earlier is not
    // refused here; FiskalizujDokument does that before connecting.
    if (!BezPytania &&
        !MsgAskJoin({QStringLiteral("Czy zafiskalizować ten dokument?"), QStringLiteral("\r\n"), Dokument.NazwaDokumentu(),
                     Dokument.DopisekDokumentu(), QStringLiteral("\r\n"), Dokument.Numer(), QStringLiteral("\r\n"),
                     ZlotyText(false, Dokument.Brutto()), QStringLiteral("·"), QStringLiteral("VAT"),
                     ZlotyText(false, Dokument.VAT())}))
        AbortMsg();
    if (TUstawieniaLacza::Czytaj().Novitus)
        fiskalizujNovitus(Dokument, ParagonFiskalny);
    else
        fiskalizujPosnet(Dokument, ParagonFiskalny);
    return Dokument.Zafiskalizowana();
}

void TLaczeFiskalne::fiskalizujPosnet(TFaktura& Dokument, bool ParagonFiskalny)
{
    const TUstawieniaLacza u = TUstawieniaLacza::Czytaj();
    // A line whose rate has no letter is refused with the rates the printer itself reports, so
    // that refusal waits for the status answer (which brings them); any other refusal comes
    // before anything is sent.
    const bool literyZnane = literyStawekZnane(Dokument);
    QList<QByteArray> ramki;
    if (literyZnane)
        ramki = zbuduj([&] { return RamkiPosnet(Dokument, ParagonFiskalny); });
    // The result is not needed: when the link is not up, Wyslij raises with a message naming the
    // address or port.
    CzekajNaPolaczenie();
    // Cleared before sending, so the wait below cannot be satisfied by an answer already held.
    WyczyscOdpowiedz();
    Wyslij(RamkaStatusuPosnet());
    if (!Czekaj([this] { return !odpowiedz_.isEmpty(); }, QDeadlineTimer(Limity.Status)))
        MsgErrorAbort(QStringLiteral("Nie udało się pobrać statusu drukarki. Być może nie jest gotowa albo nie jest podłączona."));
    if (!literyZnane)
        ramki = zbuduj([&] { return RamkiPosnet(Dokument, ParagonFiskalny); });
    // One limit covers sending all frames and waiting for the final answer; it starts here, so
    // slow sending shortens the wait that is left.
    const QDeadlineTimer termin(Limity.InformacjaFiskalna);
    // Only the growth of the count matters, since it runs on through the life of the link. With 5
    // before, one request among the frames and the closing one, the wait ends at 7.
    const int przed = informacjeFiskalne_;
    int zapytan = 0;
    for (const QByteArray& ramka : ramki) {
        WyczyscOdpowiedz();
        Wyslij(ramka);
        // The builder may put information requests among the frames, and each brings an answer of
        // its own that has to be counted.
        if (ramka == RamkaInformacjiFiskalnejPosnet())
            ++zapytan;
        // The pause blocks the event loop as well, so answers arriving during it are handled only
        // in a later wait.
        if (u.Wolniej)
            QThread::msleep(200);
    }
    WyczyscOdpowiedz();
    Wyslij(RamkaInformacjiFiskalnejPosnet());
    ++zapytan;
    // The receipt number comes from the fiscal information after the receipt: only when every
    // request has its answer is the last one that information, else numbers would be stale.
    const bool odpowiedziala = Czekaj([&] { return informacjeFiskalne_ - przed >= zapytan; }, termin);
    // A missing answer does not prove a missing receipt, so the user decides. On yes the document
    // is marked with whatever numbers the shared data holds; on no it stays unmarked.
    if (!odpowiedziala &&
        !MsgAskJoin({QStringLiteral("Nie udało się odebrać danych zwrotnych. Czy uznać fakturę za zafiskalizowaną?"),
                     QStringLiteral("\r\n"),
                     QStringLiteral("Sprawdź, czy wyszedł fizyczny paragon z drukarki. Jeśli nie, naciśnij NIE.")}))
        return;
    zapiszWynik(Dokument);
}

void TLaczeFiskalne::fiskalizujNovitus(TFaktura& Dokument, bool ParagonFiskalny)
{
    // All packets are built before the first is sent, so a refusal by the builder leaves nothing
    // half printed.
    const QStringList pakiety = zbuduj([&] { return PakietyNovitus(Dokument, ParagonFiskalny); });
    CzekajNaPolaczenie();
    for (const QString& pakiet : pakiety) {
        WyczyscOdpowiedz();
        Wyslij(platform::encode(pakiet, platform::CodePage::Windows1250));
        // The wait only paces the packets: on a timeout the next one is sent all the same, and
        // success is judged by the numbers queried afterwards.
        Czekaj([this] { return !odpowiedz_.isEmpty(); }, QDeadlineTimer(Limity.Pakiet));
    }
    TDaneDrukarki& dane = DaneDrukarkiFiskalnej();
    // the numbers must come from the answer to this query, not from an earlier one
    dane.Ustaw(QStringLiteral("numer_unikatowy"), QString());
    // The waiting below works only as long as Ma treats an empty value as absent.
    dane.Ustaw(QStringLiteral("ilosc_paragonow"), QString());
    WyczyscOdpowiedz();
    InformacjeKasowe();
    // Both numbers are awaited, not just any answer, as they may arrive in separate pieces.
    Czekaj([&] { return dane.Ma(QStringLiteral("numer_unikatowy")) && dane.Ma(QStringLiteral("ilosc_paragonow")); },
           QDeadlineTimer(Limity.Pakiet));
    if (!dane.Ma(QStringLiteral("numer_unikatowy")) || !dane.Ma(QStringLiteral("ilosc_paragonow"))) {
        if (!MsgAskJoin({QStringLiteral("Nie udało się odebrać danych zwrotnych. Czy uznać fakturę za zafiskalizowaną?"),
                         QStringLiteral("\r\n"),
                         QStringLiteral("Sprawdź, czy wyszedł fizyczny paragon z drukarki. Jeśli nie, naciśnij NIE.")}))
            return;
    }
    zapiszWynik(Dokument);
}

void TLaczeFiskalne::zapiszWynik(TFaktura& Dokument)
{
    const TDaneDrukarki& dane = DaneDrukarkiFiskalnej();
    QString data;
    // With the daily date switched on, the date reported by the printer is preferred and today's
    // date stands in when there is none. Otherwise data stays empty.
    if (TUstawieniaLacza::Czytaj().DataDzienna) {
        data = dane.Wartosc(QStringLiteral("data"));
        if (data.isEmpty())
            data = IsoDateText(Date());
    }
    // the three marks of a stored document go to its store together, as one version
    Dokument.Lock();
    Dokument.SetZafiskalizowana(true);
    Dokument.SetDataGodzinaFiskalizacji(Now());
    // The order is receipt count, date, unique number, joined with "@"; whoever takes the stored
    // text apart depends on it.
    Dokument.SetNrParagonuFiskalnego(JoinValues(QStringLiteral("@"), {dane.Wartosc(QStringLiteral("ilosc_paragonow")), data,
                                                                      dane.Wartosc(QStringLiteral("numer_unikatowy"))}));
    Dokument.Unlock();
    MsgInfoJoin({QStringLiteral("Faktura"), Dokument.Numer(), QStringLiteral("została zafiskalizowana."), QStringLiteral("\r\n"),
                 QStringLiteral("Numer paragonu:"), Dokument.NrParagonuFiskalnego(), QStringLiteral("\r\n"),
                 DateTimeText(1, Dokument.DataGodzinaFiskalizacji())});
}

bool FiskalizujDokument(TFaktura& Dokument, bool ParagonFiskalny, bool BezPytania)
{
    // Refused before any window or connection is opened, so a second call cannot print a second
    // receipt for a marked document.
    if (Dokument.Zafiskalizowana())
        MsgErrorAbortJoin({QStringLiteral("Dokument"), Dokument.Numer(), QStringLiteral("została już zafiskalizowany."),
                           QStringLiteral("\r\n"), Dokument.NrParagonuFiskalnego(), QStringLiteral("\r\n"),
                           DateTimeText(1, Dokument.DataGodzinaFiskalizacji())});
    TLaczeFiskalne* lacze = nullptr;
    // the window goes in every case, also when a step raised
    std::unique_ptr<QObject> okno(OknoFiskalizacjiHook ? OknoFiskalizacjiHook(lacze) : nullptr);
    std::unique_ptr<TLaczeFiskalne> wlasne;
    // The hook may hand over a link belonging to its window; only when it leaves the pointer null
    // is a private one made, which then lives until this function ends.
    if (!lacze) {
        wlasne = std::make_unique<TLaczeFiskalne>();
        lacze = wlasne.get();
    }
    // The shared limits are copied into the link, so changing them later does not affect a run
    // already started.
    lacze->Limity = LimityFiskalizacji();
    // Lets a window just opened by the hook draw itself before connecting begins.
    QCoreApplication::processEvents();
    lacze->Polacz();
    QCoreApplication::processEvents();
    try {
        lacze->Fiskalizuj(Dokument, ParagonFiskalny, BezPytania);
    } catch (...) {
        // The link is closed before the exception goes on, including the one raised when the user
        // declines the first question.
        lacze->Rozlacz();
        throw;
    }
    QCoreApplication::processEvents();
    lacze->Rozlacz();
    return Dokument.Zafiskalizowana();
}

// Empty unless the program sets it; fiscalizing then runs without a window. The returned object is
// deleted by FiskalizujDokument.
std::function<QObject*(TLaczeFiskalne*& Lacze)> OknoFiskalizacjiHook;

TLaczeFiskalne::TLimity& LimityFiskalizacji()
{
    // Returned by reference, so values changed here apply to every later FiskalizujDokument call.
    static TLaczeFiskalne::TLimity limity;
    return limity;
}

#pragma once
// The fiscal printer link: a TCP socket or a serial port, the traffic log, the values the
// printer reported and the fiscalisation of one document over Posnet frames or Novitus packets.
// Waits pump the event loop with time limits, so the transports' events are handled meanwhile.
//
// Bytes that arrive are kept until an answer is whole (ESC "\" after a Posnet answer, the closed
// root element of a Novitus answer): a printer's answer split over two reads is read once.
// What the printer sends that is no answer, or no answer the link understands, is reported
// once per exchange (from one send to the next): one box, one line of the log.
#include "core/woxTypes.h"
#include "sales/woxOdpowiedziFiskalne.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>

#include <functional>

class QSerialPort;
class QTcpSocket;
class TFaktura;

// The printer settings, read at each use: the link keeps no copy of them.
struct TUstawieniaLacza {
    bool Novitus = false;       // Novitus XML, else Posnet frames
    bool Posnet = false;
    bool PrzezIP = false;       // TCP, else the serial port
    QString Adres;
    QString Port;
    QString PortCOM;
    bool Wolniej = false;       // a pause after each Posnet frame
    bool DataDzienna = false;   // the printer's date goes into the stored receipt number
    bool Mazovia = false;       // Posnet texts in the Mazovia code page
    // The code page of the frames both ways: Mazovia for Posnet frames when so set, else Windows-1250.
    bool RamkiMazovia() const { return !Novitus && Mazovia; }
    static TUstawieniaLacza Czytaj();
    // A printer is chosen and its transport has what it needs.
    bool JestFiskalizacja() const;
};

// What the printers reported, shared by every link of the process until a connect clears it.
TDaneDrukarki& DaneDrukarkiFiskalnej();

// A dotted IPv4 address of four parts whose first part is not 0.
bool JestAdresemIPv4(const QString& Tekst);

class TLaczeFiskalne : public QObject {
    Q_OBJECT
public:
    explicit TLaczeFiskalne(QObject* parent = nullptr);
    ~TLaczeFiskalne() override;

    // Time limits (milliseconds) of the waits.
    struct TLimity {
        int Status = 5000;                // the Posnet status answer
        int InformacjaFiskalna = 10000;   // the answers after a Posnet receipt
        int Pakiet = 2000;                // each Novitus packet
        int Polaczenie = 5000;            // a TCP connection before the first send
        int Zapis = 5000;                 // a serial write
    } Limity;

    // Starts connecting (TCP completes in the background) or opens the serial port.
    void Polacz();
    void Rozlacz();
    bool Polaczone() const;
    // Waits until a started TCP connection is made; a serial port is ready at once.
    bool CzekajNaPolaczenie();
    // The state caption of the transport of the moment.
    QString StanPolaczenia() const;

    // Sends one frame or packet unchanged; a serial write is awaited within Limity.Zapis.
    void Wyslij(const QByteArray& Tekst);
    // Pumps the event loop until gotowe() holds or the deadline passes.
    bool Czekaj(const std::function<bool()>& Gotowe, QDeadlineTimer Termin);
    // The last whole answer; empty until one arrives after WyczyscOdpowiedz.
    QString Odpowiedz() const { return odpowiedz_; }
    void WyczyscOdpowiedz() { odpowiedz_.clear(); }
    int IleInformacjiFiskalnych() const { return informacjeFiskalne_; }

    // The traffic log, newest line first; the oldest lines go past NajwiecejLiniiLogu.
    static constexpr qsizetype NajwiecejLiniiLogu = 1000;
    const QStringList& Log() const { return log_; }
    void WyczyscWszystko();

    // The console's queries: each sends its frame or packet for the chosen protocol.
    void StatusDrukarki();
    void CzytajStawki();
    void LogujKasjera();
    void InformacjeKasowe();
    void InfoOgolne();
    void BateriaIZasilanie();

    // Sends the document's receipt and stores the receipt number on it. ParagonFiskalny: the
    // document is a fiscal receipt (it carries the buyer's NIP). Asks first unless bezPytania.
    // Returns the document's Zafiskalizowana afterwards; errors are raised.
    bool Fiskalizuj(TFaktura& Dokument, bool ParagonFiskalny, bool BezPytania = false);

    // Bytes from the transport, as they arrive (also the seam of the buffering tests).
    void Odbierz(const QByteArray& Bajty);

Q_SIGNALS:
    // Anything the console shows changed: the log, the state or the reported values.
    void Zmiana();

private:
    void dodajLog(const QString& Linia);
    void dopiszLog(const QString& Linia);
    void przetworzOdpowiedz(const QByteArray& Odpowiedz);
    void przetworzSmieci(const QByteArray& Bajty);
    void niezrozumiana(const QString& Komunikat, const Exception* E = nullptr);
    void fiskalizujPosnet(TFaktura& Dokument, bool ParagonFiskalny);
    void fiskalizujNovitus(TFaktura& Dokument, bool ParagonFiskalny);
    void zapiszWynik(TFaktura& Dokument);
    QString prefiksLogu() const;

    QTcpSocket* sock_ = nullptr;
    QSerialPort* port_ = nullptr;
    TRozdzielaczOdpowiedzi rozdzielacz_;
    bool smieciWymiany_ = false;      // garbage already logged in this exchange
    bool komunikatWymiany_ = false;   // an answer not understood already shown in this exchange
    QString odpowiedz_;
    QStringList log_;
    qint64 doZapisania_ = 0;
    int informacjeFiskalne_ = 0;
    bool przezIP_ = false;
};

// The fiscalisation of a document as the program runs it: a link for the one document,
// connected, used, disconnected and freed also when a step raises. Returns Zafiskalizowana.
bool FiskalizujDokument(TFaktura& Dokument, bool ParagonFiskalny, bool BezPytania = false);
// Limits of the link FiskalizujDokument makes; tests shorten them.
TLaczeFiskalne::TLimity& LimityFiskalizacji();
// The console window a fiscalisation runs in, shown without being modal so that its log and the
// printer's values are seen while it works; it hands back the link it owns and is freed after
// the run. Without it the link runs on its own.
extern std::function<QObject*(TLaczeFiskalne*& Lacze)> OknoFiskalizacjiHook;

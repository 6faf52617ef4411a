#pragma once
// The taxpayer web application in the browser control: the production window (its traffic
// logged by address, status and size, answers of catalogued endpoints captured into the
// download log, packages unpacked and invoice downloads put into the KSeF inbox), the DEMO
// window as a plain browser, and the launcher with a button for each.
//
// The engine gives no answer bodies, so a script injected into the application's own pages
// reports catalogued answers through a web channel. The page's scripts can reach that channel
// too, so it takes reports only while the page is on the application's host, only for
// catalogued addresses and up to a size limit; names of saved files come from the catalogue.
#include "core/woxJoin.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefMetadaneSesja.h"
#include "ui/woxForm.h"

#include <QObject>
#include <memory>

class QLabel;
class QMenu;
class TwoxEdge;
class TWoxLabel;
class TeAplikacjaPodatnika;

// The object the injected script reports to.
class TKanalAplikacjiPodatnika : public QObject {
    Q_OBJECT
public:
    explicit TKanalAplikacjiPodatnika(TeAplikacjaPodatnika* Okno);
    // Body: text, or base64 when Base64 is true (archives).
    Q_INVOKABLE void raport(const QString& Adres, int Status, const QString& Body, bool Base64);

private:
    TeAplikacjaPodatnika* okno_;
};

// Where a download goes: the inbox for a "pack.zip" (renamed with the time) or for an invoice
// XML named by its KSeF number, else the proposed path. Only the last element of the proposed
// name is used.
struct TCelPobrania {
    QString Sciezka;
    bool DoSkrzynki = false;
    bool Wpis = false;   // an XML or PDF: the download log gets an entry
};
TCelPobrania CelPobrania(const QString& Proponowana, const QString& Skrzynka, TDateTime Teraz);

class TeAplikacjaPodatnika : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeAplikacjaPodatnika(QWidget* owner = nullptr);
    ~TeAplikacjaPodatnika() override;

    static constexpr qint64 LimitOdpowiedzi = qint64(64) * 1024 * 1024;

    // One line of the daily log (addresses, statuses, sizes; never bodies, cookies or tokens).
    void Loguj(const WoxValues& Wartosci);
    static QString PlikLogu();
    TSesja& GetSesja();
    // A captured answer of Adres: saved under the catalogue's name, a package unpacked into the
    // inbox, the log entry made, the saved file removed. False when the answer is refused.
    bool Przechwyc(const QString& Adres, int Status, const QByteArray& Tresc);
    // A download proposed at Sciezka: its final path.
    QString Pobieranie(const QString& Sciezka, const TPobieranieAP& Fakty);
    void PokazStan();
    void PokazInfo();
    void OtworzStart();
    QString AdresStartowy() const;

    TwoxEdge* edge = nullptr;
    QLabel* sbInfo = nullptr;
    QLabel* sb = nullptr;
    TWoxLabel* bAplikacja = nullptr;
    TWoxLabel* bDoWyslania = nullptr;
    QMenu* pmAP = nullptr;
    QAction* miPobranePliki = nullptr;

    TDateTime StartNawigacji = 0;
    int LicznikZasobow = 0;
    qint64 RazemBajtow = 0;
    QString OstatnieZdarzenie;
    std::unique_ptr<TSesja> Sesja;
    T_Api* BiezaceApi = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void edgeActive();
    void podlaczSilnik();
    TKanalAplikacjiPodatnika* kanal_ = nullptr;
    bool pokazane_ = false;
};

class TeAplikacjaPodatnikaDEMO : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeAplikacjaPodatnikaDEMO(QWidget* owner = nullptr);
    TwoxEdge* edge = nullptr;
    QLabel* sb = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

class TeKSEF_AplikacjaPodatnika : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKSEF_AplikacjaPodatnika(QWidget* owner = nullptr);
    TWoxLabel* bUruchomAP_PROD = nullptr;
    TWoxLabel* bUruchomAP_DEMO = nullptr;
    TeAplikacjaPodatnika* Prod = nullptr;
    TeAplikacjaPodatnikaDEMO* Demo = nullptr;
};

void ZarejestrujOknaAplikacjiPodatnika();

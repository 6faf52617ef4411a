#pragma once
// The taxpayer web application in the browser control: the production window (every browser
// event in a daily log, every answer counted and sized, answers of catalogued endpoints with
// their method and request captured into the download log, packages unpacked and invoice
// downloads put into the KSeF inbox, the session, context, identity, browser status and address
// in its two bars), the DEMO window as a plain browser, and the launcher with a button for each
// beside the help document.
//
// The engine gives no answer bodies, so a script injected into the application's own pages
// reports answers through a web channel: fetch and XMLHttpRequest answers with their method,
// request and body, every other resource with its size. The page's scripts can reach that
// channel too, so it takes reports only while the page is on the application's host, bodies
// only up to a size limit; names of saved files come from the catalogue. Login and token
// endpoints keep only the sizes of their request and answer, in the log as in the entries.
#include "core/woxJoin.h"
#include "core/woxHTML.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefMetadaneSesja.h"
#include "ui/web/woxEdge.h"
#include "ui/woxForm.h"

#include <QObject>
#include <exception>
#include <memory>

class QLabel;
class QMenu;
class TePomoc_Aktywna;
class TWoxLabel;
class TeAplikacjaPodatnika;

// The object the injected script reports to.
class TKanalAplikacjiPodatnika : public QObject {
    Q_OBJECT
public:
    explicit TKanalAplikacjiPodatnika(TeAplikacjaPodatnika* Okno);
    // A fetch or XMLHttpRequest answer. Body: text, or base64 when Base64 is true (archives).
    Q_INVOKABLE void raport(const QString& Metoda, const QString& Adres, int Status, const QString& TypTresci,
                            const QString& Zapytanie, const QString& Body, bool Base64);
    // Any other answer of the page (a document, script, style, picture…): its size only.
    Q_INVOKABLE void zasob(const QString& Adres, int Status, double Rozmiar, const QString& Rodzaj);

private:
    bool zAplikacji() const;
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

// One answer of a fetch or XMLHttpRequest of the application.
struct TOdpowiedzAP {
    QString Metoda = QStringLiteral("GET");
    QString Adres;
    int Status = 0;
    QString TypTresci;    // the content-type header
    QString Zapytanie;    // the request body as text
    QByteArray Tresc;
};

class TeAplikacjaPodatnika : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeAplikacjaPodatnika(QWidget* owner = nullptr);
    ~TeAplikacjaPodatnika() override;

    static constexpr qint64 LimitOdpowiedzi = qint64(64) * 1024 * 1024;

    // One line of the daily log.
    void Loguj(const WoxValues& Wartosci);
    static QString PlikLogu();
    TSesja& GetSesja();
    // A captured answer: counted; of a catalogued endpoint, saved under the catalogue's name, a
    // package unpacked into the inbox, the log entry made, the saved file removed. False when
    // it is no catalogued answer or is refused.
    bool Przechwyc(const TOdpowiedzAP& Odpowiedz);
    // Any other answer of the page: counted, sized and logged.
    void Zasob(const QString& Adres, int Status, qint64 Rozmiar, const QString& Rodzaj);
    // A download proposed at Sciezka: its final path.
    QString Pobieranie(const QString& Sciezka, const TPobieranieAP& Fakty);
    void PokazStan();
    void PokazInfo();
    void OtworzStart();
    QString AdresStartowy() const;
    // The address the browser shows, without its query.
    QString BiezacyAdres() const;

    // The browser's events.
    void edgeNavigationStarting(const QUrl& Adres, const TwoxEdge::TNawigacja& N);
    void edgeNavigationCompleted(int Status);
    void edgeFrameNavigationStarting(const QUrl& Adres);
    void edgePermissionRequested(const QUrl& Adres, int Rodzaj);
    void edgeScriptDialogOpening(const TwoxEdgeDialogSkryptu& Dialog);
    void edgeServerCertificateError(const TwoxEdgeBladCertyfikatu& Blad);
    void edgeSourceChanged(bool NowyDokument);
    void edgeStatusBarTextChanged(const QString& Tekst);
    void edgeException(const std::exception& E);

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
    TwoxEdgeMimeType RodzajTresci = mime_;
    T_Api* BiezaceApi = nullptr;
    TExtractUri BiezacyUri;
    QString TekstStanuPrzegladarki;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void edgeActive();
    void podlaczSilnik();
    QString tekstSesji() const;
    QString tekstKontekstu() const;
    QString tekstZalogowanego() const;
    TKanalAplikacjiPodatnika* kanal_ = nullptr;
    QString ostatniAdres_;
    bool pokazane_ = false;
};

class TeAplikacjaPodatnikaDEMO : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeAplikacjaPodatnikaDEMO(QWidget* owner = nullptr);
    TwoxEdge* edge = nullptr;
    QLabel* sb = nullptr;       // the browser's status text
    QLabel* lbDemo = nullptr;   // the hints

protected:
    void showEvent(QShowEvent* e) override;
};

class TeKSEF_AplikacjaPodatnika : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKSEF_AplikacjaPodatnika(QWidget* owner = nullptr);
    TWoxLabel* bUruchomAP_PROD = nullptr;
    TWoxLabel* bUruchomAP_DEMO = nullptr;
    TePomoc_Aktywna* Pomoc = nullptr;
    TeAplikacjaPodatnika* Prod = nullptr;
    TeAplikacjaPodatnikaDEMO* Demo = nullptr;
    // The help document beside the buttons.
    static QString PlikPomocy();

protected:
    void showEvent(QShowEvent* e) override;
};

void ZarejestrujOknaAplikacjiPodatnika();

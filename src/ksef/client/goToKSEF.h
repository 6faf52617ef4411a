#pragma once
// Every ordinary KSeF API call (GET, POST, DELETE of a numbered operation), the access check
// that runs before it, the token refresh, the authorisation challenge, the AuthTokenRequest
// and the Ministry's public-key certificates. Each call makes its own HTTP exchange, logs it
// in the call log before the caller sees the result, and hands the main window its ban.
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/model/ksefSchema.h"

#include <QStringList>
#include <functional>
#include <memory>

class TWoxLabel;

struct TGoToKsefResult {
    bool Sukces = false;
    QString URL;
    QByteArray OdpowiedzAnsi;
    QString OdpowiedzWide;
    TNawigacjaKSEF* Nawigacja = nullptr;   // owned by the call-log store
    TStatusPolaczeniaProfiluKSEF Tokeny;
    // A metadata query: every page's logged call in order and the invoices found (each once).
    QList<TNawigacjaKSEF*> Paczki;
    int Faktur = 0;
    Currency Netto, Brutto;
    // A list read to its end: the rows of every page, and why pages are left (empty: none).
    std::shared_ptr<T_WynikiKSEF> Lista;
    QString Pozostalo;
};

// A metadata request as the request dialog of the invoice exchange fills it.
struct TPobierzMetadaneFakturKSEF {
    bool Idz = false;
    quint8 Srodowisko = 0;
    quint8 Podmiot = 0;
    TDateTime DataOd = 0;
    TDateTime DataDo = 0;
    QString NumerFaktury;
};

struct TChallengeResult {
    bool Sukces = false;
    QString URL;
    quint8 Srodowisko = 0;
    QString Challenge;
    TDateTime Timestamp = 0;
    QString TimestampTekst;
    qint64 TimestampMs = 0;
    QString ClientIp;
    TDateTime CzasKomputera = 0;   // this computer's clock when the challenge came
    QString Powod;                 // why an answered challenge is refused; empty when it is not
};

struct TCertMF {
    bool Jest = false;
    QString PEM;
    TDateTime WaznyOd = 0;
    TDateTime WaznyDo = 0;
};

struct TCertMfPair {
    bool Sukces = false;
    TCertMF Token;   // "KsefTokenEncryption"
    TCertMF Fa;      // "SymmetricKeyEncryption"
};

class TGotoKSEF {
public:
    static void WykonajGET(int Srodowisko, int Operacja, TGoToKsefResult& Wynik, int Flagi, const TKSEFApiPars& Parametry,
                           TProfilKSEF* Profil);
    static void WykonajPOST(int Srodowisko, int Operacja, TGoToKsefResult& Wynik, int Flagi, const TKSEFApiPars& Parametry,
                            TProfilKSEF* Profil);
    static void WykonajDELETE(int Srodowisko, int Operacja, TGoToKsefResult& Wynik, int Flagi,
                              const TKSEFApiPars& Parametry, TProfilKSEF* Profil);
    // A list operation to its end, each page a logged call without a result window: the
    // continuation token's pages (logins, sessions, tokens, a session's invoices) or pageOffset's
    // while "hasMore" (certificates), with the largest pageSize the API has where the caller gave
    // none. Sukces is the first page's; Lista holds the rows of the pages read, and Pozostalo
    // says why pages KSeF has are not in it (a page refused or failed, too many pages).
    static void PobierzListe(int Srodowisko, int Operacja, TGoToKsefResult& Wynik, const TKSEFApiPars& Parametry,
                             TProfilKSEF* Profil);
    // The largest pageSize of a list operation's query; 0 for an operation without one.
    static int RozmiarStrony(int Operacja);
    static void GetBan(const TGoToKsefResult& Wynik, TksefBan& Ban);
    static QString OpisWyniku(const TGoToKsefResult& Wynik);

    static void PobierzWyzwanie(int Srodowisko, TChallengeResult& Wynik);
    static QString PrzygotujAuthTokenRequest(const QString& NIP, const QString& Challenge, bool ZPolitykaIP,
                                             const QStringList& Adresy);
    // Both certificates are stored only when the answer holds both, each a Base64 X.509
    // certificate valid now; anything else keeps the ones stored before.
    static void PobierzCertyfikatyMF(int Srodowisko, TCertMfPair& Para);
    // The public-key certificates of an answer; the reason it is refused (no JSON list, a
    // certificate that is not Base64 or not X.509), empty when Para holds what it gave.
    static QString CzytajCertyfikatyMF(const QByteArray& Odpowiedz, TCertMfPair& Para);
    static void SprawdzDostep(int Srodowisko, TProfilKSEF* Profil, TStatusPolaczeniaProfiluKSEF& Stan);
    static void OdswiezDostep(int Srodowisko, TProfilKSEF* Profil, TGoToKsefResult& Wynik);
    static void ZapiszDostep(int Srodowisko, TProfilKSEF* Profil, const TStatusPolaczeniaProfiluKSEF& Stan);

    // The certificate text of the API (Base64 DER) in PEM armour; a text already armoured
    // stays as it is.
    static QString PEMZBase64(const QString& Certyfikat);

    // ---- Invoice metadata and invoices ----
    static void PobierzMetadaneWg(const TPobierzMetadaneFakturKSEF& Zapytanie, TProfilKSEF* Profil, TGoToKsefResult& Wynik);
    // Pages through the answer until "hasMore" is false; an answer cut at KSeF's 10 000 rows
    // goes on from the oldest date reached. Each page is one logged package.
    static void PobierzMetadaneFaktur(int Podmiot, int Srodowisko, TGoToKsefResult& Wynik, const QString& NumerFaktury,
                                      TDateTime DataDo, TDateTime DataOd, TProfilKSEF* Profil);
    // The request body of a metadata query (one JSON object, no blanks).
    static QString ZapytanieMetadanych(int Podmiot, const QString& NumerFaktury, TDateTime DataOd, TDateTime DataDo);
    static QString SlowoPodmiotu(int Podmiot);
    // "KSEF/Podmiot<kind>/yyyy-mm/<number>.xml" below the identity folder; empty without a valid
    // number, an issue date or a kind 1-3.
    static QString PlikFaktury(int Rodzaj, const TMetadaneFaktury& Metadane);
    static bool WczytajPlikFaktury(int Rodzaj, TXMLFaktura& Dokument, const TMetadaneFaktury& Metadane);
    static bool ZnajdzFaktureWPaczkach(int Rodzaj, int Srodowisko, TXMLFaktura& Dokument, const TMetadaneFaktury& Metadane);
    static bool PobierzFakture(int Rodzaj, int Srodowisko, TXMLFaktura& Dokument, const TMetadaneFaktury& Metadane,
                               TProfilKSEF* Profil);
    // The disk first, then downloads of the last 7 days, then (asked) KSeF.
    static bool DajFakture(int Rodzaj, int Srodowisko, TXMLFaktura& Dokument, const TMetadaneFaktury& Metadane,
                           TProfilKSEF* Profil);

    // Shows an entry's outcome (flag bit 0 of the calls); the windows of the result lists
    // register it. Without it the outcome is described in a message box.
    static std::function<void(TNawigacjaKSEF& Wpis)> PokazWpis;
};


#pragma once
// The KSeF API operation table with its URL builder and status texts (class functions of
// TNawigacjaKSEF), and the call log: one stored entry per call in "Nawigacje KSEF API.wox"
// with what went out and what came back. Tokens never reach the log: the request header is
// kept without "Authorization" and token members of answers are masked.
#include "ksef/client/ksefApiTypes.h"
#include "registers/algoKSEF.h"
#include "store/WoxGenericList.h"

#include <QStringList>
#include <functional>
#include <memory>

class TBazaX1;
class TProfilKSEF;
struct TStatusPolaczeniaProfiluKSEF;

constexpr quint16 NawigacjaKSEFClassId = 60316;
constexpr int BazaNawigacjiKSEFNumer = 54;

// One HTTP exchange as the client saw it (what the HTTP control reports after a call).
struct TWymianaHTTP {
    bool Wykonano = false;          // an answer arrived (the control's method success)
    int Status = 0;                 // 0 when nothing came back
    QString StatusText;
    QByteArray Body;
    QString ContentType;
    QString NaglowekZapytania;      // the request header as sent, without Authorization
    QString NaglowekOdpowiedzi;
    int PowodBledu = 0;             // connect-failure reason (0 none, 1 no answer)
    QString Blad;
};

// Summary of a parsed answer.
struct TWynikPaczkiKSEF {
    bool JestWynik = false;
    qint32 Ile = 0;
    Currency Netto, Vat, Brutto;
    QString Tekst;
};

class T_WynikiKSEF;

class TNawigacjaKSEF : public TwoxGenericItem {
    WOX_CLASS(TNawigacjaKSEF, TwoxGenericItem)
public:
    explicit TNawigacjaKSEF(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TNawigacjaKSEF() override;

    // ---- The table (no instance needed) ----
    static QString KodSrodowiska(int Srodowisko);
    static QString NazwaMetody(TTypHttp Metoda);
    static QString OpisOperacji(int Operacja);
    static QString SciezkaOperacji(int Operacja);
    static TTypHttp MetodaHTTP(int Srodowisko, int Operacja);
    static int OczekiwanyStatus(int Operacja);
    static quint8 GrupaOperacji(int Operacja);
    static QString NazwaGrupy(int Grupa);
    static void WyczyscParametry(TKSEFApiPars& Parametry);
    // The full address: each value goes into its placeholder as one percent-encoded path
    // segment, in one pass, so a value never becomes path structure or another placeholder.
    static void AdresURL(int Srodowisko, int Operacja, QString& URL, const TKSEFApiPars& Parametry);
    static QString AdresBazowy(int Srodowisko);
    // Points an environment at another base address (tests, a private stand-in); empty restores.
    static void UstawAdresBazowy(int Srodowisko, const QString& Adres);
    static QString KrotkiOpisStatusu(int Status);
    static QString DlugiOpisStatusu(int Status);
    // Token members ("token": "...") of a JSON text replaced by "***".
    static QString MaskujTokeny(const QString& Tekst);

    // ---- Creation from a call ----
    static TNawigacjaKSEF* CreateZWymiany(int Srodowisko, const TKSEFApiPars& Parametry, TProfilKSEF* Profil,
                                          const TStatusPolaczeniaProfiluKSEF& Tokeny, const TWymianaHTTP& Wymiana,
                                          int Operacja);

    // ---- Stored fields ----
    QString URI() const { return GetString(0); }
    void SetURI(const QString& v) { SetString(0, v); }
    QString NIP() const { return GetString(1); }
    void SetNIP(const QString& v) { SetString(1, v); }
    QString ansiBODY() { return GetTekstSkompresowany(5); }
    void SetansiBODY(const QString& v) { SetTekstSkompresowany(5, v); }
    QString ContentType() const { return GetString(6); }
    void SetContentType(const QString& v) { SetString(6, v); }
    QString header() { return GetTekstSkompresowany(8); }
    void Setheader(const QString& v) { SetTekstSkompresowany(8, v); }
    QString respHeader() { return GetTekstSkompresowany(9); }
    void SetrespHeader(const QString& v) { SetTekstSkompresowany(9, v); }
    QString statusText() const { return GetString(13); }
    void SetstatusText(const QString& v) { SetString(13, v); }
    QString folderProfilu() const { return GetString(22); }
    void SetfolderProfilu(const QString& v) { SetString(22, v); }
    QString loginRef() const { return GetString(23); }
    void SetloginRef(const QString& v) { SetString(23, v); }
    QString ApiPars_urlPars() const { return GetString(24); }
    void SetApiPars_urlPars(const QString& v) { SetString(24, v); }
    QString ApiPars_postReq() const { return GetString(25); }
    void SetApiPars_postReq(const QString& v) { SetString(25, v); }
    QString ApiPars_NumerRef() const { return GetString(26); }
    void SetApiPars_NumerRef(const QString& v) { SetString(26, v); }
    QString ApiPars_DrugiRef() const { return GetString(27); }
    void SetApiPars_DrugiRef(const QString& v) { SetString(27, v); }
    QString ApiPars_NumerKSEF() const { return GetString(28); }
    void SetApiPars_NumerKSEF(const QString& v) { SetString(28, v); }
    QString WynikPaczki() const { return GetString(29); }
    void SetWynikPaczki(const QString& v) { SetString(29, v); }
    QString OpisPrzetwarzania() const { return GetString(30); }
    void SetOpisPrzetwarzania(const QString& v) { SetString(30, v); }
    QString BledyPrzetwarzania() const { return GetString(31); }
    void SetBledyPrzetwarzania(const QString& v) { SetString(31, v); }
    QString wideBODY() const { return GetWideString(0); }
    void SetwideBODY(const QString& v) { SetWideString(0, v); }
    qint32 httpStatus() const { return GetInteger(0); }
    void SethttpStatus(qint32 v) { SetInteger(0, v); }
    qint32 progVerAA() const { return GetInteger(1); }
    void SetprogVerAA(qint32 v) { SetInteger(1, v); }
    qint32 ConnectFailReason() const { return GetInteger(2); }
    void SetConnectFailReason(qint32 v) { SetInteger(2, v); }
    qint32 _TypNawigacji() const { return GetInteger(3); }
    void Set_TypNawigacji(qint32 v) { SetInteger(3, v); }
    qint32 Pozycji() const { return GetInteger(5); }
    void SetPozycji(qint32 v) { SetInteger(5, v); }
    Currency SumaNettoPLN() const { return GetCurrency(0); }
    void SetSumaNettoPLN(Currency v) { SetCurrency(0, v); }
    Currency SumaBruttoPLN() const { return GetCurrency(1); }
    void SetSumaBruttoPLN(Currency v) { SetCurrency(1, v); }
    Currency SumaVatPLN() const { return GetCurrency(2); }
    void SetSumaVatPLN(Currency v) { SetCurrency(2, v); }
    TDateTime DataCzas() const { return GetDateTime(1); }
    void SetDataCzas(TDateTime v) { SetDateTime(1, v); }
    TDateTime accGen() const { return GetDateTime(2); }
    void SetaccGen(TDateTime v) { SetDateTime(2, v); }
    TDateTime accDo() const { return GetDateTime(3); }
    void SetaccDo(TDateTime v) { SetDateTime(3, v); }
    TDateTime refGen() const { return GetDateTime(4); }
    void SetrefGen(TDateTime v) { SetDateTime(4, v); }
    TDateTime refDo() const { return GetDateTime(5); }
    void SetrefDo(TDateTime v) { SetDateTime(5, v); }
    TDateTime progVerData() const { return GetDateTime(6); }
    void SetprogVerData(TDateTime v) { SetDateTime(6, v); }
    TDateTime DataPrzetworzenia() const { return GetDateTime(7); }
    void SetDataPrzetworzenia(TDateTime v) { SetDateTime(7, v); }
    bool FlagaTEST() const { return GetBoolean1(0); }   // stored as "TEST"
    void SetFlagaTEST(bool v) { SetBoolean1(0, v); }
    bool DEMO() const { return GetBoolean1(1); }
    void SetDEMO(bool v) { SetBoolean1(1, v); }
    bool PROD() const { return GetBoolean1(2); }
    void SetPROD(bool v) { SetBoolean1(2, v); }
    bool httpGET() const { return GetBoolean1(3); }
    void SethttpGET(bool v) { SetBoolean1(3, v); }
    bool httpPOST() const { return GetBoolean1(4); }
    void SethttpPOST(bool v) { SetBoolean1(4, v); }
    bool httpDELETE() const { return GetBoolean1(5); }
    void SethttpDELETE(bool v) { SetBoolean1(5, v); }
    bool httpPUT() const { return GetBoolean1(6); }
    void SethttpPUT(bool v) { SetBoolean1(6, v); }
    bool Redirected() const { return GetBoolean1(7); }
    void SetRedirected(bool v) { SetBoolean1(7, v); }
    bool httpSuccess() const { return GetBoolean1(9); }
    void SethttpSuccess(bool v) { SetBoolean1(9, v); }
    bool jestWynikPaczki() const { return GetBoolean1(11); }
    void SetjestWynikPaczki(bool v) { SetBoolean1(11, v); }
    bool Przetworzoona() const { return GetBoolean1(12); }
    void SetPrzetworzoona(bool v) { SetBoolean1(12, v); }

    // ---- Derived values ----
    quint8 Srodowisko() const;
    void SetSrodowisko(quint8 v);
    quint8 TypHTTP() const;
    void SetTypHTTP(quint8 v);
    quint8 TypNawigacji() const;
    void SetTypNawigacji(quint8 v) { Set_TypNawigacji(v); }
    QString IdSrodowiska() const { return KodSrodowiska(Srodowisko()); }
    bool OK() const;
    bool StatusOK() const { return httpStatus() >= 200 && httpStatus() <= 210; }
    bool StatusBlad() const { return httpStatus() >= 400 && httpStatus() <= 429; }
    bool StatusProblem() const { return httpStatus() >= 500 && httpStatus() <= 598; }
    QString StatusOpis() const { return KrotkiOpisStatusu(httpStatus()); }
    QString Wynik() const;
    quint8 TypPodmiotu() const;
    // The invoice-metadata store a metadata query's answer belongs to (by its subject); none
    // for other operations.
    TBazaX1* PrzetwarzaszDo() const;
    QString OpisAPI() const;
    QString Parametry() const;
    bool ZawieraJSON();
    bool ZawieraXML();
    QString TypZawartosci();
    QString NumerKSEF() const;
    QString opisPaczki() const;
    QString FullOpis();
    QString DecodedJson();
    bool PakowanieMozliwe();
    // The length of the packed answer body when it can be packed, else 0.
    qint32 RozmiarSpakowany();
    bool NalezyDoGrupy(int Grupa) const { return Grupa == 0 || GrupaOperacji(TypNawigacji()) == Grupa; }

    // The answer as path=value lines (only for a JSON content type).
    void DekodujJSON(bool& Ok, QStringList& Linie);
    // The ban of a 429 answer with "Retry-After".
    void OdczytajBan(TksefBan& Ban);

    // The parsed result list of a successful answer, built once through the factory of its
    // operation and kept with the entry; none for other operations or a failed call.
    T_WynikiKSEF* Wyniki();
    // Builds the list and stores its summary (count, sums, text) with the entry.
    void PrzetworzWyniki();
    TWynikPaczkiKSEF OstatniWynik;

    bool KompresujDlugieTeksty() const override { return true; }
    TIndeks* BuildIndeks() override;
    // Shows the entry in the package window (a generic list's "Zmień"); True when closed with OK.
    bool EdytujProsto() override;
    // The package window, filled by the KSeF windows' registration.
    static std::function<bool(TNawigacjaKSEF& Wpis)> EdytujProc;

private:
    std::unique_ptr<T_WynikiKSEF> wyniki_;
};

// Base classes of the parsed result lists (their readers live with the lists' own windows).
class T_WynikKSEF : public TwoxGenericItem {
    WOX_CLASS(T_WynikKSEF, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    bool IsWystawiany() const override { return false; }
};

class T_WynikiKSEF {
public:
    T_WynikiKSEF() = default;
    T_WynikiKSEF(const T_WynikiKSEF&) = delete;
    T_WynikiKSEF& operator=(const T_WynikiKSEF&) = delete;
    virtual ~T_WynikiKSEF() = default;
    quint8 Srodowisko = 0;
    QString IdSrodowiska;
    QString NIP;
    TDateTime DataCzas = 0;
    QString ParametryURL;   // urlPars of the logged call
    QString ZapytaniePOST;  // request body of the logged call
    // Why the answer is not what its operation returns (a page of HTML, JSON that does not
    // read, an amount that is no amount); empty when it is. A refused answer has no rows.
    QString Blad;
    // Why the list lacks pages KSeF has (a list read page by page); empty when it is whole.
    QString Niepelna;
    std::vector<std::unique_ptr<T_WynikKSEF>> Pozycje;
    virtual void WczytajOdpowiedz(const QStringList& Linie) {}
    virtual void Podsumowanie(TWynikPaczkiKSEF& Wynik) { Wynik = TWynikPaczkiKSEF(); }
};

// A JSON operation's answer as path=value lines. Returns why it is not one: another content type
// than JSON (when one is given), a text that is no JSON object (a page of HTML), JSON that does not
// read (nesting too deep, a "NaN"); empty when the lines are there.
QString CzytajOdpowiedzJSON(const QString& Tekst, const QString& TypTresci, QStringList& Linie);

// The call-log store "Nawigacje KSEF API.wox" and its lookups.
TBazaX1* BazaNawigacjiKSEF();
struct TNawigacjeKsef {
    // The newest entry of the environment and operation from the last 7 days; with Tekst only
    // entries whose query (GET) or request body (POST) holds it; with TylkoUdane only StatusOK.
    static TNawigacjaKSEF* ZnajdzOstatnia(int Srodowisko, int Operacja, bool TylkoUdane, const QString& Tekst);
    // With Tekst the newest successful entry's time; without it the per-environment and
    // per-operation table of the last 7 days (rebuilt when the log changed).
    static TDateTime DataOstatniej(int Srodowisko, int Operacja, const QString& Tekst);
    static TNawigacjaKSEF* Wpis(int Indeks);
    // The largest permanent-storage date among the rows of the newest successful metadata
    // query of subject 1 or 2; 0 when there is none.
    static TDateTime NajnowszyWodowskaz(int Srodowisko, int Podmiot);
    static void PrzygotujDaty();
    static void UniewaznijDaty();
    // Rewrites long answers so they are stored compressed, then compacts the store.
    static bool Spakuj();
};

// Result lists per operation: the client registers its own, the invoice exchange may put its
// metadata list in place of the client's.
using TFabrykaWynikowKSEF = std::function<std::unique_ptr<T_WynikiKSEF>()>;
void ZarejestrujWynikiKSEF(int Operacja, TFabrykaWynikowKSEF Fabryka);
std::unique_ptr<T_WynikiKSEF> UtworzWynikiKSEF(int Operacja);

void ZarejestrujKlaseNawigacjiKSEF();

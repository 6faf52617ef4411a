#pragma once
// The program's one way out: HTTP calls, ZIP archives, AES texts, JSON dumps and path lists,
// and the SMTP/IMAP mail traffic. Other areas reach the network and archives only through
// TWoxChilkat. The controls underneath are libcurl (HTTP, SMTP, IMAP), libzip (ZIP with
// WinZip AES) and OpenSSL (AES); every network call checks the peer's certificate and host
// name and asks for TLS 1.2 at least.
#include "core/woxObject.h"
#include "core/woxTypes.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TCustomWoxStrings;
class TWoxStrings;
class TwoxObjectList;
class TIndeks;
class TKontoPocztowe;
class TChilkatJsonNode;

// What the transport needs of the application; the shell fills these at start.
struct TChilkatHooks {
    std::function<QString()> ProgramName;      // default: the log's program name
    std::function<QString()> ProgramVersion;   // default: the log's program version
    std::function<QDate()> BuildDate;          // default: the day this unit was compiled
    std::function<QString()> WebId;            // the running program's web id (catalogue)
    std::function<QString()> ProgId;           // the running program's ProgID (catalogue)
    std::function<QString()> ProgInfo;         // archive comment; default: name and version
    std::function<bool()> DebugSwitch;         // the program's debug switch; default off
    std::function<void(bool)> BusyCursor;      // hourglass on (true) and off (false)
};
extern TChilkatHooks ChilkatHooks;
bool ChilkatDebugOn();

// The maker's web site, named in the mail identification and the version message.
inline const QString ChilkatMakerSite = QStringLiteral("https://www.ruviro.pl");

// Trusted certificate authorities of the TLS checks: a PEM file, or empty for the system's
// store. Tests point it at a throw-away authority.
extern QString ChilkatCaFile;

// ---- HTTP ----

// While it lives, Text (a one-time password in a request's path) is masked in every URL the
// transport logs.
class TUkryjWAdresach {
public:
    explicit TUkryjWAdresach(const QString& Text);
    ~TUkryjWAdresach();
    TUkryjWAdresach(const TUkryjWAdresach&) = delete;
    TUkryjWAdresach& operator=(const TUkryjWAdresach&) = delete;

private:
    QString text_;
};
// The URL as the transport logs it.
QString AdresDoLogu(const QString& Url);

// Answer of every HTTP operation.
struct TServerFileStamp {
    bool Ok = false;
    QString Spare1;
    QString Url;
    QString Tresc;
    QString Opis;
    QString Spare2;
    QString NaglowkiWOX;
    QString Spare3;
    QString Spare4;
    qint32 Status = 0;
    qint32 Rozmiar = 0;
    qint32 Spare5 = 0;
    TDateTime Data = 0;
    QString Blad;
};

// Flags of the HTTP operations.
constexpr quint8 hfBezPolWOX = 1;       // no standard form fields
constexpr quint8 hfNowaKontrolka = 2;   // a fresh control (every call gets one here anyway)
constexpr quint8 hfGzip = 8;            // file upload: gzip-compressed body
constexpr quint8 hfNaglowkiWOX = 16;    // add the X-WOX headers

// What a call fetches: it chooses the cap on the answer's size and the call's deadline.
enum class THttpRodzaj : quint8 {
    Odpowiedz,   // a service's answer (JSON, text, a form's reply), held in memory
    Dokument,    // an e-invoice's XML, held in memory
    Plik,        // a file written to disk as it arrives (every call with a save path)
};

// The bounds of every HTTP call, read from the settings at each call (values of the key
// KluczLimitowHTTP; a missing or non-positive value keeps its default). Sizes count the
// decoded bytes, after gzip or deflate, so a small compressed answer cannot unpack past them.
struct TLimityHTTP {
    qint64 Odpowiedz = 8 * 1024 * 1024;   // "OdpowiedzKB": JSON and text answers are far smaller
    // "DokumentKB": KSeF takes no invoice above 3 000 000 bytes (with attachments), so none
    // can come back larger.
    qint64 Dokument = 2930 * 1024;
    qint64 Plik = qint64(1024) * 1024 * 1024;   // "PlikKB": installers, register files, packages
    int Czas = 120;               // "CzasSekund": one call, connecting and every redirect included
    int CzasPliku = 3600;         // "CzasPlikuSekund": the same for a file download
    int MinPredkosc = 512;        // "MinBajtowNaSekunde", and for how long the transfer may
    int CzasMinPredkosci = 20;    // stay slower ("CzasMinPredkosciSekund") before it ends
    qint64 Naglowki = 256 * 1024; // the headers of one answer (not a setting)

    static TLimityHTTP Odczytaj();
    qint64 MaksBajtow(THttpRodzaj Rodzaj) const;
    int MaksCzas(THttpRodzaj Rodzaj) const;
};
inline const QString KluczLimitowHTTP = QStringLiteral("Software\\WOX\\HTTP");

// One request as the HTTP control sends it; used by the operations and by tests.
struct TChilkatRequest {
    QString Verb = QStringLiteral("GET");
    QString Url;
    QList<QPair<QString, QString>> Headers;
    QList<QPair<QString, QString>> FormFields;   // sent URL-encoded when not empty
    QByteArray Body;
    QString ContentType;
    bool FollowRedirects = false;
    THttpRodzaj Rodzaj = THttpRodzaj::Odpowiedz;   // a save path makes it Plik
};

// ---- ZIP ----

struct TChilkatZipResult {
    bool Ok = false;
    qint32 Ile = 0;
    qint32 Bledow = 0;
    qint32 Rozmiar = 0;
    QString Komunikaty;
    bool Zaszyfrowany = false;
    bool SzyfrAES = false;
    // Per entry in the archive's order, folders included (the listing's names leave them out).
    QStringList Wpisy;
    QList<TDateTime> Daty;
    QList<qint32> RozmiarySpakowane;
    QList<qint32> Rozmiary;
    qint64 SumaSpakowanych = 0;
    qint64 SumaRozmiarow = 0;
};

// Handlers of the ZIP operations; the callers' own objects travel in the closures.
using TZipToBeZipped = std::function<void(const QString& path, bool& skip)>;
using TZipFileDone = std::function<void(const QString& path)>;
// After packing: the file, its size and the size it takes in the archive.
using TZipFileZipped = std::function<void(const QString& path, qint64 size, qint64 packed)>;
using TZipPercentDone = std::function<void(int percent)>;


// ---- JSON ----

// Flags of the object dump.
constexpr quint8 jfBezPustych = 1;
constexpr quint8 jfBezTylkoDoOdczytu = 2;
constexpr quint8 jfBezIndeksu = 4;
constexpr quint8 jfListyJakoTablice = 16;

struct TExportDataSetResult {
    bool Ok = false;
    qint32 Ile = 0;
    QString Plik;
    qint64 Rozmiar = 0;
    QString Komunikaty;
};

struct TWynikJSON {
    bool Ok = false;
    std::unique_ptr<TWoxStrings> Lista;   // lines path=value
};

// ---- Mail ----

struct TwoxSprawdzSMTP {
    bool Ok = false;
    bool ProblemPolaczenia = false;
    bool ProblemLogowania = false;
    bool Spare = false;
    QString Komunikat;
    QString Zabezpieczenia;
};

struct TwoxSprawdzIMAP {
    bool Ok = false;
    bool ProblemPolaczenia = false;
    bool ProblemLogowania = false;
    bool Spare = false;
    QString Komunikat;
    QString OpisSerwera;
    QString Foldery;
    QString FolderInbox;
    QString FolderSent;
};

struct TwoxSendMail {
    bool Ok = false;
    bool ProblemPolaczenia = false;
    bool ProblemLogowania = false;
    bool OdmowaSerwera = false;
    QString Komunikat;
    QString OdpowiedzSerwera;
    QString Zabezpieczenia;
    QString SerwerSMTP;
    qint32 StatusSMTP = 0;
    bool ZapisanyIMAP = false;
    QString BladIMAP;
};

class TWoxChilkat : public TwoxSimpleObject {
    WOX_CLASS(TWoxChilkat, TwoxSimpleObject)
public:
    TWoxChilkat();
    ~TWoxChilkat() override;

    // ---- start-up and identification ----
    static QString WersjaBiblioteki();
    static QString UserAgent();
    static void DodajNaglowkiWOX(TChilkatRequest* Request);
    static void DodajPolaWOX(TChilkatRequest* Request);
    // The header and field values in order (name of header, name of field, value).
    struct TPoleWOX {
        QString Naglowek;
        QString Pole;
        QString Wartosc;
    };
    static QList<TPoleWOX> PolaWOX();

    // ---- HTTP ----
    static void WyslijPOST(const QString& Url, const TWoxStrings* FormFields, quint8 Flags, const TWoxStrings* Headers,
                           TServerFileStamp& Answer);
    static void WyslijGET(const QString& Url, const QString& SavePath, quint8 Flags, const TWoxStrings* Headers,
                          TServerFileStamp& Answer);
    static void WyslijJSON(const QString& Url, const QString& JsonText, quint8 Flags, const TWoxStrings* Headers,
                           TServerFileStamp& Answer);
    static void WyslijPlik(const QString& Url, const QString& FilePath, const TWoxStrings* FormFields, quint8 Flags,
                           const TWoxStrings* Headers, TServerFileStamp& Answer);
    // Sends Request and fills Answer (also used by the four above).
    static void Wykonaj(const TChilkatRequest& Request, const QString& SavePath, TServerFileStamp& Answer);
    static QString NaglowkiWOXOdpowiedzi(const QString& HeaderText);
    static QString OpisKoduOdpowiedzi(qint32 Status);
    static void ZglosProblemOdpowiedzi(const QString& Action, const TServerFileStamp& Answer, bool LogOnly,
                                       const QString& Extra = QString());
    static TDateTime DataZTekstuRFC(const QString& Text);
    static QString DataDoTekstuRFC(TDateTime Date);

    // ---- ZIP and AES ----
    static void SpakujZIP(const TWoxStrings& Files, const QString& ZipFile, TChilkatZipResult& Result,
                          const TZipToBeZipped& ToBeZipped = {}, const TZipFileZipped& FileZipped = {},
                          const TZipPercentDone& PercentDone = {}, const QString& Password = QString(),
                          const QString& BaseFolder = QString());
    static void SpakujPliki(const QStringList& Files, const QString& ZipFile, TChilkatZipResult& Result,
                            const TZipToBeZipped& ToBeZipped = {}, const TZipFileZipped& FileZipped = {},
                            const TZipPercentDone& PercentDone = {}, const QString& Password = QString(),
                            const QString& BaseFolder = QString());
    static void RozpakujZIP(const QString& ZipFile, const QString& TargetFolder, TChilkatZipResult& Result,
                            const TZipFileDone& FileUnzipped = {}, const TZipPercentDone& PercentDone = {},
                            bool OnlyNewer = false, const QString& Password = QString());
    static void ListaPlikowZIP(TWoxStrings& Names, const QString& ZipFile, TChilkatZipResult& Result,
                               const TZipPercentDone& PercentDone = {});
    // The entry name a file gets in an archive (the file name when BaseFolder does not lead).
    static QString NazwaWArchiwum(const QString& Path, const QString& BaseFolder);
    // AES-128-CBC of Text (UTF-8) under Key (base64 of 16 bytes): base64 of a random IV
    // followed by the cipher. False (and an empty Cipher) for a key of another size.
    static bool SzyfrujAES(const QString& Key, const QString& Text, QString& Cipher);
    static bool OdszyfrujAES(const QString& Key, const QString& Cipher, QString& Text);

    // ---- JSON ----
    static std::unique_ptr<TChilkatJsonNode> ObiektDoObiektuJSON(TObject* Obj, quint8 Flags, const QString& Key);
    static void ObiektDoJSON(TObject* Obj, quint8 Flags, QString& Text, const QString& Key = QString());
    static void ObiektDoPlikuJSON(TObject* Obj, const QString& FileName, TExportDataSetResult& Result,
                                  const QString& Key = QString(), quint8 Flags = 0);
    static void ListaDoJSON(TwoxObjectList* List, const QString& FileName, TExportDataSetResult& Result,
                            const QString& Key = QString(), quint8 Flags = 0);
    static std::unique_ptr<TChilkatJsonNode> ListaDoTablicyJSON(TwoxObjectList* List, quint8 Flags, const QString& Key);
    static std::unique_ptr<TChilkatJsonNode> ListaDoObiektuJSON(TwoxObjectList* List, quint8 Flags, const QString& Key);
    static std::unique_ptr<TChilkatJsonNode> IndeksDoJSON(TIndeks* Indeks, quint8 Flags, const QString& Key);
    static std::unique_ptr<TChilkatJsonNode> ListaTekstowDoJSON(const TCustomWoxStrings& Lines, quint8 Flags,
                                                                const QString& Key);
    static void ParsujJSON(const QString& Text, TWynikJSON& Result);
    static void ParsujTabliceJSON(const QString& Text, TWynikJSON& Result);

    // ---- mail ----
    void SprawdzSMTP(TKontoPocztowe& Account, TwoxSprawdzSMTP& Result);
    void SprawdzIMAP(TKontoPocztowe& Account, TwoxSprawdzIMAP& Result);
    void WyslijEML(const QString& FileName, TKontoPocztowe& Account, TwoxSendMail& Result);
    void PostepMaila(int Percent);
    void InformacjaSMTP(const QString& Name, const QString& Value);
    void UstawOdpowiedzSerwera(const QString& Text) { odpowiedz_ = Text; }
    void UstawStatus(const QString& Text);
    QString OstatniaOdpowiedz() const { return odpowiedz_; }
    // The SMTP conversation of the last use, with logins and passwords masked.
    QString LogSMTP() const { return logSmtp_; }

private:
    QString postep_;
    QString odpowiedz_;
    QString logSmtp_;
};

// The library start-up: the version check, once per run.
void InicjujChilkat();
QString WersjaChilkat();
// Forgets the start-up (tests start again).
void ZakonczChilkat();
// The build number of a version text: its last dot-separated piece (0 when no number).
int NumerKompilacjiWersji(const QString& Version);
// The reinstall message for a library older than the one the program was built with.
QString KomunikatStarejBiblioteki(const QString& Build, const QString& Version, const QString& Needed);

QString OpisAplikacjiMaila();
QString NazwaMailera();
// Polish explanation of a mail manager's failure name.
QString OpisWynikuSMTP(const QString& Name);

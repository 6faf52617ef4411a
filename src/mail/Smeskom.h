#pragma once
// The outside SMS gateway: its SOAP interface (RPC style, namespace "urn:ActionWebService",
// one HTTP POST per call through the transport), the stored gateway codes, one SMS sent with
// them and the daily log of every attempt, one line per attempt with TAB-separated fields.
//
//     int id = 0, code = 0; QString why;
//     if (!WyslijSMS(login, haslo, "600100200", why, code, id, "Dzień dobry"))
//         ...   // refused: code and why are the gateway's, the line is in the day's log
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

inline const QString SmsNamespace = QStringLiteral("urn:ActionWebService");
inline const QString SmsWersjaApi = QStringLiteral("1.0");
// Texts up to 160 characters go as one SMS, up to 459 as several, longer ones not at all.
constexpr int SmsDlugoscJednego = 160;
constexpr int SmsDlugoscMaks = 459;

struct TApiResult {
    QString execution_status;
    qint32 fail_code = 0;
    QString fail_description;
};

struct TSentSms {
    qint32 id = 0;
    QString expire_at;
};

struct TSendSmsResult {
    TApiResult result;
    QList<TSentSms> sms;
};

using TIntegerArray = QList<qint32>;

struct TSmsStatus {
    qint32 id = 0;
    QString status;
    QString sent_at;
    QString delivered_at;
    QString fail_code;
    QString user_id;
};
struct TSmsStatusResult {
    TApiResult result;
    QList<TSmsStatus> sms_status;
};

struct TReceivedSms {
    qint32 id = 0;
    QString msisdn;
    QString body;
    QString inserted_at;
    QString received_at;
    QString marked_at;
};
struct TReceiveSmsResult {
    TApiResult result;
    bool contain_sms = false;
    bool has_more = false;
    QList<TReceivedSms> receive_sms;
};

struct TRevokeSms {
    qint32 id = 0;
    QString revoke_status;
};
struct TRevokeSmsResult {
    TApiResult result;
    QList<TRevokeSms> revoke_sms;
};

struct TMarkRead {
    qint32 id = 0;
    QString marked_at;
};
struct TMarkReadResult {
    TApiResult result;
    QList<TMarkRead> mark_read;
};

// One parameter of a call with its SOAP encoding type: a text (xsd:string), an integer
// (xsd:int), a yes/no (xsd:boolean) or an array of integers (SOAP-ENC:Array of xsd:int).
struct TParametrSoap {
    enum Rodzaj { Tekst, Liczba, TakNie, Liczby };
    QString Nazwa;
    Rodzaj Typ = Tekst;
    QString Wartosc;
    TIntegerArray Tablica;
    static TParametrSoap tekst(const QString& n, const QString& v) { return {n, Tekst, v, {}}; }
    static TParametrSoap liczba(const QString& n, qint32 v) { return {n, Liczba, QString::number(v), {}}; }
    static TParametrSoap takNie(const QString& n, bool v) { return {n, TakNie, v ? QStringLiteral("true") : QStringLiteral("false"), {}}; }
    static TParametrSoap liczby(const QString& n, const TIntegerArray& v) { return {n, Liczby, QString(), v}; }
};

// The proxy of the gateway's SOAP port; every call blocks until the answer or the time-out.
class SoapSoapPort {
public:
    explicit SoapSoapPort(const QString& Address) : address_(Address) {}
    QString Address() const { return address_; }

    // A transport failure or a SOAP fault raises Exception with the reason.
    TSendSmsResult SendSms(const QString& login, const QString& password, const QString& version, const QString& msisdn,
                           const QString& body, const QString& expire_at, const QString& sender, const QString& sms_type,
                           const QString& send_after, const QString& user_id);

    TSmsStatusResult SmsStatus(const QString& login, const QString& password, const QString& version,
                               const TIntegerArray& id);
    // type goes on the wire as "type"; the times are the gateway's texts.
    TReceiveSmsResult ReceiveSms(const QString& login, const QString& password, const QString& version,
                                 const QString& type, const QString& start_time, const QString& stop_time,
                                 qint32 after_id, bool mark);
    TRevokeSmsResult RevokeSms(const QString& login, const QString& password, const QString& version,
                               const TIntegerArray& id);
    TMarkReadResult MarkRead(const QString& login, const QString& password, const QString& version,
                             const TIntegerArray& id);

    // The request body of an operation: parameters as (name, text) pairs in their order.
    static QByteArray Koperta(const QString& Operation, const QList<QPair<QString, QString>>& Params);
    // The same with typed parameters.
    static QByteArray Koperta(const QString& Operation, const QList<TParametrSoap>& Params);
    static QString SoapAction(const QString& Operation) { return QStringLiteral("/soap/api/") + Operation; }
    // Readers of the answers; a fault or an answer without a result raises Exception. Arrays
    // hold the items the answer carries, whatever count it claims.
    static TSendSmsResult CzytajSendSmsResult(const QByteArray& Xml);
    static TSmsStatusResult CzytajSmsStatusResult(const QByteArray& Xml);
    static TReceiveSmsResult CzytajReceiveSmsResult(const QByteArray& Xml);
    static TRevokeSmsResult CzytajRevokeSmsResult(const QByteArray& Xml);
    static TMarkReadResult CzytajMarkReadResult(const QByteArray& Xml);

private:
    QByteArray wyslij(const QString& Operation, const QList<QPair<QString, QString>>& Params);
    QByteArray wyslij(const QString& Operation, const QList<TParametrSoap>& Params);
    QString address_;
};

// The gateway's base address (scheme and host, e.g. "https://bramka.example"); a setting of the
// user kept with the codes. Empty: no gateway set.
QString AdresBramkiSMS();
void UstawAdresBramkiSMS(const QString& Address);

// The proxy: with UseWsdl and no Address the WSDL address (base + "/soap/wsdl"), else the
// endpoint (base + "/soap/api"). Without a gateway address it stops with a message.
std::unique_ptr<SoapSoapPort> BramkaSMS(bool UseWsdl, const QString& Address = QString());
// The proxy of the last send (kept until the next one); null before the first.
SoapSoapPort* BiezacaBramkaSMS();

// The stored codes of the gateway; both sealed under the user's own key, never in the clear.
struct TKodySMS {
    QString Login;
    QString Haslo;
};
TKodySMS KodySMS();
void ZapiszKodySMS(const QString& Login, const QString& Haslo);

// Sends one SMS (see the unit's comment); False without a call when a code is empty or the
// number is not a mobile one.
bool WyslijSMS(const QString& Login, const QString& Password, const QString& Number, QString& FailDescription,
               int& FailCode, int& SmsId, const QString& Text);
bool WyslijSMSZapisanymiKodami(const QString& Number, const QString& Text, int& SmsId, QString& FailDescription,
                               QString& Status, int& FailCode);

bool JestNumeremKomorkowymSMS(const QString& Number);

// The day's log file: the shared data folder + "yyyy-mm-dd.sms.tiponi".
QString PlikLoguSMS(const QDate& Day);
// One row of the window's grid from one log line.
struct TWierszSMS {
    QString Numer;
    QString Tresc;
    QString Status;
    QString Id;
};
TWierszSMS WierszLoguSMS(const QString& Line);
// The rows of a day; a day without a file has none. A file that cannot be read raises.
QList<TWierszSMS> WierszeLoguSMS(const QDate& Day);

// ---- What the SMS window runs ----

// A text of up to 160 characters goes as one SMS, up to 459 as several (after a question),
// a longer one not at all.
enum class TDlugoscSMS { Jeden, Kilka, ZaDluga };
TDlugoscSMS DlugoscSMS(const QString& Text);

// The window's send: without stored codes it stops before asking; then asks for the number
// and text through Zapytaj (False: cancelled), refuses a number that is not a mobile one and a
// text of 460 characters or more, asks before sending several SMS, sends with the stored
// codes and reports the outcome. False only when the user declined a long text: the window
// then leaves its grid as it is.
bool WyslijSMSOkna(const std::function<bool(QString& Numer, QString& Tresc)>& Zapytaj);

// The state of one sent SMS as the gateway knows it, in one line for the user.
QString StatusSMS(int SmsId);

// The file the export proposes: the desktop, "sms-", the day as d-mm-yyyy, ".csv".
QString PlikEksportuSMS(const QDate& Day);
// Writes the CSV lines in UTF-8, lines ended with CR LF; False when the file could not be written.
bool ZapiszEksportSMS(const QStringList& Lines, const QString& File);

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

// The proxy of the gateway's SOAP port; every call blocks until the answer or the time-out.
class SoapSoapPort {
public:
    explicit SoapSoapPort(const QString& Address) : address_(Address) {}
    QString Address() const { return address_; }

    // A transport failure or a SOAP fault raises Exception with the reason.
    TSendSmsResult SendSms(const QString& login, const QString& password, const QString& version, const QString& msisdn,
                           const QString& body, const QString& expire_at, const QString& sender, const QString& sms_type,
                           const QString& send_after, const QString& user_id);

    // The request body of an operation: parameters as (name, text) pairs in their order.
    static QByteArray Koperta(const QString& Operation, const QList<QPair<QString, QString>>& Params);
    static QString SoapAction(const QString& Operation) { return QStringLiteral("/soap/api/") + Operation; }
    // Reads a SendSms answer; a fault or an answer without a result raises Exception.
    static TSendSmsResult CzytajSendSmsResult(const QByteArray& Xml);

private:
    QByteArray wyslij(const QString& Operation, const QList<QPair<QString, QString>>& Params);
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

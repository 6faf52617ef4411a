#include "mail/Smeskom.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxTypes.h"
#include "mail/woxChilkat.h"
#include "platform/Registry.h"
#include "platform/Secrets.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString smsKey = QStringLiteral("Software\\Tiponi\\SMS");
const QString soapEnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString soapEncNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");

std::unique_ptr<SoapSoapPort> lastProxy;

QString readSmsValue(const QString& name)
{
    const auto v = platform::Registry::currentUser().read(smsKey, name);
    return v ? v->text : QString();
}

void writeSmsValue(const QString& name, const QString& value)
{
    platform::Registry::currentUser().write(smsKey, name, platform::Registry::Value::ofString(value));
}

// A sealed value reads back only for the user who wrote it; anything else counts as not set.
QString unsealed(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    return platform::Secrets::unseal(stored).value_or(QString());
}

QString logField(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

void appendLogLine(const QStringList& fields)
{
    const QString file = PlikLoguSMS(QDate::currentDate());
    if (!AppendTextLine(file, fields.join(QLatin1Char('\t'))))
        MsgErrorAbortJoin({QStringLiteral("Nie udało się dopisać linii do pliku"), file});
}

} // namespace

// ---- SOAP ----

QByteArray SoapSoapPort::Koperta(const QString& Operation, const QList<QPair<QString, QString>>& Params)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(soapEnvNs, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    w.writeNamespace(soapEncNs, QStringLiteral("SOAP-ENC"));
    w.writeStartElement(soapEnvNs, QStringLiteral("Envelope"));
    w.writeStartElement(soapEnvNs, QStringLiteral("Body"));
    w.writeAttribute(soapEnvNs, QStringLiteral("encodingStyle"), soapEncNs);
    w.writeNamespace(SmsNamespace, QStringLiteral("NS1"));
    w.writeStartElement(SmsNamespace, Operation);
    for (const auto& p : Params) {
        w.writeStartElement(p.first);
        w.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type"),
                         QStringLiteral("xsd:string"));
        w.writeCharacters(p.second);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

TSendSmsResult SoapSoapPort::CzytajSendSmsResult(const QByteArray& Xml)
{
    TSendSmsResult r;
    QXmlStreamReader x(Xml);
    bool haveResult = false, inSms = false, inResult = false;
    QString fault;
    TSentSms current;
    while (!x.atEnd()) {
        x.readNext();
        const QString name = x.name().toString();
        if (x.isStartElement()) {
            if (name == QLatin1String("Fault"))
                fault = QStringLiteral("błąd SOAP");
            else if (name == QLatin1String("faultstring"))
                fault = x.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (name == QLatin1String("result")) {
                inResult = true;
                haveResult = true;
            } else if (inResult && name == QLatin1String("execution_status"))
                r.result.execution_status = x.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (inResult && name == QLatin1String("fail_code"))
                r.result.fail_code = x.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toInt();
            else if (inResult && name == QLatin1String("fail_description"))
                r.result.fail_description = x.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (name == QLatin1String("sms"))
                inSms = true;
            else if (inSms && name == QLatin1String("item"))
                current = TSentSms();
            else if (inSms && name == QLatin1String("id"))
                current.id = x.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toInt();
            else if (inSms && name == QLatin1String("expire_at"))
                current.expire_at = x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (x.isEndElement()) {
            if (name == QLatin1String("result"))
                inResult = false;
            else if (name == QLatin1String("sms"))
                inSms = false;
            else if (inSms && name == QLatin1String("item"))
                r.sms << current;
        }
    }
    if (!fault.isEmpty())
        throw Exception(QStringLiteral("Bramka SMS zgłosiła błąd: ") + fault);
    if (x.hasError() || !haveResult)
        throw Exception(QStringLiteral("Bramka SMS zwróciła nieczytelną odpowiedź."));
    return r;
}

QByteArray SoapSoapPort::wyslij(const QString& Operation, const QList<QPair<QString, QString>>& Params)
{
    TChilkatRequest req;
    req.Verb = QStringLiteral("POST");
    req.Url = address_;
    req.Body = Koperta(Operation, Params);
    req.ContentType = QStringLiteral("text/xml; charset=\"UTF-8\"");
    req.Headers << qMakePair(QStringLiteral("SOAPAction"), QString(QLatin1Char('"') + SoapAction(Operation) + QLatin1Char('"')));
    TServerFileStamp a;
    TWoxChilkat::Wykonaj(req, QString(), a);
    // A fault comes with status 500 and still carries its reason in the body.
    if (!a.Ok && a.Status != 500)
        throw Exception(a.Blad.isEmpty() ? a.Tresc : a.Blad);
    return a.Tresc.toUtf8();
}

TSendSmsResult SoapSoapPort::SendSms(const QString& login, const QString& password, const QString& version,
                                     const QString& msisdn, const QString& body, const QString& expire_at,
                                     const QString& sender, const QString& sms_type, const QString& send_after,
                                     const QString& user_id)
{
    return CzytajSendSmsResult(wyslij(QStringLiteral("SendSms"),
                                      {{QStringLiteral("login"), login},
                                       {QStringLiteral("password"), password},
                                       {QStringLiteral("version"), version},
                                       {QStringLiteral("msisdn"), msisdn},
                                       {QStringLiteral("body"), body},
                                       {QStringLiteral("expire_at"), expire_at},
                                       {QStringLiteral("sender"), sender},
                                       {QStringLiteral("sms_type"), sms_type},
                                       {QStringLiteral("send_after"), send_after},
                                       {QStringLiteral("user_id"), user_id}}));
}

// ---- settings ----

QString AdresBramkiSMS()
{
    return readSmsValue(QStringLiteral("Adres")).trimmed();
}

void UstawAdresBramkiSMS(const QString& Address)
{
    writeSmsValue(QStringLiteral("Adres"), Address.trimmed());
}

std::unique_ptr<SoapSoapPort> BramkaSMS(bool UseWsdl, const QString& Address)
{
    QString address = Address;
    if (address.isEmpty()) {
        QString base = AdresBramkiSMS();
        if (base.isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Nie ustawiono adresu bramki SMS."), QStringLiteral("\r\n"),
                               QStringLiteral("Przejdź do ustawień SMS w menu Opcje.")});
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        address = base + (UseWsdl ? QStringLiteral("/soap/wsdl") : QStringLiteral("/soap/api"));
    }
    return std::make_unique<SoapSoapPort>(address);
}

SoapSoapPort* BiezacaBramkaSMS()
{
    return lastProxy.get();
}

TKodySMS KodySMS()
{
    return TKodySMS{unsealed(readSmsValue(QStringLiteral("Login"))), unsealed(readSmsValue(QStringLiteral("Haslo")))};
}

void ZapiszKodySMS(const QString& Login, const QString& Haslo)
{
    writeSmsValue(QStringLiteral("Login"), Login.isEmpty() ? QString() : platform::Secrets::seal(Login));
    writeSmsValue(QStringLiteral("Haslo"), Haslo.isEmpty() ? QString() : platform::Secrets::seal(Haslo));
}

// ---- sending ----

bool JestNumeremKomorkowymSMS(const QString& Number)
{
    if (UslugiIdentyfikatorow.JestNumeremKomorkowym)
        return UslugiIdentyfikatorow.JestNumeremKomorkowym(Number);
    // Without the registers' check: nine to fifteen digits, an optional leading "+".
    QString s = Number.trimmed();
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    if (s.size() < 9 || s.size() > 15)
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

bool WyslijSMS(const QString& Login, const QString& Password, const QString& Number, QString& FailDescription,
               int& FailCode, int& SmsId, const QString& Text)
{
    SmsId = 0;
    if (Login.isEmpty() || Password.isEmpty() || !JestNumeremKomorkowymSMS(Number))
        return false;
    lastProxy = BramkaSMS(false);
    TSendSmsResult r;
    try {
        r = lastProxy->SendSms(Login, Password, SmsWersjaApi, Number, Text, QString(), QString(), QString(), QString(),
                               QString());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // No answer of the gateway is a refusal of our own making, logged like any other.
        r.result.execution_status = QStringLiteral("failed");
        r.result.fail_code = -2;
        r.result.fail_description = QString::fromUtf8(e.what());
    }
    FailCode = r.result.fail_code;
    FailDescription = r.result.fail_description;
    if (r.result.fail_code == 0 && r.result.execution_status == QLatin1String("success")) {
        if (r.sms.isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Bramka SMS potwierdziła wysyłkę, ale nie podała numeru SMS."), QStringLiteral("\r\n"),
                               Number});
        SmsId = r.sms.first().id;
        appendLogLine({Login, Number, r.result.execution_status, QString::number(SmsId), logField(Text),
                       DateTimeToISO(1, Now()), r.sms.first().expire_at});
        return true;
    }
    appendLogLine({Login, Number, logField(r.result.execution_status), QString::number(r.result.fail_code),
                   logField(r.result.fail_description)});
    return false;
}

bool WyslijSMSZapisanymiKodami(const QString& Number, const QString& Text, int& SmsId, QString& FailDescription,
                               QString& Status, int& FailCode)
{
    const TKodySMS kody = KodySMS();
    if (kody.Login.isEmpty() || kody.Haslo.isEmpty()) {
        SmsId = 0;
        FailCode = -1;
        Status = QStringLiteral("failed");
        FailDescription = QStringLiteral("Brak prawidłowego loginu i hasła!");
        return false;
    }
    const bool ok = WyslijSMS(kody.Login, kody.Haslo, Number, FailDescription, FailCode, SmsId, Text);
    Status = ok ? QStringLiteral("success") : QStringLiteral("failed");
    return ok;
}

// ---- the log ----

QString PlikLoguSMS(const QDate& Day)
{
    return CommonDataFolder() + Day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".sms.tiponi");
}

TWierszSMS WierszLoguSMS(const QString& Line)
{
    const QStringList f = Line.split(QLatin1Char('\t'));
    auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    TWierszSMS w;
    w.Numer = field(1);
    if (field(2) == QLatin1String("success")) {
        w.Status = QStringLiteral("OK");
        w.Tresc = field(4);
        w.Id = field(3);
    } else {
        // A refused line has five fields: the fail code and the gateway's description.
        w.Status = field(3);
        w.Tresc = QStringLiteral("*** ") + field(4);
    }
    return w;
}

QList<TWierszSMS> WierszeLoguSMS(const QDate& Day)
{
    QList<TWierszSMS> out;
    const QString file = PlikLoguSMS(Day);
    if (!QFileInfo::exists(file))
        return out;
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        throw Exception(probe.errorString() + QStringLiteral("\r\n") + file);
    probe.close();
    for (const QString& line : LoadTextReplace(file).split(QStringLiteral("\r\n")))
        if (!line.isEmpty())
            out << WierszLoguSMS(line);
    return out;
}

/*
 * Sends SMS through a SOAP gateway, asks it about sent and received ones, and keeps a text log for
 * each day. A call goes from SoapSoapPort through Koperta, which builds the envelope, and wyslij,
 * which posts it, to a Czytaj method that turns the answer into a record or raises. SendSms
 * answers are read in one pass over the stream; the other calls first build a tree of elements.
 * WyslijSMS sits above this and writes both accepted and refused sends to the log that
 * WierszeLoguSMS reads back, so both sides must agree on the order of fields. The gateway address
 * and the sealed login and password come from the registry and must be set before a send.
 */
#include "mail/Smeskom.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxDaty.h"
#include "core/woxGraniceXML.h"
#include "core/woxFileInfo.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "mail/woxChilkat.h"
#include "platform/Registry.h"
#include "platform/Secrets.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Holds the values Adres, Login and Haslo; the address is stored as plain text, the other two
// sealed.
const QString smsKey = QStringLiteral("Software\\Tiponi\\SMS");
const QString soapEnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString soapEncNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");

// The port of the latest WyslijSMS. Each send replaces it, so a pointer from BiezacaBramkaSMS is
// good only until the next one.
std::unique_ptr<SoapSoapPort> lastProxy;

QString readSmsValue(const QString& name)
{
    // A missing value and an empty one both come back as an empty text, and callers treat either
    // as not set.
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
    // The log keeps one SMS a line with tabs between fields. A tab or line break inside a text
    // would shift the fields WierszLoguSMS picks by position, or split the record in two.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

// A log that cannot be written shows the file library's own message and stops nothing: the
// gateway has already taken the SMS, and reporting it as not sent would have it sent again.
void appendLogLine(const QStringList& fields)
{
    // the day of the program's clock: the window shows the log of the day its bar names
    AppendTextLine(PlikLoguSMS(DateTimeToQDate(Date())), fields.join(QLatin1Char('\t')));
}

} // namespace

// ---- SOAP ----

QByteArray SoapSoapPort::Koperta(const QString& Operation, const QList<QPair<QString, QString>>& Params)
{
    // Every pair becomes a text parameter, so numbers passed this way are declared as strings.
    QList<TParametrSoap> typed;
    for (const auto& p : Params)
        typed << TParametrSoap::tekst(p.first, p.second);
    return Koperta(Operation, typed);
}

// Builds the envelope in the RPC style of SOAP 1.1: Envelope, Body, the operation, then one typed
// element for each parameter, in the order of the list. The XML writer escapes the texts, so
// callers pass them raw.
QByteArray SoapSoapPort::Koperta(const QString& Operation, const QList<TParametrSoap>& Params)
{
    const QString xsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Declared before the first element, so they all land on Envelope. The prefixes xsd and
    // SOAP-ENC also occur inside attribute values such as "xsd:int", which the writer does not
    // look into, so they have to be declared by hand under exactly these names.
    w.writeNamespace(soapEnvNs, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    w.writeNamespace(xsiNs, QStringLiteral("xsi"));
    w.writeNamespace(soapEncNs, QStringLiteral("SOAP-ENC"));
    w.writeStartElement(soapEnvNs, QStringLiteral("Envelope"));
    w.writeStartElement(soapEnvNs, QStringLiteral("Body"));
    w.writeAttribute(soapEnvNs, QStringLiteral("encodingStyle"), soapEncNs);
    // Body is already open here, so this prefix is declared on Body and is in force for the
    // operation element inside it.
    w.writeNamespace(SmsNamespace, QStringLiteral("NS1"));
    w.writeStartElement(SmsNamespace, Operation);
    for (const TParametrSoap& p : Params) {
        // Parameter names carry no namespace, unlike the operation around them.
        w.writeStartElement(p.Nazwa);
        switch (p.Typ) {
        case TParametrSoap::Liczby:
            w.writeAttribute(xsiNs, QStringLiteral("type"), QStringLiteral("SOAP-ENC:Array"));
            // The array states its length up front: two numbers give "xsd:int[2]" followed by two
            // item elements, and an empty list gives "xsd:int[0]" with none.
            w.writeAttribute(soapEncNs, QStringLiteral("arrayType"), QStringLiteral("xsd:int[%1]").arg(p.Tablica.size()));
            for (qint32 v : p.Tablica) {
                w.writeStartElement(QStringLiteral("item"));
                w.writeAttribute(xsiNs, QStringLiteral("type"), QStringLiteral("xsd:int"));
                w.writeCharacters(QString::number(v));
                w.writeEndElement();
            }
            break;
        case TParametrSoap::Liczba:
        case TParametrSoap::TakNie:
        case TParametrSoap::Tekst:
            w.writeAttribute(xsiNs, QStringLiteral("type"),
                             p.Typ == TParametrSoap::Liczba   ? QStringLiteral("xsd:int")
                             : p.Typ == TParametrSoap::TakNie ? QStringLiteral("xsd:boolean")
                                                              : QStringLiteral("xsd:string"));
            w.writeCharacters(p.Wartosc);
            break;
        }
        w.writeEndElement();
    }
    // Closes the operation, Body and Envelope, in that order.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Reads the answer in one pass, matching local names so that the prefixes the gateway chooses do
// not matter. The flags inResult and inSms tell which part an element belongs to, because names
// such as id or item mean something only inside theirs.
TSendSmsResult SoapSoapPort::CzytajSendSmsResult(const QByteArray& Xml)
{
    TSendSmsResult r;
    // The limits are checked on the raw bytes before the parser sees them; a non-empty text is the
    // reason for refusing.
    if (const QString powod = PrzekroczoneGraniceXML(Xml); !powod.isEmpty())
        throw Exception(QStringLiteral("Bramka SMS zwróciła nieczytelną odpowiedź: ") + powod);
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
                // haveResult stays set to the end and proves that the answer held a result;
                // inResult is true only between its tags.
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
            // readElementText has already consumed the end tags of the simple fields, so only
            // containers arrive here. An item is added when it closes: its start clears current,
            // its id and expire_at fill it, and its end appends it.
            if (name == QLatin1String("result"))
                inResult = false;
            else if (name == QLatin1String("sms"))
                inSms = false;
            else if (inSms && name == QLatin1String("item"))
                r.sms << current;
        }
    }
    // The fault comes first, since such an answer usually has no result and would otherwise be
    // reported as unreadable, losing the gateway's reason.
    if (!fault.isEmpty())
        throw Exception(QStringLiteral("Bramka SMS zgłosiła błąd: ") + fault);
    // A document that breaks off is refused even if its result was already read.
    if (x.hasError() || !haveResult)
        throw Exception(QStringLiteral("Bramka SMS zwróciła nieczytelną odpowiedź."));
    return r;
}

// Wraps the pairs as text parameters and hands them to the typed form, so there is one place that
// talks to the network.
QByteArray SoapSoapPort::wyslij(const QString& Operation, const QList<QPair<QString, QString>>& Params)
{
    QList<TParametrSoap> typed;
    for (const auto& p : Params)
        typed << TParametrSoap::tekst(p.first, p.second);
    return wyslij(Operation, typed);
}

// Posts one operation and returns the body of the answer as UTF-8 bytes for the Czytaj methods. It
// does not judge the content; a fault is recognised by the reader.
QByteArray SoapSoapPort::wyslij(const QString& Operation, const QList<TParametrSoap>& Params)
{
    TChilkatRequest req;
    req.Verb = QStringLiteral("POST");
    req.Url = address_;
    req.Body = Koperta(Operation, Params);
    req.ContentType = QStringLiteral("text/xml; charset=\"UTF-8\"");
    // The header's value is sent within double quotes, as SOAP 1.1 has it.
    req.Headers << qMakePair(QStringLiteral("SOAPAction"), QString(QLatin1Char('"') + SoapAction(Operation) + QLatin1Char('"')));
    TServerFileStamp a;
    TWoxChilkat::Wykonaj(req, QString(), a);
    // A fault comes with status 500 and still carries its reason in the body.
    if (!a.Ok && a.Status != 500)
        throw Exception(a.Blad.isEmpty() ? a.Tresc : a.Blad);
    // Reached with a good answer or with status 500. Any other failure has raised above, with the
    // transport's message or, when that is empty, with the body.
    return a.Tresc.toUtf8();
}

TSendSmsResult SoapSoapPort::SendSms(const QString& login, const QString& password, const QString& version,
                                     const QString& msisdn, const QString& body, const QString& expire_at,
                                     const QString& sender, const QString& sms_type, const QString& send_after,
                                     const QString& user_id)
{
    // All ten parameters are sent even when empty: an unused one such as send_after goes out as an
    // empty element instead of being left out.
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

namespace {

// The answer as a tree of elements by local name; texts of leaves only. Built without
// recursion, and refused beyond a depth no answer of the gateway reaches.
struct SoapWezel {
    QString nazwa;
    QString tekst;
    std::vector<SoapWezel> dzieci;

    // Looks at direct children only and returns the first of that name. The pointer leads into
    // this node's vector, so it holds only while the tree is alive and unchanged.
    const SoapWezel* dziecko(QLatin1String n) const
    {
        for (const SoapWezel& d : dzieci)
            if (d.nazwa == n)
                return &d;
        return nullptr;
    }
    // A missing child and an empty one both give an empty text.
    QString tekstDziecka(QLatin1String n) const
    {
        const SoapWezel* d = dziecko(n);
        return d ? d->tekst : QString();
    }
    // Text that is not a number, or is missing, gives 0.
    qint32 liczbaDziecka(QLatin1String n) const { return tekstDziecka(n).trimmed().toInt(); }
    // Takes "true" in any letter case or "1", the two XML Schema spellings of yes; a missing field
    // is false.
    bool takNieDziecka(QLatin1String n) const
    {
        const QString t = tekstDziecka(n).trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
    }
};

// The stack also holds the nameless root, so an element at level 64 finds 64 entries and passes,
// while one at level 65 finds 65 and is refused.
constexpr int soapMaksGlebokosc = 64;

// Builds the tree under a nameless root, with a stack of pointers to the elements still open.
// Raises when the text exceeds the limits, nests too deep or is not well-formed.
SoapWezel soapDrzewo(const QByteArray& xml)
{
    SoapWezel korzen;
    std::vector<SoapWezel*> stos{&korzen};
    if (const QString powod = PrzekroczoneGraniceXML(xml); !powod.isEmpty())
        throw Exception(QStringLiteral("Bramka SMS zwróciła nieczytelną odpowiedź: ") + powod);
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (int(stos.size()) > soapMaksGlebokosc)
                throw Exception(QStringLiteral("Bramka SMS zwróciła nieczytelną odpowiedź."));
            SoapWezel* rodzic = stos.back();
            // Adding a child may move its earlier siblings in memory. That does no harm here: they
            // are closed and off the stack, and the open ancestors live in other vectors.
            rodzic->dzieci.push_back(SoapWezel{x.name().toString(), QString(), {}});
            stos.push_back(&rodzic->dzieci.back());
        } else if (x.isCharacters() && stos.size() > 1) {
            // Appended, not assigned, since the parser may deliver one text in several pieces.
            stos.back()->tekst += x.text();
        } else if (x.isEndElement() && stos.size() > 1) {
            // The size check keeps the root on the stack, so back() has something to return.
            stos.pop_back();
        }
    }
    if (x.hasError())
        throw Exception(QStringLiteral("Bramka SMS zwróciła nieczytelną odpowiedź."));
    return korzen;
}

// The first element of the name in document order, or nullptr.
const SoapWezel* soapZnajdz(const SoapWezel& w, QLatin1String nazwa)
{
    // A stack of its own instead of recursion.
    std::vector<const SoapWezel*> doSprawdzenia{&w};
    while (!doSprawdzenia.empty()) {
        const SoapWezel* biezacy = doSprawdzenia.back();
        doSprawdzenia.pop_back();
        if (biezacy->nazwa == nazwa)
            return biezacy;
        // Children are pushed last to first, so the first is taken next and its whole subtree is
        // searched before its sibling: with children a and b, b is pushed, then a, and a comes off
        // first.
        for (auto it = biezacy->dzieci.rbegin(); it != biezacy->dzieci.rend(); ++it)
            doSprawdzenia.push_back(&*it);
    }
    return nullptr;
}

// The element that carries the call's "result": the answer's return value. A fault raises with
// its reason; an answer without a result raises as unreadable.
const SoapWezel& soapWynik(const SoapWezel& drzewo, TApiResult& result)
{
    // A fault is looked for in the whole tree before any result, and an empty reason is replaced
    // by a general one.
    if (const SoapWezel* fault = soapZnajdz(drzewo, QLatin1String("Fault"))) {
        const QString powod = fault->tekstDziecka(QLatin1String("faultstring"));
        throw Exception(QStringLiteral("Bramka SMS zgłosiła błąd: ") + (powod.isEmpty() ? QStringLiteral("błąd SOAP") : powod));
    }
    // Searches in document order for an element with a direct child named result. That parent is
    // returned, not the result itself, because the array fields stand beside the result.
    std::vector<const SoapWezel*> doSprawdzenia{&drzewo};
    while (!doSprawdzenia.empty()) {
        const SoapWezel* biezacy = doSprawdzenia.back();
        doSprawdzenia.pop_back();
        if (const SoapWezel* r = biezacy->dziecko(QLatin1String("result"))) {
            result.execution_status = r->tekstDziecka(QLatin1String("execution_status"));
            result.fail_code = r->liczbaDziecka(QLatin1String("fail_code"));
            result.fail_description = r->tekstDziecka(QLatin1String("fail_description"));
            // The reference points into drzewo, so the caller must keep the tree in a variable for
            // as long as it reads from it.
            return *biezacy;
        }
        for (auto it = biezacy->dzieci.rbegin(); it != biezacy->dzieci.rend(); ++it)
            doSprawdzenia.push_back(&*it);
    }
    throw Exception(QStringLiteral("Bramka SMS zwróciła nieczytelną odpowiedź."));
}

// The items of an array field, each read by the given reader.
template <class T, class F>
QList<T> soapTablica(const SoapWezel& zwrot, QLatin1String pole, F czytaj)
{
    // A missing field gives an empty list. Each child counts as an item, whatever its name.
    QList<T> out;
    if (const SoapWezel* t = zwrot.dziecko(pole))
        for (const SoapWezel& item : t->dzieci)
            out << czytaj(item);
    return out;
}

} // namespace

TSmsStatusResult SoapSoapPort::CzytajSmsStatusResult(const QByteArray& Xml)
{
    // Kept in a local variable because zwrot refers into it. The three readers that follow work
    // the same way.
    const SoapWezel drzewo = soapDrzewo(Xml);
    TSmsStatusResult r;
    const SoapWezel& zwrot = soapWynik(drzewo, r.result);
    // The fail_code of a single SMS stays text, unlike the one in the result, so an empty one can
    // be told from "0"; StatusSMS relies on that.
    r.sms_status = soapTablica<TSmsStatus>(zwrot, QLatin1String("sms_status"), [](const SoapWezel& i) {
        return TSmsStatus{i.liczbaDziecka(QLatin1String("id")), i.tekstDziecka(QLatin1String("status")),
                          i.tekstDziecka(QLatin1String("sent_at")), i.tekstDziecka(QLatin1String("delivered_at")),
                          i.tekstDziecka(QLatin1String("fail_code")), i.tekstDziecka(QLatin1String("user_id"))};
    });
    return r;
}

TReceiveSmsResult SoapSoapPort::CzytajReceiveSmsResult(const QByteArray& Xml)
{
    const SoapWezel drzewo = soapDrzewo(Xml);
    TReceiveSmsResult r;
    const SoapWezel& zwrot = soapWynik(drzewo, r.result);
    // Both flags are taken as the gateway states them and are not compared with the length of the
    // list.
    r.contain_sms = zwrot.takNieDziecka(QLatin1String("contain_sms"));
    r.has_more = zwrot.takNieDziecka(QLatin1String("has_more"));
    r.receive_sms = soapTablica<TReceivedSms>(zwrot, QLatin1String("receive_sms"), [](const SoapWezel& i) {
        return TReceivedSms{i.liczbaDziecka(QLatin1String("id")), i.tekstDziecka(QLatin1String("msisdn")),
                            i.tekstDziecka(QLatin1String("body")), i.tekstDziecka(QLatin1String("inserted_at")),
                            i.tekstDziecka(QLatin1String("received_at")), i.tekstDziecka(QLatin1String("marked_at"))};
    });
    return r;
}

TRevokeSmsResult SoapSoapPort::CzytajRevokeSmsResult(const QByteArray& Xml)
{
    const SoapWezel drzewo = soapDrzewo(Xml);
    TRevokeSmsResult r;
    const SoapWezel& zwrot = soapWynik(drzewo, r.result);
    // Each item pairs an id with its own revoke_status, so one call can end differently for
    // different SMS.
    r.revoke_sms = soapTablica<TRevokeSms>(zwrot, QLatin1String("revoke_sms"), [](const SoapWezel& i) {
        return TRevokeSms{i.liczbaDziecka(QLatin1String("id")), i.tekstDziecka(QLatin1String("revoke_status"))};
    });
    return r;
}

TMarkReadResult SoapSoapPort::CzytajMarkReadResult(const QByteArray& Xml)
{
    const SoapWezel drzewo = soapDrzewo(Xml);
    TMarkReadResult r;
    const SoapWezel& zwrot = soapWynik(drzewo, r.result);
    r.mark_read = soapTablica<TMarkRead>(zwrot, QLatin1String("mark_read"), [](const SoapWezel& i) {
        return TMarkRead{i.liczbaDziecka(QLatin1String("id")), i.tekstDziecka(QLatin1String("marked_at"))};
    });
    return r;
}

namespace {

QList<TParametrSoap> soapPoczatek(const QString& login, const QString& password, const QString& version)
{
    // The three parameters that open each of the calls below; the callers append their own after
    // them, and Koperta keeps that order.
    return {TParametrSoap::tekst(QStringLiteral("login"), login), TParametrSoap::tekst(QStringLiteral("password"), password),
            TParametrSoap::tekst(QStringLiteral("version"), version)};
}

} // namespace

TSmsStatusResult SoapSoapPort::SmsStatus(const QString& login, const QString& password, const QString& version,
                                         const TIntegerArray& id)
{
    // One request can ask about many SMS, as the ids travel as a single array parameter.
    return CzytajSmsStatusResult(wyslij(QStringLiteral("SmsStatus"), soapPoczatek(login, password, version)
                                                                         << TParametrSoap::liczby(QStringLiteral("id"), id)));
}

TReceiveSmsResult SoapSoapPort::ReceiveSms(const QString& login, const QString& password, const QString& version,
                                           const QString& type, const QString& start_time, const QString& stop_time,
                                           qint32 after_id, bool mark)
{
    // after_id and mark go as typed parameters, a number and a yes or no, while the times are
    // passed on as text exactly as the caller gave them.
    return CzytajReceiveSmsResult(wyslij(QStringLiteral("ReceiveSms"),
                                         soapPoczatek(login, password, version)
                                             << TParametrSoap::tekst(QStringLiteral("type"), type)
                                             << TParametrSoap::tekst(QStringLiteral("start_time"), start_time)
                                             << TParametrSoap::tekst(QStringLiteral("stop_time"), stop_time)
                                             << TParametrSoap::liczba(QStringLiteral("after_id"), after_id)
                                             << TParametrSoap::takNie(QStringLiteral("mark"), mark)));
}

TRevokeSmsResult SoapSoapPort::RevokeSms(const QString& login, const QString& password, const QString& version,
                                         const TIntegerArray& id)
{
    // A normal return does not mean that the SMS were revoked: the caller has to look at the
    // result and at each item.
    return CzytajRevokeSmsResult(wyslij(QStringLiteral("RevokeSms"), soapPoczatek(login, password, version)
                                                                         << TParametrSoap::liczby(QStringLiteral("id"), id)));
}

TMarkReadResult SoapSoapPort::MarkRead(const QString& login, const QString& password, const QString& version,
                                       const TIntegerArray& id)
{
    return CzytajMarkReadResult(wyslij(QStringLiteral("MarkRead"), soapPoczatek(login, password, version)
                                                                       << TParametrSoap::liczby(QStringLiteral("id"), id)));
}

// ---- settings ----

QString AdresBramkiSMS()
{
    // Trimmed on reading as well as on writing, so a value put into the registry by hand with
    // spaces around it still works.
    return readSmsValue(QStringLiteral("Adres")).trimmed();
}

void UstawAdresBramkiSMS(const QString& Address)
{
    writeSmsValue(QStringLiteral("Adres"), Address.trimmed());
}

// Makes a port for the given address, or for the saved one when none is given. An address passed
// in is used as it stands, without a path being added.
std::unique_ptr<SoapSoapPort> BramkaSMS(bool UseWsdl, const QString& Address)
{
    QString address = Address;
    if (address.isEmpty()) {
        QString base = AdresBramkiSMS();
        // The message raises, so the code below has a base address to work with.
        if (base.isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Nie ustawiono adresu bramki SMS."), QStringLiteral("\r\n"),
                               QStringLiteral("Przejdź do ustawień SMS w menu Opcje.")});
        // Removes all closing slashes, so the path joins with exactly one: "host//" becomes
        // "host/soap/api".
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        address = base + (UseWsdl ? QStringLiteral("/soap/wsdl") : QStringLiteral("/soap/api"));
    }
    return std::make_unique<SoapSoapPort>(address);
}

SoapSoapPort* BiezacaBramkaSMS()
{
    // Null until the first WyslijSMS reaches the gateway step. The port stays owned here, so the
    // caller must not delete it.
    return lastProxy.get();
}

TKodySMS KodySMS()
{
    // Either field may come back empty, when it was not set or cannot be unsealed; callers require
    // both.
    return TKodySMS{unsealed(readSmsValue(QStringLiteral("Login"))), unsealed(readSmsValue(QStringLiteral("Haslo")))};
}

void ZapiszKodySMS(const QString& Login, const QString& Haslo)
{
    // An empty code is stored as an empty text and not sealed, which is how unsealed recognises
    // one that is not set.
    writeSmsValue(QStringLiteral("Login"), Login.isEmpty() ? QString() : platform::Secrets::seal(Login));
    writeSmsValue(QStringLiteral("Haslo"), Haslo.isEmpty() ? QString() : platform::Secrets::seal(Haslo));
}

// ---- sending ----

bool JestNumeremKomorkowymSMS(const QString& Number)
{
    // The registered check decides alone when there is one; the rule below serves only without it.
    if (UslugiIdentyfikatorow.JestNumeremKomorkowym)
        return UslugiIdentyfikatorow.JestNumeremKomorkowym(Number);
    // Without the registers' check: nine to fifteen digits, an optional leading "+".
    QString s = Number.trimmed();
    // The plus sign does not count towards the length: "+" with eleven digits passes, eight digits
    // fail, and so does a number with spaces inside.
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    if (s.size() < 9 || s.size() > 15)
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// Sends one SMS and logs the outcome. True means the gateway took it and gave an id. False means a
// refusal, a failed connection or unusable arguments. It raises on an abort, when no gateway
// address is set, and when the gateway confirms without giving an id.
bool WyslijSMS(const QString& Login, const QString& Password, const QString& Number, QString& FailDescription,
               int& FailCode, int& SmsId, const QString& Text)
{
    // Cleared first, so no old id survives a failure. With unusable arguments FailCode and
    // FailDescription keep the caller's values and nothing is logged, so callers set or check them
    // beforehand.
    SmsId = 0;
    if (Login.isEmpty() || Password.isEmpty() || !JestNumeremKomorkowymSMS(Number))
        return false;
    // Outside the try on purpose of its effect: a missing gateway address stops the caller with
    // its message and is not logged as a refused SMS.
    lastProxy = BramkaSMS(false);
    TSendSmsResult r;
    try {
        r = lastProxy->SendSms(Login, Password, SmsWersjaApi, Number, Text, QString(), QString(), QString(), QString(),
                               QString());
    } catch (const EAbort&) {
        // An abort passes through unchanged; the general handler below would otherwise be free to
        // turn it into a refusal with code -2.
        throw;
    } catch (const std::exception& e) {
        // No answer of the gateway is a refusal of our own making, logged like any other.
        r.result.execution_status = QStringLiteral("failed");
        // Set by the program, not by the gateway; -1 is used in the same way by
        // WyslijSMSZapisanymiKodami for missing codes.
        r.result.fail_code = -2;
        r.result.fail_description = QString::fromUtf8(e.what());
    }
    FailCode = r.result.fail_code;
    FailDescription = r.result.fail_description;
    // Both conditions are needed: a fail_code that is missing or not a number is read as 0, so the
    // code alone would not prove success.
    if (r.result.fail_code == 0 && r.result.execution_status == QLatin1String("success")) {
        if (r.sms.isEmpty()) {
            // the gateway took the text (and may charge for it): the log keeps it, so the user
            // does not send a second, paid copy blindly
            appendLogLine({Login, Number, r.result.execution_status, QStringLiteral("0"), logField(Text), DateTimeToISO(1, Now()),
                           QString()});
            MsgErrorAbortJoin({QStringLiteral("Bramka SMS potwierdziła wysyłkę, ale nie podała numeru SMS."), QStringLiteral("\r\n"),
                               Number, QStringLiteral("\r\n"),
                               QStringLiteral("Wiadomość mogła zostać wysłana. Sprawdź to, zanim wyślesz ją ponownie.")});
        }
        // Only the first SMS of the answer is reported and logged, even if the answer lists more.
        SmsId = r.sms.first().id;
        // Seven fields: login, number, status, id, text, time and expiry. WierszLoguSMS finds the
        // number, status, id and text at positions 1 to 4, so new fields belong at the end.
        appendLogLine({Login, Number, r.result.execution_status, QString::number(SmsId), logField(Text),
                       DateTimeToISO(1, Now()), r.sms.first().expire_at});
        return true;
    }
    // A refusal has the fail code where an accepted line has the id, and the description where it
    // has the text. The status is cleaned too, because here it can be whatever the gateway sent.
    appendLogLine({Login, Number, logField(r.result.execution_status), QString::number(r.result.fail_code),
                   logField(r.result.fail_description)});
    return false;
}

bool WyslijSMSZapisanymiKodami(const QString& Number, const QString& Text, int& SmsId, QString& FailDescription,
                               QString& Status, int& FailCode)
{
    const TKodySMS kody = KodySMS();
    // WyslijSMS would refuse empty codes without saying why, so the case is handled here and all
    // four outputs are filled.
    if (kody.Login.isEmpty() || kody.Haslo.isEmpty()) {
        SmsId = 0;
        FailCode = -1;
        Status = QStringLiteral("failed");
        FailDescription = QStringLiteral("Brak prawidłowego loginu i hasła!");
        return false;
    }
    const bool ok = WyslijSMS(kody.Login, kody.Haslo, Number, FailDescription, FailCode, SmsId, Text);
    // Derived from the return value, so the caller sees one of two words and not the gateway's own
    // status.
    Status = ok ? QStringLiteral("success") : QStringLiteral("failed");
    return ok;
}

// ---- the log ----

QString PlikLoguSMS(const QDate& Day)
{
    // One file a day, named year first, so the files sort by date.
    return CommonDataFolder() + Day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".sms.tiponi");
}

TWierszSMS WierszLoguSMS(const QString& Line)
{
    const QStringList f = Line.split(QLatin1Char('\t'));
    // A field beyond the end of a short or damaged line reads as empty instead of going out of
    // range.
    auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    TWierszSMS w;
    w.Numer = field(1);
    // The status decides how fields 3 and 4 are read. A refused line with code 12 and the
    // description "limit" gives Status "12" and Tresc "*** limit", and its Id stays empty.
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
    // No file means that no SMS was logged that day, which is not an error.
    if (!QFileInfo::exists(file))
        return out;
    // Opened only to find out whether it can be read, so that a locked or forbidden file raises
    // with the system's reason and its path instead of passing for a day without SMS.
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        throw Exception(probe.errorString() + QStringLiteral("\r\n") + file);
    probe.close();
    // The break after the last line leaves an empty piece at the end of the split, which is
    // skipped.
    for (const QString& line : LoadTextReplace(file).split(QStringLiteral("\r\n")))
        if (!line.isEmpty())
            out << WierszLoguSMS(line);
    return out;
}

// ---- the SMS window ----

TDlugoscSMS DlugoscSMS(const QString& Text)
{
    // A text of exactly the limit still belongs to the smaller class. The length is counted in
    // UTF-16 units, so an emoji counts as two.
    if (Text.size() <= SmsDlugoscJednego)
        return TDlugoscSMS::Jeden;
    return Text.size() <= SmsDlugoscMaks ? TDlugoscSMS::Kilka : TDlugoscSMS::ZaDluga;
}

// Runs the whole sending dialogue: codes, question, checks, sending, message. False comes back
// only when the user declines to send several SMS; a cancelled question and a failed send both
// return true, and errors found before sending raise.
bool WyslijSMSOkna(const std::function<bool(QString& Numer, QString& Tresc)>& Zapytaj)
{
    const QString crlf = QStringLiteral("\r\n");
    const TKodySMS kody = KodySMS();
    // Checked before the question is shown, so the user does not write a text that cannot be sent.
    if (kody.Login.isEmpty() || kody.Haslo.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Ustaw najpierw kody do usługi SMS."), crlf,
                           QStringLiteral("Przejdź do ustawień w menu Plik")});
    QString numer, tresc;
    if (!Zapytaj || !Zapytaj(numer, tresc))
        return true;
    // Trimmed before the check, so the number that was checked is the very one sent, logged and
    // shown.
    numer = numer.trimmed();
    if (!JestNumeremKomorkowymSMS(numer))
        MsgErrorAbortJoin({QStringLiteral("Numer"), numer, QStringLiteral("nie jest prawidłowym numerem komórkowym!")});
    switch (DlugoscSMS(tresc)) {
    case TDlugoscSMS::ZaDluga:
        // Raises, so control does not run on into the next case.
        MsgErrorAbortJoin({QStringLiteral("Treść przekracza 459 znaków!")});
    case TDlugoscSMS::Kilka:
        if (!MsgAskJoin({QStringLiteral("Treść przekracza 160 znaków. Czy wysłać wiadomość?"), crlf,
                         QStringLiteral("Zostanie wysłanych kilka SMS.")}))
            return false;
        break;
    case TDlugoscSMS::Jeden:
        break;
    }
    QString powod;
    // Set to zero because WyslijSMS leaves the code alone when it refuses its arguments.
    int kod = 0, id = 0;
    if (WyslijSMS(kody.Login, kody.Haslo, numer, powod, kod, id, tresc))
        MsgInfoJoin({QStringLiteral("SMS wysłany poprawnie."), crlf, numer, crlf, QString(QStringLiteral("ID: ") + QString::number(id))});
    else
        MsgErrorJoin({QStringLiteral("Nie udało się wysłać SMS."), crlf, numer, crlf,
                      QString(QString::number(kod) + QStringLiteral(" · ") + powod)});
    return true;
}

// Asks the gateway about one SMS and returns a sentence to show. A refusal by the gateway and an
// unknown id come back as text too, while missing codes, a failed connection and an unreadable
// answer raise.
QString StatusSMS(int SmsId)
{
    const TKodySMS kody = KodySMS();
    if (kody.Login.isEmpty() || kody.Haslo.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Ustaw najpierw kody do usługi SMS."), QStringLiteral("\r\n"),
                           QStringLiteral("Przejdź do ustawień w menu Plik")});
    // Uses a port of its own that lives for this one call, so the one BiezacaBramkaSMS returns
    // stays as it was.
    const TSmsStatusResult r = BramkaSMS(false)->SmsStatus(kody.Login, kody.Haslo, SmsWersjaApi, {SmsId});
    if (r.result.fail_code != 0 || r.result.execution_status != QLatin1String("success"))
        return QStringLiteral("Bramka SMS odmówiła: ") + QString::number(r.result.fail_code) + QStringLiteral(" · ") +
               r.result.fail_description;
    // The answer is searched for the id asked about and not taken by position; details the gateway
    // left empty are passed on as empty texts.
    for (const TSmsStatus& s : r.sms_status)
        if (s.id == SmsId)
            return JoinScalarValues({QString(QStringLiteral("SMS ") + QString::number(s.id) + QLatin1Char(':')), s.status,
                                     s.sent_at.isEmpty() ? QString() : QString(QStringLiteral("wysłany ") + s.sent_at),
                                     s.delivered_at.isEmpty() ? QString() : QString(QStringLiteral("doręczony ") + s.delivered_at),
                                     s.fail_code.isEmpty() ? QString() : QString(QStringLiteral("kod błędu ") + s.fail_code)});
    return QStringLiteral("Bramka SMS nie zna SMS o ID ") + QString::number(SmsId) + QLatin1Char('.');
}

QString PlikEksportuSMS(const QDate& Day)
{
    // The name depends on the day alone, so a second export of the same day gets the same file
    // name.
    return WithTrailingBackslash(DesktopFolder()) + QStringLiteral("sms-") + DateTimeText(0, QDateToDateTime(Day)) + QStringLiteral(".csv");
}

bool ZapiszEksportSMS(const QStringList& Lines, const QString& File)
{
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failed export
    // leaves an earlier file untouched.
    QSaveFile f(File);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& l : Lines)
        bytes += l.toUtf8() + "\r\n";
    // A short write skips the commit, and the temporary file is then discarded when f goes out of
    // scope.
    return f.write(bytes) == bytes.size() && f.commit();
}

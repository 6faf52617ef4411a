/*
 * Starts a Python SOAP server on a free local port, points the gateway client at it and lets tests
 * look at the traffic. SetUp hands the peer the path of a JSON-lines file and requests() reads
 * that file back; header(), parameters() and typedParameters() then take one request apart. A
 * fixture that fixes the program's clock has to do so before calling SetUp, because the day's SMS
 * log deleted there is chosen by dzien().
 */
#pragma once
// The SMS gateway's local SOAP peer (tests/mail/data/soap_peer.py) for the gateway client and
// the SMS window: the requests it saw, their SOAPAction and the operation's parameters.
#include "MailFixtures.h"
#include "ScriptedMessages.h"
#include "core/WoxFiles.h"
#include "mail/Smeskom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <ostream>

// The gateway's SOAP peer, the requests it saw, and codes stored for the user.
class SmsGateway : public ::testing::Test {
public:
    // One parameter of a call as it went on the wire: its xsi:type and text, or, for an array,
    // its arrayType and the items' types and texts.
    struct ParametrSoap {
        QString nazwa, typ, tekst, typTablicy;
        QStringList elementy, typyElementow;
        bool operator==(const ParametrSoap&) const = default;
    };

protected:
    // GTEST_SKIP and ASSERT_TRUE return from this function alone: a derived SetUp that calls it
    // goes on with its next statement, although gtest then leaves the test body out.
    void SetUp() override
    {
        if (mailtest::python().isEmpty())
            GTEST_SKIP() << "python3 is not installed: no local SOAP peer";
        log = testenv::makeDir(QStringLiteral("soap")) + QStringLiteral("/requests.jsonl");
        // requests() reads the whole file, so lines left from an earlier test would be counted as
        // this one's traffic.
        QFile::remove(log);
        port = testpeer::freeTcpPort();
        ASSERT_TRUE(peer.start(mailtest::python(), {mailtest::dataFile(QStringLiteral("soap_peer.py")), QString::number(port), log},
                               port))
            << peer.output().toStdString();
        UstawAdresBramkiSMS(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        ScriptedMessages::instance().clear();
        QFile::remove(PlikLoguSMS(dzien()));
    }

    // Reads the file anew on each call, so a list taken before a send does not show it. A file
    // that cannot be opened gives an empty list, the same as no traffic.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }
    static QString header(const QJsonObject& request, const QString& name)
    {
        for (const auto& h : request.value(QStringLiteral("headers")).toArray())
            if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return h.toArray().at(1).toString();
        return QString();
    }
    // The operation's element and its parameters (local names in order, texts).
    static QList<QPair<QString, QString>> parameters(const QString& body, QString& operation)
    {
        QList<QPair<QString, QString>> out;
        QXmlStreamReader x(body);
        // depth counts the open elements and operationDepth stays -1 until the operation is met:
        // with Envelope at 1, Body at 2 and the operation at 3, its parameters are the elements at
        // 4.
        int depth = 0, operationDepth = -1;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                ++depth;
                if (operationDepth < 0 && x.namespaceUri() == QLatin1String("urn:ActionWebService")) {
                    operation = x.name().toString();
                    operationDepth = depth;
                } else if (operationDepth > 0 && depth == operationDepth + 1) {
                    const QString name = x.name().toString();
                    out << qMakePair(name, x.readElementText());
                    // readElementText() has already consumed the end tag, so the branch below
                    // never lowers depth for it; without this step the second parameter would be
                    // counted at 5 instead of 4 and be missed.
                    --depth;
                }
            } else if (x.isEndElement()) {
                --depth;
            }
        }
        return out;
    }
    // An array parameter has child elements, on which the readElementText() of parameters() would
    // stop with an error. Here the parameter is left open and its items are visited one by one.
    static QList<ParametrSoap> typedParameters(const QString& body, QString& operation)
    {
        const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
        const QString enc = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
        QList<ParametrSoap> out;
        QXmlStreamReader x(body);
        int depth = 0, operationDepth = -1;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                ++depth;
                if (operationDepth < 0 && x.namespaceUri() == QLatin1String("urn:ActionWebService")) {
                    operation = x.name().toString();
                    operationDepth = depth;
                } else if (operationDepth > 0 && depth == operationDepth + 1) {
                    ParametrSoap p;
                    p.nazwa = x.name().toString();
                    p.typ = x.attributes().value(xsi, QStringLiteral("type")).toString();
                    p.typTablicy = x.attributes().value(enc, QStringLiteral("arrayType")).toString();
                    out << p;
                } else if (operationDepth > 0 && depth == operationDepth + 2 && !out.isEmpty()) {
                    // The attribute is read first, since readElementText() moves the reader off
                    // the start tag.
                    out.last().typyElementow << x.attributes().value(xsi, QStringLiteral("type")).toString();
                    out.last().elementy << x.readElementText();
                    --depth;
                }
            } else if (x.isCharacters() && operationDepth > 0 && depth == operationDepth + 1 && !out.isEmpty()) {
                // Text can arrive in several pieces, hence the appending. Blanks between array
                // items land here too, as depth is then back at the parameter's level.
                out.last().tekst += x.text();
            } else if (x.isEndElement()) {
                --depth;
            }
        }
        return out;
    }

    // The day of the program's clock: the log's file and the window's bar follow it.
    static QDate dzien() { return DateTimeToQDate(Date()); }
    QStringList logLines() const
    {
        return LoadTextReplace(PlikLoguSMS(dzien())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    testpeer::LocalProcess peer;
    quint16 port = 0;
    QString log;
};


inline void PrintTo(const SmsGateway::ParametrSoap& p, std::ostream* os)
{
    *os << p.nazwa.toStdString() << " [" << p.typ.toStdString() << "] " << p.tekst.toStdString() << " "
        << p.typTablicy.toStdString() << " {" << p.elementy.join(QLatin1Char(',')).toStdString() << "} {"
        << p.typyElementow.join(QLatin1Char(',')).toStdString() << "}";
}

#pragma once
// The KSeF area's own stand-in on 127.0.0.1 for the month's end-to-end runs: a throw-away
// authority the program trusts, every environment pointed at it, answers from a script; the
// metadata rows and pages as KSeF writes them, and the query dialog answered as a user does.

#include "MailPeers.h"
#include "OdpowiedziOkien.h"

#include "MiesiacKsiegowegoFixture.h"

#include "KsefPeer.h"
#include "LocalPeer.h"
#include "TestEnv.h"

#include "core/woxKonwersje.h"
#include "core/woxTypes.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"
#include "mail/woxChilkat.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace zastepcaksef {

// The metadata query dialog of the KSeF start page answered as a user does: the last month up
// to now, confirmed with "Pobierz dane z KSEF".
inline OdpowiedziOkien::Krok zakresZapytania()
{
    return [](QWidget* w) {
        auto* d = qobject_cast<TePobierzMetadaneFakturKSEF*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        const QDateTime teraz = DateTimeToQDateTime(Now());
        d->eDataOd->setDateTime(teraz.addDays(-30));
        d->eDataDo->setDateTime(teraz);
        d->bPobierzClick();
    };
}

// The KSeF stand-in of the KSeF client's tests with a throw-away authority the program trusts,
// every environment's base address pointed at it; it answers from a script it is given.
struct ZastepcaKSEF {
    mailtest::TestCa ca;
    testpeer::LocalProcess peer;
    QString dir;
    quint16 port = 0;

    bool start()
    {
        if (!ca.make(QStringLiteral("ksef-ca")))
            return false;
        dir = testenv::makeDir(QStringLiteral("ksef-peer"));
        port = testpeer::freeTcpPort();
        if (!peer.start(mailtest::python(),
                        {QStringLiteral(WOX_SOURCE_DIR "/tests/ksef/client/data/ksef_peer.py"), QString::number(port),
                         QStringLiteral(WOX_TEST_REFERENCE "/ksef-api/open-api.json"), dir, ca.serverCert, ca.serverKey},
                        port))
            return false;
        ChilkatCaFile = ca.caCert;
        wlacz();
        return true;
    }
    void wlacz() const
    {
        for (int e = srPROD; e <= srTEST; ++e)
            TNawigacjaKSEF::UstawAdresBazowy(e, QStringLiteral("https://127.0.0.1:%1/v2/").arg(port));
    }
    // Every environment pointed at a port nobody listens on: KSeF is out of reach.
    static void wylacz()
    {
        const quint16 zamkniety = testpeer::freeTcpPort();
        for (int e = srPROD; e <= srTEST; ++e)
            TNawigacjaKSEF::UstawAdresBazowy(e, QStringLiteral("https://127.0.0.1:%1/v2/").arg(zamkniety));
    }
    ~ZastepcaKSEF()
    {
        // a request the official API description refuses fails the test that made it
        QFile naruszenia(dir + QStringLiteral("/violations.jsonl"));
        if (!dir.isEmpty() && naruszenia.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "requests outside the API description:\n" << naruszenia.readAll().toStdString();
        ChilkatCaFile.clear();
        for (int e = srPROD; e <= srTEST; ++e)
            TNawigacjaKSEF::UstawAdresBazowy(e, QString());
        peer.stop();
    }
    void skrypt(const QJsonObject& s) const
    {
        QFile f(dir + QStringLiteral("/script.json"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(s).toJson());
    }
    QStringList sciezki() const
    {
        QStringList out;
        QFile f(dir + QStringLiteral("/requests.jsonl"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object().value(QStringLiteral("method")).toString() + u' ' +
                               QJsonDocument::fromJson(line).object().value(QStringLiteral("path")).toString();
        return out;
    }
};

inline QJsonObject odpowiedz(const QJsonValue& body, const QJsonArray& headers = {})
{
    return QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), body}, {QStringLiteral("headers"), headers}};
}

inline QString iso(TDateTime t) { return DateTimeToQDateTime(t).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }
inline QString dzienISO(TDateTime t) { return DateTimeToQDateTime(t).toString(QStringLiteral("yyyy-MM-dd")); }
inline double kwota(Currency c) { return double(Grosze(c)) / 100.0; }

// One metadata row as KSeF's answer writes it.
inline QJsonObject wierszMetadanych(const QString& numerKSEF, const QString& numerFa, TDateTime wystawiona, TDateTime wyslana,
                             const QString& sprzedawca, const QString& nazwaSprzedawcy, const QString& nabywca,
                             const QString& nazwaNabywcy, double netto, double vat, double brutto, const QString& waluta,
                             const QString& typ)
{
    return QJsonObject{
        {QStringLiteral("ksefNumber"), numerKSEF},
        {QStringLiteral("invoiceNumber"), numerFa},
        {QStringLiteral("issueDate"), dzienISO(wystawiona)},
        {QStringLiteral("invoicingDate"), iso(wyslana)},
        {QStringLiteral("acquisitionDate"), iso(wyslana + 2.0 / 1440)},
        {QStringLiteral("permanentStorageDate"), iso(wyslana + 3.0 / 1440)},
        {QStringLiteral("seller"), QJsonObject{{QStringLiteral("nip"), sprzedawca}, {QStringLiteral("name"), nazwaSprzedawcy}}},
        {QStringLiteral("buyer"),
         QJsonObject{{QStringLiteral("identifier"), QJsonObject{{QStringLiteral("type"), QStringLiteral("Nip")}, {QStringLiteral("value"), nabywca}}},
                     {QStringLiteral("name"), nazwaNabywcy}}},
        {QStringLiteral("netAmount"), netto},
        {QStringLiteral("vatAmount"), vat},
        {QStringLiteral("grossAmount"), brutto},
        {QStringLiteral("currency"), waluta},
        {QStringLiteral("invoicingMode"), QStringLiteral("Online")},
        {QStringLiteral("invoiceType"), typ},
        {QStringLiteral("formCode"), QJsonObject{{QStringLiteral("systemCode"), QStringLiteral("FA (3)")},
                                                 {QStringLiteral("schemaVersion"), QStringLiteral("1-0E")},
                                                 {QStringLiteral("value"), QStringLiteral("FA")}}}};
}

inline QJsonObject stronaMetadanych(const QJsonArray& wiersze)
{
    return QJsonObject{{QStringLiteral("hasMore"), false}, {QStringLiteral("isTruncated"), false}, {QStringLiteral("invoices"), wiersze}};
}

// The login itself (the certificate's signed request) is not driven: the profile holds the
// tokens as a production login on the day given leaves them, valid to the month's end.
inline void zalogowanyProfil(TProfilKSEF& profil, int dzien, const QString& znak)
{
    TStatusPolaczeniaProfiluKSEF s;
    s.acc = QStringLiteral("dostep-") + znak;
    s.accGen = Now();
    s.accDo = EncodeDateTime(2026, 6, 30, 23);
    s.ref = QStringLiteral("odswiezajacy-") + znak;
    s.refGen = Now();
    s.refDo = EncodeDateTime(2026, 7, 31);
    s.refNumber = ksefpeer::kLoginRef;
    profil.ZapiszZalogowanie(srPROD, QStringLiteral("202606%1-CR-1111111111-2222222222-33").arg(dzien, 2, 10, QLatin1Char('0')),
                             QStringLiteral("10.1.2.3"), s);
}

} // namespace zastepcaksef

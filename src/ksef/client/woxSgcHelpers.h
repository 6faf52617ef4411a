#pragma once
// Questions the KSeF windows ask about a certificate file (OpenSSL underneath): which NIP or
// PESEL its subject carries, which KSeF environment issued it, whether it is the login
// (digital signature) or the offline (non-repudiation) certificate, whether it is valid now,
// and whether its key file opens with the password given.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <memory>

struct TwoxCertOK {
    bool OK = false;
    QString Opis;
    QString Blad;
    QString NIP;
    QString PESEL;
    QString InnyIdentyfikator;
    QString Identyfikator;
    quint8 Srodowisko = 0;
    quint8 Rodzaj = 0;   // 0 none, 1 login (digitalSignature), 2 offline (nonRepudiation only)
};

// The outcome of a signature check: Wynik 0 passed, 1 failed, 2 indeterminate, 3 certificate
// expired, 4 certificate revoked, 5 time-stamp invalid.
struct TwoxPodpisOK {
    bool OK = false;
    QString OpisOK;
    QString Szczegoly;
    QString Raport;
    quint8 Wynik = 0;
    QString Blad;
};

// A parsed X.509 certificate: the fields the helper reads.
struct TsgcX509Certificate {
    QString SerialNumber;
    QString Issuer, Subject;
    TDateTime ValidFrom = 0, ValidTo = 0;   // local time
    QString SubjectCN, SubjectO, SubjectOU, SubjectC, SubjectSerialNumber;
    QString IssuerCN, IssuerO;
    QStringList SubjectAltNames;
    bool DigitalSignature = false;
    bool NonRepudiation = false;

    bool IsValid(TDateTime Moment) const { return ValidFrom <= Moment && Moment <= ValidTo; }
    bool IsExpired() const;
    bool SelfSigned() const { return !Issuer.isEmpty() && Issuer == Subject; }
    // Reads a PEM (or DER) certificate file; raises with a Polish message when it cannot.
    static TsgcX509Certificate FromFile(const QString& FileName);
    // Reads one DER certificate that fills the bytes given; raises when they are none.
    static TsgcX509Certificate FromDer(const QByteArray& Der);
};

class TsgcX509CertificateHelper {
public:
    static QString NIPCertyfikatu(const TsgcX509Certificate* Cert);
    static QString PESELCertyfikatu(const TsgcX509Certificate* Cert);
    static bool JestDlaSrodowiska(const TsgcX509Certificate* Cert, int Srodowisko);
    static quint8 SrodowiskoCertyfikatu(const TsgcX509Certificate* Cert);
    static QString OpisIdentyfikatora(const TwoxCertOK& Wynik);
    static bool LinieOpisu(const TsgcX509Certificate* Cert, QStringList& Linie);
    // Kind: 0 any, 1 login, 2 offline. With a key file and a password the key must open
    // with that password and belong to the certificate.
    static TwoxCertOK SprawdzCertyfikat(const QString& PlikCertyfikatu, const QString& PlikKlucza, const QString& Haslo,
                                        int Rodzaj);
    static TwoxCertOK SprawdzPlikCertyfikatu(const QString& PlikCertyfikatu, int Rodzaj);
    // Verifies the enveloped XAdES signature of a signed XML text (an empty text: OK False,
    // no texts).
    static TwoxPodpisOK SprawdzPodpis(const QString& PodpisanyXML);
    // The memo text of a check: identifier, description and the verdict (the windows colour it).
    static QString TekstWynikuSprawdzenia(const TwoxCertOK& Wynik);
};

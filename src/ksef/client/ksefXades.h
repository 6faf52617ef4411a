#pragma once
// Enveloped XAdES-BES signatures of the KSeF login request and their local check (xmlsec over
// OpenSSL). The signature sits inside the root element and covers the whole document and its
// signed properties (signing time and the digest of the signer's certificate); the certificate
// travels in KeyInfo, outside what is signed.
#include "core/woxTypes.h"

#include <QByteArray>
#include <QString>

struct TWeryfikacjaXAdES {
    int Kod = 1;        // 0 valid, 1 invalid, 2 indeterminate, 3 certificate expired
    QString Kroki;      // what was checked, one line per step
    QString Raport;     // the outcome in one or two lines
};

// The XML text signed with the certificate file and its private key (PEM, opened with the
// password). Raises with a Polish message when the key does not open, does not belong to the
// certificate or signing fails.
QString PodpiszXAdES(const QString& Xml, const QString& PlikCertyfikatu, const QString& PlikKlucza, const QString& Haslo);
// The same with the certificate (PEM or DER) and the private key (PEM) already read.
QString PodpiszXAdESDanymi(const QString& Xml, const QByteArray& Certyfikat, const QByteArray& KluczPEM, const QString& Haslo);

// Checks an enveloped signature against the certificate carried in it: the signature value,
// both references (the whole document and the signed properties) and that the signed
// properties name this very certificate. Moment decides expiry (local time).
TWeryfikacjaXAdES SprawdzXAdES(const QString& Xml, TDateTime Moment);

#pragma once
// The electronic signature test: the certificates the user keeps as files (PKCS#12 containers
// and PEM certificates with their keys) in the identity's certificate folder, a sample JPK
// upload-initiation document signed with one of them as an enveloped XAdES signature, written
// beside the file to sign and verified again. A PKCS#12 password is asked for each signing and
// lives only for it.
#include "core/woxTypes.h"

#include <QList>
#include <QString>

struct TPodpisCertyfikat {
    bool Usable = false;    // false: nothing selected
    QString Text1;          // the holder (subject's common name, else the whole subject)
    QString Text2;          // the issuer's common name
    QString Text3;          // the holder's organisation or e-mail
    TDateTime ValidFrom = 0, ValidTo = 0;   // 0: not readable before the password is given
    QString Text4;          // the whole subject
    QString Text5;          // the serial number (hex)
    bool ForClientAuth = false;
    bool Purpose2 = false;  // code signing
    bool ForEmail = false;
    bool ForServer = false;
    bool ForTimeStamping = false;
    int KeyUsage = 0;       // the first byte of the key-usage bits (0x80 digital signature)
    QString Text6;          // the file's name
    // The file holding the certificate: the stand-in for the store's certificate object.
    QString Certificate;
    bool PKCS12 = false;    // a container that opens with a password
};
using TPodpisCertyfikaty = QList<TPodpisCertyfikat>;

// The identity's certificate folder.
QString FolderCertyfikatow();
// The certificates of the folder's *.p12, *.pfx, *.pem and *.crt files that are valid at Moment
// (a container whose certificate needs the password is listed with its file name).
TPodpisCertyfikaty CertyfikatyFolderu(const QString& Folder, TDateTime Moment);
// A list line: holder, issuer, "wygasa …", purposes, joined by " · ".
QString LiniaCertyfikatu(const TPodpisCertyfikat& C);
// The selection's label: "-" without one, else holder, organisation, key usages, file, dates.
QString OpisCertyfikatu(const TPodpisCertyfikat& C);

// A PKCS#12 container, or a PEM certificate whose key is encrypted: signing asks the password.
bool CertyfikatWymagaHasla(const TPodpisCertyfikat& C);

// The sample document to sign (root InitUpload).
QString ProbkaInitUpload();
// The document to sign: the file read as XML (an empty name or an unreadable file gives an empty
// one), its root renamed InitUpload and the sample's attributes and contents set over it, each
// at its path (the first child of that name, made when missing).
QString DokumentDoPodpisu(const QString& PlikDoPodpisania);

struct TWynikPodpisu {
    QString Xml;               // the signed document
    bool Zapisany = false;     // written to the signed file's name
    QString BladZapisu;        // why it was not written (a name was given)
    bool Zweryfikowany = false;
    int Kod = 1;               // the verifier's code (0 valid)
    QString Raport;            // the verifier's outcome and steps
};
// Signs DokumentDoPodpisu(PlikDoPodpisania) with the certificate (its PKCS#12 or PEM key opened
// with Haslo), writes it to PlikPodpisany (UTF-8, no byte-order mark) when named, and verifies it
// again. Stops with "Nie wybrano certyfikatu!" without a usable one and with the reason when the
// key does not open.
TWynikPodpisu PodpiszProbke(const TPodpisCertyfikat& C, const QString& Haslo, const QString& PlikPodpisany,
                            const QString& PlikDoPodpisania = QString());

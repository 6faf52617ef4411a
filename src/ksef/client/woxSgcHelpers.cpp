/*
 * Reads X.509 certificates with OpenSSL and turns them into plain fields, Polish descriptions and
 * verdicts. A file goes through certCzytaj and raw DER through FromDer; both end in certZX509,
 * which copies everything out, so no OpenSSL object outlives the call. SprawdzCertyfikat builds on
 * this: it loads the certificate, tries the key if it can, describes the result and checks the
 * dates, turning a raised Exception into a result with OK false. SprawdzPodpis does the same
 * around the XAdES check. The OpenSSL error queue is shared by the whole thread, so the readers
 * clear it before they return or raise.
 */
#include "ksef/client/woxSgcHelpers.h"

#include "ksef/client/ksefXades.h"

#include "core/woxDaty.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "registers/algoPodatkowe.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

const QString certCrlf = QStringLiteral("\r\n");

// These deleters let unique_ptr release the OpenSSL objects on every way out, including the
// exceptions raised halfway through a check.
struct CertBioDel {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct CertX509Del {
    void operator()(X509* x) const { X509_free(x); }
};
struct CertKeyDel {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

QString certNazwa(const X509_NAME* n)
{
    if (!n)
        return QString();
    std::unique_ptr<BIO, CertBioDel> b(BIO_new(BIO_s_mem()));
    // Without ESC_MSB the bytes above 127 stay as UTF-8, so Polish letters come out as letters and
    // not as escaped hex codes.
    X509_NAME_print_ex(b.get(), n, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long len = BIO_get_mem_data(b.get(), &data);
    // The text belongs to the BIO and dies with it, so it is copied here; the length is passed
    // because the data has no closing zero.
    return QString::fromUtf8(data, len);
}

QString certPole(const X509_NAME* n, int nid)
{
    if (!n)
        return QString();
    // Starts before the first entry (-1) and takes the first match; if the name repeats the field,
    // later values are not read.
    const int i = X509_NAME_get_index_by_NID(n, nid, -1);
    if (i < 0)
        return QString();
    const ASN1_STRING* s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(n, i));
    unsigned char* utf8 = nullptr;
    const int len = ASN1_STRING_to_UTF8(&utf8, s);
    if (len < 0)
        return QString();
    // OpenSSL allocated this buffer, so it is copied and then released with OPENSSL_free, not with
    // free or delete.
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(utf8), len);
    OPENSSL_free(utf8);
    return t;
}

TDateTime certCzas(const ASN1_TIME* t)
{
    struct tm tm {};
    // An absent or unreadable time becomes 0, which IsExpired takes as no end date, while IsValid
    // fails on a ValidTo of 0.
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return 0;
    // struct tm counts years from 1900 and months from 0: tm_year 125 with tm_mon 0 is January
    // 2025. Certificate times are UTC and are turned into local time to be comparable with Now().
    const QDateTime utc(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                        Qt::UTC);
    return QDateTimeToDateTime(utc.toLocalTime());
}

QString certBladOpenSSL()
{
    // Takes the oldest queued error, the one nearest the cause, and drops the rest so that they do
    // not show up in a later message.
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e)
        return QString();
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

std::unique_ptr<X509, CertX509Del> certCzytaj(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać pliku certyfikatu: ") + plik);
    // At most 1 MB (1 << 20 bytes) is read, so a wrongly chosen huge file is not loaded whole.
    const QByteArray dane = f.read(1 << 20);
    std::unique_ptr<BIO, CertBioDel> b(BIO_new_mem_buf(dane.constData(), int(dane.size())));
    // PEM is tried first. Text that is no PEM gives null here, and the same bytes are then read as
    // DER.
    std::unique_ptr<X509, CertX509Del> x(PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr));
    if (!x) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(dane.constData());
        x.reset(d2i_X509(nullptr, &p, long(dane.size())));
    }
    // A DER file leaves the error of the failed PEM attempt in the queue; left there,
    // certBladOpenSSL would report it later as the reason a key did not open.
    ERR_clear_error();
    if (!x)
        throw Exception(QStringLiteral("Plik nie zawiera certyfikatu X.509: ") + plik);
    return x;
}

// Password callback for the PEM reader: u is the QByteArray given along with it. The result is the
// number of bytes copied, with no closing zero, and a password longer than the buffer is cut to
// size.
int certHaslo(char* buf, int size, int, void* u)
{
    const QByteArray& h = *static_cast<const QByteArray*>(u);
    const int n = qMin(size, int(h.size()));
    memcpy(buf, h.constData(), size_t(n));
    return n;
}

TsgcX509Certificate certZX509(X509* x)
{
    TsgcX509Certificate c;
    // The get0 and get_..._name results still belong to x and must not be freed here; the BIGNUM
    // and its hex text are new objects and must be.
    if (const ASN1_INTEGER* sn = X509_get0_serialNumber(x)) {
        BIGNUM* bn = ASN1_INTEGER_to_BN(sn, nullptr);
        char* hex = BN_bn2hex(bn);
        c.SerialNumber = QString::fromLatin1(hex);
        OPENSSL_free(hex);
        BN_free(bn);
    }
    const X509_NAME* s = X509_get_subject_name(x);
    const X509_NAME* i = X509_get_issuer_name(x);
    c.Subject = certNazwa(s);
    c.Issuer = certNazwa(i);
    c.SubjectCN = certPole(s, NID_commonName);
    c.SubjectO = certPole(s, NID_organizationName);
    c.SubjectOU = certPole(s, NID_organizationalUnitName);
    c.SubjectC = certPole(s, NID_countryName);
    c.SubjectSerialNumber = certPole(s, NID_serialNumber);
    c.IssuerCN = certPole(i, NID_commonName);
    c.IssuerO = certPole(i, NID_organizationName);
    c.ValidFrom = certCzas(X509_get0_notBefore(x));
    c.ValidTo = certCzas(X509_get0_notAfter(x));
    const uint32_t ku = X509_get_key_usage(x);
    // UINT32_MAX means the certificate has no key usage extension. All its bits are set, so
    // without this test such a certificate would count as fit for both purposes.
    if (ku != UINT32_MAX) {
        c.DigitalSignature = ku & KU_DIGITAL_SIGNATURE;
        c.NonRepudiation = ku & KU_NON_REPUDIATION;
    }
    if (auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x, NID_subject_alt_name, nullptr, nullptr))) {
        for (int k = 0; k < sk_GENERAL_NAME_num(names); ++k) {
            const GENERAL_NAME* g = sk_GENERAL_NAME_value(names, k);
            // Only these three kinds keep their value as an IA5 string in the union; reading d.ia5
            // for another kind would take a different structure for a string.
            if (g->type == GEN_EMAIL || g->type == GEN_DNS || g->type == GEN_URI)
                c.SubjectAltNames << QString::fromUtf8(reinterpret_cast<const char*>(ASN1_STRING_get0_data(g->d.ia5)),
                                                       ASN1_STRING_length(g->d.ia5));
        }
        GENERAL_NAMES_free(names);
    }
    ERR_clear_error();
    return c;
}

// Size, date and age of a file, for the messages of a failed check.
QString certOpisPliku(const QString& plik)
{
    const QFileInfo fi(plik);
    const TDateTime data = QDateTimeToDateTime(fi.lastModified());
    // Dates count in days, so the difference is the file's age; the cast drops the fraction, and
    // 2.9 days reads as 2.
    return JoinScalarValues({fi.fileName(), QString(QString::number(fi.size()) + QStringLiteral(" B")),
                             FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), data),
                             QString(QStringLiteral("(") + QString::number(qint64(double(Now()) - data)) + QStringLiteral(" dni)"))});
}

bool certRowne(const QString& a, const QString& b) { return a == b || a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

bool TsgcX509Certificate::IsExpired() const { return ValidTo != 0 && Now() > ValidTo; }

TsgcX509Certificate TsgcX509Certificate::FromFile(const QString& FileName)
{
    auto x = certCzytaj(FileName);
    return certZX509(x.get());
}

TsgcX509Certificate TsgcX509Certificate::FromDer(const QByteArray& Der)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(Der.constData());
    const unsigned char* koniec = p + Der.size();
    // d2i_X509 moves p past what it parsed, which is what the comparison with koniec relies on:
    // one extra byte after the certificate leaves p one short of it and raises. Empty input skips
    // the parser and raises as well.
    std::unique_ptr<X509, CertX509Del> x(Der.isEmpty() ? nullptr : d2i_X509(nullptr, &p, long(Der.size())));
    ERR_clear_error();
    // trailing bytes are not part of the certificate: such data is something else
    if (!x || p != koniec)
        throw Exception(QStringLiteral("Dane nie są certyfikatem X.509."));
    return certZX509(x.get());
}

QString TsgcX509CertificateHelper::NIPCertyfikatu(const TsgcX509Certificate* Cert)
{
    if (!Cert)
        return QString();
    const QString sn = Cert->SubjectSerialNumber;
    // The prefix is followed by one separator, whatever it is, so five letters make mid(6) and
    // three make mid(4): "TINPL-1234567890" gives "1234567890". The number is not checked here;
    // OpisIdentyfikatora does that.
    if (sn.startsWith(QLatin1String("TINPL"), Qt::CaseInsensitive))
        return sn.mid(6);
    if (sn.startsWith(QLatin1String("NIP"), Qt::CaseInsensitive))
        return sn.mid(4);
    return QString();
}

QString TsgcX509CertificateHelper::PESELCertyfikatu(const TsgcX509Certificate* Cert)
{
    if (!Cert)
        return QString();
    const QString sn = Cert->SubjectSerialNumber;
    // Both prefixes have five letters, so one mid(6) drops either of them together with the
    // separator.
    if (sn.startsWith(QLatin1String("PNOPL"), Qt::CaseInsensitive) || sn.startsWith(QLatin1String("PESEL"), Qt::CaseInsensitive))
        return sn.mid(6);
    return QString();
}

bool TsgcX509CertificateHelper::JestDlaSrodowiska(const TsgcX509Certificate* Cert, int Srodowisko)
{
    if (!Cert)
        return false;
    if (Srodowisko == 1)
        return certRowne(Cert->IssuerCN, QStringLiteral("CCK KSeF"));
    // Environments 2 and 3 share one issuer, so a certificate that passes for one passes for the
    // other.
    if (Srodowisko == 2 || Srodowisko == 3)
        return certRowne(Cert->IssuerCN, QStringLiteral("TEST CCK KSeF"));
    return false;
}

quint8 TsgcX509CertificateHelper::SrodowiskoCertyfikatu(const TsgcX509Certificate* Cert)
{
    if (JestDlaSrodowiska(Cert, 1))
        return 1;
    // The result is 1, 2 or 0, not 3, because the issuer does not tell 2 from 3. To ask about
    // environment 3, call JestDlaSrodowiska.
    return JestDlaSrodowiska(Cert, 2) ? 2 : 0;
}

// The first identifier found wins: NIP, then PESEL, then the raw subject serial number. One that
// fails its check is still shown, with a note after it.
QString TsgcX509CertificateHelper::OpisIdentyfikatora(const TwoxCertOK& Wynik)
{
    if (!Wynik.NIP.isEmpty())
        return JoinScalarValues({QStringLiteral("NIP:"), Wynik.NIP, SprawdzNIP(Wynik.NIP) ? QString() : QStringLiteral("- nieprawidłowy!")});
    if (!Wynik.PESEL.isEmpty())
        return JoinScalarValues({QStringLiteral("PESEL"), Wynik.PESEL, SprawdzPESEL(Wynik.PESEL) ? QString() : QStringLiteral("- nieprawidłowy!")});
    if (!Wynik.InnyIdentyfikator.isEmpty())
        return JoinScalarValues({QStringLiteral("nierozpoznany identyfikator:"), Wynik.InnyIdentyfikator});
    return QString();
}

// Without a certificate the list is left empty and the result is still true, so callers should
// look at the list.
bool TsgcX509CertificateHelper::LinieOpisu(const TsgcX509Certificate* Cert, QStringList& Linie)
{
    Linie.clear();
    if (!Cert)
        return true;
    const TsgcX509Certificate& c = *Cert;
    Linie << JoinScalarValues({QStringLiteral("wydany przez:"), c.IssuerO, certCrlf, c.IssuerCN, certCrlf, QStringLiteral("dla:"),
                               c.SubjectCN, c.SubjectO, c.SubjectOU.isEmpty() ? QString() : QString(QStringLiteral("(") + c.SubjectOU + QStringLiteral(")")),
                               c.SubjectC, certCrlf, c.SubjectSerialNumber});
    Linie << c.SubjectAltNames;
    const TDateTime dzis = double(qint64(Now()));
    QStringList uwagi;
    if (!c.IsValid(dzis))
        uwagi << QStringLiteral("*** teraz nieważny!");
    if (c.IsExpired())
        uwagi << QStringLiteral("*** wygasł!");
    if (c.SelfSigned())
        uwagi << QStringLiteral("*** samopodpisany!");
    Linie << JoinScalarValues({QStringLiteral("ważny od"), FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), c.ValidFrom), QStringLiteral("do"),
                               FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), c.ValidTo),
                               uwagi.isEmpty() ? QString() : QString(QStringLiteral("(") + uwagi.join(QLatin1Char(' ')) + QStringLiteral(")"))});
    const quint8 sr = SrodowiskoCertyfikatu(Cert);
    // Only a KSeF issuer gets the lines that name an environment and a use; for other certificates
    // the key usage is stated without promising that KSeF accepts it.
    if (sr == 1 || sr == 2) {
        const QString n = sr == 1 ? QStringLiteral("PROD") : QStringLiteral("DEMO");
        Linie << QStringLiteral("certyfikat dla środowiska ") + n;
        if (c.DigitalSignature)
            Linie << QStringLiteral("- podpis cyfrowy - do logowania w KSEF ") + n;
        if (c.NonRepudiation)
            Linie << QStringLiteral("- potwierdzenie tożsamości - do podpisywania faktur offline");
    } else {
        if (c.DigitalSignature)
            Linie << QStringLiteral("- podpis cyfrowy");
        if (c.NonRepudiation)
            Linie << QStringLiteral("- potwierdzenie tożsamości");
    }
    const QString sn = QStringLiteral("SN: ") + c.SerialNumber;
    if (!Linie.contains(sn))
        Linie << sn;
    return true;
}

TwoxCertOK TsgcX509CertificateHelper::SprawdzCertyfikat(const QString& PlikCertyfikatu, const QString& PlikKlucza,
                                                        const QString& Haslo, int Rodzaj)
{
    TwoxCertOK w;
    try {
        auto x = certCzytaj(PlikCertyfikatu);
        // The key is tried only when both its file and a password are given. Otherwise this part
        // is skipped without an error, so OK then says nothing about the key.
        if (!PlikKlucza.isEmpty() && !Haslo.isEmpty()) {
            QFile f(PlikKlucza);
            if (!f.open(QIODevice::ReadOnly))
                throw Exception(QStringLiteral("Nie można odczytać pliku klucza prywatnego."));
            const QByteArray dane = f.read(1 << 20);
            QByteArray haslo = Haslo.toUtf8();
            std::unique_ptr<BIO, CertBioDel> b(BIO_new_mem_buf(dane.constData(), int(dane.size())));
            std::unique_ptr<EVP_PKEY, CertKeyDel> k(PEM_read_bio_PrivateKey(b.get(), nullptr, &certHaslo, &haslo));
            // The UTF-8 copy of the password is overwritten once the key has been read, before
            // anything below can raise; the caller's QString is left as it was.
            haslo.fill('\0');
            if (!k) {
                const QString e = certBladOpenSSL();
                throw Exception(JoinScalarValues({QStringLiteral("Nie udało się otworzyć klucza prywatnego."), e}));
            }
            // The password may open a perfectly good key of another certificate; this compares the
            // public parts of the two.
            if (X509_check_private_key(x.get(), k.get()) != 1) {
                ERR_clear_error();
                throw Exception(QStringLiteral("Klucz prywatny nie pasuje do certyfikatu."));
            }
        }
        const TsgcX509Certificate c = certZX509(x.get());
        QStringList linie;
        LinieOpisu(&c, linie);
        w.Opis = linie.join(certCrlf);
        // Digital signature comes first: a certificate with both usages is kind 1, and kind 2
        // means non-repudiation alone.
        w.Rodzaj = c.DigitalSignature ? 1 : (c.NonRepudiation ? 2 : 0);
        w.PESEL = PESELCertyfikatu(&c);
        w.NIP = NIPCertyfikatu(&c);
        if (w.NIP.isEmpty() && w.PESEL.isEmpty())
            w.InnyIdentyfikator = c.SubjectSerialNumber;
        w.Identyfikator = OpisIdentyfikatora(w);
        w.Srodowisko = SrodowiskoCertyfikatu(&c);
        // The dates are checked last on purpose: an expired certificate comes back with its
        // description, identifier and environment filled in, and only OK and Blad tell of the
        // failure. A failure at the file or the key leaves those fields empty.
        if (!c.IsValid(Now()) || c.IsExpired())
            throw Exception(QStringLiteral("Certyfikat nie jest teraz ważny."));
    } catch (const Exception& e) {
        // With all three inputs present the message adds that the password may not match; with one
        // missing that hint is left out.
        const bool wszystko = !Haslo.isEmpty() && !PlikCertyfikatu.isEmpty() && !PlikKlucza.isEmpty();
        w.OK = false;
        w.Blad = JoinScalarValues({QStringLiteral("Certyfikat nie jest OK."), certCrlf, QStringLiteral("plik certyfikatu:"),
                                   QFileInfo(PlikCertyfikatu).isFile() ? certOpisPliku(PlikCertyfikatu) : QString(), certCrlf,
                                   QStringLiteral("plik klucza prywatnego:"),
                                   QFileInfo(PlikKlucza).isFile() ? certOpisPliku(PlikKlucza) : QString(), certCrlf,
                                   QStringLiteral("hasło:"), Haslo.isEmpty() ? QStringLiteral("- nie podano!") : QStringLiteral("- podano"),
                                   wszystko ? QStringLiteral("- całkiem możliwe, że nie pasuje,") : QString(), certCrlf, e.Message()});
        return w;
    }
    // A certificate of another kind than asked gives OK false with an empty Blad: kind 2 checked
    // with Rodzaj 1, for example. Callers should test OK, not Blad.
    w.OK = Rodzaj == 0 || Rodzaj == w.Rodzaj;
    return w;
}

TwoxCertOK TsgcX509CertificateHelper::SprawdzPlikCertyfikatu(const QString& PlikCertyfikatu, int Rodzaj)
{
    // Empty key and password make SprawdzCertyfikat skip the key, leaving the certificate's dates
    // and kind to decide.
    return SprawdzCertyfikat(PlikCertyfikatu, QString(), QString(), Rodzaj);
}

// Read OK first: for an empty text or a raised error Wynik can still be 0, the number that
// otherwise means passed.
TwoxPodpisOK TsgcX509CertificateHelper::SprawdzPodpis(const QString& PodpisanyXML)
{
    TwoxPodpisOK w;
    if (PodpisanyXML.isEmpty())
        return w;
    try {
        const TWeryfikacjaXAdES v = SprawdzXAdES(PodpisanyXML, Now());
        w.Wynik = quint8(v.Kod);
        w.Szczegoly = v.Kroki;
        w.Raport = v.Raport;
        w.OK = v.Kod == 0;
        switch (v.Kod) {
        case 0: w.OpisOK = QStringLiteral("Podpis jest OK."); break;
        case 1: w.Blad = QStringLiteral("Podpis jest nieprawidłowy."); break;
        case 3: w.Blad = QStringLiteral("Użyto certyfikatu, który już wygasł."); break;
        case 4: w.Blad = QStringLiteral("Użyto certyfikatu, który został unieważniony."); break;
        case 5: w.Blad = QStringLiteral("Nie ma poprawnego znacznika czasu w podpisie."); break;
        // Code 2, an indeterminate check, ends here together with unknown codes.
        default: w.Blad = QStringLiteral("Nieokreślony błąd."); break;
        }
    } catch (const Exception& e) {
        w.OK = false;
        w.Blad = e.Message();
    }
    return w;
}

QString TsgcX509CertificateHelper::TekstWynikuSprawdzenia(const TwoxCertOK& Wynik)
{
    return JoinScalarValues({Wynik.Identyfikator, certCrlf, Wynik.Opis, certCrlf,
                             Wynik.OK ? QStringLiteral("Certyfikat jest w porządku.") : QStringLiteral("*** certyfikat NIE JEST OK.")});
}

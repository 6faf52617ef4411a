#pragma once
// The result lists of four KSeF list operations, read from a logged answer: logins (7),
// sending sessions (19), certificates (56) and tokens (58), with their summaries.
#include "core/woxTypes.h"
#include "ksef/client/ksefNawigacje.h"

// Reading of path=value lines shared by the lists.
class TLinieKSEF {
public:
    explicit TLinieKSEF(const QStringList& Linie);
    QString Tekst(const QString& Sciezka) const { return w_.value(Sciezka); }
    int Liczba(const QString& Sciezka) const { return w_.value(Sciezka).toInt(); }
    TDateTime Data(const QString& Sciezka) const;
    bool TakNie(const QString& Sciezka) const;
    // The positions of a list's items that the answer holds (each with a line of its own or
    // below it), ascending. A list is as long as what arrived, never what its count line or
    // its highest position says, so a 30-byte answer cannot ask for millions of rows.
    QList<int> Pozycje(const QString& Lista) const { return pozycje_.value(Lista); }

private:
    QHash<QString, QString> w_;
    QHash<QString, QList<int>> pozycje_;
};

class TWynikSesji : public T_WynikKSEF {
    WOX_CLASS(TWynikSesji, T_WynikKSEF)
public:
    using T_WynikKSEF::T_WynikKSEF;
    QString referenceNumber, statusOpis;
    int statusKod = 0, totalInvoiceCount = 0, successfulInvoiceCount = 0, failedInvoiceCount = 0;
    TDateTime dateCreated = 0, dateUpdated = 0, validUntil = 0;
    TIndeks* BuildIndeks() override;
};

class TWynikiSesji : public T_WynikiKSEF {
public:
    bool Online = false;
    bool Wsadowe = false;
    void WczytajOdpowiedz(const QStringList& Linie) override;
    void Podsumowanie(TWynikPaczkiKSEF& Wynik) override;
};

class TTokenInfo : public T_WynikKSEF {
    WOX_CLASS(TTokenInfo, T_WynikKSEF)
public:
    using T_WynikKSEF::T_WynikKSEF;
    QString referenceNumber, autorTyp, autorWartosc, kontekstTyp, kontekstWartosc, description, uprawnienia, status;
    TDateTime dateCreated = 0, lastUseDate = 0;
    QString OpisStatusu() const;
    TIndeks* BuildIndeks() override;
};

class TTokeny : public T_WynikiKSEF {
public:
    void WczytajOdpowiedz(const QStringList& Linie) override;
    void Podsumowanie(TWynikPaczkiKSEF& Wynik) override;
};

class TZalogowanieInfo : public T_WynikKSEF {
    WOX_CLASS(TZalogowanieInfo, T_WynikKSEF)
public:
    using T_WynikKSEF::T_WynikKSEF;
    quint8 Srodowisko = 0;
    QString referenceNumber, metodaKod, metodaNazwa, statusOpis;
    bool isCurrent = false, isTokenRedeemed = false;
    int statusKod = 0;
    TDateTime startDate = 0, lastTokenRefreshDate = 0, refreshTokenValidUntil = 0;
    TIndeks* BuildIndeks() override;
};

class TZalogowania : public T_WynikiKSEF {
public:
    void WczytajOdpowiedz(const QStringList& Linie) override;
    void Podsumowanie(TWynikPaczkiKSEF& Wynik) override;
};

class TCertInfo : public T_WynikKSEF {
    WOX_CLASS(TCertInfo, T_WynikKSEF)
public:
    using T_WynikKSEF::T_WynikKSEF;
    QString certificateSerialNumber, name, podmiotTyp, podmiotWartosc, status, commonName;
    quint8 Rodzaj = 0;   // 1 login, 2 offline
    TDateTime requestDate = 0, lastUseDate = 0, validFrom = 0, validTo = 0;
    QString OpisStatusu() const;
    QString OpisTypu() const;
    TIndeks* BuildIndeks() override;
};

class TCertyfikaty : public T_WynikiKSEF {
public:
    void WczytajOdpowiedz(const QStringList& Linie) override;
    void Podsumowanie(TWynikPaczkiKSEF& Wynik) override;
};

// KSeF's moments as the program keeps them: Polish wall-clock time (Europe/Warsaw, with its
// summer time), whatever zone this computer runs in. The API writes them as RFC 3339 date-times
// with their offset ("2026-03-16T00:00:00+01:00"); a stamp without an offset is Polish time, a
// date alone is that day. 0 (or an empty text) is no moment.
QString CzasDlaKSEF(TDateTime Polski);
TDateTime CzasZKSEF(const QString& Tekst);

// An amount of an answer ("35260.63", "-1.5", "4.2E3") in the program's money; false for a text
// that is no number or one the money cannot hold (1e308), never a silent 0.
bool KwotaZKSEF(const QString& Tekst, Currency& Kwota);

// "Pending" … "Failed" in Polish; another value in parentheses; empty stays empty.
QString OpisStatusuKSEF(const QString& Status);

// The four lists' factories in the call log.
void ZarejestrujWynikiApiKSEF();

// ---- The endpoints of the taxpayer web application ----

struct TExtractUri;

// A match of an address against one endpoint, with the numbers its path carries.
struct TPasujeUri {
    bool Pasuje = false;
    QString NumerRefSesji;
    QString NumerKSEFFaktury;
};

// A saved answer's file name taken apart: "<counter>; <base>; <query>;<ending>" or a plain
// "<base><ending>".
struct TFilenameTypeRec {
    QString Nazwa;
    QString Licznik;
    QString Baza;
    QString Zapytanie;
    QString Rozszerzenie;
};
TFilenameTypeRec PodzielNazwePlikuApi(const QString& FileName);

// One endpoint of the web application: where it lives, what it answers and the base of the
// file name its captured answer is saved under. One descriptor per type, made on first use.
class T_Api : public TWoxBaseObject {
    WOX_CLASS(T_Api, TWoxBaseObject)
public:
    T_Api() = default;
    TApiType Typ() const { return typ_; }
    TApiFileType FileType() const { return fileType_; }
    QString Opis() const { return opis_; }
    QString Host() const { return host_; }
    QString PrefiksDoc() const { return prefiksDoc_; }
    QString DocStart() const { return docStart_; }
    QString FileBase() const { return fileBase_; }
    QString FileExt() const { return fileExt_; }
    bool Bezposredni() const { return bezposredni_; }
    int TypNr() const { return typ_; }
    int FileTypeNr() const { return fileType_; }

    bool Kompletny() const;
    virtual void Inicjuj();
    virtual void PasujeUri(const TExtractUri& Uri, TPasujeUri& Wynik) const;
    // The file name (no folder) for the answer to Uri; empty when the descriptor cannot name it.
    virtual void NazwaPliku(const TExtractUri& Uri, const QString& Licznik, QString& Nazwa) const;

    static T_Api* ZnajdzWgTypu(TApiType Typ);
    static T_Api* ZnajdzWgUri(const TExtractUri& Uri);
    static T_Api* ZnajdzWgPliku(const QString& FileName);
    static T_Api* ZnajdzWgUriIPliku(const TExtractUri& Uri, const QString& FileName);

    // The production web application ("https://host[:port]") and the government login
    // service's host. Setting either forgets the descriptors made so far; empty restores.
    static QString AdresAplikacjiPodatnika();
    static QString AdresAplikacjiPodatnikaDEMO();
    static QString HostAplikacji();
    static QString HostLogowania();
    static void UstawAdresy(const QString& AdresAplikacji, const QString& HostLogowania);

protected:
    void ustaw(TApiFileType ft, const char* ext, bool bezposredni, const QString& opis, const QString& docStart,
               const QString& fileBase);
    TApiType typ_ = ak_;
    TApiFileType fileType_ = ft_;
    QString opis_, host_, prefiksDoc_, docStart_, fileBase_, fileExt_;
    bool bezposredni_ = false;

private:
    friend struct TApiTablica;
};

class TApiXML : public T_Api {
    WOX_CLASS(TApiXML, T_Api)
public:
    using T_Api::T_Api;
    void Inicjuj() override;
    void PasujeUri(const TExtractUri& Uri, TPasujeUri& Wynik) const override;
    void NazwaPliku(const TExtractUri& Uri, const QString& Licznik, QString& Nazwa) const override;
};

class TApiJSON : public T_Api {
    WOX_CLASS(TApiJSON, T_Api)
public:
    using T_Api::T_Api;
    void Inicjuj() override;
};

class TApiZIP : public T_Api {
    WOX_CLASS(TApiZIP, T_Api)
public:
    using T_Api::T_Api;
    void Inicjuj() override;
};

class TApiPEM : public T_Api {
    WOX_CLASS(TApiPEM, T_Api)
public:
    using T_Api::T_Api;
    void Inicjuj() override;
};

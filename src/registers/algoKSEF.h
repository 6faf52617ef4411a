#pragma once
// KSeF identifiers: the invoice number with its CRC-8 check sum, the reference number, the
// UPO file name, the internal identifier and the public verification link of an invoice.
#include "core/woxTypes.h"

#include <QString>

enum class TTestKSEF : quint8 { NIP = 1, Data = 2, Seria = 4, Suma = 8 };

struct TNumerKSEFrec {
    QString Numer;      // set only when valid
    QString NIP;
    QString DataTekst;
    QString Seria;
    QString Suma;
    bool Poprawny = false;
    quint8 Testy = 0;   // TTestKSEF bits of the tests passed
    TDateTime Data = 0;
};

struct TNumerRefKSEFrec {
    QString Numer;
    QString DataTekst;
    QString Seria;
    QString Suma;
    bool Poprawny = false;
    quint8 Testy = 0;
    TDateTime Data = 0;
};

struct TNumerUpoKSEFrec {
    QString Tekst;
    int Postac = 0;
    QString NumerRef;
    TNumerKSEFrec NumerKSEF;
    int Rodzaj = 0;
    int TypSesji = 0;
    QString DataTekst;
    bool Poprawny = false;
    TDateTime Data = 0;
};

class TNumerKSEF {
public:
    static TNumerKSEFrec Podziel(const QString& Text);
    static QString SumaKontrolna(const QString& Text);
    static QString Skrot(const QString& Text);
    // The display form of the KSeF lists: "…", the serial part, "-", the check sum; a number
    // that does not split is shown whole.
    static QString KrotkiNumer(const QString& Text) { return Skrot(Text); }
    static QString OpisTypuSesji(int Kind);
    // The link from the seller's NIP, the issue date and the invoice hash (base64).
    static QString LinkWeryfikacyjny(const QString& NIP, TDateTime DataWystawienia, const QString& Skrot);
    static QString NumeryZNazwyPliku(const QString& FileName);
    // Scheme and host of the public verification service.
    static QString AdresWeryfikacji();
};

class TNumerRefKSEF {
public:
    static TNumerRefKSEFrec Podziel(const QString& Text);
    static int TypSesji(const QString& Text);
};

class TNumerUpoKSEF {
public:
    static TNumerUpoKSEFrec Podziel(const QString& Text);
    static QString OpisTypuUPO(int Kind);
};

// CRC-8/SMBUS: polynomial 0x07, initial 0, no reflection, no final XOR.
quint8 CRC8KSEF(const QByteArray& Bytes);

bool PoprawnyNumerKSEF(const QString& Text);
bool PoprawnyNumerRef(const QString& Text);
bool PoprawnyNumerUPO(const QString& Text);
bool JestSzesnastkowy(const QString& Text);
bool DataNumeruKSEF(const QString& Text, TDateTime* Date = nullptr);
bool SprawdzIdWewKSEF(const QString& Text);

// One ban of the KSeF API: an answer with status 429 and a "Retry-After" above 0 seconds.
struct TksefBan {
    bool Aktywny = false;
    qint64 Sekundy = 0;
    TDateTime Koniec = 0;      // the time of the call plus Sekundy
    QString Opis;              // the answer's "title", "status" and "detail"
    quint8 Operacja = 0;
    quint8 Srodowisko = 0;
    QString IdSrodowiska;
    QString OpisAPI;
};

// The ban as the user reads it; empty when no ban is active.
QString TekstBanaKSEF(const TksefBan& Ban);

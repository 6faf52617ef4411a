#pragma once
// Invoice metadata of the KSeF query answer: one row per invoice (TMetaFaktura) and the list
// read from one logged answer (TMetaFaktury), made through the result-list factory of the
// call log so that the invoice exchange can put its own classes in their place. Their stores
// and the processing of a package into them belong to the invoice exchange.
#include "ksef/client/ksefMetadaneSesjaNav.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/model/ksefImportFA3.h"
#include "ksef/model/ksefSchema.h"

#include <algorithm>

#include <functional>

constexpr quint16 MetaFakturaClassId = 60311;

// What the client reads of one invoice's metadata.
struct TMetadaneFaktury {
    QString NumerKSEF;
    QString NumerFa;
    TDateTime DataWystawienia = 0;
    TDateTime DataWyslania = 0;
    TDateTime DataNumeruKSEF = 0;
    TDateTime DataWodowskazu = 0;
    QString NipSprzedawcy;
    QString Sprzedawca;
    QString IdNabywcy;
    QString Nabywca;
    QString Waluta;
    Currency Netto, Brutto, Vat;
    int TypIdNabywcy = 0;        // 0 not given, 1 "Nip", 2 "VatUe", 3 "Other", 4 "None"
    int TrybFakturowania = 0;    // 0 not given, 1 "Online", 2 "Offline"
    QString TypFaktury;          // "Vat", "Kor", ... (the XML's "VAT", "KOR", ...)
    QString KodSystemowy, WersjaSchemy, KodFormularza;   // formCode: systemCode, schemaVersion, value
    bool Samofakturowanie = false;
    bool MaZalacznik = false;
    QString SkrotFaktury, SkrotKorygowanej;              // invoiceHash, hashOfCorrectedInvoice
};

class TMetaFaktura : public T_WynikKSEF {
    WOX_CLASS(TMetaFaktura, T_WynikKSEF)
public:
    using T_WynikKSEF::T_WynikKSEF;
    QString numerKSEF() const { return GetString(0); }
    QString numerFa() const { return GetString(1); }
    QString nipSprzedawcy() const { return GetString(2); }
    QString Sprzedawca() const { return GetString(3); }
    QString idNabywcy() const { return GetString(5); }
    QString Nabywca() const { return GetString(6); }
    QString waluta() const { return GetString(7); }
    QString typFaktury() const { return GetString(9); }
    TDateTime dataWystawienia() const { return GetDateTime(0); }
    TDateTime dataWyslania() const { return GetDateTime(1); }
    TDateTime dataNumeruKSEF() const { return GetDateTime(2); }
    TDateTime dataWodowskazu() const { return GetDateTime(3); }
    Currency nettoWaluta() const { return GetCurrency(0); }
    Currency bruttoWaluta() const { return GetCurrency(1); }
    Currency vatPLN() const { return GetCurrency(2); }
    void GetMetadane(TMetadaneFaktury& M) const;

    // The row's decree; a negative stored value reads as none.
    int DekretacjaInt() const { return std::max(0, GetInteger(0)); }
    void SetDekretacjaInt(int v) { SetInteger(0, v); }
    TTypDekretacji Dekretacja() const { return TTypDekretacji(DekretacjaInt()); }
    void SetDekretacja(TTypDekretacji v) { SetInteger(0, int(v)); }
    // What the invoice exchange knows of the row (through MetadaneKSEFHooks.StanWiersza).
    bool Zapisana() const;                 // a KSeF invoice record with this number exists
    bool ZgodnaFaktura() const;            // the matching sales invoice agrees with the row
    QString Powiazanie() const;            // how the record is linked; empty without one
    QString WalutaPowiazanej() const;      // currency of the record's linked document
    Currency VATwaluta() const { return bruttoWaluta() - nettoWaluta(); }
    QString LinkDoFakturyKSEF() const;
    // The KSeF verification link of any invoice's metadata; empty without hash, date and a valid seller NIP.
    static QString LinkDlaMetadanych(const TMetadaneFaktury& Meta);
    TIndeks* BuildIndeks() override;

    // What the exchange windows found for the row, kept with it while it lives, so that a list
    // paints without reading files or walking the sales store: the FA(3) document once read,
    // the stamp of a file that could not be read (neither read nor asked about again until it
    // changes), the GUID of the matching sales invoice once found, and whether that invoice was
    // deleted since (then it is not looked for again).
    struct TPamiecWiersza {
        TXMLFaktura Dokument;
        QString NieczytelnyPlik;
        QString GuidFaktury;
        bool FakturaUsunieta = false;
    };
    TPamiecWiersza& Pamiec() const { return pamiec_; }

private:
    mutable TPamiecWiersza pamiec_;
};

class TMetaFaktury : public T_WynikiKSEF {
public:
    bool HasMore = false;
    bool IsTruncated = false;
    TDateTime Wodowskaz = 0;   // permanentStorageHwmDate
    // The query's subject and date range, from the call's request body.
    bool Podmiot1 = false, Podmiot2 = false, Podmiot3 = false;
    TDateTime Od = 0, Do = 0;
    TMetaFaktura* Wiersz(int i) const { return static_cast<TMetaFaktura*>(Pozycje.at(size_t(i)).get()); }
    int Ile() const { return int(Pozycje.size()); }
    void WczytajOdpowiedz(const QStringList& Linie) override;
    void Podsumowanie(TWynikPaczkiKSEF& Wynik) override;
    static QString OpisPodmiotu(int Podmiot);   // "Podmiot1" ..., as the user reads it
    static QString PodmiotAPI(int Podmiot);     // "Subject1" ..., as the query names it
};

// The outcome of processing one metadata package into the subject's metadata store.
struct TWynikPrzetworzeniaPaczki {
    bool Zrobione = false;
    int Wierszy = 0;
    int Nowych = 0;
    int Znanych = 0;
    QString Opis;
    QString Bledy;
};

// How a metadata row stands against the program's own KSeF invoice records and documents
// (what the invoice exchange knows of it).
struct TStanMetaFaktury {
    bool Zapisana = false;        // a KSeF invoice record of the number exists ("jest")
    bool JestXML = false;         // the invoice's FA(3) document is at hand
    bool JestRekord = false;      // a KSeF invoice record of the program exists
    int Dekretacja = 0;           // 0 none, 1 sale, 2 purchase, 3 cost, 4 ignore
    bool Powiazana = false;       // linked to a program document
    QString NumerDokumentu;
    Currency NettoDokumentu, BruttoDokumentu;
    QString WalutaDokumentu;
    bool Zgodna = false;          // the matching sales invoice agrees in every detail
    QString Powiazanie;           // the record's description of its link
    QString WalutaPowiazanej;     // currency of the document linked to the record
};

// Processing of a metadata package into its subject's store; the invoice exchange fills it.
// Unset, the package stays in the call log unprocessed and the query says so.
struct TPobierzMetadaneFakturKSEF;

struct TMetadaneKSEFHooks {
    std::function<TWynikPrzetworzeniaPaczki(TNawigacjaKSEF& Paczka)> PrzetworzPaczke;
    // A row's standing; unset, a row has no record, and its XML counts when the invoice file
    // of the subject is on disk.
    std::function<TStanMetaFaktury(const TMetaFaktura& Wiersz)> StanWiersza;
    // The transaction-confirmation page of a row.
    std::function<void(const TMetadaneFaktury& Metadane)> PotwierdzenieTransakcji;
    // The user's confirmation of a metadata query (subject type, environment): its side and
    // range; a result without Idz cancels the query.
    std::function<TPobierzMetadaneFakturKSEF(int Podmiot, int Srodowisko)> ZapytanieMetadanych;
    // An invoice fetched by its number (the answer's wide and 8-bit bodies): true with the
    // reader's description of it in Opis, else false with the reader's message.
    std::function<bool(const QString& Wide, const QString& Ansi, QString& Opis)> OpisFakturyZOdpowiedzi;
};
extern TMetadaneKSEFHooks MetadaneKSEFHooks;

// The metadata row class and the factory of the metadata list (operation 28).
void ZarejestrujMetadaneKSEF();

// ---- Captured answers of the web application ----

class TCertificates : public TDaneKSEF {
    WOX_CLASS(TCertificates, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    void Opis(QString& Tekst) const override { Tekst = QStringLiteral("certyfikaty"); }
};

class TTokens : public TDaneKSEF {
    WOX_CLASS(TTokens, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    void Opis(QString& Tekst) const override { Tekst = QStringLiteral("tokeny"); }
};

class TSessions : public TDaneKSEF {
    WOX_CLASS(TSessions, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    void Opis(QString& Tekst) const override { Tekst = QStringLiteral("sesje"); }
};

class TPermissions : public TDaneKSEF {
    WOX_CLASS(TPermissions, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    void Opis(QString& Tekst) const override { Tekst = QStringLiteral("uprawnienia"); }
};

// The list of invoices the web application asked for as one ZIP of XML files.
class TPaczkaFakturXML : public TDaneKSEF {
    WOX_CLASS(TPaczkaFakturXML, TDaneKSEF)
public:
    using TDaneKSEF::TDaneKSEF;
    // The request's "ksefReferenceNumbers", sorted, each once; only the items that arrived.
    TNumeryKSEF NumeryKSEF() const override;
    void Opis(QString& Tekst) const override;
};

// The exchange classes of the web application's endpoint types.
void ZarejestrujDaneAplikacjiPodatnika();

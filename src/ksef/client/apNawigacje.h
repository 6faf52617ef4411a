#pragma once
// The download log of the taxpayer web application: one entry per file the application
// delivered (a download of an XML or PDF, or a captured answer of a catalogued endpoint) in
// "Nawigacje KSEF.wox", with the addresses, sizes, endpoint, session and browser facts, and
// the captured exchange built from it. Login and token endpoints keep only the sizes of their
// request and answer: those carry passwords, cookies and tokens.
#include "core/woxFileInfo.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefMetadaneSesjaNav.h"
#include "store/WoxGenericList.h"

#include <memory>

class TBazaX1;
class TSesja;
class T_Api;

constexpr quint16 NawigacjaAPClassId = 60306;
constexpr int BazaNawigacjiAPNumer = 53;
constexpr int BazaUpoKSEFNumer = 18;

// What the browser reports of a download.
struct TPobieranieAP {
    QString ContentDisposition;
    QString EstimatedEnd;   // ISO 8601
    QString ResultFilePath;
    QString MimeType;
    QString Uri;
    QString WersjaPrzegladarki;
    QString UserAgent;
    QString FolderPobierania;
    QString FolderProfilu;
    qint32 InterruptReason = 0;
    qint32 State = 0;
    qint64 BytesReceived = 0;
    qint64 TotalBytes = 0;
};

// A captured answer saved to a file.
struct TZawartoscAP {
    QString Metoda;
    QString Uri;
    QString Zapytanie;
    QString Powod;
    int Status = 0;
    QString Plik;
    qint64 Rozmiar = 0;
    QString Odpowiedz;   // the answer as text, for textual and certificate kinds only
};

// Endpoint types whose request and answer are kept only as sizes.
bool ApiZTajemnicami(int Typ);

class T_NawigacjaAP : public TwoxGenericItem {
    WOX_CLASS(T_NawigacjaAP, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
};

class TNawigacjaAP : public T_NawigacjaAP {
    WOX_CLASS(TNawigacjaAP, T_NawigacjaAP)
public:
    explicit TNawigacjaAP(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TNawigacjaAP() override;

    static std::unique_ptr<TNawigacjaAP> UtworzZPobierania(const TSesja* Sesja, const T_Api* Api, const TPobieranieAP* Pobieranie,
                                                           const QString& Sciezka, int Licznik);
    static std::unique_ptr<TNawigacjaAP> UtworzZOdpowiedzi(const TSesja* Sesja, const T_Api* Api, const TZawartoscAP* Zawartosc,
                                                           int Licznik);

    QString FilePath() const { return GetString(0); }
    QString DownFilePath() const { return GetString(3); }
    QString DownMimeType() const { return GetString(4); }
    QString URI() const { return GetString(5); }
    QString vwVersion() const { return GetString(6); }
    QString reqMethod() const { return GetString(13); }
    QString reqContent() const { return GetString(14); }
    QString respReason() const { return GetString(15); }
    QString Odpowiedz() const { return GetString(16); }
    QString SesjaId() const { return GetString(17); }
    QString sesKontekst() const { return GetString(19); }
    qint32 InterruptReason() const { return GetInteger(0); }
    qint32 ApiType() const { return GetInteger(2); }
    void SetApiType(qint32 v) { SetInteger(2, v); }
    qint32 respCode() const { return GetInteger(4); }
    qint32 Licznik() const { return GetInteger(7); }
    TDateTime DataCzas() const { return GetDateTime(1); }
    TDateTime sesStart() const { return GetDateTime(2); }
    bool ZPobierania() const { return GetBoolean1(1); }
    bool ZOdpowiedzi() const { return GetBoolean1(2); }
    bool Bezposredni() const { return GetBoolean1(3); }

    qint64 BodyLength() const;
    qint64 reqContentLen() const;
    qint64 FileSize() const;
    QString FileType() const;
    qint64 ReceivedSize() const;
    qint64 TotalSize() const;
    QString OpisAK() const;
    TDateTime EstimatedEnd() const;
    QString ParsGET() const;
    bool BLOB() const;
    QString CoToJest() const;
    QString NumerKSEF() const;
    bool ZawieraXML() const;
    bool ZawieraJSON() const;
    QString KrotkiOpis() const { return GetKrotkiOpis(); }
    // The size of the entry's record in its store file.
    qint64 RozmiarWBazie() const;

    virtual QString TekstNumerowKSEF() const;
    virtual QString TekstNumerowNIP() const;
    virtual QString TekstNumerowPESEL() const;
    virtual QString GetKrotkiOpis() const;
    virtual void ZbudujDane();

    void AfterLoad() override;
    TIndeks* BuildIndeks() override;
    bool IsWystawiany() const override { return false; }
    bool EdytujProsto() override;

    T_Api* Api();
    TDaneKSEF* Dane() const { return dane_.get(); }
    bool PasujeDoZakladki(int Grupa) const;
    bool MaDane() const { return !reqContent().isEmpty() || dane_ != nullptr; }
    void InfoPliku(TwoxFileInfo& Info) const;

    // The detail window of an entry (the package windows fill it).
    static std::function<bool(TNawigacjaAP& Wpis)> EdytujProc;

private:
    void poczatek(int Licznik);
    void kopiujApi(const T_Api* Api);
    void kopiujSesje(const TSesja* Sesja);
    std::unique_ptr<TDaneKSEF> dane_;
};

// "Nawigacje KSEF.wox", read on first use.
TBazaX1* BazaNawigacjiAP();
// "Upo KSEF.wox": made at start, nothing reads or writes it.
TBazaX1* BazaUpoKSEF();
void ZarejestrujNawigacjeAP();

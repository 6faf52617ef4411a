#pragma once
// One X1 store: the objects of one record family held in memory and bound to their store
// file. A store is made cheaply (lazy), its file made when first touched, loaded whole on
// first use, and kept current against other workstations by reading only what they have
// appended. Saving appends one record; deleting appends a deleted version; whole-file
// writes (creation, compaction, password) replace the file through a temporary file.
//
//     TBazaX1* faktury = TBazaX1::Create(baza_FakturyX3, nullptr, false, NazwaPlikuBazy(baza_FakturyX3));
//     faktury->AddItem(doc);          // joins the store and appends its first version
//     doc->Lock(); doc->SetNumer(..); doc->Unlock();   // the record's commit calls ZapiszObiekt
//     faktury->RemoveItem(doc);       // appends the deleted version
#include "core/woxJoin.h"
#include "store/WoxList.h"
#include "store/woxPlikX1.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class TIndeksBazy;
class TWoxBazaInfo;

// Size limits of a store file.
inline constexpr qint64 X1LimitOstrzezenia = 858993459;     // 0.4 x 2^31: advise compaction
inline constexpr qint64 X1LimitZapisu = 2040109466;         // 0.95 x 2^31: writes locked
inline constexpr qint64 X1MaxObrazu = qint64(1) << 29;      // largest reserved whole-file image
inline constexpr int X1ZapasNaObiekt = 2048;
// A record longer than this, of a class that packs long texts, is worth packing.
inline constexpr qint64 ZipowanieOdDlugosci = 5120;

// One operation over the stores (a window filling its list, a month's verification): within it
// each store looks at its file for what other workstations appended once, at its first use,
// not at every Count(). Operations nest, the outermost one ends it; each thread has its own.
// Nothing that waits for the user (an editor, a question) belongs inside one.
class TOperacjaBaz {
public:
    TOperacjaBaz();
    ~TOperacjaBaz();
    TOperacjaBaz(const TOperacjaBaz&) = delete;
    TOperacjaBaz& operator=(const TOperacjaBaz&) = delete;
    // The operation of this thread in progress; 0 outside any.
    static quint64 Biezaca();
};

class TBazaX1 : public TWoxList {
    WOX_CLASS(TBazaX1, TWoxList)
public:
    TBazaX1();
    ~TBazaX1() override;

    // A store with a number and no file name, not entered into BazyX1.
    static TBazaX1* CreateNumer(int number);
    // A lazy store entered into BazyX1; a main store's file must have its standard name.
    // A store of a class of its own (a cash desk) comes made as `made`.
    static TBazaX1* Create(int number, TBazaX1* parent, bool extra, const QString& fileName, TBazaX1* made = nullptr);
    // Entered into BazyX1, its file prepared at once.
    static TBazaX1* CreateWczytaj(int number, const QString& fileName);

    // ---- Paths ----
    QString Plik() const;
    void SetPlik(const QString& fileName);
    QString NazwaPliku() const { return fileName_; }
    QString PelnaNazwa(const QString& name) const;
    virtual bool JestPusta() const;
    virtual qint64 RozmiarPliku() const;
    virtual TDateTime DataPliku() const;
    virtual QString GetNazwaWyswietlana() const;
    QString ID() const;
    QString RegKey() const;
    QString NazwaStandardowa() const;
    bool MaRuchy() const;

    // ---- Reading ----
    bool PrzygotujPlik();
    virtual bool Wczytaj(bool unused = true);
    virtual bool WczytajJesliTrzeba();
    virtual void Zamknij();
    // Reads what other workstations appended; answers the records applied.
    virtual int Przeladuj();
    // Loads the store, or reads what others appended since: at every call, or once per
    // operation (TOperacjaBaz).
    void ZapewnijAktualna();
    int Count() const override;
    int IndexOf(T_WoxBaseObject* item) const override;

    // ---- Writing ----
    // Appends the object's current version; false when the file did not take it (reported).
    bool ZapiszObiekt(T_WoxBaseObject* object);
    // Adds the object and answers whether the file took its first version: then the store
    // owns it. One the file refused (or whose add threw) leaves the list again, no deleted
    // version written, and stays the caller's, as it was before the call.
    bool DodajZapisany(T_WoxBaseObject* item);
    // The editor first; what it decided for other stores (TZapisRazem) is stored with the
    // object's first version as one unit. False when the editor or the store refused: an item
    // the unit took back is kept by the store (out of date) for the windows still showing it.
    bool AddEdited(T_WoxBaseObject* item, bool noEditor) override;
    // A test seam: answering true makes the append of that object fail as a full disk would.
    static std::function<bool(const TBazaX1& store, const T_WoxBaseObject& object)> AwariaZapisu;
    bool ZapiszPlik(bool headerOnly, bool safe);
    int DodajObiekt(T_WoxBaseObject* item, bool flag) override;
    void RemoveItem(T_WoxBaseObject* item) override;
    void UsunObiekt(T_WoxBaseObject* item, bool markRow);
    virtual void UstawHaslo();
    bool Kompaktuj(const TBazaX1Info* analysis, bool withoutQuestion);
    void WstrzymajKompaktowanie(TDateTime until);
    bool ZalecaneKompaktowanie() const;
    bool ZalecaneZipowanie() const;
    // Packed texts the store's generic items expanded since they were read, and the bytes
    // those texts grew by.
    int BylyZipowane() const;
    qint64 ZyskNaZIP() const;
    TDateTime OstatnieKompaktowanie() const;
    void ZapiszStatystyki(const QStringList* extra);
    // The statistics of a change, written when the program next waits (at once where no
    // event loop runs on this thread); the wait ends early when the store closes.
    void ZapiszStatystykiPozniej();
    void ZapiszCzekajaceStatystyki();

    // ---- Lookups and lists ----
    T_WoxBaseObject* ZnajdzWgGUIDW(const QString& guid, const TwoxClass* cls, bool withExtraFiles) override;
    bool IsStore() const override { return true; }
    bool IsPlainList() const override { return false; }
    QString GetListName() const override { return GetNazwaWyswietlana(); }
    QString GetListFileName() const override { return Plik(); }
    void SortByKind(int, int) override {}
    void ListChanged() override;
    // Tells the indexes kept beside the store (woxIndeksBazy.h) which record changed.
    void PozycjaZmieniona(T_WoxBaseObject* item) override;
    void FreeAll() override;
    void Administruj(const QString& caption) override;
    TWoxBazaInfo* GetBazaInfo();
    int NieUsunietych() const;

    // ---- Extra files ----
    struct TPlikDodatkowy {
        TBazaX1* Baza = nullptr;
        int Tag = 0;
    };
    const QVector<TPlikDodatkowy>& PlikiDodatkowe() const { return extra_; }
    bool JestDodatkowa() const { return extraFile_; }
    TBazaX1* Rodzic() const { return parent_; }
    // The class of an extra-file store (cash desks keep their own).
    virtual TBazaX1* NowaBazaDodatkowa() const { return new TBazaX1(); }

    // ---- State ----
    bool Lazy() const { return lazy_; }
    bool Wczytano() const { return wczytano_; }
    bool Przygotowana() const { return prepared_; }
    bool BlokadaZapisu() const { return writeLock_; }
    qint64 ZnanyRozmiar() const { return knownSize_; }
    TDateTime CzasOdczytu() const { return czasOdczytu_; }
    TDateTime CzasDoczytu() const { return czasDoczytu_; }
    TDateTime Czas() const { return czasOdczytu_ + czasDoczytu_; }
    // Objects the last load could not build and records it could not read (their bytes stay
    // in the file, which is not rewritten while any are left out).
    int PominietychObiektow() const { return pominiete_; }
    bool MaHaslo() const { return !haslo_.isEmpty(); }
    // Changes whenever what the store holds may have changed: a record added, saved or
    // deleted, records merged from other workstations, the store read or closed. An index
    // kept beside the store is made again when the version it was made at is gone. Versions
    // never repeat, not even across stores.
    quint64 Wersja() const { return wersja_; }
    // The header values the store wrote or read last.
    const TX1Naglowek& Naglowek() const { return naglowek_; }
    std::function<void(TBazaX1& store)> OnZmiana;

    // Published header values: 0 or empty unless loaded with its information object.
    qint32 WersjaBazyP() const;
    TDateTime DataBudowyP() const;
    qint32 KompilacjaProgramuP() const;
    QString WersjaProgramuP() const;
    QString NazwaProgramuP() const;
    QString WersjaWindowsP() const;
    qint32 KompilacjaWindowsP() const;
    QString StanowiskoP() const;
    bool PustaP() const { return JestPusta(); }

protected:
    void SprawdzBlokadeZapisu() const;
    void SprawdzStanowiska() const;

private:
    friend TBazaX1* DodajPlikBazy(TBazaX1* store, const QString& fileName, int tag);
    friend TIndeksBazy* ZnajdzIndeksBazy(TBazaX1& baza, const std::type_info& rodzaj);
    friend TIndeksBazy& DodajIndeksBazy(TBazaX1& baza, std::unique_ptr<TIndeksBazy> indeks);
    friend struct TStanTransakcji;
    // The message of an append the file refused.
    WoxValues bladZapisu(const QString& message, const QString& className, const QString& classTitle,
                         bool otherCopies = true) const;
    // A unit of writes undone (woxTransakcjaBaz.h): the file is its old size again, and the
    // record of guid goes back to its version at position (read through fd when the unit holds
    // the file), or leaves the list when it had none.
    void cofnijPlik(qint64 size);
    void cofnijObiekt(const QString& guid, qint64 position, qint64 length, int fd);
    void poTransakcji();
    // Reads whole records of [from, to) appended by others and merges them, leaving out
    // versions of skipGuid; answers the end of the last whole record read.
    // A record that cannot join the list stops the read: its offset goes to failedAt (else
    // -1) and is the answer, so it is not passed over.
    qint64 czytajOgon(int fd, qint64 from, qint64 to, const QString& skipGuid, int& applied, qint64& failedAt);
    bool zapiszNowyPlik(const TwoxX1Stream& image, const QString& path, TX1Plik& written);
    bool podmienPlik(const TwoxX1Stream& image, const QString& path, TX1Plik& written);
    void zapamietajTozsamosc(const TX1Plik& file);
    bool plikPodmieniony() const;
    // The file's identity and size in one look; false when there is no file.
    bool spojrzNaPlik(TX1Plik& plik) const;
    void nowaWersja();
    void odswiezNaglowek();
    void zmiana();

    QString fileName_;
    QString haslo_;     // stored form (salted hash); empty: no password
    TX1Naglowek naglowek_;
    mutable QString id_;
    bool lazy_ = false;
    bool prepared_ = false;
    bool wczytano_ = false;
    bool writeLock_ = false;
    bool writeLockShown_ = false;
    bool extraFile_ = false;
    bool createdElsewhere_ = false;
    bool ostatnieDodanieZapisane_ = false;   // whether the file took the last added object
    TBazaX1* parent_ = nullptr;
    qint64 knownSize_ = 0;
    mutable qint64 podanyRozmiar_ = -1;   // the size and count last put in the run values
    mutable int podanaLiczba_ = -1;
    quint64 fileDev_ = 0, fileIno_ = 0;
    qint64 zgloszonyBlad_ = -1;   // where the last reported failed re-read stopped
    quint64 wersja_ = 0;
    quint64 sprawdzonaW_ = 0;     // the operation in which the file was last looked at
    TDateTime czasOdczytu_ = 0;
    TDateTime czasDoczytu_ = 0;
    int pominiete_ = 0;
    QVector<TPlikDodatkowy> extra_;
    std::unique_ptr<TWoxBazaInfo> info_;
    std::vector<std::unique_ptr<TIndeksBazy>> indeksy_;
};

TBazaX1* DodajPlikBazy(TBazaX1* store, const QString& fileName, int tag);
TBazaX1* DodajPlikBazyZ(TBazaX1* store, int tag, const WoxValues& parts);
void DodajPlikiBazy(TBazaX1* store, const QStringList& fileNames);

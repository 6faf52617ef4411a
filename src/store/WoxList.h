#pragma once
// Lists of stored objects: the stored-list format (count word and records), lookups by GUID
// and by number, and the merge of versions re-read from a store file. A store (TBazaX1) is
// the parent list of its objects; an inner list (the lines of a document) marks its owner
// changed; a temporary list (a selection for a window or report) never touches its objects.
#include "core/woxObjectList.h"
#include "core/woxStream.h"

#include <QHash>
#include <memory>
#include <vector>

class TCustomWoxStrings;
class TWoxBaseObject;

// The count of a stored list: the word alone up to 32767, a negative word up to 65535, and
// -32768 with the 32-bit count above that.
void ZapiszLicznikListy(TwoxBaseStream& stream, int count);
int CzytajLicznikListy(TwoxBaseStream& stream);

// A stream the stores write whole files and appends into: it can reserve room up front and
// cut back to the start of a record that failed half-way.
class TwoxX1Stream : public TwoxStream {
public:
    using TwoxStream::TwoxStream;
    void Reserve(qint64 bytes) { buf_.reserve(qsizetype(bytes)); }
    qint64 Capacity() const { return buf_.capacity(); }
    void Truncate(qint64 size)
    {
        buf_.truncate(qsizetype(size));
        pos_ = qMin<qint64>(pos_, size);
    }
};

// What a comparison of two versions (of an object or of a list) found. The caller clears it;
// several comparisons add up into one record. Opis holds one line per difference (CR LF).
struct TPorownanieWersji {
    bool Porownano = false;
    qint32 Zgodne = 0;
    qint32 Dodane = 0;
    qint32 Zmienione = 0;
    qint32 Usuniete = 0;
    QString Opis;
};

class TWoxList : public T_woxList {
    WOX_CLASS(TWoxList, T_woxList)
public:
    explicit TWoxList(int capacity = 0);
    ~TWoxList() override;

    // Lookups.
    virtual T_WoxBaseObject* ZnajdzWgGUID(const QString& guid);
    virtual void WypelnijListeNazw(TCustomWoxStrings& strings, bool captions);
    virtual bool ZapiszDoPliku(const QString& fileName);
    virtual void Wstaw(int index, T_WoxBaseObject* object);
    virtual void Usun(int index);
    virtual T_WoxBaseObject* ZnajdzWgNumeru(const QString& number);
    virtual bool WczytajObiekty(TwoxStream& stream, int n, const QString& name);
    // Merges records read again from a store file; fileOffset is where the stream's bytes
    // lie in the file. Answers the number of records applied. A record that cannot join the
    // list is counted (NieScalonych), logged and left out; with nieScalonyOd the merge stops
    // there and gives its file offset (-1 when every record joined), so the caller can keep
    // it to be read again.
    virtual int WczytajStrumien(TwoxStream& stream, qint64 fileOffset = 0, qint64* nieScalonyOd = nullptr);
    virtual void Administruj(const QString& caption);
    virtual void Upakuj();
    // Deleted objects are never answered, whether found in the index or by a scan.
    virtual T_WoxBaseObject* ZnajdzWgGUIDW(const QString& guid, const TwoxClass* cls, bool withExtraFiles);

    T_WoxBaseObject* ZnajdzWgGUIDKlasy(const QString& guid, const TwoxClass* cls);
    // Every item, deleted ones too.
    T_WoxBaseObject* SzukajGUID(const QString& guid);
    T_WoxBaseObject* ZnajdzWgNazwyIndeksu(const QString& name, const TwoxClass* cls);
    // The objects of this list against those of Other (another version of the same list), by
    // GUID: kept ones count in Zgodne, new ones in Dodane, missing ones in Usuniete. Flags
    // bit value 4 adds each object's own values. Nothing happens unless Other is a TWoxList.
    void PorownajListy(const QString& title, TwoxObjectList* other, int flags, TPorownanieWersji& result);

    bool IsPlainList() const override { return true; }
    void ListChanged() override;
    int ReadItemCount(TwoxStream& stream) override;
    void LoadFromStream(TwoxStream& stream, const QString& name) override;
    void SaveToStream(TwoxStream& stream) override;
    void RemoveItem(T_WoxBaseObject* item) override;
    int AddItem(T_WoxBaseObject* item) override;
    // flag: true leaves out the stock movements of a goods line.
    virtual int DodajObiekt(T_WoxBaseObject* item, bool flag);
    void FreeAll() override;
    // Puts now in the place of the object at index; the old one is kept, out of date, until
    // the list goes (windows may still show it).
    void PodmienObiekt(int index, T_WoxBaseObject* now) { Podmien(index, now); }
    // Empties the list without freeing or unlinking its objects.
    void Oproznij() { items_.clear(); IndeksWyczysc(); }
    // An object that left the list and nobody owns (its version from the file took its place)
    // lives on out of date, for the windows that still show it, until the list goes.
    void ZachowajWycofany(T_WoxBaseObject* object) { Wycofaj(object); }
    // An object kept out of date, handed back to the caller (nullptr when the list keeps no such).
    std::unique_ptr<T_WoxBaseObject> OddajWycofany(T_WoxBaseObject* object);

    int Usunietych() const { return usunietych_; }
    int Podmienionych() const { return podmienionych_; }
    int NieScalonych() const { return nieScalonych_; }
    TDateTime DataBudowy() const { return dataBudowy_; }
    void SetDataBudowy(TDateTime v) { dataBudowy_ = v; }
    int NiezapisanychZmian() const { return niezapisanych_; }
    int LicznikZmian() const { return licznikZmian_; }
    int DuzyLicznik() const { return duzyLicznik_; }

protected:
    // Objects replaced or dropped by a merge: windows may still show them, so they live on
    // (marked out of date) until the list goes.
    void Wycofaj(T_WoxBaseObject* object);
    void IndeksDodaj(T_WoxBaseObject* object);
    void IndeksUsun(T_WoxBaseObject* object);
    void IndeksWyczysc();
    // The list's own slot of an object, replacing it in place.
    void Podmien(int index, T_WoxBaseObject* now);
    void SaveItems(TwoxStream& stream, bool withMarker, bool backpatch);
    void ZerujLicznikiWczytania() { usunietych_ = 0; podmienionych_ = 0; nieScalonych_ = 0; }
    void ZerujNiezapisane() { niezapisanych_ = 0; }

    int duzyLicznik_ = 0;
    int niezapisanych_ = 0;
    int licznikZmian_ = 0;
    int usunietych_ = 0;
    int podmienionych_ = 0;
    int nieScalonych_ = 0;
    TDateTime dataBudowy_ = 0;

private:
    void ensureIndex();
    QHash<QString, T_WoxBaseObject*> index_;
    bool indexBuilt_ = false;
    std::vector<std::unique_ptr<T_WoxBaseObject>> wycofane_;
};

class TwoxTempList : public TWoxList {
    WOX_CLASS(TwoxTempList, TWoxList)
public:
    explicit TwoxTempList(int capacity = 0);
    static TwoxTempList* CreateDla(const TwoxObjectList* list);

    int DodajObiekt(T_WoxBaseObject* item, bool flag) override;
    void RemoveItem(T_WoxBaseObject* item) override;
    void LoadFromStream(TwoxStream& stream, const QString& name) override;
    void SaveToStream(TwoxStream& stream) override;
};

class TwoxInnerList : public TWoxList {
    WOX_CLASS(TwoxInnerList, TWoxList)
public:
    explicit TwoxInnerList(TwoxSimpleObject* owner = nullptr);
    ~TwoxInnerList() override;
    static qint64 LiveCount();
};

// Reads an inner list of an object (an existing list is emptied, a missing one made).
void WczytajListeWewnetrzna(TWoxList*& list, TwoxStream& stream, TwoxSimpleObject* owner, const QString& name);
void DodajWszystkie(TwoxTempList& tempList, const TwoxObjectList* list);

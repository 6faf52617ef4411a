#pragma once
// Stock movements. A movement (TRuch) is one signed change of one warehouse goods item's
// quantity (above 0 received, below 0 issued) with the document that caused it. Stock is never
// stored as a balance: an item's stock is its start quantity, its own movements and the sum of
// its movements in the movement store, which the movement index (TWykazRuchow) answers without
// a scan of the store.
//
// This unit also holds the stock rules of a document line (the line lives below the warehouse
// and reaches them through StanyMagazynoweHooks): how a quantity change moves its linked
// warehouse items by the document's stock effect, its own record of changes, its stock state.
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "store/woxDef_Items.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class TBazaX1;
class TFaktura;
class TwoxTempList;

constexpr quint16 RuchClassId = 11778;
constexpr int BazaRuchowNumer = 78;

// Count and sums of a set of movements.
struct TSumyRuchow {
    int Ilosc = 0;
    Currency Przyszlo;
    Currency Wyszlo;
    Currency Suma;
    void Dodaj(Currency ilosc);
};

// The stock state of one warehouse link of one document line.
struct TSzczegolyRuchu {
    TWoxBaseObject* Dokument = nullptr;
    TTowar* Pozycja = nullptr;
    int IndeksPozycji = -1;
    QString GUID;
    bool Drugi = false;          // the link DrugiGUID_Magazynu (the target of a move)
    Currency Oczekiwane;         // what the document should have moved
    Currency Zapisane;           // what its movements hold
    Currency Roznica;            // Oczekiwane - Zapisane
    bool JestRoznica = false;
};

// The stock state of a line for the document statistics.
struct TStanyTowaru {
    bool Zgodny = false;
    bool Nieokreslony = false;
    bool BezPowiazania = false;
    Currency Oczekiwane;
    Currency Zapisane;
    Currency Roznica;
    QString OpisStanu;
};

class TRuch;

struct TZnajdzDokument {
    bool Znaleziono = false;
    TBazaX1* Baza = nullptr;
    TWoxBaseObject* Obiekt = nullptr;
};

struct TZnajdzTowar {
    bool Znaleziono = false;
    TBazaX1* Baza = nullptr;
    TTowar* Obiekt = nullptr;
};

class T_Ruch : public TWoxMikroItem {
    WOX_CLASS(T_Ruch, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    QString GUID_Dokumentu() const { return GetMikroString(1); }
    void SetGUID_Dokumentu(const QString& v) { SetMikroString(1, v); }
    QString _KlasaDokumentu() const { return GetMikroString(2); }
    void Set_KlasaDokumentu(const QString& v) { SetMikroString(2, v); }
    QString GUID_Towaru() const { return GetMikroString(3); }
    void SetGUID_Towaru(const QString& v) { SetMikroString(3, v); }
    QString _NumerDokumentu() const { return GetMikroString(4); }
    void Set_NumerDokumentu(const QString& v) { SetMikroString(4, v); }
    QString _Baza_Dokumentu() const { return GetMikroString(5); }
    void Set_Baza_Dokumentu(const QString& v) { SetMikroString(5, v); }
    QString Uwagi() const { return GetMikroString(6); }
    void SetUwagi(const QString& v) { SetMikroString(6, v); }
    Currency Ilosc() const { return GetMikroCurrency(0); }
    void SetIlosc(Currency v) { SetMikroCurrency(0, v); }
    Currency _IloscPrzed() const { return GetMikroCurrency(1); }
    void Set_IloscPrzed(Currency v) { SetMikroCurrency(1, v); }
    qint32 wersjaProgramu() const { return GetMikroInteger(0); }
    void SetwersjaProgramu(qint32 v) { SetMikroInteger(0, v); }
    qint32 IndeksPozycji() const { return GetMikroInteger(1); }
    void SetIndeksPozycji(qint32 v) { SetMikroInteger(1, v); }
    qint32 _TypBazy() const { return GetMikroInteger(2); }
    void Set_TypBazy(qint32 v) { SetMikroInteger(2, v); }
    TDateTime Data() const { return GetMikroDateTime(0); }
    void SetData(TDateTime v) { SetMikroDateTime(0, v); }
    bool Recznie() const { return GetMikroBoolean(0); }
    void SetRecznie(bool v) { SetMikroBoolean(0, v); }
    bool _Warunkowy() const { return GetMikroBoolean(1); }
    void Set_Warunkowy(bool v) { SetMikroBoolean(1, v); }
};

class TRuch : public T_Ruch {
    WOX_CLASS(TRuch, T_Ruch)
public:
    // A new movement dated now.
    explicit TRuch(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // ---- Construction ----
    static TRuch* CreateDlaDokumentu(TTowar* towar, const QString& uwagi, Currency ilosc, TBazaX1* baza,
                                     TWoxBaseObject* dokument);
    static TRuch* CreateReczny(TTowar* towar);
    // A correction proposal that keeps the record.
    static TRuch* CreateZeSzczegolow(const TSzczegolyRuchu& szczegoly);
    // The one way documents record stock changes: nothing (nullptr) for 0, no item or a
    // service; otherwise the movement, added to the movement store.
    static TRuch* DodajRuch(TTowar* towar, TWoxBaseObject* dokument, Currency ilosc, TBazaX1* baza);

    // ---- Lookups (cached; a miss is not retried while the object lives) ----
    TWoxBaseObject* GetDokument();
    TTowar* GetTowar();
    TFaktura* GetDokumentHandlowy();
    TBazaX1* GetBazaDokumentuX1();
    static TZnajdzDokument ZnajdzDokument(const QString& guid, const QString& nazwaBazy);
    static TZnajdzTowar ZnajdzTowar(const QString& guid);
    bool DokumentNieIstnieje() const { return brakDokumentu_; }
    bool TowarNieIstnieje() const { return brakTowaru_; }

    // ---- Lists and totals (deleted movements never count) ----
    // Movements of the store with that document GUID and/or goods GUID (empty: any), by date.
    static TwoxTempList* WybierzRuchy(const QString& guidDokumentu, const QString& guidTowaru, Currency* suma = nullptr);
    static TSumyRuchow SumyRuchowDokumentu(const QString& guidDokumentu, const QString& guidTowaru);
    static TwoxTempList* ListaRuchowPozycji(TTowar& pozycja, bool malejaco);
    // The number of the document's movements.
    static int IleRuchowDokumentu(const QString& guidDokumentu);

    // ---- Correction proposals ----
    const TSzczegolyRuchu& Szczegoly() const { return szczegoly_; }
    void WyczyscSzczegoly() { szczegoly_ = TSzczegolyRuchu(); maSzczegoly_ = false; }
    void UstawSzczegoly(const TSzczegolyRuchu& s) { szczegoly_ = s; maSzczegoly_ = true; }
    bool MaSzczegoly() const { return maSzczegoly_; }
    // Adds a second line of the same document on the same item to this proposal.
    void DolaczPozycje(const TSzczegolyRuchu& szczegoly);
    static TRuch* ZnajdzPropozycje(const TwoxObjectList& lista, const TSzczegolyRuchu& szczegoly);

    // ---- Computed values ----
    Currency Przyszlo() const;
    Currency Wyszlo() const;
    QString NazwaTowaru() const;
    QString KodTowaru() const;
    QString JmTowaru() const;
    QString OpisTowaru() const;
    Currency IloscTowaruMagazyn() const;
    QString BazaTowaru() const;
    QString NumerDokumentu() const;
    QString RodzajDokumentu() const;
    QString NazwaDokumentu() const;
    TDateTime DataDokumentu() const;
    QString NazwaKontrahenta() const;
    QString NIPKontrahenta() const;
    QString BazaDokumentu() const;
    QString OpisDokumentu() const;
    QString OpisTrybu() const;
    bool Wewnetrzny() const;
    bool StaregoTypu() const;
    Currency IloscWgDokumentu() const;
    bool ZgodnyzDokumentem() const;
    bool Nieaktualny() const { return GetNieaktualny(); }

    TIndeks* BuildIndeks() override;
    bool IsWystawiany() const override { return false; }
    void Changed() override;
    bool EdytujProsto() override;

private:
    TRuch* ja() const { return const_cast<TRuch*>(this); }

    TWoxBaseObject* dokument_ = nullptr;
    TBazaX1* bazaDokumentu_ = nullptr;
    TTowar* towar_ = nullptr;
    bool brakDokumentu_ = false;
    bool brakTowaru_ = false;
    bool szukanoDokumentu_ = false;
    bool szukanoTowaru_ = false;
    bool maSzczegoly_ = false;
    TSzczegolyRuchu szczegoly_;
};

// The movement window (the warehouse windows register it); True on "Gotowe".
extern std::function<bool(TRuch& ruch)> OknoRuchuHook;

// The movement index: per goods item its exact sum (four decimals, 64 bits), its count and its
// movements by date with running sums, so that stock and stock at a date are a lookup and a
// binary search; per document its movements. Rebuilt on the first read after a change of the
// movement store; a movement that DodajRuch adds to an up-to-date index is entered at once.
class TWykazRuchow {
public:
    bool Aktualny() const { return aktualny_; }
    Currency SumaRuchow(const QString& guidTowaru);
    int IloscRuchow(const QString& guidTowaru);
    // The sum of the item's movements dated (day part) on or before the day of dzien.
    Currency SumaRuchowDoDnia(const QString& guidTowaru, TDateTime dzien);
    // GUIDs of the movements of an item, resp. of a document (not deleted), by date.
    QStringList RuchyTowaru(const QString& guidTowaru);
    QStringList RuchyDokumentu(const QString& guidDokumentu);
    void Uniewaznij() { aktualny_ = false; }
    void Przelicz();
    // Enters one new movement of the store into an up-to-date index.
    void Dopisz(TRuch& ruch);
    // The store's notice of that one movement made the index stale: it is up to date again
    // with the movement entered.
    void DopiszPoDodaniu(TRuch& ruch);
    // How many times the index was rebuilt (the benchmark and the tests read it).
    int Przebudowan() const { return przebudowan_; }

private:
    struct Wpis {
        TDateTime Data;
        qint64 Jednostki;
        QString GUID;
    };
    struct Towar {
        qint64 Suma = 0;
        std::vector<Wpis> Ruchy;
        std::vector<qint64> Narastajaco;   // running sums over Ruchy, built when needed
        bool Posortowane = true;
    };
    void zapewnij();
    static void uporzadkuj(Towar& t);

    bool aktualny_ = false;
    int przebudowan_ = 0;
    QHash<QString, Towar> towary_;
    QHash<QString, QStringList> dokumenty_;
};
TWykazRuchow& WykazRuchow();

// The movement store, made on first use with its change notice bound to the index.
TBazaX1* BazaRuchow();
// Every stock movement of the movement store that is not deleted, in store order, into the
// list (cleared first; it only refers to them). No list: nothing.
void WszystkieRuchy(TwoxTempList* lista);
// The goods store and its shards (a warehouse is one of them).
bool JestMagazynem(const TBazaX1* baza);

// ---- Stock rules of a document line and of a warehouse goods item ----
// (The warehouse items a line names, TowarMagazynu and DrugiTowarMagazynu, are the line
// editor's unit's, with JestTowaremMagazynu, OpisStanuMagazynu and NazwaMagazynu.)
// The line sits in its document's line list (the document moves stock through it).
TWoxBaseObject* DokumentPozycji(const TTowar& towar);
Currency IloscTowaru(const TTowar& towar);
void UstawIloscTowaru(TTowar& towar, Currency ilosc);
void DodajRuchWewnetrzny(TTowar& towar, Currency roznica);
TSumyRuchow SumyRuchowWewnetrznych(const TTowar& towar);
// The movements of an item (own ones and the store's) up to the day (0: all).
TSumyRuchow SumyRuchowTowaru(const TTowar& towar, TDateTime dzien);
Currency StanNaDzien(const TTowar& towar, TDateTime dzien);
// A new temporary list (the caller frees it) of the item's own movements and its movements in
// the movement store (not deleted), by date; the goods window shows it.
TwoxTempList* ListaRuchowPosortowana(const TTowar& towar);
Currency SumaRuchowTowaru(const TTowar& towar);
int IloscRuchowTowaru(const TTowar& towar);
TSzczegolyRuchu SzczegolyRuchu(const TTowar& pozycja);
TSzczegolyRuchu SzczegolyRuchuDrugiego(const TTowar& pozycja);
TStanyTowaru StanTowaru(const TTowar& pozycja);
// Moves the whole quantity of a line that joins (znak +1) or leaves (znak -1) its document.
void RuchyCalejPozycji(TTowar& pozycja, TWoxBaseObject& dokument, int znak);
// A new warehouse item made from the line, stored in baza (the goods store when nullptr); the
// line is linked to it.
TTowar* UtworzTowarMagazynu(TTowar& pozycja, TBazaX1* baza);

// ---- Stock effect of a document ----
void StanyDokumentu(const TFaktura& dokument, TStanyDokumentu& stany);
// Marks deleted the movements of a document freed without ever being stored; the count.
int UsunRuchyDokumentu(TFaktura& dokument);
// "- zdejmuje", "+ dodaje", "= przenosi" or empty.
QString OpisKierunkuMagazynowego(int kierunek);

// Registers the movement class, opens the movement store and fills the line hooks (once).
void ZarejestrujRuchy();

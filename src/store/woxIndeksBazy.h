#pragma once
// An index kept beside one store (the highest numbers of a series, the corrections of each
// invoice): made from every record once, then kept current by the records appended since and
// the records changed since, so that a question asked after each save does not read the whole
// store again. Any other change of the store's items (a record replaced by another
// workstation's version, removed, the store read again or sorted) makes it again from every
// record at the next question.
//
//     struct TIndeksNumerow : TIndeksBazy { ... void Wyczysc() override; void Wpisz(T_WoxBaseObject*) override; };
//     TIndeksNumerow& ix = IndeksBazy<TIndeksNumerow>(*faktury);
//     ix.Aktualizuj();   // then read what it keeps
#include <QSet>
#include <memory>
#include <typeinfo>

class T_WoxBaseObject;
class TBazaX1;

class TIndeksBazy {
public:
    explicit TIndeksBazy(TBazaX1& baza) : baza_(baza) {}
    virtual ~TIndeksBazy() = default;
    TIndeksBazy(const TIndeksBazy&) = delete;
    TIndeksBazy& operator=(const TIndeksBazy&) = delete;

    TBazaX1& Baza() const { return baza_; }
    // Brings the index up to what the store's items are now (the store itself is not read
    // again here: the caller asks it first, as a scan would, e.g. by Count()).
    void Aktualizuj();
    // Made again from every record at the next Aktualizuj.
    void Uniewaznij() { pozycje_ = ~quint64(0); }

protected:
    // Everything the index keeps is forgotten.
    virtual void Wyczysc() = 0;
    // The record, one of the store's items at `pozycja`, is entered: again, with its present
    // values, when it was entered before (what it was entered with is the index's to take out).
    virtual void Wpisz(T_WoxBaseObject* rekord, int pozycja) = 0;
    // Whether the record was entered (the index's own knowledge: the record is not read).
    virtual bool Wpisany(const T_WoxBaseObject* rekord) const = 0;
    // Where the entered record stands among the store's items.
    virtual int PozycjaWpisanego(const T_WoxBaseObject* rekord) const = 0;

private:
    friend class TBazaX1;
    void aktualizuj();
    // One of the store's items changed (the store tells every index).
    void zmieniony(T_WoxBaseObject* rekord) { zmienione_.insert(rekord); }

    TBazaX1& baza_;
    quint64 pozycje_ = ~quint64(0);   // the store's ZmianyPozycji() the index was made at
    int widziane_ = 0;                // the items entered, from the first
    QSet<T_WoxBaseObject*> zmienione_;
};

// The store's index of that kind, made at the first question; the store owns it.
template <class T>
T& IndeksBazy(TBazaX1& baza);

// ---- what the template needs of the store ----
TIndeksBazy* ZnajdzIndeksBazy(TBazaX1& baza, const std::type_info& rodzaj);
TIndeksBazy& DodajIndeksBazy(TBazaX1& baza, std::unique_ptr<TIndeksBazy> indeks);

template <class T>
T& IndeksBazy(TBazaX1& baza)
{
    if (TIndeksBazy* ix = ZnajdzIndeksBazy(baza, typeid(T)))
        return static_cast<T&>(*ix);
    return static_cast<T&>(DodajIndeksBazy(baza, std::make_unique<T>(baza)));
}

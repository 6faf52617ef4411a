#pragma once
// Word lists kept in files (one entry per line, Windows-1250, CR LF), loaded on first need and
// written again after every change; the dictionaries that edit fields are bound to; a list
// that counts additions and one that keeps only non-empty name=value pairs.
#include "core/woxBaseObject.h"
#include "core/woxStrings.h"

#include <functional>
#include <memory>

class TWoxStringList;
class T_Slownik;
class TKlasyfikacja;

// The window library's editors, registered when their units start.
extern std::function<bool(TWoxStringList* list, const QString& label)> EdytujLinie;
extern std::function<bool(T_Slownik* dictionary)> TeSlownikPokaz;
extern std::function<void(T_Slownik* dictionary, const QString& current, TPickResult& result,
                          const QString& caption)>
    EdytujSlownikWartosc;

class TWoxStringList : public TWoxStrings {
    WOX_CLASS(TWoxStringList, TWoxStrings)
public:
    // A list without file, sorted.
    TWoxStringList();
    // A file name without a folder part is refused (message, then the silent cancel).
    TWoxStringList(const QString& fileName, bool loadLater, bool sorted);
    ~TWoxStringList() override;
    TWoxStringList(const TWoxStringList&) = delete;
    TWoxStringList& operator=(const TWoxStringList&) = delete;

    // Published properties.
    QString FileName() const { return fileName_; }
    bool BezPliku() const { return bezPliku_; }
    void SetBezPliku(bool v) { bezPliku_ = v; }
    bool SaveNeeded() const { return saveNeeded_; }
    void SetSaveNeeded(bool v);
    bool DontFlush() const { return dontFlush_; }
    void SetDontFlush(bool v);
    bool Edytowalny() const { return GetEdytowalny(); }
    void SetEdytowalny(bool v) { edytowalny_ = v; }
    QString Tresc() const;

    virtual void SaveIfNeeded();
    virtual bool GetEdytowalny() const { return edytowalny_; }
    virtual void LoadFile();
    virtual bool AddWord(const QString& s, TCustomWoxStrings* target = nullptr);
    virtual bool AddWords(const TCustomWoxStrings& strings);
    virtual bool Edit();
    // False when the last write failed (the list then keeps SaveNeeded set).
    bool LastSaveFailed() const { return lastSaveFailed_; }

    // Reading operations perform a pending load first.
    int Count() const { ensureLoaded(); return TWoxStrings::Count(); }
    bool IsEmpty() const { return Count() == 0; }
    const QString& operator[](int i) const { ensureLoaded(); return TWoxStrings::operator[](i); }
    QString Strings(int i) const { ensureLoaded(); return TWoxStrings::Strings(i); }
    TObject* Objects(int i) const { ensureLoaded(); return TWoxStrings::Objects(i); }
    int IndexOf(const QString& s) const { ensureLoaded(); return TWoxStrings::IndexOf(s); }
    int IndexOfName(const QString& name) const { ensureLoaded(); return TWoxStrings::IndexOfName(name); }
    QString Value(const QString& name) const { ensureLoaded(); return TWoxStrings::Value(name); }
    QStringList Lines() const { ensureLoaded(); return TWoxStrings::Lines(); }
    QString Text() const { ensureLoaded(); return TWoxStrings::Text(); }

    // Changing operations mark SaveNeeded (and so save unless DontFlush holds it back).
    void SetString(int i, const QString& s);
    void SetObject(int i, TObject* o);
    int AddObject(const QString& s, TObject* o, qint32 value = 0);
    // Allowed in a sorted list: the line is inserted, then the whole list sorted again.
    void Insert(int index, const QString& s, TObject* o = nullptr, qint32 value = 0);
    void Exchange(int a, int b);
    void Sort();
    void SetText(const QString& text);
    void Assign(const QStringList& lines);

    int Add(const QString& s) override;
    void Delete(int index) override;
    void Clear() override;
    int RemoveAll(const QString& s) override;
    int AddMode(const QString& s, int mode) override;
    TWoxBaseObject* GetBaseObject(int index) const override;
    QString LineOfName(const QString& name) const override;
    bool Contains(const QString& s) const override;
    void Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info) override;

protected:
    void ensureLoaded() const;
    void changed();

private:
    bool writeFile();

    QString fileName_;
    bool bezPliku_ = false;
    bool saveNeeded_ = false;
    bool dontFlush_ = false;
    bool edytowalny_ = false;
    bool loadPending_ = false;
    bool loading_ = false;
    bool lastSaveFailed_ = false;
    bool failureTold_ = false;   // the failed save was shown; later failures stay quiet
};

// The word list of a dictionary, linked back to it.
class TListaSlownik : public TWoxStringList {
    WOX_CLASS(TListaSlownik, TWoxStringList)
public:
    using TWoxStringList::TWoxStringList;
    T_Slownik* Slownik = nullptr;

    bool GetEdytowalny() const override;
    bool Edit() override;
    void Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info) override;
};

class T_Slownik : public TWoxBaseObject {
    WOX_CLASS(T_Slownik, TWoxBaseObject)
public:
    // A dictionary whose word list has no file.
    explicit T_Slownik(int mode = 2, TwoxSimpleObject* owner = nullptr);
    // A dictionary bound to a file (an empty name keeps the list without file).
    T_Slownik(int mode, bool loadLater, const QString& fileName, TwoxSimpleObject* owner);
    ~T_Slownik() override;

    QString NazwaSlownika() const { return GetNazwaSlownika(); }
    virtual QString GetNazwaSlownika() const;
    virtual QString LineOfName(const QString& name) const;
    virtual void Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info);
    bool Edytuj() override;

    // The word list; without one the internal error is reported.
    TListaSlownik* ListaSlownika();
    TListaSlownik* ListaIfAny() const { return lista_.get(); }

protected:
    T_Slownik(int mode, bool loadLater, const QString& fileName, TwoxSimpleObject* owner, bool sorted);
    void bindFile(bool loadLater, const QString& fileName, bool sorted);

private:
    std::unique_ptr<TListaSlownik> lista_;
};

class TSlownik : public T_Slownik {
    WOX_CLASS(TSlownik, T_Slownik)
public:
    using T_Slownik::T_Slownik;
    virtual bool Contains(const QString& s) const;
};

// A classification: code=description entries in the file's order.
class TKlasyfikacja : public T_Slownik {
    WOX_CLASS(TKlasyfikacja, T_Slownik)
public:
    explicit TKlasyfikacja(int mode = 2, TwoxSimpleObject* owner = nullptr);
    TKlasyfikacja(int mode, bool loadLater, const QString& fileName, TwoxSimpleObject* owner);
    QString GetNazwaSlownika() const override;
};

bool DodajDoSlownika(T_Slownik* dictionary, const QString& text, TCustomWoxStrings* target = nullptr);

// Counts how often each text was added (the count is each line's value).
class TwoxCountingList : public TCustomWoxStrings {
    WOX_CLASS(TwoxCountingList, TCustomWoxStrings)
public:
    explicit TwoxCountingList(int capacity = 0);
    TwoxCountingList(const TwoxCountingList&) = delete;
    TwoxCountingList& operator=(const TwoxCountingList&) = delete;

    int Add(const QString& s) override { return CountAdd(s); }
    int CountAdd(const QString& s);
    int CountOf(int index) const { return Info(index); }
    // Every text once, sorted; the list keeps the report.
    TWoxStrings* Report();

private:
    std::unique_ptr<TWoxStrings> report_;
};

// name=value lines that keep only non-empty values.
class TwoxCompactList : public TCustomWoxStrings {
    WOX_CLASS(TwoxCompactList, TCustomWoxStrings)
public:
    explicit TwoxCompactList(int capacity = 0) : TCustomWoxStrings(capacity, 0) {}
    void SetStr(const QString& name, const QString& text);
    void SetInt(const QString& name, int n);
    void SetInt64(const QString& name, qint64 n);
    void SetFloat(const QString& name, double x);
    void SetBool(const QString& name, bool b);
};

// Facts of the running program (name=value, e.g. "modul." + module name) and the times each
// window class was shown.
TWoxStrings& RunValues();
TWoxStrings& WindowCounts();

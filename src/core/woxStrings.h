#pragma once
// The program's string lists: lines with an attached object and a numeric value (a signed
// count of hundredths), an options word for sorting, duplicates and comparison, adding
// modes, name=value access, nested lists per key and amounts per line.
#include "core/woxJoin.h"
#include "core/woxRtti.h"

#include <QList>
#include <QString>
#include <QStringList>

class TWoxBaseObject;

// Options word.
constexpr quint16 wsoSorted = 0x4;
constexpr quint16 wsoCaseSensitive = 0x8;
constexpr quint16 wsoIgnoreDiacritics = 0x10;
constexpr quint16 wsoIgnoreSymbols = 0x20;
constexpr quint16 wsoStringSort = 0x40;
constexpr quint16 wsoDigitsAsNumbers = 0x80;
constexpr quint16 wsoNoLinguisticCasing = 0x100;

// The choice made in a pick dialog.
struct TPickResult {
    bool Chosen = false;
    int Index = -1;
    TObject* Object = nullptr;
    QString Text;
};
// The pick dialog of the window library (registered at start; without it nothing is chosen).
using TPickHook = std::function<TPickResult(const QStringList& lines, int selected, const QString& caption,
                                            const QString& info)>;
extern TPickHook PickHook;

class TCustomWoxStrings : public TObject {
    WOX_CLASS(TCustomWoxStrings, TObject)
public:
    explicit TCustomWoxStrings(int capacity = 0, quint16 options = 0);
    static TCustomWoxStrings CreateOpt(quint16 options);
    TCustomWoxStrings(const QStringList& texts, quint16 options);    // each added once
    TCustomWoxStrings(const WoxValues& values, quint16 options);
    static TCustomWoxStrings CreateFromText(const QString& text, quint16 options);
    ~TCustomWoxStrings() override = default;

    quint16 Options() const { return options_; }
    void SetOptions(quint16 options);
    bool Sorted() const { return options_ & wsoSorted; }

    // The class library's string list.
    int Count() const { return int(lines_.size()); }
    bool IsEmpty() const { return lines_.isEmpty(); }
    const QString& operator[](int i) const { return lines_[i].text; }
    QString Strings(int i) const { return lines_.value(i).text; }
    void SetString(int i, const QString& s);
    TObject* Objects(int i) const { return i >= 0 && i < Count() ? lines_[i].object : nullptr; }
    void SetObject(int i, TObject* o);
    qint32 Info(int i) const { return i >= 0 && i < Count() ? lines_[i].value : 0; }
    void SetInfo(int i, qint32 v);
    virtual int Add(const QString& s);
    int AddObject(const QString& s, TObject* o, qint32 value = 0);
    void Insert(int index, const QString& s, TObject* o = nullptr, qint32 value = 0);
    virtual void Delete(int index);
    virtual void Clear();
    int IndexOf(const QString& s) const;
    int IndexOfName(const QString& name) const;
    QString Names(int i) const;
    QString ValueFromIndex(int i) const;
    QString Value(const QString& name) const;
    // Sets the line name=value (replacing the line of that name, keeping its attachments).
    int SetLine(const QString& name, const QString& value);
    QStringList Lines() const;
    QString Text() const;                          // lines each ended by CR LF
    void SetText(const QString& text);
    void Sort();
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() { --updateCount_; }
    int Capacity() const { return capacity_; }
    void SetCapacity(int c);
    // -1, 0, 1 by the options word.
    int CompareStrings(const QString& a, const QString& b) const;

    virtual int RemoveAll(const QString& s);
    virtual int AddJoined(const WoxValues& values, int mode, const QString& sep);
    virtual int AddJoinedSep(const QString& sep, const WoxValues& values, int mode);
    virtual int AddMode(const QString& s, int mode);
    virtual int AddEach(const WoxValues& values, int mode, bool each);
    virtual int AddJoinedIf(bool condition, const WoxValues& values, const QString& sep);
    virtual int AddObjectUnique(const QString& s, TObject* o, bool unique);
    virtual int AddObjectJoined(const WoxValues& values, TObject* o, bool unique);
    virtual void Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info);

protected:
    struct Line {
        QString text;
        TObject* object = nullptr;
        qint32 value = 0;
    };
    QList<Line> lines_;
    bool findSorted(const QString& s, int& index) const;

private:
    quint16 options_ = 0;
    int updateCount_ = 0;
    int capacity_ = 0;
};

class TWoxStrings : public TCustomWoxStrings {
    WOX_CLASS(TWoxStrings, TCustomWoxStrings)
public:
    using TCustomWoxStrings::TCustomWoxStrings;
    TWoxStrings() : TCustomWoxStrings(0, 0) {}
    TWoxStrings(const TCustomWoxStrings& other) : TCustomWoxStrings(other) {}

    virtual TWoxBaseObject* GetBaseObject(int index) const;
    virtual QString LineOfName(const QString& name) const;
    virtual bool Contains(const QString& s) const;
    virtual void Reverse();
    virtual void ValuesOnly();
    virtual void Compact();

    QString JoinText(const QString& separator, const QString& replacement) const;
    static QString JoinText(const TWoxStrings* list, const QString& separator, const QString& replacement);
    void SetTextWithSeparator(const QString& separator, const QString& text);
    QString JoinLines(QString sep, int maxIndex = -1) const;
};

// Each line's object is the nested list of that key, owned by the line.
class TwoxArrayOfStrings : public TWoxStrings {
    WOX_CLASS(TwoxArrayOfStrings, TWoxStrings)
public:
    TwoxArrayOfStrings() = default;
    ~TwoxArrayOfStrings() override;
    TwoxArrayOfStrings(const TwoxArrayOfStrings&) = delete;
    TwoxArrayOfStrings& operator=(const TwoxArrayOfStrings&) = delete;

    void AddToKey(const QString& key, const QString& s, int mode);
    TWoxStrings* NestedByKey(const QString& key) const;
    TWoxStrings* NestedAt(int index) const;
    void Delete(int index) override;
    void Clear() override;
};

// An amount in whole hundredths per line.
class TWoxCurrencyStringList : public TCustomWoxStrings {
    WOX_CLASS(TWoxCurrencyStringList, TCustomWoxStrings)
public:
    using TCustomWoxStrings::TCustomWoxStrings;
    TWoxCurrencyStringList() : TCustomWoxStrings(0, 0) {}

    Currency AmountAt(int index) const;
    Currency AmountOf(const QString& s) const;
    Currency Total() const;
    void SetAmountAt(int index, Currency amount);
    void SetAmountOf(const QString& s, Currency amount);
};

// Two texts compared as the program sorts words: Polish order ("Łódź" after "Lublin", before
// "Mielec"), ignoring case; -1, 0 or 1.
int CompareTextPL(const QString& a, const QString& b);

#pragma once
// A small document class and a list grid on a window, filled through a row procedure that
// writes a number, a date, an amount, a count and a paid flag. The grid counts how often the
// row procedure ran, so tests see which rows were written.
#include "ScriptedMessages.h"
#include "core/woxBaseObject.h"
#include "core/woxObjectList.h"
#include "ui/woxForm.h"
#include "ui/woxGrid.h"

#include <QApplication>
#include <QWidget>
#include <memory>
#include <vector>

class TGridDoc : public TWoxObject {
    WOX_CLASS(TGridDoc, TWoxObject)
public:
    using TWoxObject::TWoxObject;

    QString Numer() const { return numer_; }
    void SetNumer(const QString& v) { numer_ = v; Changed(); }
    TDateTime Data() const { return data_; }
    void SetData(TDateTime v) { data_ = v; Changed(); }
    Currency Kwota() const { return kwota_; }
    void SetKwota(Currency v) { kwota_ = v; Changed(); }
    int Licznik() const { return licznik_; }
    void SetLicznik(int v) { licznik_ = v; Changed(); }
    bool Zaplacony() const { return zaplacony_; }
    void SetZaplacony(bool v) { zaplacony_ = v; Changed(); }
    QString Uwagi() const { return uwagi_; }
    void SetUwagi(const QString& v) { uwagi_ = v; Changed(); }

    // Set-up without counting a change.
    void Init(const QString& numer, TDateTime data, Currency kwota, int licznik = 0, bool zaplacony = false)
    {
        numer_ = numer;
        data_ = data;
        kwota_ = kwota;
        licznik_ = licznik;
        zaplacony_ = zaplacony;
    }

    TIndeks* BuildIndeks() override
    {
        TIndeks* ix = TWoxObject::BuildIndeks();
        ix->Numer = numer_;
        ix->Data = data_;
        ix->Kwota = kwota_;
        ix->Tytul = numer_;
        return ix;
    }
    bool Edytuj() override { ++edits; return editAnswer; }
    bool Drukuj() override { ++prints; return true; }
    bool PokazObiekt() override { ++shows; return true; }
    bool IsInRegisteredStore() const override { return inStore; }
    // In its store a change is written at once, as a store that takes every write does.
    void Changed() override
    {
        TWoxObject::Changed();
        if (inStore && !IsLocked())
            Commit();
    }
    void Commit() override
    {
        if (inStore)
            SetModified(false);
    }

    int edits = 0, prints = 0, shows = 0;
    bool editAnswer = true;
    bool inStore = false;

private:
    QString numer_;
    TDateTime data_ = 0;
    Currency kwota_;
    int licznik_ = 0;
    bool zaplacony_ = false;
    QString uwagi_;
};

// A list that plays a store: not a plain list.
class TGridStore : public T_woxList {
public:
    bool IsStore() const override { return true; }
    bool IsPlainList() const override { return false; }
};

inline TDateTime gridDay(int y, int m, int d) { return QDateToDateTime(QDate(y, m, d)); }

// Column numbers the standard row procedure writes.
enum GridCols { colNumer = 1, colData = 2, colKwota = 3, colLicznik = 4, colZaplacony = 5 };

class TGridWindow : public TwoxForm {
    Q_OBJECT
public:
    TGridWindow();
};

struct GridFixture {
    GridFixture();
    ~GridFixture();

    // Documents numbered from 1 with the given dates and amounts.
    TGridDoc* add(const QString& numer, TDateTime data, Currency kwota, int licznik = 0, bool paid = false);
    void fill(int sortKind = 0);
    TwoxGridRowProc rowProc();

    std::unique_ptr<TGridWindow> window;
    TwoxGrid* grid = nullptr;
    // The documents outlive the list that points at them (members go in reverse order).
    std::vector<std::unique_ptr<TGridDoc>> docs;
    TwoxObjectList list;
    // The column choices the grid saves when it goes are cleared after it, so that the next
    // test of the process starts from none; a test of the saving itself keeps them.
    bool keepChoices = false;
    // Column whose writing throws when set (the row procedure fails there).
    int failAtColumn = -1;
    QString failNumer;
};

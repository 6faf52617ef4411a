#pragma once
// The base of every stored record. A record is never "saved" explicitly: a setter that
// changes a value marks the object modified, and outside a Lock that change commits at once
// (the new version is appended to the record's X1 store, then its row of table "dane" is
// written, then the last-saved values go to the store's registry key). Inside Lock/Unlock
// the commit runs once, at the last Unlock.
//
//     doc->Lock();
//     doc->SetNumer(...); doc->SetData(...);
//     doc->Unlock();          // one appended version, one row write
#include "core/woxBaseObject.h"

#include <QString>

class TBazaX1;
class TWoxList;
class TwoxCustomCommonObject;
struct TStatusADO;

// Classes whose changes make every cached result out of date (goods and invoices): their
// modules register them at start.
void ZarejestrujKlaseUniewazniajacaWyniki(const TwoxClass& cls);
// How many changes of such classes the process has seen.
qint64 LicznikZmianTowarowIFaktur();

class TwoxCustomCommonObject : public TWoxObject {
    WOX_CLASS(TwoxCustomCommonObject, TWoxObject)
public:
    explicit TwoxCustomCommonObject(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TwoxCustomCommonObject() override;

    TBazaX1* GetBazaX1() const;
    // The object that owns the list holding this one (the document of a line).
    TwoxSimpleObject* GetWlasciciel() const;

    bool IsInRegisteredStore() const override;
    bool IsInX1Store() const override;
    QString GetBazaDanych() const override;
    void SetModified(bool value) override;
    void Changed() override;
    void Commit() override;
    void SetUsuniety(bool value) override;
    void CheckCanDelete() override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    TWoxBaseObject* GetNadawca() override;

    // Cached results (totals, stock sums) of a subclass.
    virtual bool GetWynikiAktualne();
    // The change count the cached results were computed at.
    qint64 WersjaWynikow() const { return wynikiLicznik_; }
    virtual void SetWynikiAktualne(bool value);
    virtual QString GetTekstDoCzytania();
    virtual void CzytajNaGlos();
    virtual QString GetNazwaObiektu();
    virtual QString GetXML();
    virtual QString GetJSON();
    virtual QString GetXMLTryb(int mode);
    QString GetXMLZanonimizowany();
    // The template's field names, each with the value " ".
    virtual TWoxStrings* PolaSzablonu(const QString& templateText);
    virtual bool ZapiszXML(const QString& fileName);
    // The row of table "dane". Flags bit 0: insert without reading the row state; bit 1:
    // update without reading it. True only when the statement ran.
    virtual bool ZapiszDoSQL(quint8 flags, bool showErrors, bool showCursor);
    // The state of the object's row (cleared when SQL is not ready).
    void GetStatusSQL(TStatusADO& status);
    // Out of date also when another workstation wrote a newer row; a missing row is written.
    // Kept apart from GetNieaktualny, which the index entry asks on every use: this one
    // queries the database, so it is asked before an edit, not per row shown.
    bool NieaktualnyWgSQL();
    // The marker as the row describes it (Skipped set when there is no row).
    void GetZnacznik(TZnacznik& marker) const override;
    // The row payload: the object record, compressed, as Base64 text.
    QString GetBase64();
    QString OpisWierszaSQL();

    // Called by the store under its append lock, after other workstations' records were
    // read in and before this object is written: the last moment to fix what must be unique.
    virtual void PrzedZapisemDoBazy(TBazaX1& store) {}

    // Objects that must never be written (a calculation, a preview) set this.
    bool BezZapisu = false;
    // Whether the last commit reached the store's file (false after a failed write, which
    // leaves the change pending).
    bool OstatniZapisUdany() const { return ostatniZapisUdany_; }

protected:
    // Runs f with change counting off (values set while building, not edits).
    template <class F> void BezZmian(F&& f)
    {
        const bool was = cicho_;
        cicho_ = true;
        try {
            f();
        } catch (...) {
            cicho_ = was;
            throw;
        }
        cicho_ = was;
    }

private:
    void zapiszOstatnie();
    bool zapiszDoSQL(quint8 flags, bool showErrors, bool showCursor);

    bool wynikiAktualne_ = false;
    qint64 wynikiLicznik_ = 0;
    bool cicho_ = false;
    bool nadawcaGotowy_ = false;
    bool ostatniZapisUdany_ = false;
    // The store's add sets whether the first version reached the file.
    friend class TBazaX1;
};

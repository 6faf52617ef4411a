#pragma once
// TWoxBaseObject, the base of nearly every data object: the cached property list, the index
// entry, the recipient and sender party records, the party panels of an editor window and
// the names of export files. TWoxObject adds the published identity of a stored object.
#include "core/woxIndeks.h"
#include "core/woxFileInfo.h"
#include "core/woxObject.h"
#include "core/woxProperties.h"

#include <QVector>
#include <functional>
#include <memory>

class TWoxStrings;

// Class id of the party record TDane (its unit registers it).
constexpr quint16 DaneClassId = 4028;

// A party panel of an editor window (the window library provides it).
class IDanePanel {
public:
    virtual ~IDanePanel() = default;
    virtual void ShowDane(TWoxBaseObject* dane, TWoxBaseObject* object) = 0;
    virtual bool IsDaneChanged() const = 0;
    virtual TWoxBaseObject* PanelDane() = 0;
    // False for a panel its window has hidden: the object then leaves that party as it is.
    virtual bool PanelWidoczny() const { return true; }
};

// A grid's cached row of an object.
class TwoxFakeRowBase {
public:
    virtual ~TwoxFakeRowBase() = default;
    virtual bool IsFilledFor(const void* grid, const TWoxBaseObject& object) const = 0;
};

// A ready flag and a list of lines.
struct TListRec {
    bool Ready = false;
    std::shared_ptr<TWoxStrings> Strings;
};

struct TSumy {
    Currency Netto, Vat, Brutto;
};

// The stock state of a document's lines: Kompletne when no line lacks stock, the counts of
// lines by state and the counts in words.
struct TStanyDokumentu {
    bool Kompletne = false;
    qint32 PozycjiOK = 0;
    qint32 BezPowiazania = 0;
    qint32 Nieokreslonych = 0;
    qint32 Czwarta = 0;
    qint32 Brakow = 0;
    QString Opis;
};

class TWoxCommonObject;

// A record brought up to date with its SQL row: the request and what came of it.
struct TSynchronizujMnie {
    bool Aktualny = false;
    bool BrakBazy = false;
    bool BrakSQL = false;
    TWoxCommonObject* NowyObiekt = nullptr;   // a newer version read in place of the record
    bool Zmieniony = false;
    qint32 Bledy = 0;
    QString Komunikat;
};

// A handler few objects are given: one pointer in every object, the closure made when one is set.
template <class Sig> class TRzadkaObsluga;
template <class R, class... A> class TRzadkaObsluga<R(A...)> {
public:
    TRzadkaObsluga() = default;
    TRzadkaObsluga& operator=(std::function<R(A...)> f)
    {
        if (f)
            f_ = std::make_unique<std::function<R(A...)>>(std::move(f));
        else
            f_.reset();
        return *this;
    }
    explicit operator bool() const { return f_ != nullptr; }
    R operator()(A... args) const { return (*f_)(std::forward<A>(args)...); }

private:
    std::unique_ptr<std::function<R(A...)>> f_;
};

class TWoxBaseObject : public T_WoxBaseObject {
    WOX_CLASS(TWoxBaseObject, T_WoxBaseObject)
public:
    // mode: 0 object of a store, 1 sub-object of owner, 2 made by the stream or the registry.
    explicit TWoxBaseObject(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TWoxBaseObject() override;

    void Changed() override;
    // The owner of a locked part hears of its changes once, at the part's last Unlock, so that
    // a part edited field by field makes one version of its owner, not one per field.
    void Unlock() override;
    void EndRead() override;
    void ResetLock() override;
    QString GetClassTitle() const override;

    // The cached property list.
    virtual QString PropName(int index) const;
    virtual QString GetPropValueText(const QString& name) const;
    virtual qint32 GetPropInfo(const QString& name) const;
    virtual TWoxStrings& GetPropList() const;
    virtual TPropTyp GetPropTyp(int index) const;
    virtual void SetPropList(TWoxStrings* list);
    virtual int PropCount() const;
    virtual void ListPropNames(TListRec& rec) const;
    int PropIndex(const QString& name) const;
    TPropTyp PropTypByName(const QString& name) const;
    bool PropHidden(int index) const;
    int LiczbaBledowWlasciwosci() const;
    // "Nazwa:\tvalue" lines for pick windows.
    QStringList DisplayLines() const;

    virtual TIndeks* BuildIndeks();
    TIndeks* GetIndeks();
    virtual int KierunekMagazynowy() const { return 0; }
    virtual void GetStanyDokumentu(TStanyDokumentu& states) const { states = TStanyDokumentu(); }
    virtual void ApplyDanePanels();
    void ApplyDanePanelsIf(int flags) { if (flags & 1) ApplyDanePanels(); }
    virtual QString GetHtmlFileName() const { return QString(); }
    virtual QString GetPdfFileName() const { return QString(); }
    // The document's PDF file; Ok only when the file is not older than the object's last change.
    virtual void GetPdfFileInfo(TwoxFileInfo& Info);
    // Asks where to save the PDF (on the desktop by default) and makes it there; a cancel
    // ends the operation silently.
    void SaveToPdfAs(TwoxFileInfo& Info);
    virtual QString GetJsonFileName() const { return QString(); }
    virtual QString GetWoxFileName() const { return QString(); }
    virtual QString GetBase64FileName() const { return QString(); }
    // The export files: here Info only names the file; stored records write it and describe it.
    virtual void GetJsonFileInfo(TwoxFileInfo& Info);
    virtual void GetWoxFileInfo(TwoxFileInfo& Info);
    virtual void GetBase64FileInfo(TwoxFileInfo& Info);
    virtual TDateTime GetDataIndeksu();
    virtual QString GetNazwaIndeksu();
    virtual TWoxBaseObject* GetOdbiorca();
    virtual TWoxBaseObject* GetNadawca();
    virtual void SetOdbiorca(const TWoxBaseObject* dane);
    virtual void SetNadawca(const TWoxBaseObject* dane);
    TWoxBaseObject* OdbiorcaIfAny() const;
    TWoxBaseObject* NadawcaIfAny() const;
    virtual void AttachOdbiorcaPanel(IDanePanel* panel);
    virtual void AttachNadawcaPanel(IDanePanel* panel);
    virtual void CopyDaneFrom(TWoxBaseObject* source);
    // Copies the published values of source (the party unit may copy more).
    virtual void AssignFrom(const TWoxBaseObject& source);
    virtual void Sumy(TSumy& totals);
    virtual QString GetStoreId() const { return QString(); }
    virtual int GetStoreCount() const { return 0; }
    virtual QString GetStoreName() const { return QString(); }
    virtual qint64 GetStoreSize() const { return 0; }
    virtual TwoxObjectList* GetStore() const { return nullptr; }
    virtual void OpisDokumentu(TListRec& rec);
    virtual bool IsWystawiany() const { return true; }
    virtual bool IsKsefDocument() const { return false; }
    [[noreturn]] virtual void NotSupported() const;
    virtual void FillPlaceholders(TCustomWoxStrings& strings);
    virtual void PokazRuchy() {}
    virtual bool MakePdf(const QString& fileName) { return false; }
    virtual void EnsurePdf();
    virtual void EnsurePdf2(int value) { EnsurePdf(); }
    // A safe file name: no path separators, no "..", whatever the document number holds.
    virtual QString GetExportFileName(int flags, const QString& extension);
    virtual void CheckCanDelete() {}
    virtual void PokazNieaktualny() {}
    virtual bool NeedsSync() const;
    virtual void PanelNotify(IDanePanel* panel);
    virtual void AktualizujStany() {}

    int ConstructionMode() const { return mode_; }
    TRzadkaObsluga<void(TWoxBaseObject* sender)> OnChanged;
    TRzadkaObsluga<void(TWoxBaseObject* sender, IDanePanel* panel)> OnPanelNotify;
    bool Quiet = false;

    // The cached grid row.
    void SetFakeRow(std::unique_ptr<TwoxFakeRowBase> row);
    bool IsFakeRowOf(const void* grid) const;
    // Whether the object holds any of what is made on first use (the property list, the grid
    // row, the party records, the panels).
    bool MaDodatki() const { return dodatki_ != nullptr; }

private:
    // What most records never use, made on first use: a record of a large list shown in no
    // window and printed by no one carries one empty pointer.
    struct Dodatki;
    Dodatki& dodatki() const;
    // Lets the extras go once nothing in them is needed any more.
    void zwolnijDodatkiJesliPuste();
    void buildPropList() const;
    std::unique_ptr<TWoxBaseObject> newDane(const TWoxBaseObject* source);
    void powiadomWlasciciela();

    quint8 mode_ = 0;
    bool wlascicielCzeka_ = false;   // changed while locked: the owner is told at Unlock
    mutable std::unique_ptr<Dodatki> dodatki_;
    std::unique_ptr<TIndeks> indeks_;
};

class TWoxObject : public TWoxBaseObject {
    WOX_CLASS(TWoxObject, TWoxBaseObject)
public:
    using TWoxBaseObject::TWoxBaseObject;

    void Changed() override;
    bool ChangedWithinHour() const override;
    bool IsZnacznikValid(const TZnacznik& marker) const override;
    void SetUsuniety(bool value) override;
    void SetWprowadzonyDoObrotu(bool value) override;
    virtual QString GetBazaDanych() const { return QString(); }
    virtual QString GetZnacznikText() const { return ZnacznikText(znacznik_); }

    // Published accessors.
    QString PublishedGUID() const { return const_cast<TWoxObject*>(this)->sGUID(); }
    bool PublishedObrot() const { return GetWprowadzonyDoObrotu(); }
    void SetPublishedObrot(bool v) { SetWprowadzonyDoObrotu(v); }
    QString BazaDanych() const { return GetBazaDanych(); }
};

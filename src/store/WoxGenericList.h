#pragma once
// The common record (TWoxCommonObject) and the generic item: a record class that declares no
// fields of its own. Each published property names a typed store (strings, integers, two
// Boolean stores, amounts, dates, wide strings) and an index in it:
//
//     class T_Notatka : public TwoxGenericItem { WOX_CLASS(T_Notatka, TwoxGenericItem) ... };
//     WOX_DEFINE_CLASS(T_Notatka,
//         WOX_GENERIC_STRING(Tytul, 0),
//         WOX_GENERIC_DATE(Termin, 0),
//         WOX_GENERIC_CURRENCY(Kwota, 2))
//
// A store grows only when a non-default value is written, so adding a property to a class
// never breaks records already stored; a setter writes only on a real change, and the change
// commits the record.
#include "core/woxBaseObject.h"
#include "store/WoxList.h"
#include "store/woxCommonObject.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <vector>

class TNumerowanie;
class TWoxCommonObject;
class TWoxList;
class TwoxObjectList;
class T_woxList;
class TWoxRecObject;

// What common records need of the areas above the store: the print engine, the windows of
// objects and attachments, label and address-page printing, SMS and the HTML print window.
// An entry left unset makes its action say that the function is not available.
struct TWspolneUslugi {
    // A print run of the print engine: title, PDF target (empty: paper), the current object.
    std::function<void(TWoxCommonObject& object, const QString& title, const QString& pdfTarget)> RozpocznijWydruk;
    std::function<bool()> WydrukUdany;
    // The PDF file the engine wrote last.
    std::function<QString()> OstatniPdf;
    std::function<void()> ZakonczWydruk;
    std::function<bool(TWoxCommonObject& object, const QString& templateFile)> DrukujZWzorca;
    std::function<bool(TWoxCommonObject& object, const QString& templateFile, QString& text)> TekstZWzorca;
    // Prints a plain description titled with the caption.
    std::function<bool(const QString& text, const QString& title)> DrukujOpis;
    // The pick dialog "Wybierz wzorzec wydruku": the chosen index, -1 for a cancel.
    std::function<int(const QStringList& templates)> WybierzWzorzec;
    std::function<bool(const QString& address, const QString& kind, const QString& name)> DrukujEtykiete;
    std::function<bool(const TWoxBaseObject& dane, const QString& name)> DrukujStroneAdresowa;
    std::function<bool(const QString& phone, const QString& text)> WyslijSMS;
    // The print window "Drukowanie" over an HTML file; views are shown with scripts off.
    std::function<bool(const QString& htmlFile)> PokazDrukowanie;
    std::function<bool(TWoxCommonObject& object)> PokazObiekt;
    std::function<void(TWoxCommonObject& object)> PokazZalaczniki;
    // The object's attachments; -1 when it has no attachments storage.
    std::function<int(TWoxCommonObject& object)> IleZalacznikow;
    std::function<void(TWoxCommonObject& object)> AktualizujStany;
    // The e-mail address asked for a recipient: false for a cancel, save = "Zapisz w tym dokumencie".
    std::function<bool(QString& email, bool& save)> PodajEmail;
    // The application's HTML working folder (with "/"); default: "html/" in the shared data folder.
    std::function<QString()> FolderHTML;
    // The own company's party record for the program fields of the views.
    std::function<const TWoxBaseObject*()> WlasnaFirma;
};
TWspolneUslugi& WspolneUslugi();
// Said when an action's service is not registered.
[[noreturn]] void FunkcjaNiedostepna(const QString& name);
QString FolderHTMLAplikacji();

class TWoxCommonObject : public TwoxCustomCommonObject {
    WOX_CLASS(TWoxCommonObject, TwoxCustomCommonObject)
public:
    using TwoxCustomCommonObject::TwoxCustomCommonObject;

    // Search texts, one a line; cleared here, the typed stores add theirs.
    virtual void DodajTekstyWyszukiwania(QString& text);
    virtual bool ZawieraTekst(const QString& query);
    // The numbering series of the class; the base has none and stops.
    virtual TNumerowanie* GetNumerowanie();
    // The next number of the series; the object remembers it was given one, so that saving
    // can replace it when another workstation took it first.
    virtual QString GetKolejnyNumer();
    QString KolejnyNumer() { return GetKolejnyNumer(); }
    TWoxCommonObject* GetWlascicielWspolny() const;
    bool HasNoStore() const override { return GetBazaX1() == nullptr; }
    void PrzedZapisemDoBazy(TBazaX1& store) override;
    // Brings the object up to its row of table "dane"; the result says what happened.
    virtual void Synchronizuj(TSynchronizujMnie& wynik);
    // Stops an edit of an object that another workstation changed meanwhile.
    void PokazNieaktualny() override { PokazNieaktualny(QString()); }
    void PokazNieaktualny(const QString& prefiks);
    // This version's published values against another version of the same object (nullptr: all
    // values against empty ones), added into wynik. Flagi: 1 read-only properties too, 2 the
    // item lists of the index as well.
    virtual void PorownajZ(TWoxBaseObject* inna, TPorownanieWersji& wynik, const QString& prefiks, int flagi);

    // ---- Export files: JSON, the object record, the row payload ----
    // Named after the export name with its ".woz", in the identity's JSON and RAW folders,
    // under the month of the index date.
    QString GetJsonFileName() const override;
    QString GetWoxFileName() const override;
    QString GetBase64FileName() const override;
    // Write the named file and describe it; a failed write leaves Info only naming it.
    void GetJsonFileInfo(TwoxFileInfo& Info) override;
    void GetWoxFileInfo(TwoxFileInfo& Info) override;
    void GetBase64FileInfo(TwoxFileInfo& Info) override;

    // ---- Printing, PDF, mail, label, SMS ----
    bool Drukuj() override;
    void DrukujRoboczy() override;
    virtual bool WybierzWzorzecWydruku();
    virtual bool DrukujZWzorca(const QString& templateFile);
    virtual bool TekstZWzorca(const QString& templateFile, QString& text);
    virtual void DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix) {}
    virtual QString PrzetworzTekst(const QString& text) { return text; }
    bool MakePdf(const QString& fileName) override;
    QString GetPdfFileName() const override;
    QString GetHtmlFileName() const override;
    void EnsurePdf() override;
    using TWoxBaseObject::EnsurePdf2;
    // The mail with the PDF to the object's client (owned by the mail store).
    virtual TWoxBaseObject* EnsurePdf2(const QString& subject, const QString& body, const QString& attachment);
    virtual bool DrukujEtykiete();
    virtual bool DrukujStroneAdresowa();
    virtual bool WyslijSMS();

    // ---- Editing and windows ----
    bool Edytuj() override;
    virtual bool EdytujProsto() { return false; }
    bool PokazObiekt() override;
    virtual void PokazZalaczniki();
    void AktualizujStany() override;

    // ---- Search, filter and picking ----
    virtual bool PasujeDoFiltra(const QString& query);
    // Items of List of this class (or below) dated in the range (0, 0: any date); OutList,
    // when given, gets them sorted by kind. Answers the count.
    static int WybierzZListy(const TwoxClass& cls, TwoxObjectList& list, TwoxObjectList* outList, TDateTime dateFrom,
                             TDateTime dateTo);
    virtual int WybierzZWlasnejBazy() { return 0; }
    static int WybierzZBazy(TwoxObjectList& store, TwoxObjectList& tempList, const QString& filter, bool clear,
                            TDateTime dateFrom, TDateTime dateTo);
    virtual TWoxBaseObject* GetDaneKontrahenta();
    QString OpisKontrahenta() const;
    TWoxRecObject* GetRecObject() const;

    // ---- Store information ----
    QString GetStoreId() const override;
    int GetStoreCount() const override;
    QString GetStoreName() const override;
    qint64 GetStoreSize() const override;
    TwoxObjectList* GetStore() const override;

    // ---- HTML views from ".apka" templates ----
    virtual QString HTMLDokumentu(const QString& viewName, bool enabled);
    // Items nullptr: Count rows from the object itself (CurItem 0..Count-1).
    virtual QString HTMLTabeli(const QString& viewName, TwoxObjectList* items, bool withExtra, int count);
    virtual QString HTMLPozycji();
    virtual bool DrukujHTML(const QString& viewName, TwoxObjectList* items, bool withExtra, int count);
    // Flags: 1 names before values, 2 bold values, 4 label markup, 8 "|" as line breaks.
    virtual QString HTMLWlasciwosci(const QString& layout, int flags);
    virtual QString GetUkladPrawegoPanelu();
    virtual QString GetPrawyPanel();

    int CurItem = 0;
    // The number this object took from its series (empty: typed by hand or none).
    QString NumerZSerii() const { return numerZSerii_; }

private:
    QString numerZSerii_;
};

// Hands obj to the list after its editor (none with bezEdycji); an object not accepted is freed.
bool DodajDoListy(T_woxList* list, TWoxBaseObject* obj, bool bezEdycji);
// Nearest integer, halves upwards (2.5 gives 3, -2.5 gives -2); out of range raises.
int ZaokraglijInt(double x);
// The ".apka" files of a view: the stock file of the program folder is copied into the
// template folder only when the user has no copy there, so edits survive a new build.
void KopiujSzablonyApka(const QString& viewName, const QStringList& suffixes);
// True when some template file of the view is found: the user's copy, the program folder's
// "apka/<view>/" or the copy built into the program.
bool WidokMaWzorzec(const QString& viewName);
// The page's field substitution and conditional lines; values are HTML-escaped except the
// names in htmlFields.
QString WypelnijSzablonHTML(const QString& page, const TCustomWoxStrings& fields, const QStringList& htmlFields);

// Compressed long texts in the string store begin with this prefix.
QString PrefiksTekstuSkompresowanego();

class TwoxGenericItem : public TWoxCommonObject {
    WOX_CLASS(TwoxGenericItem, TWoxCommonObject)
public:
    explicit TwoxGenericItem(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TwoxGenericItem() override;

    // Every store must stay below 256 elements.
    static constexpr int MaxIndeks = 254;

    QString GetString(int index) const { return tekst(mStr, index); }
    void SetString(int index, const QString& value);
    qint32 GetInteger(int index) const { return qint32(quint32(liczba(mInt, index))); }
    void SetInteger(int index, qint32 value);
    bool GetBoolean1(int index) const { return liczba(mB1, index) != 0; }
    void SetBoolean1(int index, bool value);
    bool GetBoolean2(int index) const { return liczba(mB2, index) != 0; }
    void SetBoolean2(int index, bool value);
    Currency GetCurrency(int index) const { return Currency::fromUnits(qint64(liczba(mCurr, index))); }
    void SetCurrency(int index, Currency value);
    TDateTime GetDateTime(int index) const { return std::bit_cast<TDateTime>(liczba(mDat, index)); }
    void SetDateTime(int index, TDateTime value);
    QString GetWideString(int index) const { return tekst(mWide, index); }
    void SetWideString(int index, const QString& value);

    // Several amounts in one pass over the record's values, as GetCurrency answers each: a total
    // reads a document line's fields together, not with a search each. indexes ascending.
    void GetCurrencies(const quint8* indexes, int count, Currency* values) const;
    // Stored numbers of several kinds in one pass, as their getters read them (0 for a value not
    // held or beyond its store's length): each key made by KluczLiczby, keys ascending; a
    // currency's units, a date's or a flag's bits.
    enum RodzajLiczby : quint8 { lFlaga1 = 0, lFlaga2 = 1, lInteger = 2, lCurrency = 3, lData = 4 };
    static constexpr quint16 KluczLiczby(RodzajLiczby r, int index) { return quint16((unsigned(r) << 8) | unsigned(index)); }
    void GetLiczby(const quint16* klucze, int count, quint64* bity) const;
    // A loop over many records asks for their values' memory ahead of reading them (the record
    // itself already in the cache), so that the misses overlap instead of coming one by one.
    void ZapowiedzWartosci() const { __builtin_prefetch(liczby_.data()); }
    // Where the record keeps its values' list: such a loop asks for that part of a record
    // ahead, not the whole record.
    const void* AdresListyWartosci() const { return &liczby_; }

    // Alternative entry points with the same behaviour.
    QString GetStr(int i) const { return GetString(i); }
    void SetStr(int i, const QString& v) { SetString(i, v); }
    qint32 GetInt(int i) const { return GetInteger(i); }
    void SetInt(int i, qint32 v) { SetInteger(i, v); }
    bool GetBool(int i) const { return GetBoolean1(i); }
    void SetBool(int i, bool v) { SetBoolean1(i, v); }
    Currency GetCurr(int i) const { return GetCurrency(i); }
    void SetCurr(int i, Currency v) { SetCurrency(i, v); }
    TDateTime GetDate(int i) const { return GetDateTime(i); }
    void SetDate(int i, TDateTime v) { SetDateTime(i, v); }

    // Texts over 1024 characters are kept compressed behind a prefix.
    void SetTekstSkompresowany(int index, const QString& value);
    QString GetTekstSkompresowany(int index);
    virtual bool KompresujDlugieTeksty() const { return false; }

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void LoadExtra(TwoxStream& stream) override;
    void SaveExtra(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void DodajTekstyWyszukiwania(QString& text) override;
    bool ZawieraTekst(const QString& query) override;
    bool IsWystawiany() const override { return true; }

    // Store lengths (tests and the store statistics).
    int IleStringow() const { return dlugosci_[mStr]; }
    int IleIntegerow() const { return dlugosci_[mInt]; }
    int IleBoolean1() const { return dlugosci_[mB1]; }
    int IleBoolean2() const { return dlugosci_[mB2]; }
    int IleCurrency() const { return dlugosci_[mCurr]; }
    int IleDat() const { return dlugosci_[mDat]; }
    int IleWideStringow() const { return dlugosci_[mWide]; }
    int RozwinietychTekstow() const { return rozwiniete_; }
    int PrzyrostRozwinietych() const { return przyrost_; }
    static qint64 LiczbaZywych();

private:
    // The typed stores. A record fills a few of the slots its class declares, so only values
    // other than the default are held, sorted by store and index, with each store's length
    // (what is written) kept apart. Numbers are held as their bits, texts as they are.
    enum Magazyn : quint8 { mB1, mB2, mInt, mCurr, mDat, mStr, mWide, mIle };
    struct PoleTekstowe {
        quint16 klucz;
        QString wartosc;
    };
    struct PoleLiczbowe {
        quint16 klucz;
        quint64 bity;
    };
    static constexpr quint16 klucz(Magazyn m, int index) { return quint16((unsigned(m) << 8) | unsigned(index)); }
    template <class Pole> static const Pole* znajdz(const std::vector<Pole>& pola, quint16 k)
    {
        const auto it = std::lower_bound(pola.begin(), pola.end(), k, [](const Pole& p, quint16 x) { return p.klucz < x; });
        return it != pola.end() && it->klucz == k ? &*it : nullptr;
    }
    QString tekst(Magazyn m, int index) const
    {
        if (index < 0 || index >= dlugosci_[m])
            return QString();
        const PoleTekstowe* p = znajdz(teksty_, klucz(m, index));
        return p ? p->wartosc : QString();
    }
    quint64 liczba(Magazyn m, int index) const
    {
        if (index < 0 || index >= dlugosci_[m])
            return 0;
        const PoleLiczbowe* p = znajdz(liczby_, klucz(m, index));
        return p ? p->bity : 0;
    }
    // A setter's path: a default value beyond the store's length needs no room, an equal value
    // is no change.
    template <class T> void ustaw(Magazyn m, int index, const T& value, const T& obecna);
    // Holds or drops one value without counting a change (loads and setters).
    void zapiszTekst(Magazyn m, int index, const QString& value);
    void zapiszLiczbe(Magazyn m, int index, quint64 bity);
    // Drops every held value of the store at or beyond its length.
    void przytnij(Magazyn m, int dlugosc);
    // Each store's values in index order, defaults included, as they are written.
    template <class F> void kazdyTekst(Magazyn m, F&& f) const;
    template <class F> void kazdaLiczba(Magazyn m, F&& f) const;

    std::vector<PoleTekstowe> teksty_;
    std::vector<PoleLiczbowe> liczby_;
    std::array<quint8, mIle> dlugosci_ {};
    int rozwiniete_ = 0;
    int przyrost_ = 0;
};

// Accessor thunks of the published properties of generic items (the property's Index is the
// store index).
namespace woxgeneric {
QVariant getString(const TObject& o, const TPropInfo& p);
void setString(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getTekstSkompresowany(const TObject& o, const TPropInfo& p);
void setTekstSkompresowany(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getInteger(const TObject& o, const TPropInfo& p);
void setInteger(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBoolean1(const TObject& o, const TPropInfo& p);
void setBoolean1(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getBoolean2(const TObject& o, const TPropInfo& p);
void setBoolean2(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getCurrency(const TObject& o, const TPropInfo& p);
void setCurrency(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getDateTime(const TObject& o, const TPropInfo& p);
void setDateTime(TObject& o, const TPropInfo& p, const QVariant& v);
QVariant getWideString(const TObject& o, const TPropInfo& p);
void setWideString(TObject& o, const TPropInfo& p, const QVariant& v);
} // namespace woxgeneric

#define WOX_GENERIC_STRING(Name, Index) WOX_INDEXED(Name, String, Index, &woxgeneric::getString, &woxgeneric::setString)
#define WOX_GENERIC_TEXT(Name, Index) \
    WOX_INDEXED(Name, String, Index, &woxgeneric::getTekstSkompresowany, &woxgeneric::setTekstSkompresowany)
#define WOX_GENERIC_INTEGER(Name, Index) WOX_INDEXED(Name, Integer, Index, &woxgeneric::getInteger, &woxgeneric::setInteger)
#define WOX_GENERIC_BOOL(Name, Index) WOX_INDEXED(Name, Boolean, Index, &woxgeneric::getBoolean1, &woxgeneric::setBoolean1)
#define WOX_GENERIC_BOOL2(Name, Index) WOX_INDEXED(Name, Boolean, Index, &woxgeneric::getBoolean2, &woxgeneric::setBoolean2)
#define WOX_GENERIC_CURRENCY(Name, Index) WOX_INDEXED(Name, Currency, Index, &woxgeneric::getCurrency, &woxgeneric::setCurrency)
#define WOX_GENERIC_DATE(Name, Index) WOX_INDEXED(Name, DateTime, Index, &woxgeneric::getDateTime, &woxgeneric::setDateTime)
#define WOX_GENERIC_WIDE(Name, Index) WOX_INDEXED(Name, String, Index, &woxgeneric::getWideString, &woxgeneric::setWideString)

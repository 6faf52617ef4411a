#pragma once
// The JPK file objects: one short-lived object per generated or imported JPK file. The caller
// creates it, sets the period (or binds a month), calls Generuj with a cleared result record,
// reads the record and frees the object. Every JPK writer fills one TEksport_JPK.
//
//     auto jpk = TJPK_V7::CreateWersja(2);   // JPK_V7 (3)
//     jpk->PodlaczMiesiac(miesiac);
//     TEksport_JPK wynik;
//     jpk->Generuj(wynik);                    // wynik.Wygenerowany, wynik.TrescXML, ...
#include "core/woxTypes.h"
#include "store/WoxGenericList.h"

#include <QString>
#include <memory>

class TMiesiacKsiazka;
class TMiesiacVAT;
class TwoxObjectList;

// The result of one generation.
struct TEksport_JPK {
    bool Wygenerowany = false;      // the writer produced the XML text
    Currency PodatekNalezny;        // JPK_V7: the total written in SprzedazCtrl
    Currency PodatekNaliczony;      // JPK_V7: the total written in ZakupCtrl
    QString TrescXML;               // the whole XML text (empty when BezTresciXML was set)
    QString TrescBledu;             // why a silent generation wrote nothing
    int ZamienioneZnaki = 0;        // characters the text cleaning replaced or cut
    QString Plik;                   // the file written; empty when the text stayed in memory
    // Set by the caller before the call: the text stays in the file only (very large months).
    bool BezTresciXML = false;
};

// The fields of a JPK file object, published over the generic item's typed stores. The objects
// are never stored: the stores only give the fields the record form the other objects have.
class T_JPKbazowy : public TwoxGenericItem {
    WOX_CLASS(T_JPKbazowy, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    bool Fiskalny() const { return GetBoolean1(0); }          // the final file; read by EksportujEwidencje
    void SetFiskalny(bool v) { SetBoolean1(0, v); }
    bool Silent() const { return GetBoolean1(1); }            // no questions and no confirmations of the writer
    void SetSilent(bool v) { SetBoolean1(1, v); }
    bool korektaEwidencji() const { return GetBoolean1(2); }
    void SetkorektaEwidencji(bool v) { SetBoolean1(2, v); }
    bool korektaDeklaracji() const { return GetBoolean1(3); }
    void SetkorektaDeklaracji(bool v) { SetBoolean1(3, v); }
    TDateTime OkresOd() const { return GetDateTime(0); }
    void SetOkresOd(TDateTime v) { SetDateTime(0, v); }
    TDateTime OkresDo() const { return GetDateTime(1); }
    void SetOkresDo(TDateTime v) { SetDateTime(1, v); }
    // The file name once chosen or built (published as "_Plik"); Plik builds it when empty.
    QString PlikUstalony() const { return GetString(0); }
    void SetPlikUstalony(const QString& v) { SetString(0, v); }
    QString Tresc() const { return GetString(1); }
    void SetTresc(const QString& v) { SetString(1, v); }
    int Wersja() const { return GetInteger(0); }               // JPK_V7: 2 or 3; 0 when not chosen
    void SetWersja(int v) { SetInteger(0, v); }
};

class T_JPK : public T_JPKbazowy {
    WOX_CLASS(T_JPK, T_JPKbazowy)
public:
    using T_JPKbazowy::T_JPKbazowy;

    // The documents of the writer; not owned.
    TwoxObjectList* Items() const { return items_; }
    void SetItems(TwoxObjectList* items) { items_ = items; }

    // The structure's name: the class name without its leading "T" ("JPK_FA", "JPK_MAG", ...).
    virtual QString GetID() const;
    QString ID() const { return GetID(); }
    // The file name; built and kept on the first read when none was set (an existing name stops
    // with the clock message), so a const read may store it.
    QString GetPlik() const;
    // Stores the name and makes its folder (a folder that cannot be made stops).
    void SetPlik(const QString& plik);

    // Clears the record, checks the own company's data and runs the structure's writer.
    virtual void Przygotuj(TEksport_JPK& eksport);
    // The own company's data every JPK needs; missing data asks to complete them and cancels.
    virtual void SprawdzDane();
    // Przygotuj, then offers to validate a written file.
    virtual void Generuj(TEksport_JPK& eksport);

private:
    TwoxObjectList* items_ = nullptr;
};

// The JPK_V7M / JPK_V7K file of one VAT register month (not owned).
class TJPK_V7 : public T_JPK {
    WOX_CLASS(TJPK_V7, T_JPK)
public:
    using T_JPK::T_JPK;
    // Kind 1 gives version 2, kind 2 version 3; any other kind leaves the version unset.
    static std::unique_ptr<TJPK_V7> CreateWersja(int kind);

    // Binds the month and sets the period to its first and last day.
    void PodlaczMiesiac(TMiesiacVAT* miesiac);
    TMiesiacVAT* Miesiac() const { return miesiac_; }

    QString GetID() const override;
    // The full file with its declaration, as a draft, through GenerujJPK_V7.
    void Przygotuj(TEksport_JPK& eksport) override;
    // The records part only, for the listed sales documents of one month: they are posted into
    // a month that lives only for the export; the stored register is not touched.
    void EksportujEwidencje(TwoxObjectList& dokumenty, TEksport_JPK& eksport, TDateTime od, TDateTime do_);
    // Reads the records of a JPK_V7 file (asked for when Plik is empty) into the bound month.
    bool Importuj();

private:
    TMiesiacVAT* miesiac_ = nullptr;
};

// JPK_FA(4) of the sales documents in Items for the period.
class TJPK_FA : public T_JPK {
    WOX_CLASS(TJPK_FA, T_JPK)
public:
    using T_JPK::T_JPK;
    void Przygotuj(TEksport_JPK& eksport) override;
    // Reads invoices from a JPK_FA file (asked for when Plik is empty); true when some were added.
    bool Importuj();
};

// JPK_MAG(1) of the warehouse documents in Items for the period.
class TJPK_MAG : public T_JPK {
    WOX_CLASS(TJPK_MAG, T_JPK)
public:
    using T_JPK::T_JPK;
    void Przygotuj(TEksport_JPK& eksport) override;
};

// JPK_PKPIR(2) of one book month or year item (not owned).
class TJPK_PKPIR : public T_JPK {
    WOX_CLASS(TJPK_PKPIR, T_JPK)
public:
    using T_JPK::T_JPK;
    // Binds the item; the period is its month (the whole year for a year item).
    void PodlaczMiesiac(TMiesiacKsiazka* miesiac);
    TMiesiacKsiazka* Miesiac() const { return miesiac_; }
    void Przygotuj(TEksport_JPK& eksport) override;
    // The own company's data, then a question when the month is not closed yet.
    void SprawdzDane() override;

private:
    TMiesiacKsiazka* miesiac_ = nullptr;
};

#pragma once
// The simple VAT register entry ("Prosty wpis VAT"): one booking kind of the JPK_V7
// declaration with one net and one VAT amount and the data of the evidence line. Made from a
// document line or a per-rate row of a document, typed by the user or imported; it can become a
// full row (TWierszVAT) when more columns are needed. Stored inside its month's entry list,
// under any of four class ids.
#include "tax/woxDef_WierszVAT.h"

#include "core/woxDaneTeksty.h"

#include <array>

class TPodsumowanieStawek;
class TTowar;

constexpr quint16 WpisVATClassId = 23180;
constexpr quint16 WierszVATClassId = 23389;

// The evidence fields of a booking kind on each side of the register, as the law and the
// schema's description of each K_ field give them. A kind the buyer accounts for himself (WNT,
// imports, reverse charge) fills its output fields and, the tax being deductible with it, its
// input fields from the same net and VAT. The one table every reader of the kinds goes by: the
// JPK writer, the month's declaration, the full row an entry becomes, the entry's two sides.
struct TPolaRodzajuVAT {
    // The sales row: up to two K_ field numbers (0: none), each from the net or the VAT.
    int Sprzedaz[2] = {0, 0};
    bool SprzedazZNetto[2] = {true, true};
    // What the entry's VAT does to the output tax: +1 adds, -1 takes off (K_35, K_36), 0 none.
    int Znak = 0;
    // The purchase row: the K_ field of the net and of the VAT (0: none).
    int ZakupNetto = 0;
    int ZakupVAT = 0;
    // A marking the purchase row carries by the kind itself ("IMP" for an import of goods).
    const char* ZnacznikZakupu = nullptr;

    bool MaSprzedaz() const { return Sprzedaz[0] != 0 || Sprzedaz[1] != 0; }
    bool MaZakup() const { return ZakupNetto != 0 || ZakupVAT != 0; }
};
// The fields of a kind; a kind out of range or retired has none.
const TPolaRodzajuVAT& PolaRodzajuVAT(int rodzaj);

// Whether a booking kind counts on the output (należny) or the input (naliczony) side.
bool KsiegowanieVAT7Nalezny(int rodzaj);
bool KsiegowanieVAT7Naliczony(int rodzaj);

class T_WpisVAT : public TwoxWpisPodatkowy {
    WOX_CLASS(T_WpisVAT, TwoxWpisPodatkowy)
public:
    using TwoxWpisPodatkowy::TwoxWpisPodatkowy;

    qint32 _VAT7() const { return GetInteger(0); }
    void Set_VAT7(qint32 v) { SetInteger(0, v); }
    QString NumerDokumentu() const { return GetString(1); }
    void SetNumerDokumentu(const QString& v) { SetString(1, v); }
    QString Uwagi() const { return GetString(2); }
    void SetUwagi(const QString& v) { SetString(2, v); }
    QString GTU() const { return GetString(5); }
    void SetGTU(const QString& v) { SetString(5, v); }
    QString KodKrajuISO() const { return GetString(7); }
    void SetKodKrajuISO(const QString& v) { SetString(7, v); }
    QString NazwaKontrahenta() const { return GetString(8); }
    void SetNazwaKontrahenta(const QString& v) { SetString(8, v); }
    QString NrKontrahenta() const { return GetString(9); }
    void SetNrKontrahenta(const QString& v) { SetString(9, v); }
    QString NumerFakturyKSEF() const { return GetString(14); }
    void SetNumerFakturyKSEF(const QString& v) { SetString(14, v); }
    TDateTime Data() const { return GetDateTime(0); }
    void SetData(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataWystawienia() const { return GetDateTime(1); }
    void SetDataWystawienia(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataWplywu() const { return GetDateTime(2); }
    void SetDataWplywu(TDateTime v) { SetDateTime(2, v); }
    bool OFF() const { return GetBoolean1(12); }
    void SetOFF(bool v) { SetBoolean1(12, v); }
    bool BFK() const { return GetBoolean1(13); }
    void SetBFK(bool v) { SetBoolean1(13, v); }
    bool DI() const { return GetBoolean1(14); }
    void SetDI(bool v) { SetBoolean1(14, v); }
    Currency Netto() const { return GetCurrency(1); }
    void SetNetto(Currency v) { SetCurrency(1, v); }
    Currency VAT() const { return GetCurrency(3); }
    void SetVAT(Currency v) { SetCurrency(3, v); }
};

class TWpisVAT : public T_WpisVAT {
    WOX_CLASS(TWpisVAT, T_WpisVAT)
public:
    explicit TWpisVAT(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TWpisVAT() override;

    static TWpisVAT* Create(TMiesiacVAT* miesiac);
    // The automatic entry of one document line; remarks go to uwagi when given.
    static TWpisVAT* CreateZPozycji(TMiesiacVAT* miesiac, QString* uwagi, TTowar& pozycja, TFaktura& dokument);
    // The automatic entry of one per-rate row of the document.
    static TWpisVAT* CreateZeStawki(TMiesiacVAT* miesiac, QString* uwagi, TPodsumowanieStawek& stawka, TFaktura& dokument);

    bool GetAutomatyczny() const override { return GetBoolean1(0); }
    void SetAutomatyczny(bool v) override { SetBoolean1(0, v); }
    bool GetAnulowany() const override { return GetBoolean1(1); }
    void SetAnulowany(bool v) override { SetBoolean1(1, v); }
    QString GetOpisZdarzenia() const override { return GetString(0); }
    void SetOpisZdarzenia(const QString& v) override { SetString(0, v); }
    QString GetGUID_Dokumentu() const override { return GetString(3); }
    void SetGUID_Dokumentu(const QString& v) override { SetString(3, v); }
    QString GetKlonDo() const override { return GetString(10); }
    QString GetStornoDo() const override { return GetString(11); }
    QString GetGUID_Klonu() const override { return GetString(12); }
    QString GetGUID_Storna() const override { return GetString(13); }
    void SetGUID_Klonu(const QString& v) override { SetString(12, v); }
    void SetGUID_Storna(const QString& v) override { SetString(13, v); }
    void SetKlonDo(const QString& v) override { SetString(10, v); }
    void SetStornoDo(const QString& v) override { SetString(11, v); }
    TwoxWpisPodatkowy* NowyWpis() override;
    TwoxWpisPodatkowy* Klonuj(int miesiecy) override;
    TwoxWpisPodatkowy* Storno() override;
    bool ZgodnyZDokumentem() override;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    // The typed stores and the counterparty record.
    void CopyDaneFrom(TWoxBaseObject* source) override;
    TIndeks* BuildIndeks() override;
    void Sumy(TSumy& totals) override;
    bool EdytujProsto() override;

    virtual Currency GetVATNalezny() const;
    virtual Currency GetVATNaliczony() const;
    Currency VATNalezny() const { return GetVATNalezny(); }
    Currency VATNaliczony() const { return GetVATNaliczony(); }
    TKsiegowanieVAT7 Rodzaj() const;
    void UstawRodzaj(int rodzaj) { Set_VAT7(rodzaj); }
    QString opisV7() const;
    Currency StawkaWynikowa() const;
    Currency Brutto() const { return Netto() + VAT(); }
    QString RodzajDokumentu();
    QString BazaDokumentu();
    QString Tytulem() const { return GetOpisZdarzenia(); }
    void SetTytulem(const QString& v) { SetOpisZdarzenia(v); }
    QString Oznaczenia() const;
    bool OznaczeniaUstawione() const;
    void ZaokraglijKwoty();
    // A new full row of the same month with the entry's data, a clone of the entry; an error
    // for a kind that has no row form.
    TWierszVAT* JakoWiersz();

    // The counterparty as stored with the entry (an empty record for none). Most entries of a
    // month carry none, so the record is made only when asked for.
    TDane* Kontrahent() const;
    // Set by a pull-in on the entries it has just made (not stored).
    bool NowyZZasysania = false;

    // Published readers of the derived values (const for the property table).
    QString RodzajDokumentuP() const { return const_cast<TWpisVAT*>(this)->RodzajDokumentu(); }
    QString BazaDokumentuP() const { return const_cast<TWpisVAT*>(this)->BazaDokumentu(); }

private:
    // The data every document constructor takes from the document.
    void zDokumentu(TFaktura& dokument);

    mutable std::unique_ptr<TDane> dane_;
    std::array<quint8, 19> blok_ {};
};

#pragma once
// The full VAT register row ("Wiersz ewidencji VAT"): one line of the sales or purchase
// evidence of the JPK_V7 file with an amount for every K_ column it fills, the counterparty,
// the document, its dates and markings. A row has no store of its own: it lives in the entry
// list of its VAT month and is stored with it. Slots of the typed stores are the record format.
#include "tax/woxdef_Podatki.h"

#include <functional>

class TDane;
class TWierszVAT;
class TWpisVAT;
class TMiesiacVAT;

// The editors of the register's entries (the tax windows fill them at start).
struct TRejestrVATHooks {
    std::function<bool(TWierszVAT& wiersz)> EdytujWiersz;   // "Wiersz ewidencji VAT"; true on "Gotowe"
    std::function<bool(TWpisVAT& wpis)> EdytujWpis;         // "Prosty wpis VAT"; true on "Gotowe"
    // The payment box of a month's tax: caption, the tick and the date with their labels;
    // false on cancel.
    std::function<bool(const QString& tytul, const QString& etykietaZnacznika, bool& zaplacony,
                       const QString& etykietaDaty, TDateTime& data)>
        ZaplataPodatku;
};
extern TRejestrVATHooks RejestrVATHooks;

// The money slots of a row, each the evidence column K_ of its name (the margin amounts are no
// column of the declaration).
enum TKolumnaVAT : int {
    kv10 = 1, kv11, kv12, kv13, kv14, kv15, kv16, kv17, kv18, kv19, kv20, kv21, kv22, kv23, kv24, kv25, kv26, kv27,
    kv28, kv29, kv30, kv31, kv32, kv33, kv34, kv35, kv36,
    kv40 = 28, kv41, kv42, kv43, kv44, kv45, kv46, kv47,
    kvMarzaSprzedaz = 37, kvMarzaZakup = 38, kv360 = 39,
};
// The declaration field number of a slot (10..36, 40..47, 360); 0 for the margin slots.
int NumerPolaKolumny(int slot);
// The slot of a field number; 0 for none.
int KolumnaPola(int pole);
// The editor caption of a slot.
QString NazwaKolumnyVAT(int slot);
// Every K_ slot in the declaration's order 10..36, 360, 40..47.
const QVector<int>& KolumnyDeklaracji();

// Whether an entry's VAT agrees with its source invoice: equal in absolute value, or half of it
// (vehicle costs); then the same against the invoice's KSeF record when it has one.
bool VATZgodnyZDokumentem(TwoxWpisPodatkowy& wpis, Currency vat);

class T_WierszVAT : public TwoxWpisPodatkowy {
    WOX_CLASS(T_WierszVAT, TwoxWpisPodatkowy)
public:
    using TwoxWpisPodatkowy::TwoxWpisPodatkowy;

    Currency Kolumna(int slot) const { return GetCurrency(slot); }
    void UstawKolumne(int slot, Currency v) { SetCurrency(slot, v); }

    QString GTU() const { return GetString(1); }
    void SetGTU(const QString& v) { SetString(1, v); }
    QString KodKrajuISO() const { return GetString(2); }
    void SetKodKrajuISO(const QString& v) { SetString(2, v); }
    QString NrKontrahenta() const { return GetString(3); }
    void SetNrKontrahenta(const QString& v) { SetString(3, v); }
    QString NazwaKontrahenta() const { return GetString(4); }
    void SetNazwaKontrahenta(const QString& v) { SetString(4, v); }
    QString DowodSprzedazyZakupu() const { return GetString(5); }
    void SetDowodSprzedazyZakupu(const QString& v) { SetString(5, v); }
    QString PoleLegacy() const { return GetString(6); }
    void SetPoleLegacy(const QString& v) { SetString(6, v); }
    QString NumerFakturyKSEF() const { return GetString(13); }
    void SetNumerFakturyKSEF(const QString& v) { SetString(13, v); }
    TDateTime DataWystawieniaDokumentu() const { return GetDateTime(1); }
    void SetDataWystawieniaDokumentu(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataSprzedazyZakupu() const { return GetDateTime(2); }
    void SetDataSprzedazyZakupu(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataWplywuDokZakupu() const { return GetDateTime(3); }
    void SetDataWplywuDokZakupu(TDateTime v) { SetDateTime(3, v); }
    bool KorektaPodstawyOpodt() const { return GetBoolean1(1); }
    void SetKorektaPodstawyOpodt(bool v) { SetBoolean1(1, v); }
    bool WierszNaleznego() const { return GetBoolean1(2); }
    void SetWierszNaleznego(bool v) { SetBoolean1(2, v); }
    bool WierszNaliczonego() const { return GetBoolean1(3); }
    void SetWierszNaliczonego(bool v) { SetBoolean1(3, v); }
    bool OFF() const { return GetBoolean1(4); }
    void SetOFF(bool v) { SetBoolean1(4, v); }
    bool BFK() const { return GetBoolean1(5); }
    void SetBFK(bool v) { SetBoolean1(5, v); }
    bool DI() const { return GetBoolean1(6); }
    void SetDI(bool v) { SetBoolean1(6, v); }
    bool PominPrzyJPK() const { return GetBoolean1(8); }
    void SetPominPrzyJPK(bool v) { SetBoolean1(8, v); }
    bool TP() const { return GetBoolean1(9); }
    void SetTP(bool v) { SetBoolean1(9, v); }
    bool MR_T() const { return GetBoolean1(10); }
    void SetMR_T(bool v) { SetBoolean1(10, v); }
    bool MR_UZ() const { return GetBoolean1(11); }
    void SetMR_UZ(bool v) { SetBoolean1(11, v); }
};

class TWierszVAT : public T_WierszVAT {
    WOX_CLASS(TWierszVAT, T_WierszVAT)
public:
    explicit TWierszVAT(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TWierszVAT() override;
    // An empty row of the month (not yet in its entry list; the month may be none).
    static TWierszVAT* Create(TMiesiacVAT* miesiac);

    bool GetAutomatyczny() const override { return GetBoolean1(7); }
    void SetAutomatyczny(bool v) override { SetBoolean1(7, v); }
    bool GetAnulowany() const override { return GetBoolean1(0); }
    void SetAnulowany(bool v) override { SetBoolean1(0, v); }
    // Older records kept either the description or the document's GUID in one field.
    QString GetOpisZdarzenia() const override;
    void SetOpisZdarzenia(const QString& v) override;
    QString GetGUID_Dokumentu() const override;
    void SetGUID_Dokumentu(const QString& v) override;
    QString GetKlonDo() const override { return GetString(7); }
    QString GetStornoDo() const override { return GetString(8); }
    QString GetGUID_Klonu() const override { return GetString(9); }
    QString GetGUID_Storna() const override { return GetString(10); }
    void SetGUID_Klonu(const QString& v) override { SetString(9, v); }
    void SetGUID_Storna(const QString& v) override { SetString(10, v); }
    void SetKlonDo(const QString& v) override { SetString(7, v); }
    void SetStornoDo(const QString& v) override { SetString(8, v); }
    TwoxWpisPodatkowy* Klonuj(int miesiecy) override;
    TwoxWpisPodatkowy* Storno() override;
    bool ZgodnyZDokumentem() override;

    TIndeks* BuildIndeks() override;
    void Sumy(TSumy& totals) override;
    bool EdytujProsto() override;

    Currency PodstawaNalezny() const;
    Currency PodstawaNaliczony() const;
    Currency RazemNalezny() const;
    Currency RazemNaliczony() const;
    Currency RazemNetto() const { return PodstawaNalezny() + PodstawaNaliczony(); }
    QString Pola() const;
    QString Formula() const;
    QString Oznaczenia() const;
    bool OznaczeniaPoprawne() const;
    bool NIPPoprawny() const;
    bool TakiSamWiersz(const TWierszVAT& inny) const;

private:
    std::unique_ptr<TDane> dane_;
};

// The checks of the row editor's "Gotowe" in their order: the markings, then the side taken
// from the tab (0 output, 1 input, 2 both; the side flags stay set even when a later check
// fails), the sums of the chosen sides, the tax number, amounts on the other side. The first
// failure stops with its message.
void ZatwierdzWierszVAT(TWierszVAT& wiersz, int zakladka);
// The entry editor's "Gotowe": the markings must be set, then the chosen kind is written.
void ZatwierdzWpisVAT(TWpisVAT& wpis, int rodzaj);

// The first live row of the month that is the same evidence line; nullptr when none.
TWierszVAT* ZnajdzTakiSamWiersz(TMiesiacVAT* miesiac, const TWierszVAT* wiersz);

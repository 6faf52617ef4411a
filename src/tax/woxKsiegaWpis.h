#pragma once
// One line of the revenue-and-expense book (TWpisKsiazki): the event, its proving document, the
// counterparty and the amounts of the book's money columns 7 to 16. An entry has no store of
// its own: it lives in the entry list of its book month and is stored with it. The K_ texts
// are the entry as the JPK_PKPIR file writes it.
//
//     TWpisKsiazki* w = TWpisKsiazki::Create(miesiac);   // dated today, not yet in the list
//     w->SetPozostaleWydatki(kwota);
//     miesiac->Wpisy()->AddItem(w);
#include "core/woxWspolne.h"
#include "tax/woxdef_Podatki.h"

class TDane;
class TFaBazowa;
class TMiesiacKsiazka;
class TMiesiacVAT;

constexpr quint16 WpisKsiazkiClassId = 23174;

// The column kinds (TRodzajKsiazka) live with the common definitions; 1..9 are the entry's
// money slots of the same number.

class T_WpisKsiazki : public TwoxWpisPodatkowy {
    WOX_CLASS(T_WpisKsiazki, TwoxWpisPodatkowy)
public:
    using TwoxWpisPodatkowy::TwoxWpisPodatkowy;

    Currency SprzedazHandlowa() const { return GetCurrency(1); }
    void SetSprzedazHandlowa(Currency v) { SetCurrency(1, v); }
    Currency PozostalePrzychody() const { return GetCurrency(2); }
    void SetPozostalePrzychody(Currency v) { SetCurrency(2, v); }
    Currency ZakupTowarow() const { return GetCurrency(3); }
    void SetZakupTowarow(Currency v) { SetCurrency(3, v); }
    Currency KosztUboczny() const { return GetCurrency(4); }
    void SetKosztUboczny(Currency v) { SetCurrency(4, v); }
    Currency Wynagrodzenia() const { return GetCurrency(6); }
    void SetWynagrodzenia(Currency v) { SetCurrency(6, v); }
    Currency PozostaleWydatki() const { return GetCurrency(7); }
    void SetPozostaleWydatki(Currency v) { SetCurrency(7, v); }
    Currency Inne() const { return GetCurrency(8); }
    void SetInne(Currency v) { SetCurrency(8, v); }
    Currency KosztyBR() const { return GetCurrency(9); }
    void SetKosztyBR(Currency v) { SetCurrency(9, v); }
    Currency PominDlaZdrowotnej() const { return GetCurrency(10); }
    void SetPominDlaZdrowotnej(Currency v) { SetCurrency(10, v); }
    // The amount of a column kind (0 and 5 have none).
    Currency Kolumna(int rodzaj) const { return rodzaj >= 1 && rodzaj <= 9 && rodzaj != 5 ? GetCurrency(rodzaj) : Currency(); }
    void UstawKolumne(int rodzaj, Currency v)
    {
        if (rodzaj >= 1 && rodzaj <= 9 && rodzaj != 5)
            SetCurrency(rodzaj, v);
    }

    QString NumerDokumentu() const { return GetString(2); }
    void SetNumerDokumentu(const QString& v) { SetString(2, v); }
    QString Uwagi() const { return GetString(3); }
    void SetUwagi(const QString& v) { SetString(3, v); }
    QString ZassanyZ() const { return GetString(4); }
    void SetZassanyZ(const QString& v) { SetString(4, v); }
    QString OpisBR() const { return GetString(6); }
    void SetOpisBR(const QString& v) { SetString(6, v); }
    QString NazwaKontrahenta() const { return GetString(7); }
    void SetNazwaKontrahenta(const QString& v) { SetString(7, v); }
    QString AdresKontrahenta() const { return GetString(8); }
    void SetAdresKontrahenta(const QString& v) { SetString(8, v); }
    QString GUID_SrodkaTrwalego() const { return GetString(9); }
    void SetGUID_SrodkaTrwalego(const QString& v) { SetString(9, v); }
    QString NumerFakturyKSEF() const { return GetString(14); }
    void SetNumerFakturyKSEF(const QString& v) { SetString(14, v); }

    TDateTime DataWpisu() const { return GetDateTime(1); }
    void SetDataWpisu(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataDokumentu() const { return GetDateTime(2); }
    void SetDataDokumentu(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataZdarzenia() const { return GetDateTime(5); }
    void SetDataZdarzenia(TDateTime v) { SetDateTime(5, v); }

    bool ImportJPK() const { return GetBoolean1(3); }
    void SetImportJPK(bool v) { SetBoolean1(3, v); }
    bool Amortyzacja() const { return GetBoolean1(4); }
    void SetAmortyzacja(bool v) { SetBoolean1(4, v); }
    bool Koszt_ZUS_spoleczne() const { return GetBoolean1(5); }
    void SetKoszt_ZUS_spoleczne(bool v) { SetBoolean1(5, v); }
    bool Koszt_ZUS_zdrowotne() const { return GetBoolean1(6); }
    void SetKoszt_ZUS_zdrowotne(bool v) { SetBoolean1(6, v); }

    qint32 Numer() const { return GetInteger(2); }
    void SetNumer(qint32 v) { SetInteger(2, v); }
};

class TWpisKsiazki : public T_WpisKsiazki {
    WOX_CLASS(TWpisKsiazki, T_WpisKsiazki)
public:
    explicit TWpisKsiazki(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // A new entry for the month (may be empty), dated today; the caller adds it to a list.
    static TWpisKsiazki* Create(TMiesiacKsiazka* miesiac);

    // ---- The common entry's accessors over the stored fields ----
    bool GetAutomatyczny() const override { return GetBoolean1(2); }
    void SetAutomatyczny(bool v) override { SetBoolean1(2, v); }
    bool GetAnulowany() const override { return GetBoolean1(0); }
    void SetAnulowany(bool v) override { SetBoolean1(0, v); }
    QString GetOpisZdarzenia() const override { return GetString(1); }
    void SetOpisZdarzenia(const QString& v) override { SetString(1, v); }
    QString GetGUID_Dokumentu() const override { return GetString(5); }
    void SetGUID_Dokumentu(const QString& v) override { SetString(5, v); }
    QString GetKlonDo() const override { return GetString(10); }
    QString GetStornoDo() const override { return GetString(11); }
    QString GetGUID_Klonu() const override { return GetString(12); }
    QString GetGUID_Storna() const override { return GetString(13); }
    void SetKlonDo(const QString& v) override { SetString(10, v); }
    void SetStornoDo(const QString& v) override { SetString(11, v); }
    void SetGUID_Klonu(const QString& v) override { SetString(12, v); }
    void SetGUID_Storna(const QString& v) override { SetString(13, v); }

    // ---- Overrides ----
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    // The common stores first; a remuneration entry then also finds a bill held in a contract.
    TWoxCommonObject* GetDokument() override;
    void Sumy(TSumy& totals) override;
    bool EdytujProsto() override;
    TwoxWpisPodatkowy* NowyWpis() override;
    TwoxWpisPodatkowy* Klonuj(int miesiecy) override;
    TwoxWpisPodatkowy* Storno() override;

    // ---- Sums of the columns ----
    Currency RazemPrzychod() const { return SprzedazHandlowa() + PozostalePrzychody(); }
    Currency RazemZakupy() const { return ZakupTowarow() + KosztUboczny(); }
    Currency RazemWydatki() const { return Wynagrodzenia() + PozostaleWydatki(); }
    Currency SumaPrzychodu() const { return RazemPrzychod(); }
    Currency SumaKosztu() const { return RazemZakupy() + RazemWydatki(); }
    Currency Suma() const { return RazemPrzychod() + RazemZakupy() + RazemWydatki() + Inne(); }
    // The index amount: revenue less the costs of columns 10 to 13.
    Currency KwotaIndeksu() const { return SumaPrzychodu() - SumaKosztu(); }

    // ---- The JPK_PKPIR texts ----
    QString K_1() const;
    QString K_2() const;
    QString K_3() const { return NumerDokumentu(); }
    QString K_4() const { return NazwaKontrahenta(); }
    QString K_5() const { return AdresKontrahenta(); }
    QString K_6() const { return GetOpisZdarzenia(); }
    QString K_7() const;
    QString K_8() const;
    QString K_9() const;
    QString K_10() const;
    QString K_11() const;
    QString K_12() const;
    QString K_13() const;
    QString K_14() const;
    QString K_15() const;
    QString K_16A() const { return OpisBR(); }
    QString K_16B() const;
    QString K_17() const { return Uwagi(); }
    QString NazwaKolumny() const;

    bool Spis_z_Natury() const;
    void SetSpis_z_Natury(bool v) { SetBoolean1(7, v); }

    // ---- The source document ----
    QString Dokument_Typ() const;
    QString Dokument_Numer() const;
    TDateTime Dokument_DataWystawienia() const;
    QString Dokument_Kontrahent() const;
    QString Dokument_NIPKontrahenta() const;
    Currency Dokument_Netto() const;
    Currency Dokument_VAT() const;
    Currency Dokument_Brutto() const;
    Currency Dokument_PIT() const;
    Currency Dokument_KwotaDoVAT() const;
    TDateTime Dokument_DataDoVAT() const;
    QString Dokument_MiesiacVAT() const;

    // The cost entry of a ZUS contributions record for the month (social or health), not yet in
    // the month's list; a report-and-stop error when it cannot be booked (pokaz false: the
    // caller reports it).
    static TWpisKsiazki* CreateZeSkladki(TMiesiacKsiazka* miesiac, bool zdrowotna, TWoxCommonObject* skladki,
                                         bool pokaz = true);

    // Both entries describe the same booking (the pull-in skips such duplicates).
    bool TakiSamJak(const TWpisKsiazki& inny) const;
    // The VAT register month holding an entry of the same source document; nullptr for none.
    TMiesiacVAT* MiesiacVAT() const;
    // The owning book month; nullptr outside one.
    TMiesiacKsiazka* MiesiacKsiazki() const;
    // Shows the source document in its window; a report-and-stop error without one.
    void PokazDokumentZrodlowy();

private:
    TWpisKsiazki* ja() const { return const_cast<TWpisKsiazki*>(this); }
    TFaBazowa* dokumentHandlowy() const;
};

// The book's money column names, by column kind 1..9 (5 has none).
QString NazwaKolumnyKsiazki(int rodzaj);

#pragma once
// Costed procedures: a stored recipe of work (services as labour, goods as materials) with its
// costing (materials with overhead, labour, general costs), its prices (fixed or derived), its
// margin and profitability and how often stock allows it; inserted into a trade document as
// one service line or as all its lines times a multiplicity.
#include "store/WoxGenericList.h"

#include <QList>
#include <QStringList>
#include <functional>

class TBazaX1;
class TFaktura;
class TTowar;
class TWoxList;

constexpr quint16 ProceduraClassId = 24938;
constexpr int BazaProcedurNumer = 70;

class T_Procedura : public TwoxGenericItem {
    WOX_CLASS(T_Procedura, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    QString Nazwa() const { return GetString(0); }
    void SetNazwa(const QString& v) { SetString(0, v); }
    QString jm() const { return GetString(1); }
    void Setjm(const QString& v) { SetString(1, v); }
    QString EAN() const { return GetString(2); }
    void SetEAN(const QString& v) { SetString(2, v); }
    QString GTU() const { return GetString(3); }
    void SetGTU(const QString& v) { SetString(3, v); }
    QString PKWiU() const { return GetString(4); }
    void SetPKWiU(const QString& v) { SetString(4, v); }
    QString Grupa() const { return GetString(5); }
    void SetGrupa(const QString& v) { SetString(5, v); }
    QString Zalaczniki() const { return GetString(6); }
    void SetZalaczniki(const QString& v) { SetString(6, v); }
    QString OpisProcedury() const { return GetString(7); }
    void SetOpisProcedury(const QString& v) { SetString(7, v); }
    QString CN() const { return GetString(8); }
    void SetCN(const QString& v) { SetString(8, v); }
    QString GUID_zFaktury() const { return GetString(9); }
    void SetGUID_zFaktury(const QString& v) { SetString(9, v); }
    Currency _CenaNetto() const { return GetCurrency(0); }
    void Set_CenaNetto(Currency v) { SetCurrency(0, v); }
    Currency _CenaBrutto() const { return GetCurrency(1); }
    void Set_CenaBrutto(Currency v) { SetCurrency(1, v); }
    Currency StawkaVAT() const { return GetCurrency(2); }
    void SetStawkaVAT(Currency v) { SetCurrency(2, v); }
    Currency KGO() const { return GetCurrency(3); }
    void SetKGO(Currency v) { SetCurrency(3, v); }
    Currency _Mnoznik() const { return GetCurrency(4); }
    void Set_Mnoznik(Currency v) { SetCurrency(4, v); }
    Currency NormaliaProc() const { return GetCurrency(5); }
    void SetNormaliaProc(Currency v) { SetCurrency(5, v); }
    Currency Roboczogodzin() const { return GetCurrency(6); }
    void SetRoboczogodzin(Currency v) { SetCurrency(6, v); }
    Currency KosztyOgolneProc() const { return GetCurrency(7); }
    void SetKosztyOgolneProc(Currency v) { SetCurrency(7, v); }
    bool Usluga() const { return GetBoolean1(0); }
    void SetUsluga(bool v) { SetBoolean1(0, v); }
    bool ZawszeDostepna() const { return GetBoolean1(1); }
    void SetZawszeDostepna(bool v) { SetBoolean1(1, v); }
    bool Rozwijaj() const { return GetBoolean1(2); }
    void SetRozwijaj(bool v) { SetBoolean1(2, v); }
};

class TProcedura : public T_Procedura {
    WOX_CLASS(TProcedura, T_Procedura)
public:
    explicit TProcedura(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TProcedura() override;

    TWoxList* Pozycje() const { return pozycje_; }
    int IlePozycji() const;
    TTowar* Pozycja(int i) const;
    // Appends a line (the procedure takes it over).
    void DodajPozycje(TTowar* linia);

    Currency MaterialyCzyste() const;
    Currency Materialy() const;
    Currency Robocizna() const;
    Currency StawkaRobocizny() const;
    Currency KosztyOgolne() const;
    virtual Currency GetKoszt() const;
    Currency Koszt() const { return GetKoszt(); }
    Currency CenaNetto() const;
    Currency CenaBrutto() const;
    Currency Mnoznik() const;
    Currency MarzaNetto() const;
    virtual Currency GetMarzaProc() const;
    Currency MarzaProc() const { return GetMarzaProc(); }
    Currency Zysk() const;
    Currency ZyskownoscProc() const;
    Currency Dostepnosc() const;
    bool Dostepna() const;
    QString WedlugFaktury() const;
    TFaktura* FakturaZrodlowa() const;

    // The lines an insertion adds: one line of Mnoznik × multiplicity, or a copy of every line
    // with its quantity times the multiplicity; each names this procedure. Owned by owner (to be
    // appended to a list by the caller). Documents and repair orders share it: the one line is
    // a service for a repair order (zawszeUsluga), on a document it keeps the procedure's flag.
    QList<TTowar*> LinieDoWstawienia(bool jednaPozycja, int wielokrotnosc, bool cenyBrutto, TwoxSimpleObject* owner,
                                     bool zawszeUsluga = false) const;
    // Asks how to insert and appends the lines to the document's line list.
    virtual void WstawDoDokumentu(TWoxList* linie);

    // Every procedure of the store that is not deleted, in store order, as one text each.
    static void ListaProcedur(QStringList& teksty, QList<TProcedura*>& procedury);
    // The pick dialog; nothing chosen cancels silently.
    static TProcedura* Wybierz();

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;

private:
    TWoxList* pozycje_ = nullptr;
};

struct TProceduryHooks {
    // The procedure editor; True when closed with "Gotowe". Empty: not editable.
    std::function<bool(TProcedura&)> OknoProcedury;
};
extern TProceduryHooks ProceduryHooks;

// "Procedury2.wox" with "Gabinet_Ceny.wox", made on first use.
TBazaX1* BazaProcedur();
// A procedure the user picks inserted into the document (the document windows call it);
// True when lines were added.
bool WstawProcedureDoDokumentu(TFaktura& dokument);
void ZarejestrujProcedury();

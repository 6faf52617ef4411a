#pragma once
// Three small accounting documents of one pattern: the debit note (a titled charge to a party
// with an amount, a period and a payment term), the accounting note (a titled amount for a
// party) and the booking order (posting lines: supporting document, text, debit and credit
// account, amount). Each has its own store, numbering series and print templates.
#include "store/woxDef_Items.h"

#include <functional>

class TDane;
class TNumerowanie;

constexpr quint16 NotaObciazeniowaClassId = 11657;
constexpr quint16 NotaKsiegowaClassId = 11769;
constexpr quint16 PolecenieKsiegowaniaClassId = 11768;
// The booking order's lines travel in its stream, which names every object's class.
constexpr quint16 PozycjaPoleceniaKsiegowaniaClassId = 11772;
constexpr int BazaNotKsiegowychNumer = 56;
constexpr int BazaNotObciazeniowychNumer = 57;
constexpr int BazaPolecenKsiegowaniaNumer = 65;

class T_NotaObciazeniowa : public tWoxBigItem {
    WOX_CLASS(T_NotaObciazeniowa, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    bool Anulowana() const { return GetBoolean1(1); }
    void SetAnulowana(bool v) { SetBoolean1(1, v); }
    bool Miesieczna() const { return GetBoolean1(2); }
    void SetMiesieczna(bool v) { SetBoolean1(2, v); }
    bool SaSkladniki() const { return GetBoolean1(3); }
    void SetSaSkladniki(bool v) { SetBoolean1(3, v); }
    QString Opis() const { return GetString(0); }
    void SetOpis(const QString& v) { SetString(0, v); }
    QString NrFaktury() const { return GetString(1); }
    void SetNrFaktury(const QString& v) { SetString(1, v); }
    QString Dopisek() const { return GetString(2); }
    void SetDopisek(const QString& v) { SetString(2, v); }
    QString NrNaliczenia() const { return GetString(3); }
    void SetNrNaliczenia(const QString& v) { SetString(3, v); }
    QString GUID_Faktury() const { return GetString(4); }
    void SetGUID_Faktury(const QString& v) { SetString(4, v); }
    QString GUID_Kasy() const { return GetString(5); }
    void SetGUID_Kasy(const QString& v) { SetString(5, v); }
    QString GUID_Karty() const { return GetString(6); }
    void SetGUID_Karty(const QString& v) { SetString(6, v); }
    TDateTime ZaOkresOd() const { return GetDateTime(1); }
    void SetZaOkresOd(TDateTime v) { SetDateTime(1, v); }
    TDateTime ZaOkresDo() const { return GetDateTime(2); }
    void SetZaOkresDo(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataFaktury() const { return GetDateTime(3); }
    void SetDataFaktury(TDateTime v) { SetDateTime(3, v); }
    TDateTime DataZaplaty() const { return GetDateTime(4); }
    void SetDataZaplaty(TDateTime v) { SetDateTime(4, v); }
    QString Uwagi() const { return GetBigString(27); }
    void SetUwagi(const QString& v) { SetBigString(27, v); }
    QString Tytulem() const { return GetBigString(28); }
    void SetTytulem(const QString& v) { SetBigString(28, v); }
    QString Numer() const { return GetBigString(29); }
    void SetNumer(const QString& v) { SetBigString(29, v); }
    TDateTime Termin() const { return GetBigDateTime(29); }
    void SetTermin(TDateTime v) { SetBigDateTime(29, v); }
    TDateTime Data() const { return GetBigDateTime(30); }
    void SetData(TDateTime v) { SetBigDateTime(30, v); }
    Currency Kwota() const { return GetBigCurrency(30); }
    void SetKwota(Currency v) { SetBigCurrency(30, v); }
    bool Zalatwione() const { return GetBigBoolean(30); }
    void SetZalatwione(bool v) { SetBigBoolean(30, v); }
};

class TNotaObciazeniowa : public T_NotaObciazeniowa {
    WOX_CLASS(TNotaObciazeniowa, T_NotaObciazeniowa)
public:
    // Dated today, the payment term a week later.
    explicit TNotaObciazeniowa(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TNotaObciazeniowa() override;

    TDane* Odbiorca();
    TWoxList* Lista() const { return lista_; }
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString GetNazwaObiektu() override;
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;

private:
    TWoxList* lista_ = nullptr;
};

class T_NotaKsiegowa : public TBaseItem {
    WOX_CLASS(T_NotaKsiegowa, TBaseItem)
public:
    using TBaseItem::TBaseItem;

    QString Numer() const { return GetBigString(29); }
    void SetNumer(const QString& v) { SetBigString(29, v); }
    QString Tytulem() const { return GetBigString(28); }
    void SetTytulem(const QString& v) { SetBigString(28, v); }
    TDateTime Data() const { return GetBigDateTime(30); }
    void SetData(TDateTime v) { SetBigDateTime(30, v); }
    Currency Kwota() const { return GetBigCurrency(30); }
    void SetKwota(Currency v) { SetBigCurrency(30, v); }
};

class TNotaKsiegowa : public T_NotaKsiegowa {
    WOX_CLASS(TNotaKsiegowa, T_NotaKsiegowa)
public:
    // Dated today.
    explicit TNotaKsiegowa(int mode = 0, TwoxSimpleObject* owner = nullptr);

    QString Slownie() const;
    TDane* Odbiorca();
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
};

class T_PolecenieKsiegowania : public TBaseItem {
    WOX_CLASS(T_PolecenieKsiegowania, TBaseItem)
public:
    using TBaseItem::TBaseItem;

    QString Numer() const { return GetBigString(29); }
    void SetNumer(const QString& v) { SetBigString(29, v); }
    QString Tytulem() const { return GetBigString(28); }
    void SetTytulem(const QString& v) { SetBigString(28, v); }
    QString Uwagi() const { return GetBigString(27); }
    void SetUwagi(const QString& v) { SetBigString(27, v); }
    QString Opis() const { return GetBigString(26); }
    void SetOpis(const QString& v) { SetBigString(26, v); }
    // The issue date and the booking date.
    TDateTime Data() const { return GetBigDateTime(30); }
    void SetData(TDateTime v) { SetBigDateTime(30, v); }
    TDateTime Termin() const { return GetBigDateTime(29); }
    void SetTermin(TDateTime v) { SetBigDateTime(29, v); }
    TDateTime Wykonano() const { return GetBigDateTime(28); }
    void SetWykonano(TDateTime v) { SetBigDateTime(28, v); }
    Currency Kwota() const { return GetBigCurrency(30); }
    void SetKwota(Currency v) { SetBigCurrency(30, v); }
    bool Zalatwione() const { return GetBigBoolean(30); }
    void SetZalatwione(bool v) { SetBigBoolean(30, v); }
};

class TPolecenieKsiegowania_Pozycja;

class TPolecenieKsiegowania : public T_PolecenieKsiegowania {
    WOX_CLASS(TPolecenieKsiegowania, T_PolecenieKsiegowania)
public:
    using T_PolecenieKsiegowania::T_PolecenieKsiegowania;

    int IlePozycji() const;
    TPolecenieKsiegowania_Pozycja* Pozycja(int index) const;
    // A new line owned by the order, not yet in its list.
    TPolecenieKsiegowania_Pozycja* NowaPozycja();
    // The lines' texts one a line (empty ones left out) and the sum of their amounts.
    virtual QString GetTresc() const;
    virtual Currency GetSuma() const;
    QString Tresc() const { return GetTresc(); }
    Currency Suma() const { return GetSuma(); }

    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    TNumerowanie* GetNumerowanie() override;
    bool EdytujProsto() override;
};

class T_PolecenieKsiegowania_Pozycja : public TWoxMikroItem {
    WOX_CLASS(T_PolecenieKsiegowania_Pozycja, TWoxMikroItem)
public:
    using TWoxMikroItem::TWoxMikroItem;

    QString DowodNr() const { return GetMikroString(0); }
    void SetDowodNr(const QString& v) { SetMikroString(0, v); }
    QString Tytulem() const { return GetMikroString(1); }
    void SetTytulem(const QString& v) { SetMikroString(1, v); }
    QString KontoWn() const { return GetMikroString(2); }
    void SetKontoWn(const QString& v) { SetMikroString(2, v); }
    QString KontoMa() const { return GetMikroString(3); }
    void SetKontoMa(const QString& v) { SetMikroString(3, v); }
    Currency Suma() const { return GetMikroCurrency(0); }
    void SetSuma(Currency v) { SetMikroCurrency(0, v); }
};

class TPolecenieKsiegowania_Pozycja : public T_PolecenieKsiegowania_Pozycja {
    WOX_CLASS(TPolecenieKsiegowania_Pozycja, T_PolecenieKsiegowania_Pozycja)
public:
    using T_PolecenieKsiegowania_Pozycja::T_PolecenieKsiegowania_Pozycja;
    bool EdytujProsto() override;
};

// The edit windows (the documents' windows register them); true when accepted.
struct TOknaNotHooks {
    std::function<bool(TNotaObciazeniowa&)> NotaObciazeniowa;
    std::function<bool(TNotaKsiegowa&)> NotaKsiegowa;
    std::function<bool(TPolecenieKsiegowania&)> PolecenieKsiegowania;
    std::function<bool(TPolecenieKsiegowania_Pozycja&)> PozycjaPolecenia;
};
extern TOknaNotHooks OknaNotHooks;
bool EdytujNoteObciazeniowa(TNotaObciazeniowa& nota);
bool EdytujNoteKsiegowa(TNotaKsiegowa& nota);
bool EdytujPolecenieKsiegowania(TPolecenieKsiegowania& polecenie);
bool EdytujPozycjePolecenia(TPolecenieKsiegowania_Pozycja& pozycja);

// The number a record keeps when its editor is accepted: the number typed; with the edit
// left empty, the next number of the series for a record in no store, else the number it
// already has (emptying the edit of a stored record does not take its number away).
QString NumerPoEdycji(TWoxCommonObject& rekord, const QString& numerZEdycji, const QString& numerZapisany);

TBazaX1* BazaNotKsiegowych();
TBazaX1* BazaNotObciazeniowych();
TBazaX1* BazaPolecenKsiegowania();
// Registers the classes with their stores and templates (repeated calls do nothing).
void ZarejestrujNotyKsiegowe();
// Every note class of the documents: correction notes, debit and accounting notes, booking
// orders (the program's start calls it).
void ZarejestrujNoty();

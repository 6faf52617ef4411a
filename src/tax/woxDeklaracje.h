#pragma once
// Stored declarations of the own company ("Deklaracje.wox", store 4): the header of one tax
// form for one period, a copy of the taxpayer's party record and the form's XML. The VAT-UE
// summary of intra-community transactions is the one kind the program builds.
//
//     TTransakcjeVAT_UE t;
//     TransakcjeVAT_UEOkresu(od, doDnia, t);          // from the VAT register and WDT invoices
//     auto* d = new TwoxVAT_UE(t, od, doDnia);
//     d->PrzygotujXML();                               // DeklaracjaXML in the VAT-UE(5) form
#include "store/WoxGenericList.h"

#include <QList>
#include <QString>

#include <functional>

class TBazaX1;
class TDane;
class TwoxObjectList;

constexpr quint16 VAT_UEClassId = 24001;
constexpr int BazaDeklaracjiNumer = 4;

class T_woxDeklaracja : public TwoxGenericItem {
    WOX_CLASS(T_woxDeklaracja, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    TDateTime DataWypelnienia() const { return GetDateTime(0); }
    void SetDataWypelnienia(TDateTime v) { SetDateTime(0, v); }
    TDateTime OkresOd() const { return GetDateTime(1); }
    void SetOkresOd(TDateTime v) { SetDateTime(1, v); }
    TDateTime OkresDo() const { return GetDateTime(2); }
    void SetOkresDo(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataZlozenia() const { return GetDateTime(3); }
    void SetDataZlozenia(TDateTime v) { SetDateTime(3, v); }
    TDateTime TerminZaplaty() const { return GetDateTime(4); }
    void SetTerminZaplaty(TDateTime v) { SetDateTime(4, v); }
    TDateTime DataZaplaty() const { return GetDateTime(5); }
    void SetDataZaplaty(TDateTime v) { SetDateTime(5, v); }
    bool Zlozona() const { return GetBoolean1(0); }
    void SetZlozona(bool v) { SetBoolean1(0, v); }
    bool Zaplacona() const { return GetBoolean1(1); }
    void SetZaplacona(bool v) { SetBoolean1(1, v); }
    bool Korekta() const { return GetBoolean1(2); }
    void SetKorekta(bool v) { SetBoolean1(2, v); }
    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    QString PlikDeklaracji() const { return GetString(1); }
    void SetPlikDeklaracji(const QString& v) { SetString(1, v); }
    QString DeklaracjaXML() const { return GetString(2); }
    void SetDeklaracjaXML(const QString& v) { SetString(2, v); }
    QString ID() const { return GetString(3); }
    void SetID(const QString& v) { SetString(3, v); }
    QString GUID_korygowany() const { return GetString(4); }
    void SetGUID_korygowany(const QString& v) { SetString(4, v); }
    QString KodUrzedu() const { return GetString(5); }
    void SetKodUrzedu(const QString& v) { SetString(5, v); }
    QString UPO() const { return GetString(6); }
    void SetUPO(const QString& v) { SetString(6, v); }
    Currency DoZaplaty() const { return GetCurrency(0); }
    void SetDoZaplaty(Currency v) { SetCurrency(0, v); }
    qint32 __Typ() const { return GetInteger(0); }
    void Set__Typ(qint32 v) { SetInteger(0, v); }
};

class TwoxDeklaracja : public T_woxDeklaracja {
    WOX_CLASS(TwoxDeklaracja, T_woxDeklaracja)
public:
    // The loading constructor of the store: filled in today.
    explicit TwoxDeklaracja(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // A new declaration of the own company for the period; fails when its file already exists.
    TwoxDeklaracja(int typ, TDateTime od, TDateTime doDnia);

    int GetTyp() const { return __Typ(); }
    void SetTyp(int typ);
    QString PrefiksPliku() const;

    TDane* Podatnik();
    QString NIPpodatnika() const;
    QString NazwaPodatnika() const;
    QString NazwaUrzedu() const { return KodUrzedu(); }
    int IlePozycji() const { return ja()->GetIlePozycji(); }
    Currency Suma() const { return ja()->GetSuma(); }
    bool Korygowana() const { return false; }
    QString OpisTypu() const;
    QString Rok() const;
    QString Miesiac() const;
    QString CelZlozenia() const { return Korekta() ? QStringLiteral("2") : QStringLiteral("1"); }
    QString TrescPouczenia() const { return ja()->GetTrescPouczenia(); }
    bool JestUPO() const { return !UPO().isEmpty(); }
    bool JestPlik() const;
    QString NazwaPliku() const;
    QString FolderPliku() const;
    qint64 PlikRozmiar() const;
    TDateTime PlikData() const;
    int DlugoscXML() const { return int(DeklaracjaXML().size()); }
    bool DoPrzebudowy() const { return przebuduj_; }

    virtual void PrzygotujXML();
    void PrzygotujJesliTrzeba();
    // The form's XML into PlikDeklaracji (UTF-8), built first when needed.
    void ZapiszPlik();
    virtual QString GetTrescPouczenia();
    virtual Currency GetSuma() { return Currency(); }
    virtual int GetIlePozycji() { return 0; }
    virtual int TypDeklaracji() const { return 0; }
    // The first live declaration of this class and type for exactly the period, of the NIP
    // (when given) and with the correction flag; nullptr when none.
    static TwoxDeklaracja* ZnajdzDeklaracje(const TwoxClass& klasa, int typ, const QString& nip, bool korekta,
                                            TDateTime od, TDateTime doDnia);

    void Changed() override;
    void SaveToStream(TwoxStream& stream) const override;
    void LoadFromStream(TwoxStream& stream) override;
    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;

protected:
    TwoxDeklaracja* ja() const { return const_cast<TwoxDeklaracja*>(this); }
    bool przebuduj_ = true;
};

// The parts of the summary as the form names them: C supplies of goods to other EU countries
// (Grupa1), D acquisitions of goods from them (Grupa2), E services supplied to their taxpayers
// (Grupa3).
enum TCzescVAT_UE : quint8 { cuDostawy = 1, cuNabycia = 2, cuUslugi = 3 };

// One row of the summary: its part, the counterparty's EU country code and VAT number without
// the country, the row's total in whole złoty, and for parts C and D whether it is a triangular
// transaction.
struct TPozycjaWykazuVAT_UE {
    QString Kraj;
    QString Numer;
    qint64 Kwota = 0;
    TCzescVAT_UE Czesc = cuDostawy;
    bool Trojstronna = false;
};
using TWykazVAT_UE = QList<TPozycjaWykazuVAT_UE>;

// One transaction found for the summary: its part, the counterparty as its source holds it, the
// amount in złoty and grosze, and what the user knows the source by (for messages).
struct TTransakcjaVAT_UE {
    TCzescVAT_UE Czesc = cuDostawy;
    QString Kraj, Numer;
    Currency Kwota;
    bool Trojstronna = false;
    QString Zrodlo;
};
using TTransakcjeVAT_UE = QList<TTransakcjaVAT_UE>;

class TwoxVAT_UE : public TwoxDeklaracja {
    WOX_CLASS(TwoxVAT_UE, TwoxDeklaracja)
public:
    explicit TwoxVAT_UE(int mode = 0, TwoxSimpleObject* owner = nullptr) : TwoxDeklaracja(mode, owner) {}
    // The declaration of the period over the WDT invoices (the caller keeps the list).
    TwoxVAT_UE(TwoxObjectList& faktury, TDateTime od, TDateTime doDnia);
    // The declaration of the period over the transactions found for it.
    TwoxVAT_UE(const TTransakcjeVAT_UE& transakcje, TDateTime od, TDateTime doDnia);

    static TwoxVAT_UE* ZnajdzDeklaracje(const QString& nip, bool korekta, TDateTime od, TDateTime doDnia);

    // Part C rows from the invoices: one per buyer, the invoices' net in PLN.
    void WczytajWykaz(TwoxObjectList& faktury);
    // One row per part, counterparty and triangular mark, its total rounded to whole złoty once;
    // a row of no total is left out. A counterparty without an EU country code or a VAT number
    // the form takes stops with a message naming its source, and the rows stay as they were.
    void WczytajWykaz(const TTransakcjeVAT_UE& transakcje);
    const TWykazVAT_UE& Wykaz() const { return wykaz_; }
    void UstawWykaz(const TWykazVAT_UE& w) { wykaz_ = w; Changed(); }
    QString KrajPozycji(int i) const;
    QString NumerPozycji(int i) const;
    QString KwotaPozycji(int i) const;
    // "C", "D" or "E"; empty outside the rows.
    QString CzescPozycji(int i) const;
    bool TrojstronnaPozycji(int i) const;

    void PrzygotujXML() override;
    QString GetTrescPouczenia() override;
    Currency GetSuma() override;
    int GetIlePozycji() override { return int(wykaz_.size()); }
    int TypDeklaracji() const override { return 1; }
    void SaveToStream(TwoxStream& stream) const override;
    void LoadFromStream(TwoxStream& stream) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;

private:
    TWykazVAT_UE wykaz_;
};

// The declaration window; false when it was not closed with "Gotowe".
struct TDeklaracjeHooks {
    std::function<bool(TwoxVAT_UE& deklaracja)> OknoVAT_UE;
    // The print engine's text entry.
    std::function<bool(const QString& tytul, const QString& tekst)> DrukujTekst;
};
extern TDeklaracjeHooks DeklaracjeHooks;

// From the period's first day to its last: what a VAT-UE may cover.
bool OkresMiesieczny(TDateTime od, TDateTime doDnia);
// The live WDT invoices whose VAT date lies in the period, into the list.
int FakturyWDTOkresu(TDateTime od, TDateTime doDnia, TwoxObjectList& lista);
// The month's intra-community transactions, into the list: what the VAT register month holds
// (supplies of goods K_21 and, marked TT_D, a second taxpayer's triangular supplies K_11 into C;
// acquisitions K_23, marked TT_WNT triangular, into D; the services of art. 100 ust. 1 pkt 4 K_12
// into E), then the month's WDT invoices the register does not hold yet. The count added.
int TransakcjeVAT_UEOkresu(TDateTime od, TDateTime doDnia, TTransakcjeVAT_UE& lista);
// The month the VAT-UE period dialog opens on, given the main window's period: the current
// month when today lies in that period (else the period's month nearest today); the month before
// it instead when that month has intra-community transactions and no VAT-UE yet.
void MiesiacNowejDeklaracjiVAT_UE(TDateTime& od, TDateTime& doDnia);
// The declarations window's "VAT-UE": refuses a period that is not one calendar month, asks
// before a second declaration of the period, refuses a month without intra-community
// transactions, opens the new declaration and stores it when accepted. The stored declaration,
// else nullptr.
TwoxVAT_UE* NowaDeklaracjaVAT_UE(TDateTime od, TDateTime doDnia);

TBazaX1* BazaDeklaracji();
// Registers the class and opens its store (once).
void ZarejestrujDeklaracje();

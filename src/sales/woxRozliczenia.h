#pragma once
// Receivables by client: a settlement row per client with the client's invoices, payment demands
// and interest notes of the period, the dossier of invoices and their payments with a running
// balance, and what the receivables lists select and do without a window (payments marked as
// made on time, the payments of a period, the demands of a tab, an advance's share of its order).
#include "core/woxBaseObject.h"
#include "core/woxTypes.h"

#include <QHash>
#include <QList>
#include <QString>

class TDane;
class TFaktura;
class TOferta;
class TZamowienie;
class TFaZaliczkowa;
class T_WezwanieBazowe;
class TwoxObjectList;
class TwoxTempList;

class TRozliczenie : public TWoxObject {
    WOX_CLASS(TRozliczenie, TWoxObject)
public:
    explicit TRozliczenie(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TRozliczenie() override;

    static TRozliczenie* Create(const QString& nip, const QString& nazwa);
    // nullptr for no party.
    static TRozliczenie* CreateZDanych(const TDane* dane);

    QString NIP() const { return nip_; }
    QString Nazwa() const { return nazwa_; }
    Currency Obroty() const { return obroty_; }
    Currency Zaleglosci() const { return zaleglosci_; }
    // The arrears as a percentage of the turnover, two decimals rounded half up; 0 for no turnover.
    Currency ProcentZal() const;
    int IleFaktur() const;
    int IleWezwan() const;
    int IleNot() const;
    int IleDossier() const;

    // Made on first use; they refer to the records, which belong to their stores.
    TwoxTempList* Faktury();
    TwoxTempList* Wezwania();
    TwoxTempList* Noty();
    TwoxTempList* Dossier();

    void DodajFakture(TFaktura* faktura);
    void DodajWezwanie(T_WezwanieBazowe* wezwanie);
    void DodajNote(T_WezwanieBazowe* nota);

    // With a NIP the digits of both NIPs decide; without one the names reduced to letters, digits
    // and blanks (letter case counts).
    bool Pasuje(const QString& nip, const QString& nazwa) const;
    // The first row of the list that matches; nullptr when none does.
    static TRozliczenie* Znajdz(const TwoxObjectList& wiersze, const QString& nip, const QString& nazwa);
    static TRozliczenie* ZnajdzDlaDanych(const TwoxObjectList& wiersze, const TDane* dane);

    // Each invoice followed by its payments, sorted by due date, payment date or receivable term,
    // with the running balance written into each record's balance.
    void ZbudujDossier();
    // The running balance after a record of the dossier (card payments included).
    Currency SaldoPo(T_WoxBaseObject* obj) const { return salda_.value(obj); }

    QString GetNazwaIndeksu() override { return nazwa_; }

private:
    TwoxTempList* lista(TwoxTempList*& l);
    QString nip_, nazwa_;
    Currency obroty_, zaleglosci_;
    QHash<T_WoxBaseObject*, Currency> salda_;
    TwoxTempList *faktury_ = nullptr, *wezwania_ = nullptr, *noty_ = nullptr, *dossier_ = nullptr;
};

// The settlement rows of the period: the invoices of the payment filter (0 all, 1 to pay, 2 paid,
// 3 overdue, 4 paid late) with the text filter, duplicates left out, grouped by client and sorted
// by name and NIP; then the demands and notes of the period, whose clients without invoices get
// rows after the sorted ones. The rows are the caller's (ZwolnijRozliczenia); faktury gets the
// invoices read.
void WczytajRozliczenia(TwoxTempList& wiersze, TwoxTempList& faktury, quint8 platnosc, TDateTime od, TDateTime do_,
                        const QString& filtr);
void ZwolnijRozliczenia(TwoxTempList& wiersze);

// "Oznacz zaznaczone faktury jako rozliczone w terminie": the invoices with something to pay get a
// payment of the amount due dated on their due date (the issue date without one), stored without
// its editor, after one question. Answers how many were paid; nothing to pay asks nothing.
int OznaczRozliczoneWTerminie(const QList<TFaktura*>& faktury);

// The payments of the settlements store dated in the period, then the card payments of the period,
// both passing a non-empty text filter; sorted by date, then number.
void ListaWplat(TwoxTempList& lista, const QString& filtr, TDateTime od, TDateTime do_);

// The demands and interest notes of the demands store for a tab (0 all, 1 demands claiming more
// than interest, 2 records claiming interest only) dated in the period and matching the text by
// their own texts or the recipient's; newest first.
QList<T_WezwanieBazowe*> WezwaniaZakladki(int zakladka, TDateTime od, TDateTime do_, const QString& filtr);

// Offers of the period, with only valid or only pending ones when asked; newest first.
void ListaOfert(TwoxTempList& lista, bool tylkoWazne, bool tylkoOczekujace, TDateTime od, TDateTime do_,
                const QString& filtr);
// Classic orders issued in the period matching the filter, for a tab (0 all, 1 pending, 2 done).
void ListaZamowien(TwoxTempList& lista, int zakladka, TDateTime od, TDateTime do_, const QString& filtr);

// An offer's classic order: asks first when the offer already has one, then the order goes through
// its editor to the orders store and the offer records it. The order added, nullptr when refused.
TZamowienie* ZamowienieDoOferty(TOferta& oferta);

// The order an advance invoice was issued for; nullptr when it has none.
TZamowienie* ZamowienieZaliczki(const TFaZaliczkowa& zaliczka);
// The advance's gross as a whole percentage of its order's ("30%"); empty without an order.
QString ProcentZamowienia(const TFaZaliczkowa& zaliczka, const TZamowienie& zamowienie);
// The final invoice of an order; an order that cannot take one is refused with its amounts.
void FakturaKoncowaZamowienia(TZamowienie& zamowienie);

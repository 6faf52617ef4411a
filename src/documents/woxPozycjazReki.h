#pragma once
// What the line editor decides without a window: the context a line is edited in (which
// document kind, which owner), the preview of net, VAT and gross as typed, the placeholders
// of the name and quantity, the question before a sale below the purchase price, the link of
// a line to its warehouse goods item and the goods picker over the goods store.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class TFaBazowa;
class TFaktura;
class TTowar;
class TWoxBaseObject;
class TwoxSimpleObject;

// What the line needs of higher areas.
struct TPozycjeHooks {
    // The line editor window (the documents' windows install it): True when confirmed.
    // Empty: a line cannot be edited on its own.
    std::function<bool(TTowar& pozycja, TwoxSimpleObject* wlasciciel)> EdytujPozycje;
    // The counting window of a remanent's line (the warehouse's windows install it), which
    // books a changed count; True when confirmed.
    std::function<bool(TTowar* pozycja)> EdytujPozycjeRemanentu;
    // The booking-formula window of a line; its changes take effect at once. Empty: the
    // editor says the window is not there.
    std::function<bool(TTowar& pozycja)> EdytujFormuleKsiegowania;
    // A costed procedure the user picks, inserted into the document's lines; True when lines
    // were added. Empty: procedures are not available.
    std::function<bool(TFaktura& dokument)> WstawProcedure;
    // The FA(3) rate codes as "code=description" lines (the KSeF model fills it). Empty: the
    // editor says the list is not there.
    std::function<QStringList()> StawkiVATKSEF;
    // The goods and services picker for the document (the warehouse's windows install it): the
    // ticked goods in list order, ok false when cancelled.
    std::function<QVector<TTowar*>(TWoxBaseObject* dokument, int tryb, bool& ok)> WybierzTowary;
};
extern TPozycjeHooks PozycjeHooks;
// A complaint for a line of a stored sales invoice through the complaint window (the office
// module installs it); True when the complaint was stored. Empty: complaints are not available.
extern std::function<bool(TTowar& pozycja)> ReklamacjaPozycjiHook;

// Evaluated anew whenever asked: the owner and the document can change under an open editor.
struct TKontekstPozycji {
    TFaktura* Dokument = nullptr;   // the owner when it is a TFaktura (any subclass)
    bool Korekta = false;
    bool RR = false;                // farmer's invoice
    bool Marza = false;             // VAT-margin invoice
    bool Zakup = false;             // purchase invoice
    bool Koszt = false;             // cost invoice
    bool ZaliczkaMinus = false;     // purchase/cost document, or an invoice closing advances
    bool Warsztat = false;          // repair or service order line
    bool Procedura = false;
    bool Produkt = false;
    bool Ksiegowanie = false;       // a booking formula applies to the line
    bool CenyBrutto = false;
    bool WalutaKrajowa = true;
    bool Powiazany = false;         // the line's warehouse goods item exists
    bool RekordMagazynu = false;    // the item is itself a record of the goods store
    bool PozycjaDokumentu = false;  // the item has an owning object
};
TKontekstPozycji KontekstPozycji(const TTowar& pozycja, TwoxSimpleObject* wlasciciel);

// ---- The line and the goods store ----
// The goods item the line refers to by GUID_Magazynu, nullptr when absent.
TTowar* TowarMagazynu(const TTowar& pozycja);
// The goods item named by DrugiGUID_Magazynu (the target of a move), nullptr when absent.
TTowar* DrugiTowarMagazynu(const TTowar& pozycja);
// The item is held by the goods store itself (or one of its extra files).
bool JestTowaremMagazynu(const TTowar& pozycja);
// The stock of the linked goods item (0 without one).
Currency AktualnyStanTowaruMagazynu(const TTowar& pozycja);
// "manko -2", "max 5" or "brak" for a linked line; empty for an unlinked one.
QString PodpowiedzIlosci(const TTowar& pozycja);
// The stock of the linked goods item as a sentence of the loss question.
QString OpisStanuMagazynu(const TTowar& pozycja);
// The name of the warehouse the item is a record of.
QString NazwaMagazynu(const TTowar& pozycja);
// "do magazynu" is offered: an unlinked line of a purchase invoice, neither line nor document
// stored yet and the line without stock movements.
bool OferujDoMagazynu(const TTowar& pozycja, const TKontekstPozycji& k);
// A new goods record in the goods store made from the line, stored, and the line linked to it.
TTowar* DodajDoMagazynu(TTowar& pozycja);
// The shared goods picker (PozycjeHooks.WybierzTowary) in its mode (0 goods and services,
// 3 services); the chosen goods items (not owned), empty when nothing was chosen.
QList<TTowar*> WybierzTowary(int tryb, TFaBazowa* dokument);

// ---- Preview ----
struct TPodgladPozycji {
    bool Policzono = false;   // false: price or quantity 0, the previews keep their texts
    Currency Netto, VAT, Brutto;
    Currency Wartosc;         // quantity x discounted price, less the amount discount
};
TPodgladPozycji PodgladPozycji(Currency cena, Currency ilosc, Currency rabatProcent, Currency rabatKwotowy,
                               Currency stawka, bool cenyBrutto);
// The value preview's text: złoty text at home, else the amount in the document's currency.
QString TekstWartosciPozycji(const TKontekstPozycji& k, Currency wartosc);

// The placeholder of the name by the first matching context.
QString PodpowiedzNazwy(const TKontekstPozycji& k, bool usluga);
// The window's caption.
QString TytulEdytoraPozycji(const TTowar& pozycja, const TKontekstPozycji& k);

// ---- Sale below the purchase price ----
// The loss question, empty when no question is due: option 94 on, a sales document in złoty,
// a stored purchase price and a typed price below it.
QString PytanieOStracie(const TTowar& pozycja, const TKontekstPozycji& k, const QString& nazwa, Currency ilosc,
                        const QString& jm, Currency cena);
// RoundMoney(quantity x (price - purchase price)).
Currency StrataSprzedazy(Currency ilosc, Currency cena, Currency cenaZakupu);

// ---- KSeF rate kinds ----
// The question before a rate kind is put into the line.
QString PytanieOStawkeKSEF(int rodzaj);
// The menu caption of a rate kind.
QString OpisStawkiKSEF(int rodzaj);

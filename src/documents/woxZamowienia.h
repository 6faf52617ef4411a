#pragma once
// The documents that come before a sale: the customer order, the offer, the pro-forma and the
// order to a supplier. Each is a full invoice-family document with a store and a numbering
// series of its own; none moves stock or counts as a sale. They turn into one another along
// the chain offer → order → pro-forma → invoice, and an order collects its advance invoices.
//
// The windows and the input box belong to higher areas: they reach this unit through
// ZamowieniaHooks, which the program's start fills.
#include "documents/Wox_dm_Faktury.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TBazaX1;
class TFaZaliczkowa;
class TwoxTempList;
class TWoxObject;

constexpr quint16 ZamowienieClassId = 40233;
constexpr quint16 OfertaClassId = 40231;
constexpr quint16 ProFormaClassId = 40232;
constexpr quint16 ZamDostawyClassId = 40249;
constexpr int BazaZamowienNumer = 105;
constexpr int BazaOfertNumer = 59;
constexpr int BazaProFormNumer = 69;
constexpr int BazaZamowienDostawcowNumer = 7;

// Registry ids of the series (the series themselves are made with the others at start).
inline const QString SeriaZamowien = QStringLiteral("Zamówienie klasyczne");
inline const QString SeriaOfert = QStringLiteral("Oferta");
inline const QString SeriaProForm = QStringLiteral("Pro-Forma");
inline const QString SeriaZamowienDostawcow = QStringLiteral("Zamówienie dla dostawcy");

enum TOfertaTypStatusu { ofZaakceptowana, ofZamowienie, ofFaktura, ofOczekujaca, ofPoTerminie };
enum TProFormaTypStatusu { pfFaktura, pfZamowienie, pfZrealizowana, pfOczekujaca, pfPoTerminie };

// One input box of these documents: up to two texts, two ticks, an amount and a date, each
// shown only with a label.
struct TPytanieZamowien {
    QString Tytul;
    QString EtykietaTekstu1, Tekst1;
    QString EtykietaTekstu2, Tekst2;
    QString EtykietaZnacznika1;
    bool Znacznik1 = false;
    QString EtykietaZnacznika2;
    bool Znacznik2 = false;
    QString EtykietaKwoty;
    Currency Kwota;
    QString EtykietaDaty;
    TDateTime Data = 0;
};

class TFaZamowieniowa;
class TOferta;

struct TZamowieniaHooks {
    // Shows the box and writes the answers back; False when cancelled. Empty: cancelled.
    std::function<bool(TPytanieZamowien& pytanie)> Zapytaj;
    // The edit windows; True when closed with OK. Empty: False (nothing can be edited).
    std::function<bool(TFaZamowieniowa& dokument)> OknoZamowienia;
    std::function<bool(TOferta& oferta)> OknoOferty;
    std::function<bool(TFaZaliczkowa& zaliczka)> OknoZaliczki;
};
extern TZamowieniaHooks ZamowieniaHooks;

class TFaZamowieniowa : public TFaktura {
    WOX_CLASS(TFaZamowieniowa, TFaktura)
public:
    using TFaktura::TFaktura;

    bool EdytujProsto() override;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Zamówienie"); }
    // An invoice issued from this document; a plain order-like document has none to give.
    virtual TFaktura* WystawFakture();
    // The store of the class; nullptr for the common base.
    virtual TBazaX1* WlasnaBaza() const { return nullptr; }
    // The documents of this class dated in the range (0, 0: any), from the class's own store,
    // into wynik (references only); answers the count.
    int WybierzZWlasnejBazy(TwoxObjectList& wynik, TDateTime od, TDateTime do_) const;

protected:
    // The conversions' shared steps: attributes, link text, terms and a fresh number and date.
    void PrzejmijZrodlo(TFaktura& zrodlo, const QString& doDokumentu);
};

class TZamowienie : public TFaZamowieniowa {
    WOX_CLASS(TZamowienie, TFaZamowieniowa)
public:
    explicit TZamowienie(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TZamowienie() override;

    static TZamowienie* CreateZOferty(TOferta& oferta);

    TNumerowanie* GetNumerowanie() override;
    TBazaX1* WlasnaBaza() const override;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Zamówienie"); }
    Currency GetDoZaplaty() override;

    // The order's live advance invoices, read again from their store on every call (the list
    // is the order's; it only refers to them).
    TwoxTempList* ListaZaliczek() const;
    int IleZaliczek() const;
    virtual Currency GetSumaZaliczek() const;
    Currency SumaZaliczek() const { return GetSumaZaliczek(); }
    Currency PozostajeDoFakturyKoncowej() const;
    bool MoznaWystawicFaktureKoncowa() const;

    // The invoice issued from the order; nullptr when none or when it cannot be found.
    TFaktura* ZnajdzFakture() const;
    TDateTime DataFaktury() const;
    QString NumerFaktury() const;

    // Asks, builds the invoice with the advances deducted, opens its editor, stores and links
    // it; nullptr when the user gave up in the editor.
    TFaktura* WystawFaktureDoZamowienia();
    // Asks, builds an advance invoice for the order, opens its window and stores it.
    void WystawZaliczke();

private:
    mutable TwoxTempList* zaliczki_ = nullptr;
};

class TOferta : public TFaZamowieniowa {
    WOX_CLASS(TOferta, TFaZamowieniowa)
public:
    explicit TOferta(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // A new offer copied from zrodlo after two questions; not stored.
    static TOferta* Sklonuj(TOferta& zrodlo);

    TNumerowanie* GetNumerowanie() override;
    TBazaX1* WlasnaBaza() const override;
    bool EdytujProsto() override;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Oferta"); }

    TOfertaTypStatusu TypStatusu() const;
    QString Status() const;
    bool Wazna() const;
    bool Oczekuje() const;
    TFaktura* ZnajdzFakture() const;
    QString NumerFaktury() const;
};

class TProForma : public TFaZamowieniowa {
    WOX_CLASS(TProForma, TFaZamowieniowa)
public:
    explicit TProForma(int mode = 0, TwoxSimpleObject* owner = nullptr);

    static TProForma* CreateZOferty(TOferta& oferta);
    static TProForma* CreateZZamowienia(TZamowienie& zamowienie);

    TNumerowanie* GetNumerowanie() override;
    TBazaX1* WlasnaBaza() const override;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Pro-forma"); }
    // A new, unstored invoice of the pro-forma's goods lines.
    TFaktura* WystawFakture() override;

    TProFormaTypStatusu TypStatusu() const;

private:
    static TProForma* CreateZDokumentu(TFaZamowieniowa& zrodlo);
};

class TZamDostawy : public TFaZamowieniowa {
    WOX_CLASS(TZamDostawy, TFaZamowieniowa)
public:
    using TFaZamowieniowa::TFaZamowieniowa;

    TNumerowanie* GetNumerowanie() override;
    TBazaX1* WlasnaBaza() const override;
    QString GetNazwaDokumentu() const override { return QStringLiteral("Zamówienie dla dostawcy"); }
};

// The invoice for an order: the order's data and lines, and when the order has advance
// invoices, their lines with negated prices, marked as a closing invoice. Not stored.
TFaktura* FakturaZZamowienia(TZamowienie& zamowienie);

// Copies the goods lines of zrodlo into dokument the way the conversions do (the quantity goes
// in as stored, so no stock moves).
void KopiujPozycjeZamowienia(TFaktura& zrodlo, TFaktura& dokument);

// What an order window's payment panel holds when the user accepts.
struct TPlatnoscOkna {
    bool Widoczny = false;
    QString FormaPlatnosci;
    TDateTime TerminPlatnosci = 0;
    bool KontoWidoczne = false;
    QString Konto;
    bool Zaplacono = false;
    TDateTime DataZaplaty = 0;
};

// The accept of the order and offer windows: the footer, a number for a new document, the
// document's own check (a declined question cancels silently) and the panel's terms.
void AkceptujZamowienie(TFaZamowieniowa& dokument, const QString& stopka, const TPlatnoscOkna& platnosc);

// The state of a document when its edit window opened. The window edits the document in place
// (fields, lines, parties); closed without OK it puts this state back, so that cancelling
// writes nothing.
class TStanDokumentu {
public:
    explicit TStanDokumentu(TFaBazowa& dokument);
    void Przywroc();

private:
    TFaBazowa& dokument_;
    QByteArray stan_;
    bool zmieniony_ = false;
};

// ---- What the order windows show and compute ----
// The due date for the days to pay: days below 0 give today, otherwise the issue date (today
// without one) plus the days.
TDateTime TerminZDni(TDateTime dataWystawienia, int dni);
// The whole days from the issue date (today without one) to the due date.
int DniDoTerminu(TDateTime dataWystawienia, TDateTime termin);
// The glyph of a payment form's field: 132 transfer, 71 card, 78 cash, else 0.
int GlifFormyPlatnosci(const QString& forma);
// The currency label: "PLN · złoty", or the code, the rate and its day ("EUR · 4,31 · 2 cze").
QString TekstWalutyDokumentu(const TFaktura& dokument);
// The totals line: quantity, net, VAT and gross joined by " · "; empty without lines.
QString TekstSumyDokumentu(const TFaktura& dokument);
// The offer window's number label: the imposed number, or the predicted next one.
QString TekstNumeruDokumentu(TFaktura& dokument);

TBazaX1* BazaZamowien();
TBazaX1* BazaOfert();
TBazaX1* BazaProForm();
TBazaX1* BazaZamowienDostawcow();
// Registers the advance invoice and the four classes with their stores (once).
void ZarejestrujZamowienia();
// What follows the adding of a record to a main store: an advance invoice takes its waiting
// payments along into the settlements store.
void PoDodaniuDoBazy(TBazaX1& baza, TWoxObject& obiekt);
